/*
 * Fills a new data folder with an invented company for trying the program. Both catalogs are
 * created, and then one transaction inserts general data, a chart of accounts, the collections
 * menu, transaction types, three users, 200 clients and a ledger. Every random choice comes from
 * one fixed-seed Azar passed by reference through Clientes and Libro. The rows therefore depend
 * only on `hoy` and on the order of the draws, and adding, removing or reordering a draw changes
 * every row after it. Libro keeps its receipts and invoices in memory for the later deposit and
 * dispatch steps.
 */
#include "server/Demo.h"

#include "server/Claves.h"
#include "server/Esquema.h"
#include "server/Sesion.h"

#include <QMap>
#include <QVector>
#include <cmath>
#include <random>

namespace servidor {

namespace {

// Deterministic choices: the same company every time for the same date.
class Azar {
public:
    // The result lies from desde to hasta inclusive, because the remainder lies in 0..hasta-desde;
    // for example, entre(1, 6) gives 1 to 6. hasta must not be below desde.
    int entre(int desde, int hasta) { return desde + int(motor_() % quint32(hasta - desde + 1)); }
    bool probabilidad(int porCiento) { return entre(1, 100) <= porCiento; }
    // This draws whole cents. monto(150, 12000) picks from 15000 to 1200000 and divides by 100,
    // giving 150.00 to 12000.00.
    double monto(int desde, int hasta) { return entre(desde * 100, hasta * 100) / 100.0; }
    // N comes from the array type, so only real arrays are accepted, not pointers.
    template <typename T, size_t N>
    const T& uno(const T (&lista)[N]) { return lista[entre(0, int(N) - 1)]; }

private:
    // The output of std::mt19937 for a given seed is fixed by the C++ standard, so every build
    // draws the same sequence.
    std::mt19937 motor_{20250506u};
};

// std::round rounds halves away from zero. For example, 123.456 becomes 12345.6 cents, rounds to
// 12346, and yields 123.46.
double Centavos(double v) { return std::round(v * 100) / 100; }

QString Fecha(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }
// For example, FechaHora(d, 9, 5) gives the date followed by " 09:05:00".
QString FechaHora(const QDate& d, int hora, int minuto)
{
    return Fecha(d) + QStringLiteral(" %1:%2:00").arg(hora, 2, 10, QLatin1Char('0')).arg(minuto, 2, 10, QLatin1Char('0'));
}

// A Guatemalan NIT with its check digit (weights from 8 down to 2; 10 is written "K").
QString Nit(int base)
{
    const QString digitos = QString::number(base);
    int suma = 0;
    for (int i = 0; i < digitos.size(); ++i)
        suma += digitos[i].digitValue() * (int(digitos.size()) + 1 - i);
    const int verificador = (11 - suma % 11) % 11;
    return digitos + QLatin1Char('-') + (verificador == 10 ? QStringLiteral("K") : QString::number(verificador));
}

// These values go into SYSDATA and into each transaction type's company fields; Direccion1 fills
// both DireccionRS and Direccion there.
const char* const Empresa = "Distribuidora La Ceiba, S.A.";
const char* const Direccion1 = "5a. Avenida 12-45, Zona 9";
const char* const Direccion2 = "Ciudad de Guatemala, Guatemala";

void DatosGenerales(Sesion& s)
{
    // The account mask '#.#.##.###' has 1+1+2+3 = 7 digits, the same length as the detail accounts
    // that CuentasContables inserts.
    s.modificar(QStringLiteral("INSERT INTO emp.SYSDATA (NOMCORP, NOMCOMERCIAL, NIT, DIR1, DIR2, TEL, WEB, PAIS, MONEDA_VENTA, "
                               "LOGO_INDEX, ContaFormatoCuentas, IKVER) VALUES (?, 'Distribuidora La Ceiba', ?, ?, ?, "
                               "'2360-4500', 'www.laceiba.com.gt', 'GT', 'GTQ', 1, '#.#.##.###', '1.0.0.320')"),
                {QString::fromUtf8(Empresa), Nit(3456789), QString::fromUtf8(Direccion1), QString::fromUtf8(Direccion2)});
    // Several values here must agree with Libro. The USD rate of 7.75 matches the TasaConta that
    // Libro::recibo writes. Bank accounts 1 and 2, the quetzal ones that Libro::depositos picks,
    // point to ledger accounts 1101003 and 1101004. Cash concepts 1 and 2 are the IdConcepto
    // values that receipts get.
    s.script(QStringLiteral(
        "INSERT INTO emp.Parametros (Parametro, Valor, Descripcion) VALUES "
        "('SFUnica', 'N', 'Series de facturas unificadas en el modulo de ventas'),"
        "('AutoimpresorHN', 'N', 'Resoluciones de autoimpresor de Honduras');"
        "INSERT INTO sis.MONEDAS (CODIGO, MONEDA, SIMBOLO) VALUES ('GTQ', 'QUETZALES', 'Q'), ('USD', 'DOLARES', '$');"
        "INSERT INTO emp.Monedas (IdMoneda, Descripcion, Simbolo, EsBase, Tasa) VALUES "
        "('GTQ', 'Quetzales', 'Q', 1, 1), ('USD', 'Dolares', '$', 0, 7.75);"
        "INSERT INTO emp.VENDEDORES (IdVendedor, Nombre, Telefono) VALUES "
        "('V01', 'Carlos Mejia', '5512-3301'), ('V02', 'Ana Lucia Lopez', '5512-3302'), ('V03', 'Jorge Estrada', '5512-3303'),"
        "('V04', 'Maria Fernanda Cifuentes', '5512-3304'), ('V05', 'Luis Pineda', '5512-3305'), ('V06', 'Sofia Barrios', '5512-3306');"
        "INSERT INTO emp.CAJAS_CONCEPTOS (Codigo, Descripcion) VALUES "
        "(1, 'Cobro de facturas'), (2, 'Anticipo de cliente'), (3, 'Pago de contado'), (4, 'Cobro en ruta');"
        "INSERT INTO sis.BANCOS (Codigo, Nombre) VALUES (1, 'Banco del Quetzal'), (2, 'Banco Agricola Mercantil'),"
        "(3, 'Banco de Occidente'), (4, 'Banco Industrial del Pacifico'), (5, 'Banco Popular de Credito'),"
        "(6, 'Banco Internacional de Ahorro');"
        "INSERT INTO emp.BANCOS_CUENTAS (IdBancoCuenta, IdBanco, Cuenta, Nombre, IdMoneda, IdCuentaContable) VALUES "
        "(1, 1, '012-345678-9', 'Monetaria Quetzales', 'GTQ', '1101003'),"
        "(2, 2, '3-099-01234-5', 'Monetaria Quetzales', 'GTQ', '1101004'),"
        "(3, 1, '012-987654-3', 'Monetaria Dolares', 'USD', '1101005');"
        "INSERT INTO emp.CXC_MOTIVOS_REVERSION (MotivoReversion, Estado, IdUsuarioCrea, FechaCrea) VALUES "
        "('Error de digitacion', 1, 'sys', '2025-01-06 08:00:00'), ('Documento duplicado', 1, 'sys', '2025-01-06 08:00:00'),"
        "('Anulacion solicitada por el cliente', 1, 'sys', '2025-01-06 08:00:00');"
        "INSERT INTO sis.CXC_MOTIVOS_RECHAZOS (IdMotivo_Rechazo, Descripcion) VALUES "
        "(1, 'Fondos insuficientes'), (2, 'Firma no coincide'), (3, 'Cuenta cerrada'), (4, 'Cheque alterado');"
        "INSERT INTO emp.CENTROS_DESPACHO (idCD, CentroDespacho) VALUES "
        "(1, 'Centro de Distribucion Central'), (2, 'Centro de Distribucion Occidente');"
        "INSERT INTO emp.TIPOS_PAGO (IdTipoPago, TipoPago) VALUES "
        "(1, 'Contado contra entrega'), (2, 'Credito'), (3, 'Cheque contra entrega');"
        "INSERT INTO emp.MENSAJEROS (Nombre, Identificacion, Direccion, Telefonos, Licencia, IdUsuarioCrea, FechaCrea) VALUES "
        "('JOSE ARMANDO GIRON', '2345 67890 0101', '3a. Calle 4-10, Zona 1', '5590-1122', 'B-2345678', 'sys', '2025-01-06 08:00:00'),"
        "('MARVIN OTONIEL CHOC', '1987 65432 0101', 'Colonia El Milagro, Mixco', '5590-3344', 'M-1987654', 'sys', '2025-01-06 08:00:00'),"
        "('EDGAR RENE SOTO', '3012 45678 0108', 'Aldea Lo de Bran, Mixco', '5590-5566', 'B-3012456', 'sys', '2025-01-06 08:00:00');"
        "INSERT INTO sis.FESV_TIPOS_ESTABLECIMIENTO (IdTipoE, TipoEstablecimiento) VALUES "
        "('01', 'Sucursal / Agencia'), ('02', 'Casa matriz'), ('04', 'Bodega'), ('07', 'Predio y/o patio'), ('20', 'Otro');"
        "INSERT INTO sis.FESV_CODIGOS_POSTALES (PostalCode, Region1Name, Locality) VALUES "
        "('0101', 'Ahuachapan', 'Ahuachapan'), ('0210', 'Santa Ana', 'Santa Ana'), ('0305', 'Sonsonate', 'Sonsonate'),"
        "('0412', 'Chalatenango', 'Chalatenango'), ('0511', 'La Libertad', 'Santa Tecla'), ('0614', 'San Salvador', 'San Salvador'),"
        "('0617', 'San Salvador', 'Soyapango'), ('0707', 'Cuscatlan', 'Cojutepeque'), ('0823', 'La Paz', 'Zacatecoluca'),"
        "('1121', 'Usulutan', 'Usulutan'), ('1217', 'San Miguel', 'San Miguel'), ('1408', 'La Union', 'La Union');"));
}

void CuentasContables(Sesion& s)
{
    static const char* const cuentas[][3] = {
        {"1", "Activo", "Activo"},
        {"11", "Activo Corriente", "Activo"},
        {"1101", "Caja y Bancos", "Activo"},
        {"1101001", "Caja General", "Activo"},
        {"1101002", "Caja Chica", "Activo"},
        {"1101003", "Banco del Quetzal Monetaria Quetzales", "Activo"},
        {"1101004", "Banco Agricola Mercantil Monetaria Quetzales", "Activo"},
        {"1101005", "Banco del Quetzal Monetaria Dolares", "Activo"},
        {"1102", "Cuentas por Cobrar", "Activo"},
        {"1102001", "Clientes Locales", "Activo"},
        {"1102002", "Clientes Relacionados", "Activo"},
        {"1102003", "Cheques Rechazados", "Activo"},
        {"1103", "Impuestos por Cobrar", "Activo"},
        {"1103001", "IVA por Cobrar", "Activo"},
        {"2", "Pasivo", "Pasivo"},
        {"21", "Pasivo Corriente", "Pasivo"},
        {"2101", "Proveedores", "Pasivo"},
        {"2101001", "Proveedores Locales", "Pasivo"},
        {"2102", "Impuestos por Pagar", "Pasivo"},
        {"2102001", "IVA por Pagar", "Pasivo"},
        {"2103", "Anticipos de Clientes", "Pasivo"},
        {"2103001", "Anticipos de Clientes", "Pasivo"},
        {"3", "Capital", "Capital"},
        {"31", "Capital Social", "Capital"},
        {"3101", "Capital Pagado", "Capital"},
        {"3101001", "Acciones Comunes", "Capital"},
        {"4", "Ingresos", "Ingresos"},
        {"41", "Ventas", "Ingresos"},
        {"4101", "Ventas de Mercaderia", "Ingresos"},
        {"4101001", "Ventas Locales", "Ingresos"},
        {"4101002", "Ventas al Credito", "Ingresos"},
        {"4102", "Devoluciones y Rebajas", "Ingresos"},
        {"4102001", "Descuentos sobre Ventas", "Ingresos"},
        {"5", "Costos", "Costos"},
        {"51", "Costo de Ventas", "Costos"},
        {"5101", "Costo de Mercaderia Vendida", "Costos"},
        {"5101001", "Costo de Ventas", "Costos"},
        {"6", "Gastos", "Gastos"},
        {"61", "Gastos de Operacion", "Gastos"},
        {"6101", "Gastos de Venta", "Gastos"},
        {"6101001", "Comisiones sobre Ventas", "Gastos"},
        {"6101002", "Gastos Bancarios", "Gastos"},
    };
    for (const auto& c : cuentas) {
        const QString id = QString::fromUtf8(c[0]);
        // The level follows the id's length: 1 digit gives 1, 2 gives 2, 4 gives 3, and any other
        // length (the 7-digit ids) gives 4. Only level 4 rows are written with Detalle true.
        const int nivel = id.size() == 1 ? 1 : id.size() == 2 ? 2 : id.size() == 4 ? 3 : 4;
        s.modificar(QStringLiteral("INSERT INTO emp.ContaCuentas (IdCuenta, Cuenta, TipoCuenta, Nivel, Detalle) VALUES (?, ?, ?, ?, ?)"),
                    {id, QString::fromUtf8(c[1]), QString::fromUtf8(c[2]), nivel, nivel == 4});
    }
}

// Transaction types: code, description, charge or credit, document, entry format, currency,
// series.
struct TipoDemo {
    const char* codigo;
    const char* descripcion;
    const char* tipo;
    const char* documento;
    int forma;
    const char* moneda;
    const char* serie;
    const char* face;
};
// The documento letter drives TiposDeTransaccion. 'F' sets AfectaComisiones and Impuesto to "S",
// and 'R' picks account 1101001 instead of 4101001. Libro::crear walks this same array to write
// each Correlativo.
const TipoDemo Tipos[] = {
    {"FC", "Factura Cambiaria", "C", "F", 1, "GTQ", "A", "N"},
    {"FE", "Factura Electronica", "C", "F", 1, "GTQ", "FEL", "S"},
    {"FD", "Factura en Dolares", "C", "F", 1, "USD", "D", "N"},
    {"RC", "Recibo de Caja", "A", "R", 2, "GTQ", "RC", "N"},
    {"RD", "Recibo en Dolares", "A", "R", 2, "USD", "RD", "N"},
    {"NC", "Nota de Credito", "A", "N", 1, "GTQ", "NC", "S"},
    {"ND", "Nota de Debito", "C", "D", 1, "GTQ", "ND", "S"},
    {"NA", "Nota de Abono", "A", "A", 1, "GTQ", "NA", "N"},
};

void TiposDeTransaccion(Sesion& s, const QString& ahora)
{
    // Bound values follow the ? marks in order, and TIPO2 receives the document letter.
    // TipoCorrelativo, the IVA and client accounts, the trade name, the department and the
    // municipality are literals, and the NIT is the same one given to SYSDATA.
    for (const TipoDemo& t : Tipos)
        s.modificar(QStringLiteral("INSERT INTO sis.CXC_TRANSACCIONES (CODIGO, DESCRIPCION, Tipo, TipoCorrelativo, IdMoneda, Serie, "
                                   "TIPO2, AfectaComisiones, FORMA, Impuesto, IdCuenta, IdCuentaIVA, IdCuentaClientes, RazonSocial, "
                                   "DireccionRS, NombreComercial, Direccion, Departamento, Municipio, Nit, FACE, IdUsuarioCrea, FechaCrea) "
                                   "VALUES (?, ?, ?, 'A', ?, ?, ?, ?, ?, ?, ?, '2102001', '1102001', ?, ?, 'Distribuidora La Ceiba', ?, "
                                   "'Guatemala', 'Guatemala', ?, ?, 'sys', ?)"),
                    {QString::fromUtf8(t.codigo), QString::fromUtf8(t.descripcion), QString::fromUtf8(t.tipo),
                     QString::fromUtf8(t.moneda), QString::fromUtf8(t.serie), QString::fromUtf8(t.documento),
                     QString::fromUtf8(*t.documento == 'F' ? "S" : "N"), t.forma, QString::fromUtf8(*t.documento == 'F' ? "S" : "N"),
                     QString::fromUtf8(*t.documento == 'R' ? "1101001" : "4101001"), QString::fromUtf8(Empresa),
                     QString::fromUtf8(Direccion1), QString::fromUtf8(Direccion1), Nit(3456789), QString::fromUtf8(t.face), ahora});
}

// Users: sys allowed everything, cajero the cashier's options (receipts and their bulk load
// from a workbook among them), cobrador the collector's.
void Usuarios(Sesion& s, const QString& ahora)
{
    struct UsuarioDemo {
        const char* id;
        const char* nombre;
        bool administrador;
        bool cobrador;
        QStringList opciones;
    };
    // Options are IdMenu codes that CargarMenuCobros inserts. sys gets no Permisos rows, only the
    // Administrador flag.
    const UsuarioDemo usuarios[] = {
        {"sys", "Administrador del Sistema", true, false, {}},
        {"cajero", "Cajero General", false, false,
         {QStringLiteral("KM2"), QStringLiteral("KM4"), QStringLiteral("KM6"), QStringLiteral("KR3"), QStringLiteral("KR6")}},
        {"cobrador", "Cobrador de Ruta", false, true,
         {QStringLiteral("KM0"), QStringLiteral("KR0"), QStringLiteral("KR1"), QStringLiteral("KR2"), QStringLiteral("KR3")}},
    };
    for (const UsuarioDemo& u : usuarios) {
        const QString id = QString::fromUtf8(u.id);
        // All three users get the hash of the same literal password, with its date set to ahora.
        // Each is given module IK, the one that CargarMenuCobros creates.
        s.modificar(QStringLiteral("INSERT INTO sis.Usuarios (IdUsuario, Nombre, Clave, Administrador, EsCobrador, FechaClave, FechaCrea) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                    {id, QString::fromUtf8(u.nombre), HashClave(QStringLiteral("demo")), u.administrador,
                     u.cobrador, ahora, ahora});
        s.modificar(QStringLiteral("INSERT INTO sis.UsuariosModulos (IdUsuario, IdModulo) VALUES (?, 'IK')"), {id});
        for (const QString& opcion : u.opciones)
            s.modificar(QStringLiteral("INSERT INTO sis.Permisos (IdUsuario, IdMenu) VALUES (?, ?)"), {id, opcion});
    }
    // This links transaction codes to users: cajero gets RC, RD and NC, and cobrador gets RC only.
    s.script(QStringLiteral("INSERT INTO sis.CXC_TRANSACCIONES_USUARIOS (CODIGO, USUARIO) VALUES "
                            "('RC', 'cajero'), ('RD', 'cajero'), ('NC', 'cajero'), ('RC', 'cobrador')"));
}

// This keeps only what Libro needs from a client: the code, the credit days for due dates, and the
// seller for documents.
struct ClienteDemo {
    QString codigo;
    int dias = 0;
    QString vendedor;
};

QVector<ClienteDemo> Clientes(Sesion& s, Azar& azar, const QString& ahora)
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
    // The loop makes 200 clients with codes "00001" to "00200".
    for (int i = 0; i < 200; ++i) {
        ClienteDemo c;
        c.codigo = QStringLiteral("%1").arg(i + 1, 5, 10, QLatin1Char('0'));
        // Each kind of shop with each name once, in an order that mixes them.
        const int k = (i * 37) % 200;
        // Since 37 and 200 share no factor, k visits 0..199 once each, so each giros and nombres
        // pair appears once. For example, i = 1 gives k = 37, which picks giros[7] and nombres[3].
        const QString nombre = QString::fromUtf8(giros[k % 10]) + QLatin1Char(' ') + QString::fromUtf8(nombres[k / 10]);
        // 30 appears twice in plazos, so 30 days is drawn twice as often as the other terms.
        c.dias = azar.uno(plazos);
        c.vendedor = QStringLiteral("V0%1").arg(azar.entre(1, 6));
        const QString direccion = QStringLiteral("%1a. Calle %2-%3, Zona %4, %5")
                                      .arg(azar.entre(1, 20))
                                      .arg(azar.entre(1, 30))
                                      .arg(azar.entre(10, 99))
                                      .arg(azar.entre(1, 18))
                                      .arg(QString::fromUtf8(azar.uno(municipios)));
        const QString telefono = QStringLiteral("%1%2-%3").arg(azar.probabilidad(50) ? 2 : 5).arg(azar.entre(100, 999)).arg(azar.entre(1000, 9999));
        // A braced list is evaluated left to right, so the draws happen in the written order.
        // IDCOBRADOR is 'cobrador' for i = 0, 5, 10 and so on, the same clients that
        // Libro::llamadas calls. INTERNO is set for i 198 and 199, JURIDICO for i 5, 72 and 139,
        // and LIMITE is a multiple of 1000 from 5000 to 50000.
        s.modificar(QStringLiteral("INSERT INTO sis.CLIENTES (CODIGO, NOMBRE, NIT, DIRECCION, TELEFONO, PAGOS, DIAS, LIMITE, IDVENDEDOR, "
                                   "IDCOBRADOR, DIA_PAGO, INTERNO, JURIDICO, IdUsuarioCrea, FechaCrea) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'sys', ?)"),
                    {c.codigo, nombre, Nit(1000000 + azar.entre(0, 8999999)), direccion, telefono,
                     QString::fromUtf8(azar.uno(personas)), c.dias, azar.entre(5, 50) * 1000.0, c.vendedor,
                     i % 5 == 0 ? QVariant(QStringLiteral("cobrador")) : QVariant(), azar.entre(0, 5), i >= 198, i % 67 == 5,
                     ahora});
        clientes << c;
    }
    return clientes;
}

// The ledger: invoices over the last half year, receipts that paid most of the older ones,
// a few credit notes, deposits of the receipts, dispatches, counter-receipts and calls.
class Libro {
public:
    Libro(Sesion& s, Azar& azar, const QDate& hoy) : s_(s), azar_(azar), hoy_(hoy) {}

