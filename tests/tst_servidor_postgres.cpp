// The company server on PostgreSQL: the procedures' statements as PostgreSQL reads them, the
// catalogs as schemas of a database (made, versioned, refused when they are not ours), a
// connection the server refuses, and moving a company from a data folder into a database.
#include "ServidorPrueba.h"

#include "server/Demo.h"
#include "server/DialectoPostgres.h"
#include "server/Documentos.h"
#include "server/Esquema.h"
#include "server/Postgres.h"
#include "server/Sesion.h"

#include <QTest>

namespace {

// Runs f and returns the text of the server error it throws, or an empty text when it throws none;
// other exceptions pass through.
QString ErrorDe(const std::function<void()>& f)
{
    try {
        f();
    } catch (const servidor::ErrorServidor& e) {
        return e.texto();
    }
    return {};
}

// The host and port of the test cluster in a URI, for a URI of another database or login.
QString Servidor()
{
    // Taken from the standard PGHOST and PGPORT variables, with localhost and 5432 as defaults.
    const QString host = qEnvironmentVariable("PGHOST", QStringLiteral("localhost"));
    const QString puerto = qEnvironmentVariable("PGPORT", QStringLiteral("5432"));
    // A host that starts with a slash is a socket directory, which cannot stand where a host name
    // goes in a URI, so it is sent as query parameters; otherwise the result is plain, e.g.
    // "localhost:5432".
    return host.startsWith(QLatin1Char('/')) ? QStringLiteral("?host=%1&port=%2").arg(host, puerto)
                                             : QStringLiteral("%1:%2").arg(host, puerto);
}

// Skips the current test when the test location is not PostgreSQL; the do-while makes the macro a
// single statement, even after an if.
#define SOLO_EN_POSTGRES()                                                                                             \
    do {                                                                                                               \
        if (!UbicacionPrueba::EnPostgres())                                                                            \
            QSKIP("Trata de una base de datos PostgreSQL");                                                            \
    } while (false)

} // namespace

