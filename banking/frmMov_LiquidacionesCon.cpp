/*
 * Lists the dispatches of the distribution centre the user picks and opens one for liquidation.
 * Choosing a centre fills the grid from the dispatch command for that centre. Enter or a
 * double-click on a row opens a frmMov_LiquidacionesData window with the dispatch number in its
 * Tag, chained over this window and closed along with it; documents_ follows that window while it
 * exists.
 */
#include "banking/frmMov_LiquidacionesCon.h"

#include "app/AppState.h"
#include "banking/frmMov_LiquidacionesData.h"
#include "data/ComandoSql.h"
#include "data/Rutinas.h"
#include "kit/ComboMultiple.h"
#include "kit/Constructores.h"
#include "kit/Controles.h"
#include "kit/Grilla.h"
#include "kit/Listas.h"
#include "kit/Pantallas.h"
#include "kit/Teclado.h"
#include "kit/zCommon.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// "Exec zevGetDespachos @Opcion='01', @IdCD=1"
QString DespachosDelCentro(const QString& centro)
{
    // The centre's tag goes in as the numeric parameter IdCD, separated from the command by ", ".
    return ComandoSql(QStringLiteral("Exec zevGetDespachos @Opcion='01'"), QStringLiteral(", ")).numero("IdCD", ValorNumerico(centro));
}

} // namespace

frmMov_LiquidacionesCon::frmMov_LiquidacionesCon(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmMov_LiquidacionesCon"));
    setWindowTitle(QStringLiteral("Liquidacion de Despachos"));
    Toolbar1 = new BarraHerramientas(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->agregarBoton(QStringLiteral("S"), QStringLiteral("Salida"), QStringLiteral("Menu Principal"), DibujarAccion(Accion::Regresar));
    connect(Toolbar1, &BarraHerramientas::botonPulsado, this, [this](const QString& clave) {
        if (clave == QLatin1String("S"))
            close();
    });
    Label1 = Kit::Etiqueta(this, "Label1", QStringLiteral(" CD:"));
    idCD = Kit::Lista(this, "idCD");
    idCD->setMinimumContentsLength(30);
    Label1->setBuddy(idCD);
    vsData = Kit::NuevaGrilla(this, "vsData",
                              {QStringLiteral("Despacho"), QStringLiteral("Fecha"), QStringLiteral("Piloto"), QStringLiteral("Vehiculo")});
    vsData->setFormatoColumna(ColDespachos::Fecha, Formatos::Fecha);

    auto* centro = new QHBoxLayout;
    centro->addWidget(Label1);
    centro->addWidget(idCD);
    centro->addStretch();
    auto* capa = new QVBoxLayout(this);
    capa->addWidget(Toolbar1);
    capa->addLayout(centro);
    capa->addWidget(vsData, 1);
    setTabOrder(idCD, vsData);

    // Enter in the centre goes on to the dispatches; in the grid it opens the dispatch.
    auto* teclado = ConvencionTeclado::instalar(this);
    // The keyboard convention leaves the grid alone, so Enter in the grid reaches this window's
    // event filter instead.
    teclado->excluir(vsData);
    vsData->installEventFilter(this);
    connect(idCD, &ComboMultiple::elegido, this, &frmMov_LiquidacionesCon::LlenarDespachos);
    connect(vsData, &Grilla::dobleClic, this, [this](int fila, int) {
        if (fila >= 1)
            AbrirDespacho();
    });

    // Load: the centres, none chosen, and a grid with its header only.
    LlenarCombo(idCD, QStringLiteral("CentroDespacho"), QStringLiteral("idCD"), QStringLiteral("zevGetDespachosCD @Opcion='05'"));
    vsData->limpiar();
    vsData->ajustarColumnas();
    resize(720, 460);
    Centrar(this);
}

bool frmMov_LiquidacionesCon::eventFilter(QObject* objeto, QEvent* evento)
{
    // Return and Enter on the grid open the dispatch and are consumed; every other event goes on
    // as usual.
    if (objeto == vsData && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            AbrirDespacho();
            return true;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

void frmMov_LiquidacionesCon::LlenarDespachos()
{
    // Runs on each centre choice and replaces the grid's rows with that centre's dispatches,
    // showing FECHA with the date format.
    LlenarGrilla(vsData, DespachosDelCentro(idCD->tag()),
                 {Campo::Texto(ColDespachos::Despacho, "NUMERO"), Campo::Valor(ColDespachos::Fecha, "FECHA", Formatos::Fecha),
                  Campo::Texto(ColDespachos::Piloto, "PILOTO"), Campo::Texto(ColDespachos::Vehiculo, "VEHICULO")});
}

void frmMov_LiquidacionesCon::AbrirDespacho()
{
    // Nothing opens without a selected row.
    if (!vsData->haySeleccion())
        return;
    auto* documentos = new frmMov_LiquidacionesData;
    // The documents screen receives the dispatch number of the current row as its Tag.
    documentos->Tag = vsData->texto(vsData->filaActual(), ColDespachos::Despacho);
    documentos_ = documentos;
    // The documents go with the list.
    connect(this, &QObject::destroyed, documentos, &QWidget::close);
    AbrirEncadenada(this, documentos);
}

// Null once the documents window has been destroyed.
frmMov_LiquidacionesData* frmMov_LiquidacionesCon::documentos() const { return documentos_.data(); }
