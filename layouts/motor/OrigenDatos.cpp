// The report's data source: its one way to the database, on a connection of its own.
#include "layouts/motor/Informe.h"

namespace Motor {

QSharedPointer<const TablaDatos> ObtenerFilas(const OrigenDatos& origen)
{
    if (origen.tabla)
        return origen.tabla;
    return DbGateway::Consultar(origen.cadenaConexion, origen.comando);
}

} // namespace Motor
