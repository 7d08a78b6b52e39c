// Liquidation of dispatches as the cashier works it: the centre chosen, its dispatches, the
// documents of one dispatch, and the receipt opened for a document paid on delivery, which gives
// the documents back, read again, when it closes.
#include "DialogosPrueba.h"
#include "Pruebas.h"
#include "ReciboPrueba.h"
#include "ServidorPrueba.h"
#include "app/AppState.h"
#include "app/frmMenu.h"
#include "banking/frmMov_LiquidacionesCon.h"
#include "banking/frmMov_LiquidacionesData.h"
#include "data/Formato.h"
#include "kit/ComboMultiple.h"
#include "kit/Controles.h"
#include "kit/Grilla.h"
#include "receipts/frmMov_Recibos.h"

#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

namespace {

const QString Documentos11 = QStringLiteral("exec zevGetDespachos @Opcion='02', @Numero=11");

QStringList Encabezados(Grilla* grilla)
{
    QStringList r;
    for (int c = 1; c < grilla->columnas(); ++c)
        r << grilla->encabezado(c);
    return r;
}

// The data rows of a grid, columns 1 to the last joined by "|".
QStringList Filas(Grilla* grilla)
{
    QStringList r;
    for (int f = 1; f < grilla->filas(); ++f) {
        QStringList celdas;
        for (int c = 1; c < grilla->columnas(); ++c)
            celdas << grilla->texto(f, c);
        r << celdas.join(QLatin1Char('|'));
    }
    return r;
}

QString Dia(int mes, int dia) { return Formato(QDate(2026, mes, dia), Formatos::Fecha); }

void ClicEnFila(Grilla* grilla, int fila)
{
    const QRect celda = grilla->visualRect(grilla->model()->index(fila - 1, 1));
    QTest::mouseClick(grilla->viewport(), Qt::LeftButton, Qt::NoModifier, celda.center());
    FALLAR_SI_NO(grilla->filaActual() == fila, QStringLiteral("la fila %1 no quedó elegida").arg(fila));
}

// A row chosen with a click and opened with Enter, or with a double-click.
void ActivarFila(Grilla* grilla, int fila, bool dobleClic)
{
    if (dobleClic) {
        // The window system sends a press and a release before the double-click.
        const QRect celda = grilla->visualRect(grilla->model()->index(fila - 1, 1));
        QTest::mouseClick(grilla->viewport(), Qt::LeftButton, Qt::NoModifier, celda.center());
        QTest::mouseDClick(grilla->viewport(), Qt::LeftButton, Qt::NoModifier, celda.center());
        // ... and the release that ends it, to the grid that took the press.
        QTest::mouseRelease(grilla->viewport(), Qt::LeftButton, Qt::NoModifier, celda.center());
    } else {
        ClicEnFila(grilla, fila);
        QTest::keyClick(grilla, Qt::Key_Return);
    }
}

// Whether the focus is in the window of `pantalla`.
bool ConFoco(QWidget* pantalla)
{
    QWidget* foco = QApplication::focusWidget();
    return pantalla->isActiveWindow() && foco && (foco == pantalla || pantalla->isAncestorOf(foco));
}

// A message box that is a window of its own, as the program's is: it takes the activation while
// it is up and gives it back to the window that had it when it closes, before or after the call
// that showed it returns (the window system decides). Only the first few are shown.
class DialogosConVentana : public DialogosPrueba {
public:
    bool devolverAntes = true;

    int mensaje(QWidget* padre, const QString& titulo, const QString& texto, Icono icono, int botones) override
    {
        if (llamadas.size() < 3) {
            QPointer<QWidget> activa = QApplication::activeWindow();
            QWidget caja(nullptr, Qt::Dialog);
            caja.setWindowTitle(titulo);
            caja.resize(300, 120);
            caja.show();
            caja.activateWindow();
            FALLAR_SI_NO(QTest::qWaitForWindowActive(&caja), "la caja del mensaje no llegó a activarse");
            caja.hide();
            if (activa) {
                activa->activateWindow();
                if (devolverAntes)
                    FALLAR_SI_NO(QTest::qWaitForWindowActive(activa), "la ventana no volvió a activarse");
            }
        }
        return DialogosPrueba::mensaje(padre, titulo, texto, icono, botones);
    }
};

} // namespace

