// "Respaldar Empresa" as an administrator works it: the archive chosen in the save dialog, the
// backup of the company he is working on written there (a whole company, restorable), an
// archive that already exists replaced only when he says so, a failure shown with the screen as
// it was.
#include "DialogosPrueba.h"
#include "Pruebas.h"
#include "ServidorPrueba.h"
#include "app/AppState.h"
#include "app/frmSys_Respaldo.h"
#include "server/Documentos.h"
#include "server/Respaldo.h"
#include "server/Sesion.h"

#include <QCryptographicHash>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QtTest>

// Watches the progress box of the backup: shown, and how far it went.
class VigiaProgreso : public QObject {
public:
    int mostrado = 0;
    int maximo = -1;
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (auto* caja = qobject_cast<QProgressDialog*>(objeto); caja && evento->type() == QEvent::Show) {
            ++mostrado;
            connect(caja->findChild<QProgressBar*>(), &QProgressBar::valueChanged, this, [this](int v) { maximo = qMax(maximo, v); });
        }
        return false;
    }
};

class TstRespaldo : public QObject {
    Q_OBJECT
    std::unique_ptr<ServidorPrueba> srv;
    std::unique_ptr<DialogosPrueba> dialogos;
    std::unique_ptr<QTemporaryDir> carpeta;

    frmSys_Respaldo* abrir()
    {
        auto* p = new frmSys_Respaldo;
        p->setAttribute(Qt::WA_DeleteOnClose);
        p->show();
        FALLAR_SI_NO(QTest::qWaitForWindowActive(p), "the screen did not show");
        return p;
    }
    // The file's checksum, or empty when there is none.
    static QByteArray Suma(const QString& archivo)
    {
        QFile f(archivo);
        return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256) : QByteArray();
    }

