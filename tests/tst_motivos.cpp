// The reasons for reversals as the receivables staff works them: the list, its search, the
// editor for a new reason and for a change, the deletion question, and the commands sent.
#include "DialogosPrueba.h"
#include "Pruebas.h"
#include "ServidorPrueba.h"
#include "app/AppState.h"
#include "catalogs/frmCat_MotivosReversiones.h"
#include "catalogs/frmCat_MotivosReversionesData.h"
#include "kit/Grilla.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QPointer>
#include <QtTest>

// Each private slot below is a test case; Qt Test runs init before it and cleanup after it, so
// every case starts with a freshly seeded server and an empty dialog log.
class TstMotivos : public QObject {
    Q_OBJECT
    std::unique_ptr<ServidorPrueba> srv;
    // Records every message box shown and answers questions from its respuestas queue, so an
    // answer must be queued before the click that asks.
    std::unique_ptr<DialogosPrueba> dialogos;

    frmCat_MotivosReversiones* abrir()
    {
        auto* lista = new frmCat_MotivosReversiones;
        // With WA_DeleteOnClose a closed list is destroyed, which lets a QPointer to it become
        // null, as the last test checks.
        lista->setAttribute(Qt::WA_DeleteOnClose);
        lista->show();
        lista->activateWindow();
        // Keystrokes sent by QTest go to the active window, so the test stops here if the list
        // never gets focus.
        FALLAR_SI_NO(QTest::qWaitForWindowActive(lista), QStringLiteral("la lista no llegó a activarse"));
        return lista;
    }
    static void boton(frmCat_MotivosReversiones* lista, const char* clave)
    {
        // Toolbar buttons are found by their QAction object name ("N", "M", "E", "S") and
        // triggered directly rather than clicked.
        lista->Toolbar1->findChild<QAction*>(QString::fromLatin1(clave))->trigger();
    }
    static QStringList filas(Grilla* g)
    {
        QStringList r;
        // Row 0 is the header, so reading starts at row 1; each row becomes id, text and a 1/0 for
        // the column 3 check, e.g. "1|Error de digitacion|1".
        for (int f = 1; f < g->filas(); ++f)
            r << g->texto(f, 1) + QLatin1Char('|') + g->texto(f, 2) + QLatin1Char('|') + (g->marcada(f, 3) ? QLatin1Char('1') : QLatin1Char('0'));
        return r;
    }

private slots:
    void init()
    {
        // Resets the shared application state so flags such as RegistroNuevo set in one test do
        // not leak into the next.
        App() = AppState{};
        App().UsuarioActual = QStringLiteral("cajero");
        srv = std::make_unique<ServidorPrueba>();
        // Seeds two reasons: 1 active and 2 inactive, both with no modifying user or date.
        srv->empresa(QStringLiteral(
            "INSERT INTO CXC_MOTIVOS_REVERSION (IdMotivoReversion, MotivoReversion, Estado, IdUsuarioCrea, FechaCrea) VALUES "
            "(1, 'Error de digitacion', 1, 'sys', '2026-01-05 14:30:00'), (2, 'Documento duplicado', 0, 'sys', '2026-01-05 14:31:00')"));
        dialogos = std::make_unique<DialogosPrueba>();
    }
    void cleanup()
    {
        // Windows are closed while the dialog and server objects still exist, since closing a
        // screen can still show a message or send a command.
        CerrarVentanas();
        dialogos.reset();
        srv.reset();
    }

