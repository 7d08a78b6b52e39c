// The account statement of one client (zevGetCxCEstadoCuenta for one currency,
// zevRepCCEstadoCuenta for every currency).
//
// The rules of the statement:
// - The statement is the client's ledger as it stood at the end of the last date of the range,
//   as the aging reads it at that cut-off, so that a past range reads the same tomorrow.
// - It opens, in each currency, with the line "SALDO ANTERIOR": the client's balance at the end
//   of the day before the first date, as the aging computes it at that date (the documents on the
//   ledger that day, charges less credits), written under Cargos when the client owed and under
//   Abonos when the balance was in his favour.
// - Then it lists the client's documents dated from the first to the last date of the range,
//   both included, that were on the ledger at the end of the last date: each charge (invoice,
//   debit note, rejected cheque) with its value under Cargos and each credit (receipt, credit or
//   payment note) with its value under Abonos. A document voided on or before the last date is
//   left out, one voided later is listed. A document dated before the range and voided within it
//   is listed on the day it was voided, its value in the other column ("ANULACION"), since it
//   was in the opening balance. Documents of other clients are left out; with one currency, so
//   are the documents in the other currencies.
// - So the running balance (Saldo) starts at the opening balance and ends at the client's
//   balance at the last date: the aging's total for the client and currency at that cut-off.
// - The lines go by date, a day's charges before its credits, then by type and number. Each line
//   carries the running balance. With every currency the running balance is kept per currency,
//   and each line is also written in the company's base currency at the currency's rate, with a
//   running balance of its own.
// - A credit names the documents it had paid by the last date, as the aging counts them
//   ("FA-12, FA-15"); a charge the date its payment was
//   promised on its counter-receipt (Autoriza); a receipt deposited with the receipt itself, the
//   bank, the account and the voucher.
// - A range whose last date is before its first lists nothing; a client that does not exist
//   lists nothing.

#include "server/Procedimientos.h"
#include "server/Sesion.h"

#include <QDate>
#include <QHash>
#include <algorithm>
#include <cmath>

