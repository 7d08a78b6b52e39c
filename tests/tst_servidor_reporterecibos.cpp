// The receipts report on the company server: the active receipts of the range in a currency, what
// each had applied by the last date and what it still had free then, one by one, by date and
// series, by series, and every currency with the base currency beside it.
#include "ServidorPrueba.h"

#include "server/Sesion.h"

#include <QDate>

#include <QTest>

namespace {

// March 2024. Quetzal receipts of two series: RC-1 100.00 (40.00 applied on the 5th), RC-2 250.50
// (100.25 applied on the 10th, 50.00 more on 2 April), RB-7 30.10 (nothing applied), RB-8 0.30
// (0.10 and 0.20 applied on the 15th). Dollar receipts of a third series: RD-1 50.00 at its own
// rate 7.80 (20.00 applied), RD-2 10.01 without a rate of its own (the dollar's 7.75).
// Left out: RC-3 voided, RC-0 before and RC-6 after the range, the credit note NC-1, the invoices.
const char* const Empresa =
    "INSERT INTO Monedas (IdMoneda, Descripcion, EsBase, Tasa) VALUES ('GTQ', 'Quetzales', 1, 1), ('USD', 'Dolares', 0, 7.75);"
    "INSERT INTO CXC_DOCUMENTOS (CXC_Transaccion, Numero, Tipo, IdCliente, Fecha, Vence, IdMoneda, Valor, Saldo, Estado, FechaCrea) VALUES "
    "('FA', 1, 'C', '00001', '2024-03-01', '2024-03-31', 'GTQ', 1000, 859.70, 'A', '2024-03-01 09:00:00'),"
    "('FA', 2, 'C', '00002', '2024-03-01', '2024-03-31', 'GTQ', 1000, 849.75, 'A', '2024-03-01 09:00:00'),"
    "('FA', 3, 'C', '00001', '2024-03-01', '2024-03-31', 'USD', 100, 80, 'A', '2024-03-01 09:00:00'),"
    "('RC', 0, 'A', '00001', '2024-02-29', '2024-02-29', 'GTQ', 500, 500, 'A', '2024-02-29 10:00:00'),"
    "('RC', 1, 'A', '00001', '2024-03-04', '2024-03-04', 'GTQ', 100, 60, 'A', '2024-03-04 10:00:00'),"
    "('RC', 2, 'A', '00002', '2024-03-04', '2024-03-04', 'GTQ', 250.50, 100.25, 'A', '2024-03-04 11:00:00'),"
    "('RC', 3, 'A', '00001', '2024-03-10', '2024-03-10', 'GTQ', 80, 0, 'N', '2024-03-10 10:00:00'),"
    "('RC', 6, 'A', '00001', '2024-04-01', '2024-04-01', 'GTQ', 70, 70, 'A', '2024-04-01 10:00:00'),"
    "('RB', 7, 'A', '00002', '2024-03-04', '2024-03-04', 'GTQ', 30.10, 30.10, 'A', '2024-03-04 12:00:00'),"
    "('RB', 8, 'A', '00001', '2024-03-15', '2024-03-15', 'GTQ', 0.30, 0, 'A', '2024-03-15 10:00:00'),"
    "('RD', 1, 'A', '00001', '2024-03-20', '2024-03-20', 'USD', 50, 30, 'A', '2024-03-20 10:00:00'),"
    "('RD', 2, 'A', '00002', '2024-03-21', '2024-03-21', 'USD', 10.01, 10.01, 'A', '2024-03-21 10:00:00'),"
    "('NC', 1, 'A', '00001', '2024-03-05', '2024-03-05', 'GTQ', 25, 25, 'A', '2024-03-05 10:00:00');"
    "INSERT INTO CXC_ABONOS (CXC_Transaccion, Numero, CXC_Transaccion_Abo, Numero_Abo, Valor, Fecha, FechaCrea) VALUES "
    "('RC', 1, 'FA', 1, 40, '2024-03-05', '2024-03-05 10:00:00'),"
    "('RC', 2, 'FA', 2, 100.25, '2024-03-10', '2024-03-10 10:00:00'),"
    "('RC', 2, 'FA', 2, 50, '2024-04-02', '2024-04-02 10:00:00'),"
    "('RB', 8, 'FA', 1, 0.10, '2024-03-15', '2024-03-15 10:00:00'),"
    "('RB', 8, 'FA', 1, 0.20, '2024-03-15', '2024-03-15 10:05:00'),"
    "('RD', 1, 'FA', 3, 20, '2024-03-22', '2024-03-22 10:00:00');"
    "INSERT INTO RECIBOS (CXC_Transaccion, Numero, TasaConta, Efectivo, Cheques) VALUES "
    "('RC', 1, 1, 60, 40), ('RB', 8, 1, 0.30, 0), ('RD', 1, 7.80, 50, 0), ('RD', 2, 0, 0, 10.01);";
const char* const Sistema =
    "INSERT INTO CLIENTES (CODIGO, NOMBRE) VALUES ('00001', 'TIENDA LA ESQUINA'), ('00002', 'ABARROTERIA EL SOL');"
    "INSERT INTO CXC_TRANSACCIONES (CODIGO, DESCRIPCION, Tipo, IdMoneda, TIPO2) VALUES "
    "('RC', 'Recibos de Caja', 'A', 'GTQ', 'R'), ('RB', 'Recibos de Bodega', 'A', 'GTQ', 'R'), "
    "('RD', 'Recibos en Dolares', 'A', 'USD', 'R'), ('NC', 'Notas de Credito', 'A', 'GTQ', 'N'), "
    "('FA', 'Facturas', 'C', 'GTQ', 'F');";

QString Comando(int opcion, const QString& moneda, const QString& desde = QStringLiteral("2024-03-01"),
                const QString& hasta = QStringLiteral("2024-03-31"))
{
    return QStringLiteral("Exec zevRepRecibos @fInicial='%1', @fFinal='%2', @Opcion=%3, @IdMoneda='%4'").arg(desde, hasta).arg(opcion).arg(moneda);
}

QString Monto(const QVariant& v) { return QString::number(v.toDouble(), 'f', 2); }

// The rows as "key|value|applied|free", the key made of the named columns joined by "-".
QStringList Lineas(const servidor::Tabla& t, const QStringList& clave)
{
    QStringList r;
    for (int i = 0; i < t.filas.size(); ++i) {
        QStringList partes;
        for (const QString& c : clave) {
            const QVariant v = t.valor(i, c);
            partes << (v.typeId() == QMetaType::QDateTime ? v.toDateTime().toString(QStringLiteral("MM-dd")) : v.toString());
        }
        r << partes.join(QLatin1Char('-')) + QLatin1Char('|') + Monto(t.valor(i, QStringLiteral("Valor"))) + QLatin1Char('|') +
                 Monto(t.valor(i, QStringLiteral("Abono"))) + QLatin1Char('|') + Monto(t.valor(i, QStringLiteral("Saldo")));
    }
    return r;
}

// The sums of Valor, Abono and Saldo, to the cent.
QString Sumas(const servidor::Tabla& t)
{
    qint64 sumas[3] = {0, 0, 0};
    const QString columnas[3] = {QStringLiteral("Valor"), QStringLiteral("Abono"), QStringLiteral("Saldo")};
    for (int i = 0; i < t.filas.size(); ++i)
        for (int c = 0; c < 3; ++c)
            sumas[c] += qRound64(t.valor(i, columnas[c]).toDouble() * 100);
    return QStringLiteral("%1|%2|%3").arg(Monto(sumas[0] / 100.0), Monto(sumas[1] / 100.0), Monto(sumas[2] / 100.0));
}

} // namespace

