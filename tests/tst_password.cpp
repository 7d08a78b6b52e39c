// Changing the password.
#include "kit/Operacion.h"
#include "DialogosPrueba.h"
#include "Pruebas.h"
#include "ServidorPrueba.h"
#include "app/AppState.h"
#include "app/frmSys_Password.h"
#include "data/DbGateway.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

// Each test starts from the fresh server and application state built by init, and cleanup closes
// the windows, so no test depends on another having run first.
class TstPassword : public QObject {
    Q_OBJECT
    std::unique_ptr<ServidorPrueba> srv;

    // WA_DeleteOnClose makes closing the form delete it, so the returned pointer must not be used
    // once the form has closed.
    frmSys_Password* abrir()
    {
        auto* p = new frmSys_Password;
        p->setAttribute(Qt::WA_DeleteOnClose);
        p->show();
        return p;
    }
    // Logs in through the server's own login command: true when the password is accepted.
    bool ingresa(const QString& clave)
    {
        QString error;
        DbGateway::Operacion([&] {
            // Sql::Texto quotes the candidate password, so its blanks reach the server as typed;
            // an empty Error column counts as the login being accepted.
            error = DbGateway::Ejecutar(QStringLiteral("Exec zevGetUsuarios @Opcion='03', @IdUsuario='ana', @Contrasena=") +
                                        Sql::Texto(clave) + QStringLiteral(", @Modulo='IK'"))
                        .textoONulo(QStringLiteral("Error"));
        });
        return error.isEmpty();
    }

private slots:
    void init()
    {
        // Replacing AppState whole drops flags such as CambiarClave that an earlier test set.
        App() = AppState{};
        App().UsuarioActual = QStringLiteral("ana");
        srv = std::make_unique<ServidorPrueba>();
        // The stored password carries a leading and a trailing blank; cambioEnElServidor relies on
        // them to show that the current password is not trimmed.
        srv->agregarUsuario(QStringLiteral("ana"), QStringLiteral("Ana"), QStringLiteral(" vieja "));
    }
    void cleanup()
    {
        // Windows are closed while the server still exists, before it is released.
        CerrarVentanas();
        srv.reset();
    }

    void reglasAntesDeEnviar_data()
    {
        QTest::addColumn<QString>("anterior");
        QTest::addColumn<QString>("nueva");
        QTest::addColumn<QString>("repetida");
        QTest::addColumn<QString>("mensaje");
        QTest::addColumn<QString>("titulo");
        // " clave " trimmed equals the typed "clave", while the stored password is " vieja ", so
        // this rule is decided from the typed boxes alone, as the empty command list confirms.
        QTest::newRow("igual a la actual") << "clave" << " clave " << " clave " << "La clave no puede ser la misma que la actual" << "Error";
        // The two rules are expected under different dialog titles.
        QTest::newRow("no concuerda") << "clave" << "nueva1" << "nueva2" << "LA NUEVA CLAVE NO CONCUERDA" << "BrevaluxionCobros";
    }
    void reglasAntesDeEnviar()
    {
        QFETCH(QString, anterior);
        QFETCH(QString, nueva);
        QFETCH(QString, repetida);
        QFETCH(QString, mensaje);
        QFETCH(QString, titulo);
        DialogosPrueba dialogos;
        frmSys_Password* p = abrir();
        p->cAnterior->setText(anterior);
        p->cActual->setText(nueva);
        p->cActual2->setText(repetida);
        QTest::mouseClick(p->btActualizar, Qt::LeftButton);
        QCOMPARE(dialogos.ultimoMensaje(), mensaje);
        QCOMPARE(dialogos.ultimoTitulo(), titulo);
        // Neither rule reaches the server, and the form stays open for the operator to correct.
        QVERIFY(srv->comandos().isEmpty());
        QVERIFY(p->isVisible());
    }

    // The current password goes as typed, blanks included; the new one without them; a wrong
    // current password is refused and the new one works afterwards.
    void cambioEnElServidor()
    {
        DialogosPrueba dialogos;
        frmSys_Password* p = abrir();
        p->cAnterior->setText(QStringLiteral("vieja"));
        p->cActual->setText(QStringLiteral(" nueva "));
        p->cActual2->setText(QStringLiteral("nueva"));
        // Typed "vieja" lacks the stored blanks, so the server refuses; " nueva " and "nueva"
        // count as matching once the new password is trimmed.
        QTest::mouseClick(p->btActualizar, Qt::LeftButton);
        QCOMPARE(srv->comandos().last(),
                 QStringLiteral("Exec zevSetUsuarios @IDUSUARIO='ana', @CLAVE='vieja', @NUEVA='nueva', @OPCION='02'"));
        QCOMPARE(dialogos.ultimoMensaje(), QStringLiteral("CLAVE ACTUAL INVALIDA"));
        QVERIFY(p->isVisible());

        p->cAnterior->setText(QStringLiteral(" vieja "));
        QTest::mouseClick(p->btActualizar, Qt::LeftButton);
        QCOMPARE(srv->comandos().last(),
                 QStringLiteral("Exec zevSetUsuarios @IDUSUARIO='ana', @CLAVE=' vieja ', @NUEVA='nueva', @OPCION='02'"));
        // QTRY polls until no password form is visible after the accepted change.
        QTRY_VERIFY(!VentanaVisible<frmSys_Password>());
        // CambiarClave is false here, so a successful change ends nothing.
        QCOMPARE(dialogos.terminaciones(), 0);
        // ingresa checks the server itself: the trimmed new password logs in, and the old one,
        // blanks included, no longer does.
        QVERIFY(ingresa(QStringLiteral("nueva")));
        QVERIFY(!ingresa(QStringLiteral(" vieja ")));
    }

    // An operator who must change the password ends the program by leaving without a change;
    // a successful change clears that.
    void cambioObligatorio()
    {
        DialogosPrueba dialogos;
        App().CambiarClave = true;
        frmSys_Password* p = abrir();
        // With CambiarClave set, leaving through btRegresar asks for a termination, which
        // DialogosPrueba counts.
        QTest::mouseClick(p->btRegresar, Qt::LeftButton);
        QCOMPARE(dialogos.terminaciones(), 1);

        // A second form is needed because the first was left through btRegresar.
        frmSys_Password* otra = abrir();
        otra->cAnterior->setText(QStringLiteral(" vieja "));
        otra->cActual->setText(QStringLiteral("otra"));
        otra->cActual2->setText(QStringLiteral("otra"));
        QTest::mouseClick(otra->btActualizar, Qt::LeftButton);
        QVERIFY(!App().CambiarClave);
        // The count stays at 1: the successful change adds no termination.
        QCOMPARE(dialogos.terminaciones(), 1);
    }
};

QTEST_MAIN(TstPassword)
#include "tst_password.moc"
