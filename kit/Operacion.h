#pragma once
// The screens' side of the database gateway: the same operations, with every failure shown in
// the "Error" box and the screen left as it was. A saving command and its refusal go through
// Guardar:
//
//     if (!DbGateway::Guardar(comando)) return;   // a refusal or a failure has been shown
//
// Everything else is in data/DbGateway.h.

#include "data/DbGateway.h"

namespace DbGateway {

// Opens a new current connection (see Abrir); a failure is shown and false returned with nothing
// open.
bool AbrirConexion(const QString& modoCursor = QString(), int segundos = 0);
// One database operation on the company catalog: open, run `cuerpo`, close. A failure to open or
// an ErrorBD inside `cuerpo` closes the connection and is shown in the "Error" box. True when
// `cuerpo` ran to its end.
bool Operacion(const std::function<void()>& cuerpo);
// The same on the shared catalog.
bool OperacionComun(const std::function<void()>& cuerpo);

// Sends one saving command in an operation of its own and reads its answer: the server's
// refusal (the text of column Error) or a failure is shown in the "Error" box. True only when
// the command was stored.
bool Guardar(const QString& comando);
// The same, keeping the server's answer (the row with Error and whatever else it says).
bool Guardar(const QString& comando, Resultado& respuesta);

} // namespace DbGateway
