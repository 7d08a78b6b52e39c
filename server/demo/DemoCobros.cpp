// The demo company, its collection work: distribution centres and dispatches of the last ten
// days with the invoices they carried, payment types, messengers and the collector's calls.

#include "server/demo/DemoComun.h"

namespace servidor::demo {

// Fixes the ids the other parts use: despachos sends each run from centre 1 or 2 and gives its
// invoices payment type 1, 2 or 3, and llamadas refers to messengers only by the numbers 1 to 3 (0
// for none), while these three rows are inserted without an id.
void CrearCatalogosDeCobros(Sesion& s)
{
    s.script(QStringLiteral(
        "INSERT INTO emp.CENTROS_DESPACHO (idCD, CentroDespacho) VALUES "
        "(1, 'Centro de Distribucion Central'), (2, 'Centro de Distribucion Occidente');"
        "INSERT INTO emp.TIPOS_PAGO (IdTipoPago, TipoPago) VALUES "
        "(1, 'Contado contra entrega'), (2, 'Credito'), (3, 'Cheque contra entrega');"
        "INSERT INTO emp.MENSAJEROS (Nombre, Identificacion, Direccion, Telefonos, Licencia, IdUsuarioCrea, FechaCrea) VALUES "
        "('JOSE ARMANDO GIRON', '2345 67890 0101', '3a. Calle 4-10, Zona 1', '5590-1122', 'B-2345678', 'sys', '2025-01-06 08:00:00'),"
        "('MARVIN OTONIEL CHOC', '1987 65432 0101', 'Colonia El Milagro, Mixco', '5590-3344', 'M-1987654', 'sys', '2025-01-06 08:00:00'),"
        "('EDGAR RENE SOTO', '3012 45678 0108', 'Aldea Lo de Bran, Mixco', '5590-5566', 'B-3012456', 'sys', '2025-01-06 08:00:00');"));
}

// Delivery runs of the last ten days with the invoices they carried.
void Libro::despachos()
{
    // The pilot and the vehicle of a run are drawn separately, so any pairing can occur.
    static const char* const pilotos[] = {"Mario Coc", "Oscar Tzul", "Hector Ramos", "Byron Chavez"};
    static const char* const vehiculos[] = {"Camion C-123BCD", "Camion C-456FGH", "Panel P-789JKL", "Camion C-321MNP"};
    // Incremented before each insert, so the runs are numbered 5001 (ten days back) to 5010
    // (yesterday); today has no run.
    int numero = 5000;
    for (int dia = 10; dia >= 1; --dia) {
        const QDate fecha = hoy_.addDays(-dia);
        ++numero;
        // Centre 2 takes the runs of 9, 6 and 3 days back and centre 1 the rest; runs older than
        // three days are in state L, the last three in P. The braced list is evaluated left to
        // right, so the pilot is drawn before the vehicle, and adding or moving any draw shifts
        // every later choice of the sequence.
        s_.modificar(QStringLiteral("INSERT INTO emp.DESPACHOS (Numero, idCD, Fecha, Piloto, Vehiculo, Estado) VALUES (?, ?, ?, ?, ?, ?)"),
                     {numero, dia % 3 == 0 ? 2 : 1, Fecha(fecha), QString::fromUtf8(azar_->uno(pilotos)),
                      QString::fromUtf8(azar_->uno(vehiculos)), dia > 3 ? QStringLiteral("L") : QStringLiteral("P")});
        // Only invoices dated exactly on the run's day go on it, so today's invoices and those
        // more than ten days back stay off every run. The second draw happens only when the first
        // fails: 40% type 1, then 80% of the other 60% (48%) type 2, and 12% type 3.
        for (const Factura& f : std::as_const(facturas_))
            if (f.fecha == fecha)
                s_.modificar(QStringLiteral("INSERT INTO emp.DESPACHOS_DOCUMENTOS (Despacho, CXC_Transaccion, Numero, IdTipoPago) VALUES (?, ?, ?, ?)"),
                             {numero, f.serie, f.numero, azar_->probabilidad(40) ? 1 : azar_->probabilidad(80) ? 2 : 3});
    }
}

// Calls of the collector to the clients assigned to him.
void Libro::llamadas(const QVector<ClienteDemo>& clientes)
{
    // Each note pairs its Resultado code with its text; two of the four are "c", so about half the
    // drawn calls confirm a payment.
    static const char* const notas[][2] = {
        {"a", "No contesta el telefono de la tienda"},
        {"b", "Pide que se le llame la proxima semana, esta esperando pago de su cliente"},
        {"c", "Confirma pago con cheque, pasar a recoger"},
        {"c", "Confirma que llegara a pagar a caja"},
    };
    // Steps by five, over the indexes 0, 5, 10 and so on, which are the clients CrearClientes
    // assigns to the collector (i % 5 == 0); each gets 0 to 3 calls.
    for (int i = 0; i < clientes.size(); i += 5) {
        const int cuantas = azar_->entre(0, 3);
        for (int k = 0; k < cuantas; ++k) {
            const auto& nota = notas[azar_->entre(0, 3)];
            const bool confirma = *nota[0] == 'c';
            // A call falls up to 20 days back, between 8:00 and 17:59, and its result date 0 to 7
            // days after it, which can be later than today. Only confirming calls draw an amount,
            // and only the one whose text says "recoger" draws a messenger from 1 to 3, so the
            // number of draws varies from call to call.
            const QDate fecha = hoy_.addDays(-azar_->entre(0, 20));
            s_.modificar(QStringLiteral("INSERT INTO emp.LLAMADAS (IdCliente, Usuario, Fecha, Notas, Resultado, Fecha_Resultado, IdMoneda, "
                                        "Monto, IdMensajero) VALUES (?, 'cobrador', ?, ?, ?, ?, 'GTQ', ?, ?)"),
                         {clientes[i].codigo, FechaHora(fecha, azar_->entre(8, 17), azar_->entre(0, 59)), QString::fromUtf8(nota[1]),
                          QString::fromUtf8(nota[0]), Fecha(fecha.addDays(azar_->entre(0, 7))),
                          confirma ? azar_->monto(300, 5000) : 0.0,
                          confirma && QString::fromUtf8(nota[1]).contains(QLatin1String("recoger")) ? azar_->entre(1, 3) : 0});
        }
    }
    // Today's route shows every state among the clients whose payment day is today: a call made
    // today, a payment confirmed for today, both, and a client who asked to be called today.
    const Tabla delDia = s_.consulta(QStringLiteral("SELECT c.CODIGO FROM sis.CLIENTES c WHERE c.IDCOBRADOR = 'cobrador' AND c.DIA_PAGO = ? "
                                                    "AND EXISTS (SELECT 1 FROM emp.CXC_DOCUMENTOS d WHERE d.IdCliente = c.CODIGO "
                                                    "AND d.IdMoneda = 'GTQ' AND d.Tipo = 'C' AND d.Estado = 'A' AND d.Saldo >= 0.005) "
                                                    "ORDER BY c.CODIGO"),
                                     {hoy_.dayOfWeek()});
    // One planted call: an index into delDia's rows, how many days before today it was made (also
    // added to 8 to give its hour), its result code, amount and messenger.
    struct Hoy {
        int cliente;
        int haceDias;
        const char* resultado;
        double monto;
        int mensajero;
    };
    // Client 0 called today; client 1 confirmed 1850.75 two days back with messenger 1; client 2
    // called today and confirmed 920 three days back with messenger 2; client 3 asked two days
    // back to be called today.
    const Hoy hoy[] = {{0, 0, "a", 0, 0}, {1, 2, "c", 1850.75, 1}, {2, 0, "a", 0, 0}, {2, 3, "c", 920, 2}, {3, 2, "b", 0, 0}};
    static const char* const textos[] = {"No contesta, se deja mensaje con el encargado", "Confirma pago, pasar a recoger",
                                         "Pide que se le llame hoy para confirmar"};
    for (const Hoy& h : hoy) {
        // DIA_PAGO is compared with dayOfWeek (1 to 7), and an entry whose index is past the
        // matching rows is skipped, so on a day with no such client nothing is planted.
        if (h.cliente >= delDia.filas.size())
            continue;
        // Codes 'a' and 'c' pick their own texts; any other code, here only 'b', takes the
        // call-back text.
        const char* texto = *h.resultado == 'a' ? textos[0] : *h.resultado == 'c' ? textos[1] : textos[2];
        // Fecha_Resultado is today for each planted call, which puts them all on today's route.
        s_.modificar(QStringLiteral("INSERT INTO emp.LLAMADAS (IdCliente, Usuario, Fecha, Notas, Resultado, Fecha_Resultado, IdMoneda, "
                                    "Monto, IdMensajero) VALUES (?, 'cobrador', ?, ?, ?, ?, 'GTQ', ?, ?)"),
                     {delDia.valor(h.cliente, QStringLiteral("CODIGO")), FechaHora(hoy_.addDays(-h.haceDias), 8 + h.haceDias, 15),
                      QString::fromUtf8(texto), QString::fromUtf8(h.resultado), Fecha(hoy_), h.monto, h.mensajero});
    }
}

} // namespace servidor::demo
