// Invoices and their counter-receipts (zevGetCCFacturas): the invoice series of the lookup
// dialogs, the invoices of the counter-receipt screen and the counter-receipt number and promised
// payment date typed there.
//
// The rules of the invoices:
// - An invoice series is a receivable transaction type of invoice kind (TIPO2 'F'); its
//   invoices are charges of the ledger (Tipo 'C'). A voided invoice is listed nowhere here.
// - A counter-receipt ("contraseña") is what the client hands back for an invoice it received:
//   its own number and the date on which it promises to pay. Both are kept on the invoice
//   (CXC_DOCUMENTOS.Contrasena and Fecha_Contrasena), each stored on its own as the operator
//   types it, and the invoice keeps the user who changed either last and when
//   (IdUsuarioContrasena, FechaContrasena).
// - A counter-receipt number is a whole number above 0; typing another replaces it. The same
//   number may stand on several invoices: one counter-receipt usually covers a few of them.
// - The payment date is a real date, not before the invoice's own date; typing another replaces
//   it. A paid invoice keeps and may still take its counter-receipt (it is a record of what the
//   client promised).
// - Only an active invoice takes a counter-receipt; the operator's user is required. A refusal
//   changes nothing.
//
// The list of invoices (option 2) selects, besides the date range of the invoices' dates (both
// ends included; a range that ends before it starts lists nothing):
// - @ccTran, @IdMoneda, @IdCliente, @IdVendedor: that series, currency, client or salesperson
//   only; empty text for all. The salesperson is the invoice's, or its client's when the
//   invoice names none.
// - @Contrasena: T every invoice, C those with a counter-receipt number, S those without.
// - @Saldo: T every invoice, S those with a balance of a cent or more, C those paid in full.
// - @dDias, @aDias: the invoice's credit days (from its date to its due date) within the range,
//   both ends included.
// - @CInterno: I includes the invoices of internal clients (companies of the group), D leaves
//   them out; a client missing from the catalog is not internal.
// Abono is what was applied to the invoice (its value less its balance); Cliente and Vendedor
// are their code and name.

#include "server/Guardado.h"
#include "server/Procedimientos.h"
#include "server/Sesion.h"

#include <QDate>
#include <cmath>

