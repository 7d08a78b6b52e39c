/*
 * Turns doubles, dates and variants into text according to the program's format texts, and reads a
 * masked date and writes a plain number the other way. A number format is split once into prefix,
 * digit body and suffix, and escribirNumero writes it from the exact decimal digits of the double.
 * A date format is cut into pieces on first use, and each piece is appended in turn.
 * LecturaFormato holds one format text with what was read from it, its lazily fetched month and
 * marker texts, and, when asked to remember, a Memoria of recent results. FormatoPreparado shares
 * one such reading between its copies, while the Formato functions build a throwaway reading for
 * each call.
 */
#include "data/Formato.h"

#include <QLocale>
#include <QRegularExpression>
#include <QVarLengthArray>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {

// Digit places of a number format: a '#' place may be left out of the result, while a '0' place is
// always written.
bool esMarcador(QChar c) { return c == QLatin1Char('#') || c == QLatin1Char('0'); }

// A format text as numbers read it: the body of digit places ("##,##0.00") between a prefix and
// a suffix written as they are.
struct PatronNumero {
    bool cifras = false;          // there is a body; without one the format text is the text
    QString prefijo, sufijo;
    bool grupos = false;          // "," in the integer part
    int minimoEntero = 0;         // "0" places of the integer part
    int decimalesFijos = 0;       // "0" places after the point
    int decimales = 0;            // "0" and "#" places after the point
};

// The body starts at the first '#', '0' or '.' and ends at the first other character after it; a
// ',' only counts once the body has begun, so a leading comma stays in the prefix. Example:
// "$#,##0.00 USD" gives prefix "$", body "#,##0.00", suffix " USD", grouping on, one integer '0',
// and two fixed and two total decimals. Any markers after the break stay in the suffix as literal
// text.
PatronNumero leerPatronNumero(const QString& patron)
{
    PatronNumero p;
    int inicio = -1, fin = -1;
    for (int i = 0; i < patron.size(); ++i) {
        const QChar c = patron[i];
        if (esMarcador(c) || ((c == QLatin1Char(',') || c == QLatin1Char('.')) && inicio >= 0) ||
            (c == QLatin1Char('.') && inicio < 0)) {
            if (inicio < 0) inicio = i;
            fin = i;
        } else if (inicio >= 0) {
            break;
        }
    }
    if (inicio < 0)
        return p;
    p.cifras = true;
    p.prefijo = patron.left(inicio);
    p.sufijo = patron.mid(fin + 1);
    // The integer part runs to the body's first point; everything after it is decimal places.
    bool decimal = false;
    for (int i = inicio; i <= fin; ++i) {
        const QChar c = patron[i];
        // A '#' in the integer part counts for nothing, because integer digits are never cut, only
        // padded up to minimoEntero.
        if (!decimal) {
            if (c == QLatin1Char('.'))
                decimal = true;
            else if (c == QLatin1Char(','))
                p.grupos = true;
            else if (c == QLatin1Char('0'))
                ++p.minimoEntero;
        } else if (c == QLatin1Char('0')) {
            ++p.decimalesFijos;
            ++p.decimales;
        } else if (c == QLatin1Char('#')) {
            ++p.decimales;
        }
    }
    return p;
}

