/*
 * Lists the messengers the server returns and opens frmCat_MensajerosData to add one or to change
 * the selected one. Before the editor opens, AppState's RegistroNuevo is set (true for Agregar,
 * false for Modificar), and the editor's IdMensajero box gets the code, left empty for a new
 * messenger. The list is read again each time this window becomes active, so the editor's changes
 * show once it gives the window back.
 */
#include "collections/frmCat_MensajerosCon.h"

#include "app/AppState.h"
#include "collections/frmCat_MensajerosData.h"
#include "data/DbGateway.h"
#include "kit/Constructores.h"
#include "kit/Listas.h"
#include "kit/Controles.h"
#include "kit/Operacion.h"
#include "kit/Pantallas.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Option 'A' is the same messengers read that LlenarMensajeros uses for the collections combo.
QString ComandoMensajeros() { return QStringLiteral("Exec zevGetMensajeros @OPCION='A'"); }

} // namespace

frmCat_MensajerosCon::frmCat_MensajerosCon(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmCat_MensajerosCon"));
    setWindowTitle(QStringLiteral("Catalogo de Mensajeros"));
    auto* titulo = Kit::Titulo(this, "lTitulo", QStringLiteral("• Mensajeros"));
    lvData = new ListaVista(this);
    lvData->setObjectName(QStringLiteral("lvData"));
    lvData->setColumnas({QStringLiteral("CODIGO"), QStringLiteral("NOMBRE")});
    cNuevo = Kit::Boton(this, "cNuevo", QStringLiteral("Agregar"));
    cNuevo->setToolTip(QStringLiteral("Agregar Sub Familia"));
    cModificar = Kit::Boton(this, "cModificar", QStringLiteral("Modificar"));
    // Deleting a messenger is not offered: the button does nothing.
    cEliminar = Kit::Boton(this, "cEliminar", QStringLiteral("Eliminar"));
    cSalida = Kit::Boton(this, "cSalida", QStringLiteral("Salida"));
    connect(cNuevo, &QPushButton::clicked, this, &frmCat_MensajerosCon::Agregar);
    connect(cModificar, &QPushButton::clicked, this, &frmCat_MensajerosCon::Modificar);
    connect(cSalida, &QPushButton::clicked, this, &QWidget::close);

    auto* botones = new QVBoxLayout;
    for (QPushButton* b : {cNuevo, cModificar, cEliminar})
        botones->addWidget(b);
    botones->addStretch();
    botones->addWidget(cSalida);
    auto* cuerpo = new QHBoxLayout;
    cuerpo->addWidget(lvData, 1);
    cuerpo->addLayout(botones);
    auto* capa = new QVBoxLayout(this);
    capa->addWidget(titulo);
    capa->addLayout(cuerpo, 1);
    resize(520, 380);
    // Read each time it becomes active: on opening and when a screen it opened gives it back.
    LecturaAlActivar::instalar(this, [this] { return CargarMensajeros(); });
    Centrar(this);
}

bool frmCat_MensajerosCon::CargarMensajeros()
{
    // Column 0 gets IDMENSAJERO and column 1 NOMBRE. The bool is handed back to LecturaAlActivar.
    return LlenarListaVista(lvData, ComandoMensajeros(), QStringLiteral("IDMENSAJERO"), QStringLiteral("NOMBRE"));
}

void frmCat_MensajerosCon::abrirEditor(const QString& codigo)
{
    auto* editor = new frmCat_MensajerosData;
    // The code goes into the editor's IdMensajero box before it opens; for a new messenger the box
    // is empty.
    editor->IdMensajero->setText(codigo);
    // The editor is deleted on close, which sets editor_ to null.
    editor->setAttribute(Qt::WA_DeleteOnClose);
    editor_ = editor;
    // The editor goes with the list.
    connect(this, &QObject::destroyed, editor, &QWidget::close);
    AbrirEncadenada(this, editor);
}

void frmCat_MensajerosCon::Agregar()
{
    // RegistroNuevo is shared state in AppState, set just before each editor opens, so the latest
    // Agregar or Modificar decides it.
    App().RegistroNuevo = true;
    abrirEditor(QString());
}

void frmCat_MensajerosCon::Modificar()
{
    // Nothing opens when the list is empty or nothing is selected.
    QTreeWidgetItem* mensajero = lvData->seleccionado();
    if (lvData->cantidad() == 0 || !mensajero)
        return;
    App().RegistroNuevo = false;
    abrirEditor(mensajero->text(0));
}

// Null when no editor has been opened or it has been deleted.
frmCat_MensajerosData* frmCat_MensajerosCon::editor() const { return editor_.data(); }
