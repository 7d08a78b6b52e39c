/*
 * Writes a table of headers, per-column format texts, hidden flags and rows into an .xlsx workbook
 * through libxlsxwriter, reading cell texts as numbers or dates on the way. Cells come through a
 * CeldasHoja, each either a text or a variant, and FilasDeTabla serves a TablaHoja's own rows that
 * way. EscribirLibro gives each column one spreadsheet format translated from the program's format
 * text and fits column widths from a sample of rows. It then writes the header row and every row
 * in order, and renames a temporary file beside the target into place. TablaDeTexto, NombreLibro
 * and EscribirLibroTemporal prepare the input and the destination around it.
 */
#include "data/HojaCalculo.h"

#include "kit/Dialogos.h"
#include "data/Formato.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QStringEncoder>
#include <QTemporaryFile>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <memory>
#include <xlsxwriter.h>

namespace {

// The largest sheet a workbook holds.
constexpr int MaxFilas = 1048576;
constexpr int MaxColumnas = 16384;
// Texts are cut to this many UTF-16 units before they are written.
constexpr int MaxTexto = 32767;
// Rows sampled to fit the column widths.
constexpr int FilasMuestra = 500;

// The letters that make a format text a date format, in either case; "n" is the program's letter
// for minutes.
bool EsLetraFecha(QChar c)
{
    const QChar l = c.toLower();
    return l == QLatin1Char('d') || l == QLatin1Char('m') || l == QLatin1Char('y') || l == QLatin1Char('h') ||
           l == QLatin1Char('n') || l == QLatin1Char('s');
}

// Any such letter anywhere makes a format a date format, so a number format is read as one only
// when its literal text has no d, m, y, h, n or s.
bool EsPatronFecha(const QString& patron)
{
    if (patron.compare(QLatin1String("Short Date"), Qt::CaseInsensitive) == 0)
        return true;
    for (QChar c : patron)
        if (EsLetraFecha(c))
            return true;
    return false;
}

// A date format whose day comes before its month ("dd-mm-yyyy", "Short Date" where the
// workstation writes the day first): its texts are read day first.
bool DiaAntesQueMes(QString patron)
{
    if (patron.compare(QLatin1String("Short Date"), Qt::CaseInsensitive) == 0)
        patron = QLocale().dateFormat(QLocale::ShortFormat);
    // Only the first d and the first m count: "dd-mm-yyyy" is day first, "mm/dd/yyyy" is not, and
    // a format missing either letter is not.
    const qsizetype d = patron.indexOf(QLatin1Char('d'), 0, Qt::CaseInsensitive);
    const qsizetype m = patron.indexOf(QLatin1Char('m'), 0, Qt::CaseInsensitive);
    return d >= 0 && m >= 0 && d < m;
}

// A literal character of a spreadsheet format, quoted unless the format language takes it as is.
QString Literal(QChar c)
{
    // Characters the spreadsheet format language takes as written. A double quote is escaped with
    // a backslash, and any other character is quoted, so k becomes "k".
    static const QString libres = QStringLiteral("$-+/():!^&'~{}<>= ,.");
    if (libres.contains(c))
        return QString(c);
    if (c == QLatin1Char('"'))
        return QStringLiteral("\\\"");
    return QStringLiteral("\"") + c + QLatin1Char('"');
}

// Translates a date format letter by letter. "Short Date" becomes the workstation's short date
// with a four-digit year, and both markers become "AM/PM". n runs become m, years take two or four
// letters, d and m take up to four, and h and s up to two. Example: "dd-mm-yyyy hh:nn AMPM" gives
// "dd-mm-yyyy hh:mm AM/PM". Other characters go through Literal.
QString FormatoFecha(QString patron)
{
    if (patron.compare(QLatin1String("Short Date"), Qt::CaseInsensitive) == 0) {
        patron = QLocale().dateFormat(QLocale::ShortFormat);
        patron.replace(QRegularExpression(QStringLiteral("y+")), QStringLiteral("yyyy"));
    }
    QString r;
    for (int i = 0; i < patron.size();) {
        if (patron.mid(i, 4).compare(QLatin1String("ampm"), Qt::CaseInsensitive) == 0 ||
            patron.mid(i, 5).compare(QLatin1String("am/pm"), Qt::CaseInsensitive) == 0) {
            r += QLatin1String("AM/PM");
            // Advances by the length of the marker found: five for "am/pm" and four for "ampm".
            i += patron.mid(i, 5).compare(QLatin1String("am/pm"), Qt::CaseInsensitive) == 0 ? 5 : 4;
            continue;
        }
        const QChar c = patron[i];
        if (EsLetraFecha(c)) {
            int n = 1;
            while (i + n < patron.size() && patron[i + n].toLower() == c.toLower())
                ++n;
            // Minutes are "n" in the program's language and "m" after an hour in the spreadsheet's.
            const QChar l = c.toLower() == QLatin1Char('n') ? QLatin1Char('m') : c.toLower();
            int largo = std::min(n, 2);
            if (l == QLatin1Char('y'))
                largo = n <= 2 ? 2 : 4;
            else if (l == QLatin1Char('m') || l == QLatin1Char('d'))
                largo = std::min(n, 4);
            r += QString(largo, l);
            i += n;
            continue;
        }
        r += Literal(c);
        ++i;
    }
    return r;
}

// Keeps "#", "0" and "%" as digit places and passes the rest through Literal, so "#,##0.00 kg"
// gives #,##0.00 "k""g".
QString FormatoNumero(const QString& patron)
{
    QString r;
    for (QChar c : patron)
        r += (c == QLatin1Char('#') || c == QLatin1Char('0') || c == QLatin1Char('%')) ? QString(c) : Literal(c);
    return r;
}

// Spreadsheet date serial: whole days counted from 1899-12-30 plus the fraction of the day, so
// 2024-01-01 12:00 gives 45292.5.
double SerieDeFecha(const QDateTime& f)
{
    static const QDate origen(1899, 12, 30);
    return double(origen.daysTo(f.date())) + f.time().msecsSinceStartOfDay() / 86400000.0;
}

// How one column is written.
struct Columna {
    lxw_format* formato = nullptr;
    bool texto = false;        // "@": everything as text
    bool fecha = false;        // a date format
    bool diaMes = false;       // a date format with the day before the month number
    QString patron;
};

// Owns the libxlsxwriter workbook: the destructor closes one still open, and cerrar closes it and
// reports the result. In constant-memory mode the library flushes rows as later ones start, using
// the given folder for scratch files, so cells must be written row after row in order.
class Libro {
public:
    Libro(const QByteArray& archivo, const QByteArray& temporal)
    {
        lxw_workbook_options opciones{};
        opciones.constant_memory = LXW_TRUE;
        opciones.tmpdir = const_cast<char*>(temporal.constData());
        libro_ = workbook_new_opt(archivo.constData(), &opciones);
    }
    ~Libro()
    {
        if (libro_)
            workbook_close(libro_);
    }
    lxw_workbook* libro() const { return libro_; }
    lxw_error cerrar()
    {
        // The pointer is cleared so that the destructor does not close the workbook a second time.
        const lxw_error e = workbook_close(libro_);
        libro_ = nullptr;
        return e;
    }

private:
    lxw_workbook* libro_ = nullptr;
};

QString TextoError(lxw_error e) { return QString::fromUtf8(lxw_strerror(e)); }

} // namespace

