/*
 * Assembles bands shared by the receivable reports and paints a bar chart for a drawing item.
 * PiePaginaComun, EncabezadoCobros and ColumnasDetalle add named elements to Motor bands at fixed
 * point positions. LineasAlternas hooks the report start and each detail print so that line
 * backgrounds alternate. PintarGraficoBarras frames the box and writes the title, then gives each
 * series an equal panel; PintarPanel scales that panel's bars to its own range. TextoCentrado and
 * AltoDeLinea measure with the engine's report font on the painter's own device, so the sizes
 * match what is drawn.
 */
#include "layouts/PartesInformes.h"

#include "data/Formato.h"
#include "layouts/motor/Informe.h"
#include "layouts/motor/Pintor.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <memory>

void PiePaginaComun(Motor::Informe& informe, qreal ancho)
{
    Motor::Banda& pie = informe.piePagina;
    // The 34-point band holds a rule at 2 and the 24-point logo from 6 to 30, with two text rows
    // at 6 and 18.
    pie.alto = 34;
    pie.linea(QRectF(0, 2, ancho, 0));
    pie.imagen(QStringLiteral("LogCorp"), QRectF(0, 6, 24, 24));
    pie.etiqueta(QStringLiteral("lDerechos"), QRectF(30, 6, 300, 11),
                 QStringLiteral("BrevaluxionCobros · Cuentas por Cobrar · Todos los derechos reservados")).tamano = 6.5;
    pie.etiqueta(QStringLiteral("lUsuario"), QRectF(30, 18, 150, 11)).tamano = 6.5;
    pie.campo(Motor::CampoFechaInforme, QRectF(180, 18, 150, 11), QStringLiteral("dd-MMM-yyyy   HH:MM:SS")).tamano = 6.5;
    // The page-number box ends at the band's right edge and is right-aligned, so the number lines
    // up with the rule's end.
    Motor::Elemento& pagina = pie.pagina(QRectF(ancho - 160, 6, 160, 11));
    pagina.tamano = 6.5;
    pagina.alineacion = Qt::AlignRight | Qt::AlignVCenter;
}

void EncabezadoCobros(Motor::Banda& banda, const QString& titulo, bool moneda, qreal ancho)
{
    banda.alto = 70;
    banda.imagen(QStringLiteral("LogCorp"), QRectF(0, 0, 54, 54));
    // Both text boxes start at 62, just right of the 54-point logo, and span the rest of the
    // width.
    Motor::Elemento& empresa = banda.etiqueta(QStringLiteral("NomCorp"), QRectF(62, 0, ancho - 62, 16));
    empresa.negrita = true;
    empresa.tamano = 12;
    Motor::Elemento& reporte = banda.etiqueta(QStringLiteral("lReporte"), QRectF(62, 18, ancho - 62, 14), titulo);
    reporte.negrita = true;
    reporte.tamano = 10;
    banda.etiqueta(QStringLiteral("lFecha"), QRectF(62, 36, 40, 12), QStringLiteral("Fecha:")).negrita = true;
    banda.etiqueta(QStringLiteral("Fecha"), QRectF(104, 36, 120, 12));
    // Without moneda the label is simply left out; the band stays 70 points high either way.
    if (moneda) {
        banda.etiqueta(QStringLiteral("Moneda"), QRectF(230, 36, ancho - 230, 12));
    }
}

void LineasAlternas(Motor::Informe& informe)
{
    // The flag is held in a shared_ptr so that both closures see the same value after this
    // function returns. Resetting it at each start makes a rerun of the report begin with white
    // again.
    auto blanca = std::make_shared<bool>(false);
    informe.alIniciar.append([blanca](Motor::Informe&) { *blanca = false; });
    informe.detalle.alImprimir.append([blanca](Motor::Banda& b, const Motor::Fila&) {
        // White after silver (and for the first line), silver after white.
        *blanca = !*blanca;
        // Because the flag is flipped before use and reset to false, the first line gets white.
        b.fondo = *blanca ? QColor(Qt::white) : QColor(0xC0, 0xC0, 0xC0);
    });
}

