/*
 * Checks and records bank deposits in the company catalog. CuentaDeDeposito finds an active
 * account in the receipt's currency. VerificarBoleta refuses a slip number that a movement of that
 * account not in state 'N' already carries. RegistrarDeposito inserts the deposit in state 'P' and
 * returns its generated key. The last two take the CuentaBancaria that CuentaDeDeposito returns,
 * and all three work through the caller's Sesion. A refusal is a Negativa carrying the text shown
 * to the user.
 */
#include "server/MovimientosBancarios.h"

#include "server/Guardado.h"
#include "server/Sesion.h"

namespace servidor {

// A key of 0 or below means no account was chosen. The currency test ignores letter case, so an
// account in "usd" takes a receipt in "USD".
CuentaBancaria CuentaDeDeposito(Sesion& s, qint64 cuenta, const QString& moneda)
{
    if (cuenta <= 0)
        throw Negativa{QStringLiteral("Seleccione la cuenta bancaria del depósito")};
    const Tabla c = s.consulta(QStringLiteral("SELECT IdMoneda, Cuenta, Activa FROM emp.BANCOS_CUENTAS WHERE IdBancoCuenta = ?"), {cuenta});
    if (c.filas.isEmpty() || !c.valor(0, QStringLiteral("Activa")).toBool())
        throw Negativa{QStringLiteral("La cuenta bancaria %1 no existe o está inactiva").arg(cuenta)};
    const CuentaBancaria r{cuenta, c.valor(0, QStringLiteral("Cuenta")).toString(), c.valor(0, QStringLiteral("IdMoneda")).toString()};
    if (r.moneda.compare(moneda, Qt::CaseInsensitive) != 0)
        throw Negativa{QStringLiteral("La cuenta %1 es en %2 y el recibo en %3").arg(r.numero, r.moneda, moneda)};
    return r;
}

void VerificarBoleta(Sesion& s, const CuentaBancaria& cuenta, const QString& boleta)
{
    // Numero is trimmed on the stored side only, so a stored "123 " matches a slip "123". The
    // given slip is compared as it comes.
    const QVariant usada = s.valor(QStringLiteral("SELECT Fecha FROM emp.BANCOS_MOVIMIENTOS "
                                                  "WHERE IdBancoCuenta = ? AND TRIM(Numero) = ? AND Estado <> 'N' LIMIT 1"),
                                   {cuenta.id, boleta});
    if (usada.isValid())
        throw Negativa{QStringLiteral("La boleta %1 ya está registrada en la cuenta %2 (movimiento del %3)")
                           .arg(boleta, cuenta.numero, usada.toDateTime().toString(QStringLiteral("dd-MM-yyyy")))};
}

// Valor is the sum of both parts, each passed through Monto: 100 in cash and 50 in checks give
// Valor 150, vEfectivo 100 and vCheques 50. The key is read right after the insert, before any
// other statement can change it.
qint64 RegistrarDeposito(Sesion& s, const Deposito& d)
{
    s.modificar(QStringLiteral("INSERT INTO emp.BANCOS_MOVIMIENTOS (Transaccion, IdBancoCuenta, Numero, Fecha, IdMoneda, Valor, vEfectivo, "
                               "vCheques, Estado, Descripcion, IdUsuarioCrea, FechaCrea) "
                               "VALUES ('DEPOSITO', ?, ?, ?, ?, ?, ?, ?, 'P', ?, ?, ?)"),
                {d.cuenta.id, d.boleta, d.fecha, d.cuenta.moneda, Monto(d.efectivo + d.cheques), Monto(d.efectivo), Monto(d.cheques),
                 d.descripcion, d.usuario, Sesion::Ahora()});
    return s.ultimoId();
}

} // namespace servidor
