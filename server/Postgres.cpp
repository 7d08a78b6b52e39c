/*
 * Wraps one libpq connection that runs plain, prepared, multi-statement and COPY statements and
 * turns each result into a Tabla. Values go out in text form through Texto, gathered by Valores
 * into the pointer array libpq takes. Every result passes through leer, which throws through
 * Fallar on failure, stores the changed-row count in cambiadas_, spells the column names and
 * converts each cell with Leer by its type OID. tablaDe caches in tablas_ the table behind a
 * column and queries the same connection to fill it. fechasComoTexto_ is read at each conversion,
 * so setting it only affects later statements.
 */
#include "server/Postgres.h"

#include "server/Esquema.h"
#include "server/Motor.h"

#include <QLocale>
#include <QVector>
#include <libpq-fe.h>
#include <memory>
#include <vector>

namespace servidor {

namespace {

// The built-in types whose values are read as something other than text.
enum : Oid {
    // PostgreSQL's built-in type OIDs as PQftype reports them; a column of any other type falls to
    // Leer's default and is read as UTF-8 text.
    Bool = 16,
    Bytea = 17,
    Int8 = 20,
    Int2 = 21,
    Int4 = 23,
    Oid_ = 26,
    Float4 = 700,
    Float8 = 701,
    Date = 1082,
    Timestamp = 1114,
    Timestamptz = 1184,
    Numeric = 1700,
};

// The deleter lets Resultado clear each PGresult on every path, including when Fallar throws.
struct Liberar {
    void operator()(PGresult* r) const { PQclear(r); }
};
using Resultado = std::unique_ptr<PGresult, Liberar>;

// Uses the result's primary message, or the connection's last error when there is no result or no
// such field, and appends the detail in parentheses: primary "P" and detail "D" give "P (D)".
QString Mensaje(const PGresult* r, pg_conn* con)
{
    const char* primario = r ? PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    QString texto = QString::fromUtf8(primario ? primario : PQerrorMessage(con)).trimmed();
    if (const char* detalle = r ? PQresultErrorField(r, PG_DIAG_MESSAGE_DETAIL) : nullptr)
        texto += QStringLiteral(" (%1)").arg(QString::fromUtf8(detalle).trimmed());
    return texto;
}

// A failed statement as the operator reads it. A write that lost to another workstation's is a
// Conflicto: the caller runs the whole command again.
[[noreturn]] void Fallar(const PGresult* r, pg_conn* con)
{
    const QString texto = Mensaje(r, con);
    // With no result, as after a failed PQputCopyEnd, the code is empty, so only the connection
    // check or the generic message can apply.
    const char* estado = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
    const QByteArray codigo(estado ? estado : "");
    if (codigo == "40001" || codigo == "40P01")
        throw Conflicto(texto);
    if (codigo == "55P03" || codigo == "57014")
        throw ErrorServidor(TextoOcupado(texto));
    // Checked after the lock and cancel codes, so those keep their own message even when the
    // connection also dropped meanwhile.
    if (codigo.startsWith("08") || PQstatus(con) != CONNECTION_OK)
        throw ErrorServidor(QStringLiteral("Se perdió la conexión con el servidor PostgreSQL; vuelva a intentar (%1)").arg(texto));
    if (codigo == "53100")
        throw ErrorServidor(QStringLiteral("El disco del servidor PostgreSQL está lleno: libere espacio y vuelva a intentar (%1)").arg(texto));
    if (codigo == "42501")
        throw ErrorServidor(QStringLiteral("El usuario de la conexión no tiene permiso para esto en la base de datos (%1)").arg(texto));
    throw ErrorServidor(QStringLiteral("Error en el servidor: ") + texto);
}

// bytea's hex input form, "\x" then two hex digits per byte: bytes 0x01 0xAB give "\x01ab".
QByteArray Hex(const QByteArray& b) { return QByteArrayLiteral("\\x") + b.toHex(); }

QVariant Leer(const PGresult* r, int fila, int c, Oid tipo, bool expresion, bool fechasComoTexto)
{
    // Null becomes an invalid QVariant, whatever the column's type.
    if (PQgetisnull(r, fila, c))
        return {};
    const char* v = PQgetvalue(r, fila, c);
    const int n = PQgetlength(r, fila, c);
    switch (tipo) {
    // boolean's text form is "t" or "f".
    case Bool: return v[0] == 't';
    // Flags are kept as SMALLINT, the only use of that type in the catalogs.
    case Int2: return QByteArray(v, n).toLongLong() != 0;
    case Int4:
    case Int8:
    case Oid_: return qlonglong(QByteArray(v, n).toLongLong());
    case Float4:
    case Float8:
    case Numeric: return QByteArray(v, n).toDouble();
    case Date:
    case Timestamp:
    case Timestamptz: {
        if (fechasComoTexto)
            return QString::fromLatin1(v, n);
        const QString texto = QString::fromLatin1(v, n);
        // Only "yyyy-MM-dd HH:mm:ss", the first 19 characters, is read, so fractions of a second
        // and a zone offset are dropped; text that does not read as a date stays text.
        const QDateTime fecha = LeerFechaIso(QStringView(texto).left(19));
        return fecha.isValid() ? QVariant(fecha) : QVariant(texto);
    }
    case Bytea: {
        size_t largo = 0;
        // Decodes bytea's text form into a libpq buffer, which is copied into the QByteArray and
        // then freed with PQfreemem.
        unsigned char* b = PQunescapeBytea(reinterpret_cast<const unsigned char*>(v), &largo);
        const QByteArray r(reinterpret_cast<const char*>(b), qsizetype(largo));
        PQfreemem(b);
        return r;
    }
    default: {
        const QString texto = QString::fromUtf8(v, n);
        // A computed text that holds a date reads as one, as on the embedded engine.
        if (expresion && !fechasComoTexto) {
            const QDateTime fecha = LeerFechaIso(texto);
            if (fecha.isValid())
                return fecha;
        }
        return texto;
    }
    }
}

} // namespace

QString UriConBase(const QString& uri, const QString& base)
{
    const qsizetype inicio = uri.indexOf(QLatin1String("//"));
    const qsizetype pregunta = uri.indexOf(QLatin1Char('?'));
    const QString opciones = pregunta >= 0 ? uri.mid(pregunta) : QString();
    const QString sinOpciones = pregunta >= 0 ? uri.left(pregunta) : uri;
    const qsizetype barra = sinOpciones.indexOf(QLatin1Char('/'), inicio + 2);
    return (barra >= 0 ? sinOpciones.left(barra) : sinOpciones) + QLatin1Char('/') + base + opciones;
}

// PostgreSQL folds unquoted names to lower case, hence toLower for the serial lookup. With a
// counter at 1000005 and a highest key of 40, setval writes 1000005 again. With a counter never
// used and a highest key of 50, it writes 50, so the next key is 51.
QString AjusteDeContador(const QString& tabla, const QString& columna)
{
    // The counter's last value becomes the larger of its own and the highest key; it is left as
    // it is while both are none (a counter never used, an empty table). Its value then always
    // reads back, so a second adjustment finds it again.
    return QStringLiteral("SELECT setval(q.s, q.v) FROM (SELECT r.s, GREATEST(COALESCE(pg_sequence_last_value(r.s::regclass), 0), "
                          "COALESCE((SELECT MAX(%2) FROM %1), 0)) AS v FROM (SELECT pg_get_serial_sequence('%1', '%2') AS s) r) q "
                          "WHERE q.v > 0")
        .arg(tabla.toLower(), columna.toLower());
}

ConexionPostgres::ConexionPostgres(const QString& uri)
{
    // PQconnectdb answers null only when it cannot allocate the connection.
    con_ = PQconnectdb(uri.toUtf8().constData());
    if (!con_)
        throw ErrorServidor(QStringLiteral("No se pudo conectar con el servidor PostgreSQL: sin memoria"));
    if (PQstatus(con_) != CONNECTION_OK) {
        const QString texto = QString::fromUtf8(PQerrorMessage(con_)).trimmed();
        // The error text is copied before PQfinish, which frees the connection object even after a
        // failed connect.
        PQfinish(con_);
        con_ = nullptr;
        throw ErrorServidor(QStringLiteral("No se pudo conectar con el servidor PostgreSQL: %1").arg(texto));
    }
    // UTF8 matches the toUtf8/fromUtf8 conversions used for every statement and value.
    PQsetClientEncoding(con_, "UTF8");
    // The server's notices (a warning, a note of an implicit index) are not the operator's
    // business: failures come back as errors.
    PQsetNoticeProcessor(con_, [](void*, const char*) {}, nullptr);
}

ConexionPostgres::~ConexionPostgres()
{
    if (con_)
        PQfinish(con_);
}

QString ConexionPostgres::baseDeDatos() const { return QString::fromUtf8(PQdb(con_)); }

bool ConexionPostgres::viva() const { return PQstatus(con_) == CONNECTION_OK; }

// Active, in-error and unknown states all count as in a transaction, as well as idle inside one.
bool ConexionPostgres::enTransaccion() const { return PQtransactionStatus(con_) != PQTRANS_IDLE; }

// Sets *nulo for an invalid or null variant, which the callers send as a null pointer or as \N.
QByteArray ConexionPostgres::Texto(const QVariant& v, bool* nulo)
{
    *nulo = !v.isValid() || v.isNull();
    if (*nulo)
        return {};
    switch (v.typeId()) {
    // "1" and "0" are read by PostgreSQL as boolean and also as integers, as the SMALLINT flags
    // need.
    case QMetaType::Bool: return v.toBool() ? QByteArrayLiteral("1") : QByteArrayLiteral("0");
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong: return QByteArray::number(v.toLongLong());
    case QMetaType::ULongLong: return QByteArray::number(v.toULongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        // The shortest text that reads back as the same number: 0.1 stays 0.1.
        return QByteArray::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QMetaType::QByteArray: return Hex(v.toByteArray());
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("yyyy-MM-dd")).toUtf8();
    // Times go at whole seconds; milliseconds are not sent.
    case QMetaType::QDateTime: return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8();
    default: return v.toString().toUtf8();
    }
}

Tabla ConexionPostgres::leer(PGresult* resultado, const QString& sql, const QHash<QString, QString>* nombres,
                             const QHash<QString, QString>* alias)
{
    // Takes ownership first, so the result is cleared even when Fallar throws.
    Resultado r(resultado);
    const ExecStatusType estado = PQresultStatus(r.get());
    if (estado != PGRES_TUPLES_OK && estado != PGRES_COMMAND_OK)
        Fallar(r.get(), con_);
    Q_UNUSED(sql);
    // PQcmdTuples is empty for a command without a row count, which gives 0.
    cambiadas_ = QByteArray(PQcmdTuples(r.get())).toInt();
    Tabla t;
    const int n = PQnfields(r.get());
    QVector<Oid> tipos(n);
    QVector<bool> expresion(n);
    for (int c = 0; c < n; ++c) {
        const QString nombre = QString::fromUtf8(PQfname(r.get(), c));
        tipos[c] = PQftype(r.get(), c);
        const Oid tabla = PQftable(r.get(), c);
        // A column with no source table (InvalidOid) is computed, which decides both its naming
        // and Leer's date reading.
        expresion[c] = tabla == InvalidOid;
        // A name given after AS as written; a column of a table as the schema declares it (as
        // SQLite does); a computed one as the statement writes it, else as the schema declares
        // it anywhere.
        QString nombrado;
        if (alias)
            nombrado = alias->value(nombre);
        if (nombres && nombrado.isEmpty()) {
            if (tabla != InvalidOid)
                nombrado = ColumnaDeclarada(tablaDe(tabla), nombre);
            if (nombrado.isEmpty())
                nombrado = nombres->value(nombre);
            if (nombrado.isEmpty())
                nombrado = NombresDelEsquema().value(nombre);
        }
        t.columnas << (nombrado.isEmpty() ? nombre : nombrado);
    }
    const int filas = PQntuples(r.get());
    t.filas.reserve(filas);
    for (int f = 0; f < filas; ++f) {
        QVector<QVariant> fila(n);
        for (int c = 0; c < n; ++c)
            fila[c] = Leer(r.get(), f, c, tipos[c], expresion[c], fechasComoTexto_);
        t.filas << std::move(fila);
    }
    return t;
}

QString ConexionPostgres::tablaDe(unsigned oid)
{
    // Empty names are cached too, so an OID with no table is looked up only once.
    auto it = tablas_.constFind(oid);
    if (it != tablas_.constEnd())
        return *it;
    const char* valor[] = {nullptr};
    const QByteArray texto = QByteArray::number(oid);
    valor[0] = texto.constData();
    Resultado r(PQexecParams(con_, "SELECT n.nspname || '.' || c.relname FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                                   "WHERE c.oid = $1",
                             1, nullptr, valor, nullptr, nullptr, 0));
    QString nombre;
    // A failed or empty lookup leaves the name empty instead of throwing; the column then takes
    // another spelling.
    if (PQresultStatus(r.get()) == PGRES_TUPLES_OK && PQntuples(r.get()) == 1)
        nombre = QString::fromUtf8(PQgetvalue(r.get(), 0, 0));
    tablas_.insert(oid, nombre);
    return nombre;
}

namespace {
// textos is reserved to its full size, so no element moves while punteros holds pointers into
// them; a Valores must outlive the libpq call that reads punteros.
struct Valores {
    std::vector<QByteArray> textos;
    std::vector<const char*> punteros;
    explicit Valores(const QVariantList& valores)
    {
        textos.reserve(size_t(valores.size()));
        for (const QVariant& v : valores) {
            bool nulo = false;
            textos.push_back(ConexionPostgres::Texto(v, &nulo));
            punteros.push_back(nulo ? nullptr : textos.back().constData());
        }
    }
};
} // namespace

Tabla ConexionPostgres::ejecutar(const QString& sql, const QVariantList& valores, const QHash<QString, QString>* nombres,
                                 const QHash<QString, QString>* alias)
{
    const Valores v(valores);
    // No parameter types, so the server infers each one; values and results both use text form.
    return leer(PQexecParams(con_, sql.toUtf8().constData(), int(valores.size()), nullptr, v.punteros.data(), nullptr,
                             nullptr, 0),
                sql, nombres, alias);
}

void ConexionPostgres::preparar(const QByteArray& nombre, const QString& sql)
{
    // The statement's types are inferred at prepare time; leer here only checks that the prepare
    // succeeded.
    leer(PQprepare(con_, nombre.constData(), sql.toUtf8().constData(), 0, nullptr), sql, nullptr);
}

Tabla ConexionPostgres::ejecutarPreparada(const QByteArray& nombre, const QVariantList& valores,
                                          const QHash<QString, QString>* nombres, const QHash<QString, QString>* alias)
{
    const Valores v(valores);
    return leer(PQexecPrepared(con_, nombre.constData(), int(valores.size()), v.punteros.data(), nullptr, nullptr, 0),
                QString(), nombres, alias);
}

void ConexionPostgres::copiarFilas(const QString& tabla, const QStringList& columnas, const QList<QVector<QVariant>>& filas)
{
    // The table and column names go into COPY as given, unquoted.
    const QString sql = QStringLiteral("COPY %1 (%2) FROM STDIN").arg(tabla, columnas.join(QStringLiteral(", ")));
    Resultado inicio(PQexec(con_, sql.toUtf8().constData()));
    if (PQresultStatus(inicio.get()) != PGRES_COPY_IN)
        Fallar(inicio.get(), con_);
    // COPY's text form: a tab between values, a line per row, \N for Null, the backslash and the
    // characters that would end a value or a row escaped.
    QByteArray bloque;
    bool fallo = false;
    // After the first failed send, further blocks are dropped; the failure is reported through
    // PQputCopyEnd's message, which makes the server abort the COPY.
    const auto enviar = [&] {
        if (!fallo && PQputCopyData(con_, bloque.constData(), int(bloque.size())) != 1)
            fallo = true;
        bloque.clear();
    };
    for (const auto& fila : filas) {
        for (qsizetype i = 0; i < fila.size(); ++i) {
            if (i)
                bloque += '\t';
            bool nulo = false;
            const QByteArray t = Texto(fila[i], &nulo);
            if (nulo) {
                bloque += "\\N";
                continue;
            }
            for (const char c : t)
                switch (c) {
                case '\\': bloque += "\\\\"; break;
                case '\t': bloque += "\\t"; break;
                case '\n': bloque += "\\n"; break;
                case '\r': bloque += "\\r"; break;
                default: bloque += c;
                }
        }
        bloque += '\n';
        // Sends every block past 1 << 20 = 1048576 bytes, so memory use stays bounded however many
        // rows there are.
        if (bloque.size() > (1 << 20))
            enviar();
    }
    enviar();
    if (PQputCopyEnd(con_, fallo ? "no se pudieron enviar las filas" : nullptr) != 1)
        Fallar(nullptr, con_);
    Resultado fin(PQgetResult(con_));
    // Drains any remaining results so the connection is ready for the next command.
    while (PGresult* otro = PQgetResult(con_))
        PQclear(otro);
    if (PQresultStatus(fin.get()) != PGRES_COMMAND_OK)
        Fallar(fin.get(), con_);
    cambiadas_ = QByteArray(PQcmdTuples(fin.get())).toInt();
}

void ConexionPostgres::script(const QString& sql)
{
    // PQexec's simple protocol takes no parameters, and unless the script has its own transaction
    // commands its statements run as one implicit transaction.
    PGresult* r = PQexec(con_, sql.toUtf8().constData());
    // Only the last statement's result comes back; an earlier failure stops the script there.
    leer(r, sql, nullptr);
}

} // namespace servidor
