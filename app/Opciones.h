#pragma once
// The menu's dispatch table: what each option code does. Most options open a screen (a top-level
// window that deletes itself when closed; the menu hides while it is open and shows again after);
// some run a task of the menu itself (the bulk load of applications). Adding a screen to the
// menu is one line in the table of Opciones.cpp.

#include <QString>
#include <functional>

class frmMenu;
class QWidget;

struct OpcionMenu {
    // Makes the option's screen, or null for an option that is a task of the menu.
    std::function<QWidget*()> pantalla;
    // The menu's task (run with the menu hidden); for options without a screen.
    std::function<void(frmMenu*)> tarea;
    // Opens even when the permission check refuses it (the refusal is still shown first).
    bool abreSinPermiso = false;
};

// The option of a code; null for a code the program has no option for.
const OpcionMenu* BuscarOpcion(const QString& codigo);

// Opens the screen of an option code and returns it, or null for a code that opens no screen.
// `menu` is the menu that opened it and is shown again when the screen goes.
QWidget* AbrirOpcion(const QString& codigo, QWidget* menu);
