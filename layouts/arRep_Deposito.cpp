/*
 * One deposit-conciliation layout. The page header carries the company, the title, a
 * three-by-three grid of deposit data and the captions of the detail. Because all of this is in
 * the page header, it repeats on each page. `ColumnasDetalle` places each column's caption and
 * detail field from the `Columnas` table. The report footer sums the amount columns, found by
 * their '#' format, under their own columns.
 */
#include "layouts/arRep_Deposito.h"

#include "layouts/PartesInformes.h"
#include "layouts/motor/Informe.h"

namespace {

const QString Montos = QStringLiteral("#,##0.00");
constexpr Qt::Alignment Derecha = Qt::AlignRight | Qt::AlignVCenter;

// Left edge and width of each column of the detail, the same under the captions.
const QList<ColumnaDetalle> Columnas = {
    {"Transaccion", "Transaccion", 0, 104, ""},
    {"Numero", "Numero", 106, 48, ""},
    {"Fecha", "Fecha", 156, 54, "dd/mm/yyyy"},
    {"Cliente", "Cliente", 212, 148, ""},
    {"Efectivo", "Efectivo", 362, 58, "#,##0.00"},
    {"Cheque", "Cheques", 422, 58, "#,##0.00"},
    {"Total", "Valor", 482, 58, "#,##0.00"},
};

} // namespace

std::shared_ptr<Motor::Informe> arRep_Deposito()
{
    auto informe = std::make_shared<Motor::Informe>(QStringLiteral("arRep_Deposito"), QStringLiteral("Conciliacion de Depositos"));
    // Half an inch on every side.
    informe->margenes = QMarginsF(36, 36, 36, 36);

    // 166 points: logo and title, data rows at 70, 85 and 100, section title at 124, rules at 142
    // and 162 around the captions at 145.
    Motor::Banda& cabecera = informe->encabezadoPagina;
    cabecera.alto = 166;
    cabecera.imagen(QStringLiteral("LogCorp"), QRectF(0, 0, 60, 60));
    Motor::Elemento& empresa = cabecera.etiqueta(QStringLiteral("NomCorp"), QRectF(68, 0, 472, 16));
    empresa.negrita = true;
    empresa.tamano = 12;
    Motor::Elemento& titulo = cabecera.etiqueta(QStringLiteral("lTitulo"), QRectF(68, 20, 472, 14),
                                                QStringLiteral("Conciliacion de Depositos de Recibos de Cuenta por Cobrar"));
    titulo.negrita = true;
    titulo.tamano = 10;

    // The deposit: three columns of caption and value.
    struct Dato {
        const char* caption;
        const char* campo;
        const char* formato;
    };
    // The first index is the column and the second the row.
    const Dato datos[3][3] = {
        {{" Numero Interno:", "IdTabla", ""}, {"Banco:", "Banco", ""}, {"Cuenta:", "Cuenta", ""}},
        {{"Boleta:", "Boleta", ""}, {"Fecha:", "FechaBoleta", "dd-mmm-yyyy"}, {"Moneda:", "Moneda", ""}},
        {{" Total Efectivo:", "vEfectivo", "#,##0.00"}, {"Total Cheques:", "vCheques", "#,##0.00"}, {" Total Deposito:", "vTotal", "#,##0.00"}},
    };
    // Each column: where it starts and how wide its captions are; the values fill the rest.
    const qreal izquierdas[] = {0, 210, 390, 540};
    // The caption widths of the three columns; `izquierdas` has a fourth entry, the right edge
    // 540, so each value can end four points before the next column.
    const qreal captions[] = {84, 50, 84};
    // For example, c = 1, f = 2: row at 100, caption at 210 and 50 wide, value from 262 to 386,
    // width 124.
    for (int c = 0; c < 3; ++c)
        for (int f = 0; f < 3; ++f) {
            const Dato& d = datos[c][f];
            const qreal arriba = 70 + f * 15;
            Motor::Elemento& caption = cabecera.etiqueta(QStringLiteral("lDato%1%2").arg(c).arg(f),
                                                         QRectF(izquierdas[c], arriba, captions[c], 13), QString::fromUtf8(d.caption));
            caption.negrita = true;
            const qreal x = izquierdas[c] + captions[c] + 2;
            Motor::Elemento& valor = cabecera.campo(QString::fromLatin1(d.campo), QRectF(x, arriba, izquierdas[c + 1] - x - 4, 13),
                                                    QString::fromLatin1(d.formato));
            // The third column holds the totals, so its values align right.
            if (c == 2)
                valor.alineacion = Derecha;
        }
    Motor::Elemento& detalleTitulo = cabecera.etiqueta(QStringLiteral("lDetalle"), QRectF(0, 124, 540, 14),
                                                       QStringLiteral("DETALLE DE DOCUMENTOS"));
    detalleTitulo.negrita = true;
    detalleTitulo.alineacion = Qt::AlignCenter;
    cabecera.linea(QRectF(0, 142, 540, 0));
    Motor::Banda& detalle = informe->detalle;
    detalle.alto = 14;
    // Captions at 145, between the rules at 142 and 162.
    ColumnasDetalle(cabecera, 145, detalle, Columnas);
    cabecera.linea(QRectF(0, 162, 540, 0));
    // Lines alternate white and light grey, the first one white.
    LineasAlternas(*informe);

    Motor::Banda& totales = informe->pieInforme;
    totales.alto = 24;
    // The rule covers the three amount columns, 362 to 540.
    totales.linea(QRectF(362, 2, 178, 0));
    Motor::Elemento& totalTitulo = totales.etiqueta(QStringLiteral("lTotales"), QRectF(212, 5, 148, 14), QStringLiteral("TOTALES"));
    totalTitulo.negrita = true;
    totalTitulo.alineacion = Derecha;
    // Only Efectivo, Cheques and Valor have a '#' format, so only they get a grand total.
    for (const ColumnaDetalle& c : Columnas)
        if (*c.formato == '#') {
            Motor::Elemento& suma = totales.suma(QString::fromLatin1(c.campo), QRectF(c.izquierda, 5, c.ancho, 14), Montos,
                                                 Motor::Ambito::Informe);
            suma.negrita = true;
            suma.alineacion = Derecha;
        }

    PiePaginaComun(*informe, 540);
    return informe;
}
