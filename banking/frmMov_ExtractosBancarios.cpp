/*
 * Shows one bank account's statement beside its registered deposits and acts on the matching. The
 * account list and the day window feed Parear, which fills the grid from the matching command and
 * the proposals command, colours each line by its state and writes the proposed receipts beside
 * matched deposits. Importar reads a statement file, asking once per account for the columns of a
 * workbook or CSV through frmMov_ExtractosColumnas, and ends in Parear. ConciliarPropuestas runs
 * the bulk conciliation behind a cancellable progress box, while ConciliarDeposito and
 * RegistrarRecibo open screens over this one that match again when they close. The QPointer
 * members follow those open windows for the accessors.
 */
#include "banking/frmMov_ExtractosBancarios.h"

#include "app/AppState.h"
#include "banking/frmMov_ConciliacionesCon.h"
#include "banking/frmMov_CxCDepositosData.h"
#include "data/DbGateway.h"
#include "data/Formato.h"
#include "kit/ComboMultiple.h"
#include "kit/Constructores.h"
#include "kit/Dialogos.h"
#include "kit/Grilla.h"
#include "kit/Listas.h"
#include "kit/Operacion.h"
#include "kit/Pantallas.h"
#include "kit/RutinasPantalla.h"
#include "kit/Teclado.h"
#include "kit/zCommon.h"
#include "layouts/InformesCxC.h"
#include "layouts/vista/VistaPrevia.h"
#include "receipts/frmMov_Recibos.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProgressDialog>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A state's text exactly as the matching returns it, with its line colour; the table's order is
// also the legend's order.
struct EstadoLinea {
    const char* estado;
    QColor color;
};
// The deposits the bank never received first, in red; then what asks for a look, then the rest.
const EstadoLinea Estados[] = {
    {"NO LLEGO AL BANCO", QColor(0xFF, 0x80, 0x80)},
    {"DIFERENCIA", QColor(0xFF, 0xC0, 0x60)},
    {"AMBIGUO", QColor(0xFF, 0xFF, 0x80)},
    {"SIN DEPOSITO", QColor(0x80, 0xC0, 0xFF)},
    {"COINCIDE", QColor(0xA0, 0xF0, 0xA0)},
};

} // namespace

// Compares the state with each entry in turn, exactly and case-sensitively, so "coincide" in lower
// case gets no colour.
QColor frmMov_ExtractosBancarios::ColorEstado(const QString& estado)
{
    for (const EstadoLinea& e : Estados)
        if (estado == QLatin1String(e.estado))
            return e.color;
    // An invalid colour for an empty or unknown state.
    return QColor();
}