class TstLiquidaciones : public QObject {
    Q_OBJECT
    std::unique_ptr<ServidorPrueba> srv;
    std::unique_ptr<DialogosPrueba> dialogos;

    frmMov_LiquidacionesCon* abrir()
    {
        auto* lista = new frmMov_LiquidacionesCon;
        lista->setAttribute(Qt::WA_DeleteOnClose);
        lista->show();
        FALLAR_SI_NO(QTest::qWaitForWindowActive(lista), "la lista de despachos no llegó a activarse");
        return lista;
    }
    // The centre at a row of the list, reached with the arrow keys from the row chosen before.
    static void elegirCentro(frmMov_LiquidacionesCon* lista, int fila)
    {
        lista->idCD->setFocus();
        const int pasos = fila - lista->idCD->filaElegida();
        for (int i = 0; i < qAbs(pasos); ++i)
            QTest::keyClick(lista->idCD, pasos > 0 ? Qt::Key_Down : Qt::Key_Up);
        FALLAR_SI_NO(lista->idCD->filaElegida() == fila, "el centro no quedó elegido");
    }
    // The documents of dispatch 11 of centre "Occidente" (its second row), opened with Enter.
    frmMov_LiquidacionesData* abrirDespacho11(frmMov_LiquidacionesCon* lista)
    {
        elegirCentro(lista, 1);
        ActivarFila(lista->vsData, 1, false);
        frmMov_LiquidacionesData* documentos = lista->documentos();
        FALLAR_SI_NO(documentos && QTest::qWaitForWindowActive(documentos), "los documentos del despacho no se abrieron");
        return documentos;
    }

private slots:
    // The receipt company of the receipt tests (clients 00001 and 00002, invoices FA-501, FA-502,
    // FA-503, FA-601, the series RC of "cajero"); centres 1 "Occidente" and 2 "Central";
    // dispatches 10 (empty) and 11 of Occidente and 12 of Central; dispatch 11 carried FA-501 on
    // credit, FA-502 paid on delivery and FA-601 under a form of payment 7.
    void init()
    {
        App() = AppState{};
        App().CodigoModulo = QStringLiteral("IK");
        App().UsuarioActual = QStringLiteral("cajero");
        srv = std::make_unique<ServidorPrueba>();
        SembrarRecibos(*srv);
        srv->empresa(QStringLiteral(
            "INSERT INTO CENTROS_DESPACHO (idCD, CentroDespacho) VALUES (1, 'Occidente'), (2, 'Central');"
            "INSERT INTO TIPOS_PAGO (IdTipoPago, TipoPago) VALUES (1, 'Contado contra entrega'), (2, 'Credito');"
            "INSERT INTO DESPACHOS (Numero, idCD, Fecha, Piloto, Vehiculo) VALUES "
            "  (10, 1, '2026-11-02', 'Mario Coc', 'Camion C-123BCD'), (11, 1, '2026-11-05', 'Oscar Tzul', 'Panel P-789JKL'),"
            "  (12, 2, '2026-11-06', 'Byron Chavez', 'Camion C-456FGH');"
            "INSERT INTO DESPACHOS_DOCUMENTOS (Despacho, CXC_Transaccion, Numero, IdTipoPago) VALUES "
            "  (11, 'FA', 501, 2), (11, 'FA', 502, 1), (11, 'FA', 601, 7), (12, 'FA', 503, 1);"));
        dialogos = std::make_unique<DialogosPrueba>();
    }
    void cleanup()
    {
        CerrarVentanas();
        dialogos.reset();
        srv.reset();
    }

