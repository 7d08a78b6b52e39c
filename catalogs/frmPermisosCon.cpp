/*
 * Shows the users returned by CmdUsuariosPermitidos, sorted by name. The operator can remove the
 * selected one through CmdQuitarUsuario or open the frmCon_Usuarios picker to add one. The list is
 * read again each time the window becomes active, so a user added in the picker appears once this
 * window is active again. The window deletes itself on close. Its destruction closes any open
 * picker and shows the opener again with the focus.
 */
#include "catalogs/frmPermisosCon.h"

#include "app/AppState.h"
#include "catalogs/frmCon_Usuarios.h"
#include "data/DbGateway.h"
#include "kit/Constructores.h"
#include "kit/Controles.h"
#include "kit/Operacion.h"
#include "kit/Pantallas.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

frmPermisosCon::frmPermisosCon(QWidget* opener)
    : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint)
{
    // No close box: the dialog is left through "Salida".
    setObjectName(QStringLiteral("frmPermisosCon"));
    setAttribute(Qt::WA_DeleteOnClose);
    lCatalogos = Kit::Titulo(this, "lCatalogos(1)", QStringLiteral("•  Permisos"));
    cNuevo = Kit::Boton(this, "cNuevo", QStringLiteral("Nuevo"));
    cNuevo->setToolTip(QStringLiteral("Agregar Sub Familia"));
    cEliminar = Kit::Boton(this, "cEliminar", QStringLiteral("Eliminar"));
    cSalida = Kit::Boton(this, "cSalida", QStringLiteral("Salida"));
    lvData = new ListaVista(this);
    lvData->setObjectName(QStringLiteral("lvData"));
    lvData->setColumnas({QStringLiteral("CODIGO"), QStringLiteral("USUARIO")});
    lTitulo = Kit::Etiqueta(this, "lTitulo");
    lId = Kit::Etiqueta(this, "lId");
    lDesc = Kit::Etiqueta(this, "lDesc");
    for (QLabel* l : {lTitulo, lId, lDesc})
        l->setStyleSheet(QStringLiteral("font-weight: bold;"));

    auto* botones = new QVBoxLayout;
    for (QPushButton* b : {cNuevo, cEliminar})
        botones->addWidget(b);
    botones->addStretch();
    botones->addWidget(cSalida);
    auto* cuerpo = new QHBoxLayout;
    cuerpo->addWidget(lvData, 1);
    cuerpo->addLayout(botones);
    auto* pie = new QHBoxLayout;
    pie->addWidget(lTitulo);
    pie->addWidget(lId);
    pie->addWidget(lDesc, 1);
    auto* capa = new QVBoxLayout(this);
    capa->addWidget(lCatalogos);
    capa->addLayout(cuerpo, 1);
    capa->addLayout(pie);
    resize(520, 380);
    // Read each time it becomes active: on opening and when the picker closes.
    LecturaAlActivar::instalar(this, [this] { return LlenarLista(); });

    connect(cNuevo, &QPushButton::clicked, this, &frmPermisosCon::Nuevo);
    connect(cEliminar, &QPushButton::clicked, this, &frmPermisosCon::Eliminar);
    connect(cSalida, &QPushButton::clicked, this, &QWidget::close);
    // Closing gives the opener back, shown and with the focus.
    QPointer<QWidget> quien = opener;
    // The QPointer is null if the opener was deleted first, and then nothing is shown.
    connect(this, &QObject::destroyed, qApp, [quien] {
        if (quien)
            quien->show();
        DevolverFoco(quien);
    });
}

bool frmPermisosCon::LlenarLista()
{
    QList<QStringList> filas;
    // Rows are collected inside DbGateway::Operacion, and the list is touched only after the whole
    // read succeeded, so a failed read leaves the previous list on screen.
    const bool leido = DbGateway::Operacion([&] {
        // Rows whose IDUSUARIO is null are skipped.
        for (Resultado r = DbGateway::Ejecutar(App().CmdUsuariosPermitidos); !r.fin(); r.siguiente())
            if (!r.esNulo(QStringLiteral("IDUSUARIO")))
                filas << QStringList{r.textoONulo(QStringLiteral("IDUSUARIO")), r.textoONulo(QStringLiteral("NOMBRE"))};
    });
    if (!leido)
        return false;
    lvData->limpiar();
    // Sorting is turned on before the rows are added, so they land ordered by column 1, the user's
    // name, ascending; column 0 holds the code.
    lvData->setSortingEnabled(true);
    lvData->sortByColumn(1, Qt::AscendingOrder);
    for (const QStringList& f : filas)
        lvData->agregar(f[0], {f[1]});
    // The first row in sorted order becomes current.
    if (lvData->cantidad() > 0)
        lvData->setCurrentItem(lvData->elemento(0));
    lvData->ajustarColumnas();
    return true;
}

void frmPermisosCon::Nuevo()
{
    // The picker's own constructor sets WA_DeleteOnClose, so closing it deletes it and clears
    // selector_.
    auto* selector = new frmCon_Usuarios;
    selector_ = selector;
    // Destroying this dialog closes the picker too, so the picker does not stay open after the
    // list it adds to is gone.
    connect(this, &QObject::destroyed, selector, &QWidget::close);
    AbrirEncadenada(this, selector);
}

void frmPermisosCon::Eliminar()
{
    QTreeWidgetItem* elegido = lvData->cantidad() > 0 ? lvData->seleccionado() : nullptr;
    if (!elegido)
        return;
    // The user's code is read from column 0 and quoted as @IDUSUARIO. The list is read again
    // afterwards, whatever Guardar returned.
    DbGateway::Guardar(App().CmdQuitarUsuario + QStringLiteral(",@IDUSUARIO=") + Sql::Texto(elegido->text(0)));
    LlenarLista();
}

// Null when no picker has been opened or it has been deleted.
frmCon_Usuarios* frmPermisosCon::selector() const { return selector_.data(); }
