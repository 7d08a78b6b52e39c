#pragma once
// The collector's day (zevGetClientes 'M', '02', 'N', 'O', 'P', 'Q', 'R'; zevSetClientes 'E'):
// the route of a date, a client's debt and call log, the calls recorded and the collection
// reports. The rules are stated in server/RutaCobros.cpp; the options are registered with the
// clients' (server/ProcClientes.cpp).

#include "server/Tabla.h"

namespace servidor {

class Parametros;
class Sesion;

Tabla RutaDelDia(Sesion& s, const Parametros& p);         // 'M'
Tabla BuscarEnLaCartera(Sesion& s, const Parametros& p);  // '02'
Tabla DeudaDelCliente(Sesion& s, const Parametros& p);    // 'N'
Tabla LlamadasDelCliente(Sesion& s, const Parametros& p); // 'O'
Tabla CobrosConfirmados(Sesion& s, const Parametros& p);  // 'P'
Tabla LlamadasDelDia(Sesion& s, const Parametros& p);     // 'Q'
Tabla RutaDeMensajero(Sesion& s, const Parametros& p);    // 'R'
Tabla GrabarLlamada(Sesion& s, const Parametros& p);      // zevSetClientes 'E'

} // namespace servidor
