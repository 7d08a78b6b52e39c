/*
 * Reads a bank statement file into an ExtractoBancario whose amounts are whole cents, loads it to
 * the server, and runs the automatic reconciliation of its deposits. LeerExtracto chooses the
 * reader from the file suffix. The CSV and XLSX readers send each row through LineaDeCeldas, which
 * uses a ColumnasExtracto choice of columns. That choice is either recognised from a header row by
 * ReconocerColumnas or stored for each bank account through ColumnasDeCuenta and GuardarColumnas.
 * TerminarExtracto then adds the file name, its SHA-256 sum and any balances it can derive.
 * ImportarExtracto sends a start command, blocks of lines and a close, and discards a half-loaded
 * statement. ConciliarPropuestas reads every proposal first, then settles each deposit in a
 * database operation of its own.
 */
#include "data/ExtractoBancario.h"

#include "data/ComandoSql.h"
#include "data/ComandosConciliacion.h"
#include "data/DbGateway.h"
#include "data/HojaLectura.h"
#include "data/Respuestas.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QStringDecoder>
#include <algorithm>
#include <utility>

namespace {

// Builds the key used to match header names: trimmed, lowercased and put in decomposed form so
// that an accented letter becomes its base letter plus a mark; then every character outside a-z
// and 0-9 is removed. For example, "Fecha Operación" becomes "fechaoperacion".
QString Normal(const QString& t)
{
    QString r = t.trimmed().toLower().normalized(QString::NormalizationForm_D);
    r.remove(QRegularExpression(QStringLiteral("[^a-z0-9]")));
    return r;
}

// Returns the SHA-256 of the file's bytes as lowercase hex, which is sent to the server as the
// statement's "Suma".
QString SumaDe(const QString& ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        throw ErrorExtracto(QStringLiteral("No se pudo abrir el archivo %1: %2").arg(QDir::toNativeSeparators(ruta), f.errorString()));
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(&f);
    return QString::fromLatin1(h.result().toHex());
}

// The text of a file: UTF-8, or Windows-1252 when it is not UTF-8.
QString TextoDe(const QString& ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        throw ErrorExtracto(QStringLiteral("No se pudo abrir el archivo %1: %2").arg(QDir::toNativeSeparators(ruta), f.errorString()));
    const QByteArray datos = f.readAll();
    // The decoder is stateless, so hasError covers the whole buffer. If any byte sequence is not
    // valid UTF-8, the whole file is decoded again as Windows-1252, or as Latin-1 when Qt has no
    // Windows-1252 codec.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString t = utf8.decode(datos);
    if (utf8.hasError()) {
        QStringDecoder ansi("windows-1252");
        t = ansi.isValid() ? ansi.decode(datos) : QString::fromLatin1(datos);
    }
    // The byte-order mark is removed so that the first header name compares like the others.
    if (t.startsWith(QChar(0xFEFF)))
        t.remove(0, 1);
    return t;
}

// The fields of CSV text, line by line: quotes hold separators, line breaks and doubled quotes.
struct FilaCsv {
    int linea = 0;
    QStringList campos;
};

// The first line is counted without regard to quotes, and a tie keeps the earlier choice. For
// example, "Fecha;Monto,Ref" has one of each, so the comma stays the separator; ";" or a tab wins
// only with strictly more occurrences.
QList<FilaCsv> PartirCsv(const QString& texto)
{
    // The separator is the one the first line uses most: ";", "," or a tab.
    const QString primera = texto.section(QLatin1Char('\n'), 0, 0);
    QChar separador = QLatin1Char(',');
    qsizetype mas = primera.count(QLatin1Char(','));
    for (QChar c : {QChar(QLatin1Char(';')), QChar(QLatin1Char('\t'))})
        if (primera.count(c) > mas) {
            mas = primera.count(c);
            separador = c;
        }
    QList<FilaCsv> filas;
    // A row carries the file line on which it starts. Line breaks inside quoted fields are counted
    // too, so later rows keep their true line numbers, which are checked against filaInicial and
    // shown in error texts.
    FilaCsv fila{1, {}};
    QString campo;
    bool comillas = false;
    int linea = 1;
    // Outside quotes, a quote opens quoting even in the middle of a field, and a "\r" is dropped
    // so that CRLF files parse like LF files. Inside quotes every character is kept as it is.
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto[i];
        if (comillas) {
            if (c == QLatin1Char('"')) {
                // Inside quotes, a doubled quote stands for one literal quote and does not end the
                // field.
                if (i + 1 < texto.size() && texto[i + 1] == QLatin1Char('"')) {
                    campo += c;
                    ++i;
                } else
                    comillas = false;
            } else {
                if (c == QLatin1Char('\n'))
                    ++linea;
                campo += c;
            }
        } else if (c == QLatin1Char('"'))
            comillas = true;
        else if (c == separador) {
            fila.campos << campo;
            campo.clear();
        } else if (c == QLatin1Char('\n')) {
            fila.campos << campo;
            campo.clear();
            filas << fila;
            fila = FilaCsv{++linea, {}};
        } else if (c != QLatin1Char('\r'))
            campo += c;
    }
    // The error names the line on which the unclosed row started, not the end of the file.
    if (comillas)
        throw ErrorExtracto(QStringLiteral("Línea %1: unas comillas abiertas no se cierran antes del fin del archivo").arg(fila.linea));
    // A last line without a closing newline is still returned. A file ending in a newline gives no
    // extra empty row. An empty line in the middle gives a row with a single empty field, which
    // LineaDeCeldas treats as blank.
    if (!campo.isEmpty() || !fila.campos.isEmpty()) {
        fila.campos << campo;
        filas << fila;
    }
    return filas;
}

