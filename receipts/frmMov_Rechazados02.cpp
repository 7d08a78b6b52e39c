/*
 * Shows one cheque and its deposit as read from the server, and records its rejection. The row id
 * is kept as tag_ and the cheque is read again each time the window becomes active. The SAP flag,
 * read once in the constructor, picks the read and write procedures and hides the commission
 * number. Grabar checks the reason, the date against the server's clock and the bank movement
 * number, sends the rejection, asks the list to reload, marks the form clean and closes. The
 * window deletes itself on close, and lista_ is a QPointer, so the list is reloaded only while it
 * still exists.
 */
#include "receipts/frmMov_Rechazados02.h"

#include "app/AppState.h"
#include "data/DbGateway.h"
#include "data/Formato.h"
#include "kit/ComboMultiple.h"
#include "kit/Constructores.h"
#include "kit/Consultas.h"
#include "kit/Controles.h"
#include "kit/Dialogos.h"
#include "kit/Listas.h"
#include "kit/Operacion.h"
#include "kit/Pantallas.h"
#include "kit/RutinasPantalla.h"
#include "kit/Teclado.h"
#include "receipts/frmMov_Rechazados01.h"

#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A titled group with a right-aligned form, its rows added in the order given.
QGroupBox* Grupo(QWidget* padre, const QString& titulo, const QList<QPair<QString, QWidget*>>& campos)
{
    auto* grupo = new QGroupBox(titulo, padre);
    auto* formulario = new QFormLayout(grupo);
    formulario->setLabelAlignment(Qt::AlignRight);
    for (const auto& c : campos)
        formulario->addRow(c.first, c.second);
    return grupo;
}

// Puts the field and its note on one row, with no margins so it lines up inside a form, the note
// taking the width that is left.
QWidget* ConNota(QWidget* padre, QWidget* campo, const QString& nota)
{
    auto* fila = new QWidget(padre);
    auto* capa = new QHBoxLayout(fila);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->addWidget(campo);
    capa->addWidget(new QLabel(nota, fila), 1);
    return fila;
}

} // namespace

