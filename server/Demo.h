#pragma once
// The demo company: a Guatemalan distributor with its clients, salespeople, ledger accounts,
// menu and users, transaction types, open invoices over every aging bracket, banks and
// parameters. Logins: "sys" (everything) and "cajero" (the cashier's options), both with the
// password "demo".

#include <QDate>
#include <QString>

namespace servidor {

class Sesion;

// The menu of module "IK" ("Brevaluxion Cobros"): the groups "KC" catalogs, "KM" movements,
// "KR" reports and "XA" system, and every option code of the module.
void CargarMenuCobros(Sesion& sesion);

// Creates both catalogs in the folder and fills them with the demo company, its dates counted
// back from `hoy`. A folder that already holds a catalog is an ErrorServidor.
void CrearDemo(const QString& carpeta, const QDate& hoy = QDate::currentDate());

} // namespace servidor
