/*
 * Collects a date range, a client checked against the server and a currency (or the every-currency
 * row), then either previews the printed statement or writes it as a workbook. Imprimir and Excel
 * both start from validar and read the screen through Opciones, which hands the choices to
 * InformesCxC. The printed report comes from InformesCxC::InformeEstadoCuenta. The workbook comes
 * from the command Opciones gives, bound to the hidden grid vsData and saved where the user picks.
 * The client lookup gets its target controls through the shared App() state before the query
 * window opens.
 */
#include "reports/frmRep_EstadoCuenta.h"

#include "app/AppState.h"
#include "data/DbGateway.h"
#include "data/Formato.h"
#include "data/Rutinas.h"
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
#include "kit/zConsultas.h"
#include "layouts/motor/Informe.h"
#include "layouts/vista/VistaPrevia.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// The same value InformesCxC uses for every currency, so the row chosen on screen and the command
// built from Opciones agree on it.
const QString frmRep_EstadoCuenta::TodasLasMonedas = InformesCxC::TodasLasMonedasEstado;

namespace {

const QString FechaInvalida = QStringLiteral("Ingrese una fecha valida");

} // namespace

frmRep_EstadoCuenta::frmRep_EstadoCuenta(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmRep_EstadoCuenta"));
    setWindowTitle(QStringLiteral("Reporte de Estado de Cuenta"));

    fInicial = Kit::Fecha(this, "fInicial");
    fFinal = Kit::Fecha(this, "fFinal");
    IdCliente = Kit::Caja(this, "IdCliente", 5);
    IdCliente->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("WWWWWW")) + 12);
    tCliente = Kit::Etiqueta(this, "tCliente");
    tCliente->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    tCliente->setMinimumWidth(260);
    IdMoneda = Kit::Lista(this, "IdMoneda");
    IdMoneda->setMinimumContentsLength(20);
    // The work grid of the workbook: never seen.
    vsData = Kit::GrillaDeTrabajo(this, "vsData");
    cImprimir = Kit::Boton(this, "cImprimir", QStringLiteral("Imprimir"));
    cExcel = Kit::Boton(this, "cExcel", QStringLiteral("Excel"));
    cSalida = Kit::Boton(this, "cSalida", QStringLiteral("Salida"));

    auto* campos = new QGridLayout;
    campos->addWidget(new QLabel(QStringLiteral("Fecha Inicial:"), this), 0, 0, Qt::AlignRight);
    campos->addWidget(fInicial, 0, 1, Qt::AlignLeft);
    campos->addWidget(new QLabel(QStringLiteral("Fecha Final:"), this), 1, 0, Qt::AlignRight);
    campos->addWidget(fFinal, 1, 1, Qt::AlignLeft);
    campos->addWidget(new QLabel(QStringLiteral("Cliente:"), this), 2, 0, Qt::AlignRight);
    auto* cliente = new QHBoxLayout;
    cliente->addWidget(IdCliente);
    cliente->addWidget(tCliente, 1);
    campos->addLayout(cliente, 2, 1);
    campos->addWidget(new QLabel(QStringLiteral("Moneda:"), this), 3, 0, Qt::AlignRight);
    campos->addWidget(IdMoneda, 3, 1, Qt::AlignLeft);
    campos->setColumnStretch(1, 1);
    QHBoxLayout* botones = Kit::FilaDeBotones({cImprimir, cExcel, cSalida});
    auto* capa = new QVBoxLayout(this);
    capa->addLayout(campos);
    capa->addStretch();
    capa->addLayout(botones);

    // Enter goes on to the next control and Esc back to the previous one; entering a date selects
    // its whole text.
    ConvencionTeclado::instalar(this);
    Validacion* validacion = Validacion::instalar(this);
    // Salida is exempt from the rules below, so the window can be left while a field is still
    // invalid.
    validacion->sinValidar(cSalida);
    for (FechaMascara* fecha : {fInicial, fFinal})
        validacion->regla(fecha, [fecha] {
            if (fecha->fecha().isValid())
                return true;
            MensajeError(FechaInvalida);
            return false;
        });
    // The client rule looks the code up on the server and fills the name beside it; see
    // validarCliente.
    validacion->regla(IdCliente, [this] { return validarCliente(); });
    // The lookup window learns its kind, its caller, the code box and the name label to fill from
    // the shared App() state, so all of these are set before AbrirConsulta opens it.
    AlPedirConsulta(IdCliente, [this] {
        AppState& app = App();
        app.ConsultaTipo = 9;
        app.FormaLlamadora = this;
        app.ConsultaModo = QStringLiteral("LBL");
        app.DestinoCodigo = IdCliente;
        app.DestinoEtiqueta = tCliente;
        AbrirConsulta(QStringLiteral("zConsultas"));
    });
    connect(cImprimir, &QPushButton::clicked, this, &frmRep_EstadoCuenta::Imprimir);
    connect(cExcel, &QPushButton::clicked, this, &frmRep_EstadoCuenta::Excel);
    connect(cSalida, &QPushButton::clicked, this, &QWidget::close);

    // The currencies, then all of them together; nothing chosen.
    LlenarCombo(IdMoneda, QStringLiteral("Descripcion"), QStringLiteral("IdMoneda"), QStringLiteral("Select IdMoneda, Descripcion From Monedas"));
    // Rows are written as text;tag, as the Tipo list of frmRep_Recibos shows, so this row shows
    // MULTIMONEDA and carries TodasLasMonedas as its tag.
    IdMoneda->agregarFila(QStringLiteral("MULTIMONEDA;") + TodasLasMonedas);
    adjustSize();
    Centrar(this);
}

