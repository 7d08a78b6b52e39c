// The receipts report as the cashier works it: the dates it opens with and their checks, the
// command of each type, the three printed layouts with their totals and alternating lines, and
// the workbooks read back cell by cell.
#include "DialogosPrueba.h"
#include "Pruebas.h"
#include "ServidorPrueba.h"
#include "app/AppState.h"
#include "data/HojaLectura.h"
#include "data/HojaZip.h"
#include "kit/ComboMultiple.h"
#include "kit/Consultas.h"
#include "kit/Controles.h"
#include "kit/Grilla.h"
#include "layouts/motor/Documento.h"
#include "layouts/motor/Pintor.h"
#include "layouts/vista/VistaPrevia.h"
#include "reports/frmRep_Recibos.h"

#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// March 2024 in quetzales: RB-7 30.10 (nothing applied) and RC-1 100.00 (40.00 applied) on the
// 4th, RC-2 1,250.50 (100.25 applied) on the 4th as well, RB-8 0.30 (all of it applied) on the
// 15th. In dollars RD-1 500.00 at 7.80 (200.00 applied). RC-3 is voided. They paid FA-1 to FA-3.
const char* const Empresa =
    "INSERT INTO Monedas (IdMoneda, Descripcion, EsBase, Tasa) VALUES ('GTQ', 'Quetzales', 1, 1), ('USD', 'Dolares', 0, 7.75);"
    "INSERT INTO CXC_DOCUMENTOS (CXC_Transaccion, Numero, Tipo, IdCliente, Fecha, Vence, IdMoneda, Valor, Saldo, Estado, FechaCrea) VALUES "
    "('FA', 1, 'C', '00001', '2024-03-01', '2024-03-31', 'GTQ', 1000, 959.70, 'A', '2024-03-01 09:00:00'),"
    "('FA', 2, 'C', '00002', '2024-03-01', '2024-03-31', 'GTQ', 1000, 899.75, 'A', '2024-03-01 09:00:00'),"
    "('FA', 3, 'C', '00001', '2024-03-01', '2024-03-31', 'USD', 1000, 800, 'A', '2024-03-01 09:00:00'),"
    "('RC', 1, 'A', '00001', '2024-03-04', '2024-03-04', 'GTQ', 100, 60, 'A', '2024-03-04 10:00:00'),"
    "('RC', 2, 'A', '00002', '2024-03-04', '2024-03-04', 'GTQ', 1250.50, 1150.25, 'A', '2024-03-04 11:00:00'),"
    "('RC', 3, 'A', '00001', '2024-03-10', '2024-03-10', 'GTQ', 80, 0, 'N', '2024-03-10 10:00:00'),"
    "('RB', 7, 'A', '00002', '2024-03-04', '2024-03-04', 'GTQ', 30.10, 30.10, 'A', '2024-03-04 12:00:00'),"
    "('RB', 8, 'A', '00001', '2024-03-15', '2024-03-15', 'GTQ', 0.30, 0, 'A', '2024-03-15 10:00:00'),"
    "('RD', 1, 'A', '00001', '2024-03-20', '2024-03-20', 'USD', 500, 300, 'A', '2024-03-20 10:00:00');"
    "INSERT INTO CXC_ABONOS (CXC_Transaccion, Numero, CXC_Transaccion_Abo, Numero_Abo, Valor, Fecha, FechaCrea) VALUES "
    "('RC', 1, 'FA', 1, 40, '2024-03-05', '2024-03-05 10:00:00'),"
    "('RC', 2, 'FA', 2, 100.25, '2024-03-10', '2024-03-10 10:00:00'),"
    "('RB', 8, 'FA', 1, 0.30, '2024-03-15', '2024-03-15 10:00:00'),"
    "('RD', 1, 'FA', 3, 200, '2024-03-22', '2024-03-22 10:00:00');"
    "INSERT INTO RECIBOS (CXC_Transaccion, Numero, TasaConta, Efectivo, Cheques) VALUES ('RD', 1, 7.80, 500, 0);";
// Loaded into the system database by init: the clients' names and the three receipt series. The
// series descriptions become the group headings of the detailed layout and column C of the
// workbooks.
const char* const Sistema =
    "INSERT INTO CLIENTES (CODIGO, NOMBRE) VALUES ('00001', 'TIENDA LA ESQUINA'), ('00002', 'ABARROTERIA EL SOL');"
    "INSERT INTO CXC_TRANSACCIONES (CODIGO, DESCRIPCION, Tipo, IdMoneda, TIPO2) VALUES "
    "('RC', 'Recibos de Caja', 'A', 'GTQ', 'R'), ('RB', 'Recibos de Bodega', 'A', 'GTQ', 'R'), "
    "('RD', 'Recibos en Dolares', 'A', 'USD', 'R');";

// The command the report sends for March. %1 is the report key (the list row plus one) and %2 is
// the currency key. sinMoneda fills %2 with an empty string.
const QString Marzo = QStringLiteral("Exec zevRepRecibos @fInicial='2024-03-01', @fFinal='2024-03-31', @Opcion=%1, @IdMoneda='%2'");

