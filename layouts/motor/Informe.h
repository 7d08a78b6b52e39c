#pragma once
// The banded report engine: a layout (Informe) is made of bands (report header and footer, page
// header and footer, nested group headers and footers, the detail band), each holding positioned
// items: labels, fields bound to result columns, sums, images, rules and the page number.
// Positions and sizes are in points (1/72 inch) from the band's top-left corner.
//
// A layout is built once, then the screen that runs it sets its data source (dcRepo), the texts of
// its labels and its pictures, and hands it to a run (Corrida, Documento.h) or to the preview
// window (VistaPrevia.h), which own it from then on.
//
// Hooks stand for the events of the report: alIniciar runs once when the report starts (page
// orientation, margins, resetting a running state); each band's alImprimir runs every time the band
// is about to be printed, after its fields and sums have their texts, and may change those texts,
// the band's background, or hide the band for this printing.
//
// A drawing item (Banda::dibujo) paints whatever it likes into its box with a QPainter (a chart):
// the painting routine the band holds when it is printed goes into the page as it stands, so a
// hook that sets it from the rows seen so far fixes what that page shows.
//
// A layout may also offer its rows as a workbook (Informe::libro): the columns to write, with
// their headers and formats; the preview window then offers the workbook beside the PDF.

#include "data/DbGateway.h"
#include "data/HojaCalculo.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QSharedPointer>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

class QPainter;

namespace Motor {

// The font every report is printed with: present on any machine with the DejaVu fonts.
inline const QString FuenteInformes = QStringLiteral("DejaVu Sans");
// A field bound to this column, when the data has none of that name, shows the date and time
// the run began.
inline const QString CampoFechaInforme = QStringLiteral("REPORTDATE");
// The text pattern of a page-number item.
inline const QString PaginaDeTotal = QStringLiteral("PAGINA: {pagina} DE: {paginas}");

// Over which rows a sum runs: the group whose header or footer holds it, or the whole report.
enum class Ambito { Grupo, Informe };

// Paints a drawing item: the painter's unit is one point from the page's top-left corner, the
// box is where the item stands on the page. Fonts are sized for the painter's device (see
// FuenteInforme in Pintor.h).
using Pintura = std::function<void(QPainter&, const QRectF&)>;

struct Elemento {
    enum class Tipo { Etiqueta, Campo, Suma, Imagen, Linea, Pagina, Dibujo };

    Tipo tipo = Tipo::Etiqueta;
    QString nombre;
    // Box in points from the band's top-left corner. A rule goes from the box's top-left to its
    // bottom-right corner (height 0: a horizontal rule).
    QRectF caja;
    // Labels: their text. Fields and sums: the text of the current printing (set by the engine
    // before the band's hooks run). Page items: filled in from `formato`.
    QString texto;
    QString columna;           // fields and sums: the result column
    QString formato;           // fields and sums: the format pattern; page items: the text pattern
    Ambito ambito = Ambito::Grupo;
    QImage imagen;
    qreal tamano = 8;          // font size in points
    bool negrita = false;
    Qt::Alignment alineacion = Qt::AlignLeft | Qt::AlignVCenter;
    QColor color = QColor(Qt::black);
    qreal grosor = 0.5;        // rules: line width in points
    bool visible = true;
    // Labels and fields: a text wider than its box goes on in further lines, broken between
    // words, under the first; the band grows to hold them (other texts are cut at the box).
    bool ajustar = false;
    // Drawing items: the routine that paints the box (none: nothing is placed). Their `texto`
    // describes what they show in words and goes into the page with them.
    Pintura dibujo;
};

// The current row of a run, as the hooks see it.
class Fila {
public:
    Fila() = default;
    Fila(const TablaDatos* tabla, int indice) : tabla_(tabla), indice_(indice) {}
    bool valida() const { return tabla_ && indice_ >= 0 && indice_ < tabla_->filas.size(); }
    int indice() const { return indice_; }
    // The value of a column (by name, without regard to case); Null without a row or column.
    QVariant valor(const QString& columna) const;

private:
    const TablaDatos* tabla_ = nullptr;
    int indice_ = -1;
};

class Banda {
public:
    using Gancho = std::function<void(Banda&, const Fila&)>;

    explicit Banda(const QString& nombre = QString(), qreal alto = 0) : nombre(nombre), alto(alto) {}

    QString nombre;
    qreal alto = 0;
    QColor fondo;              // background; invalid = none
    bool visible = true;
    // Group headers: printed again at the top of every page while their group runs.
    bool repetir = false;
    QList<Elemento> elementos;
    QList<Gancho> alImprimir;

    // Adding items. The reference returned stays valid until the next item is added.
    Elemento& etiqueta(const QString& nombre, const QRectF& caja, const QString& texto = QString());
    // A field named after its column.
    Elemento& campo(const QString& columna, const QRectF& caja, const QString& formato = QString());
    Elemento& suma(const QString& columna, const QRectF& caja, const QString& formato,
                   Ambito ambito = Ambito::Grupo);
    Elemento& imagen(const QString& nombre, const QRectF& caja);
    Elemento& linea(const QRectF& caja, qreal grosor = 0.5);
    Elemento& pagina(const QRectF& caja, const QString& plantilla = PaginaDeTotal);
    Elemento& dibujo(const QString& nombre, const QRectF& caja, Pintura pintura = {});

