/*
 * Shows a collector's route: a filter row (date, currency and two S/N flags), a search box and a
 * grid of clients, each row coloured by the ESTADO the server sends, with a legend of the same
 * colours below. Filtrar and Buscar build a zevGetClientes command from the same parameters and
 * hand it to llenar, which refills the grid. Enter or a double-click on a data row opens
 * frmMov_CobrosDetalle for that client, passing this screen so the detail can read the route's
 * date and currency back through tFecha and Moneda.
 */
#include "collections/frmMov_Cobros.h"

#include "app/AppState.h"
#include "collections/ListasCobros.h"
#include "collections/frmMov_CobrosDetalle.h"
#include "data/DbGateway.h"
#include "kit/Constructores.h"
#include "kit/Grilla.h"
#include "kit/Listas.h"
#include "kit/Operacion.h"
#include "kit/Pantallas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace {
// One client state: the code as it comes in ESTADO, its cell colour and its legend text.
struct Estado {
    int codigo;
    QColor color;
    const char* leyenda;
};
// This single table feeds both ColorEstado and the legend, so a state added here is coloured and
// explained.
const Estado Estados[] = {{1, QColor(0x00, 0xFF, 0x00), "Con llamada a la fecha"},
                          {2, QColor(0xFF, 0x80, 0x00), "Pago confirmado a la fecha"},
                          {3, QColor(0xFF, 0xFF, 0x00), "Con llamada y pago confirmado a la fecha"},
                          {4, QColor(0x00, 0xFF, 0xFF), "Solicita se le llame en esta fecha"}};
} // namespace

// A linear search of Estados: 3 gives yellow; 0 or 5 give an invalid QColor, and llenar then
// leaves the row uncoloured.
QColor frmMov_Cobros::ColorEstado(int estado)
{
    for (const Estado& e : Estados)
        if (e.codigo == estado)
            return e.color;
    return QColor();
}

frmMov_Cobros::frmMov_Cobros(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmMov_Cobros"));
    setWindowTitle(QStringLiteral("Cobros"));
    tFecha = SelectorFecha(this, "tFecha");
    tMoneda = new QComboBox(this);
    tMoneda->setObjectName(QStringLiteral("tMoneda"));
    Todos = Kit::Casilla(this, "Todos", QStringLiteral("Mostrar cartera completa"));
    SinDia = Kit::Casilla(this, "SinDia", QStringLiteral("Mostrar clientes sin dia de pago Asignado"));
    cFiltro = Kit::Boton(this, "cFiltro", QStringLiteral("Aplicar Filtro"));
    Consulta = Kit::Caja(this, "Consulta", 50);
    Consulta->setPlaceholderText(QStringLiteral("Buscar un cliente por nombre o codigo"));
    // Created, but kept hidden.
    QLabel* pista = Kit::Etiqueta(this, "Label3", QStringLiteral("Para buscar un solo cliente ingrese el nombre o el codigo y presione enter."));
    pista->setVisible(false);
    // Grid columns are numbered from 1 (Col::Codigo) and data rows from 1: row 0 is skipped by the
    // double-click and by llenar's first selection.
    vsData = Kit::NuevaGrilla(this, "vsData", {QStringLiteral("Codigo"), QStringLiteral("Cliente"), QStringLiteral("Enc. Pagos"),
                                               QStringLiteral("Telefonos")});
    vsData->setSelectionBehavior(QAbstractItemView::SelectRows);

    auto* filtro = new QGridLayout;
    filtro->addWidget(new QLabel(QStringLiteral("Fecha:"), this), 0, 0);
    filtro->addWidget(tFecha, 0, 1);
    filtro->addWidget(new QLabel(QStringLiteral("Moneda:"), this), 0, 2);
    filtro->addWidget(tMoneda, 0, 3);
    filtro->addWidget(cFiltro, 0, 4);
    filtro->addWidget(Todos, 1, 0, 1, 2);
    filtro->addWidget(SinDia, 1, 2, 1, 3);
    // The empty stretching column keeps the filter widgets packed to the left.
    filtro->setColumnStretch(5, 1);
    auto* leyenda = new QHBoxLayout;
    for (const Estado& e : Estados) {
        auto* muestra = new QFrame(this);
        muestra->setFixedSize(16, 16);
        // e.color.name() gives the colour as #rrggbb for the style sheet.
        muestra->setStyleSheet(QStringLiteral("background: %1; border: 1px solid #7a7a7a;").arg(e.color.name()));
        leyenda->addWidget(muestra);
        leyenda->addWidget(new QLabel(QString::fromUtf8(e.leyenda), this));
        leyenda->addSpacing(10);
    }
    leyenda->addStretch();
    auto* capa = new QVBoxLayout(this);
    capa->addLayout(filtro);
    capa->addWidget(Consulta);
    capa->addWidget(vsData, 1);
    capa->addLayout(leyenda);

    connect(cFiltro, &QPushButton::clicked, this, &frmMov_Cobros::Filtrar);
    connect(Consulta, &QLineEdit::returnPressed, this, &frmMov_Cobros::Buscar);
    // Catches keys on the grid so Enter opens the detail (see eventFilter).
    vsData->installEventFilter(this);
    connect(vsData, &Grilla::dobleClic, this, [this](int fila, int) {
        // Row 0 holds no client.
        if (fila >= 1)
            AbrirDetalle();
    });
    // Esc anywhere in the screen closes it.
    auto* salir = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // WindowShortcut: Esc works wherever the focus is inside this window.
    salir->setContext(Qt::WindowShortcut);
    connect(salir, &QShortcut::activated, this, &QWidget::close);

    // Load.
    CargarMonedas(tMoneda);
    // Nothing is read on opening except the currencies; the grid fills only on Filtrar or Buscar.
    vsData->limpiar();
    vsData->ajustarColumnas();
    resize(860, 520);
    Centrar(this);
}

