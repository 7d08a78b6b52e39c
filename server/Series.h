#pragma once
// The receivable transaction types ("series") of Sistema_Zev CXC_TRANSACCIONES and how their
// documents are numbered; shared by every procedure that stores a document of the ledger.
//
// The rules of numbering:
// - A series with automatic numbering (TipoCorrelativo 'A') hands out its next free number: the
//   first number after Correlativo that no document of the series holds. A manual series
//   (TipoCorrelativo 'M') takes the number typed, never 0.
// - In a manual series storing refuses a number already held, so that of two cashiers who typed
//   the same number only the first to store keeps it. In an automatic series the number handed
//   out is provisional: storing takes the next free number at that moment, so two cashiers
//   handed the same number both store, one under the next, and the series has no gaps.
// - Correlativo is the highest number stored, noted after the document is committed; it may lag
//   behind after a crash, never run ahead.

#include <QString>

namespace servidor {

class Sesion;

struct Serie {
    bool existe = false;
    bool manual = false;
    qint64 correlativo = 0;
    QString moneda;
    QString documento;   // TIPO2 in capitals: R receipt, F invoice, N credit note...
};

// A series by code; `existe` false for an unknown code.
Serie LeerSerie(Sesion& s, const QString& codigo);

// The first number after the series' last one that no document of the series holds.
qint64 SiguienteLibre(Sesion& s, const QString& serie, const Serie& datos);

// Takes note of a number just stored: Correlativo becomes the highest number stored. It is a
// hint that keeps the search for the next number short, written after the document is committed
// (the two are in different catalog files): when a crash loses it, the next number is still
// the first free one, so the series never gets a gap or a duplicate.
void AnotarNumero(Sesion& s, const QString& serie, qint64 numero);

} // namespace servidor
