/*
 * Seeds the shared rows for the cash receipt, cheque, credit note, deposit and collection tests as
 * fixed SQL scripts run through the fixture's empresa() and sistema(). SembrarRecibos lays the
 * base: currencies, banks, bank account 7, clients 00001 and 00002, their open invoices and the
 * document series. The other four functions add rows that lean on that base, such as account 7,
 * the clients, series FA and RC, and user "cajero", so a test calls SembrarRecibos before any of
 * them. No state is kept between calls.
 */
#include "ReciboPrueba.h"

#include "ServidorPrueba.h"

void SembrarRecibos(const ServidorPrueba& srv)
{
    // The company's own Monedas table keeps the exchange rate, with USD at 7.6 against the base
    // GTQ; the shared catalog's MONEDAS below only names the codes. Each invoice starts with Saldo
    // equal to Valor, so it is wholly unpaid. FA-503 is the only one in dollars and, like FA-601,
    // has no FelSerie or FelNumero.
    srv.empresa(QStringLiteral(
        "INSERT INTO SYSDATA (NOMCORP, NIT, DIR1, TEL, MONEDA_VENTA, LOGO_INDEX, IKVER) "
        "  VALUES ('Distribuidora Prueba, S.A.', '1234567-8', '5a. Avenida 10-20 Zona 1', '2222-3333', 'GTQ', 1, '');"
        "INSERT INTO Monedas (IdMoneda, Descripcion, EsBase, Tasa) VALUES ('GTQ', 'Quetzales', 1, 1);"
        "INSERT INTO Monedas (IdMoneda, Descripcion, EsBase, Tasa) VALUES ('USD', 'Dolares', 0, 7.6);"
        "INSERT INTO CAJAS_CONCEPTOS (Codigo, Descripcion) VALUES (1, 'Pago de facturas');"
        "INSERT INTO BANCOS_CUENTAS (IdBancoCuenta, IdBanco, Cuenta, Nombre, IdMoneda) VALUES (7, 1, '001-123456', 'Monetaria', 'GTQ');"
        "INSERT INTO CXC_DOCUMENTOS (CXC_Transaccion, Numero, Tipo, IdCliente, Fecha, Vence, IdMoneda, Valor, Saldo, FelSerie, FelNumero, FechaCrea)"
        "  VALUES ('FA', 501, 'C', '00001', '2026-10-01', '2026-10-31', 'GTQ', 800, 800, 'A1B2', '1001', '2026-10-01 08:00:00');"
        "INSERT INTO CXC_DOCUMENTOS (CXC_Transaccion, Numero, Tipo, IdCliente, Fecha, Vence, IdMoneda, Valor, Saldo, FelSerie, FelNumero, FechaCrea)"
        "  VALUES ('FA', 502, 'C', '00001', '2026-11-05', '2026-12-05', 'GTQ', 120, 120, 'A1B2', '1002', '2026-11-05 08:00:00');"
        "INSERT INTO CXC_DOCUMENTOS (CXC_Transaccion, Numero, Tipo, IdCliente, Fecha, Vence, IdMoneda, Valor, Saldo, FechaCrea)"
        "  VALUES ('FA', 503, 'C', '00001', '2026-11-06', '2026-12-06', 'USD', 50, 50, '2026-11-06 08:00:00');"
        "INSERT INTO CXC_DOCUMENTOS (CXC_Transaccion, Numero, Tipo, IdCliente, Fecha, Vence, IdMoneda, Valor, Saldo, FechaCrea)"
        "  VALUES ('FA', 601, 'C', '00002', '2026-11-07', '2026-12-07', 'GTQ', 300, 300, '2026-11-07 08:00:00');"));
    // The series differ in what their rows carry. RC is in quetzales with Correlativo 100 and is
    // the only series granted to "cajero". RD is the dollar series starting from 0. RX has FORMA 1
    // where the others have 2. FA has Tipo 'C' where the receipt series have 'A', matching the
    // Tipo of the invoices in CXC_DOCUMENTOS.
    srv.sistema(QStringLiteral(
        "INSERT INTO MONEDAS (CODIGO, MONEDA) VALUES ('GTQ', 'Quetzales');"
        "INSERT INTO MONEDAS (CODIGO, MONEDA) VALUES ('USD', 'Dolares');"
        "INSERT INTO BANCOS (Codigo, Nombre) VALUES (1, 'Banco Industrial');"
        "INSERT INTO BANCOS (Codigo, Nombre) VALUES (2, 'Banrural');"
        "INSERT INTO CLIENTES (CODIGO, NOMBRE, NIT) VALUES ('00001', 'TIENDA LA ESQUINA', '1234567-8');"
        "INSERT INTO CLIENTES (CODIGO, NOMBRE, NIT) VALUES ('00002', 'ABARROTERIA EL SOL', '7654321-0');"
        "INSERT INTO CXC_TRANSACCIONES (CODIGO, DESCRIPCION, Tipo, TipoCorrelativo, Correlativo, IdMoneda, TIPO2, FORMA)"
        "  VALUES ('RC', 'RECIBOS DE CAJA', 'A', 'A', 100, 'GTQ', 'R', 2);"
        "INSERT INTO CXC_TRANSACCIONES (CODIGO, DESCRIPCION, Tipo, TipoCorrelativo, Correlativo, IdMoneda, TIPO2, FORMA)"
        "  VALUES ('RD', 'RECIBOS EN DOLARES', 'A', 'A', 0, 'USD', 'R', 2);"
        "INSERT INTO CXC_TRANSACCIONES (CODIGO, DESCRIPCION, Tipo, TipoCorrelativo, Correlativo, IdMoneda, TIPO2, FORMA)"
        "  VALUES ('RX', 'RECIBOS RESUMIDOS', 'A', 'A', 0, 'GTQ', 'R', 1);"
        "INSERT INTO CXC_TRANSACCIONES (CODIGO, DESCRIPCION, Tipo, TipoCorrelativo, Correlativo, IdMoneda, TIPO2, FORMA)"
        "  VALUES ('FA', 'FACTURAS SERIE A', 'C', 'A', 700, 'GTQ', 'F', 2);"
        "INSERT INTO CXC_TRANSACCIONES_USUARIOS (CODIGO, USUARIO) VALUES ('RC', 'cajero');"));
}

