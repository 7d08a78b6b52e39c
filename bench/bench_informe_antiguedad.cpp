// The aging report of a big company (bench/EmpresaGrande.h: 2,000 clients, 100,000 invoices,
// 200,000 applications) as the receivables manager takes it, each figure beside its baseline
// measured in the same run:
// - the printed report (type 1, the layout with its client groups, totals and chart) laid out and
//   written to PDF, against the same pages' items painted straight into a PDF with QPainter;
//   target within 1.5 times the baseline, and the pages a second of both;
// - its workbook export (the screen's grid, bound to the server's rows, saved), against
//   libxlsxwriter writing the same cells directly; target: the saving within 1.5 times the
//   baseline. The binding (the rows written into the grid through its column formats, which the
//   screen does to show them as much as to export them) is timed beside it.
// The rows come from the server once (zevAntiguedad, as the screen sends it); fetching them is
// bench_antiguedad's subject. COBROS_BENCH_ESCALA=0.1 runs on a tenth of the company.
#include "BasesDirectas.h"
#include "EmpresaGrande.h"
#include "ReporteAntiguedad.h"

#include "app/AppState.h"
#include "data/DbGateway.h"
#include "data/HojaCalculo.h"
#include "kit/Grilla.h"
#include "layouts/arRep_Antiguedad.h"
#include "layouts/motor/Documento.h"
#include "layouts/motor/Informe.h"
#include "layouts/motor/Pintor.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <cstdio>
#include <limits>
#include <xlsxwriter.h>

using namespace Motor;

namespace {

constexpr int Vueltas = 3;   // each figure is the best of this many runs, taken in turns

QString Comando(const QString& exporta) { return ComandoAntiguedad(exporta); }

std::shared_ptr<Informe> Reporte(QSharedPointer<const TablaDatos> datos)
{
    std::shared_ptr<Informe> inf = ReporteAntiguedad();
    inf->dcRepo.tabla = datos;
    return inf;
}

// The export grid as the screen prepares it for the server's "E" rows.
void PrepararGrilla(Grilla& g)
{
    for (int c : {1, 2, 5, 6, 8, 9, 10})
        g.setFormatoColumna(c, QString());
    for (int c : {11, 12})
        g.setFormatoColumna(c, QStringLiteral("dd-MMM-yyyy"));
    g.setFormatoColumna(4, QStringLiteral("##,##0.00"));
    for (int c = 16; c <= 28; ++c)
        g.setFormatoColumna(c, QStringLiteral("##,##0.00"));
}

QSharedPointer<const TablaDatos> Filas(const QString& comando)
{
    QSharedPointer<const TablaDatos> datos;
    const QString error = DbGateway::Intentar([&] { datos = DbGateway::Ejecutar(comando).compartir(); });
    if (!error.isEmpty() || !datos) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(comando), qPrintable(error));
        std::exit(1);
    }
    return datos;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    EmpresaGrande::abrir(dir.filePath(QStringLiteral("grande")), argc, argv);
    QElapsedTimer reloj;
    reloj.start();
    const auto impresas = Filas(Comando(QStringLiteral("S")));
    const auto exportadas = Filas(Comando(QStringLiteral("E")));

    // The printed report. Warm-up: fonts loaded and cached once for both runs.
    QString error;
    GuardarPdf(Generar(Reporte(impresas)), dir.filePath(QStringLiteral("calentamiento.pdf")));
    qint64 msDisposicion = std::numeric_limits<qint64>::max(), msMotor = msDisposicion, msBase = msDisposicion;
    Documento d;
    for (int vuelta = 0; vuelta < Vueltas; ++vuelta) {
        reloj.restart();
        d = Generar(Reporte(impresas));
        const qint64 disposicion = reloj.elapsed();
        if (!GuardarPdf(d, dir.filePath(QStringLiteral("antiguedad.pdf")), &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        if (reloj.elapsed() < msMotor)
            msMotor = reloj.elapsed(), msDisposicion = disposicion;
        reloj.restart();
        PintarDirecto(d, dir.filePath(QStringLiteral("directo.pdf")));
        msBase = std::min(msBase, reloj.elapsed());
    }
    const int paginas = int(d.paginas.size());
    const double razonPdf = double(msMotor) / std::max<qint64>(1, msBase);
    std::printf("aging report, type 1: %lld rows, %d pages, PDF %lld KiB; best of %d runs\n", qlonglong(impresas->filas.size()),
                paginas, QFile(dir.filePath(QStringLiteral("antiguedad.pdf"))).size() / 1024, Vueltas);
    std::printf("  engine (layout %lld ms + PDF %lld ms): %lld ms, %.0f pages/s\n", msDisposicion, msMotor - msDisposicion,
                msMotor, paginas * 1000.0 / std::max<qint64>(1, msMotor));
    std::printf("  baseline (same items painted straight to PDF): %lld ms, %.0f pages/s\n", msBase,
                paginas * 1000.0 / std::max<qint64>(1, msBase));
    std::printf("  ratio: %.2f; target <= 1.5: %s\n", razonPdf, razonPdf <= 1.5 ? "met" : "NOT met");

    // The workbook export: the grid bound to the rows and saved, as the screen does it.
    qint64 msLibro = std::numeric_limits<qint64>::max(), msVinculo = msLibro, msDirecto = msLibro;
    TablaHoja hoja;
    QVector<QVector<CeldaDirecta>> celdas;
    for (int vuelta = 0; vuelta < Vueltas; ++vuelta) {
        Grilla grilla;
        PrepararGrilla(grilla);
        reloj.restart();
        grilla.vincular(*exportadas);
        const qint64 vinculo = reloj.elapsed();
        reloj.restart();
        if (!grilla.guardarLibro(dir.filePath(QStringLiteral("antiguedad.xlsx")), &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        if (reloj.elapsed() < msLibro)
            msLibro = reloj.elapsed(), msVinculo = vinculo;
        if (vuelta == 0) {
            hoja = grilla.tablaHoja();
            celdas = CeldasFinales(hoja);
        }
        msDirecto = std::min(msDirecto, EscribirDirecto(hoja, celdas, dir.filePath(QStringLiteral("directo.xlsx"))));
    }
    const double razonLibro = double(msLibro) / std::max<qint64>(1, msDirecto);
    std::printf("aging workbook: %lld rows x %lld columns, workbook %lld KiB; best of %d runs\n",
                qlonglong(exportadas->filas.size()), qlonglong(exportadas->columnas.size()),
                QFile(dir.filePath(QStringLiteral("antiguedad.xlsx"))).size() / 1024, Vueltas);
    std::printf("  grid saved: %lld ms (binding the rows into the grid before it: %lld ms)\n", msLibro, msVinculo);
    std::printf("  baseline (libxlsxwriter, same cells already typed, constant memory): %lld ms\n", msDirecto);
    std::printf("  ratio: %.2f; target <= 1.5: %s (binding and saving together: %.2f)\n", razonLibro,
                razonLibro <= 1.5 ? "met" : "NOT met", double(msLibro + msVinculo) / std::max<qint64>(1, msDirecto));
    return razonPdf <= 1.5 && razonLibro <= 1.5 ? 0 : 2;
}
