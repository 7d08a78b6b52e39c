// Invoice counter-receipts as the receivables staff works them: the filter dialog with its
// defaults, checks and lookups, kept between filters; the list; the counter-receipt number and
// payment date typed in the grid and stored one by one; the workbook download; leaving.
#include "DialogosPrueba.h"
#include "Pruebas.h"
#include "ServidorPrueba.h"
#include "app/AppState.h"
#include "collections/frmMov_FacturasContraFiltro.h"
#include "collections/frmMov_FacturasContrasenas.h"
#include "data/HojaLectura.h"
#include "kit/ComboMultiple.h"
#include "kit/Controles.h"
#include "kit/Grilla.h"
#include "kit/zConsultas.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {

using Col = frmMov_FacturasContrasenas::Col;

// The first day of the workstation's month: the filter's first date, and the date of the
// invoices it lists by default.
QDate Primero()
{
    // Built from the current date each time it is called, so every expected value follows the
    // workstation clock.
    const QDate hoy = QDate::currentDate();
    return QDate(hoy.year(), hoy.month(), 1);
}

// The three date formats the tests compare with. Comando is for commands and the database, Celda
// for grid cells, Digitos for typing into masked boxes. For example, 15 March 2024 becomes
// "2024-03-15", "15-03-2024" and "15032024".
QString Comando(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }
QString Celda(const QDate& d) { return d.toString(QStringLiteral("dd-MM-yyyy")); }
QString Digitos(const QDate& d) { return d.toString(QStringLiteral("ddMMyyyy")); }

// Quetzales and dollars; the invoice series FA and FD; clients 00001 and 00002 and the group's
// company 00009; salespeople V01 and V02. This month: FA-1 of 00001 (1,000.00 open, counter-
// receipt 5501 to be paid 35 days after the 1st), FA-2 of 00002 (500.00, paid), FA-3 of 00009;
// FA-4 of 00001 from last month.
void Sembrar(const ServidorPrueba& srv)
{
    // Every date is relative to Primero, so the seed always falls in the current month. %1 is the
    // 1st, %2 the 1st plus 30 days, %3 plus 35 days and %4 minus 5 days.
    const QDate p = Primero();
    srv.sistema(QStringLiteral(
        "INSERT INTO CXC_TRANSACCIONES (CODIGO, DESCRIPCION, Tipo, IdMoneda, TIPO2) VALUES "
        "('FA', 'Factura Cambiaria', 'C', 'GTQ', 'F'), ('FD', 'Factura en Dolares', 'C', 'USD', 'F');"
        "INSERT INTO CLIENTES (CODIGO, NOMBRE, IDVENDEDOR, INTERNO) VALUES "
        "('00001', 'TIENDA LA ESQUINA', 'V01', 0), ('00002', 'FERRETERIA EL SOL', 'V02', 0), "
        "('00009', 'DISTRIBUIDORA HERMANA', 'V01', 1);"));
    // With the default filter, FA-3 belongs to an internal client (INTERNO 1) and FA-4 is dated
    // last month. The list therefore shows only FA-1 and FA-2, which is three grid rows with the
    // header.
    srv.empresa(QStringLiteral(
                    "INSERT INTO Monedas (IdMoneda, Descripcion, EsBase) VALUES ('GTQ', 'Quetzales', 1), ('USD', 'Dolares', 0);"
                    "INSERT INTO VENDEDORES (IdVendedor, Nombre) VALUES ('V01', 'Ana Lopez'), ('V02', 'Luis Mejia');"
                    "INSERT INTO CXC_DOCUMENTOS (CXC_Transaccion, Numero, Tipo, IdCliente, Fecha, Vence, IdMoneda, Valor, Saldo, "
                    "FelSerie, FelNumero, Contrasena, Fecha_Contrasena, IdUsuarioContrasena, FechaCrea) VALUES "
                    "('FA', 1, 'C', '00001', '%1', '%2', 'GTQ', 1000, 1000, 'A1B2', '3001', 5501, '%3', 'sys', '%1 09:00:00'),"
                    "('FA', 2, 'C', '00002', '%1', '%1', 'GTQ', 500, 0, '', '', NULL, NULL, NULL, '%1 09:00:00'),"
                    "('FA', 3, 'C', '00009', '%1', '%2', 'GTQ', 300, 300, '', '', NULL, NULL, NULL, '%1 09:00:00'),"
                    "('FA', 4, 'C', '00001', '%4', '%1', 'GTQ', 800, 800, '', '', NULL, NULL, NULL, '%4 09:00:00')")
                    .arg(Comando(p), Comando(p.addDays(30)), Comando(p.addDays(35)), Comando(p.addDays(-5))));
}