frmMov_Rechazados02::frmMov_Rechazados02(frmMov_Rechazados01* lista, const QString& cheque)
    // A window of its own: the list is disabled while the detail is open.
    : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), lista_(lista), tag_(cheque)
{
    setObjectName(QStringLiteral("frmMov_Rechazados02"));
    setWindowTitle(QStringLiteral("Detalle de Cheque"));
    // Deletion on close is what sets the list's QPointer to null.
    setAttribute(Qt::WA_DeleteOnClose);
    Banco = Kit::Etiqueta(this, "Banco");
    Numero_Ex = Kit::Etiqueta(this, "Numero_Ex");
    Moneda = Kit::Etiqueta(this, "Moneda");
    Valor = Kit::Etiqueta(this, "Valor");
    Banco_Dep = Kit::Etiqueta(this, "Banco_Dep");
    Cuenta = Kit::Etiqueta(this, "Cuenta");
    Boleta = Kit::Etiqueta(this, "Boleta");
    Fecha_Deposito = Kit::Etiqueta(this, "Fecha_Deposito");
    Motivo = Kit::Lista(this, "Motivo");
    FechaRechazo = Kit::Fecha(this, "FechaRechazo");
    NumeroBanco = Kit::Caja(this, "NumeroBanco", 15);
    NumeroCobro = Kit::Caja(this, "NumeroCobro", 15);
    // Both movement numbers accept only whole numbers and carry the same tooltip.
    for (QLineEdit* numero : {NumeroBanco, NumeroCobro}) {
        FiltroTeclas::instalar(numero, FiltroTeclas::Tipo::Enteros);
        numero->setToolTip(QStringLiteral("Numero de Movimiento Bancario"));
    }
    btActualizar = Kit::Boton(this, "btActualizar", QStringLiteral("Grabar"));
    btRegresar = Kit::Boton(this, "btRegresar", QStringLiteral("Salida"));

    auto* cheque_ = Grupo(this, QStringLiteral("Datos del Cheque"),
                          {{QStringLiteral("Banco:"), Banco}, {QStringLiteral("Numero:"), Numero_Ex}, {QStringLiteral("Moneda:"), Moneda},
                           {QStringLiteral("Valor:"), Valor}});
    auto* deposito = Grupo(this, QStringLiteral("Datos del Deposito"),
                           {{QStringLiteral("Banco:"), Banco_Dep}, {QStringLiteral("Cuenta:"), Cuenta}, {QStringLiteral("Boleta:"), Boleta},
                            {QStringLiteral("Fecha:"), Fecha_Deposito}});
    QWidget* cobro = ConNota(this, NumeroCobro, QStringLiteral("Del cobro de comision del banco."));
    auto* rechazo = new QGroupBox(QStringLiteral("Datos del Rechazo"), this);
    auto* formulario = new QFormLayout(rechazo);
    formulario->setLabelAlignment(Qt::AlignRight);
    formulario->addRow(QStringLiteral("Motivo:"), Motivo);
    formulario->addRow(QStringLiteral("Fecha:"), FechaRechazo);
    formulario->addRow(QStringLiteral("Numero:"), ConNota(this, NumeroBanco, QStringLiteral("De boleta de rechazo.")));
    formulario->addRow(QStringLiteral("Numero:"), cobro);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(btActualizar);
    botones->addWidget(btRegresar);
    auto* datos = new QHBoxLayout;
    datos->addWidget(cheque_);
    datos->addWidget(deposito);
    auto* capa = new QVBoxLayout(this);
    capa->addLayout(datos);
    capa->addWidget(rechazo);
    capa->addLayout(botones);
    ConvencionTeclado::instalar(this);
    // Closing with unsaved changes asks first; Grabar marks the form clean just before it closes
    // itself.
    CambiosSinGrabar::instalar(this, QStringLiteral("Rechazo sin grabar"));
    connect(btActualizar, &QPushButton::clicked, this, &frmMov_Rechazados02::Grabar);
    connect(btRegresar, &QPushButton::clicked, this, &QWidget::close);

    // Reasons come from a fixed catalog ordered by id; Grabar reads the chosen id back through
    // Motivo->tag() and requires it to be digits.
    LlenarCombo(Motivo, QStringLiteral("Descripcion"), QStringLiteral("IdMotivo_Rechazo"),
                QStringLiteral("SELECT * FROM SISTEMA_ZEV.dbo.CXC_MOTIVOS_RECHAZOS ORDER BY IDMOTIVO_RECHAZO"));
    // With SAP the commission number and its label are hidden, since the SAP command does not send
    // it.
    sap_ = UsaSAP();
    if (sap_) {
        cobro->hide();
        formulario->labelForField(cobro)->hide();
    }
    // Centered over the list that opened it.
    Centrar(this, lista);
}

bool frmMov_Rechazados02::event(QEvent* evento)
{
    // Rebuilt from the server each time it becomes active.
    if (evento->type() == QEvent::WindowActivate)
        CargarCheque();
    return QWidget::event(evento);
}

void frmMov_Rechazados02::CargarCheque()
{
    // A tag that is not all digits reads nothing and leaves the labels as they are.
    if (!Sql::EsDigitos(tag_))
        return;
    // Both procedures take the same row id; SAP uses option 2 of its list procedure, the other
    // option 1 of the cheque procedure.
    const QString comando = sap_ ? QStringLiteral("Exec zevGetSapRechazados @OPCION=2, @Idtabla=") + Sql::Digitos(tag_)
                                 : QStringLiteral("Exec zevChequeRechazado @OPCION=1, @Idtabla=") + Sql::Digitos(tag_);
    QVariantList v;
    if (!DbGateway::Operacion([&] {
            const Resultado r = DbGateway::Ejecutar(comando);
            // With no row an ErrorBD naming the cheque is thrown inside the operation; when the
            // operation returns false the labels are left as they were.
            if (r.fin())
                throw ErrorBD(QStringLiteral("No existe el cheque %1").arg(tag_));
            // Eight columns are read in order, so v[0] is the bank and v[7] the deposit date.
            for (const char* c : {"Banco", "Numero_ex", "Moneda", "Valor", "BancoDeposito", "CUENTA", "Numero", "FECHA"})
                v << r.valor(QString::fromLatin1(c));
        }))
        return;
    Banco->setText(v[0].toString());
    Numero_Ex->setText(v[1].toString());
    Moneda->setText(v[2].toString());
    Valor->setText(Formato(v[3], Formatos::Montos));
    // A cheque never deposited cannot be rejected.
    const bool depositado = v[4].isValid() && !v[4].isNull();
    btActualizar->setEnabled(depositado);
    Banco_Dep->setText(depositado ? v[4].toString() : QString());
    Cuenta->setText(depositado ? v[5].toString() : QString());
    Boleta->setText(depositado ? v[6].toString() : QString());
    Fecha_Deposito->setText(depositado ? Formato(v[7], Formatos::Fecha) : QString());
}

