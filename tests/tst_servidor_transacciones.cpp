// The receivable transaction types on the company server: the list and one type as the screens
// read them, a type created and changed with every check, what a type with documents may not
// change, and the users granted each type.
#include "ReciboPrueba.h"
#include "ServidorPrueba.h"

#include "server/Sesion.h"

#include <QTest>

namespace {

// A save command with every parameter in the order the editor sends them; `cambios` replaces
// the values named (and adds @FechaModifica when it names it).
QString Guardar(const char* opcion, const QHash<QString, QString>& cambios = {})
{
    // The pairs are kept in the editor's order, and each value is already an SQL literal, quotes
    // included.
    const QList<QPair<QString, QString>> base = {
        {"CxCTransaccion", "'NC'"},        {"IdUsuario", "'jefe'"},           {"Descripcion", "'NOTAS DE CREDITO'"},
        {"Tipo", "'A'"},                   {"TipoCorrelativo", "'A'"},        {"Correlativo", "40"},
        {"IdMoneda", "'GTQ'"},             {"Serie", "'NC'"},                 {"TipoDocumento", "'N'"},
        {"AfectaComisiones", "'N'"},       {"FormatoIngreso", "1"},           {"IdCuenta", "'4101001'"},
        {"IdCuentaIVA", "'2102001'"},      {"IdCuentaClientes", "'1102001'"}, {"RazonSocial", "'Distribuidora Prueba, S.A.'"},
        {"NombreComercial", "'La Ceiba'"}, {"Direccion", "'5a. Avenida'"},    {"Municipio", "'Guatemala'"},
        {"Departamento", "'Guatemala'"},   {"Nit", "'1234567-8'"},            {"Face", "'S'"},
        {"FESVTipoEstablecimiento", "''"}, {"FESVCodigoEstablecimiento", "''"}, {"FESVCodigoPOS", "''"},
        {"FESVZip", "''"},                 {"DireccionRS", "'Zona 1'"},       {"CuentaSAP", "''"},
        {"Impuesto", "'S'"},               {"sapcc1", "''"},                  {"sapcc2", "''"},
        {"sapcc3", "''"},                  {"sapcc4", "''"}};
    QString comando = QStringLiteral("Exec zevSetCobrosTransaccionesCxC @Opcion='%1'").arg(QLatin1String(opcion));
    // Only names in the base list are replaced from `cambios`. Any other name is dropped, except
    // FechaModifica, which is appended below.
    for (const auto& [nombre, valor] : base)
        comando += QStringLiteral(",@%1=%2").arg(nombre, cambios.value(nombre, valor));
    // A change carries when the type was last changed as the editor read it.
    if (cambios.contains(QStringLiteral("FechaModifica")))
        comando += QStringLiteral(",@FechaModifica=") + cambios.value(QStringLiteral("FechaModifica"));
    return comando;
}

} // namespace

// Each slot starts from a fresh server with the seeded types, three accounting accounts and two
// users. Its commands run through the session `s`.
class TstServidorTransacciones : public QObject {
    Q_OBJECT
    std::unique_ptr<ServidorPrueba> srv;
    std::unique_ptr<servidor::Sesion> s;

