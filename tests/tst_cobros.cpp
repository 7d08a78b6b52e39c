// The collector's day as he works it: the route coloured by state, a client's debt with the
// overdue documents in light red, a call recorded, and the three collection reports.
#include "DialogosPrueba.h"
#include "Pruebas.h"
#include "ReciboPrueba.h"
#include "ServidorPrueba.h"
#include "app/AppState.h"
#include "collections/frmMov_Cobros.h"
#include "collections/frmMov_CobrosDetalle.h"
#include "collections/frmMov_CobrosLlamada.h"
#include "collections/frmRep_CobrosConfirmados.h"
#include "collections/frmRep_Llamadas.h"
#include "collections/frmRep_RutaMensajeros.h"
#include "kit/Grilla.h"
#include "layouts/motor/Documento.h"
#include "layouts/motor/Pintor.h"
#include "layouts/vista/VistaPrevia.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

// Each private slot below is a test function; QtTest runs init before and cleanup after every one,
// so each test starts with a freshly seeded server, a reset global state and no open windows.
class TstCobros : public QObject {
    Q_OBJECT
    std::unique_ptr<ServidorPrueba> srv;
    // Collects the messages the screens show instead of displaying them; created after the server
    // in init and destroyed before it in cleanup.
    std::unique_ptr<DialogosPrueba> dialogos;

