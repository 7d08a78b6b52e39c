// The aging of the receivable balances on the company server (zevAntiguedad): each document's
// balance at the cut-off date in its bracket, worked out by hand for a small ledger; the
// selections (balance kinds, brackets, currency, clients); the printed report's, the export's and
// the summary's columns; and the same cut-off giving the same report after receipts are recorded,
// applied, removed and reversed through the program's own commands.
#include "Pruebas.h"
#include "ServidorPrueba.h"

#include "server/Documentos.h"
#include "server/Sesion.h"

#include <QTest>
#include <cmath>

namespace {

// The cut-off date of every test: 2024-06-30.
//
// Client 00001 (30 days, limit 5,000.00, salesperson V02), in quetzales, as the ledger stood at
// the cut-off:
//   FA-4   2024-03-01 due 03-31  400.00, RC-2 paid 150.00 on 04-15      owes 250.00, 91 days overdue
//   FA-10  2024-03-15 due 04-14   70.00                                 owes  70.00, 77 days overdue
//   FA-2   2024-04-30 due 05-30  200.00, 50.00 post-dated held          owes 200.00, 31 days overdue
//   FA-8   2024-05-15 due 06-14   90.00, RC-5 paid 40.00 on 06-01, removed on 06-10
//                                                                       owes  90.00, 16 days overdue
//   FA-1   2024-06-01 due 06-29  100.00 (due the day before)            owes 100.00,  1 day overdue
//   RC-5   2024-06-01             40.00, its application removed        holds 40.00, 29 days old
//   FA-6   2024-06-05 due 07-05   60.00, voided on 07-02                owes  60.00, not yet due
//   FA-3   2024-06-10 due 07-10  300.00, RC-1 paid it all on 07-05      owes 300.00, not yet due
//   RC-3   2024-06-20             80.00, never applied                  holds 80.00, 10 days old
// and what is not on the report: FA-5 voided on 06-15; FA-7 (2024-05-20, 120.00) paid by RC-4
// on 05-25, that application removed on 07-10 (after the cut-off: still paid then, and RC-4
// fully applied); RC-1 and FA-9, dated after the cut-off.
// In dollars: FD-1 2024-06-15 due 07-15, 25.50, not yet due.
// Client 00002 (legal collection, V01): FA-11 2024-01-10 due 01-25, 500.00, 157 days overdue.
// Client 00003 (a company of the group, no salesperson): FA-12 2024-06-28, cash, 45.00, 2 days.
// Client 00004 (V01): FA-13 2024-06-29 due 07-29, 10.00, not yet due.
// Clients 00005 to 00010 owe nothing.
const char* const Empresa =
    "INSERT INTO SYSDATA (NOMCORP, MONEDA_VENTA) VALUES ('Distribuidora Prueba, S.A.', 'GTQ');"
    "INSERT INTO Monedas (IdMoneda, Descripcion, EsBase, Tasa) VALUES ('GTQ', 'Quetzales', 1, 1), ('USD', 'Dolares', 0, 7.75);"
    "INSERT INTO VENDEDORES (IdVendedor, Nombre) VALUES ('V01', 'ANA MORALES'), ('V02', 'BETO CRUZ');"
    "INSERT INTO CAJAS_CONCEPTOS (Codigo, Descripcion) VALUES (1, 'Pago de facturas');"
    "INSERT INTO CXC_DOCUMENTOS (CXC_Transaccion, Numero, Tipo, IdCliente, Fecha, Vence, IdMoneda, Valor, Saldo, Postfechado, "
    "Estado, FechaCrea, FechaAnula) VALUES "
    "('FA', 1, 'C', '00001', '2024-06-01', '2024-06-29', 'GTQ', 100, 100, 0, 'A', '2024-06-01 08:00:00', NULL),"
    "('FA', 2, 'C', '00001', '2024-04-30', '2024-05-30', 'GTQ', 200, 200, 50, 'A', '2024-04-30 08:00:00', NULL),"
    "('FA', 3, 'C', '00001', '2024-06-10', '2024-07-10', 'GTQ', 300, 0, 0, 'A', '2024-06-10 08:00:00', NULL),"
    "('FA', 4, 'C', '00001', '2024-03-01', '2024-03-31', 'GTQ', 400, 250, 0, 'A', '2024-03-01 08:00:00', NULL),"
    "('FA', 5, 'C', '00001', '2024-05-01', '2024-05-31', 'GTQ', 500, 0, 0, 'N', '2024-05-01 08:00:00', '2024-06-15 10:00:00'),"
    "('FA', 6, 'C', '00001', '2024-06-05', '2024-07-05', 'GTQ', 60, 0, 0, 'N', '2024-06-05 08:00:00', '2024-07-02 09:00:00'),"
    "('FA', 7, 'C', '00001', '2024-05-20', '2024-06-19', 'GTQ', 120, 120, 0, 'A', '2024-05-20 08:00:00', NULL),"
    "('FA', 8, 'C', '00001', '2024-05-15', '2024-06-14', 'GTQ', 90, 90, 0, 'A', '2024-05-15 08:00:00', NULL),"
    "('FA', 9, 'C', '00001', '2024-07-01', '2024-07-31', 'GTQ', 999, 999, 0, 'A', '2024-07-01 08:00:00', NULL),"
    "('FA', 10, 'C', '00001', '2024-03-15', '2024-04-14', 'GTQ', 70, 70, 0, 'A', '2024-03-15 08:00:00', NULL),"
    "('FD', 1, 'C', '00001', '2024-06-15', '2024-07-15', 'USD', 25.5, 25.5, 0, 'A', '2024-06-15 08:00:00', NULL),"
    "('RC', 1, 'A', '00001', '2024-07-05', '2024-07-05', 'GTQ', 300, 0, 0, 'A', '2024-07-05 09:00:00', NULL),"
    "('RC', 2, 'A', '00001', '2024-04-15', '2024-04-15', 'GTQ', 150, 0, 0, 'A', '2024-04-15 09:00:00', NULL),"
    "('RC', 3, 'A', '00001', '2024-06-20', '2024-06-20', 'GTQ', 80, 80, 0, 'A', '2024-06-20 09:00:00', NULL),"
    "('RC', 4, 'A', '00001', '2024-05-25', '2024-05-25', 'GTQ', 120, 120, 0, 'A', '2024-05-25 09:00:00', NULL),"
    "('RC', 5, 'A', '00001', '2024-06-01', '2024-06-01', 'GTQ', 40, 40, 0, 'A', '2024-06-01 09:00:00', NULL),"
    "('FA', 11, 'C', '00002', '2024-01-10', '2024-01-25', 'GTQ', 500, 500, 0, 'A', '2024-01-10 08:00:00', NULL),"
    "('FA', 12, 'C', '00003', '2024-06-28', '2024-06-28', 'GTQ', 45, 45, 0, 'A', '2024-06-28 08:00:00', NULL),"
    "('FA', 13, 'C', '00004', '2024-06-29', '2024-07-29', 'GTQ', 10, 10, 0, 'A', '2024-06-29 08:00:00', NULL);"
    "INSERT INTO CXC_ABONOS (CXC_Transaccion, Numero, CXC_Transaccion_Abo, Numero_Abo, Valor, Fecha, FechaCrea) VALUES "
    "('RC', 1, 'FA', 3, 300, '2024-07-05', '2024-07-05 09:00:00'),"
    "('RC', 2, 'FA', 4, 150, '2024-04-15', '2024-04-15 09:00:00');"
    "INSERT INTO CXC_ABONOS_ELIMINADOS (CXC_Transaccion, Numero, CXC_Transaccion_Abo, Numero_Abo, Valor, Fecha, FechaCrea, "
    "IdUsuarioElimina, FechaElimina) VALUES "
    "('RC', 4, 'FA', 7, 120, '2024-05-25', '2024-05-25 09:00:00', 'cajero', '2024-07-10 11:00:00'),"
    "('RC', 5, 'FA', 8, 40, '2024-06-01', '2024-06-01 09:00:00', 'cajero', '2024-06-10 11:00:00');";
const char* const Sistema =
    "INSERT INTO MONEDAS (CODIGO, MONEDA) VALUES ('GTQ', 'QUETZALES'), ('USD', 'DOLARES');"
    "INSERT INTO CLIENTES (CODIGO, NOMBRE, DIAS, LIMITE, IDVENDEDOR, JURIDICO, INTERNO) VALUES "
    "('00001', 'TIENDA LA ESQUINA', 30, 5000, 'V02', 0, 0), ('00002', 'ABARROTERIA EL SOL', 15, 1000, 'V01', 1, 0),"
    "('00003', 'EMPRESA HERMANA', 0, 0, NULL, 0, 1), ('00004', 'FERRETERIA LEJANA', 30, 2000, 'V01', 0, 0),"
    "('00005', 'SIN DEUDA 5', 0, 0, NULL, 0, 0), ('00006', 'SIN DEUDA 6', 0, 0, NULL, 0, 0), ('00007', 'SIN DEUDA 7', 0, 0, NULL, 0, 0),"
    "('00008', 'SIN DEUDA 8', 0, 0, NULL, 0, 0), ('00009', 'SIN DEUDA 9', 0, 0, NULL, 0, 0), ('00010', 'SIN DEUDA 10', 0, 0, NULL, 0, 0);"
    "INSERT INTO CXC_TRANSACCIONES (CODIGO, DESCRIPCION, Tipo, TipoCorrelativo, Correlativo, IdMoneda, TIPO2, FORMA) VALUES "
    "('FA', 'FACTURAS', 'C', 'A', 13, 'GTQ', 'F', 2), ('FD', 'FACTURAS EN DOLARES', 'C', 'A', 1, 'USD', 'F', 2),"
    "('RC', 'RECIBOS DE CAJA', 'A', 'A', 5, 'GTQ', 'R', 2);";

// The command as the aging screen writes it; `cambios` replaces parameters ("@REPORTE=1").
QString Comando(const QStringList& cambios = {})
{
    QStringList partes{"@FECHA='2024-06-30'", "@CLIENTE_INICIAL='00001'", "@CLIENTE_FINAL='00001'", "@MONEDA='GTQ'", "@REPORTE=3",
                       "@JURIDICO=0", "@OPSELECT='C'", "@D0=1", "@D30=1", "@D60=1", "@D90=1", "@D120=1", "@Exporta='S'",
                       "@TipoReporte=1", "@Interno=1"};
    for (const QString& cambio : cambios) {
        const QString nombre = cambio.section(QLatin1Char('='), 0, 0);
        for (QString& p : partes)
            if (p.section(QLatin1Char('='), 0, 0) == nombre)
                p = cambio;
    }
    return QStringLiteral("EXEC zevAntiguedad ") + partes.join(QLatin1Char(','));
}

QString Monto(const QVariant& v) { return QString::number(v.toDouble(), 'f', 2); }

// The rows as "type-number|DD|DE|DV|balance|bracket".
QStringList Lineas(const servidor::Tabla& t)
{
    static const QStringList tramos{"A0", "A30", "A60", "A90", "A120"};
    QStringList r;
    for (int i = 0; i < t.filas.size(); ++i) {
        QString tramo;
        for (const QString& a : tramos)
            if (std::abs(t.valor(i, a).toDouble()) > 0.001) {
                FALLAR_SI_NO(tramo.isEmpty(), QStringLiteral("El saldo está en dos columnas de antigüedad"));
                tramo = a;
            }
        r << QStringLiteral("%1-%2|%3|%4|%5|%6|%7")
                 .arg(t.valor(i, QStringLiteral("CXC_TRANSACCION")).toString(), t.valor(i, QStringLiteral("NUMERO")).toString(),
                      t.valor(i, QStringLiteral("DD")).toString(), t.valor(i, QStringLiteral("DE")).toString(),
                      t.valor(i, QStringLiteral("DV")).toString(), Monto(t.valor(i, QStringLiteral("SALDO"))), tramo);
    }
    return r;
}

// The rows' documents, "type-number", in order.
QStringList Documentos(const servidor::Tabla& t)
{
    QStringList r;
    for (int i = 0; i < t.filas.size(); ++i)
        r << t.valor(i, QStringLiteral("CXC_TRANSACCION")).toString() + QLatin1Char('-') + t.valor(i, QStringLiteral("NUMERO")).toString();
    return r;
}

// The summary's rows as "client|currency|balance|A0|A30|A60|A90|A120".
QStringList Resumen(const servidor::Tabla& t)
{
    QStringList r;
    for (int i = 0; i < t.filas.size(); ++i) {
        QStringList partes{t.valor(i, QStringLiteral("CLIENTE")).toString(), t.valor(i, QStringLiteral("MONEDA")).toString()};
        for (const char* c : {"SALDO", "A0", "A30", "A60", "A90", "A120"})
            partes << Monto(t.valor(i, QString::fromLatin1(c)));
        r << partes.join(QLatin1Char('|'));
    }
    return r;
}

// The rows without the run's date and time.
QList<QVector<QVariant>> SinFechaDeCorrida(servidor::Tabla t)
{
    const int c = t.indice(QStringLiteral("REPORTDATE"));
    if (c >= 0)
        for (auto& f : t.filas)
            f.remove(c);
    return t.filas;
}

const QStringList ColumnasInforme{"CLIENTE", "NOMBRE", "DIAS", "LIMITE", "IDVENDEDOR", "VENDEDOR", "MONEDA", "CXC_TRANSACCION",
                                  "DESCRIPCION", "NUMERO", "FECHA", "VENCE", "DD", "DE", "DV", "POSTFE", "SALDO", "A0", "A30", "A60",
                                  "A90", "A120", "REPORTDATE"};

} // namespace