frmMov_ExtractosBancarios::frmMov_ExtractosBancarios(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmMov_ExtractosBancarios"));
    setWindowTitle(QStringLiteral("Estado de Cuenta Bancario"));
    IdBancoCuenta = Kit::Lista(this, "IdBancoCuenta");
    IdBancoCuenta->setMinimumContentsLength(36);
    // The day window takes digits only and starts at 3.
    tDias = Kit::Caja(this, "tDias", 2);
    FiltroTeclas::instalar(tDias, FiltroTeclas::Tipo::Enteros);
    tDias->setText(QStringLiteral("3"));
    btParear = Kit::Boton(this, "btParear", QStringLiteral("Parear"));
    btImportar = Kit::Boton(this, "btImportar", QStringLiteral("Importar"));
    btConciliarPropuestas = Kit::Boton(this, "btConciliarPropuestas", QStringLiteral("Conciliar propuestas"));
    btConciliar = Kit::Boton(this, "btConciliar", QStringLiteral("Conciliar Deposito"));
    btRegistrarRecibo = Kit::Boton(this, "btRegistrarRecibo", QStringLiteral("Registrar recibo"));
    btImprimir = Kit::Boton(this, "btImprimir", QStringLiteral("Imprimir"));
    btRegresar = Kit::Boton(this, "btRegresar", QStringLiteral("Salir"));
    // The titles follow the Col order, so Estado lands in column 1; row 0 is the header, which is
    // why every loop over lines starts at 1.
    vsPareo = Kit::NuevaGrilla(this, "vsPareo",
                               {QStringLiteral("Estado"), QStringLiteral("Fecha"), QStringLiteral("Referencia"), QStringLiteral("Descripcion"),
                                QStringLiteral("Valor"), QStringLiteral("IdMovimiento"), QStringLiteral("Boleta"),
                                QStringLiteral("Fecha Deposito"), QStringLiteral("Valor Deposito"), QStringLiteral("Candidatos"),
                                QStringLiteral("Recibos Propuestos"), QStringLiteral("Recibo"), QStringLiteral("IdLinea"),
                                QStringLiteral("SerieRecibo")},
                               {Col::IdLinea, Col::SerieRecibo}, {Col::Valor, Col::ValorDeposito});
    // The legend is built from the same table as the colouring, so a state added to Estados shows
    // in both.
    QStringList leyenda;
    for (const EstadoLinea& e : Estados)
        leyenda << QStringLiteral("<span style=\"background-color:%1\">&nbsp;%2&nbsp;</span>").arg(e.color.name(), QLatin1String(e.estado));
    lblLeyenda = Kit::Etiqueta(this, "lblLeyenda", leyenda.join(QLatin1Char(' ')));
    // A double-click on the header row (row 0) is ignored.
    connect(vsPareo, &Grilla::dobleClic, this, [this](int fila, int) {
        if (fila >= 1)
            ConciliarDeposito();
    });

    auto* campos = new QFormLayout;
    campos->addRow(QStringLiteral("Cuenta:"), IdBancoCuenta);
    campos->addRow(QStringLiteral("Dias de ventana:"), tDias);
    auto* arriba = new QHBoxLayout;
    arriba->addLayout(campos);
    arriba->addStretch();
    auto* capa = new QVBoxLayout(this);
    capa->addLayout(arriba);
    capa->addLayout(Kit::FilaDeBotones({btParear, btImportar, btConciliarPropuestas, btConciliar, btRegistrarRecibo, btImprimir, btRegresar}));
    capa->addWidget(vsPareo, 1);
    capa->addWidget(lblLeyenda);

    ConvencionTeclado::instalar(this);
    // Parear itself does not check the account, so the button checks it first; the other handlers
    // check it inside.
    connect(btParear, &QPushButton::clicked, this, [this] {
        if (cuentaElegida())
            Parear();
    });
    connect(btImportar, &QPushButton::clicked, this, &frmMov_ExtractosBancarios::Importar);
    connect(btConciliarPropuestas, &QPushButton::clicked, this, &frmMov_ExtractosBancarios::ConciliarPropuestas);
    connect(btConciliar, &QPushButton::clicked, this, &frmMov_ExtractosBancarios::ConciliarDeposito);
    connect(btRegistrarRecibo, &QPushButton::clicked, this, &frmMov_ExtractosBancarios::RegistrarRecibo);
    connect(btImprimir, &QPushButton::clicked, this, &frmMov_ExtractosBancarios::Imprimir);
    connect(btRegresar, &QPushButton::clicked, this, &QWidget::close);
    // Another account shows its own lines once asked for.
    connect(IdBancoCuenta, &ComboMultiple::elegido, vsPareo, &Grilla::limpiar);

    LlenarCombo(IdBancoCuenta, QStringLiteral("BancoCuenta"), QStringLiteral("IdBancoCuenta"),
                QStringLiteral("Exec zevGetBancosCatalogo @Opcion='11'"));
    vsPareo->ajustarColumnas();
    resize(1000, 520);
    Centrar(this);
}

// A blank or non-numeric tag gives 0 here, which is why the handlers go through cuentaElegida
// first.
qint64 frmMov_ExtractosBancarios::cuenta() const { return IdBancoCuenta->tag().toLongLong(); }