// The translation tests need no database; those that start with SOLO_EN_POSTGRES need the tests to
// run on PostgreSQL and are skipped otherwise.
class TstServidorPostgres : public QObject {
    Q_OBJECT

private slots:
    // Each difference of the dialects, translated once.
    void traduccion_data()
    {
        QTest::addColumn<QString>("sqlite");
        QTest::addColumn<QString>("postgres");
        // Bare placeholders are numbered in order of appearance.
        QTest::newRow("valores") << "SELECT a FROM emp.X WHERE b = ? AND c = ?" << "SELECT a FROM emp.X WHERE b = $1 AND c = $2";
        // Numbered placeholders keep their number, whether repeated or out of order.
        QTest::newRow("valores numerados") << "SELECT a FROM emp.X WHERE b = ?2 OR c = ?1 OR d = ?2" << "SELECT a FROM emp.X WHERE b = $2 OR c = $1 OR d = $2";
        // A question mark inside a quoted literal is text, not a placeholder, so only the one
        // outside the quotes becomes $1.
        QTest::newRow("signo dentro de un texto") << "SELECT '¿?' || a FROM emp.X WHERE b = ?" << "SELECT '¿?' || a FROM emp.X WHERE b = $1";
        QTest::newRow("ifnull") << "SELECT IFNULL(SUM(a), 0) FROM emp.X" << "SELECT COALESCE(SUM(a), 0) FROM emp.X";
        // MAX with two arguments is SQLite's scalar maximum and becomes GREATEST; the next row
        // shows the one-argument aggregate left alone.
        QTest::newRow("max de dos valores") << "UPDATE sis.T SET n = MAX(n, ?) WHERE c = ?" << "UPDATE sis.T SET n = GREATEST(n, $1) WHERE c = $2";
        QTest::newRow("max de una columna") << "SELECT MAX(n), MIN(f) FROM sis.T" << "SELECT MAX(n), MIN(f) FROM sis.T";
        // LIKE becomes ILIKE, keeping SQLite's default of ignoring case for ASCII letters.
        QTest::newRow("like sin letra") << "SELECT a FROM emp.X WHERE a LIKE ? || '%'" << "SELECT a FROM emp.X WHERE a ILIKE $1 || '%'";
        // The collation is dropped from queries; in table definitions such a column becomes
        // CITEXT, as tablas shows.
        QTest::newRow("collate nocase") << "SELECT a FROM emp.X ORDER BY a COLLATE NOCASE, b" << "SELECT a FROM emp.X ORDER BY a, b";
        QTest::newRow("insert or ignore") << "INSERT OR IGNORE INTO sis.Modulos (IdModulo, Nombre) VALUES (?, ?)"
                                          << "INSERT INTO sis.Modulos (IdModulo, Nombre) VALUES ($1, $2)\nON CONFLICT DO NOTHING";
        // An insert into a table with a generated key gets RETURNING IdTabla appended.
        QTest::newRow("clave generada") << "INSERT INTO sis.Favoritos (IdUsuario, IdMenuTabla) VALUES (?, ?)"
                                        << "INSERT INTO sis.Favoritos (IdUsuario, IdMenuTabla) VALUES ($1, $2)\nRETURNING IdTabla";
        // A derived table without a name gets a numbered one; a named one is left as it is.
        QTest::newRow("subconsulta sin nombre") << "SELECT a FROM (SELECT a FROM emp.X) ORDER BY a"
                                                << "SELECT a FROM (SELECT a FROM emp.X) AS subconsulta_1 ORDER BY a";
        QTest::newRow("subconsulta con nombre") << "SELECT s.a FROM (SELECT a FROM emp.X) s" << "SELECT s.a FROM (SELECT a FROM emp.X) s";
        // A SQLite blob literal becomes a PostgreSQL bytea hex literal with the same digits.
        QTest::newRow("binario") << "UPDATE SYSDATA SET LOGO = X'89504E47'" << "UPDATE SYSDATA SET LOGO = '\\x89504E47'::bytea";
        QTest::newRow("nombres entre corchetes") << "SELECT [Valor] FROM [Parametros]" << "SELECT Valor FROM Parametros";
    }
    void traduccion()
    {
        QFETCH(QString, sqlite);
        QFETCH(QString, postgres);
        // Only the translated text is compared, always for the company catalog.
        QCOMPARE(servidor::TraducirAPostgres(sqlite, servidor::Catalogo::Empresa).sql, postgres);
    }

    void traduccionDeUnaClaveDada()
    {
        // When an insert supplies the IdTabla key itself, the translation reports the counter's
        // table in lower case and sets contadorDado; an insert without the key does not. INSERT OR
        // REPLACE has no translation and throws.
        const servidor::TraduccionPostgres dada =
            servidor::TraducirAPostgres(QStringLiteral("INSERT INTO emp.BANCOS_MOVIMIENTOS (IdTabla, Numero) VALUES (?, ?)"),
                                        servidor::Catalogo::Empresa);
        QCOMPARE(dada.tablaContador, QStringLiteral("emp.bancos_movimientos"));
        QVERIFY(dada.contadorDado);
        QVERIFY(!servidor::TraducirAPostgres(QStringLiteral("INSERT INTO emp.BANCOS_MOVIMIENTOS (Numero) VALUES (?)"),
                                             servidor::Catalogo::Empresa)
                     .contadorDado);
        QCOMPARE(ErrorDe([] { servidor::TraducirAPostgres(QStringLiteral("INSERT OR REPLACE INTO emp.X VALUES (1)"), servidor::Catalogo::Empresa); }),
                 QStringLiteral("INSERT OR … no admitido en PostgreSQL: INSERT OR REPLACE INTO emp.X VALUES (1)"));
    }

