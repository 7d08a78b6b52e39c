/*
 * Runs one-row look-ups against the database. Each function hands DbGateway::Operacion a lambda
 * that fills a local captured by reference, so the local keeps its default (an invalid date, empty
 * text or false) unless the query fills it. The functions share no state and may be called in any
 * order.
 */
#include "kit/Operacion.h"
#include "kit/Consultas.h"

#include "data/DbGateway.h"

#include <QLineEdit>

QDateTime FechaServidor()
{
    QDateTime fecha;
    DbGateway::Operacion([&] { fecha = DbGateway::Ejecutar(QStringLiteral("SELECT GETDATE() AS FECHA")).fechaHora(QStringLiteral("FECHA")); });
    return fecha;
}

QString LeerParametro(const QString& nombre)
{
    QString valor;
    DbGateway::Operacion([&] {
        const Resultado r = DbGateway::Ejecutar(QStringLiteral("Select Valor From Parametros Where Parametro=") + Sql::Texto(nombre));
        // A row is read only when the result is not at its end; with no row, valor stays empty.
        if (!r.fin())
            valor = r.textoONulo(QStringLiteral("Valor"));
    });
    return valor;
}

bool ExisteParametro(const QString& nombre)
{
    bool existe = false;
    DbGateway::Operacion([&] {
        // The procedure's Existe column must be exactly 1; any other number gives false.
        existe = DbGateway::Ejecutar(QStringLiteral("Exec zevGetParametro @Parametro=") + Sql::Texto(nombre))
                     .entero(QStringLiteral("Existe")) == 1;
    });
    return existe;
}

QString NombreCuenta(const QString& cuenta)
{
    QString nombre;
    DbGateway::Operacion([&] {
        const Resultado r =
            DbGateway::Ejecutar(QStringLiteral("Exec zevGetContaCuentas @Opcion='07', @IdCuenta=") + Sql::Texto(cuenta));
        if (r.filas() != 0)
            nombre = r.texto(QStringLiteral("Cuenta"));
    });
    return nombre;
}

bool ValidarCliente(QLineEdit* codigo, QLineEdit* nombre)
{
    bool existe = false;
    const bool hecho = DbGateway::Operacion([&] {
        const Resultado r =
            DbGateway::Ejecutar(QStringLiteral("EXEC zevGetClientes @OPCION = 'I', @IDCLIENTE=") + Sql::Texto(codigo->text()));
        existe = r.filas() > 0;
        if (existe)
            nombre->setText(r.texto(QStringLiteral("NOMBRE")));
    });
    // hecho is false when the operation failed; then both boxes keep their text, so only a
    // completed look-up that found nothing clears them.
    if (hecho && !existe) {
        codigo->clear();
        nombre->clear();
    }
    return existe;
}