// A blank window means 3 days; otherwise the typed number, so "7" gives 7.
int frmMov_ExtractosBancarios::dias() const { return tDias->text().trimmed().isEmpty() ? 3 : tDias->text().toInt(); }

// The account counts as chosen only when its tag is non-empty and all digits; otherwise the
// message is shown and the focus goes to the list.
bool frmMov_ExtractosBancarios::cuentaElegida()
{
    if (!IdBancoCuenta->tag().isEmpty() && Sql::EsDigitos(IdBancoCuenta->tag()))
        return true;
    MensajeError(QStringLiteral("Seleccione una cuenta para continuar"));
    IdBancoCuenta->setFocus();
    return false;
}

// Returns false when the matching itself can't be read; otherwise the grid stays filled and the
// result tells whether the proposals were read too.
bool frmMov_ExtractosBancarios::Parear()
{
    const bool leido = LlenarGrilla(vsPareo, ComandoPareo(cuenta(), dias()),
                                    {Campo::Texto(Col::Estado, "Estado"), Campo::Valor(Col::Fecha, "Fecha", Formatos::Fecha),
                                     Campo::Texto(Col::Referencia, "Referencia"), Campo::Texto(Col::Descripcion, "Descripcion"),
                                     Campo::Numero(Col::Valor, "Valor", Formatos::Montos), Campo::Texto(Col::IdMovimiento, "IdMovimiento"),
                                     Campo::Texto(Col::Boleta, "Boleta"), Campo::Valor(Col::FechaDeposito, "FechaDeposito", Formatos::Fecha),
                                     Campo::Valor(Col::ValorDeposito, "ValorDeposito", Formatos::Montos),
                                     Campo::Texto(Col::Candidatos, "Candidatos"), Campo::Texto(Col::IdLinea, "IdLinea"),
                                     Campo::Texto(Col::SerieRecibo, "Cxc_Transaccion"), Campo::Texto(Col::Recibo, "Numero")});
    if (!leido)
        return false;
    for (int f = 1; f < vsPareo->filas(); ++f) {
        vsPareo->setColorFila(f, ColorEstado(vsPareo->texto(f, Col::Estado)));
        // The receipt recorded from a credit nobody deposited.
        if (!vsPareo->texto(f, Col::SerieRecibo).isEmpty())
            vsPareo->setTexto(f, Col::Recibo, vsPareo->texto(f, Col::SerieRecibo) + QLatin1Char('-') + vsPareo->texto(f, Col::Recibo));
    }
    // The receipts proposed for each matched deposit in process, beside its line.
    QHash<QString, QStringList> propuestas;
    // Proposals are grouped by deposit (IdMovimiento). Any Resultado other than PROPUESTA replaces
    // that deposit's list with its own text, while a proposal row with a serie appends
    // "serie-number". For example, two proposals A-1 and A-2 of one deposit show as "A-1, A-2". A
    // proposal row with a null serie still creates the deposit's key, but with nothing in its
    // list.
    const bool propuestasLeidas = DbGateway::Operacion([&] {
        for (Resultado r = DbGateway::Ejecutar(ComandoPropuestas(cuenta(), dias())); !r.fin(); r.siguiente()) {
            QStringList& recibos = propuestas[r.texto(QStringLiteral("IdMovimiento"))];
            if (r.texto(QStringLiteral("Resultado")) != QLatin1String("PROPUESTA"))
                recibos = {r.texto(QStringLiteral("Resultado"))};
            else if (!r.esNulo(QStringLiteral("Cxc_Transaccion")))
                recibos << r.texto(QStringLiteral("Cxc_Transaccion")) + QLatin1Char('-') + r.texto(QStringLiteral("Numero"));
        }
    });
    // Only lines in state COINCIDE receive the proposals; a deposit's proposals are not shown on a
    // line in any other state.
    for (int f = 1; f < vsPareo->filas(); ++f) {
        const auto i = propuestas.constFind(vsPareo->texto(f, Col::IdMovimiento));
        if (i != propuestas.cend() && vsPareo->texto(f, Col::Estado) == QLatin1String("COINCIDE"))
            vsPareo->setTexto(f, Col::Propuesta, i->join(QStringLiteral(", ")));
    }
    vsPareo->ajustarColumnas();
    return propuestasLeidas;
}

