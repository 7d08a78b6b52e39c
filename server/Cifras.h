#pragma once
// The figures by which a copy of a company is known to be whole: the rows of every table of both
// catalogs and the receivable ledger's totals by currency. The move of a company from a folder
// into PostgreSQL and the backup and restore of a company check their copies with them.

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>

namespace servidor {

class Sesion;

struct CifrasEmpresa {
    // "emp.TABLA" or "sis.TABLA", as the schema declares it, and its rows.
    QList<std::pair<QString, qint64>> filas;
    // The documents of the ledger by currency and kind ('C' charges, 'A' credits), in cents.
    struct Total {
        QString moneda;
        QString tipo;
        qint64 documentos = 0;
        qint64 valor = 0;
        qint64 saldo = 0;
        bool operator==(const Total&) const = default;
    };
    QList<Total> totales;
    // The applications of credits to charges.
    qint64 aplicaciones = 0;
    qint64 valorAplicado = 0;
    // The documents that break the ledger's rules (DescuadresDelLibro), one line each, when they
    // were looked for (a look over every document and its applications).
    bool conDescuadres = false;
    QStringList descuadres;

    // One line per total, as the operator reads them: "documentos GTQ A: 12, valor 1,500.00, saldo 0.00".
    QStringList lineasDeTotales() const;

    // As kept in a backup's manifest, and read back; a manifest that lacks them or holds
    // something else is an ErrorServidor.
    QJsonObject json() const;
    static CifrasEmpresa DeJson(const QJsonObject& o);
};

// The figures of the company the session is open on, read in the session's current transaction
// (a snapshot, when one is open); the documents that break the ledger's rules only when asked.
CifrasEmpresa LeerCifras(Sesion& s, bool descuadres = true);

// Checks a copy against the figures it must have: the rows of every table the original names,
// the totals, the applications and, when both looked for them, the documents that break the
// ledger's rules. The first
// difference is an ErrorServidor that begins with `rechazo` and names it, with `original` and
// `copia` saying where each figure was found ("en la carpeta", "en la base de datos"). What was
// found equal is told through `aviso`.
void CompararCifras(const CifrasEmpresa& esperadas, const CifrasEmpresa& halladas, const QString& rechazo, const QString& original,
                    const QString& copia, const std::function<void(const QString&)>& aviso);

} // namespace servidor
