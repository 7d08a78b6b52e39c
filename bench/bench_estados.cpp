// The month-end run of a big company (bench/EmpresaGrande.h: 2,000 clients, 100,000 invoices,
// 200,000 applications): every client's account statement of the last year in quetzales as a PDF,
// as "Envio de Estados de Cuenta" and cobros-sql --estados-de-cuenta write them, each figure
// beside its baseline measured in the same run:
// - the statements laid out by the report engine and written to their PDFs, against the same
//   pages' items painted straight into PDFs with QPainter; target within 1.5 times the baseline,
//   and the pages a second of both;
// - the whole run as the screen makes it (each client's rows read from the server, then laid out
//   and written), for the record.
// Each client's rows are read once before the timed runs. COBROS_BENCH_ESCALA=0.1 runs on a tenth
// of the company.
#include "BasesDirectas.h"
#include "EmpresaGrande.h"

#include "app/AppState.h"
#include "data/DbGateway.h"
#include "layouts/EstadosLote.h"
#include "layouts/InformesCxC.h"
#include "layouts/motor/Documento.h"
#include "layouts/motor/Informe.h"
#include "layouts/motor/Pintor.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <limits>

using namespace Motor;

namespace {
constexpr int Vueltas = 2;   // each figure is the best of this many runs, taken in turns
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    EmpresaGrande::abrir(dir.filePath(QStringLiteral("grande")), argc, argv);
    QElapsedTimer reloj;
    reloj.start();

    EstadosLote::Opciones o;
    o.final_ = QDate::currentDate();
    o.inicial = o.final_.addYears(-1);
    o.moneda = QStringLiteral("GTQ");
    QList<EstadosLote::Cliente> clientes;
    QList<QPair<QString, QString>> monedas;
    InformesCxC::Encabezado encabezado;
    const QString leido = DbGateway::Intentar([&] {
        encabezado = InformesCxC::LeerEncabezado(QStringLiteral("sys"));
        monedas = InformesCxC::Monedas();
    });
    if (!leido.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(leido));
        return 1;
    }
    try {
        clientes = EstadosLote::Clientes(o);
    } catch (const ErrorBD& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.texto()));
        return 1;
    }

    // Every client's rows, read once.
    reloj.restart();
    QList<QPair<EstadosLote::Cliente, EstadosLote::Estado>> estados;
    for (const EstadosLote::Cliente& c : std::as_const(clientes)) {
        try {
            for (const EstadosLote::Estado& e : EstadosLote::Estados(o, c, monedas))
                estados.append({c, e});
        } catch (const ErrorBD& e) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(c.codigo), qPrintable(e.texto()));
            return 1;
        }
    }
    const qint64 msLectura = reloj.elapsed();

    QDir().mkpath(dir.filePath(QStringLiteral("motor")));
    QDir().mkpath(dir.filePath(QStringLiteral("directo")));
    qint64 msMotor = std::numeric_limits<qint64>::max(), msBase = msMotor;
    int paginas = 0;
    QString error;
    for (int vuelta = 0; vuelta < Vueltas; ++vuelta) {
        qint64 motor = 0, base = 0;
        paginas = 0;
        for (const auto& [cliente, estado] : std::as_const(estados)) {
            const QString nombre = EstadosLote::NombreArchivo(o, cliente.codigo, estado.moneda);
            reloj.restart();
            const Documento d = Generar(EstadosLote::Informe(o, cliente, estado, encabezado));
            if (!GuardarPdf(d, QDir(dir.filePath(QStringLiteral("motor"))).filePath(nombre), &error)) {
                std::fprintf(stderr, "%s\n", qPrintable(error));
                return 1;
            }
            motor += reloj.elapsed();
            reloj.restart();
            PintarDirecto(d, QDir(dir.filePath(QStringLiteral("directo"))).filePath(nombre));
            base += reloj.elapsed();
            paginas += int(d.paginas.size());
        }
        msMotor = std::min(msMotor, motor);
        msBase = std::min(msBase, base);
    }

    // The whole run as the screen makes it.
    QDir().mkpath(dir.filePath(QStringLiteral("corrida")));
    reloj.restart();
    const EstadosLote::Resumen resumen = EstadosLote::Generar(o, dir.filePath(QStringLiteral("corrida")), encabezado);
    const qint64 msCorrida = reloj.elapsed();

    const double razon = double(msMotor) / std::max<qint64>(1, msBase);
    std::printf("statements: %lld clients, %lld statements, %d pages; best of %d runs\n", qlonglong(clientes.size()),
                qlonglong(estados.size()), paginas, Vueltas);
    std::printf("  engine (laid out and written to PDF): %lld ms, %.0f pages/s\n", msMotor, paginas * 1000.0 / std::max<qint64>(1, msMotor));
    std::printf("  baseline (same items painted straight to PDFs): %lld ms, %.0f pages/s\n", msBase,
                paginas * 1000.0 / std::max<qint64>(1, msBase));
    std::printf("  ratio: %.2f; target <= 1.5: %s\n", razon, razon <= 1.5 ? "met" : "NOT met");
    std::printf("  reading every client's rows once: %lld ms; the whole run as the screen makes it: %lld ms (%d files)\n",
                msLectura, msCorrida, resumen.archivos);
    return razon <= 1.5 ? 0 : 2;
}
