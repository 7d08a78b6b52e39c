// The statements of many clients by e-mail, from cobros-sql and from the screen "Envio de Estados
// de Cuenta", against a real mail server on the loopback address
// (tests/correo/servidor_smtp.py, which keeps each message it takes in a folder): each client's
// message goes to his addresses with his statement attached, the one the statement report
// prints; a refused recipient and a client without an address are logged as failed and the
// others still go; the same period is never sent twice unless asked; "reenviar fallidos" sends
// only the failures; a server that cannot be reached stops the run with nothing logged; STARTTLS
// with a login, the password from the environment or from a file only its owner reads.
#include "DialogosPrueba.h"
#include "Pruebas.h"
#include "ServidorPrueba.h"
#include "app/AppState.h"
#include "data/HojaLectura.h"
#include "kit/ComboMultiple.h"
#include "kit/Controles.h"
#include "kit/Grilla.h"
#include "reports/frmRep_EnvioEstados.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The mail server of a test, on 127.0.0.1 at a port it chose.
class ServidorSmtp {
public:
    explicit ServidorSmtp(const QStringList& opciones = {})
    {
        FALLAR_SI_NO(buzon_.isValid(), "no folder for the mailbox");
        const QString guion = qEnvironmentVariable("COBROS_FUENTES") + QStringLiteral("/tests/correo/servidor_smtp.py");
        // Debian's python3-aiosmtpd belongs to the system's Python.
        const QString python = QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3") : QStringLiteral("python3");
        p_.start(python, QStringList{guion, buzon_.path()} + opciones);
        FALLAR_SI_NO(p_.waitForStarted(10000), "the mail server did not start");
        while (!p_.canReadLine() && p_.state() == QProcess::Running)
            p_.waitForReadyRead(10000);
        puerto_ = QString::fromUtf8(p_.readLine()).trimmed().toInt();
        FALLAR_SI_NO(puerto_ > 0, QStringLiteral("the mail server gave no port: ") + QString::fromUtf8(p_.readAllStandardError()));
    }
    ~ServidorSmtp() { detener(); }
    QString url() const { return QStringLiteral("smtp://127.0.0.1:%1").arg(puerto_); }
    void detener()
    {
        p_.kill();
        p_.waitForFinished(10000);
    }
    // The messages taken, in order: each one's folder.
    QStringList mensajes() const
    {
        QStringList carpetas = QDir(buzon_.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        carpetas.removeIf([](const QString& c) { return c.endsWith(QLatin1String(".tmp")); });
        std::sort(carpetas.begin(), carpetas.end(), [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
        for (QString& c : carpetas)
            c = buzon_.filePath(c);
        return carpetas;
    }

private:
    QTemporaryDir buzon_;
    QProcess p_;
    int puerto_ = 0;
};

QString Leer(const QString& ruta)
{
    QFile f(ruta);
    FALLAR_SI_NO(f.open(QIODevice::ReadOnly), QStringLiteral("cannot read ") + ruta);
    return QString::fromUtf8(f.readAll());
}

// cobros-sql's lines of a run, by client: his addresses and the result.
QHash<QString, QPair<QString, QString>> PorCliente(const QString& salida)
{
    QHash<QString, QPair<QString, QString>> lineas;
    const QStringList todas = salida.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    FALLAR_SI_NO(todas.value(0) == QLatin1String("Cliente\tCorreo\tResultado"), QStringLiteral("no header: ") + salida);
    for (const QString& l : todas.mid(1))
        if (l.count(QLatin1Char('\t')) == 2)
            lineas.insert(l.section(QLatin1Char('\t'), 0, 0), {l.section(QLatin1Char('\t'), 1, 1), l.section(QLatin1Char('\t'), 2)});
    return lineas;
}

// A certificate of the loopback address and its key, made for the test.
void Certificado(const QString& cert, const QString& clave)
{
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"), {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                                              QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-keyout"), clave,
                                              QStringLiteral("-out"), cert, QStringLiteral("-days"), QStringLiteral("2"),
                                              QStringLiteral("-subj"), QStringLiteral("/CN=localhost"), QStringLiteral("-addext"),
                                              QStringLiteral("subjectAltName=DNS:localhost,IP:127.0.0.1")});
    FALLAR_SI_NO(openssl.waitForFinished(60000) && openssl.exitCode() == 0, "openssl made no certificate");
}

} // namespace

class TstCorreoEstados : public QObject {
    Q_OBJECT
    std::unique_ptr<ServidorPrueba> srv;
    QTemporaryDir dir;
    const QString remitente = QStringLiteral("cobros@ejemplo.test");

