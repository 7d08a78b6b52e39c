// The backup and restore of the big company (bench/EmpresaGrande.h: 2,000 clients, 100,000
// invoices, 200,000 applications) against the engines' own tools on the same data in the same
// run: on a data folder, SQLite's own ".backup" of both catalog files (the sqlite3 shell); on
// PostgreSQL, pg_dump of the database (custom format) and pg_restore into a new one. Target:
// each of ours within 2x of its baseline. Each figure is the best of three runs.
//
// COBROS_BENCH_PG is a base URI ("postgresql:///postgres"); unset, only the folder is measured.
// The scale of the company: --escala=X or COBROS_BENCH_ESCALA (bench/EmpresaGrande.h).
#include "bench/BasePostgres.h"
#include "bench/EmpresaGrande.h"
#include "data/ConexionEmbebida.h"
#include "server/Copia.h"
#include "server/Respaldo.h"
#include "server/Sesion.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

namespace {

// Number of runs Mejor takes for each figure.
constexpr int Vueltas = 3;

// The best time of a few runs of `trabajo`, in seconds; `antes` runs untimed before each (to
// clear what the last run left).
double Mejor(const std::function<void()>& trabajo, const std::function<void()>& antes = {})
{
    // Starts far above any real time so the first run always replaces it.
    double mejor = 1e30;
    for (int i = 0; i < Vueltas; ++i) {
        // The preparation runs before the timer starts, so it never counts.
        if (antes)
            antes();
        QElapsedTimer reloj;
        reloj.start();
        trabajo();
        mejor = std::min(mejor, reloj.nsecsElapsed() / 1e9);
    }
    return mejor;
}

// Runs an external tool with no timeout and throws ErrorServidor carrying its stderr if it fails
// to start, crashes or exits non-zero; main's catch turns that into exit code 1.
void Correr(const QString& programa, const QStringList& argumentos)
{
    QProcess p;
    p.start(programa, argumentos);
    if (!p.waitForStarted() || !p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw servidor::ErrorServidor(QStringLiteral("%1 fallo: %2").arg(programa, QString::fromLocal8Bit(p.readAllStandardError())));
}

bool Linea(const char* que, double nuestro, double base, const char* baseNombre)
{
    // Ours over baseline, e.g. 3.0 s against 1.6 s gives 1.88x, which passes the 2x target.
    const double proporcion = nuestro / base;
    std::printf("  %-28s %8.3f s   %-34s %8.3f s   %5.2fx  %s\n", que, nuestro, baseNombre, base, proporcion,
                proporcion <= 2 ? "CUMPLE" : "NO CUMPLE");
    return proporcion <= 2;
}

void Borrar(const QString& ruta)
{
    // Handles both the copy folders and single archive files; the result of the removal is
    // ignored.
    QFileInfo(ruta).isDir() ? (void)QDir(ruta).removeRecursively() : (void)QFile::remove(ruta);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication aplicacion(argc, argv);
    // QTemporaryDir replaces the XXXXXX with a unique suffix.
    QTemporaryDir dir(QDir::temp().filePath(QStringLiteral("cobros-bench-respaldo-XXXXXX")));
    const EmpresaGrande::Tamano tamano = EmpresaGrande::Tamano::Pedido(argc, argv);
    std::printf("Respaldo y restauracion de la empresa grande: %d clientes, %d facturas, %d aplicaciones\n", tamano.clientes,
                tamano.documentos, tamano.aplicaciones);
    bool cumple = true;
    try {
        const QString carpeta = dir.filePath(QStringLiteral("grande"));
        EmpresaGrande::crear(carpeta, tamano);
        ConexionEmbebida::SoltarReserva();
        qint64 bytes = 0;
        // Sums the sizes of both catalog files for the header line, shown in MB of 1e6 bytes.
        for (servidor::Catalogo c : {servidor::Catalogo::Empresa, servidor::Catalogo::Sistema})
            bytes += QFileInfo(servidor::ArchivoCatalogo(carpeta, c)).size();
        std::printf("Carpeta de datos (%.1f MB en los dos catalogos):\n", bytes / 1e6);

        const QString copiaSqlite = dir.filePath(QStringLiteral("sqlite-backup"));
        // The baseline runs the sqlite3 shell once per catalog file with a .backup command; the
        // folder is cleared and recreated before each run so every run writes fresh files.
        const double sqlite = Mejor(
            [&] {
                for (servidor::Catalogo c : {servidor::Catalogo::Empresa, servidor::Catalogo::Sistema})
                    Correr(QStringLiteral("sqlite3"), {servidor::ArchivoCatalogo(carpeta, c),
                                                       QStringLiteral(".backup '%1'").arg(servidor::ArchivoCatalogo(copiaSqlite, c))});
            },
            [&] {
                Borrar(copiaSqlite);
                QDir().mkpath(copiaSqlite);
            });
        const QString archivo = dir.filePath(QStringLiteral("grande.tar"));
        // Each backup run writes a new archive after the previous one is deleted.
        const double respaldo = Mejor([&] { servidor::RespaldarEmpresa(carpeta, archivo, {}); }, [&] { Borrar(archivo); });
        const QString restaurada = dir.filePath(QStringLiteral("restaurada"));
        // Restores read the archive left by the last backup run; the target folder is removed
        // before each.
        const double restauracion = Mejor([&] { servidor::RestaurarEmpresa(archivo, restaurada, {}); }, [&] { Borrar(restaurada); });
        // With --detalle, one extra backup and restore print each step's time through the
        // AvisosRespaldo callback; the clock restarts between them, and none of it enters the
        // figures.
        if (QCoreApplication::arguments().contains(QStringLiteral("--detalle"))) {
            QElapsedTimer reloj;
            reloj.start();
            const servidor::AvisosRespaldo avisos{[&](const QString& paso) { std::printf("    %7.3f s  %s\n", reloj.nsecsElapsed() / 1e9, qPrintable(paso)); }, {}};
            Borrar(archivo);
            servidor::RespaldarEmpresa(carpeta, archivo, avisos);
            reloj.restart();
            Borrar(restaurada);
            servidor::RestaurarEmpresa(archivo, restaurada, avisos);
            std::printf("    %7.3f s  fin\n", reloj.nsecsElapsed() / 1e9);
        }
        cumple &= Linea("respaldo (--backup)", respaldo, sqlite, "sqlite3 .backup de los dos archivos");
        // Both of ours are compared against the same sqlite3 backup figure.
        cumple &= Linea("restauracion (--restore)", restauracion, sqlite, "sqlite3 .backup de los dos archivos");

        // Trimmed, so a value of only spaces counts as unset.
        const QString base = qEnvironmentVariable("COBROS_BENCH_PG").trimmed();
        if (base.isEmpty()) {
            std::printf("PostgreSQL no medido: COBROS_BENCH_PG no esta definida (bash scripts/bench lo mide en un servidor temporal)\n");
        } else {
            // The process id in the prefix keeps database names of concurrent runs apart.
            const QString prefijo = QStringLiteral("cobros_bench_resp_%1_").arg(QCoreApplication::applicationPid());
            BasePostgres empresa(base, prefijo + QStringLiteral("grande"));
            // The measured PostgreSQL database is filled from the same data folder.
            servidor::CopiarEmpresa(carpeta, empresa.uri(), [](const QString&) {});
            ConexionEmbebida::SoltarReserva();
            std::printf("PostgreSQL (%s):\n", qPrintable(AjustesPostgres(base)));
            const QString volcado = dir.filePath(QStringLiteral("grande.dump"));
            const double dump = Mejor([&] { Correr(QStringLiteral("pg_dump"), {QStringLiteral("-Fc"), QStringLiteral("-f"), volcado, empresa.uri()}); },
                                      [&] { Borrar(volcado); });
            // Each restore needs an empty database, so the preparation step replaces destino with
            // a new one; n keeps counting across both loops, so no name repeats.
            std::unique_ptr<BasePostgres> destino;
            int n = 0;
            const double restore = Mejor(
                [&] { Correr(QStringLiteral("pg_restore"), {QStringLiteral("-d"), destino->uri(), volcado}); },
                [&] {
                    destino.reset();
                    destino = std::make_unique<BasePostgres>(base, prefijo + QStringLiteral("pgr%1").arg(++n));
                });
            // The last target database is released before our own measurements start.
            destino.reset();
            const QString archivoPg = dir.filePath(QStringLiteral("grande-pg.tar"));
            // Our backup and restore are timed against the database itself, through its URI.
            const double respaldoPg = Mejor([&] { servidor::RespaldarEmpresa(empresa.uri(), archivoPg, {}); }, [&] { Borrar(archivoPg); });
            const double restauracionPg = Mejor(
                [&] { servidor::RestaurarEmpresa(archivoPg, destino->uri(), {}); },
                [&] {
                    destino.reset();
                    destino = std::make_unique<BasePostgres>(base, prefijo + QStringLiteral("nuestra%1").arg(++n));
                });
            destino.reset();
            if (QCoreApplication::arguments().contains(QStringLiteral("--detalle"))) {
                QElapsedTimer reloj;
                reloj.start();
                const servidor::AvisosRespaldo avisos{[&](const QString& paso) { std::printf("    %7.3f s  %s\n", reloj.nsecsElapsed() / 1e9, qPrintable(paso)); }, {}};
                Borrar(archivoPg);
                servidor::RespaldarEmpresa(empresa.uri(), archivoPg, avisos);
                reloj.restart();
                // The detailed restore goes into its own database, released right after.
                destino = std::make_unique<BasePostgres>(base, prefijo + QStringLiteral("detalle"));
                servidor::RestaurarEmpresa(archivoPg, destino->uri(), avisos);
                std::printf("    %7.3f s  fin\n", reloj.nsecsElapsed() / 1e9);
                destino.reset();
            }
            cumple &= Linea("respaldo (--backup)", respaldoPg, dump, "pg_dump -Fc");
            cumple &= Linea("restauracion (--restore)", restauracionPg, restore, "pg_restore");
        }
    } catch (const servidor::ErrorServidor& e) {
        std::fprintf(stderr, "bench_respaldo: %s\n", qPrintable(e.texto()));
        return 1;
    }
    std::printf("  objetivo: cada uno a 2x o menos de su referencia: %s\n", cumple ? "CUMPLE" : "NO CUMPLE");
    // Returns 0 whether or not the targets are met; only the printed verdict reports them.
    return 0;
}
