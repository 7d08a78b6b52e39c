/*
 * Shows a laid-out report in its own preview window and lays the rest of it out while the window
 * is in use. `VistaPrevia` holds the run (`Corrida`) and lays it out in slices: `avanzar` runs
 * between events through zero-delay timers, and `prepararHasta` runs synchronously when paging,
 * printing or saving needs more pages. After each change, `actualizar` brings the toolbar, the
 * status line and the page widget in line with the run. `HojaPrevia` paints the current page at
 * the zoom that `setZoom` or `aplicarAjuste` sets. `Imprimir` and `GuardarPdf` paint the finished
 * document onto a printer or into a file.
 */
#include "layouts/vista/VistaPrevia.h"

#include "kit/Dialogos.h"
#include "kit/Libros.h"
#include "kit/Pantallas.h"
#include "kit/RutinasPantalla.h"
#include "layouts/motor/Pintor.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <limits>

namespace Motor {

// The page on screen: white paper with a thin border, at the window's zoom.
class HojaPrevia : public QWidget {
public:
    // Created without a parent; the scroll area takes it over through `setWidget`. `vista_` must
    // outlive it, which holds because the scroll area is a child of the window.
    explicit HojaPrevia(VistaPrevia* vista) : QWidget(nullptr), vista_(vista)
    {
        setObjectName(QStringLiteral("hoja"));
        // `paintEvent` fills the whole rectangle itself, so Qt need not clear the background
        // first.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    // Pixels per point: zoom times screen dots per inch over 72 points per inch. Example: zoom 1
    // at 96 dpi gives 1.333, so a 595-point-wide page is about 794 pixels.
    qreal escala() const { return vista_->zoom() * logicalDpiX() / 72.0; }

    QSize sizeHint() const override
    {
        const QSizeF s = vista_->documento().tamanoPagina() * escala();
        // Paper plus a `borde` margin on each side. Example: a 595×842-point page at zoom 1 and 96
        // dpi is 793.3×1122.7 pixels. Rounded up and with 24 added, that is 818×1147.
        return QSize(qCeil(s.width()) + 2 * borde, qCeil(s.height()) + 2 * borde);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Dark));
        const Documento& d = vista_->documento();
        // A page is shown once it is laid out to its footer.
        if (vista_->paginaActual() >= vista_->corrida().paginasListas())
            return;
        const QSizeF tam = d.tamanoPagina() * escala();
        const QRectF papel(borde, borde, tam.width(), tam.height());
        // A translucent shadow 3 pixels below and to the right of the paper.
        p.fillRect(papel.translated(3, 3), QColor(0, 0, 0, 80));
        p.fillRect(papel, Qt::white);
        p.setPen(Qt::black);
        // The half-pixel grow puts the one-pixel line just outside the paper, so the white fill
        // covers none of it.
        p.drawRect(papel.adjusted(-0.5, -0.5, 0.5, 0.5));
        p.translate(borde, borde);
        // The vertical factor is scaled by the ratio of the Y and X dpi, so that one unit is one
        // point on both axes even when the screen's dpi differ.
        p.scale(escala(), escala() * logicalDpiY() / logicalDpiX());
        // Anything painted past the paper's edge in points is cut off instead of spilling onto the
        // border.
        p.setClipRect(QRectF(QPointF(0, 0), d.tamanoPagina()));
        PintarPagina(p, d, vista_->paginaActual());
        emit vista_->paginaPintada(vista_->paginaActual());
    }

private:
    static constexpr int borde = 12;
    VistaPrevia* vista_;
};

namespace {

// Fixed zoom percentages for the combo's first entries. The two entries after them are the fitted
// modes, at indexes `Zooms.size()` and `Zooms.size() + 1`.
const QList<int> Zooms{50, 75, 100, 125, 150, 200};

QToolButton* Boton(QWidget* padre, const QString& nombre, const QString& consejo, QStyle::StandardPixmap icono)
{
    auto* b = new QToolButton(padre);
    b->setObjectName(nombre);
    b->setToolTip(consejo);
    b->setIcon(padre->style()->standardIcon(icono));
    b->setAutoRaise(true);
    return b;
}

} // namespace

