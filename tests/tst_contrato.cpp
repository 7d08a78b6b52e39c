// The one way every screen takes keys and clicks, tried on every screen of the menu on the demo
// company: opened by Enter and by a double-click on its option, it opens with its defaults, the
// cursor in a field and no message; Enter walks its fields without ticking a box or storing
// anything. Then the kit's own rules, one by one: what leaks from the event that opened a window,
// buttons pressed twice, date boxes, check boxes and multi-line boxes under Enter, grids' current
// cell, look-ups giving the focus back, and the default answer of a confirmation.
#include "DialogosPrueba.h"
#include "Pruebas.h"
#include "ServidorPrueba.h"
#include "app/AppState.h"
#include "app/frmMenu.h"
#include "data/Formato.h"
#include "kit/ComboMultiple.h"
#include "kit/Controles.h"
#include "kit/Dialogos.h"
#include "kit/Entrada.h"
#include "kit/Grilla.h"
#include "kit/Pantallas.h"
#include "kit/Teclado.h"
#include "layouts/vista/VistaPrevia.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyleHints>
#include <QTabBar>
#include <QTabWidget>
#include <QSet>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// What a screen shows in its controls: ticks, dates, texts, the open tab and open lists.
QStringList Estado(QWidget* ventana)
{
    QStringList r;
    for (QWidget* w : ventana->findChildren<QWidget*>()) {
        const QString n = w->objectName() + QLatin1Char('=');
        if (auto* c = qobject_cast<QCheckBox*>(w))
            r << n + QString::number(c->checkState());
        else if (auto* d = qobject_cast<QDateEdit*>(w))
            r << n + d->date().toString(Qt::ISODate);
        else if (auto* e = qobject_cast<QLineEdit*>(w); e && !qobject_cast<QAbstractSpinBox*>(w->parentWidget()))
            r << n + e->text();
        else if (auto* t = qobject_cast<QTabWidget*>(w))
            r << n + QString::number(t->currentIndex());
        else if (auto* x = qobject_cast<QComboBox*>(w))
            r << n + x->currentText() + (x->view() && x->view()->isVisible() ? QStringLiteral(" (abierta)") : QString());
    }
    return r;
}

// A mouse event with the window system's clock set, as the desktop sends it.
void Raton(QWidget* w, QEvent::Type tipo, const QPoint& donde, quint64 cuando)
{
    QMouseEvent e(tipo, donde, w->mapToGlobal(donde), Qt::LeftButton,
                  tipo == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    e.setTimestamp(cuando);
    QApplication::sendEvent(w, &e);
}

// A double-click as the desktop gives it: press, release, press with its double-click, release.
// The first click goes to `primero`; the rest to `segundo` (the window under the pointer by then).
void DobleClic(QWidget* primero, const QPoint& dondePrimero, const std::function<QWidget*()>& segundo, quint64 t0)
{
    Raton(primero, QEvent::MouseButtonPress, dondePrimero, t0);
    Raton(primero, QEvent::MouseButtonRelease, dondePrimero, t0 + 40);
    QCoreApplication::processEvents();
    QWidget* destino = segundo();
    FALLAR_SI_NO(destino, "nothing under the pointer for the second click");
    if (!destino)
        return;
    // Where the pointer still is.
    const QPoint centro = destino->mapFromGlobal(primero->mapToGlobal(dondePrimero));
    Raton(destino, QEvent::MouseButtonPress, centro, t0 + 120);
    Raton(destino, QEvent::MouseButtonDblClick, centro, t0 + 120);
    Raton(destino, QEvent::MouseButtonRelease, centro, t0 + 160);
    QCoreApplication::processEvents();
}

quint64 reloj = 1000000;   // the desktop's clock for the crafted events

bool Editable(QWidget* w)
{
    if (!w->isEnabled() || !w->isVisible() || !(w->focusPolicy() & Qt::TabFocus))
        return false;
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return !e->isReadOnly();
    return qobject_cast<QCheckBox*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w) ||
           qobject_cast<QPlainTextEdit*>(w);
}

} // namespace

