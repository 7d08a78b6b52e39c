// The receivable reports from the command line: for the same choices, cobros-sql writes the
// pages the report screen previews and the workbook cells its "Excel" writes, on the demo
// company; a bad option is named, ends with exit code 2 and leaves no file; the statements of
// many clients are each the statement the screen prints.
#include "DialogosPrueba.h"
#include "Pruebas.h"
#include "ServidorPrueba.h"
#include "app/AppState.h"
#include "data/HojaLectura.h"
#include "kit/ComboMultiple.h"
#include "kit/Controles.h"
#include "layouts/Logotipo.h"
#include "layouts/motor/Documento.h"
#include "layouts/motor/Pintor.h"
#include "layouts/vista/VistaPrevia.h"
#include "reports/frmRep_Antiguedad.h"
#include "reports/frmRep_DetalleMovimientos.h"
#include "reports/frmRep_EstadoCuenta.h"
#include "reports/frmRep_Recibos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Every cell of a workbook's first sheet as it shows, row by row.
QStringList Celdas(const QString& ruta, int filas, int columnas)
{
    LibroXlsx libro(ruta);
    QStringList t;
    for (int f = 1; f <= filas; ++f) {
        QStringList fila;
        for (int c = 1; c <= columnas; ++c)
            fila << libro.texto(f, c) + QLatin1Char('|') + libro.formato(f, c);
        t << fila.join(QLatin1Char('\t'));
    }
    // The run's clock (REPORTDATE) is the second the command ran.
    t.replaceInStrings(QRegularExpression(QStringLiteral("\\d\\d:\\d\\d:\\d\\d")), QStringLiteral("HH:MM:SS"));
    return t;
}

} // namespace

// Drives each receivable report screen and the cobros-sql command against one demo-data server.
// Each test first captures what the screen produces, either its preview turned into PDF text or
// the workbook it saves or opens. It then runs the command with the same choices and compares the
// two outputs.
class TstInformesLinea : public QObject {
    Q_OBJECT
    std::unique_ptr<ServidorPrueba> srv;
    // Recreated in init and dropped in cleanup, so each test sees only its own dialog calls. Its
    // archivos queue is filled before a click on an Excel button to give the path the screen saves
    // to.
    std::unique_ptr<DialogosPrueba> dialogos;
    // One temporary folder for the whole test case; file names are reused, so each data row
    // overwrites the previous row's files.
    QTemporaryDir dir;

