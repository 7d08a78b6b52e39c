// The banded report engine: pagination into pages of positioned items (group breaks and sums,
// page numbers, formats, hooks), the painted output (clipping, the PDF's text) and the preview
// window, on a receipts layout of the tests' own.
#include "DialogosPrueba.h"
#include "Pruebas.h"
#include "ServidorPrueba.h"
#include "app/AppState.h"
#include "layouts/motor/Documento.h"
#include "layouts/motor/Pintor.h"
#include "layouts/vista/VistaPrevia.h"

#include "data/Formato.h"
#include "data/Rutinas.h"

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace Motor;

namespace {

// Builds a table from column names and rows in the same column order, and hands it back as a const
// shared pointer, so a report can read it but not change it.
QSharedPointer<const TablaDatos> Tabla(const QStringList& columnas, const QList<QVector<QVariant>>& filas)
{
    auto t = QSharedPointer<TablaDatos>::create();
    t->columnas = columnas;
    t->filas = filas;
    return t;
}

// Must match the order of the values that Recibo returns, because a row is a plain vector indexed
// by column.
const QStringList ColumnasRecibos{"SERIE", "Numero", "Fecha", "Cliente", "Valor", "REPORTDATE"};

// Numero is stored as qlonglong and both date-times are fixed, so the formatted texts the tests
// compare come out the same on every run. Every row carries the same REPORTDATE, so the page
// footer shows the same value on every page.
QVector<QVariant> Recibo(const QString& serie, int numero, double valor, const QString& cliente = QStringLiteral("Cliente"))
{
    return {serie, qlonglong(numero), QDateTime(QDate(2024, 3, 5), QTime(9, 30)), cliente, valor,
            QDateTime(QDate(2024, 3, 31), QTime(16, 5, 9))};
}

// Rows of `n` receipts in series "A" followed by `m` in series "B", each worth its number.
QList<QVector<QVariant>> Recibos(int n, int m = 0)
{
    // Valor equals the row number, so the sum of a series of n rows is n(n+1)/2. For example, 150
    // rows give 11,325.
    QList<QVector<QVariant>> r;
    for (int i = 1; i <= n; ++i)
        r << Recibo(QStringLiteral("A"), i, i);
    for (int i = 1; i <= m; ++i)
        r << Recibo(QStringLiteral("B"), i, i);
    return r;
}

// A solid 60×50 picture for the header's image item. The tests only check how many images the
// document holds, never the pixels.
QImage Logo()
{
    QImage img(60, 50, QImage::Format_RGB32);
    img.fill(QColor(20, 60, 160));
    return img;
}

// A receipts report grouped by series, in the manner of the program's own layouts.
std::shared_ptr<Informe> InformeRecibos(QSharedPointer<const TablaDatos> datos)
{
    // The two texts are the report's name and title. The group, detail and footer band names the
    // tests look up come from the calls below, not from these.
    auto inf = std::make_shared<Informe>(QStringLiteral("arPrueba"), QStringLiteral("Reporte de Recibos"));
    inf->dcRepo.tabla = datos;
    // alIniciar hooks run at the start of each generation. The 36-point margins on a 612×792 page
    // leave 540 points of width, which is why the rules below are 540 wide.
    inf->alIniciar << [](Informe& i) { i.margenes = QMarginsF(36, 36, 36, 36); };

    Banda& ph = inf->encabezadoPagina;
    ph.alto = 50;
    ph.imagen(QStringLiteral("LogCorp"), QRectF(0, 0, 54, 45));
    ph.etiqueta(QStringLiteral("NomCorp"), QRectF(58.5, 0, 300, 9));
    ph.etiqueta(QStringLiteral("lReporte"), QRectF(58.5, 9, 300, 9), QStringLiteral("REPORTE DE RECIBOS"));
    ph.etiqueta(QStringLiteral("lRangos"), QRectF(58.5, 18, 300, 9));

    // Breaks on SERIE. The header band is "ghSeries", 24 high, and its bottom rule sits at y=23
    // inside it. The footer band is "gfSeries", 16 high, and its rule sits at y=15.
    Grupo& g = inf->agregarGrupo(QStringLiteral("SERIE"), QStringLiteral("ghSeries"), 24, QStringLiteral("gfSeries"), 16);
    // Reprints the group header at the top of each page the group continues on.
    // grupoQueCruzaPaginas relies on this when it looks for SERIE on every page that has detail
    // rows.
    g.encabezado.repetir = true;
    g.encabezado.campo(QStringLiteral("SERIE"), QRectF(0, 0, 60, 12)).negrita = true;
    g.encabezado.etiqueta(QStringLiteral("cNumero"), QRectF(0, 12, 60, 10), QStringLiteral("Numero"));
    g.encabezado.etiqueta(QStringLiteral("cFecha"), QRectF(60, 12, 70, 10), QStringLiteral("Fecha"));
    g.encabezado.etiqueta(QStringLiteral("cCliente"), QRectF(130, 12, 200, 10), QStringLiteral("Cliente"));
    g.encabezado.etiqueta(QStringLiteral("cValor"), QRectF(430, 12, 80, 10), QStringLiteral("Monto")).alineacion =
        Qt::AlignRight | Qt::AlignVCenter;
    g.encabezado.linea(QRectF(0, 23, 540, 0));
    // Left unnamed, this sum item is called "SumaValor", which is the name the tests search for.
    // It restarts at each SERIE break.
    g.pie.suma(QStringLiteral("Valor"), QRectF(430, 2, 80, 12), QStringLiteral("#,##0.00"));
    g.pie.linea(QRectF(0, 15, 540, 0));

    Banda& d = inf->detalle;
    d.alto = 12;
    d.campo(QStringLiteral("Numero"), QRectF(0, 0, 60, 12));
    d.campo(QStringLiteral("Fecha"), QRectF(60, 0, 70, 12), QStringLiteral("dd-mm-yyyy"));
    d.campo(QStringLiteral("Cliente"), QRectF(130, 0, 200, 12));
    d.campo(QStringLiteral("Valor"), QRectF(430, 0, 80, 12), QStringLiteral("#,##0.00")).alineacion =
        Qt::AlignRight | Qt::AlignVCenter;
    // Adds a background item to each detail row. coloresAlternos checks that it alternates white
    // and silver by row count, whatever the group or page breaks.
    AlternarFondo(*inf, d);

    Banda& pp = inf->piePagina;
    pp.alto = 12;
    // The page-number item is named "Pagina" and reads "PAGINA: n DE: total". The total is only
    // known once every page has been laid out.
    pp.pagina(QRectF(0, 0, 150, 12));
    // The format text goes to the program's own Formato routine. paginaDeTotalEnCadaPagina
    // compares against the same call rather than a literal.
    pp.campo(QStringLiteral("REPORTDATE"), QRectF(200, 0, 150, 12), QStringLiteral("dd-MMM-yyyy   HH:MM:SS"));
    pp.etiqueta(QStringLiteral("lUsuario"), QRectF(400, 0, 140, 12));

    Banda& rf = inf->pieInforme;
    rf.alto = 20;
    rf.etiqueta(QStringLiteral("lTotal"), QRectF(300, 2, 100, 12), QStringLiteral("GRAN TOTAL"));
    // Ambito::Informe makes the sum span every row of the report instead of one group. It is
    // renamed sTotal so it can be told apart from the group sums.
    rf.suma(QStringLiteral("Valor"), QRectF(430, 2, 80, 12), QStringLiteral("#,##0.00"), Ambito::Informe).nombre =
        QStringLiteral("sTotal");
    rf.linea(QRectF(0, 18, 540, 0), 1);

    // Sets texts and the image on named items after the layout is built. These labels have no text
    // of their own in the layout.
    inf->fijarTexto(QStringLiteral("NomCorp"), QStringLiteral("Distribuidora Ñandú, S.A."));
    inf->fijarTexto(QStringLiteral("lUsuario"), QStringLiteral("cajero1"));
    inf->fijarImagen(QStringLiteral("LogCorp"), Logo());
    return inf;
}

// The texts of the named items through the whole document, in printing order, as "name=text".
QStringList Secuencia(const Documento& d, const QStringList& nombres)
{
    // Walks the pages in order and each page's items in drawing order, so the list follows the
    // printed reading order. Only Texto items count, and each text is read through textoDe with
    // the item's page index.
    QStringList r;
    for (int p = 0; p < d.paginas.size(); ++p)
        for (const ItemPagina& it : d.paginas[p].items)
            if (nombres.contains(it.nombre) && it.tipo == ItemPagina::Tipo::Texto)
                r << it.nombre + QLatin1Char('=') + d.textoDe(it, p);
    return r;
}

int Contar(const Pagina& p, const QString& banda, ItemPagina::Tipo tipo)
{
    // Adds the bool for each item, so the result counts the items on one page that belong to the
    // given band and have the given type.
    int n = 0;
    for (const ItemPagina& it : p.items)
        n += it.banda == banda && it.tipo == tipo;
    return n;
}

QString PdfATexto(const QString& pdf)
{
    // Runs the external pdftotext tool. With -layout it keeps the column spacing that the regular
    // expressions rely on, "-" sends the text to standard output, and pages are separated by form
    // feeds. If the tool does not finish within 60 seconds, or cannot start, the result is an
    // empty string and the checks that follow fail.
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(60000))
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

// Private slots run as tests in declaration order. dir_ is a temporary directory for the whole
// object, holding the PDFs and removed when the object is destroyed.
class TstReporte : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

private slots:
    void gruposYSumas()
    {
        // Two A rows worth 100 and 200 and one B row worth 50.25. The expected sums are 300.00,
        // 50.25 and 350.25 in total, all on one page.
        const Documento d = Generar(InformeRecibos(Tabla(ColumnasRecibos, {Recibo("A", 1, 100), Recibo("A", 2, 200),
                                                                           Recibo("B", 3, 50.25)})));
        QVERIFY(d.completo);
        QCOMPARE(d.paginas.size(), 1);
        QCOMPARE(Secuencia(d, {"SERIE", "Numero", "SumaValor", "sTotal"}),
                 (QStringList{"SERIE=A", "Numero=1", "Numero=2", "SumaValor=300.00", "SERIE=B", "Numero=3",
                              "SumaValor=50.25", "sTotal=350.25"}));
        // The report footer follows the last group's footer, and the page footer closes the page.
        const QList<ItemPagina>& items = d.paginas[0].items;
        QCOMPARE(items.last().banda, QStringLiteral("PageFooter"));
        // The report total must sit lower on the page than the second group's sum, which proves
        // the report footer comes after the last group footer.
        QVERIFY(d.items(0, "sTotal")[0].caja.top() > d.items(0, "SumaValor")[1].caja.top());
        QCOMPARE(d.items(0, "NomCorp")[0].texto, QStringLiteral("Distribuidora Ñandú, S.A."));
        // Item boxes are in page coordinates: the band's x of 58.5 plus the left margin of 36
        // gives 94.5, and the top margin of 36 gives y=36.
        QCOMPARE(d.items(0, "NomCorp")[0].caja, QRectF(36 + 58.5, 36, 300, 9));
    }