    // The list loads the centres with none chosen and an empty grid; choosing a centre reads its
    // dispatches, and choosing another reads the grid again from scratch.
    void despachosPorCentro()
    {
        frmMov_LiquidacionesCon* lista = abrir();
        QCOMPARE(lista->windowTitle(), QStringLiteral("Liquidacion de Despachos"));
        QCOMPARE(lista->Toolbar1->boton(QStringLiteral("S"))->text(), QStringLiteral("&Salida"));
        QCOMPARE(lista->Label1->text(), QStringLiteral(" CD:"));
        QCOMPARE(srv->comandos(), QStringList{QStringLiteral("zevGetDespachosCD @Opcion='05'")});
        QCOMPARE(lista->idCD->count(), 2);
        QCOMPARE(lista->idCD->itemText(0), QStringLiteral("Central"));
        QCOMPARE(lista->idCD->itemText(1), QStringLiteral("Occidente"));
        QCOMPARE(lista->idCD->filaElegida(), -1);
        QCOMPARE(lista->idCD->tag(), QString());
        QCOMPARE(Encabezados(lista->vsData), (QStringList{QStringLiteral("Despacho"), QStringLiteral("Fecha"), QStringLiteral("Piloto"),
                                                          QStringLiteral("Vehiculo")}));
        QCOMPARE(lista->vsData->filas(), 1);

        srv->limpiarComandos();
        elegirCentro(lista, 0);
        QCOMPARE(lista->idCD->tag(), QStringLiteral("2"));
        QCOMPARE(srv->comandos(), QStringList{QStringLiteral("Exec zevGetDespachos @Opcion='01', @IdCD=2")});
        QCOMPARE(Filas(lista->vsData), QStringList{QStringLiteral("12|%1|Byron Chavez|Camion C-456FGH").arg(Dia(11, 6))});

        srv->limpiarComandos();
        elegirCentro(lista, 1);
        QCOMPARE(lista->idCD->tag(), QStringLiteral("1"));
        QCOMPARE(srv->comandos(), QStringList{QStringLiteral("Exec zevGetDespachos @Opcion='01', @IdCD=1")});
        QCOMPARE(Filas(lista->vsData), (QStringList{QStringLiteral("11|%1|Oscar Tzul|Panel P-789JKL").arg(Dia(11, 5)),
                                                    QStringLiteral("10|%1|Mario Coc|Camion C-123BCD").arg(Dia(11, 2))}));
    }

    void abrirDespacho_data()
    {
        QTest::addColumn<bool>("dobleClic");
        QTest::newRow("enter") << false;
        QTest::newRow("doble clic") << true;
    }
    // A dispatch opens its documents with the list disabled behind them; "Salida" gives the list
    // back, enabled and with the focus.
    void abrirDespacho()
    {
        QFETCH(bool, dobleClic);
        frmMov_LiquidacionesCon* lista = abrir();
        elegirCentro(lista, 1);
        srv->limpiarComandos();
        ActivarFila(lista->vsData, 1, dobleClic);
        QPointer<frmMov_LiquidacionesData> documentos = lista->documentos();
        QVERIFY(documentos);
        QTRY_VERIFY(documentos->isActiveWindow());
        QCOMPARE(documentos->windowTitle(), QStringLiteral("Liquidacion de Rutas"));
        QCOMPARE(documentos->Tag, QStringLiteral("11"));
        QVERIFY(!lista->isEnabled());
        QCOMPARE(srv->comandos(), QStringList{Documentos11});
        QCOMPARE(Encabezados(documentos->vsData),
                 (QStringList{QStringLiteral("Serie"), QStringLiteral("Numero"), QStringLiteral("Fecha"), QStringLiteral("Cliente"),
                              QStringLiteral("IdTipoPago"), QStringLiteral("Forma de Pago")}));
        QCOMPARE(Filas(documentos->vsData),
                 (QStringList{QStringLiteral("FA|501|%1|00001 - TIENDA LA ESQUINA|2|Credito").arg(Dia(10, 1)),
                              QStringLiteral("FA|502|%1|00001 - TIENDA LA ESQUINA|1|Contado contra entrega").arg(Dia(11, 5)),
                              QStringLiteral("FA|601|%1|00002 - ABARROTERIA EL SOL|7|").arg(Dia(11, 7))}));

        QCOMPARE(documentos->Toolbar1->boton(QStringLiteral("S"))->text(), QStringLiteral("&Salida"));
        QTest::mouseClick(documentos->Toolbar1->boton(QStringLiteral("S")), Qt::LeftButton);
        QTRY_VERIFY(!documentos);
        QVERIFY(lista->isEnabled());
        QTRY_VERIFY(ConFoco(lista));
    }

