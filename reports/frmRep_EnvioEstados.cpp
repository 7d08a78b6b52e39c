/*
 * Produces account statements for a range of clients over a period, either saved to a folder or
 * sent by mail through an SMTP server, and keeps a log of the sends. The constructor builds the
 * form and defaults to the previous month and every currency. Procesar and ReenviarFallidos both
 * go through correr, which validates, locks the buttons, runs EstadosLote::Generar or
 * EstadosLote::Enviar with a progress callback, and reports the returned Resumen. The flags
 * corriendo_ and cancelado_ are shared by correr, that callback, the Cancelar button and
 * closeEvent. MostrarRegistro loads the log into vsRegistro for the chosen period, and Excel saves
 * that grid as a workbook.
 */
#include "reports/frmRep_EnvioEstados.h"

#include "app/AppState.h"
#include "data/Correo.h"
#include "data/DbGateway.h"
#include "kit/ComboMultiple.h"
#include "kit/Constructores.h"
#include "kit/Consultas.h"
#include "kit/Controles.h"
#include "kit/Grilla.h"
#include "kit/Libros.h"
#include "kit/Listas.h"
#include "kit/Operacion.h"
#include "kit/Pantallas.h"
#include "kit/RutinasPantalla.h"
#include "kit/Teclado.h"
#include "kit/zCommon.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

// The tag of the extra "every currency" row; Opciones turns it into an empty currency.
const QString frmRep_EnvioEstados::TodasLasMonedas = QStringLiteral("*");

namespace {

// Shared by the validation rule on the date boxes and by validarPeriodo.
const QString FechaInvalida = QStringLiteral("Ingrese una fecha valida");

} // namespace

