#pragma once
// The grid of the data screens: a blank fixed column 0 and a header row 0; data rows start at
// row 1. Cells hold the text shown (numbers are written through the column's format), check-box
// cells a ticked state, and may carry a background colour. Only the columns a screen names can
// be edited, with "before edit" and "after edit" hooks. Built on model/view, so a result of
// 100,000 rows fills and scrolls at once.

#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QSet>
#include <QTableView>
#include <QVector>
#include <functional>

class Resultado;
struct TablaDatos;
struct TablaHoja;

class ModeloGrilla : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Celda {
        QString texto;
        Qt::CheckState marca = Qt::Unchecked;
        QColor fondo;
    };

    explicit ModeloGrilla(QObject* parent = nullptr);

    int rowCount(const QModelIndex& = QModelIndex()) const override { return int(filas_.size()); }
    int columnCount(const QModelIndex& = QModelIndex()) const override { return columnas_; }
    QVariant data(const QModelIndex& indice, int rol) const override;
    bool setData(const QModelIndex& indice, const QVariant& valor, int rol) override;
    QVariant headerData(int seccion, Qt::Orientation orientacion, int rol) const override;
    Qt::ItemFlags flags(const QModelIndex& indice) const override;

    // Grid rows and columns: row 0 is the header, model row r is grid row r + 1.
    void setColumnas(int columnas);
    void setEncabezado(int columna, const QString& texto);
    QString encabezado(int columna) const { return encabezados_.value(columna); }
    void setFilasDatos(int n);
    void insertarFila(int filaModelo, const QVector<Celda>& celdas);
    void quitarFila(int filaModelo);
    // Appends many rows at once (one notice to the view).
    void agregarFilas(QVector<QVector<Celda>>&& filas);
    void reemplazarTodo(QVector<QVector<Celda>>&& filas);

    Celda& celda(int filaModelo, int columna) { return filas_[filaModelo][columna]; }
    const Celda& celda(int filaModelo, int columna) const { return filas_[filaModelo][columna]; }
    void cambiada(int filaModelo, int columna);

    QSet<int> editables;
    QSet<int> casillas;
    QHash<int, Qt::Alignment> alineaciones;
    std::function<bool(int fila, int columna)> antesDeEditar;
    std::function<void(int fila, int columna)> despuesDeEditar;

private:
    int columnas_ = 1;
    QStringList encabezados_;
    QVector<QVector<Celda>> filas_;
};

class Grilla : public QTableView {
    Q_OBJECT
public:
    explicit Grilla(QWidget* parent = nullptr);

    // Columns including the fixed column 0; rows including the header row 0.
    void setColumnas(int columnas);
    int columnas() const;
    int filas() const;
    // Sets the number of rows (header included): 1 leaves only the header.
    void setFilas(int filas);
    // Leaves only the header; the next fill starts on its first row.
    void limpiar()
    {
        setFilas(1);
        filaRecordada_ = 0;
    }

    void setEncabezado(int columna, const QString& texto);
    void setEncabezados(const QStringList& textos); // columns 1.. in order
    QString encabezado(int columna) const;

    QString texto(int fila, int columna) const;
    void setTexto(int fila, int columna, const QString& texto);
    // Writes a value through the column's format (amounts, rates, dates).
    void setValor(int fila, int columna, const QVariant& valor);
    double valor(int fila, int columna) const; // ValorNumerico of the cell
    // Appends a data row; `celdas` fill columns 1, 2, … (column 0 stays blank).
    int agregarFila(const QStringList& celdas = QStringList());
    void eliminarFila(int fila);

    void setFormatoColumna(int columna, const QString& patron);
    QString formatoColumna(int columna) const { return formatos_.value(columna); }
    void setColumnaOculta(int columna, bool oculta);
    bool columnaOculta(int columna) const { return isColumnHidden(columna); }
    void setAlineacion(int columna, Qt::Alignment alineacion);

    // Check-box cells.
    void setColumnaCasilla(int columna, bool casilla = true);
    bool marcada(int fila, int columna) const;
    void setMarcada(int fila, int columna, bool marcada);

