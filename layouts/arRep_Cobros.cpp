/*
 * Three collection layouts that share one setup: `Nuevo` sets half-inch margins,
 * `EncabezadoCobros` draws the report header, and `PiePaginaComun` draws the page footer for the
 * layout's width. That width is 540 points on a portrait letter page and 720 on a landscape one.
 * The confirmed-payments layout groups by client and sums the amounts per client and for the whole
 * report. The calls layout has no groups; each row's outcome text is set at print time by
 * `ResultadoDeLlamada` from a hidden item that holds the code. The messenger layout draws its
 * captions and detail fields from one local column table.
 */
#include "layouts/arRep_Cobros.h"

#include "layouts/PartesInformes.h"
#include "layouts/motor/Informe.h"

namespace {

constexpr Qt::Alignment Derecha = Qt::AlignRight | Qt::AlignVCenter;
const QString Montos = QStringLiteral("#,##0.00");

// Only the name, title and margins; each layout sets its own orientation and bands.
std::shared_ptr<Motor::Informe> Nuevo(const char* nombre, const QString& titulo)
{
    auto informe = std::make_shared<Motor::Informe>(QString::fromLatin1(nombre), titulo);
    // Half an inch on every side.
    informe->margenes = QMarginsF(36, 36, 36, 36);
    return informe;
}

Motor::Elemento& Titulo(Motor::Banda& b, const QString& nombre, const QRectF& caja, const QString& texto)
{
    Motor::Elemento& e = b.etiqueta(nombre, caja, texto);
    e.negrita = true;
    return e;
}

} // namespace

// Blanks and case are ignored: " B " matches "b". Any other code is returned as given, untrimmed.
QString ResultadoDeLlamada(const QString& codigo)
{
    const QString c = codigo.trimmed().toLower();
    if (c == QLatin1String("a"))
        return QStringLiteral("a.- No se logro contactar al cliente");
    if (c == QLatin1String("b"))
        return QStringLiteral("b.- Cliente pidio que se le llamara en la fecha de seguimiento");
    if (c == QLatin1String("c"))
        return QStringLiteral("c.- Cliente confirma pago para la fecha de seguimiento");
    return codigo;
}

std::shared_ptr<Motor::Informe> arRep_CobrosConfirmados()
{
    auto informe = Nuevo("arRep_CobrosConfirmados", QStringLiteral("Reporte de Cobros Confirmados"));
    EncabezadoCobros(informe->encabezadoInforme, QStringLiteral("REPORDE DE COBROS CONFIRMADOS"), true, 540);

    // Grouped on IDCLIENTE: client id and name at 4, captions at 19, rule at 32 of a 34-point
    // header.
    Motor::Grupo& clientes = informe->agregarGrupo(QStringLiteral("IDCLIENTE"), QStringLiteral("ghClientes"), 34,
                                                   QStringLiteral("gfClientes"), 20);
    Motor::Banda& cabeza = clientes.encabezado;
    cabeza.campo(QStringLiteral("IDCLIENTE"), QRectF(0, 4, 50, 13)).negrita = true;
    cabeza.campo(QStringLiteral("NOMBRE"), QRectF(52, 4, 488, 13)).negrita = true;
    Titulo(cabeza, QStringLiteral("lFechaConfirma"), QRectF(0, 19, 120, 12), QStringLiteral("FECHA CONFIRMA")).tamano = 7;
    Titulo(cabeza, QStringLiteral("lCobrador"), QRectF(122, 19, 70, 12), QStringLiteral("COBRADOR")).tamano = 7;
    Titulo(cabeza, QStringLiteral("lNotas"), QRectF(194, 19, 266, 12), QStringLiteral("NOTAS")).tamano = 7;
    Motor::Elemento& monto = Titulo(cabeza, QStringLiteral("lMonto"), QRectF(462, 19, 78, 12), QStringLiteral("MONTO"));
    monto.tamano = 7;
    monto.alineacion = Derecha;
    cabeza.linea(QRectF(0, 32, 540, 0));

    Motor::Banda& detalle = informe->detalle;
    detalle.alto = 13;
    detalle.campo(QStringLiteral("FECHA"), QRectF(0, 0, 120, 13), QStringLiteral("dd-MMM-yyyy HH:MM:SS AMPM"));
    detalle.campo(QStringLiteral("IDUSUARIO"), QRectF(122, 0, 70, 13));
    // Long notes wrap inside their 266-point column.
    detalle.campo(QStringLiteral("NOTAS"), QRectF(194, 0, 266, 13)).ajustar = true;
    detalle.campo(QStringLiteral("MONTO"), QRectF(462, 0, 78, 13), Montos).alineacion = Derecha;
    LineasAlternas(*informe);

    Motor::Banda& pieCliente = clientes.pie;
    pieCliente.linea(QRectF(462, 1, 78, 0));
    // No scope is given here, unlike the grand total, which asks for `Ambito::Informe`.
    Motor::Elemento& total = pieCliente.suma(QStringLiteral("MONTO"), QRectF(462, 3, 78, 13), Montos);
    total.negrita = true;
    total.alineacion = Derecha;

    Motor::Banda& fin = informe->pieInforme;
    fin.alto = 22;
    // The rule runs from 380 to 540, above the caption's end and the grand total.
    fin.linea(QRectF(380, 2, 160, 0));
    Titulo(fin, QStringLiteral("lTotal"), QRectF(300, 5, 160, 13), QStringLiteral("TOTAL CONFIRMADO")).alineacion = Derecha;
    Motor::Elemento& general = fin.suma(QStringLiteral("MONTO"), QRectF(462, 5, 78, 13), Montos, Motor::Ambito::Informe);
    general.negrita = true;
    general.alineacion = Derecha;
    PiePaginaComun(*informe, 540);
    return informe;
}