frmRep_EnvioEstados::frmRep_EnvioEstados(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmRep_EnvioEstados"));
    setWindowTitle(QStringLiteral("Envio de Estados de Cuenta"));

    fInicial = Kit::Fecha(this, "fInicial");
    fFinal = Kit::Fecha(this, "fFinal");
    IdMoneda = Kit::Lista(this, "IdMoneda");
    IdMoneda->setMinimumContentsLength(20);
    ClienteInicial = Kit::Caja(this, "ClienteInicial", 5);
    ClienteFinal = Kit::Caja(this, "ClienteFinal", 5);
    chkSaldo = Kit::Casilla(this, "chkSaldo", QStringLiteral("Solo clientes con saldo"));
    chkMovimientos = Kit::Casilla(this, "chkMovimientos", QStringLiteral("Solo clientes con movimientos"));
    Carpeta = Kit::Caja(this, "Carpeta");
    chkEnviar = Kit::Casilla(this, "chkEnviar", QStringLiteral("Enviar por correo"));
    Smtp = Kit::Caja(this, "Smtp");
    Smtp->setPlaceholderText(QStringLiteral("smtp://servidor:587"));
    Remitente = Kit::Caja(this, "Remitente");
    SmtpUsuario = Kit::Caja(this, "SmtpUsuario");
    SmtpClave = Kit::Clave(this, "SmtpClave");
    chkStarttls = Kit::Casilla(this, "chkStarttls", QStringLiteral("STARTTLS"));
    lblAvance = Kit::Etiqueta(this, "lblAvance");
    pbAvance = new QProgressBar(this);
    pbAvance->setObjectName(QStringLiteral("pbAvance"));
    pbAvance->setValue(0);
    vsRegistro = Kit::NuevaGrilla(this, "vsRegistro",
                                  {QStringLiteral("Envio"), QStringLiteral("Cliente"), QStringLiteral("Nombre"), QStringLiteral("Correo"),
                                   QStringLiteral("Enviado"), QStringLiteral("Respuesta"), QStringLiteral("Usuario"), QStringLiteral("Fecha")});
    vsRegistro->setMinimumHeight(180);
    cProcesar = Kit::Boton(this, "cProcesar", QStringLiteral("Procesar"));
    cCancelar = Kit::Boton(this, "cCancelar", QStringLiteral("Cancelar"));
    // Cancelar is enabled only while a run is in progress.
    cCancelar->setEnabled(false);
    cReenviar = Kit::Boton(this, "cReenviar", QStringLiteral("Reenviar fallidos"));
    cRegistro = Kit::Boton(this, "cRegistro", QStringLiteral("Registro"));
    cExcel = Kit::Boton(this, "cExcel", QStringLiteral("Excel"));
    cSalida = Kit::Boton(this, "cSalida", QStringLiteral("Salida"));

    auto* campos = new QGridLayout;
    int f = 0;
    // Places a caption in column 0, a in column 1 and the optional b in column 2, then moves to
    // the next row. An empty title gives an empty caption.
    auto fila = [&](const QString& titulo, QWidget* a, QWidget* b = nullptr) {
        campos->addWidget(new QLabel(titulo, this), f, 0, Qt::AlignRight);
        campos->addWidget(a, f, 1, Qt::AlignLeft);
        if (b)
            campos->addWidget(b, f, 2, Qt::AlignLeft);
        ++f;
    };
    fila(QStringLiteral("Fecha Inicial:"), fInicial);
    fila(QStringLiteral("Fecha Final:"), fFinal);
    fila(QStringLiteral("Moneda:"), IdMoneda);
    fila(QStringLiteral("Clientes:"), ClienteInicial, ClienteFinal);
    fila(QString(), chkSaldo, chkMovimientos);
    fila(QStringLiteral("Carpeta:"), Carpeta);
    fila(QString(), chkEnviar);
    fila(QStringLiteral("Servidor:"), Smtp, chkStarttls);
    fila(QStringLiteral("Remitente:"), Remitente);
    fila(QStringLiteral("Usuario:"), SmtpUsuario, SmtpClave);
    Carpeta->setMinimumWidth(320);
    Smtp->setMinimumWidth(320);
    Remitente->setMinimumWidth(320);
    campos->setColumnStretch(2, 1);
    auto* capa = new QVBoxLayout(this);
    capa->addLayout(campos);
    capa->addWidget(lblAvance);
    capa->addWidget(pbAvance);
    capa->addWidget(vsRegistro, 1);
    capa->addLayout(Kit::FilaDeBotones({cProcesar, cCancelar, cReenviar, cRegistro, cExcel, cSalida}));

    ConvencionTeclado::instalar(this);
    Validacion* validacion = Validacion::instalar(this);
    validacion->sinValidar(cSalida);
    validacion->sinValidar(cCancelar);
    for (FechaMascara* fecha : {fInicial, fFinal})
        validacion->regla(fecha, [fecha] {
            if (fecha->fecha().isValid())
                return true;
            MensajeError(FechaInvalida);
            return false;
        });
    connect(cProcesar, &QPushButton::clicked, this, &frmRep_EnvioEstados::Procesar);
    connect(cReenviar, &QPushButton::clicked, this, &frmRep_EnvioEstados::ReenviarFallidos);
    connect(cRegistro, &QPushButton::clicked, this, &frmRep_EnvioEstados::MostrarRegistro);
    connect(cExcel, &QPushButton::clicked, this, &frmRep_EnvioEstados::Excel);
    // Cancelar only raises the flag; the run sees it the next time the progress callback returns.
    connect(cCancelar, &QPushButton::clicked, this, [this] { cancelado_ = true; });
    connect(cSalida, &QPushButton::clicked, this, &QWidget::close);

    // Last month, every currency, every client; the password from the environment when set.
    const QDate hoy = QDate::currentDate();
    // From the first day of the month before the current one to the day before the first of this
    // month, which is the whole previous month. QDate handles the year change when the current
    // month is January.
    fInicial->setFecha(QDate(hoy.year(), hoy.month(), 1).addMonths(-1));
    fFinal->setFecha(QDate(hoy.year(), hoy.month(), 1).addDays(-1));
    LlenarCombo(IdMoneda, QStringLiteral("Descripcion"), QStringLiteral("IdMoneda"), QStringLiteral("Select IdMoneda, Descripcion From Monedas"));
    // The extra row is appended last and then selected, so the default is every currency.
    IdMoneda->agregarFila(QStringLiteral("TODAS LAS MONEDAS;") + TodasLasMonedas);
    IdMoneda->elegirFila(IdMoneda->count() - 1);
    // Left empty when COBROS_SMTP_CLAVE is not set.
    SmtpClave->setText(qEnvironmentVariable("COBROS_SMTP_CLAVE"));
    adjustSize();
    Centrar(this);
}

