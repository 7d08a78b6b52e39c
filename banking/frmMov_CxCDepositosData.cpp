/*
 * Deposit reports and the window that ties receipts to one deposit. PrintDepositReport shows the
 * report for a numeric deposit number. The caller sets tNumero after construction; on first
 * activation, the window reads the deposit and the voucher figures (option '20') and the system
 * totals (option '22'). The receipt grid is filled either by user and dates (option '21') or with
 * the receipts already tied to the deposit (option '29'). Ticking a receipt ties or unties it on
 * the server and refreshes the totals. Confirmar finishes the conciliation, then either emits
 * confirmado or prints the report, and closes.
 */
#include "banking/frmMov_CxCDepositosData.h"

#include "app/AppState.h"
#include "banking/frmMov_ConciliacionesCon.h"
#include "data/ComandosConciliacion.h"
#include "data/DbGateway.h"
#include "data/Formato.h"
#include "kit/Constructores.h"
#include "kit/Controles.h"
#include "kit/Grilla.h"
#include "kit/Operacion.h"
#include "kit/Pantallas.h"
#include "kit/RutinasPantalla.h"
#include "kit/Teclado.h"
#include "kit/zCommon.h"
#include "layouts/InformesCxC.h"
#include "layouts/arRep_Deposito.h"
#include "layouts/motor/Informe.h"
#include "layouts/vista/VistaPrevia.h"

#include <QEvent>
#include <QMetaMethod>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

void PrintDepositReport(const QString& deposito)
{
    // Empty or non-numeric deposit numbers print nothing.
    if (!Sql::EsDigitos(deposito) || deposito.isEmpty())
        return;
    // The report reads its rows from the session's connection string with option '24' for this
    // deposit.
    auto informe = arRep_Deposito();
    informe->dcRepo.cadenaConexion = App().CadenaConexion;
    informe->dcRepo.comando = QStringLiteral("Exec zevGetBancosMovimientos @Opcion='24', @IdTabla=") + Sql::Digitos(deposito);
    // The report gets the shared fields filled from the session header before it is shown.
    InformesCxC::FijarComunes(*informe, EncabezadoDeLaSesion());
    Motor::MostrarInforme(informe);
}

