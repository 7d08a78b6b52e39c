// Several workstations applying receipts at once on a company on PostgreSQL: one program
// process alone, then eight at the same time, each applying the receipts of its own clients to
// their invoices with the receipt screen's command (zevSetCobrosRecibos '04'), every command on
// a connection of its own through the gateway, as the screen sends it. Printed: applications a
// second in all for one process and for eight, and the ratio (target: eight together at least
// twice one). Both runs start from copies of the same company and must leave the ledger right:
// its rules hold on every document (servidor::DescuadresDelLibro), every application was stored
// exactly once, every balance is what its applications make it, and every command's answer has
// an empty Error. A broken rule ends the bench with exit code 1.
//
// The company is the demo company and 800 clients more, each with an open invoice of 1,000.00
// and a receipt of 100.00 stored with the receipt command and not applied; a process applies
// 1.01, 1.02 ... 1.10 of each of its clients' receipts to their invoice, one client after the
// other and round again, so that no two applications are alike and a duplicate would show.
//
// The processes are this program run again with --trabajador URI: it reads its commands on
// standard input up to an empty line, opens its connection, says "listo" and waits for "ya"
// before it sends them; it answers one line "error<TAB>n<TAB>text" for each command whose answer
// had an Error, and "hechas<TAB>count<TAB>seconds" at the end. The time measured runs from the
// "ya" sent to every process to the last one's end. Beside each run: the processor time the
// processes used, how busy the machine's processors were meanwhile (a server on the same machine
// shares them), and the transactions the server rolled back, mostly commands that lost to
// another's write and ran again.
//
// COBROS_BENCH_PG is a base URI ("postgresql:///postgres", libpq's environment giving host,
// port, user and password); the bench makes its databases from it and drops them. Unset, the
// bench says so and measures nothing.
#include "app/AppState.h"
#include "data/ConexionEmbebida.h"
#include "data/DbGateway.h"
#include "data/Respuestas.h"
#include "server/Demo.h"
#include "server/Documentos.h"
#include "server/Postgres.h"
#include "bench/BasePostgres.h"
#include "server/Sesion.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

constexpr int ClientesPorProceso = 100;
constexpr int Procesos = 8;
constexpr int Clientes = ClientesPorProceso * Procesos;
constexpr int AbonosPorCliente = 10;
constexpr qint64 ValorFactura = 100000;   // cents
constexpr qint64 ValorRecibo = 10000;
constexpr int Vueltas = 2;                // each figure is the best of this many runs
const char* const Usuario = "concurrencia";

// The cents of the k-th application (from 1) of a client: 1.01, 1.02 ...
qint64 Abono(int k) { return 100 + k; }
qint64 TotalAbonos()
{
    qint64 t = 0;
    for (int k = 1; k <= AbonosPorCliente; ++k)
        t += Abono(k);
    return t;
}

QString Monto(qint64 centavos) { return QStringLiteral("%1.%2").arg(centavos / 100).arg(centavos % 100, 2, 10, QLatin1Char('0')); }
qint64 Centavos(const QVariant& v) { return qRound64(v.toDouble() * 100); }

// ----- one workstation ------------------------------------------------------------------------

