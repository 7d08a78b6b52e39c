// Users, the login, permissions, the menu and favourites (zevGetUsuarios, zevSetUsuarios,
// zevPermisos, zevGetMenu, zevSetMenu).
//
// The rules of access:
// - A user logs in to a module with the password kept as a salted slow hash; an inactive user,
//   or one without the module, is refused.
// - An active administrator may open every option; any other active user the options granted,
//   and the change of the own password. A special right inside an option is granted apart.
// - A favourite belongs to one user; its number never meets a menu option's, so removing a
//   favourite by number can only remove a favourite.

#include "server/Claves.h"
#include "server/Procedimientos.h"
#include "server/Sesion.h"

namespace servidor {

namespace {

// The options a user may open: an active administrator any; an active user those granted.
// ?1 is the user; `m` the menu row.
const char* const OpcionPermitida = R"SQL(
    EXISTS (SELECT 1 FROM sis.Usuarios u WHERE u.IdUsuario = ?1 AND u.Activo = 1
            AND (u.Administrador = 1
                 OR EXISTS (SELECT 1 FROM sis.Permisos x
                            WHERE x.IdUsuario = u.IdUsuario AND x.IdMenu = m.IdMenu AND x.Especial = '')))
)SQL";

// The password change of the operator's own password is open to every active user.
const char* const CambioDeClave = "ZZZ";

// zevGetUsuarios '03': the login of a user into a module.
Tabla IniciarSesion(Sesion& s, const Parametros& p)
{
    auto respuesta = [](const QString& error, const QString& nombre, qlonglong cambiar) {
        return Fila({{QStringLiteral("Error"), error}, {QStringLiteral("Usuario"), nombre},
                     {QStringLiteral("ResetPassword"), cambiar}});
    };
    const QString usuario = p.texto(QStringLiteral("IdUsuario"));
    const QString modulo = p.texto(QStringLiteral("Modulo"));
    const Tabla u = s.consulta(QStringLiteral("SELECT Nombre, Clave, ResetPassword, Activo FROM sis.Usuarios WHERE IdUsuario = ?"),
                               {usuario});
    if (u.filas.isEmpty())
        return respuesta(QStringLiteral("El usuario %1 no existe").arg(usuario), QString(), 0);
    if (!ClaveCorrecta(u.valor(0, QStringLiteral("Clave")).toString(), p.texto(QStringLiteral("Contrasena"))))
        return respuesta(QStringLiteral("Contraseña incorrecta"), QString(), 0);
    if (!u.valor(0, QStringLiteral("Activo")).toBool())
        return respuesta(QStringLiteral("El usuario %1 está inactivo").arg(usuario), QString(), 0);
    const bool conModulo =
        s.valor(QStringLiteral("SELECT COUNT(*) FROM sis.UsuariosModulos WHERE IdUsuario = ? AND IdModulo = ?"),
                {usuario, modulo})
            .toLongLong() > 0;
    if (!conModulo)
        return respuesta(QStringLiteral("El usuario %1 no tiene acceso al modulo %2").arg(usuario, modulo), QString(), 0);
    return respuesta(QString(), u.valor(0, QStringLiteral("Nombre")).toString(),
                     u.valor(0, QStringLiteral("ResetPassword")).toBool() ? 1 : 0);
}

// zevSetUsuarios '02': a user changes the own password. ERROR 0: the current one is wrong.
Tabla CambiarClave(Sesion& s, const Parametros& p)
{
    const QString usuario = p.texto(QStringLiteral("IdUsuario"));
    const QVariant hash = s.valor(QStringLiteral("SELECT Clave FROM sis.Usuarios WHERE IdUsuario = ? AND Activo = 1"), {usuario});
    if (!hash.isValid() || !ClaveCorrecta(hash.toString(), p.texto(QStringLiteral("Clave"))))
        return Fila({{QStringLiteral("ERROR"), qlonglong(0)}});
    const QString nueva = p.texto(QStringLiteral("Nueva"));
    if (nueva.isEmpty())
        throw ErrorServidor(QStringLiteral("La nueva clave no puede quedar vacía"));
    s.modificar(QStringLiteral("UPDATE sis.Usuarios SET Clave = ?, ResetPassword = 0, FechaClave = ? WHERE IdUsuario = ?"),
                {HashClave(nueva), Sesion::Ahora(), usuario});
    return Fila({{QStringLiteral("ERROR"), qlonglong(1)}});
}

// zevSetUsuarios 'B': marks a user as collector.
Tabla MarcarCobrador(Sesion& s, const Parametros& p)
{
    const QString usuario = p.texto(QStringLiteral("IdUsuario")).trimmed();
    // Only an active user becomes a collector; an unknown one is refused like any other refusal.
    const Tabla u = s.consulta(QStringLiteral("SELECT Activo FROM sis.Usuarios WHERE IdUsuario = ?"), {usuario});
    if (u.filas.isEmpty())
        return Rechazo(QStringLiteral("El usuario %1 no existe").arg(usuario));
    if (!u.valor(0, QStringLiteral("Activo")).toBool())
        return Rechazo(QStringLiteral("El usuario %1 está inactivo: no puede ser cobrador").arg(usuario));
    s.modificar(QStringLiteral("UPDATE sis.Usuarios SET EsCobrador = 1 WHERE IdUsuario = ?"), {usuario});
    return Exito();
}

// zevPermisos: may the user open the option? ERROR not 0: allowed.
Tabla Permiso(Sesion& s, const Parametros& p)
{
    const QString usuario = p.texto(QStringLiteral("Usuario"));
    const QString opcion = p.texto(QStringLiteral("IdMenu"));
    const QString especial = p.texto(QStringLiteral("Especial"));
    const Tabla u = s.consulta(QStringLiteral("SELECT Administrador FROM sis.Usuarios WHERE IdUsuario = ? AND Activo = 1"), {usuario});
    bool permitido = false;
    if (!u.filas.isEmpty()) {
        permitido = u.valor(0, QStringLiteral("Administrador")).toBool() ||
                    (especial.isEmpty() && opcion.compare(QLatin1String(CambioDeClave), Qt::CaseInsensitive) == 0) ||
                    s.valor(QStringLiteral("SELECT COUNT(*) FROM sis.Permisos WHERE IdUsuario = ? AND IdMenu = ? AND Especial = ?"),
                            {usuario, opcion, especial})
                            .toLongLong() > 0;
    }
    return Fila({{QStringLiteral("ERROR"), qlonglong(permitido ? 1 : 0)}});
}

// zevGetMenu 'B': the options of a group the user may open; group "FV", the user's favourites
// (numbered by the favourite, which is what removing one takes).
Tabla OpcionesDeGrupo(Sesion& s, const Parametros& p)
{
    const QString grupo = p.texto(QStringLiteral("IdPadre"));
    QVariantList valores{p.texto(QStringLiteral("IdUsuario")), p.texto(QStringLiteral("IdModulo"))};
    if (grupo.compare(QLatin1String("FV"), Qt::CaseInsensitive) == 0)
        return s.consulta(QStringLiteral("SELECT f.IdTabla, m.IdMenu, m.Nombre FROM sis.Favoritos f "
                                         "JOIN sis.Menu m ON m.IdTabla = f.IdMenuTabla "
                                         "WHERE f.IdUsuario = ?1 AND m.IdModulo = ?2 AND ") +
                              QLatin1String(OpcionPermitida) + QStringLiteral(" ORDER BY m.Nombre"),
                          valores);
    valores << grupo;
    return s.consulta(QStringLiteral("SELECT m.IdTabla, m.IdMenu, m.Nombre FROM sis.Menu m "
                                     "WHERE m.IdModulo = ?2 AND m.IdPadre = ?3 AND ") +
                          QLatin1String(OpcionPermitida) + QStringLiteral(" ORDER BY m.Orden, m.IdMenu"),
                      valores);
}

// zevSetMenu 'A': adds an option to the user's favourites (once).
Tabla AgregarFavorito(Sesion& s, const Parametros& p)
{
    const qint64 opcion = p.entero(QStringLiteral("IdTabla"));
    if (!s.valor(QStringLiteral("SELECT IdTabla FROM sis.Menu WHERE IdTabla = ? AND IdPadre IS NOT NULL"), {opcion}).isValid())
        throw ErrorServidor(QStringLiteral("La opción de menú %1 no existe").arg(opcion));
    s.modificar(QStringLiteral("INSERT OR IGNORE INTO sis.Favoritos (IdUsuario, IdMenuTabla) VALUES (?, ?)"),
                {p.texto(QStringLiteral("IdUsuario")), opcion});
    return Exito();
}

// zevSetMenu 'B': removes a favourite by its number.
Tabla QuitarFavorito(Sesion& s, const Parametros& p)
{
    s.modificar(QStringLiteral("DELETE FROM sis.Favoritos WHERE IdTabla = ?"), {p.entero(QStringLiteral("IdTabla"))});
    return Exito();
}

} // namespace