    // A dispatch without documents opens an empty list; Enter there opens nothing.
    void despachoSinDocumentos()
    {
        frmMov_LiquidacionesCon* lista = abrir();
        elegirCentro(lista, 1);
        srv->limpiarComandos();
        ActivarFila(lista->vsData, 2, false);
        frmMov_LiquidacionesData* documentos = lista->documentos();
        QVERIFY(documentos);
        QTRY_COMPARE(srv->comandos(), QStringList{QStringLiteral("exec zevGetDespachos @Opcion='02', @Numero=10")});
        QCOMPARE(documentos->vsData->filas(), 1);
        documentos->vsData->setFocus();
        srv->limpiarComandos();
        QTest::keyClick(documentos->vsData, Qt::Key_Return);
        QCoreApplication::processEvents();
        QVERIFY(!documentos->recibo());
        QVERIFY(documentos->isEnabled());
        QCOMPARE(srv->comandos(), QStringList());
    }

    void documentoQueNoSeCobra_data()
    {
        QTest::addColumn<int>("fila");
        QTest::addColumn<QString>("formaDePago");   // what the row shows in place of the server's, when given
        QTest::newRow("al credito") << 1 << QString();
        QTest::newRow("otra forma de pago") << 3 << QString();
        QTest::newRow("sin forma de pago") << 2 << QStringLiteral("");
        QTest::newRow("forma que no es un numero") << 2 << QStringLiteral("C1");
    }
    // Only a document paid on delivery (form 1) opens a receipt: any other row, even one whose
    // form of payment is missing, does nothing.
    void documentoQueNoSeCobra()
    {
        QFETCH(int, fila);
        QFETCH(QString, formaDePago);
        frmMov_LiquidacionesData* documentos = abrirDespacho11(abrir());
        QTRY_COMPARE(documentos->vsData->filas(), 4);
        if (!formaDePago.isNull())
            documentos->vsData->setTexto(fila, frmMov_LiquidacionesData::ColDocumentos::IdTipoPago, formaDePago);
        srv->limpiarComandos();
        for (bool dobleClic : {false, true}) {
            ActivarFila(documentos->vsData, fila, dobleClic);
            QCoreApplication::processEvents();
            QVERIFY(!documentos->recibo());
            QVERIFY(!VentanaVisible<frmMov_Recibos>());
            QVERIFY(documentos->isEnabled());
        }
        QCOMPARE(srv->comandos(), QStringList());
    }

