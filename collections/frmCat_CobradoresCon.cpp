/*
 * Lists the users returned as collectors. From it, frmCat_CobradoresNew marks another user as
 * collector and frmCat_CobradoresClientes assigns clients to the selected collector. Both screens
 * go through abrir, which makes them delete themselves on close and close together with this
 * window. The list is read again whenever this window becomes active, so a newly marked collector
 * shows once its screen gives the window back. nuevo() and clientes() return the open screens
 * through QPointer fields, which become null once the screens are deleted.
 */
#include "collections/frmCat_CobradoresCon.h"

#include "collections/frmCat_CobradoresClientes.h"
#include "collections/frmCat_CobradoresNew.h"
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

// The collectors, as the list shows them.
QString ComandoCobradores() { return QStringLiteral("Exec zevGetUsuarios @OPCION = 'H'"); }

} // namespace

frmCat_CobradoresCon::frmCat_CobradoresCon(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmCat_CobradoresCon"));
    setWindowTitle(QStringLiteral("Cobradores"));
    auto* titulo = Kit::Titulo(this, "lTitulo", QStringLiteral("• Cobradores"));
    lvData = new ListaVista(this);
    lvData->setObjectName(QStringLiteral("lvData"));
    lvData->setColumnas({QStringLiteral("CODIGO"), QStringLiteral("NOMBRE")});
    cNuevo = Kit::Boton(this, "cNuevo", QStringLiteral("Agregar"));
    cNuevo->setToolTip(QStringLiteral("Agregar Sub Familia"));
    // Deleting a collector is not offered: the button does nothing.
    cEliminar = Kit::Boton(this, "cEliminar", QStringLiteral("Eliminar"));
    cClientes = Kit::Boton(this, "cClientes", QStringLiteral("Clientes"));
    cSalida = Kit::Boton(this, "cSalida", QStringLiteral("Salida"));
    connect(cNuevo, &QPushButton::clicked, this, &frmCat_CobradoresCon::Agregar);
    connect(cClientes, &QPushButton::clicked, this, &frmCat_CobradoresCon::Clientes);
    connect(cSalida, &QPushButton::clicked, this, &QWidget::close);

    auto* botones = new QVBoxLayout;
    for (QPushButton* b : {cNuevo, cEliminar, cClientes})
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
    LecturaAlActivar::instalar(this, [this] { return CargarCobradores(); });
    // Centered after resize, so the 520 by 380 size is the one centered.
    Centrar(this);
}

bool frmCat_CobradoresCon::CargarCobradores()
{
    // Column 0 gets IDUSUARIO and column 1 NOMBRE. The bool from LlenarListaVista is handed back
    // to LecturaAlActivar.
    return LlenarListaVista(lvData, ComandoCobradores(), QStringLiteral("IDUSUARIO"), QStringLiteral("NOMBRE"));
}

void frmCat_CobradoresCon::abrir(QWidget* pantalla)
{
    // Set here and not in the screens' constructors, so every screen opened from this list is
    // deleted on close, which also sets the QPointer tracking it to null.
    pantalla->setAttribute(Qt::WA_DeleteOnClose);
    // The screen goes with the list.
    connect(this, &QObject::destroyed, pantalla, &QWidget::close);
    AbrirEncadenada(this, pantalla);
}

void frmCat_CobradoresCon::Agregar()
{
    auto* nuevo = new frmCat_CobradoresNew;
    nuevo_ = nuevo;
    abrir(nuevo);
}

void frmCat_CobradoresCon::Clientes()
{
    QTreeWidgetItem* cobrador = lvData->seleccionado();
    // Nothing opens when the list is empty or nothing is selected.
    if (lvData->cantidad() == 0 || !cobrador)
        return;
    auto* clientes = new frmCat_CobradoresClientes;
    // The collector's code from column 0 goes into Tag before the screen opens, since each search
    // the screen runs reads Tag to tick that collector's clients.
    clientes->Tag = cobrador->text(0);
    clientes_ = clientes;
    abrir(clientes);
}

// Null when the screen has never been opened or has been deleted.
frmCat_CobradoresNew* frmCat_CobradoresCon::nuevo() const { return nuevo_.data(); }

frmCat_CobradoresClientes* frmCat_CobradoresCon::clientes() const { return clientes_.data(); }
