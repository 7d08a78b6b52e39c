#include "banking/frmMov_ConciliacionesFiltro.h"

#include "app/AppState.h"
#include "banking/frmMov_ConciliacionesCon.h"
#include "data/DbGateway.h"
#include "kit/ComboMultiple.h"
#include "kit/Constructores.h"
#include "kit/Controles.h"
#include "kit/Listas.h"
#include "kit/Pantallas.h"
#include "kit/RutinasPantalla.h"
#include "kit/Teclado.h"

#include <QDate>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

// A filter window that chooses an account, a date range and a state for the conciliation list. The
// accounts come from a catalog command. The dates start at the first of this month through today,
// and the state starts at "En Proceso". Filtrar checks the choices and builds the movements
// command with option '30'. It stores that command in the list's fSql, refills the list and
// closes; because of delete-on-close, the window is then deleted.
frmMov_ConciliacionesFiltro::frmMov_ConciliacionesFiltro(frmMov_ConciliacionesCon* lista)
    : QWidget(nullptr, Qt::Window), lista_(lista)
{
    setObjectName(QStringLiteral("frmMov_ConciliacionesFiltro"));
    setWindowTitle(QStringLiteral("Filtro"));
    // Delete-on-close makes the list's filtro_ pointer go null once this window is closed.
    setAttribute(Qt::WA_DeleteOnClose);
    IdBancoCuenta = Kit::Lista(this, "IdBancoCuenta");
    IdBancoCuenta->setMinimumContentsLength(36);
    fInicial = Kit::Fecha(this, "fInicial");
    fFinal = Kit::Fecha(this, "fFinal");
    Estado = Kit::Lista(this, "Estado");
    btFiltrar = Kit::Boton(this, "btFiltrar", QStringLiteral("Filtrar"));
    btRegresar = Kit::Boton(this, "btRegresar", QStringLiteral("Salir"));

    auto* campos = new QFormLayout;
    campos->setLabelAlignment(Qt::AlignRight);
    campos->addRow(QStringLiteral("Cuenta:"), IdBancoCuenta);
    campos->addRow(QStringLiteral("Fecha Inicial:"), fInicial);
    campos->addRow(QStringLiteral("Fecha Final:"), fFinal);
    campos->addRow(QStringLiteral("Estado:"), Estado);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(btFiltrar);
    botones->addWidget(btRegresar);
    auto* capa = new QVBoxLayout(this);
    capa->addLayout(campos);
    capa->addLayout(botones);

    // Enter goes on to the next control and Esc back to the previous one.
    ConvencionTeclado::instalar(this);
    connect(btFiltrar, &QPushButton::clicked, this, &frmMov_ConciliacionesFiltro::Filtrar);
    connect(btRegresar, &QPushButton::clicked, this, &QWidget::close);

    // Load: every account, none chosen; this month up to today; deposits in process.
    LlenarCombo(IdBancoCuenta, QStringLiteral("BancoCuenta"), QStringLiteral("IdBancoCuenta"),
                QStringLiteral("Exec zevGetBancosCatalogo @Opcion='11'"));
    // The range starts at the first day of the current month: on the 17th, it runs from the 1st to
    // the 17th.
    const QDate hoy = QDate::currentDate();
    fInicial->setFecha(QDate(hoy.year(), hoy.month(), 1));
    fFinal->setFecha(hoy);
    // Row 0, "En Proceso;P", is selected first; whatever tag the chosen row carries is sent as
    // @Estado.
    Estado->agregarFila(QStringLiteral("En Proceso;P"));
    Estado->agregarFila(QStringLiteral("Conciliada;X"));
    Estado->elegirFila(0);
    adjustSize();
    Centrar(this, lista);
}

void frmMov_ConciliacionesFiltro::Filtrar()
{
    // falla returns nothing, so "return falla(...)" shows the message, puts focus on the faulty
    // control and leaves Filtrar in one statement.
    auto falla = [](QWidget* control, const QString& mensaje) {
        MensajeError(mensaje);
        control->setFocus();
    };
    // An empty or non-numeric tag means no account has been chosen from the list.
    if (IdBancoCuenta->tag().isEmpty() || !Sql::EsDigitos(IdBancoCuenta->tag()))
        return falla(IdBancoCuenta, QStringLiteral("Seleccione una cuenta para continuar"));
    if (!fInicial->fecha().isValid())
        return falla(fInicial, QStringLiteral("Ingrese una fecha inicial válida"));
    if (!fFinal->fecha().isValid())
        return falla(fFinal, QStringLiteral("Ingrese una fecha final válida"));
    const QString texto = QStringLiteral("Exec zevGetBancosMovimientos @Opcion='30', @IdBancoCuenta=") + Sql::Digitos(IdBancoCuenta->tag()) +
                          QStringLiteral(",@Fecha_Inicial=") + Sql::Fecha(fInicial->fecha()) + QStringLiteral(", @Fecha_Final=") +
                          Sql::Fecha(fFinal->fecha()) + QStringLiteral(", @Estado=") + Sql::Texto(Estado->tag());
    // If the list has been deleted, there is nothing to fill, and this window stays open.
    if (!lista_)
        return;
    // fSql must be set before GetMovBan, because GetMovBan runs whatever command fSql holds, and
    // so does every later refill.
    lista_->fSql->setText(texto);
    lista_->GetMovBan();
    // Closing also deletes this window through delete-on-close.
    close();
}
