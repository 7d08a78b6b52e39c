/*
 * Creates or changes one invoice resolution of a series in its own window. The list fills the
 * hidden Serie and Tipo, the title and Tag before showing it. The first showEvent either
 * preselects Activa for a new resolution or loads the row named by Tag. Grabar checks the fields
 * one at a time, asks the operator to confirm the Advertencia text, and builds the create or
 * change command with ComandoSql; when the server accepts it, Grabar refreshes the list and
 * closes. App().RegistroNuevo, set by the list, chooses between the blank form and the load, and
 * between the two command options.
 */
#include "catalogs/frmCat_SeriesFacturasResolucionesData.h"

#include "app/AppState.h"
#include "catalogs/frmCat_SeriesFacturasResolucionesCon.h"
#include "data/ComandoSql.h"
#include "data/DbGateway.h"
#include "data/Formato.h"
#include "kit/Constructores.h"
#include "kit/Controles.h"
#include "kit/Dialogos.h"
#include "kit/Operacion.h"
#include "kit/Pantallas.h"
#include "kit/RutinasPantalla.h"
#include "kit/Teclado.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// An audit value as shown: "N/A" when there is none.
QString Auditoria(const QVariant& valor, bool fecha)
{
    // Null, invalid or empty text all count as missing, so an audit column the server leaves empty
    // shows "N/A".
    if (!valor.isValid() || valor.isNull() || valor.toString().isEmpty())
        return QStringLiteral("N/A");
    // Only the two date columns pass fecha as true and get the FechaHora format.
    return fecha ? Formato(valor, Formatos::FechaHora) : valor.toString();
}

// The warning before every save: the operator answers for what he typed.
const QString Advertencia = QStringLiteral("Tomar nota de la informacion ingresada, \n"
                                           "Usted como usuario es el unico responsable \n"
                                           "de los datos aqui consignados, un mal dato \n"
                                           "puede generar multas ante el fisco, luego  \n"
                                           "de emitida y firmada la primer factura no se \n"
                                           "podran hacer modificaciones, solo puede haber \n"
                                           "una resolucion activa, si usted activa esta \n"
                                           "resolucion se desactivan las otras. \n");

} // namespace

