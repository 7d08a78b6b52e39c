// The demo company, its history: the three years before the recent half year. About one invoice
// a client every other month, in quetzales and a few in dollars; nearly all of them paid, in one
// receipt or in two, some after a credit note for prompt payment; a few left partly or wholly
// unpaid, the old debts of the aging report. Its choices come from a sequence of their own, so the
// recent ledger is the same with or without it.

#include "server/demo/DemoComun.h"

namespace servidor::demo {

void Libro::historia(const QVector<ClienteDemo>& clientes)
{
    Azar propio(20231107u);
    Azar* reciente = azar_;
    azar_ = &propio;
    for (const ClienteDemo& c : clientes)
        for (int mes = 36; mes >= 7; --mes) {
            if (!azar_->probabilidad(50))
                continue;
            QDate fecha = hoy_.addMonths(-mes).addDays(azar_->entre(0, 27));
            // Invoices go out on working days.
            while (fecha.dayOfWeek() == Qt::Sunday)
                fecha = fecha.addDays(1);
            facturaHistorica(c, fecha);
        }
    azar_ = reciente;
}

void Libro::facturaHistorica(const ClienteDemo& c, const QDate& fecha)
{
    const QDate vence = fecha.addDays(c.dias);
    const int cual = azar_->entre(1, 100);
    const QString serie = cual <= 55 ? QStringLiteral("FC") : cual <= 91 ? QStringLiteral("FE") : QStringLiteral("FD");
    const QString moneda = serie == QLatin1String("FD") ? QStringLiteral("USD") : QStringLiteral("GTQ");
    const double valor = serie == QLatin1String("FD") ? azar_->monto(40, 1500) : azar_->monto(150, 12000);
    const int numero = siguiente(serie);

    // What was paid on it and how: the outcome first, then the documents that paid it.
    const int suerte = azar_->entre(1, 100);
    double nota = 0;
    double pagado = valor;
    if (suerte <= 2)
        pagado = 0;                                           // never paid: in collection
    else if (suerte <= 5)
        pagado = AlCentavo(valor * azar_->entre(20, 70) / 100.0); // paid in part, the rest still owed
    else if (suerte <= 12 && moneda == QLatin1String("GTQ"))
        nota = AlCentavo(valor * azar_->entre(3, 10) / 100.0);  // a discount for prompt payment
    documento(serie, numero, QStringLiteral("C"), c, fecha, vence, moneda, valor, AlCentavo(valor - pagado),
              QStringLiteral("Venta de mercaderia"), QVariant());

    QDate dia = fecha.addDays(azar_->entre(1, 5));
    if (nota > 0) {
        const int nc = siguiente(QStringLiteral("NC"));
        documento(QStringLiteral("NC"), nc, QStringLiteral("A"), c, dia, dia, moneda, nota, 0,
                  QStringLiteral("Descuento por pronto pago"), QVariant());
        s_.modificar(QStringLiteral("INSERT INTO emp.CXC_ABONOS (CXC_Transaccion, Numero, CXC_Transaccion_Abo, Numero_Abo, Valor, Fecha, "
                                    "IdUsuario, FechaCrea) VALUES ('NC', ?, ?, ?, ?, ?, 'sys', ?)"),
                     {nc, serie, numero, nota, Fecha(dia), FechaHora(dia, 11, 0)});
    }
    double porPagar = AlCentavo(pagado - nota);
    if (porPagar <= 0)
        return;
    // Some paid in two receipts, the first one about half.
    dia = fecha.addDays(azar_->entre(1, c.dias + 20));
    if (azar_->probabilidad(25) && porPagar > 100) {
        const double primero = AlCentavo(porPagar * azar_->entre(30, 70) / 100.0);
        abono(recibo(c, moneda, dia, primero, 0), serie, numero, primero);
        porPagar = AlCentavo(porPagar - primero);
        dia = dia.addDays(azar_->entre(7, 30));
    }
    abono(recibo(c, moneda, dia, porPagar, 0), serie, numero, porPagar);
}

} // namespace servidor::demo
