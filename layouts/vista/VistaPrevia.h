#pragma once
// The report preview window: a window of its own that owns its report and its pages, stays open
// after the screen that ran it closes, and is deleted when closed. It lays the report out a slice
// at a time, showing the first page as soon as it is laid out and the progress of the rest with a
// button to cancel; it pages, zooms, prints and saves the report as a PDF file. A report that
// offers its rows as a workbook (Informe::libro) gets the button "Libro" too.

#include "layouts/motor/Documento.h"

#include <QWidget>

class QPrinter;
#include <memory>

class QComboBox;
class QKeyEvent;
class QLabel;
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
    void irAPagina(int pagina);
    // Zoom as a fraction (1 = 100 %).
    qreal zoom() const { return zoom_; }
    void setZoom(qreal zoom);

    // Asks for a file name and writes the report there as a PDF file.
    void guardarPdf();
    // Opens the print dialog and prints.
    void imprimir();
    // Asks for a file name and writes the report's rows there as a workbook (reports that offer
    // one); a failure is shown in the "Error" box.
    void guardarLibro();

signals:
    // The run is over (finished or cancelled).
    void terminada();

protected:
    // Page Down / Page Up: next and previous page; Ctrl+Home / Ctrl+End: first and last; Esc
    // closes the window.
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void avanzar();
    void actualizar();
    void zoomElegido(int indice);

    std::unique_ptr<Corrida> corrida_;
    int pagina_ = 0;
    qreal zoom_ = 1.0;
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
