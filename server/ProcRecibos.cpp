// Cash receipts: numbering, storing a receipt with its cash and cheque lines and its bank
// deposit, applying credits to a client's open documents and removing those applications, and
// the look-ups and print rows of the receipt screen (zevGetCobrosRecibos, zevSetCobrosRecibos).
//
// The rules of the receipts:
// - Numbers. A receipt series with automatic numbering hands out its next free number when
//   asked with 0 or nothing, and accepts the number of a document it already holds (which is
//   then shown); any other number is refused. A manual series takes the number typed, never 0.
//   Storing a receipt of an automatic series takes the next free number at that moment (the one
//   handed out, unless another cashier stored it meanwhile) and answers it in Numero; storing in
//   a manual series refuses a number already held (server/Series.h).
// - A receipt is a credit document of the ledger (CXC_DOCUMENTOS, type 'A') plus its RECIBOS
//   row. Its value is what was stored with it; its lines come afterwards, one command each, and
//   may never add up to more than that value. A line in the receipt's own currency goes at
//   rate 1, and every line's total is its amount times its rate, to the cent.
// - A credit note is a credit document of its own series (TIPO2 'N') without payment lines, naming
//   the electronic document it refers to; numbered, applied and removed as a receipt is.
// - Balances. A document's Saldo is its value less what was applied to it; a credit's Saldo
//   (its unapplied amount) is its value less what it applied. Both change only together, by an
//   application or its removal, in the same transaction (server/Documentos.h).
// - Applying takes a positive amount in cents, never more than the credit's unapplied amount
//   nor the document's balance, from an active credit to an active charge of the same client
//   and currency. Every refusal leaves everything unchanged.
// - Removing the applications of a credit to a document gives the amount back to both and moves
//   the application rows to CXC_ABONOS_ELIMINADOS with who removed them and when.
// - A deposit ("Operar Deposito en Bancos") needs an active account in the receipt's currency,
//   a voucher number and date and an accounting rate above 0; it becomes a DEPOSITO of that
//   account in process (BANCOS_MOVIMIENTOS), the receipt tied to it. A voucher number already
//   on the account is refused unless the cashier ticked "No verificar Boleta"
//   (server/MovimientosBancarios.h).
// - The voucher number is kept digit for digit: a numeric voucher (@Boleta) is made of digits
//   only, however many, and is stored as those digits (0 or nothing: no voucher); a text voucher
//   (@BoletaString, company parameter "BoletaString") is stored as typed.
// - Tying a receipt to a deposit and untying it follow the conciliation's rules
//   (server/ProcDepositos.cpp).
// - Every command is one transaction and every saving one takes the write lock when it starts,
//   so two program instances never both spend the same available amount or number.

#include "server/Conciliacion.h"
#include "server/Documentos.h"
#include "server/Guardado.h"
#include "server/MovimientosBancarios.h"
#include "server/Procedimientos.h"
#include "server/Series.h"
#include "server/Sesion.h"

#include <cmath>
#include <optional>

