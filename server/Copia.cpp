#include "server/Copia.h"

#include "server/Documentos.h"
#include "server/Esquema.h"
#include "server/Guardado.h"
#include "server/Postgres.h"
#include "server/Sesion.h"

#include <QDir>

namespace servidor {

namespace {

QString Alias(Catalogo c) { return c == Catalogo::Empresa ? QStringLiteral("emp") : QStringLiteral("sis"); }

// The ledger's figures that must come out the same on both sides, one line each.
QStringList Totales(Sesion& s)
{
    QStringList r;
    const Tabla documentos = s.consulta(QStringLiteral("SELECT IdMoneda, Tipo, COUNT(*) AS Filas, SUM(Valor) AS Valor, SUM(Saldo) AS Saldo "
                                                       "FROM emp.CXC_DOCUMENTOS GROUP BY IdMoneda, Tipo ORDER BY IdMoneda, Tipo"));
    for (const auto& f : documentos.filas)
        r << QStringLiteral("documentos %1 %2: %3, valor %4, saldo %5")
                 .arg(f[0].toString().toUpper(), f[1].toString(), f[2].toString(), TextoMonto(CentavosGuardados(f[3])),
                      TextoMonto(CentavosGuardados(f[4])));
    const Tabla abonos = s.consulta(QStringLiteral("SELECT COUNT(*) AS Filas, SUM(Valor) AS Valor FROM emp.CXC_ABONOS"));
    for (const auto& f : abonos.filas)
        r << QStringLiteral("aplicaciones: %1, valor %2").arg(f[0].toString(), TextoMonto(CentavosGuardados(f[1])));
    return r;
}

void Verificar(const QString& origen, const QString& destino, const std::function<void(const QString&)>& aviso)
{
    Sesion desde(origen, Catalogo::Empresa);
    Sesion hacia(destino, Catalogo::Empresa);
    for (Catalogo c : {Catalogo::Empresa, Catalogo::Sistema})
        for (const QString& tabla : TablasDelCatalogo(c)) {
            const QString sql = QStringLiteral("SELECT COUNT(*) FROM %1.%2").arg(Alias(c), tabla);
            const qint64 a = desde.valor(sql).toLongLong();
            const qint64 b = hacia.valor(sql).toLongLong();
            if (a != b)
                throw ErrorServidor(QStringLiteral("La copia no cuadra: la tabla %1 tiene %2 filas en la carpeta y %3 en la base de datos")
                                        .arg(tabla)
                                        .arg(a)
                                        .arg(b));
        }
    aviso(QStringLiteral("Filas de cada tabla: iguales"));
    const QStringList totalesOrigen = Totales(desde);
    const QStringList totalesCopia = Totales(hacia);
    if (totalesOrigen != totalesCopia)
        throw ErrorServidor(QStringLiteral("La copia no cuadra: en la carpeta %1; en la base de datos %2")
                                .arg(totalesOrigen.join(QStringLiteral("; ")), totalesCopia.join(QStringLiteral("; "))));
    for (const QString& linea : totalesCopia)
        aviso(QStringLiteral("Totales iguales, ") + linea);
    const QStringList antes = DescuadresDelLibro(desde);
    const QStringList despues = DescuadresDelLibro(hacia);
    if (antes != despues)
        throw ErrorServidor(QStringLiteral("La copia no cuadra: los saldos de los documentos difieren (%1)")
                                .arg(despues.mid(0, 5).join(QStringLiteral("; "))));
    if (despues.isEmpty())
        aviso(QStringLiteral("Saldos de los documentos: cada uno es su valor menos lo aplicado"));
    else
        aviso(QStringLiteral("Aviso: %1 documentos ya no cuadraban en la carpeta y se copiaron igual: %2")
                  .arg(despues.size())
                  .arg(despues.mid(0, 5).join(QStringLiteral("; "))));
}

} // namespace

void CopiarEmpresa(const QString& origen, const QString& destino, const std::function<void(const QString&)>& aviso)
{
    if (EsPostgres(origen))
        throw ErrorServidor(QStringLiteral("La empresa de origen debe ser una carpeta de datos"));
    if (!EsPostgres(destino))
        throw ErrorServidor(QStringLiteral("El destino debe ser una base de datos PostgreSQL (postgresql://servidor/base)"));
    Sesion fuente(origen, Catalogo::Empresa);
    {
        ConexionPostgres con(destino);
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
    CrearCatalogos(destino);
    aviso(QStringLiteral("Catálogos creados"));
    ConexionPostgres con(destino);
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
        for (Catalogo c : {Catalogo::Empresa, Catalogo::Sistema}) {
            for (const QString& tabla : TablasDelCatalogo(c)) {
                const QString nombre = Alias(c) + QLatin1Char('.') + tabla;
                const Tabla filas = fuente.consulta(QStringLiteral("SELECT * FROM ") + nombre);
                if (!filas.filas.isEmpty()) {
                    QStringList columnas, valores;
                    for (int i = 0; i < filas.columnas.size(); ++i) {
                        columnas << filas.columnas[i].toLower();
                        valores << QStringLiteral("$%1").arg(i + 1);
                    }
                    const QByteArray preparada = QByteArrayLiteral("copia_") + nombre.toLower().toUtf8().replace('.', '_');
                    con.preparar(preparada, QStringLiteral("INSERT INTO %1 (%2) OVERRIDING SYSTEM VALUE VALUES (%3)")
                                                .arg(nombre.toLower(), columnas.join(QStringLiteral(", ")),
                                                     valores.join(QStringLiteral(", "))));
                    for (const auto& fila : filas.filas)
                        con.ejecutarPreparada(preparada, QVariantList(fila.cbegin(), fila.cend()));
                }
                const QString contador = ColumnaContadorPostgres(nombre);
                if (!contador.isEmpty())
                    con.ejecutar(AjusteDeContador(nombre, contador));
                aviso(QStringLiteral("%1: %2 filas").arg(nombre).arg(filas.filas.size()));
            }
        }
        con.script(QStringLiteral("COMMIT"));
        Verificar(origen, destino, aviso);
    } catch (const ErrorServidor& e) {
        deshacer();
        throw ErrorServidor(QStringLiteral("No se copió la empresa de %1 a la base de datos %2: %3")
                                .arg(QDir::toNativeSeparators(origen), con.baseDeDatos(), e.texto()));
    }
}

} // namespace servidor
