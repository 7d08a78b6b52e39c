/*
 * Builds and drives the cash receipt screen on top of DocumentoCredito: a deposit group under the
 * header, and two tabs where cash and cheque lines are typed into entry fields and added to grids.
 * The constructor runs construir, then conectar, then loads the series and hides the tabs.
 * conectar wires one set of amount, rate and total rules to both tabs through lineasDePago. Adding
 * or deleting a line reruns CalcularTotales, which writes the read-only Valor and the cash and
 * cheque totals that Grabar sends. CargarRecibo reads the header; a new receipt stays editable and
 * may be filled from a bank statement credit, while a stored one is locked and its lines and
 * applications are loaded.
 */
#include "receipts/frmMov_Recibos.h"

#include "app/AppState.h"
#include "data/ComandoSql.h"
#include "data/Formato.h"
#include "data/Rutinas.h"
#include "kit/ComboMultiple.h"
#include "kit/Constructores.h"
#include "kit/Consultas.h"
#include "kit/Controles.h"
#include "kit/Dialogos.h"
#include "kit/Grilla.h"
#include "kit/Listas.h"
#include "kit/Operacion.h"
#include "kit/Pantallas.h"
#include "kit/RutinasPantalla.h"
#include "kit/Teclado.h"
#include "kit/zConsultas.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QPointer>
#include <QDate>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// A tab of payment lines: captions over the entry fields and the "+" button, the grid of lines
// below, and the hint on removing one.
void ArmarPestanaLineas(QWidget* pagina, QFrame* marco, const QStringList& titulos, const QList<QWidget*>& campos,
                        QPushButton* agregar, Grilla* grilla)
{
    Kit::FilaConTitulos(marco, titulos, campos, agregar);
    auto* capa = new QVBoxLayout(pagina);
    capa->addWidget(marco);
    // Stretch factor 1 gives the grid all spare height of the page, so the entry frame and the
    // hint keep their natural height.
    capa->addWidget(grilla, 1);
    capa->addWidget(new QLabel(QStringLiteral("Seleccionar una linea y presionar [DEL]/[SUPR] para eliminarla")));
}
} // namespace

frmMov_Recibos::frmMov_Recibos(QWidget* parent) : DocumentoCredito(parent, "frmMov_Recibos", QStringLiteral("Recibos de Caja"))
{
    // construir must run before conectar: the rules in conectar take the widget pointers that
    // construir creates, including those returned by lineasDePago.
    construir();
    conectar();

    // Load.
    BoletaTexto = ExisteParametro(QStringLiteral("BoletaString"));
    // A numeric voucher takes digits only; with "BoletaString" it is free text.
    if (!BoletaTexto)
        FiltroTeclas::instalar(Boleta, FiltroTeclas::Tipo::Enteros);
    // The series combo is filled once here, before any document is loaded.
    cargarSeries();
    // Both tabs stay hidden until CargarRecibo has read a header.
    mostrarPestanas(false, false);
    // Printing needs a stored receipt; CargarRecibo enables it only after reading an existing one.
    cImprimir->setEnabled(false);
    Centrar(this);
}

