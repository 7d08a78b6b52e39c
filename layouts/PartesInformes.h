#pragma once
// Pieces the receivable reports share: the page footer (small logo, rights line, page number,
// the run's date and time, the user), the report header of the collection reports (logo,
// company, title, date and an optional second label), and detail lines alternating white and
// silver.

#include <QString>

namespace Motor {
class Banda;
class Informe;
}

// The page footer across `ancho` points.
void PiePaginaComun(Motor::Informe& informe, qreal ancho);
// LogCorp, NomCorp, lReporte with `titulo`, and the labels Fecha and (with `moneda`) Moneda that
// the screen fills; the band is `ancho` points wide.
void EncabezadoCobros(Motor::Banda& banda, const QString& titulo, bool moneda, qreal ancho);
// Detail lines alternate white and silver, the first one white.
void LineasAlternas(Motor::Informe& informe);
