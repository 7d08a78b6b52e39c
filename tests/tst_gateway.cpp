// The database gateway: literals of command texts, connection texts, reading results, opening
// and closing connections, failures, the command log, and the one-row look-ups, against a data
// folder of the embedded company server.
#include "kit/Operacion.h"
#include "DialogosPrueba.h"
#include "Pruebas.h"
#include "ServidorPrueba.h"
#include "app/AppState.h"
#include "kit/Consultas.h"
#include "data/DbGateway.h"
#include "server/Instrucciones.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QtTest>
#include <sqlite3.h>

namespace {

// A result made by hand: two rows, one with Nulls.
Resultado Ejemplo(bool conConteo = true)
{
    auto t = QSharedPointer<TablaDatos>::create();
    t->columnas = {QStringLiteral("Codigo"), QStringLiteral("Nombre"), QStringLiteral("Valor"), QStringLiteral("Fecha"),
                   QStringLiteral("Texto")};
    t->filas << QVector<QVariant>{qlonglong(7), QStringLiteral("Tienda Ñandú"), 2.5,
                                  QDateTime(QDate(2024, 3, 5), QTime(0, 0)), QStringLiteral("12.75")}
             << QVector<QVariant>{qlonglong(8), QVariant(), -2.5, QVariant(), QStringLiteral("abc")};
    return Resultado(t, conConteo);
}


} // namespace

class TstGateway : public QObject {
    Q_OBJECT
private slots:
    void init() { App() = AppState{}; }

    void literales_data()
    {
        QTest::addColumn<QString>("obtenido");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("texto") << Sql::Texto(QStringLiteral("ana")) << "'ana'";
        QTest::newRow("texto vacio") << Sql::Texto(QString()) << "''";
        QTest::newRow("comilla doblada") << Sql::Texto(QStringLiteral("O'Brien")) << "'O''Brien'";
        QTest::newRow("solo comillas") << Sql::Texto(QStringLiteral("''")) << "''''''";
        QTest::newRow("intento de cortar") << Sql::Texto(QStringLiteral("x', @Opcion='B")) << "'x'', @Opcion=''B'";
        QTest::newRow("decimal") << Sql::Numero(1500.5) << "1500.5";
        QTest::newRow("entero en real") << Sql::Numero(12.0) << "12";
        QTest::newRow("negativo") << Sql::Numero(-3.0) << "-3";
        QTest::newRow("sin exponente grande") << Sql::Numero(1e16) << "10000000000000000";
        QTest::newRow("sin exponente chico") << Sql::Numero(0.00001) << "0.00001";
        QTest::newRow("suma con redondeo") << Sql::Numero(0.1 + 0.2) << "0.3";
        QTest::newRow("entero largo") << Sql::Numero(qint64(1234567890123)) << "1234567890123";
        QTest::newRow("int") << Sql::Numero(42) << "42";
        QTest::newRow("fecha") << Sql::Fecha(QDate(2024, 3, 5)) << "'2024-03-05'";
        QTest::newRow("fecha invalida") << Sql::Fecha(QDate()) << "NULL";
        QTest::newRow("nulo") << Sql::Nulo() << "NULL";
    }
    void literales()
    {
        QFETCH(QString, obtenido);
        QFETCH(QString, esperado);
        QCOMPARE(obtenido, esperado);
    }

    void cadenasDeConexion()
    {
        QCOMPARE(DbGateway::CadenaEmpresa(QStringLiteral("srvdatos")),
                 QStringLiteral("Provider=SQLOLEDB.1;Password=+-574812;Persist Security Info=True;User ID=zev;"
                                "Initial Catalog=BrevaluxionOne;Data Source=srvdatos;Network Library=dbmssocn"));
        QCOMPARE(DbGateway::CadenaSistema(QStringLiteral("192.0.2.10,1433")),
                 QStringLiteral("Provider=SQLOLEDB.1;Password=+-574812;Persist Security Info=True;User ID=zev;"
                                "Initial Catalog=Sistema_Zev;Data Source=192.0.2.10,1433;Network Library=dbmssocn"));
        const QString cadena = DbGateway::CadenaEmpresa(QStringLiteral("sqlite:/datos/Mi Empresa"));
        QCOMPARE(DbGateway::ServidorDeCadena(cadena), QStringLiteral("sqlite:/datos/Mi Empresa"));
        QCOMPARE(DbGateway::ValorDeCadena(cadena, QStringLiteral("initial catalog")), QStringLiteral("BrevaluxionOne"));
        QCOMPARE(DbGateway::ValorDeCadena(cadena, QStringLiteral("Password")), QStringLiteral("+-574812"));
        QCOMPARE(DbGateway::ValorDeCadena(QStringLiteral("A=1; Data Source = \"x;y\" ;B=2"), QStringLiteral("Data Source")),
                 QStringLiteral("x;y"));
        QCOMPARE(DbGateway::ValorDeCadena(cadena, QStringLiteral("Falta")), QString());
    }

