// Rejected cheques as an operator works them, in both variants: the client's cheques, the detail
// with its deposit, the checks before recording, the command each variant sends.
#include "DialogosPrueba.h"
#include "Pruebas.h"
#include "ReciboPrueba.h"
#include "ServidorPrueba.h"
#include "app/AppState.h"
#include "kit/ComboMultiple.h"
#include "kit/Controles.h"
#include "kit/Grilla.h"
#include "receipts/frmMov_Rechazados01.h"
#include "receipts/frmMov_Rechazados02.h"

#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

class TstRechazados : public QObject {
    Q_OBJECT
    std::unique_ptr<ServidorPrueba> srv;
    // Created after the server in init and released before it in cleanup.
    std::unique_ptr<DialogosPrueba> dialogos;

    frmMov_Rechazados01* abrir()
    {
        auto* lista = new frmMov_Rechazados01;
        lista->setAttribute(Qt::WA_DeleteOnClose);
        lista->show();
        // The client as the lookup leaves it: the code in the tag, the name in the text.
        lista->IdCliente->setProperty("tag", QStringLiteral("00001"));
        lista->IdCliente->setText(QStringLiteral("TIENDA LA ESQUINA"));
        return lista;
    }
    frmMov_Rechazados02* abrirCheque(frmMov_Rechazados01* lista, int fila)
    {
        // Data rows start at 1 because row 0 is the grid's header row; an empty list still counts
        // 1 row.
        lista->vsData->setFilaActual(fila, 2);
        lista->vsData->setFocus();
        // Return on the grid opens the detail for the current row; detalle() hands it back, and
        // FALLAR_SI_NO stops the test when none opened.
        QTest::keyClick(lista->vsData, Qt::Key_Return);
        auto* detalle = lista->detalle();
        FALLAR_SI_NO(detalle, QStringLiteral("el detalle no se abrió"));
        return detalle;
    }

private slots:
    // Receipt RC-101, deposited, with cheques 11 (300.00) and 12 (150.00); RC-102 with cheque 13
    // never deposited.
    void init()
    {
        App() = AppState{};
        App().UsuarioActual = QStringLiteral("cajero");
        srv = std::make_unique<ServidorPrueba>();
        SembrarRecibos(*srv);
        SembrarCheques(*srv);
        dialogos = std::make_unique<DialogosPrueba>();
    }
    void cleanup()
    {
        CerrarVentanas();
        dialogos.reset();
        srv.reset();
    }

    // The list, the detail, each check before recording, and the rejection recorded.
    void rechazoSinSap()
    {
        auto* lista = abrir();
        QCOMPARE(lista->windowTitle(), QStringLiteral("Operacion de Cheques Rechazados"));
        srv->limpiarComandos();
        QTest::mouseClick(lista->btActualizar, Qt::LeftButton);
        // Buscar sends option 'A' with the client code held in the tag, not the name shown in the
        // text.
        QCOMPARE(srv->comandos().last(), QStringLiteral("Exec zevGetRechazados @OPCION='A', @CLIENTE='00001'"));
        // Three rows: the header row plus cheques 11 and 12; cheque 13, never deposited, is not
        // listed.
        QCOMPARE(lista->vsData->filas(), 3);
        QCOMPARE(lista->vsData->texto(1, 7), QStringLiteral("000123"));
        // Dates as every date of the program: day, month's name, year.
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d{2}-\\w{3}-\\d{4}$")).match(lista->vsData->texto(1, 5)).hasMatch(),
                 qPrintable(lista->vsData->texto(1, 5)));
        // The list shows the amount unformatted, "300", while the detail below shows "300.00".
        QCOMPARE(lista->vsData->texto(1, 9), QStringLiteral("300"));

        auto* detalle = abrirCheque(lista, 1);
        QTRY_VERIFY(detalle->isVisible());
        QCOMPARE(detalle->windowTitle(), QStringLiteral("Detalle de Cheque"));
        // The detail's tag holds the id of the cheque on row 1, 11.
        QCOMPARE(detalle->tag(), QStringLiteral("11"));
        // The list stays disabled while its detail is open and is enabled again once the detail
        // closes, as checked at the end.
        QVERIFY(!lista->isEnabled());
        detalle->CargarCheque();
        QCOMPARE(detalle->Banco->text(), QStringLiteral("Banrural"));
        QCOMPARE(detalle->Valor->text(), QStringLiteral("300.00"));
        QCOMPARE(detalle->Banco_Dep->text(), QStringLiteral("Banco Industrial"));
        QCOMPARE(detalle->Boleta->text(), QStringLiteral("998877"));
        QVERIFY(detalle->NumeroCobro->isVisibleTo(detalle));
        QVERIFY(detalle->btActualizar->isEnabled());

        // The checks run one per click in this order: motive, rejection date not after today, bank
        // movement number.
        QTest::mouseClick(detalle->btActualizar, Qt::LeftButton);
        QCOMPARE(dialogos->ultimoMensaje(), QStringLiteral("Debe seleccionar un motivo"));
        detalle->Motivo->elegirFila(0);
        detalle->FechaRechazo->setFecha(QDate::currentDate().addDays(1));
        QTest::mouseClick(detalle->btActualizar, Qt::LeftButton);
        QCOMPARE(dialogos->ultimoMensaje(), QStringLiteral("La fecha de rechazo no puede ser mayor a la fecha de hoy"));
        detalle->FechaRechazo->setFecha(QDate::currentDate());
        QTest::mouseClick(detalle->btActualizar, Qt::LeftButton);
        QCOMPARE(dialogos->ultimoMensaje(), QStringLiteral("Debe indicar el numero de movimiento bancario"));

