// "Reversion de Movimientos" as an operator works it: the type and number, the look-up, the
// confirmation, the reversal on the shared catalog's connection and what the screen shows after.
#include "DialogosPrueba.h"
#include "Pruebas.h"
#include "ReciboPrueba.h"
#include "ServidorPrueba.h"
#include "app/AppState.h"
#include "kit/ComboMultiple.h"
#include "receipts/frmMov_CxCReversiones.h"
#include "server/Sesion.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

class TstReversiones : public QObject {
    Q_OBJECT
    std::unique_ptr<ServidorPrueba> srv;
    std::unique_ptr<DialogosPrueba> dialogos;

    frmMov_CxCReversiones* abrir()
    {
        auto* p = new frmMov_CxCReversiones;
        p->setAttribute(Qt::WA_DeleteOnClose);
        p->show();
        return p;
    }
    double saldo(const char* serie, int numero) const
    {
        return srv->consulta(QStringLiteral("SELECT Saldo FROM CXC_DOCUMENTOS WHERE CXC_Transaccion = '%1' AND Numero = %2")
                                 .arg(QLatin1String(serie))
                                 .arg(numero))
            .filas.value(0)
            .value(0)
            .toDouble();
    }
    static QStringList datos(frmMov_CxCReversiones* p)
    {
        QStringList r;
        for (QLabel* l : {p->Cliente, p->Fecha, p->Moneda, p->Valor, p->Saldo, p->Usuario, p->FechaOp})
            r << l->text();
        return r;
    }

private slots:
    // Receipt RC-101 of 500.00 applied 300.00 to FA-501 and 120.00 to FA-502.
    void init()
    {
        App() = AppState{};
        App().UsuarioActual = QStringLiteral("cajero");
        srv = std::make_unique<ServidorPrueba>();
        SembrarRecibos(*srv);
        servidor::Sesion s(srv->carpeta(), servidor::Catalogo::Empresa);
        for (const char* comando :
             {"Exec zevSetCobrosRecibos @Opcion='01',@Numero=0,@Cxc_transaccion='RC',@Fecha='2026-12-01',@IdCliente='00001',"
              "@IdMoneda='GTQ',@Valor=500,@IdUsuario='cajero',@Concepto='1',@Descripcion='',@IdBancoCuenta=0,@BoletaString='',"
              "@Boleta=0,@Efectivo=500,@TasaConta=1,@Cheques=0,@FechaBoleta='',@NuevaBoleta='N',@IgnoraBoleta='N'",
              "Exec zevSetCobrosRecibos @Opcion='02',@Cxc_transaccion='RC',@Numero=101,@IdMoneda='GTQ',@MonTran='GTQ',@Valor=500,"
              "@Tasa=1,@Total=500",
              "Exec zevSetCobrosRecibos @Opcion='04',@Cxc_Transaccion='RC',@Numero=101,@IdCliente='00001',@CCAbo='FA',@NumAbo=501,"
              "@Valor=300,@IdUsuario='cajero'",
              "Exec zevSetCobrosRecibos @Opcion='04',@Cxc_Transaccion='RC',@Numero=101,@IdCliente='00001',@CCAbo='FA',@NumAbo=502,"
              "@Valor=120,@IdUsuario='cajero'"})
            QCOMPARE(s.ejecutar(QString::fromLatin1(comando)).valor(0, QStringLiteral("Error")).toString(), QString());
        // The cashier may reverse receipts and invoices.
        srv->sistema(QStringLiteral("INSERT INTO CXC_TRANSACCIONES_USUARIOS (CODIGO, USUARIO) VALUES ('FA', 'cajero')"));
        srv->limpiarComandos();
        dialogos = std::make_unique<DialogosPrueba>();
    }
    void cleanup()
    {
        CerrarVentanas();
        dialogos.reset();
        srv.reset();
    }