    // A run of the statements of a period, ending on the given day, of clients 00001 to `hasta`.
    QStringList estados(const QDate& dia, const QString& hasta)
    {
        return {QStringLiteral("--estados-de-cuenta"), QStringLiteral("--desde"), dia.addMonths(-2).toString(Qt::ISODate),
                QStringLiteral("--hasta"), dia.toString(Qt::ISODate), QStringLiteral("--moneda"), QStringLiteral("GTQ"),
                QStringLiteral("--cliente-final"), hasta};
    }
    Salida Cli(const QStringList& argumentos) { return CobrosSql(srv->argumentos() + argumentos); }
    frmRep_EnvioEstados* abrirPantalla()
    {
        auto* f = new frmRep_EnvioEstados;
        f->setAttribute(Qt::WA_DeleteOnClose);
        f->show();
        FALLAR_SI_NO(QTest::qWaitForWindowActive(f), "the screen did not become active");
        return f;
    }
    // The period's log: client, sent, answer, addresses, user; in the order tried.
    QList<QStringList> registro(const QDate& dia)
    {
        QList<QStringList> filas;
        for (const auto& f : srv->consulta(QStringLiteral("SELECT Cliente, Enviado, Respuesta, Correo, IdUsuario FROM ENVIOS_ESTADOS "
                                                          "WHERE FechaFinal = '%1' ORDER BY IdEnvio")
                                               .arg(dia.toString(Qt::ISODate)))
                 .filas) {
            QStringList fila;
            for (const QVariant& v : f)
                fila << v.toString();
            fila[1] = QString::number(f[1].toInt());   // a flag, however the engine types it
            filas << fila;
        }
        return filas;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        srv = std::make_unique<ServidorPrueba>(ServidorPrueba::Contenido::Demo);
        // Client 00003's only address is refused by the server; 00005 has none.
        srv->sistema(QStringLiteral("UPDATE CLIENTES SET CORREO = 'rechazado00003@ejemplo.test' WHERE CODIGO = '00003'"));
        srv->sistema(QStringLiteral("UPDATE CLIENTES SET CORREO = '' WHERE CODIGO = '00005'"));
        // A name beyond ASCII, long enough to take several encoded words in the subject.
        srv->sistema(QStringLiteral("UPDATE CLIENTES SET NOMBRE = 'FERRETERÍA Y LIBRERÍA DOÑA ÁNGELA ÑUÑOA, SOCIEDAD ANÓNIMA' "
                                    "WHERE CODIGO = '00002'"));
    }

