/*
 * Maps each menu option code to an OpcionMenu through a table built on the first lookup. Abre
 * makes entries that construct a new screen each time; Tarea makes entries that call a member of
 * frmMenu. BuscarOpcion looks a code up. AbrirOpcion builds an option's screen, makes it delete
 * itself on close and shows the menu again once the screen is destroyed. Task entries return null
 * from AbrirOpcion, so the caller runs their tarea itself.
 */
#include "app/Opciones.h"

#include "app/frmMenu.h"
#include "app/frmSys_Password.h"
#include "app/frmSys_Respaldo.h"
#include "banking/frmMov_ConciliacionesCon.h"
#include "banking/frmMov_ExtractosBancarios.h"
#include "banking/frmMov_LiquidacionesCon.h"
#include "catalogs/frmCat_CxCTransaccionesCon.h"
#include "catalogs/frmCat_MotivosReversiones.h"
#include "collections/frmCat_CobradoresCon.h"
#include "collections/frmCat_MensajerosCon.h"
#include "collections/frmMov_Cobros.h"
#include "collections/frmMov_FacturasContrasenas.h"
#include "collections/frmRep_CobrosConfirmados.h"
#include "collections/frmRep_Llamadas.h"
#include "collections/frmRep_RutaMensajeros.h"
#include "kit/Pantallas.h"
#include "receipts/frmMov_CxCReversiones.h"
#include "receipts/frmMov_NCredito.h"
#include "receipts/frmMov_Rechazados01.h"
#include "receipts/frmMov_Recibos.h"
#include "reports/frmRep_Antiguedad.h"
#include "reports/frmRep_DetalleMovimientos.h"
#include "reports/frmRep_EnvioEstados.h"
#include "reports/frmRep_EstadoCuenta.h"
#include "reports/frmRep_Recibos.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

namespace {

// The factory captures nothing, so each call builds a new screen. Among the entries, only ZZZ
// passes true.
template <typename Pantalla>
OpcionMenu Abre(bool abreSinPermiso = false)
{
    return {[] { return new Pantalla; }, nullptr, abreSinPermiso};
}

// The member pointer is captured, and the call goes to whichever menu the caller passes in.
OpcionMenu Tarea(void (frmMenu::*tarea)())
{
    return {nullptr, [tarea](frmMenu* menu) { (menu->*tarea)(); }, false};
}

const QHash<QString, OpcionMenu>& Tabla()
{
    // A function-local static is built once, on the first call, and is never changed afterwards.
    // That keeps the pointers BuscarOpcion hands out valid for the life of the process.
    static const QHash<QString, OpcionMenu> tabla = {
        {QStringLiteral("KC0"), Abre<frmCat_CobradoresCon>()},
        {QStringLiteral("KC1"), Abre<frmCat_MensajerosCon>()},
        {QStringLiteral("KC2"), Abre<frmCat_CxCTransaccionesCon>()},
        {QStringLiteral("KC3"), Abre<frmCat_MotivosReversiones>()},
        {QStringLiteral("KM0"), Abre<frmMov_Cobros>()},
        {QStringLiteral("KM1"), Abre<frmMov_CxCReversiones>()},
        {QStringLiteral("KM2"), Abre<frmMov_Recibos>()},
        {QStringLiteral("KM3"), Abre<frmMov_ConciliacionesCon>()},
        {QStringLiteral("KM5"), Abre<frmMov_Rechazados01>()},
        {QStringLiteral("KM6"), Abre<frmMov_LiquidacionesCon>()},
        {QStringLiteral("KM7"), Abre<frmMov_FacturasContrasenas>()},
        {QStringLiteral("KM8"), Abre<frmMov_NCredito>()},
        {QStringLiteral("KM9"), Abre<frmMov_ExtractosBancarios>()},
        {QStringLiteral("KM4"), Tarea(&frmMenu::CargarAbonosExcel)},
        {QStringLiteral("KR0"), Abre<frmRep_CobrosConfirmados>()},
        {QStringLiteral("KR1"), Abre<frmRep_Llamadas>()},
        {QStringLiteral("KR2"), Abre<frmRep_RutaMensajeros>()},
        {QStringLiteral("KR3"), Abre<frmRep_EstadoCuenta>()},
        {QStringLiteral("KR4"), Abre<frmRep_Antiguedad>()},
        {QStringLiteral("KR5"), Abre<frmRep_DetalleMovimientos>()},
        {QStringLiteral("KR6"), Abre<frmRep_Recibos>()},
        {QStringLiteral("KR7"), Abre<frmRep_EnvioEstados>()},
        {QStringLiteral("KS1"), Abre<frmSys_Respaldo>()},
        {QStringLiteral("ZZZ"), Abre<frmSys_Password>(true)},
    };
    return tabla;
}

} // namespace

const OpcionMenu* BuscarOpcion(const QString& codigo)
{
    const auto it = Tabla().constFind(codigo);
    // The pointer refers into the static table, not to a copy.
    return it == Tabla().constEnd() ? nullptr : &it.value();
}

QWidget* AbrirOpcion(const QString& codigo, QWidget* menu)
{
    const OpcionMenu* opcion = BuscarOpcion(codigo);
    // Returns null both for unknown codes and for task entries such as KM4, which have no
    // pantalla.
    if (!opcion || !opcion->pantalla)
        return nullptr;
    QWidget* pantalla = opcion->pantalla();
    // Closing the screen destroys it, and destruction emits the destroyed signal connected below.
    pantalla->setAttribute(Qt::WA_DeleteOnClose);
    // The menu is the connection's context, so the connection disappears if the menu is destroyed
    // first. The QPointer also checks the menu inside the lambda.
    QPointer<QWidget> elMenu = menu;
    // Leaving the screen shows the menu again.
    QObject::connect(pantalla, &QObject::destroyed, menu, [elMenu] {
        if (elMenu) {
            elMenu->show();
            DevolverFoco(elMenu);
        }
    });
    pantalla->show();
    pantalla->activateWindow();
    return pantalla;
}
