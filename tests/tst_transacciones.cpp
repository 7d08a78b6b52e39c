// The transaction types as the receivables staff keeps them: the list and its search, a new type
// with its defaults and checks, an existing type read and saved, the users granted a type, and
// the gate to a series' resolutions.
#include "DialogosPrueba.h"
#include "Pruebas.h"
#include "ReciboPrueba.h"
#include "ServidorPrueba.h"
#include "app/AppState.h"
#include "catalogs/frmCat_CxCTransaccionesCon.h"
#include "catalogs/frmCat_CxCTransaccionesData.h"
#include "catalogs/frmCat_SeriesFacturasResolucionesCon.h"
#include "catalogs/frmCon_Usuarios.h"
#include "catalogs/frmPermisosCon.h"
#include "kit/ComboMultiple.h"
#include "kit/Controles.h"
#include "kit/Grilla.h"
#include "kit/Operacion.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QPointer>
#include <QtTest>

// Each test slot gets a fresh ServidorPrueba and DialogosPrueba from init, and cleanup drops them,
// so commands and messages recorded by one test never reach the next. The helpers drive the list
// the way a user would: through its toolbar, its grid and its search box.
class TstTransacciones : public QObject {
    Q_OBJECT
    std::unique_ptr<ServidorPrueba> srv;
    // Keeps the messages and titles the screens show and holds queued answers in respuestas. A
    // test enqueues the reply before the action that asks, as direccionDeVariasLineas does with No
    // and then Si.
    std::unique_ptr<DialogosPrueba> dialogos;

    // WA_DeleteOnClose makes closing the list free it. Waiting until it is active matters because
    // later steps send keys, such as Return in the search box or the grid, and those go to the
    // focused window.
    frmCat_CxCTransaccionesCon* abrir()
    {
        auto* lista = new frmCat_CxCTransaccionesCon;
        lista->setAttribute(Qt::WA_DeleteOnClose);
        lista->show();
        FALLAR_SI_NO(QTest::qWaitForWindowActive(lista), "the list did not become active");
        return lista;
    }
    // Looks the toolbar button up by its key text. These tests use "N", "M", "U" and "Re";
    // listaYBusqueda shows that the toolbar has no "E".
    static void boton(frmCat_CxCTransaccionesCon* lista, const char* clave)
    {
        QTest::mouseClick(lista->Toolbar1->boton(QString::fromLatin1(clave)), Qt::LeftButton);
    }
    // Starts at row 1 because row 0 is the header: a search with no match leaves filas() at 1.
    // Column 1 holds the code. If several rows match, the last one stays current; if none match,
    // the current row is left as it was.
    static void elegir(frmCat_CxCTransaccionesCon* lista, const QString& codigo)
    {
        for (int f = 1; f < lista->vsData->filas(); ++f)
            if (lista->vsData->texto(f, 1) == codigo)
                lista->vsData->setFilaActual(f, 1);
    }
    // Casts what lista->abierta() returns to the expected screen type. A null result, a screen of
    // another type, or a window that never becomes active all fail the check.
    template <class T>
    T* abierta(frmCat_CxCTransaccionesCon* lista)
    {
        auto* p = qobject_cast<T*>(lista->abierta());
        FALLAR_SI_NO(p && QTest::qWaitForWindowActive(p), "the screen did not open");
        return p;
    }
    // Focusing, selecting all and then typing replaces the whole text instead of appending to it.
    // Because real key events are sent, handlers that react to typing run, which setText would
    // bypass.
    static void escribir(QLineEdit* caja, const QString& texto)
    {
        caja->setFocus();
        caja->selectAll();
        QTest::keyClicks(caja, texto);
    }
    // The issuer fields of page 1, all typed.
    static void emisor(frmCat_CxCTransaccionesData* e)
    {
        // These fields get past the razon social check at save. nuevoTipo's save command shows
        // each value again in @RazonSocial through @Nit. Direccion is a plain-text box, hence
        // setPlainText.
        e->RazonSocial->setText(QStringLiteral("Distribuidora Prueba, S.A."));
        e->NombreComercial->setText(QStringLiteral("La Ceiba"));
        e->Direccion->setPlainText(QStringLiteral("5a. Avenida"));
        e->Departamento->setText(QStringLiteral("Guatemala"));
        e->Municipio->setText(QStringLiteral("Guatemala"));
        e->Nit->setText(QStringLiteral("1234567-8"));
    }

private slots:
    void init()
    {
        App() = AppState{};
        App().UsuarioActual = QStringLiteral("jefe");
        App().FormatoCuentas = QStringLiteral("#.#.##.###");
        srv = std::make_unique<ServidorPrueba>();
        SembrarRecibos(*srv);
        // These three accounts are the ones the tests type into the account boxes. 9999999 is not
        // among them, which is why nuevoTipo sees it cleared.
        srv->empresa(QStringLiteral("INSERT INTO ContaCuentas (IdCuenta, Cuenta, TipoCuenta) VALUES ('4101001', 'Ventas Locales', 'Ingresos'),"
                                    "('2102001', 'IVA por Pagar', 'Pasivo'), ('1102001', 'Clientes Locales', 'Activo');"));
        // With these two users the user picker in usuariosDeUnTipo shows exactly two rows.
        srv->agregarUsuario(QStringLiteral("cajero"), QStringLiteral("Zoila Cajera"), QStringLiteral("x"));
        srv->agregarUsuario(QStringLiteral("jefe"), QStringLiteral("Alberto Jefe"), QStringLiteral("x"), {}, true);
        dialogos = std::make_unique<DialogosPrueba>();
    }
    void cleanup()
    {
        // Windows are closed before the dialog service and the server are destroyed, so no open
        // screen outlives the objects it uses.
        CerrarVentanas();
        dialogos.reset();
        srv.reset();
    }

