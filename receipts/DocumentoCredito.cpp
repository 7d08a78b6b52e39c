/*
 * Runs a windowed screen for a customer credit document, identified by a series and a number, with
 * tabs for the header, for cash and cheque lines, and for applying the document's value to the
 * customer's open balances. Choosing a series reads its currency from the server and clears the
 * screen (`PrepararSerie`). Leaving the number box asks the server about that number
 * (`ValidarNumero`), then loads it and moves the cursor on (`focoTrasNumero`). Reads use
 * `consulta`; saves use `guardado` and `nuevoCredito`, which build calls to server procedures with
 * the series and number shown. The shared flags `MarcaFoco`, `volviendo_` and `RecargarSaldos`
 * carry focus and reload state between the key, focus and validation handlers.
 */
#include "receipts/DocumentoCredito.h"

#include "app/AppState.h"
#include "data/ComandoSql.h"
#include "data/Formato.h"
#include "data/Rutinas.h"
#include "kit/ComboMultiple.h"
#include "kit/Constructores.h"
#include "kit/Consultas.h"
#include "kit/Controles.h"
#include "kit/Grilla.h"
#include "kit/Listas.h"
#include "kit/Operacion.h"
#include "kit/Pantallas.h"
#include "kit/RutinasPantalla.h"
#include "kit/Teclado.h"
#include "kit/zConsultas.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

DocumentoCredito::DocumentoCredito(QWidget* parent, const char* nombre, const QString& titulo) : QWidget(parent, Qt::Window)
{
    setObjectName(QLatin1String(nombre));
    setWindowTitle(titulo);
    // `construir` runs before `conectar`, because the connections refer to widgets that
    // `construir` creates.
    construir(titulo);
    conectar();
}

