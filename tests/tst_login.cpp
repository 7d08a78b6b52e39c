// Logging in: the login command, the company row, the version check, automatic login, and the
// refusals, against an embedded company fixture.
#include "DialogosPrueba.h"
#include "Pruebas.h"
#include "ServidorPrueba.h"
#include "app/AppState.h"
#include "app/frmCat_Conexiones.h"
#include "app/frmMenu.h"
#include "app/fLogin.h"
#include "kit/ComboMultiple.h"
#include "kit/Controles.h"
#include "data/DbGateway.h"
#include "data/Ini.h"
#include "kit/Pantallas.h"
#include "kit/zCommon.h"

#include <QBuffer>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTemporaryDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QLabel>
#include <QtTest>

// Every test slot starts from a fresh AppState whose program folder is the temporary directory
// `programa`. That folder is shared by all the slots, so each test rewrites Vrak.ini there before
// it opens the login.
class TstLogin : public QObject {
    Q_OBJECT
    QTemporaryDir programa;

    // Vrak.ini with two connections: a web-service one and the fixture, or the fixture second.
    void conexiones(const ServidorPrueba& srv, bool webPrimero = false)
    {
        // The file is removed first, so the login sees only the keys written below and no
        // connection left by an earlier slot.
        const QString ini = programa.filePath(QStringLiteral("Vrak.ini"));
        QFile::remove(ini);
        // CONEXIONES holds the count. With two entries, list rows 0 and 1 are CONEXION1 and
        // CONEXION2, which is why the refusal in ingresoAutomaticoPosicionInexistente reads "de 0
        // a 1".
        EscribirIni(ini, "GENERAL", "CONEXIONES", "2");
        EscribirIni(ini, "CONEXION1", "NOMBRE", webPrimero ? "Por Web" : "Distribuidora Demo");
        EscribirIni(ini, "CONEXION1", "SERVER", webPrimero ? "http-solo" : srv.servidor());
        // Only the first entry gets a WEBSERVICE key. Set to "1", it makes row 0 the connection
        // that conexionWebServiceNoSeIntenta expects to be refused without any command.
        EscribirIni(ini, "CONEXION1", "WEBSERVICE", webPrimero ? "1" : "0");
        // Row 1 is the same server under another name, so the status bar shows which row was
        // chosen: ingresoCorrecto picks row 1 and expects "Sucursal Norte".
        EscribirIni(ini, "CONEXION2", "NOMBRE", "Sucursal Norte");
        EscribirIni(ini, "CONEXION2", "SERVER", srv.servidor());
    }

    // Seeds the company data with one SYSDATA row whose IKVER is `version`, the user ana with the
    // password "clave", and the menu. The default version equals App().VersionPrograma, so no
    // update is started; an empty `version` is stored as ''.
    void empresa(const ServidorPrueba& srv, const QString& version = QStringLiteral("1.0.0.320"))
    {
        srv.empresa(QStringLiteral("INSERT INTO SYSDATA (NOMCORP, MONEDA_VENTA, LOGO_INDEX, ContaFormatoCuentas, IKVER) "
                                   "VALUES ('Distribuidora Demo, S.A.', 'GTQ', 5, NULL, '%1')").arg(version));
        srv.agregarUsuario(QStringLiteral("ana"), QStringLiteral("Ana Pérez"), QStringLiteral("clave"));
        srv.agregarMenu();
    }

    // The login is created on the heap with no parent and left for cleanup's CerrarVentanas to
    // close. A successful login may destroy it, which is why ingresoCorrecto holds it in a
    // QPointer.
    fLogin* abrirLogin()
    {
        auto* login = new fLogin;
        login->show();
        return login;
    }

    // The fields and the connection row are set before the click, because the click is what starts
    // the login. The row index is 0-based, so the default 0 is CONEXION1.
    void ingresar(fLogin* login, const QString& usuario, const QString& clave, int conexion = 0)
    {
        login->tUsuario->setText(usuario);
        login->tClave->setText(clave);
        login->IdConexion->elegirFila(conexion);
        QTest::mouseClick(login->cLogIn, Qt::LeftButton);
    }

private slots:
    // Resetting AppState keeps the user, company and automatic-login arguments from leaking
    // between slots. CodigoModulo 'IK' is the value expected as @Modulo and @IdModulo in the
    // commands.
    void init()
    {
        App() = AppState{};
        App().CarpetaPrograma = programa.path();
        App().VersionPrograma = QStringLiteral("1.0.0.320");
        App().CodigoModulo = QStringLiteral("IK");
    }
    void cleanup() { CerrarVentanas(); }

