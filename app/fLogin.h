#pragma once
// The login screen: the company connection, the user id and the password.

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class fLogin : public QWidget {
    Q_OBJECT
public:
    explicit fLogin(QWidget* parent = nullptr);

    QLabel* Modulo;
    QLineEdit* tUsuario;
    QLineEdit* tClave;
    QComboBox* IdConexion;
    QPushButton* cLogIn;
    QPushButton* cEmpresas;
    QPushButton* cSalir;

    // Reloads the company list from Vrak.ini and selects the first entry.
    void CargarConexiones();
    void Ingresar();

private:
    void IniciarSesion();
    void IniciarSesionWS();
    // Value of column `columna` (0 NOMBRE .. 5 WEBSERVICE) of the selected entry.
    QString columnaConexion(int columna) const;
};
