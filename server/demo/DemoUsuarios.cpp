// The demo company, its users: "sys" allowed everything, "cajero" the cashier's options and
// "cobrador" the collector's, all with the password "demo"; and the menu of the module.

#include "server/Claves.h"
#include "server/Demo.h"
#include "server/demo/DemoComun.h"

namespace servidor {

// The module row uses INSERT OR IGNORE, so an existing 'IK' is left alone. The menu rows use plain
// INSERT.
void CargarMenuCobros(Sesion& s)
{
    struct Entrada {
        const char* codigo;
        const char* grupo;
        const char* nombre;
    };
    // The groups come first with no parent, then their options. Array position becomes Orden 1, 2,
    // …, so reordering the array reorders the menu. The codes are the ones CrearUsuarios grants.
    static const Entrada menu[] = {
        {"KC", nullptr, "Catalogos"},
        {"KM", nullptr, "Movimientos"},
        {"KR", nullptr, "Reportes"},
        {"KS", nullptr, "Sistema"},
        {"XA", nullptr, "Usuario"},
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
        {"KM9", "KM", "Estado de Cuenta Bancario"},
        {"KR0", "KR", "Cobros Confirmados"},
        {"KR1", "KR", "Llamadas"},
        {"KR2", "KR", "Ruta de Mensajeros"},
        {"KR3", "KR", "Estado de Cuenta"},
        {"KR4", "KR", "Saldos por Antiguedad"},
        {"KR5", "KR", "Detalle de Movimientos"},
        {"KR6", "KR", "Reporte de Recibos"},
        {"KR7", "KR", "Envio de Estados de Cuenta"},
        {"KS1", "KS", "Respaldar Empresa"},
    };
    s.modificar(QStringLiteral("INSERT OR IGNORE INTO sis.Modulos (IdModulo, Nombre) VALUES ('IK', 'Brevaluxion Cobros')"));
    int orden = 0;
    // A null grupo is stored as NULL IdPadre, which marks a top-level entry.
    for (const Entrada& e : menu)
        s.modificar(QStringLiteral("INSERT INTO sis.Menu (IdModulo, IdMenu, IdPadre, Nombre, Orden) VALUES ('IK', ?, ?, ?, ?)"),
                    {QString::fromUtf8(e.codigo), e.grupo ? QVariant(QString::fromUtf8(e.grupo)) : QVariant(),
                     QString::fromUtf8(e.nombre), ++orden});
}

namespace demo {

// Users: sys allowed everything, cajero the cashier's options (receipts and their bulk load
// from a workbook, the bank's statement among them), cobrador the collector's.
void CrearUsuarios(Sesion& s, const QString& ahora)
{
    struct UsuarioDemo {
        const char* id;
        const char* nombre;
        bool administrador;
        bool cobrador;
        QStringList opciones;
    };
    // sys has no explicit Permisos rows: it relies on its administrador flag. The cobrador flag is
    // set only for the collector.
    const UsuarioDemo usuarios[] = {
        {"sys", "Administrador del Sistema", true, false, {}},
        {"cajero", "Cajero General", false, false,
         {QStringLiteral("KM2"), QStringLiteral("KM4"), QStringLiteral("KM5"), QStringLiteral("KM6"), QStringLiteral("KM8"),
          QStringLiteral("KM9"), QStringLiteral("KR3"), QStringLiteral("KR6")}},
        {"cobrador", "Cobrador de Ruta", false, true,
         {QStringLiteral("KM0"), QStringLiteral("KR0"), QStringLiteral("KR1"), QStringLiteral("KR2"), QStringLiteral("KR3")}},
    };
    for (const UsuarioDemo& u : usuarios) {
        const QString id = QString::fromUtf8(u.id);
        // Every user stores the hash that HashClave makes of "demo". FechaClave and FechaCrea both
        // take the same ahora.
        s.modificar(QStringLiteral("INSERT INTO sis.Usuarios (IdUsuario, Nombre, Clave, Administrador, EsCobrador, FechaClave, FechaCrea) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                    {id, QString::fromUtf8(u.nombre), HashClave(QStringLiteral("demo")), u.administrador,
                     u.cobrador, ahora, ahora});
        // Each user is linked to module 'IK', and only then granted its options.
        s.modificar(QStringLiteral("INSERT INTO sis.UsuariosModulos (IdUsuario, IdModulo) VALUES (?, 'IK')"), {id});
        for (const QString& opcion : u.opciones)
            s.modificar(QStringLiteral("INSERT INTO sis.Permisos (IdUsuario, IdMenu) VALUES (?, ?)"), {id, opcion});
    }
    // Sets which users may issue which series: the cashier RC, RD and NC, the collector only RC.
    s.script(QStringLiteral("INSERT INTO sis.CXC_TRANSACCIONES_USUARIOS (CODIGO, USUARIO) VALUES "
                            "('RC', 'cajero'), ('RD', 'cajero'), ('NC', 'cajero'), ('RC', 'cobrador')"));
}

} // namespace demo
} // namespace servidor
