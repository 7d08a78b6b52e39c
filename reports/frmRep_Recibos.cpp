/*
 * Collects a date range, a currency and a report type, then previews the receipts report or writes
 * it as a workbook through the hidden grid vsData. Both paths check the dates with ValidarFechas
 * and read the screen through Opciones, whose comando() gives the workbook query. Types 1 to 3
 * print through InformesCxC::InformeRecibos, while type 4, every currency, can only be exported.
 * ExportarExcel asks for the file first and runs the query only after that.
 */
#include "reports/frmRep_Recibos.h"

#include "app/AppState.h"
#include "data/ComandoSql.h"
#include "data/DbGateway.h"
#include "kit/ComboMultiple.h"
#include "kit/Constructores.h"
#include "kit/Consultas.h"
#include "kit/Controles.h"
#include "kit/Grilla.h"
#include "kit/Libros.h"
#include "kit/Listas.h"
#include "kit/Operacion.h"
#include "kit/Pantallas.h"
#include "kit/RutinasPantalla.h"
#include "kit/Teclado.h"
#include "kit/zCommon.h"
#include "layouts/InformesCxC.h"
#include "layouts/motor/Informe.h"
#include "layouts/vista/VistaPrevia.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

frmRep_Recibos::frmRep_Recibos(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmRep_Recibos"));
    setWindowTitle(QStringLiteral("Reporte de Recibos"));

    fInicial = Kit::Fecha(this, "fInicial");
    fFinal = Kit::Fecha(this, "fFinal");
    IdMoneda = Kit::Lista(this, "IdMoneda");
    IdMoneda->setMinimumContentsLength(20);
    Tipo = Kit::Lista(this, "Tipo");
    Tipo->setMinimumContentsLength(20);
    // The work grid of the workbook: never seen.
    vsData = Kit::GrillaDeTrabajo(this, "vsData");
    cImprimir = Kit::Boton(this, "cImprimir", QStringLiteral("Imprimir"));
    cExcel = Kit::Boton(this, "cExcel", QStringLiteral("Excel"));
    cSalida = Kit::Boton(this, "cSalida", QStringLiteral("Salida"));

    auto* campos = new QGridLayout;
    campos->addWidget(new QLabel(QStringLiteral("Fecha Inicial:"), this), 0, 0, Qt::AlignRight);
    campos->addWidget(fInicial, 0, 1, Qt::AlignLeft);
    campos->addWidget(new QLabel(QStringLiteral("Fecha Final:"), this), 1, 0, Qt::AlignRight);
    campos->addWidget(fFinal, 1, 1, Qt::AlignLeft);
    campos->addWidget(new QLabel(QStringLiteral("Moneda:"), this), 2, 0, Qt::AlignRight);
    campos->addWidget(IdMoneda, 2, 1, Qt::AlignLeft);
    campos->addWidget(new QLabel(QStringLiteral("Tipo:"), this), 3, 0, Qt::AlignRight);
    campos->addWidget(Tipo, 3, 1, Qt::AlignLeft);
    campos->setColumnStretch(1, 1);
    QHBoxLayout* botones = Kit::FilaDeBotones({cImprimir, cExcel, cSalida});
    auto* capa = new QVBoxLayout(this);
    capa->addLayout(campos);
    capa->addStretch();
    capa->addLayout(botones);

    // Enter goes on to the next control and Esc back to the previous one; entering a date selects
    // its whole text.
    ConvencionTeclado::instalar(this);
    connect(cImprimir, &QPushButton::clicked, this, &frmRep_Recibos::Imprimir);
    connect(cExcel, &QPushButton::clicked, this, &frmRep_Recibos::Excel);
    connect(cSalida, &QPushButton::clicked, this, &QWidget::close);

    // The currencies, none chosen; the month so far up to the server's date; the detailed type.
    LlenarCombo(IdMoneda, QStringLiteral("Descripcion"), QStringLiteral("IdMoneda"), QStringLiteral("Select IdMoneda, Descripcion From Monedas"));
    // The initial date is the first of the local calendar month, and the final one is the server's
    // date.
    const QDate hoy = QDate::currentDate();
    fInicial->setFecha(QDate(hoy.year(), hoy.month(), 1));
    fFinal->setFecha(FechaServidor().date());
    LimpiarCombo(Tipo);
    // Each row is text;tag, and the tag is the type number Opciones passes as tipo; the default
    // set below is row 1, Detallado.
    for (const char* tipo : {"Detallado;1", "Resumido por Fecha;2", "Resumido por Serie;3", "Detallado Multimoneda;4"})
        Tipo->agregarFila(QString::fromLatin1(tipo));
    Tipo->setTexto(QStringLiteral("Detallado"));
    Tipo->setTag(QStringLiteral("1"));
    adjustSize();
    Centrar(this);
}

