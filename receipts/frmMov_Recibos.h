#pragma once
// "Recibos de Caja": a cash receipt of one client, made of cash and cheque lines in any currency,
// optionally deposited in a bank account, then applied to the client's open documents. The screen
// code is split in three: the screen, header and lines (frmMov_Recibos.cpp), the application tab
// (frmMov_RecibosAbonos.cpp) and saving and printing (frmMov_RecibosGrabar.cpp).

#include <QList>
#include <QWidget>

class ComandoSql;
class ComboMultiple;
class FechaMascara;
class Grilla;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class Validacion;

class frmMov_Recibos : public QWidget {
    Q_OBJECT
public:
    explicit frmMov_Recibos(QWidget* parent = nullptr);

    // Grid columns; column 0 is the grid's fixed column.
    struct ColEfectivo { enum : int { IdMoneda = 1, Moneda, Valor, Tasa, Total }; };
    struct ColCheques { enum : int { IdMoneda = 1, Banco, Numero, Moneda, Valor, Tasa, Total }; };
    struct ColSaldos { enum : int { Cxc = 1, Transaccion, Numero, Fecha, Saldo, Abono, FelSerie, FelNumero }; };
    struct ColAbonos { enum : int { Transaccion = 1, Numero, Abono, FechaAbono, FelSerie, FelNumero, CcTranAbo }; };

    // Tab strip: "[F6] Generales", "[F7] Efectivo", "[F8] Cheques", "[F9] Abonos".
    QTabWidget* SSTab1;
    // Header.
    ComboMultiple* Cxc_Transaccion;
    QLineEdit* Numero;
    QLabel* Moneda;
    QLabel* IdMonedaTran;
    QGroupBox* frxGenerales;
    FechaMascara* Fecha;
    QLineEdit* IdCliente;
    QLineEdit* Cliente;
    ComboMultiple* Concepto;
    QLineEdit* Notas;
    QLineEdit* Valor;
    QCheckBox* NuevaBoleta;
    QCheckBox* IgnoraBoleta;
    ComboMultiple* IdBancoCuenta;
    QLineEdit* Boleta;
    FechaMascara* FechaBoleta;
    QLineEdit* TasaConta;
    QPushButton* btActualizar;
    QPushButton* cImprimir;
    QPushButton* cSalida;
    QLabel* IdUsuarioCrea;
    QLabel* FechaCrea;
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
    // Applications.
    QLabel* lDisponible;
    Grilla* vsSaldos;
    Grilla* vsAbonos;

    // Screen state.
    QString MonedaRecibo;
    double TotalEfectivo = 0;
    double TotalCheques = 0;
    double TotalAbonado = 0;
    double Disponible = 0;
    bool RecargarSaldos = false;
    int MarcaFoco = 0;
    bool BoletaTexto = false;
    // "1" when opened from the liquidation editor, which gets the focus back on closing.
    QString Tag;

    void PrepararSerie(bool limpiarNumero);
    bool ValidarNumero();
    void CargarRecibo();
    void CargarEfectivo();
    void CargarCheques();
    void CalcularTotales();
    void AgregarEfectivo();
    void AgregarCheque();

    // Application tab.
    void ReglaPestanas(int pestana);
    void CargarSaldos();
    void CargarAbonos();
    void AbonarDocumento(double monto);
    void AbonarDisponible();
    void EliminarAbono();

    // Saving and printing.
    void Grabar();
    void SumarAbonos();
    void Imprimir();

protected:
    void closeEvent(QCloseEvent* evento) override;

private:
    // A new receipt with lines typed and not stored.
    bool hayTrabajoSinGrabar() const;
    // Asks whether that receipt may be thrown away.
    bool descartarTrabajo();
    // The number box received the focus: the receipt shown is left.
    void entrarANumero();
    bool volviendo_ = false;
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
    void mostrarPestanas(bool lineas, bool abonos);
    void habilitarMarcos(bool habilitar);
    void limpiarGrillas();
    void teclaFuncion(int tecla);
    void alEditarAbono(int fila, int columna);
    void enviarYRecargar(const QString& comando);
    QString serie() const;
    // The start of the receipt's commands: "Exec zevGetCobrosRecibos @Opcion='02',
    // @Cxc_Transaccion='RC'" with the receipt's number after it (`conNumero`), and
    // "Exec zevSetCobrosRecibos @Opcion='02',@Cxc_transaccion='RC',@Numero=15".
    ComandoSql consulta(const char* opcion, bool conNumero = true) const;
    ComandoSql guardado(const char* opcion, const char* nombreSerie = "Cxc_transaccion") const;
    qint64 numeroRecibo() const;
    Validacion* validacion_ = nullptr;
};
