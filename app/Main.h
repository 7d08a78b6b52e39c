#pragma once
#include <QString>

class fLogin;

// Reads the switches of the command line (the argument text without the program's own path)
// into AppState and fixes the program's identity.
void LeerLineaComando(const QString& argumentos);
// The login screen's caption for the program's version.
QString TituloLogin();
// Start-up: the switches, the identity, and the login screen shown. Returns that screen.
fLogin* Main(const QString& argumentos);
