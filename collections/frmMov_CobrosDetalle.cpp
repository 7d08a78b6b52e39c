/*
 * Shows one client's debt in its own window, over the route screen that opened it. Each time the
 * window becomes active it reads the client's documents into the grid, colouring the overdue ones
 * and summing the overdue and total balances, and then reads the client's call log into the list,
 * whose selected note shows in full below. The route's date and trimmed currency are read at each
 * load through ruta_; if the route is gone, today and an empty currency are used. "Nueva Llamada"
 * opens frmMov_CobrosLlamada for this client and currency; once it closes and this window is
 * active again, both lists are read again.
 */
#include "collections/frmMov_CobrosDetalle.h"

#include "app/AppState.h"
#include "collections/frmMov_Cobros.h"
#include "collections/frmMov_CobrosLlamada.h"
#include "data/DbGateway.h"
#include "data/Formato.h"
#include "kit/Constructores.h"
#include "kit/Grilla.h"
#include "kit/Operacion.h"
#include "kit/Pantallas.h"

#include <QDateEdit>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTreeWidget>
#include <QVBoxLayout>

// ruta_ is a QPointer, so it reads null if the route screen is deleted while this window is open.
frmMov_CobrosDetalle::frmMov_CobrosDetalle(frmMov_Cobros* ruta) : QWidget(nullptr, Qt::Window), ruta_(ruta)
{
    setObjectName(QStringLiteral("frmMov_CobrosDetalle"));
    setWindowTitle(QStringLiteral("Detalle de Deuda del Cliente"));
    // Closing deletes the window, which makes the route's detalle() null.
    setAttribute(Qt::WA_DeleteOnClose);
    CLIENTE = Kit::Etiqueta(this, "CLIENTE");
    PAGOS = Kit::Etiqueta(this, "PAGOS");
    TELEFONOS = Kit::Etiqueta(this, "TELEFONOS");
    TOTALV = Kit::Etiqueta(this, "TOTALV", QStringLiteral("0.00"));
    TOTALT = Kit::Etiqueta(this, "TOTALT", QStringLiteral("0.00"));
    for (QLabel* l : {CLIENTE, PAGOS, TELEFONOS, TOTALV, TOTALT})
        l->setStyleSheet(QStringLiteral("font-weight: bold;"));
    vsData = Kit::NuevaGrilla(this, "vsData",
                              {QStringLiteral("Transaccion"), QStringLiteral("Numero"), QStringLiteral("Fecha"), QStringLiteral("Vence"),
                               QStringLiteral("Valor"), QStringLiteral("Abonos"), QStringLiteral("Saldo"), QStringLiteral("Postfechados")},
                              {}, {Col::Valor, Col::Abonos, Col::Saldo, Col::Postfechados});
    lvData = new QTreeWidget(this);
    lvData->setObjectName(QStringLiteral("lvData"));
    lvData->setHeaderLabels({QStringLiteral("Detalle"), QStringLiteral("Fecha"), QStringLiteral("Usuario")});
    lvData->setRootIsDecorated(false);
    // The note column takes the spare width; the date and user columns are sized to their contents
    // after each read.
    lvData->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    lvData->header()->setStretchLastSection(false);
    Detalle = new QPlainTextEdit(this);
    Detalle->setObjectName(QStringLiteral("Detalle"));
    Detalle->setReadOnly(true);
    Detalle->setMaximumHeight(70);
    cLlamadas = Kit::Boton(this, "cLlamadas", QStringLiteral("Nueva Llamada"));

    auto* cliente = new QFormLayout;
    cliente->addRow(QStringLiteral("CLIENTE:"), CLIENTE);
    cliente->addRow(QStringLiteral("ENC. PAGOS:"), PAGOS);
    cliente->addRow(QStringLiteral("TELEFONOS:"), TELEFONOS);
    auto* totales = new QFormLayout;
    totales->setLabelAlignment(Qt::AlignRight);
    totales->addRow(QStringLiteral("VENCIDO:"), TOTALV);
    totales->addRow(QStringLiteral("TOTAL:"), TOTALT);
    auto* arriba = new QHBoxLayout;
    arriba->addLayout(cliente, 1);
    arriba->addLayout(totales);
    auto* abajo = new QHBoxLayout;
    abajo->addWidget(new QLabel(QStringLiteral("LLAMADAS"), this));
    abajo->addStretch();
    abajo->addWidget(cLlamadas);
    auto* capa = new QVBoxLayout(this);
    capa->addLayout(arriba);
    capa->addWidget(vsData, 3);
    capa->addLayout(abajo);
    capa->addWidget(lvData, 2);
    capa->addWidget(Detalle);

    // Shows the full note of the current call; nothing happens while the list is empty or has no
    // current item.
    auto mostrarNota = [this] {
        if (lvData->topLevelItemCount() > 0 && lvData->currentItem())
            Detalle->setPlainText(lvData->currentItem()->text(0));
    };
    connect(lvData, &QTreeWidget::itemClicked, this, mostrarNota);
    connect(lvData, &QTreeWidget::currentItemChanged, this, mostrarNota);
    connect(cLlamadas, &QPushButton::clicked, this, &frmMov_CobrosDetalle::NuevaLlamada);
    auto* salir = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    salir->setContext(Qt::WindowShortcut);
    connect(salir, &QShortcut::activated, this, &QWidget::close);
    // Read each time it becomes active: on opening and after a call.
    LecturaAlActivar::instalar(this, [this] { return CargarDocumentos() && CargarLlamadas(); });
    resize(860, 560);
}

