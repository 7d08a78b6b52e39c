// OFX statements, read by libofx: its transactions and its ledger balance. libofx tells no line;
// a transaction is named by the line of its <STMTTRN> in the file. libofx is lenient where a
// statement must not be: it reads "10l06.58" as 10.00 and an unreadable date as today's, so each
// amount and date it hands over is checked against its own text in that transaction's block.

#include "data/ExtractoBancario.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <libofx/libofx.h>

namespace {

// Shared by LeerExtractoOfx and both libofx callbacks through the void pointer. The lines and
// blocks are filled by the scan before libofx runs and are indexed by callback order. Only the
// first error is kept.
struct Lectura {
    ExtractoBancario extracto;
    QList<int> lineas;     // the line of each <STMTTRN>, in order
    QList<QByteArray> bloques;   // the text of each transaction
    int movimientos = 0;
    bool cerrado = false;  // the statement's end was read
    QString error;
};

// The day of the time_t in local time.
QDate DiaDe(time_t t) { return QDateTime::fromSecsSinceEpoch(qint64(t)).date(); }

QString Texto(const char* t) { return QString::fromUtf8(t).trimmed(); }

int AlMovimiento(const struct OfxTransactionData d, void* datos)
{
    auto* l = static_cast<Lectura*>(datos);
    // Every call is counted, even after an error, so the count can be compared with the blocks
    // found.
    const int n = l->movimientos++;
    if (!l->error.isEmpty())
        return 0;
    // When there are more calls than blocks, there is no line number, and the message names the
    // transaction's position instead.
    const int linea = l->lineas.value(n, 0);
    const QString donde = linea > 0 ? QStringLiteral("Línea %1").arg(linea) : QStringLiteral("Movimiento %1").arg(n + 1);
    const QString bloque = QString::fromLatin1(l->bloques.value(n));
    static const QRegularExpression monto(QStringLiteral("<TRNAMT>\\s*([^<\\r\\n]*)"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression fecha(QStringLiteral("<DTPOSTED>\\s*([^<\\r\\n]*)"), QRegularExpression::CaseInsensitiveOption);
    // Eight digits for the day, optionally followed by a six-digit time, optional milliseconds and
    // a bracketed zone.
    static const QRegularExpression formaFecha(QStringLiteral("^\\d{8}(\\d{6}(\\.\\d{3})?)?(\\[[^\\]]*\\])?$"));
    const QString textoMonto = monto.match(bloque).captured(1).trimmed();
    const QString textoFecha = fecha.match(bloque).captured(1).trimmed();
    // The day must also exist in the calendar: a month of 13, for example, is refused.
    const QDate dia = QDate::fromString(textoFecha.left(8), QStringLiteral("yyyyMMdd"));
    if (!formaFecha.match(textoFecha).hasMatch() || !dia.isValid()) {
        l->error = QStringLiteral("%1: la fecha '%2' del movimiento no es una fecha").arg(donde, textoFecha);
        return 0;
    }
    // The amount's own text must be a plain amount without a comma. This check runs before
    // libofx's flags are trusted.
    if (!CentavosDeTexto(textoMonto) || textoMonto.contains(QLatin1Char(','))) {
        l->error = QStringLiteral("%1: el monto '%2' del movimiento no es un monto").arg(donde, textoMonto);
        return 0;
    }
    if (!d.date_posted_valid) {
        l->error = QStringLiteral("%1: el movimiento no trae una fecha válida").arg(donde);
        return 0;
    }
    if (!d.amount_valid) {
        l->error = QStringLiteral("%1: el monto del movimiento no es un monto").arg(donde);
        return 0;
    }
    // The amount passes through two-decimal text because the double is not exact. For 10.07,
    // multiplying by 100 would give 1006.999…, while the text "10.07" gives 1007.
    const auto centavos = CentavosDeTexto(QString::number(d.amount, 'f', 2));
    if (!centavos) {
        l->error = QStringLiteral("%1: el monto del movimiento no es un monto").arg(donde);
        return 0;
    }
    LineaExtractoBancario m;
    m.linea = linea > 0 ? linea : n + 1;
    // The date comes from libofx's value, and the transaction's own text is used only to validate
    // it.
    m.fecha = DiaDe(d.date_posted);
    // The reference is the first of REFNUM, then the check number, then FITID. The first two must
    // be non-empty to be used.
    if (d.reference_number_valid && *d.reference_number)
        m.referencia = Texto(d.reference_number);
    else if (d.check_number_valid && *d.check_number)
        m.referencia = Texto(d.check_number);
    else if (d.fi_id_valid)
        m.referencia = Texto(d.fi_id);
    QStringList descripcion;
    if (d.name_valid && *d.name)
        descripcion << Texto(d.name);
    if (d.memo_valid && *d.memo)
        descripcion << Texto(d.memo);
    // The name and the memo are joined with " - " when both are present.
    m.descripcion = descripcion.join(QStringLiteral(" - "));
    m.credito = *centavos > 0 ? *centavos : 0;
    m.debito = *centavos < 0 ? -*centavos : 0;
    l->extracto.lineas << m;
    return 0;
}

// Marks that the statement's end was reached. It takes the ledger balance through the same
// two-decimal text, along with the stated period.
int AlEstado(const struct OfxStatementData d, void* datos)
{
    auto* l = static_cast<Lectura*>(datos);
    l->cerrado = true;
    if (d.ledger_balance_valid) {
        if (const auto c = CentavosDeTexto(QString::number(d.ledger_balance, 'f', 2)))
            l->extracto.saldoFinal = *c;
    }
    if (d.date_start_valid)
        l->extracto.desde = DiaDe(d.date_start);
    if (d.date_end_valid)
        l->extracto.hasta = DiaDe(d.date_end);
    return 0;
}

} // namespace

ExtractoBancario LeerExtractoOfx(const QString& ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        throw ErrorExtracto(QStringLiteral("No se pudo abrir el archivo %1: %2").arg(QFileInfo(ruta).fileName(), f.errorString()));
    Lectura l;
    l.extracto.formato = QStringLiteral("OFX");
    const QByteArray datos = f.readAll();
    // The uppercase copy has the same length as the original, so its offsets match the original
    // and the tags are found regardless of letter case.
    const QByteArray mayusculas = datos.toUpper();
    int linea = 1;
    for (qsizetype i = 0; i < datos.size(); ++i) {
        if (datos[i] == '\n')
            ++linea;
        else if (datos[i] == '<' && mayusculas.mid(i, 9) == "<STMTTRN>") {
            l.lineas << linea;
            const qsizetype fin = mayusculas.indexOf("</STMTTRN>", i);
            const qsizetype otro = mayusculas.indexOf("<STMTTRN>", i + 9);
            // A block ends at its closing tag or at the next <STMTTRN>, whichever comes first, or
            // at the end of the file. This way a transaction missing its closing tag does not
            // swallow the next one.
            const qsizetype hasta = fin < 0 ? (otro < 0 ? datos.size() : otro) : (otro < 0 ? fin : std::min(fin, otro));
            l.bloques << datos.mid(i, hasta - i);
        }
    }
    if (!mayusculas.contains("<OFX>"))
        throw ErrorExtracto(QStringLiteral("El archivo %1 no es un extracto OFX").arg(QFileInfo(ruta).fileName()));
    if (!mayusculas.contains("</OFX>"))
        throw ErrorExtracto(QStringLiteral("El archivo OFX %1 está incompleto: termina en la línea %2 sin cerrar el estado de cuenta")
                                .arg(QFileInfo(ruta).fileName())
                                .arg(linea));

    // libofx speaks on the console unless told not to.
    ofx_PARSER_msg = ofx_DEBUG_msg = ofx_DEBUG1_msg = ofx_DEBUG2_msg = ofx_DEBUG3_msg = ofx_DEBUG4_msg = ofx_DEBUG5_msg = 0;
    ofx_STATUS_msg = ofx_INFO_msg = ofx_WARNING_msg = ofx_ERROR_msg = 0;
    // The callbacks receive &l, so each one writes into this function's Lectura.
    LibofxContextPtr contexto = libofx_get_new_context();
    ofx_set_transaction_cb(contexto, AlMovimiento, &l);
    ofx_set_statement_cb(contexto, AlEstado, &l);
    const QByteArray nombre = QFile::encodeName(ruta);
    libofx_proc_file(contexto, nombre.constData(), OFX);
    libofx_free_context(contexto);

    if (!l.error.isEmpty())
        throw ErrorExtracto(l.error);
    // A transaction that libofx skipped or added shows up as a count that differs from the number
    // of <STMTTRN> tags found. In the message, linea is the file's last line.
    if (l.movimientos != l.lineas.size() || !l.cerrado)
        throw ErrorExtracto(QStringLiteral("El archivo OFX %1 está incompleto o dañado: se leyeron %2 de sus %3 movimientos "
                                           "y %4 el cierre del estado de cuenta (línea %5)")
                                .arg(QFileInfo(ruta).fileName())
                                .arg(l.movimientos)
                                .arg(l.lineas.size())
                                .arg(l.cerrado ? QStringLiteral("sí") : QStringLiteral("no"))
                                .arg(linea));
    if (l.extracto.saldoFinal) {
        qint64 neto = 0;
        for (const LineaExtractoBancario& m : std::as_const(l.extracto.lineas))
            neto += m.credito - m.debito;
        // OFX states the closing balance only: the opening one is what the lines leave.
        l.extracto.saldoInicial = *l.extracto.saldoFinal - neto;
    }
    return TerminarExtracto(l.extracto, ruta);
}
