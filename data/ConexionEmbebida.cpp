#include "data/ConexionEmbebida.h"

#include "server/Sesion.h"

namespace {
const QLatin1String Prefijo("sqlite:");
}

ConexionEmbebida::ConexionEmbebida(const QString& carpeta, const QString& catalogo, int segundos)
{
    servidor::Catalogo cual;
    if (catalogo.compare(servidor::NombreCatalogo(servidor::Catalogo::Empresa), Qt::CaseInsensitive) == 0)
        cual = servidor::Catalogo::Empresa;
    else if (catalogo.compare(servidor::NombreCatalogo(servidor::Catalogo::Sistema), Qt::CaseInsensitive) == 0)
        cual = servidor::Catalogo::Sistema;
    else
        throw ErrorBD(QStringLiteral("No existe el catálogo %1 en el servidor de datos").arg(catalogo));
    try {
        sesion_ = std::make_unique<servidor::Sesion>(carpeta, cual, segundos);
    } catch (const servidor::ErrorServidor& e) {
        throw ErrorBD(e.texto());
    }
}

ConexionEmbebida::~ConexionEmbebida() = default;

TablaDatos ConexionEmbebida::ejecutar(const QString& comando)
{
    try {
        servidor::Tabla t = sesion_->ejecutar(comando);
        TablaDatos datos;
        datos.columnas = std::move(t.columnas);
        datos.filas = std::move(t.filas);
        return datos;
    } catch (const servidor::ErrorServidor& e) {
        throw ErrorBD(e.texto());
    }
}

bool ConexionEmbebida::EsEmbebido(const QString& servidor) { return servidor.trimmed().startsWith(Prefijo, Qt::CaseInsensitive); }

QString ConexionEmbebida::Carpeta(const QString& servidor) { return servidor.trimmed().mid(Prefijo.size()).trimmed(); }
