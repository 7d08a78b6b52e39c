// The account statement on the company server: the client's active documents of the range in
// the currency, a day's charges before its credits, the running balance, the documents a credit
// paid and its deposit, and the same in every currency with the base currency beside it.
#include "ServidorPrueba.h"

#include "server/Sesion.h"

#include <QDate>
#include <QTest>

namespace {

// Client 00001 in March 2024: FA-1 100.00 and FA-5 25.00 charged, RC-1 40.00 paid on FA-1
// (deposited); around them what the statement leaves out: a charge before and one after the
// range, a voided charge, another client's charge; and FA-4 10.00 in dollars.
const char* const Empresa =
    "INSERT INTO Monedas (IdMoneda, Descripcion, EsBase, Tasa) VALUES ('GTQ', 'Quetzales', 1, 1), ('USD', 'Dolares', 0, 7.75);"
    "INSERT INTO BANCOS_CUENTAS (IdBancoCuenta, IdBanco, Cuenta, IdMoneda) VALUES (1, 3, '3001234567', 'GTQ');"
    "INSERT INTO CXC_DOCUMENTOS (CXC_Transaccion, Numero, Tipo, IdCliente, Fecha, Vence, IdMoneda, Valor, Saldo, Estado, "
    "Fecha_Contrasena, FechaCrea) VALUES "
    "('FA', 1, 'C', '00001', '2024-03-01', '2024-03-31', 'GTQ', 100, 60, 'A', '2024-03-15', '2024-03-01 09:00:00'),"
    "('FA', 2, 'C', '00001', '2024-02-20', '2024-03-20', 'GTQ', 500, 500, 'A', NULL, '2024-02-20 09:00:00'),"
    "('FA', 3, 'C', '00001', '2024-03-10', '2024-04-10', 'GTQ', 300, 300, 'N', NULL, '2024-03-10 09:00:00'),"
    "('FA', 4, 'C', '00001', '2024-03-06', '2024-04-06', 'USD', 10, 10, 'A', NULL, '2024-03-06 09:00:00'),"
    "('FA', 5, 'C', '00001', '2024-03-05', '2024-04-05', 'GTQ', 25, 25, 'A', NULL, '2024-03-05 09:00:00'),"
    "('FA', 6, 'C', '00001', '2024-04-01', '2024-05-01', 'GTQ', 70, 70, 'A', NULL, '2024-04-01 09:00:00'),"
    "('FA', 7, 'C', '00002', '2024-03-02', '2024-04-02', 'GTQ', 999, 999, 'A', NULL, '2024-03-02 09:00:00'),"
    "('RC', 1, 'A', '00001', '2024-03-05', '2024-03-05', 'GTQ', 40, 0, 'A', NULL, '2024-03-05 10:00:00');"
    "INSERT INTO CXC_ABONOS (CXC_Transaccion, Numero, CXC_Transaccion_Abo, Numero_Abo, Valor, Fecha, FechaCrea) VALUES "
    "('RC', 1, 'FA', 1, 40, '2024-03-05', '2024-03-05 10:00:00');"
    "INSERT INTO RECIBOS (CXC_Transaccion, Numero, IdBancoCuenta, Boleta, BoletaString) VALUES ('RC', 1, 1, '778899', '778899');";
const char* const Sistema =
    "INSERT INTO CLIENTES (CODIGO, NOMBRE) VALUES ('00001', 'TIENDA LA ESQUINA'), ('00002', 'ABARROTERIA EL SOL');"
    "INSERT INTO BANCOS (Codigo, Nombre) VALUES (3, 'BANCO INDUSTRIAL');";

} // namespace

class TstServidorEstadoCuenta : public QObject {
    Q_OBJECT
    std::unique_ptr<ServidorPrueba> srv;
    std::unique_ptr<servidor::Sesion> s;

    // The lines as "type-number|charge|credit|balance".
    static QStringList lineas(const servidor::Tabla& t, const char* saldo = "Saldo")
    {
        QStringList r;
        for (int i = 0; i < t.filas.size(); ++i)
            r << QStringLiteral("%1-%2|%3|%4|%5")
                     .arg(t.valor(i, QStringLiteral("Transaccion")).toString(), t.valor(i, QStringLiteral("Numero")).toString())
                     .arg(t.valor(i, QStringLiteral("Cargos")).toDouble(), 0, 'f', 2)
                     .arg(t.valor(i, QStringLiteral("Abonos")).toDouble(), 0, 'f', 2)
                     .arg(t.valor(i, QString::fromLatin1(saldo)).toDouble(), 0, 'f', 2);
        return r;
    }
    static double suma(const servidor::Tabla& t, const QString& columna)
    {
        double r = 0;
        for (int i = 0; i < t.filas.size(); ++i)
            r += t.valor(i, columna).toDouble();
        return r;
    }

private slots:
    void init()
    {
        srv = std::make_unique<ServidorPrueba>();
        srv->empresa(QString::fromUtf8(Empresa));
        srv->sistema(QString::fromUtf8(Sistema));
        s = std::make_unique<servidor::Sesion>(srv->carpeta(), servidor::Catalogo::Empresa);
    }
    void cleanup()
    {
        s.reset();
        srv.reset();
    }