    // The first start, with no company in the list, says so and offers the demo: made in the
    // user's data folder, added to the list and selected; sys logs into it.
    void primerInicio()
    {
        // This uses a separate, empty program folder with no Vrak.ini, so the login finds no
        // company and shows the first-start controls.
        QTemporaryDir carpeta;
        App().CarpetaPrograma = carpeta.path();
        // Qt's test mode moves writableLocation to a test folder, so the demo is created away from
        // the user's real data. It is switched off again at the end of the slot.
        QStandardPaths::setTestModeEnabled(true);
        const QString demo = QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath(QStringLiteral("demo"));
        // A demo left by an earlier run is deleted, so the file check below proves that this click
        // created it.
        QDir(demo).removeRecursively();
        DialogosPrueba dialogos;
        auto* login = new fLogin;
        login->show();
        QVERIFY(QTest::qWaitForWindowActive(login));
        QVERIFY(login->lSinEmpresas->isVisible());
        QVERIFY(login->cDemo->isVisible());
        QTest::mouseClick(login->cDemo, Qt::LeftButton);
        QCOMPARE(dialogos.ultimoTitulo(), QStringLiteral("Info"));
        QVERIFY(QFileInfo::exists(QDir(demo).filePath(QStringLiteral("BrevaluxionOne.db"))));
        QCOMPARE(login->IdConexion->count(), 1);
        QCOMPARE(login->IdConexion->texto(), QStringLiteral("Distribuidora Demo"));
        // The new company is written to Vrak.ini as a "sqlite:" server pointing at the demo
        // folder.
        QCOMPARE(LeerIni(carpeta.filePath(QStringLiteral("Vrak.ini")), QStringLiteral("CONEXION1"), QStringLiteral("SERVER"), QString()),
                 QStringLiteral("sqlite:") + demo);
        QVERIFY(!login->cDemo->isVisible());
        login->tUsuario->setText(QStringLiteral("sys"));
        login->tClave->setText(QStringLiteral("demo"));
        QTest::mouseClick(login->cLogIn, Qt::LeftButton);
        // QTRY polls while the event loop runs, because the menu may appear only after queued work
        // has finished.
        QTRY_VERIFY(login->menu() && login->menu()->isVisible());
        // Windows and the database connection are closed before the demo folder is deleted. Test
        // mode is then restored so later slots see normal paths.
        CerrarVentanas();
        DbGateway::CerrarConexion();
        QDir(demo).removeRecursively();
        QStandardPaths::setTestModeEnabled(false);
    }

