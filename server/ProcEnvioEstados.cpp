// The statements of many clients at month end (zevEnvioEstados): the clients of a range of codes
// with the addresses their statements go to.
//
// The rules:
// - The clients of the range are listed by code, both ends included, active or not (a client
//   made inactive may still owe); an empty end leaves that side of the range open.

#include "server/Procedimientos.h"

namespace servidor {

void RegistrarEnvioEstados(Registro& r)
{
    r.procedimiento("zevEnvioEstados")
        // The clients of a range of codes, with their e-mail addresses.
        .consulta("C",
                  "SELECT CODIGO AS Codigo, NOMBRE AS Nombre, CORREO AS Correo FROM sis.CLIENTES "
                  "WHERE (?1 = '' OR CODIGO >= ?1) AND (?2 = '' OR CODIGO <= ?2) ORDER BY CODIGO",
                  {"ClienteInicial", "ClienteFinal"});
}

} // namespace servidor
