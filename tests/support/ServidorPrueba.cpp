/*
 * Builds a throwaway company for each test: a temporary data folder, or a new database on the
 * PostgreSQL test cluster when the environment selects that engine. UbicacionPrueba owns the
 * place. On PostgreSQL it clones a lazily built template database per content; the templates are
 * kept in the process-wide Plantillas and dropped from a Qt post routine. For folders it copies a
 * demo built once per process. ServidorPrueba wraps one UbicacionPrueba, points the application's
 * connection texts and the gateway's command log at it, seeds rows through short-lived sessions,
 * and undoes those settings before the place goes.
 */
#include "ServidorPrueba.h"

#include "data/ConexionEmbebida.h"

#include "app/AppState.h"
#include "data/DbGateway.h"
#include "server/Claves.h"
#include "server/Demo.h"
#include "server/Esquema.h"
#include "server/Postgres.h"

#include <QCoreApplication>

#include <QDir>
#include <QProcess>
#include <QTest>
#include <QFile>
#include <memory>

namespace {

// The demo company is made once per test program and copied for each fixture.
QString CarpetaDemo()
{
    // Static, so the demo is built on the first call only and its folder lives until the program
    // exits. Each Demo fixture copies the two catalog files out of it.
    static std::unique_ptr<QTemporaryDir> plantilla;
    if (!plantilla) {
        plantilla = std::make_unique<QTemporaryDir>(QDir::temp().filePath(QStringLiteral("cobros-demo-XXXXXX")));
        servidor::CrearDemo(plantilla->path());
    }
    return plantilla->path();
}

QString UriBase(const QString& base)
{
    // The cluster URI comes from COBROS_PRUEBA_PG, and UriConBase sets the given database name in
    // it.
    return servidor::UriConBase(qEnvironmentVariable("COBROS_PRUEBA_PG", QStringLiteral("postgresql:///postgres")), base);
}

QString Nombre(const QString& uri) { return uri.section(QLatin1Char('/'), -1).section(QLatin1Char('?'), 0, 0); }

// The databases made from, one per content, for the life of the test program.
struct Plantillas {
    QString vacia, demo;
    ~Plantillas()
    {
        // Reserved connections are released before the templates are dropped. Drop failures are
        // swallowed, since a destructor that throws ends the program.
        ConexionEmbebida::SoltarReserva();
        for (const QString& uri : {vacia, demo})
            if (!uri.isEmpty())
                try {
                    UbicacionPrueba::Eliminar(uri);
                } catch (const servidor::ErrorServidor&) {
                }
    }
};

Plantillas*& plantillasActuales()
{
    // Returns a reference to a single static pointer, so the post routine can both delete the
    // templates and reset the pointer that plantillas() tests.
    static Plantillas* p = nullptr;
    return p;
}

Plantillas& plantillas()
{
    Plantillas*& p = plantillasActuales();
    // Reached only when a PostgreSQL fixture asks for Vacio or Demo content; the folder engine
    // never creates it.
    if (!p) {
        p = new Plantillas;
        // Dropped when the application object goes, while libpq can still connect (after it,
        // at the program's exit, its TLS library is already gone).
        qAddPostRoutine([] {
            delete plantillasActuales();
            plantillasActuales() = nullptr;
        });
    }
    return *p;
}

} // namespace

bool UbicacionPrueba::EnPostgres()
{
    // The comparison ignores case, so "PostgreSQL" also selects it. Any other value, or an unset
    // variable, means the folder engine.
    return qEnvironmentVariable("COBROS_PRUEBA_MOTOR").compare(QLatin1String("postgresql"), Qt::CaseInsensitive) == 0;
}

QString UbicacionPrueba::NuevaBase(const QString& plantilla)
{
    static int cuenta = 0;
    // The process id keeps names apart between test programs running at the same time, and the
    // counter keeps them apart between fixtures of one program. For example, the third database of
    // process 4242 is cobros_4242_3.
    const QString nombre = QStringLiteral("cobros_%1_%2").arg(QCoreApplication::applicationPid()).arg(++cuenta);
    // CREATE DATABASE is sent from a session on the "postgres" database, because the new database
    // does not exist yet.
    servidor::ConexionPostgres con(UriBase(QStringLiteral("postgres")));
    // From template0, so that the database is UTF8 with a byte-order collation whatever the
    // cluster's defaults; from a template of ours, as that template is.
    con.script(plantilla.isEmpty()
                   ? QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C.UTF-8' LC_CTYPE 'C.UTF-8'").arg(nombre)
                   : QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(nombre, Nombre(plantilla)));
    return UriBase(nombre);
}

