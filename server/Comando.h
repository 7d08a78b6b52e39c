#pragma once
// Reading the command texts the program sends.
//
// A procedure call: "Exec", "EXEC", "exec", "Execute" or nothing, the procedure's name, then
// named parameters "@Nombre=valor" separated by "," with any blanks around the commas and the
// "="; a value is text between single quotes (an embedded quote doubled, an N prefix allowed),
// a number written plainly (12, -3, 1500.5), NULL, or a bare word, which counts as text.
//
// A plain statement: SELECT, UPDATE, INSERT or DELETE in the server's dialect: three-part names
// "Catalogo.dbo.Tabla" in any letter case, GETDATE(), "+" joining texts. Translate() turns it
// into the embedded engine's dialect.

#include <QList>
#include <QString>

namespace servidor {

struct Parametro {
    enum class Tipo { Texto, Numero, Nulo };
    QString nombre;   // without the "@", as written
    QString valor;    // text without its quotes; a number as written; empty for Null
    Tipo tipo = Tipo::Texto;
};

struct Comando {
    // A plain statement (its text in the embedded engine's dialect) or a procedure call.
    bool esInstruccion = false;
    QString instruccion;
    bool modifica = false;   // the statement writes (UPDATE, INSERT, DELETE)
    QString procedimiento;
    QList<Parametro> parametros;
};

// The longest command text taken, in characters.
constexpr qsizetype LargoMaximoComando = 64 * 1024;

// Reads one command text. A malformed text, one holding a NUL character or one longer than
// LargoMaximoComando is an ErrorServidor that says what is wrong.
Comando AnalizarComando(const QString& texto);

// Translates a plain statement into the embedded engine's dialect: "Sistema_Zev.dbo.X" and
// "BrevaluxionOne.dbo.X" become the attached catalogs "sis.X" and "emp.X", "dbo.X" becomes
// "X", and a chain of "+" that holds a text literal joins texts. An unknown catalog, or more
// than one statement, is an ErrorServidor.
QString TraducirInstruccion(const QString& texto);

} // namespace servidor
