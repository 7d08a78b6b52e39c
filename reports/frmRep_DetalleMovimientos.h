#pragma once
// "Detalle de Movimientos": the receivable movements of one transaction type in a date range,
// optionally with the documents each movement paid, opened in the spreadsheet application.

#include <QWidget>

class ComboMultiple;
class FechaMascara;
class Grilla;
class QCheckBox;
class QPushButton;

class frmRep_DetalleMovimientos : public QWidget {
    Q_OBJECT
public:
    explicit frmRep_DetalleMovimientos(QWidget* parent = nullptr);

    FechaMascara* fInicial;
    FechaMascara* fFinal;
    ComboMultiple* Transaccion;
    QCheckBox* chkAbonos;
    Grilla* vsData;
    QPushButton* cImprimir;
    QPushButton* cExcel;
    QPushButton* cSalida;

    void Excel();

private:
    bool validar();
};
