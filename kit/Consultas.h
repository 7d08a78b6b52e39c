#pragma once
// The one-row database look-ups every screen uses. Each opens and closes its own connection
// on the company catalog. A failure (no connection, a refused command) has been shown in the
// "Error" box when they return, and they then answer as for "not found": an invalid date,
// empty text, false; ValidarCliente leaves both boxes as they were.

#include <QDateTime>
#include <QString>

class QLineEdit;

// The server's current date and time.
QDateTime FechaServidor();
// The value of a company parameter; empty text when it is missing or Null.
QString LeerParametro(const QString& nombre);
// True when the company has the parameter.
bool ExisteParametro(const QString& nombre);
// The name of a ledger account; empty text when there is no such account.
QString NombreCuenta(const QString& cuenta);
// Looks the client of the code box up: puts its name into the name box and answers true; when
// there is no such client empties both boxes and answers false.
bool ValidarCliente(QLineEdit* codigo, QLineEdit* nombre);
