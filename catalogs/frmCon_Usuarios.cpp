/*
 * Lists the users returned by CmdUsuariosDisponibles in a two-column grid, gives the chosen one
 * access by running CmdAgregarUsuario with its code, and then closes. The grid is filled once, on
 * the first window activation, so the commands in AppState must be set before the window first
 * becomes active. The grid's keys go through this window's event filter, where Enter adds and Esc
 * closes.
 */
#include "catalogs/frmCon_Usuarios.h"

#include "app/AppState.h"
#include "data/DbGateway.h"
#include "kit/Constructores.h"
#include "kit/Grilla.h"
#include "kit/Operacion.h"

#include <QEvent>
#include <QKeyEvent>
#include <QVBoxLayout>

frmCon_Usuarios::frmCon_Usuarios() : QWidget(nullptr, Qt::Window)
{
    setObjectName(QStringLiteral("frmCon_Usuarios"));
    setWindowTitle(QStringLiteral("Consulta de Usuarios"));
    setAttribute(Qt::WA_DeleteOnClose);
    vsData = Kit::NuevaGrilla(this, "vsData", {QStringLiteral("Codigo"), QStringLiteral("Nombre")});
    vsData->setSelectionBehavior(QAbstractItemView::SelectRows);
    vsData->installEventFilter(this);
    connect(vsData, &Grilla::dobleClic, this, [this](int fila, int) {
        // Row 0 is not a data row (users start at row 1), so a double click on it adds nothing.
        if (fila >= 1)
            Agregar();
    });
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(2, 2, 2, 2);
    capa->addWidget(vsData);
    resize(420, 340);
}

bool frmCon_Usuarios::event(QEvent* evento)
{
    // Filled only on the first activation; when the window becomes active again later, the list
    // stays as it was first read.
    if (evento->type() == QEvent::WindowActivate && !leido_) {
        leido_ = true;
        LlenarGrilla();
    }
    return QWidget::event(evento);
}

bool frmCon_Usuarios::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == vsData && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            Agregar();
            return true;
        }
        if (tecla == Qt::Key_Escape) {
            close();
            return true;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

void frmCon_Usuarios::LlenarGrilla()
{
    ::LlenarGrilla(vsData, App().CmdUsuariosDisponibles,
                   {Campo::Texto(1, "IdUsuario"), Campo::Texto(2, "Nombre")});
    // More than one row means there is at least one user below row 0, so the cursor goes to the
    // first user, in column 1.
    if (vsData->filas() > 1)
        vsData->setFilaActual(1, 1);
}

void frmCon_Usuarios::Agregar()
{
    // With no selection nothing is added and the window stays open.
    if (!vsData->haySeleccion())
        return;
    // The code comes from column 1 of the current row and is quoted by Sql::Texto before it is
    // appended as the @IDUSUARIO argument.
    DbGateway::Guardar(App().CmdAgregarUsuario + QStringLiteral(" , @IDUSUARIO=") +
                       Sql::Texto(vsData->texto(vsData->filaActual(), 1)));
    close();
}
