#include "catalogs/frmCat_CxCTransaccionesData.h"

#include "app/AppState.h"
#include "data/ComandoSql.h"
#include "data/Formato.h"
#include "data/Rutinas.h"
#include "kit/ComboMultiple.h"
#include "kit/Constructores.h"
#include "kit/Consultas.h"
#include "kit/Listas.h"
#include "kit/Operacion.h"
#include "kit/Pantallas.h"
#include "kit/RutinasPantalla.h"
#include "kit/Teclado.h"
#include "kit/zConsultas.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// A drop-down of fixed "text;code" items with its default.
ComboMultiple* ListaFija(QWidget* padre, const char* nombre, const QStringList& items, int porDefecto)
{
    ComboMultiple* lista = Kit::Lista(padre, nombre);
    for (const QString& i : items)
        lista->agregarFila(i);
    lista->elegirFila(porDefecto);
    return lista;
}

// A multi-line box of at most `largo` characters.
QPlainTextEdit* Texto(QWidget* padre, const char* nombre, int largo)
{
    auto* caja = new QPlainTextEdit(padre);
    caja->setObjectName(QLatin1String(nombre));
    caja->setTabChangesFocus(true);
    caja->setMaximumHeight(54);
    QObject::connect(caja, &QPlainTextEdit::textChanged, caja, [caja, largo] {
        if (caja->toPlainText().size() > largo) {
            caja->setPlainText(caja->toPlainText().left(largo));
            caja->moveCursor(QTextCursor::End);
        }
    });
    return caja;
}

// The company's account mask as an input mask: each digit place of the format, the separators
// as they are.
QString MascaraCuenta()
{
    const QString formato = App().FormatoCuentas;
    if (formato.isEmpty())
        return QString();
    QString mascara;
    for (const QChar c : formato)
        mascara += c == QLatin1Char('#') || c == QLatin1Char('0') ? QStringLiteral("0") : QString(c);
    return mascara;
}

// A code in the drop-down: its code as the tag and its text as shown.
void Mostrar(ComboMultiple* lista, const QString& codigo, const QString& texto)
{
    lista->setTag(codigo);
    lista->setTexto(texto);
}

} // namespace

