#pragma once
// "Mensajeros": the editor of one messenger, opened from the list for a new messenger or for the
// one whose code is in IdMensajero (the list says which through AppState's RegistroNuevo). The
// code is the server's.

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

class frmCat_MensajerosData : public QWidget {
    Q_OBJECT
public:
    // A window of its own: the list waits disabled until it closes.
    frmCat_MensajerosData();

    QLabel* IdMensajero;
    QLineEdit* Nombre;
    QLineEdit* Identificacion;
    QLineEdit* Direccion;
    QLineEdit* Telefonos;
    QLineEdit* Licencia;
    QPushButton* btActualizar;
    QPushButton* btRegresar;
    QLabel* IdUsuarioCrea;
    QLabel* FechaCrea;
    QLabel* IdUsuarioModifica;
    QLabel* FechaModifica;

    // Reads the messenger whose code is in IdMensajero.
    void CargarMensajero();
    // "Grabar": the name checked, the messenger created or changed, the editor closed.
    void Grabar();

protected:
    void showEvent(QShowEvent* evento) override;

private:
    bool cargado_ = false;
};
