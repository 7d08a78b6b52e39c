// The company server through the database gateway, on a data folder (SQLite) and, when
// COBROS_BENCH_PG names a PostgreSQL server, on a database of its own there, each operation
// beside a direct query of the same rows on the same engine, all measured in the same run:
// - one database operation as the screens do it: open, a one-row look-up (the client check),
//   close; target under 1 ms median and within 3 times the raw query;
// - the login command (its password check is a deliberately slow hash, shown apart);
// - a 1,000-row list (the client lookup with an empty search), every row read by column name.
//
// The direct query on a folder opens the catalog file, runs the query and closes it. On
// PostgreSQL it runs prepared on a connection kept open, as the gateway keeps its sessions open
// between operations: the figure is what the server and its round trips cost, nothing else.
//
// COBROS_BENCH_PG is a base URI ("postgresql:///postgres", libpq's environment giving host,
// port, user and password); the bench makes its own database from it and drops it at the end.
#include "kit/Operacion.h"
#include "app/AppState.h"
#include "data/ConexionEmbebida.h"
#include "data/DbGateway.h"
#include "server/Claves.h"
#include "server/Demo.h"
#include "server/Postgres.h"
#include "bench/BasePostgres.h"
#include "server/Sesion.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <libpq-fe.h>
#include <optional>
#include <sqlite3.h>
#include <vector>

namespace {

struct Medida {
    double mediana = 0;   // microseconds
    double p90 = 0;
};

Medida Medir(int veces, const std::function<void(int)>& operacion)
{
    for (int i = 0; i < std::min(veces, 20); ++i)   // warm the caches first
        operacion(i);
    std::vector<double> tiempos;
    tiempos.reserve(veces);
    QElapsedTimer reloj;
    for (int i = 0; i < veces; ++i) {
        reloj.start();
        operacion(i);
        tiempos.push_back(reloj.nsecsElapsed() / 1000.0);
    }
    std::sort(tiempos.begin(), tiempos.end());
    return {tiempos[tiempos.size() / 2], tiempos[tiempos.size() * 9 / 10]};
}

// ----- the direct queries ---------------------------------------------------------------------

// On a folder: open the catalog file, run one query, read the rows' text columns, close.
int ConsultaSqlite(const QString& archivo, const char* sql, const QByteArray& valor, int columnas)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(archivo.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (!valor.isNull())
        sqlite3_bind_text(st, 1, valor.constData(), int(valor.size()), SQLITE_TRANSIENT);
    int filas = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int c = 0; c < columnas; ++c) {
            const QString texto = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)), sqlite3_column_bytes(st, c));
            filas += texto.isEmpty() ? 0 : 0;
        }
        ++filas;
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return filas;
}

// On PostgreSQL: the statements prepared once on a connection kept open, each run with its value
// and its rows' text columns read.
class DirectoPostgres {
public:
    explicit DirectoPostgres(const QString& uri)
    {
        con_ = PQconnectdb(uri.toUtf8().constData());
        if (PQstatus(con_) != CONNECTION_OK)
            throw servidor::ErrorServidor(QString::fromUtf8(PQerrorMessage(con_)).trimmed());
    }
    ~DirectoPostgres() { PQfinish(con_); }
    DirectoPostgres(const DirectoPostgres&) = delete;
    DirectoPostgres& operator=(const DirectoPostgres&) = delete;

    void preparar(const char* nombre, const char* sql, int valores)
    {
        PGresult* r = PQprepare(con_, nombre, sql, valores, nullptr);
        const bool bien = PQresultStatus(r) == PGRES_COMMAND_OK;
        const QString error = QString::fromUtf8(PQresultErrorMessage(r)).trimmed();
        PQclear(r);
        if (!bien)
            throw servidor::ErrorServidor(error);
    }

    int consultar(const char* nombre, const QByteArray& valor)
    {
        const char* valores[1] = {valor.constData()};
        PGresult* r = PQexecPrepared(con_, nombre, valor.isNull() ? 0 : 1, valor.isNull() ? nullptr : valores, nullptr, nullptr, 0);
        if (PQresultStatus(r) != PGRES_TUPLES_OK) {
            const QString error = QString::fromUtf8(PQresultErrorMessage(r)).trimmed();
            PQclear(r);
            throw servidor::ErrorServidor(error);
        }
        int filas = 0;
        for (int f = 0; f < PQntuples(r); ++f) {
            for (int c = 0; c < PQnfields(r); ++c) {
                const QString texto = QString::fromUtf8(PQgetvalue(r, f, c), PQgetlength(r, f, c));
                filas += texto.isEmpty() ? 0 : 0;
            }
            ++filas;
        }
        PQclear(r);
        return filas;
    }

private:
    PGconn* con_ = nullptr;
};

// ----- the measures of one engine -------------------------------------------------------------

struct Figuras {
    Medida consulta, consultaBase;
    Medida sesion, sesionBase, verificacion;
    Medida lista, listaBase;
    int filas = 0;
};

