// Parameters, ledger accounts, clients, currencies, salespeople, El Salvador codes and invoice
// series: the look-ups of the shared routines and the lookup dialogs.

#include "server/Procedimientos.h"
#include "server/Sesion.h"

namespace servidor {

namespace {

// The digits of a ledger account as typed or laid out in the company's mask ("1.1.02.001").
QString DigitosCuenta(const QString& cuenta)
{
    QString digitos;
    for (const QChar c : cuenta)
        if (c.isDigit())
            digitos += c;
    return digitos;
}

// zevGetParametro: Existe 1 when the company has the parameter.
Tabla ExisteParametro(Sesion& s, const Parametros& p)
{
    const qlonglong n = s.valor(QStringLiteral("SELECT COUNT(*) FROM emp.Parametros WHERE Parametro = ?"),
                                {p.texto(QStringLiteral("Parametro")).trimmed()})
                            .toLongLong();
    return Fila({{QStringLiteral("Existe"), qlonglong(n > 0 ? 1 : 0)}});
}

// zevGetContaCuentas '03': accounts whose name holds the text or whose number starts with its
// digits; an empty text lists them all.
Tabla BuscarCuentas(Sesion& s, const Parametros& p)
{
    const QString texto = p.texto(QStringLiteral("Cuenta")).trimmed();
    bool soloNumero = !texto.isEmpty();
    for (const QChar c : texto)
        soloNumero = soloNumero && !c.isLetter();
    return s.consulta(QStringLiteral("SELECT IdCuenta, Cuenta, TipoCuenta FROM emp.ContaCuentas "
                                     "WHERE Activa = 1 AND (contiene(Cuenta, ?1) OR (?2 <> '' AND IdCuenta LIKE ?2 || '%')) "
                                     "ORDER BY IdCuenta"),
                      {texto, soloNumero ? DigitosCuenta(texto) : QString()});
}

// zevGetContaCuentas '07': the name of one account, given with or without its separators.
Tabla NombreCuenta(Sesion& s, const Parametros& p)
{
    return s.consulta(QStringLiteral("SELECT IdCuenta, Cuenta, TipoCuenta FROM emp.ContaCuentas WHERE IdCuenta = ?"),
                      {DigitosCuenta(p.texto(QStringLiteral("IdCuenta")))});
}

// zevGetClientes 'I': one client by code.
Tabla Cliente(Sesion& s, const Parametros& p)
{
    return s.consulta(QStringLiteral("SELECT CODIGO, NOMBRE, NIT FROM sis.CLIENTES WHERE CODIGO = ?"),
                      {p.texto(QStringLiteral("IdCliente")).trimmed()});
}

// zevGetClientes '04', zevGetClientesI 'A': active clients whose name, code or NIT holds the
// text; an empty text lists them all.
Tabla BuscarClientes(Sesion& s, const Parametros& p)
{
    return s.consulta(QStringLiteral("SELECT CODIGO AS Codigo, NOMBRE AS Nombre, NIT AS Nit FROM sis.CLIENTES "
                                     "WHERE ACTIVO = 1 AND (contiene(NOMBRE, ?1) OR contiene(CODIGO, ?1) OR contiene(NIT, ?1)) "
                                     "ORDER BY NOMBRE, CODIGO"),
                      {p.texto(QStringLiteral("Consulta")).trimmed()});
}

// zevGetMonedas 'A' and 'F': the company's active currencies, the base one first.
Tabla MonedasActivas(Sesion& s, const Parametros&)
{
    return s.consulta(QStringLiteral("SELECT IdMoneda, Descripcion FROM emp.Monedas WHERE Activa = 1 "
                                     "ORDER BY EsBase DESC, IdMoneda"));
}

// zevGetMonedas '01': every currency of the company.
Tabla Monedas(Sesion& s, const Parametros&)
{
    return s.consulta(QStringLiteral("SELECT IdMoneda, Descripcion FROM emp.Monedas ORDER BY EsBase DESC, IdMoneda"));
}

// zevGetMonedas '03': the base currency.
Tabla MonedaBase(Sesion& s, const Parametros&)
{
    return s.consulta(QStringLiteral("SELECT IdMoneda, Descripcion FROM emp.Monedas WHERE EsBase = 1"));
}

// zevGetVendedores 'B': active salespeople whose name or code holds the text.
Tabla BuscarVendedores(Sesion& s, const Parametros& p)
{
    return s.consulta(QStringLiteral("SELECT IdVendedor, Nombre FROM emp.VENDEDORES "
                                     "WHERE Activo = 1 AND (contiene(Nombre, ?1) OR contiene(IdVendedor, ?1)) ORDER BY Nombre"),
                      {p.texto(QStringLiteral("Consulta")).trimmed()});
}

// zevGetFESalvador 2: establishment types.
Tabla TiposEstablecimiento(Sesion& s, const Parametros&)
{
    return s.consulta(QStringLiteral("SELECT IdTipoE, TipoEstablecimiento FROM sis.FESV_TIPOS_ESTABLECIMIENTO ORDER BY IdTipoE"));
}

// zevGetFESalvador 3: department and municipality codes whose code or names hold the text.
Tabla CodigosPostales(Sesion& s, const Parametros& p)
{
    return s.consulta(QStringLiteral("SELECT PostalCode, Region1Name, Locality FROM sis.FESV_CODIGOS_POSTALES "
                                     "WHERE contiene(PostalCode, ?1) OR contiene(Region1Name, ?1) OR contiene(Locality, ?1) "
                                     "ORDER BY PostalCode"),
                      {p.texto(QStringLiteral("Consulta")).trimmed()});
}

// zevGetCCFacturas 1: the invoice series (invoice transaction types).
Tabla SeriesFacturas(Sesion& s, const Parametros& p)
{
    return s.consulta(QStringLiteral("SELECT CODIGO AS Serie, DESCRIPCION AS Descripcion FROM sis.CXC_TRANSACCIONES "
                                     "WHERE TIPO2 = 'F' AND (contiene(CODIGO, ?1) OR contiene(DESCRIPCION, ?1)) ORDER BY CODIGO"),
                      {p.texto(QStringLiteral("Consulta")).trimmed()});
}

} // namespace

void RegistrarCatalogos(Registro& r)
{
    r.procedimiento(QStringLiteral("zevGetParametro"), {QStringLiteral("Parametro")}).lee(ExisteParametro);
    r.procedimiento(QStringLiteral("zevGetContaCuentas"), {QStringLiteral("Cuenta"), QStringLiteral("IdCuenta")})
        .lee("03", BuscarCuentas)
        .lee("07", NombreCuenta);
    r.procedimiento(QStringLiteral("zevGetClientes"),
                    {QStringLiteral("IdCliente"), QStringLiteral("Consulta"), QStringLiteral("IdMoneda"), QStringLiteral("Fecha"),
                     QStringLiteral("Todos"), QStringLiteral("SinDia"), QStringLiteral("IdCobrador"), QStringLiteral("IdMensajero")})
        .lee("I", Cliente)
        .lee("04", BuscarClientes);
    r.procedimiento(QStringLiteral("zevGetClientesI"), {QStringLiteral("Consulta")}).lee("A", BuscarClientes);
    r.procedimiento(QStringLiteral("zevGetMonedas"), {})
        .lee("A", MonedasActivas)
        .lee("01", Monedas)
        .lee("03", MonedaBase)
        .lee("F", MonedasActivas);
    r.procedimiento(QStringLiteral("zevGetVendedores"), {QStringLiteral("Consulta")}).lee("B", BuscarVendedores);
    r.procedimiento(QStringLiteral("zevGetFESalvador"), {QStringLiteral("Consulta")})
        .lee("2", TiposEstablecimiento)
        .lee("3", CodigosPostales);
    r.procedimiento(QStringLiteral("zevGetCCFacturas"),
                    {QStringLiteral("Consulta"), QStringLiteral("fInicial"), QStringLiteral("fFinal"), QStringLiteral("ccTran"),
                     QStringLiteral("IdMoneda"), QStringLiteral("IdCliente"), QStringLiteral("IdVendedor"),
                     QStringLiteral("Contrasena"), QStringLiteral("Saldo"), QStringLiteral("dDias"), QStringLiteral("aDias"),
                     QStringLiteral("CInterno"), QStringLiteral("Contra"), QStringLiteral("IdUsuario"), QStringLiteral("Numero"),
                     QStringLiteral("fContra")})
        .lee("1", SeriesFacturas);
}

} // namespace servidor
