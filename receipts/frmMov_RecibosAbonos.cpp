// The application tab of the cash receipt: the client's open documents, the documents the receipt
// is applied to, and the amount still free to apply. Each application and each removal goes to
// the server at once; the tab then reloads what the server holds.

#include "kit/Operacion.h"
#include "kit/RutinasPantalla.h"
#include "receipts/frmMov_Recibos.h"

#include "app/AppState.h"
#include "data/DbGateway.h"
#include "kit/Dialogos.h"
#include "data/Formato.h"
#include "kit/Grilla.h"
#include "data/Respuestas.h"
#include "data/Rutinas.h"

#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

namespace {
const QString kMontos = QStringLiteral("##,##0.00");
const QString kFecha = QStringLiteral("dd-MMM-yyyy");

// A cell reads as a number when all of it does (thousands separators and blanks aside).
bool esNumero(const QString& texto)
{
    // Commas are removed and blanks trimmed before parsing: "1,250.50" counts as a number, "12a"
    // does not.
    QString t = texto;
    t.remove(QLatin1Char(','));
    t = t.trimmed();
    bool ok = false;
    t.toDouble(&ok);
    return ok;
}
} // namespace

void frmMov_Recibos::ReglaPestanas(int pestana)
{
    // The application tab (3) needs a client and sends the operator back to tab 0. Any other tab
    // change reaches CargarSaldos.
    if (pestana == 3 && IdCliente->text().isEmpty()) {
        MensajeError(QStringLiteral("Debe seleccionar un cliente"));
        SSTab1->setCurrentIndex(0);
        return;
    }
    CargarSaldos();
}

void frmMov_Recibos::CargarSaldos()
{
    // The grid is rebuilt only when flagged. A failed read leaves the flag set, so the next call
    // retries.
    if (RecargarSaldos) {
        vsSaldos->limpiar();
        const bool leido = DbGateway::Operacion([&] {
            const QString comando = QStringLiteral("Exec zevGetClientes @Opcion='03', @IdCliente=") + Sql::Texto(IdCliente->text()) +
                                    QStringLiteral(", @IdMoneda=") + Sql::Texto(MonedaRecibo);
            // Each list entry goes into the next column from 1 on: 1 series, 3 number, 5 balance,
            // 6 amount applied. AbonarDocumento, AbonarDisponible and alEditarAbono rely on these
            // columns.
            for (Resultado r = DbGateway::Ejecutar(comando); !r.fin(); r.siguiente())
                vsSaldos->agregarFila({r.textoONulo(QStringLiteral("CxC_Transaccion")), r.textoONulo(QStringLiteral("Descripcion")),
                                       r.textoONulo(QStringLiteral("Numero")), Formato(r.valor(QStringLiteral("Fecha")), kFecha),
                                       Formato(r.numero(QStringLiteral("Saldo")), kMontos),
                                       Formato(ValorNumerico(r.valor(QStringLiteral("Abono"))), kMontos),
                                       r.textoONulo(QStringLiteral("FelSerie")), r.textoONulo(QStringLiteral("FelNumero"))});
        });
        if (leido)
            RecargarSaldos = false;
    }
    vsSaldos->ajustarColumnas();
    // The first data row is selected so AbonarDisponible has a row to work on.
    if (vsSaldos->filas() > 1)
        vsSaldos->setFilaActual(1, 1);
}

void frmMov_Recibos::CargarAbonos()
{
    vsAbonos->limpiar();
    DbGateway::Operacion([&] {
        // Applications fill columns 1 to 7; EliminarAbono reads the number from 2 and the series
        // from 7.
        for (Resultado r = DbGateway::Ejecutar(QStringLiteral("Exec zevGetCobrosRecibos @Opcion='05', @Cxc_Transaccion=") +
                                               Sql::Texto(serie()) + QStringLiteral(", @Numero=") + numeroComando());
             !r.fin(); r.siguiente())
            vsAbonos->agregarFila({r.textoONulo(QStringLiteral("Descripcion")), r.textoONulo(QStringLiteral("Numero_Abo")),
                                   Formato(r.numero(QStringLiteral("Valor")), kMontos), Formato(r.valor(QStringLiteral("Fecha")), kFecha),
                                   r.textoONulo(QStringLiteral("FelSerie")), r.textoONulo(QStringLiteral("FelNumero")),
                                   r.textoONulo(QStringLiteral("CXC_Transaccion_Abo"))});
        Resultado saldo = DbGateway::Ejecutar(QStringLiteral("Exec zevGetCobrosRecibos @Opcion='06', @Cxc_Transaccion=") +
                                              Sql::Texto(serie()) + QStringLiteral(", @Numero=") + numeroComando());
        // With no row returned, nothing is free to apply.
        Disponible = saldo.fin() ? 0 : saldo.numero(QStringLiteral("Saldo"));
    });
    lDisponible->setText(QStringLiteral("DISPONIBLE: ") + Formato(Disponible, kMontos));
    vsAbonos->ajustarColumnas();
}

