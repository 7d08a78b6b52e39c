// The demo company, its own data: the company row (a Guatemalan distributor), its parameters,
// currencies and salespeople, the chart of ledger accounts (laid out with the mask "#.#.##.###"),
// the El Salvador codes, the receivable transaction types and the credit notes' series resolutions.

#include "version.h"
#include "server/demo/DemoComun.h"

namespace servidor::demo {

// Empresa and Direccion1 go into SYSDATA and into each transaction type; Direccion2 only into
// SYSDATA.
const char* const Empresa = "Distribuidora La Ceiba, S.A.";
const char* const Direccion1 = "5a. Avenida 12-45, Zona 9";
const char* const Direccion2 = "Ciudad de Guatemala, Guatemala";

// A Guatemalan NIT with its check digit (weights from 8 down to 2; 10 is written "K").
QString Nit(int base)
{
    // For a seven-digit base the weights run 8 down to 2. Example Nit(3456789): 3·8 + 4·7 + 5·6 +
    // 6·5 + 7·4 + 8·3 + 9·2 = 182, 182 % 11 = 6, (11 − 6) % 11 = 5, giving "3456789-5".
    const QString digitos = QString::number(base);
    int suma = 0;
    for (int i = 0; i < digitos.size(); ++i)
        suma += digitos[i].digitValue() * (int(digitos.size()) + 1 - i);
    // The outer % 11 turns a sum divisible by 11 into 0 rather than 11; a remainder of 1 gives 10,
    // written K.
    const int verificador = (11 - suma % 11) % 11;
    return digitos + QLatin1Char('-') + (verificador == 10 ? QStringLiteral("K") : QString::number(verificador));
}

namespace {

void CuentasContables(Sesion& s)
{
    // Code, name and type of each account. The codes 1101003 to 1101005 are the ones the bank
    // accounts of DemoBancos.cpp point to, and 1101001, 4101001, 1102001 and 2102001 the ones the
    // transaction types name.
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
        // The level follows from the code's length, as the mask #.#.##.### lays it out: 1 and 2
        // digits are levels 1 and 2, 4 digits level 3, any other length level 4; for example
        // "1101" is level 3 and "1101003" level 4.
        const int nivel = id.size() == 1 ? 1 : id.size() == 2 ? 2 : id.size() == 4 ? 3 : 4;
        // Only level-4 accounts are marked Detalle.
        s.modificar(QStringLiteral("INSERT INTO emp.ContaCuentas (IdCuenta, Cuenta, TipoCuenta, Nivel, Detalle) VALUES (?, ?, ?, ?, ?)"),
                    {id, QString::fromUtf8(c[1]), QString::fromUtf8(c[2]), nivel, nivel == 4});
    }
}

// Transaction types: code, description, charge or credit, document, entry format, currency,
// series.
struct TipoDemo {
    const char* codigo;
    const char* descripcion;
    // "C" for a charge, "A" for a credit.
    const char* tipo;
    // The document letter, stored as TIPO2; F makes the type carry commissions and tax, R points
    // its IdCuenta at 1101001 instead of 4101001.
    const char* documento;
    // Stored as FORMA: 2 for the two receipt types, 1 for the rest.
    int forma;
    const char* moneda;
    const char* serie;
    const char* face;
};
// RC's series is the one depositos selects for quetzal deposits, and NC's the series of the
// credit-note resolutions that CrearEmpresa writes.
const TipoDemo Tipos[] = {
    {"FC", "Factura Cambiaria", "C", "F", 1, "GTQ", "A", "N"},
    {"FE", "Factura Electronica", "C", "F", 1, "GTQ", "FEL", "S"},
    {"FD", "Factura en Dolares", "C", "F", 1, "USD", "D", "N"},
    {"RC", "Recibo de Caja", "A", "R", 2, "GTQ", "RC", "N"},
    {"RD", "Recibo en Dolares", "A", "R", 2, "USD", "RD", "N"},
    {"NC", "Nota de Credito", "A", "N", 1, "GTQ", "NC", "S"},
    {"ND", "Nota de Debito", "C", "D", 1, "GTQ", "ND", "S"},
    {"NA", "Nota de Abono", "A", "A", 1, "GTQ", "NA", "N"},
    {"CHR", "Cheques Rechazados", "C", "D", 1, "GTQ", "CHR", "N"},
};

void TiposDeTransaccion(Sesion& s, const QString& ahora)
{
    // Each type gets the same tax and client accounts (2102001, 1102001), TipoCorrelativo 'A',
    // Guatemala as department and municipality, and the company's NIT from Nit(3456789).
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

} // namespace

void CrearEmpresa(Sesion& s, const QString& ahora)
{
    // The NIT is the same one the transaction types carry, and ContaFormatoCuentas is the mask
    // whose groups CuentasContables follows when it sets the levels.
    s.modificar(QStringLiteral("INSERT INTO emp.SYSDATA (NOMCORP, NOMCOMERCIAL, NIT, DIR1, DIR2, TEL, WEB, PAIS, MONEDA_VENTA, "
                               "LOGO_INDEX, ContaFormatoCuentas, IKVER) VALUES (?, 'Distribuidora La Ceiba', ?, ?, ?, "
                               "'2360-4500', 'www.laceiba.com.gt', 'GT', 'GTQ', 1, '#.#.##.###', ?)"),
                {QString::fromUtf8(Empresa), Nit(3456789), QString::fromUtf8(Direccion1), QString::fromUtf8(Direccion2),
                 // The demo expects the version of the program it ships with.
                 QStringLiteral(COBROS_VERSION)});
    // Parameters, the currencies in both sis.MONEDAS and emp.Monedas (GTQ as base, USD at rate
    // 7.75), the salespeople V01 to V06, which are the codes CrearClientes draws as V0 plus 1 to
    // 6, and the El Salvador establishment types and postal codes.
    s.script(QStringLiteral(
        "INSERT INTO emp.Parametros (Parametro, Valor, Descripcion) VALUES "
        "('SFUnica', 'N', 'Series de facturas unificadas en el modulo de ventas'),"
        "('AutoimpresorHN', 'S', 'Resoluciones de autoimpresor de Honduras');"
        "INSERT INTO sis.MONEDAS (CODIGO, MONEDA, SIMBOLO) VALUES ('GTQ', 'QUETZALES', 'Q'), ('USD', 'DOLARES', '$');"
        "INSERT INTO emp.Monedas (IdMoneda, Descripcion, Simbolo, EsBase, Tasa) VALUES "
        "('GTQ', 'Quetzales', 'Q', 1, 1), ('USD', 'Dolares', '$', 0, 7.75);"
        "INSERT INTO emp.VENDEDORES (IdVendedor, Nombre, Telefono) VALUES "
        "('V01', 'Carlos Mejia', '5512-3301'), ('V02', 'Ana Lucia Lopez', '5512-3302'), ('V03', 'Jorge Estrada', '5512-3303'),"
        "('V04', 'Maria Fernanda Cifuentes', '5512-3304'), ('V05', 'Luis Pineda', '5512-3305'), ('V06', 'Sofia Barrios', '5512-3306');"
        "INSERT INTO sis.FESV_TIPOS_ESTABLECIMIENTO (IdTipoE, TipoEstablecimiento) VALUES "
        "('01', 'Sucursal / Agencia'), ('02', 'Casa matriz'), ('04', 'Bodega'), ('07', 'Predio y/o patio'), ('20', 'Otro');"
        "INSERT INTO sis.FESV_CODIGOS_POSTALES (PostalCode, Region1Name, Locality) VALUES "
        "('0101', 'Ahuachapan', 'Ahuachapan'), ('0210', 'Santa Ana', 'Santa Ana'), ('0305', 'Sonsonate', 'Sonsonate'),"
        "('0412', 'Chalatenango', 'Chalatenango'), ('0511', 'La Libertad', 'Santa Tecla'), ('0614', 'San Salvador', 'San Salvador'),"
        "('0617', 'San Salvador', 'Soyapango'), ('0707', 'Cuscatlan', 'Cojutepeque'), ('0823', 'La Paz', 'Zacatecoluca'),"
        "('1121', 'Usulutan', 'Usulutan'), ('1217', 'San Miguel', 'San Miguel'), ('1408', 'La Union', 'La Union');"));
    // The accounts go in before the types, which name accounts of this chart.
    CuentasContables(s);
    TiposDeTransaccion(s, ahora);
    // The credit notes' resolutions: last period's, run out and inactive, and this period's, active,
    // under which the ledger's notes (from 1001 on) are issued.
    const QDate hoy = QDate::fromString(ahora.left(10), QStringLiteral("yyyy-MM-dd"));
    // The date is the first ten characters of ahora. The inactive resolution runs from 730 to 366
    // days before it with numbers 1 to 1000, and the active one from 365 days before to 365 after
    // with 1001 to 5000, so the periods and ranges meet without overlap; Alarma1 sits 50 and 200
    // numbers before each range's end.
    s.modificar(QStringLiteral("INSERT INTO emp.RESOLUCIONES_HN (Serie, Tipo, Establecimiento, PEmision, CodigoDoc, Inicial, Final, "
                               "Alarma1, FechaInicial, FechaFinal, Alarma2, CAI, Estado, IdUsuarioCrea, FechaCrea) VALUES "
                               "('NC', 'N', '001', '001', '03', 1, 1000, 950, ?, ?, 30, '4F2A9C-81D3E0-B7C6A5-1E9F30-D2B8C7-5A', 0, 'sys', ?), "
                               "('NC', 'N', '001', '001', '03', 1001, 5000, 4800, ?, ?, 30, '7C3E1B-A9F042-D6E8B1-C57A23-F0D9E4-18', 1, 'sys', ?)"),
                {hoy.addDays(-730).toString(Qt::ISODate), hoy.addDays(-366).toString(Qt::ISODate), ahora,
                 hoy.addDays(-365).toString(Qt::ISODate), hoy.addDays(365).toString(Qt::ISODate), ahora});
}

} // namespace servidor::demo
