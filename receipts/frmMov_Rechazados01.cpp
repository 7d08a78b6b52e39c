/*
 * Lists a client's cheques in a grid and opens the chosen one in frmMov_Rechazados02. The client
 * is picked through a shared lookup that is given IdCliente as its destination, and getRechazados
 * reads the client id from IdCliente's "tag" property to fill the grid from one of two procedures
 * chosen by UsaSAP. An event filter on the client box and on the grid maps F1 or double click,
 * Enter, Escape and Down to these actions. The open detail is held in a QPointer, so detalle()
 * returns null once that window is gone.
 */
#include "receipts/frmMov_Rechazados01.h"

#include "app/AppState.h"
#include "data/DbGateway.h"
#include "kit/Constructores.h"
#include "kit/Consultas.h"
#include "kit/Grilla.h"
#include "kit/Operacion.h"
#include "kit/Pantallas.h"
#include "kit/RutinasPantalla.h"
#include "kit/zConsultas.h"
#include "receipts/frmMov_Rechazados02.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The grid's columns.
namespace Col {
// Columns are numbered in the order of the header list, IdTabla being 1 and Monto 9; the fields in
// getRechazados use the same numbers.
constexpr int Id = 1;   // hidden: the cheque's row
constexpr int Fecha = 5;
constexpr int Monto = 9;
} // namespace Col

// The type is checked first, so the cast only happens for events of the key type the caller asked
// for.
bool Tecla(QEvent* evento, QEvent::Type tipo, int tecla)
{
    return evento->type() == tipo && static_cast<QKeyEvent*>(evento)->key() == tecla;
}

} // namespace

bool UsaSAP() { return ExisteParametro(QStringLiteral("SAP")); }

frmMov_Rechazados01::frmMov_Rechazados01(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmMov_Rechazados01"));
    setWindowTitle(QStringLiteral("Operacion de Cheques Rechazados"));
    IdCliente = Kit::Caja(this, "IdCliente");
    // Read-only: the client comes only from the lookup.
    IdCliente->setReadOnly(true);
    Label1 = Kit::Etiqueta(this, "Label1",
                           QStringLiteral("Presione F1 o Doble Click para buscar un cliente, luego presionar el boton buscar para desplegar "
                                          "cheques --->"));
    Label1->setWordWrap(true);
    Label2 = Kit::Etiqueta(this, "Label2",
                           QStringLiteral("Luego seleccione un cheque de la lista desplegada y presione enter o doble click para rechazar."));
    btActualizar = Kit::Boton(this, "btActualizar", QStringLiteral("Buscar"));
    btActualizar->setToolTip(QStringLiteral("Confirmar Conciliacion y emitir reporte."));
    btRegresar = Kit::Boton(this, "btRegresar", QStringLiteral("Salir"));
    vsData = Kit::NuevaGrilla(this, "vsData",
                              {QStringLiteral("IdTabla"), QStringLiteral("Codigo"), QStringLiteral("Transaccion"), QStringLiteral("Numero"),
                               QStringLiteral("Fecha"), QStringLiteral("Banco"), QStringLiteral("Numero"), QStringLiteral("Moneda"),
                               QStringLiteral("Monto")});
    // The hidden id is what AbrirCheque passes to the detail.
    vsData->setColumnaOculta(Col::Id, true);
    vsData->setFormatoColumna(Col::Fecha, QStringLiteral("dd-MMM-yyyy"));
    vsData->setFormatoColumna(Col::Monto, QStringLiteral("#,###.##"));

    auto* cliente = new QHBoxLayout;
    cliente->addWidget(new QLabel(QStringLiteral("Cliente:"), this));
    cliente->addWidget(IdCliente, 1);
    cliente->addWidget(btActualizar);
    cliente->addWidget(btRegresar);
    auto* capa = new QVBoxLayout(this);
    capa->addLayout(cliente);
    capa->addWidget(Label1);
    capa->addWidget(Label2);
    capa->addWidget(vsData, 1);

    // Both widgets send their events through eventFilter below.
    IdCliente->installEventFilter(this);
    vsData->installEventFilter(this);
    connect(btActualizar, &QPushButton::clicked, this, &frmMov_Rechazados01::getRechazados);
    connect(btRegresar, &QPushButton::clicked, this, &QWidget::close);
    // Rows below 1 are ignored, as in the Down key handling, which starts at row 1.
    connect(vsData, &Grilla::dobleClic, this, [this](int fila, int) {
        if (fila >= 1)
            AbrirCheque();
    });
    resize(900, 480);
    Centrar(this);
}

