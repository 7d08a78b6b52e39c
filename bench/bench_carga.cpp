// The bulk load of receipt applications (menu option "KM4") of a 5,000-row workbook against the
// company server holding the demo company, beside the same option '09' commands sent straight
// through the gateway, each on its own connection as the load sends them, in the same run: on a
// data folder (SQLite) and, when COBROS_BENCH_PG names a PostgreSQL server, on databases of its
// own there, the two engines' figures side by side.
// Targets: the load within 1.3 times the direct sends, and at least 1,000 rows a second.
//
// Each client with open invoices in quetzales gets one receipt worth exactly the rows that apply
// it, so every row is accepted and every receipt ends fully applied; every run starts from a
// copy of the same company (a copy of the folder; on PostgreSQL a database made from the
// prepared one as its template) and the runs of one engine must end with the same balances. For
// reference, the same commands are also sent on a single connection: what the server's
// procedure costs without opening and closing a connection per row.
//
// COBROS_BENCH_PG is a base URI ("postgresql:///postgres", libpq's environment giving host,
// port, user and password); the bench makes its databases from it and drops them.
#include "kit/Operacion.h"
#include "app/AppState.h"
#include "app/frmMenu.h"
#include "data/ConexionEmbebida.h"
#include "data/DbGateway.h"
#include "kit/Dialogos.h"
#include "data/HojaCalculo.h"
#include "data/Respuestas.h"
#include "server/Demo.h"
#include "server/Postgres.h"
#include "bench/BasePostgres.h"
#include "server/Sesion.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr int Filas = 5000;
constexpr int Vueltas = 2;   // each figure is the best of this many runs, taken in turns

// The dialogs of the load answered from a script: the workbook to open, every message box
// answered with its first button and counted.
class DialogosGuion : public ServicioDialogos {
public:
    QString libro;
    int errores = 0;
    QString ultimo;

