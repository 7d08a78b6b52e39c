#pragma once
// "Liquidacion de Despachos": the dispatches of one distribution centre, newest first. A dispatch
// is opened in frmMov_LiquidacionesData, which lists the documents it carried for the cashier to
// record what the driver brought back.

#include <QPointer>
#include <QWidget>

class BarraHerramientas;
class ComboMultiple;
class Grilla;
class QLabel;
class frmMov_LiquidacionesData;

class frmMov_LiquidacionesCon : public QWidget {
    Q_OBJECT
public:
    explicit frmMov_LiquidacionesCon(QWidget* parent = nullptr);

    // Grid columns; column 0 is the grid's fixed column.
    struct ColDespachos { enum : int { Despacho = 1, Fecha, Piloto, Vehiculo }; };

    BarraHerramientas* Toolbar1;
    QLabel* Label1;
    ComboMultiple* idCD;
    Grilla* vsData;

    // The dispatches of the centre chosen in idCD, read again from scratch.
    void LlenarDespachos();
    // Opens the documents of the current dispatch; nothing when no row is selected.
    void AbrirDespacho();
    // The documents screen while it is open.
    frmMov_LiquidacionesData* documentos() const;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QPointer<frmMov_LiquidacionesData> documentos_;
};