VistaPrevia::VistaPrevia(std::unique_ptr<Corrida> corrida) : QWidget(nullptr), corrida_(std::move(corrida))
{
    // The window deletes itself on close, and the run goes with it through `corrida_`.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("VistaPrevia"));
    setWindowTitle(documento().titulo.isEmpty() ? QStringLiteral("Vista previa") : documento().titulo);

    btPrimera_ = Boton(this, QStringLiteral("btPrimera"), QStringLiteral("Primera página"), QStyle::SP_MediaSkipBackward);
    btAnterior_ = Boton(this, QStringLiteral("btAnterior"), QStringLiteral("Página anterior"), QStyle::SP_MediaSeekBackward);
    btSiguiente_ = Boton(this, QStringLiteral("btSiguiente"), QStringLiteral("Página siguiente"), QStyle::SP_MediaSeekForward);
    btUltima_ = Boton(this, QStringLiteral("btUltima"), QStringLiteral("Última página"), QStyle::SP_MediaSkipForward);
    tPagina_ = new QSpinBox(this);
    tPagina_->setObjectName(QStringLiteral("tPagina"));
    tPagina_->setRange(1, 1);
    lPaginas_ = new QLabel(this);
    lPaginas_->setObjectName(QStringLiteral("lPaginas"));
    cZoom_ = new QComboBox(this);
    cZoom_->setObjectName(QStringLiteral("cZoom"));
    for (int z : Zooms)
        cZoom_->addItem(QStringLiteral("%1%").arg(z));
    cZoom_->addItem(QStringLiteral("Ancho de página"));
    cZoom_->addItem(QStringLiteral("Página completa"));
    // Selects "Ancho de página", which matches the default `ajuste_` of `AnchoPagina`.
    cZoom_->setCurrentIndex(int(Zooms.size()));
    btImprimir_ = new QPushButton(QStringLiteral("Imprimir"), this);
    btImprimir_->setObjectName(QStringLiteral("btImprimir"));
    btPdf_ = new QPushButton(QStringLiteral("Guardar PDF"), this);
    btPdf_->setObjectName(QStringLiteral("btPdf"));
    btLibro_ = new QPushButton(QStringLiteral("Libro"), this);
    btLibro_->setObjectName(QStringLiteral("btLibro"));
    btLibro_->setToolTip(QStringLiteral("Guardar las filas del informe como libro de Excel"));
    // The button exists for every report but shows only when the report offers a workbook.
    btLibro_->setVisible(corrida_->informe().libro.ofrecido());

    auto* barra = new QHBoxLayout;
    barra->addWidget(btPrimera_);
    barra->addWidget(btAnterior_);
    barra->addWidget(tPagina_);
    barra->addWidget(lPaginas_);
    barra->addWidget(btSiguiente_);
    barra->addWidget(btUltima_);
    barra->addSpacing(16);
    barra->addWidget(cZoom_);
    barra->addStretch();
    barra->addWidget(btImprimir_);
    barra->addWidget(btPdf_);
    barra->addWidget(btLibro_);

    hoja_ = new HojaPrevia(this);
    area_ = new QScrollArea(this);
    area_->setObjectName(QStringLiteral("area"));
    area_->setWidget(hoja_);
    area_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // The area's background matches the dark fill that `HojaPrevia` paints around the paper.
    area_->setBackgroundRole(QPalette::Dark);
    // The page's left edge with the scroll bars at their start, whatever direction the
    // workstation's language writes in.
    area_->setLayoutDirection(Qt::LeftToRight);

    pbProgreso_ = new QProgressBar(this);
    pbProgreso_->setObjectName(QStringLiteral("pbProgreso"));
    btCancelar_ = new QPushButton(QStringLiteral("Cancelar"), this);
    btCancelar_->setObjectName(QStringLiteral("btCancelar"));
    lEstado_ = new QLabel(this);
    lEstado_->setObjectName(QStringLiteral("lEstado"));
    auto* estado = new QHBoxLayout;
    estado->addWidget(lEstado_, 1);
    estado->addWidget(pbProgreso_);
    estado->addWidget(btCancelar_);

    auto* capas = new QVBoxLayout(this);
    capas->addLayout(barra);
    capas->addWidget(area_, 1);
    capas->addLayout(estado);

    connect(btPrimera_, &QToolButton::clicked, this, [this] { irAPagina(0); });
    connect(btAnterior_, &QToolButton::clicked, this, [this] { irAPagina(pagina_ - 1); });
    connect(btSiguiente_, &QToolButton::clicked, this, [this] { irAPagina(pagina_ + 1); });
    // `INT_MAX` makes `irAPagina` lay the whole report out, and then it shows the last page.
    connect(btUltima_, &QToolButton::clicked, this, [this] { irAPagina(std::numeric_limits<int>::max()); });
    // The box counts from 1 and pages from 0.
    connect(tPagina_, &QSpinBox::valueChanged, this, [this](int v) { irAPagina(v - 1); });
    connect(cZoom_, &QComboBox::activated, this, &VistaPrevia::zoomElegido);
    connect(btImprimir_, &QPushButton::clicked, this, &VistaPrevia::imprimir);
    connect(btPdf_, &QPushButton::clicked, this, &VistaPrevia::guardarPdf);
    connect(btLibro_, &QPushButton::clicked, this, &VistaPrevia::guardarLibro);
    // Cancelling keeps the pages laid out so far. `terminada` is emitted here because no further
    // slice will emit it.
    connect(btCancelar_, &QPushButton::clicked, this, [this] {
        corrida_->cancelar();
        actualizar();
        emit terminada();
    });

    // As wide as a landscape page at its natural size, as tall as the screen lets it.
    resize(1100, 900);
    // Runs before the window is shown, so it works from the style's frame guess and the primary
    // screen. `showEvent` corrects this once the real frame is known.
    dentroDePantalla();
    actualizar();
    if (!corrida_->terminada()) {
        avanzando_ = true;
        // The first slice runs once the event loop is back, after the window has had its first
        // paint.
        QTimer::singleShot(0, this, &VistaPrevia::avanzar);
    }
}

