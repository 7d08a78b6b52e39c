// The backup of a company into one archive and its restore: on either engine and from one to the
// other, every table, total and balance the same; damaged, cut, lying or newer archives refused
// each with its own reason and nothing left behind; an archive of an older version brought up to
// date; a backup taken while another process stores receipts; a backup killed at any moment.
#include "Pruebas.h"
#include "ServidorPrueba.h"

#include "server/ArchivoTar.h"
#include "server/Demo.h"
#include "server/Documentos.h"
#include "server/Esquema.h"
#include "server/Guardado.h"
#include "server/Postgres.h"
#include "server/Sesion.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QTest>
#include <csignal>
#include <sqlite3.h>

namespace {

using servidor::Catalogo;

// A company on a given engine for one test, whatever engine the test program runs on: a demo
// folder, a demo database, or an empty place of either.
struct Lugar {
    // Set only for a folder company; the temporary folder and the company inside it go away when
    // the Lugar is destroyed.
    std::unique_ptr<QTemporaryDir> dir;
    // Set only for a PostgreSQL company; it supplies the database's location string.
    std::unique_ptr<UbicacionPrueba> base;
    // What the tool is given as the company's place: a database location, or the "empresa"
    // subfolder of the temporary folder.
    QString ubicacion;
    // An empty folder company gets no folder at all, only its path, so a restore has to make
    // "empresa" itself; the round trip later checks that nothing but "empresa" appears beside it.
    Lugar(bool postgres, bool demo)
    {
        if (postgres) {
            base = std::make_unique<UbicacionPrueba>(demo ? UbicacionPrueba::Contenido::Demo : UbicacionPrueba::Contenido::Nada);
            ubicacion = base->ubicacion();
        } else {
            dir = std::make_unique<QTemporaryDir>(QDir::temp().filePath(QStringLiteral("cobros-respaldo-XXXXXX")));
            ubicacion = dir->filePath(QStringLiteral("empresa"));
            if (demo)
                servidor::CrearDemo(ubicacion);
        }
    }
    // The option is chosen by what servidor::EsPostgres says of the location string, not by the
    // constructor's flag.
    QStringList argumentos() const
    {
        return servidor::EsPostgres(ubicacion) ? QStringList{QStringLiteral("--server"), ubicacion}
                                               : QStringList{QStringLiteral("--data"), ubicacion};
    }
};

// Every table's rows, and every document's balance and applications, of a company.
QStringList Contenido(const QString& ubicacion)
{
    // One session on the Empresa catalog reads both catalogs, each through its "emp." or "sis."
    // prefix.
    servidor::Sesion s(ubicacion, Catalogo::Empresa);
    QStringList r;
    // One line per table of each catalog, "emp.TABLA n" or "sis.TABLA n", so a missing or extra
    // row in any table changes the list.
    for (Catalogo c : {Catalogo::Empresa, Catalogo::Sistema})
        for (const QString& tabla : servidor::TablasDelCatalogo(c)) {
            // The prefix follows the catalog the table list came from, so a table name in both
            // catalogs still gives two distinct lines.
            const QString nombre = (c == Catalogo::Empresa ? QStringLiteral("emp.") : QStringLiteral("sis.")) + tabla;
            r << nombre + QLatin1Char(' ') + s.valor(QStringLiteral("SELECT COUNT(*) FROM ") + nombre).toString();
        }
    // Ordered by transaction and number so two companies list their documents in the same order.
    // Codes are upper-cased, amounts go through servidor::CentavosGuardados and dates through ISO
    // text, so both engines' values print as the same words.
    for (const auto& f : s.consulta(QStringLiteral("SELECT CXC_Transaccion, Numero, IdMoneda, Tipo, Estado, Valor, Saldo, Fecha, FechaCrea "
                                                   "FROM emp.CXC_DOCUMENTOS ORDER BY CXC_Transaccion, Numero"))
                             .filas)
        r << QStringLiteral("%1-%2 %3 %4 %5 valor %6 saldo %7 del %8, hecho %9")
                 .arg(f[0].toString().toUpper(), f[1].toString(), f[2].toString().toUpper(), f[3].toString(), f[4].toString())
                 .arg(servidor::CentavosGuardados(f[5]))
                 .arg(servidor::CentavosGuardados(f[6]))
                 .arg(f[7].toDateTime().toString(Qt::ISODate), f[8].toDateTime().toString(Qt::ISODate));
    // Client names are listed in full, so a name whose characters a copy must escape is compared
    // character by character.
    for (const auto& f : s.consulta(QStringLiteral("SELECT CODIGO, NOMBRE FROM sis.CLIENTES ORDER BY CODIGO")).filas)
        r << f[0].toString() + QLatin1Char(' ') + f[1].toString();
    // Each application is keyed by the document applied from and the one applied to, in a fixed
    // order, with its amount in cents.
    for (const auto& f : s.consulta(QStringLiteral("SELECT CXC_Transaccion, Numero, CXC_Transaccion_Abo, Numero_Abo, Valor FROM emp.CXC_ABONOS "
                                                   "ORDER BY CXC_Transaccion, Numero, CXC_Transaccion_Abo, Numero_Abo"))
                             .filas)
        r << QStringLiteral("%1-%2 a %3-%4: %5")
                 .arg(f[0].toString().toUpper(), f[1].toString(), f[2].toString().toUpper(), f[3].toString())
                 .arg(servidor::CentavosGuardados(f[4]));
    // The whole list is compared with QCOMPARE, so the first differing line shows where two
    // companies part.
    return r;
}

// SQLite's own check of both catalog files of a folder.
QStringList Integridad(const QString& carpeta)
{
    // A file SQLite finds whole answers one row, "ok", so a whole folder gives exactly {"ok",
    // "ok"}; any other answer adds its own lines.
    QStringList r;
    // Both catalog files are checked, in the order Empresa then Sistema.
    for (Catalogo c : {Catalogo::Empresa, Catalogo::Sistema}) {
        sqlite3* db = nullptr;
        // Opened read-only so the check itself cannot change the file it checks.
        sqlite3_open_v2(servidor::ArchivoCatalogo(carpeta, c).toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* st = nullptr;
        // integrity_check returns its findings as rows of text, read one by one below.
        sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW)
            r << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        sqlite3_close(db);
    }
    return r;
}

// An archive's members by name, in order.
QList<std::pair<QString, QByteArray>> Miembros(const QString& archivo)
{
    // Each member's data is read at its own offset, so the tar headers and padding between members
    // are left out.
    QList<std::pair<QString, QByteArray>> r;
    QFile f(archivo);
    // FALLAR_SI_NO stops the test when the archive cannot be opened.
    FALLAR_SI_NO(f.open(QIODevice::ReadOnly), archivo);
    // Members come back in archive order, and Escribir writes them back in that order.
    for (const servidor::MiembroTar& m : servidor::MiembrosTar(archivo, archivo)) {
        f.seek(m.posicion);
        // Exactly the member's size is read, not its padded block.
        r.append({m.nombre, f.read(m.tamano)});
    }
    return r;
}

// Writes an archive of these members; the manifest's own checksum made again unless kept.
void Escribir(const QString& archivo, QList<std::pair<QString, QByteArray>> miembros, bool rehacerSuma = true)
{
    // The manifest is found first, in its own pass, so its checksum can be remade whichever of the
    // two members comes first.
    QByteArray manifiesto;
    for (const auto& [nombre, datos] : miembros)
        if (nombre == QLatin1String("manifiesto.json"))
            manifiesto = datos;
    // The pass takes references, so the checksum member is replaced in the list itself.
    for (auto& [nombre, datos] : miembros)
        if (nombre == QLatin1String("manifiesto.sha256") && rehacerSuma)
            datos = QCryptographicHash::hash(manifiesto, QCryptographicHash::Sha256).toHex() + "  manifiesto.json\n";
    // QSaveFile writes into a file of its own and replaces the archive only on commit, so a
    // failure while writing leaves the previous archive in place.
    QSaveFile f(archivo);
    FALLAR_SI_NO(f.open(QIODevice::WriteOnly), archivo);
    // Members go into the new archive in the order given.
    servidor::EscritorTar tar(f);
    for (const auto& [nombre, datos] : miembros)
        tar.agregar(nombre, datos);
    // terminar closes the archive; without it a restore reports an archive that is cut short.
    tar.terminar();
    FALLAR_SI_NO(f.commit(), archivo);
}

// Parses the manifest member's JSON, lets the caller change the object, and writes it back in
// place; its checksum is left to Escribir.
void CambiarManifiesto(QList<std::pair<QString, QByteArray>>& miembros, const std::function<void(QJsonObject&)>& cambio)
{
    for (auto& [nombre, datos] : miembros)
        if (nombre == QLatin1String("manifiesto.json")) {
            // An empty object results if the manifest is not a JSON object.
            QJsonObject m = QJsonDocument::fromJson(datos).object();
            cambio(m);
            // The manifest member's bytes are replaced in the list.
            datos = QJsonDocument(m).toJson();
        }
}

// Where a member's data starts in the archive.
qint64 Posicion(const QString& archivo, const QString& miembro)
{
    // The first member with that name wins.
    for (const servidor::MiembroTar& m : servidor::MiembrosTar(archivo, archivo))
        if (m.nombre == miembro)
            return m.posicion;
    // -1 when no member has that name.
    return -1;
}

// Shortening to 0 leaves an empty file; any other length drops everything after it.
void Recortar(const QString& archivo, qint64 largo) { QFile(archivo).resize(largo); }

// XOR with 0x20 changes the byte whatever its value; a letter, for example, swaps its case, so the
// file's size stays the same but its content differs.
void Voltear(const QString& archivo, qint64 posicion)
{
    // Opened for reading and writing so the one byte can be changed where it is.
    QFile f(archivo);
    FALLAR_SI_NO(f.open(QIODevice::ReadWrite), archivo);
    f.seek(posicion);
    char c = 0;
    // The byte is read first, so the new value is derived from the old one.
    f.getChar(&c);
    // The read moved the position forward one byte, so it is set back before writing.
    f.seek(posicion);
    f.putChar(char(c ^ 0x20));
}

QStringList Entradas(const QString& carpeta)
{
    // Hidden entries are listed too, so a leftover temporary file is seen; names are sorted, so
    // lists compare with QCOMPARE.
    return QDir(carpeta).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// A database holds no table at all.
bool BaseVacia(const QString& uri)
{
    // Connects with its own connection to the database the location names.
    servidor::ConexionPostgres con(uri);
    // True when neither the emp nor the sis schema exists, which is what a refused restore must
    // leave.
    return con.ejecutar(QStringLiteral("SELECT COUNT(*) FROM pg_namespace WHERE nspname IN ('emp', 'sis')")).filas.value(0).value(0).toInt() == 0;
}

} // namespace

// Each test drives the tool through CobrosSql or QProcess and then checks the archive, the exit
// code, the messages and the company they left.
class TstServidorRespaldo : public QObject {
    Q_OBJECT

