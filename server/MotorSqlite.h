#pragma once
// The SQLite engine of the company server, on a data folder.

#include <QString>
#include <memory>

namespace servidor {

class Motor;
enum class Catalogo;

// Opens the folder's two catalogs with `catalogo` as the session's own; `segundosEspera` is how
// long a statement waits for another instance's write (0: 30 seconds). A folder without
// catalogs is an ErrorServidor.
std::unique_ptr<Motor> AbrirMotorSqlite(const QString& carpeta, Catalogo catalogo, int segundosEspera);

} // namespace servidor
