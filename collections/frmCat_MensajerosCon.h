#pragma once
// "Catalogo de Mensajeros": the messengers, with the editor (frmCat_MensajerosData) to add one
// or change the selected one. The list is read when it first shows and each time the editor
// gives it back.

#include <QPointer>
#include <QWidget>

class ListaVista;
class QPushButton;
class frmCat_MensajerosData;

class frmCat_MensajerosCon : public QWidget {
    Q_OBJECT
public:
    explicit frmCat_MensajerosCon(QWidget* parent = nullptr);

    ListaVista* lvData;
    QPushButton* cNuevo;
    QPushButton* cModificar;
    QPushButton* cEliminar;
    QPushButton* cSalida;

    // Refills the list; a failure leaves it as it was.
    // False when the read failed (said).
    bool CargarMensajeros();
    // "Agregar": the editor for a new messenger.
    void Agregar();
    // "Modificar": the editor on the selected messenger; nothing when the list is empty.
    void Modificar();

    // The editor while it is open.
    frmCat_MensajerosData* editor() const;

private:
    void abrirEditor(const QString& codigo);
    QPointer<frmCat_MensajerosData> editor_;
};
