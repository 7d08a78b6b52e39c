// Data folders made by other versions of the program: older catalogs are brought up to date when
// a session opens them, rows kept, into exactly the schema a new catalog has; newer ones are
// refused with a clear text.
#include "server/Demo.h"
#include "server/Esquema.h"
#include "server/Sesion.h"
#include "server/Tabla.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <sqlite3.h>

namespace {

// The two catalogs exactly as the first version of the program made them (comments left out).
const char* const EmpresaVersion1 =
    "CREATE TABLE SYSDATA (NOMCORP TEXT NOT NULL, NOMCOMERCIAL TEXT NOT NULL DEFAULT '', NIT TEXT NOT NULL DEFAULT "
    "'', DIR1 TEXT NOT NULL DEFAULT '', DIR2 TEXT NOT NULL DEFAULT '', TEL TEXT NOT NULL DEFAULT '', WEB TEXT NOT "
    "NULL DEFAULT '', PAIS TEXT NOT NULL DEFAULT 'GT', MONEDA_VENTA TEXT NOT NULL, LOGO_INDEX INTEGER NOT NULL "
    "DEFAULT 1, LOGO BLOB, ContaFormatoCuentas TEXT, IKVER TEXT NOT NULL DEFAULT '');\n"
    "CREATE TABLE Parametros (Parametro TEXT NOT NULL PRIMARY KEY COLLATE NOCASE, Valor TEXT, Descripcion TEXT NOT "
    "NULL DEFAULT '');\n"
    "CREATE TABLE Monedas (IdMoneda TEXT NOT NULL PRIMARY KEY COLLATE NOCASE, Descripcion TEXT NOT NULL, Simbolo TEXT "
    "NOT NULL DEFAULT '', EsBase BIT NOT NULL DEFAULT 0, Tasa REAL NOT NULL DEFAULT 1, Activa BIT NOT NULL DEFAULT "
    "1);\n"
    "CREATE TABLE ContaCuentas (IdCuenta TEXT NOT NULL PRIMARY KEY, Cuenta TEXT NOT NULL, TipoCuenta TEXT NOT NULL "
    "DEFAULT '', Nivel INTEGER NOT NULL DEFAULT 1, Detalle BIT NOT NULL DEFAULT 0, Activa BIT NOT NULL DEFAULT 1);\n"
    "CREATE TABLE VENDEDORES (IdVendedor TEXT NOT NULL PRIMARY KEY COLLATE NOCASE, Nombre TEXT NOT NULL, Telefono "
    "TEXT NOT NULL DEFAULT '', Activo BIT NOT NULL DEFAULT 1);\n"
    "CREATE TABLE CAJAS_CONCEPTOS (Codigo INTEGER PRIMARY KEY, Descripcion TEXT NOT NULL, Activo BIT NOT NULL DEFAULT "
    "1);\n"
    "CREATE TABLE BANCOS_CUENTAS (IdBancoCuenta INTEGER PRIMARY KEY, IdBanco INTEGER NOT NULL, Cuenta TEXT NOT NULL, "
    "Nombre TEXT NOT NULL DEFAULT '', IdMoneda TEXT NOT NULL COLLATE NOCASE, IdCuentaContable TEXT NOT NULL DEFAULT "
    "'', Activa BIT NOT NULL DEFAULT 1);\n"
    "CREATE TABLE BANCOS_MOVIMIENTOS (IdTabla INTEGER PRIMARY KEY, Transaccion TEXT NOT NULL, IdBancoCuenta INTEGER "
    "NOT NULL, Numero TEXT NOT NULL DEFAULT '', Fecha DATE NOT NULL, IdMoneda TEXT NOT NULL COLLATE NOCASE, Valor "
    "MONEY NOT NULL DEFAULT 0, vEfectivo MONEY NOT NULL DEFAULT 0, vCheques MONEY NOT NULL DEFAULT 0, Estado TEXT NOT "
    "NULL DEFAULT 'P', Descripcion TEXT NOT NULL DEFAULT '', IdUsuarioCrea TEXT NOT NULL DEFAULT '', FechaCrea "
    "DATETIME NOT NULL, IdUsuarioConcilia TEXT, FechaConcilia DATETIME);\n"
    "CREATE INDEX BANCOS_MOVIMIENTOS_CUENTA ON BANCOS_MOVIMIENTOS (IdBancoCuenta, Fecha);\n"
    "CREATE TABLE CXC_DOCUMENTOS (CXC_Transaccion TEXT NOT NULL COLLATE NOCASE, Numero INTEGER NOT NULL, Tipo TEXT "
    "NOT NULL, IdCliente TEXT NOT NULL COLLATE NOCASE, Fecha DATE NOT NULL, Vence DATE NOT NULL, IdMoneda TEXT NOT "
    "NULL COLLATE NOCASE, Valor MONEY NOT NULL, Saldo MONEY NOT NULL, Postfechado MONEY NOT NULL DEFAULT 0, "
    "Descripcion TEXT NOT NULL DEFAULT '', IdConcepto INTEGER, IdVendedor TEXT COLLATE NOCASE, FelSerie TEXT NOT NULL "
    "DEFAULT '', FelNumero TEXT NOT NULL DEFAULT '', Contrasena INTEGER, Fecha_Contrasena DATE, IdUsuarioContrasena "
    "TEXT, Estado TEXT NOT NULL DEFAULT 'A', IdUsuarioCrea TEXT NOT NULL DEFAULT '', FechaCrea DATETIME NOT NULL, "
    "IdUsuarioAnula TEXT, FechaAnula DATETIME, PRIMARY KEY (CXC_Transaccion, Numero));\n"
    "CREATE INDEX CXC_DOCUMENTOS_CLIENTE ON CXC_DOCUMENTOS (IdCliente, IdMoneda);\n"
    "CREATE INDEX CXC_DOCUMENTOS_FECHA ON CXC_DOCUMENTOS (Fecha);\n"
    "CREATE TABLE CXC_ABONOS (IdTabla INTEGER PRIMARY KEY, CXC_Transaccion TEXT NOT NULL COLLATE NOCASE, Numero "
    "INTEGER NOT NULL, CXC_Transaccion_Abo TEXT NOT NULL COLLATE NOCASE, Numero_Abo INTEGER NOT NULL, Valor MONEY NOT "
    "NULL, Fecha DATE NOT NULL, IdUsuario TEXT NOT NULL DEFAULT '', FechaCrea DATETIME NOT NULL);\n"
    "CREATE INDEX CXC_ABONOS_ORIGEN ON CXC_ABONOS (CXC_Transaccion, Numero);\n"
    "CREATE INDEX CXC_ABONOS_DESTINO ON CXC_ABONOS (CXC_Transaccion_Abo, Numero_Abo);\n"
    "CREATE TABLE RECIBOS (CXC_Transaccion TEXT NOT NULL COLLATE NOCASE, Numero INTEGER NOT NULL, IdBancoCuenta "
    "INTEGER, Boleta INTEGER NOT NULL DEFAULT 0, BoletaString TEXT NOT NULL DEFAULT '', FechaBoleta DATE, TasaConta "
    "REAL NOT NULL DEFAULT 0, Efectivo MONEY NOT NULL DEFAULT 0, Cheques MONEY NOT NULL DEFAULT 0, NuevaBoleta TEXT "
    "NOT NULL DEFAULT 'N', IgnoraBoleta TEXT NOT NULL DEFAULT 'N', IdMovBanco INTEGER, PRIMARY KEY (CXC_Transaccion, "
    "Numero));\n"
    "CREATE INDEX RECIBOS_DEPOSITO ON RECIBOS (IdMovBanco);\n"
    "CREATE TABLE RECIBOS_EFECTIVO (IdTabla INTEGER PRIMARY KEY, CXC_Transaccion TEXT NOT NULL COLLATE NOCASE, Numero "
    "INTEGER NOT NULL, IdMoneda TEXT NOT NULL COLLATE NOCASE, Valor MONEY NOT NULL, Tasa REAL NOT NULL, Total MONEY "
    "NOT NULL);\n"
    "CREATE INDEX RECIBOS_EFECTIVO_RECIBO ON RECIBOS_EFECTIVO (CXC_Transaccion, Numero);\n"
    "CREATE TABLE RECIBOS_CHEQUES (IdTabla INTEGER PRIMARY KEY, CXC_Transaccion TEXT NOT NULL COLLATE NOCASE, Numero "
    "INTEGER NOT NULL, IdMoneda TEXT NOT NULL COLLATE NOCASE, Banco TEXT NOT NULL, Numero_Ex TEXT NOT NULL, Valor "
    "MONEY NOT NULL, Tasa REAL NOT NULL, Total MONEY NOT NULL, Rechazado BIT NOT NULL DEFAULT 0, IdMotivoRechazo "
    "INTEGER, FechaRechazo DATE, NumeroBanco TEXT, NumeroCobro TEXT, IdUsuarioRechazo TEXT, FechaOpRechazo DATETIME);\n"
    "CREATE INDEX RECIBOS_CHEQUES_RECIBO ON RECIBOS_CHEQUES (CXC_Transaccion, Numero);\n"
    "CREATE TABLE CXC_MOTIVOS_REVERSION (IdMotivoReversion INTEGER PRIMARY KEY, MotivoReversion TEXT NOT NULL, Estado "
    "BIT NOT NULL DEFAULT 1, IdUsuarioCrea TEXT, FechaCrea DATETIME, IdUsuarioModifica TEXT, FechaModifica DATETIME);\n"
    "CREATE TABLE CENTROS_DESPACHO (idCD INTEGER PRIMARY KEY, CentroDespacho TEXT NOT NULL);\n"
    "CREATE TABLE TIPOS_PAGO (IdTipoPago INTEGER PRIMARY KEY, TipoPago TEXT NOT NULL);\n"
    "CREATE TABLE DESPACHOS (Numero INTEGER PRIMARY KEY, idCD INTEGER NOT NULL, Fecha DATE NOT NULL, Piloto TEXT NOT "
    "NULL DEFAULT '', Vehiculo TEXT NOT NULL DEFAULT '', Estado TEXT NOT NULL DEFAULT 'P');\n"
    "CREATE TABLE DESPACHOS_DOCUMENTOS (Despacho INTEGER NOT NULL, CXC_Transaccion TEXT NOT NULL COLLATE NOCASE, "
    "Numero INTEGER NOT NULL, IdTipoPago INTEGER NOT NULL, PRIMARY KEY (Despacho, CXC_Transaccion, Numero));\n"
    "CREATE TABLE MENSAJEROS (IdMensajero INTEGER PRIMARY KEY, Nombre TEXT NOT NULL, Identificacion TEXT NOT NULL "
    "DEFAULT '', Direccion TEXT NOT NULL DEFAULT '', Telefonos TEXT NOT NULL DEFAULT '', Licencia TEXT NOT NULL "
    "DEFAULT '', IdUsuarioCrea TEXT, FechaCrea DATETIME, IdUsuarioModifica TEXT, FechaModifica DATETIME);\n"
    "CREATE TABLE LLAMADAS (IdTabla INTEGER PRIMARY KEY, IdCliente TEXT NOT NULL COLLATE NOCASE, Usuario TEXT NOT "
    "NULL, Fecha DATETIME NOT NULL, Notas TEXT NOT NULL, Resultado TEXT NOT NULL, Fecha_Resultado DATE NOT NULL, "
    "IdMoneda TEXT NOT NULL DEFAULT '', Monto MONEY NOT NULL DEFAULT 0, IdMensajero INTEGER NOT NULL DEFAULT 0);\n"
    "CREATE INDEX LLAMADAS_CLIENTE ON LLAMADAS (IdCliente, Fecha);\n"
    "CREATE INDEX LLAMADAS_RESULTADO ON LLAMADAS (Fecha_Resultado);\n"
    "CREATE TABLE RESOLUCIONES_HN (IdResolucionHN INTEGER PRIMARY KEY, Serie TEXT NOT NULL COLLATE NOCASE, Tipo TEXT "
    "NOT NULL, Establecimiento TEXT NOT NULL DEFAULT '', PEmision TEXT NOT NULL DEFAULT '', CodigoDoc TEXT NOT NULL "
    "DEFAULT '', Inicial INTEGER NOT NULL, Final INTEGER NOT NULL, Alarma1 INTEGER NOT NULL DEFAULT 0, FechaInicial "
    "DATE NOT NULL, FechaFinal DATE NOT NULL, Alarma2 INTEGER NOT NULL DEFAULT 0, CAI TEXT NOT NULL, Estado INTEGER "
    "NOT NULL DEFAULT 1, UltimoEmitido INTEGER NOT NULL DEFAULT 0, IdUsuarioCrea TEXT, FechaCrea DATETIME, "
    "IdUsuarioModifica TEXT, FechaModifica DATETIME);\n";

// The system catalog as the first version made it; seeding sqlite_sequence at 1000000 makes the
// first favourite of an untouched folder get IdTabla 1000001, so the upgrade must keep that
// counter.
const char* const SistemaVersion1 =
    "CREATE TABLE MONEDAS (CODIGO TEXT NOT NULL PRIMARY KEY COLLATE NOCASE, MONEDA TEXT NOT NULL, SIMBOLO TEXT NOT "
    "NULL DEFAULT '');\n"
    "CREATE TABLE BANCOS (Codigo INTEGER PRIMARY KEY, Nombre TEXT NOT NULL, Activo BIT NOT NULL DEFAULT 1);\n"
    "CREATE TABLE CLIENTES (CODIGO TEXT NOT NULL PRIMARY KEY COLLATE NOCASE, NOMBRE TEXT NOT NULL, NIT TEXT NOT NULL "
    "DEFAULT '', DIRECCION TEXT NOT NULL DEFAULT '', TELEFONO TEXT NOT NULL DEFAULT '', CORREO TEXT NOT NULL DEFAULT "
    "'', PAGOS TEXT NOT NULL DEFAULT '', DIAS INTEGER NOT NULL DEFAULT 0, LIMITE MONEY NOT NULL DEFAULT 0, IDVENDEDOR "
    "TEXT COLLATE NOCASE, IDCOBRADOR TEXT COLLATE NOCASE, DIA_PAGO INTEGER NOT NULL DEFAULT 0, INTERNO BIT NOT NULL "
    "DEFAULT 0, JURIDICO BIT NOT NULL DEFAULT 0, ACTIVO BIT NOT NULL DEFAULT 1, IdUsuarioCrea TEXT, FechaCrea "
    "DATETIME);\n"
    "CREATE INDEX CLIENTES_COBRADOR ON CLIENTES (IDCOBRADOR);\n"
    "CREATE TABLE Usuarios (IdUsuario TEXT NOT NULL PRIMARY KEY COLLATE NOCASE, Nombre TEXT NOT NULL, Clave TEXT NOT "
    "NULL, ResetPassword BIT NOT NULL DEFAULT 0, Activo BIT NOT NULL DEFAULT 1, Administrador BIT NOT NULL DEFAULT 0, "
    "EsCobrador BIT NOT NULL DEFAULT 0, Correo TEXT NOT NULL DEFAULT '', LastLogin DATETIME, FechaClave DATETIME, "
    "FechaCrea DATETIME);\n"
    "CREATE TABLE Modulos (IdModulo TEXT NOT NULL PRIMARY KEY COLLATE NOCASE, Nombre TEXT NOT NULL);\n"
    "CREATE TABLE UsuariosModulos (IdUsuario TEXT NOT NULL COLLATE NOCASE, IdModulo TEXT NOT NULL COLLATE NOCASE, "
    "PRIMARY KEY (IdUsuario, IdModulo));\n"
    "CREATE TABLE Menu (IdTabla INTEGER PRIMARY KEY, IdModulo TEXT NOT NULL COLLATE NOCASE, IdMenu TEXT NOT NULL "
    "COLLATE NOCASE, IdPadre TEXT COLLATE NOCASE, Nombre TEXT NOT NULL, Orden INTEGER NOT NULL DEFAULT 0, UNIQUE "
    "(IdModulo, IdMenu));\n"
    "CREATE TABLE Permisos (IdUsuario TEXT NOT NULL COLLATE NOCASE, IdMenu TEXT NOT NULL COLLATE NOCASE, Especial "
    "TEXT NOT NULL DEFAULT '' COLLATE NOCASE, PRIMARY KEY (IdUsuario, IdMenu, Especial));\n"
    "CREATE TABLE Favoritos (IdTabla INTEGER PRIMARY KEY AUTOINCREMENT, IdUsuario TEXT NOT NULL COLLATE NOCASE, "
    "IdMenuTabla INTEGER NOT NULL, UNIQUE (IdUsuario, IdMenuTabla));\n"
    "INSERT INTO sqlite_sequence (name, seq) VALUES ('Favoritos', 1000000);\n"
    "CREATE TABLE CXC_TRANSACCIONES (CODIGO TEXT NOT NULL PRIMARY KEY COLLATE NOCASE, DESCRIPCION TEXT NOT NULL, Tipo "
    "TEXT NOT NULL DEFAULT 'C', TipoCorrelativo TEXT NOT NULL DEFAULT 'A', Correlativo INTEGER NOT NULL DEFAULT 0, "
    "IdMoneda TEXT NOT NULL COLLATE NOCASE, Serie TEXT NOT NULL DEFAULT '', TIPO2 TEXT NOT NULL DEFAULT 'F', "
    "AfectaComisiones TEXT NOT NULL DEFAULT 'N', FORMA INTEGER NOT NULL DEFAULT 1, Impuesto TEXT NOT NULL DEFAULT "
    "'S', IdCuenta TEXT NOT NULL DEFAULT '', IdCuentaIVA TEXT NOT NULL DEFAULT '', IdCuentaClientes TEXT NOT NULL "
    "DEFAULT '', RazonSocial TEXT NOT NULL DEFAULT '', DireccionRS TEXT NOT NULL DEFAULT '', NombreComercial TEXT NOT "
    "NULL DEFAULT '', Direccion TEXT NOT NULL DEFAULT '', Departamento TEXT NOT NULL DEFAULT '', Municipio TEXT NOT "
    "NULL DEFAULT '', Nit TEXT NOT NULL DEFAULT '', FACE TEXT NOT NULL DEFAULT 'N', IdTipoE TEXT NOT NULL DEFAULT '', "
    "FESVCodigoEstablecimiento TEXT NOT NULL DEFAULT '', FESVCodigoPOS TEXT NOT NULL DEFAULT '', FESVZip TEXT NOT "
    "NULL DEFAULT '', CuentaSAP TEXT NOT NULL DEFAULT '', sapcc1 TEXT NOT NULL DEFAULT '', sapcc2 TEXT NOT NULL "
    "DEFAULT '', sapcc3 TEXT NOT NULL DEFAULT '', sapcc4 TEXT NOT NULL DEFAULT '', IdUsuarioCrea TEXT, FechaCrea "
    "DATETIME, IdUsuarioModifica TEXT, FechaModifica DATETIME);\n"
    "CREATE TABLE CXC_TRANSACCIONES_USUARIOS (CODIGO TEXT NOT NULL COLLATE NOCASE, USUARIO TEXT NOT NULL COLLATE "
    "NOCASE, PRIMARY KEY (CODIGO, USUARIO));\n"
    "CREATE TABLE CXC_MOTIVOS_RECHAZOS (IdMotivo_Rechazo INTEGER PRIMARY KEY, Descripcion TEXT NOT NULL);\n"
    "CREATE TABLE FESV_TIPOS_ESTABLECIMIENTO (IdTipoE TEXT NOT NULL PRIMARY KEY, TipoEstablecimiento TEXT NOT NULL);\n"
    "CREATE TABLE FESV_CODIGOS_POSTALES (PostalCode TEXT NOT NULL PRIMARY KEY, Region1Name TEXT NOT NULL, Locality "
    "TEXT NOT NULL);\n";
// What version 2 added (and what some folders of version 1 already had).
const char* const AbonosEliminados =
    "CREATE TABLE CXC_ABONOS_ELIMINADOS (IdTabla INTEGER PRIMARY KEY, CXC_Transaccion TEXT NOT NULL COLLATE NOCASE, "
    "Numero INTEGER NOT NULL, CXC_Transaccion_Abo TEXT NOT NULL COLLATE NOCASE, Numero_Abo INTEGER NOT NULL, Valor "
    "MONEY NOT NULL, Fecha DATE NOT NULL, IdUsuario TEXT NOT NULL DEFAULT '', FechaCrea DATETIME NOT NULL, "
    "IdUsuarioElimina TEXT NOT NULL, FechaElimina DATETIME NOT NULL);\n"
    "CREATE INDEX CXC_ABONOS_ELIMINADOS_ORIGEN ON CXC_ABONOS_ELIMINADOS (CXC_Transaccion, Numero);\n";

// Runs statements on a catalog file of its own; a failure fails the test.
void sql(const QString& archivo, const QString& texto)
{
    // sqlite3_open creates the file when it does not exist yet, which is how the old folder's
    // catalogs are written from scratch.
    sqlite3* db = nullptr;
    QCOMPARE(sqlite3_open(archivo.toUtf8().constData(), &db), SQLITE_OK);
    char* error = nullptr;
    // sqlite3_exec runs every statement of the text in turn and stops at the first failure,
    // leaving its message in error.
    const int rc = sqlite3_exec(db, texto.toUtf8().constData(), nullptr, nullptr, &error);
    // The message is copied before sqlite3_free releases it, and the handle is closed before
    // QVERIFY2, which returns from this function on failure.
    const QString mensaje = QString::fromUtf8(error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
    QVERIFY2(rc == SQLITE_OK, qPrintable(mensaje));
}

// The rows of one statement on a catalog file, each as its values joined by "|" (Null as NULL).
QStringList filas(sqlite3* db, const QString& texto)
{
    // An empty list here also means a statement that could not be prepared; that case has already
    // been reported as a failure.
    QStringList r;
    sqlite3_stmt* st = nullptr;
    // The length -1 makes SQLite read the text up to its terminating zero; only the first
    // statement of the text is prepared.
    if (sqlite3_prepare_v2(db, texto.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) {
        QTest::qFail(qPrintable(texto + QStringLiteral(": ") + QString::fromUtf8(sqlite3_errmsg(db))), __FILE__, __LINE__);
        return r;
    }
    // Stepping stops at the first result that is not a row, whether the statement is done or
    // failed.
    while (sqlite3_step(st) == SQLITE_ROW) {
        QStringList valores;
        // Every column comes back as text, so a number shows as its digits and a Null is told
        // apart by its storage type.
        for (int c = 0; c < sqlite3_column_count(st); ++c)
            valores << (sqlite3_column_type(st, c) == SQLITE_NULL
                            ? QStringLiteral("NULL")
                            : QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c))));
        // For example, a row (1, NULL, 'DEP-1') becomes "1|NULL|DEP-1".
        r << valores.join(QLatin1Char('|'));
    }
    sqlite3_finalize(st);
    return r;
}

