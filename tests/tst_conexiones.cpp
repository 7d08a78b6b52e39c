// The company connection list: "Empresas" and "Detalle de Conexion" over Vrak.ini.
#include "DialogosPrueba.h"
#include "Pruebas.h"
#include "app/AppState.h"
#include "app/Conexiones.h"
#include "app/frmCat_Conexiones.h"
#include "kit/Controles.h"
#include "kit/Grilla.h"
#include "data/Ini.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QtTest>

class TstConexiones : public QObject {
    Q_OBJECT
    QTemporaryDir carpeta;
    QString ini() const { return carpeta.filePath(QStringLiteral("Vrak.ini")); }

    // Always writes three CONEXION sections but sets CONEXIONES to the given count:
    // escribirTres(2) leaves section 3 in the file beyond the count. Only entry 2 gets DATABASE
    // "OtraBase", and only entry 3 gets WEBSERVICE "1"; the others get "si".
    void escribirTres(int conteo)
    {
        // Removed first so keys from an earlier test, such as a fourth section, cannot linger in
        // the file.
        QFile::remove(ini());
        EscribirIni(ini(), "GENERAL", "CONEXIONES", QString::number(conteo));
        const char* nombres[] = {"Distribuidora Uno", "Distribuidora Dos", "Distribuidora Tres"};
        for (int i = 0; i < 3; ++i) {
            const QString s = QStringLiteral("CONEXION%1").arg(i + 1);
            EscribirIni(ini(), s, "NOMBRE", QString::fromLatin1(nombres[i]));
            EscribirIni(ini(), s, "SERVER", QStringLiteral("servidor%1").arg(i + 1));
            EscribirIni(ini(), s, "DATABASE", i == 1 ? "OtraBase" : "BrevaluxionOne");
            EscribirIni(ini(), s, "WS1", QStringLiteral("ws%1").arg(i + 1));
            EscribirIni(ini(), s, "WEBSERVICE", i == 2 ? "1" : "si");
        }
    }
    // Reads one key of section CONEXION<n>, giving "?" when the key is missing so that absence can
    // be told apart from an empty value.
    QString leer(int n, const char* clave) { return LeerIni(ini(), QStringLiteral("CONEXION%1").arg(n), clave, "?"); }

private slots:
    void init()
    {
        // The whole application state is reset, then pointed at the temporary folder, which is
        // where ini() lies.
        App() = AppState{};
        App().CarpetaPrograma = carpeta.path();
    }

    // The list lies beside the program, but an installed program (in a /usr/bin) keeps it in the
    // user's configuration folder, made when first needed; a Vrak.ini beside it still wins.
    void dondeEstaLaLista()
    {
        // Test mode makes QStandardPaths use test locations, so the user's real configuration
        // folder is not touched; it is switched off again at the end.
        QStandardPaths::setTestModeEnabled(true);
        QTemporaryDir raiz;
        QCOMPARE(RutaVrakIni(carpeta.path()), ini());
        const QString bin = raiz.filePath(QStringLiteral("usr/bin"));
        QVERIFY(QDir().mkpath(bin));
        const QString configuracion = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
        // The configuration folder is deleted first, so the next checks prove that RutaVrakIni
        // creates it itself.
        QDir(configuracion).removeRecursively();
        QCOMPARE(RutaVrakIni(bin), QDir(configuracion).filePath(QStringLiteral("Vrak.ini")));
        QVERIFY(QFileInfo(configuracion).isDir());
        // An empty file is enough: only its presence beside the program is checked, and it then
        // takes precedence over the configuration folder.
        QFile alLado(QDir(bin).filePath(QStringLiteral("Vrak.ini")));
        QVERIFY(alLado.open(QIODevice::WriteOnly));
        alLado.close();
        QCOMPARE(RutaVrakIni(bin), alLado.fileName());
        QDir(configuracion).removeRecursively();
        QStandardPaths::setTestModeEnabled(false);
    }

