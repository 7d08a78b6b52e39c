// The account statement as the receivables clerk works it: the checks before anything runs, the
// printed statement with its running balance, and the workbooks in one currency and in all.
#include "DialogosPrueba.h"
#include "Pruebas.h"
#include "ServidorPrueba.h"
#include "app/AppState.h"
#include "data/Formato.h"
#include "data/HojaLectura.h"
#include "kit/ComboMultiple.h"
#include "kit/Controles.h"
#include "kit/Grilla.h"
#include "layouts/motor/Documento.h"
#include "layouts/motor/Pintor.h"
#include "layouts/vista/VistaPrevia.h"
#include "reports/frmRep_EstadoCuenta.h"

#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

class TstEstadoCuenta : public QObject {
    Q_OBJECT
    std::unique_ptr<ServidorPrueba> srv;
    std::unique_ptr<DialogosPrueba> dialogos;

    frmRep_EstadoCuenta* abrir()
    {
        auto* p = new frmRep_EstadoCuenta;
        p->setAttribute(Qt::WA_DeleteOnClose);
        p->show();
        FALLAR_SI_NO(QTest::qWaitForWindowActive(p), "the screen did not become active");
        return p;
    }
    // Types the first date, the last one when given (after Enter), the client when given (its
    // box reached with the mouse) and picks a currency row (-1: none).
    static void llenar(frmRep_EstadoCuenta* f, const QString& desde, const QString& hasta, const QString& cliente, int moneda)
    {
        f->fInicial->setFocus();
        QTest::keyClicks(f->fInicial, desde);
        // An empty last date leaves fFinal untouched, and the "fecha final nunca tocada" row needs
        // that to reach its date message.
        if (!hasta.isEmpty()) {
            // Enter on the first date moves the focus on to the last date, and the next line makes
            // this a requirement of the form.
            QTest::keyClick(f->fInicial, Qt::Key_Return);
            FALLAR_SI_NO(f->fFinal->hasFocus(), "Enter did not go on to the last date");
            QTest::keyClicks(f->fFinal, hasta);
        }
        if (!cliente.isEmpty()) {
            // The client box is reached with a mouse click rather than with Enter from the last
            // date, so the client lookup runs on its own Enter below.
            QTest::mouseClick(f->IdCliente, Qt::LeftButton);
            FALLAR_SI_NO(f->IdCliente->hasFocus(), "the client box did not take the focus");
            QTest::keyClicks(f->IdCliente, cliente);
            // This Enter runs the client lookup that fills tCliente with the client's name, which
            // comprobaciones and clienteInvalido then read.
            QTest::keyClick(f->IdCliente, Qt::Key_Return);
        }
        // Row 0 sends GTQ, as impreso shows, and row 2 is MULTIMONEDA. Passing -1 leaves IdMoneda
        // with no row, as the "sin moneda" row needs.
        f->IdMoneda->elegirFila(moneda);
    }

private slots:
    void init()
    {
        // The whole AppState is reset before each test, so a connection string changed by
        // conexionCaida, or any other field, cannot carry over into later tests.
        App() = AppState{};
        App().UsuarioActual = QStringLiteral("cajero");
        App().NombreEmpresa = QStringLiteral("Distribuidora Prueba, S.A.");
        srv = std::make_unique<ServidorPrueba>();
        // Quetzales are the base currency at rate 1 and dollars are at 7.75. Invoice FA-1 of 100
        // was paid 40 by receipt RC-1, tied through the CXC_ABONOS row, which leaves 60. FA-2 is
        // an open dollar charge of 10. These rows produce the 100.00, 60.00 and 137.50 figures the
        // tests expect.
        srv->empresa(QStringLiteral(
            "INSERT INTO Monedas (IdMoneda, Descripcion, EsBase, Tasa) VALUES ('GTQ', 'Quetzales', 1, 1), ('USD', 'Dolares', 0, 7.75);"
            "INSERT INTO CXC_DOCUMENTOS (CXC_Transaccion, Numero, Tipo, IdCliente, Fecha, Vence, IdMoneda, Valor, Saldo, FechaCrea) VALUES "
            "('FA', 1, 'C', '00001', '2024-03-01', '2024-03-31', 'GTQ', 100, 60, '2024-03-01 09:00:00'),"
            "('RC', 1, 'A', '00001', '2024-03-05', '2024-03-05', 'GTQ', 40, 0, '2024-03-05 10:00:00'),"
            "('FA', 2, 'C', '00001', '2024-03-06', '2024-04-06', 'USD', 10, 10, '2024-03-06 09:00:00');"
            "INSERT INTO CXC_ABONOS (CXC_Transaccion, Numero, CXC_Transaccion_Abo, Numero_Abo, Valor, Fecha, FechaCrea) VALUES "
            "('RC', 1, 'FA', 1, 40, '2024-03-05', '2024-03-05 10:00:00');"));
        // The client is inserted into the system catalog, not the company one, so its name lookup
        // reads a different store from the statement.
        srv->sistema(QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOMBRE) VALUES ('00001', 'TIENDA LA ESQUINA');"));
        dialogos = std::make_unique<DialogosPrueba>();
    }
    void cleanup()
    {
        // The windows are closed before the dialog stub and the server are released.
        CerrarVentanas();
        dialogos.reset();
        srv.reset();
    }