void frmMov_Recibos::construir()
{
    // The receipt's value is the sum of its lines.
    Valor->setReadOnly(true);
    // These are created on frxGenerales, so habilitarMarcos(false) locks the deposit together with
    // the header.
    NuevaBoleta = Kit::Casilla(frxGenerales, "NuevaBoleta", QStringLiteral("Operar Deposito en Bancos"));
    IgnoraBoleta = Kit::Casilla(frxGenerales, "IgnoraBoleta", QStringLiteral("No verificar Boleta"));
    IdBancoCuenta = Kit::Lista(frxGenerales, "IdBancoCuenta");
    // An account shows whole: bank, number and name.
    IdBancoCuenta->setMinimumContentsLength(40);
    Boleta = Kit::Caja(frxGenerales, "Boleta", 20);
    // The width of 24 '8' characters gives the 20-character voucher some margin without letting
    // the field stretch across the form.
    Boleta->setMaximumWidth(Boleta->fontMetrics().horizontalAdvance(QLatin1Char('8')) * 24);
    FechaBoleta = Kit::Fecha(frxGenerales, "FechaBoleta");
    TasaConta = Kit::Monto(frxGenerales, "TasaConta", 15);
    TasaConta->setMaximumWidth(140);
    FiltroTeclas::instalar(TasaConta, FiltroTeclas::Tipo::Numeros);

    auto* deposito = new QGroupBox(QStringLiteral("Deposito"), frxGenerales);
    auto* marcas = new QHBoxLayout;
    marcas->addWidget(NuevaBoleta);
    marcas->addWidget(IgnoraBoleta);
    marcas->addStretch();
    auto* depositoCampos = new QFormLayout(deposito);
    depositoCampos->setLabelAlignment(Qt::AlignRight);
    depositoCampos->addRow(marcas);
    depositoCampos->addRow(QStringLiteral("Cuenta:"), IdBancoCuenta);
    depositoCampos->addRow(QStringLiteral("Boleta:"), Boleta);
    depositoCampos->addRow(QStringLiteral("Fecha:"), FechaBoleta);
    depositoCampos->addRow(QStringLiteral("Tasa Contable:"), TasaConta);
    // The deposit below the header.
    marco_->addSpacing(8);
    marco_->addWidget(deposito);
    marco_->addStretch();

    // Tabs 1 and 2: cash and cheque lines.
    QWidget* efectivo = paginaEfectivo_;
    // Only the entry fields live in this frame; the grid sits on the page itself. habilitarMarcos
    // therefore locks typing but leaves the grid outside that switch.
    frxEfectivo = new QFrame(efectivo);
    frxEfectivo->setObjectName(QStringLiteral("frxEfectivo"));
    IdMonedaEfe = Kit::Lista(frxEfectivo, "IdMonedaEfe");
    ValorEfe = Kit::Monto(frxEfectivo, "ValorEfe");
    TasaEfe = Kit::Monto(frxEfectivo, "TasaEfe");
    TotalEfe = Kit::Monto(frxEfectivo, "TotalEfe");
    EfeAdd = Kit::Boton(frxEfectivo, "EfeAdd", QStringLiteral("+"));
    // The header list has five captions, matching ColEfectivo 1 to 5, because column 0 is the
    // grid's fixed column.
    vsEfectivo = Kit::NuevaGrilla(efectivo, "vsEfectivo",
                                  {QStringLiteral("IdMoneda"), QStringLiteral("Moneda"), QStringLiteral("Valor"),
                                   QStringLiteral("Tasa"), QStringLiteral("Total")},
                                  {ColEfectivo::IdMoneda}, {ColEfectivo::Valor, ColEfectivo::Tasa, ColEfectivo::Total});
    ArmarPestanaLineas(efectivo, frxEfectivo,
                       {QStringLiteral("Moneda:"), QStringLiteral("Valor:"), QStringLiteral("Tasa:"), QStringLiteral("Total:")},
                       {IdMonedaEfe, ValorEfe, TasaEfe, TotalEfe}, EfeAdd, vsEfectivo);

    QWidget* cheques = paginaCheques_;
    frxCheque = new QFrame(cheques);
    frxCheque->setObjectName(QStringLiteral("frxCheque"));
    BancoSistema = Kit::Lista(frxCheque, "BancoSistema");
    NumeroCh = Kit::Caja(frxCheque, "NumeroCh");
    IdMonedaCh = Kit::Lista(frxCheque, "IdMonedaCh");
    ValorCh = Kit::Monto(frxCheque, "ValorCh");
    TasaCh = Kit::Monto(frxCheque, "TasaCh");
    TotalCh = Kit::Monto(frxCheque, "TotalCh");
    chAdd = Kit::Boton(frxCheque, "chAdd", QStringLiteral("+"));
    // The seven captions match ColCheques 1 to 7 in order.
    vsCheques = Kit::NuevaGrilla(cheques, "vsCheques",
                                 {QStringLiteral("IdMoneda"), QStringLiteral("Banco"), QStringLiteral("Numero"),
                                  QStringLiteral("Moneda"), QStringLiteral("Valor"), QStringLiteral("Tasa"), QStringLiteral("Total")},
                                 {ColCheques::IdMoneda}, {ColCheques::Valor, ColCheques::Tasa, ColCheques::Total});
    ArmarPestanaLineas(cheques, frxCheque,
                       {QStringLiteral("Banco:"), QStringLiteral("Numero:"), QStringLiteral("Moneda:"), QStringLiteral("Valor:"),
                        QStringLiteral("Tasa:"), QStringLiteral("Total:")},
                       {BancoSistema, NumeroCh, IdMonedaCh, ValorCh, TasaCh, TotalCh}, chAdd, vsCheques);
    // One pass fits both tabs. The total field is locked because it is always computed, and amount
    // and rate accept numbers only.
    for (const LineaPago& l : lineasDePago()) {
        Kit::Bloquear(l.total, true);
        l.agregar->setFixedWidth(40);
        FiltroTeclas::instalar(l.valor, FiltroTeclas::Tipo::Numeros);
        FiltroTeclas::instalar(l.tasa, FiltroTeclas::Tipo::Numeros);
    }

    cImprimir = Kit::Boton(this, "cImprimir", QStringLiteral("Imprimir"));
    // Print goes just before the exit button in the base form's button row.
    botones_->insertWidget(botones_->indexOf(cSalida), cImprimir);
    ordenDeTab({Valor, NuevaBoleta, IgnoraBoleta, IdBancoCuenta, Boleta, FechaBoleta, TasaConta});
    botonesAlFinal({btActualizar, cImprimir, cSalida});
}

