#pragma once
// "Reporte de Cobros Confirmados": the payments confirmed for a date in a currency.

#include "collections/PantallaReporteCobros.h"

class QComboBox;

class frmRep_CobrosConfirmados : public PantallaReporteCobros {
    Q_OBJECT
public:
    explicit frmRep_CobrosConfirmados(QWidget* parent = nullptr);
    QComboBox* tMoneda;
    void Imprimir() override;
};
