#pragma once
// The account statement of one client in one currency: the client's documents of a date range
// with their charges, credits and the running balance, the totals and the balance they leave
// (landscape).

#include <memory>

namespace Motor {
class Informe;
}

std::shared_ptr<Motor::Informe> arRep_ECta();
