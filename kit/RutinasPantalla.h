#pragma once
// The routines of the shared set that reach a window: the "Error" and "Info" message boxes, the
// numeric value of a control and selecting the text of a box.

#include <QString>

class QWidget;

// Message box with an information icon, an OK button and the title "Error" / "Info".
void MensajeError(const QString& texto);
void MensajeInfo(const QString& texto);

// The current value of a text box, combo, spin box or label (ValorNumerico of its text).
double ValorNumerico(const QWidget* control);

// Selects the whole text of the control that has the focus.
void SeleccionarTexto();
void SeleccionarTexto(QWidget* control);
