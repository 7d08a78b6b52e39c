// The bank's statement in the client core and cobros-sql: each format read from a small file
// the test writes (and each kind of bad file refused naming its line, nothing stored), the
// import and the matching from the command line, and "Conciliar propuestas" through the
// conciliation's own commands, with the ledger's invariants after it and a second workstation
// ticking a receipt of the same deposit meanwhile.
#include "ReciboPrueba.h"
#include "ServidorPrueba.h"

#include "app/AppState.h"
#include "data/ComandosConciliacion.h"
#include "data/DbGateway.h"
#include "data/ExtractoBancario.h"
#include "data/HojaCalculo.h"
#include "server/Documentos.h"
#include "server/Sesion.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

namespace {

const char* const OfxCabecera = "OFXHEADER:100\nDATA:OFXSGML\nVERSION:102\nSECURITY:NONE\nENCODING:USASCII\nCHARSET:1252\n"
                                "COMPRESSION:NONE\nOLDFILEUID:NONE\nNEWFILEUID:NONE\n\n";

// An OFX statement of account 7 with its transactions "date|amount|reference" and, when `cerrado`,
// its end.
QByteArray Ofx(const QStringList& movimientos, const QString& saldo, bool cerrado = true)
{
    QByteArray t = OfxCabecera;
    t += "<OFX>\n<SIGNONMSGSRSV1><SONRS><STATUS><CODE>0<SEVERITY>INFO</STATUS><DTSERVER>20261213<LANGUAGE>SPA</SONRS></SIGNONMSGSRSV1>\n"
         "<BANKMSGSRSV1><STMTTRNRS><TRNUID>1<STATUS><CODE>0<SEVERITY>INFO</STATUS>\n"
         "<STMTRS><CURDEF>GTQ<BANKACCTFROM><BANKID>1<ACCTID>001-123456<ACCTTYPE>CHECKING</BANKACCTFROM>\n"
         "<BANKTRANLIST><DTSTART>20261201<DTEND>20261210\n";
    // n numbers the FITIDs F1, F2 and so on, one per transaction.
    int n = 0;
    for (const QString& m : movimientos) {
        // Each movement splits into date, amount and reference, and c[2] is read, so every entry
        // needs all three fields.
        const QStringList c = m.split(QLatin1Char('|'));
        t += QStringLiteral("<STMTTRN>\n<TRNTYPE>%1\n<DTPOSTED>%2\n<TRNAMT>%3\n<FITID>F%4\n<REFNUM>%5\n<NAME>Movimiento\n</STMTTRN>\n")
                 .arg(c[1].startsWith(QLatin1Char('-')) ? QStringLiteral("DEBIT") : QStringLiteral("DEP"), c[0], c[1])
                 .arg(++n)
                 .arg(c[2])
                 .toLatin1();
    }
    // Without cerrado the list end, the balance and the closing tags are left out, which gives the
    // cut-off file of the "ofx cortado" row.
    if (!cerrado)
        return t;
    // Only the ledger balance is written. The opening balance the reader reports is worked back
    // from it: in formatos, 1475.00 minus 500.00 plus 25.00 gives 1000.00.
    return t + "</BANKTRANLIST>\n<LEDGERBAL><BALAMT>" + saldo.toLatin1() + "<DTASOF>20261210</LEDGERBAL>\n</STMTRS></STMTTRNRS></BANKMSGSRSV1></OFX>\n";
}

// A camt.053 statement with its entries "date|amount|CRDT or DBIT|reference".
QByteArray Camt(const QStringList& entradas, const QString& inicial, const QString& final_)
{
    QString t = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                               "<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.02\">\n<BkToCstmrStmt>\n"
                               "<GrpHdr><MsgId>M1</MsgId><CreDtTm>2026-12-11T08:00:00</CreDtTm></GrpHdr>\n<Stmt>\n<Id>S1</Id>\n"
                               "<FrToDt><FrDtTm>2026-12-01T00:00:00</FrDtTm><ToDtTm>2026-12-10T23:59:59</ToDtTm></FrToDt>\n"
                               "<Bal><Tp><CdOrPrtry><Cd>OPBD</Cd></CdOrPrtry></Tp><Amt Ccy=\"GTQ\">%1</Amt><CdtDbtInd>CRDT</CdtDbtInd>"
                               "<Dt><Dt>2026-12-01</Dt></Dt></Bal>\n"
                               "<Bal><Tp><CdOrPrtry><Cd>CLBD</Cd></CdOrPrtry></Tp><Amt Ccy=\"GTQ\">%2</Amt><CdtDbtInd>CRDT</CdtDbtInd>"
                               "<Dt><Dt>2026-12-10</Dt></Dt></Bal>\n")
                    .arg(inicial, final_);
    for (const QString& e : entradas) {
        const QStringList c = e.split(QLatin1Char('|'));
        t += QStringLiteral("<Ntry>\n<NtryRef>%4</NtryRef>\n<Amt Ccy=\"GTQ\">%2</Amt><CdtDbtInd>%3</CdtDbtInd><Sts>BOOK</Sts>\n"
                            "<BookgDt><Dt>%1</Dt></BookgDt>\n<AddtlNtryInf>Movimiento</AddtlNtryInf>\n</Ntry>\n")
                 .arg(c[0], c[1], c[2], c[3]);
    }
    t += QStringLiteral("</Stmt>\n</BkToCstmrStmt>\n</Document>\n");
    return t.toUtf8();
}

