/*
 * Edits one messenger in its own window. The first time it is shown it clears the five boxes and,
 * unless App().RegistroNuevo is set, reads the messenger whose code is already in IdMensajero,
 * audit labels included. Grabar checks the name, then sends a create (option 'A', no code) or a
 * change (option 'B', with the code) built from the same parameter list, and closes only when the
 * save succeeds. CambiosSinGrabar watches the window and is told it is clean after each read and
 * each save.
 */
#include "collections/frmCat_MensajerosData.h"

#include "app/AppState.h"
#include "data/DbGateway.h"
#include "data/Formato.h"
#include "kit/Constructores.h"
#include "kit/Dialogos.h"
#include "kit/Operacion.h"
#include "kit/Pantallas.h"
#include "kit/RutinasPantalla.h"
#include "kit/Teclado.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The length given to each of the five text boxes.
constexpr int Largo = 100;
// A messenger's name needs more characters than this, blanks around it not counted.
constexpr int NombreMinimo = 5;

QString ComandoLeer(const QString& codigo)
{
    // Only called after CargarMensajero has checked that the code is all digits and not empty.
    return QStringLiteral("Exec zevGetMensajeros @OPCION='B', @IDMENSAJERO=") + Sql::Digitos(codigo);
}

// The values of a messenger as both saving commands send them, after their start.
QString Datos(const frmCat_MensajerosData* e)
{
    // One comma-separated list of named parameters, in a fixed order, ending with the current
    // user, so creating and changing send the same fields.
    return QStringLiteral("@NOMBRE=") + Sql::Texto(e->Nombre->text()) + QStringLiteral(",@IDENTIFICACION=") +
           Sql::Texto(e->Identificacion->text()) + QStringLiteral(",@DIRECCION=") + Sql::Texto(e->Direccion->text()) +
           QStringLiteral(",@TELEFONOS=") + Sql::Texto(e->Telefonos->text()) + QStringLiteral(",@LICENCIA=") +
           Sql::Texto(e->Licencia->text()) + QStringLiteral(",@IDUSUARIO=") + Sql::Texto(App().UsuarioActual);
}

// No @IDMENSAJERO is sent: the server gives the new code.
QString ComandoCrear(const frmCat_MensajerosData* e) { return QStringLiteral("Exec zevSetMensajeros @OPCION='A',") + Datos(e); }

QString ComandoCambiar(const frmCat_MensajerosData* e, const QString& codigo)
{
    // The code goes first, then a comma and the shared values.
    return QStringLiteral("Exec zevSetMensajeros @OPCION='B',@IDMENSAJERO = ") + Sql::Digitos(codigo) + QStringLiteral(", ") + Datos(e);
}

// An audit value as shown: "N/A" when there is none.
QString Auditoria(const QVariant& valor, bool fecha)
{
    // A missing column (invalid QVariant from the lookup in CargarMensajero), an SQL null and
    // empty text all show as "N/A"; otherwise dates are formatted as date and time and other
    // values shown as text.
    if (!valor.isValid() || valor.isNull() || valor.toString().isEmpty())
        return QStringLiteral("N/A");
    return fecha ? Formato(valor, Formatos::FechaHora) : valor.toString();
}

} // namespace

// No parent, with a title and a close button.
frmCat_MensajerosData::frmCat_MensajerosData() : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmCat_MensajerosData"));
    setWindowTitle(QStringLiteral("Mensajeros"));
    IdMensajero = Kit::Etiqueta(this, "IdMensajero");
    Nombre = Kit::Caja(this, "Nombre", Largo);
    Identificacion = Kit::Caja(this, "Identificacion", Largo);
    Direccion = Kit::Caja(this, "Direccion", Largo);
    Telefonos = Kit::Caja(this, "Telefonos", Largo);
    Licencia = Kit::Caja(this, "Licencia", Largo);
    // Every text box takes capitals as it is typed.
    for (QLineEdit* caja : {Nombre, Identificacion, Direccion, Telefonos, Licencia})
        FiltroTeclas::instalar(caja, FiltroTeclas::Tipo::Mayusculas);
    // CajaAuditoria fills these four labels, which are kept so CargarMensajero can write the audit
    // values.
    EtiquetasAuditoria etiquetas{};
    QWidget* auditoria = CajaAuditoria(this, etiquetas);
    IdUsuarioCrea = etiquetas.IdUsuarioCrea;
    FechaCrea = etiquetas.FechaCrea;
    IdUsuarioModifica = etiquetas.IdUsuarioModifica;
    FechaModifica = etiquetas.FechaModifica;

    // The label and widget rows, a width of 600 and the audit box; only the save button is
    // connected here.
    const BotonesEditor botones = ArmarEditor(this,
                                              {{QStringLiteral("Codigo:"), IdMensajero},
                                               {QStringLiteral("Nombre:"), Nombre},
                                               {QStringLiteral("Identificación:"), Identificacion},
                                               {QStringLiteral("Dirección:"), Direccion},
                                               {QStringLiteral("Telefonos:"), Telefonos},
                                               {QStringLiteral("Licencia:"), Licencia}},
                                              600, auditoria);
    btActualizar = botones.grabar;
    btRegresar = botones.salir;
    connect(btActualizar, &QPushButton::clicked, this, &frmCat_MensajerosData::Grabar);
    CambiosSinGrabar::instalar(this, QStringLiteral("Mensajero sin grabar"));
}

