// The collectors' portfolios and the messengers on the company server: the searches of the
// clients to assign, a client given to one collector at a time, the messengers saved and read
// back with their audit, and refusals that change nothing.
#include "ServidorPrueba.h"

#include "server/Sesion.h"

#include <QTest>

namespace {

// Reads the Error column of the first row; the tests treat an empty text as the command being
// accepted and any other text as the server's refusal.
QString Error(const servidor::Tabla& t) { return t.valor(0, QStringLiteral("Error")).toString(); }

// The rows of a result as "a|b|c", Null as empty.
QStringList Filas(const servidor::Tabla& t)
{
    // Each row's values are joined in column order, so comparing against literals checks the row
    // order and the column order together. For example, a row of ("00002", "FERRETERIA EL
    // MARTILLO", Null) becomes "00002|FERRETERIA EL MARTILLO|".
    QStringList r;
    for (const auto& f : t.filas) {
        QStringList valores;
        for (const QVariant& v : f)
            valores << v.toString();
        r << valores.join(QLatin1Char('|'));
    }
    return r;
}

} // namespace

// Every test function starts from a freshly seeded server and session made in init, so a change
// made by one test never shows in another.
class TstServidorCobradores : public QObject {
    Q_OBJECT
    std::unique_ptr<ServidorPrueba> srv;
    // The session the commands go through. It is built from the server's folder, so cleanup must
    // destroy it before the server.
    std::unique_ptr<servidor::Sesion> s;

    // Sends the command text through the session unchanged and returns the whole result table,
    // columns and rows.
    servidor::Tabla correr(const QString& comando) { return s->ejecutar(comando); }
    // Everything these procedures may change.
    QStringList estado()
    {
        // Three snapshots ordered by key and concatenated: each client's collector, each user's
        // collector flag, and every messenger column including the audit. If a refused or no-op
        // command leaves the data alone, the before and after lists compare equal.
        return Filas(srv->consulta(QStringLiteral("SELECT CODIGO, IDCOBRADOR FROM CLIENTES ORDER BY CODIGO"))) +
               Filas(srv->consulta(QStringLiteral("SELECT IdUsuario, EsCobrador FROM Usuarios ORDER BY IdUsuario"))) +
               Filas(srv->consulta(QStringLiteral("SELECT IdMensajero, Nombre, Identificacion, Direccion, Telefonos, Licencia, "
                                                  "IdUsuarioCrea, FechaCrea, IdUsuarioModifica, FechaModifica FROM MENSAJEROS ORDER BY IdMensajero")));
    }
    // Returns the client's collector as text. A client without a collector gives an empty string,
    // because the Null becomes empty through toString.
    QString cobradorDe(const QString& cliente)
    {
        // The client code is placed inside the quotes as it stands, so only the fixed codes of
        // these tests are passed in.
        return srv->consulta(QStringLiteral("SELECT IDCOBRADOR FROM CLIENTES WHERE CODIGO = '%1'").arg(cliente)).valor(0, QStringLiteral("IDCOBRADOR")).toString();
    }

private slots:
    // Seeds the data that all of this file's expectations are computed from.
    void init()
    {
        srv = std::make_unique<ServidorPrueba>();
        // ana and luis are active collectors, pedro is active but not a collector, and rosa is
        // neither collector nor active. Client 00006 is inactive and belongs to ana. The doubled
        // quote stores O'BRIEN with a single quote. 00007's name holds % and _ so that the
        // searches can show that they are read as letters.
        srv->sistema(QStringLiteral(
            "INSERT INTO Usuarios (IdUsuario, Nombre, Clave, EsCobrador, Activo) VALUES "
            "('ana', 'Ana Lopez', 'x', 1, 1), ('luis', 'Luis Mendez', 'x', 1, 1), ('pedro', 'Pedro Pop', 'x', 0, 1), "
            "('rosa', 'Rosa Tzul', 'x', 0, 0);"
            "INSERT INTO CLIENTES (CODIGO, NOMBRE, IDCOBRADOR, ACTIVO) VALUES "
            "('00001', 'TIENDA LA ESQUINA', 'ana', 1), ('00002', 'FERRETERIA EL MARTILLO', NULL, 1), "
            "('00003', 'ABARROTERIA O''BRIEN', 'luis', 1), ('00004', 'LA TIENDITA', NULL, 1), "
            "('00005', 'ÑAPA DISTRIBUIDORA', NULL, 1), ('00006', 'TIENDA CERRADA', 'ana', 0), ('00007', 'TIENDA 100% _BARATA', NULL, 1)"));
        // The single messenger takes number 1, so the next one created gets 2. It has no
        // modification audit.
        srv->empresa(QStringLiteral(
            "INSERT INTO MENSAJEROS (IdMensajero, Nombre, Identificacion, Direccion, Telefonos, Licencia, IdUsuarioCrea, FechaCrea) VALUES "
            "(1, 'JOSE GIRON', '2345', 'ZONA 1', '5590-1122', 'B-1', 'sys', '2026-01-05 08:00:00')"));
        // The session is opened only after both seeds are in place, over the Empresa catalog.
        s = std::make_unique<servidor::Sesion>(srv->carpeta(), servidor::Catalogo::Empresa);
    }
    // Runs after each test function so that the next one gets its own server.
    void cleanup()
    {
        // The session goes first because it was opened over the server's folder.
        s.reset();
        srv.reset();
    }

