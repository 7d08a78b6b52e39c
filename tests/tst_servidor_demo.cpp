// The demo company and the cobros-sql tool: what an operator logging in to the demo finds, and
// the tool administrators and scripts use on a data folder.
#include "DialogosPrueba.h"
#include "ServidorPrueba.h"
#include "app/AppState.h"
#include "version.h"
#include "data/Correo.h"
#include "data/DbGateway.h"
#include "data/Rutinas.h"
#include "server/Instrucciones.h"
#include "server/Procedimientos.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <source_location>

namespace {


// Builds the login command the way the program sends it, with option '03' and module 'IK'. The
// tests pass it both to the tool and through Correr, and read the Error column of the answer,
// which is empty when the password matches.
QString Login(const QString& usuario, const QString& clave)
{
    return QStringLiteral("Exec zevGetUsuarios @Opcion='03', @IdUsuario=") + Sql::Texto(usuario) +
           QStringLiteral(", @Contrasena=") + Sql::Texto(clave) + QStringLiteral(", @Modulo='IK'");
}

// Runs one command on its own company connection, as the screens do; a failure fails the test
// where the helper was called.
Resultado Correr(const QString& comando, std::source_location lugar = std::source_location::current())
{
    // Stays default-constructed when the command fails, so a caller reading it after a failure
    // gets an empty result.
    Resultado r;
    // Intentar runs the lambda and returns the error text, empty on success; the lambda fills r by
    // reference.
    const QString error = DbGateway::Intentar([&] { r = DbGateway::Ejecutar(comando); });
    if (!error.isEmpty())
        QTest::qFail(qPrintable(comando + QStringLiteral(": ") + error), lugar.file_name(), int(lugar.line()));
    return r;
}

} // namespace

// Each test builds its own data folder or demo server and drops it when the test ends, and the
// tool tests run the built cobros-sql program as a separate process. They read its exit code, its
// standard output and its error text.
class TstServidorDemo : public QObject {
    Q_OBJECT
    std::unique_ptr<DialogosPrueba> dialogos_;

private slots:
    // The global application state and the dialog catcher are rebuilt for every test, so one
    // test's leftover state or message cannot leak into the next.
    void init()
    {
        App() = AppState{};
        dialogos_ = std::make_unique<DialogosPrueba>();
    }
    // A failure shows in the test instead of waiting on a message box.
    void cleanup()
    {
        // The message must be read before reset destroys the catcher that holds it.
        const QString mensaje = dialogos_->ultimoMensaje();
        dialogos_.reset();
        QVERIFY2(mensaje.isEmpty(), qPrintable(mensaje));
    }

    // Checking the executable first turns a missing build into a failure naming its path rather
    // than an unexplained exit code.
    void cobrosSqlCreaLaDemoYAtiendeElLogin()
    {
        QVERIFY2(QFileInfo(Herramienta()).isExecutable(), qPrintable(Herramienta()));
        UbicacionPrueba lugar;
        const QStringList donde = lugar.argumentos();
        // On success the tool's output mentions the administrator user sys.
        const Salida creada = CobrosSql(donde + QStringList{QStringLiteral("--init-demo")});
        QCOMPARE(creada.codigo, 0);
        QVERIFY(creada.salida.contains(QLatin1String("sys")));

        const Salida aceptado = CobrosSql(donde + QStringList{Login(QStringLiteral("sys"), QStringLiteral("demo"))});
        QCOMPARE(aceptado.codigo, 0);
        // The answer is tab-separated: a header line, then one line per row. An empty Error column
        // means the login was accepted; the user's name follows and ResetPassword is 0.
        QCOMPARE(aceptado.salida, QStringLiteral("Error\tUsuario\tResetPassword\n\tAdministrador del Sistema\t0\n"));
        const Salida rechazado = CobrosSql(donde + QStringList{Login(QStringLiteral("sys"), QStringLiteral("otra"))});
        // A wrong password fills the Error column and leaves Usuario empty.
        QCOMPARE(rechazado.salida, QStringLiteral("Error\tUsuario\tResetPassword\nContraseña incorrecta\t\t0\n"));

        // A company is never overwritten.
        const Salida otraVez = CobrosSql(donde + QStringList{QStringLiteral("--init-demo")});
        // A second --init-demo on the same folder exits with 2, the same code the tool gives for
        // bad arguments, and names the existing catalog.
        QCOMPARE(otraVez.codigo, 2);
        QVERIFY(otraVez.errores.contains(QStringLiteral("ya tiene el catálogo")));
    }

