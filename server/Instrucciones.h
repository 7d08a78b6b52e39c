#pragma once
// The plain statements the server takes: only the few the program sends itself. The screens
// read the company row, the server's date, a company parameter, the receipt series and the
// reasons and currency lists, and write a user's last login; everything else goes through the
// stored procedures, which hold the rules. A plain statement is read into pieces (Despiezar in
// server/Comando.h) and compared with the program's forms: keywords and names without regard to
// letter case, blanks and comments left out, each place where the program puts a value holding
// one text literal (any text, quotes doubled inside), every other piece exactly as the program
// writes it. Any other statement is refused before it reaches the engine.
//
// The forms name no password: the users' passwords are never read by a command.
//
// An administrator's own statements on the catalog files go through cobros-sql --sql, never
// through a command.

#include <QString>
#include <QStringList>

namespace servidor {

// The refusal of a plain statement that is not one of the program's.
QString TextoInstruccionNoAdmitida();

// The program's plain statements as it writes them, with "?" where it puts a text value.
const QStringList& InstruccionesDelPrograma();

// Whether a statement (without the ";" that may end a command) has the form of one of the
// program's. A text, name or comment left open is an ErrorServidor that says so.
bool EsInstruccionDelPrograma(const QString& texto);

// As EsInstruccionDelPrograma(); a statement of another form is an ErrorServidor with
// TextoInstruccionNoAdmitida().
void AdmitirInstruccion(const QString& texto);

} // namespace servidor
