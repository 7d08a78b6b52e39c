/*
 * Program entry. It sets up the time zone once, then the Qt application and its names, and hands
 * the App state a Qt dialog service and the program's folder. It then passes the raw argument text
 * to Main and runs the event loop until the last window closes.
 */
#include "app/AppState.h"
#include "app/Main.h"
#include "kit/Dialogos.h"
#include "kit/Pantallas.h"
#include "server/Tabla.h"

#include <QApplication>
#include <QStringList>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {
// The argument text as typed, without the program's own path.
QString textoArgumentos(int argc, char** argv)
{
#ifdef Q_OS_WIN
    Q_UNUSED(argc);
    Q_UNUSED(argv);
    // On Windows the whole command line is read so the arguments keep their original quoting and
    // spacing. The program path is skipped, up to its closing quote or up to the first space, and
    // one following space is dropped: "C:\p\a.exe" /x y gives "/x y".
    QString linea = QString::fromWCharArray(GetCommandLineW());
    int i = 0;
    if (linea.startsWith(QLatin1Char('"'))) {
        i = int(linea.indexOf(QLatin1Char('"'), 1));
        i = i < 0 ? int(linea.size()) : i + 1;
    } else {
        while (i < linea.size() && linea[i] != QLatin1Char(' '))
            ++i;
    }
    if (i < linea.size() && linea[i] == QLatin1Char(' '))
        ++i;
    return linea.mid(i);
#else
    // Elsewhere the arguments are rejoined with single spaces, so the original quoting and spacing
    // are lost.
    QStringList partes;
    for (int i = 1; i < argc; ++i)
        partes << QString::fromLocal8Bit(argv[i]);
    return partes.join(QLatin1Char(' '));
#endif
}
} // namespace

int main(int argc, char** argv)
{
    servidor::ZonaHorariaUnaVez();
    QApplication aplicacion(argc, argv);
    QApplication::setApplicationName(QStringLiteral("BrevaluxionCobros"));
    QApplication::setOrganizationName(QStringLiteral("Brevaluxion"));
    PrepararAplicacion();
    // The dialog service lives on main's stack until exec returns; App().Dialogos points at it
    // only for that time.
    DialogosQt dialogos;
    App().Dialogos = &dialogos;
    App().CarpetaPrograma = QApplication::applicationDirPath();
    Main(textoArgumentos(argc, argv));
    return QApplication::exec();
}