    QTemporaryDir trabajo{QDir::temp().filePath(QStringLiteral("cobros-respaldos-XXXXXX"))};

    // The demo company's backup, made once.
    QString respaldoDemo()
    {
        // Static, so the demo backup is made only on the first call and the same archive is reused
        // by every later test and data row.
        static QString archivo;
        if (archivo.isEmpty()) {
            // The demo folder company is removed when this block ends; the archive stays, being
            // written into the test's work folder.
            const Lugar demo(false, true);
            archivo = trabajo.filePath(QStringLiteral("demo.tar"));
            // Whatever engine the run uses, the shared archive always comes from a folder company.
            const Salida s = CobrosSql(demo.argumentos() << QStringLiteral("--backup") << archivo);
            FALLAR_SI_NO(s.codigo == 0, s.errores);
        }
        // Callers copy the archive before damaging it, or only read it, so it stays as it was
        // made.
        return archivo;
    }

private slots:
    // A company goes through a backup and a restore onto either engine: every table's rows, every
    // document's balance, every application, the same; the copy works as a company.
    void ida_y_vuelta_data()
    {
        // Whether the company backed up lives in PostgreSQL.
        QTest::addColumn<bool>("desdePostgres");
        // Whether the company restored into lives in PostgreSQL.
        QTest::addColumn<bool>("haciaPostgres");
        // Each row is one pairing of engines; together the four rows cover every pairing.
        QTest::newRow("carpeta a carpeta") << false << false;
        QTest::newRow("carpeta a postgresql") << false << true;
        QTest::newRow("postgresql a carpeta") << true << false;
        QTest::newRow("postgresql a postgresql") << true << true;
    }
    // Backs up a demo company, restores it into an empty place, and checks content, SQLite
    // integrity, the ledger and that the copy still works.
    void ida_y_vuelta()
    {
        QFETCH(bool, desdePostgres);
        QFETCH(bool, haciaPostgres);
        // A row runs only in the run of its engine: a folder run takes only "carpeta a carpeta",
        // and a PostgreSQL run takes the three rows with PostgreSQL on either side.
        if ((desdePostgres || haciaPostgres) != UbicacionPrueba::EnPostgres())
            QSKIP("Se prueba en la corrida del otro motor");
        // The origin is the demo company; the destination is empty.
        const Lugar origen(desdePostgres, true);
        const Lugar destino(haciaPostgres, false);
        // A name with what a copy's text form must escape.
        servidor::Sesion(origen.ubicacion, Catalogo::Empresa)
            .modificar(QStringLiteral("UPDATE sis.CLIENTES SET NOMBRE = ? WHERE CODIGO = '00001'"),
                       {QStringLiteral("TIENDA \\N\t\"LA\" 'ESQUINA'\\\nZONA 1\r\nÑANDÚ")});
        // The archive goes into the test's work folder, whose entries are then checked for
        // temporary files.
        const QString archivo = trabajo.filePath(QStringLiteral("ida.tar"));
        const Salida respaldo = CobrosSql(origen.argumentos() << QStringLiteral("--backup") << archivo);
        QCOMPARE(respaldo.errores, QString());
        QCOMPARE(respaldo.codigo, 0);
        QVERIFY2(respaldo.salida.endsWith(QLatin1String("Empresa respaldada\n")), qPrintable(respaldo.salida));
        // No ".tmp-" file is left in the work folder once the backup has succeeded.
        QVERIFY(!Entradas(trabajo.path()).join(QLatin1Char(' ')).contains(QLatin1String(".tmp-")));

        // The restore names the archive first and then the destination's place.
        const Salida restauracion = CobrosSql(QStringList{QStringLiteral("--restore"), archivo} + destino.argumentos());
        QCOMPARE(restauracion.errores, QString());
        QCOMPARE(restauracion.codigo, 0);
        // The last line of a good restore says that the company was restored and checked.
        QVERIFY2(restauracion.salida.endsWith(QLatin1String("\nEmpresa restaurada y comprobada\n")), qPrintable(restauracion.salida));
        // The progress names each part as it is loaded; this one is checked by name.
        QVERIFY2(restauracion.salida.contains(QLatin1String("Parte BrevaluxionOne.db: ")), qPrintable(restauracion.salida));

        const QStringList antes = Contenido(origen.ubicacion);
        // Over 1000 lines, so the comparison is not made on an almost empty company.
        QVERIFY(antes.size() > 1000);
        QCOMPARE(Contenido(destino.ubicacion), antes);
        // Checks that apply only to a folder destination.
        if (!haciaPostgres) {
            QCOMPARE(Integridad(destino.ubicacion), QStringList({QStringLiteral("ok"), QStringLiteral("ok")}));
            // Only "empresa" is left beside the restored company: no work folder or temporary
            // file.
            QCOMPARE(Entradas(QFileInfo(destino.ubicacion).absolutePath()), QStringList{QStringLiteral("empresa")});
        }
        // A session on the copy, for the ledger check and the commands that show it still works.
        servidor::Sesion copia(destino.ubicacion, Catalogo::Empresa);
        // An empty list means the copy's ledger has nothing that fails to balance.
        QCOMPARE(servidor::DescuadresDelLibro(copia), QStringList());
        // It works as a company: a login, and a new favourite numbered after the counter it had.
        QVERIFY(copia.ejecutar(QStringLiteral("Exec zevGetMonedas @Opcion='A'")).filas.size() >= 2);
        // A new favourite is stored in the copy.
        copia.modificar(QStringLiteral("INSERT INTO sis.Favoritos (IdUsuario, IdMenuTabla) VALUES ('sys', 424242)"));
        // The new row's id is over 1000000: it is numbered after the counter the company had, not
        // from a restarted one.
        QVERIFY(copia.ultimoId() > 1000000);
    }

