#pragma once
// The collection reports: the payments confirmed for a date (grouped by client, with the
// client's and the report's totals), the calls made on a date (the outcome written out), and
// one messenger's pickups of a date (landscape).

#include <QString>
#include <memory>

namespace Motor {
class Informe;
}

std::shared_ptr<Motor::Informe> arRep_CobrosConfirmados();
std::shared_ptr<Motor::Informe> arRep_Llamadas();
std::shared_ptr<Motor::Informe> arRep_RutaMensajeros();

// The full text of a call's outcome code ("a", "b", "c"); any other code is shown as it is.
QString ResultadoDeLlamada(const QString& codigo);
