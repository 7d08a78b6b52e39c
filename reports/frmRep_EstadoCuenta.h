#pragma once
// "Reporte de Estado de Cuenta": the statement of one client for a date range, printed in one
// currency or written as a workbook in one currency or in all of them ("MULTIMONEDA").

#include "layouts/InformesCxC.h"

#include <QWidget>

class ComboMultiple;
class FechaMascara;
class Grilla;
class QLabel;
class QLineEdit;
class QPushButton;

class frmRep_EstadoCuenta : public QWidget {
    Q_OBJECT
public:
    explicit frmRep_EstadoCuenta(QWidget* parent = nullptr);

    FechaMascara* fInicial;
    FechaMascara* fFinal;
    QLineEdit* IdCliente;
    QLabel* tCliente;
    ComboMultiple* IdMoneda;
    Grilla* vsData;
    QPushButton* cImprimir;
    QPushButton* cExcel;
    QPushButton* cSalida;

    // The currency code that stands for every currency.
    static const QString TodasLasMonedas;

    // The choices on screen.
    InformesCxC::OpcionesEstadoCuenta Opciones() const;

    void Imprimir();
    void Excel();

private:
    bool validar();
    bool validarCliente();
};
