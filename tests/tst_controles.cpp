// The screen toolkit: drop-down with hidden code, grid, masked date, validation, lookups,
// screen chains and the shared pictures.
#include "kit/RutinasPantalla.h"
#include "DialogosPrueba.h"
#include "Pruebas.h"
#include "app/AppState.h"
#include "kit/ComboMultiple.h"
#include "kit/Controles.h"
#include "data/DbGateway.h"
#include "kit/Grilla.h"
#include "data/HojaLectura.h"
#include "kit/Pantallas.h"
#include "data/Rutinas.h"
#include "kit/zCommon.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

// Each private slot is a separate Qt Test case. QTEST_MAIN runs them in declaration order on one
// application, and each case builds its own widgets.
class TstControles : public QObject {
    Q_OBJECT
private slots:
    // A row is split on ';': field 0 is the shown text and field 1 is the hidden tag. Later fields
    // are read with columna(n), counted from 0, so in "Dolares;USD;extra;mas" column 3 is "mas".
    // Adding rows selects none, so the text and tag start empty and filaElegida() is -1.
    void comboConCodigoOculto()
    {
        ComboMultiple combo;
        combo.agregarFila(QStringLiteral("Quetzales;GTQ"));
        combo.agregarFila(QStringLiteral("Dolares;USD;extra;mas"));
        combo.agregarFila(QStringLiteral("Sin codigo"));
        QCOMPARE(combo.count(), 3);
        QCOMPARE(combo.texto(), QString());
        QCOMPARE(combo.tag(), QString());
        QCOMPARE(combo.filaElegida(), -1);
        QSignalSpy elegido(&combo, &ComboMultiple::elegido);
        combo.show();
        combo.setFocus();
        // From no selection, Down picks row 0 and emits elegido exactly once.
        QTest::keyClick(&combo, Qt::Key_Down);
        QCOMPARE(elegido.count(), 1);
        QCOMPARE(combo.texto(), QStringLiteral("Quetzales"));
        QCOMPARE(combo.tag(), QStringLiteral("GTQ"));
        combo.elegirFila(1);
        QCOMPARE(combo.tag(), QStringLiteral("USD"));
        QCOMPARE(combo.columna(3), QStringLiteral("mas"));
        // "Sin codigo" has no ';', so choosing it leaves the tag empty.
        combo.elegirFila(2);
        QCOMPARE(combo.tag(), QString());
        // A stored record shows its own text and code, listed or not.
        combo.setTexto(QStringLiteral("Concepto antiguo"));
        combo.setTag(QStringLiteral("77"));
        QCOMPARE(combo.texto(), QStringLiteral("Concepto antiguo"));
        QCOMPARE(combo.tag(), QStringLiteral("77"));
        // limpiar drops the rows as well as the current text and tag.
        combo.limpiar();
        QCOMPARE(combo.count(), 0);
        QCOMPARE(combo.texto(), QString());
        QCOMPARE(combo.tag(), QString());
    }

    void grillaFilasYColumnas()
    {
        // Row 0 is the header row, so an empty grid reports one row and the first added row is row
        // 1. Headers and added values start at column 1, and column 0 stays blank.
        Grilla g;
        g.setColumnas(4);
        g.setEncabezados({QStringLiteral("IdMoneda"), QStringLiteral("Moneda"), QStringLiteral("Valor")});
        g.setFormatoColumna(3, QStringLiteral("##,##0.00"));
        g.setColumnaOculta(1, true);
        QCOMPARE(g.filas(), 1);
        QVERIFY(!g.haySeleccion());
        QCOMPARE(g.texto(0, 2), QStringLiteral("Moneda"));
        const int f = g.agregarFila({QStringLiteral("GTQ"), QStringLiteral("Quetzal")});
        QCOMPARE(f, 1);
        // setValor keeps the number (valor() gives 1234.5), while texto() shows it under the
        // column's format, "##,##0.00" giving "1,234.50".
        g.setValor(f, 3, 1234.5);
        QCOMPARE(g.texto(1, 3), QStringLiteral("1,234.50"));
        QCOMPARE(g.valor(1, 3), 1234.5);
        QCOMPARE(g.texto(1, 0), QString());
        g.agregarFila({QStringLiteral("USD"), QStringLiteral("Dolar"), QStringLiteral("7.50")});
        QCOMPARE(g.filas(), 3);
        QVERIFY(g.columnaOculta(1));
        g.setFilaActual(2);
        QVERIFY(g.haySeleccion());
        QCOMPARE(g.filaActual(), 2);
        // Deleting row 1 moves the USD row up into row 1.
        g.eliminarFila(1);
        QCOMPARE(g.filas(), 2);
        QCOMPARE(g.texto(1, 1), QStringLiteral("USD"));
        // The block covers rows 0..1 and columns 1..3, header included. Cells are joined by tabs
        // and rows by newlines.
        QCOMPARE(g.copiarBloque(0, 1, 1, 3), QStringLiteral("IdMoneda\tMoneda\tValor\nUSD\tDolar\t7.50"));
        // limpiar keeps the header row and clears the selection.
        g.limpiar();
        QCOMPARE(g.filas(), 1);
        QVERIFY(!g.haySeleccion());
        QCOMPARE(g.texto(5, 1), QString()); // outside the grid reads empty
    }