    // Each client's message: his addresses, the company, client and period in the subject, his
    // statement attached (the statement report's own pages); the refused and the one without an
    // address are logged as failed and the others go; run again, nothing goes twice.
    void cadaClienteSuEstado()
    {
        const QDate dia = QDate::currentDate();
        ServidorSmtp smtp;
        QTemporaryDir carpeta;
        const Salida s = Cli(estados(dia, QStringLiteral("00006")) +
                             QStringList{QStringLiteral("--carpeta"), carpeta.path(), QStringLiteral("--enviar"), QStringLiteral("--smtp"),
                                         smtp.url(), QStringLiteral("--remitente"), remitente, QStringLiteral("--usuario"),
                                         QStringLiteral("cajero")});
        QCOMPARE(s.codigo, 1);   // some were not sent
        const auto lineas = PorCliente(s.salida);
        QCOMPARE(lineas.size(), 6);
        QCOMPARE(lineas.value(QStringLiteral("00003")).first, QStringLiteral("rechazado00003@ejemplo.test"));
        QVERIFY2(lineas.value(QStringLiteral("00003")).second.contains(QLatin1String("550")), qPrintable(s.salida));
        QCOMPARE(lineas.value(QStringLiteral("00005")).second, QStringLiteral("El cliente no tiene correo"));
        QCOMPARE(lineas.value(QStringLiteral("00004")).first, QStringLiteral("cliente00004@ejemplo.test;pagos00004@ejemplo.test"));
        const QStringList enviados{QStringLiteral("00001"), QStringLiteral("00002"), QStringLiteral("00004"), QStringLiteral("00006")};
        for (const QString& c : enviados)
            QCOMPARE(lineas.value(c).second, QStringLiteral("ENVIADO"));

        const QStringList mensajes = smtp.mensajes();
        QCOMPARE(mensajes.size(), enviados.size());
        const QString empresa = srv->consulta(QStringLiteral("SELECT NOMCORP FROM SYSDATA")).filas[0][0].toString();
        const QString periodo = QStringLiteral("del %1 al %2").arg(dia.addMonths(-2).toString(QStringLiteral("dd/MM/yyyy")),
                                                                   dia.toString(QStringLiteral("dd/MM/yyyy")));
        for (int i = 0; i < mensajes.size(); ++i) {
            const QString codigo = enviados[i];
            const QString nombre = srv->consulta(QStringLiteral("SELECT NOMBRE FROM CLIENTES WHERE CODIGO = '%1'").arg(codigo)).filas[0][0].toString();
            QStringList sobre = Leer(mensajes[i] + QStringLiteral("/sobre.txt")).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            QCOMPARE(sobre.join(QLatin1Char(';')), lineas.value(codigo).first);
            const QString asunto = Leer(mensajes[i] + QStringLiteral("/asunto.txt"));
            for (const QString& parte : {empresa, codigo, nombre, periodo})
                QVERIFY2(asunto.contains(parte), qPrintable(asunto + QStringLiteral(" / ") + parte));
            QVERIFY(Leer(mensajes[i] + QStringLiteral("/cuerpo.txt")).contains(QStringLiteral("estado de cuenta ") + periodo));
            QVERIFY(Leer(mensajes[i] + QStringLiteral("/encabezados.txt")).contains(QStringLiteral("From: ") + remitente));
            // The attachment is the client's statement: the same text as the statement report
            // printed for him alone, and as the file kept in the folder.
            const QString adjunto = mensajes[i] + QStringLiteral("/%1_%2.pdf").arg(codigo, dia.toString(Qt::ISODate));
            QVERIFY2(QFile::exists(adjunto), qPrintable(QDir(mensajes[i]).entryList().join(QLatin1Char(' '))));
            const QString solo = dir.filePath(codigo + QStringLiteral(".pdf"));
            const Salida informe = Cli({QStringLiteral("--informe"), QStringLiteral("estado-cuenta"), QStringLiteral("--cliente"), codigo,
                                        QStringLiteral("--moneda"), QStringLiteral("GTQ"), QStringLiteral("--desde"),
                                        dia.addMonths(-2).toString(Qt::ISODate), QStringLiteral("--hasta"), dia.toString(Qt::ISODate),
                                        QStringLiteral("--usuario"), QStringLiteral("cajero"), QStringLiteral("--pdf"), solo});
            QVERIFY2(informe.codigo == 0, qPrintable(informe.errores));
            const QString texto = TextoPdf(adjunto);
            QVERIFY(texto.contains(codigo));
            QCOMPARE(texto, TextoPdf(solo));
            QCOMPARE(texto, TextoPdf(carpeta.filePath(QFileInfo(adjunto).fileName())));
        }

        // The log: every client tried, with the server's answer and who sent it.
        const QList<QStringList> log = registro(dia);
        QCOMPARE(log.size(), 6);
        for (const QStringList& f : log) {
            QCOMPARE(f[4], QStringLiteral("cajero"));
            QCOMPARE(f[1], enviados.contains(f[0]) ? QStringLiteral("1") : QStringLiteral("0"));
            if (enviados.contains(f[0]))
                QVERIFY2(f[2].startsWith(QLatin1String("250")), qPrintable(f[2]));
        }

        // The same run again: nobody gets it twice; the failures are tried again.
        const Salida otra = Cli(estados(dia, QStringLiteral("00006")) +
                                QStringList{QStringLiteral("--enviar"), QStringLiteral("--smtp"), smtp.url(), QStringLiteral("--remitente"), remitente});
        const auto segunda = PorCliente(otra.salida);
        for (const QString& c : enviados)
            QCOMPARE(segunda.value(c).second, QStringLiteral("YA ENVIADO"));
        QCOMPARE(smtp.mensajes().size(), enviados.size());
        QCOMPARE(registro(dia).size(), 6 + 2);

        // Asked for, it goes again.
        const Salida de_nuevo = Cli(estados(dia, QStringLiteral("00001")) +
                                    QStringList{QStringLiteral("--enviar"), QStringLiteral("--smtp"), smtp.url(), QStringLiteral("--remitente"),
                                                remitente, QStringLiteral("--otra-vez")});
        QVERIFY2(de_nuevo.codigo == 0, qPrintable(de_nuevo.errores));
        QCOMPARE(PorCliente(de_nuevo.salida).value(QStringLiteral("00001")).second, QStringLiteral("ENVIADO"));
        QCOMPARE(smtp.mensajes().size(), enviados.size() + 1);
    }

