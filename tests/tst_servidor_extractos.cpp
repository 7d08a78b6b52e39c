// The bank's statements on the company server: an import kept whole or not at all (a file
// imported twice, balances that do not add up, a bad line), the matching of the credits to the
// deposits of the account, and the receipts proposed for a deposit.
#include "ReciboPrueba.h"
#include "ServidorPrueba.h"

#include "server/Extractos.h"
#include "server/Sesion.h"

#include <QRegularExpression>
#include <QTest>

namespace {

// A statement line as the tests write it: "date|reference|credit|debit".
QString Bloque(const QStringList& lineas)
{
    // Each test line becomes one tab-separated row: its number, date, reference, a description
    // built from the number, credit, debit and an empty last field.
    QStringList r;
    // Rows are numbered from 2, the number the server quotes back in its errors: the second row of
    // "fecha.csv" is row 3, so its bad month gives "Línea 3 del archivo: la fecha".
    int n = 2;
    for (const QString& l : lineas) {
        const QStringList c = l.split(QLatin1Char('|'));
        // The single-argument arg fills both %1 marks with the number, then the four-argument arg
        // fills %2 to %5. Each line needs at least a date and a reference; a missing credit or
        // debit becomes empty. For example, "2026-12-05|445566|500.00|" becomes
        // "2\t2026-12-05\t445566\tLinea 2\t500.00\t\t".
        r << QStringLiteral("%1\t%2\t%3\tLinea %1\t%4\t%5\t").arg(n++).arg(c[0], c[1], c.value(2), c.value(3));
    }
    // With no lines the block is an empty string, which is how "vacio.csv" reaches the "no tiene
    // movimientos" refusal.
    return r.join(QLatin1Char('\n'));
}

// Makes an SQL string literal by doubling each quote and wrapping the result in quotes, so O'X
// becomes 'O''X'. The copy is needed because replace changes the string in place.
QString Texto(const QString& v)
{
    QString t = v;
    return QLatin1Char('\'') + t.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

} // namespace

// Each slot gets a fresh seeded server and session from init, and cleanup drops them, so no
// imported statement or tie carries over from one test to the next.
class TstServidorExtractos : public QObject {
    Q_OBJECT
    std::unique_ptr<ServidorPrueba> srv;
    std::unique_ptr<servidor::Sesion> s;

    // Runs a command on the session and returns its table; commands that the server rejects
    // outright throw servidor::ErrorServidor instead, as ventanaDeDias shows.
    servidor::Tabla correr(const QString& comando) { return s->ejecutar(comando); }
    // A refusal arrives as text in the Error column of the first row; an empty string means the
    // step was accepted.
    QString error(const servidor::Tabla& t) { return t.valor(0, QStringLiteral("Error")).toString(); }