    // The list reads every type on opening; a search goes wrapped in "%"; actions on an empty
    // list do nothing.
    void listaYBusqueda()
    {
        frmCat_CxCTransaccionesCon* lista = abrir();
        // The first command on opening carries an empty search wrapped as '%%', which matches
        // every code.
        QCOMPARE(srv->comandos().value(0), QStringLiteral("Exec zevGetCobrosTransaccionesCxC @Opcion='01', @Consulta='%%'"));
        // Five rows are the header plus four types from the seeded data.
        QCOMPARE(lista->vsData->filas(), 5);
        QCOMPARE(lista->vsData->texto(2, 1), QStringLiteral("RC"));
        QCOMPARE(lista->vsData->texto(2, 6), QStringLiteral("RECIBO"));
        QVERIFY(!lista->Toolbar1->boton(QStringLiteral("E")));
        // The trailing quote checks escaping: the command at the next check has it doubled to ''
        // inside the % wrapping.
        escribir(lista->Consulta, QStringLiteral("zz'"));
        // Clearing first makes comandos().value(0) the command sent by this action alone.
        srv->limpiarComandos();
        QTest::keyClick(lista->Consulta, Qt::Key_Return);
        QCOMPARE(srv->comandos().value(0), QStringLiteral("Exec zevGetCobrosTransaccionesCxC @Opcion='01', @Consulta='%zz''%'"));
        // Nothing matches, so only the header row remains.
        QCOMPARE(lista->vsData->filas(), 1);
        srv->limpiarComandos();
        // With no data row current, none of these actions opens a screen or shows a message.
        for (const char* clave : {"M", "U", "Re"})
            boton(lista, clave);
        QVERIFY(!lista->abierta());
        QVERIFY(dialogos->mensajes().isEmpty());
    }

