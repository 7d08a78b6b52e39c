// Spreadsheet files, each beside its baseline measured in the same run:
// - reading a 100,000 x 5 workbook cell by cell (as the bulk load reads it) against streaming the
//   same sheet's XML without interpreting it; target at least 200,000 rows a second, and the
//   memory the reading adds;
// - writing a 100,000 x 28 workbook from a grid's cells against libxlsxwriter writing the same
//   cells directly in constant-memory mode; target within 1.5 times the baseline.
#include "BasesDirectas.h"
#include "data/DbGateway.h"
#include "data/Formato.h"
#include "kit/Grilla.h"
#include "data/HojaCalculo.h"
#include "data/HojaLectura.h"
#include "data/HojaZip.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QApplication>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <cstdio>
#include <limits>
#include <xlsxwriter.h>

namespace {

constexpr int FilasLectura = 100000;
constexpr int FilasEscritura = 100000;
constexpr int Columnas = 28;

constexpr int Vueltas = 3;   // each figure is the best of this many runs, taken in turns

// Resident memory now, in KiB.
long MemoriaKiB()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    return f.readAll().split(' ').value(1).toLong() * 4;
}

// The bulk load's five columns: series, document number, applying series, its number, amount.
TablaHoja Abonos()
{
    TablaHoja t;
    t.encabezados = QStringList{"Serie", "Numero", "Abona", "NumAbo", "Valor"};
    for (int i = 0; i < FilasLectura; ++i)
        t.filas << QVector<QVariant>{QStringLiteral("RC%1").arg(i % 7), qlonglong(100000 + i),
                                     QStringLiteral("FC%1").arg(i % 13), qlonglong(500000 + i), 10.25 + i % 1000};
    return t;
}

// An aging export grid: texts as shown, amounts written through their format.
void LlenarGrilla(Grilla& g)
{
    g.setColumnas(Columnas);
    for (int c = 1; c < Columnas; ++c)
        g.setEncabezado(c, QStringLiteral("COLUMNA%1").arg(c));
    for (int c = 16; c < Columnas; ++c)
        g.setFormatoColumna(c, QStringLiteral("##,##0.00"));
    g.setFormatoColumna(4, QStringLiteral("##,##0.00"));
    g.setColumnaOculta(3, true);
    TablaDatos datos;
    for (int c = 1; c < Columnas; ++c)
        datos.columnas << QStringLiteral("COLUMNA%1").arg(c);
    for (int i = 0; i < FilasEscritura; ++i) {
        QVector<QVariant> f(Columnas - 1);
        f[0] = QStringLiteral("%1").arg(i % 900, 5, 10, QLatin1Char('0'));
        f[1] = QStringLiteral("Cliente número %1 de la cartera").arg(i % 900);
        f[2] = QStringLiteral("RC");
        f[3] = 25000.0;
        for (int c = 5; c < 16; ++c)
            f[c - 1] = c % 2 ? QStringLiteral("%1").arg(i + c) : QStringLiteral("Texto %1").arg(c);
        for (int c = 16; c < Columnas; ++c)
            f[c - 1] = (i * 7 + c) % 100000 + 0.5;
        datos.filas << f;
    }
    g.vincular(datos);
}

// The floor of any reading: the sheet's XML streamed and its rows counted.
int ContarFilasXml(const QString& ruta)
{
    PaqueteZip zip;
    zip.abrir(ruta);
    auto hoja = zip.abrirParte(QStringLiteral("xl/worksheets/sheet1.xml"));
    QXmlStreamReader xml(hoja.get());
    int filas = 0;
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"row")
            ++filas;
    return filas;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    QString error;

    // Reading.
    const QString abonos = dir.filePath(QStringLiteral("abonos.xlsx"));
    {
        const TablaHoja t = Abonos();
        if (!EscribirLibro(abonos, t, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
    }
    qint64 msBaseLectura = std::numeric_limits<qint64>::max(), msLectura = msBaseLectura;
    int filasXml = 0, leidas = 0;
    long memoriaAgregada = 0;
    double suma = 0;
    for (int vuelta = 0; vuelta < Vueltas; ++vuelta) {
        QElapsedTimer reloj;
        reloj.start();
        filasXml = ContarFilasXml(abonos);
        msBaseLectura = std::min(msBaseLectura, reloj.elapsed());

        const long memoriaAntes = MemoriaKiB();
        reloj.restart();
        suma = 0;
        leidas = 0;
        try {
            LibroXlsx libro(abonos);
            for (int f = 2; !libro.texto(f, 1).isEmpty(); ++f, ++leidas) {
                suma += double(libro.entero(f, 2)) + double(libro.entero(f, 4)) + libro.real(f, 5) + libro.texto(f, 3).size();
                if (f % 10000 == 0)
                    memoriaAgregada = std::max(memoriaAgregada, MemoriaKiB() - memoriaAntes);
            }
        } catch (const ErrorHoja& e) {
            std::fprintf(stderr, "%s\n", qPrintable(e.texto()));
            return 1;
        }
        msLectura = std::min(msLectura, reloj.elapsed());
    }
    const double fps = leidas * 1000.0 / std::max<qint64>(1, msLectura);
    std::printf("read: %d rows x 5 columns, workbook %lld KiB (checksum %.2f); best of %d runs\n", leidas,
                QFile(abonos).size() / 1024, suma, Vueltas);
    std::printf("  cell by cell: %lld ms, %.0f rows/s; memory added while reading: %ld KiB\n", msLectura, fps,
                memoriaAgregada);
    std::printf("  baseline (a general XML reader streaming the sheet, %d rows counted): %lld ms, %.0f rows/s\n",
                filasXml, msBaseLectura, filasXml * 1000.0 / std::max<qint64>(1, msBaseLectura));
    std::printf("  ratio reading/baseline time: %.2f; target >= 200000 rows/s: %s\n",
                double(msLectura) / std::max<qint64>(1, msBaseLectura), fps >= 200000 ? "met" : "NOT met");

    // Writing.
    Grilla pantalla;
    LlenarGrilla(pantalla);
    const TablaHoja grilla = pantalla.tablaHoja();
    const auto celdas = CeldasFinales(grilla);
    qint64 msBase = std::numeric_limits<qint64>::max(), msEscritura = msBase;
    for (int vuelta = 0; vuelta < Vueltas; ++vuelta) {
        msBase = std::min(msBase, EscribirDirecto(grilla, celdas, dir.filePath(QStringLiteral("directo.xlsx"))));
        QElapsedTimer reloj;
        reloj.start();
        if (!pantalla.guardarLibro(dir.filePath(QStringLiteral("grilla.xlsx")), &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        msEscritura = std::min(msEscritura, reloj.elapsed());
    }
    const double razon = double(msEscritura) / std::max<qint64>(1, msBase);
    std::printf("write: %d rows x %d columns from a grid, workbook %lld KiB; best of %d runs\n", FilasEscritura,
                Columnas, QFile(dir.filePath(QStringLiteral("grilla.xlsx"))).size() / 1024, Vueltas);
    std::printf("  from the grid: %lld ms\n", msEscritura);
    std::printf("  baseline (libxlsxwriter, same cells already typed, constant memory): %lld ms\n", msBase);
    std::printf("  ratio: %.2f; target <= 1.5: %s\n", razon, razon <= 1.5 ? "met" : "NOT met");
    return 0;
}
