// The cash desk's lists: the concepts of cash receipts and the banks that issue the cheques
// received (zevGetCajas).
//
// The rules of the cash desk:
// - A receipt is stored under an active concept (CAJAS_CONCEPTOS); a concept no longer used is
//   kept for the receipts that hold it but offered no more.
// - A cheque line names its issuing bank as the cashier chose it from the active banks of the
//   country (Sistema_Zev BANCOS).

#include "server/Procedimientos.h"

namespace servidor {

void RegistrarCajas(Registro& r)
{
    r.procedimiento("zevGetCajas")
        .consulta("13", "SELECT Codigo, Descripcion FROM emp.CAJAS_CONCEPTOS WHERE Activo = 1 ORDER BY Codigo")
        .consulta("14", "SELECT Codigo, Nombre FROM sis.BANCOS WHERE Activo = 1 ORDER BY Nombre COLLATE NOCASE");
}

} // namespace servidor
