/*
 * Copies a company from a data folder into an empty PostgreSQL database and then checks the copy.
 * CopiarEmpresa checks both locations and creates the catalogs. Inside one transaction it drops
 * the indexes that no constraint owns, streams every table of both catalogs through
 * CopiarEnTuberia, adjusts counters, rebuilds the indexes and commits. Verificar then compares
 * figures read from both sides. Any ErrorServidor after BEGIN drops both schemas and is rethrown
 * naming the folder and the database.
 */
#include "server/Copia.h"

#include "server/Cifras.h"
#include "server/Esquema.h"
#include "server/Postgres.h"
#include "server/Sesion.h"
#include "server/Tuberia.h"

#include <QDir>

namespace servidor {

namespace {

QString Alias(Catalogo c) { return c == Catalogo::Empresa ? QStringLiteral("emp") : QStringLiteral("sis"); }

// This runs after COMMIT with fresh sessions, so it reads what the database really holds. For
// CopiarEmpresa to undo a copy that does not match, a mismatch must reach it as an ErrorServidor.
void Verificar(const QString& origen, const QString& destino, bool libro, const std::function<void(const QString&)>& aviso)
{
    Sesion desde(origen, Catalogo::Empresa);
    Sesion hacia(destino, Catalogo::Empresa);
    CompararCifras(LeerCifras(desde, libro), LeerCifras(hacia, libro), QStringLiteral("La copia no cuadra"), QStringLiteral("en la carpeta"),
                   QStringLiteral("en la base de datos"), aviso);
}

} // namespace

// The table count skips only pg_catalog and information_schema. An emp or sis schema with no
// tables still refuses the database, and in that case the message reports 0 tables.
void ComprobarBaseVacia(const QString& uri)
{
    ConexionPostgres con(uri);
    const qint64 tablas = con.ejecutar(QStringLiteral("SELECT COUNT(*) FROM pg_tables WHERE schemaname NOT IN "
                                                      "('pg_catalog', 'information_schema')"))
                              .filas.value(0)
                              .value(0)
                              .toLongLong();
    const bool esquemas = !con.ejecutar(QStringLiteral("SELECT 1 FROM pg_namespace WHERE nspname IN ('emp', 'sis')")).filas.isEmpty();
    if (tablas > 0 || esquemas)
        throw ErrorServidor(QStringLiteral("La base de datos %1 no está vacía (tiene %2 tablas): la empresa solo se copia a una "
                                           "base de datos nueva")
                                .arg(con.baseDeDatos())
                                .arg(tablas));
}

void CopiarEmpresa(const QString& origen, const QString& destino, const std::function<void(const QString&)>& aviso, bool libro)
{
    if (EsPostgres(origen))
        throw ErrorServidor(QStringLiteral("La empresa de origen debe ser una carpeta de datos"));
    if (!EsPostgres(destino))
        throw ErrorServidor(QStringLiteral("El destino debe ser una base de datos PostgreSQL (postgresql://servidor/base)"));
    Sesion fuente(origen, Catalogo::Empresa);
    ComprobarBaseVacia(destino);
    CrearCatalogos(destino);
    aviso(QStringLiteral("Catálogos creados"));
    ConexionPostgres con(destino);
    // This only acts on a live connection. ROLLBACK ends a transaction that is still open, and the
    // DROP removes the schemas that CrearCatalogos made before BEGIN. Errors raised here are
    // swallowed so that the original failure is the one reported.
    const auto deshacer = [&] {
        // Nothing of a copy that failed stays behind.
        try {
            if (con.viva()) {
                con.script(QStringLiteral("ROLLBACK"));
                con.script(QStringLiteral("DROP SCHEMA emp, sis CASCADE"));
            }
        } catch (const ErrorServidor&) {
        }
    };
    try {
        con.script(QStringLiteral("BEGIN"));
        // The indexes that no key or constraint needs are made again once the rows are in, as
        // pg_restore does: faster than keeping them up to date row by row.
        const Tabla indices = con.ejecutar(QStringLiteral(
            "SELECT i.schemaname, i.indexname, i.indexdef FROM pg_indexes i WHERE i.schemaname IN ('emp', 'sis') AND NOT EXISTS "
            "(SELECT 1 FROM pg_constraint k WHERE k.conindid = (quote_ident(i.schemaname) || '.' || quote_ident(i.indexname))::regclass)"));
        // indices holds the schema, name and definition of each emp or sis index that is not any
        // constraint's conindid, so primary keys and unique constraints keep their indexes. The
        // definitions are replayed before COMMIT, so a failing CREATE INDEX also undoes the copy.
        for (const auto& f : indices.filas)
            con.script(QStringLiteral("DROP INDEX %1.%2").arg(f[0].toString(), f[1].toString()));
        QStringList tablas;
        for (Catalogo c : {Catalogo::Empresa, Catalogo::Sistema})
            for (const QString& tabla : TablasDelCatalogo(c))
                tablas << Alias(c) + QLatin1Char('.') + tabla;
        // The producer delivers each table's whole query, with dates as text, and then an empty
        // Tabla. The list index i is the table number that both sides use.
        CopiarEnTuberia(
            [&](const Entrega& entregar) {
                for (int i = 0; i < tablas.size(); ++i) {
                    entregar(i, fuente.consultaConFechasComoTexto(QStringLiteral("SELECT * FROM ") + tablas[i]));
                    entregar(i, Tabla());
                }
            },
            [&, filas = qint64(0)](int i, Tabla& pieza) mutable {
                const QString& nombre = tablas[i];
                if (!pieza.columnas.isEmpty()) {
                    if (!pieza.filas.isEmpty()) {
                        QStringList columnas;
                        for (const QString& columna : std::as_const(pieza.columnas))
                            columnas << columna.toLower();
                        con.copiarFilas(nombre.toLower(), columnas, pieza.filas);
                    }
                    filas += pieza.filas.size();
                    return;
                }
                const QString contador = ColumnaContadorPostgres(nombre);
                if (!contador.isEmpty())
                    con.ejecutar(AjusteDeContador(nombre, contador));
                aviso(QStringLiteral("%1: %2 filas").arg(nombre).arg(filas));
                filas = 0;
            });
        for (const auto& f : indices.filas)
            con.script(f[2].toString());
        con.script(QStringLiteral("COMMIT"));
        // This is reached after COMMIT. If the check fails, deshacer's ROLLBACK finds nothing
        // open, but the DROP still removes the copied schemas.
        Verificar(origen, destino, libro, aviso);
    } catch (const ErrorServidor& e) {
        deshacer();
        throw ErrorServidor(QStringLiteral("No se copió la empresa de %1 a la base de datos %2: %3")
                                .arg(QDir::toNativeSeparators(origen), con.baseDeDatos(), e.texto()));
    }
}

} // namespace servidor
