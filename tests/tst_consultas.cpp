// The lookup dialogs: each kind's command and columns, each way of handing the choice back,
// and closing without a choice.
#include "DialogosPrueba.h"
#include "Pruebas.h"
#include "ServidorPrueba.h"
#include "app/AppState.h"
#include "kit/Controles.h"
#include "kit/Grilla.h"
#include "kit/zConsultas.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

// Test suite for the lookup dialogs. Each test first calls pedir to set the shared AppState
// routing, then calls abrir to open the dialog by name. Every test finds the dialog's result in
// the caller's widgets, which init rebuilds before each test.
class TstConsultas : public QObject {
    Q_OBJECT
    std::unique_ptr<ServidorPrueba> srv;
    // Stands in for the form that asks for a lookup. The three destination widgets are its
    // children, and tests check that the dialog enables it again when it closes.
    QWidget* llamadora = nullptr;
    QLineEdit* codigo = nullptr;
    QLineEdit* nombre = nullptr;
    QLabel* etiqueta = nullptr;
    // Counts textChanged on codigo since init, so a value of 0 shows that a closed or empty lookup
    // never wrote into the code box.
    int cambiosCodigo = 0;

    // Fills the AppState fields the lookup reads: its kind, its mode, the caller and where to
    // write. DestinoCuenta also points at codigo, so the accounts dialog writes into the same box
    // as the others. Disabling the caller here lets tests see the dialog enable it again.
    void pedir(int tipo, const QString& modo)
    {
        AppState& app = App();
        app.ConsultaTipo = tipo;
        app.ConsultaModo = modo;
        app.FormaLlamadora = llamadora;
        app.DestinoCodigo = codigo;
        app.DestinoNombre = nombre;
        app.DestinoEtiqueta = etiqueta;
        app.DestinoCuenta = codigo;
        llamadora->setEnabled(false);
    }
    // Opens the dialog through AbrirConsulta by its name. The static_cast means T must be the
    // class of that dialog. Waiting until it is active makes later key events reach it.
    template <class T>
    T* abrir(const QString& dialogo)
    {
        auto* d = static_cast<T*>(AbrirConsulta(dialogo));
        FALLAR_SI_NO(QTest::qWaitForWindowActive(d), "the lookup did not become active");
        return d;
    }
    // Gives the box focus before typing so the keys land in it; Return then runs the search.
    void buscar(QLineEdit* consulta, const QString& texto)
    {
        consulta->setFocus();
        Teclear(consulta, texto);
        QTest::keyClick(consulta, Qt::Key_Return);
    }

private slots:
    // Resets the global AppState and builds a fresh server, so nothing from a previous test
    // reaches this one.
    void init()
    {
        App() = AppState{};
        srv = std::make_unique<ServidorPrueba>();
        // The second client's name contains Ñ, which lets clientesEnLista check that upper-casing
        // keeps it.
        srv->sistema(QStringLiteral(
            "INSERT INTO CLIENTES (CODIGO, NOMBRE, NIT) VALUES ('00001', 'TIENDA LA ESQUINA', '1234567-8');"
            "INSERT INTO CLIENTES (CODIGO, NOMBRE, NIT) VALUES ('00002', 'ABARROTERIA PEÑA', '555-1');"
            "INSERT INTO FESV_CODIGOS_POSTALES VALUES ('0101', 'AHUACHAPAN', 'AHUACHAPAN');"
            "INSERT INTO CXC_TRANSACCIONES (CODIGO, DESCRIPCION, IdMoneda, TIPO2) VALUES ('FA', 'FACTURAS SERIE A', 'GTQ', 'F');"));
        srv->empresa(QStringLiteral(
            "INSERT INTO VENDEDORES (IdVendedor, Nombre) VALUES ('V01', 'Pedro Alvarado');"
            "INSERT INTO ContaCuentas (IdCuenta, Cuenta, TipoCuenta) VALUES ('1101', 'Caja General', 'Activo');"
            "INSERT INTO ContaCuentas (IdCuenta, Cuenta, TipoCuenta) VALUES ('110201', 'Bancos', 'Activo');"));
        // Mask for account codes. cuentasContables expects 1101 to come out as "1.1.01", and the
        // six-digit 110201 to come out as "Error".
        App().FormatoCuentas = QStringLiteral("#.#.##");
        llamadora = new QWidget;
        auto* capa = new QVBoxLayout(llamadora);
        codigo = new QLineEdit(llamadora);
        nombre = new QLineEdit(llamadora);
        etiqueta = new QLabel(llamadora);
        capa->addWidget(codigo);
        capa->addWidget(nombre);
        capa->addWidget(etiqueta);
        cambiosCodigo = 0;
        // Counts every change of the code box while the test runs.
        connect(codigo, &QLineEdit::textChanged, [this] { ++cambiosCodigo; });
        llamadora->show();
    }
    void cleanup()
    {
        CerrarVentanas();
        srv.reset();
    }

