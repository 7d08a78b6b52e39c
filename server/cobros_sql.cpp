// cobros-sql: the command-line tool of the embedded company server, in the spirit of sqlcmd.
//
//   cobros-sql --data DIR --init-demo          creates the demo company in DIR, and beside it
//                                              the bank's statement of its account with the
//                                              most deposits, in each format
//   cobros-sql --data DIR --init               creates both catalogs, empty
//   cobros-sql --data DIR [--comun] "COMMAND"  runs commands (or one per line from standard
//                                              input) and prints each result as tab-separated
//                                              lines under a header line
//   cobros-sql --data DIR [--comun] --sql "STATEMENT"
//                                              the same with an administrator's SQL statements,
//                                              run directly on the catalogs
//   cobros-sql --procedimientos                lists the procedures the server answers, one
//                                              line per option with the parameters it takes
//   cobros-sql --data DIR --copy-to URI        copies the company of DIR into an empty
//                                              PostgreSQL database and checks the copy
//   cobros-sql --data DIR --backup FILE        writes the backup of the company (both catalogs,
//                                              a manifest with their figures) to FILE while
//                                              others keep working on it
//   cobros-sql --restore FILE --data NEWDIR    restores a backup into a new folder (or with
//                                              --server, an empty PostgreSQL database) and
//                                              checks it against its manifest
//   cobros-sql --data DIR --importar-extracto FILE --cuenta ID [--dias N] [--columnas LIST]
//                                              imports the bank's statement of the account
//                                              IdBancoCuenta ID and prints its matching with
//                                              the account's deposits
//   cobros-sql --data DIR --conciliar-propuestas --cuenta ID [--dias N]
//                                              conciliates the deposits whose receipts the
//                                              statements propose, one line per deposit
//   cobros-sql --data DIR --informe NAME ...   a report as a PDF or workbook, and
//   cobros-sql --data DIR --estados-de-cuenta ...   every client's statement as a PDF
//                                              (server/cobros_sql_informes.h)
//
// In place of --data DIR, --server takes a connection's SERVER value: "sqlite:DIR", or a
// PostgreSQL URI "postgresql://host[:port]/database" (its password from libpq's password file
// or PGPASSWORD, never on the command line).
//
// The commands are those the program sends, with the program's rules: procedure calls and the
// program's own plain statements (server/Instrucciones.h). With --sql each command is instead
// one SQL statement of the administrator, in the server's dialect or the engine's, run on the
// catalog files as it stands: any table, any column, changes included. The program never runs
// its commands this way.
//
// A refused command prints its reason on standard error; the tool then goes on with the next
// one and ends with exit code 1.

#include "version.h"
#include "app/AppState.h"
#include "data/DbGateway.h"
#include "data/ExtractoBancario.h"
#include "data/ExtractoDemo.h"
#include "server/Comando.h"
#include "server/Copia.h"
#include "server/Demo.h"
#include "server/Esquema.h"
#include "server/Procedimientos.h"
#include "server/Respaldo.h"
#include "server/Sesion.h"
#include "server/Version.h"
#include "server/cobros_sql_informes.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QTextStream>
#include <cstdio>

