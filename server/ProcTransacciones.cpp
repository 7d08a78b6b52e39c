// The receivable transaction types: their catalog, the users allowed to work with each, and the
// lists the screens draw from them (zevGetCobrosTransaccionesCxC, zevSetCobrosTransaccionesCxC,
// zevGetCXCTransacciones).
//
// The rules of the transaction types:
// - A type is one code of up to five characters, unique in the suite; its description has more
//   than three characters (thirty at most). It charges the client (Tipo 'C') or credits him
//   ('A'), is numbered automatically ('A', from its current number Correlativo) or by hand
//   ('M'), runs in one currency of the company and stands for one fiscal document (TIPO2: F
//   invoice, R receipt, N credit note, D debit note, A payment note); its entry form is
//   summarised (1) or detailed (2); AfectaComisiones, Impuesto and FACE are S or N.
// - Its currency and its three accounting accounts (revenue, tax and receivables) must exist in
//   the company (an account is kept as its digits, typed with or without the mask's separators); the issuer's legal name, trade name, address, department, municipality and NIT
//   are required, electronic or not.
// - A type that already has documents keeps its currency and its kind (charge or credit): the
//   documents were stored under them. Its current number never goes below 0, nor below the
//   highest number issued in it (voided documents included): the series would hand out again
//   numbers it already holds.
// - A change ('04') carries the time of the last change the editor read (@FechaModifica, empty
//   for a type never changed): when the type was changed since, the change is refused and the
//   operator opens it again, so that no one's change is overwritten unseen.
// - With the company parameter SFUnica 'S' the invoice series are kept by the sales module:
//   no invoice type is created or changed here.
// - A user works with the types granted to him (CXC_TRANSACCIONES_USUARIOS); an active
//   administrator with every type. Granting a type to a user twice, or taking away one he does
//   not have, changes nothing; only existing users are granted a type.
// - A new type records who made it and when; a change, who changed it last and when.

#include "server/Cuentas.h"
#include "server/Documentos.h"
#include "server/Guardado.h"
#include "server/Procedimientos.h"
#include "server/Sesion.h"

