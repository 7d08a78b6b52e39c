// The aging report as the receivables clerk works it: the options on opening, the one command
// each choice sends, the printed layouts (per client and by salesperson) with their totals and
// the chart of the age brackets, the workbook, the summary opened in the spreadsheet application,
// the workbook of the preview window, and the failures on every path.
#include "DialogosPrueba.h"
#include "Pruebas.h"
#include "ServidorPrueba.h"
#include "app/AppState.h"
#include "data/Formato.h"
#include "data/HojaLectura.h"
#include "kit/Controles.h"
#include "kit/Grilla.h"
#include "kit/zConsultas.h"
#include "layouts/InformesCxC.h"
#include "layouts/arRep_Antiguedad.h"
#include "layouts/arRep_ECta.h"
#include "layouts/motor/Documento.h"
#include "layouts/motor/Pintor.h"
#include "layouts/vista/VistaPrevia.h"
#include "reports/frmRep_Antiguedad.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFontMetricsF>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Every test that prints types this date into the screen. Comando writes the same day as @FECHA
// text, so changing one means changing the other.
const QDate Corte(2024, 6, 30);

// The five age flags as sent with every box ticked, in the order d0, d30, d60, d90, d120. The
// "edades" column of comandos_data follows the same order.
const QString Todos = QStringLiteral("@D0=1,@D30=1,@D60=1,@D90=1,@D120=1");

// The command of the cut-off date above over the whole client range, with `medio` between the
// currency and @OPSELECT and `fin` after it.
QString Comando(const QString& moneda, const QString& medio, const QString& fin)
{
    return QStringLiteral("EXEC zevAntiguedad @FECHA='2024-06-30',@CLIENTE_INICIAL='00001',@CLIENTE_FINAL='00250',@MONEDA='") + moneda +
           QStringLiteral("',") + medio + QStringLiteral(",@OPSELECT='C',") + fin;
}

QString PdfATexto(const QString& pdf)
{
    // Converts with the layout kept and the output sent to standard output, with pages separated
    // by form feeds. A run that does not finish within a minute gives an empty string, so the
    // callers' contains checks fail instead of hanging.
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(60000))
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The texts of the named items through the whole document, in printing order.
QStringList Textos(const Motor::Documento& d, const QString& nombre)
{
    QStringList r;
    // Walks every page in order, so repeated items (one per printed line) come back as they read
    // on paper. textoDe gives the text as printed on that page.
    for (int p = 0; p < d.paginas.size(); ++p)
        for (const Motor::ItemPagina& it : d.items(p, nombre))
            r << d.textoDe(it, p);
    return r;
}

// Returns the first printing of the item, or an empty string when it never prints.
QString Texto(const Motor::Documento& d, const QString& nombre) { return Textos(d, nombre).value(0); }

// The rows of the printed report as the server gives them, for the layouts alone.
const QStringList ColumnasInforme{"CLIENTE", "NOMBRE", "DIAS", "LIMITE", "IDVENDEDOR", "VENDEDOR", "MONEDA", "CXC_TRANSACCION",
                                  "DESCRIPCION", "NUMERO", "FECHA", "VENCE", "DD", "DE", "DV", "POSTFE", "SALDO", "A0", "A30",
                                  "A60", "A90", "A120", "REPORTDATE"};

// Builds one server row by position, in ColumnasInforme order. Only the vendor, client, series,
// number, balance, post-dated amount and currency vary; the credit days, limit, dates and day
// counts are fixed. The tramo index picks the age column that gets the balance. For example,
// Linea("V01", "00003", "FA", 100, 1000.25, 2) puts 1000.25 in SALDO and in A60, and 0.0 in the
// other four.
QVector<QVariant> Linea(const QString& vendedor, const QString& cliente, const QString& serie, int numero, double saldo, int tramo,
                        double postfe = 0, const QString& moneda = QStringLiteral("GTQ"))
{
    // Indexes 0 to 4 are A0, A30, A60, A90 and A120, in that order.
    QVector<QVariant> tramos(5, 0.0);
    tramos[tramo] = saldo;
    // The values must follow ColumnasInforme, because the row is matched to those names by
    // position.
    return QVector<QVariant>{cliente, QStringLiteral("CLIENTE ") + cliente, qlonglong(30), 5000.0, vendedor, QStringLiteral("VENDEDOR ") + vendedor,
                             moneda, serie, QStringLiteral("FACTURA"), qlonglong(numero), QDateTime(QDate(2024, 3, 1), QTime(0, 0)),
                             QDateTime(QDate(2024, 4, 15), QTime(0, 0)), qlonglong(121), qlonglong(45), qlonglong(76), postfe, saldo}
           << tramos << QVariant(QDateTime(QDate(2024, 7, 1), QTime(8, 15, 0)));
}

QSharedPointer<const TablaDatos> Tabla(const QList<QVector<QVariant>>& filas)
{
    // Gives the layouts the column names the server's result would carry, with the rows as given.
    // An empty list gives a report with no lines.
    auto t = QSharedPointer<TablaDatos>::create();
    t->columnas = ColumnasInforme;
    t->filas = filas;
    return t;
}

// What a text item of a page covers once printed: its box, narrowed to the text's own width.
QRectF Tinta(const Motor::ItemPagina& it, const QString& texto, qreal* ancho = nullptr)
{
    // A tiny image at 72 dots per inch, built once, so font metrics come out in points, the unit
    // of the page's boxes.
    static QImage medida = [] {
        QImage img(4, 4, QImage::Format_RGB32);
        img.setDotsPerMeterX(int(72 / 0.0254));
        img.setDotsPerMeterY(int(72 / 0.0254));
        return img;
    }();
    // Uses the same report font, size and weight the item prints with, measured on that image.
    const QFontMetricsF m(Motor::FuenteInforme(&medida, it.tamano, it.negrita), &medida);
    const qreal w = m.horizontalAdvance(texto);
    if (ancho)
        *ancho = w;
    // Text wider than its box is clipped to the box's width.
    const qreal visible = std::min(w, it.caja.width());
    qreal x = it.caja.left();
    // Alignment only moves text that fits; text that overflows starts at the box's left edge. For
    // example, a box 100 wide holding right-aligned text 60 wide gives ink from 40 to 100 past the
    // box's left edge.
    if (w <= it.caja.width() && (it.alineacion & Qt::AlignRight))
        x = it.caja.right() - w;
    else if (w <= it.caja.width() && (it.alineacion & Qt::AlignHCenter))
        x = it.caja.left() + (it.caja.width() - w) / 2;
    return QRectF(x, it.caja.top(), visible, it.caja.height());
}

// The page painted at two pixels a point.
QImage Pintada(const Motor::Documento& d, int pagina)
{
    // The image size, the dots per inch and the painter scale are all doubled, so page coordinates
    // in points land on pixels two to one. A 100-point box covers 200 pixels.
    const QSizeF tam = d.tamanoPagina();
    QImage img(int(tam.width() * 2), int(tam.height() * 2), QImage::Format_RGB32);
    img.setDotsPerMeterX(int(144 / 0.0254));
    img.setDotsPerMeterY(int(144 / 0.0254));
    // Filled white first, so unpainted areas never match the colours the tests count.
    img.fill(Qt::white);
    QPainter p(&img);
    p.scale(2, 2);
    Motor::PintarPagina(p, d, pagina);
    return img;
}

// Pixels of about that colour inside a box of the page (points).
int Pixeles(const QImage& img, const QRectF& caja, const QColor& color)
{
    int n = 0;
    // Doubles the box from points to pixels and clips it to the image, so a box partly off the
    // page counts only what is on it.
    const QRect r = QRectF(caja.topLeft() * 2, caja.size() * 2).toRect().intersected(img.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = img.pixelColor(x, y);
            // A pixel matches when every channel is within 11 of the target, so the antialiased
            // edges of a bar still count.
            n += std::abs(c.red() - color.red()) < 12 && std::abs(c.green() - color.green()) < 12 && std::abs(c.blue() - color.blue()) < 12;
        }
    return n;
}

} // namespace

// Each test gets a fresh fixture from init and loses it in cleanup. The member dir lasts for the
// whole test object, so files written there persist across tests unless a test removes them.
class TstAntiguedad : public QObject {
    Q_OBJECT
    std::unique_ptr<ServidorPrueba> srv;
    // Queued file names and answers are handed to the screen's dialogs, and every call is recorded
    // for the checks. It is made anew for each test.
    std::unique_ptr<DialogosPrueba> dialogos;
    // Output folder for the tests that do not make their own.
    QTemporaryDir dir;

