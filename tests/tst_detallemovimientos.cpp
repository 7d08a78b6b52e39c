// The movement detail as the receivables clerk works it: the dates and transaction types on
// opening, the checks before anything is sent, the command, and the workbook that opens in the
// spreadsheet application, read back cell by cell.
#include "DialogosPrueba.h"
#include "Pruebas.h"
#include "ServidorPrueba.h"
#include "app/AppState.h"
#include "data/HojaLectura.h"
#include "kit/ComboMultiple.h"
#include "kit/Controles.h"
#include "kit/Grilla.h"
#include "reports/frmRep_DetalleMovimientos.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

namespace {

// FA-1 1,800.10 of client 00012 half paid by RC-1, which paid FA-2 too; FA-7 of client 00345
// unpaid; a voided FA-3.
const char* const Empresa =
    "INSERT INTO CXC_DOCUMENTOS (CXC_Transaccion, Numero, Tipo, IdCliente, Fecha, Vence, IdMoneda, Valor, Saldo, Descripcion, "
    "Estado, FechaCrea) VALUES "
    "('FA', 1, 'C', '00012', '2024-03-01', '2024-03-31', 'GTQ', 1800.10, 900.05, 'Venta de mostrador', 'A', '2024-03-01 09:00:00'),"
    "('FA', 2, 'C', '00012', '2024-03-05', '2024-04-04', 'GTQ', 250.15, 0, 'Venta ruta 4', 'A', '2024-03-05 09:00:00'),"
    "('FA', 3, 'C', '00012', '2024-03-06', '2024-04-05', 'GTQ', 99, 99, 'Anulada', 'N', '2024-03-06 09:00:00'),"
    "('FA', 7, 'C', '00345', '2024-03-31', '2024-04-30', 'GTQ', 15, 15, 'Venta credito', 'A', '2024-03-31 09:00:00'),"
    "('RC', 1, 'A', '00012', '2024-03-05', '2024-03-05', 'GTQ', 1200.20, 50, 'Pago facturas', 'A', '2024-03-05 10:00:00');"
    "INSERT INTO CXC_ABONOS (CXC_Transaccion, Numero, CXC_Transaccion_Abo, Numero_Abo, Valor, Fecha, FechaCrea) VALUES "
    "('RC', 1, 'FA', 1, 900.05, '2024-03-05', '2024-03-05 10:00:00'),"
    "('RC', 1, 'FA', 2, 250.15, '2024-03-06', '2024-03-06 10:00:00');";
const char* const Sistema =
    "INSERT INTO CLIENTES (CODIGO, NOMBRE, NIT) VALUES ('00012', 'TIENDA LA ESQUINA', '0012345-6'), "
    "('00345', 'ABARROTERIA EL SOL', '98765-K');"
    "INSERT INTO CXC_TRANSACCIONES (CODIGO, DESCRIPCION, Tipo, IdMoneda) VALUES ('RC', 'RECIBO DE CAJA', 'A', 'GTQ'), "
    "('FA', 'FACTURA', 'C', 'GTQ'), ('NC', 'NOTA DE CREDITO', 'A', 'GTQ');";

const QString ListaTransacciones = QStringLiteral("Exec zevRepCxCDetalleMov @Opcion=1");

} // namespace

class TstDetalleMovimientos : public QObject {
    Q_OBJECT
    std::unique_ptr<ServidorPrueba> srv;
    std::unique_ptr<DialogosPrueba> dialogos;