    // Opens a screen of type T and waits until it is the active window, so key and mouse events
    // sent right after it reach it.
    template <class T>
    T* abrir()
    {
        auto* p = new T;
        // Qt deletes the window when it closes, so a pointer kept after close() or Esc dangles;
        // the tests watch such windows through QPointer.
        p->setAttribute(Qt::WA_DeleteOnClose);
        p->show();
        FALLAR_SI_NO(QTest::qWaitForWindowActive(p), "the screen did not become active");
        return p;
    }
    // The route of a date with the whole portfolio or not.
    frmMov_Cobros* ruta(const QDate& fecha, bool todos = false)
    {
        // Setting the date and the checkbox loads nothing by itself; the click on cFiltro is what
        // sends the route's command and fills the grid.
        auto* r = abrir<frmMov_Cobros>();
        r->tFecha->setDate(fecha);
        r->Todos->setChecked(todos);
        QTest::mouseClick(r->cFiltro, Qt::LeftButton);
        return r;
    }
    // Row 0 is the grid's header (an empty route has filas() == 1), so the search starts at row 1;
    // column 1 holds the client code and -1 means no row matched.
    static int filaDe(Grilla* g, const QString& codigo)
    {
        for (int f = 1; f < g->filas(); ++f)
            if (g->texto(f, 1) == codigo)
                return f;
        return -1;
    }
    // The debt detail of a client of the route, opened with Enter.
    frmMov_CobrosDetalle* detalle(frmMov_Cobros* r, const QString& codigo)
    {
        const int fila = filaDe(r->vsData, codigo);
        // A result of 0 or -1 both mean the code was not found, since row 0 is the header.
        FALLAR_SI_NO(fila > 0, "the client is not on the route");
        // Focus must be on the grid before the key click, and the current row set, because Enter
        // opens the detail of whichever row is current.
        r->vsData->setFocus();
        r->vsData->setFilaActual(fila, 1);
        QTest::keyClick(r->vsData, Qt::Key_Return);
        // The route keeps a handle to the detail it opened, which is how the test reaches that
        // window.
        frmMov_CobrosDetalle* d = r->detalle();
        FALLAR_SI_NO(d && QTest::qWaitForWindowActive(d), "the detail did not open");
        return d;
    }
    // The call dialog of the detail.
    frmMov_CobrosLlamada* llamada(frmMov_CobrosDetalle* d)
    {
        QTest::mouseClick(d->cLlamadas, Qt::LeftButton);
        // As with the route, the detail exposes the call dialog it opened through llamada().
        frmMov_CobrosLlamada* l = d->llamada();
        FALLAR_SI_NO(l && QTest::qWaitForWindowActive(l), "the call dialog did not open");
        return l;
    }
    static void elegirResultado(frmMov_CobrosLlamada* l, int fila)
    {
        l->cbResultante->setCurrentIndex(fila);
        // setCurrentIndex alone does not emit activated, which Qt emits only for user choices;
        // emitting it by hand runs the dialog's reaction, such as enabling the amount and
        // messenger.
        emit l->cbResultante->activated(fila);
    }
    // The preview's text once its document is complete.
    static QString textoDelInforme(Motor::VistaPrevia* vista)
    {
        // The preview builds its document asynchronously; qWaitFor polls until the completo flag
        // is set or the default timeout runs out.
        FALLAR_SI_NO(QTest::qWaitFor([vista] { return vista->documento().completo; }), "the report did not finish");
        // Only page 0's texts are joined, so the contains checks later cover what fits on the
        // first page.
        return vista->documento().textos(0).join(QLatin1Char('|'));
    }

private slots:
    void init()
    {
        // Replacing the whole AppState clears anything a previous test left; the user set here is
        // what the route sends as @IDCOBRADOR.
        App() = AppState{};
        App().UsuarioActual = QStringLiteral("cobrador");
        App().NombreEmpresa = QStringLiteral("Distribuidora Prueba, S.A.");
        srv = std::make_unique<ServidorPrueba>();
        // Both seeders fill the server before the LLAMADAS rows below, which refer to clients
        // 00001 and 00002 and messenger 1.
        SembrarRecibos(*srv);
        SembrarCobros(*srv);
        // The states of 2026-12-07: 00001 confirmed a payment for that date; 00002 asked to be
        // called that day.
        srv->empresa(QStringLiteral(
            "INSERT INTO LLAMADAS (IdCliente, Usuario, Fecha, Notas, Resultado, Fecha_Resultado, IdMoneda, Monto, IdMensajero) VALUES "
            "('00001', 'cobrador', '2026-12-03 10:00:00', 'Confirma pago, pasar a recoger', 'c', '2026-12-07', 'GTQ', 300, 1),"
            "('00002', 'cobrador', '2026-12-04 16:00:00', 'Pide que se le llame el lunes', 'b', '2026-12-07', 'GTQ', 0, 0);"));
        // The message collector is created after the server and the seed data exist.
        dialogos = std::make_unique<DialogosPrueba>();
    }
    void cleanup()
    {
        // Windows are closed first, while the server and message collector they may still use are
        // alive; the reverse order of the members is kept on teardown.
        CerrarVentanas();
        dialogos.reset();
        srv.reset();
    }