class TstServidorAntiguedad : public QObject {
    Q_OBJECT
    std::unique_ptr<ServidorPrueba> srv;
    std::unique_ptr<servidor::Sesion> s;

    servidor::Tabla correr(const QStringList& cambios = {}) { return s->ejecutar(Comando(cambios)); }

    // Runs a saving command of the program; it must be stored.
    void grabar(const QString& comando)
    {
        const servidor::Tabla r = s->ejecutar(comando);
        QVERIFY2(r.valor(0, QStringLiteral("Error")).toString().isEmpty(),
                 qPrintable(comando + QStringLiteral(": ") + r.valor(0, QStringLiteral("Error")).toString()));
    }

private slots:
    void init()
    {
        srv = std::make_unique<ServidorPrueba>();
        srv->empresa(QString::fromUtf8(Empresa));
        srv->sistema(QString::fromUtf8(Sistema));
        // The report reads on the shared catalog's connection, as the screen opens it.
        s = std::make_unique<servidor::Sesion>(srv->carpeta(), servidor::Catalogo::Sistema);
    }
    void cleanup()
    {
        s.reset();
        srv.reset();
    }

    // The printed report: every balance of the client at the cut-off, worked out by hand, by date.
    void alCorte()
    {
        const servidor::Tabla t = correr();
        QCOMPARE(t.columnas, ColumnasInforme);
        QCOMPARE(Lineas(t), (QStringList{"FA-4|121|30|91|250.00|A120", "FA-10|107|30|77|70.00|A90", "FA-2|61|30|31|200.00|A60",
                                         "FA-8|46|30|16|90.00|A30", "FA-1|29|28|1|100.00|A30", "RC-5|29|0|29|-40.00|A30",
                                         "FA-6|25|30|0|60.00|A0", "FA-3|20|30|0|300.00|A0", "RC-3|10|0|10|-80.00|A30"}));
        // The client's and the document's data on each row.
        QCOMPARE(t.valor(0, QStringLiteral("CLIENTE")).toString(), QStringLiteral("00001"));
        QCOMPARE(t.valor(0, QStringLiteral("NOMBRE")).toString(), QStringLiteral("TIENDA LA ESQUINA"));
        QCOMPARE(t.valor(0, QStringLiteral("DIAS")).toLongLong(), qlonglong(30));
        QCOMPARE(t.valor(0, QStringLiteral("LIMITE")).toDouble(), 5000.0);
        QCOMPARE(t.valor(0, QStringLiteral("IDVENDEDOR")).toString(), QStringLiteral("V02"));
        QCOMPARE(t.valor(0, QStringLiteral("VENDEDOR")).toString(), QStringLiteral("BETO CRUZ"));
        QCOMPARE(t.valor(0, QStringLiteral("MONEDA")).toString(), QStringLiteral("GTQ"));
        QCOMPARE(t.valor(0, QStringLiteral("DESCRIPCION")).toString(), QStringLiteral("FACTURAS"));
        QCOMPARE(t.valor(0, QStringLiteral("FECHA")).toDateTime().date(), QDate(2024, 3, 1));
        QCOMPARE(t.valor(0, QStringLiteral("VENCE")).toDateTime().date(), QDate(2024, 3, 31));
        QCOMPARE(t.valor(5, QStringLiteral("DESCRIPCION")).toString(), QStringLiteral("RECIBOS DE CAJA"));
        // A credit falls due on its own date and holds no post-dated cheques.
        QCOMPARE(t.valor(5, QStringLiteral("VENCE")).toDateTime().date(), QDate(2024, 6, 1));
        QCOMPARE(t.valor(2, QStringLiteral("POSTFE")).toDouble(), 50.0);
        QCOMPARE(t.valor(0, QStringLiteral("POSTFE")).toDouble(), 0.0);
        QVERIFY(t.valor(0, QStringLiteral("REPORTDATE")).toDateTime().isValid());
        QVERIFY(qAbs(t.valor(0, QStringLiteral("REPORTDATE")).toDateTime().secsTo(QDateTime::currentDateTime())) < 120);
    }

