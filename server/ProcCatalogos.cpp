// The company's general catalogs: parameters, ledger accounts, currencies, salespeople and the
// El Salvador codes; the look-ups of the shared routines and the lookup dialogs (zevGetParametro,
// zevGetContaCuentas, zevGetMonedas, zevGetVendedores, zevGetFESalvador).
//
// The rules of the catalogs:
// - One currency of the company is its base (accounting) currency; the lists offer the active
//   currencies, the base one first.
// - Ledger accounts are kept as digits and shown through the company's mask; an account is
//   found by its number typed with or without the mask's separators, or by its name.

#include "server/Cuentas.h"
#include "server/Procedimientos.h"
#include "server/Sesion.h"

namespace servidor {

QString DigitosCuenta(const QString& cuenta)
{
    QString digitos;
    for (const QChar c : cuenta)
        if (c.isDigit())
            digitos += c;
    return digitos;
}

namespace {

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

} // namespace

void RegistrarCatalogos(Registro& r)
{
    r.procedimiento("zevGetParametro").lee(SinOpcion, {"Parametro"}, ExisteParametro);
    r.procedimiento("zevGetContaCuentas").lee("03", {"Cuenta"}, BuscarCuentas).lee("07", {"IdCuenta"}, NombreCuenta);
    r.procedimiento("zevGetMonedas")
        // 'A' and 'F': the active currencies, the base one first; '01': all of them; '03': the base.
        .consulta("A", "SELECT IdMoneda, Descripcion FROM emp.Monedas WHERE Activa = 1 ORDER BY EsBase DESC, IdMoneda")
        .consulta("01", "SELECT IdMoneda, Descripcion FROM emp.Monedas ORDER BY EsBase DESC, IdMoneda")
        .consulta("03", "SELECT IdMoneda, Descripcion FROM emp.Monedas WHERE EsBase = 1")
        .consulta("F", "SELECT IdMoneda, Descripcion FROM emp.Monedas WHERE Activa = 1 ORDER BY EsBase DESC, IdMoneda");
    r.procedimiento("zevGetVendedores")
        // Active salespeople whose name or code holds the text.
        .consulta("B",
                  "SELECT IdVendedor, Nombre FROM emp.VENDEDORES "
                  "WHERE Activo = 1 AND (contiene(Nombre, ?1) OR contiene(IdVendedor, ?1)) ORDER BY Nombre",
                  {"Consulta"});
    r.procedimiento("zevGetFESalvador")
        // 2: establishment types; 3: department and municipality codes whose code or names hold
        // the text.
        .consulta("2", "SELECT IdTipoE, TipoEstablecimiento FROM sis.FESV_TIPOS_ESTABLECIMIENTO ORDER BY IdTipoE")
        .consulta("3",
                  "SELECT PostalCode, Region1Name, Locality FROM sis.FESV_CODIGOS_POSTALES "
                  "WHERE contiene(PostalCode, ?1) OR contiene(Region1Name, ?1) OR contiene(Locality, ?1) ORDER BY PostalCode",
                  {"Consulta"});
}

} // namespace servidor
