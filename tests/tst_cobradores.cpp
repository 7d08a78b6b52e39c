// The collectors and the messengers as the collections staff works them: the collector list, a
// user made collector, the clients searched and ticked into a collector's portfolio (asking
// before taking one from another collector), and the messengers' list and editor, with the
// commands sent.
#include "DialogosPrueba.h"
#include "Pruebas.h"
#include "ServidorPrueba.h"
#include "app/AppState.h"
#include "collections/frmCat_CobradoresClientes.h"
#include "collections/frmCat_CobradoresCon.h"
#include "collections/frmCat_CobradoresNew.h"
#include "collections/frmCat_MensajerosCon.h"
#include "collections/frmCat_MensajerosData.h"
#include "kit/Controles.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// The rows of a list view as "a|b|c", with "[x]" or "[ ]" first when the rows have check boxes.
QStringList Filas(const ListaVista* lista)
{
    QStringList r;
    for (int i = 0; i < lista->cantidad(); ++i) {
        const QTreeWidgetItem* item = lista->elemento(i);
        QStringList valores;
        for (int c = 0; c < lista->columnCount(); ++c)
            valores << item->text(c);
        // Only rows that carry check-state data get a marker, so plain lists give "ana|Ana Lopez"
        // while the clients list gives "[x]00003|ABARROTERIA O'BRIEN|luis". The marker is always
        // three characters long, which asignacion relies on.
        const QString marca = !item->data(0, Qt::CheckStateRole).isValid() ? QString()
                              : item->checkState(0) == Qt::Checked    ? QStringLiteral("[x]")
                                                                      : QStringLiteral("[ ]");
        r << marca + valores.join(QLatin1Char('|'));
    }
    return r;
}

// Linear scan over column 0. It returns the first row whose code matches, or nullptr when none
// does, so callers must check the result.
QTreeWidgetItem* Item(const ListaVista* lista, const QString& codigo)
{
    for (int i = 0; i < lista->cantidad(); ++i)
        if (lista->elemento(i)->text(0) == codigo)
            return lista->elemento(i);
    return nullptr;
}

} // namespace

// Every test gets fresh application state, a new ServidorPrueba with its own users, clients and
// messengers, and a DialogosPrueba that records messages and supplies queued answers. Windows are
// closed before the services are released.
class TstCobradores : public QObject {
    Q_OBJECT
    std::unique_ptr<ServidorPrueba> srv;
    std::unique_ptr<DialogosPrueba> dialogos;

    template <class Pantalla>
    Pantalla* abrir()
    {
        // WA_DeleteOnClose makes closing a screen delete it, which the QPointer checks after
        // "Salida" rely on. Waiting for activation matters because the key clicks go to focused
        // widgets.
        auto* pantalla = new Pantalla;
        pantalla->setAttribute(Qt::WA_DeleteOnClose);
        pantalla->show();
        pantalla->activateWindow();
        FALLAR_SI_NO(QTest::qWaitForWindowActive(pantalla), QStringLiteral("la pantalla no llegó a activarse"));
        return pantalla;
    }
    // The clients screen of a collector, opened from the list with "Clientes".
    frmCat_CobradoresClientes* clientesDe(frmCat_CobradoresCon* lista, const QString& cobrador)
    {
        // The collector row must be the current item before "Clientes" is clicked, because the
        // list opens the clients screen for its current row.
        QTreeWidgetItem* item = Item(lista->lvData, cobrador);
        FALLAR_SI_NO(item, QStringLiteral("no está el cobrador ") + cobrador);
        // FALLAR_SI_NO reports the problem; the early nullptr lets the caller's QVERIFY stop the
        // test instead of clicking with no row selected.
        if (!item)
            return nullptr;
        lista->lvData->setCurrentItem(item);
        QTest::mouseClick(lista->cClientes, Qt::LeftButton);
        FALLAR_SI_NO(lista->clientes() && lista->clientes()->isVisible(), QStringLiteral("no se abrió la pantalla de clientes"));
        return lista->clientes();
    }
    QString cobradorDe(const QString& cliente) const
    {
        // Reads the server, not the screen, so the tests check what was stored. For the
        // "rechazado" case the client row no longer exists and an empty string is expected.
        return srv->consulta(QStringLiteral("SELECT IDCOBRADOR FROM CLIENTES WHERE CODIGO = '%1'").arg(cliente)).valor(0, QStringLiteral("IDCOBRADOR")).toString();
    }

private slots:
    void init()
    {
        App() = AppState{};
        // 'sys' is the user that must appear as @IDUSUARIO in the messenger commands and as
        // IdUsuarioCrea and IdUsuarioModifica afterwards.
        App().UsuarioActual = QStringLiteral("sys");
        srv = std::make_unique<ServidorPrueba>();
        // ana and luis are collectors while o'neil and pedro are not; the quote in o'neil tests
        // doubling in commands. Clients 00001 and 00003 belong to ana and luis, and 00002 and
        // 00004 have no collector.
        srv->sistema(QStringLiteral(
            "INSERT INTO Usuarios (IdUsuario, Nombre, Clave, EsCobrador, Activo) VALUES "
            "('ana', 'Ana Lopez', 'x', 1, 1), ('luis', 'Luis Mendez', 'x', 1, 1), ('o''neil', 'Oscar O''Neil', 'x', 0, 1), "
            "('pedro', 'Pedro Pop', 'x', 0, 1);"
            "INSERT INTO CLIENTES (CODIGO, NOMBRE, IDCOBRADOR) VALUES "
            "('00001', 'TIENDA LA ESQUINA', 'ana'), ('00002', 'FERRETERIA EL MARTILLO', NULL), "
            "('00003', 'ABARROTERIA O''BRIEN', 'luis'), ('00004', 'LA TIENDITA', NULL)"));
        // Two messengers with ids 1 and 2. The list is expected to show EDGAR SOTO first, so rows
        // come in name order, not id order.
        srv->empresa(QStringLiteral(
            "INSERT INTO MENSAJEROS (IdMensajero, Nombre, Identificacion, Direccion, Telefonos, Licencia, IdUsuarioCrea, FechaCrea) VALUES "
            "(1, 'JOSE GIRON', '2345', 'ZONA 1', '5590-1122', 'B-1', 'cajero', '2026-01-05 14:30:00'),"
            "(2, 'EDGAR SOTO', '3012', 'MIXCO', '5590-5566', 'B-3', 'cajero', '2026-01-06 08:00:00')"));
        dialogos = std::make_unique<DialogosPrueba>();
    }
    void cleanup()
    {
        CerrarVentanas();
        dialogos.reset();
        srv.reset();
    }

