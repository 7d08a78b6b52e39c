// The reasons for reversals on the company server: numbers the server gives, the description's
// rules, the audit of who created and changed a reason, and refusals that change nothing.
#include "ServidorPrueba.h"

#include "server/Sesion.h"

#include <QTest>

namespace {

// Gives the text in the Error column of a result's first row; every test here takes an empty text
// as success and compares a refusal's text word for word.
QString Error(const servidor::Tabla& t) { return t.valor(0, QStringLiteral("Error")).toString(); }

} // namespace

// Each test function, and each data row of rechazos, runs against a server made for it in init, so
// numbering starts again for every test and the first reason created gets number 1.
class TstServidorMotivos : public QObject {
    Q_OBJECT
    std::unique_ptr<ServidorPrueba> srv;
    // Session on the company catalog, opened in init over the test server's folder and released in
    // cleanup before the server.
    std::unique_ptr<servidor::Sesion> s;

    servidor::Tabla correr(const QString& comando) { return s->ejecutar(comando); }
    // The reasons as "code|description|active", in the list's order.
    QStringList lista(const QString& consulta = QString())
    {
        // An empty consulta lists every reason; the active flag is turned into 1 or 0 so whole
        // rows compare as text, e.g. an inactive reason 2 reads "2|Documento duplicado|0".
        QStringList r;
        const servidor::Tabla t = correr(QStringLiteral("EXEC zevGetCxCMotivosR @Opcion='01', @Consulta = '%1'").arg(consulta));
        for (const auto& f : t.filas)
            r << QStringLiteral("%1|%2|%3").arg(f[0].toString(), f[1].toString(), f[2].toBool() ? QStringLiteral("1") : QStringLiteral("0"));
        return r;
    }

private slots:
    // A new server and session for each test, so what one test creates never reaches another.
    void init()
    {
        srv = std::make_unique<ServidorPrueba>();
        s = std::make_unique<servidor::Sesion>(srv->carpeta(), servidor::Catalogo::Empresa);
    }
    // Releases the session before the server it was opened on.
    void cleanup()
    {
        s.reset();
        srv.reset();
    }

    // Created with the next number, listed by description, searched without regard to case,
    // changed and deleted; the audit names who and when.
    void altaCambioYBaja()
    {
        // The description is sent with blanks on both sides; the list below shows it trimmed, and
        // the lengths checked in rechazos count the trimmed text.
        const servidor::Tabla alta = correr(QStringLiteral(
            "Exec zevSetCxCMotivosR @Opcion='01',@MotivoReversion='  Error de digitacion ',@Estado=1,@IdUsuario='cajero'"));
        QCOMPARE(Error(alta), QString());
        QCOMPARE(alta.valor(0, QStringLiteral("IdMotivoReversion")).toLongLong(), 1);
        QCOMPARE(Error(correr(QStringLiteral("Exec zevSetCxCMotivosR @Opcion='01',@MotivoReversion='Documento duplicado',@Estado=0,"
                                             "@IdUsuario='sys'"))),
                 QString());
        // Listed by description, not by number: "Documento" sorts before "Error", so reason 2
        // comes first, and an inactive reason is still listed.
        QCOMPARE(lista(), (QStringList{QStringLiteral("2|Documento duplicado|0"), QStringLiteral("1|Error de digitacion|1")}));
        // The search text in capitals finds the lower-case description, so the filter ignores case
        // and matches part of the text.
        QCOMPARE(lista(QStringLiteral("DIGITA")), QStringList{QStringLiteral("1|Error de digitacion|1")});

        const servidor::Tabla uno = correr(QStringLiteral("Exec zevGetCxCMotivosR @Opcion='02', @IdMotivoReversion=1"));
        // Option 02 returns one reason with its audit columns, in this fixed order.
        QCOMPARE(uno.columnas, (QStringList{QStringLiteral("MotivoReversion"), QStringLiteral("Estado"), QStringLiteral("IdUsuarioCrea"),
                                            QStringLiteral("FechaCrea"), QStringLiteral("IdUsuarioModifica"), QStringLiteral("FechaModifica")}));
        QCOMPARE(uno.valor(0, QStringLiteral("IdUsuarioCrea")).toString(), QStringLiteral("cajero"));
        QVERIFY(uno.valor(0, QStringLiteral("FechaCrea")).toDateTime().isValid());
        // A reason that was never changed has no modifier and no change time; both come back as
        // null values.
        QVERIFY(!uno.valor(0, QStringLiteral("IdUsuarioModifica")).isValid());
        QVERIFY(!uno.valor(0, QStringLiteral("FechaModifica")).isValid());

        // The change adds an accent and deactivates the reason; the creator must survive it, while
        // the modifier and its time are filled in.
        QCOMPARE(Error(correr(QStringLiteral("Exec zevSetCxCMotivosR @Opcion='02',@IdMotivoReversion=1,@MotivoReversion='Error de digitación',"
                                             "@Estado=0,@IdUsuario='sys'"))),
                 QString());
        const servidor::Tabla cambiado = correr(QStringLiteral("Exec zevGetCxCMotivosR @Opcion='02', @IdMotivoReversion=1"));
        QCOMPARE(cambiado.valor(0, QStringLiteral("MotivoReversion")).toString(), QStringLiteral("Error de digitación"));
        QCOMPARE(cambiado.valor(0, QStringLiteral("Estado")).toBool(), false);
        QCOMPARE(cambiado.valor(0, QStringLiteral("IdUsuarioCrea")).toString(), QStringLiteral("cajero"));
        QCOMPARE(cambiado.valor(0, QStringLiteral("IdUsuarioModifica")).toString(), QStringLiteral("sys"));
        QVERIFY(cambiado.valor(0, QStringLiteral("FechaModifica")).toDateTime().isValid());

        // Deletion needs only the number, no user.
        QCOMPARE(Error(correr(QStringLiteral("Exec zevSetCxCMotivosR @Opcion='03', @IdMotivoReversion=2"))), QString());
        // After deleting 2, only 1 remains, with the text and state the change gave it.
        QCOMPARE(lista(), QStringList{QStringLiteral("1|Error de digitación|0")});
        // The next number is one above the highest there is.
        QCOMPARE(correr(QStringLiteral("Exec zevSetCxCMotivosR @Opcion='01',@MotivoReversion='Cheque sin fondos',@Estado=1,"
                                       "@IdUsuario='sys'"))
                     .valor(0, QStringLiteral("IdMotivoReversion"))
                     .toLongLong(),
                 2);
    }

