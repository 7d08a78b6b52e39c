// The cash receipt screen worked as a cashier works it: series and number, header, cash and
// cheque lines, saving, applying to documents and printing, against the embedded server.
#include "DialogosPrueba.h"
#include "Pruebas.h"
#include "ReciboPrueba.h"
#include "ServidorPrueba.h"
#include "app/AppState.h"
#include "kit/ComboMultiple.h"
#include "kit/Controles.h"
#include "kit/Grilla.h"
#include "kit/Operacion.h"
#include "layouts/arReciboDozezazezi.h"
#include "layouts/motor/Documento.h"
#include "layouts/motor/Informe.h"
#include "layouts/motor/Pintor.h"
#include "layouts/vista/VistaPrevia.h"
#include "receipts/frmMov_Recibos.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTabWidget>
#include <QtTest>

// Each test slot starts from a fresh AppState with selling currency GTQ, a server seeded by
// SembrarRecibos, and a new DialogosPrueba that records the messages shown and answers questions
// from its queue.
class TstRecibos : public QObject {
    Q_OBJECT
    std::unique_ptr<ServidorPrueba> srv;
    std::unique_ptr<DialogosPrueba> dialogos;

    // UsuarioActual is set before the form is built because the series offered depend on it (see
    // seriesSegunUsuario); waiting for the window to become active matters because the tests drive
    // keyboard focus, and leaving a box with Tab needs a focused window.
    frmMov_Recibos* abrir(const QString& usuario = QStringLiteral("cajero"))
    {
        App().UsuarioActual = usuario;
        auto* f = new frmMov_Recibos;
        f->setAttribute(Qt::WA_DeleteOnClose);
        f->show();
        FALLAR_SI_NO(QTest::qWaitForWindowActive(f), "the receipt screen did not become active");
        return f;
    }
    // Tab moves focus out of the box, which sets off the form's leave handling, such as the number
    // and client lookups and the reformatting of amounts.
    static void salirDe(QWidget* w) { QTest::keyClick(w, Qt::Key_Tab); }
    // Select-all plus Delete empties the box through key events, and keyClicks types one key at a
    // time, so the box's input filters apply as they do for a cashier.
    static void escribir(QLineEdit* caja, const QString& texto)
    {
        caja->setFocus();
        caja->selectAll();
        QTest::keyClick(caja, Qt::Key_Delete);
        QTest::keyClicks(caja, texto);
    }
    // Picks a series and leaves the number box with `numero` typed: the server hands out or
    // checks the number and the receipt is loaded.
    void elegirRecibo(frmMov_Recibos* f, int serie, const QString& numero = QString())
    {
        f->Cxc_Transaccion->setFocus();
        // Picking the series clears Numero (see numeroNuevo); the clear below also removes
        // anything still left.
        f->Cxc_Transaccion->elegirFila(serie);
        f->Numero->setFocus();
        // What leaving the series queued runs now, as it would before the cashier's next key.
        QCoreApplication::processEvents();
        // With an empty number, leaving the box asks the server for the next one (option '09');
        // with a typed number, that number is checked.
        f->Numero->clear();
        QTest::keyClicks(f->Numero, numero);
        salirDe(f->Numero);
    }
    void cabecera(frmMov_Recibos* f, const QString& cliente = QStringLiteral("00001"))
    {
        // Leaving the code box looks the client up and fills in the name; Concepto row 0 is sent
        // as @Concepto='1'.
        escribir(f->IdCliente, cliente);
        salirDe(f->IdCliente);
        f->Concepto->elegirFila(0);
    }
    void lineaEfectivo(frmMov_Recibos* f, int moneda, const QString& valor, const QString& tasa)
    {
        // Tab 1 holds cash lines, tab 2 cheques and tab 3 the applications to documents, with the
        // header on tab 0; currency row 0 is GTQ (Quetzales) and row 1 USD.
        f->SSTab1->setCurrentIndex(1);
        f->IdMonedaEfe->elegirFila(moneda);
        escribir(f->ValorEfe, valor);
        salirDe(f->ValorEfe);
        // An empty tasa types no rate: for a line in the receipt's currency the form fills in
        // 1.00000 itself, and in any other currency the add is refused.
        if (!tasa.isEmpty()) {
            escribir(f->TasaEfe, tasa);
            salirDe(f->TasaEfe);
        }
        // What leaving the amount queued (the jump to "+") runs before the cashier's next key.
        QCoreApplication::processEvents();
        QTest::mouseClick(f->EfeAdd, Qt::LeftButton);
    }
    void lineaCheque(frmMov_Recibos* f, int banco, const QString& numero, int moneda, const QString& valor, const QString& tasa)
    {
        f->SSTab1->setCurrentIndex(2);
        // A negative banco leaves the bank unpicked, which lineasRechazadas uses to reach the
        // missing-bank message; bank row 0 is "Banco Industrial".
        if (banco >= 0)
            f->BancoSistema->elegirFila(banco);
        escribir(f->NumeroCh, numero);
        f->IdMonedaCh->elegirFila(moneda);
        escribir(f->ValorCh, valor);
        salirDe(f->ValorCh);
        if (!tasa.isEmpty()) {
            escribir(f->TasaCh, tasa);
            salirDe(f->TasaCh);
        }
        QCoreApplication::processEvents();
        QTest::mouseClick(f->chAdd, Qt::LeftButton);
    }
    // A stored receipt of `valor` quetzales in cash for client 00001, shown on the screen.
    frmMov_Recibos* reciboGuardado(const QString& valor)
    {
        // Series 0 is RC; with the number left empty, the first receipt gets 101 from the seeded
        // server.
        frmMov_Recibos* f = abrir();
        elegirRecibo(f, 0);
        cabecera(f);
        lineaEfectivo(f, 0, valor, QString());
        QTest::mouseClick(f->btActualizar, Qt::LeftButton);
        return f;
    }

private slots:
    void init()
    {
        // Replacing AppState whole keeps RegistroNuevo and the user from one test out of the next;
        // MonedaVenta GTQ is what gives quetzal receipts a fixed accounting rate of 1.
        App() = AppState{};
        App().MonedaVenta = QStringLiteral("GTQ");
        srv = std::make_unique<ServidorPrueba>();
        SembrarRecibos(*srv);
        dialogos = std::make_unique<DialogosPrueba>();
    }
    void cleanup()
    {
        CerrarVentanas();
        dialogos.reset();
        srv.reset();
    }

