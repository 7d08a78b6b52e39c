// The credit note screen worked as a cashier works it: series and number, the typed value and
// reference, storing without a reload, and applying the note in its "[F9] Abonos" tab.
#include "DialogosPrueba.h"
#include "Pruebas.h"
#include "ReciboPrueba.h"
#include "ServidorPrueba.h"
#include "app/AppState.h"
#include "kit/ComboMultiple.h"
#include "kit/Controles.h"
#include "kit/Grilla.h"
#include "kit/Operacion.h"
#include "receipts/frmMov_NCredito.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QPointer>
#include <QtTest>

class TstNotas : public QObject {
    Q_OBJECT
    std::unique_ptr<ServidorPrueba> srv;
    std::unique_ptr<DialogosPrueba> dialogos;

    frmMov_NCredito* abrir(const QString& usuario = QStringLiteral("cajero"))
    {
        App().UsuarioActual = usuario;
        auto* f = new frmMov_NCredito;
        f->setAttribute(Qt::WA_DeleteOnClose);
        f->show();
        FALLAR_SI_NO(QTest::qWaitForWindowActive(f), "the credit note screen did not become active");
        return f;
    }
    static void salirDe(QWidget* w) { QTest::keyClick(w, Qt::Key_Tab); }
    static void escribir(QLineEdit* caja, const QString& texto)
    {
        caja->setFocus();
        caja->selectAll();
        QTest::keyClick(caja, Qt::Key_Delete);
        QTest::keyClicks(caja, texto);
    }
    // Picks the note series and leaves the number box with `numero` typed.
    void elegirNota(frmMov_NCredito* f, const QString& numero = QString())
    {
        f->Cxc_Transaccion->setFocus();
        f->Cxc_Transaccion->elegirFila(0);
        f->Numero->setFocus();
        QCoreApplication::processEvents();
        f->Numero->clear();
        QTest::keyClicks(f->Numero, numero);
        salirDe(f->Numero);
    }
    // A new note of `valor` for client 00001 with its concept and reference, not yet stored.
    frmMov_NCredito* notaEscrita(const QString& valor)
    {
        frmMov_NCredito* f = abrir();
        elegirNota(f);
        escribir(f->IdCliente, QStringLiteral("00001"));
        salirDe(f->IdCliente);
        f->Concepto->elegirFila(0);
        escribir(f->Notas, QStringLiteral("Devolucion de O'Brien"));
        escribir(f->Valor, valor);
        escribir(f->felSerie, QStringLiteral("A1B2"));
        escribir(f->felNumero, QStringLiteral("1001"));
        return f;
    }
    // A key released where the cashier is.
    static void tecla(int t)
    {
        QWidget* foco = QApplication::focusWidget();
        FALLAR_SI_NO(foco, "no control has the focus");
        QTest::keyClick(foco, Qt::Key(t));
    }
    static int filaDe(Grilla* g, int columna, const QString& texto)
    {
        for (int f = 1; f < g->filas(); ++f)
            if (g->texto(f, columna) == texto)
                return f;
        return -1;
    }

private slots:
    void init()
    {
        App() = AppState{};
        App().MonedaVenta = QStringLiteral("GTQ");
        srv = std::make_unique<ServidorPrueba>();
        SembrarRecibos(*srv);
        SembrarNotas(*srv);
        srv->agregarUsuario(QStringLiteral("cajero"), QStringLiteral("Cajero"), QStringLiteral("x"));
        dialogos = std::make_unique<DialogosPrueba>();
    }
    void cleanup()
    {
        CerrarVentanas();
        dialogos.reset();
        srv.reset();
    }