    servidor::Tabla correr(const QString& comando) { return s->ejecutar(comando); }
    // This is the first row's Error column, empty when the command succeeded.
    QString error(const QString& comando) { return correr(comando).valor(0, QStringLiteral("Error")).toString(); }
    // Everything a refusal must leave as it was.
    QString estado()
    {
        QStringList partes;
        // The snapshot takes every column of every type plus every user grant. Both queries use a
        // fixed ORDER BY, so equal data gives an equal string.
        for (const char* sql : {"SELECT * FROM sis.CXC_TRANSACCIONES ORDER BY CODIGO",
                                "SELECT CODIGO, USUARIO FROM sis.CXC_TRANSACCIONES_USUARIOS ORDER BY CODIGO, USUARIO"})
            for (const auto& fila : s->consulta(QString::fromLatin1(sql)).filas)
                for (const QVariant& v : fila)
                    partes << v.toString();
        return partes.join(QLatin1Char(' '));
    }

private slots:
    void init()
    {
        srv = std::make_unique<ServidorPrueba>();
        SembrarRecibos(*srv);
        // These three accounts are the ones Guardar's defaults name, so a default save passes the
        // account checks.
        srv->empresa(QStringLiteral("INSERT INTO ContaCuentas (IdCuenta, Cuenta, TipoCuenta) VALUES ('4101001', 'Ventas Locales', 'Ingresos'),"
                                    "('2102001', 'IVA por Pagar', 'Pasivo'), ('1102001', 'Clientes Locales', 'Activo');"));
        srv->agregarUsuario(QStringLiteral("cajero"), QStringLiteral("Cajero"), QStringLiteral("x"));
        // jefe is created with the trailing true; cajero is not.
        srv->agregarUsuario(QStringLiteral("jefe"), QStringLiteral("Jefe"), QStringLiteral("x"), {}, true);
        s = std::make_unique<servidor::Sesion>(srv->carpeta(), servidor::Catalogo::Empresa);
    }
    void cleanup()
    {
        s.reset();
        srv.reset();
    }

    // A new type stored with every field, read back with the texts of its codes and the names
    // of its accounts, listed, then changed.
    void nuevoYCambio()
    {
        // The doubled quote is SQL's escape and reads back as one quote. The dotted account code
        // is read back below as 4101001, found among the seeded accounts.
        QCOMPARE(error(Guardar("03", {{"Descripcion", "'NOTAS DE O''BRIEN'"}, {"IdCuenta", "'4.1.01.001'"}})), QString());
        const servidor::Tabla t = correr(QStringLiteral("Exec zevGetCobrosTransaccionesCxC @Opcion='03', @CxCTransaccion='NC'"));
        QCOMPARE(t.filas.size(), 1);
        QCOMPARE(t.valor(0, QStringLiteral("Descripcion")).toString(), QStringLiteral("NOTAS DE O'BRIEN"));
        // The read returns texts beside the codes. With the values sent, Tipo 'A' reads Abono,
        // TipoDocumento 'N' reads Nota de Credito, GTQ reads Quetzales and FormatoIngreso 1 reads
        // Resumido.
        QCOMPARE(t.valor(0, QStringLiteral("dTipo")).toString(), QStringLiteral("Abono"));
        QCOMPARE(t.valor(0, QStringLiteral("dTipoDocumento")).toString(), QStringLiteral("Nota de Credito"));
        QCOMPARE(t.valor(0, QStringLiteral("Moneda")).toString(), QStringLiteral("Quetzales"));
        QCOMPARE(t.valor(0, QStringLiteral("IdCuenta")).toString(), QStringLiteral("4101001"));
        QCOMPARE(t.valor(0, QStringLiteral("Cuenta")).toString(), QStringLiteral("Ventas Locales"));
        QCOMPARE(t.valor(0, QStringLiteral("CuentaClientes")).toString(), QStringLiteral("Clientes Locales"));
        QCOMPARE(t.valor(0, QStringLiteral("dFormatoingreso")).toString(), QStringLiteral("Resumido"));
        QCOMPARE(t.valor(0, QStringLiteral("Correlativo")).toInt(), 40);
        QCOMPARE(t.valor(0, QStringLiteral("IdUsuarioCrea")).toString(), QStringLiteral("jefe"));
        // A type just created has no modifying user yet.
        QVERIFY(t.valor(0, QStringLiteral("IdUsuarioModifica")).isNull());

        // The lowercase pattern matches the uppercase description, so the filter ignores case.
        // Face 'S' reads back as Electronica SI.
        const servidor::Tabla lista = correr(QStringLiteral("Exec zevGetCobrosTransaccionesCxC @Opcion='01', @Consulta='%brien%'"));
        QCOMPARE(lista.filas.size(), 1);
        QCOMPARE(lista.valor(0, QStringLiteral("Codigo")).toString(), QStringLiteral("NC"));
        QCOMPARE(lista.valor(0, QStringLiteral("Electronica")).toString(), QStringLiteral("SI"));
        // '%%' matches every type, NC among them.
        QCOMPARE(correr(QStringLiteral("Exec zevGetCobrosTransaccionesCxC @Opcion='01', @Consulta='%%'")).filas.size(), 5);

        // Option 04 changes NC as cajero. The creator stays jefe and cajero becomes the modifier,
        // with a date.
        QCOMPARE(error(Guardar("04", {{"FormatoIngreso", "2"}, {"Correlativo", "1250"}, {"IdUsuario", "'cajero'"}})), QString());
        const servidor::Tabla cambiado = correr(QStringLiteral("Exec zevGetCobrosTransaccionesCxC @Opcion='03', @CxCTransaccion='NC'"));
        QCOMPARE(cambiado.valor(0, QStringLiteral("FormatoIngreso")).toInt(), 2);
        QCOMPARE(cambiado.valor(0, QStringLiteral("Correlativo")).toInt(), 1250);
        QCOMPARE(cambiado.valor(0, QStringLiteral("IdUsuarioCrea")).toString(), QStringLiteral("jefe"));
        QCOMPARE(cambiado.valor(0, QStringLiteral("IdUsuarioModifica")).toString(), QStringLiteral("cajero"));
        QVERIFY(!cambiado.valor(0, QStringLiteral("FechaModifica")).isNull());

        // A code that does not exist reads no row.
        QCOMPARE(correr(QStringLiteral("Exec zevGetCobrosTransaccionesCxC @Opcion='03', @CxCTransaccion='ZZ'")).filas.size(), 0);
    }

