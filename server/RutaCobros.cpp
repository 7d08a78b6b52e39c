// The collector's day: who to call, what each client owes, what was said and promised, and who
// goes to pick the money up.
//
// The rules of the collections:
// - A client belongs to at most one collector (CLIENTES.IDCOBRADOR) and may have a payment day
//   of the week (DIA_PAGO, 1 Monday to 7 Sunday; 0 none).
// - The route of a collector for a date lists his clients whose payment day is that date's
//   weekday and who owe something in the route's currency; with "cartera completa" (@TODOS 'S')
//   every client of his portfolio, whatever the day or balance; with @SINDIA 'S' also those
//   without a payment day who owe in that currency. A search ('02') looks for a name or code in
//   the whole portfolio.
// - The state of a client on a date: 3 a call was made that day and a payment is confirmed for
//   it; 1 a call was made that day; 2 a payment is confirmed for that date (by a call of any
//   day); 4 a call asked to be called again on that date; 0 none of them.
// - A call is stored with the collector, the moment it was recorded, what was said (never
//   empty), its outcome (a no contact, b call again on the follow-up date, c payment confirmed
//   for the follow-up date), the follow-up date (not before the server's date), the currency,
//   the amount and the messenger who picks the payment up (0: the client comes to pay). Only a
//   confirmation carries an amount, which must be above 0; the other outcomes store 0. The
//   client, the currency and a messenger other than 0 must exist.
// - A client's debt is his active charges in the currency with a balance of at least a cent,
//   oldest due first, with what was applied to them and the post-dated cheques held.
// - The reports read the calls back: the payments confirmed for a date in a currency, the calls
//   made on a date, and the confirmed pickups of one messenger on a date, each row with the
//   server's date and time of the run (REPORTDATE) for the report's footer.

#include "server/RutaCobros.h"

#include "server/Guardado.h"
#include "server/Procedimientos.h"
#include "server/Sesion.h"

#include <QDate>