    // The tables as PostgreSQL declares them: every type of the catalogs translated.
    void tablas()
    {
        QString contador;
        QHash<QString, QString> nombres;
        // contador receives the name of the identity column, and nombres maps each lower-case
        // column name to its declared spelling; the schema passed in qualifies the sequence in
        // setval.
        const QString sql = servidor::TraducirDefinicionAPostgres(
            QStringLiteral("CREATE TABLE T (\n    Id INTEGER PRIMARY KEY AUTOINCREMENT,\n    Codigo TEXT NOT NULL COLLATE NOCASE,\n"
                           "    Monto MONEY NOT NULL DEFAULT 0,  -- el monto\n    Tasa REAL, Activo BIT NOT NULL DEFAULT 1,\n"
                           "    Fecha DATE, Crea DATETIME, Logo BLOB, N INTEGER,\n    UNIQUE (Codigo)\n);\n"
                           "CREATE INDEX T_CODIGO ON T (Codigo COLLATE NOCASE);\n"
                           "INSERT INTO sqlite_sequence (name, seq) VALUES ('T', 1000);"),
            QStringLiteral("sis"), &contador, &nombres);
        QCOMPARE(contador, QStringLiteral("Id"));
        QCOMPARE(nombres.value(QStringLiteral("codigo")), QStringLiteral("Codigo"));
        // Traced type by type: INTEGER PRIMARY KEY AUTOINCREMENT becomes an identity BIGINT, TEXT
        // COLLATE NOCASE CITEXT, MONEY NUMERIC(19,4), REAL DOUBLE PRECISION, BIT SMALLINT,
        // DATETIME TIMESTAMP(0), BLOB BYTEA and a plain INTEGER BIGINT. Comments survive, removed
        // clauses leave their blanks, and the sqlite_sequence row becomes a setval of 1000.
        QCOMPARE(sql, QStringLiteral("CREATE TABLE T (\n    Id BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY ,\n"
                                     "    Codigo CITEXT NOT NULL  ,\n    Monto NUMERIC(19,4) NOT NULL DEFAULT 0,  -- el monto\n"
                                     "    Tasa DOUBLE PRECISION, Activo SMALLINT NOT NULL DEFAULT 1,\n"
                                     "    Fecha DATE, Crea TIMESTAMP(0), Logo BYTEA, N BIGINT,\n    UNIQUE (Codigo)\n);\n"
                                     "CREATE INDEX T_CODIGO ON T (Codigo);\n"
                                     "SELECT setval(pg_get_serial_sequence('sis.t', 'id'), 1000);"));
    }

    // A favourite's number stays above a million after rows were written by a script (the demo,
    // a fixture): the generated keys' counters only ever move forward.
    void contadoresQueNoRetroceden()
    {
        // Runs on whatever location the tests use, not only on PostgreSQL.
        ServidorPrueba srv;
        srv.sistema(QStringLiteral("INSERT INTO Modulos (IdModulo, Nombre) VALUES ('IK', 'Brevaluxion Cobros')"));
        servidor::Sesion s(srv.carpeta(), servidor::Catalogo::Sistema);
        // A row written by a script before the first favourite.
        s.script(QStringLiteral("INSERT INTO Menu (IdModulo, IdMenu, Nombre) VALUES ('IK', 'KC3', 'Motivos')"));
        s.modificar(QStringLiteral("INSERT INTO sis.Favoritos (IdUsuario, IdMenuTabla) VALUES ('sys', 1)"));
        // The first favourite is numbered 1000001, above a million.
        QCOMPARE(s.ultimoId(), 1000001);
        // Deleting every favourite by script does not move the counter back: the next favourite is
        // 1000002, not 1000001 again.
        s.script(QStringLiteral("DELETE FROM sis.Favoritos"));
        s.modificar(QStringLiteral("INSERT INTO sis.Favoritos (IdUsuario, IdMenuTabla) VALUES ('sys', 2)"));
        QCOMPARE(s.ultimoId(), 1000002);
    }