    // The order matters. notasDeCredito reads the invoices back from the table, depositos needs
    // recibos_, and despachos needs facturas_. Correlativo is written last so that it holds the
    // final numbers.
    void crear(const QVector<ClienteDemo>& clientes)
    {
        for (const ClienteDemo& c : clientes) {
            const int facturas = azar_.entre(2, 9);
            for (int f = 0; f < facturas; ++f)
                factura(c);
            if (azar_.probabilidad(6))
                anticipo(c);
        }
        notasDeCredito();
        depositos();
        despachos();
        llamadas(clientes);
        // ultimo_ is keyed by the transaction code that Libro uses as the series. ND and NA are
        // never issued, so their Correlativo is set to 0.
        for (const TipoDemo& t : Tipos)
            s_.modificar(QStringLiteral("UPDATE sis.CXC_TRANSACCIONES SET Correlativo = ? WHERE CODIGO = ?"),
                         {ultimo_.value(QString::fromUtf8(t.codigo), 0), QString::fromUtf8(t.codigo)});
    }

private:
    // Only one of efectivo and cheques is nonzero; it holds the whole amount for the means drawn.
    struct Recibo {
        QString serie;
        int numero;
        QDate fecha;
        double efectivo;
        double cheques;
    };

    // A series starts at 1000 on first use, so the first FC is 1001 and the next is 1002. ultimo_
    // keeps the last number issued.
    int siguiente(const QString& serie)
    {
        int& n = ultimo_[serie];
        if (n == 0)
            n = 1000;
        return ++n;
    }

