#pragma once
// A big company for the benchmarks of the receivable reports (the aging, its printed report and
// its workbook): a distributor with 2,000 clients, 100,000 invoices over the last three years,
// most of them partly paid by receipts through 200,000 applications.
//
//     const EmpresaGrande::Tamano tamano = EmpresaGrande::Tamano::Pedido(argc, argv);
//     const QString servidor = EmpresaGrande::crear(dir.filePath("grande"), tamano);   // "sqlite:/tmp/.../grande"
//     App().CadenaConexion = DbGateway::CadenaEmpresa(servidor);
//     ... "EXEC zevAntiguedad @FECHA=" + Sql::Fecha(EmpresaGrande::Corte()) + ",@CLIENTE_INICIAL='00001',..."
//
// crear() makes both catalogs in a new data folder and fills them in one transaction with
// prepared inserts (a few seconds at full size); it answers the SERVER value of a connection to
// it ("sqlite:" and the folder). The same size always gives the same company, document for
// document: every choice comes from one fixed sequence and the dates count back from Hoy(), a
// fixed date, not from the day of the run.
//
// Sizes: Tamano{} is the full company; Tamano::Pedido() reads the scale asked for a run, from the
// argument "--escala=X" or the environment variable COBROS_BENCH_ESCALA (0.1: a tenth of every
// count), so that a quick run is possible: `COBROS_BENCH_ESCALA=0.05 build/bench/bench_antiguedad`.
//
// What the company holds (the figures of the full size):
// - The company row, quetzales (GTQ, the base currency) and dollars (USD, rate 7.75), eight
//   salespeople V01 to V08, the cash concept 1, the transaction types FA (invoices in quetzales),
//   FD (invoices in dollars), RC and RD (receipts in quetzales and in dollars). No users and no
//   menu: the benchmarks reach the server through the gateway, without logging in.
// - Clients 00001 to 02000 (5-digit codes): credit terms of 0 to 60 days, credit limits, nine in
//   ten with a salesperson, one in fifty in legal collection (JURIDICO), one in thirty a company
//   of the group (INTERNO); a quarter of them also buy in dollars.
// - 100,000 invoices (`documentos`) dated over the 1,095 days up to Hoy(), numbered by date in
//   their series, due after the client's credit term; in quetzales, or in dollars for about three
//   in ten of the invoices of the clients who buy in dollars. About one in twenty is never paid,
//   one in twenty fully paid, the rest partly: about 95,000 stay open. A few unpaid ones
//   were voided within two months of their date; one in fifty of the open ones has post-dated
//   cheques held against it.
// - 200,000 applications (`aplicaciones`), each dated between its invoice's date and 150 days
//   later (never after Hoy()), gathered per client and currency into receipts of one to six
//   applications made within 20 days (about 91,000 receipts); a receipt is dated on its first
//   application and is worth what it applies, about one in sixteen with an unapplied rest (a
//   credit balance). One application in two hundred was removed later (CXC_ABONOS_ELIMINADOS),
//   within 40 days: its receipt holds the amount again and its invoice owes it again.
// - Every balance (Saldo) agrees with the applications, as the ledger's rules ask.

#include "app/AppState.h"
#include "data/DbGateway.h"

#include <QElapsedTimer>
#include <cstdio>
#include "server/Esquema.h"
#include "server/Sesion.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <algorithm>
#include <cstdint>
#include <random>
#include <tuple>
#include <vector>

struct EmpresaGrande {
    struct Tamano {
        int clientes = 2000;
        int documentos = 100000;     // invoices
        int aplicaciones = 200000;   // applications of receipts to them, removed ones included

        // Every count scaled (0.1: a tenth), never below a handful.
        static Tamano Escala(double escala)
        {
            Tamano t;
            if (!(escala > 0) || escala == 1)
                return t;
            t.clientes = std::max(5, int(t.clientes * escala));
            t.documentos = std::max(20, int(t.documentos * escala));
            t.aplicaciones = std::max(20, int(t.aplicaciones * escala));
            return t;
        }

        // The size asked for this run: "--escala=X" among the arguments, else COBROS_BENCH_ESCALA,
        // else the full company.
        static Tamano Pedido(int argc = 0, char** argv = nullptr)
        {
            QString escala = qEnvironmentVariable("COBROS_BENCH_ESCALA").trimmed();
            for (int i = 1; i < argc; ++i) {
                const QString a = QString::fromLocal8Bit(argv[i]);
                if (a.startsWith(QLatin1String("--escala=")))
                    escala = a.mid(9);
            }
            bool ok = false;
            const double e = escala.toDouble(&ok);
            return ok ? Escala(e) : Tamano();
        }
    };