    // What the screen shows on opening: empty dates, the currencies and "MULTIMONEDA", nothing chosen.
    void alAbrir()
    {
        frmRep_EstadoCuenta* f = abrir();
        QCOMPARE(f->windowTitle(), QStringLiteral("Reporte de Estado de Cuenta"));
        QCOMPARE(f->fInicial->textoMascara(), QStringLiteral("__-__-____"));
        // The currency query is the first command the screen sends while it opens.
        QCOMPARE(srv->comandos().value(0), QStringLiteral("Select IdMoneda, Descripcion From Monedas"));
        // The count is the fixture's two currencies plus the MULTIMONEDA row appended after them.
        QCOMPARE(f->IdMoneda->count(), 3);
        QCOMPARE(f->IdMoneda->itemText(2), QStringLiteral("MULTIMONEDA"));
        // An empty tag means no currency row is chosen on opening.
        QCOMPARE(f->IdMoneda->tag(), QString());
    }

    // The checks before a statement runs: each stops with its message and sends nothing.
    void comprobaciones_data()
    {
        QTest::addColumn<QString>("desde");
        QTest::addColumn<QString>("hasta");
        QTest::addColumn<QString>("cliente");
        QTest::addColumn<int>("moneda");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("sin cliente") << "01032024" << "31032024" << "" << 0 << "Debe seleccionar un cliente";
        QTest::newRow("sin moneda") << "01032024" << "31032024" << "00001" << -1 << "Debe seleccionar una moneda";
        QTest::newRow("al reves") << "31032024" << "01032024" << "00001" << 0 << "La fecha final debe ser mayor o igual a la inicial";
        // Only the first date is typed here, and Enter is never pressed, so the last date stays
        // empty.
        QTest::newRow("fecha final nunca tocada") << "01032024" << "" << "00001" << 0 << "Ingrese una fecha valida";
        // MULTIMONEDA is accepted for the workbook, as libro shows, but refused for the printed
        // statement.
        QTest::newRow("multimoneda impresa") << "01032024" << "31032024" << "00001" << 2 << "Esta opcion solo esta activa en exportar a Excel";
    }
    void comprobaciones()
    {
        QFETCH(QString, desde);
        QFETCH(QString, hasta);
        QFETCH(QString, cliente);
        QFETCH(int, moneda);
        QFETCH(QString, mensaje);
        frmRep_EstadoCuenta* f = abrir();
        llenar(f, desde, hasta, cliente, moneda);
        // The client's name appears only when a code was typed, which proves the lookup ran before
        // the check under test.
        QCOMPARE(f->tCliente->text(), cliente.isEmpty() ? QString() : QStringLiteral("TIENDA LA ESQUINA"));
        // No message may appear while the form is filled, so the single message counted after the
        // click belongs to the check itself.
        QVERIFY(dialogos->mensajes().isEmpty());
        // Clearing the log means the assertions below see only the commands caused by the print
        // click.
        srv->limpiarComandos();
        QTest::mouseClick(f->cImprimir, Qt::LeftButton);
        QCOMPARE(dialogos->ultimoTitulo(), QStringLiteral("Error"));
        QCOMPARE(dialogos->ultimoMensaje(), mensaje);
        QCOMPARE(dialogos->mensajes().size(), 1);
        // Both statement procedures contain "EstadoCuenta" in their names, so this filter catches
        // the single-currency and the multi-currency command alike.
        QVERIFY(srv->comandosCon(QStringLiteral("EstadoCuenta")).isEmpty());
        QVERIFY(!VentanaVisible<Motor::VistaPrevia>());
        // Only the rows with currency 0 repeat the check through the workbook button. MULTIMONEDA
        // is valid there, and the missing-currency row is left out.
        if (moneda == 0) {
            // Nor is a workbook asked for.
            dialogos->limpiar();
            QTest::mouseClick(f->cExcel, Qt::LeftButton);
            QCOMPARE(dialogos->ultimoMensaje(), mensaje);
            QVERIFY(srv->comandosCon(QStringLiteral("EstadoCuenta")).isEmpty());
            // Every recorded call must be a message, which means no save box was opened and no
            // workbook was started.
            for (const DialogosPrueba::Llamada& l : dialogos->llamadas)
                QCOMPARE(l.tipo, QStringLiteral("mensaje"));
        }
    }

