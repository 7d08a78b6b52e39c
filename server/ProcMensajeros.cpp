// The messengers who go out to pick up the payments the clients confirm (zevGetMensajeros,
// zevSetMensajeros).
//
// The rules of the messengers:
// - A messenger has a number the server gives (one above the highest there is) and a name of
//   more than five characters; the identification, address, telephones and driving licence may
//   be left empty. No value is longer than 100 characters, and the blanks around a value are not
//   kept.
// - Every messenger keeps who created it and when, and who changed it last and when, as the
//   server's clock and the operator's user say.
// - A messenger is changed only when it exists; a refused command changes nothing.

#include "server/Guardado.h"
#include "server/Procedimientos.h"
#include "server/Sesion.h"

namespace servidor {

namespace {

constexpr int LargoMaximo = 100;
// The name needs more characters than this.
constexpr int NombreMinimo = 5;

// One of the messenger's values as kept: without the blanks around it; a Negativa when it is too
// long. `que` names it for the operator.
QString Valor(const Parametros& p, const char* nombre, const QString& que)
{
    const QString texto = p.texto(QString::fromLatin1(nombre)).trimmed();
    if (texto.size() > LargoMaximo)
        throw Negativa{QStringLiteral("%1 del mensajero tiene %2 caracteres; el máximo es %3").arg(que).arg(texto.size()).arg(LargoMaximo)};
    return texto;
}

struct Mensajero {
    QString nombre, identificacion, direccion, telefonos, licencia, usuario;
};

// What a saving command sends, checked.
Mensajero Leer(const Parametros& p)
{
    Mensajero m;
    m.nombre = Valor(p, "Nombre", QStringLiteral("El nombre"));
    if (m.nombre.size() <= NombreMinimo)
        throw Negativa{QStringLiteral("EL NOMBRE DEL MENSAJERO ES REQUISITO INDISPENSABLE")};
    m.identificacion = Valor(p, "Identificacion", QStringLiteral("La identificación"));
    m.direccion = Valor(p, "Direccion", QStringLiteral("La dirección"));
    m.telefonos = Valor(p, "Telefonos", QStringLiteral("El teléfono"));
    m.licencia = Valor(p, "Licencia", QStringLiteral("La licencia"));
    m.usuario = p.texto(QStringLiteral("IdUsuario")).trimmed();
    if (m.usuario.isEmpty())
        throw Negativa{QStringLiteral("Falta el usuario que graba el mensajero")};
    return m;
}

// zevSetMensajeros 'A': a new messenger; answers its number.
Tabla Crear(Sesion& s, const Parametros& p)
{
    const Mensajero m = Leer(p);
    const qint64 codigo = s.valor(QStringLiteral("SELECT COALESCE(MAX(IdMensajero), 0) + 1 FROM emp.MENSAJEROS")).toLongLong();
    s.modificar(QStringLiteral("INSERT INTO emp.MENSAJEROS (IdMensajero, Nombre, Identificacion, Direccion, Telefonos, Licencia, "
                               "IdUsuarioCrea, FechaCrea) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                {codigo, m.nombre, m.identificacion, m.direccion, m.telefonos, m.licencia, m.usuario, Sesion::Ahora()});
    return Fila({{QStringLiteral("Error"), QString()}, {QStringLiteral("IDMENSAJERO"), codigo}});
}

// zevSetMensajeros 'B': a messenger changed.
Tabla Cambiar(Sesion& s, const Parametros& p)
{
    const qint64 codigo = p.entero(QStringLiteral("IdMensajero"));
    if (!s.valor(QStringLiteral("SELECT 1 FROM emp.MENSAJEROS WHERE IdMensajero = ?"), {codigo}).isValid())
        return Rechazo(QStringLiteral("No existe el mensajero %1").arg(codigo));
    const Mensajero m = Leer(p);
    s.modificar(QStringLiteral("UPDATE emp.MENSAJEROS SET Nombre = ?, Identificacion = ?, Direccion = ?, Telefonos = ?, Licencia = ?, "
                               "IdUsuarioModifica = ?, FechaModifica = ? WHERE IdMensajero = ?"),
                {m.nombre, m.identificacion, m.direccion, m.telefonos, m.licencia, m.usuario, Sesion::Ahora(), codigo});
    return Exito();
}

} // namespace

void RegistrarMensajeros(Registro& r)
{
    r.procedimiento("zevGetMensajeros")
        // Every messenger, by name.
        .consulta("A", "SELECT IdMensajero AS IDMENSAJERO, Nombre AS NOMBRE FROM emp.MENSAJEROS ORDER BY Nombre, IdMensajero")
        // One messenger with its audit.
        .consulta("B",
                  "SELECT IdMensajero AS IDMENSAJERO, Nombre AS NOMBRE, Identificacion AS IDENTIFICACION, Direccion AS DIRECCION, "
                  "Telefonos AS TELEFONOS, Licencia AS LICENCIA, IdUsuarioCrea, FechaCrea, IdUsuarioModifica, FechaModifica "
                  "FROM emp.MENSAJEROS WHERE IdMensajero = ?",
                  {"IdMensajero"});
    r.procedimiento("zevSetMensajeros")
        .escribe("A", {"Nombre", "Identificacion", "Direccion", "Telefonos", "Licencia", "IdUsuario"}, Crear)
        .escribe("B", {"IdMensajero", "Nombre", "Identificacion", "Direccion", "Telefonos", "Licencia", "IdUsuario"}, Cambiar);
}

} // namespace servidor
