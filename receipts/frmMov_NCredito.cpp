/*
 * Builds the credit note screen on top of DocumentoCredito, adding the series and number of the
 * referenced electronic document to its header. CargarNota reads a note through leerCabecera: a
 * new number leaves the header editable, while an existing note locks it and loads its
 * applications. Grabar checks the header and inserts only new notes, as credit type "11" carrying
 * the two references, then locks the header and shows the application tab. F7 and F8 are
 * swallowed, and HayTrabajoSinGrabar with DescartarTrabajo decide whether leaving asks first.
 */
#include "receipts/frmMov_NCredito.h"

#include "app/AppState.h"
#include "data/ComandoSql.h"
#include "data/Formato.h"
#include "data/Rutinas.h"
#include "kit/ComboMultiple.h"
#include "kit/Dialogos.h"
#include "kit/Constructores.h"
#include "kit/Controles.h"
#include "kit/Listas.h"
#include "kit/Operacion.h"
#include "kit/Pantallas.h"
#include "kit/RutinasPantalla.h"
#include "kit/Teclado.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

frmMov_NCredito::frmMov_NCredito(QWidget* parent) : DocumentoCredito(parent, "frmMov_NCredito", QStringLiteral("Notas de Credito"))
{
    felSerie = Kit::Caja(frxGenerales, "felSerie", 50);
    felNumero = Kit::Caja(frxGenerales, "felNumero", 50);
    cabecera_->addRow(QStringLiteral("Ref Serie:"), felSerie);
    cabecera_->addRow(QStringLiteral("Ref Numero:"), felNumero);
    marco_->addStretch();
    // The tab order runs from the value to the two references.
    ordenDeTab({Valor, felSerie, felNumero});
    botonesAlFinal({btActualizar, cSalida});
    // The note's value is typed; it is sent as typed and formatted only when read back.
    FiltroTeclas::instalar(Valor, FiltroTeclas::Tipo::Numeros);

    // Load.
    mostrarPestanas(false, false);
    // Option '06' of the transaction procedure, for the current user, fills the note's transaction
    // list.
    LlenarCombo(Cxc_Transaccion, QStringLiteral("Descripcion"), QStringLiteral("Codigo"),
                QStringLiteral("Exec zevGetCXCTransacciones @Opcion='06', @IdUsuario=") + Sql::Texto(App().UsuarioActual));
    resize(820, 500);
    Centrar(this);
}

void frmMov_NCredito::CargarNota()
{
    // The series is prepared before the header is read.
    PrepararSerie(false);
    bool nuevo = false;
    // leerCabecera sets nuevo and calls the lambda with the result so the two references are
    // filled from the same row as the rest of the header.
    const bool leido = leerCabecera(nuevo, [this](Resultado& r) {
        felSerie->setText(r.textoONulo(QStringLiteral("felSerie")));
        felNumero->setText(r.textoONulo(QStringLiteral("felNumero")));
    });
    // When the header cannot be read nothing else changes.
    if (!leido)
        return;
    // A new note: RegistroNuevo marks it for Grabar, and the header stays editable.
    if (nuevo) {
        App().RegistroNuevo = true;
        btActualizar->setEnabled(true);
        frxGenerales->setEnabled(true);
        return;
    }
    // An existing note is shown read-only with its applications loaded, and "Actualizar" disabled
    // so it is not inserted again.
    App().RegistroNuevo = false;
    mostrarPestanas(false, true);
    frxGenerales->setEnabled(false);
    btActualizar->setEnabled(false);
    CargarAbonos();
}

void frmMov_NCredito::Grabar()
{
    // The typed value is turned into a number before the header check.
    const double valor = ValorNumerico(Valor->text());
    if (!comprobarCabecera(QStringLiteral("documento"), valor))
        return;
    // Only a new note is inserted; for an existing one the method stops after the check.
    if (!App().RegistroNuevo)
        return;

    // "11" is passed to nuevoCredito as the kind of credit, and the two references are added to
    // that command.
    ComandoSql nota = nuevoCredito("11", valor);
    nota.texto("felSerie", felSerie->text())
        .texto("felNumero", felNumero->text());
    Resultado respuesta;
    if (!DbGateway::Guardar(nota, respuesta))
        return;
    // The template's %1 and %2 are filled by numeroAsignado when the server gave a number other
    // than the one shown.
    numeroAsignado(respuesta, QStringLiteral("El número %1 lo tomó otra nota mientras se ingresaba esta: la nota se grabó "
                                             "con el número %2."));
    MensajeInfo(QStringLiteral("Documento ingresado exitosamente"));
    // The note is not read back: the screen keeps what was typed, and the value just stored is
    // what the application tab may apply until its first reload.
    mostrarPestanas(false, true);
    frxGenerales->setEnabled(false);
    btActualizar->setEnabled(false);
    // The application tab shows that amount as available from the start, not an empty figure.
    lDisponible->setText(QStringLiteral("DISPONIBLE: ") + Formato(Disponible, Formatos::Montos));
}

void frmMov_NCredito::TeclaFuncion(int tecla)
{
    // The cash and cheque tabs are never shown.
    if (tecla == Qt::Key_F7 || tecla == Qt::Key_F8)
        return;
    DocumentoCredito::TeclaFuncion(tecla);
}

bool frmMov_NCredito::HayTrabajoSinGrabar() const
{
    // All three states must hold and at least one field must be typed: a new note with a blank
    // client, blank description and value "0" closes without asking.
    return App().RegistroNuevo && frxGenerales->isEnabled() && btActualizar->isEnabled() &&
           (!IdCliente->text().trimmed().isEmpty() || !Notas->text().trimmed().isEmpty() || ValorNumerico(Valor->text()) != 0);
}

bool frmMov_NCredito::DescartarTrabajo()
{
    return Dialogos().mensaje(this, QStringLiteral("Nota sin grabar"),
                              QStringLiteral("La nota de credito no se ha grabado.\n\n"
                                             "¿Desea descartarla? Se perderan el cliente, el concepto y el valor."),
                              ServicioDialogos::Icono::Pregunta,
                              ServicioDialogos::Si | ServicioDialogos::No | ServicioDialogos::NoPorOmision) == ServicioDialogos::Si;
}
