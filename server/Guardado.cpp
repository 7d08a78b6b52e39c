/*
 * Turns amounts read from commands into whole cents and back, and checks amount, rate and flag
 * parameters, refusing bad ones with a Negativa that names the parameter and quotes the text the
 * operator sent. MontoParametro bounds the magnitude before Centavos converts it, so sums of the
 * returned cents stay within range.
 */
#include "server/Guardado.h"

#include <QRegularExpression>

#include "server/Procedimientos.h"

#include <QLocale>
#include <cmath>

namespace servidor {

std::optional<qint64> Centavos(double valor)
{
    const double centavos = valor * 100;
    const double redondo = std::round(centavos);
    // Beyond what a 64-bit count of cents holds exactly there is no amount.
    if (!std::isfinite(centavos) || std::abs(redondo) > 9e15 || std::abs(centavos - redondo) > 1e-3)
        return std::nullopt;
    return qint64(redondo);
}

qint64 CentavosGuardados(const QVariant& valor) { return std::llround(valor.toDouble() * 100); }

double Monto(qint64 centavos) { return double(centavos) / 100; }

// English locale groups with commas and uses a dot for decimals: 115000 cents reads "1,150.00".
QString TextoMonto(qint64 centavos) { return QLocale(QLocale::English).toString(Monto(centavos), 'f', 2); }

namespace {
// A number as the operator reads amounts, its thousands grouped ("100,000,000,000,000,000"); a
// text that is not plain digits (an exponent) as it came.
QString Legible(const QString& texto)
{
    static const QRegularExpression numero(QStringLiteral("^\\s*([+-]?)(\\d+)(\\.\\d*)?\\s*$"));
    const QRegularExpressionMatch m = numero.match(texto);
    if (!m.hasMatch())
        return texto;
    QString entero = m.captured(2);
    // Commas go in from the right: "1234567" gets one at 4, then at 1, giving "1,234,567".
    for (qsizetype i = entero.size() - 3; i > 0; i -= 3)
        entero.insert(i, QLatin1Char(','));
    return m.captured(1) + entero + m.captured(3);
}
} // namespace

qint64 MontoParametro(const Parametros& p, const char* nombre, const QString& que)
{
    const QString parametro = QString::fromLatin1(nombre);
    const double valor = p.numero(parametro);
    // Written as a negated test so that NaN, which compares false, is refused too.
    if (!(std::abs(valor) <= MontoMaximo))
        throw Negativa{QStringLiteral("%1 (%2) pasa del máximo admitido, 999,999,999,999.99").arg(que, Legible(p.texto(parametro)))};
    const std::optional<qint64> centavos = Centavos(valor);
    if (!centavos)
        throw Negativa{QStringLiteral("%1 (%2) tiene más de dos decimales").arg(que, p.texto(parametro))};
    return *centavos;
}

double TasaParametro(const Parametros& p, const char* nombre, const QString& que)
{
    const QString parametro = QString::fromLatin1(nombre);
    const double tasa = p.numero(parametro);
    if (!(std::abs(tasa) <= TasaMaxima))
        throw Negativa{QStringLiteral("%1 (%2) pasa del máximo admitido, 1,000,000").arg(que, Legible(p.texto(parametro)))};
    return tasa;
}

bool Marcado(const Parametros& p, const char* nombre)
{
    return p.texto(QString::fromLatin1(nombre)).trimmed().compare(QLatin1String("S"), Qt::CaseInsensitive) == 0;
}

} // namespace servidor
