// The application tab of a receipt or a credit note: the client's open documents, the documents
// the credit is applied to, and the amount still free to apply. Each application and each removal goes to
// the server at once; the tab then reloads what the server holds.

#include "kit/Operacion.h"
#include "kit/RutinasPantalla.h"
#include "receipts/DocumentoCredito.h"

#include "app/AppState.h"
#include "data/ComandoSql.h"
#include "kit/Dialogos.h"
#include "data/Formato.h"
#include "kit/Grilla.h"
#include "data/Rutinas.h"

#include <QDate>
#include <QLocale>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <algorithm>

namespace {

// A cell reads as a number when all of it does (thousands separators and blanks aside).
bool esNumero(const QString& texto)
{
    // Commas are dropped before parsing, so "1,250.50" reads as 1250.50 and passes, while "12a" or
    // an empty cell fails.
    QString t = texto;
    t.remove(QLatin1Char(','));
    t = t.trimmed();
    bool ok = false;
    t.toDouble(&ok);
    return ok;
}
} // namespace

// Index 3 is the "[F9] Abonos" tab; without a client it sends the cashier back to the first tab
// and loads nothing. Any other tab still goes on to CargarSaldos.
void DocumentoCredito::ReglaPestanas(int pestana)
{
    if (pestana == 3 && IdCliente->text().isEmpty()) {
        MensajeError(QStringLiteral("Debe seleccionar un cliente"));
        SSTab1->setCurrentIndex(0);
        return;
    }
    CargarSaldos();
}

// The server is asked only while RecargarSaldos is set; it lists the client's open documents in
// the receipt's currency. The flag is cleared only when LlenarGrilla succeeds, so a failed read is
// tried again on the next call.
void DocumentoCredito::CargarSaldos()
{
    // A reload fits the columns itself; they are fitted in every case.
    if (!RecargarSaldos)
        vsSaldos->ajustarColumnas();
    else if (LlenarGrilla(vsSaldos,
                          ComandoSql(QStringLiteral("Exec zevGetClientes @Opcion='03'"), QStringLiteral(", "))
                              .texto("IdCliente", IdCliente->text())
                              .texto("IdMoneda", MonedaRecibo),
                          {Campo::Texto(ColSaldos::Cxc, "CxC_Transaccion"), Campo::Texto(ColSaldos::Transaccion, "Descripcion"),
                           Campo::Texto(ColSaldos::Numero, "Numero"), Campo::Valor(ColSaldos::Fecha, "Fecha", Formatos::Fecha),
                           Campo::Numero(ColSaldos::Saldo, "Saldo", Formatos::Montos),
                           Campo::NumeroONulo(ColSaldos::Abono, "Abono", Formatos::Montos),
                           Campo::Texto(ColSaldos::FelSerie, "FelSerie"), Campo::Texto(ColSaldos::FelNumero, "FelNumero")}))
        RecargarSaldos = false;
    // Row 0 is the fixed header row; when there are data rows and none is current, the first one
    // is chosen, because F3 and typed applications act on the current row.
    if (vsSaldos->filas() > 1 && vsSaldos->filaActual() < 1)
        vsSaldos->setFilaActual(1);
}

// Both reads run in one DbGateway::Operacion: option 05 lists the applications already stored,
// option 06 gives the amount still free. When 06 returns no row, Disponible becomes 0.
void DocumentoCredito::CargarAbonos()
{
    vsAbonos->limpiar();
    DbGateway::Operacion([&] {
        Resultado r = DbGateway::Ejecutar(consulta("05"));
        AgregarFilas(vsAbonos, r,
                     {Campo::Texto(ColAbonos::Transaccion, "Descripcion"), Campo::Texto(ColAbonos::Numero, "Numero_Abo"),
                      Campo::Numero(ColAbonos::Abono, "Valor", Formatos::Montos),
                      Campo::Valor(ColAbonos::FechaAbono, "Fecha", Formatos::Fecha), Campo::Texto(ColAbonos::FelSerie, "FelSerie"),
                      Campo::Texto(ColAbonos::FelNumero, "FelNumero"), Campo::Texto(ColAbonos::CcTranAbo, "CXC_Transaccion_Abo")});
        Resultado saldo = DbGateway::Ejecutar(consulta("06"));
        Disponible = saldo.fin() ? 0 : saldo.numero(QStringLiteral("Saldo"));
    });
    lDisponible->setText(QStringLiteral("DISPONIBLE: ") + Formato(Disponible, Formatos::Montos));
    vsAbonos->ajustarColumnas();
}

void DocumentoCredito::AbonarDisponible()
{
    if (!vsSaldos->haySeleccion())
        return;
    double monto = vsSaldos->valor(vsSaldos->filaActual(), ColSaldos::Saldo);
    if (monto > Disponible)
        monto = Disponible;
    AbonarDocumento(monto);
}

// Only a typed value in the Abono column of a data row is handled. Text that is not a number, an
// amount above Disponible or one above the row's balance resets the cell to 0.00. For example,
// with 200.00 available, a balance of 150.00 and 180 typed, the balance message is shown.
void DocumentoCredito::alEditarAbono(int fila, int columna)
{
    if (columna != ColSaldos::Abono || fila < 1 || fila >= vsSaldos->filas())
        return;
    const QString texto = vsSaldos->texto(fila, ColSaldos::Abono);
    if (!esNumero(texto)) {
        vsSaldos->setTexto(fila, ColSaldos::Abono, QStringLiteral("0.00"));
        return;
    }
    const double monto = ValorNumerico(texto);
    if (monto > Disponible) {
        MensajeError(QStringLiteral("No puede abonar mas que el monto disponible"));
        vsSaldos->setTexto(fila, ColSaldos::Abono, QStringLiteral("0.00"));
        return;
    }
    if (vsSaldos->valor(fila, ColSaldos::Saldo) < monto) {
        MensajeError(QStringLiteral("No puede abonar mas que el saldo del documento seleccionado"));
        vsSaldos->setTexto(fila, ColSaldos::Abono, QStringLiteral("0.00"));
        return;
    }
    // The row is made current because AbonarDocumento takes its row from the current one.
    vsSaldos->setFilaActual(fila, ColSaldos::Abono);
    AbonarDocumento(monto);
}

