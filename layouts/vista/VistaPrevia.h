#pragma once
// The report preview window: a window of its own that owns its report and its pages, stays open
// after the screen that ran it closes, and is deleted when closed. It lays the report out a slice
// at a time between events, showing the first page as soon as it is laid out and the progress of
// the rest (the page count filling in) with a button to cancel; it pages, zooms, prints and saves
// the report as a PDF file. Paging lays out only up to the page asked for; printing and saving,
// which print the page count on every page, lay out the rest first, showing how far they are. A
// report that offers its rows as a workbook (Informe::libro) gets the button "Libro" too.
//
// It opens inside the screen's free area, frame included, with the page fitted to the window's
// width; the zoom list also fits the whole page or takes a fixed zoom.

#include "layouts/motor/Documento.h"

#include <QWidget>

class QPrinter;
#include <memory>

class QComboBox;
class QKeyEvent;
class QLabel;
class QResizeEvent;
class QShowEvent;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QToolButton;

namespace Motor {

class HojaPrevia;

class VistaPrevia : public QWidget {
    Q_OBJECT
public:
    // Takes a run already started (its rows obtained).
    explicit VistaPrevia(std::unique_ptr<Corrida> corrida);
    ~VistaPrevia() override;

    const Documento& documento() const;
    Corrida& corrida() { return *corrida_; }
    int paginaActual() const { return pagina_; }
    // Shows the page (0-based), laying the report out up to it first when it is not yet; a page
    // past the last shows the last.
    void irAPagina(int pagina);
    // Zoom as a fraction (1 = 100 %): a fixed zoom, or the one that fits the page's width or the
    // whole page into the window, kept fitted as the window changes size.
    enum class Ajuste { Fijo, AnchoPagina, PaginaCompleta };
    qreal zoom() const { return zoom_; }
    Ajuste ajuste() const { return ajuste_; }
    void setZoom(qreal zoom);
    void setAjuste(Ajuste ajuste);

    // Asks for a file name and writes the report there as a PDF file.
    void guardarPdf();
    // Opens the print dialog and prints.
    void imprimir();
    // Asks for a file name and writes the report's rows there as a workbook (reports that offer
    // one); a failure is shown in the "Error" box.
    void guardarLibro();

    // Places the window inside the free area of its screen (the frame included, as far as it is
    // known) and no larger than it.
    void dentroDePantalla();

signals:
    // The run is over (finished or cancelled).
    void terminada();
    // A page has been painted on the screen.
    void paginaPintada(int pagina);

protected:
    // Page Down / Page Up: next and previous page; Ctrl+Home / Ctrl+End: first and last; Esc
    // closes the window.
    void keyPressEvent(QKeyEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    friend class HojaPrevia;
    void avanzar();
    void actualizar();
    void zoomElegido(int indice);
    void aplicarAjuste();
    // Lays the report out until the page is ready (-1: to its end), showing the progress when it
    // takes a while.
    void prepararHasta(int pagina);
    void mostrarAvance(const QString& texto, int valor, int maximo);
    // Lays out more rows; a part of the rows that cannot be read stops the run with its message.
    bool avanzarCorrida(int filas);

    std::unique_ptr<Corrida> corrida_;
    int pagina_ = 0;
    qreal zoom_ = 1.0;
    Ajuste ajuste_ = Ajuste::AnchoPagina;
    bool avanzando_ = false;   // a slice is queued
    HojaPrevia* hoja_;
    QScrollArea* area_;
    QToolButton* btPrimera_;
    QToolButton* btAnterior_;
    QToolButton* btSiguiente_;
    QToolButton* btUltima_;
    QSpinBox* tPagina_;
    QLabel* lPaginas_;
    QComboBox* cZoom_;
    QPushButton* btImprimir_;
    QPushButton* btPdf_;
    QPushButton* btLibro_;
    QProgressBar* pbProgreso_;
    QPushButton* btCancelar_;
    QLabel* lEstado_;
};

// Runs a report and shows it in a new preview window. The rows are obtained first: when the data
// source's command fails its text is shown in the "Error" box and no window opens (null).
VistaPrevia* MostrarInforme(std::shared_ptr<Informe> informe);

// Prints the pages the printer's range asks for (all when it asks for none).
bool Imprimir(const Documento& documento, QPrinter& impresora, QString* error = nullptr);

} // namespace Motor
