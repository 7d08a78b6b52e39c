// The demo company's bank statement (server/Demo.h): what the bank says of the account with the
// most deposits over the last month. It only reads the company.

#include "server/Demo.h"

#include "server/Extractos.h"
#include "server/Guardado.h"
#include "server/Sesion.h"

#include <algorithm>

namespace servidor {

namespace {

// Reads a date column whatever type the query hands back: a QDate as it is, a QDateTime by its
// date part, anything else by parsing its first ten characters as yyyy-MM-dd; text that does not
// parse gives an invalid QDate.
QDate Dia(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    return QDate::fromString(v.toString().left(10), QStringLiteral("yyyy-MM-dd"));
}

} // namespace

ExtractoDemo ExtractoDeLaDemo(Sesion& s, const QDate& hoy)
{
    ExtractoDemo e;
    e.hasta = hoy;
    // The window is one month ending today, both ends included: for hoy on the 15th of March,
    // desde is the 16th of February.
    e.desde = hoy.addMonths(-1).addDays(1);
    const QString desde = e.desde.toString(QStringLiteral("yyyy-MM-dd"));
    const QString hasta = e.hasta.toString(QStringLiteral("yyyy-MM-dd"));
    // Accounts are ranked by how many deposits they have in the window, leaving out Estado 'N'.
    // Ties go to the lowest IdBancoCuenta, so the same data always picks the same account.
    const Tabla cuentas = s.consulta(QStringLiteral("SELECT c.IdBancoCuenta, c.Cuenta, c.IdMoneda, COUNT(*) FROM emp.BANCOS_CUENTAS c "
                                                    "JOIN emp.BANCOS_MOVIMIENTOS m ON m.IdBancoCuenta = c.IdBancoCuenta "
                                                    "WHERE m.Transaccion = 'DEPOSITO' AND m.Estado <> 'N' AND m.Fecha >= ? AND m.Fecha <= ? "
                                                    "GROUP BY c.IdBancoCuenta, c.Cuenta, c.IdMoneda ORDER BY COUNT(*) DESC, c.IdBancoCuenta"),
                                     {desde, hasta});
    // Without a single deposit in the window there is no account to build the statement on, so the
    // call fails instead of returning an empty statement.
    if (cuentas.filas.isEmpty())
        throw ErrorServidor(QStringLiteral("La empresa no tiene depósitos del último mes para su extracto"));
    e.cuenta = cuentas.filas[0][0].toLongLong();
    e.numeroCuenta = cuentas.filas[0][1].toString();
    e.moneda = cuentas.filas[0][2].toString();

    struct Deposito {
        qint64 id;
        QString boleta;
        QDate fecha;
        qint64 valor;
        bool enProceso;
    };
    QList<Deposito> depositos;
    // Uses the same filter as the ranking, narrowed to the chosen account. The Fecha, IdTabla
    // order makes each find_if below return the oldest deposit that matches.
    for (const auto& f : s.consulta(QStringLiteral("SELECT IdTabla, Numero, Fecha, Valor, Estado FROM emp.BANCOS_MOVIMIENTOS "
                                                   "WHERE Transaccion = 'DEPOSITO' AND Estado <> 'N' AND IdBancoCuenta = ? "
                                                   "AND Fecha >= ? AND Fecha <= ? ORDER BY Fecha, IdTabla"),
                                    {e.cuenta, desde, hasta})
                         .filas)
        depositos << Deposito{f[0].toLongLong(), f[1].toString().trimmed(), Dia(f[2]), CentavosGuardados(f[3]),
                              f[4].toString().trimmed().toUpper() == QLatin1String("P")};
    // The deposit the bank never received: old enough to be missed by any window of three days.
    const QDate limite = hoy.addDays(-DiasVentanaExtracto);
    // The first choice is an in-process ('P') deposit at least DiasVentanaExtracto days old.
    // Failing that, any deposit that old is taken. If there is none, depositoFaltante is not set.
    // The erase keeps the chosen deposit off the statement lines.
    auto faltante = std::find_if(depositos.begin(), depositos.end(), [&](const Deposito& d) { return d.enProceso && d.fecha <= limite; });
    if (faltante == depositos.end())
        faltante = std::find_if(depositos.begin(), depositos.end(), [&](const Deposito& d) { return d.fecha <= limite; });
    if (faltante != depositos.end()) {
        e.depositoFaltante = faltante->id;
        depositos.erase(faltante);
    }

    QList<ExtractoDemo::Linea> lineas;
    // Each remaining deposit becomes a credit line with no debit; its running balance is filled in
    // at the end.
    for (const Deposito& d : std::as_const(depositos))
        lineas << ExtractoDemo::Linea{d.fecha, d.boleta, QStringLiteral("DEPOSITO EN AGENCIA BOLETA ") + d.boleta, d.valor, 0, 0};

    // The transfer: the client of the oldest open invoice in the account's currency pays it and
    // half of his next one.
    const Tabla abiertas = s.consulta(QStringLiteral("SELECT d.IdCliente, d.Saldo, c.NOMBRE FROM emp.CXC_DOCUMENTOS d "
                                                     "JOIN sis.CLIENTES c ON c.CODIGO = d.IdCliente "
                                                     "WHERE d.Tipo = 'C' AND d.Estado = 'A' AND d.Saldo > 0 AND d.IdMoneda = ? "
                                                     "AND d.IdCliente = (SELECT x.IdCliente FROM emp.CXC_DOCUMENTOS x WHERE x.Tipo = 'C' "
                                                     "AND x.Estado = 'A' AND x.Saldo > 0 AND x.IdMoneda = ? "
                                                     "ORDER BY x.Fecha, x.CXC_Transaccion, x.Numero LIMIT 1) "
                                                     "ORDER BY d.Fecha, d.CXC_Transaccion, d.Numero"),
                                      {e.moneda, e.moneda});
    // Two open invoices with balances 100000 and 12345: the second adds 12345 / 200 * 100 = 6100,
    // half of it cut down to a multiple of 100, so the transfer is 106100.
    if (!abiertas.filas.isEmpty()) {
        qint64 valor = CentavosGuardados(abiertas.filas[0][1]);
        if (abiertas.filas.size() > 1)
            valor += CentavosGuardados(abiertas.filas[1][1]) / 200 * 100;
        e.clienteTransferencia = abiertas.filas[0][0].toString();
        lineas << ExtractoDemo::Linea{hoy.addDays(-2), QStringLiteral("TRF") + hoy.toString(QStringLiteral("yyMMdd")) + QStringLiteral("0457"),
                                      QStringLiteral("TRANSFERENCIA RECIBIDA ") + abiertas.filas[0][2].toString().trimmed(), valor, 0, 0};
    }
    // The bank's charge of the month, its last day.
    lineas << ExtractoDemo::Linea{hoy, QStringLiteral("CM") + hoy.toString(QStringLiteral("yyyyMM")),
                                  QStringLiteral("CARGO POR MANEJO DE CUENTA"), 0, 2500, 0};
    // The sort is stable and compares dates only, so lines of the same day keep the order they
    // were added in: deposits by date and id, then the transfer, then the charge.
    std::stable_sort(lineas.begin(), lineas.end(), [](const ExtractoDemo::Linea& a, const ExtractoDemo::Linea& b) { return a.fecha < b.fecha; });

    // Amounts here are centavos, as the charge of 2500 and this opening balance show.
    e.saldoInicial = 4835017;   // Q 48,350.17
    qint64 saldo = e.saldoInicial;
    // Each line's saldo is the balance after that line: from 4835017, a charge of 2500 alone
    // leaves 4832517, which also becomes saldoFinal.
    for (ExtractoDemo::Linea& l : lineas) {
        saldo += l.credito - l.debito;
        l.saldo = saldo;
    }
    e.saldoFinal = saldo;
    e.lineas = lineas;
    return e;
}

} // namespace servidor