    // Imports a statement of account 7 in the three steps; the refusal, or empty.
    QString importar(const QString& archivo, const QStringList& lineas, const QString& inicial = QStringLiteral("NULL"),
                     const QString& final_ = QStringLiteral("NULL"), const QString& suma = QString(),
                     const QString& desde = QStringLiteral("'2026-12-01'"), const QString& hasta = QStringLiteral("'2026-12-10'"))
    {
        // Step 01 opens the statement. Unless a test passes another file's digest, the digest is
        // the file name plus "-suma", so different names count as different contents. The period
        // and balances are inserted as given, so callers pass them already quoted, or as NULL.
        const servidor::Tabla t = correr(
            QStringLiteral("Exec zevSetExtractosBancarios @Opcion='01', @IdBancoCuenta=7, @Archivo=%1, @Suma=%2, @Formato='CSV', "
                           "@Desde=%3, @Hasta=%4, @SaldoInicial=%5, @SaldoFinal=%6, @IdUsuario='cajero'")
                .arg(Texto(archivo), Texto(suma.isEmpty() ? archivo + QStringLiteral("-suma") : suma), desde, hasta, inicial, final_));
        // A refusal at this step leaves no statement id, so there is nothing to discard.
        if (!error(t).isEmpty())
            return error(t);
        // The id returned by step 01 is the handle that steps 02, 03 and 04 work on.
        const qint64 id = t.valor(0, QStringLiteral("IdExtracto")).toLongLong();
        // All the lines go in one call, as one quoted block of text.
        const servidor::Tabla b =
            correr(QStringLiteral("Exec zevSetExtractosBancarios @Opcion='02', @IdExtracto=%1, @Lineas=%2").arg(id).arg(Texto(Bloque(lineas))));
        // When the lines are refused, option 04 discards the statement still loading so the
        // refusal keeps nothing. The discard's own answer is ignored and the lines' error is
        // returned.
        if (!error(b).isEmpty()) {
            correr(QStringLiteral("Exec zevSetExtractosBancarios @Opcion='04', @IdExtracto=%1").arg(id));
            return error(b);
        }
        // Step 03 closes the statement and can still refuse it; an empty answer means it was kept.
        // After closing, option 04 no longer applies, as importacionAMedias checks.
        return error(correr(QStringLiteral("Exec zevSetExtractosBancarios @Opcion='03', @IdExtracto=%1").arg(id)));
    }
    // What an import must leave as it was when refused.
    QString guardado()
    {
        // Headers and lines are flattened in a fixed order into one string, so any added, removed
        // or changed row, or a changed state, makes it differ from an earlier snapshot.
        QStringList partes;
        for (const char* sql : {"SELECT IdExtracto, Archivo, Estado FROM emp.EXTRACTOS ORDER BY IdExtracto",
                                "SELECT IdExtracto, Linea, Credito FROM emp.EXTRACTOS_LINEAS ORDER BY IdLinea"})
            for (const auto& fila : s->consulta(QString::fromLatin1(sql)).filas)
                for (const QVariant& v : fila)
                    partes << v.toString();
        return partes.join(QLatin1Char(' '));
    }
    // The matching of account 7 as "STATE:deposit" per row ("STATE:deposit[candidates]" when ambiguous).
    QStringList pareado(int dias = 3)
    {
        // Option 01 pairs the account's statement credits with its deposits, allowing up to dias
        // days between the two dates.
        const servidor::Tabla t = correr(QStringLiteral("Exec zevGetExtractosBancarios @Opcion='01', @IdBancoCuenta=7, @Dias=%1").arg(dias));
        QStringList r;
        for (int i = 0; i < t.filas.size(); ++i) {
            // A credit with no deposit has an empty IdMovimiento, which gives rows such as "SIN
            // DEPOSITO:" and, once tied to a receipt, "COINCIDE:".
            QString fila = t.valor(i, QStringLiteral("Estado")).toString() + QLatin1Char(':') + t.valor(i, QStringLiteral("IdMovimiento")).toString();
            const QString candidatos = t.valor(i, QStringLiteral("Candidatos")).toString();
            // Only ambiguous rows carry candidates, giving for example "AMBIGUO:[70,71]".
            if (!candidatos.isEmpty())
                fila += QLatin1Char('[') + candidatos + QLatin1Char(']');
            r << fila;
        }
        return r;
    }

private slots:
    // Receipts and deposits are seeded and the user cajero is added before the session opens on
    // the server's folder. Every import passes @IdUsuario='cajero', and the statement records it.
    void init()
    {
        srv = std::make_unique<ServidorPrueba>();
        SembrarRecibos(*srv);
        SembrarDepositos(*srv);
        srv->agregarUsuario(QStringLiteral("cajero"), QStringLiteral("Cajero"), QStringLiteral("x"));
        s = std::make_unique<servidor::Sesion>(srv->carpeta(), servidor::Catalogo::Empresa);
    }
    void cleanup()
    {
        // The session is dropped before the server whose folder it was opened on.
        s.reset();
        srv.reset();
    }

    // A statement that adds up is kept with its lines, who imported it and its period.
    void importaUnExtracto()
    {
        // The balances add up: 1000 opening plus the 500.00 credit minus the 120.50 debit is
        // 1379.50, the final balance given, so the import is accepted.
        QCOMPARE(importar(QStringLiteral("dic.csv"), {QStringLiteral("2026-12-05|445566|500.00|"), QStringLiteral("2026-12-06|CHQ 12||120.50")},
                          QStringLiteral("1000"), QStringLiteral("1379.50")),
                 QString());
        // Option 06 lists the account's statements with their line count.
        const servidor::Tabla e = correr(QStringLiteral("Exec zevGetExtractosBancarios @Opcion='06', @IdBancoCuenta=7"));
        QCOMPARE(e.filas.size(), 1);
        QCOMPARE(e.valor(0, QStringLiteral("Archivo")).toString(), QStringLiteral("dic.csv"));
        QCOMPARE(e.valor(0, QStringLiteral("IdUsuario")).toString(), QStringLiteral("cajero"));
        QCOMPARE(e.valor(0, QStringLiteral("Lineas")).toInt(), 2);
        QCOMPARE(e.valor(0, QStringLiteral("SaldoFinal")).toDouble(), 1379.5);
        // The second line is the debit-only one: its reference keeps its space, and its Debito
        // column holds 120.5.
        const servidor::Tabla l = s->consulta(QStringLiteral("SELECT Linea, Referencia, Credito, Debito FROM emp.EXTRACTOS_LINEAS ORDER BY Linea"));
        QCOMPARE(l.filas.size(), 2);
        QCOMPARE(l.filas[1][1].toString(), QStringLiteral("CHQ 12"));
        QCOMPARE(l.filas[1][3].toDouble(), 120.5);
    }