    // The route's commands with their exact spacing and the currency's filling blanks, the rows
    // coloured by state, and the search; Enter on an empty route does nothing.
    void rutaYBusqueda()
    {
        // Untouched, the route shows today, the currency code padded with blanks to five
        // characters, and only the header row.
        auto* r = abrir<frmMov_Cobros>();
        QCOMPARE(r->windowTitle(), QStringLiteral("Cobros"));
        QCOMPARE(r->tFecha->date(), QDate::currentDate());
        QCOMPARE(r->tMoneda->currentText().left(5), QStringLiteral("GTQ  "));
        QCOMPARE(r->vsData->filas(), 1);
        r->vsData->setFocus();
        // Enter on a route with no client rows must not open any detail.
        QTest::keyClick(r->vsData, Qt::Key_Return);
        QVERIFY(!r->detalle());

        r->tFecha->setDate(QDate(2026, 12, 7));
        r->Todos->setChecked(true);
        // Clearing the log first makes the comparison exact: the single command is the one
        // produced by the click.
        srv->limpiarComandos();
        QTest::mouseClick(r->cFiltro, Qt::LeftButton);
        QCOMPARE(srv->comandos(), QStringList{"Exec zevGetClientes @OPCION='M',@FECHA = '2026-12-07',@TODOS = 'S',@SINDIA = 'N',"
                                              "@IDMONEDA='GTQ  ',@IDCOBRADOR = 'cobrador'"});
        // Four rows means the header plus three clients for that date.
        QCOMPARE(r->vsData->filas(), 4);
        const int esquina = filaDe(r->vsData, QStringLiteral("00001"));
        QCOMPARE(r->vsData->texto(esquina, 2), QStringLiteral("TIENDA LA ESQUINA"));
        QCOMPARE(r->vsData->texto(esquina, 3), QStringLiteral("Doña Marta"));
        QCOMPARE(r->vsData->texto(esquina, 4), QStringLiteral("2222-1111"));
        // Every data column of a row takes its state colour: 00001's 'c' call (payment confirmed)
        // in orange, 00002's 'b' call (call back) in cyan, and 00004, with no call, uncoloured,
        // which shows as an invalid QColor.
        for (int c = 1; c <= 4; ++c) {
            QCOMPARE(r->vsData->colorCelda(esquina, c), QColor(0xFF, 0x80, 0x00));
            QCOMPARE(r->vsData->colorCelda(filaDe(r->vsData, QStringLiteral("00002")), c), QColor(0x00, 0xFF, 0xFF));
            QVERIFY(!r->vsData->colorCelda(filaDe(r->vsData, QStringLiteral("00004")), c).isValid());
        }

        r->Todos->setChecked(false);
        srv->limpiarComandos();
        r->Consulta->setFocus();
        // The apostrophe tests quoting: the search sends O''sol, with the quote doubled inside the
        // SQL literal.
        QTest::keyClicks(r->Consulta, QStringLiteral("O'sol"));
        QTest::keyClick(r->Consulta, Qt::Key_Return);
        QCOMPARE(srv->comandos(), QStringList{"Exec zevGetClientes @OPCION='02',@Consulta='O''sol',@FECHA = '2026-12-07',@TODOS = 'N',"
                                              "@SINDIA = 'N',@IDMONEDA='GTQ  ',@IDCOBRADOR = 'cobrador'"});
        // Nothing matches, so only the header row is left; no message is shown for an empty search
        // either.
        QCOMPARE(r->vsData->filas(), 1);
        QVERIFY(dialogos->mensajes().isEmpty());
    }