void RegistrarSeguridad(Registro& r)
{
    r.procedimiento("zevGetUsuarios")
        .lee("03", {"IdUsuario", "Contrasena", "Modulo"}, IniciarSesion)
        // Users that can be given access to something.
        .consulta("C", "SELECT IdUsuario, Nombre FROM sis.Usuarios WHERE Activo = 1 ORDER BY Nombre")
        // Users that can be made collectors.
        .consulta("G", "SELECT IdUsuario AS IDUSUARIO, Nombre AS NOMBRE FROM sis.Usuarios WHERE Activo = 1 AND EsCobrador = 0 ORDER BY Nombre")
        // The collectors.
        .consulta("H", "SELECT IdUsuario AS IDUSUARIO, Nombre AS NOMBRE FROM sis.Usuarios WHERE EsCobrador = 1 ORDER BY Nombre");
    r.procedimiento("zevSetUsuarios").escribe("02", {"IdUsuario", "Clave", "Nueva"}, CambiarClave).escribe("B", {"IdUsuario"}, MarcarCobrador);
    r.procedimiento("zevPermisos").lee(SinOpcion, {"Usuario", "IdMenu", "Especial"}, Permiso);
    r.procedimiento("zevGetMenu")
        // The groups of a module.
        .consulta("A", "SELECT IdMenu, Nombre FROM sis.Menu WHERE IdModulo = ? AND IdPadre IS NULL ORDER BY Orden, IdMenu", {"IdModulo"})
        .lee("B", {"IdPadre", "IdUsuario", "IdModulo"}, OpcionesDeGrupo)
        // Options of any group whose name or code holds the text.
        .consulta("C",
                  "SELECT IdTabla, IdMenu, Nombre FROM sis.Menu "
                  "WHERE IdModulo = ?1 AND IdPadre IS NOT NULL AND (contiene(Nombre, ?2) OR contiene(IdMenu, ?2)) ORDER BY Nombre",
                  {"IdModulo", "Consulta"});
    r.procedimiento("zevSetMenu").escribe("A", {"IdUsuario", "IdTabla"}, AgregarFavorito).escribe("B", {"IdTabla"}, QuitarFavorito);
}

} // namespace servidor
