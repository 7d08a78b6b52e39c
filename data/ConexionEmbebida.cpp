/*
 * Opens sessions on the embedded data server, either a folder with the "sqlite:" prefix or a
 * PostgreSQL connection, for one of two catalogs. It reuses idle sessions kept in a process-wide
 * pool. The constructor validates the catalog name and the connection, then takes a matching idle
 * session or opens a new one. The destructor returns the session to the pool, which holds at most
 * four and drops the oldest first. ejecutar turns server errors into ErrorBD.
 */
#include "data/ConexionEmbebida.h"

#include "server/Sesion.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QUrl>
#include <deque>

namespace {
const QLatin1String Prefijo("sqlite:");

// Idle sessions kept aside, the most recently closed last.
struct Ociosa {
    QString carpeta;
    servidor::Catalogo catalogo;
    int segundos;
    std::unique_ptr<servidor::Sesion> sesion;
};
constexpr std::size_t MaximoOciosas = 4;

std::deque<Ociosa>& reserva()
{
    // The pool is a function-local static. The static bool initializer registers the clean-up
    // routine once, on the first call to reserva.
    static std::deque<Ociosa> ociosas;
    static const bool alCerrar = [] {
        // The idle sessions close with the application object, before the program's exit tears
        // down what a PostgreSQL connection stands on (its TLS library).
        qAddPostRoutine([] { reserva().clear(); });
        return true;
    }();
    Q_UNUSED(alCerrar);
    return ociosas;
}

std::unique_ptr<servidor::Sesion> tomarOciosa(const QString& carpeta, servidor::Catalogo catalogo, int segundos)
{
    auto& r = reserva();
    // The search runs newest first. A matching entry is removed whether or not its session is
    // still usable, so a dead session is discarded and the constructor opens a fresh one.
    for (auto it = r.rbegin(); it != r.rend(); ++it) {
        if (it->carpeta != carpeta || it->catalogo != catalogo || it->segundos != segundos)
            continue;
        std::unique_ptr<servidor::Sesion> sesion = std::move(it->sesion);
        // std::next(it).base() is the forward iterator to the same element that the reverse
        // iterator it refers to.
        r.erase(std::next(it).base());
        // A PostgreSQL session must still be alive. A file-based one needs its catalog file to
        // still exist on disk.
        if (servidor::EsPostgres(carpeta) ? sesion->viva() : QFileInfo::exists(servidor::ArchivoCatalogo(carpeta, catalogo)))
            return sesion;
        return nullptr;
    }
    return nullptr;
}
} // namespace

ConexionEmbebida::ConexionEmbebida(const QString& carpeta, const QString& catalogo, int segundos)
{
    servidor::Catalogo cual;
    // Only the two catalog names are accepted, compared without regard to case. Any other name
    // throws before any session is touched.
    if (catalogo.compare(servidor::NombreCatalogo(servidor::Catalogo::Empresa), Qt::CaseInsensitive) == 0)
        cual = servidor::Catalogo::Empresa;
    else if (catalogo.compare(servidor::NombreCatalogo(servidor::Catalogo::Sistema), Qt::CaseInsensitive) == 0)
        cual = servidor::Catalogo::Sistema;
    else
        throw ErrorBD(QStringLiteral("No existe el catálogo %1 en el servidor de datos").arg(catalogo));
    // The password of a PostgreSQL login lives in libpq's password file or PGPASSWORD, never in
    // the connection the program keeps in Vrak.ini.
    if (servidor::EsPostgres(carpeta) && QUrl(carpeta).password().size() > 0)
        throw ErrorBD(QStringLiteral("La conexión lleva una contraseña: quítela del SERVER y póngala en el archivo de contraseñas "
                                     "de PostgreSQL (pgpass) de este equipo"));
    // The key is stored before a session is taken, because the destructor files the session under
    // these three values.
    carpeta_ = carpeta;
    catalogo_ = cual;
    segundos_ = segundos;
    sesion_ = tomarOciosa(carpeta, cual, segundos);
    if (sesion_)
        return;
    try {
        // Opening a session can fail; the server's error text is passed on as ErrorBD.
        sesion_ = std::make_unique<servidor::Sesion>(carpeta, cual, segundos);
    } catch (const servidor::ErrorServidor& e) {
        throw ErrorBD(e.texto());
    }
}

ConexionEmbebida::~ConexionEmbebida()
{
    if (!sesion_)
        return;
    auto& r = reserva();
    // The session returns as the newest entry. With a fifth entry, the oldest one at the front is
    // dropped and its session closes.
    r.push_back({carpeta_, catalogo_, segundos_, std::move(sesion_)});
    while (r.size() > MaximoOciosas)
        r.pop_front();
}

// This empties the pool at once, closing every idle session.
void ConexionEmbebida::SoltarReserva() { reserva().clear(); }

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

bool ConexionEmbebida::EsEmbebido(const QString& servidor)
{
    const QString t = servidor.trimmed();
    // A connection is embedded when, after trimming, it starts with "sqlite:" in any case or is a
    // PostgreSQL connection.
    return t.startsWith(Prefijo, Qt::CaseInsensitive) || servidor::EsPostgres(t);
}

QString ConexionEmbebida::Carpeta(const QString& servidor)
{
    const QString t = servidor.trimmed();
    // For example, " sqlite: C:/datos " gives "C:/datos". PostgreSQL text comes back whole, only
    // trimmed.
    return servidor::EsPostgres(t) ? t : t.mid(Prefijo.size()).trimmed();
}