namespace servidor {

namespace {

QString SerieDe(const Parametros& p) { return p.texto(QStringLiteral("Cxc_Transaccion")).trimmed(); }
qint64 NumeroDe(const Parametros& p) { return p.entero(QStringLiteral("Numero")); }

// ----- look-ups of the receipt screen ---------------------------------------------------------

// zevGetCobrosRecibos '09': the number to use, or why the number typed cannot be.
Tabla NumeroAUsar(Sesion& s, const Parametros& p)
{
    auto respuesta = [](qint64 numero, const QString& error) {
        return Fila({{QStringLiteral("Correlativo"), qlonglong(numero)}, {QStringLiteral("Error"), error}});
    };
    const QString serie = SerieDe(p);
    const qint64 numero = NumeroDe(p);
    const Serie datos = LeerSerie(s, serie);
    if (!datos.existe)
        return respuesta(numero, QStringLiteral("La serie %1 no existe").arg(serie));
    if (numero < 0)
        return respuesta(numero, QStringLiteral("El número del documento no puede ser negativo"));
    if (numero > 0 && LeerDocumento(s, serie, numero).existe)
        return respuesta(numero, QString());
    if (datos.manual) {
        if (numero == 0)
            return respuesta(0, QStringLiteral("En la serie %1 el número se ingresa a mano: escriba el número del documento").arg(serie));
        return respuesta(numero, QString());
    }
    const qint64 siguiente = SiguienteLibre(s, serie, datos);
    if (numero == 0 || numero == siguiente)
        return respuesta(siguiente, QString());
    return respuesta(numero, QStringLiteral("El documento %1 no existe. En la serie %2 los números los asigna el sistema: "
                                            "deje el número en 0 para recibir el siguiente (%3)")
                                 .arg(NombreDocumento(serie, numero), serie)
                                 .arg(siguiente));
}

// zevGetCobrosRecibos '02': a stored document's header, or Error "N" and the series' currency
// for a free number.
Tabla Encabezado(Sesion& s, const Parametros& p)
{
    const QString serie = SerieDe(p);
    const qint64 numero = NumeroDe(p);
    Tabla t = s.consulta(
        QStringLiteral("SELECT '' AS Error, d.IdMoneda, d.Fecha, c.NOMBRE AS Cliente, d.IdCliente, d.IdConcepto, k.Descripcion AS Concepto, "
                       "d.Descripcion AS Notas, d.Valor, r.IdBancoCuenta, "
                       "CASE WHEN r.IdBancoCuenta IS NULL THEN NULL ELSE COALESCE(b.Nombre || ' - ', '') || a.Cuenta || ' ' || a.Nombre END AS BancoCuenta, "
                       "r.BoletaString, r.Boleta, r.FechaBoleta, d.IdUsuarioCrea AS Usuario, d.FechaCrea AS Fecha_Ingreso, "
                       "d.FelSerie AS felSerie, d.FelNumero AS felNumero "
                       "FROM emp.CXC_DOCUMENTOS d "
                       "LEFT JOIN emp.RECIBOS r ON r.CXC_Transaccion = d.CXC_Transaccion AND r.Numero = d.Numero "
                       "LEFT JOIN sis.CLIENTES c ON c.CODIGO = d.IdCliente "
                       "LEFT JOIN emp.CAJAS_CONCEPTOS k ON k.Codigo = d.IdConcepto "
                       "LEFT JOIN emp.BANCOS_CUENTAS a ON a.IdBancoCuenta = r.IdBancoCuenta "
                       "LEFT JOIN sis.BANCOS b ON b.Codigo = a.IdBanco "
                       "WHERE d.CXC_Transaccion = ? AND d.Numero = ?"),
        {serie, numero});
    if (!t.filas.isEmpty())
        return t;
    return Fila({{QStringLiteral("Error"), QStringLiteral("N")},
                 {QStringLiteral("IdMoneda"), s.valor(QStringLiteral("SELECT IdMoneda FROM sis.CXC_TRANSACCIONES WHERE CODIGO = ?"), {serie})}});
}

// What a credit applied, one row per document paid (several applications to one document add
// up), in the order they were first made. ?1 series, ?2 number.
const char* const AbonosPorDocumento = R"SQL(
    SELECT a.CXC_Transaccion_Abo AS CCTranAbo, COALESCE(t.DESCRIPCION, a.CXC_Transaccion_Abo) AS Descripcion,
           COALESCE(t.Serie, '') AS SerieAbo, a.Numero_Abo, ROUND(SUM(a.Valor), 2) AS Valor, MAX(a.Fecha) AS Fecha,
           COALESCE(d.FelSerie, '') AS FelSerie, COALESCE(d.FelNumero, '') AS FelNumero, MIN(a.IdTabla) AS Orden
    FROM emp.CXC_ABONOS a
    LEFT JOIN emp.CXC_DOCUMENTOS d ON d.CXC_Transaccion = a.CXC_Transaccion_Abo AND d.Numero = a.Numero_Abo
    LEFT JOIN sis.CXC_TRANSACCIONES t ON t.CODIGO = a.CXC_Transaccion_Abo
    WHERE a.CXC_Transaccion = ?1 AND a.Numero = ?2
    GROUP BY a.CXC_Transaccion_Abo, a.Numero_Abo, t.DESCRIPCION, t.Serie, d.FelSerie, d.FelNumero
)SQL";

// zevGetCobrosRecibos '05': the documents a receipt or credit note is applied to.
Tabla Aplicaciones(Sesion& s, const Parametros& p)
{
    return s.consulta(QStringLiteral("SELECT Descripcion, Numero_Abo, Valor, Fecha, FelSerie, FelNumero, CCTranAbo AS CXC_Transaccion_Abo "
                                     "FROM (") +
                          QLatin1String(AbonosPorDocumento) + QStringLiteral(") ORDER BY Orden"),
                      {SerieDe(p), NumeroDe(p)});
}

// zevGetCobrosRecibos '06': the unapplied amount of a credit (0 for none).
Tabla Disponible(Sesion& s, const Parametros& p)
{
    const Documento d = LeerDocumento(s, SerieDe(p), NumeroDe(p));
    return Fila({{QStringLiteral("Saldo"), Monto(d.existe && d.credito && !d.anulado ? d.saldo : 0)}});
}

// zevGetCobrosRecibos '10': the printed receipt. Company, receipt and client on every row; one
// row per document paid, or one with those columns Null when it paid none.
Tabla Impresion(Sesion& s, const Parametros& p)
{
    return s.consulta(
        QStringLiteral("SELECT e.NOMCORP AS NomCorp, CASE WHEN e.NIT <> '' THEN 'NIT: ' || e.NIT ELSE '' END AS Nit2, e.DIR1 AS Dir1, "
                       "e.DIR2 AS Dir2, CASE WHEN e.TEL <> '' THEN 'Tel. ' || e.TEL ELSE '' END AS Tel, e.WEB AS Web, "
                       "d.CXC_Transaccion AS CCTran, COALESCE(t.Serie, '') AS CCSerie, d.Numero AS CCNumero, d.Fecha, "
                       "d.IdUsuarioCrea AS Usuario, d.IdCliente AS IDCLIENTE, c.NIT, c.NOMBRE AS CLIENTE, "
                       "COALESCE(m.Descripcion, d.IdMoneda) AS MONEDA, d.Valor AS VALOR, "
                       "ab.CCTranAbo, ab.Descripcion AS CCTranAboDescripcion, ab.SerieAbo AS CCTranAboSerie, "
                       "ab.Numero_Abo AS CCTranAboNumero, ab.FelSerie, ab.FelNumero, ab.Valor AS Abono "
                       "FROM emp.CXC_DOCUMENTOS d "
                       "LEFT JOIN (SELECT * FROM emp.SYSDATA LIMIT 1) e ON 1 = 1 "
                       "LEFT JOIN sis.CXC_TRANSACCIONES t ON t.CODIGO = d.CXC_Transaccion "
                       "LEFT JOIN sis.CLIENTES c ON c.CODIGO = d.IdCliente "
                       "LEFT JOIN emp.Monedas m ON m.IdMoneda = d.IdMoneda "
                       "LEFT JOIN (") +
            QLatin1String(AbonosPorDocumento) +
            QStringLiteral(") ab ON 1 = 1 WHERE d.CXC_Transaccion = ?1 AND d.Numero = ?2 ORDER BY ab.Orden"),
        {SerieDe(p), NumeroDe(p)});
}

// ----- storing a receipt ----------------------------------------------------------------------

// The digits of a numeric voucher (@Boleta) as sent; empty for none (nothing, Null or zeros). A
// value that is not made of digits only is refused.
QString BoletaNumerica(const Parametros& p)
{
    const QString boleta = p.texto(QStringLiteral("Boleta")).trimmed();
    for (const QChar c : boleta)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            throw Negativa{QStringLiteral("La boleta %1 no es un número de boleta: escriba solo dígitos").arg(boleta)};
    for (const QChar c : boleta)
        if (c != QLatin1Char('0'))
            return boleta;
    return QString();
}

// The bank deposit made with a receipt: checked, then recorded as a deposit in process; answers
// the movement's number. `boletaNumerica`: the digits of a numeric voucher, or empty.
qint64 Depositar(Sesion& s, const Parametros& p, const QString& recibo, const QString& moneda, qint64 valor, qint64 efectivo,
                 const QString& usuario, const QString& boletaNumerica)
{
    const CuentaBancaria cuenta = CuentaDeDeposito(s, p.entero(QStringLiteral("IdBancoCuenta")), moneda);
    QString boleta = p.texto(QStringLiteral("BoletaString")).trimmed();
    if (boleta.isEmpty())
        boleta = boletaNumerica;
    if (boleta.isEmpty())
        throw Negativa{QStringLiteral("Ingrese el número de la boleta del depósito")};
    const QString fecha = p.fecha(QStringLiteral("FechaBoleta"));
    if (fecha.isEmpty())
        throw Negativa{QStringLiteral("Ingrese una fecha de boleta Válida")};
    if (!(TasaParametro(p, "TasaConta", QStringLiteral("La tasa contable")) > 0))
        throw Negativa{QStringLiteral("La tasa contable no puede ser cero")};
    if (!Marcado(p, "IgnoraBoleta"))
        VerificarBoleta(s, cuenta, boleta);
    return RegistrarDeposito(s, {cuenta, boleta, fecha, efectivo, valor - efectivo, QStringLiteral("Deposito del recibo %1").arg(recibo),
                                 usuario});
}

// What a new credit document (a receipt, a credit note) is stored with, read and checked the
// same way for both; each kind names itself in its refusals.
struct NuevoCredito {
    QString serie;
    Serie datos;
    qint64 numero = 0;
    QString usuario;
    QString fecha;
    Tabla cliente;   // CODIGO, IDVENDEDOR
    qint64 valor = 0;
    qint64 concepto = 0;
};

struct NombresCredito {
    const char* documento;   // "R" receipts, "N" credit notes
    QString serieDe;         // "de recibos de caja"
    QString elDocumento;     // "el recibo"
    QString delDocumento;    // "del recibo"
    QString losDocumentos;   // "Los recibos"
    QString sinValor;
    QString valor;           // "El valor del recibo"
};

// The header of a new credit document; a Negativa names what is wrong.
NuevoCredito LeerNuevoCredito(Sesion& s, const Parametros& p, const NombresCredito& n)
{
    NuevoCredito c;
    c.serie = SerieDe(p);
    c.datos = LeerSerie(s, c.serie);
    if (!c.datos.existe)
        throw Negativa{QStringLiteral("La serie %1 no existe").arg(c.serie)};
    if (c.datos.documento != QLatin1String(n.documento))
        throw Negativa{QStringLiteral("La serie %1 no es %2").arg(c.serie, n.serieDe)};
    // In an automatic series the number the cashier was shown is provisional: the document takes
    // the next free number now, which is that one unless another cashier stored it meanwhile.
    c.numero = c.datos.manual ? NumeroDe(p) : SiguienteLibre(s, c.serie, c.datos);
    if (c.numero <= 0)
        throw Negativa{QStringLiteral("Falta el número %1").arg(n.delDocumento)};
    const Documento usado = LeerDocumento(s, c.serie, c.numero);
    if (usado.existe)
        throw Negativa{QStringLiteral("El número %1 ya fue usado: %2 lo grabó el %3. Ingrese otro número.")
                           .arg(NombreDocumento(c.serie, c.numero), usado.usuario, usado.creado.toString(QStringLiteral("dd-MM-yyyy HH:mm")))};
    c.usuario = p.texto(QStringLiteral("IdUsuario")).trimmed();
    if (c.usuario.isEmpty())
        throw Negativa{QStringLiteral("Falta el usuario que graba %1").arg(n.elDocumento)};
    c.fecha = p.fecha(QStringLiteral("Fecha"));
    if (c.fecha.isEmpty())
        throw Negativa{QStringLiteral("Ingrese una fecha Válida")};
    const QString cliente = p.texto(QStringLiteral("IdCliente")).trimmed();
    c.cliente = s.consulta(QStringLiteral("SELECT CODIGO, IDVENDEDOR FROM sis.CLIENTES WHERE CODIGO = ?"), {cliente});
    if (c.cliente.filas.isEmpty())
        throw Negativa{QStringLiteral("El cliente %1 no existe").arg(cliente)};
    const QString moneda = p.texto(QStringLiteral("IdMoneda")).trimmed();
    if (moneda.compare(c.datos.moneda, Qt::CaseInsensitive) != 0)
        throw Negativa{QStringLiteral("%1 de la serie %2 son en %3, no en %4").arg(n.losDocumentos, c.serie, c.datos.moneda, moneda)};
    c.valor = MontoParametro(p, "Valor", n.valor);
    if (c.valor <= 0)
        throw Negativa{n.sinValor};
    bool conceptoNumerico = false;
    c.concepto = p.texto(QStringLiteral("Concepto")).trimmed().toLongLong(&conceptoNumerico);
    if (!conceptoNumerico ||
        !s.valor(QStringLiteral("SELECT Codigo FROM emp.CAJAS_CONCEPTOS WHERE Codigo = ? AND Activo = 1"), {c.concepto}).isValid())
        throw Negativa{QStringLiteral("Debe seleccionar un concepto")};
    return c;
}

// Writes the ledger document of a new credit and answers the number it took; the series' last
// number lives in the other catalog and is noted once the command is stored.
Tabla GrabarCredito(Sesion& s, const Parametros& p, const NuevoCredito& c, const QString& felSerie, const QString& felNumero)
{
    s.modificar(QStringLiteral("INSERT INTO emp.CXC_DOCUMENTOS (CXC_Transaccion, Numero, Tipo, IdCliente, Fecha, Vence, IdMoneda, Valor, Saldo, "
                               "Descripcion, IdConcepto, IdVendedor, FelSerie, FelNumero, IdUsuarioCrea, FechaCrea) "
                               "VALUES (?, ?, 'A', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {c.serie, c.numero, c.cliente.valor(0, QStringLiteral("CODIGO")), c.fecha, c.fecha, c.datos.moneda, Monto(c.valor),
                 Monto(c.valor), p.texto(QStringLiteral("Descripcion")), c.concepto, c.cliente.valor(0, QStringLiteral("IDVENDEDOR")), felSerie,
                 felNumero, c.usuario, Sesion::Ahora()});
    // The number the document was stored under (in an automatic series, maybe not the one sent).
    Tabla r = Fila({{QStringLiteral("Error"), QString()}, {QStringLiteral("Numero"), c.numero}});
    r.trasConfirmar << [serie = c.serie, numero = c.numero](Sesion& sesion) { AnotarNumero(sesion, serie, numero); };
    return r;
}

// zevSetCobrosRecibos '01': stores a new receipt.
Tabla GrabarRecibo(Sesion& s, const Parametros& p)
{
    const NuevoCredito c = LeerNuevoCredito(s, p,
                                            {"R", QStringLiteral("de recibos de caja"), QStringLiteral("el recibo"), QStringLiteral("del recibo"),
                                             QStringLiteral("Los recibos"),
                                             QStringLiteral("No se puede ingresar un recibo sin valor"), QStringLiteral("El valor del recibo")});
    const qint64 efectivo = MontoParametro(p, "Efectivo", QStringLiteral("El efectivo del recibo"));
    const qint64 cheques = MontoParametro(p, "Cheques", QStringLiteral("Los cheques del recibo"));
    if (efectivo < 0 || cheques < 0)
        return Rechazo(QStringLiteral("El efectivo y los cheques del recibo no pueden ser negativos"));
    if (efectivo > c.valor)
        return Rechazo(QStringLiteral("El efectivo (%1) no puede ser mayor que el valor del recibo (%2)").arg(TextoMonto(efectivo), TextoMonto(c.valor)));
    const QString boleta = BoletaNumerica(p);
    const QString recibo = NombreDocumento(c.serie, c.numero);

    const QVariant movimiento =
        Marcado(p, "NuevaBoleta") ? QVariant(Depositar(s, p, recibo, c.datos.moneda, c.valor, efectivo, c.usuario, boleta)) : QVariant();
    Tabla r = GrabarCredito(s, p, c, QString(), QString());
    const qint64 cuenta = p.entero(QStringLiteral("IdBancoCuenta"));
    const QString fechaBoleta = p.fecha(QStringLiteral("FechaBoleta"));
    s.modificar(QStringLiteral("INSERT INTO emp.RECIBOS (CXC_Transaccion, Numero, IdBancoCuenta, Boleta, BoletaString, FechaBoleta, TasaConta, "
                               "Efectivo, Cheques, NuevaBoleta, IgnoraBoleta, IdMovBanco) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {c.serie, c.numero, cuenta > 0 ? QVariant(cuenta) : QVariant(), boleta.isEmpty() ? QVariant() : QVariant(boleta),
                 p.texto(QStringLiteral("BoletaString")).trimmed(), fechaBoleta.isEmpty() ? QVariant() : QVariant(fechaBoleta),
                 TasaParametro(p, "TasaConta", QStringLiteral("La tasa contable")), Monto(efectivo), Monto(cheques),
                 Marcado(p, "NuevaBoleta") ? QStringLiteral("S") : QStringLiteral("N"),
                 Marcado(p, "IgnoraBoleta") ? QStringLiteral("S") : QStringLiteral("N"), movimiento});
    return r;
}

// zevSetCobrosRecibos '11': stores a new credit note. It is a credit document like a receipt
// (its unapplied amount is its value less its applications), without payment lines, naming the
// electronic document it refers to; numbered as receipts are.
Tabla GrabarNota(Sesion& s, const Parametros& p)
{
    const NuevoCredito c = LeerNuevoCredito(s, p,
                                            {"N", QStringLiteral("de notas de crédito"), QStringLiteral("la nota"), QStringLiteral("de la nota"),
                                             QStringLiteral("Las notas"),
                                             QStringLiteral("No se puede ingresar un documento sin valor"), QStringLiteral("El valor de la nota")});
    const QString felSerie = p.texto(QStringLiteral("felSerie")).trimmed();
    const QString felNumero = p.texto(QStringLiteral("felNumero")).trimmed();
    if (felSerie.size() > 50 || felNumero.size() > 50)
        return Rechazo(QStringLiteral("La serie y el número del documento de referencia tienen a lo más 50 caracteres"));
    return GrabarCredito(s, p, c, felSerie, felNumero);
}

// zevSetCobrosRecibos '02' and '03': one cash or cheque line of a stored receipt.
Tabla GrabarLinea(Sesion& s, const Parametros& p, bool cheque)
{
    const QString serie = SerieDe(p);
    const qint64 numero = NumeroDe(p);
    const QString recibo = NombreDocumento(serie, numero);
    const Documento d = LeerDocumento(s, serie, numero);
    if (!d.existe || !d.credito ||
        !s.valor(QStringLiteral("SELECT 1 FROM emp.RECIBOS WHERE CXC_Transaccion = ? AND Numero = ?"), {serie, numero}).isValid())
        return Rechazo(QStringLiteral("El recibo %1 no existe: grabe primero el recibo").arg(recibo));
    if (d.anulado)
        return Rechazo(QStringLiteral("El recibo %1 está anulado").arg(recibo));
    const QString moneda = p.texto(QStringLiteral("IdMoneda")).trimmed();
    const QString monedaRecibo = p.texto(QStringLiteral("MonTran")).trimmed();
    if (monedaRecibo.compare(d.moneda, Qt::CaseInsensitive) != 0)
        return Rechazo(QStringLiteral("El recibo %1 es en %2, no en %3").arg(recibo, d.moneda, monedaRecibo));
    if (!s.valor(QStringLiteral("SELECT 1 FROM emp.Monedas WHERE IdMoneda = ?"), {moneda}).isValid())
        return Rechazo(QStringLiteral("La moneda %1 no existe").arg(moneda));
    const QString banco = cheque ? p.texto(QStringLiteral("Banco")).trimmed() : QString();
    const QString numeroCheque = cheque ? p.texto(QStringLiteral("NumeroEx")).trimmed() : QString();
    if (cheque && banco.isEmpty())
        return Rechazo(QStringLiteral("Debe selccionar un banco"));
    if (cheque && numeroCheque.isEmpty())
        return Rechazo(QStringLiteral("Debe ingresar un numero de cheque válido"));
    const qint64 valor = MontoParametro(p, "Valor", QStringLiteral("El valor de la línea"));
    const qint64 total = MontoParametro(p, "Total", QStringLiteral("El total de la línea"));
    const double tasa = TasaParametro(p, "Tasa", QStringLiteral("La tasa de la línea"));
    if (!(tasa > 0))
        return Rechazo(QStringLiteral("Debe ingresar una tasa de cambio"));
    if (valor <= 0 || total <= 0)
        return Rechazo(QStringLiteral("Debe ingresar un valor mayor a cero"));
    if (moneda.compare(d.moneda, Qt::CaseInsensitive) == 0 && std::abs(tasa - 1) > 1e-9)
        return Rechazo(QStringLiteral("Una línea en la moneda del recibo (%1) va a la tasa 1").arg(d.moneda));
    // Compared as real numbers: amount times rate may pass what a count of cents holds.
    if (std::abs(double(total) - Monto(valor) * tasa * 100) > 1)
        return Rechazo(QStringLiteral("El total de la línea (%1) no es el valor %2 por la tasa %3")
                           .arg(TextoMonto(total), TextoMonto(valor), QString::number(tasa, 'f', 5)));
    if (cheque && s.valor(QStringLiteral("SELECT 1 FROM emp.RECIBOS_CHEQUES WHERE CXC_Transaccion = ? AND Numero = ? AND Banco = ? "
                                         "AND Numero_Ex = ?"),
                          {serie, numero, banco, numeroCheque})
                      .isValid())
        return Rechazo(QStringLiteral("El cheque %1 del %2 ya está en el recibo %3").arg(numeroCheque, banco, recibo));
    const qint64 lineas = CentavosGuardados(
        s.valor(QStringLiteral("SELECT IFNULL((SELECT SUM(Total) FROM emp.RECIBOS_EFECTIVO WHERE CXC_Transaccion = ?1 AND Numero = ?2), 0) + "
                               "IFNULL((SELECT SUM(Total) FROM emp.RECIBOS_CHEQUES WHERE CXC_Transaccion = ?1 AND Numero = ?2), 0)"),
                {serie, numero}));
    if (lineas + total > d.valor)
        return Rechazo(QStringLiteral("Las líneas del recibo %1 sumarían %2, más que su valor (%3)")
                           .arg(recibo, TextoMonto(lineas + total), TextoMonto(d.valor)));
    if (cheque)
        s.modificar(QStringLiteral("INSERT INTO emp.RECIBOS_CHEQUES (CXC_Transaccion, Numero, IdMoneda, Banco, Numero_Ex, Valor, Tasa, Total) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                    {serie, numero, moneda, banco, numeroCheque, Monto(valor), tasa, Monto(total)});
    else
        s.modificar(QStringLiteral("INSERT INTO emp.RECIBOS_EFECTIVO (CXC_Transaccion, Numero, IdMoneda, Valor, Tasa, Total) "
                                   "VALUES (?, ?, ?, ?, ?, ?)"),
                    {serie, numero, moneda, Monto(valor), tasa, Monto(total)});
    return Exito();
}

Tabla GrabarEfectivo(Sesion& s, const Parametros& p) { return GrabarLinea(s, p, false); }
Tabla GrabarCheque(Sesion& s, const Parametros& p) { return GrabarLinea(s, p, true); }

// ----- applications ---------------------------------------------------------------------------

// Applies an amount of a credit to a document. `cliente`, when given, must be the credit's.
Tabla Abonar(Sesion& s, const Parametros& p, const std::optional<QString>& cliente)
{
    const QString serie = SerieDe(p);
    const qint64 numero = NumeroDe(p);
    const QString credito = NombreDocumento(serie, numero);
    const QString serieDoc = p.texto(QStringLiteral("CCAbo")).trimmed();
    const qint64 numeroDoc = p.entero(QStringLiteral("NumAbo"));
    const QString documento = NombreDocumento(serieDoc, numeroDoc);
    const qint64 monto = MontoParametro(p, "Valor", QStringLiteral("El monto a abonar"));
    if (monto <= 0)
        return Rechazo(QStringLiteral("El monto a abonar debe ser mayor que cero"));
    const Documento c = LeerDocumento(s, serie, numero);
    if (!c.existe || !c.credito)
        return Rechazo(QStringLiteral("El recibo %1 no existe").arg(credito));
    if (c.anulado)
        return Rechazo(QStringLiteral("El recibo %1 está anulado").arg(credito));
    if (cliente && cliente->compare(c.cliente, Qt::CaseInsensitive) != 0)
        return Rechazo(QStringLiteral("El recibo %1 es del cliente %2, no del %3").arg(credito, c.cliente, *cliente));
    const Documento d = LeerDocumento(s, serieDoc, numeroDoc);
    if (!d.existe)
        return Rechazo(QStringLiteral("El documento %1 no existe").arg(documento));
    if (d.credito)
        return Rechazo(QStringLiteral("El documento %1 es un abono: no se le puede abonar").arg(documento));
    if (d.anulado)
        return Rechazo(QStringLiteral("El documento %1 está anulado").arg(documento));
    if (d.cliente.compare(c.cliente, Qt::CaseInsensitive) != 0)
        return Rechazo(QStringLiteral("El documento %1 es del cliente %2 y el recibo %3 del %4").arg(documento, d.cliente, credito, c.cliente));
    if (d.moneda.compare(c.moneda, Qt::CaseInsensitive) != 0)
        return Rechazo(QStringLiteral("El documento %1 es en %2 y el recibo %3 en %4").arg(documento, d.moneda, credito, c.moneda));
    if (monto > c.saldo)
        return Rechazo(QStringLiteral("No puede abonar mas que el monto disponible: %1 tiene %2 y se intentó abonar %3")
                           .arg(credito, TextoMonto(c.saldo), TextoMonto(monto)));
    if (monto > d.saldo)
        return Rechazo(QStringLiteral("No puede abonar mas que el saldo del documento seleccionado: %1 debe %2 y se intentó abonar %3")
                           .arg(documento, TextoMonto(d.saldo), TextoMonto(monto)));
    const QString ahora = Sesion::Ahora();
    s.modificar(QStringLiteral("INSERT INTO emp.CXC_ABONOS (CXC_Transaccion, Numero, CXC_Transaccion_Abo, Numero_Abo, Valor, Fecha, IdUsuario, "
                               "FechaCrea) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                {serie, numero, serieDoc, numeroDoc, Monto(monto), ahora.left(10), p.texto(QStringLiteral("IdUsuario")).trimmed(), ahora});
    CambiarSaldo(s, serie, numero, -monto);
    CambiarSaldo(s, serieDoc, numeroDoc, -monto);
    return Exito();
}

// zevSetCobrosRecibos '04': an application from the receipt screen, which names the client.
Tabla AbonarDesdeRecibo(Sesion& s, const Parametros& p)
{
    return Abonar(s, p, p.texto(QStringLiteral("IdCliente")).trimmed());
}

// zevSetCobrosRecibos '09': an application from the bulk load; the client is the receipt's.
Tabla AbonarDesdeCarga(Sesion& s, const Parametros& p) { return Abonar(s, p, std::nullopt); }

// zevSetCobrosRecibos '10': removes what a credit applied to a document.
Tabla EliminarAbono(Sesion& s, const Parametros& p)
{
    const QString serie = SerieDe(p);
    const qint64 numero = NumeroDe(p);
    const QString serieDoc = p.texto(QStringLiteral("CCAbo")).trimmed();
    const qint64 numeroDoc = p.entero(QStringLiteral("NumAbo"));
    const QString usuario = p.texto(QStringLiteral("IdUsuario")).trimmed();
    if (usuario.isEmpty())
        return Rechazo(QStringLiteral("Falta el usuario que elimina el abono"));
    const QVariantList clave{serie, numero, serieDoc, numeroDoc};
    const QString donde = QStringLiteral(" WHERE CXC_Transaccion = ? AND Numero = ? AND CXC_Transaccion_Abo = ? AND Numero_Abo = ?");
    const Tabla aplicado = s.consulta(QStringLiteral("SELECT COUNT(*) AS Filas, SUM(Valor) AS Total FROM emp.CXC_ABONOS") + donde, clave);
    const qint64 total = CentavosGuardados(aplicado.valor(0, QStringLiteral("Total")));
    if (aplicado.valor(0, QStringLiteral("Filas")).toLongLong() == 0)
        return Rechazo(QStringLiteral("El recibo %1 no tiene abonos al documento %2").arg(NombreDocumento(serie, numero), NombreDocumento(serieDoc, numeroDoc)));
    s.modificar(QStringLiteral("INSERT INTO emp.CXC_ABONOS_ELIMINADOS (CXC_Transaccion, Numero, CXC_Transaccion_Abo, Numero_Abo, Valor, "
                               "Fecha, IdUsuario, FechaCrea, IdUsuarioElimina, FechaElimina) "
                               "SELECT CXC_Transaccion, Numero, CXC_Transaccion_Abo, Numero_Abo, Valor, Fecha, IdUsuario, FechaCrea, ?, ? "
                               "FROM emp.CXC_ABONOS") +
                    donde,
                QVariantList{usuario, Sesion::Ahora()} + clave);
    s.modificar(QStringLiteral("DELETE FROM emp.CXC_ABONOS") + donde, clave);
    CambiarSaldo(s, serie, numero, total);
    CambiarSaldo(s, serieDoc, numeroDoc, total);
    return Exito();
}

} // namespace

void RegistrarRecibos(Registro& r)
{
    r.procedimiento("zevGetCobrosRecibos")
        .consulta("01", "SELECT IdMoneda AS Moneda FROM sis.CXC_TRANSACCIONES WHERE CODIGO = ?", {"Cxc_Transaccion"})
        .lee("02", {"Cxc_Transaccion", "Numero"}, Encabezado)
        .consulta("03",
                  "SELECT e.IdMoneda, COALESCE(m.Descripcion, e.IdMoneda) AS Moneda, e.Tasa AS TASA, e.Valor, e.Total "
                  "FROM emp.RECIBOS_EFECTIVO e LEFT JOIN emp.Monedas m ON m.IdMoneda = e.IdMoneda "
                  "WHERE e.CXC_Transaccion = ? AND e.Numero = ? ORDER BY e.IdTabla",
                  {"Cxc_Transaccion", "Numero"})
        .consulta("04",
                  "SELECT c.IdMoneda, c.Banco, c.Numero_Ex, COALESCE(m.Descripcion, c.IdMoneda) AS Moneda, c.Tasa AS TASA, c.Valor, c.Total "
                  "FROM emp.RECIBOS_CHEQUES c LEFT JOIN emp.Monedas m ON m.IdMoneda = c.IdMoneda "
                  "WHERE c.CXC_Transaccion = ? AND c.Numero = ? ORDER BY c.IdTabla",
                  {"Cxc_Transaccion", "Numero"})
        .lee("05", {"Cxc_Transaccion", "Numero"}, Aplicaciones)
        .lee("06", {"Cxc_Transaccion", "Numero"}, Disponible)
        .lee("09", {"Cxc_Transaccion", "Numero"}, NumeroAUsar)
        .lee("10", {"Cxc_Transaccion", "Numero"}, Impresion);
    r.procedimiento("zevSetCobrosRecibos")
        .escribe("01",
                 {"Numero", "Cxc_Transaccion", "Fecha", "IdCliente", "IdMoneda", "Valor", "IdUsuario", "Concepto", "Descripcion",
                  "IdBancoCuenta", "BoletaString", "Boleta", "Efectivo", "TasaConta", "Cheques", "FechaBoleta", "NuevaBoleta",
                  "IgnoraBoleta"},
                 GrabarRecibo)
        .escribe("02", {"Cxc_Transaccion", "Numero", "IdMoneda", "MonTran", "Valor", "Tasa", "Total"}, GrabarEfectivo)
        .escribe("03", {"Cxc_Transaccion", "Numero", "IdMoneda", "Banco", "NumeroEx", "MonTran", "Valor", "Tasa", "Total"}, GrabarCheque)
        .escribe("04", {"Cxc_Transaccion", "Numero", "IdCliente", "CCAbo", "NumAbo", "Valor", "IdUsuario"}, AbonarDesdeRecibo)
        // Conciliation of deposits (server/ProcDepositos.cpp).
        .escribe("06", {"IdMovBanco", "Cxc_Transaccion", "Numero"}, DesamarrarRecibo)
        .escribe("07", {"IdMovBanco", "Cxc_Transaccion", "Numero", "IdUsuario"}, AmarrarRecibo)
        .escribe("09", {"Cxc_Transaccion", "Numero", "CCAbo", "NumAbo", "Valor", "IdUsuario"}, AbonarDesdeCarga)
        .escribe("10", {"Cxc_Transaccion", "Numero", "CCAbo", "NumAbo", "IdUsuario"}, EliminarAbono)
        .escribe("11",
                 {"Numero", "Cxc_Transaccion", "Fecha", "IdCliente", "IdMoneda", "Valor", "IdUsuario", "Concepto", "Descripcion",
                  "felSerie", "felNumero"},
                 GrabarNota);
}

} // namespace servidor
