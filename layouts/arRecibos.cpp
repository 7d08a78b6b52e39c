#include "layouts/arRecibos.h"

#include "layouts/PartesInformes.h"
#include "layouts/motor/Informe.h"

#include <QHash>
#include <algorithm>
#include <cmath>

namespace {

constexpr Qt::Alignment Derecha = Qt::AlignRight | Qt::AlignVCenter;
const QString Montos = QStringLiteral("#,##0.00");
const QString Fechas = QStringLiteral("dd-mm-yyyy");
// Letter paper upright, half an inch on every side.
constexpr qreal Margen = 36;
constexpr qreal Ancho = 612 - 2 * Margen;
// Detail lines, captions and totals. Letters are drawn in whole points: a size in between is
// drawn as the next whole one, wider than measured.
constexpr qreal LetraDetalle = 6;
constexpr qreal LetraTitulos = 7;
constexpr qreal LetraTotales = 6;
constexpr qreal LetraMinima = 4;
constexpr qreal AltoLinea = 10;

// One column: its caption, the result column under it, where it starts and how wide it is.
struct Columna {
    const char* titulo;
    const char* campo;
    qreal izquierda;
    qreal ancho;
    const char* formato;
};

bool EsMonto(const Columna& c) { return *c.formato == '#'; }

// The width of a text in DejaVu Sans (or its bold face), in ems: digits, separators and signs as
// the font draws them, anything else as a wide letter.
qreal Emes(const QString& texto, bool negrita)
{
    qreal r = 0;
    for (const QChar c : texto) {
        if (c.isDigit())
            r += negrita ? 0.696 : 0.637;
        else if (c == QLatin1Char(',') || c == QLatin1Char('.') || c == QLatin1Char(' '))
            r += negrita ? 0.381 : 0.318;
        else if (c == QLatin1Char('-'))
            r += negrita ? 0.416 : 0.361;
        else
            r += 0.78;
    }
    return r;
}

// An amount is never cut: when it is wider than its box it is printed in the largest whole-point
// letter that fits, down to LetraMinima.
void MontosCompletos(Motor::Banda& banda)
{
    QHash<QString, qreal> tamanos;
    for (const Motor::Elemento& e : banda.elementos)
        if ((e.tipo == Motor::Elemento::Tipo::Campo || e.tipo == Motor::Elemento::Tipo::Suma) && e.formato == Montos)
            tamanos.insert(e.nombre, e.tamano);
    banda.alImprimir.append([tamanos](Motor::Banda& b, const Motor::Fila&) {
        for (auto i = tamanos.cbegin(); i != tamanos.cend(); ++i) {
            Motor::Elemento* e = b.elemento(i.key());
            const qreal emes = Emes(e->texto, e->negrita);
            const qreal cabe = emes > 0 ? std::floor((e->caja.width() - 0.5) / emes) : i.value();
            e->tamano = std::clamp(cabe, LetraMinima, i.value());
        }
    });
}

// The report common to the three types: margins, page header, detail fields, grand totals and
// page footer. `altoEncabezado`: the page header's height.
std::shared_ptr<Motor::Informe> Recibos(const char* nombre, qreal altoEncabezado)
{
    auto informe = std::make_shared<Motor::Informe>(QString::fromLatin1(nombre), QStringLiteral("Reporte de Recibos"));
    informe->orientacion = QPageLayout::Portrait;
    informe->margenes = QMarginsF(Margen, Margen, Margen, Margen);
    informe->alIniciar.append([](Motor::Informe& i) { i.margenes = QMarginsF(Margen, Margen, Margen, Margen); });

    informe->encabezadoInforme.alto = 0;

    Motor::Banda& pagina = informe->encabezadoPagina;
    pagina.alto = altoEncabezado;
    pagina.imagen(QStringLiteral("LogCorp"), QRectF(0, 0, 54, 45));
    const char* const etiquetas[] = {"NomCorp", "lReporte", "lRangos", "lTipo", "Opciones"};
    for (int i = 0; i < 5; ++i) {
        Motor::Elemento& e = pagina.etiqueta(QString::fromLatin1(etiquetas[i]), QRectF(58.5, 9 * i, Ancho - 58.5, 9));
        e.tamano = 7;
        e.negrita = i < 2;
    }
    pagina.fijarTexto(QStringLiteral("lReporte"), QStringLiteral("REPORTE DE RECIBOS"));

    PiePaginaComun(*informe, Ancho);
    return informe;
}

// The captions of the columns at `arriba`, and a rule under them as wide as the columns.
void Titulos(Motor::Banda& banda, const QList<Columna>& columnas, qreal arriba)
{
    const qreal desde = columnas.first().izquierda;
    const qreal hasta = columnas.last().izquierda + columnas.last().ancho;
    for (const Columna& c : columnas) {
        Motor::Elemento& t = banda.etiqueta(QStringLiteral("l") + QString::fromLatin1(c.titulo), QRectF(c.izquierda, arriba, c.ancho, 11),
                                            QString::fromLatin1(c.titulo));
        t.negrita = true;
        t.tamano = LetraTitulos;
        if (EsMonto(c))
            t.alineacion = Derecha;
    }
    banda.linea(QRectF(desde, arriba + 12, hasta - desde, 0));
}

void Detalle(Motor::Informe& informe, const QList<Columna>& columnas)
{
    Motor::Banda& detalle = informe.detalle;
    detalle.alto = AltoLinea;
    for (const Columna& c : columnas) {
        Motor::Elemento& e = detalle.campo(QString::fromLatin1(c.campo), QRectF(c.izquierda, 0, c.ancho, AltoLinea),
                                           QString::fromLatin1(c.formato));
        e.tamano = LetraDetalle;
        if (EsMonto(c))
            e.alineacion = Derecha;
    }
    MontosCompletos(detalle);
    LineasAlternas(informe);
}

// The sums of the amount columns from `arriba`, named with `prefijo` and the column, a rule over
// them. A total is wider than its column's lines, so the totals take two lines, the last column's
// on the lower one and the others alternating up and down: each ends under its column and has
// the column to its left as room as well, so that it prints at the lines' size.
void Sumas(Motor::Banda& banda, const QList<Columna>& columnas, qreal arriba, Motor::Ambito ambito, const QString& prefijo)
{
    QList<Columna> montos;
    for (const Columna& c : columnas)
        if (EsMonto(c))
            montos << c;
    qreal desde = Ancho;
    qreal hasta = 0;
    for (int k = 0; k < montos.size(); ++k) {
        const Columna& c = montos[k];
        const qreal izquierda = k > 0 ? montos[k - 1].izquierda : std::max<qreal>(0, c.izquierda - c.ancho);
        const qreal linea = (montos.size() - 1 - k) % 2 == 0 ? 1 : 0;
        const QRectF caja(izquierda, arriba + linea * AltoLinea, c.izquierda + c.ancho - izquierda, AltoLinea);
        Motor::Elemento& s = banda.suma(QString::fromLatin1(c.campo), caja, Montos, ambito);
        s.nombre = prefijo + QString::fromLatin1(c.campo);
        s.negrita = true;
        s.tamano = LetraTotales;
        desde = std::min(desde, c.izquierda);
        hasta = std::max(hasta, c.izquierda + c.ancho);
    }
    banda.linea(QRectF(desde, arriba - 2, hasta - desde, 0));
    MontosCompletos(banda);
}

// The height of a band whose totals start at `arriba`: their two lines and a little room.
constexpr qreal AltoTotales(qreal arriba) { return arriba + 2 * AltoLinea + 2; }

// The grand totals at the end of the report.
void TotalesGenerales(Motor::Informe& informe, const QList<Columna>& columnas)
{
    Motor::Banda& pie = informe.pieInforme;
    pie.alto = AltoTotales(5);
    Sumas(pie, columnas, 5, Motor::Ambito::Informe, QStringLiteral("t"));
}

} // namespace