    // The detail makes a new empty company in a folder and tests a connection before it is
    // saved: a folder without a company is said in Spanish; once made, the company answers.
    void crearYProbarEmpresa()
    {
        DialogosPrueba dialogos;
        frmCat_Conexiones empresas;
        auto* detalle = new frmCat_ConexionesData(&empresas);
        detalle->show();
        QTemporaryDir lugar;
        const QString nueva = lugar.filePath(QStringLiteral("nueva"));
        // The "sqlite:" prefix names a folder that does not exist yet, so the first connection
        // test must fail.
        detalle->Servidor->setText(QStringLiteral("sqlite:") + nueva);
        QVERIFY(!detalle->ProbarConexion());
        QCOMPARE(dialogos.ultimoTitulo(), QStringLiteral("Error"));
        QVERIFY2(dialogos.ultimoMensaje().startsWith(QStringLiteral("No se pudo conectar con sqlite:")), qPrintable(dialogos.ultimoMensaje()));
        // Asked first; No makes nothing.
        dialogos.respuestas.enqueue(ServicioDialogos::No);
        QTest::mouseClick(detalle->btCrear, Qt::LeftButton);
        // The creation question defaults to No; with No as the queued answer, no database file
        // appears.
        QVERIFY(dialogos.mensajes().last().botones & ServicioDialogos::NoPorOmision);
        QVERIFY(!QFileInfo::exists(QDir(nueva).filePath(QStringLiteral("BrevaluxionOne.db"))));
        dialogos.respuestas.enqueue(ServicioDialogos::Si);
        QTest::mouseClick(detalle->btCrear, Qt::LeftButton);
        QCOMPARE(dialogos.ultimoTitulo(), QStringLiteral("Info"));
        QVERIFY(QFileInfo::exists(QDir(nueva).filePath(QStringLiteral("BrevaluxionOne.db"))));
        // The same text that failed before now connects, because the company database now exists
        // in that folder.
        QVERIFY(detalle->ProbarConexion());
        QVERIFY2(dialogos.ultimoMensaje().startsWith(QStringLiteral("Conexion correcta con sqlite:")), qPrintable(dialogos.ultimoMensaje()));
        // A second company is never made over the first.
        dialogos.respuestas.enqueue(ServicioDialogos::Si);
        QTest::mouseClick(detalle->btCrear, Qt::LeftButton);
        QCOMPARE(dialogos.ultimoTitulo(), QStringLiteral("Error"));
        // A SQL Server's name makes no company here.
        detalle->Servidor->setText(QStringLiteral("srvdatos"));
        QVERIFY(!detalle->CrearEmpresa());
        QCOMPARE(dialogos.ultimoTitulo(), QStringLiteral("Error"));
        detalle->close();
    }

    // Only the counted entries are listed; anything but "1" is an unticked web-service box.
    void listaDesdeElArchivo()
    {
        escribirTres(2);
        frmCat_Conexiones empresas;
        // Three rows are the header row plus the two counted entries; entry 3 is in the file but
        // not listed.
        QCOMPARE(empresas.vsData->filas(), 3);
        QCOMPARE(empresas.vsData->texto(0, 2), QStringLiteral("Empresa"));
        QCOMPARE(empresas.vsData->texto(2, 1), QStringLiteral("2"));
        QCOMPARE(empresas.vsData->texto(2, 2), QStringLiteral("Distribuidora Dos"));
        QCOMPARE(empresas.vsData->texto(2, 3), QStringLiteral("servidor2"));
        QCOMPARE(empresas.vsData->texto(2, 4), QStringLiteral("ws2"));
        // Entry 1's WEBSERVICE is "si", which does not count as ticked.
        QVERIFY(!empresas.vsData->marcada(1, 6));
        // Loading the file alone does not mark the list as changed.
        QVERIFY(!empresas.cambiado());
    }

    // A damaged count lists the connections the file has, at once; a file saved as UTF-8 with a
    // byte-order mark reads as what it says.
    void archivosDanados_data()
    {
        QTest::addColumn<QByteArray>("contenido");
        QTest::addColumn<QStringList>("nombres");
        QTest::newRow("conteo enorme") << QByteArray("[GENERAL]\r\nCONEXIONES=99999999\r\n[CONEXION1]\r\nNOMBRE=Unica\r\n")
                                       << QStringList{"Unica"};
        // A negative count lists nothing, even though section 1 exists.
        QTest::newRow("conteo negativo") << QByteArray("[GENERAL]\r\nCONEXIONES=-4\r\n[CONEXION1]\r\nNOMBRE=Unica\r\n")
                                         << QStringList{};
        // With count 5 and only sections 1 and 3 present, the missing section 2 gives an empty
        // name between them. The expected list ends at "Tres", so sections 4 and 5 add nothing.
        QTest::newRow("hueco en medio") << QByteArray("[GENERAL]\r\nCONEXIONES=5\r\n[CONEXION1]\r\nNOMBRE=Uno\r\n"
                                                      "[CONEXION3]\r\nNOMBRE=Tres\r\n")
                                        << QStringList{"Uno", "", "Tres"};
        QTest::newRow("UTF-8 con marca") << QByteArray("\xEF\xBB\xBF[GENERAL]\r\nCONEXIONES=1\r\n[CONEXION1]\r\n"
                                                       "NOMBRE=Distribuidora Ñandú\r\n")
                                         << QStringList{QStringLiteral("Distribuidora Ñandú")};
    }
    void archivosDanados()
    {
        QFETCH(QByteArray, contenido);
        QFETCH(QStringList, nombres);
        QFile f(ini());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(contenido);
        f.close();
        QStringList leidos;
        // The first value of each connection read is its name.
        for (const QStringList& c : LeerConexiones())
            leidos << c.value(0);
        QCOMPARE(leidos, nombres);
    }

