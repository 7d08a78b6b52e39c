// The demo company, its receivable ledger after its history (DemoHistoria.cpp): invoices over the
// last half year in every aging bracket, the receipts that paid most of the older ones (cash or
// cheque, applied in full), advances left unapplied and credit notes; and the catalogs of the
// receipts.

#include "server/demo/DemoComun.h"

namespace servidor::demo {

// All three catalogs go in one script. Concept codes 1 and 2 are the IdConcepto values that recibo
// gives to receipts that pay invoices and to advances.
void CrearCatalogosDeRecibos(Sesion& s)
{
    s.script(QStringLiteral(
        "INSERT INTO emp.CAJAS_CONCEPTOS (Codigo, Descripcion) VALUES "
        "(1, 'Cobro de facturas'), (2, 'Anticipo de cliente'), (3, 'Pago de contado'), (4, 'Cobro en ruta');"
        "INSERT INTO emp.CXC_MOTIVOS_REVERSION (MotivoReversion, Estado, IdUsuarioCrea, FechaCrea) VALUES "
        "('Error de digitacion', 1, 'sys', '2025-01-06 08:00:00'), ('Documento duplicado', 1, 'sys', '2025-01-06 08:00:00'),"
        "('Anulacion solicitada por el cliente', 1, 'sys', '2025-01-06 08:00:00');"
        "INSERT INTO sis.CXC_MOTIVOS_RECHAZOS (IdMotivo_Rechazo, Descripcion) VALUES "
        "(1, 'Fondos insuficientes'), (2, 'Firma no coincide'), (3, 'Cuenta cerrada'), (4, 'Cheque alterado');"));
}

// The whole ledger, every client in turn.
void Libro::crear(const QVector<ClienteDemo>& clientes)
{
    // historia swaps in its own sequence and restores azar_ afterwards, so the draws below come
    // out the same with or without it. It still uses siguiente, so the numbers of recent documents
    // follow the historic ones.
    historia(clientes);
    for (const ClienteDemo& c : clientes) {
        const int facturas = azar_->entre(2, 9);
        for (int f = 0; f < facturas; ++f)
            factura(c);
        if (azar_->probabilidad(6))
            anticipo(c);
    }
    // notasDeCredito reads its invoices back from the database, so it has to run after every
    // invoice and its receipts are written.
    notasDeCredito();
    // Some clients hand in post-dated cheques for invoices that fall due soon or fell due lately:
    // the cheques are held against the invoice until their date.
    s_.modificar(QStringLiteral("UPDATE emp.CXC_DOCUMENTOS SET Postfechado = ROUND(Saldo * 0.4, 2) WHERE Tipo = 'C' AND Saldo > 0 "
                                "AND Vence >= ? AND Numero % 9 = 0"),
                 {Fecha(hoy_.addDays(-30))});
    depositos();
    despachos();
    llamadas(clientes);
    // Each series' last number is the highest it handed out (0 for those that have none).
    const Tabla tipos = s_.consulta(QStringLiteral("SELECT CODIGO FROM sis.CXC_TRANSACCIONES ORDER BY CODIGO"));
    // Each series in sis.CXC_TRANSACCIONES gets its highest issued number, or 0. A series in
    // ultimo_ that has no row there is not written.
    for (const auto& t : tipos.filas)
        s_.modificar(QStringLiteral("UPDATE sis.CXC_TRANSACCIONES SET Correlativo = ? WHERE CODIGO = ?"),
                     {ultimo_.value(t[0].toString(), 0), t[0]});
}

int Libro::siguiente(const QString& serie)
{
    // The reference creates the map entry on first use. A fresh series starts from 1000, so its
    // first number is 1001.
    int& n = ultimo_[serie];
    if (n == 0)
        n = 1000;
    return ++n;
}

void Libro::documento(const QString& serie, int numero, const QString& tipo, const ClienteDemo& c, const QDate& fecha,
                      const QDate& vence, const QString& moneda, double valor, double saldo, const QString& descripcion,
                      const QVariant& concepto)
{
    // FEL fields are filled only for FE, NC and ND. For numero 1001 the serie is the year, 'A' and
    // 1001*7919 % 100000 = 26919 as five upper-case hex digits (06927), and the number is
    // 3000000000 + 1001*104729 = 3104833729. The two draws for the creation time move azar_
    // forward on every document.
    const bool fel = serie == QLatin1String("FE") || serie == QLatin1String("NC") || serie == QLatin1String("ND");
    s_.modificar(QStringLiteral("INSERT INTO emp.CXC_DOCUMENTOS (CXC_Transaccion, Numero, Tipo, IdCliente, Fecha, Vence, IdMoneda, "
                                "Valor, Saldo, Descripcion, IdConcepto, IdVendedor, FelSerie, FelNumero, IdUsuarioCrea, FechaCrea) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {serie, numero, tipo, c.codigo, Fecha(fecha), Fecha(vence), moneda, valor, saldo, descripcion, concepto,
                  c.vendedor, fel ? QStringLiteral("%1A%2").arg(fecha.year()).arg(numero * 7919 % 100000, 5, 16, QLatin1Char('0')).toUpper() : QString(),
                  fel ? QString::number(3000000000LL + numero * 104729LL) : QString(),
                  tipo == QLatin1String("C") ? QStringLiteral("sys") : QStringLiteral("cajero"),
                  FechaHora(fecha, azar_->entre(8, 17), azar_->entre(0, 59))});
}

void Libro::abono(const Recibo& r, const QString& serie, int numero, double valor)
{
    // The receipt (r.serie, r.numero) is written as the paying document and the invoice as the one
    // paid; every such row is stamped 16:30 on the receipt's date.
    s_.modificar(QStringLiteral("INSERT INTO emp.CXC_ABONOS (CXC_Transaccion, Numero, CXC_Transaccion_Abo, Numero_Abo, Valor, Fecha, "
                                "IdUsuario, FechaCrea) VALUES (?, ?, ?, ?, ?, ?, 'cajero', ?)"),
                 {r.serie, r.numero, serie, numero, valor, Fecha(r.fecha), FechaHora(r.fecha, 16, 30)});
}

Libro::Recibo Libro::recibo(const ClienteDemo& c, const QString& moneda, const QDate& fecha, double valor, double sinAplicar)
{
    static const char* const bancos[] = {"Banco del Quetzal", "Banco Agricola Mercantil", "Banco de Occidente",
                                         "Banco Industrial del Pacifico", "Banco Popular de Credito"};
    // Dollar receipts use series RD and the rest RC. The number is drawn just below, once the
    // series is known.
    Recibo r{moneda == QLatin1String("USD") ? QStringLiteral("RD") : QStringLiteral("RC"), 0, fecha, 0, 0};
    r.numero = siguiente(r.serie);
    // The receipt is a type 'A' document whose balance is the unapplied part: 0 when it pays
    // invoices in full, its whole value for an advance. That also picks concept 2 or 1.
    documento(r.serie, r.numero, QStringLiteral("A"), c, fecha, fecha, moneda, valor, sinAplicar,
              sinAplicar > 0 ? QStringLiteral("Anticipo") : QStringLiteral("Cobro de facturas"), sinAplicar > 0 ? 2 : 1);
    // A receipt is cash with probability 55 and otherwise one cheque for the whole amount, from a
    // random bank. Rate 1 makes Total equal Valor.
    if (azar_->probabilidad(55)) {
        r.efectivo = valor;
        s_.modificar(QStringLiteral("INSERT INTO emp.RECIBOS_EFECTIVO (CXC_Transaccion, Numero, IdMoneda, Valor, Tasa, Total) "
                                    "VALUES (?, ?, ?, ?, 1, ?)"),
                     {r.serie, r.numero, moneda, valor, valor});
    } else {
        r.cheques = valor;
        s_.modificar(QStringLiteral("INSERT INTO emp.RECIBOS_CHEQUES (CXC_Transaccion, Numero, IdMoneda, Banco, Numero_Ex, Valor, Tasa, "
                                    "Total) VALUES (?, ?, ?, ?, ?, ?, 1, ?)"),
                     {r.serie, r.numero, moneda, QString::fromUtf8(azar_->uno(bancos)), QString::number(azar_->entre(10000, 99999)),
                      valor, valor});
    }
    // Exactly one of Efectivo and Cheques is non-zero. TasaConta is 7.75 for dollars and 1
    // otherwise.
    s_.modificar(QStringLiteral("INSERT INTO emp.RECIBOS (CXC_Transaccion, Numero, TasaConta, Efectivo, Cheques) VALUES (?, ?, ?, ?, ?)"),
                 {r.serie, r.numero, moneda == QLatin1String("USD") ? 7.75 : 1.0, r.efectivo, r.cheques});
    recibos_ << r;
    return r;
}

void Libro::factura(const ClienteDemo& c)
{
    // Invoices are dated from 0 to 200 days back, which spreads them over every aging bracket.
    const int antiguedad = azar_->entre(0, 200);
    const QDate fecha = hoy_.addDays(-antiguedad);
    const QDate vence = fecha.addDays(c.dias);
    const int cual = azar_->entre(1, 100);
    // FC takes draws 1-55, FE 56-92 and FD 93-100; only FD is in dollars.
    const QString serie = cual <= 55 ? QStringLiteral("FC") : cual <= 92 ? QStringLiteral("FE") : QStringLiteral("FD");
    const QString moneda = serie == QLatin1String("FD") ? QStringLiteral("USD") : QStringLiteral("GTQ");
    const double valor = serie == QLatin1String("FD") ? azar_->monto(40, 1500) : azar_->monto(150, 12000);
    // Older invoices are mostly paid, in full or in part; recent ones mostly open.
    double pagado = 0;
    const int suerte = azar_->entre(1, 100);
    // Past 45 days: draws 1-65 paid in full, 66-80 paid in part, the rest open. Newer: 1-10 in
    // full, 11-30 in part, 70 percent open.
    if (antiguedad > 45 ? suerte <= 65 : suerte <= 10)
        pagado = valor;
    else if (suerte <= (antiguedad > 45 ? 80 : 30))
        pagado = AlCentavo(valor * azar_->entre(20, 80) / 100.0);
    const int numero = siguiente(serie);
    documento(serie, numero, QStringLiteral("C"), c, fecha, vence, moneda, valor, AlCentavo(valor - pagado),
              QStringLiteral("Venta de mercaderia"), QVariant());
    facturas_ << Factura{serie, numero, fecha};
    if (pagado > 0) {
        // Payment falls 3 to max(4, dias+10) days after the invoice, never after today. With dias
        // 0 that is 3 to 10 days. The qMax keeps the upper bound from dropping below the lower
        // one.
        const QDate cobro = qMin(hoy_, fecha.addDays(azar_->entre(3, qMax(4, c.dias + 10))));
        abono(recibo(c, moneda, cobro, pagado, 0), serie, numero, pagado);
    }
    // This draw happens only for invoices not fully paid, so whether an invoice is paid changes
    // the draws that follow it.
    if (pagado < valor && azar_->probabilidad(25))
        s_.modificar(QStringLiteral("UPDATE emp.CXC_DOCUMENTOS SET Contrasena = ?, Fecha_Contrasena = ?, IdUsuarioContrasena = 'cajero' "
                                    "WHERE CXC_Transaccion = ? AND Numero = ?"),
                     {azar_->entre(10000, 99999), Fecha(vence.addDays(azar_->entre(0, 15))), serie, numero});
}

// A receipt left unapplied: the client paid in advance.
void Libro::anticipo(const ClienteDemo& c)
{
    // The balance equals the value, so the advance stays wholly unapplied.
    const double valor = azar_->monto(200, 3000);
    recibo(c, QStringLiteral("GTQ"), hoy_.addDays(-azar_->entre(0, 20)), valor, valor);
}

// Credit notes applied to some open invoices in quetzales.
void Libro::notasDeCredito()
{
    const Tabla abiertas = s_.consulta(QStringLiteral("SELECT CXC_Transaccion, Numero, IdCliente, Saldo, Fecha FROM emp.CXC_DOCUMENTOS "
                                                      "WHERE Tipo = 'C' AND IdMoneda = 'GTQ' AND Saldo > 100 ORDER BY Fecha, CXC_Transaccion, Numero"));
    // Every 23rd invoice (rows 0, 23, 46 …) of the ordered list gets a note worth a tenth of its
    // balance, rounded to the centavo by AlCentavo.
    for (int i = 0; i < abiertas.filas.size(); i += 23) {
        const auto& f = abiertas.filas[i];
        const double valor = AlCentavo(f[3].toDouble() * 0.1);
        // Only the code is set; documento also reads c.vendedor, which keeps ClienteDemo's
        // default.
        ClienteDemo c;
        c.codigo = f[2].toString();
        // The note is dated five days after its invoice, but never later than today.
        const QDate fecha = qMin(hoy_, f[4].toDateTime().date().addDays(5));
        const int numero = siguiente(QStringLiteral("NC"));
        documento(QStringLiteral("NC"), numero, QStringLiteral("A"), c, fecha, fecha, QStringLiteral("GTQ"), valor, 0,
                  QStringLiteral("Descuento por pronto pago"), QVariant());
        s_.modificar(QStringLiteral("INSERT INTO emp.CXC_ABONOS (CXC_Transaccion, Numero, CXC_Transaccion_Abo, Numero_Abo, Valor, Fecha, "
                                    "IdUsuario, FechaCrea) VALUES ('NC', ?, ?, ?, ?, ?, 'sys', ?)"),
                     {numero, f[0], f[1], valor, Fecha(fecha), FechaHora(fecha, 11, 0)});
        // The note lowers the invoice's balance. The rows read above are not refreshed, which does
        // not matter because each invoice is visited only once.
        s_.modificar(QStringLiteral("UPDATE emp.CXC_DOCUMENTOS SET Saldo = ROUND(Saldo - ?, 2) WHERE CXC_Transaccion = ? AND Numero = ?"),
                     {valor, f[0], f[1]});
    }
}

} // namespace servidor::demo
