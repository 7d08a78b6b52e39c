/*
 * Builds the landscape statement of account. Each client's header repeats the column captions, and
 * a running balance is printed on every detail row. The balance lives in a shared double that
 * `alIniciar` resets once per run. Each printed row adds its charges and takes off its payments,
 * both read back from the row's printed text. The client footer computes its own balance from its
 * two sums. The report date is read from the page footer's date item at the start of the run and
 * written back into every page footer.
 */
#include "layouts/arRep_ECta.h"

#include "data/Formato.h"
#include "data/Rutinas.h"
#include "layouts/PartesInformes.h"
#include "layouts/motor/Informe.h"

namespace {

constexpr Qt::Alignment Derecha = Qt::AlignRight | Qt::AlignVCenter;
const QString Montos = QStringLiteral("#,##0.00");
// The balance format, used both for the running balance and the footer's balance.
const QString Saldos = QStringLiteral("##,##0.00");
// Letter paper on its side, a quarter inch at the sides.
constexpr qreal Ancho = 756;

struct Columna {
    const char* titulo;
    const char* campo;     // the result column; empty for the running balance
    const char* nombre;    // the item's name when it is not the column's
    qreal izquierda;
    qreal ancho;
    const char* formato;
};

// Saldo has no result column: it is an empty label named tSaldo that the print callback fills.
const Columna Columnas[] = {
    {"Transaccion", "Transaccion", "", 0, 56, ""},
    {"Numero", "Numero", "", 58, 50, ""},
    {"Fecha", "FEmision", "", 110, 50, "dd-mmm-yy"},
    {"Vence", "FVence", "", 162, 50, "dd-mmm-yy"},
    {"Autoriza", "Autoriza", "", 214, 50, "dd-mmm-yy"},
    {"Documentos Abonados", "Ref", "", 266, 140, ""},
    {"Cargos", "Cargos", "fCargos", 408, 66, "#,##0.00"},
    {"Abonos", "Abonos", "fAbonos", 476, 66, "#,##0.00"},
    {"Saldo", "", "tSaldo", 544, 70, "##,##0.00"},
    {"Banco", "Banco", "", 620, 60, ""},
    {"Cuenta", "Cuenta", "", 682, 38, ""},
    {"Boleta", "Boleta", "", 722, 34, ""},
};

bool EsMonto(const Columna& c) { return *c.formato == '#'; }

} // namespace