namespace {

// The frame a window manager puts around a top-level window: that of a window already shown,
// else the style's title bar and borders.
QMargins MarcoVentana(const QWidget* ventana)
{
    // Frame widths come from the difference between the outer frame rectangle and the client
    // rectangle on each side.
    auto marco = [](const QWidget* w) {
        const QRect f = w->frameGeometry(), g = w->geometry();
        return QMargins(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom());
    };
    // A window not yet shown, or one whose frame equals its geometry, has no known frame. The next
    // cases cover that.
    if (ventana->isVisible() && ventana->frameGeometry() != ventana->geometry())
        return marco(ventana);
    // Another visible top-level window with a frame is taken as a sample of what the window
    // manager adds.
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (w != ventana && w->isVisible() && w->isWindow() && w->frameGeometry() != w->geometry())
            return marco(w);
    const int borde = ventana->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
    const int titulo = ventana->style()->pixelMetric(QStyle::PM_TitleBarHeight);
    // With nothing to measure, style metrics give the guess: the title bar height is added on top
    // only.
    return QMargins(borde, titulo + borde, borde, borde);
}

} // namespace

void VistaPrevia::dentroDePantalla()
{
    // A hidden window has no reliable screen of its own yet, so the primary screen is used.
    const QScreen* pantalla = isVisible() && screen() ? screen() : QGuiApplication::primaryScreen();
    if (!pantalla)
        return;
    const QRect libre = pantalla->availableGeometry();
    const QMargins marco = MarcoVentana(this);
    // The client size that fits once the frame is added back.
    const QSize cabe = libre.size().shrunkBy(marco);
    QSize tamano = size().boundedTo(cabe);
    // Taller only when it was cut: a window the operator made smaller stays so.
    if (!isVisible())
        tamano.setHeight(cabe.height());
    // Never smaller than the layout's minimum, unless the free area itself is smaller.
    tamano = tamano.expandedTo(minimumSizeHint().boundedTo(cabe));
    if (tamano != size())
        resize(tamano);
    QRect destino(QPoint(0, 0), tamano.grownBy(marco));
    destino.moveCenter(isVisible() ? frameGeometry().center() : libre.center());
    // The upper bound never drops below the lower one, so `std::clamp` keeps a valid range even
    // for a window wider than the area. Example: a free area from 0 to 1919 and a 1100-pixel frame
    // allow a left edge from 0 to 820.
    destino.moveLeft(std::clamp(destino.left(), libre.left(), std::max(libre.left(), libre.right() - destino.width() + 1)));
    destino.moveTop(std::clamp(destino.top(), libre.top(), std::max(libre.top(), libre.bottom() - destino.height() + 1)));
    if (destino.topLeft() != frameGeometry().topLeft())
        move(destino.topLeft());
}

