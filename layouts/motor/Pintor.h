#pragma once
// Painting a laid-out report: one page on any painter, every page into a PDF file or onto a
// printer. A text wider than its box is cut to the characters that fit, so that it never runs over
// its neighbour.

#include "layouts/motor/Documento.h"

#include <QFont>
#include <functional>

class QPainter;
class QPagedPaintDevice;
class QPageLayout;
class QPaintDevice;

namespace Motor {

// The report font at `tamano` points for a painter scaled to points on `dispositivo` (what the
// texts of the report are printed with; drawing items use it for theirs).
QFont FuenteInforme(const QPaintDevice* dispositivo, qreal tamano, bool negrita = false);

// Paints a page with the painter's unit taken as one point from the page's top-left corner (the
// caller scales the painter to the device). Fonts are sized for the painter's device.
void PintarPagina(QPainter& pintor, const Documento& documento, int pagina);

// How far a long write is: called after each page with the pages done and the pages in all;
// returning false stops the write.
using Avance = std::function<bool(int hechas, int total)>;

// Writes every page into a PDF file; the file is replaced only once the whole document is
// written. False with the failure's description in `error` (also when `avance` stopped it: the
// file is then left as it was).
bool GuardarPdf(const Documento& documento, const QString& ruta, QString* error = nullptr, const Avance& avance = {});

// Paints the pages desde..hasta (0-based) on a paged device (a printer); false when the device
// cannot be painted on.
bool PintarEn(QPagedPaintDevice& dispositivo, const Documento& documento, int desde, int hasta);
// The paper of a page layout with no margins: the document places everything itself.
QPageLayout PaginaSinMargenes(const QPageLayout& formato);

} // namespace Motor