    // A new type: the checks in order, then the save command with the defaults, the typed
    // number read as a number and the list read again with its search.
    // The addresses on "Impresion" take several lines: Enter moves on to the next field, as in
    // every box, and Ctrl+Enter starts a line; closing with typed work asks first.
    void direccionDeVariasLineas()
    {
        frmCat_CxCTransaccionesCon* lista = abrir();
        boton(lista, "N");
        auto* e = abierta<frmCat_CxCTransaccionesData>(lista);
        // DireccionRS is on page 1, so that page is shown first; a widget on a hidden page cannot
        // take focus.
        e->SSTab1->setCurrentIndex(1);
        e->DireccionRS->setFocus();
        // QTRY waits because the focus change may only land after events are processed.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(e->DireccionRS));
        QTest::keyClicks(e->DireccionRS, QStringLiteral("5a. Avenida 3-20"));
        // Ctrl+Return inserts the line break. The plain Return below adds no text and moves focus
        // away, as the next two checks show.
        QTest::keyClick(e->DireccionRS, Qt::Key_Return, Qt::ControlModifier);
        QTest::keyClicks(e->DireccionRS, QStringLiteral("Zona 1"));
        QTest::keyClick(e->DireccionRS, Qt::Key_Return);
        QCOMPARE(e->DireccionRS->toPlainText(), QStringLiteral("5a. Avenida 3-20\nZona 1"));
        QVERIFY(QApplication::focusWidget() != e->DireccionRS);
        // A QPointer turns null once the editor is deleted, which lets the test tell a real close
        // from a window that merely stays.
        QPointer<frmCat_CxCTransaccionesData> editor = e;
        // Answering No to the unsaved-work question keeps the editor open. The later Si lets it
        // close, and no save command is sent.
        dialogos->respuestas.enqueue(ServicioDialogos::No);
        e->close();
        QCOMPARE(dialogos->ultimoTitulo(), QStringLiteral("Transaccion sin grabar"));
        QVERIFY(editor && editor->isVisible());
        dialogos->respuestas.enqueue(ServicioDialogos::Si);
        e->close();
        QTRY_VERIFY(!editor);
        QVERIFY(srv->comandosCon(QStringLiteral("zevSetCobrosTransaccionesCxC")).isEmpty());
    }

    void nuevoTipo()
    {
        frmCat_CxCTransaccionesCon* lista = abrir();
        boton(lista, "N");
        auto* e = abierta<frmCat_CxCTransaccionesData>(lista);
        // The list stays disabled while its editor is open; it is enabled again after the editor
        // closes, as checked at the end of this test.
        QVERIFY(!lista->isEnabled());
        // These defaults reach the save command as @Tipo='C' and @AfectaComisiones='N'. The
        // currency starts empty, which is why the first check refuses.
        QCOMPARE(e->Tipo->texto(), QStringLiteral("Cargo"));
        QCOMPARE(e->AfectaComisiones->tag(), QStringLiteral("N"));
        QVERIFY(e->IdMoneda->tag().isEmpty());
        // The checks run one per click, in a fixed order: currency, code, description, then razon
        // social. Each click below clears the previous failure and hits the next one.
        QTest::mouseClick(e->btActualizar, Qt::LeftButton);
        QCOMPARE(dialogos->ultimoMensaje(), QStringLiteral("La moneda es un campo obligatorio"));
        e->IdMoneda->elegirFila(0);
        QTest::mouseClick(e->btActualizar, Qt::LeftButton);
        QCOMPARE(dialogos->ultimoMensaje(), QStringLiteral("El campo codigo es obligatorio"));
        escribir(e->Codigo, QStringLiteral("NX"));
        escribir(e->Descripcion, QStringLiteral("NXT"));
        QTest::mouseClick(e->btActualizar, Qt::LeftButton);
        // "NXT" is refused here and "NOTA" passes on the next click.
        QCOMPARE(dialogos->ultimoMensaje(), QStringLiteral("El campo descripcion es obligatorio"));
        escribir(e->Descripcion, QStringLiteral("NOTA"));
        QTest::mouseClick(e->btActualizar, Qt::LeftButton);
        QCOMPARE(dialogos->ultimoMensaje(), QStringLiteral("Debe ingresar una razon social válida"));
        // The razon social failure switches to page 1 and puts focus on RazonSocial. No save
        // command is sent for any of these failures.
        QCOMPARE(e->SSTab1->currentIndex(), 1);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(e->RazonSocial));
        QVERIFY(srv->comandosCon(QStringLiteral("zevSetCobrosTransaccionesCxC")).isEmpty());

