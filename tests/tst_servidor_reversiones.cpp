// Reversals on the company server: a receipt reversed gives every invoice back what it paid, to
// the cent; what may not be reversed is refused and nothing changes; the ledger's rules hold
// after every command.
#include "ReciboPrueba.h"
#include "ServidorPrueba.h"

#include "server/Documentos.h"
#include "server/Sesion.h"

#include <QProcess>
#include <QTest>

// Each test slot starts from a fresh server seeded by init, in which receipt RC-101 is already
// spread over three invoices. The helpers below read that server through the session `s`.
class TstServidorReversiones : public QObject {
    Q_OBJECT
    std::unique_ptr<ServidorPrueba> srv;
    // This is a session on the company catalog, opened once the seed is in place.
    // carreraConUnaAplicacion closes it while the tool processes run and opens a new one to read
    // what they left.
    std::unique_ptr<servidor::Sesion> s;

    servidor::Tabla correr(const QString& comando) { return s->ejecutar(comando); }
    // This reads column Error of the first row. The tests expect an empty text from a command that
    // succeeded, and the refusal's text from one that did not.
    QString error(const QString& comando) { return correr(comando).valor(0, QStringLiteral("Error")).toString(); }
    double saldo(const QString& serie, int numero)
    {
        // Series and number are bound as positional parameters, in that order.
        return s->valor(QStringLiteral("SELECT Saldo FROM emp.CXC_DOCUMENTOS WHERE CXC_Transaccion = ? AND Numero = ?"), {serie, numero})
            .toDouble();
    }
    // Everything a refusal must leave as it was.
    QString estado()
    {
        QStringList partes;
        // The four queries cover every place a reversal writes: document state and balance, the
        // applications, the count of deleted applications and each receipt's deposit link. Each
        // query has a fixed ORDER BY, so two snapshots of unchanged data give the same string.
        for (const char* sql : {"SELECT CXC_Transaccion, Numero, Estado, Saldo FROM emp.CXC_DOCUMENTOS ORDER BY CXC_Transaccion, Numero",
                                "SELECT CXC_Transaccion_Abo, Numero_Abo, Valor FROM emp.CXC_ABONOS ORDER BY IdTabla",
                                "SELECT COUNT(*) FROM emp.CXC_ABONOS_ELIMINADOS", "SELECT IdMovBanco FROM emp.RECIBOS ORDER BY Numero"})
            for (const auto& fila : s->consulta(QString::fromLatin1(sql)).filas)
                for (const QVariant& v : fila)
                    partes << v.toString();
        // Every value goes into one space-joined string, so a single QCOMPARE catches a change
        // anywhere.
        return partes.join(QLatin1Char(' '));
    }
    void libroCuadra()
    {
        // The list of imbalances becomes the failure message, so a failing check names what no
        // longer balances.
        const QStringList descuadres = servidor::DescuadresDelLibro(*s);
        QVERIFY2(descuadres.isEmpty(), qPrintable(descuadres.join(QStringLiteral("; "))));
    }

private slots:
    // Receipt RC-101 of 600.00 of client 00001 applied to three invoices: 300.00 to FA-501,
    // 120.00 to FA-502 and 150.00 to FA-504; 30.00 left unapplied.
    void init()
    {
        // A new server for every slot, so no test sees rows another test changed.
        srv = std::make_unique<ServidorPrueba>();
        SembrarRecibos(*srv);
        // FA-504 is owed whole, at 200. Applying 150 of it leaves 50, and the reversal must bring
        // it back to 200.
        srv->empresa(QStringLiteral(
            "INSERT INTO CXC_DOCUMENTOS (CXC_Transaccion, Numero, Tipo, IdCliente, Fecha, Vence, IdMoneda, Valor, Saldo, FechaCrea)"
            "  VALUES ('FA', 504, 'C', '00001', '2026-11-10', '2026-12-10', 'GTQ', 200, 200, '2026-11-10 08:00:00');"));
        srv->agregarUsuario(QStringLiteral("cajero"), QStringLiteral("Cajero"), QStringLiteral("x"));
        // The trailing true gives jefe what tiposDeTransaccion shows: every type, where cajero
        // gets only RC.
        srv->agregarUsuario(QStringLiteral("jefe"), QStringLiteral("Jefe"), QStringLiteral("x"), {}, true);
        s = std::make_unique<servidor::Sesion>(srv->carpeta(), servidor::Catalogo::Empresa);
        // Option 01 creates the receipt header. Numero=0 lets the series number it, and every
        // later command addresses it as RC-101.
        QCOMPARE(error(QStringLiteral("Exec zevSetCobrosRecibos @Opcion='01',@Numero=0,@Cxc_transaccion='RC',@Fecha='2026-12-01',"
                                      "@IdCliente='00001',@IdMoneda='GTQ',@Valor=600,@IdUsuario='cajero',@Concepto='1',@Descripcion='',"
                                      "@IdBancoCuenta=0,@BoletaString='',@Boleta=0,@Efectivo=600,@TasaConta=1,@Cheques=0,"
                                      "@FechaBoleta='',@NuevaBoleta='N',@IgnoraBoleta='N'")),
                 QString());
        QCOMPARE(error(QStringLiteral("Exec zevSetCobrosRecibos @Opcion='02',@Cxc_transaccion='RC',@Numero=101,@IdMoneda='GTQ',"
                                      "@MonTran='GTQ',@Valor=600,@Tasa=1,@Total=600")),
                 QString());
        // These are three applications from the same receipt. 600 − 300 − 120 − 150 = 30 stays
        // unapplied, which the next line checks.
        for (const auto& [factura, valor] : {std::pair{501, "300"}, std::pair{502, "120"}, std::pair{504, "150"}})
            QCOMPARE(error(QStringLiteral("Exec zevSetCobrosRecibos @Opcion='04',@Cxc_Transaccion='RC',@Numero=101,@IdCliente='00001',"
                                          "@CCAbo='FA',@NumAbo=%1,@Valor=%2,@IdUsuario='cajero'")
                               .arg(factura)
                               .arg(QLatin1String(valor))),
                     QString());
        QCOMPARE(saldo(QStringLiteral("RC"), 101), 30.0);
        // The ledger is checked once the seed is done, so a later imbalance points to the test's
        // own command.
        libroCuadra();
    }
    void cleanup()
    {
        // The session goes first because it was opened on the server's folder.
        s.reset();
        srv.reset();
    }

