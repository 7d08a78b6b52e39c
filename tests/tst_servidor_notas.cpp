// Credit notes on the company server: stored as credit documents of their own series, applied
// like a receipt, numbered without gaps or repeats by two cashiers at once; refusals change
// nothing.
#include "ReciboPrueba.h"
#include "ServidorPrueba.h"

#include "server/Documentos.h"
#include "server/Sesion.h"

#include <QProcess>
#include <QTest>

namespace {

// Builds the command that stores a credit note for client 00001 in GTQ with a fixed date and
// fiscal reference; the tests pass number 0 and the server assigns the number. The value is pasted
// as written, so "10.005" reaches the server unrounded.
QString Nota(const QString& numero, const QString& valor, const QString& serie = QStringLiteral("NC"))
{
    return QStringLiteral("Exec zevSetCobrosRecibos @Opcion='11',@Numero=%1,@Cxc_transaccion='%2',@Fecha='2026-12-01',"
                          "@IdCliente='00001',@IdMoneda='GTQ',@Valor=%3,@IdUsuario='cajero',@Concepto='1',@Descripcion='devolucion',"
                          "@felSerie='A1B2',@felNumero='1001'")
        .arg(numero, serie, valor);
}

} // namespace

// Each test gets its own server, seeded with receipts and notes and a user cajero; every note
// command names that user.
class TstServidorNotas : public QObject {
    Q_OBJECT
    std::unique_ptr<ServidorPrueba> srv;
    std::unique_ptr<servidor::Sesion> s;

    QString error(const QString& comando) { return s->ejecutar(comando).valor(0, QStringLiteral("Error")).toString(); }
    // Reads one document's balance straight from the ledger table, as a double.
    double saldo(const char* serie, int numero)
    {
        return s->valor(QStringLiteral("SELECT Saldo FROM emp.CXC_DOCUMENTOS WHERE CXC_Transaccion = ? AND Numero = ?"),
                        {QString::fromLatin1(serie), numero})
            .toDouble();
    }
    // Fails with every imbalance the ledger check reports, joined by semicolons.
    void libroCuadra()
    {
        const QStringList descuadres = servidor::DescuadresDelLibro(*s);
        QVERIFY2(descuadres.isEmpty(), qPrintable(descuadres.join(QStringLiteral("; "))));
    }

private slots:
    void init()
    {
        srv = std::make_unique<ServidorPrueba>();
        SembrarRecibos(*srv);
        SembrarNotas(*srv);
        // Added before the session opens; the series lookup and every note command run as this
        // user.
        srv->agregarUsuario(QStringLiteral("cajero"), QStringLiteral("Cajero"), QStringLiteral("x"));
        s = std::make_unique<servidor::Sesion>(srv->carpeta(), servidor::Catalogo::Empresa);
    }
    void cleanup()
    {
        s.reset();
        srv.reset();
    }

    // A note of 250.00 applied to a balance of 400.00; its header reads back with its reference.
    void notaYSuAplicacion()
    {
        const servidor::Tabla series = s->ejecutar(QStringLiteral("Exec zevGetCXCTransacciones @Opcion='06', @IdUsuario='cajero'"));
        // cajero can use exactly one credit-note series.
        QCOMPARE(series.filas.size(), 1);
        QCOMPARE(series.valor(0, QStringLiteral("Descripcion")).toString(), QStringLiteral("NC-NOTAS DE CREDITO"));

        const servidor::Tabla grabada = s->ejecutar(Nota(QStringLiteral("0"), QStringLiteral("250")));
        QCOMPARE(grabada.valor(0, QStringLiteral("Error")).toString(), QString());
        // Number 0 asks for the next free number, which with the seeded notes is 41.
        QCOMPARE(grabada.valor(0, QStringLiteral("Numero")).toLongLong(), 41);
        // An unapplied note's balance is its whole value.
        QCOMPARE(saldo("NC", 41), 250.0);
        const servidor::Tabla cabecera = s->ejecutar(QStringLiteral("Exec zevGetCobrosRecibos @Opcion='02', @Cxc_Transaccion='NC', @Numero=41"));
        QCOMPARE(cabecera.valor(0, QStringLiteral("felSerie")).toString(), QStringLiteral("A1B2"));
        QCOMPARE(cabecera.valor(0, QStringLiteral("felNumero")).toString(), QStringLiteral("1001"));
        QCOMPARE(cabecera.valor(0, QStringLiteral("Notas")).toString(), QStringLiteral("devolucion"));
        QCOMPARE(cabecera.valor(0, QStringLiteral("Usuario")).toString(), QStringLiteral("cajero"));

        // Option 04 applies 250 of note NC 41 to invoice FA 510: the invoice drops from 400 to 150
        // and the note from 250 to 0.
        QCOMPARE(error(QStringLiteral("Exec zevSetCobrosRecibos @Opcion='04',@Cxc_Transaccion='NC',@Numero=41,@IdCliente='00001',"
                                      "@CCAbo='FA',@NumAbo=510,@Valor=250,@IdUsuario='cajero'")),
                 QString());
        QCOMPARE(saldo("FA", 510), 150.0);
        QCOMPARE(saldo("NC", 41), 0.0);
        libroCuadra();
    }