        // keyClicks types one key at a time, so the box's filter drops the "a".
        QTest::keyClicks(detalle->NumeroBanco, QStringLiteral("44a55"));
        QCOMPARE(detalle->NumeroBanco->text(), QStringLiteral("4455"));
        srv->limpiarComandos();
        QTest::mouseClick(detalle->btActualizar, Qt::LeftButton);
        // Without SAP the bank number goes unquoted as 4455, NumeroCobro is 0 because no fee
        // number was typed, and Motivo row 0 becomes IdMotivo=1.
        QVERIFY(srv->comandos().contains(QStringLiteral("Exec zevChequeRechazado @Opcion = 2,@IdTabla=11,@Fecha='%1',@IdMotivo=1,"
                                                        "@NumeroBanco=4455,@NumeroCobro=0,@IdUsuario='cajero'")
                                             .arg(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")))));
        QCOMPARE(dialogos->ultimoTitulo(), QStringLiteral("Exito"));
        QCOMPARE(dialogos->ultimoMensaje(), QStringLiteral("Registro operado exitosamente"));
        QTRY_VERIFY(!lista->detalle());
        QTRY_VERIFY(lista->isEnabled());
        // The rejected cheque leaves the list: the header row and cheque 12 remain.
        QCOMPARE(lista->vsData->filas(), 2);
        // Recording the rejection leaves CHR documents whose balances add up to the cheque's
        // 300.00.
        QCOMPARE(srv->consulta(QStringLiteral("SELECT SUM(Saldo) FROM CXC_DOCUMENTOS WHERE CXC_Transaccion = 'CHR'")).filas.value(0).value(0).toDouble(),
                 300.0);
    }

    // With the parameter "SAP": the company's procedures, no fee number, the voucher quoted.
    void rechazoConSap()
    {
        // The SAP parameter goes into the company database before the list is opened.
        srv->empresa(QStringLiteral("INSERT INTO Parametros (Parametro, Valor) VALUES ('SAP', 'S')"));
        auto* lista = abrir();
        srv->limpiarComandos();
        QTest::mouseClick(lista->btActualizar, Qt::LeftButton);
        // With SAP the list comes from another procedure, with option 1 and @IdCLIENTE.
        QVERIFY(srv->comandos().contains(QStringLiteral("Exec zevGetSapRechazados @OPCION=1, @IdCLIENTE='00001'")));
        // Row 2 is cheque 12, as @IdTabla=12 below confirms.
        auto* detalle = abrirCheque(lista, 2);
        QTRY_VERIFY(detalle->isVisible());
        QVERIFY(!detalle->NumeroCobro->isVisibleTo(detalle));
        detalle->Motivo->elegirFila(1);
        detalle->FechaRechazo->setFecha(QDate::currentDate());
        detalle->NumeroBanco->setText(QStringLiteral("0077"));
        srv->limpiarComandos();
        QTest::mouseClick(detalle->btActualizar, Qt::LeftButton);
        // Here NumeroBanco is quoted, '0077', so its leading zeros reach the server; Motivo row 1
        // gives IdMotivo=2, and no NumeroCobro is sent.
        QVERIFY2(srv->comandos().contains(QStringLiteral("Exec zevSetSapRechazados @Opcion = 1,@IdTabla=12,@Fecha='%1',@IdMotivo=2,"
                                                         "@NumeroBanco='0077',@IdUsuario='cajero'")
                                              .arg(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")))),
                 qPrintable(srv->comandos().join(QLatin1Char('\n'))));
        QCOMPARE(dialogos->ultimoTitulo(), QStringLiteral("Exito"));
    }

    // A cheque never deposited opens with "Grabar" disabled; "Buscar" without a client sends an
    // empty code; Esc in the client box closes the list.
    void casosDeLaLista()
    {
        auto* lista = abrir();
        // The detail is built directly, with the list as parent and cheque id 13, without going
        // through the grid.
        auto* detalle = new frmMov_Rechazados02(lista, QStringLiteral("13"));
        detalle->show();
        detalle->CargarCheque();
        // With no deposit the deposit bank stays empty and Grabar is disabled.
        QVERIFY(!detalle->btActualizar->isEnabled());
        QCOMPARE(detalle->Banco_Dep->text(), QString());
        detalle->close();

        // "Buscar" without a client: said why, nothing asked of the server, the list empty.
        lista->IdCliente->setProperty("tag", QString());
        srv->limpiarComandos();
        dialogos->limpiar();
        QTest::mouseClick(lista->btActualizar, Qt::LeftButton);
        QCOMPARE(srv->comandos(), QStringList{});
        QCOMPARE(dialogos->ultimoTitulo(), QStringLiteral("Error"));
        QVERIFY(dialogos->ultimoMensaje().startsWith(QStringLiteral("Seleccione primero un cliente")));
        // One row left: only the header.
        QCOMPARE(lista->vsData->filas(), 1);
        // QPointer turns null once the list is deleted; the list was opened with WA_DeleteOnClose,
        // and QTRY waits because Qt deletes such a widget later, through the event loop.
        QPointer<frmMov_Rechazados01> cerrada = lista;
        lista->IdCliente->setFocus();
        QTest::keyClick(lista->IdCliente, Qt::Key_Escape);
        QTRY_VERIFY(!cerrada);
    }
};

// QTEST_MAIN builds the application object and runs each private slot as a test, with init before
// and cleanup after each.
QTEST_MAIN(TstRechazados)
#include "tst_rechazados.moc"
