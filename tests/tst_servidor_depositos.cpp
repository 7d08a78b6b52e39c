// The conciliation of deposits on the company server: receipts tied and untied one by one, the
// confirmation only when they add up to the voucher, a conciliated deposit closed for good,
// refusals that change nothing, and two cashiers tying one receipt to two deposits at once.
#include "ReciboPrueba.h"
#include "ServidorPrueba.h"

#include "server/Documentos.h"
#include "server/Sesion.h"

#include <QProcess>
#include <QTest>

namespace {

QString Amarrar(int deposito, const QString& serie, int numero)
{
    return QStringLiteral("Exec zevSetCobrosRecibos @Opcion='07', @IdMovBanco=%1,@Cxc_Transaccion='%2', @Numero=%3,@IdUsuario='cajero'")
        .arg(deposito)
        .arg(serie)
        .arg(numero);
}

QString Desamarrar(int deposito, const QString& serie, int numero)
{
    return QStringLiteral("Exec zevSetCobrosRecibos @Opcion='06', @IdMovBanco=%1,@Cxc_Transaccion='%2', @Numero=%3")
        .arg(deposito)
        .arg(serie)
        .arg(numero);
}

QString Deposito(const char* opcion, int deposito, const char* parametro = "IdTabla")
{
    return QStringLiteral("Exec zevGetBancosMovimientos @Opcion='%1', @%2=%3")
        .arg(QLatin1String(opcion), QLatin1String(parametro))
        .arg(deposito);
}

} // namespace

class TstServidorDepositos : public QObject {
    Q_OBJECT
    std::unique_ptr<ServidorPrueba> srv;
    std::unique_ptr<servidor::Sesion> s;

    servidor::Tabla correr(const QString& comando) { return s->ejecutar(comando); }
    QString error(const QString& comando) { return correr(comando).valor(0, QStringLiteral("Error")).toString(); }
    // Everything a refusal must leave as it was: the deposits and which receipt is in which.
    QString estado()
    {
        QStringList partes;
        for (const char* sql : {"SELECT IdTabla, Estado, FechaConcilia FROM emp.BANCOS_MOVIMIENTOS ORDER BY IdTabla",
                                "SELECT CXC_Transaccion, Numero, IdMovBanco FROM emp.RECIBOS ORDER BY CXC_Transaccion, Numero",
                                "SELECT CXC_Transaccion, Numero, Estado, Saldo FROM emp.CXC_DOCUMENTOS ORDER BY CXC_Transaccion, Numero"})
            for (const auto& fila : s->consulta(QString::fromLatin1(sql)).filas)
                for (const QVariant& v : fila)
                    partes << v.toString();
        return partes.join(QLatin1Char(' '));
    }
    // Every conciliated deposit holds receipts that add up to its voucher, cash and cheques.
    void depositosCuadran()
    {
        const servidor::Tabla t = s->consulta(QStringLiteral(
            "SELECT m.IdTabla, m.vEfectivo, m.vCheques, SUM(r.Efectivo) AS Efectivo, SUM(d.Valor - r.Efectivo) AS Cheques "
            "FROM emp.BANCOS_MOVIMIENTOS m JOIN emp.RECIBOS r ON r.IdMovBanco = m.IdTabla "
            "JOIN emp.CXC_DOCUMENTOS d ON d.CXC_Transaccion = r.CXC_Transaccion AND d.Numero = r.Numero AND d.Estado = 'A' "
            "WHERE m.Estado = 'X' GROUP BY m.IdTabla, m.vEfectivo, m.vCheques"));
        for (const auto& f : t.filas) {
            QCOMPARE(qRound64(f[1].toDouble() * 100), qRound64(f[3].toDouble() * 100));
            QCOMPARE(qRound64(f[2].toDouble() * 100), qRound64(f[4].toDouble() * 100));
        }
        const QStringList descuadres = servidor::DescuadresDelLibro(*s);
        QVERIFY2(descuadres.isEmpty(), qPrintable(descuadres.join(QStringLiteral("; "))));
    }

private slots:
    void init()
    {
        srv = std::make_unique<ServidorPrueba>();
        SembrarRecibos(*srv);
        SembrarDepositos(*srv);
        srv->agregarUsuario(QStringLiteral("cajero"), QStringLiteral("Cajero"), QStringLiteral("x"));
        srv->agregarUsuario(QStringLiteral("jefe"), QStringLiteral("Jefe"), QStringLiteral("x"), {}, true);
        s = std::make_unique<servidor::Sesion>(srv->carpeta(), servidor::Catalogo::Empresa);
    }
    void cleanup()
    {
        s.reset();
        srv.reset();
    }