    // Clients by name, searched in upper case; Enter in the list hands back code and name.
    void clientesEnLista_data()
    {
        // The lower-case "lbl" row checks that the mode is matched regardless of case.
        QTest::addColumn<QString>("modo");
        QTest::newRow("TXT") << "TXT";
        QTest::newRow("LBL en minusculas") << "lbl";
    }
    void clientesEnLista()
    {
        QFETCH(QString, modo);
        // Kind 9 means clients in zConsultas; in zConsultas2 the same 9 means postal codes, as
        // tiposDeLaGrilla shows.
        pedir(9, modo);
        auto* d = abrir<zConsultas>(QStringLiteral("zConsultas"));
        QVERIFY(!llamadora->isEnabled());
        QCOMPARE(d->lvData->headerItem()->text(2), QStringLiteral("NIT"));
        // Typed in lower case; the command carries 'PEÑA', so this dialog upper-cases the text, Ñ
        // included.
        buscar(d->Consulta, QStringLiteral("peña"));
        QCOMPARE(srv->comandos().last(), QStringLiteral("Exec zevGetClientesI @Opcion = 'A', @Consulta = 'PEÑA'"));
        QCOMPARE(d->lvData->cantidad(), 1);
        QCOMPARE(d->lvData->elemento(0)->text(2), QStringLiteral("555-1"));
        // A key release, not a click: Down moves the focus from the search box into the list.
        QTest::keyRelease(d->Consulta, Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), d->lvData);
        QTest::keyClick(d->lvData, Qt::Key_Return);
        // QTRY because the dialog may close after the key event returns.
        QTRY_VERIFY(!VentanaVisible<zConsultas>());
        QCOMPARE(codigo->text(), QStringLiteral("00002"));
        // TXT puts the name in nombre, while LBL (any case) puts it in etiqueta; the other widget
        // stays empty.
        if (modo == QLatin1String("TXT")) {
            QCOMPARE(nombre->text(), QStringLiteral("ABARROTERIA PEÑA"));
            QVERIFY(etiqueta->text().isEmpty());
        } else {
            QCOMPARE(etiqueta->text(), QStringLiteral("ABARROTERIA PEÑA"));
            QVERIFY(nombre->text().isEmpty());
        }
        QVERIFY(llamadora->isEnabled());
    }

    // Esc or the close box writes nothing and still gives the caller back; an empty search
    // sends an empty filter.
    void cerrarSinElegir()
    {
        pedir(9, QStringLiteral("TXT"));
        auto* d = abrir<zConsultas>(QStringLiteral("zConsultas"));
        // Return on an empty box still searches: the filter is '' and both seeded clients come
        // back.
        QTest::keyClick(d->Consulta, Qt::Key_Return);
        QCOMPARE(srv->comandos().last(), QStringLiteral("Exec zevGetClientesI @Opcion = 'A', @Consulta = ''"));
        QCOMPARE(d->lvData->cantidad(), 2);
        QTest::keyClick(d->Consulta, Qt::Key_Escape);
        QTRY_VERIFY(!VentanaVisible<zConsultas>());
        QCOMPARE(cambiosCodigo, 0);
        QVERIFY(llamadora->isEnabled());

        // Same check with the grid dialog, closed with close(), as the window's close box would.
        pedir(5, QStringLiteral("TEXT0"));
        auto* d2 = abrir<zConsultas2>(QStringLiteral("zConsultas2"));
        buscar(d2->Consulta, QStringLiteral("tienda"));
        d2->close();
        QCOMPARE(cambiosCodigo, 0);
        QVERIFY(llamadora->isEnabled());
    }

    // Each kind of the grid dialog: its command (the text as typed) and its columns; TEXT0
    // writes column 1, TAG2 keeps column 1 in the tag and shows column 3.
    void tiposDeLaGrilla_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("modo");
        QTest::addColumn<QString>("busca");
        QTest::addColumn<QString>("comando");
        QTest::addColumn<QStringList>("encabezados");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("tag");
        // TAG2 with headers Codigo, NIT, Nombre: the box shows column 3 (Nombre) and its "tag"
        // property keeps column 1 (00001).
        QTest::newRow("clientes TAG2") << 5 << "TAG2" << "tienda" << "Exec zevGetClientes @Opcion='04', @Consulta='tienda'"
                                       << QStringList{"Codigo", "NIT", "Nombre"} << "TIENDA LA ESQUINA" << "00001";
        // Here the command keeps 'tienda' as typed, unlike zConsultas, which upper-cases.
        QTest::newRow("clientes TEXT0") << 5 << "TEXT0" << "tienda" << "Exec zevGetClientes @Opcion='04', @Consulta='tienda'"
                                        << QStringList{"Codigo", "NIT", "Nombre"} << "00001" << "";
        QTest::newRow("codigos postales") << 9 << "TEXT0" << "ahua" << "Exec zevGetFESalvador @Opcion=3, @Consulta='ahua'"
                                          << QStringList{"Codigo", "Departamento", "Municipio"} << "0101" << "";
        QTest::newRow("series") << 14 << "TEXT0" << "FA" << "Exec zevGetCCFacturas @Opcion=1, @Consulta='FA'"
                                << QStringList{"Serie", "Descripcion"} << "FA" << "";
        QTest::newRow("vendedores") << 15 << "TEXT0" << "pedro" << "Exec zevGetVendedores @Opcion='B', @Consulta='pedro'"
                                    << QStringList{"Codigo", "Vendedor"} << "V01" << "";
    }
    void tiposDeLaGrilla()
    {
        QFETCH(int, tipo);
        QFETCH(QString, modo);
        QFETCH(QString, busca);
        QFETCH(QString, comando);
        QFETCH(QStringList, encabezados);
        QFETCH(QString, texto);
        QFETCH(QString, tag);
        pedir(tipo, modo);
        auto* d = abrir<zConsultas2>(QStringLiteral("zConsultas2"));
        // Every column after the last header must be hidden. For "series", with two headers,
        // columns 3 to 5 are hidden.
        for (int c = 1; c <= 5; ++c) {
            QCOMPARE(d->vsData->columnaOculta(c), c > encabezados.size());
            if (c <= encabezados.size())
                QCOMPARE(d->vsData->encabezado(c), encabezados[c - 1]);
        }
        buscar(d->Consulta, busca);
        QCOMPARE(srv->comandos().last(), comando);
        // Two rows means the header row plus the one match.
        QCOMPARE(d->vsData->filas(), 2);
        QTest::keyRelease(d->Consulta, Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), d->vsData);
        QTest::keyClick(d->vsData, Qt::Key_Return);
        QTRY_VERIFY(!VentanaVisible<zConsultas2>());
        QCOMPARE(codigo->text(), texto);
        QCOMPARE(codigo->property("tag").toString(), tag);
        QVERIFY(llamadora->isEnabled());
        // Only TEXT0 rows check that the focus goes back to the code box.
        if (modo == QLatin1String("TEXT0"))
            QTRY_COMPARE(QApplication::focusWidget(), codigo);
    }

    // Ledger accounts: all listed at once, laid out with the company's mask (or "Error"),
    // filtered as typed, and handed back formatted.
    void cuentasContables()
    {
        pedir(1, QStringLiteral("med"));
        llamadora->setEnabled(true); // this dialog leaves the caller as it is
        auto* d = abrir<zCuentasConta>(QStringLiteral("zCuentasConta"));
        // The dialog sends the list command as it opens, with an empty @Cuenta, before anything is
        // typed.
        QCOMPARE(srv->comandos().last(), QStringLiteral("Exec zevGetContaCuentas @Opcion='03', @Cuenta=''"));
        // Three rows: the header plus the two seeded accounts.
        QCOMPARE(d->vsData->filas(), 3);
        QCOMPARE(d->vsData->texto(1, 1), QStringLiteral("1.1.01"));
        QCOMPARE(d->vsData->texto(2, 1), QStringLiteral("Error"));
        QCOMPARE(d->vsData->texto(1, 3), QStringLiteral("Activo"));
        // The filter is sent as typed and leaves one account: the header plus Caja General.
        buscar(d->txtFiltro, QStringLiteral("Caja"));
        QCOMPARE(srv->comandos().last(), QStringLiteral("Exec zevGetContaCuentas @Opcion='03', @Cuenta='Caja'"));
        QCOMPARE(d->vsData->filas(), 2);
        // In this dialog Down selects row 1 of the grid; the test checks the current row rather
        // than the focus.
        QTest::keyRelease(d->txtFiltro, Qt::Key_Down);
        QCOMPARE(d->vsData->filaActual(), 1);
        QTest::keyClick(d->vsData, Qt::Key_Return);
        QTRY_VERIFY(!VentanaVisible<zCuentasConta>());
        QCOMPARE(codigo->text(), QStringLiteral("1.1.01"));
    }

    // A search with no match leaves only the header row. Calling Elegir directly must then keep
    // the dialog open and write nothing.
    void eleccionSinFilasNoHaceNada()
    {
        pedir(15, QStringLiteral("TEXT0"));
        auto* d = abrir<zConsultas2>(QStringLiteral("zConsultas2"));
        buscar(d->Consulta, QStringLiteral("nadie"));
        QCOMPARE(d->vsData->filas(), 1);
        d->Elegir();
        QVERIFY(d->isVisible());
        QCOMPARE(cambiosCodigo, 0);
    }
};

// Runs the suite under a QApplication.
QTEST_MAIN(TstConsultas)
#include "tst_consultas.moc"