// The demo company and 800 more clients, so that the list has 1,000 rows.
void PrepararEmpresa(const QString& ubicacion)
{
    servidor::CrearDemo(ubicacion);
    servidor::Sesion s(ubicacion, servidor::Catalogo::Sistema);
    servidor::Transaccion t(s, true);
    for (int i = 201; i <= 1000; ++i)
        s.modificar(QStringLiteral("INSERT INTO sis.CLIENTES (CODIGO, NOMBRE, NIT) VALUES (?, ?, ?)"),
                    {QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0')), QStringLiteral("CLIENTE DE PRUEBA %1").arg(i),
                     QStringLiteral("%1-%2").arg(1000000 + i).arg(i % 10)});
    t.confirmar();
}

QString Codigo(int i) { return QStringLiteral("%1").arg(i % 200 + 1, 5, 10, QLatin1Char('0')); }

// The direct queries of one engine: the client row, the user row, the list.
struct Directas {
    std::function<void(int)> cliente;
    std::function<void()> usuario;
    std::function<void()> lista;
};

Figuras MedirMotor(const QString& ubicacion, const QString& servidorConexion, const Directas& directas)
{
    App().CadenaConexion = DbGateway::CadenaEmpresa(servidorConexion);
    Figuras f;
    f.consulta = Medir(2000, [&](int i) {
        DbGateway::AbrirConexion();
        const Resultado r = DbGateway::Ejecutar(QStringLiteral("EXEC zevGetClientes @OPCION = 'I', @IDCLIENTE=") + Sql::Texto(Codigo(i)));
        if (r.filas() > 0)
            r.texto(QStringLiteral("NOMBRE"));
        DbGateway::CerrarConexion();
    });
    f.consultaBase = Medir(2000, directas.cliente);

    const QString login = QStringLiteral("Exec zevGetUsuarios @Opcion='03', @IdUsuario='sys', @Contrasena='demo', @Modulo='IK'");
    f.sesion = Medir(20, [&](int) {
        DbGateway::AbrirConexion(QStringLiteral("S"), 10);
        DbGateway::Ejecutar(login).texto(QStringLiteral("Error"));
        DbGateway::CerrarConexion();
    });
    f.sesionBase = Medir(20, [&](int) { directas.usuario(); });
    QString hash;
    {
        servidor::Sesion s(ubicacion, servidor::Catalogo::Sistema);
        hash = s.valor(QStringLiteral("SELECT Clave FROM sis.Usuarios WHERE IdUsuario = 'sys'")).toString();
    }
    f.verificacion = Medir(20, [&](int) { servidor::ClaveCorrecta(hash, QStringLiteral("demo")); });

    f.lista = Medir(200, [&](int) {
        DbGateway::AbrirConexion();
        int filas = 0;
        for (Resultado r = DbGateway::Ejecutar(QStringLiteral("Exec zevGetClientes @Opcion='04', @Consulta=''")); !r.fin(); r.siguiente()) {
            r.texto(QStringLiteral("Codigo"));
            r.texto(QStringLiteral("Nit"));
            r.texto(QStringLiteral("Nombre"));
            ++filas;
        }
        f.filas = filas;
        DbGateway::CerrarConexion();
    });
    f.listaBase = Medir(200, [&](int) { directas.lista(); });
    ConexionEmbebida::SoltarReserva();
    return f;
}

// ----- the table --------------------------------------------------------------------------------

constexpr int AnchoNombre = 48;

void Encabezado(bool conPostgres)
{
    std::printf("%-*s %25s%s\n", AnchoNombre, "", "--- SQLite (carpeta) ----", conPostgres ? " ------- PostgreSQL ------" : "");
    std::printf("%-*s %12s %12s", AnchoNombre, "", "mediana us", "p90 us");
    if (conPostgres)
        std::printf(" %12s %12s", "mediana us", "p90 us");
    std::printf("\n");
}

void Fila(const char* nombre, const Medida& a, const std::optional<Figuras>& pg, Medida Figuras::*campo)
{
    std::printf("%-*s %12.1f %12.1f", AnchoNombre, nombre, a.mediana, a.p90);
    if (pg)
        std::printf(" %12.1f %12.1f", ((*pg).*campo).mediana, ((*pg).*campo).p90);
    std::printf("\n");
}

void Proporcion(const Medida& a, const Medida& base, const std::optional<Figuras>& pg, Medida Figuras::*campo, Medida Figuras::*campoBase)
{
    std::printf("%-*s %11.2fx %12s", AnchoNombre, "  proporcion (medianas)", a.mediana / base.mediana, "");
    if (pg)
        std::printf(" %11.2fx", ((*pg).*campo).mediana / ((*pg).*campoBase).mediana);
    std::printf("\n");
}

