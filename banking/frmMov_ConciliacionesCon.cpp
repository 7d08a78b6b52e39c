#include "banking/frmMov_ConciliacionesCon.h"

#include "app/AppState.h"
#include "banking/frmMov_ConciliacionesFiltro.h"
#include "banking/frmMov_CxCDepositosData.h"
#include "data/ComandosConciliacion.h"
#include "data/DbGateway.h"
#include "data/Formato.h"
#include "kit/Constructores.h"
#include "kit/Controles.h"
#include "kit/Grilla.h"
#include "kit/Operacion.h"
#include "kit/Pantallas.h"
#include "kit/RutinasPantalla.h"

#include <QLabel>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

// A list of bank deposits. The "F" button opens frmMov_ConciliacionesFiltro, which writes a list
// command into the hidden fSql and calls GetMovBan to fill the grid. "C" or a double click and "I"
// take the selected row's internal number and ask the server through PuedeSeguir, with "31" or
// "32". If it passes, they open frmMov_CxCDepositosData or print the report. When the conciliation
// window is destroyed, the list is refilled from fSql, and a confirmed deposit has its report
// printed. QPointers track both child windows and read null once these are deleted.
frmMov_ConciliacionesCon::frmMov_ConciliacionesCon(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmMov_ConciliacionesCon"));
    setWindowTitle(QStringLiteral("Conciliacion de Depositos"));
    // The keys given here ("F", "C", "I", "S") are the strings Boton receives.
    Toolbar1 = new BarraHerramientas(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->agregarBoton(QStringLiteral("F"), QStringLiteral("Filtro"), QStringLiteral("Elegir la cuenta, las fechas y el estado"));
    Toolbar1->agregarBoton(QStringLiteral("C"), QStringLiteral("Conciliar"), QStringLiteral("Conciliar el deposito con sus recibos"));
    Toolbar1->agregarBoton(QStringLiteral("I"), QStringLiteral("Imprimir"), QStringLiteral("Reporte del deposito"));
    Toolbar1->agregarBoton(QStringLiteral("S"), QStringLiteral("Salida"), QStringLiteral("Menu Principal"));
    connect(Toolbar1, &BarraHerramientas::botonPulsado, this, &frmMov_ConciliacionesCon::Boton);

    // Col::IdInterno is 1, so the data columns are addressed from 1 in the order of these headers.
    vsData = Kit::NuevaGrilla(this, "vsData",
                              {QStringLiteral("IdInterno"), QStringLiteral("Transaccion"), QStringLiteral("Banco"), QStringLiteral("Cuenta"),
                               QStringLiteral("Numero"), QStringLiteral("Fecha"), QStringLiteral("Moneda"), QStringLiteral("Valor"),
                               QStringLiteral("Usuario"), QStringLiteral("Conciliado")},
                              {}, {Col::Valor});
    // Only rows from 1 on start a conciliation; a double click on row 0 does nothing.
    connect(vsData, &Grilla::dobleClic, this, [this](int fila, int) {
        if (fila >= 1)
            conciliar();
    });
    vsData->ajustarColumnas();
    // fSql is never shown; it only carries the filter's command between the filter window and
    // later refills.
    fSql = Kit::Etiqueta(this, "fSql");
    fSql->setVisible(false);

    // The grid fills the window whatever its size.
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(4, 4, 4, 4);
    capa->addWidget(Toolbar1);
    capa->addWidget(vsData, 1);
    resize(940, 480);
    Centrar(this);
}

void frmMov_ConciliacionesCon::Boton(const QString& clave)
{
    if (clave == QLatin1String("F")) {
        // The filter has no parent, so it is a window of its own. Closing it when the list is
        // destroyed keeps it from outliving the list, and its delete-on-close then leaves filtro_
        // null.
        auto* filtro = new frmMov_ConciliacionesFiltro(this);
        filtro_ = filtro;
        connect(this, &QObject::destroyed, filtro, &QWidget::close);
        AbrirEncadenada(this, filtro);
    } else if (clave == QLatin1String("C")) {
        conciliar();
    } else if (clave == QLatin1String("I")) {
        imprimir();
    } else if (clave == QLatin1String("S")) {
        close();
    }
}

void frmMov_ConciliacionesCon::GetMovBan()
{
    // The grid is cleared first, so before any filter has run the list simply stays empty.
    vsData->limpiar();
    if (fSql->text().isEmpty())
        return;
    DbGateway::Operacion([&] {
        Resultado r = DbGateway::Ejecutar(fSql->text());
        // Each result row becomes one grid row. IdTabla goes into the IdInterno column, which
        // conciliar and imprimir read back.
        while (!r.fin()) {
            // An account or bank the movement names but the catalogs lack shows as "Error".
            auto oError = [&r](const QString& columna) {
                return r.esNulo(columna) ? QStringLiteral("Error") : r.textoONulo(columna);
            };
            vsData->agregarFila({r.textoONulo(QStringLiteral("IdTabla")), r.textoONulo(QStringLiteral("Transaccion")),
                                 oError(QStringLiteral("Banco")), oError(QStringLiteral("Cuenta")),
                                 r.textoONulo(QStringLiteral("Numero")),
                                 Formato(r.valor(QStringLiteral("Fecha")), Formatos::Fecha), r.textoONulo(QStringLiteral("Moneda")),
                                 Formato(r.numero(QStringLiteral("Valor")), Formatos::Montos),
                                 r.textoONulo(QStringLiteral("IdUsuarioCrea")), r.textoONulo(QStringLiteral("Conciliado"))});
            r.siguiente();
        }
    });
    // Columns are resized after all rows are in, even when the command failed and the grid is
    // empty.
    vsData->ajustarColumnas();
}

bool frmMov_ConciliacionesCon::PuedeSeguir(const QString& opcion, const QString& deposito)
{
    QString error;
    // A failed command makes PuedeSeguir return false without its own message.
    const bool leido = DbGateway::Operacion([&] {
        Resultado r = DbGateway::Ejecutar(ComandosConciliacion::Comprobar(opcion, deposito));
        // No rows, or a row whose "Error" column is empty, both count as passing; any other text
        // blocks and is shown.
        error = r.fin() ? QString() : r.textoONulo(QStringLiteral("Error"));
    });
    if (!leido)
        return false;
    if (error.isEmpty())
        return true;
    MensajeError(error);
    return false;
}

void frmMov_ConciliacionesCon::conciliar()
{
    if (!vsData->haySeleccion())
        return;
    // The internal number of the selected deposit is what the server check, the conciliation
    // window and the report all use.
    const QString deposito = vsData->texto(vsData->filaActual(), Col::IdInterno);
    if (!PuedeSeguir(QStringLiteral("31"), deposito))
        return;
    // The conciliation window has no parent and deletes itself on close, which is what fires the
    // destroyed signal used below.
    auto* pantalla = new frmMov_CxCDepositosData;
    pantalla->tNumero->setText(deposito);
    conciliacion_ = pantalla;
    // Closing it gives the list back, refilled with the same filter; a deposit just conciliated
    // has its report shown then, over the list.
    auto imprimir = std::make_shared<QString>();
    // The shared string receives the number that confirmado carries, and both lambdas share it
    // after this method returns. Because this connection exists, Confirmar emits instead of
    // printing by itself.
    connect(pantalla, &frmMov_CxCDepositosData::confirmado, this, [imprimir](const QString& d) { *imprimir = d; });
    // The list is refilled only if it is still shown, reusing the command in fSql.
    connect(pantalla, &QObject::destroyed, this, [this, imprimir] {
        if (isVisible())
            GetMovBan();
        // The report is deferred to the next event-loop turn, with the number copied, so it opens
        // after the destroyed handling has finished.
        if (!imprimir->isEmpty())
            QTimer::singleShot(0, this, [d = *imprimir] { PrintDepositReport(d); });
    });
    // Closing the conciliation when the list is destroyed keeps it from outliving the list.
    connect(this, &QObject::destroyed, pantalla, &QWidget::close);
    AbrirEncadenada(this, pantalla);
}

void frmMov_ConciliacionesCon::imprimir()
{
    if (!vsData->haySeleccion())
        return;
    const QString deposito = vsData->texto(vsData->filaActual(), Col::IdInterno);
    // "32" is the server's check before printing, so a deposit the server refuses is not printed.
    if (!PuedeSeguir(QStringLiteral("32"), deposito))
        return;
    PrintDepositReport(deposito);
}

// Each accessor returns null once its window has been deleted, because the QPointer clears itself.
frmMov_ConciliacionesFiltro* frmMov_ConciliacionesCon::filtro() const { return filtro_.data(); }

frmMov_CxCDepositosData* frmMov_ConciliacionesCon::conciliacion() const { return conciliacion_.data(); }