        emisor(e);
        e->SSTab1->setCurrentIndex(0);
        // Typed with a thousands separator, "1,250" reaches the command as the unquoted number
        // 1250.
        escribir(e->Correlativo, QStringLiteral("1,250"));
        // Row 3 of TipoDocumento is sent as @TipoDocumento='D'.
        e->TipoDocumento->elegirFila(3);
        // Accounts through the company's mask; one that does not exist is cleared on leaving.
        escribir(e->IdCuenta, QStringLiteral("4101001"));
        // Leaving the box with Tab looks the account up: the name fills Cuenta and the id is shown
        // through the mask.
        QTest::keyClick(e->IdCuenta, Qt::Key_Tab);
        QCOMPARE(e->Cuenta->text(), QStringLiteral("Ventas Locales"));
        QCOMPARE(e->IdCuenta->text(), QStringLiteral("4.1.01.001"));
        escribir(e->IdCuentaIVA, QStringLiteral("9999999"));
        QTest::keyClick(e->IdCuentaIVA, Qt::Key_Tab);
        QCOMPARE(e->CuentaIVA->text(), QString());
        // An unknown account clears both boxes. Dots and blanks are stripped before comparing, so
        // a box showing only the empty mask still counts as empty.
        QCOMPARE(e->IdCuentaIVA->text().remove(QLatin1Char('.')).trimmed(), QString());
        srv->limpiarComandos();
        QTest::mouseClick(e->btActualizar, Qt::LeftButton);
        // Option '03' is the new-type save. The cleared IVA account goes out as '' and the
        // untouched clients account also as ''. This command's parameters are joined without
        // spaces, unlike the read command.
        QCOMPARE(srv->comandosCon(QStringLiteral("zevSetCobrosTransaccionesCxC")),
                 QStringList{QStringLiteral(
                     "Exec zevSetCobrosTransaccionesCxC @Opcion='03',@CxCTransaccion='NX',@IdUsuario='jefe',@Descripcion='NOTA',@Tipo='C',"
                     "@TipoCorrelativo='A',@Correlativo=1250,@IdMoneda='GTQ',@Serie='',@TipoDocumento='D',@AfectaComisiones='N',"
                     "@FormatoIngreso=1,@IdCuenta='4.1.01.001',@IdCuentaIVA='',@IdCuentaClientes='',"
                     "@RazonSocial='Distribuidora Prueba, S.A.',@NombreComercial='La Ceiba',@Direccion='5a. Avenida',"
                     "@Municipio='Guatemala',@Departamento='Guatemala',@Nit='1234567-8',@Face='N',@FESVTipoEstablecimiento='',"
                     "@FESVCodigoEstablecimiento='',@FESVCodigoPOS='',@FESVZip='',@DireccionRS='',@CuentaSAP='',@Impuesto='S',"
                     "@sapcc1='',@sapcc2='',@sapcc3='',@sapcc4=''")});
        // The server wants every account: refused, the editor stays with what was typed.
        QVERIFY(dialogos->ultimoMensaje().contains(QStringLiteral("Ingrese la cuenta contable del impuesto")));
        // The refusal comes after the command was sent, and the editor keeps every typed value for
        // the next try.
        QVERIFY(e->isVisible());
        escribir(e->IdCuentaIVA, QStringLiteral("2102001"));
        QTest::keyClick(e->IdCuentaIVA, Qt::Key_Tab);
        escribir(e->IdCuentaClientes, QStringLiteral("1102001"));
        QTest::keyClick(e->IdCuentaClientes, Qt::Key_Tab);
        // The list re-reads with its own search text after a save, so setting "N" here produces
        // '%N%' in the re-read.
        lista->Consulta->setText(QStringLiteral("N"));
        QPointer<frmCat_CxCTransaccionesData> editor = e;
        srv->limpiarComandos();
        QTest::mouseClick(e->btActualizar, Qt::LeftButton);
        const QStringList enviados = srv->comandos();
        // The save command is found by pattern because other commands may come before it; the
        // list's re-read must come right after it.
        const int grabado = int(enviados.indexOf(QRegularExpression(QStringLiteral("^Exec zevSetCobrosTransaccionesCxC @Opcion='03',.*"))));
        QVERIFY2(grabado >= 0, qPrintable(enviados.join(QLatin1Char('\n'))));
        QCOMPARE(enviados.value(grabado + 1), QStringLiteral("Exec zevGetCobrosTransaccionesCxC @Opcion='01', @Consulta='%N%'"));
        QTRY_VERIFY(!editor);
        QTRY_VERIFY(lista->isEnabled());
        bool listado = false;
        // Starting at row 1 skips the header, as in elegir.
        for (int f = 1; f < lista->vsData->filas(); ++f)
            listado = listado || lista->vsData->texto(f, 1) == QLatin1String("NX");
        QVERIFY(listado);
    }

    // An existing type is read on opening, its code locked; saved with option '04'. With
    // SFUnica 'S' an invoice type cannot be saved.
    void tipoExistente()
    {
        // SFUnica is stored before the list opens. The refusal below shows that it is in force
        // when saving.
        srv->empresa(QStringLiteral("INSERT INTO Parametros (Parametro, Valor) VALUES ('SFUnica', 'S');"));
        frmCat_CxCTransaccionesCon* lista = abrir();
        elegir(lista, QStringLiteral("RD"));
        srv->limpiarComandos();
        lista->vsData->setFocus();
        // Return on the grid opens the current type for editing, as the "M" button does in the
        // other tests.
        QTest::keyClick(lista->vsData, Qt::Key_Return);
        auto* e = abierta<frmCat_CxCTransaccionesData>(lista);
        // An existing type is read with option '03' of the read command. Clearing just before
        // makes this the only command filtered here.
        QCOMPARE(srv->comandosCon(QStringLiteral("@Opcion='03'")).value(0),
                 QStringLiteral("Exec zevGetCobrosTransaccionesCxC @Opcion='03', @CxCTransaccion='RD'"));
        QCOMPARE(e->Codigo->text(), QStringLiteral("RD"));
        // The code is locked because it identifies the type being changed.
        QVERIFY(e->Codigo->isReadOnly());
        QCOMPARE(e->Descripcion->text(), QStringLiteral("RECIBOS EN DOLARES"));
        QCOMPARE(e->IdMoneda->tag(), QStringLiteral("USD"));
        QCOMPARE(e->TipoDocumento->tag(), QStringLiteral("R"));
        QCOMPARE(e->TipoDocumento->texto(), QStringLiteral("Recibo"));
        QCOMPARE(e->IdUsuarioCrea->text(), QStringLiteral("N/A"));

        // Row 0 is the invoice kind, which is refused while SFUnica is 'S', and nothing is sent.
        // Row 1 passes that check.
        e->TipoDocumento->elegirFila(0);
        srv->limpiarComandos();
        QTest::mouseClick(e->btActualizar, Qt::LeftButton);
        QCOMPARE(dialogos->ultimoMensaje(),
                 QStringLiteral("Se manejan series de facturas unificadas, debe generarla en el modulo de ventas no en este modulo"));
        QVERIFY(srv->comandosCon(QStringLiteral("zevSetCobrosTransaccionesCxC")).isEmpty());
        e->TipoDocumento->elegirFila(1);
        emisor(e);
        // setText does not leave the box, so no account lookup or mask runs, and the ids go out as
        // typed.
        for (QLineEdit* c : {e->IdCuenta, e->IdCuentaIVA, e->IdCuentaClientes})
            c->setText(QStringLiteral("4101001"));
        QPointer<frmCat_CxCTransaccionesData> editor = e;
        QTest::mouseClick(e->btActualizar, Qt::LeftButton);
        // Saving a type that was read sends option '04' with the same code.
        QVERIFY(srv->comandosCon(QStringLiteral("zevSetCobrosTransaccionesCxC")).value(0).startsWith(
            QLatin1String("Exec zevSetCobrosTransaccionesCxC @Opcion='04',@CxCTransaccion='RD',@IdUsuario='jefe',")));
        QTRY_VERIFY(!editor);

        // Removed meanwhile: said, and the editor closes.
        QTRY_VERIFY(lista->isEnabled());
        QVERIFY(DbGateway::Operacion([] {}));
        // The row is deleted on the server after the list has already shown RX, so the grid still
        // offers it.
        srv->sistema(QStringLiteral("DELETE FROM CXC_TRANSACCIONES WHERE CODIGO = 'RX';"));
        elegir(lista, QStringLiteral("RX"));
        boton(lista, "M");
        // QTRY waits because the message only comes after the editor's read finds no row.
        QTRY_COMPARE(dialogos->ultimoMensaje(), QStringLiteral("La transaccion RX ya no existe"));
        QTRY_VERIFY(!lista->abierta());
    }

    // The editor saves a change with when the type was last changed as it read it. Saved without
    // changes after another workstation stored the series' next document, it is refused naming
    // that number; after someone else changed the type, it is refused until opened again. The
    // editor stays open with what was typed.
    void guardarTrasOtroCambio()
    {
        // RD is filled with everything the save checks need, so that only the next-number and
        // changed-since checks can refuse it.
        srv->sistema(QStringLiteral("UPDATE CXC_TRANSACCIONES SET RazonSocial = 'Distribuidora Prueba, S.A.', NombreComercial = 'La Ceiba', "
                                    "Direccion = '5a. Avenida', Departamento = 'Guatemala', Municipio = 'Guatemala', Nit = '1234567-8', "
                                    "IdCuenta = '4101001', IdCuentaIVA = '2102001', IdCuentaClientes = '1102001', Correlativo = 1251 "
                                    "WHERE CODIGO = 'RD';"));
        frmCat_CxCTransaccionesCon* lista = abrir();
        elegir(lista, QStringLiteral("RD"));
        boton(lista, "M");
        auto* e = abierta<frmCat_CxCTransaccionesData>(lista);
        QCOMPARE(e->Correlativo->text(), QStringLiteral("1251"));
        // Another workstation stores RD-1252.
        srv->empresa(QStringLiteral("INSERT INTO CXC_DOCUMENTOS (CXC_Transaccion, Numero, Tipo, IdCliente, Fecha, Vence, IdMoneda, Valor, "
                                    "Saldo, FechaCrea) VALUES ('RD', 1252, 'A', '00001', '2026-12-01', '2026-12-01', 'USD', 10, 10, "
                                    "'2026-12-01 08:00:00')"));
        // This is the other workstation raising RD's next number to 1252 after the editor read
        // 1251.
        srv->sistema(QStringLiteral("UPDATE CXC_TRANSACCIONES SET Correlativo = 1252 WHERE CODIGO = 'RD';"));
        srv->limpiarComandos();
        QTest::mouseClick(e->btActualizar, Qt::LeftButton);
        // @FechaModifica carries the time the editor read. It is empty here because RD had none
        // when it was opened.
        QVERIFY(srv->comandosCon(QStringLiteral("zevSetCobrosTransaccionesCxC")).value(0).endsWith(
            QLatin1String(",@sapcc4='',@FechaModifica=''")));
        // The refusal names the highest issued number, and the stored value stays 1252.
        QCOMPARE(dialogos->ultimoMensaje(),
                 QStringLiteral("El correlativo de la transaccion RD no puede ser menor que 1252, el número más alto emitido en ella"));
        QVERIFY(e->isVisible());
        QCOMPARE(srv->consulta(QStringLiteral("SELECT Correlativo FROM CXC_TRANSACCIONES WHERE CODIGO = 'RD'")).filas.value(0).value(0).toInt(),
                 1252);

        // Someone else changes the type: the typed number is not saved over his change.
        escribir(e->Correlativo, QStringLiteral("1300"));
        // This change gives RD a modification time that differs from the empty one the editor
        // holds.
        srv->sistema(QStringLiteral("UPDATE CXC_TRANSACCIONES SET DESCRIPCION = 'DOLARES DE OTRO', IdUsuarioModifica = 'cajero', "
                                    "FechaModifica = '2026-12-02 10:00:00' WHERE CODIGO = 'RD';"));
        QTest::mouseClick(e->btActualizar, Qt::LeftButton);
        // The message names the user and the stored modification time.
        QCOMPARE(dialogos->ultimoMensaje(), QStringLiteral("La transaccion RD fue modificada por cajero el 02-12-2026 10:00:00 después de "
                                                           "que usted la abrió: ábrala de nuevo para ver sus datos actuales"));
        QVERIFY(e->isVisible());
        // Neither side is overwritten: the typed 1300 stays in the box and the other user's
        // description stays on the server.
        QCOMPARE(e->Correlativo->text(), QStringLiteral("1300"));
        QCOMPARE(srv->consulta(QStringLiteral("SELECT DESCRIPCION FROM CXC_TRANSACCIONES WHERE CODIGO = 'RD'")).filas.value(0).value(0).toString(),
                 QStringLiteral("DOLARES DE OTRO"));

        // Opened again, the change goes through with the time it read.
        e->close();
        QTRY_VERIFY(lista->isEnabled());
        elegir(lista, QStringLiteral("RD"));
        boton(lista, "M");
        e = abierta<frmCat_CxCTransaccionesData>(lista);
        QPointer<frmCat_CxCTransaccionesData> editor = e;
        escribir(e->Correlativo, QStringLiteral("1300"));
        srv->limpiarComandos();
        QTest::mouseClick(e->btActualizar, Qt::LeftButton);
        QVERIFY(srv->comandosCon(QStringLiteral("zevSetCobrosTransaccionesCxC")).value(0).endsWith(
            QLatin1String(",@FechaModifica='2026-12-02 10:00:00'")));
        QTRY_VERIFY(!editor);
        QCOMPARE(srv->consulta(QStringLiteral("SELECT Correlativo FROM CXC_TRANSACCIONES WHERE CODIGO = 'RD'")).filas.value(0).value(0).toInt(),
                 1300);
    }

    // The users of a type: listed by name, removed at once, added through the picker (Esc
    // adds no one), each command as written.
    void usuariosDeUnTipo()
    {
        // Granting RC to "jefe" here, together with the seeded grant to "cajero", gives the two
        // rows checked below.
        srv->sistema(QStringLiteral("INSERT INTO CXC_TRANSACCIONES_USUARIOS (CODIGO, USUARIO) VALUES ('RC', 'jefe');"));
        frmCat_CxCTransaccionesCon* lista = abrir();
        elegir(lista, QStringLiteral("RC"));
        srv->limpiarComandos();
        boton(lista, "U");
        auto* d = abierta<frmPermisosCon>(lista);
        QCOMPARE(d->windowTitle(), QStringLiteral("Usuarios con acceso a esta tipo de movimiento"));
        QCOMPARE(d->lTitulo->text(), QStringLiteral("Transaccion\""));
        QCOMPARE(d->lId->text(), QStringLiteral("RC"));
        QCOMPARE(d->lDesc->text(), QStringLiteral("RECIBOS DE CAJA"));
        // The grants are read with @OPCION='02' of the read command, as written.
        QCOMPARE(srv->comandos().value(0), QStringLiteral("Exec zevGetCobrosTransaccionesCxC @OPCION='02', @CxCTransaccion='RC'"));
        // By name: Alberto Jefe before Zoila Cajera.
        QCOMPARE(d->lvData->cantidad(), 2);
        // Column 0 holds the user id and column 1 the name.
        QCOMPARE(d->lvData->elemento(0)->text(0), QStringLiteral("jefe"));
        QCOMPARE(d->lvData->elemento(1)->text(1), QStringLiteral("Zoila Cajera"));

        d->lvData->setCurrentItem(d->lvData->elemento(1));
        srv->limpiarComandos();
        // Removing sends option '02' of the save command with the selected user's id. No question
        // is asked, and the row goes at once.
        QTest::mouseClick(d->cEliminar, Qt::LeftButton);
        QCOMPARE(srv->comandos().value(0), QStringLiteral("Exec zevSetCobrosTransaccionesCxC @OPCION='02', @CxCTransaccion='RC',@IDUSUARIO='cajero'"));
        QCOMPARE(d->lvData->cantidad(), 1);

        QTest::mouseClick(d->cNuevo, Qt::LeftButton);
        frmCon_Usuarios* picker = d->selector();
        QVERIFY(picker && QTest::qWaitForWindowActive(picker));
        QCOMPARE(picker->windowTitle(), QStringLiteral("Consulta de Usuarios"));
        // The picker lists every user, including one already granted.
        QCOMPARE(picker->vsData->filas(), 2);
        QPointer<frmCon_Usuarios> abierto = picker;
        srv->limpiarComandos();
        // Esc closes the picker without sending any save command, and the dialog is enabled again.
        QTest::keyClick(picker->vsData, Qt::Key_Escape);
        QTRY_VERIFY(!abierto);
        QVERIFY(srv->comandosCon(QStringLiteral("zevSetCobrosTransaccionesCxC")).isEmpty());
        QTRY_VERIFY(d->isEnabled());

        QTest::mouseClick(d->cNuevo, Qt::LeftButton);
        picker = d->selector();
        QVERIFY(picker && QTest::qWaitForWindowActive(picker));
        abierto = picker;
        picker->vsData->setFocus();
        // Row 1 of the picker is "cajero", as the command below shows.
        picker->vsData->setFilaActual(1, 1);
        srv->limpiarComandos();
        QTest::keyClick(picker->vsData, Qt::Key_Return);
        // Adding uses option '01', with the spacing around the comma exactly as written.
        QCOMPARE(srv->comandos().value(0), QStringLiteral("Exec zevSetCobrosTransaccionesCxC @OPCION='01', @CxCTransaccion='RC' , @IDUSUARIO='cajero'"));
        QTRY_VERIFY(!abierto);
        QTRY_COMPARE(d->lvData->cantidad(), 2);

        // "Salida" gives the list back.
        QPointer<frmPermisosCon> dialogo = d;
        // "Salida" closes the dialog and enables the list again.
        QTest::mouseClick(d->cSalida, Qt::LeftButton);
        QTRY_VERIFY(!dialogo);
        QTRY_VERIFY(lista->isEnabled());
    }

    // The resolutions open only for a credit-note type of a self-printing company.
    void resoluciones()
    {
        // TIPO2 'N' marks NC as a credit-note type.
        srv->sistema(QStringLiteral("INSERT INTO CXC_TRANSACCIONES (CODIGO, DESCRIPCION, Tipo, IdMoneda, TIPO2) VALUES "
                                    "('NC', 'NOTAS DE CREDITO', 'A', 'GTQ', 'N');"));
        frmCat_CxCTransaccionesCon* lista = abrir();
        elegir(lista, QStringLiteral("NC"));
        // Without the AutoimpresorHN parameter the button opens nothing.
        boton(lista, "Re");
        QVERIFY(!lista->abierta());
        // The parameter is stored after the list opened and still applies on the next click.
        srv->empresa(QStringLiteral("INSERT INTO Parametros (Parametro, Valor) VALUES ('AutoimpresorHN', 'S');"));
        // RC is not a credit-note type, so even with the parameter set nothing opens.
        elegir(lista, QStringLiteral("RC"));
        boton(lista, "Re");
        QVERIFY(!lista->abierta());
        elegir(lista, QStringLiteral("NC"));
        boton(lista, "Re");
        auto* r = abierta<frmCat_SeriesFacturasResolucionesCon>(lista);
        // The resolutions screen gets the type's code as its series and 'N' as its kind, and the
        // list stays disabled while it is open.
        QCOMPARE(r->Serie->text(), QStringLiteral("NC"));
        QCOMPARE(r->Tipo->text(), QStringLiteral("N"));
        QVERIFY(!lista->isEnabled());
    }
};

// QTEST_MAIN builds the application object and runs each private slot, with init before it and
// cleanup after it.
QTEST_MAIN(TstTransacciones)
#include "tst_transacciones.moc"
