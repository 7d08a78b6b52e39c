#pragma once
// "Reporte de Saldo por Antiguedad": the receivable balances of a range of clients at a cut-off
// date by age, printed per client or grouped by salesperson, written as a workbook, or summarized
// per client and opened in the spreadsheet application. The server works the ages out; the screen
// gathers the options into the one command and sends the answer to the output chosen.

#include "layouts/InformesCxC.h"

#include <QWidget>

class Grilla;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

class frmRep_Antiguedad : public QWidget {
    Q_OBJECT
public:
    explicit frmRep_Antiguedad(QWidget* parent = nullptr);

    QLineEdit* cInicial;
    QLineEdit* nInicial;
    QLineEdit* cFinal;
    QLineEdit* nFinal;
    QDateEdit* tFecha;
    QCheckBox* chkSal;
    QCheckBox* chkApli;
    QComboBox* tMoneda;
    QCheckBox* chkJuridico;
    QComboBox* Interno;
    QCheckBox* d0;
    QCheckBox* d30;
    QCheckBox* d60;
    QCheckBox* d90;
    QCheckBox* d120;
    QComboBox* TipoReporte;
    Grilla* vsData;
    QPushButton* cImprimir;
    QPushButton* cExcel;
    QPushButton* cSalida;

    // The currency code that stands for every currency, and its item in the list.
    static const QString TodasLasMonedas;

    // "Imprimir": types 1 and 2 print; type 3 does nothing.
    void Imprimir();
    // "Excel": types 1 and 2 write the workbook; type 3 opens the summary in the spreadsheet
    // application.
    void Excel();

    // The choices on screen.
    InformesCxC::OpcionesAntiguedad Opciones() const;
    // The command of the options on screen for an output: "S" printed, "E" workbook, "A" summary.
    QString Comando(const QString& exporta) const;
    // The kinds of balance ticked: 1 current balances, 2 credit balances, 3 both, 0 none.
    int Saldos() const;
    // The currency code chosen ("00000": every currency).
    QString Moneda() const;
    // "Opciones: " and a tag for each box ticked.
    QString TextoOpciones() const;

private:
    // False, after the "IMPRESION" box, when no kind of balance is ticked.
    bool haySaldos();
    QChar tipo() const;
    void exportarGrilla();
    void abrirResumen();
    void pedirCliente(QLineEdit* codigo, QLineEdit* nombre);
};
