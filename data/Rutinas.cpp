/*
 * Key filters, a reader of typed amounts that ignores the workstation's decimal separator, and
 * small text helpers; all are free functions sharing no state, except that one-argument
 * FormatoCuenta reads the account mask from App().
 */
#include "data/Rutinas.h"

#include "app/AppState.h"

#include <QDate>
#include <charconv>
#include <cctype>

bool SoloNumeros(int& tecla)
{
    // Digits, the point, backspace (8), enter (13) and escape (27) pass; any other key is
    // cancelled, and the result tells which happened.
    const bool guarda = (tecla >= '0' && tecla <= '9') || tecla == '.' || tecla == 8 || tecla == 13 || tecla == 27;
    if (!guarda)
        tecla = 0;
    return guarda;
}

int UnSoloPunto(const QString& texto, int& tecla)
{
    // The result is the point's 1-based position, 0 when the text has none: "12.5" gives 3, and a
    // second '.' is then cancelled.
    const int punto = int(texto.indexOf(QLatin1Char('.'))) + 1;
    if (tecla == '.' && punto > 0)
        tecla = 0;
    return punto;
}

void SoloEnteros(int& tecla)
{
    if (!((tecla >= '0' && tecla <= '9') || tecla == 8))
        tecla = 0;
}

void Mayusculas(int& tecla)
{
    // Lower-case ASCII letters move down by 32 to upper case; 241 and 209 are ñ and Ñ in Latin-1,
    // handled apart since they lie outside a..z.
    if (tecla >= 'a' && tecla <= 'z')
        tecla -= 32;
    else if (tecla == 241)
        tecla = 209;
}

void Minusculas(int& tecla)
{
    if (tecla >= 'A' && tecla <= 'Z')
        tecla += 32;
    else if (tecla == 209)
        tecla = 241;
}

