/*
 * Reads a receivable series from Sistema_Zev CXC_TRANSACCIONES, finds the next number no document
 * of that series holds, and raises the series' stored last number after a store. LeerSerie's
 * correlativo feeds SiguienteLibre, and AnotarNumero is given the number just stored.
 */
#include "server/Series.h"

#include "server/Sesion.h"

namespace servidor {

Serie LeerSerie(Sesion& s, const QString& codigo)
{
    const Tabla t = s.consulta(QStringLiteral("SELECT TipoCorrelativo, Correlativo, IdMoneda, TIPO2 FROM sis.CXC_TRANSACCIONES "
                                              "WHERE CODIGO = ?"),
                               {codigo});
    Serie serie;
    // An unknown code returns the defaults, with existe false.
    if (t.filas.isEmpty())
        return serie;
    serie.existe = true;
    // Any TipoCorrelativo other than M, ignoring case and spaces, counts as automatic.
    serie.manual = t.valor(0, QStringLiteral("TipoCorrelativo")).toString().trimmed().compare(QLatin1String("M"), Qt::CaseInsensitive) == 0;
    serie.correlativo = t.valor(0, QStringLiteral("Correlativo")).toLongLong();
    serie.moneda = t.valor(0, QStringLiteral("IdMoneda")).toString();
    serie.documento = t.valor(0, QStringLiteral("TIPO2")).toString().trimmed().toUpper();
    return serie;
}

qint64 SiguienteLibre(Sesion& s, const QString& serie, const Serie& datos)
{
    // The candidates are correlativo+1 and each held number at or above it plus one, and the
    // smallest candidate not held wins. With correlativo 7 and 8, 9 and 11 held, the candidates
    // are 8, 9, 10 and 12, so the result is 10.
    return s.valor(QStringLiteral("SELECT MIN(n) FROM (SELECT ?2 AS n UNION ALL "
                                  "  SELECT Numero + 1 FROM emp.CXC_DOCUMENTOS WHERE CXC_Transaccion = ?1 AND Numero >= ?2) "
                                  "WHERE NOT EXISTS (SELECT 1 FROM emp.CXC_DOCUMENTOS x WHERE x.CXC_Transaccion = ?1 AND x.Numero = n)"),
                   {serie, datos.correlativo + 1})
        .toLongLong();
}

void AnotarNumero(Sesion& s, const QString& serie, qint64 numero)
{
    // MAX keeps Correlativo from going down when a lower number is noted.
    s.modificar(QStringLiteral("UPDATE sis.CXC_TRANSACCIONES SET Correlativo = MAX(Correlativo, ?) WHERE CODIGO = ?"), {numero, serie});
}

} // namespace servidor