class TstServidorReporteRecibos : public QObject {
    Q_OBJECT
    std::unique_ptr<ServidorPrueba> srv;
    std::unique_ptr<servidor::Sesion> s;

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

    // Each receipt of the currency, by series, date and number, with what it had applied by the
    // 31st: RC-2's application of 2 April is not counted; RB-8's two small ones add up to the cent.
    void detallado()
    {
        const servidor::Tabla t = s->ejecutar(Comando(1, QStringLiteral("GTQ")));
        QCOMPARE(t.columnas, (QStringList{"Serie", "Descripcion", "Numero", "Fecha", "Codigo", "Cliente", "Valor", "Abono", "Saldo",
                                          "SERIE", "REPORTDATE"}));
        QCOMPARE(Lineas(t, {QStringLiteral("Serie"), QStringLiteral("Numero"), QStringLiteral("Fecha")}),
                 (QStringList{"RB-7-03-04|30.10|0.00|30.10", "RB-8-03-15|0.30|0.30|0.00", "RC-1-03-04|100.00|40.00|60.00",
                              "RC-2-03-04|250.50|100.25|150.25"}));
        QCOMPARE(Sumas(t), QStringLiteral("380.90|140.55|240.35"));
        QCOMPARE(t.valor(0, QStringLiteral("Descripcion")).toString(), QStringLiteral("Recibos de Bodega"));
        QCOMPARE(t.valor(0, QStringLiteral("Codigo")).toString(), QStringLiteral("00002"));
        QCOMPARE(t.valor(0, QStringLiteral("Cliente")).toString(), QStringLiteral("ABARROTERIA EL SOL"));
        QCOMPARE(t.filas[3][9].toString(), QStringLiteral("RC"));   // the group key beside Serie
        QVERIFY(t.valor(0, QStringLiteral("REPORTDATE")).toDateTime().isValid());

        const servidor::Tabla dolares = s->ejecutar(Comando(1, QStringLiteral("usd")));
        QCOMPARE(Lineas(dolares, {QStringLiteral("Serie"), QStringLiteral("Numero")}),
                 (QStringList{"RD-1|50.00|20.00|30.00", "RD-2|10.01|0.00|10.01"}));
    }