    // The collector list as it opens; "Agregar" lists the users that are not collectors, Enter
    // marks one and the list shows it on its return.
    void cobradorNuevo()
    {
        auto* lista = abrir<frmCat_CobradoresCon>();
        QCOMPARE(lista->windowTitle(), QStringLiteral("Cobradores"));
        QCOMPARE(lista->cNuevo->text(), QStringLiteral("Agregar"));
        QCOMPARE(lista->cNuevo->toolTip(), QStringLiteral("Agregar Sub Familia"));
        QCOMPARE(lista->lvData->headerItem()->text(0), QStringLiteral("CODIGO"));
        // QTRY is needed because the list may be filled after the window is shown. The tooltip
        // "Agregar Sub Familia" is checked as it stands.
        QTRY_COMPARE(Filas(lista->lvData), (QStringList{QStringLiteral("ana|Ana Lopez"), QStringLiteral("luis|Luis Mendez")}));
        QCOMPARE(srv->comandos(), QStringList{QStringLiteral("Exec zevGetUsuarios @OPCION = 'H'")});

        srv->limpiarComandos();
        QTest::mouseClick(lista->cNuevo, Qt::LeftButton);
        auto* nuevo = lista->nuevo();
        QVERIFY(nuevo && nuevo->isVisible());
        // The add screen is a top-level window, and the collector list stays disabled until it
        // closes.
        QVERIFY(!nuevo->parentWidget());
        QVERIFY(!lista->isEnabled());
        QCOMPARE(nuevo->windowTitle(), QStringLiteral("Agregar Cobrador"));
        QCOMPARE(Filas(nuevo->lvData), (QStringList{QStringLiteral("o'neil|Oscar O'Neil"), QStringLiteral("pedro|Pedro Pop")}));
        QCOMPARE(srv->comandos(), QStringList{QStringLiteral("Exec zevGetUsuarios @OPCION='G'")});

        srv->limpiarComandos();
        nuevo->lvData->setFocus();
        // No row is picked explicitly, so Enter acts on the first row, o'neil, and the command
        // doubles the quote as 'o''neil'.
        QTest::keyClick(nuevo->lvData, Qt::Key_Return);
        QCOMPARE(srv->comandos().value(0), QStringLiteral("Exec zevSetUsuarios @OPCION='B', @IDUSUARIO='o''neil'"));
        QCOMPARE(dialogos->mensajes().size(), 0);
        // Closing the add screen re-enables the list and reads it again. mid(1) skips the marking
        // command so only the reload is compared.
        QTRY_VERIFY(!lista->nuevo());
        QTRY_VERIFY(lista->isEnabled());
        QTRY_COMPARE(Filas(lista->lvData), (QStringList{QStringLiteral("ana|Ana Lopez"), QStringLiteral("luis|Luis Mendez"),
                                                        QStringLiteral("o'neil|Oscar O'Neil")}));
        QCOMPARE(srv->comandos().mid(1), QStringList{QStringLiteral("Exec zevGetUsuarios @OPCION = 'H'")});

        // "Eliminar" does nothing; "Salida" closes the list.
        srv->limpiarComandos();
        // No command is sent, showing "Eliminar" has no effect on the server.
        QTest::mouseClick(lista->cEliminar, Qt::LeftButton);
        QCOMPARE(srv->comandos(), QStringList());
        QPointer<frmCat_CobradoresCon> cerrada = lista;
        QTest::mouseClick(lista->cSalida, Qt::LeftButton);
        QTRY_VERIFY(!cerrada);
    }

