// The reasons for reversing a receivable document (zevGetCxCMotivosR, zevSetCxCMotivosR).
//
// The rules of the reasons:
// - A reason has a number the server gives (one above the highest there is), a description of 5
//   to 100 characters (blanks around it do not count, and are not kept) that no other reason has
//   in any letter case, and an active flag; a reversal is made under an active reason.
// - Every reason keeps who created it and when, and who changed it last and when, as the
//   server's clock and the operator's user say.
// - A reason is deleted only when no reversal names it; one that was used stays on record and
//   is deactivated instead.

#include "server/Guardado.h"
#include "server/Procedimientos.h"
#include "server/Sesion.h"

namespace servidor {

namespace {

constexpr int LargoMinimo = 5;
constexpr int LargoMaximo = 100;

// The description as kept: without the blanks around it; a Negativa when it is too short, too
// long, or another reason (not `propio`) already has it.
QString Descripcion(Sesion& s, const Parametros& p, qint64 propio)
{
    const QString texto = p.texto(QStringLiteral("MotivoReversion")).trimmed();
    if (texto.size() < LargoMinimo)
        throw Negativa{QStringLiteral("El largo minimo es de %1 caracteres").arg(LargoMinimo)};
    if (texto.size() > LargoMaximo)
        throw Negativa{QStringLiteral("La descripción del motivo tiene %1 caracteres; el máximo es %2").arg(texto.size()).arg(LargoMaximo)};
    const QVariant otro = s.valor(QStringLiteral("SELECT IdMotivoReversion FROM emp.CXC_MOTIVOS_REVERSION "
                                                 "WHERE LOWER(MotivoReversion) = LOWER(?) AND IdMotivoReversion <> ?"),
                                  {texto, propio});
    if (otro.isValid())
        throw Negativa{QStringLiteral("Ya existe el motivo %1 con la descripción \"%2\"").arg(otro.toLongLong()).arg(texto)};
    return texto;
}

// The active flag as sent: 0 or 1.
int Estado(const Parametros& p)
{
    const qint64 estado = p.entero(QStringLiteral("Estado"));
    if (estado != 0 && estado != 1)
        throw Negativa{QStringLiteral("El estado del motivo debe ser 0 (inactivo) o 1 (activo)")};
    return int(estado);
}

QString Usuario(const Parametros& p)
{
    const QString usuario = p.texto(QStringLiteral("IdUsuario")).trimmed();
    if (usuario.isEmpty())
        throw Negativa{QStringLiteral("Falta el usuario que graba el motivo")};
    return usuario;
}

// The reason a command names; a Negativa when there is none.
qint64 Existente(Sesion& s, const Parametros& p)
{
    const qint64 codigo = p.entero(QStringLiteral("IdMotivoReversion"));
    if (!s.valor(QStringLiteral("SELECT 1 FROM emp.CXC_MOTIVOS_REVERSION WHERE IdMotivoReversion = ?"), {codigo}).isValid())
        throw Negativa{QStringLiteral("No existe el motivo de reversión %1").arg(codigo)};
    return codigo;
}

// zevSetCxCMotivosR '01': a new reason.
Tabla Crear(Sesion& s, const Parametros& p)
{
    const QString descripcion = Descripcion(s, p, 0);
    const int estado = Estado(p);
    const QString usuario = Usuario(p);
    const qint64 codigo =
        s.valor(QStringLiteral("SELECT COALESCE(MAX(IdMotivoReversion), 0) + 1 FROM emp.CXC_MOTIVOS_REVERSION")).toLongLong();
    s.modificar(QStringLiteral("INSERT INTO emp.CXC_MOTIVOS_REVERSION (IdMotivoReversion, MotivoReversion, Estado, IdUsuarioCrea, "
                               "FechaCrea) VALUES (?, ?, ?, ?, ?)"),
                {codigo, descripcion, estado, usuario, Sesion::Ahora()});
    return Fila({{QStringLiteral("Error"), QString()}, {QStringLiteral("IdMotivoReversion"), codigo}});
}

// zevSetCxCMotivosR '02': a reason changed.
Tabla Cambiar(Sesion& s, const Parametros& p)
{
    const qint64 codigo = Existente(s, p);
    const QString descripcion = Descripcion(s, p, codigo);
    const int estado = Estado(p);
    const QString usuario = Usuario(p);
    s.modificar(QStringLiteral("UPDATE emp.CXC_MOTIVOS_REVERSION SET MotivoReversion = ?, Estado = ?, IdUsuarioModifica = ?, "
                               "FechaModifica = ? WHERE IdMotivoReversion = ?"),
                {descripcion, estado, usuario, Sesion::Ahora(), codigo});
    return Exito();
}

// zevSetCxCMotivosR '03': a reason deleted.
Tabla Eliminar(Sesion& s, const Parametros& p)
{
    const qint64 codigo = Existente(s, p);
    s.modificar(QStringLiteral("DELETE FROM emp.CXC_MOTIVOS_REVERSION WHERE IdMotivoReversion = ?"), {codigo});
    return Exito();
}

} // namespace

void RegistrarMotivos(Registro& r)
{
    r.procedimiento("zevGetCxCMotivosR")
        .consulta("01",
                  "SELECT IdMotivoReversion, MotivoReversion, Estado FROM emp.CXC_MOTIVOS_REVERSION "
                  "WHERE contiene(MotivoReversion, ?) ORDER BY MotivoReversion, IdMotivoReversion",
                  {"Consulta"})
        .consulta("02",
                  "SELECT MotivoReversion, Estado, IdUsuarioCrea, FechaCrea, IdUsuarioModifica, FechaModifica "
                  "FROM emp.CXC_MOTIVOS_REVERSION WHERE IdMotivoReversion = ?",
                  {"IdMotivoReversion"});
    r.procedimiento("zevSetCxCMotivosR")
        .escribe("01", {"MotivoReversion", "Estado", "IdUsuario"}, Crear)
        .escribe("02", {"IdMotivoReversion", "MotivoReversion", "Estado", "IdUsuario"}, Cambiar)
        .escribe("03", {"IdMotivoReversion"}, Eliminar);
}

} // namespace servidor