void DocumentoCredito::enviarYRecargar(const QString& comando)
{
    // A refusal is said, not left for the operator to notice in the grids; it changed nothing,
    // so the grids stay as they are.
    if (!DbGateway::Guardar(comando))
        return;
    recargarAbonos();
}

void DocumentoCredito::recargarAbonos()
{
    // The cashier goes on from the rows he was on.
    const int filaSaldos = vsSaldos->filaActual();
    const int filaAbonos = vsAbonos->filaActual();
    // Setting the flag is what makes CargarSaldos query the server instead of only fitting the
    // columns.
    RecargarSaldos = true;
    CargarSaldos();
    CargarAbonos();
    // The rows are clamped to the last data row, since the reload can return fewer rows: row 5 in
    // a grid now of 4 rows becomes row 3.
    if (filaSaldos >= 1 && vsSaldos->filas() > 1)
        vsSaldos->setFilaActual(qMin(filaSaldos, vsSaldos->filas() - 1));
    if (filaAbonos >= 1 && vsAbonos->filas() > 1)
        vsAbonos->setFilaActual(qMin(filaAbonos, vsAbonos->filas() - 1));
}

// Nothing is sent unless some amount is free and a data row is current; the focus returns to the
// balances grid either way.
void DocumentoCredito::AbonarDocumento(double monto)
{
    if (!(Disponible > 0)) {
        MensajeError(QStringLiteral("No hay disponibilidad para efectuar mas abonos"));
        return;
    }
    const int fila = vsSaldos->filaActual();
    if (fila < 1)
        return;
    enviarYRecargar(comandoAbono(fila, monto));
    vsSaldos->setFocus();
}

// Option 04 stores the application under this document's series and number, with the client, the
// applied document's type and number, and the amount; the number text is converted and truncated
// to an integer.
QString DocumentoCredito::comandoAbono(int fila, double monto) const
{
    return guardado("04", "Cxc_Transaccion")
        .texto("IdCliente", IdCliente->text())
        .texto("CCAbo", vsSaldos->texto(fila, ColSaldos::Cxc))
        .numero("NumAbo", qint64(ValorNumerico(vsSaldos->texto(fila, ColSaldos::Numero))))
        .numero("Valor", monto);
}

void DocumentoCredito::AbonarMasAntiguos()
{
    if (!(Disponible > 0)) {
        MensajeError(QStringLiteral("No hay disponibilidad para efectuar mas abonos"));
        return;
    }
    // In cents, so that the last application takes exactly what is left.
    QList<std::pair<QDate, int>> documentos;
    for (int f = 1; f < vsSaldos->filas(); ++f)
        if (vsSaldos->valor(f, ColSaldos::Saldo) > 0)
            documentos.append({QLocale::c().toDate(vsSaldos->texto(f, ColSaldos::Fecha), Formatos::Fecha), f});
    // Documents with the same date keep their order in the grid.
    std::stable_sort(documentos.begin(), documentos.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Worked example: 123.45 available gives 12345 cents; documents of 100.00 and 50.00, oldest
    // first, receive 10000 and then 2345 cents.
    qint64 resto = qRound64(Disponible * 100);
    bool abonado = false;
    for (const auto& [fecha, fila] : std::as_const(documentos)) {
        if (resto <= 0)
            break;
        const qint64 monto = qMin(qRound64(vsSaldos->valor(fila, ColSaldos::Saldo) * 100), resto);
        // A refusal is said and ends the pass; what was applied before it stays.
        if (!DbGateway::Guardar(comandoAbono(fila, double(monto) / 100)))
            break;
        resto -= monto;
        abonado = true;
    }
    // Both grids are read again only when at least one application was stored.
    if (abonado)
        recargarAbonos();
    vsSaldos->setFocus();
}

// Removal needs confirmation, with "No" as the default. Option 10 names the application by its
// type from the CcTranAbo column and its number, and sends the current user.
void DocumentoCredito::EliminarAbono()
{
    if (!vsAbonos->haySeleccion())
        return;
    if (Dialogos().mensaje(this, QStringLiteral("Eliminar"), QStringLiteral("Desea eliminar el Abono?"),
                           ServicioDialogos::Icono::Pregunta, ServicioDialogos::Si | ServicioDialogos::No | ServicioDialogos::NoPorOmision) != ServicioDialogos::Si)
        return;
    const int fila = vsAbonos->filaActual();
    enviarYRecargar(guardado("10", "Cxc_Transaccion")
                        .texto("CCAbo", vsAbonos->texto(fila, ColAbonos::CcTranAbo))
                        .numero("NumAbo", qint64(ValorNumerico(vsAbonos->texto(fila, ColAbonos::Numero))))
                        .texto("IdUsuario", App().UsuarioActual));
    vsAbonos->setFocus();
}

void DocumentoCredito::SumarAbonos()
{
    // The total is rebuilt from the Abono column of every data row; row 0 is the header and is
    // skipped.
    TotalAbonado = 0;
    for (int f = 1; f < vsAbonos->filas(); ++f)
        TotalAbonado += vsAbonos->valor(f, ColAbonos::Abono);
}
