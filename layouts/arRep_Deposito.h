#pragma once
// The deposit report: the deposit's bank, account, voucher and the totals written on it, then
// one line per receipt conciliated with it (cash, cheques, total) and the grand totals.

#include <memory>

namespace Motor {
class Informe;
}

std::shared_ptr<Motor::Informe> arRep_Deposito();