    void recorridoDeResultado()
    {
        Resultado r = Ejemplo();
        QCOMPARE(r.filas(), 2);
        QVERIFY(!r.fin());
        QCOMPARE(r.entero(QStringLiteral("codigo")), 7);
        QCOMPARE(r.texto(QStringLiteral("NOMBRE")), QStringLiteral("Tienda Ñandú"));
        r.siguiente();
        QCOMPARE(r.entero(QStringLiteral("Codigo")), 8);
        r.siguiente();
        QVERIFY(r.fin());
        r.siguiente();   // past the end stays at the end
        QVERIFY(r.fin());
        QVERIFY(ErrorDe([&] { r.valor(QStringLiteral("Codigo")); }).contains(QLatin1String("fila")));
        r.primero();
        QCOMPARE(r.entero(QStringLiteral("Codigo")), 7);
        QCOMPARE(Ejemplo(false).filas(), -1);
        QVERIFY(Resultado().fin());
    }

    void conversionesDeValores()
    {
        Resultado r = Ejemplo();
        QCOMPARE(r.numero(QStringLiteral("Valor")), 2.5);
        QCOMPARE(r.entero(QStringLiteral("Valor")), 3);
        QCOMPARE(r.texto(QStringLiteral("Valor")), QStringLiteral("2.5"));
        QCOMPARE(r.fecha(QStringLiteral("Fecha")), QDate(2024, 3, 5));
        QCOMPARE(r.texto(QStringLiteral("Fecha")), QStringLiteral("2024-03-05"));
        QCOMPARE(r.numero(QStringLiteral("Texto")), 12.75);
        QCOMPARE(r.texto(QStringLiteral("Codigo")), QStringLiteral("7"));
        r.siguiente();
        QCOMPARE(r.entero(QStringLiteral("Valor")), -3);
        QVERIFY(r.esNulo(QStringLiteral("Nombre")));
        QCOMPARE(r.textoONulo(QStringLiteral("Nombre")), QString());
        QCOMPARE(r.textoONulo(QStringLiteral("Nombre"), QStringLiteral("N/A")), QStringLiteral("N/A"));
        QVERIFY(ErrorDe([&] { r.texto(QStringLiteral("Nombre")); }).contains(QLatin1String("Nombre")));
        QVERIFY(ErrorDe([&] { r.numero(QStringLiteral("Fecha")); }).contains(QLatin1String("nula")));
        QVERIFY(ErrorDe([&] { r.fechaHora(QStringLiteral("Fecha")); }).contains(QLatin1String("nula")));
        QVERIFY(ErrorDe([&] { r.numero(QStringLiteral("Texto")); }).contains(QStringLiteral("no es un número")));
        QVERIFY(ErrorDe([&] { r.fecha(QStringLiteral("Texto")); }).contains(QLatin1String("no es una fecha")));
    }

    void columnaFaltanteYResultadoCerrado()
    {
        Resultado r = Ejemplo();
        QCOMPARE(ErrorDe([&] { r.texto(QStringLiteral("Saldo")); }), QStringLiteral("El resultado no tiene la columna Saldo"));
        QVERIFY(ErrorDe([&] { r.esNulo(QStringLiteral("Saldo")); }).contains(QLatin1String("Saldo")));
        r.cerrar();
        r.cerrar();
        QVERIFY(!r.abierto());
        QVERIFY(r.fin());
        QVERIFY(ErrorDe([&] { r.texto(QStringLiteral("Codigo")); }).contains(QLatin1String("cerrado")));
    }

