/*
 * Helpers shared by the collection screens. They fill a combo with the messengers, read a
 * messenger code back from one of its entries, create the date picker, and set up and preview a
 * collections report.
 */
#include "collections/ListasCobros.h"
#include "kit/Controles.h"

#include "app/AppState.h"
#include "data/DbGateway.h"
#include "data/Rutinas.h"
#include "kit/Operacion.h"
#include "kit/zCommon.h"
#include "layouts/InformesCxC.h"
#include "layouts/motor/Informe.h"
#include "layouts/vista/VistaPrevia.h"

#include <QComboBox>
#include <QDate>
#include <QDateEdit>

void LlenarMensajeros(QComboBox* lista)
{
    lista->clear();
    // The first five characters are four spaces and "0", so CodigoMensajero reads 0 for this
    // entry.
    lista->addItem(QStringLiteral("    0 - CLIENTE VENDRA A EFECTUAR PAGO"));
    // Entries are added as the rows are read.
    DbGateway::Operacion([&] {
        for (Resultado r = DbGateway::Ejecutar(QStringLiteral("Exec zevGetMensajeros @OPCION = 'A'")); !r.fin(); r.siguiente())
            lista->addItem(Rellenar(r.textoONulo(QStringLiteral("IDMENSAJERO")), 5, QStringLiteral("I")) + QStringLiteral(" - ") +
                           r.textoONulo(QStringLiteral("NOMBRE")));
    });
}

// Only the first five characters are read: "   12 - PEDRO" gives 12.
qint64 CodigoMensajero(const QString& item) { return qint64(ValorNumerico(item.left(5))); }

QDateEdit* SelectorFecha(QWidget* padre, const char* nombre)
{
    auto* fecha = new FechaDesplegable(padre);
    fecha->setObjectName(QLatin1String(nombre));
    return fecha;
}

void MostrarCobros(std::shared_ptr<Motor::Informe> informe, const QString& comando, const QString& fecha,
                   const std::function<void(Motor::Informe&)>& otros)
{
    // The connection string and command go into the report's data source before any labels are
    // set.
    informe->dcRepo.cadenaConexion = App().CadenaConexion;
    informe->dcRepo.comando = comando;
    informe->fijarTexto(QStringLiteral("Fecha"), fecha);
    InformesCxC::FijarComunes(*informe, EncabezadoDeLaSesion());
    // `otros` runs after FijarComunes, so a label it sets wins over a common one with the same
    // name.
    if (otros)
        otros(*informe);
    Motor::MostrarInforme(informe);
}
