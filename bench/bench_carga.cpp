// The bulk load of receipt applications (menu option "KM4") of a 5,000-row workbook against the
// embedded server holding the demo company, beside the same option '09' commands sent straight
// through the gateway, each on its own connection as the load sends them, in the same run.
// Targets: the load within 1.3 times the direct sends, and at least 1,000 rows a second.
//
// Each client with open invoices in quetzales gets one receipt worth exactly the rows that apply
// it, so every row is accepted and every receipt ends fully applied; both runs start from copies
// of the same data folder and must end with the same balances. For reference, the same commands
// are also sent on a single connection: what the server's procedure costs without opening and
// closing a connection per row.
#include "kit/Operacion.h"
#include "app/AppState.h"
#include "app/frmMenu.h"
#include "data/DbGateway.h"
#include "kit/Dialogos.h"
#include "data/HojaCalculo.h"
#include "data/Respuestas.h"
#include "server/Demo.h"
#include "server/Sesion.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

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

void Copiar(const QString& desde, const QString& hacia)
{
    QDir().mkpath(hacia);
    for (servidor::Catalogo c : {servidor::Catalogo::Empresa, servidor::Catalogo::Sistema})
        QFile::copy(servidor::ArchivoCatalogo(desde, c), servidor::ArchivoCatalogo(hacia, c));
}

// What both runs must leave alike: the open balances and the applications.
QString Saldos(const QString& carpeta)
{
    servidor::Sesion s(carpeta, servidor::Catalogo::Empresa);
    const servidor::Tabla t = s.consulta(QStringLiteral(
        "SELECT ROUND(SUM(Saldo), 2), (SELECT COUNT(*) FROM CXC_ABONOS), (SELECT ROUND(SUM(Valor), 2) FROM CXC_ABONOS) FROM CXC_DOCUMENTOS"));
    return QStringLiteral("%1 %2 %3").arg(t.filas[0][0].toString(), t.filas[0][1].toString(), t.filas[0][2].toString());
}

void Conectar(const QString& carpeta)
{
    App().CadenaConexion = DbGateway::CadenaEmpresa(QStringLiteral("sqlite:") + carpeta);
    App().CadenaComun = DbGateway::CadenaSistema(QStringLiteral("sqlite:") + carpeta);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication aplicacion(argc, argv);
    QTemporaryDir dir;
    const QString plantilla = dir.filePath(QStringLiteral("demo"));
    QList<Fila> filas;
    try {
        servidor::CrearDemo(plantilla);
        filas = Preparar(plantilla);
    } catch (const servidor::ErrorServidor& e) {
        std::printf("No se pudo preparar la empresa: %s\n", qPrintable(e.texto()));
        return 1;
    }
    TablaHoja tabla;
    tabla.encabezados = {QStringLiteral("Transaccion"), QStringLiteral("Numero"), QStringLiteral("Documento"),
                         QStringLiteral("NumeroDoc"), QStringLiteral("Valor")};
    for (const Fila& f : std::as_const(filas))
        tabla.filas << QVector<QVariant>{f.recibo, f.numero, f.documento, f.numeroDocumento, f.monto};
    const QString libro = dir.filePath(QStringLiteral("abonos.xlsx"));
    QString error;
    if (!EscribirLibro(libro, tabla, &error)) {
        std::printf("No se pudo escribir el libro: %s\n", qPrintable(error));
        return 1;
    }
    auto* dialogos = new DialogosGuion;
    dialogos->libro = libro;
    App().Dialogos = dialogos;
    App().UsuarioActual = QStringLiteral("cajero");

    std::printf("Carga de abonos desde un libro de %d filas, frente a los mismos comandos '09' por el gateway (misma corrida)\n\n", Filas);
    double mejorCarga = 1e300;
    double mejorDirecto = 1e300;
    double mejorUnaConexion = 1e300;
    QString saldosCarga;
    QString saldosDirecto;
    int rechazosCarga = 0;
    int rechazosDirecto = 0;
    for (int vuelta = 0; vuelta < Vueltas; ++vuelta) {
        // The same '09' commands, each on its own connection.
        const QString directo = dir.filePath(QStringLiteral("directo%1").arg(vuelta));
        Copiar(plantilla, directo);
        Conectar(directo);
        rechazosDirecto = 0;
        QElapsedTimer reloj;
        reloj.start();
        for (const Fila& f : std::as_const(filas)) {
            if (!DbGateway::AbrirConexion())
                return 1;
            try {
                if (!TextoRechazo(DbGateway::Ejecutar(Comando(f))).isEmpty())
                    ++rechazosDirecto;
            } catch (const ErrorBD& e) {
                std::printf("%s\n", qPrintable(e.texto()));
                ++rechazosDirecto;
            }
            DbGateway::CerrarConexion();
        }
        mejorDirecto = std::min(mejorDirecto, reloj.nsecsElapsed() / 1e9);
        saldosDirecto = Saldos(directo);

        // The load as option "KM4" runs it.
        const QString carga = dir.filePath(QStringLiteral("carga%1").arg(vuelta));
        Copiar(plantilla, carga);
        Conectar(carga);
        dialogos->errores = 0;
        {
            frmMenu menu;
            menu.show();
            menu.hide();
            reloj.start();
            menu.CargarAbonosExcel();
            mejorCarga = std::min(mejorCarga, reloj.nsecsElapsed() / 1e9);
        }
        rechazosCarga = dialogos->errores;
        saldosCarga = Saldos(carga);

        // The same commands on one connection.
        const QString una = dir.filePath(QStringLiteral("una%1").arg(vuelta));
        Copiar(plantilla, una);
        Conectar(una);
        reloj.start();
        if (!DbGateway::AbrirConexion())
            return 1;
        try {
            for (const Fila& f : std::as_const(filas))
                DbGateway::Ejecutar(Comando(f));
        } catch (const ErrorBD& e) {
            std::printf("%s\n", qPrintable(e.texto()));
        }
        DbGateway::CerrarConexion();
        mejorUnaConexion = std::min(mejorUnaConexion, reloj.nsecsElapsed() / 1e9);
    }

    const double porSegundo = Filas / mejorCarga;
    const double porSegundoDirecto = Filas / mejorDirecto;
    std::printf("%-46s %8.3f s  %8.0f filas/s  (%d rechazadas)\n", "carga desde el libro (opcion KM4)", mejorCarga, porSegundo,
                rechazosCarga);
    std::printf("%-46s %8.3f s  %8.0f filas/s  (%d rechazadas)\n", "  base: los mismos '09' por el gateway", mejorDirecto,
                porSegundoDirecto, rechazosDirecto);
    std::printf("%-46s %.2fx\n", "  proporcion (tiempos)", mejorCarga / mejorDirecto);
    std::printf("%-46s %8.3f s  %8.0f filas/s\n", "  referencia: los mismos '09' en una conexion", mejorUnaConexion,
                Filas / mejorUnaConexion);
    std::printf("  mensaje final: %s\n", qPrintable(dialogos->ultimo.simplified()));
    std::printf("  mismos saldos al final: %s\n", saldosCarga == saldosDirecto ? "si" : "NO");
    std::printf("  objetivo: <= 1.3x la base y >= 1000 filas/s: %s\n",
                mejorCarga <= 1.3 * mejorDirecto && porSegundo >= 1000 && saldosCarga == saldosDirecto && rechazosCarga == 0 ? "CUMPLE"
                                                                                                                           : "NO CUMPLE");
    App().Dialogos = nullptr;
    delete dialogos;
    return 0;
}