    void documento(const QString& serie, int numero, const QString& tipo, const ClienteDemo& c, const QDate& fecha,
                   const QDate& vence, const QString& moneda, double valor, double saldo, const QString& descripcion,
                   const QVariant& concepto)
    {
        // FE, NC and ND get FEL fields derived from the number. For 1001, 1001*7919 % 100000 =
        // 26919, written as five hex digits "06927" after the year and "A", and FelNumero is
        // 3000000000 + 1001*104729 = 3104833729. Charges are stamped as created by sys and credits
        // by cajero, and two more draws set a time from 8:00 to 17:59.
        const bool fel = serie == QLatin1String("FE") || serie == QLatin1String("NC") || serie == QLatin1String("ND");
        s_.modificar(QStringLiteral("INSERT INTO emp.CXC_DOCUMENTOS (CXC_Transaccion, Numero, Tipo, IdCliente, Fecha, Vence, IdMoneda, "
                                    "Valor, Saldo, Descripcion, IdConcepto, IdVendedor, FelSerie, FelNumero, IdUsuarioCrea, FechaCrea) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     {serie, numero, tipo, c.codigo, Fecha(fecha), Fecha(vence), moneda, valor, saldo, descripcion, concepto,
                      c.vendedor, fel ? QStringLiteral("%1A%2").arg(fecha.year()).arg(numero * 7919 % 100000, 5, 16, QLatin1Char('0')).toUpper() : QString(),
                      fel ? QString::number(3000000000LL + numero * 104729LL) : QString(),
                      tipo == QLatin1String("C") ? QStringLiteral("sys") : QStringLiteral("cajero"),
                      FechaHora(fecha, azar_.entre(8, 17), azar_.entre(0, 59))});
    }