// The widest of the headers, formats, hidden flags and rows; rows may differ in length.
int TablaHoja::columnas() const
{
    qsizetype n = std::max(encabezados.size(), formatos.size());
    n = std::max(n, ocultas.size());
    for (const auto& f : filas)
        n = std::max(n, f.size());
    return int(n);
}

void TablaHoja::setFormato(int columna, const QString& patron)
{
    // Pads the list with empty formats up to the column, so earlier columns stay unformatted.
    while (formatos.size() <= columna)
        formatos << QString();
    formatos[columna] = patron;
}

void TablaHoja::setOculta(int columna, bool oculta)
{
    // Pads with visible columns up to the one being set.
    while (ocultas.size() <= columna)
        ocultas << false;
    ocultas[columna] = oculta;
}

// Reads tab-separated text, one row per line: the first line holds the headers and every other
// line is a row of string cells. CRLF endings lose their \r, and trailing empty lines are dropped,
// so a final newline adds no row. An empty line inside the text gives a row with one empty cell,
// and empty text gives an empty table.
TablaHoja TablaDeTexto(const QString& texto)
{
    TablaHoja t;
    QStringList lineas = texto.split(QLatin1Char('\n'));
    for (QString& l : lineas)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    while (!lineas.isEmpty() && lineas.last().isEmpty())
        lineas.removeLast();
    for (int i = 0; i < lineas.size(); ++i) {
        const QStringList celdas = lineas[i].split(QLatin1Char('\t'));
        if (i == 0) {
            t.encabezados = celdas;
            continue;
        }
        QVector<QVariant> fila;
        fila.reserve(celdas.size());
        for (const QString& c : celdas)
            fila << QVariant(c);
        t.filas << fila;
    }
    return t;
}