// The texts of the items of that name on every page, in order.
QStringList Textos(const Motor::Documento& doc, const QString& nombre)
{
    // Pages are walked in order and items within each page as doc.items returns them, so texts
    // keep their print order. A name with no items gives an empty list, which sinMoneda compares
    // against.
    QStringList r;
    for (int p = 0; p < doc.paginas.size(); ++p)
        for (const Motor::ItemPagina& i : doc.items(p, nombre))
            r << i.texto;
    return r;
}

// The spreadsheet columns (1 = A) the first worksheet of a workbook keeps hidden.
QList<int> ColumnasOcultas(const QString& ruta)
{
    PaqueteZip zip;
    QByteArray xml;
    // The workbook is opened as a zip package, and only the first worksheet's XML is read. If
    // opening or reading fails, the check reports the package's own error text.
    FALLAR_SI_NO(zip.abrir(ruta) && zip.leerParte(QStringLiteral("xl/worksheets/sheet1.xml"), xml), zip.error());
    QList<int> ocultas;
    // Matches each <col ...> element of the sheet. Being static, it is compiled once for every
    // call.
    static const QRegularExpression col(QStringLiteral("<col [^>]*>"));
    for (const QRegularExpressionMatch& m : col.globalMatch(QString::fromUtf8(xml))) {
        const QString c = m.captured(0);
        // Only column ranges carrying hidden="1" count. Any other width or style setting is
        // skipped.
        if (!c.contains(QLatin1String("hidden=\"1\"")))
            continue;
        // min and max give an inclusive range of 1-based columns. For example, min="11" max="12"
        // adds 11 and 12, which is the list the detailed row of libro_data expects.
        const int desde = c.section(QStringLiteral("min=\""), 1).section(QLatin1Char('"'), 0, 0).toInt();
        const int hasta = c.section(QStringLiteral("max=\""), 1).section(QLatin1Char('"'), 0, 0).toInt();
        for (int n = desde; n <= hasta; ++n)
            ocultas << n;
    }
    // The order follows the <col> elements in the XML. Callers compare it with QCOMPARE, so that
    // order must match the expected list.
    return ocultas;
}

} // namespace

// Each slot runs against a fresh test server and dialog recorder built by init and torn down by
// cleanup, so data and recorded calls never carry over between tests.
class TstReporteRecibos : public QObject {
    Q_OBJECT
    std::unique_ptr<ServidorPrueba> srv;
    // Records every message and save dialog the screen raises in llamadas, and answers save
    // dialogs with the paths queued in archivos. In sinArchivo, an empty queue is what makes the
    // save count as cancelled.
    std::unique_ptr<DialogosPrueba> dialogos;

    frmRep_Recibos* abrir()
    {
        // The form is created without a parent and shown as its own window. VentanaVisible and
        // CerrarVentanas find it that way.
        auto* p = new frmRep_Recibos;
        // With delete-on-close, pressing Salida or CerrarVentanas frees the form, so a later test
        // never finds a stale one.
        p->setAttribute(Qt::WA_DeleteOnClose);
        p->show();
        // Key clicks in fechas need the window active. Without this wait, the typed digits could
        // go nowhere.
        FALLAR_SI_NO(QTest::qWaitForWindowActive(p), "the screen did not become active");
        return p;
    }
    // Types the first date over what it shows, Enter, and the last one over what it shows (an
    // empty text: the date is erased).
    static void fechas(frmRep_Recibos* f, const QString& desde, const QString& hasta)
    {
        // An empty text is a single Backspace over the whole selected date, which leaves the mask
        // blank. This is how validarFechas produces an empty first date.
        auto escribir = [](FechaMascara* caja, const QString& digitos) {
            if (digitos.isEmpty())
                QTest::keyClick(caja, Qt::Key_Backspace);
            else
                QTest::keyClicks(caja, digitos);
        };
        // Home, then Shift+End, selects everything the mask shows. The typed digits then replace
        // the current date instead of being inserted into it.
        f->fInicial->setFocus();
        QTest::keyClick(f->fInicial, Qt::Key_Home);
        QTest::keyClick(f->fInicial, Qt::Key_End, Qt::ShiftModifier);
        escribir(f->fInicial, desde);
        // Enter must move focus to the last date, and the screen then selects its text. The wait
        // matters: typing before the selection exists would mix the new digits with the date
        // already shown.
        QTest::keyClick(f->fInicial, Qt::Key_Return);
        FALLAR_SI_NO(f->fFinal->hasFocus(), "Enter did not go on to the last date");
        FALLAR_SI_NO(QTest::qWaitFor([f] { return f->fFinal->selectedText() == f->fFinal->text(); }),
                     "entering the last date did not select it");
        escribir(f->fFinal, hasta);
    }
    // March, in quetzales, of a report type (row of the list).
    static void marzo(frmRep_Recibos* f, int tipo)
    {
        // Digits go in as ddMMyyyy without separators. The mask adds the dashes, as textoMascara
        // later shows "01-03-2024".
        fechas(f, QStringLiteral("01032024"), QStringLiteral("31032024"));
        // The currency is picked by its text rather than by row, because the row order comes from
        // the Monedas query.
        f->IdMoneda->elegirFila(f->IdMoneda->findText(QStringLiteral("Quetzales")));
        // tipo is the list row, 0 to 3. The key sent as @Opcion is that row plus one.
        f->Tipo->elegirFila(tipo);
    }
    Motor::VistaPrevia* imprimir(frmRep_Recibos* f)
    {
        // Returns null when no preview window appears. When one does, it waits until the document
        // is complete, so callers read every page rather than a partial one.
        QTest::mouseClick(f->cImprimir, Qt::LeftButton);
        auto* vista = VentanaVisible<Motor::VistaPrevia>();
        FALLAR_SI_NO(vista, "no preview opened");
        if (vista)
            FALLAR_SI_NO(QTest::qWaitFor([vista] { return vista->documento().completo; }), "the report did not finish");
        return vista;
    }

private slots:
    void init()
    {
        // The whole application state is replaced. A connection string that sinArchivo breaks, or
        // any other global set by an earlier test, cannot leak into this one.
        App() = AppState{};
        App().UsuarioActual = QStringLiteral("cajero");
        App().NombreEmpresa = QStringLiteral("Distribuidora Prueba, S.A.");
        // impreso checks that the LogCorp item of the header is an image.
        App().IndiceLogo = 5;
        // A new server per test, loaded with the company and system rows. montosGrandes adds its
        // own row through srv->empresa before opening the screen.
        srv = std::make_unique<ServidorPrueba>();
        srv->empresa(QString::fromUtf8(Empresa));
        srv->sistema(QString::fromUtf8(Sistema));
        dialogos = std::make_unique<DialogosPrueba>();
    }
    void cleanup()
    {
        // Windows close first, so neither the form nor a preview is still open when the dialog
        // recorder and the server are destroyed.
        CerrarVentanas();
        dialogos.reset();
        srv.reset();
    }