private slots:
    void init()
    {
        App() = AppState{};
        App().UsuarioActual = QStringLiteral("sys");
        App().NombreEmpresa = QStringLiteral("Distribuidora Demo");
        srv = std::make_unique<ServidorPrueba>(ServidorPrueba::Contenido::Demo);
        dialogos = std::make_unique<DialogosPrueba>();
        carpeta = std::make_unique<QTemporaryDir>();
    }
    void cleanup()
    {
        CerrarVentanas();
        dialogos.reset();
        srv.reset();
        carpeta.reset();
    }

    // From the keyboard: Tab to "...", Space, the file chosen; Enter on "Respaldar" writes the
    // backup, lists its steps and says where it is; the archive restores into the same company.
    void respaldaLaEmpresa()
    {
        frmSys_Respaldo* p = abrir();
        QTRY_COMPARE(QApplication::focusWidget(), p->Archivo);
        QVERIFY(p->Archivo->text().endsWith(QStringLiteral("Distribuidora Demo %1.tar").arg(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")))));
        const QString archivo = carpeta->filePath(QStringLiteral("empresa.tar"));
        dialogos->archivos.enqueue(archivo);
        QTest::keyClick(p->Archivo, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), p->btArchivo);
        QTest::keyClick(p->btArchivo, Qt::Key_Space);
        QCOMPARE(dialogos->llamadas.last().tipo, QStringLiteral("guardar"));
        QCOMPARE(p->Archivo->text(), QDir::toNativeSeparators(archivo));
        QCOMPARE(QApplication::focusWidget(), p->btRespaldar);
        VigiaProgreso vigia;
        qApp->installEventFilter(&vigia);
        QTest::keyClick(p->btRespaldar, Qt::Key_Return);
        QTRY_COMPARE(dialogos->ultimoMensaje(), QStringLiteral("Empresa respaldada en %1").arg(QDir::toNativeSeparators(archivo)));
        QCOMPARE(dialogos->ultimoTitulo(), QStringLiteral("Info"));
        qApp->removeEventFilter(&vigia);
        QCOMPARE(vigia.mostrado, 1);
        QCOMPARE(vigia.maximo, 100);
        QVERIFY2(p->lstPasos->toPlainText().contains(QStringLiteral("Respaldo escrito en ")), qPrintable(p->lstPasos->toPlainText()));
        QVERIFY(p->lstPasos->toPlainText().contains(QLatin1String("Totales, documentos GTQ C: ")));

        const QString restaurada = carpeta->filePath(QStringLiteral("restaurada"));
        servidor::RestaurarEmpresa(archivo, restaurada, {});
        servidor::Sesion original(srv->carpeta(), servidor::Catalogo::Empresa);
        servidor::Sesion copia(restaurada, servidor::Catalogo::Empresa);
        const QString saldos = QStringLiteral("SELECT COUNT(*), ROUND(SUM(Saldo), 2) FROM emp.CXC_DOCUMENTOS");
        QCOMPARE(copia.consulta(saldos).filas.value(0).value(1).toString(), original.consulta(saldos).filas.value(0).value(1).toString());
        QCOMPARE(servidor::DescuadresDelLibro(copia), QStringList());
    }

    // An archive that exists is replaced only when the operator says so; No (and Enter) leaves it.
    void archivoQueYaExiste_data()
    {
        QTest::addColumn<int>("respuesta");
        QTest::addColumn<bool>("reemplazado");
        QTest::newRow("no") << int(ServicioDialogos::No) << false;
        QTest::newRow("si") << int(ServicioDialogos::Si) << true;
    }
    void archivoQueYaExiste()
    {
        QFETCH(int, respuesta);
        QFETCH(bool, reemplazado);
        const QString archivo = carpeta->filePath(QStringLiteral("viejo.tar"));
        QFile f(archivo);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("un respaldo anterior");
        f.close();
        const QByteArray antes = Suma(archivo);
        frmSys_Respaldo* p = abrir();
        p->Archivo->setText(archivo);
        dialogos->respuestas.enqueue(respuesta);
        p->btRespaldar->setFocus();
        QTest::keyClick(p->btRespaldar, Qt::Key_Return);
        QTRY_VERIFY(!dialogos->mensajes().isEmpty());
        const DialogosPrueba::Llamada pregunta = dialogos->mensajes().first();
        QCOMPARE(pregunta.texto, QStringLiteral("El archivo %1 ya existe. ¿Reemplazarlo con el respaldo de hoy?").arg(QDir::toNativeSeparators(archivo)));
        QVERIFY(pregunta.botones & ServicioDialogos::NoPorOmision);
        if (reemplazado) {
            QTRY_COMPARE(dialogos->mensajes().size(), 2);
            QCOMPARE(dialogos->ultimoTitulo(), QStringLiteral("Info"));
            QVERIFY(Suma(archivo) != antes);
            servidor::RestaurarEmpresa(archivo, carpeta->filePath(QStringLiteral("r")), {});
        } else {
            QCOMPARE(dialogos->mensajes().size(), 1);
            QCOMPARE(Suma(archivo), antes);
            QCOMPARE(p->lstPasos->toPlainText(), QString());
        }
    }

    // A backup that cannot be written says why in the "Error" box; nothing is left at the name.
    void falla()
    {
        frmSys_Respaldo* p = abrir();
        const QString archivo = carpeta->filePath(QStringLiteral("no-existe/empresa.tar"));
        p->Archivo->setText(archivo);
        p->btRespaldar->click();
        QTRY_COMPARE(dialogos->ultimoTitulo(), QStringLiteral("Error"));
        QCOMPARE(dialogos->ultimoMensaje(), QStringLiteral("No existe la carpeta %1 del respaldo")
                                                .arg(QDir::toNativeSeparators(carpeta->filePath(QStringLiteral("no-existe")))));
        QCOMPARE(p->Archivo->text(), archivo);
        QVERIFY(!QFileInfo::exists(archivo));
        QCOMPARE(dialogos->mensajes().size(), 1);
    }
};

QTEST_MAIN(TstRespaldo)
#include "tst_respaldo.moc"