    void setColorCelda(int fila, int columna, const QColor& fondo);
    void setColorFila(int fila, const QColor& fondo);
    QColor colorCelda(int fila, int columna) const;

    // Current row and column, grid numbering (0 when there is no current data row).
    int filaActual() const;
    void setFilaActual(int fila, int columna = -1);
    int columnaActual() const;
    // A row counts as selected when the current row is 1 or more and there is a data row.
    bool haySeleccion() const { return filaActual() >= 1 && filas() > 1; }

    // Editing: only these columns; hooks run before (may refuse) and after each edit.
    void setColumnasEditables(const QSet<int>& columnas);
    void setAntesDeEditar(std::function<bool(int fila, int columna)> f);
    void setDespuesDeEditar(std::function<void(int fila, int columna)> f);

    // Fits columns 1 to the last to their contents (a sample of the rows on large grids).
    void ajustarColumnas(int desde = 1);
    // The block between two cells as tab-separated text, rows separated by line breaks.
    QString copiarBloque(int fila1, int columna1, int fila2, int columna2) const;
    // Fills the grid from a result: one column per result column from column 1, header =
    // column names, values written through the column formats.
    void vincular(const TablaDatos& datos);

    // The whole grid as the cells of a workbook: the header row, then the data rows, column 0
    // included; the column formats and hidden columns go with it; check-box cells are 1 or 0.
    TablaHoja tablaHoja() const;
    // Saves the grid as an .xlsx workbook. False with the failure's description in `error`.
    bool guardarLibro(const QString& ruta, QString* error = nullptr) const;

    ModeloGrilla* modelo() const { return modelo_; }

    // Puts the current cell on a data row (the one it was on before a reload) and on a column
    // shown, with its row highlighted; nothing when the grid has no data row.
    void asegurarActual();

signals:
    void teclaPresionada(int tecla, Qt::KeyboardModifiers modificadores);
    void dobleClic(int fila, int columna);
    void filaCambiada(int fila);

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    void focusInEvent(QFocusEvent* evento) override;

private:
    int primeraColumnaVisible() const;
    int filaRecordada_ = 0;
    ModeloGrilla* modelo_;
    QHash<int, QString> formatos_;
};

// Filling a grid from a result, column by column: which result column goes into which grid
// column, and how it is written.
struct CampoGrilla {
    enum class Tipo {
        Texto,         // the text, a Null as empty
        Numero,        // a number through the format; a Null is a failure
        NumeroONulo,   // a number through the format, read like a typed amount (a Null is 0)
        Valor,         // a date or a number through the format; a Null as empty
        Marca,         // a check box ticked when the value is true (a Null clear)
    };
    int columna;
    QString campo;
    Tipo tipo = Tipo::Texto;
    QString formato;
};

namespace Campo {
inline CampoGrilla Texto(int columna, const char* campo)
{
    return {columna, QString::fromLatin1(campo), CampoGrilla::Tipo::Texto, QString()};
}
inline CampoGrilla Numero(int columna, const char* campo, const QString& formato)
{
    return {columna, QString::fromLatin1(campo), CampoGrilla::Tipo::Numero, formato};
}
inline CampoGrilla NumeroONulo(int columna, const char* campo, const QString& formato)
{
    return {columna, QString::fromLatin1(campo), CampoGrilla::Tipo::NumeroONulo, formato};
}
inline CampoGrilla Valor(int columna, const char* campo, const QString& formato)
{
    return {columna, QString::fromLatin1(campo), CampoGrilla::Tipo::Valor, formato};
}
inline CampoGrilla Marca(int columna, const char* campo)
{
    return {columna, QString::fromLatin1(campo), CampoGrilla::Tipo::Marca, QString()};
}
} // namespace Campo

// Appends one grid row per result row (from the current one to the end). A result column the
// result lacks, or a Null where a number is due, is an ErrorBD and appends nothing.
void AgregarFilas(Grilla* grilla, Resultado& resultado, const QList<CampoGrilla>& campos);
// Leaves only the header row, runs `comando` in an operation of its own, appends its rows and
// fits the columns. False when the command failed (shown in the "Error" box).
bool LlenarGrilla(Grilla* grilla, const QString& comando, const QList<CampoGrilla>& campos);