    // What a receipt had applied is read at the range's last date.
    void aplicadoAlCorte_data()
    {
        QTest::addColumn<QString>("desde");
        QTest::addColumn<QString>("hasta");
        QTest::addColumn<QStringList>("esperado");
        QTest::newRow("antes de aplicar RC-2") << "2024-03-04" << "2024-03-09"
                                               << QStringList{"RB-7|30.10|0.00|30.10", "RC-1|100.00|40.00|60.00", "RC-2|250.50|0.00|250.50"};
        QTest::newRow("un dia") << "2024-03-04" << "2024-03-04"
                                << QStringList{"RB-7|30.10|0.00|30.10", "RC-1|100.00|0.00|100.00", "RC-2|250.50|0.00|250.50"};
        QTest::newRow("hasta abril") << "2024-03-01" << "2024-04-30"
                                     << QStringList{"RB-7|30.10|0.00|30.10", "RB-8|0.30|0.30|0.00", "RC-1|100.00|40.00|60.00",
                                                    "RC-2|250.50|150.25|100.25", "RC-6|70.00|0.00|70.00"};
        QTest::newRow("al reves") << "2024-03-31" << "2024-03-01" << QStringList{};
    }
    void aplicadoAlCorte()
    {
        QFETCH(QString, desde);
        QFETCH(QString, hasta);
        QFETCH(QStringList, esperado);
        const servidor::Tabla t = s->ejecutar(Comando(1, QStringLiteral("GTQ"), desde, hasta));
        QCOMPARE(Lineas(t, {QStringLiteral("Serie"), QStringLiteral("Numero")}), esperado);
    }

    // The totals of each date and series, and of each series, add up to the detailed lines.
    void resumidos()
    {
        const servidor::Tabla fechas = s->ejecutar(Comando(2, QStringLiteral("GTQ")));
        QCOMPARE(fechas.columnas, (QStringList{"Fecha", "Serie", "Descripcion", "Valor", "Abono", "Saldo", "REPORTDATE"}));
        QCOMPARE(Lineas(fechas, {QStringLiteral("Fecha"), QStringLiteral("Serie")}),
                 (QStringList{"03-04-RB|30.10|0.00|30.10", "03-04-RC|350.50|140.25|210.25", "03-15-RB|0.30|0.30|0.00"}));
        QCOMPARE(fechas.valor(1, QStringLiteral("Descripcion")).toString(), QStringLiteral("Recibos de Caja"));

        const servidor::Tabla series = s->ejecutar(Comando(3, QStringLiteral("GTQ")));
        QCOMPARE(series.columnas, (QStringList{"Serie", "Descripcion", "Valor", "Abono", "Saldo", "REPORTDATE"}));
        QCOMPARE(Lineas(series, {QStringLiteral("Serie"), QStringLiteral("Descripcion")}),
                 (QStringList{"RB-Recibos de Bodega|30.40|0.30|30.10", "RC-Recibos de Caja|350.50|140.25|210.25"}));

        for (const QString& moneda : {QStringLiteral("GTQ"), QStringLiteral("USD")}) {
            const QString total = Sumas(s->ejecutar(Comando(1, moneda)));
            QCOMPARE(Sumas(s->ejecutar(Comando(2, moneda))), total);
            QCOMPARE(Sumas(s->ejecutar(Comando(3, moneda))), total);
        }
    }