    // Only the named columns can be edited; the hooks see the grid's row numbers and the
    // "before" hook can refuse.
    void grillaEdicion()
    {
        Grilla g;
        g.setColumnas(4);
        g.agregarFila({QStringLiteral("F-1"), QStringLiteral("100.00"), QString()});
        g.agregarFila({QStringLiteral("F-2"), QStringLiteral("50.00"), QString()});
        // Column 3 becomes a checkbox column. The before-hook refuses every edit on row 2.
        g.setColumnaCasilla(3);
        g.setColumnasEditables({2, 3});
        QList<QPair<int, int>> antes, despues;
        g.setAntesDeEditar([&](int f, int c) { antes.append({f, c}); return f != 2; });
        g.setDespuesDeEditar([&](int f, int c) { despues.append({f, c}); });
        auto* m = g.modelo();
        // The model has no header row, so model row r is grid row r + 1. Index (0,2) is grid row
        // 1, column 2. Column 0 can't be selected.
        QVERIFY(!(m->flags(m->index(0, 1)) & Qt::ItemIsEditable));
        QVERIFY(m->flags(m->index(0, 2)) & Qt::ItemIsEditable);
        QVERIFY(m->flags(m->index(0, 3)) & Qt::ItemIsUserCheckable);
        QVERIFY(!(m->flags(m->index(0, 0)) & Qt::ItemIsSelectable));

        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        // This puts the current cell on row 1, column 2, so F2 opens its editor.
        g.setFilaActual(1, 2);
        QTest::keyClick(&g, Qt::Key_F2);
        QWidget* editor = QApplication::focusWidget();
        QVERIFY(editor && editor != &g);
        // Ctrl+A selects the old "100.00" so the typed text replaces it instead of being appended.
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, QStringLiteral("75.25"));
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE(g.texto(1, 2), QStringLiteral("75.25"));
        QCOMPARE(despues, (QList<QPair<int, int>>{{1, 2}}));