// Files that need no column choice import straight away with empty columns. A workbook or CSV uses
// the account's saved columns when there are any, and otherwise opens the column choice.
void frmMov_ExtractosBancarios::Importar()
{
    if (!cuentaElegida())
        return;
    const QString ruta = Dialogos().abrirArchivo(this, QStringLiteral("Importar Estado de Cuenta"),
                                                 QStringLiteral("Estados de cuenta (*.xlsx *.csv *.txt *.ofx *.qfx *.xml);;Todos los archivos (*)"),
                                                 QString());
    if (ruta.isEmpty())
        return;
    if (!ExtractoConColumnas(ruta)) {
        ImportarArchivo(ruta, ColumnasExtracto{}, false);
        return;
    }
    // A workbook or CSV: the account's columns, chosen once.
    ColumnasExtracto guardadas;
    QString error;
    // The error is kept and shown after the try block, so the message box opens outside the
    // exception handler.
    try {
        guardadas = ColumnasDeCuenta(cuenta());
    } catch (const ErrorBD& e) {
        error = e.texto();
    }
    if (!error.isEmpty())
        return MensajeError(error);
    // Saved columns skip the choice and are not saved again (recordar is false).
    if (guardadas.elegidas()) {
        ImportarArchivo(ruta, guardadas, false);
        return;
    }
    QStringList encabezado;
    try {
        encabezado = EncabezadoExtracto(ruta);
    } catch (const ErrorExtracto& e) {
        return MensajeError(e.texto());
    }
    // The choice opens with columns already proposed from the header's names.
    auto* eleccion = new frmMov_ExtractosColumnas(encabezado, ReconocerColumnas(encabezado, 1), this);
    columnas_ = eleccion;
    // The path is captured by value because Importar returns long before the user accepts;
    // recordar is true, so the accepted columns are saved for the account after a good import.
    connect(eleccion, &frmMov_ExtractosColumnas::aceptadas, this,
            [this, ruta](const ColumnasExtracto& elegidas) { ImportarArchivo(ruta, elegidas, true); });
    // The choice window has no parent, so closing this screen has to close it explicitly.
    connect(this, &QObject::destroyed, eleccion, &QWidget::close);
    AbrirEncadenada(this, eleccion);
}

// Reading and importing run while the hourglass is shown, and the hourglass goes away before any
// message. A file or database error lands in falla. A non-empty text returned by ImportarExtracto
// is a rejection, and falla wins when both are set. Columns are saved only after a successful
// import, so a file that fails leaves no choice stored.
bool frmMov_ExtractosBancarios::ImportarArchivo(const QString& ruta, const ColumnasExtracto& columnas, bool recordar)
{
    QString falla;
    QString rechazo;
    {
        RelojArena reloj;
        try {
            const ExtractoBancario extracto = LeerExtracto(ruta, columnas);
            rechazo = ImportarExtracto(extracto, cuenta(), App().UsuarioActual);
        } catch (const ErrorExtracto& e) {
            falla = e.texto();
        } catch (const ErrorBD& e) {
            falla = e.texto();
        }
    }
    if (!falla.isEmpty() || !rechazo.isEmpty()) {
        MensajeError(falla.isEmpty() ? rechazo : falla);
        return false;
    }
    if (recordar)
        DbGateway::Guardar(ComandoGuardarColumnas(cuenta(), columnas, App().UsuarioActual));
    return Parear();
}

