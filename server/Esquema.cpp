#include "server/Esquema.h"

#include "server/Sesion.h"

#include <QDir>
#include <QFileInfo>
#include <sqlite3.h>

namespace servidor {

namespace {

// Dates are kept as "yyyy-MM-dd" (DATE) and "yyyy-MM-dd HH:mm:ss" (DATETIME); amounts as MONEY,
// flags as BIT (0/1); codes compare without regard to letter case, as the suite's SQL Server
// catalogs do.

// The company catalog, BrevaluxionOne.
const char* const EsquemaEmpresa = R"SQL(
-- The company: exactly one row.
CREATE TABLE SYSDATA (
    NOMCORP             TEXT NOT NULL,               -- legal name
    NOMCOMERCIAL        TEXT NOT NULL DEFAULT '',    -- trade name
    NIT                 TEXT NOT NULL DEFAULT '',    -- tax id
    DIR1                TEXT NOT NULL DEFAULT '',
    DIR2                TEXT NOT NULL DEFAULT '',
    TEL                 TEXT NOT NULL DEFAULT '',
    WEB                 TEXT NOT NULL DEFAULT '',
    PAIS                TEXT NOT NULL DEFAULT 'GT',  -- GT, SV, HN
    MONEDA_VENTA        TEXT NOT NULL,               -- sales currency
    LOGO_INDEX          INTEGER NOT NULL DEFAULT 1,  -- built-in logo picture, 1 to 26
    LOGO                BLOB,                        -- the company's own logo picture
    ContaFormatoCuentas TEXT,                        -- ledger account mask: "#" one digit
    IKVER               TEXT NOT NULL DEFAULT ''     -- program version the company expects
);

-- Company-wide switches, read by name.
CREATE TABLE Parametros (
    Parametro   TEXT NOT NULL PRIMARY KEY COLLATE NOCASE,
    Valor       TEXT,
    Descripcion TEXT NOT NULL DEFAULT ''
);

-- The currencies the company works with (codes of Sistema_Zev MONEDAS).
CREATE TABLE Monedas (
    IdMoneda    TEXT NOT NULL PRIMARY KEY COLLATE NOCASE,
    Descripcion TEXT NOT NULL,
    Simbolo     TEXT NOT NULL DEFAULT '',
    EsBase      BIT NOT NULL DEFAULT 0,     -- the accounting currency
    Tasa        REAL NOT NULL DEFAULT 1,    -- current rate to the base currency
    Activa      BIT NOT NULL DEFAULT 1
);

-- Chart of ledger accounts.
CREATE TABLE ContaCuentas (
    IdCuenta   TEXT NOT NULL PRIMARY KEY,   -- digits only; laid out with ContaFormatoCuentas
    Cuenta     TEXT NOT NULL,
    TipoCuenta TEXT NOT NULL DEFAULT '',    -- Activo, Pasivo, Capital, Ingresos, Costos, Gastos
    Nivel      INTEGER NOT NULL DEFAULT 1,
    Detalle    BIT NOT NULL DEFAULT 0,      -- accepts postings
    Activa     BIT NOT NULL DEFAULT 1
);

CREATE TABLE VENDEDORES (
    IdVendedor TEXT NOT NULL PRIMARY KEY COLLATE NOCASE,
    Nombre     TEXT NOT NULL,
    Telefono   TEXT NOT NULL DEFAULT '',
    Activo     BIT NOT NULL DEFAULT 1
);

-- Concepts of cash receipts.
CREATE TABLE CAJAS_CONCEPTOS (
    Codigo      INTEGER PRIMARY KEY,
    Descripcion TEXT NOT NULL,
    Activo      BIT NOT NULL DEFAULT 1
);

-- The company's bank accounts (banks of Sistema_Zev BANCOS).
CREATE TABLE BANCOS_CUENTAS (
    IdBancoCuenta    INTEGER PRIMARY KEY,
    IdBanco          INTEGER NOT NULL,
    Cuenta           TEXT NOT NULL,              -- account number at the bank
    Nombre           TEXT NOT NULL DEFAULT '',
    IdMoneda         TEXT NOT NULL COLLATE NOCASE,
    IdCuentaContable TEXT NOT NULL DEFAULT '',
    Activa           BIT NOT NULL DEFAULT 1
);

-- Bank movements: deposits, notes and cheques of the company's accounts.
CREATE TABLE BANCOS_MOVIMIENTOS (
    IdTabla           INTEGER PRIMARY KEY,       -- internal number (IdMovBanco)
    Transaccion       TEXT NOT NULL,             -- DEPOSITO, NOTA DE DEBITO, NOTA DE CREDITO
    IdBancoCuenta     INTEGER NOT NULL,
    Numero            TEXT NOT NULL DEFAULT '',  -- voucher number
    Fecha             DATE NOT NULL,
    IdMoneda          TEXT NOT NULL COLLATE NOCASE,
    Valor             MONEY NOT NULL DEFAULT 0,
    vEfectivo         MONEY NOT NULL DEFAULT 0,  -- cash written on the voucher
    vCheques          MONEY NOT NULL DEFAULT 0,  -- cheques written on the voucher
    Estado            TEXT NOT NULL DEFAULT 'P', -- P in process, X conciliated, N voided
    Descripcion       TEXT NOT NULL DEFAULT '',
    IdUsuarioCrea     TEXT NOT NULL DEFAULT '',
    FechaCrea         DATETIME NOT NULL,
    IdUsuarioConcilia TEXT,
    FechaConcilia     DATETIME
);
CREATE INDEX BANCOS_MOVIMIENTOS_CUENTA ON BANCOS_MOVIMIENTOS (IdBancoCuenta, Fecha);

-- The receivable ledger: every document of a client, charges (invoices, debit notes) and
-- credits (receipts, credit and payment notes), with its open balance.
CREATE TABLE CXC_DOCUMENTOS (
    CXC_Transaccion     TEXT NOT NULL COLLATE NOCASE, -- transaction type
    Numero              INTEGER NOT NULL,
    Tipo                TEXT NOT NULL,                -- C charge, A credit
    IdCliente           TEXT NOT NULL COLLATE NOCASE,
    Fecha               DATE NOT NULL,
    Vence               DATE NOT NULL,
    IdMoneda            TEXT NOT NULL COLLATE NOCASE,
    Valor               MONEY NOT NULL,
    Saldo               MONEY NOT NULL,               -- open balance; of a credit, its unapplied amount
    Postfechado         MONEY NOT NULL DEFAULT 0,     -- post-dated cheques held against it
    Descripcion         TEXT NOT NULL DEFAULT '',
    IdConcepto          INTEGER,                      -- CAJAS_CONCEPTOS
    IdVendedor          TEXT COLLATE NOCASE,
    FelSerie            TEXT NOT NULL DEFAULT '',     -- electronic document series and number
    FelNumero           TEXT NOT NULL DEFAULT '',
    Contrasena          INTEGER,                      -- counter-receipt number
    Fecha_Contrasena    DATE,                         -- payment date promised on it
    IdUsuarioContrasena TEXT,
    Estado              TEXT NOT NULL DEFAULT 'A',    -- A active, N voided
    IdUsuarioCrea       TEXT NOT NULL DEFAULT '',
    FechaCrea           DATETIME NOT NULL,
    IdUsuarioAnula      TEXT,
    FechaAnula          DATETIME,
    PRIMARY KEY (CXC_Transaccion, Numero)
);
CREATE INDEX CXC_DOCUMENTOS_CLIENTE ON CXC_DOCUMENTOS (IdCliente, IdMoneda);
CREATE INDEX CXC_DOCUMENTOS_FECHA ON CXC_DOCUMENTOS (Fecha);

-- Applications: an amount of a credit document applied to a charge document.
CREATE TABLE CXC_ABONOS (
    IdTabla             INTEGER PRIMARY KEY,
    CXC_Transaccion     TEXT NOT NULL COLLATE NOCASE, -- the credit applied
    Numero              INTEGER NOT NULL,
    CXC_Transaccion_Abo TEXT NOT NULL COLLATE NOCASE, -- the document paid
    Numero_Abo          INTEGER NOT NULL,
    Valor               MONEY NOT NULL,
    Fecha               DATE NOT NULL,
    IdUsuario           TEXT NOT NULL DEFAULT '',
    FechaCrea           DATETIME NOT NULL
);
CREATE INDEX CXC_ABONOS_ORIGEN ON CXC_ABONOS (CXC_Transaccion, Numero);
CREATE INDEX CXC_ABONOS_DESTINO ON CXC_ABONOS (CXC_Transaccion_Abo, Numero_Abo);

-- Applications removed: the rows as they were, with who removed them and when.
CREATE TABLE CXC_ABONOS_ELIMINADOS (
    IdTabla             INTEGER PRIMARY KEY,
    CXC_Transaccion     TEXT NOT NULL COLLATE NOCASE,
    Numero              INTEGER NOT NULL,
    CXC_Transaccion_Abo TEXT NOT NULL COLLATE NOCASE,
    Numero_Abo          INTEGER NOT NULL,
    Valor               MONEY NOT NULL,
    Fecha               DATE NOT NULL,
    IdUsuario           TEXT NOT NULL DEFAULT '',
    FechaCrea           DATETIME NOT NULL,
    IdUsuarioElimina    TEXT NOT NULL,
    FechaElimina        DATETIME NOT NULL
);
CREATE INDEX CXC_ABONOS_ELIMINADOS_ORIGEN ON CXC_ABONOS_ELIMINADOS (CXC_Transaccion, Numero);

-- What a cash receipt holds beyond its ledger document.
CREATE TABLE RECIBOS (
    CXC_Transaccion TEXT NOT NULL COLLATE NOCASE,
    Numero          INTEGER NOT NULL,
    IdBancoCuenta   INTEGER,                    -- account of the deposit made with the receipt
    Boleta          INTEGER NOT NULL DEFAULT 0, -- deposit voucher, as a number
    BoletaString    TEXT NOT NULL DEFAULT '',   -- deposit voucher, as text
    FechaBoleta     DATE,
    TasaConta       REAL NOT NULL DEFAULT 0,    -- accounting exchange rate
    Efectivo        MONEY NOT NULL DEFAULT 0,
    Cheques         MONEY NOT NULL DEFAULT 0,
    NuevaBoleta     TEXT NOT NULL DEFAULT 'N',
    IgnoraBoleta    TEXT NOT NULL DEFAULT 'N',
    IdMovBanco      INTEGER,                    -- the deposit it is conciliated with
    PRIMARY KEY (CXC_Transaccion, Numero)
);
CREATE INDEX RECIBOS_DEPOSITO ON RECIBOS (IdMovBanco);

CREATE TABLE RECIBOS_EFECTIVO (
    IdTabla         INTEGER PRIMARY KEY,
    CXC_Transaccion TEXT NOT NULL COLLATE NOCASE,
    Numero          INTEGER NOT NULL,
    IdMoneda        TEXT NOT NULL COLLATE NOCASE,
    Valor           MONEY NOT NULL,
    Tasa            REAL NOT NULL,
    Total           MONEY NOT NULL              -- in the receipt's currency
);
CREATE INDEX RECIBOS_EFECTIVO_RECIBO ON RECIBOS_EFECTIVO (CXC_Transaccion, Numero);

CREATE TABLE RECIBOS_CHEQUES (
    IdTabla          INTEGER PRIMARY KEY,
    CXC_Transaccion  TEXT NOT NULL COLLATE NOCASE,
    Numero           INTEGER NOT NULL,
    IdMoneda         TEXT NOT NULL COLLATE NOCASE,
    Banco            TEXT NOT NULL,             -- issuing bank, by name
    Numero_Ex        TEXT NOT NULL,             -- cheque number
    Valor            MONEY NOT NULL,
    Tasa             REAL NOT NULL,
    Total            MONEY NOT NULL,
    Rechazado        BIT NOT NULL DEFAULT 0,    -- returned by the bank
    IdMotivoRechazo  INTEGER,                   -- Sistema_Zev CXC_MOTIVOS_RECHAZOS
    FechaRechazo     DATE,
    NumeroBanco      TEXT,                      -- bank movement of the rejection voucher
    NumeroCobro      TEXT,                      -- bank movement of the bank's fee
    IdUsuarioRechazo TEXT,
    FechaOpRechazo   DATETIME
);
CREATE INDEX RECIBOS_CHEQUES_RECIBO ON RECIBOS_CHEQUES (CXC_Transaccion, Numero);

CREATE TABLE CXC_MOTIVOS_REVERSION (
    IdMotivoReversion INTEGER PRIMARY KEY,
    MotivoReversion   TEXT NOT NULL,
    Estado            BIT NOT NULL DEFAULT 1,
    IdUsuarioCrea     TEXT,
    FechaCrea         DATETIME,
    IdUsuarioModifica TEXT,
    FechaModifica     DATETIME
);

-- Delivery runs and the documents they carried.
CREATE TABLE CENTROS_DESPACHO (
    idCD           INTEGER PRIMARY KEY,
    CentroDespacho TEXT NOT NULL
);
CREATE TABLE TIPOS_PAGO (
    IdTipoPago INTEGER PRIMARY KEY,             -- 1: paid on delivery
    TipoPago   TEXT NOT NULL
);
CREATE TABLE DESPACHOS (
    Numero   INTEGER PRIMARY KEY,
    idCD     INTEGER NOT NULL,
    Fecha    DATE NOT NULL,
    Piloto   TEXT NOT NULL DEFAULT '',
    Vehiculo TEXT NOT NULL DEFAULT '',
    Estado   TEXT NOT NULL DEFAULT 'P'          -- P pending, L liquidated
);
CREATE TABLE DESPACHOS_DOCUMENTOS (
    Despacho        INTEGER NOT NULL,
    CXC_Transaccion TEXT NOT NULL COLLATE NOCASE,
    Numero          INTEGER NOT NULL,
    IdTipoPago      INTEGER NOT NULL,
    PRIMARY KEY (Despacho, CXC_Transaccion, Numero)
);

-- Collections: messengers, calls.
CREATE TABLE MENSAJEROS (
    IdMensajero       INTEGER PRIMARY KEY,
    Nombre            TEXT NOT NULL,
    Identificacion    TEXT NOT NULL DEFAULT '',
    Direccion         TEXT NOT NULL DEFAULT '',
    Telefonos         TEXT NOT NULL DEFAULT '',
    Licencia          TEXT NOT NULL DEFAULT '',
    IdUsuarioCrea     TEXT,
    FechaCrea         DATETIME,
    IdUsuarioModifica TEXT,
    FechaModifica     DATETIME
);
CREATE TABLE LLAMADAS (
    IdTabla         INTEGER PRIMARY KEY,
    IdCliente       TEXT NOT NULL COLLATE NOCASE,
    Usuario         TEXT NOT NULL,              -- the collector who called
    Fecha           DATETIME NOT NULL,
    Notas           TEXT NOT NULL,
    Resultado       TEXT NOT NULL,              -- a no contact, b call again, c payment confirmed
    Fecha_Resultado DATE NOT NULL,              -- follow-up or payment date
    IdMoneda        TEXT NOT NULL DEFAULT '',
    Monto           MONEY NOT NULL DEFAULT 0,   -- confirmed amount
    IdMensajero     INTEGER NOT NULL DEFAULT 0  -- 0: the client comes to pay
);
CREATE INDEX LLAMADAS_CLIENTE ON LLAMADAS (IdCliente, Fecha);
CREATE INDEX LLAMADAS_RESULTADO ON LLAMADAS (Fecha_Resultado);

-- Series resolutions of a self-printing fiscal regime (CAI).
CREATE TABLE RESOLUCIONES_HN (
    IdResolucionHN    INTEGER PRIMARY KEY,
    Serie             TEXT NOT NULL COLLATE NOCASE,   -- transaction type
    Tipo              TEXT NOT NULL,                  -- document kind
    Establecimiento   TEXT NOT NULL DEFAULT '',
    PEmision          TEXT NOT NULL DEFAULT '',
    CodigoDoc         TEXT NOT NULL DEFAULT '',
    Inicial           INTEGER NOT NULL,
    Final             INTEGER NOT NULL,
    Alarma1           INTEGER NOT NULL DEFAULT 0,
    FechaInicial      DATE NOT NULL,
    FechaFinal        DATE NOT NULL,
    Alarma2           INTEGER NOT NULL DEFAULT 0,
    CAI               TEXT NOT NULL,
    Estado            INTEGER NOT NULL DEFAULT 1,     -- 1 active, 0 inactive
    UltimoEmitido     INTEGER NOT NULL DEFAULT 0,     -- documents issued under it: no more changes
    IdUsuarioCrea     TEXT,
    FechaCrea         DATETIME,
    IdUsuarioModifica TEXT,
    FechaModifica     DATETIME
);
)SQL";

// The catalog shared by every company of the suite, Sistema_Zev.
const char* const EsquemaSistema = R"SQL(
CREATE TABLE MONEDAS (
    CODIGO  TEXT NOT NULL PRIMARY KEY COLLATE NOCASE,
    MONEDA  TEXT NOT NULL,
    SIMBOLO TEXT NOT NULL DEFAULT ''
);

-- Banks of the country: issuers of the cheques received.
CREATE TABLE BANCOS (
    Codigo INTEGER PRIMARY KEY,
    Nombre TEXT NOT NULL,
    Activo BIT NOT NULL DEFAULT 1
);

CREATE TABLE CLIENTES (
    CODIGO        TEXT NOT NULL PRIMARY KEY COLLATE NOCASE,
    NOMBRE        TEXT NOT NULL,
    NIT           TEXT NOT NULL DEFAULT '',
    DIRECCION     TEXT NOT NULL DEFAULT '',
    TELEFONO      TEXT NOT NULL DEFAULT '',
    CORREO        TEXT NOT NULL DEFAULT '',
    PAGOS         TEXT NOT NULL DEFAULT '',   -- person in charge of payments
    DIAS          INTEGER NOT NULL DEFAULT 0, -- credit days
    LIMITE        MONEY NOT NULL DEFAULT 0,   -- credit limit
    IDVENDEDOR    TEXT COLLATE NOCASE,
    IDCOBRADOR    TEXT COLLATE NOCASE,        -- collector: a user marked as collector
    DIA_PAGO      INTEGER NOT NULL DEFAULT 0, -- payment day of the week, 1 Monday to 7; 0 none
    INTERNO       BIT NOT NULL DEFAULT 0,     -- a company of the group
    JURIDICO      BIT NOT NULL DEFAULT 0,     -- account in legal collection
    ACTIVO        BIT NOT NULL DEFAULT 1,
    IdUsuarioCrea TEXT,
    FechaCrea     DATETIME
);
CREATE INDEX CLIENTES_COBRADOR ON CLIENTES (IDCOBRADOR);

-- Users of the suite. Clave is a salted slow hash, never the password.
CREATE TABLE Usuarios (
    IdUsuario     TEXT NOT NULL PRIMARY KEY COLLATE NOCASE,
    Nombre        TEXT NOT NULL,
    Clave         TEXT NOT NULL,
    ResetPassword BIT NOT NULL DEFAULT 0,    -- must change the password at the next login
    Activo        BIT NOT NULL DEFAULT 1,
    Administrador BIT NOT NULL DEFAULT 0,    -- allowed every option
    EsCobrador    BIT NOT NULL DEFAULT 0,
    Correo        TEXT NOT NULL DEFAULT '',
    LastLogin     DATETIME,
    FechaClave    DATETIME,
    FechaCrea     DATETIME
);

CREATE TABLE Modulos (
    IdModulo TEXT NOT NULL PRIMARY KEY COLLATE NOCASE,
    Nombre   TEXT NOT NULL
);
CREATE TABLE UsuariosModulos (
    IdUsuario TEXT NOT NULL COLLATE NOCASE,
    IdModulo  TEXT NOT NULL COLLATE NOCASE,
    PRIMARY KEY (IdUsuario, IdModulo)
);

-- Menu of each module: groups (IdPadre Null) and their options.
CREATE TABLE Menu (
    IdTabla  INTEGER PRIMARY KEY,
    IdModulo TEXT NOT NULL COLLATE NOCASE,
    IdMenu   TEXT NOT NULL COLLATE NOCASE,   -- group or option code
    IdPadre  TEXT COLLATE NOCASE,            -- the option's group
    Nombre   TEXT NOT NULL,
    Orden    INTEGER NOT NULL DEFAULT 0,
    UNIQUE (IdModulo, IdMenu)
);

-- Options a user may open; Especial names a special right inside an option ('' the option).
CREATE TABLE Permisos (
    IdUsuario TEXT NOT NULL COLLATE NOCASE,
    IdMenu    TEXT NOT NULL COLLATE NOCASE,
    Especial  TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    PRIMARY KEY (IdUsuario, IdMenu, Especial)
);

-- A user's favourite options. Their numbers never meet the menu's (they start above a
-- million), so removing a favourite by number can only remove a favourite.
CREATE TABLE Favoritos (
    IdTabla     INTEGER PRIMARY KEY AUTOINCREMENT,
    IdUsuario   TEXT NOT NULL COLLATE NOCASE,
    IdMenuTabla INTEGER NOT NULL,
    UNIQUE (IdUsuario, IdMenuTabla)
);
INSERT INTO sqlite_sequence (name, seq) VALUES ('Favoritos', 1000000);

-- Receivable transaction types.
CREATE TABLE CXC_TRANSACCIONES (
    CODIGO                    TEXT NOT NULL PRIMARY KEY COLLATE NOCASE,
    DESCRIPCION               TEXT NOT NULL,
    Tipo                      TEXT NOT NULL DEFAULT 'C',   -- C charge, A credit
    TipoCorrelativo           TEXT NOT NULL DEFAULT 'A',   -- A automatic, M manual numbering
    Correlativo               INTEGER NOT NULL DEFAULT 0,  -- last number used
    IdMoneda                  TEXT NOT NULL COLLATE NOCASE,
    Serie                     TEXT NOT NULL DEFAULT '',
    TIPO2                     TEXT NOT NULL DEFAULT 'F',   -- document: F invoice, R receipt, N credit
                                                           -- note, D debit note, A payment note
    AfectaComisiones          TEXT NOT NULL DEFAULT 'N',
    FORMA                     INTEGER NOT NULL DEFAULT 1,  -- entry: 1 summarised, 2 detailed
    Impuesto                  TEXT NOT NULL DEFAULT 'S',
    IdCuenta                  TEXT NOT NULL DEFAULT '',
    IdCuentaIVA               TEXT NOT NULL DEFAULT '',
    IdCuentaClientes          TEXT NOT NULL DEFAULT '',
    RazonSocial               TEXT NOT NULL DEFAULT '',
    DireccionRS               TEXT NOT NULL DEFAULT '',
    NombreComercial           TEXT NOT NULL DEFAULT '',
    Direccion                 TEXT NOT NULL DEFAULT '',
    Departamento              TEXT NOT NULL DEFAULT '',
    Municipio                 TEXT NOT NULL DEFAULT '',
    Nit                       TEXT NOT NULL DEFAULT '',
    FACE                      TEXT NOT NULL DEFAULT 'N',   -- issues electronic documents
    IdTipoE                   TEXT NOT NULL DEFAULT '',    -- El Salvador establishment type
    FESVCodigoEstablecimiento TEXT NOT NULL DEFAULT '',
    FESVCodigoPOS             TEXT NOT NULL DEFAULT '',
    FESVZip                   TEXT NOT NULL DEFAULT '',
    CuentaSAP                 TEXT NOT NULL DEFAULT '',
    sapcc1                    TEXT NOT NULL DEFAULT '',
    sapcc2                    TEXT NOT NULL DEFAULT '',
    sapcc3                    TEXT NOT NULL DEFAULT '',
    sapcc4                    TEXT NOT NULL DEFAULT '',
    IdUsuarioCrea             TEXT,
    FechaCrea                 DATETIME,
    IdUsuarioModifica         TEXT,
    FechaModifica             DATETIME
);
-- Users allowed to work with a transaction type.
CREATE TABLE CXC_TRANSACCIONES_USUARIOS (
    CODIGO  TEXT NOT NULL COLLATE NOCASE,
    USUARIO TEXT NOT NULL COLLATE NOCASE,
    PRIMARY KEY (CODIGO, USUARIO)
);

CREATE TABLE CXC_MOTIVOS_RECHAZOS (
    IdMotivo_Rechazo INTEGER PRIMARY KEY,
    Descripcion      TEXT NOT NULL
);

-- El Salvador electronic documents: establishment types and department/municipality codes.
CREATE TABLE FESV_TIPOS_ESTABLECIMIENTO (
    IdTipoE             TEXT NOT NULL PRIMARY KEY,
    TipoEstablecimiento TEXT NOT NULL
);
CREATE TABLE FESV_CODIGOS_POSTALES (
    PostalCode  TEXT NOT NULL PRIMARY KEY,
    Region1Name TEXT NOT NULL,      -- department
    Locality    TEXT NOT NULL       -- municipality
);
)SQL";

