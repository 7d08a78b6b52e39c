#pragma once
// "Recibos de Caja": a cash receipt of one client, made of cash and cheque lines in any currency,
// optionally deposited in a bank account, then applied to the client's open documents. The
// series, number, header and application tab are those of every credit document
// (DocumentoCredito); this screen adds the payment lines and the deposit (frmMov_Recibos.cpp)
// and saving and printing (frmMov_RecibosGrabar.cpp).

#include "receipts/DocumentoCredito.h"

#include <QDate>
#include <QList>

class QCheckBox;
class QFrame;

class frmMov_Recibos : public DocumentoCredito {
    Q_OBJECT
public:
    explicit frmMov_Recibos(QWidget* parent = nullptr);

    // Grid columns; column 0 is the grid's fixed column.
    struct ColEfectivo { enum : int { IdMoneda = 1, Moneda, Valor, Tasa, Total }; };
    struct ColCheques { enum : int { IdMoneda = 1, Banco, Numero, Moneda, Valor, Tasa, Total }; };

    // Deposit.
    QCheckBox* NuevaBoleta;
    QCheckBox* IgnoraBoleta;
    ComboMultiple* IdBancoCuenta;
    QLineEdit* Boleta;
    FechaMascara* FechaBoleta;
    QLineEdit* TasaConta;
    QPushButton* cImprimir;
    // Cash lines.
    QFrame* frxEfectivo;
    ComboMultiple* IdMonedaEfe;
    QLineEdit* ValorEfe;
    QLineEdit* TasaEfe;
    QLineEdit* TotalEfe;
    QPushButton* EfeAdd;
    Grilla* vsEfectivo;
    // Cheque lines.
    QFrame* frxCheque;
    ComboMultiple* BancoSistema;
    QLineEdit* NumeroCh;
    ComboMultiple* IdMonedaCh;
    QLineEdit* ValorCh;
    QLineEdit* TasaCh;
    QLineEdit* TotalCh;
    QPushButton* chAdd;
    Grilla* vsCheques;

    // Screen state.
    double TotalEfectivo = 0;
    double TotalCheques = 0;
    bool BoletaTexto = false;
    // "1" when opened from the liquidation editor, which gets the focus back on closing.
    QString Tag;
    // A receipt recorded from a bank statement's credit nobody deposited (a client's transfer):
    // the new receipt comes filled with its date, amount (one cash line), bank account and
    // reference as voucher, and once stored the statement line is tied to it. `linea` 0: none.
    struct DesdeExtracto {
        QDate fecha;
        double valor = 0;
        QString cuenta;
        QString referencia;
        qint64 linea = 0;
    };
    DesdeExtracto Extracto;

    void CargarRecibo();
    void CargarEfectivo();
    void CargarCheques();
    void CalcularTotales();
    void AgregarEfectivo();
    void AgregarCheque();

    // Saving and printing.
    void Grabar() override;
    void Imprimir();

protected:
    void CargarDocumento() override { CargarRecibo(); }
    void LlenarListas() override;
    void LimpiarPropios() override;
    // A new receipt with lines typed and not stored, and asking whether it may be thrown away.
    bool HayTrabajoSinGrabar() const override;
    bool DescartarTrabajo() override;
    void TeclaFuncion(int tecla) override;
    void LimpiarGrillas() override;

private:
    // The entry fields of one kind of payment line (cash or cheque) and its grid.
    struct LineaPago {
        ComboMultiple* moneda;
        QLineEdit* valor;
        QLineEdit* tasa;
        QLineEdit* total;
        QPushButton* agregar;
        Grilla* grilla;
    };
    QList<LineaPago> lineasDePago() const;
    // The line's total (amount × rate); false, with the reason shown, when it cannot be added.
    bool totalDeLinea(const LineaPago& linea, double& total);
    void construir();
    void conectar();
    void cargarSeries();
    void habilitarMarcos(bool habilitar);
    void llenarDesdeExtracto();
};