// Works on the decimal text of the double rather than on binary arithmetic, so rounding sees the
// digits a reader sees. A non-finite value gives empty text, and a format with no body gives the
// format text itself whatever the value.
QString escribirNumero(const PatronNumero& p, const QString& patron, double valor)
{
    if (!std::isfinite(valor))
        return QString();
    if (!p.cifras)
        return patron;
    // The digits of |valor| in plain decimal form, the shortest text that reads back as the
    // same double.
    char plano[400];
    // Shortest round-trip digits in fixed notation; even the largest double, a little over 300
    // integer digits, fits in the 400-character buffer.
    const char* fin = std::to_chars(plano, plano + sizeof plano, std::fabs(valor), std::chars_format::fixed).ptr;
    const char* punto = std::find(static_cast<const char*>(plano), fin, '.');
    const int nEntero = int(punto - plano);
    const char* fraccion = punto == fin ? fin : punto + 1;
    const int nFraccion = int(fin - fraccion);

    // The integer digits and `decimales` decimals, rounded half away from zero on the decimal
    // digits (the sign is apart); one place is kept in front for a carry out of the first digit.
    QVarLengthArray<char, 512> espacio(1 + nEntero + p.decimales);
    char* digitos = espacio.data() + 1;
    std::memcpy(digitos, plano, size_t(nEntero));
    const int tomados = std::min(nFraccion, p.decimales);
    std::memcpy(digitos + nEntero, fraccion, size_t(tomados));
    std::memset(digitos + nEntero + tomados, '0', size_t(p.decimales - tomados));
    int largo = nEntero + p.decimales;
    // Only the first dropped digit decides. 1.005 to two decimals keeps "100", sees '5' and
    // carries to "101", giving 1.01. The carry runs left through nines: 9.996 turns "999" into
    // "000" and then writes '1' into the spare front place, so largo becomes 4 and the result is
    // 10.00.
    if (nFraccion > p.decimales && fraccion[p.decimales] >= '5') {
        int i = largo - 1;
        for (; i >= 0 && digitos[i] == '9'; --i)
            digitos[i] = '0';
        if (i >= 0) {
            ++digitos[i];
        } else {
            *--digitos = '1';
            ++largo;
        }
    }
    const char* entero = digitos;
    int nEnt = largo - p.decimales;
    const char* decimales = digitos + nEnt;
    int nDec = p.decimales;
    // Optional '#' decimals are dropped while they are trailing zeros, but never below the '0'
    // places: with "0.0#", 2.5 gives "2.5" and 2 gives "2.0".
    while (nDec > p.decimalesFijos && decimales[nDec - 1] == '0')
        --nDec;
    // Leading zeros of the integer part are cut down to a single digit; the padding the format
    // asks for is added back below.
    while (nEnt > 1 && *entero == '0')
        ++entero, --nEnt;
    // A value that rounds to all zeros loses its minus sign, so -0.001 with "0.00" gives "0.00".
    bool esCero = true;
    for (int i = 0; i < nEnt && esCero; ++i)
        esCero = entero[i] == '0';
    for (int i = 0; i < nDec && esCero; ++i)
        esCero = decimales[i] == '0';
    // With no '0' in the integer part, a lone zero integer is dropped: 0.5 with "#.##" gives ".5",
    // and 0 with "#" gives only the prefix and the suffix.
    if (nEnt == 1 && *entero == '0' && p.minimoEntero == 0)
        nEnt = 0;
    const int ceros = std::max(0, p.minimoEntero - nEnt);   // leading zeros the format asks for
    const int cifras = ceros + nEnt;
    // One comma for each full group of three in front of the last three digits: 7 digits give
    // (7-1)/3 = 2 commas.
    const int comas = p.grupos && cifras > 0 ? (cifras - 1) / 3 : 0;
    const bool signo = valor < 0 && !esCero;

    // The length is counted exactly so that the uninitialised string is filled with no gap; every
    // write below must match this count.
    QString r(p.prefijo.size() + (signo ? 1 : 0) + cifras + comas + (nDec > 0 ? 1 + nDec : 0) + p.sufijo.size(),
              Qt::Uninitialized);
    QChar* o = r.data();
    o = std::copy(p.prefijo.cbegin(), p.prefijo.cend(), o);
    if (signo)
        *o++ = QLatin1Char('-');
    for (int i = 0; i < cifras; ++i) {
        // A comma goes before each digit that has a multiple of three digits after it: with 7
        // digits, before positions 1 and 4, giving 1,234,567.
        if (p.grupos && i > 0 && (cifras - i) % 3 == 0)
            *o++ = QLatin1Char(',');
        *o++ = QLatin1Char(i < ceros ? '0' : entero[i - ceros]);
    }
    if (nDec > 0) {
        *o++ = QLatin1Char('.');
        for (int i = 0; i < nDec; ++i)
            *o++ = QLatin1Char(decimales[i]);
    }
    std::copy(p.sufijo.cbegin(), p.sufijo.cend(), o);
    return r;
}

// One piece of a date format; the forms ending in 2 pad their number to two digits, and the others
// write it as is.
enum class Pieza { Literal, Dia, Dia2, Mes, Mes2, MesAbrev, MesNombre, Anio2, Anio4, Hora, Hora2,
                   Minuto, Minuto2, Segundo, Segundo2, AmPmLocal, AmPmLatino };

struct Token {
    Pieza pieza;
    QString texto;
};

// Length of the run of c starting at i, matching letters of either case; c is passed already
// lower-cased.
int repeticiones(const QString& p, int i, QChar c)
{
    int n = 0;
    while (i + n < p.size() && p[i + n].toLower() == c)
        ++n;
    return n;
}

