// The aging report of a big company (bench/EmpresaGrande.h) in the preview window, as the
// receivables manager gets it when he presses "Imprimir" (type 1: the layout with its client
// groups, totals and chart; the rows read once through the gateway by the report's data source,
// as the screen runs it), each figure beside its baseline measured in the same run:
// - the first page on the screen (painted in the window) from the press, against the whole
//   report laid out (every page, the page count known) from the same press; targets: within
//   0.1 s, and within 1/20 of the whole;
// - paging ahead to page 100 right after the first page shows, and "Guardar PDF" of the whole,
//   beside the whole report: each waits only for the pages it needs.
// The rows are read by the press itself (they are part of what the operator waits for), a few
// clients first and the rest in growing parts behind, as the screen reads them; reading them
// whole is bench_antiguedad's subject. COBROS_BENCH_ESCALA=0.1 runs on a tenth of the company.
#include "EmpresaGrande.h"
#include "ReporteAntiguedad.h"

#include "app/AppState.h"
#include "data/DbGateway.h"
#include "layouts/InformesCxC.h"
#include "layouts/arRep_Antiguedad.h"
#include "layouts/motor/Documento.h"
#include "layouts/motor/Informe.h"
#include "layouts/motor/Pintor.h"
#include "layouts/vista/VistaPrevia.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <limits>

using namespace Motor;

namespace {

constexpr int Vueltas = 3;   // each figure is the best of this many runs

// The screen's choices of the report: type 1, every age and both balance kinds, in quetzales.
InformesCxC::OpcionesAntiguedad Opciones()
{
    InformesCxC::OpcionesAntiguedad o;
    o.corte = EmpresaGrande::Corte();
    o.moneda = QStringLiteral("GTQ");
    return o;
}

QString Comando() { return Opciones().comando(QStringLiteral("S")); }

// The layout as the screen sets it up for its press: its rows read by its own data source, in
// parts of a few clients as the screen reads them.
std::shared_ptr<Informe> Reporte()
{
    std::shared_ptr<Informe> inf = ReporteAntiguedad();
    inf->dcRepo.cadenaConexion = App().CadenaConexion;
    inf->dcRepo.comando = Comando();
    inf->dcRepo.partes = Opciones().partes(App().CadenaConexion);
    return inf;
}

// Runs the event loop until the condition holds.
void Esperar(const std::function<bool()>& listo)
{
    while (!listo())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents, 5);
}

struct Medida {
    qint64 filas = 0;     // ms of reading the rows alone through the gateway, as the data source does
    qint64 primera = 0;   // ms from the press to the first page painted
    qint64 entera = 0;    // ms from the press to the last page laid out
    qint64 pagina100 = 0; // ms from the first page shown to page 100 shown
    qint64 pdf = 0;       // ms of "Guardar PDF" on the finished report
    int paginas = 0;
};

Medida Vuelta(const QString& pdf, bool conPagina100)
{
    Medida m;
    QElapsedTimer reloj;
    reloj.start();
    if (!DbGateway::Consultar(App().CadenaConexion, Comando())) {
        std::fprintf(stderr, "the rows were not read\n");
        std::exit(1);
    }
    m.filas = reloj.elapsed();
    reloj.restart();
    VistaPrevia* vista = MostrarInforme(Reporte());
    if (!vista) {
        std::fprintf(stderr, "the report did not open\n");
        std::exit(1);
    }
    bool pintada = false, terminada = false;
    QObject::connect(vista, &VistaPrevia::paginaPintada, vista, [&](int p) {
        if (p == 0 && !pintada) {
            pintada = true;
            m.primera = reloj.elapsed();
        }
    });
    QObject::connect(vista, &VistaPrevia::terminada, vista, [&] {
        terminada = true;
        m.entera = reloj.elapsed();
    });
    Esperar([&] { return pintada || terminada; });
    if (!pintada) {
        // Finished before its first paint: the first page came with the whole.
        Esperar([&] { return pintada; });
    }
    if (conPagina100) {
        QElapsedTimer paginado;
        paginado.start();
        vista->findChild<QSpinBox*>(QStringLiteral("tPagina"))->setValue(100);
        m.pagina100 = paginado.elapsed();
    }
    Esperar([&] { return terminada; });
    m.paginas = int(vista->documento().paginas.size());
    QElapsedTimer guardado;
    guardado.start();
    if (!GuardarPdf(vista->documento(), pdf)) {
        std::fprintf(stderr, "the PDF was not written\n");
        std::exit(1);
    }
    m.pdf = guardado.elapsed();
    delete vista;
    return m;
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

    // Warm-up: fonts loaded and the database's pages read once.
    Vuelta(dir.filePath(QStringLiteral("calentamiento.pdf")), false);
    Medida mejor;
    mejor.filas = mejor.primera = mejor.entera = mejor.pagina100 = mejor.pdf = std::numeric_limits<qint64>::max();
    for (int vuelta = 0; vuelta < Vueltas; ++vuelta) {
        const Medida m = Vuelta(dir.filePath(QStringLiteral("antiguedad.pdf")), true);
        mejor.filas = std::min(mejor.filas, m.filas);
        mejor.primera = std::min(mejor.primera, m.primera);
        mejor.entera = std::min(mejor.entera, m.entera);
        mejor.pagina100 = std::min(mejor.pagina100, m.pagina100);
        mejor.pdf = std::min(mejor.pdf, m.pdf);
        mejor.paginas = m.paginas;
    }
    const bool aTiempo = mejor.primera <= 100;
    const bool fraccion = mejor.primera * 20 <= mejor.entera;
    std::printf("aging report in the preview, type 1: %d pages; best of %d runs\n", mejor.paginas, Vueltas);
    std::printf("  first page on the screen: %lld ms from the press\n", mejor.primera);
    std::printf("  baseline (every page laid out, the count known): %lld ms from the press\n", mejor.entera);
    std::printf("  of which reading the rows (the data source's one command, timed alone): %lld ms; the first page after "
                "them: %lld ms\n",
                mejor.filas, std::max<qint64>(0, mejor.primera - mejor.filas));
    std::printf("  first page / whole: 1/%.0f; targets <= 100 ms: %s, <= 1/20 of the whole: %s\n",
                double(mejor.entera) / std::max<qint64>(1, mejor.primera), aTiempo ? "met" : "NOT met", fraccion ? "met" : "NOT met");
    std::printf("  paging to page 100 after the first page: %lld ms; \"Guardar PDF\" of every page: %lld ms\n", mejor.pagina100,
                mejor.pdf);
    return aTiempo && fraccion ? 0 : 2;
}
