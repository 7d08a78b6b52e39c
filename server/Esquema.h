#pragma once
// The tables of the two catalogs of the embedded company server, for the whole module.

#include <QString>

namespace servidor {

// The schema version both catalogs carry (their user_version).
int VersionEsquema();

// Creates both catalogs, empty, in the folder (made when missing), in write-ahead-log mode. A
// folder that already holds either catalog is an ErrorServidor: nothing is overwritten.
void CrearCatalogos(const QString& carpeta);

} // namespace servidor