bool frmMov_CobrosDetalle::CargarDocumentos()
{
    vsData->limpiar();
    double vencido = 0;
    double total = 0;
    // Falls back to today when the route screen no longer exists.
    const QDate hoy = ruta_ ? ruta_->tFecha->date() : QDate::currentDate();
    const QString moneda = ruta_ ? ruta_->Moneda() : QString();
    const bool leido = DbGateway::Operacion([&] {
        for (Resultado r = DbGateway::Ejecutar(QStringLiteral("Exec zevGetClientes @OPCION='N',@IDCLIENTE=") + Sql::Texto(Tag) +
                                               QStringLiteral(", @IDMONEDA=") + Sql::Texto(moneda));
             !r.fin(); r.siguiente()) {
            // Read once for both its cell and the two totals.
            const double saldo = r.numero(QStringLiteral("SALDO"));
            const int fila = vsData->agregarFila(
                {r.textoONulo(QStringLiteral("CODIGO")) + QStringLiteral(" - ") + r.textoONulo(QStringLiteral("DESCRIPCION")),
                 r.textoONulo(QStringLiteral("NUMERO")), Formato(r.valor(QStringLiteral("FECHA")), Formatos::Fecha),
                 Formato(r.valor(QStringLiteral("VENCE")), Formatos::Fecha), Formato(r.numero(QStringLiteral("VALOR")), Formatos::Montos),
                 Formato(r.numero(QStringLiteral("ABONO")), Formatos::Montos), Formato(saldo, Formatos::Montos),
                 Formato(r.numero(QStringLiteral("POSTFE_VAL")), Formatos::Montos)});
            // Due on or before the route's date: overdue.
            const QDate vence = r.fechaHora(QStringLiteral("VENCE")).date();
            // Route date the 10th: a document due on the 10th with balance 100 is overdue, one due
            // on the 11th with 50 is not, so VENCIDO shows 100 and TOTAL 150; a missing due date
            // never counts as overdue but still adds to the total.
            if (vence.isValid() && vence <= hoy) {
                for (int c = Col::Transaccion; c <= Col::Postfechados; ++c)
                    vsData->setColorCelda(fila, c, QColor(0xFF, 0xC0, 0xC0));
                vencido += saldo;
            }
            total += saldo;
        }
    });
    // Totals are written even after a failed read, from whatever rows came in before it (0.00 when
    // none).
    vsData->ajustarColumnas();
    TOTALV->setText(Formato(vencido, Formatos::Montos));
    TOTALT->setText(Formato(total, Formatos::Montos));
    return leido;
}

bool frmMov_CobrosDetalle::CargarLlamadas()
{
    // Emptied first, so a failed read leaves no stale calls.
    lvData->clear();
    const bool leido = DbGateway::Operacion([&] {
        for (Resultado r = DbGateway::Ejecutar(QStringLiteral("Exec zevGetClientes @OPCION='O', @IDCLIENTE=") + Sql::Texto(Tag)); !r.fin();
             r.siguiente())
            lvData->addTopLevelItem(new QTreeWidgetItem({r.textoONulo(QStringLiteral("NOTAS")),
                                                         Formato(r.valor(QStringLiteral("Fecha")), Formatos::FechaHora),
                                                         r.textoONulo(QStringLiteral("IDUSUARIO"))}));
    });
    // Column 0 stretches (set in the constructor), so only the date and user columns are sized
    // here.
    lvData->resizeColumnToContents(1);
    lvData->resizeColumnToContents(2);
    return leido;
}

void frmMov_CobrosDetalle::NuevaLlamada()
{
    // No parent; the currency is the route's trimmed code, or empty when the route is gone.
    auto* dialogo = new frmMov_CobrosLlamada(Tag, ruta_ ? ruta_->Moneda() : QString());
    llamada_ = dialogo;
    // If this window is destroyed first, the open call dialog is closed too.
    connect(this, &QObject::destroyed, dialogo, &QWidget::close);
    AbrirEncadenada(this, dialogo);
}

frmMov_CobrosLlamada* frmMov_CobrosDetalle::llamada() const { return llamada_.data(); }
