#pragma once
// Moving a company from a data folder to a PostgreSQL database, when it grows past one
// workstation.

#include <QString>
#include <functional>

namespace servidor {

// Copies the company of the data folder `origen` into the empty PostgreSQL database `destino`:
// both catalogs are made there and every row of every table copied in one transaction; then the
// copy is checked against the folder (the rows of every table, the ledger's totals by currency
// and, with `libro`, the documents that break the ledger's rules) before the copy is said to be
// done. Each step is told through `aviso`. A
// database that holds any table is refused; a copy that fails or does not check leaves the
// database as it was. Failures are ErrorServidor.
void CopiarEmpresa(const QString& origen, const QString& destino, const std::function<void(const QString&)>& aviso,
                   bool libro = true);

// An ErrorServidor unless the PostgreSQL database holds no table and neither catalog: a company
// is only copied into a new database.
void ComprobarBaseVacia(const QString& uri);

} // namespace servidor
