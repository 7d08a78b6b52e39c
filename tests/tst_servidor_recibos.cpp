// The receivable ledger of the embedded company server: numbering and storing cash receipts with
// their lines and deposits, applying them to documents and removing applications, the look-ups
// and print rows of the receipt screen, and two program instances racing for the same number
// and the same available amount. Commands are sent through the gateway with the texts the
// screens send; what was stored is read back from the catalogs.
#include "DialogosPrueba.h"
#include "ReciboPrueba.h"
#include "ServidorPrueba.h"
#include "app/AppState.h"
#include "data/DbGateway.h"
#include "data/Respuestas.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QtTest>
#include <source_location>

namespace {

// The '01' header command as the receipt screen writes it; each field can be changed by name.
QString Cabecera(const QStringList& cambios = {})
{
    // Defaults for a receipt that the seeded data accepts unchanged: number 101 of series RC,
    // client 00001, 500 GTQ, all of it in cash. Fecha, Valor, Boleta and FechaBoleta go into the
    // command as written, so a change must carry its own quotes, as in "Fecha='2026-12-02'", or be
    // a bare NULL.
    QMap<QString, QString> v{{"Numero", "101"},     {"Serie", "RC"},         {"Fecha", "'2026-12-01'"},  {"IdCliente", "00001"},
                             {"IdMoneda", "GTQ"},   {"Valor", "500"},        {"IdUsuario", "cajero"},    {"Concepto", "1"},
                             {"Descripcion", ""},   {"IdBancoCuenta", "0"},  {"BoletaString", ""},       {"Boleta", "0"},
                             {"Efectivo", "500"},   {"TasaConta", "1"},      {"Cheques", "0"},           {"FechaBoleta", "NULL"},
                             {"NuevaBoleta", "N"},  {"IgnoraBoleta", "N"}};
    // Each change is "Name=value". The key is the text before the first '=', and the value is
    // everything after it, so "Concepto=" sets an empty value and "Descripcion=a=b" keeps "a=b".
    // Changes are applied in order, so a later one overrides an earlier one: deposito +
    // {"IdBancoCuenta=8"} ends with account 8. A name the template never reads is stored in the
    // map and ignored.
    for (const QString& cambio : cambios)
        v[cambio.section(QLatin1Char('='), 0, 0)] = cambio.section(QLatin1Char('='), 1);
    // Two nine-argument arg() calls are joined, because the multi-argument overload stops at %9.
    // Each call replaces all its markers in one pass, so a value such as "Pago de O'Brien" is not
    // scanned again for markers. Text fields go through Sql::Texto, while numbers, dates and NULL
    // go in raw.
    return QStringLiteral("Exec zevSetCobrosRecibos @Opcion='01',@Numero=%1,@Cxc_transaccion=%2,@Fecha=%3,@IdCliente=%4,@IdMoneda=%5,"
                          "@Valor=%6,@IdUsuario=%7,@Concepto=%8,@Descripcion=%9,")
               .arg(v["Numero"], Sql::Texto(v["Serie"]), v["Fecha"], Sql::Texto(v["IdCliente"]), Sql::Texto(v["IdMoneda"]), v["Valor"],
                    Sql::Texto(v["IdUsuario"]), Sql::Texto(v["Concepto"]), Sql::Texto(v["Descripcion"])) +
           QStringLiteral("@IdBancoCuenta=%1,@BoletaString=%2,@Boleta=%3,@Efectivo=%4,@TasaConta=%5,@Cheques=%6,@FechaBoleta=%7,"
                          "@NuevaBoleta=%8,@IgnoraBoleta=%9")
               .arg(v["IdBancoCuenta"], Sql::Texto(v["BoletaString"]), v["Boleta"], v["Efectivo"], v["TasaConta"], v["Cheques"],
                    v["FechaBoleta"], Sql::Texto(v["NuevaBoleta"]), Sql::Texto(v["IgnoraBoleta"]));
}

// Builds the '02' cash line. Moneda and monTran sit inside quotes already written in the template,
// so they are passed bare. monTran is the receipt's currency and defaults to GTQ; the "moneda del
// recibo equivocada" row sends USD to be refused. The rows expect Total to equal Valor times Tasa,
// for example 100 at 7.5 gives 750.
QString Efectivo(const QString& numero, const QString& moneda, const QString& valor, const QString& tasa, const QString& total,
                 const QString& monTran = QStringLiteral("GTQ"))
{
    return QStringLiteral("Exec zevSetCobrosRecibos @Opcion='02',@Cxc_transaccion='RC',@Numero=%1,@IdMoneda='%2',@MonTran='%3',"
                          "@Valor=%4,@Tasa=%5,@Total=%6")
        .arg(numero, moneda, monTran, valor, tasa, total);
}

// Builds the '03' cheque line. The bank name and cheque number go through Sql::Texto, and the
// receipt currency is fixed to GTQ in the template. In the cheque-repeat row, the same bank and
// number twice on one receipt are refused even with a different amount.
QString Cheque(const QString& numero, const QString& banco, const QString& cheque, const QString& moneda, const QString& valor,
               const QString& tasa, const QString& total)
{
    return QStringLiteral("Exec zevSetCobrosRecibos @Opcion='03',@Cxc_transaccion='RC',@Numero=%1,@IdMoneda='%2',@Banco=%3,"
                          "@NumeroEx=%4,@MonTran='GTQ',@Valor=%5,@Tasa=%6,@Total=%7")
        .arg(numero, moneda, Sql::Texto(banco), Sql::Texto(cheque), valor, tasa, total);
}

// An application from the receipt screen ('04') and from the bulk load ('09').
QString Abono(const QString& recibo, const QString& documento, const QString& valor, const QString& cliente = QStringLiteral("00001"))
{
    // Receipt and document are written as "SERIE-NUMERO". section 0 gives the series and section 1
    // the number, so "RC-101" becomes 'RC' and 101. '04' also carries the client, which defaults
    // to the header's 00001; "cliente que no es del recibo" sends 00002 and expects the receipt's
    // client to be checked against it.
    return QStringLiteral("Exec zevSetCobrosRecibos @Opcion='04',@Cxc_Transaccion='%1',@Numero=%2,@IdCliente='%3',@CCAbo='%4',"
                          "@NumAbo=%5,@Valor=%6")
        .arg(recibo.section(QLatin1Char('-'), 0, 0), recibo.section(QLatin1Char('-'), 1), cliente,
             documento.section(QLatin1Char('-'), 0, 0), documento.section(QLatin1Char('-'), 1), valor);
}

// '09' sends no client. The "otro cliente" row still expects a refusal that names both clients, so
// the tests rely on the server comparing the document's client with the receipt's.
QString AbonoCarga(const QString& recibo, const QString& documento, const QString& valor)
{
    return QStringLiteral("Exec zevSetCobrosRecibos @Opcion='09',@Cxc_Transaccion='%1',@Numero=%2,@CCAbo='%3',@NumAbo=%4,@Valor=%5")
        .arg(recibo.section(QLatin1Char('-'), 0, 0), recibo.section(QLatin1Char('-'), 1), documento.section(QLatin1Char('-'), 0, 0),
             documento.section(QLatin1Char('-'), 1), valor);
}

// '10' takes the receipt, the document and the user who removes. In abonarYEliminar one call
// removes both applications of RC-101 to FA-501 (300 and 50.5) and keeps each one as a removed
// row.
QString Eliminar(const QString& recibo, const QString& documento, const QString& usuario)
{
    return QStringLiteral("Exec zevSetCobrosRecibos @Opcion='10',@Cxc_Transaccion='%1',@Numero=%2,@CCAbo='%3',@NumAbo=%4,@IdUsuario='%5'")
        .arg(recibo.section(QLatin1Char('-'), 0, 0), recibo.section(QLatin1Char('-'), 1), documento.section(QLatin1Char('-'), 0, 0),
             documento.section(QLatin1Char('-'), 1), usuario);
}

// The first arg() fills %1 and %2, and the chained arg(numero) fills the lowest marker left, %3.
// The series goes through Sql::Texto and the number is written as a plain integer.
QString Consulta(const char* opcion, const QString& serie, qint64 numero)
{
    return QStringLiteral("Exec zevGetCobrosRecibos @Opcion='%1', @Cxc_Transaccion=%2, @Numero=%3")
        .arg(QLatin1String(opcion), Sql::Texto(serie))
        .arg(numero);
}

// Runs one command on its own connection, as the screens do. A failure (anything but an answer,
// a refusal in its Error column included) fails the test where the helper was called.
Resultado Correr(const QString& comando, std::source_location lugar = std::source_location::current())
{
    // Left as a default Resultado if the command fails before Ejecutar's answer is assigned.
    Resultado r;
    // The lambda writes the answer into r by reference. Intentar's return value is treated as the
    // error text, empty when the command went through.
    const QString error = DbGateway::Intentar([&] { r = DbGateway::Ejecutar(comando); });
    // source_location is a default argument, so it is evaluated at the call site. qFail then
    // reports the test's line instead of this one. The caller keeps running with whatever r holds.
    if (!error.isEmpty())
        QTest::qFail(qPrintable(comando + QStringLiteral(": ") + error), lugar.file_name(), int(lugar.line()));
    return r;
}

// The refusal a saving command answers in its Error column; empty when it was done.
QString Rechazo(const QString& comando, std::source_location lugar = std::source_location::current())
{
    // Passes lugar through so that a failure points at the test line and not at this helper.
    return TextoRechazo(Correr(comando, lugar));
}

// The Resultado parameter is advanced with siguiente() until fin(). Each row becomes its columns
// joined by '|', in the order asked, and an answer with no rows gives an empty list. For example,
// the '02' answer for a free number gives "N|GTQ".
QStringList Filas(Resultado r, const QStringList& columnas)
{
    QStringList filas;
    for (; !r.fin(); r.siguiente()) {
        QStringList valores;
        for (const QString& c : columnas)
            valores << r.textoONulo(c, QStringLiteral("NULL"));
        filas << valores.join(QLatin1Char('|'));
    }
    return filas;
}


} // namespace

