#pragma once
// Spreadsheet output: .xlsx workbooks written from a table of cells (what a grid holds, or a block
// of it), also into the temporary folder for "the spreadsheet application".
//
// Cells become spreadsheet values this way: numbers stay numbers, dates become dates, Null and
// empty text stay blank; a text that reads whole as a number ("1,250.50", "-3", "0.75") becomes a
// number, except in a column formatted as text ("@") and except texts that a number would change:
// leading zeros ("00125") or more than fifteen significant digits. A text that reads whole as a
// date (FechaDeCelda) becomes a date, except in a text column. Everything else is text.
// Dates are shown "dd-mmm-yyyy" ("dd-mmm-yyyy hh:mm:ss" with a time of day) unless their column
// has a date format of its own.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <stdexcept>

// A spreadsheet failure: the text to show the operator.
class ErrorHoja : public std::runtime_error {
public:
    explicit ErrorHoja(const QString& texto) : std::runtime_error(texto.toStdString()), texto_(texto) {}
    const QString& texto() const { return texto_; }

private:
    QString texto_;
};

// The cells to write, column 0 becoming column A.
struct TablaHoja {
    QStringList encabezados;           // the header row; none when empty
    QList<QVector<QVariant>> filas;
    // Per column: a format in the program's language ("##,##0.00", "dd-MMM-yyyy"), "@" for text,
    // or empty for the general format.
    QStringList formatos;
    QList<bool> ocultas;               // per column: hidden

    int columnas() const;
    void setFormato(int columna, const QString& patron);
    void setOculta(int columna, bool oculta = true);
};

// A tab-separated block (rows on lines) as a table: its first line is the header row.
TablaHoja TablaDeTexto(const QString& texto);

// The spreadsheet number format of a format in the program's language.
QString FormatoExcel(const QString& patron);

// The number a text reads as under the rule above; false when it stays text.
bool NumeroDeTexto(const QString& texto, double& numero);

// The date a text reads as: "2023-12-20", "2023-12-20T13:45:10.000", "2023-12-20 13:45:10", or
// day, month name and year ("20-DEC-2023", "20-dic-2023 01:45:10 PM": English abbreviations and
// the workstation's month names); with `diaMes` (a column whose date format puts the day before
// the month) also "20-12-2023" and "20/12/2023". False when it is not a date.
bool FechaDeCelda(const QString& texto, bool diaMes, QDateTime& fecha);

// Writes the table as the only worksheet of a new workbook. An existing file at `ruta` is
// replaced only once the whole workbook is written. False with the failure's description.
bool EscribirLibro(const QString& ruta, const TablaHoja& tabla, QString* error = nullptr);

// Data rows read where they are kept (a grid's cells), so that a large table is written without
// first being copied into a TablaHoja's values.
class CeldasHoja {
public:
    // A cell: a text, written as a value holding that text would be; or else a value; neither
    // is a blank cell.
    struct Celda {
        const QString* texto = nullptr;
        const QVariant* valor = nullptr;
    };
    virtual ~CeldasHoja() = default;
    virtual int filas() const = 0;
    virtual int columnas(int fila) const = 0;
    virtual Celda celda(int fila, int columna) const = 0;
};

// The workbook EscribirLibro writes for the table whose header row, formats and hidden columns
// are those of `forma` and whose data rows are `celdas` (the rows of `forma` are not written).
bool EscribirLibro(const QString& ruta, const TablaHoja& forma, const CeldasHoja& celdas, QString* error = nullptr);

// The name of a workbook as chosen in a file dialog, filter "Excel Workbook (*.xlsx)": ".xlsx"
// appended when it lacks it (a name ending in ".xls" gets the "x").
QString NombreLibro(const QString& elegido);

// The block, with its column formats, written to a new workbook in the temporary folder, whose
// path goes to `ruta`. False with the failure's description. (Opening it with the desktop's
// spreadsheet application is AbrirEnHojaCalculo of kit/Libros.h.)
bool EscribirLibroTemporal(const TablaHoja& bloque, QString& ruta, QString* error = nullptr);