    // A group longer than a page: its header repeats, its sum covers all its rows, every page has
    // its header and footer, and nothing is printed over the page footer.
    void grupoQueCruzaPaginas()
    {
        // 150 A rows and 2 B rows. A sums to 150·151/2 = 11,325, B sums to 1+2 = 3, and the grand
        // total is 11,328, so one group sum spans several pages.
        const Documento d = Generar(InformeRecibos(Tabla(ColumnasRecibos, Recibos(150, 2))));
        QVERIFY(d.paginas.size() >= 3);
        QCOMPARE(Secuencia(d, {"SumaValor", "sTotal"}),
                 (QStringList{"SumaValor=11,325.00", "SumaValor=3.00", "sTotal=11,328.00"}));
        // Page height 792 minus the bottom margin of 36 minus the page footer's height of 12 gives
        // 744, the top of the page footer. Every other item must end at or above it, with 0.001
        // allowed for floating-point rounding.
        const qreal pie = 792 - 36 - 12;
        for (int p = 0; p < d.paginas.size(); ++p) {
            QCOMPARE(d.items(p, "lReporte").size(), 1);
            QCOMPARE(d.items(p, "Pagina").size(), 1);
            // Any page with detail rows must also carry the repeated group header.
            if (Contar(d.paginas[p], "Detail", ItemPagina::Tipo::Texto) > 0)
                QVERIFY(!d.items(p, "SERIE").isEmpty());
            for (const ItemPagina& it : d.paginas[p].items)
                if (it.banda != QLatin1String("PageFooter"))
                    QVERIFY2(it.caja.bottom() <= pie + 0.001, qPrintable(it.nombre));
        }
        // The second page (index 1) is still inside series A, so the repeated header shows "A".
        QCOMPARE(d.items(1, "SERIE")[0].texto, QStringLiteral("A"));
        QStringList numeros = Secuencia(d, {"Numero"});
        // Every row prints exactly once: 150 + 2 = 152 numbers, starting with A's 1 and ending
        // with B's 2.
        QCOMPARE(numeros.size(), 152);
        QCOMPARE(numeros.first(), QStringLiteral("Numero=1"));
        QCOMPARE(numeros.last(), QStringLiteral("Numero=2"));
        // The header image appears on every page, yet the document keeps a single entry in
        // imagenes.
        QCOMPARE(d.imagenes.size(), 1);
    }