    void rechazos_data()
    {
        QTest::addColumn<QString>("comando");
        QTest::addColumn<QString>("error");
        // A receipt series is refused for a note even though the rest of the command is valid.
        QTest::newRow("serie de recibos") << Nota(QStringLiteral("0"), QStringLiteral("250"), QStringLiteral("RC"))
                                          << "La serie RC no es de notas de crédito";
        QTest::newRow("sin valor") << Nota(QStringLiteral("0"), QStringLiteral("0")) << "No se puede ingresar un documento sin valor";
        // Three decimals are refused rather than rounded; the message echoes the value as it was
        // sent.
        QTest::newRow("mas de dos decimales") << Nota(QStringLiteral("0"), QStringLiteral("10.005"))
                                              << "El valor de la nota (10.005) tiene más de dos decimales";
        // Only the client code is swapped, for one the seed does not hold.
        QTest::newRow("cliente inexistente") << QString(Nota(QStringLiteral("0"), QStringLiteral("10"))).replace(QStringLiteral("'00001'"),
                                                                                                            QStringLiteral("'99999'"))
                                             << "El cliente 99999 no existe";
    }
    void rechazos()
    {
        QFETCH(QString, comando);
        QFETCH(QString, error);
        // Counting every document before and after shows that a refusal stores nothing, in any
        // series.
        const qint64 antes = s->valor(QStringLiteral("SELECT COUNT(*) FROM emp.CXC_DOCUMENTOS")).toLongLong();
        QCOMPARE(this->error(comando), error);
        QCOMPARE(s->valor(QStringLiteral("SELECT COUNT(*) FROM emp.CXC_DOCUMENTOS")).toLongLong(), antes);
    }

    // Two cashiers storing notes at once take every number once, without gaps.
    void numeracionDeDosCajas()
    {
        QByteArray notas;
        // Ten identical lines, each a note asking for the next number.
        for (int i = 0; i < 10; ++i)
            notas += Nota(QStringLiteral("0"), QStringLiteral("5")).toUtf8() + '\n';
        // Two processes of the tool on the same data, each fed its ten notes on standard input;
        // closing the write channel ends that input so the tool can finish.
        QProcess a, b;
        for (QProcess* p : {&a, &b}) {
            p->start(Herramienta(), srv->argumentos());
            QVERIFY2(p->waitForStarted(), qPrintable(p->errorString()));
            p->write(notas);
            p->closeWriteChannel();
        }
        for (QProcess* p : {&a, &b}) {
            // Waits up to two minutes for each; a crash or a non-zero exit code fails the test
            // with the tool's error output.
            QVERIFY2(p->waitForFinished(120000) && p->exitStatus() == QProcess::NormalExit, qPrintable(p->readAllStandardError()));
            QCOMPARE(p->exitCode(), 0);
        }
        const servidor::Tabla numeros =
            s->consulta(QStringLiteral("SELECT MIN(Numero), MAX(Numero), COUNT(*), COUNT(DISTINCT Numero) FROM emp.CXC_DOCUMENTOS "
                                       "WHERE CXC_Transaccion = 'NC'"));
        // From 41 to 60 is 20 numbers, and 20 notes with 20 distinct numbers fill that range
        // exactly: no gaps and no repeats.
        QCOMPARE(numeros.filas[0][0].toLongLong(), 41);
        QCOMPARE(numeros.filas[0][1].toLongLong(), 60);
        QCOMPARE(numeros.filas[0][2].toLongLong(), 20);
        QCOMPARE(numeros.filas[0][3].toLongLong(), 20);
        libroCuadra();
    }
};

QTEST_GUILESS_MAIN(TstServidorNotas)
#include "tst_servidor_notas.moc"
