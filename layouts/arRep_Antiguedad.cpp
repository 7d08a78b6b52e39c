/*
 * Builds the two receivables-by-age layouts from one routine, `Construir`; the flag adds an outer
 * salesperson group with its own totals. The printed detail line and its captions both come from
 * the `Columnas` table. The footer sums come from `Sumados`, and the export column list is built
 * from both. One `TotalesPorMoneda` is shared by three callbacks. `alIniciar` empties it at the
 * start of each run. Each printed detail row adds to it. The report footer reads it last to draw
 * the chart, so the chart reflects only the rows printed in that run.
 */
#include "layouts/arRep_Antiguedad.h"

#include "layouts/PartesInformes.h"
#include "layouts/motor/Informe.h"

#include <QHash>
#include <cmath>

namespace {

constexpr Qt::Alignment Derecha = Qt::AlignRight | Qt::AlignVCenter;
const QString Montos = QStringLiteral("#,##0.00");
// Letter paper on its side, half an inch on every side.
constexpr qreal Ancho = 720;
// Where the amounts start: the rules of the totals run from here to the right edge.
constexpr qreal InicioMontos = 296;

// One column of the detail line, in points from the left margin; a format starting with '#' marks
// an amount.
struct Columna {
    const char* titulo;        // the caption over it; empty: it shares the caption before it
    const char* campo;
    qreal izquierda;
    qreal ancho;
    const char* formato;
};

// The detail line, left to right. The caption of POSTFE is the layout's own.
const Columna Columnas[] = {
    {"TRANSACCION", "CXC_TRANSACCION", 0, 20, ""},
    {"", "DESCRIPCION", 22, 76, ""},
    {"NUMERO", "NUMERO", 100, 42, ""},
    {"FECHA", "FECHA", 144, 38, "dd-mmm-yy"},
    {"VENCE", "VENCE", 184, 38, "dd-mmm-yy"},
    {"DD", "DD", 224, 20, ""},
    {"DE", "DE", 246, 20, ""},
    {"DV", "DV", 268, 20, ""},
    {"RETENCIONES", "POSTFE", 296, 62, "#,##0.00"},
    {"SALDO ACTUAL", "SALDO", 360, 58, "#,##0.00"},
    {"SALDO VIGENTE", "A0", 420, 60, "#,##0.00"},
    {"A 30 DIAS", "A30", 482, 55, "#,##0.00"},
    {"A 60 DIAS", "A60", 539, 55, "#,##0.00"},
    {"A 90 DIAS", "A90", 596, 55, "#,##0.00"},
    {"A 120 DIAS O MAS", "A120", 653, 67, "#,##0.00"},
};

// An empty format is just its terminating zero, so a column without a format is never an amount.
bool EsMonto(const Columna& c) { return *c.formato == '#'; }
// Amounts, plus the two-letter fields (DD, DE, DV), are right-aligned; A0 also has two letters but
// is already an amount.
bool AlineadaDerecha(const Columna& c) { return EsMonto(c) || QLatin1String(c.campo).size() == 2; }

// The columns summed in every footer, in the order they print and are exported.
const char* const Sumados[] = {"POSTFE", "SALDO", "A0", "A30", "A60", "A90", "A120"};
// The age-bracket columns, in the same order as the categories of `TramosAntiguedad`;
// `TotalesPorMoneda` indexes its five sums by this order.
const char* const Tramos[] = {"A0", "A30", "A60", "A90", "A120"};

// Linear search by field name; a name not in the table yields the first column (CXC_TRANSACCION,
// at 0, width 20) instead of failing.
const Columna& ColumnaDe(const char* campo)
{
    for (const Columna& c : Columnas)
        if (qstrcmp(c.campo, campo) == 0)
            return c;
    return Columnas[0];
}

// A bold label, size 8 unless given, returned so the caller can adjust it further.
Motor::Elemento& Titulo(Motor::Banda& b, const QString& nombre, const QRectF& caja, const QString& texto, qreal tamano = 8)
{
    Motor::Elemento& e = b.etiqueta(nombre, caja, texto);
    e.negrita = true;
    e.tamano = tamano;
    return e;
}

// The seven sums of a footer at height `y`, named `prefijo` + column ("tcSALDO").
void Sumas(Motor::Banda& b, const QString& prefijo, qreal y, Motor::Ambito ambito, qreal tamano = 7)
{
    // Each sum sits under its own column; the prefix keeps the same field apart in different
    // footers, so SALDO becomes tvSALDO, tcSALDO or tgSALDO.
    for (const char* campo : Sumados) {
        const Columna& c = ColumnaDe(campo);
        Motor::Elemento& e = b.suma(QString::fromLatin1(campo), QRectF(c.izquierda, y, c.ancho, 13), Montos, ambito);
        e.nombre = prefijo + QString::fromLatin1(campo);
        e.negrita = true;
        e.tamano = tamano;
    }
}

// The balances of each age bracket per currency, gathered line by line for the chart.
struct TotalesPorMoneda {
    QStringList monedas;                       // in the order they first appear
    // Per currency, five running sums in `Tramos` order.
    QHash<QString, QList<double>> tramos;

