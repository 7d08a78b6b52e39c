#pragma once
// A company of the company server for one test, on the engine the test program runs on: a
// temporary data folder, or, when COBROS_PRUEBA_MOTOR is "postgresql", a new database of the test
// cluster (made from COBROS_PRUEBA_PG, "postgresql:///postgres" when unset, with libpq's
// environment: PGHOST, PGPORT, PGUSER, PGPASSWORD), dropped at the end.
//
// Made empty (both catalogs with their tables and nothing else), or holding the whole demo
// company. While it lives, AppState's CadenaConexion and CadenaComun point at it and the
// gateway's command log is on and starts empty; a test seeds the rows it needs with
// empresa()/sistema(), works the screen, and checks comandos(). Everything is undone when it
// goes: the folder is removed, the connection texts emptied, the log turned off.
//
//     ServidorPrueba srv;
//     srv.sistema("INSERT INTO CLIENTES (CODIGO, NOMBRE) VALUES ('00001', 'TIENDA LA ESQUINA')");
//     srv.agregarUsuario("ana", "Ana Pérez", "clave", {"KM2"});
//     ... keys and clicks ...
//     QCOMPARE(srv.comandos().last(), "Exec ...");
//
// A failing statement throws servidor::ErrorServidor, which fails the test with its text.

#include "server/Sesion.h"
#include "server/Tabla.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <source_location>

// What a run of cobros-sql printed and how it ended.
struct Salida {
    int codigo = -1;
    QString salida;
    QString errores;
};

// The cobros-sql built with the tests.
QString Herramienta();

// Runs cobros-sql to its end. A tool that cannot be started, crashes or runs past a minute fails
// the test where the helper was called.
Salida CobrosSql(const QStringList& argumentos, const QByteArray& entrada = QByteArray(),
                 std::source_location lugar = std::source_location::current());

// A new place for a company on the engine under test: a data folder or a database.
class UbicacionPrueba {
public:
    enum class Contenido {
        Nada,    // nothing: an empty folder or database
        Vacio,   // both catalogs, no rows
        Demo,    // the demo company
    };
    explicit UbicacionPrueba(Contenido contenido = Contenido::Nada);
    ~UbicacionPrueba();
    UbicacionPrueba(const UbicacionPrueba&) = delete;
    UbicacionPrueba& operator=(const UbicacionPrueba&) = delete;

    // The folder, or the database's URI.
    QString ubicacion() const { return ubicacion_; }
    // The SERVER value of a connection to it.
    QString servidor() const;
    // The arguments that point cobros-sql at it.
    QStringList argumentos() const;

    // Whether this test program runs on PostgreSQL.
    static bool EnPostgres();
    // A new empty database's URI on the test cluster (dropped by the caller with Eliminar).
    static QString NuevaBase(const QString& plantilla = {});
    static void Eliminar(const QString& uri);

private:
    std::unique_ptr<QTemporaryDir> dir_;
    QString ubicacion_;
};

// Skips the rest of a test that is about the data folder's own files.
#define SOLO_EN_CARPETA()                                                                                              \
    do {                                                                                                               \
        if (UbicacionPrueba::EnPostgres())                                                                             \
            QSKIP("Trata de los archivos de una carpeta de datos");                                                    \
    } while (false)

class ServidorPrueba {
public:
    enum class Contenido {
        Vacio,   // both catalogs, no rows
        Demo,    // the demo company (logins "sys" and "cajero", password "demo")
    };

    explicit ServidorPrueba(Contenido contenido = Contenido::Vacio);
    ~ServidorPrueba();
    ServidorPrueba(const ServidorPrueba&) = delete;
    ServidorPrueba& operator=(const ServidorPrueba&) = delete;

    // The data folder, or the database's URI on PostgreSQL: what servidor::Sesion opens.
    QString carpeta() const;
    // The SERVER value of a connection to it: "sqlite:" and the folder, or the URI.
    QString servidor() const;
    // The arguments that point cobros-sql at it.
    QStringList argumentos() const;

    // Runs SQL (several statements allowed) with the company or the shared catalog as the own
    // catalog: "INSERT INTO CLIENTES ..." reaches Sistema_Zev either way, "Monedas" is the
    // company's table from empresa() and Sistema_Zev's MONEDAS from sistema().
    void empresa(const QString& sql) const;
    void sistema(const QString& sql) const;
    // The rows of a SELECT, to check what a screen stored.
    servidor::Tabla consulta(const QString& sql) const;

    // A user of module "IK" allowed the given option codes (or every option).
    void agregarUsuario(const QString& id, const QString& nombre, const QString& clave,
                        const QStringList& opciones = {}, bool administrador = false) const;
    // The menu of module "IK" with its groups and every option code.
    void agregarMenu() const;

    // The command texts the gateway sent since the fixture was made or the log last cleared.
    QStringList comandos() const;
    // The commands sent so far that hold `parte`, in order.
    QStringList comandosCon(const QString& parte) const;
    void limpiarComandos() const;

private:
    void correr(servidor::Catalogo catalogo, const QString& sql) const;
    UbicacionPrueba lugar_;
};
