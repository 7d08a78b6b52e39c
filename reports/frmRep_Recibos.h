#pragma once
// "Reporte de Recibos": the receipts of a date range in one currency, printed detailed, totalled
// by date or by series, or written as a workbook in any of those types or in every currency
// ("Detallado Multimoneda").

#include "layouts/InformesCxC.h"

#include <QWidget>

class ComboMultiple;
class FechaMascara;
class Grilla;
class QPushButton;

class frmRep_Recibos : public QWidget {
    Q_OBJECT
public:
    explicit frmRep_Recibos(QWidget* parent = nullptr);

    FechaMascara* fInicial;
    FechaMascara* fFinal;
    ComboMultiple* IdMoneda;
    ComboMultiple* Tipo;
    Grilla* vsData;
    QPushButton* cImprimir;
    QPushButton* cExcel;
    QPushButton* cSalida;

    // The choices on screen.
    InformesCxC::OpcionesRecibos Opciones() const;

    // True when both dates are dates and the last is not before the first; otherwise the
    // messages have been shown and the focus put on the date to correct.
    bool ValidarFechas();
    void Imprimir();
    void Excel();
    void ExportarExcel();

private:
    QString comando() const;
};
