/*
 * Builds the small controls of the data screens on Qt widgets. ListaVista is a flat tree used as a
 * single-row report list, and FechaMascara is a masked day-month-year line edit. BarraHerramientas
 * maps string keys to buttons and re-emits their clicks as botonPulsado(key), while BarraEstado
 * addresses panels by 1-based numbers. FechaDesplegable is a date edit that reacts to presses only
 * on its drop-down arrow. Each class keeps its own state: boton and pulsar find only what
 * agregarBoton added, and setPanel shows text only in panels made by setPaneles.
 */
#include "kit/Controles.h"
#include <QWheelEvent>
#include <QStyleOptionComboBox>
#include <QStyle>
#include <QMouseEvent>

#include "data/Formato.h"

#include <QHeaderView>
#include <QLabel>
#include <QToolButton>

ListaVista::ListaVista(QWidget* parent) : QTreeWidget(parent)
{
    // Without root decoration the top-level items read as plain rows of a report.
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    header()->setStretchLastSection(true);
    header()->setSectionsMovable(false);
}

void ListaVista::setColumnas(const QStringList& encabezados)
{
    setColumnCount(int(encabezados.size()));
    setHeaderLabels(encabezados);
}

QTreeWidgetItem* ListaVista::agregar(const QString& texto, const QStringList& subElementos)
{
    auto* item = new QTreeWidgetItem(this);
    item->setText(0, texto);
    // Sub-item i goes to column i + 1 because column 0 holds texto; for example {"A", "B"} fill
    // columns 1 and 2.
    for (int i = 0; i < subElementos.size(); ++i)
        item->setText(i + 1, subElementos[i]);
    return item;
}

QTreeWidgetItem* ListaVista::seleccionado() const
{
    // The current item wins; the selection is only a fallback when there is no current item.
    QTreeWidgetItem* actual = currentItem();
    if (actual)
        return actual;
    const auto elegidos = selectedItems();
    return elegidos.isEmpty() ? nullptr : elegidos.first();
}

void ListaVista::ajustarColumnas()
{
    for (int c = 0; c < columnCount(); ++c)
        resizeColumnToContents(c);
}

FechaMascara::FechaMascara(QWidget* parent) : QLineEdit(parent)
{
    setInputMask(QStringLiteral("99-99-9999;_"));
    // The width measures a sample string in the current font and adds 16 pixels of margin.
    setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("__-__-________")) + 16);
}

void FechaMascara::setDigitos(const QString& digitos)
{
    QString solo;
    for (const QChar c : digitos)
        if (c.isDigit())
            solo += c;
    if (solo.isEmpty()) {
        limpiar();
        return;
    }
    // Digits are regrouped 2-2-4. For example "5/3/2024" keeps "532024" and becomes "53-20-24", so
    // a date without leading zeros lands in the wrong parts.
    setText(solo.left(2) + QLatin1Char('-') + solo.mid(2, 2) + QLatin1Char('-') + solo.mid(4, 4));
}

void FechaMascara::setFecha(const QDate& fecha)
{
    // An invalid date clears the box; a valid one is written ddMMyyyy, so 5 March 2024 gives
    // "05032024" and then "05-03-2024".
    if (!fecha.isValid())
        limpiar();
    else
        setDigitos(fecha.toString(QStringLiteral("ddMMyyyy")));
}

QDate FechaMascara::fecha() const { return FechaDeTexto(displayText()); }

bool FechaMascara::vacia() const
{
    // displayText includes the mask's blanks, so the box counts as empty only when no digit at all
    // has been typed; a partly typed date is not empty.
    for (const QChar c : displayText())
        if (c.isDigit())
            return false;
    return true;
}

void FechaMascara::limpiar() { setText(QString()); }

BarraHerramientas::BarraHerramientas(QWidget* parent) : QToolBar(parent)
{
    setMovable(false);
    setFloatable(false);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setIconSize(QSize(24, 24));
}