void SembrarCheques(const ServidorPrueba& srv)
{
    // CHR has Tipo 'C' like the invoice series FA and TIPO2 'D'. Both rejection reasons go in one
    // multi-row INSERT.
    srv.sistema(QStringLiteral(
        "INSERT INTO CXC_TRANSACCIONES (CODIGO, DESCRIPCION, Tipo, TipoCorrelativo, Correlativo, IdMoneda, TIPO2, FORMA)"
        "  VALUES ('CHR', 'CHEQUES RECHAZADOS', 'C', 'A', 0, 'GTQ', 'D', 2);"
        "INSERT INTO CXC_MOTIVOS_RECHAZOS (IdMotivo_Rechazo, Descripcion) VALUES (1, 'Fondos insuficientes'), (2, 'Firma no coincide');"));
    // The amounts agree across tables. RC-101's cheques 11 and 12 total 300 + 150 = 450, which is
    // its Cheques value, its Valor, and the Valor of deposit 50 that its IdMovBanco points at.
    // RC-102 holds 80 in cheque 13, and its NULL IdMovBanco is what leaves it outside any deposit.
    srv.empresa(QStringLiteral(
        "INSERT INTO BANCOS_MOVIMIENTOS (IdTabla, Transaccion, IdBancoCuenta, Numero, Fecha, IdMoneda, Valor, Estado, FechaCrea) "
        "  VALUES (50, 'DEPOSITO', 7, '998877', '2026-12-01', 'GTQ', 450, 'P', '2026-12-01 09:00:00');"
        "INSERT INTO CXC_DOCUMENTOS (CXC_Transaccion, Numero, Tipo, IdCliente, Fecha, Vence, IdMoneda, Valor, Saldo, FechaCrea)"
        "  VALUES ('RC', 101, 'A', '00001', '2026-12-01', '2026-12-01', 'GTQ', 450, 450, '2026-12-01 08:00:00'),"
        "         ('RC', 102, 'A', '00001', '2026-12-02', '2026-12-02', 'GTQ', 80, 80, '2026-12-02 08:00:00');"
        "INSERT INTO RECIBOS (CXC_Transaccion, Numero, TasaConta, Efectivo, Cheques, IdMovBanco) VALUES ('RC', 101, 1, 0, 450, 50), ('RC', 102, 1, 0, 80, NULL);"
        "INSERT INTO RECIBOS_CHEQUES (IdTabla, CXC_Transaccion, Numero, IdMoneda, Banco, Numero_Ex, Valor, Tasa, Total) VALUES "
        "  (11, 'RC', 101, 'GTQ', 'Banrural', '000123', 300, 1, 300), (12, 'RC', 101, 'GTQ', 'Banco Industrial', '000777', 150, 1, 150),"
        "  (13, 'RC', 102, 'GTQ', 'Banrural', '000555', 80, 1, 80);"));
}