    // A connection the server refuses says what the server said.
    void conexionRechazada()
    {
        SOLO_EN_POSTGRES();
        // A user and password the server refuses, on the cluster's postgres database.
        const QString uri = QStringLiteral("postgresql://nadie:mala@%1/postgres").arg(Servidor());
        // Building the session alone must throw; the text carries the fixed prefix followed by
        // what the server said, which names the user.
        const QString error = ErrorDe([&] { servidor::Sesion(uri, servidor::Catalogo::Empresa); });
        QVERIFY2(error.startsWith(QLatin1String("No se pudo conectar con el servidor PostgreSQL: ")), qPrintable(error));
        QVERIFY2(error.contains(QLatin1String("nadie")), qPrintable(error));
    }

    // A database without the catalogs, with catalogs of a newer program, or with schemas of the
    // same names that are not ours, is refused and left as it was; one of an older version is
    // brought up to date keeping its rows.
    void catalogosEnUnaBase()
    {
        SOLO_EN_POSTGRES();
        UbicacionPrueba lugar;
        // The last segment of the location is the database name the messages use.
        const QString base = lugar.ubicacion().section(QLatin1Char('/'), -1);
        // An empty database is refused until CrearCatalogos has made the catalogs, and making them
        // a second time is refused too.
        QCOMPARE(ErrorDe([&] { servidor::Sesion(lugar.ubicacion(), servidor::Catalogo::Empresa); }),
                 QStringLiteral("La base de datos %1 no tiene el catálogo BrevaluxionOne").arg(base));
        servidor::CrearCatalogos(lugar.ubicacion());
        QCOMPARE(ErrorDe([&] { servidor::CrearCatalogos(lugar.ubicacion()); }),
                 QStringLiteral("La base de datos %1 ya tiene el catálogo BrevaluxionOne").arg(base));

        // A plain connection, which does no catalog checks, turns the database into an older
        // version: it adds a receipt row, drops a table and puts an older version on the emp
        // schema.
        servidor::ConexionPostgres con(lugar.ubicacion());
        con.script(QStringLiteral("INSERT INTO emp.RECIBOS (CXC_Transaccion, Numero, TasaConta, Efectivo, Cheques, Boleta) "
                                  "VALUES ('RC', 7, 1, 10, 0, '123'); DROP TABLE emp.LLAMADAS; "
                                  "COMMENT ON SCHEMA emp IS 'BrevaluxionCobros 2'"));
        {
            // Opening a session brings the database up to date: the dropped table exists again,
            // empty, and the receipt row is kept. The block closes the session before the checks
            // below.
            servidor::Sesion s(lugar.ubicacion(), servidor::Catalogo::Empresa);
            QCOMPARE(s.valor(QStringLiteral("SELECT COUNT(*) FROM emp.LLAMADAS")).toInt(), 0);
            QCOMPARE(s.valor(QStringLiteral("SELECT Boleta FROM emp.RECIBOS WHERE Numero = 7")).toString(), QStringLiteral("123"));
        }
        // The emp schema now carries the current schema version.
        QCOMPARE(con.ejecutar(QStringLiteral("SELECT obj_description('emp'::regnamespace, 'pg_namespace')")).filas.value(0).value(0).toString(),
                 QStringLiteral("BrevaluxionCobros %1").arg(servidor::VersionEsquema()));

        // A version on sis higher than this program's makes the session refuse the database.
        con.script(QStringLiteral("COMMENT ON SCHEMA sis IS 'BrevaluxionCobros 99'"));
        QCOMPARE(ErrorDe([&] { servidor::Sesion(lugar.ubicacion(), servidor::Catalogo::Empresa); }),
                 QStringLiteral("El catálogo Sistema_Zev de la base de datos %1 es de una versión más nueva del programa").arg(base));
        // Without a comment, sis is not recognised as a catalog and is refused; the check below
        // shows it was left unmodified.
        con.script(QStringLiteral("COMMENT ON SCHEMA sis IS NULL"));
        QCOMPARE(ErrorDe([&] { servidor::Sesion(lugar.ubicacion(), servidor::Catalogo::Empresa); }),
                 QStringLiteral("El esquema sis de la base de datos %1 no es un catálogo de BrevaluxionCobros; no se ha usado ni "
                                "modificado. Revise la conexión.")
                     .arg(base));
        QVERIFY(con.ejecutar(QStringLiteral("SELECT obj_description('sis'::regnamespace, 'pg_namespace')")).filas.value(0).value(0).isNull());
    }