QToolButton* BarraHerramientas::agregarBoton(const QString& clave, const QString& titulo, const QString& ayuda,
                                             const QIcon& icono)
{
    auto* boton = new QToolButton(this);
    boton->setObjectName(clave);
    boton->setText(titulo);
    boton->setToolTip(ayuda);
    boton->setIcon(icono);
    boton->setToolButtonStyle(icono.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonTextUnderIcon);
    boton->setAutoRaise(true);
    // The keyboard reaches the tool bar's buttons with Tab, as any other button.
    boton->setFocusPolicy(Qt::TabFocus);
    addWidget(boton);
    // A repeated clave replaces the hash entry, so boton() finds the newer button while both stay
    // on the bar.
    botones_.insert(clave, boton);
    // clave is captured by value, so each button reports its own key.
    connect(boton, &QToolButton::clicked, this, [this, clave] { emit botonPulsado(clave); });
    return boton;
}

void BarraHerramientas::pulsar(const QString& clave)
{
    // Unknown keys and disabled buttons are ignored; click() emits clicked, so botonPulsado fires
    // as for a real press.
    if (QToolButton* b = boton(clave); b && b->isEnabled())
        b->click();
}

BarraEstado::BarraEstado(QWidget* parent) : QStatusBar(parent) { setSizeGripEnabled(false); }

void BarraEstado::setPaneles(const QStringList& ayudas)
{
    for (const QString& ayuda : ayudas) {
        auto* etiqueta = new QLabel(this);
        etiqueta->setToolTip(ayuda);
        etiqueta->setFrameShape(QFrame::StyledPanel);
        etiqueta->setFrameShadow(QFrame::Sunken);
        etiqueta->setContentsMargins(6, 0, 6, 0);
        // Only the first panel ever added gets stretch 1 and takes the spare width. A second call
        // to setPaneles appends more panels after the existing ones.
        addPermanentWidget(etiqueta, paneles_.isEmpty() ? 1 : 0);
        paneles_.append(etiqueta);
    }
}

void BarraEstado::setPanel(int panel, const QString& texto)
{
    // Panels are numbered from 1; numbers outside 1 to the panel count are ignored.
    if (panel >= 1 && panel <= paneles_.size())
        paneles_[panel - 1]->setText(texto);
}

QString BarraEstado::panel(int panel) const
{
    return (panel >= 1 && panel <= paneles_.size()) ? paneles_[panel - 1]->text() : QString();
}

FechaDesplegable::FechaDesplegable(QWidget* parent) : QDateEdit(QDate::currentDate(), parent)
{
    setDisplayFormat(QStringLiteral("dd-MMM-yyyy"));
    setCalendarPopup(true);
}

bool FechaDesplegable::enFlecha(const QPoint& punto) const
{
    // Describes the control as an editable combo box so the style reports where its arrow sits,
    // then tests the point against that rectangle.
    QStyleOptionComboBox opcion;
    opcion.initFrom(this);
    opcion.editable = true;
    opcion.frame = hasFrame();
    opcion.subControls = QStyle::SC_All;
    return style()->subControlRect(QStyle::CC_ComboBox, &opcion, QStyle::SC_ComboBoxArrow, this).contains(punto);
}

void FechaDesplegable::mousePressEvent(QMouseEvent* evento)
{
    // Only the drop-down button acts; anywhere else a click just takes the focus.
    if (enFlecha(evento->position().toPoint())) {
        QDateEdit::mousePressEvent(evento);
        return;
    }
    // Outside the arrow the press still gives focus, when the policy allows clicks, and is
    // accepted so the base class never steps the date.
    if (focusPolicy() & Qt::ClickFocus)
        setFocus(Qt::MouseFocusReason);
    evento->accept();
}

// Double-clicks are swallowed so they neither step nor select the date.
void FechaDesplegable::mouseDoubleClickEvent(QMouseEvent* evento) { evento->accept(); }

// Ignoring the wheel lets the event go to the parent, for example a scrolling area, instead of
// changing the date.
void FechaDesplegable::wheelEvent(QWheelEvent* evento) { evento->ignore(); }
