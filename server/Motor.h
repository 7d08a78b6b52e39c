#pragma once
// The engine under a session of the company server: SQLite on a data folder (one workstation,
// the demo, the tests) or a PostgreSQL database (several workstations). The procedures write
// their statements once, in SQLite's dialect ("?" or "?N" for the values, "emp." and "sis." for
// the catalogs); an engine of another dialect translates them once, here and not in each
// procedure.

#include "server/Tabla.h"

#include <QString>
#include <QVariant>

namespace servidor {

enum class Catalogo;

// A write that lost to another workstation's at the same time (a serialization failure or a
// deadlock): nothing of the command is kept, and the whole command may simply be run again.
class Conflicto : public ErrorServidor {
public:
    using ErrorServidor::ErrorServidor;
};

// The text of a command that lost to other workstations' every time it was tried.
QString TextoOcupado(const QString& detalle);

class Motor {
public:
    virtual ~Motor() = default;

    // One statement: its rows. The statement is prepared once per session.
    virtual Tabla correr(const QString& sql, const QVariantList& valores) = 0;
    // One statement run once, not kept prepared (a plain statement of the program).
    virtual Tabla unaVez(const QString& sql) = 0;
    // One statement run once whose dates come back as the text the catalog keeps, unread: a
    // copy of whole tables, where reading each date and writing it again would cost the most.
    virtual Tabla fechasComoTexto(const QString& sql) = 0;
    // One statement that changes rows (an INSERT), run once for each row of values.
    virtual void porFila(const QString& sql, const QList<QVector<QVariant>>& filas)
    {
        for (const auto& fila : filas)
            correr(sql, QVariantList(fila.cbegin(), fila.cend()));
    }
    // How many rows the last statement changed.
    virtual int cambiadas() = 0;
    // The generated key of the last row inserted.
    virtual qint64 ultimoId() = 0;
    // Several statements as they stand.
    virtual void script(const QString& sql) = 0;

    // `escribe`: the transaction will write; on SQLite it takes the write lock at once.
    // `solo`: a write that already lost to others twice runs alone, so that it cannot lose again.
    virtual void comenzar(bool escribe, bool solo) = 0;
    virtual void confirmar() = 0;
    virtual void deshacer() noexcept = 0;

    // The schema version a catalog carries (0: none, not a catalog of this program).
    virtual int version(Catalogo catalogo) = 0;

    // False once the engine can no longer be reached (a server that went away).
    virtual bool viva() const { return true; }
};

} // namespace servidor