void frmMov_Recibos::conectar()
{
    teclado_->sinSeleccion(Valor);
    validacion_->regla(FechaBoleta, [this] {
        // The voucher date may stay empty; a date typed must be one.
        if (FechaBoleta->vacia() || FechaBoleta->fecha().isValid())
            return true;
        MensajeError(QStringLiteral("Ingrese una fecha de boleta Válida"));
        return false;
    });
    validacion_->regla(TasaConta, [this] {
        TasaConta->setText(Formato(ValorNumerico(TasaConta->text()), Formatos::Tasas));
        return true;
    });
    // Each lambda captures the LineaPago by value. It is a struct of pointers, so every rule keeps
    // its own line's widgets after the temporary list from lineasDePago is gone.
    for (const LineaPago& l : lineasDePago()) {
        // Leaving the amount: in the receipt's currency the rate is 1 and the line is ready to add.
        validacion_->regla(l.valor, [this, l] {
            if (l.moneda->tag() == MonedaRecibo) {
                l.tasa->setText(QStringLiteral("1.00000"));
                l.total->setText(Formato(ValorNumerico(l.valor->text()), Formatos::Montos));
                // The focus move is queued so it runs after the focus change that triggered this
                // rule. Tied to the button, it is dropped if the button is gone.
                QTimer::singleShot(0, l.agregar, [l] { l.agregar->setFocus(); });
            }
            // The amount is reformatted for every currency, not only the receipt's.
            l.valor->setText(Formato(ValorNumerico(l.valor->text()), Formatos::Montos));
            return true;
        });
        validacion_->regla(l.tasa, [l] {
            // The total is computed from the rate as typed, before the rate is reformatted.
            // Example: amount 100 and rate 7.8 give 780 in the Montos format.
            l.total->setText(Formato(ValorNumerico(l.valor->text()) * ValorNumerico(l.tasa->text()), Formatos::Montos));
            l.tasa->setText(Formato(ValorNumerico(l.tasa->text()), Formatos::Tasas));
            // This unlocks a rate that alEntrar may have locked when the line's currency matched.
            l.tasa->setReadOnly(false);
            return true;
        });
        // Entering the rate of a line in the receipt's own currency: it is 1, locked.
        teclado_->alEntrar(l.tasa, [this, l](QWidget*) {
            // This compares with IdMonedaTran's text, while the amount rule above compares with
            // MonedaRecibo.
            if (IdMonedaTran->text() == l.moneda->tag()) {
                l.tasa->setText(QStringLiteral("1.00"));
                l.tasa->setReadOnly(true);
            }
        });
        connect(l.grilla, &Grilla::teclaPresionada, this, [this, l](int tecla) {
            // Delete removes the current row only when one is selected. Totals are recomputed so
            // Valor follows the grids.
            if (tecla == Qt::Key_Delete && l.grilla->haySeleccion()) {
                l.grilla->eliminarFila(l.grilla->filaActual());
                CalcularTotales();
            }
        });
    }

    connect(IgnoraBoleta, &QCheckBox::toggled, this, [this](bool marcada) {
        // Marking IgnoraBoleta clears NuevaBoleta. Unmarking it, or marking NuevaBoleta, changes
        // nothing else.
        if (marcada)
            NuevaBoleta->setChecked(false);
    });
    connect(EfeAdd, &QPushButton::clicked, this, &frmMov_Recibos::AgregarEfectivo);
    connect(chAdd, &QPushButton::clicked, this, &frmMov_Recibos::AgregarCheque);
    connect(cImprimir, &QPushButton::clicked, this, &frmMov_Recibos::Imprimir);
}