    // The searches of the clients to assign: part of the name ('K', all when empty) or its start
    // ('L'), active clients only, with their collector; the text is taken as it stands.
    void busquedas_data()
    {
        // Each row gives a command and the exact rows expected, in order.
        QTest::addColumn<QString>("comando");
        QTest::addColumn<QStringList>("filas");
        const QString esquina = QStringLiteral("00001|TIENDA LA ESQUINA|ana");
        const QString ferreteria = QStringLiteral("00002|FERRETERIA EL MARTILLO|");
        const QString abarroteria = QStringLiteral("00003|ABARROTERIA O'BRIEN|luis");
        const QString tiendita = QStringLiteral("00004|LA TIENDITA|");
        const QString napa = QStringLiteral("00005|ÑAPA DISTRIBUIDORA|");
        const QString barata = QStringLiteral("00007|TIENDA 100% _BARATA|");
        // Inactive 00006 is left out. The remaining six come sorted by name, with Ñ after T:
        // ABARROTERIA, FERRETERIA, LA TIENDITA, TIENDA 100%, TIENDA LA ESQUINA, ÑAPA.
        QTest::newRow("todos") << "Exec zevGetClientes @CONSULTA='', @OPCION='K'"
                               << QStringList{abarroteria, ferreteria, tiendita, barata, esquina, napa};
        // TIEND found anywhere in the name gives LA TIENDITA and the two TIENDA clients. TIENDA
        // CERRADA is missing because it is inactive.
        QTest::newRow("parte del nombre") << "Exec zevGetClientes @CONSULTA='TIEND', @OPCION='K'" << QStringList{tiendita, barata, esquina};
        // Lower case gives the same three rows, so the match ignores letter case.
        QTest::newRow("parte en minusculas") << "Exec zevGetClientes @CONSULTA='tiend', @OPCION='K'" << QStringList{tiendita, barata, esquina};
        // The doubled quote in the command arrives as one quote and matches O'BRIEN.
        QTest::newRow("con comilla") << "Exec zevGetClientes @CONSULTA='O''BRIEN', @OPCION='K'" << QStringList{abarroteria};
        // If _ stood for any character, every name would match. Only 00007, whose name contains an
        // underscore, comes back.
        QTest::newRow("comodin como letra") << "Exec zevGetClientes @CONSULTA='_', @OPCION='K'" << QStringList{barata};
        // With the start option, LA TIENDITA drops out because TIEND is not at the beginning of
        // its name.
        QTest::newRow("comienzo") << "Exec zevGetClientes @CONSULTA='TIEND', @OPCION='L'" << QStringList{barata, esquina};
        QTest::newRow("comienzo de una letra") << "Exec zevGetClientes @CONSULTA='f', @OPCION='L'" << QStringList{ferreteria};
        QTest::newRow("comienzo con Ñ") << QStringLiteral("Exec zevGetClientes @CONSULTA='ÑA', @OPCION='L'") << QStringList{napa};
        // No name begins with a percent sign, and the empty result shows that % is not taken as
        // "anything".
        QTest::newRow("comienzo con comodin") << "Exec zevGetClientes @CONSULTA='%', @OPCION='L'" << QStringList();
        // An empty start matches every active client, the same as the empty 'K' search.
        QTest::newRow("comienzo vacio") << "Exec zevGetClientes @CONSULTA='', @OPCION='L'"
                                        << QStringList{abarroteria, ferreteria, tiendita, barata, esquina, napa};
        // A search with no match still returns the three columns, which busquedas checks before
        // the rows.
        QTest::newRow("nada") << "Exec zevGetClientes @CONSULTA='ZAPATERIA', @OPCION='K'" << QStringList();
    }
    void busquedas()
    {
        QFETCH(QString, comando);
        QFETCH(QStringList, filas);
        const servidor::Tabla t = correr(comando);
        // The column names are checked for every row of data, empty results included.
        QCOMPARE(t.columnas, (QStringList{QStringLiteral("CODIGO"), QStringLiteral("NOMBRE"), QStringLiteral("IDCOBRADOR")}));
        QCOMPARE(Filas(t), filas);
    }

