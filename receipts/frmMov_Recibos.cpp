#include "kit/Operacion.h"
#include "kit/RutinasPantalla.h"
#include "receipts/frmMov_Recibos.h"

#include "app/AppState.h"
#include "kit/ComboMultiple.h"
#include "kit/Consultas.h"
#include "kit/Controles.h"
#include "data/DbGateway.h"
#include "data/Formato.h"
#include "kit/Grilla.h"
#include "kit/Listas.h"
#include "kit/Pantallas.h"
#include "data/Rutinas.h"
#include "kit/Teclado.h"
#include "kit/zConsultas.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {
QLineEdit* caja(QWidget* padre, const char* nombre, int largo = 0)
{
    auto* c = new QLineEdit(padre);
    c->setObjectName(QString::fromLatin1(nombre));
    if (largo > 0)
        c->setMaxLength(largo);
    return c;
}
QLineEdit* monto(QWidget* padre, const char* nombre, int largo = 0)
{
    QLineEdit* c = caja(padre, nombre, largo);
    c->setAlignment(Qt::AlignRight);
    return c;
}
ComboMultiple* lista(QWidget* padre, const char* nombre)
{
    auto* c = new ComboMultiple(padre);
    c->setObjectName(QString::fromLatin1(nombre));
    return c;
}
void bloquear(QLineEdit* c, bool bloqueada)
{
    c->setReadOnly(bloqueada);
    c->setFocusPolicy(bloqueada && c->objectName() != QLatin1String("Valor") ? Qt::ClickFocus : Qt::StrongFocus);
}
// A tab of payment lines: captions over the entry fields and the "+" button, the grid of lines
// below, and the hint on removing one.
void armarPestanaLineas(QWidget* pagina, QFrame* marco, const QStringList& titulos, const QList<QWidget*>& campos,
                        QPushButton* agregar, Grilla* grilla)
{
    auto* fila = new QGridLayout(marco);
    for (int i = 0; i < campos.size(); ++i) {
        fila->addWidget(new QLabel(titulos[i]), 0, i);
        fila->addWidget(campos[i], 1, i);
    }
    fila->addWidget(agregar, 1, int(campos.size()));
    auto* capa = new QVBoxLayout(pagina);
    capa->addWidget(marco);
    capa->addWidget(grilla, 1);
    capa->addWidget(new QLabel(QStringLiteral("Seleccionar una linea y presionar [DEL]/[SUPR] para eliminarla")));
}
const QString kMontos = QStringLiteral("##,##0.00");
const QString kTasas = QStringLiteral("##,##0.00000");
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
    Cxc_Transaccion = lista(generales, "Cxc_Transaccion");
    Cxc_Transaccion->setMinimumContentsLength(30);
    Numero = caja(generales, "Numero", 15);
    FiltroTeclas::instalar(Numero, FiltroTeclas::Tipo::Enteros);
    Numero->setMaximumWidth(140);
    Moneda = new QLabel(generales);
    Moneda->setObjectName(QStringLiteral("Moneda"));
    Moneda->setStyleSheet(QStringLiteral("font-weight: bold;"));
    IdMonedaTran = new QLabel(generales);
    IdMonedaTran->setObjectName(QStringLiteral("IdMonedaTran"));
    IdMonedaTran->setVisible(false);

    frxGenerales = new QGroupBox(generales);
    frxGenerales->setObjectName(QStringLiteral("frxGenerales"));
    Fecha = new FechaMascara(frxGenerales);
    Fecha->setObjectName(QStringLiteral("Fecha"));
    IdCliente = caja(frxGenerales, "IdCliente", 5);
    IdCliente->setMaximumWidth(80);
    IdCliente->setToolTip(QStringLiteral("Doble clic o F1 para buscar el cliente"));
    Cliente = caja(frxGenerales, "Cliente");
    bloquear(Cliente, true);
    Concepto = lista(frxGenerales, "Concepto");
    Notas = caja(frxGenerales, "Notas", 50);
    Valor = monto(frxGenerales, "Valor");
    Valor->setReadOnly(true);
    Valor->setMaximumWidth(160);
    NuevaBoleta = new QCheckBox(QStringLiteral("Operar Deposito en Bancos"), frxGenerales);
    NuevaBoleta->setObjectName(QStringLiteral("NuevaBoleta"));
    IgnoraBoleta = new QCheckBox(QStringLiteral("No verificar Boleta"), frxGenerales);
    IgnoraBoleta->setObjectName(QStringLiteral("IgnoraBoleta"));
    IdBancoCuenta = lista(frxGenerales, "IdBancoCuenta");
    Boleta = caja(frxGenerales, "Boleta", 20);
    FechaBoleta = new FechaMascara(frxGenerales);
    FechaBoleta->setObjectName(QStringLiteral("FechaBoleta"));
    TasaConta = monto(frxGenerales, "TasaConta", 15);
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
    auto* depositoCampos = new QFormLayout;
    depositoCampos->setLabelAlignment(Qt::AlignRight);
    depositoCampos->addRow(marcas);
    depositoCampos->addRow(QStringLiteral("Cuenta:"), IdBancoCuenta);
    depositoCampos->addRow(QStringLiteral("Boleta:"), Boleta);
    depositoCampos->addRow(QStringLiteral("Fecha:"), FechaBoleta);
    depositoCampos->addRow(QStringLiteral("Tasa Contable:"), TasaConta);
    deposito->setLayout(depositoCampos);
    auto* izquierda = new QVBoxLayout;
    izquierda->addLayout(cabecera);
    izquierda->addStretch();
    auto* derecha = new QVBoxLayout;
    derecha->addWidget(deposito);
    derecha->addStretch();
    auto* marco = new QHBoxLayout(frxGenerales);
    marco->addLayout(izquierda, 3);
    marco->addLayout(derecha, 2);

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

    // Tab 1: cash lines.
    auto* efectivo = new QWidget;
    frxEfectivo = new QFrame(efectivo);
    frxEfectivo->setObjectName(QStringLiteral("frxEfectivo"));
    IdMonedaEfe = lista(frxEfectivo, "IdMonedaEfe");
    ValorEfe = monto(frxEfectivo, "ValorEfe");
    TasaEfe = monto(frxEfectivo, "TasaEfe");
    TotalEfe = monto(frxEfectivo, "TotalEfe");
    bloquear(TotalEfe, true);
    EfeAdd = new QPushButton(QStringLiteral("+"), frxEfectivo);
    EfeAdd->setObjectName(QStringLiteral("EfeAdd"));
    EfeAdd->setFixedWidth(40);
    FiltroTeclas::instalar(ValorEfe, FiltroTeclas::Tipo::Numeros);
    FiltroTeclas::instalar(TasaEfe, FiltroTeclas::Tipo::Numeros);
    vsEfectivo = new Grilla(efectivo);
    vsEfectivo->setObjectName(QStringLiteral("vsEfectivo"));
    vsEfectivo->setEncabezados({QStringLiteral("IdMoneda"), QStringLiteral("Moneda"), QStringLiteral("Valor"),
                                QStringLiteral("Tasa"), QStringLiteral("Total")});
    vsEfectivo->setColumnaOculta(1, true);
    for (int c : {3, 4, 5})
        vsEfectivo->setAlineacion(c, Qt::AlignRight | Qt::AlignVCenter);
    armarPestanaLineas(efectivo, frxEfectivo,
                       {QStringLiteral("Moneda:"), QStringLiteral("Valor:"), QStringLiteral("Tasa:"), QStringLiteral("Total:")},
                       {IdMonedaEfe, ValorEfe, TasaEfe, TotalEfe}, EfeAdd, vsEfectivo);

    // Tab 2: cheque lines.
    auto* cheques = new QWidget;
    frxCheque = new QFrame(cheques);
    frxCheque->setObjectName(QStringLiteral("frxCheque"));
    BancoSistema = lista(frxCheque, "BancoSistema");
    NumeroCh = caja(frxCheque, "NumeroCh");
    IdMonedaCh = lista(frxCheque, "IdMonedaCh");
    ValorCh = monto(frxCheque, "ValorCh");
    TasaCh = monto(frxCheque, "TasaCh");
    TotalCh = monto(frxCheque, "TotalCh");
    bloquear(TotalCh, true);
    chAdd = new QPushButton(QStringLiteral("+"), frxCheque);
    chAdd->setObjectName(QStringLiteral("chAdd"));
    chAdd->setFixedWidth(40);
    FiltroTeclas::instalar(ValorCh, FiltroTeclas::Tipo::Numeros);
    FiltroTeclas::instalar(TasaCh, FiltroTeclas::Tipo::Numeros);
    vsCheques = new Grilla(cheques);
    vsCheques->setObjectName(QStringLiteral("vsCheques"));
    vsCheques->setEncabezados({QStringLiteral("IdMoneda"), QStringLiteral("Banco"), QStringLiteral("Numero"),
                               QStringLiteral("Moneda"), QStringLiteral("Valor"), QStringLiteral("Tasa"), QStringLiteral("Total")});
    vsCheques->setColumnaOculta(1, true);
    for (int c : {5, 6, 7})
        vsCheques->setAlineacion(c, Qt::AlignRight | Qt::AlignVCenter);
    armarPestanaLineas(cheques, frxCheque,
                       {QStringLiteral("Banco:"), QStringLiteral("Numero:"), QStringLiteral("Moneda:"), QStringLiteral("Valor:"),
                        QStringLiteral("Tasa:"), QStringLiteral("Total:")},
                       {BancoSistema, NumeroCh, IdMonedaCh, ValorCh, TasaCh, TotalCh}, chAdd, vsCheques);

    // Tab 3: applications.
    auto* abonos = new QWidget;
    lDisponible = new QLabel(QStringLiteral("DISPONIBLE: "), abonos);
    lDisponible->setObjectName(QStringLiteral("lDisponible"));
    lDisponible->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 11pt;"));
    vsSaldos = new Grilla(abonos);
    vsSaldos->setObjectName(QStringLiteral("vsSaldos"));
    vsSaldos->setEncabezados({QStringLiteral("Cxc"), QStringLiteral("Transaccion"), QStringLiteral("Numero"),
                              QStringLiteral("Fecha"), QStringLiteral("Saldo"), QStringLiteral("Abono"),
                              QStringLiteral("Fel Serie"), QStringLiteral("Fel Numero")});
    vsSaldos->setColumnaOculta(1, true);
    vsSaldos->setColumnasEditables({6});
    for (int c : {5, 6})
        vsSaldos->setAlineacion(c, Qt::AlignRight | Qt::AlignVCenter);
    vsAbonos = new Grilla(abonos);
    vsAbonos->setObjectName(QStringLiteral("vsAbonos"));
    vsAbonos->setEncabezados({QStringLiteral("Transaccion"), QStringLiteral("Numero"), QStringLiteral("Abono"),
                              QStringLiteral("Fecha Abono"), QStringLiteral("Fel Serie"), QStringLiteral("Fel Numero"),
                              QStringLiteral("ccTranAbo")});
    vsAbonos->setColumnaOculta(7, true);
    vsAbonos->setAlineacion(3, Qt::AlignRight | Qt::AlignVCenter);
    auto* ayuda = new QLabel(QStringLiteral(
        "Seleccionar el Documento a Abonar, Presionar F3 Para abonar el Disponible en el Recibo o selecciona la Celda "
        "ABONO y presione F2 para ingresar un monto variable, Documentos Abonados, presione DEL para eliminar Abono."));
    ayuda->setObjectName(QStringLiteral("Label20"));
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

    btActualizar = new QPushButton(QStringLiteral("Grabar"), this);
    btActualizar->setObjectName(QStringLiteral("btActualizar"));
    cImprimir = new QPushButton(QStringLiteral("Imprimir"), this);
    cImprimir->setObjectName(QStringLiteral("cImprimir"));
    cSalida = new QPushButton(QStringLiteral("Salida"), this);
    cSalida->setObjectName(QStringLiteral("cSalida"));
    IdUsuarioCrea = new QLabel(this);
    IdUsuarioCrea->setObjectName(QStringLiteral("IdUsuarioCrea"));
    FechaCrea = new QLabel(this);
    FechaCrea->setObjectName(QStringLiteral("FechaCrea"));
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
    resize(900, 600);
}