    // The debt detail: documents due on or before the route's date in light red and in the
    // overdue total; the call log with the selected note in full; a later date for the route
    // changes the next detail without reloading the route.
    void detalleDeDeuda()
    {
        // Opening the detail of 00001 sends two commands: the open documents in the route's
        // currency (OPCION='N') and the call log (OPCION='O').
        frmMov_Cobros* r = ruta(QDate(2026, 12, 4), true);
        srv->limpiarComandos();
        frmMov_CobrosDetalle* d = detalle(r, QStringLiteral("00001"));
        QCOMPARE(srv->comandos(), (QStringList{"Exec zevGetClientes @OPCION='N',@IDCLIENTE='00001', @IDMONEDA='GTQ'",
                                               "Exec zevGetClientes @OPCION='O', @IDCLIENTE='00001'"}));
        // The route stays disabled while its detail is open, so only one detail is worked at a
        // time.
        QVERIFY(!r->isEnabled());
        QCOMPARE(d->Tag, QStringLiteral("00001"));
        QCOMPARE(d->CLIENTE->text(), QStringLiteral("00001 - TIENDA LA ESQUINA"));
        QCOMPARE(d->PAGOS->text(), QStringLiteral("Doña Marta"));
        QCOMPARE(d->vsData->filas(), 3);
        QCOMPARE(d->vsData->texto(1, 1), QStringLiteral("FA - FACTURAS SERIE A"));
        QCOMPARE(d->vsData->texto(1, 4), QStringLiteral("31-Oct-2026"));
        QCOMPARE(d->vsData->texto(1, 7), QStringLiteral("800.00"));
        // Due 31-Oct-2026, on or before the route's 4 Dec, so column 8 is painted light red.
        QCOMPARE(d->vsData->colorCelda(1, 8), QColor(0xFF, 0xC0, 0xC0));
        QVERIFY(!d->vsData->colorCelda(2, 1).isValid()); // due 05-Dec-2026, after the 4th
        // TOTALV sums only the overdue amounts (800.00); TOTALT sums every open document: 800.00
        // plus the 120.00 of the second one due 5 Dec gives 920.00.
        QCOMPARE(d->TOTALV->text(), QStringLiteral("800.00"));
        QCOMPARE(d->TOTALT->text(), QStringLiteral("920.00"));
        QCOMPARE(d->lvData->topLevelItemCount(), 1);
        QCOMPARE(d->lvData->topLevelItem(0)->text(2), QStringLiteral("cobrador"));
        // Clicking the call's row puts its full note into the Detalle box; the list column may
        // show it cut short.
        QTest::mouseClick(d->lvData->viewport(), Qt::LeftButton, {}, d->lvData->visualItemRect(d->lvData->topLevelItem(0)).center());
        QCOMPARE(d->Detalle->toPlainText(), QStringLiteral("Confirma pago, pasar a recoger"));

        // Esc gives the route back as it was.
        QPointer<frmMov_CobrosDetalle> abierto = d;
        // Esc must close the detail and re-enable the route without asking the server for the
        // route again.
        srv->limpiarComandos();
        QTest::keyClick(d, Qt::Key_Escape);
        QTRY_VERIFY(!abierto);
        QTRY_VERIFY(r->isEnabled());
        // No OPCION='M' command after closing proves the route was not reloaded.
        QVERIFY(srv->comandosCon(QStringLiteral("@OPCION='M'")).isEmpty());

        // Due on the working date itself: overdue.
        r->tFecha->setDate(QDate(2026, 12, 5));
        // Only the date was changed, without pressing cFiltro; the detail still uses it, so the
        // document due 5 Dec now counts as overdue and TOTALV rises to 920.00.
        d = detalle(r, QStringLiteral("00001"));
        QCOMPARE(d->vsData->colorCelda(2, 1), QColor(0xFF, 0xC0, 0xC0));
        QCOMPARE(d->TOTALV->text(), QStringLiteral("920.00"));
        // Closing the detail the ordinary way re-enables the route just like Esc.
        d->close();
        QTRY_VERIFY(r->isEnabled());
        // No open documents: an empty grid and both totals 0.00.
        d = detalle(r, QStringLiteral("00004"));
        // Client 00004 has no open documents: just the header row and both totals formatted as
        // 0.00.
        QCOMPARE(d->vsData->filas(), 1);
        QCOMPARE(d->TOTALV->text(), QStringLiteral("0.00"));
        QCOMPARE(d->TOTALT->text(), QStringLiteral("0.00"));
    }