frmCat_CxCTransaccionesData::frmCat_CxCTransaccionesData(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmCat_CxCTransaccionesData"));
    setWindowTitle(QStringLiteral("Transacciones Cuenta por Cobrar"));
    setAttribute(Qt::WA_DeleteOnClose);
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));

    auto* general = new QWidget;
    Codigo = Kit::Caja(general, "Codigo", 5);
    Descripcion = Kit::Caja(general, "Descripcion", 30);
    Tipo = ListaFija(general, "Tipo", {QStringLiteral("Cargo;C"), QStringLiteral("Abono;A")}, 0);
    TipoCorrelativo = ListaFija(general, "TipoCorrelativo", {QStringLiteral("Automatico;A"), QStringLiteral("Manual;M")}, 0);
    Correlativo = Kit::Monto(general, "Correlativo", 10);
    IdMoneda = Kit::Lista(general, "IdMoneda");
    Serie = Kit::Caja(general, "Serie", 5);
    TipoDocumento = ListaFija(general, "TipoDocumento",
                              {QStringLiteral("Factura;F"), QStringLiteral("Recibo;R"), QStringLiteral("Nota de Credito;N"),
                               QStringLiteral("Nota de Debito;D"), QStringLiteral("Nota de Abono;A")},
                              0);
    AfectaComisiones = ListaFija(general, "AfectaComisiones", {QStringLiteral("SI;S"), QStringLiteral("NO;N")}, 1);
    FormatoIngreso = ListaFija(general, "FormatoIngreso", {QStringLiteral("Resumido;1"), QStringLiteral("Detallado;2")}, 0);
    Impuesto = ListaFija(general, "Impuesto", {QStringLiteral("SI;S"), QStringLiteral("NO;N")}, 0);
    IdCuenta = cuenta("IdCuenta");
    Cuenta = Kit::Etiqueta(general, "Cuenta");
    IdCuentaIVA = cuenta("IdCuentaIVA");
    CuentaIVA = Kit::Etiqueta(general, "CuentaIVA");
    IdCuentaClientes = cuenta("IdCuentaClientes");
    CuentaClientes = Kit::Etiqueta(general, "CuentaClientes");
    auto* formaGeneral = new QFormLayout(general);
    formaGeneral->setLabelAlignment(Qt::AlignRight);
    const QList<QPair<QString, QWidget*>> camposGenerales = {
        {QStringLiteral("Codigo:"), Codigo},          {QStringLiteral("Descripcion:"), Descripcion},
        {QStringLiteral("Tipo:"), Tipo},              {QStringLiteral("Tipo Correlativo:"), TipoCorrelativo},
        {QStringLiteral("Correlativo:"), Correlativo}, {QStringLiteral("Moneda:"), IdMoneda},
        {QStringLiteral("Serie:"), Serie},            {QStringLiteral("Tipo Documento:"), TipoDocumento},
        {QStringLiteral("Afecta Comisiones:"), AfectaComisiones}, {QStringLiteral("Formato de Ingreso:"), FormatoIngreso},
        {QStringLiteral("Impuesto de Venta:"), Impuesto}};
    for (const auto& [titulo, campo] : camposGenerales)
        formaGeneral->addRow(titulo, campo);
    for (const auto& [titulo, caja, nombre] : {std::tuple{QStringLiteral("Cuenta Contable:"), IdCuenta, Cuenta},
                                               std::tuple{QStringLiteral("Cuenta Impuesto:"), IdCuentaIVA, CuentaIVA},
                                               std::tuple{QStringLiteral("Cuenta Clientes:"), IdCuentaClientes, CuentaClientes}}) {
        caja->setParent(general);
        auto* fila = new QHBoxLayout;
        fila->addWidget(caja);
        fila->addWidget(nombre, 1);
        formaGeneral->addRow(titulo, fila);
    }

    auto* impresion = new QWidget;
    RazonSocial = Kit::Caja(impresion, "RazonSocial", 100);
    DireccionRS = Texto(impresion, "DireccionRS", 300);
    NombreComercial = Kit::Caja(impresion, "NombreComercial", 100);
    Direccion = Texto(impresion, "Direccion", 300);
    Departamento = Kit::Caja(impresion, "Departamento", 100);
    Municipio = Kit::Caja(impresion, "Municipio", 100);
    Nit = Kit::Caja(impresion, "Nit", 20);
    Face = ListaFija(impresion, "Face", {QStringLiteral("S;S"), QStringLiteral("N;N")}, 1);
    auto* formaImpresion = new QFormLayout(impresion);
    formaImpresion->setLabelAlignment(Qt::AlignRight);
    formaImpresion->addRow(QStringLiteral("Razón Social:"), RazonSocial);
    formaImpresion->addRow(QStringLiteral("Direccion RS:"), DireccionRS);
    formaImpresion->addRow(QStringLiteral("Nombre Comercial:"), NombreComercial);
    formaImpresion->addRow(QStringLiteral("Direccion:"), Direccion);
    formaImpresion->addRow(QStringLiteral("Departamento:"), Departamento);
    formaImpresion->addRow(QStringLiteral("Municipio:"), Municipio);
    formaImpresion->addRow(QStringLiteral("Nit:"), Nit);
    formaImpresion->addRow(QStringLiteral("Es Electronica:"), Face);

    auto* salvador = new QWidget;
    FESVTipoEstablecimiento = Kit::Lista(salvador, "FESVTipoEstablecimiento");
    FESVCodigoEstablecimiento = Kit::Caja(salvador, "FESVCodigoEstablecimiento", 4);
    FESVCodigoPOS = Kit::Caja(salvador, "FESVCodigoPOS", 4);
    FESVZip = Kit::Caja(salvador, "FESVZip", 12);
    // It has a lookup: double click or F1.
    FESVZip->setStyleSheet(QStringLiteral("background: #fff6cc;"));
    FESVZip->setToolTip(QStringLiteral("Doble clic o F1 para buscar el codigo"));
    auto* formaSalvador = new QFormLayout(salvador);
    formaSalvador->setLabelAlignment(Qt::AlignRight);
    formaSalvador->addRow(Kit::Titulo(salvador, "lSalvador", QStringLiteral("El Salvador:")));
    formaSalvador->addRow(QStringLiteral("Tipo de Establecimiento:"), FESVTipoEstablecimiento);
    formaSalvador->addRow(QStringLiteral("Código Establecimiento:"), FESVCodigoEstablecimiento);
    formaSalvador->addRow(QStringLiteral("Código Punto de Venta:"), FESVCodigoPOS);
    formaSalvador->addRow(QStringLiteral("Codigo Dept./Muni:"), FESVZip);

    auto* sap = new QWidget;
    CuentaSAP = Kit::Caja(sap, "CuentaSAP", 20);
    FiltroTeclas::instalar(CuentaSAP, FiltroTeclas::Tipo::Enteros);
    sapcc1 = Kit::Caja(sap, "sapcc1", 10);
    sapcc2 = Kit::Caja(sap, "sapcc2", 10);
    sapcc3 = Kit::Caja(sap, "sapcc3", 10);
    sapcc4 = Kit::Caja(sap, "sapcc4", 10);
    auto* formaSap = new QFormLayout(sap);
    formaSap->setLabelAlignment(Qt::AlignRight);
    formaSap->addRow(QStringLiteral("Cuenta Contable:"), CuentaSAP);
    formaSap->addRow(QStringLiteral("Centro Costo 1:"), sapcc1);
    formaSap->addRow(QStringLiteral("Centro Costo 2:"), sapcc2);
    formaSap->addRow(QStringLiteral("Centro Costo 3:"), sapcc3);
    formaSap->addRow(QStringLiteral("Centro Costo 4:"), sapcc4);

    SSTab1->addTab(general, QStringLiteral("General"));
    SSTab1->addTab(impresion, QStringLiteral("Impresion"));
    SSTab1->addTab(salvador, QStringLiteral("F.E C.A."));
    SSTab1->addTab(sap, QStringLiteral("SAP"));

    EtiquetasAuditoria etiquetas{};
    QWidget* auditoria = CajaAuditoria(this, etiquetas);
    IdUsuarioCrea = etiquetas.IdUsuarioCrea;
    FechaCrea = etiquetas.FechaCrea;
    IdUsuarioModifica = etiquetas.IdUsuarioModifica;
    FechaModifica = etiquetas.FechaModifica;
    btActualizar = Kit::Boton(this, "btActualizar", QStringLiteral("Grabar"));
    btRegresar = Kit::Boton(this, "btRegresar", QStringLiteral("Salir"));
    auto* pie = new QHBoxLayout;
    pie->addWidget(auditoria, 1);
    pie->addWidget(btActualizar, 0, Qt::AlignBottom);
    pie->addWidget(btRegresar, 0, Qt::AlignBottom);
    auto* capa = new QVBoxLayout(this);
    capa->addWidget(SSTab1, 1);
    capa->addLayout(pie);

    ConvencionTeclado::instalar(this);
    CambiosSinGrabar::instalar(this, QStringLiteral("Transaccion sin grabar"));
    auto* validacion = Validacion::instalar(this);
    validacion->sinValidar(btRegresar);
    for (const auto& [caja, nombre] : {std::pair{IdCuenta, Cuenta}, std::pair{IdCuentaIVA, CuentaIVA}, std::pair{IdCuentaClientes, CuentaClientes}}) {
        validacion->regla(caja, [this, caja = caja, nombre = nombre] {
            validarCuenta(caja, nombre);
            return true;
        });
        AlPedirConsulta(caja, [this, caja = caja] {
            AppState& app = App();
            app.ConsultaTipo = 1;
            app.ConsultaModo = QStringLiteral("MED");
            app.FormaLlamadora = this;
            app.DestinoCuenta = caja;
            AbrirConsulta(QStringLiteral("zCuentasConta"));
        });
    }
    AlPedirConsulta(FESVZip, [this] {
        AppState& app = App();
        app.ConsultaTipo = 9;
        app.ConsultaModo = QStringLiteral("TEXT0");
        app.FormaLlamadora = this;
        app.DestinoCodigo = FESVZip;
        AbrirConsulta(QStringLiteral("zConsultas2"));
    });
    connect(btActualizar, &QPushButton::clicked, this, &frmCat_CxCTransaccionesData::Grabar);
    connect(btRegresar, &QPushButton::clicked, this, &QWidget::close);

    // Load.
    LlenarCombo(IdMoneda, QStringLiteral("Descripcion"), QStringLiteral("IdMoneda"), QStringLiteral("Exec zevGetMonedas @Opcion='01'"));
    Mostrar(IdMoneda, QString(), QString());
    LlenarCombo(FESVTipoEstablecimiento, QStringLiteral("TipoEstablecimiento"), QStringLiteral("IdTipoE"),
                QStringLiteral("Exec zevGetFESalvador @Opcion=2"));
    SSTab1->setCurrentIndex(0);
    resize(680, 560);
}