const char* Cumple(const Figuras& f)
{
    return f.consulta.mediana < 1000 && f.consulta.mediana < 3 * f.consultaBase.mediana ? "CUMPLE" : "NO CUMPLE";
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication aplicacion(argc, argv);
    const QString basePg = qEnvironmentVariable("COBROS_BENCH_PG").trimmed();
    QTemporaryDir dir;
    const QString carpeta = dir.filePath(QStringLiteral("demo"));
    std::optional<BasePostgres> base;
    Figuras sqlite;
    std::optional<Figuras> pg;
    try {
        PrepararEmpresa(carpeta);
        const QString sistema = servidor::ArchivoCatalogo(carpeta, servidor::Catalogo::Sistema);
        sqlite = MedirMotor(carpeta, QStringLiteral("sqlite:") + carpeta,
                            {[&](int i) {
                                 ConsultaSqlite(sistema, "SELECT CODIGO, NOMBRE, NIT FROM CLIENTES WHERE CODIGO = ?", Codigo(i).toUtf8(), 3);
                             },
                             [&] {
                                 ConsultaSqlite(sistema, "SELECT Nombre, Clave, ResetPassword, Activo FROM Usuarios WHERE IdUsuario = ?",
                                                QByteArray("sys"), 2);
                             },
                             [&] {
                                 ConsultaSqlite(sistema, "SELECT CODIGO, NIT, NOMBRE FROM CLIENTES WHERE ACTIVO = 1 ORDER BY NOMBRE, CODIGO",
                                                QByteArray(), 3);
                             }});

        if (!basePg.isEmpty()) {
            base.emplace(basePg, QStringLiteral("cobros_bench_gateway_%1").arg(QCoreApplication::applicationPid()));
            PrepararEmpresa(base->uri());
            DirectoPostgres directo(base->uri());
            directo.preparar("cliente", "SELECT codigo, nombre, nit FROM sis.clientes WHERE codigo = $1", 1);
            directo.preparar("usuario", "SELECT nombre, clave, resetpassword, activo FROM sis.usuarios WHERE idusuario = $1", 1);
            directo.preparar("lista", "SELECT codigo, nit, nombre FROM sis.clientes WHERE activo = 1 ORDER BY nombre, codigo", 0);
            pg = MedirMotor(base->uri(), base->uri(),
                            {[&](int i) { directo.consultar("cliente", Codigo(i).toUtf8()); },
                             [&] { directo.consultar("usuario", QByteArray("sys")); },
                             [&] { directo.consultar("lista", QByteArray()); }});
        }
    } catch (const servidor::ErrorServidor& e) {
        std::fprintf(stderr, "bench_gateway: %s\n", qPrintable(e.texto()));
        return 1;
    } catch (const ErrorBD& e) {
        std::fprintf(stderr, "bench_gateway: %s\n", qPrintable(e.texto()));
        return 1;
    }

    std::printf("Servidor de la empresa a traves del gateway, frente a la consulta directa de cada motor (misma corrida)\n");
    if (!pg)
        std::printf("PostgreSQL no medido: COBROS_BENCH_PG no esta definida (bash scripts/bench lo mide en un servidor temporal)\n");
    std::printf("\n");
    Encabezado(pg.has_value());

    Fila("abrir + consulta de un cliente + cerrar", sqlite.consulta, pg, &Figuras::consulta);
    Fila("  base: la misma fila por consulta directa", sqlite.consultaBase, pg, &Figuras::consultaBase);
    Proporcion(sqlite.consulta, sqlite.consultaBase, pg, &Figuras::consulta, &Figuras::consultaBase);
    std::printf("%-*s %25s", AnchoNombre, "  objetivo: mediana < 1000 us y < 3x la base", Cumple(sqlite));
    if (pg)
        std::printf(" %25s", Cumple(*pg));
    std::printf("\n\n");

    Fila("inicio de sesion (comando del login)", sqlite.sesion, pg, &Figuras::sesion);
    Fila("  base: la fila del usuario por consulta directa", sqlite.sesionBase, pg, &Figuras::sesionBase);
    Proporcion(sqlite.sesion, sqlite.sesionBase, pg, &Figuras::sesion, &Figuras::sesionBase);
    Fila("  de ello, la verificacion de la clave (Argon2id)", sqlite.verificacion, pg, &Figuras::verificacion);
    std::printf("\n");

    char nombreLista[80];
    std::snprintf(nombreLista, sizeof nombreLista, "lista de %d clientes por nombre de columna", sqlite.filas);
    Fila(nombreLista, sqlite.lista, pg, &Figuras::lista);
    Fila("  base: las mismas filas por consulta directa", sqlite.listaBase, pg, &Figuras::listaBase);
    Proporcion(sqlite.lista, sqlite.listaBase, pg, &Figuras::lista, &Figuras::listaBase);
    if (pg && pg->filas != sqlite.filas)
        std::printf("  la lista en PostgreSQL tuvo %d filas\n", pg->filas);
    std::printf("\n");
    std::printf("La consulta directa: en la carpeta abre el archivo, consulta y lo cierra; en PostgreSQL es la consulta preparada\n"
                "en una conexion abierta, como el gateway guarda sus sesiones entre operaciones.\n");

    if (base) {
        try {
            base->eliminar();
        } catch (const servidor::ErrorServidor& e) {
            std::fprintf(stderr, "bench_gateway: no se pudo eliminar la base de datos: %s\n", qPrintable(e.texto()));
            return 1;
        }
    }
    return 0;
}
