#pragma once
// "Conciliacion de Depositos con Recibos": one deposit, its voucher totals beside the totals of
// the receipts tied to it, and the receipts to tie or untie, each change stored at once; the
// confirmation closes the conciliation and prints the deposit report.

#include <QWidget>

class FechaMascara;
class Grilla;
class QLabel;
class QPushButton;

// The deposit report of one deposit (its internal number), previewed.
void PrintDepositReport(const QString& deposito);

class frmMov_CxCDepositosData : public QWidget {
    Q_OBJECT
public:
    explicit frmMov_CxCDepositosData(QWidget* parent = nullptr);

    struct Col { enum : int { Incluir = 1, Codigo, Transaccion, Numero, Fecha, Valor, Cliente }; };

    QLabel* tNumero;
    QLabel* tBoleta;
    QLabel* tBanco;
    QLabel* tCuenta;
    QLabel* tMoneda;
    QLabel* tFecha;
    QLabel* tCheBco;
    QLabel* tEfeBco;
    QLabel* tTotalBco;
    QLabel* tCheTran;
    QLabel* tEfeTran;
    QLabel* tTotalTran;
    FechaMascara* fInicial;
    FechaMascara* fFinal;
    QPushButton* cFiltrar;
    QPushButton* cMostrarSeleccion;
    Grilla* vsData;
    QPushButton* btActualizar;
    QPushButton* btRegresar;

    void CargarDeposito();
    void TotalesSistema();
    void Filtrar();
    void MostrarSeleccion();
    void IncluirRecibo(int fila);
    void Confirmar();

signals:
    // The deposit was conciliated and the screen is closing: whoever opened it prints the
    // report once it has the screen back (when nobody listens, the screen prints it itself).
    void confirmado(const QString& deposito);

protected:
    bool event(QEvent* evento) override;

private:
    void llenar(const QString& comando);
    QString numero() const;
    bool cargado_ = false;
};
