#include "reports/frmRep_DetalleMovimientos.h"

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
#include "layouts/InformesCxC.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

frmRep_DetalleMovimientos::frmRep_DetalleMovimientos(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmRep_DetalleMovimientos"));
    setWindowTitle(QStringLiteral("Detalle de Movimientos"));

    fInicial = Kit::Fecha(this, "fInicial");
    fFinal = Kit::Fecha(this, "fFinal");
    Transaccion = Kit::Lista(this, "Transaccion");
    Transaccion->setMinimumContentsLength(30);
    chkAbonos = Kit::Casilla(this, "chkAbonos", QStringLiteral("Detallar documentos abonados."));
    // The work grid of the transfer: never seen.
    vsData = Kit::GrillaDeTrabajo(this, "vsData");
    cImprimir = Kit::Boton(this, "cImprimir", QStringLiteral("Imprimir"));
    cExcel = Kit::Boton(this, "cExcel", QStringLiteral("Excel"));
    cSalida = Kit::Boton(this, "cSalida", QStringLiteral("Salida"));

    auto* campos = new QGridLayout;
    campos->addWidget(new QLabel(QStringLiteral("Fecha Inicial:"), this), 0, 0, Qt::AlignRight);
    campos->addWidget(fInicial, 0, 1, Qt::AlignLeft);
    campos->addWidget(new QLabel(QStringLiteral("Fecha Final:"), this), 1, 0, Qt::AlignRight);
    campos->addWidget(fFinal, 1, 1, Qt::AlignLeft);
    campos->addWidget(new QLabel(QStringLiteral("Transaccion:"), this), 2, 0, Qt::AlignRight);
    campos->addWidget(Transaccion, 2, 1, Qt::AlignLeft);
    campos->addWidget(chkAbonos, 3, 1, Qt::AlignLeft);
    campos->setColumnStretch(1, 1);
    QHBoxLayout* botones = Kit::FilaDeBotones({cImprimir, cExcel, cSalida});
    auto* capa = new QVBoxLayout(this);
    capa->addLayout(campos);
    capa->addStretch();
    capa->addLayout(botones);
    setTabOrder(fInicial, fFinal);
    setTabOrder(fFinal, Transaccion);
    setTabOrder(Transaccion, chkAbonos);
    setTabOrder(chkAbonos, cImprimir);
    setTabOrder(cImprimir, cExcel);
    setTabOrder(cExcel, cSalida);

    // Enter goes on to the next control and Esc back to the previous one; entering a date selects
    // its whole text.
    ConvencionTeclado::instalar(this);
    // "Imprimir" has no action.
    connect(cExcel, &QPushButton::clicked, this, &frmRep_DetalleMovimientos::Excel);
    connect(cSalida, &QPushButton::clicked, this, &QWidget::close);

    // From the first day of this workstation's month to the server's date.
    const QDate hoy = QDate::currentDate();
    fInicial->setFecha(QDate(hoy.year(), hoy.month(), 1));
    const QDateTime servidor = FechaServidor();
    if (servidor.isValid())
        fFinal->setFecha(servidor.date());
    // The transaction types; nothing chosen.
    LlenarCombo(Transaccion, QStringLiteral("Descripcion"), QStringLiteral("Codigo"),
                QStringLiteral("Exec zevRepCxCDetalleMov @Opcion=1"));
    adjustSize();
    Centrar(this);
}

bool frmRep_DetalleMovimientos::validar()
{
    if (!fInicial->fecha().isValid()) {
        MensajeError(QStringLiteral("Ingrese una fecha inicial válida"));
        fInicial->setFocus();
        return false;
    }
    if (!fFinal->fecha().isValid()) {
        MensajeError(QStringLiteral("Ingrese una fecha final válida"));
        fFinal->setFocus();
        return false;
    }
    if (fFinal->fecha() < fInicial->fecha()) {
        MensajeError(QStringLiteral("La fecha final debe ser mayor o igual a la inicial"));
        fFinal->setFocus();
        return false;
    }
    if (Transaccion->tag().isEmpty()) {
        MensajeError(QStringLiteral("Debe seleccionar una transacción"));
        Transaccion->setFocus();
        return false;
    }
    return true;
}

void frmRep_DetalleMovimientos::Excel()
{
    if (!validar())
        return;
    const bool abonos = chkAbonos->isChecked();
    const QString comando = InformesCxC::OpcionesDetalle{fInicial->fecha(), fFinal->fecha(), Transaccion->tag(), abonos}.comando();
    QSharedPointer<const TablaDatos> datos;
    // A failure has been shown; nothing is opened.
    if (!DbGateway::Operacion([&] { datos = DbGateway::Ejecutar(comando).compartir(); }) || !datos)
        return;

    // The movements as a new sheet gets them pasted: the block from the header row and column 1
    // of the work grid, cell by cell.
    vsData->vincular(*datos);
    const TablaHoja bloque = InformesCxC::HojaDetalle(*datos, abonos);
    // A workbook that cannot be written or opened has been shown.
    AbrirEnHojaCalculo(bloque, nullptr, QStringLiteral("Detalle de Movimientos"));

    vsData->setFilas(1);
}
