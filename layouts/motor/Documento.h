#pragma once
// A report laid out into pages: the document model (pages of positioned items, in points from the
// page's top-left corner) and the run (Corrida) that lays a layout out into it, a slice of rows at
// a time so that a long report shows its first pages at once and can be cancelled.

#include "layouts/motor/Informe.h"

#include <QList>
#include <QPageLayout>
#include <QString>
#include <QStringList>
#include <memory>

namespace Motor {

struct ItemPagina {
    enum class Tipo { Fondo, Texto, Imagen, Linea, Dibujo };

    Tipo tipo = Tipo::Texto;
    QRectF caja;               // points from the page's top-left corner
    QString texto;
    // Page-number items: the text pattern, filled in with the page and the page count.
    QString plantilla;
    QString nombre;            // the layout item's name
    QString banda;             // the band's name
    qreal tamano = 8;
    bool negrita = false;
    Qt::Alignment alineacion = Qt::AlignLeft | Qt::AlignVCenter;
    QColor color;              // text, rule or background colour
    qreal grosor = 0.5;
    int imagen = -1;           // index in Documento::imagenes
    int dibujo = -1;           // drawing items: index in Documento::dibujos (their texto
                               // describes what they show)
};

struct Pagina {
    QList<ItemPagina> items;
};

struct Documento {
    QString titulo;
    QPageLayout formato;       // paper, orientation and margins, in points
    QList<Pagina> paginas;
    QList<QImage> imagenes;    // each picture once, however many pages show it
    QList<Pintura> dibujos;    // the painting routines of the drawing items
    bool completo = false;     // every row laid out and the page count known
    bool cancelado = false;

    QSizeF tamanoPagina() const;
    // The text an item prints: page-number items filled in with their page and the page count
    // known so far.
    QString textoDe(const ItemPagina& item, int pagina) const;
    // Texts of a page in printing order; and the items of a page named so.
    QStringList textos(int pagina) const;
    QList<ItemPagina> items(int pagina, const QString& nombre) const;
};

class Corrida {
public:
    explicit Corrida(std::shared_ptr<Informe> informe);
    ~Corrida();
    Corrida(const Corrida&) = delete;
    Corrida& operator=(const Corrida&) = delete;

    // Gets the rows from the data source (ErrorBD when its command fails) and runs the report's
    // start hooks.
    void iniciar();
    // Lays out up to `filas` more rows; false once the run is over (finished or cancelled).
    bool avanzar(int filas);
    // Lays out everything left.
    void completar();
    // Stops the run: the pages laid out so far stay, numbered against their own count.
    void cancelar();

    // Reads every part of a source read in parts that is still to come (the rows for a workbook
    // of the whole report); ErrorBD when a part's command fails.
    void leerTodo();

    bool terminada() const;
    int filasHechas() const;
    // The rows of the report: while a source read in parts is still being read, an estimate.
    int filasTotales() const;
    // Pages whose layout is finished (the last one is still open during a run).
    int paginasListas() const;

    const Documento& documento() const;
    Documento& documento();
    Informe& informe();
    // The rows the run lays out (empty before it starts).
    QSharedPointer<const TablaDatos> datos() const;

private:
    void leerParte();

    struct Estado;
    std::unique_ptr<Estado> e_;
};

// A whole run at once: the report laid out into its document (ErrorBD when the command fails).
Documento Generar(std::shared_ptr<Informe> informe);

} // namespace Motor