    // The company's today: the ledger's dates count back from it.
    static QDate Hoy() { return QDate(2025, 6, 30); }
    // A cut-off date for the reports: 45 days before Hoy(), so that the applications, voidings and
    // removals of the last weeks come after it.
    static QDate Corte() { return Hoy().addDays(-45); }

    // Makes the company in `carpeta`, which must not hold catalogs yet; answers the SERVER value of
    // a connection to it. A failure is a servidor::ErrorServidor.
    static QString crear(const QString& carpeta) { return crear(carpeta, Tamano()); }
    static QString crear(const QString& carpeta, const Tamano& tamano)
    {
        servidor::CrearCatalogos(carpeta);
        servidor::Sesion s(carpeta, servidor::Catalogo::Empresa);
        servidor::Transaccion transaccion(s, true);
        Generador(s, tamano).crear();
        transaccion.confirmar();
        return servidor::EsPostgres(carpeta) ? carpeta : QStringLiteral("sqlite:") + carpeta;
    }

    // The company of the size the command line asks for (COBROS_BENCH_ESCALA) made in `carpeta`,
    // the program's company connection pointed at it, and what was made said on standard output.
    static void abrir(const QString& carpeta, int argc, char** argv)
    {
        const Tamano tamano = Tamano::Pedido(argc, argv);
        QElapsedTimer reloj;
        reloj.start();
        App().CadenaConexion = DbGateway::CadenaEmpresa(crear(carpeta, tamano));
        std::printf("company: %d clients, %d invoices, %d applications, made in %lld ms\n", tamano.clientes, tamano.documentos,
                    tamano.aplicaciones, reloj.elapsed());
    }

private:
    class Generador {
    public:
        Generador(servidor::Sesion& s, const Tamano& t) : s_(s), t_(t) {}

        void crear()
        {
            catalogos();
            clientes();
            facturas();
            aplicaciones();
            recibos();
            escribir();
        }

    private:
        struct Cliente {
            QString codigo;
            int dias = 0;
            QVariant vendedor;
            bool dolares = false;
        };
        struct Factura {
            int cliente = 0;
            bool dolares = false;
            QDate fecha;
            qint64 valor = 0;         // cents
            qint64 aplicado = 0;      // cents, what stays applied
            qint64 postfechado = 0;
            int numero = 0;
            bool anulada = false;
            QDate anulada_el;
            int aplicaciones = 0;
        };
        struct Aplicacion {
            int factura = 0;
            QDate fecha;
            qint64 valor = 0;
            bool eliminada = false;
            QDate eliminada_el;
            int recibo = -1;
        };
        struct Recibo {
            int cliente = 0;
            bool dolares = false;
            QDate fecha;
            qint64 valor = 0;
            qint64 aplicado = 0;
            int numero = 0;
        };

        // Deterministic choices, the same on every platform.
        int entre(int desde, int hasta) { return desde + int(azar_() % std::uint32_t(hasta - desde + 1)); }
        bool probabilidad(int porMil) { return entre(1, 1000) <= porMil; }

        static QString Fecha(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }
        static double Monto(qint64 centavos) { return double(centavos) / 100; }

