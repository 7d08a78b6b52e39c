// The receipts report (zevRepRecibos): the receipts of a date range, one by one or totalled by
// date and series or by series, in one currency or in every currency with the base currency
// beside them.
//
// The rules of the report:
// - A receipt is a document of the receivable ledger (CXC_DOCUMENTOS) whose transaction type is
//   of receipt kind (CXC_TRANSACCIONES.TIPO2 'R'); credit and payment notes are not receipts.
// - The report is the ledger as it stood at the end of the last date of the range, as the aging
//   reads it at that cut-off, so that the report of a past range reads the same whatever is
//   recorded, removed or reversed afterwards.
// - It lists the receipts dated from the first to the last date of the range, both included,
//   that were active at the end of the last date: a receipt voided on or before that day is left
//   out, one voided later is listed as it stood. Options 1 to 3 list the receipts of one currency
//   (no currency given: none); option 4 those of every currency.
// - Valor is what the receipt was stored for. Abono is what it had applied to the client's
//   documents by the last date of the range: its applications dated up to that day, those still
//   standing (CXC_ABONOS) and those removed after that day (CXC_ABONOS_ELIMINADOS, by hand or by
//   a reversal); an application made afterwards, or removed on or before that day, does not
//   count. An application counts only once both its documents are on the ledger on that day: one
//   to a document dated later (a post-dated invoice) waits for that document's date, as in the
//   aging. Saldo is Valor less Abono: what was still unapplied on that day. Every amount is
//   worked in whole cents.
// - Option 1 lists each receipt, by series, date and number. Option 2 totals the receipts of each
//   date and series, by date then series; option 3 those of each series. The totals of options 2
//   and 3 are the sums of the lines of option 1 for the same range and currency.
// - Option 4 lists each receipt in its own currency with its cash and cheques and, at its
//   accounting rate (the receipt's TasaConta, or the currency's current rate when the receipt
//   has none), its value and what it had applied in the base currency, each to the cent, and the
//   unapplied amount as the first less the second.
// - REPORTDATE on every line is the server's date and time of the run.
// - A range whose last date is before its first lists nothing. Any other option is refused.

#include "server/Guardado.h"
#include "server/Procedimientos.h"
#include "server/Sesion.h"

#include <QDate>
#include <QHash>
#include <algorithm>
#include <cmath>

namespace servidor {

namespace {

// One receipt of the range.
struct Recibo {
    QString serie, descripcion;
    qint64 numero = 0;
    QString fecha;   // "yyyy-MM-dd"
    QString codigo, cliente, moneda;
    qint64 valor = 0, abono = 0;   // cents
    qint64 efectivo = 0, cheques = 0;
    double tasa = 1;

