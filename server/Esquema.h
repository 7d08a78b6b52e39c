#pragma once
// The tables of the two catalogs of the embedded company server, for the whole module.

#include <QString>

namespace servidor {

enum class Catalogo;

// The schema version both catalogs carry (their user_version).
int VersionEsquema();

// Creates both catalogs, empty, in the folder (made when missing), in write-ahead-log mode. A
// folder that already holds either catalog is an ErrorServidor: nothing is overwritten.
void CrearCatalogos(const QString& carpeta);

// Brings one catalog of the folder made by an older version of the program up to the current
// schema, keeping its rows, in one transaction (another program instance doing the same at the
// same time is waited for, up to `milisegundosEspera`). True when it had to; a catalog of a
// newer version is an ErrorServidor, and so is a file that carries no version of the program
// (an empty file, another program's database): it is never written into.
bool ActualizarCatalogo(const QString& carpeta, Catalogo catalogo, int milisegundosEspera);

} // namespace servidor
