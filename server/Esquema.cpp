/*
 * Defines the schema of the company catalog and the shared catalog once, as per-table statements
 * tagged with the version that brought them. From those statements it makes or upgrades a catalog,
 * either as two SQLite files in a folder or as the schemas emp and sis of a PostgreSQL database.
 * Creating writes every table and stamps the current version, in the file's user_version or in the
 * schema's comment. Upgrading reads that stamp and refuses a catalog with none or a newer one; it
 * then takes a lock, reads the stamp again, creates the missing tables and rebuilds those Cambiada
 * reports, all in one transaction that also sets the new stamp. The PostgreSQL translations are
 * built once and also answer lookups of declared names and generated keys.
 */
#include "server/Esquema.h"

#include "server/DialectoPostgres.h"
#include "server/Postgres.h"
#include "server/Sesion.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <sqlite3.h>

namespace servidor {

namespace {

// The schema of both catalogs is written here once: each table as a catalog of the current
// version has it, with the version that brought it. A new catalog gets every table; a catalog
// of an older version gets the tables it lacks and has those that changed since its version
// made again in their current shape, keeping their rows. So a new catalog and one brought up to
// date from any older version come out the same.
//
// Changing the schema: change the table here, raise Version and, for a table that already
// existed, add a line to Cambios (with the value a changed column takes from the old row, when
// its contents change too).
//
// Dates are kept as "yyyy-MM-dd" (DATE) and "yyyy-MM-dd HH:mm:ss" (DATETIME); amounts as MONEY,
// flags as BIT (0/1); codes compare without regard to letter case, as the suite's SQL Server
// catalogs do.

// The versions of the schema:
// 1  the first;
// 2  removed applications are kept (CXC_ABONOS_ELIMINADOS);
// 3  deposit vouchers are kept as their digits, however many (RECIBOS.Boleta TEXT);
// 4  an invoice keeps when its counter-receipt was last changed (CXC_DOCUMENTOS.FechaContrasena);
// 5  a rejected cheque keeps the charge and the bank movements its rejection recorded
//    (RECIBOS_CHEQUES.CargoTransaccion, CargoNumero, IdMovRechazo, IdMovCobro);
// 6  the bank's statements of the accounts (EXTRACTOS, EXTRACTOS_LINEAS, EXTRACTOS_COLUMNAS);
// 7  the log of the statements sent by e-mail (ENVIOS_ESTADOS).
constexpr int Version = 7;

// One table: its statements (the table, its indexes, its first rows) as a new catalog gets them.
struct Definicion {
    // The table's name exactly as declared; TablasDelCatalogo returns these names in the array's
    // order, and the PostgreSQL side keys its maps on their lower-case form.
    const char* tabla;
    // Compared by Cambiada with the catalog's stored version: a table whose desde is above that
    // version counts as changed.
    int desde;   // the version that brought it
    // May hold several statements (the CREATE TABLE, its CREATE INDEX lines, first rows), run
    // together by sqlite3_exec or translated as a whole for PostgreSQL.
    const char* sql;
};

// The company catalog, BrevaluxionOne.
const Definicion Empresa[] = {
    {"SYSDATA", 1, R"SQL(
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
)SQL"},
    {"Parametros", 1, R"SQL(
-- Company-wide switches, read by name.
CREATE TABLE Parametros (
    Parametro   TEXT NOT NULL PRIMARY KEY COLLATE NOCASE,
    Valor       TEXT,
    Descripcion TEXT NOT NULL DEFAULT ''
);
)SQL"},
    {"Monedas", 1, R"SQL(
-- The currencies the company works with (codes of Sistema_Zev MONEDAS).
CREATE TABLE Monedas (
    IdMoneda    TEXT NOT NULL PRIMARY KEY COLLATE NOCASE,
    Descripcion TEXT NOT NULL,
    Simbolo     TEXT NOT NULL DEFAULT '',
    EsBase      BIT NOT NULL DEFAULT 0,     -- the accounting currency
    Tasa        REAL NOT NULL DEFAULT 1,    -- current rate to the base currency
    Activa      BIT NOT NULL DEFAULT 1
);
)SQL"},
    {"ContaCuentas", 1, R"SQL(
-- Chart of ledger accounts.
CREATE TABLE ContaCuentas (
    IdCuenta   TEXT NOT NULL PRIMARY KEY,   -- digits only; laid out with ContaFormatoCuentas
    Cuenta     TEXT NOT NULL,
    TipoCuenta TEXT NOT NULL DEFAULT '',    -- Activo, Pasivo, Capital, Ingresos, Costos, Gastos
    Nivel      INTEGER NOT NULL DEFAULT 1,
    Detalle    BIT NOT NULL DEFAULT 0,      -- accepts postings
    Activa     BIT NOT NULL DEFAULT 1
);
)SQL"},
    {"VENDEDORES", 1, R"SQL(
CREATE TABLE VENDEDORES (
    IdVendedor TEXT NOT NULL PRIMARY KEY COLLATE NOCASE,
    Nombre     TEXT NOT NULL,
    Telefono   TEXT NOT NULL DEFAULT '',
    Activo     BIT NOT NULL DEFAULT 1
);
)SQL"},
    {"CAJAS_CONCEPTOS", 1, R"SQL(
-- Concepts of cash receipts.
CREATE TABLE CAJAS_CONCEPTOS (
    Codigo      INTEGER PRIMARY KEY,
    Descripcion TEXT NOT NULL,
    Activo      BIT NOT NULL DEFAULT 1
);
)SQL"},
    {"BANCOS_CUENTAS", 1, R"SQL(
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
)SQL"},
    {"BANCOS_MOVIMIENTOS", 1, R"SQL(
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
)SQL"},
    {"CXC_DOCUMENTOS", 1, R"SQL(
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
    IdUsuarioContrasena TEXT,                         -- who changed the counter-receipt last, and when
    FechaContrasena     DATETIME,
    Estado              TEXT NOT NULL DEFAULT 'A',    -- A active, N voided
    IdUsuarioCrea       TEXT NOT NULL DEFAULT '',
    FechaCrea           DATETIME NOT NULL,
    IdUsuarioAnula      TEXT,
    FechaAnula          DATETIME,
    PRIMARY KEY (CXC_Transaccion, Numero)
);
CREATE INDEX CXC_DOCUMENTOS_CLIENTE ON CXC_DOCUMENTOS (IdCliente, IdMoneda);
CREATE INDEX CXC_DOCUMENTOS_FECHA ON CXC_DOCUMENTOS (Fecha);
)SQL"},
    {"CXC_ABONOS", 1, R"SQL(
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
)SQL"},
    {"CXC_ABONOS_ELIMINADOS", 2, R"SQL(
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
)SQL"},
    {"RECIBOS", 1, R"SQL(
-- What a cash receipt holds beyond its ledger document.
CREATE TABLE RECIBOS (
    CXC_Transaccion TEXT NOT NULL COLLATE NOCASE,
    Numero          INTEGER NOT NULL,
    IdBancoCuenta   INTEGER,                    -- account of the deposit made with the receipt
    Boleta          TEXT,                       -- deposit voucher number, its digits; Null: none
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
)SQL"},
    {"RECIBOS_EFECTIVO", 1, R"SQL(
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
)SQL"},
    {"RECIBOS_CHEQUES", 1, R"SQL(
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
    FechaOpRechazo   DATETIME,
    CargoTransaccion TEXT COLLATE NOCASE,       -- the charge the rejection recorded (CXC_DOCUMENTOS)
    CargoNumero      INTEGER,
    IdMovRechazo     INTEGER,                   -- its debit notes (BANCOS_MOVIMIENTOS): the voucher,
    IdMovCobro       INTEGER                    -- and the bank's fee
);
CREATE INDEX RECIBOS_CHEQUES_RECIBO ON RECIBOS_CHEQUES (CXC_Transaccion, Numero);
CREATE INDEX RECIBOS_CHEQUES_CARGO ON RECIBOS_CHEQUES (CargoTransaccion, CargoNumero);
)SQL"},
    {"EXTRACTOS", 6, R"SQL(
-- The bank's statements of the company's accounts, as imported from their files.
CREATE TABLE EXTRACTOS (
    IdExtracto    INTEGER PRIMARY KEY,
    IdBancoCuenta INTEGER NOT NULL,
    Archivo       TEXT NOT NULL,              -- the file's name
    Suma          TEXT NOT NULL,              -- SHA-256 of the file's contents
    Formato       TEXT NOT NULL DEFAULT '',   -- XLSX, CSV, OFX, CAMT053
    Desde         DATE,                       -- the statement's period
    Hasta         DATE,
    SaldoInicial  MONEY,
    SaldoFinal    MONEY,
    Estado        TEXT NOT NULL DEFAULT 'C',  -- C loading, A imported
    IdUsuario     TEXT NOT NULL,
    FechaCrea     DATETIME NOT NULL
);
CREATE INDEX EXTRACTOS_CUENTA ON EXTRACTOS (IdBancoCuenta, Estado);
)SQL"},
    {"EXTRACTOS_LINEAS", 6, R"SQL(
-- The lines of a statement: a credit or a debit of the account.
CREATE TABLE EXTRACTOS_LINEAS (
    IdLinea         INTEGER PRIMARY KEY,
    IdExtracto      INTEGER NOT NULL,
    Linea           INTEGER NOT NULL,             -- its line (or entry) in the file
    Fecha           DATE NOT NULL,
    Referencia      TEXT NOT NULL DEFAULT '',     -- the voucher or the bank's reference
    Descripcion     TEXT NOT NULL DEFAULT '',
    Credito         MONEY NOT NULL DEFAULT 0,
    Debito          MONEY NOT NULL DEFAULT 0,
    Saldo           MONEY,                        -- the running balance, when the file gives it
    CXC_Transaccion TEXT COLLATE NOCASE,          -- the receipt recorded from it
    Numero          INTEGER
);
CREATE INDEX EXTRACTOS_LINEAS_EXTRACTO ON EXTRACTOS_LINEAS (IdExtracto);
)SQL"},
    {"EXTRACTOS_COLUMNAS", 6, R"SQL(
-- Where each field is in an account's workbook and CSV statements (columns from 1; 0: none).
CREATE TABLE EXTRACTOS_COLUMNAS (
    IdBancoCuenta INTEGER PRIMARY KEY,
    Fecha         INTEGER NOT NULL,
    Referencia    INTEGER NOT NULL DEFAULT 0,
    Descripcion   INTEGER NOT NULL DEFAULT 0,
    Credito       INTEGER NOT NULL,
    Debito        INTEGER NOT NULL DEFAULT 0,
    Saldo         INTEGER NOT NULL DEFAULT 0,
    FilaInicial   INTEGER NOT NULL DEFAULT 2,    -- the first row of data
    FormatoFecha  TEXT NOT NULL DEFAULT '',      -- how its dates are written; empty: the usual ways
    IdUsuario     TEXT NOT NULL DEFAULT '',
    FechaCrea     DATETIME NOT NULL
);
)SQL"},
    {"ENVIOS_ESTADOS", 7, R"SQL(
-- Every statement sent by e-mail, or that failed to go: one row per message tried.
CREATE TABLE ENVIOS_ESTADOS (
    IdEnvio      INTEGER PRIMARY KEY,
    Cliente      TEXT NOT NULL COLLATE NOCASE,
    FechaInicial DATE NOT NULL,               -- the statement's period
    FechaFinal   DATE NOT NULL,
    Moneda       TEXT NOT NULL DEFAULT '',    -- '' every currency
    Correo       TEXT NOT NULL DEFAULT '',    -- the addresses it went to, separated by ";"
    Enviado      BIT NOT NULL,                -- 1 the server took it, 0 it failed
    Respuesta    TEXT NOT NULL DEFAULT '',    -- the mail server's answer, or why it did not go
    IdUsuario    TEXT NOT NULL,
    Fecha        DATETIME NOT NULL
);
CREATE INDEX ENVIOS_ESTADOS_PERIODO ON ENVIOS_ESTADOS (FechaInicial, FechaFinal, Moneda, Cliente);
)SQL"},
    {"CXC_MOTIVOS_REVERSION", 1, R"SQL(
CREATE TABLE CXC_MOTIVOS_REVERSION (
    IdMotivoReversion INTEGER PRIMARY KEY,
    MotivoReversion   TEXT NOT NULL,
    Estado            BIT NOT NULL DEFAULT 1,
    IdUsuarioCrea     TEXT,
    FechaCrea         DATETIME,
    IdUsuarioModifica TEXT,
    FechaModifica     DATETIME
);
)SQL"},
    {"CENTROS_DESPACHO", 1, R"SQL(
-- Delivery runs and the documents they carried.
CREATE TABLE CENTROS_DESPACHO (
    idCD           INTEGER PRIMARY KEY,
    CentroDespacho TEXT NOT NULL
);
)SQL"},
    {"TIPOS_PAGO", 1, R"SQL(
CREATE TABLE TIPOS_PAGO (
    IdTipoPago INTEGER PRIMARY KEY,             -- 1: paid on delivery
    TipoPago   TEXT NOT NULL
);
)SQL"},
    {"DESPACHOS", 1, R"SQL(
CREATE TABLE DESPACHOS (
    Numero   INTEGER PRIMARY KEY,
    idCD     INTEGER NOT NULL,
    Fecha    DATE NOT NULL,
    Piloto   TEXT NOT NULL DEFAULT '',
    Vehiculo TEXT NOT NULL DEFAULT '',
    Estado   TEXT NOT NULL DEFAULT 'P'          -- P pending, L liquidated
);
)SQL"},
    {"DESPACHOS_DOCUMENTOS", 1, R"SQL(
CREATE TABLE DESPACHOS_DOCUMENTOS (
    Despacho        INTEGER NOT NULL,
    CXC_Transaccion TEXT NOT NULL COLLATE NOCASE,
    Numero          INTEGER NOT NULL,
    IdTipoPago      INTEGER NOT NULL,
    PRIMARY KEY (Despacho, CXC_Transaccion, Numero)
);
)SQL"},
    {"MENSAJEROS", 1, R"SQL(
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
)SQL"},
    {"LLAMADAS", 1, R"SQL(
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
)SQL"},
    {"RESOLUCIONES_HN", 1, R"SQL(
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
)SQL"},
};

// The catalog shared by every company of the suite, Sistema_Zev.
const Definicion Sistema[] = {
    {"MONEDAS", 1, R"SQL(
CREATE TABLE MONEDAS (
    CODIGO  TEXT NOT NULL PRIMARY KEY COLLATE NOCASE,
    MONEDA  TEXT NOT NULL,
    SIMBOLO TEXT NOT NULL DEFAULT ''
);
)SQL"},
    {"BANCOS", 1, R"SQL(
-- Banks of the country: issuers of the cheques received.
CREATE TABLE BANCOS (
    Codigo INTEGER PRIMARY KEY,
    Nombre TEXT NOT NULL,
    Activo BIT NOT NULL DEFAULT 1
);
)SQL"},
    {"CLIENTES", 1, R"SQL(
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
)SQL"},
    {"Usuarios", 1, R"SQL(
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
)SQL"},
    {"Modulos", 1, R"SQL(
CREATE TABLE Modulos (
    IdModulo TEXT NOT NULL PRIMARY KEY COLLATE NOCASE,
    Nombre   TEXT NOT NULL
);
)SQL"},
    {"UsuariosModulos", 1, R"SQL(
CREATE TABLE UsuariosModulos (
    IdUsuario TEXT NOT NULL COLLATE NOCASE,
    IdModulo  TEXT NOT NULL COLLATE NOCASE,
    PRIMARY KEY (IdUsuario, IdModulo)
);
)SQL"},
    {"Menu", 1, R"SQL(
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
)SQL"},
    {"Permisos", 1, R"SQL(
-- Options a user may open; Especial names a special right inside an option ('' the option).
CREATE TABLE Permisos (
    IdUsuario TEXT NOT NULL COLLATE NOCASE,
    IdMenu    TEXT NOT NULL COLLATE NOCASE,
    Especial  TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    PRIMARY KEY (IdUsuario, IdMenu, Especial)
);
)SQL"},
    {"Favoritos", 1, R"SQL(
-- A user's favourite options. Their numbers never meet the menu's (they start above a
-- million), so removing a favourite by number can only remove a favourite.
CREATE TABLE Favoritos (
    IdTabla     INTEGER PRIMARY KEY AUTOINCREMENT,
    IdUsuario   TEXT NOT NULL COLLATE NOCASE,
    IdMenuTabla INTEGER NOT NULL,
    UNIQUE (IdUsuario, IdMenuTabla)
);
INSERT INTO sqlite_sequence (name, seq) VALUES ('Favoritos', 1000000);
)SQL"},
    {"CXC_TRANSACCIONES", 1, R"SQL(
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
)SQL"},
    {"CXC_TRANSACCIONES_USUARIOS", 1, R"SQL(
-- Users allowed to work with a transaction type.
CREATE TABLE CXC_TRANSACCIONES_USUARIOS (
    CODIGO  TEXT NOT NULL COLLATE NOCASE,
    USUARIO TEXT NOT NULL COLLATE NOCASE,
    PRIMARY KEY (CODIGO, USUARIO)
);
)SQL"},
    {"CXC_MOTIVOS_RECHAZOS", 1, R"SQL(
CREATE TABLE CXC_MOTIVOS_RECHAZOS (
    IdMotivo_Rechazo INTEGER PRIMARY KEY,
    Descripcion      TEXT NOT NULL
);
)SQL"},
    {"FESV_TIPOS_ESTABLECIMIENTO", 1, R"SQL(
-- El Salvador electronic documents: establishment types and department/municipality codes.
CREATE TABLE FESV_TIPOS_ESTABLECIMIENTO (
    IdTipoE             TEXT NOT NULL PRIMARY KEY,
    TipoEstablecimiento TEXT NOT NULL
);
)SQL"},
    {"FESV_CODIGOS_POSTALES", 1, R"SQL(
CREATE TABLE FESV_CODIGOS_POSTALES (
    PostalCode  TEXT NOT NULL PRIMARY KEY,
    Region1Name TEXT NOT NULL,      -- department
    Locality    TEXT NOT NULL       -- municipality
);
)SQL"},
};

// A table changed by a version: a catalog of an older version has it made again in its current
// shape. `columna`, when given, takes `valor` (an expression over the old row) instead of the
// old row's value of the same name.
struct Cambio {
    // The schema version whose upgrade changes the table; only a catalog stored at a lower version
    // has it rebuilt for this entry.
    int version;
    // Which catalog the table belongs to, since each catalog is upgraded on its own and the same
    // name could appear in both.
    Catalogo catalogo;
    // Matched without regard to case against the definition's name in Rehacer, and exactly in
    // Cambiada.
    const char* tabla;
    // Null when the entry only forces a rebuild: then every old column of the same name is copied
    // as it is and new columns take their defaults.
    const char* columna;
    // An SQL expression evaluated against the renamed old table inside the INSERT ... SELECT, so
    // it may use any of the old row's columns.
    const char* valor;
};
// Tracing the Boleta expression for a catalog below version 3: integer 0 gives Null and 1234 gives
// '1234'; real 1234.0 gives '1234'; text ' 0012 ' gives '0012'; text '000' or 'A12' match no WHEN
// and give Null. A catalog at version 3 or later copies Boleta unchanged, since 3 is not above its
// version. When several entries name the same column, Rehacer keeps the last one in this array.
const Cambio Cambios[] = {
    // What a rejection recorded: unknown for the cheques rejected before.
    {5, Catalogo::Empresa, "RECIBOS_CHEQUES", nullptr, nullptr},
    // When the counter-receipt was last changed: unknown for the changes made before.
    {4, Catalogo::Empresa, "CXC_DOCUMENTOS", nullptr, nullptr},
    // The voucher was an INTEGER, 0 for none: its digits now, Null for none.
    {3, Catalogo::Empresa, "RECIBOS", "Boleta",
     "CASE WHEN typeof(Boleta) = 'integer' AND Boleta > 0 THEN CAST(Boleta AS TEXT) "
     "WHEN typeof(Boleta) = 'real' AND Boleta >= 1 THEN printf('%.0f', Boleta) "
     "WHEN typeof(Boleta) = 'text' AND TRIM(Boleta) GLOB '*[1-9]*' AND TRIM(Boleta) NOT GLOB '*[^0-9]*' THEN TRIM(Boleta) END"},
};

// Returns pointers to the static array's elements in declared order; they stay valid for the whole
// run, so callers such as TablaPostgres may keep them.
template <size_t N>
QList<const Definicion*> Lista(const Definicion (&definiciones)[N])
{
    QList<const Definicion*> r;
    for (const Definicion& d : definiciones)
        r << &d;
    return r;
}

// Anything other than Catalogo::Empresa gets the shared catalog's definitions.
QList<const Definicion*> Definiciones(Catalogo catalogo) { return catalogo == Catalogo::Empresa ? Lista(Empresa) : Lista(Sistema); }

// One catalog file opened on its own, outside any session.
class Archivo {
public:
    // SQLITE_OPEN_CREATE is added only when crear is set, so opening a missing file for an upgrade
    // fails in sqlite3_open_v2 instead of making an empty database. The busy timeout makes a
    // locked file, including at BEGIN IMMEDIATE, be retried for that many milliseconds before the
    // call fails; 0 fails at once.
    Archivo(const QString& archivo, bool crear, int milisegundosEspera) : nombre_(QDir::toNativeSeparators(archivo))
    {
        const int modo = SQLITE_OPEN_READWRITE | (crear ? SQLITE_OPEN_CREATE : 0);
        const int rc = sqlite3_open_v2(nombre_.toUtf8().constData(), &db_, modo, nullptr);
        if (rc != SQLITE_OK)
            fallar();
        sqlite3_busy_timeout(db_, milisegundosEspera);
    }
    // sqlite3_close_v2 rolls back a transaction still open, which the upgrade's error path depends
    // on to leave a failed file as it was.
    ~Archivo() { sqlite3_close_v2(db_); }
    // Copying is removed because two owners of one handle would close it twice.
    Archivo(const Archivo&) = delete;
    Archivo& operator=(const Archivo&) = delete;

