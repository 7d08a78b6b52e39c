/*
 * Reads, adjusts and checks receivable documents in emp.CXC_DOCUMENTOS, each keyed by its series
 * (CXC_Transaccion) and number. Money moves between the database and callers as integer cents,
 * through CentavosGuardados and Monto.
 */
#include "server/Documentos.h"

#include "server/Guardado.h"
#include "server/Sesion.h"

namespace servidor {

// ("FAC", 15) gives "FAC-15", the name used in DescuadresDelLibro's messages.
QString NombreDocumento(const QString& serie, qint64 numero) { return serie + QLatin1Char('-') + QString::number(numero); }

Documento LeerDocumento(Sesion& s, const QString& serie, qint64 numero)
{
    const Tabla t = s.consulta(QStringLiteral("SELECT Tipo, Estado, IdCliente, IdMoneda, Valor, Saldo, IdUsuarioCrea, FechaCrea "
                                              "FROM emp.CXC_DOCUMENTOS WHERE CXC_Transaccion = ? AND Numero = ?"),
                               {serie, numero});
    Documento d;
    // With no matching row the Documento is returned as constructed, with existe not set; only the
    // first row is read.
    if (t.filas.isEmpty())
        return d;
    d.existe = true;
    // Tipo "A" marks a credit and Estado "N" a voided document, both compared without letter case.
    d.credito = t.valor(0, QStringLiteral("Tipo")).toString().compare(QLatin1String("A"), Qt::CaseInsensitive) == 0;
    d.anulado = t.valor(0, QStringLiteral("Estado")).toString().compare(QLatin1String("N"), Qt::CaseInsensitive) == 0;
    d.cliente = t.valor(0, QStringLiteral("IdCliente")).toString();
    d.moneda = t.valor(0, QStringLiteral("IdMoneda")).toString();
    d.valor = CentavosGuardados(t.valor(0, QStringLiteral("Valor")));
    d.saldo = CentavosGuardados(t.valor(0, QStringLiteral("Saldo")));
    d.usuario = t.valor(0, QStringLiteral("IdUsuarioCrea")).toString();
    d.creado = t.valor(0, QStringLiteral("FechaCrea")).toDateTime();
    return d;
}

void CambiarSaldo(Sesion& s, const QString& serie, qint64 numero, qint64 centavos)
{
    // centavos is signed: a negative amount lowers the balance. ROUND keeps two decimals. A series
    // and number matching no row change nothing.
    s.modificar(QStringLiteral("UPDATE emp.CXC_DOCUMENTOS SET Saldo = ROUND(Saldo + ?, 2) WHERE CXC_Transaccion = ? AND Numero = ?"),
                {Monto(centavos), serie, numero});
}

QStringList DescuadresDelLibro(Sesion& s)
{
    // A document of type 'C' sums the payments where it is the paying side (the _Abo columns); any
    // other type sums those applied to it.
    const Tabla t = s.consulta(QStringLiteral(
        "SELECT d.CXC_Transaccion, d.Numero, d.Valor, d.Saldo, CASE d.Tipo "
        "WHEN 'C' THEN (SELECT IFNULL(SUM(a.Valor), 0) FROM emp.CXC_ABONOS a "
        "WHERE a.CXC_Transaccion_Abo = d.CXC_Transaccion AND a.Numero_Abo = d.Numero) "
        "ELSE (SELECT IFNULL(SUM(a.Valor), 0) FROM emp.CXC_ABONOS a WHERE a.CXC_Transaccion = d.CXC_Transaccion "
        "AND a.Numero = d.Numero) END AS Aplicado, d.Estado FROM emp.CXC_DOCUMENTOS d"));
    QStringList r;
    for (const auto& f : t.filas) {
        const qint64 valor = CentavosGuardados(f[2]);
        const qint64 saldo = CentavosGuardados(f[3]);
        const qint64 aplicado = CentavosGuardados(f[4]);
        // A voided document owes nothing and holds nothing.
        const bool anulado = f[5].toString().compare(QLatin1String("N"), Qt::CaseInsensitive) == 0;
        // A voided document must hold zero balance and zero applied. Any other needs a balance of
        // at least zero equal to valor minus aplicado: valor 100.00 with 30.00 applied needs
        // 70.00, and 60.00 is listed. An empty list means the ledger agrees.
        if (anulado ? saldo != 0 || aplicado != 0 : saldo < 0 || valor - aplicado != saldo)
            r << QStringLiteral("%1: valor %2, aplicado %3, saldo %4")
                     .arg(NombreDocumento(f[0].toString(), f[1].toLongLong()), TextoMonto(valor), TextoMonto(aplicado),
                          TextoMonto(saldo));
    }
    return r;
}

} // namespace servidor