    void resultadoVacio()
    {
        // No rows at all. The report must still make one complete page, with no detail rows and no
        // group headers.
        const Documento d = Generar(InformeRecibos(Tabla(ColumnasRecibos, {})));
        QVERIFY(d.completo);
        QCOMPARE(d.paginas.size(), 1);
        QCOMPARE(Contar(d.paginas[0], "Detail", ItemPagina::Tipo::Texto), 0);
        QCOMPARE(Contar(d.paginas[0], "ghSeries", ItemPagina::Tipo::Texto), 0);
        // With no rows, the report total prints 0.00 and REPORTDATE is empty because there is no
        // row to read it from. The order also shows the page header first and the page footer
        // after the report footer.
        QCOMPARE(Secuencia(d, {"sTotal", "Pagina", "lReporte", "REPORTDATE"}),
                 (QStringList{"lReporte=REPORTE DE RECIBOS", "sTotal=0.00", "Pagina=PAGINA: 1 DE: 1", "REPORTDATE="}));
    }

    void paginaDeTotalEnCadaPagina()
    {
        // 400 rows give at least 7 pages. Each page's counter carries its own 1-based number and
        // the final page count.
        const Documento d = Generar(InformeRecibos(Tabla(ColumnasRecibos, Recibos(400))));
        const int n = int(d.paginas.size());
        QVERIFY(n >= 7);
        for (int p = 0; p < n; ++p) {
            const QList<ItemPagina> pagina = d.items(p, "Pagina");
            QCOMPARE(pagina.size(), 1);
            QCOMPARE(pagina[0].texto, QStringLiteral("PAGINA: %1 DE: %2").arg(p + 1).arg(n));
            // The page footer's REPORTDATE must match the Formato routine's output exactly.
            QCOMPARE(d.items(p, "REPORTDATE")[0].texto, Formato(QDateTime(QDate(2024, 3, 31), QTime(16, 5, 9)),
                                                              QStringLiteral("dd-MMM-yyyy   HH:MM:SS")));
        }
    }