    // What the server refuses, with its text; nothing changes.
    void rechazos_data()
    {
        QTest::addColumn<QString>("comando");
        QTest::addColumn<QString>("error");
        // Seven characters counting the blanks but three after trimming, so the minimum of five is
        // measured on the trimmed text.
        QTest::newRow("tres letras entre blancos") << "Exec zevSetCxCMotivosR @Opcion='01',@MotivoReversion='  abc  ',@Estado=1,@IdUsuario='sys'"
                                                   << "El largo minimo es de 5 caracteres";
        // 101 copies of one letter, one over the maximum; the message states the count.
        QTest::newRow("ciento un caracteres") << QStringLiteral("Exec zevSetCxCMotivosR @Opcion='01',@MotivoReversion='%1',@Estado=1,@IdUsuario='sys'")
                                                     .arg(QString(101, QLatin1Char('x')))
                                              << "La descripción del motivo tiene 101 caracteres; el máximo es 100";
        // rechazos first creates "Documento duplicado" as number 1, so the same words in capitals
        // collide; the message quotes the text as it was sent.
        QTest::newRow("repetido en otra letra") << "Exec zevSetCxCMotivosR @Opcion='01',@MotivoReversion='DOCUMENTO DUPLICADO',@Estado=1,@IdUsuario='sys'"
                                                << "Ya existe el motivo 1 con la descripción \"DOCUMENTO DUPLICADO\"";
        // Renaming number 2 to the description of number 1 is refused just as a new duplicate is.
        QTest::newRow("otro con la misma") << "Exec zevSetCxCMotivosR @Opcion='02',@IdMotivoReversion=2,@MotivoReversion='Documento duplicado',"
                                              "@Estado=1,@IdUsuario='sys'"
                                           << "Ya existe el motivo 1 con la descripción \"Documento duplicado\"";
        QTest::newRow("estado") << "Exec zevSetCxCMotivosR @Opcion='01',@MotivoReversion='Motivo nuevo',@Estado=2,@IdUsuario='sys'"
                                << "El estado del motivo debe ser 0 (inactivo) o 1 (activo)";
        QTest::newRow("sin usuario") << "Exec zevSetCxCMotivosR @Opcion='01',@MotivoReversion='Motivo nuevo',@Estado=1,@IdUsuario=''"
                                     << "Falta el usuario que graba el motivo";
        // Only numbers 1 and 2 exist in each row's server, so 9 is missing, for a change as for a
        // deletion.
        QTest::newRow("cambio de uno que no existe") << "Exec zevSetCxCMotivosR @Opcion='02',@IdMotivoReversion=9,@MotivoReversion='Motivo nuevo',"
                                                        "@Estado=1,@IdUsuario='sys'"
                                                     << "No existe el motivo de reversión 9";
        QTest::newRow("baja de uno que no existe") << "Exec zevSetCxCMotivosR @Opcion='03', @IdMotivoReversion=9"
                                                   << "No existe el motivo de reversión 9";
    }
    void rechazos()
    {
        QFETCH(QString, comando);
        QFETCH(QString, error);
        // Seeds two reasons into the new server, numbered 1 and 2 in this order; the expected
        // texts of the rows rely on that numbering.
        for (const char* motivo : {"Documento duplicado", "Error de digitacion"})
            QCOMPARE(Error(correr(QStringLiteral("Exec zevSetCxCMotivosR @Opcion='01',@MotivoReversion='%1',@Estado=1,@IdUsuario='sys'")
                                      .arg(QLatin1String(motivo)))),
                     QString());
        // Taken after seeding, so the comparison below sees only what the refused command did.
        const QStringList antes = lista();
        QCOMPARE(Error(correr(comando)), error);
        QCOMPARE(lista(), antes);
    }
};

QTEST_GUILESS_MAIN(TstServidorMotivos)
#include "tst_servidor_motivos.moc"