    // "Reenviar fallidos": only the failures of the period go, once their addresses are mended.
    void reenviarFallidos()
    {
        const QDate dia = QDate::currentDate().addDays(-1);
        ServidorSmtp smtp;
        const QStringList envio{QStringLiteral("--enviar"), QStringLiteral("--smtp"), smtp.url(), QStringLiteral("--remitente"), remitente};
        QCOMPARE(Cli(estados(dia, QStringLiteral("00006")) + envio).codigo, 1);
        QCOMPARE(smtp.mensajes().size(), 4);
        srv->sistema(QStringLiteral("UPDATE CLIENTES SET CORREO = 'cliente00003@ejemplo.test' WHERE CODIGO = '00003'"));
        const Salida s = Cli(estados(dia, QStringLiteral("00006")) + envio + QStringList{QStringLiteral("--reenviar-fallidos")});
        srv->sistema(QStringLiteral("UPDATE CLIENTES SET CORREO = 'rechazado00003@ejemplo.test' WHERE CODIGO = '00003'"));
        const auto lineas = PorCliente(s.salida);
        QCOMPARE(lineas.keys().size(), 2);
        QCOMPARE(lineas.value(QStringLiteral("00003")).second, QStringLiteral("ENVIADO"));
        QCOMPARE(lineas.value(QStringLiteral("00005")).second, QStringLiteral("El cliente no tiene correo"));
        const QStringList mensajes = smtp.mensajes();
        QCOMPARE(mensajes.size(), 5);
        QCOMPARE(Leer(mensajes.last() + QStringLiteral("/sobre.txt")).trimmed(), QStringLiteral("cliente00003@ejemplo.test"));
        // Nothing failed but 00005 now.
        const Salida otra = Cli(estados(dia, QStringLiteral("00006")) + envio + QStringList{QStringLiteral("--reenviar-fallidos")});
        QCOMPARE(PorCliente(otra.salida).keys(), QStringList{QStringLiteral("00005")});
        QCOMPARE(smtp.mensajes().size(), 5);
    }

    // An address that is not one (or would add a header to the message) is logged as not sent,
    // and nothing goes to any of the client's addresses.
    void direccionInvalida_data()
    {
        QTest::addColumn<QString>("correo");
        QTest::addColumn<int>("periodo");   // each case its own period, so each its own log
        QTest::newRow("encabezado agregado") << QStringLiteral("cliente00006@ejemplo.test\r\nBcc: espia@ejemplo.test") << 10;
        QTest::newRow("una de dos") << QStringLiteral("cliente00006@ejemplo.test; no es un correo") << 11;
        QTest::newRow("sin dominio") << QStringLiteral("cliente00006") << 12;
    }
    void direccionInvalida()
    {
        QFETCH(QString, correo);
        QFETCH(int, periodo);
        const QDate dia = QDate::currentDate().addDays(-periodo);
        ServidorSmtp smtp;
        srv->sistema(QStringLiteral("UPDATE CLIENTES SET CORREO = '%1' WHERE CODIGO = '00006'").arg(correo));
        const Salida s = Cli(estados(dia, QStringLiteral("00006")) +
                             QStringList{QStringLiteral("--cliente-inicial"), QStringLiteral("00006"), QStringLiteral("--enviar"),
                                         QStringLiteral("--smtp"), smtp.url(), QStringLiteral("--remitente"), remitente});
        srv->sistema(QStringLiteral("UPDATE CLIENTES SET CORREO = 'cliente00006@ejemplo.test' WHERE CODIGO = '00006'"));
        QCOMPARE(s.codigo, 1);
        QVERIFY2(PorCliente(s.salida).value(QStringLiteral("00006")).second.startsWith(QStringLiteral("Correo no válido")), qPrintable(s.salida));
        QCOMPARE(smtp.mensajes().size(), 0);
        const QList<QStringList> log = registro(dia);
        QCOMPARE(log.size(), 1);
        QCOMPARE(log[0][1], QStringLiteral("0"));
    }

    // A server that cannot be reached: a clear error, exit code 1, nothing logged.
    void servidorCaido()
    {
        const QDate dia = QDate::currentDate().addDays(-2);
        // The port of a server that has stopped.
        ServidorSmtp smtp;
        smtp.detener();
        const Salida s = Cli(estados(dia, QStringLiteral("00004")) +
                             QStringList{QStringLiteral("--enviar"), QStringLiteral("--smtp"), smtp.url(), QStringLiteral("--remitente"), remitente});
        QCOMPARE(s.codigo, 1);
        QVERIFY2(s.errores.contains(QLatin1String("No se pudo enviar por el servidor de correo smtp://127.0.0.1:")), qPrintable(s.errores));
        QVERIFY(!s.salida.contains(QLatin1String("ENVIADO")));
        QCOMPARE(registro(dia).size(), 0);
    }

