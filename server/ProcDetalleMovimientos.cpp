// The movement detail of one transaction type (zevRepCxCDetalleMov): the rows the receivables
// staff take to the spreadsheet.
//
// The rules of the detail:
// - Option 1 lists every receivable transaction type, by description, for the operator to pick.
// - Option 2 lists the active documents of the ledger of one transaction type dated from the
//   first to the last date of the range, both included, by date and number. Voided documents are
//   left out; a range whose last date is before its first or that lacks a date, or a type
//   without documents, lists nothing.
// - Each document is one line with its client (code as stored, leading zeros kept, name and NIT),
//   type, number, dates, currency, description and value, and where it stands in the ledger
//   now: for a charge, what has been paid on it (Abonado) and its open balance (Saldo); for a
//   credit, what it has applied (Abonado) and what is still unapplied (Saldo). Abonado is always
//   the value less the balance, to the cent.
// - With the detail, each document gives one line per application: a credit one per document it
//   paid, a charge one per credit that paid it, each with the other document, the date of the
//   application and the amount applied, in the order they were made. A document without
//   applications gives one line with those four left blank. The applications of a document add
//   up to its Abonado.
// - Nothing is changed by either option.

#include "server/Procedimientos.h"
#include "server/Sesion.h"

#include <QHash>
#include <cmath>