    frmRep_DetalleMovimientos* abrir()
    {
        auto* p = new frmRep_DetalleMovimientos;
        p->setAttribute(Qt::WA_DeleteOnClose);
        p->show();
        FALLAR_SI_NO(QTest::qWaitForWindowActive(p), "the screen did not become active");
        return p;
    }
    // Clicks into a date box and types the digits over its text, selected on entering.
    static void escribirFecha(FechaMascara* caja, const QString& digitos)
    {
        QTest::mouseClick(caja, Qt::LeftButton);
        FALLAR_SI_NO(caja->hasFocus(), "the date box did not take the focus");
        FALLAR_SI_NO(QTest::qWaitFor([caja] { return caja->selectedText() == caja->text() && caja->hasSelectedText(); }),
                     "entering the date box did not select its text");
        QTest::keyClicks(caja, digitos);
    }
    // The dates, the transaction type's row (-1: none) and the check box.
    static void llenar(frmRep_DetalleMovimientos* f, const QString& desde, const QString& hasta, int transaccion, bool abonos)
    {
        escribirFecha(f->fInicial, desde);
        escribirFecha(f->fFinal, hasta);
        f->Transaccion->elegirFila(transaccion);
        if (f->chkAbonos->isChecked() != abonos)
            QTest::mouseClick(f->chkAbonos, Qt::LeftButton);
    }
    // The workbooks opened in the spreadsheet application since the last clearing.
    QStringList abiertos() const
    {
        QStringList r;
        for (const DialogosPrueba::Llamada& l : dialogos->llamadas)
            if (l.tipo == QLatin1String("documento"))
                r << l.texto;
        return r;
    }

private slots:
    void init()
    {
        App() = AppState{};
        App().UsuarioActual = QStringLiteral("cajero");
        srv = std::make_unique<ServidorPrueba>();
        srv->empresa(QString::fromUtf8(Empresa));
        srv->sistema(QString::fromUtf8(Sistema));
        dialogos = std::make_unique<DialogosPrueba>();
    }
    void cleanup()
    {
        CerrarVentanas();
        if (dialogos)
            for (const DialogosPrueba::Llamada& l : dialogos->llamadas)
                if (l.tipo == QLatin1String("documento"))
                    QFile::remove(l.texto);
        dialogos.reset();
        srv.reset();
    }

    // On opening: the first day of this month to the server's date, the transaction types with
    // none chosen, the box not ticked; Enter and Esc move between the controls and entering a
    // date selects it.
    void alAbrir()
    {
        frmRep_DetalleMovimientos* f = abrir();
        QCOMPARE(f->windowTitle(), QStringLiteral("Detalle de Movimientos"));
        const QDate hoy = QDate::currentDate();
        QCOMPARE(f->fInicial->textoMascara(), QDate(hoy.year(), hoy.month(), 1).toString(QStringLiteral("dd-MM-yyyy")));
        QCOMPARE(f->fFinal->textoMascara(), hoy.toString(QStringLiteral("dd-MM-yyyy")));
        QCOMPARE(srv->comandos(), (QStringList{QStringLiteral("SELECT GETDATE() AS FECHA"), ListaTransacciones}));
        QCOMPARE(f->Transaccion->count(), 3);
        QCOMPARE(f->Transaccion->itemText(0), QStringLiteral("FACTURA"));
        QCOMPARE(f->Transaccion->itemText(2), QStringLiteral("RECIBO DE CAJA"));
        QCOMPARE(f->Transaccion->tag(), QString());
        QCOMPARE(f->Transaccion->texto(), QString());
        QVERIFY(!f->chkAbonos->isChecked());
        QCOMPARE(f->chkAbonos->text(), QStringLiteral("Detallar documentos abonados."));
        QStringList etiquetas;
        for (QLabel* l : f->findChildren<QLabel*>())
            etiquetas << l->text();
        for (const char* e : {"Fecha Inicial:", "Fecha Final:", "Transaccion:"})
            QVERIFY2(etiquetas.contains(QString::fromLatin1(e)), e);
        QCOMPARE(f->cImprimir->text(), QStringLiteral("&Imprimir"));
        QCOMPARE(f->cExcel->text(), QStringLiteral("&Excel"));
        QCOMPARE(f->cSalida->text(), QStringLiteral("&Salida"));
        // The work grid lies outside the screen.
        QVERIFY(!f->rect().intersects(f->vsData->geometry()));

        // Choosing a type puts its code in the tag.
        f->Transaccion->elegirFila(2);
        QCOMPARE(f->Transaccion->tag(), QStringLiteral("RC"));

        f->fInicial->setFocus();
        QTest::keyClick(f->fInicial, Qt::Key_Return);
        QTRY_VERIFY(f->fFinal->hasFocus());
        QTRY_COMPARE(f->fFinal->selectedText(), f->fFinal->text());
        QTest::keyClick(f->fFinal, Qt::Key_Return);
        QTRY_VERIFY(f->Transaccion->hasFocus());
        QTest::keyClick(f->Transaccion, Qt::Key_Return);
        QTRY_VERIFY(f->chkAbonos->hasFocus());
        QTest::keyClick(f->chkAbonos, Qt::Key_Escape);
        QTRY_VERIFY(f->Transaccion->hasFocus());
        QTest::keyClick(f->Transaccion, Qt::Key_Escape);
        QTRY_VERIFY(f->fFinal->hasFocus());
        QVERIFY(dialogos->mensajes().isEmpty());
    }

