/*
 * Prints the calls made on the chosen date by running zevGetClientes with option 'Q' through the
 * shared report screen, with no controls beyond the date.
 */
#include "collections/frmRep_Llamadas.h"

#include "collections/ListasCobros.h"
#include "data/DbGateway.h"
#include "kit/Pantallas.h"
#include "layouts/arRep_Cobros.h"

#include <QDateEdit>

frmRep_Llamadas::frmRep_Llamadas(QWidget*) : PantallaReporteCobros("frmRep_Llamadas", QStringLiteral("Llamadas"))
{
    Centrar(this);
}

void frmRep_Llamadas::Imprimir()
{
    MostrarCobros(arRep_Llamadas(), QStringLiteral("Exec zevGetClientes @FECHA=") + Sql::Fecha(tFecha->date()) + QStringLiteral(", @OPCION='Q'"),
                  fechaCorta());
}
