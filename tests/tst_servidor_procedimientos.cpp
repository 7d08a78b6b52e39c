// The procedures of the embedded company server that the login, the menu, the password change,
// the shared look-ups and the lookup dialogs call, each checked through the gateway with the
// command texts those screens send.
#include "kit/Operacion.h"
#include "DialogosPrueba.h"
#include "ServidorPrueba.h"
#include "app/AppState.h"
#include "data/DbGateway.h"

#include <QtTest>

namespace {

// The company of these tests: a few users, the menu, currencies, accounts, clients.
void Sembrar(const ServidorPrueba& srv)
{
    srv.agregarMenu();
    srv.agregarUsuario(QStringLiteral("sys"), QStringLiteral("Administrador del Sistema"), QStringLiteral("demo"), {}, true);
    srv.agregarUsuario(QStringLiteral("cajero"), QStringLiteral("Cajero Principal"), QStringLiteral("demo"),
                       {QStringLiteral("KM2"), QStringLiteral("KR6")});
    srv.agregarUsuario(QStringLiteral("otro"), QStringLiteral("Sin Cobros"), QStringLiteral("demo"));
    srv.agregarUsuario(QStringLiteral("baja"), QStringLiteral("Dado de Baja"), QStringLiteral("demo"), {QStringLiteral("KM2")});
    srv.agregarUsuario(QStringLiteral("nuevo"), QStringLiteral("Recien Llegado"), QStringLiteral("demo"));
    srv.agregarUsuario(QStringLiteral("comilla"), QStringLiteral("Con Comilla"), QStringLiteral("o'k"));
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

// Runs one command on the company connection, as the screens do.
Resultado Correr(const QString& comando, const QString& modo = QString(), int segundos = 0)
{
    Resultado r;
    if (!DbGateway::AbrirConexion(modo, segundos))
        return r;
    try {
        r = DbGateway::Ejecutar(comando);
    } catch (const ErrorBD& e) {
        qWarning("%s: %s", qPrintable(comando), qPrintable(e.texto()));
    }
    DbGateway::CerrarConexion();
    return r;
}

QString Error(const QString& comando)
{
    QString texto;
    if (DbGateway::AbrirConexion()) {
        try {
            DbGateway::Ejecutar(comando);
        } catch (const ErrorBD& e) {
            texto = e.texto();
        }
        DbGateway::CerrarConexion();
    }
    return texto;
}

QStringList Columna(Resultado r, const QString& columna)
{
    QStringList valores;
    for (; !r.fin(); r.siguiente())
        valores << r.textoONulo(columna, QStringLiteral("NULL"));
    return valores;
}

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
        App() = AppState{};
        dialogos_ = std::make_unique<DialogosPrueba>();
    }
    // A failure shows in the test instead of waiting on a message box.
    void cleanup()
    {
        const QString mensaje = dialogos_->ultimoMensaje();
        dialogos_.reset();
        QVERIFY2(mensaje.isEmpty(), qPrintable(mensaje));
    }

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
    void inicioDeSesion()
    {
        QFETCH(QString, usuario);
        QFETCH(QString, clave);
        QFETCH(QString, error);
        QFETCH(QString, nombre);
        QFETCH(int, cambiar);
        ServidorPrueba srv;
        Sembrar(srv);
        const Resultado r = Correr(Login(usuario, clave), QStringLiteral("S"), 10);
        QCOMPARE(r.filas(), -1);
        QCOMPARE(r.texto(QStringLiteral("Error")), error);
        QCOMPARE(r.textoONulo(QStringLiteral("Usuario")), nombre);
        QCOMPARE(r.entero(QStringLiteral("ResetPassword")), cambiar);
    }

    void clavesGuardadasComoHash()
    {
        ServidorPrueba srv;
        Sembrar(srv);
        const servidor::Tabla t = srv.consulta(QStringLiteral("SELECT Clave FROM Usuarios"));
        for (const auto& fila : t.filas)
            QVERIFY(fila[0].toString().startsWith(QLatin1String("$argon2id$")));
    }

