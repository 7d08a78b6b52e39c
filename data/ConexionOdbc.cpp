/*
 * Turns the program's OLE DB style connection texts into ODBC connection strings, and runs SQL
 * through Qt's QODBC driver, turning each answer into a TablaDatos. Each ConexionOdbc registers
 * its own numbered QSqlDatabase and opens it in the constructor. It removes that connection in the
 * destructor, or right away when opening fails. ejecutar runs one command on that named connection
 * and reduces the driver's values to null, bool, qlonglong, double, QDateTime, QByteArray or
 * QString. When a connection cannot be opened, FalloDeConexion picks an operator's sentence by
 * looking for known markers in the SQLSTATE and the driver text.
 */
#include "data/ConexionOdbc.h"

#include <QAtomicInt>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTime>
#include <initializer_list>

namespace {

// An attribute value of an ODBC connection string, between braces when it needs them.
QString Atributo(const QString& valor, bool siempreEntreLlaves = false)
{
    // Braces are needed when a ';' would end the attribute, when the value holds a brace, or when
    // it has leading or trailing blanks the parser would drop. Inside braces each '}' is doubled,
    // so "a}b;" becomes "{a}}b;}".
    if (siempreEntreLlaves || valor.contains(QLatin1Char(';')) || valor.contains(QLatin1Char('{')) ||
        valor.contains(QLatin1Char('}')) || valor != valor.trimmed())
        return QLatin1Char('{') + QString(valor).replace(QLatin1Char('}'), QStringLiteral("}}")) + QLatin1Char('}');
    return valor;
}

// Prefers the database's text and adds the driver's text in parentheses only when the first does
// not already contain it. For example, "Login failed" and "QODBC: Unable to connect" give "Login
// failed (QODBC: Unable to connect)".
QString TextoError(const QSqlError& error)
{
    const QString base = error.databaseText().trimmed();
    const QString controlador = error.driverText().trimmed();
    if (base.isEmpty())
        return controlador.isEmpty() ? QStringLiteral("Error desconocido del controlador ODBC") : controlador;
    if (controlador.isEmpty() || base.contains(controlador))
        return base;
    return base + QStringLiteral(" (") + controlador + QLatin1Char(')');
}

// The value kinds of TablaDatos from what the driver gives.
QVariant Normalizar(const QVariant& v)
{
    // An invalid or null variant becomes an invalid QVariant, which Resultado::esNulo reads as SQL
    // NULL.
    if (!v.isValid() || v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::ULong:
        // Every integer width becomes qlonglong, so Resultado::numero has a single integer type to
        // accept.
        return qlonglong(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return v.toDouble();
    case QMetaType::QDate:
        // A date alone becomes midnight of that day, and TextoDe then prints it without a time.
        return QDateTime(v.toDate(), QTime(0, 0));
    case QMetaType::QTime:
        // A time alone is placed on the fixed date 1899-12-30, so it is a QDateTime like the other
        // date kinds.
        return QDateTime(QDate(1899, 12, 30), v.toTime());
    case QMetaType::QDateTime:
        return v.toDateTime();
    case QMetaType::QByteArray:
        return v.toByteArray();
    default:
        // Any other type is carried as text; Resultado::numero and fechaHora still parse such
        // text.
        return v.toString();
    }
}

// Removes a named connection once no handle to it is left.
void Quitar(const QString& nombre)
{
    {
        // The handle must be destroyed before removeDatabase, which is why it sits in the inner
        // scope; Qt reports a connection still in use while a QSqlDatabase copy is alive.
        QSqlDatabase db = QSqlDatabase::database(nombre, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(nombre);
}

} // namespace

QString ConexionOdbc::Controlador()
{
    // A variable that is unset or holds only blanks falls back to the default.
    const QString controlador = qEnvironmentVariable("COBROS_ODBC_DRIVER").trimmed();
    return controlador.isEmpty() ? QStringLiteral("FreeTDS") : controlador;
}

QString ConexionOdbc::CadenaOdbc(const QString& cadena, int segundos)
{
    // The port follows the last comma, so "db01,1444" gives host "db01" and port "1444", while
    // "db01\inst" keeps everything as the host.
    const QString servidor = DbGateway::ServidorDeCadena(cadena).trimmed();
    const QString controlador = Controlador();
    const bool freetds = controlador.contains(QLatin1String("FreeTDS"), Qt::CaseInsensitive);
    QString host = servidor;
    QString puerto;
    const qsizetype coma = servidor.lastIndexOf(QLatin1Char(','));
    if (coma >= 0) {
        host = servidor.left(coma).trimmed();
        puerto = servidor.mid(coma + 1).trimmed();
    }
    // The driver name always goes between braces, whatever characters it holds.
    QStringList partes{QStringLiteral("DRIVER={%1}").arg(controlador)};
    // FreeTDS takes the host and the port as separate attributes. Any other driver gets them
    // together as "host,port" in SERVER.
    if (freetds) {
        partes << QStringLiteral("SERVER=") + Atributo(host);
        // A named instance is found through the server's browser service, without a port.
        if (!puerto.isEmpty())
            partes << QStringLiteral("PORT=") + Atributo(puerto);
        else if (!host.contains(QLatin1Char('\\')))
            partes << QStringLiteral("PORT=1433");
        // The protocol version and a UTF-8 client character set are fixed for every FreeTDS
        // connection.
        partes << QStringLiteral("TDS_Version=7.3") << QStringLiteral("ClientCharset=UTF-8");
        // A command time-out is added only for FreeTDS and only when it is positive; zero leaves
        // the driver's default.
        if (segundos > 0)
            partes << QStringLiteral("Timeout=%1").arg(segundos);
    } else {
        partes << QStringLiteral("SERVER=") + Atributo(puerto.isEmpty() ? host : host + QLatin1Char(',') + puerto);
    }
    // Catalog, login and password come from the OLE DB keys. The password is always braced (true),
    // so any character in it survives.
    partes << QStringLiteral("DATABASE=") + Atributo(DbGateway::ValorDeCadena(cadena, QStringLiteral("Initial Catalog")))
           << QStringLiteral("UID=") + Atributo(DbGateway::ValorDeCadena(cadena, QStringLiteral("User ID")))
           << QStringLiteral("PWD=") + Atributo(DbGateway::ValorDeCadena(cadena, QStringLiteral("Password")), true);
    // For example, "Data Source=db01,1444;Initial Catalog=X;User ID=u;Password=p" with FreeTDS
    // gives
    // "DRIVER={FreeTDS};SERVER=db01;PORT=1444;TDS_Version=7.3;ClientCharset=UTF-8;DATABASE=X;UID=u;PWD={p}".
    return partes.join(QLatin1Char(';'));
}

namespace {
// The value of one attribute of an ODBC connection string ({} around a value removed).
QString ValorOdbc(const QString& cadena, const QString& clave)
{
    // The first key that matches, ignoring case, wins. A missing key gives a null QString; the
    // result only names the server and catalog in messages.
    for (const QString& parte : cadena.split(QLatin1Char(';'))) {
        const qsizetype igual = parte.indexOf(QLatin1Char('='));
        // igual > 0 skips pieces that have no '=' or that start with one.
        if (igual > 0 && parte.left(igual).trimmed().compare(clave, Qt::CaseInsensitive) == 0) {
            QString valor = parte.mid(igual + 1).trimmed();
            if (valor.startsWith(QLatin1Char('{')) && valor.endsWith(QLatin1Char('}')))
                valor = valor.mid(1, valor.size() - 2);
            return valor;
        }
    }
    return QString();
}
} // namespace

QString ConexionOdbc::FalloDeConexion(const QString& textoControlador, const QString& estado, const QString& servidor,
                                      const QString& catalogo)
{
    // The codes and the text are searched together and case-insensitively, so a marker may match
    // either of them.
    const QString todo = estado + QLatin1Char(' ') + textoControlador;
    auto dice = [&](std::initializer_list<const char*> marcas) {
        for (const char* m : marcas)
            if (todo.contains(QLatin1String(m), Qt::CaseInsensitive))
                return true;
        return false;
    };
    QString frase;
    // The first group that matches wins, in this order: login refused, catalog missing, server out
    // of reach, driver missing. For example, state "28000" with a text that also says "timeout"
    // gets the login sentence.
    if (dice({"28000", "Login failed", "18456"}))
        frase = QStringLiteral("El servidor de datos %1 rechazó el usuario y la contraseña de la conexión.").arg(servidor);
    else if (dice({"4060", "Cannot open database", "08004"}))
        frase = QStringLiteral("El servidor de datos %1 no tiene el catálogo %2, o no deja usarlo con este usuario.").arg(servidor, catalogo);
    else if (dice({"08001", "08S01", "HYT00", "Unable to connect", "unavailable", "does not exist", "timeout", "timed out"}))
        frase = QStringLiteral("No se pudo llegar al servidor de datos %1: revise su nombre y puerto, la red y que el servicio "
                               "esté en marcha.").arg(servidor);
    else if (dice({"IM002", "Data source name not found", "Can't open lib", "file not found"}))
        frase = QStringLiteral("El controlador ODBC %1 no está instalado en este equipo.").arg(Controlador());
    else
        frase = QStringLiteral("No se pudo abrir la conexión con el servidor de datos %1.").arg(servidor);
    // The driver's own text always follows after a blank line, whichever sentence was chosen.
    return frase + QStringLiteral("\n\nEl controlador dijo: ") + textoControlador;
}

ConexionOdbc::ConexionOdbc(const QString& cadenaOdbc, int segundos)
{
    // Qt keys connections by name, and the atomic counter gives each one a distinct name
    // (cobros_odbc_0, cobros_odbc_1, …), even when threads open them at once.
    static QAtomicInt contador;
    nombre_ = QStringLiteral("cobros_odbc_%1").arg(contador.fetchAndAddRelaxed(1));
    QString error;
    {
        // The inner scope ends this handle before Quitar runs.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), nombre_);
        // addDatabase gives an invalid handle when the QODBC plugin cannot be loaded.
        if (!db.isValid()) {
            error = QStringLiteral("El controlador ODBC no está instalado");
        } else {
            db.setDatabaseName(cadenaOdbc);
            // The same number of seconds limits both the login and the connection.
            if (segundos > 0)
                db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1;SQL_ATTR_CONNECTION_TIMEOUT=%1").arg(segundos));
            // The driver's native code is passed as estado, so its SQLSTATE can select the
            // sentence.
            if (!db.open())
                error = FalloDeConexion(TextoError(db.lastError()), db.lastError().nativeErrorCode(),
                                        ValorOdbc(cadenaOdbc, QStringLiteral("SERVER")),
                                        ValorOdbc(cadenaOdbc, QStringLiteral("DATABASE")));
        }
    }
    // A null error means the open succeeded. The destructor does not run when a constructor
    // throws, so the connection is removed here first.
    if (!error.isNull()) {
        Quitar(nombre_);
        throw ErrorBD(error);
    }
}

ConexionOdbc::~ConexionOdbc() { Quitar(nombre_); }

TablaDatos ConexionOdbc::ejecutar(const QString& comando)
{
    TablaDatos t;
    // false: the connection opened in the constructor is used as it is, with no new open.
    QSqlQuery q(QSqlDatabase::database(nombre_, false));
    // Rows are read once, in order, so the driver need not keep them for scrolling.
    q.setForwardOnly(true);
    // Numeric and decimal columns then arrive as doubles rather than as text.
    q.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    if (!q.exec(comando))
        throw ErrorBD(TextoError(q.lastError()));
    // A procedure may first report counts of rows it changed: the answer is the first set of rows.
    while (!q.isSelect() && q.nextResult()) {
    }
    // A command with no set of rows, such as an UPDATE, gives a table with no columns and no rows.
    if (!q.isSelect())
        return t;
    const QSqlRecord registro = q.record();
    const int n = registro.count();
    for (int i = 0; i < n; ++i)
        t.columnas << registro.fieldName(i);
    while (q.next()) {
        QVector<QVariant> fila(n);
        for (int i = 0; i < n; ++i)
            fila[i] = Normalizar(q.value(i));
        t.filas << std::move(fila);
    }
    // A failure while fetching rows becomes an ErrorBD instead of a shortened table.
    if (q.lastError().isValid())
        throw ErrorBD(TextoError(q.lastError()));
    return t;
}