EstadosLote::Opciones frmRep_EnvioEstados::Opciones() const
{
    EstadosLote::Opciones o;
    o.inicial = fInicial->fecha();
    o.final_ = fFinal->fecha();
    // An empty currency stands for every currency in EstadosLote::Opciones.
    o.moneda = IdMoneda->tag() == TodasLasMonedas ? QString() : IdMoneda->tag();
    o.clienteInicial = ClienteInicial->text().trimmed();
    o.clienteFinal = ClienteFinal->text().trimmed();
    o.soloConSaldo = chkSaldo->isChecked();
    o.soloConMovimientos = chkMovimientos->isChecked();
    return o;
}

// Checks only the dates, their order and the currency, so MostrarRegistro can use it without
// requiring a folder or server.
bool frmRep_EnvioEstados::validarPeriodo()
{
    for (FechaMascara* fecha : {fInicial, fFinal})
        if (!fecha->fecha().isValid()) {
            MensajeError(FechaInvalida);
            fecha->setFocus();
            return false;
        }
    if (fFinal->fecha() < fInicial->fecha()) {
        MensajeError(QStringLiteral("La fecha final debe ser mayor o igual a la inicial"));
        return false;
    }
    if (IdMoneda->tag().isEmpty()) {
        MensajeError(QStringLiteral("Debe seleccionar una moneda"));
        return false;
    }
    return true;
}

bool frmRep_EnvioEstados::validar(bool paraEnviar)
{
    if (!validarPeriodo())
        return false;
    const QString carpeta = Carpeta->text().trimmed();
    // A folder is optional when sending, but if one is given it must exist.
    if (!carpeta.isEmpty() && !QFileInfo(carpeta).isDir()) {
        MensajeError(QStringLiteral("La carpeta no existe: %1").arg(carpeta));
        Carpeta->setFocus();
        return false;
    }
    // Without mail, a folder is the only output, so it is required.
    if (!paraEnviar && carpeta.isEmpty()) {
        MensajeError(QStringLiteral("Indique la carpeta de los estados de cuenta o marque \"Enviar por correo\""));
        Carpeta->setFocus();
        return false;
    }
    if (paraEnviar) {
        const QUrl url(Smtp->text().trimmed(), QUrl::StrictMode);
        const QString esquema = url.scheme().toLower();
        if (!url.isValid() || url.host().isEmpty() || (esquema != QLatin1String("smtp") && esquema != QLatin1String("smtps"))) {
            MensajeError(QStringLiteral("El servidor de correo no es válido (smtp://SERVIDOR:PUERTO o smtps://SERVIDOR:PUERTO)"));
            Smtp->setFocus();
            return false;
        }
        if (!Correo::DireccionValida(Remitente->text().trimmed())) {
            MensajeError(QStringLiteral("La dirección del remitente no es válida"));
            Remitente->setFocus();
            return false;
        }
    }
    return true;
}

// Closing the window during a run only asks for cancellation and keeps the window open. Salida is
// disabled then, but the window's own close still arrives here.
void frmRep_EnvioEstados::closeEvent(QCloseEvent* evento)
{
    if (corriendo_) {
        cancelado_ = true;
        evento->ignore();
        return;
    }
    QWidget::closeEvent(evento);
}

void frmRep_EnvioEstados::Procesar() { correr(false); }

void frmRep_EnvioEstados::ReenviarFallidos() { correr(true); }

