#pragma once
// "Cambiar Clave": the operator changes the password. When the login said the password must be
// changed, leaving without a successful change ends the program.

#include <QWidget>

class QLineEdit;
class QPushButton;

class frmSys_Password : public QWidget {
    Q_OBJECT
public:
    explicit frmSys_Password(QWidget* parent = nullptr);

    QLineEdit* cAnterior;
    QLineEdit* cActual;
    QLineEdit* cActual2;
    QPushButton* btActualizar;
    QPushButton* btRegresar;

    void Grabar();

protected:
    void closeEvent(QCloseEvent* evento) override;
};