bool frmMov_Cobros::eventFilter(QObject* objeto, QEvent* evento)
{
    // Both the main Return key and the keypad Enter; returning true keeps the grid from handling
    // the key itself.
    if (objeto == vsData && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            AbrirDetalle();
            return true;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

// For an item "USD  - Dolares" Moneda5 gives "USD  " and Moneda gives "USD": the five characters
// go into the grid's commands, the trimmed code to the detail and call screens.
QString frmMov_Cobros::Moneda5() const { return tMoneda->currentText().left(5); }

QString frmMov_Cobros::Moneda() const { return Moneda5().trimmed(); }

QString frmMov_Cobros::parametros() const
{
    // A checked box sends 'S', an unchecked one 'N'.
    auto sn = [](const QCheckBox* c) { return Sql::Texto(c->isChecked() ? QStringLiteral("S") : QStringLiteral("N")); };
    // The shared tail of both commands; the collector is always the current user.
    return QStringLiteral("@FECHA = ") + Sql::Fecha(tFecha->date()) + QStringLiteral(",@TODOS = ") + sn(Todos) +
           QStringLiteral(",@SINDIA = ") + sn(SinDia) + QStringLiteral(",@IDMONEDA=") + Sql::Texto(Moneda5()) +
           QStringLiteral(",@IDCOBRADOR = ") + Sql::Texto(App().UsuarioActual);
}

void frmMov_Cobros::Filtrar() { llenar(QStringLiteral("Exec zevGetClientes @OPCION='M',") + parametros()); }

void frmMov_Cobros::Buscar()
{
    // The search text comes first, then the same filter values, so a search still keeps to the
    // chosen date, currency and flags.
    llenar(QStringLiteral("Exec zevGetClientes @OPCION='02',@Consulta=") + Sql::Texto(Consulta->text()) + QLatin1Char(',') + parametros());
}

void frmMov_Cobros::llenar(const QString& comando)
{
    // Emptied before the read: a failed read leaves the grid empty, not showing the previous list.
    vsData->limpiar();
    DbGateway::Operacion([&] {
        for (Resultado r = DbGateway::Ejecutar(comando); !r.fin(); r.siguiente()) {
            const int fila = vsData->agregarFila({r.textoONulo(QStringLiteral("CODIGO")), r.textoONulo(QStringLiteral("NOMBRE")),
                                                  r.textoONulo(QStringLiteral("PAGOS")), r.textoONulo(QStringLiteral("TELEFONO"))});
            // Each of the four cells of the row gets the state colour, from Codigo to Telefonos.
            const QColor color = ColorEstado(int(r.entero(QStringLiteral("ESTADO"))));
            if (color.isValid())
                for (int c = Col::Codigo; c <= Col::Telefonos; ++c)
                    vsData->setColorCelda(fila, c, color);
        }
    });
    vsData->ajustarColumnas();
    // More than one row means at least one client came back; the first is made current so Enter
    // works at once.
    if (vsData->filas() > 1)
        vsData->setFilaActual(1, Col::Codigo);
}

void frmMov_Cobros::AbrirDetalle()
{
    if (!vsData->haySeleccion())
        return;
    const int fila = vsData->filaActual();
    // A window of its own that knows the route (its date and currency), not a child of it.
    auto* detalle = new frmMov_CobrosDetalle(this);
    // The client code the detail uses for its reads and hands on to a new call.
    detalle->Tag = vsData->texto(fila, Col::Codigo);
    detalle->CLIENTE->setText(vsData->texto(fila, Col::Codigo) + QStringLiteral(" - ") + vsData->texto(fila, Col::Cliente));
    detalle->PAGOS->setText(vsData->texto(fila, Col::Pagos));
    detalle->TELEFONOS->setText(vsData->texto(fila, Col::Telefonos));
    // A QPointer, so detalle() gives null once the detail closes and deletes itself.
    detalle_ = detalle;
    // Closing this screen's object closes the detail too.
    connect(this, &QObject::destroyed, detalle, &QWidget::close);
    AbrirEncadenada(this, detalle);
}

frmMov_CobrosDetalle* frmMov_Cobros::detalle() const { return detalle_.data(); }
