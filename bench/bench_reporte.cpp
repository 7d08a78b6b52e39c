// A 10,000-row receipts report grouped by series, laid out and written to PDF, beside its baseline:
// the same pages' texts, rules and backgrounds painted straight into a PDF with QPainter, without
// the engine. Target: at least 200 pages a second.
#include "BasesDirectas.h"
#include "layouts/motor/Documento.h"
#include "layouts/motor/Pintor.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <cstdio>
#include <limits>

using namespace Motor;

namespace {

// With 10,000 rows over 100 series each series gets 100 consecutive rows, so the data arrives
// already ordered by the grouping column SERIE and a group breaks every 100 rows.
constexpr int Filas = 10000;
constexpr int Series = 100;

QSharedPointer<const TablaDatos> Datos()
{
    auto t = QSharedPointer<TablaDatos>::create();
    t->columnas = QStringList{"SERIE", "Serie", "Descripcion", "Numero", "Fecha", "Codigo", "Cliente", "Valor",
                              "Abono", "Saldo", "REPORTDATE"};
    const QDateTime ahora(QDate(2024, 3, 31), QTime(16, 5, 9));
    for (int i = 0; i < Filas; ++i) {
        // The series index is i * Series / Filas in integer arithmetic, e.g. i = 250 gives 250 *
        // 100 / 10000 = 2, padded to "S002"; the largest product, 9999 * 100, fits easily in an
        // int.
        const QString serie = QStringLiteral("S%1").arg(i * Series / Filas, 3, 10, QLatin1Char('0'));
        // Amounts range from 100 to 5099.75, e.g. i = 5 gives 100 + 185 + 0.25 = 285.25; Abono and
        // Saldo below are each half of it.
        const double valor = 100 + (i * 37) % 5000 + 0.25 * (i % 4);
        // Each row's values must follow the order of columnas above; the client code is i % 700
        // padded to five digits, so 700 distinct clients repeat across series, and days cycle from
        // 1 to 28.
        t->filas << QVector<QVariant>{serie, serie, QStringLiteral("Recibos de caja %1").arg(serie), qlonglong(1000 + i),
                                      QDateTime(QDate(2024, 3, 1 + i % 28), QTime(0, 0)),
                                      QStringLiteral("%1").arg(i % 700, 5, 10, QLatin1Char('0')),
                                      QStringLiteral("Cliente número %1 de la cartera").arg(i % 700), valor,
                                      valor / 2, valor / 2, ahora};
    }
    return t;
}

std::shared_ptr<Informe> Layout(QSharedPointer<const TablaDatos> datos)
{
    // Each call builds a fresh Informe bound to the shared data, so every timed run lays out from
    // the same rows.
    auto inf = std::make_shared<Informe>(QStringLiteral("arRecibos01"), QStringLiteral("Reporte de Recibos"));
    inf->dcRepo.tabla = datos;
    // The margins are set through the report's start hook rather than on the object directly.
    inf->alIniciar << [](Informe& i) { i.margenes = QMarginsF(36, 36, 36, 36); };
    // A solid-colour image serves as the logo, so image painting is part of each page header's
    // cost.
    QImage logo(120, 100, QImage::Format_RGB32);
    logo.fill(QColor(20, 60, 160));

    Banda& ph = inf->encabezadoPagina;
    ph.alto = 50;
    ph.imagen(QStringLiteral("LogCorp"), QRectF(0, 0, 54, 45)).imagen = logo;
    ph.etiqueta(QStringLiteral("NomCorp"), QRectF(58.5, 0, 300, 9), QStringLiteral("Distribuidora de Prueba, S.A."));
    ph.etiqueta(QStringLiteral("lReporte"), QRectF(58.5, 9, 300, 9), QStringLiteral("REPORTE DE RECIBOS"));
    ph.etiqueta(QStringLiteral("lRangos"), QRectF(58.5, 18, 300, 9), QStringLiteral("DEL: 01-03-2024 AL: 31-03-2024"));

    // The group is keyed on the SERIE column, giving 100 groups, each with its own header and
    // footer band.
    Grupo& g = inf->agregarGrupo(QStringLiteral("SERIE"), QStringLiteral("ghSeries"), 12, QStringLiteral("gfSeries"), 14);
    // These x positions are where the column headings start; each heading label is 36 wide.
    const QList<QPair<QString, qreal>> titulos{{"Serie", 0},      {"Descripcion", 40.5}, {"Numero", 130.5},
                                               {"Fecha", 166.5},  {"Codigo", 202.5},     {"Cliente", 238.5},
                                               {"Monto", 436.5},  {"Abonos", 472.5},     {"Saldo", 508.5}};
    for (const auto& t : titulos)
        g.encabezado.etiqueta(QStringLiteral("c") + t.first, QRectF(t.second, 0, 36, 10), t.first).tamano = 7;
    g.encabezado.linea(QRectF(0, 11, 540, 0));
    Banda& d = inf->detalle;
    d.alto = 10;
    const QStringList campos{"Serie", "Descripcion", "Numero", "Fecha", "Codigo", "Cliente", "Valor", "Abono", "Saldo"};
    for (int i = 0; i < campos.size(); ++i) {
        const bool monto = i >= 6;
        // Each detail field runs up to the next heading's x, e.g. Descripcion gets 130.5 - 40.5 =
        // 90 and Cliente 436.5 - 238.5 = 198; Saldo, the last, has no next heading and gets 31.5,
        // ending at 540, the rule width.
        const qreal ancho = i + 1 < titulos.size() ? titulos[i + 1].second - titulos[i].second : 31.5;
        // The three amounts (index 6 and up) get a numeric format and index 3, the date, a date
        // format; the rest print unformatted.
        Elemento& e = d.campo(campos[i], QRectF(titulos[i].second, 0, ancho, 10),
                              monto ? QStringLiteral("#,##0.00") : i == 3 ? QStringLiteral("dd-mm-yyyy") : QString());
        e.tamano = 7;
        if (monto)
            e.alineacion = Qt::AlignRight | Qt::AlignVCenter;
    }
    AlternarFondo(*inf, d);
    // The group footer's description ends at 436.5, exactly where the Monto column starts.
    g.pie.campo(QStringLiteral("Descripcion"), QRectF(346.5, 0, 90, 12)).tamano = 7;
    // Per-group sums of Valor, Abono and Saldo, placed under their headings.
    for (int i = 6; i < 9; ++i)
        g.pie.suma(campos[i], QRectF(titulos[i].second, 0, 31.5, 12), QStringLiteral("#,##0.00")).tamano = 7;
    g.pie.linea(QRectF(0, 13, 540, 0));

    Banda& pp = inf->piePagina;
    pp.alto = 12;
    pp.etiqueta(QStringLiteral("lDerechos"), QRectF(0, 0, 200, 12), QStringLiteral("Todos los derechos reservados"));
    pp.pagina(QRectF(200, 0, 120, 12));
    pp.campo(QStringLiteral("REPORTDATE"), QRectF(320, 0, 130, 12), QStringLiteral("dd-MMM-yyyy   HH:MM:SS"));
    pp.etiqueta(QStringLiteral("lUsuario"), QRectF(460, 0, 80, 12), QStringLiteral("cajero1"));

    Banda& rf = inf->pieInforme;
    rf.alto = 16;
    for (int i = 6; i < 9; ++i)
        rf.suma(campos[i], QRectF(titulos[i].second, 2, 31.5, 12), QStringLiteral("#,##0.00"), Ambito::Informe).tamano = 7;
    rf.linea(QRectF(0, 15, 540, 0));
    return inf;
}

} // namespace

