/*
 * Builds the layout of the bank-statement-against-system report and returns it ready to run. A
 * single `Sumas` record is shared by three hooks. The start hook zeroes it, so running the same
 * report again does not add to the last run's totals. The detail hook adds each row's amount, in
 * cents, to one of its totals according to the row's `Estado`. The report-footer hook runs after
 * every row and turns those totals and `saldoExtracto` into the balance per system.
 */
#include "layouts/arRep_ExtractoBancario.h"

#include "layouts/PartesInformes.h"
#include "layouts/motor/Informe.h"

#include <QtMath>

namespace {

const QString Montos = QStringLiteral("#,##0.00");
constexpr Qt::Alignment Derecha = Qt::AlignRight | Qt::AlignVCenter;

// The last column ends at 480 + 60 = 540, the width of the rules drawn across the header and
// footer.
const QList<ColumnaDetalle> Columnas = {
    {"Estado", "Estado", 0, 84, ""},
    {"Fecha", "Fecha", 86, 52, "dd-mmm-yyyy"},
    {"Referencia", "Referencia", 140, 66, ""},
    {"Descripcion", "Descripcion", 208, 118, ""},
    {"Valor", "Valor", 328, 60, "#,##0.00"},
    {"Deposito", "IdMovimiento", 390, 40, ""},
    {"Boleta", "Boleta", 432, 46, ""},
    {"Valor Sistema", "ValorDeposito", 480, 60, "#,##0.00"},
};

// What the rows add up to, for the balance per system.
struct Sumas {
    qint64 noAcreditados = 0;   // deposits the bank never credited
    qint64 sinDeposito = 0;     // credits nobody registered
    qint64 diferencias = 0;     // the bank's amount less the system's, for the amounts that differ
};

// Amounts are kept as whole cents so that the sums add exactly, with no floating-point drift. For
// example, 10.25 becomes 1025.
qint64 Centavos(const QVariant& v) { return qRound64(Motor::NumeroDeValor(v) * 100); }

} // namespace

