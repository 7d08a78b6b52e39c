#pragma once
// "Nueva Llamada": one collection call to the client of the debt detail: what was said, the
// outcome, the follow-up date and, when the client confirms a payment, the amount and the
// messenger who picks it up.

#include <QWidget>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class frmMov_CobrosLlamada : public QWidget {
    Q_OBJECT
public:
    // The call to `cliente`, in the route's currency `moneda`.
    frmMov_CobrosLlamada(const QString& cliente, const QString& moneda);

    QPlainTextEdit* Notas;
    QComboBox* cbResultante;
    QDateEdit* FSeguimiento;
    QLineEdit* Monto;
    QComboBox* cbMensajero;
    QPushButton* btActualizar;
    QPushButton* btRegresar;

    void Grabar();

private:
    void resultadoElegido();
    QString cliente_;
    QString moneda_;
};
