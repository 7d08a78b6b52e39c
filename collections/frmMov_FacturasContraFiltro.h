#pragma once
// "Filtrar Documentos": which invoices the counter-receipt screen lists. Loaded the first time it
// is asked for and afterwards only hidden and shown, so its values stay while the list is open.

#include <QPointer>
#include <QWidget>

class ComboMultiple;
class FechaMascara;
class QLineEdit;
class QPushButton;
class frmMov_FacturasContrasenas;

class frmMov_FacturasContraFiltro : public QWidget {
    Q_OBJECT
public:
    // A window of its own (a child window would be disabled with the list); it fills `lista`.
    explicit frmMov_FacturasContraFiltro(frmMov_FacturasContrasenas* lista);

    FechaMascara* fInicial;
    FechaMascara* fFinal;
    QLineEdit* ccTran;
    ComboMultiple* IdMoneda;
    QLineEdit* IdCliente;
    QLineEdit* IdVendedor;
    QLineEdit* dDias;
    QLineEdit* aDias;
    ComboMultiple* Saldo;
    ComboMultiple* Contrasena;
    ComboMultiple* cInterno;
    QPushButton* btActualizar;
    QPushButton* btRegresar;

    // "Filtrar": the checks, then the list filled with the command built.
    void Filtrar();
    // "Salir": hidden with its values; the list gets the focus back.
    void Regresar();

protected:
    void closeEvent(QCloseEvent* evento) override;

private:
    void buscar(QLineEdit* caja, int tipo);
    QPointer<frmMov_FacturasContrasenas> lista_;
};