void VistaPrevia::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    // The frame is known once the window is on the screen.
    QTimer::singleShot(0, this, &VistaPrevia::dentroDePantalla);
    // A fitted zoom depends on the viewport size, which is known only from here on.
    aplicarAjuste();
}

void VistaPrevia::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    // This keeps a fitted zoom fitted. With a fixed zoom `aplicarAjuste` returns at once.
    aplicarAjuste();
}

VistaPrevia::~VistaPrevia() = default;

void VistaPrevia::keyPressEvent(QKeyEvent* evento)
{
    const bool control = evento->modifiers() & Qt::ControlModifier;
    switch (evento->key()) {
    case Qt::Key_PageDown: irAPagina(pagina_ + 1); break;
    case Qt::Key_PageUp: irAPagina(pagina_ - 1); break;
    case Qt::Key_Home:
        if (!control)
            return QWidget::keyPressEvent(evento);
        irAPagina(0);
        break;
    case Qt::Key_End:
        if (!control)
            return QWidget::keyPressEvent(evento);
        // The last page already laid out. Unlike the "Última página" button, this lays out nothing
        // more. With no pages ready, `irAPagina` turns -1 into 0.
        irAPagina(corrida_->paginasListas() - 1);
        break;
    case Qt::Key_Escape: close(); break;
    default: QWidget::keyPressEvent(evento); return;
    }
}

const Documento& VistaPrevia::documento() const { return corrida_->documento(); }

void VistaPrevia::avanzar()
{
    // Cleared first, so a slice scheduled below sets it again.
    avanzando_ = false;
    if (corrida_->terminada())
        return;
    // A slice of rows at a time, so that the window stays responsive on long reports; the first
    // slice ends as soon as the first page is ready, to show it at once.
    QElapsedTimer reloj;
    reloj.start();
    const bool primera = corrida_->paginasListas() == 0;
    bool sigue = true;
    // The first slice stops as soon as a page exists, 10 rows at a time. Later slices take 100
    // rows per step for up to about 40 ms.
    while (sigue && reloj.elapsed() < 40 && !(primera && corrida_->paginasListas() > 0))
        sigue = avanzarCorrida(primera ? 10 : 100);
    actualizar();
    if (sigue) {
        avanzando_ = true;
        QTimer::singleShot(0, this, &VistaPrevia::avanzar);
    } else {
        // Emitted only by the slice that finds the run over. A slice that starts with the run
        // already over returns silently above.
        emit terminada();
    }
}

bool VistaPrevia::avanzarCorrida(int filas)
{
    try {
        return corrida_->avanzar(filas);
    } catch (const ErrorBD& e) {
        // A part of the rows could not be read: the pages laid out so far stay, as when the
        // run is cancelled.
        corrida_->cancelar();
        // The wait cursor, if any, is lifted while the message shows and put back afterwards, so
        // the caller's `restoreOverrideCursor` stays balanced.
        const bool espera = QApplication::overrideCursor() != nullptr;
        if (espera)
            QApplication::restoreOverrideCursor();
        MensajeError(e.texto());
        if (espera)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        return false;
    }
}

