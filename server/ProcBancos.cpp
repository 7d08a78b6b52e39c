// The company's bank accounts (zevGetBancosCatalogo).
//
// The rules of the bank accounts:
// - An account belongs to one bank and one currency; a deposit goes only into an active account
//   in its own currency (server/MovimientosBancarios.h), so the lists offer the active accounts
//   of the currency asked for.

#include "server/Procedimientos.h"

namespace servidor {

void RegistrarBancos(Registro& r)
{
    r.procedimiento("zevGetBancosCatalogo")
        // Every account, active or not, named "bank - number name": the deposits of any of them
        // are conciliated.
        .consulta("11",
                  "SELECT c.IdBancoCuenta, COALESCE(b.Nombre || ' - ', '') || c.Cuenta || ' ' || c.Nombre AS BancoCuenta "
                  "FROM emp.BANCOS_CUENTAS c LEFT JOIN sis.BANCOS b ON b.Codigo = c.IdBanco ORDER BY BancoCuenta COLLATE NOCASE")
        // The active accounts in a currency, named "bank - number name".
        .consulta("19",
                  "SELECT c.IdBancoCuenta, COALESCE(b.Nombre || ' - ', '') || c.Cuenta || ' ' || c.Nombre AS BancoCuenta "
                  "FROM emp.BANCOS_CUENTAS c LEFT JOIN sis.BANCOS b ON b.Codigo = c.IdBanco "
                  "WHERE c.Activa = 1 AND c.IdMoneda = ? ORDER BY BancoCuenta COLLATE NOCASE",
                  {"IdMoneda"});
}

} // namespace servidor