double ValorNumerico(const QString& valor)
{
    // The text without thousands separators and without blanks, which the reader skips.
    QByteArray t;
    t.reserve(valor.size());
    for (const QChar c : valor) {
        if (c == QLatin1Char(',') || c == QLatin1Char(' ') || c == QLatin1Char('\t') ||
            c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            continue;
        // A non-ASCII character becomes '?', which ends the number where it stands.
        t += c.unicode() < 128 ? char(c.unicode()) : '?';
    }
    // Only a leading sign, digits and one fractional part are kept: "1,234.5abc" becomes "1234.5"
    // and reads 1234.5.
    int i = 0;
    const int n = int(t.size());
    QByteArray numero;
    if (i < n && (t[i] == '+' || t[i] == '-'))
        numero += t[i++];
    int digitos = 0;
    while (i < n && std::isdigit(static_cast<unsigned char>(t[i]))) {
        numero += t[i++];
        ++digitos;
    }
    if (i < n && t[i] == '.') {
        numero += t[i++];
        while (i < n && std::isdigit(static_cast<unsigned char>(t[i]))) {
            numero += t[i++];
            ++digitos;
        }
    }
    // A lone sign or point with no digit reads 0.
    if (digitos == 0)
        return 0;
    // 'd' or 'D' marks an exponent like 'e'; an exponent without digits is dropped, so "2e" reads
    // 2 and "2d3" reads 2000.
    if (i < n && (t[i] == 'e' || t[i] == 'E' || t[i] == 'd' || t[i] == 'D')) {
        int j = i + 1;
        QByteArray exponente = "e";
        if (j < n && (t[j] == '+' || t[j] == '-'))
            exponente += t[j++];
        bool conDigitos = false;
        while (j < n && std::isdigit(static_cast<unsigned char>(t[j]))) {
            exponente += t[j++];
            conDigitos = true;
        }
        if (conDigitos)
            numero += exponente;
    }
    // from_chars reads the same way on every workstation, whatever its decimal separator.
    const char* inicio = numero.constData();
    // from_chars does not accept a leading '+', so it is skipped; a parse that fails, out of range
    // included, leaves r at 0.
    if (*inicio == '+')
        ++inicio;
    double r = 0;
    std::from_chars(inicio, numero.constData() + numero.size(), r);
    return r;
}

double ValorNumerico(const QVariant& valor)
{
    if (valor.isNull() || !valor.isValid())
        return 0;
    switch (valor.typeId()) {
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Int: case QMetaType::UInt:
    case QMetaType::LongLong: case QMetaType::ULongLong: case QMetaType::Short: case QMetaType::Long:
        return valor.toDouble();
    case QMetaType::Bool:
        // True reads -1 and false 0.
        return valor.toBool() ? -1 : 0;
    default:
        // Any other type, text included, goes through the text reader.
        return ValorNumerico(valor.toString());
    }
}

QString Rellenar(const QString& valor, int ancho, const QString& lado)
{
    // The value is trimmed first; "D" pads on the right, any other side on the left, and longer
    // text is not cut: "abc" at width 5 with "D" gives "abc  ".
    const QString t = valor.trimmed();
    const QString blancos(qMax(0, ancho - int(t.size())), QLatin1Char(' '));
    return lado == QLatin1String("D") ? t + blancos : blancos + t;
}

QVariant SiNulo(const QVariant& valor, const QVariant& defecto)
{
    return (valor.isNull() || !valor.isValid()) ? defecto : valor;
}

int UltimoEspacio(const QString& texto)
{
    // The last blank's 1-based position; 0 when there is none.
    return int(texto.lastIndexOf(QLatin1Char(' '))) + 1;
}

QString FechaConMes(const QString& texto)
{
    static const char* const meses[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                        "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    // Fixed positions of "dd/mm/yyyy": day at 0, month at 3, year at 6; the separators themselves
    // are not checked.
    const QString dia = texto.mid(0, 2);
    const QString anio = texto.mid(6, 4);
    const int mes = int(ValorNumerico(texto.mid(3, 2)));
    const QString abreviatura = (mes >= 1 && mes <= 12) ? QString::fromLatin1(meses[mes - 1]) : QString();
    const QString r = dia + QLatin1Char('-') + abreviatura + QLatin1Char('-') + anio;
    bool okDia = false, okAnio = false;
    const int d = dia.toInt(&okDia);
    const int a = anio.toInt(&okAnio);
    // Rejected when day or year is not an integer, the month is outside 1..12, the year is not
    // four characters or the day does not exist in that month, such as day 31 with month 04.
    if (!okDia || !okAnio || abreviatura.isEmpty() || anio.size() != 4 || !QDate(a, mes, d).isValid())
        return QString();
    return r;
}

QString FormatoCuenta(const QString& codigo) { return FormatoCuenta(codigo, App().FormatoCuentas); }

QString FormatoCuenta(const QString& codigo, const QString& mascara)
{
    if (mascara.isEmpty())
        return QString();
    // A last mask character other than '#' is ignored; each '#' takes the next code character and
    // each other character is copied as a separator.
    const int n = mascara.endsWith(QLatin1Char('#')) ? int(mascara.size()) : int(mascara.size()) - 1;
    int i = 0;
    QString r;
    bool paroEnSeparador = false;
    for (int p = 0; p < n; ++p) {
        if (mascara[p] == QLatin1Char('#')) {
            ++i;
            if (i <= codigo.size())
                r += codigo[i - 1];
        } else {
            // When the code runs out right before a separator, the layout stops there, with no
            // separator left hanging.
            if (i == codigo.size()) {
                paroEnSeparador = true;
                break;
            }
            r += mascara[p];
        }
    }
    // With mask "#-##", code "123" gives "1-23" and "1" gives "1", but "12" (ending inside a
    // group) and "1234" (too long) give "Error".
    if (paroEnSeparador || i == codigo.size())
        return r;
    return QStringLiteral("Error");
}