    // A note typed and not stored asks before it is thrown away, by "Salida" or the window's
    // close box; No keeps it, with what was typed.
    void notaSinGrabarPregunta_data()
    {
        QTest::addColumn<bool>("porSalida");
        QTest::newRow("Salida") << true;
        QTest::newRow("cerrar") << false;
    }
    void notaSinGrabarPregunta()
    {
        QFETCH(bool, porSalida);
        QPointer<frmMov_NCredito> f = notaEscrita(QStringLiteral("250"));
        dialogos->respuestas.enqueue(ServicioDialogos::No);
        if (porSalida)
            QTest::mouseClick(f->cSalida, Qt::LeftButton);
        else
            f->close();
        QCOMPARE(dialogos->ultimoTitulo(), QStringLiteral("Nota sin grabar"));
        QVERIFY(dialogos->mensajes().last().botones & ServicioDialogos::NoPorOmision);
        QVERIFY(f && f->isVisible());
        QCOMPARE(f->IdCliente->text(), QStringLiteral("00001"));
        QCOMPARE(f->Valor->text(), QStringLiteral("250"));
        dialogos->respuestas.enqueue(ServicioDialogos::Si);
        f->close();
        QTRY_VERIFY(!f);
        QVERIFY(srv->comandosCon(QStringLiteral("zevSetCobrosRecibos")).isEmpty());
    }

