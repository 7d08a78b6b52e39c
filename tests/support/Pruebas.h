#pragma once
// Helpers for screen tests.

#include <QString>

class QWidget;

// Types the text key by key into the widget, letters outside ASCII included (Ñ, á).
void Teclear(QWidget* control, const QString& texto);
