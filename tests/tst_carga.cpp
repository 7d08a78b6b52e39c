// The bulk load of receipt applications from a workbook (menu option "KM4").
#include "kit/Operacion.h"
#include "DialogosPrueba.h"
#include "Pruebas.h"
#include "ReciboPrueba.h"
#include "ServidorPrueba.h"
#include "app/AppState.h"
#include "app/frmMenu.h"
#include "data/DbGateway.h"
#include "data/HojaCalculo.h"

#include <QTemporaryDir>
#include <QtTest>

// Each test starts with a fresh AppState, a new ServidorPrueba seeded with receipts and the menu,
// and a DialogosPrueba that answers the load's dialogs from its queues and records what was shown.
class TstCarga : public QObject {
    Q_OBJECT
    std::unique_ptr<ServidorPrueba> srv;
    std::unique_ptr<DialogosPrueba> dialogos;
    // Lives as long as the test object, so every call to libro writes to the same abonos.xlsx path
    // and overwrites the previous workbook.
    QTemporaryDir carpeta;

    // The header row is sheet row 1, so the first entry of filas lands in row 2. In the failures
    // data, the text "ciento uno" in the second entry's Numero column is therefore cell B3.
    QString libro(const QList<QVector<QVariant>>& filas)
    {
        TablaHoja t;
        t.encabezados = {QStringLiteral("Transaccion"), QStringLiteral("Numero"), QStringLiteral("Documento"),
                         QStringLiteral("NumeroDoc"), QStringLiteral("Valor")};
        t.filas = filas;
        const QString ruta = carpeta.filePath(QStringLiteral("abonos.xlsx"));
        QString error;
        FALLAR_SI_NO(EscribirLibro(ruta, t, &error), error);
        return ruta;
    }
    // Runs the load as the menu does it for option "KM4".
    frmMenu* cargar(const QString& ruta)
    {
        auto* menu = new frmMenu;
        menu->show();
        // Commands and dialog records are cleared after the menu is shown, so aplicados and
        // mensajes see only what the load produced.
        srv->limpiarComandos();
        dialogos->limpiar();
        // An empty path queues no file, so the open dialog gets no answer;
        // archivoNoValidoOCancelado uses this as the cancelled choice.
        if (!ruta.isEmpty())
            dialogos->archivos.enqueue(ruta);
        // The menu is hidden before the load so that the later isVisible checks prove the load
        // shows it again.
        menu->hide();
        menu->CargarAbonosExcel();
        return menu;
    }
    QStringList aplicados() const
    {
        QStringList r;
        // Only the per-row apply commands carry @Opcion='09'; the receipt created in init uses
        // '01'.
        for (const QString& c : srv->comandos())
            if (c.contains(QLatin1String("@Opcion='09'")))
                r << c;
        return r;
    }

private slots:
    void init()
    {
        // Assigning a default AppState drops whatever the previous test left in the shared
        // application state. The user 'cajero' matches the @IdUsuario of the stored receipt.
        App() = AppState{};
        App().UsuarioActual = QStringLiteral("cajero");
        srv = std::make_unique<ServidorPrueba>();
        SembrarRecibos(*srv);
        srv->agregarMenu();
        dialogos = std::make_unique<DialogosPrueba>();
        // A stored receipt RC-101 of 500.00 for client 00001.
        QVERIFY(DbGateway::Operacion([] {
            const QString error = DbGateway::Ejecutar(QStringLiteral(
                "Exec zevSetCobrosRecibos @Opcion='01',@Numero=101,@Cxc_transaccion='RC',@Fecha='2026-12-01',@IdCliente='00001',"
                "@IdMoneda='GTQ',@Valor=500,@IdUsuario='cajero',@Concepto='1',@Descripcion='',@IdBancoCuenta=0,@BoletaString='',"
                "@Boleta=0,@Efectivo=500,@TasaConta=1,@Cheques=0,@FechaBoleta=NULL,@NuevaBoleta='N',@IgnoraBoleta='N'"))
                                      .textoONulo(QStringLiteral("Error"));
            if (!error.isEmpty())
                throw ErrorBD(error);
        }));
    }
    void cleanup()
    {
        CerrarVentanas();
        dialogos.reset();
        srv.reset();
    }