QString GraficoBarras::descripcion() const
{
    // Missing values in a series read as 0 through value(i), so every series lists all categories.
    QStringList partes{titulo};
    for (const Serie& s : series) {
        QStringList barras;
        for (int i = 0; i < categorias.size(); ++i)
            barras << categorias[i] + QLatin1Char(' ') + Formato(s.valores.value(i), formato);
        partes << s.nombre + QStringLiteral(": ") + barras.join(QStringLiteral("; "));
    }
    return partes.join(QStringLiteral(" | "));
}

namespace {

// The bars' colours, one per category in turn: from the sound balances to the oldest ones.
const QColor ColoresBarras[] = {QColor(0x4C, 0x9A, 0x5B), QColor(0xC9, 0xB0, 0x3A), QColor(0xE0, 0x8A, 0x2E),
                                QColor(0xD0, 0x55, 0x2C), QColor(0x9C, 0x24, 0x24)};

// A text centred on `x` with its baseline at `y`, the font shrunk (not below 4.5 points) until it
// fits `ancho`.
void TextoCentrado(QPainter& p, const QString& texto, qreal x, qreal y, qreal ancho, qreal tamano, bool negrita = false)
{
    QFont f = Motor::FuenteInforme(p.device(), tamano, negrita);
    QFontMetricsF m(f, p.device());
    // The size drops in half-point steps and stops at 4.5 even if the text still overflows;
    // starting at 7, the sizes tried are 7, 6.5 and so on down to 4.5.
    while (m.horizontalAdvance(texto) > ancho && tamano > 4.5) {
        tamano -= 0.5;
        f = Motor::FuenteInforme(p.device(), tamano, negrita);
        m = QFontMetricsF(f, p.device());
    }
    p.setFont(f);
    // Subtracting half the measured width centres the text on x; y is the baseline.
    p.drawText(QPointF(x - m.horizontalAdvance(texto) / 2, y), texto);
}

qreal AltoDeLinea(const QPainter& p, qreal tamano)
{
    const QFontMetricsF m(Motor::FuenteInforme(p.device(), tamano), p.device());
    // Ascent plus descent, without leading, is used as one line's height in the panel layout.
    return m.ascent() + m.descent();
}

void PintarPanel(QPainter& p, const QRectF& caja, const GraficoBarras& g, const GraficoBarras::Serie& serie)
{
    p.setPen(Qt::black);
    const qreal linea = AltoDeLinea(p, 7);
    TextoCentrado(p, serie.nombre, caja.center().x(), caja.top() + linea, caja.width(), 8, true);
    // Room for the amounts over the highest bar and under the lowest, and the captions below.
    const QRectF barras(caja.left() + 4, caja.top() + 2 * linea + 4, caja.width() - 8, caja.height() - 4 * linea - 10);
    const int n = int(g.categorias.size());
    // With no categories or no room left, the panel shows only its caption.
    if (n == 0 || barras.height() <= 0)
        return;
    // Both extremes start at 0, so the zero line always falls inside the bar area; with all
    // amounts positive it sits at the bottom.
    double alto = 0, bajo = 0;
    for (int i = 0; i < n; ++i) {
        alto = std::max(alto, serie.valores.value(i));
        bajo = std::min(bajo, serie.valores.value(i));
    }
    // When every amount is 0 the range becomes 1, avoiding a division by zero; all bars then have
    // zero height.
    const double rango = alto - bajo > 0 ? alto - bajo : 1;
    // With alto 300, bajo -100 and a 200-point area, the range is 400 and zero sits 150 points
    // down. A value of 300 then reaches the top, and -100 reaches the bottom.
    const qreal cero = barras.top() + barras.height() * (alto / rango);
    const qreal hueco = barras.width() / n;
    for (int i = 0; i < n; ++i) {
        const double v = serie.valores.value(i);
        const qreal y = cero - barras.height() * (v / rango);
        // Each bar fills the middle 60% of its slot and spans from the zero line to its value,
        // upward or downward.
        const QRectF barra(barras.left() + i * hueco + hueco * 0.2, std::min(y, cero), hueco * 0.6, std::abs(y - cero));
        // Colours repeat every five categories.
        p.fillRect(barra, ColoresBarras[i % int(std::size(ColoresBarras))]);
        p.setPen(QPen(Qt::black, 0.4));
        // A zero-height bar gets no outline.
        if (barra.height() > 0)
            p.drawRect(barra);
        const qreal centro = barra.center().x();
        // The amount over a bar that rises, under one that falls.
        TextoCentrado(p, Formato(v, g.formato), centro, v < 0 ? barra.bottom() + linea : barra.top() - 3, hueco - 2, 7);
        // Captions sit two lines plus 2 points below the bar area, inside the room reserved at the
        // bottom.
        TextoCentrado(p, g.categorias[i], centro, barras.bottom() + 2 * linea + 2, hueco - 2, 7, true);
    }
    p.setPen(QPen(Qt::black, 0.8));
    p.drawLine(QPointF(barras.left(), cero), QPointF(barras.right(), cero));
}

} // namespace

