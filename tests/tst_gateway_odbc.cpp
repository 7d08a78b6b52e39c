// The SQL Server back end: the ODBC connection string made from the program's connection text,
// the real FreeTDS driver's failure for a server that does not answer, and reading results
// through a real ODBC driver that runs here (Debian's SQLite ODBC driver, plain SELECTs).
#include "kit/Operacion.h"
#include "DialogosPrueba.h"
#include "Pruebas.h"
#include "app/AppState.h"
#include "data/ConexionOdbc.h"
#include "data/DbGateway.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>
#include <sqlite3.h>

namespace {

// Sets the ODBC driver for the life of the object.
class Controlador {
public:
    // Saves the variable's current value, and whether it was set at all, before changing it, so
    // the destructor can restore that exact state, including "not set", instead of leaving an
    // empty value behind.
    explicit Controlador(const QByteArray& nombre) : antes_(qgetenv("COBROS_ODBC_DRIVER")), habia_(qEnvironmentVariableIsSet("COBROS_ODBC_DRIVER"))
    {
        // An empty name removes the variable, so the code under test uses its own default driver;
        // in cadenaOdbc the three rows with an empty name give the FreeTDS form.
        if (nombre.isEmpty())
            qunsetenv("COBROS_ODBC_DRIVER");
        else
            qputenv("COBROS_ODBC_DRIVER", nombre);
    }
    // Restores on scope exit, so every data row and test function starts from the environment it
    // found, even when a QCOMPARE returns early.
    ~Controlador()
    {
        // A variable that was unset before construction is removed again rather than set to an
        // empty value.
        if (habia_)
            qputenv("COBROS_ODBC_DRIVER", antes_);
        else
            qunsetenv("COBROS_ODBC_DRIVER");
    }

private:
    // The value before construction; it is used only when habia_ is true.
    QByteArray antes_;
    bool habia_;
};

// Looks for a SQLite3 section in unixODBC's driver list, because the two read tests connect
// through that driver name. They fail with a setup hint rather than skip when it is missing.
bool SqliteOdbcInstalado()
{
    QFile ini(QStringLiteral("/etc/odbcinst.ini"));
    return ini.open(QIODevice::ReadOnly) && ini.readAll().contains("[SQLite3]");
}

// A small SQLite file with the value kinds the screens read.
void CrearBase(const QString& archivo)
{
    sqlite3* db = nullptr;
    sqlite3_open(archivo.toUtf8().constData(), &db);
    // One table covers each conversion the reader makes: an integer, text with a non-ASCII letter,
    // a fractional double, a date kept as ISO text, text with an apostrophe (doubled inside the
    // SQL literal) and a NULL. The second row has a limit of 0 and a NULL note.
    sqlite3_exec(db,
                 "CREATE TABLE Clientes (Codigo INTEGER, Nombre VARCHAR(100), Limite DOUBLE, Alta DATE, Nota VARCHAR(50));"
                 "INSERT INTO Clientes VALUES (1, 'FERRETERIA PEÑA', 15000.5, '2024-03-05', 'O''Brien');"
                 "INSERT INTO Clientes VALUES (2, 'TIENDA LA ESQUINA', 0, '2023-12-31', NULL);",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
}


} // namespace

class TstGatewayOdbc : public QObject {
    Q_OBJECT
private slots:
    // Resets the shared application state before every test function, so a connection text set in
    // servidorQueNoResponde does not carry into gatewayPorOdbc.
    void init() { App() = AppState{}; }

    // Columns: driver override, the server text as the program holds it, timeout seconds and the
    // expected ODBC string. With no override the FreeTDS form is built: a bare name gets port
    // 1433, a "host,port" pair is split into SERVER and PORT, and a named instance gets no PORT. A
    // zero timeout leaves out the Timeout key. With another driver the server text goes through
    // unchanged and the FreeTDS-only keys are dropped.
    void cadenaOdbc_data()
    {
        QTest::addColumn<QByteArray>("controlador");
        QTest::addColumn<QString>("servidor");
        QTest::addColumn<int>("segundos");
        QTest::addColumn<QString>("esperado");
        const QString resto = QStringLiteral(";DATABASE=BrevaluxionOne;UID=zev;PWD={+-574812}");
        QTest::newRow("nombre, puerto de siempre")
            << QByteArray() << "srvdatos" << 10
            << "DRIVER={FreeTDS};SERVER=srvdatos;PORT=1433;TDS_Version=7.3;ClientCharset=UTF-8;Timeout=10" + resto;
        QTest::newRow("direccion y puerto") << QByteArray() << "192.0.2.10,1500" << 0
                                            << "DRIVER={FreeTDS};SERVER=192.0.2.10;PORT=1500;TDS_Version=7.3;ClientCharset=UTF-8" + resto;
        QTest::newRow("instancia con nombre") << QByteArray() << "srv\\SQLEXPRESS" << 0
                                              << "DRIVER={FreeTDS};SERVER=srv\\SQLEXPRESS;TDS_Version=7.3;ClientCharset=UTF-8" + resto;
        QTest::newRow("controlador de Windows") << QByteArray("ODBC Driver 18 for SQL Server") << "srv,1500" << 10
                                                << "DRIVER={ODBC Driver 18 for SQL Server};SERVER=srv,1500" + resto;
    }
    void cadenaOdbc()
    {
        QFETCH(QByteArray, controlador);
        QFETCH(QString, servidor);
        QFETCH(int, segundos);
        QFETCH(QString, esperado);
        const Controlador c(controlador);
        // The server text goes through CadenaEmpresa first, so this checks the whole path from the
        // program's connection text to the ODBC string, not CadenaOdbc alone.
        QCOMPARE(ConexionOdbc::CadenaOdbc(DbGateway::CadenaEmpresa(servidor), segundos), esperado);
    }

