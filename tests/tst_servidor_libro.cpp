// The three reports of the receivable ledger agree on the demo company: each client's account
// statement ends at what the aging gives for him at its last date, the receipts report leaves
// unapplied what the aging shows in the receipts' favour, and a past range of each reads the same
// after applications are removed and documents reversed today.
#include "ServidorPrueba.h"

#include "server/Documentos.h"
#include "server/Sesion.h"

#include <QDate>
#include <QHash>
#include <QTest>
#include <algorithm>

namespace {

QString Dia(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

qint64 Centavos(const QVariant& v) { return qRound64(v.toDouble() * 100); }

} // namespace

class TstServidorLibro : public QObject {
    Q_OBJECT
    std::unique_ptr<ServidorPrueba> srv;
    std::unique_ptr<servidor::Sesion> s;
    QDate hoy;

    servidor::Tabla correr(const QString& comando) { return s->ejecutar(comando); }
    void grabar(const QString& comando)
    {
        const QString error = correr(comando).valor(0, QStringLiteral("Error")).toString();
        QVERIFY2(error.isEmpty(), qPrintable(comando + QStringLiteral(": ") + error));
    }

    // The aging at `corte` of every client, in cents by "client|currency"; `reporte` 3: every
    // balance, 2: only the credits'.
    QHash<QString, qint64> antiguedad(const QDate& corte, int reporte = 3)
    {
        QHash<QString, qint64> r;
        for (const char* moneda : {"GTQ", "USD"}) {
            const servidor::Tabla t = correr(QStringLiteral("EXEC zevAntiguedad @FECHA='%1',@CLIENTE_INICIAL='',@CLIENTE_FINAL='',"
                                                            "@MONEDA='%2',@REPORTE=%3,@JURIDICO=0,@OPSELECT='C',@D0=1,@D30=1,@D60=1,"
                                                            "@D90=1,@D120=1,@Exporta='S',@TipoReporte=1,@Interno=1")
                                                 .arg(Dia(corte), QLatin1String(moneda))
                                                 .arg(reporte));
            for (int i = 0; i < t.filas.size(); ++i) {
                const QString clave = reporte == 3 ? t.valor(i, QStringLiteral("CLIENTE")).toString().trimmed().toUpper() + QLatin1Char('|') +
                                                         QLatin1String(moneda)
                                                   : t.valor(i, QStringLiteral("CXC_TRANSACCION")).toString() + QLatin1Char('-') +
                                                         t.valor(i, QStringLiteral("NUMERO")).toString();
                r[clave] += Centavos(t.valor(i, QStringLiteral("SALDO")));
            }
        }
        return r;
    }
    // Every client's statement of the range in every currency: its last balance in cents by
    // "client|currency", and all its lines.
    QHash<QString, qint64> estados(const QDate& desde, const QDate& hasta, QStringList* lineas = nullptr)
    {
        QHash<QString, qint64> r;
        for (const auto& c : s->consulta(QStringLiteral("SELECT CODIGO FROM sis.CLIENTES ORDER BY CODIGO")).filas) {
            const servidor::Tabla t = correr(QStringLiteral("Exec zevRepCCEstadoCuenta @fInicial='%1',@fFinal='%2',@IdCliente='%3'")
                                                 .arg(Dia(desde), Dia(hasta), c[0].toString()));
            for (int i = 0; i < t.filas.size(); ++i) {
                r[c[0].toString().toUpper() + QLatin1Char('|') + t.valor(i, QStringLiteral("Moneda")).toString().toUpper()] =
                    Centavos(t.valor(i, QStringLiteral("Saldo")));
                if (lineas) {
                    QStringList celdas;
                    for (int k = 0; k < t.columnas.size(); ++k)
                        if (t.columnas[k] != QLatin1String("REPORTDATE"))
                            celdas << t.filas[i][k].toString();
                    *lineas << celdas.join(QLatin1Char('|'));
                }
            }
        }
        return r;
    }
    // Every option of the receipts report of the range, line by line.
    QStringList recibos(const QDate& desde, const QDate& hasta)
    {
        QStringList r;
        for (int opcion = 1; opcion <= 4; ++opcion)
            for (const char* moneda : {"GTQ", "USD"}) {
                const servidor::Tabla t = correr(QStringLiteral("Exec zevRepRecibos @fInicial='%1', @fFinal='%2', @Opcion=%3, @IdMoneda='%4'")
                                                     .arg(Dia(desde), Dia(hasta))
                                                     .arg(opcion)
                                                     .arg(QLatin1String(moneda)));
                for (const auto& f : t.filas) {
                    QStringList celdas;
                    for (int k = 0; k < t.columnas.size(); ++k)
                        if (t.columnas[k] != QLatin1String("REPORTDATE"))
                            celdas << f[k].toString();
                    r << QString::number(opcion) + QLatin1Char(':') + celdas.join(QLatin1Char('|'));
                }
                if (opcion == 4)
                    break;
            }
        return r;
    }
    // Each client's statement ends where the aging stands at its last date, in each currency (a
    // currency the statement does not show is one the client owes nothing in).
    void estadosIgualAntiguedad(const QDate& desde, const QDate& hasta)
    {
        const QHash<QString, qint64> aging = antiguedad(hasta);
        const QHash<QString, qint64> finales = estados(desde, hasta);
        QVERIFY(finales.size() > 100);
        QVERIFY(std::count_if(aging.cbegin(), aging.cend(), [](qint64 v) { return v != 0; }) > 20);
        QStringList distintos;
        for (auto it = finales.cbegin(); it != finales.cend(); ++it)
            if (it.value() != aging.value(it.key()))
                distintos << QStringLiteral("%1: estado %2, antiguedad %3").arg(it.key()).arg(it.value()).arg(aging.value(it.key()));
        for (auto it = aging.cbegin(); it != aging.cend(); ++it)
            if (!finales.contains(it.key()) && it.value() != 0)
                distintos << QStringLiteral("%1: sin estado, antiguedad %2").arg(it.key()).arg(it.value());
        QVERIFY2(distintos.isEmpty(), qPrintable(QStringLiteral("%1 al %2: ").arg(Dia(desde), Dia(hasta)) +
                                                 distintos.mid(0, 10).join(QStringLiteral("; "))));
    }
    // What the receipts report of the range leaves unapplied is what the aging at its last date
    // shows in each receipt's favour.
    void recibosIgualAntiguedad(const QDate& desde, const QDate& hasta)
    {
        const QHash<QString, qint64> aging = antiguedad(hasta, 2);
        const servidor::Tabla t = correr(QStringLiteral("Exec zevRepRecibos @fInicial='%1', @fFinal='%2', @Opcion=4, @IdMoneda=''")
                                             .arg(Dia(desde), Dia(hasta)));
        QVERIFY(t.filas.size() > 10);
        QStringList distintos;
        for (int i = 0; i < t.filas.size(); ++i) {
            const QString recibo = t.valor(i, QStringLiteral("Serie")).toString() + QLatin1Char('-') + t.valor(i, QStringLiteral("Numero")).toString();
            const qint64 libre = Centavos(t.valor(i, QStringLiteral("Saldo")));
            if (aging.value(recibo) != -libre)
                distintos << QStringLiteral("%1: informe %2, antiguedad %3").arg(recibo).arg(libre).arg(aging.value(recibo));
        }
        QVERIFY2(distintos.isEmpty(), qPrintable(distintos.mid(0, 10).join(QStringLiteral("; "))));
    }

private slots:
    void initTestCase()
    {
        srv = std::make_unique<ServidorPrueba>(ServidorPrueba::Contenido::Demo);
        s = std::make_unique<servidor::Sesion>(srv->carpeta(), servidor::Catalogo::Empresa);
        hoy = QDate::currentDate();
    }
    void cleanupTestCase()
    {
        s.reset();
        srv.reset();
    }

