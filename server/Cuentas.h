#pragma once
// Ledger accounts are kept as digits and shown through the company's mask ("1.1.02.001").

#include <QString>

namespace servidor {

// The digits of a ledger account as typed or laid out in the company's mask.
QString DigitosCuenta(const QString& cuenta);

} // namespace servidor