void DocumentoCredito::construir(const QString&)
{
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));

    // Tab 0: series, number and header.
    auto* generales = new QWidget;
    Cxc_Transaccion = Kit::Lista(generales, "Cxc_Transaccion");
    Cxc_Transaccion->setMinimumContentsLength(30);
    Numero = Kit::Caja(generales, "Numero", 15);
    FiltroTeclas::instalar(Numero, FiltroTeclas::Tipo::Enteros);
    Numero->setMaximumWidth(140);
    Moneda = Kit::Etiqueta(generales, "Moneda");
    Moneda->setStyleSheet(QStringLiteral("font-weight: bold;"));
    // Room for the currency before it is known: the series and number do not move when it shows.
    Moneda->setMinimumWidth(Moneda->fontMetrics().horizontalAdvance(QStringLiteral("WWWWW")));
    IdMonedaTran = Kit::Etiqueta(generales, "IdMonedaTran");
    // Hidden. `leerCabecera` writes the currency the server gives for a new document into it.
    IdMonedaTran->setVisible(false);

    frxGenerales = new QGroupBox(generales);
    frxGenerales->setObjectName(QStringLiteral("frxGenerales"));
    Fecha = Kit::Fecha(frxGenerales, "Fecha");
    IdCliente = Kit::Caja(frxGenerales, "IdCliente", 5);
    IdCliente->setMaximumWidth(80);
    IdCliente->setToolTip(QStringLiteral("Doble clic o F1 para buscar el cliente"));
    Cliente = Kit::Caja(frxGenerales, "Cliente");
    Kit::Bloquear(Cliente, true);
    Concepto = Kit::Lista(frxGenerales, "Concepto");
    Notas = Kit::Caja(frxGenerales, "Notas", 50);
    Valor = Kit::Monto(frxGenerales, "Valor");
    Valor->setMaximumWidth(160);

    auto* clienteFila = new QHBoxLayout;
    clienteFila->addWidget(IdCliente);
    clienteFila->addWidget(Cliente, 1);
    cabecera_ = new QFormLayout;
    cabecera_->setLabelAlignment(Qt::AlignRight);
    cabecera_->addRow(QStringLiteral("Fecha:"), Fecha);
    cabecera_->addRow(QStringLiteral("Cliente:"), clienteFila);
    cabecera_->addRow(QStringLiteral("Concepto:"), Concepto);
    cabecera_->addRow(QStringLiteral("Notas:"), Notas);
    cabecera_->addRow(QStringLiteral("Valor:"), Valor);
    // The header above, what the screen adds below it: the tab is filled from the top, without
    // a half left empty beside a narrow column.
    marco_ = new QVBoxLayout(frxGenerales);
    marco_->addLayout(cabecera_);

    auto* serieFila = new QHBoxLayout;
    serieFila->addWidget(new QLabel(QStringLiteral("Serie:")));
    serieFila->addWidget(Cxc_Transaccion, 1);
    serieFila->addSpacing(16);
    serieFila->addWidget(new QLabel(QStringLiteral("Numero:")));
    serieFila->addWidget(Numero);
    serieFila->addSpacing(16);
    serieFila->addWidget(Moneda);
    serieFila->addWidget(IdMonedaTran);
    auto* tab0 = new QVBoxLayout(generales);
    tab0->addLayout(serieFila);
    tab0->addWidget(frxGenerales, 1);

    // Tabs 1 and 2, the payment lines, are filled by the receipt.
    paginaEfectivo_ = new QWidget;
    paginaCheques_ = new QWidget;

    // Tab 3: applications.
    auto* abonos = new QWidget;
    lDisponible = Kit::Etiqueta(abonos, "lDisponible", QStringLiteral("DISPONIBLE: "));
    lDisponible->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 11pt;"));
    vsSaldos = Kit::NuevaGrilla(abonos, "vsSaldos",
                                {QStringLiteral("Cxc"), QStringLiteral("Transaccion"), QStringLiteral("Numero"),
                                 QStringLiteral("Fecha"), QStringLiteral("Saldo"), QStringLiteral("Abono"),
                                 QStringLiteral("Fel Serie"), QStringLiteral("Fel Numero")},
                                {ColSaldos::Cxc}, {ColSaldos::Saldo, ColSaldos::Abono});
    // Only the "Abono" column can be edited. `setAntesDeEditar` below enforces the same rule when
    // an edit starts.
    vsSaldos->setColumnasEditables({ColSaldos::Abono});
    vsAbonos = Kit::NuevaGrilla(abonos, "vsAbonos",
                                {QStringLiteral("Transaccion"), QStringLiteral("Numero"), QStringLiteral("Abono"),
                                 QStringLiteral("Fecha Abono"), QStringLiteral("Fel Serie"), QStringLiteral("Fel Numero"),
                                 QStringLiteral("ccTranAbo")},
                                {ColAbonos::CcTranAbo}, {ColAbonos::Abono});
    QLabel* ayuda = Kit::Etiqueta(abonos, "Label20", QStringLiteral(
        "Seleccionar el Documento a Abonar, Presionar F3 Para abonar el Disponible en el Recibo o selecciona la Celda "
        "ABONO y presione F2 para ingresar un monto variable, F4 para abonar el Disponible a los documentos mas antiguos "
        "primero, Documentos Abonados, presione DEL para eliminar Abono."));
    ayuda->setWordWrap(true);
    auto* tab3 = new QVBoxLayout(abonos);
    tab3->addWidget(lDisponible);
    tab3->addWidget(new QLabel(QStringLiteral("SALDO DEL CLIENTE")));
    tab3->addWidget(vsSaldos, 3);
    tab3->addWidget(ayuda);
    tab3->addWidget(new QLabel(QStringLiteral("DOCUMENTOS ABONADOS")));
    tab3->addWidget(vsAbonos, 2);

    SSTab1->addTab(generales, QStringLiteral("[F6] Generales"));
    SSTab1->addTab(paginaEfectivo_, QStringLiteral("[F7] Efectivo"));
    SSTab1->addTab(paginaCheques_, QStringLiteral("[F8] Cheques"));
    // The order of the tabs fixes the indexes 0 to 3 that `mostrarPestanas`, `PrepararSerie` and
    // `TeclaFuncion` use.
    SSTab1->addTab(abonos, QStringLiteral("[F9] Abonos"));

    btActualizar = Kit::Boton(this, "btActualizar", QStringLiteral("Grabar"));
    cSalida = Kit::Boton(this, "cSalida", QStringLiteral("Salida"));
    IdUsuarioCrea = Kit::Etiqueta(this, "IdUsuarioCrea");
    FechaCrea = Kit::Etiqueta(this, "FechaCrea");
    botones_ = new QHBoxLayout;
    auto* tituloAuditoria = new QLabel(QStringLiteral("Informacion de Auditoria  ·  Generado Por:"));
    tituloAuditoria->setStyleSheet(QStringLiteral("color: #5a6470;"));
    botones_->addWidget(tituloAuditoria);
    botones_->addWidget(IdUsuarioCrea);
    botones_->addWidget(FechaCrea);
    botones_->addStretch();
    botones_->addWidget(btActualizar);
    botones_->addWidget(cSalida);

    auto* capa = new QVBoxLayout(this);
    capa->addWidget(SSTab1, 1);
    capa->addLayout(botones_);
    resize(900, 560);
}

