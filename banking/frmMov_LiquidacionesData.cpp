/*
 * Lists the documents of the dispatch whose number is in Tag, as returned by zevGetDespachos with
 * option 02. Enter or a double-click on a document row calls AbrirRecibo, which opens a cash
 * receipt only for a document whose IdTipoPago is 1. LecturaAlActivar calls LlenarDocumentos each
 * time the window becomes active, so closing a receipt refreshes the list. The window deletes
 * itself on close, and its destruction also closes any receipt it opened.
 */
#include "banking/frmMov_LiquidacionesData.h"

#include "app/AppState.h"
#include "data/ComandoSql.h"
#include "data/Rutinas.h"
#include "kit/Constructores.h"
#include "kit/Controles.h"
#include "kit/Grilla.h"
#include "kit/Pantallas.h"
#include "kit/zCommon.h"
#include "receipts/frmMov_Recibos.h"

#include <QEvent>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace {

// "exec zevGetDespachos @Opcion='02', @Numero=5001"
QString DocumentosDelDespacho(const QString& despacho)
{
    return ComandoSql(QStringLiteral("exec zevGetDespachos @Opcion='02'"), QStringLiteral(", ")).numero("Numero", ValorNumerico(despacho));
}

// The form of payment of a document paid on delivery.
constexpr double ContraEntrega = 1;

} // namespace

frmMov_LiquidacionesData::frmMov_LiquidacionesData(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmMov_LiquidacionesData"));
    setWindowTitle(QStringLiteral("Liquidacion de Rutas"));
    setAttribute(Qt::WA_DeleteOnClose);
    Toolbar1 = new BarraHerramientas(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->agregarBoton(QStringLiteral("S"), QStringLiteral("Salida"), QStringLiteral("Regresar"), DibujarAccion(Accion::Regresar));
    connect(Toolbar1, &BarraHerramientas::botonPulsado, this, [this](const QString& clave) {
        if (clave == QLatin1String("S"))
            close();
    });
    vsData = Kit::NuevaGrilla(this, "vsData",
                              {QStringLiteral("Serie"), QStringLiteral("Numero"), QStringLiteral("Fecha"), QStringLiteral("Cliente"),
                               QStringLiteral("IdTipoPago"), QStringLiteral("Forma de Pago")});
    vsData->setFormatoColumna(ColDocumentos::Fecha, Formatos::Fecha);

    auto* capa = new QVBoxLayout(this);
    capa->addWidget(Toolbar1);
    capa->addWidget(vsData, 1);

    // The filter sees the grid's key presses first, so Enter can open a receipt.
    vsData->installEventFilter(this);
    connect(vsData, &Grilla::dobleClic, this, [this](int fila, int) {
        // A double-click on row 0 is ignored; only rows from 1 up are documents.
        if (fila >= 1)
            AbrirRecibo();
    });
    // Read each time it becomes active: on opening and when the receipt closes.
    LecturaAlActivar::instalar(this, [this] { return LlenarDocumentos(); });
    resize(820, 460);
}

bool frmMov_LiquidacionesData::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == vsData && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            AbrirRecibo();
            // Returning true consumes Enter, so the grid never handles that key itself.
            return true;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

bool frmMov_LiquidacionesData::LlenarDocumentos()
{
    // The result of LlenarGrilla is passed back unchanged, so a failed read makes this return
    // false.
    return LlenarGrilla(vsData, DocumentosDelDespacho(Tag),
                        {Campo::Texto(ColDocumentos::Serie, "Serie"), Campo::Texto(ColDocumentos::Numero, "Numero"),
                         Campo::Valor(ColDocumentos::Fecha, "Fecha", Formatos::Fecha), Campo::Texto(ColDocumentos::Cliente, "Cliente"),
                         Campo::Texto(ColDocumentos::IdTipoPago, "IdTipoPago"), Campo::Texto(ColDocumentos::TipoPago, "TipoPago")});
}

void frmMov_LiquidacionesData::AbrirRecibo()
{
    // The type column's text is read as a number, so "1" opens a receipt and "2" or an empty cell
    // returns here.
    if (!vsData->haySeleccion() || ValorNumerico(vsData->texto(vsData->filaActual(), ColDocumentos::IdTipoPago)) != ContraEntrega)
        return;
    // Nothing of the document goes with it: the cashier enters the receipt there. Opened from
    // here it gives the focus back to this list when it closes, not to the menu.
    auto* recibo = new frmMov_Recibos;
    recibo->setAttribute(Qt::WA_DeleteOnClose);
    recibo->Tag = QStringLiteral("1");
    // The QPointer clears itself once the receipt deletes itself on close, so recibo() then
    // returns null.
    recibo_ = recibo;
    // If this list is destroyed first, the receipt is closed too, which deletes it through
    // WA_DeleteOnClose.
    connect(this, &QObject::destroyed, recibo, &QWidget::close);
    AbrirEncadenada(this, recibo);
}

frmMov_Recibos* frmMov_LiquidacionesData::recibo() const { return recibo_.data(); }
