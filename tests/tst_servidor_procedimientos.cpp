// The procedures of the embedded company server that the login, the menu, the password change,
// the shared look-ups and the lookup dialogs call, each checked through the gateway with the
// command texts those screens send; and every command text the program sends, accepted by the
// server as written.
#include "DialogosPrueba.h"
#include "ServidorPrueba.h"
#include "app/AppState.h"
#include "data/DbGateway.h"
#include "server/Comando.h"
#include "server/Procedimientos.h"

#include <QRegularExpression>
#include <QtTest>
#include <source_location>

namespace {

// The company of these tests: a few users, the menu, currencies, accounts, clients.
void Sembrar(const ServidorPrueba& srv)
{
    // The menu goes in before any user, because the users below are granted menu options such as
    // KM2 and KR6, and the menu tests read its groups KC, KM, KR, KS and XA.
    srv.agregarMenu();
    // sys gets no option list and the trailing true. The permission rows treat it as the
    // administrator, allowed any option and any special. The menu test shows it ten options in the
    // KM group.
    srv.agregarUsuario(QStringLiteral("sys"), QStringLiteral("Administrador del Sistema"), QStringLiteral("demo"), {}, true);
    // cajero is the ordinary user with exactly two options. The menu tests expect it to see only
    // KM2 in group KM and only KR6 in group KR, and the permission rows allow only these two.
    srv.agregarUsuario(QStringLiteral("cajero"), QStringLiteral("Cajero Principal"), QStringLiteral("demo"),
                       {QStringLiteral("KM2"), QStringLiteral("KR6")});
    // otro starts like the others, but the statement below deletes its UsuariosModulos rows, so
    // its login is refused with "no tiene acceso al modulo IK".
    srv.agregarUsuario(QStringLiteral("otro"), QStringLiteral("Sin Cobros"), QStringLiteral("demo"));
    // baja keeps its KM2 grant but is set inactive below. Its refusals in login, permissions, the
    // menu and the collector list therefore come from the inactive flag, not from a missing grant.
    srv.agregarUsuario(QStringLiteral("baja"), QStringLiteral("Dado de Baja"), QStringLiteral("demo"), {QStringLiteral("KM2")});
    // nuevo is flagged with ResetPassword = 1 below, so its accepted login answers ResetPassword 1
    // until cambioDeClave sets a new password.
    srv.agregarUsuario(QStringLiteral("nuevo"), QStringLiteral("Recien Llegado"), QStringLiteral("demo"));
    // The password contains a single quote. Login and cambioDeClave send it through Sql::Texto, so
    // the quote reaches the server as part of the value and not as the end of the string.
    srv.agregarUsuario(QStringLiteral("comilla"), QStringLiteral("Con Comilla"), QStringLiteral("o'k"));
    // These statements run in the system catalog; the next call fills the company catalog. Client
    // 00004 is inserted inactive, so the searches for it come back empty. FC and FE are TIPO2 'F'
    // and RC is 'R', so the invoice series lookup lists only FC and FE. The establishment types go
    // in as 02 before 01, so the Sucursal-first answer in busquedasDeLosDialogos shows the
    // server's own ordering, not insertion order.
    srv.sistema(QStringLiteral("DELETE FROM UsuariosModulos WHERE IdUsuario = 'otro';"
                               "UPDATE Usuarios SET Activo = 0 WHERE IdUsuario = 'baja';"
                               "UPDATE Usuarios SET ResetPassword = 1 WHERE IdUsuario = 'nuevo';"
                               "INSERT INTO CLIENTES (CODIGO, NOMBRE, NIT) VALUES "
                               "('00001', 'TIENDA LA ESQUINA', '1234567-8'), ('00002', 'FERRETERIA PEÑA', '765432-1'),"
                               "('00003', 'ABARROTERIA EL SOL', 'CF');"
                               "INSERT INTO CLIENTES (CODIGO, NOMBRE, NIT, ACTIVO) VALUES ('00004', 'TIENDA CERRADA', 'CF', 0);"
                               "INSERT INTO CXC_TRANSACCIONES (CODIGO, DESCRIPCION, IdMoneda, TIPO2) VALUES "
                               "('FC', 'Facturas Cambiarias', 'GTQ', 'F'), ('FE', 'Facturas Electronicas', 'GTQ', 'F'),"
                               "('RC', 'Recibos de Caja', 'GTQ', 'R');"
                               "INSERT INTO FESV_TIPOS_ESTABLECIMIENTO VALUES ('02', 'Casa matriz'), ('01', 'Sucursal');"
                               "INSERT INTO FESV_CODIGOS_POSTALES VALUES ('0614', 'San Salvador', 'San Salvador'),"
                               "('0210', 'Santa Ana', 'Santa Ana'), ('0101', 'Ahuachapan', 'Ahuachapan');"));
    // Company data: GTQ is the single base currency, EUR the one inactive currency, and SFUnica
    // the one parameter, so BoletaString answers Existe 0. The six accounts are what the empty
    // account search counts. V09 is an inactive seller that the seller lookup must leave out.
    srv.empresa(QStringLiteral("INSERT INTO Monedas (IdMoneda, Descripcion, EsBase, Activa) VALUES "
                               "('USD', 'Dolares', 0, 1), ('GTQ', 'Quetzales', 1, 1), ('EUR', 'Euros', 0, 0);"
                               "INSERT INTO Parametros (Parametro, Valor) VALUES ('SFUnica', 'N');"
                               "INSERT INTO ContaCuentas (IdCuenta, Cuenta, TipoCuenta) VALUES "
                               "('1', 'Activo', 'Activo'), ('11', 'Activo Circulante', 'Activo'), ('1101', 'Caja y Bancos', 'Activo'),"
                               "('1101001', 'Caja General', 'Activo'), ('1102001', 'Clientes Locales', 'Activo'),"
                               "('4101001', 'Ventas Locales', 'Ingresos');"
                               "INSERT INTO VENDEDORES (IdVendedor, Nombre) VALUES ('V01', 'Carlos Mejia'), ('V02', 'Ana Lopez');"
                               "INSERT INTO VENDEDORES (IdVendedor, Nombre, Activo) VALUES ('V09', 'Retirado', 0);"));
}

// Every command text the program sends (app/, kit/, receipts/, banking/, collections/), with sample values, by what it
// does.
const QList<QPair<const char*, const char*>>& ComandosDelPrograma()
{
    // Function-local static, so the const char* pairs live for the whole run and QTest::newRow can
    // keep the names as row tags. Three tests read this list. A procedure and option that appear
    // more than once, such as the three zevAntiguedad texts with no @Opcion at all, count once in
    // cadaOpcionLaEnviaElPrograma. In fechasQueNoSonFechas_data the last of them wins.
    static const QList<QPair<const char*, const char*>> comandos = {
        // Login, menu, permissions, password, bulk load (app/).
        {"login", "Exec zevGetUsuarios @Opcion='03', @IdUsuario='sys', @Contrasena='demo', @Modulo='IK'"},
        {"usuarios disponibles", "EXEC zevGetUsuarios @OPCION='C'"},
        {"cobradores", "Exec zevGetUsuarios @OPCION = 'H'"},
        {"usuarios no cobradores", "Exec zevGetUsuarios @OPCION='G'"},
        {"marcar cobrador", "Exec zevSetUsuarios @OPCION='B', @IDUSUARIO='cajero'"},
        {"cambio de clave", "Exec zevSetUsuarios @IDUSUARIO='cajero', @CLAVE='demo', @NUEVA='otra', @OPCION='02'"},
        {"permiso", "Exec zevPermisos @USUARIO='cajero', @IDMENU='KM2', @Especial=''"},
        {"grupos del menu", "Exec zevGetMenu @Opcion = 'A', @IdModulo = 'IK'"},
        {"opciones de un grupo", "Exec zevGetMenu @Opcion = 'B', @IdPadre = 'KM', @IdUsuario='cajero', @IdModulo = 'IK'"},
        {"buscar opciones", "Exec zevGetMenu @Opcion = 'C', @Consulta = 'recibo', @IdModulo = 'IK'"},
        {"agregar favorito", "Exec zevSetMenu @Opcion='A', @IdUsuario='cajero', @IdTabla=7"},
        {"quitar favorito", "Exec zevSetMenu @Opcion='B', @IdTabla=1000001"},
        {"carga de abonos",
         "Exec zevSetCobrosRecibos @Opcion='09',@Cxc_Transaccion='RC',@Numero=1001,@CCAbo='FC',"
         "@NumAbo=1001,@Valor=100"},
        // Shared routines and lookup dialogs.
        {"parametro", "Exec zevGetParametro @Parametro='BoletaString'"},
        {"nombre de cuenta", "Exec zevGetContaCuentas @Opcion='07', @IdCuenta='1.1.01.001'"},
        {"buscar cuentas", "Exec zevGetContaCuentas @Opcion='03', @Cuenta='caja'"},
        {"cliente", "EXEC zevGetClientes @OPCION = 'I', @IDCLIENTE='00001'"},
        {"monedas activas", "Exec zevGetMonedas @OPCION='A'"},
        {"moneda base", "Exec zevGetMonedas @Opcion='03'"},
        {"todas las monedas", "Exec zevGetMonedas @Opcion='01'"},
        {"monedas del filtro", "Exec zevGetMonedas @Opcion='F'"},
        {"dialogo de clientes", "Exec zevGetClientesI @Opcion = 'A', @Consulta = 'TIENDA'"},
        {"busqueda de clientes", "Exec zevGetClientes @Opcion='04', @Consulta='tienda'"},
        {"codigos postales", "Exec zevGetFESalvador @Opcion=3, @Consulta='san'"},
        {"tipos de establecimiento", "Exec zevGetFESalvador @Opcion=2"},
        {"series de facturas", "Exec zevGetCCFacturas @Opcion=1, @Consulta='F'"},
        {"vendedores", "Exec zevGetVendedores @Opcion='B', @Consulta='a'"},
        // Credit notes.
        {"series de notas", "Exec zevGetCXCTransacciones @Opcion='06', @IdUsuario='cajero'"},
        {"nota de credito",
         "Exec zevSetCobrosRecibos @Opcion='11',@Numero=0,@Cxc_transaccion='NC',@Fecha='2026-12-01',@IdCliente='00001',"
         "@IdMoneda='GTQ',@Valor=1500.5,@IdUsuario='cajero',@Concepto='1',@Descripcion='',@felSerie='A1B2',@felNumero='77'"},
        // Rejected cheques, both variants.
        {"cheques a rechazar", "Exec zevGetRechazados @OPCION='A', @CLIENTE='00001'"},
        {"detalle del cheque", "Exec zevChequeRechazado @OPCION=1, @Idtabla=1"},
        {"rechazo", "Exec zevChequeRechazado @Opcion = 2,@IdTabla=1,@Fecha='2026-12-01',@IdMotivo=1,@NumeroBanco=4455,@NumeroCobro=0,@IdUsuario='sys'"},
        {"cheques a rechazar sap", "Exec zevGetSapRechazados @OPCION=1, @IdCLIENTE='00001'"},
        {"detalle del cheque sap", "Exec zevGetSapRechazados @OPCION=2, @Idtabla=1"},
        {"rechazo sap", "Exec zevSetSapRechazados @Opcion = 1,@IdTabla=1,@Fecha='2026-12-01',@IdMotivo=1,@NumeroBanco='4455',@IdUsuario='sys'"},
        // Reversals.
        {"tipos a revertir", "Exec zevGetCobrosTransaccionesCxC @IdUsuario='cajero', @Opcion='05'"},
        {"documento a revertir", "Exec zevGetCxCReversiones @Opcion='01', @CxCTransaccion='RC', @Numero=1001"},
        {"reversion", "Exec zevSetCxC @Opcion='01', @CCTran='RC', @CCNum=1001, @IdUsuario='sys'"},
        // The reasons for reversals.
        {"motivos de reversion", "EXEC zevGetCxCMotivosR @Opcion='01', @Consulta = ''"},
        {"un motivo", "Exec zevGetCxCMotivosR @Opcion='02', @IdMotivoReversion=1"},
        {"nuevo motivo", "Exec zevSetCxCMotivosR @Opcion='01',@MotivoReversion='Cheque devuelto',@Estado=1,@IdUsuario='sys'"},
        {"cambio de motivo", "Exec zevSetCxCMotivosR @Opcion='02',@IdMotivoReversion=1,@MotivoReversion='Error de digitacion',@Estado=0,@IdUsuario='sys'"},
        {"baja de motivo", "Exec zevSetCxCMotivosR @Opcion='03', @IdMotivoReversion=3"},
        // The cash receipt.
        {"conceptos", "Exec zevGetCajas @Opcion='13'"},
        {"bancos", "Exec zevGetCajas @Opcion='14'"},
        {"cuentas bancarias", "Exec zevGetBancosCatalogo @Opcion='19', @IdMoneda='GTQ'"},
        {"moneda de la serie", "Exec zevGetCobrosRecibos @Opcion='01', @Cxc_Transaccion='RC'"},
        {"numero a usar", "Exec zevGetCobrosRecibos @Opcion='09', @Cxc_Transaccion='RC', @Numero=0"},
        {"encabezado", "Exec zevGetCobrosRecibos @Opcion='02', @Cxc_Transaccion='RC', @Numero=1001"},
        {"lineas de efectivo", "Exec zevGetCobrosRecibos @Opcion='03', @Cxc_Transaccion='RC', @Numero=1001"},
        {"lineas de cheques", "Exec zevGetCobrosRecibos @Opcion='04', @Cxc_Transaccion='RC', @Numero=1001"},
        {"aplicaciones", "Exec zevGetCobrosRecibos @Opcion='05', @Cxc_Transaccion='RC', @Numero=1001"},
        {"disponible", "Exec zevGetCobrosRecibos @Opcion='06', @Cxc_Transaccion='RC', @Numero=1001"},
        {"impresion", "Exec zevGetCobrosRecibos @Opcion = '10', @CXC_Transaccion='RC', @Numero=1001"},
        {"documentos abiertos", "Exec zevGetClientes @Opcion='03', @IdCliente='00001', @IdMoneda='GTQ'"},
        {"cabecera",
         "Exec zevSetCobrosRecibos @Opcion='01',@Numero=0,@Cxc_transaccion='RC',@Fecha='2026-12-01',"
         "@IdCliente='00001',@IdMoneda='GTQ',@Valor=150,@IdUsuario='cajero',@Concepto='1',@Descripcion='',"
         "@IdBancoCuenta=1,@BoletaString='',@Boleta=12345678901234567890,@Efectivo=150,@TasaConta=1,@Cheques=0,"
         "@FechaBoleta='2026-12-02',@NuevaBoleta='S',@IgnoraBoleta='N'"},
        {"linea de efectivo",
         "Exec zevSetCobrosRecibos @Opcion='02',@Cxc_transaccion='RC',@Numero=1001,@IdMoneda='GTQ',"
         "@MonTran='GTQ',@Valor=10,@Tasa=1,@Total=10"},
        {"linea de cheque",
         "Exec zevSetCobrosRecibos @Opcion='03',@Cxc_transaccion='RC',@Numero=1001,@IdMoneda='GTQ',"
         "@Banco='Banco de Occidente',@NumeroEx='55012',@MonTran='GTQ',@Valor=10,@Tasa=1,@Total=10"},
        {"abonar",
         "Exec zevSetCobrosRecibos @Opcion='04',@Cxc_Transaccion='RC',@Numero=1001,@IdCliente='00001',"
         "@CCAbo='FC',@NumAbo=1001,@Valor=100"},
        {"eliminar abono",
         "Exec zevSetCobrosRecibos @Opcion='10',@Cxc_Transaccion='RC',@Numero=1001,@CCAbo='FC',"
         "@NumAbo=1001,@IdUsuario='cajero'"},
        // Deposit conciliation (banking/).
        {"cuentas a filtrar", "Exec zevGetBancosCatalogo @Opcion='11'"},
        {"depositos de una cuenta",
         "Exec zevGetBancosMovimientos @Opcion='30', @IdBancoCuenta=1,@Fecha_Inicial='2026-12-01', @Fecha_Final='2026-12-31', "
         "@Estado='P'"},
        {"puede conciliar", "Exec zevGetBancosMovimientos @Opcion='31', @IdMovBanco=1"},
        {"puede imprimir", "Exec zevGetBancosMovimientos @Opcion='32', @IdMovBanco=1"},
        {"cabecera del deposito", "Exec zevGetBancosMovimientos @Opcion='20', @IdTabla=1"},
        {"totales del sistema", "Exec zevGetBancosMovimientos @Opcion = '22', @IdTabla=1"},
        {"recibos del periodo",
         "Exec zevGetBancosMovimientos @Opcion='21', @IdUsuario='cajero', @Fecha_Inicial='2026-12-01', @Fecha_Final='2026-12-31'"},
        {"recibos del deposito", "Exec zevGetBancosMovimientos @Opcion='29', @IdMovBanco=1"},
        {"amarrar recibo", "Exec zevSetCobrosRecibos @Opcion='07', @IdMovBanco=1,@Cxc_Transaccion='RC', @Numero=1001,@IdUsuario='cajero'"},
        {"desamarrar recibo", "Exec zevSetCobrosRecibos @Opcion='06', @IdMovBanco=1,@Cxc_Transaccion='RC', @Numero=1001"},
        {"confirmar conciliacion", "Exec zevGetBancosMovimientos @Opcion='23', @IdTabla=1"},
        {"reporte del deposito", "Exec zevGetBancosMovimientos @Opcion='24', @IdTabla=1"},
        // The bank's statements (data/ExtractoBancario.cpp).
        {"empezar extracto",
         "Exec zevSetExtractosBancarios @Opcion='01', @IdBancoCuenta=1, @Archivo='extracto-1.csv', @Suma='0a1b', @Formato='CSV', "
         "@Desde='2026-11-14', @Hasta='2026-12-13', @SaldoInicial=1000, @SaldoFinal=1500, @IdUsuario='sys'"},
        {"lineas del extracto", "Exec zevSetExtractosBancarios @Opcion='02', @IdExtracto=1, @Lineas='2\t2026-12-01\t1234\tDeposito\t500\t0\t1500'"},
        {"cerrar extracto", "Exec zevSetExtractosBancarios @Opcion='03', @IdExtracto=1"},
        {"descartar extracto", "Exec zevSetExtractosBancarios @Opcion='04', @IdExtracto=1"},
        {"guardar columnas del extracto",
         "Exec zevSetExtractosBancarios @Opcion='05', @IdBancoCuenta=1, @ColFecha=1, @ColReferencia=2, @ColDescripcion=3, @ColCredito=4, "
         "@ColDebito=5, @ColSaldo=6, @FilaInicial=2, @FormatoFecha='', @IdUsuario='sys'"},
        {"recibo de una linea del extracto", "Exec zevSetExtractosBancarios @Opcion='06', @IdLinea=1, @Cxc_Transaccion='RC', @Numero=1"},
        {"pareo del extracto", "Exec zevGetExtractosBancarios @Opcion='01', @IdBancoCuenta=1, @Dias=3"},
        {"propuestas del extracto", "Exec zevGetExtractosBancarios @Opcion='02', @IdBancoCuenta=1, @Dias=3"},
        {"propuesta de un deposito", "Exec zevGetExtractosBancarios @Opcion='03', @IdMovBanco=1, @Dias=3"},
        {"columnas del extracto", "Exec zevGetExtractosBancarios @Opcion='05', @IdBancoCuenta=1"},
        {"extractos de la cuenta", "Exec zevGetExtractosBancarios @Opcion='06', @IdBancoCuenta=1"},
        // Collectors and their clients, messengers (collections/).
        {"clientes de cobradores", "Exec zevGetClientes @CONSULTA='TIENDA', @OPCION='K'"},
        {"clientes que comienzan", "Exec zevGetClientes @CONSULTA='T', @OPCION='L'"},
        {"asignar cliente a cobrador", "Exec zevSetClientes @OPCION='D', @IDCLIENTE='00001', @IDCOBRADOR='cobrador'"},
        {"mensajeros", "Exec zevGetMensajeros @OPCION = 'A'"},
        {"un mensajero", "Exec zevGetMensajeros @OPCION='B', @IDMENSAJERO=1"},
        {"mensajero nuevo",
         "Exec zevSetMensajeros @OPCION='A',@NOMBRE='MARVIN O''NEIL',@IDENTIFICACION='1987 65432',@DIRECCION='MIXCO',"
         "@TELEFONOS='5590-3344',@LICENCIA='M-1987',@IDUSUARIO='sys'"},
        {"mensajero cambiado",
         "Exec zevSetMensajeros @OPCION='B',@IDMENSAJERO = 1, @NOMBRE='JOSE ARMANDO GIRON',@IDENTIFICACION='2345 67890 0101',"
         "@DIRECCION='3A. CALLE 4-10, ZONA 1',@TELEFONOS='5590-1122',@LICENCIA='B-2345678',@IDUSUARIO='sys'"},
        // The collector's day (collections/).
        {"ruta de cobros",
         "Exec zevGetClientes @OPCION='M',@FECHA = '2026-12-07',@TODOS = 'N',@SINDIA = 'N',@IDMONEDA='GTQ  ',@IDCOBRADOR = 'cobrador'"},
        {"buscar en la cartera",
         "Exec zevGetClientes @OPCION='02',@Consulta='esquina',@FECHA = '2026-12-07',@TODOS = 'N',@SINDIA = 'N',@IDMONEDA='GTQ  ',"
         "@IDCOBRADOR = 'cobrador'"},
        {"deuda del cliente", "Exec zevGetClientes @OPCION='N',@IDCLIENTE='00001', @IDMONEDA='GTQ'"},
        {"llamadas del cliente", "Exec zevGetClientes @OPCION='O', @IDCLIENTE='00001'"},
        {"nueva llamada",
         "Exec zevSetClientes @OPCION='E',@IDCLIENTE='00001',@USUARIO='cobrador',@NOTAS='Confirma',@RESULTADO='a',"
         "@FECHA_RESULTADO='2099-01-01',@IDMONEDA='GTQ',@MONTO=0,@IDMENSAJERO=0"},
        {"cobros confirmados", "Exec zevGetClientes @FECHA='2026-12-07', @IDMONEDA='GTQ', @OPCION='P'"},
        {"llamadas del dia", "Exec zevGetClientes @FECHA='2026-12-07', @OPCION='Q'"},
        {"ruta de mensajero", "Exec zevGetClientes @FECHA='2026-12-07', @IDMENSAJERO=0, @OPCION='R'"},
        // Invoices and their counter-receipts (collections/).
        {"facturas del filtro",
         "Exec zevGetCCFacturas @Opcion=2, @fInicial='2024-03-01', @fFinal='2024-03-31', @ccTran='', @IdMoneda='', @IdCliente='', "
         "@IdVendedor='', @Contrasena='T', @Saldo='T', @dDias=0, @aDias=99999, @CInterno='D'"},
        {"contrasena de una factura", "Exec zevGetCCFacturas @Opcion=3, @Contra=7788, @IdUsuario='cajero', @ccTran='FC', @Numero=1"},
        {"fecha de pago de una factura",
         "Exec zevGetCCFacturas @Opcion=4, @fContra='2024-04-15', @IdUsuario='cajero', @ccTran='FC', @Numero=1"},
        // Receivable transaction types and the users of each (catalogs/).
        {"tipos de transaccion", "Exec zevGetCobrosTransaccionesCxC @Opcion='01', @Consulta='%%'"},
        {"usuarios de un tipo", "Exec zevGetCobrosTransaccionesCxC @OPCION='02', @CxCTransaccion='RC'"},
        {"un tipo", "Exec zevGetCobrosTransaccionesCxC @Opcion='03', @CxCTransaccion='RC'"},
        {"usuarios que se pueden agregar", "Exec zevGetCobrosTransaccionesCxC @Opcion='04',@CxCTransaccion='RC'"},
        {"agregar usuario a un tipo", "Exec zevSetCobrosTransaccionesCxC @OPCION='01', @CxCTransaccion='RC' , @IDUSUARIO='cajero'"},
        {"quitar usuario de un tipo", "Exec zevSetCobrosTransaccionesCxC @OPCION='02', @CxCTransaccion='RC',@IDUSUARIO='cajero'"},
        {"tipo nuevo",
         "Exec zevSetCobrosTransaccionesCxC @Opcion='03',@CxCTransaccion='NX',@IdUsuario='sys',@Descripcion='NOTAS EXTRA',@Tipo='A',"
         "@TipoCorrelativo='A',@Correlativo=0,@IdMoneda='GTQ',@Serie='NX',@TipoDocumento='N',@AfectaComisiones='N',@FormatoIngreso=1,"
         "@IdCuenta='4101001',@IdCuentaIVA='1101001',@IdCuentaClientes='1102001',@RazonSocial='Distribuidora',@NombreComercial='Ceiba',"
         "@Direccion='Zona 1',@Municipio='Guatemala',@Departamento='Guatemala',@Nit='CF',@Face='N',@FESVTipoEstablecimiento='',"
         "@FESVCodigoEstablecimiento='',@FESVCodigoPOS='',@FESVZip='',@DireccionRS='',@CuentaSAP='',@Impuesto='S',@sapcc1='',"
         "@sapcc2='',@sapcc3='',@sapcc4=''"},
        {"tipo cambiado",
         "Exec zevSetCobrosTransaccionesCxC @Opcion='04',@CxCTransaccion='RC',@IdUsuario='sys',@Descripcion='Recibos de Caja',@Tipo='A',"
         "@TipoCorrelativo='A',@Correlativo=0,@IdMoneda='GTQ',@Serie='RC',@TipoDocumento='R',@AfectaComisiones='N',@FormatoIngreso=2,"
         "@IdCuenta='1101001',@IdCuentaIVA='1101001',@IdCuentaClientes='1102001',@RazonSocial='Distribuidora',@NombreComercial='Ceiba',"
         "@Direccion='Zona 1',@Municipio='Guatemala',@Departamento='Guatemala',@Nit='CF',@Face='N',@FESVTipoEstablecimiento='',"
         "@FESVCodigoEstablecimiento='',@FESVCodigoPOS='',@FESVZip='',@DireccionRS='',@CuentaSAP='',@Impuesto='S',@sapcc1='',"
         "@sapcc2='',@sapcc3='',@sapcc4='',@FechaModifica=''"},
        // Series resolutions (catalogs/).
        {"resoluciones de una serie", "Exec zevGetSeriesFacturas @Opcion='15', @Serie='NC', @Tipo='N'"},
        {"una resolucion", "Exec zevGetSeriesFacturas @Opcion='09', @IdResolucionHN=1"},
        {"nueva resolucion",
         "Exec zevSetSeriesFacturas @Opcion='03',@Serie='NC',@Tipo='N',@Inicial=5001,@Final=6000,@FechaInicial='2027-01-01',"
         "@FechaFinal='2027-12-31',@Alarma1=5900,@Alarma2=30,@hnEstablecimiento='001',@PEmision='001',@CodigoDoc='03',"
         "@CAI='CAI-0000000003',@Estado='1',@IdUsuario='sys'"},
        {"cambio de resolucion",
         "Exec zevSetSeriesFacturas @Opcion='06',@IdResolucionHN=1,@Serie='NC',@Tipo='N',@Inicial=1,@Final=1000,"
         "@FechaInicial='2024-01-01',@FechaFinal='2024-12-31',@Alarma1=950,@Alarma2=0,@hnEstablecimiento='001',@PEmision='001',"
         "@CodigoDoc='03',@CAI='4F2A9C-81D3E0-B7C6A5-1E9F30-D2B8C7-5A',@Estado='0',@IdUsuario='sys'"},
        {"baja de resolucion", "Exec zevSetSeriesFacturas @Opcion='07', @IdUsuario='sys', @Resolucion='1', @Serie='NC'"},
        // The account statement (reports/).
        {"estado de cuenta impreso",
         "Exec zevGetCxCEstadoCuenta @fInicial='2024-03-01',@fFinal='2024-03-31',@IdCliente='00001',@IdMoneda='GTQ'"},
        {"estado de cuenta en libro",
         "Exec zevGetCxCEstadoCuenta @fInicial='01-MAR-2024',@fFinal='31-MAR-2024',@IdCliente='00001',@IdMoneda='GTQ'"},
        {"clientes de los estados de cuenta", "Exec zevEnvioEstados @Opcion='C',@ClienteInicial='00001',@ClienteFinal='00250'"},
        {"registro de estados enviados",
         "Exec zevEnvioEstados @Opcion='L',@FechaInicial='2024-03-01',@FechaFinal='2024-03-31',@Moneda='GTQ'"},
        {"estado de cuenta enviado",
         "Exec zevEnvioEstados @Opcion='R',@Cliente='00001',@FechaInicial='2024-03-01',@FechaFinal='2024-03-31',@Moneda='GTQ',"
         "@Correo='cliente00001@ejemplo.test',@Enviado=1,@Respuesta='250 OK',@IdUsuario='sys'"},
        {"estado de cuenta multimoneda", "Exec zevRepCCEstadoCuenta @fInicial='01-MAR-2024',@fFinal='31-MAR-2024',@IdCliente='00001'"},
        {"antiguedad",
         "EXEC zevAntiguedad @FECHA='2024-06-30',@CLIENTE_INICIAL='00001',@CLIENTE_FINAL='00250',@MONEDA='GTQ',@REPORTE=3,"
         "@JURIDICO=0,@OPSELECT='C',@D0=1,@D30=1,@D60=1,@D90=1,@D120=1,@Exporta='S',@TipoReporte=1,@Interno=1"},
        {"antiguedad a excel",
         "EXEC zevAntiguedad @FECHA='2024-06-30',@CLIENTE_INICIAL='00001',@CLIENTE_FINAL='00250',@MONEDA='00000',@REPORTE=3,"
         "@JURIDICO=0,@OPSELECT='C',@D0=1,@D30=1,@D60=1,@D90=1,@D120=1,@Exporta='E',@TipoReporte=2,@Interno=1"},
        {"antiguedad resumida",
         "EXEC zevAntiguedad @FECHA='2024-06-30',@CLIENTE_INICIAL='00001',@CLIENTE_FINAL='00250',@MONEDA='00000',@REPORTE=3,"
         "@JURIDICO=0,@OPSELECT='C',@D0=1,@D30=1,@D60=1,@D90=1,@D120=1,@Exporta='A',@TipoReporte=3,@Interno=1"},
        {"reporte de recibos detallado", "Exec zevRepRecibos @fInicial='2024-03-01', @fFinal='2024-03-31', @Opcion=1, @IdMoneda='GTQ'"},
        {"reporte de recibos por fecha", "Exec zevRepRecibos @fInicial='2024-03-01', @fFinal='2024-03-31', @Opcion=2, @IdMoneda='GTQ'"},
        {"reporte de recibos por serie", "Exec zevRepRecibos @fInicial='2024-03-01', @fFinal='2024-03-31', @Opcion=3, @IdMoneda='GTQ'"},
        {"reporte de recibos multimoneda", "Exec zevRepRecibos @fInicial='2024-03-01', @fFinal='2024-03-31', @Opcion=4, @IdMoneda=''"},
        {"detalle de movimientos: transacciones", "Exec zevRepCxCDetalleMov @Opcion=1"},
        {"detalle de movimientos", "Exec zevRepCxCDetalleMov @Opcion=2 ,@fInicial='2024-03-01',@fFinal='2024-03-31',@Transaccion='FC',@Detalle=0"},
        // Liquidations (banking/).
        {"centros de despacho", "zevGetDespachosCD @Opcion='05'"},
        {"despachos de un centro", "Exec zevGetDespachos @Opcion='01', @IdCD=1"},
        {"documentos de un despacho", "exec zevGetDespachos @Opcion='02', @Numero=1"},
    };
    // Returned by reference to the one static list, so every caller walks the same entries in the
    // same order.
    return comandos;
}

// Runs one command on its own company connection, as the screens do. A refusal or a failure
// fails the test where the helper was called, and answers an empty result.
Resultado Correr(const QString& comando, const QString& modo = QString(), int segundos = 0,
                 std::source_location lugar = std::source_location::current())
{
    // A default Resultado is what the caller gets back when the command throws.
    Resultado r;
    // The error is only recorded inside the catch. The connection is closed after the try, so it
    // is released whether Ejecutar answered or threw.
    QString error;
    try {
        // modo and segundos default to an empty text and zero; only inicioDeSesion passes others
        // ("S" and 10). Each call opens its own connection, so commands never share one across
        // calls.
        DbGateway::Abrir(modo, segundos);
        // A refusal the server answers as data, in an Error or ERROR column, does not throw. Only
        // an ErrorBD reaches the catch and the qFail below.
        r = DbGateway::Ejecutar(comando);
    } catch (const ErrorBD& e) {
        error = e.texto();
    }
    // This runs before the failure is reported, so a failed command never leaves the gateway open
    // for the next Correr or Rechazo.
    DbGateway::CerrarConexion();
    // qFail records the failure at the caller's file and line through the defaulted
    // source_location, but it does not leave the caller. The test goes on with the empty result,
    // and its later checks can add further failures.
    if (!error.isEmpty())
        QTest::qFail(qPrintable(comando + QStringLiteral(": ") + error), lugar.file_name(), int(lugar.line()));
    return r;
}

// Runs a command the server must refuse and answers its refusal; a command that is done fails
// the test where the helper was called.
QString Rechazo(const QString& comando, std::source_location lugar = std::source_location::current())
{
    // Mirrors Correr, except the result is thrown away and the expectation is reversed: the
    // command must raise ErrorBD.
    QString error;
    try {
        // Opened with the gateway's defaults, unlike Correr's optional mode and timeout.
        DbGateway::Abrir();
        DbGateway::Ejecutar(comando);
    } catch (const ErrorBD& e) {
        error = e.texto();
    }
    // Closed in both outcomes before the verdict, as in Correr.
    DbGateway::CerrarConexion();
    // An empty error means Ejecutar returned normally. A refusal answered in an Error column
    // counts as done here, which is why such refusals are checked through Correr instead.
    if (error.isEmpty())
        QTest::qFail(qPrintable(QStringLiteral("Se esperaba un rechazo de: ") + comando), lugar.file_name(), int(lugar.line()));
    // The refusal text is returned so the caller can compare the exact message, as cambioDeClave
    // and favoritos do.
    return error;
}

// Collects one column from the result's current row to its end, advancing with siguiente. A null
// cell comes out as the text "NULL", so a missing value shows as a distinct entry in a compared
// list instead of as an empty string.
QStringList Columna(Resultado r, const QString& columna)
{
    QStringList valores;
    for (; !r.fin(); r.siguiente())
        valores << r.textoONulo(columna, QStringLiteral("NULL"));
    return valores;
}

// Builds the login command in the same shape as the program's "login" entry, always for module IK.
// Both values pass through Sql::Texto, so the "o'k" password and a user such as "SYS" arrive
// exactly as typed.
QString Login(const QString& usuario, const QString& clave)
{
    return QStringLiteral("Exec zevGetUsuarios @Opcion='03', @IdUsuario=") + Sql::Texto(usuario) +
           QStringLiteral(", @Contrasena=") + Sql::Texto(clave) + QStringLiteral(", @Modulo='IK'");
}

} // namespace