void DocumentoCredito::conectar()
{
    teclado_ = ConvencionTeclado::instalar(this);
    teclado_->excluir(vsSaldos);
    teclado_->excluir(vsAbonos);
    for (int tecla : {Qt::Key_F6, Qt::Key_F7, Qt::Key_F8, Qt::Key_F9})
        teclado_->alSoltar(tecla, [this, tecla] { TeclaFuncion(tecla); });
    teclado_->alEntrar(Numero, [this](QWidget* antes) {
        // Going back to the number leaves the document shown; work typed and not stored is only
        // thrown away when the cashier says so.
        if (HayTrabajoSinGrabar()) {
            // The screen may lose the widget left behind before the deferred check runs.
            // `QPointer` becomes null in that case, and the cursor is then not sent back.
            QPointer<QWidget> volver = antes;
            QTimer::singleShot(0, this, [this, volver] {
                // The check runs after the focus change has settled, and it runs again there: the
                // cursor may have moved on, or the work may have been saved, in between.
                if (QApplication::focusWidget() != Numero || !HayTrabajoSinGrabar())
                    return;
                if (DescartarTrabajo()) {
                    entrarANumero();
                } else if (volver) {
                    // While `volviendo_` is set, the number's validation rule accepts without
                    // reloading, so returning the cursor keeps the typed document.
                    volviendo_ = true;
                    volver->setFocus(Qt::OtherFocusReason);
                    volviendo_ = false;
                }
            });
            return;
        }
        entrarANumero();
    });
    // From here on, F6 brings the cursor back to "Valor" rather than to the number.
    teclado_->alEntrar(Valor, [this](QWidget*) { MarcaFoco = 2; });
    // With a stored document shown its header is locked, and the key that leaves the number
    // lands on "Salida", which runs no check: the number is still read (a cleared box gets the
    // next one), and a new document's header takes the cursor. A click on "Salida" only leaves.
    teclado_->alEntrar(cSalida, [this](QWidget* antes) {
        // Acts only when the cursor comes from the number by keyboard. Reaching "Salida" in any
        // other way does nothing here.
        if (antes != Numero || QApplication::mouseButtons() != Qt::NoButton)
            return;
        if (!ValidarNumero()) {
            // A refused number puts the cursor back in the box once the current focus change is
            // over.
            QTimer::singleShot(0, Numero, [this] { Numero->setFocus(Qt::OtherFocusReason); });
            return;
        }
        CargarDocumento();
        QTimer::singleShot(0, this, [this] { focoTrasNumero(); });
    });

    validacion_ = Validacion::instalar(this);
    validacion_->sinValidar(cSalida);
    validacion_->regla(Cxc_Transaccion, [this] {
        if (Cxc_Transaccion->tag().isEmpty()) {
            MensajeError(QStringLiteral("Debe seleccionar una serie"));
            return false;
        }
        // After a valid series the cursor goes to the number. The jump is deferred until the
        // validation's own focus handling ends.
        QTimer::singleShot(0, Numero, [this] { Numero->setFocus(); });
        return true;
    });
    validacion_->regla(Numero, [this] {
        // Back to where the cashier was, keeping the typed document: no reload.
        if (volviendo_)
            return true;
        // A number the server refuses leaves the box and the screen as they are.
        if (!ValidarNumero())
            return false;
        // `ValidarNumero` has already written the number the server accepted into the box, so the
        // load uses it.
        CargarDocumento();
        QTimer::singleShot(0, this, [this] { focoTrasNumero(); });
        return true;
    });
    validacion_->regla(Fecha, [this] {
        if (Fecha->fecha().isValid())
            return true;
        MensajeError(QStringLiteral("Ingrese una fecha Valida"));
        return false;
    });
    validacion_->regla(IdCliente, [this] {
        // An empty client is left for the save check to report, with no name beside it.
        if (IdCliente->text().isEmpty()) {
            Cliente->clear();
            return true;
        }
        // With a code typed, the name is filled in, or the move is refused, by `ValidarCliente`.
        return ValidarCliente(IdCliente, Cliente);
    });

    connect(Cxc_Transaccion, &ComboMultiple::elegido, this, [this] { PrepararSerie(true); });
    // Any change to the client code marks the balances as needing a reload. `PrepararSerie` clears
    // this flag again.
    connect(IdCliente, &QLineEdit::textChanged, this, [this] { RecargarSaldos = true; });
    AlPedirConsulta(IdCliente, [this] {
        // The lookup screen gets its instructions through the shared `App()` fields: a type, this
        // window as caller, and the boxes for code and name. These fields are set before
        // `zConsultas` opens.
        AppState& app = App();
        app.ConsultaTipo = 9;
        app.FormaLlamadora = this;
        app.ConsultaModo = QStringLiteral("TXT");
        app.DestinoCodigo = IdCliente;
        app.DestinoNombre = Cliente;
        AbrirConsulta(QStringLiteral("zConsultas"));
    });
    connect(vsSaldos, &Grilla::teclaPresionada, this, [this](int tecla) {
        if (tecla == Qt::Key_F3)
            AbonarDisponible();
        else if (tecla == Qt::Key_F4)
            AbonarMasAntiguos();
    });
    vsSaldos->setAntesDeEditar([](int, int columna) { return columna == ColSaldos::Abono; });
    vsSaldos->setDespuesDeEditar([this](int fila, int columna) {
        // The edit ends inside the grid's own handling: act right after it.
        QTimer::singleShot(0, this, [this, fila, columna] { alEditarAbono(fila, columna); });
    });
    connect(vsAbonos, &Grilla::teclaPresionada, this, [this](int tecla) {
        if (tecla == Qt::Key_Delete)
            EliminarAbono();
    });
    connect(SSTab1, &QTabWidget::currentChanged, this, &DocumentoCredito::ReglaPestanas);
    connect(btActualizar, &QPushButton::clicked, this, [this] { Grabar(); });
    connect(cSalida, &QPushButton::clicked, this, &QWidget::close);
}