    // One currency, with the range written as the printed report and as the workbook write it.
    void unaMoneda_data()
    {
        QTest::addColumn<QString>("comando");
        QTest::newRow("yyyy-MM-dd") << "Exec zevGetCxCEstadoCuenta @fInicial='2024-03-01',@fFinal='2024-03-31',@IdCliente='00001',@IdMoneda='GTQ'";
        QTest::newRow("dd-MON-yyyy") << "Exec zevGetCxCEstadoCuenta @fInicial='01-MAR-2024',@fFinal='31-MAR-2024',@IdCliente='00001',@IdMoneda='GTQ'";
    }
    void unaMoneda()
    {
        QFETCH(QString, comando);
        const servidor::Tabla t = s->ejecutar(comando);
        QCOMPARE(t.columnas, (QStringList{"Cliente", "Nombre", "Transaccion", "Numero", "FEmision", "FVence", "Autoriza", "Ref", "Cargos",
                                          "Abonos", "Saldo", "Banco", "Cuenta", "Boleta", "REPORTDATE"}));
        // FA-2 of February was owed before the range: the statement opens with it.
        QCOMPARE(lineas(t), (QStringList{"SALDO ANTERIOR-|500.00|0.00|500.00", "FA-1|100.00|0.00|600.00", "FA-5|25.00|0.00|625.00",
                                         "RC-1|0.00|40.00|585.00"}));
        // Charges less credits: what the client owed at the end of the range.
        QCOMPARE(suma(t, QStringLiteral("Cargos")) - suma(t, QStringLiteral("Abonos")), 585.0);
        QCOMPARE(t.valor(0, QStringLiteral("FEmision")).toDateTime().date(), QDate(2024, 2, 29));
        QVERIFY(t.valor(0, QStringLiteral("Numero")).isNull());
        QCOMPARE(t.valor(1, QStringLiteral("Cliente")).toString(), QStringLiteral("00001"));
        QCOMPARE(t.valor(1, QStringLiteral("Nombre")).toString(), QStringLiteral("TIENDA LA ESQUINA"));
        QCOMPARE(t.valor(1, QStringLiteral("FEmision")).toDateTime().date(), QDate(2024, 3, 1));
        QCOMPARE(t.valor(1, QStringLiteral("FVence")).toDateTime().date(), QDate(2024, 3, 31));
        QCOMPARE(t.valor(1, QStringLiteral("Autoriza")).toDateTime().date(), QDate(2024, 3, 15));
        QVERIFY(!t.valor(2, QStringLiteral("Autoriza")).isValid());
        QCOMPARE(t.valor(3, QStringLiteral("Ref")).toString(), QStringLiteral("FA-1"));
        QCOMPARE(t.valor(3, QStringLiteral("Banco")).toString(), QStringLiteral("BANCO INDUSTRIAL"));
        QCOMPARE(t.valor(3, QStringLiteral("Cuenta")).toString(), QStringLiteral("3001234567"));
        QCOMPARE(t.valor(3, QStringLiteral("Boleta")).toString(), QStringLiteral("778899"));
        QVERIFY(t.valor(3, QStringLiteral("REPORTDATE")).toDateTime().isValid());
    }

    // A range of one day; a range backwards, another client's code or an unknown one list nothing.
    void rangos_data()
    {
        QTest::addColumn<QString>("desde");
        QTest::addColumn<QString>("hasta");
        QTest::addColumn<QString>("cliente");
        QTest::addColumn<QStringList>("esperado");
        QTest::newRow("un dia") << "2024-03-05" << "2024-03-05" << "00001"
                                << QStringList{"SALDO ANTERIOR-|600.00|0.00|600.00", "FA-5|25.00|0.00|625.00", "RC-1|0.00|40.00|585.00"};
        QTest::newRow("al reves") << "2024-03-31" << "2024-03-01" << "00001" << QStringList{};
        QTest::newRow("otro cliente") << "2024-03-01" << "2024-03-31" << "00002"
                                      << QStringList{"SALDO ANTERIOR-|0.00|0.00|0.00", "FA-7|999.00|0.00|999.00"};
        QTest::newRow("sin cliente") << "2024-03-01" << "2024-03-31" << "O'X" << QStringList{};
    }
    void rangos()
    {
        QFETCH(QString, desde);
        QFETCH(QString, hasta);
        QFETCH(QString, cliente);
        QFETCH(QStringList, esperado);
        const servidor::Tabla t = s->ejecutar(QStringLiteral("Exec zevGetCxCEstadoCuenta @fInicial='%1',@fFinal='%2',@IdCliente='%3',@IdMoneda='GTQ'")
                                                  .arg(desde, hasta, QString(cliente).replace(QLatin1String("'"), QLatin1String("''"))));
        QCOMPARE(lineas(t), esperado);
    }