    // The tool speaks one language: its help, its version and its complaints are in Spanish.
    void cobrosSqlEnEspanol()
    {
        const Salida ayuda = CobrosSql({QStringLiteral("--help")});
        QCOMPARE(ayuda.codigo, 0);
        QVERIFY2(ayuda.salida.startsWith(QLatin1String("Uso: cobros-sql --data DIR")), qPrintable(ayuda.salida));
        // Each of these texts must appear in the help, including the two modes --init-demo and
        // --sql.
        for (const char* texto : {"Opciones:", "Muestra esta ayuda.", "Argumentos:", "--init-demo", "--sql", "instrucciones SQL del administrador"})
            QVERIFY2(ayuda.salida.contains(QString::fromUtf8(texto)), texto);
        // None of these English words may appear anywhere in the help.
        for (const char* ingles : {"Usage", "Options", "Displays", "Arguments"})
            QVERIFY2(!ayuda.salida.contains(QLatin1String(ingles)), ingles);
        const Salida version = CobrosSql({QStringLiteral("--version")});
        // COBROS_VERSION is joined to the literal at compile time, so the tool must report the
        // same version this test was built with.
        QVERIFY(version.salida.startsWith(QStringLiteral("cobros-sql " COBROS_VERSION)));
        const Salida mal = CobrosSql({QStringLiteral("--datos"), QStringLiteral("x")});
        QCOMPARE(mal.codigo, 2);
        // An unknown option exits with 2, and the exact message names it without its dashes.
        QCOMPARE(mal.errores, QStringLiteral("Opción desconocida: datos. Vea cobros-sql --help.\n"));
    }

    void cobrosSqlLeeComandosYReportaRechazos()
    {
        QVERIFY2(QFileInfo(Herramienta()).isExecutable(), qPrintable(Herramienta()));
        UbicacionPrueba lugar;
        const QStringList donde = lugar.argumentos();
        // --init creates empty catalogs, not the demo, which the script below fills itself.
        QCOMPARE(CobrosSql(donde + QStringList{QStringLiteral("--init")}).codigo, 0);
        // An administrator's script.
        const QByteArray datos = "-- datos de prueba\n"
                                 "INSERT INTO Parametros (Parametro, Valor) VALUES ('Nota', 'una\tdos')\n"
                                 "\n"
                                 "SELECT * FROM NoHay\n"
                                 "Select Parametro, Valor, NULL AS Nada From Parametros\n"
                                 "GO\n";
        const Salida administrador = CobrosSql(donde + QStringList{QStringLiteral("--sql")}, datos);
        // One failed statement makes the whole run exit with 1 even though the others succeeded.
        QCOMPARE(administrador.codigo, 1);
        // The error text depends on the backend: PostgreSQL reports a server error with the folded
        // lowercase name, and the other backend reports SQLite's "no such table".
        QCOMPARE(administrador.errores, UbicacionPrueba::EnPostgres() ? QStringLiteral("Error en el servidor: relation \"nohay\" does not exist\n")
                                                                      : QStringLiteral("Error en la instrucción: no such table: NoHay\n"));
        // The INSERT prints nothing. The tab inside a value is written as backslash-t so columns
        // stay split by real tabs, and a null prints as NULL.
        QCOMPARE(administrador.salida, QStringLiteral("Parametro\tValor\tNada\nNota\tuna\\tdos\tNULL\n"));

        // The program's commands.
        const QByteArray guion = "-- consultas del programa\n"
                                 "Exec zevNoExiste @Opcion='01'\n"
                                 "\n"
                                 "Select Valor From Parametros Where Parametro='Nota'\n"
                                 "GO\n"
                                 "Exec zevGetParametro @Parametro='Nota'\n";
        // Without --sql each line is a program command. The unknown procedure is reported on the
        // error stream and the two later commands still answer.
        const Salida s = CobrosSql(donde, guion);
        QCOMPARE(s.codigo, 1);
        QCOMPARE(s.errores, QStringLiteral("El procedimiento zevNoExiste no existe\n"));
        // Each command's answer is separated from the next by an empty line; zevGetParametro
        // answers a single Existe column.
        QCOMPARE(s.salida, QStringLiteral("Valor\nuna\\tdos\n\nExiste\n1\n"));

        // --comun with --sql takes statements as arguments. MONEDAS and Monedas reach the same
        // table, and only the SELECT prints.
        const Salida comun = CobrosSql(donde + QStringList{QStringLiteral("--comun"), QStringLiteral("--sql"),
                                                         QStringLiteral("INSERT INTO MONEDAS (CODIGO, MONEDA) VALUES ('GTQ', 'QUETZALES')"),
                                                         QStringLiteral("SELECT CODIGO FROM Monedas")});
        QCOMPARE(comun.codigo, 0);
        QCOMPARE(comun.salida, QStringLiteral("CODIGO\nGTQ\n"));

        // Without --data the tool exits with 2 before running anything.
        QCOMPARE(CobrosSql({QStringLiteral("SELECT 1")}).codigo, 2);
        QTemporaryDir dir;
        // A folder with no catalogs exits with 2, and the error names the folder.
        const Salida sinCatalogos = CobrosSql({QStringLiteral("--data"), dir.filePath(QStringLiteral("nada")), QStringLiteral("SELECT 1")});
        QCOMPARE(sinCatalogos.codigo, 2);
        QVERIFY(sinCatalogos.errores.contains(QLatin1String("nada")));
    }

