// ISO 20022 camt.053 statements (BkToCstmrStmt), read with Qt's streaming XML reader: the
// first statement's opening and closing booked balances (OPBD, CLBD), its period and its booked
// entries (Ntry), each named by the line where it starts.

#include "data/ExtractoBancario.h"

#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

namespace {

// The raw texts of one Ntry, gathered while streaming. They are converted only after the whole
// file has parsed without an error.
struct Entrada {
    int linea = 0;
    QString monto;
    QString indicador;   // CRDT or DBIT
    QString fecha;
    QString referencia;
    QString descripcion;
};

// One Bal element of the first statement: its type code, amount text and indicator, and the line
// where it starts.
struct Saldo {
    int linea = 0;
    QString tipo;
    QString monto;
    QString indicador;
};

// Signed cents from an amount and its CdtDbtInd. For example, "150.25" with DBIT gives -15025.
qint64 Centavos(const QString& texto, const QString& indicador, int linea, const QString& que)
{
    const auto c = CentavosDeTexto(texto);
    // A comma or a negative sign is refused, even though CentavosDeTexto accepts "1,234.56" or
    // "-80". The amount must be plain and unsigned, because the sign comes only from the
    // indicator.
    if (!c || texto.contains(QLatin1Char(',')) || *c < 0)
        throw ErrorExtracto(QStringLiteral("Línea %1: el %2 '%3' no es un monto").arg(linea).arg(que, texto));
    if (indicador != QLatin1String("CRDT") && indicador != QLatin1String("DBIT"))
        throw ErrorExtracto(QStringLiteral("Línea %1: el %2 no dice si es crédito o débito (CdtDbtInd '%3')").arg(linea).arg(que, indicador));
    return indicador == QLatin1String("DBIT") ? -*c : *c;
}

} // namespace