QLineEdit* frmCat_CxCTransaccionesData::cuenta(const char* nombre)
{
    QLineEdit* caja = Kit::Caja(this, nombre);
    caja->setInputMask(MascaraCuenta());
    caja->setMaximumWidth(160);
    return caja;
}

void frmCat_CxCTransaccionesData::validarCuenta(QLineEdit* caja, QLabel* nombre)
{
    // An account that does not exist is cleared, silently.
    const QString cuenta = NombreCuenta(caja->text());
    nombre->setText(cuenta);
    if (cuenta.isEmpty())
        caja->clear();
}

bool frmCat_CxCTransaccionesData::event(QEvent* evento)
{
    if (evento->type() == QEvent::WindowActivate && !activado_) {
        activado_ = true;
        if (!App().RegistroNuevo && !CargarRegistro())
            return QWidget::event(evento);
    }
    return QWidget::event(evento);
}

bool frmCat_CxCTransaccionesData::CargarRegistro()
{
    Kit::Bloquear(Codigo, true);
    bool encontrado = false;
    const bool leido = DbGateway::Operacion([&] {
        Resultado r = DbGateway::Ejecutar(QStringLiteral("Exec zevGetCobrosTransaccionesCxC @Opcion='03', @CxCTransaccion=") +
                                          Sql::Texto(Codigo->text()));
        if (r.fin())
            return;
        encontrado = true;
        auto t = [&r](const char* columna) { return r.textoONulo(QString::fromLatin1(columna)); };
        const QList<QPair<QLineEdit*, const char*>> cajas = {
            {Descripcion, "Descripcion"}, {Correlativo, "Correlativo"}, {Serie, "Serie"}, {RazonSocial, "RazonSocial"},
            {NombreComercial, "NombreComercial"}, {Departamento, "Departamento"}, {Municipio, "Municipio"}, {Nit, "Nit"},
            {FESVCodigoEstablecimiento, "FESVCodigoEstablecimiento"}, {FESVCodigoPOS, "FESVCodigoPOS"}, {FESVZip, "FESVZip"},
            {CuentaSAP, "CuentaSAP"}, {sapcc1, "sapcc1"}, {sapcc2, "sapcc2"}, {sapcc3, "sapcc3"}, {sapcc4, "sapcc4"}};
        for (const auto& [caja, columna] : cajas)
            caja->setText(t(columna));
        Direccion->setPlainText(t("Direccion"));
        DireccionRS->setPlainText(t("DireccionRS"));
        Mostrar(Tipo, t("Tipo"), t("dTipo"));
        Mostrar(TipoCorrelativo, t("TipoCorrelativo"), t("dTipoCorrelativo"));
        Mostrar(IdMoneda, t("IdMoneda"), t("Moneda"));
        Mostrar(TipoDocumento, t("TipoDocumento"), t("dTipoDocumento"));
        Mostrar(AfectaComisiones, t("AfectaComisiones"), t("dAfectaComisiones"));
        Mostrar(FormatoIngreso, t("FormatoIngreso"), t("dFormatoingreso"));
        Mostrar(Impuesto, t("Impuesto"), t("ImpuestoD"));
        Mostrar(Face, t("FACE"), t("FACE"));
        Mostrar(FESVTipoEstablecimiento, t("IdTipoE"), t("TipoEstablecimiento"));
        IdCuenta->setText(FormatoCuenta(t("IdCuenta")));
        Cuenta->setText(t("Cuenta"));
        IdCuentaIVA->setText(FormatoCuenta(t("IdCuentaIVA")));
        CuentaIVA->setText(t("CuentaIVA"));
        IdCuentaClientes->setText(FormatoCuenta(t("IdCuentaClientes")));
        CuentaClientes->setText(t("CuentaClientes"));
        IdUsuarioCrea->setText(t("IdUsuarioCrea").isEmpty() ? QStringLiteral("N/A") : t("IdUsuarioCrea"));
        IdUsuarioModifica->setText(t("IdUsuarioModifica").isEmpty() ? QStringLiteral("N/A") : t("IdUsuarioModifica"));
        FechaCrea->setText(Formato(r.valor(QStringLiteral("FechaCrea")), Formatos::FechaHora));
        FechaModifica->setText(Formato(r.valor(QStringLiteral("FechaModifica")), Formatos::FechaHora));
        const QVariant modificada = r.valor(QStringLiteral("FechaModifica"));
        leidaModifica_ = modificada.isNull() ? QString() : modificada.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    });
    if (leido && !encontrado) {
        // Removed meanwhile: said, and the editor closes.
        MensajeError(QStringLiteral("La transaccion %1 ya no existe").arg(Codigo->text()));
        CambiosSinGrabar::limpio(this);
        close();
        return false;
    }
    CambiosSinGrabar::limpio(this);
    return leido;
}

