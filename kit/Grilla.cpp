/*
 * Keeps a table of text cells, check states and background colours in a Qt model, and shows it in
 * a table view that numbers data rows from 1. Row 0 is the header and column 0 is a blank fixed
 * column. The view converts its own row numbers to model rows by subtracting one, and forwards
 * edits to the model's hooks. Before a reset or a row removal it records the current model row,
 * and afterwards asegurarActual puts the current cell back on a data row and a shown column. Free
 * functions fill the grid from a database result: they read every row first, then append them all
 * in one insert.
 */
#include "kit/Grilla.h"

#include "data/DbGateway.h"
#include "kit/Operacion.h"
#include "data/Formato.h"
#include "data/HojaCalculo.h"
#include "data/Rutinas.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <vector>

ModeloGrilla::ModeloGrilla(QObject* parent) : QAbstractTableModel(parent) {}

// In a check-box column the display and edit roles return nothing and the check role returns the
// stored state; in any other column it is the reverse.
QVariant ModeloGrilla::data(const QModelIndex& indice, int rol) const
{
    if (!indice.isValid())
        return {};
    const Celda& c = filas_[indice.row()][indice.column()];
    switch (rol) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return casillas.contains(indice.column()) ? QVariant() : QVariant(c.texto);
    case Qt::CheckStateRole:
        return casillas.contains(indice.column()) ? QVariant(int(c.marca)) : QVariant();
    case Qt::BackgroundRole:
        return c.fondo.isValid() ? QVariant(c.fondo) : QVariant();
    case Qt::TextAlignmentRole:
        if (alineaciones.contains(indice.column()))
            return QVariant(int(alineaciones.value(indice.column())));
        return {};
    default:
        return {};
    }
}

bool ModeloGrilla::setData(const QModelIndex& indice, const QVariant& valor, int rol)
{
    if (!indice.isValid())
        return false;
    // The hooks receive grid numbering, so model row 0 reaches them as row 1.
    const int fila = indice.row() + 1;
    const int columna = indice.column();
    // A hook that returns false refuses the edit before the cell is touched and before any change
    // notice is sent.
    if (antesDeEditar && !antesDeEditar(fila, columna))
        return false;
    Celda& c = filas_[indice.row()][columna];
    // A check state is kept only in check-box columns; any role other than these two is refused.
    if (rol == Qt::CheckStateRole && casillas.contains(columna))
        c.marca = static_cast<Qt::CheckState>(valor.toInt());
    else if (rol == Qt::EditRole)
        c.texto = valor.toString();
    else
        return false;
    emit dataChanged(indice, indice);
    if (despuesDeEditar)
        despuesDeEditar(fila, columna);
    return true;
}

QVariant ModeloGrilla::headerData(int seccion, Qt::Orientation orientacion, int rol) const
{
    if (orientacion == Qt::Horizontal && rol == Qt::DisplayRole)
        return encabezados_.value(seccion);
    return {};
}