    // What may not be stored is refused and nothing changes.
    void rechazos_data()
    {
        QTest::addColumn<QString>("comando");
        QTest::addColumn<QString>("motivo");
        // The reason is matched as a substring, since some refusals add text around it.
        QTest::newRow("codigo repetido") << Guardar("03", {{"CxCTransaccion", "'RC'"}}) << "Ya existe la transaccion RC";
        QTest::newRow("no existe") << Guardar("04", {{"CxCTransaccion", "'ZZ'"}}) << "No existe la transaccion ZZ";
        QTest::newRow("sin codigo") << Guardar("03", {{"CxCTransaccion", "''"}}) << "El campo codigo es obligatorio";
        // Six characters, one over the five allowed.
        QTest::newRow("codigo largo") << Guardar("03", {{"CxCTransaccion", "'ABCDEF'"}}) << "más de 5 caracteres";
        // A three-character description is refused as if it were empty.
        QTest::newRow("descripcion de tres") << Guardar("03", {{"Descripcion", "'NCR'"}}) << "El campo descripcion es obligatorio";
        QTest::newRow("sin moneda") << Guardar("03", {{"IdMoneda", "''"}}) << "La moneda es un campo obligatorio";
        QTest::newRow("moneda inexistente") << Guardar("03", {{"IdMoneda", "'EUR'"}}) << "No existe la moneda EUR";
        QTest::newRow("cuenta inexistente") << Guardar("03", {{"IdCuentaIVA", "'9999'"}}) << "No existe la cuenta contable del impuesto 9999";
        QTest::newRow("sin cuenta") << Guardar("03", {{"IdCuentaClientes", "''"}}) << "Ingrese la cuenta contable de clientes";
        QTest::newRow("tipo desconocido") << Guardar("03", {{"Tipo", "'X'"}}) << "El tipo 'X' no es válido";
        QTest::newRow("documento desconocido") << Guardar("03", {{"TipoDocumento", "'Q'"}}) << "El tipo de documento 'Q'";
        QTest::newRow("formato desconocido") << Guardar("03", {{"FormatoIngreso", "3"}}) << "El formato de ingreso '3'";
        // Spaces alone do not count as a company name.
        QTest::newRow("sin razon social") << Guardar("03", {{"RazonSocial", "'  '"}}) << "Debe ingresar una razon social válida";
        QTest::newRow("sin nit") << Guardar("03", {{"Nit", "''"}}) << "Debe ingresar un nit válido";
        QTest::newRow("correlativo negativo") << Guardar("03", {{"Correlativo", "-1"}}) << "El correlativo no puede ser negativo";
    }
    void rechazos()
    {
        QFETCH(QString, comando);
        QFETCH(QString, motivo);
        // The snapshot is taken before the command, so any partial write would show.
        const QString antes = estado();
        const QString respuesta = error(comando);
        // contains, not equality: the data gives only part of each refusal's text.
        QVERIFY2(respuesta.contains(motivo), qPrintable(respuesta));
        QCOMPARE(estado(), antes);
    }

