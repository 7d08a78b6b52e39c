/*
 * Writes and restores a company's backup: a tar archive holding both catalogs as standalone SQLite
 * files, then a JSON manifest with the company's figures and each part's size and SHA-256, then a
 * checksum line for the manifest. RespaldarEmpresa copies both catalogs into a temporary folder
 * beside the archive, from a data folder through SQLite's online backup (CopiarCarpeta) or from
 * PostgreSQL through cursors into fresh files (CopiarBase); each answers the figures read in the
 * same snapshot as the copy. RestaurarEmpresa checks the destination, then the manifest's sum and
 * versions, writes each part out while hashing it, and compares the restored figures with the
 * manifest's before the files are copied into PostgreSQL or renamed into the folder. Progress goes
 * through AvisosRespaldo's optional callbacks: copying takes 0–70% and archiving 70–99% when
 * backing up; extracting 0–50% and checking up to 70% when restoring.
 */
#include "server/Respaldo.h"

#include "version.h"
#include "server/ArchivoTar.h"
#include "server/Cifras.h"
#include "server/Copia.h"
#include "server/Esquema.h"
#include "server/Postgres.h"
#include "server/Sesion.h"
#include "server/Tuberia.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSaveFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <exception>
#include <sqlite3.h>
#include <future>
#include <thread>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace servidor {

namespace {

// The archive's own layout; a newer one is refused.
constexpr int FormatoRespaldo = 1;
// Member names in the archive; RestaurarEmpresa finds the manifest and its checksum line by
// exactly these names.
const QString Manifiesto = QStringLiteral("manifiesto.json");
const QString SumaManifiesto = QStringLiteral("manifiesto.sha256");

QString Nativo(const QString& ruta) { return QDir::toNativeSeparators(ruta); }

// The alias a catalog is attached and addressed under: emp for the company catalog, sis for any
// other.
QString Esquema(Catalogo c) { return c == Catalogo::Empresa ? QStringLiteral("emp") : QStringLiteral("sis"); }

// A part's member name in the archive, its catalog name plus ".db"; the manifest's list of parts
// and the restore match parts by this name.
QString Parte(Catalogo c) { return NombreCatalogo(c) + QStringLiteral(".db"); }

// Each callback is called only when set, so a caller may leave either or both of AvisosRespaldo's
// callbacks empty.
void Avisar(const AvisosRespaldo& a, const QString& texto)
{
    if (a.paso)
        a.paso(texto);
}

// The share is clamped to 0..100 before it reaches the callback, so a computed value outside the
// range is never reported.
void Avanzar(const AvisosRespaldo& a, int porcentaje)
{
    if (a.porcentaje)
        a.porcentaje(qBound(0, porcentaje, 100));
}

// One SQLite connection of its own, outside any session.
class Conexion {
public:
    // Without crear the file is not created, so a missing catalog fails here instead of becoming
    // an empty database; the 30-second busy timeout lets a statement wait behind another
    // instance's lock instead of failing at once.
    explicit Conexion(const QString& archivo, bool crear = false)
    {
        const int modo = SQLITE_OPEN_READWRITE | (crear ? SQLITE_OPEN_CREATE : 0);
        if (sqlite3_open_v2(archivo.toUtf8().constData(), &db, modo, nullptr) != SQLITE_OK)
            fallar(QStringLiteral("No se pudo abrir %1").arg(Nativo(archivo)));
        sqlite3_busy_timeout(db, 30000);
    }
    ~Conexion() { sqlite3_close_v2(db); }
    Conexion(const Conexion&) = delete;
    Conexion& operator=(const Conexion&) = delete;

    void ejecutar(const QString& sql)
    {
        if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
            fallar(sql);
    }
    qint64 entero(const QString& sql)
    {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
            fallar(sql);
        const qint64 r = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : 0;
        sqlite3_finalize(st);
        return r;
    }
    // %Q writes the file name as a quoted SQL literal; the alias goes in as it stands, and every
    // call here passes emp or sis.
    void adjuntar(const QString& archivo, const QString& alias)
    {
        char* sql = sqlite3_mprintf("ATTACH DATABASE %Q AS %s", archivo.toUtf8().constData(), alias.toUtf8().constData());
        const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
        sqlite3_free(sql);
        if (rc != SQLITE_OK)
            fallar(QStringLiteral("No se pudo abrir %1").arg(Nativo(archivo)));
    }
    // The error carries both what failed (a statement or a file) and SQLite's last message for
    // this connection.
    [[noreturn]] void fallar(const QString& que) const
    {
        throw ErrorServidor(QStringLiteral("%1: %2").arg(que, QString::fromUtf8(sqlite3_errmsg(db))));
    }

