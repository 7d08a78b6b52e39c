// "Estado de Cuenta Bancario" as the cashier works it: the account, the bank's file chosen in the
// file dialog (a CSV whose columns are chosen once for the account), the matching coloured by
// state with the deposit the bank never received first and in red, the receipts proposed for a
// deposit, "Conciliar propuestas" with its progress box (cancelled between deposits) and its
// summary, and the deposit conciliation opened from a line.
#include "DialogosPrueba.h"
#include "Pruebas.h"
#include "ReciboPrueba.h"
#include "ServidorPrueba.h"
#include "app/AppState.h"
#include "banking/frmMov_CxCDepositosData.h"
#include "banking/frmMov_ExtractosBancarios.h"
#include "kit/Controles.h"
#include "receipts/frmMov_Recibos.h"
#include "kit/ComboMultiple.h"
#include "kit/Grilla.h"
#include "data/HojaLectura.h"
#include "layouts/motor/Documento.h"
#include "layouts/vista/VistaPrevia.h"

#include <QCryptographicHash>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QProgressDialog>
#include <QCheckBox>
#include <QTabWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Account 7's statement of 3 to 9 December 2026: deposit 60's voucher, deposit 61's, deposit
// 64's by amount and date, a transfer nobody registered and the bank's fee. Deposit 63 (4
// December) is not on it.
const QByteArray Csv = "Fecha;Referencia;Descripción;Crédito;Débito;Saldo\n"
                       "05/12/2026;445566;Deposito;500.00;;1,500.00\n"
                       "03/12/2026;111222;Deposito;100.00;;1,600.00\n"
                       "06/12/2026;DEP 5;Deposito;50.00;;1,650.00\n"
                       "08/12/2026;TRF 9;Transferencia TIENDA LA ESQUINA;1,234.56;;2,884.56\n"
                       "09/12/2026;COM;Comision;;25.00;2,859.56\n";

using Col = frmMov_ExtractosBancarios::Col;

// Calls `accion` with each window the program shows while it lives.
class AlMostrar : public QObject {
public:
    // The filter is installed on the application object, so it sees the events of every object in
    // the program. Qt removes a filter when its object is destroyed, so watching ends when the
    // AlMostrar goes out of scope.
    explicit AlMostrar(std::function<void(QWidget*)> accion) : accion_(std::move(accion)) { qApp->installEventFilter(this); }
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        // Only Show events of top-level widgets pass. Child widgets showing inside a window are
        // skipped, so `accion` gets the window itself each time it is shown.
        if (evento->type() == QEvent::Show && objeto->isWidgetType() && static_cast<QWidget*>(objeto)->isWindow())
            accion_(static_cast<QWidget*>(objeto));
        // Returning false lets every event go on to its target unchanged; the filter only watches.
        return false;
    }

private:
    // The callback given to the constructor, called with each window as it is shown.
    std::function<void(QWidget*)> accion_;
};

} // namespace

// Each test slot starts from fresh global state, a freshly seeded server and fresh dialogs (init),
// and ends with every window closed (cleanup).
class TstExtractosBancarios : public QObject {
    Q_OBJECT
    std::unique_ptr<ServidorPrueba> srv;
    // The paths queued in `archivos` are what the program's file dialogs get back. The messages
    // and calls it records are read back with ultimoMensaje, ultimoTitulo, mensajes and llamadas.
    std::unique_ptr<DialogosPrueba> dialogos;
    // A member of the test object, so it lasts across all the slots. A file written under the same
    // name in a later slot replaces the earlier one.
    QTemporaryDir dir;

