#include "layouts/motor/Pintor.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>

namespace Motor {

namespace {

// Fonts by size and weight for one device: a font of pixel size `tamano` in the painter's point
// units, whatever the device's resolution.
class Fuentes {
public:
    explicit Fuentes(const QPaintDevice* dispositivo) : dispositivo_(dispositivo) {}

    const QFont& fuente(qreal tamano, bool negrita)
    {
        auto it = fuentes_.find(clave(tamano, negrita));
        if (it == fuentes_.end()) {
            QFont f(FuenteInformes);
            f.setPointSizeF(tamano * 72.0 / dispositivo_->logicalDpiY());
            f.setBold(negrita);
            f.setHintingPreference(QFont::PreferNoHinting);
            it = fuentes_.insert(clave(tamano, negrita), {f, QFontMetricsF(f, dispositivo_)});
        }
        return it->fuente;
    }
    const QFontMetricsF& medidas(qreal tamano, bool negrita)
    {
        fuente(tamano, negrita);
        return fuentes_.find(clave(tamano, negrita))->medidas;
    }

private:
    struct Entrada {
        QFont fuente;
        QFontMetricsF medidas;
    };
    static qint64 clave(qreal tamano, bool negrita) { return qint64(tamano * 100) * 2 + (negrita ? 1 : 0); }
    const QPaintDevice* dispositivo_;
    QHash<qint64, Entrada> fuentes_;
};

void PintarTexto(QPainter& p, Fuentes& fuentes, const ItemPagina& it, const QString& texto)
{
    if (texto.isEmpty())
        return;
    const QFontMetricsF& fm = fuentes.medidas(it.tamano, it.negrita);
    const QRectF& caja = it.caja;
    const qreal ancho = fm.horizontalAdvance(texto);
    const qreal alto = fm.ascent() + fm.descent();
    qreal x = caja.left();
    if (it.alineacion & Qt::AlignRight)
        x = caja.right() - ancho;
    else if (it.alineacion & Qt::AlignHCenter)
        x = caja.left() + (caja.width() - ancho) / 2;
    qreal y = caja.top() + fm.ascent();
    if (it.alineacion & Qt::AlignBottom)
        y = caja.bottom() - fm.descent();
    else if (it.alineacion & Qt::AlignVCenter)
        y = caja.top() + (caja.height() - alto) / 2 + fm.ascent();
    const bool recortar = ancho > caja.width() + 0.01 || alto > caja.height() + 0.01;
    p.setFont(fuentes.fuente(it.tamano, it.negrita));
    p.setPen(it.color.isValid() ? it.color : QColor(Qt::black));
    if (recortar) {
        p.save();
        p.setClipRect(caja, Qt::IntersectClip);
        // Text wider than its box starts at the box's left edge, whatever its alignment.
        if (ancho > caja.width())
            x = caja.left();
        p.drawText(QPointF(x, y), texto);
        p.restore();
    } else {
        p.drawText(QPointF(x, y), texto);
    }
}

QRectF Ajustada(const QRectF& caja, const QSize& imagen)
{
    if (imagen.isEmpty())
        return caja;
    QSizeF s = QSizeF(imagen).scaled(caja.size(), Qt::KeepAspectRatio);
    return QRectF(caja.left() + (caja.width() - s.width()) / 2, caja.top() + (caja.height() - s.height()) / 2,
                  s.width(), s.height());
}

// Paints the pages from..to (0-based) on a device whose painter starts at the paper's corner.
void PintarPaginas(QPainter& p, const Documento& d, int desde, int hasta, const std::function<bool()>& nuevaPagina)
{
    const qreal escala = p.device()->logicalDpiX() / 72.0;
    for (int i = desde; i <= hasta; ++i) {
        if (i > desde)
            nuevaPagina();
        p.save();
        p.scale(escala, p.device()->logicalDpiY() / 72.0);
        PintarPagina(p, d, i);
        p.restore();
    }
}

QPageLayout SinMargenes(const QPageLayout& formato)
{
    return QPageLayout(formato.pageSize(), formato.orientation(), QMarginsF(0, 0, 0, 0), QPageLayout::Point);
}

} // namespace

void PintarPagina(QPainter& p, const Documento& d, int pagina)
{
    if (pagina < 0 || pagina >= d.paginas.size())
        return;
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    Fuentes fuentes(p.device());
    for (const ItemPagina& it : d.paginas[pagina].items) {
        switch (it.tipo) {
        case ItemPagina::Tipo::Fondo:
            p.fillRect(it.caja, it.color);
            break;
        case ItemPagina::Tipo::Linea:
            p.setPen(QPen(it.color.isValid() ? it.color : QColor(Qt::black), it.grosor));
            p.drawLine(it.caja.topLeft(), it.caja.bottomRight());
            break;
        case ItemPagina::Tipo::Imagen:
            if (it.imagen >= 0 && it.imagen < d.imagenes.size()) {
                const QImage& img = d.imagenes[it.imagen];
                p.drawImage(Ajustada(it.caja, img.size()), img);
            }
            break;
        case ItemPagina::Tipo::Texto:
            PintarTexto(p, fuentes, it, d.textoDe(it, pagina));
            break;
        }
    }
}

bool GuardarPdf(const Documento& d, const QString& ruta, QString* error)
{
    QSaveFile archivo(ruta);
    if (!archivo.open(QIODevice::WriteOnly)) {
        if (error)
            *error = QStringLiteral("No se pudo crear el archivo %1: %2").arg(ruta, archivo.errorString());
        return false;
    }
    {
        QPdfWriter pdf(&archivo);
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
        PintarPaginas(p, d, 0, int(d.paginas.size()) - 1, [&] { return pdf.newPage(); });
        p.end();
    }
    if (!archivo.commit()) {
        if (error)
            *error = QStringLiteral("No se pudo escribir el archivo %1: %2").arg(ruta, archivo.errorString());
        return false;
    }
    return true;
}

bool Imprimir(const Documento& d, QPrinter& impresora, QString* error)
{
    if (d.paginas.isEmpty())
        return true;
    impresora.setFullPage(true);
    impresora.setPageLayout(SinMargenes(d.formato));
    impresora.setDocName(d.titulo);
    int desde = 0, hasta = int(d.paginas.size()) - 1;
    if (impresora.printRange() == QPrinter::PageRange && impresora.fromPage() > 0) {
        desde = std::max(0, impresora.fromPage() - 1);
        hasta = std::min(hasta, impresora.toPage() > 0 ? impresora.toPage() - 1 : hasta);
    }
    if (desde > hasta)
        return true;
    QPainter p;
    if (!p.begin(&impresora)) {
        if (error)
            *error = QStringLiteral("No se pudo imprimir en %1").arg(impresora.printerName());
        return false;
    }
    PintarPaginas(p, d, desde, hasta, [&] { return impresora.newPage(); });
    p.end();
    return true;
}

} // namespace Motor
