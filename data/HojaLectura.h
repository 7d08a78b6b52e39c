#pragma once
// Reading the first worksheet of an .xlsx workbook, cell by cell, as the spreadsheet application
// shows it. The sheet is streamed: rows are read in order as they are asked for (asking for an
// earlier row reads the sheet again from its start), so memory stays small whatever the sheet's
// size. Every failure is an ErrorHoja with a text for the operator.

#include "data/HojaCalculo.h"

#include <QDateTime>
#include <QString>
#include <memory>

class LibroXlsx {
public:
    // Opens the workbook and finds its first worksheet: ErrorHoja when the file is missing, is not
    // a workbook or is damaged.
    explicit LibroXlsx(const QString& ruta);
    ~LibroXlsx();
    LibroXlsx(const LibroXlsx&) = delete;
    LibroXlsx& operator=(const LibroXlsx&) = delete;

    QString nombreHoja() const;

    // Rows and columns count from 1, as in the spreadsheet (row 2, column 5 = cell E2).
    // The text the cell shows (its number format applied); empty for an empty cell.
    QString texto(int fila, int columna);
    // The cell as a number: a number, or a text that reads whole as a number. A whole number is
    // rounded to the nearest. An empty cell, a text or an error value is an ErrorHoja naming the cell.
    qint64 entero(int fila, int columna);
    double real(int fila, int columna);
    bool vacia(int fila, int columna);
    // The cell as a date: a number shown with a date format, or a date cell. Anything else (a
    // text, even one that looks like a date) is an ErrorHoja naming the cell.
    QDateTime fecha(int fila, int columna);
    // The number format the cell is shown with ("dd-mmm-yyyy"; empty for the general format).
    QString formato(int fila, int columna);

private:
    struct Datos;
    std::unique_ptr<Datos> d_;
};

// The spreadsheet's name of a cell: ReferenciaCelda(2, 5) = "E2".
QString ReferenciaCelda(int fila, int columna);
