/*
 * Builds report pictures without any window: the built-in pictures, each a white line symbol on a
 * rounded gradient tile, and the company logo decoded from stored bytes. LogoEmpresa tries the
 * stored bytes first through DecodificarImagen and falls back to ImagenIcono. ImagenIcono picks
 * the tile colour from the picture number, paints the tile, then has simbolo draw the symbol.
 * Pictures 14 to 26 reuse the symbols of 1 to 13 and are marked with a white dot. Each call paints
 * a new image; no state is shared.
 */
#include "layouts/Logotipo.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <numbers>

namespace {

// Simple symbols drawn in white on a coloured tile; one for each built-in picture.
void simbolo(QPainter& p, int n, double l)
{
    // Every coordinate is a fraction of the side l, so a symbol scales with the tile; c is the
    // centre, and the pen is 7% of the side wide.
    const double c = l / 2;
    QPen pluma(Qt::white, l * 0.07, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pluma);
    p.setBrush(Qt::NoBrush);
    // Maps 1..13 to cases 0..12 and wraps 14..26 onto the same symbols; for example 15 gives 14 %
    // 13 = 1, the document. A number of 0 gives -1 % 13 = -1 and falls to the building.
    switch ((n - 1) % 13) {
    case 0: // coin
        p.drawEllipse(QPointF(c, c), l * 0.26, l * 0.26);
        p.drawLine(QPointF(c, c - l * 0.14), QPointF(c, c + l * 0.14));
        break;
    case 1: // document
        p.drawRect(QRectF(l * 0.3, l * 0.22, l * 0.4, l * 0.56));
        for (int i = 0; i < 3; ++i)
            p.drawLine(QPointF(l * 0.38, l * (0.36 + i * 0.12)), QPointF(l * 0.62, l * (0.36 + i * 0.12)));
        break;
    case 2: // bank
        p.drawLine(QPointF(l * 0.22, l * 0.4), QPointF(c, l * 0.22));
        p.drawLine(QPointF(c, l * 0.22), QPointF(l * 0.78, l * 0.4));
        for (int i = 0; i < 4; ++i)
            p.drawLine(QPointF(l * (0.3 + i * 0.13), l * 0.45), QPointF(l * (0.3 + i * 0.13), l * 0.68));
        p.drawLine(QPointF(l * 0.22, l * 0.76), QPointF(l * 0.78, l * 0.76));
        break;
    case 3: // person
        p.drawEllipse(QPointF(c, l * 0.36), l * 0.11, l * 0.11);
        // Angles are in sixteenths of a degree; 0 to 180*16 is the upper half of the ellipse, the
        // shoulders.
        p.drawArc(QRectF(l * 0.28, l * 0.52, l * 0.44, l * 0.4), 0, 180 * 16);
        break;
    case 4: // truck
        p.drawRect(QRectF(l * 0.18, l * 0.36, l * 0.38, l * 0.26));
        p.drawRect(QRectF(l * 0.56, l * 0.44, l * 0.2, l * 0.18));
        p.drawEllipse(QPointF(l * 0.32, l * 0.68), l * 0.06, l * 0.06);
        p.drawEllipse(QPointF(l * 0.66, l * 0.68), l * 0.06, l * 0.06);
        break;
    case 5: // bar chart
        for (int i = 0; i < 3; ++i)
            p.drawLine(QPointF(l * (0.34 + i * 0.16), l * 0.74), QPointF(l * (0.34 + i * 0.16), l * (0.56 - i * 0.14)));
        break;
    case 6: // calendar
        p.drawRect(QRectF(l * 0.24, l * 0.28, l * 0.52, l * 0.46));
        p.drawLine(QPointF(l * 0.24, l * 0.4), QPointF(l * 0.76, l * 0.4));
        break;
    case 7: // key
        p.drawEllipse(QPointF(l * 0.36, c), l * 0.1, l * 0.1);
        p.drawLine(QPointF(l * 0.46, c), QPointF(l * 0.76, c));
        p.drawLine(QPointF(l * 0.68, c), QPointF(l * 0.68, l * 0.6));
        break;
    case 8: { // star
        QPainterPath estrella;
        // Ten vertices alternate between radius 0.28 and 0.12, starting at -pi/2 (straight up,
        // since y grows downward) and stepping 36 degrees.
        for (int i = 0; i < 10; ++i) {
            const double r = (i % 2 ? 0.12 : 0.28) * l;
            const double a = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
            const QPointF q(c + r * std::cos(a), c + r * std::sin(a));
            i == 0 ? estrella.moveTo(q) : estrella.lineTo(q);
        }
        estrella.closeSubpath();
        p.drawPath(estrella);
        break;
    }
    case 9: // telephone
        p.drawArc(QRectF(l * 0.26, l * 0.26, l * 0.48, l * 0.48), 200 * 16, 140 * 16);
        p.drawLine(QPointF(l * 0.3, l * 0.62), QPointF(l * 0.4, l * 0.7));
        break;
    case 10: // check mark
        p.drawLine(QPointF(l * 0.28, c), QPointF(l * 0.44, l * 0.66));
        p.drawLine(QPointF(l * 0.44, l * 0.66), QPointF(l * 0.74, l * 0.34));
        break;
    case 11: // globe
        p.drawEllipse(QPointF(c, c), l * 0.26, l * 0.26);
        p.drawEllipse(QPointF(c, c), l * 0.11, l * 0.26);
        p.drawLine(QPointF(c - l * 0.26, c), QPointF(c + l * 0.26, c));
        break;
    default: // building
        p.drawRect(QRectF(l * 0.32, l * 0.24, l * 0.36, l * 0.52));
        for (int i = 0; i < 3; ++i)
            p.drawLine(QPointF(l * 0.4, l * (0.34 + i * 0.12)), QPointF(l * 0.6, l * (0.34 + i * 0.12)));
        break;
    }
}

} // namespace