    void listasDeUsuariosYCobradores()
    {
        ServidorPrueba srv;
        Sembrar(srv);
        QCOMPARE(Columna(Correr(QStringLiteral("EXEC zevGetUsuarios @OPCION='C'")), QStringLiteral("IdUsuario")),
                 (QStringList{QStringLiteral("sys"), QStringLiteral("cajero"), QStringLiteral("comilla"), QStringLiteral("nuevo"),
                              QStringLiteral("otro")}));
        QVERIFY(Columna(Correr(QStringLiteral("Exec zevGetUsuarios @OPCION = 'H'")), QStringLiteral("IDUSUARIO")).isEmpty());
        QVERIFY(Columna(Correr(QStringLiteral("Exec zevGetUsuarios @OPCION='G'")), QStringLiteral("IDUSUARIO")).contains(QStringLiteral("cajero")));

        Correr(QStringLiteral("Exec zevSetUsuarios @OPCION='B', @IDUSUARIO='cajero'"));
        QCOMPARE(Columna(Correr(QStringLiteral("Exec zevGetUsuarios @OPCION = 'H'")), QStringLiteral("NOMBRE")),
                 QStringList{QStringLiteral("Cajero Principal")});
        QVERIFY(!Columna(Correr(QStringLiteral("Exec zevGetUsuarios @OPCION='G'")), QStringLiteral("IDUSUARIO")).contains(QStringLiteral("cajero")));
        QCOMPARE(Error(QStringLiteral("Exec zevSetUsuarios @OPCION='B', @IDUSUARIO='nadie'")), QStringLiteral("El usuario nadie no existe"));
    }