void frmMov_Recibos::AbonarDisponible()
{
    if (!vsSaldos->haySeleccion())
        return;
    // The document's balance, capped by what is free: a balance of 300 with 120 available applies
    // 120.
    double monto = vsSaldos->valor(vsSaldos->filaActual(), 5);
    if (monto > Disponible)
        monto = Disponible;
    AbonarDocumento(monto);
}

void frmMov_Recibos::alEditarAbono(int fila, int columna)
{
    // Only edits to the amount column (6) of a data row are handled.
    if (columna != 6 || fila < 1 || fila >= vsSaldos->filas())
        return;
    const QString texto = vsSaldos->texto(fila, 6);
    // Text that is no number is reset to 0.00 and nothing is sent.
    if (!esNumero(texto)) {
        vsSaldos->setTexto(fila, 6, QStringLiteral("0.00"));
        return;
    }
    const double monto = ValorNumerico(texto);
    if (monto > Disponible) {
        MensajeError(QStringLiteral("No puede abonar mas que el monto disponible"));
        vsSaldos->setTexto(fila, 6, QStringLiteral("0.00"));
        return;
    }
    if (vsSaldos->valor(fila, 5) < monto) {
        MensajeError(QStringLiteral("No puede abonar mas que el saldo del documento seleccionado"));
        vsSaldos->setTexto(fila, 6, QStringLiteral("0.00"));
        return;
    }
    // The edited row becomes current because AbonarDocumento reads the current row.
    vsSaldos->setFilaActual(fila, 6);
    AbonarDocumento(monto);
}

void frmMov_Recibos::enviarYRecargar(const QString& comando)
{
    // A refusal is said, not left for the operator to notice in the reloaded grids.
    QString rechazo;
    // TextoRechazo gives the server's refusal, if any. A refusal is shown but the grids still
    // reload; only a failed operation skips the reload.
    const bool enviado = DbGateway::Operacion([&] { rechazo = TextoRechazo(DbGateway::Ejecutar(comando)); });
    if (!rechazo.isEmpty())
        MensajeError(rechazo);
    if (!enviado)
        return;
    // The flag forces CargarSaldos to read the balances again instead of keeping the grid.
    RecargarSaldos = true;
    CargarSaldos();
    CargarAbonos();
}

void frmMov_Recibos::AbonarDocumento(double monto)
{
    // Nothing is sent while the free amount is zero or less.
    if (!(Disponible > 0)) {
        MensajeError(QStringLiteral("No hay disponibilidad para efectuar mas abonos"));
        return;
    }
    const int fila = vsSaldos->filaActual();
    // With no data row selected, nothing is sent.
    if (fila < 1)
        return;
    // The document comes from column 1 (series) and column 3 (number, cut to an integer) of the
    // selected row.
    const QString comando = QStringLiteral("Exec zevSetCobrosRecibos @Opcion='04',@Cxc_Transaccion=") + Sql::Texto(serie()) +
                            QStringLiteral(",@Numero=") + numeroComando() + QStringLiteral(",@IdCliente=") + Sql::Texto(IdCliente->text()) +
                            QStringLiteral(",@CCAbo=") + Sql::Texto(vsSaldos->texto(fila, 1)) +
                            QStringLiteral(",@NumAbo=") + Sql::Numero(qint64(ValorNumerico(vsSaldos->texto(fila, 3)))) +
                            QStringLiteral(",@Valor=") + Sql::Numero(monto);
    enviarYRecargar(comando);
    vsSaldos->setFocus();
}

void frmMov_Recibos::EliminarAbono()
{
    if (!vsAbonos->haySeleccion())
        return;
    if (Dialogos().mensaje(this, QStringLiteral("Eliminar"), QStringLiteral("Desea eliminar el Abono?"),
                           ServicioDialogos::Icono::Pregunta, ServicioDialogos::Si | ServicioDialogos::No) != ServicioDialogos::Si)
        return;
    const int fila = vsAbonos->filaActual();
    // The application is identified by its series in column 7 and its number in column 2, and the
    // request carries the current user.
    const QString comando = QStringLiteral("Exec zevSetCobrosRecibos @Opcion='10',@Cxc_Transaccion=") + Sql::Texto(serie()) +
                            QStringLiteral(",@Numero=") + numeroComando() + QStringLiteral(",@CCAbo=") + Sql::Texto(vsAbonos->texto(fila, 7)) +
                            QStringLiteral(",@NumAbo=") + Sql::Numero(qint64(ValorNumerico(vsAbonos->texto(fila, 2)))) +
                            QStringLiteral(",@IdUsuario=") + Sql::Texto(App().UsuarioActual);
    enviarYRecargar(comando);
    vsAbonos->setFocus();
}