        void catalogos()
        {
            s_.script(QStringLiteral(
                "INSERT INTO emp.SYSDATA (NOMCORP, NOMCOMERCIAL, NIT, DIR1, DIR2, TEL, PAIS, MONEDA_VENTA, LOGO_INDEX, IKVER) VALUES "
                "('Distribuidora La Gran Cartera, S.A.', 'La Gran Cartera', '4455667-1', 'Calzada Roosevelt 22-43 Zona 11', "
                "'Guatemala, Guatemala', '2440-1000', 'GT', 'GTQ', 1, '');"
                "INSERT INTO sis.MONEDAS (CODIGO, MONEDA, SIMBOLO) VALUES ('GTQ', 'QUETZALES', 'Q'), ('USD', 'DOLARES', '$');"
                "INSERT INTO emp.Monedas (IdMoneda, Descripcion, Simbolo, EsBase, Tasa) VALUES "
                "('GTQ', 'Quetzales', 'Q', 1, 1), ('USD', 'Dolares', '$', 0, 7.75);"
                "INSERT INTO emp.CAJAS_CONCEPTOS (Codigo, Descripcion) VALUES (1, 'Pago de facturas');"
                "INSERT INTO emp.VENDEDORES (IdVendedor, Nombre) VALUES ('V01', 'ANA LUCIA MORALES'), ('V02', 'CARLOS ESTRADA'), "
                "('V03', 'MARIA JOSE PINEDA'), ('V04', 'JORGE LUIS CIFUENTES'), ('V05', 'SANDRA RECINOS'), ('V06', 'OTTO BARRIOS'), "
                "('V07', 'LUCIA TZUL'), ('V08', 'MARVIN OROZCO');"
                "INSERT INTO sis.CXC_TRANSACCIONES (CODIGO, DESCRIPCION, Tipo, TipoCorrelativo, IdMoneda, TIPO2, FORMA) VALUES "
                "('FA', 'FACTURAS', 'C', 'A', 'GTQ', 'F', 2), ('FD', 'FACTURAS EN DOLARES', 'C', 'A', 'USD', 'F', 2), "
                "('RC', 'RECIBOS DE CAJA', 'A', 'A', 'GTQ', 'R', 2), ('RD', 'RECIBOS EN DOLARES', 'A', 'A', 'USD', 'R', 2);"));
        }