class TstServidorProcedimientos : public QObject {
    Q_OBJECT
    std::unique_ptr<DialogosPrueba> dialogos_;

private slots:
    void init()
    {
        // The global application state is reset so a login or setting from an earlier slot cannot
        // change how DbGateway behaves in this one.
        App() = AppState{};
        // A fresh DialogosPrueba per test, so the message checked in cleanup can only come from
        // the test that just ran.
        dialogos_ = std::make_unique<DialogosPrueba>();
    }
    // A failure shows in the test instead of waiting on a message box.
    void cleanup()
    {
        // The message is read before reset, because reset destroys the object that holds it.
        const QString mensaje = dialogos_->ultimoMensaje();
        dialogos_.reset();
        // Any message raised during the test fails it here with the message as the text, even if
        // every comparison passed.
        QVERIFY2(mensaje.isEmpty(), qPrintable(mensaje));
    }

    // One row per login outcome. error is the expected Error column, nombre the expected Usuario
    // column (empty on refusal), and cambiar the expected ResetPassword. Together, "clave
    // equivocada" (Demo against demo) and "usuario en mayusculas" (SYS) show that the password is
    // case sensitive and the user id is not.
    void inicioDeSesion_data()
    {
        QTest::addColumn<QString>("usuario");
        QTest::addColumn<QString>("clave");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<int>("cambiar");
        QTest::newRow("aceptado") << "sys" << "demo" << "" << "Administrador del Sistema" << 0;
        QTest::newRow("clave equivocada") << "sys" << "Demo" << "Contraseña incorrecta" << "" << 0;
        QTest::newRow("clave vacia") << "cajero" << "" << "Contraseña incorrecta" << "" << 0;
        QTest::newRow("usuario desconocido") << "nadie" << "demo" << "El usuario nadie no existe" << "" << 0;
        QTest::newRow("sin el modulo") << "otro" << "demo" << "El usuario otro no tiene acceso al modulo IK" << "" << 0;
        QTest::newRow("inactivo") << "baja" << "demo" << "El usuario baja está inactivo" << "" << 0;
        QTest::newRow("debe cambiar la clave") << "nuevo" << "demo" << "" << "Recien Llegado" << 1;
        QTest::newRow("clave con comilla") << "comilla" << "o'k" << "" << "Con Comilla" << 0;
        QTest::newRow("usuario en mayusculas") << "SYS" << "demo" << "" << "Administrador del Sistema" << 0;
    }
    // Each row seeds a fresh server, so the password change done in cambioDeClave never affects
    // these logins.
    void inicioDeSesion()
    {
        QFETCH(QString, usuario);
        QFETCH(QString, clave);
        QFETCH(QString, error);
        QFETCH(QString, nombre);
        QFETCH(int, cambiar);
        ServidorPrueba srv;
        Sembrar(srv);
        // The only caller that passes a mode and a timeout to the gateway: "S" and 10 seconds, as
        // the login screen is expected to open it.
        const Resultado r = Correr(Login(usuario, clave), QStringLiteral("S"), 10);
        // The answer must report filas() as -1 in every row, accepted or refused alike.
        QCOMPARE(r.filas(), -1);
        // Acceptance is an empty Error text, not a thrown error. A wrong password, for instance,
        // answers "Contraseña incorrecta" and Correr does not fail the test.
        QCOMPARE(r.texto(QStringLiteral("Error")), error);
        // textoONulo is used because a refused login may carry no name. The data expects an empty
        // text then.
        QCOMPARE(r.textoONulo(QStringLiteral("Usuario")), nombre);
        // Only the "debe cambiar la clave" row expects 1; nuevo is the one user seeded with
        // ResetPassword = 1.
        QCOMPARE(r.entero(QStringLiteral("ResetPassword")), cambiar);
    }

