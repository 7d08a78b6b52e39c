// The aging of the receivable balances of a big company (bench/EmpresaGrande.h: 2,000 clients,
// 100,000 invoices, 200,000 applications, on a data folder) at a cut-off date, through the
// gateway exactly as the aging screen asks for its printed report of type 1 (every age, both
// balance kinds, quetzales), beside its baseline measured in the same run: one hand-written
// SQLite query of the same five bracket totals over the same tables of the same file.
// Target: the procedure within twice the query's time. Both must give the same five totals to
// the cent; the bench ends with exit code 1 when they differ or the target is missed.
//
// On a data folder only (COBROS_BENCH_PG is not read): the baseline is a query of SQLite's own.
// Smaller runs: COBROS_BENCH_ESCALA=0.1 (or the argument --escala=0.1) scales the company.
#include "app/AppState.h"
#include "bench/EmpresaGrande.h"
#include "data/ConexionEmbebida.h"
#include "data/DbGateway.h"
#include "server/Sesion.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <sqlite3.h>

namespace {

constexpr int Vueltas = 5;   // each figure is the best of this many runs, taken in turns

using Totales = std::array<qint64, 5>;   // cents: A0, A30, A60, A90, A120

// The command of the aging screen's "Imprimir", written as the screen writes it.
QString Comando(const QDate& corte, const QString& inicial, const QString& final_)
{
    return QStringLiteral("EXEC zevAntiguedad @FECHA=") + Sql::Fecha(corte) + QStringLiteral(",@CLIENTE_INICIAL=") + Sql::Texto(inicial) +
           QStringLiteral(",@CLIENTE_FINAL=") + Sql::Texto(final_) + QStringLiteral(",@MONEDA=") + Sql::Texto(QStringLiteral("GTQ")) +
           QStringLiteral(",@REPORTE=3,@JURIDICO=0,@OPSELECT='C',@D0=1,@D30=1,@D60=1,@D90=1,@D120=1,@Exporta='S',@TipoReporte=1,"
                          "@Interno=1");
}

// The baseline: the balance of every document at the cut-off (?1; ?2 the day after) in the
// currency (?3), from its applications up to the cut-off (read through the applications' indexes)
// and those removed after it, put into its bracket by days overdue, and summed per bracket: one
// row per bracket that holds any. On this company every application is dated on or after both
// its documents, so the procedure's check that both are on the ledger at the cut-off leaves
// nothing out, and the query need not make it. Of the forms tried this was the fastest: summing
// the applications per document first and joining the sums took a quarter longer; without
// MATERIALIZED SQLite works each balance out again for every use of it (three times as long);
// without NOT INDEXED it walks the documents through the index by date, a sixth longer.
const char* const Consulta = R"SQL(
WITH eliminado AS (
    SELECT CXC_Transaccion, Numero, CXC_Transaccion_Abo, Numero_Abo, Valor FROM CXC_ABONOS_ELIMINADOS
    WHERE Fecha <= ?1 AND FechaElimina >= ?2
),
recibido AS (SELECT CXC_Transaccion_Abo AS t, Numero_Abo AS n, SUM(Valor) AS v FROM eliminado GROUP BY 1, 2),
dado AS (SELECT CXC_Transaccion AS t, Numero AS n, SUM(Valor) AS v FROM eliminado GROUP BY 1, 2),
saldos AS MATERIALIZED (
    SELECT CASE d.Tipo WHEN 'A' THEN -1 ELSE 1 END AS signo,
           ROUND(d.Valor - CASE d.Tipo
               WHEN 'A' THEN IFNULL((SELECT SUM(a.Valor) FROM CXC_ABONOS a
                                     WHERE a.CXC_Transaccion = d.CXC_Transaccion AND a.Numero = d.Numero AND a.Fecha <= ?1), 0)
                           + IFNULL((SELECT v FROM dado WHERE t = d.CXC_Transaccion AND n = d.Numero), 0)
               ELSE IFNULL((SELECT SUM(a.Valor) FROM CXC_ABONOS a
                            WHERE a.CXC_Transaccion_Abo = d.CXC_Transaccion AND a.Numero_Abo = d.Numero AND a.Fecha <= ?1), 0)
                  + IFNULL((SELECT v FROM recibido WHERE t = d.CXC_Transaccion AND n = d.Numero), 0)
               END, 2) AS pendiente,
           MAX(0, julianday(?1) - julianday(CASE d.Tipo WHEN 'A' THEN d.Fecha ELSE d.Vence END)) AS dv
    FROM CXC_DOCUMENTOS d NOT INDEXED
    WHERE d.Fecha <= ?1 AND (d.Estado <> 'N' OR d.FechaAnula >= ?2) AND d.IdMoneda = ?3
)
SELECT CASE WHEN dv = 0 THEN 0 WHEN dv <= 30 THEN 1 WHEN dv <= 60 THEN 2 WHEN dv <= 90 THEN 3 ELSE 4 END AS tramo,
       ROUND(SUM(signo * pendiente), 2), COUNT(*)
FROM saldos WHERE pendiente > 0 GROUP BY tramo
)SQL";

qint64 Centavos(double v) { return std::llround(v * 100); }