// A row of cells read by the column choice into a statement line; false for a blank row.
// `celda` gives a column's text (columns from 1).
bool LineaDeCeldas(const ColumnasExtracto& c, int linea, int columnas, const std::function<QString(int)>& celda,
                   const std::function<QDate(int)>& fechaNumerica, LineaExtractoBancario& r, const QString& donde)
{
    // A row is blank when no chosen column inside the row's width has text; a column number of 0
    // means not chosen. Blank rows return before the width check, so a short empty row never
    // fails.
    bool vacia = true;
    for (int col : {c.fecha, c.referencia, c.descripcion, c.credito, c.debito, c.saldo})
        if (col > 0 && col <= columnas && !celda(col).trimmed().isEmpty())
            vacia = false;
    if (vacia)
        return false;
    // Only a non-blank row must be wide enough for every chosen column. For example, a 4-field row
    // with the balance chosen in column 6 throws.
    const int mayor = std::max({c.fecha, c.referencia, c.descripcion, c.credito, c.debito, c.saldo});
    if (mayor > columnas)
        throw ErrorExtracto(QStringLiteral("%1 %2: tiene %3 columnas y la elección de columnas de la cuenta usa la columna %4; "
                                           "revise las columnas del extracto")
                                .arg(donde)
                                .arg(linea)
                                .arg(columnas)
                                .arg(mayor));
    r = LineaExtractoBancario{};
    r.linea = linea;
    const QString fecha = celda(c.fecha).trimmed();
    r.fecha = FechaDeExtracto(fecha, c.formatoFecha);
    // The numeric fallback is tried only when the text fails to parse as a date; the CSV reader
    // passes none.
    if (!r.fecha.isValid() && fechaNumerica)
        r.fecha = fechaNumerica(c.fecha);
    if (!r.fecha.isValid())
        throw ErrorExtracto(QStringLiteral("%1 %2: la fecha '%3' no es una fecha").arg(donde).arg(linea).arg(fecha));
    if (c.referencia > 0)
        r.referencia = celda(c.referencia).trimmed();
    if (c.descripcion > 0)
        r.descripcion = celda(c.descripcion).trimmed();
    // An unchosen column or an empty cell counts as 0. Any other text must pass CentavosDeTexto,
    // or the error names the row, the field and the text.
    auto monto = [&](int col, const char* que) -> qint64 {
        if (col <= 0)
            return 0;
        const QString t = celda(col).trimmed();
        if (t.isEmpty())
            return 0;
        const auto v = CentavosDeTexto(t);
        if (!v)
            throw ErrorExtracto(QStringLiteral("%1 %2: el %3 '%4' no es un monto").arg(donde).arg(linea).arg(QString::fromUtf8(que), t));
        return *v;
    };
    // Either column may carry a sign. For example, a credit cell of "-250.00" with an empty debit
    // gives credito=-25000, so the line gets credito 0 and debito 25000.
    const qint64 credito = monto(c.credito, "crédito");
    const qint64 debito = monto(c.debito, "débito");
    // One signed amount column: a negative credit is a debit.
    r.credito = (credito > 0 ? credito : 0) + (debito < 0 ? -debito : 0);
    r.debito = (debito > 0 ? debito : 0) + (credito < 0 ? -credito : 0);
    // The balance stays unset, not 0, when its column is unchosen or its cell is empty.
    // TerminarExtracto relies on that difference.
    if (c.saldo > 0 && !celda(c.saldo).trimmed().isEmpty())
        r.saldo = monto(c.saldo, "saldo");
    return true;
}