    // The call dialog: its checks in order, the amount and messenger only for a confirmation,
    // the command as sent, and the detail read again with the new call.
    void nuevaLlamada()
    {
        // While the call dialog is open its detail is disabled, the same way the route is while a
        // detail is open.
        frmMov_CobrosDetalle* d = detalle(ruta(QDate(2026, 12, 7), true), QStringLiteral("00002"));
        frmMov_CobrosLlamada* l = llamada(d);
        QVERIFY(!d->isEnabled());
        QCOMPARE(l->cbResultante->currentText(), QStringLiteral("a.- No se logro contactar al cliente"));
        // No messenger is selected at first, and amount and messenger stay disabled until the
        // outcome is a confirmation.
        QCOMPARE(l->cbMensajero->currentIndex(), -1);
        // Messenger 0 is the entry for clients who come to pay themselves; the list is loaded with
        // zevGetMensajeros @OPCION = 'A'.
        QCOMPARE(l->cbMensajero->itemText(0), QStringLiteral("    0 - CLIENTE VENDRA A EFECTUAR PAGO"));
        QCOMPARE(l->cbMensajero->itemText(1), QStringLiteral("    1 - JOSE GIRON"));
        QVERIFY(!l->Monto->isEnabled());
        QVERIFY(!l->cbMensajero->isEnabled());
        QCOMPARE(srv->comandosCon(QStringLiteral("zevGetMensajeros")).value(0), QStringLiteral("Exec zevGetMensajeros @OPCION = 'A'"));

        // The checks run in order: notes first, then the follow-up date, then the amount.
        QTest::mouseClick(l->btActualizar, Qt::LeftButton);
        QCOMPARE(dialogos->ultimoMensaje(), QStringLiteral("El campo notas no puede quedar en blanco"));
        l->Notas->setFocus();
        QTest::keyClicks(l->Notas, QStringLiteral("Dice O'Brien que paga el lunes"));
        // Yesterday is rejected; today passes, since the rule is greater than or equal to today.
        l->FSeguimiento->setDate(QDate::currentDate().addDays(-1));
        QTest::mouseClick(l->btActualizar, Qt::LeftButton);
        QCOMPARE(dialogos->ultimoMensaje(), QStringLiteral("La fecha de seguimiento debe ser mayor o igual a la de hoy"));
        l->FSeguimiento->setDate(QDate::currentDate());

        // Index 2 is outcome "c", the confirmation: it enables the amount and preselects messenger
        // 0.
        elegirResultado(l, 2);
        QVERIFY(l->Monto->isEnabled());
        QCOMPARE(l->cbMensajero->currentIndex(), 0);
        srv->limpiarComandos();
        // The missing amount stops the save: no zevSetClientes command goes out.
        QTest::mouseClick(l->btActualizar, Qt::LeftButton);
        QCOMPARE(dialogos->ultimoMensaje(), QStringLiteral("Debe ingresar el monto confirmado"));
        QVERIFY(srv->comandosCon(QStringLiteral("zevSetClientes")).isEmpty());
        l->Monto->setFocus();
        l->Monto->selectAll();
        // The amount is typed with a thousands separator and keeps that text after leaving the
        // field.
        QTest::keyClicks(l->Monto, QStringLiteral("1,500.50"));
        QTest::keyClick(l->Monto, Qt::Key_Tab);
        QCOMPARE(l->Monto->text(), QStringLiteral("1,500.50"));

        QPointer<frmMov_CobrosLlamada> abierta = l;
        QTest::mouseClick(l->btActualizar, Qt::LeftButton);
        const QString hoy = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
        // The note's quote is doubled, the amount is sent as a plain number (1,500.50 becomes
        // 1500.5), and FECHA_RESULTADO is the follow-up date, today here.
        QCOMPARE(srv->comandosCon(QStringLiteral("zevSetClientes")),
                 QStringList{QStringLiteral("Exec zevSetClientes @OPCION='E',@IDCLIENTE='00002',@USUARIO='cobrador',"
                                            "@NOTAS='Dice O''Brien que paga el lunes',@RESULTADO='c',@FECHA_RESULTADO='%1',"
                                            "@IDMONEDA='GTQ',@MONTO=1500.5,@IDMENSAJERO=0")
                                 .arg(hoy)});
        // Saving closes the dialog; the detail then reloads its log, and the newest call is listed
        // first.
        QTRY_VERIFY(!abierta);
        // The detail comes back and lists the call.
        QTRY_COMPARE(d->lvData->topLevelItemCount(), 2);
        QCOMPARE(d->lvData->topLevelItem(0)->text(0), QStringLiteral("Dice O'Brien que paga el lunes"));

        // Outcome "a" after "c": no amount, the messenger still sent as chosen.
        l = llamada(d);
        // Notes made only of blanks still get the command sent, as the check below shows.
        l->Notas->setPlainText(QStringLiteral("   "));
        elegirResultado(l, 2);
        // Messenger 2 is chosen while the outcome is "c"; switching back to "a" resets the amount
        // to 0.00 but leaves the chosen messenger, which is still sent.
        l->cbMensajero->setCurrentIndex(2);
        elegirResultado(l, 0);
        QCOMPARE(l->Monto->text(), QStringLiteral("0.00"));
        srv->limpiarComandos();
        QTest::mouseClick(l->btActualizar, Qt::LeftButton);
        QVERIFY2(srv->comandosCon(QStringLiteral("zevSetClientes")).value(0).endsWith(QLatin1String("@RESULTADO='a',@FECHA_RESULTADO='") + hoy +
                                                                                  QLatin1String("',@IDMONEDA='GTQ',@MONTO=0,@IDMENSAJERO=2")),
                 qPrintable(srv->comandosCon(QStringLiteral("zevSetClientes")).value(0)));
    }