    // Moving entry 3 up and closing writes it into section 2; DATABASE and WEBSERVICE are
    // rewritten; a section above the count stays in the file.
    void subirYGrabar()
    {
        escribirTres(3);
        auto* empresas = new frmCat_Conexiones;
        // Row 3 is the third entry, because row 0 is the header. "U" moves it to row 2, renumbers
        // it 2, and keeps its ticked web-service box.
        empresas->vsData->setFilaActual(3);
        empresas->Toolbar1->pulsar(QStringLiteral("U"));
        QCOMPARE(empresas->vsData->filaActual(), 2);
        QCOMPARE(empresas->vsData->texto(2, 1), QStringLiteral("2"));
        QCOMPARE(empresas->vsData->texto(2, 2), QStringLiteral("Distribuidora Tres"));
        QVERIFY(empresas->vsData->marcada(2, 6));
        // Closing the list writes the file.
        empresas->close();
        QCOMPARE(leer(2, "NOMBRE"), QStringLiteral("Distribuidora Tres"));
        QCOMPARE(leer(2, "SERVER"), QStringLiteral("servidor3"));
        QCOMPARE(leer(2, "DATABASE"), QStringLiteral("BrevaluxionOne"));
        QCOMPARE(leer(2, "WEBSERVICE"), QStringLiteral("1"));
        QCOMPARE(leer(3, "NOMBRE"), QStringLiteral("Distribuidora Dos"));
        // Entry 2 had "OtraBase", yet its new section 3 reads BrevaluxionOne, so DATABASE is
        // written anew instead of being carried with the entry.
        QCOMPARE(leer(3, "DATABASE"), QStringLiteral("BrevaluxionOne"));
        // Entry 1's "si" comes back as "0".
        QCOMPARE(leer(1, "WEBSERVICE"), QStringLiteral("0"));
    }

    void eliminarConConfirmacion()
    {
        escribirTres(3);
        DialogosPrueba dialogos;
        auto* empresas = new frmCat_Conexiones;
        empresas->vsData->setFilaActual(1);
        // The queued No answers the first delete question; the checks that follow show the list
        // with four rows and unchanged.
        dialogos.respuestas.enqueue(ServicioDialogos::No);
        empresas->Toolbar1->pulsar(QStringLiteral("E"));
        QCOMPARE(dialogos.ultimoTitulo(), QStringLiteral("Eliminar?"));
        QCOMPARE(dialogos.ultimoMensaje(), QStringLiteral("Desea eliminar la conexion [Distribuidora Uno]?"));
        QCOMPARE(dialogos.mensajes().last().botones, ServicioDialogos::Si | ServicioDialogos::No | ServicioDialogos::NoPorOmision);
        QCOMPARE(dialogos.mensajes().last().icono, ServicioDialogos::Icono::Pregunta);
        QCOMPARE(empresas->vsData->filas(), 4);
        QVERIFY(!empresas->cambiado());
        // No answer is queued for this press, and the test expects the entry to be deleted.
        empresas->Toolbar1->pulsar(QStringLiteral("E"));
        QCOMPARE(empresas->vsData->filas(), 3);
        // The remaining entries are renumbered from 1.
        QCOMPARE(empresas->vsData->texto(1, 1), QStringLiteral("1"));
        QCOMPARE(empresas->vsData->texto(2, 1), QStringLiteral("2"));
        QCOMPARE(empresas->vsData->texto(1, 2), QStringLiteral("Distribuidora Dos"));
        empresas->close();
        // The count written on close drops to 2, while section 3 stays in the file.
        QCOMPARE(LeerIni(ini(), "GENERAL", "CONEXIONES", ""), QStringLiteral("2"));
        QCOMPARE(leer(3, "NOMBRE"), QStringLiteral("Distribuidora Tres")); // kept, not counted
    }