QString TextoFecha(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

// Formats from the magnitude so that the sign appears once. For example, -123456 gives "-1234.56"
// and 5 gives "0.05".
QString TextoCentavos(qint64 c)
{
    const QString signo = c < 0 ? QStringLiteral("-") : QString();
    const qint64 a = c < 0 ? -c : c;
    return signo + QString::number(a / 100) + QLatin1Char('.') + QStringLiteral("%1").arg(a % 100, 2, 10, QLatin1Char('0'));
}

// Tabs and line breaks become spaces because ComandosLineasExtracto separates fields with tabs and
// lines with newlines.
QString Limpio(QString t)
{
    t.replace(QLatin1Char('\t'), QLatin1Char(' '));
    t.replace(QLatin1Char('\n'), QLatin1Char(' '));
    t.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return t.trimmed();
}

} // namespace

// The file name and sum are always set, and an empty statement is rejected.
ExtractoBancario TerminarExtracto(ExtractoBancario e, const QString& ruta)
{
    e.archivo = QFileInfo(ruta).fileName();
    e.suma = SumaDe(ruta);
    if (e.lineas.isEmpty())
        throw ErrorExtracto(QStringLiteral("El archivo %1 no tiene movimientos").arg(e.archivo));
    // Balances are derived only when the reader gave neither. The order is judged from the first
    // and last dates alone. For example, if the oldest line shows a balance of 1000.00 after a
    // credit of 200.00, the opening balance is 100000-20000+0 = 80000 cents (800.00).
    if (!e.saldoInicial && !e.saldoFinal) {
        QList<LineaExtractoBancario> enOrden = e.lineas;
        // A statement written newest first runs its balance the other way.
        if (enOrden.first().fecha > enOrden.last().fecha)
            std::reverse(enOrden.begin(), enOrden.end());
        // Both end lines must carry a balance; otherwise both balances stay unset.
        if (enOrden.first().saldo && enOrden.last().saldo) {
            e.saldoInicial = *enOrden.first().saldo - enOrden.first().credito + enOrden.first().debito;
            e.saldoFinal = *enOrden.last().saldo;
        }
    }
    return e;
}

// Returns the amount in cents, or nullopt when the text is not an amount.
std::optional<qint64> CentavosDeTexto(const QString& texto)
{
    QString t = texto.trimmed();
    bool negativo = false;
    // Steps in order: enclosing parentheses negate; a "GTQ", "USD", "Q" or "$" prefix is removed;
    // a leading or trailing minus flips the sign; commas and spaces are removed; what remains must
    // be digits with at most two decimals.
    if (t.startsWith(QLatin1Char('(')) && t.endsWith(QLatin1Char(')'))) {
        negativo = true;
        t = t.mid(1, t.size() - 2).trimmed();
    }
    for (const char* moneda : {"GTQ", "USD", "Q", "$"})
        if (t.startsWith(QLatin1String(moneda), Qt::CaseInsensitive))
            t = t.mid(qsizetype(qstrlen(moneda))).trimmed();
    if (t.startsWith(QLatin1Char('-'))) {
        negativo = !negativo;
        t = t.mid(1).trimmed();
    } else if (t.endsWith(QLatin1Char('-'))) {
        negativo = !negativo;
        t.chop(1);
    }
    // A comma is always treated as grouping. "1,500.5" therefore reads as 150050 cents, "12,50"
    // reads as 1250 whole units, and "1.234,56" fails because it has five decimals.
    t.remove(QLatin1Char(','));
    t.remove(QLatin1Char(' '));
    static const QRegularExpression forma(QStringLiteral("^(\\d+)(?:\\.(\\d{1,2}))?$"));
    const QRegularExpressionMatch m = forma.match(t);
    // At most 13 integer digits are accepted, which keeps the multiplication by 100 inside qint64.
    if (!m.hasMatch() || m.captured(1).size() > 13)
        return std::nullopt;
    // One decimal is padded, so ".5" counts as 50 cents. For example, "(Q 1,500.5)" gives
    // -(150000+50) = -150050.
    const QString decimales = m.captured(2).leftJustified(2, QLatin1Char('0'));
    const qint64 c = m.captured(1).toLongLong() * 100 + decimales.toLongLong();
    return negativo ? -c : c;
}

