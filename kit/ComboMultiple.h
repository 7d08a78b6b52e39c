#pragma once
// The multi-column drop-down with a hidden code. Rows are added as one text with the values
// joined by ";": column 0 is shown, the other columns are kept hidden. Choosing a row copies its
// column 1 (the code) into the tag; the rest of the screen uses the tag as the chosen code.
// The shown text and the tag can also be set directly (a stored record shows its own values).

#include <QComboBox>
#include <QStringList>

class ComboMultiple : public QComboBox {
    Q_OBJECT
public:
    explicit ComboMultiple(QWidget* parent = nullptr);

    // Adds one row; the values are split at ";".
    void agregarFila(const QString& valores);
    // Empties the list and sets text and tag to empty text.
    void limpiar();

    QString texto() const { return texto_; }
    void setTexto(const QString& texto);
    QString tag() const { return tag_; }
    void setTag(const QString& tag) { tag_ = tag; }

    // The value of a column of the chosen row (empty when no row is chosen).
    QString columna(int columna) const;
    // Chooses a row by position (-1 for none) as the operator would, tag included.
    void elegirFila(int fila);
    int filaElegida() const { return currentIndex(); }

    // The list drops down as wide as its longest row: names are never cut.
    void showPopup() override;

signals:
    // The operator picked a row; text and tag are already set.
    void elegido();

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    void alElegir(int fila);
    QString texto_;
    QString tag_;
};