// Each private slot runs between init(), which builds and seeds a fresh server, and cleanup(),
// which tears it down. Tests therefore start from the same data and can hard-code numbers such as
// 101 or balances such as FA-501 at 800.
class TstServidorRecibos : public QObject {
    Q_OBJECT
    std::unique_ptr<ServidorPrueba> srv;
    // Created after the server in init(). cleanup() fails the test if it recorded any message,
    // even when every check passed.
    std::unique_ptr<DialogosPrueba> dialogos;

    double saldo(const QString& documento) const
    {
        return srv->consulta(QStringLiteral("SELECT Saldo FROM CXC_DOCUMENTOS WHERE CXC_Transaccion = '%1' AND Numero = %2")
                                 .arg(documento.section(QLatin1Char('-'), 0, 0), documento.section(QLatin1Char('-'), 1)))
            .filas.value(0)
            .value(0)
            .toDouble();
    }
    // First column of the first row as an integer, or 0 when there is no row. It is also used to
    // read single values such as Correlativo, MIN and MAX.
    qint64 contar(const QString& sql) const { return srv->consulta(sql).filas.value(0).value(0).toLongLong(); }
    // Every document's balance is its value less what was applied to it, or by it.
    void saldosCuadran() const
    {
        // A charge (Tipo 'C') is matched with applications that point at it through the _Abo
        // columns. Any other document (receipt or credit) is matched with applications made from
        // it. A difference over half a cent, or any negative balance, counts as a bad row.
        // Example: RC-101 of 500 with 300, 120 and 50.5 applied has Saldo 29.5, and 500 − 29.5 −
        // 470.5 = 0.
        QCOMPARE(contar(QStringLiteral(
                     "SELECT COUNT(*) FROM CXC_DOCUMENTOS d WHERE ABS(d.Valor - d.Saldo - CASE d.Tipo "
                     "WHEN 'C' THEN (SELECT IFNULL(SUM(Valor), 0) FROM CXC_ABONOS a WHERE a.CXC_Transaccion_Abo = d.CXC_Transaccion AND a.Numero_Abo = d.Numero) "
                     "ELSE (SELECT IFNULL(SUM(Valor), 0) FROM CXC_ABONOS a WHERE a.CXC_Transaccion = d.CXC_Transaccion AND a.Numero = d.Numero) END) > 0.005 "
                     "OR d.Saldo < 0")),
                 0);
    }
    // What a refused command must leave as it was.
    QString estado() const
    {
        // Each query's first row is appended in this order: counts with sums of balances,
        // applications, removed rows, receipts, cash and cheque line totals, bank movements, and
        // the counter of series RC only. Two snapshots compare equal only if none of these moved.
        QStringList partes;
        for (const char* sql : {"SELECT COUNT(*), IFNULL(SUM(Saldo), 0) FROM CXC_DOCUMENTOS", "SELECT COUNT(*), IFNULL(SUM(Valor), 0) FROM CXC_ABONOS",
                                "SELECT COUNT(*) FROM CXC_ABONOS_ELIMINADOS", "SELECT COUNT(*) FROM RECIBOS",
                                "SELECT COUNT(*), IFNULL(SUM(Total), 0) FROM RECIBOS_EFECTIVO", "SELECT COUNT(*), IFNULL(SUM(Total), 0) FROM RECIBOS_CHEQUES",
                                "SELECT COUNT(*) FROM BANCOS_MOVIMIENTOS", "SELECT Correlativo FROM sis.CXC_TRANSACCIONES WHERE CODIGO = 'RC'"})
            for (const QVariant& v : srv->consulta(QString::fromLatin1(sql)).filas.value(0))
                partes << v.toString();
        // Joined with spaces into one string, so a single QCOMPARE shows both snapshots when they
        // differ.
        return partes.join(QLatin1Char(' '));
    }
    // Runs the command lists in two cobros-sql processes started together; answers how many
    // commands each process had done (an empty Error).
    QPair<int, int> dosProcesos(const QStringList& primero, const QStringList& segundo)
    {
        // Both processes run the tool named by Herramienta() with the server's own arguments, so
        // they reach the same data as this test.
        QProcess a;
        QProcess b;
        for (QProcess* p : {&a, &b}) {
            p->start(Herramienta(), srv->argumentos());
            if (!p->waitForStarted()) {
                QTest::qFail(qPrintable(QStringLiteral("No arrancó ") + Herramienta()), __FILE__, __LINE__);
                // {-1, -1} makes the callers' count checks fail as well as this qFail.
                return {-1, -1};
            }
        }
        // Each reads all its commands before it runs them: both get all of them first, then the
        // end of their input at once, so that they work at the same time.
        a.write((primero.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
        // The command lists are joined with a trailing newline, so the last command is ended like
        // the others.
        b.write((segundo.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
        // Each wait for the pipe to take the bytes is limited to 30 s. A stalled write fails the
        // test before either input is closed.
        for (QProcess* p : {&a, &b})
            while (p->bytesToWrite() > 0)
                if (!p->waitForBytesWritten(30000)) {
                    QTest::qFail("cobros-sql no recibió sus comandos", __FILE__, __LINE__);
                    return {-1, -1};
                }
        // The two inputs are closed back to back, after both have all their commands, so neither
        // process starts well before the other.
        a.closeWriteChannel();
        b.closeWriteChannel();
        // Their answers are read as they come, so that neither waits on a full pipe.
        QElapsedTimer reloj;
        // Two minutes in all, counted from when the inputs were closed.
        reloj.start();
        // Polls each process for 5 ms in turn until both have stopped or the time is up. A process
        // still running at the end is failed in hechos.
        while ((a.state() != QProcess::NotRunning || b.state() != QProcess::NotRunning) && reloj.elapsed() < 120000) {
            a.waitForFinished(5);
            b.waitForFinished(5);
        }
        // A process still running, crashed, or refused a command (busy data included) fails the
        // test with what it wrote on its standard error.
        auto hechos = [](QProcess& p) {
            // Still running, a crash, or a nonzero exit code all count as failure, and the test
            // shows the process's standard error.
            if (p.state() != QProcess::NotRunning || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
                QTest::qFail(qPrintable(QStringLiteral("cobros-sql no terminó bien (código %1): %2")
                                            .arg(p.exitCode())
                                            .arg(QString::fromUtf8(p.readAllStandardError()))),
                             __FILE__, __LINE__);
                return -1;
            }
            // Standard output is read only after the process has ended, and is split into lines.
            const QStringList lineas = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'));
            int n = 0;
            // An answer whose first column, Error, is empty: stored.
            for (int i = 0; i + 1 < lineas.size(); ++i)
                if (lineas[i].split(QLatin1Char('\t')).value(0) == QLatin1String("Error") &&
                    lineas[i + 1].split(QLatin1Char('\t')).value(0).isEmpty())
                    ++n;
            return n;
        };
        // A braced list evaluates left to right, so a's failure, if any, is reported first.
        return {hechos(a), hechos(b)};
    }

private slots:
    // Resets the global application state so nothing carries over from the previous test.
    void init()
    {
        App() = AppState{};
        srv = std::make_unique<ServidorPrueba>();
        // Base receivable data. Tests rely on it for client 00001, the FA and RC series, the
        // seeded FA invoices and bank account 7.
        SembrarRecibos(*srv);
        // A manual series, a dollar account, an inactive account and a credit note of client 00001.
        srv->sistema(QStringLiteral("INSERT INTO CXC_TRANSACCIONES (CODIGO, DESCRIPCION, Tipo, TipoCorrelativo, Correlativo, IdMoneda, TIPO2, FORMA)"
                                    "  VALUES ('RM', 'RECIBOS MANUALES', 'A', 'M', 0, 'GTQ', 'R', 2);"
                                    "UPDATE CXC_TRANSACCIONES SET Serie = 'A' WHERE CODIGO = 'FA';"));
        // Account 8 (USD) and account 9 (Activa 0) feed the deposit refusals. NC-1 is a Tipo 'A'
        // document with its full 40 still open. It is the document that may not receive
        // applications, and saldosCuadran sees it as value 40 minus balance 40 with nothing
        // applied.
        srv->empresa(QStringLiteral(
            "INSERT INTO BANCOS_CUENTAS (IdBancoCuenta, IdBanco, Cuenta, Nombre, IdMoneda) VALUES (8, 2, '002-998877', 'Dolares', 'USD');"
            "INSERT INTO BANCOS_CUENTAS (IdBancoCuenta, IdBanco, Cuenta, Nombre, IdMoneda, Activa) VALUES (9, 1, '001-000001', 'Cerrada', 'GTQ', 0);"
            "INSERT INTO CXC_DOCUMENTOS (CXC_Transaccion, Numero, Tipo, IdCliente, Fecha, Vence, IdMoneda, Valor, Saldo, FechaCrea)"
            "  VALUES ('NC', 1, 'A', '00001', '2026-11-20', '2026-11-20', 'GTQ', 40, 40, '2026-11-20 08:00:00');"));
        dialogos = std::make_unique<DialogosPrueba>();
    }
    void cleanup()
    {
        // The message is read before the reset. Both objects are torn down before the check,
        // because a failing QVERIFY2 returns at once.
        const QString mensaje = dialogos->ultimoMensaje();
        dialogos.reset();
        srv.reset();
        QVERIFY2(mensaje.isEmpty(), qPrintable(mensaje));
    }

    // '09' hands out the next free number of an automatic series for 0, accepts a stored
    // document's number and refuses any other; a manual series takes the typed number.
    void numeroAUsar_data()
    {
        QTest::addColumn<QString>("serie");
        QTest::addColumn<QStringList>("grabados");   // '01' of these numbers first
        QTest::addColumn<qint64>("numero");
        QTest::addColumn<qint64>("correlativo");
        QTest::addColumn<QString>("error");
        // Correlativo is what '09' answers. For 0 it is the next free number of an automatic
        // series and 0 otherwise. Any other number is echoed back, even when refused: 150 comes
        // back as 150, together with an error naming 101.
        QTest::newRow("automatica, 0") << "RC" << QStringList{} << qint64(0) << qint64(101) << "";
        QTest::newRow("automatica, el siguiente escrito") << "RC" << QStringList{} << qint64(101) << qint64(101) << "";
        QTest::newRow("automatica, despues de grabar") << "RC" << QStringList{"101", "102"} << qint64(0) << qint64(103) << "";
        QTest::newRow("automatica, un recibo grabado") << "RC" << QStringList{"101"} << qint64(101) << qint64(101) << "";
        QTest::newRow("automatica, un numero libre") << "RC" << QStringList{} << qint64(150) << qint64(150)
                                                     << "El documento RC-150 no existe. En la serie RC los números los asigna el sistema: "
                                                        "deje el número en 0 para recibir el siguiente (101)";
        QTest::newRow("manual, 0") << "RM" << QStringList{} << qint64(0) << qint64(0)
                                   << "En la serie RM el número se ingresa a mano: escriba el número del documento";
        QTest::newRow("manual, un numero") << "RM" << QStringList{} << qint64(5501) << qint64(5501) << "";
        QTest::newRow("negativo") << "RC" << QStringList{} << qint64(-4) << qint64(-4) << "El número del documento no puede ser negativo";
        QTest::newRow("serie que no existe") << "ZZ" << QStringList{} << qint64(0) << qint64(0) << "La serie ZZ no existe";
    }
    void numeroAUsar()
    {
        QFETCH(QString, serie);
        QFETCH(QStringList, grabados);
        QFETCH(qint64, numero);
        QFETCH(qint64, correlativo);
        QFETCH(QString, error);
        // The numbers are stored in the row's series before the query. After 101 and 102, '09'
        // with 0 answers 103.
        for (const QString& n : grabados)
            QCOMPARE(Rechazo(Cabecera({"Serie=" + serie, "Numero=" + n})), QString());
        const Resultado r = Correr(Consulta("09", serie, numero));
        QCOMPARE(r.entero(QStringLiteral("Correlativo")), correlativo);
        QCOMPARE(r.texto(QStringLiteral("Error")), error);
    }

    // A stored receipt reads back as it was sent: header, lines, audit, its ledger document and
    // the series' last number; a free number answers "N" and the series' currency.
    void reciboGrabadoSeLeeIgual()
    {
        // Before anything is stored, '02' for a free number answers one row: "N" in Error and the
        // series' currency.
        const Resultado libre = Correr(Consulta("02", QStringLiteral("RC"), 101));
        QCOMPARE(Filas(libre, {"Error", "IdMoneda"}), QStringList{"N|GTQ"});

        // Valor 1150 is the sum of the lines sent next: cash 750 + 20 plus cheque 380. An account
        // is given but NuevaBoleta is left at N, so no bank movement is expected, which the check
        // after the header read confirms.
        QCOMPARE(Rechazo(Cabecera({"Valor=1150", "Efectivo=770", "Cheques=50", "Descripcion=Pago de O'Brien", "IdBancoCuenta=7",
                                   "Boleta=4455", "FechaBoleta='2026-12-02'"})),
                 QString());
        // A USD line at 7.5. The rows of lineaRechazada require Total to be exactly Valor times
        // Tasa, here 100 × 7.5 = 750.
        QCOMPARE(Rechazo(Efectivo("101", "USD", "100", "7.5", "750")), QString());
        QCOMPARE(Rechazo(Efectivo("101", "GTQ", "20", "1", "20")), QString());
        // A cheque of 50 USD at 7.6, giving 380 in GTQ.
        QCOMPARE(Rechazo(Cheque("101", "Banco Industrial", "000123", "USD", "50", "7.6", "380")), QString());

        const Resultado r = Correr(Consulta("02", QStringLiteral("RC"), 101));
        QCOMPARE(r.filas(), 1);
        QCOMPARE(r.texto(QStringLiteral("Error")), QString());
        QCOMPARE(r.fecha(QStringLiteral("Fecha")), QDate(2026, 12, 1));
        QCOMPARE(r.texto(QStringLiteral("Cliente")), QStringLiteral("TIENDA LA ESQUINA"));
        QCOMPARE(r.texto(QStringLiteral("IdCliente")), QStringLiteral("00001"));
        QCOMPARE(r.texto(QStringLiteral("IdConcepto")), QStringLiteral("1"));
        QCOMPARE(r.texto(QStringLiteral("Concepto")), QStringLiteral("Pago de facturas"));
        QCOMPARE(r.texto(QStringLiteral("Notas")), QStringLiteral("Pago de O'Brien"));
        QCOMPARE(r.numero(QStringLiteral("Valor")), 1150.0);
        QCOMPARE(r.texto(QStringLiteral("IdBancoCuenta")), QStringLiteral("7"));
        // The account is shown as bank name, a dash, the account number and the account name.
        QCOMPARE(r.texto(QStringLiteral("BancoCuenta")), QStringLiteral("Banco Industrial - 001-123456 Monetaria"));
        QCOMPARE(r.texto(QStringLiteral("Boleta")), QStringLiteral("4455"));
        QCOMPARE(r.fecha(QStringLiteral("FechaBoleta")), QDate(2026, 12, 2));
        QCOMPARE(r.texto(QStringLiteral("Usuario")), QStringLiteral("cajero"));
        // The store time is stamped by the server, so it only has to fall within the last minute.
        QVERIFY(r.fechaHora(QStringLiteral("Fecha_Ingreso")).secsTo(QDateTime::currentDateTime()) < 60);

        // Cash lines come back in the order they were stored, with the USD line first.
        QCOMPARE(Filas(Correr(Consulta("03", QStringLiteral("RC"), 101)), {"IdMoneda", "Moneda", "TASA", "Valor", "Total"}),
                 (QStringList{"USD|Dolares|7.5|100|750", "GTQ|Quetzales|1|20|20"}));
        QCOMPARE(Filas(Correr(Consulta("04", QStringLiteral("RC"), 101)), {"IdMoneda", "Banco", "Numero_Ex", "Moneda", "TASA", "Valor", "Total"}),
                 QStringList{"USD|Banco Industrial|000123|Dolares|7.6|50|380"});
        // '06' answers the receipt's available amount: all 1150, since nothing has been applied.
        QCOMPARE(Correr(Consulta("06", QStringLiteral("RC"), 101)).numero(QStringLiteral("Saldo")), 1150.0);
        // '05' lists the receipt's applications, none yet.
        QCOMPARE(Filas(Correr(Consulta("05", QStringLiteral("RC"), 101)), {"Numero_Abo"}), QStringList{});

        const servidor::Tabla d = srv->consulta(QStringLiteral(
            "SELECT d.Tipo, d.Valor, d.Saldo, d.IdMoneda, r.Efectivo, r.Cheques, r.TasaConta, r.NuevaBoleta, r.IdMovBanco, t.Correlativo "
            "FROM CXC_DOCUMENTOS d JOIN RECIBOS r USING (CXC_Transaccion, Numero) JOIN sis.CXC_TRANSACCIONES t ON t.CODIGO = d.CXC_Transaccion "
            "WHERE d.CXC_Transaccion = 'RC' AND d.Numero = 101"));
        // IdMovBanco is null because no deposit was made. The series counter now stands at 101,
        // the number just used.
        QCOMPARE(d.filas.value(0), (QVector<QVariant>{"A", 1150.0, 1150.0, "GTQ", 770.0, 50.0, 1.0, "N", QVariant(), qlonglong(101)}));
        QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM BANCOS_MOVIMIENTOS")), 0);

        // A cashier who was handed 101 before stores now: the receipt takes the next free number
        // and the answer says which.
        Resultado otro = Correr(Cabecera());
        QCOMPARE(TextoRechazo(otro), QString());
        QCOMPARE(otro.entero(QStringLiteral("Numero")), qint64(102));
        QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM RECIBOS WHERE CXC_Transaccion = 'RC' AND Numero = 102")), 1);
    }

    // Each refusal of the header says why and stores nothing: no document, no deposit, the
    // series' number unchanged.
    void cabeceraRechazada_data()
    {
        QTest::addColumn<QStringList>("cambios");
        QTest::addColumn<QString>("error");
        QTest::newRow("serie manual sin numero") << QStringList{"Serie=RM", "Numero=0"} << "Falta el número del recibo";
        // Values over 999,999,999,999.99 are refused before anything is stored. The message echoes
        // the typed amount with thousands separators, and 1e300 as written.
        QTest::newRow("valor que desborda") << QStringList{"Valor=92233720368547750", "Efectivo=0"}
                                            << "El valor del recibo (92,233,720,368,547,750) pasa del máximo admitido, 999,999,999,999.99";
        QTest::newRow("valor con decimales que desborda") << QStringList{"Valor=100000000000000000.5", "Efectivo=0"}
                                                          << "El valor del recibo (100,000,000,000,000,000.5) pasa del máximo admitido, 999,999,999,999.99";
        QTest::newRow("tasa contable enorme") << QStringList{"TasaConta=1e300"}
                                              << "La tasa contable (1e300) pasa del máximo admitido, 1,000,000";
        QTest::newRow("serie de facturas") << QStringList{"Serie=FA"} << "La serie FA no es de recibos de caja";
        QTest::newRow("serie que no existe") << QStringList{"Serie=ZZ"} << "La serie ZZ no existe";
        QTest::newRow("cliente que no existe") << QStringList{"IdCliente=99999"} << "El cliente 99999 no existe";
        QTest::newRow("otra moneda") << QStringList{"IdMoneda=USD"} << "Los recibos de la serie RC son en GTQ, no en USD";
        // A value of zero and a negative value get the same refusal.
        QTest::newRow("sin valor") << QStringList{"Valor=0", "Efectivo=0"} << "No se puede ingresar un recibo sin valor";
        QTest::newRow("valor negativo") << QStringList{"Valor=-5", "Efectivo=0"} << "No se puede ingresar un recibo sin valor";
        QTest::newRow("fraccion de centavo") << QStringList{"Valor=500.005"} << "El valor del recibo (500.005) tiene más de dos decimales";
        // The cash is compared with the receipt's value, which the message shows with two
        // decimals.
        QTest::newRow("efectivo mayor") << QStringList{"Efectivo=500.01"} << "El efectivo (500.01) no puede ser mayor que el valor del recibo (500.00)";
        QTest::newRow("sin concepto") << QStringList{"Concepto="} << "Debe seleccionar un concepto";
        // An empty concept and an unknown one give the same refusal.
        QTest::newRow("concepto que no existe") << QStringList{"Concepto=9"} << "Debe seleccionar un concepto";
        QTest::newRow("sin fecha") << QStringList{"Fecha=NULL"} << "Ingrese una fecha Válida";
        QTest::newRow("sin usuario") << QStringList{"IdUsuario="} << "Falta el usuario que graba el recibo";
        // The base of a deposit. Rows append a change after it, and the later entry wins in
        // Cabecera.
        const QStringList deposito{"NuevaBoleta=S", "IdBancoCuenta=7", "Boleta=5001", "FechaBoleta='2026-12-02'"};
        // Without IdBancoCuenta the header keeps its default account 0.
        QTest::newRow("deposito sin cuenta") << QStringList{"NuevaBoleta=S", "Boleta=5001", "FechaBoleta='2026-12-02'"}
                                             << "Seleccione la cuenta bancaria del depósito";
        QTest::newRow("deposito en cuenta de dolares") << deposito + QStringList{"IdBancoCuenta=8"}
                                                       << "La cuenta 002-998877 es en USD y el recibo en GTQ";
        QTest::newRow("deposito en cuenta inactiva") << deposito + QStringList{"IdBancoCuenta=9"}
                                                     << "La cuenta bancaria 9 no existe o está inactiva";
        QTest::newRow("deposito sin boleta") << deposito + QStringList{"Boleta=0"} << "Ingrese el número de la boleta del depósito";
        QTest::newRow("deposito sin fecha de boleta") << deposito + QStringList{"FechaBoleta=NULL"} << "Ingrese una fecha de boleta Válida";
        QTest::newRow("deposito con tasa 0") << deposito + QStringList{"TasaConta=0"} << "La tasa contable no puede ser cero";
        // Voucher 5001 is already on account 7 through the movement that cabeceraRechazada
        // inserts, dated 2026-11-28. The message shows that date as dd-MM-yyyy.
        QTest::newRow("boleta ya usada en la cuenta") << deposito
                                                      << "La boleta 5001 ya está registrada en la cuenta 001-123456 (movimiento del 28-11-2026)";
        // Matches the second inserted movement, the one with 20 digits, dated 29-11-2026.
        QTest::newRow("boleta de veinte digitos ya usada")
            << deposito + QStringList{"Boleta=12345678901234567890"}
            << "La boleta 12345678901234567890 ya está registrada en la cuenta 001-123456 (movimiento del 29-11-2026)";
        // These rows leave NuevaBoleta at N, so the voucher's digits are checked even when no
        // deposit is made. '50A1' is quoted because Boleta goes into the command raw.
        QTest::newRow("boleta con letras") << QStringList{"Boleta='50A1'"} << "La boleta 50A1 no es un número de boleta: escriba solo dígitos";
        QTest::newRow("boleta negativa") << QStringList{"Boleta=-5001"} << "La boleta -5001 no es un número de boleta: escriba solo dígitos";
        QTest::newRow("boleta con decimales") << deposito + QStringList{"Boleta=5001.5"}
                                              << "La boleta 5001.5 no es un número de boleta: escriba solo dígitos";
        QTest::newRow("boleta con exponente") << deposito + QStringList{"Boleta=5E3"}
                                              << "La boleta 5E3 no es un número de boleta: escriba solo dígitos";
    }
    // In an automatic series the number sent is provisional: the receipt is stored under the
    // next free number, which the answer gives. In a manual series the number typed is kept
    // and a number already held is refused.
    void numeroAlGrabar_data()
    {
        // guardado is the number the answer gives in Numero.
        QTest::addColumn<QStringList>("cambios");
        QTest::addColumn<qint64>("guardado");
        QTest::newRow("el entregado") << QStringList{"Numero=101"} << qint64(101);
        // A number ahead of the series' next one is not kept: it is stored as 101.
        QTest::newRow("uno mas adelante") << QStringList{"Numero=150"} << qint64(101);
        QTest::newRow("cero") << QStringList{"Numero=0"} << qint64(101);
        QTest::newRow("manual") << QStringList{"Serie=RM", "Numero=5501"} << qint64(5501);
    }
    void numeroAlGrabar()
    {
        QFETCH(QStringList, cambios);
        QFETCH(qint64, guardado);
        Resultado r = Correr(Cabecera(cambios));
        QCOMPARE(TextoRechazo(r), QString());
        QCOMPARE(r.entero(QStringLiteral("Numero")), guardado);
        // A new receipt adds a Tipo 'A' document whose balance is its whole value, which must
        // still balance.
        saldosCuadran();
        // Only the manual row stores a second time. The refusal names the user who took the
        // number, and the snapshot must not move. The snapshot holds the counter of RC only, not
        // of RM.
        if (cambios.contains(QStringLiteral("Serie=RM"))) {
            const QString antes = estado();
            QVERIFY(Rechazo(Cabecera(cambios)).startsWith(QStringLiteral("El número RM-5501 ya fue usado: cajero lo grabó el ")));
            QCOMPARE(estado(), antes);
        }
    }

    void cabeceraRechazada()
    {
        QFETCH(QStringList, cambios);
        QFETCH(QString, error);
        // Two movements already on account 7 are what the voucher-repeat rows run into. Every
        // other row leaves them alone.
        srv->empresa(QStringLiteral("INSERT INTO BANCOS_MOVIMIENTOS (Transaccion, IdBancoCuenta, Numero, Fecha, IdMoneda, Valor, FechaCrea) "
                                    "VALUES ('DEPOSITO', 7, '5001', '2026-11-28', 'GTQ', 900, '2026-11-28 09:00:00'),"
                                    "('DEPOSITO', 7, '12345678901234567890', '2026-11-29', 'GTQ', 900, '2026-11-29 09:00:00')"));
        // Taken after the insert, so only the refused header could change it.
        const QString antes = estado();
        QCOMPARE(Rechazo(Cabecera(cambios)), error);
        QCOMPARE(estado(), antes);
    }

    // "Operar Deposito en Bancos": the deposit is a movement in process of the account with the
    // voucher, its date, the amount in cash and in cheques (converted); the receipt is tied to
    // it. "No verificar Boleta" lets a voucher already on the account through.
    void deposito()
    {
        // Valor 500 with Efectivo 120 and, on the header, Cheques 50 at TasaConta 1.
        const QStringList deposito{"NuevaBoleta=S", "IdBancoCuenta=7", "Boleta=5001", "FechaBoleta='2026-12-02'", "Valor=500",
                                   "Efectivo=120", "Cheques=50", "TasaConta=1"};
        QCOMPARE(Rechazo(Cabecera(deposito)), QString());
        // The movement is found through the receipt's IdMovBanco.
        const servidor::Tabla m = srv->consulta(QStringLiteral(
            "SELECT m.Transaccion, m.IdBancoCuenta, m.Numero, m.Fecha, m.IdMoneda, m.Valor, m.vEfectivo, m.vCheques, m.Estado, m.IdUsuarioCrea "
            "FROM BANCOS_MOVIMIENTOS m JOIN RECIBOS r ON r.IdMovBanco = m.IdTabla WHERE r.CXC_Transaccion = 'RC' AND r.Numero = 101"));
        QCOMPARE(m.filas.size(), 1);
        // vCheques is 380, which is Valor 500 less Efectivo 120, not the header's Cheques of 50.
        // Fecha is FechaBoleta at midnight, the state is "P", and the creator is the receipt's
        // user.
        QCOMPARE(m.filas[0], (QVector<QVariant>{"DEPOSITO", qlonglong(7), "5001", QDateTime(QDate(2026, 12, 2), QTime(0, 0)), "GTQ", 500.0,
                                                120.0, 380.0, "P", "cajero"}));
        // The same voucher on a second receipt is refused. The date shown is the voucher date of
        // the first deposit.
        QCOMPARE(Rechazo(Cabecera(deposito + QStringList{"Numero=102"})),
                 QStringLiteral("La boleta 5001 ya está registrada en la cuenta 001-123456 (movimiento del 02-12-2026)"));
        // With IgnoraBoleta=S the repeated voucher makes a second movement on the account.
        QCOMPARE(Rechazo(Cabecera(deposito + QStringList{"Numero=102", "IgnoraBoleta=S"})), QString());
        // A voucher kept as text ("BoletaString").
        QCOMPARE(Rechazo(Cabecera(deposito + QStringList{"Numero=103", "Boleta=0", "BoletaString=DEP-77"})), QString());
        // A leading space does not make a different voucher: " DEP-77" matches DEP-77 and the
        // message shows it without the space.
        QCOMPARE(Rechazo(Cabecera(deposito + QStringList{"Numero=104", "Boleta=0", "BoletaString= DEP-77"})),
                 QStringLiteral("La boleta DEP-77 ya está registrada en la cuenta 001-123456 (movimiento del 02-12-2026)"));
        // Receipts 101, 102 and 103 made movements and 104 did not, so there are three.
        QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM BANCOS_MOVIMIENTOS WHERE IdBancoCuenta = 7")), 3);
        // A text voucher reads back with Boleta as NULL.
        QCOMPARE(Filas(Correr(Consulta("02", QStringLiteral("RC"), 103)), {"BoletaString", "Boleta"}), QStringList{"DEP-77|NULL"});
    }

    // A numeric voucher is kept digit for digit, however long: stored, deposited and read back
    // as its digits (20 digits do not fit a 64-bit number, 19 do not survive a double, and two
    // 20-digit vouchers that a double would confuse stay two), and checked on the account by
    // those digits.
    void boletaDeVeinteDigitos()
    {
        // No Boleta here, each row adds its own, so every voucher is new on the account.
        const QStringList deposito{"NuevaBoleta=S", "IdBancoCuenta=7", "FechaBoleta='2026-12-02'", "Valor=100", "Efectivo=100"};
        QCOMPARE(Rechazo(Cabecera(deposito + QStringList{"Boleta=12345678901234567890"})), QString());
        QCOMPARE(Rechazo(Cabecera(deposito + QStringList{"Numero=102", "Boleta=12345678901234567891"})), QString());
        // Receipt 103 has no deposit (NuevaBoleta left at N). It keeps its voucher but makes no
        // movement.
        QCOMPARE(Rechazo(Cabecera({"Numero=103", "Valor=100", "Efectivo=100", "Boleta=99999999999999999999"})), QString());
        QCOMPARE(Rechazo(Cabecera(deposito + QStringList{"Numero=104", "Boleta=1234567890123456789"})), QString());
        // A numeric voucher reads back with BoletaString empty, not NULL, unlike a text voucher,
        // which reads back with Boleta NULL.
        QCOMPARE(Filas(Correr(Consulta("02", QStringLiteral("RC"), 101)), {"Boleta", "BoletaString"}),
                 QStringList{"12345678901234567890|"});
        QCOMPARE(Filas(Correr(Consulta("02", QStringLiteral("RC"), 102)), {"Boleta"}), QStringList{"12345678901234567891"});
        QCOMPARE(Filas(Correr(Consulta("02", QStringLiteral("RC"), 103)), {"Boleta"}), QStringList{"99999999999999999999"});
        QCOMPARE(Filas(Correr(Consulta("02", QStringLiteral("RC"), 104)), {"Boleta"}), QStringList{"1234567890123456789"});
        // Ordered by receipt number: 101, 102 and 104. Receipt 103 has no movement.
        QCOMPARE(srv->consulta(QStringLiteral("SELECT m.Numero FROM BANCOS_MOVIMIENTOS m JOIN RECIBOS r ON r.IdMovBanco = m.IdTabla "
                                              "ORDER BY r.Numero"))
                     .filas,
                 (QList<QVector<QVariant>>{{QStringLiteral("12345678901234567890")},
                                           {QStringLiteral("12345678901234567891")},
                                           {QStringLiteral("1234567890123456789")}}));

        // Both refused attempts must leave this snapshot as it was.
        const QString antes = estado();
        QCOMPARE(Rechazo(Cabecera(deposito + QStringList{"Numero=105", "Boleta=12345678901234567890"})),
                 QStringLiteral("La boleta 12345678901234567890 ya está registrada en la cuenta 001-123456 (movimiento del 02-12-2026)"));
        QCOMPARE(estado(), antes);
        // The same digits written as text on the voucher are the same voucher.
        QCOMPARE(Rechazo(Cabecera(deposito + QStringList{"Numero=105", "Boleta=0", "BoletaString=12345678901234567891"})),
                 QStringLiteral("La boleta 12345678901234567891 ya está registrada en la cuenta 001-123456 (movimiento del 02-12-2026)"));
        QCOMPARE(estado(), antes);
    }

    // The lines of a stored receipt: each refusal says why and stores nothing.
    void lineaRechazada_data()
    {
        QTest::addColumn<QStringList>("antes");
        QTest::addColumn<QString>("comando");
        QTest::addColumn<QString>("error");
        // Only 101 is stored by lineaRechazada, so 102 does not exist.
        QTest::newRow("recibo que no existe") << QStringList{} << Efectivo("102", "GTQ", "10", "1", "10")
                                              << "El recibo RC-102 no existe: grabe primero el recibo";
        QTest::newRow("moneda del recibo equivocada") << QStringList{} << Efectivo("101", "GTQ", "10", "1", "10", "USD")
                                                      << "El recibo RC-101 es en GTQ, no en USD";
        QTest::newRow("moneda que no existe") << QStringList{} << Efectivo("101", "EUR", "10", "8.5", "85") << "La moneda EUR no existe";
        // A rate of 0 is refused before the total is compared.
        QTest::newRow("tasa 0") << QStringList{} << Efectivo("101", "USD", "10", "0", "0") << "Debe ingresar una tasa de cambio";
        QTest::newRow("valor 0") << QStringList{} << Efectivo("101", "GTQ", "0", "1", "0") << "Debe ingresar un valor mayor a cero";
        // Any line in GTQ must carry rate 1, here 1.1 is refused.
        QTest::newRow("tasa en la moneda del recibo") << QStringList{} << Efectivo("101", "GTQ", "10", "1.1", "11")
                                                      << "Una línea en la moneda del recibo (GTQ) va a la tasa 1";
        // 10 × 7.5 = 75, not 76. The message shows the rate with five decimals.
        QTest::newRow("total que no cuadra") << QStringList{} << Efectivo("101", "USD", "10", "7.5", "76")
                                             << "El total de la línea (76.00) no es el valor 10.00 por la tasa 7.50000";
        // The 400 cheque stored first plus 100.01 cash makes 500.01, one cent over the header's
        // default 500.
        QTest::newRow("lineas mayores que el valor") << QStringList{Cheque("101", "Banrural", "77", "GTQ", "400", "1", "400")}
                                                     << Efectivo("101", "GTQ", "100.01", "1", "100.01")
                                                     << "Las líneas del recibo RC-101 sumarían 500.01, más que su valor (500.00)";
        // A bank name of only a space counts as no bank.
        QTest::newRow("cheque sin banco") << QStringList{} << Cheque("101", " ", "77", "GTQ", "10", "1", "10") << "Debe selccionar un banco";
        QTest::newRow("cheque sin numero") << QStringList{} << Cheque("101", "Banrural", "", "GTQ", "10", "1", "10")
                                           << "Debe ingresar un numero de cheque válido";
        QTest::newRow("cheque repetido") << QStringList{Cheque("101", "Banrural", "77", "GTQ", "10", "1", "10")}
                                         << Cheque("101", "Banrural", "77", "GTQ", "20", "1", "20")
                                         << "El cheque 77 del Banrural ya está en el recibo RC-101";
        // Amounts and rates beyond the stated maximum are refused before any arithmetic: added to
        // the lines already stored they once overflowed and passed the check.
        QTest::newRow("efectivo que desborda") << QStringList{Efectivo("101", "GTQ", "100", "1", "100")}
                                               << Efectivo("101", "GTQ", "92233720368547750", "1", "92233720368547750")
                                               << "El valor de la línea (92,233,720,368,547,750) pasa del máximo admitido, 999,999,999,999.99";
        QTest::newRow("cheque que desborda") << QStringList{}
                                             << Cheque("101", "Banrural", "78", "GTQ", "92233720368547750", "1", "92233720368547750")
                                             << "El valor de la línea (92,233,720,368,547,750) pasa del máximo admitido, 999,999,999,999.99";
        QTest::newRow("valor 1e300") << QStringList{} << Efectivo("101", "GTQ", "1e300", "1", "1e300")
                                     << "El valor de la línea (1e300) pasa del máximo admitido, 999,999,999,999.99";
        QTest::newRow("tasa 1e300") << QStringList{} << Efectivo("101", "USD", "10", "1e300", "100")
                                    << "La tasa de la línea (1e300) pasa del máximo admitido, 1,000,000";
        // The maximum itself passes the range check and fails on the total instead, since
        // 999,999,999,999.99 × 7.5 is not 999,999,999,999.99.
        QTest::newRow("justo el maximo") << QStringList{} << Efectivo("101", "USD", "999999999999.99", "7.5", "999999999999.99")
                                         << "El total de la línea (999,999,999,999.99) no es el valor 999,999,999,999.99 por la tasa 7.50000";
    }
    void lineaRechazada()
    {
        QFETCH(QStringList, antes);
        QFETCH(QString, comando);
        QFETCH(QString, error);
        // The default header, RC-101 for 500, is stored first, then the row's earlier lines. The
        // snapshot is taken just before the command that must be refused.
        QCOMPARE(Rechazo(Cabecera()), QString());
        for (const QString& c : antes)
            QCOMPARE(Rechazo(c), QString());
        const QString previo = estado();
        QCOMPARE(Rechazo(comando), error);
        QCOMPARE(estado(), previo);
    }

    // Applying refuses, leaving everything as it was: more than the receipt has or the document
    // owes, another client's or currency's document, an amount that is not positive cents, and
    // a receipt or document that does not exist, is voided or is no charge.
    void abonoRechazado_data()
    {
        QTest::addColumn<QString>("comando");
        QTest::addColumn<QString>("error");
        // RC-101 is stored with 100 in abonoRechazado, so 100.01 is one cent too much.
        QTest::newRow("mas que el disponible") << Abono("RC-101", "FA-501", "100.01")
                                               << "No puede abonar mas que el monto disponible: RC-101 tiene 100.00 y se intentó abonar 100.01";
        // RC-102 has 500 available, so FA-502's balance of 120 is the limit hit here.
        QTest::newRow("mas que el saldo") << AbonoCarga("RC-102", "FA-502", "120.01")
                                          << "No puede abonar mas que el saldo del documento seleccionado: FA-502 debe 120.00 y se intentó abonar 120.01";
        QTest::newRow("otro cliente") << AbonoCarga("RC-101", "FA-601", "10") << "El documento FA-601 es del cliente 00002 y el recibo RC-101 del 00001";
        // FA-503 is in USD while the receipt is in GTQ.
        QTest::newRow("otra moneda") << Abono("RC-101", "FA-503", "10") << "El documento FA-503 es en USD y el recibo RC-101 en GTQ";
        // '04' carries the client. It is checked against the receipt's client, even though FA-601
        // belongs to 00002.
        QTest::newRow("cliente que no es del recibo") << Abono("RC-101", "FA-601", "10", "00002") << "El recibo RC-101 es del cliente 00001, no del 00002";
        QTest::newRow("negativo") << Abono("RC-101", "FA-501", "-5") << "El monto a abonar debe ser mayor que cero";
        QTest::newRow("cero") << Abono("RC-101", "FA-501", "0") << "El monto a abonar debe ser mayor que cero";
        QTest::newRow("fraccion de centavo") << AbonoCarga("RC-101", "FA-501", "10.005") << "El monto a abonar (10.005) tiene más de dos decimales";
        QTest::newRow("recibo que no existe") << AbonoCarga("RC-999", "FA-501", "10") << "El recibo RC-999 no existe";
        // A charge named as the receipt is reported as a receipt that does not exist.
        QTest::newRow("recibo que es un cargo") << AbonoCarga("FA-502", "FA-501", "10") << "El recibo FA-502 no existe";
        QTest::newRow("documento que no existe") << AbonoCarga("RC-101", "FA-999", "10") << "El documento FA-999 no existe";
        // NC-1 is the credit document added by init().
        QTest::newRow("documento que es un abono") << AbonoCarga("RC-101", "NC-1", "10") << "El documento NC-1 es un abono: no se le puede abonar";
        QTest::newRow("documento anulado") << AbonoCarga("RC-101", "FA-700", "10") << "El documento FA-700 está anulado";
        // RC-103 is voided in abonoRechazado after it is stored.
        QTest::newRow("recibo anulado") << AbonoCarga("RC-103", "FA-501", "10") << "El recibo RC-103 está anulado";
    }
    void abonoRechazado()
    {
        QFETCH(QString, comando);
        QFETCH(QString, error);
        // Receipts with 100, 500 and 50 available give each row the amount it needs.
        QCOMPARE(Rechazo(Cabecera({"Valor=100", "Efectivo=100"})), QString());
        QCOMPARE(Rechazo(Cabecera({"Numero=102", "Valor=500", "Efectivo=500"})), QString());
        QCOMPARE(Rechazo(Cabecera({"Numero=103", "Valor=50", "Efectivo=50"})), QString());
        // Voids RC-103 and adds FA-700 already voided, with 90 still open.
        srv->empresa(QStringLiteral(
            "UPDATE CXC_DOCUMENTOS SET Estado = 'N' WHERE CXC_Transaccion = 'RC' AND Numero = 103;"
            "INSERT INTO CXC_DOCUMENTOS (CXC_Transaccion, Numero, Tipo, IdCliente, Fecha, Vence, IdMoneda, Valor, Saldo, Estado, FechaCrea)"
            "  VALUES ('FA', 700, 'C', '00001', '2026-11-01', '2026-12-01', 'GTQ', 90, 90, 'N', '2026-11-01 08:00:00');"));
        // Taken after the setup, so only the refused application could change it.
        const QString antes = estado();
        QCOMPARE(Rechazo(comando), error);
        QCOMPARE(estado(), antes);
    }

    // Applying moves both balances; several applications to one document read as one line;
    // removing gives everything back to both and keeps the removed rows with who removed them.
    void abonarYEliminar()
    {
        QCOMPARE(Rechazo(Cabecera()), QString());
        // 300 + 120 + 50.5 = 470.5 applied from the receipt's 500, leaving 29.5. FA-501 goes from
        // 800 to 449.5, and FA-502 from 120 to 0.
        QCOMPARE(Rechazo(Abono("RC-101", "FA-501", "300")), QString());
        QCOMPARE(Rechazo(AbonoCarga("RC-101", "FA-502", "120")), QString());
        QCOMPARE(Rechazo(Abono("RC-101", "FA-501", "50.5")), QString());
        QCOMPARE(saldo(QStringLiteral("RC-101")), 29.5);
        QCOMPARE(saldo(QStringLiteral("FA-501")), 449.5);
        QCOMPARE(saldo(QStringLiteral("FA-502")), 0.0);
        saldosCuadran();
        const QString hoy = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
        // The two applications to FA-501, 300 and 50.5, read as one line of 350.5, dated today.
        // The print series and number come from the invoice.
        QCOMPARE(Filas(Correr(Consulta("05", QStringLiteral("RC"), 101)),
                       {"Descripcion", "Numero_Abo", "Valor", "Fecha", "FelSerie", "FelNumero", "CXC_Transaccion_Abo"}),
                 (QStringList{"FACTURAS SERIE A|501|350.5|" + hoy + "|A1B2|1001|FA", "FACTURAS SERIE A|502|120|" + hoy + "|A1B2|1002|FA"}));
        QCOMPARE(Correr(Consulta("06", QStringLiteral("RC"), 101)).numero(QStringLiteral("Saldo")), 29.5);
        // The paid invoice is no longer open.
        QCOMPARE(Filas(Correr(QStringLiteral("Exec zevGetClientes @Opcion='03', @IdCliente='00001', @IdMoneda='GTQ'")), {"Numero", "Saldo"}),
                 QStringList{"501|449.5"});

        // Both applications to FA-501 are removed at once and 350.5 goes back: the receipt returns
        // to 380, the invoice to 800.
        QCOMPARE(Rechazo(Eliminar("RC-101", "FA-501", "supervisor")), QString());
        QCOMPARE(saldo(QStringLiteral("RC-101")), 380.0);
        QCOMPARE(saldo(QStringLiteral("FA-501")), 800.0);
        saldosCuadran();
        QCOMPARE(Filas(Correr(Consulta("05", QStringLiteral("RC"), 101)), {"Numero_Abo"}), QStringList{"502"});
        // Kept as two separate rows, in the order they were applied.
        const servidor::Tabla eliminados = srv->consulta(QStringLiteral(
            "SELECT CXC_Transaccion_Abo, Numero_Abo, Valor, IdUsuarioElimina, FechaElimina FROM CXC_ABONOS_ELIMINADOS ORDER BY IdTabla"));
        QCOMPARE(eliminados.filas.size(), 2);
        // The first four columns leave out the removal time, which is checked for validity below.
        QCOMPARE(eliminados.filas[0].mid(0, 4), (QVector<QVariant>{"FA", qlonglong(501), 300.0, "supervisor"}));
        QCOMPARE(eliminados.filas[1][2], QVariant(50.5));
        QVERIFY(eliminados.filas[1][4].toDateTime().isValid());

        const QString antes = estado();
        // A second removal finds nothing to remove and is refused.
        QCOMPARE(Rechazo(Eliminar("RC-101", "FA-501", "supervisor")), QStringLiteral("El recibo RC-101 no tiene abonos al documento FA-501"));
        // An empty user is refused before anything changes.
        QCOMPARE(Rechazo(Eliminar("RC-101", "FA-502", "")), QStringLiteral("Falta el usuario que elimina el abono"));
        QCOMPARE(estado(), antes);
        // What was given back can be applied again.
        QCOMPARE(Rechazo(Abono("RC-101", "FA-501", "380")), QString());
        QCOMPARE(saldo(QStringLiteral("RC-101")), 0.0);
        saldosCuadran();
    }

    // The print rows: company, receipt and client on every row, one row per document paid; a
    // receipt that paid nothing still gives one row for the header.
    void impresion()
    {
        QCOMPARE(Rechazo(Cabecera()), QString());
        const QStringList columnas{"NomCorp", "Nit2", "Dir1", "Tel", "CCTran", "CCSerie", "CCNumero", "Fecha", "Usuario", "IDCLIENTE", "NIT",
                                   "CLIENTE", "MONEDA", "VALOR", "CCTranAbo", "CCTranAboDescripcion", "CCTranAboSerie", "CCTranAboNumero",
                                   "FelSerie", "FelNumero", "Abono"};
        const QString comando = QStringLiteral("Exec zevGetCobrosRecibos @Opcion = '10', @CXC_Transaccion='RC', @Numero=101");
        // The header part of every print row. CCSerie is empty rather than NULL, and VALOR is the
        // receipt's 500.
        const QString cabecera = QStringLiteral("Distribuidora Prueba, S.A.|NIT: 1234567-8|5a. Avenida 10-20 Zona 1|Tel. 2222-3333|RC||101|"
                                                "2026-12-01|cajero|00001|1234567-8|TIENDA LA ESQUINA|Quetzales|500|");
        // With nothing applied there is still one row: the seven application columns are NULL.
        QCOMPARE(Filas(Correr(comando), columnas), QStringList{cabecera + "NULL|NULL|NULL|NULL|NULL|NULL|NULL"});
        QCOMPARE(Rechazo(Abono("RC-101", "FA-502", "120")), QString());
        // 120 + 380 uses the whole 500.
        QCOMPARE(Rechazo(Abono("RC-101", "FA-501", "380")), QString());
        // The expected rows follow the order of application (502, then 501), not the document
        // number.
        QCOMPARE(Filas(Correr(comando), columnas), (QStringList{cabecera + "FA|FACTURAS SERIE A|A|502|A1B2|1002|120",
                                                                cabecera + "FA|FACTURAS SERIE A|A|501|A1B2|1001|380"}));
        // An unknown receipt gives no rows at all, not a header row.
        QCOMPARE(Correr(QStringLiteral("Exec zevGetCobrosRecibos @Opcion = '10', @CXC_Transaccion='RC', @Numero=999")).filas(), 0);
    }

    // The lists of the receipt screen.
    void listas()
    {
        // The RD series answers its currency. An unknown series answers no rows.
        QCOMPARE(Filas(Correr(QStringLiteral("Exec zevGetCobrosRecibos @Opcion='01', @Cxc_Transaccion='RD'")), {"Moneda"}), QStringList{"USD"});
        QCOMPARE(Correr(QStringLiteral("Exec zevGetCobrosRecibos @Opcion='01', @Cxc_Transaccion='ZZ'")).filas(), 0);
        // FA-499 is open, FA-498 is paid (balance 0) and FA-497 is voided. Concept 2 is active and
        // concept 3 inactive.
        srv->empresa(QStringLiteral(
            "INSERT INTO CXC_DOCUMENTOS (CXC_Transaccion, Numero, Tipo, IdCliente, Fecha, Vence, IdMoneda, Valor, Saldo, FechaCrea) VALUES "
            "('FA', 499, 'C', '00001', '2026-09-15', '2026-10-15', 'GTQ', 60, 60, '2026-09-15 08:00:00'),"
            "('FA', 498, 'C', '00001', '2026-09-10', '2026-10-10', 'GTQ', 70, 0, '2026-09-10 08:00:00');"
            "INSERT INTO CXC_DOCUMENTOS (CXC_Transaccion, Numero, Tipo, IdCliente, Fecha, Vence, IdMoneda, Valor, Saldo, Estado, FechaCrea) VALUES "
            "('FA', 497, 'C', '00001', '2026-09-01', '2026-10-01', 'GTQ', 80, 80, 'N', '2026-09-01 08:00:00');"
            "INSERT INTO CAJAS_CONCEPTOS (Codigo, Descripcion, Activo) VALUES (2, 'Anticipo', 1), (3, 'Ya no se usa', 0);"));
        // Open charges of the client in the currency, oldest first: no paid, voided or credit document.
        QCOMPARE(Filas(Correr(QStringLiteral("Exec zevGetClientes @Opcion='03', @IdCliente='00001', @IdMoneda='GTQ'")),
                       {"CxC_Transaccion", "Descripcion", "Numero", "Fecha", "Saldo", "Abono", "FelSerie", "FelNumero"}),
                 (QStringList{"FA|FACTURAS SERIE A|499|2026-09-15|60|0||", "FA|FACTURAS SERIE A|501|2026-10-01|800|0|A1B2|1001",
                              "FA|FACTURAS SERIE A|502|2026-11-05|120|0|A1B2|1002"}));
        QCOMPARE(Filas(Correr(QStringLiteral("Exec zevGetClientes @Opcion='03', @IdCliente='00001', @IdMoneda='USD'")), {"Numero"}),
                 QStringList{"503"});
        // The inactive concept 3 is not listed.
        QCOMPARE(Filas(Correr(QStringLiteral("Exec zevGetCajas @Opcion='13'")), {"Codigo", "Descripcion"}),
                 (QStringList{"1|Pago de facturas", "2|Anticipo"}));
        QCOMPARE(Filas(Correr(QStringLiteral("Exec zevGetCajas @Opcion='14'")), {"Codigo", "Nombre"}),
                 (QStringList{"1|Banco Industrial", "2|Banrural"}));
        // Only active accounts in the currency are listed, so account 9 is left out.
        QCOMPARE(Filas(Correr(QStringLiteral("Exec zevGetBancosCatalogo @Opcion='19', @IdMoneda='GTQ'")), {"IdBancoCuenta", "BancoCuenta"}),
                 QStringList{"7|Banco Industrial - 001-123456 Monetaria"});
        QCOMPARE(Filas(Correr(QStringLiteral("Exec zevGetBancosCatalogo @Opcion='19', @IdMoneda='USD'")), {"IdBancoCuenta"}), QStringList{"8"});
    }

    // On the demo company the cashier's series are there in quetzales and dollars, and a receipt
    // of two cash lines and a cheque is recorded, applied to two invoices and one application
    // removed; the bulk load's command leaves the same balances as the screen's.
    void reciboEnLaDemo()
    {
        // The seeded server is destroyed before the demo one is created.
        srv.reset();
        srv = std::make_unique<ServidorPrueba>(ServidorPrueba::Contenido::Demo);
        // The raw query selects the series of type R, form 2, that the user cajero may use.
        QCOMPARE(Filas(Correr(QStringLiteral("SELECT CODIGO, CODIGO + '-' + DESCRIPCION AS DESCRIPCION FROM SISTEMA_ZEV.dbo.CXC_TRANSACCIONES "
                                             "WHERE TIPO2 = 'R' AND CODIGO IN (SELECT CODIGO FROM Sistema_Zev.dbo.CXC_TRANSACCIONES_USUARIOS "
                                             "WHERE USUARIO='cajero') AND FORMA = 2 ORDER BY DESCRIPCION")),
                       {"CODIGO"}),
                 (QStringList{"RC", "RD"}));
        QCOMPARE(Filas(Correr(QStringLiteral("Exec zevGetCobrosRecibos @Opcion='01', @Cxc_Transaccion='RD'")), {"Moneda"}), QStringList{"USD"});
        QVERIFY(Correr(QStringLiteral("Exec zevGetCajas @Opcion='13'")).filas() > 0);
        QVERIFY(Correr(QStringLiteral("Exec zevGetCajas @Opcion='14'")).filas() > 0);
        QVERIFY(Correr(QStringLiteral("Exec zevGetBancosCatalogo @Opcion='19', @IdMoneda='GTQ'")).filas() > 0);
        QVERIFY(Correr(QStringLiteral("Exec zevGetBancosCatalogo @Opcion='19', @IdMoneda='USD'")).filas() > 0);

        // The demo data is not fixed here, so the first two open charges are taken. Each needs at
        // least 100 open for the applications below.
        const QStringList abiertas = Filas(Correr(QStringLiteral("Exec zevGetClientes @Opcion='03', @IdCliente='00001', @IdMoneda='GTQ'")),
                                           {"CxC_Transaccion", "Numero"});
        QVERIFY(abiertas.size() >= 2);
        // "FA|501" from Filas becomes "FA-501", the form saldo() and the command helpers take.
        const QString primera = QString(abiertas[0]).replace(QLatin1Char('|'), QLatin1Char('-'));
        const QString segunda = QString(abiertas[1]).replace(QLatin1Char('|'), QLatin1Char('-'));
        const double saldoPrimera = saldo(primera);
        const double saldoSegunda = saldo(segunda);
        QVERIFY(saldoPrimera >= 100 && saldoSegunda >= 100);

        // Asks '09' for the next number with 0 and sends that same number in the header and lines.
        const QString numero = QString::number(Correr(Consulta("09", QStringLiteral("RC"), 0)).entero(QStringLiteral("Correlativo")));
        // 250 = cash 120 + 30, plus the 100 cheque.
        QCOMPARE(Rechazo(Cabecera({"Numero=" + numero, "Valor=250", "Efectivo=150", "Cheques=100"})), QString());
        QCOMPARE(Rechazo(Efectivo(numero, "GTQ", "120", "1", "120")), QString());
        QCOMPARE(Rechazo(Efectivo(numero, "GTQ", "30", "1", "30")), QString());
        QCOMPARE(Rechazo(Cheque(numero, "Banco de Occidente", "55012", "GTQ", "100", "1", "100")), QString());
        const QString recibo = "RC-" + numero;
        QCOMPARE(Rechazo(Abono(recibo, primera, "100")), QString());
        QCOMPARE(Rechazo(Abono(recibo, segunda, "90")), QString());
        // Removes the 90 again: 250 − 100 leaves 150 on the receipt, and the second charge is back
        // at its starting balance.
        QCOMPARE(Rechazo(Eliminar(recibo, segunda, "cajero")), QString());
        QCOMPARE(saldo(recibo), 150.0);
        QCOMPARE(saldo(primera), saldoPrimera - 100);
        QCOMPARE(saldo(segunda), saldoSegunda);
        // One application is left, so the print gives one row.
        QCOMPARE(Correr(QStringLiteral("Exec zevGetCobrosRecibos @Opcion = '10', @CXC_Transaccion='RC', @Numero=") + numero).filas(), 1);
        // The bulk load applies the same 90 again: 150 − 90 = 60.
        QCOMPARE(Rechazo(AbonoCarga(recibo, segunda, "90")), QString());
        QCOMPARE(saldo(recibo), 60.0);
        QCOMPARE(saldo(segunda), saldoSegunda - 90);
        saldosCuadran();
    }

    // Two program instances store receipts of a manual series at the same time, each trying
    // every number from 101 to 400 in turn: every number is stored exactly once.
    void dosCajasElMismoNumero()
    {
        // Checks that the tool is there first, so a missing file is reported clearly instead of as
        // a failed start.
        QVERIFY2(QFileInfo(Herramienta()).isExecutable(), qPrintable(Herramienta()));
        QStringList comandos;
        // Both processes get the same 300 commands, numbers 101 to 400 of RM.
        for (int n = 101; n <= 400; ++n)
            comandos << Cabecera({"Serie=RM", "Numero=" + QString::number(n), "Valor=10", "Efectivo=10"});
        const QPair<int, int> hechos = dosProcesos(comandos, comandos);
        QVERIFY(hechos.first >= 0 && hechos.second >= 0);
        // Each number succeeds in exactly one of the two processes, so the two counts add up to
        // 300.
        QCOMPARE(hechos.first + hechos.second, 300);
        QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM CXC_DOCUMENTOS WHERE CXC_Transaccion = 'RM'")), 300);
        QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM RECIBOS WHERE CXC_Transaccion = 'RM'")), 300);
        // The manual series' counter ends at 400, the highest number stored.
        QCOMPARE(contar(QStringLiteral("SELECT Correlativo FROM sis.CXC_TRANSACCIONES WHERE CODIGO = 'RM'")), 400);
    }

    // A stream of receipt stores killed at any moment, through the company's or the shared
    // catalog's session, never leaves a gap or a duplicate in an automatic series, and the
    // series' number never runs ahead of what is stored.
    void muerteEnMedioDeLasGrabaciones()
    {
        QStringList comandos;
        for (int n = 0; n < 300; ++n)
            comandos << Cabecera({"Numero=0", "Valor=10", "Efectivo=10"});
        const QByteArray entrada = (comandos.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
        // A fixed seed, so the kill points repeat from one run to the next.
        QRandomGenerator azar(20261212);
        for (int vuelta = 0; vuelta < 24; ++vuelta) {
            QProcess p;
            QStringList argumentos = srv->argumentos();
            // Odd rounds run with "--comun", even rounds without it.
            if (vuelta % 2)
                argumentos << QStringLiteral("--comun");
            p.start(Herramienta(), argumentos);
            QVERIFY2(p.waitForStarted(), qPrintable(Herramienta()));
            p.write(entrada);
            p.closeWriteChannel();
            // Killed once it has answered a few stores: a different moment each run.
            const int respuestas = 1 + int(azar.bounded(40));
            QByteArray salida;
            QElapsedTimer reloj;
            reloj.start();
            // Each answer starts with an "Error" column header, so counting "Error\t" counts
            // answers. The loop also stops if the process ends or after 30 s.
            while (salida.count("Error\t") < respuestas && p.state() == QProcess::Running && reloj.elapsed() < 30000) {
                p.waitForReadyRead(20);
                salida += p.readAllStandardOutput();
            }
            // Killed without warning, in the middle of whatever store it is doing, then waited on
            // up to 30 s.
            p.kill();
            QVERIFY(p.waitForFinished(30000));
        }
        const servidor::Tabla t = srv->consulta(QStringLiteral(
            "SELECT COUNT(*), COUNT(DISTINCT Numero), MIN(Numero), MAX(Numero) FROM CXC_DOCUMENTOS WHERE CXC_Transaccion = 'RC'"));
        const qint64 cuantos = t.filas[0][0].toLongLong();
        // Each of the 24 rounds waits for at least one answer before the kill.
        QVERIFY(cuantos > 24);
        // As many distinct numbers as rows means no duplicate.
        QCOMPARE(t.filas[0][1].toLongLong(), cuantos);
        QCOMPARE(t.filas[0][2].toLongLong(), qint64(101));
        // From 101 to 100 + count means no gap. For example, 180 stored means 101 to 280.
        QCOMPARE(t.filas[0][3].toLongLong(), 100 + cuantos);
        QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM RECIBOS WHERE CXC_Transaccion = 'RC'")), cuantos);
        // The counter may lag behind what is stored, but never runs ahead of it.
        QVERIFY(contar(QStringLiteral("SELECT Correlativo FROM sis.CXC_TRANSACCIONES WHERE CODIGO = 'RC'")) <= 100 + cuantos);
        // The next number handed out is exactly one past the last one stored.
        QCOMPARE(Correr(Consulta("09", QStringLiteral("RC"), 0)).entero(QStringLiteral("Correlativo")), 101 + cuantos);
        saldosCuadran();
    }

    // Two cashiers of an automatic series, both handed the same numbers, store at the same time:
    // every receipt is stored, under numbers without a gap or a duplicate.
    void dosCajasDeSerieAutomatica()
    {
        QStringList comandos;
        // Both processes send numbers 101 to 250, the same numbers in the same order.
        for (int n = 101; n <= 250; ++n)
            comandos << Cabecera({"Numero=" + QString::number(n), "Valor=10", "Efectivo=10"});
        const QPair<int, int> hechos = dosProcesos(comandos, comandos);
        // In an automatic series a taken number is not refused but moved, so every header of both
        // processes is stored.
        QCOMPARE(hechos.first, 150);
        QCOMPARE(hechos.second, 150);
        // 300 distinct numbers from 101 to 400, with the counter at 400.
        QCOMPARE(contar(QStringLiteral("SELECT COUNT(DISTINCT Numero) FROM CXC_DOCUMENTOS WHERE CXC_Transaccion = 'RC'")), 300);
        QCOMPARE(contar(QStringLiteral("SELECT MIN(Numero) FROM RECIBOS WHERE CXC_Transaccion = 'RC'")), 101);
        QCOMPARE(contar(QStringLiteral("SELECT MAX(Numero) FROM RECIBOS WHERE CXC_Transaccion = 'RC'")), 400);
        QCOMPARE(contar(QStringLiteral("SELECT Correlativo FROM sis.CXC_TRANSACCIONES WHERE CODIGO = 'RC'")), 400);
        saldosCuadran();
    }

    // Two program instances apply the same receipt to two documents at the same time: first its
    // whole available amount each, where exactly one succeeds; then many small amounts each,
    // where together they apply exactly what was available and every balance stays right.
    void dosCajasElMismoDisponible()
    {
        QVERIFY2(QFileInfo(Herramienta()).isExecutable(), qPrintable(Herramienta()));
        // RC-101 has 100 available.
        QCOMPARE(Rechazo(Cabecera({"Valor=100", "Efectivo=100"})), QString());
        // One process applies the whole 100 to FA-501 through '09', the other to FA-502 through
        // '04'.
        const QPair<int, int> todo = dosProcesos({AbonoCarga("RC-101", "FA-501", "100")}, {Abono("RC-101", "FA-502", "100")});
        QCOMPARE(todo.first + todo.second, 1);
        QCOMPARE(saldo(QStringLiteral("RC-101")), 0.0);
        // The two invoices had 800 + 120 = 920 open. Exactly 100 was applied, so 820 is left.
        QCOMPARE(saldo(QStringLiteral("FA-501")) + saldo(QStringLiteral("FA-502")), 820.0);

        QCOMPARE(Rechazo(Cabecera({"Numero=102", "Valor=15", "Efectivo=15"})), QString());
        QStringList primero;
        QStringList segundo;
        // Each process asks for 1000 single cents, 20.00 in all, against 15 available. Exactly
        // 1500 may succeed.
        for (int i = 0; i < 1000; ++i) {
            primero << AbonoCarga("RC-102", "FA-501", "0.01");
            segundo << Abono("RC-102", "FA-502", "0.01");
        }
        const QPair<int, int> poco = dosProcesos(primero, segundo);
        QCOMPARE(poco.first + poco.second, 1500);
        QCOMPARE(saldo(QStringLiteral("RC-102")), 0.0);
        QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM CXC_ABONOS WHERE CXC_Transaccion = 'RC' AND Numero = 102")), 1500);
        // 820 − 15 = 805.
        QCOMPARE(saldo(QStringLiteral("FA-501")) + saldo(QStringLiteral("FA-502")), 805.0);
        saldosCuadran();
    }
};

// Builds the test's main(): it runs every private slot, with init() before and cleanup() after
// each one.
QTEST_MAIN(TstServidorRecibos)
#include "tst_servidor_recibos.moc"
