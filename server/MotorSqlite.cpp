// The SQLite engine: a data folder's two catalog files attached to one in-memory connection as
// "emp" and "sis".

#include "server/MotorSqlite.h"

#include "server/Motor.h"
#include "server/Sesion.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QVector>
#include <sqlite3.h>

namespace servidor {

namespace {

// How a result column's values are read, from the type the catalog declares for it.
enum class TipoColumna { Libre, Entero, Real, Logico, Fecha, Texto, Binario };

// The tests run in this order and the first match wins. "BIT" gives Logico, "BIGINT" gives Entero,
// "VARCHAR(20)" gives Texto and "DATETIME" gives Fecha. "DECIMAL(18,2)" reaches Real only after
// every earlier test fails.
TipoColumna TipoDeclarado(const char* declarado)
{
    // SQLite gives no declared type for a result column that is an expression rather than a table
    // column.
    if (!declarado)
        return TipoColumna::Libre;
    const QByteArray t = QByteArray(declarado).toUpper();
    if (t.contains("BIT") || t.contains("BOOL"))
        return TipoColumna::Logico;
    if (t.contains("INT"))
        return TipoColumna::Entero;
    if (t.contains("CHAR") || t.contains("TEXT") || t.contains("CLOB"))
        return TipoColumna::Texto;
    if (t.contains("BLOB") || t.contains("IMAGE") || t.contains("BINARY"))
        return TipoColumna::Binario;
    if (t.contains("DATE") || t.contains("TIME"))
        return TipoColumna::Fecha;
    if (t.contains("MONEY") || t.contains("DEC") || t.contains("NUM") || t.contains("REAL") || t.contains("FLOA") ||
        t.contains("DOUB"))
        return TipoColumna::Real;
    return TipoColumna::Libre;
}

// The storage class of the value in this row decides first, and the declared type then adjusts it.
// An integer 1 in a BIT column becomes true, and an integer 5 in a DECIMAL column becomes 5.0.
// Text in a date or undeclared column is tried as an ISO date.
QVariant LeerValor(sqlite3_stmt* st, int c, TipoColumna tipo)
{
    switch (sqlite3_column_type(st, c)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER: {
        const qint64 v = sqlite3_column_int64(st, c);
        switch (tipo) {
        case TipoColumna::Logico: return v != 0;
        case TipoColumna::Real: return double(v);
        case TipoColumna::Texto: return QString::number(v);
        default: return qlonglong(v);
        }
    }
    case SQLITE_FLOAT: {
        const double v = sqlite3_column_double(st, c);
        switch (tipo) {
        case TipoColumna::Logico: return v != 0;
        case TipoColumna::Texto: return QString::number(v, 'g', 15);
        default: return v;
        }
    }
    case SQLITE_TEXT: {
        const QString texto = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                                                sqlite3_column_bytes(st, c));
        // Undeclared columns are included so that a computed date, such as GETDATE() in a select
        // list, still comes back as a QDateTime. Text that does not read as a date stays text.
        if (tipo == TipoColumna::Fecha || tipo == TipoColumna::Libre) {
            const QDateTime fecha = LeerFechaIso(texto);
            if (fecha.isValid())
                return fecha;
        }
        return texto;
    }
    // The remaining storage class is SQLITE_BLOB, which is returned as bytes.
    default:
        return QByteArray(static_cast<const char*>(sqlite3_column_blob(st, c)), sqlite3_column_bytes(st, c));
    }
}

// Parameter indexes start at 1. Dates go in as ISO text in the same forms LeerValor reads back.
// Any type not listed is bound as its text.
void Vincular(sqlite3_stmt* st, int i, const QVariant& v)
{
    if (!v.isValid()) {
        sqlite3_bind_null(st, i);
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Bool:
        sqlite3_bind_int(st, i, v.toBool() ? 1 : 0);
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        sqlite3_bind_int64(st, i, v.toLongLong());
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_bind_double(st, i, v.toDouble());
        break;
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because the local
        // QByteArray dies at the end of the case.
        sqlite3_bind_blob(st, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        break;
    }
    case QMetaType::QDate: {
        const QByteArray t = v.toDate().toString(QStringLiteral("yyyy-MM-dd")).toUtf8();
        sqlite3_bind_text(st, i, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        break;
    }
    case QMetaType::QDateTime: {
        const QByteArray t = v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8();
        sqlite3_bind_text(st, i, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        break;
    }
    default: {
        const QByteArray t = v.toString().toUtf8();
        sqlite3_bind_text(st, i, t.constData(), int(t.size()), SQLITE_TRANSIENT);
    }
    }
}

// GETDATE(): the server's local date and time.
void FuncionGetDate(sqlite3_context* contexto, int, sqlite3_value**)
{
    // This is the same text that Sesion::Ahora() gives the procedures, so dates written by SQL and
    // by C++ agree.
    const QByteArray t = Sesion::Ahora().toUtf8();
    sqlite3_result_text(contexto, t.constData(), int(t.size()), SQLITE_TRANSIENT);
}

// contiene(texto, buscado): the text holds the searched text, without regard to letter case
// (accented letters and Ñ included); an empty search matches everything.
void FuncionContiene(sqlite3_context* contexto, int, sqlite3_value** valores)
{
    // A NULL text never matches, not even an empty search.
    if (sqlite3_value_type(valores[0]) == SQLITE_NULL) {
        sqlite3_result_int(contexto, 0);
        return;
    }
    const QString buscado = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(valores[1])));
    const QString texto = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(valores[0])));
    sqlite3_result_int(contexto, texto.contains(buscado, Qt::CaseInsensitive) ? 1 : 0);
}

