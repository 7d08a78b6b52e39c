// The collector's day on the company server: the route of a date and currency, the state of each
// client, a client's debt and calls, the calls recorded with their refusals, and the collection
// reports read back.
#include "ReciboPrueba.h"
#include "ServidorPrueba.h"

#include "server/Sesion.h"

#include <QDate>
#include <QTest>

namespace {

QString Ruta(const QString& fecha, const char* todos = "N", const char* sinDia = "N", const QString& moneda = QStringLiteral("GTQ  "),
             const QString& cobrador = QStringLiteral("cobrador"))
{
    return QStringLiteral("Exec zevGetClientes @OPCION='M',@FECHA = '%1',@TODOS = '%2',@SINDIA = '%3',@IDMONEDA='%4',@IDCOBRADOR = '%5'")
        .arg(fecha, QLatin1String(todos), QLatin1String(sinDia), moneda, cobrador);
}

// Builds the command that records a call ('E'). Notes go in as given, so callers double their own
// quotes. The amount goes in unquoted as numeric text, and the date is written as yyyy-MM-dd.
QString Llamada(const QString& cliente, const QString& notas, const QString& resultado, const QDate& fecha, const QString& monto,
                int mensajero = 0)
{
    // The five texts fill %1 to %5 in one arg call. The integer messenger needs its own arg call,
    // which fills the %6 that remains.
    return QStringLiteral("Exec zevSetClientes @OPCION='E',@IDCLIENTE='%1',@USUARIO='cobrador',@NOTAS='%2',@RESULTADO='%3',"
                          "@FECHA_RESULTADO='%4',@IDMONEDA='GTQ',@MONTO=%5,@IDMENSAJERO=%6")
        .arg(cliente, notas, resultado, fecha.toString(QStringLiteral("yyyy-MM-dd")), monto)
        .arg(mensajero);
}

} // namespace

// Each test function gets a new server seeded with receipts and collections, and a session over
// the Empresa catalog.
class TstServidorCobros : public QObject {
    Q_OBJECT
    std::unique_ptr<ServidorPrueba> srv;
    std::unique_ptr<servidor::Sesion> s;

    servidor::Tabla correr(const QString& comando) { return s->ejecutar(comando); }
    // Runs the command and returns the Error column of its first row; an empty text means it was
    // accepted.
    QString error(const QString& comando) { return correr(comando).valor(0, QStringLiteral("Error")).toString(); }
    // The client codes of the result in row order, used to compare routes.
    QStringList codigos(const servidor::Tabla& t)
    {
        QStringList r;
        for (int f = 0; f < t.filas.size(); ++f)
            r << t.valor(f, QStringLiteral("CODIGO")).toString();
        return r;
    }
    // A call as stored by an earlier day's work: made at `hecha`, outcome and date.
    void llamadaGuardada(const char* cliente, const char* hecha, const char* resultado, const char* fecha, double monto = 0,
                         int mensajero = 0)
    {
        // Writes straight into emp.LLAMADAS with positional parameters, without going through the
        // 'E' procedure. This lets past follow-up dates in, which 'E' refuses. The user is always
        // cobrador, the notes are always "nota" and the currency is GTQ.
        s->modificar(QStringLiteral("INSERT INTO emp.LLAMADAS (IdCliente, Usuario, Fecha, Notas, Resultado, Fecha_Resultado, IdMoneda, Monto, "
                                    "IdMensajero) VALUES (?, 'cobrador', ?, 'nota', ?, ?, 'GTQ', ?, ?)"),
                     {QString::fromLatin1(cliente), QString::fromLatin1(hecha), QString::fromLatin1(resultado), QString::fromLatin1(fecha),
                      monto, mensajero});
    }

private slots:
    void init()
    {
        srv = std::make_unique<ServidorPrueba>();
        SembrarRecibos(*srv);
        SembrarCobros(*srv);
        s = std::make_unique<servidor::Sesion>(srv->carpeta(), servidor::Catalogo::Empresa);
    }
    // The session goes before the server it was opened over.
    void cleanup()
    {
        s.reset();
        srv.reset();
    }

