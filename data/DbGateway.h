#pragma once
// The program's only way to the data. A database operation opens a new current connection,
// sends one or a few command texts, reads the rows and closes the connection again, all inside
// one handler of a screen:
//
//     const QString error = DbGateway::Intentar([&] {
//         Resultado r = DbGateway::Ejecutar(comando);
//         for (; !r.fin(); r.siguiente()) ... r.texto("Nombre") ...
//     });
//
// This part of the program shows nothing: a failure is an ErrorBD or a returned text. Screens
// use DbGateway::Operacion of kit/Operacion.h, which shows the failure in the "Error" box.
//
// The back end is chosen by the connection's SERVER value: "sqlite:" followed by a folder is
// the embedded company server on that folder; anything else is a SQL Server reached through
// ODBC.

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <stdexcept>

// A database failure: the text to show the operator (and, where it helps, the command).
class ErrorBD : public std::runtime_error {
public:
    explicit ErrorBD(const QString& texto) : std::runtime_error(texto.toStdString()), texto_(texto) {}
    const QString& texto() const { return texto_; }

private:
    QString texto_;
};

// The rows of one command: a complete static copy, readable after its connection is gone.
// Values are Null (an invalid QVariant), QString, qlonglong, double, bool, QDateTime or
// QByteArray (pictures).
struct TablaDatos {
    QStringList columnas;
    QList<QVector<QVariant>> filas;
    // Position of a column, by name without regard to case; -1 when the result lacks it.
    int indice(const QString& columna) const;
};

class Resultado {
public:
    Resultado() = default;
    Resultado(QSharedPointer<const TablaDatos> datos, bool conConteo);

    // At the end (no current row): past the last row, or no rows at all.
    bool fin() const;
    void siguiente();
    void primero();
    // Number of rows; -1 with server-side cursors, where the count is not known.
    int filas() const;
    void cerrar();
    bool abierto() const { return !datos_.isNull(); }

    // The current row's value of a column. A column the result lacks, or reading when there is
    // no current row, is an ErrorBD.
    QVariant valor(const QString& columna) const;
    bool esNulo(const QString& columna) const;
    // Value conventions: a Null read as text, number or date is an ErrorBD; integers round to
    // the nearest whole number. As text, numbers are written plainly (1500.5), dates as
    // "yyyy-MM-dd HH:mm:ss" ("yyyy-MM-dd" at midnight) and flags as "true"/"false"; a text
    // read as a number or date must be one ("12.5", "2024-03-05"), or it is an ErrorBD.
    QString texto(const QString& columna) const;
    double numero(const QString& columna) const;
    qint64 entero(const QString& columna) const;
    QDateTime fechaHora(const QString& columna) const;
    QDate fecha(const QString& columna) const;
    // Text with a Null read as `siNulo`.
    QString textoONulo(const QString& columna, const QString& siNulo = QString()) const;

    const TablaDatos* datos() const { return datos_.data(); }
    QSharedPointer<const TablaDatos> compartir() const { return datos_; }
    int filaActual() const { return fila_; }

private:
    QSharedPointer<const TablaDatos> datos_;
    int fila_ = 0;
    bool conConteo_ = true;
};

// One open connection of a back end.
class ConexionBD {
public:
    virtual ~ConexionBD() = default;
    virtual TablaDatos ejecutar(const QString& comando) = 0;
};

namespace DbGateway {

// Connection texts of the company and shared catalogs for a server name.
QString CadenaEmpresa(const QString& servidor);
QString CadenaSistema(const QString& servidor);
// The Data Source of a connection text.
QString ServidorDeCadena(const QString& cadena);
// The value of one key of a connection text ("Initial Catalog", "User ID"...), by name without
// regard to case; empty when the text lacks it.
QString ValorDeCadena(const QString& cadena, const QString& clave);

// Opens a new current connection on AppState's CadenaConexion. Cursor mode "S" selects
// server-side cursors; `segundos` is both the connection and the command time-out (0 = none).
// A failure is thrown as ErrorBD with nothing left open. (The screens open with AbrirConexion
// of kit/Operacion.h, which shows the failure instead.)
void Abrir(const QString& modoCursor = QString(), int segundos = 0);
void CerrarConexion();
// The same on CadenaComun.
void AbrirConexionComun(const QString& modoCursor = QString());
void CerrarConexionComun();
bool Conectado();

// Executes a command text on the current connection.
Resultado Ejecutar(const QString& comando);
// Opens a static, read-only result set on the current connection (the company row).
Resultado AbrirEstatico(const QString& comando);

// Opens a connection of its own on a connection text, runs one command, closes it: the report
// engine's data source.
QSharedPointer<const TablaDatos> Consultar(const QString& cadenaConexion, const QString& comando);

// One database operation on the company catalog: open, run `cuerpo`, close. The text of the
// failure when opening failed or `cuerpo` threw an ErrorBD (the connection is closed then too);
// empty text when `cuerpo` ran to its end.
QString Intentar(const std::function<void()>& cuerpo);
// The same on the shared catalog.
QString IntentarComun(const std::function<void()>& cuerpo);

// The command log for tests: off by default; when on, every command text sent is recorded.
void RegistrarComandos(bool activo);
QStringList ComandosEnviados();
void LimpiarComandos();

} // namespace DbGateway

// Literals for command texts. Every value put into a command text goes through these.
namespace Sql {
// Text between single quotes, embedded single quotes doubled.
QString Texto(const QString& valor);
// Plain decimal number: "." separator, no grouping, no exponent (1500.5, 12, -3).
QString Numero(double valor);
QString Numero(qint64 valor);
inline QString Numero(int valor) { return Numero(qint64(valor)); }
// A whole number given as text, written digit for digit however long it is (never through a
// binary number): leading zeros dropped, "0" for an empty text. A text that is not made of
// digits only is an ErrorBD naming it; callers check typed values first (EsDigitos).
QString Digitos(const QString& valor);
bool EsDigitos(const QString& valor);
// A date as 'yyyy-MM-dd'; NULL for an invalid date.
QString Fecha(const QDate& valor);
QString Nulo();
}