    // Every client, every currency, several ranges: a past month, a past year, one day, up to today.
    void estadoDeCuentaYAntiguedad_data()
    {
        QTest::addColumn<QDate>("desde");
        QTest::addColumn<QDate>("hasta");
        const QDate mes(hoy.addMonths(-14).year(), hoy.addMonths(-14).month(), 1);
        QTest::newRow("un mes pasado") << mes << mes.addMonths(1).addDays(-1);
        QTest::newRow("un anio pasado") << hoy.addYears(-2) << hoy.addYears(-1);
        QTest::newRow("un dia") << hoy.addDays(-40) << hoy.addDays(-40);
        QTest::newRow("hasta hoy") << hoy.addMonths(-3) << hoy;
    }
    void estadoDeCuentaYAntiguedad()
    {
        QFETCH(QDate, desde);
        QFETCH(QDate, hasta);
        estadosIgualAntiguedad(desde, hasta);
    }

    // The receipts of a past month and of the last weeks leave unapplied what the aging shows.
    void recibosYAntiguedad()
    {
        const QDate mes(hoy.addMonths(-14).year(), hoy.addMonths(-14).month(), 1);
        recibosIgualAntiguedad(mes, mes.addMonths(1).addDays(-1));
        recibosIgualAntiguedad(hoy.addDays(-30), hoy);
    }

