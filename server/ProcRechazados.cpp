// Cheques the bank returned (zevGetRechazados, zevChequeRechazado, and for companies that post
// to SAP zevGetSapRechazados, zevSetSapRechazados).
//
// The rules of a rejected cheque:
// - Only a cheque line of an active receipt of the client that went into a deposit, and that is
//   not rejected yet, can be rejected; it is rejected once, unless the charge of its rejection is
//   reversed (below).
// - Rejecting it charges the client again with the cheque's total, in the receipt's currency, as
//   a new charge document of the series the company parameter "SerieChequesRechazados" names
//   ("CHR" when it has none), dated on the rejection day, so that the client's balance rises by
//   exactly that amount. The receipt and what it paid stay as they are.
// - The bank's rejection voucher is recorded as a debit note of the cheque's value on the account
//   the cheque was deposited to, under the voucher's number; the bank's fee, when its movement
//   number is given (not for SAP), as a debit note of that account to be valued at conciliation.
//   The cheque keeps its charge and its debit notes: reversing the charge (ProcReversiones) voids
//   them too and clears the rejection, so the cheque can be rejected again.
// - The rejection date is a real date not after the server's date; the reason is one of the
//   rejection reasons (Sistema_Zev CXC_MOTIVOS_RECHAZOS); the voucher's number is a positive
//   number. Who rejected it and when are kept with the cheque.
// - A refusal leaves everything as it was.

#include "server/Documentos.h"
#include "server/Guardado.h"
#include "server/Procedimientos.h"
#include "server/Series.h"
#include "server/Sesion.h"

#include <QDate>

