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
// spreadsheet application. The path of the workbook written goes to `ruta`; it is removed when
// the program ends (QuitarLibrosTemporales). When the desktop has no program to open it, the
// operator is asked whether to save the workbook where he chooses (`nombrePropuesto` offered),
// and the temporary one is removed at once. False when the workbook was neither opened nor saved
// (the reason has been shown).
bool AbrirEnHojaCalculo(const TablaHoja& bloque, QString* ruta = nullptr,
                        const QString& nombrePropuesto = QStringLiteral("Libro"));

// Removes the workbooks written for the spreadsheet application during this run; done by itself
// when the program ends.
void QuitarLibrosTemporales();