    // Every currency, each receipt at its own accounting rate or, without one, at its currency's.
    void multimoneda()
    {
        const servidor::Tabla t = s->ejecutar(Comando(4, QString()));
        QCOMPARE(t.columnas, (QStringList{"Serie", "Descripcion", "Numero", "Fecha", "Codigo", "Cliente", "Moneda", "Valor", "Abono",
                                          "Saldo", "Efectivo", "Cheques", "Tasa", "ValorBase", "AbonoBase", "SaldoBase"}));
        QStringList lineas;
        for (int i = 0; i < t.filas.size(); ++i) {
            QStringList celdas;
            for (int c = 6; c < 16; ++c)
                celdas << (c == 6 ? t.filas[i][c].toString() : c == 12 ? QString::number(t.filas[i][c].toDouble()) : Monto(t.filas[i][c]));
            lineas << t.valor(i, QStringLiteral("Serie")).toString() + QLatin1Char('-') + t.valor(i, QStringLiteral("Numero")).toString() +
                          QLatin1Char('|') + celdas.join(QLatin1Char('|'));
        }
        QCOMPARE(lineas, (QStringList{
                             "RB-7|GTQ|30.10|0.00|30.10|0.00|0.00|1|30.10|0.00|30.10",
                             "RB-8|GTQ|0.30|0.30|0.00|0.30|0.00|1|0.30|0.30|0.00",
                             "RC-1|GTQ|100.00|40.00|60.00|60.00|40.00|1|100.00|40.00|60.00",
                             "RC-2|GTQ|250.50|100.25|150.25|0.00|0.00|1|250.50|100.25|150.25",
                             "RD-1|USD|50.00|20.00|30.00|50.00|0.00|7.8|390.00|156.00|234.00",
                             "RD-2|USD|10.01|0.00|10.01|0.00|10.01|7.75|77.58|0.00|77.58",
                         }));
        // The currency given makes no difference.
        QCOMPARE(s->ejecutar(Comando(4, QStringLiteral("USD"))).filas.size(), t.filas.size());
    }

    // The report of a past range reads what stood at its last date: removing an application,
    // reversing a receipt (which removes its applications) and voiding one afterwards change
    // nothing in March, in any option; the same range today shows the change.
    void pasadoNoCambia()
    {
        const auto todas = [this] {
            QStringList r;
            for (int opcion = 1; opcion <= 4; ++opcion) {
                const servidor::Tabla t = s->ejecutar(Comando(opcion, opcion == 4 ? QString() : QStringLiteral("GTQ")));
                for (const auto& f : t.filas) {
                    QStringList celdas;
                    for (int c = 0; c < t.columnas.size(); ++c)
                        if (t.columnas[c] != QLatin1String("REPORTDATE"))
                            celdas << f[c].toString();
                    r << QString::number(opcion) + QLatin1Char(':') + celdas.join(QLatin1Char('|'));
                }
            }
            return r;
        };
        const QStringList marzo = todas();
        const auto grabar = [this](const QString& comando) {
            QCOMPARE(s->ejecutar(comando).valor(0, QStringLiteral("Error")).toString(), QString());
        };
        grabar(QStringLiteral("Exec zevSetCobrosRecibos @Opcion='10',@Cxc_Transaccion='RC',@Numero=1,@CCAbo='FA',@NumAbo=1,"
                              "@IdUsuario='cajero'"));
        grabar(QStringLiteral("Exec zevSetCxC @Opcion='01', @CCTran='RC', @CCNum=2, @IdUsuario='sys'"));
        grabar(QStringLiteral("Exec zevSetCxC @Opcion='01', @CCTran='RD', @CCNum=1, @IdUsuario='sys'"));
        QCOMPARE(todas(), marzo);

        const QString hoy = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
        QCOMPARE(Lineas(s->ejecutar(Comando(1, QStringLiteral("GTQ"), QStringLiteral("2024-03-01"), hoy)),
                        {QStringLiteral("Serie"), QStringLiteral("Numero")}),
                 (QStringList{"RB-7|30.10|0.00|30.10", "RB-8|0.30|0.30|0.00", "RC-1|100.00|0.00|100.00", "RC-6|70.00|0.00|70.00"}));
    }