    // A refusal while marking keeps the screen as it was; Enter and "Clientes" on empty lists
    // do nothing.
    void rechazoYListasVacias()
    {
        auto* lista = abrir<frmCat_CobradoresCon>();
        QTRY_COMPARE(lista->lvData->cantidad(), 2);
        QTest::mouseClick(lista->cNuevo, Qt::LeftButton);
        auto* nuevo = lista->nuevo();
        QVERIFY(nuevo);
        // Someone removed the user meanwhile.
        srv->sistema(QStringLiteral("DELETE FROM Usuarios WHERE IdUsuario = 'pedro'"));
        nuevo->lvData->setCurrentItem(Item(nuevo->lvData, QStringLiteral("pedro")));
        nuevo->lvData->setFocus();
        QTest::keyClick(nuevo->lvData, Qt::Key_Return);
        QCOMPARE(dialogos->ultimoTitulo(), QStringLiteral("Error"));
        QCOMPARE(dialogos->ultimoMensaje(), QStringLiteral("El usuario pedro no existe"));
        QVERIFY(nuevo->isVisible());
        QCOMPARE(Filas(nuevo->lvData), (QStringList{QStringLiteral("o'neil|Oscar O'Neil"), QStringLiteral("pedro|Pedro Pop")}));
        nuevo->close();
        QTRY_VERIFY(!lista->nuevo());
        QTRY_VERIFY(lista->isEnabled());

        // Nobody left to add, no collector in the list.
        srv->sistema(QStringLiteral("UPDATE Usuarios SET EsCobrador = 1"));
        QTest::mouseClick(lista->cNuevo, Qt::LeftButton);
        QTRY_VERIFY(lista->nuevo());
        QCOMPARE(lista->nuevo()->lvData->cantidad(), 0);
        srv->limpiarComandos();
        lista->nuevo()->lvData->setFocus();
        QTest::keyClick(lista->nuevo()->lvData, Qt::Key_Return);
        QCOMPARE(srv->comandos(), QStringList());
        QVERIFY(lista->nuevo()->isVisible());
        lista->nuevo()->close();
        QTRY_VERIFY(lista->isEnabled());

        // With no collectors, CargarCobradores is called directly to reload. "Clientes" then has
        // no current row, opens nothing and sends no command.
        srv->sistema(QStringLiteral("UPDATE Usuarios SET EsCobrador = 0"));
        lista->CargarCobradores();
        QCOMPARE(lista->lvData->cantidad(), 0);
        srv->limpiarComandos();
        QTest::mouseClick(lista->cClientes, Qt::LeftButton);
        QVERIFY(!lista->clientes());
        QVERIFY(lista->isEnabled());
        QCOMPARE(srv->comandos(), QStringList());
    }