class TstContrato : public QObject {
    Q_OBJECT
    std::unique_ptr<ServidorPrueba> srv;

    frmMenu* menu = nullptr;

    QTreeWidgetItem* mostrarOpcion(const QString& codigo)
    {
        menu->CargarOpciones(codigo.left(2));
        for (int i = 0; i < menu->lvOpciones->cantidad(); ++i)
            if (menu->lvOpciones->elemento(i)->text(1) == codigo) {
                menu->lvOpciones->setCurrentItem(menu->lvOpciones->elemento(i));
                return menu->lvOpciones->elemento(i);
            }
        return nullptr;
    }
    // The screen of an option, opened from the menu as a click does (null when none opened).
    QWidget* abrirPantalla(const QString& codigo)
    {
        if (!mostrarOpcion(codigo))
            return nullptr;
        menu->ElegirOpcion(menu->lvOpciones->currentItem());
        (void)QTest::qWaitFor([] { return abierta() != nullptr; });
        return abierta();
    }
    // The screen that the menu opened: the active window that is not the menu.
    static QWidget* abierta()
    {
        QWidget* w = QApplication::activeWindow();
        return w && !qobject_cast<frmMenu*>(w) ? w : nullptr;
    }

private slots:
    void initTestCase()
    {
        srv = std::make_unique<ServidorPrueba>(ServidorPrueba::Contenido::Demo);
        ContratoEntrada::instalar();
    }
    void cleanupTestCase() { srv.reset(); }
    void init()
    {
        App().UsuarioActual = QStringLiteral("sys");
        App().CodigoModulo = QStringLiteral("IK");
        App().NombreEmpresa = QStringLiteral("Distribuidora Demo");
        menu = new frmMenu;
        menu->show();
        QVERIFY(QTest::qWaitForWindowActive(menu));
    }
    void cleanup()
    {
        CerrarVentanas();
        menu = nullptr;
    }

    void pantallas_data()
    {
        QTest::addColumn<QString>("codigo");
        for (const char* c : {"KC0", "KC1", "KC2", "KC3", "KM0", "KM1", "KM2", "KM3", "KM5", "KM6", "KM7", "KM8", "KM9", "KR0", "KR1",
                              "KR2", "KR3", "KR4", "KR5", "KR6", "KR7", "KS1"})
            QTest::newRow(c) << QString::fromLatin1(c);
    }

    // Enter on the option: its release reaches the new screen (the desktop sends it to whatever
    // has the focus by then) and must change nothing there.
    void pantallas()
    {
        QFETCH(QString, codigo);
        DialogosPrueba dialogos;
        QVERIFY(mostrarOpcion(codigo));
        menu->lvOpciones->setFocus();
        QTest::keyPress(menu->lvOpciones, Qt::Key_Return);
        QTRY_VERIFY(abierta());
        QWidget* pantalla = abierta();
        const QStringList alAbrir = Estado(pantalla);
        QTRY_VERIFY(QApplication::focusWidget() && QApplication::focusWidget()->window() == pantalla);
        QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents();
        QCOMPARE(Estado(pantalla), alAbrir);
        QVERIFY2(dialogos.mensajes().isEmpty(), qPrintable(dialogos.ultimoMensaje()));
        QVERIFY(QApplication::focusWidget() && QApplication::focusWidget()->window() == pantalla);
        // On a field, not on the strip of tabs.
        QVERIFY2(!qobject_cast<QTabBar*>(QApplication::focusWidget()), "the screen opened on its tabs");

        // Enter walks the fields: each once, in order, until a button; no box changes and
        // nothing is stored on the way. A field may keep the cursor only when a message said why.
        // Screens whose keys are all their own (lists, the route) have no fields to walk.
        auto* convencion = pantalla->findChild<ConvencionTeclado*>();
        if (!convencion)
            return;
        srv->limpiarComandos();
        QList<QWidget*> visitados;
        for (int paso = 0; paso < 60; ++paso) {
            QWidget* w = QApplication::focusWidget();
            QVERIFY2(w && w->window() == pantalla, qPrintable(QStringLiteral("the cursor left the screen after %1").arg(
                                                          visitados.isEmpty() ? QStringLiteral("opening") : visitados.last()->objectName())));
            if (qobject_cast<QPushButton*>(w) || qobject_cast<QToolButton*>(w))
                break;
            if (visitados.contains(w)) {
                QVERIFY2(!dialogos.mensajes().isEmpty() || visitados.size() > 1,
                         qPrintable(QStringLiteral("Enter left the cursor in %1").arg(w->objectName())));
                break;
            }
            visitados << w;
            const int mensajes = int(dialogos.mensajes().size());
            // Where Enter has a meaning of its own (a search, a list) the walk goes on with Tab.
            QTest::keyClick(w, convencion->propia(w) ? Qt::Key_Tab : Qt::Key_Return);
            QCoreApplication::processEvents();
            if (int(dialogos.mensajes().size()) > mensajes)
                break;   // a field's check spoke: the walk ends where the Part says
        }
        for (const QString& antes : alAbrir)
            if (antes.contains(QLatin1Char('=')) && pantalla->findChild<QCheckBox*>(antes.section(QLatin1Char('='), 0, 0)))
                QVERIFY2(Estado(pantalla).contains(antes), qPrintable(QStringLiteral("Enter changed ") + antes));
        QVERIFY2(srv->comandosCon(QStringLiteral("zevSet")).isEmpty(), qPrintable(srv->comandosCon(QStringLiteral("zevSet")).join(QLatin1Char('\n'))));
    }

