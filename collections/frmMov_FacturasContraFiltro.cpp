/*
 * Builds the invoice filter dialog, checks what the operator typed and hands the resulting list
 * command to the counter-receipt list. The constructor lays out the controls, wires keyboard
 * handling and lookups, and loads the defaults. Filtrar validates the dates and the credit-day
 * range, builds a zevGetCCFacturas command with ComandoSql and asks the list to load it. The
 * dialog hides itself only when the load succeeds. Regresar and the window's close button only
 * hide the dialog, so the object and its values live on between showings. The shared
 * App().FiltroFacturasAbierto flag is set here, and the list's closeEvent reads it to decide
 * whether to delete this dialog.
 */
#include "collections/frmMov_FacturasContraFiltro.h"

#include "app/AppState.h"
#include "collections/frmMov_FacturasContrasenas.h"
#include "data/ComandoSql.h"
#include "kit/ComboMultiple.h"
#include "kit/Constructores.h"
#include "kit/Controles.h"
#include "kit/Listas.h"
#include "kit/Pantallas.h"
#include "kit/RutinasPantalla.h"
#include "kit/Teclado.h"
#include "kit/zConsultas.h"

#include <QCloseEvent>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmMov_FacturasContraFiltro::frmMov_FacturasContraFiltro(frmMov_FacturasContrasenas* lista)
    : QWidget(nullptr, Qt::Window), lista_(lista)
{
    setObjectName(QStringLiteral("frmMov_FacturasContraFiltro"));
    setWindowTitle(QStringLiteral("Filtrar Documentos"));
    // This is the shared flag that the list's closeEvent checks, together with its own pointer,
    // before it deletes this dialog.
    App().FiltroFacturasAbierto = true;

    fInicial = Kit::Fecha(this, "fInicial");
    fFinal = Kit::Fecha(this, "fFinal");
    ccTran = Kit::Caja(this, "ccTran", 5);
    IdMoneda = Kit::Lista(this, "IdMoneda");
    IdMoneda->setMinimumContentsLength(20);
    IdCliente = Kit::Caja(this, "IdCliente", 5);
    IdVendedor = Kit::Caja(this, "IdVendedor", 5);
    dDias = Kit::Caja(this, "dDias", 5);
    aDias = Kit::Caja(this, "aDias", 5);
    // The credit-day boxes accept only whole numbers, so ValorNumerico in Filtrar reads an integer
    // from each of them.
    FiltroTeclas::instalar(dDias, FiltroTeclas::Tipo::Enteros);
    FiltroTeclas::instalar(aDias, FiltroTeclas::Tipo::Enteros);
    Saldo = Kit::Lista(this, "Saldo");
    Contrasena = Kit::Lista(this, "Contrasena");
    cInterno = Kit::Lista(this, "cInterno");
    btActualizar = Kit::Boton(this, "btActualizar", QStringLiteral("Filtrar"));
    btRegresar = Kit::Boton(this, "btRegresar", QStringLiteral("Salir"));
    // Each code box gets the same fixed width, taken from the current font: the width of six W
    // characters plus 12 pixels.
    for (QLineEdit* caja : {ccTran, IdCliente, IdVendedor, dDias, aDias})
        caja->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("WWWWWW")) + 12);

    auto* campos = new QGridLayout;
    int fila = 0;
    // renglon captures fila by reference. Each call puts the title in column 0 and the control in
    // column 1, places an optional note spanning columns 2 to 4, and then moves to the next row.
    auto renglon = [&](const QString& titulo, QWidget* control, const QString& nota = QString()) {
        campos->addWidget(new QLabel(titulo, this), fila, 0, Qt::AlignRight);
        campos->addWidget(control, fila, 1, Qt::AlignLeft);
        if (!nota.isEmpty())
            campos->addWidget(new QLabel(nota, this), fila, 2, 1, 3);
        ++fila;
    };
    const QString todas = QStringLiteral("Dejar en blanco para seleccionar todas.");
    const QString todos = QStringLiteral("Dejar en blanco para seleccionar todos.");
    renglon(QStringLiteral("Fecha Inicial:"), fInicial);
    renglon(QStringLiteral("Fecha Final:"), fFinal);
    renglon(QStringLiteral("Serie:"), ccTran, todas);
    renglon(QStringLiteral("Moneda:"), IdMoneda);
    renglon(QStringLiteral("Cliente:"), IdCliente, todos);
    renglon(QStringLiteral("Vendedor:"), IdVendedor, todos);
    // The credit-days row is built by hand because two boxes share one cell. The fila++ inside
    // addLayout advances the row just as renglon does.
    campos->addWidget(new QLabel(QStringLiteral("Dias Credito:"), this), fila, 0, Qt::AlignRight);
    auto* dias = new QHBoxLayout;
    dias->addWidget(new QLabel(QStringLiteral("Desde:"), this));
    dias->addWidget(dDias);
    dias->addSpacing(12);
    dias->addWidget(new QLabel(QStringLiteral("Hasta:"), this));
    dias->addWidget(aDias);
    dias->addStretch();
    campos->addLayout(dias, fila++, 1, 1, 4);
    renglon(QStringLiteral("Con Saldo:"), Saldo);
    renglon(QStringLiteral("Con Contraseña:"), Contrasena);
    renglon(QStringLiteral("Clilente Interno:"), cInterno);
    // Column 4 takes any extra width, so the notes and the days layout stay packed to the left.
    campos->setColumnStretch(4, 1);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(btActualizar);
    botones->addWidget(btRegresar);
    auto* capa = new QVBoxLayout(this);
    capa->addLayout(campos);
    capa->addLayout(botones);

    // Enter goes on to the next control and Esc back to the previous one; entering a box selects
    // its text.
    ConvencionTeclado::instalar(this);
    // Each box opens the query screen through buscar. The number passed is the lookup type: 14 for
    // the series, 5 for the client and 15 for the salesperson.
    AlPedirConsulta(ccTran, [this] { buscar(ccTran, 14); });
    AlPedirConsulta(IdCliente, [this] { buscar(IdCliente, 5); });
    AlPedirConsulta(IdVendedor, [this] { buscar(IdVendedor, 15); });
    connect(btActualizar, &QPushButton::clicked, this, &frmMov_FacturasContraFiltro::Filtrar);
    connect(btRegresar, &QPushButton::clicked, this, &frmMov_FacturasContraFiltro::Regresar);

    // Load: this month up to today, every series, currency, client and salesperson, any credit
    // days and balance, with or without counter-receipt, internal clients left out.
    const QDate hoy = QDate::currentDate();
    // setDigitos takes the date as eight digits in day, month, year order. The start date is the
    // first day of the current month.
    fInicial->setDigitos(QDate(hoy.year(), hoy.month(), 1).toString(QStringLiteral("ddMMyyyy")));
    fFinal->setDigitos(hoy.toString(QStringLiteral("ddMMyyyy")));
    LlenarCombo(IdMoneda, QStringLiteral("Descripcion"), QStringLiteral("IdMoneda"), QStringLiteral("Exec zevGetMonedas @Opcion='F'"));
    // Rows are written as "text;tag". This row, whose tag part is empty, is appended after the
    // server's currencies and becomes the default selection.
    IdMoneda->agregarFila(QStringLiteral("TODAS;"));
    IdMoneda->elegirFila(IdMoneda->count() - 1);
    // The defaults 0 to 99999 always pass the check that Desde is not greater than Hasta.
    dDias->setText(QStringLiteral("0"));
    aDias->setText(QStringLiteral("99999"));
    LimpiarCombo(Saldo);
    // Each row's tag (T, S, C and so on) is what Filtrar sends for that combo.
    for (const char* fila : {"Todas;T", "Con Saldo;S", "Canceladas;C"})
        Saldo->agregarFila(QString::fromUtf8(fila));
    Saldo->elegirFila(0);
    LimpiarCombo(Contrasena);
    for (const char* fila : {"Todas;T", "Con Contraseña;C", "Sin Contraseña;S"})
        Contrasena->agregarFila(QString::fromUtf8(fila));
    Contrasena->elegirFila(0);
    LimpiarCombo(cInterno);
    for (const char* fila : {"Incluir;I", "Descartar;D"})
        cInterno->agregarFila(QString::fromUtf8(fila));
    cInterno->elegirFila(1);
    adjustSize();
}

