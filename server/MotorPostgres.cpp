// The PostgreSQL engine. Writes run serializable: two workstations working on different clients
// never wait for each other, and a write that lost to another's at the same time is a Conflicto,
// which the session runs again whole. Reads run in a read-only snapshot.

#include "server/MotorPostgres.h"

#include "server/DialectoPostgres.h"
#include "server/Esquema.h"
#include "server/Motor.h"
#include "server/Postgres.h"
#include "server/Sesion.h"

#include <QHash>
#include <QScopeGuard>
#include <QTimeZone>

namespace servidor {

namespace {

class MotorPostgres final : public Motor {
public:
    MotorPostgres(const QString& uri, Catalogo catalogo, int segundosEspera) : con_(uri), catalogo_(catalogo)
    {
        const Catalogo otro = catalogo == Catalogo::Empresa ? Catalogo::Sistema : Catalogo::Empresa;
        const Tabla t = con_.ejecutar(QStringLiteral("SELECT current_setting('server_encoding'), "
                                                     "to_regnamespace('emp') IS NOT NULL, to_regnamespace('sis') IS NOT NULL"));
        const auto fila = t.filas.value(0);
        for (Catalogo c : {catalogo, otro})
            if (!fila.value(c == Catalogo::Empresa ? 1 : 2).toBool())
                throw ErrorServidor(QStringLiteral("La base de datos %1 no tiene el catálogo %2").arg(con_.baseDeDatos(), NombreCatalogo(c)));
        if (fila.value(0).toString().compare(QLatin1String("UTF8"), Qt::CaseInsensitive) != 0)
            throw ErrorServidor(QStringLiteral("La base de datos %1 no está en UTF8").arg(con_.baseDeDatos()));
        const QString propio = catalogo == Catalogo::Empresa ? QStringLiteral("emp") : QStringLiteral("sis");
        const QString ajeno = catalogo == Catalogo::Empresa ? QStringLiteral("sis") : QStringLiteral("emp");
        // The workstation's own time zone: GETDATE() answers the local date and time, as the
        // embedded engine does.
        const QString zona = QString::fromUtf8(QTimeZone::systemTimeZoneId());
        con_.script(QStringLiteral("SET search_path TO %1, %2, public; SET DateStyle TO ISO, YMD; SET bytea_output TO hex; "
                                   "SET lock_timeout TO '%3s'; SET application_name TO 'BrevaluxionCobros'")
                        .arg(propio, ajeno)
                        .arg(segundosEspera > 0 ? segundosEspera : 30));
        if (!zona.isEmpty() && !zona.contains(QLatin1Char('\'')))
            try {
                con_.script(QStringLiteral("SET TimeZone TO '%1'").arg(zona));
            } catch (const ErrorServidor&) {
                // A zone the server does not know: the server's own stays.
            }
    }

    Tabla correr(const QString& sql, const QVariantList& valores) override
    {
        Preparada& p = preparada(sql);
        Tabla t = con_.ejecutarPreparada(p.nombre, valores, &p.traduccion.nombres, &p.traduccion.alias);
        despuesDeInsertar(p.traduccion, t);
        return t;
    }

    Tabla unaVez(const QString& sql) override
    {
        const TraduccionPostgres tr = Traducir(sql, catalogo_);
        Tabla t = con_.ejecutar(tr.sql, {}, &tr.nombres, &tr.alias);
        despuesDeInsertar(tr, t);
        return t;
    }

    Tabla fechasComoTexto(const QString& sql) override
    {
        con_.fechasComoTexto(true);
        const auto despues = qScopeGuard([this] { con_.fechasComoTexto(false); });
        return unaVez(sql);
    }

    int cambiadas() override { return con_.cambiadas(); }
    qint64 ultimoId() override { return ultimoId_; }

    void script(const QString& sql) override
    {
        con_.script(Traducir(sql, catalogo_).sql);
        // A script may give generated keys itself (the demo company, a test's rows): every
        // counter is moved past the keys the tables hold.
        QString ajuste;
        for (Catalogo c : {Catalogo::Empresa, Catalogo::Sistema}) {
            const QString esquema = c == Catalogo::Empresa ? QStringLiteral("emp") : QStringLiteral("sis");
            for (const QString& tabla : TablasDelCatalogo(c)) {
                const QString nombre = esquema + QLatin1Char('.') + tabla.toLower();
                const QString columna = ColumnaContadorPostgres(nombre);
                if (!columna.isEmpty())
                    ajuste += AjusteDeContador(nombre, columna) + QStringLiteral(";\n");
            }
        }
        con_.script(ajuste);
    }