void VistaPrevia::mostrarAvance(const QString& texto, int valor, int maximo)
{
    // Painted at once: the work goes on inside this event handler.
    pbProgreso_->setVisible(true);
    lEstado_->setText(texto);
    // A maximum of at least 1 keeps the bar from becoming a busy indicator, which is what a 0..0
    // range gives. The value is clamped into the same range.
    pbProgreso_->setRange(0, std::max(1, maximo));
    pbProgreso_->setValue(std::clamp(valor, 0, std::max(1, maximo)));
    // `repaint`, not `update`: the loop that calls this does not return to the event loop until it
    // ends.
    pbProgreso_->repaint();
    lEstado_->repaint();
}

void VistaPrevia::prepararHasta(int pagina)
{
    // With -1 only a finished run counts as ready. Otherwise page `pagina` must exist, that is,
    // more than `pagina` pages must be ready.
    auto lista = [&] { return corrida_->terminada() || (pagina >= 0 && corrida_->paginasListas() > pagina); };
    if (lista())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QElapsedTimer reloj;
    reloj.start();
    while (!lista()) {
        // 20 rows per step for one page, 500 for the whole report. The progress text updates at
        // most every 100 ms.
        avanzarCorrida(pagina >= 0 ? 20 : 500);
        if (reloj.elapsed() >= 100) {
            mostrarAvance(QStringLiteral("Preparando el informe: %1 de %2 filas").arg(corrida_->filasHechas()).arg(corrida_->filasTotales()),
                          corrida_->filasHechas(), corrida_->filasTotales());
            reloj.restart();
        }
    }
    QApplication::restoreOverrideCursor();
    actualizar();
    if (corrida_->terminada())
        emit terminada();
}

void VistaPrevia::actualizar()
{
    const bool fin = corrida_->terminada();
    // At least 1, so the page box's range never ends below its start of 1.
    const int listas = std::max(1, corrida_->paginasListas());
    pbProgreso_->setVisible(!fin);
    btCancelar_->setVisible(!fin);
    pbProgreso_->setRange(0, std::max(1, corrida_->filasTotales()));
    pbProgreso_->setValue(corrida_->filasHechas());
    // While the run goes on, printing and saving stay available because both lay out the rest
    // first. When it is over, they need at least one page.
    btImprimir_->setEnabled(!fin || !documento().paginas.isEmpty());
    btPdf_->setEnabled(!fin || !documento().paginas.isEmpty());
    btLibro_->setEnabled(true);
    {
        // While the run goes on any page number may be typed: the pages up to it are laid out.
        const QSignalBlocker bloqueo(tPagina_);
        tPagina_->setRange(1, fin ? listas : 999999);
        tPagina_->setValue(pagina_ + 1);
    }
    lPaginas_->setText(fin ? QStringLiteral("de %1").arg(documento().paginas.size())
                           : QStringLiteral("de %1…").arg(listas));
    if (fin)
        lEstado_->setText(documento().cancelado
                              ? QStringLiteral("Informe cancelado: %1 páginas").arg(documento().paginas.size())
                              : QString());
    else
        lEstado_->setText(QStringLiteral("Preparando el informe: %1 de %2 filas")
                              .arg(corrida_->filasHechas())
                              .arg(corrida_->filasTotales()));
    // While the run goes on there may always be another page. Once it is over, only pages past the
    // current one count.
    const bool quedan = !fin || pagina_ + 1 < corrida_->paginasListas();
    btPrimera_->setEnabled(pagina_ > 0);
    btAnterior_->setEnabled(pagina_ > 0);
    btSiguiente_->setEnabled(quedan);
    btUltima_->setEnabled(quedan);
    const QSize tamano = hoja_->sizeHint();
    // The scroll area does not resize its widget here, so a new zoom or page size is applied by
    // hand.
    if (hoja_->size() != tamano)
        hoja_->resize(tamano);
    hoja_->update();
}

