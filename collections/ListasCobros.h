#pragma once
// What the collection screens share: the messengers' list, the date picker they use, and
// running one of the collection reports in the preview.

#include <QString>
#include <functional>
#include <memory>

class QComboBox;
class QDateEdit;
class QWidget;

namespace Motor {
class Informe;
}

// "    0 - CLIENTE VENDRA A EFECTUAR PAGO" and then each messenger, its code right-aligned in five
// characters, " - " and the name.
void LlenarMensajeros(QComboBox* lista);
// The messenger of an item of that list: the number in its first five characters; 0 for none.
qint64 CodigoMensajero(const QString& item);
// A date picker showing "dd-MMM-yyyy" with a calendar, at today's date.
QDateEdit* SelectorFecha(QWidget* padre, const char* nombre);
// The report with its command, date text, company, user and logo, previewed; `otros` sets the
// layout's own labels.
void MostrarCobros(std::shared_ptr<Motor::Informe> informe, const QString& comando, const QString& fecha,
                   const std::function<void(Motor::Informe&)>& otros = {});