    // Every write holds the company's write lock shared for its transaction; a write that runs
    // alone holds it exclusively, so it waits for the writes under way, keeps new ones waiting
    // and cannot lose to any. The exclusive lock is taken before the transaction begins, so that
    // its snapshot is taken once the lock is held; the shared one rides with BEGIN, in the same
    // round trip.
    void comenzar(bool escribe, bool solo) override
    {
        if (!escribe) {
            con_.script(QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ, READ ONLY"));
            return;
        }
        if (solo) {
            con_.script(QStringLiteral("SELECT pg_advisory_lock(%1)").arg(CerrojoEscritura));
            cerrojo_ = true;
        }
        try {
            con_.script(solo ? QStringLiteral("BEGIN ISOLATION LEVEL SERIALIZABLE")
                             : QStringLiteral("BEGIN ISOLATION LEVEL SERIALIZABLE; SELECT pg_advisory_xact_lock_shared(%1)")
                                   .arg(CerrojoEscritura));
        } catch (...) {
            deshacer();
            throw;
        }
    }

    void confirmar() override
    {
        try {
            con_.script(QStringLiteral("COMMIT"));
        } catch (...) {
            soltar();
            throw;
        }
        soltar();
    }

    void deshacer() noexcept override
    {
        try {
            // A commit that failed ended the transaction already.
            if (con_.viva() && con_.enTransaccion())
                con_.script(QStringLiteral("ROLLBACK"));
        } catch (...) {
        }
        soltar();
    }

    bool viva() const override { return con_.viva(); }

    int version(Catalogo c) override
    {
        const Tabla t = con_.ejecutar(QStringLiteral("SELECT obj_description(to_regnamespace($1), 'pg_namespace')"),
                                      {c == Catalogo::Empresa ? QStringLiteral("emp") : QStringLiteral("sis")});
        const QString comentario = t.filas.value(0).value(0).toString();
        return comentario.startsWith(QLatin1String("BrevaluxionCobros ")) ? comentario.mid(18).toInt() : 0;
    }

private:
    // The company's write lock (an advisory lock of the database).
    static constexpr qint64 CerrojoEscritura = 7402552;

    // Lets go of the exclusive write lock of a write that ran alone.
    void soltar() noexcept
    {
        if (!cerrojo_)
            return;
        cerrojo_ = false;
        try {
            if (con_.viva())
                con_.script(QStringLiteral("SELECT pg_advisory_unlock(%1)").arg(CerrojoEscritura));
        } catch (...) {
        }
    }

    struct Preparada {
        QByteArray nombre;
        TraduccionPostgres traduccion;
    };


    // The statement as PostgreSQL reads it.
    static TraduccionPostgres Traducir(const QString& sql, Catalogo catalogo) { return TraducirAPostgres(sql, catalogo); }

    Preparada& preparada(const QString& sql)
    {
        auto it = preparadas_.find(sql);
        if (it != preparadas_.end())
            return *it;
        Preparada p;
        p.traduccion = Traducir(sql, catalogo_);
        p.nombre = QByteArrayLiteral("c") + QByteArray::number(preparadas_.size() + 1);
        con_.preparar(p.nombre, p.traduccion.sql);
        return *preparadas_.insert(sql, p);
    }

    void despuesDeInsertar(const TraduccionPostgres& tr, const Tabla& t)
    {
        if (tr.columnaContador.isEmpty() || t.filas.isEmpty())
            return;
        ultimoId_ = t.filas.last().value(0).toLongLong();
        // A key given by the statement itself: the counter moves past it, so that the next
        // generated one is free.
        if (tr.contadorDado)
            con_.ejecutar(AjusteDeContador(tr.tablaContador, tr.columnaContador));
    }

    ConexionPostgres con_;
    Catalogo catalogo_;
    QHash<QString, Preparada> preparadas_;
    qint64 ultimoId_ = 0;
    bool cerrojo_ = false;   // holds the exclusive write lock
};

} // namespace

std::unique_ptr<Motor> AbrirMotorPostgres(const QString& uri, Catalogo catalogo, int segundosEspera)
{
    return std::make_unique<MotorPostgres>(uri, catalogo, segundosEspera);
}

} // namespace servidor
