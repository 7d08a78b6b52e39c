#include "kit/zCommon.h"

#include "app/AppState.h"

#include <QBuffer>
#include <QIcon>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <numbers>

namespace {

// Simple symbols drawn in white on a coloured tile; one for each built-in picture.
void simbolo(QPainter& p, int n, double l)
{
    const double c = l / 2;
    QPen pluma(Qt::white, l * 0.07, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pluma);
    p.setBrush(Qt::NoBrush);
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

QPixmap DibujarIcono(int numero, int lado)
{
    QPixmap imagen(lado, lado);
    imagen.fill(Qt::transparent);
    QPainter p(&imagen);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor color = QColor::fromHsv(((numero - 1) * 360 / 26 + 200) % 360, 150, 170 + (numero % 2) * 40);
    QLinearGradient degradado(0, 0, 0, lado);
    degradado.setColorAt(0, color.lighter(115));
    degradado.setColorAt(1, color.darker(120));
    p.setPen(Qt::NoPen);
    p.setBrush(degradado);
    p.drawRoundedRect(QRectF(lado * 0.04, lado * 0.04, lado * 0.92, lado * 0.92), lado * 0.18, lado * 0.18);
    simbolo(p, numero, lado);
    if (numero > 13) {
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(lado * 0.8, lado * 0.2), lado * 0.06, lado * 0.06);
    }
    return imagen;
}

QPixmap DibujarAccion(Accion accion, int lado)
{
    QPixmap imagen(lado, lado);
    imagen.fill(Qt::transparent);
    QPainter p(&imagen);
    p.setRenderHint(QPainter::Antialiasing);
    const double l = lado;
    const QColor color = accion == Accion::Eliminar ? QColor(190, 60, 50)
                       : accion == Accion::Nueva    ? QColor(50, 140, 80)
                                                    : QColor(55, 105, 170);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawRoundedRect(QRectF(l * 0.04, l * 0.04, l * 0.92, l * 0.92), l * 0.18, l * 0.18);
    p.setPen(QPen(Qt::white, l * 0.11, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    auto flecha = [&](QPointF desde, QPointF hasta, QPointF ala1, QPointF ala2) {
        p.drawLine(desde, hasta);
        p.drawPolyline(QPolygonF{ala1, hasta, ala2});
    };
    switch (accion) {
    case Accion::Nueva:
        p.drawLine(QPointF(l * 0.5, l * 0.25), QPointF(l * 0.5, l * 0.75));
        p.drawLine(QPointF(l * 0.25, l * 0.5), QPointF(l * 0.75, l * 0.5));
        break;
    case Accion::Modificar: // a pencil
        p.drawLine(QPointF(l * 0.3, l * 0.7), QPointF(l * 0.7, l * 0.3));
        p.drawLine(QPointF(l * 0.24, l * 0.76), QPointF(l * 0.3, l * 0.7));
        p.setPen(QPen(Qt::white, l * 0.05));
        p.drawLine(QPointF(l * 0.22, l * 0.78), QPointF(l * 0.42, l * 0.78));
        break;
    case Accion::Eliminar:
        p.drawLine(QPointF(l * 0.3, l * 0.3), QPointF(l * 0.7, l * 0.7));
        p.drawLine(QPointF(l * 0.7, l * 0.3), QPointF(l * 0.3, l * 0.7));
        break;
    case Accion::Subir:
        flecha({l * 0.5, l * 0.75}, {l * 0.5, l * 0.25}, {l * 0.3, l * 0.45}, {l * 0.7, l * 0.45});
        break;
    case Accion::Bajar:
        flecha({l * 0.5, l * 0.25}, {l * 0.5, l * 0.75}, {l * 0.3, l * 0.55}, {l * 0.7, l * 0.55});
        break;
    case Accion::Regresar:
        flecha({l * 0.75, l * 0.5}, {l * 0.25, l * 0.5}, {l * 0.45, l * 0.3}, {l * 0.45, l * 0.7});
        break;
    }
    return imagen;
}

ListaIconos::ListaIconos()
{
    for (int i = 1; i <= 26; ++i)
        imagenes_.append(DibujarIcono(i));
}

QPixmap ListaIconos::imagen(int posicion) const
{
    return (posicion >= 1 && posicion <= imagenes_.size()) ? imagenes_[posicion - 1] : QPixmap();
}

QPixmap ListaIconos::imagen(const QString& clave) const { return imagen(claves_.value(clave, 0)); }

void ListaIconos::poner(int posicion, const QPixmap& imagen, const QString& clave)
{
    while (imagenes_.size() < posicion)
        imagenes_.append(QPixmap());
    imagenes_[posicion - 1] = imagen;
    if (!clave.isEmpty())
        claves_.insert(clave, posicion);
}

QImage zCommon::DecodificarImagen(const QByteArray& datos)
{
    QBuffer buffer;
    buffer.setData(datos);
    buffer.open(QIODevice::ReadOnly);
    QImageReader lector(&buffer);
    return lector.read();
}

QIcon zCommon::IconoAplicacion()
{
    QIcon icono;
    for (int lado : {16, 24, 32, 48, 64, 128})
        icono.addPixmap(DibujarIcono(1, lado));
    return icono;
}

zCommon& Comun()
{
    AppState& app = App();
    if (!app.Comun)
        app.Comun = std::make_shared<zCommon>();
    return *app.Comun;
}