    // Every refusal keeps nothing of the file: the same name or the same contents again, an
    // unknown account, balances that do not add up (with both figures), a line that is not right.
    void rechazosNoGuardanNada()
    {
        // The snapshot is taken after one good import, so every later refusal must leave exactly
        // this state.
        QCOMPARE(importar(QStringLiteral("dic.csv"), {QStringLiteral("2026-12-05|445566|500.00|")}), QString());
        const QString antes = guardado();

        // A name that differs only in letter case counts as the same file.
        QVERIFY(importar(QStringLiteral("DIC.csv"), {QStringLiteral("2026-12-07|1|10.00|")}).contains(QStringLiteral("ya fue importado")));
        // Reusing dic.csv's digest under a new name is refused as the same contents, and the
        // message names the earlier file.
        QVERIFY(importar(QStringLiteral("otro.csv"), {QStringLiteral("2026-12-07|1|10.00|")}, QStringLiteral("NULL"), QStringLiteral("NULL"),
                         QStringLiteral("dic.csv-suma"))
                    .contains(QStringLiteral("mismo contenido que dic.csv")));
        // Opening balance 100 plus the single 10.00 credit gives 110, not the stated 120, so the
        // refusal quotes both figures.
        const QString descuadre = importar(QStringLiteral("mal.csv"), {QStringLiteral("2026-12-07|1|10.00|")}, QStringLiteral("100"),
                                           QStringLiteral("120"));
        QVERIFY2(descuadre.contains(QStringLiteral("da 110.00")) && descuadre.contains(QStringLiteral("saldo final del extracto es 120.00")),
                 qPrintable(descuadre));
        QVERIFY(importar(QStringLiteral("letras.csv"), {QStringLiteral("2026-12-07|1|1O.00|")}).contains(QStringLiteral("Línea 2 del archivo")));
        QVERIFY(importar(QStringLiteral("fecha.csv"), {QStringLiteral("2026-12-07|1|10.00|"), QStringLiteral("2026-13-07|1|10.00|")})
                    .contains(QStringLiteral("Línea 3 del archivo: la fecha")));
        QVERIFY(importar(QStringLiteral("vacio.csv"), {}).contains(QStringLiteral("no tiene movimientos")));
        // Sent directly, because importar always uses account 7.
        const servidor::Tabla cuenta = correr(QStringLiteral("Exec zevSetExtractosBancarios @Opcion='01', @IdBancoCuenta=99, @Archivo='x.csv', "
                                                             "@Suma='1', @Formato='CSV', @Desde=NULL, @Hasta=NULL, @SaldoInicial=NULL, "
                                                             "@SaldoFinal=NULL, @IdUsuario='cajero'"));
        QCOMPARE(error(cuenta), QStringLiteral("No existe la cuenta bancaria 99"));
        // guardado covers only headers and lines, and none of the refusals above may have changed
        // them.
        QCOMPARE(guardado(), antes);
    }

    // A statement left loading by a workstation that stopped counts for nothing, and the same
    // file imported again replaces it.
    void importacionAMedias()
    {
        // Only steps 01 and 02 run; step 03 is never called, so the statement stays loading.
        const servidor::Tabla t = correr(QStringLiteral("Exec zevSetExtractosBancarios @Opcion='01', @IdBancoCuenta=7, @Archivo='dic.csv', "
                                                        "@Suma='abc', @Formato='CSV', @Desde=NULL, @Hasta=NULL, @SaldoInicial=NULL, "
                                                        "@SaldoFinal=NULL, @IdUsuario='cajero'"));
        const qint64 id = t.valor(0, QStringLiteral("IdExtracto")).toLongLong();
        correr(QStringLiteral("Exec zevSetExtractosBancarios @Opcion='02', @IdExtracto=%1, @Lineas=%2")
                   .arg(id)
                   .arg(Texto(Bloque({QStringLiteral("2026-12-05|445566|500.00|")}))));
        // Lines of a statement that was never closed take no part in matching.
        QVERIFY(pareado().isEmpty());
        // The same name is accepted again rather than refused as already imported.
        QCOMPARE(importar(QStringLiteral("dic.csv"), {QStringLiteral("2026-12-05|445566|500.00|")}), QString());
        // One header and one line remain, so the unfinished statement was replaced, not added to.
        QCOMPARE(s->valor(QStringLiteral("SELECT COUNT(*) FROM emp.EXTRACTOS")).toInt(), 1);
        QCOMPARE(s->valor(QStringLiteral("SELECT COUNT(*) FROM emp.EXTRACTOS_LINEAS")).toInt(), 1);
        const qint64 cerrado = s->valor(QStringLiteral("SELECT IdExtracto FROM emp.EXTRACTOS")).toLongLong();
        // Option 04 refuses a statement that is already closed, naming its id and file.
        QCOMPARE(error(correr(QStringLiteral("Exec zevSetExtractosBancarios @Opcion='04', @IdExtracto=%1").arg(cerrado))),
                 QStringLiteral("El extracto %1 (dic.csv) ya está cerrado").arg(cerrado));
    }