namespace servidor {

namespace {

QVariant Fecha(const QVariant& valor)
{
    if (valor.isNull() || !valor.isValid())
        return QVariant();
    if (valor.typeId() == QMetaType::QDateTime || valor.typeId() == QMetaType::QDate)
        return QVariant(valor.toDateTime());
    const QDateTime f = LeerFechaIso(valor.toString());
    return f.isValid() ? QVariant(f) : QVariant();
}

// An amount of the ledger in whole cents.
qint64 Centavos(const QVariant& valor) { return std::llround(valor.toDouble() * 100.0); }
QVariant Monto(qint64 centavos) { return QVariant(double(centavos) / 100.0); }

// One application of a document: the other document, the date and the amount.
struct Aplicacion {
    QVariant transaccion, numero, fecha, valor;
};

// The applications of the range's documents, by document number: `propias` true for what the
// documents applied (credits), false for what was applied to them (charges). ?1 type, ?2 first
// date, ?3 last date.
QHash<qint64, QList<Aplicacion>> Aplicaciones(Sesion& s, const QVariantList& filtro, bool propias)
{
    const QString sql = propias ? QStringLiteral(
                                      "SELECT a.Numero AS Movimiento, a.CXC_Transaccion_Abo AS Doc, a.Numero_Abo AS DocNumero, "
                                      "a.Fecha, a.Valor "
                                      "FROM emp.CXC_ABONOS a JOIN emp.CXC_DOCUMENTOS d "
                                      "ON d.CXC_Transaccion = a.CXC_Transaccion AND d.Numero = a.Numero "
                                      "WHERE d.CXC_Transaccion = ? AND d.Estado = 'A' AND d.Fecha >= ? AND d.Fecha <= ? "
                                      "ORDER BY a.Numero, a.IdTabla")
                                : QStringLiteral(
                                      "SELECT a.Numero_Abo AS Movimiento, a.CXC_Transaccion AS Doc, a.Numero AS DocNumero, "
                                      "a.Fecha, a.Valor "
                                      "FROM emp.CXC_ABONOS a JOIN emp.CXC_DOCUMENTOS d "
                                      "ON d.CXC_Transaccion = a.CXC_Transaccion_Abo AND d.Numero = a.Numero_Abo "
                                      "WHERE d.CXC_Transaccion = ? AND d.Estado = 'A' AND d.Fecha >= ? AND d.Fecha <= ? "
                                      "ORDER BY a.Numero_Abo, a.IdTabla");
    const Tabla t = s.consulta(sql, filtro);
    QHash<qint64, QList<Aplicacion>> r;
    for (int i = 0; i < t.filas.size(); ++i)
        r[t.valor(i, QStringLiteral("Movimiento")).toLongLong()]
            << Aplicacion{t.valor(i, QStringLiteral("Doc")).toString(), t.valor(i, QStringLiteral("DocNumero")).toLongLong(),
                          Fecha(t.valor(i, QStringLiteral("Fecha"))), Monto(Centavos(t.valor(i, QStringLiteral("Valor"))))};
    return r;
}

// zevRepCxCDetalleMov 2: the movements of the type in the range, with their applications when
// @Detalle is 1.
Tabla Detalle(Sesion& s, const Parametros& p)
{
    const QVariantList filtro{p.texto(QStringLiteral("Transaccion")).trimmed(), p.fecha(QStringLiteral("fInicial")),
                              p.fecha(QStringLiteral("fFinal"))};
    const bool detalle = p.entero(QStringLiteral("Detalle")) != 0;

    Tabla r;
    r.columnas = QStringList{"Cliente", "Nombre", "Transaccion", "Numero", "Fecha", "Vence",
                             "Moneda", "NIT", "Descripcion", "Valor", "Abonado", "Saldo"};
    if (detalle)
        r.columnas << QStringList{"DocTransaccion", "DocNumero", "DocFecha", "ValorAbono"};
    if (filtro[1].toString().isEmpty() || filtro[2].toString().isEmpty())
        return r;

    const Tabla t = s.consulta(
        QStringLiteral("SELECT d.IdCliente, c.NOMBRE AS Nombre, d.CXC_Transaccion, d.Numero, d.Tipo, d.Fecha, d.Vence, "
                       "d.IdMoneda, c.NIT AS Nit, d.Descripcion, d.Valor, d.Saldo "
                       "FROM emp.CXC_DOCUMENTOS d LEFT JOIN sis.CLIENTES c ON c.CODIGO = d.IdCliente "
                       "WHERE d.CXC_Transaccion = ? AND d.Estado = 'A' AND d.Fecha >= ? AND d.Fecha <= ? "
                       "ORDER BY d.Fecha, d.Numero"),
        filtro);
    QHash<qint64, QList<Aplicacion>> aplicadas, recibidas;
    if (detalle && !t.filas.isEmpty()) {
        aplicadas = Aplicaciones(s, filtro, true);
        recibidas = Aplicaciones(s, filtro, false);
    }

    for (int i = 0; i < t.filas.size(); ++i) {
        const qint64 numero = t.valor(i, QStringLiteral("Numero")).toLongLong();
        const qint64 valor = Centavos(t.valor(i, QStringLiteral("Valor")));
        const qint64 saldo = Centavos(t.valor(i, QStringLiteral("Saldo")));
        const QVector<QVariant> linea{t.valor(i, QStringLiteral("IdCliente")).toString(),
                                      t.valor(i, QStringLiteral("Nombre")),
                                      t.valor(i, QStringLiteral("CXC_Transaccion")).toString(),
                                      qlonglong(numero),
                                      Fecha(t.valor(i, QStringLiteral("Fecha"))),
                                      Fecha(t.valor(i, QStringLiteral("Vence"))),
                                      t.valor(i, QStringLiteral("IdMoneda")).toString(),
                                      t.valor(i, QStringLiteral("Nit")),
                                      t.valor(i, QStringLiteral("Descripcion")),
                                      Monto(valor),
                                      Monto(valor - saldo),
                                      Monto(saldo)};
        if (!detalle) {
            r.filas << linea;
            continue;
        }
        const bool credito = t.valor(i, QStringLiteral("Tipo")).toString().compare(QLatin1String("A"), Qt::CaseInsensitive) == 0;
        const QList<Aplicacion> aplicaciones = (credito ? aplicadas : recibidas).value(numero);
        if (aplicaciones.isEmpty()) {
            r.filas << (QVector<QVariant>(linea) << QVariant() << QVariant() << QVariant() << QVariant());
            continue;
        }
        for (const Aplicacion& a : aplicaciones)
            r.filas << (QVector<QVariant>(linea) << a.transaccion << a.numero << a.fecha << a.valor);
    }
    return r;
}

} // namespace

void RegistrarDetalleMovimientos(Registro& r)
{
    r.procedimiento("zevRepCxCDetalleMov")
        .consulta("1", "SELECT DESCRIPCION AS Descripcion, CODIGO AS Codigo FROM sis.CXC_TRANSACCIONES ORDER BY DESCRIPCION, CODIGO")
        .lee("2", {"fInicial", "fFinal", "Transaccion", "Detalle"}, Detalle);
}

} // namespace servidor
