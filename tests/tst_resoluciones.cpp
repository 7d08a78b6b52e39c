// The resolutions (CAI) of a series as the receivables staff keeps them: the list opened for the
// series NC, a new resolution typed field by field, the checks before the warning, the warning
// itself, a change of a resolution, one under which documents were issued, and deletions; the
// commands sent and the list as the server leaves it.
#include "DialogosPrueba.h"
#include "Pruebas.h"
#include "ServidorPrueba.h"
#include "app/AppState.h"
#include "catalogs/frmCat_SeriesFacturasResolucionesCon.h"
#include "catalogs/frmCat_SeriesFacturasResolucionesData.h"
#include "kit/Controles.h"
#include "kit/Grilla.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QtTest>

using Lista = frmCat_SeriesFacturasResolucionesCon;
using Editor = frmCat_SeriesFacturasResolucionesData;

namespace {

// What is typed into the editor, field by field from the top, Enter after each; a field that is
// not named is left as it is.
using Tecleo = QList<QPair<QString, QString>>;

// A new resolution the checks let through: 3001 to 4000 in the year from 01-02-2026.
const Tecleo Valida = {
    {QStringLiteral("Establecimiento"), QStringLiteral("001")}, {QStringLiteral("PEmision"), QStringLiteral("002")},
    {QStringLiteral("CodigoDoc"), QStringLiteral("03")},       {QStringLiteral("Inicial"), QStringLiteral("3001")},
    {QStringLiteral("Final"), QStringLiteral("4000")},         {QStringLiteral("Alarma1"), QStringLiteral("3900")},
    {QStringLiteral("FechaInicial"), QStringLiteral("01022026")}, {QStringLiteral("FechaFinal"), QStringLiteral("31012027")},
    {QStringLiteral("Alarma2"), QStringLiteral("15")},         {QStringLiteral("CAI"), QStringLiteral("CAI-0000000003")},
};

// Returns a copy of base with the text of each field named in cambios replaced. base is taken by
// value, so Valida itself never changes. A name that base lacks is ignored, so the typing order
// always stays that of base. For example, Con(Valida, {{"Final", "3000"}}) still holds ten pairs,
// and only the fifth one reads "3000".
Tecleo Con(Tecleo base, const Tecleo& cambios)
{
    // Changes are applied in the order of cambios, so when a name is repeated the last text given
    // for it wins.
    for (const auto& cambio : cambios)
        for (auto& campo : base)
            if (campo.first == cambio.first)
                campo.second = cambio.second;
    return base;
}

// Builds the full insert command that the editor is expected to send for a new resolution of
// series NC, type N, by user cajero. The given parameters are placed between the fixed head and
// the @IdUsuario tail.
QString Insercion(const QString& valores)
{
    return QStringLiteral("Exec zevSetSeriesFacturas @Opcion='03',@Serie='NC',@Tipo='N',") + valores + QStringLiteral(",@IdUsuario='cajero'");
}

} // namespace

// Each private slot runs against a fresh fake server, dialog recorder and opener window built by
// init, and cleanup takes them down again. The tests drive the real list and editor with mouse
// clicks and key events, then compare the commands the server received and the rows the grid
// shows.
class TstResoluciones : public QObject {
    Q_OBJECT
    std::unique_ptr<ServidorPrueba> srv;
    // Records each message box shown. Answers are taken from respuestas. When that queue is empty,
    // the tests expect a question to go ahead as if Yes had been chosen.
    std::unique_ptr<DialogosPrueba> dialogos;
    std::unique_ptr<QWidget> tipos;   // stands for the transaction types, which open the list

