// Deposit conciliation as the receivables staff works it: the filter, the list of an account's
// deposits, ticking and unticking receipts with the two sets of figures side by side, the
// confirmation and the deposit report.
#include "DialogosPrueba.h"
#include "Pruebas.h"
#include "ReciboPrueba.h"
#include "ServidorPrueba.h"
#include "app/AppState.h"
#include "banking/frmMov_ConciliacionesCon.h"
#include "banking/frmMov_ConciliacionesFiltro.h"
#include "banking/frmMov_CxCDepositosData.h"
#include "kit/ComboMultiple.h"
#include "kit/Controles.h"
#include "kit/Grilla.h"
#include "kit/Operacion.h"
#include "layouts/motor/Documento.h"
#include "layouts/motor/Pintor.h"
#include "layouts/vista/VistaPrevia.h"

#include <QDate>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

class TstConciliaciones : public QObject {
    Q_OBJECT
    std::unique_ptr<ServidorPrueba> srv;
    std::unique_ptr<DialogosPrueba> dialogos;

    frmMov_ConciliacionesCon* abrir()
    {
        auto* lista = new frmMov_ConciliacionesCon;
        lista->setAttribute(Qt::WA_DeleteOnClose);
        lista->show();
        FALLAR_SI_NO(QTest::qWaitForWindowActive(lista), "the deposit list did not become active");
        return lista;
    }
    static void boton(frmMov_ConciliacionesCon* lista, const char* clave)
    {
        QTest::mouseClick(lista->Toolbar1->boton(QString::fromLatin1(clave)), Qt::LeftButton);
    }
    // The filter dialog opened from the list, with the account chosen (or not) and the range.
    frmMov_ConciliacionesFiltro* filtro(frmMov_ConciliacionesCon* lista)
    {
        boton(lista, "F");
        frmMov_ConciliacionesFiltro* f = lista->filtro();
        FALLAR_SI_NO(f && f->isVisible(), "the filter did not open");
        return f;
    }
    // The list filled with account 7's deposits of December 2026 in the state given (row of
    // the "Estado" list).
    frmMov_ConciliacionesCon* listaFiltrada(int estado = 0)
    {
        frmMov_ConciliacionesCon* lista = abrir();
        frmMov_ConciliacionesFiltro* f = filtro(lista);
        f->IdBancoCuenta->elegirFila(0);
        f->fInicial->setFecha(QDate(2026, 12, 1));
        f->fFinal->setFecha(QDate(2026, 12, 31));
        f->Estado->elegirFila(estado);
        QTest::mouseClick(f->btFiltrar, Qt::LeftButton);
        // The dialog goes away with the next turn of the event loop, giving the list back.
        FALLAR_SI_NO(QTest::qWaitFor([lista] { return lista->isEnabled(); }), "the list did not come back");
        return lista;
    }
    static int filaDe(Grilla* g, int columna, const QString& texto)
    {
        for (int f = 1; f < g->filas(); ++f)
            if (g->texto(f, columna) == texto)
                return f;
        return -1;
    }
    // Deposit 60 opened for conciliation from the list.
    frmMov_CxCDepositosData* conciliar(frmMov_ConciliacionesCon* lista, const QString& deposito = QStringLiteral("60"))
    {
        const int fila = filaDe(lista->vsData, frmMov_ConciliacionesCon::Col::IdInterno, deposito);
        FALLAR_SI_NO(fila > 0, "the deposit is not listed");
        lista->vsData->setFilaActual(fila, 2);
        boton(lista, "C");
        frmMov_CxCDepositosData* d = lista->conciliacion();
        FALLAR_SI_NO(d, "the conciliation did not open: " + dialogos->ultimoMensaje());
        FALLAR_SI_NO(QTest::qWaitForWindowActive(d), "the conciliation did not become active");
        return d;
    }
    // The receipts of December 2026 listed in the conciliation.
    static void filtrarRecibos(frmMov_CxCDepositosData* d)
    {
        d->fInicial->setFecha(QDate(2026, 12, 1));
        d->fFinal->setFecha(QDate(2026, 12, 31));
        QTest::mouseClick(d->cFiltrar, Qt::LeftButton);
    }
    // Ticks or unticks a receipt's "Incluir" box as the operator does: on the cell, Space.
    static void marcar(frmMov_CxCDepositosData* d, const QString& recibo)
    {
        const int fila = filaDe(d->vsData, frmMov_CxCDepositosData::Col::Numero, recibo);
        FALLAR_SI_NO(fila > 0, "the receipt is not listed");
        d->vsData->setFocus();
        d->vsData->setFilaActual(fila, frmMov_CxCDepositosData::Col::Incluir);
        QTest::keyClick(d->vsData, Qt::Key_Space);
    }
    static bool marcado(frmMov_CxCDepositosData* d, const QString& recibo)
    {
        return d->vsData->marcada(filaDe(d->vsData, frmMov_CxCDepositosData::Col::Numero, recibo), frmMov_CxCDepositosData::Col::Incluir);
    }

private slots:
    void init()
    {
        App() = AppState{};
        App().UsuarioActual = QStringLiteral("cajero");
        App().NombreEmpresa = QStringLiteral("Distribuidora Prueba, S.A.");
        srv = std::make_unique<ServidorPrueba>();
        SembrarRecibos(*srv);
        SembrarDepositos(*srv);
        srv->agregarUsuario(QStringLiteral("cajero"), QStringLiteral("Cajero"), QStringLiteral("x"));
        dialogos = std::make_unique<DialogosPrueba>();
    }
    void cleanup()
    {
        CerrarVentanas();
        dialogos.reset();
        srv.reset();
    }