        // Model row 1 is grid row 2, which the before-hook refuses. setData fails and "50.00"
        // stays.
        QVERIFY(!m->setData(m->index(1, 2), QStringLiteral("1"), Qt::EditRole));
        QCOMPARE(g.texto(2, 2), QStringLiteral("50.00"));
        // Checking model (0,3) marks grid row 1, column 3.
        QVERIFY(m->setData(m->index(0, 3), int(Qt::Checked), Qt::CheckStateRole));
        QVERIFY(g.marcada(1, 3));
        // The count includes the refused write on row 2 as well as the accepted edits.
        QCOMPARE(antes.size(), 3);
    }

    // Binding a large result fills at once and the grid reads it back by row and column.
    void grillaVinculaResultado()
    {
        // The result's columns land from grid column 1, under the header row. So 100000 rows give
        // filas() 100001, and row 100000 holds i = 99999: "C99999" and 99999 × 1.5 = 149998.5,
        // shown as "149,998.50".
        TablaDatos datos;
        datos.columnas = {QStringLiteral("Codigo"), QStringLiteral("Saldo")};
        for (int i = 0; i < 100000; ++i)
            datos.filas.append({QVariant(QStringLiteral("C%1").arg(i)), QVariant(i * 1.5)});
        Grilla g;
        // The format is set before vincular and still applies to the bound values.
        g.setFormatoColumna(2, QStringLiteral("##,##0.00"));
        g.vincular(datos);
        QCOMPARE(g.filas(), 100001);
        QCOMPARE(g.encabezado(1), QStringLiteral("Codigo"));
        QCOMPARE(g.texto(100000, 1), QStringLiteral("C99999"));
        QCOMPARE(g.texto(100000, 2), QStringLiteral("149,998.50"));
        g.ajustarColumnas();
        QVERIFY(g.columnWidth(2) > 20);
    }

    // A grid saved as a workbook reads back cell for cell: header row, column 0 blank,
    // amounts as numbers under their format, codes with leading zeros as text.
    void grillaALibro()
    {
        // With no setColumnas, the four headers fill columns 1..4. In the workbook, grid row r and
        // column c become sheet cell (r+1, c+1). So libro (2,3) is grid (1,2), and the checked box
        // at grid (1,4) is read as 1 at (2,5).
        Grilla g;
        g.setEncabezados({QStringLiteral("Codigo"), QStringLiteral("Saldo"), QStringLiteral("Oculta"), QStringLiteral("Marca")});
        g.setFormatoColumna(2, QStringLiteral("##,##0.00"));
        g.setColumnaOculta(3, true);
        g.setColumnaCasilla(4);
        // "00125" is checked back as text, keeping its leading zeros.
        const int f = g.agregarFila({QStringLiteral("00125")});
        g.setValor(f, 2, 1234.5);
        g.setMarcada(f, 4, true);
        QTemporaryDir dir;
        const QString ruta = dir.filePath(QStringLiteral("grilla.xlsx"));
        QString error;
        QVERIFY2(g.guardarLibro(ruta, &error), qPrintable(error));
        LibroXlsx libro(ruta);
        QCOMPARE(libro.texto(1, 2), QStringLiteral("Codigo"));
        QVERIFY(libro.vacia(2, 1));
        QCOMPARE(libro.texto(2, 2), QStringLiteral("00125"));
        QCOMPARE(libro.real(2, 3), 1234.5);
        QCOMPARE(libro.texto(2, 3), QStringLiteral("1,234.50"));
        QCOMPARE(libro.entero(2, 5), qint64(1));
        // tablaHoja carries the hidden flags and formats keyed by grid column.
        const TablaHoja t = g.tablaHoja();
        QVERIFY(t.ocultas.value(3));
        QCOMPARE(t.formatos.value(2), QStringLiteral("##,##0.00"));
    }

    void grillaColores()
    {
        Grilla g;
        g.setColumnas(3);
        g.agregarFila({QStringLiteral("a"), QStringLiteral("b")});
        // setColorFila colours every cell of the row. The model returns it as the background of
        // index (0,1), which is grid row 1.
        g.setColorFila(1, Qt::yellow);
        QCOMPARE(g.colorCelda(1, 2), QColor(Qt::yellow));
        QCOMPARE(g.modelo()->data(g.modelo()->index(0, 1), Qt::BackgroundRole).value<QColor>(), QColor(Qt::yellow));
    }

    void fechaConMascara()
    {
        // The digits are day, month, year. An empty mask shows underscores and gives an invalid
        // date.
        FechaMascara f;
        QCOMPARE(f.textoMascara(), QStringLiteral("__-__-____"));
        QVERIFY(f.vacia());
        QVERIFY(!f.fecha().isValid());
        f.setDigitos(QStringLiteral("05032024"));
        QCOMPARE(f.textoMascara(), QStringLiteral("05-03-2024"));
        QCOMPARE(f.fecha(), QDate(2024, 3, 5));
        // All the digits are filled, but 31 February makes fecha() invalid.
        f.setDigitos(QStringLiteral("31022024"));
        QVERIFY(!f.fecha().isValid());
        f.limpiar();
        f.show();
        f.setFocus();
        // This moves the cursor to the first slot so typing fills from the day.
        f.home(false);
        // The 'a' is dropped and only digits fill the mask. 2024 is a leap year, so 29-02-2024 is
        // a valid date.
        QTest::keyClicks(&f, QStringLiteral("29a022024"));
        QCOMPARE(f.textoMascara(), QStringLiteral("29-02-2024"));
        QCOMPARE(f.fecha(), QDate(2024, 2, 29));
        // An invalid date empties the mask.
        f.setFecha(QDate());
        QVERIFY(f.vacia());
    }

    // A failed rule keeps the focus in its box and the press that took it away does not act;
    // a control marked free can always be used.
    void validacionAlSalir()
    {
        // dialogos keeps the last message shown, so MensajeError's text can be compared.
        DialogosPrueba dialogos;
        QWidget pantalla;
        auto* capa = new QVBoxLayout(&pantalla);
        auto* codigo = new QLineEdit(&pantalla);
        auto* otra = new QLineEdit(&pantalla);
        auto* grabar = new QPushButton(QStringLiteral("Grabar"), &pantalla);
        auto* salida = new QPushButton(QStringLiteral("Salida"), &pantalla);
        for (QWidget* w : std::initializer_list<QWidget*>{codigo, otra, grabar, salida})
            capa->addWidget(w);
        // A rule tied to codigo runs when the focus tries to leave it. Returning false keeps the
        // focus there.
        auto* v = Validacion::instalar(&pantalla);
        int veces = 0;
        v->regla(codigo, [&] {
            ++veces;
            if (codigo->text() == QLatin1String("ok"))
                return true;
            MensajeError(QStringLiteral("Codigo no valido"));
            return false;
        });
        v->sinValidar(salida);
        int grabados = 0, salidas = 0;
        connect(grabar, &QPushButton::clicked, [&] { ++grabados; });
        connect(salida, &QPushButton::clicked, [&] { ++salidas; });
        pantalla.show();
        QVERIFY(QTest::qWaitForWindowActive(&pantalla));
        codigo->setFocus();

        // Tab runs the rule once. It fails, shows its message, and the focus comes back to codigo.
        QTest::keyClick(codigo, Qt::Key_Tab);
        QCOMPARE(veces, 1);
        QCOMPARE(dialogos.ultimoMensaje(), QStringLiteral("Codigo no valido"));
        QTRY_COMPARE(QApplication::focusWidget(), codigo);

        // The click on Grabar runs the rule a second time. Because the rule fails, clicked never
        // fires.
        QTest::mouseClick(grabar, Qt::LeftButton);
        QCOMPARE(veces, 2);
        QCOMPARE(grabados, 0);
        QTRY_COMPARE(QApplication::focusWidget(), codigo);

        // salida was marked with sinValidar, so its click acts and the rule is not run (veces
        // stays 2).
        QTest::mouseClick(salida, Qt::LeftButton);
        QCOMPARE(salidas, 1);
        QCOMPARE(veces, 2);

        codigo->setFocus();
        codigo->setText(QStringLiteral("ok"));
        // With "ok" the rule passes, so the same click now reaches Grabar.
        QTest::mouseClick(grabar, Qt::LeftButton);
        QCOMPARE(grabados, 1);
        QCOMPARE(veces, 3);
    }

    void consultaConDobleClicOF1()
    {
        QLineEdit caja;
        int abiertas = 0;
        // The callback fires on a double-click and on the release of F1.
        AlPedirConsulta(&caja, [&] { ++abiertas; });
        caja.show();
        QTest::mouseDClick(&caja, Qt::LeftButton);
        QCOMPARE(abiertas, 1);
        QTest::keyPress(&caja, Qt::Key_F1);
        QCOMPARE(abiertas, 1); // on release, not on press
        QTest::keyRelease(&caja, Qt::Key_F1);
        QCOMPARE(abiertas, 2);
    }

    void pantallasEncadenadas()
    {
        QWidget llamadora;
        auto* caja = new QLineEdit(&llamadora);
        llamadora.show();
        // WA_DeleteOnClose makes close() delete the window.
        auto* abierta = new QWidget;
        abierta->setAttribute(Qt::WA_DeleteOnClose);
        // This disables the calling box and shows the opened window. Closing that window
        // re-enables the box, and QTRY waits for that.
        AbrirEncadenada(caja, abierta);
        QVERIFY(!caja->isEnabled());
        QVERIFY(abierta->isVisible());
        abierta->close();
        QTRY_VERIFY(caja->isEnabled());
    }

    void imagenesCompartidas()
    {
        // Resetting App() to a default AppState gives a fresh shared picture list.
        App() = AppState{};
        ListaIconos& lista = Comun().ListaDeIconos;
        // Pictures are numbered 1..26. Any index past the end reads as a null pixmap until one is
        // put there.
        QCOMPARE(lista.cantidad(), 26);
        for (int i = 1; i <= 26; ++i)
            QVERIFY(!lista.imagen(i).isNull());
        QVERIFY(lista.imagen(1).toImage() != lista.imagen(2).toImage());
        QVERIFY(lista.imagen(27).isNull());
        const QImage decodificada = zCommon::DecodificarImagen(ImagenPng(QSize(40, 20), Qt::red));
        QCOMPARE(decodificada.size(), QSize(40, 20));
        // poner stores the picture under both the index and the key, so it can be looked up by
        // "OX".
        lista.poner(27, QPixmap::fromImage(decodificada), QStringLiteral("OX"));
        QCOMPARE(lista.imagen(QStringLiteral("OX")).size(), QSize(40, 20));
        // Bytes that are not an image decode to a null QImage.
        QVERIFY(zCommon::DecodificarImagen(QByteArray("no es una imagen")).isNull());
    }
};

// QTEST_MAIN builds the application and runs every slot. The .moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TstControles)
#include "tst_controles.moc"
