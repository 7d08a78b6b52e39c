#include "ServidorPrueba.h"

#include "data/ConexionEmbebida.h"

#include "app/AppState.h"
#include "data/DbGateway.h"
#include "server/Claves.h"
#include "server/Demo.h"
#include "server/Esquema.h"

#include <QDir>
#include <QFile>
#include <memory>

namespace {

// The demo company is made once per test program and copied for each fixture.
QString CarpetaDemo()
{
    static std::unique_ptr<QTemporaryDir> plantilla;
    if (!plantilla) {
        plantilla = std::make_unique<QTemporaryDir>(QDir::temp().filePath(QStringLiteral("cobros-demo-XXXXXX")));
        servidor::CrearDemo(plantilla->path());
    }
    return plantilla->path();
}

} // namespace

ServidorPrueba::ServidorPrueba(Contenido contenido) : dir_(QDir::temp().filePath(QStringLiteral("cobros-prueba-XXXXXX")))
{
    if (!dir_.isValid())
        throw servidor::ErrorServidor(QStringLiteral("No se pudo crear la carpeta temporal de la prueba"));
    if (contenido == Contenido::Demo) {
        for (servidor::Catalogo c : {servidor::Catalogo::Empresa, servidor::Catalogo::Sistema})
            if (!QFile::copy(servidor::ArchivoCatalogo(CarpetaDemo(), c), servidor::ArchivoCatalogo(carpeta(), c)))
                throw servidor::ErrorServidor(QStringLiteral("No se pudo copiar la empresa de demostración"));
    } else {
        servidor::CrearCatalogos(carpeta());
    }
    App().CadenaConexion = DbGateway::CadenaEmpresa(servidor());
    App().CadenaComun = DbGateway::CadenaSistema(servidor());
    DbGateway::RegistrarComandos(true);
    DbGateway::LimpiarComandos();
}

ServidorPrueba::~ServidorPrueba()
{
    DbGateway::CerrarConexion();
    ConexionEmbebida::SoltarReserva();
    DbGateway::RegistrarComandos(false);
    DbGateway::LimpiarComandos();
    App().CadenaConexion.clear();
    App().CadenaComun.clear();
}

QString ServidorPrueba::carpeta() const { return dir_.path(); }

QString ServidorPrueba::servidor() const { return QStringLiteral("sqlite:") + carpeta(); }

void ServidorPrueba::correr(servidor::Catalogo catalogo, const QString& sql) const
{
    servidor::Sesion(carpeta(), catalogo).script(sql);
}

void ServidorPrueba::empresa(const QString& sql) const { correr(servidor::Catalogo::Empresa, sql); }

void ServidorPrueba::sistema(const QString& sql) const { correr(servidor::Catalogo::Sistema, sql); }

servidor::Tabla ServidorPrueba::consulta(const QString& sql) const
{
    return servidor::Sesion(carpeta(), servidor::Catalogo::Empresa).consulta(sql);
}

void ServidorPrueba::agregarUsuario(const QString& id, const QString& nombre, const QString& clave,
                                    const QStringList& opciones, bool administrador) const
{
    servidor::Sesion s(carpeta(), servidor::Catalogo::Sistema);
    s.modificar(QStringLiteral("INSERT INTO sis.Usuarios (IdUsuario, Nombre, Clave, Administrador, FechaCrea) VALUES (?, ?, ?, ?, ?)"),
                {id, nombre, servidor::HashClave(clave, servidor::CostoClave::Minimo), administrador,
                 servidor::Sesion::Ahora()});
    s.modificar(QStringLiteral("INSERT OR IGNORE INTO sis.Modulos (IdModulo, Nombre) VALUES ('IK', 'Brevaluxion Cobros')"));
    s.modificar(QStringLiteral("INSERT INTO sis.UsuariosModulos (IdUsuario, IdModulo) VALUES (?, 'IK')"), {id});
    for (const QString& opcion : opciones)
        s.modificar(QStringLiteral("INSERT INTO sis.Permisos (IdUsuario, IdMenu) VALUES (?, ?)"), {id, opcion});
}

void ServidorPrueba::agregarMenu() const
{
    servidor::Sesion s(carpeta(), servidor::Catalogo::Sistema);
    servidor::CargarMenuCobros(s);
}

QStringList ServidorPrueba::comandos() const { return DbGateway::ComandosEnviados(); }

void ServidorPrueba::limpiarComandos() const { DbGateway::LimpiarComandos(); }