    int mensaje(QWidget*, const QString& titulo, const QString& texto, Icono, int botones) override
    {
        if (titulo == QLatin1String("Error"))
            ++errores;
        ultimo = texto;
        return botones & Si ? Si : Ok;
    }
    QString abrirArchivo(QWidget*, const QString&, const QString&, const QString&) override { return libro; }
    QString guardarArchivo(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    bool iniciarPrograma(const QString&, bool) override { return false; }
    bool abrirDocumento(const QString&) override { return false; }
    void terminarPrograma() override {}
};

struct Fila {
    QString recibo;
    qint64 numero;
    QString documento;
    qint64 numeroDocumento;
    double monto;
};

// The command the load sends for a row, written the same way.
QString Comando(const Fila& f)
{
    return QStringLiteral("Exec zevSetCobrosRecibos @Opcion='09'") + QStringLiteral(",@Cxc_Transaccion=") + Sql::Texto(f.recibo) +
           QStringLiteral(",@Numero=") + Sql::Numero(f.numero) + QStringLiteral(",@CCAbo=") + Sql::Texto(f.documento) +
           QStringLiteral(",@NumAbo=") + Sql::Numero(f.numeroDocumento) + QStringLiteral(",@Valor=") + Sql::Numero(f.monto);
}

// The rows: applications of 0.25 to the open quetzal invoices in turn, and the receipts they
// apply, stored in the folder.
QList<Fila> Preparar(const QString& carpeta)
{
    servidor::Sesion s(carpeta, servidor::Catalogo::Empresa);
    const servidor::Tabla abiertas = s.consulta(QStringLiteral(
        "SELECT CXC_Transaccion, Numero, IdCliente FROM CXC_DOCUMENTOS WHERE Tipo = 'C' AND IdMoneda = 'GTQ' AND Estado = 'A' "
        "AND Saldo >= 10 ORDER BY IdCliente, Fecha, Numero"));
    QList<Fila> filas;
    QMap<QString, double> porCliente;
    for (int i = 0; i < Filas; ++i) {
        const auto& d = abiertas.filas[i % abiertas.filas.size()];
        filas << Fila{QString(), 0, d[0].toString(), d[1].toLongLong(), 0.25};
        porCliente[d[2].toString()] += 0.25;
    }
    QMap<QString, qint64> recibos;
    for (auto i = porCliente.cbegin(); i != porCliente.cend(); ++i) {
        const qint64 numero = s.ejecutar(QStringLiteral("Exec zevGetCobrosRecibos @Opcion='09', @Cxc_Transaccion='RC', @Numero=0"))
                                  .valor(0, QStringLiteral("Correlativo"))
                                  .toLongLong();
        const servidor::Tabla r = s.ejecutar(
            QStringLiteral("Exec zevSetCobrosRecibos @Opcion='01',@Numero=%1,@Cxc_transaccion='RC',@Fecha='%2',@IdCliente=%3,"
                           "@IdMoneda='GTQ',@Valor=%4,@IdUsuario='cajero',@Concepto='1',@Descripcion='Carga de abonos',"
                           "@IdBancoCuenta=0,@BoletaString='',@Boleta=0,@Efectivo=%4,@TasaConta=1,@Cheques=0,@FechaBoleta=NULL,"
                           "@NuevaBoleta='N',@IgnoraBoleta='N'")
                .arg(numero)
                .arg(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")), Sql::Texto(i.key()), Sql::Numero(i.value())));
        if (!r.valor(0, QStringLiteral("Error")).toString().isEmpty())
            throw servidor::ErrorServidor(r.valor(0, QStringLiteral("Error")).toString());
        recibos.insert(i.key(), numero);
    }
    for (int i = 0; i < Filas; ++i) {
        filas[i].recibo = QStringLiteral("RC");
        filas[i].numero = recibos.value(abiertas.filas[i % abiertas.filas.size()][2].toString());
    }
    return filas;
}

// What every run of one engine must leave alike: the open balances and the applications.
QString Saldos(const QString& ubicacion)
{
    servidor::Sesion s(ubicacion, servidor::Catalogo::Empresa);
    const servidor::Tabla t = s.consulta(QStringLiteral(
        "SELECT ROUND(SUM(Saldo), 2), (SELECT COUNT(*) FROM CXC_ABONOS), (SELECT ROUND(SUM(Valor), 2) FROM CXC_ABONOS) FROM CXC_DOCUMENTOS"));
    return QStringLiteral("%1 %2 %3").arg(t.filas[0][0].toString(), t.filas[0][1].toString(), t.filas[0][2].toString());
}

void Conectar(const QString& servidorConexion)
{
    App().CadenaConexion = DbGateway::CadenaEmpresa(servidorConexion);
    App().CadenaComun = DbGateway::CadenaSistema(servidorConexion);
}

// ----- where the company of a run lives ---------------------------------------------------------

// The company prepared once and a fresh copy of it for each run, removed after the run.
class Lugar {
public:
    virtual ~Lugar() = default;
    virtual const char* nombre() const = 0;
    // The prepared company's location.
    virtual QString plantilla() const = 0;
    // A new copy of the prepared company, its location.
    virtual QString copia(const QString& nombre) = 0;
    virtual void soltar(const QString& ubicacion) = 0;
    // The connections' SERVER value for a location.
    virtual QString servidor(const QString& ubicacion) const = 0;
};

class LugarCarpeta final : public Lugar {
public:
    explicit LugarCarpeta(const QString& raiz) : raiz_(raiz) { servidor::CrearDemo(plantilla()); }
    const char* nombre() const override { return "SQLite (carpeta)"; }
    QString plantilla() const override { return QDir(raiz_).filePath(QStringLiteral("demo")); }
    QString copia(const QString& nombre) override
    {
        const QString hacia = QDir(raiz_).filePath(nombre);
        QDir().mkpath(hacia);
        for (servidor::Catalogo c : {servidor::Catalogo::Empresa, servidor::Catalogo::Sistema})
            if (!QFile::copy(servidor::ArchivoCatalogo(plantilla(), c), servidor::ArchivoCatalogo(hacia, c)))
                throw servidor::ErrorServidor(QStringLiteral("No se pudo copiar la empresa a %1").arg(hacia));
        return hacia;
    }
    void soltar(const QString& ubicacion) override
    {
        ConexionEmbebida::SoltarReserva();
        QDir(ubicacion).removeRecursively();
    }
    QString servidor(const QString& ubicacion) const override { return QStringLiteral("sqlite:") + ubicacion; }

private:
    QString raiz_;
};

// Databases made from template0 (UTF8, byte-order collation, as a company's database is made),
// the copies from the prepared one as their template; every one dropped at the end.
class LugarPostgres final : public Lugar {
public:
    explicit LugarPostgres(const QString& base)
        : base_(base), prefijo_(QStringLiteral("cobros_bench_carga_%1_").arg(QCoreApplication::applicationPid()))
    {
        crear(QStringLiteral("demo"), QStringLiteral("TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C.UTF-8' LC_CTYPE 'C.UTF-8'"));
        servidor::CrearDemo(plantilla());
    }
    // A bench that stopped half-way still leaves nothing behind.
    ~LugarPostgres() override
    {
        ConexionEmbebida::SoltarReserva();
        for (const QString& nombre : std::as_const(bases_))
            try {
                servidor::ConexionPostgres(base_).script(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(nombre));
            } catch (const servidor::ErrorServidor& e) {
                std::fprintf(stderr, "No se pudo eliminar la base de datos %s: %s\n", qPrintable(nombre), qPrintable(e.texto()));
            }
    }
    // Drops every database still there; a failure is an ErrorServidor.
    void eliminar()
    {
        ConexionEmbebida::SoltarReserva();
        while (!bases_.isEmpty()) {
            servidor::ConexionPostgres(base_).script(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(bases_.last()));
            bases_.removeLast();
        }
    }
    const char* nombre() const override { return "PostgreSQL"; }
    QString plantilla() const override { return servidor::UriConBase(base_, prefijo_ + QStringLiteral("demo")); }
    QString copia(const QString& nombre) override
    {
        // A template must have no sessions open on it.
        ConexionEmbebida::SoltarReserva();
        return crear(nombre, QStringLiteral("TEMPLATE ") + prefijo_ + QStringLiteral("demo"));
    }
    void soltar(const QString& ubicacion) override
    {
        ConexionEmbebida::SoltarReserva();
        const QString nombre = ubicacion.section(QLatin1Char('/'), -1).section(QLatin1Char('?'), 0, 0);
        servidor::ConexionPostgres(base_).script(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(nombre));
        bases_.removeAll(nombre);
    }
    QString servidor(const QString& ubicacion) const override { return ubicacion; }

private:
    // A new database made as `como` says ("TEMPLATE x ..."); its URI.
    QString crear(const QString& nombre, const QString& como)
    {
        const QString base = prefijo_ + nombre;
        servidor::ConexionPostgres con(base_);
        con.script(QStringLiteral("CREATE DATABASE %1 %2").arg(base, como));
        bases_ << base;
        return servidor::UriConBase(base_, base);
    }
    QString base_;
    QString prefijo_;
    QStringList bases_;
};

// ----- the runs of one engine -------------------------------------------------------------------

struct Figuras {
    double carga = 1e300;        // seconds, the best run
    double directo = 1e300;
    double unaConexion = 1e300;
    int rechazosCarga = 0;
    int rechazosDirecto = 0;
    bool mismosSaldos = false;
    QString mensaje;
    double porSegundo() const { return Filas / carga; }
    bool cumple() const { return carga <= 1.3 * directo && porSegundo() >= 1000 && mismosSaldos && rechazosCarga == 0; }
};

Figuras MedirMotor(Lugar& lugar, const QString& carpetaLibros, DialogosGuion& dialogos)
{
    const QList<Fila> filas = Preparar(lugar.plantilla());
    TablaHoja tabla;
    tabla.encabezados = {QStringLiteral("Transaccion"), QStringLiteral("Numero"), QStringLiteral("Documento"),
                         QStringLiteral("NumeroDoc"), QStringLiteral("Valor")};
    for (const Fila& f : filas)
        tabla.filas << QVector<QVariant>{f.recibo, f.numero, f.documento, f.numeroDocumento, f.monto};
    dialogos.libro = QDir(carpetaLibros).filePath(QStringLiteral("abonos-%1.xlsx").arg(QString::fromLatin1(lugar.nombre()).section(QLatin1Char(' '), 0, 0)));
    QString error;
    if (!EscribirLibro(dialogos.libro, tabla, &error))
        throw servidor::ErrorServidor(QStringLiteral("No se pudo escribir el libro: ") + error);

    Figuras r;
    QStringList saldos;
    for (int vuelta = 0; vuelta < Vueltas; ++vuelta) {
        // The same '09' commands, each on its own connection.
        const QString directo = lugar.copia(QStringLiteral("directo%1").arg(vuelta));
        Conectar(lugar.servidor(directo));
        int rechazos = 0;
        QElapsedTimer reloj;
        reloj.start();
        for (const Fila& f : filas) {
            if (!DbGateway::AbrirConexion())
                throw servidor::ErrorServidor(QStringLiteral("No se pudo abrir la conexion"));
            try {
                if (!TextoRechazo(DbGateway::Ejecutar(Comando(f))).isEmpty())
                    ++rechazos;
            } catch (const ErrorBD& e) {
                std::printf("%s\n", qPrintable(e.texto()));
                ++rechazos;
            }
            DbGateway::CerrarConexion();
        }
        r.directo = std::min(r.directo, reloj.nsecsElapsed() / 1e9);
        r.rechazosDirecto = std::max(r.rechazosDirecto, rechazos);
        saldos << Saldos(directo);
        lugar.soltar(directo);

        // The load as option "KM4" runs it.
        const QString carga = lugar.copia(QStringLiteral("carga%1").arg(vuelta));
        Conectar(lugar.servidor(carga));
        dialogos.errores = 0;
        {
            frmMenu menu;
            menu.show();
            menu.hide();
            reloj.start();
            menu.CargarAbonosExcel();
            r.carga = std::min(r.carga, reloj.nsecsElapsed() / 1e9);
        }
        r.rechazosCarga = std::max(r.rechazosCarga, dialogos.errores);
        r.mensaje = dialogos.ultimo.simplified();
        saldos << Saldos(carga);
        lugar.soltar(carga);

        // The same commands on one connection.
        const QString una = lugar.copia(QStringLiteral("una%1").arg(vuelta));
        Conectar(lugar.servidor(una));
        reloj.start();
        if (!DbGateway::AbrirConexion())
            throw servidor::ErrorServidor(QStringLiteral("No se pudo abrir la conexion"));
        try {
            for (const Fila& f : filas)
                DbGateway::Ejecutar(Comando(f));
        } catch (const ErrorBD& e) {
            std::printf("%s\n", qPrintable(e.texto()));
        }
        DbGateway::CerrarConexion();
        r.unaConexion = std::min(r.unaConexion, reloj.nsecsElapsed() / 1e9);
        saldos << Saldos(una);
        lugar.soltar(una);
    }
    saldos.removeDuplicates();
    r.mismosSaldos = saldos.size() == 1;
    return r;
}

// ----- the table --------------------------------------------------------------------------------

constexpr int AnchoNombre = 46;

void Linea(const char* nombre, const QList<Figuras>& motores, const std::function<QString(const Figuras&)>& texto)
{
    std::printf("%-*s", AnchoNombre, nombre);
    for (const Figuras& f : motores)
        std::printf(" %26s", qPrintable(texto(f)));
    std::printf("\n");
}

QString Tiempo(double segundos) { return QStringLiteral("%1 s %2 filas/s").arg(segundos, 8, 'f', 3).arg(Filas / segundos, 7, 'f', 0); }

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication aplicacion(argc, argv);
    const QString basePg = qEnvironmentVariable("COBROS_BENCH_PG").trimmed();
    QTemporaryDir dir;
    auto* dialogos = new DialogosGuion;
    App().Dialogos = dialogos;
    App().UsuarioActual = QStringLiteral("cajero");

    QList<const char*> nombres;
    QList<Figuras> figuras;
    QString ajustesPg;
    int codigo = 0;
    try {
        LugarCarpeta carpeta(dir.path());
        figuras << MedirMotor(carpeta, dir.path(), *dialogos);
        nombres << carpeta.nombre();
        if (!basePg.isEmpty()) {
            LugarPostgres postgres(basePg);
            figuras << MedirMotor(postgres, dir.path(), *dialogos);
            nombres << postgres.nombre();
            ajustesPg = AjustesPostgres(basePg);
            postgres.eliminar();
        }
    } catch (const servidor::ErrorServidor& e) {
        std::fprintf(stderr, "bench_carga: %s\n", qPrintable(e.texto()));
        codigo = 1;
    } catch (const ErrorBD& e) {
        std::fprintf(stderr, "bench_carga: %s\n", qPrintable(e.texto()));
        codigo = 1;
    }
    ConexionEmbebida::SoltarReserva();
    App().Dialogos = nullptr;
    delete dialogos;
    if (codigo != 0)
        return codigo;

    std::printf("Carga de abonos desde un libro de %d filas, frente a los mismos comandos '09' por el gateway (misma corrida)\n", Filas);
    if (basePg.isEmpty())
        std::printf("PostgreSQL no medido: COBROS_BENCH_PG no esta definida (bash scripts/bench lo mide en un servidor temporal)\n");
    std::printf("\n%-*s", AnchoNombre, "");
    for (const char* n : std::as_const(nombres))
        std::printf(" %26s", n);
    std::printf("\n");
    Linea("carga desde el libro (opcion KM4)", figuras, [](const Figuras& f) { return Tiempo(f.carga); });
    Linea("  base: los mismos '09' por el gateway", figuras, [](const Figuras& f) { return Tiempo(f.directo); });
    Linea("  proporcion (tiempos)", figuras, [](const Figuras& f) { return QStringLiteral("%1x").arg(f.carga / f.directo, 0, 'f', 2); });
    Linea("  referencia: los mismos '09' en una conexion", figuras, [](const Figuras& f) { return Tiempo(f.unaConexion); });
    Linea("  rechazadas (carga / base)", figuras,
          [](const Figuras& f) { return QStringLiteral("%1 / %2").arg(f.rechazosCarga).arg(f.rechazosDirecto); });
    Linea("  mismos saldos al final de cada corrida", figuras, [](const Figuras& f) { return QString::fromLatin1(f.mismosSaldos ? "si" : "NO"); });
    Linea("  objetivo: <= 1.3x la base y >= 1000 filas/s", figuras,
          [](const Figuras& f) { return QString::fromLatin1(f.cumple() ? "CUMPLE" : "NO CUMPLE"); });
    for (int i = 0; i < figuras.size(); ++i)
        std::printf("  mensaje final, %s: %s\n", nombres[i], qPrintable(figuras[i].mensaje));
    if (!ajustesPg.isEmpty())
        std::printf("  PostgreSQL con %s%s\n", qPrintable(ajustesPg),
                    ajustesPg.startsWith(QLatin1String("fsync=off")) ? ": sus confirmaciones no esperan al disco; las de la carpeta si" : "");
    return 0;
}
