#pragma once
// The company server's back end: a connection's SERVER is "sqlite:" followed by a data folder,
// or a PostgreSQL connection URI ("postgresql://host[:port]/database"), and each connection is
// a session of the company server on that folder or database.
//
// Opening a session costs more than most commands (both catalogs are opened and their schema
// read), and the program opens a connection per operation. Like a driver's connection pooling,
// a closed connection's session is kept aside for a while and the next connection to the same
// folder and catalog takes it: a few idle sessions at most, never one whose folder is gone.

#include "data/DbGateway.h"

#include <memory>

namespace servidor {
class Sesion;
enum class Catalogo;
}

class ConexionEmbebida : public ConexionBD {
public:
    // Opens a session on the folder with `catalogo` (BrevaluxionOne or Sistema_Zev) as its own
    // catalog; `segundos` is how long a command may wait for another instance's write (0: the
    // server's default). A failure is an ErrorBD.
    ConexionEmbebida(const QString& carpeta, const QString& catalogo, int segundos);
    ~ConexionEmbebida() override;
    TablaDatos ejecutar(const QString& comando) override;

    // True for a SERVER value that names the company server; its folder or URI.
    static bool EsEmbebido(const QString& servidor);
    static QString Carpeta(const QString& servidor);
    // Closes the idle sessions kept aside (before a folder is copied or removed).
    static void SoltarReserva();

private:
    std::unique_ptr<servidor::Sesion> sesion_;
    QString carpeta_;
    servidor::Catalogo catalogo_;
    int segundos_ = 0;
};
