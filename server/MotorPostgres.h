#pragma once
// The PostgreSQL engine of the company server: a database holding the two catalogs as the
// schemas "emp" and "sis".

#include <QString>
#include <memory>

namespace servidor {

class Motor;
enum class Catalogo;

// Connects to the database of the URI with `catalogo` as the session's own; `segundosEspera` is
// how long a statement waits for a row another workstation holds (0: 30 seconds). A database
// without the catalogs, or one the server refuses, is an ErrorServidor.
std::unique_ptr<Motor> AbrirMotorPostgres(const QString& uri, Catalogo catalogo, int segundosEspera);

} // namespace servidor