namespace servidor {

namespace {

QString CodigoDe(const Parametros& p) { return p.texto(QStringLiteral("CxCTransaccion")).trimmed(); }

// zevGetCobrosTransaccionesCxC '03': one type with the texts of its codes and the names of its
// accounts; no row for a code that does not exist.
Tabla LeerTipo(Sesion& s, const Parametros& p)
{
    return s.consulta(QStringLiteral(
                          "SELECT t.CODIGO AS Codigo, t.DESCRIPCION AS Descripcion, t.Tipo, "
                          "CASE t.Tipo WHEN 'A' THEN 'Abono' ELSE 'Cargo' END AS dTipo, t.TipoCorrelativo, "
                          "CASE t.TipoCorrelativo WHEN 'M' THEN 'Manual' ELSE 'Automatico' END AS dTipoCorrelativo, t.Correlativo, "
                          "t.IdMoneda, COALESCE(m.Descripcion, t.IdMoneda) AS Moneda, t.Serie, t.TIPO2 AS TipoDocumento, "
                          "CASE t.TIPO2 WHEN 'F' THEN 'Factura' WHEN 'R' THEN 'Recibo' WHEN 'N' THEN 'Nota de Credito' "
                          "WHEN 'D' THEN 'Nota de Debito' WHEN 'A' THEN 'Nota de Abono' ELSE t.TIPO2 END AS dTipoDocumento, "
                          "t.AfectaComisiones, CASE t.AfectaComisiones WHEN 'S' THEN 'SI' ELSE 'NO' END AS dAfectaComisiones, "
                          "t.FORMA AS FormatoIngreso, CASE t.FORMA WHEN 2 THEN 'Detallado' ELSE 'Resumido' END AS dFormatoingreso, "
                          "t.Impuesto, CASE t.Impuesto WHEN 'S' THEN 'SI' ELSE 'NO' END AS ImpuestoD, t.FACE, "
                          "t.IdCuenta, COALESCE(c1.Cuenta, '') AS Cuenta, t.IdCuentaIVA, COALESCE(c2.Cuenta, '') AS CuentaIVA, "
                          "t.IdCuentaClientes, COALESCE(c3.Cuenta, '') AS CuentaClientes, t.RazonSocial, t.DireccionRS, "
                          "t.NombreComercial, t.Direccion, t.Departamento, t.Municipio, t.Nit, t.IdTipoE, "
                          "COALESCE(e.TipoEstablecimiento, '') AS TipoEstablecimiento, t.FESVCodigoEstablecimiento, t.FESVCodigoPOS, "
                          "t.FESVZip, t.CuentaSAP, t.sapcc1, t.sapcc2, t.sapcc3, t.sapcc4, t.IdUsuarioCrea, t.FechaCrea, "
                          "t.IdUsuarioModifica, t.FechaModifica "
                          "FROM sis.CXC_TRANSACCIONES t LEFT JOIN emp.Monedas m ON m.IdMoneda = t.IdMoneda "
                          "LEFT JOIN emp.ContaCuentas c1 ON c1.IdCuenta = t.IdCuenta "
                          "LEFT JOIN emp.ContaCuentas c2 ON c2.IdCuenta = t.IdCuentaIVA "
                          "LEFT JOIN emp.ContaCuentas c3 ON c3.IdCuenta = t.IdCuentaClientes "
                          "LEFT JOIN sis.FESV_TIPOS_ESTABLECIMIENTO e ON e.IdTipoE = t.IdTipoE WHERE t.CODIGO = ?"),
                      {CodigoDe(p)});
}

// A code parameter that must be one of `validos`.
QString Codigo(const Parametros& p, const char* nombre, const QStringList& validos, const QString& que)
{
    const QString v = p.texto(QString::fromLatin1(nombre)).trimmed().toUpper();
    if (!validos.contains(v))
        throw Negativa{QStringLiteral("%1 '%2' no es válido: use %3").arg(que, v, validos.join(QStringLiteral(", ")))};
    return v;
}

// zevSetCobrosTransaccionesCxC '03' (a new type, `nuevo`) and '04' (a change).
Tabla GuardarTipo(Sesion& s, const Parametros& p, bool nuevo)
{
    const QString codigo = CodigoDe(p);
    const QString usuario = p.texto(QStringLiteral("IdUsuario")).trimmed();
    const QString descripcion = p.texto(QStringLiteral("Descripcion"));
    if (codigo.isEmpty())
        return Rechazo(QStringLiteral("El campo codigo es obligatorio"));
    if (codigo.size() > 5)
        return Rechazo(QStringLiteral("El codigo %1 tiene más de 5 caracteres").arg(codigo));
    if (descripcion.size() <= 3)
        return Rechazo(QStringLiteral("El campo descripcion es obligatorio"));
    if (descripcion.size() > 30)
        return Rechazo(QStringLiteral("La descripcion tiene más de 30 caracteres"));
    if (usuario.isEmpty())
        return Rechazo(QStringLiteral("Falta el usuario que graba la transaccion"));
    const QString tipo = Codigo(p, "Tipo", {QStringLiteral("C"), QStringLiteral("A")}, QStringLiteral("El tipo"));
    const QString numeracion = Codigo(p, "TipoCorrelativo", {QStringLiteral("A"), QStringLiteral("M")}, QStringLiteral("El tipo de correlativo"));
    const QString documento = Codigo(p, "TipoDocumento",
                                     {QStringLiteral("F"), QStringLiteral("R"), QStringLiteral("N"), QStringLiteral("D"), QStringLiteral("A")},
                                     QStringLiteral("El tipo de documento"));
    const QStringList sn{QStringLiteral("S"), QStringLiteral("N")};
    const QString comisiones = Codigo(p, "AfectaComisiones", sn, QStringLiteral("Afecta comisiones"));
    const QString impuesto = Codigo(p, "Impuesto", sn, QStringLiteral("Impuesto"));
    const QString face = Codigo(p, "Face", sn, QStringLiteral("Factura electrónica"));
    const QString forma = Codigo(p, "FormatoIngreso", {QStringLiteral("1"), QStringLiteral("2")}, QStringLiteral("El formato de ingreso"));
    const qint64 correlativo = p.entero(QStringLiteral("Correlativo"));
    if (correlativo < 0)
        return Rechazo(QStringLiteral("El correlativo no puede ser negativo"));
    const QString moneda = p.texto(QStringLiteral("IdMoneda")).trimmed();
    if (moneda.isEmpty())
        return Rechazo(QStringLiteral("La moneda es un campo obligatorio"));
    if (!s.valor(QStringLiteral("SELECT 1 FROM emp.Monedas WHERE IdMoneda = ?"), {moneda}).isValid())
        return Rechazo(QStringLiteral("No existe la moneda %1").arg(moneda));
    const struct {
        const char* parametro;
        const char* que;
    } cuentas[] = {{"IdCuenta", "de ingresos"}, {"IdCuentaIVA", "del impuesto"}, {"IdCuentaClientes", "de clientes"}};
    for (const auto& c : cuentas) {
        const QString cuenta = DigitosCuenta(p.texto(QString::fromLatin1(c.parametro)));
        if (cuenta.isEmpty())
            return Rechazo(QStringLiteral("Ingrese la cuenta contable %1").arg(QString::fromUtf8(c.que)));
        if (!s.valor(QStringLiteral("SELECT 1 FROM emp.ContaCuentas WHERE IdCuenta = ?"), {cuenta}).isValid())
            return Rechazo(QStringLiteral("No existe la cuenta contable %1 %2").arg(QString::fromUtf8(c.que), cuenta));
    }
    const struct {
        const char* parametro;
        const char* mensaje;
    } emisor[] = {{"RazonSocial", "Debe ingresar una razon social válida"}, {"NombreComercial", "Debe ingresar un nombre comercial válido"},
                  {"Direccion", "Debe ingresar una direccion válida"},     {"Departamento", "Debe ingresar un departamento válido"},
                  {"Municipio", "Debe ingresar un municipio válido"},      {"Nit", "Debe ingresar un nit válido"}};
    for (const auto& e : emisor)
        if (p.texto(QString::fromLatin1(e.parametro)).trimmed().isEmpty())
            return Rechazo(QString::fromUtf8(e.mensaje));
    if (documento == QLatin1String("F") &&
        s.valor(QStringLiteral("SELECT Valor FROM emp.Parametros WHERE Parametro = 'SFUnica'")).toString().trimmed().toUpper() ==
            QLatin1String("S"))
        return Rechazo(QStringLiteral("Se manejan series de facturas unificadas, debe generarla en el modulo de ventas no en este modulo"));

    const Tabla actual =
        s.consulta(QStringLiteral("SELECT Tipo, IdMoneda, IdUsuarioModifica, FechaModifica FROM sis.CXC_TRANSACCIONES WHERE CODIGO = ?"), {codigo});
    if (nuevo && !actual.filas.isEmpty())
        return Rechazo(QStringLiteral("Ya existe la transaccion %1").arg(codigo));
    if (!nuevo && actual.filas.isEmpty())
        return Rechazo(QStringLiteral("No existe la transaccion %1").arg(codigo));
    if (!nuevo && p.tiene(QStringLiteral("FechaModifica"))) {
        const QVariant guardada = actual.valor(0, QStringLiteral("FechaModifica"));
        const QString leida = p.texto(QStringLiteral("FechaModifica")).trimmed();
        const QString vigente = guardada.isNull() ? QString() : guardada.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (leida != vigente)
            return Rechazo(QStringLiteral("La transaccion %1 fue modificada por %2 el %3 después de que usted la abrió: ábrala de nuevo "
                                          "para ver sus datos actuales")
                               .arg(codigo, actual.valor(0, QStringLiteral("IdUsuarioModifica")).toString(),
                                    guardada.toDateTime().toString(QStringLiteral("dd-MM-yyyy HH:mm:ss"))));
    }
    if (!nuevo && s.valor(QStringLiteral("SELECT 1 FROM emp.CXC_DOCUMENTOS WHERE CXC_Transaccion = ? LIMIT 1"), {codigo}).isValid()) {
        if (actual.valor(0, QStringLiteral("Tipo")).toString().compare(tipo, Qt::CaseInsensitive) != 0)
            return Rechazo(QStringLiteral("La transaccion %1 ya tiene documentos: no se puede cambiar de cargo a abono ni de abono a cargo")
                               .arg(codigo));
        if (actual.valor(0, QStringLiteral("IdMoneda")).toString().compare(moneda, Qt::CaseInsensitive) != 0)
            return Rechazo(QStringLiteral("La transaccion %1 ya tiene documentos en %2: no se puede cambiar su moneda")
                               .arg(codigo, actual.valor(0, QStringLiteral("IdMoneda")).toString()));
    }
    const QVariant emitido = s.valor(QStringLiteral("SELECT MAX(Numero) FROM emp.CXC_DOCUMENTOS WHERE CXC_Transaccion = ?"), {codigo});
    if (!emitido.isNull() && correlativo < emitido.toLongLong())
        return Rechazo(QStringLiteral("El correlativo de la transaccion %1 no puede ser menor que %2, el número más alto emitido en ella")
                           .arg(codigo)
                           .arg(emitido.toLongLong()));

    const QStringList textos = {QStringLiteral("Serie"), QStringLiteral("RazonSocial"), QStringLiteral("DireccionRS"),
                                QStringLiteral("NombreComercial"), QStringLiteral("Direccion"), QStringLiteral("Departamento"),
                                QStringLiteral("Municipio"), QStringLiteral("Nit"), QStringLiteral("FESVCodigoEstablecimiento"),
                                QStringLiteral("FESVCodigoPOS"), QStringLiteral("FESVZip"), QStringLiteral("CuentaSAP"),
                                QStringLiteral("sapcc1"), QStringLiteral("sapcc2"), QStringLiteral("sapcc3"), QStringLiteral("sapcc4")};
    QVariantList valores{descripcion, tipo, numeracion, correlativo, moneda, documento, comisiones, forma.toInt(), impuesto,
                         DigitosCuenta(p.texto(QStringLiteral("IdCuenta"))), DigitosCuenta(p.texto(QStringLiteral("IdCuentaIVA"))),
                         DigitosCuenta(p.texto(QStringLiteral("IdCuentaClientes"))), face,
                         p.texto(QStringLiteral("FESVTipoEstablecimiento")).trimmed()};
    for (const QString& t : textos)
        valores << p.texto(t);
    const QString columnas = QStringLiteral("DESCRIPCION, Tipo, TipoCorrelativo, Correlativo, IdMoneda, TIPO2, AfectaComisiones, FORMA, "
                                            "Impuesto, IdCuenta, IdCuentaIVA, IdCuentaClientes, FACE, IdTipoE, ") +
                             textos.join(QStringLiteral(", "));
    if (nuevo) {
        QStringList marcas;
        for (int i = 0; i < valores.size() + 3; ++i)
            marcas << QStringLiteral("?");
        s.modificar(QStringLiteral("INSERT INTO sis.CXC_TRANSACCIONES (%1, CODIGO, IdUsuarioCrea, FechaCrea) VALUES (%2)")
                        .arg(columnas, marcas.join(QStringLiteral(", "))),
                    valores + QVariantList{codigo, usuario, Sesion::Ahora()});
    } else {
        QStringList asignaciones;
        for (const QString& c : columnas.split(QStringLiteral(", ")))
            asignaciones << c + QStringLiteral(" = ?");
        s.modificar(QStringLiteral("UPDATE sis.CXC_TRANSACCIONES SET %1, IdUsuarioModifica = ?, FechaModifica = ? WHERE CODIGO = ?")
                        .arg(asignaciones.join(QStringLiteral(", "))),
                    valores + QVariantList{usuario, Sesion::Ahora(), codigo});
    }
    return Exito();
}

Tabla NuevoTipo(Sesion& s, const Parametros& p) { return GuardarTipo(s, p, true); }
Tabla CambiarTipo(Sesion& s, const Parametros& p) { return GuardarTipo(s, p, false); }

// zevSetCobrosTransaccionesCxC '01': the type granted to a user.
Tabla Conceder(Sesion& s, const Parametros& p)
{
    const QString codigo = CodigoDe(p);
    const QString usuario = p.texto(QStringLiteral("IdUsuario")).trimmed();
    if (!s.valor(QStringLiteral("SELECT 1 FROM sis.CXC_TRANSACCIONES WHERE CODIGO = ?"), {codigo}).isValid())
        return Rechazo(QStringLiteral("No existe la transaccion %1").arg(codigo));
    const QVariant id = s.valor(QStringLiteral("SELECT IdUsuario FROM sis.Usuarios WHERE IdUsuario = ?"), {usuario});
    if (!id.isValid())
        return Rechazo(QStringLiteral("No existe el usuario %1").arg(usuario));
    s.modificar(QStringLiteral("INSERT OR IGNORE INTO sis.CXC_TRANSACCIONES_USUARIOS (CODIGO, USUARIO) "
                               "SELECT CODIGO, ? FROM sis.CXC_TRANSACCIONES WHERE CODIGO = ?"),
                {id, codigo});
    return Exito();
}

// zevSetCobrosTransaccionesCxC '02': the type taken away from a user.
Tabla Retirar(Sesion& s, const Parametros& p)
{
    s.modificar(QStringLiteral("DELETE FROM sis.CXC_TRANSACCIONES_USUARIOS WHERE CODIGO = ? AND USUARIO = ?"),
                {CodigoDe(p), p.texto(QStringLiteral("IdUsuario")).trimmed()});
    return Exito();
}

} // namespace

void RegistrarTransacciones(Registro& r)
{
    r.procedimiento("zevGetCobrosTransaccionesCxC")
        // The types whose code or description matches the pattern the screen sends ('%text%'), the
        // kind and the document in capitals as the list shows them.
        .consulta("01",
                  "SELECT t.CODIGO AS Codigo, t.Serie, t.DESCRIPCION AS Descripcion, COALESCE(m.Descripcion, t.IdMoneda) AS Moneda, "
                  "CASE t.Tipo WHEN 'A' THEN 'ABONO' ELSE 'CARGO' END AS Tipo, "
                  "CASE t.TIPO2 WHEN 'F' THEN 'FACTURA' WHEN 'R' THEN 'RECIBO' WHEN 'N' THEN 'NOTA DE CREDITO' "
                  "WHEN 'D' THEN 'NOTA DE DEBITO' WHEN 'A' THEN 'NOTA DE ABONO' ELSE t.TIPO2 END AS TipoDocumento, "
                  "CASE t.FACE WHEN 'S' THEN 'SI' ELSE 'NO' END AS Electronica "
                  "FROM sis.CXC_TRANSACCIONES t LEFT JOIN emp.Monedas m ON m.IdMoneda = t.IdMoneda "
                  "WHERE t.CODIGO LIKE ?1 OR t.DESCRIPCION LIKE ?1 ORDER BY t.CODIGO",
                  {"Consulta"})
        // The users allowed to work with a type.
        .consulta("02",
                  "SELECT u.IdUsuario AS IDUSUARIO, u.Nombre AS NOMBRE FROM sis.CXC_TRANSACCIONES_USUARIOS x "
                  "JOIN sis.Usuarios u ON u.IdUsuario = x.USUARIO WHERE x.CODIGO = ? ORDER BY u.Nombre, u.IdUsuario",
                  {"CxCTransaccion"})
        .lee("03", {"CxCTransaccion"}, LeerTipo)
        // The active users who may still be given the type.
        .consulta("04",
                  "SELECT u.IdUsuario, u.Nombre FROM sis.Usuarios u WHERE u.Activo = 1 AND NOT EXISTS "
                  "(SELECT 1 FROM sis.CXC_TRANSACCIONES_USUARIOS x WHERE x.CODIGO = ? AND x.USUARIO = u.IdUsuario) "
                  "ORDER BY u.Nombre, u.IdUsuario",
                  {"CxCTransaccion"})
        // The types whose documents the user may reverse: those granted to him.
        .consulta("05",
                  "SELECT t.CODIGO AS Codigo, t.CODIGO || ' - ' || t.DESCRIPCION AS Llave FROM sis.CXC_TRANSACCIONES t "
                  "WHERE EXISTS (SELECT 1 FROM sis.Usuarios u WHERE u.IdUsuario = ?1 AND u.Activo = 1 AND u.Administrador = 1) "
                  "OR EXISTS (SELECT 1 FROM sis.CXC_TRANSACCIONES_USUARIOS x WHERE x.CODIGO = t.CODIGO AND x.USUARIO = ?1) "
                  "ORDER BY t.CODIGO",
                  {"IdUsuario"});
    r.procedimiento("zevSetCobrosTransaccionesCxC")
        .escribe("01", {"CxCTransaccion", "IdUsuario"}, Conceder)
        .escribe("02", {"CxCTransaccion", "IdUsuario"}, Retirar)
        .escribe("03",
                 {"CxCTransaccion", "IdUsuario", "Descripcion", "Tipo", "TipoCorrelativo", "Correlativo", "IdMoneda", "Serie", "TipoDocumento",
                  "AfectaComisiones", "FormatoIngreso", "IdCuenta", "IdCuentaIVA", "IdCuentaClientes", "RazonSocial", "NombreComercial",
                  "Direccion", "Municipio", "Departamento", "Nit", "Face", "FESVTipoEstablecimiento", "FESVCodigoEstablecimiento",
                  "FESVCodigoPOS", "FESVZip", "DireccionRS", "CuentaSAP", "Impuesto", "sapcc1", "sapcc2", "sapcc3", "sapcc4"},
                 NuevoTipo)
        .escribe("04",
                 {"CxCTransaccion", "IdUsuario", "Descripcion", "Tipo", "TipoCorrelativo", "Correlativo", "IdMoneda", "Serie", "TipoDocumento",
                  "AfectaComisiones", "FormatoIngreso", "IdCuenta", "IdCuentaIVA", "IdCuentaClientes", "RazonSocial", "NombreComercial",
                  "Direccion", "Municipio", "Departamento", "Nit", "Face", "FESVTipoEstablecimiento", "FESVCodigoEstablecimiento",
                  "FESVCodigoPOS", "FESVZip", "DireccionRS", "CuentaSAP", "Impuesto", "sapcc1", "sapcc2", "sapcc3", "sapcc4",
                  "FechaModifica"},
                 CambiarTipo);
    r.procedimiento("zevGetCXCTransacciones")
        // The credit note series granted to the user (every one to an administrator).
        .consulta("06",
                  "SELECT t.CODIGO AS Codigo, t.CODIGO || '-' || t.DESCRIPCION AS Descripcion FROM sis.CXC_TRANSACCIONES t "
                  "WHERE t.TIPO2 = 'N' AND (EXISTS (SELECT 1 FROM sis.Usuarios u WHERE u.IdUsuario = ?1 AND u.Activo = 1 "
                  "AND u.Administrador = 1) "
                  "OR EXISTS (SELECT 1 FROM sis.CXC_TRANSACCIONES_USUARIOS x WHERE x.CODIGO = t.CODIGO AND x.USUARIO = ?1)) "
                  "ORDER BY t.CODIGO",
                  {"IdUsuario"});
}

} // namespace servidor