// The engine is one connection. Its main database is in memory and the two catalogs are attached.
// Statements run through correr() stay prepared in preparadas, keyed by their exact text, until
// the destructor finalizes them.
class MotorSqlite final : public Motor {
public:
    sqlite3* db = nullptr;
    Catalogo catalogo = Catalogo::Empresa;
    QString carpeta;
    int milisegundosEspera = 30000;
    // The hash owns its statements. A different spelling of the same SQL is a separate entry.
    QHash<QString, sqlite3_stmt*> preparadas;

    // Statements are finalized before the connection is closed. sqlite3_close_v2 on a null handle
    // does nothing, which covers an abrir() that failed before opening.
    ~MotorSqlite() override
    {
        for (sqlite3_stmt* st : std::as_const(preparadas))
            sqlite3_finalize(st);
        sqlite3_close_v2(db);
    }

    QString error() const { return QString::fromUtf8(sqlite3_errmsg(db)); }

    // Busy or locked data after the wait has run out is an ordinary ErrorServidor asking the user
    // to try again. File failures name the folder and the action to take. Anything else is the
    // caller's context followed by the engine's text.
    [[noreturn]] void fallar(const QString& contexto) const
    {
        // The mask keeps the primary code, so an extended code such as SQLITE_IOERR_READ (266)
        // falls into the SQLITE_IOERR case (10).
        const int codigo = sqlite3_errcode(db) & 0xff;
        if (codigo == SQLITE_BUSY || codigo == SQLITE_LOCKED)
            throw ErrorServidor(QStringLiteral("Los datos están ocupados por otra operación; intente de nuevo (%1)").arg(error()));
        // Failures of the files themselves say which and what to do, the engine's text after.
        const QString catalogos = QStringLiteral("%1 y %2 de la carpeta %3")
                                      .arg(NombreCatalogo(Catalogo::Empresa), NombreCatalogo(Catalogo::Sistema),
                                           QDir::toNativeSeparators(carpeta));
        switch (codigo) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            throw ErrorServidor(QStringLiteral("Uno de los catálogos %1 está dañado: no siga trabajando en él y restaure la "
                                               "última copia de respaldo de la carpeta (%2)")
                                    .arg(catalogos, error()));
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_CANTOPEN:
            throw ErrorServidor(QStringLiteral("No se puede escribir en los catálogos %1: revise que la carpeta y sus archivos "
                                               "se puedan escribir con el usuario de este equipo (%2)")
                                    .arg(catalogos, error()));
        case SQLITE_FULL:
            throw ErrorServidor(QStringLiteral("El disco de la carpeta %1 está lleno: libere espacio y vuelva a intentar (%2)")
                                    .arg(QDir::toNativeSeparators(carpeta), error()));
        case SQLITE_IOERR:
            throw ErrorServidor(QStringLiteral("No se pudo leer o escribir en los catálogos %1: revise el disco o la unidad de red "
                                               "donde están (%2)")
                                    .arg(catalogos, error()));
        default:
            throw ErrorServidor(contexto + error());
        }
    }

    // Exactly one statement is accepted. A text with only blanks or comments prepares to no
    // statement and is refused as empty. Anything but blanks after the first statement, such as
    // "SELECT 1; SELECT 2" or a trailing comment, is refused after the statement is finalized.
    sqlite3_stmt* preparar(const QString& sql) const
    {
        const QByteArray texto = sql.toUtf8();
        sqlite3_stmt* st = nullptr;
        const char* cola = nullptr;
        if (sqlite3_prepare_v2(db, texto.constData(), int(texto.size()), &st, &cola) != SQLITE_OK)
            fallar(QStringLiteral("Error en la instrucción: "));
        if (!st)
            throw ErrorServidor(QStringLiteral("El comando está vacío"));
        while (cola && *cola && QChar::isSpace(uchar(*cola)))
            ++cola;
        if (cola && *cola) {
            sqlite3_finalize(st);
            throw ErrorServidor(QStringLiteral("Se admite una sola instrucción por comando"));
        }
        return st;
    }

    // operator[] leaves a null entry in the hash if preparar() throws. The next call then prepares
    // again, and finalizing a null statement in the destructor does nothing.
    sqlite3_stmt* preparada(const QString& sql)
    {
        sqlite3_stmt*& st = preparadas[sql];
        if (!st)
            st = preparar(sql);
        return st;
    }

    // A kept statement may still carry its previous run, so it is reset and its bindings cleared
    // first. The count SQLite gives is the highest parameter index, so "?1" used twice needs one
    // value and "?2" alone needs two.
    Tabla correr(sqlite3_stmt* st, const QVariantList& valores, bool fechasComoTexto = false) const
    {
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        if (sqlite3_bind_parameter_count(st) != valores.size())
            throw ErrorServidor(QStringLiteral("La instrucción espera %1 valores y recibió %2")
                                    .arg(sqlite3_bind_parameter_count(st))
                                    .arg(valores.size()));
        for (int i = 0; i < valores.size(); ++i)
            Vincular(st, i + 1, valores[i]);
        Tabla t;
        // Declared types are known once the statement is prepared, so each column's reading is
        // decided once, before any row is stepped.
        const int n = sqlite3_column_count(st);
        QVector<TipoColumna> tipos(n);
        for (int c = 0; c < n; ++c) {
            t.columnas << QString::fromUtf8(sqlite3_column_name(st, c));
            tipos[c] = TipoDeclarado(sqlite3_column_decltype(st, c));
            // Date and undeclared columns are read as plain text, so a copy keeps each date
            // exactly as stored.
            if (fechasComoTexto && (tipos[c] == TipoColumna::Fecha || tipos[c] == TipoColumna::Libre))
                tipos[c] = TipoColumna::Texto;
        }
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            QVector<QVariant> fila(n);
            for (int c = 0; c < n; ++c)
                fila[c] = LeerValor(st, c, tipos[c]);
            t.filas << std::move(fila);
        }
        if (rc != SQLITE_DONE) {
            sqlite3_reset(st);
            fallar(QStringLiteral("Error en el servidor: "));
        }
        // Resetting after the last row releases the statement's hold on the database, so a kept
        // statement does not keep a read open between calls.
        sqlite3_reset(st);
        return t;
    }

    // sqlite3_exec runs every statement in the text. Its own message is freed, and fallar() reads
    // the error from the connection instead.
    void ejecutarScript(const QString& sql) const
    {
        char* mensaje = nullptr;
        if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &mensaje) != SQLITE_OK) {
            sqlite3_free(mensaje);
            fallar(QStringLiteral("Error en el servidor: "));
        }
    }

    // The path is bound as a value, so quotes in a folder name cannot break the statement. The
    // alias comes only from the two literals abrir() passes.
    void adjuntar(const QString& archivo, const char* alias)
    {
        sqlite3_stmt* st = preparar(QStringLiteral("ATTACH DATABASE ? AS ") + QLatin1String(alias));
        const QByteArray ruta = QDir::toNativeSeparators(archivo).toUtf8();
        sqlite3_bind_text(st, 1, ruta.constData(), int(ruta.size()), SQLITE_TRANSIENT);
        const int rc = sqlite3_step(st);
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE)
            fallar(QStringLiteral("No se pudo abrir el catálogo %1: ").arg(QDir::toNativeSeparators(archivo)));
    }

    MotorSqlite() = default;

    // Opens the folder's catalogs; on a failure the destructor closes what was opened.
    void abrir(const QString& carpeta_, Catalogo catalogo_, int segundosEspera)
    {
        catalogo = catalogo_;
        carpeta = carpeta_;
        // Both catalog files are checked before the connection opens, so a missing file is
        // reported by name.
        if (carpeta.isEmpty() || !QFileInfo(carpeta).isDir())
            throw ErrorServidor(QStringLiteral("No existe la carpeta de datos %1").arg(QDir::toNativeSeparators(carpeta)));
        const Catalogo otro = catalogo == Catalogo::Empresa ? Catalogo::Sistema : Catalogo::Empresa;
        for (Catalogo c : {catalogo, otro})
            if (!QFileInfo::exists(ArchivoCatalogo(carpeta, c)))
                throw ErrorServidor(QStringLiteral("La carpeta de datos %1 no tiene el catálogo %2")
                                        .arg(QDir::toNativeSeparators(carpeta), NombreCatalogo(c)));
        // With NOMUTEX the connection has no lock of its own, so only one thread at a time may use
        // it.
        if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
            throw ErrorServidor(QStringLiteral("No se pudo abrir el servidor de datos: %1").arg(error()));
        // A wait of 0 or less means 30 seconds, and 5 seconds becomes 5000 ms. The busy timeout
        // makes a statement wait that long for another instance's lock before failing as busy.
        milisegundosEspera = (segundosEspera > 0 ? segundosEspera : 30) * 1000;
        sqlite3_busy_timeout(db, milisegundosEspera);
        // getdate is not flagged deterministic, because its value changes between calls. contiene
        // is flagged, so SQLite may reuse its result for the same arguments.
        sqlite3_create_function(db, "getdate", 0, SQLITE_UTF8, nullptr, FuncionGetDate, nullptr, nullptr);
        sqlite3_create_function(db, "contiene", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, FuncionContiene, nullptr,
                                nullptr);
        // The session's own catalog first: names without a catalog are looked up in it first.
        for (Catalogo c : {catalogo, otro})
            adjuntar(ArchivoCatalogo(carpeta, c), c == Catalogo::Empresa ? "emp" : "sis");
    }

    // The statement is prepared on its first run and reused on later runs.
    Tabla correr(const QString& sql, const QVariantList& valores) override { return correr(preparada(sql), valores); }

    Tabla unaVez(const QString& sql) override { return unaVez(sql, false); }
    Tabla fechasComoTexto(const QString& sql) override { return unaVez(sql, true); }

    // The statement is finalized on success and on failure alike, so a one-off statement is never
    // left open.
    Tabla unaVez(const QString& sql, bool fechasComoTexto)
    {
        sqlite3_stmt* st = preparar(sql);
        Tabla r;
        try {
            r = correr(st, {}, fechasComoTexto);
        } catch (...) {
            sqlite3_finalize(st);
            throw;
        }
        sqlite3_finalize(st);
        return r;
    }

    // Prepared once, each row bound and stepped: no result is made.
    void porFila(const QString& sql, const QList<QVector<QVariant>>& filas) override
    {
        // The same count check runs for each row. A row that fails stops the loop, and the rows
        // before it have already been stepped.
        sqlite3_stmt* st = preparada(sql);
        for (const auto& fila : filas) {
            sqlite3_reset(st);
            sqlite3_clear_bindings(st);
            if (sqlite3_bind_parameter_count(st) != fila.size())
                throw ErrorServidor(QStringLiteral("La instrucción espera %1 valores y recibió %2")
                                        .arg(sqlite3_bind_parameter_count(st))
                                        .arg(fila.size()));
            for (int i = 0; i < fila.size(); ++i)
                Vincular(st, i + 1, fila[i]);
            if (sqlite3_step(st) != SQLITE_DONE) {
                sqlite3_reset(st);
                fallar(QStringLiteral("Error en el servidor: "));
            }
        }
        sqlite3_reset(st);
    }

    // Both values describe the last statement on this connection, whichever attached catalog it
    // touched.
    int cambiadas() override { return sqlite3_changes(db); }
    qint64 ultimoId() override { return sqlite3_last_insert_rowid(db); }
    void script(const QString& sql) override { ejecutarScript(sql); }

    // Writes run one at a time on a folder already: `solo` changes nothing.
    void comenzar(bool escribe, bool) override { ejecutarScript(escribe ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN")); }
    void confirmar() override { ejecutarScript(QStringLiteral("COMMIT")); }
    // The result is ignored, so a rollback with no open transaction fails quietly and the method
    // stays noexcept.
    void deshacer() noexcept override { sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr); }

    int version(Catalogo c) override
    {
        return unaVez(QStringLiteral("PRAGMA %1.user_version").arg(c == Catalogo::Empresa ? QLatin1String("emp") : QLatin1String("sis")))
            .filas.value(0)
            .value(0)
            .toInt();
    }
};

} // namespace

// The unique_ptr owns the engine before abrir() runs, so a throw during opening destroys it and
// closes whatever was opened.
std::unique_ptr<Motor> AbrirMotorSqlite(const QString& carpeta, Catalogo catalogo, int segundosEspera)
{
    auto motor = std::make_unique<MotorSqlite>();
    motor->abrir(carpeta, catalogo, segundosEspera);
    return motor;
}

} // namespace servidor
