#pragma once
// What the saving procedures share: refusals, amounts in whole cents, the S/N flags.
//
// A saving option checks everything before it changes anything and answers Exito() or
// Rechazo(text) (server/Tabla.h). A check that sits in a helper, deep in the work, throws
// Negativa instead: the server answers it as the command's refusal, exactly like a Rechazo, and
// nothing the command did is kept (a refusal always rolls the whole command back, so a helper
// may refuse after something was written).
//
//     const qint64 valor = MontoParametro(p, "Valor", QStringLiteral("El valor del recibo"));
//     if (valor <= 0)
//         return Rechazo(QStringLiteral("No se puede ingresar un recibo sin valor"));

#include "server/Tabla.h"

#include <QString>
#include <QVariant>
#include <optional>

namespace servidor {

class Parametros;

// A refusal found by a helper of a saving option; the text is meant for the operator. Thrown
// from an option that only reads, it is an ErrorServidor with the same text.
struct Negativa {
    QString texto;
};

// Amounts are worked in whole cents, never in floating point: a value read from a command or a
// catalog is turned into cents once, added and compared as cents, and turned back to an amount
// when it is stored or shown.

// The cents of an amount; none when it has a fraction of a cent (or is not finite).
std::optional<qint64> Centavos(double valor);
// A stored amount (MONEY), rounded to the cent; Null is 0.
qint64 CentavosGuardados(const QVariant& valor);
// Cents as the amount to store or bind.
double Monto(qint64 centavos);
// Cents as the operator reads them in a refusal: "1,150.00".
QString TextoMonto(qint64 centavos);
// An amount parameter in cents. A fraction of a cent is a Negativa naming what it is ("El valor
// del recibo (500.005) tiene más de dos decimales"); a value that is not a number, an
// ErrorServidor. Absent or Null is 0.
// An amount beyond MontoMaximo (either sign) is a Negativa that states the maximum, before any
// arithmetic, so that sums of cents never overflow.
qint64 MontoParametro(const Parametros& p, const char* nombre, const QString& que);
// The largest amount taken: 999,999,999,999.99.
constexpr double MontoMaximo = 999999999999.99;
// An exchange or accounting rate parameter; beyond TasaMaxima (either sign) it is a Negativa
// that states the maximum. Absent or Null is 0.
double TasaParametro(const Parametros& p, const char* nombre, const QString& que);
constexpr double TasaMaxima = 1000000;

// A flag parameter ticked: 'S' in any letter case, blanks around it allowed.
bool Marcado(const Parametros& p, const char* nombre);

} // namespace servidor