        void clientes()
        {
            static const char* const giros[] = {"TIENDA", "ABARROTERIA", "FARMACIA", "FERRETERIA", "DEPOSITO", "SUPERMERCADO",
                                                "LIBRERIA", "DISTRIBUIDORA"};
            static const char* const nombres[] = {"LA ESPERANZA", "EL SOL", "SAN JOSE", "LA BENDICION", "EL PROGRESO", "LA FE",
                                                  "SANTA ANA", "EL CARMEN", "LOS ANGELES", "LA CEIBA"};
            static const int plazos[] = {0, 15, 30, 30, 45, 60};
            const QString sql = QStringLiteral(
                "INSERT INTO sis.CLIENTES (CODIGO, NOMBRE, NIT, DIAS, LIMITE, IDVENDEDOR, JURIDICO, INTERNO) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
            for (int i = 0; i < t_.clientes; ++i) {
                Cliente c;
                c.codigo = QStringLiteral("%1").arg(i + 1, 5, 10, QLatin1Char('0'));
                c.dias = plazos[entre(0, 5)];
                c.vendedor = probabilidad(900) ? QVariant(QStringLiteral("V%1").arg(entre(1, 8), 2, 10, QLatin1Char('0'))) : QVariant();
                c.dolares = probabilidad(250);
                const QString nombre = QStringLiteral("%1 %2 %3")
                                           .arg(QLatin1String(giros[entre(0, 7)]), QLatin1String(nombres[entre(0, 9)]))
                                           .arg(i + 1);
                s_.modificar(sql, {c.codigo, nombre, QStringLiteral("%1-%2").arg(1000000 + i).arg(i % 10), c.dias,
                                   double(entre(50, 2000) * 100), c.vendedor, probabilidad(20) ? 1 : 0, probabilidad(33) ? 1 : 0});
                clientes_.push_back(c);
            }
        }

        void facturas()
        {
            facturas_.resize(t_.documentos);
            for (Factura& f : facturas_) {
                f.cliente = entre(0, t_.clientes - 1);
                f.dolares = clientes_[f.cliente].dolares && probabilidad(300);
                f.fecha = Hoy().addDays(-entre(0, 1094));
                f.valor = qint64(entre(5000, 800000));
            }
            // Numbered by date in each series.
            std::stable_sort(facturas_.begin(), facturas_.end(), [](const Factura& a, const Factura& b) { return a.fecha < b.fecha; });
            int fa = 0, fd = 0;
            for (Factura& f : facturas_)
                f.numero = f.dolares ? ++fd : ++fa;
        }

        void aplicaciones()
        {
            // How many applications each invoice gets: none for about one in twenty, 1 to 3 for the
            // rest, then evened out to the count asked.
            const int n = int(facturas_.size());
            long total = 0;
            for (Factura& f : facturas_) {
                f.aplicaciones = probabilidad(50) ? 0 : entre(1, 3);
                total += f.aplicaciones;
            }
            const long pedidas = std::clamp<long>(t_.aplicaciones, 0, 8L * n);
            while (total < pedidas) {
                Factura& f = facturas_[entre(0, n - 1)];
                if (f.aplicaciones < 8)
                    ++f.aplicaciones, ++total;
            }
            while (total > pedidas) {
                Factura& f = facturas_[entre(0, n - 1)];
                if (f.aplicaciones > 0)
                    --f.aplicaciones, --total;
            }
            for (int i = 0; i < n; ++i) {
                Factura& f = facturas_[i];
                if (f.aplicaciones == 0) {
                    // A few of the unpaid ones were voided.
                    if (probabilidad(60)) {
                        f.anulada = true;
                        f.anulada_el = std::min(Hoy(), f.fecha.addDays(entre(1, 60)));
                    }
                    continue;
                }
                const int k = f.aplicaciones;
                // About one in twenty is fully paid, the rest between 15% and 85%.
                const qint64 pagado = probabilidad(50) ? f.valor : std::max<qint64>(k, f.valor * entre(15, 85) / 100);
                std::vector<qint64> partes(k);
                qint64 resto = pagado;
                for (int j = 0; j < k; ++j) {
                    partes[j] = j + 1 == k ? resto : std::max<qint64>(1, resto * entre(20, 60) / 100);
                    resto -= partes[j];
                }
                const int dias = std::max(0, int(std::min<qint64>(150, f.fecha.daysTo(Hoy()))));
                std::vector<int> desplazamientos(k);
                for (int& d : desplazamientos)
                    d = entre(0, dias);
                std::sort(desplazamientos.begin(), desplazamientos.end());
                for (int j = 0; j < k; ++j) {
                    Aplicacion a;
                    a.factura = i;
                    a.fecha = f.fecha.addDays(desplazamientos[j]);
                    a.valor = partes[j];
                    if (probabilidad(5)) {
                        a.eliminada = true;
                        a.eliminada_el = std::min(Hoy(), a.fecha.addDays(entre(0, 40)));
                    } else {
                        f.aplicado += a.valor;
                    }
                    aplicaciones_.push_back(a);
                }
                const qint64 saldo = f.valor - f.aplicado;
                if (saldo > 0 && probabilidad(20))
                    f.postfechado = std::min<qint64>(saldo, qint64(entre(1000, 200000)));
            }
        }

        void recibos()
        {
            // Each client's applications in each currency, by date, gathered into receipts of one to
            // six made within 20 days.
            std::vector<int> orden(aplicaciones_.size());
            for (int i = 0; i < int(orden.size()); ++i)
                orden[i] = i;
            const auto clave = [&](int i) {
                const Factura& f = facturas_[aplicaciones_[i].factura];
                return std::make_tuple(f.cliente, f.dolares, aplicaciones_[i].fecha, i);
            };
            std::sort(orden.begin(), orden.end(), [&](int a, int b) { return clave(a) < clave(b); });
            int tamano = 0;
            for (int i : orden) {
                Aplicacion& a = aplicaciones_[i];
                const Factura& f = facturas_[a.factura];
                Recibo* r = recibos_.empty() ? nullptr : &recibos_.back();
                if (!r || r->cliente != f.cliente || r->dolares != f.dolares || r->fecha.daysTo(a.fecha) > 20 || tamano == 0) {
                    recibos_.push_back({f.cliente, f.dolares, a.fecha, 0, 0, 0});
                    r = &recibos_.back();
                    tamano = entre(1, 6);
                }
                a.recibo = int(recibos_.size()) - 1;
                r->valor += a.valor;
                if (!a.eliminada)
                    r->aplicado += a.valor;
                --tamano;
            }
            for (Recibo& r : recibos_)
                if (probabilidad(60))
                    r.valor += entre(1000, 50000);
            // Numbered by date in each series.
            std::vector<int> porFecha(recibos_.size());
            for (int i = 0; i < int(porFecha.size()); ++i)
                porFecha[i] = i;
            std::stable_sort(porFecha.begin(), porFecha.end(), [&](int a, int b) { return recibos_[a].fecha < recibos_[b].fecha; });
            int rc = 0, rd = 0;
            for (int i : porFecha)
                recibos_[i].numero = recibos_[i].dolares ? ++rd : ++rc;
        }

        void escribir()
        {
            const QString documento = QStringLiteral(
                "INSERT INTO emp.CXC_DOCUMENTOS (CXC_Transaccion, Numero, Tipo, IdCliente, Fecha, Vence, IdMoneda, Valor, Saldo, "
                "Postfechado, Descripcion, IdConcepto, IdVendedor, Estado, IdUsuarioCrea, FechaCrea, IdUsuarioAnula, FechaAnula) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
            const QVariant nulo;
            const QString usuario = QStringLiteral("sys");
            for (const Factura& f : facturas_) {
                const Cliente& c = clientes_[f.cliente];
                s_.modificar(documento, {f.dolares ? QStringLiteral("FD") : QStringLiteral("FA"), f.numero, QStringLiteral("C"), c.codigo,
                                         Fecha(f.fecha), Fecha(f.fecha.addDays(c.dias)), f.dolares ? QStringLiteral("USD") : QStringLiteral("GTQ"),
                                         Monto(f.valor), f.anulada ? 0.0 : Monto(f.valor - f.aplicado), Monto(f.postfechado),
                                         QStringLiteral("Factura"), nulo, c.vendedor, f.anulada ? QStringLiteral("N") : QStringLiteral("A"),
                                         usuario, Fecha(f.fecha) + QStringLiteral(" 08:00:00"), f.anulada ? QVariant(usuario) : nulo,
                                         f.anulada ? QVariant(Fecha(f.anulada_el) + QStringLiteral(" 17:00:00")) : nulo});
            }
            const QString recibo = QStringLiteral("INSERT INTO emp.RECIBOS (CXC_Transaccion, Numero, TasaConta, Efectivo) VALUES (?, ?, ?, ?)");
            for (const Recibo& r : recibos_) {
                const Cliente& c = clientes_[r.cliente];
                const QString serie = r.dolares ? QStringLiteral("RD") : QStringLiteral("RC");
                s_.modificar(documento, {serie, r.numero, QStringLiteral("A"), c.codigo, Fecha(r.fecha), Fecha(r.fecha),
                                         r.dolares ? QStringLiteral("USD") : QStringLiteral("GTQ"), Monto(r.valor), Monto(r.valor - r.aplicado),
                                         0.0, QStringLiteral("Pago de facturas"), 1, c.vendedor, QStringLiteral("A"), usuario,
                                         Fecha(r.fecha) + QStringLiteral(" 09:00:00"), nulo, nulo});
                s_.modificar(recibo, {serie, r.numero, r.dolares ? 7.75 : 1.0, Monto(r.valor)});
            }
            const QString abono = QStringLiteral(
                "INSERT INTO emp.CXC_ABONOS (CXC_Transaccion, Numero, CXC_Transaccion_Abo, Numero_Abo, Valor, Fecha, IdUsuario, FechaCrea) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
            const QString eliminado = QStringLiteral(
                "INSERT INTO emp.CXC_ABONOS_ELIMINADOS (CXC_Transaccion, Numero, CXC_Transaccion_Abo, Numero_Abo, Valor, Fecha, IdUsuario, "
                "FechaCrea, IdUsuarioElimina, FechaElimina) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
            for (const Aplicacion& a : aplicaciones_) {
                const Factura& f = facturas_[a.factura];
                const Recibo& r = recibos_[a.recibo];
                QVariantList valores{r.dolares ? QStringLiteral("RD") : QStringLiteral("RC"), r.numero,
                                     f.dolares ? QStringLiteral("FD") : QStringLiteral("FA"), f.numero, Monto(a.valor), Fecha(a.fecha),
                                     usuario, Fecha(a.fecha) + QStringLiteral(" 10:00:00")};
                if (a.eliminada)
                    s_.modificar(eliminado, valores << usuario << Fecha(a.eliminada_el) + QStringLiteral(" 16:00:00"));
                else
                    s_.modificar(abono, valores);
            }
            int fa = 0, fd = 0, rc = 0, rd = 0;
            for (const Factura& f : facturas_)
                (f.dolares ? fd : fa) = std::max(f.dolares ? fd : fa, f.numero);
            for (const Recibo& r : recibos_)
                (r.dolares ? rd : rc) = std::max(r.dolares ? rd : rc, r.numero);
            const QString correlativo = QStringLiteral("UPDATE sis.CXC_TRANSACCIONES SET Correlativo = ? WHERE CODIGO = ?");
            s_.modificar(correlativo, {fa, QStringLiteral("FA")});
            s_.modificar(correlativo, {fd, QStringLiteral("FD")});
            s_.modificar(correlativo, {rc, QStringLiteral("RC")});
            s_.modificar(correlativo, {rd, QStringLiteral("RD")});
        }

        servidor::Sesion& s_;
        Tamano t_;
        std::mt19937 azar_{20250630u};
        std::vector<Cliente> clientes_;
        std::vector<Factura> facturas_;
        std::vector<Aplicacion> aplicaciones_;
        std::vector<Recibo> recibos_;
    };
};
