/*
 * Each parameter writer turns its value into a literal with the matching Sql writer and appends it
 * through agregar as "@name=literal".
 */
#include "data/ComandoSql.h"

#include "data/DbGateway.h"

ComandoSql& ComandoSql::agregar(const char* nombre, const QString& literal)
{
    // The separator goes before every parameter, the first one included. For example, "Exec p
    // @Opcion=2" followed by fecha gives "Exec p @Opcion=2, @fInicial='...'".
    texto_ += separador_ + QLatin1Char('@') + QLatin1String(nombre) + QLatin1Char('=') + literal;
    return *this;
}

ComandoSql& ComandoSql::texto(const char* nombre, const QString& valor) { return agregar(nombre, Sql::Texto(valor)); }

ComandoSql& ComandoSql::numero(const char* nombre, double valor) { return agregar(nombre, Sql::Numero(valor)); }

ComandoSql& ComandoSql::numero(const char* nombre, qint64 valor) { return agregar(nombre, Sql::Numero(valor)); }

ComandoSql& ComandoSql::digitos(const char* nombre, const QString& valor) { return agregar(nombre, Sql::Digitos(valor)); }

ComandoSql& ComandoSql::fecha(const char* nombre, const QDate& valor) { return agregar(nombre, Sql::Fecha(valor)); }

ComandoSql& ComandoSql::marca(const char* nombre, bool marcada)
{
    // The mark is always written as the quoted letter 'S' or 'N'.
    return agregar(nombre, marcada ? QStringLiteral("'S'") : QStringLiteral("'N'"));
}