frmCat_SeriesFacturasResolucionesData::frmCat_SeriesFacturasResolucionesData(frmCat_SeriesFacturasResolucionesCon* lista)
    // A window of its own, not a child of the list: the list is disabled while the editor is open.
    : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), lista_(lista)
{
    setObjectName(QStringLiteral("frmCat_SeriesFacturasResolucionesData"));
    // The list replaces this with its own title, series included, when abrirEditor opens the
    // editor.
    setWindowTitle(QStringLiteral("Resolcuiones Serie: "));
    setAttribute(Qt::WA_DeleteOnClose);
    // Copied from the list; never shown.
    Serie = Kit::Etiqueta(this, "Serie");
    Serie->hide();
    Tipo = Kit::Etiqueta(this, "Tipo");
    Tipo->hide();

    Establecimiento = Kit::Caja(this, "Establecimiento", 3);
    PEmision = Kit::Caja(this, "PEmision", 3);
    CodigoDoc = Kit::Caja(this, "CodigoDoc", 2);
    Inicial = Kit::Caja(this, "Inicial", 12);
    Final = Kit::Caja(this, "Final", 12);
    Alarma1 = Kit::Caja(this, "Alarma1", 12);
    FechaInicial = Kit::Fecha(this, "FechaInicial");
    FechaFinal = Kit::Fecha(this, "FechaFinal");
    Alarma2 = Kit::Caja(this, "Alarma2", 12);
    CAI = Kit::Caja(this, "CAI", 50);
    for (QLineEdit* corto : {Establecimiento, PEmision, CodigoDoc})
        corto->setMaximumWidth(60);
    // Inicial, Final and both alarms accept only whole numbers as typed. Grabar reads them with
    // ValorNumerico and sends them through digitos.
    for (QLineEdit* numero : {Inicial, Final, Alarma1, Alarma2}) {
        numero->setMaximumWidth(130);
        FiltroTeclas::instalar(numero, FiltroTeclas::Tipo::Enteros);
    }

    auto* estado = new QWidget(this);
    auto* fila = new QHBoxLayout(estado);
    fila->setContentsMargins(0, 0, 0, 0);
    opActiva = new QRadioButton(QStringLiteral("Activa"), estado);
    opActiva->setObjectName(QStringLiteral("opActiva"));
    opInactiva = new QRadioButton(QStringLiteral("Inactiva"), estado);
    opInactiva->setObjectName(QStringLiteral("opInactiva"));
    // The group makes Activa and Inactiva exclusive. Neither is checked until showEvent or
    // CargarResolucion picks one.
    auto* grupo = new QButtonGroup(estado);
    grupo->addButton(opActiva);
    grupo->addButton(opInactiva);
    fila->addWidget(opActiva);
    fila->addWidget(opInactiva);
    fila->addStretch();

    IdUsuarioCrea = Kit::Etiqueta(this, "IdUsuarioCrea");
    FechaCrea = Kit::Etiqueta(this, "FechaCrea");
    IdUsuarioModifica = Kit::Etiqueta(this, "IdUsuarioModifica");
    FechaModifica = Kit::Etiqueta(this, "FechaModifica");
    auto* auditoria = new QWidget(this);
    auto* rejilla = new QGridLayout(auditoria);
    rejilla->setContentsMargins(0, 0, 0, 0);
    auto* titulo = new QLabel(QStringLiteral("Informacion de Auditoria"), auditoria);
    titulo->setStyleSheet(QStringLiteral("color: #5a6470;"));
    // The title spans all three columns. Below it, creation is on row 1 and the last change on row
    // 2, each shown as user, then date.
    rejilla->addWidget(titulo, 0, 0, 1, 3);
    rejilla->addWidget(new QLabel(QStringLiteral("Generado Por:"), auditoria), 1, 0);
    rejilla->addWidget(IdUsuarioCrea, 1, 1);
    rejilla->addWidget(FechaCrea, 1, 2);
    rejilla->addWidget(new QLabel(QStringLiteral("Ultima Modificación:"), auditoria), 2, 0);
    rejilla->addWidget(IdUsuarioModifica, 2, 1);
    rejilla->addWidget(FechaModifica, 2, 2);

    // ArmarEditor lays out the labelled rows above the audit panel and returns the save and exit
    // buttons; only save is wired here.
    const BotonesEditor botones = ArmarEditor(this,
                                              {{QStringLiteral("No. Establecimiento:"), Establecimiento},
                                               {QStringLiteral("Punto de Emision:"), PEmision},
                                               {QStringLiteral("Código de Documento:"), CodigoDoc},
                                               {QStringLiteral("Correlativo Inicial:"), Inicial},
                                               {QStringLiteral("Correlativo Final:"), Final},
                                               {QStringLiteral("Alarma de Correlativo:"), Alarma1},
                                               {QStringLiteral("Fecha de Recepción:"), FechaInicial},
                                               {QStringLiteral("Fecha Límite Emisión:"), FechaFinal},
                                               {QStringLiteral("Alarma Dias Faltantes:"), Alarma2},
                                               {QStringLiteral("CAI:"), CAI},
                                               {QStringLiteral("Estado:"), estado}},
                                              600, auditoria);
    btActualizar = botones.grabar;
    btRegresar = botones.salir;
    // Installed once the fields exist; loading and saving mark the editor clean again.
    CambiosSinGrabar::instalar(this, QStringLiteral("Resolucion sin grabar"));
    connect(btActualizar, &QPushButton::clicked, this, &frmCat_SeriesFacturasResolucionesData::Grabar);
    Centrar(this, lista);
}

