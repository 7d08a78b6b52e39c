// The conciliation of bank deposits with the receipts whose money went into them
// (zevGetBancosMovimientos; the tie and untie of one receipt, zevSetCobrosRecibos '07' and '06',
// are registered with the receipts' options and written here).
//
// The rules of the conciliation:
// - A deposit is a DEPOSITO movement of one of the company's accounts (BANCOS_MOVIMIENTOS), in the
//   account's currency, with its voucher number and date and the cash and cheques written on the
//   voucher. It is in process ('P') until it is conciliated ('X'); a voided one ('N') counts
//   for nothing.
// - A receipt belongs to at most one deposit (RECIBOS.IdMovBanco). What a receipt put into the
//   bank is its cash (RECIBOS.Efectivo) and its cheques, the rest of its value (value less
//   cash), both in the receipt's currency: the same split the receipt's own deposit is recorded
//   with.
// - Tying a receipt to a deposit needs the deposit in process and an active receipt in the
//   deposit's currency that is in no other deposit; tying it again to the same deposit changes
//   nothing. Untying needs the deposit in process and the receipt in it. Every refusal leaves
//   everything unchanged.
// - Confirming ('23') conciliates a deposit in process that holds at least one receipt, only when
//   the cash and the cheques of its receipts each equal, to the cent, what the voucher says; the
//   refusal gives both figures. A conciliated deposit is closed: no receipt is tied to it or
//   untied from it any more, and a receipt in it cannot be reversed.
// - Check '31' (before conciliating or changing a deposit) passes only for a deposit in process.
//   Check '32' (before printing its report) passes for a deposit in process or conciliated that
//   holds at least one receipt: the report lists its receipts and there is nothing to print
//   without them. The report ('24') carries on each row the server's date and time of the run
//   (REPORTDATE) for its footer.
// - The receipts offered for a date range ('21') are the active receipts of that range in the
//   series the user works with (every series for an active administrator), whatever deposit
//   they are in: the screen shows ticked those of the deposit at hand.
// - Every command is one transaction; the saving ones take the write lock when they start, so
//   of two cashiers tying one receipt to two deposits at the same time exactly one succeeds.

#include "server/Conciliacion.h"
#include "server/Documentos.h"
#include "server/Guardado.h"
#include "server/Procedimientos.h"
#include "server/Sesion.h"

