#pragma once
// The smaller controls of the data screens: the list view in report mode, the masked date input,
// the tool bar whose buttons carry keys and the status bar with panels.

#include <QDateEdit>
#include <QHash>
#include <QLineEdit>
#include <QStatusBar>
#include <QToolBar>
#include <QTreeWidget>

class QLabel;
class QToolButton;

// A list view in report mode: one row per item, the item's text in column 0 and its
// sub-items in the next columns.
class ListaVista : public QTreeWidget {
    Q_OBJECT
public:
    explicit ListaVista(QWidget* parent = nullptr);
    void setColumnas(const QStringList& encabezados);
    QTreeWidgetItem* agregar(const QString& texto, const QStringList& subElementos = QStringList());
    void limpiar() { clear(); }
    int cantidad() const { return topLevelItemCount(); }
    QTreeWidgetItem* elemento(int i) const { return topLevelItem(i); }
    // The selected item (the current one), or null.
    QTreeWidgetItem* seleccionado() const;
    void ajustarColumnas();
};

// Masked date input "##-##-####", day-month-year; shown empty as "__-__-____".
class FechaMascara : public QLineEdit {
    Q_OBJECT
public:
    explicit FechaMascara(QWidget* parent = nullptr);
    // Fills the mask from eight digits "DDMMYYYY" (other characters are dropped).
    void setDigitos(const QString& digitos);
    void setFecha(const QDate& fecha);
    // The text as shown, mask characters included ("05-03-2024", "__-__-____").
    QString textoMascara() const { return displayText(); }
    // The date typed, or an invalid date when the text is not a date.
    QDate fecha() const;
    bool vacia() const;
    void limpiar();
};

// A date picker shown "dd-MMM-yyyy" with the months in the program's language, as the grids and
// reports show dates; the calendar drops down from its button. A click or the wheel never steps
// the date; the arrow keys step the part under the cursor.
class FechaDesplegable : public QDateEdit {
    Q_OBJECT
public:
    explicit FechaDesplegable(QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseDoubleClickEvent(QMouseEvent* evento) override;
    void wheelEvent(QWheelEvent* evento) override;

private:
    bool enFlecha(const QPoint& punto) const;
};

// Tool bar whose buttons carry keys ("N", "M", "E" …); a press reports the key.
class BarraHerramientas : public QToolBar {
    Q_OBJECT
public:
    explicit BarraHerramientas(QWidget* parent = nullptr);
    QToolButton* agregarBoton(const QString& clave, const QString& titulo, const QString& ayuda,
                              const QIcon& icono = QIcon());
    QToolButton* boton(const QString& clave) const { return botones_.value(clave); }
    void pulsar(const QString& clave);

signals:
    void botonPulsado(const QString& clave);

private:
    QHash<QString, QToolButton*> botones_;
};

// Status bar with numbered panels (1, 2, …).
class BarraEstado : public QStatusBar {
    Q_OBJECT
public:
    explicit BarraEstado(QWidget* parent = nullptr);
    void setPaneles(const QStringList& ayudas);
    void setPanel(int panel, const QString& texto);
    QString panel(int panel) const;

private:
    QList<QLabel*> paneles_;
};