QImage ImagenIcono(int numero, int lado)
{
    // The image is cleared to transparent so the corners outside the rounded tile stay
    // see-through.
    QImage imagen(lado, lado, QImage::Format_ARGB32_Premultiplied);
    imagen.fill(Qt::transparent);
    QPainter p(&imagen);
    p.setRenderHint(QPainter::Antialiasing);
    // The hue steps by 360/26 per picture in integer arithmetic, offset by 200. Number 1 gives
    // 200, and number 14 gives 13*360/26 = 180, then 380 % 360 = 20. The value is 210 for odd
    // numbers and 170 for even ones.
    const QColor color = QColor::fromHsv(((numero - 1) * 360 / 26 + 200) % 360, 150, 170 + (numero % 2) * 40);
    QLinearGradient degradado(0, 0, 0, lado);
    degradado.setColorAt(0, color.lighter(115));
    degradado.setColorAt(1, color.darker(120));
    p.setPen(Qt::NoPen);
    p.setBrush(degradado);
    // The tile is inset 4% on each side and its corners are rounded at 18% of the side.
    p.drawRoundedRect(QRectF(lado * 0.04, lado * 0.04, lado * 0.92, lado * 0.92), lado * 0.18, lado * 0.18);
    simbolo(p, numero, lado);
    // This dot is the only thing that tells the second thirteen apart from the first.
    if (numero > 13) {
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(lado * 0.8, lado * 0.2), lado * 0.06, lado * 0.06);
    }
    return imagen;
}

QImage DecodificarImagen(const QByteArray& datos)
{
    QBuffer buffer;
    buffer.setData(datos);
    // QImageReader detects the format from the content; read() returns a null image when the bytes
    // are not a picture it can decode.
    buffer.open(QIODevice::ReadOnly);
    QImageReader lector(&buffer);
    return lector.read();
}

QImage LogoEmpresa(int indice, const QByteArray& guardado)
{
    // A stored logo that is empty or undecodable falls through to the built-in picture.
    if (!guardado.isEmpty()) {
        const QImage logo = DecodificarImagen(guardado);
        if (!logo.isNull())
            return logo;
    }
    // Any index outside 1..26 gives a null image; for example 27, the company's own slot, with no
    // readable stored picture.
    return indice >= 1 && indice <= IconosIncorporados ? ImagenIcono(indice) : QImage();
}