QDate FechaDeExtracto(const QString& texto, const QString& formato)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return {};
    // Qt reads "yy" as a year in the 1900s, so the helper adds a century to a year before 2000
    // when the format has no "yyyy". For example, "05/03/24" with "dd/MM/yy" gives 2024-03-05.
    auto siglo = [](QDate d, const QString& f) {
        // Two-digit years are this century's.
        if (d.isValid() && !f.contains(QLatin1String("yyyy")) && d.year() < 2000)
            d = d.addYears(100);
        return d;
    };
    // A stored format is the only one tried. Without one, the formats are tried in order and the
    // first valid date wins, so "03/05/2024" is read day first as 3 May. "MMM" uses the C locale's
    // English month abbreviations.
    if (!formato.isEmpty())
        return siglo(QLocale::c().toDate(t, formato), formato);
    for (const char* f : {"dd/MM/yyyy", "d/M/yyyy", "yyyy-MM-dd", "dd-MM-yyyy", "d-M-yyyy", "dd.MM.yyyy", "yyyyMMdd", "dd-MMM-yyyy",
                          "dd/MM/yy", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd HH:mm:ss"}) {
        const QDate d = siglo(QLocale::c().toDate(t, QLatin1String(f)), QLatin1String(f));
        if (d.isValid())
            return d;
    }
    return {};
}

// Columns are numbered from 1, and the data starts on the row after the header row `fila`.
ColumnasExtracto ReconocerColumnas(const QStringList& encabezado, int fila)
{
    ColumnasExtracto c;
    c.filaInicial = fila + 1;
    for (int i = 0; i < encabezado.size(); ++i) {
        const QString n = Normal(encabezado[i]);
        auto es = [&](std::initializer_list<const char*> nombres) {
            return std::any_of(nombres.begin(), nombres.end(), [&](const char* x) { return n == QLatin1String(x); });
        };
        int* destino = nullptr;
        if (es({"fecha", "fechaoperacion", "fechacontable", "date"}))
            destino = &c.fecha;
        else if (es({"referencia", "boleta", "documento", "nodocumento", "numero", "reference"}))
            destino = &c.referencia;
        else if (es({"descripcion", "concepto", "detalle", "description"}))
            destino = &c.descripcion;
        else if (es({"credito", "creditos", "abono", "abonos", "deposito", "depositos", "credit"}))
            destino = &c.credito;
        else if (es({"debito", "debitos", "cargo", "cargos", "retiro", "retiros", "debit"}))
            destino = &c.debito;
        else if (es({"saldo", "balance"}))
            destino = &c.saldo;
        // For each field, the first header that matches wins, and later duplicates are ignored.
        if (destino && *destino == 0)
            *destino = i + 1;
    }
    // An incomplete choice is returned as an empty ColumnasExtracto, so the caller sees nothing
    // chosen rather than part of a choice.
    if (!c.elegidas())
        return ColumnasExtracto{};
    return c;
}

// These are the formats that need a column choice; OFX and camt files carry their own structure.
bool ExtractoConColumnas(const QString& ruta)
{
    const QString s = QFileInfo(ruta).suffix().toLower();
    return s == QLatin1String("xlsx") || s == QLatin1String("csv") || s == QLatin1String("txt");
}