    // Every command text the program sends, with the parameters it sends, is accepted by the
    // server of the demo company (a saving command may still answer a refusal in its Error
    // column). A procedure file whose registration went missing, or an option that does not
    // declare what the screens send, fails here.
    void comandosDelPrograma_data()
    {
        // The single column is the command text; the row tag is the entry's description.
        QTest::addColumn<QString>("texto");
        // The description is a const char* into the static list, so it remains valid as a row tag
        // after this function returns.
        for (const auto& [nombre, texto] : ComandosDelPrograma())
            QTest::newRow(nombre) << QString::fromUtf8(texto);
    }
    void comandosDelPrograma()
    {
        QFETCH(QString, texto);
        // Runs against the server's Demo content instead of Sembrar. Each command needs only to be
        // accepted, not to find particular data.
        ServidorPrueba srv(ServidorPrueba::Contenido::Demo);
        // Goes straight to a server Sesion on the company catalog, bypassing DbGateway, so the
        // failure caught is the server's own ErrorServidor.
        servidor::Sesion s(srv.carpeta(), servidor::Catalogo::Empresa);
        try {
            // The answer is ignored; only a thrown ErrorServidor fails the row.
            s.ejecutar(texto);
        } catch (const servidor::ErrorServidor& e) {
            QFAIL(qPrintable(e.texto()));
        }
    }
    // ... and every option the server answers is one the program sends: a new option comes with
    // the command text of the screen that sends it.
    void cadaOpcionLaEnviaElPrograma()
    {
        // Each sent command becomes the key "procedure option", with the procedure lower-cased and
        // the option as parsed. A command without @Opcion, such as zevAntiguedad or
        // zevGetCxCEstadoCuenta, gives the procedure followed by a space and an empty option.
        QStringList enviadas;
        for (const auto& [nombre, texto] : ComandosDelPrograma()) {
            // The same parser the server uses reads the command, so a text it splits differently
            // shows up here as a mismatch.
            const servidor::Comando c = servidor::AnalizarComando(QString::fromUtf8(texto));
            QString opcion;
            // The parameter name is matched without regard to case, so @OPCION, @Opcion and
            // @opcion all count. If a command carried it twice, the last one would win.
            for (const servidor::Parametro& p : c.parametros)
                if (p.nombre.compare(QLatin1String("Opcion"), Qt::CaseInsensitive) == 0)
                    opcion = p.valor;
            // Only the procedure name is lower-cased here. The option value is compared as parsed
            // against the registered code.
            enviadas << c.procedimiento.toLower() + QLatin1Char(' ') + opcion;
        }
        QStringList registradas;
        // Every registered procedure and every option it declares, built into the same key format
        // as the sent list.
        for (const servidor::Procedimiento* p : servidor::Procedimientos().todos())
            for (const servidor::Procedimiento::Opcion& o : p->opciones())
                registradas << p->nombre().toLower() + QLatin1Char(' ') + o.codigo;
        // The program sends some procedure and option pairs more than once, such as zevAntiguedad
        // three times and zevGetCxCEstadoCuenta twice. Only the sent side is deduplicated before
        // sorting.
        enviadas.removeDuplicates();
        enviadas.sort();
        registradas.sort();
        // QCOMPARE on the two sorted lists fails for a sent option that is not registered and also
        // for a registered option that no program command sends.
        QCOMPARE(enviadas, registradas);
    }