bool frmMov_Rechazados01::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == IdCliente) {
        // Focus selects the whole text but is not consumed, so the box still takes it.
        if (evento->type() == QEvent::FocusIn)
            IdCliente->selectAll();
        // F1 acts on release and double click opens the lookup; both are consumed.
        if (evento->type() == QEvent::MouseButtonDblClick || Tecla(evento, QEvent::KeyRelease, Qt::Key_F1)) {
            buscarCliente();
            return true;
        }
        if (Tecla(evento, QEvent::KeyPress, Qt::Key_Return) || Tecla(evento, QEvent::KeyPress, Qt::Key_Enter)) {
            getRechazados();
            return true;
        }
        if (Tecla(evento, QEvent::KeyPress, Qt::Key_Escape)) {
            close();
            return true;
        }
        // Down moves to the grid only when it has a row past row 0, and puts the cursor on row 1,
        // column 2 if no row is current.
        if (Tecla(evento, QEvent::KeyRelease, Qt::Key_Down) && vsData->filas() > 1) {
            vsData->setFocus();
            if (vsData->filaActual() < 1)
                vsData->setFilaActual(1, 2);
            return true;
        }
    } else if (objeto == vsData) {
        // In the grid, Enter opens the current cheque and Escape returns to the client box.
        if (Tecla(evento, QEvent::KeyPress, Qt::Key_Return) || Tecla(evento, QEvent::KeyPress, Qt::Key_Enter)) {
            AbrirCheque();
            return true;
        }
        if (Tecla(evento, QEvent::KeyPress, Qt::Key_Escape)) {
            IdCliente->setFocus();
            return true;
        }
    }
    // Every other event goes on to QWidget.
    return QWidget::eventFilter(objeto, evento);
}

void frmMov_Rechazados01::buscarCliente()
{
    // The grid is emptied first, so the previous client's cheques are never shown beside a new
    // client.
    vsData->limpiar();
    AppState& app = App();
    // The shared AppState fields are set before AbrirConsulta opens the lookup, with this screen
    // as caller and IdCliente as destination.
    app.ConsultaTipo = 5;
    app.FormaLlamadora = this;
    app.DestinoCodigo = IdCliente;
    app.ConsultaModo = QStringLiteral("TAG2");
    AbrirConsulta(QStringLiteral("zConsultas2"));
}

void frmMov_Rechazados01::getRechazados()
{
    // Without a client there is nothing to list: said so rather than asking the server for the
    // cheques of no one.
    if (IdCliente->property("tag").toString().trimmed().isEmpty()) {
        vsData->limpiar();
        MensajeError(QStringLiteral("Seleccione primero un cliente: F1 o doble click en el cliente, luego Buscar."));
        IdCliente->setFocus();
        return;
    }
    // The client id taken from the tag is quoted through Sql::Texto for either procedure.
    const QString cliente = Sql::Texto(IdCliente->property("tag").toString());
    // Each field pairs a grid column with a result column; the date and amount use the same
    // formats set on the grid in the constructor.
    const QList<CampoGrilla> campos{Campo::Texto(1, "IdTabla"),   Campo::Texto(2, "CXC_TRANSACCION"),
                                    Campo::Texto(3, "DESCRIPCION"), Campo::Texto(4, "NUMERO"),
                                    Campo::Valor(5, "FECHA", QStringLiteral("dd-MMM-yyyy")), Campo::Texto(6, "BANCO"),
                                    Campo::Texto(7, "NUMERO_EX"),  Campo::Texto(8, "MONEDA"),
                                    Campo::Numero(9, "VALOR", QStringLiteral("#,###.##"))};
    // Cleared before either query, so a failed read leaves an empty grid.
    vsData->limpiar();
    // The SAP list is the company's; the other one is asked on the shared catalog's connection.
    if (UsaSAP()) {
        DbGateway::Operacion([&] {
            Resultado r = DbGateway::Ejecutar(QStringLiteral("Exec zevGetSapRechazados @OPCION=1, @IdCLIENTE=") + cliente);
            AgregarFilas(vsData, r, campos);
        });
    } else {
        DbGateway::OperacionComun([&] {
            Resultado r = DbGateway::Ejecutar(QStringLiteral("Exec zevGetRechazados @OPCION='A', @CLIENTE=") + cliente);
            AgregarFilas(vsData, r, campos);
        });
    }
    // The columns are resized to their contents once the rows are in.
    vsData->ajustarColumnas(1);
}

void frmMov_Rechazados01::AbrirCheque()
{
    // Nothing happens without a selected row.
    if (!vsData->haySeleccion())
        return;
    // The detail receives the hidden id of the current row as its tag.
    auto* detalle = new frmMov_Rechazados02(this, vsData->texto(vsData->filaActual(), Col::Id));
    detalle_ = detalle;
    // The detail has no parent, so it is closed explicitly when this list is destroyed.
    connect(this, &QObject::destroyed, detalle, &QWidget::close);
    AbrirEncadenada(this, detalle);
}

// The detail deletes itself on close, so this returns null once it has been closed.
frmMov_Rechazados02* frmMov_Rechazados01::detalle() const { return detalle_.data(); }