    // The list as it opens, and the search typed with Enter.
    void listaYBusqueda()
    {
        auto* lista = abrir();
        QCOMPARE(lista->windowTitle(), QStringLiteral("Motivos de Reversiones"));
        // "Documento duplicado" comes before "Error de digitacion" even though its id is higher,
        // so the rows are ordered by text, not by id; QTRY waits for the load.
        QTRY_COMPARE(filas(lista->vsData), (QStringList{QStringLiteral("2|Documento duplicado|0"), QStringLiteral("1|Error de digitacion|1")}));
        // The hidden id column is still filled, which is why filas can read it.
        QVERIFY(lista->vsData->columnaOculta(1));
        QCOMPARE(lista->vsData->encabezado(2), QStringLiteral("Motivo Anulacion"));
        QCOMPARE(srv->comandos().last(), QStringLiteral("EXEC zevGetCxCMotivosR @Opcion='01', @Consulta = ''"));

        lista->Consulta->setFocus();
        QTest::keyClicks(lista->Consulta, QStringLiteral("o'dig"));
        QTest::keyClick(lista->Consulta, Qt::Key_Return);
        // The apostrophe typed in "o'dig" is doubled inside the SQL literal, giving 'o''dig'.
        QCOMPARE(srv->comandos().last(), QStringLiteral("EXEC zevGetCxCMotivosR @Opcion='01', @Consulta = 'o''dig'"));
        QCOMPARE(filas(lista->vsData), QStringList());
        // Down with an empty grid stays in the box; with rows it goes to the grid.
        QTest::keyClick(lista->Consulta, Qt::Key_Down);
        QVERIFY(lista->Consulta->hasFocus());
        lista->Consulta->clear();
        // Upper case "DIGITA" still finds "digitacion", so the match does not depend on case.
        QTest::keyClicks(lista->Consulta, QStringLiteral("DIGITA"));
        QTest::keyClick(lista->Consulta, Qt::Key_Return);
        QCOMPARE(filas(lista->vsData), QStringList{QStringLiteral("1|Error de digitacion|1")});
        QTest::keyClick(lista->Consulta, Qt::Key_Down);
        QTRY_VERIFY(lista->vsData->hasFocus());

        // "Modificar" and "Eliminar" on an empty grid do nothing.
        lista->Consulta->setText(QStringLiteral("nada asi"));
        // Reloads with a filter that matches nothing, leaving only the header row without going
        // through Enter.
        lista->GetDataMotivosR();
        // Clearing the log first lets the check below prove that M and E sent no command.
        srv->limpiarComandos();
        boton(lista, "M");
        boton(lista, "E");
        QVERIFY(!lista->editor());
        QCOMPARE(dialogos->mensajes().size(), 0);
        QCOMPARE(srv->comandos(), QStringList());
    }

    // A new reason: "Auto..", the 5-character rule, the command, the list with the server's code.
    void nuevoMotivo()
    {
        auto* lista = abrir();
        boton(lista, "N");
        QTRY_VERIFY(lista->editor() && lista->editor()->isVisible());
        auto* editor = lista->editor();
        QVERIFY(App().RegistroNuevo);
        QVERIFY(!lista->isEnabled());
        // The server assigns the code, so a new reason shows "Auto.." and its box cannot be
        // edited.
        QCOMPARE(editor->IdMotivoReversion->text(), QStringLiteral("Auto.."));
        QVERIFY(editor->IdMotivoReversion->isReadOnly());
        QCOMPARE(editor->IdUsuarioCrea->text(), QString());

        srv->limpiarComandos();
        // The text is seven characters raw but three once trimmed, so it fails the five-character
        // minimum and nothing is sent.
        editor->MotivoReversion->setText(QStringLiteral("  abc  "));
        QTest::mouseClick(editor->btActualizar, Qt::LeftButton);
        QCOMPARE(dialogos->ultimoMensaje(), QStringLiteral("El largo minimo es de 5 caracteres"));
        QCOMPARE(dialogos->ultimoTitulo(), QStringLiteral("Error"));
        QCOMPARE(srv->comandos(), QStringList());

        editor->MotivoReversion->setText(QStringLiteral("Pedido del cliente's"));
        editor->Estado->setChecked(true);
        QTest::mouseClick(editor->btActualizar, Qt::LeftButton);
        // A new reason's command carries no id; the single quote is doubled as in the search.
        QCOMPARE(srv->comandos().value(0), QStringLiteral("Exec zevSetCxCMotivosR @Opcion='01',@MotivoReversion='Pedido del cliente''s',"
                                                          "@Estado=1,@IdUsuario='cajero'"));
        QTRY_VERIFY(!lista->editor());
        QTRY_VERIFY(lista->isEnabled());
        // The server gives the next code after the seeded 1 and 2, so the new row is 3.
        QTRY_VERIFY(filas(lista->vsData).contains(QStringLiteral("3|Pedido del cliente's|1")));
        // The creating user stored on the server comes from @IdUsuario, the current user.
        QCOMPARE(srv->consulta(QStringLiteral("SELECT IdUsuarioCrea FROM CXC_MOTIVOS_REVERSION WHERE IdMotivoReversion = 3"))
                     .filas.value(0)
                     .value(0)
                     .toString(),
                 QStringLiteral("cajero"));

        // Exactly five characters are enough.
        boton(lista, "N");
        QTRY_VERIFY(lista->editor());
        // "Otros" has exactly five characters and Estado is left unchecked, so the row shows 0.
        lista->editor()->MotivoReversion->setText(QStringLiteral("Otros"));
        QTest::mouseClick(lista->editor()->btActualizar, Qt::LeftButton);
        QTRY_VERIFY(!lista->editor());
        QTRY_VERIFY(filas(lista->vsData).contains(QStringLiteral("4|Otros|0")));
    }

