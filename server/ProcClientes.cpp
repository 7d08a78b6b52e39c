// The clients (Sistema_Zev CLIENTES): a client by code, the search of the lookup dialogs and a
// client's open documents for the application of a receipt or note (zevGetClientes,
// zevGetClientesI).
//
// The rules of the clients' accounts:
// - A client is one code of the suite, shared by every company; only active clients are
//   offered by the searches, but any client's code is answered.
// - A client's open documents are the active charges in one currency whose balance is at least
//   a cent, oldest first: what a credit of that client and currency may be applied to.

#include "server/Procedimientos.h"

namespace servidor {

void RegistrarClientes(Registro& r)
{
    r.procedimiento("zevGetClientes")
        // The name of one client, by code.
        .consulta("I", "SELECT CODIGO, NOMBRE, NIT FROM sis.CLIENTES WHERE CODIGO = ?", {"IdCliente"})
        // Active clients whose name, code or NIT holds the text; an empty text lists them all.
        .consulta("04",
                  "SELECT CODIGO AS Codigo, NOMBRE AS Nombre, NIT AS Nit FROM sis.CLIENTES "
                  "WHERE ACTIVO = 1 AND (contiene(NOMBRE, ?1) OR contiene(CODIGO, ?1) OR contiene(NIT, ?1)) ORDER BY NOMBRE, CODIGO",
                  {"Consulta"})
        // A client's open documents in a currency; Abono is the amount to apply, 0 to begin with.
        .consulta("03",
                  "SELECT d.CXC_Transaccion AS CxC_Transaccion, COALESCE(t.DESCRIPCION, d.CXC_Transaccion) AS Descripcion, "
                  "d.Numero, d.Fecha, d.Saldo, 0.0 AS Abono, d.FelSerie, d.FelNumero "
                  "FROM emp.CXC_DOCUMENTOS d LEFT JOIN sis.CXC_TRANSACCIONES t ON t.CODIGO = d.CXC_Transaccion "
                  "WHERE d.IdCliente = ? AND d.IdMoneda = ? AND d.Tipo = 'C' AND d.Estado = 'A' AND d.Saldo >= 0.005 "
                  "ORDER BY d.Fecha, d.CXC_Transaccion, d.Numero",
                  {"IdCliente", "IdMoneda"});
    // The client lookup dialog: as option '04'.
    r.procedimiento("zevGetClientesI")
        .consulta("A",
                  "SELECT CODIGO AS Codigo, NOMBRE AS Nombre, NIT AS Nit FROM sis.CLIENTES "
                  "WHERE ACTIVO = 1 AND (contiene(NOMBRE, ?1) OR contiene(CODIGO, ?1) OR contiene(NIT, ?1)) ORDER BY NOMBRE, CODIGO",
                  {"Consulta"});
}

} // namespace servidor