// Column 0 is enabled but not selectable. Other columns can be selected, and they become checkable
// or editable only when listed in editables.
Qt::ItemFlags ModeloGrilla::flags(const QModelIndex& indice) const
{
    if (!indice.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (indice.column() == 0)
        return Qt::ItemIsEnabled;
    if (editables.contains(indice.column()))
        f |= casillas.contains(indice.column()) ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
    return f;
}

void ModeloGrilla::setColumnas(int columnas)
{
    beginResetModel();
    // There is always at least column 0: for example, 0 or -3 both give 1 column.
    columnas_ = qMax(1, columnas);
    while (encabezados_.size() < columnas_)
        encabezados_.append(QString());
    // The header list is first padded and then cut, so it always has exactly columnas_ entries: 3
    // headers set to 5 columns gain two empty ones, and set to 2 they keep the first two.
    encabezados_ = encabezados_.mid(0, columnas_);
    for (auto& f : filas_)
        f.resize(columnas_);
    endResetModel();
}

void ModeloGrilla::setEncabezado(int columna, const QString& texto)
{
    if (columna < 0 || columna >= columnas_)
        return;
    encabezados_[columna] = texto;
    emit headerDataChanged(Qt::Horizontal, columna, columna);
}

// Counts data rows only. Extra rows are cut from the end, and new rows come blank with every
// column.
void ModeloGrilla::setFilasDatos(int n)
{
    n = qMax(0, n);
    const int actual = int(filas_.size());
    if (n < actual) {
        beginRemoveRows({}, n, actual - 1);
        filas_.resize(n);
        endRemoveRows();
    } else if (n > actual) {
        beginInsertRows({}, actual, n - 1);
        filas_.resize(n, QVector<Celda>(columnas_));
        endInsertRows();
    }
}

void ModeloGrilla::insertarFila(int filaModelo, const QVector<Celda>& celdas)
{
    beginInsertRows({}, filaModelo, filaModelo);
    QVector<Celda> fila = celdas;
    // The row is padded with blank cells or cut to the column count, whatever size the caller
    // passed.
    fila.resize(columnas_);
    filas_.insert(filaModelo, fila);
    endInsertRows();
}

void ModeloGrilla::agregarFilas(QVector<QVector<Celda>>&& filas)
{
    if (filas.isEmpty())
        return;
    // The range covers all the new rows at once: with 10 rows and 3 appended, rows 10 to 12 are
    // announced.
    beginInsertRows({}, int(filas_.size()), int(filas_.size() + filas.size()) - 1);
    for (auto& f : filas) {
        f.resize(columnas_);
        filas_.append(std::move(f));
    }
    endInsertRows();
}

void ModeloGrilla::quitarFila(int filaModelo)
{
    beginRemoveRows({}, filaModelo, filaModelo);
    filas_.removeAt(filaModelo);
    endRemoveRows();
}

// Everything is replaced under a model reset. The grid records its current row before the reset
// and restores it after (see the constructor).
void ModeloGrilla::reemplazarTodo(QVector<QVector<Celda>>&& filas)
{
    beginResetModel();
    filas_ = std::move(filas);
    for (auto& f : filas_)
        f.resize(columnas_);
    endResetModel();
}

// Writers that change a cell directly through celda() call this so the view repaints it.
void ModeloGrilla::cambiada(int filaModelo, int columna)
{
    const QModelIndex i = index(filaModelo, columna);
    emit dataChanged(i, i);
}

Grilla::Grilla(QWidget* parent) : QTableView(parent), modelo_(new ModeloGrilla(this))
{
    setModel(modelo_);
    verticalHeader()->hide();
    // Rows have a fixed height of the font height plus 6 pixels, which the operator cannot resize.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setStretchLastSection(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setAlternatingRowColors(false);
    setWordWrap(false);
    setColumnWidth(0, 12);
    // Both signals carry grid row numbers. filaCambiada sends 0 when no cell is current.
    connect(this, &QTableView::doubleClicked, this,
            [this](const QModelIndex& i) { emit dobleClic(i.row() + 1, i.column()); });
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& actual) { emit filaCambiada(actual.isValid() ? actual.row() + 1 : 0); });
    // Tab leaves the grid for the next control; the arrows move inside it.
    setTabKeyNavigation(false);
    // The current cell stays on a data row and a column the operator sees, whatever fills the
    // grid: a reload keeps the row it was on (or the last one, when fewer came back).
    auto recordar = [this] {
        // The model row is saved before it is lost to a reset or a removal; asegurarActual uses it
        // only when no valid current cell is left.
        if (currentIndex().isValid())
            filaRecordada_ = currentIndex().row();
    };
    connect(modelo_, &QAbstractItemModel::modelAboutToBeReset, this, recordar);
    connect(modelo_, &QAbstractItemModel::rowsAboutToBeRemoved, this, recordar);
    // Every change to rows or columns is followed by a check that the current cell is still on a
    // data row and a shown column.
    connect(modelo_, &QAbstractItemModel::modelReset, this, &Grilla::asegurarActual);
    connect(modelo_, &QAbstractItemModel::rowsInserted, this, &Grilla::asegurarActual);
    connect(modelo_, &QAbstractItemModel::rowsRemoved, this, &Grilla::asegurarActual);
    connect(modelo_, &QAbstractItemModel::columnsInserted, this, &Grilla::asegurarActual);
}

// The first column from 1 that is not hidden; 0 means that every data column is hidden.
int Grilla::primeraColumnaVisible() const
{
    for (int c = 1; c < columnas(); ++c)
        if (!isColumnHidden(c))
            return c;
    return 0;
}