    // The searches: Enter by part of the name, F2 by its start, letters typed in capitals; the
    // clients of the collector ticked.
    void busquedas_data()
    {
        QTest::addColumn<QString>("tecleado");
        QTest::addColumn<int>("tecla");
        QTest::addColumn<QString>("comando");
        QTest::addColumn<QStringList>("filas");
        const QString esquina = QStringLiteral("[ ]00001|TIENDA LA ESQUINA|ana");
        const QString ferreteria = QStringLiteral("[ ]00002|FERRETERIA EL MARTILLO|");
        const QString abarroteria = QStringLiteral("[x]00003|ABARROTERIA O'BRIEN|luis");
        const QString tiendita = QStringLiteral("[ ]00004|LA TIENDITA|");
        // Option K matches any part of the name and L only its start. "TIEND" therefore gives LA
        // TIENDITA and TIENDA LA ESQUINA with K, but only TIENDA LA ESQUINA with F2. Results come
        // in name order, and only luis's client 00003 is ticked. The quote is doubled in the
        // command ('O''BRIEN').
        QTest::newRow("todos") << QString() << int(Qt::Key_Return) << "Exec zevGetClientes @CONSULTA='', @OPCION='K'"
                               << QStringList{abarroteria, ferreteria, tiendita, esquina};
        QTest::newRow("parte del nombre") << "tiend" << int(Qt::Key_Return) << "Exec zevGetClientes @CONSULTA='TIEND', @OPCION='K'"
                                          << QStringList{tiendita, esquina};
        QTest::newRow("comienzo con F2") << "tiend" << int(Qt::Key_F2) << "Exec zevGetClientes @CONSULTA='TIEND', @OPCION='L'"
                                         << QStringList{esquina};
        QTest::newRow("una letra con F2") << "f" << int(Qt::Key_F2) << "Exec zevGetClientes @CONSULTA='F', @OPCION='L'"
                                          << QStringList{ferreteria};
        QTest::newRow("con comilla") << "o'brien" << int(Qt::Key_Return) << "Exec zevGetClientes @CONSULTA='O''BRIEN', @OPCION='K'"
                                     << QStringList{abarroteria};
    }
    void busquedas()
    {
        QFETCH(QString, tecleado);
        QFETCH(int, tecla);
        QFETCH(QString, comando);
        QFETCH(QStringList, filas);
        auto* lista = abrir<frmCat_CobradoresCon>();
        QTRY_COMPARE(lista->lvData->cantidad(), 2);
        auto* clientes = clientesDe(lista, QStringLiteral("luis"));
        QVERIFY(clientes);
        QVERIFY(!clientes->parentWidget());
        QCOMPARE(clientes->windowTitle(), QStringLiteral("Seleccione Clientes"));
        // Tag carries the code of the collector whose clients are being ticked, luis here.
        QCOMPARE(clientes->Tag, QStringLiteral("luis"));
        QCOMPARE(clientes->Consulta->maxLength(), 50);
        QCOMPARE(clientes->lvData->headerItem()->text(2), QStringLiteral("Cobrador"));
        // The clients screen opens empty and sends no search until a key asks for one.
        QCOMPARE(clientes->lvData->cantidad(), 0);

        srv->limpiarComandos();
        clientes->Consulta->setFocus();
        Teclear(clientes->Consulta, tecleado);
        // The box turns typed letters into capitals, so the command carries the upper-case text.
        QCOMPARE(clientes->Consulta->text(), tecleado.toUpper());
        QTest::keyClick(clientes->Consulta, Qt::Key(tecla));
        QCOMPARE(srv->comandos(), QStringList{comando});
        QCOMPARE(Filas(clientes->lvData), filas);

        // Down goes to the list, Esc there back to the box.
        QTest::keyClick(clientes->Consulta, Qt::Key_Down);
        QTRY_VERIFY(clientes->lvData->hasFocus());
        QTest::keyClick(clientes->lvData, Qt::Key_Escape);
        QTRY_VERIFY(clientes->Consulta->hasFocus());
        QVERIFY(clientes->isVisible());

        // "Salir" gives the list back, read again.
        srv->limpiarComandos();
        QTest::mouseClick(clientes->btRegresar, Qt::LeftButton);
        QTRY_VERIFY(!lista->clientes());
        QTRY_VERIFY(lista->isEnabled());
        // Returning from the clients screen reads the collector list again with option H.
        QCOMPARE(srv->comandos(), QStringList{QStringLiteral("Exec zevGetUsuarios @OPCION = 'H'")});
    }

    // A search the server fails shows why and leaves the list as it was.
    void busquedaFallida()
    {
        auto* lista = abrir<frmCat_CobradoresCon>();
        QTRY_COMPARE(lista->lvData->cantidad(), 2);
        auto* clientes = clientesDe(lista, QStringLiteral("ana"));
        QVERIFY(clientes);
        clientes->Consulta->setFocus();
        // Enter on an empty box lists all four clients; ana's 00001 is ticked and sorts last by
        // name.
        QTest::keyClick(clientes->Consulta, Qt::Key_Return);
        const QStringList antes = Filas(clientes->lvData);
        QCOMPARE(antes.size(), 4);
        QCOMPARE(antes.last(), QStringLiteral("[x]00001|TIENDA LA ESQUINA|ana"));
        // Renaming the table makes the next search fail on the server. It must produce exactly one
        // Error message and keep the earlier rows on screen.
        srv->sistema(QStringLiteral("ALTER TABLE CLIENTES RENAME TO CLIENTES_FUERA"));
        Teclear(clientes->Consulta, QStringLiteral("t"));
        QTest::keyClick(clientes->Consulta, Qt::Key_F2);
        QCOMPARE(srv->comandos().last(), QStringLiteral("Exec zevGetClientes @CONSULTA='T', @OPCION='L'"));
        QCOMPARE(dialogos->mensajes().size(), 1);
        QCOMPARE(dialogos->ultimoTitulo(), QStringLiteral("Error"));
        QVERIFY(!dialogos->ultimoMensaje().isEmpty());
        QCOMPARE(Filas(clientes->lvData), antes);
        QVERIFY(clientes->isVisible());
    }