    // An administrator's statements go straight to the catalog files with --sql; the same
    // statement as a command of the program is refused and changes nothing.
    void cobrosSqlInstruccionesDelAdministrador_data()
    {
        // Each row is one administrator statement, run once as a program command and once with
        // --sql.
        QTest::addColumn<QString>("instruccion");
        QTest::addColumn<QString>("consulta");   // what the instruction changes, read with --sql
        QTest::addColumn<QString>("despues");    // its answer after the instruction
        // The statement names the table through SISTEMA_ZEV.dbo while the check reads it through
        // sis; both must reach the same table for the row to pass.
        QTest::newRow("numero de serie") << "UPDATE SISTEMA_ZEV.dbo.CXC_TRANSACCIONES SET Correlativo = 0 WHERE CODIGO = 'RC'"
                                         << "SELECT Correlativo FROM sis.CXC_TRANSACCIONES WHERE CODIGO = 'RC'" << "Correlativo\n0\n";
        QTest::newRow("administrador") << "UPDATE Usuarios SET Administrador = 1 WHERE IdUsuario = 'cajero'"
                                       << "SELECT Administrador FROM sis.Usuarios WHERE IdUsuario = 'cajero'" << "Administrador\n1\n";
        QTest::newRow("aplicaciones") << "DELETE FROM CXC_ABONOS" << "SELECT COUNT(*) AS N FROM CXC_ABONOS" << "N\n0\n";
        QTest::newRow("parametro") << "INSERT INTO Parametros (Parametro, Valor) VALUES ('Nuevo', 'S')"
                                   << "SELECT Valor FROM Parametros WHERE Parametro = 'Nuevo'" << "Valor\nS\n";
    }
    void cobrosSqlInstruccionesDelAdministrador()
    {
        QFETCH(QString, instruccion);
        QFETCH(QString, consulta);
        QFETCH(QString, despues);
        // Demo content is needed so that cajero, series RC and applications exist for the rows to
        // change.
        UbicacionPrueba lugar(UbicacionPrueba::Contenido::Demo);
        const QStringList administrador = lugar.argumentos() + QStringList{QStringLiteral("--sql")};
        const Salida antes = CobrosSql(administrador + QStringList{consulta});
        QCOMPARE(antes.codigo, 0);
        // The answer before must differ from the expected one, or the test could not see whether
        // the statement had any effect.
        QVERIFY(antes.salida != despues);

        // Sent as a program command, the statement is refused with exit 1 and the shared refusal
        // text, and prints nothing.
        const Salida comando = CobrosSql(lugar.argumentos() + QStringList{instruccion});
        QCOMPARE(comando.codigo, 1);
        QCOMPARE(comando.errores, servidor::TextoInstruccionNoAdmitida() + QLatin1Char('\n'));
        QCOMPARE(comando.salida, QString());
        // The refusal left the catalogs as they were.
        QCOMPARE(CobrosSql(administrador + QStringList{consulta}).salida, antes.salida);

        // With --sql the same statement runs cleanly and produces the expected change.
        const Salida directa = CobrosSql(administrador + QStringList{instruccion});
        QCOMPARE(directa.codigo, 0);
        QCOMPARE(directa.errores, QString());
        QCOMPARE(CobrosSql(administrador + QStringList{consulta}).salida, despues);
    }