namespace servidor {

namespace {

// A date parameter, or the refusal naming it.
QDate FechaDe(const Parametros& p, const char* nombre, const QString& que)
{
    const QString texto = p.fecha(QString::fromLatin1(nombre));
    const QDate fecha = QDate::fromString(texto, QStringLiteral("yyyy-MM-dd"));
    if (!fecha.isValid())
        throw Negativa{QStringLiteral("Ingrese %1").arg(que)};
    return fecha;
}

QString Texto(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

// The state of a client on a date; ?1 the date, ?2 the day after it.
const char* const Estado =
    "CASE WHEN EXISTS (SELECT 1 FROM emp.LLAMADAS l WHERE l.IdCliente = c.CODIGO AND l.Fecha >= ?1 AND l.Fecha < ?2) "
    "THEN (CASE WHEN EXISTS (SELECT 1 FROM emp.LLAMADAS l WHERE l.IdCliente = c.CODIGO AND l.Resultado = 'c' AND l.Fecha_Resultado = ?1) "
    "THEN 3 ELSE 1 END) "
    "WHEN EXISTS (SELECT 1 FROM emp.LLAMADAS l WHERE l.IdCliente = c.CODIGO AND l.Resultado = 'c' AND l.Fecha_Resultado = ?1) THEN 2 "
    "WHEN EXISTS (SELECT 1 FROM emp.LLAMADAS l WHERE l.IdCliente = c.CODIGO AND l.Resultado = 'b' AND l.Fecha_Resultado = ?1) THEN 4 "
    "ELSE 0 END";

// Owes something in the currency ?3.
const char* const Debe =
    "EXISTS (SELECT 1 FROM emp.CXC_DOCUMENTOS d WHERE d.IdCliente = c.CODIGO AND d.IdMoneda = ?3 AND d.Tipo = 'C' "
    "AND d.Estado = 'A' AND d.Saldo >= 0.005)";

// The route's rows for the condition `donde` (?1 date, ?2 day after, ?3 currency, ?4 collector
// and then the condition's own parameters).
Tabla Ruta(Sesion& s, const Parametros& p, const QString& donde, QVariantList mas)
{
    const QDate fecha = FechaDe(p, "FECHA", QStringLiteral("la fecha de la ruta"));
    QVariantList parametros{Texto(fecha), Texto(fecha.addDays(1)), p.texto(QStringLiteral("IDMONEDA")).trimmed(),
                            p.texto(QStringLiteral("IDCOBRADOR")).trimmed()};
    parametros += mas;
    // The route's currency goes with each row (and gives every parameter a use, which
    // PostgreSQL needs to know its type).
    return s.consulta(QStringLiteral("SELECT c.CODIGO, c.NOMBRE, c.PAGOS, c.TELEFONO, ") + QLatin1String(Estado) +
                          QStringLiteral(" AS ESTADO, CAST(?3 AS TEXT) AS IDMONEDA FROM sis.CLIENTES c WHERE c.IDCOBRADOR = ?4 AND (") + donde +
                          QStringLiteral(") ORDER BY c.NOMBRE, c.CODIGO"),
                      parametros);
}

bool Si(const Parametros& p, const char* nombre) { return Marcado(p, nombre); }

} // namespace

Tabla RutaDelDia(Sesion& s, const Parametros& p)
{
    if (Si(p, "TODOS"))
        return Ruta(s, p, QStringLiteral("1 = 1"), {});
    const QDate fecha = FechaDe(p, "FECHA", QStringLiteral("la fecha de la ruta"));
    QString donde = QStringLiteral("c.DIA_PAGO = ?5");
    if (Si(p, "SINDIA"))
        donde = QStringLiteral("(c.DIA_PAGO = ?5 OR c.DIA_PAGO = 0)");
    return Ruta(s, p, donde + QStringLiteral(" AND ") + QLatin1String(Debe), {fecha.dayOfWeek()});
}

Tabla BuscarEnLaCartera(Sesion& s, const Parametros& p)
{
    return Ruta(s, p, QStringLiteral("contiene(c.NOMBRE, ?5) OR contiene(c.CODIGO, ?5)"), {p.texto(QStringLiteral("Consulta")).trimmed()});
}

Tabla DeudaDelCliente(Sesion& s, const Parametros& p)
{
    return s.consulta(QStringLiteral("SELECT d.CXC_Transaccion AS CODIGO, COALESCE(t.DESCRIPCION, d.CXC_Transaccion) AS DESCRIPCION, "
                                     "d.Numero AS NUMERO, d.Fecha AS FECHA, d.Vence AS VENCE, d.Valor AS VALOR, d.Valor - d.Saldo AS ABONO, "
                                     "d.Saldo AS SALDO, d.Postfechado AS POSTFE_VAL "
                                     "FROM emp.CXC_DOCUMENTOS d LEFT JOIN sis.CXC_TRANSACCIONES t ON t.CODIGO = d.CXC_Transaccion "
                                     "WHERE d.IdCliente = ? AND d.IdMoneda = ? AND d.Tipo = 'C' AND d.Estado = 'A' AND d.Saldo >= 0.005 "
                                     "ORDER BY d.Vence, d.Fecha, d.CXC_Transaccion, d.Numero"),
                      {p.texto(QStringLiteral("IDCLIENTE")).trimmed(), p.texto(QStringLiteral("IDMONEDA")).trimmed()});
}

Tabla LlamadasDelCliente(Sesion& s, const Parametros& p)
{
    return s.consulta(QStringLiteral("SELECT Notas AS NOTAS, Fecha, Usuario AS IDUSUARIO FROM emp.LLAMADAS WHERE IdCliente = ? "
                                     "ORDER BY Fecha DESC, IdTabla DESC"),
                      {p.texto(QStringLiteral("IDCLIENTE")).trimmed()});
}

Tabla CobrosConfirmados(Sesion& s, const Parametros& p)
{
    const QDate fecha = FechaDe(p, "FECHA", QStringLiteral("la fecha del reporte"));
    return ConFechaDelInforme(s.consulta(QStringLiteral("SELECT l.IdCliente AS IDCLIENTE, COALESCE(c.NOMBRE, l.IdCliente) AS NOMBRE, l.Fecha AS FECHA, "
                                                        "l.Usuario AS IDUSUARIO, l.Notas AS NOTAS, l.Monto AS MONTO "
                                                        "FROM emp.LLAMADAS l LEFT JOIN sis.CLIENTES c ON c.CODIGO = l.IdCliente "
                                                        "WHERE l.Resultado = 'c' AND l.Fecha_Resultado = ? AND l.IdMoneda = ? "
                                                        "ORDER BY NOMBRE, l.IdCliente, l.Fecha, l.IdTabla"),
                                         {Texto(fecha), p.texto(QStringLiteral("IDMONEDA")).trimmed()}));
}

Tabla LlamadasDelDia(Sesion& s, const Parametros& p)
{
    const QDate fecha = FechaDe(p, "FECHA", QStringLiteral("la fecha del reporte"));
    return ConFechaDelInforme(s.consulta(QStringLiteral("SELECT l.IdCliente || ' - ' || COALESCE(c.NOMBRE, '') AS Cliente, l.Resultado AS RESULTADO, "
                                                        "l.Usuario AS IdUsuario, l.Notas, l.Fecha FROM emp.LLAMADAS l "
                                                        "LEFT JOIN sis.CLIENTES c ON c.CODIGO = l.IdCliente "
                                                        "WHERE l.Fecha >= ? AND l.Fecha < ? ORDER BY l.Fecha, l.IdTabla"),
                                         {Texto(fecha), Texto(fecha.addDays(1))}));
}

Tabla RutaDeMensajero(Sesion& s, const Parametros& p)
{
    const QDate fecha = FechaDe(p, "FECHA", QStringLiteral("la fecha del reporte"));
    return ConFechaDelInforme(s.consulta(QStringLiteral("SELECT COALESCE(c.NOMBRE, l.IdCliente) AS NOMBRE, COALESCE(c.DIRECCION, '') AS DIRECCION, "
                                                        "COALESCE(c.TELEFONO, '') AS TELEFONO, COALESCE(c.PAGOS, '') AS PAGOS, l.Monto AS MONTO, l.Notas AS NOTAS "
                                                        "FROM emp.LLAMADAS l LEFT JOIN sis.CLIENTES c ON c.CODIGO = l.IdCliente "
                                                        "WHERE l.Resultado = 'c' AND l.Fecha_Resultado = ? AND l.IdMensajero = ? ORDER BY NOMBRE, l.IdTabla"),
                                         {Texto(fecha), p.entero(QStringLiteral("IDMENSAJERO"))}));
}

Tabla GrabarLlamada(Sesion& s, const Parametros& p)
{
    const QString cliente = p.texto(QStringLiteral("IDCLIENTE")).trimmed();
    const QString usuario = p.texto(QStringLiteral("USUARIO")).trimmed();
    const QString notas = p.texto(QStringLiteral("NOTAS"));
    const QString resultado = p.texto(QStringLiteral("RESULTADO")).trimmed().toLower();
    const QString moneda = p.texto(QStringLiteral("IDMONEDA")).trimmed();
    const qint64 mensajero = p.entero(QStringLiteral("IDMENSAJERO"));
    if (!s.valor(QStringLiteral("SELECT 1 FROM sis.CLIENTES WHERE CODIGO = ?"), {cliente}).isValid())
        return Rechazo(QStringLiteral("No existe el cliente %1").arg(cliente));
    if (usuario.isEmpty())
        return Rechazo(QStringLiteral("Falta el cobrador que hizo la llamada"));
    if (notas.isEmpty())
        return Rechazo(QStringLiteral("El campo notas no puede quedar en blanco"));
    if (resultado != QLatin1String("a") && resultado != QLatin1String("b") && resultado != QLatin1String("c"))
        return Rechazo(QStringLiteral("El resultado de la llamada %1 no existe: use a, b o c").arg(resultado));
    const QDate seguimiento = FechaDe(p, "FECHA_RESULTADO", QStringLiteral("la fecha de seguimiento"));
    const QDate hoy = QDate::fromString(Sesion::Ahora().left(10), QStringLiteral("yyyy-MM-dd"));
    if (hoy.isValid() && seguimiento < hoy)
        return Rechazo(QStringLiteral("La fecha de seguimiento debe ser mayor o igual a la de hoy"));
    if (!moneda.isEmpty() && !s.valor(QStringLiteral("SELECT 1 FROM emp.Monedas WHERE IdMoneda = ?"), {moneda}).isValid())
        return Rechazo(QStringLiteral("No existe la moneda %1").arg(moneda));
    qint64 monto = 0;
    if (resultado == QLatin1String("c")) {
        monto = MontoParametro(p, "MONTO", QStringLiteral("El monto confirmado"));
        if (monto <= 0)
            return Rechazo(QStringLiteral("Debe ingresar el monto confirmado"));
        if (moneda.isEmpty())
            return Rechazo(QStringLiteral("Falta la moneda del pago confirmado"));
        if (mensajero != 0 &&
            !s.valor(QStringLiteral("SELECT 1 FROM emp.MENSAJEROS WHERE IdMensajero = ?"), {mensajero}).isValid())
            return Rechazo(QStringLiteral("Debe seleccionar un mensajero valido"));
    }
    s.modificar(QStringLiteral("INSERT INTO emp.LLAMADAS (IdCliente, Usuario, Fecha, Notas, Resultado, Fecha_Resultado, IdMoneda, Monto, "
                               "IdMensajero) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {cliente, usuario, Sesion::Ahora(), notas, resultado, Texto(seguimiento), moneda, Monto(monto),
                 resultado == QLatin1String("c") ? mensajero : 0});
    return Exito();
}

} // namespace servidor