    // A type with documents keeps its kind and its currency; without documents both may change.
    // With SFUnica 'S' no invoice type is stored here.
    void tipoConDocumentos()
    {
        // FA has documents in the seed, so changing its Tipo or its currency must be refused.
        const QHash<QString, QString> facturas = {{"CxCTransaccion", "'FA'"}, {"Descripcion", "'FACTURAS SERIE A'"}, {"Tipo", "'C'"},
                                                  {"TipoDocumento", "'F'"}, {"Correlativo", "700"}};
        QHash<QString, QString> abono = facturas;
        abono.insert(QStringLiteral("Tipo"), QStringLiteral("'A'"));
        QHash<QString, QString> dolares = facturas;
        dolares.insert(QStringLiteral("IdMoneda"), QStringLiteral("'USD'"));
        const QString antes = estado();
        // Only Tipo differs from the stored type here, and only IdMoneda in the next command.
        QVERIFY(error(Guardar("04", abono)).contains(QStringLiteral("ya tiene documentos")));
        QVERIFY(error(Guardar("04", dolares)).contains(QStringLiteral("no se puede cambiar su moneda")));
        QCOMPARE(estado(), antes);
        // Saved with the same kind and currency, FA is accepted.
        QCOMPARE(error(Guardar("04", facturas)), QString());
        // RD has no documents.
        QCOMPARE(error(Guardar("04", {{"CxCTransaccion", "'RD'"}, {"Tipo", "'C'"}, {"IdMoneda", "'GTQ'"}})), QString());

        // With SFUnica 'S', saving FA again, with TipoDocumento 'F', is refused. Default NC, with
        // TipoDocumento 'N', is still created.
        s->modificar(QStringLiteral("INSERT INTO emp.Parametros (Parametro, Valor) VALUES ('SFUnica', 'S')"));
        QVERIFY(error(Guardar("04", facturas)).contains(QStringLiteral("Se manejan series de facturas unificadas")));
        QCOMPARE(error(Guardar("03")), QString());
    }

    // A series' current number never goes below the highest number issued in it, whether it is
    // typed lower, sent as 0 for an empty box, or read before another workstation stored the next
    // document; the refusal names that number and changes nothing.
    void correlativoNoRetrocede_data()
    {
        QTest::addColumn<QString>("correlativo");
        QTest::addColumn<QString>("error");
        // 601 is the highest FA number issued, per the expected text. 0 stands for an empty box
        // and is refused like any lower value; 601 itself is accepted.
        const QString menor = QStringLiteral("El correlativo de la transaccion FA no puede ser menor que 601, el número más alto emitido en ella");
        QTest::newRow("cero") << "0" << menor;
        QTest::newRow("menor") << "600" << menor;
        QTest::newRow("igual") << "601" << QString();
        QTest::newRow("mayor") << "900" << QString();
    }
    void correlativoNoRetrocede()
    {
        QFETCH(QString, correlativo);
        QFETCH(QString, error);
        const QHash<QString, QString> facturas = {{"CxCTransaccion", "'FA'"}, {"Descripcion", "'FACTURAS SERIE A'"}, {"Tipo", "'C'"},
                                                  {"TipoDocumento", "'F'"}, {"Correlativo", correlativo}};
        const QString antes = estado();
        // `this->` is needed because the QFETCH local named error hides the member.
        QCOMPARE(this->error(Guardar("04", facturas)), error);
        // On success the stored Correlativo matches the typed value, compared as text.
        if (!error.isEmpty())
            QCOMPARE(estado(), antes);
        else
            QCOMPARE(s->valor(QStringLiteral("SELECT Correlativo FROM sis.CXC_TRANSACCIONES WHERE CODIGO = 'FA'")).toString(), correlativo);
    }