    // The tool answers the same procedures as the program: every procedure file registered in
    // both.
    void cobrosSqlTieneLosProcedimientos()
    {
        QVERIFY2(QFileInfo(Herramienta()).isExecutable(), qPrintable(Herramienta()));
        const Salida lista = CobrosSql({QStringLiteral("--procedimientos")});
        QCOMPARE(lista.codigo, 0);
        QCOMPARE(lista.errores, QString());
        // One procedure per line. SkipEmptyParts drops the empty piece after the final newline, so
        // the lines must equal the program's own list, in the same order.
        QCOMPARE(lista.salida.split(QLatin1Char('\n'), Qt::SkipEmptyParts), servidor::DescribirProcedimientos());
        // Each line gives the procedure name followed by its parameters, as in this example.
        QVERIFY(lista.salida.contains(QLatin1String("zevGetCobrosRecibos @Opcion='01', @Cxc_Transaccion\n")));
    }

    void usuariosDeLaDemo_data()
    {
        QTest::addColumn<QString>("usuario");
        QTest::addColumn<QStringList>("opciones");
        // An empty list stands for every option of the module.
        QTest::newRow("sys") << "sys" << QStringList{};
        QTest::newRow("cajero") << "cajero" << QStringList{QStringLiteral("KM2"), QStringLiteral("KM4"), QStringLiteral("KM5"), QStringLiteral("KM6"),
                                                          QStringLiteral("KM8"), QStringLiteral("KM9"), QStringLiteral("KR3"), QStringLiteral("KR6")};
        QTest::newRow("cobrador") << "cobrador"
                                  << QStringList{QStringLiteral("KM0"), QStringLiteral("KR0"), QStringLiteral("KR1"), QStringLiteral("KR2"),
                                                 QStringLiteral("KR3")};
    }
    void usuariosDeLaDemo()
    {
        QFETCH(QString, usuario);
        QFETCH(QStringList, opciones);
        // The in-process demo server answers the commands Correr sends through DbGateway.
        ServidorPrueba srv(ServidorPrueba::Contenido::Demo);
        // Every demo user logs in with "demo"; the uppercase form is refused, so the password
        // comparison is case-sensitive.
        QCOMPARE(Correr(Login(usuario, QStringLiteral("demo"))).texto(QStringLiteral("Error")), QString());
        QCOMPARE(Correr(Login(usuario, QStringLiteral("DEMO"))).texto(QStringLiteral("Error")), QStringLiteral("Contraseña incorrecta"));

        // The groups hold every option code of the module; each user sees the options granted.
        QStringList grupos;
        // Option 'A' lists the menu groups of module IK.
        for (Resultado r = Correr(QStringLiteral("Exec zevGetMenu @Opcion = 'A', @IdModulo = 'IK'")); !r.fin(); r.siguiente())
            grupos << r.texto(QStringLiteral("IdMenu"));
        QVERIFY(grupos.contains(QStringLiteral("XA")));
        QStringList vistas;
        for (const QString& grupo : std::as_const(grupos))
            for (Resultado r = Correr(QStringLiteral("Exec zevGetMenu @Opcion = 'B', @IdPadre = ") + Sql::Texto(grupo) +
                                      QStringLiteral(", @IdUsuario=") + Sql::Texto(usuario) + QStringLiteral(", @IdModulo = 'IK'"));
                 !r.fin(); r.siguiente())
                vistas << r.texto(QStringLiteral("IdMenu"));
        // Sorting makes the comparison independent of group and menu order; the expected lists are
        // written sorted.
        vistas.sort();
        const QStringList todas{QStringLiteral("KC0"), QStringLiteral("KC1"), QStringLiteral("KC2"), QStringLiteral("KC3"),
                                QStringLiteral("KM0"), QStringLiteral("KM1"), QStringLiteral("KM2"), QStringLiteral("KM3"),
                                QStringLiteral("KM4"), QStringLiteral("KM5"), QStringLiteral("KM6"), QStringLiteral("KM7"),
                                QStringLiteral("KM8"), QStringLiteral("KM9"), QStringLiteral("KR0"), QStringLiteral("KR1"), QStringLiteral("KR2"),
                                QStringLiteral("KR3"), QStringLiteral("KR4"), QStringLiteral("KR5"), QStringLiteral("KR6"),
                                QStringLiteral("KR7"), QStringLiteral("KS1")};
        QCOMPARE(vistas, opciones.isEmpty() ? todas : opciones);
        // For every option, zevPermisos must grant access exactly when the menu showed it, so the
        // menu and the permission check cannot disagree.
        for (const QString& opcion : todas) {
            const qint64 permitido = Correr(QStringLiteral("Exec zevPermisos @USUARIO=") + Sql::Texto(usuario) + QStringLiteral(", @IDMENU=") +
                                            Sql::Texto(opcion) + QStringLiteral(", @Especial=''"))
                                         .entero(QStringLiteral("ERROR"));
            QCOMPARE(permitido != 0, vistas.contains(opcion));
        }
    }

