#pragma once
// The bank's statement of one account, read from the file the bank gives: its workbook (.xlsx)
// or CSV, whose columns are chosen per account; OFX (read by libofx); ISO 20022 camt.053 XML.
// A file that cannot be read whole is refused with an ErrorExtracto that names the line (or the
// row, or the entry) and what is wrong with it: nothing of a bad file is ever half-read.
//
// And the statement's conversation with the server: importing it on an account, the column
// choice kept per account, the matching, and the conciliation of the proposed receipts through
// the deposit conciliation's own commands.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <stdexcept>

// A statement file that cannot be read: the text to show the operator.
class ErrorExtracto : public std::runtime_error {
public:
    explicit ErrorExtracto(const QString& texto) : std::runtime_error(texto.toStdString()), texto_(texto) {}
    const QString& texto() const { return texto_; }

private:
    QString texto_;
};

struct LineaExtractoBancario {
    int linea = 0;             // its line in the file (the row of a workbook, the entry's line in XML)
    QDate fecha;
    QString referencia;        // the voucher or the bank's reference
    QString descripcion;
    qint64 credito = 0;        // cents
    qint64 debito = 0;
    std::optional<qint64> saldo;   // the running balance, when the file gives it
};

struct ExtractoBancario {
    QString archivo;           // the file's name, without its folder
    QString formato;           // XLSX, CSV, OFX, CAMT053
    QString suma;              // SHA-256 of the file, in hex
    QDate desde, hasta;        // the period the file states (invalid: that of its lines)
    std::optional<qint64> saldoInicial, saldoFinal;
    QList<LineaExtractoBancario> lineas;
};

// Where each field is in a workbook or CSV statement: columns from 1, 0 for none.
struct ColumnasExtracto {
    int fecha = 0;
    int referencia = 0;
    int descripcion = 0;
    int credito = 0;
    int debito = 0;
    int saldo = 0;
    int filaInicial = 2;       // the first row of data
    QString formatoFecha;      // as Qt writes it ("dd/MM/yyyy"); empty: the usual ways
    bool elegidas() const { return fecha > 0 && credito > 0; }
};

// The columns a header row names ("Fecha", "Referencia" or "Boleta", "Descripción" or "Concepto",
// "Crédito" or "Abono", "Débito" or "Cargo", "Saldo"); none chosen when it names no date or no
// credit.
ColumnasExtracto ReconocerColumnas(const QStringList& encabezado, int fila);

// The first row of a workbook or CSV file, to choose its columns from.
QStringList EncabezadoExtracto(const QString& ruta);

// Reads a statement file by its extension (.xlsx, .csv or .txt, .ofx or .qfx, .xml); `columnas`
// serves the workbook and CSV. An ErrorExtracto when it cannot be read whole.
ExtractoBancario LeerExtracto(const QString& ruta, const ColumnasExtracto& columnas = {});
ExtractoBancario LeerExtractoCsv(const QString& ruta, const ColumnasExtracto& columnas);
ExtractoBancario LeerExtractoXlsx(const QString& ruta, const ColumnasExtracto& columnas);
ExtractoBancario LeerExtractoOfx(const QString& ruta);
ExtractoBancario LeerExtractoCamt(const QString& ruta);
// What every reader does last: the file's name and checksum, and the balances of a file that
// writes a running balance on its lines. A file without lines is an ErrorExtracto.
ExtractoBancario TerminarExtracto(ExtractoBancario extracto, const QString& ruta);
// True for a file a workbook or CSV column choice applies to.
bool ExtractoConColumnas(const QString& ruta);

// An amount as a statement writes it ("1,234.56", "-80", "(15.00)", "Q 1,200.00") in cents;
// none when it is not one (letters, two points).
std::optional<qint64> CentavosDeTexto(const QString& texto);
// A date as a statement writes it: in `formato` when given, else dd/MM/yyyy, yyyy-MM-dd,
// dd-MM-yyyy, dd.MM.yyyy, yyyyMMdd or dd-MMM-yyyy; invalid when it is none of them.
QDate FechaDeExtracto(const QString& texto, const QString& formato = QString());

// ----- with the server (through DbGateway; an ErrorBD when a command fails) ---------------------

// The column choice kept for the account; none chosen when there is none.
ColumnasExtracto ColumnasDeCuenta(qint64 cuenta);
// Keeps the column choice for the account; the server's refusal, or empty.
QString GuardarColumnas(qint64 cuenta, const ColumnasExtracto& columnas, const QString& usuario);
// The command that keeps it.
QString ComandoGuardarColumnas(qint64 cuenta, const ColumnasExtracto& columnas, const QString& usuario);

// Imports the statement on the account: the server's refusal (nothing kept), or empty.
QString ImportarExtracto(const ExtractoBancario& extracto, qint64 cuenta, const QString& usuario);

// The commands of the import, as they are sent: the header, the lines in blocks of at most
// `largo` characters each (the last command closes it; `id` stands for the statement's number).
QString ComandoEmpezarExtracto(const ExtractoBancario& extracto, qint64 cuenta, const QString& usuario);
QStringList ComandosLineasExtracto(const ExtractoBancario& extracto, qint64 id, int largo = 48000);

// The matching of the account's statements with its deposits, a window of `dias`.
QString ComandoPareo(qint64 cuenta, int dias);
QString ComandoPropuestas(qint64 cuenta, int dias);
// The statement's credit line tied to the receipt recorded from it.
QString ComandoRegistrarRecibo(qint64 linea, const QString& serie, qint64 numero);

// One deposit of a "Conciliar propuestas" pass and how it ended: "CONCILIADO", "SIN PROPUESTA
// UNICA", or the server's refusal (the deposit then left as it was before the pass).
struct ResultadoPropuesta {
    QString deposito;
    QString boleta;
    QString resultado;
    bool conciliado = false;
};

// Conciliates every unique proposal of the account's statements, a deposit at a time, each with
// the conciliation's commands: the deposit check, one tie per receipt, the confirmation. A
// refusal unties what this pass tied to that deposit. `antes` is asked before each deposit
// (done so far, how many) and stops the pass when it answers false: the deposits not reached
// are not in the answer.
QList<ResultadoPropuesta> ConciliarPropuestas(qint64 cuenta, int dias, const QString& usuario,
                                              const std::function<bool(int hechos, int total)>& antes = {});
