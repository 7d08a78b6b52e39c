#include "data/Formato.h"

#include <QLocale>
#include <QRegularExpression>
#include <charconv>
#include <cmath>

namespace {

// Digits of |valor| in plain decimal form, shortest text that reads back as the same double.
void digitosDecimales(double valor, QString& entero, QString& fraccion)
{
    char buf[400];
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(valor), std::chars_format::fixed);
    const QString texto = QString::fromLatin1(buf, int(res.ptr - buf));
    const int punto = texto.indexOf(QLatin1Char('.'));
    entero = punto < 0 ? texto : texto.left(punto);
    fraccion = punto < 0 ? QString() : texto.mid(punto + 1);
}

// Rounds the decimal digits to `decimales` places, half away from zero (the sign is apart).
void redondear(QString& entero, QString& fraccion, int decimales)
{
    if (fraccion.size() <= decimales) {
        fraccion = fraccion.leftJustified(decimales, QLatin1Char('0'));
        return;
    }
    const bool subir = fraccion.at(decimales) >= QLatin1Char('5');
    QString digitos = entero + fraccion.left(decimales);
    if (subir) {
        int i = digitos.size() - 1;
        for (; i >= 0; --i) {
            if (digitos[i] == QLatin1Char('9')) {
                digitos[i] = QLatin1Char('0');
            } else {
                digitos[i] = QChar(digitos[i].unicode() + 1);
                break;
            }
        }
        if (i < 0)
            digitos.prepend(QLatin1Char('1'));
    }
    entero = digitos.left(digitos.size() - decimales);
    fraccion = digitos.right(decimales);
}

QString agrupar(const QString& entero)
{
    QString r;
    const int n = entero.size();
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            r += QLatin1Char(',');
        r += entero[i];
    }
    return r;
}

bool esMarcador(QChar c) { return c == QLatin1Char('#') || c == QLatin1Char('0'); }

QString formatoNumero(double valor, const QString& patron)
{
    if (!std::isfinite(valor))
        return QString();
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
        return patron;
    const QString prefijo = patron.left(inicio);
    const QString sufijo = patron.mid(fin + 1);
    const QString cuerpo = patron.mid(inicio, fin - inicio + 1);
    const int punto = cuerpo.indexOf(QLatin1Char('.'));
    const QString parteEntera = punto < 0 ? cuerpo : cuerpo.left(punto);
    const QString parteDecimal = punto < 0 ? QString() : cuerpo.mid(punto + 1);
    const bool conGrupos = parteEntera.contains(QLatin1Char(','));
    const int minimoEntero = int(parteEntera.count(QLatin1Char('0')));
    const int decimalesFijos = int(parteDecimal.count(QLatin1Char('0')));
    const int decimales = int(parteDecimal.count(QLatin1Char('0')) + parteDecimal.count(QLatin1Char('#')));

    QString entero, fraccion;
    digitosDecimales(valor, entero, fraccion);
    redondear(entero, fraccion, decimales);
    while (fraccion.size() > decimalesFijos && fraccion.endsWith(QLatin1Char('0')))
        fraccion.chop(1);
    while (entero.size() > 1 && entero.startsWith(QLatin1Char('0')))
        entero.remove(0, 1);
    bool esCero = true;
    for (const QChar c : entero + fraccion)
        if (c != QLatin1Char('0'))
            esCero = false;
    if (entero == QLatin1String("0") && minimoEntero == 0)
        entero.clear();
    if (entero.size() < minimoEntero)
        entero = entero.rightJustified(minimoEntero, QLatin1Char('0'));
    QString r = conGrupos ? agrupar(entero) : entero;
    if (!fraccion.isEmpty())
        r += QLatin1Char('.') + fraccion;
    if (valor < 0 && !esCero)
        r.prepend(QLatin1Char('-'));
    return prefijo + r + sufijo;
}

