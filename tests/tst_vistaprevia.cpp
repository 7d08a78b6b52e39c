// The preview window as the operator sees it on a laptop's screen (1366×768, the frame of the
// window manager around it): where it opens and at what zoom, its scroll bars, a long report's
// first page shown while the rest is laid out, paging ahead of the run, and saving a long report
// as PDF with its progress on the screen.
#include "DialogosPrueba.h"
#include "Pruebas.h"
#include "ServidorPrueba.h"
#include "layouts/motor/Documento.h"
#include "layouts/motor/Pintor.h"
#include "layouts/vista/VistaPrevia.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace Motor;

namespace {

// Rows of a collection route: client, address and amount.
QSharedPointer<const TablaDatos> Filas(int n)
{
    auto t = QSharedPointer<TablaDatos>::create();
    t->columnas = QStringList{"Cliente", "Direccion", "Monto"};
    for (int i = 1; i <= n; ++i)
        t->filas << QVector<QVariant>{QStringLiteral("Cliente %1").arg(i), QStringLiteral("Calle %1, zona 1").arg(i), double(i)};
    return t;
}

// A landscape report in the manner of the program's own, one line per row.
std::shared_ptr<Informe> Apaisado(QSharedPointer<const TablaDatos> filas)
{
    auto inf = std::make_shared<Informe>(QStringLiteral("arApaisado"), QStringLiteral("Ruta de Mensajero"));
    inf->dcRepo.tabla = std::move(filas);
    inf->alIniciar << [](Informe& i) { i.orientacion = QPageLayout::Landscape; };
    inf->encabezadoPagina.alto = 20;
    inf->encabezadoPagina.etiqueta(QStringLiteral("lReporte"), QRectF(0, 0, 300, 12), QStringLiteral("RUTA DE MENSAJERO"));
    inf->detalle.alto = 12;
    inf->detalle.campo(QStringLiteral("Cliente"), QRectF(0, 0, 150, 12));
    inf->detalle.campo(QStringLiteral("Direccion"), QRectF(150, 0, 300, 12));
    inf->detalle.campo(QStringLiteral("Monto"), QRectF(600, 0, 100, 12), QStringLiteral("#,##0.00")).alineacion =
        Qt::AlignRight | Qt::AlignVCenter;
    inf->piePagina.alto = 12;
    inf->piePagina.pagina(QRectF(0, 0, 200, 12));
    return inf;
}

} // namespace

class TstVistaPrevia : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

    static QScrollArea* Area(VistaPrevia* v) { return v->findChild<QScrollArea*>("area"); }