    qint64 saldo() const { return valor - abono; }
};

QVariant Fecha(const QString& fecha)
{
    const QDateTime f = LeerFechaIso(fecha);
    return f.isValid() ? QVariant(f) : QVariant();
}

// Codes compare as the catalogs compare them: without regard to letter case.
int Comparar(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive); }

// The receipts of the range, by series, date and number; `moneda` empty: every currency.
QList<Recibo> Recibos(Sesion& s, const Parametros& p, const QString& moneda)
{
    const QString inicial = p.fecha(QStringLiteral("fInicial"));
    const QString final_ = p.fecha(QStringLiteral("fFinal"));
    if (inicial.isEmpty() || final_.isEmpty())
        return {};
    QString sql = QStringLiteral(
        "SELECT d.CXC_Transaccion AS Serie, t.DESCRIPCION AS Descripcion, d.Numero, d.Fecha, d.IdCliente, c.NOMBRE AS Cliente, "
        "d.IdMoneda, d.Valor, a.Abono, r.TasaConta, r.Efectivo, r.Cheques, m.Tasa "
        "FROM emp.CXC_DOCUMENTOS d "
        "JOIN sis.CXC_TRANSACCIONES t ON t.CODIGO = d.CXC_Transaccion "
        "LEFT JOIN sis.CLIENTES c ON c.CODIGO = d.IdCliente "
        "LEFT JOIN emp.RECIBOS r ON r.CXC_Transaccion = d.CXC_Transaccion AND r.Numero = d.Numero "
        "LEFT JOIN emp.Monedas m ON m.IdMoneda = d.IdMoneda "
        "LEFT JOIN (SELECT x.CXC_Transaccion, x.Numero, SUM(x.Valor) AS Abono FROM ("
        "             SELECT CXC_Transaccion, Numero, CXC_Transaccion_Abo, Numero_Abo, Valor FROM emp.CXC_ABONOS WHERE Fecha <= ?1 "
        "             UNION ALL SELECT CXC_Transaccion, Numero, CXC_Transaccion_Abo, Numero_Abo, Valor FROM emp.CXC_ABONOS_ELIMINADOS "
        "             WHERE Fecha <= ?1 AND FechaElimina >= ?3) x "
        "           JOIN emp.CXC_DOCUMENTOS c ON c.CXC_Transaccion = x.CXC_Transaccion_Abo AND c.Numero = x.Numero_Abo "
        "           WHERE c.Fecha <= ?1 AND (c.Estado <> 'N' OR c.FechaAnula >= ?3) "
        "           GROUP BY x.CXC_Transaccion, x.Numero) a ON a.CXC_Transaccion = d.CXC_Transaccion AND a.Numero = d.Numero "
        "WHERE UPPER(TRIM(t.TIPO2)) = 'R' AND (d.Estado <> 'N' OR d.FechaAnula >= ?3) AND d.Fecha >= ?2 AND d.Fecha <= ?1");
    const QString despues = QDate::fromString(final_, QStringLiteral("yyyy-MM-dd")).addDays(1).toString(QStringLiteral("yyyy-MM-dd"));
    QVariantList valores{final_, inicial, despues};
    if (!moneda.isEmpty()) {
        sql += QStringLiteral(" AND d.IdMoneda = ?4");
        valores << moneda;
    }
    const Tabla t = s.consulta(sql, valores);

    QList<Recibo> recibos;
    recibos.reserve(t.filas.size());
    for (int i = 0; i < t.filas.size(); ++i) {
        Recibo r;
        r.serie = t.valor(i, QStringLiteral("Serie")).toString();
        r.descripcion = t.valor(i, QStringLiteral("Descripcion")).toString();
        r.numero = t.valor(i, QStringLiteral("Numero")).toLongLong();
        r.fecha = t.valor(i, QStringLiteral("Fecha")).toString().left(10);
        r.codigo = t.valor(i, QStringLiteral("IdCliente")).toString();
        r.cliente = t.valor(i, QStringLiteral("Cliente")).toString();
        r.moneda = t.valor(i, QStringLiteral("IdMoneda")).toString();
        r.valor = CentavosGuardados(t.valor(i, QStringLiteral("Valor")));
        r.abono = CentavosGuardados(t.valor(i, QStringLiteral("Abono")));
        r.efectivo = CentavosGuardados(t.valor(i, QStringLiteral("Efectivo")));
        r.cheques = CentavosGuardados(t.valor(i, QStringLiteral("Cheques")));
        const double tasaConta = t.valor(i, QStringLiteral("TasaConta")).toDouble();
        const QVariant tasaMoneda = t.valor(i, QStringLiteral("Tasa"));
        r.tasa = tasaConta != 0 ? tasaConta : tasaMoneda.isNull() ? 1.0 : tasaMoneda.toDouble();
        recibos << r;
    }
    std::stable_sort(recibos.begin(), recibos.end(), [](const Recibo& a, const Recibo& b) {
        if (const int c = Comparar(a.serie, b.serie))
            return c < 0;
        if (a.fecha != b.fecha)
            return a.fecha < b.fecha;
        return a.numero < b.numero;
    });
    return recibos;
}

// An amount in cents at a rate, to the cent (half away from zero).
qint64 ALaTasa(qint64 centavos, double tasa) { return std::llround(double(centavos) * tasa); }

QVariant Ahora() { return QVariant(LeerFechaIso(Sesion::Ahora())); }

// The currency of options 1 to 3; empty: no receipt is listed.
QString MonedaDe(const Parametros& p) { return p.texto(QStringLiteral("IdMoneda")).trimmed(); }

// Option 1: each receipt.
Tabla Detallado(Sesion& s, const Parametros& p)
{
    Tabla t;
    t.columnas = QStringList{"Serie", "Descripcion", "Numero", "Fecha", "Codigo", "Cliente", "Valor", "Abono", "Saldo", "SERIE", "REPORTDATE"};
    const QString moneda = MonedaDe(p);
    if (moneda.isEmpty())
        return t;
    const QVariant ahora = Ahora();
    for (const Recibo& r : Recibos(s, p, moneda))
        t.filas << QVector<QVariant>{r.serie, r.descripcion, qlonglong(r.numero), Fecha(r.fecha), r.codigo, r.cliente,
                                     Monto(r.valor), Monto(r.abono), Monto(r.saldo()), r.serie, ahora};
    return t;
}

// The receipts added up by a key, in the order of the keys.
struct Total {
    QString fecha, serie, descripcion;
    qint64 valor = 0, abono = 0;
};

QList<Total> Totales(const QList<Recibo>& recibos, bool porFecha)
{
    QList<Total> totales;
    QHash<QString, int> posicion;
    for (const Recibo& r : recibos) {
        const QString clave = (porFecha ? r.fecha : QString()) + QLatin1Char('|') + r.serie.toUpper();
        auto i = posicion.constFind(clave);
        if (i == posicion.cend()) {
            i = posicion.insert(clave, int(totales.size()));
            totales << Total{porFecha ? r.fecha : QString(), r.serie, r.descripcion, 0, 0};
        }
        Total& total = totales[*i];
        total.valor += r.valor;
        total.abono += r.abono;
    }
    std::stable_sort(totales.begin(), totales.end(), [](const Total& a, const Total& b) {
        if (a.fecha != b.fecha)
            return a.fecha < b.fecha;
        return Comparar(a.serie, b.serie) < 0;
    });
    return totales;
}

// Option 2: the receipts of each date and series.
Tabla PorFecha(Sesion& s, const Parametros& p)
{
    Tabla t;
    t.columnas = QStringList{"Fecha", "Serie", "Descripcion", "Valor", "Abono", "Saldo", "REPORTDATE"};
    const QString moneda = MonedaDe(p);
    if (moneda.isEmpty())
        return t;
    const QVariant ahora = Ahora();
    for (const Total& x : Totales(Recibos(s, p, moneda), true))
        t.filas << QVector<QVariant>{Fecha(x.fecha), x.serie, x.descripcion, Monto(x.valor), Monto(x.abono), Monto(x.valor - x.abono), ahora};
    return t;
}

// Option 3: the receipts of each series.
Tabla PorSerie(Sesion& s, const Parametros& p)
{
    Tabla t;
    t.columnas = QStringList{"Serie", "Descripcion", "Valor", "Abono", "Saldo", "REPORTDATE"};
    const QString moneda = MonedaDe(p);
    if (moneda.isEmpty())
        return t;
    const QVariant ahora = Ahora();
    for (const Total& x : Totales(Recibos(s, p, moneda), false))
        t.filas << QVector<QVariant>{x.serie, x.descripcion, Monto(x.valor), Monto(x.abono), Monto(x.valor - x.abono), ahora};
    return t;
}

// Option 4: each receipt of every currency, also in the base currency.
Tabla Multimoneda(Sesion& s, const Parametros& p)
{
    Tabla t;
    t.columnas = QStringList{"Serie", "Descripcion", "Numero", "Fecha", "Codigo", "Cliente", "Moneda", "Valor", "Abono", "Saldo",
                             "Efectivo", "Cheques", "Tasa", "ValorBase", "AbonoBase", "SaldoBase"};
    for (const Recibo& r : Recibos(s, p, QString())) {
        const qint64 valorBase = ALaTasa(r.valor, r.tasa);
        const qint64 abonoBase = ALaTasa(r.abono, r.tasa);
        t.filas << QVector<QVariant>{r.serie, r.descripcion, qlonglong(r.numero), Fecha(r.fecha), r.codigo, r.cliente, r.moneda,
                                     Monto(r.valor), Monto(r.abono), Monto(r.saldo()), Monto(r.efectivo), Monto(r.cheques), r.tasa,
                                     Monto(valorBase), Monto(abonoBase), Monto(valorBase - abonoBase)};
    }
    return t;
}

} // namespace

void RegistrarReporteRecibos(Registro& r)
{
    r.procedimiento("zevRepRecibos")
        .lee("1", {"fInicial", "fFinal", "IdMoneda"}, Detallado)
        .lee("2", {"fInicial", "fFinal", "IdMoneda"}, PorFecha)
        .lee("3", {"fInicial", "fFinal", "IdMoneda"}, PorSerie)
        .lee("4", {"fInicial", "fFinal", "IdMoneda"}, Multimoneda);
}

} // namespace servidor