int main(int argc, char** argv)
{
    // Falls back to the offscreen platform so the benchmark runs without a display, while an
    // explicit setting still wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    const auto datos = Datos();

    // Warm-up: fonts loaded and cached once for both runs.
    GuardarPdf(Generar(Layout(datos)), dir.filePath(QStringLiteral("calentamiento.pdf")));

    // Each figure is the best of three runs, taken in turns.
    qint64 msDisposicion = std::numeric_limits<qint64>::max(), msMotor = msDisposicion, msBase = msDisposicion;
    // Declared outside the loop so the page count after it comes from the last run's document.
    Documento d;
    // Engine and baseline take turns in each run so both see similar cache and load conditions.
    for (int vuelta = 0; vuelta < 3; ++vuelta) {
        // One timer spans layout and saving: disposicion is read after Generar, the later
        // elapsed() is layout plus PDF.
        QElapsedTimer reloj;
        reloj.start();
        d = Generar(Layout(datos));
        const qint64 disposicion = reloj.elapsed();
        QString error;
        if (!GuardarPdf(d, dir.filePath(QStringLiteral("recibos.pdf")), &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        // The layout time is kept from the same run as the best total, so msMotor - msDisposicion
        // is that run's PDF time.
        if (reloj.elapsed() < msMotor)
            msMotor = reloj.elapsed(), msDisposicion = disposicion;
        reloj.restart();
        // The baseline paints the already laid-out document d, so its time holds no layout work.
        PintarDirecto(d, dir.filePath(QStringLiteral("directo.pdf")));
        msBase = std::min(msBase, reloj.elapsed());
    }

    const int paginas = int(d.paginas.size());
    // The max with 1 keeps a sub-millisecond run from dividing by zero; e.g. 400 pages in 1,600 ms
    // give 250 pages/s, meeting the 200 target.
    const double pps = paginas * 1000.0 / std::max<qint64>(1, msMotor);
    const double ppsBase = paginas * 1000.0 / std::max<qint64>(1, msBase);
    std::printf("report: %d rows, %d groups, %d pages, PDF %lld KiB\n", Filas, Series, paginas,
                QFile(dir.filePath(QStringLiteral("recibos.pdf"))).size() / 1024);
    std::printf("  engine (layout %lld ms + PDF %lld ms): %lld ms, %.0f pages/s\n", msDisposicion,
                msMotor - msDisposicion, msMotor, pps);
    std::printf("  baseline (same items painted straight to PDF): %lld ms, %.0f pages/s\n", msBase, ppsBase);
    std::printf("  ratio engine/baseline time: %.2f; target >= 200 pages/s: %s\n",
                double(msMotor) / std::max<qint64>(1, msBase), pps >= 200 ? "met" : "NOT met");
    // The exit code stays 0 whether or not the target is met; the verdict is only printed.
    return 0;
}