    // Users made collectors, and a client given to one collector at a time: giving it to
    // another takes it from the first.
    void cobradoresYAsignacion()
    {
        // 'H' lists the collectors. The spaces around = are accepted.
        QCOMPARE(Filas(correr(QStringLiteral("Exec zevGetUsuarios @OPCION = 'H'"))),
                 (QStringList{QStringLiteral("ana|Ana Lopez"), QStringLiteral("luis|Luis Mendez")}));
        // 'G' lists only pedro: rosa is not a collector either, but she is inactive.
        QCOMPARE(Filas(correr(QStringLiteral("Exec zevGetUsuarios @OPCION='G'"))), QStringList{QStringLiteral("pedro|Pedro Pop")});
        // Making pedro a collector moves him from the 'G' list to the 'H' list, as the next two
        // checks show.
        QCOMPARE(Error(correr(QStringLiteral("Exec zevSetUsuarios @OPCION='B', @IDUSUARIO='pedro'"))), QString());
        QCOMPARE(Filas(correr(QStringLiteral("Exec zevGetUsuarios @OPCION='G'"))), QStringList());
        QVERIFY(Filas(correr(QStringLiteral("Exec zevGetUsuarios @OPCION = 'H'"))).contains(QStringLiteral("pedro|Pedro Pop")));

        // A free client; then ana's client given to luis, in another letter case.
        QCOMPARE(Error(correr(QStringLiteral("Exec zevSetClientes @OPCION='D', @IDCLIENTE='00002', @IDCOBRADOR='pedro'"))), QString());
        // pedro could receive 00002 only because he was made a collector above. Without that, the
        // command is refused (see the rechazos rows).
        QCOMPARE(cobradorDe(QStringLiteral("00002")), QStringLiteral("pedro"));
        // 'LUIS' in upper case finds the user luis. The next check shows the value stored in lower
        // case.
        QCOMPARE(Error(correr(QStringLiteral("Exec zevSetClientes @OPCION='D', @IDCLIENTE='00001', @IDCOBRADOR='LUIS'"))), QString());
        // After 00001 moves to luis, ana keeps only the inactive 00006, so the assignment takes
        // the client from its previous collector.
        QCOMPARE(Filas(srv->consulta(QStringLiteral("SELECT CODIGO FROM CLIENTES WHERE IDCOBRADOR = 'ana' ORDER BY CODIGO"))),
                 QStringList{QStringLiteral("00006")});
        // The full set of assigned clients after both moves. 00004, 00005 and 00007 remain free.
        QCOMPARE(Filas(srv->consulta(QStringLiteral("SELECT CODIGO, IDCOBRADOR FROM CLIENTES WHERE IDCOBRADOR IS NOT NULL ORDER BY CODIGO"))),
                 (QStringList{QStringLiteral("00001|luis"), QStringLiteral("00002|pedro"), QStringLiteral("00003|luis"),
                              QStringLiteral("00006|ana")}));
        // The search shows the client's new collector straight away.
        QCOMPARE(Filas(correr(QStringLiteral("Exec zevGetClientes @CONSULTA='ESQUINA', @OPCION='K'"))),
                 QStringList{QStringLiteral("00001|TIENDA LA ESQUINA|luis")});

        // Giving a client to the collector it has already changes nothing; an inactive client
        // can be given too.
        const QStringList antes = estado();
        // 00003 already belongs to luis, so the snapshot taken before must equal the one after.
        QCOMPARE(Error(correr(QStringLiteral("Exec zevSetClientes @OPCION='D', @IDCLIENTE='00003', @IDCOBRADOR='luis'"))), QString());
        QCOMPARE(estado(), antes);
        // The inactive client 00006 is accepted and moves from ana to luis.
        QCOMPARE(Error(correr(QStringLiteral("Exec zevSetClientes @OPCION='D', @IDCLIENTE='00006', @IDCOBRADOR='luis'"))), QString());
        QCOMPARE(cobradorDe(QStringLiteral("00006")), QStringLiteral("luis"));
    }

