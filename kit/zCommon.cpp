/*
 * Draws the built-in pictures and the tool-bar action pictures, keeps them in the shared image
 * list, and reaches the one shared holder stored in the application state. ListaIconos starts with
 * pictures 1 to 26 drawn by DibujarIcono at its default side. poner pads the list with null
 * pictures up to a position, and a key maps to a 1-based position. LogoEmpresa and
 * EncabezadoDeLaSesion read the session's logo index, company and user from App().
 */
#include "kit/zCommon.h"

#include "app/AppState.h"
#include "layouts/InformesCxC.h"
#include "layouts/Logotipo.h"

#include <QBuffer>
#include <QIcon>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <numbers>

QPixmap DibujarIcono(int numero, int lado) { return QPixmap::fromImage(ImagenIcono(numero, lado)); }

QPixmap DibujarAccion(Accion accion, int lado)
{
    // The pixmap is cleared to transparent first, so only the rounded square shows. Every
    // coordinate is a fraction of `lado`; at 24 the pen is 2.64 wide and the corners have a radius
    // of 4.32.
    QPixmap imagen(lado, lado);
    imagen.fill(Qt::transparent);
    QPainter p(&imagen);
    p.setRenderHint(QPainter::Antialiasing);
    const double l = lado;
    // Eliminar is red, Nueva is green, and every other action is the same blue.
    const QColor color = accion == Accion::Eliminar ? QColor(190, 60, 50)
                       : accion == Accion::Nueva    ? QColor(50, 140, 80)
                                                    : QColor(55, 105, 170);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawRoundedRect(QRectF(l * 0.04, l * 0.04, l * 0.92, l * 0.92), l * 0.18, l * 0.18);
    p.setPen(QPen(Qt::white, l * 0.11, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    // Draws the shaft and then a chevron whose point sits at `hasta`, so the arrow points toward
    // `hasta`.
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
        // The thinner pen draws the short base line under the pencil's tip.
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
    // Pictures 1 to 26 go to indices 0 to 25; imagen(posicion) subtracts one.
    for (int i = 1; i <= 26; ++i)
        imagenes_.append(DibujarIcono(i));
}

QPixmap ListaIconos::imagen(int posicion) const
{
    return (posicion >= 1 && posicion <= imagenes_.size()) ? imagenes_[posicion - 1] : QPixmap();
}

// An unknown key gives position 0, which the range check turns into a null picture.
QPixmap ListaIconos::imagen(const QString& clave) const { return imagen(claves_.value(clave, 0)); }

void ListaIconos::poner(int posicion, const QPixmap& imagen, const QString& clave)
{
    // Pads with null pictures so the index exists; with 26 pictures, poner(30, …) appends four.
    while (imagenes_.size() < posicion)
        imagenes_.append(QPixmap());
    imagenes_[posicion - 1] = imagen;
    // An empty key leaves the keys untouched; reusing a key points it at the new position.
    if (!clave.isEmpty())
        claves_.insert(clave, posicion);
}

// Forwards to the free function of the same name in the global namespace.
QImage zCommon::DecodificarImagen(const QByteArray& datos) { return ::DecodificarImagen(datos); }

QIcon zCommon::IconoAplicacion()
{
    QIcon icono;
    // Adds one pixmap per size, so each side gets picture 1 drawn at that size rather than scaled.
    for (int lado : {16, 24, 32, 48, 64, 128})
        icono.addPixmap(DibujarIcono(1, lado));
    return icono;
}

zCommon& Comun()
{
    AppState& app = App();
    // The holder is made on the first call and kept in AppState; later calls return the same
    // object.
    if (!app.Comun)
        app.Comun = std::make_shared<zCommon>();
    return *app.Comun;
}

// An IndiceLogo outside the list gives a null pixmap, and so a null image.
QImage LogoEmpresa() { return Comun().ListaDeIconos.imagen(App().IndiceLogo).toImage(); }

InformesCxC::Encabezado EncabezadoDeLaSesion(const QDateTime& ahora)
{
    return InformesCxC::Encabezado{App().NombreEmpresa, App().UsuarioActual, LogoEmpresa(), ahora};
}