    // The boxes' own checks: an impossible date, an unknown client; each keeps the focus.
    void reglasDeLasCajas()
    {
        frmRep_EstadoCuenta* f = abrir();
        f->fInicial->setFocus();
        // 31 is not a day of February, so the date box itself refuses the date on Enter, before
        // any report button is pressed.
        QTest::keyClicks(f->fInicial, QStringLiteral("31022024"));
        QTest::keyClick(f->fInicial, Qt::Key_Return);
        QCOMPARE(dialogos->ultimoTitulo(), QStringLiteral("Error"));
        QCOMPARE(dialogos->ultimoMensaje(), QStringLiteral("Ingrese una fecha valida"));
        // QTRY waits because the focus comes back after the message box returns, not at once.
        QTRY_VERIFY(f->fInicial->hasFocus());
    }

    // An unknown client is cleared with "Cliente Invalido" and keeps the focus.
    void clienteInvalido()
    {
        frmRep_EstadoCuenta* f = abrir();
        llenar(f, QStringLiteral("01032024"), QStringLiteral("31032024"), QStringLiteral("00001"), 0);
        QCOMPARE(f->tCliente->text(), QStringLiteral("TIENDA LA ESQUINA"));
        f->IdCliente->setFocus();
        // Home followed by Shift+End selects the whole code, so the typed 99999 replaces the valid
        // client instead of being appended to it.
        QTest::keyClick(f->IdCliente, Qt::Key_Home);
        QTest::keyClick(f->IdCliente, Qt::Key_End, Qt::ShiftModifier);
        QTest::keyClicks(f->IdCliente, QStringLiteral("99999"));
        QTest::keyClick(f->IdCliente, Qt::Key_Return);
        // last() picks the newest command, because the earlier lookup of the valid client is still
        // in the log.
        QCOMPARE(srv->comandos().last(), QStringLiteral("EXEC zevGetClientes @OPCION = 'I', @IDCLIENTE='99999'"));
        QCOMPARE(dialogos->ultimoMensaje(), QStringLiteral("Cliente Invalido"));
        QCOMPARE(f->IdCliente->text(), QString());
        QCOMPARE(f->tCliente->text(), QString());
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f->IdCliente));
    }

    // The printed statement: the command, the opening balance (nothing owed before March), 100.00
    // then 60.00 in "Saldo" and 60.00 left; the same as a PDF. Equal dates pass.
    void impreso()
    {
        frmRep_EstadoCuenta* f = abrir();
        llenar(f, QStringLiteral("01032024"), QStringLiteral("31032024"), QStringLiteral("00001"), 0);
        srv->limpiarComandos();
        QTest::mouseClick(f->cImprimir, Qt::LeftButton);
        // The print command carries the typed dates as year-month-day, while the workbook commands
        // in libro_data carry day, month's name and year.
        QCOMPARE(srv->comandosCon(QStringLiteral("EstadoCuenta")),
                 QStringList{"Exec zevGetCxCEstadoCuenta @fInicial='2024-03-01',@fFinal='2024-03-31',@IdCliente='00001',@IdMoneda='GTQ'"});
        auto* vista = VentanaVisible<Motor::VistaPrevia>();
        QVERIFY(vista);
        // The preview builds its document by itself, so items are read only once the document is
        // marked complete.
        QTRY_VERIFY(vista->documento().completo);
        const Motor::Documento& doc = vista->documento();
        QStringList saldos;
        // The running balances are: opening 0.00, then 0+100 = 100.00 after FA-1, then 100-40 =
        // 60.00 after RC-1. The dollar charge FA-2 is left out because this statement is in
        // quetzales.
        for (const Motor::ItemPagina& i : doc.items(0, QStringLiteral("tSaldo")))
            saldos << i.texto;
        QCOMPARE(saldos, (QStringList{"0.00", "100.00", "60.00"}));
        // The footer's fSaldo repeats the last running balance.
        QCOMPARE(doc.items(0, QStringLiteral("fSaldo")).value(0).texto, QStringLiteral("60.00"));
        const QString texto = doc.textos(0).join(QLatin1Char('|'));
        // The opening balance's name, whole, on two lines of its narrow column.
        QVERIFY2(texto.contains(QLatin1String("SALDO|ANTERIOR")), qPrintable(texto));
        for (const char* esperado : {"ESTADO DE CUENTA", "DEL: 01-03-2024 AL: 31-03-2024", "MONEDA: Quetzales", "TIENDA LA ESQUINA",
                                     "Documentos Abonados", "01-Mar-24", "FA-1", "cajero", "Distribuidora Prueba, S.A."})
            QVERIFY2(texto.contains(QString::fromUtf8(esperado)), esperado);
        // The page is wider than it is tall, so the statement is laid out in landscape.
        QVERIFY(doc.formato.fullRectPoints().width() > doc.formato.fullRectPoints().height());

        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("estado.pdf"));
        QString error;
        QVERIFY2(Motor::GuardarPdf(doc, pdf, &error), qPrintable(error));
        // pdftotext, run with -layout and "-" as output, prints the PDF's text to standard output.
        // This proves the words are stored as text in the file, not only drawn in the preview.
        QProcess pdftotext;
        pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        // The test waits at most 30 seconds for the tool to finish.
        QVERIFY(pdftotext.waitForFinished(30000));
        const QString textoPdf = QString::fromUtf8(pdftotext.readAllStandardOutput());
        for (const char* esperado : {"ESTADO DE CUENTA", "TIENDA LA ESQUINA", "100.00", "60.00"})
            QVERIFY2(textoPdf.contains(QString::fromUtf8(esperado)), esperado);
        // The preview is closed so that the next print opens a fresh one for VentanaVisible to
        // find.
        vista->close();

        // One day: the charge only.
        f->fFinal->setDigitos(QStringLiteral("01032024"));
        srv->limpiarComandos();
        QTest::mouseClick(f->cImprimir, Qt::LeftButton);
        QCOMPARE(srv->comandosCon(QStringLiteral("EstadoCuenta")).value(0),
                 QStringLiteral("Exec zevGetCxCEstadoCuenta @fInicial='2024-03-01',@fFinal='2024-03-01',@IdCliente='00001',@IdMoneda='GTQ'"));
        // A preview opening again proves that equal dates pass the checks.
        QTRY_VERIFY(VentanaVisible<Motor::VistaPrevia>());
    }

    // A statement of two pages: the balance runs on over the page break, and the footer leaves
    // what the last line shows.
    void saldoEntrePaginas()
    {
        QStringList filas;
        // This adds sixty more charges of 1 each, numbered 100 to 159 and all inside the range,
        // enough to push the statement onto a second page.
        for (int n = 100; n < 160; ++n)
            filas << QStringLiteral("('FA', %1, 'C', '00001', '2024-03-10', '2024-04-10', 'GTQ', 1, 1, '2024-03-10 09:00:00')").arg(n);
        srv->empresa(QStringLiteral("INSERT INTO CXC_DOCUMENTOS (CXC_Transaccion, Numero, Tipo, IdCliente, Fecha, Vence, IdMoneda, "
                                    "Valor, Saldo, FechaCrea) VALUES ") + filas.join(QLatin1Char(',')) + QLatin1Char(';'));
        frmRep_EstadoCuenta* f = abrir();
        llenar(f, QStringLiteral("01032024"), QStringLiteral("31032024"), QStringLiteral("00001"), 0);
        QTest::mouseClick(f->cImprimir, Qt::LeftButton);
        auto* vista = VentanaVisible<Motor::VistaPrevia>();
        QVERIFY(vista);
        QTRY_VERIFY(vista->documento().completo);
        const Motor::Documento& doc = vista->documento();
        QVERIFY(doc.paginas.size() >= 2);
        QStringList saldos;
        for (int p = 0; p < doc.paginas.size(); ++p)
            for (const Motor::ItemPagina& i : doc.items(p, QStringLiteral("tSaldo")))
                saldos << i.texto;
        // The expected balances are the fixture's 0.00, 100.00 and 60.00, then one more per extra
        // charge, 61.00 through 120.00. They are collected across every page in order, so a
        // balance that restarted at the page break would fail.
        QStringList esperados{QStringLiteral("0.00"), QStringLiteral("100.00"), QStringLiteral("60.00")};
        for (int n = 61; n <= 120; ++n)
            esperados << QStringLiteral("%1.00").arg(n);
        QCOMPARE(saldos, esperados);
        // The last page's footer shows 120.00, the balance of its last line.
        QCOMPARE(doc.items(int(doc.paginas.size()) - 1, QStringLiteral("fSaldo")).value(0).texto, QStringLiteral("120.00"));
        // sCargo totals the charges: 100 from FA-1 plus sixty charges of 1 gives 160.00. The 40
        // receipt is not counted.
        QCOMPARE(doc.items(int(doc.paginas.size()) - 1, QStringLiteral("sCargo")).value(0).texto, QStringLiteral("160.00"));
    }

    // A connection that fails: the "Error" box, no preview, no file asked for or written, the
    // screen as it was.
    void conexionCaida_data()
    {
        QTest::addColumn<bool>("excel");
        QTest::newRow("imprimir") << false;
        QTest::newRow("excel") << true;
    }
    void conexionCaida()
    {
        QFETCH(bool, excel);
        QTemporaryDir dir;
        frmRep_EstadoCuenta* f = abrir();
        llenar(f, QStringLiteral("01032024"), QStringLiteral("31032024"), QStringLiteral("00001"), 0);
        // The connection is pointed at a folder that does not exist only after the form is filled.
        // The client lookup has already succeeded, so only the report's own query fails.
        App().CadenaConexion = DbGateway::CadenaEmpresa(QStringLiteral("sqlite:/no/existe/esta/carpeta"));
        dialogos->limpiar();
        // A file name is queued so that a save box would get an answer if one opened; the checks
        // below show that none was asked for and that the folder stays empty.
        dialogos->archivos.enqueue(dir.filePath(QStringLiteral("estado.xlsx")));
        QTest::mouseClick(excel ? f->cExcel : f->cImprimir, Qt::LeftButton);
        QCOMPARE(dialogos->ultimoTitulo(), QStringLiteral("Error"));
        for (const DialogosPrueba::Llamada& l : dialogos->llamadas)
            QCOMPARE(l.tipo, QStringLiteral("mensaje"));
        QVERIFY(!VentanaVisible<Motor::VistaPrevia>());
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{});
        // After the failure the form is enabled again and still shows the client found before.
        QVERIFY(f->isEnabled());
        QCOMPARE(f->tCliente->text(), QStringLiteral("TIENDA LA ESQUINA"));
    }

    // The workbooks: one currency and all of them, the dates with their month's name; read back.
    void libro_data()
    {
        QTest::addColumn<int>("moneda");
        QTest::addColumn<QString>("comando");
        // colSaldo and colTransaccion are zero-based grid columns, which is why the workbook reads
        // below add 1 for the one-based cells.
        QTest::addColumn<int>("colSaldo");
        QTest::addColumn<int>("colTransaccion");
        // This is the transaction text expected on workbook row 5. The multi-currency book opens
        // the dollars there with their own SALDO ANTERIOR; the single-currency book has nothing on
        // that row.
        QTest::addColumn<QString>("siguiente");
        QTest::newRow("quetzales") << 0 << "Exec zevGetCxCEstadoCuenta @fInicial='01-MAR-2024',@fFinal='31-MAR-2024',@IdCliente='00001',@IdMoneda='GTQ'"
                                   << 11 << 3 << "";
        // The multi-currency workbook calls a different procedure and sends no currency.
        QTest::newRow("multimoneda") << 2 << "Exec zevRepCCEstadoCuenta @fInicial='01-MAR-2024',@fFinal='31-MAR-2024',@IdCliente='00001'"
                                     << 15 << 4 << "SALDO ANTERIOR";
    }
    void libro()
    {
        QFETCH(int, moneda);
        QFETCH(QString, comando);
        QFETCH(int, colSaldo);
        QFETCH(int, colTransaccion);
        QFETCH(QString, siguiente);
        QTemporaryDir dir;
        frmRep_EstadoCuenta* f = abrir();
        llenar(f, QStringLiteral("01032024"), QStringLiteral("31032024"), QStringLiteral("00001"), moneda);
        dialogos->limpiar();
        // The queued name has no extension, yet the workbook is read back as estado.xlsx, so the
        // screen adds the extension.
        dialogos->archivos.enqueue(dir.filePath(QStringLiteral("estado")));
        srv->limpiarComandos();
        QTest::mouseClick(f->cExcel, Qt::LeftButton);
        QCOMPARE(srv->comandosCon(QStringLiteral("EstadoCuenta")), QStringList{comando});
        // The first call must be the save box, with the xlsx filter and "Estado de Cuenta" in its
        // extra text.
        QCOMPARE(dialogos->llamadas.value(0).tipo, QStringLiteral("guardar"));
        QCOMPARE(dialogos->llamadas.value(0).texto, QStringLiteral("Excel Workbook (*.xlsx)"));
        QCOMPARE(dialogos->llamadas.value(0).extra, QStringLiteral("Estado de Cuenta"));
        QCOMPARE(dialogos->ultimoTitulo(), QStringLiteral("Info"));
        QCOMPARE(dialogos->ultimoMensaje(), QStringLiteral("Documento Generado"));
        QVERIFY(f->isEnabled());
        LibroXlsx libro(dir.filePath(QStringLiteral("estado.xlsx")));
        // Row 1 holds the headers and starts in column 2, so the first cell is blank.
        QCOMPARE(libro.texto(1, 1), QString());
        QCOMPARE(libro.texto(1, 2), QStringLiteral("Cliente"));
        QCOMPARE(libro.texto(2, 3), QStringLiteral("TIENDA LA ESQUINA"));
        // The opening balance leads; the running balance: 100.00, then 60.00; with every currency
        // the dollars follow, opened by their own balance.
        QCOMPARE(libro.texto(2, 1 + colTransaccion), QStringLiteral("SALDO ANTERIOR"));
        QCOMPARE(libro.texto(2, 1 + colSaldo), QStringLiteral("0.00"));
        // The middle balance is read as a number, which shows balances are written as numeric
        // cells.
        QCOMPARE(libro.real(3, 1 + colSaldo), 100.0);
        QCOMPARE(libro.texto(4, 1 + colSaldo), QStringLiteral("60.00"));
        QCOMPARE(libro.texto(5, 1 + colTransaccion), siguiente);
        // The dollar charge in quetzales, on the balance of both currencies.
        QCOMPARE(libro.texto(6, 1 + colSaldo), siguiente.isEmpty() ? QString() : QStringLiteral("137.50"));
        // This is the grid's format for the balance column that colSaldo names in each data row.
        QCOMPARE(f->vsData->formatoColumna(colSaldo), QStringLiteral("##,##0.00"));
        // The dates are date cells shown day, month's name and year, not texts.
        auto columna = [&](const QString& encabezado) {
            // Headers are searched for in the first 20 columns of row 1.
            for (int c = 1; c <= 20; ++c)
                if (libro.texto(1, c) == encabezado)
                    return c;
            FALLAR_SI_NO(false, QStringLiteral("the workbook has no column %1").arg(encabezado));
            // This is reached only after the failure above; it gives the lambda a return value on
            // every path.
            return 1;
        };
        // The opening balance is dated the day before the range; the first document follows it.
        QCOMPARE(libro.fecha(2, columna(QStringLiteral("FEmision"))), QDateTime(QDate(2024, 2, 29), QTime(0, 0)));
        QCOMPARE(libro.fecha(3, columna(QStringLiteral("FEmision"))), QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
        QCOMPARE(libro.fecha(3, columna(QStringLiteral("FVence"))), QDateTime(QDate(2024, 3, 31), QTime(0, 0)));
        QCOMPARE(libro.formato(3, columna(QStringLiteral("FEmision"))), QStringLiteral("dd-mmm-yyyy"));
        // The expected month text comes from AbreviaturaMes, so the check follows the
        // application's own month names.
        QCOMPARE(libro.texto(3, columna(QStringLiteral("FEmision"))), QStringLiteral("01-") + AbreviaturaMes(3) + QStringLiteral("-2024"));
        for (const QString& c : {QStringLiteral("Autoriza"), QStringLiteral("REPORTDATE")}) {
            const int n = columna(c);
            // These columns may be blank; only a filled cell has to hold a valid date.
            if (!libro.vacia(2, n))
                QVERIFY2(libro.fecha(2, n).isValid(), qPrintable(c));
        }
        QVERIFY(libro.formato(2, columna(QStringLiteral("REPORTDATE"))).startsWith(QLatin1String("dd-mmm-yyyy")));
        // REPORTDATE holds the day the workbook was made, so it must equal the day the test runs.
        QCOMPARE(libro.fecha(2, columna(QStringLiteral("REPORTDATE"))).date(), QDate::currentDate());

        // Cancelled: nothing written, the screen enabled.
        dialogos->limpiar();
        // The dialog stub was cleared just before this click. The check is an Error box and a
        // folder that still holds only the first workbook.
        QTest::mouseClick(f->cExcel, Qt::LeftButton);
        QCOMPARE(dialogos->ultimoTitulo(), QStringLiteral("Error"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("estado.xlsx")});
        QVERIFY(f->isEnabled());
    }
};

// QTEST_MAIN builds a full application object, which these widget tests need.
QTEST_MAIN(TstEstadoCuenta)
#include "tst_estadocuenta.moc"