    // From the menu: option KM6 hides the menu; a document paid on delivery opens the receipt
    // (tag "1") over the disabled documents; closing the receipt gives the documents back, read
    // again, enabled and with the focus, and the menu stays hidden until the list itself closes.
    void reciboDesdeLaLiquidacion()
    {
        srv->agregarMenu();
        srv->agregarUsuario(QStringLiteral("cajero"), QStringLiteral("Cajero"), QStringLiteral("demo"), {QStringLiteral("KM6")});
        auto* menu = new frmMenu;
        menu->show();
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        menu->Consulta->setText(QStringLiteral("Liquidacion"));
        menu->BuscarOpciones();
        QTreeWidgetItem* opcion = nullptr;
        for (int i = 0; i < menu->lvOpciones->cantidad(); ++i)
            if (menu->lvOpciones->elemento(i)->text(1) == QLatin1String("KM6"))
                opcion = menu->lvOpciones->elemento(i);
        QVERIFY(opcion);
        QTest::mouseClick(menu->lvOpciones->viewport(), Qt::LeftButton, Qt::NoModifier, menu->lvOpciones->visualItemRect(opcion).center());
        QTRY_VERIFY(VentanaVisible<frmMov_LiquidacionesCon>());
        QPointer<frmMov_LiquidacionesCon> lista = VentanaVisible<frmMov_LiquidacionesCon>();
        QVERIFY(!menu->isVisible());
        QVERIFY(QTest::qWaitForWindowActive(lista));

        QPointer<frmMov_LiquidacionesData> documentos = abrirDespacho11(lista);
        QTRY_COMPARE(documentos->vsData->filas(), 4);
        ActivarFila(documentos->vsData, 2, false);
        QPointer<frmMov_Recibos> recibo = documentos->recibo();
        QVERIFY(recibo);
        QTRY_VERIFY(recibo->isActiveWindow());
        QCOMPARE(recibo->Tag, QStringLiteral("1"));
        QVERIFY(!documentos->isEnabled());
        QVERIFY(!lista->isEnabled());

        // Meanwhile the dispatch gained a document: the list read again shows it.
        srv->empresa(QStringLiteral("INSERT INTO DESPACHOS_DOCUMENTOS (Despacho, CXC_Transaccion, Numero, IdTipoPago) VALUES (11, 'FA', 503, 1)"));
        srv->limpiarComandos();
        QTest::mouseClick(recibo->cSalida, Qt::LeftButton);
        QTRY_VERIFY(!recibo);
        QTRY_VERIFY(ConFoco(documentos));
        QVERIFY(documentos->isEnabled());
        QCOMPARE(srv->comandos(), QStringList{Documentos11});
        QCOMPARE(documentos->vsData->filas(), 5);
        QCOMPARE(documentos->vsData->texto(3, frmMov_LiquidacionesData::ColDocumentos::Numero), QStringLiteral("503"));
        QVERIFY(!menu->isVisible());
        QVERIFY(!lista->isEnabled());

        QTest::mouseClick(documentos->Toolbar1->boton(QStringLiteral("S")), Qt::LeftButton);
        QTRY_VERIFY(!documentos);
        QTRY_VERIFY(ConFoco(lista));
        QVERIFY(!menu->isVisible());
        QTest::mouseClick(lista->Toolbar1->boton(QStringLiteral("S")), Qt::LeftButton);
        QTRY_VERIFY(!lista);
        QTRY_VERIFY(menu->isVisible());
    }

    void lecturaFallida_data()
    {
        QTest::addColumn<bool>("devolverAntes");
        QTest::newRow("la activacion vuelve antes de cerrar el mensaje") << true;
        QTest::newRow("la activacion vuelve despues") << false;
    }
    // A failed read of the documents shows its text in the "Error" box once and leaves the list
    // empty: the activation the box gives back does not read again (and fail again, box after
    // box). The next activation reads again.
    void lecturaFallida()
    {
        QFETCH(bool, devolverAntes);
        dialogos.reset();
        auto* cajas = new DialogosConVentana;
        dialogos.reset(cajas);
        cajas->devolverAntes = devolverAntes;
        frmMov_LiquidacionesCon* lista = abrir();
        elegirCentro(lista, 1);
        srv->empresa(QStringLiteral("ALTER TABLE DESPACHOS_DOCUMENTOS RENAME TO DESPACHOS_DOCUMENTOS_X"));
        srv->limpiarComandos();
        ActivarFila(lista->vsData, 1, false);
        QPointer<frmMov_LiquidacionesData> documentos = lista->documentos();
        QVERIFY(documentos);
        QTRY_COMPARE(cajas->mensajes().size(), 1);
        QTRY_VERIFY(documentos->isActiveWindow());
        QCoreApplication::processEvents();
        QCOMPARE(cajas->mensajes().size(), 1);
        QCOMPARE(cajas->ultimoTitulo(), QStringLiteral("Error"));
        QVERIFY2(cajas->ultimoMensaje().contains(QLatin1String("DESPACHOS_DOCUMENTOS"), Qt::CaseInsensitive),
                 qPrintable(cajas->ultimoMensaje()));
        QCOMPARE(srv->comandos(), QStringList{Documentos11});
        QCOMPARE(documentos->vsData->filas(), 1);
        QVERIFY(documentos->isEnabled());

        srv->empresa(QStringLiteral("ALTER TABLE DESPACHOS_DOCUMENTOS_X RENAME TO DESPACHOS_DOCUMENTOS"));
        QWidget otra;
        otra.show();
        otra.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&otra));
        documentos->activateWindow();
        QTRY_COMPARE(documentos->vsData->filas(), 4);
        QCOMPARE(cajas->mensajes().size(), 1);
    }
};

QTEST_MAIN(TstLiquidaciones)
#include "tst_liquidaciones.moc"