    // Runs statements as they stand.
    void ejecutar(const QString& sql)
    {
        // sqlite3_exec runs each statement of the text in turn and stops at the first failure;
        // statements already run stay applied unless a transaction surrounds them.
        if (sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
            fallar();
    }
    // The first column of each row of one statement, as text, with the values bound.
    QStringList columna(const QString& sql, const QStringList& valores = {})
    {
        // Only the first column of each row is read; values bind by position from the first ?
        // mark, so valores must follow the order of the marks.
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
            fallar();
        for (int i = 0; i < valores.size(); ++i) {
            const QByteArray v = valores[i].toUtf8();
            // SQLITE_TRANSIENT makes SQLite keep its own copy of the text, needed because v is
            // destroyed at the end of each pass of the loop.
            sqlite3_bind_text(st, i + 1, v.constData(), int(v.size()), SQLITE_TRANSIENT);
        }
        QStringList r;
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW)
            r << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        // The statement is finalised before the result is checked so it is released on both paths;
        // any step result other than SQLITE_DONE then raises the connection's error.
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE)
            fallar();
        return r;
    }
    // A file never stamped reads 0, which ActualizarCatalogoEnCarpeta takes as a file this program
    // did not make.
    int version() { return columna(QStringLiteral("PRAGMA user_version")).value(0).toInt(); }