// Splits a date format into pieces from left to right. The markers are tested before the letters
// so that their "m" is not read as a month. An "m" run of one or two letters means minutes only
// after an "h" run; that flag survives literals and other pieces until the next "m" run clears it,
// so "hh:mm dd/mm" gives minutes and then a month. Three m's are the abbreviation and four or more
// the full name either way. Any other character joins the literal piece before it.
QList<Token> tokens(const QString& patron)
{
    QList<Token> r;
    bool despuesDeHora = false;
    for (int i = 0; i < patron.size();) {
        const QChar c = patron[i].toLower();
        if (patron.mid(i, 4).compare(QLatin1String("ampm"), Qt::CaseInsensitive) == 0) {
            r.append({Pieza::AmPmLocal, {}});
            i += 4;
            continue;
        }
        if (patron.mid(i, 5).compare(QLatin1String("am/pm"), Qt::CaseInsensitive) == 0) {
            r.append({Pieza::AmPmLatino, {}});
            i += 5;
            continue;
        }
        if (c == QLatin1Char('d')) {
            const int n = repeticiones(patron, i, c);
            // Any run of two or more d's is the two-digit day.
            r.append({n == 1 ? Pieza::Dia : Pieza::Dia2, {}});
            i += n;
            continue;
        }
        if (c == QLatin1Char('m')) {
            const int n = repeticiones(patron, i, c);
            if (n >= 4) r.append({Pieza::MesNombre, {}});
            else if (n == 3) r.append({Pieza::MesAbrev, {}});
            else if (despuesDeHora) r.append({n == 1 ? Pieza::Minuto : Pieza::Minuto2, {}});
            else r.append({n == 1 ? Pieza::Mes : Pieza::Mes2, {}});
            despuesDeHora = false;
            i += n;
            continue;
        }
        if (c == QLatin1Char('y')) {
            const int n = repeticiones(patron, i, c);
            // One or two y's give a two-digit year, and three or more give the full year.
            r.append({n <= 2 ? Pieza::Anio2 : Pieza::Anio4, {}});
            i += n;
            continue;
        }
        if (c == QLatin1Char('h')) {
            const int n = repeticiones(patron, i, c);
            r.append({n == 1 ? Pieza::Hora : Pieza::Hora2, {}});
            despuesDeHora = true;
            i += n;
            continue;
        }
        if (c == QLatin1Char('n')) {
            const int n = repeticiones(patron, i, c);
            r.append({n == 1 ? Pieza::Minuto : Pieza::Minuto2, {}});
            i += n;
            continue;
        }
        if (c == QLatin1Char('s')) {
            const int n = repeticiones(patron, i, c);
            r.append({n == 1 ? Pieza::Segundo : Pieza::Segundo2, {}});
            i += n;
            continue;
        }
        if (r.isEmpty() || r.last().pieza != Pieza::Literal)
            r.append({Pieza::Literal, {}});
        r.last().texto += patron[i];
        ++i;
    }
    return r;
}

