#pragma once
// One connection to the embedded company server: a data folder holds the company catalog
// (BrevaluxionOne.db) and the catalog shared by the suite (Sistema_Zev.db). A session opens
// both; names without a catalog are looked up first in the session's own catalog, then in the
// other. In the statements of the procedures the catalogs are always "emp." and "sis.".
//
// Several program instances may share a folder: the catalogs are kept in write-ahead-log mode
// and a command waits for another instance's write to finish.

#include "server/Tabla.h"

#include <QString>
#include <QVariant>
#include <memory>

namespace servidor {

enum class Catalogo { Empresa, Sistema };

QString NombreCatalogo(Catalogo catalogo);
QString ArchivoCatalogo(const QString& carpeta, Catalogo catalogo);

class Sesion {
public:
    // Opens the folder's catalogs. `segundosEspera` is how long a command waits for a write
    // of another instance (0: the default of 30 seconds). A folder without catalogs is an
    // ErrorServidor.
    Sesion(const QString& carpeta, Catalogo catalogo, int segundosEspera = 0);
    ~Sesion();
    Sesion(const Sesion&) = delete;
    Sesion& operator=(const Sesion&) = delete;

    Catalogo catalogo() const;

    // Runs one command text of the program, in one transaction: a failure or a refusal leaves
    // the catalogs as they were.
    Tabla ejecutar(const QString& comando);

    // For the procedures: one statement of the engine's dialect with "?" for the values.
    Tabla consulta(const QString& sql, const QVariantList& valores = {});
    // The first column of the first row; Null when there is no row.
    QVariant valor(const QString& sql, const QVariantList& valores = {});
    // Runs a statement that changes rows; answers how many it changed.
    int modificar(const QString& sql, const QVariantList& valores = {});
    qint64 ultimoId() const;

    // Runs a script of several statements as it stands, outside the command rules: the schema,
    // the demo company and test fixtures.
    void script(const QString& sql);

    // The current local date and time as the catalogs keep it ("yyyy-MM-dd HH:mm:ss").
    static QString Ahora();

private:
    void actualizar(const QString& carpeta, Catalogo catalogo);
    struct Privado;
    std::unique_ptr<Privado> d;
    friend class Transaccion;
};

// A transaction held for the life of the object: rolled back unless confirmed. `escribe`
// takes the write lock at once, so that a write never fails half-way on another instance's.
class Transaccion {
public:
    Transaccion(Sesion& sesion, bool escribe);
    ~Transaccion();
    void confirmar();

private:
    Sesion& sesion_;
    bool abierta_ = true;
};

} // namespace servidor