void PintarGraficoBarras(QPainter& p, const QRectF& caja, const GraficoBarras& g)
{
    p.setPen(QPen(QColor(0x80, 0x80, 0x80), 0.5));
    p.setBrush(Qt::NoBrush);
    // The frame inside the box: a drawing item is clipped at its box.
    p.drawRect(caja.adjusted(0.5, 0.5, -0.5, -0.5));
    p.setPen(Qt::black);
    const qreal linea = AltoDeLinea(p, 9);
    TextoCentrado(p, g.titulo, caja.center().x(), caja.top() + linea + 2, caja.width() - 8, 9, true);
    // The body starts a line plus 8 points below the top, under the title.
    const QRectF cuerpo = caja.adjusted(6, linea + 8, -6, -4);
    if (g.series.isEmpty()) {
        TextoCentrado(p, QStringLiteral("Sin saldos que mostrar"), cuerpo.center().x(), cuerpo.center().y(), cuerpo.width(), 8);
        return;
    }
    const int n = int(g.series.size());
    // The series share the width equally; for example, two series in a 400-point body get 200
    // points each.
    const qreal ancho = cuerpo.width() / n;
    for (int i = 0; i < n; ++i) {
        const QRectF panel(cuerpo.left() + i * ancho, cuerpo.top(), ancho, cuerpo.height());
        // A separator is drawn on the left of every panel except the first.
        if (i > 0) {
            p.setPen(QPen(QColor(0xB0, 0xB0, 0xB0), 0.5));
            p.drawLine(panel.topLeft(), panel.bottomLeft());
        }
        // The 4-point inset on each side keeps the bars off the separators.
        PintarPanel(p, panel.adjusted(4, 0, -4, 0), g, g.series[i]);
    }
}

void ColumnasDetalle(Motor::Banda& cabecera, qreal arriba, Motor::Banda& detalle, const QList<ColumnaDetalle>& columnas)
{
    for (const ColumnaDetalle& c : columnas) {
        // Only the first character is checked; an empty format "" reads as '\0' and is not an
        // amount.
        const bool monto = *c.formato == '#';
        Motor::Elemento& t = cabecera.etiqueta(QStringLiteral("lCol%1").arg(QString::fromLatin1(c.campo)),
                                               QRectF(c.izquierda, arriba, c.ancho, 14), QString::fromLatin1(c.titulo));
        t.negrita = true;
        // The field takes the detail band's height at the time of the call, so detalle.alto must
        // be set before this runs.
        Motor::Elemento& e = detalle.campo(QString::fromLatin1(c.campo), QRectF(c.izquierda, 0, c.ancho, detalle.alto), QString::fromLatin1(c.formato));
        if (monto) {
            t.alineacion = Qt::AlignRight | Qt::AlignVCenter;
            e.alineacion = Qt::AlignRight | Qt::AlignVCenter;
        }
    }
}
