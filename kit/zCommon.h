#pragma once
// The holder of what all screens share: the image list ListaDeIconos (26 built-in pictures at
// positions 1 to 26 and the company's own logo at 27, key "OX") and the decoding of a stored
// picture.

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QString>

namespace InformesCxC {
struct Encabezado;
}

class ListaIconos {
public:
    ListaIconos();
    // The picture at a 1-based position; a null picture outside the list.
    QPixmap imagen(int posicion) const;
    QPixmap imagen(const QString& clave) const;
    int cantidad() const { return int(imagenes_.size()); }
    // Adds (or replaces) the picture at `posicion`, with a key.
    void poner(int posicion, const QPixmap& imagen, const QString& clave);

private:
    QList<QPixmap> imagenes_;
    QHash<QString, int> claves_;
};

class zCommon {
public:
    ListaIconos ListaDeIconos;
    // Decodes a stored picture (PNG, JPEG, BMP, GIF…); a null image when it is not one.
    static QImage DecodificarImagen(const QByteArray& datos);
    // The application's icon.
    static QIcon IconoAplicacion();
};

// The one holder, made when first used.
zCommon& Comun();
// One of the 26 built-in pictures (1..26), drawn at the given size.
// The pictures of the actions of tool bars and buttons.
enum class Accion { Nueva, Modificar, Eliminar, Subir, Bajar, Regresar };
QPixmap DibujarAccion(Accion accion, int lado = 24);

QPixmap DibujarIcono(int numero, int lado = 64);

// The company's logo in this session: the list's picture at AppState's IndiceLogo.
QImage LogoEmpresa();
// What the printed reports of this session carry: the company, the logged-in user, the company's
// logo, and `ahora` (the server's date and time of the run).
InformesCxC::Encabezado EncabezadoDeLaSesion(const QDateTime& ahora = QDateTime());