QString FormatoExcel(const QString& patron)
{
    // Empty and "@" pass through unchanged; "@" is the spreadsheet's text format.
    if (patron.isEmpty() || patron == QLatin1String("@"))
        return patron;
    return EsPatronFecha(patron) ? FormatoFecha(patron) : FormatoNumero(patron);
}

// Reads a cell text as a number only when nothing would be lost. It takes optional spaces and
// sign, integer digits with optional comma grouping, and an optional point with at least one digit
// after it, and nothing else. "1,234.50" gives 1234.5, while "12,34", "1234,567", "5.", "00125"
// and anything with more than fifteen significant digits stay text. On false, numero is left
// untouched.
bool NumeroDeTexto(const QString& texto, double& numero)
{
    const QChar* p = texto.constData();
    qsizetype i = 0, n = texto.size();
    while (i < n && p[i].isSpace())
        ++i;
    while (n > i && p[n - 1].isSpace())
        --n;
    // Digits, sign and point copied without the thousands separators.
    char digitos[64];
    int largo = 0;
    // Only a minus is copied, so inicio is 1 exactly for negative numbers, which is how the sign
    // is told later.
    if (i < n && (p[i] == QLatin1Char('-') || p[i] == QLatin1Char('+'))) {
        if (p[i] == QLatin1Char('-'))
            digitos[largo++] = '-';
        ++i;
    }
    const int inicio = largo;
    int enteros = 0, grupo = -1;   // digits of the integer part; digits since the last comma
    for (; i < n; ++i) {
        const char16_t c = p[i].unicode();
        if (c >= u'0' && c <= u'9') {
            // At most 40 integer digits are taken; with the point and decimals stopping at 60
            // characters, the text stays inside the 64-character buffer.
            if (largo >= 40)
                return false;
            digitos[largo++] = char(c);
            ++enteros;
            // The first comma may follow one to three digits, and every later group must be
            // exactly three digits.
            if (grupo >= 0 && ++grupo > 3)
                return false;
        } else if (c == u',') {
            if (enteros == 0 || (grupo < 0 && enteros > 3) || (grupo >= 0 && grupo != 3))
                return false;
            grupo = 0;
        } else {
            break;
        }
    }
    // The group after the last comma must be complete, so "1,23" stays text.
    if (grupo >= 0 && grupo != 3)
        return false;
    int decimales = 0;
    if (i < n && p[i] == QLatin1Char('.')) {
        digitos[largo++] = '.';
        for (++i; i < n && p[i].unicode() >= u'0' && p[i].unicode() <= u'9' && largo < 60; ++i, ++decimales)
            digitos[largo++] = char(p[i].unicode());
        if (decimales == 0)
            return false;
    }
    // Anything left after the number, or no digit at all (as in "-" or "."), keeps the text.
    if (i != n || enteros + decimales == 0)
        return false;
    // Leading zeros would be lost: "00125" stays text ("0" and "0.5" are numbers).
    if (enteros > 1 && digitos[inicio] == '0')
        return false;
    // Significant digits run from the first non-zero digit and include trailing zeros, so
    // "0.0012300" has five.
    int significativas = 0;
    bool empezo = false;
    for (int k = inicio; k < largo; ++k) {
        if (digitos[k] >= '1' && digitos[k] <= '9')
            empezo = true;
        if (empezo && digitos[k] != '.')
            ++significativas;
    }
    if (significativas > 15)
        return false;
    // At most fifteen digits make an integer a double holds exactly; with at most 22 decimals
    // the power of ten is exact too, and one division rounds correctly, as reading the text does.
    if (decimales <= 22) {
        qint64 entero = 0;
        for (int k = inicio; k < largo; ++k)
            if (digitos[k] != '.')
                entero = entero * 10 + (digitos[k] - '0');
        if (entero < (qint64(1) << 53)) {
            static constexpr double potencias[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
            // Example: "-12.345" gives entero 12345 and 3 decimals, so 12345 / 1e3, negated.
            const double v = double(entero) / potencias[decimales];
            numero = inicio > 0 ? -v : v;
            return true;
        }
    }
    // More than 22 decimals: the standard parser reads the collected text, sign included.
    double v = 0;
    const auto res = std::from_chars(digitos, digitos + largo, v);
    if (res.ec != std::errc())
        return false;
    numero = v;
    return true;
}

namespace {

// Reads an unsigned number of 1 to `maximo` digits at `i`; -1 when there is none.
int LeerCifras(QStringView t, qsizetype& i, int minimo, int maximo)
{
    // Stops after maximo digits. The read fails when fewer than minimo digits were found or when
    // another digit follows, so "12345" read with a maximum of 4 fails instead of splitting. i
    // advances even when the read fails.
    int v = 0, n = 0;
    while (i < t.size() && n < maximo && t[i].unicode() >= u'0' && t[i].unicode() <= u'9') {
        v = v * 10 + (t[i].unicode() - u'0');
        ++i, ++n;
    }
    return n >= minimo && (i >= t.size() || !t[i].isDigit()) ? v : -1;
}

// The month (1..12) a name stands for: the English abbreviation, or the workstation's
// abbreviation or full name; 0 when none.
int MesDeNombre(QStringView nombre)
{
    // English abbreviations are checked first, after lower-casing and removing dots, so "Jan." is
    // January in any language.
    static const char* const ingles[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                         "jul", "aug", "sep", "oct", "nov", "dec"};
    QString n = nombre.toString().toLower();
    n.remove(QLatin1Char('.'));
    for (int m = 0; m < 12; ++m)
        if (n == QLatin1String(ingles[m]))
            return m + 1;
    // The workstation's names, read again only when its language changes.
    thread_local QString idioma;
    thread_local QStringList nombres;
    const QLocale local;
    if (idioma != local.name() || nombres.isEmpty()) {
        idioma = local.name();
        nombres.clear();
        for (int m = 1; m <= 12; ++m) {
            QString largo = local.monthName(m, QLocale::LongFormat).toLower();
            largo.remove(QLatin1Char('.'));
            // Each month adds its abbreviation and then its full name, so an index halves to the
            // month: index 3 is the second month's full name.
            nombres << AbreviaturaMes(m).toLower() << largo;
        }
    }
    const qsizetype i = nombres.indexOf(n);
    return i < 0 ? 0 : int(i / 2) + 1;
}

// The time of day after a date: " 13:45", " 13:45:10", "T13:45:10.123", " 01:45:10 PM".
bool LeerHora(QStringView t, qsizetype i, QTime& hora)
{
    // A date with nothing after it is midnight.
    if (i >= t.size()) {
        hora = QTime(0, 0);
        return true;
    }
    if (t[i] != QLatin1Char(' ') && t[i] != QLatin1Char('T'))
        return false;
    ++i;
    // The hour takes one or two digits, and minutes and seconds exactly two.
    const int h = LeerCifras(t, i, 1, 2);
    if (h < 0 || i >= t.size() || t[i] != QLatin1Char(':'))
        return false;
    ++i;
    const int mi = LeerCifras(t, i, 2, 2);
    int s = 0, ms = 0;
    if (mi < 0)
        return false;
    if (i < t.size() && t[i] == QLatin1Char(':')) {
        ++i;
        s = LeerCifras(t, i, 2, 2);
        if (s < 0)
            return false;
        if (i < t.size() && t[i] == QLatin1Char('.')) {
            ++i;
            const qsizetype desde = i;
            ms = LeerCifras(t, i, 1, 3);
            if (ms < 0)
                return false;
            // The fraction is scaled to milliseconds by its length: ".5" is 500 and ".12" is 120.
            for (qsizetype k = i - desde; k < 3; ++k)
                ms *= 10;
        }
    }
    int hora24 = h;
    const QStringView resto = t.mid(i).trimmed();
    if (!resto.isEmpty()) {
        QString marca = resto.toString().toLower();
        marca.remove(QLatin1Char('.'));
        marca.remove(QLatin1Char(' '));
        // Markers match in English or the workstation's language, ignoring case, dots and spaces,
        // so "p. m." is pm. With a marker the hour must be 1 to 12: 12 AM becomes 0, 12 PM stays
        // 12 and 1 PM becomes 13.
        const bool am = marca == QLatin1String("am") || marca == QLocale().amText().toLower().remove(QLatin1Char('.')).remove(QLatin1Char(' '));
        const bool pm = marca == QLatin1String("pm") || marca == QLocale().pmText().toLower().remove(QLatin1Char('.')).remove(QLatin1Char(' '));
        if ((!am && !pm) || h < 1 || h > 12)
            return false;
        hora24 = h % 12 + (pm ? 12 : 0);
    }
    hora = QTime(hora24, mi, s, ms);
    // QTime refuses hours above 23 and minutes or seconds above 59.
    return hora.isValid();
}

} // namespace

// Takes "2024-01-31" with exactly two-digit month and day, or a day of one or two digits and then
// "-", "/" or a space. After that comes a month name or, only when diaMes is set, a month number,
// then the same separator and a two- or four-digit year, optionally followed by a time. A numeric
// day-month date in a column without a day-first format therefore stays text.
bool FechaDeCelda(const QString& texto, bool diaMes, QDateTime& fecha)
{
    const QStringView t = QStringView(texto).trimmed();
    // Quick refusal of what cannot be a date: most texts of a sheet.
    if (t.size() < 8 || t.size() > 40 || !t[0].isDigit())
        return false;
    qsizetype i = 0;
    QDate dia;
    const int primero = LeerCifras(t, i, 1, 4);
    if (primero < 0 || i >= t.size())
        return false;
    const QChar separador = t[i];
    if (i == 4 && separador == QLatin1Char('-')) {
        // yyyy-MM-dd
        ++i;
        const int mes = LeerCifras(t, i, 2, 2);
        if (mes < 0 || i >= t.size() || t[i] != QLatin1Char('-'))
            return false;
        ++i;
        const int d = LeerCifras(t, i, 2, 2);
        if (d < 0)
            return false;
        dia = QDate(primero, mes, d);
    } else if (i <= 2 && (separador == QLatin1Char('-') || separador == QLatin1Char('/') || separador == QLatin1Char(' '))) {
        // Day, month and year.
        ++i;
        int mes = -1;
        // A month name is letters and dots, looked up by MesDeNombre: "05-Jan-24" gives 5 January
        // 2024.
        if (i < t.size() && t[i].isLetter()) {
            const qsizetype desde = i;
            while (i < t.size() && (t[i].isLetter() || t[i] == QLatin1Char('.')))
                ++i;
            mes = MesDeNombre(t.mid(desde, i - desde));
            if (mes == 0)
                return false;
        } else if (diaMes) {
            mes = LeerCifras(t, i, 1, 2);
        }
        if (mes < 0 || i >= t.size() || t[i] != separador)
            return false;
        ++i;
        const qsizetype desde = i;
        int anio = LeerCifras(t, i, 2, 4);
        // A three-digit year is refused; a two-digit year below 70 goes into the 2000s and the
        // rest into the 1900s, so 69 is 2069 and 70 is 1970.
        if (anio < 0 || i - desde == 3)
            return false;
        if (i - desde == 2)
            anio += anio < 70 ? 2000 : 1900;
        dia = QDate(anio, mes, primero);
    } else {
        return false;
    }
    QTime hora;
    // QDate refuses impossible days such as 31 February.
    if (!dia.isValid() || !LeerHora(t, i, hora))
        return false;
    fecha = QDateTime(dia, hora);
    return true;
}

namespace {

// The data rows of a table of values.
class FilasDeTabla : public CeldasHoja {
public:
    // Holds a reference to the table, so it must not outlive it; every cell is served as a value,
    // never as a text.
    explicit FilasDeTabla(const TablaHoja& tabla) : tabla_(tabla) {}
    int filas() const override { return int(tabla_.filas.size()); }
    int columnas(int fila) const override { return int(tabla_.filas[fila].size()); }
    // Only called for columns below columnas(fila), as the callers check.
    Celda celda(int fila, int columna) const override { return {nullptr, &tabla_.filas[fila][columna]}; }

private:
    const TablaHoja& tabla_;
};

} // namespace

bool EscribirLibro(const QString& ruta, const TablaHoja& tabla, QString* error)
{
    // The temporary adapter lives until this call returns.
    return EscribirLibro(ruta, tabla, FilasDeTabla(tabla), error);
}

// Checks the target, writes everything into a temporary workbook in the same folder, and renames
// it into place only after the workbook closed without error. On false, error receives a Spanish
// message when it is not null.
bool EscribirLibro(const QString& ruta, const TablaHoja& tabla, const CeldasHoja& celdas, QString* error)
{
    auto falla = [&](const QString& texto) {
        if (error)
            *error = texto;
        return false;
    };
    const QFileInfo destino(ruta);
    const QString nombre = QDir::toNativeSeparators(destino.absoluteFilePath());
    if (destino.fileName().isEmpty())
        return falla(QStringLiteral("Falta el nombre del archivo."));
    if (destino.isDir())
        return falla(QStringLiteral("%1 es una carpeta, no un archivo.").arg(nombre));
    const QDir carpeta = destino.absoluteDir();
    if (!carpeta.exists())
        return falla(QStringLiteral("La carpeta %1 no existe.").arg(QDir::toNativeSeparators(carpeta.path())));
    const int filas = celdas.filas();
    // Headers, formats and hidden flags can reach columns past the widest row.
    int columnas = int(std::max({tabla.encabezados.size(), tabla.formatos.size(), tabla.ocultas.size()}));
    for (int f = 0; f < filas; ++f)
        columnas = std::max(columnas, celdas.columnas(f));
    // A header row pushes the data down by one row and counts against the row limit.
    const int filaInicial = tabla.encabezados.isEmpty() ? 0 : 1;
    if (qint64(filas) + filaInicial > MaxFilas)
        return falla(QStringLiteral("La hoja admite %L1 filas y hay %L2.").arg(MaxFilas).arg(qint64(filas) + filaInicial));
    if (columnas > MaxColumnas)
        return falla(QStringLiteral("La hoja admite %L1 columnas y hay %L2.").arg(MaxColumnas).arg(columnas));

    // The workbook is written under a temporary name beside its final one, then renamed.
    QTemporaryFile temporal(carpeta.filePath(QStringLiteral(".%1.XXXXXX").arg(destino.fileName())));
    // Opening creates the temporary file and proves the folder is writable; it is closed again
    // because the workbook library writes it by name.
    if (!temporal.open())
        return falla(QStringLiteral("No se pudo escribir en la carpeta %1: %2")
                         .arg(QDir::toNativeSeparators(carpeta.path()), temporal.errorString()));
    temporal.close();
    // The new file takes the existing file's permissions, or owner read-write and read for
    // everyone else when there is no existing file.
    temporal.setPermissions(destino.exists() ? destino.permissions()
                                             : QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                   QFileDevice::ReadGroup | QFileDevice::ReadOther);
    const QString rutaTemporal = temporal.fileName();

    {
        // Built inside the block after the temporary file, so an early return closes the workbook
        // before the temporary file is removed.
        Libro libro(QFile::encodeName(rutaTemporal), QFile::encodeName(QDir::tempPath()));
        if (!libro.libro())
            return falla(QStringLiteral("No se pudo crear el libro %1.").arg(nombre));
        lxw_worksheet* hoja = workbook_add_worksheet(libro.libro(), "Hoja1");
        if (!hoja)
            return falla(QStringLiteral("No se pudo crear el libro %1.").arg(nombre));

        // One format object per format text: libxlsxwriter looks a format up again on every cell
        // when another object with the same properties came first.
        QHash<QString, lxw_format*> formatos;
        auto formato = [&](const QString& codigo) {
            lxw_format*& f = formatos[codigo];
            if (!f) {
                f = workbook_add_format(libro.libro());
                format_set_num_format(f, codigo.toUtf8().constData());
            }
            return f;
        };
        // Default formats for dates outside date columns: a plain date at midnight, and date and
        // time otherwise.
        lxw_format* formatoFecha = formato(QStringLiteral("dd-mmm-yyyy"));
        lxw_format* formatoFechaHora = formato(QStringLiteral("dd-mmm-yyyy hh:mm:ss"));

        QVector<Columna> cols(columnas);
        for (int c = 0; c < columnas; ++c) {
            Columna& col = cols[c];
            col.patron = tabla.formatos.value(c);
            if (col.patron.isEmpty())
                continue;
            col.texto = col.patron == QLatin1String("@");
            col.fecha = !col.texto && EsPatronFecha(col.patron);
            col.diaMes = col.fecha && DiaAntesQueMes(col.patron);
            col.formato = formato(FormatoExcel(col.patron));
        }

        // Texts go through one UTF-8 buffer, grown as needed, instead of a new array per cell.
        QByteArray utf8;
        QStringEncoder codificador(QStringEncoder::Utf8);
        auto texto = [&](lxw_row_t f, lxw_col_t c, QStringView t, lxw_format* formato) {
            t = t.left(MaxTexto);
            // A UTF-16 unit becomes at most three UTF-8 bytes, plus one byte for the terminating
            // zero the library reads up to.
            if (utf8.size() < t.size() * 3 + 1)
                utf8.resize(t.size() * 3 + 1);
            char* fin = codificador.appendToBuffer(utf8.data(), t);
            *fin = '\0';
            return worksheet_write_string(hoja, f, c, utf8.constData(), formato);
        };
        auto escribirFecha = [&](lxw_row_t f, lxw_col_t c, const QDateTime& dt) {
            const Columna& col = cols[c];
            // A date column's own format wins; otherwise midnight shows as a date and any other
            // time as a date and time.
            lxw_format* fmt = col.fecha ? col.formato
                              : dt.time() == QTime(0, 0) ? formatoFecha
                                                         : formatoFechaHora;
            return worksheet_write_number(hoja, f, c, SerieDeFecha(dt), fmt);
        };
        // A text that reads as a number is a number, and one that reads as a date a date, except
        // in a text column.
        auto escribirTexto = [&](lxw_row_t f, lxw_col_t c, const QString& t) -> lxw_error {
            // An empty text leaves the cell blank.
            if (t.isEmpty())
                return LXW_NO_ERROR;
            const Columna& col = cols[c];
            if (col.texto)
                return texto(f, c, t, col.formato);
            double d = 0;
            // A number keeps the column's format, which may be a date format.
            if (NumeroDeTexto(t, d))
                return worksheet_write_number(hoja, f, c, d, col.formato);
            QDateTime dt;
            if (FechaDeCelda(t, col.diaMes, dt))
                return escribirFecha(f, c, dt);
            // Plain text is written without the column's number or date format.
            return texto(f, c, t, nullptr);
        };
        auto escribir = [&](lxw_row_t f, lxw_col_t c, const QVariant& v) -> lxw_error {
            const Columna& col = cols[c];
            if (!v.isValid() || v.isNull())
                return LXW_NO_ERROR;
            switch (v.typeId()) {
            case QMetaType::Bool:
                return worksheet_write_boolean(hoja, f, c, v.toBool(), col.formato);
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::Long:
            case QMetaType::ULong:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
            case QMetaType::Double:
            case QMetaType::Float: {
                const double d = v.toDouble();
                // NaN and infinities are not written, so the cell stays blank.
                if (!std::isfinite(d))
                    return LXW_NO_ERROR;
                if (col.texto)
                    return texto(f, c, NumeroPlano(d), col.formato);
                return worksheet_write_number(hoja, f, c, d, col.formato);
            }
            case QMetaType::QDate:
            case QMetaType::QDateTime: {
                const QDateTime dt = v.typeId() == QMetaType::QDate ? QDateTime(v.toDate(), QTime(0, 0)) : v.toDateTime();
                if (!dt.isValid())
                    return LXW_NO_ERROR;
                if (col.texto)
                    return texto(f, c, Formato(dt, QStringLiteral("dd-MMM-yyyy")), col.formato);
                return escribirFecha(f, c, dt);
            }
            case QMetaType::QByteArray:
                // Byte arrays are left out of the sheet.
                return LXW_NO_ERROR;
            case QMetaType::QString:
                return escribirTexto(f, c, *static_cast<const QString*>(v.constData()));
            default: {
                const QString t = v.toString();
                return t.isEmpty() ? LXW_NO_ERROR : texto(f, c, t, col.texto ? col.formato : nullptr);
            }
            }
        };

        // Column widths from the header and the first rows; hidden columns.
        for (int c = 0; c < columnas; ++c) {
            // Width in characters: the header, then up to 500 rows, each measured by its raw text
            // and, for formatted columns, also by its formatted text. The widest plus two is kept
            // between 4 and 60.
            int ancho = int(tabla.encabezados.value(c).size());
            const int muestra = std::min(filas, FilasMuestra);
            const bool formateada = !cols[c].patron.isEmpty() && !cols[c].texto;
            // One prepared format per column spares the sampled rows from reading the format text
            // again.
            const FormatoPreparado formato(formateada ? cols[c].patron : QString());
            for (int f = 0; f < muestra; ++f) {
                QVariant v;
                if (c < celdas.columnas(f)) {
                    const CeldasHoja::Celda x = celdas.celda(f, c);
                    // A cell is either a text or a value, and a column beyond a short row counts
                    // as empty.
                    v = x.texto ? QVariant(*x.texto) : x.valor ? *x.valor : QVariant();
                }
                int largo = int(v.toString().size());
                if (formateada)
                    largo = std::max(largo, int(formato.texto(v).size()));
                ancho = std::max(ancho, largo);
            }
            lxw_row_col_options opciones{};
            opciones.hidden = tabla.ocultas.value(c) ? 1 : 0;
            // The column's format goes on the column itself, together with the hidden flag.
            worksheet_set_column_opt(hoja, lxw_col_t(c), lxw_col_t(c), std::clamp(ancho + 2, 4, 60),
                                     cols[c].formato, &opciones);
        }

        lxw_error e = LXW_NO_ERROR;
        // Row 0 holds the headers when there are any; empty headers leave their cells blank, and
        // the first error stops all writing.
        for (int c = 0; c < tabla.encabezados.size() && e == LXW_NO_ERROR; ++c)
            if (!tabla.encabezados[c].isEmpty())
                e = texto(0, lxw_col_t(c), tabla.encabezados[c], nullptr);
        // Rows are written strictly in order after the headers, as constant-memory mode needs.
        for (int f = 0; f < filas && e == LXW_NO_ERROR; ++f) {
            const int n = celdas.columnas(f);
            for (int c = 0; c < n && e == LXW_NO_ERROR; ++c) {
                const CeldasHoja::Celda x = celdas.celda(f, c);
                if (x.texto)
                    e = escribirTexto(lxw_row_t(f + filaInicial), lxw_col_t(c), *x.texto);
                else if (x.valor)
                    e = escribir(lxw_row_t(f + filaInicial), lxw_col_t(c), *x.valor);
            }
        }
        if (e != LXW_NO_ERROR)
            return falla(QStringLiteral("No se pudo escribir el libro %1: %2").arg(nombre, TextoError(e)));
        // Closing is what finishes the file, so an error here still fails the whole write.
        e = libro.cerrar();
        if (e != LXW_NO_ERROR)
            return falla(QStringLiteral("No se pudo escribir el libro %1: %2").arg(nombre, TextoError(e)));
    }

    std::error_code ec;
    // The temporary file sits in the target's folder, so the rename stays on one file system and
    // the target is only touched once the workbook is complete.
    std::filesystem::rename(std::filesystem::path(rutaTemporal.toStdU16String()),
                            std::filesystem::path(destino.absoluteFilePath().toStdU16String()), ec);
    if (ec)
        return falla(QStringLiteral("No se pudo guardar el libro %1: %2").arg(nombre, QString::fromLocal8Bit(ec.message())));
    // Auto-removal is dropped only now, so every failure above deletes the temporary file when it
    // goes out of scope.
    temporal.setAutoRemove(false);
    return true;
}

// Ends the chosen name in ".xlsx", matching any case: "ventas.xls" becomes "ventas.xlsx", while
// "ventas" and "ventas.csv" get ".xlsx" appended.
QString NombreLibro(const QString& elegido)
{
    if (elegido.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive))
        return elegido;
    if (elegido.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive))
        return elegido.chopped(4) + QLatin1String(".xlsx");
    return elegido + QLatin1String(".xlsx");
}

// Reserves a unique .xlsx name in the system's temporary folder, then lets EscribirLibro write
// beside it and rename over it. The reserved file is kept only on success, when ruta receives its
// path and the caller takes it over.
bool EscribirLibroTemporal(const TablaHoja& bloque, QString& ruta, QString* error)
{
    // Opening replaces XXXXXX with a unique part and creates the file, so no other call gets the
    // same name.
    QTemporaryFile reserva(QDir::temp().filePath(QStringLiteral("Libro-XXXXXX.xlsx")));
    if (!reserva.open()) {
        if (error)
            *error = QStringLiteral("No se pudo crear un libro en la carpeta temporal %1: %2")
                         .arg(QDir::toNativeSeparators(QDir::tempPath()), reserva.errorString());
        return false;
    }
    reserva.close();
    if (!EscribirLibro(reserva.fileName(), bloque, error))
        return false;
    reserva.setAutoRemove(false);
    ruta = reserva.fileName();
    return true;
}
