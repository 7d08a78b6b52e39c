#include "app/Opciones.h"

#include "app/AppState.h"
#include "app/frmSys_Password.h"
#include "receipts/frmMov_Recibos.h"
#include "kit/Dialogos.h"
#include "kit/Pantallas.h"

#include <QHash>
#include <QPointer>
#include <QWidget>
#include <functional>

namespace {

using Fabrica = std::function<QWidget*()>;

const QHash<QString, Fabrica>& fabricas()
{
    static const QHash<QString, Fabrica> tabla = {
        {QStringLiteral("KM2"), [] { return new frmMov_Recibos; }},
        {QStringLiteral("ZZZ"), [] { return new frmSys_Password; }},
    };
    return tabla;
}

} // namespace

QWidget* AbrirOpcion(const QString& codigo, QWidget* menu)
{
    const auto it = fabricas().constFind(codigo);
    if (it == fabricas().constEnd())
        return nullptr;
    QWidget* pantalla = it.value()();
    pantalla->setAttribute(Qt::WA_DeleteOnClose);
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
