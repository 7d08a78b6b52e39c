#pragma once
// "Operacion de Cheques Rechazados": a client's deposited cheques that the bank can still return;
// one is opened in the detail (frmMov_Rechazados02) to record its rejection. Companies that post
// to SAP (parameter "SAP") read and record them through their own procedures.

#include <QPointer>
#include <QWidget>

class Grilla;
class QLabel;
class QLineEdit;
class QPushButton;
class frmMov_Rechazados02;

class frmMov_Rechazados01 : public QWidget {
    Q_OBJECT
public:
    explicit frmMov_Rechazados01(QWidget* parent = nullptr);

    QLineEdit* IdCliente;
    QLabel* Label1;
    QLabel* Label2;
    QPushButton* btActualizar;
    QPushButton* btRegresar;
    Grilla* vsData;

    // Reads the client's cheques again (the detail calls it after a rejection).
    void getRechazados();
    // Opens the current cheque in the detail.
    void AbrirCheque();
    frmMov_Rechazados02* detalle() const;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void buscarCliente();
    QPointer<frmMov_Rechazados02> detalle_;
};

// Whether the company posts to SAP: asked of the server each time it matters.
bool UsaSAP();
