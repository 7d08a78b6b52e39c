/*
 * Starts the program. LeerLineaComando fills AppState's module code, its login switches and its
 * version fields. TituloLogin builds the login caption from those fields, and Main runs both
 * before creating and showing the login screen. The order matters: the caption and the login's
 * automatic entry both read what LeerLineaComando stored.
 */
#include "app/Main.h"
#include "version.h"

#include "app/AppState.h"
#include "app/fLogin.h"

#include <QLabel>

void LeerLineaComando(const QString& argumentos)
{
    AppState& app = App();
    app.CodigoModulo = QStringLiteral("IK");
    app.AutoIngreso = false;

    // The text is split on single spaces, so a value cannot contain a space. Switches match in any
    // case, but values keep their case. Example: "-U ana /p Xy -c 1" gives ArgUsuario "ana",
    // ArgClave "Xy" and ArgConexion "1".
    const QStringList items = argumentos.split(QLatin1Char(' '));
    for (int i = 0; i < items.size(); ++i) {
        const QString item = items[i].toLower();
        QString* destino = nullptr;
        if (item == QLatin1String("-u") || item == QLatin1String("/u"))
            destino = &app.ArgUsuario;
        else if (item == QLatin1String("-p") || item == QLatin1String("/p"))
            destino = &app.ArgClave;
        else if (item == QLatin1String("-c") || item == QLatin1String("/c"))
            destino = &app.ArgConexion;
        // A switch takes the item after it; a switch that ends the line has nothing to take
        // and is ignored.
        if (destino && i + 1 < items.size())
            *destino = items[++i];
    }
    // Automatic login needs all three values. The Arg fields are not cleared at the start, so only
    // AutoIngreso is reset on each call.
    if (!app.ArgClave.isEmpty() && !app.ArgUsuario.isEmpty() && !app.ArgConexion.isEmpty())
        app.AutoIngreso = true;

    app.VersionPrograma = QStringLiteral(COBROS_VERSION);
    app.FechaVersion = QStringLiteral(COBROS_FECHA_VERSION);
}

QString TituloLogin()
{
    const AppState& app = App();
    // The 95 spaces push the version text toward the right end of the caption.
    return QStringLiteral("Brevaluxion Cobros ®") + QString(95, QLatin1Char(' ')) +
           QStringLiteral("Version: ") + app.VersionPrograma + QStringLiteral(" del ") + app.FechaVersion;
}

fLogin* Main(const QString& argumentos)
{
    LeerLineaComando(argumentos);
    auto* login = new fLogin;
    login->setWindowTitle(TituloLogin());
    login->Modulo->setText(QStringLiteral("Brevaluxion Cobros ®"));
    login->show();
    return login;
}