void frmMov_Recibos::cargarSeries()
{
    const QString usuario = App().UsuarioActual;
    QString comando;
    // These two fixed user names see every receipt series with FORMA 2. Any other user sees only
    // the series assigned to them in CXC_TRANSACCIONES_USUARIOS, with the name quoted by
    // Sql::Texto.
    if (usuario == QLatin1String("sys") || usuario == QLatin1String("tvesko")) {
        comando = QStringLiteral("SELECT CODIGO, CODIGO + '-' + DESCRIPCION AS DESCRIPCION FROM SISTEMA_ZEV.dbo.CXC_TRANSACCIONES "
                                 "WHERE TIPO2 = 'R' AND FORMA = 2 ORDER BY DESCRIPCION");
    } else {
        comando = QStringLiteral("SELECT CODIGO, CODIGO + '-' + DESCRIPCION AS DESCRIPCION FROM SISTEMA_ZEV.dbo.CXC_TRANSACCIONES "
                                 "WHERE TIPO2 = 'R' AND CODIGO IN (SELECT CODIGO FROM Sistema_Zev.dbo.CXC_TRANSACCIONES_USUARIOS "
                                 "WHERE USUARIO=") + Sql::Texto(usuario) + QStringLiteral(") AND FORMA = 2 ORDER BY DESCRIPCION");
    }
    // The combo shows "CODIGO-DESCRIPCION" and keeps CODIGO as the selected tag.
    LlenarCombo(Cxc_Transaccion, QStringLiteral("DESCRIPCION"), QStringLiteral("CODIGO"), comando);
}

void frmMov_Recibos::habilitarMarcos(bool habilitar)
{
    frxGenerales->setEnabled(habilitar);
    frxEfectivo->setEnabled(habilitar);
    frxCheque->setEnabled(habilitar);
}

void frmMov_Recibos::LimpiarGrillas()
{
    // The base grids are cleared first, then this screen's cash and cheque grids.
    DocumentoCredito::LimpiarGrillas();
    vsCheques->limpiar();
    vsEfectivo->limpiar();
}

void frmMov_Recibos::LlenarListas()
{
    LlenarCombo(IdMonedaEfe, QStringLiteral("Descripcion"), QStringLiteral("IdMoneda"), QStringLiteral("Exec zevGetMonedas @Opcion='A'"));
    LlenarCombo(IdMonedaCh, QStringLiteral("Descripcion"), QStringLiteral("IdMoneda"), QStringLiteral("Exec zevGetMonedas @Opcion='A'"));
    DocumentoCredito::LlenarListas();
    LlenarCombo(BancoSistema, QStringLiteral("Nombre"), QStringLiteral("Codigo"), QStringLiteral("Exec zevGetCajas @Opcion='14'"));
    // Only accounts in MonedaRecibo are listed, taking its value at the moment the lists are
    // filled.
    LlenarCombo(IdBancoCuenta, QStringLiteral("BancoCuenta"), QStringLiteral("IdBancoCuenta"),
                QStringLiteral("Exec zevGetBancosCatalogo @Opcion='19', @IdMoneda=") + Sql::Texto(MonedaRecibo));
}