void Grilla::asegurarActual()
{
    const int n = modelo_->rowCount();
    // A grid that does not take focus gets no current cell.
    if (n == 0 || focusPolicy() == Qt::NoFocus)
        return;
    const QModelIndex actual = currentIndex();
    // A recorded row beyond the new end is brought to the last row: row 7 remembered and 5 rows
    // reloaded gives model row 4, which is grid row 5.
    const int fila = actual.isValid() ? actual.row() : qBound(0, filaRecordada_, n - 1);
    int columna = actual.isValid() ? actual.column() : -1;
    if (columna < 1 || columna >= columnas() || isColumnHidden(columna))
        columna = primeraColumnaVisible();
    // With no data column shown, nothing can hold the current cell.
    if (columna < 1)
        return;
    // The index is set again only when it is missing, has moved to another column or has lost its
    // selection, so a current cell already in place is left alone.
    if (!actual.isValid() || actual.column() != columna || !selectionModel()->isSelected(actual)) {
        setCurrentIndex(modelo_->index(fila, columna));
        if (isVisible())
            scrollTo(currentIndex());
    }
}

// The current cell is placed before the view handles the focus, so keyboard focus arrives on a
// cell.
void Grilla::focusInEvent(QFocusEvent* evento)
{
    asegurarActual();
    QTableView::focusInEvent(evento);
}

void Grilla::setColumnas(int columnas)
{
    modelo_->setColumnas(columnas);
    // Column 0 is kept 12 pixels wide after the column count changes.
    setColumnWidth(0, 12);
}

int Grilla::columnas() const { return modelo_->columnCount(); }

// Includes the header row, so an empty grid has 1 row.
int Grilla::filas() const { return modelo_->rowCount() + 1; }

// 1 leaves no data rows; 0 or less is treated as 0 data rows by the model.
void Grilla::setFilas(int filas) { modelo_->setFilasDatos(filas - 1); }

void Grilla::setEncabezado(int columna, const QString& texto) { modelo_->setEncabezado(columna, texto); }

void Grilla::setEncabezados(const QStringList& textos)
{
    if (columnas() < textos.size() + 1)
        setColumnas(int(textos.size()) + 1);
    for (int i = 0; i < textos.size(); ++i)
        setEncabezado(i + 1, textos[i]);
}

QString Grilla::encabezado(int columna) const { return modelo_->encabezado(columna); }

// Row 0 reads the header; rows or columns outside the grid give an empty string.
QString Grilla::texto(int fila, int columna) const
{
    if (fila == 0)
        return encabezado(columna);
    if (fila < 1 || fila >= filas() || columna < 0 || columna >= columnas())
        return QString();
    return modelo_->celda(fila - 1, columna).texto;
}

void Grilla::setTexto(int fila, int columna, const QString& texto)
{
    if (fila == 0) {
        setEncabezado(columna, texto);
        return;
    }
    if (fila < 1 || fila >= filas() || columna < 0 || columna >= columnas())
        return;
    // Writes straight into the model, so the edit hooks do not run; cambiada then repaints the
    // cell.
    modelo_->celda(fila - 1, columna).texto = texto;
    modelo_->cambiada(fila - 1, columna);
}

namespace {

// A value as a cell shows it, through its column's format: `preparado` when the column's
// format was read for many values, else `patron`.
QString ATexto(const QString& patron, const FormatoPreparado* preparado, const QVariant& valor)
{
    // A null or invalid value shows as an empty cell whatever the format.
    if (valor.isNull() || !valor.isValid())
        return QString();
    if (patron.isEmpty()) {
        // With no pattern, the common types are read in place from the variant's data without a
        // conversion. Doubles go through NumeroPlano, and other types go through toString.
        switch (valor.typeId()) {
        case QMetaType::QString: return *static_cast<const QString*>(valor.constData());
        case QMetaType::LongLong: return QString::number(*static_cast<const qlonglong*>(valor.constData()));
        case QMetaType::Double: return NumeroPlano(*static_cast<const double*>(valor.constData()));
        default: return valor.toString();
        }
    }
    return preparado ? preparado->texto(valor) : Formato(valor, patron);
}

} // namespace

// No prepared format is passed, so the pattern is read again on each call.
void Grilla::setValor(int fila, int columna, const QVariant& valor)
{
    setTexto(fila, columna, ATexto(formatos_.value(columna), nullptr, valor));
}

// Parses the shown, formatted text back into a number.
double Grilla::valor(int fila, int columna) const { return ValorNumerico(texto(fila, columna)); }

int Grilla::agregarFila(const QStringList& celdas)
{
    QVector<ModeloGrilla::Celda> fila(columnas());
    // Column 0 stays blank; values beyond the last column are dropped.
    for (int i = 0; i < celdas.size() && i + 1 < fila.size(); ++i)
        fila[i + 1].texto = celdas[i];
    modelo_->insertarFila(modelo_->rowCount(), fila);
    // The new row's grid number: with 3 data rows, the appended one is row 4.
    return filas() - 1;
}