std::shared_ptr<Motor::Informe> arRecibos01()
{
    const QList<Columna> columnas = {
        {"Serie", "Serie", 0, 40.5, ""},
        {"Descripcion", "Descripcion", 40.5, 90, ""},
        {"Numero", "Numero", 130.5, 36, ""},
        {"Fecha", "Fecha", 166.5, 36, "dd-mm-yyyy"},
        {"Codigo", "Codigo", 202.5, 36, ""},
        {"Cliente", "Cliente", 238.5, 198, ""},
        {"Monto", "Valor", 436.5, 36, "#,##0.00"},
        {"Abonos", "Abono", 472.5, 36, "#,##0.00"},
        {"Saldo", "Saldo", 508.5, Ancho - 508.5, "#,##0.00"},
    };
    std::shared_ptr<Motor::Informe> informe = Recibos("arRecibos01", 48);

    Motor::Grupo& series =
        informe->agregarGrupo(QStringLiteral("SERIE"), QStringLiteral("ghSeries"), 18, QStringLiteral("gfSeries"), AltoTotales(3));
    series.encabezado.repetir = true;
    Titulos(series.encabezado, columnas, 3);
    Detalle(*informe, columnas);

    Motor::Banda& pie = series.pie;
    Motor::Elemento& descripcion = pie.campo(QStringLiteral("Descripcion"), QRectF(346.5, 3, 90, AltoLinea));
    descripcion.nombre = QStringLiteral("gfDescripcion");
    descripcion.negrita = true;
    descripcion.tamano = LetraTotales;
    Sumas(pie, columnas, 3, Motor::Ambito::Grupo, QStringLiteral("s"));

    TotalesGenerales(*informe, columnas);
    return informe;
}