    void servidorInexistenteSeMuestraAlAbrir()
    {
        DialogosPrueba dialogos;
        App().CadenaConexion = DbGateway::CadenaEmpresa(QStringLiteral("sqlite:/no/existe/esta/carpeta"));
        QVERIFY(!DbGateway::AbrirConexion(QStringLiteral("S"), 10));
        QVERIFY(!DbGateway::Conectado());
        QCOMPARE(dialogos.mensajes().size(), 1);
        QCOMPARE(dialogos.ultimoTitulo(), QStringLiteral("Error"));
        QVERIFY(dialogos.ultimoMensaje().contains(QLatin1String("/no/existe/esta/carpeta")));

        App().CadenaConexion = DbGateway::CadenaEmpresa(QString());
        QVERIFY(!DbGateway::AbrirConexion());
        QCOMPARE(dialogos.ultimoMensaje(), QStringLiteral("La conexión no indica el servidor de datos"));

        // A PostgreSQL server: no password is kept with the connection, and one that cannot be
        // reached says so in the server's own words.
        App().CadenaConexion = DbGateway::CadenaEmpresa(QStringLiteral("postgresql://cajero:secreta@localhost:1/cobros"));
        QVERIFY(!DbGateway::AbrirConexion());
        QCOMPARE(dialogos.ultimoMensaje(), QStringLiteral("La conexión lleva una contraseña: quítela del SERVER y póngala en el archivo "
                                                          "de contraseñas de PostgreSQL (pgpass) de este equipo"));
        App().CadenaConexion = DbGateway::CadenaEmpresa(QStringLiteral("postgresql://cajero@localhost:1/cobros?connect_timeout=5"));
        QVERIFY(!DbGateway::AbrirConexion());
        QVERIFY2(dialogos.ultimoMensaje().startsWith(QStringLiteral("No se pudo conectar con el servidor PostgreSQL: ")),
                 qPrintable(dialogos.ultimoMensaje()));

        App().CadenaComun = DbGateway::CadenaSistema(QStringLiteral("sqlite:/no/existe"));
        QVERIFY(!ErrorDe([] { DbGateway::AbrirConexionComun(); }).isEmpty());
        QCOMPARE(dialogos.mensajes().size(), 4);   // the shared catalog's failure goes to the caller
    }

    void catalogoDesconocido()
    {
        DialogosPrueba dialogos;
        ServidorPrueba srv;
        App().CadenaConexion.replace(QLatin1String("BrevaluxionOne"), QLatin1String("Contabilidad"));
        QVERIFY(!DbGateway::AbrirConexion());
        QVERIFY(dialogos.ultimoMensaje().contains(QLatin1String("Contabilidad")));
    }

    void cerrarDosVecesYSinConexion()
    {
        DbGateway::CerrarConexion();
        DbGateway::CerrarConexion();
        DbGateway::CerrarConexionComun();
        QVERIFY(!DbGateway::Conectado());
        QVERIFY(ErrorDe([] { DbGateway::Ejecutar(QStringLiteral("SELECT 1 AS X")); }).contains(QStringLiteral("conexión")));
    }

    void resultadoSobreviveALaConexion()
    {
        ServidorPrueba srv;
        srv.sistema(QStringLiteral("INSERT INTO MONEDAS (CODIGO, MONEDA) VALUES ('USD', 'DOLARES'), ('GTQ', 'QUETZALES')"));
        QVERIFY(DbGateway::AbrirConexion());
        Resultado r = DbGateway::Ejecutar(QStringLiteral("SELECT * FROM SISTEMA_ZEV.dbo.MONEDAS ORDER BY CODIGO"));
        QVERIFY(DbGateway::AbrirConexion());   // replaces the current connection
        DbGateway::CerrarConexion();
        QCOMPARE(r.filas(), 2);
        QCOMPARE(r.texto(QStringLiteral("MONEDA")), QStringLiteral("QUETZALES"));
        r.siguiente();
        QCOMPARE(r.texto(QStringLiteral("CODIGO")), QStringLiteral("USD"));
    }

