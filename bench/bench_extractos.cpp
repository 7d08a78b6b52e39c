// The bank statement's matching and proposals on a data folder, through the gateway exactly as
// the statement screen asks for them.
//
// Matching: 10,000 statement lines of one account against its 50,000 registered deposits (7,000
// lines by voucher, a hundred of them with another amount; 2,500 transfers found by amount and
// date; 500 credits with no deposit), beside its baseline measured in the same run: one
// hand-written SQLite query of the same rules over the same tables of the same file, giving the
// count of each state. On this data every voucher is digits without leading zeros and names one
// deposit, so the query compares vouchers as they are. Target: within twice the query's time,
// with the same counts.
//
// Proposals: the receipts of a deposit among a day's 300 receipts (cash and cheques in cents),
// one deposit made of the whole day and one of a tenth of it (whose search reaches its bound and
// says "sin propuesta única"). Target: each under 50 ms.
//
// The bench ends with exit code 1 when a target is missed or the counts differ.
#include "app/AppState.h"
#include "data/ConexionEmbebida.h"
#include "data/DbGateway.h"
#include "data/ExtractoBancario.h"
#include "server/Esquema.h"
#include "server/Sesion.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMap>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <cstdio>
#include <limits>
#include <random>
#include <sqlite3.h>

namespace {

constexpr int Vueltas = 5;   // each figure is the best of this many runs, taken in turns
constexpr int Depositos = 50000;
constexpr int Lineas = 10000;
constexpr int Dias = 3;
constexpr int RecibosDelDia = 300;

using Conteo = QMap<QString, int>;

QString Monto(qint64 c) { return QString::number(c / 100) + QLatin1Char('.') + QStringLiteral("%1").arg(c % 100, 2, 10, QLatin1Char('0')); }

// The company: account 1 with its deposits over two years and one statement of its lines;
// account 2 with a day's receipts and their two deposits (ids answered).
QPair<qint64, qint64> Crear(const QString& carpeta, const QDate& hasta)
{
    servidor::CrearCatalogos(carpeta);
    servidor::Sesion s(carpeta, servidor::Catalogo::Empresa);
    servidor::Transaccion t(s, true);
    std::mt19937 azar(20250506u);
    auto entre = [&](qint64 a, qint64 b) { return a + qint64(azar() % quint64(b - a + 1)); };
    s.script(QStringLiteral("INSERT INTO emp.BANCOS_CUENTAS (IdBancoCuenta, IdBanco, Cuenta, IdMoneda) VALUES (1, 1, '1', 'GTQ'), (2, 1, '2', 'GTQ')"));
    const QDate desde = hasta.addDays(-729);
    struct Dep {
        qint64 id;
        QString boleta;
        QDate fecha;
        qint64 valor;
    };
    QList<Dep> deps;
    for (int i = 0; i < Depositos; ++i) {
        const QDate f = desde.addDays(qint64(i) * 730 / Depositos);
        const qint64 valor = entre(10000, 5000000);
        const QString boleta = QString::number(1000000 + i * 7);
        s.modificar(QStringLiteral("INSERT INTO emp.BANCOS_MOVIMIENTOS (IdTabla, Transaccion, IdBancoCuenta, Numero, Fecha, IdMoneda, Valor, vEfectivo, "
                                   "Estado, FechaCrea) VALUES (?, 'DEPOSITO', 1, ?, ?, 'GTQ', ?, ?, 'X', ?)"),
                    {i + 1, boleta, f.toString(Qt::ISODate), Monto(valor), Monto(valor), f.toString(Qt::ISODate)});
        deps << Dep{i + 1, boleta, f, valor};
    }
    s.modificar(QStringLiteral("INSERT INTO emp.EXTRACTOS (IdExtracto, IdBancoCuenta, Archivo, Suma, Desde, Hasta, Estado, IdUsuario, FechaCrea) "
                               "VALUES (1, 1, 'grande.csv', 'x', ?, ?, 'A', 'sys', ?)"),
                {desde.toString(Qt::ISODate), hasta.toString(Qt::ISODate), hasta.toString(Qt::ISODate)});
    std::vector<int> orden(Depositos);
    for (int i = 0; i < Depositos; ++i)
        orden[size_t(i)] = i;
    std::shuffle(orden.begin(), orden.end(), azar);
    for (int l = 0; l < Lineas; ++l) {
        const Dep& d = deps[orden[size_t(l)]];
        QString ref = d.boleta;
        qint64 valor = d.valor;
        QDate f = d.fecha;
        if (l >= 9500) {   // a credit with no deposit
            ref = QStringLiteral("TRF%1").arg(l);
            valor = 6000000 + l;
        } else if (l >= 7000) {   // a transfer, found by amount and date
            ref = QStringLiteral("TRF%1").arg(l);
            f = f.addDays(entre(0, 2));
        } else if (l < 100)       // the voucher with another amount
            valor += 1;
        s.modificar(QStringLiteral("INSERT INTO emp.EXTRACTOS_LINEAS (IdExtracto, Linea, Fecha, Referencia, Credito) VALUES (1, ?, ?, ?, ?)"),
                    {l + 2, f.toString(Qt::ISODate), ref, Monto(valor)});
    }

    // The day's receipts on account 2: cash, cheques or both.
    const QDate dia = hasta.addDays(-1);
    qint64 efectivoDia = 0, chequesDia = 0, efectivoParte = 0, chequesParte = 0;
    for (int i = 0; i < RecibosDelDia; ++i) {
        const qint64 efectivo = i % 3 == 1 ? 0 : entre(1000, 300000);
        const qint64 cheques = i % 3 == 0 ? 0 : entre(1000, 900000);
        s.modificar(QStringLiteral("INSERT INTO emp.CXC_DOCUMENTOS (CXC_Transaccion, Numero, Tipo, IdCliente, Fecha, Vence, IdMoneda, Valor, Saldo, FechaCrea) "
                                   "VALUES ('RC', ?, 'A', 'C1', ?, ?, 'GTQ', ?, 0, ?)"),
                    {i + 1, dia.toString(Qt::ISODate), dia.toString(Qt::ISODate), Monto(efectivo + cheques), dia.toString(Qt::ISODate)});
        s.modificar(QStringLiteral("INSERT INTO emp.RECIBOS (CXC_Transaccion, Numero, Efectivo, Cheques) VALUES ('RC', ?, ?, ?)"),
                    {i + 1, Monto(efectivo), Monto(cheques)});
        efectivoDia += efectivo;
        chequesDia += cheques;
        if (i % 10 == 0) {
            efectivoParte += efectivo;
            chequesParte += cheques;
        }
    }
    auto deposito = [&](qint64 id, qint64 efectivo, qint64 cheques) {
        s.modificar(QStringLiteral("INSERT INTO emp.BANCOS_MOVIMIENTOS (IdTabla, Transaccion, IdBancoCuenta, Numero, Fecha, IdMoneda, Valor, vEfectivo, "
                                   "vCheques, Estado, FechaCrea) VALUES (?, 'DEPOSITO', 2, ?, ?, 'GTQ', ?, ?, ?, 'P', ?)"),
                    {id, QString::number(id), hasta.toString(Qt::ISODate), Monto(efectivo + cheques), Monto(efectivo), Monto(cheques),
                     hasta.toString(Qt::ISODate)});
        return id;
    };
    const qint64 todo = deposito(Depositos + 1, efectivoDia, chequesDia);
    const qint64 parte = deposito(Depositos + 2, efectivoParte, chequesParte);
    t.confirmar();
    return {todo, parte};
}

// The baseline: the same rules in one query, the count of each state. Dates are compared as day
// numbers. Of the forms tried this was the fastest: joining the lines to the deposits on the
// voucher made SQLite walk every deposit for each line (thirty seconds), whatever the order.
const char* const Consulta = R"SQL(
WITH
per AS (SELECT MIN(Desde) AS desde, MAX(Hasta) AS hasta FROM EXTRACTOS WHERE IdBancoCuenta = ?1 AND Estado = 'A'),
l AS MATERIALIZED (SELECT l.IdLinea AS id, l.Referencia AS ref, l.Credito AS v, CAST(julianday(l.Fecha) AS INTEGER) AS j
      FROM EXTRACTOS_LINEAS l JOIN EXTRACTOS e ON e.IdExtracto = l.IdExtracto
      WHERE e.IdBancoCuenta = ?1 AND e.Estado = 'A' AND l.Credito > 0),
d AS MATERIALIZED (SELECT m.IdTabla AS id, m.Numero AS ref, m.Valor AS v, CAST(julianday(m.Fecha) AS INTEGER) AS j FROM BANCOS_MOVIMIENTOS m, per
      WHERE m.Transaccion = 'DEPOSITO' AND m.IdBancoCuenta = ?1 AND m.Estado <> 'N'
        AND m.Fecha >= date(per.desde, '-' || ?2 || ' days') AND m.Fecha <= per.hasta),
-- the vouchers joined by grouping both sides on it (a sort, where a join would walk the deposits per line)
bv AS MATERIALIZED (SELECT MAX(linea) AS linea, MAX(dep) AS dep, CASE WHEN MAX(dv) = MAX(lv) THEN 'COINCIDE' ELSE 'DIFERENCIA' END AS estado
      FROM (SELECT ref, id AS dep, v AS dv, NULL AS linea, NULL AS lv FROM d UNION ALL SELECT ref, NULL, NULL, id, v FROM l)
      GROUP BY ref HAVING COUNT(linea) = 1 AND COUNT(dep) = 1),
rl AS MATERIALIZED (SELECT * FROM l WHERE id NOT IN (SELECT linea FROM bv)),
rd AS MATERIALIZED (SELECT * FROM d WHERE id NOT IN (SELECT dep FROM bv)),
c AS MATERIALIZED (SELECT rl.id AS linea, rd.id AS dep FROM rl JOIN rd ON rd.v = rl.v AND rd.j BETWEEN rl.j - ?2 AND rl.j + ?2),
nl AS (SELECT linea, COUNT(*) AS n, MIN(dep) AS dep FROM c GROUP BY linea),
nd AS (SELECT dep, COUNT(*) AS n FROM c GROUP BY dep),
estados AS (
  SELECT estado FROM bv
  UNION ALL SELECT CASE WHEN nl.n = 1 AND nd.n = 1 THEN 'COINCIDE' ELSE 'AMBIGUO' END FROM nl JOIN nd ON nd.dep = nl.dep
  UNION ALL SELECT 'SIN DEPOSITO' FROM rl WHERE id NOT IN (SELECT linea FROM c)
  UNION ALL SELECT 'NO LLEGO AL BANCO' FROM rd, per WHERE rd.j >= CAST(julianday(per.desde) AS INTEGER) AND rd.j <= CAST(julianday(per.hasta) AS INTEGER) - ?2
                   AND rd.id NOT IN (SELECT dep FROM c))
SELECT estado, COUNT(*) FROM estados GROUP BY estado
)SQL";