    // Writes `datos` into the temporary directory and returns the full path, which the tests queue
    // for the file dialog. Truncate drops whatever an earlier slot wrote under that name.
    QString escribir(const QString& nombre, const QByteArray& datos)
    {
        const QString ruta = dir.filePath(nombre);
        QFile f(ruta);
        // The open is checked before anything is written, so a test never imports a file that is
        // missing or holds stale contents.
        FALLAR_SI_NO(f.open(QIODevice::WriteOnly | QIODevice::Truncate), "the statement file could not be written");
        f.write(datos);
        return ruta;
    }
    // Opens the statement screen and chooses the first account row, which the expected commands
    // show to be account 7. The caller gets a screen that is ready to import or match.
    frmMov_ExtractosBancarios* abrir()
    {
        auto* p = new frmMov_ExtractosBancarios;
        // The tests never delete the screen themselves. Closing it, here or through CerrarVentanas
        // in cleanup, frees it.
        p->setAttribute(Qt::WA_DeleteOnClose);
        p->show();
        FALLAR_SI_NO(QTest::qWaitForWindowActive(p), "the screen did not become active");
        // The row is chosen only after the window is active, so the screen is already showing when
        // the account changes.
        p->IdBancoCuenta->elegirFila(0);
        return p;
    }
    // The CSV imported on account 7 with the columns its header names, chosen in the dialog.
    frmMov_ExtractosBancarios* importado()
    {
        // The import runs to its end with the columns the dialog proposes from the header. Callers
        // get a screen whose grid already holds the matching of the five statement lines.
        frmMov_ExtractosBancarios* p = abrir();
        // The path must be queued before the click, because the file dialog is answered from the
        // queue when Importar is pressed.
        dialogos->archivos.enqueue(escribir(QStringLiteral("dic.csv"), Csv));
        QTest::mouseClick(p->btImportar, Qt::LeftButton);
        frmMov_ExtractosColumnas* c = p->columnas();
        FALLAR_SI_NO(c && QTest::qWaitForWindowActive(c), "the column choice did not open");
        // Accepting takes the dialog's own proposal, with date in 1, credit in 4 and balance in 6,
        // as importarYParear checks.
        QTest::mouseClick(c->btAceptar, Qt::LeftButton);
        // Row 0 is the grid's header, so more than one row means at least one matched line is
        // shown. The enabled check also waits for the import to finish.
        FALLAR_SI_NO(QTest::qWaitFor([p] { return p->isEnabled() && p->vsPareo->filas() > 1; }), "the matching was not shown");
        return p;
    }
    // Scans from row 1, skipping the header, and returns the first row whose cell equals `texto`
    // exactly, or -1 when no row does.
    static int filaDe(Grilla* g, int columna, const QString& texto)
    {
        for (int f = 1; f < g->filas(); ++f)
            if (g->texto(f, columna) == texto)
                return f;
        return -1;
    }
    // Reads one deposit's Estado from the server's data. The tests read 'P' for a deposit left as
    // it was and 'X' for one conciliated.
    QString estadoDeposito(int id) const
    {
        return srv->consulta(QStringLiteral("SELECT Estado FROM BANCOS_MOVIMIENTOS WHERE IdTabla = %1").arg(id)).valor(0, QStringLiteral("Estado")).toString();
    }

private slots:
    void init()
    {
        // Replacing the whole AppState keeps a user or company set by one slot from leaking into
        // the next.
        App() = AppState{};
        App().UsuarioActual = QStringLiteral("cajero");
        App().NombreEmpresa = QStringLiteral("Distribuidora Prueba, S.A.");
        // A new server each time, so the command log and the tables start from the seeds alone.
        srv = std::make_unique<ServidorPrueba>();
        SembrarRecibos(*srv);
        SembrarDepositos(*srv);
        // Deposit 63, which the bank never credited, and deposit 64 of receipt 104.
        srv->empresa(QStringLiteral(
            "INSERT INTO BANCOS_MOVIMIENTOS (IdTabla, Transaccion, IdBancoCuenta, Numero, Fecha, IdMoneda, Valor, vEfectivo, vCheques, Estado, "
            "IdUsuarioCrea, FechaCrea) VALUES "
            "  (63, 'DEPOSITO', 7, '999', '2026-12-04', 'GTQ', 75, 75, 0, 'P', 'cajero', '2026-12-04 09:00:00'),"
            "  (64, 'DEPOSITO', 7, '888', '2026-12-06', 'GTQ', 50, 50, 0, 'P', 'cajero', '2026-12-06 09:00:00')"));
        // The user matches UsuarioActual, which the screens send as @IdUsuario in the commands
        // checked below.
        srv->agregarUsuario(QStringLiteral("cajero"), QStringLiteral("Cajero"), QStringLiteral("x"));
        dialogos = std::make_unique<DialogosPrueba>();
    }
    // The windows are closed before the dialogs and the server are reset, so no screen outlives
    // the objects it talks to.
    void cleanup()
    {
        CerrarVentanas();
        dialogos.reset();
        srv.reset();
    }

    // Nothing is read or imported before an account is chosen; cancelling the file dialog does
    // nothing.
    void sinCuentaNiArchivo()
    {
        auto* p = new frmMov_ExtractosBancarios;
        p->setAttribute(Qt::WA_DeleteOnClose);
        p->show();
        QVERIFY(QTest::qWaitForWindowActive(p));
        QCOMPARE(p->windowTitle(), QStringLiteral("Estado de Cuenta Bancario"));
        // The matching window defaults to 3 days, the @Dias=3 the later commands carry.
        QCOMPARE(p->tDias->text(), QStringLiteral("3"));
        // The log is cleared so the isEmpty checks below cover only the clicks that follow.
        srv->limpiarComandos();
        QTest::mouseClick(p->btImportar, Qt::LeftButton);
        QCOMPARE(dialogos->ultimoMensaje(), QStringLiteral("Seleccione una cuenta para continuar"));
        // QTRY because the focus moves after the message, through the event loop.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(p->IdBancoCuenta));
        // Without an account, "Conciliar propuestas" must send no command either.
        QTest::mouseClick(p->btConciliarPropuestas, Qt::LeftButton);
        QVERIFY(srv->comandos().isEmpty());
        p->IdBancoCuenta->elegirFila(0);
        // Nothing is queued in `archivos`, so the file dialog comes back without a file, which is
        // the cancelled case. The call list is cleared so the size check counts only this click.
        dialogos->limpiar();
        QTest::mouseClick(p->btImportar, Qt::LeftButton);
        // Exactly one dialog call, the open-file one. No command is sent and no column dialog
        // opens.
        QCOMPARE(dialogos->llamadas.size(), 1);
        QCOMPARE(dialogos->llamadas[0].tipo, QStringLiteral("abrir"));
        QVERIFY(srv->comandos().isEmpty());
        QVERIFY(!p->columnas());
    }

