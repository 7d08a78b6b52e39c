#include "app/Conexiones.h"

#include "app/AppState.h"
#include "data/Ini.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>

QString RutaVrakIni(const QString& carpetaPrograma)
{
    const QString alLado = QDir(carpetaPrograma).filePath(QStringLiteral("Vrak.ini"));
    // A program installed by the system's package (in a /usr/bin), or in any folder its user cannot
    // write, cannot write beside itself: its
    // list lives in the user's configuration folder, made when first needed. A copy run from a
    // folder of its own keeps the file beside it, as always.
    const QString carpeta = QFileInfo(carpetaPrograma).canonicalFilePath();
    const bool instalado = carpeta.endsWith(QLatin1String("/usr/bin")) || carpeta.endsWith(QLatin1String("/usr/local/bin")) ||
                           !QFileInfo(carpeta).isWritable();
    if (!instalado || QFileInfo::exists(alLado))
        return alLado;
    const QString configuracion = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    QDir().mkpath(configuracion);
    return QDir(configuracion).filePath(QStringLiteral("Vrak.ini"));
}

QList<QStringList> LeerConexiones()
{
    AppState& app = App();
    app.ArchivoIni = RutaVrakIni(app.CarpetaPrograma);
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