    // This writes an application row: receipt r pays `valor` of document serie/numero, dated on
    // the receipt's day at 16:30.
    void abono(const Recibo& r, const QString& serie, int numero, double valor)
    {
        s_.modificar(QStringLiteral("INSERT INTO emp.CXC_ABONOS (CXC_Transaccion, Numero, CXC_Transaccion_Abo, Numero_Abo, Valor, Fecha, "
                                    "IdUsuario, FechaCrea) VALUES (?, ?, ?, ?, ?, ?, 'cajero', ?)"),
                     {r.serie, r.numero, serie, numero, valor, Fecha(r.fecha), FechaHora(r.fecha, 16, 30)});
    }

    Recibo recibo(const ClienteDemo& c, const QString& moneda, const QDate& fecha, double valor, double sinAplicar)
    {
        static const char* const bancos[] = {"Banco del Quetzal", "Banco Agricola Mercantil", "Banco de Occidente",
                                             "Banco Industrial del Pacifico", "Banco Popular de Credito"};
        // Dollar receipts use series RD and all others RC. Saldo takes sinAplicar, so a receipt
        // that pays an invoice ends at 0 and an advance keeps its whole value. Advances get
        // concept 2 and other receipts concept 1.
        Recibo r{moneda == QLatin1String("USD") ? QStringLiteral("RD") : QStringLiteral("RC"), 0, fecha, 0, 0};
        r.numero = siguiente(r.serie);
        documento(r.serie, r.numero, QStringLiteral("A"), c, fecha, fecha, moneda, valor, sinAplicar,
                  sinAplicar > 0 ? QStringLiteral("Anticipo") : QStringLiteral("Cobro de facturas"), sinAplicar > 0 ? 2 : 1);
        // 55 percent of receipts are cash; the rest are a single cheque for the whole amount. The
        // Recibo records which, so that depositos can split the totals.
        if (azar_.probabilidad(55)) {
            r.efectivo = valor;
            s_.modificar(QStringLiteral("INSERT INTO emp.RECIBOS_EFECTIVO (CXC_Transaccion, Numero, IdMoneda, Valor, Tasa, Total) "
                                        "VALUES (?, ?, ?, ?, 1, ?)"),
                         {r.serie, r.numero, moneda, valor, valor});
        } else {
            r.cheques = valor;
            s_.modificar(QStringLiteral("INSERT INTO emp.RECIBOS_CHEQUES (CXC_Transaccion, Numero, IdMoneda, Banco, Numero_Ex, Valor, Tasa, "
                                        "Total) VALUES (?, ?, ?, ?, ?, ?, 1, ?)"),
                         {r.serie, r.numero, moneda, QString::fromUtf8(azar_.uno(bancos)), QString::number(azar_.entre(10000, 99999)),
                          valor, valor});
        }
        s_.modificar(QStringLiteral("INSERT INTO emp.RECIBOS (CXC_Transaccion, Numero, TasaConta, Efectivo, Cheques) VALUES (?, ?, ?, ?, ?)"),
                     {r.serie, r.numero, moneda == QLatin1String("USD") ? 7.75 : 1.0, r.efectivo, r.cheques});
        // Every receipt is kept for depositos, advances included.
        recibos_ << r;
        return r;
    }