// For a workbook, the header is the first 60 cells of row 1 with trailing blank cells removed. For
// other files, it is the first parsed CSV row, whatever filaInicial says.
QStringList EncabezadoExtracto(const QString& ruta)
{
    if (QFileInfo(ruta).suffix().compare(QLatin1String("xlsx"), Qt::CaseInsensitive) == 0) {
        try {
            LibroXlsx libro(ruta);
            QStringList r;
            for (int col = 1; col <= 60; ++col)
                r << libro.texto(1, col);
            while (!r.isEmpty() && r.last().trimmed().isEmpty())
                r.removeLast();
            return r;
        } catch (const ErrorHoja& e) {
            throw ErrorExtracto(e.texto());
        }
    }
    const QList<FilaCsv> filas = PartirCsv(TextoDe(ruta));
    return filas.isEmpty() ? QStringList() : filas.first().campos;
}

ExtractoBancario LeerExtractoCsv(const QString& ruta, const ColumnasExtracto& columnas)
{
    if (!columnas.elegidas())
        throw ErrorExtracto(QStringLiteral("Elija las columnas del extracto (al menos la fecha y el crédito)"));
    ExtractoBancario e;
    e.formato = QStringLiteral("CSV");
    // Rows are skipped by the line on which they start. Blank rows are skipped, and reading
    // continues after them.
    for (const FilaCsv& f : PartirCsv(TextoDe(ruta))) {
        if (f.linea < columnas.filaInicial)
            continue;
        LineaExtractoBancario l;
        if (LineaDeCeldas(columnas, f.linea, int(f.campos.size()), [&](int col) { return f.campos.value(col - 1); }, {}, l,
                          QStringLiteral("Línea")))
            e.lineas << l;
    }
    return TerminarExtracto(e, ruta);
}

ExtractoBancario LeerExtractoXlsx(const QString& ruta, const ColumnasExtracto& columnas)
{
    if (!columnas.elegidas())
        throw ErrorExtracto(QStringLiteral("Elija las columnas del extracto (al menos la fecha y el crédito)"));
    ExtractoBancario e;
    e.formato = QStringLiteral("XLSX");
    try {
        LibroXlsx libro(ruta);
        // The columns the sheet holds: those of its header row (or of the first data row).
        int columnas_hoja = 0;
        // The sheet's width is the last non-empty column among the first 200, looking at the row
        // before filaInicial (row 1 at least) and at filaInicial itself. For example, filaInicial
        // 1 looks at row 1 twice.
        const int filaTitulos = std::max(1, columnas.filaInicial - 1);
        for (int col = 1; col <= 200; ++col)
            if (!libro.vacia(filaTitulos, col) || !libro.vacia(columnas.filaInicial, col))
                columnas_hoja = col;
        // Reading stops at the first blank row, so in a workbook a gap ends the statement.
        for (int fila = columnas.filaInicial;; ++fila) {
            LineaExtractoBancario l;
            const bool hay = LineaDeCeldas(
                columnas, fila, columnas_hoja, [&](int col) { return libro.texto(fila, col); },
                [&](int col) {
                    // A date kept as the spreadsheet's day number.
                    try {
                        const double dia = libro.real(fila, col);
                        // The cell is read as a spreadsheet day count from 1899-12-30. Only values
                        // between 20000 and 80000 are taken, roughly the mid-1950s to 2119. A text
                        // cell makes real throw, which leaves the date invalid, so LineaDeCeldas
                        // reports the date.
                        if (dia > 20000 && dia < 80000)
                            return QDate(1899, 12, 30).addDays(qint64(dia));
                    } catch (const ErrorHoja&) {
                    }
                    return QDate();
                },
                l, QStringLiteral("Fila"));
            if (!hay)
                break;
            e.lineas << l;
        }
    } catch (const ErrorHoja& error) {
        throw ErrorExtracto(error.texto());
    }
    return TerminarExtracto(e, ruta);
}