frmMov_CxCDepositosData::frmMov_CxCDepositosData(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmMov_CxCDepositosData"));
    setWindowTitle(QStringLiteral("Conciliacion de Depositos con Recibos"));
    // Delete-on-close is what fires destroyed, which the deposit list watches for its refill and
    // report.
    setAttribute(Qt::WA_DeleteOnClose);

    // The deposit.
    tNumero = Kit::Etiqueta(this, "tNumero");
    tBoleta = Kit::Etiqueta(this, "tBoleta");
    tBanco = Kit::Etiqueta(this, "tBanco");
    tCuenta = Kit::Etiqueta(this, "tCuenta");
    tMoneda = Kit::Etiqueta(this, "tMoneda");
    tFecha = Kit::Etiqueta(this, "tFecha");
    auto* deposito = new QGridLayout;
    const QList<QPair<QString, QLabel*>> datos = {
        {QStringLiteral("Numero (Interno):"), tNumero}, {QStringLiteral("Boleta:"), tBoleta}, {QStringLiteral("Fecha:"), tFecha},
        {QStringLiteral("Banco:"), tBanco},           {QStringLiteral("Cuenta:"), tCuenta}, {QStringLiteral("Moneda:"), tMoneda}};
    // Captions and values fill three rows and two column pairs: row i%3, columns (i/3)*2 and the
    // next. "Cuenta:" (i=4) lands in row 1, with its caption in column 2 and its value in column
    // 3.
    for (int i = 0; i < datos.size(); ++i) {
        auto* caption = new QLabel(datos[i].first, this);
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        deposito->addWidget(caption, i % 3, (i / 3) * 2);
        datos[i].second->setStyleSheet(QStringLiteral("font-weight: bold;"));
        deposito->addWidget(datos[i].second, i % 3, (i / 3) * 2 + 1);
    }
    // The two value columns stretch in a 1:2 ratio; the caption columns keep their natural width.
    deposito->setColumnStretch(1, 1);
    deposito->setColumnStretch(3, 2);

    // The voucher's figures beside the receipts'.
    tCheBco = Kit::Etiqueta(this, "tCheBco");
    tEfeBco = Kit::Etiqueta(this, "tEfeBco");
    tTotalBco = Kit::Etiqueta(this, "tTotalBco");
    tCheTran = Kit::Etiqueta(this, "tCheTran");
    tEfeTran = Kit::Etiqueta(this, "tEfeTran");
    tTotalTran = Kit::Etiqueta(this, "tTotalTran");
    // cuadro builds one box with headings in row 0 and values in row 1. The labels passed in are
    // styled and placed in cheques, cash, total order.
    auto cuadro = [this](const QString& titulo, QLabel* cheques, QLabel* efectivo, QLabel* total) {
        auto* caja = new QGroupBox(titulo, this);
        auto* rejilla = new QGridLayout(caja);
        const QStringList cabezas = {QStringLiteral("CHEQUES"), QStringLiteral("EFECTIVO"), QStringLiteral("TOTAL")};
        const QList<QLabel*> valores = {cheques, efectivo, total};
        for (int i = 0; i < 3; ++i) {
            auto* cabeza = new QLabel(cabezas[i], caja);
            cabeza->setAlignment(Qt::AlignRight);
            cabeza->setStyleSheet(QStringLiteral("color: #5a6470;"));
            rejilla->addWidget(cabeza, 0, i);
            valores[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            valores[i]->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 11pt;"));
            valores[i]->setMinimumWidth(110);
            rejilla->addWidget(valores[i], 1, i);
        }
        return caja;
    };
    auto* totales = new QHBoxLayout;
    totales->addWidget(cuadro(QStringLiteral("INFORMACION EN BOLETA"), tCheBco, tEfeBco, tTotalBco));
    totales->addWidget(cuadro(QStringLiteral("INFORMACION SEGUN SISTEMA"), tCheTran, tEfeTran, tTotalTran));

    // The receipts.
    fInicial = Kit::Fecha(this, "fInicial");
    fFinal = Kit::Fecha(this, "fFinal");
    cFiltrar = Kit::Boton(this, "cFiltrar", QStringLiteral("Aplicar Filtro"));
    cMostrarSeleccion = Kit::Boton(this, "cMostrarSeleccion", QStringLiteral("Mostrar Selección"));
    auto* filtro = new QHBoxLayout;
    filtro->addWidget(new QLabel(QStringLiteral("Filtro:"), this));
    filtro->addSpacing(8);
    filtro->addWidget(new QLabel(QStringLiteral("Fecha Inicial"), this));
    filtro->addWidget(fInicial);
    filtro->addSpacing(8);
    filtro->addWidget(new QLabel(QStringLiteral("Fecha Final"), this));
    filtro->addWidget(fFinal);
    filtro->addSpacing(8);
    filtro->addWidget(cFiltrar);
    filtro->addWidget(cMostrarSeleccion);
    filtro->addStretch();
    vsData = Kit::NuevaGrilla(this, "vsData",
                              {QStringLiteral("Incluir"), QStringLiteral("Codigo"), QStringLiteral("Transaccion"), QStringLiteral("Numero"),
                               QStringLiteral("Fecha"), QStringLiteral("Valor"), QStringLiteral("Cliente")},
                              {}, {Col::Valor});
    // The "Incluir" column is a check box and the only editable column.
    vsData->setColumnaCasilla(Col::Incluir);
    vsData->setColumnasEditables({Col::Incluir});
    // The before-edit check refuses every column but "Incluir", so the other cells cannot be
    // edited.
    vsData->setAntesDeEditar([](int, int columna) { return columna == Col::Incluir; });
    // The row is captured by value, so the deferred call acts on the row that was edited.
    vsData->setDespuesDeEditar([this](int fila, int columna) {
        // The change ends inside the grid's own handling: act right after it.
        if (columna == Col::Incluir)
            QTimer::singleShot(0, this, [this, fila] { IncluirRecibo(fila); });
    });

    btActualizar = Kit::Boton(this, "btActualizar", QStringLiteral("Confirmar"));
    btActualizar->setToolTip(QStringLiteral("Confirmar Conciliacion y emitir reporte."));
    btRegresar = Kit::Boton(this, "btRegresar", QStringLiteral("Salir"));
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(btActualizar);
    botones->addWidget(btRegresar);

    auto* capa = new QVBoxLayout(this);
    capa->addLayout(deposito);
    capa->addLayout(totales);
    capa->addLayout(filtro);
    capa->addWidget(vsData, 1);
    capa->addLayout(botones);

    // The grid is left out of the keyboard convention installed on the rest of the window.
    auto* teclado = ConvencionTeclado::instalar(this);
    teclado->excluir(vsData);
    // The "Salir" button is exempted from the validation installed on the window.
    Validacion::instalar(this)->sinValidar(btRegresar);
    connect(cFiltrar, &QPushButton::clicked, this, &frmMov_CxCDepositosData::Filtrar);
    connect(cMostrarSeleccion, &QPushButton::clicked, this, &frmMov_CxCDepositosData::MostrarSeleccion);
    connect(btActualizar, &QPushButton::clicked, this, &frmMov_CxCDepositosData::Confirmar);
    connect(btRegresar, &QPushButton::clicked, this, &QWidget::close);
    resize(860, 560);
}

// Loading waits for activation because the caller fills tNumero only after construction. The
// cargado_ flag keeps later activations from reading the deposit again.
bool frmMov_CxCDepositosData::event(QEvent* evento)
{
    // The deposit is read once, when the screen first becomes active.
    if (evento->type() == QEvent::WindowActivate && !cargado_) {
        cargado_ = true;
        CargarDeposito();
    }
    return QWidget::event(evento);
}

QString frmMov_CxCDepositosData::numero() const { return tNumero->text().trimmed(); }

void frmMov_CxCDepositosData::CargarDeposito()
{
    DbGateway::Operacion([&] {
        // The deposit number goes into the command through Sql::Digitos.
        Resultado r = DbGateway::Ejecutar(QStringLiteral("Exec zevGetBancosMovimientos @Opcion='20', @IdTabla=") + Sql::Digitos(numero()));
        // A missing deposit is thrown as ErrorBD inside Operacion and leaves the labels empty;
        // TotalesSistema still runs afterwards.
        if (r.fin())
            throw ErrorBD(QStringLiteral("No existe el depósito ") + numero());
        tBanco->setText(r.textoONulo(QStringLiteral("Banco")));
        tCuenta->setText(r.textoONulo(QStringLiteral("Cuenta")));
        tBoleta->setText(r.textoONulo(QStringLiteral("Numero")));
        tFecha->setText(Formato(r.valor(QStringLiteral("Fecha")), Formatos::Fecha));
        tMoneda->setText(r.textoONulo(QStringLiteral("Moneda")));
        const double efectivo = r.numero(QStringLiteral("vEfectivo"));
        const double cheques = r.numero(QStringLiteral("vCheques"));
        tEfeBco->setText(Formato(efectivo, Formatos::Montos));
        tCheBco->setText(Formato(cheques, Formatos::Montos));
        // The voucher total is added here, not read: 150.00 cash and 250.50 in checks show 400.50.
        tTotalBco->setText(Formato(efectivo + cheques, Formatos::Montos));
    });
    TotalesSistema();
}

void frmMov_CxCDepositosData::TotalesSistema()
{
    // The figures start at "0.00" so that, when the server returns no row, zeros show instead of
    // the previous figures.
    for (QLabel* l : {tEfeTran, tCheTran, tTotalTran})
        l->setText(QStringLiteral("0.00"));
    DbGateway::Operacion([&] {
        Resultado r = DbGateway::Ejecutar(QStringLiteral("Exec zevGetBancosMovimientos @Opcion = '22', @IdTabla=") + Sql::Digitos(numero()));
        if (r.fin())
            return;
        const double efectivo = r.numero(QStringLiteral("Efectivo"));
        const double cheques = r.numero(QStringLiteral("Cheques"));
        tEfeTran->setText(Formato(efectivo, Formatos::Montos));
        tCheTran->setText(Formato(cheques, Formatos::Montos));
        // The system total is also added on the client from the two returned figures.
        tTotalTran->setText(Formato(efectivo + cheques, Formatos::Montos));
    });
}

void frmMov_CxCDepositosData::Filtrar()
{
    if (!fInicial->fecha().isValid()) {
        MensajeError(QStringLiteral("Ingrese una fecha inicial válida"));
        fInicial->setFocus();
        return;
    }
    if (!fFinal->fecha().isValid()) {
        MensajeError(QStringLiteral("Ingrese una fecha final válida"));
        fFinal->setFocus();
        return;
    }
    // This search selects receipts by the current user and the date range, not by deposit.
    llenar(QStringLiteral("Exec zevGetBancosMovimientos @Opcion='21', @IdUsuario=") + Sql::Texto(App().UsuarioActual) +
           QStringLiteral(", @Fecha_Inicial=") + Sql::Fecha(fInicial->fecha()) + QStringLiteral(", @Fecha_Final=") +
           Sql::Fecha(fFinal->fecha()));
}

void frmMov_CxCDepositosData::MostrarSeleccion()
{
    // Without a numeric deposit number, nothing is listed.
    if (!Sql::EsDigitos(numero()))
        return;
    llenar(QStringLiteral("Exec zevGetBancosMovimientos @Opcion='29', @IdMovBanco=") + Sql::Digitos(numero()));
}

void frmMov_CxCDepositosData::llenar(const QString& comando)
{
    // The grid is cleared first, so a failed command leaves it empty.
    vsData->limpiar();
    DbGateway::Operacion([&] {
        Resultado r = DbGateway::Ejecutar(comando);
        while (!r.fin()) {
            // The check-box cell gets empty text; its state is set right after.
            const int fila = vsData->agregarFila({QString(), r.textoONulo(QStringLiteral("Codigo")), r.textoONulo(QStringLiteral("Transaccion")),
                                                  r.textoONulo(QStringLiteral("Numero")),
                                                  Formato(r.valor(QStringLiteral("Fecha")), Formatos::Fecha),
                                                  Formato(r.numero(QStringLiteral("Valor")), Formatos::Montos),
                                                  r.textoONulo(QStringLiteral("Cliente"))});
            // A receipt is ticked only when its IdMovBanco, compared as text, equals this
            // deposit's number.
            vsData->setMarcada(fila, Col::Incluir, r.textoONulo(QStringLiteral("IdMovBanco")) == numero());
            r.siguiente();
        }
    });
    vsData->ajustarColumnas();
}

void frmMov_CxCDepositosData::IncluirRecibo(int fila)
{
    // Row 0 and rows beyond the grid are ignored, since the deferred call may arrive after the
    // grid has been refilled.
    if (fila < 1 || fila >= vsData->filas())
        return;
    // By now the check box already shows the user's new choice; incluir is that new state.
    const bool incluir = vsData->marcada(fila, Col::Incluir);
    // Whatever the server refuses, the box shows again what the server holds: the state before
    // the change.
    auto devolver = [this, fila, incluir] { vsData->setMarcada(fila, Col::Incluir, !incluir); };
    // The "31" check runs before every single change, not just once per window.
    if (!frmMov_ConciliacionesCon::PuedeSeguir(QStringLiteral("31"), numero())) {
        devolver();
        return;
    }
    const QString serie = vsData->texto(fila, Col::Codigo);
    const QString recibo = vsData->texto(fila, Col::Numero);
    // An empty or non-numeric receipt number is never sent to the server.
    if (!Sql::EsDigitos(recibo) || recibo.isEmpty()) {
        devolver();
        return;
    }
    // A ticked box ties the receipt to the deposit along with the current user; an unticked one
    // unties it.
    const QString comando = incluir ? ComandosConciliacion::Amarrar(numero(), serie, recibo, App().UsuarioActual)
                                    : ComandosConciliacion::Desamarrar(numero(), serie, recibo);
    // A failed save puts the box back, and the totals below are refreshed in either case.
    if (!DbGateway::Guardar(comando))
        devolver();
    TotalesSistema();
}

void frmMov_CxCDepositosData::Confirmar()
{
    // The same "31" check guards the final confirmation.
    if (!frmMov_ConciliacionesCon::PuedeSeguir(QStringLiteral("31"), numero()))
        return;
    QString error;
    const bool leido = DbGateway::Operacion([&] {
        Resultado r = DbGateway::Ejecutar(ComandosConciliacion::Confirmar(numero()));
        // As in PuedeSeguir, no row or an empty "Error" column means the confirmation went
        // through.
        error = r.fin() ? QString() : r.textoONulo(QStringLiteral("Error"));
    });
    if (!leido)
        return;
    if (!error.isEmpty()) {
        MensajeError(error);
        return;
    }
    // When the deposit list is listening, it prints after this window is gone; opened any other
    // way, the report is printed here.
    if (isSignalConnected(QMetaMethod::fromSignal(&frmMov_CxCDepositosData::confirmado)))
        emit confirmado(numero());
    else
        PrintDepositReport(numero());
    // Closing deletes the window, which lets the list refill and print.
    close();
}
