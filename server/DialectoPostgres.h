#pragma once
// The procedures' statements, written once in SQLite's dialect, as PostgreSQL reads them. The
// catalogs are the schemas "emp" and "sis" there too, so names stay as they are; what differs is
// translated here, once per statement:
//
//   "?" and "?N"                 → "$N"
//   IFNULL(a, b)                 → COALESCE(a, b)
//   MAX(a, b) / MIN(a, b)        → GREATEST(a, b) / LEAST(a, b)   (the two-value forms)
//   LIKE                         → ILIKE (SQLite's LIKE ignores letter case)
//   x COLLATE NOCASE             → x (those columns are CITEXT there)
//   INSERT OR IGNORE INTO …      → INSERT INTO … ON CONFLICT DO NOTHING
//   INSERT INTO a table with a generated key → … RETURNING the key (for Sesion::ultimoId)
//
// and the columns of a result keep the spelling the statement or the schema gives them, as on
// SQLite (PostgreSQL folds unquoted names to lower case). The functions GETDATE(), contiene()
// and ROUND(a double, digits) exist there as the schema makes them.
//
// Table definitions translate their types: INTEGER → BIGINT (an INTEGER PRIMARY KEY is a
// generated key, an identity), REAL → DOUBLE PRECISION, MONEY → NUMERIC(19,4), BIT → SMALLINT,
// DATETIME → TIMESTAMP(0), BLOB → BYTEA, TEXT … COLLATE NOCASE → CITEXT.

#include <QHash>
#include <QString>

namespace servidor {

enum class Catalogo;

struct TraduccionPostgres {
    QString sql;
    // Lower case → as written, for the result's columns: every name of the statement, and the
    // names it gives after AS (these win over a table column's declared spelling).
    QHash<QString, QString> nombres;
    QHash<QString, QString> alias;
    // An INSERT into a table with a generated key: "emp.tabla", its key column, and whether the
    // statement gives the key itself (the key's counter must then be moved past it).
    QString tablaContador;
    QString columnaContador;
    bool contadorDado = false;
};

// One statement or several; names without a catalog are looked up first in `propio`.
TraduccionPostgres TraducirAPostgres(const QString& sql, Catalogo propio);

// The statements of one table of the schema (its table, indexes and first rows) for the schema
// `esquema` ("emp" or "sis"). `contador` receives the column of its generated key, empty when
// it has none; `nombres` the columns as declared (lower case → as written).
QString TraducirDefinicionAPostgres(const QString& ddl, const QString& esquema, QString* contador,
                                    QHash<QString, QString>* nombres);

} // namespace servidor