    // Nothing is read before the first filter, and "Conciliar" and "Imprimir" do nothing.
    void listaVaciaAlAbrir()
    {
        frmMov_ConciliacionesCon* lista = abrir();
        QCOMPARE(lista->windowTitle(), QStringLiteral("Conciliacion de Depositos"));
        QCOMPARE(lista->vsData->filas(), 1);
        srv->limpiarComandos();
        boton(lista, "C");
        boton(lista, "I");
        QVERIFY(srv->comandos().isEmpty());
        QVERIFY(!lista->conciliacion());
        QVERIFY(dialogos->mensajes().isEmpty());
    }

    // The filter's defaults, its three checks in order with the focus where the fault is, and
    // the list command it builds; the list keeps that command and shows the deposits.
    void filtro()
    {
        frmMov_ConciliacionesCon* lista = abrir();
        frmMov_ConciliacionesFiltro* f = filtro(lista);
        QVERIFY(!lista->isEnabled());
        QCOMPARE(srv->comandosCon(QStringLiteral("zevGetBancosCatalogo")).value(0), QStringLiteral("Exec zevGetBancosCatalogo @Opcion='11'"));
        const QDate hoy = QDate::currentDate();
        QCOMPARE(f->fInicial->fecha(), QDate(hoy.year(), hoy.month(), 1));
        QCOMPARE(f->fFinal->fecha(), hoy);
        QCOMPARE(f->Estado->texto(), QStringLiteral("En Proceso"));
        QCOMPARE(f->Estado->tag(), QStringLiteral("P"));
        QVERIFY(f->IdBancoCuenta->tag().isEmpty());

        QTest::mouseClick(f->btFiltrar, Qt::LeftButton);
        QCOMPARE(dialogos->ultimoMensaje(), QStringLiteral("Seleccione una cuenta para continuar"));
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f->IdBancoCuenta));
        f->IdBancoCuenta->elegirFila(0);
        f->fInicial->limpiar();
        QTest::mouseClick(f->btFiltrar, Qt::LeftButton);
        QCOMPARE(dialogos->ultimoMensaje(), QStringLiteral("Ingrese una fecha inicial válida"));
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f->fInicial));
        f->fInicial->setDigitos(QStringLiteral("31122026"));
        f->fFinal->setDigitos(QStringLiteral("31022026"));
        QTest::mouseClick(f->btFiltrar, Qt::LeftButton);
        QCOMPARE(dialogos->ultimoMensaje(), QStringLiteral("Ingrese una fecha final válida"));
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f->fFinal));
        QCOMPARE(lista->vsData->filas(), 1);

        // A final date before the first one goes as typed: the server finds nothing.
        f->fFinal->setDigitos(QStringLiteral("01122026"));
        srv->limpiarComandos();
        QTest::mouseClick(f->btFiltrar, Qt::LeftButton);
        QCOMPARE(lista->fSql->text(), QStringLiteral("Exec zevGetBancosMovimientos @Opcion='30', @IdBancoCuenta=7,@Fecha_Inicial='2026-12-31', "
                                                     "@Fecha_Final='2026-12-01', @Estado='P'"));
        QCOMPARE(srv->comandos(), QStringList{lista->fSql->text()});
        QTRY_VERIFY(!lista->filtro());
        QVERIFY(lista->isEnabled());
        QCOMPARE(lista->vsData->filas(), 1);

        // A new filter starts from its defaults again; "Salir" leaves the list as it was.
        f = filtro(lista);
        QCOMPARE(f->fInicial->fecha(), QDate(hoy.year(), hoy.month(), 1));
        QVERIFY(f->IdBancoCuenta->tag().isEmpty());
        srv->limpiarComandos();
        QTest::mouseClick(f->btRegresar, Qt::LeftButton);
        QTRY_VERIFY(!lista->filtro());
        QVERIFY(srv->comandos().isEmpty());
        QVERIFY(lista->isEnabled());

        lista->close();
        lista = listaFiltrada();
        QCOMPARE(lista->vsData->filas(), 2);
        const QStringList fila = {lista->vsData->texto(1, 1), lista->vsData->texto(1, 3), lista->vsData->texto(1, 4),
                                  lista->vsData->texto(1, 5), lista->vsData->texto(1, 6), lista->vsData->texto(1, 8),
                                  lista->vsData->texto(1, 10)};
        QCOMPARE(fila, (QStringList{"60", "Banco Industrial", "001-123456", "445566", "05-Dec-2026", "500.00", "No"}));
    }

    // A deposit on an account the catalogs lack shows "Error" for its bank and account.
    void bancoDesconocido()
    {
        frmMov_ConciliacionesCon* lista = abrir();
        lista->fSql->setText(QStringLiteral("Exec zevGetBancosMovimientos @Opcion='30', @IdBancoCuenta=9,@Fecha_Inicial='2026-12-01', "
                                            "@Fecha_Final='2026-12-31', @Estado='P'"));
        lista->GetMovBan();
        QCOMPARE(lista->vsData->filas(), 2);
        QCOMPARE(lista->vsData->texto(1, frmMov_ConciliacionesCon::Col::Banco), QStringLiteral("Error"));
        QCOMPARE(lista->vsData->texto(1, frmMov_ConciliacionesCon::Col::Cuenta), QStringLiteral("Error"));
    }

    // The whole conciliation: the deposit's figures, receipts ticked (with the user) and
    // unticked (without it), the system figures read again after each change, the selection,
    // and the confirmation that prints the report, closes the screen and refills the list.
    void conciliarUnDeposito()
    {
        frmMov_ConciliacionesCon* lista = listaFiltrada();
        srv->limpiarComandos();
        frmMov_CxCDepositosData* d = conciliar(lista);
        QCOMPARE(srv->comandos(), (QStringList{"Exec zevGetBancosMovimientos @Opcion='31', @IdMovBanco=60",
                                               "Exec zevGetBancosMovimientos @Opcion='20', @IdTabla=60",
                                               "Exec zevGetBancosMovimientos @Opcion = '22', @IdTabla=60"}));
        QVERIFY(!lista->isEnabled());
        QCOMPARE(d->tNumero->text(), QStringLiteral("60"));
        QCOMPARE(d->tBoleta->text(), QStringLiteral("445566"));
        QCOMPARE(d->tBanco->text(), QStringLiteral("Banco Industrial"));
        QCOMPARE(d->tFecha->text(), QStringLiteral("05-Dec-2026"));
        QCOMPARE(d->tEfeBco->text(), QStringLiteral("300.00"));
        QCOMPARE(d->tCheBco->text(), QStringLiteral("200.00"));
        QCOMPARE(d->tTotalBco->text(), QStringLiteral("500.00"));
        QCOMPARE(d->tTotalTran->text(), QStringLiteral("0.00"));
        QCOMPARE(d->vsData->filas(), 1);
        QVERIFY(d->fInicial->vacia());

        srv->limpiarComandos();
        filtrarRecibos(d);
        QCOMPARE(srv->comandos().value(0), QStringLiteral("Exec zevGetBancosMovimientos @Opcion='21', @IdUsuario='cajero', "
                                                          "@Fecha_Inicial='2026-12-01', @Fecha_Final='2026-12-31'"));
        QCOMPARE(d->vsData->filas(), 5);
        QVERIFY(!marcado(d, QStringLiteral("103"))); // in another deposit
        QVERIFY(!marcado(d, QStringLiteral("101")));

        srv->limpiarComandos();
        marcar(d, QStringLiteral("101"));
        QTRY_COMPARE(d->tEfeTran->text(), QStringLiteral("300.00"));
        QCOMPARE(srv->comandos(), (QStringList{"Exec zevGetBancosMovimientos @Opcion='31', @IdMovBanco=60",
                                               "Exec zevSetCobrosRecibos @Opcion='07', @IdMovBanco=60,@Cxc_Transaccion='RC', @Numero=101,"
                                               "@IdUsuario='cajero'",
                                               "Exec zevGetBancosMovimientos @Opcion = '22', @IdTabla=60"}));
        marcar(d, QStringLiteral("104"));
        QTRY_COMPARE(d->tEfeTran->text(), QStringLiteral("350.00"));
        srv->limpiarComandos();
        marcar(d, QStringLiteral("104"));
        QTRY_COMPARE(d->tEfeTran->text(), QStringLiteral("300.00"));
        QCOMPARE(srv->comandos().value(1), QStringLiteral("Exec zevSetCobrosRecibos @Opcion='06', @IdMovBanco=60,@Cxc_Transaccion='RC', "
                                                          "@Numero=104"));
        marcar(d, QStringLiteral("102"));
        QTRY_COMPARE(d->tTotalTran->text(), QStringLiteral("500.00"));
        QCOMPARE(d->tCheTran->text(), QStringLiteral("200.00"));

        srv->limpiarComandos();
        QTest::mouseClick(d->cMostrarSeleccion, Qt::LeftButton);
        QCOMPARE(srv->comandos().value(0), QStringLiteral("Exec zevGetBancosMovimientos @Opcion='29', @IdMovBanco=60"));
        QCOMPARE(d->vsData->filas(), 3);
        QVERIFY(marcado(d, QStringLiteral("101")));
        QVERIFY(marcado(d, QStringLiteral("102")));
        // Only "Incluir" can be edited.
        for (int c = 2; c <= 7; ++c)
            QVERIFY(!(d->vsData->modelo()->flags(d->vsData->modelo()->index(0, c)) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)));

        srv->limpiarComandos();
        QPointer<frmMov_CxCDepositosData> abierta = d;
        QTest::mouseClick(d->btActualizar, Qt::LeftButton);
        QCOMPARE(srv->comandos().mid(0, 2), (QStringList{"Exec zevGetBancosMovimientos @Opcion='31', @IdMovBanco=60",
                                                         "Exec zevGetBancosMovimientos @Opcion='23', @IdTabla=60"}));
        QTRY_VERIFY(!abierta);
        // The report comes once the list is back, over it.
        Motor::VistaPrevia* vista = nullptr;
        QTRY_VERIFY((vista = VentanaVisible<Motor::VistaPrevia>()));
        QTRY_VERIFY(vista->documento().completo);
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(vista));
        // The list came back with the same filter: the deposit is no longer in process.
        QVERIFY(lista->isEnabled());
        QVERIFY(srv->comandos().contains(lista->fSql->text()));
        QCOMPARE(lista->vsData->filas(), 1);

        const QString texto = vista->documento().textos(0).join(QLatin1Char('|'));
        for (const char* esperado : {"Distribuidora Prueba, S.A.", "Conciliacion de Depositos de Recibos de Cuenta por Cobrar", "445566",
                                     "05-Dec-2026", "DETALLE DE DOCUMENTOS", "TIENDA LA ESQUINA", "ABARROTERIA EL SOL", "04/12/2026",
                                     "300.00", "200.00", "500.00", "PAGINA: 1 DE: 1", "cajero"})
            QVERIFY2(texto.contains(QString::fromUtf8(esperado)), esperado);

        // The same report as a PDF reads right.
        QTemporaryDir dir;
        const QString pdf = qEnvironmentVariableIsSet("COBROS_PDF_DEPOSITO") ? qEnvironmentVariable("COBROS_PDF_DEPOSITO")
                                                                             : dir.filePath(QStringLiteral("deposito.pdf"));
        QString error;
        QVERIFY2(Motor::GuardarPdf(vista->documento(), pdf, &error), qPrintable(error));
        QProcess pdftotext;
        pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY(pdftotext.waitForFinished(30000));
        const QString textoPdf = QString::fromUtf8(pdftotext.readAllStandardOutput());
        for (const char* esperado : {"DETALLE DE DOCUMENTOS", "TIENDA LA ESQUINA", "445566", "500.00"})
            QVERIFY2(textoPdf.contains(QString::fromUtf8(esperado)), esperado);
    }

    // A confirmation the server refuses: its text in the "Error" box, the screen stays, nothing
    // is printed.
    void confirmacionRechazada()
    {
        frmMov_CxCDepositosData* d = conciliar(listaFiltrada());
        filtrarRecibos(d);
        marcar(d, QStringLiteral("101"));
        QTRY_COMPARE(d->tEfeTran->text(), QStringLiteral("300.00"));
        QTest::mouseClick(d->btActualizar, Qt::LeftButton);
        QVERIFY2(dialogos->ultimoMensaje().contains(QLatin1String("Boleta: efectivo 300.00, cheques 200.00")),
                 qPrintable(dialogos->ultimoMensaje()));
        QCOMPARE(dialogos->ultimoTitulo(), QStringLiteral("Error"));
        QVERIFY(d->isVisible());
        QVERIFY(!VentanaVisible<Motor::VistaPrevia>());
    }

    // A tie the server refuses (a dollar receipt in a quetzal deposit) leaves the box as the
    // server holds it, unticked; the figures are read again.
    void casillaRechazadaVuelve()
    {
        srv->agregarUsuario(QStringLiteral("jefe"), QStringLiteral("Jefe"), QStringLiteral("x"), {}, true);
        App().UsuarioActual = QStringLiteral("jefe");
        frmMov_CxCDepositosData* d = conciliar(listaFiltrada());
        filtrarRecibos(d);
        QCOMPARE(d->vsData->filas(), 6);
        srv->limpiarComandos();
        marcar(d, QStringLiteral("201"));
        QTRY_VERIFY(dialogos->ultimoMensaje().contains(QLatin1String("es en USD")));
        QVERIFY(!marcado(d, QStringLiteral("201")));
        QTRY_VERIFY(!srv->comandosCon(QStringLiteral("@Opcion = '22'")).isEmpty());
        QCOMPARE(d->tTotalTran->text(), QStringLiteral("0.00"));

        // Another operator conciliates the deposit meanwhile: the check refuses the next tick,
        // nothing is sent and the box goes back.
        for (const char* comando : {"Exec zevSetCobrosRecibos @Opcion='07', @IdMovBanco=60,@Cxc_Transaccion='RC', @Numero=101,@IdUsuario='jefe'",
                                    "Exec zevSetCobrosRecibos @Opcion='07', @IdMovBanco=60,@Cxc_Transaccion='RC', @Numero=102,@IdUsuario='jefe'"})
            QVERIFY(DbGateway::Guardar(QString::fromLatin1(comando)));
        QVERIFY(DbGateway::Guardar(QStringLiteral("Exec zevGetBancosMovimientos @Opcion='23', @IdTabla=60")));
        srv->limpiarComandos();
        marcar(d, QStringLiteral("104"));
        QTRY_VERIFY(dialogos->ultimoMensaje().contains(QStringLiteral("ya está conciliado")));
        QVERIFY(!marcado(d, QStringLiteral("104")));
        QVERIFY(srv->comandosCon(QStringLiteral("zevSetCobrosRecibos")).isEmpty());
    }

    // A conciliated deposit: "Conciliar" shows only the server's refusal; "Imprimir" prints its
    // report after check "32"; a deposit with no receipts is not printed.
    void depositoConciliado()
    {
        frmMov_ConciliacionesCon* lista = listaFiltrada(1);
        QCOMPARE(lista->vsData->filas(), 2);
        lista->vsData->setFilaActual(1, 2);
        srv->limpiarComandos();
        boton(lista, "C");
        QCOMPARE(srv->comandos(), QStringList{"Exec zevGetBancosMovimientos @Opcion='31', @IdMovBanco=61"});
        QVERIFY(dialogos->ultimoMensaje().contains(QStringLiteral("ya está conciliado")));
        QVERIFY(!lista->conciliacion());
        QVERIFY(lista->isEnabled());

        srv->limpiarComandos();
        boton(lista, "I");
        QCOMPARE(srv->comandos().value(0), QStringLiteral("Exec zevGetBancosMovimientos @Opcion='32', @IdMovBanco=61"));
        QCOMPARE(srv->comandos().value(1), QStringLiteral("Exec zevGetBancosMovimientos @Opcion='24', @IdTabla=61"));
        auto* vista = VentanaVisible<Motor::VistaPrevia>();
        QVERIFY(vista);
        QTRY_VERIFY(vista->documento().completo);
        QVERIFY(vista->documento().textos(0).join(QLatin1Char('|')).contains(QLatin1String("111222")));
        vista->close();

        lista->close();
        lista = listaFiltrada(0);
        lista->vsData->setFilaActual(1, 2);
        dialogos->limpiar();
        boton(lista, "I");
        QVERIFY(dialogos->ultimoMensaje().contains(QLatin1String("no tiene recibos")));
        QVERIFY(!VentanaVisible<Motor::VistaPrevia>());
    }

    // The conciliation's date checks, with the focus on the wrong date.
    void fechasDelFiltroDeRecibos()
    {
        frmMov_CxCDepositosData* d = conciliar(listaFiltrada());
        srv->limpiarComandos();
        QTest::mouseClick(d->cFiltrar, Qt::LeftButton);
        QCOMPARE(dialogos->ultimoMensaje(), QStringLiteral("Ingrese una fecha inicial válida"));
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(d->fInicial));
        d->fInicial->setFecha(QDate(2026, 12, 1));
        QTest::mouseClick(d->cFiltrar, Qt::LeftButton);
        QCOMPARE(dialogos->ultimoMensaje(), QStringLiteral("Ingrese una fecha final válida"));
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(d->fFinal));
        QVERIFY(srv->comandos().isEmpty());
        // "Salir" closes it and gives the list back, refilled.
        QPointer<frmMov_CxCDepositosData> abierta = d;
        QTest::mouseClick(d->btRegresar, Qt::LeftButton);
        QTRY_VERIFY(!abierta);
        QVERIFY(srv->comandosCon(QStringLiteral("@Opcion='30'")).size() == 1);
    }
};

QTEST_MAIN(TstConciliaciones)
#include "tst_conciliaciones.moc"