    // The look-up shows the document; the reversal gives every invoice back what it paid and
    // voids the receipt, keeping who and when; a second reversal is refused.
    void reversionDeUnRecibo()
    {
        const servidor::Tabla documento =
            correr(QStringLiteral("Exec zevGetCxCReversiones @Opcion='01', @CxCTransaccion='RC', @Numero=101"));
        // The look-up answers with exactly these columns, in this order. An empty Error marks the
        // document as reversible.
        QCOMPARE(documento.columnas, (QStringList{QStringLiteral("Error"), QStringLiteral("Cliente"), QStringLiteral("Fecha"),
                                                  QStringLiteral("Moneda"), QStringLiteral("Valor"), QStringLiteral("Saldo"),
                                                  QStringLiteral("Usuario"), QStringLiteral("Fecha_Ingreso")}));
        QCOMPARE(documento.valor(0, QStringLiteral("Error")).toString(), QString());
        QCOMPARE(documento.valor(0, QStringLiteral("Cliente")).toString(), QStringLiteral("00001 - TIENDA LA ESQUINA"));
        QCOMPARE(documento.valor(0, QStringLiteral("Valor")).toDouble(), 600.0);
        QCOMPARE(documento.valor(0, QStringLiteral("Saldo")).toDouble(), 30.0);
        QCOMPARE(documento.valor(0, QStringLiteral("Usuario")).toString(), QStringLiteral("cajero"));

        // Each invoice gets back exactly what it paid. For example, FA-504 goes 50 + 150 = 200,
        // and the receipt's own balance drops from 30 to 0.
        QCOMPARE(error(QStringLiteral("Exec zevSetCxC @Opcion='01', @CCTran='RC', @CCNum=101, @IdUsuario='jefe'")), QString());
        QCOMPARE(saldo(QStringLiteral("FA"), 501), 800.0);
        QCOMPARE(saldo(QStringLiteral("FA"), 502), 120.0);
        QCOMPARE(saldo(QStringLiteral("FA"), 504), 200.0);
        QCOMPARE(saldo(QStringLiteral("RC"), 101), 0.0);
        const servidor::Tabla anulado = s->consulta(QStringLiteral(
            "SELECT Estado, IdUsuarioAnula, FechaAnula FROM emp.CXC_DOCUMENTOS WHERE CXC_Transaccion = 'RC' AND Numero = 101"));
        QCOMPARE(anulado.valor(0, QStringLiteral("Estado")).toString(), QStringLiteral("N"));
        QCOMPARE(anulado.valor(0, QStringLiteral("IdUsuarioAnula")).toString(), QStringLiteral("jefe"));
        QVERIFY(anulado.valor(0, QStringLiteral("FechaAnula")).toDateTime().isValid());
        QCOMPARE(s->valor(QStringLiteral("SELECT COUNT(*) FROM emp.CXC_ABONOS")).toInt(), 0);
        // The three applications are moved, not just deleted: each lands in CXC_ABONOS_ELIMINADOS
        // with jefe as the user who removed it.
        QCOMPARE(s->valor(QStringLiteral("SELECT COUNT(*) FROM emp.CXC_ABONOS_ELIMINADOS WHERE IdUsuarioElimina = 'jefe'")).toInt(), 3);
        libroCuadra();

        const QString yaRevertido = error(QStringLiteral("Exec zevGetCxCReversiones @Opcion='01', @CxCTransaccion='RC', @Numero=101"));
        // The look-up itself now refuses, naming who reversed the document. Only the start of the
        // text is compared because it ends with a date and time.
        QVERIFY2(yaRevertido.startsWith(QStringLiteral("El documento RC-101 ya fue revertido por jefe el ")), qPrintable(yaRevertido));
        const QString antes = estado();
        // A second reversal gives back the same text as the look-up and leaves the snapshot as it
        // was.
        QCOMPARE(error(QStringLiteral("Exec zevSetCxC @Opcion='01', @CCTran='RC', @CCNum=101, @IdUsuario='jefe'")), yaRevertido);
        QCOMPARE(estado(), antes);

        // The invoices, free of applications now, are reversed in turn.
        QCOMPARE(error(QStringLiteral("Exec zevSetCxC @Opcion='01', @CCTran='FA', @CCNum=504, @IdUsuario='jefe'")), QString());
        QCOMPARE(saldo(QStringLiteral("FA"), 504), 0.0);
        libroCuadra();
    }

