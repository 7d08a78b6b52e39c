#pragma once
// The bank's statement against the system: every credit of the account's statements with how it
// matched (the deposits the bank never credited first), the deposit or receipt it matched, and at
// the end the account's balance per statement and per system side by side, with what makes them
// differ (deposits not credited, credits with no deposit, amounts that differ).

#include <memory>
#include <optional>

namespace Motor {
class Informe;
}

// `saldoExtracto`: the closing balance of the account's last statement, when it states one.
std::shared_ptr<Motor::Informe> arRep_ExtractoBancario(std::optional<double> saldoExtracto);