    // Messengers created with the next number, listed by name, read with their audit and
    // changed; every value, quotes included, read back as it was typed.
    void mensajeros()
    {
        const servidor::Tabla alta = correr(QStringLiteral(
            "Exec zevSetMensajeros @OPCION='A',@NOMBRE='  MARVIN O''NEIL ',@IDENTIFICACION='1987 65432',@DIRECCION='COLONIA \"EL MILAGRO\"',"
            "@TELEFONOS='5590-3344',@LICENCIA='M-1987',@IDUSUARIO='cajero'"));
        QCOMPARE(Error(alta), QString());
        // The created row returns its number: the seed holds 1, so this messenger gets 2.
        QCOMPARE(alta.valor(0, QStringLiteral("IDMENSAJERO")).toLongLong(), 2);
        // Six characters are enough.
        QCOMPARE(Error(correr(QStringLiteral("Exec zevSetMensajeros @OPCION='A',@NOMBRE='ABCDEF',@IDENTIFICACION='',@DIRECCION='',"
                                             "@TELEFONOS='',@LICENCIA='',@IDUSUARIO='sys'"))),
                 QString());
        // Sorted by name: ABCDEF (3), JOSE GIRON (1), MARVIN O'NEIL (2). The number follows
        // creation order, not the name.
        const servidor::Tabla lista = correr(QStringLiteral("Exec zevGetMensajeros @OPCION='A'"));
        QCOMPARE(lista.columnas, (QStringList{QStringLiteral("IDMENSAJERO"), QStringLiteral("NOMBRE")}));
        QCOMPARE(Filas(lista), (QStringList{QStringLiteral("3|ABCDEF"), QStringLiteral("1|JOSE GIRON"), QStringLiteral("2|MARVIN O'NEIL")}));

        // 'B' returns one messenger with all six fields and the four audit columns.
        const servidor::Tabla uno = correr(QStringLiteral("Exec zevGetMensajeros @OPCION='B', @IDMENSAJERO=2"));
        QCOMPARE(uno.columnas, (QStringList{QStringLiteral("IDMENSAJERO"), QStringLiteral("NOMBRE"), QStringLiteral("IDENTIFICACION"),
                                            QStringLiteral("DIRECCION"), QStringLiteral("TELEFONOS"), QStringLiteral("LICENCIA"),
                                            QStringLiteral("IdUsuarioCrea"), QStringLiteral("FechaCrea"), QStringLiteral("IdUsuarioModifica"),
                                            QStringLiteral("FechaModifica")}));
        // Only the first seven fields are compared, up to the creator, because the dates depend on
        // when the test runs.
        QCOMPARE(Filas(uno).value(0).section(QLatin1Char('|'), 0, 6),
                 QStringLiteral("2|MARVIN O'NEIL|1987 65432|COLONIA \"EL MILAGRO\"|5590-3344|M-1987|cajero"));
        QVERIFY(uno.valor(0, QStringLiteral("FechaCrea")).toDateTime().isValid());
        // A messenger never changed has Null modification fields, which arrive as invalid
        // QVariants.
        QVERIFY(!uno.valor(0, QStringLiteral("IdUsuarioModifica")).isValid());
        QVERIFY(!uno.valor(0, QStringLiteral("FechaModifica")).isValid());

        // The change empties the address and names sys as the user. The creator, cajero, must be
        // kept.
        QCOMPARE(Error(correr(QStringLiteral("Exec zevSetMensajeros @OPCION='B',@IDMENSAJERO = 2, @NOMBRE='MARVIN O''NEIL CHOC',"
                                             "@IDENTIFICACION='1987 65432',@DIRECCION='',@TELEFONOS='5590-0000',@LICENCIA='M-1987',@IDUSUARIO='sys'"))),
                 QString());
        const servidor::Tabla cambiado = correr(QStringLiteral("Exec zevGetMensajeros @OPCION='B', @IDMENSAJERO=2"));
        QCOMPARE(Filas(cambiado).value(0).section(QLatin1Char('|'), 0, 6),
                 QStringLiteral("2|MARVIN O'NEIL CHOC|1987 65432||5590-0000|M-1987|cajero"));
        // The creation date stays as it was after a change.
        QCOMPARE(cambiado.valor(0, QStringLiteral("FechaCrea")), uno.valor(0, QStringLiteral("FechaCrea")));
        QCOMPARE(cambiado.valor(0, QStringLiteral("IdUsuarioModifica")).toString(), QStringLiteral("sys"));
        QVERIFY(cambiado.valor(0, QStringLiteral("FechaModifica")).toDateTime().isValid());
        // An unknown number gives no rows rather than an error.
        QCOMPARE(Filas(correr(QStringLiteral("Exec zevGetMensajeros @OPCION='B', @IDMENSAJERO=9"))), QStringList());
    }

