#pragma once
// The bank's statements of an account against the deposits registered on it, and the receipts
// that make up a deposit (server/ProcExtractos.cpp).

#include <QList>
#include <QString>

namespace servidor {

// A receipt that may have gone into a deposit: what it put into the bank, in cents.
struct ReciboCandidato {
    QString serie;
    qint64 numero = 0;
    qint64 efectivo = 0;
    qint64 cheques = 0;
};

// The receipts whose cash and cheques each add up, to the cent, to a deposit's.
struct Propuesta {
    enum class Resultado {
        Unica,     // exactly one set fits: `elegidos`
        Ninguna,   // no set fits
        Varias,    // two sets or more fit
        Limite,    // the search reached its bound before it could tell
    };
    Resultado resultado = Resultado::Ninguna;
    QList<int> elegidos;   // positions in the candidates, in their order
    qint64 pasos = 0;      // the search's steps
};

// How many steps the search of a proposal takes at most: a few milliseconds.
constexpr qint64 PasosMaximosPropuesta = 400000;

// The one set of candidates whose cash adds up to `efectivo` and whose cheques add up to
// `cheques`, if there is exactly one. A candidate that put nothing into the bank or more than
// the deposit holds is never part of a set. The search is bounded: past `pasos` steps it answers
// Limite rather than running on.
Propuesta ProponerRecibos(const QList<ReciboCandidato>& candidatos, qint64 efectivo, qint64 cheques,
                          qint64 pasos = PasosMaximosPropuesta);

// The text the proposal's result reads as: "PROPUESTA" or "SIN PROPUESTA UNICA".
QString TextoPropuesta(Propuesta::Resultado resultado);

// The days a statement line may be apart from its deposit when they are matched by amount.
constexpr int DiasVentanaExtracto = 3;

} // namespace servidor