// The query on the company's catalog file, opened for the run and closed after it.
Totales Directa(const QString& archivo, const QDate& corte, int* filas)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(archivo.toUtf8().constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
        throw servidor::ErrorServidor(QString::fromUtf8(sqlite3_errmsg(db)));
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, Consulta, -1, &st, nullptr) != SQLITE_OK) {
        const QString error = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_close(db);
        throw servidor::ErrorServidor(error);
    }
    const QByteArray c = corte.toString(QStringLiteral("yyyy-MM-dd")).toUtf8();
    const QByteArray despues = corte.addDays(1).toString(QStringLiteral("yyyy-MM-dd")).toUtf8();
    sqlite3_bind_text(st, 1, c.constData(), int(c.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, despues.constData(), int(despues.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 3, "GTQ", 3, SQLITE_STATIC);
    Totales t{};
    *filas = 0;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const int tramo = sqlite3_column_int(st, 0);
        if (tramo >= 0 && tramo < 5)
            t[tramo] = Centavos(sqlite3_column_double(st, 1));
        *filas += sqlite3_column_int(st, 2);
    }
    if (rc != SQLITE_DONE) {
        const QString error = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_finalize(st);
        sqlite3_close(db);
        throw servidor::ErrorServidor(error);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return t;
}

// The procedure through the gateway, on the shared catalog's connection as the report's data
// source opens it; the five totals are the sums of the rows' brackets.
Totales PorGateway(const QString& comando, int* filas)
{
    const QSharedPointer<const TablaDatos> datos = DbGateway::Consultar(App().CadenaComun, comando);
    const char* const columnas[5] = {"A0", "A30", "A60", "A90", "A120"};
    Totales t{};
    for (int i = 0; i < 5; ++i) {
        const int c = datos->indice(QString::fromLatin1(columnas[i]));
        if (c < 0)
            throw ErrorBD(QStringLiteral("El resultado no tiene la columna %1").arg(QLatin1String(columnas[i])));
        for (const auto& f : datos->filas)
            t[i] += Centavos(f[c].toDouble());
    }
    *filas = int(datos->filas.size());
    return t;
}

QString Texto(const Totales& t)
{
    QStringList partes;
    for (qint64 c : t)
        partes << QString::number(double(c) / 100, 'f', 2);
    return partes.join(QStringLiteral("  "));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication aplicacion(argc, argv);
    const EmpresaGrande::Tamano tamano = EmpresaGrande::Tamano::Pedido(argc, argv);
    QTemporaryDir dir;
    const QString carpeta = dir.filePath(QStringLiteral("grande"));
    const QDate corte = EmpresaGrande::Corte();

    qint64 msCreacion = 0;
    qint64 msProcedimiento = std::numeric_limits<qint64>::max(), msBase = msProcedimiento;
    Totales procedimiento{}, base{};
    int filasProcedimiento = 0, filasBase = 0;
    QString comando;
    try {
        QElapsedTimer reloj;
        reloj.start();
        const QString servidorConexion = EmpresaGrande::crear(carpeta, tamano);
        msCreacion = reloj.elapsed();
        App().CadenaConexion = DbGateway::CadenaEmpresa(servidorConexion);
        App().CadenaComun = DbGateway::CadenaSistema(servidorConexion);
        comando = Comando(corte, QStringLiteral("00001"), QStringLiteral("%1").arg(tamano.clientes, 5, 10, QLatin1Char('0')));
        const QString archivo = servidor::ArchivoCatalogo(carpeta, servidor::Catalogo::Empresa);

        // Warm-up: the files read once and the gateway's session prepared for both.
        PorGateway(comando, &filasProcedimiento);
        Directa(archivo, corte, &filasBase);
        for (int vuelta = 0; vuelta < Vueltas; ++vuelta) {
            reloj.restart();
            procedimiento = PorGateway(comando, &filasProcedimiento);
            msProcedimiento = std::min(msProcedimiento, reloj.elapsed());
            reloj.restart();
            base = Directa(archivo, corte, &filasBase);
            msBase = std::min(msBase, reloj.elapsed());
        }
        ConexionEmbebida::SoltarReserva();
    } catch (const servidor::ErrorServidor& e) {
        std::fprintf(stderr, "bench_antiguedad: %s\n", qPrintable(e.texto()));
        return 1;
    } catch (const ErrorBD& e) {
        std::fprintf(stderr, "bench_antiguedad: %s\n", qPrintable(e.texto()));
        return 1;
    }

    const double proporcion = double(std::max<qint64>(1, msProcedimiento)) / double(std::max<qint64>(1, msBase));
    const bool iguales = procedimiento == base && filasProcedimiento == filasBase;
    const bool cumple = proporcion <= 2.0;
    std::printf("Antiguedad de saldos de una empresa grande al %s, frente a una consulta SQLite escrita a mano (misma corrida)\n",
                qPrintable(corte.toString(QStringLiteral("yyyy-MM-dd"))));
    std::printf("empresa: %d clientes, %d facturas, %d aplicaciones; creada en %lld ms\n", tamano.clientes, tamano.documentos,
                tamano.aplicaciones, msCreacion);
    std::printf("comando: %s\n\n", qPrintable(comando));
    std::printf("%-56s %10s %8s\n", "", "ms (mejor)", "filas");
    std::printf("%-56s %10lld %8d\n", "zevAntiguedad por el gateway (informe tipo 1, GTQ)", msProcedimiento, filasProcedimiento);
    std::printf("%-56s %10lld %8d\n", "  base: una consulta SQLite de los cinco totales", msBase, filasBase);
    std::printf("%-56s %9.2fx\n", "  proporcion", proporcion);
    std::printf("%-56s %s\n", "  objetivo: a lo mas 2x la base", cumple ? "CUMPLE" : "NO CUMPLE");
    std::printf("\ntotales (vigente, 30, 60, 90, 120):\n  procedimiento: %s\n  consulta:      %s\n  %s\n",
                qPrintable(Texto(procedimiento)), qPrintable(Texto(base)),
                iguales ? "iguales al centavo" : "DIFERENTES: el procedimiento y la consulta no dan lo mismo");
    return iguales && cumple ? 0 : 1;
}