void frmCat_SeriesFacturasResolucionesData::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    // Once, when the editor opens: coming back to it (after a message) keeps what was typed and
    // the state chosen.
    if (!abierto_) {
        abierto_ = true;
        // A new resolution starts as Activa, and nothing is read from the server.
        if (App().RegistroNuevo)
            opActiva->setChecked(true);
        else
            CargarResolucion();
        Establecimiento->setFocus();
    }
}

void frmCat_SeriesFacturasResolucionesData::CargarResolucion()
{
    // Tag comes from the grid's id column; anything but digits stops here, with the id named and
    // no query sent.
    if (!Sql::EsDigitos(Tag)) {
        MensajeError(QStringLiteral("El número de la resolucion no es un número: %1").arg(Tag));
        return;
    }
    DbGateway::Operacion([&] {
        const Resultado r = DbGateway::Ejecutar(
            ComandoSql(QStringLiteral("Exec zevGetSeriesFacturas @Opcion='09'"), QStringLiteral(", ")).digitos("IdResolucionHN", Tag));
        // When no row comes back, ErrorBD leaves the lambda before any field changes.
        if (r.fin())
            throw ErrorBD(QStringLiteral("No existe la resolucion %1").arg(Tag));
        Establecimiento->setText(r.textoONulo(QStringLiteral("Establecimiento")));
        PEmision->setText(r.textoONulo(QStringLiteral("PEmision")));
        CodigoDoc->setText(r.textoONulo(QStringLiteral("CodigoDoc")));
        Inicial->setText(r.textoONulo(QStringLiteral("Inicial")));
        Final->setText(r.textoONulo(QStringLiteral("Final")));
        Alarma1->setText(r.textoONulo(QStringLiteral("Alarma1")));
        Alarma2->setText(r.textoONulo(QStringLiteral("Alarma2")));
        CAI->setText(r.textoONulo(QStringLiteral("CAI")));
        FechaInicial->setFecha(r.fecha(QStringLiteral("FechaInicial")));
        FechaFinal->setFecha(r.fecha(QStringLiteral("FechaFinal")));
        IdUsuarioCrea->setText(Auditoria(r.valor(QStringLiteral("IdUsuarioCrea")), false));
        FechaCrea->setText(Auditoria(r.valor(QStringLiteral("FechaCrea")), true));
        IdUsuarioModifica->setText(Auditoria(r.valor(QStringLiteral("IdUsuarioModifica")), false));
        FechaModifica->setText(Auditoria(r.valor(QStringLiteral("FechaModifica")), true));
        // Any Estado other than 1, e.g. 0 or 2, selects Inactiva.
        if (r.entero(QStringLiteral("Estado")) == 1)
            opActiva->setChecked(true);
        else
            opInactiva->setChecked(true);
        // A resolution under which documents were issued stays as it is.
        btActualizar->setEnabled(r.textoONulo(QStringLiteral("Modifica")) != QLatin1String("N"));
    });
    // Marked clean after filling, so the loaded values do not count as edits.
    CambiosSinGrabar::limpio(this);
}