    // A double-click on the option: its second click lands on whatever lies under the pointer in
    // the new screen, and must change nothing there.
    void dobleClicAlAbrir_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("debajo");   // the control under the pointer; the first field when empty
        for (const char* c : {"KC0", "KC1", "KC2", "KC3", "KM0", "KM1", "KM2", "KM3", "KM5", "KM6", "KM7", "KM8", "KM9", "KR0", "KR1",
                              "KR2", "KR3", "KR4", "KR5", "KR6", "KR7", "KS1"})
            QTest::newRow(c) << QString::fromLatin1(c) << QString();
        QTest::newRow("KR5 casilla") << QStringLiteral("KR5") << QStringLiteral("chkAbonos");
        QTest::newRow("KM1 lista") << QStringLiteral("KM1") << QStringLiteral("CCTran");
    }
    void dobleClicAlAbrir()
    {
        QFETCH(QString, codigo);
        QFETCH(QString, debajo);
        DialogosPrueba dialogos;
        QTreeWidgetItem* item = mostrarOpcion(codigo);
        QVERIFY(item);
        QStringList alAbrir;
        QWidget* pantalla = nullptr;
        reloj += 10000;
        DobleClic(menu->lvOpciones->viewport(), menu->lvOpciones->visualItemRect(item).center(), [&]() -> QWidget* {
            for (int i = 0; i < 200 && !abierta(); ++i)
                QTest::qWait(5);
            pantalla = abierta();
            if (!pantalla)
                return nullptr;
            alAbrir = Estado(pantalla);
            // Under the pointer: the control named, or the screen's first field, the worst places
            // for a stray click; the window lies where it puts that control under the pointer.
            QWidget* objetivo = debajo.isEmpty() ? nullptr : pantalla->findChild<QWidget*>(debajo);
            for (QWidget* w : pantalla->findChildren<QWidget*>())
                if (!objetivo && Editable(w))
                    objetivo = w;
            if (!objetivo)
                return pantalla;
            const QPoint puntero = menu->lvOpciones->viewport()->mapToGlobal(menu->lvOpciones->visualItemRect(item).center());
            pantalla->move(pantalla->pos() + puntero - objetivo->mapToGlobal(objetivo->rect().center()));
            QCoreApplication::processEvents();
            return objetivo;
        }, reloj);
        QVERIFY(pantalla);
        QCOMPARE(Estado(pantalla), alAbrir);
        QVERIFY2(dialogos.mensajes().isEmpty(), qPrintable(dialogos.ultimoMensaje()));
    }

    // Tab reaches every button of each screen: a Tab round from the first field comes back to it
    // having passed every button shown, the tool bar's and those below a grid included.
    void tabAlcanzaLosBotones_data() { pantallas_data(); }
    void tabAlcanzaLosBotones()
    {
        QFETCH(QString, codigo);
        DialogosPrueba dialogos;
        QWidget* pantalla = abrirPantalla(codigo);
        QVERIFY(pantalla);
        QTRY_VERIFY(QApplication::focusWidget() && QApplication::focusWidget()->window() == pantalla);
        QWidget* inicio = QApplication::focusWidget();
        QSet<QWidget*> visitados;
        bool vuelta = false;
        for (int paso = 0; paso < 300; ++paso) {
            QWidget* w = QApplication::focusWidget();
            if (!w || w->window() != pantalla)
                break;
            visitados.insert(w);
            const int mensajes = int(dialogos.mensajes().size());
            QTest::keyClick(w, Qt::Key_Tab);
            if (int(dialogos.mensajes().size()) > mensajes || QApplication::focusWidget() == w)
                break;   // a field's check kept the cursor: the round is cut short, as the Part says
            if (QApplication::focusWidget() == inicio) {
                vuelta = true;
                break;
            }
        }
        if (!vuelta)
            QSKIP("a field's check keeps the cursor before the round ends");
        for (QAbstractButton* b : pantalla->findChildren<QAbstractButton*>()) {
            if (!qobject_cast<QPushButton*>(b) && !(qobject_cast<QToolButton*>(b) && !b->text().isEmpty()))
                continue;
            if (b->isVisible() && b->isEnabled())
                QVERIFY2(visitados.contains(b), qPrintable(QStringLiteral("Tab never reaches \"%1\"").arg(b->text())));
        }
    }

    // A look-up closed by Esc, or by a pick, leaves the cursor in the box it was opened from.
    void consultaDevuelveElFocoALaCaja()
    {
        QWidget* pantalla = abrirPantalla(QStringLiteral("KR4"));
        QVERIFY(pantalla);
        auto* cFinal = pantalla->findChild<QLineEdit*>(QStringLiteral("cFinal"));
        QVERIFY(cFinal);
        for (const bool elegir : {false, true}) {
            cFinal->setFocus();
            QTRY_COMPARE(QApplication::focusWidget(), cFinal);
            QTest::keyClick(cFinal, Qt::Key_F1);
            QTRY_VERIFY(QApplication::activeWindow() && QApplication::activeWindow() != pantalla);
            QWidget* consulta = QApplication::activeWindow();
            auto* caja = consulta->findChild<QLineEdit*>(QStringLiteral("Consulta"));
            QVERIFY(caja);
            if (elegir) {
                QTest::keyClicks(caja, QStringLiteral("TIENDA"));
                QTest::keyClick(caja, Qt::Key_Return);
                auto* lista = consulta->findChild<QWidget*>(QStringLiteral("lvData"));
                QVERIFY(lista);
                lista->setFocus();
                QTest::keyClick(lista, Qt::Key_Down);
                QTest::keyClick(lista, Qt::Key_Return);
            } else {
                QTest::keyClick(caja, Qt::Key_Escape);
            }
            QTRY_VERIFY(pantalla->isEnabled() && pantalla->isActiveWindow());
            QTRY_COMPARE(QApplication::focusWidget(), cFinal);
        }
    }

    // "Imprimir" double-clicked on the aging screen: one preview.
    void imprimirUnaVez()
    {
        QWidget* pantalla = abrirPantalla(QStringLiteral("KR4"));
        QVERIFY(pantalla);
        auto* imprimir = pantalla->findChild<QPushButton*>(QStringLiteral("cImprimir"));
        QVERIFY(imprimir);
        const int antes = int(QApplication::topLevelWidgets().size());
        reloj += 10000;
        DobleClic(imprimir, imprimir->rect().center(), [&] { return imprimir; }, reloj);
        auto vistas = [] {
            int n = 0;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && qobject_cast<Motor::VistaPrevia*>(w))
                    ++n;
            return n;
        };
        QTRY_VERIFY(vistas() >= 1);
        QCoreApplication::processEvents();
        QCOMPARE(vistas(), 1);
        QVERIFY(int(QApplication::topLevelWidgets().size()) > antes);
    }

    // A quick click somewhere else in the window just opened is the operator's own: it arrives.
    void clicRapidoEnOtroLugarLlega()
    {
        QVERIFY(mostrarOpcion(QStringLiteral("KR5")));
        QTreeWidgetItem* item = menu->lvOpciones->currentItem();
        const QPoint donde = menu->lvOpciones->visualItemRect(item).center();
        reloj += 10000;
        Raton(menu->lvOpciones->viewport(), QEvent::MouseButtonPress, donde, reloj);
        Raton(menu->lvOpciones->viewport(), QEvent::MouseButtonRelease, donde, reloj + 40);
        QTRY_VERIFY(abierta());
        QWidget* pantalla = abierta();
        QCheckBox* casilla = pantalla->findChild<QCheckBox*>();
        QVERIFY(casilla);
        const bool antes = casilla->isChecked();
        QVERIFY((casilla->mapToGlobal(casilla->rect().center()) - menu->lvOpciones->viewport()->mapToGlobal(donde)).manhattanLength() > 20);
        Raton(casilla, QEvent::MouseButtonPress, casilla->rect().center(), reloj + 200);
        Raton(casilla, QEvent::MouseButtonRelease, casilla->rect().center(), reloj + 250);
        QCOMPARE(casilla->isChecked(), !antes);
    }

    // A double-click on a button is one press: one preview, one report, one store.
    void botonUnaVezPorDobleClic()
    {
        QWidget ventana;
        auto* boton = new QPushButton(QStringLiteral("Imprimir"), &ventana);
        int veces = 0;
        connect(boton, &QPushButton::clicked, &ventana, [&] { ++veces; });
        ventana.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ventana));
        reloj += 10000;
        DobleClic(boton, boton->rect().center(), [&] { return boton; }, reloj);
        QCOMPARE(veces, 1);
        // Two clicks far apart are two presses.
        QTest::mouseClick(boton, Qt::LeftButton);
        QCOMPARE(veces, 2);
        // Enter held down presses once.
        boton->setFocus();
        ConvencionTeclado::instalar(&ventana);
        QTest::keyPress(boton, Qt::Key_Return);
        QKeyEvent repetida(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(boton, &repetida);
        QCOMPARE(veces, 3);
    }

    // Every button gets an Alt mnemonic from its caption, none repeated in a window.
    void mnemonicos()
    {
        QWidget ventana;
        auto* capa = new QHBoxLayout(&ventana);
        QList<QPushButton*> botones;
        for (const char* t : {"Grabar", "Salir", "Salida", "Imprimir", "Ya &Hecho", "Guardar"}) {
            botones << new QPushButton(QString::fromUtf8(t), &ventana);
            capa->addWidget(botones.last());
        }
        ventana.show();
        QVERIFY(QTest::qWaitForWindowActive(&ventana));
        QStringList textos;
        for (QPushButton* b : botones)
            textos << b->text();
        QCOMPARE(textos, (QStringList{QStringLiteral("&Grabar"), QStringLiteral("&Salir"), QStringLiteral("S&alida"),
                                      QStringLiteral("&Imprimir"), QStringLiteral("Ya &Hecho"), QStringLiteral("G&uardar")}));
        int pulsado = -1;
        for (int i = 0; i < botones.size(); ++i)
            connect(botones[i], &QPushButton::clicked, &ventana, [&pulsado, i] { pulsado = i; });
        QTest::keyClick(&ventana, Qt::Key_A, Qt::AltModifier);
        QTRY_COMPARE(pulsado, 2);   // a mnemonic presses its button as a click would, a moment later
    }

    // Enter passes a check box by, Space ticks it; in a multi-line box Enter moves on and
    // Ctrl+Enter starts a line; Tab leaves a date box at once, not a part of it at a time.
    void enterPorTipoDeControl()
    {
        QWidget ventana;
        auto* capa = new QVBoxLayout(&ventana);
        auto* primero = new QLineEdit(&ventana);
        auto* casilla = new QCheckBox(QStringLiteral("Operar Deposito en Bancos"), &ventana);
        auto* texto = new QPlainTextEdit(&ventana);
        auto* fecha = new FechaDesplegable(&ventana);
        auto* ultimo = new QLineEdit(&ventana);
        for (QWidget* w : QList<QWidget*>{primero, casilla, texto, fecha, ultimo})
            capa->addWidget(w);
        ConvencionTeclado::instalar(&ventana);
        ventana.show();
        QVERIFY(QTest::qWaitForWindowActive(&ventana));
        primero->setFocus();
        QTest::keyClick(primero, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), casilla);
        QTest::keyClick(casilla, Qt::Key_Return);
        QVERIFY(!casilla->isChecked());
        QCOMPARE(QApplication::focusWidget(), texto);
        QTest::keyClick(texto, Qt::Key_Escape);
        QCOMPARE(QApplication::focusWidget(), casilla);
        QTest::keyClick(casilla, Qt::Key_Space);
        QVERIFY(casilla->isChecked());
        QTest::keyClick(casilla, Qt::Key_Tab);
        QTest::keyClicks(texto, QStringLiteral("5a Avenida"));
        QTest::keyClick(texto, Qt::Key_Return, Qt::ControlModifier);
        QTest::keyClicks(texto, QStringLiteral("Zona 1"));
        QTest::keyClick(texto, Qt::Key_Return);
        QCOMPARE(texto->toPlainText(), QStringLiteral("5a Avenida\nZona 1"));
        QCOMPARE(QApplication::focusWidget(), fecha);
        QTest::keyClick(fecha, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), ultimo);
        QTest::keyClick(ultimo, Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), fecha);
        QTest::keyClick(fecha, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), ultimo);
    }

    // A click on any edge of a date box, or the wheel, never steps the date; the months are
    // written as the grids write them.
    void fechaNoCambiaConClic()
    {
        const QLocale antes;
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Guatemala));
        {
            QWidget ventana;
            auto* fecha = new FechaDesplegable(&ventana);
            fecha->setDate(QDate(2026, 12, 13));
            fecha->resize(160, 28);
            ventana.resize(200, 60);
            ventana.show();
            QVERIFY(QTest::qWaitForWindowExposed(&ventana));
            QCOMPARE(fecha->text(), QStringLiteral("13-dic-2026"));
            QCOMPARE(fecha->text(), Formato(QDate(2026, 12, 13), QStringLiteral("dd-MMM-yyyy")));
            for (const QPoint& p : {QPoint(80, 0), QPoint(80, 1), QPoint(80, 26), QPoint(80, 27), QPoint(1, 14), QPoint(120, 1)}) {
                QTest::mouseClick(fecha, Qt::LeftButton, Qt::NoModifier, p);
                QTest::mouseDClick(fecha, Qt::LeftButton, Qt::NoModifier, p);
            }
            QWheelEvent rueda(QPointF(80, 14), fecha->mapToGlobal(QPointF(80, 14)), QPoint(), QPoint(0, 120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(fecha, &rueda);
            QCOMPARE(fecha->date(), QDate(2026, 12, 13));
        }
        QLocale::setDefault(antes);
    }

    // A drop-down list shows its longest name whole, however narrow the box.
    void listaMuestraNombresCompletos()
    {
        QWidget ventana;
        auto* lista = new ComboMultiple(&ventana);
        const QString largo = QStringLiteral("Banco Agricola Mercantil - 01-123456-7 Monetaria Quetzales - Agencia Central");
        lista->agregarFila(QStringLiteral("Banco Industrial;1"));
        lista->agregarFila(largo + QStringLiteral(";2"));
        lista->setFixedWidth(120);
        ventana.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ventana));
        lista->showPopup();
        QTRY_VERIFY(lista->view()->isVisible());
        QVERIFY(lista->view()->width() >= lista->view()->fontMetrics().horizontalAdvance(largo));
        lista->hidePopup();
    }

    // The current cell of a grid is always on a column the operator sees, its row highlighted,
    // after it is filled and after a reload; Up and Down move it.
    void grillaSiempreConFilaActual()
    {
        Grilla grilla;
        grilla.setColumnas(4);
        grilla.setColumnaOculta(1, true);
        for (int i = 0; i < 5; ++i)
            grilla.agregarFila({QStringLiteral("oculta"), QStringLiteral("F%1").arg(i + 1), QStringLiteral("x")});
        grilla.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grilla));
        QCOMPARE(grilla.filaActual(), 1);
        QCOMPARE(grilla.columnaActual(), 2);
        QVERIFY(grilla.selectionModel()->isRowSelected(0, {}));
        grilla.setFocus();
        QTest::keyClick(&grilla, Qt::Key_Down);
        QTest::keyClick(&grilla, Qt::Key_Down);
        QCOMPARE(grilla.filaActual(), 3);
        // Asked for the fixed or a hidden column, the row is kept on the first column shown.
        grilla.setFilaActual(4, 1);
        QCOMPARE(grilla.filaActual(), 4);
        QCOMPARE(grilla.columnaActual(), 2);
        grilla.setFilaActual(2, 0);
        QCOMPARE(grilla.columnaActual(), 2);
        // Tab leaves the grid.
        QVERIFY(!grilla.tabKeyNavigation());
    }

    // A look-up closed by a pick or by Esc gives the cursor back to the box it was opened from.
    void consultaDevuelveElFoco()
    {
        QWidget ventana;
        auto* capa = new QVBoxLayout(&ventana);
        auto* otro = new QLineEdit(&ventana);
        auto* codigo = new QLineEdit(&ventana);
        capa->addWidget(otro);
        capa->addWidget(codigo);
        ventana.show();
        QVERIFY(QTest::qWaitForWindowActive(&ventana));
        codigo->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), codigo);
        auto* consulta = new QWidget(nullptr, Qt::Window);
        consulta->setAttribute(Qt::WA_DeleteOnClose);
        AbrirEncadenada(&ventana, consulta);
        QTRY_VERIFY(consulta->isActiveWindow());
        QVERIFY(!ventana.isEnabled());
        consulta->close();
        QTRY_VERIFY(ventana.isEnabled());
        QTRY_COMPARE(QApplication::focusWidget(), codigo);
    }

    // The confirmation of what cannot be undone answers No to a stray Enter; others Yes.
    void confirmacionIrreversibleDiceNo_data()
    {
        QTest::addColumn<int>("botones");
        QTest::addColumn<int>("respuesta");
        QTest::newRow("irreversible") << int(ServicioDialogos::Si | ServicioDialogos::No | ServicioDialogos::NoPorOmision)
                                      << int(ServicioDialogos::No);
        QTest::newRow("ordinaria") << int(ServicioDialogos::Si | ServicioDialogos::No) << int(ServicioDialogos::Si);
    }
    void confirmacionIrreversibleDiceNo()
    {
        QFETCH(int, botones);
        QFETCH(int, respuesta);
        QTimer enter;
        connect(&enter, &QTimer::timeout, &enter, [&enter] {
            if (QWidget* caja = QApplication::activeModalWidget()) {
                enter.stop();
                QTest::keyClick(caja, Qt::Key_Return);
            }
        });
        enter.start(10);
        DialogosQt dialogos;
        QCOMPARE(dialogos.mensaje(nullptr, QStringLiteral("REVERTIR"),
                                  QStringLiteral("ESTA OPERACION NO TIENE REVERSION, DESEA REVERTIR EL MOVIMIENTO?"),
                                  ServicioDialogos::Icono::Pregunta, botones),
                 respuesta);
    }
};

QTEST_MAIN(TstContrato)
#include "tst_contrato.moc"