    void cambioDeClave()
    {
        ServidorPrueba srv;
        Sembrar(srv);
        auto cambio = [](const QString& usuario, const QString& actual, const QString& nueva) {
            return QStringLiteral("Exec zevSetUsuarios @IDUSUARIO=") + Sql::Texto(usuario) + QStringLiteral(", @CLAVE=") +
                   Sql::Texto(actual) + QStringLiteral(", @NUEVA=") + Sql::Texto(nueva) + QStringLiteral(", @OPCION='02'");
        };
        QCOMPARE(Correr(cambio(QStringLiteral("nuevo"), QStringLiteral("mala"), QStringLiteral("otra"))).entero(QStringLiteral("ERROR")), 0);
        QCOMPARE(Correr(cambio(QStringLiteral("baja"), QStringLiteral("demo"), QStringLiteral("otra"))).entero(QStringLiteral("ERROR")), 0);
        QCOMPARE(Error(cambio(QStringLiteral("nuevo"), QStringLiteral("demo"), QString())), QStringLiteral("La nueva clave no puede quedar vacía"));
        QCOMPARE(Correr(cambio(QStringLiteral("nuevo"), QStringLiteral("demo"), QStringLiteral("nueva'1"))).entero(QStringLiteral("ERROR")), 1);
        const Resultado aceptado = Correr(Login(QStringLiteral("nuevo"), QStringLiteral("nueva'1")));
        QCOMPARE(aceptado.texto(QStringLiteral("Error")), QString());
        QCOMPARE(aceptado.entero(QStringLiteral("ResetPassword")), 0);
        QCOMPARE(Correr(Login(QStringLiteral("nuevo"), QStringLiteral("demo"))).texto(QStringLiteral("Error")), QStringLiteral("Contraseña incorrecta"));
    }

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
        srv.sistema(QStringLiteral("INSERT INTO Permisos (IdUsuario, IdMenu, Especial) VALUES ('cajero', 'KR6', 'EXCEL')"));
        const Resultado r = Correr(QStringLiteral("Exec zevPermisos @USUARIO=") + Sql::Texto(usuario) + QStringLiteral(", @IDMENU=") +
                                   Sql::Texto(opcion) + QStringLiteral(", @Especial=") + Sql::Texto(especial));
        QCOMPARE(r.entero(QStringLiteral("ERROR")), permitido);
    }

    void menuPorUsuario()
    {
        ServidorPrueba srv;
        Sembrar(srv);
        QCOMPARE(Columna(Correr(QStringLiteral("Exec zevGetMenu @Opcion = 'A', @IdModulo = 'IK'")), QStringLiteral("IdMenu")),
                 (QStringList{QStringLiteral("KC"), QStringLiteral("KM"), QStringLiteral("KR"), QStringLiteral("XA")}));
        auto opciones = [](const QString& grupo, const QString& usuario) {
            return Columna(Correr(QStringLiteral("Exec zevGetMenu @Opcion = 'B', @IdPadre = ") + Sql::Texto(grupo) +
                                  QStringLiteral(", @IdUsuario=") + Sql::Texto(usuario) + QStringLiteral(", @IdModulo = 'IK'")),
                           QStringLiteral("IdMenu"));
        };
        QCOMPARE(opciones(QStringLiteral("KM"), QStringLiteral("sys")).size(), 9);
        QCOMPARE(opciones(QStringLiteral("KM"), QStringLiteral("cajero")), QStringList{QStringLiteral("KM2")});
        QCOMPARE(opciones(QStringLiteral("KR"), QStringLiteral("cajero")), QStringList{QStringLiteral("KR6")});
        QVERIFY(opciones(QStringLiteral("KC"), QStringLiteral("cajero")).isEmpty());
        QVERIFY(opciones(QStringLiteral("KM"), QStringLiteral("baja")).isEmpty());
        QVERIFY(opciones(QStringLiteral("XA"), QStringLiteral("sys")).isEmpty());

        const Resultado fila = Correr(QStringLiteral("Exec zevGetMenu @Opcion = 'B', @IdPadre = 'KM', @IdUsuario='cajero', @IdModulo = 'IK'"));
        QCOMPARE(fila.valor(QStringLiteral("IdTabla")).typeId(), int(QMetaType::LongLong));
        QCOMPARE(fila.texto(QStringLiteral("Nombre")), QStringLiteral("Recibos de Caja"));

        // The search finds options of any group, whatever the user may open.
        QCOMPARE(Columna(Correr(QStringLiteral("Exec zevGetMenu @Opcion = 'C', @Consulta = 'RECIB', @IdModulo = 'IK'")),
                         QStringLiteral("IdMenu")),
                 (QStringList{QStringLiteral("KM2"), QStringLiteral("KR6")}));
        QCOMPARE(Columna(Correr(QStringLiteral("Exec zevGetMenu @Opcion = 'C', @Consulta = 'contraseñas', @IdModulo = 'IK'")),
                         QStringLiteral("IdMenu")),
                 QStringList{QStringLiteral("KM7")});
        QCOMPARE(Columna(Correr(QStringLiteral("Exec zevGetMenu @Opcion = 'C', @Consulta = '', @IdModulo = 'IK'")), QStringLiteral("IdMenu")).size(),
                 20);
    }

    void favoritos()
    {
        ServidorPrueba srv;
        Sembrar(srv);
        const qint64 recibos = Correr(QStringLiteral("Exec zevGetMenu @Opcion = 'B', @IdPadre = 'KM', @IdUsuario='cajero', @IdModulo = 'IK'"))
                                   .entero(QStringLiteral("IdTabla"));
        const QString agregar = QStringLiteral("Exec zevSetMenu @Opcion='A', @IdUsuario='cajero', @IdTabla=") + Sql::Numero(recibos);
        Correr(agregar);
        Correr(agregar);   // once only
        Correr(QStringLiteral("Exec zevSetMenu @Opcion='A', @IdUsuario='sys', @IdTabla=") + Sql::Numero(recibos));
        const QString lista = QStringLiteral("Exec zevGetMenu @Opcion = 'B', @IdPadre = 'FV', @IdUsuario='cajero', @IdModulo = 'IK'");
        Resultado fv = Correr(lista);
        QCOMPARE(fv.filas(), 1);
        QCOMPARE(fv.texto(QStringLiteral("IdMenu")), QStringLiteral("KM2"));
        const qint64 favorito = fv.entero(QStringLiteral("IdTabla"));
        QVERIFY(favorito != recibos);

        // Removing by a menu number removes nobody's favourite; by the favourite's, only it.
        Correr(QStringLiteral("Exec zevSetMenu @Opcion='B', @IdTabla=") + Sql::Numero(recibos));
        QCOMPARE(Correr(lista).filas(), 1);
        Correr(QStringLiteral("Exec zevSetMenu @Opcion='B', @IdTabla=") + Sql::Numero(favorito));
        QCOMPARE(Correr(lista).filas(), 0);
        QCOMPARE(Correr(QStringLiteral("Exec zevGetMenu @Opcion = 'B', @IdPadre = 'FV', @IdUsuario='sys', @IdModulo = 'IK'")).filas(), 1);

        QCOMPARE(Error(QStringLiteral("Exec zevSetMenu @Opcion='A', @IdUsuario='cajero', @IdTabla=999")),
                 QStringLiteral("La opción de menú 999 no existe"));
    }

    void parametrosYCuentas()
    {
        ServidorPrueba srv;
        Sembrar(srv);
        QCOMPARE(Correr(QStringLiteral("Exec zevGetParametro @Parametro='SFUnica'")).entero(QStringLiteral("Existe")), 1);
        QCOMPARE(Correr(QStringLiteral("Exec zevGetParametro @Parametro='BoletaString'")).entero(QStringLiteral("Existe")), 0);

        const QString buscar = QStringLiteral("Exec zevGetContaCuentas @Opcion='03', @Cuenta=");
        QCOMPARE(Columna(Correr(buscar + QStringLiteral("''")), QStringLiteral("IdCuenta")).size(), 6);
        QCOMPARE(Columna(Correr(buscar + QStringLiteral("'caja'")), QStringLiteral("Cuenta")),
                 (QStringList{QStringLiteral("Caja y Bancos"), QStringLiteral("Caja General")}));
        QCOMPARE(Columna(Correr(buscar + QStringLiteral("'1.1.01'")), QStringLiteral("IdCuenta")),
                 (QStringList{QStringLiteral("1101"), QStringLiteral("1101001")}));
        const Resultado una = Correr(buscar + QStringLiteral("'ventas'"));
        QCOMPARE(una.texto(QStringLiteral("TipoCuenta")), QStringLiteral("Ingresos"));

        QCOMPARE(Correr(QStringLiteral("Exec zevGetContaCuentas @Opcion='07', @IdCuenta='1.1.02.001'")).texto(QStringLiteral("Cuenta")),
                 QStringLiteral("Clientes Locales"));
        QCOMPARE(Correr(QStringLiteral("Exec zevGetContaCuentas @Opcion='07', @IdCuenta='1.1.__.___'")).texto(QStringLiteral("Cuenta")),
                 QStringLiteral("Activo Circulante"));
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

        auto buscar = [](const QString& texto) {
            return Columna(Correr(QStringLiteral("Exec zevGetClientes @Opcion='04', @Consulta=") + Sql::Texto(texto)),
                           QStringLiteral("Codigo"));
        };
        QCOMPARE(buscar(QString()), (QStringList{QStringLiteral("00003"), QStringLiteral("00002"), QStringLiteral("00001")}));
        QCOMPARE(buscar(QStringLiteral("peña")), QStringList{QStringLiteral("00002")});
        QCOMPARE(buscar(QStringLiteral("765432")), QStringList{QStringLiteral("00002")});
        QCOMPARE(buscar(QStringLiteral("00001")), QStringList{QStringLiteral("00001")});
        QVERIFY(buscar(QStringLiteral("CERRADA")).isEmpty());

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
        QCOMPARE(Columna(Correr(QStringLiteral("Exec zevGetMonedas @OPCION='A'")), QStringLiteral("IDMONEDA")),
                 (QStringList{QStringLiteral("GTQ"), QStringLiteral("USD")}));
        QCOMPARE(Columna(Correr(QStringLiteral("Exec zevGetMonedas @Opcion='F'")), QStringLiteral("Descripcion")),
                 (QStringList{QStringLiteral("Quetzales"), QStringLiteral("Dolares")}));
        QCOMPARE(Columna(Correr(QStringLiteral("Exec zevGetMonedas @Opcion='01'")), QStringLiteral("IdMoneda")),
                 (QStringList{QStringLiteral("GTQ"), QStringLiteral("EUR"), QStringLiteral("USD")}));
        const Resultado base = Correr(QStringLiteral("Exec zevGetMonedas @Opcion='03'"));
        QCOMPARE(base.filas(), 1);
        QCOMPARE(base.texto(QStringLiteral("IdMoneda")), QStringLiteral("GTQ"));
        QCOMPARE(base.texto(QStringLiteral("Descripcion")), QStringLiteral("Quetzales"));
    }

    void busquedasDeLosDialogos()
    {
        ServidorPrueba srv;
        Sembrar(srv);
        QCOMPARE(Columna(Correr(QStringLiteral("Exec zevGetVendedores @Opcion='B', @Consulta=''")), QStringLiteral("IdVendedor")),
                 (QStringList{QStringLiteral("V02"), QStringLiteral("V01")}));
        QCOMPARE(Columna(Correr(QStringLiteral("Exec zevGetVendedores @Opcion='B', @Consulta='mejia'")), QStringLiteral("Nombre")),
                 QStringList{QStringLiteral("Carlos Mejia")});
        QCOMPARE(Columna(Correr(QStringLiteral("Exec zevGetFESalvador @Opcion=2")), QStringLiteral("TipoEstablecimiento")),
                 (QStringList{QStringLiteral("Sucursal"), QStringLiteral("Casa matriz")}));
        const Resultado postales = Correr(QStringLiteral("Exec zevGetFESalvador @Opcion=3, @Consulta='santa'"));
        QCOMPARE(Columna(postales, QStringLiteral("PostalCode")), QStringList{QStringLiteral("0210")});
        QCOMPARE(postales.texto(QStringLiteral("Region1Name")), QStringLiteral("Santa Ana"));
        QCOMPARE(postales.texto(QStringLiteral("Locality")), QStringLiteral("Santa Ana"));
        QCOMPARE(Columna(Correr(QStringLiteral("Exec zevGetCCFacturas @Opcion=1, @Consulta=''")), QStringLiteral("Serie")),
                 (QStringList{QStringLiteral("FC"), QStringLiteral("FE")}));
        QCOMPARE(Columna(Correr(QStringLiteral("Exec zevGetCCFacturas @Opcion=1, @Consulta='electr'")), QStringLiteral("Descripcion")),
                 QStringList{QStringLiteral("Facturas Electronicas")});
    }
};

QTEST_MAIN(TstServidorProcedimientos)
#include "tst_servidor_procedimientos.moc"