    // The checks, in their order: each shows its message, puts the focus where it says and sends
    // nothing; equal dates pass.
    void comprobaciones_data()
    {
        QTest::addColumn<QString>("desde");
        QTest::addColumn<QString>("hasta");
        QTest::addColumn<int>("transaccion");
        QTest::addColumn<QString>("mensaje");
        QTest::addColumn<QString>("foco");
        QTest::newRow("inicial imposible") << "31022024" << "31032024" << 0 << QStringLiteral("Ingrese una fecha inicial válida") << "fInicial";
        QTest::newRow("inicial incompleta") << "0103" << "31032024" << 0 << QStringLiteral("Ingrese una fecha inicial válida") << "fInicial";
        QTest::newRow("final imposible") << "01032024" << "31022024" << 0 << QStringLiteral("Ingrese una fecha final válida") << "fFinal";
        QTest::newRow("ambas imposibles") << "31022024" << "31022024" << -1 << QStringLiteral("Ingrese una fecha inicial válida") << "fInicial";
        QTest::newRow("final antes de la inicial") << "31032024" << "01032024" << 0
                                                   << QStringLiteral("La fecha final debe ser mayor o igual a la inicial") << "fFinal";
        QTest::newRow("sin transaccion") << "01032024" << "31032024" << -1 << QStringLiteral("Debe seleccionar una transacción")
                                         << "Transaccion";
        QTest::newRow("fechas iguales sin transaccion") << "05032024" << "05032024" << -1
                                                        << QStringLiteral("Debe seleccionar una transacción") << "Transaccion";
    }
    void comprobaciones()
    {
        QFETCH(QString, desde);
        QFETCH(QString, hasta);
        QFETCH(int, transaccion);
        QFETCH(QString, mensaje);
        QFETCH(QString, foco);
        frmRep_DetalleMovimientos* f = abrir();
        llenar(f, desde, hasta, transaccion, false);
        QVERIFY(dialogos->mensajes().isEmpty());
        srv->limpiarComandos();
        QTest::mouseClick(f->cExcel, Qt::LeftButton);
        QCOMPARE(dialogos->mensajes().size(), 1);
        QCOMPARE(dialogos->ultimoTitulo(), QStringLiteral("Error"));
        QCOMPARE(dialogos->ultimoMensaje(), mensaje);
        QTRY_COMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), foco);
        QCOMPARE(srv->comandos(), QStringList{});
        QCOMPARE(abiertos(), QStringList{});
    }

    // The command as sent, with and without the paid documents; equal dates pass. The workbook
    // opens in the spreadsheet application and nothing else is shown.
    void comando_data()
    {
        QTest::addColumn<QString>("desde");
        QTest::addColumn<QString>("hasta");
        QTest::addColumn<int>("transaccion");
        QTest::addColumn<bool>("abonos");
        QTest::addColumn<QString>("comando");
        QTest::newRow("facturas") << "01032024" << "31032024" << 0 << false
                                  << "Exec zevRepCxCDetalleMov @Opcion=2 ,@fInicial='2024-03-01',@fFinal='2024-03-31',@Transaccion='FA',@Detalle=0";
        QTest::newRow("recibos con abonos") << "01032024" << "31032024" << 2 << true
                                            << "Exec zevRepCxCDetalleMov @Opcion=2 ,@fInicial='2024-03-01',@fFinal='2024-03-31',@Transaccion='RC',@Detalle=1";
        QTest::newRow("un dia") << "05032024" << "05032024" << 0 << true
                                << "Exec zevRepCxCDetalleMov @Opcion=2 ,@fInicial='2024-03-05',@fFinal='2024-03-05',@Transaccion='FA',@Detalle=1";
    }
    void comando()
    {
        QFETCH(QString, desde);
        QFETCH(QString, hasta);
        QFETCH(int, transaccion);
        QFETCH(bool, abonos);
        QFETCH(QString, comando);
        frmRep_DetalleMovimientos* f = abrir();
        llenar(f, desde, hasta, transaccion, abonos);
        srv->limpiarComandos();
        dialogos->limpiar();
        QTest::mouseClick(f->cExcel, Qt::LeftButton);
        QCOMPARE(srv->comandos(), QStringList{comando});
        QCOMPARE(dialogos->mensajes().size(), 0);
        QCOMPARE(abiertos().size(), 1);
        QVERIFY(QFile::exists(abiertos().value(0)));
        QVERIFY(f->isEnabled());
    }

    // Without the paid documents: one row per movement, the client's code and NIT as text with
    // their zeros, the dates as dates, J to L as amounts.
    void libroSinAbonos()
    {
        frmRep_DetalleMovimientos* f = abrir();
        llenar(f, QStringLiteral("01032024"), QStringLiteral("31032024"), 0, false);
        QTest::mouseClick(f->cExcel, Qt::LeftButton);
        QCOMPARE(abiertos().size(), 1);
        LibroXlsx libro(abiertos().value(0));
        const QStringList encabezado{"Cliente", "Nombre", "Transaccion", "Numero", "Fecha", "Vence",
                                     "Moneda", "NIT", "Descripcion", "Valor", "Abonado", "Saldo"};
        for (int c = 0; c < encabezado.size(); ++c)
            QCOMPARE(libro.texto(1, c + 1), encabezado[c]);
        QVERIFY(libro.vacia(1, 13));
        const QList<QStringList> filas{
            {"00012", "TIENDA LA ESQUINA", "FA", "1", "01-Mar-2024", "31-Mar-2024", "GTQ", "0012345-6", "Venta de mostrador", "1,800.10", "900.05", "900.05"},
            {"00012", "TIENDA LA ESQUINA", "FA", "2", "05-Mar-2024", "04-Apr-2024", "GTQ", "0012345-6", "Venta ruta 4", "250.15", "250.15", "0.00"},
            {"00345", "ABARROTERIA EL SOL", "FA", "7", "31-Mar-2024", "30-Apr-2024", "GTQ", "98765-K", "Venta credito", "15.00", "0.00", "15.00"},
        };
        for (int f = 0; f < filas.size(); ++f)
            for (int c = 0; c < filas[f].size(); ++c)
                QCOMPARE(libro.texto(f + 2, c + 1), filas[f][c]);
        QVERIFY(libro.vacia(5, 1));
        // The amounts are numbers, the dates too (the day's serial number).
        QCOMPARE(libro.real(2, 10), 1800.1);
        QCOMPARE(libro.real(2, 12), 900.05);
        QCOMPARE(libro.entero(2, 4), 1);
        QCOMPARE(libro.entero(2, 5), QDate(1899, 12, 30).daysTo(QDate(2024, 3, 1)));
    }

    // With the paid documents: one row per application, a movement without applications one row
    // with those columns blank; no column formats.
    void libroConAbonos()
    {
        frmRep_DetalleMovimientos* f = abrir();
        llenar(f, QStringLiteral("01032024"), QStringLiteral("31032024"), 0, true);
        QTest::mouseClick(f->cExcel, Qt::LeftButton);
        QCOMPARE(abiertos().size(), 1);
        LibroXlsx libro(abiertos().value(0));
        QCOMPARE(libro.texto(1, 13), QStringLiteral("DocTransaccion"));
        QCOMPARE(libro.texto(1, 14), QStringLiteral("DocNumero"));
        QCOMPARE(libro.texto(1, 15), QStringLiteral("DocFecha"));
        QCOMPARE(libro.texto(1, 16), QStringLiteral("ValorAbono"));
        QVERIFY(libro.vacia(1, 17));
        const QList<QStringList> filas{
            {"00012", "FA", "1", "1800.1", "900.05", "900.05", "RC", "1", "05-Mar-2024", "900.05"},
            {"00012", "FA", "2", "250.15", "250.15", "0", "RC", "1", "06-Mar-2024", "250.15"},
            {"00345", "FA", "7", "15", "0", "15", "", "", "", ""},
        };
        const QList<int> columnas{1, 3, 4, 10, 11, 12, 13, 14, 15, 16};
        for (int f = 0; f < filas.size(); ++f)
            for (int c = 0; c < columnas.size(); ++c)
                QCOMPARE(libro.texto(f + 2, columnas[c]), filas[f][c]);
        QVERIFY(libro.vacia(4, 13));
        QVERIFY(libro.vacia(5, 1));
        // The NIT has no text format now, and still reads as typed.
        QCOMPARE(libro.texto(2, 8), QStringLiteral("0012345-6"));

        // The same screen, the box cleared again: the formats come back.
        dialogos->limpiar();
        QTest::mouseClick(f->chkAbonos, Qt::LeftButton);
        QTest::mouseClick(f->cExcel, Qt::LeftButton);
        QCOMPARE(abiertos().size(), 1);
        LibroXlsx otro(abiertos().value(0));
        QCOMPARE(otro.texto(2, 10), QStringLiteral("1,800.10"));
        QVERIFY(otro.vacia(1, 13));
    }

    // A connection or a command that fails, or a spreadsheet application that does not start:
    // the "Error" box, nothing opened, the screen as it was.
    void fallas_data()
    {
        QTest::addColumn<QString>("falla");
        QTest::newRow("conexion") << "conexion";
        QTest::newRow("comando") << "comando";
        QTest::newRow("hoja de calculo") << "hoja";
    }
    void fallas()
    {
        QFETCH(QString, falla);
        frmRep_DetalleMovimientos* f = abrir();
        llenar(f, QStringLiteral("01032024"), QStringLiteral("31032024"), 0, false);
        if (falla == QLatin1String("conexion"))
            App().CadenaConexion = DbGateway::CadenaEmpresa(QStringLiteral("sqlite:/no/existe/esta/carpeta"));
        else if (falla == QLatin1String("comando"))
            srv->empresa(QStringLiteral("ALTER TABLE CXC_DOCUMENTOS RENAME TO CXC_DOCUMENTOS_X"));
        else
            dialogos->documentoAbre = false;
        dialogos->limpiar();
        srv->limpiarComandos();
        QTest::mouseClick(f->cExcel, Qt::LeftButton);
        QCOMPARE(dialogos->mensajes().size(), 1);
        QCOMPARE(dialogos->mensajes().value(0).titulo, QStringLiteral("Error"));
        if (falla == QLatin1String("comando"))
            QVERIFY2(dialogos->ultimoMensaje().contains(QLatin1String("CXC_DOCUMENTOS"), Qt::CaseInsensitive),
                     qPrintable(dialogos->ultimoMensaje()));
        if (falla == QLatin1String("hoja")) {
            // Asked to open, which failed: offered to save it elsewhere (cancelled here), the
            // temporary workbook gone.
            QCOMPARE(dialogos->llamadas.size(), 3);
            QVERIFY(dialogos->ultimoMensaje().contains(QLatin1String("No se pudo abrir el libro")));
            QCOMPARE(dialogos->llamadas.value(2).tipo, QStringLiteral("guardar"));
            QCOMPARE(dialogos->llamadas.value(2).extra, QStringLiteral("Detalle de Movimientos"));
            QVERIFY(!QFile::exists(dialogos->llamadas.value(0).texto));
        } else {
            QCOMPARE(abiertos(), QStringList{});
        }
        QVERIFY(f->isEnabled());
        QCOMPARE(f->Transaccion->tag(), QStringLiteral("FA"));
        QCOMPARE(f->fInicial->textoMascara(), QStringLiteral("01-03-2024"));
    }

    // "Imprimir" does nothing; "Salida" closes without any check.
    void imprimirYSalida()
    {
        frmRep_DetalleMovimientos* f = abrir();
        QPointer<frmRep_DetalleMovimientos> pantalla = f;
        llenar(f, QStringLiteral("31022024"), QStringLiteral("31032024"), -1, false);
        srv->limpiarComandos();
        QTest::mouseClick(f->cImprimir, Qt::LeftButton);
        QCOMPARE(srv->comandos(), QStringList{});
        QCOMPARE(dialogos->llamadas.size(), 0);
        QTest::mouseClick(f->cSalida, Qt::LeftButton);
        QTRY_VERIFY(!pantalla);
        QCOMPARE(dialogos->llamadas.size(), 0);
    }
};

QTEST_MAIN(TstDetalleMovimientos)
#include "tst_detallemovimientos.moc"