    // Balance kinds, brackets and currencies choose the rows.
    void seleccion_data()
    {
        QTest::addColumn<QStringList>("cambios");
        QTest::addColumn<QStringList>("documentos");
        const QStringList todos{"FA-4", "FA-10", "FA-2", "FA-8", "FA-1", "RC-5", "FA-6", "FA-3", "RC-3"};
        QTest::newRow("cargos") << QStringList{"@REPORTE=1"} << QStringList{"FA-4", "FA-10", "FA-2", "FA-8", "FA-1", "FA-6", "FA-3"};
        QTest::newRow("saldos a favor") << QStringList{"@REPORTE=2"} << QStringList{"RC-5", "RC-3"};
        QTest::newRow("ningun saldo") << QStringList{"@REPORTE=0"} << QStringList{};
        QTest::newRow("solo vigente") << QStringList{"@D30=0", "@D60=0", "@D90=0", "@D120=0"} << QStringList{"FA-6", "FA-3"};
        QTest::newRow("de 1 a 30") << QStringList{"@D0=0", "@D60=0", "@D90=0", "@D120=0"} << QStringList{"FA-8", "FA-1", "RC-5", "RC-3"};
        QTest::newRow("60 y 120") << QStringList{"@D0=0", "@D30=0", "@D90=0"} << QStringList{"FA-4", "FA-2"};
        QTest::newRow("ninguna edad") << QStringList{"@D0=0", "@D30=0", "@D60=0", "@D90=0", "@D120=0"} << QStringList{};
        QTest::newRow("dolares") << QStringList{"@MONEDA='USD'"} << QStringList{"FD-1"};
        QTest::newRow("todas las monedas") << QStringList{"@MONEDA='00000'"} << todos + QStringList{"FD-1"};
        QTest::newRow("exportacion") << QStringList{"@Exporta='E'", "@REPORTE=2"} << QStringList{"RC-5", "RC-3"};
    }
    void seleccion()
    {
        QFETCH(QStringList, cambios);
        QFETCH(QStringList, documentos);
        QCOMPARE(Documentos(correr(cambios)), documentos);
    }

