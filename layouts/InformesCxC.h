#pragma once
// The receivable reports as the report screens and cobros-sql run them, without any window: each
// report's choices, the command it sends, its layout with the labels of the run, and the workbook
// its "Excel" writes (the screens' work grid: column 0 the grid's fixed column, then the result's
// columns through each column's format).
//
// A screen fills the choices from its controls; cobros-sql from its options. Both then get the
// same command, the same pages and the same cells.

#include "data/DbGateway.h"
#include "data/HojaCalculo.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QList>
#include <QString>
#include <memory>

#include "layouts/motor/Informe.h"

#include <functional>

namespace InformesCxC {

// What every printed report carries besides its rows: the company, the user who runs it, the
// logo, and the server's date and time of the run.
struct Encabezado {
    QString empresa;
    QString usuario;
    QImage logo;
    QDateTime ahora;
};

// The company's name and logo as the login loads them, the server's date and time, and the user
// given (ErrorBD when the server does not answer).
Encabezado LeerEncabezado(const QString& usuario);

// Puts the company's name, the user and the logo into a layout's NomCorp, lUsuario and LogCorp.
void FijarComunes(Motor::Informe& informe, const Encabezado& e);

// How a report's rows go into a workbook: the format of each grid column (column 0 being the
// grid's fixed one) and the columns kept hidden.
struct FormaLibro {
    QHash<int, QString> formatos;
    QList<int> ocultas;
};

// The table a work grid bound to `datos` with `forma` writes as a workbook: a blank fixed column
// first, each value as the grid shows it through its column's format.
TablaHoja HojaDeGrilla(const TablaDatos& datos, const FormaLibro& forma);

// The day-month-year text of a date as a masked date box shows it ("05-03-2024").
QString TextoMascara(const QDate& fecha);

// ---- Aging of balances ("Reporte de Saldo por Antiguedad")

// The currency code that stands for every currency.
inline const QString TodasLasMonedasAntiguedad = QStringLiteral("00000");

struct OpcionesAntiguedad {
    QDate corte;
    QString clienteInicial, clienteFinal;
    QString moneda;            // code; "00000" every currency
    QString textoMoneda;       // the item of the currency list ("   GTQ-Quetzales")
    bool saldoVigente = true, saldosAFavor = true, juridico = false;
    bool d0 = true, d30 = true, d60 = true, d90 = true, d120 = true;
    int tipo = 1;              // 1 per client, 2 grouped by salesperson, 3 summary per client
    int interno = 1;           // 1 all, 2 only internal, 3 without internal

    // 1 current balances, 2 credit balances, 3 both, 0 none.
    int saldos() const;
    // The command for an output: "S" printed, "E" workbook, "A" summary.
    QString comando(const QString& exporta) const;
    // "Opciones: " and a tag for each box ticked.
    QString textoOpciones() const;
    // The printed report read in parts of a few clients, so that its first page shows before the
    // last client is read (see PartesPorCliente); none for the report grouped by salesperson,
    // whose order is not the clients'.
    std::function<QList<Motor::ParteDatos>()> partes(const QString& cadenaConexion) const;
};

// The parts of a report ordered by client code over the clients from `inicial` to `final_` (an
// empty bound leaves that side open): a first part of few clients, then parts growing to the
// rest. `comando` answers the report's command for a range of clients (both
// included); each part keeps only the rows of its own clients (column `columna`), so that no
// client comes twice where two parts meet. Answers no parts (the report read whole) for a range
// of few clients, and when a client code holds anything but digits and capital letters, whose
// order could differ between the server and the program. In a DbGateway operation on
// `cadenaConexion`.
QList<Motor::ParteDatos> PartesPorCliente(const QString& cadenaConexion, const QString& inicial, const QString& final_,
                                          const QString& columna,
                                          const std::function<QString(const QString&, const QString&)>& comando);

// The items of the currency list (code right-aligned in five characters, "-", name), then every
// currency; and the whole range of client codes (empty texts when there are no clients). In a
// DbGateway operation.
QStringList MonedasAntiguedad();
QPair<QString, QString> RangoClientes();

// The printed aging of types 1 and 2, `hoy` being the server's date.
std::shared_ptr<Motor::Informe> InformeAntiguedad(const OpcionesAntiguedad& o, const Encabezado& e);
// The workbook of types 1 and 2 (command "E").
FormaLibro FormaLibroAntiguedad(int columnas);
// The summary of type 3 (command "A") as it is pasted into a new sheet: header row included,
// the fixed column left out, every cell a text.
TablaHoja ResumenAntiguedad(const TablaDatos& datos);

// ---- Account statement ("Reporte de Estado de Cuenta")

// The currency code that stands for every currency (workbook only).
inline const QString TodasLasMonedasEstado = QStringLiteral("ZZZZZ");

struct OpcionesEstadoCuenta {
    QDate inicial, final_;
    QString cliente;
    QString moneda;            // code; "ZZZZZ" every currency
    QString textoMoneda;       // the currency's description as the list shows it

    // The printed statement's command (one currency).
    QString comandoImpreso() const;
    // The workbook's command (one currency or every one).
    QString comandoLibro() const;
};

// The currencies as the statement's and the receipts report's lists show them: code and
// description, in the list's order. In a DbGateway operation.
QList<QPair<QString, QString>> Monedas();

std::shared_ptr<Motor::Informe> InformeEstadoCuenta(const OpcionesEstadoCuenta& o, const Encabezado& e);
FormaLibro FormaLibroEstadoCuenta(bool todas);

// ---- Receipts report ("Reporte de Recibos")

struct OpcionesRecibos {
    QDate inicial, final_;
    QString moneda;
    QString textoMoneda;
    int tipo = 1;              // 1 detailed, 2 by date, 3 by series, 4 every currency (workbook only)

    QString comando() const;
    // The type's name as the list shows it.
    QString textoTipo() const;
};

// Types 1 to 3; null for type 4.
std::shared_ptr<Motor::Informe> InformeRecibos(const OpcionesRecibos& o, const Encabezado& e);
FormaLibro FormaLibroRecibos(int tipo);

// ---- Movement detail ("Detalle de Movimientos")

struct OpcionesDetalle {
    QDate inicial, final_;
    QString transaccion;
    bool abonos = false;

    QString comando() const;
};

// The movements as the spreadsheet gets them: header row, dates as dates, the rest as texts;
// without the paid documents, the client's code and NIT kept as typed and the amounts formatted.
TablaHoja HojaDetalle(const TablaDatos& datos, bool abonos);

// The bank's statement of account `cuenta` against the system (its matching within `dias`
// days): the layout with the command of its rows, the account's name and its last statement's
// closing balance read on the open connection (ErrorBD when a command fails).
std::shared_ptr<Motor::Informe> InformeExtractoBancario(qint64 cuenta, int dias, const Encabezado& e);

} // namespace InformesCxC
