#pragma once
// "Agregar Cobrador": the users that are not collectors yet; Enter on one marks it as collector
// and closes the screen.

#include <QWidget>

class ListaVista;

class frmCat_CobradoresNew : public QWidget {
    Q_OBJECT
public:
    // A window of its own: its opener waits disabled until it closes.
    frmCat_CobradoresNew();

    ListaVista* lvData;

    // Fills the list with the users that can be made collectors.
    void CargarUsuarios();
    // Marks the selected user as collector and closes; nothing when the list is empty, and a
    // refusal keeps the screen as it was.
    void MarcarCobrador();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
};