    void empresaDeLaDemo()
    {
        ServidorPrueba srv(ServidorPrueba::Contenido::Demo);
        Resultado empresa;
        // Intentar returns an empty string when the read succeeds.
        QCOMPARE(DbGateway::Intentar([&] { empresa = DbGateway::AbrirEstatico(QStringLiteral("SELECT * FROM SYSDATA")); }), QString());
        QCOMPARE(empresa.filas(), 1);
        QCOMPARE(empresa.texto(QStringLiteral("MONEDA_VENTA")), QStringLiteral("GTQ"));
        // The version recorded in the company data is fixed for the demo.
        QCOMPARE(empresa.texto(QStringLiteral("IKVER")), QStringLiteral("1.0.0.320"));
        const QString mascara = empresa.texto(QStringLiteral("ContaFormatoCuentas"));
        QVERIFY(!mascara.isEmpty());
        // Every account must fit the company's account mask; FormatoCuenta answers "Error" for one
        // that does not.
        for (Resultado r = Correr(QStringLiteral("Exec zevGetContaCuentas @Opcion='03', @Cuenta=''")); !r.fin(); r.siguiente())
            QVERIFY2(FormatoCuenta(r.texto(QStringLiteral("IdCuenta")), mascara) != QLatin1String("Error"),
                     qPrintable(r.texto(QStringLiteral("IdCuenta"))));

        // Option '03' gives the default currency, GTQ; option 'A' lists both currencies, and at
        // least five salespeople exist.
        QCOMPARE(Correr(QStringLiteral("Exec zevGetMonedas @Opcion='03'")).texto(QStringLiteral("IdMoneda")), QStringLiteral("GTQ"));
        QCOMPARE(Correr(QStringLiteral("Exec zevGetMonedas @OPCION='A'")).filas(), 2);
        QVERIFY(Correr(QStringLiteral("Exec zevGetVendedores @Opcion='B', @Consulta=''")).filas() >= 5);

        const Resultado clientes = Correr(QStringLiteral("Exec zevGetClientes @Opcion='04', @Consulta=''"));
        QCOMPARE(clientes.filas(), 200);
        // A tax number is 7 or 8 digits, a dash and a digit or K; for example 1234567-K matches.
        const QRegularExpression nit(QStringLiteral("^\\d{7,8}-[0-9K]$"));
        for (Resultado r = clientes; !r.fin(); r.siguiente())
            QVERIFY2(nit.match(r.texto(QStringLiteral("Nit"))).hasMatch(), qPrintable(r.texto(QStringLiteral("Nit"))));
        // Their e-mail addresses are at the reserved test domain only: most have one, some two,
        // a few none (the statements' run logs them as not sent).
        QHash<int, int> porCantidad;
        // Counts clients by how many addresses they have, and checks each address's form and
        // domain.
        for (Resultado r = Correr(QStringLiteral("Exec zevEnvioEstados @Opcion='C',@ClienteInicial='',@ClienteFinal=''")); !r.fin();
             r.siguiente()) {
            const QStringList direcciones = Correo::Direcciones(r.texto(QStringLiteral("Correo")));
            ++porCantidad[int(direcciones.size())];
            for (const QString& d : direcciones)
                QVERIFY2(Correo::DireccionValida(d) && d.endsWith(QLatin1String("@ejemplo.test")), qPrintable(d));
        }
        QVERIFY(porCantidad.value(0) > 0 && porCantidad.value(2) > 0 && porCantidad.value(1) > 150);
        // The clients with none, one or two addresses add up to all 200 clients.
        QCOMPARE(porCantidad.value(0) + porCantidad.value(1) + porCantidad.value(2), 200);

        // The cashier's receipt series, as the receipt screen lists them.
        QStringList series;
        // The same query as the receipt screen: receipt series (TIPO2 'R') with FORMA 2 that are
        // assigned to cajero, ordered by description.
        for (Resultado r = Correr(QStringLiteral("SELECT CODIGO, CODIGO + '-' + DESCRIPCION AS DESCRIPCION FROM SISTEMA_ZEV.dbo.CXC_TRANSACCIONES "
                                                 "WHERE TIPO2 = 'R' AND CODIGO IN (SELECT CODIGO FROM Sistema_Zev.dbo.CXC_TRANSACCIONES_USUARIOS "
                                                 "WHERE USUARIO='cajero') AND FORMA = 2 ORDER BY DESCRIPCION"));
             !r.fin(); r.siguiente())
            series << r.texto(QStringLiteral("CODIGO"));
        QCOMPARE(series, (QStringList{QStringLiteral("RC"), QStringLiteral("RD")}));

        // These tables are read straight from the server with no procedure in between; each must
        // hold at least one row.
        for (const char* tabla : {"BANCOS_CUENTAS", "BANCOS_MOVIMIENTOS", "CAJAS_CONCEPTOS", "MENSAJEROS", "DESPACHOS",
                                  "DESPACHOS_DOCUMENTOS", "LLAMADAS", "CXC_MOTIVOS_REVERSION", "CXC_MOTIVOS_RECHAZOS", "BANCOS",
                                  "RECIBOS_EFECTIVO", "RECIBOS_CHEQUES", "Parametros"})
            QVERIFY2(srv.consulta(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(tabla)).filas[0][0].toLongLong() > 0, tabla);
    }