void VistaPrevia::irAPagina(int pagina)
{
    pagina = std::max(0, pagina);
    if (pagina >= corrida_->paginasListas() && !corrida_->terminada())
        prepararHasta(pagina == std::numeric_limits<int>::max() ? -1 : pagina);
    const int listas = corrida_->paginasListas();
    // A page past the last ready one shows the last. Example: 4 ready pages and page 9 asked for
    // shows index 3.
    pagina = std::clamp(pagina, 0, std::max(0, listas - 1));
    if (pagina == pagina_) {
        // The same page still refreshes the controls, so the page box goes back to the shown page
        // after an out-of-range entry.
        actualizar();
        return;
    }
    pagina_ = pagina;
    // A new page is shown from its top-left corner.
    area_->verticalScrollBar()->setValue(0);
    area_->horizontalScrollBar()->setValue(0);
    actualizar();
}

void VistaPrevia::setZoom(qreal zoom)
{
    ajuste_ = Ajuste::Fijo;
    zoom_ = std::clamp(zoom, 0.1, 8.0);
    // The combo follows only a zoom on its list. Example: 1.25 rounds to 125 and selects index 3.
    // A zoom such as 1.1 leaves the combo as it was.
    const int i = int(Zooms.indexOf(qRound(zoom_ * 100)));
    if (i >= 0)
        cZoom_->setCurrentIndex(i);
    actualizar();
}

void VistaPrevia::setAjuste(Ajuste ajuste)
{
    ajuste_ = ajuste;
    if (ajuste != Ajuste::Fijo)
        cZoom_->setCurrentIndex(int(Zooms.size()) + (ajuste == Ajuste::PaginaCompleta ? 1 : 0));
    aplicarAjuste();
}

void VistaPrevia::zoomElegido(int indice)
{
    if (indice < Zooms.size())
        setZoom(Zooms[indice] / 100.0);
    else
        setAjuste(indice == Zooms.size() ? Ajuste::AnchoPagina : Ajuste::PaginaCompleta);
}

void VistaPrevia::aplicarAjuste()
{
    if (ajuste_ == Ajuste::Fijo)
        return;
    // The page with its border, fitted into the area without scroll bars; at the page's width a
    // page taller than the area takes the vertical scroll bar's room.
    const qreal puntos = hoja_->logicalDpiX() / 72.0;
    const QSizeF pagina = documento().tamanoPagina() * puntos;
    // The paper's `borde` of 12 pixels on each side, plus 4 pixels to spare.
    const QSize area = area_->maximumViewportSize() - QSize(2 * 12 + 4, 2 * 12 + 4);
    if (pagina.isEmpty() || area.width() <= 0 || area.height() <= 0)
        return;
    qreal z = area.height() / pagina.height();
    if (ajuste_ == Ajuste::AnchoPagina) {
        z = area.width() / pagina.width();
        if (pagina.height() * z > area.height())
            z = (area.width() - area_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, area_)) / pagina.width();
    } else {
        // With the same numbers the whole page takes min(772/1123, 1.224) ≈ 0.687, and height is
        // the limit.
        z = std::min(z, area.width() / pagina.width());
    }
    z = std::clamp(z, 0.1, 8.0);
    // Returns without `actualizar` when nothing changes, which stops each resize from triggering
    // another round.
    if (qFuzzyCompare(z, zoom_) && hoja_->size() == hoja_->sizeHint())
        return;
    zoom_ = z;
    actualizar();
}