void frmMov_Recibos::conectar()
{
    auto* teclado = ConvencionTeclado::instalar(this);
    teclado->excluir(vsSaldos);
    teclado->excluir(vsAbonos);
    teclado->sinSeleccion(Valor);
    qApp->installEventFilter(this);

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
        const bool ok = ValidarNumero();
        CargarRecibo();
        return ok;
    });
    validacion_->regla(Fecha, [this] {
        if (Fecha->fecha().isValid())
            return true;
        MensajeError(QStringLiteral("Ingrese una fecha Valida"));
        return false;
    });
    validacion_->regla(IdCliente, [this] {
        // An empty client is left for the save check to report.
        if (IdCliente->text().isEmpty())
            return true;
        return ValidarCliente(IdCliente, Cliente);
    });
    validacion_->regla(TasaConta, [this] {
        TasaConta->setText(Formato(ValorNumerico(TasaConta->text()), kTasas));
        return true;
    });
    for (const LineaPago& l : lineasDePago()) {
        // Leaving the amount: in the receipt's currency the rate is 1 and the line is ready to add.
        validacion_->regla(l.valor, [this, l] {
            if (l.moneda->tag() == MonedaRecibo) {
                l.tasa->setText(QStringLiteral("1.00000"));
                l.total->setText(Formato(ValorNumerico(l.valor->text()), kMontos));
                QTimer::singleShot(0, l.agregar, [l] { l.agregar->setFocus(); });
            }
            l.valor->setText(Formato(ValorNumerico(l.valor->text()), kMontos));
            return true;
        });
        validacion_->regla(l.tasa, [l] {
            l.total->setText(Formato(ValorNumerico(l.valor->text()) * ValorNumerico(l.tasa->text()), kMontos));
            l.tasa->setText(Formato(ValorNumerico(l.tasa->text()), kTasas));
            l.tasa->setReadOnly(false);
            return true;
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
    vsSaldos->setAntesDeEditar([](int, int columna) { return columna == 6; });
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

QString frmMov_Recibos::numeroComando() const { return Sql::Numero(qint64(ValorNumerico(Numero->text()))); }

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
        Resultado r = DbGateway::Ejecutar(QStringLiteral("Exec zevGetCobrosRecibos @Opcion='01', @Cxc_Transaccion=") + Sql::Texto(serie()));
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
        bloquear(TasaConta, true);
    } else {
        TasaConta->clear();
        bloquear(TasaConta, false);
    }
    TotalAbonado = 0;
    Disponible = 0;
}

bool frmMov_Recibos::ValidarNumero()
{
    QString error;
    qint64 correlativo = 0;
    DbGateway::Operacion([&] {
        Resultado r = DbGateway::Ejecutar(QStringLiteral("Exec zevGetCobrosRecibos @Opcion='09', @Cxc_Transaccion=") +
                                          Sql::Texto(serie()) + QStringLiteral(", @Numero=") + numeroComando());
        correlativo = r.entero(QStringLiteral("Correlativo"));
        error = r.textoONulo(QStringLiteral("Error"));
    });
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
        Resultado r = DbGateway::Ejecutar(QStringLiteral("Exec zevGetCobrosRecibos @Opcion='02', @Cxc_Transaccion=") +
                                          Sql::Texto(serie()) + QStringLiteral(", @Numero=") + numeroComando());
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
        Valor->setText(Formato(r.numero(QStringLiteral("Valor")), kMontos));
        IdBancoCuenta->setTag(r.textoONulo(QStringLiteral("IdBancoCuenta")));
        IdBancoCuenta->setTexto(r.textoONulo(QStringLiteral("BancoCuenta")));
        Boleta->setText(r.textoONulo(BoletaTexto ? QStringLiteral("BoletaString") : QStringLiteral("Boleta")));
        FechaBoleta->setFecha(r.esNulo(QStringLiteral("FechaBoleta")) ? QDate() : r.fechaHora(QStringLiteral("FechaBoleta")).date());
        IdUsuarioCrea->setText(r.textoONulo(QStringLiteral("Usuario")));
        FechaCrea->setText(Formato(r.valor(QStringLiteral("Fecha_Ingreso")), QStringLiteral("dd-MMM-yyyy HH:MM:SS AMPM")));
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
    vsEfectivo->limpiar();
    DbGateway::Operacion([&] {
        for (Resultado r = DbGateway::Ejecutar(QStringLiteral("Exec zevGetCobrosRecibos @Opcion='03', @Cxc_Transaccion=") +
                                               Sql::Texto(serie()) + QStringLiteral(", @Numero=") + numeroComando());
             !r.fin(); r.siguiente())
            vsEfectivo->agregarFila({r.textoONulo(QStringLiteral("IdMoneda")), r.textoONulo(QStringLiteral("Moneda")),
                                     Formato(r.numero(QStringLiteral("Valor")), kMontos), Formato(r.numero(QStringLiteral("TASA")), kTasas),
                                     Formato(r.numero(QStringLiteral("Total")), kMontos)});
    });
    vsEfectivo->ajustarColumnas();
}

void frmMov_Recibos::CargarCheques()
{
    vsCheques->limpiar();
    DbGateway::Operacion([&] {
        for (Resultado r = DbGateway::Ejecutar(QStringLiteral("Exec zevGetCobrosRecibos @Opcion='04', @Cxc_Transaccion=") +
                                               Sql::Texto(serie()) + QStringLiteral(", @Numero=") + numeroComando());
             !r.fin(); r.siguiente())
            vsCheques->agregarFila({r.textoONulo(QStringLiteral("IdMoneda")), r.textoONulo(QStringLiteral("Banco")),
                                    r.textoONulo(QStringLiteral("Numero_Ex")), r.textoONulo(QStringLiteral("Moneda")),
                                    Formato(r.numero(QStringLiteral("Valor")), kMontos), Formato(r.numero(QStringLiteral("TASA")), kTasas),
                                    Formato(r.numero(QStringLiteral("Total")), kMontos)});
    });
    vsCheques->ajustarColumnas();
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
    vsEfectivo->agregarFila({IdMonedaEfe->tag(), IdMonedaEfe->texto(), Formato(ValorNumerico(ValorEfe->text()), kMontos),
                             Formato(ValorNumerico(TasaEfe->text()), kTasas), Formato(total, kMontos)});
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
                            Formato(ValorNumerico(ValorCh->text()), kMontos), Formato(ValorNumerico(TasaCh->text()), kTasas),
                            Formato(total, kMontos)});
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
        total += vsEfectivo->valor(f, 5);
        TotalEfectivo += vsEfectivo->valor(f, 5);
    }
    for (int f = 1; f < vsCheques->filas(); ++f) {
        total += vsCheques->valor(f, 7);
        TotalCheques += vsCheques->valor(f, 5);
    }
    Valor->setText(Formato(total, kMontos));
}