namespace servidor {

namespace {

// The largest counter-receipt number taken: what a whole-number parameter holds exactly.
constexpr double ContrasenaMaxima = 999999999999999.0;

QDate FechaDe(const QVariant& valor)
{
    if (valor.typeId() == QMetaType::QDate)
        return valor.toDate();
    if (valor.typeId() == QMetaType::QDateTime)
        return valor.toDateTime().date();
    return LeerFechaIso(valor.toString()).date();
}

// A filter code parameter: one of `codigos`; a Negativa naming the filter otherwise.
QString CodigoFiltro(const Parametros& p, const char* nombre, const QStringList& codigos, const QString& que)
{
    const QString codigo = p.texto(QString::fromLatin1(nombre)).trimmed().toUpper();
    if (!codigos.contains(codigo))
        throw Negativa{QStringLiteral("El filtro %1 debe ser %2 (se recibió '%3')")
                           .arg(que, codigos.join(QStringLiteral(", ")), p.texto(QString::fromLatin1(nombre)))};
    return codigo;
}

// A date of the range the list is asked for: required, and a date.
QString FechaRango(const Parametros& p, const char* nombre, const QString& que)
{
    const QString fecha = p.fecha(QString::fromLatin1(nombre));
    if (fecha.isEmpty())
        throw Negativa{QStringLiteral("Falta la fecha %1 del filtro").arg(que)};
    return fecha;
}

// zevGetCCFacturas 2: the invoices the filter chooses, oldest first.
Tabla Facturas(Sesion& s, const Parametros& p)
{
    const QString inicial = FechaRango(p, "fInicial", QStringLiteral("inicial"));
    const QString final_ = FechaRango(p, "fFinal", QStringLiteral("final"));
    const QString contrasena = CodigoFiltro(p, "Contrasena", {QStringLiteral("T"), QStringLiteral("C"), QStringLiteral("S")},
                                            QStringLiteral("de contraseña"));
    const QString saldo = CodigoFiltro(p, "Saldo", {QStringLiteral("T"), QStringLiteral("S"), QStringLiteral("C")},
                                       QStringLiteral("de saldo"));
    const QString interno = CodigoFiltro(p, "CInterno", {QStringLiteral("I"), QStringLiteral("D")},
                                         QStringLiteral("de clientes internos"));
    const qint64 desde = p.entero(QStringLiteral("dDias"));
    const qint64 hasta = p.entero(QStringLiteral("aDias"));

    QString sql = QStringLiteral(
        "SELECT d.CXC_Transaccion, d.Numero, d.FelSerie, d.FelNumero, d.IdMoneda AS Moneda, d.Fecha, d.Vence, "
        "COALESCE(d.IdCliente || ' - ' || c.NOMBRE, d.IdCliente) AS Cliente, d.Valor, d.Valor - d.Saldo AS Abono, d.Saldo, "
        "d.Contrasena, d.Fecha_Contrasena, "
        "COALESCE(COALESCE(d.IdVendedor, c.IDVENDEDOR) || ' - ' || v.Nombre, d.IdVendedor, c.IDVENDEDOR, '') AS Vendedor "
        "FROM emp.CXC_DOCUMENTOS d "
        "JOIN sis.CXC_TRANSACCIONES t ON t.CODIGO = d.CXC_Transaccion AND t.TIPO2 = 'F' "
        "LEFT JOIN sis.CLIENTES c ON c.CODIGO = d.IdCliente "
        "LEFT JOIN emp.VENDEDORES v ON v.IdVendedor = COALESCE(d.IdVendedor, c.IDVENDEDOR) "
        "WHERE d.Tipo = 'C' AND d.Estado = 'A' AND d.Fecha >= ? AND d.Fecha <= ?");
    QVariantList valores{inicial, final_};
    // Each code the filter names narrows the list; an empty one leaves it whole.
    auto porCodigo = [&](const char* parametro, const char* condicion) {
        const QString codigo = p.texto(QString::fromLatin1(parametro)).trimmed();
        if (codigo.isEmpty())
            return;
        sql += QStringLiteral(" AND ") + QString::fromLatin1(condicion);
        valores << codigo;
    };
    porCodigo("ccTran", "d.CXC_Transaccion = ?");
    porCodigo("IdMoneda", "d.IdMoneda = ?");
    porCodigo("IdCliente", "d.IdCliente = ?");
    porCodigo("IdVendedor", "COALESCE(d.IdVendedor, c.IDVENDEDOR) = ?");
    if (contrasena == QLatin1String("C"))
        sql += QStringLiteral(" AND COALESCE(d.Contrasena, 0) <> 0");
    else if (contrasena == QLatin1String("S"))
        sql += QStringLiteral(" AND COALESCE(d.Contrasena, 0) = 0");
    if (saldo == QLatin1String("S"))
        sql += QStringLiteral(" AND d.Saldo >= 0.005");
    else if (saldo == QLatin1String("C"))
        sql += QStringLiteral(" AND d.Saldo < 0.005");
    if (interno == QLatin1String("D"))
        sql += QStringLiteral(" AND COALESCE(c.INTERNO, 0) = 0");
    sql += QStringLiteral(" ORDER BY d.Fecha, d.CXC_Transaccion, d.Numero");

    Tabla t = s.consulta(sql, valores);
    // The credit days are counted here: the engines count days between dates each its own way.
    const int fecha = t.indice(QStringLiteral("Fecha"));
    const int vence = t.indice(QStringLiteral("Vence"));
    QList<QVector<QVariant>> filas;
    for (auto& fila : t.filas) {
        const qint64 dias = FechaDe(fila[fecha]).daysTo(FechaDe(fila[vence]));
        if (dias >= desde && dias <= hasta)
            filas.append(std::move(fila));
    }
    t.filas = std::move(filas);
    return t;
}

struct Factura {
    QString serie;
    qint64 numero = 0;
    QDate fecha;
};

// The active invoice a command names, with the user who changes it; a Negativa otherwise.
Factura FacturaActiva(Sesion& s, const Parametros& p, QString& usuario)
{
    Factura f;
    f.serie = p.texto(QStringLiteral("ccTran")).trimmed();
    f.numero = p.entero(QStringLiteral("Numero"));
    const QString nombre = f.serie + QLatin1Char('-') + QString::number(f.numero);
    const Tabla t = s.consulta(QStringLiteral("SELECT d.Tipo, d.Estado, d.Fecha, t.TIPO2 FROM emp.CXC_DOCUMENTOS d "
                                              "LEFT JOIN sis.CXC_TRANSACCIONES t ON t.CODIGO = d.CXC_Transaccion "
                                              "WHERE d.CXC_Transaccion = ? AND d.Numero = ?"),
                               {f.serie, f.numero});
    if (t.filas.isEmpty())
        throw Negativa{QStringLiteral("No existe la factura %1").arg(nombre)};
    if (t.valor(0, QStringLiteral("Tipo")).toString() != QLatin1String("C") ||
        t.valor(0, QStringLiteral("TIPO2")).toString().compare(QLatin1String("F"), Qt::CaseInsensitive) != 0)
        throw Negativa{QStringLiteral("El documento %1 no es una factura: no lleva contraseña").arg(nombre)};
    if (t.valor(0, QStringLiteral("Estado")).toString() != QLatin1String("A"))
        throw Negativa{QStringLiteral("La factura %1 está anulada").arg(nombre)};
    f.fecha = FechaDe(t.valor(0, QStringLiteral("Fecha")));
    usuario = p.texto(QStringLiteral("IdUsuario")).trimmed();
    if (usuario.isEmpty())
        throw Negativa{QStringLiteral("Falta el usuario que cambia la contraseña")};
    return f;
}

// zevGetCCFacturas 3: an invoice's counter-receipt number.
Tabla CambiarContrasena(Sesion& s, const Parametros& p)
{
    const double numero = p.numero(QStringLiteral("Contra"));
    if (!(numero >= 1 && numero <= ContrasenaMaxima) || numero != std::floor(numero))
        throw Negativa{QStringLiteral("El número de contraseña debe ser un número entero mayor que cero (se recibió %1)")
                           .arg(p.texto(QStringLiteral("Contra")))};
    QString usuario;
    const Factura f = FacturaActiva(s, p, usuario);
    s.modificar(QStringLiteral("UPDATE emp.CXC_DOCUMENTOS SET Contrasena = ?, IdUsuarioContrasena = ?, FechaContrasena = ? "
                               "WHERE CXC_Transaccion = ? AND Numero = ?"),
                {qint64(numero), usuario, Sesion::Ahora(), f.serie, f.numero});
    return Exito();
}

// zevGetCCFacturas 4: the payment date an invoice's counter-receipt promises.
Tabla CambiarFechaPago(Sesion& s, const Parametros& p)
{
    // A value that is not a date was refused before (EsParametroDeFecha).
    const QString fecha = p.fecha(QStringLiteral("fContra"));
    if (fecha.isEmpty())
        throw Negativa{QStringLiteral("Falta la fecha de pago de la contraseña")};
    QString usuario;
    const Factura f = FacturaActiva(s, p, usuario);
    const QDate pago = QDate::fromString(fecha, QStringLiteral("yyyy-MM-dd"));
    if (pago < f.fecha)
        throw Negativa{QStringLiteral("La fecha de pago (%1) no puede ser anterior a la fecha de la factura %2-%3 (%4)")
                           .arg(pago.toString(QStringLiteral("dd-MM-yyyy")), f.serie)
                           .arg(f.numero)
                           .arg(f.fecha.toString(QStringLiteral("dd-MM-yyyy")))};
    s.modificar(QStringLiteral("UPDATE emp.CXC_DOCUMENTOS SET Fecha_Contrasena = ?, IdUsuarioContrasena = ?, FechaContrasena = ? "
                               "WHERE CXC_Transaccion = ? AND Numero = ?"),
                {fecha, usuario, Sesion::Ahora(), f.serie, f.numero});
    return Exito();
}

} // namespace

void RegistrarFacturas(Registro& r)
{
    r.procedimiento("zevGetCCFacturas")
        // The invoice series whose code or description holds the text.
        .consulta("1",
                  "SELECT CODIGO AS Serie, DESCRIPCION AS Descripcion FROM sis.CXC_TRANSACCIONES "
                  "WHERE TIPO2 = 'F' AND (contiene(CODIGO, ?1) OR contiene(DESCRIPCION, ?1)) ORDER BY CODIGO",
                  {"Consulta"})
        .lee("2", {"fInicial", "fFinal", "ccTran", "IdMoneda", "IdCliente", "IdVendedor", "Contrasena", "Saldo", "dDias", "aDias", "CInterno"},
             Facturas)
        .escribe("3", {"Contra", "IdUsuario", "ccTran", "Numero"}, CambiarContrasena)
        .escribe("4", {"fContra", "IdUsuario", "ccTran", "Numero"}, CambiarFechaPago);
}

} // namespace servidor