    // Every date parameter of every option is checked the same way: a value that is not a date
    // is refused naming it, by an option that reads as an error and by one that saves as its
    // refusal. Each option's date parameters are sent, in the program's command for the option,
    // with a text and with a pattern.
    void fechasQueNoSonFechas_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("error");
        // Keyed by the lower-cased procedure and the trimmed, lower-cased option. A later entry
        // with the same key replaces an earlier one: both zevGetCxCEstadoCuenta entries have no
        // option, so the "en libro" text with its 01-MAR-2024 style dates is the one kept.
        QHash<QString, QString> comandos;
        for (const auto& [nombre, texto] : ComandosDelPrograma()) {
            const servidor::Comando c = servidor::AnalizarComando(QString::fromUtf8(texto));
            QString opcion;
            for (const servidor::Parametro& p : c.parametros)
                if (p.nombre.compare(QLatin1String("Opcion"), Qt::CaseInsensitive) == 0)
                    opcion = p.valor.trimmed();
            comandos.insert(c.procedimiento.toLower() + QLatin1Char(' ') + opcion.toLower(), QString::fromUtf8(texto));
        }
        // Counts the rows produced, for the floor checked at the end.
        int filas = 0;
        for (const servidor::Procedimiento* p : servidor::Procedimientos().todos())
            for (const servidor::Procedimiento::Opcion& o : p->opciones())
                for (const QString& parametro : o.parametros) {
                    // Only parameters the server itself classes as dates get rows, so the rows
                    // follow the registry and not a list kept in this test.
                    if (!servidor::EsParametroDeFecha(parametro))
                        continue;
                    // The option's registered code is lower-cased the same way as the hash keys,
                    // so an option registered as "A" finds a command sent with 'a' or 'A'.
                    const QString comando = comandos.value(p->nombre().toLower() + QLatin1Char(' ') + o.codigo.toLower());
                    // A registered option with a date parameter but no program command fails here,
                    // naming the procedure and the option.
                    QVERIFY2(!comando.isEmpty(), qPrintable(p->nombre() + QLatin1Char(' ') + o.codigo));
                    // Each date parameter yields exactly two rows, one per bad value.
                    for (const char* valor : {"x", "%"}) {
                        // Matches @name, optional spaces, '=', optional spaces, then either a
                        // quoted value with doubled quotes inside or everything up to the next
                        // comma. For example "@FECHA = '...'" in the "ruta de cobros" command
                        // matches, and its whole quoted value is replaced. The case-insensitive
                        // option is needed because the program writes @FECHA, @Fecha and @fInicial
                        // in mixed case.
                        const QRegularExpression dato(QStringLiteral("@%1\\s*=\\s*('(?:[^']|'')*'|[^,]*)").arg(parametro),
                                                      QRegularExpression::CaseInsensitiveOption);
                        // The replacement is always quoted, so a bare numeric value in the
                        // original also becomes a quoted text.
                        const QString nuevo = QStringLiteral("@%1='%2'").arg(parametro, QLatin1String(valor));
                        QString texto = comando;
                        // When the program's command already has the parameter, every match is
                        // replaced; otherwise the bad value is appended at the end. A date
                        // parameter the program omits is therefore still tested.
                        if (dato.match(texto).hasMatch())
                            texto.replace(dato, nuevo);
                        else
                            texto += QStringLiteral(", ") + nuevo;
                        // The row tag combines the procedure, the option code, the parameter and
                        // the bad value, so a failing row names exactly which date check broke.
                        QTest::addRow("%s %s @%s %s", qPrintable(p->nombre()), qPrintable(o.codigo), qPrintable(parametro), valor)
                            << texto << QStringLiteral("El valor '%1' del parámetro @%2 no es una fecha").arg(QLatin1String(valor), parametro);
                        ++filas;
                    }
                }
        // A floor of thirty rows means at least fifteen date parameters. A broken
        // EsParametroDeFecha or an empty registry cannot let the test pass with no rows.
        QVERIFY(filas >= 30);
    }
    void fechasQueNoSonFechas()
    {
        QFETCH(QString, texto);
        QFETCH(QString, error);
        // A plain ServidorPrueba without Sembrar. The date check has to refuse before any data is
        // read or saved.
        ServidorPrueba srv;
        servidor::Sesion s(srv.carpeta(), servidor::Catalogo::Empresa);
        QString obtenido;
        try {
            // An option that saves answers its refusal as the Error cell of the first row, so that
            // cell is what is compared.
            obtenido = s.ejecutar(texto).valor(0, QStringLiteral("Error")).toString();
        } catch (const servidor::ErrorServidor& e) {
            // An option that reads refuses by throwing. Both paths feed the same comparison, so
            // either form must carry the identical text.
            obtenido = e.texto();
        }
        QCOMPARE(obtenido, error);
    }

    void clavesGuardadasComoHash()
    {
        // Sembrar creates every stored password through agregarUsuario, including the quoted
        // "o'k".
        ServidorPrueba srv;
        Sembrar(srv);
        // Read straight from the Usuarios table through the test server, not through a procedure,
        // so the stored form is what is checked.
        const servidor::Tabla t = srv.consulta(QStringLiteral("SELECT Clave FROM Usuarios"));
        // Every stored Clave must start with the argon2id prefix; a single plain or differently
        // hashed password fails the loop.
        for (const auto& fila : t.filas)
            QVERIFY(fila[0].toString().startsWith(QLatin1String("$argon2id$")));
    }

    void listasDeUsuariosYCobradores()
    {
        ServidorPrueba srv;
        Sembrar(srv);
        // The available-users list leaves out the inactive baja. The expected order puts sys first
        // and then cajero, comilla, nuevo and otro alphabetically.
        QCOMPARE(Columna(Correr(QStringLiteral("EXEC zevGetUsuarios @OPCION='C'")), QStringLiteral("IdUsuario")),
                 (QStringList{QStringLiteral("sys"), QStringLiteral("cajero"), QStringLiteral("comilla"), QStringLiteral("nuevo"),
                              QStringLiteral("otro")}));
        // Sembrar marks no collector, so the collector list starts empty.
        QVERIFY(Columna(Correr(QStringLiteral("Exec zevGetUsuarios @OPCION = 'H'")), QStringLiteral("IDUSUARIO")).isEmpty());
        // Before it is marked, cajero is among the non-collectors.
        QVERIFY(Columna(Correr(QStringLiteral("Exec zevGetUsuarios @OPCION='G'")), QStringLiteral("IDUSUARIO")).contains(QStringLiteral("cajero")));

        // Marking moves cajero from the non-collector list to the collector list, which the next
        // two checks confirm.
        Correr(QStringLiteral("Exec zevSetUsuarios @OPCION='B', @IDUSUARIO='cajero'"));
        // The collector list is compared through its NOMBRE column, so the name shown is the one
        // seeded by agregarUsuario.
        QCOMPARE(Columna(Correr(QStringLiteral("Exec zevGetUsuarios @OPCION = 'H'")), QStringLiteral("NOMBRE")),
                 QStringList{QStringLiteral("Cajero Principal")});
        // The same user can no longer be offered as a non-collector once it is marked.
        QVERIFY(!Columna(Correr(QStringLiteral("Exec zevGetUsuarios @OPCION='G'")), QStringLiteral("IDUSUARIO")).contains(QStringLiteral("cajero")));
        // An unknown or inactive user is refused, as any refusal, and nothing changes.
        QCOMPARE(Correr(QStringLiteral("Exec zevSetUsuarios @OPCION='B', @IDUSUARIO='nadie'")).textoONulo(QStringLiteral("Error")),
                 QStringLiteral("El usuario nadie no existe"));
        // The inactive user gets its own message, which names the reason it cannot be a collector.
        QCOMPARE(Correr(QStringLiteral("Exec zevSetUsuarios @OPCION='B', @IDUSUARIO='baja'")).textoONulo(QStringLiteral("Error")),
                 QStringLiteral("El usuario baja está inactivo: no puede ser cobrador"));
        // After both refusals the collector list still holds only cajero, so neither refused call
        // marked anyone.
        QCOMPARE(Columna(Correr(QStringLiteral("Exec zevGetUsuarios @OPCION = 'H'")), QStringLiteral("NOMBRE")),
                 QStringList{QStringLiteral("Cajero Principal")});
    }

    void cambioDeClave()
    {
        ServidorPrueba srv;
        Sembrar(srv);
        // Builds the same command as the program's password change, with every value quoted by
        // Sql::Texto. A new password with a quote, such as nueva'1, therefore stays one value.
        auto cambio = [](const QString& usuario, const QString& actual, const QString& nueva) {
            return QStringLiteral("Exec zevSetUsuarios @IDUSUARIO=") + Sql::Texto(usuario) + QStringLiteral(", @CLAVE=") +
                   Sql::Texto(actual) + QStringLiteral(", @NUEVA=") + Sql::Texto(nueva) + QStringLiteral(", @OPCION='02'");
        };
        // A wrong current password does not throw; it answers ERROR 0. The order here matters:
        // these first three calls must leave nuevo's password as "demo", or the successful change
        // below would fail.
        QCOMPARE(Correr(cambio(QStringLiteral("nuevo"), QStringLiteral("mala"), QStringLiteral("otra"))).entero(QStringLiteral("ERROR")), 0);
        // An inactive user with the right password also answers 0 and keeps its password.
        QCOMPARE(Correr(cambio(QStringLiteral("baja"), QStringLiteral("demo"), QStringLiteral("otra"))).entero(QStringLiteral("ERROR")), 0);
        // An empty new password is refused by the server itself, which raises an error instead of
        // answering ERROR 0.
        QCOMPARE(Rechazo(cambio(QStringLiteral("nuevo"), QStringLiteral("demo"), QString())), QStringLiteral("La nueva clave no puede quedar vacía"));
        // Success answers 1 and stores nueva'1.
        QCOMPARE(Correr(cambio(QStringLiteral("nuevo"), QStringLiteral("demo"), QStringLiteral("nueva'1"))).entero(QStringLiteral("ERROR")), 1);
        // Logging in with the new password succeeds without the reset flag.
        const Resultado aceptado = Correr(Login(QStringLiteral("nuevo"), QStringLiteral("nueva'1")));
        QCOMPARE(aceptado.texto(QStringLiteral("Error")), QString());
        // The change clears ResetPassword, which Sembrar had set to 1 for nuevo.
        QCOMPARE(aceptado.entero(QStringLiteral("ResetPassword")), 0);
        // The old password stops working once the change is saved.
        QCOMPARE(Correr(Login(QStringLiteral("nuevo"), QStringLiteral("demo"))).texto(QStringLiteral("Error")), QStringLiteral("Contraseña incorrecta"));
    }

    // permitido is the ERROR value expected from zevPermisos: 1 allows, 0 refuses. "concedida,
    // letra distinta" shows that both the user and the menu id compare without regard to case. ZZZ
    // is allowed for the known cajero but not for the unknown nadie.
    void permisos_data()
    {
        QTest::addColumn<QString>("usuario");
        QTest::addColumn<QString>("opcion");
        QTest::addColumn<QString>("especial");
        QTest::addColumn<int>("permitido");
        QTest::newRow("administrador") << "sys" << "KM4" << "" << 1;
        QTest::newRow("administrador, especial") << "sys" << "KM2" << "ANULAR" << 1;
        QTest::newRow("opcion concedida") << "cajero" << "KM2" << "" << 1;
        QTest::newRow("concedida, letra distinta") << "CAJERO" << "km2" << "" << 1;
        QTest::newRow("opcion no concedida") << "cajero" << "KC2" << "" << 0;
        QTest::newRow("especial no concedido") << "cajero" << "KM2" << "ANULAR" << 0;
        QTest::newRow("especial concedido") << "cajero" << "KR6" << "EXCEL" << 1;
        QTest::newRow("cambio de clave propio") << "cajero" << "ZZZ" << "" << 1;
        QTest::newRow("usuario inactivo") << "baja" << "KM2" << "" << 0;
        QTest::newRow("usuario desconocido") << "nadie" << "ZZZ" << "" << 0;
    }
    void permisos()
    {
        QFETCH(QString, usuario);
        QFETCH(QString, opcion);
        QFETCH(QString, especial);
        QFETCH(int, permitido);
        ServidorPrueba srv;
        Sembrar(srv);
        // Each row gets this extra grant. The EXCEL special on KR6 is what lets "especial
        // concedido" answer 1, while ANULAR on KM2 is never granted to cajero.
        srv.sistema(QStringLiteral("INSERT INTO Permisos (IdUsuario, IdMenu, Especial) VALUES ('cajero', 'KR6', 'EXCEL')"));
        const Resultado r = Correr(QStringLiteral("Exec zevPermisos @USUARIO=") + Sql::Texto(usuario) + QStringLiteral(", @IDMENU=") +
                                   Sql::Texto(opcion) + QStringLiteral(", @Especial=") + Sql::Texto(especial));
        // The permission answer arrives in the ERROR column, not as a thrown error. A refused
        // permission therefore never fails Correr.
        QCOMPARE(r.entero(QStringLiteral("ERROR")), permitido);
    }

    void menuPorUsuario()
    {
        ServidorPrueba srv;
        Sembrar(srv);
        // The module's groups come back in code order and include XA, which the checks below show
        // holds nothing even for sys.
        QCOMPARE(Columna(Correr(QStringLiteral("Exec zevGetMenu @Opcion = 'A', @IdModulo = 'IK'")), QStringLiteral("IdMenu")),
                 (QStringList{QStringLiteral("KC"), QStringLiteral("KM"), QStringLiteral("KR"), QStringLiteral("KS"), QStringLiteral("XA")}));
        // Lists one group's option ids for one user, in the same text the menu screen sends.
        auto opciones = [](const QString& grupo, const QString& usuario) {
            return Columna(Correr(QStringLiteral("Exec zevGetMenu @Opcion = 'B', @IdPadre = ") + Sql::Texto(grupo) +
                                  QStringLiteral(", @IdUsuario=") + Sql::Texto(usuario) + QStringLiteral(", @IdModulo = 'IK'")),
                           QStringLiteral("IdMenu"));
        };
        // sys sees all ten options of group KM without holding any grant.
        QCOMPARE(opciones(QStringLiteral("KM"), QStringLiteral("sys")).size(), 10);
        // cajero sees only its granted KM2 in the KM group.
        QCOMPARE(opciones(QStringLiteral("KM"), QStringLiteral("cajero")), QStringList{QStringLiteral("KM2")});
        QCOMPARE(opciones(QStringLiteral("KR"), QStringLiteral("cajero")), QStringList{QStringLiteral("KR6")});
        QVERIFY(opciones(QStringLiteral("KC"), QStringLiteral("cajero")).isEmpty());
        // baja holds KM2, yet its menu is empty because the user is inactive.
        QVERIFY(opciones(QStringLiteral("KM"), QStringLiteral("baja")).isEmpty());
        QVERIFY(opciones(QStringLiteral("XA"), QStringLiteral("sys")).isEmpty());
        // KS shows KS1 to sys only, so not every option is open to a user with no grant on it.
        QCOMPARE(opciones(QStringLiteral("KS"), QStringLiteral("sys")), QStringList{QStringLiteral("KS1")});
        QVERIFY(opciones(QStringLiteral("KS"), QStringLiteral("cajero")).isEmpty());

        const Resultado fila = Correr(QStringLiteral("Exec zevGetMenu @Opcion = 'B', @IdPadre = 'KM', @IdUsuario='cajero', @IdModulo = 'IK'"));
        // IdTabla must arrive as a 64-bit integer; favoritos reads it with entero and sends it
        // back through Sql::Numero.
        QCOMPARE(fila.valor(QStringLiteral("IdTabla")).typeId(), int(QMetaType::LongLong));
        // cajero's only KM option is KM2, so the first row is the receipts option with its display
        // name.
        QCOMPARE(fila.texto(QStringLiteral("Nombre")), QStringLiteral("Recibos de Caja"));

        // The search finds options of any group, whatever the user may open.
        QCOMPARE(Columna(Correr(QStringLiteral("Exec zevGetMenu @Opcion = 'C', @Consulta = 'RECIB', @IdModulo = 'IK'")),
                         QStringLiteral("IdMenu")),
                 (QStringList{QStringLiteral("KM2"), QStringLiteral("KR6")}));
        // An accented search word matches the option whose name carries it.
        QCOMPARE(Columna(Correr(QStringLiteral("Exec zevGetMenu @Opcion = 'C', @Consulta = 'contraseñas', @IdModulo = 'IK'")),
                         QStringLiteral("IdMenu")),
                 QStringList{QStringLiteral("KM7")});
        // An empty query returns every one of the module's 23 searchable options.
        QCOMPARE(Columna(Correr(QStringLiteral("Exec zevGetMenu @Opcion = 'C', @Consulta = '', @IdModulo = 'IK'")), QStringLiteral("IdMenu")).size(),
                 23);
    }

    void favoritos()
    {
        ServidorPrueba srv;
        Sembrar(srv);
        // cajero's KM group holds only KM2, so the first row's IdTabla is the menu number of the
        // receipts option.
        const qint64 recibos = Correr(QStringLiteral("Exec zevGetMenu @Opcion = 'B', @IdPadre = 'KM', @IdUsuario='cajero', @IdModulo = 'IK'"))
                                   .entero(QStringLiteral("IdTabla"));
        // The favourite is added by the menu row's IdTabla, formatted back with Sql::Numero.
        const QString agregar = QStringLiteral("Exec zevSetMenu @Opcion='A', @IdUsuario='cajero', @IdTabla=") + Sql::Numero(recibos);
        Correr(agregar);
        Correr(agregar);   // once only
        // sys gets the same option as a favourite, so removing cajero's favourite later can be
        // shown to leave sys's in place.
        Correr(QStringLiteral("Exec zevSetMenu @Opcion='A', @IdUsuario='sys', @IdTabla=") + Sql::Numero(recibos));
        // Group FV, listed per user, is where the favourites come back.
        const QString lista = QStringLiteral("Exec zevGetMenu @Opcion = 'B', @IdPadre = 'FV', @IdUsuario='cajero', @IdModulo = 'IK'");
        Resultado fv = Correr(lista);
        // A single row despite the two adds for cajero, and sys's favourite is not counted in
        // cajero's list.
        QCOMPARE(fv.filas(), 1);
        QCOMPARE(fv.texto(QStringLiteral("IdMenu")), QStringLiteral("KM2"));
        const qint64 favorito = fv.entero(QStringLiteral("IdTabla"));
        // The favourite row carries its own IdTabla, distinct from the menu option's. This is what
        // lets removal by menu number do nothing below.
        QVERIFY(favorito != recibos);

        // Removing by a menu number removes nobody's favourite; by the favourite's, only it.
        Correr(QStringLiteral("Exec zevSetMenu @Opcion='B', @IdTabla=") + Sql::Numero(recibos));
        // Still one row, because removal by the menu option's number matches no favourite.
        QCOMPARE(Correr(lista).filas(), 1);
        Correr(QStringLiteral("Exec zevSetMenu @Opcion='B', @IdTabla=") + Sql::Numero(favorito));
        // Removing by the favourite's own number empties cajero's list.
        QCOMPARE(Correr(lista).filas(), 0);
        // sys's favourite of the same option survives, so the removal touched only the one row.
        QCOMPARE(Correr(QStringLiteral("Exec zevGetMenu @Opcion = 'B', @IdPadre = 'FV', @IdUsuario='sys', @IdModulo = 'IK'")).filas(), 1);

        // An unknown menu number is refused with an error, not answered in a column, so Rechazo is
        // used.
        QCOMPARE(Rechazo(QStringLiteral("Exec zevSetMenu @Opcion='A', @IdUsuario='cajero', @IdTabla=999")),
                 QStringLiteral("La opción de menú 999 no existe"));
    }

    void parametrosYCuentas()
    {
        ServidorPrueba srv;
        Sembrar(srv);
        // SFUnica is the one seeded parameter. Existe says whether a parameter row is there,
        // regardless of its value.
        QCOMPARE(Correr(QStringLiteral("Exec zevGetParametro @Parametro='SFUnica'")).entero(QStringLiteral("Existe")), 1);
        // BoletaString was never inserted, so the same call answers Existe 0 instead of failing.
        QCOMPARE(Correr(QStringLiteral("Exec zevGetParametro @Parametro='BoletaString'")).entero(QStringLiteral("Existe")), 0);

        const QString buscar = QStringLiteral("Exec zevGetContaCuentas @Opcion='03', @Cuenta=");
        // An empty text lists all six seeded accounts.
        QCOMPARE(Columna(Correr(buscar + QStringLiteral("''")), QStringLiteral("IdCuenta")).size(), 6);
        // 'caja' in lower case matches two account names, in the order of their account ids.
        QCOMPARE(Columna(Correr(buscar + QStringLiteral("'caja'")), QStringLiteral("Cuenta")),
                 (QStringList{QStringLiteral("Caja y Bancos"), QStringLiteral("Caja General")}));
        // A dotted code matches account ids written without dots: '1.1.01' finds 1101 and 1101001.
        QCOMPARE(Columna(Correr(buscar + QStringLiteral("'1.1.01'")), QStringLiteral("IdCuenta")),
                 (QStringList{QStringLiteral("1101"), QStringLiteral("1101001")}));
        // The one matching account is read from the first row. Its type comes from the seeded
        // TipoCuenta.
        const Resultado una = Correr(buscar + QStringLiteral("'ventas'"));
        QCOMPARE(una.texto(QStringLiteral("TipoCuenta")), QStringLiteral("Ingresos"));

        QCOMPARE(Correr(QStringLiteral("Exec zevGetContaCuentas @Opcion='07', @IdCuenta='1.1.02.001'")).texto(QStringLiteral("Cuenta")),
                 QStringLiteral("Clientes Locales"));
        // With underscores in the trailing groups the answer is account 11, Activo Circulante.
        QCOMPARE(Correr(QStringLiteral("Exec zevGetContaCuentas @Opcion='07', @IdCuenta='1.1.__.___'")).texto(QStringLiteral("Cuenta")),
                 QStringLiteral("Activo Circulante"));
        // An empty id answers no row rather than an error.
        QCOMPARE(Correr(QStringLiteral("Exec zevGetContaCuentas @Opcion='07', @IdCuenta=''")).filas(), 0);
    }

    void clientes()
    {
        ServidorPrueba srv;
        Sembrar(srv);
        const Resultado uno = Correr(QStringLiteral("EXEC zevGetClientes @OPCION = 'I', @IDCLIENTE='00002'"));
        QCOMPARE(uno.filas(), 1);
        QCOMPARE(uno.texto(QStringLiteral("NOMBRE")), QStringLiteral("FERRETERIA PEÑA"));
        QCOMPARE(Correr(QStringLiteral("EXEC zevGetClientes @OPCION = 'I', @IDCLIENTE='0000'")).filas(), 0);

        // The general client search, compared by the Codigo column.
        auto buscar = [](const QString& texto) {
            return Columna(Correr(QStringLiteral("Exec zevGetClientes @Opcion='04', @Consulta=") + Sql::Texto(texto)),
                           QStringLiteral("Codigo"));
        };
        // An empty query lists the three active clients in name order (ABARROTERIA, FERRETERIA,
        // TIENDA); the inactive 00004 is left out.
        QCOMPARE(buscar(QString()), (QStringList{QStringLiteral("00003"), QStringLiteral("00002"), QStringLiteral("00001")}));
        // Lower-case "peña" finds "FERRETERIA PEÑA", so the search ignores case beyond plain ASCII
        // letters.
        QCOMPARE(buscar(QStringLiteral("peña")), QStringList{QStringLiteral("00002")});
        // A fragment of the NIT finds the client.
        QCOMPARE(buscar(QStringLiteral("765432")), QStringList{QStringLiteral("00002")});
        QCOMPARE(buscar(QStringLiteral("00001")), QStringList{QStringLiteral("00001")});
        // The inactive client stays hidden even when its own name is the query.
        QVERIFY(buscar(QStringLiteral("CERRADA")).isEmpty());

        // The dialog search for TIENDA finds only the active client; TIENDA CERRADA is inactive.
        const Resultado dialogo = Correr(QStringLiteral("Exec zevGetClientesI @Opcion = 'A', @Consulta = 'TIENDA'"));
        QCOMPARE(dialogo.filas(), 1);
        QCOMPARE(dialogo.texto(QStringLiteral("Codigo")), QStringLiteral("00001"));
        QCOMPARE(dialogo.texto(QStringLiteral("Nombre")), QStringLiteral("TIENDA LA ESQUINA"));
        QCOMPARE(dialogo.texto(QStringLiteral("Nit")), QStringLiteral("1234567-8"));
    }

    void monedas()
    {
        ServidorPrueba srv;
        Sembrar(srv);
        // Active currencies only, so EUR is missing; the base GTQ comes first.
        QCOMPARE(Columna(Correr(QStringLiteral("Exec zevGetMonedas @OPCION='A'")), QStringLiteral("IDMONEDA")),
                 (QStringList{QStringLiteral("GTQ"), QStringLiteral("USD")}));
        // The filter list also leaves out EUR and gives Quetzales before Dolares.
        QCOMPARE(Columna(Correr(QStringLiteral("Exec zevGetMonedas @Opcion='F'")), QStringLiteral("Descripcion")),
                 (QStringList{QStringLiteral("Quetzales"), QStringLiteral("Dolares")}));
        // Option 01 includes the inactive EUR, with the base GTQ ahead of the rest.
        QCOMPARE(Columna(Correr(QStringLiteral("Exec zevGetMonedas @Opcion='01'")), QStringLiteral("IdMoneda")),
                 (QStringList{QStringLiteral("GTQ"), QStringLiteral("EUR"), QStringLiteral("USD")}));
        // Exactly one row, the currency seeded with EsBase = 1.
        const Resultado base = Correr(QStringLiteral("Exec zevGetMonedas @Opcion='03'"));
        QCOMPARE(base.filas(), 1);
        QCOMPARE(base.texto(QStringLiteral("IdMoneda")), QStringLiteral("GTQ"));
        QCOMPARE(base.texto(QStringLiteral("Descripcion")), QStringLiteral("Quetzales"));
    }

    void busquedasDeLosDialogos()
    {
        ServidorPrueba srv;
        Sembrar(srv);
        // An empty query lists the active sellers by name, Ana Lopez before Carlos Mejia; the
        // inactive V09 is absent.
        QCOMPARE(Columna(Correr(QStringLiteral("Exec zevGetVendedores @Opcion='B', @Consulta=''")), QStringLiteral("IdVendedor")),
                 (QStringList{QStringLiteral("V02"), QStringLiteral("V01")}));
        // Lower-case "mejia" finds the seller, so the seller search ignores case.
        QCOMPARE(Columna(Correr(QStringLiteral("Exec zevGetVendedores @Opcion='B', @Consulta='mejia'")), QStringLiteral("Nombre")),
                 QStringList{QStringLiteral("Carlos Mejia")});
        // Sucursal ('01') comes before Casa matriz ('02') although they were inserted in the other
        // order.
        QCOMPARE(Columna(Correr(QStringLiteral("Exec zevGetFESalvador @Opcion=2")), QStringLiteral("TipoEstablecimiento")),
                 (QStringList{QStringLiteral("Sucursal"), QStringLiteral("Casa matriz")}));
        // 'santa' matches only Santa Ana; San Salvador does not contain it.
        const Resultado postales = Correr(QStringLiteral("Exec zevGetFESalvador @Opcion=3, @Consulta='santa'"));
        QCOMPARE(Columna(postales, QStringLiteral("PostalCode")), QStringList{QStringLiteral("0210")});
        QCOMPARE(postales.texto(QStringLiteral("Region1Name")), QStringLiteral("Santa Ana"));
        QCOMPARE(postales.texto(QStringLiteral("Locality")), QStringLiteral("Santa Ana"));
        // Only series of TIPO2 'F' are listed, so RC is left out.
        QCOMPARE(Columna(Correr(QStringLiteral("Exec zevGetCCFacturas @Opcion=1, @Consulta=''")), QStringLiteral("Serie")),
                 (QStringList{QStringLiteral("FC"), QStringLiteral("FE")}));
        // The query also matches the series description.
        QCOMPARE(Columna(Correr(QStringLiteral("Exec zevGetCCFacturas @Opcion=1, @Consulta='electr'")), QStringLiteral("Descripcion")),
                 QStringList{QStringLiteral("Facturas Electronicas")});
    }
};

// QTEST_MAIN builds the application object and runs every private slot, with init and cleanup
// around each test and each data row.
QTEST_MAIN(TstServidorProcedimientos)
#include "tst_servidor_procedimientos.moc"
