/*
 * Rewrites SQLite-dialect SQL as PostgreSQL text by walking the pieces Despiezar yields and
 * copying each into the output, changed or not. TraducirAPostgres handles ordinary statements. It
 * keeps per-statement INSERT state in a Sentencia that Terminar closes at each ";" and at the end,
 * and it collects the names and AS aliases it meets so result columns can get their spelling back.
 * TraducirDefinicionAPostgres splits a table's DDL into statements, rewrites CREATE TABLE columns
 * through Columna, turns sqlite_sequence rows into setval calls on the key found earlier in the
 * same text, and hands every other statement to TraducirAPostgres.
 */
#include "server/DialectoPostgres.h"

#include "server/Comando.h"
#include "server/Esquema.h"
#include "server/Sesion.h"
#include "server/Tabla.h"

#include <QRegularExpression>
#include <QVector>

namespace servidor {

namespace {

using Tipo = Pieza::Tipo;

// Only Nombre pieces match, compared without letter case; a bracketed or quoted word keeps its
// marks in texto, so [FROM] is not the keyword FROM.
bool Es(const Pieza& p, const char* palabra)
{
    return p.tipo == Tipo::Nombre && p.texto.compare(QLatin1String(palabra), Qt::CaseInsensitive) == 0;
}

bool EsSimbolo(const Pieza& p, const char* simbolo) { return p.tipo == Tipo::Simbolo && p.texto == QLatin1String(simbolo); }

// A name without its brackets or double quotes.
QString Nombre(const Pieza& p)
{
    const QString& t = p.texto;
    // Both ends must carry the same kind of mark; a lone "[" or a name like [x" comes back whole.
    if (t.size() >= 2 && ((t.front() == QLatin1Char('[') && t.back() == QLatin1Char(']')) ||
                          (t.front() == QLatin1Char('"') && t.back() == QLatin1Char('"'))))
        return t.mid(1, t.size() - 2);
    return t;
}

// The next piece that is not a blank or a comment, from `i`; -1 when none.
qsizetype Siguiente(const QVector<Pieza>& p, qsizetype i)
{
    // Only Blanco pieces are skipped, so Siguiente(p, i + 1) == i + 1 tests that the very next
    // piece is not blank.
    while (i < p.size() && p[i].tipo == Tipo::Blanco)
        ++i;
    return i < p.size() ? i : -1;
}

// Whether the parenthesis at `i` holds a comma of its own (a function called with two values).
bool ConVariosValores(const QVector<Pieza>& p, qsizetype i)
{
    // A parenthesis carries the outer level and its contents one more. For MAX(a, b) with "(" at
    // 0, the comma at 1 gives true. For MAX(f(a, b)) the comma sits at 2, and the outer ")" at 0
    // ends the scan with false.
    const int nivel = p[i].nivel + 1;
    for (qsizetype k = i + 1; k < p.size(); ++k) {
        if (EsSimbolo(p[k], ")") && p[k].nivel < nivel)
            return false;
        if (EsSimbolo(p[k], ",") && p[k].nivel == nivel)
            return true;
    }
    return false;
}

// One statement being translated.
struct Sentencia {
    bool ignorar = false;        // INSERT OR IGNORE
    // Set while reading INSERT and cleared by Terminar at each ";", so no flag carries into the
    // next statement.
    bool insercion = false;
    QString tabla;               // the INSERT's table, "emp.x"
    QStringList columnas;        // the INSERT's columns, lower case
    bool devuelve = false;       // already has RETURNING
};

// Called before the statement's ";" is written, so the clauses land inside it, ON CONFLICT ahead
// of RETURNING. The counter fields of t are overwritten by each qualifying INSERT, so in a
// multi-statement text the last one wins.
void Terminar(QString& sql, Sentencia& s, TraduccionPostgres& t)
{
    if (s.ignorar)
        sql += QStringLiteral("\nON CONFLICT DO NOTHING");
    if (s.insercion && !s.devuelve && !s.tabla.isEmpty()) {
        const QString columna = ColumnaContadorPostgres(s.tabla);
        if (!columna.isEmpty()) {
            sql += QStringLiteral("\nRETURNING ") + columna;
            t.tablaContador = s.tabla;
            t.columnaContador = columna;
            // True when the INSERT lists the key column, e.g. "INSERT INTO emp.t (IdT, a)" with
            // key IdT.
            t.contadorDado = s.columnas.contains(columna.toLower());
        }
    }
    s = Sentencia();
}

// Any catalog other than Empresa maps to "sis".
QString Alias(Catalogo c) { return c == Catalogo::Empresa ? QStringLiteral("emp") : QStringLiteral("sis"); }

} // namespace

TraduccionPostgres TraducirAPostgres(const QString& texto, Catalogo propio)
{
    const QVector<Pieza> p = Despiezar(texto);
    TraduccionPostgres t;
    QString& sql = t.sql;
    sql.reserve(texto.size() + 32);
    int mayor = 0;   // the highest value number so far
    int subconsultas = 0;
    Sentencia s;
    // The parentheses that open a subquery in FROM or JOIN, by depth: PostgreSQL wants a name
    // for each.
    QList<int> enFrom;
    // previa is the non-blank piece before the current non-blank one; the Nombre branch uses it to
    // spot "AS name".
    qsizetype anterior = -1;   // the last piece that was not a blank, before this one
    qsizetype previa = -1;
    for (qsizetype i = 0; i < p.size(); ++i) {
        const Pieza& pieza = p[i];
        if (pieza.tipo != Tipo::Blanco) {
            previa = anterior;
            // Only a parenthesis right after FROM or JOIN whose first word is SELECT is recorded;
            // its level later identifies the matching ")".
            if (EsSimbolo(pieza, "(") && anterior >= 0 && (Es(p[anterior], "FROM") || Es(p[anterior], "JOIN"))) {
                const qsizetype k = Siguiente(p, i + 1);
                if (k >= 0 && Es(p[k], "SELECT"))
                    enFrom << pieza.nivel;
            }
            anterior = i;
        }
        switch (pieza.tipo) {
        case Tipo::Blanco:
        case Tipo::Numero:
            sql += pieza.texto;
            continue;
        case Tipo::Texto:
            // X'…' is a BLOB there, a bit string here.
            if (i > 0 && p[i - 1].tipo == Tipo::Nombre && Es(p[i - 1], "X") && sql.endsWith(p[i - 1].texto)) {
                sql.chop(p[i - 1].texto.size());
                sql += QStringLiteral("'\\x") + pieza.texto.mid(1, pieza.texto.size() - 2) + QStringLiteral("'::bytea");
            } else {
                sql += pieza.texto;
            }
            continue;
        case Tipo::Simbolo:
            // When a subquery's ")" is followed by a plain name that is not a clause keyword, that
            // name is its alias. Otherwise a name is added: "FROM (SELECT …) WHERE" becomes "FROM
            // (SELECT …) AS subconsulta_1 WHERE", and the same happens at the end of the text or
            // before ";".
            if (pieza.texto == QLatin1String(")") && !enFrom.isEmpty() && enFrom.last() == pieza.nivel) {
                enFrom.removeLast();
                sql += pieza.texto;
                const qsizetype k = Siguiente(p, i + 1);
                static const char* const siguen[] = {"WHERE", "GROUP", "ORDER", "LIMIT", "JOIN", "LEFT", "INNER", "CROSS",
                                                     "ON", "UNION", "EXCEPT", "INTERSECT", "HAVING", "WINDOW"};
                bool nombrada = k >= 0 && p[k].tipo == Tipo::Nombre;
                for (const char* palabra : siguen)
                    if (k >= 0 && Es(p[k], palabra))
                        nombrada = false;
                if (!nombrada)
                    sql += QStringLiteral(" AS subconsulta_%1").arg(++subconsultas);
            } else if (pieza.texto == QLatin1String("?")) {
                // Numbered parameters keep their number and bare ones continue past the highest so
                // far: "?, ?3, ?" becomes "$1, $3, $4".
                int n = 0;
                if (i + 1 < p.size() && p[i + 1].tipo == Tipo::Numero) {
                    n = p[i + 1].texto.toInt();
                    ++i;
                } else {
                    n = mayor + 1;
                }
                mayor = qMax(mayor, n);
                sql += QLatin1Char('$') + QString::number(n);
            } else if (pieza.texto == QLatin1String(";")) {
                // Closing the statement first puts ON CONFLICT and RETURNING before its semicolon.
                Terminar(sql, s, t);
                sql += pieza.texto;
            } else {
                sql += pieza.texto;
            }
            continue;
        case Tipo::Nombre:
            break;
        }
        // Brackets and quotes are dropped from every emitted name, so PostgreSQL folds it to lower
        // case. nombres and alias keep the first spelling seen, so the result's columns can get it
        // back.
        const QString nombre = Nombre(pieza);
        const QString minuscula = nombre.toLower();
        if (!t.nombres.contains(minuscula))
            t.nombres.insert(minuscula, nombre);
        if (previa >= 0 && Es(p[previa], "AS") && !t.alias.contains(minuscula))
            t.alias.insert(minuscula, nombre);
        if (Es(pieza, "IFNULL")) {
            sql += QStringLiteral("COALESCE");
        } else if (Es(pieza, "LIKE")) {
            sql += QStringLiteral("ILIKE");
        } else if (Es(pieza, "COLLATE")) {
            // Only NOCASE is accepted. The words COLLATE and NOCASE are skipped, along with the
            // blanks between them, and the spaces already written before COLLATE are trimmed, so
            // "x COLLATE NOCASE" leaves "x".
            const qsizetype k = Siguiente(p, i + 1);
            if (k < 0 || !Es(p[k], "NOCASE"))
                throw ErrorServidor(QStringLiteral("Intercalación no admitida en PostgreSQL: %1").arg(texto.left(80)));
            i = k;
            while (sql.endsWith(QLatin1Char(' ')))
                sql.chop(1);
        } else if ((Es(pieza, "MAX") || Es(pieza, "MIN")) && Siguiente(p, i + 1) == i + 1 && i + 1 < p.size() &&
                   EsSimbolo(p[i + 1], "(") && ConVariosValores(p, i + 1)) {
            // Only when "(" directly follows the word and holds a comma at its own level. MAX(x)
            // stays an aggregate, and "MAX (a, b)" with a space also stays MAX.
            sql += Es(pieza, "MAX") ? QStringLiteral("GREATEST") : QStringLiteral("LEAST");
        } else if (Es(pieza, "ROWID")) {
            // The error quotes the first 80 characters of the statement, as the other rejections
            // do.
            throw ErrorServidor(QStringLiteral("rowid no existe en PostgreSQL: %1").arg(texto.left(80)));
        } else if (Es(pieza, "RETURNING")) {
            s.devuelve = true;
            sql += pieza.texto;
        } else if (Es(pieza, "INSERT")) {
            // Any INSERT is marked, so Terminar may add RETURNING even without INTO being parsed.
            s.insercion = true;
            sql += pieza.texto;
            qsizetype k = Siguiente(p, i + 1);
            // OR must be followed by IGNORE. Both words and the blanks before them are skipped, so
            // "INSERT OR IGNORE INTO" becomes "INSERT INTO", and Terminar adds ON CONFLICT DO
            // NOTHING.
            if (k >= 0 && Es(p[k], "OR")) {
                const qsizetype que = Siguiente(p, k + 1);
                if (que < 0 || !Es(p[que], "IGNORE"))
                    throw ErrorServidor(QStringLiteral("INSERT OR … no admitido en PostgreSQL: %1").arg(texto.left(80)));
                s.ignorar = true;
                i = que;
                k = Siguiente(p, i + 1);
            }
            // INTO catalog.table (columns
            if (k >= 0 && Es(p[k], "INTO")) {
                // This is a look-ahead that only records the table and columns. i is not moved, so
                // INTO, the table and the columns are still emitted by later turns of the loop.
                qsizetype n = Siguiente(p, k + 1);
                if (n >= 0 && p[n].tipo == Tipo::Nombre) {
                    QString tabla = Nombre(p[n]).toLower();
                    qsizetype despues = n + 1;
                    // The dot must follow the name directly with no blank, as in emp.Clientes,
                    // which gives "emp.clientes".
                    if (despues + 1 < p.size() && EsSimbolo(p[despues], ".") && p[despues + 1].tipo == Tipo::Nombre) {
                        tabla += QLatin1Char('.') + Nombre(p[despues + 1]).toLower();
                        despues += 2;
                    }
                    // A table without a catalog goes to the own catalog when that catalog has a
                    // counter column or a schema entry for it, and to the other catalog otherwise.
                    if (!tabla.contains(QLatin1Char('.'))) {
                        const QString propia = Alias(propio) + QLatin1Char('.') + tabla;
                        const QString otra =
                            Alias(propio == Catalogo::Empresa ? Catalogo::Sistema : Catalogo::Empresa) + QLatin1Char('.') + tabla;
                        tabla = !ColumnaContadorPostgres(propia).isEmpty() || TablaDelEsquema(propia) ? propia : otra;
                    }
                    s.tabla = tabla;
                    const qsizetype parentesis = Siguiente(p, despues);
                    // Collects every name up to the ")" at the opening parenthesis's level,
                    // lower-cased for comparison with the key column.
                    if (parentesis >= 0 && EsSimbolo(p[parentesis], "(")) {
                        for (qsizetype c = parentesis + 1; c < p.size() && !(EsSimbolo(p[c], ")") && p[c].nivel == p[parentesis].nivel);
                             ++c)
                            if (p[c].tipo == Tipo::Nombre)
                                s.columnas << Nombre(p[c]).toLower();
                    }
                }
            }
        } else {
            sql += nombre;
        }
    }
    // Closes a final statement with no trailing ";". After a ";" the state was already reset, so
    // nothing is added twice.
    Terminar(sql, s, t);
    return t;
}

namespace {

// The pieces of one column definition of a CREATE TABLE, written in PostgreSQL's types.
QString Columna(const QVector<Pieza>& def, QString* contador, QHash<QString, QString>* nombres)
{
    // A definition of only blanks yields nothing, its blanks included.
    const qsizetype primero = Siguiente(def, 0);
    if (primero < 0)
        return {};
    // A table constraint: PRIMARY KEY (…), UNIQUE (…).
    if (Es(def[primero], "PRIMARY") || Es(def[primero], "UNIQUE") || Es(def[primero], "CHECK") ||
        Es(def[primero], "FOREIGN") || Es(def[primero], "CONSTRAINT")) {
        // Table constraints are copied exactly as written, with no type translation.
        QString r;
        for (const Pieza& pieza : def)
            r += pieza.texto;
        return r;
    }
    const QString columna = Nombre(def[primero]);
    // nombres may be null; the column name is recorded without brackets or quotes.
    if (nombres)
        nombres->insert(columna.toLower(), columna);
    const qsizetype tipo = Siguiente(def, primero + 1);
    bool clave = false, nocase = false;
    // PRIMARY and NOCASE may appear anywhere after the name, e.g. "Id INTEGER NOT NULL PRIMARY
    // KEY".
    for (qsizetype k = primero + 1; k < def.size(); ++k) {
        if (Es(def[k], "PRIMARY"))
            clave = true;
        if (Es(def[k], "NOCASE"))
            nocase = true;
    }
    QString r;
    for (qsizetype k = 0; k < def.size(); ++k) {
        const Pieza& pieza = def[k];
        // The type is the first non-blank piece after the name and is compared in upper case. Only
        // an INTEGER with PRIMARY becomes an identity and is reported through contador; any type
        // outside the list throws.
        if (k == tipo) {
            const QString t = pieza.texto.toUpper();
            if (t == QLatin1String("INTEGER") && clave) {
                r += QStringLiteral("BIGINT GENERATED BY DEFAULT AS IDENTITY");
                *contador = columna;
            } else if (t == QLatin1String("INTEGER")) {
                r += QStringLiteral("BIGINT");
            } else if (t == QLatin1String("REAL")) {
                r += QStringLiteral("DOUBLE PRECISION");
            } else if (t == QLatin1String("MONEY")) {
                r += QStringLiteral("NUMERIC(19,4)");
            } else if (t == QLatin1String("BIT")) {
                r += QStringLiteral("SMALLINT");
            } else if (t == QLatin1String("DATETIME")) {
                r += QStringLiteral("TIMESTAMP(0)");
            } else if (t == QLatin1String("BLOB")) {
                r += QStringLiteral("BYTEA");
            } else if (t == QLatin1String("TEXT") && nocase) {
                r += QStringLiteral("CITEXT");
            } else if (t == QLatin1String("TEXT") || t == QLatin1String("DATE")) {
                r += pieza.texto;
            } else {
                throw ErrorServidor(QStringLiteral("Tipo de columna sin traducción a PostgreSQL: %1").arg(pieza.texto));
            }
            continue;
        }
        // COLLATE and NOCASE are dropped because a NOCASE TEXT column has already become CITEXT.
        // AUTOINCREMENT is dropped because the identity replaces it.
        if (Es(pieza, "AUTOINCREMENT") || Es(pieza, "NOCASE"))
            continue;
        if (Es(pieza, "COLLATE"))
            continue;
        r += pieza.texto;
    }
    return r;
}

} // namespace

// contador must not be null, since it is cleared and written; nombres may be null.
QString TraducirDefinicionAPostgres(const QString& ddl, const QString& esquema, QString* contador,
                                    QHash<QString, QString>* nombres)
{
    contador->clear();
    const QVector<Pieza> p = Despiezar(ddl);
    QString r;
    qsizetype i = 0;
    while (i < p.size()) {
        // One statement: up to its ";" at the outer level.
        qsizetype fin = i;
        // Statements split only at a ";" of level 0, so semicolons inside parentheses stay inside
        // the statement.
        while (fin < p.size() && !(EsSimbolo(p[fin], ";") && p[fin].nivel == 0))
            ++fin;
        const QVector<Pieza> sentencia = p.mid(i, fin - i);
        const qsizetype primero = Siguiente(sentencia, 0);
        QString texto;
        for (const Pieza& pieza : sentencia)
            texto += pieza.texto;
        if (primero < 0) {
            r += texto;
        } else if (Es(sentencia[primero], "CREATE") && Siguiente(sentencia, primero + 1) >= 0 &&
                   Es(sentencia[Siguiente(sentencia, primero + 1)], "TABLE")) {
            // Pieces before the first "(" are copied as written. Each definition then ends at a
            // comma of level 1 or at the ")" of level 0, and whatever follows that ")" is copied
            // unchanged.
            qsizetype abre = primero;
            while (abre < sentencia.size() && !EsSimbolo(sentencia[abre], "("))
                r += sentencia[abre++].texto;
            r += QLatin1Char('(');
            QVector<Pieza> def;
            for (qsizetype k = abre + 1; k < sentencia.size(); ++k) {
                const Pieza& pieza = sentencia[k];
                const bool separa = pieza.nivel == 1 && EsSimbolo(pieza, ",");
                const bool cierra = pieza.nivel == 0 && EsSimbolo(pieza, ")");
                if (separa || cierra) {
                    r += Columna(def, contador, nombres) + pieza.texto;
                    def.clear();
                    if (cierra) {
                        for (qsizetype resto = k + 1; resto < sentencia.size(); ++resto)
                            r += sentencia[resto].texto;
                        break;
                    }
                    continue;
                }
                def << pieza;
            }
        } else if (Es(sentencia[primero], "INSERT") && texto.contains(QLatin1String("sqlite_sequence"))) {
            // The first number of a generated key: the identity's counter there.
            static const QRegularExpression valores(QStringLiteral(R"(VALUES\s*\(\s*'([^']+)'\s*,\s*(\d+)\s*\))"),
                                                   QRegularExpression::CaseInsensitiveOption);
            // The row's INSERT is replaced, not copied. It needs the key found by a CREATE TABLE
            // earlier in the same ddl. With schema emp and key IdCliente, "VALUES('Clientes', 42)"
            // gives "SELECT setval(pg_get_serial_sequence('emp.clientes', 'idcliente'), 42)".
            const QRegularExpressionMatch m = valores.match(texto);
            if (!m.hasMatch() || contador->isEmpty())
                throw ErrorServidor(QStringLiteral("Contador sin traducción a PostgreSQL: %1").arg(texto.trimmed()));
            r += QStringLiteral("\nSELECT setval(pg_get_serial_sequence('%1.%2', '%3'), %4)")
                     .arg(esquema, m.captured(1).toLower(), contador->toLower(), m.captured(2));
        } else {
            // Any other statement, such as an index or a data row, resolves unqualified tables
            // first in the catalog the schema names; any schema other than "emp" counts as
            // Sistema.
            r += TraducirAPostgres(texto, esquema == QLatin1String("emp") ? Catalogo::Empresa : Catalogo::Sistema).sql;
        }
        // The ";" is written back only when one was found; a last statement without one gets none.
        if (fin < p.size())
            r += QLatin1Char(';');
        i = fin + 1;
    }
    return r;
}

} // namespace servidor
