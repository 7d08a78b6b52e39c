#pragma once
// A connection to a PostgreSQL server through libpq, for the company server's engine, its schema
// and the copy of a company: statements in PostgreSQL's own dialect ("$1" for the values).
//
// The password is never written in the connection URI the program keeps: libpq takes it from
// its password file (~/.pgpass, %APPDATA%\postgresql\pgpass.conf) or from PGPASSWORD.

#include "server/Tabla.h"

#include <QHash>
#include <QString>
#include <QVariant>

struct pg_conn;
struct pg_result;

namespace servidor {

// A connection URI with another database of the same server in it:
// "postgresql://host:5432/postgres?x=y" with "nombre" → "postgresql://host:5432/nombre?x=y".
QString UriConBase(const QString& uri, const QString& base);

// The statement that moves the counter of a table's generated key ("emp.tabla", its column) past
// the highest key the table holds, never back: a counter that started above its keys (the
// favourites start above a million) keeps its place.
QString AjusteDeContador(const QString& tabla, const QString& columna);

class ConexionPostgres {
public:
    // Connects; a refused connection (no server, a wrong password, no such database) is an
    // ErrorServidor with the server's own text.
    explicit ConexionPostgres(const QString& uri);
    ~ConexionPostgres();
    ConexionPostgres(const ConexionPostgres&) = delete;
    ConexionPostgres& operator=(const ConexionPostgres&) = delete;

    // One statement with its values (text, or Null), not prepared. `nombres` gives the result
    // columns their spelling (lower case → as written); unknown ones keep the server's.
    // `alias`, the names the statement gives after AS, win over a table column's spelling.
    Tabla ejecutar(const QString& sql, const QVariantList& valores = {}, const QHash<QString, QString>* nombres = nullptr,
                   const QHash<QString, QString>* alias = nullptr);
    // A statement prepared once under `nombre`, then run with values.
    void preparar(const QByteArray& nombre, const QString& sql);
    Tabla ejecutarPreparada(const QByteArray& nombre, const QVariantList& valores,
                            const QHash<QString, QString>* nombres = nullptr, const QHash<QString, QString>* alias = nullptr);
    // Several statements as they stand.
    void script(const QString& sql);
    // Rows into a table ("emp.tabla", its columns in lower case), all in one COPY: many times
    // faster than a statement per row. A generated key takes the value given.
    void copiarFilas(const QString& tabla, const QStringList& columnas, const QList<QVector<QVariant>>& filas);
    // Rows the last statement changed.
    int cambiadas() const { return cambiadas_; }
    // While set, dates and times come back as the server writes them ("2025-04-30",
    // "2025-04-30 08:15:00"), unread.
    void fechasComoTexto(bool si) { fechasComoTexto_ = si; }

    // The database's name, for messages.
    QString baseDeDatos() const;
    // False once the connection to the server was lost.
    bool viva() const;
    // True inside a transaction (an aborted one included).
    bool enTransaccion() const;

    // A value as libpq takes it in text form; Null as a null pointer.
    static QByteArray Texto(const QVariant& valor, bool* nulo);

private:
    Tabla leer(::pg_result* resultado, const QString& sql, const QHash<QString, QString>* nombres,
               const QHash<QString, QString>* alias = nullptr);
    // The table a result column comes from, "esquema.tabla"; empty for a computed one.
    QString tablaDe(unsigned oid);
    pg_conn* con_ = nullptr;
    QHash<unsigned, QString> tablas_;
    int cambiadas_ = 0;
    bool fechasComoTexto_ = false;
};

} // namespace servidor