    void formatosDeCampos_data()
    {
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<QString>("formato");
        QTest::addColumn<QString>("texto");
        // Rounds half up at the second decimal: .555 becomes .56, and the thousands separators
        // come from the format.
        QTest::newRow("monto") << QVariant(1234567.555) << "#,##0.00" << "1,234,567.56";
        QTest::newRow("monto negativo") << QVariant(-40.0) << "##,##0.00" << "-40.00";
        // A numeric string is turned into a number before the format is applied.
        QTest::newRow("monto en texto") << QVariant(QStringLiteral("1500")) << "#,##0.00" << "1,500.00";
        QTest::newRow("entero sin formato") << QVariant(qlonglong(7)) << "" << "7";
        // With no format, 0.1+0.2 prints as "0.3" and not its full binary expansion.
        QTest::newRow("real sin formato") << QVariant(0.1 + 0.2) << "" << "0.3";
        // A null value prints as empty text even when a number format is given.
        QTest::newRow("nulo") << QVariant() << "#,##0.00" << "";
        QTest::newRow("texto") << QVariant(QStringLiteral("Ñandú")) << "" << "Ñandú";
        // In this program's format, "mm" in "dd-mm-yyyy" gives the month, not the minutes.
        QTest::newRow("fecha") << QVariant(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))) << "dd-mm-yyyy" << "05-03-2024";
        QTest::newRow("fecha y hora")
            << QVariant(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))) << "dd-MMM-yyyy   HH:MM:SS"
            << Formato(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)), QStringLiteral("dd-MMM-yyyy   HH:MM:SS"));
    }
    void formatosDeCampos()
    {
        QFETCH(QVariant, valor);
        QFETCH(QString, formato);
        QFETCH(QString, texto);
        // A bare report with only a detail band. The item is named "v" while the column is "V", so
        // field lookup must ignore case for this test to pass.
        auto inf = std::make_shared<Informe>();
        inf->dcRepo.tabla = Tabla({"V"}, {{valor}});
        inf->detalle.alto = 12;
        inf->detalle.campo(QStringLiteral("v"), QRectF(0, 0, 100, 12), formato);
        QCOMPARE(Generar(inf).items(0, "v")[0].texto, texto);
    }

    // White first, then silver, alternating through group breaks and page breaks.
    void coloresAlternos()
    {
        // 60 A rows and 5 B rows make 65 detail backgrounds. Rows at even positions are white and
        // rows at odd positions are silver (192,192,192), counted across the whole document.
        const Documento d = Generar(InformeRecibos(Tabla(ColumnasRecibos, Recibos(60, 5))));
        QVERIFY(d.paginas.size() >= 2);
        QList<QColor> fondos;
        for (const Pagina& p : d.paginas)
            for (const ItemPagina& it : p.items)
                if (it.tipo == ItemPagina::Tipo::Fondo && it.banda == QLatin1String("Detail"))
                    fondos << it.color;
        QCOMPARE(fondos.size(), 65);
        for (int i = 0; i < fondos.size(); ++i)
            QCOMPARE(fondos[i], i % 2 == 0 ? QColor(Qt::white) : QColor(192, 192, 192));
    }

    // The account statement's running balance: a group with no column printed once, a hook that
    // carries the balance, and a footer label computed from the sums. A second run starts anew.
    void saldoCorrido()
    {
        auto inf = std::make_shared<Informe>(QStringLiteral("arEstado"));
        inf->dcRepo.tabla = Tabla({"Cliente", "Nombre", "Cargos", "Abonos"},
                                  {{"C0001", "Ana", 100.0, 0.0}, {"C0001", "Ana", 0.0, 40.0}, {"C0001", "Ana", 15.5, 0.0}});
        // The balance lives outside the report and is shared by the hooks. alIniciar resets it for
        // each generation. Without the reset, the second run would show 175.50, 135.50 and 151.00
        // instead of 100.00, 60.00 and 75.50.
        auto saldo = std::make_shared<double>(0);
        inf->alIniciar << [saldo](Informe& i) {
            // Landscape turns the page size into 792×612, which the test checks.
            i.orientacion = QPageLayout::Landscape;
            *saldo = 0;
        };
        // An empty break field gives a group that never breaks, so its header prints once before
        // the first row and its footer once after the last.
        Grupo& g = inf->agregarGrupo(QString(), QStringLiteral("ghCliente"), 12, QStringLiteral("gfCliente"), 12);
        g.encabezado.campo(QStringLiteral("Cliente"), QRectF(0, 0, 60, 12));
        g.encabezado.campo(QStringLiteral("Nombre"), QRectF(60, 0, 200, 12));
        inf->detalle.alto = 12;
        // The items are renamed so the hooks can fetch their formatted texts by name.
        // ValorNumerico then turns those texts back into numbers.
        inf->detalle.campo(QStringLiteral("Cargos"), QRectF(300, 0, 80, 12), QStringLiteral("#,##0.00")).nombre = "fCargos";
        inf->detalle.campo(QStringLiteral("Abonos"), QRectF(380, 0, 80, 12), QStringLiteral("#,##0.00")).nombre = "fAbonos";
        inf->detalle.etiqueta(QStringLiteral("tSaldo"), QRectF(460, 0, 80, 12));
        // Runs for each detail row before the row is placed and sets tSaldo. The balance goes
        // 100−0 = 100.00, then 0−40 gives 60.00, then +15.5 gives 75.50.
        inf->detalle.alImprimir << [saldo](Banda& b, const Fila&) {
            *saldo += ValorNumerico(b.texto("fCargos")) - ValorNumerico(b.texto("fAbonos"));
            b.fijarTexto(QStringLiteral("tSaldo"), Formato(*saldo, QStringLiteral("##,##0.00")));
        };
        g.pie.suma(QStringLiteral("Cargos"), QRectF(300, 0, 80, 12), QStringLiteral("#,##0.00")).nombre = "sCargo";
        g.pie.suma(QStringLiteral("Abonos"), QRectF(380, 0, 80, 12), QStringLiteral("#,##0.00")).nombre = "sAbono";
        g.pie.etiqueta(QStringLiteral("fSaldo"), QRectF(460, 0, 80, 12));
        // The footer's sums are filled in before this hook reads them: 115.50 − 40.00 = 75.50.
        g.pie.alImprimir << [](Banda& b, const Fila&) {
            b.fijarTexto(QStringLiteral("fSaldo"), Formato(ValorNumerico(b.texto("sCargo")) - ValorNumerico(b.texto("sAbono")),
                                                           QStringLiteral("##,##0.00")));
        };
        // Generates the same Informe object twice, to prove that no state carries over between
        // runs.
        for (int corrida = 0; corrida < 2; ++corrida) {
            const Documento d = Generar(inf);
            QCOMPARE(d.tamanoPagina(), QSizeF(792, 612));
            QCOMPARE(Secuencia(d, {"Cliente", "tSaldo", "sCargo", "sAbono", "fSaldo"}),
                     (QStringList{"Cliente=C0001", "tSaldo=100.00", "tSaldo=60.00", "tSaldo=75.50", "sCargo=115.50",
                                  "sAbono=40.00", "fSaldo=75.50"}));
        }
    }

    // Salesperson around client: a client's sums restart at each client, the salesperson's at each
    // salesperson, and a salesperson's change closes the client group too.
    void gruposAnidados()
    {
        auto inf = std::make_shared<Informe>();
        // Client C2 appears under both salespeople. Because the outer group changes, C2 opens a
        // new client group under V2 instead of continuing the one under V1.
        inf->dcRepo.tabla = Tabla({"IDVENDEDOR", "CLIENTE", "SALDO"}, {{"V1", "C1", 10.0}, {"V1", "C1", 5.0}, {"V1", "C2", 1.0},
                                                                      {"V2", "C2", 7.0}, {"V2", "C2", 3.0}});
        // Groups are added outermost first, so IDVENDEDOR encloses CLIENTE.
        Grupo& v = inf->agregarGrupo(QStringLiteral("IDVENDEDOR"), QStringLiteral("ghVendedores"), 12,
                                     QStringLiteral("gfVendedores"), 12);
        v.encabezado.campo(QStringLiteral("IDVENDEDOR"), QRectF(0, 0, 50, 12));
        v.pie.suma(QStringLiteral("SALDO"), QRectF(0, 0, 50, 12), QStringLiteral("0.00")).nombre = "sVendedor";
        Grupo& c = inf->agregarGrupo(QStringLiteral("CLIENTE"), QStringLiteral("ghClientes"), 12,
                                     QStringLiteral("gfClientes"), 12);
        c.encabezado.campo(QStringLiteral("CLIENTE"), QRectF(0, 0, 50, 12));
        c.pie.suma(QStringLiteral("SALDO"), QRectF(0, 0, 50, 12), QStringLiteral("0.00")).nombre = "sCliente";
        inf->pieInforme.suma(QStringLiteral("SALDO"), QRectF(0, 0, 50, 12), QStringLiteral("0.00"), Ambito::Informe)
            .nombre = "sTotal";
        // V1: C1 is 10+5 = 15, C2 is 1, and V1 totals 16. V2: C2 is 7+3 = 10. The grand total is
        // 26.
        QCOMPARE(Secuencia(Generar(inf), {"IDVENDEDOR", "CLIENTE", "sCliente", "sVendedor", "sTotal"}),
                 (QStringList{"IDVENDEDOR=V1", "CLIENTE=C1", "sCliente=15.00", "CLIENTE=C2", "sCliente=1.00",
                              "sVendedor=16.00", "IDVENDEDOR=V2", "CLIENTE=C2", "sCliente=10.00", "sVendedor=10.00",
                              "sTotal=26.00"}));
    }

    // A text longer than its box is clipped at the box: nothing is drawn over its neighbour.
    void textoRecortado()
    {
        auto inf = std::make_shared<Informe>();
        // Zero margins put the band boxes directly at page coordinates, so pixel positions can be
        // predicted.
        inf->margenes = QMarginsF(0, 0, 0, 0);
        // Sixty W's at size 10 are far wider than the 100-point box they are placed in.
        inf->dcRepo.tabla = Tabla({"Cliente", "Valor"}, {{QString(60, QLatin1Char('W')), 5.0}});
        inf->detalle.alto = 14;
        inf->detalle.campo(QStringLiteral("Cliente"), QRectF(10, 0, 100, 14)).tamano = 10;
        inf->detalle.campo(QStringLiteral("Valor"), QRectF(200, 0, 60, 14), QStringLiteral("0.00"));
        const Documento d = Generar(inf);
        // The page is drawn at twice its size in points, with the resolution set to 144 dpi to
        // match. Point x therefore lands on pixel 2x: the text box covers pixels 20 to 220, and
        // the value's box starts at pixel 400.
        QImage img(612 * 2, 792 * 2, QImage::Format_RGB32);
        img.setDotsPerMeterX(int(144 / 0.0254));
        img.setDotsPerMeterY(int(144 / 0.0254));
        img.fill(Qt::white);
        {
            QPainter p(&img);
            p.scale(2, 2);
            PintarPagina(p, d, 0);
        }
        // Counts dark pixels (gray below 160) in the columns from x0 to x1, over the first 28
        // pixel rows, which are the 14-point detail band.
        auto tinta = [&](int x0, int x1) {
            int n = 0;
            for (int y = 0; y < 28; ++y)
                for (int x = x0; x < x1; ++x)
                    n += qGray(img.pixel(x, y)) < 160;
            return n;
        };
        QVERIFY(tinta(20, 220) > 100);          // the clipped text itself
        // The gap from just past the box's end at 220 to just before the neighbour at 400 must
        // have no ink, which shows the text was clipped at its box.
        QCOMPARE(tinta(222, 398), 0);           // between the box's end and the neighbour
        QVERIFY(tinta(400, 520) > 0);           // the neighbour
    }

    // The PDF of the test layout reads right: pdftotext finds every page's texts.
    void pdfLegible()
    {
        // 70 A rows and 3 B rows: A sums to 70·71/2 = 2,485, and the grand total is 2,485 + 6 =
        // 2,491.
        const Documento d = Generar(InformeRecibos(Tabla(ColumnasRecibos, Recibos(70, 3))));
        const QString pdf = dir_.filePath(QStringLiteral("recibos.pdf"));
        QString error;
        QVERIFY2(GuardarPdf(d, pdf, &error), qPrintable(error));
        const QString texto = PdfATexto(pdf);
        // SkipEmptyParts drops the empty piece after the last form feed, so the count equals the
        // number of pages.
        const QStringList paginas = texto.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
        QCOMPARE(paginas.size(), d.paginas.size());
        for (int p = 0; p < paginas.size(); ++p) {
            QVERIFY2(paginas[p].contains(QStringLiteral("PAGINA: %1 DE: %2").arg(p + 1).arg(d.paginas.size())), qPrintable(paginas[p]));
            QVERIFY(paginas[p].contains(QStringLiteral("Distribuidora Ñandú, S.A.")));
            QVERIFY(paginas[p].contains(QLatin1String("REPORTE DE RECIBOS")));
        }
        // \s+ allows for whatever spacing -layout puts between columns.
        QVERIFY(texto.contains(QRegularExpression(QStringLiteral("70\\s+05-03-2024\\s+Cliente\\s+70.00"))));
        QVERIFY(texto.contains(QLatin1String("2,485.00")));
        QVERIFY(texto.contains(QRegularExpression(QStringLiteral("GRAN TOTAL\\s+2,491.00"))));
        // A successful save leaves no file with the ".tmp" suffix beside the PDF.
        QVERIFY(!QFile::exists(pdf + QLatin1String(".tmp")));
        // A path inside directories that do not exist must fail and fill in the error text.
        QVERIFY(!GuardarPdf(d, dir_.filePath(QStringLiteral("no/existe/x.pdf")), &error));
        QVERIFY(!error.isEmpty());

#ifdef Q_OS_UNIX
        // A disk that fills up on the way leaves the earlier PDF whole and says so.
        QFile anterior(pdf);
        QVERIFY(anterior.open(QIODevice::ReadOnly));
        const QByteArray antes = anterior.readAll();
        anterior.close();
        bool guardado = true;
        error.clear();
        {
            // The scope ends the limit before the old file is read back. The failed save must name
            // the path in its error and leave the earlier bytes unchanged.
            LimiteDeArchivo limite(4096);
            guardado = GuardarPdf(d, pdf, &error);
        }
        QVERIFY(!guardado);
        QVERIFY(error.contains(pdf));
        QVERIFY(anterior.open(QIODevice::ReadOnly));
        QCOMPARE(anterior.readAll(), antes);
#endif
    }

    void vistaPreviaNavegaYGuarda()
    {
        // Answers the file dialogs from the names queued in archivos and records each call in
        // llamadas.
        DialogosPrueba dialogos;
        auto* pantalla = new QWidget;
        pantalla->show();
        // QPointer turns null once the window is destroyed, which is what the check after Escape
        // waits for.
        QPointer<VistaPrevia> vista = MostrarInforme(InformeRecibos(Tabla(ColumnasRecibos, Recibos(200))));
        QVERIFY(vista);
        // QTRY_VERIFY keeps the event loop running until the background layout reports it has
        // finished.
        QTRY_VERIFY(vista->corrida().terminada());
        const int paginas = int(vista->documento().paginas.size());
        QVERIFY(paginas >= 4);
        QVERIFY(!vista->findChild<QProgressBar*>("pbProgreso")->isVisible());

        // Independent of the screen that ran it.
        delete pantalla;
        QCoreApplication::processEvents();
        QVERIFY(vista && vista->isVisible());

        auto* siguiente = vista->findChild<QToolButton*>("btSiguiente");
        QTest::mouseClick(siguiente, Qt::LeftButton);
        // paginaActual counts from 0, while the tPagina spin box counts from 1.
        QCOMPARE(vista->paginaActual(), 1);
        QTest::mouseClick(vista->findChild<QToolButton*>("btUltima"), Qt::LeftButton);
        QCOMPARE(vista->paginaActual(), paginas - 1);
        QVERIFY(!siguiente->isEnabled());
        QTest::mouseClick(vista->findChild<QToolButton*>("btAnterior"), Qt::LeftButton);
        // Stepping back from the last page (index paginas−1) reaches index paginas−2, which the
        // spin box shows as paginas−1.
        QCOMPARE(vista->findChild<QSpinBox*>("tPagina")->value(), paginas - 1);
        auto* numero = vista->findChild<QSpinBox*>("tPagina");
        // Spin box value 2 means page index 1.
        numero->setValue(2);
        QCOMPARE(vista->paginaActual(), 1);

        QTest::keyClick(vista, Qt::Key_PageDown);
        QCOMPARE(vista->paginaActual(), 2);
        QTest::keyClick(vista, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(vista->paginaActual(), paginas - 1);
        QTest::keyClick(vista, Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(vista->paginaActual(), 0);

        QWidget* hoja = vista->findChild<QWidget*>("hoja");
        const int ancho = hoja->width();
        auto* zoom = vista->findChild<QComboBox*>("cZoom");
        zoom->setCurrentIndex(zoom->findText("200%"));
        // setCurrentIndex does not emit activated, so the signal is emitted by hand to make the
        // view apply the zoom.
        emit zoom->activated(zoom->currentIndex());
        QCOMPARE(vista->zoom(), 2.0);
        // Doubling the zoom must at least widen the sheet by half again.
        QVERIFY(hoja->width() > ancho * 3 / 2);

        // The queued name has no extension, and the saved file is then read back with ".pdf"
        // added.
        const QString pdf = dir_.filePath(QStringLiteral("vista"));
        dialogos.archivos.enqueue(pdf);
        QTest::mouseClick(vista->findChild<QPushButton*>("btPdf"), Qt::LeftButton);
        QCOMPARE(dialogos.llamadas.last().tipo, QStringLiteral("guardar"));
        QVERIFY(PdfATexto(pdf + QLatin1String(".pdf")).contains(QStringLiteral("PAGINA: %1 DE: %1").arg(paginas)));

        // Escape closes the window, and the window is destroyed, which the QPointer going null
        // confirms.
        QTest::keyClick(vista, Qt::Key_Escape);
        QTRY_VERIFY(!vista);
    }

    // Printing the range the print dialog asks for.
    void imprimeUnRango()
    {
        const Documento d = Generar(InformeRecibos(Tabla(ColumnasRecibos, Recibos(200))));
        // Printer output goes to a PDF file, so the printed pages can be read back with pdftotext.
        QPrinter impresora(QPrinter::HighResolution);
        impresora.setOutputFormat(QPrinter::PdfFormat);
        impresora.setOutputFileName(dir_.filePath(QStringLiteral("impreso.pdf")));
        impresora.setPrintRange(QPrinter::PageRange);
        // The range is 1-based: pages 2 and 3 only, each still counted against the full total.
        impresora.setFromTo(2, 3);
        QString error;
        QVERIFY2(Imprimir(d, impresora, &error), qPrintable(error));
        const QStringList paginas = PdfATexto(impresora.outputFileName()).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
        QCOMPARE(paginas.size(), 2);
        QVERIFY(paginas[0].contains(QStringLiteral("PAGINA: 2 DE: %1").arg(d.paginas.size())));
        QVERIFY(paginas[1].contains(QStringLiteral("PAGINA: 3 DE: %1").arg(d.paginas.size())));
    }

    // Thousands of rows: the first page shows while the rest is laid out, and the run can be
    // cancelled, keeping the pages made so far numbered against their own count.
    void vistaPreviaLargaSeCancela()
    {
        DialogosPrueba dialogos;
        // 300,000 rows are enough that the first page is ready while the layout is still running.
        QPointer<VistaPrevia> vista = MostrarInforme(InformeRecibos(Tabla(ColumnasRecibos, Recibos(300000))));
        QVERIFY(vista);
        QTRY_VERIFY(vista->corrida().paginasListas() >= 1);
        QVERIFY(!vista->corrida().terminada());
        QVERIFY(vista->findChild<QProgressBar*>("pbProgreso")->isVisible());
        // Printing is offered at once (it lays out the rest first).
        QVERIFY(vista->findChild<QPushButton*>("btImprimir")->isEnabled());
        // Cancelling takes effect at once: the run reports itself finished right after the click.
        QTest::mouseClick(vista->findChild<QPushButton*>("btCancelar"), Qt::LeftButton);
        QVERIFY(vista->corrida().terminada());
        const Documento& d = vista->documento();
        QVERIFY(d.cancelado);
        QVERIFY(vista->corrida().filasHechas() < 300000);
        const int n = int(d.paginas.size());
        // After a cancel, every page counts against the pages actually made, so the last one reads
        // "n DE: n".
        QCOMPARE(d.items(n - 1, "Pagina")[0].texto, QStringLiteral("PAGINA: %1 DE: %1").arg(n));
        QVERIFY(vista->findChild<QPushButton*>("btPdf")->isEnabled());
        QVERIFY(vista->findChild<QLabel*>("lEstado")->text().contains(QLatin1String("cancelado")));
        // Deleting the window directly frees it before the next test starts.
        delete vista;
    }

    // The data source runs its command on a connection of its own, on the connection text the
    // screen gives it.
    void informeDelServidor()
    {
        ServidorPrueba srv;
        // The rows are inserted through the test server, so the report reads known data. The
        // documents go in as 502, 501, 503, yet they come back ordered 501, 502, 503.
        srv.sistema(QStringLiteral("INSERT INTO CXC_TRANSACCIONES (CODIGO, DESCRIPCION, IdMoneda, TIPO2) VALUES ('FA', 'FACTURAS ÑANDÚ', 'GTQ', 'F')"));
        srv.empresa(QStringLiteral(
            "INSERT INTO CXC_DOCUMENTOS (CXC_Transaccion, Numero, Tipo, IdCliente, Fecha, Vence, IdMoneda, Valor, Saldo, FechaCrea) VALUES "
            "('FA', 502, 'C', '00001', '2026-01-02', '2026-02-01', 'GTQ', 2500.5, 2500.5, '2026-01-02 08:00:00'),"
            "('FA', 501, 'C', '00001', '2026-01-01', '2026-01-31', 'GTQ', 1000, 1000, '2026-01-01 08:00:00'),"
            "('FA', 503, 'C', '00001', '2026-01-03', '2026-02-02', 'GTQ', 0.01, 0.01, '2026-01-03 08:00:00')"));
        const QString comando = QStringLiteral("Exec zevGetClientes @Opcion='03', @IdCliente='00001', @IdMoneda='GTQ'");
        auto inf = std::make_shared<Informe>(QStringLiteral("arDocumentos"));
        // The connection text comes from the application state. The server must record the command
        // exactly once, unchanged.
        inf->dcRepo.cadenaConexion = App().CadenaConexion;
        inf->dcRepo.comando = comando;
        inf->detalle.alto = 12;
        inf->detalle.campo(QStringLiteral("Numero"), QRectF(0, 0, 50, 12));
        inf->detalle.campo(QStringLiteral("Descripcion"), QRectF(50, 0, 250, 12));
        inf->detalle.campo(QStringLiteral("Saldo"), QRectF(300, 0, 80, 12), QStringLiteral("#,##0.00"));
        inf->pieInforme.alto = 12;
        // Left unnamed, this report sum is called "SumaSaldo": 1,000 + 2,500.50 + 0.01 = 3,500.51.
        inf->pieInforme.suma(QStringLiteral("Saldo"), QRectF(300, 0, 80, 12), QStringLiteral("#,##0.00"), Ambito::Informe);
        QPointer<VistaPrevia> vista = MostrarInforme(inf);
        QVERIFY(vista);
        QTRY_VERIFY(vista->corrida().terminada());
        QCOMPARE(srv.comandos(), QStringList{comando});
        QCOMPARE(Secuencia(vista->documento(), {"Numero", "Descripcion", "Saldo", "SumaSaldo"}),
                 (QStringList{"Numero=501", "Descripcion=FACTURAS ÑANDÚ", "Saldo=1,000.00", "Numero=502",
                              "Descripcion=FACTURAS ÑANDÚ", "Saldo=2,500.50", "Numero=503",
                              "Descripcion=FACTURAS ÑANDÚ", "Saldo=0.01", "SumaSaldo=3,500.51"}));
        delete vista;
    }

    // A data source whose command fails: its text in the "Error" box, and no window.
    void origenFallido()
    {
        ServidorPrueba srv;
        DialogosPrueba dialogos;
        // No table is attached, so the rows can only come from the command, and the command fails.
        auto inf = InformeRecibos(nullptr);
        inf->dcRepo.cadenaConexion = App().CadenaConexion;
        inf->dcRepo.comando = QStringLiteral("Exec zevRepNoExiste @Opcion=1");
        // MostrarInforme returns null on this failure and shows exactly one message, titled
        // "Error", whose text names the procedure.
        QVERIFY(!MostrarInforme(inf));
        QCOMPARE(dialogos.mensajes().size(), 1);
        QCOMPARE(dialogos.ultimoTitulo(), QStringLiteral("Error"));
        QVERIFY2(dialogos.ultimoMensaje().contains(QLatin1String("zevRepNoExiste")), qPrintable(dialogos.ultimoMensaje()));
        // No preview window may be left among the top-level widgets.
        for (QWidget* w : QApplication::topLevelWidgets())
            QVERIFY(!qobject_cast<VistaPrevia*>(w));
    }
};

// Creates the application and runs each private slot as a test. The moc include is needed because
// the class is declared in this .cpp file.
QTEST_MAIN(TstReporte)
#include "tst_reporte.moc"
