#pragma once
// What the files of the demo company share: the deterministic choices, the clients as the ledger
// needs them, and the ledger's builder, whose parts are written by subject (receipts, banks,
// collections). The company is made by CrearDemo (server/Demo.h) in this order: the company's
// catalogs, the menu and users, the clients, then the ledger; every choice comes from one
// sequence, so the same date always gives the same company.

#include "server/Sesion.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <QVector>
#include <cmath>
#include <random>

namespace servidor::demo {

// Deterministic choices: the same company every time for the same date.
class Azar {
public:
    Azar() = default;
    explicit Azar(quint32 semilla) : motor_(semilla) {}
    int entre(int desde, int hasta) { return desde + int(motor_() % quint32(hasta - desde + 1)); }
    bool probabilidad(int porCiento) { return entre(1, 100) <= porCiento; }
    double monto(int desde, int hasta) { return entre(desde * 100, hasta * 100) / 100.0; }
    template <typename T, size_t N>
    const T& uno(const T (&lista)[N]) { return lista[entre(0, int(N) - 1)]; }

private:
    std::mt19937 motor_{20250506u};
};

// An amount rounded to the cent.
inline double AlCentavo(double v) { return std::round(v * 100) / 100; }

inline QString Fecha(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }
inline QString FechaHora(const QDate& d, int hora, int minuto)
{
    return Fecha(d) + QStringLiteral(" %1:%2:00").arg(hora, 2, 10, QLatin1Char('0')).arg(minuto, 2, 10, QLatin1Char('0'));
}

// A Guatemalan NIT with its check digit (weights from 8 down to 2; 10 is written "K").
QString Nit(int base);

// The company's name and address, as its documents print them.
extern const char* const Empresa;
extern const char* const Direccion1;
extern const char* const Direccion2;

// DemoEmpresa.cpp: the company row, parameters, currencies, salespeople, ledger accounts, the
// El Salvador codes and the transaction types.
void CrearEmpresa(Sesion& s, const QString& ahora);
// DemoUsuarios.cpp: users with their permissions and series (the menu is CargarMenuCobros).
void CrearUsuarios(Sesion& s, const QString& ahora);
// DemoRecibos.cpp: receipt concepts, reversal and rejection reasons.
void CrearCatalogosDeRecibos(Sesion& s);
// DemoBancos.cpp: the country's banks and the company's accounts.
void CrearBancos(Sesion& s);
// DemoCobros.cpp: distribution centres, payment types and messengers.
void CrearCatalogosDeCobros(Sesion& s);

struct ClienteDemo {
    QString codigo;
    int dias = 0;
    QString vendedor;
};

// DemoClientes.cpp: the clients.
QVector<ClienteDemo> CrearClientes(Sesion& s, Azar& azar, const QString& ahora);

// The ledger: three years of history, nearly all of it paid (DemoHistoria.cpp); invoices over the
// last half year, receipts that paid most of the older ones, a few credit notes (DemoRecibos.cpp), deposits of the receipts (DemoBancos.cpp), dispatches,
// counter-receipts and calls (DemoCobros.cpp).
class Libro {
public:
    Libro(Sesion& s, Azar& azar, const QDate& hoy) : s_(s), azar_(&azar), hoy_(hoy) {}

    void crear(const QVector<ClienteDemo>& clientes);

private:
    struct Recibo {
        QString serie;
        int numero;
        QDate fecha;
        double efectivo;
        double cheques;
    };
    struct Factura {
        QString serie;
        int numero;
        QDate fecha;
    };

    int siguiente(const QString& serie);
    void documento(const QString& serie, int numero, const QString& tipo, const ClienteDemo& c, const QDate& fecha,
                   const QDate& vence, const QString& moneda, double valor, double saldo, const QString& descripcion,
                   const QVariant& concepto);
    void abono(const Recibo& r, const QString& serie, int numero, double valor);
    Recibo recibo(const ClienteDemo& c, const QString& moneda, const QDate& fecha, double valor, double sinAplicar);
    void factura(const ClienteDemo& c);
    // DemoHistoria.cpp: the three years before the recent half year.
    void historia(const QVector<ClienteDemo>& clientes);
    void facturaHistorica(const ClienteDemo& c, const QDate& fecha);
    void anticipo(const ClienteDemo& c);
    void notasDeCredito();
    void depositos();
    void despachos();
    void llamadas(const QVector<ClienteDemo>& clientes);

    Sesion& s_;
    Azar* azar_;   // the choices of the part being made (the history has a sequence of its own)
    QDate hoy_;
    QMap<QString, int> ultimo_;
    QList<Recibo> recibos_;
    QList<Factura> facturas_;
};

} // namespace servidor::demo