    // Clients by code range, legal collection and the group's companies; every currency.
    void clientes_data()
    {
        QTest::addColumn<QStringList>("cambios");
        QTest::addColumn<QStringList>("resumen");
        const QString c1 = "00001|GTQ|950.00|360.00|70.00|200.00|70.00|250.00";
        const QString c1d = "00001|USD|25.50|25.50|0.00|0.00|0.00|0.00";
        const QString c2 = "00002|GTQ|500.00|0.00|0.00|0.00|0.00|500.00";
        const QString c3 = "00003|GTQ|45.00|0.00|45.00|0.00|0.00|0.00";
        const QString c4 = "00004|GTQ|10.00|10.00|0.00|0.00|0.00|0.00";
        QTest::newRow("rango") << QStringList{"@CLIENTE_FINAL='00003'"} << QStringList{c1, c1d, c2, c3};
        QTest::newRow("un cliente") << QStringList{"@CLIENTE_INICIAL='00002'", "@CLIENTE_FINAL='00002'"} << QStringList{c2};
        QTest::newRow("sin final") << QStringList{"@CLIENTE_INICIAL='00003'", "@CLIENTE_FINAL=''"} << QStringList{c3, c4};
        QTest::newRow("sin inicial") << QStringList{"@CLIENTE_INICIAL=''", "@CLIENTE_FINAL='00001'"} << QStringList{c1, c1d};
        QTest::newRow("juridico") << QStringList{"@CLIENTE_FINAL='00004'", "@JURIDICO=1"} << QStringList{c2};
        QTest::newRow("solo interno") << QStringList{"@CLIENTE_FINAL='00004'", "@Interno=2"} << QStringList{c3};
        QTest::newRow("sin interno") << QStringList{"@CLIENTE_FINAL='00004'", "@Interno=3"} << QStringList{c1, c1d, c2, c4};
        QTest::newRow("cargos de todos") << QStringList{"@CLIENTE_FINAL='00004'", "@REPORTE=1"}
                                         << QStringList{"00001|GTQ|1070.00|360.00|190.00|200.00|70.00|250.00", c1d, c2, c3, c4};
        // The summary by report type 3 is the same, whatever the output asked.
        QTest::newRow("tipo 3") << QStringList{"@CLIENTE_FINAL='00004'", "@Exporta='S'", "@TipoReporte=3"}
                                << QStringList{c1, c1d, c2, c3, c4};
    }
    void clientes()
    {
        QFETCH(QStringList, cambios);
        QFETCH(QStringList, resumen);
        const servidor::Tabla t = correr(QStringList{"@Exporta='A'", "@TipoReporte=3", "@MONEDA='00000'"} + cambios);
        QCOMPARE(t.columnas, (QStringList{"CLIENTE", "NOMBRE", "IDVENDEDOR", "VENDEDOR", "MONEDA", "LIMITE", "SALDO", "A0", "A30", "A60",
                                          "A90", "A120"}));
        QCOMPARE(Resumen(t), resumen);
    }

