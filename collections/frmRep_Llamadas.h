#pragma once
// "Llamadas": the collection calls made on a date.

#include "collections/PantallaReporteCobros.h"

class frmRep_Llamadas : public PantallaReporteCobros {
    Q_OBJECT
public:
    explicit frmRep_Llamadas(QWidget* parent = nullptr);
    void Imprimir() override;
};