// The header row and rows out of range are ignored.
void Grilla::eliminarFila(int fila)
{
    if (fila >= 1 && fila < filas())
        modelo_->quitarFila(fila - 1);
}

void Grilla::setFormatoColumna(int columna, const QString& patron)
{
    formatos_[columna] = patron;
    // A non-empty pattern with no 'y' in either case makes the column right-aligned. An empty
    // pattern, or one that contains a 'y', leaves the alignment as it was.
    if (!patron.contains(QLatin1Char('y'), Qt::CaseInsensitive) && !patron.isEmpty())
        setAlineacion(columna, Qt::AlignRight | Qt::AlignVCenter);
}

void Grilla::setColumnaOculta(int columna, bool oculta)
{
    setColumnHidden(columna, oculta);
    // The current cell is cleared when its column is hidden, so that asegurarActual can move it to
    // a shown column.
    if (oculta && currentIndex().isValid() && currentIndex().column() == columna)
        setCurrentIndex(QModelIndex());
    asegurarActual();
}

void Grilla::setAlineacion(int columna, Qt::Alignment alineacion) { modelo_->alineaciones[columna] = alineacion; }

// In a check-box column the cell's text is no longer shown, and editing it, when allowed, toggles
// its state.
void Grilla::setColumnaCasilla(int columna, bool casilla)
{
    if (casilla)
        modelo_->casillas.insert(columna);
    else
        modelo_->casillas.remove(columna);
}

bool Grilla::marcada(int fila, int columna) const
{
    if (fila < 1 || fila >= filas())
        return false;
    return modelo_->celda(fila - 1, columna).marca == Qt::Checked;
}

void Grilla::setMarcada(int fila, int columna, bool marcada)
{
    if (fila < 1 || fila >= filas())
        return;
    modelo_->celda(fila - 1, columna).marca = marcada ? Qt::Checked : Qt::Unchecked;
    modelo_->cambiada(fila - 1, columna);
}

void Grilla::setColorCelda(int fila, int columna, const QColor& fondo)
{
    if (fila < 1 || fila >= filas())
        return;
    modelo_->celda(fila - 1, columna).fondo = fondo;
    modelo_->cambiada(fila - 1, columna);
}

// Column 0 keeps its colour.
void Grilla::setColorFila(int fila, const QColor& fondo)
{
    for (int c = 1; c < columnas(); ++c)
        setColorCelda(fila, c, fondo);
}

QColor Grilla::colorCelda(int fila, int columna) const
{
    if (fila < 1 || fila >= filas())
        return QColor();
    return modelo_->celda(fila - 1, columna).fondo;
}

int Grilla::filaActual() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.row() + 1 : 0;
}

void Grilla::setFilaActual(int fila, int columna)
{
    if (fila < 1 || fila >= filas()) {
        setCurrentIndex(QModelIndex());
        return;
    }
    // An explicit column is used as given. Otherwise the current column is used, raised to at
    // least 1, and either is capped at the last column: for example, -1 with column 0 current
    // gives column 1.
    int c = qMin(columna >= 0 ? columna : qMax(1, columnaActual()), columnas() - 1);
    // The fixed column and hidden ones can't hold the current cell: the row is kept, the
    // first column shown takes it.
    if (c < 1 || isColumnHidden(c))
        c = primeraColumnaVisible();
    setCurrentIndex(modelo_->index(fila - 1, qMax(0, c)));
    if (isVisible())
        scrollTo(currentIndex());
}

int Grilla::columnaActual() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.column() : 0;
}

