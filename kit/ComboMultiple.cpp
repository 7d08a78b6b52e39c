/*
 * A drop-down that paints a stored text instead of the current row's, so a screen can show a value
 * that is not in the list. Choosing a row, by the operator through activated or by elegirFila,
 * copies the row's column 0 into the text and column 1 into the tag, then emits elegido.
 */
#include "kit/ComboMultiple.h"

#include <QAbstractItemView>
#include <QScrollBar>
#include <QStylePainter>

ComboMultiple::ComboMultiple(QWidget* parent) : QComboBox(parent)
{
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(12);
    connect(this, &QComboBox::activated, this, &ComboMultiple::alElegir);
}

void ComboMultiple::agregarFila(const QString& valores)
{
    const QStringList columnas = valores.split(QLatin1Char(';'));
    const int antes = currentIndex();
    // The row shows column 0; all columns are kept as item data, which alElegir and columna read.
    addItem(columnas.value(0), columnas);
    // Adding never chooses a row.
    if (antes < 0 && currentIndex() >= 0)
        setCurrentIndex(-1);
}

void ComboMultiple::limpiar()
{
    clear();
    setCurrentIndex(-1);
    texto_.clear();
    tag_.clear();
    update();
}

void ComboMultiple::setTexto(const QString& texto)
{
    texto_ = texto;
    // Text not in the list leaves no row chosen (findText gives -1) but is still painted.
    const int fila = findText(texto);
    setCurrentIndex(fila);
    update();
}

QString ComboMultiple::columna(int columna) const
{
    return itemData(currentIndex()).toStringList().value(columna);
}

void ComboMultiple::elegirFila(int fila)
{
    setCurrentIndex(fila);
    // setCurrentIndex does not emit activated, so the choice is applied here.
    alElegir(fila);
}

void ComboMultiple::alElegir(int fila)
{
    texto_ = itemText(fila);
    tag_ = itemData(fila).toStringList().value(1);
    update();
    emit elegido();
}

void ComboMultiple::paintEvent(QPaintEvent*)
{
    QStylePainter pintor(this);
    pintor.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox opcion;
    initStyleOption(&opcion);
    // The stored text, not the row's, is what shows, and no icon is drawn.
    opcion.currentText = texto_;
    opcion.currentIcon = QIcon();
    pintor.drawComplexControl(QStyle::CC_ComboBox, opcion);
    pintor.drawControl(QStyle::CE_ComboBoxLabel, opcion);
}

void ComboMultiple::showPopup()
{
    int ancho = 0;
    const QFontMetrics fm(view()->font());
    for (int i = 0; i < count(); ++i)
        ancho = qMax(ancho, fm.horizontalAdvance(itemText(i)));
    // The row's margins and the scroll bar a long list shows.
    ancho += 4 * fm.averageCharWidth() + view()->verticalScrollBar()->sizeHint().width();
    view()->setMinimumWidth(qMax(width(), ancho));
    QComboBox::showPopup();
}
