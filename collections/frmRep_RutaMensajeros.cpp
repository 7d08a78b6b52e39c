/*
 * Adds a messenger combo to the shared report screen and prints the payments that the chosen
 * messenger picks up on the chosen date, using option 'R'.
 */
#include "collections/frmRep_RutaMensajeros.h"

#include "collections/ListasCobros.h"
#include "data/DbGateway.h"
#include "kit/Pantallas.h"
#include "layouts/arRep_Cobros.h"
#include "layouts/motor/Informe.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>

frmRep_RutaMensajeros::frmRep_RutaMensajeros(QWidget*) : PantallaReporteCobros("frmRep_RutaMensajeros", QStringLiteral("Ruta Mensajeros"))
{
    cbMensajero = new QComboBox(this);
    cbMensajero->setObjectName(QStringLiteral("cbMensajero"));
    campos_->addRow(QStringLiteral("Mensajero"), cbMensajero);
    LlenarMensajeros(cbMensajero);
    // The first messenger in the list is preselected.
    cbMensajero->setCurrentIndex(0);
    Centrar(this);
}

void frmRep_RutaMensajeros::Imprimir()
{
    // The server gets the code that CodigoMensajero derives from the shown name. The trimmed name
    // fills the report's "Moneda" text field.
    const QString mensajero = cbMensajero->currentText();
    MostrarCobros(arRep_RutaMensajeros(),
                  QStringLiteral("Exec zevGetClientes @FECHA=") + Sql::Fecha(tFecha->date()) + QStringLiteral(", @IDMENSAJERO=") +
                      Sql::Numero(CodigoMensajero(mensajero)) + QStringLiteral(", @OPCION='R'"),
                  fechaCorta(), [mensajero](Motor::Informe& i) { i.fijarTexto(QStringLiteral("Moneda"), mensajero.trimmed()); });
}