    // "sys" and "tvesko" see every receipt series of the detailed form; anyone else (also
    // "SYS") only the series granted.
    void seriesSegunUsuario_data()
    {
        QTest::addColumn<QString>("usuario");
        QTest::addColumn<QStringList>("series");
        QTest::newRow("cajero") << "cajero" << QStringList{"RC-RECIBOS DE CAJA"};
        QTest::newRow("sys") << "sys" << QStringList{"RC-RECIBOS DE CAJA", "RD-RECIBOS EN DOLARES"};
        QTest::newRow("tvesko") << "tvesko" << QStringList{"RC-RECIBOS DE CAJA", "RD-RECIBOS EN DOLARES"};
        // The comparison is case-sensitive: "SYS" gets the granted-series query and has no series
        // granted, so the list is empty.
        QTest::newRow("SYS") << "SYS" << QStringList{};
    }
    void seriesSegunUsuario()
    {
        QFETCH(QString, usuario);
        QFETCH(QStringList, series);
        frmMov_Recibos* f = abrir(usuario);
        QStringList listadas;
        for (int i = 0; i < f->Cxc_Transaccion->count(); ++i)
            listadas << f->Cxc_Transaccion->itemText(i);
        QCOMPARE(listadas, series);
        // value(0) is the first command naming CXC_TRANSACCIONES, the query that filled the series
        // box.
        const QString comando = srv->comandosCon(QStringLiteral("CXC_TRANSACCIONES")).value(0);
        if (usuario == QLatin1String("sys") || usuario == QLatin1String("tvesko"))
            QCOMPARE(comando, QStringLiteral("SELECT CODIGO, CODIGO + '-' + DESCRIPCION AS DESCRIPCION FROM SISTEMA_ZEV.dbo.CXC_TRANSACCIONES "
                                             "WHERE TIPO2 = 'R' AND FORMA = 2 ORDER BY DESCRIPCION"));
        else
            QCOMPARE(comando, QStringLiteral("SELECT CODIGO, CODIGO + '-' + DESCRIPCION AS DESCRIPCION FROM SISTEMA_ZEV.dbo.CXC_TRANSACCIONES "
                                             "WHERE TIPO2 = 'R' AND CODIGO IN (SELECT CODIGO FROM Sistema_Zev.dbo.CXC_TRANSACCIONES_USUARIOS "
                                             "WHERE USUARIO='%1') AND FORMA = 2 ORDER BY DESCRIPCION").arg(usuario));
        // The BoletaString parameter is queried when the form opens, which is why boletaDeTexto
        // stores it before abrir.
        QCOMPARE(srv->comandosCon(QStringLiteral("zevGetParametro")).value(0), QStringLiteral("Exec zevGetParametro @Parametro='BoletaString'"));
        // Until a receipt is loaded, the cash tab and the applications tab are hidden and printing
        // is disabled.
        QVERIFY(!f->SSTab1->isTabVisible(1));
        QVERIFY(!f->SSTab1->isTabVisible(3));
        QVERIFY(!f->cImprimir->isEnabled());
    }

    // Picking a series clears the number; leaving the number empty asks the server for one;
    // a free number makes a new receipt.
    void numeroNuevo()
    {
        frmMov_Recibos* f = abrir();
        // A stale number, there to check that picking a series clears it.
        f->Numero->setText(QStringLiteral("55"));
        f->Cxc_Transaccion->elegirFila(0);
        QVERIFY(f->Numero->text().isEmpty());
        QCOMPARE(f->MonedaRecibo, QStringLiteral("GTQ"));
        QCOMPARE(f->Moneda->text(), QStringLiteral("GTQ"));
        // For a receipt in the selling currency the accounting rate is fixed at 1.00000 and
        // read-only; reciboEnDolares shows the other case.
        QCOMPARE(f->TasaConta->text(), QStringLiteral("1.00000"));
        QVERIFY(f->TasaConta->isReadOnly());
        srv->limpiarComandos();
        f->Numero->setFocus();
        salirDe(f->Numero);
        // Numero=0 asks for the next free number; the server answers 101, and the form then loads
        // 101 with option '02', which finds nothing stored and so starts a new receipt.
        QCOMPARE(srv->comandos().value(0), QStringLiteral("Exec zevGetCobrosRecibos @Opcion='09', @Cxc_Transaccion='RC', @Numero=0"));
        QCOMPARE(f->Numero->text(), QStringLiteral("101"));
        QVERIFY(srv->comandosCon(QStringLiteral("@Opcion='02'")).contains(
            QStringLiteral("Exec zevGetCobrosRecibos @Opcion='02', @Cxc_Transaccion='RC', @Numero=101")));
        QVERIFY(App().RegistroNuevo);
        // The applications tab stays hidden until the receipt is stored.
        QVERIFY(f->SSTab1->isTabVisible(1));
        QVERIFY(f->SSTab1->isTabVisible(2));
        QVERIFY(!f->SSTab1->isTabVisible(3));
        QVERIFY(f->btActualizar->isEnabled());
        QVERIFY(!f->cImprimir->isEnabled());
        QCOMPARE(f->Fecha->fecha(), QDate::currentDate());
        // The cash line currency defaults to the receipt's.
        QCOMPARE(f->IdMonedaEfe->tag(), QStringLiteral("GTQ"));
        QCOMPARE(f->IdMonedaEfe->texto(), QStringLiteral("Quetzales"));
    }

    // Lines in another currency: 100.00 × 7.50000 cash and a cheque of 50.00 × 7.60000 make a
    // receipt of 1,130.00 with 750 in cash and 50 in cheques (face value); saving sends the
    // header and one command per line, then shows the receipt as stored.
    void lineasYGrabar()
    {
        frmMov_Recibos* f = abrir();
        elegirRecibo(f, 0);
        cabecera(f);
        QCOMPARE(f->Cliente->text(), QStringLiteral("TIENDA LA ESQUINA"));
        escribir(f->Notas, QStringLiteral("Pago de O'Brien"));
        lineaEfectivo(f, 1, QStringLiteral("100"), QStringLiteral("7.5"));
        // Two rows: row 0 is the grid's header row and row 1 the new line, the same count rule as
        // the other grids in this file.
        QCOMPARE(f->vsEfectivo->filas(), 2);
        QCOMPARE(f->vsEfectivo->texto(1, 1), QStringLiteral("USD"));
        QCOMPARE(f->vsEfectivo->texto(1, 3), QStringLiteral("100.00"));
        QCOMPARE(f->vsEfectivo->texto(1, 4), QStringLiteral("7.50000"));
        // 100.00 × 7.50000 = 750.00 in the receipt's currency.
        QCOMPARE(f->vsEfectivo->texto(1, 5), QStringLiteral("750.00"));
        lineaCheque(f, 0, QStringLiteral("000123"), 1, QStringLiteral("50"), QStringLiteral("7.6"));
        QCOMPARE(f->vsCheques->filas(), 2);
        // Column 7 holds the converted cheque total: 50.00 × 7.60000 = 380.00.
        QCOMPARE(f->vsCheques->texto(1, 7), QStringLiteral("380.00"));
        // 750.00 + 380.00 = 1,130.00: Valor adds the converted totals, while TotalCheques keeps
        // the face value.
        QCOMPARE(f->Valor->text(), QStringLiteral("1,130.00"));
        QCOMPARE(f->TotalEfectivo, 750.0);
        QCOMPARE(f->TotalCheques, 50.0);
        lineaEfectivo(f, 0, QStringLiteral("20"), QString());
        // 1,130.00 + 20.00 at rate 1 = 1,150.00.
        QCOMPARE(f->Valor->text(), QStringLiteral("1,150.00"));

        srv->limpiarComandos();
        QTest::mouseClick(f->btActualizar, Qt::LeftButton);
        QVERIFY2(dialogos->mensajes().isEmpty(), qPrintable(dialogos->ultimoMensaje()));
        const QString hoy = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
        const QStringList enviados = srv->comandos();
        // Efectivo=770 is 750 + 20 and Cheques=50 the face value; the quote in O'Brien is doubled
        // for SQL; with no deposit, IdBancoCuenta and Boleta are 0, FechaBoleta is NULL and both
        // flags are 'N'.
        QCOMPARE(enviados.value(0),
                 QStringLiteral("Exec zevSetCobrosRecibos @Opcion='01',@Numero=101,@Cxc_transaccion='RC',@Fecha='%1',"
                                "@IdCliente='00001',@IdMoneda='GTQ',@Valor=1150,@IdUsuario='cajero',@Concepto='1',"
                                "@Descripcion='Pago de O''Brien',@IdBancoCuenta=0,@BoletaString='',@Boleta=0,@Efectivo=770,"
                                "@TasaConta=1,@Cheques=50,@FechaBoleta=NULL,@NuevaBoleta='N',@IgnoraBoleta='N'").arg(hoy));
        // Cash lines follow the header in grid order with option '02', then cheques with '03';
        // each line gives its own currency and the receipt's as MonTran.
        QCOMPARE(enviados.value(1), QStringLiteral("Exec zevSetCobrosRecibos @Opcion='02',@Cxc_transaccion='RC',@Numero=101,"
                                                   "@IdMoneda='USD',@MonTran='GTQ',@Valor=100,@Tasa=7.5,@Total=750"));
        QCOMPARE(enviados.value(2), QStringLiteral("Exec zevSetCobrosRecibos @Opcion='02',@Cxc_transaccion='RC',@Numero=101,"
                                                   "@IdMoneda='GTQ',@MonTran='GTQ',@Valor=20,@Tasa=1,@Total=20"));
        QCOMPARE(enviados.value(3), QStringLiteral("Exec zevSetCobrosRecibos @Opcion='03',@Cxc_transaccion='RC',@Numero=101,"
                                                   "@IdMoneda='USD',@Banco='Banco Industrial',@NumeroEx='000123',@MonTran='GTQ',"
                                                   "@Valor=50,@Tasa=7.6,@Total=380"));

        // Read back as stored.
        QVERIFY(!App().RegistroNuevo);
        QVERIFY(f->SSTab1->isTabVisible(3));
        QVERIFY(!f->btActualizar->isEnabled());
        QVERIFY(f->cImprimir->isEnabled());
        QVERIFY(!f->frxGenerales->isEnabled());
        QCOMPARE(f->Valor->text(), QStringLiteral("1,150.00"));
        QCOMPARE(f->Notas->text(), QStringLiteral("Pago de O'Brien"));
        QCOMPARE(f->IdCliente->text(), QStringLiteral("00001"));
        QCOMPARE(f->Concepto->texto(), QStringLiteral("Pago de facturas"));
        // After the reload: the header row and the two cash lines.
        QCOMPARE(f->vsEfectivo->filas(), 3);
        QCOMPARE(f->vsCheques->filas(), 2);
        QCOMPARE(f->vsCheques->texto(1, 3), QStringLiteral("000123"));
        QCOMPARE(f->IdUsuarioCrea->text(), QStringLiteral("cajero"));
        QVERIFY(!f->FechaCrea->text().isEmpty());
        // Once saved, the whole 1,150.00 is available to apply to documents.
        QCOMPARE(f->lDisponible->text(), QStringLiteral("DISPONIBLE: 1,150.00"));
    }