    void saldosDeLaDemo()
    {
        ServidorPrueba srv(ServidorPrueba::Contenido::Demo);
        // Open invoices in every aging bracket: current, 1-30, 31-60, 61-90 and over 90 days.
        QSet<int> tramos;
        const QDate hoy = QDate::currentDate();
        for (const auto& f : srv.consulta(QStringLiteral("SELECT Vence FROM CXC_DOCUMENTOS WHERE Tipo = 'C' AND Saldo > 0")).filas) {
            // Positive means overdue by that many days; an invoice due tomorrow gives -1.
            const qint64 vencido = f[0].toDateTime().date().daysTo(hoy);
            // For example, 45 days overdue gives bracket 2, and anything not yet due gives 0.
            tramos << (vencido <= 0 ? 0 : vencido <= 30 ? 1 : vencido <= 60 ? 2 : vencido <= 90 ? 3 : 4);
        }
        // All five brackets must be present.
        QCOMPARE(tramos.size(), 5);

        // Every balance is the value less what was applied: to a charge, from a credit.
        const servidor::Tabla descuadres = srv.consulta(QStringLiteral(
            "SELECT d.CXC_Transaccion, d.Numero FROM CXC_DOCUMENTOS d WHERE ABS(d.Valor - d.Saldo - "
            "CASE d.Tipo WHEN 'C' THEN (SELECT IFNULL(SUM(Valor), 0) FROM CXC_ABONOS a WHERE a.CXC_Transaccion_Abo = d.CXC_Transaccion AND a.Numero_Abo = d.Numero) "
            "ELSE (SELECT IFNULL(SUM(Valor), 0) FROM CXC_ABONOS a WHERE a.CXC_Transaccion = d.CXC_Transaccion AND a.Numero = d.Numero) END) > 0.005"));
        QCOMPARE(descuadres.filas.size(), 0);
        // No document may hold a negative balance.
        QCOMPARE(srv.consulta(QStringLiteral("SELECT COUNT(*) FROM CXC_DOCUMENTOS WHERE Saldo < 0")).filas[0][0].toLongLong(), 0);
        // A receipt's lines add up to its value.
        QCOMPARE(srv.consulta(QStringLiteral(
                                  "SELECT COUNT(*) FROM CXC_DOCUMENTOS d WHERE d.CXC_Transaccion IN ('RC', 'RD') AND ABS(d.Valor - "
                                  "(SELECT IFNULL(SUM(Total), 0) FROM RECIBOS_EFECTIVO e WHERE e.CXC_Transaccion = d.CXC_Transaccion AND e.Numero = d.Numero) - "
                                  "(SELECT IFNULL(SUM(Total), 0) FROM RECIBOS_CHEQUES c WHERE c.CXC_Transaccion = d.CXC_Transaccion AND c.Numero = d.Numero)) > 0.005"))
                     .filas[0][0].toLongLong(),
                 0);
    }

