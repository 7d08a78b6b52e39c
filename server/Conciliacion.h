#pragma once
// Tying a receipt to a bank deposit and untying it (zevSetCobrosRecibos '07' and '06'), with the
// rules of the deposits' conciliation (server/ProcDepositos.cpp).

#include "server/Tabla.h"

namespace servidor {

class Parametros;
class Sesion;

// '07': @IdMovBanco, @Cxc_Transaccion, @Numero, @IdUsuario.
Tabla AmarrarRecibo(Sesion& s, const Parametros& p);
// '06': @IdMovBanco, @Cxc_Transaccion, @Numero.
Tabla DesamarrarRecibo(Sesion& s, const Parametros& p);

} // namespace servidor