std::shared_ptr<Motor::Informe> arRep_Llamadas()
{
    auto informe = Nuevo("arRep_Llamadas", QStringLiteral("Llamadas"));
    EncabezadoCobros(informe->encabezadoInforme, QStringLiteral("REPORDE DE LLAMADAS"), false, 540);

    // The captions are in the page header, so they repeat on every page; there is no group.
    Motor::Banda& cabeza = informe->encabezadoPagina;
    cabeza.alto = 30;
    Titulo(cabeza, QStringLiteral("lCliente"), QRectF(0, 2, 200, 12), QStringLiteral("CLIENTE"));
    Titulo(cabeza, QStringLiteral("lResultado"), QRectF(204, 2, 256, 12), QStringLiteral("RESULTADO DE LLAMADA"));
    Titulo(cabeza, QStringLiteral("lCobrador"), QRectF(462, 2, 78, 12), QStringLiteral("COBRADOR"));
    Titulo(cabeza, QStringLiteral("lNotas"), QRectF(12, 15, 300, 12), QStringLiteral("NOTAS"));
    cabeza.linea(QRectF(0, 28, 540, 0));

    Motor::Banda& detalle = informe->detalle;
    // Two rows per call: client, outcome and collector at 1, the wrapped notes at 14.
    detalle.alto = 28;
    detalle.campo(QStringLiteral("Cliente"), QRectF(0, 1, 200, 13));
    // An empty label that the print callback fills for each call.
    detalle.etiqueta(QStringLiteral("Resultado"), QRectF(204, 1, 256, 13));
    detalle.campo(QStringLiteral("IdUsuario"), QRectF(462, 1, 60, 13));
    // The outcome code itself, kept to write its text out.
    Motor::Elemento& codigo = detalle.campo(QStringLiteral("RESULTADO"), QRectF(524, 1, 16, 13));
    codigo.nombre = QStringLiteral("Res");
    codigo.visible = false;
    detalle.campo(QStringLiteral("Notas"), QRectF(12, 14, 528, 13)).ajustar = true;
    // Reads the code of the current row and writes its full text into "Resultado"; it relies on
    // both items existing in this band.
    detalle.alImprimir.append([](Motor::Banda& b, const Motor::Fila&) {
        b.fijarTexto(QStringLiteral("Resultado"), ResultadoDeLlamada(b.texto(QStringLiteral("Res"))));
    });
    LineasAlternas(*informe);
    PiePaginaComun(*informe, 540);
    return informe;
}

std::shared_ptr<Motor::Informe> arRep_RutaMensajeros()
{
    auto informe = Nuevo("arRep_RutaMensajeros", QStringLiteral("Ruta Mensajeros"));
    informe->orientacion = QPageLayout::Landscape;
    // Landscape letter less half an inch each side: 792 − 72.
    const qreal ancho = 720;
    EncabezadoCobros(informe->encabezadoInforme, QStringLiteral("RUTA DE MENSAJERO"), true, ancho);

    struct Columna {
        const char* titulo;
        const char* campo;
        qreal izquierda;
        qreal ancho;
    };
    const Columna columnas[] = {{"CLIENTE", "NOMBRE", 0, 150},          {"DIRECCION", "DIRECCION", 152, 170},
                                {"TELEFONO", "TELEFONO", 324, 70},       {"ENCARGADO DE PAGOS", "PAGOS", 396, 110},
                                {"MONTO", "MONTO", 508, 66},             {"NOTAS", "NOTAS", 580, 140}};
    Motor::Banda& cabeza = informe->encabezadoPagina;
    cabeza.alto = 18;
    Motor::Banda& detalle = informe->detalle;
    detalle.alto = 13;
    // Each column adds a caption and a detail field at the same left edge and width.
    for (const Columna& c : columnas) {
        const bool monto = QLatin1String(c.campo) == QLatin1String("MONTO");
        // Captions are named "l" plus the field (lMONTO).
        Motor::Elemento& t = Titulo(cabeza, QStringLiteral("l%1").arg(QString::fromLatin1(c.campo)), QRectF(c.izquierda, 2, c.ancho, 12),
                                    QString::fromLatin1(c.titulo));
        // Only MONTO gets the amount format; every other field is plain text.
        Motor::Elemento& e = detalle.campo(QString::fromLatin1(c.campo), QRectF(c.izquierda, 0, c.ancho, 13), monto ? Montos : QString());
        if (monto) {
            t.alineacion = Derecha;
            e.alineacion = Derecha;
        } else {
            // Names, addresses and notes go on in further lines rather than being cut.
            e.ajustar = true;
        }
    }
    cabeza.linea(QRectF(0, 16, ancho, 0));
    LineasAlternas(*informe);
    PiePaginaComun(*informe, ancho);
    return informe;
}