    // The editor read the type, then another workstation stored the series' next document: the
    // unchanged record it saves would move the number back, and is refused naming it.
    void correlativoLeidoAntesDeUnDocumento()
    {
        // NC starts at 1251, and the editor reads that value here.
        QCOMPARE(error(Guardar("03", {{"Correlativo", "1251"}})), QString());
        const QString leido = correr(QStringLiteral("Exec zevGetCobrosTransaccionesCxC @Opcion='03', @CxCTransaccion='NC'"))
                                  .valor(0, QStringLiteral("Correlativo"))
                                  .toString();
        // Another workstation's work is simulated directly in the data: document NC-1252 is issued
        // and the series moves to 1252.
        srv->empresa(QStringLiteral("INSERT INTO CXC_DOCUMENTOS (CXC_Transaccion, Numero, Tipo, IdCliente, Fecha, Vence, IdMoneda, Valor, "
                                    "Saldo, FechaCrea) VALUES ('NC', 1252, 'A', '00001', '2026-12-01', '2026-12-01', 'GTQ', 10, 10, "
                                    "'2026-12-01 08:00:00')"));
        srv->sistema(QStringLiteral("UPDATE CXC_TRANSACCIONES SET Correlativo = 1252 WHERE CODIGO = 'NC'"));
        const QString antes = estado();
        // FechaModifica '' matches a type never changed, so only the number check can refuse.
        // Saving the 1251 that was read would move the series back below 1252.
        QCOMPARE(error(Guardar("04", {{"Correlativo", leido}, {"FechaModifica", "''"}})),
                 QStringLiteral("El correlativo de la transaccion NC no puede ser menor que 1252, el número más alto emitido en ella"));
        QCOMPARE(estado(), antes);
    }

    // A change carries when the type was last changed as the editor read it: a type changed by
    // someone else since is refused, unchanged, until it is opened again.
    void cambioDesdeQueSeLeyo()
    {
        // NC's FechaModifica is quoted as an SQL datetime literal; a type never changed gives ''.
        // That is what an editor would send back.
        const auto modificada = [this] {
            const QVariant v = correr(QStringLiteral("Exec zevGetCobrosTransaccionesCxC @Opcion='03', @CxCTransaccion='RC'"))
                                   .valor(0, QStringLiteral("FechaModifica"));
            return v.isNull() ? QStringLiteral("''") : QLatin1Char('\'') + v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QLatin1Char('\'');
        };
        QHash<QString, QString> recibos = {{"CxCTransaccion", "'RC'"}, {"Descripcion", "'RECIBOS DE CAJA'"}, {"Correlativo", "100"},
                                           {"TipoDocumento", "'R'"}};
        // Both editors read the type never changed.
        const QString leidaPorAmbos = modificada();
        QCOMPARE(leidaPorAmbos, QStringLiteral("''"));
        recibos.insert(QStringLiteral("FechaModifica"), leidaPorAmbos);
        recibos.insert(QStringLiteral("IdUsuario"), QStringLiteral("'cajero'"));
        // cajero saves with the '' both read. This is accepted and stamps a modification date.
        QCOMPARE(error(Guardar("04", recibos)), QString());
        // This snapshot is taken after cajero's change, the state jefe's refusal must leave.
        const QString despues = estado();
        recibos.insert(QStringLiteral("Descripcion"), QStringLiteral("'RECIBOS DEL JEFE'"));
        recibos.insert(QStringLiteral("IdUsuario"), QStringLiteral("'jefe'"));
        // jefe still sends '', but the type has changed since, so the save is refused naming
        // cajero.
        const QString respuesta = error(Guardar("04", recibos));
        QVERIFY2(respuesta.startsWith(QStringLiteral("La transaccion RC fue modificada por cajero el ")), qPrintable(respuesta));
        QVERIFY2(respuesta.endsWith(QStringLiteral("después de que usted la abrió: ábrala de nuevo para ver sus datos actuales")),
                 qPrintable(respuesta));
        QCOMPARE(estado(), despues);
        // Opened again, it is saved.
        recibos.insert(QStringLiteral("FechaModifica"), modificada());
        QCOMPARE(error(Guardar("04", recibos)), QString());
        QCOMPARE(correr(QStringLiteral("Exec zevGetCobrosTransaccionesCxC @Opcion='03', @CxCTransaccion='RC'"))
                     .valor(0, QStringLiteral("Descripcion"))
                     .toString(),
                 QStringLiteral("RECIBOS DEL JEFE"));
    }