    frmRep_Antiguedad* abrir()
    {
        // Deleted on close, so closing the windows at cleanup also frees the screen.
        auto* p = new frmRep_Antiguedad;
        p->setAttribute(Qt::WA_DeleteOnClose);
        p->show();
        FALLAR_SI_NO(QTest::qWaitForWindowActive(p), "the screen did not become active");
        return p;
    }
    // The screen at the cut-off date of the fixture.
    frmRep_Antiguedad* abrirAlCorte()
    {
        // The date is set after opening because the screen starts on today's date, as alAbrir
        // checks.
        frmRep_Antiguedad* f = abrir();
        f->tFecha->setDate(Corte);
        return f;
    }
    // Picks an item of a drop-down list with the keyboard, from its top.
    static void elegir(QComboBox* lista, int item)
    {
        // Uses real key presses rather than setCurrentIndex, so the screen reacts as it would to
        // the operator. Pressing Home first makes the number of Down presses equal the item index.
        lista->setFocus();
        QTest::keyClick(lista, Qt::Key_Home);
        for (int i = 0; i < item; ++i)
            QTest::keyClick(lista, Qt::Key_Down);
        FALLAR_SI_NO(lista->currentIndex() == item, QStringLiteral("%1 did not reach item %2").arg(lista->objectName()).arg(item));
    }
    // Ticks or clears a box with the space bar, as the operator would.
    static void marcar(QCheckBox* casilla, bool marcada)
    {
        // Space toggles the box, so a box already in the wanted state is left alone.
        if (casilla->isChecked() == marcada)
            return;
        casilla->setFocus();
        QTest::keyClick(casilla, Qt::Key_Space);
        FALLAR_SI_NO(casilla->isChecked() == marcada, casilla->objectName() + QStringLiteral(" did not change"));
    }
    // The preview window of the last print, once laid out.
    static Motor::VistaPrevia* vistaTerminada()
    {
        // Takes the last visible preview in the top-level list, and waits up to 20 seconds for
        // layout to finish after the window shows. It can also return null, and callers QVERIFY
        // the result before using it.
        Motor::VistaPrevia* vista = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* v = qobject_cast<Motor::VistaPrevia*>(w); v && v->isVisible())
                vista = v;
        FALLAR_SI_NO(vista, "no preview window");
        if (vista)
            FALLAR_SI_NO(QTest::qWaitFor([vista] { return vista->documento().completo; }, 20000), "the report was not laid out");
        return vista;
    }

