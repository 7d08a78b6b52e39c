#pragma once
// The printed cash receipt: company block, receipt block, client row and the table of the
// documents the receipt is applied to.

#include <memory>

namespace Motor {
class Informe;
}

std::shared_ptr<Motor::Informe> arReciboDozezazezi();
