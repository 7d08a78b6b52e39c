/*
 * Holds the program's single current database connection and the Resultado cursor that callers
 * read rows through. Abrir and AbrirConexionComun replace the connection in a process-wide Estado
 * with a new one from the matching connection text, choosing ConexionEmbebida or ConexionOdbc by
 * the server that text names. Ejecutar and AbrirEstatico run a command on it and wrap the whole
 * TablaDatos in a shared pointer; Consultar uses a connection of its own for one command. Intentar
 * and IntentarComun wrap a body in open and close and turn an ErrorBD into text. Commands can be
 * recorded, and the Sql helpers build literals for command text.
 */
#include "data/DbGateway.h"

#include "app/AppState.h"
#include "data/ConexionEmbebida.h"
#include "data/ConexionOdbc.h"
#include "data/Formato.h"
#include "server/Tabla.h"

#include <QLocale>
#include <cmath>
#include <memory>

// ----- results --------------------------------------------------------------------------------

int TablaDatos::indice(const QString& columna) const { return servidor::IndiceColumna(columnas, columna); }

// The table is shared, not copied; conConteo decides whether filas() reports a count.
Resultado::Resultado(QSharedPointer<const TablaDatos> datos, bool conConteo)
    : datos_(std::move(datos)), conConteo_(conConteo)
{
}

// A closed result counts as past its end.
bool Resultado::fin() const { return datos_.isNull() || fila_ >= datos_->filas.size(); }

void Resultado::siguiente()
{
    if (!fin())
        ++fila_;
}

void Resultado::primero() { fila_ = 0; }

// Returns -1 when the result was made without a count (server cursor mode), and 0 when it is
// closed.
int Resultado::filas() const
{
    if (!conConteo_)
        return -1;
    return datos_.isNull() ? 0 : int(datos_->filas.size());
}

void Resultado::cerrar()
{
    datos_.reset();
    fila_ = 0;
}

// Checks in this order, each with its own ErrorBD: the result is closed, the column is unknown,
// there is no current row.
QVariant Resultado::valor(const QString& columna) const
{
    if (datos_.isNull())
        throw ErrorBD(QStringLiteral("El resultado está cerrado; no se puede leer la columna %1").arg(columna));
    const int i = datos_->indice(columna);
    if (i < 0)
        throw ErrorBD(QStringLiteral("El resultado no tiene la columna %1").arg(columna));
    if (fin())
        throw ErrorBD(QStringLiteral("No hay una fila actual para leer la columna %1").arg(columna));
    return datos_->filas[fila_].value(i);
}

bool Resultado::esNulo(const QString& columna) const { return !valor(columna).isValid(); }

namespace {

// Reading a NULL as a typed value is an error; textoONulo is the way to read a column that may be
// NULL.
QVariant NoNulo(const Resultado& r, const QString& columna, const char* como)
{
    const QVariant v = r.valor(columna);
    if (!v.isValid())
        throw ErrorBD(QStringLiteral("La columna %1 es nula y no se puede leer como %2").arg(columna, QLatin1String(como)));
    return v;
}

// Doubles print through NumeroPlano, a QDateTime at midnight prints as a date only, and bytes are
// read as UTF-8.
QString TextoDe(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Double:
        return NumeroPlano(v.toDouble());
    case QMetaType::QDateTime: {
        const QDateTime f = v.toDateTime();
        return f.toString(f.time() == QTime(0, 0) ? QStringLiteral("yyyy-MM-dd") : QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    case QMetaType::QByteArray:
        return QString::fromUtf8(v.toByteArray());
    default:
        return v.toString();
    }
}

} // namespace

QString Resultado::texto(const QString& columna) const { return TextoDe(NoNulo(*this, columna, "texto")); }

// Accepts doubles, integers, bools and text in the C locale, so " 12.5 " gives 12.5 while "12,5"
// throws.
double Resultado::numero(const QString& columna) const
{
    const QVariant v = NoNulo(*this, columna, "número");
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::LongLong:
    case QMetaType::Bool:
        return v.toDouble();
    case QMetaType::QString: {
        bool ok = false;
        const double d = QLocale::c().toDouble(v.toString().trimmed(), &ok);
        if (ok)
            return d;
        break;
    }
    default:
        break;
    }
    throw ErrorBD(QStringLiteral("El valor «%1» de la columna %2 no es un número").arg(TextoDe(v), columna));
}

// llround rounds halves away from zero: 2.5 gives 3, and -2.5 gives -3.
qint64 Resultado::entero(const QString& columna) const { return std::llround(numero(columna)); }