// Asks the server for the typed code: a row puts its name in tCliente, and an answered query with
// no row clears both the code and the name. A query that failed inside DbGateway::Operacion leaves
// both as they were. Only an empty code box fails, so an unknown code such as "123" is cleared and
// then refused with "Cliente Invalido".
bool frmRep_EstadoCuenta::validarCliente()
{
    bool existe = false;
    const bool hecho = DbGateway::Operacion([&] {
        const Resultado r =
            DbGateway::Ejecutar(QStringLiteral("EXEC zevGetClientes @OPCION = 'I', @IDCLIENTE=") + Sql::Texto(IdCliente->text()));
        existe = r.filas() > 0;
        if (existe)
            tCliente->setText(r.texto(QStringLiteral("NOMBRE")));
    });
    if (hecho && !existe) {
        IdCliente->clear();
        tCliente->clear();
    }
    if (IdCliente->text().isEmpty()) {
        MensajeError(QStringLiteral("Cliente Invalido"));
        return false;
    }
    return true;
}

InformesCxC::OpcionesEstadoCuenta frmRep_EstadoCuenta::Opciones() const
{
    InformesCxC::OpcionesEstadoCuenta o;
    o.inicial = fInicial->fecha();
    o.final_ = fFinal->fecha();
    o.cliente = IdCliente->text();
    o.moneda = IdMoneda->tag();
    o.textoMoneda = IdMoneda->texto();
    return o;
}

// Checks the client, the currency, each date and then the range, in that order, and stops at the
// first failure with its message. The client is judged by the name label, which only a successful
// lookup fills, not by the code box. Equal dates pass; only a final date before the initial one is
// refused.
bool frmRep_EstadoCuenta::validar()
{
    if (tCliente->text().isEmpty()) {
        MensajeError(QStringLiteral("Debe seleccionar un cliente"));
        return false;
    }
    if (IdMoneda->tag().isEmpty()) {
        MensajeError(QStringLiteral("Debe seleccionar una moneda"));
        return false;
    }
    // A date box that never had the focus has not been checked yet.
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
    return true;
}

void frmRep_EstadoCuenta::Imprimir()
{
    if (!validar())
        return;
    // The every-currency row has no printed layout, so it stops here with a message and never
    // reaches InformeEstadoCuenta.
    if (IdMoneda->tag() == TodasLasMonedas) {
        MensajeError(QStringLiteral("Esta opcion solo esta activa en exportar a Excel"));
        return;
    }
    // The server's clock for the footer; a failure has been shown and nothing is printed.
    const QDateTime ahora = FechaServidor();
    if (!ahora.isValid())
        return;
    const InformesCxC::Encabezado encabezado = EncabezadoDeLaSesion(ahora);
    std::shared_ptr<Motor::Informe> informe = InformesCxC::InformeEstadoCuenta(Opciones(), encabezado);
    // A failed command has been shown in the "Error" box and no preview opens.
    Motor::MostrarInforme(informe);
}

void frmRep_EstadoCuenta::Excel()
{
    if (!validar())
        return;
    const bool todas = IdMoneda->tag() == TodasLasMonedas;
    const QString comando = Opciones().comandoLibro();
    QSharedPointer<const TablaDatos> datos;
    // A failure has been shown; no file is asked for or written.
    if (!DbGateway::Operacion([&] { datos = DbGateway::Ejecutar(comando).compartir(); }) || !datos)
        return;
    // Every column's format is cleared first, so formats left by an earlier export,
    // single-currency or every-currency, do not carry over to columns this shape leaves
    // unformatted.
    for (int c = 0; c < vsData->columnas(); ++c)
        vsData->setFormatoColumna(c, QString());
    const InformesCxC::FormaLibro forma = InformesCxC::FormaLibroEstadoCuenta(todas);
    for (auto c = forma.formatos.cbegin(); c != forma.formatos.cend(); ++c)
        vsData->setFormatoColumna(c.key(), c.value());
    vsData->vincular(*datos);

    // The window stays disabled through the file dialog and the save, and is enabled again before
    // either message. A cancelled dialog takes the same error path as a failed save, so nothing is
    // written and no success is shown.
    setEnabled(false);
    const QString ruta = PedirArchivoLibro(this, QStringLiteral("Estado de Cuenta"));
    QString error;
    if (ruta.isEmpty())
        error = QStringLiteral("Descarga cancelada: no se eligio ningun archivo");
    else
        vsData->guardarLibro(ruta, &error);
    setEnabled(true);
    if (!error.isEmpty()) {
        MensajeError(error);
        return;
    }
    MensajeInfo(QStringLiteral("Documento Generado"));
}
