#pragma once
// The demo company: a Guatemalan distributor with its clients, salespeople, ledger accounts,
// menu and users, transaction types, open invoices over every aging bracket, banks and
// parameters. Logins: "sys" (everything) and "cajero" (the cashier's options), both with the
// password "demo".

#include <QDate>
#include <QList>
#include <QString>

namespace servidor {

class Sesion;

// The menu of module "IK" ("Brevaluxion Cobros"): the groups "KC" catalogs, "KM" movements,
// "KR" reports and "XA" system, and every option code of the module.
void CargarMenuCobros(Sesion& sesion);

// Creates both catalogs in the folder and fills them with the demo company, its dates counted
// back from `hoy`. A folder that already holds a catalog is an ErrorServidor.
void CrearDemo(const QString& carpeta, const QDate& hoy = QDate::currentDate());

// The bank's statement of the demo's account with the most deposits, over the month to `hoy`:
// a credit for each of its deposits on the deposit's day, by voucher and amount, but for one
// deposit the bank never received (the earliest in process dated before the last three days, or
// the earliest of all); one client's transfer nobody registered, paying his oldest open invoice
// and part of the next; and the bank's monthly charge. Read from the company, which it leaves
// as it is.
struct ExtractoDemo {
    struct Linea {
        QDate fecha;
        QString referencia;
        QString descripcion;
        qint64 credito = 0;   // cents
        qint64 debito = 0;
        qint64 saldo = 0;     // the running balance after the line
    };
    qint64 cuenta = 0;        // IdBancoCuenta
    QString numeroCuenta;     // the bank's number of the account
    QString moneda;
    QDate desde, hasta;
    qint64 saldoInicial = 0;
    qint64 saldoFinal = 0;
    QList<Linea> lineas;
    qint64 depositoFaltante = 0;   // IdTabla of the deposit left out
    QString clienteTransferencia;  // the client who transferred
};
ExtractoDemo ExtractoDeLaDemo(Sesion& sesion, const QDate& hoy = QDate::currentDate());

} // namespace servidor
