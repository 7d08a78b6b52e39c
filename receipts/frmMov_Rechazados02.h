#pragma once
// "Detalle de Cheque": one cheque the bank returned, with the deposit it went into, and the
// rejection to record: reason, date and the bank's movement numbers.

#include <QPointer>
#include <QWidget>

class ComboMultiple;
class FechaMascara;
class QLabel;
class QLineEdit;
class QPushButton;
class frmMov_Rechazados01;

class frmMov_Rechazados02 : public QWidget {
    Q_OBJECT
public:
    // `cheque`: the cheque's row id, kept as the screen's tag.
    frmMov_Rechazados02(frmMov_Rechazados01* lista, const QString& cheque);

    QString tag() const { return tag_; }

    QLabel* Banco;
    QLabel* Numero_Ex;
    QLabel* Moneda;
    QLabel* Valor;
    QLabel* Banco_Dep;
    QLabel* Cuenta;
    QLabel* Boleta;
    QLabel* Fecha_Deposito;
    ComboMultiple* Motivo;
    FechaMascara* FechaRechazo;
    QLineEdit* NumeroBanco;
    QLineEdit* NumeroCobro;
    QPushButton* btActualizar;
    QPushButton* btRegresar;

    // Reads the cheque and its deposit again.
    void CargarCheque();
    void Grabar();

protected:
    bool event(QEvent* evento) override;

private:
    QPointer<frmMov_Rechazados01> lista_;
    QString tag_;
    bool sap_ = false;
};