enum class Pieza { Literal, Dia, Dia2, Mes, Mes2, MesAbrev, MesNombre, Anio2, Anio4, Hora, Hora2,
                   Minuto, Minuto2, Segundo, Segundo2, AmPmLocal, AmPmLatino };

struct Token {
    Pieza pieza;
    QString texto;
};

int repeticiones(const QString& p, int i, QChar c)
{
    int n = 0;
    while (i + n < p.size() && p[i + n].toLower() == c)
        ++n;
    return n;
}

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

} // namespace

QString AbreviaturaMes(int mes)
{
    QString nombre = QLocale().monthName(mes, QLocale::ShortFormat);
    nombre.remove(QLatin1Char('.'));
    return nombre.left(3);
}

QString Formato(double valor, const QString& patron) { return formatoNumero(valor, patron); }

QString Formato(const QDateTime& valor, const QString& patron)
{
    if (!valor.isValid())
        return QString();
    if (patron.compare(QLatin1String("Short Date"), Qt::CaseInsensitive) == 0)
        return Formato(valor, fechaCorta());
    const QList<Token> piezas = tokens(patron);
    bool doceHoras = false;
    for (const Token& t : piezas)
        if (t.pieza == Pieza::AmPmLocal || t.pieza == Pieza::AmPmLatino)
            doceHoras = true;
    const QDate d = valor.date();
    const QTime t = valor.time();
    int hora = t.hour();
    if (doceHoras) {
        hora %= 12;
        if (hora == 0)
            hora = 12;
    }
    QString r;
    for (const Token& tk : piezas) {
        switch (tk.pieza) {
        case Pieza::Literal: r += tk.texto; break;
        case Pieza::Dia: r += QString::number(d.day()); break;
        case Pieza::Dia2: r += dosDigitos(d.day()); break;
        case Pieza::Mes: r += QString::number(d.month()); break;
        case Pieza::Mes2: r += dosDigitos(d.month()); break;
        case Pieza::MesAbrev: r += AbreviaturaMes(d.month()); break;
        case Pieza::MesNombre: r += QLocale().monthName(d.month(), QLocale::LongFormat); break;
        case Pieza::Anio2: r += dosDigitos(d.year() % 100); break;
        case Pieza::Anio4: r += QString::number(d.year()); break;
        case Pieza::Hora: r += QString::number(hora); break;
        case Pieza::Hora2: r += dosDigitos(hora); break;
        case Pieza::Minuto: r += QString::number(t.minute()); break;
        case Pieza::Minuto2: r += dosDigitos(t.minute()); break;
        case Pieza::Segundo: r += QString::number(t.second()); break;
        case Pieza::Segundo2: r += dosDigitos(t.second()); break;
        case Pieza::AmPmLocal: r += t.hour() < 12 ? QLocale().amText() : QLocale().pmText(); break;
        case Pieza::AmPmLatino: r += t.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"); break;
        }
    }
    return r;
}

QString Formato(const QDate& valor, const QString& patron)
{
    return Formato(QDateTime(valor, QTime(0, 0)), patron);
}

QString Formato(const QVariant& valor, const QString& patron)
{
    if (valor.isNull() || !valor.isValid())
        return QString();
    switch (valor.typeId()) {
    case QMetaType::QDate: return Formato(valor.toDate(), patron);
    case QMetaType::QDateTime: return Formato(valor.toDateTime(), patron);
    case QMetaType::QString: {
        bool ok = false;
        const double d = valor.toString().trimmed().toDouble(&ok);
        if (ok)
            return Formato(d, patron);
        const QDateTime dt = QDateTime::fromString(valor.toString(), Qt::ISODate);
        if (dt.isValid())
            return Formato(dt, patron);
        return valor.toString();
    }
    default: break;
    }
    bool ok = false;
    const double d = valor.toDouble(&ok);
    return ok ? Formato(d, patron) : valor.toString();
}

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
    while (digitos.size() > 1 && digitos.endsWith(QLatin1Char('0')))
        digitos.chop(1);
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