    // A stored note shown, its number cleared and Enter: the server hands out the next number and
    // the cursor goes on to the new note's date, not to "Salida".
    void numeroBorradoDaElSiguiente()
    {
        frmMov_NCredito* f = notaEscrita(QStringLiteral("250"));
        QTest::mouseClick(f->btActualizar, Qt::LeftButton);
        const qint64 guardada = f->Numero->text().toLongLong();
        QVERIFY(guardada > 0);
        CerrarVentanas();
        f = abrir();
        elegirNota(f, QString::number(guardada));
        QTRY_VERIFY(QApplication::focusWidget() && QApplication::focusWidget()->window() == f);
        QVERIFY(!f->frxGenerales->isEnabled());
        f->Numero->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), f->Numero);
        f->Numero->clear();
        QTest::keyClick(f->Numero, Qt::Key_Return);
        QTRY_COMPARE(QApplication::focusWidget(), f->Fecha);
        QCOMPARE(f->Numero->text(), QString::number(guardada + 1));
        QVERIFY(f->frxGenerales->isEnabled());
    }

    // The series are the ones the server grants the user, asked for by name: nobody is treated
    // apart on the workstation. Only the first tab is ever shown before a note is stored.
    void seriesDelUsuario_data()
    {
        QTest::addColumn<QString>("usuario");
        QTest::addColumn<QStringList>("series");
        QTest::newRow("cajero") << "cajero" << QStringList{"NC-NOTAS DE CREDITO"};
        QTest::newRow("sin series") << "otro" << QStringList{};
        QTest::newRow("comilla") << "o'neil" << QStringList{};
    }
    void seriesDelUsuario()
    {
        QFETCH(QString, usuario);
        QFETCH(QStringList, series);
        frmMov_NCredito* f = abrir(usuario);
        QStringList listadas;
        for (int i = 0; i < f->Cxc_Transaccion->count(); ++i)
            listadas << f->Cxc_Transaccion->itemText(i);
        QCOMPARE(listadas, series);
        QCOMPARE(srv->comandosCon(QStringLiteral("zevGetCXCTransacciones")).value(0),
                 QStringLiteral("Exec zevGetCXCTransacciones @Opcion='06', @IdUsuario='%1'")
                     .arg(QString(usuario).replace(QLatin1Char('\''), QStringLiteral("''"))));
        QCOMPARE(f->windowTitle(), QStringLiteral("Notas de Credito"));
        for (int tab : {1, 2, 3})
            QVERIFY(!f->SSTab1->isTabVisible(tab));
    }

    // A free number makes a new note; its value is typed and sent exactly as typed, quotes
    // doubled; storing says so, keeps what was typed and opens "[F9] Abonos" without a reload.
    void grabarNota()
    {
        frmMov_NCredito* f = abrir();
        elegirNota(f);
        QCOMPARE(f->Numero->text(), QStringLiteral("41"));
        QCOMPARE(f->Moneda->text(), QStringLiteral("GTQ"));
        QVERIFY(App().RegistroNuevo);
        QVERIFY(f->frxGenerales->isEnabled());
        QVERIFY(f->btActualizar->isEnabled());
        QVERIFY(!f->Valor->isReadOnly());
        f = notaEscrita(QStringLiteral("1500.5"));
        QCOMPARE(f->Valor->text(), QStringLiteral("1500.5")); // not reformatted

        srv->limpiarComandos();
        QTest::mouseClick(f->btActualizar, Qt::LeftButton);
        const QString hoy = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
        QCOMPARE(srv->comandos().value(0),
                 QStringLiteral("Exec zevSetCobrosRecibos @Opcion='11',@Numero=41,@Cxc_transaccion='NC',@Fecha='%1',"
                                "@IdCliente='00001',@IdMoneda='GTQ',@Valor=1500.5,@IdUsuario='cajero',@Concepto='1',"
                                "@Descripcion='Devolucion de O''Brien',@felSerie='A1B2',@felNumero='1001'").arg(hoy));
        QCOMPARE(srv->comandos().size(), 1); // not read back
        QCOMPARE(dialogos->ultimoMensaje(), QStringLiteral("Documento ingresado exitosamente"));
        QCOMPARE(dialogos->ultimoTitulo(), QStringLiteral("Info"));
        QVERIFY(f->SSTab1->isTabVisible(3));
        QVERIFY(!f->SSTab1->isTabVisible(1));
        QVERIFY(!f->frxGenerales->isEnabled());
        QVERIFY(!f->btActualizar->isEnabled());
        QCOMPARE(f->Valor->text(), QStringLiteral("1500.5"));
        QCOMPARE(f->Disponible, 1500.5);
        QCOMPARE(f->lDisponible->text(), QStringLiteral("DISPONIBLE: 1,500.50"));
        // Stored once: another press of the disabled button sends nothing.
        srv->limpiarComandos();
        QTest::mouseClick(f->btActualizar, Qt::LeftButton);
        QVERIFY(srv->comandos().isEmpty());

        // Read back later, the note is shown as stored, formatted, with its own reference.
        CerrarVentanas();
        f = abrir();
        escribir(f->felSerie, QStringLiteral("OTRA"));
        elegirNota(f, QStringLiteral("41"));
        QVERIFY(srv->comandosCon(QStringLiteral("@Opcion='02'")).contains(
            QStringLiteral("Exec zevGetCobrosRecibos @Opcion='02', @Cxc_Transaccion='NC', @Numero=41")));
        QVERIFY(!App().RegistroNuevo);
        QCOMPARE(f->Valor->text(), QStringLiteral("1,500.50"));
        QCOMPARE(f->Notas->text(), QStringLiteral("Devolucion de O'Brien"));
        QCOMPARE(f->Cliente->text(), QStringLiteral("TIENDA LA ESQUINA"));
        QCOMPARE(f->Concepto->texto(), QStringLiteral("Pago de facturas"));
        QCOMPARE(f->felSerie->text(), QStringLiteral("A1B2"));
        QCOMPARE(f->felNumero->text(), QStringLiteral("1001"));
        QCOMPARE(f->IdUsuarioCrea->text(), QStringLiteral("cajero"));
        QVERIFY(!f->FechaCrea->text().isEmpty());
        QVERIFY(f->SSTab1->isTabVisible(3));
        QVERIFY(!f->frxGenerales->isEnabled());
        QVERIFY(!f->btActualizar->isEnabled());
        QCOMPARE(f->lDisponible->text(), QStringLiteral("DISPONIBLE: 1,500.50"));
    }

    // A note of 250.00 applied by F3 to the invoice of 400.00: 250.00 applied, 150.00 left on
    // the invoice, nothing left on the note.
    void notaAbonadaConF3()
    {
        frmMov_NCredito* f = notaEscrita(QStringLiteral("250"));
        QTest::mouseClick(f->btActualizar, Qt::LeftButton);
        QCOMPARE(dialogos->ultimoMensaje(), QStringLiteral("Documento ingresado exitosamente"));
        tecla(Qt::Key_F9);
        QCOMPARE(f->SSTab1->currentIndex(), 3);
        const int fila = filaDe(f->vsSaldos, DocumentoCredito::ColSaldos::Numero, QStringLiteral("510"));
        QVERIFY(fila > 0);
        QCOMPARE(f->vsSaldos->texto(fila, DocumentoCredito::ColSaldos::Saldo), QStringLiteral("400.00"));
        f->vsSaldos->setFocus();
        f->vsSaldos->setFilaActual(fila, 1);
        srv->limpiarComandos();
        QTest::keyClick(f->vsSaldos, Qt::Key_F3);
        QCOMPARE(srv->comandos().value(0), QStringLiteral("Exec zevSetCobrosRecibos @Opcion='04',@Cxc_Transaccion='NC',@Numero=41,"
                                                          "@IdCliente='00001',@CCAbo='FA',@NumAbo=510,@Valor=250"));
        QCOMPARE(f->lDisponible->text(), QStringLiteral("DISPONIBLE: 0.00"));
        const int despues = filaDe(f->vsSaldos, DocumentoCredito::ColSaldos::Numero, QStringLiteral("510"));
        QCOMPARE(f->vsSaldos->texto(despues, DocumentoCredito::ColSaldos::Saldo), QStringLiteral("150.00"));
        QCOMPARE(f->vsAbonos->filas(), 2);
        QCOMPARE(f->vsAbonos->texto(1, DocumentoCredito::ColAbonos::Abono), QStringLiteral("250.00"));
    }

    // The checks before storing, in order, each in the "Error" box and nothing sent.
    void comprobacionesAlGrabar_data()
    {
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("cliente");
        QTest::addColumn<QString>("fecha");
        QTest::addColumn<bool>("concepto");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("sin valor") << "" << "00001" << "" << true << "No se puede ingresar un documento sin valor";
        QTest::newRow("valor cero") << "0.00" << "00001" << "" << true << "No se puede ingresar un documento sin valor";
        QTest::newRow("sin cliente") << "10" << "" << "" << true << "No se puede ingresar un documento sin cliente";
        QTest::newRow("fecha imposible") << "10" << "00001" << "31022026" << true << "Ingrese una fecha Válida";
        QTest::newRow("sin concepto") << "10" << "00001" << "" << false << "Debe seleccionar un concepto";
    }
    void comprobacionesAlGrabar()
    {
        QFETCH(QString, valor);
        QFETCH(QString, cliente);
        QFETCH(QString, fecha);
        QFETCH(bool, concepto);
        QFETCH(QString, mensaje);
        frmMov_NCredito* f = abrir();
        elegirNota(f);
        if (!cliente.isEmpty()) {
            escribir(f->IdCliente, cliente);
            salirDe(f->IdCliente);
        }
        if (concepto)
            f->Concepto->elegirFila(0);
        escribir(f->Valor, valor);
        if (!fecha.isEmpty())
            f->Fecha->setDigitos(fecha);
        srv->limpiarComandos();
        QTest::mouseClick(f->btActualizar, Qt::LeftButton);
        QCOMPARE(dialogos->ultimoMensaje(), mensaje);
        QCOMPARE(dialogos->ultimoTitulo(), QStringLiteral("Error"));
        QVERIFY(srv->comandosCon(QStringLiteral("zevSetCobrosRecibos")).isEmpty());
        QVERIFY(f->btActualizar->isEnabled());
        QVERIFY(!f->SSTab1->isTabVisible(3));
    }

    // A store the server refuses shows its text and leaves the note new and editable, with no
    // success message.
    void servidorRechaza()
    {
        frmMov_NCredito* f = notaEscrita(QStringLiteral("9999999999999"));
        QTest::mouseClick(f->btActualizar, Qt::LeftButton);
        QCOMPARE(dialogos->mensajes().size(), 1);
        QCOMPARE(dialogos->ultimoTitulo(), QStringLiteral("Error"));
        QVERIFY(dialogos->ultimoMensaje() != QLatin1String("Documento ingresado exitosamente"));
        QVERIFY(!dialogos->ultimoMensaje().isEmpty());
        QVERIFY(App().RegistroNuevo);
        QVERIFY(f->frxGenerales->isEnabled());
        QVERIFY(f->btActualizar->isEnabled());
        QVERIFY(!f->SSTab1->isTabVisible(3));
        QCOMPARE(f->Valor->text(), QStringLiteral("9999999999999"));
    }

    // Two cashiers handed the same number: the second note is stored under the next free one,
    // and the cashier is told which; the application tab then works on that number.
    void numeroTomadoPorOtraCaja()
    {
        frmMov_NCredito* f = notaEscrita(QStringLiteral("30"));
        const QString hoy = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
        QVERIFY(DbGateway::Guardar(QStringLiteral("Exec zevSetCobrosRecibos @Opcion='11',@Numero=41,@Cxc_transaccion='NC',"
                                                  "@Fecha='%1',@IdCliente='00002',@IdMoneda='GTQ',@Valor=5,@IdUsuario='cajero',"
                                                  "@Concepto='1',@Descripcion='',@felSerie='',@felNumero=''").arg(hoy)));
        dialogos->limpiar();
        QTest::mouseClick(f->btActualizar, Qt::LeftButton);
        QCOMPARE(f->Numero->text(), QStringLiteral("42"));
        QCOMPARE(dialogos->mensajes().size(), 2);
        QCOMPARE(dialogos->mensajes().at(0).texto, QStringLiteral("El número 41 lo tomó otra nota mientras se ingresaba esta: la "
                                                                  "nota se grabó con el número 42."));
        QCOMPARE(dialogos->ultimoMensaje(), QStringLiteral("Documento ingresado exitosamente"));
        f->SSTab1->setCurrentIndex(3);
        f->vsSaldos->setFocus();
        f->vsSaldos->setFilaActual(1, 1);
        srv->limpiarComandos();
        QTest::keyClick(f->vsSaldos, Qt::Key_F3);
        QVERIFY(srv->comandos().value(0).startsWith(QLatin1String("Exec zevSetCobrosRecibos @Opcion='04',@Cxc_Transaccion='NC',@Numero=42,")));
    }

    // The references stay when another series is picked; F6 goes back to the header; F7 and F8
    // never show the empty cash and cheque tabs.
    void teclasYReferencias()
    {
        frmMov_NCredito* f = abrir();
        escribir(f->felSerie, QStringLiteral("FEL9"));
        escribir(f->felNumero, QStringLiteral("777"));
        elegirNota(f);
        QCOMPARE(f->felSerie->text(), QStringLiteral("FEL9"));
        QCOMPARE(f->felNumero->text(), QStringLiteral("777"));
        f->Cxc_Transaccion->elegirFila(0);
        QVERIFY(f->Numero->text().isEmpty());
        QCOMPARE(f->felSerie->text(), QStringLiteral("FEL9"));

        f->close();
        f = notaEscrita(QStringLiteral("20"));
        // Tab from the value goes through the reference to "Grabar".
        f->Valor->setFocus();
        for (QWidget* siguiente : {static_cast<QWidget*>(f->felSerie), static_cast<QWidget*>(f->felNumero),
                                   static_cast<QWidget*>(f->btActualizar)}) {
            tecla(Qt::Key_Tab);
            QTRY_COMPARE(QApplication::focusWidget(), siguiente);
        }
        f->Valor->setFocus();
        for (int t : {Qt::Key_F7, Qt::Key_F8}) {
            tecla(t);
            QCOMPARE(f->SSTab1->currentIndex(), 0);
            QVERIFY(!f->SSTab1->isTabVisible(1));
            QVERIFY(!f->SSTab1->isTabVisible(2));
        }
        tecla(Qt::Key_F9); // not stored: no application tab
        QCOMPARE(f->SSTab1->currentIndex(), 0);
        QTest::mouseClick(f->btActualizar, Qt::LeftButton);
        tecla(Qt::Key_F9);
        QTRY_COMPARE(f->SSTab1->currentIndex(), 3);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f->vsSaldos));
        tecla(Qt::Key_F7);
        QCOMPARE(f->SSTab1->currentIndex(), 3);
        tecla(Qt::Key_F6);
        QCOMPARE(f->SSTab1->currentIndex(), 0);
        // The header is locked after storing: the focus goes to the series.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f->Cxc_Transaccion));
    }
};

QTEST_MAIN(TstNotas)
#include "tst_notas.moc"
