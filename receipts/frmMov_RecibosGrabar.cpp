// Saving a new cash receipt (header, then its cash and cheque lines) and printing a stored one.

#include "receipts/frmMov_Recibos.h"

#include "app/AppState.h"
#include "data/ComandoSql.h"
#include "data/ExtractoBancario.h"
#include "data/Rutinas.h"
#include "kit/ComboMultiple.h"
#include "kit/Controles.h"
#include "kit/Grilla.h"
#include "kit/Operacion.h"
#include "kit/RutinasPantalla.h"
#include "kit/zCommon.h"
#include "layouts/arReciboDozezazezi.h"
#include "layouts/motor/Informe.h"
#include "layouts/vista/VistaPrevia.h"

#include <QCheckBox>
#include <QLineEdit>

void frmMov_Recibos::Grabar()
{
    const double valor = ValorNumerico(Valor->text());
    // comprobarCabecera checks the header fields shared by credit documents against the receipt's
    // value.
    if (!comprobarCabecera(QStringLiteral("recibo"), valor))
        return;
    // A voucher date typed but impossible is never sent as "no date".
    if ((NuevaBoleta->isChecked() || !FechaBoleta->vacia()) && !FechaBoleta->fecha().isValid()) {
        MensajeError(QStringLiteral("Ingrese una fecha de boleta Válida"));
        return;
    }
    // A new deposit needs an accounting rate.
    if (NuevaBoleta->isChecked() && ValorNumerico(TasaConta->text()) == 0) {
        MensajeError(QStringLiteral("La tasa contable no puede ser cero"));
        return;
    }
    // A numeric voucher goes to the server digit for digit: a pasted text that is no number
    // cannot be sent as one.
    if (!BoletaTexto && !Sql::EsDigitos(Boleta->text().trimmed())) {
        MensajeError(QStringLiteral("La boleta debe tener solo dígitos"));
        return;
    }
    // Only a new receipt is saved; a stored one is never rewritten here.
    if (!App().RegistroNuevo)
        return;

    ComandoSql cabecera = nuevoCredito("01", valor);
    // Only one voucher field is filled: text in BoletaString or digits in Boleta, chosen by
    // BoletaTexto.
    cabecera.numero("IdBancoCuenta", qint64(ValorNumerico(IdBancoCuenta->tag())))
        .texto("BoletaString", BoletaTexto ? Boleta->text() : QString())
        .digitos("Boleta", BoletaTexto ? QString() : Boleta->text().trimmed())
        .numero("Efectivo", TotalEfectivo)
        .numero("TasaConta", ValorNumerico(TasaConta->text()))
        .numero("Cheques", TotalCheques)
        .fecha("FechaBoleta", FechaBoleta->fecha())
        .marca("NuevaBoleta", NuevaBoleta->isChecked())
        .marca("IgnoraBoleta", IgnoraBoleta->isChecked());
    Resultado respuesta;
    // When the header is refused, no line is sent.
    if (!DbGateway::Guardar(cabecera, respuesta))
        return;
    numeroAsignado(respuesta, QStringLiteral("El número %1 lo tomó otro recibo mientras se ingresaba este: el recibo se grabó "
                                             "con el número %2."));
    // The statement's credit it was recorded from is matched with it.
    if (Extracto.linea != 0 && DbGateway::Guardar(ComandoRegistrarRecibo(Extracto.linea, serie(), numeroDocumento())))
        Extracto.linea = 0;
    // A line the server refuses is said; the reload then shows what the receipt holds.
    for (int f = 1; f < vsEfectivo->filas(); ++f)
        DbGateway::Guardar(guardado("02")
                               .texto("IdMoneda", vsEfectivo->texto(f, ColEfectivo::IdMoneda))
                               .texto("MonTran", MonedaRecibo)
                               .numero("Valor", vsEfectivo->valor(f, ColEfectivo::Valor))
                               .numero("Tasa", vsEfectivo->valor(f, ColEfectivo::Tasa))
                               .numero("Total", vsEfectivo->valor(f, ColEfectivo::Total)));
    for (int f = 1; f < vsCheques->filas(); ++f)
        DbGateway::Guardar(guardado("03")
                               .texto("IdMoneda", vsCheques->texto(f, ColCheques::IdMoneda))
                               .texto("Banco", vsCheques->texto(f, ColCheques::Banco))
                               .texto("NumeroEx", vsCheques->texto(f, ColCheques::Numero))
                               .texto("MonTran", MonedaRecibo)
                               .numero("Valor", vsCheques->valor(f, ColCheques::Valor))
                               .numero("Tasa", vsCheques->valor(f, ColCheques::Tasa))
                               .numero("Total", vsCheques->valor(f, ColCheques::Total)));
    // The reload shows the receipt as stored: locked, with printing enabled and its lines as the
    // server holds them.
    CargarRecibo();
}

void frmMov_Recibos::Imprimir()
{
    auto informe = arReciboDozezazezi();
    informe->dcRepo.cadenaConexion = App().CadenaConexion;
    ComandoSql comando(QStringLiteral("Exec zevGetCobrosRecibos @Opcion = '10'"), QStringLiteral(", "));
    // The report's query asks for the current series and number, with parameters joined by ", ".
    informe->dcRepo.comando = comando.texto("CXC_Transaccion", serie()).numero("Numero", numeroDocumento());
    // The company logo fills the report's LogCorp image.
    informe->fijarImagen(QStringLiteral("LogCorp"), LogoEmpresa());
    Motor::MostrarInforme(informe);
}
