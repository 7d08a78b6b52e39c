/*
 * Sums up a company's data as row counts per table, document totals per currency and type, the
 * applications' count and value, and optionally the documents whose balance does not match.
 * LeerCifras reads these from a live session. json and DeJson carry them through a backup's
 * manifest, with money kept as exact cent strings. CompararCifras checks one set against another,
 * throws an ErrorServidor at the first difference and reports each check that passed through
 * `aviso`.
 */
#include "server/Cifras.h"

#include "server/Documentos.h"
#include "server/Esquema.h"
#include "server/Guardado.h"
#include "server/Sesion.h"

#include <QJsonArray>
#include <QRegularExpression>

namespace servidor {

namespace {

// Cents as a manifest keeps them: "-1500.05", exact.
QString TextoCentavos(qint64 centavos)
{
    // For example, 7 gives "0.07" and -7 gives "-0.07". The sign is written apart from the number
    // so that a negative amount under one unit keeps its minus.
    const qint64 absoluto = centavos < 0 ? -centavos : centavos;
    return QStringLiteral("%1%2.%3").arg(centavos < 0 ? QStringLiteral("-") : QString()).arg(absoluto / 100).arg(absoluto % 100, 2, 10, QLatin1Char('0'));
}

[[noreturn]] void Ilegible(const QString& que)
{
    throw ErrorServidor(QStringLiteral("El manifiesto del respaldo no se puede leer: le falta o no es válido %1").arg(que));
}

qint64 CentavosDeTexto(const QJsonValue& v, const QString& que)
{
    // Accepts exactly the form TextoCentavos writes: an optional minus, 1 to 15 whole digits and
    // two decimals. "1500.5" and "1,500.05" are refused, and the fifteen-digit limit keeps the
    // cents inside qint64.
    static const QRegularExpression forma(QStringLiteral("^(-?)(\\d{1,15})\\.(\\d\\d)$"));
    const QRegularExpressionMatch m = forma.match(v.toString());
    if (!m.hasMatch())
        Ilegible(que);
    // "-1500.05" gives 1500 * 100 + 5 = 150005, and then -150005.
    const qint64 c = m.captured(2).toLongLong() * 100 + m.captured(3).toLongLong();
    return m.captured(1).isEmpty() ? c : -c;
}

qint64 Entero(const QJsonValue& v, const QString& que)
{
    // Must be a non-negative JSON number with no fraction: 3 passes, while 3.5, -1 and "3" are
    // unreadable.
    if (!v.isDouble() || v.toDouble() < 0 || v.toDouble() != double(qint64(v.toDouble())))
        Ilegible(que);
    return qint64(v.toDouble());
}

QString Linea(const CifrasEmpresa::Total& t)
{
    return QStringLiteral("documentos %1 %2: %3, valor %4, saldo %5")
        .arg(t.moneda, t.tipo)
        .arg(t.documentos)
        .arg(TextoMonto(t.valor), TextoMonto(t.saldo));
}

} // namespace

// The applications line always comes last; CompararCifras reads it with constLast.
QStringList CifrasEmpresa::lineasDeTotales() const
{
    QStringList r;
    for (const Total& t : totales)
        r << Linea(t);
    r << QStringLiteral("aplicaciones: %1, valor %2").arg(aplicaciones).arg(TextoMonto(valorAplicado));
    return r;
}

// Money is written as cent strings, not JSON numbers, so amounts stay exact. The "descuadres" key
// is written only when the balances were read, and DeJson takes its presence as conDescuadres.
QJsonObject CifrasEmpresa::json() const
{
    QJsonObject tablas;
    for (const auto& [tabla, n] : filas)
        tablas.insert(tabla, n);
    QJsonArray documentos;
    for (const Total& t : totales)
        documentos.append(QJsonObject{{QStringLiteral("moneda"), t.moneda},
                                      {QStringLiteral("tipo"), t.tipo},
                                      {QStringLiteral("documentos"), t.documentos},
                                      {QStringLiteral("valor"), TextoCentavos(t.valor)},
                                      {QStringLiteral("saldo"), TextoCentavos(t.saldo)}});
    QJsonObject r{{QStringLiteral("filas"), tablas},
                       {QStringLiteral("totales"), documentos},
                       {QStringLiteral("aplicaciones"),
                        QJsonObject{{QStringLiteral("filas"), aplicaciones}, {QStringLiteral("valor"), TextoCentavos(valorAplicado)}}}};
    if (conDescuadres)
        r.insert(QStringLiteral("descuadres"), QJsonArray::fromStringList(descuadres));
    return r;
}

CifrasEmpresa CifrasEmpresa::DeJson(const QJsonObject& o)
{
    CifrasEmpresa c;
    if (!o.value(QStringLiteral("filas")).isObject())
        Ilegible(QStringLiteral("el número de filas de las tablas"));
    const QJsonObject tablas = o.value(QStringLiteral("filas")).toObject();
    for (auto it = tablas.begin(); it != tablas.end(); ++it)
        c.filas.append({it.key(), Entero(it.value(), QStringLiteral("el número de filas de ") + it.key())});
    if (!o.value(QStringLiteral("totales")).isArray())
        Ilegible(QStringLiteral("los totales del libro"));
    for (const QJsonValue& v : o.value(QStringLiteral("totales")).toArray()) {
        // An entry that is not an object reads as empty, so its currency and type are empty and it
        // is refused.
        const QJsonObject t = v.toObject();
        Total total;
        total.moneda = t.value(QStringLiteral("moneda")).toString();
        total.tipo = t.value(QStringLiteral("tipo")).toString();
        const QString que = QStringLiteral("el total de los documentos %1 %2").arg(total.moneda, total.tipo);
        if (total.moneda.isEmpty() || total.tipo.isEmpty())
            Ilegible(que);
        total.documentos = Entero(t.value(QStringLiteral("documentos")), que);
        total.valor = CentavosDeTexto(t.value(QStringLiteral("valor")), que);
        total.saldo = CentavosDeTexto(t.value(QStringLiteral("saldo")), que);
        c.totales << total;
    }
    // A missing "aplicaciones" object reads as empty, and Entero then refuses its row count.
    const QJsonObject aplicaciones = o.value(QStringLiteral("aplicaciones")).toObject();
    c.aplicaciones = Entero(aplicaciones.value(QStringLiteral("filas")), QStringLiteral("el total de las aplicaciones"));
    c.valorAplicado = CentavosDeTexto(aplicaciones.value(QStringLiteral("valor")), QStringLiteral("el total de las aplicaciones"));
    c.conDescuadres = o.contains(QStringLiteral("descuadres"));
    if (c.conDescuadres && !o.value(QStringLiteral("descuadres")).isArray())
        Ilegible(QStringLiteral("la lista de documentos descuadrados"));
    for (const QJsonValue& v : o.value(QStringLiteral("descuadres")).toArray())
        c.descuadres << v.toString();
    return c;
}

CifrasEmpresa LeerCifras(Sesion& s, bool descuadres)
{
    CifrasEmpresa c;
    // Company tables are counted as emp.<table> and system ones as sis.<table>, which are the
    // names CompararCifras matches against the manifest's.
    for (Catalogo catalogo : {Catalogo::Empresa, Catalogo::Sistema}) {
        const QString esquema = catalogo == Catalogo::Empresa ? QStringLiteral("emp.") : QStringLiteral("sis.");
        for (const QString& tabla : TablasDelCatalogo(catalogo))
            c.filas.append({esquema + tabla, s.valor(QStringLiteral("SELECT COUNT(*) FROM ") + esquema + tabla).toLongLong()});
    }
    // One total per currency and type, in order. The currency is upper-cased, so the comparison
    // does not depend on how IdMoneda is stored.
    const Tabla documentos = s.consulta(QStringLiteral("SELECT IdMoneda, Tipo, COUNT(*) AS Filas, SUM(Valor) AS Valor, SUM(Saldo) AS Saldo "
                                                       "FROM emp.CXC_DOCUMENTOS GROUP BY IdMoneda, Tipo ORDER BY IdMoneda, Tipo"));
    for (const auto& f : documentos.filas)
        c.totales << CifrasEmpresa::Total{f[0].toString().toUpper(), f[1].toString(), f[2].toLongLong(), CentavosGuardados(f[3]),
                                          CentavosGuardados(f[4])};
    // An aggregate without GROUP BY gives one row even on an empty table.
    const Tabla abonos = s.consulta(QStringLiteral("SELECT COUNT(*) AS Filas, SUM(Valor) AS Valor FROM emp.CXC_ABONOS"));
    c.aplicaciones = abonos.filas.value(0).value(0).toLongLong();
    c.valorAplicado = CentavosGuardados(abonos.filas.value(0).value(1));
    c.conDescuadres = descuadres;
    if (descuadres)
        c.descuadres = DescuadresDelLibro(s);
    return c;
}

// Every table in `esperadas` must be in `halladas`, matched without regard to case, and must have
// the same number of rows; tables only in `halladas` are not looked at. The messages name each
// table without its schema, framed by the words in `rechazo`, `original` and `copia`.
void CompararCifras(const CifrasEmpresa& esperadas, const CifrasEmpresa& halladas, const QString& rechazo, const QString& original,
                    const QString& copia, const std::function<void(const QString&)>& aviso)
{
    for (const auto& [tabla, filas] : esperadas.filas) {
        const auto it = std::find_if(halladas.filas.cbegin(), halladas.filas.cend(),
                                     [&](const auto& f) { return f.first.compare(tabla, Qt::CaseInsensitive) == 0; });
        const QString nombre = tabla.section(QLatin1Char('.'), 1);
        if (it == halladas.filas.cend())
            throw ErrorServidor(QStringLiteral("%1: la tabla %2 no está %3").arg(rechazo, nombre, copia));
        if (it->second != filas)
            throw ErrorServidor(QStringLiteral("%1: la tabla %2 tiene %3 filas %4 y %5 %6")
                                    .arg(rechazo, nombre)
                                    .arg(filas)
                                    .arg(original)
                                    .arg(it->second)
                                    .arg(copia));
    }
    aviso(QStringLiteral("Filas de cada tabla: iguales"));
    // Each currency's charges and credits, then the applications: the first that differs.
    const auto total = [](const CifrasEmpresa& c, const QString& moneda, const QString& tipo) {
        for (const CifrasEmpresa::Total& t : c.totales)
            if (t.moneda == moneda && t.tipo == tipo)
                return Linea(t);
        return QStringLiteral("documentos %1 %2: ninguno").arg(moneda, tipo);
    };
    // Walking the totals of both sides catches a currency and type present on one side only, which
    // shows as "ninguno" against the other side's line.
    for (const CifrasEmpresa* c : {&esperadas, &halladas})
        for (const CifrasEmpresa::Total& t : c->totales) {
            const QString x = total(esperadas, t.moneda, t.tipo);
            const QString y = total(halladas, t.moneda, t.tipo);
            if (x != y)
                throw ErrorServidor(QStringLiteral("%1: %2, %3; %4, %5").arg(rechazo, original, x, copia, y));
        }
    // The applications line is compared the same way.
    const QString x = esperadas.lineasDeTotales().constLast();
    const QString y = halladas.lineasDeTotales().constLast();
    if (x != y)
        throw ErrorServidor(QStringLiteral("%1: %2, %3; %4, %5").arg(rechazo, original, x, copia, y));
    // Each total reported as equal comes from `halladas`, which has already been shown to match.
    const QStringList b = halladas.lineasDeTotales();
    for (const QString& linea : b)
        aviso(QStringLiteral("Totales iguales, ") + linea);
    // The document balances are compared only when both sides read them.
    if (!esperadas.conDescuadres || !halladas.conDescuadres)
        return;
    // The message lists up to five of the mismatched documents, taken from `halladas` unless that
    // list is empty.
    if (esperadas.descuadres != halladas.descuadres)
        throw ErrorServidor(QStringLiteral("%1: los saldos de los documentos difieren (%2)")
                                .arg(rechazo, (halladas.descuadres.isEmpty() ? esperadas.descuadres : halladas.descuadres)
                                                  .mid(0, 5)
                                                  .join(QStringLiteral("; "))));
    // Equal non-empty lists pass with a warning: those documents were already out of balance in
    // the original and were copied as they were.
    if (halladas.descuadres.isEmpty())
        aviso(QStringLiteral("Saldos de los documentos: cada uno es su valor menos lo aplicado"));
    else
        aviso(QStringLiteral("Aviso: %1 documentos ya no cuadraban %2 y se copiaron igual: %3")
                  .arg(halladas.descuadres.size())
                  .arg(original, halladas.descuadres.mid(0, 5).join(QStringLiteral("; "))));
}

} // namespace servidor