    // The route of Monday 2026-12-07: the collector's Monday clients who owe in the currency;
    // the whole portfolio with @TODOS; those without a day too with @SINDIA; never another
    // collector's client.
    void ruta_data()
    {
        QTest::addColumn<QString>("comando");
        QTest::addColumn<QStringList>("clientes");
        // Only 00001 is one of cobrador's Monday clients with a GTQ balance.
        QTest::newRow("lunes") << Ruta(QStringLiteral("2026-12-07")) << QStringList{"00001"};
        QTest::newRow("martes") << Ruta(QStringLiteral("2026-12-08")) << QStringList{};
        // With @SINDIA, the clients without a day are added, and 00002 comes before 00001.
        QTest::newRow("sin dia") << Ruta(QStringLiteral("2026-12-07"), "N", "S") << QStringList{"00002", "00001"};
        QTest::newRow("cartera completa") << Ruta(QStringLiteral("2026-12-08"), "S") << QStringList{"00002", "00004", "00001"};
        QTest::newRow("dolares") << Ruta(QStringLiteral("2026-12-07"), "N", "N", QStringLiteral("USD  ")) << QStringList{"00001"};
        // The other collector sees only 00003. None of cobrador's clients appear.
        QTest::newRow("otro cobrador") << Ruta(QStringLiteral("2026-12-07"), "N", "N", QStringLiteral("GTQ  "), QStringLiteral("otro"))
                                       << QStringList{"00003"};
        // The '02' search finds 00001 from lower-case "esquina" on a Tuesday, outside its day.
        QTest::newRow("busqueda") << QStringLiteral("Exec zevGetClientes @OPCION='02',@Consulta='esquina',@FECHA = '2026-12-08',"
                                                    "@TODOS = 'N',@SINDIA = 'N',@IDMONEDA='GTQ  ',@IDCOBRADOR = 'cobrador'")
                                  << QStringList{"00001"};
        // A client of another collector is not found even by name.
        QTest::newRow("busqueda de un cliente ajeno") << QStringLiteral("Exec zevGetClientes @OPCION='02',@Consulta='AJENA',@FECHA = "
                                                                        "'2026-12-08',@TODOS = 'N',@SINDIA = 'N',@IDMONEDA='GTQ  ',"
                                                                        "@IDCOBRADOR = 'cobrador'")
                                                      << QStringList{};
    }
    void ruta()
    {
        QFETCH(QString, comando);
        QFETCH(QStringList, clientes);
        const servidor::Tabla t = correr(comando);
        QCOMPARE(codigos(t), clientes);
        // The details are checked only when 00001 is expected as the last row, which f then points
        // to.
        if (!clientes.isEmpty() && clientes.last() == QLatin1String("00001")) {
            const int f = int(t.filas.size()) - 1;
            QCOMPARE(t.valor(f, QStringLiteral("NOMBRE")).toString(), QStringLiteral("TIENDA LA ESQUINA"));
            QCOMPARE(t.valor(f, QStringLiteral("PAGOS")).toString(), QStringLiteral("Doña Marta"));
            QCOMPARE(t.valor(f, QStringLiteral("TELEFONO")).toString(), QStringLiteral("2222-1111"));
            // State 0, because no calls exist after init.
            QCOMPARE(t.valor(f, QStringLiteral("ESTADO")).toInt(), 0);
        }
    }

    // The state of client 00001 on 2026-12-07 by the calls stored.
    void estados_data()
    {
        QTest::addColumn<QStringList>("llamadas"); // made|outcome|date
        QTest::addColumn<int>("estado");
        // From these rows: 0 with no call, 1 for a call made that day, 2 for a payment confirmed
        // ('c') for that day but made earlier, 3 for both, and 4 for a follow-up ('b') due that
        // day but made earlier.
        QTest::newRow("ninguna") << QStringList{} << 0;
        QTest::newRow("llamada ese dia") << QStringList{"2026-12-07 10:00:00|a|2026-12-07"} << 1;
        QTest::newRow("pago confirmado para ese dia") << QStringList{"2026-12-01 10:00:00|c|2026-12-07"} << 2;
        QTest::newRow("llamada y pago") << QStringList{"2026-12-07 09:00:00|a|2026-12-07", "2026-12-02 10:00:00|c|2026-12-07"} << 3;
        QTest::newRow("llamar ese dia") << QStringList{"2026-12-03 10:00:00|b|2026-12-07"} << 4;
        // A 'b' call made on the day itself gives 1, not 4.
        QTest::newRow("llamada ese dia pide otra") << QStringList{"2026-12-07 23:59:59|b|2026-12-07"} << 1;
        // One call made on 12-08 and one on 12-06, both for other dates, so the 7th has state 0.
        QTest::newRow("otro dia") << QStringList{"2026-12-08 00:00:00|c|2026-12-08", "2026-12-06 23:59:00|a|2026-12-06"} << 0;
    }
    void estados()
    {
        QFETCH(QStringList, llamadas);
        QFETCH(int, estado);
        for (const QString& l : llamadas) {
            const QStringList p = l.split(QLatin1Char('|'));
            // Confirmed calls carry 100 and all others carry 0, like calls that pass through 'E'.
            llamadaGuardada("00001", qPrintable(p[0]), qPrintable(p[1]), qPrintable(p[2]), p[1] == QLatin1String("c") ? 100 : 0);
        }
        const servidor::Tabla t = correr(Ruta(QStringLiteral("2026-12-07")));
        // Row 0 is 00001, the only client on the Monday route.
        QCOMPARE(t.valor(0, QStringLiteral("ESTADO")).toInt(), estado);
    }

