/*
 * Adds a currency combo to the shared collections report screen and prints the confirmed payments
 * for the chosen date and currency with option 'P'.
 */
#include "collections/frmRep_CobrosConfirmados.h"

#include "collections/ListasCobros.h"
#include "data/DbGateway.h"
#include "kit/Listas.h"
#include "kit/Pantallas.h"
#include "layouts/arRep_Cobros.h"
#include "layouts/motor/Informe.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>

frmRep_CobrosConfirmados::frmRep_CobrosConfirmados(QWidget*) : PantallaReporteCobros("frmRep_CobrosConfirmados", QStringLiteral("Reporte de Cobros Confirmados"))
{
    tMoneda = new QComboBox(this);
    tMoneda->setObjectName(QStringLiteral("tMoneda"));
    campos_->addRow(QStringLiteral("Moneda:"), tMoneda);
    CargarMonedas(tMoneda);
    Centrar(this);
}

void frmRep_CobrosConfirmados::Imprimir()
{
    // The server receives the first five characters of the shown text, trimmed; for example, "AB
    // Name" sends 'AB'. The report's "Moneda" field shows the full text.
    const QString moneda = tMoneda->currentText();
    MostrarCobros(arRep_CobrosConfirmados(),
                  QStringLiteral("Exec zevGetClientes @FECHA=") + Sql::Fecha(tFecha->date()) + QStringLiteral(", @IDMONEDA=") +
                      Sql::Texto(moneda.left(5).trimmed()) + QStringLiteral(", @OPCION='P'"),
                  fechaCorta(), [moneda](Motor::Informe& i) { i.fijarTexto(QStringLiteral("Moneda"), moneda); });
}