    // Three years of history for the reports: each year has invoices in both currencies, receipts
    // and credit notes applied to them, and the salespeople share the open invoices.
    void historiaDeLaDemo()
    {
        ServidorPrueba srv(ServidorPrueba::Contenido::Demo);
        const QDate hoy = QDate::currentDate();
        // Year anio covers the span after the date anio years ago up to the date anio-1 years ago;
        // for anio 1 that is the last twelve months, today included.
        for (int anio = 1; anio <= 3; ++anio) {
            const QString rango = QStringLiteral(" WHERE Fecha > '%1' AND Fecha <= '%2'")
                                      .arg(hoy.addYears(-anio).toString(Qt::ISODate), hoy.addYears(1 - anio).toString(Qt::ISODate));
            const servidor::Tabla t = srv.consulta(QStringLiteral("SELECT IdMoneda, CXC_Transaccion, COUNT(*) FROM CXC_DOCUMENTOS") + rango +
                                                   QStringLiteral(" GROUP BY IdMoneda, CXC_Transaccion"));
            QHash<QString, qint64> cuantos;
            for (const auto& f : t.filas)
                cuantos[f[0].toString() + QLatin1Char('/') + f[1].toString()] = f[2].toLongLong();
            // Every year needs at least ten of each class: quetzal invoices, receipts and credit
            // notes, and dollar invoices and receipts.
            for (const char* clase : {"GTQ/FC", "GTQ/FE", "USD/FD", "GTQ/RC", "USD/RD", "GTQ/NC"})
                QVERIFY2(cuantos.value(QString::fromLatin1(clase)) >= 10, qPrintable(QStringLiteral("%1 in year -%2").arg(QString::fromLatin1(clase)).arg(anio)));
            // Each year must also hold more than a hundred applications.
            QVERIFY(srv.consulta(QStringLiteral("SELECT COUNT(*) FROM CXC_ABONOS") + rango).filas[0][0].toLongLong() > 100);
        }
        // Today's open invoices must be spread over at least five salespeople.
        QVERIFY(srv.consulta(QStringLiteral("SELECT COUNT(DISTINCT IdVendedor) FROM CXC_DOCUMENTOS WHERE Tipo = 'C' AND Saldo > 0"))
                    .filas[0][0].toLongLong() >= 5);
    }