    // The list of an account's deposits by state, a deposit's header, the accounts to filter by.
    void listaYCabecera()
    {
        const servidor::Tabla cuentas = correr(QStringLiteral("Exec zevGetBancosCatalogo @Opcion='11'"));
        QCOMPARE(cuentas.filas.size(), 1);
        QCOMPARE(cuentas.valor(0, QStringLiteral("BancoCuenta")).toString(), QStringLiteral("Banco Industrial - 001-123456 Monetaria"));

        const QString lista = QStringLiteral("Exec zevGetBancosMovimientos @Opcion='30', @IdBancoCuenta=7,@Fecha_Inicial='2026-12-01', "
                                             "@Fecha_Final='2026-12-31', @Estado='%1'");
        const servidor::Tabla enProceso = correr(lista.arg(QLatin1Char('P')));
        QCOMPARE(enProceso.filas.size(), 1);
        QCOMPARE(enProceso.valor(0, QStringLiteral("IdTabla")).toInt(), 60);
        QCOMPARE(enProceso.valor(0, QStringLiteral("Banco")).toString(), QStringLiteral("Banco Industrial"));
        QCOMPARE(enProceso.valor(0, QStringLiteral("Cuenta")).toString(), QStringLiteral("001-123456"));
        QCOMPARE(enProceso.valor(0, QStringLiteral("Numero")).toString(), QStringLiteral("445566"));
        QCOMPARE(enProceso.valor(0, QStringLiteral("Valor")).toDouble(), 500.0);
        QCOMPARE(enProceso.valor(0, QStringLiteral("Conciliado")).toString(), QStringLiteral("No"));
        const servidor::Tabla conciliados = correr(lista.arg(QLatin1Char('X')));
        QCOMPARE(conciliados.filas.size(), 1);
        QCOMPARE(conciliados.valor(0, QStringLiteral("Conciliado")).toString(), QStringLiteral("Si"));
        // The range takes both ends.
        QCOMPARE(correr(QStringLiteral("Exec zevGetBancosMovimientos @Opcion='30', @IdBancoCuenta=7,@Fecha_Inicial='2026-12-05', "
                                       "@Fecha_Final='2026-12-05', @Estado='P'"))
                     .filas.size(),
                 1);

        const servidor::Tabla cabecera = correr(Deposito("20", 60));
        QCOMPARE(cabecera.valor(0, QStringLiteral("Banco")).toString(), QStringLiteral("Banco Industrial"));
        QCOMPARE(cabecera.valor(0, QStringLiteral("Moneda")).toString(), QStringLiteral("GTQ"));
        QCOMPARE(cabecera.valor(0, QStringLiteral("vEfectivo")).toDouble(), 300.0);
        QCOMPARE(cabecera.valor(0, QStringLiteral("vCheques")).toDouble(), 200.0);
        // A deposit on an account the catalog lacks: no bank and no account.
        const servidor::Tabla huerfano = correr(Deposito("20", 62));
        QVERIFY(huerfano.valor(0, QStringLiteral("Banco")).isNull());
        QVERIFY(huerfano.valor(0, QStringLiteral("Cuenta")).isNull());
    }