void UbicacionPrueba::Eliminar(const QString& uri)
{
    servidor::ConexionPostgres con(UriBase(QStringLiteral("postgres")));
    // WITH (FORCE) ends any session still connected, so the drop is not blocked. IF EXISTS makes a
    // repeated call harmless.
    con.script(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(Nombre(uri)));
}

UbicacionPrueba::UbicacionPrueba(Contenido contenido)
{
    if (EnPostgres()) {
        // Contenido::Nada leaves plantilla null, so NuevaBase starts from template0 with no tables
        // at all.
        QString* plantilla = nullptr;
        if (contenido == Contenido::Vacio)
            plantilla = &plantillas().vacia;
        else if (contenido == Contenido::Demo)
            plantilla = &plantillas().demo;
        // Each content's template is built by the first fixture that needs it and then reused by
        // every later fixture in the program.
        if (plantilla && plantilla->isEmpty()) {
            const QString uri = NuevaBase();
            if (contenido == Contenido::Demo)
                servidor::CrearDemo(uri);
            else
                servidor::CrearCatalogos(uri);
            *plantilla = uri;
        }
        // A template must have no sessions open on it.
        ConexionEmbebida::SoltarReserva();
        ubicacion_ = NuevaBase(plantilla ? *plantilla : QString());
        return;
    }
    // For the folder engine, dir_ removes the folder and its contents when it is destroyed.
    dir_ = std::make_unique<QTemporaryDir>(QDir::temp().filePath(QStringLiteral("cobros-prueba-XXXXXX")));
    if (!dir_->isValid())
        throw servidor::ErrorServidor(QStringLiteral("No se pudo crear la carpeta temporal de la prueba"));
    ubicacion_ = dir_->path();
    // Demo copies both catalog files of the per-process demo, Vacio creates empty catalogs, and
    // Nada leaves the folder empty.
    if (contenido == Contenido::Demo) {
        for (servidor::Catalogo c : {servidor::Catalogo::Empresa, servidor::Catalogo::Sistema})
            if (!QFile::copy(servidor::ArchivoCatalogo(CarpetaDemo(), c), servidor::ArchivoCatalogo(ubicacion_, c)))
                throw servidor::ErrorServidor(QStringLiteral("No se pudo copiar la empresa de demostración"));
    } else if (contenido == Contenido::Vacio) {
        servidor::CrearCatalogos(ubicacion_);
    }
}

UbicacionPrueba::~UbicacionPrueba()
{
    // Only a database place needs work here, since a folder place is removed by dir_ itself. An
    // empty ubicacion_ means no database was made.
    if (!dir_ && !ubicacion_.isEmpty()) {
        ConexionEmbebida::SoltarReserva();
        try {
            Eliminar(ubicacion_);
        } catch (const servidor::ErrorServidor&) {
        }
    }
}

QString UbicacionPrueba::servidor() const { return dir_ ? QStringLiteral("sqlite:") + ubicacion_ : ubicacion_; }

QStringList UbicacionPrueba::argumentos() const
{
    return dir_ ? QStringList{QStringLiteral("--data"), ubicacion_} : QStringList{QStringLiteral("--server"), ubicacion_};
}

ServidorPrueba::ServidorPrueba(Contenido contenido)
    : lugar_(contenido == Contenido::Demo ? UbicacionPrueba::Contenido::Demo : UbicacionPrueba::Contenido::Vacio)
{
    // The application's connection texts name this place while the fixture lives. The command log
    // is then turned on and emptied, so comandos() holds only what the test caused.
    App().CadenaConexion = DbGateway::CadenaEmpresa(servidor());
    App().CadenaComun = DbGateway::CadenaSistema(servidor());
    DbGateway::RegistrarComandos(true);
    DbGateway::LimpiarComandos();
}

ServidorPrueba::~ServidorPrueba()
{
    // Connections are closed and released here, before lugar_'s destructor runs after this body
    // and removes the database or folder.
    DbGateway::CerrarConexion();
    ConexionEmbebida::SoltarReserva();
    DbGateway::RegistrarComandos(false);
    DbGateway::LimpiarComandos();
    App().CadenaConexion.clear();
    App().CadenaComun.clear();
}

