#pragma once
// "Liquidacion de Rutas": the documents one dispatch carried with their form of payment. A
// document paid on delivery (form 1) opens the cash receipt, where the cashier records the money
// the driver brought back; the list is read again each time the screen becomes active, so a
// receipt just stored shows in the server's answer.

#include <QPointer>
#include <QWidget>

class BarraHerramientas;
class Grilla;
class frmMov_Recibos;

class frmMov_LiquidacionesData : public QWidget {
    Q_OBJECT
public:
    explicit frmMov_LiquidacionesData(QWidget* parent = nullptr);

    // Grid columns; column 0 is the grid's fixed column.
    struct ColDocumentos { enum : int { Serie = 1, Numero, Fecha, Cliente, IdTipoPago, TipoPago }; };

    // The dispatch's number, set by the list before the screen is shown.
    QString Tag;

    BarraHerramientas* Toolbar1;
    Grilla* vsData;

    // The documents of the dispatch in Tag, read again from scratch.
    // False when the read failed (said).
    bool LlenarDocumentos();
    // Opens a receipt for the current document when it is paid on delivery; nothing otherwise.
    void AbrirRecibo();
    // The receipt screen while it is open.
    frmMov_Recibos* recibo() const;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QPointer<frmMov_Recibos> recibo_;
    // A failed read shows its message box while the list is being read; the box takes the
    // activation away and gives it back when it closes, which must not read the list again.
};