ExtractoBancario LeerExtracto(const QString& ruta, const ColumnasExtracto& columnas)
{
    // The suffix is compared in lowercase. The column choice is ignored for OFX, QFX and XML.
    if (!QFileInfo::exists(ruta))
        throw ErrorExtracto(QStringLiteral("No existe el archivo %1").arg(QDir::toNativeSeparators(ruta)));
    const QString s = QFileInfo(ruta).suffix().toLower();
    if (s == QLatin1String("xlsx"))
        return LeerExtractoXlsx(ruta, columnas);
    if (s == QLatin1String("csv") || s == QLatin1String("txt"))
        return LeerExtractoCsv(ruta, columnas);
    if (s == QLatin1String("ofx") || s == QLatin1String("qfx"))
        return LeerExtractoOfx(ruta);
    if (s == QLatin1String("xml"))
        return LeerExtractoCamt(ruta);
    throw ErrorExtracto(QStringLiteral("El archivo %1 no es un extracto que se pueda leer: use .xlsx, .csv, .ofx o .xml (camt.053)")
                            .arg(QFileInfo(ruta).fileName()));
}

// ----- with the server ------------------------------------------------------------------------------

ColumnasExtracto ColumnasDeCuenta(qint64 cuenta)
{
    // When the account has no stored row, a default ColumnasExtracto is returned. A database
    // failure becomes ErrorBD.
    ColumnasExtracto c;
    const QString error = DbGateway::Intentar([&] {
        Resultado r = DbGateway::Ejecutar(ComandoSql(QStringLiteral("Exec zevGetExtractosBancarios @Opcion='05'"), QStringLiteral(", "))
                                              .numero("IdBancoCuenta", cuenta));
        if (r.fin())
            return;
        c.fecha = int(r.entero(QStringLiteral("Fecha")));
        c.referencia = int(r.entero(QStringLiteral("Referencia")));
        c.descripcion = int(r.entero(QStringLiteral("Descripcion")));
        c.credito = int(r.entero(QStringLiteral("Credito")));
        c.debito = int(r.entero(QStringLiteral("Debito")));
        c.saldo = int(r.entero(QStringLiteral("Saldo")));
        c.filaInicial = int(r.entero(QStringLiteral("FilaInicial")));
        // A Null format reads as empty, which makes FechaDeExtracto try its list of formats.
        c.formatoFecha = r.textoONulo(QStringLiteral("FormatoFecha"));
    });
    if (!error.isEmpty())
        throw ErrorBD(error);
    return c;
}

QString ComandoGuardarColumnas(qint64 cuenta, const ColumnasExtracto& c, const QString& usuario)
{
    return ComandoSql(QStringLiteral("Exec zevSetExtractosBancarios @Opcion='05'"), QStringLiteral(", "))
        .numero("IdBancoCuenta", cuenta)
        .numero("ColFecha", c.fecha)
        .numero("ColReferencia", c.referencia)
        .numero("ColDescripcion", c.descripcion)
        .numero("ColCredito", c.credito)
        .numero("ColDebito", c.debito)
        .numero("ColSaldo", c.saldo)
        .numero("FilaInicial", c.filaInicial)
        .texto("FormatoFecha", c.formatoFecha)
        .texto("IdUsuario", usuario);
}

QString GuardarColumnas(qint64 cuenta, const ColumnasExtracto& c, const QString& usuario)
{
    QString rechazo;
    // Returns TextoRechazo's reading of the procedure's result; a failure to reach the database is
    // thrown instead.
    const QString error = DbGateway::Intentar([&] { rechazo = TextoRechazo(DbGateway::Ejecutar(ComandoGuardarColumnas(cuenta, c, usuario))); });
    if (!error.isEmpty())
        throw ErrorBD(error);
    return rechazo;
}

// The balances are appended as decimal units through TextoCentavos, or as NULL when unknown.
QString ComandoEmpezarExtracto(const ExtractoBancario& e, qint64 cuenta, const QString& usuario)
{
    ComandoSql c(QStringLiteral("Exec zevSetExtractosBancarios @Opcion='01'"), QStringLiteral(", "));
    c.numero("IdBancoCuenta", cuenta).texto("Archivo", e.archivo).texto("Suma", e.suma).texto("Formato", e.formato);
    c.fecha("Desde", e.desde).fecha("Hasta", e.hasta);
    QString t = c.comando();
    t += QStringLiteral(", @SaldoInicial=") + (e.saldoInicial ? TextoCentavos(*e.saldoInicial) : Sql::Nulo());
    t += QStringLiteral(", @SaldoFinal=") + (e.saldoFinal ? TextoCentavos(*e.saldoFinal) : Sql::Nulo());
    return t + QStringLiteral(", @IdUsuario=") + Sql::Texto(usuario);
}