// 2: removed applications are kept (CXC_ABONOS_ELIMINADOS).
constexpr int Version = 2;

// What each version added to a catalog made by the one before.
struct Cambio {
    int version;
    bool empresa;
    const char* sql;
};
const Cambio Cambios[] = {
    {2, true, "CREATE TABLE IF NOT EXISTS {c}.CXC_ABONOS_ELIMINADOS ("
              " IdTabla INTEGER PRIMARY KEY, CXC_Transaccion TEXT NOT NULL COLLATE NOCASE, Numero INTEGER NOT NULL,"
              " CXC_Transaccion_Abo TEXT NOT NULL COLLATE NOCASE, Numero_Abo INTEGER NOT NULL, Valor MONEY NOT NULL,"
              " Fecha DATE NOT NULL, IdUsuario TEXT NOT NULL DEFAULT '', FechaCrea DATETIME NOT NULL,"
              " IdUsuarioElimina TEXT NOT NULL, FechaElimina DATETIME NOT NULL)"},
    {2, true, "CREATE INDEX IF NOT EXISTS {c}.CXC_ABONOS_ELIMINADOS_ORIGEN ON CXC_ABONOS_ELIMINADOS (CXC_Transaccion, Numero)"},
};

void Crear(const QString& archivo, const char* esquema)
{
    sqlite3* db = nullptr;
    const QByteArray ruta = QDir::toNativeSeparators(archivo).toUtf8();
    int rc = sqlite3_open_v2(ruta.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) {
        const QByteArray script = QByteArray("PRAGMA journal_mode=WAL; BEGIN; ") + esquema +
                                  QByteArray("; PRAGMA user_version=") + QByteArray::number(Version) +
                                  QByteArray("; COMMIT;");
        rc = sqlite3_exec(db, script.constData(), nullptr, nullptr, nullptr);
    }
    const QString error = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_close_v2(db);
    if (rc != SQLITE_OK)
        throw ErrorServidor(QStringLiteral("No se pudo crear el catálogo %1: %2").arg(QDir::toNativeSeparators(archivo), error));
}

} // namespace

int VersionEsquema() { return Version; }

QStringList CambiosEsquema(bool empresa, int desde)
{
    QStringList r;
    for (const Cambio& c : Cambios)
        if (c.empresa == empresa && c.version > desde)
            r << QString::fromLatin1(c.sql);
    return r;
}

void CrearCatalogos(const QString& carpeta)
{
    if (!QDir().mkpath(carpeta))
        throw ErrorServidor(QStringLiteral("No se pudo crear la carpeta de datos %1").arg(QDir::toNativeSeparators(carpeta)));
    for (Catalogo c : {Catalogo::Empresa, Catalogo::Sistema})
        if (QFileInfo::exists(ArchivoCatalogo(carpeta, c)))
            throw ErrorServidor(QStringLiteral("La carpeta de datos %1 ya tiene el catálogo %2")
                                    .arg(QDir::toNativeSeparators(carpeta), NombreCatalogo(c)));
    Crear(ArchivoCatalogo(carpeta, Catalogo::Empresa), EsquemaEmpresa);
    Crear(ArchivoCatalogo(carpeta, Catalogo::Sistema), EsquemaSistema);
}

} // namespace servidor
