#pragma once
// The receivable balances by age at a cut-off date (landscape): per client its open documents
// with their days, the balance and the age column it falls into, the client's totals, and the
// grand totals of the report followed by a bar chart of the five age brackets per currency. The
// second layout groups the clients by salesperson, with the salesperson's totals. Both offer
// their rows as a workbook from the preview window.

#include <QStringList>
#include <memory>

namespace Motor {
class Informe;
}

// Detail per client (report type 1).
std::shared_ptr<Motor::Informe> arRep_Antiguedad();
// Detail per client grouped by salesperson (report type 2).
std::shared_ptr<Motor::Informe> arRep_AntiguedadVendedor();

// The age brackets as the chart names them, in the order of the columns A0, A30, A60, A90, A120.
QStringList TramosAntiguedad();
// The name of the chart item in the report footer.
inline constexpr const char* GraficoAntiguedad = "grAntiguedad";
