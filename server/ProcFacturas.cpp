// Invoices and their counter-receipts: the invoice series of the lookup dialogs
// (zevGetCCFacturas).
//
// The rules of the invoices:
// - An invoice series is a receivable transaction type of invoice kind (TIPO2 'F'); its
//   invoices are charges of the ledger.

#include "server/Procedimientos.h"

namespace servidor {

void RegistrarFacturas(Registro& r)
{
    r.procedimiento("zevGetCCFacturas")
        // The invoice series whose code or description holds the text.
        .consulta("1",
                  "SELECT CODIGO AS Serie, DESCRIPCION AS Descripcion FROM sis.CXC_TRANSACCIONES "
                  "WHERE TIPO2 = 'F' AND (contiene(CODIGO, ?1) OR contiene(DESCRIPCION, ?1)) ORDER BY CODIGO",
                  {"Consulta"});
}

} // namespace servidor