    // The receipts of a range: those of the user's series (every series for an administrator),
    // active, each with the deposit it is in.
    void recibosDelPeriodo()
    {
        const QString periodo = QStringLiteral("Exec zevGetBancosMovimientos @Opcion='21', @IdUsuario='%1', @Fecha_Inicial='2026-12-01', "
                                               "@Fecha_Final='2026-12-31'");
        const servidor::Tabla cajero = correr(periodo.arg(QStringLiteral("cajero")));
        QStringList recibos;
        for (int f = 0; f < cajero.filas.size(); ++f)
            recibos << cajero.valor(f, QStringLiteral("Codigo")).toString() + QLatin1Char('-') + cajero.valor(f, QStringLiteral("Numero")).toString() +
                           QLatin1Char(':') + cajero.valor(f, QStringLiteral("IdMovBanco")).toString();
        QCOMPARE(recibos, (QStringList{"RC-103:61", "RC-101:", "RC-102:", "RC-104:"}));
        QCOMPARE(cajero.valor(1, QStringLiteral("Cliente")).toString(), QStringLiteral("TIENDA LA ESQUINA"));
        QCOMPARE(cajero.valor(1, QStringLiteral("Transaccion")).toString(), QStringLiteral("RECIBOS DE CAJA"));
        QCOMPARE(correr(periodo.arg(QStringLiteral("jefe"))).filas.size(), 5);
        QCOMPARE(correr(periodo.arg(QStringLiteral("nadie"))).filas.size(), 0);
    }

    // Ticking receipts until they add up to the voucher, then confirming: the deposit is
    // conciliated and closed for good; its report lists its receipts.
    void conciliarUnDeposito()
    {
        QCOMPARE(error(Deposito("31", 60, "IdMovBanco")), QString());
        QCOMPARE(error(Amarrar(60, QStringLiteral("RC"), 101)), QString());
        QCOMPARE(error(Amarrar(60, QStringLiteral("RC"), 101)), QString()); // again: nothing changes
        const servidor::Tabla parcial = correr(QStringLiteral("Exec zevGetBancosMovimientos @Opcion = '22', @IdTabla=60"));
        QCOMPARE(parcial.valor(0, QStringLiteral("Efectivo")).toDouble(), 300.0);
        QCOMPARE(parcial.valor(0, QStringLiteral("Cheques")).toDouble(), 0.0);
        QCOMPARE(error(Amarrar(60, QStringLiteral("RC"), 104)), QString());
        QCOMPARE(error(Desamarrar(60, QStringLiteral("RC"), 104)), QString());
        QCOMPARE(error(Amarrar(60, QStringLiteral("RC"), 102)), QString());
        const servidor::Tabla completo = correr(Deposito("22", 60));
        QCOMPARE(completo.valor(0, QStringLiteral("Efectivo")).toDouble(), 300.0);
        QCOMPARE(completo.valor(0, QStringLiteral("Cheques")).toDouble(), 200.0);
        const servidor::Tabla seleccion = correr(Deposito("29", 60, "IdMovBanco"));
        QCOMPARE(seleccion.filas.size(), 2);
        QCOMPARE(error(Deposito("32", 60, "IdMovBanco")), QString());

        QCOMPARE(error(Deposito("23", 60)), QString());
        QCOMPARE(s->valor(QStringLiteral("SELECT Estado FROM emp.BANCOS_MOVIMIENTOS WHERE IdTabla = 60")).toString(), QStringLiteral("X"));
        QVERIFY(!s->valor(QStringLiteral("SELECT FechaConcilia FROM emp.BANCOS_MOVIMIENTOS WHERE IdTabla = 60")).isNull());
        depositosCuadran();

        // Closed: no check, tie, untie or second confirmation goes through.
        const QString antes = estado();
        QVERIFY(error(Deposito("31", 60, "IdMovBanco")).contains(QStringLiteral("ya está conciliado")));
        QVERIFY(error(Deposito("23", 60)).contains(QStringLiteral("ya está conciliado")));
        QVERIFY(!error(Amarrar(60, QStringLiteral("RC"), 104)).isEmpty());
        QVERIFY(!error(Desamarrar(60, QStringLiteral("RC"), 101)).isEmpty());
        QCOMPARE(estado(), antes);
        // Printing stays allowed.
        QCOMPARE(error(Deposito("32", 60, "IdMovBanco")), QString());

        const servidor::Tabla reporte = correr(Deposito("24", 60));
        QCOMPARE(reporte.filas.size(), 2);
        QCOMPARE(reporte.valor(0, QStringLiteral("Boleta")).toString(), QStringLiteral("445566"));
        QCOMPARE(reporte.valor(0, QStringLiteral("vTotal")).toDouble(), 500.0);
        QCOMPARE(reporte.valor(0, QStringLiteral("Numero")).toInt(), 101);
        QCOMPARE(reporte.valor(0, QStringLiteral("Efectivo")).toDouble(), 300.0);
        QCOMPARE(reporte.valor(1, QStringLiteral("Cheques")).toDouble(), 200.0);
        QCOMPARE(reporte.valor(1, QStringLiteral("Cliente")).toString(), QStringLiteral("ABARROTERIA EL SOL"));
        QCOMPARE(reporte.valor(0, QStringLiteral("FechaBoleta")).toDate(), QDate(2026, 12, 5));
        // The server's date and time of the run, for the report's footer.
        for (int i = 0; i < reporte.filas.size(); ++i)
            QVERIFY(qAbs(reporte.valor(i, QStringLiteral("REPORTDATE")).toDateTime().secsTo(QDateTime::currentDateTime())) < 300);
    }

