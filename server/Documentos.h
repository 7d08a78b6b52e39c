#pragma once
// The documents of the receivable ledger (CXC_DOCUMENTOS) and their balances; shared by every
// procedure that stores, applies or reverses a document.
//
// The rules of the ledger:
// - Every document of a client is a charge (Tipo 'C': invoices, debit notes) or a credit (Tipo
//   'A': receipts, credit and payment notes), in one currency, active ('A') or voided ('N').
// - A charge's Saldo is its value less what was applied to it; a credit's Saldo (its unapplied
//   amount) is its value less what it applied. Both change only together, by an application or
//   its removal, in the same transaction, and never go below 0.
// - A voided document (reversed) has a balance of 0 and no applications.

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace servidor {

class Sesion;

// A document as the operator names it: "RC-101".
QString NombreDocumento(const QString& serie, qint64 numero);

struct Documento {
    bool existe = false;
    bool credito = false;   // type 'A': receipts, credit and payment notes
    bool anulado = false;
    QString cliente;
    QString moneda;
    qint64 valor = 0;       // in cents
    qint64 saldo = 0;       // in cents
    QString usuario;        // who stored it
    QDateTime creado;
};

// A document by series and number; `existe` false when there is none.
Documento LeerDocumento(Sesion& s, const QString& serie, qint64 numero);

// Adds cents (a negative amount takes them) to a document's balance.
void CambiarSaldo(Sesion& s, const QString& serie, qint64 numero, qint64 centavos);

// The ledger's rules checked over every document: one line for each document that breaks them
// (a balance that is not its value less its applications, a balance below 0, a voided document
// with a balance or applications); empty when all hold.
QStringList DescuadresDelLibro(Sesion& s);

} // namespace servidor