    void conteoDeFilas()
    {
        ServidorPrueba srv;
        QVERIFY(DbGateway::AbrirConexion());
        Resultado vacio = DbGateway::Ejecutar(QStringLiteral("Select Valor From Parametros Where Parametro='X'"));
        QCOMPARE(vacio.filas(), 0);
        QVERIFY(vacio.fin());
        QCOMPARE(vacio.datos()->columnas, QStringList{QStringLiteral("Valor")});
        QVERIFY(DbGateway::AbrirConexion(QStringLiteral("S"), 10));
        QCOMPARE(DbGateway::Ejecutar(QStringLiteral("SELECT GETDATE() AS FECHA")).filas(), -1);
        QCOMPARE(DbGateway::AbrirEstatico(QStringLiteral("SELECT GETDATE() AS FECHA")).filas(), 1);
        DbGateway::CerrarConexion();
    }

    // A text with quotes and statement words is one value, written and read back as it is:
    // the last login of that user only, the parameter of that name only, nothing else run.
    void textoConComillaIdaYVuelta()
    {
        ServidorPrueba srv;
        const QString valor = QStringLiteral("O'Brien', Valor='x'; DELETE FROM Parametros --");
        srv.empresa(QStringLiteral("INSERT INTO Parametros (Parametro, Valor) VALUES (") + Sql::Texto(valor) +
                    QStringLiteral(", 'irlandés'), ('Otro', 'sigue')"));
        srv.agregarUsuario(valor, QStringLiteral("Irlandés"), QStringLiteral("clave"));
        srv.agregarUsuario(QStringLiteral("O"), QStringLiteral("Otro"), QStringLiteral("clave"));
        QVERIFY(DbGateway::Operacion([&] {
            DbGateway::Ejecutar(QStringLiteral("Update Usuarios Set LastLogin=GetDate() Where IdUsuario=") + Sql::Texto(valor));
        }));
        const servidor::Tabla ingresados = srv.consulta(QStringLiteral("SELECT IdUsuario FROM sis.Usuarios WHERE LastLogin IS NOT NULL"));
        QCOMPARE(ingresados.filas.size(), 1);
        QCOMPARE(ingresados.filas[0][0].toString(), valor);
        QCOMPARE(LeerParametro(valor), QStringLiteral("irlandés"));
        QCOMPARE(LeerParametro(QStringLiteral("Otro")), QStringLiteral("sigue"));
        QCOMPARE(LeerParametro(QStringLiteral("No'ta")), QString());
    }

    void operacionMuestraElErrorYCierra()
    {
        DialogosPrueba dialogos;
        ServidorPrueba srv;
        bool llego = false;
        QVERIFY(!DbGateway::Operacion([&] {
            DbGateway::Ejecutar(QStringLiteral("Exec zevNoExiste @Opcion='01'"));
            llego = true;
        }));
        QVERIFY(!llego);
        QVERIFY(!DbGateway::Conectado());
        QCOMPARE(dialogos.ultimoTitulo(), QStringLiteral("Error"));
        QCOMPARE(dialogos.ultimoMensaje(), QStringLiteral("El procedimiento zevNoExiste no existe"));

        QVERIFY(DbGateway::Operacion([] { DbGateway::Ejecutar(QStringLiteral("SELECT GETDATE() AS FECHA")); }));
        QVERIFY(!DbGateway::Conectado());
    }

    void operacionComunUsaElCatalogoCompartido()
    {
        DialogosPrueba dialogos;
        ServidorPrueba srv;
        srv.sistema(QStringLiteral("INSERT INTO MONEDAS (CODIGO, MONEDA) VALUES ('GTQ', 'QUETZALES')"));
        srv.empresa(QStringLiteral("INSERT INTO Monedas (IdMoneda, Descripcion, EsBase) VALUES ('GTQ', 'Quetzales', 1)"));
        const QString monedas = QStringLiteral("Select IdMoneda, Descripcion From Monedas");
        QString comun;
        QString empresa;
        QVERIFY(DbGateway::OperacionComun([&] {
            comun = DbGateway::Ejecutar(QStringLiteral("SELECT * FROM SISTEMA_ZEV.dbo.MONEDAS ORDER BY CODIGO")).texto(QStringLiteral("MONEDA"));
        }));
        QVERIFY(DbGateway::Operacion([&] { empresa = DbGateway::Ejecutar(monedas).texto(QStringLiteral("Descripcion")); }));
        QCOMPARE(comun, QStringLiteral("QUETZALES"));
        QCOMPARE(empresa, QStringLiteral("Quetzales"));
        // A name without its catalog is looked up in the shared catalog first there: its MONEDAS,
        // which has other columns than the company's Monedas.
        QVERIFY(!DbGateway::OperacionComun([&] { DbGateway::Ejecutar(monedas); }));
        QCOMPARE(dialogos.ultimoMensaje(), QStringLiteral("Error en la instrucción: no such column: IdMoneda"));

        App().CadenaComun = DbGateway::CadenaSistema(QStringLiteral("sqlite:/no/existe"));
        QVERIFY(!DbGateway::OperacionComun([] {}));
        QVERIFY(dialogos.ultimoMensaje().contains(QLatin1String("/no/existe")));
        QVERIFY(!DbGateway::Conectado());
    }