    // The currency is trimmed, so "USD " and "USD" add together; a blank currency is gathered
    // under the empty key.
    void sumar(const Motor::Fila& fila)
    {
        const QString moneda = fila.valor(QStringLiteral("MONEDA")).toString().trimmed();
        // The first row of a currency records its place in `monedas` and starts its five sums at
        // zero.
        if (!tramos.contains(moneda)) {
            monedas << moneda;
            tramos.insert(moneda, QList<double>(int(std::size(Tramos)), 0));
        }
        QList<double>& t = tramos[moneda];
        for (int i = 0; i < int(std::size(Tramos)); ++i)
            t[i] += Motor::NumeroDeValor(fila.valor(QString::fromLatin1(Tramos[i])));
    }

    // One series per currency, in order of first appearance, over the five bracket categories.
    GraficoBarras grafico() const
    {
        GraficoBarras g;
        g.titulo = QStringLiteral("SALDOS POR ANTIGÜEDAD");
        g.categorias = TramosAntiguedad();
        for (const QString& m : monedas) {
            QList<double> valores = tramos.value(m);
            // Amounts to the cent, as the columns print them.
            for (double& v : valores)
                v = std::round(v * 100) / 100;
            // The empty-currency series gets its own caption instead of a bare prefix.
            g.series.append({m.isEmpty() ? QStringLiteral("SIN MONEDA") : QStringLiteral("MONEDA: ") + m, valores});
        }
        return g;
    }
};

// `nombre` is the layout's name; `porVendedor` adds the salesperson group, its footer, its export
// columns and the other caption of POSTFE.
std::shared_ptr<Motor::Informe> Construir(const char* nombre, bool porVendedor)
{
    auto informe = std::make_shared<Motor::Informe>(QString::fromLatin1(nombre), QStringLiteral("Reporte de Saldo por Antiguedad"));
    // 36 points is half an inch; with the landscape letter page this leaves the 720-point width
    // the columns are laid out on.
    const QMarginsF margenes(36, 36, 36, 36);
    auto totales = std::make_shared<TotalesPorMoneda>();
    // Each run sets the page again and clears the chart totals, so running the same layout twice
    // does not add the second run onto the first.
    informe->alIniciar.append([margenes, totales](Motor::Informe& i) {
        i.orientacion = QPageLayout::Landscape;
        i.margenes = margenes;
        *totales = TotalesPorMoneda{};
    });
    // Also set on the layout itself, so it has its page before any run.
    informe->orientacion = QPageLayout::Landscape;
    informe->margenes = margenes;

    Motor::Banda& cabeza = informe->encabezadoInforme;
    cabeza.alto = 80;
    cabeza.imagen(QStringLiteral("LogCorp"), QRectF(0, 0, 54, 54));
    // Company name in 12 points, and the range, type and options lines below it, are left without
    // text here.
    Titulo(cabeza, QStringLiteral("NomCorp"), QRectF(62, 0, Ancho - 62, 16), QString(), 12);
    Titulo(cabeza, QStringLiteral("lReporte"), QRectF(62, 18, Ancho - 62, 14), QStringLiteral("REPORTE DE SALDOS POR ANTIGÜEDAD"), 10);
    Titulo(cabeza, QStringLiteral("lRangos"), QRectF(62, 36, 300, 12), QString());
    Titulo(cabeza, QStringLiteral("lTipo"), QRectF(62, 50, Ancho - 62, 12), QString());
    cabeza.etiqueta(QStringLiteral("Opciones"), QRectF(62, 64, Ancho - 62, 12));

    // Added before the client group, so the client group is created inside it.
    if (porVendedor) {
        Motor::Grupo& vendedores = informe->agregarGrupo(QStringLiteral("IDVENDEDOR"), QStringLiteral("ghVendedores"), 22,
                                                         QStringLiteral("gfVendedores"), 26);
        Motor::Banda& cv = vendedores.encabezado;
        Titulo(cv, QStringLiteral("lCartera"), QRectF(0, 5, 126, 13), QStringLiteral("CARTERA DEL VENDEDOR:"));
        cv.campo(QStringLiteral("IDVENDEDOR"), QRectF(128, 5, 50, 13)).negrita = true;
        cv.campo(QStringLiteral("VENDEDOR"), QRectF(180, 5, Ancho - 180, 13)).negrita = true;
        cv.linea(QRectF(0, 20, Ancho, 0), 1);
        Motor::Banda& pv = vendedores.pie;
        // The rule spans only the amounts, from 296 to the right edge, 424 points.
        pv.linea(QRectF(InicioMontos, 2, Ancho - InicioMontos, 0));
        // The caption ends at 292, four points short of the first amount.
        Titulo(pv, QStringLiteral("lTotalVendedor"), QRectF(150, 6, InicioMontos - 154, 13), QStringLiteral("TOTAL VENDEDOR:"))
            .alineacion = Derecha;
        Sumas(pv, QStringLiteral("tv"), 6, Motor::Ambito::Grupo);
        pv.linea(QRectF(InicioMontos, 21, Ancho - InicioMontos, 0), 1);
    }

    // Grouped on CLIENTE: the header holds the client line at 3 and the column captions at 21; the
    // footer holds the client totals.
    Motor::Grupo& clientes = informe->agregarGrupo(QStringLiteral("CLIENTE"), QStringLiteral("ghClientes"), 38,
                                                   QStringLiteral("gfClientes"), 24);
    Motor::Banda& cc = clientes.encabezado;
    // A client's lines that run on to the next page keep their captions.
    cc.repetir = true;
    Titulo(cc, QStringLiteral("lCliente"), QRectF(0, 3, 46, 13), QStringLiteral("CLIENTE:"));
    cc.campo(QStringLiteral("CLIENTE"), QRectF(48, 3, 38, 13)).negrita = true;
    cc.campo(QStringLiteral("NOMBRE"), QRectF(88, 3, 300, 13)).negrita = true;
    Titulo(cc, QStringLiteral("lDias"), QRectF(396, 3, 76, 13), QStringLiteral("DIAS CREDITO:"));
    cc.campo(QStringLiteral("DIAS"), QRectF(474, 3, 30, 13));
    Titulo(cc, QStringLiteral("lLimite"), QRectF(516, 3, 104, 13), QStringLiteral("LIMITE DE CREDITO:"));
    Motor::Elemento& limite = cc.campo(QStringLiteral("LIMITE"), QRectF(620, 3, 100, 13), Montos);
    limite.alineacion = Derecha;

    Motor::Banda& detalle = informe->detalle;
    detalle.alto = 12;
    // The captions go into the client header rather than the page header, so they print, and
    // repeat, with each client.
    for (const Columna& c : Columnas) {
        // An empty caption (DESCRIPCION) adds only the detail field; its caption comes from the
        // column before.
        if (*c.titulo) {
            // The caption spans the columns that share it.
            qreal ancho = c.ancho;
            // TRANSACCION's caption is widened to cover DESCRIPCION too: 22 + 76 − 0 = 98 points.
            if (qstrcmp(c.campo, "CXC_TRANSACCION") == 0)
                ancho = ColumnaDe("DESCRIPCION").izquierda + ColumnaDe("DESCRIPCION").ancho - c.izquierda;
            const bool retenciones = qstrcmp(c.campo, "POSTFE") == 0;
            // In the salesperson layout the POSTFE column is captioned "POST FECHADOS"; otherwise
            // it takes the table's "RETENCIONES".
            const QString titulo = retenciones && porVendedor ? QStringLiteral("POST FECHADOS") : QString::fromLatin1(c.titulo);
            // Captions are named "c" plus the field (cSALDO), in 6-point type.
            Motor::Elemento& t =
                Titulo(cc, QStringLiteral("c") + QString::fromLatin1(c.campo), QRectF(c.izquierda, 21, ancho, 12), titulo, 6);
            if (AlineadaDerecha(c))
                t.alineacion = Derecha;
        }
        Motor::Elemento& e = detalle.campo(QString::fromLatin1(c.campo), QRectF(c.izquierda, 0, c.ancho, 12), QString::fromLatin1(c.formato));
        e.tamano = 7;
        if (AlineadaDerecha(c))
            e.alineacion = Derecha;
    }
    // The rule at 35 closes the 38-point client header under the captions.
    cc.linea(QRectF(0, 35, Ancho, 0));
    LineasAlternas(*informe);
    // Every detail row printed feeds the chart's per-currency totals.
    detalle.alImprimir.append([totales](Motor::Banda&, const Motor::Fila& fila) { totales->sumar(fila); });

    Motor::Banda& pc = clientes.pie;
    pc.linea(QRectF(InicioMontos, 2, Ancho - InicioMontos, 0));
    Titulo(pc, QStringLiteral("lTotalCliente"), QRectF(150, 5, InicioMontos - 154, 13), QStringLiteral("TOTAL CLIENTE:")).alineacion =
        Derecha;
    // Client totals are group-scoped sums named tcPOSTFE … tcA120.
    Sumas(pc, QStringLiteral("tc"), 5, Motor::Ambito::Grupo);
    pc.linea(QRectF(InicioMontos, 20, Ancho - InicioMontos, 0));

    PiePaginaComun(*informe, Ancho);

    Motor::Banda& fin = informe->pieInforme;
    // 216 points holds the totals between the rules at 4 and 27 and the 176-point chart starting
    // at 38.
    fin.alto = 216;
    fin.linea(QRectF(InicioMontos, 4, Ancho - InicioMontos, 0), 1);
    // The grand-total caption is created with no text here.
    Titulo(fin, QStringLiteral("lTotal"), QRectF(60, 8, InicioMontos - 64, 13), QString()).alineacion = Derecha;
    // The grand totals a little smaller: they are the longest amounts of the report.
    Sumas(fin, QStringLiteral("tg"), 8, Motor::Ambito::Informe, 6.5);
    // Two rules three points apart close the grand totals.
    fin.linea(QRectF(InicioMontos, 24, Ancho - InicioMontos, 0), 1);
    fin.linea(QRectF(InicioMontos, 27, Ancho - InicioMontos, 0), 1);
    // A placeholder for the chart; its text and drawing are set only when the footer prints.
    fin.dibujo(QString::fromLatin1(GraficoAntiguedad), QRectF(0, 38, Ancho, 176));
    // Runs once the last detail row has been counted; if the chart item is not in the band,
    // nothing is drawn.
    fin.alImprimir.append([totales](Motor::Banda& b, const Motor::Fila&) {
        Motor::Elemento* grafico = b.elemento(QString::fromLatin1(GraficoAntiguedad));
        if (!grafico)
            return;
        const GraficoBarras g = totales->grafico();
        grafico->texto = g.descripcion();
        // The drawing captures its own copy of the chart data, not the shared totals.
        grafico->dibujo = [g](QPainter& p, const QRectF& caja) { PintarGraficoBarras(p, caja, g); };
    });

    // The same rows as a workbook from the preview window.
    informe->libro.nombre = QStringLiteral("Saldo por Antiguedad");
    // Export columns: salesperson, then client data, then document data, then the seven amounts.
    QList<Motor::ColumnaLibro>& libro = informe->libro.columnas;
    if (porVendedor)
        libro << Motor::ColumnaLibro{QStringLiteral("IDVENDEDOR"), QStringLiteral("VENDEDOR"), QString()}
              << Motor::ColumnaLibro{QStringLiteral("VENDEDOR"), QStringLiteral("NOMBRE DEL VENDEDOR"), QString()};
    // CLIENTE is given the "@" format, unlike the other text columns.
    libro << Motor::ColumnaLibro{QStringLiteral("CLIENTE"), QStringLiteral("CLIENTE"), QStringLiteral("@")}
          << Motor::ColumnaLibro{QStringLiteral("NOMBRE"), QStringLiteral("NOMBRE"), QString()}
          << Motor::ColumnaLibro{QStringLiteral("DIAS"), QStringLiteral("DIAS CREDITO"), QString()}
          << Motor::ColumnaLibro{QStringLiteral("LIMITE"), QStringLiteral("LIMITE DE CREDITO"), QStringLiteral("##,##0.00")}
          << Motor::ColumnaLibro{QStringLiteral("MONEDA"), QStringLiteral("MONEDA"), QString()}
          << Motor::ColumnaLibro{QStringLiteral("CXC_TRANSACCION"), QStringLiteral("TRANSACCION"), QString()}
          << Motor::ColumnaLibro{QStringLiteral("DESCRIPCION"), QStringLiteral("DESCRIPCION"), QString()}
          << Motor::ColumnaLibro{QStringLiteral("NUMERO"), QStringLiteral("NUMERO"), QString()}
          << Motor::ColumnaLibro{QStringLiteral("FECHA"), QStringLiteral("FECHA"), QStringLiteral("dd-MMM-yyyy")}
          << Motor::ColumnaLibro{QStringLiteral("VENCE"), QStringLiteral("VENCE"), QStringLiteral("dd-MMM-yyyy")}
          << Motor::ColumnaLibro{QStringLiteral("DD"), QStringLiteral("DD"), QString()}
          << Motor::ColumnaLibro{QStringLiteral("DE"), QStringLiteral("DE"), QString()}
          << Motor::ColumnaLibro{QStringLiteral("DV"), QStringLiteral("DV"), QString()};
    // The amounts follow `Sumados`, captioned as printed, including the POSTFE caption of the
    // salesperson layout.
    for (const char* campo : Sumados) {
        const Columna& c = ColumnaDe(campo);
        const bool retenciones = qstrcmp(campo, "POSTFE") == 0;
        libro << Motor::ColumnaLibro{QString::fromLatin1(campo),
                                     retenciones && porVendedor ? QStringLiteral("POST FECHADOS") : QString::fromLatin1(c.titulo),
                                     QStringLiteral("##,##0.00")};
    }
    return informe;
}

} // namespace

// Five categories matching `Tramos`: A0 is "Vigente", A120 is "91+".
QStringList TramosAntiguedad()
{
    return {QStringLiteral("Vigente"), QStringLiteral("1–30"), QStringLiteral("31–60"), QStringLiteral("61–90"), QStringLiteral("91+")};
}

std::shared_ptr<Motor::Informe> arRep_Antiguedad() { return Construir("arRep_Antiguedad", false); }

std::shared_ptr<Motor::Informe> arRep_AntiguedadVendedor() { return Construir("arRep_AntiguedadVendedor", true); }