void VistaPrevia::guardarPdf()
{
    QString ruta = Dialogos().guardarArchivo(this, QStringLiteral("Guardar como PDF"),
                                             QStringLiteral("Documento PDF (*.pdf)"), documento().titulo);
    if (ruta.isEmpty())
        return;
    // The extension is added only when it is missing, in any letter case.
    if (!ruta.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        ruta += QLatin1String(".pdf");
    // Every page carries the page count: the rest of the report is laid out first.
    prepararHasta(-1);
    const QString nombre = QDir::toNativeSeparators(ruta);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString error;
    // The progress callback always returns true, so saving is never stopped part way.
    const bool hecho = GuardarPdf(documento(), ruta, &error, [&](int hechas, int total) {
        mostrarAvance(QStringLiteral("Guardando %1: página %2 de %3").arg(nombre).arg(hechas).arg(total), hechas, total);
        return true;
    });
    QApplication::restoreOverrideCursor();
    actualizar();
    if (!hecho) {
        MensajeError(error);
        return;
    }
    lEstado_->setText(QStringLiteral("Guardado en %1").arg(ruta));
}

void VistaPrevia::guardarLibro()
{
    const LibroInforme& libro = corrida_->informe().libro;
    if (!libro.ofrecido())
        return;
    const QString ruta = PedirArchivoLibro(this, libro.nombre.isEmpty() ? documento().titulo : libro.nombre);
    if (ruta.isEmpty())
        return;
    // Every row of the report, also those of a run cancelled before laying them all out.
    try {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Reads every row, including those a cancelled run never laid out. `restoreOverrideCursor`
        // runs on both paths.
        corrida_->leerTodo();
        QApplication::restoreOverrideCursor();
    } catch (const ErrorBD& e) {
        QApplication::restoreOverrideCursor();
        MensajeError(e.texto());
        return;
    }
    const QSharedPointer<const TablaDatos> datos = corrida_->datos();
    QString error;
    // With no data the workbook is built from an empty table.
    if (!EscribirLibro(ruta, TablaDeLibro(libro, datos ? *datos : TablaDatos{}), &error)) {
        MensajeError(error);
        return;
    }
    lEstado_->setText(QStringLiteral("Guardado en %1").arg(ruta));
}

void VistaPrevia::imprimir()
{
    // The print dialog offers the pages by number, and every page carries the page count.
    prepararHasta(-1);
    QPrinter impresora(QPrinter::HighResolution);
    QPrintDialog dialogo(&impresora, this);
    // Pages in the dialog count from 1. Before the layout above finishes, the count would be too
    // low.
    dialogo.setMinMax(1, int(documento().paginas.size()));
    if (dialogo.exec() != QDialog::Accepted)
        return;
    QString error;
    if (!Imprimir(documento(), impresora, &error))
        MensajeError(error);
}

VistaPrevia* MostrarInforme(std::shared_ptr<Informe> informe)
{
    // The run is started before any window exists, so a failure shows its message and returns null
    // with nothing left open.
    auto corrida = std::make_unique<Corrida>(std::move(informe));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        corrida->iniciar();
    } catch (const ErrorBD& e) {
        QApplication::restoreOverrideCursor();
        MensajeError(e.texto());
        return nullptr;
    }
    QApplication::restoreOverrideCursor();
    auto* vista = new VistaPrevia(std::move(corrida));
    // No one owns the window: it deletes itself when closed.
    vista->show();
    return vista;
}

bool Imprimir(const Documento& d, QPrinter& impresora, QString* error)
{
    // An empty document prints nothing and counts as done.
    if (d.paginas.isEmpty())
        return true;
    impresora.setFullPage(true);
    // No margins and the whole paper: the document places everything itself from the top-left
    // corner.
    impresora.setPageLayout(PaginaSinMargenes(d.formato));
    impresora.setDocName(d.titulo);
    int desde = 0, hasta = int(d.paginas.size()) - 1;
    if (impresora.printRange() == QPrinter::PageRange && impresora.fromPage() > 0) {
        desde = std::max(0, impresora.fromPage() - 1);
        // The dialog's range counts from 1, and a `toPage` of 0 means the last page. Example: a
        // range of 3 to 20 on 10 pages prints indexes 2 through 9.
        hasta = std::min(hasta, impresora.toPage() > 0 ? impresora.toPage() - 1 : hasta);
    }
    // A range that begins past the last page prints nothing and is still true.
    if (desde > hasta)
        return true;
    if (!PintarEn(impresora, d, desde, hasta)) {
        if (error)
            *error = QStringLiteral("No se pudo imprimir en %1").arg(impresora.printerName());
        return false;
    }
    return true;
}

} // namespace Motor