int Trabajador(const QString& uri)
{
    QStringList comandos;
    for (std::string linea; std::getline(std::cin, linea) && !linea.empty();)
        comandos << QString::fromStdString(linea);
    App().CadenaConexion = DbGateway::CadenaEmpresa(uri);
    // The first connection opens the session; the others take it from the gateway's reserve.
    const QString apertura = DbGateway::Intentar([] {});
    if (!apertura.isEmpty()) {
        std::fprintf(stderr, "No se pudo abrir la conexion: %s\n", qPrintable(apertura));
        return 2;
    }
    std::printf("listo\n");
    std::fflush(stdout);
    std::string senal;
    if (!std::getline(std::cin, senal) || senal != "ya")
        return 2;
    QElapsedTimer reloj;
    reloj.start();
    int hechas = 0;
    for (int i = 0; i < comandos.size(); ++i) {
        QString rechazo;
        bool conError = false;
        const QString falla = DbGateway::Intentar([&] {
            const Resultado r = DbGateway::Ejecutar(comandos[i]);
            conError = r.datos() && r.datos()->indice(QStringLiteral("Error")) >= 0;
            rechazo = TextoRechazo(r);
        });
        const QString texto = !falla.isEmpty() ? falla : !conError ? QStringLiteral("la respuesta no tiene la columna Error") : rechazo;
        if (texto.isEmpty())
            ++hechas;
        else
            std::printf("error\t%d\t%s\n", i, qPrintable(texto.simplified()));
    }
    std::printf("hechas\t%d\t%.6f\n", hechas, reloj.nsecsElapsed() / 1e9);
    std::fflush(stdout);
    ConexionEmbebida::SoltarReserva();
    return 0;
}

// A client of the bench with its invoice and its receipt.
struct Cuenta {
    QString cliente;
    qint64 factura = 0;
    qint64 recibo = 0;
};

// The demo company and the bench's clients, invoices and receipts.
QList<Cuenta> PrepararEmpresa(const QString& uri)
{
    servidor::CrearDemo(uri);
    servidor::Sesion s(uri, servidor::Catalogo::Empresa);
    const QString hoy = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    const qint64 primeraFactura =
        s.valor(QStringLiteral("SELECT IFNULL(MAX(Numero), 0) + 1 FROM emp.CXC_DOCUMENTOS WHERE CXC_Transaccion = 'FC'")).toLongLong();
    QList<Cuenta> cuentas;
    {
        servidor::Transaccion t(s, true);
        for (int i = 0; i < Clientes; ++i) {
            Cuenta c{QStringLiteral("C%1").arg(i + 1, 4, 10, QLatin1Char('0')), primeraFactura + i, 0};
            s.modificar(QStringLiteral("INSERT INTO sis.CLIENTES (CODIGO, NOMBRE, NIT) VALUES (?, ?, ?)"),
                        {c.cliente, QStringLiteral("CLIENTE CONCURRENTE %1").arg(i + 1), QStringLiteral("%1-%2").arg(2000000 + i).arg(i % 10)});
            s.modificar(QStringLiteral("INSERT INTO emp.CXC_DOCUMENTOS (CXC_Transaccion, Numero, Tipo, IdCliente, Fecha, Vence, IdMoneda, "
                                       "Valor, Saldo, Descripcion, IdUsuarioCrea, FechaCrea) "
                                       "VALUES ('FC', ?, 'C', ?, ?, ?, 'GTQ', ?, ?, 'Factura de concurrencia', 'sys', ?)"),
                        {c.factura, c.cliente, hoy, hoy, ValorFactura / 100.0, ValorFactura / 100.0, servidor::Sesion::Ahora()});
            cuentas << c;
        }
        t.confirmar();
    }
    // The receipts as the receipt screen stores them.
    for (Cuenta& c : cuentas) {
        const servidor::Tabla r = s.ejecutar(
            QStringLiteral("Exec zevSetCobrosRecibos @Opcion='01',@Numero=0,@Cxc_transaccion='RC',@Fecha='%1',@IdCliente='%2',"
                           "@IdMoneda='GTQ',@Valor=%3,@IdUsuario='cajero',@Concepto='1',@Descripcion='Recibo de concurrencia',"
                           "@IdBancoCuenta=0,@BoletaString='',@Boleta=0,@Efectivo=%3,@TasaConta=1,@Cheques=0,@FechaBoleta=NULL,"
                           "@NuevaBoleta='N',@IgnoraBoleta='N'")
                .arg(hoy, c.cliente, Monto(ValorRecibo)));
        if (!r.valor(0, QStringLiteral("Error")).toString().isEmpty())
            throw servidor::ErrorServidor(r.valor(0, QStringLiteral("Error")).toString());
        c.recibo = r.valor(0, QStringLiteral("Numero")).toLongLong();
    }
    return cuentas;
}