    // Every failure becomes an ErrorServidor with SQLite's last message for this connection; the
    // callers wrap it with the catalog's name.
    [[noreturn]] void fallar() const { throw ErrorServidor(QString::fromUtf8(sqlite3_errmsg(db_))); }

private:
    QString nombre_;
    sqlite3* db_ = nullptr;
};

// Identifiers are wrapped in double quotes so SQLite reads them as names; here they come from the
// definitions and from sqlite_master.
QString Comillas(const QString& nombre) { return QLatin1Char('"') + nombre + QLatin1Char('"'); }

// Makes a table again in its current shape, keeping its rows: the old one is set aside under
// another name, the new one made with its indexes, the rows copied over column by column (a
// changed column through its value expression; a new one takes its default) and the old one
// dropped. The AUTOINCREMENT counter never goes back.
void Rehacer(Archivo& a, const Definicion& d, Catalogo catalogo, int desde)
{
    const QString tabla = QString::fromLatin1(d.tabla);
    const QString aparte = QStringLiteral("anterior_") + tabla;
    // The old columns are read before the rename, so the copy later knows which of the new table's
    // columns have an old value.
    const QStringList viejas = a.columna(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {tabla});
    // sqlite_sequence exists only once some AUTOINCREMENT table has been made, so it is queried
    // only when present; contador stays empty when the table has no counter row.
    const QString contador =
        a.columna(QStringLiteral("SELECT name FROM sqlite_master WHERE name = 'sqlite_sequence'")).isEmpty()
            ? QString()
            : a.columna(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?"), {tabla}).value(0);
    // Named indexes are dropped because the definition's CREATE INDEX reuses their names, which
    // SQLite keeps unique across the file; indexes whose sql is Null come from PRIMARY KEY or
    // UNIQUE, cannot be dropped alone and go with the old table.
    for (const QString& indice :
         a.columna(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = ? AND sql IS NOT NULL"), {tabla}))
        a.ejecutar(QStringLiteral("DROP INDEX ") + Comillas(indice));
    // After the rename the old rows wait under anterior_ plus the table's name until they are
    // copied and that table is dropped.
    a.ejecutar(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(Comillas(tabla), Comillas(aparte)));
    // Runs the current definition, so the table, its indexes and any first rows it inserts come
    // back in their current shape before the old rows are added.
    a.ejecutar(QString::fromUtf8(d.sql));
    QStringList columnas;
    QStringList valores;
    // Example: RECIBOS upgraded from version 2 takes Boleta from the CASE expression and every
    // other old column under its own name, while a column the old table lacked is left out of the
    // INSERT and takes its declared default.
    for (const QString& columna : a.columna(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {tabla})) {
        QString valor;
        // Only entries newer than the catalog's version, of this catalog and of this table apply;
        // entries without a column never supply a value.
        for (const Cambio& c : Cambios)
            if (c.version > desde && c.catalogo == catalogo && tabla.compare(QLatin1String(c.tabla), Qt::CaseInsensitive) == 0 &&
                c.columna && columna.compare(QLatin1String(c.columna), Qt::CaseInsensitive) == 0)
                valor = QString::fromUtf8(c.valor);
        // A column found neither in a Cambio nor among the old columns gets no value and is left
        // out of the copy.
        if (valor.isEmpty() && viejas.contains(columna, Qt::CaseInsensitive))
            valor = Comillas(columna);
        if (valor.isEmpty())
            continue;
        columnas << Comillas(columna);
        valores << valor;
    }
    // One INSERT ... SELECT copies every row in a single statement inside the caller's
    // transaction, so a failure leaves the table as it was.
    a.ejecutar(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4")
                   .arg(Comillas(tabla), columnas.join(QStringLiteral(", ")), valores.join(QStringLiteral(", ")), Comillas(aparte)));
    a.ejecutar(QStringLiteral("DROP TABLE ") + Comillas(aparte));
    // The counter row may be missing or lower after the old table is dropped and the rows copied,
    // so one is made when absent and raised to at least the old value. For example, an old seq of
    // 1000000 with no rows copied gives 0 and then 1000000, so numbers already handed out are not
    // reused.
    if (!contador.isEmpty()) {
        a.ejecutar(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) SELECT '%1', 0 "
                                  "WHERE NOT EXISTS (SELECT 1 FROM sqlite_sequence WHERE name = '%1')")
                       .arg(tabla));
        a.ejecutar(QStringLiteral("UPDATE sqlite_sequence SET seq = MAX(seq, %1) WHERE name = '%2'").arg(contador.toLongLong()).arg(tabla));
    }
}

// Tells whether an existing table must be rebuilt for a catalog at version desde: its definition
// is newer, or a Cambio above that version names it. Example: CXC_DOCUMENTOS in a catalog at 3 is
// rebuilt by the entry for 4; at 4 it is left alone.
bool Cambiada(const Definicion& d, Catalogo catalogo, int desde)
{
    if (d.desde > desde)
        return true;
    for (const Cambio& c : Cambios)
        if (c.version > desde && c.catalogo == catalogo && qstrcmp(c.tabla, d.tabla) == 0)
            return true;
    return false;
}

// Writes the whole new catalog as one script. WAL journaling is set before BEGIN, since SQLite
// cannot change into it inside a transaction, and user_version is set inside the transaction. The
// file thus gets every table together with the version, or, when the script fails and the
// connection closes, neither.
void Crear(const QString& archivo, Catalogo catalogo)
{
    QString script = QStringLiteral("PRAGMA journal_mode=WAL; BEGIN;\n");
    for (const Definicion* d : Definiciones(catalogo))
        script += QString::fromUtf8(d->sql) + QLatin1Char('\n');
    script += QStringLiteral("PRAGMA user_version=%1; COMMIT;").arg(Version);
    try {
        // A busy timeout of 0 makes the creation fail at once if another process holds the file.
        Archivo(archivo, true, 0).ejecutar(script);
    } catch (const ErrorServidor& e) {
        throw ErrorServidor(QStringLiteral("No se pudo crear el catálogo %1: %2").arg(QDir::toNativeSeparators(archivo), e.texto()));
    }
}

} // namespace