// Both dates are checked before returning, so two bad dates show two messages and the focus ends
// on fFinal. The range is compared only once both dates are valid, and equal dates pass.
bool frmRep_Recibos::ValidarFechas()
{
    bool valida = true;
    if (!fInicial->fecha().isValid()) {
        MensajeError(QStringLiteral("Ingrese una fecha inicial valida"));
        fInicial->setFocus();
        valida = false;
    }
    if (!fFinal->fecha().isValid()) {
        MensajeError(QStringLiteral("Ingrese una fecha final valida"));
        fFinal->setFocus();
        valida = false;
    }
    if (!valida)
        return false;
    if (fFinal->fecha() < fInicial->fecha()) {
        MensajeError(QStringLiteral("La fecha inicial debe ser menor a la fecha final"));
        fInicial->setFocus();
        return false;
    }
    return true;
}

InformesCxC::OpcionesRecibos frmRep_Recibos::Opciones() const
{
    InformesCxC::OpcionesRecibos o;
    o.inicial = fInicial->fecha();
    o.final_ = fFinal->fecha();
    o.moneda = IdMoneda->tag();
    o.textoMoneda = IdMoneda->texto();
    // The tag of the chosen row, 1 to 4; a tag that is not a number gives 0.
    o.tipo = Tipo->tag().toInt();
    return o;
}

QString frmRep_Recibos::comando() const { return Opciones().comando(); }

void frmRep_Recibos::Imprimir()
{
    if (!ValidarFechas())
        return;
    const QString tipo = Tipo->tag();
    // Only types 1, 2 and 3 have a printed layout; anything else, type 4 among them, is stopped
    // with the report's name in the message.
    if (tipo != QLatin1String("1") && tipo != QLatin1String("2") && tipo != QLatin1String("3")) {
        // Every currency goes only to a workbook: said so rather than doing nothing.
        MensajeError(QStringLiteral("El reporte \"%1\" solo se exporta a Excel: presione Excel.").arg(Tipo->texto()));
        return;
    }
    const InformesCxC::Encabezado encabezado = EncabezadoDeLaSesion();
    std::shared_ptr<Motor::Informe> informe = InformesCxC::InformeRecibos(Opciones(), encabezado);
    // A failed command has been shown in the "Error" box and no preview opens.
    Motor::MostrarInforme(informe);
}

void frmRep_Recibos::Excel()
{
    if (ValidarFechas())
        ExportarExcel();
}

// Unlike frmRep_EstadoCuenta::Excel, the file is asked for before the query runs, so a cancelled
// dialog costs no trip to the server.
void frmRep_Recibos::ExportarExcel()
{
    vsData->limpiar();
    const QString ruta = PedirArchivoLibro(this, QStringLiteral("Reporte de Recibos"));
    if (ruta.isEmpty()) {
        MensajeError(QStringLiteral("Descarga cancelada: no se eligio ningun archivo"));
        return;
    }
    QSharedPointer<const TablaDatos> datos;
    // A failure has been shown; no file is written.
    if (!DbGateway::Operacion([&] { datos = DbGateway::Ejecutar(comando()).compartir(); }) || !datos)
        return;

    // The formats of an earlier workbook go; this type's come before the rows are written.
    const InformesCxC::FormaLibro forma = InformesCxC::FormaLibroRecibos(Tipo->tag().toInt());
    // The loop runs past both the old width and the new one. With an earlier workbook of 10
    // columns and 6 data columns now, c goes from 0 to 9. Each column gets this type's format or,
    // where forma has none, an empty one that clears the old format.
    for (int c = 0; c < std::max(vsData->columnas(), int(datos->columnas.size()) + 1); ++c)
        vsData->setFormatoColumna(c, forma.formatos.value(c));
    vsData->vincular(*datos);
    // Hidden columns are set after vincular, when the grid has the data's columns. Every column is
    // set either way, so none stays hidden from an earlier type.
    for (int c = 0; c < vsData->columnas(); ++c)
        vsData->setColumnaOculta(c, forma.ocultas.contains(c));

    QString error;
    if (!vsData->guardarLibro(ruta, &error)) {
        MensajeError(error);
        return;
    }
    MensajeInfo(QStringLiteral("Archivo generado exitosamente!"));
}
