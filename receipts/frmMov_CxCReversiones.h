#pragma once
// "Reversion de Movimientos": one receivable document, named by its transaction type and number,
// is looked up, shown, and after a confirmation reversed by the server, which decides how.

#include <QWidget>

class ComboMultiple;
class QLabel;
class QLineEdit;
class QPushButton;

class frmMov_CxCReversiones : public QWidget {
    Q_OBJECT
public:
    explicit frmMov_CxCReversiones(QWidget* parent = nullptr);

    ComboMultiple* CCTran;
    QLineEdit* Numero;
    QPushButton* btBuscar;
    QLabel* Cliente;
    QLabel* Fecha;
    QLabel* Moneda;
    QLabel* Valor;
    QLabel* Saldo;
    QLabel* Usuario;
    QLabel* FechaOp;
    QPushButton* btRevertir;
    QPushButton* btRegresar;

    // Empties the shown document and disables "Revertir".
    void LimpiarDatos();
    void Buscar();
    void Revertir();
};