    // Receipts that do not add up to the voucher: the confirmation says both figures and the
    // deposit stays in process; an empty deposit is not conciliated either.
    void confirmacionQueNoCuadra()
    {
        QVERIFY(error(Deposito("23", 60)).contains(QLatin1String("no tiene recibos")));
        QCOMPARE(error(Amarrar(60, QStringLiteral("RC"), 101)), QString());
        QCOMPARE(error(Amarrar(60, QStringLiteral("RC"), 104)), QString());
        const QString antes = estado();
        const QString motivo = error(Deposito("23", 60));
        QVERIFY2(motivo.contains(QLatin1String("Boleta: efectivo 300.00, cheques 200.00")), qPrintable(motivo));
        QVERIFY2(motivo.contains(QLatin1String("Recibos: efectivo 350.00, cheques 0.00")), qPrintable(motivo));
        QCOMPARE(estado(), antes);
        QCOMPARE(error(Deposito("31", 60, "IdMovBanco")), QString());
    }

    // What may not be tied or untied is refused and nothing changes.
    void rechazos_data()
    {
        QTest::addColumn<QString>("comando");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("otra moneda") << Amarrar(60, QStringLiteral("RD"), 201) << "es en USD";
        QTest::newRow("revertido") << Amarrar(60, QStringLiteral("RC"), 105) << "está revertido";
        QTest::newRow("en otro deposito") << Amarrar(62, QStringLiteral("RC"), 103) << "ya está en el depósito 61";
        QTest::newRow("no existe el recibo") << Amarrar(60, QStringLiteral("RC"), 999) << "No existe el recibo RC-999";
        QTest::newRow("una factura") << Amarrar(60, QStringLiteral("FA"), 501) << "No existe el recibo FA-501";
        QTest::newRow("no esta en el deposito") << Desamarrar(60, QStringLiteral("RC"), 104) << "no está en el depósito 60";
        QTest::newRow("deposito conciliado") << Amarrar(61, QStringLiteral("RC"), 104) << "ya está conciliado";
        QTest::newRow("sacar de un conciliado") << Desamarrar(61, QStringLiteral("RC"), 103) << "ya está conciliado";
        QTest::newRow("no existe el deposito") << Amarrar(99, QStringLiteral("RC"), 104) << "No existe el depósito 99";
    }
    void rechazos()
    {
        QFETCH(QString, comando);
        QFETCH(QString, motivo);
        const QString antes = estado();
        const QString respuesta = error(comando);
        QVERIFY2(respuesta.contains(motivo), qPrintable(respuesta));
        QCOMPARE(estado(), antes);
        depositosCuadran();
    }