// Each line becomes tab-separated fields: line number, date, reference cut to 100 characters,
// description cut to 200, credit, debit and balance (empty when unknown). The lines are joined by
// newlines into the single Lineas text of each '02' command.
QStringList ComandosLineasExtracto(const ExtractoBancario& e, qint64 id, int largo)
{
    QStringList comandos;
    QStringList bloque;
    qsizetype tamano = 0;
    auto cerrar = [&] {
        if (bloque.isEmpty())
            return;
        comandos << ComandoSql(QStringLiteral("Exec zevSetExtractosBancarios @Opcion='02'"), QStringLiteral(", "))
                        .numero("IdExtracto", id)
                        .texto("Lineas", bloque.join(QLatin1Char('\n')));
        bloque.clear();
        tamano = 0;
    };
    for (const LineaExtractoBancario& l : e.lineas) {
        const QString texto = QStringList{QString::number(l.linea),
                                          TextoFecha(l.fecha),
                                          Limpio(l.referencia).left(100),
                                          Limpio(l.descripcion).left(200),
                                          TextoCentavos(l.credito),
                                          TextoCentavos(l.debito),
                                          l.saldo ? TextoCentavos(*l.saldo) : QString()}
                                  .join(QLatin1Char('\t'));
        // A block is closed before the next line would push its size plus 200 past `largo`; the
        // 200 leaves room for the text around it. For example, with largo 1000, a block of 750 and
        // a line of 60, 1010 > 1000 starts a new block. A single line longer than that still goes
        // alone into its own block.
        if (tamano + texto.size() + 200 > largo)
            cerrar();
        bloque << texto;
        // Each quote is counted twice because Sql::Texto doubles it; the +1 is the joining
        // newline.
        tamano += texto.size() + texto.count(QLatin1Char('\'')) + 1;
    }
    cerrar();
    return comandos;
}

// The order is start ('01'), which returns IdExtracto, then each block ('02'), then the close
// ('03'). The first non-empty rejection ends the load and is returned.
QString ImportarExtracto(const ExtractoBancario& e, qint64 cuenta, const QString& usuario)
{
    QString rechazo;
    qint64 abierto = 0;   // a statement loading, to throw away if the import stops
    const QString error = DbGateway::Intentar([&] {
        Resultado r = DbGateway::Ejecutar(ComandoEmpezarExtracto(e, cuenta, usuario));
        rechazo = TextoRechazo(r);
        if (!rechazo.isEmpty())
            return;
        abierto = r.entero(QStringLiteral("IdExtracto"));
        for (const QString& comando : ComandosLineasExtracto(e, abierto)) {
            rechazo = TextoRechazo(DbGateway::Ejecutar(comando));
            if (!rechazo.isEmpty())
                return;
        }
        // The close keeps the statement or throws it away itself.
        const qint64 id = std::exchange(abierto, 0);
        // `abierto` is cleared before the close is sent, so a failure during the close does not
        // also send '04'.
        rechazo = TextoRechazo(DbGateway::Ejecutar(QStringLiteral("Exec zevSetExtractosBancarios @Opcion='03', @IdExtracto=") + Sql::Numero(id)));
    });
    // If loading stopped after the start, through a rejection or a database error, the statement
    // is discarded with '04' in a separate operation, and that operation's own failure is ignored.
    if (abierto != 0)
        DbGateway::Intentar([&] { DbGateway::Ejecutar(QStringLiteral("Exec zevSetExtractosBancarios @Opcion='04', @IdExtracto=") + Sql::Numero(abierto)); });
    if (!error.isEmpty())
        throw ErrorBD(error);
    return rechazo;
}

QString ComandoPareo(qint64 cuenta, int dias)
{
    return ComandoSql(QStringLiteral("Exec zevGetExtractosBancarios @Opcion='01'"), QStringLiteral(", ")).numero("IdBancoCuenta", cuenta).numero("Dias", dias);
}

QString ComandoPropuestas(qint64 cuenta, int dias)
{
    return ComandoSql(QStringLiteral("Exec zevGetExtractosBancarios @Opcion='02'"), QStringLiteral(", ")).numero("IdBancoCuenta", cuenta).numero("Dias", dias);
}