ExtractoBancario LeerExtractoCamt(const QString& ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        throw ErrorExtracto(QStringLiteral("No se pudo abrir el archivo %1: %2").arg(QFileInfo(ruta).fileName(), f.errorString()));
    ExtractoBancario e;
    e.formato = QStringLiteral("CAMT053");
    QXmlStreamReader x(&f);
    QStringList camino;           // the elements open, by local name
    int estados = 0;              // Stmt elements begun
    bool esCamt = false;
    std::optional<Entrada> entrada;
    std::optional<Saldo> saldo;
    QList<Entrada> entradas;
    QList<Saldo> saldos;
    QString desde, hasta;
    // True when an element of that name is open at any depth, not only as the direct parent.
    auto dentro = [&](const char* nombre) { return camino.contains(QLatin1String(nombre)); };
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            const QString n = x.name().toString();
            camino << n;
            const int linea = int(x.lineNumber());
            if (n == QLatin1String("BkToCstmrStmt"))
                esCamt = true;
            else if (n == QLatin1String("Stmt"))
                ++estados;
            // Only the first Stmt is read: nothing starts before any Stmt, and nothing after a
            // second one begins.
            if (estados != 1)
                continue;
            // The !entrada guard keeps an inner Ntry from restarting the entry, and keeps a Bal
            // inside an entry from being taken as a balance.
            if (n == QLatin1String("Ntry") && !entrada)
                entrada = Entrada{linea, {}, {}, {}, {}, {}};
            else if (n == QLatin1String("Bal") && !entrada)
                saldo = Saldo{linea, {}, {}, {}};
        } else if (x.isCharacters() && !x.isWhitespace() && estados == 1 && !camino.isEmpty()) {
            const QString n = camino.last();
            const QString t = x.text().toString().trimmed();
            // An open entry takes the text first, then an open balance, then the period. Amt and
            // CdtDbtInd count only as direct children of Ntry, so amounts nested in the entry's
            // details are ignored.
            if (entrada) {
                if (n == QLatin1String("Amt") && camino.value(camino.size() - 2) == QLatin1String("Ntry"))
                    entrada->monto = t;
                else if (n == QLatin1String("CdtDbtInd") && camino.value(camino.size() - 2) == QLatin1String("Ntry"))
                    entrada->indicador = t;
                else if ((n == QLatin1String("Dt") || n == QLatin1String("DtTm")) && dentro("BookgDt"))
                    entrada->fecha = t;
                else if ((n == QLatin1String("Dt") || n == QLatin1String("DtTm")) && dentro("ValDt") && entrada->fecha.isEmpty())
                    entrada->fecha = t;
                else if (n == QLatin1String("NtryRef") || (n == QLatin1String("AcctSvcrRef") && entrada->referencia.isEmpty()) ||
                         (n == QLatin1String("EndToEndId") && entrada->referencia.isEmpty() && t != QLatin1String("NOTPROVIDED")))
                    entrada->referencia = t;
                else if (n == QLatin1String("AddtlNtryInf") || (n == QLatin1String("Ustrd") && entrada->descripcion.isEmpty()))
                    entrada->descripcion = t;
            } else if (saldo) {
                // Cd counts only inside Tp. Amt and CdtDbtInd are taken at any depth within the
                // Bal.
                if (n == QLatin1String("Cd") && dentro("Tp"))
                    saldo->tipo = t;
                else if (n == QLatin1String("Amt"))
                    saldo->monto = t;
                else if (n == QLatin1String("CdtDbtInd"))
                    saldo->indicador = t;
            } else if (dentro("FrToDt")) {
                if (n == QLatin1String("FrDtTm") || n == QLatin1String("FrDt"))
                    desde = t;
                else if (n == QLatin1String("ToDtTm") || n == QLatin1String("ToDt"))
                    hasta = t;
            }
        } else if (x.isEndElement()) {
            // The entry is closed only when no outer Ntry is still open, which pairs with the
            // guard on its start.
            const QString n = camino.isEmpty() ? QString() : camino.takeLast();
            if (n == QLatin1String("Ntry") && entrada && !camino.contains(QLatin1String("Ntry"))) {
                entradas << *entrada;
                entrada.reset();
            } else if (n == QLatin1String("Bal") && saldo) {
                saldos << *saldo;
                saldo.reset();
            }
        }
    }
    const QString archivo = QFileInfo(ruta).fileName();
    // Errors are checked before any entry is converted, so a broken file yields no lines.
    if (x.hasError()) {
        if (x.error() == QXmlStreamReader::PrematureEndOfDocumentError)
            throw ErrorExtracto(QStringLiteral("El archivo XML %1 está incompleto: termina en la línea %2 sin cerrar sus elementos")
                                    .arg(archivo)
                                    .arg(x.lineNumber()));
        throw ErrorExtracto(QStringLiteral("Línea %1 del archivo XML %2: %3").arg(x.lineNumber()).arg(archivo, x.errorString()));
    }
    // The file must hold a BkToCstmrStmt and at least one Stmt.
    if (!esCamt || estados == 0)
        throw ErrorExtracto(QStringLiteral("El archivo %1 no es un extracto camt.053 (le falta BkToCstmrStmt/Stmt)").arg(archivo));

    for (const Entrada& en : std::as_const(entradas)) {
        LineaExtractoBancario l;
        l.linea = en.linea;
        // The left 10 characters keep the yyyy-MM-dd part of a DtTm and drop its time.
        l.fecha = FechaDeExtracto(en.fecha.left(10), QStringLiteral("yyyy-MM-dd"));
        if (!l.fecha.isValid())
            throw ErrorExtracto(QStringLiteral("Línea %1: la fecha '%2' del movimiento no es una fecha").arg(en.linea).arg(en.fecha));
        const qint64 c = Centavos(en.monto, en.indicador, en.linea, QStringLiteral("monto del movimiento"));
        // The signed cents are split by sign: -15025 gives debito 15025 and credito 0.
        l.credito = c > 0 ? c : 0;
        l.debito = c < 0 ? -c : 0;
        l.referencia = en.referencia;
        l.descripcion = en.descripcion;
        e.lineas << l;
    }
    for (const Saldo& s : std::as_const(saldos)) {
        // PRCD also counts as an opening balance, and when several match, the last one wins. A
        // balance of any other type is not checked at all.
        if (s.tipo == QLatin1String("OPBD") || s.tipo == QLatin1String("PRCD"))
            e.saldoInicial = Centavos(s.monto, s.indicador, s.linea, QStringLiteral("saldo inicial"));
        else if (s.tipo == QLatin1String("CLBD"))
            e.saldoFinal = Centavos(s.monto, s.indicador, s.linea, QStringLiteral("saldo final"));
    }
    // A missing FrToDt leaves both dates invalid.
    e.desde = FechaDeExtracto(desde.left(10), QStringLiteral("yyyy-MM-dd"));
    e.hasta = FechaDeExtracto(hasta.left(10), QStringLiteral("yyyy-MM-dd"));
    return TerminarExtracto(e, ruta);
}