std::shared_ptr<Motor::Informe> arRecibos02()
{
    const QList<Columna> columnas = {
        {"Fecha", "Fecha", 0, 36, "dd-mm-yyyy"},
        {"Serie", "Serie", 36, 40.5, ""},
        {"Descripcion", "Descripcion", 76.5, 90, ""},
        {"Monto", "Valor", 166.5, 36, "#,##0.00"},
        {"Abonos", "Abono", 202.5, 36, "#,##0.00"},
        {"Saldo", "Saldo", 238.5, 36, "#,##0.00"},
    };
    std::shared_ptr<Motor::Informe> informe = Recibos("arRecibos02", 48);

    Motor::Grupo& fechas =
        informe->agregarGrupo(QStringLiteral("Fecha"), QStringLiteral("ghSeries"), 18, QStringLiteral("gfSeries"), AltoTotales(3));
    fechas.encabezado.repetir = true;
    Titulos(fechas.encabezado, columnas, 3);
    Detalle(*informe, columnas);

    Motor::Banda& pie = fechas.pie;
    Motor::Elemento& fecha = pie.campo(QStringLiteral("Fecha"), QRectF(130.5, 3, 36, AltoLinea), Fechas);
    fecha.nombre = QStringLiteral("gfFecha");
    fecha.tamano = LetraDetalle;
    Sumas(pie, columnas, 3, Motor::Ambito::Grupo, QStringLiteral("s"));

    TotalesGenerales(*informe, columnas);
    return informe;
}

std::shared_ptr<Motor::Informe> arRecibos03()
{
    const QList<Columna> columnas = {
        {"Serie", "Serie", 36, 40.5, ""},
        {"Descripcion", "Descripcion", 76.5, 90, ""},
        {"Monto", "Valor", 166.5, 36, "#,##0.00"},
        {"Abonos", "Abono", 202.5, 36, "#,##0.00"},
        {"Saldo", "Saldo", 238.5, 36, "#,##0.00"},
    };
    std::shared_ptr<Motor::Informe> informe = Recibos("arRecibos03", 80);
    Titulos(informe->encabezadoPagina, columnas, 63);
    Detalle(*informe, columnas);
    TotalesGenerales(*informe, columnas);
    return informe;
}
