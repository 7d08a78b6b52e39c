#pragma once
// The command text of one stored-procedure call, built parameter by parameter with the literal
// writers. Each procedure writes its own spacing, and the builder keeps it: the start of the
// text ("Exec zevGetCobrosRecibos @Opcion='02'") and the separator before each parameter ("," or
// ", ") are given once, by the one function that builds that procedure's commands:
//
//     ComandoSql c(QStringLiteral("Exec zevGetCobrosRecibos @Opcion='02'"), QStringLiteral(", "));
//     c.texto("Cxc_Transaccion", serie).numero("Numero", 15);
//     // Exec zevGetCobrosRecibos @Opcion='02', @Cxc_Transaccion='RC', @Numero=15

#include <QDate>
#include <QString>

class ComandoSql {
public:
    ComandoSql(const QString& inicio, const QString& separador) : texto_(inicio), separador_(separador) {}

    // @nombre='valor', quotes doubled.
    ComandoSql& texto(const char* nombre, const QString& valor);
    // @nombre=plain decimal number.
    ComandoSql& numero(const char* nombre, double valor);
    ComandoSql& numero(const char* nombre, qint64 valor);
    ComandoSql& numero(const char* nombre, int valor) { return numero(nombre, qint64(valor)); }
    // @nombre=a whole number given by its digits, however many (a deposit voucher): written
    // exactly, never through a binary number. See Sql::Digitos.
    ComandoSql& digitos(const char* nombre, const QString& valor);
    // @nombre='yyyy-MM-dd', or NULL for an invalid date.
    ComandoSql& fecha(const char* nombre, const QDate& valor);
    // @nombre='S' when marked, 'N' otherwise.
    ComandoSql& marca(const char* nombre, bool marcada);

    const QString& comando() const { return texto_; }
    operator QString() const { return texto_; }

private:
    ComandoSql& agregar(const char* nombre, const QString& literal);
    QString texto_;
    QString separador_;
};