    // A few clients are read through the index by client, many by reading the whole ledger:
    // one client's rows are the same either way, in every output.
    void pocosYMuchosClientes_data()
    {
        QTest::addColumn<QString>("salida");
        QTest::newRow("informe") << "@Exporta='S'";
        QTest::newRow("exportacion") << "@Exporta='E'";
        QTest::newRow("resumen") << "@Exporta='A'";
    }
    void pocosYMuchosClientes()
    {
        QFETCH(QString, salida);
        const QStringList comunes{salida, "@MONEDA='00000'"};
        const servidor::Tabla uno = correr(comunes);
        const servidor::Tabla todos = correr(comunes + QStringList{"@CLIENTE_INICIAL=''", "@CLIENTE_FINAL=''"});
        servidor::Tabla soloUno = todos;
        soloUno.filas.clear();
        for (int i = 0; i < todos.filas.size(); ++i)
            if (todos.valor(i, QStringLiteral("CLIENTE")).toString() == QLatin1String("00001"))
                soloUno.filas << todos.filas[i];
        QVERIFY(uno.filas.size() >= 2);
        QVERIFY(todos.filas.size() > uno.filas.size());
        QCOMPARE(SinFechaDeCorrida(soloUno), SinFechaDeCorrida(uno));
    }

    // The summary per client and currency adds up the printed report's rows.
    void resumenSumaElInforme()
    {
        const QStringList todos{"@CLIENTE_FINAL='00004'"};
        const servidor::Tabla informe = correr(todos);
        const servidor::Tabla resumen = correr(todos + QStringList{"@Exporta='A'", "@TipoReporte=3"});
        QStringList orden;
        for (int i = 0; i < informe.filas.size(); ++i) {
            const QString cliente = informe.valor(i, QStringLiteral("CLIENTE")).toString() + QLatin1Char('|') +
                                    informe.valor(i, QStringLiteral("MONEDA")).toString();
            if (!orden.contains(cliente))
                orden << cliente;
        }
        QStringList esperado;
        for (const QString& cliente : orden) {
            QStringList partes{cliente};
            for (const char* c : {"SALDO", "A0", "A30", "A60", "A90", "A120"}) {
                qint64 centavos = 0;
                for (int i = 0; i < informe.filas.size(); ++i)
                    if (informe.valor(i, QStringLiteral("CLIENTE")).toString() + QLatin1Char('|') +
                            informe.valor(i, QStringLiteral("MONEDA")).toString() ==
                        cliente)
                        centavos += std::llround(informe.valor(i, QString::fromLatin1(c)).toDouble() * 100);
                partes << QString::number(centavos / 100.0, 'f', 2);
            }
            esperado << partes.join(QLatin1Char('|'));
        }
        QCOMPARE(Resumen(resumen), esperado);
        QCOMPARE(resumen.filas.size(), qsizetype(4));
        // Name, salesperson and limit come with each client.
        QCOMPARE(resumen.valor(3, QStringLiteral("NOMBRE")).toString(), QStringLiteral("FERRETERIA LEJANA"));
        QCOMPARE(resumen.valor(3, QStringLiteral("VENDEDOR")).toString(), QStringLiteral("ANA MORALES"));
        QCOMPARE(resumen.valor(3, QStringLiteral("LIMITE")).toDouble(), 2000.0);
    }