void frmCat_MensajerosData::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    // Read once, when the editor first shows: coming back to it later keeps what was typed.
    if (cargado_)
        return;
    cargado_ = true;
    // Cleared first, so a new messenger starts blank and a failed read leaves nothing from before.
    for (QLineEdit* caja : {Nombre, Identificacion, Direccion, Telefonos, Licencia})
        caja->clear();
    if (!App().RegistroNuevo)
        CargarMensajero();
    Nombre->setFocus();
}

void frmCat_MensajerosData::CargarMensajero()
{
    const QString codigo = IdMensajero->text().trimmed();
    // Empty text is refused as well, with the message showing an empty code.
    if (!Sql::EsDigitos(codigo) || codigo.isEmpty()) {
        MensajeError(QStringLiteral("El código del mensajero no es un número: %1").arg(codigo));
        return;
    }
    DbGateway::Operacion([&] {
        const Resultado r = DbGateway::Ejecutar(ComandoLeer(codigo));
        // No row for the code: the throw stops before any field is set, so the boxes stay cleared.
        if (r.fin())
            throw ErrorBD(QStringLiteral("No existe el mensajero %1").arg(codigo));
        Nombre->setText(r.textoONulo(QStringLiteral("NOMBRE")));
        Identificacion->setText(r.textoONulo(QStringLiteral("IDENTIFICACION")));
        Direccion->setText(r.textoONulo(QStringLiteral("DIRECCION")));
        Telefonos->setText(r.textoONulo(QStringLiteral("TELEFONOS")));
        Licencia->setText(r.textoONulo(QStringLiteral("LICENCIA")));
        // The audit, when the server gives it.
        auto columna = [&r](const char* nombre) {
            // Columns the result lacks give an invalid QVariant, which Auditoria turns into "N/A"
            // rather than failing the read.
            return r.datos()->indice(QLatin1String(nombre)) >= 0 ? r.valor(QLatin1String(nombre)) : QVariant();
        };
        IdUsuarioCrea->setText(Auditoria(columna("IdUsuarioCrea"), false));
        FechaCrea->setText(Auditoria(columna("FechaCrea"), true));
        IdUsuarioModifica->setText(Auditoria(columna("IdUsuarioModifica"), false));
        FechaModifica->setText(Auditoria(columna("FechaModifica"), true));
    });
    // Runs whether or not the read succeeded, so the loaded values count as the starting state.
    CambiosSinGrabar::limpio(this);
}

void frmCat_MensajerosData::Grabar()
{
    // The name is trimmed first: "  JUAN  " (4) and "PEDRO" (5) are refused; a name needs at least
    // 6 characters.
    if (Nombre->text().trimmed().size() <= NombreMinimo) {
        Dialogos().mensaje(this, QStringLiteral("ERROR"), QStringLiteral("EL NOMBRE DEL MENSAJERO ES REQUISITO INDISPENSABLE"),
                           ServicioDialogos::Icono::Critico, ServicioDialogos::Ok);
        return;
    }
    QString comando;
    if (App().RegistroNuevo) {
        comando = ComandoCrear(this);
    } else {
        const QString codigo = IdMensajero->text().trimmed();
        if (!Sql::EsDigitos(codigo) || codigo.isEmpty()) {
            MensajeError(QStringLiteral("El código del mensajero no es un número: %1").arg(codigo));
            return;
        }
        comando = ComandoCambiar(this, codigo);
    }
    // A refused save keeps the editor open with what was typed.
    if (!DbGateway::Guardar(comando))
        return;
    CambiosSinGrabar::limpio(this);
    close();
}