    // The users of a type: granted, listed, no longer offered, taken away; twice changes
    // nothing; an unknown user is refused.
    void usuarios()
    {
        // Option 02 lists the users granted RD. Option 04 lists those who could still be granted
        // it: at first both users, none granted.
        const QString permitidos = QStringLiteral("Exec zevGetCobrosTransaccionesCxC @OPCION='02', @CxCTransaccion='RD'");
        const QString disponibles = QStringLiteral("Exec zevGetCobrosTransaccionesCxC @Opcion='04',@CxCTransaccion='RD'");
        QCOMPARE(correr(permitidos).filas.size(), 0);
        QCOMPARE(correr(disponibles).filas.size(), 2);
        const QString conceder = QStringLiteral("Exec zevSetCobrosTransaccionesCxC @OPCION='01', @CxCTransaccion='RD' , @IDUSUARIO='cajero'");
        // Granting twice is accepted and still leaves one row.
        QCOMPARE(error(conceder), QString());
        QCOMPARE(error(conceder), QString());
        const servidor::Tabla t = correr(permitidos);
        QCOMPARE(t.filas.size(), 1);
        QCOMPARE(t.valor(0, QStringLiteral("IDUSUARIO")).toString(), QStringLiteral("cajero"));
        QCOMPARE(t.valor(0, QStringLiteral("NOMBRE")).toString(), QStringLiteral("Cajero"));
        QCOMPARE(correr(disponibles).filas.size(), 1);
        // The receipt screen's series read the same table.
        QCOMPARE(correr(QStringLiteral("Exec zevGetCobrosTransaccionesCxC @IdUsuario='cajero', @Opcion='05'")).filas.size(), 2);

        const QString antes = estado();
        QVERIFY(error(QStringLiteral("Exec zevSetCobrosTransaccionesCxC @OPCION='01', @CxCTransaccion='RD' , @IDUSUARIO='nadie'"))
                    .contains(QStringLiteral("No existe el usuario nadie")));
        QVERIFY(error(QStringLiteral("Exec zevSetCobrosTransaccionesCxC @OPCION='01', @CxCTransaccion='ZZ' , @IDUSUARIO='cajero'"))
                    .contains(QStringLiteral("No existe la transaccion ZZ")));
        QCOMPARE(estado(), antes);

        // Option 02 of the save takes a grant away. Like granting, doing it twice is accepted.
        const QString retirar = QStringLiteral("Exec zevSetCobrosTransaccionesCxC @OPCION='02', @CxCTransaccion='RD',@IDUSUARIO='cajero'");
        // The receipt screen's series of the cashier, as it asks for them.
        const QString seriesDelRecibo = QStringLiteral(
            "SELECT CODIGO, CODIGO + '-' + DESCRIPCION AS DESCRIPCION FROM SISTEMA_ZEV.dbo.CXC_TRANSACCIONES WHERE TIPO2 = 'R' AND CODIGO IN "
            "(SELECT CODIGO FROM Sistema_Zev.dbo.CXC_TRANSACCIONES_USUARIOS WHERE USUARIO='cajero') AND FORMA = 2 ORDER BY DESCRIPCION");
        QCOMPARE(correr(seriesDelRecibo).filas.size(), 2);
        QCOMPARE(error(retirar), QString());
        QCOMPARE(error(retirar), QString());
        QCOMPARE(correr(permitidos).filas.size(), 0);
        // Taken away, the series is no longer offered to him.
        const servidor::Tabla quedan = correr(seriesDelRecibo);
        QCOMPARE(quedan.filas.size(), 1);
        // Only RC is left for cajero once RD is taken away.
        QCOMPARE(quedan.valor(0, QStringLiteral("CODIGO")).toString(), QStringLiteral("RC"));
    }
};

QTEST_MAIN(TstServidorTransacciones)
#include "tst_servidor_transacciones.moc"