// The commands of the processes: the clients in `procesos` blocks, each block's applications
// one client after the other and round again.
QList<QStringList> Comandos(const QList<Cuenta>& cuentas, int procesos)
{
    QList<QStringList> porProceso(procesos);
    const int porBloque = int(cuentas.size()) / procesos;
    for (int p = 0; p < procesos; ++p)
        for (int k = 1; k <= AbonosPorCliente; ++k)
            for (int i = p * porBloque; i < (p + 1) * porBloque; ++i) {
                const Cuenta& c = cuentas[i];
                porProceso[p] << QStringLiteral("Exec zevSetCobrosRecibos @Opcion='04',@Cxc_Transaccion='RC',@Numero=%1,@IdCliente='%2',"
                                                "@CCAbo='FC',@NumAbo=%3,@Valor=%4,@IdUsuario='%5%6'")
                                     .arg(c.recibo)
                                     .arg(c.cliente)
                                     .arg(c.factura)
                                     .arg(Monto(Abono(k)), QLatin1String(Usuario))
                                     .arg(p + 1);
            }
    return porProceso;
}

// ----- one run ----------------------------------------------------------------------------------

struct Corrida {
    double segundos = 0;
    int comandos = 0;
    int hechas = 0;
    double peorProceso = 0;   // the slowest process's own time
    double cpu = 0;           // processor seconds the processes used, theirs and the system's
    double uso = -1;          // share of the machine's processors busy meanwhile (any program); -1 unknown
    QStringList errores;      // commands with an Error, processes that failed
    QMap<QString, int> avisos;   // what the processes wrote on standard error, line by line
};

// The machine's processor time so far, busy and in all, in clock ticks (Linux: /proc/stat); none
// elsewhere.
std::optional<std::pair<qint64, qint64>> TiempoDeLaMaquina()
{
    QFile f(QStringLiteral("/proc/stat"));
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QList<QByteArray> campos = f.readLine().simplified().split(' ');
    if (campos.size() < 5 || campos[0] != "cpu")
        return std::nullopt;
    qint64 total = 0;
    for (qsizetype i = 1; i < campos.size(); ++i)
        total += campos[i].toLongLong();
    const qint64 ocioso = campos[4].toLongLong() + (campos.size() > 5 ? campos[5].toLongLong() : 0);   // idle, iowait
    return std::make_pair(total - ocioso, total);
}

double CpuDeLosProcesos()
{
    rusage uso{};
    getrusage(RUSAGE_CHILDREN, &uso);
    return uso.ru_utime.tv_sec + uso.ru_stime.tv_sec + (uso.ru_utime.tv_usec + uso.ru_stime.tv_usec) / 1e6;
}