void frmCat_SeriesFacturasResolucionesData::Grabar()
{
    // Each check: its message, the focus in its field, nothing sent.
    const auto falla = [](QWidget* campo, const QString& mensaje) {
        MensajeError(mensaje);
        campo->setFocus(Qt::OtherFocusReason);
    };
    // The checks run in this order, and the first failure ends the save: an empty Establecimiento
    // is reported even when CAI is empty too.
    if (Establecimiento->text().trimmed().isEmpty())
        return falla(Establecimiento, QStringLiteral("El Establecimiento es obligatorio"));
    if (PEmision->text().trimmed().isEmpty())
        return falla(PEmision, QStringLiteral("El punto de emision es obligatorio"));
    if (CodigoDoc->text().trimmed().isEmpty())
        return falla(CodigoDoc, QStringLiteral("El Codigo de Documento es obligatorio"));
    // ValorNumerico turns the boxes into numbers for the range checks; the command later sends the
    // boxes' own text.
    const double inicial = ValorNumerico(Inicial);
    const double final = ValorNumerico(Final);
    if (inicial == 0)
        return falla(Inicial, QStringLiteral("El correlativo inicial no puede ser cero"));
    // Final must exceed Inicial. With Inicial 1001, a Final of 1000 or 1001 fails, and 2000
    // passes.
    if (final == 0 || final <= inicial)
        return falla(Final, QStringLiteral("El correlativo final debe ser mayor al inicial"));
    const QDate desde = FechaInicial->fecha();
    const QDate hasta = FechaFinal->fecha();
    if (!desde.isValid())
        return falla(FechaInicial, QStringLiteral("Ingrese una fecha inicial Válida"));
    if (!hasta.isValid())
        return falla(FechaFinal, QStringLiteral("Ingrese una fecha final Válida"));
    // Equal dates fail too: the final date must fall at least one day after the initial one.
    if (desde >= hasta)
        return falla(FechaFinal, QStringLiteral("La fecha final debe ser mayor a la inicial"));
    const double alarma = ValorNumerico(Alarma1);
    // Both bounds count as inside. With a range of 1001 to 2000, an alarm of 1001 or 2000 passes,
    // and 2001 fails.
    if (alarma < inicial || alarma > final)
        return falla(Alarma1, QStringLiteral("La Alarma debe estar entre el rango autorizado"));
    // At least 11 characters are needed after trimming: 10 fails, 11 passes.
    if (CAI->text().trimmed().size() <= 10)
        return falla(CAI, QStringLiteral("El CAI Es Obligatorio"));

    // Only Si goes on; any other answer leaves the editor open with nothing sent.
    if (Dialogos().mensaje(this, QStringLiteral("Continuar?"), Advertencia, ServicioDialogos::Icono::Pregunta,
                           ServicioDialogos::Si | ServicioDialogos::No) != ServicioDialogos::Si)
        return;

    QString comando;
    try {
        // A number box holds digits only (typed through the key filter); one that does not (pasted
        // text) stops here with the value named. An empty Alarma2 goes as 0.
        ComandoSql c(App().RegistroNuevo ? QStringLiteral("Exec zevSetSeriesFacturas @Opcion='03'")
                                         : QStringLiteral("Exec zevSetSeriesFacturas @Opcion='06'"),
                     QStringLiteral(","));
        // A change names the row by Tag first. A new resolution has none, and the server assigns
        // it.
        if (!App().RegistroNuevo)
            c.digitos("IdResolucionHN", Tag);
        // Establecimiento goes as hnEstablecimiento, a different name from the column
        // CargarResolucion reads.
        c.texto("Serie", Serie->text())
            .texto("Tipo", Tipo->text())
            .digitos("Inicial", Inicial->text())
            .digitos("Final", Final->text())
            .fecha("FechaInicial", desde)
            .fecha("FechaFinal", hasta)
            .digitos("Alarma1", Alarma1->text())
            .digitos("Alarma2", Alarma2->text())
            .texto("hnEstablecimiento", Establecimiento->text())
            .texto("PEmision", PEmision->text())
            .texto("CodigoDoc", CodigoDoc->text())
            .texto("CAI", CAI->text())
            .texto("Estado", opActiva->isChecked() ? QStringLiteral("1") : QStringLiteral("0"))
            .texto("IdUsuario", App().UsuarioActual);
        // Copied out while still inside the try, so an ErrorBD from building the command stops the
        // save before anything is sent.
        comando = c;
    } catch (const ErrorBD& e) {
        MensajeError(e.texto());
        return;
    }
    // When the save is refused, the editor stays open with what was typed.
    if (!DbGateway::Guardar(comando))
        return;
    // The list may have closed meanwhile; the QPointer is then null, and no refresh runs.
    if (lista_)
        lista_->GetDataResoluciones();
    // Marked clean before close, so closing after a save does not warn about unsaved changes.
    CambiosSinGrabar::limpio(this);
    close();
}