void frmMov_ExtractosBancarios::ConciliarPropuestas()
{
    if (!cuentaElegida())
        return;
    // The range starts at 0 to 1 until the first callback gives the real count. Turning off
    // autoClose and autoReset keeps the box up at its final value until it is closed here, and a
    // minimum duration of 0 shows it at once.
    auto* caja = new QProgressDialog(QStringLiteral("Conciliando los depósitos propuestos..."), QStringLiteral("Cancelar"), 0, 1, this);
    caja->setObjectName(QStringLiteral("progreso"));
    caja->setWindowTitle(QStringLiteral("Conciliar propuestas"));
    caja->setWindowModality(Qt::WindowModal);
    caja->setAutoClose(false);
    caja->setAutoReset(false);
    caja->setMinimumDuration(0);
    progreso_ = caja;
    caja->show();
    QList<ResultadoPropuesta> resultados;
    QString error;
    int total = 0;
    try {
        // Each callback records the count and shows the deposit about to be done, so done 0 of 5
        // reads "Depósito 1 de 5". processEvents lets a click on Cancelar register, and the return
        // value tells the loop whether to go on.
        resultados = ::ConciliarPropuestas(cuenta(), dias(), App().UsuarioActual, [&](int hechos, int cuantos) {
            total = cuantos;
            caja->setMaximum(cuantos);
            caja->setValue(hechos);
            caja->setLabelText(QStringLiteral("Depósito %1 de %2").arg(hechos + 1).arg(cuantos));
            QCoreApplication::processEvents();
            return !caja->wasCanceled();
        });
    } catch (const ErrorBD& e) {
        error = e.texto();
    }
    // The box is deleted later, and progreso_ becomes null once it is gone.
    caja->close();
    caja->deleteLater();
    if (!error.isEmpty()) {
        MensajeError(error);
        // Even after an error, the grid is read again so it shows the account's current state.
        Parear();
        return;
    }
    int conciliados = 0;
    int dejados = 0;
    QStringList rechazados;
    // Conciliated deposits are counted. "SIN PROPUESTA UNICA" counts as left to conciliate by
    // hand. Every other result is listed with its deposit, boleta and reason.
    for (const ResultadoPropuesta& r : std::as_const(resultados)) {
        if (r.conciliado)
            ++conciliados;
        else if (r.resultado == QLatin1String("SIN PROPUESTA UNICA"))
            ++dejados;
        else
            rechazados << QStringLiteral("Depósito %1 (boleta %2): %3").arg(r.deposito, r.boleta, r.resultado);
    }
    QString resumen = QStringLiteral("Depósitos conciliados: %1\nSin propuesta única (para conciliar a mano): %2\nRechazados: %3")
                          .arg(conciliados)
                          .arg(dejados)
                          .arg(rechazados.size());
    // Fewer results than the count means the user cancelled: for 10 deposits with 4 results the
    // summary adds "6 depósito(s) sin tocar". When the callback never ran, total stays 0 and no
    // such line appears.
    if (int(resultados.size()) < total)
        resumen += QStringLiteral("\nCancelado: %1 depósito(s) sin tocar").arg(total - int(resultados.size()));
    if (!rechazados.isEmpty())
        resumen += QLatin1Char('\n') + rechazados.join(QLatin1Char('\n'));
    // The grid is read again before the summary, so it is already up to date behind the message.
    Parear();
    MensajeInfo(resumen);
}

// Acts on the highlighted line's deposit (IdMovimiento); a line without one shows an error.
void frmMov_ExtractosBancarios::ConciliarDeposito()
{
    if (!vsPareo->haySeleccion())
        return;
    const QString deposito = vsPareo->texto(vsPareo->filaActual(), Col::IdMovimiento);
    if (deposito.isEmpty()) {
        MensajeError(QStringLiteral("La línea no tiene un depósito para conciliar"));
        return;
    }
    // The deposit conciliation's own check decides whether this deposit may be opened; if it says
    // no, nothing opens.
    if (!frmMov_ConciliacionesCon::PuedeSeguir(QStringLiteral("31"), deposito))
        return;
    auto* pantalla = new frmMov_CxCDepositosData;
    // The deposit number is set before the screen opens, since that screen works on the number in
    // tNumero.
    pantalla->tNumero->setText(deposito);
    conciliacion_ = pantalla;
    abrirEncima(pantalla);
}