Corrida Correr(const QString& uri, const QList<QStringList>& comandos)
{
    Corrida r;
    const double cpuAntes = CpuDeLosProcesos();
    std::vector<std::unique_ptr<QProcess>> procesos;
    for (const QStringList& suyos : comandos) {
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::SeparateChannels);
        p->setProcessEnvironment(QProcessEnvironment::systemEnvironment());
        p->setReadChannel(QProcess::StandardOutput);
        p->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--trabajador"), uri});
        if (!p->waitForStarted(30000))
            throw servidor::ErrorServidor(QStringLiteral("No se pudo iniciar un proceso: ") + p->errorString());
        p->write((suyos.join(QLatin1Char('\n')) + QStringLiteral("\n\n")).toUtf8());
        r.comandos += int(suyos.size());
        procesos.push_back(std::move(p));
    }
    for (auto& p : procesos) {
        while (!p->canReadLine())
            if (!p->waitForReadyRead(60000))
                throw servidor::ErrorServidor(QStringLiteral("Un proceso no estuvo listo: ") + QString::fromUtf8(p->readAllStandardError()));
        if (p->readLine().trimmed() != "listo")
            throw servidor::ErrorServidor(QStringLiteral("Un proceso no dijo listo"));
    }
    const auto maquinaAntes = TiempoDeLaMaquina();
    QElapsedTimer reloj;
    reloj.start();
    // Written out to every process at once: QProcess would otherwise send each one's only when
    // waiting on that process.
    for (auto& p : procesos)
        p->write("ya\n");
    for (auto& p : procesos) {
        while (p->bytesToWrite() > 0)
            if (!p->waitForBytesWritten(30000))
                throw servidor::ErrorServidor(QStringLiteral("No se pudo avisar a un proceso: ") + p->errorString());
        p->closeWriteChannel();
    }
    for (auto& p : procesos)
        if (!p->waitForFinished(600000))
            throw servidor::ErrorServidor(QStringLiteral("Un proceso no terminó en 10 minutos"));
    r.segundos = reloj.nsecsElapsed() / 1e9;
    r.cpu = CpuDeLosProcesos() - cpuAntes;
    const auto maquinaDespues = TiempoDeLaMaquina();
    if (maquinaAntes && maquinaDespues && maquinaDespues->second > maquinaAntes->second)
        r.uso = double(maquinaDespues->first - maquinaAntes->first) / double(maquinaDespues->second - maquinaAntes->second);
    for (std::size_t n = 0; n < procesos.size(); ++n) {
        QProcess& p = *procesos[n];
        for (const QString& linea : QString::fromUtf8(p.readAllStandardError()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            ++r.avisos[linea.trimmed()];
        if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            r.errores << QStringLiteral("el proceso %1 terminó con el código %2").arg(n + 1).arg(p.exitCode());
        bool alFinal = false;
        for (const QString& linea : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QStringList campos = linea.split(QLatin1Char('\t'));
            if (campos.value(0) == QLatin1String("error"))
                r.errores << QStringLiteral("proceso %1, comando %2: %3").arg(n + 1).arg(campos.value(1), campos.value(2));
            else if (campos.value(0) == QLatin1String("hechas")) {
                r.hechas += campos.value(1).toInt();
                r.peorProceso = std::max(r.peorProceso, campos.value(2).toDouble());
                alFinal = true;
            }
        }
        if (!alFinal)
            r.errores << QStringLiteral("el proceso %1 no terminó su lista").arg(n + 1);
    }
    return r;
}

// Transactions of a database the server rolled back (its statistics: a command that lost to
// another's write and ran again, or one that failed), read once every process has left it.
qint64 Deshechas(const QString& base, const QString& nombre)
{
    servidor::ConexionPostgres con(base);
    // The statistics of a session reach the server's as the session ends.
    for (int i = 0; i < 200; ++i) {
        const servidor::Tabla t =
            con.ejecutar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = $1"), {nombre});
        if (t.filas.value(0).value(0).toLongLong() == 0)
            break;
        QThread::msleep(50);
    }
    con.script(QStringLiteral("SELECT pg_stat_clear_snapshot()"));
    const servidor::Tabla t = con.ejecutar(QStringLiteral("SELECT xact_rollback FROM pg_stat_database WHERE datname = $1"), {nombre});
    return t.filas.value(0).value(0).toLongLong();
}

// The ledger after a run: every rule that does not hold, one line each.
QStringList Comprobar(const QString& uri, const QList<Cuenta>& cuentas, const Corrida& corrida)
{
    QStringList fallas = corrida.errores;
    if (corrida.hechas != corrida.comandos)
        fallas << QStringLiteral("%1 de %2 comandos hechos").arg(corrida.hechas).arg(corrida.comandos);
    servidor::Sesion s(uri, servidor::Catalogo::Empresa);
    for (const QString& d : servidor::DescuadresDelLibro(s))
        fallas << QStringLiteral("descuadre: ") + d;
    const servidor::Tabla dobles = s.consulta(
        QStringLiteral("SELECT CXC_Transaccion, Numero, CXC_Transaccion_Abo, Numero_Abo, Valor, COUNT(*) FROM emp.CXC_ABONOS "
                       "WHERE IdUsuario LIKE ? GROUP BY CXC_Transaccion, Numero, CXC_Transaccion_Abo, Numero_Abo, Valor HAVING COUNT(*) > 1"),
        {QLatin1String(Usuario) + QLatin1Char('%')});
    for (const auto& f : dobles.filas)
        fallas << QStringLiteral("abono repetido: %1-%2 a %3-%4 por %5, %6 veces")
                      .arg(f[0].toString(), f[1].toString(), f[2].toString(), f[3].toString(), f[4].toString(), f[5].toString());
    const qint64 abonos = s.valor(QStringLiteral("SELECT COUNT(*) FROM emp.CXC_ABONOS WHERE IdUsuario LIKE ?"),
                                  {QLatin1String(Usuario) + QLatin1Char('%')})
                              .toLongLong();
    if (abonos != corrida.comandos)
        fallas << QStringLiteral("%1 abonos guardados de %2 enviados").arg(abonos).arg(corrida.comandos);
    // Every balance is its value less the applications sent.
    const qint64 total = TotalAbonos();
    for (const Cuenta& c : cuentas) {
        const servidor::Tabla t = s.consulta(
            QStringLiteral("SELECT d.Numero, d.Saldo, (SELECT COUNT(*) FROM emp.CXC_ABONOS a WHERE a.CXC_Transaccion = 'RC' AND a.Numero = ? "
                           "AND a.CXC_Transaccion_Abo = 'FC' AND a.Numero_Abo = ?) FROM emp.CXC_DOCUMENTOS d "
                           "WHERE (d.CXC_Transaccion = 'RC' AND d.Numero = ?) OR (d.CXC_Transaccion = 'FC' AND d.Numero = ?) "
                           "ORDER BY d.CXC_Transaccion"),
            {c.recibo, c.factura, c.recibo, c.factura});
        if (t.filas.size() != 2) {
            fallas << QStringLiteral("faltan los documentos del cliente %1").arg(c.cliente);
            continue;
        }
        if (Centavos(t.filas[0][1]) != ValorFactura - total || Centavos(t.filas[1][1]) != ValorRecibo - total ||
            t.filas[0][2].toLongLong() != AbonosPorCliente)
            fallas << QStringLiteral("cliente %1: saldo de la factura %2, del recibo %3, %4 abonos")
                          .arg(c.cliente, t.filas[0][1].toString(), t.filas[1][1].toString(), t.filas[0][2].toString());
    }
    return fallas;
}


struct Mejor {
    double porSegundo = 0;
    double segundos = 0;
    double peorProceso = 0;
    qint64 deshechas = 0;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication aplicacion(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--trabajador")
        return Trabajador(QString::fromLocal8Bit(argv[2]));

    const QString base = qEnvironmentVariable("COBROS_BENCH_PG").trimmed();
    std::printf("Aplicacion de recibos desde varios procesos a la vez sobre PostgreSQL (comando '04', una conexion por comando)\n");
    if (base.isEmpty()) {
        std::printf("PostgreSQL no medido: COBROS_BENCH_PG no esta definida (bash scripts/bench lo mide en un servidor temporal)\n");
        return 0;
    }
    const QString prefijo = QStringLiteral("cobros_bench_conc_%1_").arg(QCoreApplication::applicationPid());
    QStringList fallas;
    QMap<int, Mejor> resultados;
    QMap<QString, int> avisos;
    QString ajustes;
    try {
        ajustes = AjustesPostgres(base);
        BasePostgres plantilla(base, prefijo + QStringLiteral("demo"));
        const QList<Cuenta> cuentas = PrepararEmpresa(plantilla.uri());
        // The planner's statistics, as the server's autovacuum keeps them on a company in use.
        servidor::ConexionPostgres(plantilla.uri()).script(QStringLiteral("ANALYZE"));
        std::printf("%d clientes con una factura de %s y un recibo de %s; %d abonos por cliente, %d en cada corrida\n\n", Clientes,
                    qPrintable(Monto(ValorFactura)), qPrintable(Monto(ValorRecibo)), AbonosPorCliente, Clientes * AbonosPorCliente);
        for (int vuelta = 0; vuelta < Vueltas; ++vuelta)
            for (int procesos : {1, Procesos}) {
                BasePostgres copia(base, prefijo + QStringLiteral("%1_%2").arg(procesos).arg(vuelta), plantilla.nombre());
                const Corrida c = Correr(copia.uri(), Comandos(cuentas, procesos));
                const QStringList suyas = Comprobar(copia.uri(), cuentas, c);
                for (const QString& f : suyas)
                    fallas << QStringLiteral("%1 proceso(s), corrida %2: %3").arg(procesos).arg(vuelta + 1).arg(f);
                const qint64 deshechas = Deshechas(base, copia.nombre());
                std::printf("  corrida %d, %d proceso(s): %7.3f s %6.0f abonos/s  cpu de los procesos %6.3f s, maquina ocupada %s  "
                            "(%d hechos, %lld transacciones deshechas)\n",
                            vuelta + 1, procesos, c.segundos, c.comandos / c.segundos, c.cpu,
                            c.uso < 0 ? "?" : qPrintable(QStringLiteral("%1%").arg(qRound(c.uso * 100))), c.hechas, deshechas);
                for (auto a = c.avisos.cbegin(); a != c.avisos.cend(); ++a)
                    avisos[a.key()] += a.value();
                Mejor& r = resultados[procesos];
                if (c.comandos / c.segundos > r.porSegundo)
                    r = {c.comandos / c.segundos, c.segundos, c.peorProceso, deshechas};
                copia.eliminar();
            }
        plantilla.eliminar();
    } catch (const servidor::ErrorServidor& e) {
        std::fprintf(stderr, "bench_concurrencia: %s\n", qPrintable(e.texto()));
        return 1;
    }

    const Mejor& uno = resultados[1];
    const Mejor& varios = resultados[Procesos];
    std::printf("\n%-40s %8.3f s  %7.0f abonos/s  (%lld transacciones deshechas)\n", "1 proceso (la mejor corrida)", uno.segundos,
                uno.porSegundo, uno.deshechas);
    std::printf("%-40s %8.3f s  %7.0f abonos/s  (%lld transacciones deshechas; el proceso mas lento %.3f s)\n",
                qPrintable(QStringLiteral("%1 procesos a la vez (la mejor corrida)").arg(Procesos)), varios.segundos, varios.porSegundo,
                varios.deshechas, varios.peorProceso);
    const double proporcion = varios.porSegundo / uno.porSegundo;
    std::printf("%-40s %.2fx\n", "  proporcion (abonos/s)", proporcion);
    std::printf("  objetivo: %d procesos >= 2x uno: %s\n", Procesos, proporcion >= 2 ? "CUMPLE" : "NO CUMPLE");
    std::printf("  (maquina de %d nucleos; el servidor PostgreSQL corre en ella, con %s)\n", QThread::idealThreadCount(),
                qPrintable(ajustes));
    if (!avisos.isEmpty()) {
        std::printf("  lo que los procesos escribieron en su salida de error:\n");
        for (auto a = avisos.cbegin(); a != avisos.cend(); ++a)
            std::printf("    %5d x %s\n", a.value(), qPrintable(a.key()));
    }
    if (!fallas.isEmpty()) {
        std::printf("\nEL LIBRO NO CUADRA (%lld fallas):\n", qlonglong(fallas.size()));
        for (qsizetype i = 0; i < std::min<qsizetype>(fallas.size(), 30); ++i)
            std::printf("  %s\n", qPrintable(fallas[i]));
        return 1;
    }
    std::printf("  libro comprobado en cada corrida: sin descuadres, sin abonos repetidos, cada saldo con sus abonos, "
                "cada respuesta con Error vacio\n");
    return 0;
}
