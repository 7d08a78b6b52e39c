// The shared routines without a database, and the keyboard behaviour of data-entry screens.
#include "kit/RutinasPantalla.h"
#include "DialogosPrueba.h"
#include "Pruebas.h"
#include "app/AppState.h"
#include "data/Rutinas.h"
#include "kit/Teclado.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

// Qt Test runs each private slot as a test, and a slot ending in _data fills the rows that its
// namesake reads back with QFETCH, once per row.
class TstRutinas : public QObject {
    Q_OBJECT
private slots:
    // ValorNumerico reads the longest number at the start of the text. Commas and inner blanks are
    // dropped, so "1 000" gives 1000. Reading stops at the first character that cannot continue
    // the number, so "1.2.3" gives 1.2 and "2e" gives 2. A text that does not start with a number,
    // such as "Q 100" or ".", gives 0 rather than failing.
    void valorNumerico_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<double>("esperado");
        QTest::newRow("miles") << "1,234.50" << 1234.5;
        QTest::newRow("letras detras") << "12abc" << 12.0;
        QTest::newRow("vacio") << "" << 0.0;
        QTest::newRow("simbolo delante") << "Q 100" << 0.0;
        QTest::newRow("dos puntos") << "1.2.3" << 1.2;
        QTest::newRow("negativo") << "-7" << -7.0;
        QTest::newRow("blancos dentro") << "1 000" << 1000.0;
        QTest::newRow("signo mas") << "+5.5" << 5.5;
        QTest::newRow("solo punto") << "." << 0.0;
        QTest::newRow("fraccion") << ".75" << 0.75;
        QTest::newRow("exponente") << "1.5e3" << 1500.0;
        QTest::newRow("exponente incompleto") << "2e" << 2.0;
        QTest::newRow("blancos alrededor") << "  42  " << 42.0;
    }
    void valorNumerico()
    {
        QFETCH(QString, texto);
        QFETCH(double, esperado);
        QCOMPARE(ValorNumerico(texto), esperado);
    }

    // The same conversion reached through a line edit, which is read by its text, and through a
    // QVariant: a null variant gives 0, a number passes as it is, and a text is parsed as in the
    // rows above.
    void valorNumericoDeControlesYNulos()
    {
        QLineEdit caja(QStringLiteral("2,500.25"));
        QCOMPARE(ValorNumerico(&caja), 2500.25);
        QCOMPARE(ValorNumerico(QVariant()), 0.0);
        QCOMPARE(ValorNumerico(QVariant(3.25)), 3.25);
        QCOMPARE(ValorNumerico(QVariant(QStringLiteral("1,000"))), 1000.0);
    }

    // Each '#' in the mask takes one digit and the separators go between the groups. A code may
    // end only where a group ends: "1101" under "#.#.##.###" fills 1, 1 and 01, giving "1.1.01".
    // "12" under "#.##" ends inside a group and "1234" has a digit left over, so both give
    // "Error".
    void formatoCuenta_data()
    {
        QTest::addColumn<QString>("mascara");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("completa") << "#.##" << "123" << "1.23";
        QTest::newRow("para en separador") << "#.##" << "1" << "1";
        QTest::newRow("incompleta") << "#.##" << "12" << "Error";
        QTest::newRow("larga") << "#.##" << "1234" << "Error";
        QTest::newRow("mascara vacia") << "" << "123" << "";
        QTest::newRow("separador final") << "#.##." << "123" << "1.23";
        QTest::newRow("nivel intermedio") << "#.#.##.###" << "1101" << "1.1.01";
        QTest::newRow("cuenta completa") << "#.#.##.###" << "1101001" << "1.1.01.001";
        QTest::newRow("corta en grupo") << "#-##-###" << "12" << "Error";
    }
    void formatoCuenta()
    {
        QFETCH(QString, mascara);
        QFETCH(QString, codigo);
        QFETCH(QString, esperado);
        QCOMPARE(FormatoCuenta(codigo, mascara), esperado);
        // This sets the mask in the shared application state that the one-argument overload reads,
        // and the last row's mask stays set after the test.
        App().FormatoCuentas = mascara;
        QCOMPARE(FormatoCuenta(codigo), esperado);
    }

    // Rellenar pads to the width, on the right with "D" and on the left with "I", after trimming
    // the blanks around the text (" 7 " gives "  7"). UltimoEspacio counts from 1: the last blank
    // of "ABC DEF G" is at index 7, so it gives 8, and 0 means no blank.
    void textos()
    {
        QCOMPARE(Rellenar(QStringLiteral("US"), 5, QStringLiteral("D")), QStringLiteral("US   "));
        QCOMPARE(Rellenar(QStringLiteral(" 7 "), 3, QStringLiteral("I")), QStringLiteral("  7"));
        QCOMPARE(Rellenar(QStringLiteral("GTQ"), 5, QStringLiteral("D")) + " - Quetzal", QStringLiteral("GTQ   - Quetzal"));
        QCOMPARE(UltimoEspacio(QStringLiteral("ABC DEF G")), 8);
        QCOMPARE(UltimoEspacio(QStringLiteral("ABC")), 0);
        QCOMPARE(UltimoEspacio(QString()), 0);
        QCOMPARE(SiNulo(QVariant(), QVariant(0)), QVariant(0));
        QCOMPARE(SiNulo(QVariant(QStringLiteral("x")), QVariant(0)), QVariant(QStringLiteral("x")));
    }

    // FechaConMes turns DD/MM/YYYY into DD-MMM-YYYY with the month in three capital letters. A
    // date that is not on the calendar, such as month 13 or 31 April, gives an empty text, while
    // 29 February of a leap year is kept.
    void fechaConMes_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("marzo") << "05/03/2024" << "05-MAR-2024";
        QTest::newRow("mes 13") << "31/13/2024" << "";
        QTest::newRow("31 de abril") << "31/04/2024" << "";
        QTest::newRow("bisiesto") << "29/02/2024" << "29-FEB-2024";
        QTest::newRow("vacio") << "" << "";
        QTest::newRow("diciembre") << "25/12/2025" << "25-DEC-2025";
    }
    void fechaConMes()
    {
        QFETCH(QString, texto);
        QFETCH(QString, esperado);
        QCOMPARE(FechaConMes(texto), esperado);
    }

    // An expected 0 means the filter cancelled the key; by the row names, 8, 13 and 27 are
    // backspace, Enter and Esc. SoloNumeros keeps digits, the point and those three keys.
    // SoloEnteros keeps only digits and backspace. The case filters map letters and the eñe pair,
    // but leave the accented codes and digits unchanged.
    void filtrosDeTeclas_data()
    {
        QTest::addColumn<QString>("filtro");
        QTest::addColumn<int>("tecla");
        QTest::addColumn<int>("esperada");
        QTest::newRow("numeros digito") << "SoloNumeros" << int('7') << int('7');
        QTest::newRow("numeros punto") << "SoloNumeros" << int('.') << int('.');
        QTest::newRow("numeros menos") << "SoloNumeros" << int('-') << 0;
        QTest::newRow("numeros coma") << "SoloNumeros" << int(',') << 0;
        QTest::newRow("numeros letra") << "SoloNumeros" << int('a') << 0;
        QTest::newRow("numeros retroceso") << "SoloNumeros" << 8 << 8;
        QTest::newRow("numeros enter") << "SoloNumeros" << 13 << 13;
        QTest::newRow("numeros esc") << "SoloNumeros" << 27 << 27;
        QTest::newRow("enteros digito") << "SoloEnteros" << int('0') << int('0');
        QTest::newRow("enteros punto") << "SoloEnteros" << int('.') << 0;
        QTest::newRow("enteros enter") << "SoloEnteros" << 13 << 0;
        QTest::newRow("enteros esc") << "SoloEnteros" << 27 << 0;
        QTest::newRow("enteros retroceso") << "SoloEnteros" << 8 << 8;
        QTest::newRow("mayusculas a") << "Mayusculas" << int('a') << int('A');
        QTest::newRow("mayusculas z") << "Mayusculas" << int('z') << int('Z');
        QTest::newRow("mayusculas enie") << "Mayusculas" << 241 << 209;
        QTest::newRow("mayusculas acento") << "Mayusculas" << 0xE1 << 0xE1;
        QTest::newRow("mayusculas digito") << "Mayusculas" << int('5') << int('5');
        QTest::newRow("minusculas A") << "Minusculas" << int('A') << int('a');
        QTest::newRow("minusculas enie") << "Minusculas" << 209 << 241;
        QTest::newRow("minusculas acento") << "Minusculas" << 0xC1 << 0xC1;
    }
    // Every filter rewrites the key it is given by reference. Only SoloNumeros also returns
    // whether the key was kept, which must agree with a nonzero expected key.
    void filtrosDeTeclas()
    {
        QFETCH(QString, filtro);
        QFETCH(int, tecla);
        QFETCH(int, esperada);
        if (filtro == "SoloNumeros") {
            const bool guardada = SoloNumeros(tecla);
            QCOMPARE(guardada, esperada != 0);
        } else if (filtro == "SoloEnteros") {
            SoloEnteros(tecla);
        } else if (filtro == "Mayusculas") {
            Mayusculas(tecla);
        } else {
            Minusculas(tecla);
        }
        QCOMPARE(tecla, esperada);
    }

    // UnSoloPunto returns the 1-based position of a point already in the text (3 for "12.5") or 0
    // when there is none. It cancels the key only when that key is a point and the text already
    // holds one.
    void unSoloPunto()
    {
        int tecla = '.';
        QCOMPARE(UnSoloPunto(QStringLiteral("12"), tecla), 0);
        QCOMPARE(tecla, int('.'));
        QCOMPARE(UnSoloPunto(QStringLiteral("12.5"), tecla), 3);
        QCOMPARE(tecla, 0);
        tecla = '9';
        QCOMPARE(UnSoloPunto(QStringLiteral("12.5"), tecla), 3);
        QCOMPARE(tecla, int('9'));
    }

    // Typing into real boxes: the filters change or cancel keys, pasted text passes unfiltered,
    // and a second point is refused even when the first one is inside the selected text.
    void cajasConFiltro()
    {
        QWidget ventana;
        auto* numero = new QLineEdit(&ventana);
        auto* entero = new QLineEdit(&ventana);
        auto* usuario = new QLineEdit(&ventana);
        auto* consulta = new QLineEdit(&ventana);
        FiltroTeclas::instalar(numero, FiltroTeclas::Tipo::Numeros);
        FiltroTeclas::instalar(entero, FiltroTeclas::Tipo::Enteros);
        FiltroTeclas::instalar(usuario, FiltroTeclas::Tipo::Minusculas);
        FiltroTeclas::instalar(consulta, FiltroTeclas::Tipo::Mayusculas);
        ventana.show();

        // The minus, comma and letter are cancelled and the second point is refused, leaving
        // "123.45".
        QTest::keyClicks(numero, QStringLiteral("-1,2a3.4.5"));
        QCOMPARE(numero->text(), QStringLiteral("123.45"));
        numero->setSelection(2, 3); // "3.4" selected
        // The selection covers the only point, yet the new point is still refused because the text
        // holds one.
        QTest::keyClick(numero, Qt::Key_Period);
        QCOMPARE(numero->text(), QStringLiteral("123.45"));
        // Backspace deletes the whole selection "3.4", leaving "125".
        QTest::keyClick(numero, Qt::Key_Backspace);
        QCOMPARE(numero->text(), QStringLiteral("125"));

        QTest::keyClicks(entero, QStringLiteral("4.2-x1"));
        QCOMPARE(entero->text(), QStringLiteral("421"));

        Teclear(usuario, QStringLiteral("CaJeRo Ñ"));
        QCOMPARE(usuario->text(), QStringLiteral("cajero ñ"));
        usuario->clear();
        // insert() sends no key events, so the lowercase filter does not touch pasted text.
        usuario->insert(QStringLiteral("PEGADO"));
        QCOMPARE(usuario->text(), QStringLiteral("PEGADO"));

        Teclear(consulta, QStringLiteral("peña é"));
        // The eñe is raised to upper case but the accented é is left as typed, as in the filter
        // rows above.
        QCOMPARE(consulta->text(), QStringLiteral("PEÑA é"));
    }

    // Enter moves to the next control and Esc to the previous one, both consumed; entering a
    // box selects its text; a button still takes Enter as a press.
    void convencionTeclado()
    {
        QWidget pantalla;
        auto* capa = new QVBoxLayout(&pantalla);
        auto* a = new QLineEdit(QStringLiteral("uno"), &pantalla);
        auto* b = new QLineEdit(QStringLiteral("dos"), &pantalla);
        auto* c = new QCheckBox(&pantalla);
        auto* boton = new QPushButton(QStringLiteral("Grabar"), &pantalla);
        for (QWidget* w : {static_cast<QWidget*>(a), static_cast<QWidget*>(b), static_cast<QWidget*>(c),
                           static_cast<QWidget*>(boton)})
            capa->addWidget(w);
        // Installed on the whole screen once its controls exist, so every control in it follows
        // the convention.
        ConvencionTeclado::instalar(&pantalla);
        int pulsado = 0;
        connect(boton, &QPushButton::clicked, [&] { ++pulsado; });
        bool enterLlegoALaCaja = false;
        connect(a, &QLineEdit::returnPressed, [&] { enterLlegoALaCaja = true; });
        pantalla.show();
        // Focus and key delivery need the window to be active; until then focusWidget() may be
        // null and the comparisons below would fail.
        QVERIFY(QTest::qWaitForWindowActive(&pantalla));
        a->setFocus();
        // Return is consumed when it moves the focus, so the box's own returnPressed never fires,
        // as checked on the next lines.
        QTest::keyClick(a, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), b);
        QVERIFY(!enterLlegoALaCaja);
        // The selection made on entering a box is polled with QTRY_COMPARE, because it may appear
        // only after the event loop runs.
        QTRY_COMPARE(b->selectedText(), QStringLiteral("dos"));
        // Keypad Enter acts like Return.
        QTest::keyClick(b, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(QApplication::focusWidget(), c);
        QTest::keyClick(c, Qt::Key_Escape);
        QCOMPARE(QApplication::focusWidget(), b);
        QTest::keyClick(b, Qt::Key_Escape);
        QCOMPARE(QApplication::focusWidget(), a);
        QTRY_COMPARE(a->selectedText(), QStringLiteral("uno"));
        boton->setFocus();
        // On a button, Return is passed through as a press, and the single click counted shows it
        // was handled once.
        QTest::keyClick(boton, Qt::Key_Return);
        QCOMPARE(pulsado, 1);
        // A box left keeps no highlighted text.
        QVERIFY(!a->hasSelectedText());
    }

    // A screen's function keys act on their release anywhere inside it, its focus hooks when a
    // control is entered; another window's keys are not the screen's.
    void teclasDeFuncionPorPantalla()
    {
        QWidget pantalla;
        auto* capa = new QVBoxLayout(&pantalla);
        auto* a = new QLineEdit(&pantalla);
        auto* b = new QLineEdit(&pantalla);
        capa->addWidget(a);
        capa->addWidget(b);
        // instalar returns the object on which the screen's function keys and focus hooks are
        // registered.
        auto* teclado = ConvencionTeclado::instalar(&pantalla);
        int f6 = 0;
        QWidget* entradaDesde = nullptr;
        int entradas = 0;
        teclado->alSoltar(Qt::Key_F6, [&] { ++f6; });
        // The hook receives the control that had the focus before, here the box that Tab left.
        teclado->alEntrar(b, [&](QWidget* antes) {
            ++entradas;
            entradaDesde = antes;
        });
        // A separate top-level window without the convention installed; its F6 must not reach the
        // screen's handler.
        QWidget otra;
        auto* ajena = new QLineEdit(&otra);
        // Constructing the layout with otra as parent makes it otra's layout, which otra.layout()
        // then returns.
        new QVBoxLayout(&otra);
        otra.layout()->addWidget(ajena);
        pantalla.show();
        QVERIFY(QTest::qWaitForWindowActive(&pantalla));
        a->setFocus();
        // Only the release fires the handler, so the press alone leaves the count at 0.
        QTest::keyPress(a, Qt::Key_F6);
        QCOMPARE(f6, 0);
        QTest::keyRelease(a, Qt::Key_F6);
        QCOMPARE(f6, 1);
        QTest::keyClick(a, Qt::Key_Tab);
        QCOMPARE(entradas, 1);
        QCOMPARE(entradaDesde, a);
        // keyClick sends both press and release, so the count rises by one, from a control other
        // than the first.
        QTest::keyClick(b, Qt::Key_F6);
        QCOMPARE(f6, 2);
        otra.show();
        QVERIFY(QTest::qWaitForWindowActive(&otra));
        ajena->setFocus();
        QTest::keyClick(ajena, Qt::Key_F6);
        QCOMPARE(f6, 2);
    }

    void mensajes()
    {
        // While this object exists, the two messages below are recorded in it and read back with
        // mensajes().
        DialogosPrueba dialogos;
        MensajeError(QStringLiteral("Ingrese el cliente"));
        MensajeInfo(QStringLiteral("Recibo grabado"));
        const auto m = dialogos.mensajes();
        QCOMPARE(m.size(), 2);
        QCOMPARE(m[0].titulo, QStringLiteral("Error"));
        QCOMPARE(m[0].texto, QStringLiteral("Ingrese el cliente"));
        QCOMPARE(m[0].icono, ServicioDialogos::Icono::Informacion);
        QCOMPARE(m[0].botones, int(ServicioDialogos::Ok));
        QCOMPARE(m[1].titulo, QStringLiteral("Info"));
    }
};

// The moc include is needed because the Q_OBJECT class is defined in this .cpp. QTEST_MAIN creates
// the application object that these widget tests require.
QTEST_MAIN(TstRutinas)
#include "tst_rutinas.moc"
