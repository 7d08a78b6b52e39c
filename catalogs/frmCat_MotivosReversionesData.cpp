/*
 * Edits one reason for reversals in its own window. The code box must hold the code before the
 * editor first shows; the first showEvent loads that row through CargarMotivo unless
 * App().RegistroNuevo is set. Grabar validates the fields and sends the create or change command;
 * when the server accepts it, Grabar refills the list and closes the editor. The same
 * RegistroNuevo flag is read at show and again at save, so it decides both whether a row is loaded
 * and which command is sent.
 */
#include "catalogs/frmCat_MotivosReversionesData.h"

#include "app/AppState.h"
#include "catalogs/frmCat_MotivosReversiones.h"
#include "data/DbGateway.h"
#include "data/Formato.h"
#include "kit/Constructores.h"
#include "kit/Operacion.h"
#include "kit/Pantallas.h"
#include "kit/RutinasPantalla.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// An audit value as shown: "N/A" when there is none.
QString Auditoria(const QVariant& valor, bool fecha)
{
    // Three cases count as missing: an invalid variant, a null one, or a value whose text is
    // empty. A null FechaModifica therefore shows "N/A" instead of an empty label.
    if (!valor.isValid() || valor.isNull() || valor.toString().isEmpty())
        return QStringLiteral("N/A");
    // Dates go through the FechaHora format; users and any other value show as their plain text.
    return fecha ? Formato(valor, Formatos::FechaHora) : valor.toString();
}

} // namespace

frmCat_MotivosReversionesData::frmCat_MotivosReversionesData(frmCat_MotivosReversiones* lista)
    // A window of its own, not a child of the list: the list is disabled while the editor is open.
    : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), lista_(lista)
{
    setObjectName(QStringLiteral("frmCat_MotivosReversionesData"));
    setWindowTitle(QStringLiteral("Motivos de Reversiones"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Locked: the code is the server's, or "Auto.." for a new reason.
    IdMotivoReversion = Kit::Caja(this, "IdMotivoReversion");
    Kit::Bloquear(IdMotivoReversion, true);
    IdMotivoReversion->setMaximumWidth(90);
    MotivoReversion = Kit::Caja(this, "MotivoReversion", 100);
    Estado = Kit::Casilla(this, "Estado", QString());
    // CajaAuditoria builds the audit panel and hands its four labels back through this struct.
    // They are kept as members so CargarMotivo can fill them.
    EtiquetasAuditoria etiquetas{};
    QWidget* auditoria = CajaAuditoria(this, etiquetas);
    IdUsuarioCrea = etiquetas.IdUsuarioCrea;
    FechaCrea = etiquetas.FechaCrea;
    IdUsuarioModifica = etiquetas.IdUsuarioModifica;
    FechaModifica = etiquetas.FechaModifica;

    // ArmarEditor lays out the labelled fields above the audit panel and returns the save and exit
    // buttons; only the save button is connected here.
    const BotonesEditor botones = ArmarEditor(this,
                                              {{QStringLiteral("Codigo:"), IdMotivoReversion},
                                               {QStringLiteral("Descripción:"), MotivoReversion},
                                               {QStringLiteral("Activo:"), Estado}},
                                              560, auditoria);
    btActualizar = botones.grabar;
    btRegresar = botones.salir;
    connect(btActualizar, &QPushButton::clicked, this, &frmCat_MotivosReversionesData::Grabar);
    // Installed once the fields exist; CargarMotivo and Grabar mark the editor clean again once
    // the fields match the server.
    CambiosSinGrabar::instalar(this, QStringLiteral("Motivo sin grabar"));
    Centrar(this, lista);
}

void frmCat_MotivosReversionesData::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    // Read once, when the editor first shows: coming back to it later keeps what was typed.
    if (!cargado_) {
        cargado_ = true;
        // Nothing is read for a new reason; the fields keep what the constructor left in them.
        if (!App().RegistroNuevo)
            CargarMotivo();
        MotivoReversion->setFocus();
    }
}

void frmCat_MotivosReversionesData::CargarMotivo()
{
    const QString codigo = IdMotivoReversion->text().trimmed();
    // The code goes into the command text, so anything but digits stops here, with the code named
    // and no query sent.
    if (!Sql::EsDigitos(codigo)) {
        MensajeError(QStringLiteral("El código del motivo no es un número: %1").arg(codigo));
        return;
    }
    // Throwing ErrorBD when the procedure returns no row leaves the lambda before any field is
    // written, so the form stays as it was.
    DbGateway::Operacion([&] {
        const Resultado r = DbGateway::Ejecutar(QStringLiteral("Exec zevGetCxCMotivosR @Opcion='02', @IdMotivoReversion=") +
                                                Sql::Digitos(codigo));
        if (r.fin())
            throw ErrorBD(QStringLiteral("No existe el motivo de reversión %1").arg(codigo));
        MotivoReversion->setText(r.textoONulo(QStringLiteral("MotivoReversion")));
        // Estado is converted with toBool: 1 checks Activo, and 0 unchecks it.
        Estado->setChecked(r.valor(QStringLiteral("Estado")).toBool());
        IdUsuarioCrea->setText(Auditoria(r.valor(QStringLiteral("IdUsuarioCrea")), false));
        FechaCrea->setText(Auditoria(r.valor(QStringLiteral("FechaCrea")), true));
        IdUsuarioModifica->setText(Auditoria(r.valor(QStringLiteral("IdUsuarioModifica")), false));
        FechaModifica->setText(Auditoria(r.valor(QStringLiteral("FechaModifica")), true));
    });
    // Marked clean after filling, so the loaded values do not count as the operator's edits.
    CambiosSinGrabar::limpio(this);
}

void frmCat_MotivosReversionesData::Grabar()
{
    // The check counts the trimmed text: "  abc  " has 3 characters and fails, while "Venta" has 5
    // and passes.
    if (MotivoReversion->text().trimmed().size() < 5) {
        MensajeError(QStringLiteral("El largo minimo es de 5 caracteres"));
        return;
    }
    // The checkbox goes to the server as the digit 1 or 0.
    const QString estado = Estado->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    QString comando;
    if (App().RegistroNuevo) {
        // A new reason sends no code; the server assigns one.
        comando = QStringLiteral("Exec zevSetCxCMotivosR @Opcion='01',@MotivoReversion=") + Sql::Texto(MotivoReversion->text()) +
                  QStringLiteral(",@Estado=") + estado + QStringLiteral(",@IdUsuario=") + Sql::Texto(App().UsuarioActual);
    } else {
        const QString codigo = IdMotivoReversion->text().trimmed();
        // The code is checked again, as in CargarMotivo, because it goes into the command text.
        if (!Sql::EsDigitos(codigo)) {
            MensajeError(QStringLiteral("El código del motivo no es un número: %1").arg(codigo));
            return;
        }
        comando = QStringLiteral("Exec zevSetCxCMotivosR @Opcion='02',@IdMotivoReversion=") + Sql::Digitos(codigo) +
                  QStringLiteral(",@MotivoReversion=") + Sql::Texto(MotivoReversion->text()) + QStringLiteral(",@Estado=") + estado +
                  QStringLiteral(",@IdUsuario=") + Sql::Texto(App().UsuarioActual);
    }
    // When the save is refused, the editor stays open with what was typed.
    if (!DbGateway::Guardar(comando))
        return;
    // The list may have closed meanwhile; the QPointer is then null, and no refresh runs.
    if (lista_)
        lista_->GetDataMotivosR();
    // Marked clean before close, so closing after a save does not warn about unsaved changes.
    CambiosSinGrabar::limpio(this);
    close();
}