    // The matching, case by case. Deposits of account 7 (besides 60: voucher 445566 of 12-05 for
    // 500.00 in process, and 61: voucher 111222 of 12-03 for 100.00 conciliated), a statement of
    // 12-01 to 12-10; each row of the answer as "STATE:deposit".
    void pareo_data()
    {
        // ninguno, an empty string, means that no deposits are added beyond the seeded ones.
        QTest::addColumn<QString>("depositos");   // VALUES rows: (IdTabla, voucher, date, value, state)
        QTest::addColumn<QStringList>("lineas");
        QTest::addColumn<QStringList>("esperado");
        const QString ninguno;
        // The voucher with a leading zero, 0445566, still matches deposit 60's 445566 for the same
        // amount, one day apart. The answer lists 61 before 60 even though the lines came in the
        // other order.
        QTest::newRow("boleta y monto") << ninguno
                                        << QStringList{QStringLiteral("2026-12-06|0445566|500.00|"), QStringLiteral("2026-12-03|111222|100|")}
                                        << QStringList{QStringLiteral("COINCIDE:61"), QStringLiteral("COINCIDE:60")};
        // The reference TRANSF matches no voucher, but 250.50 matches deposit 70's amount and
        // 12-07 lies two days before the line's 12-09, inside the default window of 3.
        QTest::newRow("monto y fecha") << QStringLiteral("(70, '9001', '2026-12-07', 250.5, 'P')")
                                       << QStringList{QStringLiteral("2026-12-05|445566|500|"), QStringLiteral("2026-12-03|111222|100|"),
                                                      QStringLiteral("2026-12-09|TRANSF|250.50|")}
                                       << QStringList{QStringLiteral("COINCIDE:61"), QStringLiteral("COINCIDE:60"), QStringLiteral("COINCIDE:70")};
        // Seven days separate 12-02 and 12-09, beyond 3, so deposit 70 is reported as not having
        // reached the bank and the credit as having no deposit.
        QTest::newRow("fuera de la ventana") << QStringLiteral("(70, '9001', '2026-12-02', 250.5, 'P')")
                                             << QStringList{QStringLiteral("2026-12-05|445566|500|"), QStringLiteral("2026-12-03|111222|100|"),
                                                            QStringLiteral("2026-12-09|TRANSF|250.50|")}
                                             << QStringList{QStringLiteral("NO LLEGO AL BANCO:70"), QStringLiteral("COINCIDE:61"),
                                                            QStringLiteral("COINCIDE:60"), QStringLiteral("SIN DEPOSITO:")};
        // Both 300 deposits fall within 3 days of the 12-07 line, so the row names neither deposit
        // and lists both as candidates.
        QTest::newRow("dos candidatos") << QStringLiteral("(70, '9001', '2026-12-06', 300, 'P'), (71, '9002', '2026-12-07', 300, 'P')")
                                        << QStringList{QStringLiteral("2026-12-05|445566|500|"), QStringLiteral("2026-12-03|111222|100|"),
                                                       QStringLiteral("2026-12-07|EFECTIVO|300|")}
                                        << QStringList{QStringLiteral("COINCIDE:61"), QStringLiteral("COINCIDE:60"),
                                                       QStringLiteral("AMBIGUO:[70,71]")};
        // Two 300 lines compete for one 300 deposit; neither gets it, and both list 70 as their
        // only candidate.
        QTest::newRow("dos lineas un deposito") << QStringLiteral("(70, '9001', '2026-12-06', 300, 'P')")
                                                << QStringList{QStringLiteral("2026-12-05|445566|500|"), QStringLiteral("2026-12-03|111222|100|"),
                                                               QStringLiteral("2026-12-06|A|300|"), QStringLiteral("2026-12-07|B|300|")}
                                                << QStringList{QStringLiteral("COINCIDE:61"), QStringLiteral("COINCIDE:60"),
                                                               QStringLiteral("AMBIGUO:[70]"), QStringLiteral("AMBIGUO:[70]")};
        // The voucher matches but 499.50 is not 500, so deposit 60 is paired with a difference.
        QTest::newRow("montos distintos") << ninguno
                                          << QStringList{QStringLiteral("2026-12-05|445566|499.50|"), QStringLiteral("2026-12-03|111222|100|")}
                                          << QStringList{QStringLiteral("COINCIDE:61"), QStringLiteral("DIFERENCIA:60")};
        // With no line for voucher 445566, deposit 60 is reported first, with nothing paired to
        // it.
        QTest::newRow("deposito que no llego") << ninguno << QStringList{QStringLiteral("2026-12-03|111222|100|")}
                                               << QStringList{QStringLiteral("NO LLEGO AL BANCO:60"), QStringLiteral("COINCIDE:61")};
        // Four lines give three rows: the debit-only COMISION line produces none, and the 1234.56
        // credit has no deposit.
        QTest::newRow("credito sin deposito") << ninguno
                                              << QStringList{QStringLiteral("2026-12-05|445566|500|"), QStringLiteral("2026-12-03|111222|100|"),
                                                             QStringLiteral("2026-12-08|TRANSF CLIENTE|1234.56|"),
                                                             QStringLiteral("2026-12-08|COMISION||25.00")}
                                              << QStringList{QStringLiteral("COINCIDE:61"), QStringLiteral("COINCIDE:60"),
                                                             QStringLiteral("SIN DEPOSITO:")};
        // Voided deposit 70 is not paired even though its voucher, date and amount equal the third
        // line's. Deposit 71 of 12-09, which has no line, does not appear as missing either.
        QTest::newRow("anulado y reciente no cuentan")
            << QStringLiteral("(70, '9001', '2026-12-05', 80, 'N'), (71, '9002', '2026-12-09', 90, 'P')")
            << QStringList{QStringLiteral("2026-12-05|445566|500|"), QStringLiteral("2026-12-03|111222|100|"), QStringLiteral("2026-12-05|9001|80|")}
            << QStringList{QStringLiteral("COINCIDE:61"), QStringLiteral("COINCIDE:60"), QStringLiteral("SIN DEPOSITO:")};
    }
    void pareo()
    {
        QFETCH(QString, depositos);
        QFETCH(QStringList, lineas);
        QFETCH(QStringList, esperado);
        // The regex expands each compact tuple into a full deposit row of account 7 in GTQ: the
        // value is repeated as cash and cheques are zero. For example, (70, '9001', '2026-12-07',
        // 250.5, 'P') becomes (70, 'DEPOSITO', 7, '9001', '2026-12-07', 'GTQ', 250.5, 250.5, 0,
        // 'P', 'cajero', '2026-12-01 09:00:00').
        if (!depositos.isEmpty()) {
            QString filas = depositos;
            filas.replace(QRegularExpression(QStringLiteral("\\((\\d+), ('[^']*'), ('[^']*'), ([\\d.]+), ('.')\\)")),
                          QStringLiteral("(\\1, 'DEPOSITO', 7, \\2, \\3, 'GTQ', \\4, \\4, 0, \\5, 'cajero', '2026-12-01 09:00:00')"));
            // The extra deposits must exist before the import so that matching sees them.
            srv->empresa(QStringLiteral("INSERT INTO BANCOS_MOVIMIENTOS (IdTabla, Transaccion, IdBancoCuenta, Numero, Fecha, IdMoneda, Valor, "
                                        "vEfectivo, vCheques, Estado, IdUsuarioCrea, FechaCrea) VALUES ") +
                         filas);
        }
        QCOMPARE(importar(QStringLiteral("dic.csv"), lineas), QString());
        QCOMPARE(pareado(), esperado);
    }