    // An application to a document dated after the range (a post-dated invoice) counts once that
    // document is on the ledger, as in the aging: RC-9 of 25 March paid FA-9 of 10 May.
    void aplicadoAUnDocumentoPosterior()
    {
        srv->empresa(QStringLiteral(
            "INSERT INTO CXC_DOCUMENTOS (CXC_Transaccion, Numero, Tipo, IdCliente, Fecha, Vence, IdMoneda, Valor, Saldo, Estado, FechaCrea) VALUES "
            "('FA', 9, 'C', '00001', '2024-05-10', '2024-06-10', 'GTQ', 600, 0, 'A', '2024-03-25 09:00:00'),"
            "('RC', 9, 'A', '00001', '2024-03-25', '2024-03-25', 'GTQ', 600, 0, 'A', '2024-03-25 10:00:00');"
            "INSERT INTO CXC_ABONOS (CXC_Transaccion, Numero, CXC_Transaccion_Abo, Numero_Abo, Valor, Fecha, FechaCrea) VALUES "
            "('RC', 9, 'FA', 9, 600, '2024-03-25', '2024-03-25 10:00:00');"));
        const auto rc9 = [this](const QString& hasta) {
            const QStringList lineas = Lineas(s->ejecutar(Comando(1, QStringLiteral("GTQ"), QStringLiteral("2024-03-25"), hasta)),
                                              {QStringLiteral("Serie"), QStringLiteral("Numero")});
            return lineas.filter(QStringLiteral("RC-9|")).value(0);
        };
        QCOMPARE(rc9(QStringLiteral("2024-03-31")), QStringLiteral("RC-9|600.00|0.00|600.00"));
        QCOMPARE(rc9(QStringLiteral("2024-05-09")), QStringLiteral("RC-9|600.00|0.00|600.00"));
        QCOMPARE(rc9(QStringLiteral("2024-05-10")), QStringLiteral("RC-9|600.00|600.00|0.00"));
        // The aging at the 31st holds RC-9 whole too.
        const servidor::Tabla aging = s->ejecutar(QStringLiteral(
            "EXEC zevAntiguedad @FECHA='2024-03-31',@CLIENTE_INICIAL='00001',@CLIENTE_FINAL='00001',@MONEDA='GTQ',@REPORTE=3,"
            "@JURIDICO=0,@OPSELECT='C',@D0=1,@D30=1,@D60=1,@D90=1,@D120=1,@Exporta='S',@TipoReporte=1,@Interno=1"));
        QString saldo;
        for (int i = 0; i < aging.filas.size(); ++i)
            if (aging.valor(i, QStringLiteral("CXC_TRANSACCION")).toString() == QLatin1String("RC") &&
                aging.valor(i, QStringLiteral("NUMERO")).toInt() == 9)
                saldo = Monto(aging.valor(i, QStringLiteral("SALDO")));
        QCOMPARE(saldo, QStringLiteral("-600.00"));
    }

    // No currency lists nothing in one currency; an unknown option is refused.
    void sinMonedaYOpcionDesconocida()
    {
        for (int opcion = 1; opcion <= 3; ++opcion) {
            const servidor::Tabla t = s->ejecutar(Comando(opcion, QString()));
            QVERIFY(!t.columnas.isEmpty());
            QCOMPARE(t.filas.size(), 0);
        }
        QString error;
        try {
            s->ejecutar(Comando(5, QStringLiteral("GTQ")));
        } catch (const servidor::ErrorServidor& e) {
            error = e.texto();
        }
        QCOMPARE(error, QStringLiteral("La opción '5' no existe en el procedimiento zevRepRecibos"));
    }
};

QTEST_MAIN(TstServidorReporteRecibos)
#include "tst_servidor_reporterecibos.moc"
