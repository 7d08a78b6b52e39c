#pragma once
// "Ruta Mensajeros": the payments one messenger picks up on a date.

#include "collections/PantallaReporteCobros.h"

class QComboBox;

class frmRep_RutaMensajeros : public PantallaReporteCobros {
    Q_OBJECT
public:
    explicit frmRep_RutaMensajeros(QWidget* parent = nullptr);
    QComboBox* cbMensajero;
    void Imprimir() override;
};
