#pragma once
// The tables of the two catalogs of the embedded company server, for the whole module.

#include <QHash>
#include <QString>
#include <QStringList>

namespace servidor {

enum class Catalogo;

// The schema version both catalogs carry (their user_version).
int VersionEsquema();

// Creates both catalogs, empty, in the folder (made when missing), in write-ahead-log mode, or in
// a PostgreSQL database (`ubicacion` a "postgresql://" URI) as its schemas "emp" and "sis". A
// location that already holds either catalog is an ErrorServidor: nothing is overwritten.
void CrearCatalogos(const QString& ubicacion);

// Brings one catalog of the folder made by an older version of the program up to the current
// schema, keeping its rows, in one transaction (another program instance doing the same at the
// same time is waited for, up to `milisegundosEspera`). True when it had to; a catalog of a
// newer version is an ErrorServidor, and so is a file that carries no version of the program
// (an empty file, another program's database): it is never written into.
bool ActualizarCatalogo(const QString& ubicacion, Catalogo catalogo, int milisegundosEspera);

// The tables of a catalog, as declared.
QStringList TablasDelCatalogo(Catalogo catalogo);

// For the PostgreSQL dialect: the generated key's column of a table ("emp.tabla", any letter
// case), empty when it has none; whether the schema has that table; every table and column name,
// lower case → as declared.
QString ColumnaContadorPostgres(const QString& tabla);
bool TablaDelEsquema(const QString& tabla);
const QHash<QString, QString>& NombresDelEsquema();
// A column of a table ("emp.tabla", "columna", any letter case) as declared; empty when unknown.
QString ColumnaDeclarada(const QString& tabla, const QString& columna);

} // namespace servidor
