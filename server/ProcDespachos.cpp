// Delivery runs and the documents they carried, for their liquidation (zevGetDespachosCD,
// zevGetDespachos).
//
// The rules of a liquidation:
// - A dispatch leaves one distribution centre with one driver and one vehicle and carries
//   documents of the ledger, each with the form of payment agreed for it. Form 1 is paid on
//   delivery: the driver brings the money back and the cashier records it as a cash receipt
//   (zevSetCobrosRecibos); the other forms stay on the client's account.
// - Liquidating only reads: these procedures write nothing. What the driver brought in is stored
//   by the receipt, and the documents of a dispatch are read again after each receipt.
// - A centre's dispatches are listed newest first, pending and liquidated alike. A dispatch's
//   documents are listed by series and number, the client as its code and name; a document the
//   dispatch carried that is no longer in the ledger still shows, without date or client, and a
//   form of payment the company does not have shows without its name.

#include "server/Procedimientos.h"

namespace servidor {

namespace {

// The distribution centres, by name.
const char* const Centros =
    "SELECT idCD, CentroDespacho FROM emp.CENTROS_DESPACHO ORDER BY CentroDespacho COLLATE NOCASE, idCD";

// The dispatches of a centre, newest first. ?1 the centre.
const char* const DespachosDelCentro =
    "SELECT Numero AS NUMERO, Fecha AS FECHA, Piloto AS PILOTO, Vehiculo AS VEHICULO "
    "FROM emp.DESPACHOS WHERE idCD = ? ORDER BY Fecha DESC, Numero DESC";

// The documents a dispatch carried with their form of payment. ?1 the dispatch.
const char* const DocumentosDelDespacho =
    "SELECT dd.CXC_Transaccion AS Serie, dd.Numero AS Numero, d.Fecha AS Fecha, "
    "COALESCE(d.IdCliente || ' - ' || c.NOMBRE, d.IdCliente, '') AS Cliente, "
    "dd.IdTipoPago AS IdTipoPago, COALESCE(t.TipoPago, '') AS TipoPago "
    "FROM emp.DESPACHOS_DOCUMENTOS dd "
    "LEFT JOIN emp.CXC_DOCUMENTOS d ON d.CXC_Transaccion = dd.CXC_Transaccion AND d.Numero = dd.Numero "
    "LEFT JOIN sis.CLIENTES c ON c.CODIGO = d.IdCliente "
    "LEFT JOIN emp.TIPOS_PAGO t ON t.IdTipoPago = dd.IdTipoPago "
    "WHERE dd.Despacho = ? ORDER BY dd.CXC_Transaccion, dd.Numero";

} // namespace

void RegistrarDespachos(Registro& r)
{
    r.procedimiento("zevGetDespachosCD").consulta("05", Centros);
    r.procedimiento("zevGetDespachos")
        .consulta("01", DespachosDelCentro, {"IdCD"})
        .consulta("02", DocumentosDelDespacho, {"Numero"});
}

} // namespace servidor
