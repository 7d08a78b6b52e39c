/*
 * Writes one demo statement into four files in the formats the readers accept: a workbook, a CSV,
 * an OFX 1 SGML file and a camt.053 XML file. Each writer builds the whole content from the same
 * lines and balances, with cents turned into text by Importe. The bytes then go to disk through
 * Guardar, or through EscribirLibro for the workbook, and any failure becomes an ErrorExtracto.
 * The files are written in the order xlsx, csv, ofx, camt, so a failure stops the run at that file
 * and leaves the ones before it written.
 */
#include "data/ExtractoDemo.h"

#include "data/ExtractoBancario.h"
#include "data/HojaCalculo.h"

#include <QDir>
#include <QRegularExpression>
#include <QSaveFile>
#include <QXmlStreamWriter>

namespace {

// Turns cents into text with a point and two decimals and no thousands separator. The digits come
// from the absolute value, so the sign is written once: -1505 gives "-15.05" and 7 gives "0.07".
QString Importe(qint64 c)
{
    const qint64 a = c < 0 ? -c : c;
    return (c < 0 ? QStringLiteral("-") : QString()) + QString::number(a / 100) + QLatin1Char('.') +
           QStringLiteral("%1").arg(a % 100, 2, 10, QLatin1Char('0'));
}

void Guardar(const QString& ruta, const QByteArray& datos)
{
    QSaveFile f(ruta);
    // A short write counts as a failure, as does a failed commit. Because QSaveFile replaces the
    // target only on commit, a failed write leaves any earlier file in place.
    if (!f.open(QIODevice::WriteOnly) || f.write(datos) != datos.size() || !f.commit())
        throw ErrorExtracto(QStringLiteral("No se pudo escribir el archivo %1: %2").arg(QDir::toNativeSeparators(ruta), f.errorString()));
}

// Quotes a field only when it holds a comma or a double quote, and doubles each inner quote: a"b,c
// becomes "a""b,c".
QString Csv(const QString& t)
{
    if (!t.contains(QLatin1Char(',')) && !t.contains(QLatin1Char('"')))
        return t;
    return QLatin1Char('"') + QString(t).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// One header row, then one row per line, with CRLF line ends and UTF-8 text. A zero credit or
// debit is left as an empty cell, while the balance is always written.
QByteArray TextoCsv(const servidor::ExtractoDemo& e)
{
    QString t = QStringLiteral("Fecha,Referencia,Descripcion,Credito,Debito,Saldo\r\n");
    for (const auto& l : e.lineas)
        t += QStringList{l.fecha.toString(QStringLiteral("dd/MM/yyyy")), Csv(l.referencia), Csv(l.descripcion),
                         l.credito ? Importe(l.credito) : QString(), l.debito ? Importe(l.debito) : QString(), Importe(l.saldo)}
                 .join(QLatin1Char(',')) +
             QStringLiteral("\r\n");
    return t.toUtf8();
}

// Amounts go into the workbook as doubles in whole currency units, so 12345 cents becomes 123.45.
// A zero credit or debit becomes an empty cell. The "@" format keeps the reference and description
// as text. A failure throws the message EscribirLibro gives.
void Libro(const servidor::ExtractoDemo& e, const QString& ruta)
{
    TablaHoja t;
    t.encabezados = {QStringLiteral("Fecha"), QStringLiteral("Referencia"), QStringLiteral("Descripcion"),
                     QStringLiteral("Credito"), QStringLiteral("Debito"),     QStringLiteral("Saldo")};
    t.formatos = {QStringLiteral("dd/MM/yyyy"), QStringLiteral("@"), QStringLiteral("@"), QStringLiteral("##,##0.00"),
                  QStringLiteral("##,##0.00"), QStringLiteral("##,##0.00")};
    auto numero = [](qint64 c) { return c ? QVariant(double(c) / 100) : QVariant(); };
    for (const auto& l : e.lineas)
        t.filas.append({QDateTime(l.fecha, QTime(0, 0)), l.referencia, l.descripcion, numero(l.credito), numero(l.debito),
                        QVariant(double(l.saldo) / 100)});
    QString error;
    if (!EscribirLibro(ruta, t, &error))
        throw ErrorExtracto(error);
}

// OFX 1.02 SGML. DTSERVER and DTEND both take the period's end date, CURDEF takes the currency and
// ACCTID takes the account number. The result is encoded as Latin-1.
QByteArray TextoOfx(const servidor::ExtractoDemo& e)
{
    auto dia = [](const QDate& d) { return d.toString(QStringLiteral("yyyyMMdd")); };
    QString t = QStringLiteral("OFXHEADER:100\nDATA:OFXSGML\nVERSION:102\nSECURITY:NONE\nENCODING:USASCII\nCHARSET:1252\n"
                               "COMPRESSION:NONE\nOLDFILEUID:NONE\nNEWFILEUID:NONE\n\n<OFX>\n"
                               "<SIGNONMSGSRSV1><SONRS><STATUS><CODE>0<SEVERITY>INFO</STATUS><DTSERVER>%1<LANGUAGE>SPA</SONRS></SIGNONMSGSRSV1>\n"
                               "<BANKMSGSRSV1><STMTTRNRS><TRNUID>1<STATUS><CODE>0<SEVERITY>INFO</STATUS>\n"
                               "<STMTRS><CURDEF>%2<BANKACCTFROM><BANKID>1<ACCTID>%3<ACCTTYPE>CHECKING</BANKACCTFROM>\n"
                               "<BANKTRANLIST><DTSTART>%4<DTEND>%1\n")
                    .arg(dia(e.hasta), e.moneda, e.numeroCuenta, dia(e.desde));
    int n = 0;
    for (const auto& l : e.lineas) {
        // OFX 1 is ASCII: the description loses its accents (a memo: a name holds 32 characters).
        QString memo = l.descripcion.normalized(QString::NormalizationForm_D);
        memo.remove(QRegularExpression(QStringLiteral("[^\\x20-\\x7E]")));
        memo.remove(QLatin1Char('<'));
        // TRNAMT is the signed amount credito minus debito, and TRNTYPE is CREDIT whenever a
        // credit is present. FITID is the end date's yyyyMM followed by a four-digit counter:
        // 0001, 0002 and so on, in line order.
        t += QStringLiteral("<STMTTRN>\n<TRNTYPE>%1\n<DTPOSTED>%2\n<TRNAMT>%3\n<FITID>%4\n<REFNUM>%5\n<MEMO>%6\n</STMTTRN>\n")
                 .arg(l.credito ? QStringLiteral("CREDIT") : QStringLiteral("DEBIT"), dia(l.fecha), Importe(l.credito - l.debito))
                 .arg(e.hasta.toString(QStringLiteral("yyyyMM")) + QString::number(++n).rightJustified(4, QLatin1Char('0')))
                 .arg(l.referencia, memo);
    }
    // Only the closing balance is written, and the OFX reader derives the opening balance from it
    // and the lines.
    t += QStringLiteral("</BANKTRANLIST>\n<LEDGERBAL><BALAMT>%1<DTASOF>%2</LEDGERBAL>\n</STMTRS></STMTTRNRS></BANKMSGSRSV1></OFX>\n")
             .arg(Importe(e.saldoFinal), dia(e.hasta));
    return t.toLatin1();
}

// Writes a single Stmt inside BkToCstmrStmt, with OPBD and CLBD balances and one booked Ntry per
// line. Each entry carries NtryRef, Amt, CdtDbtInd, a BookgDt/Dt and AddtlNtryInf, which are the
// elements LeerExtractoCamt takes.
QByteArray TextoCamt(const servidor::ExtractoDemo& e)
{
    QByteArray datos;
    QXmlStreamWriter x(&datos);
    x.setAutoFormatting(true);
    x.writeStartDocument();
    x.writeDefaultNamespace(QStringLiteral("urn:iso:std:iso:20022:tech:xsd:camt.053.001.02"));
    x.writeStartElement(QStringLiteral("Document"));
    x.writeStartElement(QStringLiteral("BkToCstmrStmt"));
    x.writeStartElement(QStringLiteral("GrpHdr"));
    x.writeTextElement(QStringLiteral("MsgId"), QStringLiteral("EXT%1-%2").arg(e.cuenta).arg(e.hasta.toString(QStringLiteral("yyyyMMdd"))));
    x.writeTextElement(QStringLiteral("CreDtTm"), e.hasta.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("T23:59:59"));
    x.writeEndElement();
    x.writeStartElement(QStringLiteral("Stmt"));
    x.writeTextElement(QStringLiteral("Id"), QStringLiteral("%1-%2").arg(e.numeroCuenta, e.hasta.toString(QStringLiteral("yyyyMM"))));
    x.writeStartElement(QStringLiteral("FrToDt"));
    x.writeTextElement(QStringLiteral("FrDtTm"), e.desde.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("T00:00:00"));
    x.writeTextElement(QStringLiteral("ToDtTm"), e.hasta.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("T23:59:59"));
    x.writeEndElement();
    x.writeStartElement(QStringLiteral("Acct"));
    x.writeStartElement(QStringLiteral("Id"));
    x.writeStartElement(QStringLiteral("Othr"));
    x.writeTextElement(QStringLiteral("Id"), e.numeroCuenta);
    x.writeEndElement();
    x.writeEndElement();
    x.writeTextElement(QStringLiteral("Ccy"), e.moneda);
    x.writeEndElement();
    // Amt carries the unsigned amount, and the sign goes into CdtDbtInd. A zero amount counts as
    // CRDT.
    auto importe = [&](qint64 c) {
        x.writeStartElement(QStringLiteral("Amt"));
        x.writeAttribute(QStringLiteral("Ccy"), e.moneda);
        x.writeCharacters(Importe(c < 0 ? -c : c));
        x.writeEndElement();
        x.writeTextElement(QStringLiteral("CdtDbtInd"), c < 0 ? QStringLiteral("DBIT") : QStringLiteral("CRDT"));
    };
    auto saldo = [&](const char* tipo, qint64 c, const QDate& d) {
        x.writeStartElement(QStringLiteral("Bal"));
        x.writeStartElement(QStringLiteral("Tp"));
        x.writeStartElement(QStringLiteral("CdOrPrtry"));
        x.writeTextElement(QStringLiteral("Cd"), QLatin1String(tipo));
        x.writeEndElement();
        x.writeEndElement();
        importe(c);
        x.writeStartElement(QStringLiteral("Dt"));
        x.writeTextElement(QStringLiteral("Dt"), d.toString(QStringLiteral("yyyy-MM-dd")));
        x.writeEndElement();
        x.writeEndElement();
    };
    // The opening balance is dated at the period's start and the closing balance at its end.
    saldo("OPBD", e.saldoInicial, e.desde);
    saldo("CLBD", e.saldoFinal, e.hasta);
    for (const auto& l : e.lineas) {
        x.writeStartElement(QStringLiteral("Ntry"));
        x.writeTextElement(QStringLiteral("NtryRef"), l.referencia);
        importe(l.credito - l.debito);
        x.writeTextElement(QStringLiteral("Sts"), QStringLiteral("BOOK"));
        x.writeStartElement(QStringLiteral("BookgDt"));
        x.writeTextElement(QStringLiteral("Dt"), l.fecha.toString(QStringLiteral("yyyy-MM-dd")));
        x.writeEndElement();
        x.writeTextElement(QStringLiteral("AddtlNtryInf"), l.descripcion);
        x.writeEndElement();
    }
    x.writeEndDocument();
    return datos;
}

} // namespace

// The four paths share the base name extracto-<cuenta> in the folder and are returned in the order
// they are written.
QStringList EscribirExtractosDemo(const servidor::ExtractoDemo& e, const QString& carpeta)
{
    const QString base = QDir(carpeta).filePath(QStringLiteral("extracto-%1").arg(e.cuenta));
    const QStringList rutas{base + QStringLiteral(".xlsx"), base + QStringLiteral(".csv"), base + QStringLiteral(".ofx"),
                            base + QStringLiteral(".camt053.xml")};
    Libro(e, rutas[0]);
    Guardar(rutas[1], TextoCsv(e));
    Guardar(rutas[2], TextoOfx(e));
    Guardar(rutas[3], TextoCamt(e));
    return rutas;
}
