// The account statement of one client (zevGetCxCEstadoCuenta for one currency,
// zevRepCCEstadoCuenta for every currency).
//
// The rules of the statement:
// - It lists the client's active documents dated from the first to the last date of the range,
//   both included: each charge (invoice, debit note, rejected cheque) with its value under
//   Cargos and each credit (receipt, credit or payment note) with its value under Abonos. Voided
//   documents and documents of other clients are left out; with one currency, so are the
//   documents in the other currencies.
// - The statement starts at zero: what the client owed before the first date is not on it, so
//   its charges minus its credits are the movement of the client's balance over the range.
// - The lines go by date, a day's charges before its credits, then by type and number. Each line
//   carries the running balance (Saldo): the charges less the credits up to it. With every
//   currency the running balance is kept per currency, and each line is also written in the
//   company's base currency at the currency's rate, with a running balance of its own.
// - A credit names the documents it paid ("FA-12, FA-15"); a charge the date its payment was
//   promised on its counter-receipt (Autoriza); a receipt deposited with the receipt itself, the
//   bank, the account and the voucher.
// - A range whose last date is before its first lists nothing; a client that does not exist
//   lists nothing.

#include "server/Procedimientos.h"
#include "server/Sesion.h"

#include <QHash>
#include <cmath>

namespace servidor {

namespace {

// One document of the statement, with what the lines show of it.
struct Linea {
    QString moneda, transaccion;
    qint64 numero = 0;
    QVariant emision, vence, autoriza;
    double cargo = 0, abono = 0;
    QVariant banco, cuenta, boleta;
    QString referencias;
};

QVariant Fecha(const QVariant& valor)
{
    if (valor.isNull() || !valor.isValid())
        return QVariant();
    const QDateTime f = LeerFechaIso(valor.toString());
    return f.isValid() ? QVariant(f) : QVariant();
}

double Centavos(double valor) { return std::round(valor * 100.0) / 100.0; }

// The client's documents of the range; `moneda` empty: every currency.
QList<Linea> Lineas(Sesion& s, const Parametros& p, const QString& moneda)
{
    const QString inicial = p.fecha(QStringLiteral("fInicial"));
    const QString final_ = p.fecha(QStringLiteral("fFinal"));
    const QString cliente = p.texto(QStringLiteral("IdCliente")).trimmed();
    QString sql = QStringLiteral(
        "SELECT d.IdMoneda, d.CXC_Transaccion, d.Numero, d.Tipo, d.Fecha, d.Vence, d.Fecha_Contrasena, d.Valor, "
        "b.Nombre AS Banco, c.Cuenta AS Cuenta, r.BoletaString AS Boleta "
        "FROM emp.CXC_DOCUMENTOS d "
        "LEFT JOIN emp.RECIBOS r ON r.CXC_Transaccion = d.CXC_Transaccion AND r.Numero = d.Numero "
        "LEFT JOIN emp.BANCOS_CUENTAS c ON c.IdBancoCuenta = r.IdBancoCuenta "
        "LEFT JOIN sis.BANCOS b ON b.Codigo = c.IdBanco "
        "WHERE d.IdCliente = ? AND d.Estado = 'A' AND d.Fecha >= ? AND d.Fecha <= ?");
    QVariantList valores{cliente, inicial, final_};
    if (!moneda.isEmpty()) {
        sql += QStringLiteral(" AND d.IdMoneda = ?");
        valores << moneda;
    }
    sql += QStringLiteral(" ORDER BY d.IdMoneda, d.Fecha, d.Tipo DESC, d.CXC_Transaccion, d.Numero");
    const Tabla t = s.consulta(sql, valores);

    QList<Linea> lineas;
    for (int i = 0; i < t.filas.size(); ++i) {
        Linea l;
        l.moneda = t.valor(i, QStringLiteral("IdMoneda")).toString();
        l.transaccion = t.valor(i, QStringLiteral("CXC_Transaccion")).toString();
        l.numero = t.valor(i, QStringLiteral("Numero")).toLongLong();
        l.emision = Fecha(t.valor(i, QStringLiteral("Fecha")));
        l.vence = Fecha(t.valor(i, QStringLiteral("Vence")));
        const double valor = t.valor(i, QStringLiteral("Valor")).toDouble();
        if (t.valor(i, QStringLiteral("Tipo")).toString().compare(QLatin1String("C"), Qt::CaseInsensitive) == 0) {
            l.cargo = valor;
            l.autoriza = Fecha(t.valor(i, QStringLiteral("Fecha_Contrasena")));
        } else {
            l.abono = valor;
            l.banco = t.valor(i, QStringLiteral("Banco"));
            l.cuenta = t.valor(i, QStringLiteral("Cuenta"));
            const QVariant boleta = t.valor(i, QStringLiteral("Boleta"));
            l.boleta = boleta.toString().isEmpty() ? QVariant() : boleta;
            // The documents the credit paid, in the order they were applied.
            const Tabla pagados = s.consulta(
                QStringLiteral("SELECT CXC_Transaccion_Abo, Numero_Abo FROM emp.CXC_ABONOS "
                               "WHERE CXC_Transaccion = ? AND Numero = ? ORDER BY IdTabla"),
                {l.transaccion, l.numero});
            QStringList refs;
            for (int j = 0; j < pagados.filas.size(); ++j) {
                const QString ref = pagados.valor(j, QStringLiteral("CXC_Transaccion_Abo")).toString() + QLatin1Char('-') +
                                    pagados.valor(j, QStringLiteral("Numero_Abo")).toString();
                if (!refs.contains(ref))
                    refs << ref;
            }
            l.referencias = refs.join(QStringLiteral(", "));
        }
        lineas << l;
    }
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