bool frmMov_Recibos::eventFilter(QObject* objeto, QEvent* evento)
{
    const QEvent::Type tipo = evento->type();
    if (tipo == QEvent::FocusIn) {
        if (objeto == Numero) {
            mostrarPestanas(false, false);
            limpiarGrillas();
            MarcaFoco = 1;
            QTimer::singleShot(0, Numero, &QLineEdit::selectAll);
        } else if (objeto == Valor) {
            MarcaFoco = 2;
        } else {
            for (const LineaPago& l : lineasDePago())
                if (objeto == l.tasa && IdMonedaTran->text() == l.moneda->tag()) {
                    l.tasa->setText(QStringLiteral("1.00"));
                    l.tasa->setReadOnly(true);
                }
        }
        return false;
    }
    if (tipo != QEvent::KeyRelease)
        return false;
    auto* w = qobject_cast<QWidget*>(objeto);
    if (!w || (w != this && !isAncestorOf(w)) || !isEnabled() || !isActiveWindow())
        return false;
    auto* tecla = static_cast<QKeyEvent*>(evento);
    if (tecla->isAutoRepeat())
        return false;
    switch (tecla->key()) {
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
        return true;
    case Qt::Key_F7:
        if (SSTab1->isTabVisible(1)) {
            SSTab1->setCurrentIndex(1);
            if (frxEfectivo->isEnabled())
                IdMonedaEfe->setFocus();
        }
        return true;
    case Qt::Key_F8:
        if (SSTab1->isTabVisible(2)) {
            SSTab1->setCurrentIndex(2);
            if (frxCheque->isEnabled())
                BancoSistema->setFocus();
        }
        return true;
    case Qt::Key_F9:
        if (SSTab1->isTabVisible(3)) {
            SSTab1->setCurrentIndex(3);
            vsSaldos->setFocus();
        }
        return true;
    default:
        return false;
    }
}