private slots:
    void init()
    {
        // App is reset to its defaults first so no setting from an earlier test leaks in. The user
        // and company names set here print in the report headings.
        App() = AppState{};
        App().UsuarioActual = QStringLiteral("cajero");
        App().NombreEmpresa = QStringLiteral("Distribuidora Prueba, S.A.");
        // Starts with empty catalogs. The rows every test needs are seeded below, and each test
        // adds its own.
        srv = std::make_unique<ServidorPrueba>();
        // Client codes run from 00001 to 00250, the range the screen loads on opening. 00002 is
        // the client with JURIDICO and INTERNO set, and 00250 has no salesperson and no documents.
        srv->sistema(QStringLiteral(
            "INSERT INTO MONEDAS (CODIGO, MONEDA) VALUES ('USD', 'Dolares'), ('GTQ', 'Quetzales');"
            "INSERT INTO CLIENTES (CODIGO, NOMBRE, DIAS, LIMITE, IDVENDEDOR, JURIDICO, INTERNO) VALUES "
            "('00001', 'TIENDA LA ESQUINA', 30, 5000, 'V01', 0, 0),"
            "('00002', 'ABARROTERIA EL SOL', 60, 2000, 'V02', 1, 1),"
            "('00250', 'SUPER DEL NORTE', 0, 0, NULL, 0, 0);"
            "INSERT INTO CXC_TRANSACCIONES (CODIGO, DESCRIPCION, IdMoneda, Tipo, TIPO2) VALUES "
            "('FA', 'FACTURA', 'GTQ', 'C', 'F'), ('RC', 'RECIBO DE CAJA', 'GTQ', 'A', 'R');"));
        // At 30-06-2024: client 00001 owes 100.00 not yet due, 200.00 (50.00 in post-dated cheques)
        // 20 days overdue, 250.00 of 300.00 76 days overdue, and has 30.00 in his favour from
        // 20-04-2024; client 00002 owes 400.00 151 days overdue, 75.50 46 days overdue and 10.00
        // dollars. An invoice after the cut-off date is not on the report.
        srv->empresa(QStringLiteral(
            "INSERT INTO Monedas (IdMoneda, Descripcion, EsBase, Tasa) VALUES ('GTQ', 'Quetzales', 1, 1), ('USD', 'Dolares', 0, 7.75);"
            "INSERT INTO VENDEDORES (IdVendedor, Nombre) VALUES ('V01', 'JUAN PEREZ'), ('V02', 'MARIA LOPEZ');"
            "INSERT INTO CXC_DOCUMENTOS (CXC_Transaccion, Numero, Tipo, IdCliente, Fecha, Vence, IdMoneda, Valor, Saldo, Postfechado, "
            "FechaCrea) VALUES "
            "('FA', 1, 'C', '00001', '2024-06-20', '2024-07-20', 'GTQ', 100, 100, 0, '2024-06-20 09:00:00'),"
            "('FA', 2, 'C', '00001', '2024-05-01', '2024-06-10', 'GTQ', 200, 200, 50, '2024-05-01 09:00:00'),"
            "('FA', 3, 'C', '00001', '2024-03-01', '2024-04-15', 'GTQ', 300, 250, 0, '2024-03-01 09:00:00'),"
            "('RC', 1, 'A', '00001', '2024-04-20', '2024-04-20', 'GTQ', 80, 30, 0, '2024-04-20 10:00:00'),"
            "('FA', 4, 'C', '00002', '2024-01-01', '2024-01-31', 'GTQ', 400, 400, 0, '2024-01-01 09:00:00'),"
            "('FA', 5, 'C', '00002', '2024-04-01', '2024-05-15', 'GTQ', 75.5, 75.5, 0, '2024-04-01 09:00:00'),"
            "('FA', 6, 'C', '00002', '2024-06-01', '2024-06-15', 'USD', 10, 10, 0, '2024-06-01 09:00:00'),"
            "('FA', 7, 'C', '00001', '2024-07-05', '2024-08-05', 'GTQ', 999, 999, 0, '2024-07-05 09:00:00');"
            "INSERT INTO CXC_ABONOS (CXC_Transaccion, Numero, CXC_Transaccion_Abo, Numero_Abo, Valor, Fecha, FechaCrea) VALUES "
            "('RC', 1, 'FA', 3, 50, '2024-04-20', '2024-04-20 10:00:00');"));
        dialogos = std::make_unique<DialogosPrueba>();
    }
    void cleanup()
    {
        // Windows are closed before the dialog stub and the server fixture go, so no screen
        // outlives the data it reads.
        CerrarVentanas();
        dialogos.reset();
        srv.reset();
    }

    // On opening: the currencies by code and "00000-TODAS" last, the first one chosen; the whole
    // range of client codes; today; every box ticked but "Jurídico"; the first report type.
    void alAbrir()
    {
        frmRep_Antiguedad* f = abrir();
        QCOMPARE(f->windowTitle(), QStringLiteral("Reporte de Saldo por Antiguedad"));
        // Opening sends exactly two queries, the currency list and the range of client codes, and
        // no report command.
        QCOMPARE(srv->comandos(), (QStringList{"SELECT * FROM SISTEMA_ZEV.dbo.MONEDAS ORDER BY CODIGO",
                                               "SELECT MIN(CODIGO) INICIAL, MAX(CODIGO) FINAL FROM SISTEMA_ZEV.dbo.CLIENTES"}));
        QStringList monedas;
        for (int i = 0; i < f->tMoneda->count(); ++i)
            monedas << f->tMoneda->itemText(i);
        // The real currencies come in code order from the query, and the 00000-TODAS item follows
        // them.
        QCOMPARE(monedas, (QStringList{"  GTQ-Quetzales", "  USD-Dolares", "00000-TODAS"}));
        QCOMPARE(f->tMoneda->currentIndex(), 0);
        QCOMPARE(f->Moneda(), QStringLiteral("GTQ"));
        QCOMPARE(f->cInicial->text(), QStringLiteral("00001"));
        QCOMPARE(f->cFinal->text(), QStringLiteral("00250"));
        // The name boxes start empty even though the codes are filled, and they are read-only.
        QCOMPARE(f->nInicial->text(), QString());
        QVERIFY(f->nInicial->isReadOnly() && f->nFinal->isReadOnly());
        QCOMPARE(f->cInicial->maxLength(), 5);
        // The date starts on today, not on any date in the data.
        QCOMPARE(f->tFecha->date(), QDate::currentDate());
        QCOMPARE(f->tFecha->displayFormat(), QStringLiteral("dd-MMM-yyyy"));
        for (QCheckBox* c : {f->chkSal, f->chkApli, f->d0, f->d30, f->d60, f->d90, f->d120})
            QVERIFY2(c->isChecked(), qPrintable(c->objectName()));
        QVERIFY(!f->chkJuridico->isChecked());
        QCOMPARE(f->chkSal->text(), QStringLiteral("Mostrar Saldo Vigente:"));
        QCOMPARE(f->d120->text(), QStringLiteral("De 91 en adelante"));
        QCOMPARE(f->TipoReporte->currentText(), QStringLiteral("1 - General por Cliente"));
        QCOMPARE(f->TipoReporte->itemText(2), QStringLiteral("3 - Resumido por Cliente Solo Saldos"));
        QCOMPARE(f->Interno->currentText(), QStringLiteral("1 - Todos"));
        QCOMPARE(f->Interno->itemText(2), QStringLiteral("3 - Sin Interno"));
        // The grid that the export fills is either hidden or lies outside the form's visible area.
        QVERIFY(!f->vsData->isVisible() || !f->rect().intersects(f->vsData->geometry()));
    }

    // The screen opens on the first client; Tab (or Enter in a box) goes down the screen in the
    // order of its fields, the age boxes in their frame included, and passes the locked name
    // boxes by; it leaves the date at once, as any other field.
    void ordenDelTeclado()
    {
        frmRep_Antiguedad* f = abrir();
        // Waits until focus settles on the first code box.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f->cInicial));
        // Inner editors carry no name or a Qt-internal "qt_" name, so focus is traced up to the
        // named field that holds them.
        auto enFoco = [] {
            QWidget* foco = QApplication::focusWidget();
            while (foco && (foco->objectName().isEmpty() || foco->objectName().startsWith(QLatin1String("qt_"))))
                foco = foco->parentWidget();
            return foco ? foco->objectName() : QString();
        };
        QStringList recorrido{enFoco()};
        // Fourteen presses visit fifteen fields, counting the first. Return is used on the two
        // code boxes and the date, and Tab from there on.
        for (int i = 0; i < 14; ++i) {
            QTest::keyClick(QApplication::focusWidget(), i < 3 ? Qt::Key_Return : Qt::Key_Tab);
            recorrido << enFoco();
        }
        QCOMPARE(recorrido, (QStringList{"cInicial", "cFinal", "tFecha", "chkSal", "chkApli", "tMoneda", "chkJuridico", "Interno", "d0",
                                         "d30", "d60", "d90", "d120", "TipoReporte", "cImprimir"}));
        // Return in the fields only moves focus on; it never sends the report.
        QVERIFY(srv->comandosCon(QStringLiteral("zevAntiguedad")).isEmpty());
    }

    // With no client at all the range stays empty, and the command carries it empty.
    void sinClientes()
    {
        // With no clients, MIN and MAX give no value and both code boxes stay empty.
        srv->sistema(QStringLiteral("DELETE FROM CLIENTES"));
        frmRep_Antiguedad* f = abrir();
        QCOMPARE(f->cInicial->text(), QString());
        QCOMPARE(f->cFinal->text(), QString());
        f->tFecha->setDate(Corte);
        // From here on, only the commands of the print count.
        srv->limpiarComandos();
        QTest::mouseClick(f->cImprimir, Qt::LeftButton);
        // Both balance boxes ticked send @REPORTE=3, and the printed path sends @Exporta='S'.
        QCOMPARE(srv->comandosCon(QStringLiteral("zevAntiguedad")).value(0),
                 QStringLiteral("EXEC zevAntiguedad @FECHA='2024-06-30',@CLIENTE_INICIAL='',@CLIENTE_FINAL='',@MONEDA='GTQ',@REPORTE=3,"
                                "@JURIDICO=0,@OPSELECT='C',") + Todos + QStringLiteral(",@Exporta='S',@TipoReporte=1,@Interno=1"));
    }

    // The command each choice sends, or what stops it.
    void comandos_data()
    {
        QTest::addColumn<bool>("saldo");
        QTest::addColumn<bool>("favor");
        QTest::addColumn<bool>("juridico");
        QTest::addColumn<QString>("edades");     // d0 d30 d60 d90 d120, "1" ticked
        QTest::addColumn<int>("interno");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<int>("moneda");
        QTest::addColumn<bool>("excel");
        QTest::addColumn<QString>("comando");    // empty: nothing is sent
        QTest::addColumn<QString>("titulo");     // of the last box shown; empty: none
        QTest::addColumn<QString>("mensaje");

        // The printed path's tail, with type 1 and Interno 1 sent as their list index plus one.
        const QString impreso = QStringLiteral(",@Exporta='S',@TipoReporte=1,@Interno=1");
        // The rows map choices to parameters. @REPORTE is 3 with both balance boxes, 2 with the
        // favour box alone and 1 with the current box alone. @Exporta is 'S' when printed, 'E' for
        // a workbook of type 1 or 2, and 'A' for the summary. @TipoReporte and @Interno are the
        // list index plus one, and currency item 2, TODAS, sends 00000.
        QTest::newRow("impreso") << true << true << false << "11111" << 0 << 0 << 0 << false
                                 << Comando("GTQ", "@REPORTE=3,@JURIDICO=0", Todos + impreso) << "" << "";
        QTest::newRow("solo saldos a favor") << false << true << false << "11111" << 0 << 0 << 0 << false
                                             << Comando("GTQ", "@REPORTE=2,@JURIDICO=0", Todos + impreso) << "" << "";
        // With only the current box ticked on the workbook button, a file is written and the Info
        // box reports it.
        QTest::newRow("solo vigentes, libro") << true << false << false << "11111" << 0 << 0 << 0 << true
                                              << Comando("GTQ", "@REPORTE=1,@JURIDICO=0", Todos + ",@Exporta='E',@TipoReporte=1,@Interno=1")
                                              << "Info" << "Archivo exportado exitosamente";
        // With neither balance box ticked, the IMPRESION box stops every button and type before
        // any command is sent.
        QTest::newRow("ningun saldo impreso") << false << false << false << "11111" << 0 << 0 << 0 << false << ""
                                              << "IMPRESION" << "DEBE SELECIONAR AL MENOS UN TIPO DE REPORTE";
        QTest::newRow("ningun saldo libro") << false << false << false << "11111" << 0 << 0 << 0 << true << ""
                                            << "IMPRESION" << "DEBE SELECIONAR AL MENOS UN TIPO DE REPORTE";
        QTest::newRow("ningun saldo resumen") << false << false << false << "11111" << 0 << 2 << 0 << true << ""
                                              << "IMPRESION" << "DEBE SELECIONAR AL MENOS UN TIPO DE REPORTE";
        // Unticked age boxes do not stop the report; they only send zeros.
        QTest::newRow("sin edades") << true << true << false << "00000" << 0 << 0 << 0 << false
                                    << Comando("GTQ", "@REPORTE=3,@JURIDICO=0", "@D0=0,@D30=0,@D60=0,@D90=0,@D120=0" + impreso) << ""
                                    << "";
        // Ages "10110" tick d0, d60 and d90, and currency item 1 is USD.
        QTest::newRow("algunas edades") << true << true << false << "10110" << 0 << 0 << 1 << false
                                        << Comando("USD", "@REPORTE=3,@JURIDICO=0", "@D0=1,@D30=0,@D60=1,@D90=1,@D120=0" + impreso)
                                        << "" << "";
        // Jurídico, Interno item 1 and type item 1 send @JURIDICO=1, @Interno=2 and
        // @TipoReporte=2.
        QTest::newRow("juridico, solo internos, por vendedor")
            << true << true << true << "11111" << 1 << 1 << 0 << false
            << Comando("GTQ", "@REPORTE=3,@JURIDICO=1", Todos + ",@Exporta='S',@TipoReporte=2,@Interno=2") << "" << "";
        QTest::newRow("sin internos, resumen") << true << true << false << "11111" << 2 << 2 << 0 << true
                                               << Comando("GTQ", "@REPORTE=3,@JURIDICO=0", Todos + ",@Exporta='A',@TipoReporte=3,@Interno=3")
                                               << "" << "";
        // TODAS is refused on paper for either printed type: the Error box shows and nothing is
        // sent.
        QTest::newRow("todas impresas") << true << true << false << "11111" << 0 << 0 << 2 << false << ""
                                        << "Error" << "Multimoneda solo para exportar a excel";
        QTest::newRow("todas por vendedor impresas") << true << true << false << "11111" << 0 << 1 << 2 << false << ""
                                                     << "Error" << "Multimoneda solo para exportar a excel";
        // TODAS is allowed for the workbook and is sent as @MONEDA='00000'.
        QTest::newRow("todas en libro") << true << true << false << "11111" << 0 << 1 << 2 << true
                                        << Comando("00000", "@REPORTE=3,@JURIDICO=0", Todos + ",@Exporta='E',@TipoReporte=2,@Interno=1")
                                        << "Info" << "Archivo exportado exitosamente";
        // The summary over every currency is sent, and unlike the workbook of type 2 it opens no
        // Info box.
        QTest::newRow("todas en resumen") << true << true << false << "11111" << 0 << 2 << 2 << true
                                          << Comando("00000", "@REPORTE=3,@JURIDICO=0", Todos + ",@Exporta='A',@TipoReporte=3,@Interno=1")
                                          << "" << "";
        // Type 3 on the print button does nothing at all: no command and no box.
        QTest::newRow("resumen no se imprime") << true << true << false << "11111" << 0 << 2 << 0 << false << "" << "" << "";
    }
    void comandos()
    {
        QFETCH(bool, saldo);
        QFETCH(bool, favor);
        QFETCH(bool, juridico);
        QFETCH(QString, edades);
        QFETCH(int, interno);
        QFETCH(int, tipo);
        QFETCH(int, moneda);
        QFETCH(bool, excel);
        QFETCH(QString, comando);
        QFETCH(QString, titulo);
        QFETCH(QString, mensaje);
        frmRep_Antiguedad* f = abrirAlCorte();
        marcar(f->chkSal, saldo);
        marcar(f->chkApli, favor);
        marcar(f->chkJuridico, juridico);
        const QList<QCheckBox*> casillas{f->d0, f->d30, f->d60, f->d90, f->d120};
        for (int i = 0; i < casillas.size(); ++i)
            marcar(casillas[i], edades[i] == QLatin1Char('1'));
        elegir(f->Interno, interno);
        elegir(f->TipoReporte, tipo);
        elegir(f->tMoneda, moneda);
        // A file name for any save dialog the path opens; paths that ask for no file leave it
        // unused.
        dialogos->archivos.enqueue(dir.filePath(QStringLiteral("comandos")));
        srv->limpiarComandos();
        QTest::mouseClick(excel ? f->cExcel : f->cImprimir, Qt::LeftButton);

        // A click sends at most one report command, and none when comando is empty.
        QCOMPARE(srv->comandosCon(QStringLiteral("zevAntiguedad")), comando.isEmpty() ? QStringList() : QStringList{comando});
        QCOMPARE(dialogos->ultimoTitulo(), titulo);
        QCOMPARE(dialogos->ultimoMensaje(), mensaje);
        // The IMPRESION box is informational, with Ok and Cancel, and it is the only dialog call,
        // so no file was asked for.
        if (titulo == QLatin1String("IMPRESION")) {
            const DialogosPrueba::Llamada caja = dialogos->mensajes().last();
            QCOMPARE(caja.icono, ServicioDialogos::Icono::Informacion);
            QCOMPARE(caja.botones, int(ServicioDialogos::Ok | ServicioDialogos::Cancelar));
            QCOMPARE(dialogos->llamadas.size(), 1);
        }
        // On the print paths, a preview opens exactly when a command went out.
        if (!excel)
            QCOMPARE(bool(VentanaVisible<Motor::VistaPrevia>()), !comando.isEmpty());
        QVERIFY(f->isEnabled());
        // Removes the workbook written under the queued name and any document the summary path
        // opened, so rows do not see each other's files in the shared dir.
        QFile::remove(dir.filePath(QStringLiteral("comandos.xlsx")));
        for (const DialogosPrueba::Llamada& l : dialogos->llamadas)
            if (l.tipo == QLatin1String("documento"))
                QFile::remove(l.texto);
    }

    // Either button of the "IMPRESION" box stops: nothing asked for, nothing sent, the screen usable.
    void sinSaldosCancelar()
    {
        frmRep_Antiguedad* f = abrirAlCorte();
        marcar(f->chkSal, false);
        marcar(f->chkApli, false);
        srv->limpiarComandos();
        // The box is answered with Cancel.
        dialogos->respuestas.enqueue(ServicioDialogos::Cancelar);
        QTest::mouseClick(f->cExcel, Qt::LeftButton);
        QCOMPARE(dialogos->ultimoTitulo(), QStringLiteral("IMPRESION"));
        // A single call, so the box came before any file dialog.
        QCOMPARE(dialogos->llamadas.size(), 1);
        QVERIFY(srv->comandos().isEmpty());
        QVERIFY(f->isEnabled());
        // Ticking one again is enough.
        marcar(f->chkApli, true);
        // Clears the recorded calls so the checks below see only the second click.
        dialogos->limpiar();
        QTest::mouseClick(f->cImprimir, Qt::LeftButton);
        QCOMPARE(srv->comandosCon(QStringLiteral("zevAntiguedad")).size(), 1);
        // Only the favour box ticked sends @REPORTE=2.
        QVERIFY(srv->comandosCon(QStringLiteral("zevAntiguedad")).value(0).contains(QLatin1String("@REPORTE=2,")));
        QVERIFY(dialogos->mensajes().isEmpty());
    }

    // The client lookup from either code box (double-click, F1): the screen waits disabled, the
    // code and name come back; typing a code anew clears the name.
    void consultaDeClientes_data()
    {
        QTest::addColumn<bool>("final");
        QTest::newRow("inicial con doble clic") << false;
        QTest::newRow("final con F1") << true;
    }
    void consultaDeClientes()
    {
        QFETCH(bool, final);
        frmRep_Antiguedad* f = abrir();
        // The same lookup serves both boxes, and each box fills its own name box.
        QLineEdit* codigo = final ? f->cFinal : f->cInicial;
        QLineEdit* nombre = final ? f->nFinal : f->nInicial;
        if (final) {
            codigo->setFocus();
            QTest::keyClick(codigo, Qt::Key_F1);
        } else {
            QTest::mouseDClick(codigo, Qt::LeftButton);
        }
        zConsultas* consulta = nullptr;
        QTRY_VERIFY((consulta = VentanaVisible<zConsultas>()));
        // The screen stays disabled while the lookup is open.
        QVERIFY(!f->isEnabled());
        QCOMPARE(App().ConsultaTipo, 9);
        QCOMPARE(consulta->lvData->headerItem()->text(2), QStringLiteral("NIT"));
        consulta->Consulta->setFocus();
        // Typed in lower case; the command carries it in upper case.
        QTest::keyClicks(consulta->Consulta, QStringLiteral("abarro"));
        QTest::keyClick(consulta->Consulta, Qt::Key_Return);
        QCOMPARE(srv->comandos().last(), QStringLiteral("Exec zevGetClientesI @Opcion = 'A', @Consulta = 'ABARRO'"));
        // Only client 00002 matches.
        QCOMPARE(consulta->lvData->cantidad(), 1);
        QTest::keyRelease(consulta->Consulta, Qt::Key_Down);
        QTest::keyClick(consulta->lvData, Qt::Key_Return);
        QTRY_VERIFY(!VentanaVisible<zConsultas>());
        QCOMPARE(codigo->text(), QStringLiteral("00002"));
        QCOMPARE(nombre->text(), QStringLiteral("ABARROTERIA EL SOL"));
        // The screen may be re-enabled only after the lookup closes, hence the wait.
        QTRY_VERIFY(f->isEnabled());

        codigo->setFocus();
        QTest::keyClick(codigo, Qt::Key_End);
        QTest::keyClick(codigo, Qt::Key_Backspace);
        QCOMPARE(nombre->text(), QString());
        // The other name box was never filled, so it is empty too. Typing cleared only the edited
        // code's name.
        QCOMPARE((final ? f->nInicial : f->nFinal)->text(), QString());
    }

    // The printed report per client: its command, its labels, the client's and the report's
    // totals, the chart of the brackets on the last page, and the same in its PDF.
    void impresoPorCliente()
    {
        frmRep_Antiguedad* f = abrirAlCorte();
        srv->limpiarComandos();
        QTest::mouseClick(f->cImprimir, Qt::LeftButton);
        // The server's date is the first command of the print, asked before the report command.
        QCOMPARE(srv->comandos().value(0), QStringLiteral("SELECT GETDATE() AS FECHA"));
        Motor::VistaPrevia* vista = vistaTerminada();
        QVERIFY(vista);
        const Motor::Documento& doc = vista->documento();
        // Today's date in upper case, as the footer prints it.
        const QString hoy = Formato(QDate::currentDate(), QStringLiteral("dd-MMM-yyyy")).toUpper();
        QCOMPARE(Texto(doc, QStringLiteral("lReporte")), QStringLiteral("REPORTE DE SALDOS POR ANTIGÜEDAD"));
        QCOMPARE(Texto(doc, QStringLiteral("NomCorp")), QStringLiteral("Distribuidora Prueba, S.A."));
        // The range line shows the typed cut-off date in upper case.
        QCOMPARE(Texto(doc, QStringLiteral("lRangos")), QStringLiteral("AL: 30-JUN-2024"));
        QCOMPARE(Texto(doc, QStringLiteral("lTipo")), QStringLiteral("MONEDA:   GTQ-Quetzales"));
        // One bracket per option chosen; Jurídico is absent because its box is clear.
        QCOMPARE(Texto(doc, QStringLiteral("Opciones")), QStringLiteral("Opciones: [Saldo Corriente] [Saldo a Favor] [0] [30] [60] [90] [120] "));
        QCOMPARE(Texto(doc, QStringLiteral("lTotal")), QStringLiteral("GRAN TOTAL AL ") + hoy);
        QCOMPARE(Texto(doc, QStringLiteral("lUsuario")), QStringLiteral("cajero"));
        QCOMPARE(Texto(doc, QStringLiteral("cPOSTFE")), QStringLiteral("RETENCIONES"));
        // Only GTQ prints, so FA-6 in dollars is left out, and so is FA-7, dated after the
        // cut-off. Within each client the lines match ascending due dates: FA-3, RC-1, FA-2 and
        // FA-1 for 00001, then FA-4 and FA-5 for 00002.
        QCOMPARE(Textos(doc, QStringLiteral("NUMERO")), (QStringList{"3", "1", "2", "1", "4", "5"}));
        QCOMPARE(Textos(doc, QStringLiteral("FECHA")).value(0), QStringLiteral("01-Mar-24"));
        QCOMPARE(Textos(doc, QStringLiteral("SALDO")), (QStringList{"250.00", "-30.00", "200.00", "100.00", "400.00", "75.50"}));
        // Days overdue at the cut-off. FA-1 is not yet due and shows 0, and RC-1 counts 71 days
        // from its own due date.
        QCOMPARE(Textos(doc, QStringLiteral("DV")), (QStringList{"76", "71", "20", "0", "151", "46"}));
        // The limit prints once per client, with thousands separators.
        QCOMPARE(Textos(doc, QStringLiteral("LIMITE")), (QStringList{"5,000.00", "2,000.00"}));
        // Client totals: 250.00 - 30.00 + 200.00 + 100.00 = 520.00, and 400.00 + 75.50 = 475.50.
        QCOMPARE(Textos(doc, QStringLiteral("tcSALDO")), (QStringList{"520.00", "475.50"}));
        // Only FA-2 carries post-dated cheques, worth 50.00.
        QCOMPARE(Textos(doc, QStringLiteral("tcPOSTFE")), (QStringList{"50.00", "0.00"}));
        // FA-3 at 76 days and RC-1 at 71 days both fall in the 61–90 column: 250.00 - 30.00 =
        // 220.00.
        QCOMPARE(Textos(doc, QStringLiteral("tcA90")), (QStringList{"220.00", "0.00"}));
        // The grand total is 520.00 + 475.50. The 91-and-over column holds FA-4 alone, 151 days
        // overdue.
        QCOMPARE(Texto(doc, QStringLiteral("tgSALDO")), QStringLiteral("995.50"));
        QCOMPARE(Texto(doc, QStringLiteral("tgA120")), QStringLiteral("400.00"));
        const int ultima = int(doc.paginas.size()) - 1;
        const QList<Motor::ItemPagina> grafico = doc.items(ultima, QString::fromLatin1(GraficoAntiguedad));
        // Exactly one chart item, found on the last page.
        QCOMPARE(grafico.size(), 1);
        QCOMPARE(grafico[0].tipo, Motor::ItemPagina::Tipo::Dibujo);
        // The chart's brackets are the grand total's columns: current 100.00 (FA-1), 1–30 200.00
        // (FA-2), 31–60 75.50 (FA-5), 61–90 220.00 and 91+ 400.00.
        QCOMPARE(grafico[0].texto, QStringLiteral("SALDOS POR ANTIGÜEDAD | MONEDA: GTQ: Vigente 100.00; 1–30 200.00; 31–60 75.50; "
                                                  "61–90 220.00; 91+ 400.00"));
        // The chart is placed below the grand total.
        QVERIFY(grafico[0].caja.top() > doc.items(ultima, QStringLiteral("tgSALDO")).value(0).caja.bottom());
        const QSizeF papel = doc.formato.fullRectPoints().size();
        // Landscape paper, with 36-point (half-inch) margins all round.
        QVERIFY(papel.width() > papel.height());
        QCOMPARE(doc.formato.margins(), QMarginsF(36, 36, 36, 36));

        const QString pdf = dir.filePath(QStringLiteral("antiguedad.pdf"));
        QString error;
        QVERIFY2(Motor::GuardarPdf(doc, pdf, &error), qPrintable(error));
        // Split on form feeds. The empty piece after the last feed is skipped, so the count equals
        // the number of pages.
        const QStringList paginas = PdfATexto(pdf).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
        QCOMPARE(paginas.size(), doc.paginas.size());
        const QString todo = paginas.join(QLatin1Char('\n'));
        for (const char* esperado : {"REPORTE DE SALDOS POR ANTIGÜEDAD", "AL: 30-JUN-2024", "CLIENTE:", "TIENDA LA ESQUINA", "DIAS CREDITO:",
                                     "LIMITE DE CREDITO:", "A 120 DIAS O MAS", "RECIBO DE CAJA", "TOTAL CLIENTE:", "995.50", "GRAN TOTAL AL",
                                     "PAGINA: 1 DE:"})
            QVERIFY2(todo.contains(QString::fromUtf8(esperado)), esperado);
        // The chart's captions and amounts are real text on the last page.
        for (const char* esperado : {"SALDOS POR ANTIGÜEDAD", "MONEDA: GTQ", "Vigente", "1–30", "31–60", "61–90", "91+", "220.00"})
            QVERIFY2(paginas.last().contains(QString::fromUtf8(esperado)), esperado);
    }

    // A report of many clients is read in parts, a few clients first and the rest behind: its
    // pages are those of the report read whole, every client once (one the client list lacks
    // too); a client code the server could order otherwise than the program reads it whole, and
    // so does the report by salesperson.
    void porPartes_data()
    {
        QTest::addColumn<QString>("codigoRaro");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<bool>("enPartes");
        // Only the per-client report with ordinary codes is read in parts. The report by
        // salesperson, or a client code with a dash or a lower case letter, is read in one
        // command.
        QTest::newRow("por cliente") << QString() << 0 << true;
        QTest::newRow("por vendedor") << QString() << 1 << false;
        QTest::newRow("codigo con guion") << QStringLiteral("00100-B") << 0 << false;
        QTest::newRow("codigo en minusculas") << QStringLiteral("00100b") << 0 << false;
    }
    void porPartes()
    {
        QFETCH(QString, codigoRaro);
        QFETCH(int, tipo);
        QFETCH(bool, enPartes);
        QStringList clientes, documentos;
        // Adds 150 clients, 00010 to 00159, each with one invoice; even numbers go to V01 and odd
        // numbers to V02. For example, n = 27 gives client 00027 under V02, with FA-127 of 270.25
        // dated day 28 of the month.
        for (int n = 10; n < 160; ++n) {
            const QString codigo = QStringLiteral("%1").arg(n, 5, 10, QLatin1Char('0'));
            clientes << QStringLiteral("('%1', 'CLIENTE %1', 30, 1000, 'V0%2', 0, 0)").arg(codigo).arg(1 + n % 2);
            documentos << QStringLiteral("('FA', %1, 'C', '%2', '2024-05-%3', '2024-06-%3', 'GTQ', %4, %4, 0, '2024-05-01 09:00:00')")
                              .arg(100 + n)
                              .arg(codigo)
                              .arg(1 + n % 28, 2, 10, QLatin1Char('0'))
                              .arg(n * 10 + 0.25);
        }
        // The odd code joins the client list only; it has no documents.
        if (!codigoRaro.isEmpty())
            clientes << QStringLiteral("('%1', 'CODIGO RARO', 0, 0, NULL, 0, 0)").arg(codigoRaro);
        // A client the client list lacks, between two of it.
        documentos << QStringLiteral("('FA', 900, 'C', '00100A', '2024-05-02', '2024-05-02', 'GTQ', 12.5, 12.5, 0, '2024-05-02 09:00:00')");
        srv->sistema(QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOMBRE, DIAS, LIMITE, IDVENDEDOR, JURIDICO, INTERNO) VALUES ") +
                     clientes.join(QLatin1Char(',')));
        srv->empresa(QStringLiteral("INSERT INTO CXC_DOCUMENTOS (CXC_Transaccion, Numero, Tipo, IdCliente, Fecha, Vence, IdMoneda, Valor, "
                                    "Saldo, Postfechado, FechaCrea) VALUES ") +
                     documentos.join(QLatin1Char(',')));

        frmRep_Antiguedad* f = abrirAlCorte();
        elegir(f->TipoReporte, tipo);
        srv->limpiarComandos();
        QTest::mouseClick(f->cImprimir, Qt::LeftButton);
        Motor::VistaPrevia* vista = vistaTerminada();
        QVERIFY(vista);
        const Motor::Documento& doc = vista->documento();
        QStringList lecturas;
        for (const QString& c : srv->comandos())
            if (c.startsWith(QLatin1String("EXEC zevAntiguedad")))
                lecturas << c;
        QVERIFY(!lecturas.isEmpty());
        if (enPartes) {
            // More than one read, with the client code list fetched to cut the parts.
            QVERIFY2(lecturas.size() > 1, qPrintable(lecturas.join(QLatin1Char('\n'))));
            QVERIFY(srv->comandos().contains(QStringLiteral("SELECT CODIGO FROM SISTEMA_ZEV.dbo.CLIENTES ORDER BY CODIGO")));
            // The first part: the screen's first client to a few clients on.
            QVERIFY2(lecturas[0].contains(QLatin1String("@CLIENTE_INICIAL='00001',@CLIENTE_FINAL='00028'")), qPrintable(lecturas[0]));
        } else {
            QCOMPARE(lecturas.size(), 1);
        }
        // The client codes are read once, whether the report is then read in parts or whole.
        QVERIFY(srv->comandos().count(QStringLiteral("SELECT CODIGO FROM SISTEMA_ZEV.dbo.CLIENTES ORDER BY CODIGO")) <= 1);

        // The same report read whole.
        InformesCxC::OpcionesAntiguedad o;
        // The same options the screen holds, built by hand; the type is the list index plus one.
        o.corte = Corte;
        o.clienteInicial = f->cInicial->text();
        o.clienteFinal = f->cFinal->text();
        o.moneda = QStringLiteral("GTQ");
        o.textoMoneda = f->tMoneda->currentText();
        o.tipo = tipo + 1;
        InformesCxC::Encabezado e;
        e.empresa = App().NombreEmpresa;
        e.usuario = App().UsuarioActual;
        e.ahora = QDateTime::currentDateTime();
        std::shared_ptr<Motor::Informe> entero = InformesCxC::InformeAntiguedad(o, e);
        // With no parts, the whole range is read at once.
        entero->dcRepo.partes = {};
        const Motor::Documento todo = Motor::Generar(entero);
        // Page for page the same, but for the time of the run in the page footers.
        const auto sinPie = [&](const Motor::Documento& d, int p) {
            QStringList t;
            for (const Motor::ItemPagina& it : d.paginas[p].items)
                if (it.banda != entero->piePagina.nombre && it.tipo == Motor::ItemPagina::Tipo::Texto)
                    t << it.nombre + QLatin1Char('=') + d.textoDe(it, p);
            return t;
        };
        // Checks the page count first, then every page's texts, name by name.
        QCOMPARE(doc.paginas.size(), todo.paginas.size());
        for (int p = 0; p < todo.paginas.size(); ++p)
            QCOMPARE(sinPie(doc, p), sinPie(todo, p));
        const QStringList enInforme = Textos(doc, QStringLiteral("CLIENTE"));
        // The client missing from the client list prints once, in among the others.
        QVERIFY(enInforme.contains(QStringLiteral("00100A")));
        QCOMPARE(enInforme.count(QStringLiteral("00100A")), 1);
        // A client of the first part prints once, so the parts neither drop nor repeat it.
        QCOMPARE(enInforme.count(QStringLiteral("00027")), 1);
    }

    // By salesperson: the salesperson's group and totals, "POST FECHADOS", and the server's date
    // in the heading whatever the cut-off date.
    void impresoPorVendedor()
    {
        frmRep_Antiguedad* f = abrirAlCorte();
        // Type 2, by salesperson.
        elegir(f->TipoReporte, 1);
        QTest::mouseClick(f->cImprimir, Qt::LeftButton);
        Motor::VistaPrevia* vista = vistaTerminada();
        QVERIFY(vista);
        const Motor::Documento& doc = vista->documento();
        const QString hoy = Formato(QDate::currentDate(), QStringLiteral("dd-MMM-yyyy")).toUpper();
        // Unlike the per-client report, the range line shows today's date as given by the server,
        // not the cut-off typed in.
        QCOMPARE(Texto(doc, QStringLiteral("lRangos")), QStringLiteral("AL: ") + hoy);
        QCOMPARE(Texto(doc, QStringLiteral("lTotal")), QStringLiteral("GRAN TOTAL AL ") + hoy);
        // The post-dated column has a different caption here than in the per-client layout, which
        // shows RETENCIONES.
        QCOMPARE(Texto(doc, QStringLiteral("cPOSTFE")), QStringLiteral("POST FECHADOS"));
        // One portfolio heading per salesperson, V01 and V02.
        QCOMPARE(Textos(doc, QStringLiteral("lCartera")).size(), 2);
        QCOMPARE(Textos(doc, QStringLiteral("VENDEDOR")), (QStringList{"JUAN PEREZ", "MARIA LOPEZ"}));
        // Each salesperson has one client here, so their totals equal the client totals.
        QCOMPARE(Textos(doc, QStringLiteral("tvSALDO")), (QStringList{"520.00", "475.50"}));
        // FA-5, at 46 days, is the only line in the 31–60 column.
        QCOMPARE(Textos(doc, QStringLiteral("tvA60")), (QStringList{"0.00", "75.50"}));
        QCOMPARE(Texto(doc, QStringLiteral("tgSALDO")), QStringLiteral("995.50"));
        // The chart closes this layout too.
        QCOMPARE(doc.items(int(doc.paginas.size()) - 1, QString::fromLatin1(GraficoAntiguedad)).size(), 1);
        const QString pdf = dir.filePath(QStringLiteral("vendedor.pdf"));
        QVERIFY(Motor::GuardarPdf(doc, pdf));
        const QString texto = PdfATexto(pdf);
        for (const char* esperado : {"CARTERA DEL VENDEDOR:", "JUAN PEREZ", "TOTAL VENDEDOR:", "POST FECHADOS"})
            QVERIFY2(texto.contains(QString::fromUtf8(esperado)), esperado);
    }

    // The workbook of types 1 and 2, read back cell for cell: the grid's header row and fixed
    // column, texts as texts, amounts and days as numbers; ".xlsx" added only when missing;
    // cancelled, nothing is written.
    void libro_data()
    {
        QTest::addColumn<QString>("elegido");
        QTest::addColumn<QString>("escrito");
        QTest::newRow("sin extension") << "saldos" << "saldos.xlsx";
        QTest::newRow("con extension") << "saldos.xlsx" << "saldos.xlsx";
    }
    void libro()
    {
        QFETCH(QString, elegido);
        QFETCH(QString, escrito);
        // A folder of its own, shadowing the member, so the file list holds only what this row
        // wrote.
        QTemporaryDir dir;
        frmRep_Antiguedad* f = abrirAlCorte();
        dialogos->archivos.enqueue(dir.filePath(elegido));
        QTest::mouseClick(f->cExcel, Qt::LeftButton);
        // One save dialog, with the workbook filter and the report's title.
        QCOMPARE(dialogos->llamadas.value(0).tipo, QStringLiteral("guardar"));
        QCOMPARE(dialogos->llamadas.value(0).texto, QStringLiteral("Excel Workbook (*.xlsx)"));
        QCOMPARE(dialogos->llamadas.value(0).extra, QStringLiteral("Saldo por Antiguedad"));
        QCOMPARE(dialogos->ultimoTitulo(), QStringLiteral("Info"));
        // Exactly one file, with ".xlsx" added only when the chosen name lacks it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{escrito});
        LibroXlsx libro(dir.filePath(escrito));
        // Cell A1 is empty because the grid's fixed column takes column 1; the 28 headers fill
        // columns 2 to 29.
        QCOMPARE(libro.texto(1, 1), QString());
        const QStringList encabezados{"CLIENTE", "NOMBRE", "DIAS", "LIMITE", "IDVENDEDOR", "VENDEDOR", "MONEDA", "CXC_TRANSACCION",
                                      "DESCRIPCION", "NUMERO", "FECHA", "VENCE", "DD", "DE", "DV", "VALOR", "ABONADO", "POSTFE", "SALDO",
                                      "A0", "A30", "A60", "A90", "A120", "VENCIDO", "SALDO_BASE", "VENCIDO_BASE", "DISPONIBLE"};
        for (int c = 0; c < encabezados.size(); ++c)
            QCOMPARE(libro.texto(1, c + 2), encabezados[c]);
        // Nothing follows the headers.
        QVERIFY(libro.vacia(1, 30));
        // The first line: invoice FA-3 of client 00001, 250.00 of 300.00 left, 76 days overdue.
        const QStringList primera{"", "00001", "TIENDA LA ESQUINA", "30", "5,000.00", "V01", "JUAN PEREZ", "GTQ", "FA", "FACTURA", "3",
                                  "01-Mar-2024", "15-Apr-2024", "121", "45", "76", "300.00", "50.00", "0.00", "250.00", "0.00", "0.00",
                                  "0.00", "250.00", "0.00", "250.00", "250.00", "250.00", "4,480.00"};
        // DISPONIBLE is the limit less the client's balance: 5,000.00 - 520.00 = 4,480.00. VALOR
        // 300.00 less ABONADO 50.00 gives SALDO 250.00.
        for (int c = 0; c < primera.size(); ++c)
            QCOMPARE(libro.texto(2, c + 1), primera[c]);
        // The cells hold amounts as numbers, even though the text shows separators.
        QCOMPARE(libro.real(2, 5), 5000.0);
        // DV, the days overdue, is an integer cell.
        QCOMPARE(libro.entero(2, 16), 76);
        QCOMPARE(libro.real(2, 29), 4480.0);
        // The credit in the client's favour, then the rest; seven lines in all.
        QCOMPARE(libro.texto(3, 9), QStringLiteral("RC"));
        // RC-1's balance is negative: the credit in the client's favour.
        QCOMPARE(libro.real(3, 20), -30.0);
        // Rows 2 to 5 are the four lines of 00001, and rows 6 and 7 are those of 00002.
        QCOMPARE(libro.texto(7, 2), QStringLiteral("00002"));
        QCOMPARE(libro.real(7, 20), 75.5);
        QVERIFY(libro.vacia(8, 2));
        // The export leaves the screen's grid with one row.
        QCOMPARE(f->vsData->filas(), 1);
        QVERIFY(f->isEnabled());

        // Cancelled: the "Error" box, nothing more written, the screen usable.
        dialogos->limpiar();
        // No file is queued this time, so the save dialog returns no file, which the screen treats
        // as cancelled.
        QTest::mouseClick(f->cExcel, Qt::LeftButton);
        QCOMPARE(dialogos->ultimoTitulo(), QStringLiteral("Error"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{escrito});
        QVERIFY(f->isEnabled());
    }

    // Type 3: the summary per client written to a new workbook and opened through the dialog
    // service; the block has the header row and leaves the grid's fixed column out; nothing is
    // asked for or saved by the program.
    void resumenEnHojaDeCalculo()
    {
        frmRep_Antiguedad* f = abrirAlCorte();
        elegir(f->TipoReporte, 2);
        srv->limpiarComandos();
        QTest::mouseClick(f->cExcel, Qt::LeftButton);
        // One command only; the summary asks for no server date.
        QCOMPARE(srv->comandos().size(), 1);
        QCOMPARE(dialogos->llamadas.size(), 1);
        const DialogosPrueba::Llamada abierto = dialogos->llamadas.value(0);
        QCOMPARE(abierto.tipo, QStringLiteral("documento"));
        // A new temporary workbook, opened through the dialog service.
        QVERIFY(abierto.texto.endsWith(QLatin1String(".xlsx")));
        {
            // In its own scope, so the workbook is closed before the file is removed.
            LibroXlsx libro(abierto.texto);
            // Twelve columns starting at column 1, with no fixed column.
            const QStringList encabezados{"CLIENTE", "NOMBRE", "IDVENDEDOR", "VENDEDOR", "MONEDA", "LIMITE", "SALDO", "A0", "A30", "A60", "A90", "A120"};
            for (int c = 0; c < encabezados.size(); ++c)
                QCOMPARE(libro.texto(1, c + 1), encabezados[c]);
            QCOMPARE(libro.texto(2, 1), QStringLiteral("00001"));
            QCOMPARE(libro.texto(2, 2), QStringLiteral("TIENDA LA ESQUINA"));
            // 520.00 is the total of 00001, and column 11 (A90) holds its 220.00.
            QCOMPARE(libro.real(2, 7), 520.0);
            QCOMPARE(libro.real(2, 11), 220.0);
            QCOMPARE(libro.texto(3, 1), QStringLiteral("00002"));
            QCOMPARE(libro.real(3, 7), 475.5);
            QVERIFY(libro.vacia(4, 1));
            // There is no thirteenth column.
            QVERIFY(libro.vacia(1, 13));
        }
        QFile::remove(abierto.texto);
        QVERIFY(dialogos->mensajes().isEmpty());
        QCOMPARE(f->vsData->filas(), 1);
        QVERIFY(f->isEnabled());

        // No spreadsheet application to open it: said so, the screen usable.
        dialogos->limpiar();
        // Opening now fails, so the screen falls back to a save dialog, which takes the queued
        // name.
        dialogos->documentoAbre = false;
        QTemporaryDir elegida;
        dialogos->archivos.enqueue(elegida.filePath(QStringLiteral("resumen")));
        QTest::mouseClick(f->cExcel, Qt::LeftButton);
        QCOMPARE(dialogos->mensajes().value(0).titulo, QStringLiteral("Error"));
        // Saved where the operator chose instead; no temporary workbook left behind.
        QVERIFY(!QFile::exists(dialogos->llamadas.value(0).texto));
        // ".xlsx" is added to the chosen name.
        QCOMPARE(LibroXlsx(elegida.filePath(QStringLiteral("resumen.xlsx"))).texto(2, 2), QStringLiteral("TIENDA LA ESQUINA"));
        QVERIFY(f->isEnabled());
    }

    // A connection that fails on any path: its "Error" box, no preview, no file asked for or
    // opened, the screen as it was.
    void conexionCaida_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<bool>("excel");
        QTest::newRow("impreso") << 0 << false;
        QTest::newRow("por vendedor") << 1 << false;
        QTest::newRow("libro") << 0 << true;
        QTest::newRow("resumen") << 2 << true;
    }
    void conexionCaida()
    {
        QFETCH(int, tipo);
        QFETCH(bool, excel);
        QTemporaryDir dir;
        frmRep_Antiguedad* f = abrirAlCorte();
        elegir(f->TipoReporte, tipo);
        // The screen has already loaded its lists; only the report's connection is broken,
        // pointing at a folder that does not exist.
        App().CadenaConexion = DbGateway::CadenaEmpresa(QStringLiteral("sqlite:/no/existe/esta/carpeta"));
        dialogos->archivos.enqueue(dir.filePath(QStringLiteral("caida.xlsx")));
        QTest::mouseClick(excel ? f->cExcel : f->cImprimir, Qt::LeftButton);
        QCOMPARE(dialogos->ultimoTitulo(), QStringLiteral("Error"));
        // Every dialog call was a message, with no save or open.
        for (const DialogosPrueba::Llamada& l : dialogos->llamadas)
            QCOMPARE(l.tipo, QStringLiteral("mensaje"));
        QVERIFY(!VentanaVisible<Motor::VistaPrevia>());
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{});
        QVERIFY(f->isEnabled());
        // The fields keep what they held.
        QCOMPARE(f->cInicial->text(), QStringLiteral("00001"));
    }

    // The preview offers the report's rows as a workbook; a report that offers none shows no
    // button; a file that cannot be written is said so.
    void libroDeLaVista()
    {
        frmRep_Antiguedad* f = abrirAlCorte();
        QTest::mouseClick(f->cImprimir, Qt::LeftButton);
        Motor::VistaPrevia* vista = vistaTerminada();
        QVERIFY(vista);
        // The preview's workbook button is found by its object name.
        auto* boton = vista->findChild<QPushButton*>(QStringLiteral("btLibro"));
        QVERIFY(boton);
        QVERIFY(boton->isVisible());
        QCOMPARE(boton->text(), QStringLiteral("&Libro"));
        // The button is enabled only once the rows are ready, hence the wait.
        QTRY_VERIFY(boton->isEnabled());
        dialogos->limpiar();
        dialogos->archivos.enqueue(dir.filePath(QStringLiteral("vista")));
        QTest::mouseClick(boton, Qt::LeftButton);
        QCOMPARE(dialogos->llamadas.value(0).tipo, QStringLiteral("guardar"));
        QCOMPARE(dialogos->llamadas.value(0).texto, QStringLiteral("Excel Workbook (*.xlsx)"));
        QCOMPARE(dialogos->llamadas.value(0).extra, QStringLiteral("Saldo por Antiguedad"));
        QVERIFY(dialogos->mensajes().isEmpty());
        {
            LibroXlsx libro(dir.filePath(QStringLiteral("vista.xlsx")));
            // The headers are the printed captions, starting at column 1.
            const QStringList encabezados{"CLIENTE", "NOMBRE", "DIAS CREDITO", "LIMITE DE CREDITO", "MONEDA", "TRANSACCION", "DESCRIPCION",
                                          "NUMERO", "FECHA", "VENCE", "DD", "DE", "DV", "RETENCIONES", "SALDO ACTUAL", "SALDO VIGENTE",
                                          "A 30 DIAS", "A 60 DIAS", "A 90 DIAS", "A 120 DIAS O MAS"};
            for (int c = 0; c < encabezados.size(); ++c)
                QCOMPARE(libro.texto(1, c + 1), encabezados[c]);
            QCOMPARE(libro.texto(2, 1), QStringLiteral("00001"));
            // The limit and the date come as printed text, while SALDO ACTUAL in column 15 is a
            // number.
            QCOMPARE(libro.texto(2, 4), QStringLiteral("5,000.00"));
            QCOMPARE(libro.texto(2, 9), QStringLiteral("01-Mar-2024"));
            QCOMPARE(libro.real(2, 15), 250.0);
            // RC-1's -30.00 appears in the 61–90 column, A 90 DIAS.
            QCOMPARE(libro.real(3, 19), -30.0);
            QCOMPARE(libro.texto(7, 1), QStringLiteral("00002"));
            QVERIFY(libro.vacia(8, 1));
        }

        dialogos->limpiar();
        // A folder that does not exist makes the write fail: the Error box shows and the preview
        // stays open.
        dialogos->archivos.enqueue(dir.filePath(QStringLiteral("no/existe/vista.xlsx")));
        QTest::mouseClick(boton, Qt::LeftButton);
        QCOMPARE(dialogos->ultimoTitulo(), QStringLiteral("Error"));
        QVERIFY(vista->isVisible());
        QFile::remove(dir.filePath(QStringLiteral("vista.xlsx")));

        // The account statement offers no workbook of its own.
        std::shared_ptr<Motor::Informe> otro = arRep_ECta();
        // An empty table is enough to show the preview.
        otro->dcRepo.tabla = QSharedPointer<TablaDatos>::create();
        Motor::VistaPrevia* otraVista = Motor::MostrarInforme(otro);
        QVERIFY(otraVista);
        // Here the button exists but is hidden.
        QVERIFY(!otraVista->findChild<QPushButton*>(QStringLiteral("btLibro"))->isVisible());
    }

    // The layouts alone, on rows of their own: by salesperson and client with their sums; a
    // client longer than a page keeps its captions on the next; the chart, painted with its bars,
    // closes the last page; no text runs into another or is cut, whatever the amounts.
    void disposicion_data()
    {
        QTest::addColumn<bool>("porVendedor");
        QTest::newRow("por cliente") << false;
        QTest::newRow("por vendedor") << true;
    }
    void disposicion()
    {
        QFETCH(bool, porVendedor);
        QList<QVector<QVariant>> filas;
        // Extreme amounts, one positive and one negative, so the widest numbers must fit. The two
        // cancel out in the total of 00001.
        filas << Linea("V01", "00001", "FA", 1, 9999999.99, 0, 9999999.99) << Linea("V01", "00001", "RC", 2, -9999999.99, 3);
        // Sixty lines make client 00003 run past the first page. i % 5 gives each age column
        // twelve lines of 1000.25, which is 12,003.00 per column and 60,015.00 in all.
        for (int i = 0; i < 60; ++i)
            filas << Linea("V01", "00003", "FA", 100 + i, 1000.25, i % 5);
        // A second salesperson, V02, with a single line in the 31–60 column.
        filas << Linea("V02", "00007", "FA", 9, 75.5, 2);
        std::shared_ptr<Motor::Informe> informe = porVendedor ? arRep_AntiguedadVendedor() : arRep_Antiguedad();
        informe->dcRepo.tabla = Tabla(filas);
        informe->fijarTexto(QStringLiteral("NomCorp"), QStringLiteral("Distribuidora Prueba, S.A."));
        informe->fijarTexto(QStringLiteral("lRangos"), QStringLiteral("AL: 30-JUN-2024"));
        informe->fijarTexto(QStringLiteral("lTipo"), QStringLiteral("MONEDA:   GTQ-Quetzales"));
        informe->fijarTexto(QStringLiteral("Opciones"), QStringLiteral("Opciones: [Saldo Corriente] [Saldo a Favor] [Juridico] [0] [30] [60] [90] [120] "));
        informe->fijarTexto(QStringLiteral("lTotal"), QStringLiteral("GRAN TOTAL AL 30-JUN-2024"));
        informe->fijarTexto(QStringLiteral("lUsuario"), QStringLiteral("cajero"));
        const Motor::Documento doc = Motor::Generar(informe);
        QVERIFY(doc.paginas.size() >= 2);

        // For 00001: 9,999,999.99 - 9,999,999.99 = 0.00.
        QCOMPARE(Textos(doc, QStringLiteral("tcSALDO")), (QStringList{"0.00", "60,015.00", "75.50"}));
        // The current column of 00001 holds only its invoice; the receipt sits in the 61–90
        // column.
        QCOMPARE(Textos(doc, QStringLiteral("tcA0")), (QStringList{"9,999,999.99", "12,003.00", "0.00"}));
        // V01 adds up 00001 and 00003: 0.00 + 60,015.00. The per-client layout has no salesperson
        // totals.
        if (porVendedor)
            QCOMPARE(Textos(doc, QStringLiteral("tvSALDO")), (QStringList{"60,015.00", "75.50"}));
        else
            QVERIFY(Textos(doc, QStringLiteral("tvSALDO")).isEmpty());
        // 60,015.00 + 75.50. Only the first line has a post-dated amount.
        QCOMPARE(Texto(doc, QStringLiteral("tgSALDO")), QStringLiteral("60,090.50"));
        QCOMPARE(Texto(doc, QStringLiteral("tgPOSTFE")), QStringLiteral("9,999,999.99"));
        // Lines alternate white and silver.
        QList<QColor> fondos;
        // Collects the background items of the detail lines on the first page, in order.
        for (const Motor::ItemPagina& it : doc.paginas[0].items)
            if (it.tipo == Motor::ItemPagina::Tipo::Fondo && it.banda == QLatin1String("Detail"))
                fondos << it.color;
        QVERIFY(fondos.size() > 2);
        QCOMPARE(fondos[0], QColor(Qt::white));
        QCOMPARE(fondos[1], QColor(192, 192, 192));
        // Client 00003 runs on to the next page with its heading and captions.
        QCOMPARE(Texto(doc, QStringLiteral("cA120")), QStringLiteral("A 120 DIAS O MAS"));
        // The second page repeats the caption row once and starts with client 00003.
        QVERIFY(doc.items(1, QStringLiteral("cSALDO")).size() == 1);
        QCOMPARE(doc.items(1, QStringLiteral("CLIENTE")).value(0).texto, QStringLiteral("00003"));

        const int ultima = int(doc.paginas.size()) - 1;
        const QList<Motor::ItemPagina> grafico = doc.items(ultima, QString::fromLatin1(GraficoAntiguedad));
        QCOMPARE(grafico.size(), 1);
        // Current: 9,999,999.99 + 12,003.00 = 10,012,002.99. 61–90: -9,999,999.99 + 12,003.00 =
        // -9,987,996.99. 31–60: 12,003.00 + 75.50 = 12,078.50.
        QCOMPARE(grafico[0].texto, QStringLiteral("SALDOS POR ANTIGÜEDAD | MONEDA: GTQ: Vigente 10,012,002.99; 1–30 12,003.00; "
                                                  "31–60 12,078.50; 61–90 -9,987,996.99; 91+ 12,003.00"));
        const QRectF caja = grafico[0].caja;
        // The chart ends above the 36-point bottom margin plus a further 34 points.
        QVERIFY(caja.bottom() <= doc.tamanoPagina().height() - 36 - 34 + 0.01);
        // The page is painted, so the bars themselves are checked and not just the item.
        const QImage pagina = Pintada(doc, ultima);
        // The first bar in green, the fourth (below the line) in red, inside the chart's box only.
        QVERIFY(Pixeles(pagina, caja, QColor(0x4C, 0x9A, 0x5B)) > 200);
        QVERIFY(Pixeles(pagina, caja, QColor(0xD0, 0x55, 0x2C)) > 200);
        // No green anywhere above the chart's box.
        QCOMPARE(Pixeles(pagina, QRectF(0, 0, doc.tamanoPagina().width(), caja.top()), QColor(0x4C, 0x9A, 0x5B)), 0);

        // Names may be cut at their box; nothing else is, and no text runs into another.
        const QStringList libres{"NOMBRE", "DESCRIPCION", "VENDEDOR", "NomCorp"};
        for (int p = 0; p < doc.paginas.size(); ++p) {
            QList<QPair<QRectF, QString>> tintas;
            for (const Motor::ItemPagina& it : doc.paginas[p].items) {
                if (it.tipo != Motor::ItemPagina::Tipo::Texto)
                    continue;
                const QString texto = doc.textoDe(it, p);
                // Empty texts draw nothing and are skipped.
                if (texto.isEmpty())
                    continue;
                qreal ancho = 0;
                const QRectF tinta = Tinta(it, texto, &ancho);
                // Every text except the free ones must fit its box, to within a hundredth of a
                // point.
                if (!libres.contains(it.nombre))
                    QVERIFY2(ancho <= it.caja.width() + 0.01,
                             qPrintable(QStringLiteral("%1 '%2' %3 > %4").arg(it.nombre, texto).arg(ancho).arg(it.caja.width())));
                // Each ink box shrinks by 0.2 points on every side, so texts that merely touch do
                // not count as overlapping.
                for (const auto& [otra, nombre] : tintas)
                    QVERIFY2(!otra.adjusted(0.2, 0.2, -0.2, -0.2).intersects(tinta.adjusted(0.2, 0.2, -0.2, -0.2)),
                             qPrintable(QStringLiteral("page %1: %2 over %3").arg(p + 1).arg(it.nombre, nombre)));
                tintas.append({tinta, it.nombre});
            }
        }
    }

    // Several currencies (the export of every currency) give one panel each, on its own scale;
    // nothing at all still closes with the chart saying so.
    void graficoPorMoneda()
    {
        std::shared_ptr<Motor::Informe> informe = arRep_Antiguedad();
        // Two GTQ lines are current, 100 + 50 = 150.00, and one USD line of 5.00 falls in the
        // 91-and-over column.
        informe->dcRepo.tabla = Tabla({Linea("V01", "00001", "FA", 1, 100, 0), Linea("V01", "00001", "FA", 2, 5, 4, 0, "USD"),
                                       Linea("V01", "00002", "FA", 3, 50, 0)});
        Motor::Documento doc = Motor::Generar(informe);
        QCOMPARE(doc.paginas.size(), 1);
        // The chart's text holds one panel per currency, joined by " | ", each with its own
        // brackets.
        QCOMPARE(doc.items(0, QString::fromLatin1(GraficoAntiguedad)).value(0).texto,
                 QStringLiteral("SALDOS POR ANTIGÜEDAD | MONEDA: GTQ: Vigente 150.00; 1–30 0.00; 31–60 0.00; 61–90 0.00; 91+ 0.00 | "
                                "MONEDA: USD: Vigente 0.00; 1–30 0.00; 31–60 0.00; 61–90 0.00; 91+ 5.00"));

        // An empty table still gives one page, which closes with the chart.
        informe->dcRepo.tabla = Tabla({});
        doc = Motor::Generar(informe);
        QCOMPARE(doc.paginas.size(), 1);
        QCOMPARE(doc.items(0, QString::fromLatin1(GraficoAntiguedad)).value(0).texto, QStringLiteral("SALDOS POR ANTIGÜEDAD"));
        const QString pdf = dir.filePath(QStringLiteral("vacio.pdf"));
        QVERIFY(Motor::GuardarPdf(doc, pdf));
        // The empty chart says so in the PDF.
        QVERIFY(PdfATexto(pdf).contains(QLatin1String("Sin saldos que mostrar")));
    }
};

// Builds the application object the widgets need. When it is destroyed at the end, the post
// routine registered in ServidorPrueba drops the PostgreSQL templates.
QTEST_MAIN(TstAntiguedad)
#include "tst_antiguedad.moc"