void SembrarNotas(const ServidorPrueba& srv)
{
    // NC follows the pattern of RC: quetzales, Correlativo 40, and granted to "cajero" through
    // CXC_TRANSACCIONES_USUARIOS.
    srv.sistema(QStringLiteral("INSERT INTO CXC_TRANSACCIONES (CODIGO, DESCRIPCION, Tipo, TipoCorrelativo, Correlativo, IdMoneda, TIPO2, FORMA)"
                               "  VALUES ('NC', 'NOTAS DE CREDITO', 'A', 'A', 40, 'GTQ', 'N', 2);"
                               "INSERT INTO CXC_TRANSACCIONES_USUARIOS (CODIGO, USUARIO) VALUES ('NC', 'cajero');"));
    // FA-510 reuses series FA and client 00001 from SembrarRecibos, with Saldo equal to Valor.
    srv.empresa(QStringLiteral(
        "INSERT INTO CXC_DOCUMENTOS (CXC_Transaccion, Numero, Tipo, IdCliente, Fecha, Vence, IdMoneda, Valor, Saldo, FechaCrea)"
        "  VALUES ('FA', 510, 'C', '00001', '2026-11-15', '2026-12-15', 'GTQ', 400, 400, '2026-11-15 08:00:00');"));
}

// RC-105 is the receipt with Estado 'N'. Its document Valor and Saldo are 0, while its RECIBOS row
// still records 75 in cash. RD-201 is the only receipt in USD.
void SembrarDepositos(const ServidorPrueba& srv)
{
    // Deposit 60 is 500 = 300 cash + 200 cheques, the same split as receipts RC-101 (300 cash) and
    // RC-102 (200 cheques) below. Deposit 61 has Estado 'X' where the others have 'P', and it is
    // the only one a receipt points at: RC-103, through IdMovBanco 61. Deposit 62 uses account 9,
    // which SembrarRecibos never inserts into BANCOS_CUENTAS.
    srv.empresa(QStringLiteral(
        "INSERT INTO BANCOS_MOVIMIENTOS (IdTabla, Transaccion, IdBancoCuenta, Numero, Fecha, IdMoneda, Valor, vEfectivo, vCheques, Estado, "
        "IdUsuarioCrea, FechaCrea) VALUES "
        "  (60, 'DEPOSITO', 7, '445566', '2026-12-05', 'GTQ', 500, 300, 200, 'P', 'cajero', '2026-12-05 09:00:00'),"
        "  (61, 'DEPOSITO', 7, '111222', '2026-12-03', 'GTQ', 100, 100, 0, 'X', 'cajero', '2026-12-03 09:00:00'),"
        "  (62, 'DEPOSITO', 9, '777', '2026-12-06', 'GTQ', 50, 50, 0, 'P', 'cajero', '2026-12-06 09:00:00');"
        "INSERT INTO CXC_DOCUMENTOS (CXC_Transaccion, Numero, Tipo, IdCliente, Fecha, Vence, IdMoneda, Valor, Saldo, Estado, FechaCrea) VALUES"
        "  ('RC', 101, 'A', '00001', '2026-12-04', '2026-12-04', 'GTQ', 300, 300, 'A', '2026-12-04 08:00:00'),"
        "  ('RC', 102, 'A', '00002', '2026-12-05', '2026-12-05', 'GTQ', 200, 200, 'A', '2026-12-05 08:00:00'),"
        "  ('RC', 103, 'A', '00001', '2026-12-03', '2026-12-03', 'GTQ', 100, 100, 'A', '2026-12-03 08:00:00'),"
        "  ('RC', 104, 'A', '00001', '2026-12-05', '2026-12-05', 'GTQ', 50, 50, 'A', '2026-12-05 08:30:00'),"
        "  ('RC', 105, 'A', '00002', '2026-12-05', '2026-12-05', 'GTQ', 0, 0, 'N', '2026-12-05 08:40:00'),"
        "  ('RD', 201, 'A', '00001', '2026-12-05', '2026-12-05', 'USD', 20, 20, 'A', '2026-12-05 08:50:00');"
        "INSERT INTO RECIBOS (CXC_Transaccion, Numero, TasaConta, Efectivo, Cheques, IdMovBanco) VALUES"
        "  ('RC', 101, 1, 300, 0, NULL), ('RC', 102, 1, 0, 200, NULL), ('RC', 103, 1, 100, 0, 61), ('RC', 104, 1, 50, 0, NULL),"
        "  ('RC', 105, 1, 75, 0, NULL), ('RD', 201, 1, 20, 0, NULL);"));
}