    void factura(const ClienteDemo& c)
    {
        // The invoice date is up to 200 days back, and the due date adds the client's credit days.
        const int antiguedad = azar_.entre(0, 200);
        const QDate fecha = hoy_.addDays(-antiguedad);
        const QDate vence = fecha.addDays(c.dias);
        // Draws 1 to 55 give FC, 56 to 92 give FE, and 93 to 100 give FD, a split of 55/37/8
        // percent.
        const int cual = azar_.entre(1, 100);
        const QString serie = cual <= 55 ? QStringLiteral("FC") : cual <= 92 ? QStringLiteral("FE") : QStringLiteral("FD");
        const QString moneda = serie == QLatin1String("FD") ? QStringLiteral("USD") : QStringLiteral("GTQ");
        const double valor = serie == QLatin1String("FD") ? azar_.monto(40, 1500) : azar_.monto(150, 12000);
        // Older invoices are mostly paid, in full or in part; recent ones mostly open.
        double pagado = 0;
        const int suerte = azar_.entre(1, 100);
        // Invoices older than 45 days are fully paid on a draw of 1 to 65, partly paid on 66 to
        // 80, and otherwise left open. Newer ones split 10/20/70. A partial payment is 20 to 80
        // percent, so 1000.00 with a draw of 35 pays 350.00.
        if (antiguedad > 45 ? suerte <= 65 : suerte <= 10)
            pagado = valor;
        else if (suerte <= (antiguedad > 45 ? 80 : 30))
            pagado = Centavos(valor * azar_.entre(20, 80) / 100.0);
        const int numero = siguiente(serie);
        documento(serie, numero, QStringLiteral("C"), c, fecha, vence, moneda, valor, Centavos(valor - pagado),
                  QStringLiteral("Venta de mercaderia"), QVariant());
        facturas_ << Factura{serie, numero, fecha};
        if (pagado > 0) {
            // Collection falls 3 to max(4, dias+10) days after the invoice and is capped at today.
            // For example, a 30-day client pays within 3 to 40 days. The receipt is applied to
            // this invoice for the amount paid.
            const QDate cobro = qMin(hoy_, fecha.addDays(azar_.entre(3, qMax(4, c.dias + 10))));
            abono(recibo(c, moneda, cobro, pagado, 0), serie, numero, pagado);
        }
        // The 25 percent draw happens only when the invoice is not fully paid. The counter-receipt
        // date falls up to 15 days after the due date.
        if (pagado < valor && azar_.probabilidad(25))
            s_.modificar(QStringLiteral("UPDATE emp.CXC_DOCUMENTOS SET Contrasena = ?, Fecha_Contrasena = ?, IdUsuarioContrasena = 'cajero' "
                                        "WHERE CXC_Transaccion = ? AND Numero = ?"),
                         {azar_.entre(10000, 99999), Fecha(vence.addDays(azar_.entre(0, 15))), serie, numero});
    }