QString DocumentoCredito::serie() const { return Cxc_Transaccion->tag(); }

qint64 DocumentoCredito::numeroDocumento() const { return qint64(ValorNumerico(Numero->text())); }

ComandoSql DocumentoCredito::consulta(const char* opcion, bool conNumero) const
{
    // Example: `consulta("09")` builds a call with `@Opcion='09'`, then the series and the number
    // as parameters separated by ", ". With `conNumero` false the number is left out, as
    // `PrepararSerie` does for option "01".
    ComandoSql c(QStringLiteral("Exec zevGetCobrosRecibos @Opcion='%1'").arg(QLatin1String(opcion)), QStringLiteral(", "));
    c.texto("Cxc_Transaccion", serie());
    if (conNumero)
        c.numero("Numero", numeroDocumento());
    return c;
}

ComandoSql DocumentoCredito::guardado(const char* opcion, const char* nombreSerie) const
{
    ComandoSql c(QStringLiteral("Exec zevSetCobrosRecibos @Opcion='%1'").arg(QLatin1String(opcion)), QStringLiteral(","));
    // The caller names the series parameter, because save options spell it differently.
    c.texto(nombreSerie, serie()).numero("Numero", numeroDocumento());
    return c;
}

ComandoSql DocumentoCredito::nuevoCredito(const char* opcion, double valor) const
{
    ComandoSql c(QStringLiteral("Exec zevSetCobrosRecibos @Opcion='%1'").arg(QLatin1String(opcion)), QStringLiteral(","));
    // A new document's save carries the whole header: the number and series shown, the date, the
    // client, the receipt's currency, the given value, the current user, the concept's code and
    // the notes.
    c.numero("Numero", numeroDocumento())
        .texto("Cxc_transaccion", serie())
        .fecha("Fecha", Fecha->fecha())
        .texto("IdCliente", IdCliente->text())
        .texto("IdMoneda", MonedaRecibo)
        .numero("Valor", valor)
        .texto("IdUsuario", App().UsuarioActual)
        .texto("Concepto", Concepto->tag())
        .texto("Descripcion", Notas->text());
    return c;
}

