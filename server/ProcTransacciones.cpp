// The receivable transaction types as the screens list them (zevGetCobrosTransaccionesCxC,
// zevGetCXCTransacciones).
//
// The rules of the transaction types:
// - A user works with the types granted to him (CXC_TRANSACCIONES_USUARIOS); an active
//   administrator with every type.

#include "server/Procedimientos.h"

namespace servidor {

void RegistrarTransacciones(Registro& r)
{
    r.procedimiento("zevGetCobrosTransaccionesCxC")
        // The types whose documents the user may reverse: those granted to him.
        .consulta("05",
                  "SELECT t.CODIGO AS Codigo, t.CODIGO || ' - ' || t.DESCRIPCION AS Llave FROM sis.CXC_TRANSACCIONES t "
                  "WHERE EXISTS (SELECT 1 FROM sis.Usuarios u WHERE u.IdUsuario = ?1 AND u.Activo = 1 AND u.Administrador = 1) "
                  "OR EXISTS (SELECT 1 FROM sis.CXC_TRANSACCIONES_USUARIOS x WHERE x.CODIGO = t.CODIGO AND x.USUARIO = ?1) "
                  "ORDER BY t.CODIGO",
                  {"IdUsuario"});
    r.procedimiento("zevGetCXCTransacciones")
        // The credit note series granted to the user (every one to an administrator).
        .consulta("06",
                  "SELECT t.CODIGO AS Codigo, t.CODIGO || '-' || t.DESCRIPCION AS Descripcion FROM sis.CXC_TRANSACCIONES t "
                  "WHERE t.TIPO2 = 'N' AND (EXISTS (SELECT 1 FROM sis.Usuarios u WHERE u.IdUsuario = ?1 AND u.Activo = 1 "
                  "AND u.Administrador = 1) "
                  "OR EXISTS (SELECT 1 FROM sis.CXC_TRANSACCIONES_USUARIOS x WHERE x.CODIGO = t.CODIGO AND x.USUARIO = ?1)) "
                  "ORDER BY t.CODIGO",
                  {"IdUsuario"});
}

} // namespace servidor