    // A receipt left unapplied: the client paid in advance.
    void anticipo(const ClienteDemo& c)
    {
        const double valor = azar_.monto(200, 3000);
        // valor is passed as sinAplicar, so the receipt's balance equals its amount and no
        // application row is written.
        recibo(c, QStringLiteral("GTQ"), hoy_.addDays(-azar_.entre(0, 20)), valor, valor);
    }

    // Credit notes applied to some open invoices in quetzales.
    void notasDeCredito()
    {
        // This runs after every invoice has been inserted in the same transaction. Ordering by
        // date and keys fixes which rows are picked.
        const Tabla abiertas = s_.consulta(QStringLiteral("SELECT CXC_Transaccion, Numero, IdCliente, Saldo, Fecha FROM emp.CXC_DOCUMENTOS "
                                                          "WHERE Tipo = 'C' AND IdMoneda = 'GTQ' AND Saldo > 100 ORDER BY Fecha, CXC_Transaccion, Numero"));
        // Rows 0, 23, 46 and so on are picked.
        for (int i = 0; i < abiertas.filas.size(); i += 23) {
            const auto& f = abiertas.filas[i];
            // The credit note is 10 percent of the balance, so a balance of 1234.56 gives 123.46.
            // The note is saved with Saldo 0 because it is applied entirely to that invoice.
            const double valor = Centavos(f[3].toDouble() * 0.1);
            // Only the code is set, so the note is written with an empty IdVendedor.
            ClienteDemo c;
            c.codigo = f[2].toString();
            const QDate fecha = qMin(hoy_, f[4].toDateTime().date().addDays(5));
            const int numero = siguiente(QStringLiteral("NC"));
            documento(QStringLiteral("NC"), numero, QStringLiteral("A"), c, fecha, fecha, QStringLiteral("GTQ"), valor, 0,
                      QStringLiteral("Descuento por pronto pago"), QVariant());
            s_.modificar(QStringLiteral("INSERT INTO emp.CXC_ABONOS (CXC_Transaccion, Numero, CXC_Transaccion_Abo, Numero_Abo, Valor, Fecha, "
                                        "IdUsuario, FechaCrea) VALUES ('NC', ?, ?, ?, ?, ?, 'sys', ?)"),
                         {numero, f[0], f[1], valor, Fecha(fecha), FechaHora(fecha, 11, 0)});
            s_.modificar(QStringLiteral("UPDATE emp.CXC_DOCUMENTOS SET Saldo = ROUND(Saldo - ?, 2) WHERE CXC_Transaccion = ? AND Numero = ?"),
                         {valor, f[0], f[1]});
        }
    }