    // A call from the keyboard alone: Tab leaves the debt's grid and reaches "Nueva Llamada",
    // Enter opens the call; the notes are typed, Enter moves on, Tab reaches "Grabar" and Enter
    // stores it.
    void llamadaConTeclado()
    {
        frmMov_CobrosDetalle* d = detalle(ruta(QDate(2026, 12, 7), true), QStringLiteral("00002"));
        d->vsData->setFocus();
        // Presses Tab from whatever widget has focus, at most 20 times, and reports whether the
        // target got focus; the limit keeps a focus loop from spinning forever.
        auto tabHasta = [](QWidget* destino) {
            for (int i = 0; i < 20 && QApplication::focusWidget() != destino; ++i)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            return QApplication::focusWidget() == destino;
        };
        QVERIFY(tabHasta(d->cLlamadas));
        QTest::keyClick(d->cLlamadas, Qt::Key_Return);
        frmMov_CobrosLlamada* l = d->llamada();
        QVERIFY(l && QTest::qWaitForWindowActive(l));
        QVERIFY(tabHasta(l->Notas));
        QTest::keyClicks(l->Notas, QStringLiteral("Pagara el viernes"));
        // Enter in the notes moves focus on and adds no line break to the text.
        QTest::keyClick(l->Notas, Qt::Key_Return);
        QVERIFY(QApplication::focusWidget() != l->Notas);
        QCOMPARE(l->Notas->toPlainText(), QStringLiteral("Pagara el viernes"));
        QVERIFY(tabHasta(l->btActualizar));
        srv->limpiarComandos();
        // Enter on the focused Grabar button saves exactly once, the same as a click.
        QTest::keyClick(l->btActualizar, Qt::Key_Return);
        QCOMPARE(srv->comandosCon(QStringLiteral("zevSetClientes")).size(), 1);
        QVERIFY(srv->comandosCon(QStringLiteral("zevSetClientes")).value(0).contains(QLatin1String("@NOTAS='Pagara el viernes'")));
        QTRY_COMPARE(d->lvData->topLevelItemCount(), 2);
    }