    // Ticking or clearing a client gives it to the collector; a client of another collector
    // only when the operator agrees; a refusal leaves the mark and the list as they were.
    void asignacion_data()
    {
        QTest::addColumn<QString>("cliente");
        QTest::addColumn<QString>("antes");       // SQL run on the server before the tick
        QTest::addColumn<int>("respuesta");       // to "Re Asignar?", 0 when it must not be asked
        QTest::addColumn<bool>("enviado");
        QTest::addColumn<QString>("fila");        // the client's row afterwards
        QTest::addColumn<QString>("cobrador");    // on the server afterwards
        QTest::addColumn<QString>("error");
        // A free client (00002) is assigned without a question. A client of ana (00001) asks "Re
        // Asignar?": No sends nothing and leaves the mark clear, Si sends the assignment. Clearing
        // luis's own 00003 still sends the same command. A client deleted after the search is
        // sent, refused, and its mark restored.
        QTest::newRow("libre") << "00002" << QString() << 0 << true << "[x]00002|FERRETERIA EL MARTILLO|luis" << "luis" << QString();
        QTest::newRow("de otro, No") << "00001" << QString() << int(ServicioDialogos::No) << false << "[ ]00001|TIENDA LA ESQUINA|ana"
                                     << "ana" << QString();
        QTest::newRow("de otro, Si") << "00001" << QString() << int(ServicioDialogos::Si) << true << "[x]00001|TIENDA LA ESQUINA|luis"
                                     << "luis" << QString();
        QTest::newRow("propio, marca quitada") << "00003" << QString() << 0 << true << "[ ]00003|ABARROTERIA O'BRIEN|luis" << "luis"
                                               << QString();
        QTest::newRow("rechazado") << "00004" << "DELETE FROM CLIENTES WHERE CODIGO = '00004'" << 0 << true
                                   << "[ ]00004|LA TIENDITA|" << QString() << "No existe el cliente 00004";
    }
    void asignacion()
    {
        QFETCH(QString, cliente);
        QFETCH(QString, antes);
        QFETCH(int, respuesta);
        QFETCH(bool, enviado);
        QFETCH(QString, fila);
        QFETCH(QString, cobrador);
        QFETCH(QString, error);
        auto* lista = abrir<frmCat_CobradoresCon>();
        QTRY_COMPARE(lista->lvData->cantidad(), 2);
        auto* clientes = clientesDe(lista, QStringLiteral("luis"));
        QVERIFY(clientes);
        clientes->Consulta->setFocus();
        QTest::keyClick(clientes->Consulta, Qt::Key_Return);
        QCOMPARE(clientes->lvData->cantidad(), 4);
        const QStringList filasAntes = Filas(clientes->lvData);
        if (!antes.isEmpty())
            srv->sistema(antes);

        srv->limpiarComandos();
        // An answer is queued only for the cases where the question is expected.
        if (respuesta)
            dialogos->respuestas.enqueue(respuesta);
        QTest::keyClick(clientes->Consulta, Qt::Key_Down);
        QTRY_VERIFY(clientes->lvData->hasFocus());
        QTreeWidgetItem* item = Item(clientes->lvData, cliente);
        QVERIFY(item);
        // The operator walks down to the client and ticks (or clears) it with the space bar.
        QTest::keyClick(clientes->lvData, Qt::Key_Home);
        // Home puts the cursor on the first row. The loop is bounded by the row count, so a row
        // that is never reached ends the loop and fails the next check instead of hanging.
        for (int i = 0; i < clientes->lvData->cantidad() && clientes->lvData->currentItem() != item; ++i)
            QTest::keyClick(clientes->lvData, Qt::Key_Down);
        QCOMPARE(clientes->lvData->currentItem(), item);
        // The space bar toggles the check box of the current row, which is what triggers the
        // assignment.
        QTest::keyClick(clientes->lvData, Qt::Key_Space);

        if (respuesta) {
            QCOMPARE(dialogos->mensajes().value(0).titulo, QStringLiteral("Re Asignar?"));
            QCOMPARE(dialogos->mensajes().value(0).texto, QStringLiteral("DESEA REASIGNAR ESTE CLIENTE AL COBRADOR luis?"));
            QCOMPARE(dialogos->mensajes().value(0).icono, ServicioDialogos::Icono::Pregunta);
            QCOMPARE(dialogos->mensajes().value(0).botones, int(ServicioDialogos::Si | ServicioDialogos::No));
        }
        // The command always names luis, the collector whose screen is open, even when a mark is
        // being cleared.
        const QString asignar = QStringLiteral("Exec zevSetClientes @OPCION='D', @IDCLIENTE='%1', @IDCOBRADOR='luis'").arg(cliente);
        QCOMPARE(srv->comandos(), enviado ? QStringList{asignar} : QStringList());
        if (error.isEmpty()) {
            QCOMPARE(dialogos->mensajes().size(), respuesta ? 1 : 0);
        } else {
            QCOMPARE(dialogos->ultimoTitulo(), QStringLiteral("Error"));
            QCOMPARE(dialogos->ultimoMensaje(), error);
        }
        // Starts from the snapshot taken before the tick and replaces only the chosen client's
        // row. mid(3) skips the marker, so "[ ]00002|FERRETERIA..." is compared from "00002".
        QStringList esperadas = filasAntes;
        for (QString& f : esperadas)
            if (f.mid(3).startsWith(cliente))
                f = fila;
        QCOMPARE(Filas(clientes->lvData), esperadas);
        QCOMPARE(cobradorDe(cliente), cobrador);
        // The other clients keep their collectors.
        QCOMPARE(cobradorDe(QStringLiteral("00003")), QStringLiteral("luis"));
    }

