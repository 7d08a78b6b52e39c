#pragma once
// Reading the command texts the program sends.
//
// A procedure call: "Exec", "EXEC", "exec", "Execute" or nothing, the procedure's name, then
// named parameters "@Nombre=valor" separated by "," with any blanks around the commas and the
// "="; a value is text between single quotes (an embedded quote doubled, an N prefix allowed),
// a number written plainly (12, -3, 1500.5), NULL, or a bare word, which counts as text.
//
// A plain statement: one of the few the program sends itself (server/Instrucciones.h), in the
// server's dialect: three-part names "Catalogo.dbo.Tabla" in any letter case, GETDATE(), "+"
// joining texts. TraducirInstruccion() turns it into the embedded engine's dialect. Any other
// SELECT, UPDATE, INSERT, DELETE or WITH is refused before it is translated.

#include <QList>
#include <QString>
#include <QVector>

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

// One piece of a plain statement as the reader cuts it: a run of blanks or a comment, a name
// (plain, "@x", "#x", or delimited with brackets or double quotes), a text literal with its
// quotes (an N prefix left out), a number, or a symbol ("<=", ">=", "<>", "!=", "||" are one).
struct Pieza {
    enum class Tipo { Blanco, Nombre, Texto, Numero, Simbolo };
    Tipo tipo;
    QString texto;
    int nivel = 0;   // parenthesis depth; "(" and ")" carry the depth around them
};

// Cuts a statement into its pieces. A text, name or comment left open is an ErrorServidor.
QVector<Pieza> Despiezar(const QString& texto);

// Translates a plain statement into the embedded engine's dialect: "Sistema_Zev.dbo.X" and
// "BrevaluxionOne.dbo.X" become the attached catalogs "sis.X" and "emp.X", "dbo.X" becomes
// "X", and a chain of "+" that holds a text literal joins texts. An unknown catalog, or more
// than one statement, is an ErrorServidor.
QString TraducirInstruccion(const QString& texto);

} // namespace servidor