frmMov_ExtractosColumnas* frmMov_ExtractosBancarios::columnas() const { return columnas_.data(); }

frmMov_CxCDepositosData* frmMov_ExtractosBancarios::conciliacion() const { return conciliacion_.data(); }

QProgressDialog* frmMov_ExtractosBancarios::progreso() const { return progreso_.data(); }

frmMov_Recibos* frmMov_ExtractosBancarios::recibo() const { return recibo_.data(); }

void frmMov_ExtractosBancarios::RegistrarRecibo()
{
    if (!vsPareo->haySeleccion())
        return;
    const int fila = vsPareo->filaActual();
    // Only a line in state SIN DEPOSITO is recorded as a receipt.
    if (vsPareo->texto(fila, Col::Estado) != QLatin1String("SIN DEPOSITO")) {
        MensajeError(QStringLiteral("Solo un crédito sin depósito se registra como recibo"));
        return;
    }
    auto* pantalla = new frmMov_Recibos;
    // Deleting the window on close is what fires destroyed, which makes abrirEncima match the
    // statement again.
    pantalla->setAttribute(Qt::WA_DeleteOnClose);
    // The date is parsed back from the grid's text with the C locale and the same format the grid
    // shows; text that does not match that format gives an invalid date.
    pantalla->Extracto.fecha = QLocale::c().toDate(vsPareo->texto(fila, Col::Fecha), Formatos::Fecha);
    pantalla->Extracto.valor = vsPareo->valor(fila, Col::Valor);
    pantalla->Extracto.cuenta = IdBancoCuenta->tag();
    pantalla->Extracto.referencia = vsPareo->texto(fila, Col::Referencia);
    pantalla->Extracto.linea = vsPareo->texto(fila, Col::IdLinea).toLongLong();
    recibo_ = pantalla;
    abrirEncima(pantalla);
}

// Wires a child screen to this one in both directions before opening it chained over this screen.
void frmMov_ExtractosBancarios::abrirEncima(QWidget* pantalla)
{
    // Closing it gives the statement back, matched again.
    connect(pantalla, &QObject::destroyed, this, [this] {
        // A screen that is hidden or going away does not read the matching again.
        if (isVisible())
            Parear();
    });
    // Closing this screen also closes the child, so it does not outlive this one.
    connect(this, &QObject::destroyed, pantalla, &QWidget::close);
    AbrirEncadenada(this, pantalla);
}

void frmMov_ExtractosBancarios::Imprimir()
{
    if (!cuentaElegida())
        return;
    const InformesCxC::Encabezado encabezado = EncabezadoDeLaSesion();
    std::shared_ptr<Motor::Informe> informe;
    // The report is built inside the database operation; if building fails, nothing is previewed.
    if (!DbGateway::Operacion([&] { informe = InformesCxC::InformeExtractoBancario(cuenta(), dias(), encabezado); }))
        return;
    Motor::MostrarInforme(informe);
}

// ----- the column choice ------------------------------------------------------------------------