namespace servidor {

namespace {

// The cheques of a client that can be rejected. ?1 the client.
const char* const ChequesDelCliente =
    "SELECT ch.IdTabla, ch.CXC_Transaccion AS CXC_TRANSACCION, t.DESCRIPCION, ch.Numero AS NUMERO, d.Fecha AS FECHA, "
    "ch.Banco AS BANCO, ch.Numero_Ex AS NUMERO_EX, d.IdMoneda AS MONEDA, ch.Total AS VALOR "
    "FROM emp.RECIBOS_CHEQUES ch "
    "JOIN emp.CXC_DOCUMENTOS d ON d.CXC_Transaccion = ch.CXC_Transaccion AND d.Numero = ch.Numero "
    "JOIN emp.RECIBOS r ON r.CXC_Transaccion = ch.CXC_Transaccion AND r.Numero = ch.Numero "
    "LEFT JOIN sis.CXC_TRANSACCIONES t ON t.CODIGO = ch.CXC_Transaccion "
    "WHERE d.IdCliente = ?1 AND d.Estado = 'A' AND ch.Rechazado = 0 AND r.IdMovBanco IS NOT NULL "
    "ORDER BY d.Fecha, ch.CXC_Transaccion, ch.Numero, ch.IdTabla";

// One cheque with the deposit it went into (Null deposit columns when none). ?1 its row.
const char* const DetalleCheque =
    "SELECT ch.Banco, ch.Numero_Ex AS Numero_ex, d.IdMoneda AS Moneda, ch.Total AS Valor, "
    "CASE WHEN m.IdTabla IS NULL THEN NULL ELSE COALESCE(b.Nombre, '') END AS BancoDeposito, a.Cuenta AS CUENTA, "
    "m.Numero, m.Fecha AS FECHA "
    "FROM emp.RECIBOS_CHEQUES ch "
    "JOIN emp.CXC_DOCUMENTOS d ON d.CXC_Transaccion = ch.CXC_Transaccion AND d.Numero = ch.Numero "
    "LEFT JOIN emp.RECIBOS r ON r.CXC_Transaccion = ch.CXC_Transaccion AND r.Numero = ch.Numero "
    "LEFT JOIN emp.BANCOS_MOVIMIENTOS m ON m.IdTabla = r.IdMovBanco "
    "LEFT JOIN emp.BANCOS_CUENTAS a ON a.IdBancoCuenta = m.IdBancoCuenta "
    "LEFT JOIN sis.BANCOS b ON b.Codigo = a.IdBanco "
    "WHERE ch.IdTabla = ?1";

Tabla Rechazar(Sesion& s, const Parametros& p, bool conCobro)
{
    const qint64 id = p.entero(QStringLiteral("IdTabla"));
    const Tabla ch = s.consulta(
        QStringLiteral("SELECT ch.CXC_Transaccion, ch.Numero, ch.Banco, ch.Numero_Ex, ch.Total, ch.Rechazado, ch.FechaRechazo, "
                       "d.IdCliente, d.IdMoneda, d.Estado, d.IdVendedor, r.IdMovBanco, m.IdBancoCuenta "
                       "FROM emp.RECIBOS_CHEQUES ch "
                       "JOIN emp.CXC_DOCUMENTOS d ON d.CXC_Transaccion = ch.CXC_Transaccion AND d.Numero = ch.Numero "
                       "LEFT JOIN emp.RECIBOS r ON r.CXC_Transaccion = ch.CXC_Transaccion AND r.Numero = ch.Numero "
                       "LEFT JOIN emp.BANCOS_MOVIMIENTOS m ON m.IdTabla = r.IdMovBanco WHERE ch.IdTabla = ?"),
        {id});
    if (ch.filas.isEmpty())
        return Rechazo(QStringLiteral("No existe el cheque %1").arg(id));
    const QString recibo = NombreDocumento(ch.valor(0, QStringLiteral("CXC_Transaccion")).toString(),
                                           ch.valor(0, QStringLiteral("Numero")).toLongLong());
    const QString cheque = QStringLiteral("%1 del banco %2").arg(ch.valor(0, QStringLiteral("Numero_Ex")).toString(),
                                                                ch.valor(0, QStringLiteral("Banco")).toString());
    if (ch.valor(0, QStringLiteral("Rechazado")).toBool())
        return Rechazo(QStringLiteral("El cheque %1 del recibo %2 ya fue rechazado el %3")
                           .arg(cheque, recibo, ch.valor(0, QStringLiteral("FechaRechazo")).toDateTime().toString(QStringLiteral("dd-MM-yyyy"))));
    if (ch.valor(0, QStringLiteral("Estado")).toString().compare(QLatin1String("N"), Qt::CaseInsensitive) == 0)
        return Rechazo(QStringLiteral("El recibo %1 está anulado").arg(recibo));
    if (!ch.valor(0, QStringLiteral("IdMovBanco")).isValid())
        return Rechazo(QStringLiteral("El cheque %1 del recibo %2 no fue depositado").arg(cheque, recibo));
    const QString fecha = p.fecha(QStringLiteral("Fecha"));
    if (fecha.isEmpty())
        return Rechazo(QStringLiteral("Ingrese una fecha valida"));
    if (QDate::fromString(fecha, QStringLiteral("yyyy-MM-dd")) > QDate::fromString(Sesion::Ahora().left(10), QStringLiteral("yyyy-MM-dd")))
        return Rechazo(QStringLiteral("La fecha de rechazo no puede ser mayor a la fecha de hoy"));
    const qint64 motivo = p.entero(QStringLiteral("IdMotivo"));
    if (!s.valor(QStringLiteral("SELECT 1 FROM sis.CXC_MOTIVOS_RECHAZOS WHERE IdMotivo_Rechazo = ?"), {motivo}).isValid())
        return Rechazo(QStringLiteral("Debe seleccionar un motivo"));
    const QString numeroBanco = p.texto(QStringLiteral("NumeroBanco")).trimmed();
    bool esNumero = false;
    if (numeroBanco.toLongLong(&esNumero) <= 0 || !esNumero)
        return Rechazo(QStringLiteral("Debe indicar el numero de movimiento bancario"));
    QString numeroCobro;
    if (conCobro) {
        numeroCobro = p.texto(QStringLiteral("NumeroCobro")).trimmed();
        const qint64 cobro = numeroCobro.isEmpty() ? 0 : numeroCobro.toLongLong(&esNumero);
        if (!numeroCobro.isEmpty() && (!esNumero || cobro < 0))
            return Rechazo(QStringLiteral("El número del cobro de comisión del banco no es válido: %1").arg(numeroCobro));
        if (cobro == 0)
            numeroCobro.clear();
    }
    const QString usuario = p.texto(QStringLiteral("IdUsuario")).trimmed();
    if (usuario.isEmpty())
        return Rechazo(QStringLiteral("Falta el usuario que rechaza el cheque"));

    // The charge that brings the amount back to the client's balance.
    QString serie = s.valor(QStringLiteral("SELECT Valor FROM emp.Parametros WHERE Parametro = 'SerieChequesRechazados'")).toString().trimmed();
    if (serie.isEmpty())
        serie = QStringLiteral("CHR");
    const Serie datos = LeerSerie(s, serie);
    if (!datos.existe)
        return Rechazo(QStringLiteral("Falta la serie %1 de los cheques rechazados: créela como serie de cargos o indique otra en el "
                                      "parámetro SerieChequesRechazados")
                           .arg(serie));
    const QString moneda = ch.valor(0, QStringLiteral("IdMoneda")).toString();
    if (datos.moneda.compare(moneda, Qt::CaseInsensitive) != 0)
        return Rechazo(QStringLiteral("La serie %1 de los cheques rechazados es en %2 y el recibo %3 en %4").arg(serie, datos.moneda, recibo, moneda));
    const qint64 numero = SiguienteLibre(s, serie, datos);
    const qint64 total = CentavosGuardados(ch.valor(0, QStringLiteral("Total")));
    const QString ahora = Sesion::Ahora();
    s.modificar(QStringLiteral("INSERT INTO emp.CXC_DOCUMENTOS (CXC_Transaccion, Numero, Tipo, IdCliente, Fecha, Vence, IdMoneda, Valor, Saldo, "
                               "Descripcion, IdVendedor, IdUsuarioCrea, FechaCrea) VALUES (?, ?, 'C', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {serie, numero, ch.valor(0, QStringLiteral("IdCliente")), fecha, fecha, moneda, Monto(total), Monto(total),
                 QStringLiteral("Cheque rechazado %1 del recibo %2").arg(cheque, recibo).left(200), ch.valor(0, QStringLiteral("IdVendedor")),
                 usuario, ahora});
    const qint64 cuenta = ch.valor(0, QStringLiteral("IdBancoCuenta")).toLongLong();
    const auto movimiento = [&](const QString& numeroMovimiento, qint64 valor, const QString& descripcion) {
        s.modificar(QStringLiteral("INSERT INTO emp.BANCOS_MOVIMIENTOS (Transaccion, IdBancoCuenta, Numero, Fecha, IdMoneda, Valor, Descripcion, "
                                   "IdUsuarioCrea, FechaCrea) VALUES ('NOTA DE DEBITO', ?, ?, ?, ?, ?, ?, ?, ?)"),
                    {cuenta, numeroMovimiento, fecha, moneda, Monto(valor), descripcion, usuario, ahora});
        return s.ultimoId();
    };
    const qint64 movRechazo = movimiento(numeroBanco, total, QStringLiteral("Rechazo del cheque %1 del recibo %2").arg(cheque, recibo));
    QVariant movCobro;
    if (!numeroCobro.isEmpty())
        movCobro = movimiento(numeroCobro, 0, QStringLiteral("Comisión por el rechazo del cheque %1 del recibo %2").arg(cheque, recibo));
    s.modificar(QStringLiteral("UPDATE emp.RECIBOS_CHEQUES SET Rechazado = 1, IdMotivoRechazo = ?, FechaRechazo = ?, NumeroBanco = ?, "
                               "NumeroCobro = ?, IdUsuarioRechazo = ?, FechaOpRechazo = ?, CargoTransaccion = ?, CargoNumero = ?, "
                               "IdMovRechazo = ?, IdMovCobro = ? WHERE IdTabla = ?"),
                {motivo, fecha, numeroBanco, numeroCobro.isEmpty() ? QVariant() : QVariant(numeroCobro), usuario, ahora, serie, numero,
                 movRechazo, movCobro, id});
    Tabla r = Fila({{QStringLiteral("Error"), QString()}, {QStringLiteral("CXC_Transaccion"), serie}, {QStringLiteral("Numero"), numero}});
    r.trasConfirmar << [serie, numero](Sesion& sesion) { AnotarNumero(sesion, serie, numero); };
    return r;
}

Tabla RechazarConCobro(Sesion& s, const Parametros& p) { return Rechazar(s, p, true); }
Tabla RechazarSap(Sesion& s, const Parametros& p) { return Rechazar(s, p, false); }

} // namespace

void RegistrarRechazados(Registro& r)
{
    r.procedimiento("zevGetRechazados").consulta("A", ChequesDelCliente, {"CLIENTE"});
    r.procedimiento("zevChequeRechazado")
        .consulta("1", DetalleCheque, {"IdTabla"})
        .escribe("2", {"IdTabla", "Fecha", "IdMotivo", "NumeroBanco", "NumeroCobro", "IdUsuario"}, RechazarConCobro);
    r.procedimiento("zevGetSapRechazados").consulta("1", ChequesDelCliente, {"IdCLIENTE"}).consulta("2", DetalleCheque, {"IdTabla"});
    r.procedimiento("zevSetSapRechazados").escribe("1", {"IdTabla", "Fecha", "IdMotivo", "NumeroBanco", "IdUsuario"}, RechazarSap);
}

} // namespace servidor
