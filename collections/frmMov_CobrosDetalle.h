#pragma once
// "Detalle de Deuda del Cliente": a client's open documents in the route's currency, overdue
// ones (due on or before the route's date) in light red, the overdue and total balances, and the
// log of earlier calls; "Nueva Llamada" records another (frmMov_CobrosLlamada).

#include <QPointer>
#include <QWidget>

class Grilla;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class frmMov_Cobros;
class frmMov_CobrosLlamada;

class frmMov_CobrosDetalle : public QWidget {
    Q_OBJECT
public:
    // A window of its own, over the route it was opened from.
    explicit frmMov_CobrosDetalle(frmMov_Cobros* ruta);

    struct Col { enum : int { Transaccion = 1, Numero, Fecha, Vence, Valor, Abonos, Saldo, Postfechados }; };

    Grilla* vsData;
    QTreeWidget* lvData;
    QPlainTextEdit* Detalle;
    QLabel* CLIENTE;
    QLabel* PAGOS;
    QLabel* TELEFONOS;
    QLabel* TOTALV;
    QLabel* TOTALT;
    QPushButton* cLlamadas;
    // The client shown.
    QString Tag;

    // Each false when its read failed (said).
    bool CargarDocumentos();
    bool CargarLlamadas();
    void NuevaLlamada();
    frmMov_CobrosLlamada* llamada() const;

private:
    QPointer<frmMov_Cobros> ruta_;
    QPointer<frmMov_CobrosLlamada> llamada_;
};
