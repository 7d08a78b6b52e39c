// The report's data source: its one way to the database, on a connection of its own.
#include "layouts/motor/Informe.h"

namespace Motor {

// A null result from Consultar appends nothing and leaves tabla as it was.
void LeerParte(const QString& cadenaConexion, const ParteDatos& parte, TablaDatos& tabla)
{
    const QSharedPointer<const TablaDatos> leidas = DbGateway::Consultar(cadenaConexion, parte.comando);
    if (!leidas)
        return;
    if (tabla.columnas.isEmpty())
        tabla.columnas = leidas->columnas;
    const int columna = parte.columna.isEmpty() ? -1 : leidas->indice(parte.columna);
    // A missing key column throws only when the part brought rows; an empty answer without the
    // column passes.
    if (columna < 0 && !parte.columna.isEmpty() && !leidas->filas.isEmpty())
        throw ErrorBD(QStringLiteral("La respuesta de %1 no trae la columna %2").arg(parte.comando, parte.columna));
    tabla.filas.reserve(tabla.filas.size() + leidas->filas.size());
    for (const auto& fila : leidas->filas) {
        if (columna >= 0) {
            const QString clave = fila.value(columna).toString().trimmed().toUpper();
            // Keys compare as QStrings, by UTF-16 code units. With desde "M" and hasta "N",
            // "MARTA" is kept and "N" goes to the next part.
            if ((!parte.desde.isEmpty() && clave < parte.desde) || (!parte.hasta.isEmpty() && clave >= parte.hasta))
                continue;
        }
        tabla.filas.append(fila);
    }
}

QSharedPointer<const TablaDatos> ObtenerFilas(const OrigenDatos& origen)
{
    // A table that is given bypasses the connection and the command entirely.
    if (origen.tabla)
        return origen.tabla;
    return DbGateway::Consultar(origen.cadenaConexion, origen.comando);
}

} // namespace Motor