namespace servidor {

namespace {

// One line of the statement, with what it shows.
struct Linea {
    QString moneda, transaccion;
    QVariant numero;
    QString dia;   // "yyyy-MM-dd", for the order
    QVariant emision, vence, autoriza;
    double cargo = 0, abono = 0;
    bool enCargos = true;   // written under Cargos (else under Abonos)
    QVariant banco, cuenta, boleta;
    QString referencias;
};

QVariant Fecha(const QVariant& valor)
{
    if (valor.isNull() || !valor.isValid())
        return QVariant();
    if (valor.typeId() == QMetaType::QDateTime)
        return QDateTime(valor.toDateTime().date(), QTime(0, 0));
    const QDateTime f = LeerFechaIso(valor.toString().left(10));
    return f.isValid() ? QVariant(f) : QVariant();
}

QString Dia(const QVariant& fecha) { return fecha.toDateTime().date().toString(QStringLiteral("yyyy-MM-dd")); }

double Centavos(double valor) { return std::round(valor * 100.0) / 100.0; }

QString DiaSiguiente(const QString& dia)
{
    return QDate::fromString(dia, QStringLiteral("yyyy-MM-dd")).addDays(1).toString(QStringLiteral("yyyy-MM-dd"));
}

// The statement's lines, each currency opened by its balance before the first date; `moneda`
// empty: every currency of the client. None for a range backwards or a client that does not
// exist.
QList<Linea> Lineas(Sesion& s, const Parametros& p, const QString& moneda)
{
    const QString inicial = p.fecha(QStringLiteral("fInicial"));
    const QString final_ = p.fecha(QStringLiteral("fFinal"));
    const QString cliente = p.texto(QStringLiteral("IdCliente")).trimmed();
    if (inicial.isEmpty() || final_.isEmpty() || final_ < inicial)
        return {};
    const QString despues = DiaSiguiente(final_);
    const QString filtroMoneda = moneda.isEmpty() ? QString() : QStringLiteral(" AND d.IdMoneda = ?");
    const auto conMoneda = [&](QVariantList valores) {
        if (!moneda.isEmpty())
            valores << moneda;
        return valores;
    };

    // The documents dated in the range that were on the ledger at the end of the last date, and
    // those dated before it that were voided within it.
    const Tabla t = s.consulta(
        QStringLiteral("SELECT d.IdMoneda, d.CXC_Transaccion, d.Numero, d.Tipo, d.Fecha, d.Vence, d.Fecha_Contrasena, d.Valor, "
                       "CASE WHEN d.Fecha < ? THEN d.FechaAnula END AS Anulado, "
                       "b.Nombre AS Banco, c.Cuenta AS Cuenta, r.BoletaString AS Boleta "
                       "FROM emp.CXC_DOCUMENTOS d "
                       "LEFT JOIN emp.RECIBOS r ON r.CXC_Transaccion = d.CXC_Transaccion AND r.Numero = d.Numero "
                       "LEFT JOIN emp.BANCOS_CUENTAS c ON c.IdBancoCuenta = r.IdBancoCuenta "
                       "LEFT JOIN sis.BANCOS b ON b.Codigo = c.IdBanco "
                       "WHERE d.IdCliente = ? AND ((d.Fecha >= ? AND d.Fecha <= ? AND (d.Estado <> 'N' OR d.FechaAnula >= ?)) "
                       "OR (d.Fecha < ? AND d.Estado = 'N' AND d.FechaAnula >= ? AND d.FechaAnula < ?))") +
            filtroMoneda,
        conMoneda({inicial, cliente, inicial, final_, despues, inicial, inicial, despues}));
    QList<Linea> lineas;
    for (int i = 0; i < t.filas.size(); ++i) {
        Linea l;
        l.moneda = t.valor(i, QStringLiteral("IdMoneda")).toString();
        l.transaccion = t.valor(i, QStringLiteral("CXC_Transaccion")).toString();
        l.numero = t.valor(i, QStringLiteral("Numero")).toLongLong();
        const double valor = t.valor(i, QStringLiteral("Valor")).toDouble();
        const bool cargo = t.valor(i, QStringLiteral("Tipo")).toString().compare(QLatin1String("C"), Qt::CaseInsensitive) == 0;
        const QVariant anulado = t.valor(i, QStringLiteral("Anulado"));
        if (!anulado.isNull() && anulado.isValid()) {
            // Voided within the range: undone on that day.
            l.emision = Fecha(anulado);
            (cargo ? l.abono : l.cargo) = valor;
            l.enCargos = !cargo;
            l.referencias = QStringLiteral("ANULACION");
        } else if (cargo) {
            l.emision = Fecha(t.valor(i, QStringLiteral("Fecha")));
            l.vence = Fecha(t.valor(i, QStringLiteral("Vence")));
            l.cargo = valor;
            l.autoriza = Fecha(t.valor(i, QStringLiteral("Fecha_Contrasena")));
        } else {
            l.emision = Fecha(t.valor(i, QStringLiteral("Fecha")));
            l.vence = Fecha(t.valor(i, QStringLiteral("Vence")));
            l.abono = valor;
            l.enCargos = false;
            l.banco = t.valor(i, QStringLiteral("Banco"));
            l.cuenta = t.valor(i, QStringLiteral("Cuenta"));
            const QVariant boleta = t.valor(i, QStringLiteral("Boleta"));
            l.boleta = boleta.toString().isEmpty() ? QVariant() : boleta;
            // The documents the credit had paid by the last date, in the order they were applied.
            const Tabla pagados = s.consulta(
                QStringLiteral("SELECT a.CXC_Transaccion_Abo, a.Numero_Abo FROM ("
                               "  SELECT CXC_Transaccion_Abo, Numero_Abo, FechaCrea, 0 AS Eliminado, IdTabla FROM emp.CXC_ABONOS "
                               "  WHERE CXC_Transaccion = ?1 AND Numero = ?2 AND Fecha <= ?3 "
                               "  UNION ALL SELECT CXC_Transaccion_Abo, Numero_Abo, FechaCrea, 1, IdTabla FROM emp.CXC_ABONOS_ELIMINADOS "
                               "  WHERE CXC_Transaccion = ?1 AND Numero = ?2 AND Fecha <= ?3 AND FechaElimina >= ?4) a "
                               "JOIN emp.CXC_DOCUMENTOS c ON c.CXC_Transaccion = a.CXC_Transaccion_Abo AND c.Numero = a.Numero_Abo "
                               "WHERE c.Fecha <= ?3 AND (c.Estado <> 'N' OR c.FechaAnula >= ?4) "
                               "ORDER BY a.FechaCrea, a.Eliminado, a.IdTabla"),
                {l.transaccion, l.numero, final_, despues});
            QStringList refs;
            for (int j = 0; j < pagados.filas.size(); ++j) {
                const QString ref = pagados.valor(j, QStringLiteral("CXC_Transaccion_Abo")).toString() + QLatin1Char('-') +
                                    pagados.valor(j, QStringLiteral("Numero_Abo")).toString();
                if (!refs.contains(ref))
                    refs << ref;
            }
            l.referencias = refs.join(QStringLiteral(", "));
        }
        l.dia = Dia(l.emision);
        lineas << l;
    }

    // The balance of each currency at the end of the day before the first date.
    QHash<QString, double> anteriores;
    QHash<QString, QString> monedas;   // by code in capitals, as first written
    const Tabla saldos = s.consulta(QStringLiteral("SELECT d.IdMoneda, SUM(CASE WHEN d.Tipo = 'C' THEN d.Valor ELSE -d.Valor END) AS Saldo "
                                                   "FROM emp.CXC_DOCUMENTOS d WHERE d.IdCliente = ? AND d.Fecha < ? "
                                                   "AND (d.Estado <> 'N' OR d.FechaAnula >= ?)") +
                                        filtroMoneda + QStringLiteral(" GROUP BY d.IdMoneda"),
                                    conMoneda({cliente, inicial, inicial}));
    for (int i = 0; i < saldos.filas.size(); ++i) {
        const QString m = saldos.valor(i, QStringLiteral("IdMoneda")).toString();
        anteriores[m.toUpper()] += saldos.valor(i, QStringLiteral("Saldo")).toDouble();
        monedas.insert(m.toUpper(), m);
    }
    for (const Linea& l : std::as_const(lineas))
        if (!monedas.contains(l.moneda.toUpper()))
            monedas.insert(l.moneda.toUpper(), l.moneda);
    if (!moneda.isEmpty() && monedas.isEmpty() &&
        s.valor(QStringLiteral("SELECT 1 FROM sis.CLIENTES WHERE CODIGO = ?"), {cliente}).isValid())
        monedas.insert(moneda.toUpper(), moneda);
    const QVariant diaAnterior(QDateTime(QDate::fromString(inicial, QStringLiteral("yyyy-MM-dd")).addDays(-1), QTime(0, 0)));
    for (auto it = monedas.cbegin(); it != monedas.cend(); ++it) {
        Linea l;
        l.moneda = it.value();
        l.transaccion = QStringLiteral("SALDO ANTERIOR");
        l.emision = diaAnterior;
        const double saldo = Centavos(anteriores.value(it.key()));
        (saldo >= 0 ? l.cargo : l.abono) = std::abs(saldo);
        l.enCargos = saldo >= 0;
        lineas << l;
    }

    // By currency and date, each currency opened by its balance, a day's charges before its
    // credits, then by type and number.
    std::stable_sort(lineas.begin(), lineas.end(), [](const Linea& a, const Linea& b) {
        if (const int c = a.moneda.compare(b.moneda, Qt::CaseInsensitive))
            return c < 0;
        const bool aAnterior = a.numero.isNull(), bAnterior = b.numero.isNull();
        if (aAnterior != bAnterior)
            return aAnterior;
        if (a.dia != b.dia)
            return a.dia < b.dia;
        if (a.enCargos != b.enCargos)
            return a.enCargos;
        if (const int c = a.transaccion.compare(b.transaccion, Qt::CaseInsensitive))
            return c < 0;
        return a.numero.toLongLong() < b.numero.toLongLong();
    });
    return lineas;
}

QString NombreCliente(Sesion& s, const Parametros& p)
{
    return s.valor(QStringLiteral("SELECT NOMBRE FROM sis.CLIENTES WHERE CODIGO = ?"), {p.texto(QStringLiteral("IdCliente")).trimmed()})
        .toString();
}

// zevGetCxCEstadoCuenta: the statement in one currency.
Tabla EstadoCuenta(Sesion& s, const Parametros& p)
{
    Tabla t;
    t.columnas = QStringList{"Cliente", "Nombre", "Transaccion", "Numero", "FEmision", "FVence", "Autoriza", "Ref",
                             "Cargos", "Abonos", "Saldo", "Banco", "Cuenta", "Boleta", "REPORTDATE"};
    const QString moneda = p.texto(QStringLiteral("IdMoneda")).trimmed();
    if (moneda.isEmpty())
        return t;
    const QString cliente = p.texto(QStringLiteral("IdCliente")).trimmed();
    const QString nombre = NombreCliente(s, p);
    const QVariant ahora(LeerFechaIso(Sesion::Ahora()));
    double saldo = 0;
    for (const Linea& l : Lineas(s, p, moneda)) {
        saldo = Centavos(saldo + l.cargo - l.abono);
        t.filas << QVector<QVariant>{cliente, nombre, l.transaccion, l.numero, l.emision, l.vence, l.autoriza,
                                     l.referencias, l.cargo, l.abono, saldo, l.banco, l.cuenta, l.boleta, ahora};
    }
    return t;
}

// zevRepCCEstadoCuenta: the statement in every currency of the client, each line also in the
// base currency.
Tabla EstadoCuentaMonedas(Sesion& s, const Parametros& p)
{
    Tabla t;
    t.columnas = QStringList{"Cliente", "Nombre", "Moneda", "Transaccion", "Numero", "FEmision", "FVence", "Autoriza",
                             "Ref", "Cargos", "Abonos", "Saldo", "CargosBase", "AbonosBase", "SaldoBase",
                             "Banco", "Cuenta", "Boleta", "REPORTDATE"};
    const QString cliente = p.texto(QStringLiteral("IdCliente")).trimmed();
    const QString nombre = NombreCliente(s, p);
    const QVariant ahora(LeerFechaIso(Sesion::Ahora()));
    QHash<QString, double> tasas;
    const Tabla monedas = s.consulta(QStringLiteral("SELECT IdMoneda, Tasa FROM emp.Monedas"));
    for (int i = 0; i < monedas.filas.size(); ++i)
        tasas.insert(monedas.valor(i, QStringLiteral("IdMoneda")).toString().toUpper(), monedas.valor(i, QStringLiteral("Tasa")).toDouble());
    QHash<QString, double> saldos;
    double saldoBase = 0;
    for (const Linea& l : Lineas(s, p, QString())) {
        const double tasa = tasas.value(l.moneda.toUpper(), 1.0);
        double& saldo = saldos[l.moneda.toUpper()];
        saldo = Centavos(saldo + l.cargo - l.abono);
        const double cargoBase = Centavos(l.cargo * tasa);
        const double abonoBase = Centavos(l.abono * tasa);
        saldoBase = Centavos(saldoBase + cargoBase - abonoBase);
        t.filas << QVector<QVariant>{cliente, nombre, l.moneda, l.transaccion, l.numero, l.emision, l.vence, l.autoriza,
                                     l.referencias, l.cargo, l.abono, saldo, cargoBase, abonoBase, saldoBase,
                                     l.banco, l.cuenta, l.boleta, ahora};
    }
    return t;
}

} // namespace

void RegistrarEstadoCuenta(Registro& r)
{
    r.procedimiento("zevGetCxCEstadoCuenta").lee(SinOpcion, {"fInicial", "fFinal", "IdCliente", "IdMoneda"}, EstadoCuenta);
    r.procedimiento("zevRepCCEstadoCuenta").lee(SinOpcion, {"fInicial", "fFinal", "IdCliente"}, EstadoCuentaMonedas);
}

} // namespace servidor
