#pragma once
// The login screen: the company connection, the user id and the password. A successful login
// loads the company, checks the program's version and shows the main menu.

#include <QWidget>

class ComboMultiple;
class QLabel;
class QLineEdit;
class QPushButton;
class frmMenu;

class fLogin : public QWidget {
    Q_OBJECT
public:
    explicit fLogin(QWidget* parent = nullptr);

    QLabel* Modulo;
    QLineEdit* tUsuario;
    QLineEdit* tClave;
    ComboMultiple* IdConexion;
    QPushButton* cLogIn;
    QPushButton* cEmpresas;
    QPushButton* cSalir;
    // With no company in the list: what the first start says and the demo it offers.
    QLabel* lSinEmpresas;
    QPushButton* cDemo;

    // Reloads the company list from Vrak.ini and selects the first entry.
    void CargarConexiones();
    void Ingresar();
    void AdministrarEmpresas();
    // Makes the demo company in the user's data folder (or takes the one already there), adds it
    // to the list and selects it. False, said in the "Error" box, when it could not be made.
    bool CrearDemostracion();
    // The menu shown by the last successful login (for the tests that follow it).
    frmMenu* menu() const { return menu_; }

protected:
    bool event(QEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    void IniciarSesion();
    void IniciarSesionWS();
    bool CargarEmpresa();
    // False when the program was ended to start the updater.
    bool VerificarVersion();
    void ingresoAutomatico();
    bool ingresoPendiente_ = true;
    frmMenu* menu_ = nullptr;
};