    // What the server refuses, with its text; nothing changes.
    void rechazos_data()
    {
        // Each row gives a command and the exact error text expected.
        QTest::addColumn<QString>("comando");
        QTest::addColumn<QString>("error");
        QTest::newRow("cliente que no existe") << "Exec zevSetClientes @OPCION='D', @IDCLIENTE='09999', @IDCOBRADOR='ana'"
                                               << "No existe el cliente 09999";
        QTest::newRow("usuario que no existe") << "Exec zevSetClientes @OPCION='D', @IDCLIENTE='00002', @IDCOBRADOR='nadie'"
                                               << "No existe el usuario nadie";
        // An empty collector is reported as a missing user with an empty name, so the text ends in
        // a space.
        QTest::newRow("sin cobrador") << "Exec zevSetClientes @OPCION='D', @IDCLIENTE='00001', @IDCOBRADOR=''" << "No existe el usuario ";
        // pedro is still not a collector here, because init seeds the server anew.
        QTest::newRow("usuario que no es cobrador") << "Exec zevSetClientes @OPCION='D', @IDCLIENTE='00001', @IDCOBRADOR='pedro'"
                                                    << "El usuario pedro no es cobrador";
        // The shared tail with empty fields and a valid user, so that each row fails only on its
        // own point.
        const QString vacios = QStringLiteral(",@IDENTIFICACION='',@DIRECCION='',@TELEFONOS='',@LICENCIA='',@IDUSUARIO='sys'");
        // Five characters are refused while six pass in mensajeros, so the minimum is six.
        QTest::newRow("nombre de cinco") << "Exec zevSetMensajeros @OPCION='A',@NOMBRE='ABCDE'" + vacios
                                         << "EL NOMBRE DEL MENSAJERO ES REQUISITO INDISPENSABLE";
        // The name trims to "AB DE", which is five characters, so the length is counted after
        // trimming.
        QTest::newRow("cinco entre blancos") << "Exec zevSetMensajeros @OPCION='A',@NOMBRE='   AB DE   '" + vacios
                                             << "EL NOMBRE DEL MENSAJERO ES REQUISITO INDISPENSABLE";
        // A change is held to the same minimum: JOSE has four characters.
        QTest::newRow("cambio a un nombre corto") << "Exec zevSetMensajeros @OPCION='B',@IDMENSAJERO = 1, @NOMBRE='JOSE'" + vacios
                                                  << "EL NOMBRE DEL MENSAJERO ES REQUISITO INDISPENSABLE";
        // The message gives the length received and the limit of 100.
        QTest::newRow("nombre de ciento uno") << "Exec zevSetMensajeros @OPCION='A',@NOMBRE='" + QString(101, QLatin1Char('N')) + "'" + vacios
                                              << "El nombre del mensajero tiene 101 caracteres; el máximo es 100";
        QTest::newRow("licencia de ciento uno")
            << "Exec zevSetMensajeros @OPCION='A',@NOMBRE='EDGAR SOTO',@IDENTIFICACION='',@DIRECCION='',@TELEFONOS='',@LICENCIA='" +
                   QString(101, QLatin1Char('L')) + "',@IDUSUARIO='sys'"
            << "La licencia del mensajero tiene 101 caracteres; el máximo es 100";
        // The name is valid, so the only failure is the empty user.
        QTest::newRow("sin usuario") << "Exec zevSetMensajeros @OPCION='A',@NOMBRE='EDGAR SOTO',@IDENTIFICACION='',@DIRECCION='',"
                                        "@TELEFONOS='',@LICENCIA='',@IDUSUARIO=''"
                                     << "Falta el usuario que graba el mensajero";
        QTest::newRow("cambio de uno que no existe") << "Exec zevSetMensajeros @OPCION='B',@IDMENSAJERO = 9, @NOMBRE='EDGAR SOTO'" + vacios
                                                     << "No existe el mensajero 9";
    }
    // After a refusal, the three snapshots of estado must be identical to those taken before.
    void rechazos()
    {
        QFETCH(QString, comando);
        QFETCH(QString, error);
        const QStringList antes = estado();
        // The text is compared exactly, not as a substring.
        QCOMPARE(Error(correr(comando)), error);
        QCOMPARE(estado(), antes);
    }
};

// Runs the tests with a console application object, without a GUI.
QTEST_GUILESS_MAIN(TstServidorCobradores)
#include "tst_servidor_cobradores.moc"