    // Today an application of a receipt of a past month is removed, an invoice paid in that month
    // is freed and reversed, and a receipt of an earlier month is reversed: the receipts report, the statements and the aging of that month read the same as
    // before, the ledger keeps its rules, and the reports still agree up to today.
    void pasadoNoCambia()
    {
        const QDate desde(hoy.addMonths(-14).year(), hoy.addMonths(-14).month(), 1);
        const QDate hasta = desde.addMonths(1).addDays(-1);
        const QStringList informe = recibos(desde, hasta);
        QStringList lineas;
        estados(desde, hasta, &lineas);
        const QHash<QString, qint64> aging = antiguedad(hasta);

        // Receipts of the month with applications, oldest first.
        const servidor::Tabla aplicados = s->consulta(
            QStringLiteral("SELECT a.CXC_Transaccion, a.Numero, a.CXC_Transaccion_Abo, a.Numero_Abo FROM emp.CXC_ABONOS a "
                           "JOIN emp.CXC_DOCUMENTOS d ON d.CXC_Transaccion = a.CXC_Transaccion AND d.Numero = a.Numero "
                           "WHERE d.Fecha >= ? AND d.Fecha <= ? AND d.Estado = 'A' AND a.CXC_Transaccion IN ('RC', 'RD') "
                           "ORDER BY d.Fecha, a.CXC_Transaccion, a.Numero, a.IdTabla"),
            {Dia(desde), Dia(hasta)});
        QVERIFY(aplicados.filas.size() >= 3);
        const auto f = [&](int fila, int columna) { return aplicados.filas[fila][columna].toString(); };
        grabar(QStringLiteral("Exec zevSetCobrosRecibos @Opcion='10',@Cxc_Transaccion='%1',@Numero=%2,@CCAbo='%3',@NumAbo=%4,"
                              "@IdUsuario='sys'")
                   .arg(f(0, 0), f(0, 1), f(0, 2), f(0, 3)));
        int otro = 1;
        while (otro < aplicados.filas.size() && f(otro, 0) == f(0, 0) && f(otro, 1) == f(0, 1))
            ++otro;
        QVERIFY(otro < aplicados.filas.size());
        // The invoice the other receipt paid: every application to it removed, then the invoice.
        const QString factura = f(otro, 2), numeroFactura = f(otro, 3);
        for (const auto& credito : s->consulta(QStringLiteral("SELECT DISTINCT CXC_Transaccion, Numero FROM emp.CXC_ABONOS "
                                                              "WHERE CXC_Transaccion_Abo = ? AND Numero_Abo = ?"),
                                               {factura, numeroFactura})
                                       .filas)
            grabar(QStringLiteral("Exec zevSetCobrosRecibos @Opcion='10',@Cxc_Transaccion='%1',@Numero=%2,@CCAbo='%3',@NumAbo=%4,"
                                  "@IdUsuario='sys'")
                       .arg(credito[0].toString(), credito[1].toString(), factura, numeroFactura));
        grabar(QStringLiteral("Exec zevSetCxC @Opcion='01', @CCTran='%1', @CCNum=%2, @IdUsuario='sys'").arg(factura, numeroFactura));
        // A receipt of an earlier month.
        const servidor::Tabla anterior = s->consulta(
            QStringLiteral("SELECT d.CXC_Transaccion, d.Numero FROM emp.CXC_DOCUMENTOS d JOIN emp.RECIBOS r ON r.CXC_Transaccion = "
                           "d.CXC_Transaccion AND r.Numero = d.Numero LEFT JOIN emp.BANCOS_MOVIMIENTOS m ON m.IdTabla = r.IdMovBanco "
                           "WHERE d.Fecha < ? AND d.Estado = 'A' AND d.Valor > d.Saldo AND (m.Estado IS NULL OR m.Estado <> 'X') "
                           "ORDER BY d.Fecha DESC, d.Numero"),
            {Dia(desde)});
        QVERIFY(!anterior.filas.isEmpty());
        grabar(QStringLiteral("Exec zevSetCxC @Opcion='01', @CCTran='%1', @CCNum=%2, @IdUsuario='sys'")
                   .arg(anterior.filas[0][0].toString(), anterior.filas[0][1].toString()));
        QCOMPARE(servidor::DescuadresDelLibro(*s), QStringList());

        QCOMPARE(recibos(desde, hasta), informe);
        QStringList despues;
        estados(desde, hasta, &despues);
        QCOMPARE(despues, lineas);
        QCOMPARE(antiguedad(hasta), aging);
        estadosIgualAntiguedad(desde, hoy);
        recibosIgualAntiguedad(desde, hoy);
    }
};

QTEST_GUILESS_MAIN(TstServidorLibro)
#include "tst_servidor_libro.moc"