    // A company moves from its folder to an empty database: every row, the same balances; a
    // database that holds anything is refused and keeps what it had.
    void copiaDeUnaEmpresa()
    {
        SOLO_EN_POSTGRES();
        QTemporaryDir carpeta;
        // A demo company in a temporary folder is the source; the destination is an empty test
        // database.
        servidor::CrearDemo(carpeta.path());
        UbicacionPrueba destino;
        // The tool copies the folder into the database; it must succeed with nothing on its error
        // output, and its output must end in one of two closing texts.
        const Salida copia = CobrosSql({QStringLiteral("--data"), carpeta.path(), QStringLiteral("--copy-to"), destino.ubicacion()});
        QCOMPARE(copia.errores, QString());
        QCOMPARE(copia.codigo, 0);
        QVERIFY2(copia.salida.endsWith(QLatin1String("Filas de cada tabla: iguales\n"
                                                     "Totales iguales, documentos GTQ A: ")) ||
                     copia.salida.endsWith(QLatin1String("Empresa copiada y comprobada\n")),
                 qPrintable(copia.salida));

        servidor::Sesion origen(carpeta.path(), servidor::Catalogo::Empresa);
        servidor::Sesion copiada(destino.ubicacion(), servidor::Catalogo::Empresa);
        // Count and total balance per currency and type, rounded to cents and compared as text,
        // cell by cell, between the folder and the copy.
        const QString saldos = QStringLiteral("SELECT IdMoneda, Tipo, COUNT(*), ROUND(SUM(Saldo), 2) FROM emp.CXC_DOCUMENTOS "
                                              "GROUP BY IdMoneda, Tipo ORDER BY IdMoneda, Tipo");
        const servidor::Tabla a = origen.consulta(saldos);
        const servidor::Tabla b = copiada.consulta(saldos);
        QVERIFY(a.filas.size() >= 2);
        QCOMPARE(b.filas.size(), a.filas.size());
        for (int i = 0; i < a.filas.size(); ++i)
            for (int c = 0; c < 4; ++c)
                QCOMPARE(b.filas[i][c].toString(), a.filas[i][c].toString());
        QCOMPARE(servidor::DescuadresDelLibro(copiada), QStringList());
        // The copy works as a company: a login and a new favourite get their own number.
        QVERIFY(copiada.ejecutar(QStringLiteral("Exec zevGetMonedas @Opcion='A'")).filas.size() >= 2);
        const qint64 favoritos = copiada.valor(QStringLiteral("SELECT COUNT(*) FROM sis.Favoritos")).toLongLong();
        // A new favourite on the copy gets a number above a million and adds exactly one row.
        copiada.modificar(QStringLiteral("INSERT INTO sis.Favoritos (IdUsuario, IdMenuTabla) VALUES ('sys', 424242)"));
        QVERIFY(copiada.ultimoId() > 1000000);
        QCOMPARE(copiada.valor(QStringLiteral("SELECT COUNT(*) FROM sis.Favoritos")).toLongLong(), favoritos + 1);

        // Copying again into the now filled database fails with exit code 2 and says it is not
        // empty; the favourite count shows the database kept its rows.
        const Salida otraVez = CobrosSql({QStringLiteral("--data"), carpeta.path(), QStringLiteral("--copy-to"), destino.ubicacion()});
        QCOMPARE(otraVez.codigo, 2);
        QVERIFY2(otraVez.errores.contains(QStringLiteral("no está vacía")), qPrintable(otraVez.errores));
        QCOMPARE(copiada.valor(QStringLiteral("SELECT COUNT(*) FROM sis.Favoritos")).toLongLong(), favoritos + 1);
    }
};

QTEST_GUILESS_MAIN(TstServidorPostgres)
#include "tst_servidor_postgres.moc"
