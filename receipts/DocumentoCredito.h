#pragma once
// What a cash receipt and a credit note share: a credit document of one client under a series
// granted to the cashier, its number (checked by the server), its header, and the "[F9] Abonos"
// tab that applies it to the client's open documents. The screens add their own parts: the
// receipt its cash and cheque lines and the deposit, the note its value and the electronic
// document it refers to.
//
// The code is split in two: the header, series, number and keys (DocumentoCredito.cpp) and the
// application tab (DocumentoCreditoAbonos.cpp).

#include <QWidget>

#include <functional>

class ComandoSql;
class ComboMultiple;
class ConvencionTeclado;
class FechaMascara;
class Grilla;
class QFormLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QVBoxLayout;
class Resultado;
class Validacion;

class DocumentoCredito : public QWidget {
    Q_OBJECT
public:
    // Grid columns of the application tab; column 0 is the grid's fixed column.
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
    QPushButton* btActualizar;
    QPushButton* cSalida;
    QLabel* IdUsuarioCrea;
    QLabel* FechaCrea;
    // Applications.
    QLabel* lDisponible;
    Grilla* vsSaldos;
    Grilla* vsAbonos;

    // Screen state.
    QString MonedaRecibo;
    double TotalAbonado = 0;
    double Disponible = 0;
    bool RecargarSaldos = false;
    int MarcaFoco = 0;

    // The series picked: its currency, the lists that depend on it, the header cleared.
    void PrepararSerie(bool limpiarNumero);
    // Asks the server whether the typed number may be shown; it answers the number to use.
    bool ValidarNumero();

    // Application tab.
    void ReglaPestanas(int pestana);
    void CargarSaldos();
    void CargarAbonos();
    void AbonarDocumento(double monto);
    void AbonarDisponible();
    // F4: the amount available applied to the client's documents, the oldest first, one
    // application per document as F3 sends it, until nothing is left.
    void AbonarMasAntiguos();
    void EliminarAbono();
    void SumarAbonos();

    virtual void Grabar() = 0;

protected:
    DocumentoCredito(QWidget* parent, const char* nombre, const QString& titulo);

    // The document of the series and number shown, read from the server (after a number
    // the server accepted).
    virtual void CargarDocumento() = 0;
    // The lists that depend on the series; the concept list by default.
    virtual void LlenarListas();
    // The screen's own fields when a series is prepared.
    virtual void LimpiarPropios() {}
    // Work typed on a new document that leaving it would lose, and asking whether it may go.
    virtual bool HayTrabajoSinGrabar() const { return false; }
    virtual bool DescartarTrabajo() { return true; }
    // The function keys F6 to F9 released in the screen.
    virtual void TeclaFuncion(int tecla);
    // The grids emptied when the number box receives the focus.
    virtual void LimpiarGrillas();

    // The tabs of payment lines (1 and 2) and of applications (3).
    void mostrarPestanas(bool lineas, bool abonos);
    // The header read for the series and number shown: false when the read failed (said).
    // `nuevo` tells a free number (its currency then in IdMonedaTran); for a stored document
    // the shared fields are filled and `propios` reads the screen's own.
    bool leerCabecera(bool& nuevo, const std::function<void(Resultado&)>& propios);
    // The checks before storing, in order, each said: value, client, date, concept, and the
    // applications against the value. `documento` names the document in the first two messages.
    bool comprobarCabecera(const QString& documento, double valor);
    // In a series numbered by the system the number shown was provisional: when another cashier
    // took it meanwhile, the server stored the document under the next free one and says which.
    void numeroAsignado(Resultado& respuesta, const QString& aviso);

    QString serie() const;
    qint64 numeroDocumento() const;
    // "Exec zevGetCobrosRecibos @Opcion='02', @Cxc_Transaccion='RC'" with the number after it
    // (`conNumero`), and "Exec zevSetCobrosRecibos @Opcion='02',@Cxc_transaccion='RC',@Numero=15".
    ComandoSql consulta(const char* opcion, bool conNumero = true) const;
    ComandoSql guardado(const char* opcion, const char* nombreSerie = "Cxc_transaccion") const;
    // The start of the command that stores a new credit of `valor` with the header shown:
    // "Exec zevSetCobrosRecibos @Opcion='01',@Numero=..,@Cxc_transaccion=..,@Fecha=..,@IdCliente=..,
    // @IdMoneda=..,@Valor=..,@IdUsuario=..,@Concepto=..,@Descripcion=..", the screen's own after it.
    ComandoSql nuevoCredito(const char* opcion, double valor) const;

    void closeEvent(QCloseEvent* evento) override;

    // Controls the screen creates come after the buttons in the Tab order; once they are placed
    // the buttons go back to its end, in this order.
    void botonesAlFinal(const QList<QWidget*>& botones);
    // The controls in this Tab order, each right after the one before.
    static void ordenDeTab(const QList<QWidget*>& controles);

    // Where the screens place their own controls: the header's rows, the header frame below
    // them, tabs 1 and 2, and the buttons' row (before "Salida").
    QFormLayout* cabecera_;
    QVBoxLayout* marco_;
    QWidget* paginaEfectivo_;
    QWidget* paginaCheques_;
    QHBoxLayout* botones_;
    ConvencionTeclado* teclado_;
    Validacion* validacion_;

private:
    void construir(const QString& titulo);
    void conectar();
    void entrarANumero();
    void alEditarAbono(int fila, int columna);
    void enviarYRecargar(const QString& comando);
    // Both grids of the tab read again, the cashier left on the rows he was on.
    void recargarAbonos();
    // The application of `monto` to the document of row `fila` of the balances.
    QString comandoAbono(int fila, double monto) const;
    // Where the focus goes once a number was accepted and its document read.
    void focoTrasNumero();
    bool volviendo_ = false;
};