    // The aging report of the demo as of today agrees, bracket by bracket and in each currency,
    // with the open balances of the ledger summed by their due dates (credit balances as negative
    // amounts in the bracket of their date).
    void antiguedadDeLaDemo_data()
    {
        QTest::addColumn<QString>("moneda");
        // The report number is a bit set: 1 selects what is owed, 2 selects credit balances, and 3
        // selects both.
        QTest::addColumn<int>("reporte");
        QTest::newRow("quetzales, lo adeudado") << "GTQ" << 1;
        QTest::newRow("quetzales, saldos a favor") << "GTQ" << 2;
        QTest::newRow("dolares, ambos") << "USD" << 3;
    }
    void antiguedadDeLaDemo()
    {
        QFETCH(QString, moneda);
        QFETCH(int, reporte);
        ServidorPrueba srv(ServidorPrueba::Contenido::Demo);
        const QDate hoy = QDate::currentDate();
        // Amounts are kept as whole cents so the totals compare exactly; a balance of 150.75
        // becomes 15075.
        QVector<qint64> esperado(5, 0);
        for (const auto& f : srv.consulta(QStringLiteral("SELECT Tipo, Vence, Saldo FROM CXC_DOCUMENTOS WHERE Estado = 'A' AND Saldo > 0 "
                                                         "AND IdMoneda = '%1'").arg(moneda)).filas) {
            const bool cargo = f[0].toString() == QLatin1String("C");
            // For report 2, for example, a charge fails the bit test and is skipped.
            if (!(reporte & (cargo ? 1 : 2)))
                continue;
            const qint64 vencido = f[1].toDateTime().date().daysTo(hoy);
            // The brackets are the same ones saldosDeLaDemo uses.
            const int tramo = vencido <= 0 ? 0 : vencido <= 30 ? 1 : vencido <= 60 ? 2 : vencido <= 90 ? 3 : 4;
            // Credit balances are subtracted, matching the report, which shows them as negative
            // amounts.
            esperado[tramo] += (cargo ? 1 : -1) * qRound64(f[2].toDouble() * 100);
        }
        QVector<qint64> informe(5, 0);
        // The report's columns, in bracket order from 0 to 4.
        const QStringList columnas{"A0", "A30", "A60", "A90", "A120"};
        // The report runs as of today with every bracket turned on and an empty client range. Each
        // row's columns are added into the bracket totals, in cents.
        for (Resultado r = Correr(QStringLiteral("EXEC zevAntiguedad @FECHA='%1',@CLIENTE_INICIAL='',@CLIENTE_FINAL='',@MONEDA='%2',"
                                                 "@REPORTE=%3,@JURIDICO=0,@OPSELECT='C',@D0=1,@D30=1,@D60=1,@D90=1,@D120=1,"
                                                 "@Exporta='S',@TipoReporte=1,@Interno=1")
                                      .arg(hoy.toString(Qt::ISODate), moneda)
                                      .arg(reporte));
             !r.fin(); r.siguiente())
            for (int t = 0; t < 5; ++t)
                informe[t] += qRound64(r.numero(columnas[t]) * 100);
        QCOMPARE(informe, esperado);
        // At least one bracket must be nonzero, or two empty reports would agree without proving
        // anything.
        QVERIFY(std::count(esperado.cbegin(), esperado.cend(), 0) < 5);
    }
};

// The class is declared in this file with Q_OBJECT, so its moc output is included below.
QTEST_MAIN(TstServidorDemo)
#include "tst_servidor_demo.moc"