    // Report type 2: by salesperson (none first), then by client.
    void porVendedor()
    {
        const servidor::Tabla t = correr({"@CLIENTE_FINAL='00004'", "@TipoReporte=2"});
        QStringList grupos;
        for (int i = 0; i < t.filas.size(); ++i) {
            const QString g = t.valor(i, QStringLiteral("IDVENDEDOR")).toString() + QLatin1Char('|') +
                              t.valor(i, QStringLiteral("VENDEDOR")).toString() + QLatin1Char('|') +
                              t.valor(i, QStringLiteral("CLIENTE")).toString();
            if (grupos.isEmpty() || grupos.last() != g)
                grupos << g;
        }
        QCOMPARE(grupos, (QStringList{"|SIN VENDEDOR|00003", "V01|ANA MORALES|00002", "V01|ANA MORALES|00004", "V02|BETO CRUZ|00001"}));
        // Within a client, the order of type 1.
        QCOMPARE(Documentos(t).mid(3), Documentos(correr()));
    }

    // A client whose salesperson code is not among the salespeople goes with the clients without
    // one, under "SIN VENDEDOR", in every output.
    void vendedorDesconocido()
    {
        srv->sistema(QStringLiteral("UPDATE CLIENTES SET IDVENDEDOR = 'V99' WHERE CODIGO = '00004';"));
        for (const char* salida : {"@Exporta='S'", "@Exporta='E'", "@Exporta='A'"}) {
            const servidor::Tabla t = correr({"@CLIENTE_FINAL='00004'", "@TipoReporte=2", QString::fromLatin1(salida)});
            QVERIFY(t.columnas.contains(QStringLiteral("VENDEDOR")));
            QStringList grupos;
            for (int i = 0; i < t.filas.size(); ++i) {
                QVERIFY(!t.valor(i, QStringLiteral("VENDEDOR")).isNull());
                const QString g = t.valor(i, QStringLiteral("IDVENDEDOR")).toString() + QLatin1Char('|') +
                                  t.valor(i, QStringLiteral("VENDEDOR")).toString() + QLatin1Char('|') +
                                  t.valor(i, QStringLiteral("CLIENTE")).toString();
                if (!grupos.contains(g))
                    grupos << g;
            }
            QStringList esperados{"|SIN VENDEDOR|00003", "|SIN VENDEDOR|00004", "V01|ANA MORALES|00002", "V02|BETO CRUZ|00001"};
            // The printed report goes by salesperson, the others by client.
            if (QLatin1String(salida) != QLatin1String("@Exporta='S'")) {
                grupos.sort();
                esperados.sort();
            }
            QCOMPARE(grupos, esperados);
        }
    }