    // A change from a double-click: the reason read, "N/A" where it was never changed, the
    // change command; a refusal keeps the editor open.
    void cambioDeMotivo()
    {
        auto* lista = abrir();
        // Three rows are the header plus the two seeded reasons.
        QTRY_COMPARE(lista->vsData->filas(), 3);
        // Row 2 holds reason 1, because the list is ordered by text.
        lista->vsData->setFilaActual(2, 2);
        emit lista->vsData->dobleClic(2, 2);
        QTRY_VERIFY(lista->editor() && lista->editor()->isVisible());
        auto* editor = lista->editor();
        QVERIFY(!App().RegistroNuevo);
        QCOMPARE(editor->IdMotivoReversion->text(), QStringLiteral("1"));
        QCOMPARE(editor->MotivoReversion->text(), QStringLiteral("Error de digitacion"));
        QVERIFY(editor->Estado->isChecked());
        QCOMPARE(editor->IdUsuarioCrea->text(), QStringLiteral("sys"));
        // The stored '2026-01-05 14:30:00' is shown as day, short month, year and a 12-hour clock.
        QCOMPARE(editor->FechaCrea->text(), QStringLiteral("05-Jan-2026 02:30:00 PM"));
        // The seed leaves the modifying user and date empty, and both show as "N/A".
        QCOMPARE(editor->IdUsuarioModifica->text(), QStringLiteral("N/A"));
        QCOMPARE(editor->FechaModifica->text(), QStringLiteral("N/A"));
        QVERIFY(srv->comandos().contains(QStringLiteral("Exec zevGetCxCMotivosR @Opcion='02', @IdMotivoReversion=1")));

        // The server refuses a description another reason has: the editor stays as it was.
        editor->MotivoReversion->setText(QStringLiteral("documento DUPLICADO"));
        QTest::mouseClick(editor->btActualizar, Qt::LeftButton);
        QCOMPARE(dialogos->ultimoTitulo(), QStringLiteral("Error"));
        // The duplicate check ignores case, so "documento DUPLICADO" clashes with reason 2, and
        // the message keeps the text as typed.
        QCOMPARE(dialogos->ultimoMensaje(), QStringLiteral("Ya existe el motivo 2 con la descripción \"documento DUPLICADO\""));
        QVERIFY(editor->isVisible());
        QCOMPARE(editor->MotivoReversion->text(), QStringLiteral("documento DUPLICADO"));

        editor->MotivoReversion->setText(QStringLiteral("Error de digitación"));
        editor->Estado->setChecked(false);
        QTest::mouseClick(editor->btActualizar, Qt::LeftButton);
        // A change carries the id and sends the unchecked Estado as 0.
        QVERIFY(srv->comandos().contains(QStringLiteral("Exec zevSetCxCMotivosR @Opcion='02',@IdMotivoReversion=1,"
                                                        "@MotivoReversion='Error de digitación',@Estado=0,@IdUsuario='cajero'")));
        QTRY_VERIFY(!lista->editor());
        QTRY_VERIFY(filas(lista->vsData).contains(QStringLiteral("1|Error de digitación|0")));
    }