// The list command of the filter left as it loads, with some parameters changed ("@Saldo='S'").
QString ListaPorOmision(const QStringList& cambios = {})
{
    // The command the default filter builds, from the 1st of the month to today.
    QString c = QStringLiteral("Exec zevGetCCFacturas @Opcion=2, @fInicial='%1', @fFinal='%2', @ccTran='', @IdMoneda='', @IdCliente='', "
                               "@IdVendedor='', @Contrasena='T', @Saldo='T', @dDias=0, @aDias=99999, @CInterno='D'")
                    .arg(Comando(Primero()), Comando(QDate::currentDate()));
    // Each change is "name=value". The text up to and including '=' is escaped and followed by a
    // quoted value or digits, so that parameter's whole value is swapped. For example, "@dDias=15"
    // replaces "@dDias=0".
    for (const QString& cambio : cambios) {
        const int igual = int(cambio.indexOf(QLatin1Char('=')));
        const QRegularExpression parametro(QRegularExpression::escape(cambio.left(igual + 1)) + QStringLiteral("('[^']*'|\\d+)"));
        c.replace(parametro, cambio);
    }
    return c;
}

} // namespace

// Test suite for the counter-receipt screen and its filter dialog. The server and the dialog
// recorder are rebuilt for each test.
class TstContrasenas : public QObject {
    Q_OBJECT
    std::unique_ptr<ServidorPrueba> srv;
    // Records messages and file dialogs. Tests read the last title and message from it, and queue
    // in archivos the names the save dialog will return.
    std::unique_ptr<DialogosPrueba> dialogos;

    // With WA_DeleteOnClose, closing the screen destroys it; salir relies on this through
    // QPointer.
    frmMov_FacturasContrasenas* abrir()
    {
        auto* f = new frmMov_FacturasContrasenas;
        f->setAttribute(Qt::WA_DeleteOnClose);
        f->show();
        FALLAR_SI_NO(QTest::qWaitForWindowActive(f), "the counter-receipt screen did not become active");
        return f;
    }
    static void boton(frmMov_FacturasContrasenas* f, const char* clave)
    {
        QTest::mouseClick(f->Toolbar1->boton(QString::fromLatin1(clave)), Qt::LeftButton);
    }
    // Presses the toolbar's "F" and returns the screen's filter dialog, which is the same object
    // each time it is opened.
    static frmMov_FacturasContraFiltro* filtro(frmMov_FacturasContrasenas* f)
    {
        boton(f, "F");
        frmMov_FacturasContraFiltro* d = f->filtro();
        FALLAR_SI_NO(d && d->isVisible(), "the filter did not open");
        FALLAR_SI_NO(QTest::qWaitForWindowActive(d), "the filter did not become active");
        return d;
    }
    // The list filled by the filter as it loads.
    frmMov_FacturasContrasenas* listaPorOmision()
    {
        // Three rows is the header plus FA-1 and FA-2. On failure, the last message shown is added
        // to the report.
        frmMov_FacturasContrasenas* f = abrir();
        QTest::mouseClick(filtro(f)->btActualizar, Qt::LeftButton);
        FALLAR_SI_NO(f->isEnabled() && f->vsData->filas() == 3, "the list did not fill: " + dialogos->ultimoMensaje());
        // Waits until the screen is active again, so later clicks and keys reach it and not the
        // hidden filter.
        FALLAR_SI_NO(QTest::qWaitFor([f] { return f->isActiveWindow(); }), "the list did not get the focus back");
        return f;
    }
    // Replaces the text of a box as the operator does: into it, everything selected, typed over.
    static void escribir(QLineEdit* caja, const QString& texto)
    {
        // Focus first, then everything selected, so the typed text replaces what the box held.
        caja->setFocus();
        QTRY_VERIFY(caja->hasFocus());
        caja->selectAll();
        // Typing nothing would leave the old text selected, so Delete clears it.
        if (texto.isEmpty())
            QTest::keyClick(caja, Qt::Key_Delete);
        Teclear(caja, texto);
    }
    // Starts at row 1 because row 0 is the header; returns -1 when the invoice is not listed.
    static int filaDe(Grilla* g, const QString& serie, const QString& numero)
    {
        for (int f = 1; f < g->filas(); ++f)
            if (g->texto(f, Col::Serie) == serie && g->texto(f, Col::Numero) == numero)
                return f;
        return -1;
    }
    // Types into a cell of the grid: F2, the text over what was there, Enter; returns once the
    // edit has ended (the grid stores it after the key, and acts on it after that).
    static void editar(Grilla* g, int fila, int columna, const QString& texto)
    {
        g->setFocus();
        QTRY_VERIFY(g->hasFocus());
        // Sets the current cell before F2 so the editor opens on that cell.
        g->setFilaActual(fila, columna);
        QTest::keyClick(g, Qt::Key_F2);
        // The editor must be a QLineEdit inside the grid. Returning when there is none keeps the
        // code from using a null pointer.
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        FALLAR_SI_NO(editor && g->isAncestorOf(editor), "no editor opened in the cell");
        if (!editor)
            return;
        editor->selectAll();
        Teclear(editor, texto);
        // The QPointer becomes null when the grid destroys the editor, which marks the end of the
        // edit.
        QPointer<QLineEdit> abierto = editor;
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_VERIFY(!abierto);
        // The screen acts on the edit right after the grid's handling: that is posted to it.
        QCoreApplication::sendPostedEvents(g->window(), QEvent::MetaCall);
    }
    // FA-1's counter-receipt as stored: "number|date|user".
    QString contrasenaGuardada() const
    {
        // Reads FA-1 straight from the database. DATE and DATETIME values are cut to yyyy-MM-dd so
        // they compare with Comando, and other values go through toString. A missing row gives an
        // empty string.
        const servidor::Tabla t = srv->consulta(QStringLiteral(
            "SELECT Contrasena, Fecha_Contrasena, IdUsuarioContrasena FROM CXC_DOCUMENTOS WHERE CXC_Transaccion = 'FA' AND Numero = 1"));
        QStringList r;
        for (const QVariant& v : t.filas.value(0)) {
            if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
                r << v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
            else
                r << v.toString();
        }
        return r.join(QLatin1Char('|'));
    }

private slots:
    // "cajero" is the user that edit commands send as @IdUsuario and that the database stores
    // after a change.
    void init()
    {
        App() = AppState{};
        App().UsuarioActual = QStringLiteral("cajero");
        srv = std::make_unique<ServidorPrueba>();
        Sembrar(*srv);
        dialogos = std::make_unique<DialogosPrueba>();
    }
    // Closes the windows first, then drops the recorder and the server, in reverse order of
    // creation.
    void cleanup()
    {
        CerrarVentanas();
        dialogos.reset();
        srv.reset();
    }