void Escribir(const QString& ruta, const QByteArray& datos)
{
    // Truncate makes a rewrite of the same name replace the whole file.
    QFile f(ruta);
    QVERIFY2(f.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(f.errorString()));
    f.write(datos);
}

// The file is semicolon-separated with comma thousands, its rows are not in date order, and one
// quoted description holds the separator. Its running balance column lets the reader derive the
// opening balance.
const QByteArray CsvBueno = "Fecha;Referencia;Descripción;Crédito;Débito;Saldo\n"
                            "05/12/2026;445566;Deposito;500.00;;1,500.00\n"
                            "03/12/2026;111222;Deposito;100.00;;1,600.00\n"
                            "08/12/2026;TRF 9;\"Transferencia; cliente\";1,234.56;;2,834.56\n"
                            "09/12/2026;COM;Comision;;25.00;2,809.56\n";

// Deposits 60 (in process) and 61 (conciliated) of account 7 with their receipts, and "cajero".
void Sembrar(const ServidorPrueba& srv)
{
    SembrarRecibos(srv);
    SembrarDepositos(srv);
    srv.agregarUsuario(QStringLiteral("cajero"), QStringLiteral("Cajero"), QStringLiteral("x"));
}

} // namespace

class TstExtractos : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString ruta(const QString& nombre) const { return dir.filePath(nombre); }
    // The folder of a demo company made by cobros-sql, with its statement's files.
    QTemporaryDir demo_;
    QString cuentaDemo_;

    // The statement lines as "line date reference credit debit".
    static QStringList Lineas(const ExtractoBancario& e)
    {
        QStringList r;
        for (const LineaExtractoBancario& l : e.lineas)
            r << QStringLiteral("%1 %2 %3 %4 %5").arg(l.linea).arg(l.fecha.toString(Qt::ISODate), l.referencia).arg(l.credito).arg(l.debito);
        return r;
    }

