#pragma once
// The receivable transaction types: the list with its search, and from it the type's editor
// (frmCat_CxCTransaccionesData), the users allowed to work with it (frmPermisosCon) and, for a
// credit-note series of a self-printing company, its resolutions
// (frmCat_SeriesFacturasResolucionesCon).

#include <QPointer>
#include <QWidget>

class BarraHerramientas;
class Grilla;
class QLineEdit;

class frmCat_CxCTransaccionesCon : public QWidget {
    Q_OBJECT
public:
    explicit frmCat_CxCTransaccionesCon(QWidget* parent = nullptr);

    struct Col { enum : int { Codigo = 1, Serie, Descripcion, Moneda, Tipo, TipoDocumento, Electronica }; };

    BarraHerramientas* Toolbar1;
    QLineEdit* Consulta;
    Grilla* vsData;

    // Refills the list with the search text (the editor calls it after a save).
    void GetDataCC();
    // A tool bar button by its key: "N", "M", "E", "U", "RE", "S".
    void Boton(const QString& clave);
    // The screen opened last from the list, while it is open.
    QWidget* abierta() const { return abierta_.data(); }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void modificar();
    void usuarios();
    void resoluciones();
    void abrir(QWidget* pantalla);
    QPointer<QWidget> abierta_;
};