    // The messengers' list; a new messenger: the name must have more than five characters, what
    // is typed goes in capitals and as it stands, the list shows it on its return.
    void mensajeroNuevo_data()
    {
        // The check counts the name without surrounding blanks: "  ma ri  " trims to "ma ri", five
        // characters, and is refused like "marvi". "marvin" has six and is accepted.
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<bool>("aceptado");
        QTest::newRow("cinco") << "marvi" << false;
        QTest::newRow("cinco entre blancos") << "  ma ri  " << false;
        QTest::newRow("seis") << "marvin" << true;
        QTest::newRow("con comilla") << "marvin o'neil" << true;
    }
    void mensajeroNuevo()
    {
        QFETCH(QString, nombre);
        QFETCH(bool, aceptado);
        auto* lista = abrir<frmCat_MensajerosCon>();
        QCOMPARE(lista->windowTitle(), QStringLiteral("Catalogo de Mensajeros"));
        QCOMPARE(lista->cNuevo->toolTip(), QStringLiteral("Agregar Sub Familia"));
        // Rows appear in name order, EDGAR SOTO before JOSE GIRON, from the option A read.
        QTRY_COMPARE(Filas(lista->lvData), (QStringList{QStringLiteral("2|EDGAR SOTO"), QStringLiteral("1|JOSE GIRON")}));
        QCOMPARE(srv->comandos(), QStringList{QStringLiteral("Exec zevGetMensajeros @OPCION='A'")});

        srv->limpiarComandos();
        QTest::mouseClick(lista->cNuevo, Qt::LeftButton);
        auto* editor = lista->editor();
        QVERIFY(editor && editor->isVisible());
        // The editor is top-level, and the list stays disabled while it is open. A new messenger
        // starts with an empty IdMensajero.
        QVERIFY(!editor->parentWidget());
        QVERIFY(!lista->isEnabled());
        QCOMPARE(editor->windowTitle(), QStringLiteral("Mensajeros"));
        QCOMPARE(editor->IdMensajero->text(), QString());
        QCOMPARE(editor->Nombre->maxLength(), 100);
        QTRY_VERIFY(editor->Nombre->hasFocus());
        // Enter moves on, Esc back.
        Teclear(editor->Nombre, nombre);
        QTest::keyClick(editor->Nombre, Qt::Key_Return);
        QTRY_VERIFY(editor->Identificacion->hasFocus());
        Teclear(editor->Identificacion, QStringLiteral("1987 65432"));
        QTest::keyClick(editor->Identificacion, Qt::Key_Return);
        QTRY_VERIFY(editor->Direccion->hasFocus());
        QTest::keyClick(editor->Direccion, Qt::Key_Escape);
        QTRY_VERIFY(editor->Identificacion->hasFocus());
        QTest::keyClick(editor->Identificacion, Qt::Key_Return);
        QTRY_VERIFY(editor->Direccion->hasFocus());
        Teclear(editor->Direccion, QStringLiteral("colonia \"el milagro\""));
        QTest::keyClick(editor->Direccion, Qt::Key_Return);
        QTRY_VERIFY(editor->Telefonos->hasFocus());
        Teclear(editor->Telefonos, QStringLiteral("5590-3344"));
        QTest::keyClick(editor->Telefonos, Qt::Key_Return);
        QTRY_VERIFY(editor->Licencia->hasFocus());
        Teclear(editor->Licencia, QStringLiteral("m-1987"));
        QCOMPARE(editor->Nombre->text(), nombre.toUpper());
        QCOMPARE(editor->Licencia->text(), QStringLiteral("M-1987"));
        QTest::mouseClick(editor->btActualizar, Qt::LeftButton);

        if (!aceptado) {
            // Validation uses the title "ERROR" with a critical icon, unlike the "Error" of server
            // refusals. It sends no command and keeps the editor open.
            QCOMPARE(dialogos->ultimoTitulo(), QStringLiteral("ERROR"));
            QCOMPARE(dialogos->ultimoMensaje(), QStringLiteral("EL NOMBRE DEL MENSAJERO ES REQUISITO INDISPENSABLE"));
            QCOMPARE(dialogos->mensajes().value(0).icono, ServicioDialogos::Icono::Critico);
            QCOMPARE(srv->comandos(), QStringList());
            QVERIFY(editor->isVisible());
            // "Salir" leaves without saving.
            QTest::mouseClick(editor->btRegresar, Qt::LeftButton);
            QTRY_VERIFY(!lista->editor());
            QTRY_VERIFY(lista->isEnabled());
            // Leaving through "Salir" after the refusal must not have added a row.
            QCOMPARE(srv->consulta(QStringLiteral("SELECT COUNT(*) FROM MENSAJEROS")).filas.value(0).value(0).toInt(), 2);
            return;
        }
        // The command carries the name in capitals with quotes doubled, while the stored name
        // keeps a single quote. Double quotes in Direccion pass unchanged. The new messenger takes
        // id 3, after the two seeded ones.
        const QString guardado = nombre.toUpper();
        QString literal = guardado;
        literal.replace(QLatin1Char('\''), QStringLiteral("''"));
        QCOMPARE(srv->comandos().value(0), QStringLiteral("Exec zevSetMensajeros @OPCION='A',@NOMBRE='%1',@IDENTIFICACION='1987 65432',"
                                                          "@DIRECCION='COLONIA \"EL MILAGRO\"',@TELEFONOS='5590-3344',@LICENCIA='M-1987',"
                                                          "@IDUSUARIO='sys'")
                                               .arg(literal));
        QCOMPARE(dialogos->mensajes().size(), 0);
        QTRY_VERIFY(!lista->editor());
        QTRY_VERIFY(lista->isEnabled());
        QTRY_VERIFY(Filas(lista->lvData).contains(QStringLiteral("3|") + guardado));
        QCOMPARE(srv->comandos().mid(1), QStringList{QStringLiteral("Exec zevGetMensajeros @OPCION='A'")});
        QCOMPARE(srv->consulta(QStringLiteral("SELECT Nombre, Direccion, IdUsuarioCrea FROM MENSAJEROS WHERE IdMensajero = 3")).filas.value(0),
                 (QVector<QVariant>{guardado, QStringLiteral("COLONIA \"EL MILAGRO\""), QStringLiteral("sys")}));
    }