    // Each day's quetzal receipts of the last three weeks deposited together; older deposits are
    // conciliated, the last week's are in process and their receipts not yet tied.
    void depositos()
    {
        // Only RC receipts from the last 21 days are taken, since deposits are written in GTQ.
        // QMap orders the days, so deposits are inserted oldest first.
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
            // A receipt 10 days old gives a deposit 9 days ago, which is conciliated with Estado
            // 'X', cajero, and 15:00. A receipt 5 days old gives 'P' with null conciliation
            // fields. The deposit date is the next day, but never later than today.
            const bool conciliado = i.key().daysTo(hoy_) > 7;
            const QDate fecha = i.key().addDays(1) > hoy_ ? hoy_ : i.key().addDays(1);
            s_.modificar(QStringLiteral("INSERT INTO emp.BANCOS_MOVIMIENTOS (Transaccion, IdBancoCuenta, Numero, Fecha, IdMoneda, Valor, "
                                        "vEfectivo, vCheques, Estado, Descripcion, IdUsuarioCrea, FechaCrea, IdUsuarioConcilia, FechaConcilia) "
                                        "VALUES ('DEPOSITO', ?, ?, ?, 'GTQ', ?, ?, ?, ?, 'Deposito de recibos', 'cajero', ?, ?, ?)"),
                         {azar_.entre(1, 2), QString::number(azar_.entre(1000000, 9999999)), Fecha(fecha),
                          Centavos(efectivo + cheques), Centavos(efectivo), Centavos(cheques),
                          conciliado ? QStringLiteral("X") : QStringLiteral("P"), FechaHora(fecha, 9, 15),
                          conciliado ? QVariant(QStringLiteral("cajero")) : QVariant(),
                          conciliado ? QVariant(FechaHora(fecha, 15, 0)) : QVariant()});
            if (!conciliado)
                continue;
            // The id is read right after the INSERT and before the UPDATEs. Pending deposits leave
            // their receipts' IdMovBanco untouched.
            const qint64 deposito = s_.ultimoId();
            for (const Recibo& r : i.value())
                s_.modificar(QStringLiteral("UPDATE emp.RECIBOS SET IdMovBanco = ? WHERE CXC_Transaccion = ? AND Numero = ?"),
                             {deposito, r.serie, r.numero});
        }
    }

    // Delivery runs of the last ten days with the invoices they carried.
    void despachos()
    {
        static const char* const pilotos[] = {"Mario Coc", "Oscar Tzul", "Hector Ramos", "Byron Chavez"};
        static const char* const vehiculos[] = {"Camion C-123BCD", "Camion C-456FGH", "Panel P-789JKL", "Camion C-321MNP"};
        // Runs are numbered 5001 to 5010, from ten days ago to yesterday. Centre 2 is used on days
        // 9, 6 and 3, and Estado is 'L' for days 10 to 4 and 'P' for the last three.
        int numero = 5000;
        for (int dia = 10; dia >= 1; --dia) {
            const QDate fecha = hoy_.addDays(-dia);
            ++numero;
            s_.modificar(QStringLiteral("INSERT INTO emp.DESPACHOS (Numero, idCD, Fecha, Piloto, Vehiculo, Estado) VALUES (?, ?, ?, ?, ?, ?)"),
                         {numero, dia % 3 == 0 ? 2 : 1, Fecha(fecha), QString::fromUtf8(azar_.uno(pilotos)),
                          QString::fromUtf8(azar_.uno(vehiculos)), dia > 3 ? QStringLiteral("L") : QStringLiteral("P")});
            // Only invoices dated exactly on the run's day are included. Payment type 1 comes from
            // a 40 percent draw; only when that fails is a second, 80 percent draw made, choosing
            // 2 or 3.
            for (const Factura& f : std::as_const(facturas_))
                if (f.fecha == fecha)
                    s_.modificar(QStringLiteral("INSERT INTO emp.DESPACHOS_DOCUMENTOS (Despacho, CXC_Transaccion, Numero, IdTipoPago) VALUES (?, ?, ?, ?)"),
                                 {numero, f.serie, f.numero, azar_.probabilidad(40) ? 1 : azar_.probabilidad(80) ? 2 : 3});
        }
    }