    // The screen starts maximized with the header row only and reads nothing until the first
    // filter.
    void alAbrir()
    {
        // Set beforehand so the test can show that opening the screen clears it.
        App().FiltroFacturasAbierto = true;
        frmMov_FacturasContrasenas* f = abrir();
        QVERIFY(f->isMaximized());
        QCOMPARE(f->windowTitle(), QStringLiteral("Facturas y Contraseñas"));
        QVERIFY(!App().FiltroFacturasAbierto);
        QCOMPARE(f->vsData->filas(), 1);
        QStringList encabezados;
        // Starts at 1: column 0 is the grid's fixed column, which the workbook test also finds in
        // column A.
        for (int c = 1; c < f->vsData->columnas(); ++c)
            encabezados << f->vsData->encabezado(c);
        QCOMPARE(encabezados, (QStringList{"Serie", "Numero", "Fel Serie", "Fel Numero", "Moneda", "Fecha", "Vence", "Cliente", "Valor",
                                           "Abonos", "Saldo", QStringLiteral("Contraseña"), "Fecha Pago", "Vendedor"}));
        const QStringList botones = {f->Toolbar1->boton("F")->text(), f->Toolbar1->boton("F")->toolTip(), f->Toolbar1->boton("X")->text(),
                                     f->Toolbar1->boton("X")->toolTip(), f->Toolbar1->boton("S")->text(), f->Toolbar1->boton("S")->toolTip()};
        QCOMPARE(botones, (QStringList{"Filtrar", "Aplicar Filtro", "Descargar", "Descargar Excel", "Salir", "Regresar al Menu Principal"}));
        // gSql holds the last list command sent, and stays hidden.
        QVERIFY(f->gSql->isHidden());
        // Opening the screen sends no command at all.
        QVERIFY(srv->comandos().isEmpty());
    }