    sqlite3* db = nullptr;
};

// A part stands alone: a catalog file (closed, its write-ahead log checkpointed into it) marked as
// one with a rollback journal (bytes 18 and 19 of SQLite's header: 1, where a catalog in
// write-ahead-log mode has 2), so that reading it makes no log beside it.
void Sellar(const QString& archivo)
{
    QFile f(archivo);
    // A failed open, a failed seek and a short write all end as the same error, with Qt's message
    // for the file.
    if (!f.open(QIODevice::ReadWrite) || !f.seek(18) || f.write("\x01\x01", 2) != 2)
        throw ErrorServidor(QStringLiteral("No se pudo escribir %1: %2").arg(Nativo(archivo), f.errorString()));
}

// The folder's entry written to disk, so that a renamed file is where its name says after a crash.
void SincronizarCarpeta(const QString& carpeta)
{
#ifdef Q_OS_UNIX
    // A folder that cannot be opened is passed over without an error; the rename it follows has
    // already succeeded.
    const int fd = ::open(QFile::encodeName(carpeta).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
#else
    Q_UNUSED(carpeta);
#endif
}

// Both catalogs of a folder as they stood at one moment, through SQLite's online backup, into
// `partes`; answers their figures at that moment. Other instances keep writing meanwhile: the
// copy reads a snapshot of both files, taken while no write is under way in either (every write
// of the server holds both files' write locks for its transaction). A session of its own, on
// another thread, takes the same snapshot and reads the figures while the pages are copied.
CifrasEmpresa CopiarCarpeta(const QString& carpeta, const QString& partes, const AvisosRespaldo& avisos)
{
    // An older folder is brought up to date as any use of it does; a folder without a company is refused.
    {
        // The scope closes this session before the copy's own connections attach the files below.
        Sesion abrir(carpeta, Catalogo::Empresa);
    }
    // lectura holds one read transaction on both attached catalogs for the whole copy; the online
    // backup reads each catalog from its schema here.
    Conexion lectura(QStringLiteral(":memory:"));
    CifrasEmpresa cifras;
    // Set by the figures thread and read here after fijada or the join; fijada tells this thread
    // that the other session has fixed its snapshot.
    std::exception_ptr falla;
    std::promise<void> fijada;
    std::thread contador;
    // The thread is waited for however this ends.
    const auto esperar = qScopeGuard([&] {
        if (contador.joinable())
            contador.join();
    });
    {
        // cerrojo takes both files' write locks with BEGIN IMMEDIATE, so no write is under way
        // while lectura and the figures session start their read transactions; it is rolled back
        // once both have.
        Conexion cerrojo(QStringLiteral(":memory:"));
        for (Catalogo c : {Catalogo::Empresa, Catalogo::Sistema}) {
            lectura.adjuntar(ArchivoCatalogo(carpeta, c), Esquema(c));
            cerrojo.adjuntar(ArchivoCatalogo(carpeta, c), Esquema(c));
        }
        cerrojo.ejecutar(QStringLiteral("BEGIN IMMEDIATE"));
        // A deferred BEGIN takes no snapshot by itself in SQLite; the two SELECTs make the read
        // transaction start on each attached file while the write lock is held.
        lectura.ejecutar(QStringLiteral("BEGIN; SELECT 1 FROM emp.sqlite_master LIMIT 1; SELECT 1 FROM sis.sqlite_master LIMIT 1"));
        // The figures session fixes its snapshot with a COUNT on each catalog, signals fijada, and
        // only then reads the figures, which may take long; the write lock is released as soon as
        // the signal arrives.
        contador = std::thread([&] {
            bool avisada = false;
            try {
                Sesion s(carpeta, Catalogo::Empresa);
                Transaccion instantanea(s, false);
                s.valor(QStringLiteral("SELECT COUNT(*) FROM emp.sqlite_master"));
                s.valor(QStringLiteral("SELECT COUNT(*) FROM sis.sqlite_master"));
                avisada = true;
                fijada.set_value();
                cifras = LeerCifras(s, false);
            } catch (...) {
                falla = std::current_exception();
                if (!avisada)
                    fijada.set_value();
            }
        });
        // Waits only for the snapshot, not for the figures: the copy runs while they are read.
        fijada.get_future().wait();
        cerrojo.ejecutar(QStringLiteral("ROLLBACK"));
        // A figures session that could not start ends the backup here, after the write lock is
        // released.
        if (falla)
            std::rethrow_exception(falla);
    }
    // Pages of both catalogs count together and at least 1, so the share never divides by zero:
    // with 3000 and 1000 pages and 2048 of the first copied, 70*2048/4000 = 35%.
    const qint64 total = qMax<qint64>(1, lectura.entero(QStringLiteral("PRAGMA emp.page_count")) +
                                             lectura.entero(QStringLiteral("PRAGMA sis.page_count")));
    qint64 hechas = 0;
    for (Catalogo c : {Catalogo::Empresa, Catalogo::Sistema}) {
        const QString destino = ArchivoCatalogo(partes, c);
        Conexion parte(destino, true);
        // The part is written once and sealed after; no journal and no sync are kept while it is
        // made.
        parte.ejecutar(QStringLiteral("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF"));
        sqlite3_backup* copia = sqlite3_backup_init(parte.db, "main", lectura.db, Esquema(c).toUtf8().constData());
        if (!copia)
            parte.fallar(QStringLiteral("No se pudo copiar el catálogo %1").arg(NombreCatalogo(c)));
        int rc;
        qint64 antes = 0;
        // Copies 2048 pages a step; BUSY and LOCKED are retried after 5 ms, any other code ends
        // the loop, and only DONE counts as success below.
        while ((rc = sqlite3_backup_step(copia, 2048)) == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
            // n is the pages copied so far in this catalog; hechas adds only the difference from
            // the last step, so it keeps counting across both catalogs.
            const qint64 n = sqlite3_backup_pagecount(copia) - sqlite3_backup_remaining(copia);
            hechas += n - antes;
            antes = n;
            Avanzar(avisos, int(70 * hechas / total));
            if (rc != SQLITE_OK)
                sqlite3_sleep(5);
        }
        // Adds the pages of the step that answered DONE, which ended the loop before they were
        // counted.
        hechas += sqlite3_backup_pagecount(copia) - antes;
        sqlite3_backup_finish(copia);
        if (rc != SQLITE_DONE)
            throw ErrorServidor(QStringLiteral("No se pudo copiar el catálogo %1: %2").arg(NombreCatalogo(c), QString::fromUtf8(sqlite3_errstr(rc))));
        Avisar(avisos, QStringLiteral("Catálogo %1 copiado").arg(NombreCatalogo(c)));
    }
    // Ends the read transaction only after both catalogs are copied, so both parts come from the
    // same snapshot.
    lectura.ejecutar(QStringLiteral("COMMIT"));
    // The join waits for the figures; an error they raised after the snapshot is rethrown only
    // now.
    contador.join();
    if (falla)
        std::rethrow_exception(falla);
    return cifras;
}

// Both catalogs of a PostgreSQL database, read in one snapshot, into new catalog files of the
// same schema in `partes`. The files' figures must be the database's in that snapshot; answers them.
CifrasEmpresa CopiarBase(const QString& uri, const QString& partes, const AvisosRespaldo& avisos)
{
    Sesion base(uri, Catalogo::Empresa);
    CrearCatalogos(partes);
    Sesion archivo(partes, Catalogo::Empresa);
    // Files of a moment: written once, straight into place, without a journal or a sync.
    archivo.script(QStringLiteral("PRAGMA emp.journal_mode=OFF; PRAGMA sis.journal_mode=OFF; PRAGMA emp.synchronous=OFF; "
                                  "PRAGMA sis.synchronous=OFF; PRAGMA emp.cache_size=-65536"));
    // The transaction on base that every cursor below and the figures thread read in, so rows and
    // figures come from one snapshot of the database.
    Transaccion lectura(base, false);
    CifrasEmpresa cifrasBase;
    std::exception_ptr fallaCifras;
    std::thread lectorCifras;
    const auto esperar = qScopeGuard([&] {
        if (lectorCifras.joinable())
            lectorCifras.join();
    });
    {
        // One write transaction on the new files for the rows, counters and indexes; it is
        // confirmed only after all three.
        Transaccion escritura(archivo, true);
        // The secondary indexes are made again once the rows are in: faster than keeping them
        // up to date row by row.
        QStringList indices;
        // Only indexes with stored SQL are dropped; those SQLite makes for PRIMARY KEY and UNIQUE
        // constraints have none and stay.
        for (Catalogo c : {Catalogo::Empresa, Catalogo::Sistema})
            for (const auto& f : archivo.consulta(QStringLiteral("SELECT name, sql FROM %1.sqlite_master WHERE type = 'index' AND sql IS NOT NULL")
                                                      .arg(Esquema(c)))
                                     .filas) {
                archivo.script(QStringLiteral("DROP INDEX %1.\"%2\"").arg(Esquema(c), f[0].toString()));
                // The stored statement names no schema, so it is rewritten to carry one: "CREATE
                // INDEX ix ON t (a)" in emp becomes "CREATE INDEX emp.ix ON t (a)".
                indices << f[1].toString().replace(QRegularExpression(QStringLiteral("^CREATE INDEX "), QRegularExpression::CaseInsensitiveOption),
                                                   QStringLiteral("CREATE INDEX %1.").arg(Esquema(c)));
            }
        // Pairs each table with its catalog, so the index i passed through the pipe names both.
        QList<std::pair<Catalogo, QString>> tablas;
        for (Catalogo c : {Catalogo::Empresa, Catalogo::Sistema})
            for (const QString& tabla : TablasDelCatalogo(c))
                tablas.append({c, tabla});
        // Each table through a cursor of the snapshot, a piece at a time.
        CopiarEnTuberia(
            [&](const Entrega& entregar) {
                // The first function reads pieces and hands them over; the second inserts them.
                // After each table's last piece an empty Tabla, without columns, closes that
                // table.
                for (int i = 0; i < tablas.size(); ++i) {
                    // One cursor name serves every table: each table's cursor is closed before the
                    // next is declared.
                    base.consultaConFechasComoTexto(QStringLiteral("DECLARE respaldo NO SCROLL CURSOR FOR SELECT * FROM %1.%2")
                                                        .arg(Esquema(tablas[i].first), tablas[i].second));
                    for (;;) {
                        // Up to 20000 rows a piece; an empty piece means the cursor is exhausted.
                        Tabla pieza = base.consultaConFechasComoTexto(QStringLiteral("FETCH 20000 FROM respaldo"));
                        if (pieza.filas.isEmpty())
                            break;
                        entregar(i, std::move(pieza));
                    }
                    base.consultaConFechasComoTexto(QStringLiteral("CLOSE respaldo"));
                    entregar(i, Tabla());
                }
            },
            [&, filas = qint64(0), insercion = QString()](int i, Tabla& pieza) mutable {
                const QString esquema = Esquema(tablas[i].first);
                const QString& tabla = tablas[i].second;
                // The end marker reports the row count and moves progress by tables, not rows: the
                // 5th of 20 tables gives 70*5/20 = 17%.
                if (pieza.columnas.isEmpty()) {
                    Avisar(avisos, QStringLiteral("%1.%2: %3 filas").arg(esquema, tabla).arg(filas));
                    Avanzar(avisos, int(70 * (i + 1) / tablas.size()));
                    filas = 0;
                    insercion.clear();
                    return;
                }
                // The INSERT is built once per table from the first piece's column names, quoted:
                // columns A and B of emp.T give INSERT INTO emp.T ("A","B") VALUES (?,?).
                if (insercion.isEmpty()) {
                    QStringList columnas, marcas;
                    for (const QString& columna : std::as_const(pieza.columnas)) {
                        columnas << QLatin1Char('"') + columna + QLatin1Char('"');
                        marcas << QStringLiteral("?");
                    }
                    insercion = QStringLiteral("INSERT INTO %1.%2 (%3) VALUES (%4)")
                                    .arg(esquema, tabla, columnas.join(QLatin1Char(',')), marcas.join(QLatin1Char(',')));
                }
                archivo.modificarPorFila(insercion, pieza.filas);
                filas += pieza.filas.size();
            });
        // The database's own figures in the same snapshot, read meanwhile.
        lectorCifras = std::thread([&] {
            try {
                cifrasBase = LeerCifras(base, false);
            } catch (...) {
                fallaCifras = std::current_exception();
            }
        });
        // A generated key's counter keeps its place (it may stand above the highest key).
        ConexionPostgres contadores(uri);
        for (Catalogo c : {Catalogo::Empresa, Catalogo::Sistema})
            for (const QString& tabla : TablasDelCatalogo(c)) {
                // The table name is lowered for PostgreSQL; a table for which no counter column is
                // found is passed over.
                const QString nombre = Esquema(c) + QLatin1Char('.') + tabla.toLower();
                const QString columna = ColumnaContadorPostgres(nombre);
                if (columna.isEmpty())
                    continue;
                const QVariant ultimo = contadores
                                            .ejecutar(QStringLiteral("SELECT pg_sequence_last_value(pg_get_serial_sequence($1, $2)::regclass)"),
                                                      {nombre, columna.toLower()})
                                            .filas.value(0)
                                            .value(0);
                // No value, as for a counter that has never given a key, leaves SQLite's counter
                // as the copied rows made it.
                if (ultimo.isNull() || !ultimo.isValid())
                    continue;
                // Only a key declared AUTOINCREMENT keeps a counter in SQLite; the others follow the highest key.
                const QString secuencia = Esquema(c) + QStringLiteral(".sqlite_sequence");
                // A catalog without an AUTOINCREMENT table has no sqlite_sequence table, and so no
                // counter to carry.
                if (archivo.valor(QStringLiteral("SELECT COUNT(*) FROM %1.sqlite_master WHERE name = 'sqlite_sequence'").arg(Esquema(c))).toInt() == 0)
                    continue;
                // MAX keeps the higher counter: rows up to key 40 with PostgreSQL's counter at 55
                // give seq 55, so the next key is 56. A table without a row there gets one
                // inserted.
                if (archivo.modificar(QStringLiteral("UPDATE %1 SET seq = MAX(seq, ?) WHERE name = ?").arg(secuencia), {ultimo, tabla}) == 0)
                    archivo.modificar(QStringLiteral("INSERT INTO %1 (name, seq) VALUES (?, ?)").arg(secuencia), {tabla, ultimo});
            }
        // The indexes are made after the rows, within the same transaction, and in the order they
        // were read.
        for (const QString& indice : std::as_const(indices))
            archivo.script(indice);
        escritura.confirmar();
    }
    // The files' figures are read after the commit and compared with the database's once the
    // thread has finished.
    const CifrasEmpresa cifras = LeerCifras(archivo, false);
    lectorCifras.join();
    if (fallaCifras)
        std::rethrow_exception(fallaCifras);
    CompararCifras(cifrasBase, cifras, QStringLiteral("El respaldo no cuadra con la base de datos"),
                   QStringLiteral("en la base de datos"), QStringLiteral("en el respaldo"), [](const QString&) {});
    return cifras;
}

QByteArray Sha256(const QByteArray& datos) { return SumaSha256::De(datos); }

// Where a restore into a folder is made before it is moved into place: beside it, in the nearest
// folder that exists (nothing is made before the backup is known to be good).
QString Existente(QString carpeta)
{
    // Walks up to the nearest folder that exists: for /a/b/c with only /a present it answers /a,
    // and the work folder becomes /a/c.tmp-XXXXXX.
    QFileInfo i(QDir::cleanPath(QDir(carpeta).absolutePath()));
    while (!i.exists() && !i.isRoot())
        i = QFileInfo(i.absolutePath());
    return i.absoluteFilePath();
}

// A missing path passes; a path that is a file, or a folder holding either catalog, is refused. A
// restore checks this before reading and again just before the files go in.
void ComprobarCarpetaLibre(const QString& carpeta)
{
    const QFileInfo i(carpeta);
    if (i.exists() && !i.isDir())
        throw ErrorServidor(QStringLiteral("El destino %1 no es una carpeta").arg(Nativo(carpeta)));
    for (Catalogo c : {Catalogo::Empresa, Catalogo::Sistema})
        if (QFileInfo::exists(ArchivoCatalogo(carpeta, c)))
            throw ErrorServidor(QStringLiteral("La carpeta de datos %1 ya tiene una empresa (el catálogo %2): el respaldo solo se "
                                               "restaura en una carpeta nueva o vacía")
                                    .arg(Nativo(carpeta), NombreCatalogo(c)));
}

} // namespace

void RespaldarEmpresa(const QString& ubicacion, const QString& archivo, const AvisosRespaldo& avisos)
{
    const QFileInfo info(archivo);
    // An empty name or a folder is refused, as is a file whose folder does not exist, before
    // anything is written.
    if (archivo.isEmpty() || info.isDir())
        throw ErrorServidor(QStringLiteral("El respaldo debe ser un archivo, no la carpeta %1").arg(Nativo(archivo)));
    if (!info.absoluteDir().exists())
        throw ErrorServidor(QStringLiteral("No existe la carpeta %1 del respaldo").arg(Nativo(info.absolutePath())));
    const bool postgres = EsPostgres(ubicacion);
    // The parts are made beside the archive, on its disk; a backup cut short leaves only this
    // temporary folder, never a file by the archive's name.
    QTemporaryDir partes(info.absoluteFilePath() + QStringLiteral(".tmp-XXXXXX"));
    if (!partes.isValid())
        throw ErrorServidor(QStringLiteral("No se pudo escribir en la carpeta %1 del respaldo: %2")
                                .arg(Nativo(info.absolutePath()), partes.errorString()));
    Avanzar(avisos, 0);
    const CifrasEmpresa cifras = postgres ? CopiarBase(ubicacion, partes.path(), avisos) : CopiarCarpeta(ubicacion, partes.path(), avisos);
    // The parts are sealed after the copy, so each reads as a standalone file once extracted.
    for (Catalogo c : {Catalogo::Empresa, Catalogo::Sistema})
        Sellar(ArchivoCatalogo(partes.path(), c));
    QJsonArray listaPartes;
    // QSaveFile writes elsewhere and puts the file under the archive's name only at commit(), so
    // no file of that name appears when the backup fails before it.
    QSaveFile salida(archivo);
    {
        if (!salida.open(QIODevice::WriteOnly))
            throw ErrorServidor(QStringLiteral("No se pudo escribir el respaldo %1: %2").arg(Nativo(archivo), salida.errorString()));
        // The parts go first and the manifest after them, since the manifest lists each part's
        // size and sum as written.
        EscritorTar tar(salida);
        qint64 bytes = 0;
        for (Catalogo c : {Catalogo::Empresa, Catalogo::Sistema})
            bytes += QFileInfo(ArchivoCatalogo(partes.path(), c)).size();
        qint64 escritos = 0;
        for (Catalogo c : {Catalogo::Empresa, Catalogo::Sistema}) {
            const QString ruta = ArchivoCatalogo(partes.path(), c);
            const qint64 tamano = QFileInfo(ruta).size();
            // Progress runs from 70 to 99 by bytes: 300 MB written of 400 gives 70 + 29*300/400 =
            // 91.
            const QByteArray suma = tar.agregarArchivo(Parte(c), ruta, [&](qint64 n) {
                Avanzar(avisos, int(70 + 29 * (escritos + n) / qMax<qint64>(1, bytes)));
            });
            escritos += tamano;
            listaPartes.append(QJsonObject{{QStringLiteral("nombre"), Parte(c)},
                                           {QStringLiteral("catalogo"), NombreCatalogo(c)},
                                           {QStringLiteral("bytes"), tamano},
                                           {QStringLiteral("sha256"), QString::fromLatin1(suma)}});
        }
    }
    for (const QString& linea : cifras.lineasDeTotales())
        Avisar(avisos, QStringLiteral("Totales, ") + linea);
    // The manifest carries the figures, the archive's format, the program and catalog versions,
    // the time, the origin and the parts.
    QJsonObject manifiesto = cifras.json();
    manifiesto.insert(QStringLiteral("formato"), FormatoRespaldo);
    manifiesto.insert(QStringLiteral("programa"), QStringLiteral(COBROS_VERSION));
    manifiesto.insert(QStringLiteral("versionCatalogos"), VersionEsquema());
    manifiesto.insert(QStringLiteral("fecha"), QDateTime::currentDateTime().toString(Qt::ISODate));
    manifiesto.insert(QStringLiteral("origen"), postgres ? QStringLiteral("postgresql") : QStringLiteral("carpeta"));
    manifiesto.insert(QStringLiteral("partes"), listaPartes);
    const QByteArray json = QJsonDocument(manifiesto).toJson(QJsonDocument::Indented);
    EscritorTar tar(salida);
    tar.agregar(Manifiesto, json);
    // The manifest's sum as text, two blanks and its name, the form sha256sum checks; the restore
    // compares only the first 64 characters.
    tar.agregar(SumaManifiesto, Sha256(json) + "  " + Manifiesto.toUtf8() + '\n');
    tar.terminar();
    if (!salida.commit())
        throw ErrorServidor(QStringLiteral("No se pudo escribir el respaldo %1: %2").arg(Nativo(archivo), salida.errorString()));
    // Runs after the commit, so the archive's name is on disk before progress reaches 100.
    SincronizarCarpeta(info.absolutePath());
    Avanzar(avisos, 100);
    Avisar(avisos, QStringLiteral("Respaldo escrito en %1 (%2 bytes)").arg(Nativo(info.absoluteFilePath())).arg(QFileInfo(archivo).size()));
}

void RestaurarEmpresa(const QString& archivo, const QString& destino, const AvisosRespaldo& avisos)
{
    const QString nombre = Nativo(archivo);
    if (!QFileInfo(archivo).isFile())
        throw ErrorServidor(QStringLiteral("No existe el respaldo %1").arg(nombre));
    const bool postgres = EsPostgres(destino);
    // The destination first: nothing is read for a place that cannot take it.
    if (postgres)
        ComprobarBaseVacia(destino);
    else
        ComprobarCarpetaLibre(destino);
    Avanzar(avisos, 0);

    // The members are listed once; miembro answers the first one with exactly the given name, or
    // null.
    const QList<MiembroTar> miembros = MiembrosTar(archivo, nombre);
    const auto miembro = [&](const QString& n) -> const MiembroTar* {
        for (const MiembroTar& m : miembros)
            if (m.nombre == n)
                return &m;
        return nullptr;
    };
    QFile entrada(archivo);
    if (!entrada.open(QIODevice::ReadOnly))
        throw ErrorServidor(QStringLiteral("No se pudo abrir el respaldo %1: %2").arg(nombre, entrada.errorString()));
    // Reads a whole member into memory; fewer bytes than its size is an error.
    const auto leer = [&](const MiembroTar& m) {
        entrada.seek(m.posicion);
        const QByteArray datos = entrada.read(m.tamano);
        if (datos.size() != m.tamano)
            throw ErrorServidor(QStringLiteral("No se pudo leer el respaldo %1: %2").arg(nombre, entrada.errorString()));
        return datos;
    };
    const MiembroTar* mManifiesto = miembro(Manifiesto);
    const MiembroTar* mSuma = miembro(SumaManifiesto);
    // Both are required; the message names whichever is missing, the manifest first.
    if (!mManifiesto || !mSuma)
        throw ErrorServidor(QStringLiteral("El respaldo %1 no tiene manifiesto (%2): no es un respaldo de BrevaluxionCobros o le falta "
                                           "una parte")
                                .arg(nombre, mManifiesto ? SumaManifiesto : Manifiesto));
    // The manifest is read into memory whole, so a member above 64 MiB is refused before any read.
    if (mManifiesto->tamano > 64 * 1024 * 1024)
        throw ErrorServidor(QStringLiteral("El manifiesto del respaldo %1 no se puede leer: es demasiado grande").arg(nombre));
    const QByteArray json = leer(*mManifiesto);
    // The sum is checked before the JSON is parsed, so a damaged manifest is reported as damaged
    // rather than unreadable.
    if (leer(*mSuma).left(64) != Sha256(json))
        throw ErrorServidor(QStringLiteral("El manifiesto del respaldo %1 está dañado: su suma SHA-256 no es la que guarda %2")
                                .arg(nombre, SumaManifiesto));
    QJsonParseError falla;
    const QJsonObject manifiesto = QJsonDocument::fromJson(json, &falla).object();
    // A parse error, or JSON that is not an object with at least one key, is refused.
    if (falla.error != QJsonParseError::NoError || manifiesto.isEmpty())
        throw ErrorServidor(QStringLiteral("El manifiesto del respaldo %1 no se puede leer: %2").arg(nombre, falla.errorString()));
    const int version = manifiesto.value(QStringLiteral("versionCatalogos")).toInt();
    const QString programa = manifiesto.value(QStringLiteral("programa")).toString();
    // A newer format or catalog version is refused first; then a missing version, which toInt
    // reads as 0, is refused as unreadable.
    if (manifiesto.value(QStringLiteral("formato")).toInt() > FormatoRespaldo || version > VersionEsquema())
        throw ErrorServidor(QStringLiteral("El respaldo %1 es de una versión más nueva del programa (%2, catálogos versión %3): este "
                                           "programa (%4) lee respaldos hasta la versión %5 de los catálogos")
                                .arg(nombre, programa)
                                .arg(version)
                                .arg(QStringLiteral(COBROS_VERSION))
                                .arg(VersionEsquema()));
    if (version < 1 || manifiesto.value(QStringLiteral("formato")).toInt() < 1)
        throw ErrorServidor(QStringLiteral("El manifiesto del respaldo %1 no se puede leer: le falta o no es válida su versión").arg(nombre));
    const CifrasEmpresa cifras = CifrasEmpresa::DeJson(manifiesto);
    Avisar(avisos, QStringLiteral("Respaldo del %1, programa %2, catálogos versión %3, de %4")
                       .arg(manifiesto.value(QStringLiteral("fecha")).toString(), programa)
                       .arg(version)
                       .arg(manifiesto.value(QStringLiteral("origen")).toString() == QLatin1String("postgresql")
                                ? QStringLiteral("una base de datos PostgreSQL")
                                : QStringLiteral("una carpeta de datos")));

    // Each part, its checksum checked as it is written out.
    QTemporaryDir trabajo(postgres ? QDir::temp().filePath(QStringLiteral("cobros-restauracion-XXXXXX"))
                                   : QDir(Existente(destino)).filePath(QFileInfo(destino).fileName() + QStringLiteral(".tmp-XXXXXX")));
    if (!trabajo.isValid())
        throw ErrorServidor(QStringLiteral("No se pudo crear una carpeta de trabajo para restaurar: %1").arg(trabajo.errorString()));
    const QJsonArray partes = manifiesto.value(QStringLiteral("partes")).toArray();
    // total counts every member, the manifest and its sum included, so the extraction's progress
    // stays just under 50.
    qint64 total = 0;
    for (const MiembroTar& m : miembros)
        total += m.tamano;
    qint64 hechos = 0;
    for (Catalogo c : {Catalogo::Empresa, Catalogo::Sistema}) {
        QJsonObject parte;
        // The last entry with the part's name wins; no entry gives an empty object, whose missing
        // sum is refused below.
        for (const QJsonValue& v : partes)
            if (v.toObject().value(QStringLiteral("nombre")).toString() == Parte(c))
                parte = v.toObject();
        const QString esperada = parte.value(QStringLiteral("sha256")).toString();
        if (esperada.size() != 64)
            throw ErrorServidor(QStringLiteral("El manifiesto del respaldo %1 no se puede leer: le falta o no es válida la parte %2")
                                    .arg(nombre, Parte(c)));
        const MiembroTar* m = miembro(Parte(c));
        if (!m)
            throw ErrorServidor(QStringLiteral("Al respaldo %1 le falta la parte %2").arg(nombre, Parte(c)));
        // The size comes from a JSON number, read as double and cut to qint64 before it is
        // compared.
        if (m->tamano != qint64(parte.value(QStringLiteral("bytes")).toDouble()))
            throw ErrorServidor(QStringLiteral("La parte %1 del respaldo %2 no tiene el tamaño que dice el manifiesto (%3 bytes en lugar de %4)")
                                    .arg(Parte(c), nombre)
                                    .arg(m->tamano)
                                    .arg(qint64(parte.value(QStringLiteral("bytes")).toDouble())));
        QFile salida(ArchivoCatalogo(trabajo.path(), c));
        if (!salida.open(QIODevice::WriteOnly))
            throw ErrorServidor(QStringLiteral("No se pudo escribir %1: %2").arg(Nativo(salida.fileName()), salida.errorString()));
        SumaSha256 suma;
        // Reads in 1 MiB pieces; each piece is hashed and written as read, so a part is never held
        // in memory whole.
        QByteArray trozo(1 << 20, Qt::Uninitialized);
        entrada.seek(m->posicion);
        for (qint64 falta = m->tamano; falta > 0;) {
            const qint64 n = entrada.read(trozo.data(), qMin<qint64>(trozo.size(), falta));
            if (n <= 0)
                throw ErrorServidor(QStringLiteral("No se pudo leer el respaldo %1: %2").arg(nombre, entrada.errorString()));
            suma.agregar(trozo.constData(), n);
            if (salida.write(trozo.constData(), n) != n)
                throw ErrorServidor(QStringLiteral("No se pudo escribir %1: %2").arg(Nativo(salida.fileName()), salida.errorString()));
            falta -= n;
            hechos += n;
            Avanzar(avisos, int(50 * hechos / qMax<qint64>(1, total)));
        }
        // The file is flushed and closed before the sums are compared, so a write error is
        // reported as such.
        if (!salida.flush())
            throw ErrorServidor(QStringLiteral("No se pudo escribir %1: %2").arg(Nativo(salida.fileName()), salida.errorString()));
        salida.close();
        if (suma.hex() != esperada.toLatin1())
            throw ErrorServidor(QStringLiteral("La parte %1 del respaldo %2 está dañada: su suma SHA-256 no coincide con la del manifiesto")
                                    .arg(Parte(c), nombre));
        Avisar(avisos, QStringLiteral("Parte %1: %2 bytes, suma SHA-256 correcta").arg(Parte(c)).arg(m->tamano));
    }

    // An older backup is brought up to date as its session opens; its figures must be the manifest's.
    if (version < VersionEsquema())
        Avisar(avisos, QStringLiteral("Catálogos de la versión %1 puestos al día a la versión %2").arg(version).arg(VersionEsquema()));
    {
        // The session opens the work folder, bringing older catalogs up to date; each difference
        // from the manifest's figures is also reported through the callback.
        Sesion s(trabajo.path(), Catalogo::Empresa);
        CompararCifras(cifras, LeerCifras(s, false), QStringLiteral("La empresa restaurada no cuadra con el manifiesto del respaldo"),
                       QStringLiteral("en el manifiesto"), QStringLiteral("en la empresa restaurada"), [&](const QString& t) { Avisar(avisos, t); });
    }
    Avanzar(avisos, 70);

    if (postgres) {
        // Checked against the manifest already: the copy is checked against the restored catalogs
        // by rows and totals.
        CopiarEmpresa(trabajo.path(), destino, [&](const QString& t) { Avisar(avisos, t); }, false);
        Avanzar(avisos, 100);
        return;
    }
    // Into place: the catalogs of a folder keep a write-ahead log.
    for (Catalogo c : {Catalogo::Empresa, Catalogo::Sistema}) {
        // Sets WAL mode on each sealed file before it is moved, then opens it again to fsync its
        // contents to disk.
        Conexion(ArchivoCatalogo(trabajo.path(), c)).ejecutar(QStringLiteral("PRAGMA journal_mode=WAL"));
        QFile f(ArchivoCatalogo(trabajo.path(), c));
        if (!f.open(QIODevice::ReadWrite) || !f.flush())
            throw ErrorServidor(QStringLiteral("No se pudo escribir %1: %2").arg(Nativo(f.fileName()), f.errorString()));
#ifdef Q_OS_UNIX
        ::fsync(f.handle());
#endif
    }
    // The folder is made here only, after every check has passed, and checked again for catalogs
    // before the files go in.
    if (!QDir().mkpath(destino))
        throw ErrorServidor(QStringLiteral("No se pudo crear la carpeta de datos %1").arg(Nativo(destino)));
    ComprobarCarpetaLibre(destino);
    // The system catalog goes in first and the company catalog last; if the company's cannot, the
    // system catalog already moved is removed, leaving the folder without either.
    if (!QFile::rename(ArchivoCatalogo(trabajo.path(), Catalogo::Sistema), ArchivoCatalogo(destino, Catalogo::Sistema)))
        throw ErrorServidor(QStringLiteral("No se pudo poner el catálogo %1 en la carpeta %2").arg(NombreCatalogo(Catalogo::Sistema), Nativo(destino)));
    if (!QFile::rename(ArchivoCatalogo(trabajo.path(), Catalogo::Empresa), ArchivoCatalogo(destino, Catalogo::Empresa))) {
        QFile::remove(ArchivoCatalogo(destino, Catalogo::Sistema));
        throw ErrorServidor(QStringLiteral("No se pudo poner el catálogo %1 en la carpeta %2").arg(NombreCatalogo(Catalogo::Empresa), Nativo(destino)));
    }
    // The folder's entry is synced, so both renamed catalogs are where their names say after a
    // crash.
    SincronizarCarpeta(destino);
    Avanzar(avisos, 100);
}

} // namespace servidor
