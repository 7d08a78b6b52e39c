#pragma once
// The commands of a deposit's conciliation with its receipts, written in one place: the
// conciliation screen and the conciliation of a bank statement's proposals send the same texts,
// so every check of the server applies to both.

#include <QString>

namespace ComandosConciliacion {

// The deposit check: "31" before conciliating or changing it, "32" before printing its report.
QString Comprobar(const QString& opcion, const QString& deposito);
// One receipt tied to the deposit, by the user; and untied.
QString Amarrar(const QString& deposito, const QString& serie, const QString& numero, const QString& usuario);
QString Desamarrar(const QString& deposito, const QString& serie, const QString& numero);
// The conciliation confirmed: answers Error, empty when the receipts add up to the voucher.
QString Confirmar(const QString& deposito);

} // namespace ComandosConciliacion