    // The window of days is the user's: a wider one finds the deposit a narrow one missed.
    void ventanaDeDias()
    {
        srv->empresa(QStringLiteral("INSERT INTO BANCOS_MOVIMIENTOS (IdTabla, Transaccion, IdBancoCuenta, Numero, Fecha, IdMoneda, Valor, "
                                    "vEfectivo, vCheques, Estado, IdUsuarioCrea, FechaCrea) VALUES "
                                    "(70, 'DEPOSITO', 7, '9001', '2026-12-02', 'GTQ', 75, 75, 0, 'P', 'cajero', '2026-12-02 09:00:00')"));
        QCOMPARE(importar(QStringLiteral("dic.csv"), {QStringLiteral("2026-12-05|445566|500|"), QStringLiteral("2026-12-03|111222|100|"),
                                                      QStringLiteral("2026-12-07|X|75|")}),
                 QString());
        // With 3 days the deposit is out of reach; with 5 it pairs.
        QVERIFY(pareado(3).contains(QStringLiteral("SIN DEPOSITO:")));
        QVERIFY(pareado(5).contains(QStringLiteral("COINCIDE:70")));
        // An out-of-range window throws rather than returning an Error row, so QFAIL runs only if
        // nothing is thrown.
        try {
            correr(QStringLiteral("Exec zevGetExtractosBancarios @Opcion='01', @IdBancoCuenta=7, @Dias=90"));
            QFAIL("Una ventana de 90 días no se rechazó");
        } catch (const servidor::ErrorServidor& e) {
            QCOMPARE(e.texto(), QStringLiteral("La ventana de días debe estar entre 0 y 60 (90)"));
        }
    }