void frmMov_Recibos::LimpiarPropios()
{
    for (QLineEdit* c : {ValorEfe, TasaEfe, TotalEfe, ValorCh, TasaCh, TotalCh, NumeroCh})
        c->clear();
    vsEfectivo->limpiar();
    vsCheques->limpiar();
    // Both currency combos are reset through MonedaBase for the next receipt.
    MonedaBase(IdMonedaEfe);
    MonedaBase(IdMonedaCh);
    Boleta->clear();
    FechaBoleta->limpiar();
    NuevaBoleta->setChecked(false);
    // When the sale currency is the receipt's currency, the accounting rate is fixed at 1 and
    // locked. Otherwise it is cleared for typing, and Grabar refuses a zero rate when NuevaBoleta
    // is marked.
    if (App().MonedaVenta == MonedaRecibo) {
        TasaConta->setText(QStringLiteral("1.00000"));
        Kit::Bloquear(TasaConta, true);
    } else {
        TasaConta->clear();
        Kit::Bloquear(TasaConta, false);
    }
}

void frmMov_Recibos::CargarRecibo()
{
    PrepararSerie(false);
    // The second flag stays off here; it is switched on only for a stored receipt further down.
    mostrarPestanas(true, false);
    habilitarMarcos(true);
    bool nuevo = false;
    // leerCabecera sets nuevo and calls the lambda to fill the deposit fields from the header
    // record.
    const bool leido = leerCabecera(nuevo, [this](Resultado& r) {
        IdBancoCuenta->setTag(r.textoONulo(QStringLiteral("IdBancoCuenta")));
        IdBancoCuenta->setTexto(r.textoONulo(QStringLiteral("BancoCuenta")));
        // The voucher comes from the BoletaString or the Boleta column, matching how Grabar stores
        // it.
        Boleta->setText(r.textoONulo(BoletaTexto ? QStringLiteral("BoletaString") : QStringLiteral("Boleta")));
        // A null date gives an invalid QDate, which leaves FechaBoleta empty.
        FechaBoleta->setFecha(r.esNulo(QStringLiteral("FechaBoleta")) ? QDate() : r.fechaHora(QStringLiteral("FechaBoleta")).date());
    });
    // If the read fails, the screen stays as set above: tabs shown and frames enabled.
    if (!leido)
        return;
    if (nuevo) {
        App().RegistroNuevo = true;
        btActualizar->setEnabled(true);
        cImprimir->setEnabled(false);
        // A pending statement credit (linea not 0) fills the new receipt.
        if (Extracto.linea != 0)
            llenarDesdeExtracto();
        return;
    }
    App().RegistroNuevo = false;
    mostrarPestanas(true, true);
    // A stored receipt is read-only: frames locked, saving off, printing on, and its lines and
    // applications loaded.
    habilitarMarcos(false);
    btActualizar->setEnabled(false);
    cImprimir->setEnabled(true);
    CargarEfectivo();
    CargarCheques();
    CargarAbonos();
}

void frmMov_Recibos::llenarDesdeExtracto()
{
    // The lambda selects row after row until the tag matches. With no match it selects -1, so the
    // combo shows nothing.
    auto elegir = [](ComboMultiple* lista, const QString& tag) {
        for (int i = 0; i < lista->count(); ++i) {
            lista->elegirFila(i);
            if (lista->tag() == tag)
                return;
        }
        lista->elegirFila(-1);
    };
    Fecha->setFecha(Extracto.fecha);
    elegir(IdBancoCuenta, Extracto.cuenta);
    // A numeric voucher keeps the reference's digits.
    QString boleta = Extracto.referencia.trimmed();
    if (!BoletaTexto)
        boleta.removeIf([](QChar c) { return !c.isDigit(); });
    Boleta->setText(boleta);
    FechaBoleta->setFecha(Extracto.fecha);
    // The money is in the bank already: there is no deposit to make or to check.
    IgnoraBoleta->setChecked(true);
    // One cash line in the receipt's currency at rate 1. AgregarEfectivo validates it and
    // recomputes Valor, so Valor equals the credit's amount. A zero amount is refused there and
    // adds no line.
    elegir(IdMonedaEfe, MonedaRecibo);
    ValorEfe->setText(Formato(Extracto.valor, Formatos::Montos));
    TasaEfe->setText(QStringLiteral("1.00000"));
    AgregarEfectivo();
    // The cashier picks the client (F1).
    IdCliente->setFocus();
}