private slots:
    void cleanup() { CerrarVentanas(); }

    // Inside the screen's free area with its frame, the landscape page at the window's width:
    // no sideways scrolling.
    void abreDentroDeLaPantallaAlAnchoDePagina()
    {
        QPointer<VistaPrevia> vista = MostrarInforme(Apaisado(Filas(100)));
        QVERIFY(vista);
        QVERIFY(QTest::qWaitForWindowExposed(vista));
        const QRect libre = vista->screen()->availableGeometry();
        QCOMPARE(libre.size(), QSize(1366, 768));
        QTRY_VERIFY2(libre.contains(vista->frameGeometry()),
                     qPrintable(QStringLiteral("%1,%2 %3x%4").arg(vista->frameGeometry().x()).arg(vista->frameGeometry().y())
                                    .arg(vista->frameGeometry().width()).arg(vista->frameGeometry().height())));
        QVERIFY(vista->frameGeometry() != vista->geometry());   // the frame was taken into account
        QCOMPARE(vista->ajuste(), VistaPrevia::Ajuste::AnchoPagina);
        QCOMPARE(vista->findChild<QComboBox*>("cZoom")->currentText(), QStringLiteral("Ancho de página"));
        QScrollArea* area = Area(vista);
        QWidget* hoja = vista->findChild<QWidget*>("hoja");
        QTRY_COMPARE(area->horizontalScrollBar()->maximum(), 0);
        QVERIFY(hoja->width() <= area->viewport()->width());
        QVERIFY2(hoja->width() >= area->viewport()->width() - 40, qPrintable(QString::number(hoja->width())));
        QVERIFY(vista->zoom() < 1.0);

        // Made narrower, the page follows the window's width.
        const int ancho = hoja->width();
        vista->resize(vista->width() - 200, vista->height());
        QTRY_VERIFY(hoja->width() <= ancho - 150);
        QTRY_COMPARE(area->horizontalScrollBar()->maximum(), 0);

        // A fixed zoom stays when the window changes size.
        auto* zoom = vista->findChild<QComboBox*>("cZoom");
        zoom->setCurrentIndex(zoom->findText("150%"));
        emit zoom->activated(zoom->currentIndex());
        QCOMPARE(vista->ajuste(), VistaPrevia::Ajuste::Fijo);
        vista->resize(vista->width() + 100, vista->height());
        QCOMPARE(vista->zoom(), 1.5);
    }

    // The horizontal scroll bar at its start shows the page's left edge, at its end the right
    // one; another page is shown from its left edge.
    void barraHorizontalDeIzquierdaADerecha()
    {
        QPointer<VistaPrevia> vista = MostrarInforme(Apaisado(Filas(200)));
        QVERIFY(vista);
        QVERIFY(QTest::qWaitForWindowExposed(vista));
        QTRY_VERIFY(vista->corrida().terminada());
        vista->setZoom(2.0);
        QScrollArea* area = Area(vista);
        QScrollBar* barra = area->horizontalScrollBar();
        QWidget* hoja = vista->findChild<QWidget*>("hoja");
        QTRY_VERIFY(barra->maximum() > 0);
        QCOMPARE(barra->value(), barra->minimum());
        QCOMPARE(hoja->mapTo(area->viewport(), QPoint(0, 0)).x(), 0);
        barra->setValue(barra->maximum());
        QCOMPARE(hoja->mapTo(area->viewport(), QPoint(hoja->width(), 0)).x(), area->viewport()->width());
        QTest::keyClick(vista, Qt::Key_PageDown);
        QCOMPARE(vista->paginaActual(), 1);
        QCOMPARE(barra->value(), barra->minimum());
        QCOMPARE(hoja->mapTo(area->viewport(), QPoint(0, 0)).x(), 0);
    }

    // A long report: its first page is painted while the rest is being laid out; paging ahead
    // lays out only up to the page asked for; the last page and printing wait for the whole.
    void primeraPaginaSinEsperarAlResto()
    {
        DialogosPrueba dialogos;
        const int filas = 200000;
        QPointer<VistaPrevia> vista = MostrarInforme(Apaisado(Filas(filas)));
        QVERIFY(vista);
        QList<int> pintadas;
        connect(vista, &VistaPrevia::paginaPintada, this, [&](int p) { pintadas << p; });
        QTRY_VERIFY(pintadas.contains(0));
        QVERIFY(!vista->corrida().terminada());
        QVERIFY(vista->findChild<QProgressBar*>("pbProgreso")->isVisible());
        QVERIFY(vista->findChild<QLabel*>("lPaginas")->text().endsWith(QStringLiteral("…")));
        // Printing, saving and paging are offered at once.
        QVERIFY(vista->findChild<QPushButton*>("btPdf")->isEnabled());
        QVERIFY(vista->findChild<QPushButton*>("btImprimir")->isEnabled());
        QVERIFY(vista->findChild<QToolButton*>("btSiguiente")->isEnabled());

        auto* numero = vista->findChild<QSpinBox*>("tPagina");
        numero->setValue(400);
        QCOMPARE(vista->paginaActual(), 399);
        QVERIFY(vista->corrida().paginasListas() >= 400);
        QVERIFY2(vista->corrida().filasHechas() < filas / 2, qPrintable(QString::number(vista->corrida().filasHechas())));
        QVERIFY(!vista->corrida().terminada());

        QTest::mouseClick(vista->findChild<QToolButton*>("btUltima"), Qt::LeftButton);
        QVERIFY(vista->corrida().terminada());
        const int paginas = int(vista->documento().paginas.size());
        QCOMPARE(vista->paginaActual(), paginas - 1);
        QCOMPARE(vista->findChild<QLabel*>("lPaginas")->text(), QStringLiteral("de %1").arg(paginas));
        QCOMPARE(vista->documento().items(0, "Pagina")[0].texto, QStringLiteral("PAGINA: 1 DE: %1").arg(paginas));
    }

    // A report read in parts whose second part the server refuses: the pages of the first stay,
    // the run stops as when cancelled, and the server's text is shown.
    void parteQueFalla()
    {
        DialogosPrueba dialogos;
        ServidorPrueba srv;
        srv.sistema(QStringLiteral("INSERT INTO MONEDAS (CODIGO, MONEDA) VALUES ('GTQ', 'Quetzales'), ('USD', 'Dolares')"));
        auto inf = Apaisado({});
        inf->dcRepo.tabla.reset();
        inf->dcRepo.cadenaConexion = DbGateway::CadenaEmpresa(srv.servidor());
        inf->dcRepo.partes = [] {
            ParteDatos primera;
            primera.comando = QStringLiteral("SELECT * FROM SISTEMA_ZEV.dbo.MONEDAS ORDER BY CODIGO");
            ParteDatos segunda;
            segunda.comando = QStringLiteral("SELECT * FROM Usuarios");
            return QList<ParteDatos>{primera, segunda};
        };
        inf->detalle.campo(QStringLiteral("CODIGO"), QRectF(0, 0, 100, 12));
        QPointer<VistaPrevia> vista = MostrarInforme(inf);
        QVERIFY(vista);
        QTRY_VERIFY(vista->corrida().terminada());
        QCOMPARE(dialogos.ultimoTitulo(), QStringLiteral("Error"));
        QVERIFY2(dialogos.llamadas.last().texto.contains(QStringLiteral("Instrucción no admitida")), qPrintable(dialogos.llamadas.last().texto));
        QVERIFY(vista->documento().cancelado);
        QCOMPARE(vista->documento().items(0, QStringLiteral("CODIGO")).size(), 2);
        QVERIFY(vista->isVisible());
    }

    // "Guardar PDF" while the run goes on: the rest is laid out, then every page written, the
    // progress shown page by page in the window.
    void guardarPdfMuestraElAvance()
    {
        DialogosPrueba dialogos;
        QPointer<VistaPrevia> vista = MostrarInforme(Apaisado(Filas(20000)));
        QVERIFY(vista);
        QVERIFY(!vista->corrida().terminada());
        auto* barra = vista->findChild<QProgressBar*>("pbProgreso");
        auto* estado = vista->findChild<QLabel*>("lEstado");
        QStringList vistos;
        connect(barra, &QProgressBar::valueChanged, this, [&](int) {
            if (barra->isVisible() && estado->text().contains(QStringLiteral("página")))
                vistos << estado->text();
        });
        const QString pdf = dir_.filePath(QStringLiteral("ruta"));
        dialogos.archivos.enqueue(pdf);
        QTest::mouseClick(vista->findChild<QPushButton*>("btPdf"), Qt::LeftButton);
        QVERIFY(vista->corrida().terminada());
        const int paginas = int(vista->documento().paginas.size());
        QVERIFY(paginas > 42);
        QVERIFY(QFile::exists(pdf + QLatin1String(".pdf")));
        QVERIFY2(vistos.size() >= paginas, qPrintable(QString::number(vistos.size())));
        QVERIFY2(vistos.last().endsWith(QStringLiteral("página %1 de %1").arg(paginas)), qPrintable(vistos.last()));
        QVERIFY(!barra->isVisible());
        QVERIFY(estado->text().startsWith(QLatin1String("Guardado en")));
    }

    // The engine's PDF writer reports each page and stops when told, leaving the file as it was.
    void pdfConAvance()
    {
        const Documento d = Generar(Apaisado(Filas(300)));
        const QString pdf = dir_.filePath(QStringLiteral("avance.pdf"));
        QList<int> avance;
        QString error;
        QVERIFY2(GuardarPdf(d, pdf, &error, [&](int hechas, int total) {
                     avance << hechas;
                     return total == int(d.paginas.size());
                 }),
                 qPrintable(error));
        QList<int> esperado;
        for (int i = 1; i <= d.paginas.size(); ++i)
            esperado << i;
        QCOMPARE(avance, esperado);
        const qint64 tamano = QFileInfo(pdf).size();
        QVERIFY(!GuardarPdf(d, pdf, &error, [](int hechas, int) { return hechas < 2; }));
        QVERIFY(!error.isEmpty());
        QCOMPARE(QFileInfo(pdf).size(), tamano);
    }
};

// The offscreen platform with a laptop's screen and window frames.
int main(int argc, char** argv)
{
    QTemporaryDir config;
    const QString archivo = config.filePath(QStringLiteral("pantalla.json"));
    QFile f(archivo);
    if (!f.open(QIODevice::WriteOnly))
        return 1;
    f.write(R"({"windowFrameMargins": true, "screens": [{"name": "portatil", "x": 0, "y": 0, "width": 1366, "height": 768, "logicalDpi": 96}]})");
    f.close();
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + archivo).toUtf8());
    QApplication app(argc, argv);
    TstVistaPrevia t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_vistaprevia.moc"