    // Calls of the collector to the clients assigned to him.
    void llamadas(const QVector<ClienteDemo>& clientes)
    {
        static const char* const notas[][2] = {
            {"a", "No contesta el telefono de la tienda"},
            {"b", "Pide que se le llame la proxima semana, esta esperando pago de su cliente"},
            {"c", "Confirma pago con cheque, pasar a recoger"},
            {"c", "Confirma que llegara a pagar a caja"},
        };
        // Every fifth client is called, the same ones that Clientes gave cobrador as collector,
        // with 0 to 3 calls each.
        for (int i = 0; i < clientes.size(); i += 5) {
            const int cuantas = azar_.entre(0, 3);
            for (int k = 0; k < cuantas; ++k) {
                const auto& nota = notas[azar_.entre(0, 3)];
                // The result letter comes from the note. Only 'c' notes carry an amount from 300
                // to 5000, and only the note that mentions pickup draws messenger 1 to 3; the
                // others store 0. The result date falls up to a week after the call.
                const bool confirma = *nota[0] == 'c';
                const QDate fecha = hoy_.addDays(-azar_.entre(0, 20));
                s_.modificar(QStringLiteral("INSERT INTO emp.LLAMADAS (IdCliente, Usuario, Fecha, Notas, Resultado, Fecha_Resultado, IdMoneda, "
                                            "Monto, IdMensajero) VALUES (?, 'cobrador', ?, ?, ?, ?, 'GTQ', ?, ?)"),
                             {clientes[i].codigo, FechaHora(fecha, azar_.entre(8, 17), azar_.entre(0, 59)), QString::fromUtf8(nota[1]),
                              QString::fromUtf8(nota[0]), Fecha(fecha.addDays(azar_.entre(0, 7))),
                              confirma ? azar_.monto(300, 5000) : 0.0,
                              confirma && QString::fromUtf8(nota[1]).contains(QLatin1String("recoger")) ? azar_.entre(1, 3) : 0});
            }
        }
    }

    struct Factura {
        QString serie;
        int numero;
        QDate fecha;
    };

    Sesion& s_;
    Azar& azar_;
    QDate hoy_;
    // This holds the last number issued per transaction code; it is read by siguiente and by
    // crear.
    QMap<QString, int> ultimo_;
    QList<Recibo> recibos_;
    QList<Factura> facturas_;
};

} // namespace

// The module row is skipped if it already exists. Menu rows get Orden 1 to 24 in array order. The
// groups KC, KM, KR and XA have a null parent, and each child names its group's code.
void CargarMenuCobros(Sesion& s)
{
    struct Entrada {
        const char* codigo;
        const char* grupo;
        const char* nombre;
    };
    static const Entrada menu[] = {
        {"KC", nullptr, "Catalogos"},
        {"KM", nullptr, "Movimientos"},
        {"KR", nullptr, "Reportes"},
        {"XA", nullptr, "Sistema"},
        {"KC0", "KC", "Cobradores"},
        {"KC1", "KC", "Mensajeros"},
        {"KC2", "KC", "Transacciones de Cuentas por Cobrar"},
        {"KC3", "KC", "Motivos de Reversiones"},
        {"KM0", "KM", "Ruta de Cobros"},
        {"KM1", "KM", "Reversion de Movimientos"},
        {"KM2", "KM", "Recibos de Caja"},
        {"KM3", "KM", "Conciliacion de Depositos"},
        {"KM4", "KM", "Carga de Abonos desde Excel"},
        {"KM5", "KM", "Cheques Rechazados"},
        {"KM6", "KM", "Liquidacion de Despachos"},
        {"KM7", "KM", "Facturas y Contraseñas"},
        {"KM8", "KM", "Notas de Credito"},
        {"KR0", "KR", "Cobros Confirmados"},
        {"KR1", "KR", "Llamadas"},
        {"KR2", "KR", "Ruta de Mensajeros"},
        {"KR3", "KR", "Estado de Cuenta"},
        {"KR4", "KR", "Saldos por Antiguedad"},
        {"KR5", "KR", "Detalle de Movimientos"},
        {"KR6", "KR", "Reporte de Recibos"},
    };
    s.modificar(QStringLiteral("INSERT OR IGNORE INTO sis.Modulos (IdModulo, Nombre) VALUES ('IK', 'Brevaluxion Cobros')"));
    int orden = 0;
    for (const Entrada& e : menu)
        s.modificar(QStringLiteral("INSERT INTO sis.Menu (IdModulo, IdMenu, IdPadre, Nombre, Orden) VALUES ('IK', ?, ?, ?, ?)"),
                    {QString::fromUtf8(e.codigo), e.grupo ? QVariant(QString::fromUtf8(e.grupo)) : QVariant(),
                     QString::fromUtf8(e.nombre), ++orden});
}

void CrearDemo(const QString& carpeta, const QDate& hoy)
{
    CrearCatalogos(carpeta);
    Sesion s(carpeta, Catalogo::Empresa);
    Transaccion transaccion(s, true);
    // ahora is taken once, so every setup creation stamp is equal, while ledger dates are computed
    // from hoy.
    const QString ahora = Sesion::Ahora();
    Azar azar;
    DatosGenerales(s);
    CuentasContables(s);
    CargarMenuCobros(s);
    TiposDeTransaccion(s, ahora);
    Usuarios(s, ahora);
    // Clientes runs first as the argument, and its draws come before all of Libro's. The
    // transaction is confirmed only after the whole ledger has been inserted.
    Libro(s, azar, hoy).crear(Clientes(s, azar, ahora));
    transaccion.confirmar();
}

} // namespace servidor
