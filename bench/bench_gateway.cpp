// The embedded company server through the database gateway, each operation beside a raw SQLite
// query of the same rows measured in the same run:
// - one database operation as the screens do it: open, a one-row look-up (the client check),
//   close; target under 1 ms median and within 3 times the raw query (open, query, close);
// - the login command (its password check is a deliberately slow hash, shown apart);
// - a 1,000-row list (the client lookup with an empty search), every row read by column name.
#include "kit/Operacion.h"
#include "app/AppState.h"
#include "data/DbGateway.h"
#include "server/Claves.h"
#include "server/Demo.h"
#include "server/Sesion.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <sqlite3.h>
#include <vector>

namespace {

struct Medida {
    double mediana;   // microseconds
    double p90;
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

void Informar(const char* nombre, const Medida& m, const char* base, const Medida& b)
{
    std::printf("%-42s mediana %9.1f us  p90 %9.1f us\n", nombre, m.mediana, m.p90);
    std::printf("%-42s mediana %9.1f us  p90 %9.1f us\n", base, b.mediana, b.p90);
    std::printf("%-42s %.2fx\n\n", "  proporcion (medianas)", m.mediana / b.mediana);
}

// The raw baseline: open the catalog file, run one query, read the rows' text columns, close.
int ConsultaDirecta(const QString& archivo, const char* sql, const QByteArray& valor, int columnas)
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

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication aplicacion(argc, argv);
    QTemporaryDir dir;
    const QString carpeta = dir.filePath(QStringLiteral("demo"));
    servidor::CrearDemo(carpeta);
    {
        // 800 more clients, so that the list has 1,000 rows.
        servidor::Sesion s(carpeta, servidor::Catalogo::Sistema);
        servidor::Transaccion t(s, true);
        for (int i = 201; i <= 1000; ++i)
            s.modificar(QStringLiteral("INSERT INTO sis.CLIENTES (CODIGO, NOMBRE, NIT) VALUES (?, ?, ?)"),
                        {QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0')), QStringLiteral("CLIENTE DE PRUEBA %1").arg(i),
                         QStringLiteral("%1-%2").arg(1000000 + i).arg(i % 10)});
        t.confirmar();
    }
    App().CadenaConexion = DbGateway::CadenaEmpresa(QStringLiteral("sqlite:") + carpeta);
    const QString sistema = servidor::ArchivoCatalogo(carpeta, servidor::Catalogo::Sistema);
    auto codigo = [](int i) { return QStringLiteral("%1").arg(i % 200 + 1, 5, 10, QLatin1Char('0')); };

    std::printf("Servidor embebido a traves del gateway, frente a SQLite directo (misma corrida)\n\n");

    const Medida consulta = Medir(2000, [&](int i) {
        DbGateway::AbrirConexion();
        const Resultado r = DbGateway::Ejecutar(QStringLiteral("EXEC zevGetClientes @OPCION = 'I', @IDCLIENTE=") + Sql::Texto(codigo(i)));
        if (r.filas() > 0)
            r.texto(QStringLiteral("NOMBRE"));
        DbGateway::CerrarConexion();
    });
    const Medida consultaBase = Medir(2000, [&](int i) {
        ConsultaDirecta(sistema, "SELECT CODIGO, NOMBRE, NIT FROM CLIENTES WHERE CODIGO = ?", codigo(i).toUtf8(), 3);
    });
    Informar("abrir + consulta de un cliente + cerrar", consulta, "  base: abrir + SELECT de la fila + cerrar", consultaBase);
    std::printf("  objetivo: mediana < 1000 us y < 3x la base: %s\n\n",
                consulta.mediana < 1000 && consulta.mediana < 3 * consultaBase.mediana ? "CUMPLE" : "NO CUMPLE");

    const QString login = QStringLiteral("Exec zevGetUsuarios @Opcion='03', @IdUsuario='sys', @Contrasena='demo', @Modulo='IK'");
    const Medida sesion = Medir(20, [&](int) {
        DbGateway::AbrirConexion(QStringLiteral("S"), 10);
        DbGateway::Ejecutar(login).texto(QStringLiteral("Error"));
        DbGateway::CerrarConexion();
    });
    QString hash;
    const Medida sesionBase = Medir(20, [&](int) {
        ConsultaDirecta(sistema, "SELECT Nombre, Clave, ResetPassword, Activo FROM Usuarios WHERE IdUsuario = ?", QByteArray("sys"), 2);
    });
    Informar("inicio de sesion (comando del login)", sesion, "  base: SELECT de la fila del usuario", sesionBase);
    {
        servidor::Sesion s(carpeta, servidor::Catalogo::Sistema);
        hash = s.valor(QStringLiteral("SELECT Clave FROM sis.Usuarios WHERE IdUsuario = 'sys'")).toString();
    }
    const Medida verificacion = Medir(20, [&](int) { servidor::ClaveCorrecta(hash, QStringLiteral("demo")); });
    std::printf("  de ello, la verificacion de la clave (Argon2id): mediana %.1f us\n\n", verificacion.mediana);

    int filas = 0;
    const Medida lista = Medir(200, [&](int) {
        DbGateway::AbrirConexion();
        filas = 0;
        for (Resultado r = DbGateway::Ejecutar(QStringLiteral("Exec zevGetClientes @Opcion='04', @Consulta=''")); !r.fin(); r.siguiente()) {
            r.texto(QStringLiteral("Codigo"));
            r.texto(QStringLiteral("Nit"));
            r.texto(QStringLiteral("Nombre"));
            ++filas;
        }
        DbGateway::CerrarConexion();
    });
    const Medida listaBase = Medir(200, [&](int) {
        ConsultaDirecta(sistema, "SELECT CODIGO, NIT, NOMBRE FROM CLIENTES WHERE ACTIVO = 1 ORDER BY NOMBRE, CODIGO", QByteArray(), 3);
    });
    std::printf("(lista de %d filas)\n", filas);
    Informar("lista de clientes leida por nombre de columna", lista, "  base: SELECT de las mismas filas", listaBase);
    return 0;
}