QString ServidorPrueba::carpeta() const { return lugar_.ubicacion(); }

QString ServidorPrueba::servidor() const { return lugar_.servidor(); }

QStringList ServidorPrueba::argumentos() const { return lugar_.argumentos(); }

void ServidorPrueba::correr(servidor::Catalogo catalogo, const QString& sql) const
{
    // A new Sesion is opened on each call, so each script runs on its own connection, which closes
    // when the call returns.
    servidor::Sesion(carpeta(), catalogo).script(sql);
}

void ServidorPrueba::empresa(const QString& sql) const { correr(servidor::Catalogo::Empresa, sql); }

void ServidorPrueba::sistema(const QString& sql) const { correr(servidor::Catalogo::Sistema, sql); }

servidor::Tabla ServidorPrueba::consulta(const QString& sql) const
{
    // Always opened with the company catalog as its own.
    return servidor::Sesion(carpeta(), servidor::Catalogo::Empresa).consulta(sql);
}

void ServidorPrueba::agregarUsuario(const QString& id, const QString& nombre, const QString& clave,
                                    const QStringList& opciones, bool administrador) const
{
    servidor::Sesion s(carpeta(), servidor::Catalogo::Sistema);
    // The password is stored hashed at the lowest cost, and the creation time comes from
    // Sesion::Ahora().
    s.modificar(QStringLiteral("INSERT INTO sis.Usuarios (IdUsuario, Nombre, Clave, Administrador, FechaCrea) VALUES (?, ?, ?, ?, ?)"),
                {id, nombre, servidor::HashClave(clave, servidor::CostoClave::Minimo), administrador,
                 servidor::Sesion::Ahora()});
    // INSERT OR IGNORE stops a second user from failing on the module row that the first user
    // created.
    s.modificar(QStringLiteral("INSERT OR IGNORE INTO sis.Modulos (IdModulo, Nombre) VALUES ('IK', 'Brevaluxion Cobros')"));
    s.modificar(QStringLiteral("INSERT INTO sis.UsuariosModulos (IdUsuario, IdModulo) VALUES (?, 'IK')"), {id});
    // Adds one Permisos row per option code; an empty list adds none.
    for (const QString& opcion : opciones)
        s.modificar(QStringLiteral("INSERT INTO sis.Permisos (IdUsuario, IdMenu) VALUES (?, ?)"), {id, opcion});
}

void ServidorPrueba::agregarMenu() const
{
    servidor::Sesion s(carpeta(), servidor::Catalogo::Sistema);
    servidor::CargarMenuCobros(s);
}

QStringList ServidorPrueba::comandos() const { return DbGateway::ComandosEnviados(); }

QStringList ServidorPrueba::comandosCon(const QString& parte) const
{
    QStringList r;
    // Keeps the log's order, and keeps a command when parte occurs anywhere in it.
    for (const QString& c : comandos())
        if (c.contains(parte))
            r << c;
    return r;
}

void ServidorPrueba::limpiarComandos() const { DbGateway::LimpiarComandos(); }

QString Herramienta()
{
    // When COBROS_BINARIOS is unset, the path is empty, which QDir takes as the current directory.
    return QDir(qEnvironmentVariable("COBROS_BINARIOS")).filePath(QStringLiteral("cobros-sql"));
}

Salida CobrosSql(const QStringList& argumentos, const QByteArray& entrada, std::source_location lugar)
{
    // Reports the failure at the caller's file and line through std::source_location, and returns
    // an empty Salida whose codigo stays -1.
    auto fallar = [&](const QString& texto) {
        QTest::qFail(qPrintable(texto + QStringLiteral(": cobros-sql ") + argumentos.join(QLatin1Char(' '))), lugar.file_name(),
                     int(lugar.line()));
        return Salida{};
    };
    QProcess p;
    p.start(Herramienta(), argumentos);
    if (!p.waitForStarted())
        return fallar(QStringLiteral("No arrancó ") + Herramienta() + QStringLiteral(" (") + p.errorString() + QLatin1Char(')'));
    // The input is written in full and the channel closed, so the tool reads an end of file
    // instead of waiting for more.
    p.write(entrada);
    p.closeWriteChannel();
    // Waits at most a minute. A timeout or crash fails the test, while a non-zero exit code is
    // returned for the test to check.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
        return fallar(QStringLiteral("No terminó bien (") + QString::fromUtf8(p.readAllStandardError()) + QLatin1Char(')'));
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}
