// Saving a new cash receipt (header, then its cash and cheque lines) and printing a stored one.

#include "kit/Operacion.h"
#include "kit/RutinasPantalla.h"
#include "receipts/frmMov_Recibos.h"

#include "app/AppState.h"
#include "kit/ComboMultiple.h"
#include "kit/Controles.h"
#include "data/DbGateway.h"
#include "data/Formato.h"
#include "kit/Grilla.h"
#include "data/Respuestas.h"
#include "data/Rutinas.h"
#include "kit/zCommon.h"
#include "layouts/arReciboDozezazezi.h"
#include "layouts/motor/Informe.h"
#include "layouts/vista/VistaPrevia.h"

#include <QCheckBox>
#include <QLineEdit>

void frmMov_Recibos::SumarAbonos()
{
    TotalAbonado = 0;
    for (int f = 1; f < vsAbonos->filas(); ++f)
        TotalAbonado += vsAbonos->valor(f, 3);
}

void frmMov_Recibos::enviarLinea(const QString& comando)
{
    // A line the server refuses is said; the reload then shows what the receipt holds.
    QString rechazo;
    DbGateway::Operacion([&] { rechazo = TextoRechazo(DbGateway::Ejecutar(comando)); });
    if (!rechazo.isEmpty())
        MensajeError(rechazo);
}

void frmMov_Recibos::Grabar()
{
    const double valor = ValorNumerico(Valor->text());
    if (valor == 0) {
        MensajeError(QStringLiteral("No se puede ingresar un recibo sin valor"));
        return;
    }
    if (IdCliente->text().isEmpty()) {
        MensajeError(QStringLiteral("No se puede ingresar un recibo sin cliente"));
        return;
    }
    if (!Fecha->fecha().isValid()) {
        MensajeError(QStringLiteral("Ingrese una fecha Válida"));
        return;
    }
    if (Concepto->texto().isEmpty()) {
        MensajeError(QStringLiteral("Debe seleccionar un concepto"));
        return;
    }
    SumarAbonos();
    Disponible = valor - TotalAbonado;
    if (valor < TotalAbonado) {
        MensajeError(QStringLiteral("No puede abonar mas que el valor del recibo"));
        return;
    }
    if (NuevaBoleta->isChecked()) {
        if (!FechaBoleta->fecha().isValid()) {
            MensajeError(QStringLiteral("Ingrese una fecha de boleta Válida"));
            return;
        }
        if (ValorNumerico(TasaConta->text()) == 0) {
            MensajeError(QStringLiteral("La tasa contable no puede ser cero"));
            return;
        }
    }
    if (!App().RegistroNuevo)
        return;

    const QString n = numeroComando();
    const QString s = Sql::Texto(serie());
    const QString fechaBoleta = FechaBoleta->fecha().isValid() ? Sql::Fecha(FechaBoleta->fecha()) : Sql::Nulo();
    const QString cabecera =
        QStringLiteral("Exec zevSetCobrosRecibos @Opcion='01',@Numero=") + n + QStringLiteral(",@Cxc_transaccion=") + s +
        QStringLiteral(",@Fecha=") + Sql::Fecha(Fecha->fecha()) + QStringLiteral(",@IdCliente=") + Sql::Texto(IdCliente->text()) +
        QStringLiteral(",@IdMoneda=") + Sql::Texto(MonedaRecibo) + QStringLiteral(",@Valor=") + Sql::Numero(valor) +
        QStringLiteral(",@IdUsuario=") + Sql::Texto(App().UsuarioActual) + QStringLiteral(",@Concepto=") + Sql::Texto(Concepto->tag()) +
        QStringLiteral(",@Descripcion=") + Sql::Texto(Notas->text()) +
        QStringLiteral(",@IdBancoCuenta=") + Sql::Numero(qint64(ValorNumerico(IdBancoCuenta->tag()))) +
        QStringLiteral(",@BoletaString=") + Sql::Texto(BoletaTexto ? Boleta->text() : QString()) +
        QStringLiteral(",@Boleta=") + (BoletaTexto ? QStringLiteral("0") : Sql::Numero(qint64(ValorNumerico(Boleta->text())))) +
        QStringLiteral(",@Efectivo=") + Sql::Numero(TotalEfectivo) + QStringLiteral(",@TasaConta=") +
        Sql::Numero(ValorNumerico(TasaConta->text())) + QStringLiteral(",@Cheques=") + Sql::Numero(TotalCheques) +
        QStringLiteral(",@FechaBoleta=") + fechaBoleta +
        QStringLiteral(",@NuevaBoleta=") + (NuevaBoleta->isChecked() ? QStringLiteral("'S'") : QStringLiteral("'N'")) +
        QStringLiteral(",@IgnoraBoleta=") + (IgnoraBoleta->isChecked() ? QStringLiteral("'S'") : QStringLiteral("'N'"));

    QString error;
    if (!DbGateway::Operacion([&] { error = DbGateway::Ejecutar(cabecera).textoONulo(QStringLiteral("Error")); }))
        return;
    if (!error.isEmpty()) {
        MensajeError(error);
        return;
    }
    for (int f = 1; f < vsEfectivo->filas(); ++f) {
        const QString linea = QStringLiteral("Exec zevSetCobrosRecibos @Opcion='02',@Cxc_transaccion=") + s + QStringLiteral(",@Numero=") + n +
                              QStringLiteral(",@IdMoneda=") + Sql::Texto(vsEfectivo->texto(f, 1)) +
                              QStringLiteral(",@MonTran=") + Sql::Texto(MonedaRecibo) +
                              QStringLiteral(",@Valor=") + Sql::Numero(vsEfectivo->valor(f, 3)) +
                              QStringLiteral(",@Tasa=") + Sql::Numero(vsEfectivo->valor(f, 4)) +
                              QStringLiteral(",@Total=") + Sql::Numero(vsEfectivo->valor(f, 5));
        enviarLinea(linea);
    }
    for (int f = 1; f < vsCheques->filas(); ++f) {
        const QString linea = QStringLiteral("Exec zevSetCobrosRecibos @Opcion='03',@Cxc_transaccion=") + s + QStringLiteral(",@Numero=") + n +
                              QStringLiteral(",@IdMoneda=") + Sql::Texto(vsCheques->texto(f, 1)) +
                              QStringLiteral(",@Banco=") + Sql::Texto(vsCheques->texto(f, 2)) +
                              QStringLiteral(",@NumeroEx=") + Sql::Texto(vsCheques->texto(f, 3)) +
                              QStringLiteral(",@MonTran=") + Sql::Texto(MonedaRecibo) +
                              QStringLiteral(",@Valor=") + Sql::Numero(vsCheques->valor(f, 5)) +
                              QStringLiteral(",@Tasa=") + Sql::Numero(vsCheques->valor(f, 6)) +
                              QStringLiteral(",@Total=") + Sql::Numero(vsCheques->valor(f, 7));
        enviarLinea(linea);
    }
    CargarRecibo();
}

void frmMov_Recibos::Imprimir()
{
    auto informe = arReciboDozezazezi();
    informe->dcRepo.cadenaConexion = App().CadenaConexion;
    informe->dcRepo.comando = QStringLiteral("Exec zevGetCobrosRecibos @Opcion = '10', @CXC_Transaccion=") + Sql::Texto(serie()) +
                              QStringLiteral(", @Numero=") + numeroComando();
    informe->fijarImagen(QStringLiteral("LogCorp"), Comun().ListaDeIconos.imagen(App().IndiceLogo).toImage());
    Motor::MostrarInforme(informe);
}
