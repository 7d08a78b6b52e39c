#pragma once
// The embedded back end: a connection's SERVER is "sqlite:" followed by a data folder, and each
// connection is a session of the embedded company server on that folder.

#include "data/DbGateway.h"

#include <memory>

namespace servidor {
class Sesion;
}

class ConexionEmbebida : public ConexionBD {
public:
    // Opens a session on the folder with `catalogo` (BrevaluxionOne or Sistema_Zev) as its own
    // catalog; `segundos` is how long a command may wait for another instance's write (0: the
    // server's default). A failure is an ErrorBD.
    ConexionEmbebida(const QString& carpeta, const QString& catalogo, int segundos);
    ~ConexionEmbebida() override;
    TablaDatos ejecutar(const QString& comando) override;

    // True for a SERVER value that names the embedded server; its folder.
    static bool EsEmbebido(const QString& servidor);
    static QString Carpeta(const QString& servidor);

private:
    std::unique_ptr<servidor::Sesion> sesion_;
};