void frmMov_Recibos::CargarEfectivo()
{
    // Results of query "03" fill the columns in ColEfectivo order, the same layout AgregarEfectivo
    // uses. CalcularTotales and Grabar read both kinds of row alike.
    LlenarGrilla(vsEfectivo, consulta("03"),
                 {Campo::Texto(ColEfectivo::IdMoneda, "IdMoneda"), Campo::Texto(ColEfectivo::Moneda, "Moneda"),
                  Campo::Numero(ColEfectivo::Valor, "Valor", Formatos::Montos),
                  Campo::Numero(ColEfectivo::Tasa, "TASA", Formatos::Tasas),
                  Campo::Numero(ColEfectivo::Total, "Total", Formatos::Montos)});
}

void frmMov_Recibos::CargarCheques()
{
    LlenarGrilla(vsCheques, consulta("04"),
                 {Campo::Texto(ColCheques::IdMoneda, "IdMoneda"), Campo::Texto(ColCheques::Banco, "Banco"),
                  Campo::Texto(ColCheques::Numero, "Numero_Ex"), Campo::Texto(ColCheques::Moneda, "Moneda"),
                  Campo::Numero(ColCheques::Valor, "Valor", Formatos::Montos),
                  Campo::Numero(ColCheques::Tasa, "TASA", Formatos::Tasas),
                  Campo::Numero(ColCheques::Total, "Total", Formatos::Montos)});
}

QList<frmMov_Recibos::LineaPago> frmMov_Recibos::lineasDePago() const
{
    // Index 0 is cash and index 1 is cheques; AgregarEfectivo and AgregarCheque pick their line by
    // these positions.
    return {{IdMonedaEfe, ValorEfe, TasaEfe, TotalEfe, EfeAdd, vsEfectivo},
            {IdMonedaCh, ValorCh, TasaCh, TotalCh, chAdd, vsCheques}};
}

bool frmMov_Recibos::totalDeLinea(const LineaPago& l, double& total)
{
    // The rate check is skipped in the receipt's currency because leaving the amount sets the rate
    // to 1. An empty rate still gives a total of 0 and fails below.
    if (l.moneda->tag() != MonedaRecibo && ValorNumerico(l.tasa->text()) == 0) {
        MensajeError(QStringLiteral("Debe ingresar una tasa de cambio"));
        return false;
    }
    total = ValorNumerico(l.valor->text()) * ValorNumerico(l.tasa->text());
    // The computed total is written before the zero check, so a refused line shows 0 in its total
    // field.
    l.total->setText(NumeroPlano(total));
    if (total == 0) {
        MensajeError(QStringLiteral("Debe ingresar un valor mayor a cero"));
        return false;
    }
    return true;
}

void frmMov_Recibos::AgregarEfectivo()
{
    double total = 0;
    if (!totalDeLinea(lineasDePago()[0], total))
        return;
    // The cells follow ColEfectivo order, with the currency's tag and its display text. The total
    // is the one totalDeLinea computed.
    vsEfectivo->agregarFila({IdMonedaEfe->tag(), IdMonedaEfe->texto(), Formato(ValorNumerico(ValorEfe->text()), Formatos::Montos),
                             Formato(ValorNumerico(TasaEfe->text()), Formatos::Tasas), Formato(total, Formatos::Montos)});
    vsEfectivo->ajustarColumnas();
    // The currency stays selected for the next line; only the amount, rate and total are cleared.
    IdMonedaEfe->setFocus();
    ValorEfe->clear();
    TasaEfe->clear();
    TotalEfe->clear();
    CalcularTotales();
}