    // On opening: the currencies with none chosen, the month so far (from the first day of the
    // workstation's month to the server's date) and the detailed type.
    void alAbrir()
    {
        // Opening must issue exactly these two queries, in this order: the currency list, then the
        // server date.
        frmRep_Recibos* f = abrir();
        QCOMPARE(f->windowTitle(), QStringLiteral("Reporte de Recibos"));
        QCOMPARE(srv->comandos(), (QStringList{"Select IdMoneda, Descripcion From Monedas", "SELECT GETDATE() AS FECHA"}));
        QCOMPARE(f->IdMoneda->count(), 2);
        // No currency is chosen on opening, so both the shown text and its key are empty.
        QCOMPARE(f->IdMoneda->texto(), QString());
        QCOMPARE(f->IdMoneda->tag(), QString());
        const QDate hoy = QDate::currentDate();
        // The first date comes from the workstation's clock. The last one comes from the server's
        // date (FechaServidor), in the same dd-MM-yyyy form.
        QCOMPARE(f->fInicial->textoMascara(), QDate(hoy.year(), hoy.month(), 1).toString(QStringLiteral("dd-MM-yyyy")));
        QCOMPARE(f->fFinal->textoMascara(), FechaServidor().date().toString(QStringLiteral("dd-MM-yyyy")));
        QStringList tipos;
        // Each item's data is a string list, and element 1 holds the key that the command later
        // carries as @Opcion.
        for (int i = 0; i < f->Tipo->count(); ++i)
            tipos << f->Tipo->itemText(i) + QLatin1Char(';') + f->Tipo->itemData(i).toStringList().value(1);
        QCOMPARE(tipos, (QStringList{"Detallado;1", "Resumido por Fecha;2", "Resumido por Serie;3", "Detallado Multimoneda;4"}));
        QCOMPARE(f->Tipo->texto(), QStringLiteral("Detallado"));
        QCOMPARE(f->Tipo->tag(), QStringLiteral("1"));
        QStringList rotulos;
        for (const QLabel* l : f->findChildren<QLabel*>())
            rotulos << l->text();
        for (const char* r : {"Fecha Inicial:", "Fecha Final:", "Moneda:", "Tipo:"})
            QVERIFY2(rotulos.contains(QString::fromLatin1(r)), r);
        // Each with its Alt letter.
        QCOMPARE(f->cImprimir->text() + f->cExcel->text() + f->cSalida->text(), QStringLiteral("&Imprimir&Excel&Salida"));
        // The hidden grid counts as out of sight either when it is not visible or when it lies
        // wholly outside the form's rectangle.
        QVERIFY(!f->vsData->isVisible() || !f->rect().intersects(f->vsData->geometry()));
        // Picking a type copies its key.
        f->Tipo->elegirFila(2);
        QCOMPARE(f->Tipo->tag(), QStringLiteral("3"));
        // Salida closes the screen. Because of delete-on-close, the window disappears from
        // VentanaVisible.
        QTest::mouseClick(f->cSalida, Qt::LeftButton);
        QTRY_VERIFY(!VentanaVisible<frmRep_Recibos>());
    }

