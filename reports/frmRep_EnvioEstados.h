#pragma once
// "Envio de Estados de Cuenta": the statements of many clients in one run, each written as a PDF
// into a folder and/or sent by e-mail to the client's addresses; progress with the client being
// done, cancel between clients, a summary at the end, and the period's log of messages (shown,
// written as a workbook, its failures sent again with "Reenviar fallidos").

#include "layouts/EstadosLote.h"

#include <QWidget>

class ComboMultiple;
class FechaMascara;
class Grilla;
class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

class frmRep_EnvioEstados : public QWidget {
    Q_OBJECT
public:
    explicit frmRep_EnvioEstados(QWidget* parent = nullptr);

    FechaMascara* fInicial;
    FechaMascara* fFinal;
    ComboMultiple* IdMoneda;
    QLineEdit* ClienteInicial;
    QLineEdit* ClienteFinal;
    QCheckBox* chkSaldo;
    QCheckBox* chkMovimientos;
    QLineEdit* Carpeta;
    QCheckBox* chkEnviar;
    QLineEdit* Smtp;
    QLineEdit* Remitente;
    QLineEdit* SmtpUsuario;
    QLineEdit* SmtpClave;
    QCheckBox* chkStarttls;
    QLabel* lblAvance;
    QProgressBar* pbAvance;
    Grilla* vsRegistro;
    QPushButton* cProcesar;
    QPushButton* cCancelar;
    QPushButton* cReenviar;
    QPushButton* cRegistro;
    QPushButton* cExcel;
    QPushButton* cSalida;

    // The code of "every currency" in the list.
    static const QString TodasLasMonedas;

    EstadosLote::Opciones Opciones() const;

    void Procesar();
    void ReenviarFallidos();
    void MostrarRegistro();
    void Excel();

protected:
    // While a run goes on the window stays: closing asks the run to stop after its client.
    void closeEvent(QCloseEvent* evento) override;

private:
    bool validarPeriodo();
    bool validar(bool paraEnviar);
    void correr(bool reenviar);
    bool corriendo_ = false;
    bool cancelado_ = false;
};