    // A reason changed and not stored asks before "Salir" throws it away; No keeps it; once
    // read, a reason left as it was closes without a word.
    void cambioSinGrabarPregunta()
    {
        auto* lista = abrir();
        QTRY_COMPARE(lista->vsData->filas(), 3);
        lista->vsData->setFilaActual(2, 2);
        emit lista->vsData->dobleClic(2, 2);
        QTRY_VERIFY(lista->editor() && lista->editor()->isVisible());
        QPointer<frmCat_MotivosReversionesData> editor = lista->editor();
        // Nothing was edited, so leaving must close the editor without asking.
        QTest::mouseClick(editor->btRegresar, Qt::LeftButton);
        QTRY_VERIFY(!editor);
        // On failure, the title and text of the unexpected message are printed.
        QVERIFY2(dialogos->mensajes().isEmpty(), qPrintable(dialogos->ultimoTitulo() + QLatin1Char('|') + dialogos->ultimoMensaje()));

        emit lista->vsData->dobleClic(2, 2);
        QTRY_VERIFY(lista->editor() && lista->editor()->isVisible());
        editor = lista->editor();
        const QString leido = editor->MotivoReversion->text();
        editor->MotivoReversion->setFocus();
        // Entering the box selects all its text; End then drops the selection so the typed words
        // are appended instead of replacing it.
        QCoreApplication::processEvents();   // entering the box selects its text
        QTest::keyClick(editor->MotivoReversion, Qt::Key_End);
        QTest::keyClicks(editor->MotivoReversion, QStringLiteral(" corregido"));
        // Queued before the click, because the question is answered from the queue while the click
        // is being handled.
        dialogos->respuestas.enqueue(ServicioDialogos::No);
        QTest::mouseClick(editor->btRegresar, Qt::LeftButton);
        QCOMPARE(dialogos->ultimoTitulo(), QStringLiteral("Motivo sin grabar"));
        // No is the default button, so pressing Enter on the question keeps the edit.
        QVERIFY(dialogos->mensajes().last().botones & ServicioDialogos::NoPorOmision);
        QVERIFY(editor && editor->isVisible());
        QCOMPARE(editor->MotivoReversion->text(), leido + QStringLiteral(" corregido"));
        // Refusing to discard sends no store command.
        QVERIFY(srv->comandosCon(QStringLiteral("zevSetCxCMotivosR")).isEmpty());
    }

    // Deleting asks first: No sends nothing, Yes sends the delete and the list is read again.
    void eliminacion()
    {
        auto* lista = abrir();
        QTRY_COMPARE(lista->vsData->filas(), 3);
        // Row 1 is reason 2, "Documento duplicado", which the question below names.
        lista->vsData->setFilaActual(1, 2);
        srv->limpiarComandos();
        dialogos->respuestas.enqueue(ServicioDialogos::No);
        boton(lista, "E");
        QCOMPARE(dialogos->ultimoTitulo(), QStringLiteral("Eliminar?"));
        QCOMPARE(dialogos->ultimoMensaje(), QStringLiteral("Desea eliminar el motivo: Documento duplicado"));
        QCOMPARE(srv->comandos(), QStringList());

        dialogos->respuestas.enqueue(ServicioDialogos::Si);
        boton(lista, "E");
        // Deletion uses option 03 with only the id.
        QCOMPARE(srv->comandos().value(0), QStringLiteral("Exec zevSetCxCMotivosR @Opcion='03', @IdMotivoReversion=2"));
        // After the delete the list is read again, leaving only reason 1.
        QTRY_COMPARE(filas(lista->vsData), QStringList{QStringLiteral("1|Error de digitacion|1")});

        // "Salir" closes the list.
        QPointer<frmCat_MotivosReversiones> cerrada = lista;
        boton(lista, "S");
        QTRY_VERIFY(!cerrada);
    }
};

// QTEST_MAIN supplies main(); the .moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TstMotivos)
#include "tst_motivos.moc"