    template <typename T>
    T* abrir()
    {
        // The screen is created without a parent and is only reachable through the returned
        // pointer.
        auto* p = new T;
        // Once the window is closed Qt deletes it, so the returned pointer must not be used after
        // the window is closed.
        p->setAttribute(Qt::WA_DeleteOnClose);
        p->show();
        // The screen must be shown and active before the test sets its fields and clicks its
        // buttons.
        FALLAR_SI_NO(QTest::qWaitForWindowActive(p), "the screen did not become active");
        return p;
    }
    // The preview the screen opened, laid out to its end, into a PDF's text.
    QString PdfDeVista(const QString& nombre)
    {
        Motor::VistaPrevia* vista = nullptr;
        // Polls for up to 20000 ms, that is 20 seconds, storing the window in vista as soon as one
        // is found.
        FALLAR_SI_NO(QTest::qWaitFor([&] { return (vista = VentanaVisible<Motor::VistaPrevia>()) != nullptr; }, 20000),
                     "no preview opened");
        // Must run before saving: the PDF is written from vista->documento(), so only the pages
        // laid out by then would appear in it.
        vista->corrida().completar();
        const QString pdf = dir.filePath(nombre);
        QString error;
        FALLAR_SI_NO(Motor::GuardarPdf(vista->documento(), pdf, &error), "the preview's PDF was not written");
        // Closed once its PDF is written; only the returned text is used afterwards.
        vista->close();
        // Returns the PDF's text, so tests compare text rather than the file's bytes.
        return TextoPdf(pdf);
    }
    // The server's connection arguments come first and the test's own options follow, so every run
    // reads the same demo database the screens use.
    Salida Cli(const QStringList& argumentos) { return CobrosSql(srv->argumentos() + argumentos); }
    // A dated screen opened on the last `meses` months up to today.
    template <typename T>
    T* abrirDesde(int meses, QDate& desde, QDate& hasta)
    {
        T* f = abrir<T>();
        hasta = QDate::currentDate();
        // addMonths keeps the day unless the target month is shorter, then it clamps to that
        // month's last day; the same desde is passed to the command, so clamping cannot make the
        // two sides differ.
        desde = hasta.addMonths(-meses);
        f->fInicial->setFecha(desde);
        f->fFinal->setFecha(hasta);
        return f;
    }
    // The workbook the screen handed to the spreadsheet application.
    QString libroAbierto() const
    {
        QString abierto;
        // Scans every recorded dialog call and keeps the last of type "documento", so if several
        // workbooks were opened the latest wins.
        for (const auto& l : dialogos->llamadas)
            if (l.tipo == QLatin1String("documento"))
                abierto = l.texto;
        // An empty result means the screen never opened a workbook, which fails the test here
        // instead of in Celdas.
        FALLAR_SI_NO(!abierto.isEmpty(), "no workbook was opened");
        return abierto;
    }

private slots:
    void initTestCase()
    {
        // The screens' side in the program's language, as cobros-sql prints in it.
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Guatemala));
        // Checked before any path inside dir is built.
        QVERIFY(dir.isValid());
        // Started once and shared by all tests.
        srv = std::make_unique<ServidorPrueba>(ServidorPrueba::Contenido::Demo);
    }
    void init()
    {
        // Resets the global app state so that a connection, user or company set by one test does
        // not carry into the next.
        App() = AppState{};
        // Points the screens at the test server's company database.
        App().CadenaConexion = DbGateway::CadenaEmpresa(srv->servidor());
        App().UsuarioActual = QStringLiteral("sys");
        // The company as the login loads it.
        const servidor::Tabla empresa = srv->consulta(QStringLiteral("SELECT NOMCORP, LOGO_INDEX FROM SYSDATA"));
        // The first row holds the columns in SELECT order: NOMCORP, then LOGO_INDEX.
        App().NombreEmpresa = empresa.filas.value(0).value(0).toString();
        App().IndiceLogo = empresa.filas.value(0).value(1).toInt();
        dialogos = std::make_unique<DialogosPrueba>();
    }
    void cleanup()
    {
        // Windows are closed first, while the dialog recorder still exists.
        CerrarVentanas();
        dialogos.reset();
    }
    // Stops the server after the last test.
    void cleanupTestCase() { srv.reset(); }

    // The aging printed per client and by salesperson, and its workbook, as the screen makes them.
    void antiguedad_data()
    {
        // The combo index (0-based) of the report type.
        QTest::addColumn<int>("tipo");
        // Whether the balances in favor box is checked; when it is not, the command gets --saldos
        // vigente.
        QTest::addColumn<bool>("favor");
        // Whether the 30-day box is checked; when it is not, the command gets --tramos
        // 0,60,90,120.
        QTest::addColumn<bool>("d30");
        QTest::newRow("por cliente") << 0 << true << true;
        QTest::newRow("por vendedor, sin saldos a favor ni 30 dias") << 1 << false << false;
    }
    void antiguedad()
    {
        QFETCH(int, tipo);
        QFETCH(bool, favor);
        QFETCH(bool, d30);
        auto* f = abrir<frmRep_Antiguedad>();
        // A cutoff 40 days back; the same date is passed as --corte in ISO form.
        const QDate corte = QDate::currentDate().addDays(-40);
        f->tFecha->setDate(corte);
        f->TipoReporte->setCurrentIndex(tipo);
        f->chkApli->setChecked(favor);
        f->d30->setChecked(d30);
        // Limits the clients to those up to 00060, matched by --cliente-final below.
        f->cFinal->setText(QStringLiteral("00060"));
        QTest::mouseClick(f->cImprimir, Qt::LeftButton);
        const QString pantalla = PdfDeVista(QStringLiteral("antiguedad-pantalla.pdf"));
        // The save dialog will return this path when the Excel button asks for one.
        dialogos->archivos.enqueue(dir.filePath(QStringLiteral("antiguedad-pantalla.xlsx")));
        QTest::mouseClick(f->cExcel, Qt::LeftButton);
        QCOMPARE(dialogos->ultimoMensaje(), QStringLiteral("Archivo exportado exitosamente"));

        // The command counts types from 1: combo index 0 becomes --tipo 1 and index 1 becomes
        // --tipo 2.
        QStringList opciones{QStringLiteral("--informe"), QStringLiteral("antiguedad"), QStringLiteral("--corte"),
                             corte.toString(Qt::ISODate), QStringLiteral("--tipo"), QString::number(tipo + 1),
                             QStringLiteral("--cliente-final"), QStringLiteral("00060"), QStringLiteral("--moneda"), f->Moneda()};
        if (!favor)
            opciones << QStringLiteral("--saldos") << QStringLiteral("vigente");
        if (!d30)
            opciones << QStringLiteral("--tramos") << QStringLiteral("0,60,90,120");
        const QString pdf = dir.filePath(QStringLiteral("antiguedad.pdf"));
        const QString libro = dir.filePath(QStringLiteral("antiguedad.xlsx"));
        const Salida s1 = Cli(opciones + QStringList{QStringLiteral("--pdf"), pdf});
        // On failure the command's error output is shown.
        QVERIFY2(s1.codigo == 0, qPrintable(s1.errores));
        const Salida s2 = Cli(opciones + QStringList{QStringLiteral("--xlsx"), libro});
        QVERIFY2(s2.codigo == 0, qPrintable(s2.errores));
        const QString texto = TextoPdf(pdf);
        // Guards against both sides being empty, which would otherwise compare equal.
        QVERIFY(texto.contains(QStringLiteral("TOTAL CLIENTE:")));
        QCOMPARE(texto, pantalla);
        // Compares a fixed block of 40 rows by 29 columns of text and format.
        QCOMPARE(Celdas(libro, 40, 29), Celdas(dir.filePath(QStringLiteral("antiguedad-pantalla.xlsx")), 40, 29));
    }

    // The summary per client (type 3): the cells the spreadsheet application gets.
    void antiguedadResumen()
    {
        auto* f = abrir<frmRep_Antiguedad>();
        // Index 2 is type 3, matching --tipo 3 below.
        f->TipoReporte->setCurrentIndex(2);
        // No path is queued: this type opens its workbook, which is recorded as a "documento" call
        // that libroAbierto picks up.
        QTest::mouseClick(f->cExcel, Qt::LeftButton);
        const QString abierto = libroAbierto();
        const QString libro = dir.filePath(QStringLiteral("resumen.xlsx"));
        const Salida s = Cli({QStringLiteral("--informe"), QStringLiteral("antiguedad"), QStringLiteral("--tipo"), QStringLiteral("3"),
                              QStringLiteral("--moneda"), f->Moneda(), QStringLiteral("--xlsx"), libro});
        QVERIFY2(s.codigo == 0, qPrintable(s.errores));
        // Only 30 rows by 12 columns are compared for this layout.
        QCOMPARE(Celdas(libro, 30, 12), Celdas(abierto, 30, 12));
    }

    // The statement of one client in one currency, printed, and its workbooks in one currency and
    // in all.
    void estadoCuenta_data()
    {
        // The row of the currency combo to choose.
        QTest::addColumn<int>("moneda");
        QTest::newRow("primera moneda") << 0;
        QTest::newRow("segunda moneda") << 1;
    }
    void estadoCuenta()
    {
        QFETCH(int, moneda);
        QDate desde, hasta;
        // Six months up to today.
        auto* f = abrirDesde<frmRep_EstadoCuenta>(6, desde, hasta);
        f->IdCliente->setText(QStringLiteral("00001"));
        f->tCliente->setText(QStringLiteral("TIENDA"));
        f->IdMoneda->elegirFila(moneda);
        // The chosen currency's code, passed as --moneda.
        const QString codigo = f->IdMoneda->tag();
        QTest::mouseClick(f->cImprimir, Qt::LeftButton);
        const QString pantalla = PdfDeVista(QStringLiteral("estado-pantalla.pdf"));
        dialogos->archivos.enqueue(dir.filePath(QStringLiteral("estado-pantalla.xlsx")));
        QTest::mouseClick(f->cExcel, Qt::LeftButton);
        // This screen reports its export with a different message than the aging screen.
        QCOMPARE(dialogos->ultimoMensaje(), QStringLiteral("Documento Generado"));

        // Order matters: index 5 holds the currency code, which is replaced below for the run over
        // every currency.
        const QStringList opciones{QStringLiteral("--informe"), QStringLiteral("estado-cuenta"), QStringLiteral("--cliente"),
                                   QStringLiteral("00001"), QStringLiteral("--moneda"), codigo, QStringLiteral("--desde"),
                                   desde.toString(Qt::ISODate), QStringLiteral("--hasta"), hasta.toString(Qt::ISODate)};
        const QString pdf = dir.filePath(QStringLiteral("estado.pdf"));
        const QString libro = dir.filePath(QStringLiteral("estado.xlsx"));
        const Salida s1 = Cli(opciones + QStringList{QStringLiteral("--pdf"), pdf});
        QVERIFY2(s1.codigo == 0, qPrintable(s1.errores));
        QVERIFY2(Cli(opciones + QStringList{QStringLiteral("--xlsx"), libro}).codigo == 0, "workbook");
        const QString texto = TextoPdf(pdf);
        // The statement opens with the balance before the first date, its name printed whole
        // (on two lines of its narrow column).
        QVERIFY(texto.contains(QStringLiteral("SALDO")));
        // The two words print on separate lines, so each is checked on its own.
        QVERIFY(texto.contains(QStringLiteral("ANTERIOR")));
        QCOMPARE(texto, pantalla);
        QCOMPARE(Celdas(libro, 40, 16), Celdas(dir.filePath(QStringLiteral("estado-pantalla.xlsx")), 40, 16));

        // Every currency: the workbook only.
        f->IdMoneda->elegirFila(f->IdMoneda->count() - 1);
        QCOMPARE(f->IdMoneda->tag(), QStringLiteral("ZZZZZ"));
        dialogos->archivos.enqueue(dir.filePath(QStringLiteral("todas-pantalla.xlsx")));
        QTest::mouseClick(f->cExcel, Qt::LeftButton);
        QStringList todas = opciones;
        // Index 5 is the --moneda value; it is swapped for the every-currency code.
        todas[5] = QStringLiteral("ZZZZZ");
        // Overwrites estado.xlsx from the single-currency run.
        QVERIFY(Cli(todas + QStringList{QStringLiteral("--xlsx"), libro}).codigo == 0);
        // This layout has one more column, so 17 columns are compared.
        QCOMPARE(Celdas(libro, 40, 17), Celdas(dir.filePath(QStringLiteral("todas-pantalla.xlsx")), 40, 17));
    }

    // The receipts report in its three printed types and its four workbooks.
    void recibos_data()
    {
        QTest::addColumn<int>("tipo");
        // Types 1 to 4; the combo row for a type is one less than the type.
        for (int t = 1; t <= 4; ++t)
            QTest::newRow(qPrintable(QStringLiteral("tipo %1").arg(t))) << t;
    }
    void recibos()
    {
        QFETCH(int, tipo);
        QDate desde, hasta;
        auto* f = abrirDesde<frmRep_Recibos>(2, desde, hasta);
        f->IdMoneda->elegirFila(0);
        f->Tipo->elegirFila(tipo - 1);
        // Confirms that row tipo - 1 carries the tag the command receives as --tipo.
        QCOMPARE(f->Tipo->tag(), QString::number(tipo));
        const QStringList opciones{QStringLiteral("--informe"), QStringLiteral("recibos"), QStringLiteral("--tipo"),
                                   QString::number(tipo), QStringLiteral("--moneda"), f->IdMoneda->tag(), QStringLiteral("--desde"),
                                   desde.toString(Qt::ISODate), QStringLiteral("--hasta"), hasta.toString(Qt::ISODate)};
        // Only types 1 to 3 print; type 4 is compared as a workbook only.
        if (tipo < 4) {
            QTest::mouseClick(f->cImprimir, Qt::LeftButton);
            const QString pantalla = PdfDeVista(QStringLiteral("recibos-pantalla.pdf"));
            const QString pdf = dir.filePath(QStringLiteral("recibos.pdf"));
            const Salida s = Cli(opciones + QStringList{QStringLiteral("--pdf"), pdf});
            QVERIFY2(s.codigo == 0, qPrintable(s.errores));
            QCOMPARE(TextoPdf(pdf), pantalla);
        }
        dialogos->archivos.enqueue(dir.filePath(QStringLiteral("recibos-pantalla.xlsx")));
        QTest::mouseClick(f->cExcel, Qt::LeftButton);
        // Each screen reports its export with its own message.
        QCOMPARE(dialogos->ultimoMensaje(), QStringLiteral("Archivo generado exitosamente!"));
        const QString libro = dir.filePath(QStringLiteral("recibos.xlsx"));
        QVERIFY(Cli(opciones + QStringList{QStringLiteral("--xlsx"), libro}).codigo == 0);
        // Compares 40 rows by 18 columns.
        QCOMPARE(Celdas(libro, 40, 18), Celdas(dir.filePath(QStringLiteral("recibos-pantalla.xlsx")), 40, 18));
    }

    // The movement detail, with and without the paid documents: the cells the spreadsheet gets.
    void detalleMovimientos_data()
    {
        QTest::addColumn<bool>("abonos");
        QTest::newRow("sin abonos") << false;
        QTest::newRow("con abonos") << true;
    }
    void detalleMovimientos()
    {
        QFETCH(bool, abonos);
        QDate desde, hasta;
        auto* f = abrirDesde<frmRep_DetalleMovimientos>(1, desde, hasta);
        // The first transaction row; its tag is passed as --transaccion.
        f->Transaccion->elegirFila(0);
        f->chkAbonos->setChecked(abonos);
        // No path is queued: this screen opens its workbook, found through libroAbierto.
        QTest::mouseClick(f->cExcel, Qt::LeftButton);
        const QString abierto = libroAbierto();
        // Here --xlsx is part of the option list itself, so one run produces the workbook.
        QStringList opciones{QStringLiteral("--informe"), QStringLiteral("detalle-movimientos"), QStringLiteral("--transaccion"),
                             f->Transaccion->tag(), QStringLiteral("--desde"), desde.toString(Qt::ISODate), QStringLiteral("--hasta"),
                             hasta.toString(Qt::ISODate), QStringLiteral("--xlsx"), dir.filePath(QStringLiteral("detalle.xlsx"))};
        // The flag is only given when the paid documents are included.
        if (abonos)
            opciones << QStringLiteral("--abonos");
        const Salida s = Cli(opciones);
        QVERIFY2(s.codigo == 0, qPrintable(s.errores));
        QCOMPARE(Celdas(dir.filePath(QStringLiteral("detalle.xlsx")), 40, 16), Celdas(abierto, 40, 16));
    }

    // A bad option is named in Spanish, ends with exit code 2 and writes nothing.
    void opcionInvalida_data()
    {
        // Each row ends with --pdf without its path; the test inserts one.
        QTest::addColumn<QStringList>("opciones");
        // The option the error output must name.
        QTest::addColumn<QString>("mensaje");
        const QString pdf = QStringLiteral("--pdf");
        // An unknown report name.
        QTest::newRow("reporte desconocido") << QStringList{QStringLiteral("--informe"), QStringLiteral("ventas"), pdf} << "--informe";
        // A date that does not exist.
        QTest::newRow("fecha de corte") << QStringList{QStringLiteral("--informe"), QStringLiteral("antiguedad"), QStringLiteral("--corte"), QStringLiteral("2024-02-31"), pdf} << "--corte";
        // A type outside the aging's range.
        QTest::newRow("tipo") << QStringList{QStringLiteral("--informe"), QStringLiteral("antiguedad"), QStringLiteral("--tipo"), QStringLiteral("7"), pdf} << "--tipo";
        // A --tramos list of a single value.
        QTest::newRow("tramos") << QStringList{QStringLiteral("--informe"), QStringLiteral("antiguedad"), QStringLiteral("--tramos"), QStringLiteral("45"), pdf} << "--tramos";
        // The all-currencies code with printed output; the error names --pdf.
        QTest::newRow("multimoneda impresa") << QStringList{QStringLiteral("--informe"), QStringLiteral("antiguedad"), QStringLiteral("--moneda"), QStringLiteral("00000"), pdf} << "--pdf";
        // The statement without --cliente.
        QTest::newRow("sin cliente") << QStringList{QStringLiteral("--informe"), QStringLiteral("estado-cuenta"), QStringLiteral("--moneda"), QStringLiteral("GTQ"), QStringLiteral("--desde"), QStringLiteral("2024-01-01"), QStringLiteral("--hasta"), QStringLiteral("2024-01-31"), pdf} << "--cliente";
        // A client code that is not in the demo data.
        QTest::newRow("cliente inexistente") << QStringList{QStringLiteral("--informe"), QStringLiteral("estado-cuenta"), QStringLiteral("--cliente"), QStringLiteral("ZZ999"), QStringLiteral("--moneda"), QStringLiteral("GTQ"), QStringLiteral("--desde"), QStringLiteral("2024-01-01"), QStringLiteral("--hasta"), QStringLiteral("2024-01-31"), pdf} << "--cliente";
        // A start date after the end date; the error names --hasta.
        QTest::newRow("fechas al reves") << QStringList{QStringLiteral("--informe"), QStringLiteral("recibos"), QStringLiteral("--desde"), QStringLiteral("2024-02-01"), QStringLiteral("--hasta"), QStringLiteral("2024-01-01"), pdf} << "--hasta";
        // The movement detail asked for as a PDF; the error names --pdf.
        QTest::newRow("detalle impreso") << QStringList{QStringLiteral("--informe"), QStringLiteral("detalle-movimientos"), QStringLiteral("--transaccion"), QStringLiteral("RC"), pdf} << "--pdf";
        // An option the command does not know; the error names it.
        QTest::newRow("opcion desconocida") << QStringList{QStringLiteral("--informe"), QStringLiteral("recibos"), QStringLiteral("--clientes"), QStringLiteral("1"), pdf} << "--clientes";
    }
    void opcionInvalida()
    {
        QFETCH(QStringList, opciones);
        QFETCH(QString, mensaje);
        const QString archivo = dir.filePath(QStringLiteral("invalido.pdf"));
        // Removes any file left from another row so the exists check below proves this run wrote
        // nothing.
        QFile::remove(archivo);
        // The output file follows its option.
        const qsizetype i = opciones.indexOf(QStringLiteral("--pdf"));
        opciones.insert(i + 1, archivo);
        const Salida s = Cli(opciones);
        // Exit code 2 marks a rejected option.
        QCOMPARE(s.codigo, 2);
        QVERIFY2(s.errores.contains(mensaje), qPrintable(s.errores));
        QVERIFY(!QFile::exists(archivo));
        // Also no other file starting with "invalido" is left in the folder.
        QCOMPARE(QDir(dir.path()).entryList({QStringLiteral("invalido*")}, QDir::Files).size(), 0);
    }

    // Every client's statement as a PDF: named by code and date, each the statement of that
    // client the screen prints; with only those with a balance, the others are left out.
    void estadosDeCuenta()
    {
        // A folder of its own, so only this run's files are listed.
        QTemporaryDir carpeta;
        const QDate hasta = QDate::currentDate();
        const QDate desde = hasta.addMonths(-1);
        auto* f = abrir<frmRep_EstadoCuenta>();
        f->IdMoneda->elegirFila(0);
        const QString codigo = f->IdMoneda->tag();
        // Asks for every client up to 00008 and only those with a balance.
        const Salida s = Cli({QStringLiteral("--estados-de-cuenta"), QStringLiteral("--desde"), desde.toString(Qt::ISODate),
                              QStringLiteral("--hasta"), hasta.toString(Qt::ISODate), QStringLiteral("--moneda"), codigo,
                              QStringLiteral("--cliente-final"), QStringLiteral("00008"), QStringLiteral("--solo-con-saldo"),
                              QStringLiteral("--carpeta"), carpeta.path()});
        QVERIFY2(s.codigo == 0, qPrintable(s.errores));
        // Skipping empty parts drops the empty piece after the final newline.
        const QStringList lineas = s.salida.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lineas.value(0), QStringLiteral("Cliente\tArchivo\tResultado"));
        // A header, one line for each of the eight clients read below with mid(1, 8), and one
        // closing line.
        QCOMPARE(lineas.size(), 8 + 2);
        const QStringList archivos = QDir(carpeta.path()).entryList(QDir::Files, QDir::Name);
        QVERIFY(!archivos.isEmpty());
        const QString primero = archivos.first();
        // Names are the five-character client code, an underscore, hasta in ISO form and .pdf; the
        // code is taken from the name itself.
        QCOMPARE(primero, QStringLiteral("%1_%2.pdf").arg(primero.left(5), hasta.toString(Qt::ISODate)));
        // The first client's file is the screen's statement.
        f->fInicial->setFecha(desde);
        f->fFinal->setFecha(hasta);
        f->IdCliente->setText(primero.left(5));
        f->tCliente->setText(QStringLiteral("X"));
        QTest::mouseClick(f->cImprimir, Qt::LeftButton);
        // The batch file's text is read before the screen's preview is made.
        const QString texto = TextoPdf(carpeta.filePath(primero));
        QCOMPARE(texto, PdfDeVista(QStringLiteral("lote-pantalla.pdf")));
        // Its dates in Spanish whatever the language cobros-sql was started in.
        const QString mes = QLocale(QLocale::Spanish, QLocale::Guatemala).monthName(hasta.month(), QLocale::ShortFormat).remove(QLatin1Char('.'));
        QVERIFY2(texto.contains(mes, Qt::CaseInsensitive), qPrintable(mes));
        // Those left out owe nothing in the currency at the last date.
        for (const QString& l : lineas.mid(1, 8))
            if (l.endsWith(QLatin1String("OMITIDO")))
                QVERIFY(!archivos.contains(l.section(QLatin1Char('\t'), 0, 0) + QLatin1Char('_') + hasta.toString(Qt::ISODate) +
                                           QStringLiteral(".pdf")));
    }
};

// Builds the application the screens need and runs every private slot as a test.
QTEST_MAIN(TstInformesLinea)
#include "tst_informes_linea.moc"
