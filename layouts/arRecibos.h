#pragma once
// The receipts report, one layout per report type: each receipt grouped by series
// (arRecibos01, "Detallado"), the totals of each date and series grouped by date (arRecibos02,
// "Resumido por Fecha"), the totals of each series (arRecibos03, "Resumido por Serie"). Portrait,
// half an inch on every side; the detail lines alternate white and silver; the grand totals of
// the amounts close the report.

#include <memory>

namespace Motor {
class Informe;
}

std::shared_ptr<Motor::Informe> arRecibos01();
std::shared_ptr<Motor::Informe> arRecibos02();
std::shared_ptr<Motor::Informe> arRecibos03();
