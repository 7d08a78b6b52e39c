/*
 * Records one call to a client in the currency given when it is built. The chosen outcome drives
 * the form: only an outcome starting with 'c' (payment confirmed) unlocks the amount and the
 * messenger. Grabar checks the notes, the follow-up date and, for 'c', the amount and messenger,
 * then sends zevSetClientes option 'E' built with ComandoSql and closes only when the server
 * accepts it.
 */
#include "collections/frmMov_CobrosLlamada.h"

#include "app/AppState.h"
#include "collections/ListasCobros.h"
#include "data/ComandoSql.h"
#include "data/Formato.h"
#include "data/Rutinas.h"
#include "kit/Constructores.h"
#include "kit/Operacion.h"
#include "kit/Pantallas.h"
#include "kit/RutinasPantalla.h"
#include "kit/Teclado.h"

#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

frmMov_CobrosLlamada::frmMov_CobrosLlamada(const QString& cliente, const QString& moneda)
    : QWidget(nullptr, Qt::Window), cliente_(cliente), moneda_(moneda)
{
    setObjectName(QStringLiteral("frmMov_CobrosLlamada"));
    setWindowTitle(QStringLiteral("Nueva Llamada"));
    setAttribute(Qt::WA_DeleteOnClose);
    Notas = new QPlainTextEdit(this);
    Notas->setObjectName(QStringLiteral("Notas"));
    // Tab moves to the next field instead of typing a tab into the notes.
    Notas->setTabChangesFocus(true);
    cbResultante = new QComboBox(this);
    cbResultante->setObjectName(QStringLiteral("cbResultante"));
    FSeguimiento = SelectorFecha(this, "FSeguimiento");
    Monto = Kit::Monto(this, "Monto", 20);
    Monto->setText(QStringLiteral("0.00"));
    // The amount box takes numbers only as it is typed.
    FiltroTeclas::instalar(Monto, FiltroTeclas::Tipo::Numeros);
    cbMensajero = new QComboBox(this);
    cbMensajero->setObjectName(QStringLiteral("cbMensajero"));
    btActualizar = Kit::Boton(this, "btActualizar", QStringLiteral("Grabar"));
    btRegresar = Kit::Boton(this, "btRegresar", QStringLiteral("Salir"));

    auto* campos = new QFormLayout;
    campos->addRow(QStringLiteral("NOTAS:"), Notas);
    campos->addRow(QStringLiteral("RESULTANTE DE LA LLAMADA:"), cbResultante);
    campos->addRow(QStringLiteral("FECHA SEGUIMIENTO:"), FSeguimiento);
    campos->addRow(QStringLiteral("MONTO CONFIRMADO:"), Monto);
    campos->addRow(QStringLiteral("MENSAJERO ASIGNADO:"), cbMensajero);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(btActualizar);
    botones->addWidget(btRegresar);
    auto* capa = new QVBoxLayout(this);
    capa->addLayout(campos);
    capa->addLayout(botones);

    ConvencionTeclado::instalar(this);
    CambiosSinGrabar::instalar(this, QStringLiteral("Llamada sin grabar"));
    auto* validacion = Validacion::instalar(this);
    // Leaving through Salir skips the validation rules, so the amount rule does not run first.
    validacion->sinValidar(btRegresar);
    // Leaving the amount: its numeric value, formatted.
    validacion->regla(Monto, [this] {
        // The value ValorNumerico reads from the typed text is written back with the Montos
        // format.
        Monto->setText(Formato(ValorNumerico(Monto->text()), Formatos::Montos));
        return true;
    });
    // activated fires only when the user picks an item, not for the setCurrentIndex below, which
    // is why the locked state is set by hand after loading.
    connect(cbResultante, &QComboBox::activated, this, &frmMov_CobrosLlamada::resultadoElegido);
    connect(btActualizar, &QPushButton::clicked, this, &frmMov_CobrosLlamada::Grabar);
    connect(btRegresar, &QPushButton::clicked, this, &QWidget::close);

    // Load: today, outcome "a", the messengers without a choice, amount and messenger locked.
    cbResultante->addItems({QStringLiteral("a.- No se logro contactar al cliente"),
                            QStringLiteral("b.- Cliente pidio que se le llamara en la fecha de seguimiento"),
                            QStringLiteral("c.- Cliente confirma pago para la fecha de seguimiento")});
    cbResultante->setCurrentIndex(0);
    LlenarMensajeros(cbMensajero);
    // No messenger shown until a confirmed payment is chosen.
    cbMensajero->setCurrentIndex(-1);
    Monto->setEnabled(false);
    cbMensajero->setEnabled(false);
    resize(560, 320);
}

void frmMov_CobrosLlamada::resultadoElegido()
{
    // Outcomes are told apart by their first letter.
    const bool confirma = cbResultante->currentText().startsWith(QLatin1Char('c'));
    if (confirma) {
        Monto->setEnabled(true);
        cbMensajero->setEnabled(true);
        // Confirming picks the first messenger so a valid one is shown.
        cbMensajero->setCurrentIndex(0);
    } else {
        // Any other outcome puts the amount back to 0.00, so an amount typed earlier is not sent.
        Monto->setText(QStringLiteral("0.00"));
        Monto->setEnabled(false);
        cbMensajero->setEnabled(false);
    }
}

void frmMov_CobrosLlamada::Grabar()
{
    // The letter sent as RESULTADO: "a", "b" or "c".
    const QString resultado = cbResultante->currentText().left(1);
    if (Notas->toPlainText().isEmpty()) {
        MensajeError(QStringLiteral("El campo notas no puede quedar en blanco"));
        return;
    }
    // Today is accepted; only earlier dates are refused.
    if (FSeguimiento->date() < QDate::currentDate()) {
        MensajeError(QStringLiteral("La fecha de seguimiento debe ser mayor o igual a la de hoy"));
        return;
    }
    const double monto = ValorNumerico(Monto->text());
    if (resultado == QLatin1String("c")) {
        // For a confirmed payment, an amount that reads as 0 (such as "0.00") is refused.
        if (monto == 0) {
            MensajeError(QStringLiteral("Debe ingresar el monto confirmado"));
            return;
        }
        if (cbMensajero->currentText().isEmpty()) {
            MensajeError(QStringLiteral("Debe seleccionar un mensajero valido"));
            return;
        }
    }
    // Parameters are added in this order, each joined to the command with ",".
    ComandoSql comando(QStringLiteral("Exec zevSetClientes @OPCION='E'"), QStringLiteral(","));
    comando.texto("IDCLIENTE", cliente_)
        .texto("USUARIO", App().UsuarioActual)
        .texto("NOTAS", Notas->toPlainText())
        .texto("RESULTADO", resultado)
        .fecha("FECHA_RESULTADO", FSeguimiento->date())
        .texto("IDMONEDA", moneda_)
        .numero("MONTO", monto)
        .numero("IDMENSAJERO", CodigoMensajero(cbMensajero->currentText()));
    // A call the server refuses is said and the dialog stays, with what was typed.
    if (!DbGateway::Guardar(comando))
        return;
    // The saved call no longer counts as unsaved changes, so closing does not warn.
    CambiosSinGrabar::limpio(this);
    close();
}