void Grilla::setColumnasEditables(const QSet<int>& columnas)
{
    modelo_->editables = columnas;
    // Where a cell can be edited the operator must see which one: the current cell is
    // selected, not the whole row.
    setSelectionBehavior(columnas.isEmpty() ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
}

void Grilla::setAntesDeEditar(std::function<bool(int, int)> f) { modelo_->antesDeEditar = std::move(f); }

void Grilla::setDespuesDeEditar(std::function<void(int, int)> f) { modelo_->despuesDeEditar = std::move(f); }

// Each width is the header text plus 18 pixels, at least 28 for a check-box column, widened to the
// widest sampled cell text plus 14, and capped at 600. Hidden columns keep their width.
void Grilla::ajustarColumnas(int desde)
{
    const QFontMetrics fm(font());
    const QFontMetrics fmEncabezado(horizontalHeader()->font());
    // On a large grid the widest of the first rows stands for the rest.
    const int muestra = qMin(modelo_->rowCount(), 2000);
    for (int c = qMax(desde, 1); c < columnas(); ++c) {
        if (isColumnHidden(c))
            continue;
        int ancho = fmEncabezado.horizontalAdvance(encabezado(c)) + 18;
        if (modelo_->casillas.contains(c))
            ancho = qMax(ancho, 28);
        for (int r = 0; r < muestra; ++r)
            ancho = qMax(ancho, fm.horizontalAdvance(modelo_->celda(r, c).texto) + 14);
        setColumnWidth(c, qMin(ancho, 600));
    }
}

// The corners can come in any order: (2,3) to (1,1) copies rows 1 to 2 and columns 1 to 3. Row 0
// yields the headers, and check-box cells on data rows yield 1 or 0.
QString Grilla::copiarBloque(int fila1, int columna1, int fila2, int columna2) const
{
    QStringList lineas;
    for (int f = qMin(fila1, fila2); f <= qMax(fila1, fila2); ++f) {
        QStringList celdas;
        for (int c = qMin(columna1, columna2); c <= qMax(columna1, columna2); ++c) {
            if (f >= 1 && modelo_->casillas.contains(c))
                celdas << (marcada(f, c) ? QStringLiteral("1") : QStringLiteral("0"));
            else
                celdas << texto(f, c);
        }
        lineas << celdas.join(QLatin1Char('\t'));
    }
    return lineas.join(QLatin1Char('\n'));
}

void Grilla::vincular(const TablaDatos& datos)
{
    // Resets the column count, and with it the model, before the headers are written.
    setColumnas(int(datos.columnas.size()) + 1);
    for (int i = 0; i < datos.columnas.size(); ++i)
        setEncabezado(i + 1, datos.columnas[i]);
    // Each column's format is read once for all its rows.
    const int n = columnas();
    // One prepared format per grid column, index 0 included, so the value of result column i is
    // read with formats[i + 1].
    std::vector<FormatoPreparado> formatos;
    formatos.reserve(n);
    for (int c = 0; c < n; ++c)
        formatos.emplace_back(formatos_.value(c));
    QVector<QVector<ModeloGrilla::Celda>> filas;
    filas.reserve(datos.filas.size());
    for (const auto& origen : datos.filas) {
        QVector<ModeloGrilla::Celda> fila(n);
        // Values beyond the grid's columns are ignored; a short row leaves its remaining cells
        // blank.
        const int m = int(std::min<qsizetype>(origen.size(), n - 1));
        for (int i = 0; i < m; ++i)
            fila[i + 1].texto = ATexto(formatos[i + 1].patron(), &formatos[i + 1], origen[i]);
        filas.append(std::move(fila));
    }
    // One reset for the whole result; the current row is recorded and restored around it.
    modelo_->reemplazarTodo(std::move(filas));
}

namespace {

// The grid's data rows as a workbook reads them: the cells' texts where they are, check boxes
// as 1 or 0.
class CeldasGrilla : public CeldasHoja {
public:
    // Whether each column is a check box is looked up once here, not for every cell read.
    explicit CeldasGrilla(const ModeloGrilla& modelo) : modelo_(modelo), casilla_(size_t(modelo.columnCount()))
    {
        for (int c = 0; c < modelo.columnCount(); ++c)
            casilla_[size_t(c)] = modelo.casillas.contains(c);
    }
    int filas() const override { return modelo_.rowCount(); }
    int columnas(int) const override { return modelo_.columnCount(); }
    Celda celda(int fila, int columna) const override
    {
        const ModeloGrilla::Celda& x = modelo_.celda(fila, columna);
        // A check-box cell is given as a value pointing at a member 1 or 0; other cells point at
        // the model's text. Both pointers last as long as this object and the model.
        if (casilla_[size_t(columna)])
            return {nullptr, x.marca == Qt::Checked ? &uno_ : &cero_};
        return {&x.texto, nullptr};
    }

private:
    const ModeloGrilla& modelo_;
    std::vector<char> casilla_;
    const QVariant uno_{1}, cero_{0};
};

// The workbook's header row, column formats and hidden columns of a grid.
TablaHoja FormaHoja(const Grilla& g)
{
    // Column 0 is included, with its empty header and format.
    TablaHoja t;
    const int n = g.columnas();
    for (int c = 0; c < n; ++c) {
        t.encabezados << g.encabezado(c);
        t.setFormato(c, g.formatoColumna(c));
        t.setOculta(c, g.columnaOculta(c));
    }
    return t;
}

} // namespace

TablaHoja Grilla::tablaHoja() const
{
    TablaHoja t = FormaHoja(*this);
    const CeldasGrilla celdas(*modelo_);
    const int n = columnas();
    // Only data rows are read; the header row is in encabezados from FormaHoja.
    t.filas.reserve(celdas.filas());
    for (int r = 0; r < celdas.filas(); ++r) {
        QVector<QVariant> fila;
        fila.reserve(n);
        for (int c = 0; c < n; ++c) {
            const CeldasHoja::Celda x = celdas.celda(r, c);
            if (x.texto)
                fila.emplace_back(*x.texto);
            else
                fila.append(*x.valor);
        }
        t.filas.append(std::move(fila));
    }
    return t;
}

// Written from the cells where they are: a large grid is not copied first.
bool Grilla::guardarLibro(const QString& ruta, QString* error) const
{
    return EscribirLibro(ruta, FormaHoja(*this), CeldasGrilla(*modelo_), error);
}

// Listeners of teclaPresionada get every key before the view sees it.
void Grilla::keyPressEvent(QKeyEvent* evento)
{
    emit teclaPresionada(evento->key(), evento->modifiers());
    // While still accepted and outside an edit, Delete stops here and never reaches the view;
    // other keys and Delete inside an editor reach the base class.
    if (evento->isAccepted() && evento->key() == Qt::Key_Delete && state() != EditingState) {
        // Delete belongs to the screen (remove a line), not to the cell.
        return;
    }
    QTableView::keyPressEvent(evento);
}

// Each result row becomes a row with every grid column, with only the fields' columns written; a
// fixed or out-of-range column throws before the grid changes.
void AgregarFilas(Grilla* grilla, Resultado& r, const QList<CampoGrilla>& campos)
{
    // All rows are read before any is shown: a failure half-way appends nothing.
    const int columnas = grilla->columnas();
    std::vector<FormatoPreparado> formatos;   // each field's format, read once for all rows
    formatos.reserve(campos.size());
    for (const CampoGrilla& c : campos)
        formatos.emplace_back(c.formato);
    QVector<QVector<ModeloGrilla::Celda>> filas;
    // Reads from the result's current row onwards, so rows already consumed are not added.
    for (; !r.fin(); r.siguiente()) {
        QVector<ModeloGrilla::Celda> celdas(columnas);
        for (qsizetype k = 0; k < campos.size(); ++k) {
            const CampoGrilla& c = campos[k];
            const FormatoPreparado& formato = formatos[size_t(k)];
            if (c.columna < 1 || c.columna >= columnas)
                throw ErrorBD(QStringLiteral("La grilla %1 no tiene la columna %2").arg(grilla->objectName()).arg(c.columna));
            QString& celda = celdas[c.columna].texto;
            switch (c.tipo) {
            case CampoGrilla::Tipo::Texto: celda = r.textoONulo(c.campo); break;
            case CampoGrilla::Tipo::Numero: celda = formato.texto(r.numero(c.campo)); break;
            case CampoGrilla::Tipo::NumeroONulo: celda = formato.texto(ValorNumerico(r.valor(c.campo))); break;
            case CampoGrilla::Tipo::Valor: celda = formato.texto(r.valor(c.campo)); break;
            // A check-box field sets only the state and leaves the cell's text empty.
            case CampoGrilla::Tipo::Marca: celdas[c.columna].marca = r.valor(c.campo).toBool() ? Qt::Checked : Qt::Unchecked; break;
            }
        }
        filas.append(std::move(celdas));
    }
    // A single insert for all rows; if anything threw above, this line is never reached.
    grilla->modelo()->agregarFilas(std::move(filas));
}

bool LlenarGrilla(Grilla* grilla, const QString& comando, const QList<CampoGrilla>& campos)
{
    // Resets the recorded row as well, so after the fill the current cell lands on the first row.
    grilla->limpiar();
    const bool leido = DbGateway::Operacion([&] {
        Resultado r = DbGateway::Ejecutar(comando);
        AgregarFilas(grilla, r, campos);
    });
    // Runs whether or not the command succeeded; after a failure, no new rows were added.
    grilla->ajustarColumnas();
    return leido;
}