    // A client's debt in a currency, oldest due first, what was applied and the balance; his calls,
    // newest first.
    void deudaYLlamadas()
    {
        // Changes document 501 before reading it, so that the expected balance and postdated value
        // do not depend on the seed.
        s->modificar(QStringLiteral("UPDATE emp.CXC_DOCUMENTOS SET Saldo = 650, Postfechado = 25 WHERE Numero = 501"));
        const servidor::Tabla deuda = correr(QStringLiteral("Exec zevGetClientes @OPCION='N',@IDCLIENTE='00001', @IDMONEDA='GTQ'"));
        // Two GTQ documents, and 501 is first. The second is due 2026-12-05.
        QCOMPARE(deuda.filas.size(), 2);
        QCOMPARE(deuda.valor(0, QStringLiteral("NUMERO")).toInt(), 501);
        QCOMPARE(deuda.valor(0, QStringLiteral("DESCRIPCION")).toString(), QStringLiteral("FACTURAS SERIE A"));
        QCOMPARE(deuda.valor(0, QStringLiteral("ABONO")).toDouble(), 150.0);
        QCOMPARE(deuda.valor(0, QStringLiteral("SALDO")).toDouble(), 650.0);
        QCOMPARE(deuda.valor(0, QStringLiteral("POSTFE_VAL")).toDouble(), 25.0);
        QCOMPARE(deuda.valor(1, QStringLiteral("VENCE")).toDate(), QDate(2026, 12, 5));
        QCOMPARE(correr(QStringLiteral("Exec zevGetClientes @OPCION='N',@IDCLIENTE='00001', @IDMONEDA='USD'")).filas.size(), 1);
        // A code that no client has, with a doubled quote, returns no rows and no error.
        QCOMPARE(correr(QStringLiteral("Exec zevGetClientes @OPCION='N',@IDCLIENTE='O''Brien', @IDMONEDA='GTQ'")).filas.size(), 0);

        llamadaGuardada("00001", "2026-12-01 10:00:00", "a", "2026-12-01");
        llamadaGuardada("00001", "2026-12-03 11:00:00", "b", "2026-12-07");
        // Newest first, so the call made on 12-03 is row 0.
        const servidor::Tabla llamadas = correr(QStringLiteral("Exec zevGetClientes @OPCION='O', @IDCLIENTE='00001'"));
        QCOMPARE(llamadas.filas.size(), 2);
        QCOMPARE(llamadas.valor(0, QStringLiteral("Fecha")).toDateTime(), QDateTime(QDate(2026, 12, 3), QTime(11, 0)));
        // The Usuario column comes back named IDUSUARIO.
        QCOMPARE(llamadas.valor(0, QStringLiteral("IDUSUARIO")).toString(), QStringLiteral("cobrador"));
        QCOMPARE(llamadas.valor(0, QStringLiteral("NOTAS")).toString(), QStringLiteral("nota"));
    }

