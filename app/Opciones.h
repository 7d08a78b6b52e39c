#pragma once
// What each option code of the menu opens. A screen opened from the menu is a top-level window
// that deletes itself when closed; the menu hides while it is open and shows again after.

#include <QString>

class QWidget;

// Opens the screen of an option code and returns it, or null for a code that opens nothing.
// `menu` is the menu that opened it.
QWidget* AbrirOpcion(const QString& codigo, QWidget* menu);