    // The operator reads what failed in Spanish, then the driver's own text.
    void falloDeConexionExplicado_data()
    {
        // Each row pairs a driver message and its SQLSTATE with the Spanish sentence the
        // explanation must start with: unreachable server, rejected login, missing catalog,
        // missing driver library, or a generic failure.
        QTest::addColumn<QString>("controlador");
        QTest::addColumn<QString>("estado");
        QTest::addColumn<QString>("frase");
        QTest::newRow("inalcanzable") << "[FreeTDS][SQL Server]Unable to connect to data source" << "08001"
                                      << "No se pudo llegar al servidor de datos srvdatos";
        QTest::newRow("clave") << "[FreeTDS][SQL Server]Login failed for user 'zev'." << "28000"
                               << "El servidor de datos srvdatos rechazó el usuario y la contraseña";
        QTest::newRow("catalogo") << "[FreeTDS][SQL Server]Cannot open database \"BrevaluxionOne\" requested by the login."
                                  << "42000" << "El servidor de datos srvdatos no tiene el catálogo BrevaluxionOne";
        QTest::newRow("sin controlador") << "[unixODBC][Driver Manager]Can't open lib 'FreeTDS' : file not found" << "01000"
                                         << "El controlador ODBC";
        QTest::newRow("otro") << "[FreeTDS]algo raro" << "HY000" << "No se pudo abrir la conexión con el servidor de datos srvdatos";
    }
    void falloDeConexionExplicado()
    {
        QFETCH(QString, controlador);
        QFETCH(QString, estado);
        QFETCH(QString, frase);
        const QString texto =
            ConexionOdbc::FalloDeConexion(controlador, estado, QStringLiteral("srvdatos"), QStringLiteral("BrevaluxionOne"));
        // The prefix checks that the failure was classified; the suffix checks that the driver's
        // raw text is always appended after the fixed label.
        QVERIFY2(texto.startsWith(frase), qPrintable(texto));
        QVERIFY(texto.endsWith(QStringLiteral("El controlador dijo: ") + controlador));
    }

    void servidorQueNoResponde()
    {
        const Controlador c(QByteArray("FreeTDS"));
        DialogosPrueba dialogos;
        // A closed port on this machine: FreeTDS is refused at once.
        App().CadenaConexion = DbGateway::CadenaEmpresa(QStringLiteral("127.0.0.1,1"));
        // Times the attempt: a refused port must fail well inside the 10 seconds passed to
        // AbrirConexion.
        QElapsedTimer reloj;
        reloj.start();
        QVERIFY(!DbGateway::AbrirConexion(QStringLiteral("S"), 10));
        QVERIFY(reloj.elapsed() < 10000);
        QVERIFY(!DbGateway::Conectado());
        // The failure shows up both as a false return and as exactly one error dialog, which
        // DialogosPrueba records instead of showing.
        QCOMPARE(dialogos.mensajes().size(), 1);
        QCOMPARE(dialogos.ultimoTitulo(), QStringLiteral("Error"));
        // The dialog carries the driver's own tag and opens with the same unreachable-server
        // sentence as the 08001 row of falloDeConexionExplicado.
        QVERIFY2(dialogos.ultimoMensaje().contains(QLatin1String("[FreeTDS]")), qPrintable(dialogos.ultimoMensaje()));
        QVERIFY2(dialogos.ultimoMensaje().startsWith(QLatin1String("No se pudo llegar al servidor de datos 127.0.0.1")),
                 qPrintable(dialogos.ultimoMensaje()));
    }