    // A call recorded: a confirmation keeps its amount and messenger, and the client's state on
    // the payment date shows it; the other outcomes store no amount.
    void grabarLlamada()
    {
        // Today's date, because 'E' refuses follow-up dates before today (see the "ayer" row).
        const QDate hoy = QDate::currentDate();
        QCOMPARE(error(Llamada(QStringLiteral("00001"), QStringLiteral("Pagara con cheque de O''Brien"), QStringLiteral("c"), hoy,
                               QStringLiteral("1500.5"), 1)),
                 QString());
        // Reads the table directly. After init, the only call in it is the one just recorded.
        const servidor::Tabla t = s->consulta(QStringLiteral("SELECT Usuario, Notas, Resultado, Fecha_Resultado, IdMoneda, Monto, IdMensajero, "
                                                             "Fecha FROM emp.LLAMADAS"));
        // The doubled quote is stored as one.
        QCOMPARE(t.valor(0, QStringLiteral("Notas")).toString(), QStringLiteral("Pagara con cheque de O'Brien"));
        QCOMPARE(t.valor(0, QStringLiteral("Monto")).toDouble(), 1500.5);
        QCOMPARE(t.valor(0, QStringLiteral("IdMensajero")).toInt(), 1);
        QCOMPARE(t.valor(0, QStringLiteral("Fecha_Resultado")).toDate(), hoy);
        QVERIFY(!t.valor(0, QStringLiteral("Fecha")).isNull());
        // Made today with a payment confirmed for today.
        const servidor::Tabla ruta = correr(Ruta(hoy.toString(QStringLiteral("yyyy-MM-dd")), "S"));
        // Looks for 00001 in today's full-portfolio route and expects state 3, a call made today
        // with a payment confirmed for today. If 00001 is not in that route, nothing is checked.
        for (int f = 0; f < ruta.filas.size(); ++f)
            if (ruta.valor(f, QStringLiteral("CODIGO")).toString() == QLatin1String("00001"))
                QCOMPARE(ruta.valor(f, QStringLiteral("ESTADO")).toInt(), 3);

        // Notes of three blanks pass, while the empty notes of the "sin notas" row are refused. An
        // 'a' outcome stores neither the amount of 250 nor messenger 2.
        QCOMPARE(error(Llamada(QStringLiteral("00002"), QStringLiteral("   "), QStringLiteral("a"), hoy, QStringLiteral("250"), 2)), QString());
        const servidor::Tabla a = s->consulta(QStringLiteral("SELECT Monto, IdMensajero FROM emp.LLAMADAS WHERE IdCliente = '00002'"));
        QCOMPARE(a.valor(0, QStringLiteral("Monto")).toDouble(), 0.0);
        QCOMPARE(a.valor(0, QStringLiteral("IdMensajero")).toInt(), 0);
    }

    // What may not be stored is refused and nothing is stored.
    void llamadasRechazadas_data()
    {
        // The data is built against the test's current date.
        const QDate hoy = QDate::currentDate();
        QTest::addColumn<QString>("comando");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("sin notas") << Llamada(QStringLiteral("00001"), QString(), QStringLiteral("a"), hoy, QStringLiteral("0"))
                                   << "El campo notas no puede quedar en blanco";
        QTest::newRow("ayer") << Llamada(QStringLiteral("00001"), QStringLiteral("x"), QStringLiteral("b"), hoy.addDays(-1), QStringLiteral("0"))
                              << "La fecha de seguimiento debe ser mayor o igual a la de hoy";
        // Matched as a substring, because the full text depends on the outcome given.
        QTest::newRow("resultado desconocido") << Llamada(QStringLiteral("00001"), QStringLiteral("x"), QStringLiteral("z"), hoy, QStringLiteral("0"))
                                               << "no existe";
        QTest::newRow("confirmado sin monto") << Llamada(QStringLiteral("00001"), QStringLiteral("x"), QStringLiteral("c"), hoy, QStringLiteral("0"))
                                              << "Debe ingresar el monto confirmado";
        // Zero and a negative amount both fail the same check for 'c'.
        QTest::newRow("monto negativo") << Llamada(QStringLiteral("00001"), QStringLiteral("x"), QStringLiteral("c"), hoy, QStringLiteral("-5"))
                                        << "Debe ingresar el monto confirmado";
        QTest::newRow("mensajero inexistente")
            << Llamada(QStringLiteral("00001"), QStringLiteral("x"), QStringLiteral("c"), hoy, QStringLiteral("10"), 99)
            << "Debe seleccionar un mensajero valido";
        QTest::newRow("cliente inexistente") << Llamada(QStringLiteral("09999"), QStringLiteral("x"), QStringLiteral("a"), hoy, QStringLiteral("0"))
                                             << "No existe el cliente 09999";
    }
    void llamadasRechazadas()
    {
        QFETCH(QString, comando);
        QFETCH(QString, motivo);
        const QString respuesta = error(comando);
        // On failure, the text the server actually returned is printed.
        QVERIFY2(respuesta.contains(motivo), qPrintable(respuesta));
        // The call table must still be empty after a refusal.
        QCOMPARE(s->valor(QStringLiteral("SELECT COUNT(*) FROM emp.LLAMADAS")).toInt(), 0);
    }