std::shared_ptr<Motor::Informe> arRep_ExtractoBancario(std::optional<double> saldoExtracto)
{
    auto informe = std::make_shared<Motor::Informe>(QStringLiteral("arRep_ExtractoBancario"), QStringLiteral("Estado de Cuenta Bancario"));
    informe->margenes = QMarginsF(36, 36, 36, 36);
    auto sumas = std::make_shared<Sumas>();
    // The run calls this start hook before it lays out any row.
    informe->alIniciar.append([sumas](Motor::Informe&) { *sumas = Sumas{}; });

    Motor::Banda& cabecera = informe->encabezadoPagina;
    cabecera.alto = 110;
    cabecera.imagen(QStringLiteral("LogCorp"), QRectF(0, 0, 60, 60));
    Motor::Elemento& empresa = cabecera.etiqueta(QStringLiteral("NomCorp"), QRectF(68, 0, 472, 16));
    empresa.negrita = true;
    empresa.tamano = 12;
    Motor::Elemento& titulo = cabecera.etiqueta(QStringLiteral("lTitulo"), QRectF(68, 20, 472, 14),
                                                QStringLiteral("Estado de Cuenta Bancario contra Sistema"));
    titulo.negrita = true;
    titulo.tamano = 10;
    cabecera.etiqueta(QStringLiteral("lCuenta"), QRectF(68, 38, 472, 13));
    cabecera.etiqueta(QStringLiteral("lDias"), QRectF(68, 52, 472, 13));
    cabecera.linea(QRectF(0, 88, 540, 0));
    Motor::Banda& detalle = informe->detalle;
    detalle.alto = 13;
    ColumnasDetalle(cabecera, 91, detalle, Columnas);
    // A long description goes on in further lines rather than being cut.
    detalle.elemento(QStringLiteral("Descripcion"))->ajustar = true;
    // This rule closes the header under the column titles, which start at 91, just below the rule
    // at 88.
    cabecera.linea(QRectF(0, 107, 540, 0));
    detalle.alImprimir.append([sumas](Motor::Banda&, const Motor::Fila& f) {
        const QString estado = f.valor(QStringLiteral("Estado")).toString();
        // A row whose `Estado` is none of these three strings adds nothing to any total.
        if (estado == QLatin1String("NO LLEGO AL BANCO"))
            sumas->noAcreditados += Centavos(f.valor(QStringLiteral("Valor")));
        else if (estado == QLatin1String("SIN DEPOSITO"))
            sumas->sinDeposito += Centavos(f.valor(QStringLiteral("Valor")));
        else if (estado == QLatin1String("DIFERENCIA"))
            sumas->diferencias += Centavos(f.valor(QStringLiteral("Valor"))) - Centavos(f.valor(QStringLiteral("ValorDeposito")));
    });
    LineasAlternas(*informe);

    // The balances side by side: the statement's on the left, the system's on the right, with
    // what takes one to the other.
    Motor::Banda& pie = informe->pieInforme;
    pie.alto = 92;
    pie.linea(QRectF(0, 4, 540, 0));
    const char* const filas[][2] = {
        {"lSaldoExtractoT", "Saldo segun estado de cuenta:"},
        {"lNoAcreditadosT", "(+) Depositos que no llegaron al banco:"},
        {"lSinDepositoT", "(-) Creditos sin deposito registrado:"},
        {"lDiferenciasT", "(-) Diferencias (banco menos sistema):"},
        {"lSaldoSistemaT", "Saldo segun sistema:"},
    };
    for (int i = 0; i < 5; ++i) {
        // The five rows sit at y = 10, 25, 40, 55 and 70, each 13 high, inside the 92-high band.
        const qreal arriba = 10 + i * 15;
        // Each new element may move the band's others: no reference is kept across one.
        const bool total = i == 0 || i == 4;
        pie.etiqueta(QString::fromLatin1(filas[i][0]), QRectF(200, arriba, 220, 13), QString::fromLatin1(filas[i][1])).negrita = total;
        // The value element takes the caption's name without its final "T", so "lSaldoExtractoT"
        // gives "lSaldoExtracto". The footer hook writes to that name.
        Motor::Elemento& v = pie.etiqueta(QString::fromLatin1(filas[i][0]).chopped(1), QRectF(430, arriba, 110, 13));
        v.alineacion = Derecha;
        v.negrita = total;
    }
    // This rule is drawn under the three adjustments, above the system balance at 70.
    pie.linea(QRectF(430, 69, 110, 0));
    // The element wraps, so a long difference message goes onto a second line inside its 28-high
    // box.
    Motor::Elemento& lado = pie.etiqueta(QStringLiteral("lBalance"), QRectF(0, 10, 190, 28));
    lado.ajustar = true;
    pie.alImprimir.append([sumas, saldoExtracto](Motor::Banda& b, const Motor::Fila&) {
        const auto texto = [](qint64 centavos) { return Motor::TextoDeValor(double(centavos) / 100, Montos); };
        b.fijarTexto(QStringLiteral("lNoAcreditados"), texto(sumas->noAcreditados));
        b.fijarTexto(QStringLiteral("lSinDeposito"), texto(sumas->sinDeposito));
        b.fijarTexto(QStringLiteral("lDiferencias"), texto(sumas->diferencias));
        // The three adjustment totals are still shown. `lBalance` gets no text, because the return
        // skips it.
        if (!saldoExtracto) {
            b.fijarTexto(QStringLiteral("lSaldoExtracto"), QStringLiteral("(sin saldo)"));
            b.fijarTexto(QStringLiteral("lSaldoSistema"), QStringLiteral("(sin saldo)"));
            return;
        }
        const qint64 banco = qRound64(*saldoExtracto * 100);
        // The system balance is the statement balance plus deposits the bank never credited, less
        // credits with no deposit, less the differences. For example, a bank balance of 1000.00
        // with 50.00, 20.00 and 5.00 gives 100000 + 5000 − 2000 − 500 = 102500 cents, which is
        // 1025.00. The message then shows banco − sistema = −25.00.
        const qint64 sistema = banco + sumas->noAcreditados - sumas->sinDeposito - sumas->diferencias;
        b.fijarTexto(QStringLiteral("lSaldoExtracto"), texto(banco));
        b.fijarTexto(QStringLiteral("lSaldoSistema"), texto(sistema));
        b.fijarTexto(QStringLiteral("lBalance"), banco == sistema ? QStringLiteral("El estado de cuenta y el sistema coinciden")
                                                                  : QStringLiteral("Diferencia entre banco y sistema: ") + texto(banco - sistema));
    });

    informe->libro.nombre = QStringLiteral("Estado de Cuenta Bancario");
    // The spreadsheet export also carries the deposit date, the receipt's series and the receipt's
    // number, which the printed page does not show.
    informe->libro.columnas = {{QStringLiteral("Estado"), QStringLiteral("Estado"), QString()},
                               {QStringLiteral("Fecha"), QStringLiteral("Fecha"), QStringLiteral("dd-MMM-yyyy")},
                               {QStringLiteral("Referencia"), QStringLiteral("Referencia"), QString()},
                               {QStringLiteral("Descripcion"), QStringLiteral("Descripcion"), QString()},
                               {QStringLiteral("Valor"), QStringLiteral("Valor"), QStringLiteral("##,##0.00")},
                               {QStringLiteral("IdMovimiento"), QStringLiteral("Deposito"), QString()},
                               {QStringLiteral("Boleta"), QStringLiteral("Boleta"), QString()},
                               {QStringLiteral("FechaDeposito"), QStringLiteral("Fecha Deposito"), QStringLiteral("dd-MMM-yyyy")},
                               {QStringLiteral("ValorDeposito"), QStringLiteral("Valor Sistema"), QStringLiteral("##,##0.00")},
                               {QStringLiteral("Cxc_Transaccion"), QStringLiteral("Serie Recibo"), QString()},
                               {QStringLiteral("Numero"), QStringLiteral("Recibo"), QString()}};

    PiePaginaComun(*informe, 540);
    return informe;
}