// Text is parsed with LeerFechaIso; text that does not give a valid date throws like any other
// type.
QDateTime Resultado::fechaHora(const QString& columna) const
{
    const QVariant v = NoNulo(*this, columna, "fecha");
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.typeId() == QMetaType::QString) {
        const QDateTime f = servidor::LeerFechaIso(v.toString().trimmed());
        if (f.isValid())
            return f;
    }
    throw ErrorBD(QStringLiteral("El valor «%1» de la columna %2 no es una fecha").arg(TextoDe(v), columna));
}

QDate Resultado::fecha(const QString& columna) const { return fechaHora(columna).date(); }

QString Resultado::textoONulo(const QString& columna, const QString& siNulo) const
{
    const QVariant v = valor(columna);
    return v.isValid() ? TextoDe(v) : siNulo;
}

// ----- the gateway ----------------------------------------------------------------------------

namespace {

// The one process-wide gateway state. cursorServidor is true only when the mode given to the open
// was "S".
struct Estado {
    std::unique_ptr<ConexionBD> conexion;
    bool cursorServidor = false;
    bool registrar = false;
    QStringList comandos;
};

Estado& Gateway()
{
    // A function-local static, built on first use.
    static Estado estado;
    return estado;
}

// A new connection on a connection text, of the back end its server names.
std::unique_ptr<ConexionBD> Conectar(const QString& cadena, int segundos)
{
    // A text without a server fails before either back end is tried.
    const QString servidor = DbGateway::ServidorDeCadena(cadena).trimmed();
    if (servidor.isEmpty())
        throw ErrorBD(QStringLiteral("La conexión no indica el servidor de datos"));
    // For the embedded server, the catalog key's value names the session's own catalog.
    if (ConexionEmbebida::EsEmbebido(servidor))
        return std::make_unique<ConexionEmbebida>(ConexionEmbebida::Carpeta(servidor),
                                                  DbGateway::ValorDeCadena(cadena, QStringLiteral("Initial Catalog")), segundos);
    return std::make_unique<ConexionOdbc>(ConexionOdbc::CadenaOdbc(cadena, segundos), segundos);
}

void Registrar(const QString& comando)
{
    if (Gateway().registrar)
        Gateway().comandos << comando;
}

// Builds a connection text in the OLE DB form for one catalog and server, with the keys that
// ValorDeCadena and CadenaOdbc read.
QString Cadena(const QString& catalogo, const QString& servidor)
{
    return QStringLiteral("Provider=SQLOLEDB.1;Password=") + QStringLiteral("+-574812") +
           QStringLiteral(";Persist Security Info=True;User ID=zev;Initial Catalog=") + catalogo +
           QStringLiteral(";Data Source=") + servidor + QStringLiteral(";Network Library=dbmssocn");
}

} // namespace

