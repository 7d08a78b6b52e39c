#pragma once
// "Transacciones Cuenta por Cobrar": one receivable transaction type, new or existing: how its
// documents behave (General), the issuer printed on them (Impresion), the El Salvador
// electronic-document codes (F.E C.A.) and the external accounting codes (SAP).

#include <QWidget>

class ComboMultiple;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

class frmCat_CxCTransaccionesData : public QWidget {
    Q_OBJECT
public:
    explicit frmCat_CxCTransaccionesData(QWidget* parent = nullptr);

    QTabWidget* SSTab1;
    // General.
    QLineEdit* Codigo;
    QLineEdit* Descripcion;
    ComboMultiple* Tipo;
    ComboMultiple* TipoCorrelativo;
    QLineEdit* Correlativo;
    ComboMultiple* IdMoneda;
    QLineEdit* Serie;
    ComboMultiple* TipoDocumento;
    ComboMultiple* AfectaComisiones;
    ComboMultiple* FormatoIngreso;
    ComboMultiple* Impuesto;
    QLineEdit* IdCuenta;
    QLabel* Cuenta;
    QLineEdit* IdCuentaIVA;
    QLabel* CuentaIVA;
    QLineEdit* IdCuentaClientes;
    QLabel* CuentaClientes;
    // Impresion.
    QLineEdit* RazonSocial;
    QPlainTextEdit* DireccionRS;
    QLineEdit* NombreComercial;
    QPlainTextEdit* Direccion;
    QLineEdit* Departamento;
    QLineEdit* Municipio;
    QLineEdit* Nit;
    ComboMultiple* Face;
    // F.E C.A.
    ComboMultiple* FESVTipoEstablecimiento;
    QLineEdit* FESVCodigoEstablecimiento;
    QLineEdit* FESVCodigoPOS;
    QLineEdit* FESVZip;
    // SAP.
    QLineEdit* CuentaSAP;
    QLineEdit* sapcc1;
    QLineEdit* sapcc2;
    QLineEdit* sapcc3;
    QLineEdit* sapcc4;

    QPushButton* btActualizar;
    QPushButton* btRegresar;
    QLabel* IdUsuarioCrea;
    QLabel* FechaCrea;
    QLabel* IdUsuarioModifica;
    QLabel* FechaModifica;

    // Reads the type whose code is in Codigo; false (said, and the screen closes) when it is
    // no longer there.
    bool CargarRegistro();
    void Grabar();

signals:
    // The type was stored: the list reads its search again.
    void grabado();

protected:
    bool event(QEvent* evento) override;

private:
    QLineEdit* cuenta(const char* nombre);
    void validarCuenta(QLineEdit* cuenta, QLabel* nombre);
    bool activado_ = false;
    // When the type read was last changed ("yyyy-MM-dd HH:mm:ss", empty when never): sent with
    // a change, so the server refuses it when the type changed since it was read.
    QString leidaModifica_;
};
