// Start-up: the command-line switches, the program's identity and the login screen it shows.
#include "DialogosPrueba.h"
#include "app/AppState.h"
#include "app/Main.h"
#include "app/fLogin.h"
#include "data/Ini.h"

#include "kit/ComboMultiple.h"
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

class TstInicio : public QObject {
    Q_OBJECT
private slots:
    // Runs before every test function and every data row, so a default AppState keeps the values
    // one case parses out of the next.
    void init() { App() = AppState{}; }

    // Each row is a command line and the user, password, connection and auto-login flag it must
    // leave. The rows show that switch letters match in either case and with "-" or "/", that a
    // switch takes the next blank-separated word even when that word is another switch, that the
    // last repeated switch wins, that other words are skipped, that quotes are kept, and that
    // auto-login needs all three values.
    void recorridoDeSwitches_data()
    {
        QTest::addColumn<QString>("linea");
        QTest::addColumn<QString>("usuario");
        QTest::addColumn<QString>("clave");
        QTest::addColumn<QString>("conexion");
        QTest::addColumn<bool>("automatico");
        QTest::newRow("sin argumentos") << "" << "" << "" << "" << false;
        QTest::newRow("los tres") << "-u ana -p secreta -c 0" << "ana" << "secreta" << "0" << true;
        QTest::newRow("mayusculas y barras") << "-U Ana /P Clave -C 1" << "Ana" << "Clave" << "1" << true;
        QTest::newRow("sin conexion") << "-u ana -p secreta" << "ana" << "secreta" << "" << false;
        // The empty word between the two blanks becomes the user, so the user stays empty and
        // there is no auto-login even though -c is given.
        QTest::newRow("dos blancos tras -u") << "-u  ana -p x -c 0" << "" << "x" << "0" << false;
        QTest::newRow("switch repetido") << "-u uno -u dos -p x -c 2" << "dos" << "x" << "2" << true;
        // A switch with nothing after it leaves its value empty.
        QTest::newRow("switch al final") << "-u ana -p x -c" << "ana" << "x" << "" << false;
        QTest::newRow("no switches ignorados") << "foo -u ana bar -p x -c 0 baz" << "ana" << "x" << "0" << true;
        QTest::newRow("un switch toma el siguiente") << "-u -p -p x -c 0" << "-p" << "x" << "0" << true;
        QTest::newRow("comillas sin efecto") << "-u \"ana\" -p x -c 0" << "\"ana\"" << "x" << "0" << true;
    }
    void recorridoDeSwitches()
    {
        QFETCH(QString, linea);
        QFETCH(QString, usuario);
        QFETCH(QString, clave);
        QFETCH(QString, conexion);
        QFETCH(bool, automatico);
        // LeerLineaComando writes its results into App(), and the checks below read them from
        // there.
        LeerLineaComando(linea);
        QCOMPARE(App().ArgUsuario, usuario);
        QCOMPARE(App().ArgClave, clave);
        QCOMPARE(App().ArgConexion, conexion);
        QCOMPARE(App().AutoIngreso, automatico);
        // The module code is "IK" for every row, the empty line included.
        QCOMPARE(App().CodigoModulo, QStringLiteral("IK"));
    }

    void identidadYTitulo()
    {
        // An empty command line still sets the version fields that the title is built from.
        LeerLineaComando(QString());
        QCOMPARE(App().VersionPrograma, QStringLiteral("1.0.0.320"));
        QCOMPARE(App().FechaVersion, QStringLiteral("06-MAY-2025"));
        // The expected title is the module name, then 95 blanks, then the version and its date.
        const QString esperado = QStringLiteral("Brevaluxion Cobros ®") + QString(95, QLatin1Char(' ')) +
                                 QStringLiteral("Version: 1.0.0.320 del 06-MAY-2025");
        QCOMPARE(TituloLogin(), esperado);
    }

    // With no switches the login screen shows empty boxes and the first connection; values
    // given without a connection switch are not copied into the boxes.
    void pantallaDeLogin()
    {
        QTemporaryDir carpeta;
        // Pointing CarpetaPrograma at a temporary folder makes Main use the Vrak.ini written
        // there, as the ArchivoIni check confirms.
        App().CarpetaPrograma = carpeta.path();
        const QString ini = carpeta.filePath(QStringLiteral("Vrak.ini"));
        EscribirIni(ini, QStringLiteral("GENERAL"), QStringLiteral("CONEXIONES"), QStringLiteral("2"));
        EscribirIni(ini, QStringLiteral("CONEXION1"), QStringLiteral("NOMBRE"), QStringLiteral("Distribuidora Central"));
        EscribirIni(ini, QStringLiteral("CONEXION2"), QStringLiteral("NOMBRE"), QStringLiteral("Sucursal"));
        // While this object lives, the messages shown are recorded, and the ultimoTitulo and
        // ultimoMensaje checks read them back.
        DialogosPrueba dialogos;
        // A user and password without -c leave AutoIngreso false, so Main returns the visible
        // login window, which this test deletes.
        fLogin* login = Main(QStringLiteral("-u ana -p secreta"));
        QVERIFY(login->isVisible());
        QCOMPARE(login->windowTitle(), TituloLogin());
        QCOMPARE(login->Modulo->text(), QStringLiteral("Brevaluxion Cobros ®"));
        QVERIFY(login->tUsuario->text().isEmpty());
        QVERIFY(login->tClave->text().isEmpty());
        // The two connections written to the ini fill the combo, and the first one starts chosen.
        QCOMPARE(login->IdConexion->count(), 2);
        QCOMPARE(login->IdConexion->texto(), QStringLiteral("Distribuidora Central"));
        QCOMPARE(login->IdConexion->filaElegida(), 0);
        QCOMPARE(App().ArchivoIni, ini);
        delete login;
    }

    // The boxes take lower case as they are typed; empty boxes are refused with their messages.
    void ingresarSinDatos()
    {
        // No ini is written here, so the login starts with no connections.
        QTemporaryDir carpeta;
        App().CarpetaPrograma = carpeta.path();
        DialogosPrueba dialogos;
        fLogin login;
        login.show();
        QVERIFY(QTest::qWaitForWindowActive(&login));
        // The user box is checked before the password box, so an empty form gives the user message
        // first.
        QTest::mouseClick(login.cLogIn, Qt::LeftButton);
        QCOMPARE(dialogos.ultimoTitulo(), QStringLiteral("Error"));
        QCOMPARE(dialogos.ultimoMensaje(), QStringLiteral("Ingrese codigo de usuario"));
        login.tUsuario->setFocus();
        QTest::keyClicks(login.tUsuario, QStringLiteral("CaJeRo"));
        // Mixed-case typing is lowered as it arrives.
        QCOMPARE(login.tUsuario->text(), QStringLiteral("cajero"));
        QTest::mouseClick(login.cLogIn, Qt::LeftButton);
        QCOMPARE(dialogos.ultimoMensaje(), QStringLiteral("Ingrese su contraseña"));
        // The user box still has the focus after the password message.
        QCOMPARE(QApplication::focusWidget(), login.tUsuario);
    }
};

QTEST_MAIN(TstInicio)
#include "tst_inicio.moc"