    // The checks before the look-up, the look-up, and the shown data going away with any change.
    void busqueda()
    {
        auto* p = abrir();
        QCOMPARE(p->windowTitle(), QStringLiteral("Reversion de Movimientos"));
        QCOMPARE(srv->comandos().value(0), QStringLiteral("Exec zevGetCobrosTransaccionesCxC @IdUsuario='cajero', @Opcion='05'"));
        QCOMPARE(p->CCTran->count(), 2);
        QVERIFY(!p->btRevertir->isEnabled());

        QTest::mouseClick(p->btBuscar, Qt::LeftButton);
        QCOMPARE(dialogos->ultimoMensaje(), QStringLiteral("Debe seleccionar una transaccion"));
        p->CCTran->elegirFila(1);
        QCOMPARE(p->CCTran->tag(), QStringLiteral("RC"));
        QTest::mouseClick(p->btBuscar, Qt::LeftButton);
        QCOMPARE(dialogos->ultimoMensaje(), QStringLiteral("Debe ingresar un numero válido"));

        p->Numero->setFocus();
        QTest::keyClicks(p->Numero, QStringLiteral("0a01b01"));
        QCOMPARE(p->Numero->text(), QStringLiteral("00101"));
        srv->limpiarComandos();
        QTest::mouseClick(p->btBuscar, Qt::LeftButton);
        QCOMPARE(srv->comandos(), QStringList{QStringLiteral("Exec zevGetCxCReversiones @Opcion='01', @CxCTransaccion='RC', @Numero=101")});
        const QStringList mostrado = datos(p);
        QCOMPARE(mostrado.mid(0, 6), (QStringList{QStringLiteral("00001 - TIENDA LA ESQUINA"), QStringLiteral("01-Dec-2026"),
                                                  QStringLiteral("Quetzales"), QStringLiteral("500.00"), QStringLiteral("80.00"),
                                                  QStringLiteral("cajero")}));
        QVERIFY(!mostrado[6].isEmpty());
        QVERIFY(p->btRevertir->isEnabled());

        // A change of the number empties what was shown before anything can be reversed.
        QTest::keyClick(p->Numero, Qt::Key_Backspace);
        QCOMPARE(datos(p), QStringList(7));
        QVERIFY(!p->btRevertir->isEnabled());

        // A number the ledger does not have: the server's text, nothing shown.
        p->Numero->setText(QStringLiteral("999"));
        QTest::mouseClick(p->btBuscar, Qt::LeftButton);
        QCOMPARE(dialogos->ultimoTitulo(), QStringLiteral("Error"));
        QCOMPARE(dialogos->ultimoMensaje(), QStringLiteral("No existe el documento RC-999"));
        QVERIFY(!p->btRevertir->isEnabled());
    }

    // No sends nothing; Yes reverses on the shared catalog (the number through the literal
    // writer, which writes it without its leading zeros), the invoices get their balances back
    // and the screen is ready for the next one.
    void reversion()
    {
        auto* p = abrir();
        p->CCTran->elegirFila(1);
        p->Numero->setText(QStringLiteral("00101"));
        QTest::mouseClick(p->btBuscar, Qt::LeftButton);
        QVERIFY(p->btRevertir->isEnabled());
        srv->limpiarComandos();

        dialogos->respuestas.enqueue(ServicioDialogos::No);
        QTest::mouseClick(p->btRevertir, Qt::LeftButton);
        QCOMPARE(dialogos->ultimoTitulo(), QStringLiteral("REVERTIR"));
        QCOMPARE(dialogos->ultimoMensaje(), QStringLiteral("ESTA OPERACION NO TIENE REVERSION, DESEA REVERTIR EL MOVIMIENTO?"));
        // A stray Enter answers No: what cannot be undone is never the default.
        QVERIFY(dialogos->mensajes().last().botones & ServicioDialogos::NoPorOmision);
        QCOMPARE(srv->comandos(), QStringList());

        dialogos->respuestas.enqueue(ServicioDialogos::Si);
        QTest::mouseClick(p->btRevertir, Qt::LeftButton);
        QCOMPARE(srv->comandos(), QStringList{QStringLiteral("Exec zevSetCxC @Opcion='01', @CCTran='RC', @CCNum=101, @IdUsuario='cajero'")});
        QCOMPARE(dialogos->ultimoTitulo(), QStringLiteral("Info"));
        QCOMPARE(dialogos->ultimoMensaje(), QStringLiteral("Movimiento Eliminado/Anulado"));
        QCOMPARE(datos(p), QStringList(7));
        QVERIFY(!p->btRevertir->isEnabled());
        QCOMPARE(p->Numero->text(), QStringLiteral("00101"));
        QTRY_VERIFY(p->Numero->hasFocus());
        QCOMPARE(saldo("FA", 501), 800.0);
        QCOMPARE(saldo("FA", 502), 120.0);
        QCOMPARE(saldo("RC", 101), 0.0);
    }

    // A reversal the server refuses is shown; the document stays shown and can be tried again.
    void reversionRechazada()
    {
        auto* p = abrir();
        p->CCTran->elegirFila(0);
        QCOMPARE(p->CCTran->tag(), QStringLiteral("FA"));
        p->Numero->setText(QStringLiteral("501"));
        QTest::mouseClick(p->btBuscar, Qt::LeftButton);
        const QStringList mostrado = datos(p);
        dialogos->respuestas.enqueue(ServicioDialogos::Si);
        QTest::mouseClick(p->btRevertir, Qt::LeftButton);
        QCOMPARE(dialogos->ultimoTitulo(), QStringLiteral("Error"));
        QCOMPARE(dialogos->ultimoMensaje(),
                 QStringLiteral("El documento FA-501 tiene abonos de RC-101: revierta primero esos documentos o elimine sus abonos"));
        QVERIFY(dialogos->llamadas.last().icono == ServicioDialogos::Icono::Informacion);
        QCOMPARE(datos(p), mostrado);
        QVERIFY(p->btRevertir->isEnabled());
        QCOMPARE(saldo("FA", 501), 500.0);
    }
};

QTEST_MAIN(TstReversiones)
#include "tst_reversiones.moc"