frmMov_ExtractosColumnas::frmMov_ExtractosColumnas(const QStringList& encabezado, const ColumnasExtracto& propuestas, QWidget* sobre)
    : QWidget(nullptr, Qt::Window)
{
    setObjectName(QStringLiteral("frmMov_ExtractosColumnas"));
    setWindowTitle(QStringLiteral("Columnas del Estado de Cuenta"));
    // A window without a parent that deletes itself when closed; columnas_ then becomes null.
    setAttribute(Qt::WA_DeleteOnClose);
    // Each list has "(ninguna)" with tag 0 at row 0, then one row per header column tagged with
    // its 1-based number, so a row's index equals its tag. For example, with header {Fecha, Monto}
    // the value 2 picks "2 - Monto". Semicolons in names become commas because ';' separates a
    // row's text from its tag. A proposed value outside 0 to the column count picks "(ninguna)".
    auto lista = [&](const char* nombre, int elegida) {
        ComboMultiple* c = Kit::Lista(this, nombre);
        c->agregarFila(QStringLiteral("(ninguna);0"));
        for (int i = 0; i < encabezado.size(); ++i)
            c->agregarFila(QStringLiteral("%1 - %2;%1").arg(i + 1).arg(QString(encabezado[i]).replace(QLatin1Char(';'), QLatin1Char(','))));
        c->elegirFila(elegida >= 0 && elegida <= encabezado.size() ? elegida : 0);
        return c;
    };
    cFecha = lista("cFecha", propuestas.fecha);
    cReferencia = lista("cReferencia", propuestas.referencia);
    cDescripcion = lista("cDescripcion", propuestas.descripcion);
    cCredito = lista("cCredito", propuestas.credito);
    cDebito = lista("cDebito", propuestas.debito);
    cSaldo = lista("cSaldo", propuestas.saldo);
    tFila = Kit::Caja(this, "tFila", 3);
    FiltroTeclas::instalar(tFila, FiltroTeclas::Tipo::Enteros);
    // A first data row that is not positive defaults to 2.
    tFila->setText(QString::number(propuestas.filaInicial > 0 ? propuestas.filaInicial : 2));
    tFormatoFecha = Kit::Caja(this, "tFormatoFecha", 20);
    tFormatoFecha->setText(propuestas.formatoFecha);
    btAceptar = Kit::Boton(this, "btAceptar", QStringLiteral("Aceptar"));
    btRegresar = Kit::Boton(this, "btRegresar", QStringLiteral("Salir"));

    auto* campos = new QFormLayout;
    campos->addRow(QStringLiteral("Fecha:"), cFecha);
    campos->addRow(QStringLiteral("Referencia:"), cReferencia);
    campos->addRow(QStringLiteral("Descripcion:"), cDescripcion);
    campos->addRow(QStringLiteral("Credito:"), cCredito);
    campos->addRow(QStringLiteral("Debito:"), cDebito);
    campos->addRow(QStringLiteral("Saldo:"), cSaldo);
    campos->addRow(QStringLiteral("Primera fila de datos:"), tFila);
    campos->addRow(QStringLiteral("Formato de fecha:"), tFormatoFecha);
    auto* capa = new QVBoxLayout(this);
    capa->addLayout(campos);
    capa->addLayout(Kit::FilaDeBotones({btAceptar, btRegresar}));

    ConvencionTeclado::instalar(this);
    connect(btAceptar, &QPushButton::clicked, this, [this] {
        const ColumnasExtracto c = elegidas();
        if (!c.elegidas()) {
            MensajeError(QStringLiteral("Elija al menos las columnas de la fecha y del crédito"));
            (c.fecha > 0 ? cCredito : cFecha)->setFocus();
            return;
        }
        // A blank or "0" first row reads as 0 and is refused.
        if (c.filaInicial < 1) {
            MensajeError(QStringLiteral("La primera fila de datos debe ser 1 o más"));
            tFila->setFocus();
            return;
        }
        // Closing before emitting is allowed because deletion on close is deferred, so the window
        // still exists while the signal's receivers run.
        close();
        emit aceptadas(c);
    });
    connect(btRegresar, &QPushButton::clicked, this, &QWidget::close);
    adjustSize();
    Centrar(this, sobre);
}

// Each field is its list's tag as a number, 0 for "(ninguna)". A blank first row gives 0, and the
// date format is trimmed.
ColumnasExtracto frmMov_ExtractosColumnas::elegidas() const
{
    ColumnasExtracto c;
    c.fecha = cFecha->tag().toInt();
    c.referencia = cReferencia->tag().toInt();
    c.descripcion = cDescripcion->tag().toInt();
    c.credito = cCredito->tag().toInt();
    c.debito = cDebito->tag().toInt();
    c.saldo = cSaldo->tag().toInt();
    c.filaInicial = tFila->text().toInt();
    c.formatoFecha = tFormatoFecha->text().trimmed();
    return c;
}