    // The search of a proposal, case by case: the receipts as "cash/cheques" in cents.
    void busqueda_data()
    {
        // Each receipt is written as cash/cheques in cents; resultado holds the enum as an int,
        // and elegidos holds indexes into the receipt list.
        QTest::addColumn<QStringList>("recibos");
        QTest::addColumn<qint64>("efectivo");
        QTest::addColumn<qint64>("cheques");
        QTest::addColumn<int>("resultado");
        QTest::addColumn<QList<int>>("elegidos");
        using R = servidor::Propuesta::Resultado;
        // 30000 cash from receipt 0 and 20000 in cheques from receipt 1 fit exactly; the 5000 cash
        // receipt is left out.
        QTest::newRow("un grupo") << QStringList{QStringLiteral("30000/0"), QStringLiteral("0/20000"), QStringLiteral("5000/0")} << qint64(30000)
                                  << qint64(20000) << int(R::Unica) << QList<int>{0, 1};
        // Cash and cheques must each match on their own: only receipt 2, at 5000/5000, gives 5000
        // of each.
        QTest::newRow("efectivo y cheques por separado")
            << QStringList{QStringLiteral("10000/0"), QStringLiteral("0/10000"), QStringLiteral("5000/5000")} << qint64(5000) << qint64(5000)
            << int(R::Unica) << QList<int>{2};
        // No subset reaches 30001 in cash, so nothing is chosen.
        QTest::newRow("ninguno") << QStringList{QStringLiteral("30000/0"), QStringLiteral("0/20000")} << qint64(30001) << qint64(20000)
                                 << int(R::Ninguna) << QList<int>{};
        // 350 is 250 plus either of the two equal 100s, so there are two groups and none is
        // chosen.
        QTest::newRow("dos grupos") << QStringList{QStringLiteral("100/0"), QStringLiteral("100/0"), QStringLiteral("250/0")} << qint64(350)
                                    << qint64(0) << int(R::Varias) << QList<int>{};
        // 300 is either the single 300 or 100 plus 200.
        QTest::newRow("dos grupos distintos") << QStringList{QStringLiteral("300/0"), QStringLiteral("100/0"), QStringLiteral("200/0")}
                                              << qint64(300) << qint64(0) << int(R::Varias) << QList<int>{};
        // 12345 plus 67801 is exactly 80146; adding 55555 overshoots.
        QTest::newRow("al centavo") << QStringList{QStringLiteral("12345/0"), QStringLiteral("67801/0"), QStringLiteral("55555/0")}
                                    << qint64(80146) << qint64(0) << int(R::Unica) << QList<int>{0, 1};
        // Were the 0/0 receipt counted, both {1} and {0,1} would make 700. The single answer {1}
        // shows that it is left out.
        QTest::newRow("recibo sin valor no cuenta") << QStringList{QStringLiteral("0/0"), QStringLiteral("700/0")} << qint64(700) << qint64(0)
                                                    << int(R::Unica) << QList<int>{1};
    }
    void busqueda()
    {
        QFETCH(QStringList, recibos);
        QFETCH(qint64, efectivo);
        QFETCH(qint64, cheques);
        QFETCH(int, resultado);
        QFETCH(QList<int>, elegidos);
        QList<servidor::ReciboCandidato> candidatos;
        // Receipt i becomes RC-(100+i), with the cash part before the slash and the cheques part
        // after it.
        for (int i = 0; i < recibos.size(); ++i)
            candidatos.append({QStringLiteral("RC"), 100 + i, recibos[i].section(QLatin1Char('/'), 0, 0).toLongLong(),
                               recibos[i].section(QLatin1Char('/'), 1, 1).toLongLong()});
        const servidor::Propuesta p = servidor::ProponerRecibos(candidatos, efectivo, cheques);
        QCOMPARE(int(p.resultado), resultado);
        QCOMPARE(p.elegidos, elegidos);
    }

    // The search stops at its bound and says so, rather than running on: forty receipts of one
    // amount and a deposit of half of them fit in more ways than it may count.
    void busquedaAcotada()
    {
        // The amounts repeat in a cycle of seven values from 1000 to 1078, so a 20400 deposit can
        // be made in very many ways.
        QList<servidor::ReciboCandidato> candidatos;
        for (int i = 0; i < 40; ++i)
            candidatos.append({QStringLiteral("RC"), i, 1000 + (i % 7) * 13, 0});
        // The fourth argument bounds the steps of the search to 5000.
        const servidor::Propuesta p = servidor::ProponerRecibos(candidatos, 20 * 1020, 0, 5000);
        // Either the search stops at its bound or it finds more than one group in time; both mean
        // no single proposal.
        QVERIFY(p.resultado == servidor::Propuesta::Resultado::Limite || p.resultado == servidor::Propuesta::Resultado::Varias);
        // The count may reach one past the bound: the step on which it stops.
        QVERIFY(p.pasos <= 5001);
    }

