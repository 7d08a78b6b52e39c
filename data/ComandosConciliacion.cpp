/*
 * Writes the command texts used to conciliate a deposit with its receipts, so every caller sends
 * identical strings. Deposit and receipt numbers always go through Sql::Digitos, and serie, user
 * and option go through Sql::Texto.
 */
#include "data/ComandosConciliacion.h"

#include "data/DbGateway.h"

namespace ComandosConciliacion {

QString Comprobar(const QString& opcion, const QString& deposito)
{
    // The option is quoted through Sql::Texto, so "31" is sent as '31', and the deposit is written
    // digit for digit.
    return QStringLiteral("Exec zevGetBancosMovimientos @Opcion=") + Sql::Texto(opcion) + QStringLiteral(", @IdMovBanco=") +
           Sql::Digitos(deposito);
}

QString Amarrar(const QString& deposito, const QString& serie, const QString& numero, const QString& usuario)
{
    // The spacing is kept exactly as written: no space before @Cxc_Transaccion and @IdUsuario, one
    // space before @Numero.
    return QStringLiteral("Exec zevSetCobrosRecibos @Opcion='07', @IdMovBanco=") + Sql::Digitos(deposito) +
           QStringLiteral(",@Cxc_Transaccion=") + Sql::Texto(serie) + QStringLiteral(", @Numero=") + Sql::Digitos(numero) +
           QStringLiteral(",@IdUsuario=") + Sql::Texto(usuario);
}

QString Desamarrar(const QString& deposito, const QString& serie, const QString& numero)
{
    return QStringLiteral("Exec zevSetCobrosRecibos @Opcion='06', @IdMovBanco=") + Sql::Digitos(deposito) +
           QStringLiteral(",@Cxc_Transaccion=") + Sql::Texto(serie) + QStringLiteral(", @Numero=") + Sql::Digitos(numero);
}

QString Confirmar(const QString& deposito)
{
    // Confirmation uses option '23', and here the deposit travels as @IdTabla rather than
    // @IdMovBanco.
    return QStringLiteral("Exec zevGetBancosMovimientos @Opcion='23', @IdTabla=") + Sql::Digitos(deposito);
}

} // namespace ComandosConciliacion
