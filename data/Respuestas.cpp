/*
 * Returns the trimmed Error column of the current row, or empty text when no row, no column.
 */
#include "data/Respuestas.h"

#include "data/DbGateway.h"

QString TextoRechazo(const Resultado& respuesta)
{
    if (!respuesta.abierto() || respuesta.fin() || respuesta.datos()->indice(QStringLiteral("Error")) < 0)
        return QString();
    return respuesta.textoONulo(QStringLiteral("Error")).trimmed();
}
