// The demo company, made in one transaction: its own data, the menu and users, the clients and
// the ledger, in that order (server/demo/DemoComun.h).

#include "server/Demo.h"

#include "server/Esquema.h"
#include "server/demo/DemoComun.h"

namespace servidor {

void CrearDemo(const QString& carpeta, const QDate& hoy)
{
    CrearCatalogos(carpeta);
    Sesion s(carpeta, Catalogo::Empresa);
    Transaccion transaccion(s, true);
    const QString ahora = Sesion::Ahora();
    demo::Azar azar;
    demo::CrearEmpresa(s, ahora);
    demo::CrearCatalogosDeRecibos(s);
    demo::CrearBancos(s);
    demo::CrearCatalogosDeCobros(s);
    CargarMenuCobros(s);
    demo::CrearUsuarios(s, ahora);
    demo::Libro(s, azar, hoy).crear(demo::CrearClientes(s, azar, ahora));
    transaccion.confirmar();
}

} // namespace servidor