    // The first item of that name, or null.
    Elemento* elemento(const QString& nombre);
    const Elemento* elemento(const QString& nombre) const;
    // The text of a named item (empty when there is none) and setting it (ignored when none).
    QString texto(const QString& nombre) const;
    void fijarTexto(const QString& nombre, const QString& texto);
};

struct Grupo {
    // The column whose change starts a new group; empty: the header is printed once before the
    // first row and the footer once after the last.
    QString columna;
    Banda encabezado;
    Banda pie;
};

// One part of a source read in parts: its command, and the range of keys of one column its rows
// are taken from (a key is the value trimmed and in capitals; from `desde` included to `hasta`
// excluded, an empty bound leaving that side open), so that parts whose commands overlap at their
// ends give each row once. `peso` is its share of the whole (the clients it covers, say), for
// estimating the rows still to come.
struct ParteDatos {
    QString comando;
    QString columna;
    QString desde;
    QString hasta;
    int peso = 1;
};

// Where the rows come from: a connection text and a command text, run on a connection of its own
// when the report starts; or a table given directly.
//
// A long report may be read in parts (`partes`, asked once when the run starts; an empty answer
// reads `comando` whole): the rows of the parts one after the other are the rows of `comando`,
// and the run reads each part when it has laid out the rows before it, so that the first page is
// shown after the first part has been read, not the whole.
struct OrigenDatos {
    QString cadenaConexion;
    QString comando;
    QSharedPointer<const TablaDatos> tabla;
    std::function<QList<ParteDatos>()> partes;
};

// The rows of a data source: its table, or the result of its command read whole (ErrorBD on
// failure); its parts are the run's to read (Corrida, Documento.h).
QSharedPointer<const TablaDatos> ObtenerFilas(const OrigenDatos& origen);

// Reads one part of a source into `tabla`: its rows within the part's range of keys are appended
// (the columns are taken from the first part that brings any). ErrorBD when its command fails.
void LeerParte(const QString& cadenaConexion, const ParteDatos& parte, TablaDatos& tabla);

// One column of the workbook a report offers: the result column, the header written above it
// and its format in the program's language ("##,##0.00", "dd-MMM-yyyy"; empty: as it comes).
struct ColumnaLibro {
    QString columna;
    QString titulo;
    QString formato;
};

// The report's rows as a workbook: offered only when it has columns.
struct LibroInforme {
    QString nombre;            // the file name proposed (without extension)
    QList<ColumnaLibro> columnas;
    bool ofrecido() const { return !columnas.isEmpty(); }
};

// The rows as the workbook's cells: one row per result row, the columns in the workbook's order
// (a column the result lacks stays blank); values keep their type (numbers, dates, texts).
TablaHoja TablaDeLibro(const LibroInforme& libro, const TablaDatos& datos);

class Informe {
public:
    explicit Informe(const QString& nombre = QString(), const QString& titulo = QString());
    virtual ~Informe() = default;

    QString nombre;
    QString titulo;            // the preview window's caption and the PDF's title
    QPageSize papel = QPageSize(QPageSize::Letter);
    QPageLayout::Orientation orientacion = QPageLayout::Portrait;
    QMarginsF margenes = QMarginsF(36, 36, 36, 36);   // points: left, top, right, bottom
    OrigenDatos dcRepo;

    Banda encabezadoInforme{QStringLiteral("ReportHeader")};
    Banda encabezadoPagina{QStringLiteral("PageHeader")};
    Banda detalle{QStringLiteral("Detail")};
    Banda piePagina{QStringLiteral("PageFooter")};
    Banda pieInforme{QStringLiteral("ReportFooter")};
    QList<Grupo> grupos;       // outermost first

    QList<std::function<void(Informe&)>> alIniciar;
    // The workbook the preview offers (none by default).
    LibroInforme libro;

    // Adds the next inner group.
    Grupo& agregarGrupo(const QString& columna, const QString& nombreEncabezado, qreal altoEncabezado,
                        const QString& nombrePie, qreal altoPie);

    // Every band, in printing order of a page: report header, page header, group headers, detail,
    // group footers (inner first), report footer, page footer.
    QList<Banda*> bandas();
    Banda* banda(const QString& nombre);
    // The first item of that name in any band, or null.
    Elemento* elemento(const QString& nombre);
    // Labels and pictures set before the run; a name the layout lacks is ignored.
    void fijarTexto(const QString& nombre, const QString& texto);
    void fijarImagen(const QString& nombre, const QImage& imagen);

    // Page size in points with the orientation applied, and the width between the margins.
    QSizeF tamanoPagina() const;
    qreal anchoUtil() const;
};

// Alternates the band's background at each printing between two colours, the first printing of a
// run taking `primero` (white and silver by default).
void AlternarFondo(Informe& informe, Banda& banda, const QColor& primero = QColor(Qt::white),
                   const QColor& segundo = QColor(192, 192, 192));

// The text of a value printed with a format pattern; without a pattern, the value as it reads.
QString TextoDeValor(const QVariant& valor, const QString& formato);
// The numeric value of a result value for sums: numbers, numeric texts; anything else is 0.
double NumeroDeValor(const QVariant& valor);

} // namespace Motor