    // The checks before conciliating ('31') and printing ('32').
    void chequeos_data()
    {
        QTest::addColumn<QString>("comando");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("31 en proceso") << Deposito("31", 60, "IdMovBanco") << "";
        QTest::newRow("31 conciliado") << Deposito("31", 61, "IdMovBanco") << "El depósito 61 (boleta 111222) ya está conciliado";
        QTest::newRow("31 no existe") << Deposito("31", 99, "IdMovBanco") << "No existe el depósito 99";
        QTest::newRow("32 sin recibos") << Deposito("32", 60, "IdMovBanco") << "no tiene recibos";
        QTest::newRow("32 conciliado") << Deposito("32", 61, "IdMovBanco") << "";
        QTest::newRow("32 no existe") << Deposito("32", 99, "IdMovBanco") << "No existe el depósito 99";
    }
    void chequeos()
    {
        QFETCH(QString, comando);
        QFETCH(QString, motivo);
        const QString respuesta = error(comando);
        if (motivo.isEmpty())
            QCOMPARE(respuesta, QString());
        else
            QVERIFY2(respuesta.contains(motivo), qPrintable(respuesta));
    }

    // A reversed receipt leaves its deposit in process, and its figures with it.
    void reversionSacaElRecibo()
    {
        QCOMPARE(error(Amarrar(60, QStringLiteral("RC"), 104)), QString());
        QCOMPARE(error(QStringLiteral("Exec zevSetCxC @Opcion='01', @CCTran='RC', @CCNum=104, @IdUsuario='jefe'")), QString());
        QCOMPARE(correr(Deposito("29", 60, "IdMovBanco")).filas.size(), 0);
        QCOMPARE(correr(Deposito("22", 60)).valor(0, QStringLiteral("Efectivo")).toDouble(), 0.0);
    }

    // Two cashiers tie the same twenty receipts at the same time, one to deposit 60 and the
    // other to deposit 62: every receipt ends in exactly one of them and the other cashier was
    // told so.
    void carreraDeDosCajeros()
    {
        QString alta;
        for (int n = 301; n <= 320; ++n)
            alta += QStringLiteral("INSERT INTO CXC_DOCUMENTOS (CXC_Transaccion, Numero, Tipo, IdCliente, Fecha, Vence, IdMoneda, Valor, Saldo, "
                                   "FechaCrea) VALUES ('RC', %1, 'A', '00001', '2026-12-05', '2026-12-05', 'GTQ', 10, 10, '2026-12-05 08:00:00');"
                                   "INSERT INTO RECIBOS (CXC_Transaccion, Numero, TasaConta, Efectivo, Cheques) VALUES ('RC', %1, 1, 10, 0);")
                        .arg(n);
        s.reset();
        srv->empresa(alta);
        QProcess a, b;
        for (auto [p, deposito] : {std::pair<QProcess*, int>{&a, 60}, {&b, 62}}) {
            QByteArray entrada;
            for (int n = 301; n <= 320; ++n)
                entrada += Amarrar(deposito, QStringLiteral("RC"), n).toUtf8() + '\n';
            p->start(Herramienta(), srv->argumentos());
            QVERIFY2(p->waitForStarted(), qPrintable(p->errorString()));
            p->write(entrada);
            p->closeWriteChannel();
        }
        for (QProcess* p : {&a, &b})
            QVERIFY2(p->waitForFinished(120000) && p->exitStatus() == QProcess::NormalExit, qPrintable(p->readAllStandardError()));
        const QString salida = QString::fromUtf8(a.readAllStandardOutput() + b.readAllStandardOutput());
        QVERIFY(!salida.contains(QLatin1String("Error en el servidor")));
        QCOMPARE(salida.count(QStringLiteral("ya está en el depósito")), 20);
        s = std::make_unique<servidor::Sesion>(srv->carpeta(), servidor::Catalogo::Empresa);
        QCOMPARE(s->valor(QStringLiteral("SELECT COUNT(*) FROM emp.RECIBOS WHERE Numero BETWEEN 301 AND 320 AND IdMovBanco IN (60, 62)")).toInt(),
                 20);
        depositosCuadran();
    }
};

QTEST_MAIN(TstServidorDepositos)
#include "tst_servidor_depositos.moc"
