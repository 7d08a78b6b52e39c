/*
 * Screen-side wrappers of the gateway. Intentar and IntentarComun answer with an error text, and
 * Mostrar turns that text into an "Error" box and a bool. Guardar adds a second check: the refusal
 * text read from the command's answer.
 */
#include "kit/Operacion.h"

#include "data/Respuestas.h"
#include "kit/RutinasPantalla.h"

namespace DbGateway {

bool AbrirConexion(const QString& modoCursor, int segundos)
{
    try {
        Abrir(modoCursor, segundos);
    } catch (const ErrorBD& e) {
        MensajeError(e.texto());
        return false;
    }
    return true;
}

namespace {
bool Mostrar(const QString& error)
{
    // An empty error text means the operation went through, so no box is shown.
    if (error.isEmpty())
        return true;
    MensajeError(error);
    return false;
}
} // namespace

bool Operacion(const std::function<void()>& cuerpo) { return Mostrar(Intentar(cuerpo)); }

bool OperacionComun(const std::function<void()>& cuerpo) { return Mostrar(IntentarComun(cuerpo)); }

bool Guardar(const QString& comando, Resultado& respuesta)
{
    QString rechazo;
    // The && stops at a failed run, so only one box is shown. If Ejecutar fails, rechazo is never
    // set and stays empty.
    return Mostrar(Intentar([&] {
               respuesta = Ejecutar(comando);
               rechazo = TextoRechazo(respuesta);
           })) &&
           Mostrar(rechazo);
}

bool Guardar(const QString& comando)
{
    Resultado respuesta;
    return Guardar(comando, respuesta);
}

} // namespace DbGateway
