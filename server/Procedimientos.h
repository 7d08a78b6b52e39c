#pragma once
// The stored procedures of the embedded company server.
//
// Adding a procedure file: create server/Proc<Subject>.cpp (it is picked up by the build as it
// is) and define in it, in namespace servidor, `void Registrar<Subject>(Registro& r)`, which
// registers the file's procedures; the build calls every file's registering function. A
// procedure is registered by one file only, all its options together. Each new option's command
// text, as the screen sends it, joins ComandosDelPrograma in tests/tst_servidor_procedimientos.cpp
// (a test checks that every option is there); `cobros-sql --procedimientos` lists them all.
//
// Each option declares the parameters it takes (@Opcion is implicit); a call with any other is
// refused, naming it. Names compare without regard to letter case:
//
//     r.procedimiento("zevGetMonedas")
//         .consulta("A", "SELECT IdMoneda, Descripcion FROM emp.Monedas WHERE Activa = 1")
//         .consulta("I", "SELECT IdMoneda, Descripcion FROM emp.Monedas WHERE IdMoneda = ?", {"IdMoneda"})
//         .lee("03", {"Fecha"}, MonedaBase)
//         .escribe("04", {"IdMoneda", "Tasa"}, CambiarTasa);
//
// consulta() answers one SELECT whose "?" take the named parameters in that order; lee() runs a
// handler that only reads; escribe() one that saves, in a transaction that takes the write lock
// at once. A saving handler answers Exito() or Rechazo(text), or throws Negativa
// (server/Guardado.h): a refusal undoes whatever the command changed. A procedure called without
// an option code registers its one handler with SinOpcion in place of the code.
//
// Every procedure runs on both engines (a data folder's SQLite and a PostgreSQL database) and its
// tests run on both. Statements are written once, in SQLite's dialect, within what the session
// translates for PostgreSQL (server/DialectoPostgres.h) and what both engines read alike: every
// column of a grouped SELECT either grouped or aggregated, no rowid, dates compared as
// "yyyy-MM-dd" texts or parameters, codes compared with "=" (CITEXT there, NOCASE here).

#include "server/Comando.h"
#include "server/Tabla.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <initializer_list>

namespace servidor {

class Sesion;

// The parameters of one call, by name without regard to case. An absent parameter reads as
// Null; a Null reads as empty text or 0. Reading a parameter the option does not declare is a
// defect of the procedure, refused as an ErrorServidor that says so.
class Parametros {
public:
    // The parameters of a call, without the check of what is read.
    explicit Parametros(const QList<Parametro>& lista);
    // The parameters of a call to an option of a procedure that declares `declarados`.
    Parametros(const QList<Parametro>& lista, const QString& procedimiento, const QString& opcion,
               const QStringList& declarados);

    bool tiene(const QString& nombre) const;
    bool esNulo(const QString& nombre) const;
    QString texto(const QString& nombre) const;
    // A value that is not a number is an ErrorServidor naming the parameter.
    double numero(const QString& nombre) const;
    qint64 entero(const QString& nombre) const;
    // A date as "yyyy-MM-dd"; empty when absent or Null; a value that is not a date is an
    // ErrorServidor. Accepted: yyyy-MM-dd (with a time after it), dd-MMM-yyyy with an English
    // month abbreviation, yyyyMMdd, dd/MM/yyyy.
    QString fecha(const QString& nombre) const;
    // Null, or the value as text (numbers as written): for binding into a statement.
    QVariant valor(const QString& nombre) const;
    // A text parameter read as a search pattern "%text%" for LIKE.
    QString patron(const QString& nombre) const;
    // The value as a one-SELECT option binds it: a number written plainly as a number (as text
    // when it is a whole number too long for 64 bits), a text without its surrounding blanks, an
    // absent or Null parameter as empty text.
    QVariant enlace(const QString& nombre) const;

private:
    const Parametro* buscar(const QString& nombre) const;
    QHash<QString, Parametro> valores_;
    QString procedimiento_;
    QString opcion_;
    QStringList declarados_;
    bool conDeclarados_ = false;
};

// Whether a parameter holds a date, by its name: "Fecha" and every name that starts with it
// (FechaInicial, Fecha_Final, FECHA_RESULTADO...), the range bounds fInicial and fFinal, and
// fContra. Every option checks its date parameters the same way before it runs: a value that is
// not a date (Parametros::fecha) is refused naming the parameter, as an ErrorServidor by an
// option that reads and as the command's refusal (Error) by one that saves; a one-SELECT option
// binds the date as "yyyy-MM-dd", whichever accepted form it came in.
bool EsParametroDeFecha(const QString& nombre);

using Manejador = Tabla (*)(Sesion&, const Parametros&);
using Nombres = std::initializer_list<const char*>;

// The option code of a procedure called without one.
inline constexpr const char* SinOpcion = nullptr;

class Procedimiento {
public:
    struct Opcion {
        QString codigo;            // empty for a procedure without option code
        QStringList parametros;    // what the option takes, besides @Opcion
        Manejador manejador = nullptr;
        QString consulta;          // the SELECT of a one-SELECT option
        bool escribe = false;
    };

    explicit Procedimiento(const QString& nombre);

    // Options by code (compared without regard to letter case, as written: '01' is not '1'),
    // or SinOpcion. Registering a code twice, or mixing options with SinOpcion, is an
    // ErrorServidor.
    Procedimiento& consulta(const char* opcion, const char* sql, Nombres parametros = {});
    Procedimiento& lee(const char* opcion, Nombres parametros, Manejador manejador);
    Procedimiento& escribe(const char* opcion, Nombres parametros, Manejador manejador);

    const QString& nombre() const { return nombre_; }
    const QList<Opcion>& opciones() const { return opciones_; }
    bool conOpcion() const { return conOpcion_; }
    // The option a call runs: a missing or unknown option, or a parameter the option does not
    // take, is an ErrorServidor naming it.
    const Opcion& resolver(const QList<Parametro>& lista) const;

private:
    Procedimiento& agregar(const char* opcion, Nombres parametros, Opcion o);
    QString nombre_;
    QList<Opcion> opciones_;
    bool conOpcion_ = false;
};

class Registro {
public:
    // A new procedure; a name already registered (in any letter case) is an ErrorServidor.
    Procedimiento& procedimiento(const char* nombre);
    // Null for an unknown procedure.
    const Procedimiento* buscar(const QString& nombre) const;
    // Every procedure, by name without regard to case.
    QList<const Procedimiento*> todos() const;

    // Runs a procedure call on a session, in one transaction; the caller holds none.
    Tabla llamar(Sesion& sesion, const Comando& comando) const;

private:
    QHash<QString, Procedimiento> porNombre_;   // by name in lower case
};

// Every procedure of the server.
const Registro& Procedimientos();

// Runs a procedure call of the server on a session; the caller holds no transaction.
Tabla LlamarProcedimiento(Sesion& sesion, const Comando& comando);

// One line per procedure and option, with the parameters it takes, sorted: what the server
// answers, as `cobros-sql --procedimientos` lists it.
QStringList DescribirProcedimientos(const Registro& registro = Procedimientos());

// Calls every procedure file's registering function (made by the build from the Proc*.cpp
// files, in file-name order).
void RegistrarProcedimientos(Registro& r);

} // namespace servidor