// The schema version this program writes: the value stamped on new catalogs and reached by every
// upgrade.
int VersionEsquema() { return Version; }

// Both catalog files are checked before either is made, so a folder that already holds one of them
// gets neither; the company catalog is written first.
static void CrearCatalogosEnCarpeta(const QString& carpeta)
{
    if (!QDir().mkpath(carpeta))
        throw ErrorServidor(QStringLiteral("No se pudo crear la carpeta de datos %1").arg(QDir::toNativeSeparators(carpeta)));
    for (Catalogo c : {Catalogo::Empresa, Catalogo::Sistema})
        if (QFileInfo::exists(ArchivoCatalogo(carpeta, c)))
            throw ErrorServidor(QStringLiteral("La carpeta de datos %1 ya tiene el catálogo %2")
                                    .arg(QDir::toNativeSeparators(carpeta), NombreCatalogo(c)));
    Crear(ArchivoCatalogo(carpeta, Catalogo::Empresa), Catalogo::Empresa);
    Crear(ArchivoCatalogo(carpeta, Catalogo::Sistema), Catalogo::Sistema);
}

// Returns true when the file was upgraded and false when it was already current; a missing or
// foreign file, a newer catalog and SQLite failures are thrown.
static bool ActualizarCatalogoEnCarpeta(const QString& carpeta, Catalogo catalogo, int milisegundosEspera)
{
    // The errors are built by lambdas so the catch below can recognise them by their text and let
    // them through unwrapped.
    const auto masNueva = [&] {
        return ErrorServidor(QStringLiteral("El catálogo %1 de la carpeta %2 es de una versión más nueva del programa")
                                 .arg(NombreCatalogo(catalogo), QDir::toNativeSeparators(carpeta)));
    };
    const QString archivo = ArchivoCatalogo(carpeta, catalogo);
    const auto ajeno = [&] {
        return ErrorServidor(QStringLiteral("El archivo %1 no es un catálogo de BrevaluxionCobros (está vacío o es de otro "
                                            "programa); no se ha usado ni modificado. Revise la carpeta de datos.")
                                 .arg(QDir::toNativeSeparators(archivo)));
    };
    try {
        // Closing the file undoes whatever was not committed.
        Archivo a(archivo, false, milisegundosEspera);
        // These first checks run without a lock, so a current catalog is left without ever taking
        // the write lock.
        if (a.version() == Version)
            return false;
        // Every catalog this program made carries its version: a file without one (an empty
        // file, another program's database) is never written into.
        if (a.version() == 0)
            throw ajeno();
        if (a.version() > Version)
            throw masNueva();
        // Another program instance may be doing the same: the write lock first, then a second look.
        a.ejecutar(QStringLiteral("BEGIN IMMEDIATE"));
        const int desde = a.version();
        if (desde > Version)
            throw masNueva();
        if (desde == Version)
            return false;
        // Tables missing from the file are created from their definition; existing ones are
        // rebuilt only when Cambiada says so, in definition order and within the one transaction.
        for (const Definicion* d : Definiciones(catalogo)) {
            if (a.columna(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"),
                          {QString::fromLatin1(d->tabla)})
                    .isEmpty())
                a.ejecutar(QString::fromUtf8(d->sql));
            else if (Cambiada(*d, catalogo, desde))
                Rehacer(a, *d, catalogo, desde);
        }
        // The version is set inside the transaction, so a failed upgrade leaves the file at its
        // old version.
        a.ejecutar(QStringLiteral("PRAGMA user_version=%1").arg(Version));
        a.ejecutar(QStringLiteral("COMMIT"));
        return true;
    } catch (const ErrorServidor& e) {
        // Only the newer-version and foreign-file errors pass unchanged; every other error,
        // including a missing file, is wrapped with the catalog's and the folder's names.
        if (e.texto() == masNueva().texto() || e.texto() == ajeno().texto())
            throw;
        throw ErrorServidor(QStringLiteral("No se pudo poner al día el catálogo %1 de la carpeta %2: %3")
                                .arg(NombreCatalogo(catalogo), QDir::toNativeSeparators(carpeta), e.texto()));
    }
}