    void lecturaPorOdbc()
    {
        QVERIFY2(SqliteOdbcInstalado(), "El controlador ODBC de SQLite no está instalado (scripts/setup instala libsqliteodbc)");
        QTemporaryDir dir;
        const QString archivo = dir.filePath(QStringLiteral("clientes.db"));
        CrearBase(archivo);
        // A raw ODBC string skips CadenaOdbc. The second argument is 0, the value that in
        // cadenaOdbc leaves out the Timeout key.
        ConexionOdbc conexion(QStringLiteral("DRIVER={SQLite3};Database=") + archivo, 0);
        const TablaDatos t = conexion.ejecutar(QStringLiteral("SELECT Codigo, Nombre, Limite, Alta, Nota FROM Clientes ORDER BY Codigo"));
        // Column names come back as written in the SELECT, in order.
        QCOMPARE(t.columnas, (QStringList{QStringLiteral("Codigo"), QStringLiteral("Nombre"), QStringLiteral("Limite"), QStringLiteral("Alta"),
                                          QStringLiteral("Nota")}));
        QCOMPARE(t.filas.size(), 2);
        // Wrapping the table in a Resultado exercises the same typed accessors the screens use,
        // starting on the first row.
        Resultado r(QSharedPointer<const TablaDatos>::create(t), true);
        // The lookup ignores case, since "codigo" finds "Codigo", and the integer column arrives
        // as a 64-bit integer.
        QCOMPARE(r.valor(QStringLiteral("codigo")).typeId(), int(QMetaType::LongLong));
        QCOMPARE(r.entero(QStringLiteral("Codigo")), 1);
        QCOMPARE(r.texto(QStringLiteral("Nombre")), QStringLiteral("FERRETERIA PEÑA"));
        QCOMPARE(r.numero(QStringLiteral("Limite")), 15000.5);
        QCOMPARE(r.fecha(QStringLiteral("Alta")), QDate(2024, 3, 5));
        QCOMPARE(r.texto(QStringLiteral("Nota")), QStringLiteral("O'Brien"));
        // Moves to the second row, where Nota is NULL and Limite is 0: a NULL must be reported as
        // null, and a stored zero must read as 0.0.
        r.siguiente();
        QVERIFY(r.esNulo(QStringLiteral("Nota")));
        QCOMPARE(r.numero(QStringLiteral("Limite")), 0.0);

        // No matching rows gives an empty table, not an error. A missing table throws, and an
        // unknown driver throws with the driver's name in the message.
        QVERIFY(conexion.ejecutar(QStringLiteral("SELECT Nombre FROM Clientes WHERE Codigo = 9")).filas.isEmpty());
        QVERIFY(!ErrorDe([&] { conexion.ejecutar(QStringLiteral("SELECT * FROM NoHay")); }).isEmpty());
        QVERIFY(ErrorDe([] { ConexionOdbc(QStringLiteral("DRIVER={NoExiste};Database=x"), 0); }).contains(QLatin1String("NoExiste")));
    }

    void gatewayPorOdbc()
    {
        QVERIFY2(SqliteOdbcInstalado(), "El controlador ODBC de SQLite no está instalado (scripts/setup instala libsqliteodbc)");
        // The SQLite driver takes the catalog as its file: the connection text of the program
        // reaches the file "BrevaluxionOne" in the current folder.
        QTemporaryDir dir;
        // The file is named after the catalog in the connection text, so the SQLite driver, which
        // treats the database as a file path, opens it relative to the current folder.
        CrearBase(dir.filePath(QStringLiteral("BrevaluxionOne")));
        const QString antes = QDir::currentPath();
        // The working folder is restored right after the operation and before any QVERIFY, so a
        // failing check cannot leave the process inside the temporary folder.
        QDir::setCurrent(dir.path());
        const Controlador c(QByteArray("SQLite3"));
        // Turns on recording of the SQL that is sent and clears earlier entries, so
        // ComandosEnviados holds only this test's statement.
        DbGateway::RegistrarComandos(true);
        DbGateway::LimpiarComandos();
        App().CadenaConexion = DbGateway::CadenaEmpresa(QStringLiteral("srvdatos"));
        QStringList nombres;
        // Operacion runs the lambda and reports whether it succeeded. The loop reads rows until
        // fin().
        const bool hecho = DbGateway::Operacion([&] {
            // Sql::Texto quotes the value and doubles its apostrophe; the last comparison checks
            // the exact text sent.
            for (Resultado r = DbGateway::Ejecutar(QStringLiteral("SELECT Nombre FROM Clientes WHERE Nombre <> ") + Sql::Texto(QStringLiteral("O'x")));
                 !r.fin(); r.siguiente())
                nombres << r.texto(QStringLiteral("Nombre"));
        });
        // The sent commands are read and recording is turned off before the checks, so a failed
        // check does not leave recording on.
        const QStringList enviados = DbGateway::ComandosEnviados();
        DbGateway::RegistrarComandos(false);
        QDir::setCurrent(antes);
        QVERIFY(hecho);
        QCOMPARE(nombres, (QStringList{QStringLiteral("FERRETERIA PEÑA"), QStringLiteral("TIENDA LA ESQUINA")}));
        QCOMPARE(enviados, QStringList{QStringLiteral("SELECT Nombre FROM Clientes WHERE Nombre <> 'O''x'")});
    }
};

QTEST_MAIN(TstGatewayOdbc)
#include "tst_gateway_odbc.moc"