    // Each damage has its own reason; nothing is made at the destination.
    void danado_data()
    {
        // Which damage is done to a copy of the demo backup.
        QTest::addColumn<QString>("dano");
        // Text the restore's errors must contain; %1 becomes the archive's path in native form and
        // %2 the catalogs' version plus one.
        QTest::addColumn<QString>("motivo");
        // "1000 de sus" follows from each cut being made 1000 bytes into the part's data.
        QTest::newRow("vacío") << "vacio" << "está vacío";
        QTest::newRow("otro archivo") << "texto" << "no es un respaldo de BrevaluxionCobros";
        QTest::newRow("cortado en la primera parte") << "corte BrevaluxionOne.db" << "está incompleto: la parte BrevaluxionOne.db se corta a los 1000 de sus";
        QTest::newRow("cortado en la segunda parte") << "corte Sistema_Zev.db" << "está incompleto: la parte Sistema_Zev.db se corta a los 1000 de sus";
        QTest::newRow("cortado en el manifiesto") << "corte manifiesto.json" << "está incompleto: la parte manifiesto.json se corta";
        QTest::newRow("sin su final") << "sin final" << "está incompleto: se corta en el byte";
        QTest::newRow("byte cambiado en BrevaluxionOne.db") << "byte BrevaluxionOne.db"
                                                            << "La parte BrevaluxionOne.db del respaldo %1 está dañada: su suma SHA-256 no coincide con la del manifiesto";
        QTest::newRow("byte cambiado en Sistema_Zev.db") << "byte Sistema_Zev.db"
                                                         << "La parte Sistema_Zev.db del respaldo %1 está dañada: su suma SHA-256 no coincide con la del manifiesto";
        QTest::newRow("byte cambiado en el manifiesto") << "byte manifiesto.json"
                                                        << "El manifiesto del respaldo %1 está dañado: su suma SHA-256 no es la que guarda manifiesto.sha256";
        QTest::newRow("byte cambiado en la suma del manifiesto") << "byte manifiesto.sha256"
                                                                 << "El manifiesto del respaldo %1 está dañado: su suma SHA-256 no es la que guarda manifiesto.sha256";
        QTest::newRow("byte cambiado en una cabecera") << "cabecera" << "está dañado: la cabecera en el byte 0 no es válida";
        QTest::newRow("manifiesto que miente en un saldo") << "saldo"
                                                           << "La empresa restaurada no cuadra con el manifiesto del respaldo: en el manifiesto, documentos GTQ C: ";
        QTest::newRow("manifiesto que miente en las filas") << "filas"
                                                            << "La empresa restaurada no cuadra con el manifiesto del respaldo: la tabla CLIENTES tiene 1 filas en el manifiesto y ";
        QTest::newRow("sin una parte") << "sin Sistema_Zev.db" << "Al respaldo %1 le falta la parte Sistema_Zev.db";
        QTest::newRow("de una versión más nueva") << "nueva" << "es de una versión más nueva del programa (9.9.9.9, catálogos versión %2)";
    }
    // Damages a fresh copy of the demo backup one way, restores it into an empty place, and checks
    // the reason, exit code 1 and an untouched destination.
    void danado()
    {
        QFETCH(QString, dano);
        QFETCH(QString, motivo);
        const QString archivo = trabajo.filePath(QStringLiteral("danado.tar"));
        // Removed first, since QFile::copy does not write over an existing file.
        QFile::remove(archivo);
        // A fresh copy each row, so no damage carries over into the next row.
        QVERIFY(QFile::copy(respaldoDemo(), archivo));
        // The word after the first space, the member the damage is about: "corte Sistema_Zev.db"
        // gives "Sistema_Zev.db"; a one-word damage gives an empty string.
        const QString parte = dano.section(QLatin1Char(' '), 1);
        if (dano == QLatin1String("vacio"))
            Recortar(archivo, 0);
        else if (dano == QLatin1String("texto")) {
            QFile f(archivo);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // 4096 bytes of 'x' in place of the archive: a file that is not an archive of this
            // program at all.
            f.write(QByteArray(4096, 'x'));
        } else if (dano.startsWith(QLatin1String("corte ")))
            Recortar(archivo, Posicion(archivo, parte) + 1000);
        else if (dano == QLatin1String("sin final"))
            Recortar(archivo, QFileInfo(archivo).size() - 1024);
        else if (dano.startsWith(QLatin1String("byte ")))
            Voltear(archivo, Posicion(archivo, parte) + (parte.endsWith(QLatin1String(".db")) ? 70000 % QFileInfo(archivo).size() / 2 : 12));
        else if (dano == QLatin1String("cabecera"))
            Voltear(archivo, 3);
        else {
            // The damages that remain rewrite the archive through Escribir, which remakes the
            // manifest's checksum, so each lie passes that check and has to be caught later on.
            auto miembros = Miembros(archivo);
            if (dano == QLatin1String("saldo"))
                CambiarManifiesto(miembros, [](QJsonObject& m) {
                    // The array is a copy: each changed total is put back into it, and the array
                    // back into the manifest.
                    QJsonArray totales = m.value(QStringLiteral("totales")).toArray();
                    for (int i = 0; i < totales.size(); ++i) {
                        QJsonObject t = totales[i].toObject();
                        // Only the GTQ totals of type C documents are made to lie.
                        if (t.value(QStringLiteral("moneda")).toString() == QLatin1String("GTQ") && t.value(QStringLiteral("tipo")).toString() == QLatin1String("C")) {
                            // "1.00" is a balance the restored documents do not add up to.
                            t.insert(QStringLiteral("saldo"), QStringLiteral("1.00"));
                            totales[i] = t;
                        }
                    }
                    m.insert(QStringLiteral("totales"), totales);
                });
            else if (dano == QLatin1String("filas"))
                CambiarManifiesto(miembros, [](QJsonObject& m) {
                    QJsonObject filas = m.value(QStringLiteral("filas")).toObject();
                    // The manifest claims one row for CLIENTES, a count the restored company does
                    // not have.
                    filas.insert(QStringLiteral("sis.CLIENTES"), 1);
                    m.insert(QStringLiteral("filas"), filas);
                });
            else if (dano == QLatin1String("nueva"))
                CambiarManifiesto(miembros, [](QJsonObject& m) {
                    // A program version and a catalog version higher than this program's.
                    m.insert(QStringLiteral("programa"), QStringLiteral("9.9.9.9"));
                    m.insert(QStringLiteral("versionCatalogos"), servidor::VersionEsquema() + 1);
                });
            else if (dano.startsWith(QLatin1String("sin ")))
                miembros.removeIf([&](const auto& m) { return m.first == parte; });
            // Members are written back in their order, under the same name.
            Escribir(archivo, miembros);
        }
        // Fills in the path and the version the reason must name.
        motivo.replace(QLatin1String("%1"), QDir::toNativeSeparators(archivo)).replace(QLatin1String("%2"), QString::number(servidor::VersionEsquema() + 1));

        // The new folder goes into an empty one: its work folder would be made there too.
        UbicacionPrueba destino;
        // On PostgreSQL the empty database itself is the destination; on folders it is "nueva"
        // inside an empty folder, so anything made beside it, such as a work folder, shows up in
        // that folder's entries.
        const QString nueva = UbicacionPrueba::EnPostgres() ? destino.ubicacion() : QDir(destino.ubicacion()).filePath(QStringLiteral("nueva"));
        const Salida s = CobrosSql({QStringLiteral("--restore"), archivo, UbicacionPrueba::EnPostgres() ? QStringLiteral("--server") : QStringLiteral("--data"), nueva});
        // Contains, not equals: the message goes on with details, such as the sizes of a cut part.
        QVERIFY2(s.errores.contains(motivo), qPrintable(s.errores));
        // A refused archive ends with exit code 1.
        QCOMPARE(s.codigo, 1);
        // A refused restore never prints that the company was restored.
        QVERIFY(!s.salida.contains(QLatin1String("Empresa restaurada")));
        // Nothing is left behind: no schema in the database, or neither the new folder nor
        // anything else in the folder around it.
        if (UbicacionPrueba::EnPostgres())
            QVERIFY(BaseVacia(destino.ubicacion()));
        else {
            QVERIFY(!QFileInfo::exists(nueva));
            QCOMPARE(Entradas(destino.ubicacion()), QStringList());
        }
    }