    // The three reports of a date: confirmed payments in a currency, calls made, and one
    // messenger's pickups (0: the clients who come to pay).
    void reportes()
    {
        // Confirmed: 300 for 00001 on the 7th with messenger 1, then 120.5 for 00002 on the 7th
        // made that day with no messenger. Then a 'b' call for 00002 made on the 7th for the 9th,
        // and 50 made on the 7th but for the 8th.
        llamadaGuardada("00001", "2026-12-03 10:00:00", "c", "2026-12-07", 300, 1);
        llamadaGuardada("00002", "2026-12-07 09:30:00", "c", "2026-12-07", 120.5, 0);
        llamadaGuardada("00002", "2026-12-07 11:00:00", "b", "2026-12-09");
        llamadaGuardada("00001", "2026-12-07 12:00:00", "c", "2026-12-08", 50, 1);

        // 'P' goes by payment date: the two calls for the 7th, 120.5 and 300. The 50 for the 8th
        // is left out.
        const servidor::Tabla confirmados = correr(QStringLiteral("Exec zevGetClientes @FECHA='2026-12-07', @IDMONEDA='GTQ', @OPCION='P'"));
        QCOMPARE(confirmados.filas.size(), 2);
        QCOMPARE(confirmados.valor(0, QStringLiteral("IDCLIENTE")).toString(), QStringLiteral("00002"));
        QCOMPARE(confirmados.valor(0, QStringLiteral("NOMBRE")).toString(), QStringLiteral("ABARROTERIA EL SOL"));
        QCOMPARE(confirmados.valor(1, QStringLiteral("MONTO")).toDouble(), 300.0);
        // The same day in USD has no confirmations.
        QCOMPARE(correr(QStringLiteral("Exec zevGetClientes @FECHA='2026-12-07', @IDMONEDA='USD', @OPCION='P'")).filas.size(), 0);

        // 'Q' goes by the day the call was made: the three calls of the 7th. The one made on 12-03
        // is left out.
        const servidor::Tabla llamadas = correr(QStringLiteral("Exec zevGetClientes @FECHA='2026-12-07', @OPCION='Q'"));
        QCOMPARE(llamadas.filas.size(), 3);
        // The client is shown as code and name joined with " - ".
        QCOMPARE(llamadas.valor(0, QStringLiteral("Cliente")).toString(), QStringLiteral("00002 - ABARROTERIA EL SOL"));
        QCOMPARE(llamadas.valor(1, QStringLiteral("RESULTADO")).toString(), QStringLiteral("b"));

        // Messenger 1 picks up only the 300 of 00001. His 50 is due on the 8th.
        const servidor::Tabla jose = correr(QStringLiteral("Exec zevGetClientes @FECHA='2026-12-07', @IDMENSAJERO=1, @OPCION='R'"));
        QCOMPARE(jose.filas.size(), 1);
        QCOMPARE(jose.valor(0, QStringLiteral("NOMBRE")).toString(), QStringLiteral("TIENDA LA ESQUINA"));
        QCOMPARE(jose.valor(0, QStringLiteral("DIRECCION")).toString(), QStringLiteral("5a. Calle 3-20 Zona 1"));
        QCOMPARE(jose.valor(0, QStringLiteral("PAGOS")).toString(), QStringLiteral("Doña Marta"));
        // Messenger 0 gives the confirmation with no messenger. The 'b' call of 00002, also with
        // 0, is not included.
        const servidor::Tabla vienen = correr(QStringLiteral("Exec zevGetClientes @FECHA='2026-12-07', @IDMENSAJERO=0, @OPCION='R'"));
        QCOMPARE(vienen.filas.size(), 1);
        QCOMPARE(vienen.valor(0, QStringLiteral("MONTO")).toDouble(), 120.5);

        // Each report carries the server's date and time of the run for its footer, on every row.
        for (const servidor::Tabla* t : {&confirmados, &llamadas, &jose, &vienen})
            for (int i = 0; i < t->filas.size(); ++i) {
                // Every row must carry a valid REPORTDATE within 300 seconds of the test's clock.
                const QDateTime fecha = t->valor(i, QStringLiteral("REPORTDATE")).toDateTime();
                QVERIFY(fecha.isValid());
                QVERIFY(qAbs(fecha.secsTo(QDateTime::currentDateTime())) < 300);
            }
    }
};

// Runs the test class with the application object that Qt's test main chooses for the build.
QTEST_MAIN(TstServidorCobros)
#include "tst_servidor_cobros.moc"