    void registroDeComandos()
    {
        DbGateway::RegistrarComandos(false);
        DbGateway::LimpiarComandos();
        {
            ServidorPrueba srv;
            DbGateway::RegistrarComandos(false);
            DbGateway::Operacion([] { DbGateway::Ejecutar(QStringLiteral("SELECT GETDATE() AS FECHA")); });
            QVERIFY(srv.comandos().isEmpty());   // off by default

            DialogosPrueba dialogos;
            DbGateway::RegistrarComandos(true);
            DbGateway::Operacion([] {
                DbGateway::Ejecutar(QStringLiteral("SELECT GETDATE() AS FECHA"));
                DbGateway::AbrirEstatico(QStringLiteral("SELECT * FROM SYSDATA"));
                DbGateway::Ejecutar(QStringLiteral("Exec zevMal @Opcion = 'Z'"));
            });
            DbGateway::Consultar(App().CadenaConexion, QStringLiteral("Select Valor From Parametros Where Parametro='X'"));
            QCOMPARE(srv.comandos(), (QStringList{QStringLiteral("SELECT GETDATE() AS FECHA"), QStringLiteral("SELECT * FROM SYSDATA"),
                                                  QStringLiteral("Exec zevMal @Opcion = 'Z'"),
                                                  QStringLiteral("Select Valor From Parametros Where Parametro='X'")}));
            srv.limpiarComandos();
            QVERIFY(srv.comandos().isEmpty());
        }
        QVERIFY(DbGateway::ComandosEnviados().isEmpty());
    }

    void consultarAbreSuPropiaConexion()
    {
        ServidorPrueba srv;
        srv.empresa(QStringLiteral("INSERT INTO SYSDATA (NOMCORP, MONEDA_VENTA) VALUES ('Empresa', 'GTQ')"));
        const auto datos = DbGateway::Consultar(App().CadenaConexion, QStringLiteral("SELECT * FROM SYSDATA"));
        QCOMPARE(datos->filas.size(), 1);
        QCOMPARE(datos->filas[0][datos->indice(QStringLiteral("nomcorp"))].toString(), QStringLiteral("Empresa"));
        QVERIFY(!DbGateway::Conectado());
        QCOMPARE(ErrorDe([&] { DbGateway::Consultar(App().CadenaConexion, QStringLiteral("SELECT * FROM NoHay")); }),
                 servidor::TextoInstruccionNoAdmitida());
    }

    void dosInstanciasCompartenLaCarpeta()
    {
        ServidorPrueba srv;
        srv.empresa(QStringLiteral("INSERT INTO Parametros (Parametro, Valor) VALUES ('Turno', 'A')"));
        QVERIFY(DbGateway::AbrirConexion());
        // Another instance changes the value while this connection is open.
        srv.empresa(QStringLiteral("UPDATE Parametros SET Valor = 'B' WHERE Parametro = 'Turno'"));
        QCOMPARE(DbGateway::Ejecutar(QStringLiteral("Select Valor From Parametros Where Parametro='Turno'")).texto(QStringLiteral("Valor")),
                 QStringLiteral("B"));
        DbGateway::CerrarConexion();
    }