    // The login sends its commands in order, fills AppState and shows the menu.
    void ingresoCorrecto()
    {
        ServidorPrueba srv;
        empresa(srv);
        // ResetPassword = 1 in the system data is expected to come back as app.CambiarClave being
        // true.
        srv.sistema(QStringLiteral("UPDATE Usuarios SET ResetPassword = 1 WHERE IdUsuario = 'ana'"));
        conexiones(srv);
        DialogosPrueba dialogos;
        QPointer<fLogin> login = abrirLogin();
        ingresar(login, QStringLiteral("ana"), QStringLiteral("clave"), 1);
        // If any dialog appeared, QVERIFY2 prints the last message text, so a failure shows its
        // reason.
        QVERIFY2(dialogos.mensajes().isEmpty(), qPrintable(dialogos.ultimoMensaje()));
        // This pins the exact order: the credentials check, then the menu groups, the company row,
        // the LastLogin update and finally the version read. Any reordering or extra command fails
        // the comparison.
        QCOMPARE(srv.comandos(), (QStringList{
            QStringLiteral("Exec zevGetUsuarios @Opcion='03', @IdUsuario='ana', @Contrasena='clave', @Modulo='IK'"),
            QStringLiteral("Exec zevGetMenu @Opcion = 'A', @IdModulo = 'IK'"),
            QStringLiteral("SELECT * FROM SYSDATA"),
            QStringLiteral("Update Usuarios Set LastLogin=GetDate() Where IdUsuario='ana'"),
            QStringLiteral("SELECT IKVER FROM SYSDATA")}));
        const AppState& app = App();
        QCOMPARE(app.UsuarioActual, QStringLiteral("ana"));
        QCOMPARE(app.NombreUsuario, QStringLiteral("Ana Pérez"));
        QCOMPARE(app.ServidorActual, srv.servidor());
        QVERIFY(app.CambiarClave);
        QCOMPARE(app.NombreEmpresa, QStringLiteral("Distribuidora Demo, S.A."));
        QCOMPARE(app.MonedaVenta, QStringLiteral("GTQ"));
        QCOMPARE(app.IndiceLogo, 5);
        QCOMPARE(app.FormatoCuentas, QString());
        // The company connection string points at BrevaluxionOne and the common one at
        // Sistema_Zev, both built from the same server.
        QCOMPARE(app.CmdUsuariosDisponibles, QStringLiteral("EXEC zevGetUsuarios @OPCION='C'"));
        QCOMPARE(app.CadenaConexion, DbGateway::CadenaEmpresa(srv.servidor()));
        QVERIFY(app.CadenaConexion.contains(QStringLiteral("Initial Catalog=BrevaluxionOne")));
        QVERIFY(app.CadenaComun.contains(QStringLiteral("Initial Catalog=Sistema_Zev")));
        frmMenu* menu = VentanaVisible<frmMenu>();
        QVERIFY(menu);
        QCOMPARE(menu->SBMain->panel(1), QStringLiteral("Ana Pérez"));
        QCOMPARE(menu->SBMain->panel(2), QStringLiteral("Sucursal Norte"));
        QCOMPARE(menu->SBMain->panel(3), QStringLiteral("1.0.0.320"));
        // After a successful login the window may be hidden or destroyed. The QPointer becomes
        // null if it is deleted, so both outcomes pass.
        QTRY_VERIFY(!login || !login->isVisible());
        // A non-null LastLogin proves that the Update was actually executed, not just recorded as
        // sent.
        const auto filas = srv.consulta(QStringLiteral("SELECT LastLogin FROM Usuarios WHERE IdUsuario = 'ana'"));
        QVERIFY(!filas.filas.first().first().isNull());
    }

    void ingresoRechazado_data()
    {
        QTest::addColumn<QString>("usuario");
        QTest::addColumn<QString>("clave");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("clave equivocada") << "ana" << "otra" << "Contraseña incorrecta";
        QTest::newRow("usuario inexistente") << "nadie" << "clave" << "El usuario nadie no existe";
        // A password with quotes and SQL text must get the same refusal as any other wrong
        // password.
        QTest::newRow("comilla en la clave") << "ana" << "x' OR '1'='1" << "Contraseña incorrecta";
    }
    void ingresoRechazado()
    {
        QFETCH(QString, usuario);
        QFETCH(QString, clave);
        QFETCH(QString, mensaje);
        ServidorPrueba srv;
        empresa(srv);
        conexiones(srv);
        DialogosPrueba dialogos;
        fLogin* login = abrirLogin();
        ingresar(login, usuario, clave);
        // Exactly one Error dialog appears and only the credentials check is sent. The login stays
        // enabled with the typed values kept, no menu opens and no current user is set.
        QCOMPARE(dialogos.mensajes().size(), 1);
        QCOMPARE(dialogos.ultimoTitulo(), QStringLiteral("Error"));
        QCOMPARE(dialogos.ultimoMensaje(), mensaje);
        QCOMPARE(srv.comandos().size(), 1);
        QVERIFY(login->isVisible());
        QVERIFY(login->isEnabled());
        QCOMPARE(login->tUsuario->text(), usuario);
        QCOMPARE(login->tClave->text(), clave);
        QVERIFY(!VentanaVisible<frmMenu>());
        QVERIFY(App().UsuarioActual.isEmpty());
    }

    void usuarioSinModulo()
    {
        ServidorPrueba srv;
        empresa(srv);
        // Without a UsuariosModulos row for ana, the login must be refused with one message and
        // stay on screen.
        srv.sistema(QStringLiteral("DELETE FROM UsuariosModulos WHERE IdUsuario = 'ana'"));
        conexiones(srv);
        DialogosPrueba dialogos;
        fLogin* login = abrirLogin();
        ingresar(login, QStringLiteral("ana"), QStringLiteral("clave"));
        QCOMPARE(dialogos.mensajes().size(), 1);
        QVERIFY(login->isVisible());
        QVERIFY(!VentanaVisible<frmMenu>());
    }