    // The date checks, before anything is sent: each message with its focus; both messages when
    // both dates are wrong; equal dates run the report.
    void validarFechas_data()
    {
        QTest::addColumn<QString>("desde");
        QTest::addColumn<QString>("hasta");
        QTest::addColumn<QStringList>("mensajes");
        QTest::addColumn<QString>("foco");
        // 31-02-2024 does not exist, so only the first date is refused, and focus goes back to it.
        QTest::newRow("inicial invalida") << "31022024" << "31032024" << QStringList{"Ingrese una fecha inicial valida"} << "fInicial";
        QTest::newRow("final invalida") << "01032024" << "32032024" << QStringList{"Ingrese una fecha final valida"} << "fFinal";
        // Both dates are wrong: an empty first one and a partial "0103" last one. Both messages
        // appear in order, and focus ends on the last date.
        QTest::newRow("ambas invalidas") << "" << "0103"
                                         << QStringList{"Ingrese una fecha inicial valida", "Ingrese una fecha final valida"} << "fFinal";
        // Both dates are valid but out of order. Only the order message shows, and focus returns
        // to the first date.
        QTest::newRow("final antes") << "31032024" << "01032024" << QStringList{"La fecha inicial debe ser menor a la fecha final"}
                                     << "fInicial";
        // Equal dates are accepted: no message is expected, and the report must run.
        QTest::newRow("iguales") << "04032024" << "04032024" << QStringList{} << "";
    }
    void validarFechas()
    {
        QFETCH(QString, desde);
        QFETCH(QString, hasta);
        QFETCH(QStringList, mensajes);
        QFETCH(QString, foco);
        frmRep_Recibos* f = abrir();
        // Row 0 of the currencies is picked. The server log is cleared so that only commands from
        // the click onward are counted.
        fechas(f, desde, hasta);
        f->IdMoneda->elegirFila(0);
        srv->limpiarComandos();
        if (mensajes.isEmpty()) {
            // Equal dates run the report with the default type (key 1), and the same date appears
            // in both parameters.
            QVERIFY(imprimir(f));
            QVERIFY(dialogos->llamadas.isEmpty());
            QCOMPARE(srv->comandosCon(QStringLiteral("zevRepRecibos")),
                     QStringList{"Exec zevRepRecibos @fInicial='2024-03-04', @fFinal='2024-03-04', @Opcion=1, @IdMoneda='GTQ'"});
            return;
        }
        // Neither a report nor a workbook.
        for (QPushButton* boton : {f->cImprimir, f->cExcel}) {
            dialogos->limpiar();
            QTest::mouseClick(boton, Qt::LeftButton);
            QStringList vistos;
            for (const DialogosPrueba::Llamada& l : dialogos->llamadas) {
                QCOMPARE(l.tipo, QStringLiteral("mensaje"));
                QCOMPARE(l.titulo, QStringLiteral("Error"));
                vistos << l.texto;
            }
            QCOMPARE(vistos, mensajes);
            // QTRY waits because focus may move after the message box closes. With no focused
            // widget, an empty name is compared.
            QTRY_COMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), foco);
            QVERIFY(srv->comandosCon(QStringLiteral("zevRepRecibos")).isEmpty());
            QVERIFY(!VentanaVisible<Motor::VistaPrevia>());
        }
    }

    // Each printed type: its command, its headings, its lines and totals, lines alternating white
    // and silver from the first.
    void impreso_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("opciones");
        QTest::addColumn<QStringList>("valores");
        QTest::addColumn<QStringList>("grupos");
        // Grouped by series, Bodega before Caja. RB-7 30.10 plus RB-8 0.30 gives 30.40. RC-1
        // 100.00 plus RC-2 1,250.50 gives 1,350.50. RC-3 is voided and RD-1 is in dollars, so
        // neither appears.
        QTest::newRow("detallado") << 0 << "Detallado" << QStringList{"30.10", "0.30", "100.00", "1,250.50"}
                                   << QStringList{"30.40", "1,350.50"};
        QTest::newRow("por fecha") << 1 << "Resumido por Fecha" << QStringList{"30.10", "1,350.50", "0.30"}
                                   << QStringList{"1,380.60", "0.30"};
        // One line per series, with no group totals below them. The grand totals stay the same for
        // all three layouts.
        QTest::newRow("por serie") << 2 << "Resumido por Serie" << QStringList{"30.40", "1,350.50"} << QStringList{};
    }
    void impreso()
    {
        QFETCH(int, tipo);
        QFETCH(QString, opciones);
        QFETCH(QStringList, valores);
        QFETCH(QStringList, grupos);
        frmRep_Recibos* f = abrir();
        marzo(f, tipo);
        srv->limpiarComandos();
        Motor::VistaPrevia* vista = imprimir(f);
        QVERIFY(vista);
        // The option sent is the list row plus one, with the quetzal key.
        QCOMPARE(srv->comandosCon(QStringLiteral("zevRepRecibos")), QStringList{Marzo.arg(tipo + 1).arg(QStringLiteral("GTQ"))});
        QVERIFY(dialogos->mensajes().isEmpty());
        const Motor::Documento& doc = vista->documento();
        // Everything fits on one page, with 36-point margins on every side and portrait
        // orientation (taller than wide).
        QCOMPARE(doc.paginas.size(), 1);
        QCOMPARE(doc.formato.margins(), QMarginsF(36, 36, 36, 36));
        QVERIFY(doc.formato.fullRectPoints().height() > doc.formato.fullRectPoints().width());

        // The page header and footer.
        QCOMPARE(Textos(doc, QStringLiteral("NomCorp")), QStringList{"Distribuidora Prueba, S.A."});
        QCOMPARE(Textos(doc, QStringLiteral("lReporte")), QStringList{"REPORTE DE RECIBOS"});
        QCOMPARE(Textos(doc, QStringLiteral("lRangos")), QStringList{"DEL: 01-03-2024 AL: 31-03-2024"});
        QCOMPARE(Textos(doc, QStringLiteral("lTipo")), QStringList{"MONEDA: Quetzales"});
        QCOMPARE(Textos(doc, QStringLiteral("Opciones")), QStringList{opciones});
        QCOMPARE(Textos(doc, QStringLiteral("lUsuario")), QStringList{"cajero"});
        QCOMPARE(Textos(doc, QStringLiteral("Pagina")), QStringList{"PAGINA: 1 DE: 1"});
        QVERIFY(!doc.items(0, QStringLiteral("LogCorp")).isEmpty());
        QCOMPARE(doc.items(0, QStringLiteral("LogCorp")).first().tipo, Motor::ItemPagina::Tipo::Imagen);

        // The lines, the group totals and the grand totals.
        QCOMPARE(Textos(doc, QStringLiteral("Valor")), valores);
        QCOMPARE(Textos(doc, QStringLiteral("sValor")), grupos);
        // The grand totals work out as follows. Value: 30.40 + 1,350.50 = 1,380.90. Applied: 40 +
        // 100.25 + 0.30 = 140.55. Balance: 1,380.90 − 140.55 = 1,240.35.
        QCOMPARE(Textos(doc, QStringLiteral("tValor")), QStringList{"1,380.90"});
        QCOMPARE(Textos(doc, QStringLiteral("tAbono")), QStringList{"140.55"});
        QCOMPARE(Textos(doc, QStringLiteral("tSaldo")), QStringList{"1,240.35"});
        // Only the background boxes of the Detail band are collected. There must be one per
        // printed line, starting white and then alternating with silver (192, 192, 192).
        QList<QColor> fondos;
        for (const Motor::ItemPagina& i : doc.paginas[0].items)
            if (i.tipo == Motor::ItemPagina::Tipo::Fondo && i.banda == QLatin1String("Detail"))
                fondos << i.color;
        QCOMPARE(fondos.size(), valores.size());
        for (int i = 0; i < fondos.size(); ++i)
            QCOMPARE(fondos[i], i % 2 == 0 ? QColor(Qt::white) : QColor(192, 192, 192));
        if (tipo == 0) {
            // The group headings follow the series order. The second date line is RB-8 on the
            // 15th, and the first client is RB-7's.
            QCOMPARE(Textos(doc, QStringLiteral("gfDescripcion")), (QStringList{"Recibos de Bodega", "Recibos de Caja"}));
            QCOMPARE(Textos(doc, QStringLiteral("Fecha")).value(1), QStringLiteral("15-03-2024"));
            QCOMPARE(Textos(doc, QStringLiteral("Cliente")).value(0), QStringLiteral("ABARROTERIA EL SOL"));
        }
        if (tipo == 1)
            QCOMPARE(Textos(doc, QStringLiteral("gfFecha")), (QStringList{"04-03-2024", "15-03-2024"}));

        // The same pages as a PDF file.
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("recibos.pdf"));
        QString error;
        // The document is written to a PDF, then read back with the external pdftotext tool.
        // -layout keeps each line's words together, and the wait is capped at 30 seconds.
        QVERIFY2(Motor::GuardarPdf(doc, pdf, &error), qPrintable(error));
        QProcess pdftotext;
        pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY(pdftotext.waitForFinished(30000));
        const QString texto = QString::fromUtf8(pdftotext.readAllStandardOutput());
        for (const QString& esperado : QStringList{"REPORTE DE RECIBOS", "MONEDA: Quetzales", opciones, "Monto", "Abonos", "Saldo",
                                                   "1,380.90", "140.55", "1,240.35", "PAGINA: 1 DE: 1"})
            QVERIFY2(texto.contains(esperado), qPrintable(esperado));
        // The screen stays usable beside the preview.
        QVERIFY(f->isEnabled());
    }

    // Amounts wider than their column are printed whole, in a smaller letter: a receipt of
    // millions and the totals it makes, each as the PDF file reads them.
    void montosGrandes_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::newRow("detallado") << 0;
        // These are the two layouts that print one amount per receipt or per series, where a very
        // wide number can appear.
        QTest::newRow("por serie") << 2;
    }
    void montosGrandes()
    {
        QFETCH(int, tipo);
        // Adds an unapplied RC-9 of 9,876,543.21. RC's value becomes 1,350.50 + 9,876,543.21 =
        // 9,877,893.71, and its balance 1,210.25 + 9,876,543.21 = 9,877,753.46. Adding RB's 30.40
        // and 30.40 gives grand totals of 9,877,924.11 and 9,877,783.56.
        srv->empresa(QStringLiteral("INSERT INTO CXC_DOCUMENTOS (CXC_Transaccion, Numero, Tipo, IdCliente, Fecha, Vence, IdMoneda, Valor, "
                                    "Saldo, Estado, FechaCrea) VALUES ('RC', 9, 'A', '00001', '2024-03-04', '2024-03-04', 'GTQ', "
                                    "9876543.21, 9876543.21, 'A', '2024-03-04 13:00:00');"));
        frmRep_Recibos* f = abrir();
        marzo(f, tipo);
        Motor::VistaPrevia* vista = imprimir(f);
        QVERIFY(vista);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("grandes.pdf"));
        QString error;
        QVERIFY2(Motor::GuardarPdf(vista->documento(), pdf, &error), qPrintable(error));
        QProcess pdftotext;
        pdftotext.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        QVERIFY(pdftotext.waitForFinished(30000));
        const QString texto = QString::fromUtf8(pdftotext.readAllStandardOutput());
        // The receipt, the series RC and the grand totals.
        for (const char* monto : {"9,877,893.71", "9,877,753.46", "9,877,924.11", "9,877,783.56"})
            QVERIFY2(texto.contains(QLatin1String(monto)), monto);
        // The receipt's own line appears only in the detailed layout. The summary by series shows
        // it only inside its series total.
        if (tipo == 0)
            QVERIFY(texto.contains(QLatin1String("9,876,543.21")));

        // The group and grand totals are printed at the lines' size, whole inside their boxes.
        const Motor::Documento& d = vista->documento();
        // The reference letter size is the largest used for any line amount on the first page.
        qreal letraLineas = 0;
        for (const Motor::ItemPagina& it : d.items(0, QStringLiteral("Valor")))
            letraLineas = std::max(letraLineas, it.tamano);
        QVERIFY(letraLineas > 0);
        // A 1×1 image at 72 dots per inch (72 / 0.0254 dots per meter), so text widths measured on
        // it come out in points.
        QImage puntos(1, 1, QImage::Format_RGB32);
        puntos.setDotsPerMeterX(qRound(72 / 0.0254));
        puntos.setDotsPerMeterY(qRound(72 / 0.0254));
        int totales = 0;
        for (int p = 0; p < d.paginas.size(); ++p)
            for (const Motor::ItemPagina& it : d.paginas[p].items) {
                // Only group totals (s-) and grand totals (t-) of value, applied and balance are
                // checked.
                if (!QRegularExpression(QStringLiteral("^[st](Valor|Abono|Saldo)$")).match(it.nombre).hasMatch())
                    continue;
                ++totales;
                QCOMPARE(it.tamano, letraLineas);
                // The same report font, size and weight are measured. Each total's printed width
                // must fit inside its box, so it is not clipped.
                const QFontMetricsF m(Motor::FuenteInforme(&puntos, it.tamano, it.negrita), &puntos);
                QVERIFY2(m.horizontalAdvance(it.texto) <= it.caja.width(), qPrintable(it.nombre + QLatin1Char(' ') + it.texto));
                // No two totals share a place on the page.
                for (const Motor::ItemPagina& otro : d.paginas[p].items)
                    if (&otro != &it && otro.tipo == Motor::ItemPagina::Tipo::Texto && otro.banda == it.banda && !otro.texto.isEmpty())
                        QVERIFY2(!otro.caja.intersects(it.caja.adjusted(0.1, 0.1, -0.1, -0.1)), qPrintable(otro.nombre + " " + it.nombre));
            }
        // At least the three grand totals must have been found; otherwise the loop proved nothing.
        QVERIFY(totales >= 3);
    }

    // "Detallado Multimoneda" prints nothing and says why.
    void multimonedaNoSeImprime()
    {
        frmRep_Recibos* f = abrir();
        marzo(f, 3);
        // Row 3 carries key 4.
        QCOMPARE(f->Tipo->tag(), QStringLiteral("4"));
        srv->limpiarComandos();
        dialogos->limpiar();
        QTest::mouseClick(f->cImprimir, Qt::LeftButton);
        // Nothing is sent to the server, one Error message explains that this type goes only to
        // Excel, and no preview opens.
        QVERIFY(srv->comandosCon(QStringLiteral("zevRepRecibos")).isEmpty());
        QCOMPARE(dialogos->mensajes().size(), 1);
        QCOMPARE(dialogos->ultimoTitulo(), QStringLiteral("Error"));
        QCOMPARE(dialogos->ultimoMensaje(), QStringLiteral("El reporte \"Detallado Multimoneda\" solo se exporta a Excel: presione Excel."));
        QVERIFY(!VentanaVisible<Motor::VistaPrevia>());
    }

    // No currency picked: the command carries it empty and the heading shows "MONEDA: " alone.
    void sinMoneda()
    {
        frmRep_Recibos* f = abrir();
        fechas(f, QStringLiteral("01032024"), QStringLiteral("31032024"));
        srv->limpiarComandos();
        Motor::VistaPrevia* vista = imprimir(f);
        QVERIFY(vista);
        // The default type, key 1, is used, and the currency parameter goes out as an empty
        // string.
        QCOMPARE(srv->comandosCon(QStringLiteral("zevRepRecibos")), QStringList{Marzo.arg(1).arg(QString())});
        // The heading keeps its label followed by a trailing space, and no amount lines are
        // printed.
        QCOMPARE(Textos(vista->documento(), QStringLiteral("lTipo")), QStringList{"MONEDA: "});
        QCOMPARE(Textos(vista->documento(), QStringLiteral("Valor")), QStringList{});
    }

    // The workbooks of each type, read back cell by cell: the fixed column 0 and the header row,
    // the amounts formatted, the key and date columns hidden; every currency with its amounts in
    // columns 8 to 16. A name typed with ".xlsx" is not given a second one.
    void libro_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("archivo");
        QTest::addColumn<QStringList>("encabezados");
        QTest::addColumn<QStringList>("fila");   // the row of RC-2 (type 4: RD-1), columns A on
        QTest::addColumn<QList<int>>("ocultas");
        // SERIE and REPORTDATE sit at 1-based columns 11 and 12 (K and L), and those are the two
        // kept hidden.
        QTest::newRow("detallado") << 0 << "recibos" << "recibos.xlsx"
                                   << QStringList{"", "Serie", "Descripcion", "Numero", "Fecha", "Codigo", "Cliente", "Valor", "Abono",
                                                  "Saldo", "SERIE", "REPORTDATE"}
                                   << QStringList{"", "RC", "Recibos de Caja", "2", "04-03-2024", "00002", "ABARROTERIA EL SOL",
                                                  "1,250.50", "100.25", "1,150.25", "RC"}
                                   << QList<int>{11, 12};
        // The row shows RC's totals for the 4th. Applied: 40 + 100.25 = 140.25. Balance: 1,350.50
        // − 140.25 = 1,210.25. Only REPORTDATE, in column 8, is hidden.
        QTest::newRow("por fecha") << 1 << "fechas" << "fechas.xlsx"
                                   << QStringList{"", "Fecha", "Serie", "Descripcion", "Valor", "Abono", "Saldo", "REPORTDATE"}
                                   << QStringList{"", "04-03-2024", "RC", "Recibos de Caja", "1,350.50", "140.25", "1,210.25"}
                                   << QList<int>{8};
        // REPORTDATE moves to column 7 here, because this layout has one column fewer than the
        // date summary.
        QTest::newRow("por serie") << 2 << "series" << "series.xlsx"
                                   << QStringList{"", "Serie", "Descripcion", "Valor", "Abono", "Saldo", "REPORTDATE"}
                                   << QStringList{"", "RC", "Recibos de Caja", "1,350.50", "140.25", "1,210.25"} << QList<int>{7};
        // The name already ends in .xlsx and must stay single. The base amounts use the receipt's
        // 7.80 rate rather than the currency table's 7.75: 500 × 7.80 = 3,900.00, 200 × 7.80 =
        // 1,560.00, and 300 × 7.80 = 2,340.00.
        QTest::newRow("multimoneda") << 3 << "multimoneda.xlsx" << "multimoneda.xlsx"
                                     << QStringList{"", "Serie", "Descripcion", "Numero", "Fecha", "Codigo", "Cliente", "Moneda", "Valor",
                                                    "Abono", "Saldo", "Efectivo", "Cheques", "Tasa", "ValorBase", "AbonoBase", "SaldoBase"}
                                     << QStringList{"", "RD", "Recibos en Dolares", "1", "20-03-2024", "00001", "TIENDA LA ESQUINA", "USD",
                                                    "500.00", "200.00", "300.00", "500.00", "0.00", "7.80000", "3,900.00", "1,560.00",
                                                    "2,340.00"}
                                     << QList<int>{};
    }
    void libro()
    {
        QFETCH(int, tipo);
        QFETCH(QString, nombre);
        QFETCH(QString, archivo);
        QFETCH(QStringList, encabezados);
        QFETCH(QStringList, fila);
        QFETCH(QList<int>, ocultas);
        QTemporaryDir dir;
        frmRep_Recibos* f = abrir();
        marzo(f, tipo);
        dialogos->limpiar();
        // The save dialog will answer with this path, and the screen adds the extension when it is
        // missing.
        dialogos->archivos.enqueue(dir.filePath(nombre));
        srv->limpiarComandos();
        QTest::mouseClick(f->cExcel, Qt::LeftButton);
        QCOMPARE(srv->comandosCon(QStringLiteral("zevRepRecibos")), QStringList{Marzo.arg(tipo + 1).arg(QStringLiteral("GTQ"))});
        // The first call recorded is the save dialog, with the workbook filter and "Reporte de
        // Recibos" passed as its extra text.
        QCOMPARE(dialogos->llamadas.value(0).tipo, QStringLiteral("guardar"));
        QCOMPARE(dialogos->llamadas.value(0).texto, QStringLiteral("Excel Workbook (*.xlsx)"));
        QCOMPARE(dialogos->llamadas.value(0).extra, QStringLiteral("Reporte de Recibos"));
        QCOMPARE(dialogos->ultimoTitulo(), QStringLiteral("Info"));
        QCOMPARE(dialogos->ultimoMensaje(), QStringLiteral("Archivo generado exitosamente!"));
        // Exactly one file is written, with the expected name, so ".xlsx" is neither missing nor
        // doubled.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{archivo});

        const QString ruta = dir.filePath(archivo);
        LibroXlsx libro(ruta);
        // Headers start in row 1 at column A. The first one is empty (the fixed column 0), and the
        // cell after the last header must be empty.
        for (int c = 0; c < encabezados.size(); ++c)
            QCOMPARE(libro.texto(1, c + 1), encabezados[c]);
        QVERIFY(libro.vacia(1, int(encabezados.size()) + 1));
        // The row asked for: RD-1 is the only dollar receipt, RC-2 (or its totals) the last quetzal line.
        const int n = tipo == 0 ? 5 : tipo == 3 ? 6 : 3;
        for (int c = 0; c < fila.size(); ++c)
            QCOMPARE(libro.texto(n, c + 1), fila[c]);
        // The row after the last data line is empty. In the date summary, the 15th's RB row sits
        // in between, so the check moves two rows down.
        QVERIFY(libro.vacia(n + (tipo == 1 ? 2 : 1), 2));
        QCOMPARE(ColumnasOcultas(ruta), ocultas);
        // The amounts are numbers the spreadsheet adds up.
        const int monto = tipo == 0 ? 8 : tipo == 1 ? 5 : tipo == 2 ? 4 : 15;
        QCOMPARE(libro.real(n, monto), tipo == 3 ? 3900.0 : tipo == 0 ? 1250.5 : 1350.5);
    }

    // No file: the dialog cancelled, the command failing after a name was chosen, a folder that
    // is not there. The "Error" box says why and nothing is written.
    void sinArchivo_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::newRow("cancelado") << "cancelado";
        QTest::newRow("conexion caida") << "conexion";
        QTest::newRow("carpeta inexistente") << "carpeta";
    }
    void sinArchivo()
    {
        QFETCH(QString, caso);
        QTemporaryDir dir;
        frmRep_Recibos* f = abrir();
        marzo(f, 0);
        dialogos->limpiar();
        // A file name is chosen, and then the connection string points to a folder that does not
        // exist, so the report command fails after the dialog.
        if (caso == QLatin1String("conexion")) {
            dialogos->archivos.enqueue(dir.filePath(QStringLiteral("recibos")));
            App().CadenaConexion = DbGateway::CadenaEmpresa(QStringLiteral("sqlite:/no/existe/esta/carpeta"));
        } else if (caso == QLatin1String("carpeta")) {
            // The name is placed inside a subfolder that is never created.
            dialogos->archivos.enqueue(dir.filePath(QStringLiteral("otra/recibos")));
        }
        srv->limpiarComandos();
        QTest::mouseClick(f->cExcel, Qt::LeftButton);
        QCOMPARE(dialogos->llamadas.value(0).tipo, QStringLiteral("guardar"));
        // Exactly two calls must be recorded: the save dialog, then the Error message.
        QCOMPARE(dialogos->llamadas.size(), 2);
        QCOMPARE(dialogos->ultimoTitulo(), QStringLiteral("Error"));
        if (caso == QLatin1String("cancelado")) {
            QCOMPARE(dialogos->ultimoMensaje(), QStringLiteral("Descarga cancelada: no se eligio ningun archivo"));
            // Cancelling stops before the report command is sent.
            QVERIFY(srv->comandosCon(QStringLiteral("zevRepRecibos")).isEmpty());
        }
        if (caso == QLatin1String("carpeta"))
            QVERIFY2(dialogos->ultimoMensaje().contains(QLatin1String("no existe")), qPrintable(dialogos->ultimoMensaje()));
        // The folder stays entirely empty, including hidden files and subfolders, so no partial
        // workbook and no "otra" folder is left behind.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot), QStringList{});
        // After the error, the screen stays usable and keeps the dates it had.
        QVERIFY(f->isEnabled());
        QCOMPARE(f->fInicial->textoMascara(), QStringLiteral("01-03-2024"));
    }
};

// Builds the application and runs every private slot, with init before each and cleanup after
// each.
QTEST_MAIN(TstReporteRecibos)
#include "tst_reporterecibos.moc"