    // The statement reads the ledger as it stood at its last date: a document reversed later
    // stays on it, one dated before the range and reversed within it is undone on that day, and
    // the last running balance is always the aging's total for the client at the last date.
    void reversionesYAntiguedad()
    {
        const auto estado = [this](const QString& desde, const QString& hasta, const QString& moneda = QStringLiteral("GTQ")) {
            return s->ejecutar(QStringLiteral("Exec zevGetCxCEstadoCuenta @fInicial='%1',@fFinal='%2',@IdCliente='00001',@IdMoneda='%3'")
                                   .arg(desde, hasta, moneda));
        };
        const auto antiguedad = [this](const QString& corte, const QString& moneda = QStringLiteral("GTQ")) {
            const servidor::Tabla t = s->ejecutar(QStringLiteral(
                "EXEC zevAntiguedad @FECHA='%1',@CLIENTE_INICIAL='00001',@CLIENTE_FINAL='00001',@MONEDA='%2',@REPORTE=3,@JURIDICO=0,"
                "@OPSELECT='C',@D0=1,@D30=1,@D60=1,@D90=1,@D120=1,@Exporta='S',@TipoReporte=1,@Interno=1").arg(corte, moneda));
            return QString::number(suma(t, QStringLiteral("SALDO")), 'f', 2);
        };
        const auto ultimo = [](const servidor::Tabla& t) { return QString::number(t.filas.last()[10].toDouble(), 'f', 2); };
        const QString hoy = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
        const QStringList marzo = lineas(estado(QStringLiteral("2024-03-01"), QStringLiteral("2024-03-31")));

        // FA-2 of February and FA-5 of March reversed today.
        for (const char* numero : {"2", "5"})
            QCOMPARE(s->ejecutar(QStringLiteral("Exec zevSetCxC @Opcion='01', @CCTran='FA', @CCNum=%1, @IdUsuario='sys'").arg(QLatin1String(numero)))
                         .valor(0, QStringLiteral("Error"))
                         .toString(),
                     QString());
        QCOMPARE(lineas(estado(QStringLiteral("2024-03-01"), QStringLiteral("2024-03-31"))), marzo);
        const servidor::Tabla hastaHoy = estado(QStringLiteral("2024-03-01"), hoy);
        QCOMPARE(lineas(hastaHoy), (QStringList{"SALDO ANTERIOR-|500.00|0.00|500.00", "FA-1|100.00|0.00|600.00", "RC-1|0.00|40.00|560.00",
                                                "FA-6|70.00|0.00|630.00", "FA-2|0.00|500.00|130.00"}));
        QCOMPARE(hastaHoy.filas.last()[7].toString(), QStringLiteral("ANULACION"));
        QCOMPARE(hastaHoy.filas.last()[4].toDateTime().date(), QDate::currentDate());

        for (const auto& [desde, hasta] : {std::pair{"2024-02-01", "2024-02-29"}, std::pair{"2024-03-01", "2024-03-31"},
                                           std::pair{"2024-03-05", "2024-03-05"}, std::pair{"2024-03-06", "2024-04-30"}}) {
            const QString d = QString::fromLatin1(desde), h = QString::fromLatin1(hasta);
            QCOMPARE(ultimo(estado(d, h)), antiguedad(h));
            QCOMPARE(ultimo(estado(d, h, QStringLiteral("USD"))), antiguedad(h, QStringLiteral("USD")));
        }
        QCOMPARE(ultimo(hastaHoy), antiguedad(hoy));
    }

    // Every currency: each with its own running balance, and all of them in quetzales.
    void todasLasMonedas()
    {
        const servidor::Tabla t =
            s->ejecutar(QStringLiteral("Exec zevRepCCEstadoCuenta @fInicial='01-MAR-2024',@fFinal='31-MAR-2024',@IdCliente='00001'"));
        QCOMPARE(t.columnas.mid(9, 6), (QStringList{"Cargos", "Abonos", "Saldo", "CargosBase", "AbonosBase", "SaldoBase"}));
        QCOMPARE(lineas(t), (QStringList{"SALDO ANTERIOR-|500.00|0.00|500.00", "FA-1|100.00|0.00|600.00", "FA-5|25.00|0.00|625.00",
                                         "RC-1|0.00|40.00|585.00", "SALDO ANTERIOR-|0.00|0.00|0.00", "FA-4|10.00|0.00|10.00"}));
        QCOMPARE(t.valor(4, QStringLiteral("Moneda")).toString(), QStringLiteral("USD"));
        QCOMPARE(t.valor(5, QStringLiteral("CargosBase")).toDouble(), 77.5);
        QCOMPARE(t.valor(5, QStringLiteral("SaldoBase")).toDouble(), 662.5);
        QCOMPARE(suma(t, QStringLiteral("CargosBase")) - suma(t, QStringLiteral("AbonosBase")), 662.5);
    }
};

QTEST_MAIN(TstServidorEstadoCuenta)
#include "tst_servidor_estadocuenta.moc"