    void bordesSinCambio()
    {
        escribirTres(3);
        // Snapshot of the file's bytes before the list opens.
        const QByteArray antes = [&] { QFile f(ini()); f.open(QIODevice::ReadOnly); return f.readAll(); }();
        auto* empresas = new frmCat_Conexiones;
        empresas->vsData->setFilaActual(1);
        // Moving the first entry up and the last one down changes nothing, so the list is not
        // marked changed. After close, the file's bytes are identical.
        empresas->Subir();
        empresas->vsData->setFilaActual(3);
        empresas->Bajar();
        QVERIFY(!empresas->cambiado());
        empresas->close();
        QFile f(ini());
        f.open(QIODevice::ReadOnly);
        QCOMPARE(f.readAll(), antes);
    }

    // New and modified entries through the detail screen, with its length checks.
    void detalleNuevoYModificado()
    {
        QFile::remove(ini());
        DialogosPrueba dialogos;
        bool recargada = false;
        auto* empresas = new frmCat_Conexiones([&] { recargada = true; });
        empresas->show();
        // With no file, only the header row is shown.
        QCOMPARE(empresas->vsData->filas(), 1);
        // "N" opens the detail and disables the list until the detail goes away.
        empresas->Toolbar1->pulsar(QStringLiteral("N"));
        auto* detalle = VentanaVisible<frmCat_ConexionesData>();
        QVERIFY(detalle);
        QVERIFY(!empresas->isEnabled());
        // A new entry gets the next number, 1 here, and the number cannot be edited.
        QCOMPARE(detalle->Correlativo->text(), QStringLiteral("1"));
        QVERIFY(detalle->Correlativo->isReadOnly());
        // "Corto" has exactly 5 characters and is refused, since more than 5 are needed. The
        // server is valid here, so the description check alone is hit.
        detalle->Descripcion->setText(QStringLiteral("Corto"));
        detalle->Servidor->setText(QStringLiteral("servidor-central"));
        QTest::mouseClick(detalle->btActualizar, Qt::LeftButton);
        QCOMPARE(dialogos.ultimoMensaje(), QStringLiteral("La descripcion debe ser mayor a 5 caracteres"));
        detalle->Descripcion->setText(QStringLiteral("Seis c"));
        // "Seis c" has 6 characters and passes. "srv01" has 5 and is refused, while "srv001" below
        // has 6 and is accepted.
        detalle->Servidor->setText(QStringLiteral("srv01"));
        QTest::mouseClick(detalle->btActualizar, Qt::LeftButton);
        QCOMPARE(dialogos.ultimoMensaje(), QStringLiteral("El servidor debe contener mas de 5 caracteres"));
        QVERIFY(detalle->isVisible());
        detalle->Servidor->setText(QStringLiteral("srv001"));
        detalle->WebService->setChecked(true);
        QTest::mouseClick(detalle->btActualizar, Qt::LeftButton);
        // QTRY is needed because the list is enabled again only once the detail has closed, a
        // little later.
        QTRY_VERIFY(empresas->isEnabled());
        QCOMPARE(empresas->vsData->filas(), 2);
        QCOMPARE(empresas->vsData->texto(1, 2), QStringLiteral("Seis c"));
        QVERIFY(empresas->vsData->marcada(1, 6));
        QVERIFY(empresas->cambiado());

        empresas->vsData->setFilaActual(1);
        // "M" opens the detail filled with the selected entry's values, including its web-service
        // box.
        empresas->Toolbar1->pulsar(QStringLiteral("M"));
        auto* modificar = VentanaVisible<frmCat_ConexionesData>();
        QVERIFY(modificar);
        QCOMPARE(modificar->Descripcion->text(), QStringLiteral("Seis c"));
        QVERIFY(modificar->WebService->isChecked());
        modificar->Descripcion->setText(QStringLiteral("Distribuidora Central"));
        QTest::mouseClick(modificar->btActualizar, Qt::LeftButton);
        QTRY_VERIFY(empresas->isEnabled());
        QCOMPARE(empresas->vsData->filas(), 2);
        // Modifying keeps the entry in its place and number; no row is added.
        QCOMPARE(empresas->vsData->texto(1, 1), QStringLiteral("1"));
        // "S" saves the file and runs the callback given to the list, which sets recargada.
        empresas->Toolbar1->pulsar(QStringLiteral("S"));
        QVERIFY(recargada);
        QCOMPARE(leer(1, "NOMBRE"), QStringLiteral("Distribuidora Central"));
        QCOMPARE(leer(1, "SERVER"), QStringLiteral("srv001"));
        QCOMPARE(leer(1, "WEBSERVICE"), QStringLiteral("1"));
        QCOMPARE(LeerIni(ini(), "GENERAL", "CONEXIONES", ""), QStringLiteral("1"));
    }
};

QTEST_MAIN(TstConexiones)
#include "tst_conexiones.moc"