    // Rows go one by one in sheet order; a refused row is reported and the load goes on to the
    // first empty row; the end says how many rows were applied and refused.
    void cargaConUnaFilaRechazada()
    {
        // In sheet order, 501 and 502 apply and 999 is sent but refused. The fourth entry has an
        // empty first cell, so the load stops there and the fifth is never sent. The balance is
        // 500 - 100 - 20.5 = 379.5.
        const QString ruta = libro({{"RC", 101, "FA", 501, 100}, {"RC", 101, "FA", 999, 50}, {"RC", 101, "FA", 502, 20.5},
                                    {QVariant(), 101, "FA", 502, 1}, {"RC", 101, "FA", 502, 1}});
        frmMenu* menu = cargar(ruta);
        const auto m = dialogos->mensajes();
        QCOMPARE(m.first().titulo, QStringLiteral("Info"));
        QVERIFY(m.first().texto.startsWith(QStringLiteral("El archivo de Excel debe contener la informacion en la hoja 1")));
        // The open-file dialog is expected as the second recorded call, with the workbook filter
        // as its text.
        QCOMPARE(dialogos->llamadas.value(1).tipo, QStringLiteral("abrir"));
        QCOMPARE(dialogos->llamadas.value(1).texto, QStringLiteral("Excel Workbook (*.xlsx)"));
        QCOMPARE(aplicados(), (QStringList{
            QStringLiteral("Exec zevSetCobrosRecibos @Opcion='09',@Cxc_Transaccion='RC',@Numero=101,@CCAbo='FA',@NumAbo=501,@Valor=100"),
            QStringLiteral("Exec zevSetCobrosRecibos @Opcion='09',@Cxc_Transaccion='RC',@Numero=101,@CCAbo='FA',@NumAbo=999,@Valor=50"),
            QStringLiteral("Exec zevSetCobrosRecibos @Opcion='09',@Cxc_Transaccion='RC',@Numero=101,@CCAbo='FA',@NumAbo=502,@Valor=20.5")}));
        // The three messages are the sheet 1 notice, one Error for the refused 999 row, and the
        // closing summary.
        QCOMPARE(m.size(), 3);
        QCOMPARE(m[1].titulo, QStringLiteral("Error"));
        QCOMPARE(m[2].titulo, QStringLiteral("Info"));
        QCOMPARE(m[2].texto, QStringLiteral("Carga finalizada\nFilas aplicadas: 2\nFilas rechazadas: 1"));
        QVERIFY(menu->isVisible());
        QVERIFY(menu->isEnabled());
        const auto saldo = srv->consulta(QStringLiteral("SELECT Saldo FROM CXC_DOCUMENTOS WHERE CXC_Transaccion = 'RC' AND Numero = 101"));
        QCOMPARE(saldo.filas.first().first().toDouble(), 379.5);
    }

    void failures_data()
    {
        QTest::addColumn<QList<QVector<QVariant>>>("filas");
        QTest::addColumn<int>("enviados");
        QTest::addColumn<QString>("mensaje");
        // In the first case one row is applied before the text in B3 stops the load. In the
        // second, an empty first data row sends nothing but still ends with the summary.
        QTest::newRow("texto en la columna 2") << QList<QVector<QVariant>>{{"RC", 101, "FA", 501, 10}, {"RC", "ciento uno", "FA", 501, 10}}
                                               << 1 << "B3";
        QTest::newRow("fila 2 vacia") << QList<QVector<QVariant>>{{QVariant(), 101, "FA", 501, 10}} << 0 << "Carga finalizada";
    }
    void failures()
    {
        QFETCH(QList<QVector<QVariant>>, filas);
        QFETCH(int, enviados);
        QFETCH(QString, mensaje);
        frmMenu* menu = cargar(libro(filas));
        QCOMPARE(aplicados().size(), enviados);
        QVERIFY2(dialogos->ultimoMensaje().contains(mensaje), qPrintable(dialogos->ultimoMensaje()));
        QVERIFY(menu->isVisible());
        QVERIFY(menu->isEnabled());
    }

    void archivoNoValidoOCancelado()
    {
        // A file with an .xlsx name but plain text content must end in an Error before any row is
        // sent.
        const QString malo = carpeta.filePath(QStringLiteral("no-es-libro.xlsx"));
        QFile f(malo);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("esto no es un libro");
        f.close();
        frmMenu* menu = cargar(malo);
        QCOMPARE(dialogos->ultimoTitulo(), QStringLiteral("Error"));
        QVERIFY(aplicados().isEmpty());
        QVERIFY(menu->isVisible() && menu->isEnabled());
        delete menu;

        // With an empty path no file is chosen; this too must end in an Error and leave the menu
        // usable.
        frmMenu* otro = cargar(QString());
        QCOMPARE(dialogos->ultimoTitulo(), QStringLiteral("Error"));
        QVERIFY(aplicados().isEmpty());
        QVERIFY(otro->isVisible() && otro->isEnabled());
    }
};

QTEST_MAIN(TstCarga)
#include "tst_carga.moc"