namespace servidor {

namespace {

// The receipts as the conciliation lists them; the condition and its parameters follow.
const char* const RecibosDeDeposito =
    "SELECT r.IdMovBanco, d.CXC_Transaccion AS Codigo, t.DESCRIPCION AS Transaccion, d.Numero, d.Fecha, d.Valor, "
    "COALESCE(c.NOMBRE, d.IdCliente) AS Cliente "
    "FROM emp.RECIBOS r "
    "JOIN emp.CXC_DOCUMENTOS d ON d.CXC_Transaccion = r.CXC_Transaccion AND d.Numero = r.Numero "
    "LEFT JOIN sis.CXC_TRANSACCIONES t ON t.CODIGO = d.CXC_Transaccion "
    "LEFT JOIN sis.CLIENTES c ON c.CODIGO = d.IdCliente "
    "WHERE d.Estado = 'A' ";

// What the receipts of a deposit put into the bank, in cents: cash and cheques.
struct Aportes {
    int recibos = 0;
    qint64 efectivo = 0;
    qint64 cheques = 0;
};

Aportes AportesDe(Sesion& s, qint64 deposito)
{
    const Tabla t = s.consulta(QStringLiteral("SELECT r.Efectivo, d.Valor FROM emp.RECIBOS r "
                                              "JOIN emp.CXC_DOCUMENTOS d ON d.CXC_Transaccion = r.CXC_Transaccion AND d.Numero = r.Numero "
                                              "WHERE r.IdMovBanco = ? AND d.Estado = 'A'"),
                               {deposito});
    Aportes a;
    for (const auto& f : t.filas) {
        const qint64 efectivo = CentavosGuardados(f[0]);
        ++a.recibos;
        a.efectivo += efectivo;
        a.cheques += CentavosGuardados(f[1]) - efectivo;
    }
    return a;
}

struct Deposito {
    bool existe = false;
    QString estado;
    QString boleta;
    QString moneda;
    qint64 efectivo = 0;
    qint64 cheques = 0;
};

Deposito LeerDeposito(Sesion& s, qint64 id)
{
    const Tabla t = s.consulta(QStringLiteral("SELECT Estado, Numero, IdMoneda, vEfectivo, vCheques FROM emp.BANCOS_MOVIMIENTOS "
                                              "WHERE IdTabla = ? AND Transaccion = 'DEPOSITO'"),
                               {id});
    Deposito d;
    if (t.filas.isEmpty())
        return d;
    d.existe = true;
    d.estado = t.valor(0, QStringLiteral("Estado")).toString().trimmed().toUpper();
    d.boleta = t.valor(0, QStringLiteral("Numero")).toString().trimmed();
    d.moneda = t.valor(0, QStringLiteral("IdMoneda")).toString();
    d.efectivo = CentavosGuardados(t.valor(0, QStringLiteral("vEfectivo")));
    d.cheques = CentavosGuardados(t.valor(0, QStringLiteral("vCheques")));
    return d;
}

// Why a deposit cannot be changed, or empty when it is in process.
QString NoModificable(const Deposito& d, qint64 id)
{
    if (!d.existe)
        return QStringLiteral("No existe el depósito %1").arg(id);
    if (d.estado == QLatin1String("X"))
        return QStringLiteral("El depósito %1 (boleta %2) ya está conciliado: no se puede modificar").arg(id).arg(d.boleta);
    if (d.estado == QLatin1String("N"))
        return QStringLiteral("El depósito %1 (boleta %2) está anulado").arg(id).arg(d.boleta);
    return QString();
}

Tabla Error(const QString& texto) { return Fila({{QStringLiteral("Error"), texto}}); }

// '31': may the deposit be conciliated or changed.
Tabla PuedeConciliar(Sesion& s, const Parametros& p)
{
    const qint64 id = p.entero(QStringLiteral("IdMovBanco"));
    return Error(NoModificable(LeerDeposito(s, id), id));
}

// '32': may the deposit's report be printed.
Tabla PuedeImprimir(Sesion& s, const Parametros& p)
{
    const qint64 id = p.entero(QStringLiteral("IdMovBanco"));
    const Deposito d = LeerDeposito(s, id);
    if (!d.existe)
        return Error(QStringLiteral("No existe el depósito %1").arg(id));
    if (d.estado == QLatin1String("N"))
        return Error(QStringLiteral("El depósito %1 (boleta %2) está anulado").arg(id).arg(d.boleta));
    if (AportesDe(s, id).recibos == 0)
        return Error(QStringLiteral("El depósito %1 (boleta %2) no tiene recibos: no hay nada que imprimir").arg(id).arg(d.boleta));
    return Error(QString());
}

// '22': what the receipts tied to the deposit put into the bank.
Tabla TotalesDelSistema(Sesion& s, const Parametros& p)
{
    const Aportes a = AportesDe(s, p.entero(QStringLiteral("IdTabla")));
    return Fila({{QStringLiteral("Efectivo"), Monto(a.efectivo)}, {QStringLiteral("Cheques"), Monto(a.cheques)}});
}

// '23': the deposit conciliated, when its receipts add up to the voucher.
Tabla Confirmar(Sesion& s, const Parametros& p)
{
    const qint64 id = p.entero(QStringLiteral("IdTabla"));
    const Deposito d = LeerDeposito(s, id);
    const QString motivo = NoModificable(d, id);
    if (!motivo.isEmpty())
        return Error(motivo);
    const Aportes a = AportesDe(s, id);
    if (a.recibos == 0)
        return Error(QStringLiteral("El depósito %1 (boleta %2) no tiene recibos: marque los recibos que contiene").arg(id).arg(d.boleta));
    if (a.efectivo != d.efectivo || a.cheques != d.cheques)
        return Error(QStringLiteral("Los recibos no cuadran con la boleta %1. Boleta: efectivo %2, cheques %3. "
                                    "Recibos: efectivo %4, cheques %5.")
                         .arg(d.boleta, TextoMonto(d.efectivo), TextoMonto(d.cheques), TextoMonto(a.efectivo), TextoMonto(a.cheques)));
    s.modificar(QStringLiteral("UPDATE emp.BANCOS_MOVIMIENTOS SET Estado = 'X', FechaConcilia = ? WHERE IdTabla = ?"),
                {Sesion::Ahora(), id});
    return Error(QString());
}

// '21': the receipts of a date range in the user's series.
Tabla RecibosDelPeriodo(Sesion& s, const Parametros& p)
{
    const QString inicial = p.fecha(QStringLiteral("Fecha_Inicial"));
    const QString final_ = p.fecha(QStringLiteral("Fecha_Final"));
    if (inicial.isEmpty() || final_.isEmpty())
        throw Negativa{QStringLiteral("Ingrese las dos fechas del periodo")};
    return s.consulta(QLatin1String(RecibosDeDeposito) +
                          QStringLiteral("AND d.Fecha >= ? AND d.Fecha <= ? "
                                         "AND (EXISTS (SELECT 1 FROM sis.Usuarios u WHERE u.IdUsuario = ? AND u.Activo = 1 "
                                         "AND u.Administrador = 1) "
                                         "OR EXISTS (SELECT 1 FROM sis.CXC_TRANSACCIONES_USUARIOS x WHERE x.CODIGO = d.CXC_Transaccion "
                                         "AND x.USUARIO = ?)) "
                                         "ORDER BY d.Fecha, d.CXC_Transaccion, d.Numero"),
                      {inicial, final_, p.texto(QStringLiteral("IdUsuario")).trimmed(), p.texto(QStringLiteral("IdUsuario")).trimmed()});
}

// '29': the receipts tied to the deposit.
Tabla RecibosDelDeposito(Sesion& s, const Parametros& p)
{
    return s.consulta(QLatin1String(RecibosDeDeposito) + QStringLiteral("AND r.IdMovBanco = ? ORDER BY d.Fecha, d.CXC_Transaccion, d.Numero"),
                      {p.entero(QStringLiteral("IdMovBanco"))});
}

// The receipt a tie or an untie names: an active receipt, or the refusal.
Documento ReciboATratar(Sesion& s, const QString& serie, qint64 numero)
{
    const Documento d = LeerDocumento(s, serie, numero);
    const QString nombre = NombreDocumento(serie, numero);
    if (!d.existe || !s.valor(QStringLiteral("SELECT 1 FROM emp.RECIBOS WHERE CXC_Transaccion = ? AND Numero = ?"), {serie, numero}).isValid())
        throw Negativa{QStringLiteral("No existe el recibo %1").arg(nombre)};
    if (d.anulado)
        throw Negativa{QStringLiteral("El recibo %1 está revertido: no se puede depositar").arg(nombre)};
    return d;
}

// '24': the report, one row per receipt in the deposit, the deposit's figures on each.
Tabla ReporteDelDeposito(Sesion& s, const Parametros& p)
{
    return ConFechaDelInforme(s.consulta(
        QStringLiteral("SELECT m.IdTabla, b.Nombre AS Banco, a.Cuenta, m.Numero AS Boleta, m.Fecha AS FechaBoleta, m.IdMoneda AS Moneda, "
                       "m.vEfectivo, m.vCheques, m.vEfectivo + m.vCheques AS vTotal, t.DESCRIPCION AS Transaccion, d.Numero, d.Fecha, "
                       "COALESCE(c.NOMBRE, d.IdCliente) AS Cliente, r.Efectivo, d.Valor - r.Efectivo AS Cheques, d.Valor "
                       "FROM emp.BANCOS_MOVIMIENTOS m "
                       "JOIN emp.RECIBOS r ON r.IdMovBanco = m.IdTabla "
                       "JOIN emp.CXC_DOCUMENTOS d ON d.CXC_Transaccion = r.CXC_Transaccion AND d.Numero = r.Numero AND d.Estado = 'A' "
                       "LEFT JOIN emp.BANCOS_CUENTAS a ON a.IdBancoCuenta = m.IdBancoCuenta "
                       "LEFT JOIN sis.BANCOS b ON b.Codigo = a.IdBanco "
                       "LEFT JOIN sis.CXC_TRANSACCIONES t ON t.CODIGO = d.CXC_Transaccion "
                       "LEFT JOIN sis.CLIENTES c ON c.CODIGO = d.IdCliente "
                       "WHERE m.IdTabla = ? ORDER BY d.Fecha, d.CXC_Transaccion, d.Numero"),
        {p.entero(QStringLiteral("IdTabla"))}));
}

} // namespace

Tabla AmarrarRecibo(Sesion& s, const Parametros& p)
{
    const qint64 id = p.entero(QStringLiteral("IdMovBanco"));
    const QString serie = p.texto(QStringLiteral("Cxc_Transaccion")).trimmed();
    const qint64 numero = p.entero(QStringLiteral("Numero"));
    const QString nombre = NombreDocumento(serie, numero);
    const Deposito deposito = LeerDeposito(s, id);
    const QString motivo = NoModificable(deposito, id);
    if (!motivo.isEmpty())
        return Rechazo(motivo);
    const Documento recibo = ReciboATratar(s, serie, numero);
    if (recibo.moneda.compare(deposito.moneda, Qt::CaseInsensitive) != 0)
        return Rechazo(QStringLiteral("El recibo %1 es en %2 y el depósito %3 en %4").arg(nombre, recibo.moneda).arg(id).arg(deposito.moneda));
    const Tabla actual = s.consulta(QStringLiteral("SELECT r.IdMovBanco, m.Numero FROM emp.RECIBOS r "
                                                   "LEFT JOIN emp.BANCOS_MOVIMIENTOS m ON m.IdTabla = r.IdMovBanco "
                                                   "WHERE r.CXC_Transaccion = ? AND r.Numero = ?"),
                                    {serie, numero});
    const QVariant otro = actual.valor(0, QStringLiteral("IdMovBanco"));
    if (!otro.isNull() && otro.isValid()) {
        if (otro.toLongLong() == id)
            return Exito();
        return Rechazo(QStringLiteral("El recibo %1 ya está en el depósito %2 (boleta %3)")
                           .arg(nombre, otro.toString(), actual.valor(0, QStringLiteral("Numero")).toString().trimmed()));
    }
    s.modificar(QStringLiteral("UPDATE emp.RECIBOS SET IdMovBanco = ? WHERE CXC_Transaccion = ? AND Numero = ?"), {id, serie, numero});
    return Exito();
}

Tabla DesamarrarRecibo(Sesion& s, const Parametros& p)
{
    const qint64 id = p.entero(QStringLiteral("IdMovBanco"));
    const QString serie = p.texto(QStringLiteral("Cxc_Transaccion")).trimmed();
    const qint64 numero = p.entero(QStringLiteral("Numero"));
    const QString motivo = NoModificable(LeerDeposito(s, id), id);
    if (!motivo.isEmpty())
        return Rechazo(motivo);
    ReciboATratar(s, serie, numero);
    const QVariant actual =
        s.valor(QStringLiteral("SELECT IdMovBanco FROM emp.RECIBOS WHERE CXC_Transaccion = ? AND Numero = ?"), {serie, numero});
    if (actual.isNull() || actual.toLongLong() != id)
        return Rechazo(QStringLiteral("El recibo %1 no está en el depósito %2").arg(NombreDocumento(serie, numero)).arg(id));
    s.modificar(QStringLiteral("UPDATE emp.RECIBOS SET IdMovBanco = NULL WHERE CXC_Transaccion = ? AND Numero = ?"), {serie, numero});
    return Exito();
}

void RegistrarDepositos(Registro& r)
{
    r.procedimiento("zevGetBancosMovimientos")
        // The deposit's header.
        .consulta("20",
                  "SELECT b.Nombre AS Banco, a.Cuenta, m.Numero, m.Fecha, m.IdMoneda AS Moneda, m.vEfectivo, m.vCheques "
                  "FROM emp.BANCOS_MOVIMIENTOS m LEFT JOIN emp.BANCOS_CUENTAS a ON a.IdBancoCuenta = m.IdBancoCuenta "
                  "LEFT JOIN sis.BANCOS b ON b.Codigo = a.IdBanco WHERE m.IdTabla = ?",
                  {"IdTabla"})
        .lee("21", {"IdUsuario", "Fecha_Inicial", "Fecha_Final"}, RecibosDelPeriodo)
        .lee("22", {"IdTabla"}, TotalesDelSistema)
        .escribe("23", {"IdTabla"}, Confirmar)
        .lee("24", {"IdTabla"}, ReporteDelDeposito)
        .lee("29", {"IdMovBanco"}, RecibosDelDeposito)
        // The deposits of an account in a date range and state.
        .consulta("30",
                  "SELECT m.IdTabla, m.Transaccion, b.Nombre AS Banco, a.Cuenta, m.Numero, m.Fecha, m.IdMoneda AS Moneda, m.Valor, "
                  "m.IdUsuarioCrea, CASE WHEN m.Estado = 'X' THEN 'Si' ELSE 'No' END AS Conciliado "
                  "FROM emp.BANCOS_MOVIMIENTOS m LEFT JOIN emp.BANCOS_CUENTAS a ON a.IdBancoCuenta = m.IdBancoCuenta "
                  "LEFT JOIN sis.BANCOS b ON b.Codigo = a.IdBanco "
                  "WHERE m.Transaccion = 'DEPOSITO' AND m.IdBancoCuenta = ? AND m.Fecha >= ? AND m.Fecha <= ? AND m.Estado = ? "
                  "ORDER BY m.Fecha, m.IdTabla",
                  {"IdBancoCuenta", "Fecha_Inicial", "Fecha_Final", "Estado"})
        .lee("31", {"IdMovBanco"}, PuedeConciliar)
        .lee("32", {"IdMovBanco"}, PuedeImprimir);
}

} // namespace servidor
