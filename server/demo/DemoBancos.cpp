// The demo company, its banks: the country's banks that issue the cheques received, the
// company's three accounts, and the deposits of the quetzal receipts of the last three weeks.

#include "server/demo/DemoComun.h"

namespace servidor::demo {

void CrearBancos(Sesion& s)
{
    s.script(QStringLiteral(
        "INSERT INTO sis.BANCOS (Codigo, Nombre) VALUES (1, 'Banco del Quetzal'), (2, 'Banco Agricola Mercantil'),"
        "(3, 'Banco de Occidente'), (4, 'Banco Industrial del Pacifico'), (5, 'Banco Popular de Credito'),"
        "(6, 'Banco Internacional de Ahorro');"
        "INSERT INTO emp.BANCOS_CUENTAS (IdBancoCuenta, IdBanco, Cuenta, Nombre, IdMoneda, IdCuentaContable) VALUES "
        "(1, 1, '012-345678-9', 'Monetaria Quetzales', 'GTQ', '1101003'),"
        "(2, 2, '3-099-01234-5', 'Monetaria Quetzales', 'GTQ', '1101004'),"
        "(3, 1, '012-987654-3', 'Monetaria Dolares', 'USD', '1101005');"));
}

// Each day's quetzal receipts of the last three weeks deposited together; older deposits are
// conciliated, the last week's are in process and their receipts not yet tied.
void Libro::depositos()
{
    QMap<QDate, QList<Recibo>> porDia;
    for (const Recibo& r : std::as_const(recibos_))
        if (r.serie == QLatin1String("RC") && r.fecha.daysTo(hoy_) <= 21)
            porDia[r.fecha] << r;
    for (auto i = porDia.cbegin(); i != porDia.cend(); ++i) {
        double efectivo = 0;
        double cheques = 0;
        for (const Recibo& r : i.value()) {
            efectivo += r.efectivo;
            cheques += r.cheques;
        }
        const bool conciliado = i.key().daysTo(hoy_) > 7;
        const QDate fecha = i.key().addDays(1) > hoy_ ? hoy_ : i.key().addDays(1);
        s_.modificar(QStringLiteral("INSERT INTO emp.BANCOS_MOVIMIENTOS (Transaccion, IdBancoCuenta, Numero, Fecha, IdMoneda, Valor, "
                                    "vEfectivo, vCheques, Estado, Descripcion, IdUsuarioCrea, FechaCrea, IdUsuarioConcilia, FechaConcilia) "
                                    "VALUES ('DEPOSITO', ?, ?, ?, 'GTQ', ?, ?, ?, ?, 'Deposito de recibos', 'cajero', ?, ?, ?)"),
                     {azar_->entre(1, 2), QString::number(azar_->entre(1000000, 9999999)), Fecha(fecha),
                      AlCentavo(efectivo + cheques), AlCentavo(efectivo), AlCentavo(cheques),
                      conciliado ? QStringLiteral("X") : QStringLiteral("P"), FechaHora(fecha, 9, 15),
                      conciliado ? QVariant(QStringLiteral("cajero")) : QVariant(),
                      conciliado ? QVariant(FechaHora(fecha, 15, 0)) : QVariant()});
        if (!conciliado)
            continue;
        const qint64 deposito = s_.ultimoId();
        for (const Recibo& r : i.value())
            s_.modificar(QStringLiteral("UPDATE emp.RECIBOS SET IdMovBanco = ? WHERE CXC_Transaccion = ? AND Numero = ?"),
                         {deposito, r.serie, r.numero});
    }
}

} // namespace servidor::demo