    // What is refused, with its text; nothing changes.
    void rechazos_data()
    {
        // This is SQL run on the company catalog before the command; empty means none.
        QTest::addColumn<QString>("preparacion");   // SQL on the company catalog first
        QTest::addColumn<QString>("comando");
        QTest::addColumn<QString>("error");
        QTest::newRow("no existe") << "" << "Exec zevSetCxC @Opcion='01', @CCTran='RC', @CCNum=999, @IdUsuario='jefe'"
                                   << "No existe el documento RC-999";
        // FA-501 still carries RC-101's 300.00, so it is refused until that receipt is reversed.
        QTest::newRow("factura con abonos") << "" << "Exec zevSetCxC @Opcion='01', @CCTran='FA', @CCNum=501, @IdUsuario='jefe'"
                                            << "El documento FA-501 tiene abonos de RC-101: revierta primero esos documentos o elimine sus abonos";
        // The deposit row with Estado 'X' is the one the expected text calls reconciled. Linking
        // RC-101 to it blocks the reversal.
        QTest::newRow("deposito conciliado")
            << "INSERT INTO BANCOS_MOVIMIENTOS (IdTabla, Transaccion, IdBancoCuenta, Numero, Fecha, IdMoneda, Valor, Estado, FechaCrea) "
               "VALUES (77, 'DEPOSITO', 1, '5566', '2026-12-01', 'GTQ', 600, 'X', '2026-12-01 09:00:00');"
               "UPDATE RECIBOS SET IdMovBanco = 77 WHERE Numero = 101"
            << "Exec zevSetCxC @Opcion='01', @CCTran='RC', @CCNum=101, @IdUsuario='jefe'"
            << "El recibo RC-101 está en el depósito 5566, que ya fue conciliado: no se puede revertir";
        QTest::newRow("sin usuario") << "" << "Exec zevSetCxC @Opcion='01', @CCTran='RC', @CCNum=101, @IdUsuario=''"
                                     << "Falta el usuario que revierte el documento";
    }
    void rechazos()
    {
        QFETCH(QString, preparacion);
        QFETCH(QString, comando);
        QFETCH(QString, error);
        // The preparation runs before the snapshot, so its own change is not counted as one the
        // refusal made.
        if (!preparacion.isEmpty())
            srv->empresa(preparacion);
        const QString antes = estado();
        // `this->` is needed because the QFETCH local named error hides the member function.
        QCOMPARE(this->error(comando), error);
        QCOMPARE(estado(), antes);
        libroCuadra();
    }

