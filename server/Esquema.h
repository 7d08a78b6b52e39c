#pragma once
// The tables of the two catalogs of the embedded company server, for the whole module.

#include <QString>
#include <QStringList>

namespace servidor {

// The schema version both catalogs carry (their user_version).
int VersionEsquema();

// The statements that bring a catalog of an older schema version up to the current one, in
// order, with "{c}." where the catalog's name goes; none when it is current.
QStringList CambiosEsquema(bool empresa, int desde);

// Creates both catalogs, empty, in the folder (made when missing), in write-ahead-log mode. A
// folder that already holds either catalog is an ErrorServidor: nothing is overwritten.
void CrearCatalogos(const QString& carpeta);

} // namespace servidor