void frmMov_Rechazados02::Grabar()
{
    // The checks run in order, and the first one that fails stops the save.
    if (Motivo->tag().isEmpty()) {
        MensajeError(QStringLiteral("Debe seleccionar un motivo"));
        return;
    }
    const QDate fecha = FechaRechazo->fecha();
    if (!fecha.isValid()) {
        MensajeError(QStringLiteral("Ingrese una fecha valida"));
        return;
    }
    // Without a valid server time the save stops here, with no message of its own.
    const QDateTime servidor = FechaServidor();
    if (!servidor.isValid())
        return;
    // The date is taken at midnight and compared with the server's time, so today passes at any
    // hour and tomorrow is refused.
    if (QDateTime(fecha, QTime(0, 0)) > servidor) {
        MensajeError(QStringLiteral("La fecha de rechazo no puede ser mayor a la fecha de hoy"));
        return;
    }
    // With no check on the conversion, empty or non-numeric text counts as 0, e.g. "" gives 0 and
    // is refused below.
    const auto numero = [](QLineEdit* caja) { return caja->text().trimmed().toLongLong(); };
    if (numero(NumeroBanco) <= 0) {
        MensajeError(QStringLiteral("Debe indicar el numero de movimiento bancario"));
        return;
    }
    // The reason id and the cheque id go into the command as literals, so anything but digits
    // stops the save silently.
    if (!Sql::EsDigitos(Motivo->tag()) || !Sql::EsDigitos(tag_))
        return;
    // The date is sent as quoted text in year-month-day form.
    const QString dia = Sql::Texto(fecha.toString(QStringLiteral("yyyy-MM-dd")));
    QString comando;
    if (sap_) {
        // SAP receives the bank number as quoted text and no commission number.
        comando = QStringLiteral("Exec zevSetSapRechazados @Opcion = 1,@IdTabla=") + Sql::Digitos(tag_) + QStringLiteral(",@Fecha=") + dia +
                  QStringLiteral(",@IdMotivo=") + Sql::Digitos(Motivo->tag()) + QStringLiteral(",@NumeroBanco=") +
                  Sql::Texto(NumeroBanco->text()) + QStringLiteral(",@IdUsuario=") + Sql::Texto(App().UsuarioActual);
    } else {
        // The other procedure receives both numbers as literals; an empty commission number goes
        // as 0.
        comando = QStringLiteral("Exec zevChequeRechazado @Opcion = 2,@IdTabla=") + Sql::Digitos(tag_) + QStringLiteral(",@Fecha=") + dia +
                  QStringLiteral(",@IdMotivo=") + Sql::Digitos(Motivo->tag()) + QStringLiteral(",@NumeroBanco=") +
                  Sql::Numero(numero(NumeroBanco)) + QStringLiteral(",@NumeroCobro=") + Sql::Numero(numero(NumeroCobro)) +
                  QStringLiteral(",@IdUsuario=") + Sql::Texto(App().UsuarioActual);
    }
    // A failed save returns with the form as typed.
    if (!DbGateway::Guardar(comando))
        return;
    Dialogos().mensaje(this, QStringLiteral("Exito"), QStringLiteral("Registro operado exitosamente"), ServicioDialogos::Icono::Informacion,
                       ServicioDialogos::Ok);
    // The list may have been destroyed meanwhile; it is reloaded only while lista_ still points to
    // it.
    if (lista_)
        lista_->getRechazados();
    // Marked clean first so the close that follows does not ask about unsaved changes.
    CambiosSinGrabar::limpio(this);
    close();
}