QString dosDigitos(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

void agregarNumero(QString& r, int n)
{
    char buf[16];
    const char* fin = std::to_chars(buf, buf + sizeof buf, n).ptr;
    r.append(QLatin1String(buf, fin - buf));
}

// Values from 0 to 99 are written as two characters directly; anything else goes through
// dosDigitos.
void agregarDosDigitos(QString& r, int n)
{
    if (n < 0 || n > 99) {
        r += dosDigitos(n);
        return;
    }
    const QChar par[2] = {QLatin1Char(char('0' + n / 10)), QLatin1Char(char('0' + n % 10))};
    r.append(par, 2);
}

// Returns the workstation's short date format with every run of y, d and M widened, so "d/M/yy"
// becomes "dd/MM/yyyy". The regular expressions are built once and shared between calls.
QString fechaCorta()
{
    QString f = QLocale().dateFormat(QLocale::ShortFormat);
    // A four-digit year and two-digit day and month, whatever the language writes.
    static const QRegularExpression anio(QStringLiteral("y+"));
    static const QRegularExpression dia(QStringLiteral("d+"));
    static const QRegularExpression mes(QStringLiteral("M+"));
    f.replace(anio, QStringLiteral("yyyy"));
    f.replace(dia, QStringLiteral("dd"));
    f.replace(mes, QStringLiteral("MM"));
    return f;
}

// The texts last written by a prepared format, by value: a column repeats its values (zero
// amounts, a client's limit, a date), and a repeated value shares the text already made.
struct Memoria {
    static constexpr int Lugares = 64;
    // Multiplies the key by a fixed 64-bit constant and keeps the top six bits, giving a slot from
    // 0 to 63. Each slot keeps one value, and a new key that lands on a taken slot replaces the
    // old one.
    static int lugar(quint64 clave) { return int((clave * 0x9E3779B97F4A7C15ull) >> 58); }
    struct Numero {
        // The double's bit pattern, so 0.0 and -0.0 are separate keys.
        quint64 bits = 0;
        bool usado = false;
        QString texto;
    };
    struct Fecha {
        qint64 dia = 0;
        int milisegundos = 0;
        bool usado = false;
        QString texto;
    };
    std::array<Numero, Lugares> numeros;
    std::array<Fecha, Lugares> fechas;
};

// A format text read for numbers at once, for dates on the first date written with it.
struct LecturaFormato {
    // The number format is read here at once; date pieces wait for the first date written.
    explicit LecturaFormato(const QString& p, bool recordar = false)
        : patron(p), numero(leerPatronNumero(p)), recordar(recordar)
    {
    }

    QString numeroATexto(double valor);
    QString fechaATexto(const QDateTime& valor);
    QString aTexto(const QVariant& valor);
    // The memory of texts written, made when first needed; none for a single value.
    Memoria* memoriaDeTextos()
    {
        // Returns null without recordar; the callers only reach this when recordar is set.
        if (recordar && !memoria)
            memoria = std::make_unique<Memoria>();
        return memoria.get();
    }

    QString patron;
    PatronNumero numero;
    bool recordar;
    std::unique_ptr<Memoria> memoria;

    // Set by the first date written; piezas, doceHoras and largoFecha are filled at that moment
    // and not before.
    bool fechaLeida = false;
    QList<Token> piezas;
    bool doceHoras = false;
    qsizetype largoFecha = 0;   // room for the usual text
    // The language's texts, each read when first needed.
    std::array<QString, 12> abreviaturas, nombres;
    std::array<bool, 12> abreviaturaLeida{}, nombreLeido{};
    QString am, pm;
    bool amPmLeidos = false;
};

// Values the memory cannot help with go straight to escribirNumero: memory not wanted, a
// non-finite value, or a format with no digit body. Otherwise the slot for the value's bits is
// checked, and on a miss the text is written and stored there.
QString LecturaFormato::numeroATexto(double valor)
{
    if (!recordar || !std::isfinite(valor) || !numero.cifras)
        return escribirNumero(numero, patron, valor);
    quint64 bits;
    std::memcpy(&bits, &valor, sizeof bits);
    Memoria::Numero& m = memoriaDeTextos()->numeros[size_t(Memoria::lugar(bits))];
    if (!m.usado || m.bits != bits) {
        m.texto = escribirNumero(numero, patron, valor);
        m.bits = bits;
        m.usado = true;
    }
    return m.texto;
}

QString LecturaFormato::fechaATexto(const QDateTime& valor)
{
    if (!valor.isValid())
        return QString();
    // Read once per object: "Short Date" is swapped for the workstation's widened short date
    // before it is cut into pieces. The length estimate counts literals as written, 10 for a month
    // name, 4 for a four-digit year and 3 for any other piece.
    if (!fechaLeida) {
        fechaLeida = true;
        piezas = tokens(patron.compare(QLatin1String("Short Date"), Qt::CaseInsensitive) == 0 ? fechaCorta() : patron);
        for (const Token& t : piezas) {
            if (t.pieza == Pieza::AmPmLocal || t.pieza == Pieza::AmPmLatino)
                doceHoras = true;
            largoFecha += t.pieza == Pieza::Literal ? t.texto.size() : t.pieza == Pieza::MesNombre ? 10 : t.pieza == Pieza::Anio4 ? 4 : 3;
        }
    }
    const QDate d = valor.date();
    const QTime t = valor.time();
    Memoria::Fecha* recuerdo = nullptr;
    if (recordar) {
        const qint64 dia = d.toJulianDay();
        const int milisegundos = t.msecsSinceStartOfDay();
        // The key packs the Julian day and the milliseconds of the day into one number, since a
        // day has 86,400,000 milliseconds.
        recuerdo = &memoriaDeTextos()->fechas[size_t(Memoria::lugar(quint64(dia) * 86400000ull + quint64(milisegundos)))];
        if (recuerdo->usado && recuerdo->dia == dia && recuerdo->milisegundos == milisegundos)
            return recuerdo->texto;
        recuerdo->dia = dia;
        recuerdo->milisegundos = milisegundos;
        // The slot now carries the new key; marking it unused until the text is stored stops it
        // from answering with the previous value's text.
        recuerdo->usado = false;
    }
    int hora = t.hour();
    // Twelve-hour clock when the format has a marker: 0 becomes 12 and 13 becomes 1. The marker
    // itself is chosen from the 24-hour hour, so 00:30 gives 12 and AM.
    if (doceHoras) {
        hora %= 12;
        if (hora == 0)
            hora = 12;
    }
    QString r;
    r.reserve(largoFecha);
    for (const Token& tk : std::as_const(piezas)) {
        switch (tk.pieza) {
        case Pieza::Literal: r += tk.texto; break;
        case Pieza::Dia: agregarNumero(r, d.day()); break;
        case Pieza::Dia2: agregarDosDigitos(r, d.day()); break;
        case Pieza::Mes: agregarNumero(r, d.month()); break;
        case Pieza::Mes2: agregarDosDigitos(r, d.month()); break;
        case Pieza::MesAbrev: {
            const int m = d.month() - 1;
            if (!abreviaturaLeida[m]) {
                // Month texts are fetched for each month on first use and kept for the life of
                // this object.
                abreviaturas[m] = AbreviaturaMes(m + 1);
                abreviaturaLeida[m] = true;
            }
            r += abreviaturas[m];
            break;
        }
        case Pieza::MesNombre: {
            const int m = d.month() - 1;
            if (!nombreLeido[m]) {
                nombres[m] = QLocale().monthName(m + 1, QLocale::LongFormat);
                nombreLeido[m] = true;
            }
            r += nombres[m];
            break;
        }
        // The last two digits of the year: 2024 gives 24 and 2005 gives 05.
        case Pieza::Anio2: agregarDosDigitos(r, d.year() % 100); break;
        case Pieza::Anio4: agregarNumero(r, d.year()); break;
        case Pieza::Hora: agregarNumero(r, hora); break;
        case Pieza::Hora2: agregarDosDigitos(r, hora); break;
        case Pieza::Minuto: agregarNumero(r, t.minute()); break;
        case Pieza::Minuto2: agregarDosDigitos(r, t.minute()); break;
        case Pieza::Segundo: agregarNumero(r, t.second()); break;
        case Pieza::Segundo2: agregarDosDigitos(r, t.second()); break;
        case Pieza::AmPmLocal:
            if (!amPmLeidos) {
                const QLocale idioma;
                am = idioma.amText();
                pm = idioma.pmText();
                amPmLeidos = true;
            }
            r += t.hour() < 12 ? am : pm;
            break;
        // The Latin marker is AM before noon and PM from 12:00 on, whatever the workstation's
        // language.
        case Pieza::AmPmLatino: r += t.hour() < 12 ? QLatin1String("AM") : QLatin1String("PM"); break;
        }
    }
    if (recuerdo) {
        recuerdo->texto = r;
        recuerdo->usado = true;
    }
    return r;
}

// Chooses by the variant's stored type. Doubles and date-times are read straight from its storage,
// and a date becomes midnight. A string is tried as a trimmed C-locale number, then as an ISO
// date-time, and is otherwise returned unchanged whatever the format. Other types are formatted as
// numbers when they convert to double, and are otherwise shown as their text.
QString LecturaFormato::aTexto(const QVariant& valor)
{
    if (valor.isNull() || !valor.isValid())
        return QString();
    switch (valor.typeId()) {
    case QMetaType::Double: return numeroATexto(*static_cast<const double*>(valor.constData()));
    case QMetaType::QDate: return fechaATexto(QDateTime(valor.toDate(), QTime(0, 0)));
    case QMetaType::QDateTime: return fechaATexto(*static_cast<const QDateTime*>(valor.constData()));
    case QMetaType::QString: {
        const QString& texto = *static_cast<const QString*>(valor.constData());
        bool ok = false;
        const double d = texto.trimmed().toDouble(&ok);
        if (ok)
            return numeroATexto(d);
        const QDateTime dt = QDateTime::fromString(texto, Qt::ISODate);
        if (dt.isValid())
            return fechaATexto(dt);
        return texto;
    }
    default: break;
    }
    bool ok = false;
    const double d = valor.toDouble(&ok);
    return ok ? numeroATexto(d) : valor.toString();
}

} // namespace

