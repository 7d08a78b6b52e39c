#pragma once
// The aging report of the big company (bench/EmpresaGrande.h) as the aging screen asks for it and
// sets up its printed layout (type 1): the command, and the layout's labels and logo.
#include "EmpresaGrande.h"

#include "layouts/arRep_Antiguedad.h"
#include "layouts/motor/Informe.h"

#include <QColor>
#include <QImage>
#include <memory>

// The command of type 1, every age and both balance kinds, in quetzales; `exporta`: "S" printed,
// "E" the grid export.
inline QString ComandoAntiguedad(const QString& exporta)
{
    return QStringLiteral("EXEC zevAntiguedad @FECHA='%1',@CLIENTE_INICIAL='',@CLIENTE_FINAL='',@MONEDA='GTQ',@REPORTE=3,"
                          "@JURIDICO=0,@OPSELECT='C',@D0=1,@D30=1,@D60=1,@D90=1,@D120=1,@Exporta='%2',@TipoReporte=1,@Interno=1")
        .arg(EmpresaGrande::Corte().toString(QStringLiteral("yyyy-MM-dd")), exporta);
}

// The printed layout with the labels and logo the screen gives it; its data source is the
// caller's to set.
inline std::shared_ptr<Motor::Informe> ReporteAntiguedad()
{
    std::shared_ptr<Motor::Informe> inf = arRep_Antiguedad();
    const QString corte = EmpresaGrande::Corte().toString(QStringLiteral("dd-MMM-yyyy")).toUpper();
    inf->fijarTexto(QStringLiteral("Opciones"), QStringLiteral("Opciones: [Saldo Corriente] [Saldo a Favor] [0] [30] [60] [90] [120] "));
    inf->fijarTexto(QStringLiteral("NomCorp"), QStringLiteral("Distribuidora de Prueba, S.A."));
    inf->fijarTexto(QStringLiteral("lTipo"), QStringLiteral("MONEDA:   GTQ-Quetzales"));
    inf->fijarTexto(QStringLiteral("lRangos"), QStringLiteral("AL: ") + corte);
    inf->fijarTexto(QStringLiteral("lTotal"), QStringLiteral("GRAN TOTAL AL ") + corte);
    inf->fijarTexto(QStringLiteral("lUsuario"), QStringLiteral("gerente"));
    QImage logo(120, 100, QImage::Format_RGB32);
    logo.fill(QColor(20, 60, 160));
    inf->fijarImagen(QStringLiteral("LogCorp"), logo);
    return inf;
}