    // A long note on the messenger's route goes on in further lines inside its column, broken
    // between words, the next client below it; none of it is lost.
    void notasLargasEnLaRuta()
    {
        // The note has no apostrophe, so it can be placed straight into the SQL literal below.
        const QString nota = QStringLiteral("El encargado no estaba, la señora de caja dice que dejó el cheque firmado con el "
                                            "guardia de la entrada y que si no lo encuentran pagará el viernes sin falta");
        srv->empresa(QStringLiteral("UPDATE LLAMADAS SET Notas = '%1' WHERE IdCliente = '00001'").arg(nota));
        auto* mensajeros = abrir<frmRep_RutaMensajeros>();
        mensajeros->tFecha->setDate(QDate(2026, 12, 7));
        // Messenger 1 is the one on 00001's confirmed call, so this route includes the long note.
        mensajeros->cbMensajero->setCurrentIndex(1);
        QTest::mouseClick(mensajeros->btImprimir, Qt::LeftButton);
        auto* vista = VentanaVisible<Motor::VistaPrevia>();
        QVERIFY(vista);
        QTRY_VERIFY(vista->documento().completo);
        const Motor::Documento& d = vista->documento();
        // Each line the note was broken into is a separate item named NOTAS on page 0.
        const QList<Motor::ItemPagina> lineas = d.items(0, QStringLiteral("NOTAS"));
        QVERIFY2(lineas.size() >= 3, qPrintable(QString::number(lineas.size())));
        QStringList textos;
        // A 1x1 image set to 72 dots per inch (72 / 0.0254 ≈ 2835 dots per metre) makes the font
        // metrics come out in points, the unit of the layout boxes.
        QImage puntos(1, 1, QImage::Format_RGB32);
        puntos.setDotsPerMeterX(qRound(72 / 0.0254));
        puntos.setDotsPerMeterY(qRound(72 / 0.0254));
        qreal abajo = 0;
        for (const Motor::ItemPagina& l : lineas) {
            textos << l.texto;
            const QFontMetricsF m(Motor::FuenteInforme(&puntos, l.tamano, l.negrita), &puntos);
            // Each line measured in the report's font must fit its box width, so no line spills
            // past the column.
            QVERIFY2(m.horizontalAdvance(l.texto) <= l.caja.width(), qPrintable(l.texto));
            // Each line's bottom lies below the previous one's, which puts every line after the
            // previous one, down the page.
            QVERIFY(l.caja.top() > abajo - l.caja.height());
            abajo = l.caja.bottom();
        }
        // Joining the lines with single spaces gives back the exact note, so the breaks fell only
        // between words and no text was dropped.
        QCOMPARE(textos.join(QLatin1Char(' ')), nota);
        QVERIFY(textos.last().endsWith(QStringLiteral("pagará el viernes sin falta")));
        // The row's band holds every line: its background reaches the last one.
        for (const Motor::ItemPagina& it : d.paginas[0].items)
            if (it.tipo == Motor::ItemPagina::Tipo::Fondo && it.caja.top() <= lineas.first().caja.top() + 0.1 &&
                it.caja.bottom() >= lineas.first().caja.bottom() - 0.1)
                QVERIFY(it.caja.bottom() >= lineas.last().caja.center().y());
    }

