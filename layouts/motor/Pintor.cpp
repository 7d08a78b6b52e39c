/*
 * Paints a laid-out Documento with a QPainter. PintarPaginas scales the painter so that one unit
 * is one point and calls Pintar for each page. Pintar walks the page's items in order, filling
 * backgrounds, drawing rules, fitted images, texts and drawing routines. Lienzo lives for one
 * painting pass: it caches fonts by size and weight, along with their measured widths and cut
 * texts, and skips repeated setFont and setPen calls. GuardarPdf writes through QSaveFile, so a
 * stopped or failed write leaves the earlier file in place.
 */
#include "layouts/motor/Pintor.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPagedPaintDevice>
#include <QSaveFile>

namespace Motor {

QFont FuenteInforme(const QPaintDevice* dispositivo, qreal tamano, bool negrita)
{
    QFont f(FuenteInformes);
    // At the 720 dpi of the PDF, 8 points becomes a point size of 0.8. The painter's tenfold scale
    // then brings it back to 80 device pixels, which is 8 points on paper.
    f.setPointSizeF(tamano * 72.0 / dispositivo->logicalDpiY());
    f.setBold(negrita);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

namespace {

// Paints items on one device, setting the font and pen only when they change. Fonts are kept by
// size and weight, sized in the painter's point units whatever the device's resolution, with the
// widths of the texts already measured (report texts repeat a great deal).
class Lienzo {
public:
    explicit Lienzo(QPainter& p) : p_(p) {}

    // A page starts with the painter's state restored.
    void nuevaPagina() { fuenteActual_ = nullptr, colorActual_ = QColor(); }

    void texto(const ItemPagina& it, const QString& texto)
    {
        if (texto.isEmpty())
            return;
        Fuente& f = fuente(it.tamano, it.negrita);
        const QRectF& caja = it.caja;
        qreal ancho;
        const auto medido = f.anchos.constFind(texto);
        if (medido != f.anchos.constEnd()) {
            ancho = *medido;
        } else {
            ancho = f.medidas.horizontalAdvance(texto);
            // The width cache is emptied all at once past 50000 texts, which bounds its memory.
            if (f.anchos.size() > 50000)
                f.anchos.clear();
            f.anchos.insert(texto, ancho);
        }
        const qreal alto = f.medidas.ascent() + f.medidas.descent();
        qreal x = caja.left();
        // A text wider than its box is cut to the characters that fit, from its left edge, so
        // that it never runs over its neighbour.
        if (it.alineacion & Qt::AlignRight)
            x = caja.right() - ancho;
        else if (it.alineacion & Qt::AlignHCenter)
            x = caja.left() + (caja.width() - ancho) / 2;
        // Placing the baseline: with ascent 8, descent 2 and a box from 0 with height 20, centring
        // gives 0 + (20 - 10) / 2 + 8 = 13.
        qreal y = caja.top() + f.medidas.ascent();
        if (it.alineacion & Qt::AlignBottom)
            y = caja.bottom() - f.medidas.descent();
        else if (it.alineacion & Qt::AlignVCenter)
            y = caja.top() + (caja.height() - alto) / 2 + f.medidas.ascent();
        if (fuenteActual_ != &f) {
            p_.setFont(f.fuente);
            fuenteActual_ = &f;
        }
        pluma(it.color);
        // The 0.01 tolerance keeps a text that fits exactly from being cut. A cut text is drawn
        // from the left edge, whatever its alignment.
        if (ancho > caja.width() + 0.01)
            p_.drawText(QPointF(caja.left(), y), recorte(f, texto, caja.width()));
        else
            p_.drawText(QPointF(x, y), texto);
    }

    void linea(const ItemPagina& it)
    {
        const QColor c = it.color.isValid() ? it.color : QColor(Qt::black);
        // The pen is set here with the rule's width, so the remembered colour is cleared to make
        // the next text set its own pen.
        p_.setPen(QPen(c, it.grosor));
        colorActual_ = QColor();
        p_.drawLine(it.caja.topLeft(), it.caja.bottomRight());
    }

private:
    struct Fuente {
        QFont fuente;
        QFontMetricsF medidas;
        QHash<QString, qreal> anchos;
        QHash<QPair<QString, int>, QString> recortes;   // by text and width in hundredths
    };

    // The longest start of the text that fits the width.
    static QString recorte(Fuente& f, const QString& texto, qreal ancho)
    {
        // The width is keyed in hundredths of a point, so widths within 0.005 of each other share
        // a cut.
        const QPair<QString, int> clave(texto, qRound(ancho * 100));
        const auto hecho = f.recortes.constFind(clave);
        if (hecho != f.recortes.constEnd())
            return *hecho;
        // This is a binary search on the prefix length. A prefix of length bajo always fits
        // (length 0 trivially), and no length above alto does. The midpoint rounds up, so the loop
        // always narrows and ends.
        qsizetype bajo = 0, alto = texto.size();
        while (bajo < alto) {
            const qsizetype medio = (bajo + alto + 1) / 2;
            if (f.medidas.horizontalAdvance(texto.left(medio)) <= ancho + 0.01)
                bajo = medio;
            else
                alto = medio - 1;
        }
        // The length steps back rather than leave half of a surrogate pair at the end.
        if (bajo > 0 && texto[bajo - 1].isHighSurrogate())
            --bajo;
        if (f.recortes.size() > 50000)
            f.recortes.clear();
        return *f.recortes.insert(clave, texto.left(bajo));
    }

    Fuente& fuente(qreal tamano, bool negrita)
    {
        // The key is the size in hundredths, truncated, times two plus a bold bit: 8 points bold
        // gives 800 * 2 + 1 = 1601.
        const qint64 clave = qint64(tamano * 100) * 2 + (negrita ? 1 : 0);
        auto it = fuentes_.find(clave);
        if (it == fuentes_.end()) {
            const QFont f = FuenteInforme(p_.device(), tamano, negrita);
            // The metrics are built for the painter's device, so the measured widths match what it
            // draws.
            it = fuentes_.emplace(clave, Fuente{f, QFontMetricsF(f, p_.device()), {}, {}});
        }
        return *it;
    }

    void pluma(const QColor& color)
    {
        // An invalid colour prints black, and the pen is changed only when the colour differs.
        const QColor c = color.isValid() ? color : QColor(Qt::black);
        if (c != colorActual_) {
            p_.setPen(c);
            colorActual_ = c;
        }
    }

    QPainter& p_;
    QHash<qint64, Fuente> fuentes_;
    const Fuente* fuenteActual_ = nullptr;
    QColor colorActual_;
};

// Fits the image in the box keeping its aspect ratio, centred. A 200 by 100 image in a 100 by 100
// box becomes 100 by 50, placed 25 below the box's top. An empty image fills the box as given.
QRectF Ajustada(const QRectF& caja, const QSize& imagen)
{
    if (imagen.isEmpty())
        return caja;
    QSizeF s = QSizeF(imagen).scaled(caja.size(), Qt::KeepAspectRatio);
    return QRectF(caja.left() + (caja.width() - s.width()) / 2, caja.top() + (caja.height() - s.height()) / 2,
                  s.width(), s.height());
}

void Pintar(QPainter& p, Lienzo& lienzo, const Documento& d, int pagina)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    lienzo.nuevaPagina();
    for (const ItemPagina& it : d.paginas[pagina].items) {
        switch (it.tipo) {
        case ItemPagina::Tipo::Fondo:
            // White on the white paper changes nothing.
            if (it.color != Qt::white)
                p.fillRect(it.caja, it.color);
            break;
        case ItemPagina::Tipo::Linea:
            lienzo.linea(it);
            break;
        case ItemPagina::Tipo::Imagen:
            // An image index outside the document's list is skipped, and nothing is drawn for it.
            if (it.imagen >= 0 && it.imagen < d.imagenes.size()) {
                const QImage& img = d.imagenes[it.imagen];
                p.drawImage(Ajustada(it.caja, img.size()), img);
            }
            break;
        case ItemPagina::Tipo::Texto:
            lienzo.texto(it, d.textoDe(it, pagina));
            break;
        case ItemPagina::Tipo::Dibujo:
            if (it.dibujo >= 0 && it.dibujo < d.dibujos.size() && d.dibujos[it.dibujo]) {
                // Whatever the routine leaves set goes with the painter's state it started from.
                p.save();
                // The routine is clipped to its box, within any clip already set, so it cannot
                // paint outside it.
                p.setClipRect(it.caja, p.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
                d.dibujos[it.dibujo](p, it.caja);
                p.restore();
                // The routine may have changed the font or pen before restore, so Lienzo's memory
                // of them is dropped.
                lienzo.nuevaPagina();
            }
            break;
        }
    }
}

// Paints the pages from..to (0-based) on a device whose painter starts at the paper's corner.
void PintarPaginas(QPainter& p, const Documento& d, int desde, int hasta, const std::function<bool()>& nuevaPagina,
                   const std::function<bool()>& seguir = {})
{
    Lienzo lienzo(p);
    for (int i = desde; i <= hasta; ++i) {
        // A new page is asked for before every page but the first. Its result is ignored here;
        // only seguir stops the loop.
        if (i > desde)
            nuevaPagina();
        if (seguir && !seguir())
            return;
        p.save();
        // This per-page scale makes one painter unit one point. The save and restore around it
        // keep the scales from compounding from page to page.
        p.scale(p.device()->logicalDpiX() / 72.0, p.device()->logicalDpiY() / 72.0);
        Pintar(p, lienzo, d, i);
        p.restore();
    }
}

QPageLayout SinMargenes(const QPageLayout& formato)
{
    // With zero margins, the painter's origin is the paper's corner, which is where item
    // coordinates are measured from.
    return QPageLayout(formato.pageSize(), formato.orientation(), QMarginsF(0, 0, 0, 0), QPageLayout::Point);
}

} // namespace

void PintarPagina(QPainter& p, const Documento& d, int pagina)
{
    // A page outside the document does nothing. No scaling is applied here, so the caller's
    // painter must already work in points.
    if (pagina < 0 || pagina >= d.paginas.size())
        return;
    Lienzo lienzo(p);
    Pintar(p, lienzo, d, pagina);
}

bool GuardarPdf(const Documento& d, const QString& ruta, QString* error, const Avance& avance)
{
    QSaveFile archivo(ruta);
    if (!archivo.open(QIODevice::WriteOnly)) {
        if (error)
            *error = QStringLiteral("No se pudo crear el archivo %1: %2").arg(ruta, archivo.errorString());
        return false;
    }
    {
        QPdfWriter pdf(&archivo);
        // Paints at 720 dpi, the resolution behind the tenfold scale in PintarPaginas.
        pdf.setResolution(720);
        pdf.setTitle(d.titulo);
        pdf.setCreator(QStringLiteral("BrevaluxionCobros"));
        pdf.setPageLayout(SinMargenes(d.formato));
        QPainter p;
        if (!p.begin(&pdf)) {
            archivo.cancelWriting();
            if (error)
                *error = QStringLiteral("No se pudo escribir el archivo %1").arg(ruta);
            return false;
        }
        const int total = int(d.paginas.size());
        int hechas = 0;
        bool seguir = true;
        // hechas counts finished pages. avance runs before each further page, and a false answer
        // stops both newPage and the loop.
        PintarPaginas(p, d, 0, total - 1, [&] {
            ++hechas;
            if (avance && !avance(hechas, total))
                seguir = false;
            return seguir && pdf.newPage();
        }, [&] { return seguir; });
        p.end();
        // Once every page is done, the final progress report, total of total, can still stop the
        // save.
        if (seguir && avance)
            seguir = avance(total, total);
        if (!seguir) {
            // cancelWriting discards the temporary file, so the file at ruta keeps its earlier
            // contents.
            archivo.cancelWriting();
            if (error)
                *error = QStringLiteral("Se detuvo la escritura de %1: el archivo queda como estaba.").arg(ruta);
            return false;
        }
    }
    // A write that failed on the way (a full disk) leaves the old file as it was; the commit
    // alone does not notice a failure of its last flush, so flush first.
    if (!archivo.flush() || archivo.error() != QFileDevice::NoError) {
        archivo.cancelWriting();
        if (error)
            *error = QStringLiteral("No se pudo escribir el archivo %1: %2").arg(ruta, archivo.errorString());
        return false;
    }
    // commit puts the written file in place of the one at ruta.
    if (!archivo.commit()) {
        if (error)
            *error = QStringLiteral("No se pudo escribir el archivo %1: %2").arg(ruta, archivo.errorString());
        return false;
    }
    return true;
}

QPageLayout PaginaSinMargenes(const QPageLayout& formato) { return SinMargenes(formato); }

bool PintarEn(QPagedPaintDevice& dispositivo, const Documento& d, int desde, int hasta)
{
    QPainter p;
    // Returns false only when the painter cannot begin on the device; after that it returns true.
    if (!p.begin(&dispositivo))
        return false;
    PintarPaginas(p, d, desde, hasta, [&] { return dispositivo.newPage(); });
    p.end();
    return true;
}

} // namespace Motor
