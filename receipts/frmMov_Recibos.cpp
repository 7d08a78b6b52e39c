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
    capa->addWidget(grilla, 1);
    capa->addWidget(new QLabel(QStringLiteral("Seleccionar una linea y presionar [DEL]/[SUPR] para eliminarla")));
}
} // namespace

frmMov_Recibos::frmMov_Recibos(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmMov_Recibos"));
    setWindowTitle(QStringLiteral("Recibos de Caja"));
    construir();
    conectar();

    // Load.
    BoletaTexto = ExisteParametro(QStringLiteral("BoletaString"));
    // A numeric voucher takes digits only; with "BoletaString" it is free text.
    if (!BoletaTexto)
        FiltroTeclas::instalar(Boleta, FiltroTeclas::Tipo::Enteros);
    cargarSeries();
    mostrarPestanas(false, false);
    cImprimir->setEnabled(false);
    Centrar(this);
}

void frmMov_Recibos::construir()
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
    Valor->setReadOnly(true);
    Valor->setMaximumWidth(160);
    NuevaBoleta = Kit::Casilla(frxGenerales, "NuevaBoleta", QStringLiteral("Operar Deposito en Bancos"));
    IgnoraBoleta = Kit::Casilla(frxGenerales, "IgnoraBoleta", QStringLiteral("No verificar Boleta"));
    IdBancoCuenta = Kit::Lista(frxGenerales, "IdBancoCuenta");
    // An account shows whole: bank, number and name.
    IdBancoCuenta->setMinimumContentsLength(40);
    Boleta = Kit::Caja(frxGenerales, "Boleta", 20);
    Boleta->setMaximumWidth(Boleta->fontMetrics().horizontalAdvance(QLatin1Char('8')) * 24);
    FechaBoleta = Kit::Fecha(frxGenerales, "FechaBoleta");
    TasaConta = Kit::Monto(frxGenerales, "TasaConta", 15);
    TasaConta->setMaximumWidth(140);
    FiltroTeclas::instalar(TasaConta, FiltroTeclas::Tipo::Numeros);

    auto* clienteFila = new QHBoxLayout;
    clienteFila->addWidget(IdCliente);
    clienteFila->addWidget(Cliente, 1);
    auto* cabecera = new QFormLayout;
    cabecera->setLabelAlignment(Qt::AlignRight);
    cabecera->addRow(QStringLiteral("Fecha:"), Fecha);
    cabecera->addRow(QStringLiteral("Cliente:"), clienteFila);
    cabecera->addRow(QStringLiteral("Concepto:"), Concepto);
    cabecera->addRow(QStringLiteral("Notas:"), Notas);
    cabecera->addRow(QStringLiteral("Valor:"), Valor);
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
    // The header above, the deposit below it: the tab is filled from the top, without a half
    // left empty beside a narrow column.
    auto* marco = new QVBoxLayout(frxGenerales);
    marco->addLayout(cabecera);
    marco->addSpacing(8);
    marco->addWidget(deposito);
    marco->addStretch();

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

    // Tabs 1 and 2: cash and cheque lines.
    auto* efectivo = new QWidget;
    frxEfectivo = new QFrame(efectivo);
    frxEfectivo->setObjectName(QStringLiteral("frxEfectivo"));
    IdMonedaEfe = Kit::Lista(frxEfectivo, "IdMonedaEfe");
    ValorEfe = Kit::Monto(frxEfectivo, "ValorEfe");
    TasaEfe = Kit::Monto(frxEfectivo, "TasaEfe");
    TotalEfe = Kit::Monto(frxEfectivo, "TotalEfe");
    EfeAdd = Kit::Boton(frxEfectivo, "EfeAdd", QStringLiteral("+"));
    vsEfectivo = Kit::NuevaGrilla(efectivo, "vsEfectivo",
                                  {QStringLiteral("IdMoneda"), QStringLiteral("Moneda"), QStringLiteral("Valor"),
                                   QStringLiteral("Tasa"), QStringLiteral("Total")},
                                  {ColEfectivo::IdMoneda}, {ColEfectivo::Valor, ColEfectivo::Tasa, ColEfectivo::Total});
    ArmarPestanaLineas(efectivo, frxEfectivo,
                       {QStringLiteral("Moneda:"), QStringLiteral("Valor:"), QStringLiteral("Tasa:"), QStringLiteral("Total:")},
                       {IdMonedaEfe, ValorEfe, TasaEfe, TotalEfe}, EfeAdd, vsEfectivo);

    auto* cheques = new QWidget;
    frxCheque = new QFrame(cheques);
    frxCheque->setObjectName(QStringLiteral("frxCheque"));
    BancoSistema = Kit::Lista(frxCheque, "BancoSistema");
    NumeroCh = Kit::Caja(frxCheque, "NumeroCh");
    IdMonedaCh = Kit::Lista(frxCheque, "IdMonedaCh");
    ValorCh = Kit::Monto(frxCheque, "ValorCh");
    TasaCh = Kit::Monto(frxCheque, "TasaCh");
    TotalCh = Kit::Monto(frxCheque, "TotalCh");
    chAdd = Kit::Boton(frxCheque, "chAdd", QStringLiteral("+"));
    vsCheques = Kit::NuevaGrilla(cheques, "vsCheques",
                                 {QStringLiteral("IdMoneda"), QStringLiteral("Banco"), QStringLiteral("Numero"),
                                  QStringLiteral("Moneda"), QStringLiteral("Valor"), QStringLiteral("Tasa"), QStringLiteral("Total")},
                                 {ColCheques::IdMoneda}, {ColCheques::Valor, ColCheques::Tasa, ColCheques::Total});
    ArmarPestanaLineas(cheques, frxCheque,
                       {QStringLiteral("Banco:"), QStringLiteral("Numero:"), QStringLiteral("Moneda:"), QStringLiteral("Valor:"),
                        QStringLiteral("Tasa:"), QStringLiteral("Total:")},
                       {BancoSistema, NumeroCh, IdMonedaCh, ValorCh, TasaCh, TotalCh}, chAdd, vsCheques);
    for (const LineaPago& l : lineasDePago()) {
        Kit::Bloquear(l.total, true);
        l.agregar->setFixedWidth(40);
        FiltroTeclas::instalar(l.valor, FiltroTeclas::Tipo::Numeros);
        FiltroTeclas::instalar(l.tasa, FiltroTeclas::Tipo::Numeros);
    }

    // Tab 3: applications.
    auto* abonos = new QWidget;
    lDisponible = Kit::Etiqueta(abonos, "lDisponible", QStringLiteral("DISPONIBLE: "));
    lDisponible->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 11pt;"));
    vsSaldos = Kit::NuevaGrilla(abonos, "vsSaldos",
                                {QStringLiteral("Cxc"), QStringLiteral("Transaccion"), QStringLiteral("Numero"),
                                 QStringLiteral("Fecha"), QStringLiteral("Saldo"), QStringLiteral("Abono"),
                                 QStringLiteral("Fel Serie"), QStringLiteral("Fel Numero")},
                                {ColSaldos::Cxc}, {ColSaldos::Saldo, ColSaldos::Abono});
    vsSaldos->setColumnasEditables({ColSaldos::Abono});
    vsAbonos = Kit::NuevaGrilla(abonos, "vsAbonos",
                                {QStringLiteral("Transaccion"), QStringLiteral("Numero"), QStringLiteral("Abono"),
                                 QStringLiteral("Fecha Abono"), QStringLiteral("Fel Serie"), QStringLiteral("Fel Numero"),
                                 QStringLiteral("ccTranAbo")},
                                {ColAbonos::CcTranAbo}, {ColAbonos::Abono});
    QLabel* ayuda = Kit::Etiqueta(abonos, "Label20", QStringLiteral(
        "Seleccionar el Documento a Abonar, Presionar F3 Para abonar el Disponible en el Recibo o selecciona la Celda "
        "ABONO y presione F2 para ingresar un monto variable, Documentos Abonados, presione DEL para eliminar Abono."));
    ayuda->setWordWrap(true);
    auto* tab3 = new QVBoxLayout(abonos);
    tab3->addWidget(lDisponible);
    tab3->addWidget(new QLabel(QStringLiteral("SALDO DEL CLIENTE")));
    tab3->addWidget(vsSaldos, 3);
    tab3->addWidget(ayuda);
    tab3->addWidget(new QLabel(QStringLiteral("DOCUMENTOS ABONADOS")));
    tab3->addWidget(vsAbonos, 2);

    SSTab1->addTab(generales, QStringLiteral("[F6] Generales"));
    SSTab1->addTab(efectivo, QStringLiteral("[F7] Efectivo"));
    SSTab1->addTab(cheques, QStringLiteral("[F8] Cheques"));
    SSTab1->addTab(abonos, QStringLiteral("[F9] Abonos"));

    btActualizar = Kit::Boton(this, "btActualizar", QStringLiteral("Grabar"));
    cImprimir = Kit::Boton(this, "cImprimir", QStringLiteral("Imprimir"));
    cSalida = Kit::Boton(this, "cSalida", QStringLiteral("Salida"));
    IdUsuarioCrea = Kit::Etiqueta(this, "IdUsuarioCrea");
    FechaCrea = Kit::Etiqueta(this, "FechaCrea");
    auto* auditoria = new QHBoxLayout;
    auto* tituloAuditoria = new QLabel(QStringLiteral("Informacion de Auditoria  ·  Generado Por:"));
    tituloAuditoria->setStyleSheet(QStringLiteral("color: #5a6470;"));
    auditoria->addWidget(tituloAuditoria);
    auditoria->addWidget(IdUsuarioCrea);
    auditoria->addWidget(FechaCrea);
    auditoria->addStretch();
    auditoria->addWidget(btActualizar);
    auditoria->addWidget(cImprimir);
    auditoria->addWidget(cSalida);

    auto* capa = new QVBoxLayout(this);
    capa->addWidget(SSTab1, 1);
    capa->addLayout(auditoria);
    resize(900, 560);
}

