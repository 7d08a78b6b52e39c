#pragma once
// One connection to the company server. A company lives either in a data folder, which holds the
// company catalog (BrevaluxionOne.db) and the catalog shared by the suite (Sistema_Zev.db), or
// in a PostgreSQL database, which holds them as the schemas "emp" and "sis". A session opens
// both; names without a catalog are looked up first in the session's own catalog, then in the
// other. In the statements of the procedures the catalogs are always "emp." and "sis.".
//
// Several program instances may share a folder on one machine: the catalogs are kept in
// write-ahead-log mode and a command waits for another instance's write to finish. Several
// workstations share a PostgreSQL database: a command that lost to another's write at the same
// time is run again, whole.

#include "server/Tabla.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

namespace servidor {

enum class Catalogo { Empresa, Sistema };

QString NombreCatalogo(Catalogo catalogo);
QString ArchivoCatalogo(const QString& carpeta, Catalogo catalogo);

// True for the location of a company on PostgreSQL: a libpq connection URI
// ("postgresql://host[:port]/database"); any other location is a data folder.
bool EsPostgres(const QString& ubicacion);

class Sesion {
public:
    // Opens the catalogs of a data folder or a PostgreSQL database (`ubicacion`).
    // `segundosEspera` is how long a command waits for a write of another instance (0: the
    // default of 30 seconds). A location without catalogs is an ErrorServidor.
    Sesion(const QString& ubicacion, Catalogo catalogo, int segundosEspera = 0);
    ~Sesion();
    Sesion(const Sesion&) = delete;
    Sesion& operator=(const Sesion&) = delete;

    Catalogo catalogo() const;
    // False once its engine can no longer be reached (a PostgreSQL server that went away).
    bool viva() const;

    // Runs one command text of the program, in one transaction: a failure or a refusal leaves
    // the catalogs as they were.
    Tabla ejecutar(const QString& comando);

    // For the procedures: one statement in SQLite's dialect with "?" for the values (translated
    // once for another engine).
    Tabla consulta(const QString& sql, const QVariantList& valores = {});
    // A statement run once whose dates come back as the text the catalog keeps (a copy of whole
    // tables).
    Tabla consultaConFechasComoTexto(const QString& sql);
    // The first column of the first row; Null when there is no row.
    QVariant valor(const QString& sql, const QVariantList& valores = {});
    // Runs a statement that changes rows; answers how many it changed.
    int modificar(const QString& sql, const QVariantList& valores = {});
    // Runs a statement that changes rows once for each row of values (a copy of whole tables).
    void modificarPorFila(const QString& sql, const QList<QVector<QVariant>>& filas);
    qint64 ultimoId() const;

    // Runs a script of several statements as it stands, outside the command rules: the schema,
    // the demo company and test fixtures.
    void script(const QString& sql);

    // The current local date and time as the catalogs keep it ("yyyy-MM-dd HH:mm:ss").
    static QString Ahora();

private:
    void actualizar(const QString& ubicacion, Catalogo catalogo);
    struct Privado;
    std::unique_ptr<Privado> d;
    friend class Transaccion;
};

// The rows with the column REPORTDATE added, the same on every row: the server's date and time
// of the run, which the printed reports show in their footer.
Tabla ConFechaDelInforme(Tabla t);

// A transaction held for the life of the object: rolled back unless confirmed. `escribe`
// announces a write: on a folder it takes the write lock at once, so that a write never fails
// half-way on another instance's; on PostgreSQL it is serializable, and a write that lost to
// another's throws Conflicto (server/Motor.h) for the caller to run the command again.
class Transaccion {
public:
    // `intento` counts the tries of one command from 1: from the third on, a write on PostgreSQL
    // runs alone, so that a command that keeps losing to others' writes gets its turn.
    Transaccion(Sesion& sesion, bool escribe, int intento = 1);
    ~Transaccion();
    void confirmar();

private:
    Sesion& sesion_;
    bool abierta_ = true;
};

// Runs `trabajo` in a transaction of its own, which `trabajo` confirms or leaves to be undone. A
// write that lost to another workstation's (Conflicto) left nothing behind and runs again, whole,
// from what is stored now; after a dozen tries it is refused as "busy".
Tabla EnTransaccion(Sesion& sesion, bool escribe, const std::function<Tabla(Transaccion&)>& trabajo);

} // namespace servidor
