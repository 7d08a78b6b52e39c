#pragma once
// "Cobradores": the users marked as collectors. From here another user is marked as collector
// (frmCat_CobradoresNew) and the clients of the chosen collector are assigned
// (frmCat_CobradoresClientes). The list is read when it first shows and each time one of those
// two screens gives it back.

#include <QPointer>
#include <QWidget>

class ListaVista;
class QPushButton;
class frmCat_CobradoresClientes;
class frmCat_CobradoresNew;

class frmCat_CobradoresCon : public QWidget {
    Q_OBJECT
public:
    explicit frmCat_CobradoresCon(QWidget* parent = nullptr);

    ListaVista* lvData;
    QPushButton* cNuevo;
    QPushButton* cEliminar;
    QPushButton* cClientes;
    QPushButton* cSalida;

    // Refills the list with the collectors; a failure leaves it as it was.
    // False when the read failed (said).
    bool CargarCobradores();
    // "Agregar": the users that can be made collectors.
    void Agregar();
    // "Clientes": the clients of the selected collector.
    void Clientes();

    // The screens while open.
    frmCat_CobradoresNew* nuevo() const;
    frmCat_CobradoresClientes* clientes() const;

private:
    void abrir(QWidget* pantalla);
    QPointer<frmCat_CobradoresNew> nuevo_;
    QPointer<frmCat_CobradoresClientes> clientes_;
};