    // A messenger changed: read with its audit, the change command with its code unquoted; a
    // refusal keeps the editor as it was; "Modificar" on an empty list does nothing.
    void mensajeroCambiado()
    {
        auto* lista = abrir<frmCat_MensajerosCon>();
        QTRY_COMPARE(lista->lvData->cantidad(), 2);
        lista->lvData->setCurrentItem(Item(lista->lvData, QStringLiteral("1")));
        srv->limpiarComandos();
        QTest::mouseClick(lista->cModificar, Qt::LeftButton);
        auto* editor = lista->editor();
        QVERIFY(editor && editor->isVisible());
        // Opening for change reads the messenger with option B and the id unquoted.
        QCOMPARE(srv->comandos(), QStringList{QStringLiteral("Exec zevGetMensajeros @OPCION='B', @IDMENSAJERO=1")});
        QCOMPARE(editor->IdMensajero->text(), QStringLiteral("1"));
        QCOMPARE(editor->Nombre->text(), QStringLiteral("JOSE GIRON"));
        QCOMPARE(editor->Identificacion->text(), QStringLiteral("2345"));
        QCOMPARE(editor->Direccion->text(), QStringLiteral("ZONA 1"));
        QCOMPARE(editor->Telefonos->text(), QStringLiteral("5590-1122"));
        QCOMPARE(editor->Licencia->text(), QStringLiteral("B-1"));
        QCOMPARE(editor->IdUsuarioCrea->text(), QStringLiteral("cajero"));
        // The stored 2026-01-05 14:30:00 is shown as day-month-year with a 12-hour clock, giving
        // 02:30:00 PM. A modifier that was never set shows as "N/A".
        QCOMPARE(editor->FechaCrea->text(), QStringLiteral("05-Jan-2026 02:30:00 PM"));
        QCOMPARE(editor->IdUsuarioModifica->text(), QStringLiteral("N/A"));

        // Someone else removed it meanwhile: the refusal is shown and the editor keeps what was typed.
        srv->empresa(QStringLiteral("UPDATE MENSAJEROS SET IdMensajero = 7 WHERE IdMensajero = 1"));
        editor->Telefonos->setFocus();
        // Focus selects the whole field, so Teclear replaces the old phone instead of appending to
        // it.
        QTRY_COMPARE(editor->Telefonos->selectedText(), QStringLiteral("5590-1122"));
        Teclear(editor->Telefonos, QStringLiteral("5590-0000"));
        srv->limpiarComandos();
        QTest::mouseClick(editor->btActualizar, Qt::LeftButton);
        // In the change command the id is unquoted and written "@IDMENSAJERO = 1" with spaces,
        // unlike the other parameters.
        const QString cambio = QStringLiteral("Exec zevSetMensajeros @OPCION='B',@IDMENSAJERO = 1, @NOMBRE='JOSE GIRON',@IDENTIFICACION='2345',"
                                              "@DIRECCION='ZONA 1',@TELEFONOS='5590-0000',@LICENCIA='B-1',@IDUSUARIO='sys'");
        QCOMPARE(srv->comandos(), QStringList{cambio});
        QCOMPARE(dialogos->ultimoTitulo(), QStringLiteral("Error"));
        QCOMPARE(dialogos->ultimoMensaje(), QStringLiteral("No existe el mensajero 1"));
        QVERIFY(editor->isVisible());
        QCOMPARE(editor->Telefonos->text(), QStringLiteral("5590-0000"));

        // Once id 1 exists again, the same command is accepted, the editor closes and the list
        // reloads with option A.
        srv->empresa(QStringLiteral("UPDATE MENSAJEROS SET IdMensajero = 1 WHERE IdMensajero = 7"));
        srv->limpiarComandos();
        QTest::mouseClick(editor->btActualizar, Qt::LeftButton);
        QCOMPARE(srv->comandos().value(0), cambio);
        QTRY_VERIFY(!lista->editor());
        QTRY_VERIFY(lista->isEnabled());
        QCOMPARE(srv->comandos().mid(1), QStringList{QStringLiteral("Exec zevGetMensajeros @OPCION='A'")});
        // The change is stored along with 'sys' as the modifying user.
        QCOMPARE(srv->consulta(QStringLiteral("SELECT Telefonos, IdUsuarioModifica FROM MENSAJEROS WHERE IdMensajero = 1")).filas.value(0),
                 (QVector<QVariant>{QStringLiteral("5590-0000"), QStringLiteral("sys")}));

        // "Eliminar" does nothing; "Modificar" with an empty list neither.
        srv->empresa(QStringLiteral("DELETE FROM MENSAJEROS"));
        lista->CargarMensajeros();
        QCOMPARE(lista->lvData->cantidad(), 0);
        srv->limpiarComandos();
        QTest::mouseClick(lista->cEliminar, Qt::LeftButton);
        QTest::mouseClick(lista->cModificar, Qt::LeftButton);
        QVERIFY(!lista->editor());
        QVERIFY(lista->isEnabled());
        QCOMPARE(srv->comandos(), QStringList());
        // The QPointer becomes null once "Salida" closes the list and WA_DeleteOnClose deletes it.
        QPointer<frmCat_MensajerosCon> cerrada = lista;
        QTest::mouseClick(lista->cSalida, Qt::LeftButton);
        QTRY_VERIFY(!cerrada);
    }
};

QTEST_MAIN(TstCobradores)
#include "tst_cobradores.moc"