void DocumentoCredito::ordenDeTab(const QList<QWidget*>& controles)
{
    // Links each control to the next one. Example: a, b, c gives a→b and b→c. With fewer than two
    // controls nothing changes.
    for (int i = 1; i < controles.size(); ++i)
        QWidget::setTabOrder(controles[i - 1], controles[i]);
}

void DocumentoCredito::botonesAlFinal(const QList<QWidget*>& botones)
{
    QWidget* ultimo = nullptr;
    // Walks this window's focus chain once around. The last descendant that is not one of the
    // given buttons is the one they get chained after, so the buttons come last. If no such widget
    // exists, nothing changes.
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain())
        if (isAncestorOf(w) && !botones.contains(w))
            ultimo = w;
    if (ultimo)
        ordenDeTab(QList<QWidget*>{ultimo} + botones);
}

void DocumentoCredito::mostrarPestanas(bool lineas, bool abonos)
{
    // Tabs 1 and 2 (cash and cheques) show or hide together. Tab 3 holds the applications.
    SSTab1->setTabVisible(1, lineas);
    SSTab1->setTabVisible(2, lineas);
    SSTab1->setTabVisible(3, abonos);
}

void DocumentoCredito::LimpiarGrillas()
{
    vsAbonos->limpiar();
    vsSaldos->limpiar();
}

void DocumentoCredito::LlenarListas()
{
    LlenarCombo(Concepto, QStringLiteral("Descripcion"), QStringLiteral("Codigo"), QStringLiteral("Exec zevGetCajas @Opcion='13'"));
}

void DocumentoCredito::PrepararSerie(bool limpiarNumero)
{
    DbGateway::Operacion([&] {
        Resultado r = DbGateway::Ejecutar(consulta("01", false));
        // No row gives an empty currency. The value is trimmed before it shows beside the number.
        MonedaRecibo = r.fin() ? QString() : r.textoONulo(QStringLiteral("Moneda")).trimmed();
    });
    Moneda->setText(MonedaRecibo);
    LlenarListas();

    IdCliente->clear();
    Cliente->clear();
    if (limpiarNumero)
        Numero->clear();
    Fecha->limpiar();
    Notas->clear();
    Valor->clear();
    vsSaldos->limpiar();
    SSTab1->setCurrentIndex(0);
    mostrarPestanas(false, false);
    RecargarSaldos = false;
    // Cleared first, then set to today, so a new document starts with the current date.
    Fecha->setFecha(QDate::currentDate());
    IdUsuarioCrea->clear();
    FechaCrea->clear();
    TotalAbonado = 0;
    Disponible = 0;
    // Ends by calling `LimpiarPropios`, after the shared fields and totals have been reset.
    LimpiarPropios();
}

