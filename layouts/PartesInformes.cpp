#include "layouts/PartesInformes.h"

#include "layouts/motor/Informe.h"

#include <memory>

void PiePaginaComun(Motor::Informe& informe, qreal ancho)
{
    Motor::Banda& pie = informe.piePagina;
    pie.alto = 34;
    pie.linea(QRectF(0, 2, ancho, 0));
    pie.imagen(QStringLiteral("LogCorp"), QRectF(0, 6, 24, 24));
    pie.etiqueta(QStringLiteral("lDerechos"), QRectF(30, 6, 300, 11),
                 QStringLiteral("BrevaluxionCobros · Cuentas por Cobrar · Todos los derechos reservados")).tamano = 6.5;
    pie.etiqueta(QStringLiteral("lUsuario"), QRectF(30, 18, 150, 11)).tamano = 6.5;
    pie.campo(Motor::CampoFechaInforme, QRectF(180, 18, 150, 11), QStringLiteral("dd-MMM-yyyy   HH:MM:SS")).tamano = 6.5;
    Motor::Elemento& pagina = pie.pagina(QRectF(ancho - 160, 6, 160, 11));
    pagina.tamano = 6.5;
    pagina.alineacion = Qt::AlignRight | Qt::AlignVCenter;
}

void EncabezadoCobros(Motor::Banda& banda, const QString& titulo, bool moneda, qreal ancho)
{
    banda.alto = 70;
    banda.imagen(QStringLiteral("LogCorp"), QRectF(0, 0, 54, 54));
    Motor::Elemento& empresa = banda.etiqueta(QStringLiteral("NomCorp"), QRectF(62, 0, ancho - 62, 16));
    empresa.negrita = true;
    empresa.tamano = 12;
    Motor::Elemento& reporte = banda.etiqueta(QStringLiteral("lReporte"), QRectF(62, 18, ancho - 62, 14), titulo);
    reporte.negrita = true;
    reporte.tamano = 10;
    banda.etiqueta(QStringLiteral("lFecha"), QRectF(62, 36, 40, 12), QStringLiteral("Fecha:")).negrita = true;
    banda.etiqueta(QStringLiteral("Fecha"), QRectF(104, 36, 120, 12));
    if (moneda) {
        banda.etiqueta(QStringLiteral("Moneda"), QRectF(230, 36, ancho - 230, 12));
    }
}

void LineasAlternas(Motor::Informe& informe)
{
    auto blanca = std::make_shared<bool>(false);
    informe.alIniciar.append([blanca](Motor::Informe&) { *blanca = false; });
    informe.detalle.alImprimir.append([blanca](Motor::Banda& b, const Motor::Fila&) {
        // White after silver (and for the first line), silver after white.
        *blanca = !*blanca;
        b.fondo = *blanca ? QColor(Qt::white) : QColor(0xC0, 0xC0, 0xC0);
    });
}