// The hidden state is the whole LecturaFormato; copies of a FormatoPreparado share it, caches
// included, through the shared pointer.
struct FormatoPreparado::Lectura : LecturaFormato {
    using LecturaFormato::LecturaFormato;
};

// A prepared format remembers its texts; the one-off Formato functions below do not.
FormatoPreparado::FormatoPreparado(const QString& patron) : l_(std::make_shared<Lectura>(patron, true)) {}

const QString& FormatoPreparado::patron() const { return l_->patron; }

QString FormatoPreparado::texto(double valor) const { return l_->numeroATexto(valor); }

QString FormatoPreparado::texto(const QDateTime& valor) const { return l_->fechaATexto(valor); }

QString FormatoPreparado::texto(const QDate& valor) const { return l_->fechaATexto(QDateTime(valor, QTime(0, 0))); }

QString FormatoPreparado::texto(const QVariant& valor) const { return l_->aTexto(valor); }

// The short month name without dots, cut to three characters.
QString AbreviaturaMes(int mes)
{
    QString nombre = QLocale().monthName(mes, QLocale::ShortFormat);
    nombre.remove(QLatin1Char('.'));
    return nombre.left(3);
}

// Each call reads the format text again; for many values a FormatoPreparado avoids that.
QString Formato(double valor, const QString& patron) { return escribirNumero(leerPatronNumero(patron), patron, valor); }