    // A receipt in a deposit still in process leaves the deposit when it is reversed.
    void depositoEnProceso()
    {
        // This time the deposit's Estado is 'P', the one the slot's comment calls still in
        // process.
        srv->empresa(QStringLiteral(
            "INSERT INTO BANCOS_MOVIMIENTOS (IdTabla, Transaccion, IdBancoCuenta, Numero, Fecha, IdMoneda, Valor, Estado, FechaCrea) "
            "VALUES (78, 'DEPOSITO', 1, '5567', '2026-12-01', 'GTQ', 600, 'P', '2026-12-01 09:00:00');"
            "UPDATE RECIBOS SET IdMovBanco = 78 WHERE Numero = 101"));
        QCOMPARE(error(QStringLiteral("Exec zevSetCxC @Opcion='01', @CCTran='RC', @CCNum=101, @IdUsuario='jefe'")), QString());
        // The receipt's IdMovBanco ends null, which reads back as an invalid QVariant.
        QVERIFY(!s->valor(QStringLiteral("SELECT IdMovBanco FROM emp.RECIBOS WHERE Numero = 101")).isValid());
        libroCuadra();
    }

    // Two cashiers at once: one reverses the receipt while the other keeps applying what is left
    // of it. Whatever the order, the receipt ends voided with no applications and every invoice
    // with its whole value owed.
    void carreraConUnaAplicacion()
    {
        // The test's own session is closed, so only the two tool processes act during the race. A
        // new session reads the outcome afterwards.
        s.reset();
        QProcess revierte, aplica;
        QByteArray aplicaciones;
        // These are thirty applications of 1.00 to FA-504. The receipt has exactly 30 left, so
        // every one of them could land if all ran before the reversal.
        for (int i = 0; i < 30; ++i)
            aplicaciones += "Exec zevSetCobrosRecibos @Opcion='04',@Cxc_Transaccion='RC',@Numero=101,@IdCliente='00001',"
                            "@CCAbo='FA',@NumAbo=504,@Valor=1,@IdUsuario='cajero'\n";
        const QByteArray reversion = "Exec zevSetCxC @Opcion='01', @CCTran='RC', @CCNum=101, @IdUsuario='jefe'\n";
        // The applying process starts first. Closing each write channel ends the process's input
        // once its lines are written.
        for (auto [p, entrada] : {std::pair<QProcess*, QByteArray>{&aplica, aplicaciones}, {&revierte, reversion}}) {
            p->start(Herramienta(), srv->argumentos());
            QVERIFY2(p->waitForStarted(), qPrintable(p->errorString()));
            p->write(entrada);
            p->closeWriteChannel();
        }
        for (QProcess* p : {&aplica, &revierte})
            QVERIFY2(p->waitForFinished(120000) && p->exitStatus() == QProcess::NormalExit, qPrintable(p->readAllStandardError()));
        // Only the reversal's exit code is checked. Applications that come after it are refused,
        // so the applying process may report errors.
        QCOMPARE(revierte.exitCode(), 0);
        // The applications made after the reversal were refused, not lost half-way.
        const QString salida = QString::fromUtf8(aplica.readAllStandardOutput());
        QVERIFY(!salida.contains(QLatin1String("Error en el servidor")));
        s = std::make_unique<servidor::Sesion>(srv->carpeta(), servidor::Catalogo::Empresa);
        QCOMPARE(s->valor(QStringLiteral("SELECT Estado FROM emp.CXC_DOCUMENTOS WHERE CXC_Transaccion = 'RC' AND Numero = 101")).toString(),
                 QStringLiteral("N"));
        QCOMPARE(s->valor(QStringLiteral("SELECT COUNT(*) FROM emp.CXC_ABONOS")).toInt(), 0);
        // Whatever order the two ran in, any 1.00 applications that landed first were reversed
        // too, so FA-504 is owed 200 again.
        QCOMPARE(saldo(QStringLiteral("FA"), 501), 800.0);
        QCOMPARE(saldo(QStringLiteral("FA"), 502), 120.0);
        QCOMPARE(saldo(QStringLiteral("FA"), 504), 200.0);
        libroCuadra();
    }

    // The types a user may reverse: those granted, or all for an administrator.
    void tiposDeTransaccion()
    {
        // Each type offered to the user, as "code|description" from option 05.
        const auto llaves = [this](const char* usuario) {
            QStringList r;
            for (const auto& f : correr(QStringLiteral("Exec zevGetCobrosTransaccionesCxC @IdUsuario='%1', @Opcion='05'")
                                            .arg(QLatin1String(usuario)))
                                     .filas)
                r << f[0].toString() + QLatin1Char('|') + f[1].toString();
            return r;
        };
        QCOMPARE(llaves("cajero"), QStringList{QStringLiteral("RC|RC - RECIBOS DE CAJA")});
        QCOMPARE(llaves("jefe").size(), 4);
        // A user that does not exist is offered no type.
        QCOMPARE(llaves("nadie"), QStringList());
    }
};

QTEST_GUILESS_MAIN(TstServidorReversiones)
#include "tst_servidor_reversiones.moc"
