#include "app/Conexiones.h"

#include "app/AppState.h"
#include "data/Ini.h"

#include <QDir>
#include <algorithm>

QList<QStringList> LeerConexiones()
{
    AppState& app = App();
    app.ArchivoIni = QDir(app.CarpetaPrograma).filePath(QStringLiteral("Vrak.ini"));
    // The file is read once. The count it states is believed up to MaximoConexiones and up to
    // the last connection the file has: a damaged count lists what is there, not millions of
    // empty entries.
    const ArchivoIni ini = ArchivoIni::Leer(app.ArchivoIni);
    int n = std::clamp(ini.valor(QStringLiteral("GENERAL"), QStringLiteral("CONEXIONES"), QStringLiteral("0")).toInt(), 0,
                       MaximoConexiones);
    while (n > 0 && !ini.tieneSeccion(QStringLiteral("CONEXION%1").arg(n)))
        --n;
    static const char* const claves[] = {"NOMBRE", "SERVER", "DATABASE", "WS1", "WS2", "WEBSERVICE"};
    QList<QStringList> conexiones;
    for (int c = 1; c <= n; ++c) {
        const QString seccion = QStringLiteral("CONEXION%1").arg(c);
        QStringList valores;
        for (const char* clave : claves)
            valores << ini.valor(seccion, QString::fromLatin1(clave));
        conexiones << valores;
    }
    return conexiones;
}