    // The CSV's columns chosen once (those its header names offered), the import's commands, the
    // matching coloured by state with the missing deposit first, and the proposals beside their
    // deposits; the next file of the account asks no columns, and a file imported already is
    // refused with the grid as it was.
    void importarYParear()
    {
        frmMov_ExtractosBancarios* p = abrir();
        const QString ruta = escribir(QStringLiteral("dic.csv"), Csv);
        dialogos->archivos.enqueue(ruta);
        srv->limpiarComandos();
        QTest::mouseClick(p->btImportar, Qt::LeftButton);
        frmMov_ExtractosColumnas* c = p->columnas();
        QVERIFY(c);
        QVERIFY(QTest::qWaitForWindowActive(c));
        // Before asking, the screen reads the columns stored for account 7 (option '05'). None are
        // stored yet, so the choice is asked.
        QCOMPARE(srv->comandos(), QStringList{QStringLiteral("Exec zevGetExtractosBancarios @Opcion='05', @IdBancoCuenta=7")});
        // Each proposal reads "position - header name", with the position counted from 1. The tag
        // holds the bare position, as cSaldo's "6" shows.
        QCOMPARE(c->cFecha->texto(), QStringLiteral("1 - Fecha"));
        QCOMPARE(c->cCredito->texto(), QStringLiteral("4 - Crédito"));
        QCOMPARE(c->cSaldo->tag(), QStringLiteral("6"));
        // Without the credit's column it is not taken.
        c->cCredito->elegirFila(0);
        QTest::mouseClick(c->btAceptar, Qt::LeftButton);
        QCOMPARE(dialogos->ultimoMensaje(), QStringLiteral("Elija al menos las columnas de la fecha y del crédito"));
        QVERIFY(srv->comandosCon(QStringLiteral("zevSet")).isEmpty());
        // Row 4 brings back "4 - Crédito": the rows after the empty one follow the file's columns
        // in order.
        c->cCredito->elegirFila(4);
        QTest::mouseClick(c->btAceptar, Qt::LeftButton);
        QTRY_VERIFY(!p->columnas());
        QTRY_VERIFY(p->isEnabled());

        QFile f(ruta);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The SHA-256 of the exact bytes on disk, in hex, which the import is expected to send as
        // @Suma.
        const QString suma = QString::fromLatin1(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex());
        const QStringList escritos = srv->comandosCon(QStringLiteral("zevSetExtractosBancarios"));
        // Four zevSetExtractosBancarios commands: the statement (option '01'), a second one not
        // checked here, option '03' on the new IdExtracto, and the columns kept for the account
        // (option '05').
        QCOMPARE(escritos.size(), 4);
        // The 1000.00 opening balance agrees with the first line's 1,500.00 less its 500.00
        // credit. It also agrees with the closing 2,859.56 less the credits of 1,884.56 plus the
        // 25.00 fee. 2859.56 is the last line's balance.
        QCOMPARE(escritos[0], QStringLiteral("Exec zevSetExtractosBancarios @Opcion='01', @IdBancoCuenta=7, @Archivo='dic.csv', @Suma='%1', "
                                             "@Formato='CSV', @Desde=NULL, @Hasta=NULL, @SaldoInicial=1000.00, "
                                             "@SaldoFinal=2859.56, @IdUsuario='cajero'")
                                  .arg(suma));
        QVERIFY(escritos[2].startsWith(QLatin1String("Exec zevSetExtractosBancarios @Opcion='03', @IdExtracto=")));
        QCOMPARE(escritos[3], QStringLiteral("Exec zevSetExtractosBancarios @Opcion='05', @IdBancoCuenta=7, @ColFecha=1, @ColReferencia=2, "
                                             "@ColDescripcion=3, @ColCredito=4, @ColDebito=5, @ColSaldo=6, @FilaInicial=2, "
                                             "@FormatoFecha='', @IdUsuario='cajero'"));
        // After importing, both matching queries (options '01' and '02') run with the window from
        // tDias.
        QVERIFY(srv->comandos().contains(QStringLiteral("Exec zevGetExtractosBancarios @Opcion='01', @IdBancoCuenta=7, @Dias=3")));
        QVERIFY(srv->comandos().contains(QStringLiteral("Exec zevGetExtractosBancarios @Opcion='02', @IdBancoCuenta=7, @Dias=3")));

        Grilla* g = p->vsPareo;
        QStringList filas;
        for (int f = 1; f < g->filas(); ++f)
            filas << QStringList{g->texto(f, Col::Estado), g->texto(f, Col::Referencia), g->texto(f, Col::Valor), g->texto(f, Col::IdMovimiento),
                                 g->texto(f, Col::Propuesta)}
                         .join(QLatin1Char('|'));
        // Five rows for six lines in the file: the 25.00 fee, a debit, does not appear. Deposit 63
        // heads the list. Deposit 64 (number 888) matches line "DEP 5" on amount 50.00 and date 6
        // December, since its reference differs. Deposit 61 has no proposal.
        QCOMPARE(filas, (QStringList{QStringLiteral("NO LLEGO AL BANCO|999|75.00|63|"), QStringLiteral("COINCIDE|111222|100.00|61|"),
                                     QStringLiteral("COINCIDE|445566|500.00|60|RC-101, RC-102"), QStringLiteral("COINCIDE|DEP 5|50.00|64|RC-104"),
                                     QStringLiteral("SIN DEPOSITO|TRF 9|1,234.56||")}));
        // The missing deposit's state cell is exactly (255,128,128). The value cell takes the
        // colour ColorEstado gives that state.
        QCOMPARE(g->colorCelda(1, Col::Estado), QColor(0xFF, 0x80, 0x80));
        QCOMPARE(g->colorCelda(1, Col::Valor), frmMov_ExtractosBancarios::ColorEstado(QStringLiteral("NO LLEGO AL BANCO")));
        QCOMPARE(g->colorCelda(2, Col::Estado), frmMov_ExtractosBancarios::ColorEstado(QStringLiteral("COINCIDE")));
        // A credit without a deposit must not look like a match.
        QVERIFY(g->colorCelda(5, Col::Estado) != g->colorCelda(2, Col::Estado));

        // The same file again: refused by name, nothing changed.
        const QStringList antes = filas;
        dialogos->archivos.enqueue(ruta);
        srv->limpiarComandos();
        QTest::mouseClick(p->btImportar, Qt::LeftButton);
        QVERIFY(!p->columnas());
        QVERIFY2(dialogos->ultimoMensaje().startsWith(QLatin1String("El archivo dic.csv ya fue importado en la cuenta 7")),
                 qPrintable(dialogos->ultimoMensaje()));
        // The grid keeps its header plus the same five rows, and EXTRACTOS still holds the single
        // statement.
        QCOMPARE(g->filas(), antes.size() + 1);
        QCOMPARE(srv->consulta(QStringLiteral("SELECT COUNT(*) AS n FROM EXTRACTOS")).valor(0, QStringLiteral("n")).toInt(), 1);

        // Another file of the account takes the columns kept: no choice asked.
        dialogos->archivos.enqueue(escribir(QStringLiteral("dic2.csv"), "Fecha;Referencia;Descripción;Crédito;Débito;Saldo\n"
                                                                          "10/12/2026;TRF 10;Transferencia;10.00;;2,869.56\n"));
        QTest::mouseClick(p->btImportar, Qt::LeftButton);
        QVERIFY(!p->columnas());
        // QTRY because the second statement is stored after the click returns.
        QTRY_COMPARE(srv->consulta(QStringLiteral("SELECT COUNT(*) AS n FROM EXTRACTOS")).valor(0, QStringLiteral("n")).toInt(), 2);
        // The columns are not stored again, since the account's are reused.
        QVERIFY(srv->comandosCon(QStringLiteral("@Opcion='05', @IdBancoCuenta=7, @ColFecha")).isEmpty());
        // filaDe returns -1 when the reference is missing, so a positive row proves the new line
        // reached the grid.
        QCOMPARE(filaDe(g, Col::Referencia, QStringLiteral("TRF 10")) > 0, true);
    }

