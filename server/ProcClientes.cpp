// The clients (Sistema_Zev CLIENTES): a client by code, the search of the lookup dialogs and a
// client's open documents for the application of a receipt or note (zevGetClientes,
// zevGetClientesI).
//
// The rules of the clients' accounts:
// - A client is one code of the suite, shared by every company; only active clients are
//   offered by the searches, but any client's code is answered.
// - The collector's route, calls and collection reports follow the collections' rules
//   (server/RutaCobros.cpp).
// - A client's open documents are the active charges in one currency whose balance is at least
//   a cent, oldest first: what a credit of that client and currency may be applied to.
// - A client belongs to at most one collector, and only a user marked as collector may be given
//   clients; giving a client to a collector takes it from the one it had. The search of the
//   collectors' portfolios offers active clients with the collector each has.

#include "server/Procedimientos.h"
#include "server/RutaCobros.h"
#include "server/Sesion.h"

namespace servidor {

namespace {

// zevSetClientes 'D': the client goes to the collector's portfolio (and leaves any other).
Tabla AsignarCobrador(Sesion& s, const Parametros& p)
{
    const QString cliente = p.texto(QStringLiteral("IdCliente")).trimmed();
    const QString usuario = p.texto(QStringLiteral("IdCobrador")).trimmed();
    const QVariant codigo = s.valor(QStringLiteral("SELECT CODIGO FROM sis.CLIENTES WHERE CODIGO = ?"), {cliente});
    if (!codigo.isValid())
        return Rechazo(QStringLiteral("No existe el cliente %1").arg(cliente));
    const Tabla cobrador = s.consulta(QStringLiteral("SELECT IdUsuario, EsCobrador FROM sis.Usuarios WHERE IdUsuario = ?"), {usuario});
    if (cobrador.filas.isEmpty())
        return Rechazo(QStringLiteral("No existe el usuario %1").arg(usuario));
    if (!cobrador.valor(0, QStringLiteral("EsCobrador")).toBool())
        return Rechazo(QStringLiteral("El usuario %1 no es cobrador").arg(usuario));
    // The codes as the catalogs spell them, whatever the letter case sent.
    s.modificar(QStringLiteral("UPDATE sis.CLIENTES SET IDCOBRADOR = ? WHERE CODIGO = ?"),
                {cobrador.valor(0, QStringLiteral("IdUsuario")), codigo});
    return Exito();
}

} // namespace

void RegistrarClientes(Registro& r)
{
    r.procedimiento("zevGetClientes")
        // The name of one client, by code.
        .consulta("I", "SELECT CODIGO, NOMBRE, NIT FROM sis.CLIENTES WHERE CODIGO = ?", {"IdCliente"})
        // Active clients whose name, code or NIT holds the text; an empty text lists them all.
        .consulta("04",
                  "SELECT CODIGO AS Codigo, NOMBRE AS Nombre, NIT AS Nit FROM sis.CLIENTES "
                  "WHERE ACTIVO = 1 AND (contiene(NOMBRE, ?1) OR contiene(CODIGO, ?1) OR contiene(NIT, ?1)) ORDER BY NOMBRE, CODIGO",
                  {"Consulta"})
        // A client's open documents in a currency; Abono is the amount to apply, 0 to begin with.
        .consulta("03",
                  "SELECT d.CXC_Transaccion AS CxC_Transaccion, COALESCE(t.DESCRIPCION, d.CXC_Transaccion) AS Descripcion, "
                  "d.Numero, d.Fecha, d.Saldo, 0.0 AS Abono, d.FelSerie, d.FelNumero "
                  "FROM emp.CXC_DOCUMENTOS d LEFT JOIN sis.CXC_TRANSACCIONES t ON t.CODIGO = d.CXC_Transaccion "
                  "WHERE d.IdCliente = ? AND d.IdMoneda = ? AND d.Tipo = 'C' AND d.Estado = 'A' AND d.Saldo >= 0.005 "
                  "ORDER BY d.Fecha, d.CXC_Transaccion, d.Numero",
                  {"IdCliente", "IdMoneda"})
        // The collectors' portfolios: active clients whose name holds the text ('K'; an empty
        // text lists them all) or starts with it ('L'), with the collector each has.
        .consulta("K",
                  "SELECT CODIGO, NOMBRE, IDCOBRADOR FROM sis.CLIENTES WHERE ACTIVO = 1 AND contiene(NOMBRE, ?) "
                  "ORDER BY NOMBRE, CODIGO",
                  {"Consulta"})
        .consulta("L",
                  "SELECT CODIGO, NOMBRE, IDCOBRADOR FROM sis.CLIENTES "
                  "WHERE ACTIVO = 1 AND contiene(SUBSTR(NOMBRE, 1, LENGTH(CAST(?1 AS TEXT))), ?1) ORDER BY NOMBRE, CODIGO",
                  {"Consulta"})
        // The collector's day (server/RutaCobros.cpp).
        .lee("M", {"FECHA", "TODOS", "SINDIA", "IDMONEDA", "IDCOBRADOR"}, RutaDelDia)
        .lee("02", {"Consulta", "FECHA", "TODOS", "SINDIA", "IDMONEDA", "IDCOBRADOR"}, BuscarEnLaCartera)
        .lee("N", {"IDCLIENTE", "IDMONEDA"}, DeudaDelCliente)
        .lee("O", {"IDCLIENTE"}, LlamadasDelCliente)
        .lee("P", {"FECHA", "IDMONEDA"}, CobrosConfirmados)
        .lee("Q", {"FECHA"}, LlamadasDelDia)
        .lee("R", {"FECHA", "IDMENSAJERO"}, RutaDeMensajero);
    r.procedimiento("zevSetClientes")
        // A client given to a collector.
        .escribe("D", {"IdCliente", "IdCobrador"}, AsignarCobrador)
        // A collection call (server/RutaCobros.cpp).
        .escribe("E", {"IDCLIENTE", "USUARIO", "NOTAS", "RESULTADO", "FECHA_RESULTADO", "IDMONEDA", "MONTO", "IDMENSAJERO"}, GrabarLlamada);
    // The client lookup dialog: as option '04'.
    r.procedimiento("zevGetClientesI")
        .consulta("A",
                  "SELECT CODIGO AS Codigo, NOMBRE AS Nombre, NIT AS Nit FROM sis.CLIENTES "
                  "WHERE ACTIVO = 1 AND (contiene(NOMBRE, ?1) OR contiene(CODIGO, ?1) OR contiene(NIT, ?1)) ORDER BY NOMBRE, CODIGO",
                  {"Consulta"});
}

} // namespace servidor