private slots:
    // Each format read whole: the lines with their place in the file, the period and the
    // balances the file states (or its running balance gives).
    void formatos()
    {
        Escribir(ruta(QStringLiteral("dic.csv")), CsvBueno);
        const ExtractoBancario csv =
            LeerExtracto(ruta(QStringLiteral("dic.csv")), ReconocerColumnas(EncabezadoExtracto(ruta(QStringLiteral("dic.csv"))), 1));
        QCOMPARE(Lineas(csv), (QStringList{QStringLiteral("2 2026-12-05 445566 50000 0"), QStringLiteral("3 2026-12-03 111222 10000 0"),
                                           QStringLiteral("4 2026-12-08 TRF 9 123456 0"), QStringLiteral("5 2026-12-09 COM 0 2500")}));
        // The quoted field keeps its semicolon, so a separator inside quotes does not split the
        // row.
        QCOMPARE(csv.lineas[2].descripcion, QStringLiteral("Transferencia; cliente"));
        // Worked from the running balance: 1,500.00 less the first credit of 500.00 gives
        // 1,000.00.
        QCOMPARE(*csv.saldoInicial, qint64(100000));
        // This is the last row's balance, 2,809.56.
        QCOMPARE(*csv.saldoFinal, qint64(280956));
        QCOMPARE(csv.formato, QStringLiteral("CSV"));
        // The file's suma is a 64-character value.
        QCOMPARE(csv.suma.size(), 64);

        TablaHoja hoja;
        hoja.encabezados = {QStringLiteral("Fecha"), QStringLiteral("Boleta"), QStringLiteral("Abono"), QStringLiteral("Cargo")};
        // Dates are date cells and amounts are numbers, with an empty cell where a row has no
        // credit or no debit.
        hoja.filas = {{QDate(2026, 12, 5), QStringLiteral("445566"), 500.0, QVariant()}, {QDate(2026, 12, 9), QStringLiteral("COM"), QVariant(), 25.0}};
        hoja.setFormato(0, QStringLiteral("dd/MM/yyyy"));
        // The reference column is formatted as text, so 445566 is stored as a string.
        hoja.setFormato(1, QStringLiteral("@"));
        QVERIFY(EscribirLibro(ruta(QStringLiteral("dic.xlsx")), hoja));
        const ColumnasExtracto deLibro = ReconocerColumnas(EncabezadoExtracto(ruta(QStringLiteral("dic.xlsx"))), 1);
        // Counting from 1, credit is the third header, Abono.
        QCOMPARE(deLibro.credito, 3);
        QCOMPARE(Lineas(LeerExtracto(ruta(QStringLiteral("dic.xlsx")), deLibro)),
                 (QStringList{QStringLiteral("2 2026-12-05 445566 50000 0"), QStringLiteral("3 2026-12-09 COM 0 2500")}));

        Escribir(ruta(QStringLiteral("dic.ofx")), Ofx({QStringLiteral("20261205|500.00|445566"), QStringLiteral("20261209|-25.00|COM")}, QStringLiteral("1475.00")));
        const ExtractoBancario ofx = LeerExtracto(ruta(QStringLiteral("dic.ofx")));
        // Each OFX line number is that of the transaction's opening tag, 16 and 24, as derived
        // with OfxCabecera.
        QCOMPARE(Lineas(ofx), (QStringList{QStringLiteral("16 2026-12-05 445566 50000 0"), QStringLiteral("24 2026-12-09 COM 0 2500")}));
        QCOMPARE(*ofx.saldoFinal, qint64(147500));
        // The 1475.00 ledger balance minus the net 475.00 of the two movements gives 1000.00.
        QCOMPARE(*ofx.saldoInicial, qint64(100000));
        QCOMPARE(ofx.hasta, QDate(2026, 12, 10));

        Escribir(ruta(QStringLiteral("dic.camt053.xml")),
                 Camt({QStringLiteral("2026-12-05|500.00|CRDT|445566"), QStringLiteral("2026-12-09|25.00|DBIT|COM")}, QStringLiteral("1000.00"),
                      QStringLiteral("1475.00")));
        const ExtractoBancario camt = LeerExtracto(ruta(QStringLiteral("dic.camt053.xml")));
        QCOMPARE(Lineas(camt), (QStringList{QStringLiteral("10 2026-12-05 445566 50000 0"), QStringLiteral("16 2026-12-09 COM 0 2500")}));
        QCOMPARE(*camt.saldoInicial, qint64(100000));
        // The start date comes from FrDtTm of the statement's period.
        QCOMPARE(camt.desde, QDate(2026, 12, 1));
    }

    // A bad file of each kind is refused with a Spanish message naming the line.
    void archivosMalos_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QByteArray>("datos");
        QTest::addColumn<QString>("mensaje");
        // A letter O stands where a zero belongs, on the file's third line when the header is
        // counted.
        QTest::newRow("csv con letras") << QStringLiteral("a.csv") << QByteArray("Fecha,Referencia,Credito\n05/12/2026,1,10.00\n06/12/2026,2,1O.00\n")
                                        << QStringLiteral("Línea 3: el crédito '1O.00' no es un monto");
        QTest::newRow("csv con fecha mala") << QStringLiteral("b.csv") << QByteArray("Fecha,Referencia,Credito\n31/02/2026,1,10.00\n")
                                            << QStringLiteral("Línea 2: la fecha '31/02/2026' no es una fecha");
        // This row has fewer fields than the header.
        QTest::newRow("csv sin sus columnas") << QStringLiteral("c.csv") << QByteArray("Fecha,Referencia,Credito\n05/12/2026,1\n")
                                              << QStringLiteral("Línea 2: tiene 2 columnas");
        QTest::newRow("csv de comillas abiertas") << QStringLiteral("d.csv") << QByteArray("Fecha,Referencia,Credito\n05/12/2026,\"1,10.00\n")
                                                  << QStringLiteral("Línea 2: unas comillas abiertas");
        QTest::newRow("ofx con letras") << QStringLiteral("a.ofx") << Ofx({QStringLiteral("20261205|5O0.00|1")}, QStringLiteral("500"))
                                        << QStringLiteral("Línea 16: el monto '5O0.00' del movimiento no es un monto");
        QTest::newRow("ofx con fecha mala") << QStringLiteral("b.ofx")
                                            << Ofx({QStringLiteral("20261205|1.00|1"), QStringLiteral("2026XX06|1.00|2")}, QStringLiteral("2"))
                                            << QStringLiteral("Línea 24: la fecha '2026XX06' del movimiento no es una fecha");
        QTest::newRow("ofx cortado") << QStringLiteral("c.ofx") << Ofx({QStringLiteral("20261205|1.00|1")}, QString(), false)
                                     << QStringLiteral("está incompleto: termina en la línea");
        QTest::newRow("xml cortado") << QStringLiteral("a.xml")
                                     << Camt({QStringLiteral("2026-12-05|500.00|CRDT|1")}, QStringLiteral("0"), QStringLiteral("500")).left(700)
                                     << QStringLiteral("está incompleto: termina en la línea");
        QTest::newRow("xml con letras") << QStringLiteral("b.xml")
                                        << Camt({QStringLiteral("2026-12-05|5OO.00|CRDT|1")}, QStringLiteral("0"), QStringLiteral("500"))
                                        << QStringLiteral("Línea 10: el monto del movimiento '5OO.00' no es un monto");
        QTest::newRow("xml con fecha mala") << QStringLiteral("c.xml")
                                            << Camt({QStringLiteral("2026-12-32|500.00|CRDT|1")}, QStringLiteral("0"), QStringLiteral("500"))
                                            << QStringLiteral("Línea 10: la fecha '2026-12-32' del movimiento no es una fecha");
        // This is well-formed XML, but not a camt.053 statement.
        QTest::newRow("no es camt") << QStringLiteral("d.xml") << QByteArray("<?xml version=\"1.0\"?><Factura><Total>1</Total></Factura>")
                                    << QStringLiteral("no es un extracto camt.053");
    }
    void archivosMalos()
    {
        QFETCH(QString, nombre);
        QFETCH(QByteArray, datos);
        QFETCH(QString, mensaje);
        Escribir(ruta(nombre), datos);
        // These are the CSV columns for the bad rows, counted from 1: date 1, reference 2, credit
        // 3.
        ColumnasExtracto columnas;
        columnas.fecha = 1;
        columnas.referencia = 2;
        columnas.credito = 3;
        // A refusal is a thrown ErrorExtracto; a read that returns fails the row.
        try {
            LeerExtracto(ruta(nombre), columnas);
            QFAIL("El archivo se leyó");
        } catch (const ErrorExtracto& e) {
            // contains is used instead of equality because the cut-off rows give only the part of
            // the message before the line number.
            QVERIFY2(e.texto().contains(mensaje), qPrintable(e.texto()));
        }
    }

    void montosYFechas_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<qint64>("centavos");   // -1: not an amount
        QTest::newRow("miles") << QStringLiteral("1,234.56") << qint64(123456);
        // The currency prefix and the space are dropped, and a single decimal digit counts as
        // tenths: 1,200.5 becomes 120050 cents.
        QTest::newRow("quetzales") << QStringLiteral("Q 1,200.5") << qint64(120050);
        QTest::newRow("negativo") << QStringLiteral("-80") << qint64(-8000);
        // Parentheses mark a negative amount.
        QTest::newRow("parentesis") << QStringLiteral("(15.00)") << qint64(-1500);
        QTest::newRow("letras") << QStringLiteral("12a.00") << qint64(-1);
        QTest::newRow("dos puntos") << QStringLiteral("1.2.3") << qint64(-1);
        // More than two decimals is refused rather than rounded.
        QTest::newRow("tres decimales") << QStringLiteral("1.005") << qint64(-1);
    }
    void montosYFechas()
    {
        QFETCH(QString, texto);
        QFETCH(qint64, centavos);
        const auto c = CentavosDeTexto(texto);
        // An empty result becomes -1 so it can be compared with the rows that are not amounts.
        QCOMPARE(c ? *c : qint64(-1), centavos);
    }

    // From the command line, on both engines: the import prints the matching; the same file again
    // is refused on standard error; "Conciliar propuestas" conciliates deposit 60 through the
    // conciliation's commands and leaves the ledger balanced.
    void lineaDeComandos()
    {
        ServidorPrueba srv;
        Sembrar(srv);
        Escribir(ruta(QStringLiteral("cli.csv")), CsvBueno);
        const Salida importada = CobrosSql(srv.argumentos() << QStringLiteral("--importar-extracto") << ruta(QStringLiteral("cli.csv"))
                                                             << QStringLiteral("--cuenta") << QStringLiteral("7"));
        QVERIFY2(importada.codigo == 0, qPrintable(importada.errores));
        const QStringList lineas = importada.salida.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // The output is the header plus three rows, one per credit in the file (500.00, 100.00,
        // 1,234.56); the 25.00 debit gets no row.
        QCOMPARE(lineas.size(), 4);
        const QStringList cabecera = lineas[0].split(QLatin1Char('\t'));
        for (const char* c : {"Estado", "Fecha", "Referencia", "Valor", "IdMovimiento"})
            QVERIFY2(cabecera.contains(QLatin1String(c)), c);
        // Fields are found by header name, not by position.
        auto campo = [&](int fila, const char* columna) { return lineas[fila].split(QLatin1Char('\t')).value(cabecera.indexOf(QLatin1String(columna))); };
        QCOMPARE(campo(1, "Estado"), QStringLiteral("COINCIDE"));
        QCOMPARE(campo(1, "IdMovimiento"), QStringLiteral("61"));
        QCOMPARE(campo(2, "IdMovimiento"), QStringLiteral("60"));
        QCOMPARE(campo(3, "Estado"), QStringLiteral("SIN DEPOSITO"));
        QCOMPARE(campo(3, "IdMovimiento"), QString());
        // The 1,234.56 transfer matches no deposit, and Valor is printed with a decimal point and
        // no thousands separator.
        QCOMPARE(campo(3, "Valor"), QStringLiteral("1234.56"));
        // The columns recognised are kept for the account.
        QCOMPARE(srv.consulta(QStringLiteral("SELECT Credito FROM EXTRACTOS_COLUMNAS WHERE IdBancoCuenta = 7")).valor(0, QStringLiteral("Credito")).toInt(), 4);

        const Salida otra = CobrosSql(srv.argumentos() << QStringLiteral("--importar-extracto") << ruta(QStringLiteral("cli.csv"))
                                                        << QStringLiteral("--cuenta") << QStringLiteral("7"));
        // Importing the same file into the same account again ends with exit code 1.
        QCOMPARE(otra.codigo, 1);
        QVERIFY2(otra.errores.contains(QStringLiteral("El archivo cli.csv ya fue importado en la cuenta 7")), qPrintable(otra.errores));

        // A bad file in the account's columns; and one whose columns are not the account's.
        Escribir(ruta(QStringLiteral("malo.csv")), QByteArray("Fecha;Referencia;Descripcion;Credito;Debito;Saldo\n05/12/2026;1;x;1O.00;;\n"));
        const Salida mala = CobrosSql(srv.argumentos() << QStringLiteral("--importar-extracto") << ruta(QStringLiteral("malo.csv"))
                                                        << QStringLiteral("--cuenta") << QStringLiteral("7"));
        QCOMPARE(mala.codigo, 1);
        QVERIFY2(mala.errores.contains(QStringLiteral("Línea 2: el crédito '1O.00' no es un monto")), qPrintable(mala.errores));
        Escribir(ruta(QStringLiteral("corto.csv")), QByteArray("Fecha,Credito\n05/12/2026,10.00\n"));
        const Salida corta = CobrosSql(srv.argumentos() << QStringLiteral("--importar-extracto") << ruta(QStringLiteral("corto.csv"))
                                                         << QStringLiteral("--cuenta") << QStringLiteral("7"));
        QCOMPARE(corta.codigo, 1);
        QVERIFY2(corta.errores.contains(QStringLiteral("Línea 2: tiene 2 columnas y la elección de columnas de la cuenta usa la columna 6")),
                 qPrintable(corta.errores));
        // Only the first import is stored; the repeated and the bad files add no statement.
        QCOMPARE(srv.consulta(QStringLiteral("SELECT COUNT(*) AS n FROM EXTRACTOS")).valor(0, QStringLiteral("n")).toInt(), 1);

        const Salida conciliada = CobrosSql(srv.argumentos() << QStringLiteral("--conciliar-propuestas") << QStringLiteral("--cuenta") << QStringLiteral("7"));
        QVERIFY2(conciliada.codigo == 0, qPrintable(conciliada.errores));
        QCOMPARE(conciliada.salida, QStringLiteral("IdMovimiento\tBoleta\tResultado\n60\t445566\tCONCILIADO\n"));
        QCOMPARE(srv.consulta(QStringLiteral("SELECT Estado FROM BANCOS_MOVIMIENTOS WHERE IdTabla = 60")).valor(0, QStringLiteral("Estado")).toString(),
                 QStringLiteral("X"));
        // Both receipts stay tied to deposit 60 after it is conciliated.
        QCOMPARE(srv.consulta(QStringLiteral("SELECT COUNT(*) AS n FROM RECIBOS WHERE IdMovBanco = 60")).valor(0, QStringLiteral("n")).toInt(), 2);
        servidor::Sesion s(srv.carpeta(), servidor::Catalogo::Empresa);
        // An empty list of the ledger's imbalances means the books balance after conciliation.
        const QStringList descuadres = servidor::DescuadresDelLibro(s);
        QVERIFY2(descuadres.isEmpty(), qPrintable(descuadres.join(QStringLiteral("; "))));
    }

    // The demo's statement in each format, imported into the demo company on the engine under
    // test: every deposit of the account matches by its voucher but one the bank never received,
    // listed first, and one client's transfer has no deposit.
    void extractoDeLaDemo_data()
    {
        QTest::addColumn<QString>("extension");
        for (const char* e : {"xlsx", "csv", "ofx", "camt053.xml"})
            QTest::newRow(e) << QString::fromLatin1(e);
    }
    void extractoDeLaDemo()
    {
        QFETCH(QString, extension);
        // The demo is built only on the first data row; later rows reuse its folder and its
        // account.
        if (cuentaDemo_.isEmpty()) {
            const Salida creada = CobrosSql({QStringLiteral("--data"), demo_.path(), QStringLiteral("--init-demo")});
            QVERIFY2(creada.codigo == 0, qPrintable(creada.errores));
            const QStringList csv = QDir(demo_.path()).entryList({QStringLiteral("extracto-*.csv")});
            QCOMPARE(csv.size(), 1);
            // The account comes from the file name: extracto-12.csv gives 12.csv after the first
            // hyphen, then 12 before the first dot.
            cuentaDemo_ = csv[0].section(QLatin1Char('-'), 1).section(QLatin1Char('.'), 0, 0);
            for (const char* e : {"xlsx", "ofx", "camt053.xml"})
                QVERIFY2(creada.salida.contains(QStringLiteral("extracto-%1.%2").arg(cuentaDemo_, QLatin1String(e))), e);
        }
        UbicacionPrueba empresa(UbicacionPrueba::Contenido::Demo);
        const QString archivo = QDir(demo_.path()).filePath(QStringLiteral("extracto-%1.%2").arg(cuentaDemo_, extension));
        const Salida importada = CobrosSql(empresa.argumentos() << QStringLiteral("--importar-extracto") << archivo
                                                                 << QStringLiteral("--cuenta") << cuentaDemo_);
        // Besides exit code 0, nothing may be written to standard error.
        QVERIFY2(importada.codigo == 0 && importada.errores.isEmpty(), qPrintable(importada.errores));
        const QStringList lineas = importada.salida.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        const QStringList cabecera = lineas.value(0).split(QLatin1Char('\t'));
        auto campo = [&](int fila, const char* columna) { return lineas[fila].split(QLatin1Char('\t')).value(cabecera.indexOf(QLatin1String(columna))); };
        QMap<QString, int> estados;
        for (int i = 1; i < lineas.size(); ++i)
            ++estados[campo(i, "Estado")];
        QCOMPARE(campo(1, "Estado"), QStringLiteral("NO LLEGO AL BANCO"));
        QCOMPARE(estados.value(QStringLiteral("NO LLEGO AL BANCO")), 1);
        QCOMPARE(estados.value(QStringLiteral("SIN DEPOSITO")), 1);
        // The transfer row sits at or near the end, so a match is required in one of the last two
        // rows.
        QVERIFY2(campo(lineas.size() - 1, "Estado") == QLatin1String("COINCIDE") || campo(lineas.size() - 2, "Estado") == QLatin1String("COINCIDE"),
                 qPrintable(importada.salida));

        // Every other deposit of the account in the month matched, each once.
        servidor::Sesion s(empresa.ubicacion(), servidor::Catalogo::Empresa);
        // This counts the account's deposits that are not in state N and are dated within the last
        // month. COINCIDE must equal that count less the one deposit that never reached the bank.
        const servidor::Tabla depositos = s.consulta(
            QStringLiteral("SELECT COUNT(*) FROM emp.BANCOS_MOVIMIENTOS WHERE Transaccion = 'DEPOSITO' AND Estado <> 'N' AND IdBancoCuenta = ? "
                           "AND Fecha > ?"),
            {cuentaDemo_.toLongLong(), QDate::currentDate().addMonths(-1).toString(QStringLiteral("yyyy-MM-dd"))});
        // Only three states appear: matched, not received and no deposit.
        QCOMPARE(estados.size(), 3);
        QCOMPARE(estados.value(QStringLiteral("COINCIDE")), depositos.filas[0][0].toInt() - 1);
        QSet<QString> pareados;
        for (int i = 1; i < lineas.size(); ++i)
            pareados.insert(campo(i, "IdMovimiento"));
        // Distinct non-empty ids equal to the rows less the header and the transfer prove that no
        // deposit is matched twice.
        pareados.remove(QString());
        QCOMPARE(pareados.size(), lineas.size() - 2);   // every row but the header's and the transfer's

        // The missing deposit is one still in process: no proposal ever reaches it.
        const servidor::Tabla faltante = s.consulta(QStringLiteral("SELECT Estado FROM emp.BANCOS_MOVIMIENTOS WHERE IdTabla = ?"),
                                                    {campo(1, "IdMovimiento").toLongLong()});
        QCOMPARE(faltante.filas[0][0].toString(), QStringLiteral("P"));
    }

    // "Conciliar propuestas" while a second workstation ticks RC-104 into the same deposit: the
    // confirmation is refused with the server's figures, the pass unties what it tied, and the
    // deposit stays in process with the other cashier's tick; the commands are the screen's.
    void otraEstacionALaVez()
    {
        ServidorPrueba srv;
        Sembrar(srv);
        Escribir(ruta(QStringLiteral("otra.csv")), CsvBueno);
        ColumnasExtracto c = ReconocerColumnas(EncabezadoExtracto(ruta(QStringLiteral("otra.csv"))), 1);
        // An empty string from ImportarExtracto means the import succeeded.
        QCOMPARE(ImportarExtracto(LeerExtracto(ruta(QStringLiteral("otra.csv")), c), 7, QStringLiteral("cajero")), QString());
        // Clearing the log means only the commands of the conciliation pass are compared.
        srv.limpiarComandos();

        // A second session on the same company folder plays the other workstation.
        servidor::Sesion otra(srv.carpeta(), servidor::Catalogo::Empresa);
        // The callback gets the done and total counts and returns true to go on.
        const QList<ResultadoPropuesta> r = ConciliarPropuestas(7, 3, QStringLiteral("cajero"), [&](int hechos, int total) {
            // QCOMPARE leaves on failure with a bare return, which a callback returning bool
            // cannot hold, so it runs inside an immediately-called void lambda. The total is 1
            // because deposit 60 is the only proposal.
            [&] { QCOMPARE(total, 1); }();
            // Before the first deposit is worked, the other session ties RC-104 into deposit 60,
            // so the pass meets a deposit that changed under it.
            if (hechos == 0)
                otra.ejecutar(ComandosConciliacion::Amarrar(QStringLiteral("60"), QStringLiteral("RC"), QStringLiteral("104"), QStringLiteral("jefe")));
            return true;
        });
        QCOMPARE(r.size(), 1);
        QCOMPARE(r[0].deposito, QStringLiteral("60"));
        QVERIFY(!r[0].conciliado);
        // The refusal's text carries the server's figures, here cash receipts of 350.00.
        QVERIFY2(r[0].resultado.contains(QStringLiteral("Recibos: efectivo 350.00")), qPrintable(r[0].resultado));
        // The pass tied RC-101 and RC-102 with option 07 before its confirmation was refused;
        // these are the conciliation screen's own commands.
        QCOMPARE(srv.comandosCon(QStringLiteral("@Opcion='07'")),
                 (QStringList{QStringLiteral("Exec zevSetCobrosRecibos @Opcion='07', @IdMovBanco=60,@Cxc_Transaccion='RC', @Numero=101,@IdUsuario='cajero'"),
                              QStringLiteral("Exec zevSetCobrosRecibos @Opcion='07', @IdMovBanco=60,@Cxc_Transaccion='RC', @Numero=102,@IdUsuario='cajero'")}));
        // Deposit 60 is read once with option 23.
        QCOMPARE(srv.comandosCon(QStringLiteral("@Opcion='23'")), QStringList{QStringLiteral("Exec zevGetBancosMovimientos @Opcion='23', @IdTabla=60")});
        const servidor::Tabla t = srv.consulta(QStringLiteral("SELECT Numero FROM RECIBOS WHERE IdMovBanco = 60 ORDER BY Numero"));
        // Only RC-104 remains, so the pass untied the two receipts it had tied and kept the other
        // workstation's tick.
        QCOMPARE(t.filas.size(), 1);
        QCOMPARE(t.filas[0][0].toInt(), 104);
        QCOMPARE(srv.consulta(QStringLiteral("SELECT Estado FROM BANCOS_MOVIMIENTOS WHERE IdTabla = 60")).valor(0, QStringLiteral("Estado")).toString(),
                 QStringLiteral("P"));
        const QStringList descuadres = servidor::DescuadresDelLibro(otra);
        QVERIFY2(descuadres.isEmpty(), qPrintable(descuadres.join(QStringLiteral("; "))));

        // Stopped before the first deposit: nothing is sent.
        srv.limpiarComandos();
        // A callback that returns false before the first deposit stops the pass with no results.
        QVERIFY(ConciliarPropuestas(7, 3, QStringLiteral("cajero"), [](int, int) { return false; }).isEmpty());
        QVERIFY(srv.comandosCon(QStringLiteral("zevSetCobrosRecibos")).isEmpty());
    }
};

// This main builds only a core application, with no GUI.
QTEST_GUILESS_MAIN(TstExtractos)
#include "tst_extractos.moc"