    // A backup taken while another process stores receipts and applies them without a pause: the
    // restored company is whole (SQLite's own check, the ledger's rules), holds every receipt
    // stored before the backup began, and holds the writer's work up to one moment: a run of
    // receipts without a gap, each with its cash, each but the last with its application.
    void mientrasOtroGraba()
    {
        // The writer, the backup and the later count all use this one demo company.
        UbicacionPrueba empresa(UbicacionPrueba::Contenido::Demo);
        servidor::Sesion s(empresa.ubicacion(), Catalogo::Empresa);
        // Adds transaction code RM with user "cajero" on it, so the writer's receipts can be
        // numbered by the commands themselves.
        s.script(QStringLiteral("INSERT INTO sis.CXC_TRANSACCIONES (CODIGO, DESCRIPCION, Tipo, TipoCorrelativo, Correlativo, IdMoneda, TIPO2, FORMA) "
                                "VALUES ('RM', 'RECIBOS MANUALES', 'A', 'M', 0, 'GTQ', 'R', 2); "
                                "INSERT INTO sis.CXC_TRANSACCIONES_USUARIOS (CODIGO, USUARIO) VALUES ('RM', 'cajero')"));
        // The open GTQ type C document with the largest balance takes every application.
        const auto factura = s.consulta(QStringLiteral("SELECT CXC_Transaccion, Numero, IdCliente, Saldo FROM emp.CXC_DOCUMENTOS WHERE Tipo = 'C' "
                                                       "AND IdMoneda = 'GTQ' AND Estado = 'A' ORDER BY Saldo DESC LIMIT 1"))
                                 .filas.value(0);
        // Enough receipts that the writer is still at work when the backup ends.
        const int recibos = 20000;
        // Each receipt applies 0.01 to it, so its balance must cover 20000 × 0.01 = 200.00.
        QVERIFY(factura.value(3).toDouble() >= recibos / 100.0);
        QStringList comandos;
        // Three commands per receipt n: '01' stores a receipt of 10, '02' its cash of 10 GTQ, '04'
        // applies 0.01 of it to the document.
        for (int n = 1; n <= recibos; ++n) {
            comandos << QStringLiteral("Exec zevSetCobrosRecibos @Opcion='01',@Numero=%1,@Cxc_transaccion='RM',@Fecha='2026-12-01',"
                                       "@IdCliente='%2',@IdMoneda='GTQ',@Valor=10,@IdUsuario='cajero',@Concepto='1',@Descripcion='',"
                                       "@IdBancoCuenta=0,@BoletaString='',@Boleta=0,@Efectivo=10,@TasaConta=1,@Cheques=0,@FechaBoleta=NULL,"
                                       "@NuevaBoleta='N',@IgnoraBoleta='N'")
                            .arg(n)
                            .arg(factura[2].toString())
                     << QStringLiteral("Exec zevSetCobrosRecibos @Opcion='02',@Cxc_transaccion='RM',@Numero=%1,@IdMoneda='GTQ',@MonTran='GTQ',"
                                       "@Valor=10,@Tasa=1,@Total=10")
                            .arg(n)
                     << QStringLiteral("Exec zevSetCobrosRecibos @Opcion='04',@Cxc_Transaccion='RM',@Numero=%1,@IdCliente='%2',@CCAbo='%3',"
                                       "@NumAbo=%4,@Valor=0.01")
                            .arg(n)
                            .arg(factura[2].toString(), factura[0].toString(), factura[1].toString());
        }
        // The writer runs the tool on the company and reads its commands from standard input.
        QProcess escritor;
        escritor.start(Herramienta(), empresa.argumentos());
        QVERIFY(escritor.waitForStarted());
        // All 60000 lines are sent at once and the input closed; the writer then works through
        // them without a pause.
        escritor.write((comandos.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
        escritor.closeWriteChannel();
        // The answers so far that stored: an "Error" header over an empty value (the line done).
        QByteArray salida;
        // Counts a line whose first field is "Error" followed by a line with an empty first field.
        // i + 2 < size requires a further element after that line, so the value line has already
        // ended with its newline.
        const auto respuestas = [&] {
            salida += escritor.readAllStandardOutput();
            int n = 0;
            const QList<QByteArray> lineas = salida.split('\n');
            for (qsizetype i = 0; i + 1 < lineas.size(); ++i)
                if (lineas[i].split('\t').value(0) == "Error" && lineas[i + 1].split('\t').value(0).isEmpty() && i + 2 < lineas.size())
                    ++n;
            return n;
        };
        // At least 60 answers, the three commands of the first 20 receipts, before the backup
        // starts.
        QTRY_VERIFY_WITH_TIMEOUT(respuestas() >= 60, 60000);
        const int antes = respuestas();
        // Answers come in the order 01, 02, 04, so receipt k's '01' is answer 3k - 2 and the
        // receipts begun are ceil(antes / 3): 60 answers give 20, 61 give 21.
        const int guardados = (antes + 2) / 3;   // receipts whose '01' was answered

        QProcess respaldo;
        const QString archivo = trabajo.filePath(QStringLiteral("en-marcha.tar"));
        // The backup runs in a process of its own, while the writer goes on.
        respaldo.start(Herramienta(), empresa.argumentos() << QStringLiteral("--backup") << archivo);
        QVERIFY(respaldo.waitForStarted());
        // Each poll also reads the writer's answers until the backup process has ended.
        QTRY_VERIFY_WITH_TIMEOUT((respuestas(), respaldo.state() == QProcess::NotRunning), 60000);
        QVERIFY2(respaldo.exitCode() == 0, respaldo.readAllStandardError().constData());
        // A writer that had finished before the backup ended would make the checks below prove
        // nothing.
        QVERIFY2(escritor.state() == QProcess::Running,
                 qPrintable(QStringLiteral("the writer ended before the backup did: it proves nothing (%1 answers; %2)")
                                .arg(respuestas())
                                .arg(QString::fromUtf8(escritor.readAllStandardError()))));
        // Killed once the backup is done; what it stored afterwards is not in the archive.
        escritor.kill();
        QVERIFY(escritor.waitForFinished(30000));
        // The writer reported no error in the commands it got through.
        QCOMPARE(QString::fromUtf8(escritor.readAllStandardError()), QString());

        UbicacionPrueba destino;
        // The archive taken under load is restored into an empty place.
        const Salida r = CobrosSql(QStringList{QStringLiteral("--restore"), archivo} + destino.argumentos());
        QCOMPARE(r.errores, QString());
        QCOMPARE(r.codigo, 0);
        // SQLite's own check applies only to a folder company.
        if (!UbicacionPrueba::EnPostgres())
            QCOMPARE(Integridad(destino.ubicacion()), QStringList({QStringLiteral("ok"), QStringLiteral("ok")}));
        servidor::Sesion copia(destino.ubicacion(), Catalogo::Empresa);
        QCOMPARE(servidor::DescuadresDelLibro(copia), QStringList());
        // How many RM documents the copy holds, and the highest number among them.
        const auto f = copia.consulta(QStringLiteral("SELECT COUNT(*), IFNULL(MAX(Numero), 0) FROM emp.CXC_DOCUMENTOS WHERE CXC_Transaccion = 'RM'")).filas.value(0);
        const qint64 copiados = f.value(0).toLongLong();
        // Every receipt whose '01' was answered before the backup began is in the copy.
        QVERIFY2(copiados >= guardados, qPrintable(QStringLiteral("%1 of the %2 stored before").arg(copiados).arg(guardados)));
        // Numbers start at 1, so a highest number equal to the count leaves no gap in the run.
        QCOMPARE(f.value(1).toLongLong(), copiados);
        // Each document copied has its receipt row.
        QCOMPARE(copia.valor(QStringLiteral("SELECT COUNT(*) FROM emp.RECIBOS WHERE CXC_Transaccion = 'RM'")).toLongLong(), copiados);
        const qint64 efectivo = copia.valor(QStringLiteral("SELECT COUNT(*) FROM emp.RECIBOS_EFECTIVO WHERE CXC_Transaccion = 'RM'")).toLongLong();
        const qint64 aplicados = copia.valor(QStringLiteral("SELECT COUNT(*) FROM emp.CXC_ABONOS WHERE CXC_Transaccion = 'RM'")).toLongLong();
        // Only the last receipt may lack its cash.
        QVERIFY(efectivo == copiados || efectivo == copiados - 1);
        // At most one receipt with cash lacks its application.
        QVERIFY(aplicados == efectivo || aplicados == efectivo - 1);
        // Every receipt but the last holds its application.
        QVERIFY(aplicados >= copiados - 1);
        // The writer went on after the moment the backup holds.
        QVERIFY(s.valor(QStringLiteral("SELECT COUNT(*) FROM emp.CXC_DOCUMENTOS WHERE CXC_Transaccion = 'RM'")).toLongLong() > copiados);
    }

    // A backup killed at any moment leaves the archive it was replacing as it was, and no file that
    // could pass for a finished archive.
    void interrumpido()
    {
        // One demo company, backed up again and again over the same archive name.
        UbicacionPrueba empresa(UbicacionPrueba::Contenido::Demo);
        QTemporaryDir carpeta(QDir::temp().filePath(QStringLiteral("cobros-interrumpido-XXXXXX")));
        const QString archivo = carpeta.filePath(QStringLiteral("empresa.tar"));
        // A complete archive is in place before any backup is killed.
        const Salida primero = CobrosSql(empresa.argumentos() << QStringLiteral("--backup") << archivo);
        QCOMPARE(primero.codigo, 0);
        QFile original(archivo);
        QVERIFY(original.open(QIODevice::ReadOnly));
        // Its SHA-256 tells whether a later round replaced it.
        QByteArray suma = QCryptographicHash::hash(original.readAll(), QCryptographicHash::Sha256);
        original.close();
        // A fixed seed, so every run kills at the same moments.
        QRandomGenerator azar(20261213);
        int terminados = 0;
        // 16 rounds, each killed at a different moment.
        for (int vuelta = 0; vuelta < 16; ++vuelta) {
            QProcess p;
            p.start(Herramienta(), empresa.argumentos() << QStringLiteral("--backup") << archivo);
            QVERIFY(p.waitForStarted());
            // Killed after a few of its lines, and a little more: a different moment each time.
            const int lineas = int(azar.bounded(9));
            QByteArray salida;
            // Stops waiting when that many lines have come or the process has already ended.
            QTRY_VERIFY_WITH_TIMEOUT((salida += p.readAllStandardOutput(), salida.count('\n') >= lineas || p.state() == QProcess::NotRunning), 60000);
            QElapsedTimer reloj;
            reloj.start();
            // A busy wait of up to 20000 microseconds, nanoseconds divided by 1000, past the lines
            // seen.
            const qint64 mas = azar.bounded(20000);
            while (reloj.nsecsElapsed() / 1000 < mas)
                ;
            if (p.state() == QProcess::Running && p.processId() > 0) {
                ::kill(pid_t(p.processId()), SIGKILL);
                QVERIFY(p.waitForFinished(30000));
            }
            // Counts the rounds that ended on their own before the kill could come.
            if (p.exitStatus() == QProcess::NormalExit)
                ++terminados;
            // The archive's name holds a whole archive: the one replaced, or the new one if it was done.
            const QList<servidor::MiembroTar> miembros = servidor::MiembrosTar(archivo, archivo);
            // The name still holds a readable archive of four members.
            QCOMPARE(miembros.size(), 4);
            QFile f(archivo);
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QByteArray ahora = QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
            // A changed archive is a new one that finished; it must restore, and it becomes the
            // one the next round compares against.
            if (ahora != suma) {
                // Replaced, whole: the new one restores.
                UbicacionPrueba destino;
                const Salida r = CobrosSql(QStringList{QStringLiteral("--restore"), archivo} + destino.argumentos());
                QCOMPARE(r.errores, QString());
                suma = ahora;
            }
        }
        // At least one round must have been killed while running, or nothing about a kill was
        // tested.
        QVERIFY2(terminados < 16, "every backup ended before it was killed");
        // Whatever else was left is temporary, and none of it restores.
        for (const QFileInfo& i : QDir(carpeta.path()).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
            if (i.fileName() == QLatin1String("empresa.tar"))
                continue;
            QVERIFY2(i.fileName().startsWith(QLatin1String("empresa.tar.tmp-")), qPrintable(i.fileName()));
            if (i.isFile()) {
                // Restoring a leftover file must be refused with exit code 1.
                const Salida r = CobrosSql({QStringLiteral("--restore"), i.filePath(), QStringLiteral("--data"), carpeta.filePath(QStringLiteral("nunca"))});
                QCOMPARE(r.codigo, 1);
            }
        }
        // The archive left at the end restores.
        UbicacionPrueba destino;
        const Salida r = CobrosSql(QStringList{QStringLiteral("--restore"), archivo} + destino.argumentos());
        QCOMPARE(r.errores, QString());
        QCOMPARE(r.codigo, 0);
    }

    // A place that holds a company is never restored over: refused, and it keeps what it had.
    void destinoConEmpresa()
    {
        // A place that already holds the demo company.
        UbicacionPrueba destino(UbicacionPrueba::Contenido::Demo);
        // Its applications are deleted, so its content differs from the archive's and a restore
        // over it would show.
        servidor::Sesion(destino.ubicacion(), Catalogo::Empresa).script(QStringLiteral("DELETE FROM emp.CXC_ABONOS"));
        // The content before the attempt, compared with the content afterwards.
        const QStringList antes = Contenido(destino.ubicacion());
        const Salida s = CobrosSql(QStringList{QStringLiteral("--restore"), respaldoDemo()} + destino.argumentos());
        QCOMPARE(s.codigo, 1);
        // The reason is worded for the engine in use: a database that is not empty, or a folder
        // that already has a company.
        QVERIFY2(s.errores.contains(UbicacionPrueba::EnPostgres() ? QStringLiteral("no está vacía") : QStringLiteral("ya tiene una empresa")),
                 qPrintable(s.errores));
        // Refused without touching anything: the applications are still missing.
        QCOMPARE(Contenido(destino.ubicacion()), antes);
    }

    // A backup of an older version of the catalogs is brought up to date as it is restored.
    void deUnaVersionAnterior()
    {
        // Members of the demo backup, rewritten as though they came from catalog version 6.
        auto miembros = Miembros(respaldoDemo());
        const QString carpeta = trabajo.filePath(QStringLiteral("anterior"));
        QVERIFY(QDir().mkpath(carpeta));
        QJsonArray partes;
        // Only the .db parts are turned back; the manifest and checksum members are handled below.
        for (auto& [nombre, datos] : miembros) {
            if (!nombre.endsWith(QLatin1String(".db")))
                continue;
            const QString ruta = QDir(carpeta).filePath(nombre);
            QFile f(ruta);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // Each part is written to its own file, so SQLite can change it there.
            f.write(datos);
            f.close();
            sqlite3* db = nullptr;
            // A file of its own name, so each part is changed on its own.
            QCOMPARE(sqlite3_open(ruta.toUtf8().constData(), &db), SQLITE_OK);
            // Version 6 had no log of the statements sent by e-mail.
            const char* sql = nombre.startsWith(QLatin1String("Brevaluxion")) ? "DROP TABLE ENVIOS_ESTADOS; PRAGMA user_version=6"
                                                                              : "PRAGMA user_version=6";
            // Both statements of the string run in one call.
            QCOMPARE(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(db);
            // The changed file is read back to become the member's new data.
            QVERIFY(f.open(QIODevice::ReadOnly));
            datos = f.readAll();
            // A part entry with the changed data's byte count and hex SHA-256, so the manifest
            // matches the new bytes.
            partes.append(QJsonObject{{QStringLiteral("nombre"), nombre},
                                      {QStringLiteral("bytes"), datos.size()},
                                      {QStringLiteral("sha256"), QString::fromLatin1(QCryptographicHash::hash(datos, QCryptographicHash::Sha256).toHex())}});
        }
        // The manifest claims version 6 and these parts, and stops counting rows of a table
        // version 6 lacked.
        CambiarManifiesto(miembros, [&](QJsonObject& m) {
            m.insert(QStringLiteral("versionCatalogos"), 6);
            m.insert(QStringLiteral("partes"), partes);
            QJsonObject filas = m.value(QStringLiteral("filas")).toObject();
            filas.remove(QStringLiteral("emp.ENVIOS_ESTADOS"));
            m.insert(QStringLiteral("filas"), filas);
        });
        const QString archivo = trabajo.filePath(QStringLiteral("anterior.tar"));
        // Escribir remakes the manifest's checksum, so the archive passes its checks as a whole
        // one.
        Escribir(archivo, miembros);

        UbicacionPrueba destino;
        // Restored into an empty place on the run's engine.
        const Salida s = CobrosSql(QStringList{QStringLiteral("--restore"), archivo} + destino.argumentos());
        QCOMPARE(s.errores, QString());
        QCOMPARE(s.codigo, 0);
        // The restore reports the catalogs being brought from version 6 up to this program's
        // version.
        QVERIFY2(s.salida.contains(QStringLiteral("Catálogos de la versión 6 puestos al día a la versión %1").arg(servidor::VersionEsquema())),
                 qPrintable(s.salida));
        servidor::Sesion restaurada(destino.ubicacion(), Catalogo::Empresa);
        // The dropped table exists again after the update, empty.
        QCOMPARE(restaurada.valor(QStringLiteral("SELECT COUNT(*) FROM emp.ENVIOS_ESTADOS")).toInt(), 0);
        // The documents came through the update.
        QVERIFY(restaurada.valor(QStringLiteral("SELECT COUNT(*) FROM emp.CXC_DOCUMENTOS")).toInt() > 1000);
        // The updated copy's ledger balances.
        QCOMPARE(servidor::DescuadresDelLibro(restaurada), QStringList());
    }

    // Options that cannot go together, or lack a place, are named with exit code 2; a backup into
    // a folder that does not exist fails with 1.
    void opciones_data()
    {
        // The tool's arguments, passed as they stand.
        QTest::addColumn<QStringList>("argumentos");
        // The exit code expected: 2 for a wrong use of options, 1 for a place that is missing.
        QTest::addColumn<int>("codigo");
        // Text the tool's errors must contain.
        QTest::addColumn<QString>("motivo");
        QTest::newRow("respaldo y restauración") << QStringList{"--data", "x", "--backup", "a.tar", "--restore", "a.tar"} << 2
                                                 << "Use --backup o --restore, no las dos";
        QTest::newRow("restauración sin destino") << QStringList{"--restore", "a.tar"} << 2 << "Falta dónde restaurar";
        QTest::newRow("respaldo sin archivo") << QStringList{"--data", "x", "--backup"} << 2 << "Falta el valor de una opción";
        QTest::newRow("respaldo en una carpeta que no existe") << QStringList{"--data", "x", "--backup", "/no/existe/a.tar"} << 1
                                                               << "No existe la carpeta /no/existe del respaldo";
        QTest::newRow("restauración de un archivo que no existe") << QStringList{"--restore", "/no/existe/a.tar", "--data", "y"} << 1
                                                                  << "No existe el respaldo /no/existe/a.tar";
    }
    void opciones()
    {
        QFETCH(QStringList, argumentos);
        QFETCH(int, codigo);
        QFETCH(QString, motivo);
        // CobrosSql runs the tool with only these arguments.
        const Salida s = CobrosSql(argumentos);
        // Contains, not equals, so surrounding usage text does not matter.
        QVERIFY2(s.errores.contains(motivo), qPrintable(s.errores));
        QCOMPARE(s.codigo, codigo);
    }
};

// Runs the tests without a graphical application.
QTEST_GUILESS_MAIN(TstServidorRespaldo)
#include "tst_servidor_respaldo.moc"