    // A bad file is refused naming its line, and nothing of it is stored.
    void archivoMalo_data()
    {
        QTest::addColumn<QByteArray>("datos");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("monto con letras") << QByteArray("Fecha;Referencia;Descripción;Crédito;Débito;Saldo\n"
                                                        "05/12/2026;445566;Deposito;5OO.00;;1,500.00\n")
                                          << QStringLiteral("2");
        QTest::newRow("fecha") << QByteArray("Fecha;Referencia;Descripción;Crédito;Débito;Saldo\n"
                                             "05/12/2026;445566;Deposito;500.00;;1,500.00\n"
                                             "32/12/2026;111222;Deposito;100.00;;1,600.00\n")
                               << QStringLiteral("3");
    }
    // The column dialog is accepted with its proposals. The file is then refused with an "Error"
    // title, and no zevSet goes out at all. That includes the columns, so EXTRACTOS_COLUMNAS stays
    // empty, and the grid keeps only its header.
    void archivoMalo()
    {
        QFETCH(QByteArray, datos);
        QFETCH(QString, mensaje);
        frmMov_ExtractosBancarios* p = abrir();
        dialogos->archivos.enqueue(escribir(QStringLiteral("malo.csv"), datos));
        srv->limpiarComandos();
        QTest::mouseClick(p->btImportar, Qt::LeftButton);
        frmMov_ExtractosColumnas* c = p->columnas();
        QVERIFY(c);
        QTest::mouseClick(c->btAceptar, Qt::LeftButton);
        QTRY_VERIFY(p->isEnabled());
        QVERIFY2(dialogos->ultimoMensaje().startsWith(QStringLiteral("Línea %1: ").arg(mensaje)), qPrintable(dialogos->ultimoMensaje()));
        QCOMPARE(dialogos->ultimoTitulo(), QStringLiteral("Error"));
        QVERIFY(srv->comandosCon(QStringLiteral("zevSet")).isEmpty());
        QCOMPARE(srv->consulta(QStringLiteral("SELECT COUNT(*) AS n FROM EXTRACTOS_COLUMNAS")).valor(0, QStringLiteral("n")).toInt(), 0);
        QCOMPARE(p->vsPareo->filas(), 1);
    }