QString Formato(const QDateTime& valor, const QString& patron)
{
    return LecturaFormato(patron).fechaATexto(valor);
}

QString Formato(const QDate& valor, const QString& patron)
{
    return Formato(QDateTime(valor, QTime(0, 0)), patron);
}

QString Formato(const QVariant& valor, const QString& patron)
{
    if (valor.isNull() || !valor.isValid())
        return QString();
    return LecturaFormato(patron).aTexto(valor);
}

// Accepts day, month and four-digit year with "-" or "/" between them, each separator matched on
// its own, and surrounding spaces allowed. The QDate constructor gives an invalid date for an
// impossible day, so 31-02-2024 is refused there.
QDate FechaDeTexto(const QString& texto)
{
    static const QRegularExpression forma(QStringLiteral("^\\s*(\\d{1,2})[-/](\\d{1,2})[-/](\\d{4})\\s*$"));
    const QRegularExpressionMatch m = forma.match(texto);
    if (!m.hasMatch())
        return QDate();
    return QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
}

QString NumeroPlano(double valor)
{
    // Zero, negative zero and non-finite values all give "0".
    if (!std::isfinite(valor) || valor == 0)
        return QStringLiteral("0");
    // Fifteen significant digits, as the standard number-to-text conversion writes them, so
    // that 0.1 + 0.2 goes to the server as 0.3; then laid out without an exponent.
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(valor), std::chars_format::scientific, 14);
    const QString texto = QString::fromLatin1(buf, int(res.ptr - buf));
    const int e = int(texto.indexOf(QLatin1Char('e')));
    QString digitos = texto.left(e);
    digitos.remove(QLatin1Char('.'));
    const int exponente = texto.mid(e + 1).toInt();
    // Trailing zeros of the fifteen digits are dropped, keeping at least one digit.
    while (digitos.size() > 1 && digitos.endsWith(QLatin1Char('0')))
        digitos.chop(1);
    // The digits are laid out by the exponent. 1500.5 has digits "15005" and exponent 3, so the
    // point goes after four digits. 12 has digits "12" and exponent 1, so no zeros are added.
    // 0.000125 has exponent -4 and gets "0." and three zeros before "125". 1e20 gets twenty zeros
    // after "1".
    QString r;
    if (exponente < 0) {
        r = QStringLiteral("0.") + QString(-exponente - 1, QLatin1Char('0')) + digitos;
    } else if (exponente + 1 >= digitos.size()) {
        r = digitos + QString(exponente + 1 - int(digitos.size()), QLatin1Char('0'));
    } else {
        r = digitos.left(exponente + 1) + QLatin1Char('.') + digitos.mid(exponente + 1);
    }
    return valor < 0 ? QLatin1Char('-') + r : r;
}
