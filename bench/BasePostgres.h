#pragma once
// A database of a benchmark's own on the PostgreSQL server the benchmarks were given
// (COBROS_BENCH_PG), and the server's settings that decide what a commit waits for.

#include "data/ConexionEmbebida.h"
#include "server/Postgres.h"

#include <QString>
#include <cstdio>

// Made from template0 (UTF8, byte-order collation, as a company's database is made) or from a
// database of the bench as its template; dropped with eliminar() or, if the bench stopped
// half-way, when the object goes.
class BasePostgres {
public:
    BasePostgres(const QString& base, const QString& nombre, const QString& plantilla = QString()) : base_(base), nombre_(nombre)
    {
        servidor::ConexionPostgres con(base_);
        con.script(plantilla.isEmpty()
                       ? QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C.UTF-8' LC_CTYPE 'C.UTF-8'").arg(nombre_)
                       : QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(nombre_, plantilla));
        uri_ = servidor::UriConBase(base_, nombre_);
    }
    ~BasePostgres()
    {
        if (!uri_.isEmpty())
            try {
                eliminar();
            } catch (const servidor::ErrorServidor& e) {
                std::fprintf(stderr, "No se pudo eliminar la base de datos %s: %s\n", qPrintable(nombre_), qPrintable(e.texto()));
            }
    }
    BasePostgres(const BasePostgres&) = delete;
    BasePostgres& operator=(const BasePostgres&) = delete;
    const QString& uri() const { return uri_; }
    const QString& nombre() const { return nombre_; }
    void eliminar()
    {
        // The gateway's idle sessions hold connections to it.
        ConexionEmbebida::SoltarReserva();
        servidor::ConexionPostgres con(base_);
        con.script(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(nombre_));
        uri_.clear();
    }

private:
    QString base_;
    QString nombre_;
    QString uri_;
};

// The server's settings that decide what a commit waits for: a throwaway cluster runs without
// them, a company's server with them.
inline QString AjustesPostgres(const QString& base)
{
    const servidor::Tabla t = servidor::ConexionPostgres(base).ejecutar(
        QStringLiteral("SELECT current_setting('fsync'), current_setting('synchronous_commit')"));
    return QStringLiteral("fsync=%1, synchronous_commit=%2").arg(t.filas.value(0).value(0).toString(), t.filas.value(0).value(1).toString());
}