// ----- the catalogs as the schemas "emp" and "sis" of a PostgreSQL database ---------------------
//
// The same definitions, translated (server/DialectoPostgres.h). The schema's version is the
// schema's comment, "BrevaluxionCobros N". Case-insensitive codes are CITEXT (the extension is
// made when missing), and the functions the statements use besides the built-in ones live in
// "sis": GETDATE(), contiene() and ROUND() of a DOUBLE PRECISION.

namespace {

// One table's PostgreSQL form, made from its Definicion by TraducirDefinicionAPostgres; definicion
// is kept so an upgrade can ask Cambiada about the table.
struct TablaPostgres {
    QString nombre;     // as declared
    QString sql;        // translated
    // Empty when the table has no generated key.
    QString contador;   // the generated key's column, if any
    const Definicion* definicion = nullptr;
};

struct EsquemaPostgres {
    // Index 0 holds the company catalog's tables (schema emp), index 1 the shared catalog's
    // (schema sis), each in definition order.
    QList<TablaPostgres> tablas[2];
    // Has an entry for every table, empty when it has no generated key, so contains() tells
    // whether a table belongs to the schema.
    QHash<QString, QString> contadores;   // "emp.tabla" → key column
    // A column name found in several tables keeps the spelling of the first table met, company
    // catalog first; table names always overwrite.
    QHash<QString, QString> nombres;      // every column and table, lower case → as declared
    QHash<QString, QString> columnas;     // "emp.tabla.columna" → the column as declared
};

// Built on first use by a function-local static, which C++ initialises once even under concurrent
// calls; the translations are then reused for creation, upgrades and name lookups.
const EsquemaPostgres& Postgres()
{
    static const EsquemaPostgres e = [] {
        EsquemaPostgres r;
        for (Catalogo c : {Catalogo::Empresa, Catalogo::Sistema}) {
            const QString esquema = c == Catalogo::Empresa ? QStringLiteral("emp") : QStringLiteral("sis");
            for (const Definicion* d : Definiciones(c)) {
                TablaPostgres t;
                t.nombre = QString::fromLatin1(d->tabla);
                t.definicion = d;
                QHash<QString, QString> columnas;
                // Besides the SQL, the translator fills the generated key column and a map of the
                // table's columns; the loop files these columns under schema.table. in columnas
                // and in the shared name map.
                t.sql = TraducirDefinicionAPostgres(QString::fromUtf8(d->sql), esquema, &t.contador, &columnas);
                const QString prefijo = esquema + QLatin1Char('.') + t.nombre.toLower() + QLatin1Char('.');
                for (auto it = columnas.cbegin(); it != columnas.cend(); ++it) {
                    r.columnas.insert(prefijo + it.key(), it.value());
                    if (!r.nombres.contains(it.key()))
                        r.nombres.insert(it.key(), it.value());
                }
                r.nombres.insert(t.nombre.toLower(), t.nombre);
                r.contadores.insert(esquema + QLatin1Char('.') + t.nombre.toLower(), t.contador);
                r.tablas[c == Catalogo::Empresa ? 0 : 1] << t;
            }
        }
        return r;
    }();
    return e;
}

// Run before any table so the translated statements can use these functions. contiene is a
// substring test without regard to case: contiene('Factura', 'FAC') is true, a Null texto gives
// false, and a Null buscado counts as '' and matches any non-null text. The round overload is
// needed because PostgreSQL's two-argument round takes numeric. Quotes inside a function body are
// doubled because the body is itself a quoted string.
const char* const FuncionesPostgres = R"SQL(
CREATE EXTENSION IF NOT EXISTS citext;
CREATE FUNCTION sis.getdate() RETURNS TIMESTAMP(0) LANGUAGE sql STABLE AS 'SELECT LOCALTIMESTAMP(0)';
CREATE FUNCTION sis.contiene(texto TEXT, buscado TEXT) RETURNS BOOLEAN LANGUAGE sql IMMUTABLE AS
  'SELECT texto IS NOT NULL AND strpos(lower(texto), lower(COALESCE(buscado, ''''))) > 0';
CREATE FUNCTION sis.round(valor DOUBLE PRECISION, digitos INTEGER) RETURNS DOUBLE PRECISION LANGUAGE sql IMMUTABLE AS
  'SELECT round(valor::numeric, digitos)::double precision';
)SQL";

QString Esquema(Catalogo c) { return c == Catalogo::Empresa ? QStringLiteral("emp") : QStringLiteral("sis"); }

// The comment that stamps a schema with its version, playing the part of user_version in a folder.
QString Comentario(int version) { return QStringLiteral("BrevaluxionCobros %1").arg(version); }

// The version a schema of the database carries: -1 when there is no such schema, 0 when it is
// not one of this program's.
int VersionPostgres(ConexionPostgres& con, Catalogo c)
{
    // Reads the schema's comment; obj_description gives Null when there is none, which reads as
    // empty text and so as 0.
    const Tabla t = con.ejecutar(QStringLiteral("SELECT obj_description(oid, 'pg_namespace') FROM pg_namespace WHERE nspname = $1"),
                                 {Esquema(c)});
    if (t.filas.isEmpty())
        return -1;
    const QString comentario = t.filas.first().value(0).toString();
    if (!comentario.startsWith(QLatin1String("BrevaluxionCobros ")))
        return 0;
    // The version follows the 18 characters of the prefix; a tail that is not a number also reads
    // as 0.
    return comentario.mid(18).toInt();
}

// Refuses a database not encoded in UTF8 before any change. Then, in one transaction, it takes the
// lock the upgrades also take and refuses if either schema already exists, even one without this
// program's stamp. It then runs one script: both schemas, the extra functions, each catalog's
// tables and its version comment.
void CrearEnPostgres(const QString& uri)
{
    ConexionPostgres con(uri);
    const QString base = con.baseDeDatos();
    const QString codificacion = con.ejecutar(QStringLiteral("SHOW server_encoding")).filas.value(0).value(0).toString();
    if (codificacion.compare(QLatin1String("UTF8"), Qt::CaseInsensitive) != 0)
        throw ErrorServidor(QStringLiteral("La base de datos %1 no está en UTF8 (está en %2): créela con ENCODING 'UTF8'")
                                .arg(base, codificacion));
    con.script(QStringLiteral("BEGIN"));
    try {
        // A transaction-level advisory lock: released by COMMIT or ROLLBACK and taken with the
        // same key by ActualizarEnPostgres, so creating and upgrading on one database take turns.
        con.ejecutar(QStringLiteral("SELECT pg_advisory_xact_lock(7402551)"));
        for (Catalogo c : {Catalogo::Empresa, Catalogo::Sistema})
            if (VersionPostgres(con, c) >= 0)
                throw ErrorServidor(QStringLiteral("La base de datos %1 ya tiene el catálogo %2").arg(base, NombreCatalogo(c)));
        QString script = QStringLiteral("CREATE SCHEMA emp; CREATE SCHEMA sis;\n") + QString::fromUtf8(FuncionesPostgres);
        for (Catalogo c : {Catalogo::Empresa, Catalogo::Sistema}) {
            const Catalogo otro = c == Catalogo::Empresa ? Catalogo::Sistema : Catalogo::Empresa;
            // SET LOCAL lasts until the transaction ends; the catalog's own schema comes first so
            // unqualified names land there, and the other schema stays reachable for names such as
            // the sis functions.
            script += QStringLiteral("SET LOCAL search_path TO %1, %2, public;\n").arg(Esquema(c), Esquema(otro));
            for (const TablaPostgres& t : Postgres().tablas[c == Catalogo::Empresa ? 0 : 1])
                script += t.sql + QLatin1Char('\n');
            script += QStringLiteral("COMMENT ON SCHEMA %1 IS '%2';\n").arg(Esquema(c), Comentario(Version));
        }
        con.script(script);
        con.script(QStringLiteral("COMMIT"));
    } catch (const ErrorServidor& e) {
        // While the connection is up, the transaction is rolled back so neither schema is left
        // half made.
        if (con.viva())
            con.script(QStringLiteral("ROLLBACK"));
        // Errors whose text begins like the already-has-catalog refusal pass unchanged; all others
        // are wrapped with the database's name.
        if (e.texto().startsWith(QLatin1String("La base de datos")))
            throw;
        throw ErrorServidor(QStringLiteral("No se pudieron crear los catálogos en la base de datos %1: %2").arg(base, e.texto()));
    }
}

// Makes a table again in its current shape, keeping its rows, as on a folder.
void RehacerEnPostgres(ConexionPostgres& con, const TablaPostgres& t, Catalogo c)
{
    // Works with lower-case names, the form in which the code looks the tables up in
    // information_schema and pg_indexes; the old column names are read before anything is renamed.
    const QString esquema = Esquema(c);
    const QString tabla = t.nombre.toLower();
    const QString aparte = QStringLiteral("anterior_") + tabla;
    QStringList anteriores;
    for (const auto& f : con.ejecutar(QStringLiteral("SELECT column_name FROM information_schema.columns WHERE table_schema = $1 "
                                                     "AND table_name = $2"),
                                      {esquema, tabla})
                             .filas)
        anteriores << f.value(0).toString();
    // Indexes, the primary key's among them, are renamed rather than dropped, freeing their names
    // for the new definition; they go when the old table is dropped.
    for (const auto& f : con.ejecutar(QStringLiteral("SELECT indexname FROM pg_indexes WHERE schemaname = $1 AND tablename = $2"),
                                      {esquema, tabla})
                             .filas)
        con.script(QStringLiteral("ALTER INDEX %1.%2 RENAME TO anterior_%2").arg(esquema, f.value(0).toString()));
    con.script(QStringLiteral("ALTER TABLE %1.%2 RENAME TO %3").arg(esquema, tabla, aparte));
    // The search_path lets the translated definition's unqualified names resolve in the catalog's
    // schema; being LOCAL, it ends with the caller's transaction.
    con.script(QStringLiteral("SET LOCAL search_path TO %1, public;\n").arg(esquema) + t.sql);
    QStringList columnas;
    // Columns are taken in the new table's order and kept only when the old table had one of that
    // name; each is copied as it is, and new ones take their defaults.
    for (const auto& f : con.ejecutar(QStringLiteral("SELECT column_name FROM information_schema.columns WHERE table_schema = $1 "
                                                     "AND table_name = $2 ORDER BY ordinal_position"),
                                      {esquema, tabla})
                             .filas)
        if (anteriores.contains(f.value(0).toString()))
            columnas << f.value(0).toString();
    // OVERRIDING SYSTEM VALUE lets the copy keep the old rows' values in identity columns that
    // would otherwise reject explicit values.
    con.script(QStringLiteral("INSERT INTO %1.%2 (%3) OVERRIDING SYSTEM VALUE SELECT %3 FROM %1.%4")
                   .arg(esquema, tabla, columnas.join(QStringLiteral(", ")), aparte));
    con.script(QStringLiteral("DROP TABLE %1.%2").arg(esquema, aparte));
    // Only a table with a generated key gets the counter statement built by AjusteDeContador, run
    // after the rows are in place.
    if (!t.contador.isEmpty())
        con.script(AjusteDeContador(esquema + QLatin1Char('.') + tabla, t.contador));
}

// Returns true when the schema was upgraded and false when it was already current. The first
// version is read outside any transaction, so a current catalog costs one query, and a missing
// schema, an unstamped one or a newer one is refused before any change.
bool ActualizarEnPostgres(const QString& uri, Catalogo c)
{
    ConexionPostgres con(uri);
    const QString base = con.baseDeDatos();
    const auto masNueva = [&] {
        return ErrorServidor(QStringLiteral("El catálogo %1 de la base de datos %2 es de una versión más nueva del programa")
                                 .arg(NombreCatalogo(c), base));
    };
    const auto ajeno = [&] {
        return ErrorServidor(QStringLiteral("El esquema %1 de la base de datos %2 no es un catálogo de BrevaluxionCobros; no se ha "
                                            "usado ni modificado. Revise la conexión.")
                                 .arg(Esquema(c), base));
    };
    int desde = VersionPostgres(con, c);
    if (desde == Version)
        return false;
    if (desde < 0)
        throw ErrorServidor(QStringLiteral("La base de datos %1 no tiene el catálogo %2").arg(base, NombreCatalogo(c)));
    if (desde == 0)
        throw ajeno();
    if (desde > Version)
        throw masNueva();
    con.script(QStringLiteral("BEGIN"));
    try {
        // Another workstation may be doing the same: the lock first, then a second look.
        con.ejecutar(QStringLiteral("SELECT pg_advisory_xact_lock(7402551)"));
        // Read again under the lock because another workstation may have finished the upgrade
        // meanwhile; if it now matches, the empty transaction is committed and nothing changes.
        desde = VersionPostgres(con, c);
        if (desde > Version)
            throw masNueva();
        if (desde == Version) {
            con.script(QStringLiteral("COMMIT"));
            return false;
        }
        // Missing tables are created under the catalog's search_path; existing ones are rebuilt
        // when Cambiada says so, all within this transaction.
        for (const TablaPostgres& t : Postgres().tablas[c == Catalogo::Empresa ? 0 : 1]) {
            const bool existe = !con.ejecutar(QStringLiteral("SELECT 1 FROM pg_tables WHERE schemaname = $1 AND tablename = $2"),
                                              {Esquema(c), t.nombre.toLower()})
                                     .filas.isEmpty();
            if (!existe)
                con.script(QStringLiteral("SET LOCAL search_path TO %1, public;\n").arg(Esquema(c)) + t.sql);
            else if (Cambiada(*t.definicion, c, desde))
                RehacerEnPostgres(con, t, c);
        }
        // The version comment is written last and inside the transaction, so a failure leaves the
        // schema with its old stamp.
        con.script(QStringLiteral("COMMENT ON SCHEMA %1 IS '%2'").arg(Esquema(c), Comentario(Version)));
        con.script(QStringLiteral("COMMIT"));
        return true;
    } catch (const ErrorServidor& e) {
        if (con.viva())
            con.script(QStringLiteral("ROLLBACK"));
        // Only the newer-version error passes unchanged; the refusals made before BEGIN are
        // outside this catch and reach the caller as they were thrown.
        if (e.texto() == masNueva().texto())
            throw;
        throw ErrorServidor(QStringLiteral("No se pudo poner al día el catálogo %1 de la base de datos %2: %3")
                                .arg(NombreCatalogo(c), base, e.texto()));
    }
}

} // namespace

// Takes a name such as emp.tabla in any case and returns its generated key column, empty when it
// has none or the table is unknown.
QString ColumnaContadorPostgres(const QString& tabla) { return Postgres().contadores.value(tabla.toLower()); }

// True for every table of either catalog named as schema.table in any case, whether or not it has
// a generated key.
bool TablaDelEsquema(const QString& tabla) { return Postgres().contadores.contains(tabla.toLower()); }

// Maps a lower-case table or column name to its declared spelling; a column shared by several
// tables has a single entry.
const QHash<QString, QString>& NombresDelEsquema() { return Postgres().nombres; }

// Joins the schema.table name and the column in lower case to find the column's declared spelling;
// empty when the pair is unknown.
QString ColumnaDeclarada(const QString& tabla, const QString& columna)
{
    return Postgres().columnas.value(tabla.toLower() + QLatin1Char('.') + columna.toLower());
}

// The catalog's table names as declared, in definition order.
QStringList TablasDelCatalogo(Catalogo catalogo)
{
    QStringList r;
    for (const Definicion* d : Definiciones(catalogo))
        r << QString::fromLatin1(d->tabla);
    return r;
}

// A location EsPostgres recognises is treated as a database connection; anything else is treated
// as a folder.
void CrearCatalogos(const QString& ubicacion)
{
    if (EsPostgres(ubicacion))
        CrearEnPostgres(ubicacion);
    else
        CrearCatalogosEnCarpeta(ubicacion);
}

// milisegundosEspera is passed on only for a folder, where it bounds the wait for the file's lock.
bool ActualizarCatalogo(const QString& ubicacion, Catalogo catalogo, int milisegundosEspera)
{
    if (EsPostgres(ubicacion))
        return ActualizarEnPostgres(ubicacion, catalogo);
    return ActualizarCatalogoEnCarpeta(ubicacion, catalogo, milisegundosEspera);
}

} // namespace servidor
