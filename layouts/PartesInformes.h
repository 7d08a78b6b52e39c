#pragma once
// Pieces the receivable reports share: the page footer (small logo, rights line, page number,
// the run's date and time, the user), the report header of the collection reports (logo,
// company, title, date and an optional second label), detail lines alternating white and
// silver, and a bar chart of amounts painted by a drawing item.

#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

class QPainter;

namespace Motor {
class Banda;
class Informe;
}

// The page footer across `ancho` points.
void PiePaginaComun(Motor::Informe& informe, qreal ancho);
// LogCorp, NomCorp, lReporte with `titulo`, and the labels Fecha and (with `moneda`) Moneda that
// the screen fills; the band is `ancho` points wide.
void EncabezadoCobros(Motor::Banda& banda, const QString& titulo, bool moneda, qreal ancho);
// Detail lines alternate white and silver, the first one white.
void LineasAlternas(Motor::Informe& informe);

// A column of a report's detail: its caption, its result column, where it starts and how wide it
// is (points), its format; an amount (a format starting with '#') is right-aligned.
struct ColumnaDetalle {
    const char* titulo;
    const char* campo;
    qreal izquierda;
    qreal ancho;
    const char* formato;
};
// The columns' captions in `cabecera`, `arriba` points down (bold, each named "lCol" and its
// result column), and their fields in `detalle`, as high as the band.
void ColumnasDetalle(Motor::Banda& cabecera, qreal arriba, Motor::Banda& detalle, const QList<ColumnaDetalle>& columnas);

// A bar chart of amounts: one panel per series (a currency), side by side, each on its own scale
// (amounts of different currencies are never compared); in each panel one bar per category, its
// amount written on it. Negative amounts (credit balances) go below the zero line.
struct GraficoBarras {
    struct Serie {
        QString nombre;            // the panel's caption
        QList<double> valores;     // one per category
    };
    QString titulo;
    QStringList categorias;
    QList<Serie> series;
    QString formato = QStringLiteral("#,##0.00");

    // What the chart shows, in words: "titulo | serie: categoria importe; ... | ...".
    QString descripcion() const;
};

// Paints the chart into `caja` (points, the painter scaled to points as the report engine's
// drawing items get it). With no series it says that there is nothing to show.
void PintarGraficoBarras(QPainter& pintor, const QRectF& caja, const GraficoBarras& grafico);