    void esperaPorOtraInstanciaYFallaConTexto()
    {
        ServidorPrueba srv;
        srv.agregarUsuario(QStringLiteral("ana"), QStringLiteral("Ana"), QStringLiteral("clave"));
        const QString ingreso = QStringLiteral("Update Usuarios Set LastLogin=GetDate() Where IdUsuario='ana'");
        const QString ultimo = QStringLiteral("SELECT LastLogin FROM sis.Usuarios WHERE IdUsuario = 'ana'");
        sqlite3* otra = nullptr;
        QCOMPARE(sqlite3_open((srv.carpeta() + QStringLiteral("/Sistema_Zev.db")).toUtf8().constData(), &otra), SQLITE_OK);
        QCOMPARE(sqlite3_exec(otra, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        QVERIFY(DbGateway::AbrirConexion(QString(), 1));
        QElapsedTimer reloj;
        reloj.start();
        const QString error = ErrorDe([&] { DbGateway::Ejecutar(ingreso); });
        QVERIFY(reloj.elapsed() >= 900);
        QVERIFY2(error.contains(QLatin1String("ocupados")), qPrintable(error));
        QVERIFY(!srv.consulta(ultimo).filas[0][0].isValid());
        sqlite3_exec(otra, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(otra);
        DbGateway::Ejecutar(ingreso);
        DbGateway::CerrarConexion();
        QVERIFY(srv.consulta(ultimo).filas[0][0].isValid());
    }

    void consultasDeUnaFila()
    {
        DialogosPrueba dialogos;
        ServidorPrueba srv;
        srv.empresa(QStringLiteral(
            "INSERT INTO Parametros (Parametro, Valor) VALUES ('SFUnica', 'S'), ('Vacio', NULL);"
            "INSERT INTO ContaCuentas (IdCuenta, Cuenta) VALUES ('1102001', 'Clientes locales');"));
        srv.sistema(QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOMBRE) VALUES ('00042', 'TIENDA LA ESQUINA')"));

        const QDateTime antes = QDateTime::currentDateTime().addSecs(-1);
        const QDateTime fecha = FechaServidor();
        QVERIFY(fecha >= antes && fecha <= QDateTime::currentDateTime().addSecs(1));

        QCOMPARE(LeerParametro(QStringLiteral("SFUnica")), QStringLiteral("S"));
        QCOMPARE(LeerParametro(QStringLiteral("Vacio")), QString());
        QCOMPARE(LeerParametro(QStringLiteral("Falta")), QString());
        QVERIFY(ExisteParametro(QStringLiteral("Vacio")));
        QVERIFY(!ExisteParametro(QStringLiteral("SAP")));

        QCOMPARE(NombreCuenta(QStringLiteral("1.1.02.001")), QStringLiteral("Clientes locales"));
        QCOMPARE(NombreCuenta(QStringLiteral("1102001")), QStringLiteral("Clientes locales"));
        QCOMPARE(NombreCuenta(QStringLiteral("9")), QString());

        QLineEdit codigo(QStringLiteral("00042"));
        QLineEdit nombre;
        QVERIFY(ValidarCliente(&codigo, &nombre));
        QCOMPARE(nombre.text(), QStringLiteral("TIENDA LA ESQUINA"));
        codigo.setText(QStringLiteral("99999"));
        QVERIFY(!ValidarCliente(&codigo, &nombre));
        QCOMPARE(codigo.text(), QString());
        QCOMPARE(nombre.text(), QString());
        QVERIFY(dialogos.mensajes().isEmpty());
        QCOMPARE(srv.comandos().last(), QStringLiteral("EXEC zevGetClientes @OPCION = 'I', @IDCLIENTE='99999'"));

        // A failure shows its text and leaves the boxes as they were.
        codigo.setText(QStringLiteral("00042"));
        nombre.setText(QStringLiteral("antes"));
        App().CadenaConexion = DbGateway::CadenaEmpresa(QStringLiteral("sqlite:/no/existe"));
        QVERIFY(!ValidarCliente(&codigo, &nombre));
        QCOMPARE(codigo.text(), QStringLiteral("00042"));
        QCOMPARE(nombre.text(), QStringLiteral("antes"));
        QCOMPARE(dialogos.mensajes().size(), 1);
        QVERIFY(!FechaServidor().isValid());
    }
};

QTEST_MAIN(TstGateway)
#include "tst_gateway.moc"
