#pragma once
// Workbooks from the screens: the file dialog of a workbook to save, and "the spreadsheet
// application" (a block written to a new workbook in the temporary folder and opened with the
// desktop's default program). Failures are shown in the "Error" box.

#include "data/HojaCalculo.h"

class QWidget;

// The file dialog of a workbook to save, filter "Excel Workbook (*.xlsx)": the chosen name with
// ".xlsx" appended when it lacks it. Empty when cancelled.
QString PedirArchivoLibro(QWidget* padre, const QString& nombrePropuesto);

// Writes the block to a new workbook in the temporary folder and opens it with the desktop's
// spreadsheet application. On failure the reason is shown and false returned. The path of the
// workbook written goes to `ruta`.
bool AbrirEnHojaCalculo(const TablaHoja& bloque, QString* ruta = nullptr);
