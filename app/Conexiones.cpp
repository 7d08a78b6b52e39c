#include "app/Conexiones.h"

#include "app/AppState.h"
#include "data/Ini.h"

#include <QDir>

QList<QStringList> LeerConexiones()
{
    AppState& app = App();
    app.ArchivoIni = QDir(app.CarpetaPrograma).filePath(QStringLiteral("Vrak.ini"));
    const int n = LeerIni(app.ArchivoIni, QStringLiteral("GENERAL"), QStringLiteral("CONEXIONES"), QStringLiteral("0")).toInt();
    static const char* const claves[] = {"NOMBRE", "SERVER", "DATABASE", "WS1", "WS2", "WEBSERVICE"};
    QList<QStringList> conexiones;
    for (int c = 1; c <= n; ++c) {
        const QString seccion = QStringLiteral("CONEXION%1").arg(c);
        QStringList valores;
        for (const char* clave : claves)
            valores << LeerIni(app.ArchivoIni, seccion, QString::fromLatin1(clave), QString());
        conexiones << valores;
    }
    return conexiones;
}