    // The filter as it loads: this month up to today, every currency ("TODAS" after the server's
    // list), T, T, 0 to 99999 and internal clients left out; the command it builds, the list it
    // fills, and the list given back.
    void filtroPorOmision()
    {
        frmMov_FacturasContrasenas* f = abrir();
        frmMov_FacturasContraFiltro* d = filtro(f);
        QCOMPARE(d->windowTitle(), QStringLiteral("Filtrar Documentos"));
        QVERIFY(!f->isEnabled());
        QVERIFY(App().FiltroFacturasAbierto);
        // Opening the filter sends only the currency list command.
        QCOMPARE(srv->comandos(), QStringList{"Exec zevGetMonedas @Opcion='F'"});
        QCOMPARE(d->fInicial->textoMascara(), Celda(Primero()));
        QCOMPARE(d->fFinal->textoMascara(), Celda(QDate::currentDate()));
        QStringList monedas;
        for (int i = 0; i < d->IdMoneda->count(); ++i)
            monedas << d->IdMoneda->itemText(i);
        // The server's currencies come first, followed by "TODAS".
        QCOMPARE(monedas, (QStringList{"Quetzales", "Dolares", "TODAS"}));
        const QStringList valores = {d->ccTran->text(), d->IdMoneda->texto(), d->IdMoneda->tag(), d->IdCliente->text(), d->IdVendedor->text(),
                                     d->dDias->text(), d->aDias->text(), d->Saldo->texto(), d->Saldo->tag(), d->Contrasena->texto(),
                                     d->Contrasena->tag(), d->cInterno->texto(), d->cInterno->tag()};
        // Combos are read both as shown text and as tag: currency "TODAS" with an empty tag, and
        // "Todas" with T for balance and counter-receipt.
        QCOMPARE(valores, (QStringList{"", "TODAS", "", "", "", "0", "99999", "Todas", "T", "Todas", "T", "Descartar", "D"}));

        // Cleared so the comparison sees only the list command.
        srv->limpiarComandos();
        QTest::mouseClick(d->btActualizar, Qt::LeftButton);
        QCOMPARE(srv->comandos(), QStringList{ListaPorOmision()});
        QCOMPARE(f->gSql->text(), ListaPorOmision());
        QVERIFY(!d->isVisible());
        QVERIFY(f->isEnabled());
        QTRY_VERIFY(f->isActiveWindow());
        QCOMPARE(f->vsData->filas(), 3);
        QStringList fila;
        for (int c = 1; c < f->vsData->columnas(); ++c)
            fila << f->vsData->texto(1, c);
        // Amounts are shown with separators ("1,000"). An empty cell is expected where the paid
        // amount is zero.
        QCOMPARE(fila, (QStringList{"FA", "1", "A1B2", "3001", "GTQ", Celda(Primero()), Celda(Primero().addDays(30)),
                                    "00001 - TIENDA LA ESQUINA", "1,000", "", "1,000", "5501", Celda(Primero().addDays(35)),
                                    "V01 - Ana Lopez"}));
        // FA-2 has value 500 and balance 0, so 500 is shown as paid and its balance cell is empty,
        // as are its counter-receipt and payment date cells.
        QCOMPARE(f->vsData->texto(2, Col::Abonos), QStringLiteral("500"));
        QCOMPARE(f->vsData->texto(2, Col::Saldo), QString());
        QCOMPARE(f->vsData->texto(2, Col::Contrasena), QString());
        QCOMPARE(f->vsData->texto(2, Col::FechaPago), QString());
    }