    // A newer version on the server starts the updater with its exact command line and ends the
    // program; the comparison is plain text, so "1.0.0.1000" is not newer than "1.0.0.320".
    void verificarVersion_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("actualiza");
        QTest::newRow("mas nueva") << "1.0.0.400" << true;
        QTest::newRow("mayor como numero, no como texto") << "1.0.0.1000" << false;
        QTest::newRow("igual") << "1.0.0.320" << false;
        // An empty IKVER, stored as '', does not count as newer and starts no update.
        QTest::newRow("vacia") << "" << false;
    }
    void verificarVersion()
    {
        QFETCH(QString, version);
        QFETCH(bool, actualiza);
        ServidorPrueba srv;
        empresa(srv, version);
        conexiones(srv);
        DialogosPrueba dialogos;
        fLogin* login = abrirLogin();
        ingresar(login, QStringLiteral("ana"), QStringLiteral("clave"), 1);
        // Only the recorded calls of type "programa", which are program launches, are kept for the
        // checks.
        QList<DialogosPrueba::Llamada> programas;
        for (const auto& l : dialogos.llamadas)
            if (l.tipo == QLatin1String("programa"))
                programas << l;
        if (actualiza) {
            QCOMPARE(programas.size(), 1);
            // The expected line is the native path of VrakUpdate in the program folder followed by
            // its switches. toNativeSeparators makes the path match the form used on the platform.
            const QString esperado = QDir::toNativeSeparators(programa.filePath(QStringLiteral("VrakUpdate"))) +
                                     QStringLiteral(" /s ") + srv.servidor() + QStringLiteral(" /m 8 /u ana /p clave /c 1");
            QCOMPARE(programas.first().texto, esperado);
            QCOMPARE(programas.first().botones, 1); // minimized
            // One termination and no menu mean the program ends instead of going on to the menu.
            QCOMPARE(dialogos.terminaciones(), 1);
            QVERIFY(!VentanaVisible<frmMenu>());
        } else {
            QVERIFY(programas.isEmpty());
            QCOMPARE(dialogos.terminaciones(), 0);
            QVERIFY(VentanaVisible<frmMenu>());
        }
    }

    // A refused automatic login shows the server's text; closing "Empresas" activates the login
    // again and the automatic login runs again.
    void ingresoAutomatico()
    {
        ServidorPrueba srv;
        empresa(srv);
        conexiones(srv);
        // These fields stand in for the command-line arguments: automatic login for ana with the
        // wrong password MALA, and connection position "1" given as text.
        App().AutoIngreso = true;
        App().ArgUsuario = QStringLiteral("ana");
        App().ArgClave = QStringLiteral("MALA");
        App().ArgConexion = QStringLiteral("1");
        DialogosPrueba dialogos;
        fLogin* login = abrirLogin();
        QVERIFY(QTest::qWaitForWindowActive(login));
        // The automatic login starts by itself once the window is active, so QTRY waits for its
        // single command.
        QTRY_COMPARE(srv.comandos().size(), 1);
        QCOMPARE(srv.comandos().first(),
                 QStringLiteral("Exec zevGetUsuarios @Opcion='03', @IdUsuario='ana', @Contrasena='MALA', @Modulo='IK'"));
        QCOMPARE(dialogos.mensajes().size(), 1);
        QCOMPARE(login->IdConexion->filaElegida(), 1);
        QCOMPARE(login->tClave->text(), QStringLiteral("MALA")); // put in directly, not filtered

        // While "Empresas" is open, the login is disabled. The password argument is corrected
        // meanwhile, so the automatic login that runs again on reactivation succeeds and opens the
        // menu.
        QTest::mouseClick(login->cEmpresas, Qt::LeftButton);
        auto* empresas = VentanaVisible<frmCat_Conexiones>();
        QVERIFY(empresas);
        QVERIFY(!login->isEnabled());
        App().ArgClave = QStringLiteral("clave");
        empresas->close();
        login->activateWindow();
        QTRY_VERIFY(VentanaVisible<frmMenu>());
        QCOMPARE(App().UsuarioActual, QStringLiteral("ana"));
    }

    // An automatic login on a position the list does not have says so and leaves the login
    // with its values; the program goes on.
    void ingresoAutomaticoPosicionInexistente()
    {
        ServidorPrueba srv;
        empresa(srv);
        conexiones(srv);
        App().AutoIngreso = true;
        App().ArgUsuario = QStringLiteral("ana");
        App().ArgClave = QStringLiteral("clave");
        // Position 5 does not exist in a list of only two rows.
        App().ArgConexion = QStringLiteral("5");
        DialogosPrueba dialogos;
        fLogin* login = abrirLogin();
        QTRY_COMPARE(dialogos.mensajes().size(), 1);
        QCOMPARE(dialogos.ultimoMensaje(), QStringLiteral("La empresa de la posición 5 no existe: la lista tiene 2 (de 0 a 1)"));
        // Nothing may reach the server when the position is refused.
        QVERIFY(srv.comandos().isEmpty());
        QVERIFY(login->isVisible());
        QVERIFY(login->isEnabled());
        QCOMPARE(login->tUsuario->text(), QStringLiteral("ana"));
        QCOMPARE(dialogos.terminaciones(), 0);
    }

    // The program ends only when it says so: closing an ordinary window (the message box of a
    // refused login, "Empresas") never ends it; closing the login is "Salir". Qt's own texts
    // read in Spanish and every window carries the program's icon.
    void programaPreparado()
    {
        // PrepararAplicacion sets application-wide state: no quitting when the last window closes,
        // a window icon and the Spanish translations checked below.
        PrepararAplicacion();
        QVERIFY(!QApplication::quitOnLastWindowClosed());
        QVERIFY(!QApplication::windowIcon().isNull());
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Sí"));
        QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Ver en:"));
        DialogosPrueba dialogos;
        fLogin* login = abrirLogin();
        // The password field is expected to mask its text with '*', read through the style hint
        // for that field.
        QVERIFY(login->tClave->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, login->tClave) == '*');
        // Closing the login is the program's "Salir", so it is counted as exactly one termination.
        login->close();
        QCOMPARE(dialogos.terminaciones(), 1);
    }

    void conexionWebServiceNoSeIntenta()
    {
        ServidorPrueba srv;
        // webPrimero puts the web-service entry at row 0, the row that ingresar picks below.
        conexiones(srv, true);
        DialogosPrueba dialogos;
        fLogin* login = abrirLogin();
        ingresar(login, QStringLiteral("ana"), QStringLiteral("clave"), 0);
        QCOMPARE(dialogos.ultimoMensaje(), QStringLiteral("No implementado"));
        QVERIFY(srv.comandos().isEmpty());
        QVERIFY(login->isVisible());
    }

    void servidorInalcanzable()
    {
        ServidorPrueba srv;
        const QString ini = programa.filePath(QStringLiteral("Vrak.ini"));
        QFile::remove(ini);
        // Only one connection exists here, and its sqlite folder does not exist.
        EscribirIni(ini, "GENERAL", "CONEXIONES", "1");
        EscribirIni(ini, "CONEXION1", "NOMBRE", "Perdida");
        EscribirIni(ini, "CONEXION1", "SERVER", "sqlite:" + programa.filePath(QStringLiteral("no-existe")));
        DialogosPrueba dialogos;
        fLogin* login = abrirLogin();
        ingresar(login, QStringLiteral("ana"), QStringLiteral("clave"));
        QCOMPARE(dialogos.mensajes().size(), 1);
        QCOMPARE(dialogos.ultimoTitulo(), QStringLiteral("Error"));
        // The message names the missing folder in native separators.
        QCOMPARE(dialogos.ultimoMensaje(),
                 QStringLiteral("No existe la carpeta de datos %1").arg(QDir::toNativeSeparators(programa.filePath(QStringLiteral("no-existe")))));
        QVERIFY(login->isVisible());
        QVERIFY(login->isEnabled());
        QVERIFY(!VentanaVisible<frmMenu>());
    }

    // The company's own logo goes to position 27; a stored value that is no picture leaves the
    // built-in one.
    void logoPropio()
    {
        ServidorPrueba srv;
        empresa(srv);
        // The LOGO column is filled with a 30x30 PNG written as a hex blob literal.
        srv.empresa(QStringLiteral("UPDATE SYSDATA SET LOGO = X'%1'")
                        .arg(QString::fromLatin1(ImagenPng(QSize(30, 30), Qt::darkGreen).toHex())));
        conexiones(srv);
        DialogosPrueba dialogos;
        ingresar(abrirLogin(), QStringLiteral("ana"), QStringLiteral("clave"));
        QCOMPARE(App().IndiceLogo, 27);
        // The entry "OX" in the icon list takes the stored picture's 30x30 size.
        QCOMPARE(Comun().ListaDeIconos.imagen(QStringLiteral("OX")).size(), QSize(30, 30));
    }
};

// QTEST_MAIN creates the application and runs every private slot, calling init before each one and
// cleanup after it.
QTEST_MAIN(TstLogin)
#include "tst_login.moc"