    // The grid export: 28 columns, texts and amounts where the grid expects them, the value and
    // what was applied, the base currency and the available credit.
    void exportacion()
    {
        const servidor::Tabla t = correr({"@Exporta='E'", "@MONEDA='00000'"});
        QCOMPARE(t.columnas, (QStringList{"CLIENTE", "NOMBRE", "DIAS", "LIMITE", "IDVENDEDOR", "VENDEDOR", "MONEDA", "CXC_TRANSACCION",
                                          "DESCRIPCION", "NUMERO", "FECHA", "VENCE", "DD", "DE", "DV", "VALOR", "ABONADO", "POSTFE",
                                          "SALDO", "A0", "A30", "A60", "A90", "A120", "VENCIDO", "SALDO_BASE", "VENCIDO_BASE",
                                          "DISPONIBLE"}));
        QCOMPARE(Documentos(t).size(), 10);
        for (const auto& f : t.filas) {
            QCOMPARE(f.size(), 28);
            // Grid columns 1, 2, 5, 6, 8, 9 and 10 (the fixed column 0 in front) are texts,
            // 4 and 16 to 28 amounts.
            for (int c : {1, 2, 5, 6, 8, 9})
                QCOMPARE(f[c - 1].typeId(), QMetaType::QString);
            QVERIFY(f[9].canConvert<qlonglong>());
            QCOMPARE(f[3].typeId(), QMetaType::Double);
            for (int c = 16; c <= 28; ++c)
                QCOMPARE(f[c - 1].typeId(), QMetaType::Double);
        }
        auto fila = [&](const QString& documento) {
            const int i = int(Documentos(t).indexOf(documento));
            QStringList r;
            for (const char* c : {"VALOR", "ABONADO", "POSTFE", "SALDO", "VENCIDO", "SALDO_BASE", "VENCIDO_BASE", "DISPONIBLE"})
                r << Monto(t.valor(i, QString::fromLatin1(c)));
            return r.join(QLatin1Char('|'));
        };
        // What the client owed at the cut-off in quetzales: 950.00 (charges 1,070.00 less credits
        // 120.00), so 4,050.00 of the 5,000.00 limit is available.
        QCOMPARE(fila("FA-4"), QStringLiteral("400.00|150.00|0.00|250.00|250.00|250.00|250.00|4050.00"));
        QCOMPARE(fila("FA-2"), QStringLiteral("200.00|0.00|50.00|200.00|200.00|200.00|200.00|4050.00"));
        QCOMPARE(fila("FA-3"), QStringLiteral("300.00|0.00|0.00|300.00|0.00|300.00|0.00|4050.00"));
        // A credit: value and applied amount negative, value less applied is the balance.
        QCOMPARE(fila("RC-3"), QStringLiteral("-80.00|0.00|0.00|-80.00|-80.00|-80.00|-80.00|4050.00"));
        // Dollars at 7.75: 25.50 is 197.625, 197.63 to the cent; the limit less 25.50.
        QCOMPARE(fila("FD-1"), QStringLiteral("25.50|0.00|0.00|25.50|0.00|197.63|0.00|4974.50"));
        // The available credit does not depend on the kinds and brackets shown.
        const servidor::Tabla cargos = correr({"@Exporta='E'", "@REPORTE=1", "@D0=0"});
        QCOMPARE(Monto(cargos.valor(0, QStringLiteral("DISPONIBLE"))), QStringLiteral("4050.00"));
    }