    void lineasRechazadas()
    {
        frmMov_Recibos* f = abrir();
        elegirRecibo(f, 0);
        lineaEfectivo(f, 1, QStringLiteral("100"), QString());
        // USD with no rate is refused before the line is added.
        QCOMPARE(dialogos->ultimoMensaje(), QStringLiteral("Debe ingresar una tasa de cambio"));
        lineaEfectivo(f, 0, QString(), QString());
        QCOMPARE(dialogos->ultimoMensaje(), QStringLiteral("Debe ingresar un valor mayor a cero"));
        lineaCheque(f, -1, QStringLiteral("1"), 0, QStringLiteral("10"), QString());
        QCOMPARE(dialogos->ultimoMensaje(), QStringLiteral("Debe selccionar un banco"));
        // A number made only of blanks is refused like an empty one.
        lineaCheque(f, 0, QStringLiteral("  "), 0, QStringLiteral("10"), QString());
        QCOMPARE(dialogos->ultimoMensaje(), QStringLiteral("Debe ingresar un numero de cheque válido"));
        // None of the four attempts added a line: only the header rows remain.
        QCOMPARE(f->vsEfectivo->filas(), 1);
        QCOMPARE(f->vsCheques->filas(), 1);
        QCOMPARE(dialogos->ultimoTitulo(), QStringLiteral("Error"));

        // A line in the receipt's currency: the rate is 1.00000 and the total the amount.
        f->SSTab1->setCurrentIndex(1);
        f->IdMonedaEfe->elegirFila(0);
        escribir(f->ValorEfe, QStringLiteral("1250.5"));
        salirDe(f->ValorEfe);
        QCOMPARE(f->TasaEfe->text(), QStringLiteral("1.00000"));
        QCOMPARE(f->TotalEfe->text(), QStringLiteral("1,250.50"));
        // Leaving the amount also reformats it with a thousands separator.
        QCOMPARE(f->ValorEfe->text(), QStringLiteral("1,250.50"));
        // Leaving the amount moves focus to "+" later, through the event loop, so QTRY waits for
        // it.
        QTRY_COMPARE(QApplication::focusWidget(), f->EfeAdd);
        // Return on "+" adds the line just as a click does.
        QTest::keyClick(f->EfeAdd, Qt::Key_Return);
        QCOMPARE(f->Valor->text(), QStringLiteral("1,250.50"));
        f->vsEfectivo->setFocus();
        f->vsEfectivo->setFilaActual(1);
        // Delete on the current cash row removes it, and Valor falls back to 0.00.
        QTest::keyClick(f->vsEfectivo, Qt::Key_Delete);
        QCOMPARE(f->vsEfectivo->filas(), 1);
        QCOMPARE(f->Valor->text(), QStringLiteral("0.00"));
    }

    // The save checks in order; a header refused by the server leaves the receipt new and
    // editable with its lines.
    void comprobacionesAlGrabar()
    {
        frmMov_Recibos* f = abrir();
        elegirRecibo(f, 0);
        // The checks run one per click in this order: value, client, date, concept, and then the
        // voucher date when a new deposit is marked.
        QTest::mouseClick(f->btActualizar, Qt::LeftButton);
        QCOMPARE(dialogos->ultimoMensaje(), QStringLiteral("No se puede ingresar un recibo sin valor"));
        lineaEfectivo(f, 0, QStringLiteral("10"), QString());
        QTest::mouseClick(f->btActualizar, Qt::LeftButton);
        QCOMPARE(dialogos->ultimoMensaje(), QStringLiteral("No se puede ingresar un recibo sin cliente"));
        escribir(f->IdCliente, QStringLiteral("00001"));
        salirDe(f->IdCliente);
        // 31 February does not exist, so the date is refused even though every digit is typed.
        f->Fecha->setDigitos(QStringLiteral("31022026"));
        QTest::mouseClick(f->btActualizar, Qt::LeftButton);
        QCOMPARE(dialogos->ultimoMensaje(), QStringLiteral("Ingrese una fecha Válida"));
        f->Fecha->setFecha(QDate::currentDate());
        QTest::mouseClick(f->btActualizar, Qt::LeftButton);
        QCOMPARE(dialogos->ultimoMensaje(), QStringLiteral("Debe seleccionar un concepto"));
        f->Concepto->elegirFila(0);
        f->NuevaBoleta->setChecked(true);
        QTest::mouseClick(f->btActualizar, Qt::LeftButton);
        QCOMPARE(dialogos->ultimoMensaje(), QStringLiteral("Ingrese una fecha de boleta Válida"));
        // None of the refused attempts sent a save command.
        QVERIFY(srv->comandosCon(QStringLiteral("zevSetCobrosRecibos")).isEmpty());

        // The server refuses the header (the account is not picked for the deposit).
        f->FechaBoleta->setFecha(QDate::currentDate());
        // Now the form's own checks pass and the header is sent once; the server's refusal leaves
        // everything as it was typed.
        QTest::mouseClick(f->btActualizar, Qt::LeftButton);
        QCOMPARE(srv->comandosCon(QStringLiteral("zevSetCobrosRecibos")).size(), 1);
        QCOMPARE(dialogos->ultimoMensaje(), QStringLiteral("Seleccione la cuenta bancaria del depósito"));
        QVERIFY(App().RegistroNuevo);
        QVERIFY(f->frxGenerales->isEnabled());
        QVERIFY(f->btActualizar->isEnabled());
        // The cash line is still there: the header row plus one.
        QCOMPARE(f->vsEfectivo->filas(), 2);
        QCOMPARE(f->IdCliente->text(), QStringLiteral("00001"));
    }

