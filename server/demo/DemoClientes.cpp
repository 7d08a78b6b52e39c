// The demo company, its clients: two hundred shops over the country, each with its salesperson,
// credit days and limit; every fifth one assigned to the collector. Their e-mail addresses are at
// the reserved test domain ejemplo.test (never a real mailbox): every tenth shop has a second one
// for its payments, and every fiftieth none.

#include "server/demo/DemoComun.h"

namespace servidor::demo {

QVector<ClienteDemo> CrearClientes(Sesion& s, Azar& azar, const QString& ahora)
{
    static const char* const giros[] = {"TIENDA", "ABARROTERIA", "DEPOSITO", "SUPERMERCADO", "FARMACIA",
                                        "FERRETERIA", "LIBRERIA", "DISTRIBUIDORA", "COMERCIAL", "MINIMARKET"};
    static const char* const nombres[] = {"LA BENDICION", "EL SOL", "SAN JUDAS", "LA ESPERANZA", "EL PROGRESO",
                                          "DON CHEPE", "LA FE", "LOS ANGELES", "SANTA ELENA", "EL ROSARIO",
                                          "LA CEIBA", "EL QUETZAL", "SAN MIGUEL", "LA PAZ", "EL CARMEN",
                                          "DOÑA MARTA", "LOS PINOS", "LA PRIMAVERA", "EL MANANTIAL", "SAN CRISTOBAL"};
    static const char* const municipios[] = {"Guatemala", "Mixco", "Villa Nueva", "Quetzaltenango", "Escuintla",
                                             "Antigua Guatemala", "Coban", "Chimaltenango"};
    static const char* const personas[] = {"Juan Perez", "Maria Garcia", "Jose Lopez", "Ana Morales", "Luis Hernandez",
                                           "Rosa Gonzalez", "Carlos Ramirez", "Elena Castillo", "Pedro Ajanel", "Marta Xocop"};
    static const int plazos[] = {0, 15, 30, 30, 45, 60};
    QVector<ClienteDemo> clientes;
    for (int i = 0; i < 200; ++i) {
        ClienteDemo c;
        c.codigo = QStringLiteral("%1").arg(i + 1, 5, 10, QLatin1Char('0'));
        // Each kind of shop with each name once, in an order that mixes them.
        const int k = (i * 37) % 200;
        const QString nombre = QString::fromUtf8(giros[k % 10]) + QLatin1Char(' ') + QString::fromUtf8(nombres[k / 10]);
        c.dias = azar.uno(plazos);
        c.vendedor = QStringLiteral("V0%1").arg(azar.entre(1, 6));
        const QString direccion = QStringLiteral("%1a. Calle %2-%3, Zona %4, %5")
                                      .arg(azar.entre(1, 20))
                                      .arg(azar.entre(1, 30))
                                      .arg(azar.entre(10, 99))
                                      .arg(azar.entre(1, 18))
                                      .arg(QString::fromUtf8(azar.uno(municipios)));
        const QString telefono = QStringLiteral("%1%2-%3").arg(azar.probabilidad(50) ? 2 : 5).arg(azar.entre(100, 999)).arg(azar.entre(1000, 9999));
        // The addresses draw nothing from the seed: the ledger stays what it was.
        QString correo = QStringLiteral("cliente%1@ejemplo.test").arg(c.codigo);
        if (i % 10 == 3)
            correo += QStringLiteral(";pagos%1@ejemplo.test").arg(c.codigo);
        if (i % 50 == 49)
            correo.clear();
        s.modificar(QStringLiteral("INSERT INTO sis.CLIENTES (CODIGO, NOMBRE, NIT, DIRECCION, TELEFONO, CORREO, PAGOS, DIAS, LIMITE, "
                                   "IDVENDEDOR, IDCOBRADOR, DIA_PAGO, INTERNO, JURIDICO, IdUsuarioCrea, FechaCrea) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'sys', ?)"),
                    {c.codigo, nombre, Nit(1000000 + azar.entre(0, 8999999)), direccion, telefono, correo,
                     QString::fromUtf8(azar.uno(personas)), c.dias, azar.entre(5, 50) * 1000.0, c.vendedor,
                     i % 5 == 0 ? QVariant(QStringLiteral("cobrador")) : QVariant(), azar.entre(0, 7), i >= 198, i % 67 == 5,
                     ahora});
        clientes << c;
    }
    return clientes;
}

} // namespace servidor::demo