    // The three reports: their commands (the currency without its blanks, messenger 0 for the
    // clients who come to pay) and what they print.
    void reportes()
    {
        // The confirmed-payments report sends OPCION='P' with the currency trimmed to 'GTQ',
        // unlike the route's padded 'GTQ  '.
        auto* confirmados = abrir<frmRep_CobrosConfirmados>();
        confirmados->tFecha->setDate(QDate(2026, 12, 7));
        srv->limpiarComandos();
        QTest::mouseClick(confirmados->btImprimir, Qt::LeftButton);
        QCOMPARE(srv->comandos().value(0), QStringLiteral("Exec zevGetClientes @FECHA='2026-12-07', @IDMONEDA='GTQ', @OPCION='P'"));
        auto* vista = VentanaVisible<Motor::VistaPrevia>();
        QVERIFY(vista);
        QString texto = textoDelInforme(vista);
        // The strings are expected exactly as the report prints them.
        for (const char* esperado : {"REPORDE DE COBROS CONFIRMADOS", "Distribuidora Prueba, S.A.", "00001", "TIENDA LA ESQUINA",
                                     "FECHA CONFIRMA", "Confirma pago, pasar a recoger", "300.00", "TOTAL CONFIRMADO", "cobrador"})
            QVERIFY2(texto.contains(QString::fromUtf8(esperado)), esperado);
        vista->close();

        auto* llamadas = abrir<frmRep_Llamadas>();
        llamadas->tFecha->setDate(QDate(2026, 12, 4));
        srv->limpiarComandos();
        QTest::mouseClick(llamadas->btImprimir, Qt::LeftButton);
        // The calls report sends only the date and OPCION='Q', with no currency.
        QCOMPARE(srv->comandos().value(0), QStringLiteral("Exec zevGetClientes @FECHA='2026-12-04', @OPCION='Q'"));
        vista = VentanaVisible<Motor::VistaPrevia>();
        QVERIFY(vista);
        texto = textoDelInforme(vista);
        for (const char* esperado : {"REPORDE DE LLAMADAS", "RESULTADO DE LLAMADA", "00002 - ABARROTERIA EL SOL",
                                     "b.- Cliente pidio que se le llamara en la fecha de seguimiento", "Pide que se le llame el lunes"})
            QVERIFY2(texto.contains(QString::fromUtf8(esperado)), esperado);
        vista->close();

        auto* mensajeros = abrir<frmRep_RutaMensajeros>();
        // The messenger report opens on messenger 0, the clients who come to pay.
        QCOMPARE(mensajeros->cbMensajero->currentText(), QStringLiteral("    0 - CLIENTE VENDRA A EFECTUAR PAGO"));
        mensajeros->tFecha->setDate(QDate(2026, 12, 7));
        srv->limpiarComandos();
        QTest::mouseClick(mensajeros->btImprimir, Qt::LeftButton);
        QCOMPARE(srv->comandos().value(0), QStringLiteral("Exec zevGetClientes @FECHA='2026-12-07', @IDMENSAJERO=0, @OPCION='R'"));
        // The preview of messenger 0's route is closed so the next VentanaVisible finds the new
        // one.
        VentanaVisible<Motor::VistaPrevia>()->close();
        mensajeros->cbMensajero->setCurrentIndex(1);
        srv->limpiarComandos();
        QTest::mouseClick(mensajeros->btImprimir, Qt::LeftButton);
        QCOMPARE(srv->comandos().value(0), QStringLiteral("Exec zevGetClientes @FECHA='2026-12-07', @IDMENSAJERO=1, @OPCION='R'"));
        vista = VentanaVisible<Motor::VistaPrevia>();
        QVERIFY(vista);
        texto = textoDelInforme(vista);
        for (const char* esperado : {"RUTA DE MENSAJERO", "1 - JOSE GIRON", "TIENDA LA ESQUINA", "5a. Calle 3-20 Zona 1", "Doña Marta", "300.00",
                                     "ENCARGADO DE PAGOS"})
            QVERIFY2(texto.contains(QString::fromUtf8(esperado)), esperado);
        // Landscape.
        QVERIFY(vista->documento().formato.fullRectPoints().width() > vista->documento().formato.fullRectPoints().height());

        // The same route as a PDF reads right.
        QTemporaryDir dir;
        // Setting COBROS_PDF_RUTA keeps the PDF at that path; otherwise it is written into the
        // temporary directory, which is removed when the test ends.
        const QString pdf = qEnvironmentVariableIsSet("COBROS_PDF_RUTA") ? qEnvironmentVariable("COBROS_PDF_RUTA")
                                                                         : dir.filePath(QStringLiteral("ruta.pdf"));
        QString error;
        QVERIFY2(Motor::GuardarPdf(vista->documento(), pdf, &error), qPrintable(error));
        QProcess pdftotext;
        // Needs the pdftotext tool on the PATH; -layout keeps each line's words together, and "-"
        // sends the text to standard output.
        pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        // Waits up to 30 seconds for the tool to finish before reading its output.
        QVERIFY(pdftotext.waitForFinished(30000));
        const QString textoPdf = QString::fromUtf8(pdftotext.readAllStandardOutput());
        for (const char* esperado : {"RUTA DE MENSAJERO", "TIENDA LA ESQUINA", "300.00"})
            QVERIFY2(textoPdf.contains(QString::fromUtf8(esperado)), esperado);
    }
};

// Creates the application object the widget tests need and runs every private slot of TstCobros.
QTEST_MAIN(TstCobros)
#include "tst_cobros.moc"