    // Receipts recorded, applied, their applications removed and receipts reversed after the
    // cut-off leave the report at the cut-off as it was; at today's date they show.
    void comoEstabaAlCorte()
    {
        const QStringList todos{"@CLIENTE_FINAL='00004'", "@MONEDA='00000'"};
        const servidor::Tabla informe = correr(todos);
        const servidor::Tabla exportado = correr(todos + QStringList{"@Exporta='E'"});
        const servidor::Tabla resumen = correr(todos + QStringList{"@Exporta='A'", "@TipoReporte=3"});

        // A new receipt of 500.00 today, applied to FA-1, FA-2 and FA-8; RC-3's 80.00 applied to
        // FA-10 and then RC-3 reversed; RC-2's application to FA-4 removed.
        const servidor::Tabla recibo = s->ejecutar(QStringLiteral(
            "Exec zevSetCobrosRecibos @Opcion='01',@Numero=0,@Cxc_transaccion='RC',@Fecha='%1',@IdCliente='00001',@IdMoneda='GTQ',"
            "@Valor=500,@IdUsuario='cajero',@Concepto='1',@Descripcion='Abono',@IdBancoCuenta=0,@BoletaString='',@Boleta=0,"
            "@Efectivo=500,@TasaConta=1,@Cheques=0,@FechaBoleta=NULL,@NuevaBoleta='N',@IgnoraBoleta='N'")
                                                       .arg(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))));
        QCOMPARE(recibo.valor(0, QStringLiteral("Error")).toString(), QString());
        const qint64 numero = recibo.valor(0, QStringLiteral("Numero")).toLongLong();
        QCOMPARE(numero, qint64(6));
        const QString abonar = QStringLiteral("Exec zevSetCobrosRecibos @Opcion='04',@Cxc_Transaccion='RC',@Numero=%1,@IdCliente='00001',"
                                              "@CCAbo='FA',@NumAbo=%2,@Valor=%3,@IdUsuario='cajero'");
        grabar(abonar.arg(numero).arg(1).arg(100));
        grabar(abonar.arg(numero).arg(2).arg(200));
        grabar(abonar.arg(numero).arg(8).arg(90));
        grabar(abonar.arg(3).arg(10).arg(70));
        grabar(QStringLiteral("Exec zevSetCxC @Opcion='01', @CCTran='RC', @CCNum=3, @IdUsuario='sys'"));
        grabar(QStringLiteral("Exec zevSetCobrosRecibos @Opcion='10',@Cxc_Transaccion='RC',@Numero=2,@CCAbo='FA',@NumAbo=4,"
                              "@IdUsuario='cajero'"));
        {
            servidor::Sesion empresa(srv->carpeta(), servidor::Catalogo::Empresa);
            QCOMPARE(servidor::DescuadresDelLibro(empresa), QStringList());
        }

        QCOMPARE(SinFechaDeCorrida(correr(todos)), SinFechaDeCorrida(informe));
        QCOMPARE(correr(todos + QStringList{"@Exporta='E'"}).filas, exportado.filas);
        QCOMPARE(correr(todos + QStringList{"@Exporta='A'", "@TipoReporte=3"}).filas, resumen.filas);

        // Today: FA-1, FA-2 and FA-8 paid; FA-4 owes its 400.00 again and RC-2 holds its 150.00;
        // RC-3 voided and FA-10 owes again what it had paid; RC-4 and RC-5 hold what their removed
        // applications gave back; the new receipt holds its last 110.00; FA-9 dated after the
        // cut-off is there.
        const servidor::Tabla hoy =
            correr(todos + QStringList{QStringLiteral("@FECHA='%1'").arg(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))),
                                       "@CLIENTE_FINAL='00001'", "@MONEDA='GTQ'"});
        QStringList saldos;
        for (int i = 0; i < hoy.filas.size(); ++i)
            saldos << Documentos(hoy)[i] + QLatin1Char('|') + Monto(hoy.valor(i, QStringLiteral("SALDO")));
        QCOMPARE(saldos, (QStringList{"FA-4|400.00", "FA-10|70.00", "RC-2|-150.00", "FA-7|120.00", "RC-4|-120.00", "RC-5|-40.00",
                                      "FA-9|999.00", QStringLiteral("RC-%1|-110.00").arg(numero)}));
    }

    // Values the procedure does not take are refused, saying which.
    void rechazos_data()
    {
        QTest::addColumn<QStringList>("cambios");
        QTest::addColumn<QString>("error");
        QTest::newRow("sin fecha") << QStringList{"@FECHA=''"} << "fecha de corte";
        QTest::newRow("fecha invalida") << QStringList{"@FECHA='2024-02-30'"} << "@FECHA";
        QTest::newRow("sin moneda") << QStringList{"@MONEDA=''"} << "@MONEDA";
        QTest::newRow("reporte 4") << QStringList{"@REPORTE=4"} << "@REPORTE";
        QTest::newRow("edad 2") << QStringList{"@D60=2"} << "@D60";
        QTest::newRow("seleccion") << QStringList{"@OPSELECT='N'"} << "@OPSELECT";
        QTest::newRow("salida") << QStringList{"@Exporta='X'"} << "@Exporta";
        QTest::newRow("tipo") << QStringList{"@TipoReporte=4"} << "@TipoReporte";
        QTest::newRow("interno") << QStringList{"@Interno=0"} << "@Interno";
    }
    void rechazos()
    {
        QFETCH(QStringList, cambios);
        QFETCH(QString, error);
        try {
            correr(cambios);
        } catch (const servidor::ErrorServidor& e) {
            QVERIFY2(e.texto().contains(error), qPrintable(e.texto()));
            return;
        }
        QFAIL("the command was answered");
    }
};

QTEST_MAIN(TstServidorAntiguedad)
#include "tst_servidor_antiguedad.moc"