    // F6 goes back to the header; with lines typed on a new receipt it does not go to the
    // number box, whose reload would throw them away.
    void f6NoPierdeLineas()
    {
        frmMov_Recibos* f = abrir();
        elegirRecibo(f, 0);
        cabecera(f);
        lineaEfectivo(f, 0, QStringLiteral("500"), QString());
        QCOMPARE(f->MarcaFoco, 1);
        // F6 is sent as a key release to whichever widget holds the focus.
        QTest::keyRelease(QApplication::focusWidget(), Qt::Key_F6);
        QCOMPARE(f->SSTab1->currentIndex(), 0);
        // Focus lands on Valor in the header tab, not on Numero.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f->Valor));
        QCOMPARE(f->vsEfectivo->filas(), 2);
        QTest::mouseClick(f->btActualizar, Qt::LeftButton);
        QVERIFY2(dialogos->mensajes().isEmpty(), qPrintable(dialogos->ultimoMensaje()));
        // The receipt saves with its line, so nothing was lost.
        QVERIFY(!App().RegistroNuevo);

        // Without lines F6 goes to the number box, which shows the series' receipts afresh.
        elegirRecibo(f, 0);
        QTest::keyRelease(QApplication::focusWidget(), Qt::Key_F6);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f->Numero));
        // Going to the number box reloaded the series, so the cash tab is hidden again.
        QVERIFY(!f->SSTab1->isTabVisible(1));
    }

    void fechaAlSalir()
    {
        frmMov_Recibos* f = abrir();
        elegirRecibo(f, 0);
        f->Fecha->setFocus();
        // 30 February does not exist.
        f->Fecha->setDigitos(QStringLiteral("30022026"));
        salirDe(f->Fecha);
        QCOMPARE(dialogos->ultimoMensaje(), QStringLiteral("Ingrese una fecha Valida"));
        // After the message the date box keeps the focus; QTRY gives the form time to put it back.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f->Fecha));
    }

    void clienteInexistente()
    {
        frmMov_Recibos* f = abrir();
        elegirRecibo(f, 0);
        escribir(f->IdCliente, QStringLiteral("99999"));
        // 99999 is not a seeded client: both boxes are emptied, focus returns to the code box, and
        // the lookup used option 'I'.
        salirDe(f->IdCliente);
        QVERIFY(f->IdCliente->text().isEmpty());
        QVERIFY(f->Cliente->text().isEmpty());
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f->IdCliente));
        QCOMPARE(srv->comandosCon(QStringLiteral("@OPCION = 'I'")).last(),
                 QStringLiteral("EXEC zevGetClientes @OPCION = 'I', @IDCLIENTE='99999'"));
    }

    void marcasDeDeposito()
    {
        frmMov_Recibos* f = abrir();
        elegirRecibo(f, 0);
        f->NuevaBoleta->setChecked(true);
        // Marking IgnoraBoleta unmarks NuevaBoleta, but marking NuevaBoleta leaves IgnoraBoleta
        // marked: the exclusion works in one direction only.
        f->IgnoraBoleta->setChecked(true);
        QVERIFY(!f->NuevaBoleta->isChecked());
        f->NuevaBoleta->setChecked(true);
        QVERIFY(f->IgnoraBoleta->isChecked());
        QVERIFY(f->NuevaBoleta->isChecked());

        // Tab goes from the value through the deposit to "Grabar".
        f->Valor->setFocus();
        QTest::keyClick(f->Valor, Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f->NuevaBoleta));
        f->Boleta->setFocus();
        // At most four Tabs, stopping at the first push button reached, which must be Grabar.
        for (int i = 0; i < 4 && !qobject_cast<QPushButton*>(QApplication::focusWidget()); ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f->btActualizar));
    }

    // A deposit: the account, a numeric voucher of twenty digits (sent and stored digit for
    // digit) and its date go with the header; the stored receipt shows them back.
    void grabarConDeposito()
    {
        frmMov_Recibos* f = abrir();
        elegirRecibo(f, 0);
        cabecera(f);
        lineaEfectivo(f, 0, QStringLiteral("250"), QString());
        f->NuevaBoleta->setChecked(true);
        // Account row 0 is sent as IdBancoCuenta=7.
        f->IdBancoCuenta->elegirFila(0);
        // Twenty digits exceed the signed 64-bit integer range (at most
        // 9,223,372,036,854,775,807), so the voucher arrives intact only if it is carried as
        // digits.
        escribir(f->Boleta, QStringLiteral("12345678901234567890"));
        f->FechaBoleta->setFecha(QDate(2026, 12, 11));
        srv->limpiarComandos();
        QTest::mouseClick(f->btActualizar, Qt::LeftButton);
        QVERIFY2(dialogos->mensajes().isEmpty(), qPrintable(dialogos->ultimoMensaje()));
        const QString hoy = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
        // With a deposit, NuevaBoleta is 'S', the voucher date goes in ISO form, and BoletaString
        // stays empty because the voucher is numeric.
        QCOMPARE(srv->comandos().value(0),
                 QStringLiteral("Exec zevSetCobrosRecibos @Opcion='01',@Numero=101,@Cxc_transaccion='RC',@Fecha='%1',"
                                "@IdCliente='00001',@IdMoneda='GTQ',@Valor=250,@IdUsuario='cajero',@Concepto='1',"
                                "@Descripcion='',@IdBancoCuenta=7,@BoletaString='',@Boleta=12345678901234567890,@Efectivo=250,"
                                "@TasaConta=1,@Cheques=0,@FechaBoleta='2026-12-11',@NuevaBoleta='S',@IgnoraBoleta='N'").arg(hoy));
        QVERIFY(!App().RegistroNuevo);
        QCOMPARE(f->Boleta->text(), QStringLiteral("12345678901234567890"));
        QCOMPARE(f->FechaBoleta->fecha(), QDate(2026, 12, 11));
        QCOMPARE(f->IdBancoCuenta->tag(), QStringLiteral("7"));
    }

    // With the company parameter "BoletaString" the voucher is free text, sent as text.
    void boletaDeTexto()
    {
        srv->empresa(QStringLiteral("INSERT INTO Parametros (Parametro, Valor) VALUES ('BoletaString', 'S')"));
        frmMov_Recibos* f = abrir();
        // BoletaTexto already reflects the parameter once the form is open.
        QVERIFY(f->BoletaTexto);
        elegirRecibo(f, 0);
        cabecera(f);
        lineaEfectivo(f, 0, QStringLiteral("90"), QString());
        f->NuevaBoleta->setChecked(true);
        f->IdBancoCuenta->elegirFila(0);
        escribir(f->Boleta, QStringLiteral("BI-0099 A"));
        QCOMPARE(f->Boleta->text(), QStringLiteral("BI-0099 A"));
        f->FechaBoleta->setFecha(QDate(2026, 12, 11));
        srv->limpiarComandos();
        QTest::mouseClick(f->btActualizar, Qt::LeftButton);
        QVERIFY2(dialogos->mensajes().isEmpty(), qPrintable(dialogos->ultimoMensaje()));
        // A text voucher travels in BoletaString, with Boleta at 0.
        QVERIFY(srv->comandos().value(0).contains(QLatin1String(",@IdBancoCuenta=7,@BoletaString='BI-0099 A',@Boleta=0,")));
        QCOMPARE(f->Boleta->text(), QStringLiteral("BI-0099 A"));
    }

    // A numeric voucher takes digits only: letters are not typed, and a pasted text that is no
    // number is refused before anything is sent.
    void boletaNumericaSoloDigitos()
    {
        frmMov_Recibos* f = abrir();
        QVERIFY(!f->BoletaTexto);
        elegirRecibo(f, 0);
        cabecera(f);
        lineaEfectivo(f, 0, QStringLiteral("90"), QString());
        // Typed key by key, the "a" is filtered out.
        escribir(f->Boleta, QStringLiteral("12a3"));
        QCOMPARE(f->Boleta->text(), QStringLiteral("123"));
        // setText does not go through typing, like a paste, so "12-3" reaches the save check.
        f->Boleta->setText(QStringLiteral("12-3"));
        srv->limpiarComandos();
        QTest::mouseClick(f->btActualizar, Qt::LeftButton);
        QCOMPARE(dialogos->ultimoMensaje(), QStringLiteral("La boleta debe tener solo dígitos"));
        QVERIFY(srv->comandosCon(QStringLiteral("zevSetCobrosRecibos")).isEmpty());
        // The refusal leaves the receipt new.
        QVERIFY(App().RegistroNuevo);
    }

    // A voucher date typed but impossible is refused on leaving the box and on saving, never
    // sent as no date.
    void fechaDeBoletaImposible()
    {
        frmMov_Recibos* f = abrir();
        elegirRecibo(f, 0);
        cabecera(f);
        lineaEfectivo(f, 0, QStringLiteral("90"), QString());
        f->SSTab1->setCurrentIndex(0);
        f->FechaBoleta->setFocus();
        // 31 February: every digit is there, but the date is not a real one.
        f->FechaBoleta->setDigitos(QStringLiteral("31022026"));
        salirDe(f->FechaBoleta);
        QCOMPARE(dialogos->ultimoMensaje(), QStringLiteral("Ingrese una fecha de boleta Válida"));
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f->FechaBoleta));
        dialogos->limpiar();
        // "1203" leaves the date incomplete; on saving it is refused instead of being sent as
        // NULL.
        f->FechaBoleta->setDigitos(QStringLiteral("1203"));
        srv->limpiarComandos();
        QTest::mouseClick(f->btActualizar, Qt::LeftButton);
        QCOMPARE(dialogos->ultimoMensaje(), QStringLiteral("Ingrese una fecha de boleta Válida"));
        QVERIFY(srv->comandosCon(QStringLiteral("zevSetCobrosRecibos")).isEmpty());
    }

    // A receipt in a dollar series: its currency is the series', the accounting rate is typed
    // (the company sells in quetzales) and a line in quetzales needs its rate.
    void reciboEnDolares()
    {
        frmMov_Recibos* f = abrir(QStringLiteral("sys"));
        // "sys" sees RD on row 1; as the first RD receipt it gets number 1.
        elegirRecibo(f, 1);
        QCOMPARE(f->MonedaRecibo, QStringLiteral("USD"));
        QCOMPARE(f->Moneda->text(), QStringLiteral("USD"));
        // RD is in USD while the company sells in GTQ, so the accounting rate starts empty and
        // must be typed.
        QVERIFY(f->TasaConta->text().isEmpty());
        QVERIFY(!f->TasaConta->isReadOnly());
        QCOMPARE(f->Numero->text(), QStringLiteral("1"));
        cabecera(f);
        // USD is the receipt's currency here, so the 40 needs no rate.
        lineaEfectivo(f, 1, QStringLiteral("40"), QString());
        lineaEfectivo(f, 0, QStringLiteral("76"), QString());
        QCOMPARE(dialogos->ultimoMensaje(), QStringLiteral("Debe ingresar una tasa de cambio"));
        // 76 × 0.13157 = 9.99932, shown and sent as 10; Valor is 40 + 10 = 50.00.
        lineaEfectivo(f, 0, QStringLiteral("76"), QStringLiteral("0.13157"));
        // The header row plus the two accepted lines; the refused one was never added.
        QCOMPARE(f->vsEfectivo->filas(), 3);
        QCOMPARE(f->Valor->text(), QStringLiteral("50.00"));
        srv->limpiarComandos();
        QTest::mouseClick(f->btActualizar, Qt::LeftButton);
        // The header and two cash lines, with no cheque command.
        QVERIFY2(srv->comandosCon(QStringLiteral("zevSetCobrosRecibos")).size() == 3, qPrintable(srv->comandos().join(QLatin1Char('\n'))));
        QVERIFY(srv->comandos().value(0).contains(QLatin1String("@Cxc_transaccion='RD',")));
        QVERIFY(srv->comandos().value(0).contains(QLatin1String(",@IdMoneda='USD',@Valor=50,@IdUsuario='sys',")));
        // The GTQ line is the third command, after the header and the USD line; MonTran is USD,
        // the receipt's currency.
        QCOMPARE(srv->comandos().value(2), QStringLiteral("Exec zevSetCobrosRecibos @Opcion='02',@Cxc_transaccion='RD',@Numero=1,"
                                                          "@IdMoneda='GTQ',@MonTran='USD',@Valor=76,@Tasa=0.13157,@Total=10"));
    }

    // A line the server refuses while saving (the same cheque twice) is said; the other lines
    // are stored and the receipt is shown as the server holds it.
    void lineaRechazadaAlGrabar()
    {
        frmMov_Recibos* f = abrir();
        elegirRecibo(f, 0);
        cabecera(f);
        lineaEfectivo(f, 0, QStringLiteral("10"), QString());
        lineaCheque(f, 0, QStringLiteral("7788"), 0, QStringLiteral("25"), QString());
        lineaCheque(f, 0, QStringLiteral("7788"), 0, QStringLiteral("25"), QString());
        // 10 + 25 + 25 = 60.00: the form itself lets the repeated cheque through.
        QCOMPARE(f->Valor->text(), QStringLiteral("60.00"));
        srv->limpiarComandos();
        QTest::mouseClick(f->btActualizar, Qt::LeftButton);
        // All four commands go out (header, cash and both cheques), and only the last is refused.
        QCOMPARE(srv->comandosCon(QStringLiteral("zevSetCobrosRecibos")).size(), 4);
        QCOMPARE(dialogos->mensajes().size(), 1);
        QCOMPARE(dialogos->ultimoTitulo(), QStringLiteral("Error"));
        QCOMPARE(dialogos->ultimoMensaje(), QStringLiteral("El cheque 7788 del Banco Industrial ya está en el recibo RC-101"));
        QVERIFY(!App().RegistroNuevo);
        // Reloaded from the server: one cash line and the one cheque that was stored.
        QCOMPARE(f->vsEfectivo->filas(), 2);
        QCOMPARE(f->vsCheques->filas(), 2);
    }

    // A number the server refuses leaves the typed number, the screen and the focus as they
    // were: no receipt is loaded.
    void numeroRechazadoSeQueda()
    {
        frmMov_Recibos* f = abrir();
        elegirRecibo(f, 0, QStringLiteral("150"));
        // RC numbers come from the server, so a number not found is refused, and the message
        // offers the next one, 101.
        QCOMPARE(dialogos->ultimoMensaje(), QStringLiteral("El documento RC-150 no existe. En la serie RC los números los asigna el "
                                                           "sistema: deje el número en 0 para recibir el siguiente (101)"));
        QCOMPARE(f->Numero->text(), QStringLiteral("150"));
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f->Numero));
        // No option '02' means no receipt was loaded.
        QVERIFY(srv->comandosCon(QStringLiteral("@Opcion='02'")).isEmpty());
        QVERIFY(!f->SSTab1->isTabVisible(1));
    }

    // Going back to the number box (Esc, a click) or leaving the screen with lines typed and not
    // stored asks first: No keeps everything and the focus where it was, Yes discards.
    void reciboSinGrabarPreguntaAntesDeDescartar_data()
    {
        QTest::addColumn<QString>("como");
        QTest::newRow("Esc") << "esc";
        QTest::newRow("clic") << "clic";
        QTest::newRow("Salida") << "salida";
    }
    void reciboSinGrabarPreguntaAntesDeDescartar()
    {
        QFETCH(QString, como);
        // QPointer because leaving through cSalida deletes the form; a plain pointer would dangle.
        QPointer<frmMov_Recibos> f = abrir();
        elegirRecibo(f, 0);
        cabecera(f);
        lineaEfectivo(f, 0, QStringLiteral("75"), QString());
        f->SSTab1->setCurrentIndex(0);
        f->Fecha->setFocus();
        // Starting from Fecha lets the test check that the focus comes back there after No.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f->Fecha));
        auto volverAlNumero = [&] {
            if (como == QLatin1String("esc"))
                QTest::keyClick(f->Fecha, Qt::Key_Escape);
            else if (como == QLatin1String("clic"))
                QTest::mouseClick(f->Numero, Qt::LeftButton);
            else
                QTest::mouseClick(f->cSalida, Qt::LeftButton);
        };
        dialogos->limpiar();
        // The queued answer replies to the next question, so the prompt does not wait for a user.
        dialogos->respuestas.enqueue(ServicioDialogos::No);
        volverAlNumero();
        QTRY_COMPARE(dialogos->mensajes().size(), 1);
        QCOMPARE(dialogos->ultimoTitulo(), QStringLiteral("Recibo sin grabar"));
        // Throwing the receipt away is not undone: a stray Enter answers No.
        QCOMPARE(dialogos->mensajes().first().botones,
                 int(ServicioDialogos::Si | ServicioDialogos::No | ServicioDialogos::NoPorOmision));
        // Focus after No is checked only for Esc and the click.
        if (como != QLatin1String("salida"))
            QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f->Fecha));
        QVERIFY(f && f->isVisible());
        QCOMPARE(f->vsEfectivo->filas(), 2);
        QCOMPARE(f->Valor->text(), QStringLiteral("75.00"));
        QCOMPARE(f->IdCliente->text(), QStringLiteral("00001"));
        QVERIFY(f->SSTab1->isTabVisible(1));
        // Only one '09': the number handed out when the receipt was opened; answering No asked for
        // no new one.
        QVERIFY(srv->comandosCon(QStringLiteral("@Opcion='09'")).size() == 1);

        dialogos->respuestas.enqueue(ServicioDialogos::Si);
        volverAlNumero();
        if (como == QLatin1String("salida")) {
            // Yes on leaving closes and deletes the form.
            QTRY_VERIFY(!f);
            return;
        }
        // Yes reloads from the number box: the typed line is gone and the cash tab is hidden.
        QTRY_COMPARE(f->vsEfectivo->filas(), 1);
        QVERIFY(!f->SSTab1->isTabVisible(1));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f->Numero));
    }

    // Two cashiers handed the same number of an automatic series: the one who saves second gets
    // the next free number, is told which, and loses nothing typed.
    void numeroTomadoPorOtraCaja()
    {
        frmMov_Recibos* f = abrir();
        elegirRecibo(f, 0);
        QCOMPARE(f->Numero->text(), QStringLiteral("101"));
        cabecera(f);
        lineaEfectivo(f, 0, QStringLiteral("40"), QString());
        // Bank row 1 this time.
        lineaCheque(f, 1, QStringLiteral("5511"), 0, QStringLiteral("10"), QString());

        // The other cashier stores receipt 101 first.
        const QString hoy = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
        // DbGateway::Guardar stores receipt 101 for client 00002 straight on the server, as the
        // other cashier would, while this form still holds 101 unsaved.
        QVERIFY(DbGateway::Guardar(QStringLiteral("Exec zevSetCobrosRecibos @Opcion='01',@Numero=101,@Cxc_transaccion='RC',"
                                                  "@Fecha='%1',@IdCliente='00002',@IdMoneda='GTQ',@Valor=5,@IdUsuario='otra',"
                                                  "@Concepto='1',@Descripcion='',@IdBancoCuenta=0,@BoletaString='',@Boleta=0,"
                                                  "@Efectivo=5,@TasaConta=1,@Cheques=0,@FechaBoleta=NULL,@NuevaBoleta='N',"
                                                  "@IgnoraBoleta='N'").arg(hoy)));
        dialogos->limpiar();
        srv->limpiarComandos();
        QTest::mouseClick(f->btActualizar, Qt::LeftButton);
        QCOMPARE(dialogos->mensajes().size(), 1);
        QCOMPARE(dialogos->ultimoTitulo(), QStringLiteral("Info"));
        QCOMPARE(dialogos->ultimoMensaje(), QStringLiteral("El número 101 lo tomó otro recibo mientras se ingresaba este: el "
                                                           "recibo se grabó con el número 102."));
        QCOMPARE(f->Numero->text(), QStringLiteral("102"));
        // The prefix matches every save option that starts with 0; three commands mean the header
        // was sent once and both lines went with 102.
        const QStringList lineas = srv->comandosCon(QStringLiteral("zevSetCobrosRecibos @Opcion='0"));
        QCOMPARE(lineas.size(), 3);
        QVERIFY(lineas[1].startsWith(QLatin1String("Exec zevSetCobrosRecibos @Opcion='02',@Cxc_transaccion='RC',@Numero=102,")));
        QVERIFY(lineas[2].startsWith(QLatin1String("Exec zevSetCobrosRecibos @Opcion='03',@Cxc_transaccion='RC',@Numero=102,")));
        QVERIFY(!App().RegistroNuevo);
        // 40 + 10 = 50.00, with this cashier's client kept.
        QCOMPARE(f->Valor->text(), QStringLiteral("50.00"));
        QCOMPARE(f->vsEfectivo->filas(), 2);
        QCOMPARE(f->vsCheques->filas(), 2);
        QCOMPARE(f->IdCliente->text(), QStringLiteral("00001"));
    }

    // Leaving the client box empty sends no check and leaves no name beside the empty code.
    void clienteVaciadoBorraElNombre()
    {
        frmMov_Recibos* f = abrir();
        elegirRecibo(f, 0);
        cabecera(f);
        QCOMPARE(f->Cliente->text(), QStringLiteral("TIENDA LA ESQUINA"));
        srv->limpiarComandos();
        escribir(f->IdCliente, QString());
        salirDe(f->IdCliente);
        // An empty code clears the name and sends no lookup; unlike with an unknown client, the
        // focus is allowed to move on.
        QVERIFY(f->Cliente->text().isEmpty());
        QVERIFY(srv->comandosCon(QStringLiteral("zevGetClientes")).isEmpty());
        QVERIFY(QApplication::focusWidget() != f->IdCliente);
    }

    // Available 500 on a balance of 800: F3 applies 500 and nothing is left; another F3 says
    // so. The tab needs a client.
    void abonarConF3()
    {
        frmMov_Recibos* f = reciboGuardado(QStringLiteral("500"));
        QVERIFY(f->SSTab1->isTabVisible(3));
        f->SSTab1->setCurrentIndex(3);
        // Opening tab 3 asks for the client's documents in the receipt's currency.
        QCOMPARE(srv->comandosCon(QStringLiteral("@Opcion='03', @IdCliente")).last(),
                 QStringLiteral("Exec zevGetClientes @Opcion='03', @IdCliente='00001', @IdMoneda='GTQ'"));
        QCOMPARE(f->vsSaldos->filas(), 3);
        // Row 1 is FA-501, with a balance of 800.00.
        QCOMPARE(f->vsSaldos->texto(1, 3), QStringLiteral("501"));
        QCOMPARE(f->vsSaldos->texto(1, 5), QStringLiteral("800.00"));
        QCOMPARE(f->lDisponible->text(), QStringLiteral("DISPONIBLE: 500.00"));
        f->vsSaldos->setFocus();
        f->vsSaldos->setFilaActual(1, 1);
        srv->limpiarComandos();
        // F3 applies the smaller of the available amount and the balance: min(500, 800) = 500.
        QTest::keyClick(f->vsSaldos, Qt::Key_F3);
        QCOMPARE(srv->comandos().value(0), QStringLiteral("Exec zevSetCobrosRecibos @Opcion='04',@Cxc_Transaccion='RC',@Numero=101,"
                                                          "@IdCliente='00001',@CCAbo='FA',@NumAbo=501,@Valor=500"));
        QCOMPARE(f->lDisponible->text(), QStringLiteral("DISPONIBLE: 0.00"));
        // 800 − 500 = 300.00 left; the document stays listed because it is not paid off.
        QCOMPARE(f->vsSaldos->texto(1, 5), QStringLiteral("300.00"));
        QCOMPARE(f->vsAbonos->filas(), 2);
        QCOMPARE(f->vsAbonos->texto(1, 2), QStringLiteral("501"));
        QCOMPARE(f->vsAbonos->texto(1, 3), QStringLiteral("500.00"));
        QCOMPARE(f->vsAbonos->texto(1, 7), QStringLiteral("FA"));
        srv->limpiarComandos();
        QTest::keyClick(f->vsSaldos, Qt::Key_F3);
        QCOMPARE(dialogos->ultimoMensaje(), QStringLiteral("No hay disponibilidad para efectuar mas abonos"));
        // With nothing available, F3 sends nothing.
        QVERIFY(srv->comandosCon(QStringLiteral("zevSetCobrosRecibos")).isEmpty());
    }

    // From the keyboard alone: F9 shows the open documents with the first highlighted; Down,
    // Down and F3 apply to the third; after the reload the cashier is still on that row and Down
    // moves on from there. Loading a stored receipt by its number leaves the cursor in a box,
    // so that F9 works at once.
    void abonarConTeclado()
    {
        // Two more open documents, FA-504 (75) and FA-505 (60), listed after FA-501 and FA-502, so
        // they take rows 3 and 4.
        srv->empresa(QStringLiteral(
            "INSERT INTO CXC_DOCUMENTOS (CXC_Transaccion, Numero, Tipo, IdCliente, Fecha, Vence, IdMoneda, Valor, Saldo, FechaCrea)"
            "  VALUES ('FA', 504, 'C', '00001', '2026-11-20', '2026-12-20', 'GTQ', 75, 75, '2026-11-20 08:00:00'),"
            "         ('FA', 505, 'C', '00001', '2026-11-21', '2026-12-21', 'GTQ', 60, 60, '2026-11-21 08:00:00')"));
        frmMov_Recibos* f = reciboGuardado(QStringLiteral("100"));
        const QString numero = f->Numero->text();
        // The window is replaced so that the receipt comes from loading its number, not from the
        // save.
        CerrarVentanas();
        f = abrir();
        elegirRecibo(f, 0, numero);
        QTRY_VERIFY(QApplication::focusWidget() && QApplication::focusWidget()->window() == f);
        QCOMPARE(f->SSTab1->isTabVisible(3), true);
        srv->limpiarComandos();
        // F9 goes to whichever box holds the focus after loading.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);
        QCOMPARE(f->SSTab1->currentIndex(), 3);
        QCOMPARE(QApplication::focusWidget(), f->vsSaldos);
        QCOMPARE(f->vsSaldos->filaActual(), 1);
        // The current column is a visible one past column 0, so the arrow keys and F3 act on a
        // real cell.
        QVERIFY(!f->vsSaldos->isColumnHidden(f->vsSaldos->columnaActual()) && f->vsSaldos->columnaActual() >= 1);
        QVERIFY(f->vsSaldos->selectionModel()->isSelected(f->vsSaldos->currentIndex()));
        QTest::keyClick(f->vsSaldos, Qt::Key_Down);
        QTest::keyClick(f->vsSaldos, Qt::Key_Down);
        QCOMPARE(f->vsSaldos->texto(3, DocumentoCredito::ColSaldos::Numero), QStringLiteral("504"));
        // Available 100 against a balance of 75: F3 applies 75.
        QTest::keyClick(f->vsSaldos, Qt::Key_F3);
        QCOMPARE(srv->comandosCon(QStringLiteral("@Opcion='04'")).value(0),
                 QStringLiteral("Exec zevSetCobrosRecibos @Opcion='04',@Cxc_Transaccion='RC',@Numero=%1,"
                                "@IdCliente='00001',@CCAbo='FA',@NumAbo=504,@Valor=75").arg(numero));
        // FA-504 is paid and gone: the cashier is on the row that took its place.
        QCOMPARE(f->vsSaldos->filaActual(), 3);
        QCOMPARE(f->vsSaldos->texto(3, DocumentoCredito::ColSaldos::Numero), QStringLiteral("505"));
        // Up from row 3 reaches row 2, so the position survived the reload.
        QTest::keyClick(f->vsSaldos, Qt::Key_Up);
        QCOMPARE(f->vsSaldos->filaActual(), 2);
    }

    // Available 500 on a balance of 120: F3 applies 120 and 380 stay available; removing the
    // application asks first and gives both amounts back.
    void abonarSaldoMenorYEliminar()
    {
        frmMov_Recibos* f = reciboGuardado(QStringLiteral("500"));
        f->SSTab1->setCurrentIndex(3);
        f->vsSaldos->setFocus();
        // Row 2 is FA-502, with a balance of 120.
        f->vsSaldos->setFilaActual(2, 1);
        // min(500, 120) = 120 applied, leaving 500 − 120 = 380.
        QTest::keyClick(f->vsSaldos, Qt::Key_F3);
        QCOMPARE(f->lDisponible->text(), QStringLiteral("DISPONIBLE: 380.00"));
        QCOMPARE(f->vsSaldos->filas(), 2); // FA-502 is paid and no longer open

        f->vsAbonos->setFocus();
        f->vsAbonos->setFilaActual(1);
        dialogos->respuestas.enqueue(ServicioDialogos::No);
        srv->limpiarComandos();
        QTest::keyClick(f->vsAbonos, Qt::Key_Delete);
        QCOMPARE(dialogos->ultimoMensaje(), QStringLiteral("Desea eliminar el Abono?"));
        QCOMPARE(dialogos->ultimoTitulo(), QStringLiteral("Eliminar"));
        QVERIFY(srv->comandos().isEmpty());
        // With the answer queue now empty, this second Delete goes ahead with the removal.
        QTest::keyClick(f->vsAbonos, Qt::Key_Delete);
        // Option '10' removes the application and names the user.
        QCOMPARE(srv->comandos().value(0), QStringLiteral("Exec zevSetCobrosRecibos @Opcion='10',@Cxc_Transaccion='RC',@Numero=101,"
                                                          "@CCAbo='FA',@NumAbo=502,@IdUsuario='cajero'"));
        QCOMPARE(f->lDisponible->text(), QStringLiteral("DISPONIBLE: 500.00"));
        QCOMPARE(f->vsAbonos->filas(), 1);
        // The available amount is back to 500, and FA-502 is listed again.
        QCOMPARE(f->vsSaldos->filas(), 3);
    }

    // A typed amount: the available amount exactly is accepted, one cent more is refused, as is
    // more than the document's balance; text that is no number becomes 0.00.
    void abonoEscrito()
    {
        frmMov_Recibos* f = reciboGuardado(QStringLiteral("100"));
        f->SSTab1->setCurrentIndex(3);
        Grilla* g = f->vsSaldos;
        auto editar = [&](int fila, const QString& texto) {
            g->setFocus();
            // Column 6 is the Abono column.
            g->setFilaActual(fila, 6);
            QTest::keyClick(g, Qt::Key_F2);
            QWidget* editor = QApplication::focusWidget();
            QVERIFY(editor && editor != g && g->isAncestorOf(editor));
            // Ctrl+A selects the editor's text so that the typed value replaces it.
            QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(editor, texto);
            QTest::keyClick(editor, Qt::Key_Return);
            // The editor closes and goes away with the next turn of the event loop.
            QPointer<QWidget> cerrado = editor;
            QTRY_VERIFY(!cerrado);
        };
        // Available is 100, so 100.01 is one cent over.
        editar(1, QStringLiteral("100.01"));
        QTRY_COMPARE(dialogos->ultimoMensaje(), QStringLiteral("No puede abonar mas que el monto disponible"));
        QCOMPARE(g->texto(1, 6), QStringLiteral("0.00"));
        // Row 2 is FA-502, with a balance of 120.
        editar(2, QStringLiteral("abc"));
        QTRY_COMPARE(g->texto(2, 6), QStringLiteral("0.00"));
        QVERIFY(srv->comandosCon(QStringLiteral("zevSetCobrosRecibos @Opcion='04'")).isEmpty());
        // 100 is within both the available 100 and the balance of 120, so it is applied.
        editar(2, QStringLiteral("100"));
        QTRY_COMPARE(f->lDisponible->text(), QStringLiteral("DISPONIBLE: 0.00"));
        QCOMPARE(srv->comandosCon(QStringLiteral("zevSetCobrosRecibos @Opcion='04'")).last(),
                 QStringLiteral("Exec zevSetCobrosRecibos @Opcion='04',@Cxc_Transaccion='RC',@Numero=101,"
                                "@IdCliente='00001',@CCAbo='FA',@NumAbo=502,@Valor=100"));
        // The cell F2 edits is the one shown as current: cells are selected, not rows.
        QCOMPARE(g->selectionBehavior(), QAbstractItemView::SelectItems);
        QCOMPARE(f->vsAbonos->selectionBehavior(), QAbstractItemView::SelectRows);
        // Only the "Abono" column can be edited.
        QVERIFY(!(g->modelo()->flags(g->modelo()->index(0, 5)) & Qt::ItemIsEditable));
    }

    void pestanaDeAbonosSinCliente()
    {
        frmMov_Recibos* f = abrir();
        elegirRecibo(f, 0);
        // The tab is forced visible to reach the no-client check on switching, which sends the
        // cashier back to tab 0.
        f->SSTab1->setTabVisible(3, true);
        f->SSTab1->setCurrentIndex(3);
        QCOMPARE(dialogos->ultimoMensaje(), QStringLiteral("Debe seleccionar un cliente"));
        QCOMPARE(f->SSTab1->currentIndex(), 0);
    }

    // A number already used is refused when it is checked; the stored receipt it names loads.
    void reciboGuardadoSeVuelveACargar()
    {
        // Receipt 101 is stored for 75.
        reciboGuardado(QStringLiteral("75"));
        CerrarVentanas();
        frmMov_Recibos* f = abrir();
        // Typing 101 now loads the stored receipt instead of starting a new one.
        elegirRecibo(f, 0, QStringLiteral("101"));
        QVERIFY(!App().RegistroNuevo);
        QCOMPARE(f->Valor->text(), QStringLiteral("75.00"));
        QCOMPARE(f->vsEfectivo->filas(), 2);
        QVERIFY(f->cImprimir->isEnabled());
    }

    // The printed receipt: company, receipt, client and the documents it pays.
    void imprimir()
    {
        frmMov_Recibos* f = reciboGuardado(QStringLiteral("500"));
        f->SSTab1->setCurrentIndex(3);
        f->vsSaldos->setFocus();
        f->vsSaldos->setFilaActual(2, 1);
        // 120 is applied to FA-502, so the printout lists it.
        QTest::keyClick(f->vsSaldos, Qt::Key_F3);
        srv->limpiarComandos();
        QTest::mouseClick(f->cImprimir, Qt::LeftButton);
        // Printing reads the receipt back with option '10'.
        QCOMPARE(srv->comandos().value(0), QStringLiteral("Exec zevGetCobrosRecibos @Opcion = '10', @CXC_Transaccion='RC', @Numero=101"));
        auto* vista = VentanaVisible<Motor::VistaPrevia>();
        QVERIFY(vista);
        // QTRY waits until the preview reports its document as complete.
        QTRY_VERIFY(vista->documento().completo);
        // The texts of page 0 are joined with '|' so that each expected piece can be searched for.
        const QString texto = vista->documento().textos(0).join(QLatin1Char('|'));
        for (const char* esperado : {"Distribuidora Prueba, S.A.", "RECIBO", "TIENDA LA ESQUINA", "500.00", "502", "120.00", "DOCUMENTOS ABONADOS"})
            QVERIFY2(texto.contains(QString::fromUtf8(esperado)), esperado);
        f->close();
        QVERIFY(vista->isVisible()); // the preview lives on its own

        // The same receipt as a PDF reads right.
        QTemporaryDir dir;
        // COBROS_PDF_RECIBO, when set, names a PDF to keep; otherwise the file goes in a temporary
        // directory that is removed when dir goes out of scope.
        const QString pdf = qEnvironmentVariableIsSet("COBROS_PDF_RECIBO") ? qEnvironmentVariable("COBROS_PDF_RECIBO")
                                                                           : dir.filePath(QStringLiteral("recibo.pdf"));
        QString error;
        QVERIFY2(Motor::GuardarPdf(vista->documento(), pdf, &error), qPrintable(error));
        QProcess pdftotext;
        // With -layout, pdftotext writes the text to standard output ("-"); started by name, the
        // tool has to be found on the PATH.
        pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        // Waits up to 30 seconds.
        QVERIFY(pdftotext.waitForFinished(30000));
        const QString textoPdf = QString::fromUtf8(pdftotext.readAllStandardOutput());
        for (const char* esperado : {"RECIBO", "TIENDA LA ESQUINA", "1234567-8", "DOCUMENTOS ABONADOS", "FACTURAS SERIE A", "120.00"})
            QVERIFY2(textoPdf.contains(QString::fromUtf8(esperado)), esperado);
    }
};

// QTEST_MAIN gives this file its own main, which builds the application object and runs each
// private slot as a test.
QTEST_MAIN(TstRecibos)
#include "tst_recibos.moc"