    // The keyboard alone: the account, Enter to the days, a window of 5, Enter to "Parear",
    // Enter presses it.
    void teclado()
    {
        // A first screen imports the statement and is closed, which frees it. The screen tested
        // here opens on an account that already has a statement.
        importado()->close();
        frmMov_ExtractosBancarios* p = abrir();
        p->IdBancoCuenta->setFocus();
        QTest::keyClick(p->IdBancoCuenta, Qt::Key_Return);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(p->tDias));
        // Typing "5" yields @Dias=5, not 35, so the "3" was replaced when Enter moved the focus.
        QTest::keyClicks(p->tDias, QStringLiteral("5"));
        QTest::keyClick(p->tDias, Qt::Key_Return);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(p->btParear));
        srv->limpiarComandos();
        // Enter on the focused button presses it; no click is used.
        QTest::keyClick(p->btParear, Qt::Key_Return);
        QTRY_COMPARE(srv->comandos().value(0), QStringLiteral("Exec zevGetExtractosBancarios @Opcion='01', @IdBancoCuenta=7, @Dias=5"));
        // Header plus the same five lines: widening the window to 5 days adds none.
        QCOMPARE(p->vsPareo->filas(), 6);
    }

    // "Conciliar propuestas": each deposit with the conciliation's commands, then the summary;
    // the deposits conciliated leave the proposals.
    void conciliarPropuestas()
    {
        frmMov_ExtractosBancarios* p = importado();
        srv->limpiarComandos();
        QTest::mouseClick(p->btConciliarPropuestas, Qt::LeftButton);
        // The failure text prints every command sent, to show where the run stopped.
        QTRY_VERIFY2(dialogos->ultimoMensaje().startsWith(QStringLiteral("Depósitos conciliados: 2")), qPrintable(srv->comandos().join(QLatin1Char('\n')) + dialogos->ultimoMensaje()));
        QCOMPARE(dialogos->ultimoMensaje(),
                 QStringLiteral("Depósitos conciliados: 2\nSin propuesta única (para conciliar a mano): 0\nRechazados: 0"));
        // For each deposit, in grid order: option '31' reads it, one option '07' attaches each
        // proposed receipt, and option '23' closes the deposit.
        const QStringList esperados = {
            QStringLiteral("Exec zevGetBancosMovimientos @Opcion='31', @IdMovBanco=60"),
            QStringLiteral("Exec zevSetCobrosRecibos @Opcion='07', @IdMovBanco=60,@Cxc_Transaccion='RC', @Numero=101,@IdUsuario='cajero'"),
            QStringLiteral("Exec zevSetCobrosRecibos @Opcion='07', @IdMovBanco=60,@Cxc_Transaccion='RC', @Numero=102,@IdUsuario='cajero'"),
            QStringLiteral("Exec zevGetBancosMovimientos @Opcion='23', @IdTabla=60"),
            QStringLiteral("Exec zevGetBancosMovimientos @Opcion='31', @IdMovBanco=64"),
            QStringLiteral("Exec zevSetCobrosRecibos @Opcion='07', @IdMovBanco=64,@Cxc_Transaccion='RC', @Numero=104,@IdUsuario='cajero'"),
            QStringLiteral("Exec zevGetBancosMovimientos @Opcion='23', @IdTabla=64")};
        // Only the two procedures are kept, so the matching queries sent after the run do not
        // affect the comparison.
        QStringList enviados;
        for (const QString& c : srv->comandos())
            if (c.contains(QLatin1String("zevGetBancosMovimientos")) || c.contains(QLatin1String("zevSetCobrosRecibos")))
                enviados << c;
        QCOMPARE(enviados, esperados);
        QCOMPARE(estadoDeposito(60), QStringLiteral("X"));
        QCOMPARE(estadoDeposito(64), QStringLiteral("X"));
        // Deposit 63 had no proposal and stays pending.
        QCOMPARE(estadoDeposito(63), QStringLiteral("P"));
        // The ledger: each deposit holds exactly its voucher's receipts.
        const auto suma = [&](int id) {
            return srv->consulta(QStringLiteral("SELECT SUM(Efectivo + Cheques) AS s FROM RECIBOS WHERE IdMovBanco = %1").arg(id))
                .valor(0, QStringLiteral("s"))
                .toDouble();
        };
        // Deposit 60's receipts total 500.00, its voucher 445566. Deposit 64's total 50.00.
        QCOMPARE(suma(60), 500.0);
        QCOMPARE(suma(64), 50.0);
        // QTRY because the progress box may close after the summary is shown.
        QTRY_VERIFY(!p->progreso());
        // Matched again: nothing left to propose.
        QCOMPARE(p->vsPareo->texto(filaDe(p->vsPareo, Col::IdMovimiento, QStringLiteral("60")), Col::Propuesta), QString());
    }

    // Cancelled in the progress box while the first deposit is done: the second is left as it
    // was, and the summary says so.
    void cancelarPropuestas()
    {
        frmMov_ExtractosBancarios* p = importado();
        bool cancelado = false;
        // The operator presses "Cancelar" as soon as the box shows the first deposit done.
        AlMostrar vigia([&](QWidget* w) {
            auto* caja = qobject_cast<QProgressDialog*>(w);
            if (!caja)
                return;
            // The connection's context is the box, so it ends with the box. `cancelado` ensures
            // the button is pressed only once.
            connect(caja->findChild<QProgressBar*>(), &QProgressBar::valueChanged, caja, [&cancelado, caja](int valor) {
                // A value of 1 means the first deposit, 60, has been processed. The first
                // QPushButton found in the box is taken as its cancel button.
                if (valor == 1 && !cancelado) {
                    cancelado = true;
                    QTest::mouseClick(caja->findChild<QPushButton*>(), Qt::LeftButton);
                }
            });
        });
        srv->limpiarComandos();
        QTest::mouseClick(p->btConciliarPropuestas, Qt::LeftButton);
        QTRY_VERIFY(dialogos->ultimoMensaje().startsWith(QStringLiteral("Depósitos conciliados")));
        QVERIFY(cancelado);
        // Deposit 60 is counted as conciliated, and one deposit, 64, is reported untouched.
        QCOMPARE(dialogos->ultimoMensaje(), QStringLiteral("Depósitos conciliados: 1\nSin propuesta única (para conciliar a mano): 0\n"
                                                           "Rechazados: 0\nCancelado: 1 depósito(s) sin tocar"));
        QCOMPARE(estadoDeposito(60), QStringLiteral("X"));
        QCOMPARE(estadoDeposito(64), QStringLiteral("P"));
        // No command names deposit 64, not even the option '31' read. Cancelling is therefore
        // checked before the next deposit starts.
        QVERIFY(srv->comandosCon(QStringLiteral("@IdMovBanco=64")).isEmpty());
    }

    // A line with a deposit opens the deposit conciliation on it; one without says why.
    void conciliarDesdeLaLinea()
    {
        frmMov_ExtractosBancarios* p = importado();
        Grilla* g = p->vsPareo;
        g->setFocus();
        // Line TRF 9 has no deposit, so Conciliar must refuse it with a message and open nothing.
        g->setFilaActual(filaDe(g, Col::Referencia, QStringLiteral("TRF 9")), Col::Estado);
        QTest::mouseClick(p->btConciliar, Qt::LeftButton);
        QCOMPARE(dialogos->ultimoMensaje(), QStringLiteral("La línea no tiene un depósito para conciliar"));
        QVERIFY(!p->conciliacion());

        g->setFilaActual(filaDe(g, Col::IdMovimiento, QStringLiteral("64")), Col::Estado);
        srv->limpiarComandos();
        QTest::mouseClick(p->btConciliar, Qt::LeftButton);
        frmMov_CxCDepositosData* d = p->conciliacion();
        QVERIFY(d);
        // The conciliation window's first command reads deposit 64 with option '31'.
        QCOMPARE(srv->comandos().value(0), QStringLiteral("Exec zevGetBancosMovimientos @Opcion='31', @IdMovBanco=64"));
        QVERIFY(QTest::qWaitForWindowActive(d));
        QCOMPARE(d->tNumero->text(), QStringLiteral("64"));
        // The statement screen stays disabled while the conciliation window is open.
        QVERIFY(!p->isEnabled());
        srv->limpiarComandos();
        d->close();
        QTRY_VERIFY(p->isEnabled());
        // Closing the window enables the statement screen again and rereads the matching with the
        // current window of 3 days.
        QVERIFY(srv->comandos().contains(QStringLiteral("Exec zevGetExtractosBancarios @Opcion='01', @IdBancoCuenta=7, @Dias=3")));
    }

    // A transfer nobody deposited becomes a receipt: the receipt screen comes filled from the
    // line, the cashier gives the client, stores it, and F4 in "[F9] Abonos" applies it to his
    // documents oldest first, one application per document; the line is then matched with the
    // receipt.
    void reciboDeTransferencia()
    {
        // An invoice older than the others.
        srv->empresa(QStringLiteral("INSERT INTO CXC_DOCUMENTOS (CXC_Transaccion, Numero, Tipo, IdCliente, Fecha, Vence, IdMoneda, Valor, Saldo, FechaCrea)"
                                    "  VALUES ('FA', 504, 'C', '00001', '2026-09-01', '2026-10-01', 'GTQ', 500, 500, '2026-09-01 08:00:00')"));
        // The extra invoice FA 504, dated September, predates the seeded ones and must be paid
        // first.
        frmMov_ExtractosBancarios* p = importado();
        Grilla* g = p->vsPareo;
        g->setFocus();
        g->setFilaActual(filaDe(g, Col::IdMovimiento, QStringLiteral("60")), Col::Estado);
        QTest::mouseClick(p->btRegistrarRecibo, Qt::LeftButton);
        // Deposit 60's line is matched, so it cannot become a receipt.
        QCOMPARE(dialogos->ultimoMensaje(), QStringLiteral("Solo un crédito sin depósito se registra como recibo"));
        QVERIFY(!p->recibo());

        const int fila = filaDe(g, Col::Referencia, QStringLiteral("TRF 9"));
        // The line's id is kept to check the option '06' command that links the line to the new
        // receipt.
        const QString linea = g->texto(fila, Col::IdLinea);
        g->setFilaActual(fila, Col::Estado);
        QTest::mouseClick(p->btRegistrarRecibo, Qt::LeftButton);
        frmMov_Recibos* r = p->recibo();
        QVERIFY(r);
        QVERIFY(QTest::qWaitForWindowActive(r));
        // The series and the number as for any receipt: the rest comes from the line.
        r->Cxc_Transaccion->setFocus();
        r->Cxc_Transaccion->elegirFila(0);
        r->Numero->setFocus();
        // The focus change is processed before the Tab, so the key leaves Numero.
        QCoreApplication::processEvents();
        QTest::keyClick(r->Numero, Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(r->IdCliente));
        QCOMPARE(r->Fecha->fecha(), QDate(2026, 12, 8));
        QCOMPARE(r->IdBancoCuenta->tag(), QStringLiteral("7"));
        // The voucher is 9, taken from the line's reference "TRF 9". The receipt's date and the
        // voucher's date are the line's 8 December.
        QCOMPARE(r->Boleta->text(), QStringLiteral("9"));
        QCOMPARE(r->FechaBoleta->fecha(), QDate(2026, 12, 8));
        QVERIFY(r->IgnoraBoleta->isChecked());
        QVERIFY(!r->NuevaBoleta->isChecked());
        // Header plus a single cash row in GTQ holding the line's whole 1,234.56.
        QCOMPARE(r->vsEfectivo->filas(), 2);
        QCOMPARE(r->vsEfectivo->texto(1, frmMov_Recibos::ColEfectivo::IdMoneda), QStringLiteral("GTQ"));
        QCOMPARE(r->vsEfectivo->texto(1, frmMov_Recibos::ColEfectivo::Total), QStringLiteral("1,234.56"));
        QCOMPARE(r->Valor->text(), QStringLiteral("1,234.56"));

        QTest::keyClicks(r->IdCliente, QStringLiteral("00001"));
        QTest::keyClick(r->IdCliente, Qt::Key_Tab);
        // QTRY because the client's name appears only after the code is looked up.
        QTRY_COMPARE(r->Cliente->text(), QStringLiteral("TIENDA LA ESQUINA"));
        r->Concepto->elegirFila(0);
        srv->limpiarComandos();
        dialogos->limpiar();
        QTest::mouseClick(r->btActualizar, Qt::LeftButton);
        const QString numero = r->Numero->text();
        const QStringList guardados = srv->comandosCon(QStringLiteral("zevSet"));
        // The first zevSet stores the receipt (option '01'). The second ties the statement line to
        // it (option '06') with the number the screen assigned.
        QVERIFY2(guardados.value(0).startsWith(QStringLiteral("Exec zevSetCobrosRecibos @Opcion='01',@Numero=")), qPrintable(guardados.join('\n')));
        QVERIFY2(guardados.value(1) == QStringLiteral("Exec zevSetExtractosBancarios @Opcion='06', @IdLinea=%1, @Cxc_Transaccion='RC', @Numero=%2")
                                           .arg(linea, numero),
                 qPrintable(guardados.join('\n')));
        QCOMPARE(srv->consulta(QStringLiteral("SELECT Efectivo FROM RECIBOS WHERE CXC_Transaccion = 'RC' AND Numero = %1").arg(numero))
                     .valor(0, QStringLiteral("Efectivo"))
                     .toDouble(),
                 1234.56);

        // F9, then F4 on the balances: the oldest invoice whole, the next with what is left.
        QVERIFY(QApplication::focusWidget() && QApplication::focusWidget()->window() == r);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);
        // F9 opens tab index 3, "[F9] Abonos".
        QTRY_COMPARE(r->SSTab1->currentIndex(), 3);
        // Header plus three open documents of client 00001: FA 504, 501 and 502.
        QCOMPARE(r->vsSaldos->filas(), 4);
        // The cursor on the newest: F4 takes every row, the oldest first, wherever it is.
        r->vsSaldos->setFocus();
        // The cursor sits on row 3, the newest; F4 still starts from the oldest.
        r->vsSaldos->setFilaActual(3, DocumentoCredito::ColSaldos::Numero);
        srv->limpiarComandos();
        QTest::keyClick(r->vsSaldos, Qt::Key_F4);
        const QString abono = QStringLiteral("Exec zevSetCobrosRecibos @Opcion='04',@Cxc_Transaccion='RC',@Numero=%1,@IdCliente='00001',@CCAbo='FA',@NumAbo=%2,@Valor=%3");
        // The available 1,234.56 goes first to FA 504, the oldest, taking its whole 500. The
        // 734.56 left goes to FA 501, and nothing remains for FA 502.
        QCOMPARE(srv->comandosCon(QStringLiteral("@Opcion='04'")),
                 (QStringList{abono.arg(numero, QStringLiteral("504"), QStringLiteral("500")), abono.arg(numero, QStringLiteral("501"), QStringLiteral("734.56"))}));
        QVERIFY2(dialogos->mensajes().isEmpty(), qPrintable(dialogos->ultimoMensaje()));
        QCOMPARE(r->lDisponible->text(), QStringLiteral("DISPONIBLE: 0.00"));
        // Header plus the two applications.
        QCOMPARE(r->vsAbonos->filas(), 3);
        const auto saldo = [&](int factura) {
            return srv->consulta(QStringLiteral("SELECT Saldo FROM CXC_DOCUMENTOS WHERE CXC_Transaccion = 'FA' AND Numero = %1").arg(factura))
                .valor(0, QStringLiteral("Saldo"))
                .toDouble();
        };
        QCOMPARE(saldo(504), 0.0);
        // FA 501 keeps 65.44, so it stood at 800.00 before the 734.56 applied.
        QCOMPARE(saldo(501), 65.44);
        QCOMPARE(saldo(502), 120.0);
        // Nothing left: F4 says so and sends nothing.
        srv->limpiarComandos();
        QTest::keyClick(r->vsSaldos, Qt::Key_F4);
        // With 0.00 available, a second F4 only shows the message.
        QCOMPARE(dialogos->ultimoMensaje(), QStringLiteral("No hay disponibilidad para efectuar mas abonos"));
        QVERIFY(srv->comandosCon(QStringLiteral("zevSet")).isEmpty());

        // Back on the statement, the transfer is matched with its receipt.
        r->close();
        QTRY_VERIFY(p->isEnabled());
        QTRY_COMPARE(g->texto(filaDe(g, Col::Referencia, QStringLiteral("TRF 9")), Col::Estado), QStringLiteral("COINCIDE"));
        // The matched line names the receipt as "RC-" followed by its number.
        QCOMPARE(g->texto(filaDe(g, Col::Referencia, QStringLiteral("TRF 9")), Col::Recibo), QStringLiteral("RC-") + numero);
    }

    // The report: each line with its state, and the balance per statement beside the balance per
    // system (the statement's closing balance, plus the deposit the bank never credited, less the
    // transfer nobody registered); the preview writes the same lines as a workbook.
    void informe()
    {
        frmMov_ExtractosBancarios* p = importado();
        srv->limpiarComandos();
        QTest::mouseClick(p->btImprimir, Qt::LeftButton);
        // The report reads the account's lines with option '06' before the preview opens.
        QCOMPARE(srv->comandos().value(0), QStringLiteral("Exec zevGetExtractosBancarios @Opcion='06', @IdBancoCuenta=7"));
        Motor::VistaPrevia* vista = nullptr;
        QTRY_VERIFY((vista = VentanaVisible<Motor::VistaPrevia>()));
        // The document fills in the background, so the test waits up to 20 seconds for it to be
        // complete.
        QVERIFY(QTest::qWaitFor([vista] { return vista->documento().completo; }, 20000));
        QCOMPARE(vista->documento().paginas.size(), 1);
        const QStringList textos = vista->documento().textos(0);
        const QString todo = textos.join(QLatin1Char('|'));
        QVERIFY2(todo.contains(QStringLiteral("Estado de Cuenta Bancario contra Sistema")), qPrintable(todo));
        QVERIFY2(todo.contains(QStringLiteral("NO LLEGO AL BANCO|04-Dec-2026|999|")), qPrintable(todo));
        // The long description wraps, so it reaches the text list as two pieces.
        QVERIFY2(todo.contains(QStringLiteral("SIN DEPOSITO|08-Dec-2026|TRF 9|Transferencia TIENDA LA|ESQUINA|1,234.56")), qPrintable(todo));
        QVERIFY2(todo.contains(QStringLiteral("Saldo segun estado de cuenta:|2,859.56")), qPrintable(todo));
        QVERIFY2(todo.contains(QStringLiteral("(+) Depositos que no llegaron al banco:|75.00")), qPrintable(todo));
        QVERIFY2(todo.contains(QStringLiteral("(-) Creditos sin deposito registrado:|1,234.56")), qPrintable(todo));
        QVERIFY2(todo.contains(QStringLiteral("(-) Diferencias (banco menos sistema):|0.00")), qPrintable(todo));
        // 2,859.56 + 75.00 − 1,234.56 − 0.00 = 1,700.00.
        QVERIFY2(todo.contains(QStringLiteral("Saldo segun sistema:|1,700.00")), qPrintable(todo));
        // 2,859.56 − 1,700.00 = 1,159.56.
        QVERIFY2(todo.contains(QStringLiteral("Diferencia entre banco y sistema: 1,159.56")), qPrintable(todo));

        auto* boton = vista->findChild<QPushButton*>(QStringLiteral("btLibro"));
        QVERIFY(boton && boton->isVisible());
        QTRY_VERIFY(boton->isEnabled());
        dialogos->limpiar();
        // The path is queued without an extension, and the workbook is read from extracto.xlsx.
        dialogos->archivos.enqueue(dir.filePath(QStringLiteral("extracto")));
        QTest::mouseClick(boton, Qt::LeftButton);
        // The save dialog is handed the report's title.
        QCOMPARE(dialogos->llamadas.value(0).extra, QStringLiteral("Estado de Cuenta Bancario"));
        QVERIFY2(dialogos->mensajes().isEmpty(), qPrintable(dialogos->ultimoMensaje()));
        LibroXlsx libro(dir.filePath(QStringLiteral("extracto.xlsx")));
        // Row 1 holds the headings and rows 2 to 6 the five lines, in the grid's order. Column 5
        // holds the value as a number, and row 7 is empty.
        QCOMPARE(libro.texto(1, 1), QStringLiteral("Estado"));
        QCOMPARE(libro.texto(2, 1), QStringLiteral("NO LLEGO AL BANCO"));
        QCOMPARE(libro.real(2, 5), 75.0);
        QCOMPARE(libro.texto(6, 3), QStringLiteral("TRF 9"));
        QCOMPARE(libro.real(6, 5), 1234.56);
        QVERIFY(libro.vacia(7, 1));
    }

    // cobros-sql prints the same report without a desk, as a PDF or a workbook, for the account
    // given; without an account it says what is missing and writes nothing.
    void informeSinEscritorio()
    {
        frmMov_ExtractosBancarios* p = importado();
        QTest::mouseClick(p->btImprimir, Qt::LeftButton);
        Motor::VistaPrevia* vista = nullptr;
        QTRY_VERIFY((vista = VentanaVisible<Motor::VistaPrevia>()));
        // Running the preview to the end makes the page's texts complete before they are read.
        vista->corrida().completar();
        const QStringList pantalla = vista->documento().textos(0);

        // The command line gets the server's own arguments plus the report and the user. Only the
        // account and the output change from run to run.
        const QStringList base = srv->argumentos() + QStringList{QStringLiteral("--informe"), QStringLiteral("extracto-bancario"),
                                                                  QStringLiteral("--usuario"), QStringLiteral("cajero")};
        const Salida pdf = CobrosSql(base + QStringList{QStringLiteral("--cuenta"), QStringLiteral("7"), QStringLiteral("--pdf"),
                                                         dir.filePath(QStringLiteral("linea.pdf"))});
        QVERIFY2(pdf.codigo == 0, qPrintable(pdf.errores));
        QFile f(dir.filePath(QStringLiteral("linea.pdf")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        // A PDF file begins with "%PDF-".
        QVERIFY(f.read(5) == "%PDF-");
        const Salida libro = CobrosSql(base + QStringList{QStringLiteral("--cuenta"), QStringLiteral("7"), QStringLiteral("--xlsx"),
                                                           dir.filePath(QStringLiteral("linea.xlsx"))});
        QVERIFY2(libro.codigo == 0, qPrintable(libro.errores));
        LibroXlsx hoja(dir.filePath(QStringLiteral("linea.xlsx")));
        // The workbook holds the same cells as the one saved from the preview.
        QCOMPARE(hoja.texto(1, 1), QStringLiteral("Estado"));
        QCOMPARE(hoja.texto(2, 1), QStringLiteral("NO LLEGO AL BANCO"));
        QCOMPARE(hoja.texto(6, 3), QStringLiteral("TRF 9"));
        QCOMPARE(hoja.real(6, 5), 1234.56);
        QVERIFY(hoja.vacia(7, 1));
        // The lines and the balances the screen's preview shows.
        QVERIFY(pantalla.join(QLatin1Char('|')).contains(QStringLiteral("Saldo segun sistema:|1,700.00")));

        const Salida sinCuenta = CobrosSql(base + QStringList{QStringLiteral("--pdf"), dir.filePath(QStringLiteral("x.pdf"))});
        // Without --cuenta the run exits with code 2, and its error output ends by naming the
        // missing option.
        QCOMPARE(sinCuenta.codigo, 2);
        QVERIFY2(sinCuenta.errores.trimmed().endsWith(QStringLiteral("Falta la cuenta bancaria (--cuenta ID, el IdBancoCuenta de la cuenta)")),
                 qPrintable(sinCuenta.errores));
        // Nothing is written when the account is missing.
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("x.pdf"))));
    }
};

// Generates main(), which runs every private slot of the class in turn, with init and cleanup
// around each one.
QTEST_MAIN(TstExtractosBancarios)
#include "tst_extractosbancarios.moc"