namespace DbGateway {

QString CadenaEmpresa(const QString& servidor) { return Cadena(QStringLiteral("BrevaluxionOne"), servidor); }

QString CadenaSistema(const QString& servidor) { return Cadena(QStringLiteral("Sistema_Zev"), servidor); }

QString ValorDeCadena(const QString& cadena, const QString& clave)
{
    // Pairs "key=value" separated by ";"; a value may be quoted to hold a ";".
    qsizetype i = 0;
    const qsizetype n = cadena.size();
    while (i < n) {
        // Parses from left to right, and the first name matching the key, ignoring case, wins. For
        // "A=1; B='x;y'; C=3", key B gives "x;y" and parsing would go on after the ';' that
        // follows the quote.
        const qsizetype igual = cadena.indexOf(QLatin1Char('='), i);
        if (igual < 0)
            break;
        const QString nombre = cadena.mid(i, igual - i).trimmed();
        i = igual + 1;
        while (i < n && cadena[i] == QLatin1Char(' '))
            ++i;
        QString valor;
        if (i < n && (cadena[i] == QLatin1Char('"') || cadena[i] == QLatin1Char('\''))) {
            const QChar comilla = cadena[i];
            const qsizetype cierre = cadena.indexOf(comilla, i + 1);
            // An unclosed quote takes the rest of the text as the value.
            valor = cadena.mid(i + 1, cierre < 0 ? -1 : cierre - i - 1);
            i = cierre < 0 ? n : cierre + 1;
            // Anything between the closing quote and the next ';' is skipped.
            const qsizetype fin = cadena.indexOf(QLatin1Char(';'), i);
            i = fin < 0 ? n : fin + 1;
        } else {
            const qsizetype fin = cadena.indexOf(QLatin1Char(';'), i);
            valor = cadena.mid(i, fin < 0 ? -1 : fin - i).trimmed();
            i = fin < 0 ? n : fin + 1;
        }
        if (nombre.compare(clave, Qt::CaseInsensitive) == 0)
            return valor;
    }
    return QString();
}

QString ServidorDeCadena(const QString& cadena) { return ValorDeCadena(cadena, QStringLiteral("Data Source")); }

// The current connection is closed first, so only one is ever open. Mode "S" makes the following
// results carry no row count.
void Abrir(const QString& modoCursor, int segundos)
{
    CerrarConexion();
    Gateway().conexion = Conectar(App().CadenaConexion, segundos);
    Gateway().cursorServidor = modoCursor == QLatin1String("S");
}

void CerrarConexion()
{
    Gateway().conexion.reset();
    Gateway().cursorServidor = false;
}

void AbrirConexionComun(const QString& modoCursor)
{
    CerrarConexion();
    // A time-out of 0 leaves each back end's default.
    Gateway().conexion = Conectar(App().CadenaComun, 0);
    Gateway().cursorServidor = modoCursor == QLatin1String("S");
}

void CerrarConexionComun() { CerrarConexion(); }

bool Conectado() { return Gateway().conexion != nullptr; }

Resultado Ejecutar(const QString& comando)
{
    // The command is recorded before the connection check, so it is listed even when it cannot
    // run.
    Registrar(comando);
    if (!Gateway().conexion)
        throw ErrorBD(QStringLiteral("No hay una conexión abierta con el servidor de datos"));
    return Resultado(QSharedPointer<const TablaDatos>::create(Gateway().conexion->ejecutar(comando)),
                     !Gateway().cursorServidor);
}

Resultado AbrirEstatico(const QString& comando)
{
    Registrar(comando);
    if (!Gateway().conexion)
        throw ErrorBD(QStringLiteral("No hay una conexión abierta con el servidor de datos"));
    // Always counted, whatever the cursor mode.
    return Resultado(QSharedPointer<const TablaDatos>::create(Gateway().conexion->ejecutar(comando)), true);
}

QSharedPointer<const TablaDatos> Consultar(const QString& cadenaConexion, const QString& comando)
{
    Registrar(comando);
    // The temporary connection is destroyed at the end of this statement, and the current
    // connection is left alone.
    return QSharedPointer<const TablaDatos>::create(Conectar(cadenaConexion, 0)->ejecutar(comando));
}

// A failure always has a text: an empty one would read as success.
QString TextoDeFallo(const ErrorBD& e)
{
    return e.texto().isEmpty() ? QStringLiteral("Falló la operación con el servidor de datos") : e.texto();
}

// Opens with `abrir`, runs `cuerpo`, closes: the failure's text, or empty text.
QString IntentarCon(void (*abrir)(const QString&), const std::function<void()>& cuerpo)
{
    // An open that fails and a body that fails both close the connection and return the text; any
    // other exception passes through.
    try {
        abrir(QString());
        cuerpo();
    } catch (const ErrorBD& e) {
        CerrarConexion();
        return TextoDeFallo(e);
    }
    CerrarConexion();
    return QString();
}

QString Intentar(const std::function<void()>& cuerpo)
{
    // The lambda adapts Abrir to the one-argument form IntentarCon takes; the mode it receives is
    // empty, so no server cursor is used.
    return IntentarCon([](const QString& modo) { Abrir(modo); }, cuerpo);
}

QString IntentarComun(const std::function<void()>& cuerpo) { return IntentarCon(AbrirConexionComun, cuerpo); }

// Recorded commands stay in the list until LimpiarComandos, whether or not recording is on.
void RegistrarComandos(bool activo) { Gateway().registrar = activo; }

QStringList ComandosEnviados() { return Gateway().comandos; }

void LimpiarComandos() { Gateway().comandos.clear(); }

} // namespace DbGateway

namespace Sql {

QString Texto(const QString& valor)
{
    // Quotes are doubled, so O'Neil becomes 'O''Neil'.
    return QLatin1Char('\'') + QString(valor).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

QString Numero(double valor) { return NumeroPlano(valor); }

QString Numero(qint64 valor) { return QString::number(valor); }

bool EsDigitos(const QString& valor)
{
    // An empty text has no non-digit, so it passes, and Digitos then gives "0".
    for (const QChar c : valor)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

QString Digitos(const QString& valor)
{
    if (!EsDigitos(valor))
        throw ErrorBD(QStringLiteral("'%1' no es un número entero").arg(valor));
    // Leading zeros are dropped: "007" gives "7" and "000" gives "0", while "-5" has already
    // thrown.
    qsizetype primero = 0;
    while (primero < valor.size() && valor[primero] == QLatin1Char('0'))
        ++primero;
    return primero == valor.size() ? QStringLiteral("0") : valor.mid(primero);
}

QString Fecha(const QDate& valor)
{
    // An invalid date becomes an unquoted NULL.
    return valor.isValid() ? QLatin1Char('\'') + valor.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('\'') : Nulo();
}

QString Nulo() { return QStringLiteral("NULL"); }

} // namespace Sql