void frmMov_Recibos::conectar()
{
    auto* teclado = ConvencionTeclado::instalar(this);
    teclado->excluir(vsSaldos);
    teclado->excluir(vsAbonos);
    teclado->sinSeleccion(Valor);
    for (int tecla : {Qt::Key_F6, Qt::Key_F7, Qt::Key_F8, Qt::Key_F9})
        teclado->alSoltar(tecla, [this, tecla] { teclaFuncion(tecla); });
    teclado->alEntrar(Numero, [this](QWidget* antes) {
        // Going back to the number leaves the receipt shown; typed lines not stored are only
        // thrown away when the cashier says so.
        if (hayTrabajoSinGrabar()) {
            QPointer<QWidget> volver = antes;
            QTimer::singleShot(0, this, [this, volver] {
                if (QApplication::focusWidget() != Numero || !hayTrabajoSinGrabar())
                    return;
                if (descartarTrabajo()) {
                    entrarANumero();
                } else if (volver) {
                    volviendo_ = true;
                    volver->setFocus(Qt::OtherFocusReason);
                    volviendo_ = false;
                }
            });
            return;
        }
        entrarANumero();
    });
    teclado->alEntrar(Valor, [this](QWidget*) { MarcaFoco = 2; });

    validacion_ = Validacion::instalar(this);
    validacion_->sinValidar(cSalida);
    validacion_->regla(Cxc_Transaccion, [this] {
        if (Cxc_Transaccion->tag().isEmpty()) {
            MensajeError(QStringLiteral("Debe seleccionar una serie"));
            return false;
        }
        QTimer::singleShot(0, Numero, [this] { Numero->setFocus(); });
        return true;
    });
    validacion_->regla(Numero, [this] {
        // Back to where the cashier was, keeping the typed receipt: no reload.
        if (volviendo_)
            return true;
        // A number the server refuses leaves the box and the screen as they are.
        if (!ValidarNumero())
            return false;
        CargarRecibo();
        return true;
    });
    validacion_->regla(Fecha, [this] {
        if (Fecha->fecha().isValid())
            return true;
        MensajeError(QStringLiteral("Ingrese una fecha Valida"));
        return false;
    });
    validacion_->regla(FechaBoleta, [this] {
        // The voucher date may stay empty; a date typed must be one.
        if (FechaBoleta->vacia() || FechaBoleta->fecha().isValid())
            return true;
        MensajeError(QStringLiteral("Ingrese una fecha de boleta Válida"));
        return false;
    });
    validacion_->regla(IdCliente, [this] {
        // An empty client is left for the save check to report, with no name beside it.
        if (IdCliente->text().isEmpty()) {
            Cliente->clear();
            return true;
        }
        return ValidarCliente(IdCliente, Cliente);
    });
    validacion_->regla(TasaConta, [this] {
        TasaConta->setText(Formato(ValorNumerico(TasaConta->text()), Formatos::Tasas));
        return true;
    });
    for (const LineaPago& l : lineasDePago()) {
        // Leaving the amount: in the receipt's currency the rate is 1 and the line is ready to add.
        validacion_->regla(l.valor, [this, l] {
            if (l.moneda->tag() == MonedaRecibo) {
                l.tasa->setText(QStringLiteral("1.00000"));
                l.total->setText(Formato(ValorNumerico(l.valor->text()), Formatos::Montos));
                QTimer::singleShot(0, l.agregar, [l] { l.agregar->setFocus(); });
            }
            l.valor->setText(Formato(ValorNumerico(l.valor->text()), Formatos::Montos));
            return true;
        });
        validacion_->regla(l.tasa, [l] {
            l.total->setText(Formato(ValorNumerico(l.valor->text()) * ValorNumerico(l.tasa->text()), Formatos::Montos));
            l.tasa->setText(Formato(ValorNumerico(l.tasa->text()), Formatos::Tasas));
            l.tasa->setReadOnly(false);
            return true;
        });
        // Entering the rate of a line in the receipt's own currency: it is 1, locked.
        teclado->alEntrar(l.tasa, [this, l](QWidget*) {
            if (IdMonedaTran->text() == l.moneda->tag()) {
                l.tasa->setText(QStringLiteral("1.00"));
                l.tasa->setReadOnly(true);
            }
        });
        connect(l.grilla, &Grilla::teclaPresionada, this, [this, l](int tecla) {
            if (tecla == Qt::Key_Delete && l.grilla->haySeleccion()) {
                l.grilla->eliminarFila(l.grilla->filaActual());
                CalcularTotales();
            }
        });
    }

    connect(Cxc_Transaccion, &ComboMultiple::elegido, this, [this] { PrepararSerie(true); });
    connect(IdCliente, &QLineEdit::textChanged, this, [this] { RecargarSaldos = true; });
    AlPedirConsulta(IdCliente, [this] {
        AppState& app = App();
        app.ConsultaTipo = 9;
        app.FormaLlamadora = this;
        app.ConsultaModo = QStringLiteral("TXT");
        app.DestinoCodigo = IdCliente;
        app.DestinoNombre = Cliente;
        AbrirConsulta(QStringLiteral("zConsultas"));
    });
    connect(IgnoraBoleta, &QCheckBox::toggled, this, [this](bool marcada) {
        if (marcada)
            NuevaBoleta->setChecked(false);
    });
    connect(EfeAdd, &QPushButton::clicked, this, &frmMov_Recibos::AgregarEfectivo);
    connect(chAdd, &QPushButton::clicked, this, &frmMov_Recibos::AgregarCheque);
    connect(vsSaldos, &Grilla::teclaPresionada, this, [this](int tecla) {
        if (tecla == Qt::Key_F3)
            AbonarDisponible();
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
    connect(SSTab1, &QTabWidget::currentChanged, this, &frmMov_Recibos::ReglaPestanas);
    connect(btActualizar, &QPushButton::clicked, this, &frmMov_Recibos::Grabar);
    connect(cImprimir, &QPushButton::clicked, this, &frmMov_Recibos::Imprimir);
    connect(cSalida, &QPushButton::clicked, this, &QWidget::close);
}

QString frmMov_Recibos::serie() const { return Cxc_Transaccion->tag(); }

qint64 frmMov_Recibos::numeroRecibo() const { return qint64(ValorNumerico(Numero->text())); }

ComandoSql frmMov_Recibos::consulta(const char* opcion, bool conNumero) const
{
    ComandoSql c(QStringLiteral("Exec zevGetCobrosRecibos @Opcion='%1'").arg(QLatin1String(opcion)), QStringLiteral(", "));
    c.texto("Cxc_Transaccion", serie());
    if (conNumero)
        c.numero("Numero", numeroRecibo());
    return c;
}

ComandoSql frmMov_Recibos::guardado(const char* opcion, const char* nombreSerie) const
{
    ComandoSql c(QStringLiteral("Exec zevSetCobrosRecibos @Opcion='%1'").arg(QLatin1String(opcion)), QStringLiteral(","));
    c.texto(nombreSerie, serie()).numero("Numero", numeroRecibo());
    return c;
}

void frmMov_Recibos::cargarSeries()
{
    const QString usuario = App().UsuarioActual;
    QString comando;
    if (usuario == QLatin1String("sys") || usuario == QLatin1String("tvesko")) {
        comando = QStringLiteral("SELECT CODIGO, CODIGO + '-' + DESCRIPCION AS DESCRIPCION FROM SISTEMA_ZEV.dbo.CXC_TRANSACCIONES "
                                 "WHERE TIPO2 = 'R' AND FORMA = 2 ORDER BY DESCRIPCION");
    } else {
        comando = QStringLiteral("SELECT CODIGO, CODIGO + '-' + DESCRIPCION AS DESCRIPCION FROM SISTEMA_ZEV.dbo.CXC_TRANSACCIONES "
                                 "WHERE TIPO2 = 'R' AND CODIGO IN (SELECT CODIGO FROM Sistema_Zev.dbo.CXC_TRANSACCIONES_USUARIOS "
                                 "WHERE USUARIO=") + Sql::Texto(usuario) + QStringLiteral(") AND FORMA = 2 ORDER BY DESCRIPCION");
    }
    LlenarCombo(Cxc_Transaccion, QStringLiteral("DESCRIPCION"), QStringLiteral("CODIGO"), comando);
}

void frmMov_Recibos::mostrarPestanas(bool lineas, bool abonos)
{
    SSTab1->setTabVisible(1, lineas);
    SSTab1->setTabVisible(2, lineas);
    SSTab1->setTabVisible(3, abonos);
}

void frmMov_Recibos::habilitarMarcos(bool habilitar)
{
    frxGenerales->setEnabled(habilitar);
    frxEfectivo->setEnabled(habilitar);
    frxCheque->setEnabled(habilitar);
}

void frmMov_Recibos::limpiarGrillas()
{
    vsAbonos->limpiar();
    vsSaldos->limpiar();
    vsCheques->limpiar();
    vsEfectivo->limpiar();
}

void frmMov_Recibos::PrepararSerie(bool limpiarNumero)
{
    DbGateway::Operacion([&] {
        Resultado r = DbGateway::Ejecutar(consulta("01", false));
        MonedaRecibo = r.fin() ? QString() : r.textoONulo(QStringLiteral("Moneda")).trimmed();
    });
    Moneda->setText(MonedaRecibo);

    LlenarCombo(IdMonedaEfe, QStringLiteral("Descripcion"), QStringLiteral("IdMoneda"), QStringLiteral("Exec zevGetMonedas @Opcion='A'"));
    LlenarCombo(IdMonedaCh, QStringLiteral("Descripcion"), QStringLiteral("IdMoneda"), QStringLiteral("Exec zevGetMonedas @Opcion='A'"));
    LlenarCombo(Concepto, QStringLiteral("Descripcion"), QStringLiteral("Codigo"), QStringLiteral("Exec zevGetCajas @Opcion='13'"));
    LlenarCombo(BancoSistema, QStringLiteral("Nombre"), QStringLiteral("Codigo"), QStringLiteral("Exec zevGetCajas @Opcion='14'"));
    LlenarCombo(IdBancoCuenta, QStringLiteral("BancoCuenta"), QStringLiteral("IdBancoCuenta"),
                QStringLiteral("Exec zevGetBancosCatalogo @Opcion='19', @IdMoneda=") + Sql::Texto(MonedaRecibo));

    for (QLineEdit* c : {ValorEfe, TasaEfe, TotalEfe, ValorCh, TasaCh, TotalCh, NumeroCh, IdCliente, Cliente})
        c->clear();
    if (limpiarNumero)
        Numero->clear();
    Fecha->limpiar();
    Notas->clear();
    Valor->clear();
    vsEfectivo->limpiar();
    vsCheques->limpiar();
    vsSaldos->limpiar();
    SSTab1->setCurrentIndex(0);
    mostrarPestanas(false, false);
    MonedaBase(IdMonedaEfe);
    MonedaBase(IdMonedaCh);
    RecargarSaldos = false;
    Fecha->setFecha(QDate::currentDate());
    Boleta->clear();
    FechaBoleta->limpiar();
    NuevaBoleta->setChecked(false);
    IdUsuarioCrea->clear();
    FechaCrea->clear();
    if (App().MonedaVenta == MonedaRecibo) {
        TasaConta->setText(QStringLiteral("1.00000"));
        Kit::Bloquear(TasaConta, true);
    } else {
        TasaConta->clear();
        Kit::Bloquear(TasaConta, false);
    }
    TotalAbonado = 0;
    Disponible = 0;
}

bool frmMov_Recibos::ValidarNumero()
{
    QString error;
    qint64 correlativo = 0;
    const bool leido = DbGateway::Operacion([&] {
        Resultado r = DbGateway::Ejecutar(consulta("09"));
        error = r.textoONulo(QStringLiteral("Error"));
        if (error.isEmpty())
            correlativo = r.entero(QStringLiteral("Correlativo"));
    });
    if (!leido)
        return false;
    if (!error.isEmpty()) {
        MensajeError(error);
        return false;
    }
    Numero->setText(QString::number(correlativo));
    return true;
}

void frmMov_Recibos::CargarRecibo()
{
    PrepararSerie(false);
    mostrarPestanas(true, false);
    habilitarMarcos(true);
    bool nuevo = false;
    bool leido = DbGateway::Operacion([&] {
        Resultado r = DbGateway::Ejecutar(consulta("02"));
        if (r.fin())
            throw ErrorBD(QStringLiteral("El servidor no devolvio el recibo ") + serie() + QLatin1Char('-') + Numero->text());
        if (r.textoONulo(QStringLiteral("Error")) == QLatin1String("N")) {
            IdMonedaTran->setText(r.textoONulo(QStringLiteral("IdMoneda")));
            nuevo = true;
            return;
        }
        Fecha->setFecha(r.fechaHora(QStringLiteral("Fecha")).date());
        Cliente->setText(r.textoONulo(QStringLiteral("Cliente")));
        IdCliente->setText(r.textoONulo(QStringLiteral("IdCliente")));
        Concepto->setTag(r.textoONulo(QStringLiteral("IdConcepto"), QStringLiteral("0")));
        Concepto->setTexto(r.textoONulo(QStringLiteral("Concepto")));
        Notas->setText(r.textoONulo(QStringLiteral("Notas")));
        Valor->setText(Formato(r.numero(QStringLiteral("Valor")), Formatos::Montos));
        IdBancoCuenta->setTag(r.textoONulo(QStringLiteral("IdBancoCuenta")));
        IdBancoCuenta->setTexto(r.textoONulo(QStringLiteral("BancoCuenta")));
        Boleta->setText(r.textoONulo(BoletaTexto ? QStringLiteral("BoletaString") : QStringLiteral("Boleta")));
        FechaBoleta->setFecha(r.esNulo(QStringLiteral("FechaBoleta")) ? QDate() : r.fechaHora(QStringLiteral("FechaBoleta")).date());
        IdUsuarioCrea->setText(r.textoONulo(QStringLiteral("Usuario")));
        FechaCrea->setText(Formato(r.valor(QStringLiteral("Fecha_Ingreso")), Formatos::FechaHora));
    });
    if (!leido)
        return;
    if (nuevo) {
        App().RegistroNuevo = true;
        btActualizar->setEnabled(true);
        cImprimir->setEnabled(false);
        return;
    }
    App().RegistroNuevo = false;
    mostrarPestanas(true, true);
    habilitarMarcos(false);
    btActualizar->setEnabled(false);
    cImprimir->setEnabled(true);
    CargarEfectivo();
    CargarCheques();
    CargarAbonos();
}

void frmMov_Recibos::CargarEfectivo()
{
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
    return {{IdMonedaEfe, ValorEfe, TasaEfe, TotalEfe, EfeAdd, vsEfectivo},
            {IdMonedaCh, ValorCh, TasaCh, TotalCh, chAdd, vsCheques}};
}

bool frmMov_Recibos::totalDeLinea(const LineaPago& l, double& total)
{
    if (l.moneda->tag() != MonedaRecibo && ValorNumerico(l.tasa->text()) == 0) {
        MensajeError(QStringLiteral("Debe ingresar una tasa de cambio"));
        return false;
    }
    total = ValorNumerico(l.valor->text()) * ValorNumerico(l.tasa->text());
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
    vsEfectivo->agregarFila({IdMonedaEfe->tag(), IdMonedaEfe->texto(), Formato(ValorNumerico(ValorEfe->text()), Formatos::Montos),
                             Formato(ValorNumerico(TasaEfe->text()), Formatos::Tasas), Formato(total, Formatos::Montos)});
    vsEfectivo->ajustarColumnas();
    IdMonedaEfe->setFocus();
    ValorEfe->clear();
    TasaEfe->clear();
    TotalEfe->clear();
    CalcularTotales();
}

void frmMov_Recibos::AgregarCheque()
{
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

bool frmMov_Recibos::hayTrabajoSinGrabar() const
{
    return App().RegistroNuevo && frxGenerales->isEnabled() && (vsEfectivo->filas() > 1 || vsCheques->filas() > 1);
}

bool frmMov_Recibos::descartarTrabajo()
{
    return Dialogos().mensaje(this, QStringLiteral("Recibo sin grabar"),
                              QStringLiteral("El recibo tiene lineas que no se han grabado.\n\n"
                                             "¿Desea descartarlo? Se perderan el cliente, las lineas y el valor."),
                              ServicioDialogos::Icono::Pregunta, ServicioDialogos::Si | ServicioDialogos::No) ==
           ServicioDialogos::Si;
}

void frmMov_Recibos::entrarANumero()
{
    mostrarPestanas(false, false);
    limpiarGrillas();
    MarcaFoco = 1;
    QTimer::singleShot(0, Numero, &QLineEdit::selectAll);
}

void frmMov_Recibos::closeEvent(QCloseEvent* evento)
{
    if (hayTrabajoSinGrabar() && !descartarTrabajo()) {
        evento->ignore();
        return;
    }
    evento->accept();
}

void frmMov_Recibos::teclaFuncion(int tecla)
{
    switch (tecla) {
    case Qt::Key_F6:
        SSTab1->setCurrentIndex(0);
        // Going back to the header never throws away lines typed on a new receipt: the number
        // box would reload it.
        if (MarcaFoco == 1 && App().RegistroNuevo && (vsEfectivo->filas() > 1 || vsCheques->filas() > 1))
            MarcaFoco = 2;
        if (MarcaFoco == 1)
            Numero->setFocus();
        else if (frxGenerales->isEnabled())
            Valor->setFocus();
        else
            Cxc_Transaccion->setFocus();
        break;
    case Qt::Key_F7:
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
    case Qt::Key_F9:
        if (SSTab1->isTabVisible(3)) {
            SSTab1->setCurrentIndex(3);
            vsSaldos->setFocus();
        }
        break;
    }
}