// The lookup is passed through the shared App() state before zConsultas2 is opened: the lookup
// type, this form as the caller and the box named as the destination of the code.
void frmMov_FacturasContraFiltro::buscar(QLineEdit* caja, int tipo)
{
    AppState& app = App();
    app.ConsultaTipo = tipo;
    app.FormaLlamadora = this;
    app.DestinoCodigo = caja;
    app.ConsultaModo = QStringLiteral("TEXT0");
    AbrirConsulta(QStringLiteral("zConsultas2"));
}

void frmMov_FacturasContraFiltro::Filtrar()
{
    // falla returns void, so "return falla(...)" shows the message, puts the focus on the faulty
    // control and leaves Filtrar in a single statement.
    auto falla = [](QWidget* control, const QString& mensaje) {
        MensajeError(mensaje);
        control->setFocus();
    };
    const QDate inicial = fInicial->fecha();
    const QDate final_ = fFinal->fecha();
    if (!inicial.isValid())
        return falla(fInicial, QStringLiteral("Ingrese una fecha inicial válida"));
    if (!final_.isValid())
        return falla(fFinal, QStringLiteral("Ingrese una fecha final válida"));
    // Equal dates are accepted. Only a start date later than the end date is refused.
    if (inicial > final_)
        return falla(fFinal, QStringLiteral("La fecha final debe ser mayor o igual a la inicial"));
    const double desde = ValorNumerico(dDias);
    const double hasta = ValorNumerico(aDias);
    // For example, Desde 30 with Hasta 10 is refused and the focus goes to Hasta. Equal values
    // pass.
    if (desde > hasta)
        return falla(aDias, QStringLiteral("Dias Hasta debe ser mayor o igual a Dias Desde"));

    // The parameters are appended in the order written, each after ", ". Combos contribute their
    // tags and boxes their typed text, giving "Exec zevGetCCFacturas @Opcion=2,
    // @fInicial='yyyy-MM-dd', @fFinal=..., ...".
    ComandoSql comando(QStringLiteral("Exec zevGetCCFacturas @Opcion=2"), QStringLiteral(", "));
    comando.fecha("fInicial", inicial)
        .fecha("fFinal", final_)
        .texto("ccTran", ccTran->text())
        .texto("IdMoneda", IdMoneda->tag())
        .texto("IdCliente", IdCliente->text())
        .texto("IdVendedor", IdVendedor->text())
        .texto("Contrasena", Contrasena->tag())
        .texto("Saldo", Saldo->tag())
        .numero("dDias", desde)
        .numero("aDias", hasta)
        .texto("CInterno", cInterno->tag());
    // A list command that fails has been shown; the dialog stays for another try.
    if (!lista_ || !lista_->Cargar(comando))
        return;
    // The dialog hides only after a successful load. lista_ is a QPointer, so a list that is
    // already gone also ends Filtrar here without hiding.
    hide();
    DevolverFoco(lista_);
}

void frmMov_FacturasContraFiltro::Regresar()
{
    // Hiding, not closing, keeps every value for the next time the list's Filtrar button shows the
    // dialog.
    hide();
    DevolverFoco(lista_);
}

void frmMov_FacturasContraFiltro::closeEvent(QCloseEvent* evento)
{
    // Closing the window is "Salir": it stays loaded with its values.
    evento->ignore();
    Regresar();
}