QString ComandoRegistrarRecibo(qint64 linea, const QString& serie, qint64 numero)
{
    return ComandoSql(QStringLiteral("Exec zevSetExtractosBancarios @Opcion='06'"), QStringLiteral(", "))
        .numero("IdLinea", linea)
        .texto("Cxc_Transaccion", serie)
        .numero("Numero", numero);
}

// Returns one result per deposit. `antes(i, total)` is called before each deposit, and false stops
// the loop, returning the results so far.
QList<ResultadoPropuesta> ConciliarPropuestas(qint64 cuenta, int dias, const QString& usuario,
                                              const std::function<bool(int, int)>& antes)
{
    struct Deposito {
        ResultadoPropuesta r;
        bool propuesta = false;
        QString motivo;
        QList<QPair<QString, QString>> recibos;
    };
    QList<Deposito> depositos;
    QString error = DbGateway::Intentar([&] {
        // Every proposal is read into memory in one operation before anything is changed.
        for (Resultado r = DbGateway::Ejecutar(ComandoPropuestas(cuenta, dias)); !r.fin(); r.siguiente()) {
            const QString id = r.texto(QStringLiteral("IdMovimiento"));
            // A new deposit starts whenever IdMovimiento differs from the previous row's, so a
            // deposit's rows must be adjacent to be grouped. A row with a Null Cxc_Transaccion
            // adds no receipt.
            if (depositos.isEmpty() || depositos.last().r.deposito != id) {
                Deposito d;
                d.r.deposito = id;
                d.r.boleta = r.textoONulo(QStringLiteral("Boleta"));
                d.propuesta = r.texto(QStringLiteral("Resultado")) == QLatin1String("PROPUESTA");
                d.motivo = r.textoONulo(QStringLiteral("Motivo"));
                depositos << d;
            }
            if (!r.esNulo(QStringLiteral("Cxc_Transaccion")))
                depositos.last().recibos.append({r.texto(QStringLiteral("Cxc_Transaccion")), r.texto(QStringLiteral("Numero"))});
        }
    });
    if (!error.isEmpty())
        throw ErrorBD(error);

    QList<ResultadoPropuesta> resultados;
    for (int i = 0; i < depositos.size(); ++i) {
        if (antes && !antes(i, int(depositos.size())))
            break;
        Deposito& d = depositos[i];
        if (!d.propuesta) {
            d.r.resultado = QStringLiteral("SIN PROPUESTA UNICA");
            resultados << d.r;
            continue;
        }
        QList<QPair<QString, QString>> amarrados;
        // Each deposit runs in its own operation, so a database error is stored as that deposit's
        // result and the loop goes on to the next deposit.
        error = DbGateway::Intentar([&] {
            auto rechazo = [&](const QString& comando) {
                Resultado r = DbGateway::Ejecutar(comando);
                return TextoRechazo(r);
            };
            QString motivo = rechazo(ComandosConciliacion::Comprobar(QStringLiteral("31"), d.r.deposito));
            // The order is check with "31", then tie each receipt, stopping at the first
            // rejection, then confirm. Any rejection unties the receipts tied in this pass and
            // becomes the result.
            for (int k = 0; motivo.isEmpty() && k < d.recibos.size(); ++k) {
                motivo = rechazo(ComandosConciliacion::Amarrar(d.r.deposito, d.recibos[k].first, d.recibos[k].second, usuario));
                if (motivo.isEmpty())
                    amarrados << d.recibos[k];
            }
            if (motivo.isEmpty())
                motivo = rechazo(ComandosConciliacion::Confirmar(d.r.deposito));
            if (!motivo.isEmpty()) {
                // The deposit as it was before this pass.
                for (const auto& [serie, numero] : std::as_const(amarrados))
                    DbGateway::Ejecutar(ComandosConciliacion::Desamarrar(d.r.deposito, serie, numero));
                d.r.resultado = motivo;
                return;
            }
            d.r.resultado = QStringLiteral("CONCILIADO");
            d.r.conciliado = true;
        });
        if (!error.isEmpty())
            d.r.resultado = error;
        resultados << d.r;
    }
    return resultados;
}