std::shared_ptr<Motor::Informe> arRep_ECta()
{
    auto informe = std::make_shared<Motor::Informe>(QStringLiteral("arRep_ECta"), QStringLiteral("Estado de Cuenta"));
    // The running balance of one run: from zero at its start, never reset while it runs.
    auto saldo = std::make_shared<double>(0);
    // The run's date and time as the screen gives it (the server's), for every page footer.
    auto fechaInforme = std::make_shared<QString>();
    // The date lookup finds "fReportDate" only because the page footer's date item is renamed to
    // it when the layout is built.
    informe->alIniciar.append([saldo, fechaInforme](Motor::Informe& i) {
        i.orientacion = QPageLayout::Landscape;
        i.margenes = QMarginsF(18, 36, 18, 36);
        *saldo = 0;
        const Motor::Elemento* fecha = i.elemento(QStringLiteral("fReportDate"));
        *fechaInforme = fecha ? fecha->texto : QString();
    });
    informe->orientacion = QPageLayout::Landscape;
    informe->margenes = QMarginsF(18, 36, 18, 36);

    Motor::Banda& pagina = informe->encabezadoPagina;
    pagina.alto = 76;
    pagina.imagen(QStringLiteral("LogCorp"), QRectF(0, 0, 54, 54));
    Motor::Elemento& empresa = pagina.etiqueta(QStringLiteral("NomCorp"), QRectF(62, 0, 500, 16));
    empresa.negrita = true;
    empresa.tamano = 12;
    Motor::Elemento& titulo = pagina.etiqueta(QStringLiteral("lReporte"), QRectF(62, 18, 500, 14), QStringLiteral("ESTADO DE CUENTA"));
    titulo.negrita = true;
    titulo.tamano = 10;
    pagina.etiqueta(QStringLiteral("lRangos"), QRectF(62, 36, 300, 12)).negrita = true;
    pagina.etiqueta(QStringLiteral("lTipo"), QRectF(62, 50, 300, 12)).negrita = true;
    pagina.etiqueta(QStringLiteral("Opciones"), QRectF(370, 36, Ancho - 370, 12));

    // The group is created with an empty field name.
    Motor::Grupo& cliente = informe->agregarGrupo(QString(), QStringLiteral("ghCliente"), 36, QStringLiteral("gfCliente"), 34);
    Motor::Banda& cabeza = cliente.encabezado;
    cabeza.campo(QStringLiteral("Cliente"), QRectF(0, 2, 60, 14)).negrita = true;
    cabeza.campo(QStringLiteral("Nombre"), QRectF(62, 2, 500, 14)).negrita = true;
    Motor::Banda& detalle = informe->detalle;
    detalle.alto = 13;
    for (const Columna& c : Columnas) {
        // Captions are named "l" plus the title without spaces: "Documentos Abonados" becomes
        // lDocumentosAbonados.
        Motor::Elemento& t = cabeza.etiqueta(QStringLiteral("l%1").arg(QString::fromLatin1(c.titulo).remove(QLatin1Char(' '))),
                                             QRectF(c.izquierda, 20, c.ancho, 12), QString::fromLatin1(c.titulo));
        t.negrita = true;
        t.tamano = 7;
        const QRectF caja(c.izquierda, 0, c.ancho, 13);
        // Columns with a field show it; the balance column gets an empty label instead.
        Motor::Elemento& e = *c.campo ? detalle.campo(QString::fromLatin1(c.campo), caja, QString::fromLatin1(c.formato))
                                      : detalle.etiqueta(QString::fromLatin1(c.nombre), caja);
        // Renaming lets the callbacks find Cargos and Abonos as fCargos and fAbonos.
        if (*c.nombre)
            e.nombre = QString::fromLatin1(c.nombre);
        e.tamano = 7;
        if (EsMonto(c)) {
            t.alineacion = Derecha;
            e.alineacion = Derecha;
        }
        // A transaction's name longer than its column ("SALDO ANTERIOR") goes on below, whole.
        if (QByteArray(c.campo) == "Transaccion")
            e.ajustar = true;
    }
    cabeza.linea(QRectF(0, 34, Ancho, 0));
    // The balance runs on across clients within one run. With charges of 100 and then payments of
    // 30, it prints 70.
    detalle.alImprimir.append([saldo](Motor::Banda& b, const Motor::Fila&) {
        *saldo += ValorNumerico(b.texto(QStringLiteral("fCargos"))) - ValorNumerico(b.texto(QStringLiteral("fAbonos")));
        b.fijarTexto(QStringLiteral("tSaldo"), Formato(*saldo, Saldos));
    });
    LineasAlternas(*informe);

    Motor::Banda& pie = cliente.pie;
    // The rule covers charges, payments and balance, 408 to 614.
    pie.linea(QRectF(408, 1, 206, 0));
    pie.etiqueta(QStringLiteral("lTotales"), QRectF(266, 4, 140, 13), QStringLiteral("TOTALES")).negrita = true;
    Motor::Elemento& cargos = pie.suma(QStringLiteral("Cargos"), QRectF(408, 4, 66, 13), Montos);
    cargos.nombre = QStringLiteral("sCargo");
    Motor::Elemento& abonos = pie.suma(QStringLiteral("Abonos"), QRectF(476, 4, 66, 13), Montos);
    abonos.nombre = QStringLiteral("sAbono");
    pie.etiqueta(QStringLiteral("fSaldo"), QRectF(544, 4, 70, 13));
    // All three items were created just above, two of them renamed from their field names.
    for (const char* nombre : {"sCargo", "sAbono", "fSaldo"}) {
        Motor::Elemento* e = pie.elemento(QString::fromLatin1(nombre));
        e->negrita = true;
        e->tamano = 7;
        e->alineacion = Derecha;
    }
    // The client's balance is its charge total minus its payment total, for example 500 − 350 =
    // 150.
    pie.alImprimir.append([](Motor::Banda& b, const Motor::Fila&) {
        b.fijarTexto(QStringLiteral("fSaldo"),
                     Formato(ValorNumerico(b.texto(QStringLiteral("sCargo"))) - ValorNumerico(b.texto(QStringLiteral("sAbono"))), Saldos));
    });

    PiePaginaComun(*informe, Ancho);
    // The run's date: the field the screen fills with the server's date and time.
    if (Motor::Elemento* fecha = informe->piePagina.elemento(Motor::CampoFechaInforme))
        fecha->nombre = QStringLiteral("fReportDate");
    // An empty captured date leaves the footer's own text as it is.
    informe->piePagina.alImprimir.append([fechaInforme](Motor::Banda& b, const Motor::Fila&) {
        if (!fechaInforme->isEmpty())
            b.fijarTexto(QStringLiteral("fReportDate"), *fechaInforme);
    });
    return informe;
}