void SembrarCobros(const ServidorPrueba& srv)
{
    // The users are added before the UPDATE below, which can only mark rows that already exist in
    // Usuarios.
    srv.agregarUsuario(QStringLiteral("cobrador"), QStringLiteral("Cobrador de Ruta"), QStringLiteral("x"));
    srv.agregarUsuario(QStringLiteral("otro"), QStringLiteral("Otro Cobrador"), QStringLiteral("x"));
    // Client 00004 gets no CXC_DOCUMENTOS row in any of these seeds, which is why it owes nothing.
    // The only debt of 00003 is FA-701, inserted below.
    srv.sistema(QStringLiteral(
        "UPDATE Usuarios SET EsCobrador = 1 WHERE IdUsuario IN ('cobrador', 'otro');"
        "UPDATE CLIENTES SET IDCOBRADOR = 'cobrador', DIA_PAGO = 1, PAGOS = 'Doña Marta', TELEFONO = '2222-1111', "
        "  DIRECCION = '5a. Calle 3-20 Zona 1' WHERE CODIGO = '00001';"
        "UPDATE CLIENTES SET IDCOBRADOR = 'cobrador', DIA_PAGO = 0 WHERE CODIGO = '00002';"
        "INSERT INTO CLIENTES (CODIGO, NOMBRE, NIT, IDCOBRADOR, DIA_PAGO) VALUES ('00003', 'FERRETERIA AJENA', 'CF', 'otro', 1),"
        "  ('00004', 'SIN DEUDA', 'CF', 'cobrador', 1);"));
    // MENSAJEROS lives in the company catalog. The collectors, by contrast, are users of the
    // shared catalog.
    srv.empresa(QStringLiteral(
        "INSERT INTO CXC_DOCUMENTOS (CXC_Transaccion, Numero, Tipo, IdCliente, Fecha, Vence, IdMoneda, Valor, Saldo, FechaCrea)"
        "  VALUES ('FA', 701, 'C', '00003', '2026-11-01', '2026-12-01', 'GTQ', 90, 90, '2026-11-01 08:00:00');"
        "INSERT INTO MENSAJEROS (IdMensajero, Nombre) VALUES (1, 'JOSE GIRON'), (2, 'MARVIN CHOC');"));
}