// Same rows as the overload above, opened on the file read-only, so reading never creates or
// changes a catalog.
QStringList filas(const QString& archivo, const QString& texto)
{
    sqlite3* db = nullptr;
    // A failed open still allocates a handle, so it is closed before returning the empty list.
    if (sqlite3_open_v2(archivo.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        QTest::qFail(qPrintable(QStringLiteral("No se abrió ") + archivo), __FILE__, __LINE__);
        sqlite3_close(db);
        return {};
    }
    // The handle is closed only after the rows are copied into the list, because the statement is
    // finalized inside.
    const QStringList r = filas(db, texto);
    sqlite3_close(db);
    return r;
}

// The schema of a catalog file, one line per table, column and index: each column with its
// position, type, Not Null, default, key position, collation and AUTOINCREMENT; each index with
// its uniqueness, origin, and key columns with their collation and order. Comments and the
// layout of the statements do not count.
QStringList Esquema(const QString& archivo)
{
    // Read-only, so a file that is missing is reported as a failure instead of being created
    // empty.
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(archivo.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        QTest::qFail(qPrintable(QStringLiteral("No se abrió ") + archivo), __FILE__, __LINE__);
        sqlite3_close(db);
        return {};
    }
    QStringList r;
    // The tables come sorted by name, so two files with the same tables give the same lines
    // whatever order they were created in; sqlite_sequence is listed too, so AUTOINCREMENT tables
    // must match.
    for (const QString& tabla : filas(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"))) {
        r << QStringLiteral("tabla ") + tabla;
        // table_xinfo also lists hidden columns; each row gives position, name, declared type, Not
        // Null, default text, key position and the hidden flag, compared as they stand.
        for (const QString& c : filas(db, QStringLiteral("SELECT cid, name, type, \"notnull\", dflt_value, pk, hidden "
                                                         "FROM pragma_table_xinfo('%1') ORDER BY cid").arg(tabla))) {
            const QByteArray columna = c.section(QLatin1Char('|'), 1, 1).toUtf8();
            const char* tipo = nullptr;
            const char* orden = nullptr;
            int noNulo = 0;
            int clave = 0;
            int autoincremento = 0;
            sqlite3_table_column_metadata(db, "main", tabla.toUtf8().constData(), columna.constData(), &tipo, &orden, &noNulo, &clave,
                                          &autoincremento);
            // A line looks like "columna TABLA|cid|name|type|notnull|default|pk|hidden|collation",
            // with "|AUTOINCREMENT" added only on a column so declared.
            r << QStringLiteral("  columna %1|%2|%3").arg(tabla, c, QString::fromUtf8(orden ? orden : "")) +
                     (autoincremento ? QStringLiteral("|AUTOINCREMENT") : QString());
        }
        // Indexes come by name with uniqueness, origin (created, unique constraint or primary key)
        // and the partial flag; key = 1 keeps only the indexed columns, leaving out the row id
        // SQLite appends.
        for (const QString& i : filas(db, QStringLiteral("SELECT name, \"unique\", origin, partial FROM pragma_index_list('%1') ORDER BY name")
                                              .arg(tabla)))
            r << QStringLiteral("  indice %1|%2: ").arg(tabla, i) +
                     filas(db, QStringLiteral("SELECT name, coll, \"desc\" FROM pragma_index_xinfo('%1') WHERE key = 1 ORDER BY seqno")
                                   .arg(i.section(QLatin1Char('|'), 0, 0)))
                         .join(QStringLiteral(", "));
    }
    // The nested statements have all been finalized by now, so closing the handle cannot leave any
    // open.
    sqlite3_close(db);
    return r;
}

} // namespace

// Checks how sessions treat catalogs from other program versions, damaged catalogs and files that
// are not catalogs, comparing files through SQLite itself rather than through the session.
class TstServidorEsquema : public QObject {
    Q_OBJECT
private slots:
    // A current company catalog is made to look like version 1 by dropping the table version 2
    // added and lowering its stamp.
    void catalogoAntiguoSeActualiza()
    {
        QTemporaryDir dir;
        servidor::CrearCatalogos(dir.path());
        const QString empresa = servidor::ArchivoCatalogo(dir.path(), servidor::Catalogo::Empresa);
        sql(empresa, QStringLiteral("DROP TABLE CXC_ABONOS_ELIMINADOS; PRAGMA user_version=1;"));
        {
            // The session opens the system catalog as its own, yet the company catalog, attached
            // as emp, is still brought up to date.
            servidor::Sesion s(dir.path(), servidor::Catalogo::Sistema);
            QCOMPARE(s.valor(QStringLiteral("PRAGMA emp.user_version")).toInt(), servidor::VersionEsquema());
            // The dropped table exists again, empty, showing the upgrade recreated it rather than
            // only restamping the version.
            QCOMPARE(s.valor(QStringLiteral("SELECT COUNT(*) FROM emp.CXC_ABONOS_ELIMINADOS")).toInt(), 0);
        }
        // A second session finds it current and changes nothing.
        servidor::Sesion otra(dir.path(), servidor::Catalogo::Empresa);
        QCOMPARE(otra.valor(QStringLiteral("PRAGMA emp.user_version")).toInt(), servidor::VersionEsquema());
    }

    // A folder of every older version (version 1 was shipped with and without the removed
    // applications) comes out with the schema of a new folder, in both catalogs, its rows kept:
    // a numeric voucher becomes its digits (none for 0), and the favourites' numbering goes on
    // where it was.
    void actualizadoIgualQueNuevo_data()
    {
        // Which schema version the old folder is stamped with, and whether its company catalog
        // already has the removed-applications table.
        QTest::addColumn<int>("version");
        QTest::addColumn<bool>("conEliminados");
        QTest::newRow("version 1") << 1 << false;
        QTest::newRow("version 1 con abonos eliminados") << 1 << true;
        // Version 2 always had the table, so there is no row for version 2 without it.
        QTest::newRow("version 2") << 2 << true;
    }
    void actualizadoIgualQueNuevo()
    {
        QFETCH(int, version);
        QFETCH(bool, conEliminados);
        // A freshly created folder is the reference every upgraded folder is compared with.
        QTemporaryDir nuevo;
        servidor::CrearCatalogos(nuevo.path());
        QTemporaryDir viejo;
        const QString empresa = servidor::ArchivoCatalogo(viejo.path(), servidor::Catalogo::Empresa);
        const QString sistema = servidor::ArchivoCatalogo(viejo.path(), servidor::Catalogo::Sistema);
        // Each catalog is put in WAL mode and stamped with the version of the row being tested,
        // after its tables are created.
        const QString version_ = QStringLiteral("PRAGMA journal_mode=WAL; PRAGMA user_version=%1;").arg(version);
        sql(empresa, QString::fromUtf8(EmpresaVersion1) + (conEliminados ? QString::fromUtf8(AbonosEliminados) : QString()) + version_);
        sql(sistema, QString::fromUtf8(SistemaVersion1) + version_);
        // Three vouchers: Boleta 0 with a text voucher, an ordinary number, and the largest 64-bit
        // integer, to see that no digits are lost in the conversion.
        sql(empresa, QStringLiteral("INSERT INTO RECIBOS (CXC_Transaccion, Numero, Boleta, BoletaString, Efectivo) VALUES "
                                    "('RC', 1, 0, 'DEP-1', 10), ('RC', 2, 4455, '', 20), ('RC', 3, 9223372036854775807, '', 30)"));
        if (conEliminados)
            sql(empresa, QStringLiteral("INSERT INTO CXC_ABONOS_ELIMINADOS (CXC_Transaccion, Numero, CXC_Transaccion_Abo, Numero_Abo, Valor, "
                                        "Fecha, FechaCrea, IdUsuarioElimina, FechaElimina) "
                                        "VALUES ('RC', 2, 'FA', 7, 5, '2025-01-02', '2025-01-02 10:00:00', 'sys', '2025-01-03 10:00:00')"));
        // Ids 1000001 and 1000002 are used and 1000002 is deleted, so the counter stays at 1000002
        // while the highest remaining id is 1000001.
        sql(sistema, QStringLiteral("INSERT INTO Favoritos (IdUsuario, IdMenuTabla) VALUES ('sys', 4), ('sys', 5);"
                                    "DELETE FROM Favoritos WHERE IdMenuTabla = 5"));
        // Guards the comparison below: the folders must differ before the upgrade, or matching
        // afterwards would prove nothing.
        QVERIFY(Esquema(empresa) != Esquema(servidor::ArchivoCatalogo(nuevo.path(), servidor::Catalogo::Empresa)));

        {
            // Opening the session is what upgrades the folder; the insert then goes through the
            // upgraded system catalog attached as sis.
            servidor::Sesion s(viejo.path(), servidor::Catalogo::Empresa);
            s.modificar(QStringLiteral("INSERT INTO sis.Favoritos (IdUsuario, IdMenuTabla) VALUES ('sys', 6)"));
        }
        // Both catalogs must match the new folder line for line and carry the program's current
        // version.
        for (servidor::Catalogo c : {servidor::Catalogo::Empresa, servidor::Catalogo::Sistema}) {
            const QString archivo = servidor::ArchivoCatalogo(viejo.path(), c);
            QCOMPARE(Esquema(archivo), Esquema(servidor::ArchivoCatalogo(nuevo.path(), c)));
            QCOMPARE(filas(archivo, QStringLiteral("PRAGMA user_version")), QStringList{QString::number(servidor::VersionEsquema())});
        }
        // Boleta 0 becomes Null, while 4455 and 9223372036854775807 become the text of their
        // digits; the other columns stay as inserted.
        QCOMPARE(filas(empresa, QStringLiteral("SELECT Numero, Boleta, typeof(Boleta), BoletaString, Efectivo FROM RECIBOS ORDER BY Numero")),
                 (QStringList{QStringLiteral("1|NULL|null|DEP-1|10"), QStringLiteral("2|4455|text||20"),
                              QStringLiteral("3|9223372036854775807|text||30")}));
        // With the table present its row survives; without it the upgrade creates it empty.
        QCOMPARE(filas(empresa, QStringLiteral("SELECT COUNT(*) FROM CXC_ABONOS_ELIMINADOS")), QStringList{conEliminados ? "1" : "0"});
        // The new favourite gets 1000003, not 1000002, so the upgrade kept the AUTOINCREMENT
        // counter; 1000000 is subtracted to give "3|6".
        QCOMPARE(filas(sistema, QStringLiteral("SELECT IdTabla - 1000000, IdMenuTabla FROM Favoritos ORDER BY IdTabla")),
                 (QStringList{QStringLiteral("1|4"), QStringLiteral("3|6")}));
    }

    // Only the system catalog is stamped newer, yet a session opened on the company catalog must
    // refuse, so both catalogs are checked.
    void catalogoMasNuevoSeRechaza()
    {
        QTemporaryDir dir;
        servidor::CrearCatalogos(dir.path());
        sql(servidor::ArchivoCatalogo(dir.path(), servidor::Catalogo::Sistema), QStringLiteral("PRAGMA user_version=99;"));
        // Stays empty if no exception is thrown, and then the check below fails, showing the empty
        // text.
        QString error;
        try {
            servidor::Sesion s(dir.path(), servidor::Catalogo::Empresa);
        } catch (const servidor::ErrorServidor& e) {
            error = e.texto();
        }
        QVERIFY2(error.contains(QStringLiteral("versión más nueva")), qPrintable(error));
    }

    // A damaged page of a catalog says which folder's catalogs and what to do, not the engine's
    // text alone.
    void paginaDanadaDiceQueHacer()
    {
        QTemporaryDir dir;
        // The demo folder is used because it has data enough for the catalog to span many pages.
        servidor::CrearDemo(dir.path());
        const QString archivo = servidor::ArchivoCatalogo(dir.path(), servidor::Catalogo::Empresa);
        {
            QFile f(archivo);
            QVERIFY(f.open(QIODevice::ReadWrite));
            // Assumes 4096-byte pages and needs more than 64 of them, so there are pages after the
            // first to damage.
            QVERIFY(f.size() > 64 * 4096);
            // Every page but the first (the header and the list of tables) is overwritten.
            f.seek(4096);
            // Because the first page stays intact the file still opens as a database; the damage
            // shows when a query reads the overwritten pages.
            f.write(QByteArray(int(f.size()) - 4096, '\xA5'));
        }
        QString error;
        // The catch covers opening the session as well as the query, since the damage may show at
        // either point.
        try {
            servidor::Sesion s(dir.path(), servidor::Catalogo::Empresa);
            s.ejecutar(QStringLiteral("Exec zevGetClientes @Opcion='03', @IdCliente='00001', @IdMoneda='GTQ'"));
        } catch (const servidor::ErrorServidor& e) {
            error = e.texto();
        }
        // Only the start is checked, since the engine's own text may follow it; the folder appears
        // with the platform's separators.
        QVERIFY2(error.startsWith(QStringLiteral("Uno de los catálogos BrevaluxionOne y Sistema_Zev de la carpeta %1 está dañado: "
                                                 "no siga trabajando en él y restaure la última copia de respaldo de la carpeta")
                                      .arg(QDir::toNativeSeparators(dir.path()))),
                 qPrintable(error));
    }

    // A file that is no catalog of the program (empty, or another program's database) is
    // refused naming it, and never written into.
    void archivoAjenoSeRechazaSinTocarlo_data()
    {
        // The text written into the catalog file: nothing, or a database of another program.
        QTest::addColumn<QString>("contenido");
        QTest::newRow("vacio") << QString();
        QTest::newRow("de otro programa") << "CREATE TABLE Notas (Texto TEXT); INSERT INTO Notas VALUES ('mia');";
    }
    void archivoAjenoSeRechazaSinTocarlo()
    {
        QFETCH(QString, contenido);
        QTemporaryDir dir;
        servidor::CrearCatalogos(dir.path());
        const QString archivo = servidor::ArchivoCatalogo(dir.path(), servidor::Catalogo::Empresa);
        // The real catalog is replaced by an empty file of the same name, so the path exists but
        // holds no database.
        QVERIFY(QFile::remove(archivo));
        QFile vacio(archivo);
        QVERIFY(vacio.open(QIODevice::WriteOnly));
        vacio.close();
        // With no text the file stays zero bytes; otherwise SQLite writes another program's table
        // into it.
        if (!contenido.isEmpty())
            sql(archivo, contenido);
        // A file that cannot be read gives "?", which differs from any earlier content, so losing
        // the file also fails the comparison.
        auto leer = [&] {
            QFile f(archivo);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("?");
        };
        const QByteArray antes = leer();
        // The refusal must happen whichever catalog the session opens as its own, since the other
        // one is still attached.
        for (servidor::Catalogo propio : {servidor::Catalogo::Empresa, servidor::Catalogo::Sistema}) {
            QString error;
            try {
                servidor::Sesion s(dir.path(), propio);
            } catch (const servidor::ErrorServidor& e) {
                error = e.texto();
            }
            // The text must match exactly, naming the file with the platform's separators.
            QCOMPARE(error, QStringLiteral("El archivo %1 no es un catálogo de BrevaluxionCobros (está vacío o es de otro programa); "
                                           "no se ha usado ni modificado. Revise la carpeta de datos.")
                                .arg(QDir::toNativeSeparators(archivo)));
            // The bytes after each attempt must equal those before, so opening the session did not
            // write into the file.
            QCOMPARE(leer(), antes);
        }
    }
};

// Generates main(), which runs each private slot in turn as a test function.
QTEST_MAIN(TstServidorEsquema)
#include "tst_servidor_esquema.moc"
