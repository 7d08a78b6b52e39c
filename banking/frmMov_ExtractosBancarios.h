#pragma once
// "Estado de Cuenta Bancario": the bank's statement of one account imported from the bank's file
// and matched against the deposits registered on the account, each line coloured by how it
// matched (the deposits the bank never credited first, in red); the receipts proposed for each
// matched deposit still in process, conciliated in one pass ("Conciliar propuestas") with the
// deposit conciliation's own commands; a deposit left over opens in the deposit conciliation,
// and a credit nobody deposited is recorded as a receipt ("Registrar recibo").

#include "data/ExtractoBancario.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

class ComboMultiple;
class Grilla;
class QLabel;
class QLineEdit;
class QProgressDialog;
class QPushButton;
class frmMov_CxCDepositosData;
class frmMov_ExtractosColumnas;
class frmMov_Recibos;

class frmMov_ExtractosBancarios : public QWidget {
    Q_OBJECT
public:
    explicit frmMov_ExtractosBancarios(QWidget* parent = nullptr);

    struct Col {
        enum : int {
            Estado = 1, Fecha, Referencia, Descripcion, Valor, IdMovimiento, Boleta, FechaDeposito, ValorDeposito, Candidatos,
            Propuesta, Recibo, IdLinea, SerieRecibo
        };
    };

    ComboMultiple* IdBancoCuenta;
    QLineEdit* tDias;
    QPushButton* btImportar;
    QPushButton* btParear;
    QPushButton* btConciliarPropuestas;
    QPushButton* btConciliar;
    QPushButton* btRegistrarRecibo;
    QPushButton* btImprimir;
    QPushButton* btRegresar;
    Grilla* vsPareo;
    QLabel* lblLeyenda;

    // The colour of a line's state ("COINCIDE", "DIFERENCIA", ...); none for an unknown one.
    static QColor ColorEstado(const QString& estado);

    // Reads the account's matching and the proposals of its deposits into the grid.
    bool Parear();
    // Asks for a statement file and imports it on the account.
    void Importar();
    // Imports the file with the columns given (a workbook or CSV) and shows the matching; the
    // columns are kept for the account when `recordar`.
    bool ImportarArchivo(const QString& ruta, const ColumnasExtracto& columnas, bool recordar);
    // Conciliates every unique proposal, a deposit at a time, with a progress box that cancels
    // between deposits and a summary at the end.
    void ConciliarPropuestas();
    // The highlighted line's deposit in the deposit conciliation.
    void ConciliarDeposito();
    // A credit nobody deposited recorded as a receipt: the receipt screen, filled from the line.
    void RegistrarRecibo();
    // The statement against the system, previewed (printed, PDF or workbook from there).
    void Imprimir();

    // While open: the column choice, the deposit conciliation, the progress box.
    frmMov_ExtractosColumnas* columnas() const;
    frmMov_CxCDepositosData* conciliacion() const;
    QProgressDialog* progreso() const;
    frmMov_Recibos* recibo() const;

private:
    qint64 cuenta() const;
    int dias() const;
    bool cuentaElegida();
    // Opens a screen over this one; closing it gives the statement back, matched again.
    void abrirEncima(QWidget* pantalla);
    QPointer<frmMov_ExtractosColumnas> columnas_;
    QPointer<frmMov_CxCDepositosData> conciliacion_;
    QPointer<QProgressDialog> progreso_;
    QPointer<frmMov_Recibos> recibo_;
};

// The columns of a workbook or CSV statement, chosen once for the account: each field's column
// among those the file's first row names (the ones its header names chosen already).
class frmMov_ExtractosColumnas : public QWidget {
    Q_OBJECT
public:
    // A window of its own, centred over `sobre`.
    frmMov_ExtractosColumnas(const QStringList& encabezado, const ColumnasExtracto& propuestas, QWidget* sobre = nullptr);

    ComboMultiple* cFecha;
    ComboMultiple* cReferencia;
    ComboMultiple* cDescripcion;
    ComboMultiple* cCredito;
    ComboMultiple* cDebito;
    ComboMultiple* cSaldo;
    QLineEdit* tFila;
    QLineEdit* tFormatoFecha;
    QPushButton* btAceptar;
    QPushButton* btRegresar;

    ColumnasExtracto elegidas() const;

signals:
    // "Aceptar" with the date and the credit chosen; the window closes after it.
    void aceptadas(const ColumnasExtracto& columnas);
};
