/*
 * Looks up columns by name without regard to case and parses date text at fixed positions into
 * local QDateTime values. It also builds one-row answers. Exito and Rechazo both answer a single
 * Error column; only Rechazo sets revertir.
 */
#include "server/Tabla.h"

#include <QtGlobal>

namespace servidor {

int IndiceColumna(const QStringList& columnas, const QString& columna)
{
    // When names repeat, the first match wins.
    for (int i = 0; i < columnas.size(); ++i)
        if (columnas[i].compare(columna, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int Tabla::indice(const QString& columna) const { return IndiceColumna(columnas, columna); }

QVariant Tabla::valor(int fila, const QString& columna) const
{
    const int i = indice(columna);
    // A missing column or an out-of-range row gives Null. value(i) also gives Null when the row is
    // shorter than the list of columns.
    if (i < 0 || fila < 0 || fila >= filas.size())
        return {};
    return filas[fila].value(i);
}

void ZonaHorariaUnaVez()
{
#if defined(Q_OS_LINUX)
    // A TZ the user set is kept as it stands.
    if (!qEnvironmentVariableIsSet("TZ"))
        qputenv("TZ", ":/etc/localtime");
#endif
}

QDateTime LeerFechaIso(QStringView t)
{
    // Returns -1 when the text runs out or holds a non-digit. For example, the month in
    // "2024-0a-01" gives -1.
    auto numero = [&](int desde, int cifras) {
        int v = 0;
        for (int k = desde; k < desde + cifras; ++k) {
            if (k >= t.size() || !t[k].isDigit())
                return -1;
            v = v * 10 + t[k].digitValue();
        }
        return v;
    };
    // The dashes must sit at positions 4 and 7; anything shorter than "yyyy-MM-dd" is rejected.
    if (t.size() < 10 || t[4] != QLatin1Char('-') || t[7] != QLatin1Char('-'))
        return {};
    const QDate fecha(numero(0, 4), numero(5, 2), numero(8, 2));
    if (!fecha.isValid() || numero(0, 4) < 0 || numero(5, 2) < 0 || numero(8, 2) < 0)
        return {};
    if (t.size() == 10)
        return QDateTime(fecha, QTime(0, 0));
    // "2024-03-05T14:30" (length 16) passes this test and keeps seconds at 0.
    if (t.size() < 16 || (t[10] != QLatin1Char(' ') && t[10] != QLatin1Char('T')) || t[13] != QLatin1Char(':'))
        return {};
    int segundos = 0;
    int milesimas = 0;
    if (t.size() > 16) {
        if (t.size() < 19 || t[16] != QLatin1Char(':'))
            return {};
        segundos = numero(17, 2);
        if (t.size() > 19) {
            // A dot with no digits after it is rejected.
            if (t[19] != QLatin1Char('.') || t.size() == 20)
                return {};
            // Fraction digits are weighted 100, 10, 1, then 0: ".5" gives 500 ms, ".25" gives 250,
            // and ".1234" gives 123.
            int escala = 100;
            for (int k = 20; k < t.size(); ++k) {
                if (!t[k].isDigit())
                    return {};
                milesimas += t[k].digitValue() * escala;
                escala /= 10;
            }
        }
    }
    // A -1 from a bad hour or minute digit, or seconds of 60, makes the QTime invalid.
    const QTime hora(numero(11, 2), numero(14, 2), segundos, milesimas);
    if (!hora.isValid())
        return {};
    return QDateTime(fecha, hora);
}

Tabla Fila(std::initializer_list<std::pair<QString, QVariant>> valores)
{
    Tabla t;
    QVector<QVariant> fila;
    for (const auto& [columna, valor] : valores) {
        t.columnas << columna;
        fila << valor;
    }
    t.filas << fila;
    return t;
}

Tabla Exito() { return Fila({{QStringLiteral("Error"), QString()}}); }

Tabla Rechazo(const QString& texto)
{
    Tabla t = Fila({{QStringLiteral("Error"), texto}});
    t.revertir = true;
    return t;
}

} // namespace servidor