bool DocumentoCredito::ValidarNumero()
{
    QString error;
    qint64 correlativo = 0;
    const bool leido = DbGateway::Operacion([&] {
        Resultado r = DbGateway::Ejecutar(consulta("09"));
        error = r.textoONulo(QStringLiteral("Error"));
        // The correlativo is read only when the server reports no error.
        if (error.isEmpty())
            correlativo = r.entero(QStringLiteral("Correlativo"));
    });
    // When the operation does not complete, the box stays as typed and the caller gets false.
    if (!leido)
        return false;
    if (!error.isEmpty()) {
        MensajeError(error);
        return false;
    }
    // The box takes the server's number, which may differ from what was typed.
    Numero->setText(QString::number(correlativo));
    return true;
}

bool DocumentoCredito::leerCabecera(bool& nuevo, const std::function<void(Resultado&)>& propios)
{
    nuevo = false;
    return DbGateway::Operacion([&] {
        Resultado r = DbGateway::Ejecutar(consulta("02"));
        // With no row at all, an `ErrorBD` is thrown inside the operation. `DbGateway::Operacion`
        // decides what `leerCabecera` then returns.
        if (r.fin())
            throw ErrorBD(QStringLiteral("El servidor no devolvio el documento ") + serie() + QLatin1Char('-') + Numero->text());
        // An "N" in the Error column marks a number with no stored document. Only the currency is
        // kept, and `propios` is not called.
        if (r.textoONulo(QStringLiteral("Error")) == QLatin1String("N")) {
            IdMonedaTran->setText(r.textoONulo(QStringLiteral("IdMoneda")));
            nuevo = true;
            return;
        }
        Fecha->setFecha(r.fechaHora(QStringLiteral("Fecha")).date());
        Cliente->setText(r.textoONulo(QStringLiteral("Cliente")));
        IdCliente->setText(r.textoONulo(QStringLiteral("IdCliente")));
        // A null concept code becomes "0".
        Concepto->setTag(r.textoONulo(QStringLiteral("IdConcepto"), QStringLiteral("0")));
        Concepto->setTexto(r.textoONulo(QStringLiteral("Concepto")));
        Notas->setText(r.textoONulo(QStringLiteral("Notas")));
        Valor->setText(Formato(r.numero(QStringLiteral("Valor")), Formatos::Montos));
        IdUsuarioCrea->setText(r.textoONulo(QStringLiteral("Usuario")));
        FechaCrea->setText(Formato(r.valor(QStringLiteral("Fecha_Ingreso")), Formatos::FechaHora));
        // `propios` then reads the caller's own columns from the same row.
        propios(r);
    });
}

bool DocumentoCredito::comprobarCabecera(const QString& documento, double valor)
{
    // The checks run in this order, and only the first failure shows. Value comes first, then
    // client, date and concept.
    if (valor == 0) {
        MensajeError(QStringLiteral("No se puede ingresar un %1 sin valor").arg(documento));
        return false;
    }
    if (IdCliente->text().isEmpty()) {
        MensajeError(QStringLiteral("No se puede ingresar un %1 sin cliente").arg(documento));
        return false;
    }
    if (!Fecha->fecha().isValid()) {
        MensajeError(QStringLiteral("Ingrese una fecha Válida"));
        return false;
    }
    if (Concepto->texto().isEmpty()) {
        MensajeError(QStringLiteral("Debe seleccionar un concepto"));
        return false;
    }
    SumarAbonos();
    // `Disponible` is set before the over-application check, so it keeps its new value even when
    // false is returned. Example: a value of 100 with 120 applied leaves −20 and refuses.
    Disponible = valor - TotalAbonado;
    if (valor < TotalAbonado) {
        MensajeError(QStringLiteral("No puede abonar mas que el valor del recibo"));
        return false;
    }
    return true;
}

