#pragma once
// The stored procedures of the embedded company server.
//
// Each procedure is registered once, with the parameters it accepts and, for those called with
// an option code (@Opcion), one handler per option. Handlers are grouped by subject in the
// Proc*.cpp files, each with its own registering function listed in Procedimientos.cpp. Adding
// a procedure or an option is one handler and one line in its subject's registering function:
//
//     r.procedimiento("zevGetMonedas", {"Opcion"})
//         .lee("A", MonedasActivas)
//         .lee("03", MonedaBase);
//
// A handler that only reads is registered with lee(), one that writes with escribe() (its
// transaction takes the write lock at once). A saving handler answers Exito() or Rechazo(text);
// a refusal undoes whatever the command changed. A procedure whose options belong to several
// subjects (zevGetClientes) is registered by each of them with the parameters its options take.

#include "server/Comando.h"
#include "server/Tabla.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <initializer_list>

namespace servidor {

class Sesion;

// The parameters of one call, by name without regard to case. An absent parameter reads as
// Null; a Null reads as empty text or 0.
class Parametros {
public:
    explicit Parametros(const QList<Parametro>& lista);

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

private:
    const Parametro* buscar(const QString& nombre) const;
    QHash<QString, Parametro> valores_;
};

using Manejador = Tabla (*)(Sesion&, const Parametros&);

class Procedimiento {
public:
    struct Opcion {
        QString codigo;
        Manejador manejador = nullptr;
        bool escribe = false;
    };

    Procedimiento(const QString& nombre, const QStringList& parametros);

    // Handlers by option code (compared without regard to letter case, as written: '01' is
    // not '1').
    Procedimiento& lee(const char* opcion, Manejador manejador);
    Procedimiento& escribe(const char* opcion, Manejador manejador);
    // The handler of a procedure called without an option code.
    Procedimiento& lee(Manejador manejador);
    Procedimiento& escribe(Manejador manejador);

    const QString& nombre() const { return nombre_; }
    // Accepts more parameters: those of another subject's options.
    void agregarParametros(const QStringList& parametros);
    // The handler for a call: an unknown parameter or option, or a missing option, is an
    // ErrorServidor naming it.
    const Opcion& resolver(const Parametros& parametros, const QList<Parametro>& lista) const;

private:
    QString nombre_;
    QStringList parametros_;
    QList<Opcion> opciones_;
    bool conOpcion_ = false;
};

class Registro {
public:
    // The procedure of that name, made on first use; later uses add their parameters.
    Procedimiento& procedimiento(const QString& nombre, const QStringList& parametros);
    // Null for an unknown procedure.
    const Procedimiento* buscar(const QString& nombre) const;

private:
    QHash<QString, Procedimiento> porNombre_;   // by name in lower case
};

// Every procedure of the server.
const Registro& Procedimientos();

// Runs a procedure call on a session; the caller holds no transaction.
Tabla LlamarProcedimiento(Sesion& sesion, const Comando& comando);

// The registering function of each subject.
void RegistrarSeguridad(Registro& r);   // users, login, permissions, menu and favourites
void RegistrarCatalogos(Registro& r);   // parameters, ledger accounts, clients, currencies,
                                        // salespeople, El Salvador codes, invoice series
void RegistrarRecibos(Registro& r);     // cash receipts, applications and the receivable ledger

} // namespace servidor