    // The proposals of the account's matched deposits in process: deposit 60 (300.00 cash, 200.00
    // cheques) takes RC-101 and RC-102; RC-104 (50.00) is left; a conciliated deposit gets none.
    void propuestas()
    {
        // Lines for both seeded vouchers, so deposits 60 and 61 pair.
        QCOMPARE(importar(QStringLiteral("dic.csv"), {QStringLiteral("2026-12-05|445566|500|"), QStringLiteral("2026-12-03|111222|100|")}),
                 QString());
        // Option 02 returns one row per proposed receipt, so deposit 60 gives two rows and deposit
        // 61 none.
        const servidor::Tabla t = correr(QStringLiteral("Exec zevGetExtractosBancarios @Opcion='02', @IdBancoCuenta=7, @Dias=3"));
        QCOMPARE(t.filas.size(), 2);
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(t.valor(i, QStringLiteral("IdMovimiento")).toInt(), 60);
            QCOMPARE(t.valor(i, QStringLiteral("Resultado")).toString(), QStringLiteral("PROPUESTA"));
        }
        QCOMPARE(t.valor(0, QStringLiteral("Numero")).toInt(), 101);
        QCOMPARE(t.valor(1, QStringLiteral("Numero")).toInt(), 102);

        // With RC-101 already tied, what is left is RC-102.
        QCOMPARE(error(correr(QStringLiteral("Exec zevSetCobrosRecibos @Opcion='07', @IdMovBanco=60,@Cxc_Transaccion='RC', @Numero=101,"
                                             "@IdUsuario='cajero'"))),
                 QString());
        // Option 03 proposes for one deposit, counting only receipts not yet tied to it.
        const servidor::Tabla resto = correr(QStringLiteral("Exec zevGetExtractosBancarios @Opcion='03', @IdMovBanco=60, @Dias=3"));
        QCOMPARE(resto.filas.size(), 1);
        QCOMPARE(resto.valor(0, QStringLiteral("Numero")).toInt(), 102);

        // Another receipt of 200.00 in cheques the same day: two ways to make it, no proposal.
        srv->empresa(QStringLiteral(
            "INSERT INTO CXC_DOCUMENTOS (CXC_Transaccion, Numero, Tipo, IdCliente, Fecha, Vence, IdMoneda, Valor, Saldo, Estado, FechaCrea) "
            "VALUES ('RC', 106, 'A', '00002', '2026-12-05', '2026-12-05', 'GTQ', 200, 200, 'A', '2026-12-05 09:00:00');"
            "INSERT INTO RECIBOS (CXC_Transaccion, Numero, TasaConta, Efectivo, Cheques) VALUES ('RC', 106, 1, 0, 200);"));
        // RC-102 and RC-106 are both 200.00 in cheques on the same day, so the remainder can be
        // made in two ways.
        const servidor::Tabla dos = correr(QStringLiteral("Exec zevGetExtractosBancarios @Opcion='03', @IdMovBanco=60, @Dias=3"));
        QCOMPARE(dos.filas.size(), 1);
        QCOMPARE(dos.valor(0, QStringLiteral("Resultado")).toString(), QStringLiteral("SIN PROPUESTA UNICA"));
        QVERIFY(dos.valor(0, QStringLiteral("Motivo")).toString().startsWith(QStringLiteral("Varios grupos")));
        // Deposit 61 is conciliated, so it gets a reason and no proposal.
        QCOMPARE(correr(QStringLiteral("Exec zevGetExtractosBancarios @Opcion='03', @IdMovBanco=61, @Dias=3")).valor(0, QStringLiteral("Motivo")).toString(),
                 QStringLiteral("El depósito no está en proceso"));
    }