namespace {

QString Valor(const QVariant& v, bool nuloVacio = false)
{
    if (!v.isValid() || (nuloVacio && v.isNull()))
        return nuloVacio ? QString() : QStringLiteral("NULL");
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Double: {
        QString t = QString::number(v.toDouble(), 'f', 6);
        while (t.endsWith(QLatin1Char('0')))
            t.chop(1);
        if (t.endsWith(QLatin1Char('.')))
            t.chop(1);
        return t == QLatin1String("-0") ? QStringLiteral("0") : t;
    }
    case QMetaType::QDateTime: {
        const QDateTime f = v.toDateTime();
        return f.toString(f.time() == QTime(0, 0) ? QStringLiteral("yyyy-MM-dd") : QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    case QMetaType::QByteArray:
        return QStringLiteral("0x") + QString::fromLatin1(v.toByteArray().toHex()).toUpper();
    default: {
        QString t = v.toString();
        t.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
        t.replace(QLatin1Char('\t'), QStringLiteral("\\t"));
        t.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
        t.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
        return t;
    }
    }
}

// `nuloVacio`: a Null printed as nothing rather than "NULL".
template <typename T>
void Imprimir(QTextStream& salida, const T& t, bool nuloVacio = false)
{
    if (t.columnas.isEmpty())
        return;
    salida << t.columnas.join(QLatin1Char('\t')) << '\n';
    for (const auto& fila : t.filas) {
        QStringList valores;
        for (const QVariant& v : fila)
            valores << Valor(v, nuloVacio);
        salida << valores.join(QLatin1Char('\t')) << '\n';
    }
}

// --importar-extracto and --conciliar-propuestas: the program's own conversation with the
// server (the client core), on the company of `ubicacion`.
int Extractos(const QCommandLineParser& o, const QString& ubicacion, const QCommandLineOption& importar,
              const QCommandLineOption& cuenta, const QCommandLineOption& dias, const QCommandLineOption& columnas,
              const QCommandLineOption& usuario, QTextStream& salida, QTextStream& errores)
{
    bool ok = false;
    const qint64 idCuenta = o.value(cuenta).toLongLong(&ok);
    if (!o.isSet(cuenta) || !ok || idCuenta <= 0) {
        errores << "Falta la cuenta bancaria (--cuenta ID, el IdBancoCuenta de la cuenta)\n";
        return 2;
    }
    int ventana = 3;
    if (o.isSet(dias)) {
        ventana = o.value(dias).toInt(&ok);
        if (!ok || ventana < 0) {
            errores << "El número de días no es válido: " << o.value(dias) << '\n';
            return 2;
        }
    }
    const QString quien = o.isSet(usuario) ? o.value(usuario).trimmed() : QStringLiteral("sys");
    App().CadenaConexion = DbGateway::CadenaEmpresa(servidor::EsPostgres(ubicacion) ? ubicacion : QStringLiteral("sqlite:") + ubicacion);
    App().UsuarioActual = quien;
    try {
        if (o.isSet(importar)) {
            const QString archivo = o.value(importar);
            ColumnasExtracto elegidas;
            bool recordar = false;
            if (ExtractoConColumnas(archivo)) {
                if (o.isSet(columnas)) {
                    elegidas.filaInicial = 2;
                    for (const QString& par : o.value(columnas).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                        const QString nombre = par.section(QLatin1Char('='), 0, 0).trimmed().toLower();
                        const int valor = par.section(QLatin1Char('='), 1).trimmed().toInt();
                        int* destino = nombre == QLatin1String("fecha")         ? &elegidas.fecha
                                       : nombre == QLatin1String("referencia")  ? &elegidas.referencia
                                       : nombre == QLatin1String("descripcion") ? &elegidas.descripcion
                                       : nombre == QLatin1String("credito")     ? &elegidas.credito
                                       : nombre == QLatin1String("debito")      ? &elegidas.debito
                                       : nombre == QLatin1String("saldo")       ? &elegidas.saldo
                                       : nombre == QLatin1String("fila")        ? &elegidas.filaInicial
                                                                                : nullptr;
                        if (!destino || valor < 0) {
                            errores << "Columna no reconocida en --columnas: " << par << '\n';
                            return 2;
                        }
                        *destino = valor;
                    }
                    recordar = true;
                } else {
                    elegidas = ColumnasDeCuenta(idCuenta);
                    if (!elegidas.elegidas()) {
                        elegidas = ReconocerColumnas(EncabezadoExtracto(archivo), 1);
                        recordar = true;
                    }
                }
                if (!elegidas.elegidas()) {
                    errores << "Elija las columnas del extracto para la cuenta " << idCuenta
                            << " (--columnas fecha=N,credito=N,...): su primera fila no las nombra\n";
                    return 1;
                }
            }
            const ExtractoBancario extracto = LeerExtracto(archivo, elegidas);
            const QString rechazo = ImportarExtracto(extracto, idCuenta, quien);
            if (!rechazo.isEmpty()) {
                errores << rechazo << '\n';
                return 1;
            }
            if (recordar) {
                const QString motivo = GuardarColumnas(idCuenta, elegidas, quien);
                if (!motivo.isEmpty())
                    errores << motivo << '\n';
            }
            const QString error = DbGateway::Intentar([&] {
                const Resultado r = DbGateway::Ejecutar(ComandoPareo(idCuenta, ventana));
                Imprimir(salida, *r.datos(), true);
            });
            if (!error.isEmpty()) {
                errores << error << '\n';
                return 1;
            }
            return 0;
        }
        const QList<ResultadoPropuesta> resultados = ConciliarPropuestas(idCuenta, ventana, quien);
        salida << "IdMovimiento\tBoleta\tResultado\n";
        for (const ResultadoPropuesta& r : resultados)
            salida << r.deposito << '\t' << r.boleta << '\t' << r.resultado << '\n';
        return 0;
    } catch (const ErrorExtracto& e) {
        errores << e.texto() << '\n';
    } catch (const ErrorBD& e) {
        errores << e.texto() << '\n';
    }
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    servidor::ZonaHorariaUnaVez();
    // The printed reports need fonts and painting: they run apart (server/cobros_sql_informes.h).
    if (PideInformes(argc, argv))
        return CorrerInformes(argc, argv);
    QCoreApplication aplicacion(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("cobros-sql"));
    QCoreApplication::setApplicationVersion(servidor::versionServidor());
    QTextStream salida(stdout);
    QTextStream errores(stderr);

    QCommandLineParser opciones;
    opciones.setApplicationDescription(
        QStringLiteral("Ejecuta comandos en el servidor de datos embebido de BrevaluxionCobros."));
    // Help and version in the program's language (Qt's own would be in English).
    const QCommandLineOption ayuda({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Muestra esta ayuda."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")}, QStringLiteral("Muestra la versión."));
    opciones.addOption(ayuda);
    opciones.addOption(version);
    const QCommandLineOption datos(QStringLiteral("data"), QStringLiteral("Carpeta de datos de la empresa."), QStringLiteral("DIR"));
    const QCommandLineOption servidorDatos(
        QStringLiteral("server"),
        QStringLiteral("Servidor de la empresa, como el SERVER de una conexión: sqlite:DIR o postgresql://servidor[:puerto]/base."),
        QStringLiteral("URI"));
    const QCommandLineOption demo(QStringLiteral("init-demo"), QStringLiteral("Crea la empresa de demostración."));
    const QCommandLineOption vacia(QStringLiteral("init"), QStringLiteral("Crea los dos catálogos vacíos."));
    const QCommandLineOption copiar(QStringLiteral("copy-to"),
                                    QStringLiteral("Copia la empresa de la carpeta a una base de datos PostgreSQL vacía y comprueba la copia."),
                                    QStringLiteral("URI"));
    const QCommandLineOption respaldar(QStringLiteral("backup"),
                                       QStringLiteral("Escribe el respaldo de la empresa (los dos catálogos y su manifiesto) en el archivo, "
                                                      "mientras se sigue trabajando en ella."),
                                       QStringLiteral("ARCHIVO"));
    const QCommandLineOption restaurar(QStringLiteral("restore"),
                                       QStringLiteral("Restaura el respaldo del archivo en una carpeta nueva (--data) o una base de datos "
                                                      "PostgreSQL vacía (--server) y lo comprueba."),
                                       QStringLiteral("ARCHIVO"));
    const QCommandLineOption comun(QStringLiteral("comun"),
                                   QStringLiteral("Conecta al catálogo compartido Sistema_Zev en lugar de BrevaluxionOne."));
    const QCommandLineOption sql(QStringLiteral("sql"),
                                 QStringLiteral("Los comandos son instrucciones SQL del administrador, ejecutadas directamente "
                                                "sobre los catálogos, sin procedimientos ni las reglas del programa."));
    const QCommandLineOption procedimientos(QStringLiteral("procedimientos"),
                                            QStringLiteral("Lista los procedimientos del servidor con sus opciones y parámetros."));
    const QCommandLineOption importar(QStringLiteral("importar-extracto"),
                                      QStringLiteral("Importa el extracto bancario del archivo en la cuenta --cuenta y muestra su conciliación con los depósitos."),
                                      QStringLiteral("ARCHIVO"));
    const QCommandLineOption propuestas(QStringLiteral("conciliar-propuestas"),
                                        QStringLiteral("Concilia los depósitos de la cuenta --cuenta cuyos recibos proponen sus extractos."));
    const QCommandLineOption cuenta(QStringLiteral("cuenta"), QStringLiteral("La cuenta bancaria (IdBancoCuenta)."), QStringLiteral("ID"));
    const QCommandLineOption dias(QStringLiteral("dias"), QStringLiteral("Días de diferencia entre el banco y el depósito (3 si se omite)."),
                                  QStringLiteral("N"));
    const QCommandLineOption columnas(QStringLiteral("columnas"),
                                      QStringLiteral("Columnas de un extracto en libro o CSV, como fecha=1,referencia=2,descripcion=3,"
                                                     "credito=4,debito=5,saldo=6,fila=2; se recuerdan para la cuenta."),
                                      QStringLiteral("LISTA"));
    const QCommandLineOption usuario(QStringLiteral("usuario"), QStringLiteral("Usuario que importa o concilia (sys si se omite)."),
                                     QStringLiteral("USUARIO"));
    opciones.addOptions({datos, servidorDatos, demo, vacia, copiar, respaldar, restaurar, comun, sql, procedimientos, importar, propuestas, cuenta, dias, columnas, usuario});
    opciones.addPositionalArgument(QStringLiteral("comando"),
                                   QStringLiteral("Comandos a ejecutar; sin ellos, uno por línea de la entrada estándar."));
    if (!opciones.parse(aplicacion.arguments())) {
        const QStringList desconocidas = opciones.unknownOptionNames();
        errores << (desconocidas.isEmpty() ? QStringLiteral("Falta el valor de una opción (por ejemplo --data DIR)")
                                          : QStringLiteral("Opción desconocida: ") + desconocidas.join(QStringLiteral(", ")))
                << ". Vea cobros-sql --help.\n";
        return 2;
    }
    if (opciones.isSet(ayuda)) {
        salida << "Uso: cobros-sql --data DIR [opciones] [comando ...]\n"
               << opciones.applicationDescription() << "\n\nOpciones:\n";
        for (const QCommandLineOption& o :
             {ayuda, version, datos, servidorDatos, demo, vacia, copiar, respaldar, restaurar, comun, sql, procedimientos, importar, propuestas, cuenta, dias, columnas, usuario}) {
            QStringList nombres;
            for (const QString& n : o.names())
                nombres << (n.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + n;
            QString nombre = nombres.join(QStringLiteral(", "));
            if (!o.valueName().isEmpty())
                nombre += QLatin1Char(' ') + o.valueName();
            salida << "  " << nombre.leftJustified(20) << ' ' << o.description() << '\n';
        }
        salida << "  " << QStringLiteral("--informe NOMBRE").leftJustified(20) << ' '
               << "Un reporte (antiguedad, estado-cuenta, recibos, detalle-movimientos) con --pdf o --xlsx.\n"
               << "  " << QStringLiteral("--estados-de-cuenta").leftJustified(20) << ' '
               << "Los estados de cuenta de los clientes, un PDF por cliente en --carpeta.\n";
        salida << "\nArgumentos:\n  " << QStringLiteral("comando").leftJustified(20) << ' '
               << "Comandos a ejecutar; sin ellos, uno por línea de la entrada estándar.\n";
        return 0;
    }
    if (opciones.isSet(version)) {
        salida << "cobros-sql " << COBROS_VERSION << " (catálogos versión " << QCoreApplication::applicationVersion() << ")\n";
        return 0;
    }

    if (opciones.isSet(procedimientos)) {
        try {
            for (const QString& linea : servidor::DescribirProcedimientos())
                salida << linea << '\n';
        } catch (const servidor::ErrorServidor& e) {
            errores << e.texto() << '\n';
            return 2;
        }
        return 0;
    }

    QString carpeta = opciones.value(datos);
    if (opciones.isSet(servidorDatos)) {
        const QString valor = opciones.value(servidorDatos).trimmed();
        if (!carpeta.isEmpty()) {
            errores << "Use --data DIR o --server URI, no las dos\n";
            return 2;
        }
        if (valor.startsWith(QLatin1String("sqlite:"), Qt::CaseInsensitive))
            carpeta = valor.mid(7).trimmed();
        else if (servidor::EsPostgres(valor))
            carpeta = valor;
        else {
            errores << "Servidor no reconocido: " << valor << " (use sqlite:DIR o postgresql://servidor/base)\n";
            return 2;
        }
    }
    if (carpeta.isEmpty() && opciones.isSet(restaurar)) {
        errores << "Falta dónde restaurar (--data CARPETA_NUEVA o --server URI)\n";
        return 2;
    }
    if (carpeta.isEmpty()) {
        errores << "Falta la carpeta de datos (--data DIR)\n";
        return 2;
    }
    if (opciones.isSet(respaldar) || opciones.isSet(restaurar)) {
        if (opciones.isSet(respaldar) && opciones.isSet(restaurar)) {
            errores << "Use --backup o --restore, no las dos\n";
            return 2;
        }
        const QString archivo = opciones.value(opciones.isSet(respaldar) ? respaldar : restaurar);
        const servidor::AvisosRespaldo avisos{[&](const QString& paso) {
                                                  salida << paso << '\n';
                                                  salida.flush();
                                              },
                                              {}};
        try {
            if (opciones.isSet(respaldar)) {
                servidor::RespaldarEmpresa(carpeta, archivo, avisos);
                salida << "Empresa respaldada\n";
            } else {
                servidor::RestaurarEmpresa(archivo, carpeta, avisos);
                salida << "Empresa restaurada y comprobada\n";
            }
            return 0;
        } catch (const servidor::ErrorServidor& e) {
            salida.flush();
            errores << e.texto() << '\n';
            return 1;
        }
    }
    const bool postgres = servidor::EsPostgres(carpeta);
    const QString lugar = postgres ? QStringLiteral("la base de datos ") + carpeta.section(QLatin1Char('/'), -1).section(QLatin1Char('?'), 0, 0)
                                   : QDir::toNativeSeparators(carpeta);
    if (opciones.isSet(copiar)) {
        try {
            servidor::CopiarEmpresa(carpeta, opciones.value(copiar), [&](const QString& paso) {
                salida << paso << '\n';
                salida.flush();
            });
            salida << "Empresa copiada y comprobada\n";
            return 0;
        } catch (const servidor::ErrorServidor& e) {
            salida.flush();
            errores << e.texto() << '\n';
            return 2;
        }
    }
    try {
        if (opciones.isSet(demo) || opciones.isSet(vacia)) {
            if (opciones.isSet(demo)) {
                const QDate hoy = QDate::currentDate();
                servidor::CrearDemo(carpeta, hoy);
                salida << "Empresa de demostración creada en " << lugar
                       << " (usuarios sys, cajero y cobrador; contraseña demo)\n";
                if (!postgres) {
                    servidor::Sesion sesion(carpeta, servidor::Catalogo::Empresa);
                    const servidor::ExtractoDemo extracto = servidor::ExtractoDeLaDemo(sesion, hoy);
                    salida << "Extracto del último mes de la cuenta bancaria " << extracto.cuenta << ":\n";
                    for (const QString& ruta : EscribirExtractosDemo(extracto, carpeta))
                        salida << "  " << QDir::toNativeSeparators(ruta) << '\n';
                }
            } else {
                servidor::CrearCatalogos(carpeta);
                salida << "Catálogos creados en " << lugar << '\n';
            }
            return 0;
        }
    } catch (const servidor::ErrorServidor& e) {
        errores << e.texto() << '\n';
        return 2;
    } catch (const ErrorExtracto& e) {
        errores << e.texto() << '\n';
        return 2;
    }

    if (opciones.isSet(importar) || opciones.isSet(propuestas))
        return Extractos(opciones, carpeta, importar, cuenta, dias, columnas, usuario, salida, errores);

    QStringList comandos = opciones.positionalArguments();
    if (comandos.isEmpty()) {
        QTextStream entrada(stdin);
        QString linea;
        while (entrada.readLineInto(&linea)) {
            const QString t = linea.trimmed();
            if (t.isEmpty() || t.startsWith(QLatin1String("--")) || t.compare(QLatin1String("GO"), Qt::CaseInsensitive) == 0)
                continue;
            comandos << t;
        }
    }

    std::unique_ptr<servidor::Sesion> sesion;
    try {
        sesion = std::make_unique<servidor::Sesion>(
            carpeta, opciones.isSet(comun) ? servidor::Catalogo::Sistema : servidor::Catalogo::Empresa);
    } catch (const servidor::ErrorServidor& e) {
        errores << e.texto() << '\n';
        return 2;
    }
    // An administrator's statement goes straight to the engine (names such as
    // "Sistema_Zev.dbo.X" translated); a command takes the program's path.
    const bool administrador = opciones.isSet(sql);
    auto correr = [&](const QString& comando) {
        return administrador ? sesion->consulta(servidor::TraducirInstruccion(comando)) : sesion->ejecutar(comando);
    };
    int codigo = 0;
    bool primero = true;
    for (const QString& comando : std::as_const(comandos)) {
        try {
            const servidor::Tabla t = correr(comando);
            if (!t.columnas.isEmpty() && !primero)
                salida << '\n';
            Imprimir(salida, t);
            primero = primero && t.columnas.isEmpty();
        } catch (const servidor::ErrorServidor& e) {
            salida.flush();
            errores << e.texto() << '\n';
            errores.flush();
            codigo = 1;
        }
    }
    return codigo;
}
