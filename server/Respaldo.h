#pragma once
// The backup of a company into one archive file, and its restore into a new data folder or an
// empty PostgreSQL database, from either engine to either engine.
//
// The archive is a tar file holding, in this order: each catalog as an SQLite file
// (BrevaluxionOne.db, Sistema_Zev.db), whatever engine the company lives on; manifiesto.json (the
// program's and the catalogs' versions, when, where from, each part's size and SHA-256, the rows
// of every table, the ledger's totals by currency); and manifiesto.sha256, the manifest's own
// SHA-256 in sha256sum's form.

#include <QString>
#include <functional>

namespace servidor {

// Where a step of a backup or restore is told (a line for the operator) and how far it has gone
// (0 to 100).
struct AvisosRespaldo {
    std::function<void(const QString&)> paso;
    std::function<void(int)> porcentaje;
};

// Writes the backup of the company at `ubicacion` (a data folder or a PostgreSQL URI) to
// `archivo`, while other workstations keep working on it: both catalogs as they stood at one
// moment (on a folder through SQLite's online backup, on PostgreSQL from one snapshot). The
// archive appears whole, synced to disk, or not at all: it is written under a temporary name
// beside `archivo` and renamed into place at the end, replacing an older one. Failures are
// ErrorServidor.
void RespaldarEmpresa(const QString& ubicacion, const QString& archivo, const AvisosRespaldo& avisos);

// Restores the backup `archivo` into `destino`: a data folder that holds no company (made when
// missing) or an empty PostgreSQL database. Every part's checksum is checked before anything is
// used; a backup of an older version is brought up to date; the restored company's rows and
// ledger totals must be the manifest's. A damaged, cut or newer backup, or a destination that
// holds a company, is an ErrorServidor naming what is wrong, and nothing is left behind.
void RestaurarEmpresa(const QString& archivo, const QString& destino, const AvisosRespaldo& avisos);

} // namespace servidor
