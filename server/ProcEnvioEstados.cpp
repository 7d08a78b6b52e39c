// The statements of many clients at month end (zevEnvioEstados): the clients of a range of codes
// with the addresses their statements go to, and the log of the statements sent by e-mail.
//
// The rules:
// - The clients of the range are listed by code, both ends included, active or not (a client
//   made inactive may still owe); an empty end leaves that side of the range open.
// - Every message tried is logged, sent or failed, with the client, the statement's period (its
//   dates and currency, empty for every currency), the addresses, the mail server's answer (or
//   why it did not go), the user who sent it and the server's clock. The log is only added to:
//   a message sent again is a new row.
// - A run is a period: a client whose statement of that period has a row marked sent has had it;
//   one whose rows are all failures is a failure of that run.

#include "server/Guardado.h"
#include "server/Procedimientos.h"
#include "server/Sesion.h"

namespace servidor {

namespace {

// zevEnvioEstados 'R': one message tried, logged.
Tabla Registrar(Sesion& s, const Parametros& p)
{
    const QString cliente = p.texto(QStringLiteral("Cliente")).trimmed();
    const QString inicial = p.fecha(QStringLiteral("FechaInicial"));
    const QString final_ = p.fecha(QStringLiteral("FechaFinal"));
    const QString usuario = p.texto(QStringLiteral("IdUsuario")).trimmed();
    const qint64 enviado = p.entero(QStringLiteral("Enviado"));
    if (cliente.isEmpty())
        throw Negativa{QStringLiteral("Falta el cliente del envío")};
    if (inicial.isEmpty() || final_.isEmpty())
        throw Negativa{QStringLiteral("Faltan las fechas del estado de cuenta enviado")};
    if (usuario.isEmpty())
        throw Negativa{QStringLiteral("Falta el usuario que envía")};
    if (enviado != 0 && enviado != 1)
        throw Negativa{QStringLiteral("Enviado debe ser 0 (fallido) o 1 (enviado)")};
    if (!s.valor(QStringLiteral("SELECT 1 FROM sis.CLIENTES WHERE CODIGO = ?"), {cliente}).isValid())
        throw Negativa{QStringLiteral("No existe el cliente %1").arg(cliente)};
    const qint64 id = s.valor(QStringLiteral("SELECT COALESCE(MAX(IdEnvio), 0) + 1 FROM emp.ENVIOS_ESTADOS")).toLongLong();
    s.modificar(QStringLiteral("INSERT INTO emp.ENVIOS_ESTADOS (IdEnvio, Cliente, FechaInicial, FechaFinal, Moneda, Correo, Enviado, "
                               "Respuesta, IdUsuario, Fecha) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {id, cliente, inicial, final_, p.texto(QStringLiteral("Moneda")).trimmed(), p.texto(QStringLiteral("Correo")).trimmed(),
                 enviado, p.texto(QStringLiteral("Respuesta")), usuario, Sesion::Ahora()});
    return Fila({{QStringLiteral("Error"), QString()}, {QStringLiteral("IdEnvio"), id}});
}

} // namespace

void RegistrarEnvioEstados(Registro& r)
{
    r.procedimiento("zevEnvioEstados")
        // The clients of a range of codes, with their e-mail addresses.
        .consulta("C",
                  "SELECT CODIGO AS Codigo, NOMBRE AS Nombre, CORREO AS Correo FROM sis.CLIENTES "
                  "WHERE (?1 = '' OR CODIGO >= ?1) AND (?2 = '' OR CODIGO <= ?2) ORDER BY CODIGO",
                  {"ClienteInicial", "ClienteFinal"})
        // The log of a period's statements, in the order they were tried.
        .consulta("L",
                  "SELECT e.IdEnvio, e.Cliente, c.NOMBRE AS Nombre, e.Correo, e.Enviado, e.Respuesta, e.IdUsuario, e.Fecha "
                  "FROM emp.ENVIOS_ESTADOS e LEFT JOIN sis.CLIENTES c ON c.CODIGO = e.Cliente "
                  "WHERE e.FechaInicial = ?1 AND e.FechaFinal = ?2 AND e.Moneda = ?3 ORDER BY e.IdEnvio",
                  {"FechaInicial", "FechaFinal", "Moneda"})
        .escribe("R", {"Cliente", "FechaInicial", "FechaFinal", "Moneda", "Correo", "Enviado", "Respuesta", "IdUsuario"}, Registrar);
}

} // namespace servidor