void frmCat_CxCTransaccionesData::Grabar()
{
    if (LeerParametro(QStringLiteral("SFUnica")) == QLatin1String("S") && TipoDocumento->tag() == QLatin1String("F")) {
        MensajeError(QStringLiteral("Se manejan series de facturas unificadas, debe generarla en el modulo de ventas no en este modulo"));
        return;
    }
    if (IdMoneda->tag().trimmed().isEmpty()) {
        MensajeError(QStringLiteral("La moneda es un campo obligatorio"));
        return;
    }
    if (Codigo->text().isEmpty()) {
        MensajeError(QStringLiteral("El campo codigo es obligatorio"));
        return;
    }
    if (Descripcion->text().size() <= 3) {
        MensajeError(QStringLiteral("El campo descripcion es obligatorio"));
        return;
    }
    const QList<QPair<QLineEdit*, const char*>> emisor = {
        {RazonSocial, "Debe ingresar una razon social válida"}, {NombreComercial, "Debe ingresar un nombre comercial válido"}};
    for (const auto& [caja, mensaje] : emisor)
        if (caja->text().isEmpty()) {
            SSTab1->setCurrentIndex(1);
            MensajeError(QString::fromUtf8(mensaje));
            caja->setFocus();
            return;
        }
    if (Direccion->toPlainText().isEmpty()) {
        SSTab1->setCurrentIndex(1);
        MensajeError(QStringLiteral("Debe ingresar una direccion válida"));
        Direccion->setFocus();
        return;
    }
    const QList<QPair<QLineEdit*, const char*>> resto = {{Departamento, "Debe ingresar un departamento válido"},
                                                          {Municipio, "Debe ingresar un municipio válido"},
                                                          {Nit, "Debe ingresar un nit válido"}};
    for (const auto& [caja, mensaje] : resto)
        if (caja->text().isEmpty()) {
            SSTab1->setCurrentIndex(1);
            MensajeError(QString::fromUtf8(mensaje));
            caja->setFocus();
            return;
        }

    ComandoSql comando(QStringLiteral("Exec zevSetCobrosTransaccionesCxC @Opcion='%1'").arg(App().RegistroNuevo ? QStringLiteral("03")
                                                                                                              : QStringLiteral("04")),
                       QStringLiteral(","));
    // An account box left with only its separators holds no account.
    auto cuenta = [](const QLineEdit* c) {
        for (const QChar ch : c->text())
            if (ch.isDigit())
                return c->text();
        return QString();
    };
    comando.texto("CxCTransaccion", Codigo->text())
        .texto("IdUsuario", App().UsuarioActual)
        .texto("Descripcion", Descripcion->text())
        .texto("Tipo", Tipo->tag())
        .texto("TipoCorrelativo", TipoCorrelativo->tag())
        .numero("Correlativo", qint64(ValorNumerico(Correlativo->text())))
        .texto("IdMoneda", IdMoneda->tag())
        .texto("Serie", Serie->text())
        .texto("TipoDocumento", TipoDocumento->tag())
        .texto("AfectaComisiones", AfectaComisiones->tag())
        .numero("FormatoIngreso", qint64(ValorNumerico(FormatoIngreso->tag())))
        .texto("IdCuenta", cuenta(IdCuenta))
        .texto("IdCuentaIVA", cuenta(IdCuentaIVA))
        .texto("IdCuentaClientes", cuenta(IdCuentaClientes))
        .texto("RazonSocial", RazonSocial->text())
        .texto("NombreComercial", NombreComercial->text())
        .texto("Direccion", Direccion->toPlainText())
        .texto("Municipio", Municipio->text())
        .texto("Departamento", Departamento->text())
        .texto("Nit", Nit->text())
        .texto("Face", Face->tag())
        .texto("FESVTipoEstablecimiento", FESVTipoEstablecimiento->tag())
        .texto("FESVCodigoEstablecimiento", FESVCodigoEstablecimiento->text())
        .texto("FESVCodigoPOS", FESVCodigoPOS->text())
        .texto("FESVZip", FESVZip->text())
        .texto("DireccionRS", DireccionRS->toPlainText())
        .texto("CuentaSAP", CuentaSAP->text())
        .texto("Impuesto", Impuesto->tag())
        .texto("sapcc1", sapcc1->text())
        .texto("sapcc2", sapcc2->text())
        .texto("sapcc3", sapcc3->text())
        .texto("sapcc4", sapcc4->text());
    if (!App().RegistroNuevo)
        comando.texto("FechaModifica", leidaModifica_);
    if (!DbGateway::Guardar(comando))
        return;
    emit grabado();
    CambiosSinGrabar::limpio(this);
    close();
}