void frmMov_Recibos::AgregarCheque()
{
    // Bank and cheque number are checked before the amount, so these messages come first.
    if (BancoSistema->texto().isEmpty()) {
        MensajeError(QStringLiteral("Debe selccionar un banco"));
        return;
    }
    if (NumeroCh->text().trimmed().isEmpty()) {
        MensajeError(QStringLiteral("Debe ingresar un numero de cheque válido"));
        return;
    }
    double total = 0;
    if (!totalDeLinea(lineasDePago()[1], total))
        return;
    vsCheques->agregarFila({IdMonedaCh->tag(), BancoSistema->texto(), NumeroCh->text(), IdMonedaCh->texto(),
                            Formato(ValorNumerico(ValorCh->text()), Formatos::Montos),
                            Formato(ValorNumerico(TasaCh->text()), Formatos::Tasas), Formato(total, Formatos::Montos)});
    vsCheques->ajustarColumnas();
    for (QLineEdit* c : {ValorCh, TasaCh, TotalCh, NumeroCh})
        c->clear();
    BancoSistema->setTexto(QString());
    BancoSistema->setFocus();
    CalcularTotales();
}

void frmMov_Recibos::CalcularTotales()
{
    TotalEfectivo = 0;
    TotalCheques = 0;
    double total = 0;
    // Row 0 is the fixed row, so data starts at 1. Valor is the sum of the Total columns of both
    // grids: cash 100 at rate 1 plus a cheque of 50 at 7.8 gives 490.00.
    for (int f = 1; f < vsEfectivo->filas(); ++f) {
        total += vsEfectivo->valor(f, ColEfectivo::Total);
        TotalEfectivo += vsEfectivo->valor(f, ColEfectivo::Total);
    }
    for (int f = 1; f < vsCheques->filas(); ++f) {
        total += vsCheques->valor(f, ColCheques::Total);
        TotalCheques += vsCheques->valor(f, ColCheques::Valor);
    }
    Valor->setText(Formato(total, Formatos::Montos));
}

bool frmMov_Recibos::HayTrabajoSinGrabar() const
{
    // Unsaved work means a new receipt whose header is still enabled and that has at least one
    // line past the fixed row in either grid.
    return App().RegistroNuevo && frxGenerales->isEnabled() && (vsEfectivo->filas() > 1 || vsCheques->filas() > 1);
}

bool frmMov_Recibos::DescartarTrabajo()
{
    // No is the default button, so Enter keeps the receipt; only Si returns true.
    return Dialogos().mensaje(this, QStringLiteral("Recibo sin grabar"),
                              QStringLiteral("El recibo tiene lineas que no se han grabado.\n\n"
                                             "¿Desea descartarlo? Se perderan el cliente, las lineas y el valor."),
                              ServicioDialogos::Icono::Pregunta, ServicioDialogos::Si | ServicioDialogos::No | ServicioDialogos::NoPorOmision) ==
           ServicioDialogos::Si;
}

void frmMov_Recibos::TeclaFuncion(int tecla)
{
    switch (tecla) {
    case Qt::Key_F7:
        // F7 and F8 jump to the cash (1) and cheque (2) tabs only while those tabs are visible.
        // Focus goes to the entry fields only when their frame is enabled, which is the case for a
        // new receipt.
        if (SSTab1->isTabVisible(1)) {
            SSTab1->setCurrentIndex(1);
            if (frxEfectivo->isEnabled())
                IdMonedaEfe->setFocus();
        }
        break;
    case Qt::Key_F8:
        if (SSTab1->isTabVisible(2)) {
            SSTab1->setCurrentIndex(2);
            if (frxCheque->isEnabled())
                BancoSistema->setFocus();
        }
        break;
    default:
        // Every other key goes to the base screen.
        DocumentoCredito::TeclaFuncion(tecla);
    }
}