    // The checks in their order, each with the focus on the box at fault and nothing sent; equal
    // dates and equal days pass.
    void chequeos_data()
    {
        // Dates are typed as ddMMyyyy digits. "31022024" has no such day, and "0103" leaves the
        // mask unfilled.
        QTest::addColumn<QString>("inicial");
        QTest::addColumn<QString>("final_");
        QTest::addColumn<QString>("desde");
        QTest::addColumn<QString>("hasta");
        QTest::addColumn<QString>("mensaje");
        QTest::addColumn<QString>("foco");
        QTest::newRow("inicial imposible") << "31022024" << "31032024" << "9" << "1" << "Ingrese una fecha inicial válida" << "fInicial";
        QTest::newRow("inicial incompleta") << "0103" << "31032024" << "0" << "99999" << "Ingrese una fecha inicial válida" << "fInicial";
        QTest::newRow("final imposible") << "01032024" << "30022024" << "9" << "1" << "Ingrese una fecha final válida" << "fFinal";
        QTest::newRow("final antes que la inicial") << "15032024" << "14032024" << "9" << "1"
                                                    << "La fecha final debe ser mayor o igual a la inicial" << "fFinal";
        QTest::newRow("dias al reves") << "01032024" << "31032024" << "31" << "30" << "Dias Hasta debe ser mayor o igual a Dias Desde" << "aDias";
        // Empty day boxes pass the checks and go to the command as 0.
        QTest::newRow("dias vacios") << "01032024" << "31032024" << "" << "" << "" << "";
        // Equal dates and equal day counts are accepted.
        QTest::newRow("fechas y dias iguales") << "15032024" << "15032024" << "30" << "30" << "" << "";
    }
    void chequeos()
    {
        QFETCH(QString, inicial);
        QFETCH(QString, final_);
        QFETCH(QString, desde);
        QFETCH(QString, hasta);
        QFETCH(QString, mensaje);
        QFETCH(QString, foco);
        frmMov_FacturasContrasenas* f = abrir();
        frmMov_FacturasContraFiltro* d = filtro(f);
        escribir(d->fInicial, inicial);
        escribir(d->fFinal, final_);
        escribir(d->dDias, desde);
        escribir(d->aDias, hasta);
        srv->limpiarComandos();
        dialogos->limpiar();
        QTest::mouseClick(d->btActualizar, Qt::LeftButton);
        // With no message expected, the command is the default one with the typed dates and days
        // swapped in.
        if (mensaje.isEmpty()) {
            const QDate i = QDate::fromString(inicial, QStringLiteral("ddMMyyyy"));
            const QDate fi = QDate::fromString(final_, QStringLiteral("ddMMyyyy"));
            // An empty day box is sent as 0, as the two arguments below compute.
            const QString esperado = ListaPorOmision({QStringLiteral("@fInicial='%1'").arg(Comando(i)), QStringLiteral("@fFinal='%1'").arg(Comando(fi)),
                                                      QStringLiteral("@dDias=%1").arg(desde.isEmpty() ? QStringLiteral("0") : desde),
                                                      QStringLiteral("@aDias=%1").arg(hasta.isEmpty() ? QStringLiteral("0") : hasta)});
            QCOMPARE(srv->comandos(), QStringList{esperado});
            QVERIFY(dialogos->mensajes().isEmpty());
            QVERIFY(!d->isVisible());
            return;
        }
        QCOMPARE(dialogos->ultimoTitulo(), QStringLiteral("Error"));
        QCOMPARE(dialogos->ultimoMensaje(), mensaje);
        // Compared by objectName, such as "aDias", so the row data can name the box at fault.
        QTRY_COMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), foco);
        QVERIFY(srv->comandos().isEmpty());
        QVERIFY(d->isVisible());
        // After a failed check the filter stays open and the screen stays disabled.
        QVERIFY(!f->isEnabled());
    }

    // Every value typed and chosen goes into the command (a quote doubled, days digits only);
    // the dialog keeps its values while hidden and comes back the same; "Salir" sends nothing.
    void filtroConValores()
    {
        // Starts from a filled list, so the test also covers a filter that runs again.
        frmMov_FacturasContrasenas* f = listaPorOmision();
        frmMov_FacturasContraFiltro* d = filtro(f);
        // Enter goes on to the next box and Esc back.
        d->fInicial->setFocus();
        QTRY_VERIFY(d->fInicial->hasFocus());
        QTest::keyClick(d->fInicial, Qt::Key_Return);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(d->fFinal));
        QTest::keyClick(d->fFinal, Qt::Key_Escape);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(d->fInicial));

        escribir(d->ccTran, QStringLiteral("FA"));
        escribir(d->IdCliente, QStringLiteral("00001"));
        // The quote must appear doubled in the command: 'O''B'.
        escribir(d->IdVendedor, QStringLiteral("O'B"));
        // The letter is dropped as it is typed, leaving only digits.
        escribir(d->dDias, QStringLiteral("1a5"));
        QCOMPARE(d->dDias->text(), QStringLiteral("15"));
        d->IdMoneda->elegirFila(0);
        d->Saldo->elegirFila(1);
        d->Contrasena->elegirFila(2);
        d->cInterno->elegirFila(0);
        srv->limpiarComandos();
        QTest::mouseClick(d->btActualizar, Qt::LeftButton);
        const QString esperado = ListaPorOmision({"@ccTran='FA'", "@IdMoneda='GTQ'", "@IdCliente='00001'", "@IdVendedor='O''B'",
                                                  "@Contrasena='S'", "@Saldo='S'", "@dDias=15", "@CInterno='I'"});
        QCOMPARE(srv->comandos(), QStringList{esperado});
        QCOMPARE(f->gSql->text(), esperado);
        // Only the header row is left: no seeded invoice meets all these values.
        QCOMPARE(f->vsData->filas(), 1);
        QVERIFY(dialogos->mensajes().isEmpty());

        // Opening the filter again returns the same dialog, with every value it had.
        frmMov_FacturasContraFiltro* otra = filtro(f);
        QCOMPARE(otra, d);
        const QStringList valores = {d->ccTran->text(), d->IdMoneda->tag(), d->IdCliente->text(), d->IdVendedor->text(), d->dDias->text(),
                                     d->aDias->text(), d->Saldo->tag(), d->Contrasena->tag(), d->cInterno->tag()};
        QCOMPARE(valores, (QStringList{"FA", "GTQ", "00001", "O'B", "15", "99999", "S", "S", "I"}));
        srv->limpiarComandos();
        // Returning sends nothing, and gSql keeps the command of the last list.
        QTest::mouseClick(d->btRegresar, Qt::LeftButton);
        QVERIFY(!d->isVisible());
        QVERIFY(f->isEnabled());
        QTRY_VERIFY(f->isActiveWindow());
        QVERIFY(srv->comandos().isEmpty());
        QCOMPARE(f->gSql->text(), esperado);
        // Its window's close box is "Salir" too.
        d = filtro(f);
        d->close();
        QVERIFY(f->filtro());
        QVERIFY(!d->isVisible());
        QVERIFY(f->isEnabled());
    }

    // A lookup from each code box, on F1 or a double-click: the dialog's kind and search, the
    // code written back; the filter waits disabled meanwhile.
    void consultas_data()
    {
        // dobleClic chooses between a double-click and F1 to open the lookup.
        QTest::addColumn<QString>("caja");
        QTest::addColumn<bool>("dobleClic");
        QTest::addColumn<QString>("busqueda");
        QTest::addColumn<QString>("comando");
        QTest::addColumn<QString>("codigo");
        // "dolares" matches FD's description, and the code written back is FD.
        QTest::newRow("serie") << "ccTran" << false << "dolares" << "Exec zevGetCCFacturas @Opcion=1, @Consulta='dolares'" << "FD";
        QTest::newRow("cliente") << "IdCliente" << true << "SOL" << "Exec zevGetClientes @Opcion='04', @Consulta='SOL'" << "00002";
        QTest::newRow("vendedor") << "IdVendedor" << false << "Luis" << "Exec zevGetVendedores @Opcion='B', @Consulta='Luis'" << "V02";
    }
    void consultas()
    {
        QFETCH(QString, caja);
        QFETCH(bool, dobleClic);
        QFETCH(QString, busqueda);
        QFETCH(QString, comando);
        QFETCH(QString, codigo);
        frmMov_FacturasContrasenas* f = abrir();
        frmMov_FacturasContraFiltro* d = filtro(f);
        auto* destino = d->findChild<QLineEdit*>(caja);
        QVERIFY(destino);
        destino->setFocus();
        QTRY_VERIFY(destino->hasFocus());
        // F1 is sent as a key release, the event the box reacts to.
        if (dobleClic)
            QTest::mouseDClick(destino, Qt::LeftButton);
        else
            QTest::keyRelease(destino, Qt::Key_F1);
        zConsultas2* c = VentanaVisible<zConsultas2>();
        QVERIFY(c);
        // The filter stays disabled while the lookup is open.
        QVERIFY(!d->isEnabled());
        srv->limpiarComandos();
        Teclear(c->Consulta, busqueda);
        QTest::keyClick(c->Consulta, Qt::Key_Return);
        QCOMPARE(srv->comandos(), QStringList{comando});
        QCOMPARE(c->vsData->filas(), 2);
        // The grid's focus starts on row 1, the match, so Enter picks it.
        c->vsData->setFocus();
        QTest::keyClick(c->vsData, Qt::Key_Return);
        QTRY_VERIFY(!VentanaVisible<zConsultas2>());
        QCOMPARE(destino->text(), codigo);
        QVERIFY(d->isEnabled());
        // The focus goes back to the box that asked for the lookup.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(destino));
    }

    // Only the counter-receipt and its payment date can be edited.
    void soloDosColumnas()
    {
        // Reads each column's editable flag on model row 0.
        frmMov_FacturasContrasenas* f = listaPorOmision();
        QList<int> editables;
        for (int c = 1; c < f->vsData->columnas(); ++c)
            if (f->vsData->modelo()->flags(f->vsData->modelo()->index(0, c)) & Qt::ItemIsEditable)
                editables << c;
        QCOMPARE(editables, (QList<int>{Col::Contrasena, Col::FechaPago}));
        f->vsData->setFocus();
        QTRY_VERIFY(f->vsData->hasFocus());
        // Saldo is not editable: F2 opens no editor, and the typed 9 leaves the cell as it was.
        f->vsData->setFilaActual(1, Col::Saldo);
        srv->limpiarComandos();
        QTest::keyClick(f->vsData, Qt::Key_F2);
        Teclear(f->vsData, QStringLiteral("9"));
        QTest::keyClick(f->vsData, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f->vsData));
        QCOMPARE(f->vsData->texto(1, Col::Saldo), QStringLiteral("1,000"));
        // What follows an edit runs right after it, if anything had been edited.
        QCoreApplication::processEvents();
        // No command means nothing ran for the non-edit.
        QVERIFY(srv->comandos().isEmpty());
    }

    // Each edit is stored at once with its own command and the list is not read again; 0 as the
    // number and a date that does not exist send nothing; a refusal is shown and the cell shows
    // what is stored.
    void edicion_data()
    {
        QTest::addColumn<int>("columna");
        QTest::addColumn<QString>("tecleado");
        QTest::addColumn<QString>("celda");
        QTest::addColumn<QString>("comando");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("guardada");
        const QDate p = Primero();
        // FA-1 as seeded, for rows that must leave the database unchanged.
        const QString antes = QStringLiteral("5501|%1|sys").arg(Comando(p.addDays(35)));
        QTest::newRow("contrasena") << int(Col::Contrasena) << "7788" << "7788"
                                    << "Exec zevGetCCFacturas @Opcion=3, @Contra=7788, @IdUsuario='cajero', @ccTran='FA', @Numero=1" << ""
                                    << QStringLiteral("7788|%1|cajero").arg(Comando(p.addDays(35)));
        // The 0 stays in the cell but is never sent.
        QTest::newRow("contrasena cero") << int(Col::Contrasena) << "0" << "0" << "" << "" << antes;
        // Text that is not a number shows as 0 and sends nothing.
        QTest::newRow("contrasena sin numero") << int(Col::Contrasena) << "abc" << "0" << "" << "" << antes;
        // Typing the number already stored sends nothing.
        QTest::newRow("contrasena igual") << int(Col::Contrasena) << "5501" << "5501" << "" << "" << antes;
        // 12.5 is sent, and the server's refusal is shown. The cell then goes back to the stored
        // 5501.
        QTest::newRow("contrasena con decimales") << int(Col::Contrasena) << "12.5" << "5501"
                                                  << "Exec zevGetCCFacturas @Opcion=3, @Contra=12.5, @IdUsuario='cajero', @ccTran='FA', @Numero=1"
                                                  << QStringLiteral("El número de contraseña debe ser un número entero mayor que cero (se recibió 12.5)")
                                                  << antes;
        // The payment date is typed as digits and shown as dd-MM-yyyy. The stored counter-receipt
        // keeps 5501 and records "cajero" as the user.
        QTest::newRow("fecha de pago") << int(Col::FechaPago) << Digitos(p.addDays(40)) << Celda(p.addDays(40))
                                       << QStringLiteral("Exec zevGetCCFacturas @Opcion=4, @fContra='%1', @IdUsuario='cajero', @ccTran='FA', "
                                                         "@Numero=1")
                                              .arg(Comando(p.addDays(40)))
                                       << "" << QStringLiteral("5501|%1|cajero").arg(Comando(p.addDays(40)));
        // An impossible or incomplete date empties the cell and sends nothing; the database keeps
        // its value.
        QTest::newRow("fecha imposible") << int(Col::FechaPago) << "31022024" << "" << "" << "" << antes;
        QTest::newRow("fecha incompleta") << int(Col::FechaPago) << "1502" << "" << "" << "" << antes;
        // A date before the invoice is sent and refused. The cell then shows the stored date, the
        // 1st plus 35 days.
        QTest::newRow("pago antes de la factura") << int(Col::FechaPago) << Digitos(p.addDays(-1)) << Celda(p.addDays(35))
                                                  << QStringLiteral("Exec zevGetCCFacturas @Opcion=4, @fContra='%1', @IdUsuario='cajero', "
                                                                    "@ccTran='FA', @Numero=1")
                                                         .arg(Comando(p.addDays(-1)))
                                                  << QStringLiteral("La fecha de pago (%1) no puede ser anterior a la fecha de la factura FA-1 (%2)")
                                                         .arg(Celda(p.addDays(-1)), Celda(p))
                                                  << antes;
    }
    void edicion()
    {
        QFETCH(int, columna);
        QFETCH(QString, tecleado);
        QFETCH(QString, celda);
        QFETCH(QString, comando);
        QFETCH(QString, error);
        QFETCH(QString, guardada);
        frmMov_FacturasContrasenas* f = listaPorOmision();
        // The row is looked up by series and number, so the test does not depend on the list's
        // order.
        const int fila = filaDe(f->vsData, QStringLiteral("FA"), QStringLiteral("1"));
        srv->limpiarComandos();
        editar(f->vsData, fila, columna, tecleado);
        QCOMPARE(f->vsData->texto(fila, columna), celda);
        QCOMPARE(dialogos->ultimoMensaje(), error);
        // An empty comando in the row data means no command may be sent.
        QCOMPARE(srv->comandos(), comando.isEmpty() ? QStringList{} : QStringList{comando});
        if (!error.isEmpty())
            QCOMPARE(dialogos->ultimoTitulo(), QStringLiteral("Error"));
        QCOMPARE(contrasenaGuardada(), guardada);
        // The three rows remain; with a single command sent, the list was not read again.
        QCOMPARE(f->vsData->filas(), 3);
    }

    // The list saved as a workbook, fixed cells included; ".xlsx" added only when the name lacks
    // it; cancelling writes nothing and says so.
    void descargar_data()
    {
        QTest::addColumn<QString>("elegido");
        QTest::addColumn<QString>("archivo");
        QTest::newRow("sin extension") << "facturas" << "facturas.xlsx";
        QTest::newRow("con extension") << "marzo.xlsx" << "marzo.xlsx";
        QTest::newRow("cancelado") << "" << "";
    }
    void descargar()
    {
        QFETCH(QString, elegido);
        QFETCH(QString, archivo);
        // The temporary directory, and any workbook in it, is removed when the test ends.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        frmMov_FacturasContrasenas* f = listaPorOmision();
        dialogos->limpiar();
        // With nothing queued, the save dialog returns no name, which is the cancel case.
        if (!elegido.isEmpty())
            dialogos->archivos.enqueue(dir.filePath(elegido));
        boton(f, "X");
        // The first recorded call must be a save dialog with the workbook filter and "Facturas" as
        // its extra value.
        QCOMPARE(dialogos->llamadas.value(0).tipo, QStringLiteral("guardar"));
        QCOMPARE(dialogos->llamadas.value(0).texto, QStringLiteral("Excel Workbook (*.xlsx)"));
        QCOMPARE(dialogos->llamadas.value(0).extra, QStringLiteral("Facturas"));
        if (archivo.isEmpty()) {
            QCOMPARE(dialogos->ultimoTitulo(), QStringLiteral("Error"));
            QCOMPARE(dialogos->ultimoMensaje(), QStringLiteral("Descarga cancelada: no se eligio ningun archivo"));
            QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{});
            return;
        }
        QCOMPARE(dialogos->ultimoTitulo(), QStringLiteral("Info"));
        QCOMPARE(dialogos->ultimoMensaje(), QStringLiteral("Documento Generado"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{archivo});
        // Cells are addressed by row and column from 1. Row 1 holds the headers, and every grid
        // column moves one place right.
        LibroXlsx libro(dir.filePath(archivo));
        // Column A is the grid's fixed column.
        QCOMPARE(libro.texto(1, 1), QString());
        QCOMPARE(libro.texto(1, 2), QStringLiteral("Serie"));
        QCOMPARE(libro.texto(1, 1 + Col::Contrasena), QStringLiteral("Contraseña"));
        QCOMPARE(libro.texto(1, 1 + Col::Vendedor), QStringLiteral("Vendedor"));
        QCOMPARE(libro.texto(2, 1 + Col::Serie), QStringLiteral("FA"));
        // Numbers are stored as numbers, not as the grid's formatted text "1,000".
        QCOMPARE(libro.entero(2, 1 + Col::Numero), qint64(1));
        QCOMPARE(libro.real(2, 1 + Col::Valor), 1000.0);
        QCOMPARE(libro.real(3, 1 + Col::Abonos), 500.0);
        QCOMPARE(libro.entero(2, 1 + Col::Contrasena), qint64(5501));
        QCOMPARE(libro.texto(2, 1 + Col::FechaPago), Celda(Primero().addDays(35)));
        QCOMPARE(libro.texto(3, 1 + Col::Cliente), QStringLiteral("00002 - FERRETERIA EL SOL"));
        // Row 4 is empty: only the two listed invoices are written.
        QVERIFY(libro.vacia(4, 2));
    }

    // A list command that fails is shown and leaves the list, its command and the dialog as
    // they were.
    void listaQueFalla()
    {
        frmMov_FacturasContrasenas* f = listaPorOmision();
        frmMov_FacturasContraFiltro* d = filtro(f);
        // Dropping the salespeople table makes the next list command fail on the server.
        srv->empresa(QStringLiteral("DROP TABLE VENDEDORES"));
        // A changed value makes the failed command differ from the one in gSql, so the test can
        // show gSql was not updated.
        d->Saldo->elegirFila(1);
        dialogos->limpiar();
        QTest::mouseClick(d->btActualizar, Qt::LeftButton);
        QCOMPARE(dialogos->ultimoTitulo(), QStringLiteral("Error"));
        QVERIFY(!dialogos->ultimoMensaje().isEmpty());
        QCOMPARE(f->gSql->text(), ListaPorOmision());
        QCOMPARE(f->vsData->filas(), 3);
        QCOMPARE(f->vsData->texto(1, Col::Cliente), QStringLiteral("00001 - TIENDA LA ESQUINA"));
        QVERIFY(d->isVisible());
        QVERIFY(!f->isEnabled());
    }

    // "Salir" unloads the filter dialog with the screen, whether it was ever opened or not.
    void salir_data()
    {
        // Covers a screen whose filter was opened and one whose filter never was.
        QTest::addColumn<bool>("conFiltro");
        QTest::newRow("con el filtro cargado") << true;
        QTest::newRow("sin filtro") << false;
    }
    void salir()
    {
        QFETCH(bool, conFiltro);
        // QPointer becomes null when the window is deleted, so the test can wait for that.
        QPointer<frmMov_FacturasContrasenas> f = abrir();
        QPointer<frmMov_FacturasContraFiltro> d;
        if (conFiltro) {
            d = filtro(f);
            QTest::mouseClick(d->btRegresar, Qt::LeftButton);
            QVERIFY(f->isEnabled());
        }
        boton(f, "S");
        // The screen and its filter dialog are both deleted, and the open-filter flag is cleared.
        QTRY_VERIFY(!f);
        QVERIFY(!d);
        QVERIFY(!App().FiltroFacturasAbierto);
        QVERIFY(!VentanaVisible<frmMov_FacturasContraFiltro>());
    }
};

// Runs the suite under a QApplication.
QTEST_MAIN(TstContrasenas)
#include "tst_contrasenas.moc"
