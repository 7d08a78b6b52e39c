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

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The sheet's columns without the paid documents: A the client's code and H its NIT kept as
// typed (leading zeros), J to L the amounts.
constexpr int ColCliente = 0;
constexpr int ColNit = 7;
constexpr int ColValor = 9;
constexpr int ColSaldo = 11;

// The report command: the blank before the first comma belongs to it.
QString ComandoDetalle(const QDate& inicial, const QDate& final_, const QString& transaccion, bool abonos)
{
    return ComandoSql(QStringLiteral("Exec zevRepCxCDetalleMov @Opcion=2 "), QStringLiteral(","))
        .fecha("fInicial", inicial)
        .fecha("fFinal", final_)
        .texto("Transaccion", transaccion)
        .numero("Detalle", abonos ? 1 : 0);
}

bool EsFecha(const QVariant& v) { return v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate; }

} // namespace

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
    const QString comando = ComandoDetalle(fInicial->fecha(), fFinal->fecha(), Transaccion->tag(), abonos);
    QSharedPointer<const TablaDatos> datos;
    // A failure has been shown; nothing is opened.
    if (!DbGateway::Operacion([&] { datos = DbGateway::Ejecutar(comando).compartir(); }) || !datos)
        return;

    // The movements into the work grid: dates written so that the spreadsheet reads them as dates.
    QList<int> fechas;
    for (int c = 0; c < datos->columnas.size(); ++c)
        for (const QVector<QVariant>& fila : datos->filas)
            if (EsFecha(fila.value(c))) {
                fechas << c;
                break;
            }
    for (int c = 0; c < qMax(vsData->columnas(), int(datos->columnas.size()) + 1); ++c)
        vsData->setFormatoColumna(c, QString());
    for (int c : fechas)
        vsData->setFormatoColumna(c + 1, Formatos::FechaComando);
    vsData->vincular(*datos);

    // The block from the header row and column 1 to the last row and column, as a new sheet
    // gets it pasted: cell by cell, so a description holding a tab or a line break stays in its
    // cell.
    TablaHoja bloque;
    const int ultimaColumna = vsData->columnas() - 1;
    for (int c = 1; c <= ultimaColumna; ++c)
        bloque.encabezados << vsData->texto(0, c);
    for (int f = 1; f < vsData->filas(); ++f) {
        QVector<QVariant> fila;
        fila.reserve(ultimaColumna);
        for (int c = 1; c <= ultimaColumna; ++c) {
            const QString texto = vsData->texto(f, c);
            if (fechas.contains(c - 1)) {
                const QDate d = QDate::fromString(texto, Qt::ISODate);
                fila << (d.isValid() ? QVariant(d) : QVariant());
            } else {
                fila << QVariant(texto);
            }
        }
        bloque.filas << fila;
    }
    if (!abonos) {
        bloque.setFormato(ColCliente, QStringLiteral("@"));
        bloque.setFormato(ColNit, QStringLiteral("@"));
        for (int c = ColValor; c <= ColSaldo; ++c)
            bloque.setFormato(c, QStringLiteral("#,##0.00"));
    }
    // A workbook that cannot be written or opened has been shown.
    AbrirEnHojaCalculo(bloque, nullptr, QStringLiteral("Detalle de Movimientos"));

    vsData->setFilas(1);
}
