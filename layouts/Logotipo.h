#pragma once
// The pictures the printed reports carry without any window: the built-in pictures of the shared
// image list (a white symbol on a coloured tile) and the company's logo as the reports print it.

#include <QByteArray>
#include <QImage>

// The built-in pictures are numbered 1 to 26; the company's own logo takes position 27.
inline constexpr int IconosIncorporados = 26;

// One of the built-in pictures (1..26), drawn at `lado` pixels.
QImage ImagenIcono(int numero, int lado = 64);
// Decodes a stored picture (PNG, JPEG, BMP, GIF…); a null image when it is not one.
QImage DecodificarImagen(const QByteArray& datos);
// The logo a report prints for the company: its stored picture when it is one, else the built-in
// picture at `indice` (a null image outside the list).
QImage LogoEmpresa(int indice, const QByteArray& guardado);