Conteo Directa(const QString& archivo)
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
    sqlite3_bind_int(st, 1, 1);
    sqlite3_bind_int(st, 2, Dias);
    Conteo r;
    while (sqlite3_step(st) == SQLITE_ROW)
        r[QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)))] = sqlite3_column_int(st, 1);
    sqlite3_finalize(st);
    sqlite3_close(db);
    return r;
}

// Each command on its own connection, opened and closed, as the screen sends it.
void Operacion(const std::function<void()>& cuerpo)
{
    const QString error = DbGateway::Intentar(cuerpo);
    if (!error.isEmpty())
        throw ErrorBD(error);
}

Conteo PorGateway()
{
    Conteo r;
    Operacion([&] {
        for (Resultado res = DbGateway::Ejecutar(ComandoPareo(1, Dias)); !res.fin(); res.siguiente())
            ++r[res.texto(QStringLiteral("Estado"))];
    });
    return r;
}

QString Propuesta(qint64 deposito, int* recibos)
{
    QString resultado;
    *recibos = 0;
    Operacion([&] {
        for (Resultado r = DbGateway::Ejecutar(QStringLiteral("Exec zevGetExtractosBancarios @Opcion='03', @IdMovBanco=%1, @Dias=%2")
                                                   .arg(deposito)
                                                   .arg(Dias));
             !r.fin(); r.siguiente()) {
            resultado = r.texto(QStringLiteral("Resultado"));
            if (!r.esNulo(QStringLiteral("Numero")))
                ++*recibos;
        }
    });
    return resultado;
}