    // The list of the series NC opened as the transaction types open it: they fill its labels,
    // record themselves as opener and wait disabled.
    Lista* abrir()
    {
        // The list has no parent here. The lista test shows that Salir destroys it, and cleanup
        // closes whatever is still open.
        auto* lista = new Lista;
        // Serie and Tipo are filled before show(). The tests expect the read command, the title
        // and the rows to be built from these two texts.
        lista->Serie->setText(QStringLiteral("NC"));
        lista->Tipo->setText(QStringLiteral("N"));
        // The list uses FormaLlamadora to find the window that it enables again on Salir.
        App().FormaLlamadora = tipos.get();
        // The lista test asserts that this window is disabled before Salir and enabled after it.
        tipos->setEnabled(false);
        lista->show();
        lista->activateWindow();
        // Activation is awaited because the later steps type keys and check focus, and both need
        // an active window.
        FALLAR_SI_NO(QTest::qWaitForWindowActive(lista), QStringLiteral("la lista no llegó a activarse"));
        return lista;
    }
    // The keys are those of the tool bar: "N" Agregar, "M" Modificar, "E" Eliminar, "S" Salir, as
    // the lista test checks from their captions.
    static void boton(Lista* lista, const char* clave) { QTest::mouseClick(lista->Toolbar1->boton(QString::fromLatin1(clave)), Qt::LeftButton); }
    // The editor opened with a tool bar button, visible and active.
    Editor* editorCon(Lista* lista, const char* clave)
    {
        boton(lista, clave);
        // The editor must exist right after the click. Only its activation is awaited.
        Editor* editor = lista->editor();
        FALLAR_SI_NO(editor && QTest::qWaitForWindowActive(editor), QStringLiteral("el editor no llegó a abrirse"));
        // The result may be null when the editor did not open, so every caller checks it with
        // QVERIFY before use.
        return editor;
    }
    // Turns the grid into one string per data row, with the cells joined by '|'. Row 0 and column
    // 0 are skipped. The hidden id column 1 is still read. Resolution 2, for example, gives
    // "2|2,001|3,000|01-01-2026|31-12-2026|1": id, first and last number with thousands
    // separators, dates as dd-MM-yyyy, then the state. A grid with no data rows gives an empty
    // list.
    static QStringList filas(Grilla* g)
    {
        QStringList r;
        for (int f = 1; f < g->filas(); ++f) {
            QStringList celdas;
            for (int c = 1; c < g->columnas(); ++c)
                celdas << g->texto(f, c);
            r << celdas.join(QLatin1Char('|'));
        }
        return r;
    }
    // Types into the editor's fields in order, each reached with Enter from the one before, from
    // the first field, which has the focus.
    static void teclear(Editor* editor, const Tecleo& tecleo)
    {
        // The fields must be listed in the order the editor moves the focus on Enter. The first
        // one named must already have the focus, which is why cambio sets the focus on Final
        // before typing from there.
        for (const auto& [nombre, texto] : tecleo) {
            auto* caja = editor->findChild<QLineEdit*>(nombre);
            QVERIFY2(caja, qPrintable(QStringLiteral("no hay campo ") + nombre));
            // Focus moves after the Enter of the previous field, so it is waited for rather than
            // checked once. A field that is out of order fails here.
            QTRY_VERIFY2(caja->hasFocus(), qPrintable(QStringLiteral("el foco no llegó a ") + nombre));
            // Ctrl+A followed by Backspace empties the box whatever it held, whether a value read
            // from the server or earlier typing. An empty text therefore leaves the box empty.
            QTest::keyClick(caja, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(caja, Qt::Key_Backspace);
            // Each character goes through the box as a key event, so the box's own filtering
            // applies. In nuevaResolucion, "3a0-0.1" typed into Inicial ends as "3001", and
            // "01022026" typed into FechaInicial shows "01-02-2026".
            QTest::keyClicks(caja, texto);
            QTest::keyClick(caja, Qt::Key_Return);
        }
    }
    // Keeps only the Set commands (inserts, changes and deletions), in the order received. Reads
    // such as the list refresh are dropped.
    QStringList guardados() const
    {
        QStringList r;
        for (const QString& c : srv->comandos())
            if (c.startsWith(QLatin1String("Exec zevSetSeriesFacturas")))
                r << c;
        return r;
    }

private slots:
    void init()
    {
        // Resetting the shared state keeps RegistroNuevo and FormaLlamadora from leaking between
        // tests. UsuarioActual is what appears as @IdUsuario='cajero' in every Set command.
        App() = AppState{};
        App().UsuarioActual = QStringLiteral("cajero");
        // A new server per test means the three resolutions below get ids 1, 2 and 3 in insert
        // order. The next one created gets id 4, as nuevaResolucion expects.
        srv = std::make_unique<ServidorPrueba>();
        // Transaction types NC and ND go in through sistema(), and the resolutions through
        // empresa().
        srv->sistema(QStringLiteral("INSERT INTO CXC_TRANSACCIONES (CODIGO, DESCRIPCION, Tipo, IdMoneda, TIPO2) VALUES "
                                    "('NC', 'Nota de Credito', 'A', 'GTQ', 'N'), ('ND', 'Nota de Debito', 'C', 'GTQ', 'D')"));
        // 1: NC 1001-2000, inactive; 2: NC 2001-3000, active; 3: another series.
        srv->empresa(QStringLiteral(
            "INSERT INTO RESOLUCIONES_HN (Serie, Tipo, Establecimiento, PEmision, CodigoDoc, Inicial, Final, Alarma1, FechaInicial, "
            "FechaFinal, Alarma2, CAI, Estado, IdUsuarioCrea, FechaCrea) VALUES "
            "('NC', 'N', '001', '001', '03', 1001, 2000, 1950, '2025-01-01', '2025-12-31', 30, 'CAI-0000000001', 0, 'sys', "
            "'2026-01-05 14:30:00'),"
            "('NC', 'N', '001', '001', '03', 2001, 3000, 2950, '2026-01-01', '2026-12-31', 30, 'CAI-0000000002', 1, 'sys', "
            "'2026-01-05 14:31:00'),"
            "('ND', 'D', '001', '001', '04', 1, 500, 450, '2026-01-01', '2026-12-31', 30, 'CAI-0000000009', 1, 'sys', "
            "'2026-01-05 14:32:00')"));
        // No answers are queued here, so any question shown goes ahead unless a test enqueues No.
        dialogos = std::make_unique<DialogosPrueba>();
        tipos = std::make_unique<QWidget>();
        // The opener is shown so that it is a real window the list can disable and enable again.
        tipos->show();
    }
    void cleanup()
    {
        // The opener is dropped first, then the open windows are closed, and only then are the
        // dialog recorder and server destroyed.
        tipos.reset();
        CerrarVentanas();
        dialogos.reset();
        srv.reset();
    }

    // The list as it opens: its caption, its command, the series' resolutions by first number;
    // without a selected row "Modificar" and "Eliminar" do nothing; "Salir" goes back to the
    // transaction types.
    void lista()
    {
        auto* lista = abrir();
        // The title is awaited because it is only set once the list has loaded. It is compared
        // exactly as shown.
        QTRY_COMPARE(lista->windowTitle(), QStringLiteral("Resolcuiones Serie: NC"));
        QVERIFY(lista->Serie->isHidden());
        QVERIFY(lista->Tipo->isHidden());
        // The list is read with @Opcion='15' for the series and type taken from the two labels.
        QCOMPARE(srv->comandos().last(), QStringLiteral("Exec zevGetSeriesFacturas @Opcion='15', @Serie='NC', @Tipo='N'"));
        // Only the NC rows appear. Resolution 3 belongs to ND and is left out by the series and
        // type sent.
        QCOMPARE(filas(lista->vsData), (QStringList{QStringLiteral("1|1,001|2,000|01-01-2025|31-12-2025|0"),
                                                    QStringLiteral("2|2,001|3,000|01-01-2026|31-12-2026|1")}));
        // Column 1 holds the id and is hidden, yet filas still reads it.
        QVERIFY(lista->vsData->columnaOculta(1));
        QStringList encabezados;
        for (int c = 1; c <= 6; ++c)
            encabezados << lista->vsData->encabezado(c);
        QCOMPARE(encabezados, (QStringList{QStringLiteral("idResolucion"), QStringLiteral("Inicial"), QStringLiteral("Final"),
                                           QStringLiteral("Fecha Inicial"), QStringLiteral("Fecha Final"), QStringLiteral("Estado")}));
        QStringList botones;
        // '&' is removed from the captions because it only marks the mnemonic letter.
        for (const char* clave : {"N", "M", "E", "S"})
            botones << lista->Toolbar1->boton(QString::fromLatin1(clave))->text().remove(QLatin1Char('&')) + QLatin1Char('/') +
                           lista->Toolbar1->boton(QString::fromLatin1(clave))->toolTip();
        QCOMPARE(botones, (QStringList{QStringLiteral("Agregar/Agregar Resolucion"), QStringLiteral("Modificar/Modificar Resolucion"),
                                       QStringLiteral("Eliminar/Eliminar Resolucion"), QStringLiteral("Salir/Regresar a Series")}));

        // With no current row, Modificar and Eliminar must open nothing, ask nothing and send
        // nothing.
        lista->vsData->setCurrentIndex(QModelIndex());
        srv->limpiarComandos();
        boton(lista, "M");
        boton(lista, "E");
        QVERIFY(!lista->editor());
        QCOMPARE(dialogos->mensajes().size(), 0);
        QCOMPARE(srv->comandos(), QStringList());

        QVERIFY(!tipos->isEnabled());
        // The QPointer becomes null only when the list is destroyed, which shows that Salir
        // deletes it rather than just hiding it.
        QPointer<Lista> cerrada = lista;
        boton(lista, "S");
        QTRY_VERIFY(!cerrada);
        QTRY_VERIFY(tipos->isEnabled());
    }

    // A new resolution typed field by field with Enter: letters and signs do not reach the number
    // boxes, the days' alarm left empty goes as 0, a quote is doubled, "Activa" is chosen at the
    // start; the warning is asked and the command sent; the list, enabled again, shows the new
    // one active and the one the server deactivated.
    void nuevaResolucion()
    {
        auto* lista = abrir();
        // Three rows means the header plus the two NC resolutions. Loading is awaited before
        // Agregar is pressed.
        QTRY_COMPARE(lista->vsData->filas(), 3);
        auto* editor = editorCon(lista, "N");
        QVERIFY(editor);
        // RegistroNuevo is true for Agregar. cambio checks that it is false for Modificar.
        QVERIFY(App().RegistroNuevo);
        // The list stays disabled while the editor is open. It is enabled again after a save or
        // after the editor's Salir.
        QVERIFY(!lista->isEnabled());
        QCOMPARE(editor->windowTitle(), QStringLiteral("Resolcuiones Serie: NC"));
        QCOMPARE(editor->Serie->text(), QStringLiteral("NC"));
        QCOMPARE(editor->Tipo->text(), QStringLiteral("N"));
        QVERIFY(editor->Serie->isHidden());
        QVERIFY(editor->opActiva->isChecked());
        QVERIFY(editor->btActualizar->isEnabled());

        // Commands are cleared so that guardados() holds only this save.
        srv->limpiarComandos();
        // Inicial and Alarma1 carry characters the number boxes must drop: "+3,900" ends as 3900.
        // The empty Alarma2 is sent as 0, and the quote in the CAI is doubled in the command.
        teclear(editor, Con(Valida, {{QStringLiteral("Inicial"), QStringLiteral("3a0-0.1")},
                                     {QStringLiteral("Alarma1"), QStringLiteral("+3,900")},
                                     {QStringLiteral("Alarma2"), QString()},
                                     {QStringLiteral("CAI"), QStringLiteral("CAI'S-000003")}}));
        // After the Enter on CAI the focus lands on opActiva, the last step of the Enter chain.
        QTRY_VERIFY(editor->opActiva->hasFocus());
        QCOMPARE(editor->Inicial->text(), QStringLiteral("3001"));
        QCOMPARE(editor->Alarma1->text(), QStringLiteral("3900"));
        QCOMPARE(editor->FechaInicial->text(), QStringLiteral("01-02-2026"));
        // No answer is queued, so the warning goes ahead and the insert is sent.
        QTest::mouseClick(editor->btActualizar, Qt::LeftButton);

        QCOMPARE(dialogos->mensajes().size(), 1);
        const DialogosPrueba::Llamada aviso = dialogos->mensajes().value(0);
        QCOMPARE(aviso.titulo, QStringLiteral("Continuar?"));
        QCOMPARE(aviso.icono, ServicioDialogos::Icono::Pregunta);
        QCOMPARE(aviso.botones, int(ServicioDialogos::Si | ServicioDialogos::No));
        QCOMPARE(aviso.texto, QStringLiteral("Tomar nota de la informacion ingresada, \nUsted como usuario es el unico responsable \n"
                                             "de los datos aqui consignados, un mal dato \npuede generar multas ante el fisco, luego  \n"
                                             "de emitida y firmada la primer factura no se \npodran hacer modificaciones, solo puede haber \n"
                                             "una resolucion activa, si usted activa esta \nresolucion se desactivan las otras. \n"));
        // Dates go from dd-MM-yyyy to 'yyyy-MM-dd'. Numbers are unquoted. Establecimiento is sent
        // as @hnEstablecimiento, Activa becomes @Estado='1', and CAI'S-000003 becomes
        // 'CAI''S-000003'.
        QCOMPARE(guardados(), QStringList{Insercion(QStringLiteral(
                                  "@Inicial=3001,@Final=4000,@FechaInicial='2026-02-01',@FechaFinal='2027-01-31',@Alarma1=3900,@Alarma2=0,"
                                  "@hnEstablecimiento='001',@PEmision='002',@CodigoDoc='03',@CAI='CAI''S-000003',@Estado='1'"))});
        QTRY_VERIFY(!lista->editor());
        QTRY_VERIFY(lista->isEnabled());
        // The server deactivated resolution 2 because the new one is active, so its last cell goes
        // from 1 to 0. The new row has id 4 because the ND resolution took id 3.
        QTRY_COMPARE(filas(lista->vsData), (QStringList{QStringLiteral("1|1,001|2,000|01-01-2025|31-12-2025|0"),
                                                        QStringLiteral("2|2,001|3,000|01-01-2026|31-12-2026|0"),
                                                        QStringLiteral("4|3,001|4,000|01-02-2026|31-01-2027|1")}));
        QCOMPARE(lista->windowTitle(), QStringLiteral("Resolcuiones Serie: NC"));
    }

    // Each check before the warning: its message in the "Error" box, the focus in its field, no
    // warning and nothing sent.
    void verificaciones_data()
    {
        // Each row gives the changes applied to Valida, the expected text of the "Error" box, and
        // the objectName of the field that must get the focus.
        QTest::addColumn<Tecleo>("cambios");
        QTest::addColumn<QString>("mensaje");
        QTest::addColumn<QString>("campo");
        // Three blanks count as empty.
        QTest::newRow("sin establecimiento") << Tecleo{{QStringLiteral("Establecimiento"), QStringLiteral("   ")}}
                                             << "El Establecimiento es obligatorio" << "Establecimiento";
        QTest::newRow("sin punto de emision") << Tecleo{{QStringLiteral("PEmision"), QString()}} << "El punto de emision es obligatorio" << "PEmision";
        QTest::newRow("sin codigo") << Tecleo{{QStringLiteral("CodigoDoc"), QString()}} << "El Codigo de Documento es obligatorio" << "CodigoDoc";
        // An empty Inicial and "000" both count as zero and give the same message.
        QTest::newRow("inicial vacio") << Tecleo{{QStringLiteral("Inicial"), QString()}} << "El correlativo inicial no puede ser cero" << "Inicial";
        QTest::newRow("inicial cero") << Tecleo{{QStringLiteral("Inicial"), QStringLiteral("000")}} << "El correlativo inicial no puede ser cero" << "Inicial";
        // Alarma1 is moved to 3001 as well, so the alarm stays inside 3001..3001 and only the
        // final check fails: 3001 is not greater than 3001.
        QTest::newRow("inicial igual al final") << Tecleo{{QStringLiteral("Final"), QStringLiteral("3001")}, {QStringLiteral("Alarma1"), QStringLiteral("3001")}}
                                                << "El correlativo final debe ser mayor al inicial" << "Final";
        QTest::newRow("final abajo") << Tecleo{{QStringLiteral("Final"), QStringLiteral("3000")}} << "El correlativo final debe ser mayor al inicial" << "Final";
        // An empty Final counts as 0, which is below 3001.
        QTest::newRow("final vacio") << Tecleo{{QStringLiteral("Final"), QString()}} << "El correlativo final debe ser mayor al inicial" << "Final";
        // Only the day and month are typed, so the date is incomplete.
        QTest::newRow("fecha inicial a medias") << Tecleo{{QStringLiteral("FechaInicial"), QStringLiteral("0102")}} << "Ingrese una fecha inicial Válida"
                                                << "FechaInicial";
        // There is no 31 February in 2027, so the date is rejected even though every digit was
        // typed.
        QTest::newRow("fecha final imposible") << Tecleo{{QStringLiteral("FechaFinal"), QStringLiteral("31022027")}} << "Ingrese una fecha final Válida"
                                               << "FechaFinal";
        // The same day is rejected. One day later is accepted, as extremosAceptados shows.
        QTest::newRow("fechas iguales") << Tecleo{{QStringLiteral("FechaFinal"), QStringLiteral("01022026")}} << "La fecha final debe ser mayor a la inicial"
                                        << "FechaFinal";
        QTest::newRow("fecha final antes") << Tecleo{{QStringLiteral("FechaFinal"), QStringLiteral("31012026")}}
                                           << "La fecha final debe ser mayor a la inicial" << "FechaFinal";
        // The alarm must lie within Inicial..Final inclusive: 3000 is one below 3001, and 4001 is
        // one above 4000.
        QTest::newRow("alarma abajo") << Tecleo{{QStringLiteral("Alarma1"), QStringLiteral("3000")}} << "La Alarma debe estar entre el rango autorizado"
                                      << "Alarma1";
        QTest::newRow("alarma arriba") << Tecleo{{QStringLiteral("Alarma1"), QStringLiteral("4001")}} << "La Alarma debe estar entre el rango autorizado"
                                       << "Alarma1";
        // A ten-character CAI is rejected while the eleven-character one in extremosAceptados is
        // accepted. The next row shows that blanks around ten characters do not make it long
        // enough.
        QTest::newRow("cai de diez") << Tecleo{{QStringLiteral("CAI"), QStringLiteral("1234567890")}} << "El CAI Es Obligatorio" << "CAI";
        QTest::newRow("cai de diez entre blancos") << Tecleo{{QStringLiteral("CAI"), QStringLiteral(" 1234567890 ")}} << "El CAI Es Obligatorio" << "CAI";
    }
    void verificaciones()
    {
        QFETCH(Tecleo, cambios);
        QFETCH(QString, mensaje);
        QFETCH(QString, campo);
        auto* lista = abrir();
        auto* editor = editorCon(lista, "N");
        QVERIFY(editor);
        // The typing comes before the clearing, so only what the button sends is counted.
        teclear(editor, Con(Valida, cambios));
        srv->limpiarComandos();
        QTest::mouseClick(editor->btActualizar, Qt::LeftButton);
        // Exactly one message means the error was shown and the warning never was.
        QCOMPARE(dialogos->mensajes().size(), 1);
        QCOMPARE(dialogos->ultimoTitulo(), QStringLiteral("Error"));
        QCOMPARE(dialogos->ultimoMensaje(), mensaje);
        // The focus is awaited because it is set in the named field around the message box, not at
        // the moment of the click.
        QTRY_COMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), campo);
        QCOMPARE(srv->comandos(), QStringList());
        // The editor stays open with what was typed, so the user can correct it.
        QVERIFY(editor->isVisible());
    }

    // The ends the checks let through reach the warning and are stored as typed.
    void extremosAceptados_data()
    {
        // valores is compared as a prefix of the command after its fixed head, so most rows stop
        // before the text fields.
        QTest::addColumn<Tecleo>("cambios");
        QTest::addColumn<QString>("valores");
        // Final 3002 is one above Inicial 3001, the smallest range accepted. The alarm is moved to
        // 3002 so that it stays in range.
        QTest::newRow("final uno arriba del inicial")
            << Tecleo{{QStringLiteral("Final"), QStringLiteral("3002")}, {QStringLiteral("Alarma1"), QStringLiteral("3002")}}
            << "@Inicial=3001,@Final=3002,@FechaInicial='2026-02-01',@FechaFinal='2027-01-31',@Alarma1=3002,@Alarma2=15";
        // An alarm equal to either end is accepted, so the bounds are inclusive.
        QTest::newRow("alarma en el inicial") << Tecleo{{QStringLiteral("Alarma1"), QStringLiteral("3001")}}
                                              << "@Inicial=3001,@Final=4000,@FechaInicial='2026-02-01',@FechaFinal='2027-01-31',@Alarma1=3001,@Alarma2=15";
        QTest::newRow("alarma en el final") << Tecleo{{QStringLiteral("Alarma1"), QStringLiteral("4000")}}
                                            << "@Inicial=3001,@Final=4000,@FechaInicial='2026-02-01',@FechaFinal='2027-01-31',@Alarma1=4000,@Alarma2=15";
        // Dates one day apart are accepted.
        QTest::newRow("fechas de un dia") << Tecleo{{QStringLiteral("FechaFinal"), QStringLiteral("02022026")}}
                                          << "@Inicial=3001,@Final=4000,@FechaInicial='2026-02-01',@FechaFinal='2026-02-02',@Alarma1=3900,@Alarma2=15";
        // This row extends the prefix through @CAI to show that an eleven-character CAI is stored
        // as typed.
        QTest::newRow("cai de once") << Tecleo{{QStringLiteral("CAI"), QStringLiteral("12345678901")}}
                                     << "@Inicial=3001,@Final=4000,@FechaInicial='2026-02-01',@FechaFinal='2027-01-31',@Alarma1=3900,@Alarma2=15,"
                                        "@hnEstablecimiento='001',@PEmision='002',@CodigoDoc='03',@CAI='12345678901'";
    }
    void extremosAceptados()
    {
        QFETCH(Tecleo, cambios);
        QFETCH(QString, valores);
        auto* lista = abrir();
        auto* editor = editorCon(lista, "N");
        QVERIFY(editor);
        teclear(editor, Con(Valida, cambios));
        srv->limpiarComandos();
        QTest::mouseClick(editor->btActualizar, Qt::LeftButton);
        QCOMPARE(dialogos->ultimoTitulo(), QStringLiteral("Continuar?"));
        // Exactly one Set command, the insert.
        QCOMPARE(guardados().size(), 1);
        QVERIFY2(guardados().value(0).startsWith(QStringLiteral("Exec zevSetSeriesFacturas @Opcion='03',@Serie='NC',@Tipo='N',") + valores),
                 qPrintable(guardados().value(0)));
        QTRY_VERIFY(!lista->editor());
        // Four rows: the header, the two earlier resolutions and the new one.
        QTRY_COMPARE(lista->vsData->filas(), 4);
    }

    // No to the warning sends nothing and keeps all that was typed and the state chosen; "Salir"
    // then leaves without saving, and the list is enabled again.
    void noAlAviso()
    {
        auto* lista = abrir();
        auto* editor = editorCon(lista, "N");
        QVERIFY(editor);
        teclear(editor, Valida);
        // Inactiva is chosen before saving, so the second save must send @Estado='0'.
        QTest::mouseClick(editor->opInactiva, Qt::LeftButton);
        srv->limpiarComandos();
        // No is queued for the warning, so this first save must send nothing.
        dialogos->respuestas.enqueue(ServicioDialogos::No);
        QTest::mouseClick(editor->btActualizar, Qt::LeftButton);
        QCOMPARE(dialogos->ultimoTitulo(), QStringLiteral("Continuar?"));
        QCOMPARE(srv->comandos(), QStringList());
        QVERIFY(editor->isVisible());
        // The boxes are read in Valida's order. The dates show dashes added by the boxes.
        QStringList tecleado;
        for (const auto& [nombre, texto] : Valida)
            tecleado << editor->findChild<QLineEdit*>(nombre)->text();
        QCOMPARE(tecleado, (QStringList{QStringLiteral("001"), QStringLiteral("002"), QStringLiteral("03"), QStringLiteral("3001"),
                                        QStringLiteral("4000"), QStringLiteral("3900"), QStringLiteral("01-02-2026"), QStringLiteral("31-01-2027"),
                                        QStringLiteral("15"), QStringLiteral("CAI-0000000003")}));
        QVERIFY(editor->opInactiva->isChecked());

        // A second time, Yes: stored inactive; the active one stays active.
        QTest::mouseClick(editor->btActualizar, Qt::LeftButton);
        // On this second click no answer is queued, so the insert goes out, this time with
        // @Estado='0'.
        QCOMPARE(guardados().value(0), Insercion(QStringLiteral("@Inicial=3001,@Final=4000,@FechaInicial='2026-02-01',@FechaFinal='2027-01-31',"
                                                                "@Alarma1=3900,@Alarma2=15,@hnEstablecimiento='001',@PEmision='002',"
                                                                "@CodigoDoc='03',@CAI='CAI-0000000003',@Estado='0'")));
        QTRY_VERIFY(lista->isEnabled());
        // Resolution 2 keeps its state 1 because the new resolution went in inactive.
        QTRY_COMPARE(filas(lista->vsData).value(1), QStringLiteral("2|2,001|3,000|01-01-2026|31-12-2026|1"));
        QCOMPARE(filas(lista->vsData).value(2), QStringLiteral("4|3,001|4,000|01-02-2026|31-01-2027|0"));

        // "Salir" sends nothing.
        editor = editorCon(lista, "N");
        QVERIFY(editor);
        teclear(editor, Valida);
        srv->limpiarComandos();
        // btRegresar is the editor's Salir. It closes the editor without any Set command.
        QTest::mouseClick(editor->btRegresar, Qt::LeftButton);
        QTRY_VERIFY(!lista->editor());
        QTRY_VERIFY(lista->isEnabled());
        QCOMPARE(guardados(), QStringList());
    }

    // A change: the resolution read, its dates and audit, the change command with its id; a
    // refusal of the server keeps the editor as it was; made active, it deactivates the other.
    void cambio()
    {
        auto* lista = abrir();
        QTRY_COMPARE(lista->vsData->filas(), 3);
        // Row 1 of the grid is resolution 1, since row 0 is the header.
        lista->vsData->setFilaActual(1, 2);
        srv->limpiarComandos();
        auto* editor = editorCon(lista, "M");
        QVERIFY(editor);
        QVERIFY(!App().RegistroNuevo);
        // The editor's Tag holds the id being changed, as text.
        QCOMPARE(editor->Tag, QStringLiteral("1"));
        QCOMPARE(editor->windowTitle(), QStringLiteral("Resolcuiones Serie: NC"));
        // The resolution is read by its id with @Opcion='09'.
        QVERIFY(srv->comandos().contains(QStringLiteral("Exec zevGetSeriesFacturas @Opcion='09', @IdResolucionHN=1")));
        QStringList leido;
        // The boxes are read in Valida's order, so the list below lines up with its field names.
        for (const auto& [nombre, texto] : Valida)
            leido << editor->findChild<QLineEdit*>(nombre)->text();
        QCOMPARE(leido, (QStringList{QStringLiteral("001"), QStringLiteral("001"), QStringLiteral("03"), QStringLiteral("1001"),
                                     QStringLiteral("2000"), QStringLiteral("1950"), QStringLiteral("01-01-2025"), QStringLiteral("31-12-2025"),
                                     QStringLiteral("30"), QStringLiteral("CAI-0000000001")}));
        QVERIFY(editor->opInactiva->isChecked());
        QCOMPARE(editor->IdUsuarioCrea->text(), QStringLiteral("sys"));
        // The stored '2026-01-05 14:30:00' is shown as "05-Jan-2026 02:30:00 PM".
        QCOMPARE(editor->FechaCrea->text(), QStringLiteral("05-Jan-2026 02:30:00 PM"));
        // A resolution that was never changed shows N/A for both audit values.
        QCOMPARE(editor->IdUsuarioModifica->text(), QStringLiteral("N/A"));
        QCOMPARE(editor->FechaModifica->text(), QStringLiteral("N/A"));
        QVERIFY(editor->btActualizar->isEnabled());

        // A range running into resolution 2: the server's text, the editor as typed.
        teclear(editor, {{QStringLiteral("Establecimiento"), QStringLiteral("001")}, {QStringLiteral("PEmision"), QStringLiteral("001")},
                         {QStringLiteral("CodigoDoc"), QStringLiteral("03")}, {QStringLiteral("Inicial"), QStringLiteral("1001")},
                         {QStringLiteral("Final"), QStringLiteral("2500")}});
        srv->limpiarComandos();
        // The overlap with resolution 2 passes the editor's own checks. Only the server refuses
        // it, and its text goes to the "Error" box.
        QTest::mouseClick(editor->btActualizar, Qt::LeftButton);
        QCOMPARE(dialogos->ultimoTitulo(), QStringLiteral("Error"));
        // The range 1001..2500 overlaps 2001..3000.
        QCOMPARE(dialogos->ultimoMensaje(), QStringLiteral("El rango 1001 a 2500 se cruza con la resolucion 2 de la serie NC (2001 a 3000)"));
        QVERIFY(editor->isVisible());
        // The editor keeps what was typed after a refusal.
        QCOMPARE(editor->Final->text(), QStringLiteral("2500"));

        // After the Enter on Final the focus moved on, so it is put back because teclear starts at
        // the field that has the focus.
        editor->Final->setFocus();
        teclear(editor, {{QStringLiteral("Final"), QStringLiteral("1999")}, {QStringLiteral("Alarma1"), QStringLiteral("1900")}});
        // Activa is chosen, so the change must make the server deactivate resolution 2.
        QTest::mouseClick(editor->opActiva, Qt::LeftButton);
        srv->limpiarComandos();
        QTest::mouseClick(editor->btActualizar, Qt::LeftButton);
        // A change is sent with @Opcion='06' and @IdResolucionHN right after it. The fields that
        // were not retyped keep the values read, such as the dates and Alarma2 30.
        QCOMPARE(guardados(), QStringList{QStringLiteral(
                                  "Exec zevSetSeriesFacturas @Opcion='06',@IdResolucionHN=1,@Serie='NC',@Tipo='N',@Inicial=1001,@Final=1999,"
                                  "@FechaInicial='2025-01-01',@FechaFinal='2025-12-31',@Alarma1=1900,@Alarma2=30,@hnEstablecimiento='001',"
                                  "@PEmision='001',@CodigoDoc='03',@CAI='CAI-0000000001',@Estado='1',@IdUsuario='cajero'")});
        QTRY_VERIFY(!lista->editor());
        // Resolution 1 is now 1001..1999 and active, and resolution 2 was deactivated by the
        // server.
        QTRY_COMPARE(filas(lista->vsData), (QStringList{QStringLiteral("1|1,001|1,999|01-01-2025|31-12-2025|1"),
                                                        QStringLiteral("2|2,001|3,000|01-01-2026|31-12-2026|0")}));
    }

    // A resolution under which a note was issued opens with "Grabar" disabled.
    void conDocumentos()
    {
        // Note 2001 of NC falls within resolution 2's range of 2001..3000.
        srv->empresa(QStringLiteral("INSERT INTO CXC_DOCUMENTOS (CXC_Transaccion, Numero, Tipo, IdCliente, Fecha, Vence, IdMoneda, Valor, "
                                    "Saldo, FechaCrea) VALUES ('NC', 2001, 'A', '00001', '2026-02-01', '2026-02-01', 'GTQ', 10, 0, "
                                    "'2026-02-01 10:00:00')"));
        auto* lista = abrir();
        QTRY_COMPARE(lista->vsData->filas(), 3);
        // Row 2 is resolution 2.
        lista->vsData->setFilaActual(2, 2);
        auto* editor = editorCon(lista, "M");
        QVERIFY(editor);
        QCOMPARE(editor->Inicial->text(), QStringLiteral("2001"));
        QVERIFY(editor->opActiva->isChecked());
        // With a document issued under it, the editor opens with Grabar disabled.
        QVERIFY(!editor->btActualizar->isEnabled());
        QTest::mouseClick(editor->btRegresar, Qt::LeftButton);
        QTRY_VERIFY(lista->isEnabled());

        // Nor can it be deleted: the server says why, and the list stays.
        lista->vsData->setFilaActual(2, 2);
        srv->limpiarComandos();
        boton(lista, "E");
        // No answer is queued, so the deletion question goes ahead and the delete command is sent.
        // The refusal comes from the server.
        QCOMPARE(guardados(), QStringList{QStringLiteral("Exec zevSetSeriesFacturas @Opcion='07', @IdUsuario='cajero', @Resolucion='2', @Serie='NC'")});
        QCOMPARE(dialogos->ultimoTitulo(), QStringLiteral("Error"));
        QCOMPARE(dialogos->ultimoMensaje(), QStringLiteral("La resolucion 2 de la serie NC ya tiene documentos emitidos (el 2001): no se puede eliminar"));
        // The rows are unchanged: the header plus both resolutions.
        QCOMPARE(lista->vsData->filas(), 3);
    }

    // Deleting asks first: No sends nothing, Yes sends the delete and the list is read again.
    void eliminacion()
    {
        auto* lista = abrir();
        QTRY_COMPARE(lista->vsData->filas(), 3);
        // Row 1 is resolution 1.
        lista->vsData->setFilaActual(1, 3);
        srv->limpiarComandos();
        // No is queued for the "Eliminar?" question, so this first press must send nothing.
        dialogos->respuestas.enqueue(ServicioDialogos::No);
        boton(lista, "E");
        QCOMPARE(dialogos->ultimoTitulo(), QStringLiteral("Eliminar?"));
        QCOMPARE(dialogos->ultimoMensaje(), QStringLiteral("Desea eliminar la resolucion 1"));
        QCOMPARE(dialogos->mensajes().value(0).icono, ServicioDialogos::Icono::Pregunta);
        QCOMPARE(srv->comandos(), QStringList());

        // With no answer queued, this second press goes ahead.
        boton(lista, "E");
        QCOMPARE(srv->comandos().value(0), QStringLiteral("Exec zevSetSeriesFacturas @Opcion='07', @IdUsuario='cajero', @Resolucion='1', @Serie='NC'"));
        // After the delete the list is read again with the same command it opened with.
        QCOMPARE(srv->comandos().value(1), QStringLiteral("Exec zevGetSeriesFacturas @Opcion='15', @Serie='NC', @Tipo='N'"));
        // Only resolution 2 is left.
        QCOMPARE(filas(lista->vsData), QStringList{QStringLiteral("2|2,001|3,000|01-01-2026|31-12-2026|1")});
    }
};

// The test class is declared in this .cpp with Q_OBJECT, so the moc output included below is
// needed for its slots to run.
QTEST_MAIN(TstResoluciones)
#include "tst_resoluciones.moc"
