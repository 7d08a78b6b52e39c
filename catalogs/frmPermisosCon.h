#pragma once
// The users allowed to work with something (a transaction type, for one): the list, removing one
// and, through the picker (frmCon_Usuarios), adding one. The dialog knows nothing of what the
// users are allowed: its opener sets the four commands in AppState (CmdUsuariosPermitidos,
// CmdQuitarUsuario, CmdAgregarUsuario, CmdUsuariosDisponibles) and the labels.

#include <QPointer>
#include <QWidget>

class ListaVista;
class QLabel;
class QPushButton;
class frmCon_Usuarios;

class frmPermisosCon : public QWidget {
    Q_OBJECT
public:
    // `opener` gets the focus back when the dialog closes.
    explicit frmPermisosCon(QWidget* opener = nullptr);

    QLabel* lCatalogos;
    QPushButton* cNuevo;
    QPushButton* cEliminar;
    QPushButton* cSalida;
    ListaVista* lvData;
    QLabel* lTitulo;
    QLabel* lId;
    QLabel* lDesc;

    // False when the read failed (said).
    bool LlenarLista();
    void Nuevo();
    void Eliminar();
    frmCon_Usuarios* selector() const;

private:
    QPointer<frmCon_Usuarios> selector_;
};