void DocumentoCredito::numeroAsignado(Resultado& respuesta, const QString& aviso)
{
    qint64 asignado = numeroDocumento();
    try {
        // The number is taken only when a row has a non-null "Numero" column. Otherwise the number
        // shown stays.
        if (!respuesta.fin() && respuesta.datos()->indice(QStringLiteral("Numero")) >= 0 && !respuesta.esNulo(QStringLiteral("Numero")))
            asignado = respuesta.entero(QStringLiteral("Numero"));
    } catch (const ErrorBD&) {
        // An answer without a readable number keeps the number shown.
    }
    // Same number, no message.
    if (asignado == numeroDocumento())
        return;
    const QString mostrado = Numero->text();
    Numero->setText(QString::number(asignado));
    // `aviso` gets the old number as %1 and the assigned one as %2. Example: 15 typed and 17
    // assigned shows both, and the box now holds 17.
    MensajeInfo(aviso.arg(mostrado, Numero->text()));
}

void DocumentoCredito::entrarANumero()
{
    mostrarPestanas(false, false);
    LimpiarGrillas();
    // From now on, F6 returns the cursor to the number.
    MarcaFoco = 1;
    // Deferred so that selecting the whole text comes after the focus change has finished.
    QTimer::singleShot(0, Numero, &QLineEdit::selectAll);
}

void DocumentoCredito::focoTrasNumero()
{
    QWidget* foco = QApplication::focusWidget();
    // Does nothing while another window, such as a message box, holds the focus.
    if (foco && foco->window() != window())
        return;
    // A new document goes on with its header. A stored one is only read: the cursor goes to its
    // tabs, where the function keys act (F9 to apply it) and Shift+Tab goes back to the number;
    // never to "Salida", where the next Enter would close the screen.
    if (frxGenerales->isEnabled()) {
        if (!foco || !frxGenerales->isAncestorOf(foco))
            Fecha->setFocus(Qt::TabFocusReason);
        return;
    }
    // A stored document leaves the cursor where it is, unless no enabled control in the window has
    // it or it is on "Salida".
    if (foco && foco != this && foco->isEnabled() && foco != cSalida)
        return;
    SSTab1->tabBar()->setFocus(Qt::TabFocusReason);
}

void DocumentoCredito::closeEvent(QCloseEvent* evento)
{
    // Closing is refused while unsaved work remains that the cashier chooses to keep.
    if (HayTrabajoSinGrabar() && !DescartarTrabajo()) {
        evento->ignore();
        return;
    }
    evento->accept();
}

void DocumentoCredito::TeclaFuncion(int tecla)
{
    switch (tecla) {
    case Qt::Key_F6:
        SSTab1->setCurrentIndex(0);
        // Going back to the header never throws away work typed on a new document: the number
        // box would reload it.
        if (MarcaFoco == 1 && HayTrabajoSinGrabar())
            MarcaFoco = 2;
        // `MarcaFoco` chooses the target. With 1, the number. Otherwise "Valor" when the header
        // can be edited, else the series.
        if (MarcaFoco == 1)
            Numero->setFocus();
        else if (frxGenerales->isEnabled())
            Valor->setFocus();
        else
            Cxc_Transaccion->setFocus();
        break;
    case Qt::Key_F9:
        // F9 does nothing while the applications tab is hidden.
        if (SSTab1->isTabVisible(3)) {
            SSTab1->setCurrentIndex(3);
            vsSaldos->setFocus();
        }
        break;
    }
}