    // STARTTLS with the test's own certificate and a login; the password from the environment
    // or from a file only its owner reads. Without STARTTLS, or with a wrong password, the server
    // refuses and nothing is logged.
    void starttlsConClave()
    {
        QTemporaryDir certificado;
        const QString cert = certificado.filePath(QStringLiteral("cert.pem"));
        const QString clave = certificado.filePath(QStringLiteral("clave.pem"));
        Certificado(cert, clave);
        ServidorSmtp smtp({QStringLiteral("--cert"), cert, QStringLiteral("--key"), clave, QStringLiteral("--usuario"),
                           QStringLiteral("cobranza"), QStringLiteral("--clave"), QStringLiteral("secreta ñ")});
        const QStringList envio{QStringLiteral("--enviar"), QStringLiteral("--smtp"), smtp.url(), QStringLiteral("--remitente"), remitente,
                                QStringLiteral("--smtp-usuario"), QStringLiteral("cobranza"), QStringLiteral("--smtp-certificados"), cert};
        const QDate dia = QDate::currentDate().addDays(-3);

        // Without STARTTLS the server takes nothing.
        qputenv("COBROS_SMTP_CLAVE", "secreta ñ");
        Salida s = Cli(estados(dia, QStringLiteral("00001")) + envio);
        QCOMPARE(s.codigo, 1);
        QVERIFY2(s.errores.contains(QLatin1String("STARTTLS")), qPrintable(s.errores));
        // A wrong password.
        qputenv("COBROS_SMTP_CLAVE", "otra");
        s = Cli(estados(dia, QStringLiteral("00001")) + envio + QStringList{QStringLiteral("--starttls")});
        QCOMPARE(s.codigo, 1);
        QVERIFY2(s.errores.contains(QLatin1String("535")), qPrintable(s.errores));
        QCOMPARE(registro(dia).size(), 0);
        QCOMPARE(smtp.mensajes().size(), 0);

        // The password from the environment.
        qputenv("COBROS_SMTP_CLAVE", "secreta ñ");
        s = Cli(estados(dia, QStringLiteral("00001")) + envio + QStringList{QStringLiteral("--starttls")});
        qunsetenv("COBROS_SMTP_CLAVE");
        QVERIFY2(s.codigo == 0, qPrintable(s.salida + s.errores));
        QCOMPARE(smtp.mensajes().size(), 1);

        // From a file: refused while others can read it.
        const QString archivo = certificado.filePath(QStringLiteral("clave-smtp"));
        QFile f(archivo);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("secreta ñ\n");
        f.close();
        QVERIFY(f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        const QStringList conArchivo = envio + QStringList{QStringLiteral("--starttls"), QStringLiteral("--otra-vez"),
                                                           QStringLiteral("--smtp-clave-archivo"), archivo};
        s = Cli(estados(dia, QStringLiteral("00001")) + conArchivo);
        QCOMPARE(s.codigo, 2);
        QVERIFY2(s.errores.contains(QLatin1String("chmod 600")), qPrintable(s.errores));
        QVERIFY(f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        s = Cli(estados(dia, QStringLiteral("00001")) + conArchivo);
        QVERIFY2(s.codigo == 0, qPrintable(s.salida + s.errores));
        QCOMPARE(smtp.mensajes().size(), 2);
        QCOMPARE(registro(dia).size(), 2);
    }

    // smtps://: TLS from the first byte, with the login; a certificate the run does not trust
    // stops it with nothing sent or logged.
    void tlsDesdeElPrincipio()
    {
        QTemporaryDir certificado;
        const QString cert = certificado.filePath(QStringLiteral("cert.pem"));
        const QString clave = certificado.filePath(QStringLiteral("clave.pem"));
        Certificado(cert, clave);
        ServidorSmtp smtp({QStringLiteral("--cert"), cert, QStringLiteral("--key"), clave, QStringLiteral("--implicito"),
                           QStringLiteral("--usuario"), QStringLiteral("cobranza"), QStringLiteral("--clave"), QStringLiteral("secreta")});
        const QString url = QString(smtp.url()).replace(QStringLiteral("smtp://"), QStringLiteral("smtps://"));
        const QStringList envio{QStringLiteral("--enviar"), QStringLiteral("--smtp"), url, QStringLiteral("--remitente"), remitente,
                                QStringLiteral("--smtp-usuario"), QStringLiteral("cobranza")};
        const QDate dia = QDate::currentDate().addDays(-6);
        qputenv("COBROS_SMTP_CLAVE", "secreta");
        Salida s = Cli(estados(dia, QStringLiteral("00001")) + envio);
        QCOMPARE(s.codigo, 1);
        QVERIFY2(s.errores.contains(QLatin1String("No se pudo enviar por el servidor de correo smtps://")), qPrintable(s.errores));
        QCOMPARE(registro(dia).size(), 0);
        s = Cli(estados(dia, QStringLiteral("00001")) + envio + QStringList{QStringLiteral("--smtp-certificados"), cert});
        qunsetenv("COBROS_SMTP_CLAVE");
        QVERIFY2(s.codigo == 0, qPrintable(s.salida + s.errores));
        QCOMPARE(smtp.mensajes().size(), 1);
        QCOMPARE(registro(dia).size(), 1);
    }

    // The screen, worked from the keyboard: the run sends, shows its summary and the period's
    // log; "Reenviar fallidos" sends only the failures; the log goes to a workbook; "Cancelar"
    // stops the run between two clients.
    void pantalla()
    {
        DialogosPrueba dialogos;
        App().UsuarioActual = QStringLiteral("cajero");
        ServidorSmtp smtp;
        frmRep_EnvioEstados* f = abrirPantalla();
        const QDate dia = QDate::currentDate().addDays(-20);
        f->fInicial->setFecha(dia.addMonths(-2));
        f->fFinal->setFecha(dia);
        for (int i = 0; i < f->IdMoneda->count() && f->IdMoneda->tag() != QLatin1String("GTQ"); ++i)
            f->IdMoneda->elegirFila(i);
        QCOMPARE(f->IdMoneda->tag(), QStringLiteral("GTQ"));
        f->ClienteFinal->setFocus();
        Teclear(f->ClienteFinal, QStringLiteral("00004"));
        f->chkEnviar->setFocus();
        QTest::keyClick(f->chkEnviar, Qt::Key_Space);
        QVERIFY(f->chkEnviar->isChecked());
        f->Smtp->setFocus();
        Teclear(f->Smtp, smtp.url());
        f->Remitente->setFocus();
        Teclear(f->Remitente, remitente);
        srv->limpiarComandos();
        f->cProcesar->setFocus();
        QTest::keyClick(f->cProcesar, Qt::Key_Return);
        QVERIFY2(dialogos.ultimoMensaje().startsWith(QLatin1String("3 enviados, 1 no enviados")), qPrintable(dialogos.ultimoMensaje()));
        QCOMPARE(smtp.mensajes().size(), 3);
        QCOMPARE(f->vsRegistro->filas(), 1 + 4);
        const QString periodo = QStringLiteral("@FechaInicial='%1',@FechaFinal='%2',@Moneda='GTQ'")
                                    .arg(dia.addMonths(-2).toString(Qt::ISODate), dia.toString(Qt::ISODate));
        QCOMPARE(srv->comandosCon(QStringLiteral("zevEnvioEstados @Opcion='C'")),
                 QStringList{QStringLiteral("Exec zevEnvioEstados @Opcion='C',@ClienteInicial='',@ClienteFinal='00004'")});
        QCOMPARE(srv->comandosCon(QStringLiteral("zevEnvioEstados @Opcion='L'")).value(0),
                 QStringLiteral("Exec zevEnvioEstados @Opcion='L',") + periodo);
        const QStringList registrados = srv->comandosCon(QStringLiteral("zevEnvioEstados @Opcion='R'"));
        QCOMPARE(registrados.size(), 4);
        QCOMPARE(registrados[0], QStringLiteral("Exec zevEnvioEstados @Opcion='R',@Cliente='00001',") + periodo +
                                     QStringLiteral(",@Correo='cliente00001@ejemplo.test',@Enviado=1,@Respuesta='250 Mensaje recibido',@IdUsuario='cajero'"));
        QCOMPARE(registro(dia).size(), 4);

        // The failure's address mended, "Reenviar fallidos" sends it alone.
        srv->sistema(QStringLiteral("UPDATE CLIENTES SET CORREO = 'cliente00003@ejemplo.test' WHERE CODIGO = '00003'"));
        f->cReenviar->setFocus();
        QTest::keyClick(f->cReenviar, Qt::Key_Space);
        srv->sistema(QStringLiteral("UPDATE CLIENTES SET CORREO = 'rechazado00003@ejemplo.test' WHERE CODIGO = '00003'"));
        QVERIFY2(dialogos.ultimoMensaje().startsWith(QLatin1String("1 enviados, 0 no enviados")), qPrintable(dialogos.ultimoMensaje()));
        QCOMPARE(smtp.mensajes().size(), 4);
        QCOMPARE(Leer(smtp.mensajes().last() + QStringLiteral("/sobre.txt")).trimmed(), QStringLiteral("cliente00003@ejemplo.test"));
        QCOMPARE(f->vsRegistro->filas(), 1 + 5);

        // The log as a workbook.
        const QString libro = dir.filePath(QStringLiteral("registro.xlsx"));
        dialogos.archivos.enqueue(libro);
        QTest::mouseClick(f->cExcel, Qt::LeftButton);
        QCOMPARE(dialogos.ultimoMensaje(), QStringLiteral("Documento Generado"));
        {
            LibroXlsx hoja(libro);
            QStringList celdas;
            for (int fila = 1; fila <= 7; ++fila)
                for (int col = 1; col <= 10; ++col)
                    celdas << hoja.texto(fila, col);
            QCOMPARE(celdas.count(QStringLiteral("rechazado00003@ejemplo.test")), 1);
            QCOMPARE(celdas.count(QStringLiteral("cliente00003@ejemplo.test")), 1);
            QVERIFY(celdas.contains(QStringLiteral("Respuesta")));
        }

        // Cancelled as the second client begins: the first is done, no other.
        const QDate otro = dia.addDays(-1);
        f->fFinal->setFecha(otro);
        connect(f->pbAvance, &QProgressBar::valueChanged, f, [f](int v) {
            if (v == 1 && f->cCancelar->isEnabled())
                QTest::mouseClick(f->cCancelar, Qt::LeftButton);
        });
        QTest::mouseClick(f->cProcesar, Qt::LeftButton);
        QVERIFY2(dialogos.ultimoMensaje().contains(QLatin1String("Proceso cancelado")), qPrintable(dialogos.ultimoMensaje()));
        QCOMPARE(smtp.mensajes().size(), 5);
        QCOMPARE(registro(otro).size(), 1);
        QVERIFY(f->cProcesar->isEnabled() && !f->cCancelar->isEnabled());
        f->close();
    }

    // Without "Enviar por correo" the screen writes one PDF per client into the folder, and
    // closing the window during a run stops it after the client being done, the window kept.
    void pantallaSoloArchivos()
    {
        DialogosPrueba dialogos;
        App().UsuarioActual = QStringLiteral("cajero");
        QTemporaryDir carpeta;
        frmRep_EnvioEstados* f = abrirPantalla();
        const QDate dia = QDate::currentDate().addDays(-30);
        f->fInicial->setFecha(dia.addMonths(-2));
        f->fFinal->setFecha(dia);
        f->ClienteFinal->setFocus();
        Teclear(f->ClienteFinal, QStringLiteral("00003"));
        f->Carpeta->setFocus();
        Teclear(f->Carpeta, carpeta.path());
        srv->limpiarComandos();
        QTest::mouseClick(f->cProcesar, Qt::LeftButton);
        QVERIFY2(dialogos.ultimoMensaje().endsWith(QLatin1String("0 con error")), qPrintable(dialogos.ultimoMensaje()));
        const QStringList archivos = QDir(carpeta.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
        QVERIFY(!archivos.isEmpty());
        QVERIFY(archivos.first().startsWith(QStringLiteral("00001_%1_").arg(dia.toString(Qt::ISODate))));   // every currency: one file each
        QCOMPARE(srv->comandosCon(QStringLiteral("zevEnvioEstados @Opcion='R'")).size(), 0);
        QCOMPARE(registro(dia).size(), 0);

        // Closed as the second client begins: the window stays until the run has stopped.
        QTemporaryDir otra;
        f->Carpeta->clear();
        Teclear(f->Carpeta, otra.path());
        QPointer<frmRep_EnvioEstados> vivo(f);
        connect(f->pbAvance, &QProgressBar::valueChanged, f, [f](int v) {
            if (v == 1 && f->cCancelar->isEnabled())
                f->close();
        });
        QTest::mouseClick(f->cProcesar, Qt::LeftButton);
        QVERIFY(vivo);
        QVERIFY(f->isVisible());
        QVERIFY2(dialogos.ultimoMensaje().contains(QLatin1String("Proceso cancelado")), qPrintable(dialogos.ultimoMensaje()));
        const QStringList hechos = QDir(otra.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files);
        QVERIFY(!hechos.isEmpty());
        for (const QString& a : hechos)
            QVERIFY2(a.startsWith(QLatin1String("00001_")), qPrintable(a));
        f->close();
    }

    // What the screen refuses before anything is sent or written.
    void pantallaRechaza_data()
    {
        QTest::addColumn<QString>("carpeta");
        QTest::addColumn<bool>("enviar");
        QTest::addColumn<QString>("smtp");
        QTest::addColumn<QString>("remitente");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("ni carpeta ni correo") << QString() << false << QString() << QString() << "Indique la carpeta";
        QTest::newRow("carpeta inexistente") << QStringLiteral("/no/existe") << false << QString() << QString() << "La carpeta no existe";
        QTest::newRow("servidor") << QString() << true << QStringLiteral("http://127.0.0.1:25") << QStringLiteral("a@ejemplo.test") << "servidor de correo";
        QTest::newRow("remitente") << QString() << true << QStringLiteral("smtp://127.0.0.1:25") << QStringLiteral("a@b") << "remitente";
    }
    void pantallaRechaza()
    {
        QFETCH(QString, carpeta);
        QFETCH(bool, enviar);
        QFETCH(QString, smtp);
        QFETCH(QString, remitente);
        QFETCH(QString, mensaje);
        DialogosPrueba dialogos;
        frmRep_EnvioEstados* f = abrirPantalla();
        f->Carpeta->setText(carpeta);
        f->chkEnviar->setChecked(enviar);
        f->Smtp->setText(smtp);
        f->Remitente->setText(remitente);
        srv->limpiarComandos();
        QTest::mouseClick(f->cProcesar, Qt::LeftButton);
        QVERIFY2(dialogos.ultimoMensaje().contains(mensaje), qPrintable(dialogos.ultimoMensaje()));
        QCOMPARE(srv->comandosCon(QStringLiteral("zevEnvioEstados")).size(), 0);
        f->close();
    }

    // The options of sending: a bad one is named, exit code 2, nothing sent or logged.
    void opcionesDeEnvio_data()
    {
        QTest::addColumn<QStringList>("opciones");
        QTest::addColumn<QString>("mensaje");
        const QString smtp = QStringLiteral("--smtp");
        const QString rem = QStringLiteral("--remitente");
        const QString env = QStringLiteral("--enviar");
        QTest::newRow("sin servidor") << QStringList{env, rem, QStringLiteral("a@ejemplo.test")} << "--smtp";
        QTest::newRow("servidor que no es smtp") << QStringList{env, smtp, QStringLiteral("http://127.0.0.1:25"), rem, QStringLiteral("a@ejemplo.test")} << "--smtp";
        QTest::newRow("sin remitente") << QStringList{env, smtp, QStringLiteral("smtp://127.0.0.1:25")} << "--remitente";
        QTest::newRow("remitente invalido") << QStringList{env, smtp, QStringLiteral("smtp://127.0.0.1:25"), rem, QStringLiteral("a@b\r\nBcc: x@y.z")} << "--remitente";
        QTest::newRow("starttls sin enviar") << QStringList{QStringLiteral("--carpeta"), QStringLiteral("."), QStringLiteral("--starttls")} << "--enviar";
        QTest::newRow("reenviar y otra vez") << QStringList{env, smtp, QStringLiteral("smtp://127.0.0.1:25"), rem, QStringLiteral("a@ejemplo.test"), QStringLiteral("--reenviar-fallidos"), QStringLiteral("--otra-vez")} << "--otra-vez";
        QTest::newRow("archivo de clave sin usuario") << QStringList{env, smtp, QStringLiteral("smtp://127.0.0.1:25"), rem, QStringLiteral("a@ejemplo.test"), QStringLiteral("--smtp-clave-archivo"), QStringLiteral("/etc/hostname")} << "--smtp-usuario";
    }
    void opcionesDeEnvio()
    {
        QFETCH(QStringList, opciones);
        QFETCH(QString, mensaje);
        const QDate dia = QDate::currentDate().addDays(-4);
        const Salida s = Cli(estados(dia, QStringLiteral("00002")) + opciones);
        QCOMPARE(s.codigo, 2);
        QVERIFY2(s.errores.contains(mensaje), qPrintable(s.errores));
        QCOMPARE(registro(dia).size(), 0);
    }
};

QTEST_MAIN(TstCorreoEstados)
#include "tst_correo_estados.moc"