QString Texto(const Conteo& c)
{
    QStringList r;
    for (auto i = c.cbegin(); i != c.cend(); ++i)
        r << QStringLiteral("%1 %2").arg(i.key()).arg(i.value());
    return r.join(QStringLiteral(", "));
}

} // namespace

int main(int argc, char** argv)
{
    servidor::ZonaHorariaUnaVez();   // as the program does
    QCoreApplication aplicacion(argc, argv);
    QTemporaryDir dir;
    const QString carpeta = dir.filePath(QStringLiteral("extractos"));
    const QDate hasta(2026, 11, 30);
    qint64 msCreacion = 0, msPareo = std::numeric_limits<qint64>::max(), msBase = msPareo;
    qint64 msTodo = msPareo, msParte = msPareo;
    Conteo pareo, base;
    QString resultadoTodo, resultadoParte;
    int recibosTodo = 0, recibosParte = 0;
    try {
        QElapsedTimer reloj;
        reloj.start();
        QDir().mkpath(carpeta);
        const auto [todo, parte] = Crear(carpeta, hasta);
        msCreacion = reloj.elapsed();
        App().CadenaConexion = DbGateway::CadenaEmpresa(QStringLiteral("sqlite:") + carpeta);
        App().CadenaComun = DbGateway::CadenaSistema(QStringLiteral("sqlite:") + carpeta);
        const QString archivo = servidor::ArchivoCatalogo(carpeta, servidor::Catalogo::Empresa);
        PorGateway();
        Directa(archivo);
        Propuesta(todo, &recibosTodo);
        for (int vuelta = 0; vuelta < Vueltas; ++vuelta) {
            reloj.restart();
            pareo = PorGateway();
            msPareo = std::min(msPareo, reloj.elapsed());
            reloj.restart();
            base = Directa(archivo);
            msBase = std::min(msBase, reloj.elapsed());
            reloj.restart();
            resultadoTodo = Propuesta(todo, &recibosTodo);
            msTodo = std::min(msTodo, reloj.elapsed());
            reloj.restart();
            resultadoParte = Propuesta(parte, &recibosParte);
            msParte = std::min(msParte, reloj.elapsed());
        }
        ConexionEmbebida::SoltarReserva();
    } catch (const servidor::ErrorServidor& e) {
        std::fprintf(stderr, "bench_extractos: %s\n", qPrintable(e.texto()));
        return 1;
    } catch (const ErrorBD& e) {
        std::fprintf(stderr, "bench_extractos: %s\n", qPrintable(e.texto()));
        return 1;
    }
    const double proporcion = double(std::max<qint64>(1, msPareo)) / double(std::max<qint64>(1, msBase));
    const bool iguales = pareo == base;
    const bool cumplePareo = proporcion <= 2.0;
    const bool cumplePropuestas = msTodo < 50 && msParte < 50;
    std::printf("Conciliacion de un extracto bancario, frente a una consulta SQLite escrita a mano (misma corrida)\n");
    std::printf("empresa: %d depositos, %d lineas del extracto, %d recibos del dia; creada en %lld ms\n\n", Depositos, Lineas, RecibosDelDia,
                msCreacion);
    std::printf("%-62s %10s\n", "", "ms (mejor)");
    std::printf("%-62s %10lld\n", "zevGetExtractosBancarios '01' por el gateway (ventana 3 dias)", msPareo);
    std::printf("%-62s %10lld\n", "  base: una consulta SQLite de las mismas reglas", msBase);
    std::printf("%-62s %9.2fx\n", "  proporcion", proporcion);
    std::printf("%-62s %s\n", "  objetivo: a lo mas 2x la base", cumplePareo ? "CUMPLE" : "NO CUMPLE");
    std::printf("  estados, procedimiento: %s\n  estados, consulta:      %s\n  %s\n\n", qPrintable(Texto(pareo)), qPrintable(Texto(base)),
                iguales ? "iguales" : "DISTINTOS");
    std::printf("%-62s %10lld  %s (%d recibos)\n", "propuesta '03': deposito de los 300 recibos del dia", msTodo, qPrintable(resultadoTodo),
                recibosTodo);
    std::printf("%-62s %10lld  %s (%d recibos)\n", "propuesta '03': deposito de 30 de los 300 recibos", msParte, qPrintable(resultadoParte),
                recibosParte);
    std::printf("%-62s %s\n", "  objetivo: cada una en menos de 50 ms", cumplePropuestas ? "CUMPLE" : "NO CUMPLE");
    return iguales && cumplePareo && cumplePropuestas ? 0 : 1;
}