void frmRep_EnvioEstados::correr(bool reenviar)
{
    // processEvents in the progress callback lets clicks through during a run, so a second start
    // is refused here.
    if (corriendo_)
        return;
    // Resending always goes by mail, whatever chkEnviar says.
    const bool enviar = reenviar || chkEnviar->isChecked();
    if (!validar(enviar))
        return;
    // The server's clock for the footers; a failure has been shown and nothing is done.
    const QDateTime ahora = FechaServidor();
    if (!ahora.isValid())
        return;
    const InformesCxC::Encabezado encabezado = EncabezadoDeLaSesion(ahora);
    const EstadosLote::Opciones o = Opciones();
    corriendo_ = true;
    cancelado_ = false;
    for (QPushButton* b : {cProcesar, cReenviar, cRegistro, cExcel, cSalida})
        b->setEnabled(false);
    cCancelar->setEnabled(true);
    // Between clients the screen answers: the progress shows and "Cancelar" is heard.
    const EstadosLote::Avance avance = [this](int indice, int total, const EstadosLote::Cliente& c) {
        pbAvance->setMaximum(total);
        pbAvance->setValue(indice);
        lblAvance->setText(QStringLiteral("Cliente %1 de %2: %3 %4").arg(indice + 1).arg(total).arg(c.codigo, c.nombre));
        QApplication::processEvents();
        return !cancelado_;
    };
    EstadosLote::Resumen r;
    QString error;
    // An ErrorBD thrown by either run becomes the error text shown below, with r left at its
    // default.
    try {
        if (enviar) {
            EstadosLote::Envio e;
            e.servidor.url = Smtp->text().trimmed();
            e.servidor.remitente = Remitente->text().trimmed();
            e.servidor.usuario = SmtpUsuario->text().trimmed();
            e.servidor.clave = SmtpClave->text();
            e.servidor.starttls = chkStarttls->isChecked();
            e.reenviarFallidos = reenviar;
            r = EstadosLote::Enviar(o, Carpeta->text().trimmed(), encabezado, e, avance);
        } else {
            r = EstadosLote::Generar(o, Carpeta->text().trimmed(), encabezado, avance);
        }
    } catch (const ErrorBD& e) {
        error = e.texto();
    }
    // The flag and the buttons are restored after either outcome, before any message box opens.
    corriendo_ = false;
    for (QPushButton* b : {cProcesar, cReenviar, cRegistro, cExcel, cSalida})
        b->setEnabled(true);
    cCancelar->setEnabled(false);
    if (!error.isEmpty()) {
        lblAvance->clear();
        MensajeError(error);
        return;
    }
    // A completed or cancelled run shows the bar full.
    pbAvance->setValue(pbAvance->maximum());
    QString resumen = enviar ? QStringLiteral("%1 enviados, %2 no enviados, %3 ya enviados antes, %4 clientes omitidos")
                                   .arg(r.enviados)
                                   .arg(r.fallidos)
                                   .arg(r.yaEnviados)
                                   .arg(r.omitidos)
                             : QStringLiteral("%1 archivos, %2 clientes omitidos, %3 con error").arg(r.archivos).arg(r.omitidos).arg(r.fallidos);
    if (r.cancelado)
        resumen += QStringLiteral("\nProceso cancelado");
    if (!r.detenido.isEmpty())
        resumen += QLatin1Char('\n') + r.detenido;
    // The label shows only the first line; the cancel and stop notes appear in the message box.
    lblAvance->setText(resumen.section(QLatin1Char('\n'), 0, 0));
    // After a mail run the log grid is reloaded, and this passes through validarPeriodo again.
    if (enviar)
        MostrarRegistro();
    // A non-empty detenido text turns the summary into an error message.
    if (!r.detenido.isEmpty())
        MensajeError(resumen);
    else
        MensajeInfo(resumen);
}

void frmRep_EnvioEstados::MostrarRegistro()
{
    if (!validarPeriodo())
        return;
    const EstadosLote::Opciones o = Opciones();
    QSharedPointer<const TablaDatos> datos;
    // A failure has been shown; the grid stays as it was.
    if (!DbGateway::Operacion([&] { datos = EstadosLote::Registro(o); }) || !datos)
        return;
    vsRegistro->vincular(*datos);
    vsRegistro->ajustarColumnas();
}

void frmRep_EnvioEstados::Excel()
{
    // A grid of one row or fewer is treated as having no log entries.
    if (vsRegistro->filas() <= 1) {
        MensajeError(QStringLiteral("No hay envios en el registro"));
        return;
    }
    const QString ruta = PedirArchivoLibro(this, QStringLiteral("Envio de Estados de Cuenta"));
    QString error;
    // Closing the file dialog without a path is reported as an error, and nothing is written.
    if (ruta.isEmpty())
        error = QStringLiteral("Descarga cancelada: no se eligio ningun archivo");
    else
        vsRegistro->guardarLibro(ruta, &error);
    if (!error.isEmpty()) {
        MensajeError(error);
        return;
    }
    MensajeInfo(QStringLiteral("Documento Generado"));
}