    // The column choice of an account is kept, one per account, and read back.
    // A transfer nobody deposited, recorded as a receipt: the line is tied to a receipt of its
    // very amount only, once, and then matched with it; a refusal ties nothing.
    void reciboDeTransferencia()
    {
        QCOMPARE(importar(QStringLiteral("dic.csv"), {QStringLiteral("2026-12-05|445566|500|"), QStringLiteral("2026-12-03|111222|100|"),
                                                      QStringLiteral("2026-12-08|TRF 9|300|"), QStringLiteral("2026-12-09|COM||25")}),
                 QString());
        auto idLinea = [&](const char* referencia) {
            return s->consulta(QStringLiteral("SELECT IdLinea FROM emp.EXTRACTOS_LINEAS WHERE Referencia = ?"), {QString::fromLatin1(referencia)})
                .filas.value(0)
                .value(0)
                .toLongLong();
        };
        // The arguments are the statement line id, then the receipt type and number; option 06
        // ties the line to the receipt.
        const QString atar = QStringLiteral("Exec zevSetExtractosBancarios @Opcion='06', @IdLinea=%1, @Cxc_Transaccion='%2', @Numero=%3");
        const qint64 trf = idLinea("TRF 9");
        // The snapshot is taken before any tie attempt, so the refusals can be checked to have
        // kept nothing.
        const QString antes = guardado();
        // These are refused in turn: a receipt whose amount differs, two receipts that are not
        // active receipts, a line that is a debit, and a line id that does not exist.
        const QList<std::pair<QString, QString>> rechazos = {
            {atar.arg(trf).arg(QStringLiteral("RC")).arg(104), QStringLiteral("El recibo RC-104 vale 50.00 y el crédito del extracto 300.00")},
            {atar.arg(trf).arg(QStringLiteral("RC")).arg(105), QStringLiteral("No existe el recibo activo RC-105")},
            {atar.arg(trf).arg(QStringLiteral("RC")).arg(999), QStringLiteral("No existe el recibo activo RC-999")},
            {atar.arg(idLinea("COM")).arg(QStringLiteral("RC")).arg(101), QStringLiteral("La línea 5 del archivo dic.csv no es un crédito")},
            {atar.arg(9999).arg(QStringLiteral("RC")).arg(101), QStringLiteral("No existe la línea 9999 en un extracto importado")},
        };
        for (const auto& [comando, motivo] : rechazos)
            QCOMPARE(error(correr(comando)), motivo);
        QCOMPARE(guardado(), antes);
        // guardado does not read the tie columns, so this query checks separately that no line was
        // tied.
        QVERIFY(s->consulta(QStringLiteral("SELECT IdLinea FROM emp.EXTRACTOS_LINEAS WHERE CXC_Transaccion IS NOT NULL")).filas.isEmpty());
        // Before the tie, the 300 transfer has no deposit.
        QCOMPARE(pareado(), (QStringList{QStringLiteral("COINCIDE:61"), QStringLiteral("COINCIDE:60"), QStringLiteral("SIN DEPOSITO:")}));

        // RC-101 is accepted, since the amount refusal above allows only a receipt of the credit's
        // very amount.
        QCOMPARE(error(correr(atar.arg(trf).arg(QStringLiteral("RC")).arg(101))), QString());
        // Once tied, the transfer counts as paired, with no deposit id.
        QCOMPARE(pareado(), (QStringList{QStringLiteral("COINCIDE:61"), QStringLiteral("COINCIDE:60"), QStringLiteral("COINCIDE:")}));
        const servidor::Tabla t = correr(QStringLiteral("Exec zevGetExtractosBancarios @Opcion='01', @IdBancoCuenta=7, @Dias=3"));
        // Row 2 of the answer carries the tied receipt; the rows paired to deposits carry a null
        // type.
        QCOMPARE(t.valor(2, QStringLiteral("Cxc_Transaccion")).toString(), QStringLiteral("RC"));
        QCOMPARE(t.valor(2, QStringLiteral("Numero")).toLongLong(), qint64(101));
        QCOMPARE(t.valor(0, QStringLiteral("Cxc_Transaccion")), QVariant());
        QCOMPARE(error(correr(atar.arg(trf).arg(QStringLiteral("RC")).arg(101))),
                 QStringLiteral("La línea 4 del archivo dic.csv ya está registrada con el recibo RC-101"));
    }

    void columnasPorCuenta()
    {
        // Only the credit column varies between calls: date 1, reference 2, description 3, debit
        // 5, balance 6.
        const QString guardar = QStringLiteral("Exec zevSetExtractosBancarios @Opcion='05', @IdBancoCuenta=7, @ColFecha=1, @ColReferencia=2, "
                                               "@ColDescripcion=3, @ColCredito=%1, @ColDebito=5, @ColSaldo=6, @FilaInicial=2, @FormatoFecha='dd/MM/yyyy', "
                                               "@IdUsuario='cajero'");
        // Before the first save the account has no stored choice.
        QVERIFY(correr(QStringLiteral("Exec zevGetExtractosBancarios @Opcion='05', @IdBancoCuenta=7")).filas.isEmpty());
        QCOMPARE(error(correr(guardar.arg(4))), QString());
        // Credit in column 5 collides with the debit column, 5.
        QCOMPARE(error(correr(guardar.arg(5))), QStringLiteral("La columna 5 está elegida dos veces"));
        // A zero credit column counts as not chosen, and the date and credit columns are both
        // required.
        QCOMPARE(error(correr(guardar.arg(0))), QStringLiteral("Elija al menos las columnas de la fecha y del crédito"));
        // A second accepted save replaces the first: one row remains and it reads back 7.
        QCOMPARE(error(correr(guardar.arg(7))), QString());
        const servidor::Tabla t = correr(QStringLiteral("Exec zevGetExtractosBancarios @Opcion='05', @IdBancoCuenta=7"));
        QCOMPARE(t.filas.size(), 1);
        QCOMPARE(t.valor(0, QStringLiteral("Credito")).toInt(), 7);
        QCOMPARE(t.valor(0, QStringLiteral("FormatoFecha")).toString(), QStringLiteral("dd/MM/yyyy"));
    }
};

// QTEST_GUILESS_MAIN runs the slots under a QCoreApplication, with no GUI application.
QTEST_GUILESS_MAIN(TstServidorExtractos)
#include "tst_servidor_extractos.moc"
