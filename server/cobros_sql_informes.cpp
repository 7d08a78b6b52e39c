/*
 * Runs the accounts-receivable reports from the command line without a window. CorrerInformes
 * reads the options, points the shared App() state at a SQLite folder or a PostgreSQL server, and
 * hands control to one report function or to the batch of account statements. Each report function
 * checks its own options through Lectura, picks the output with LeerSalida, and writes either a
 * PDF through the layout engine or a workbook through EscribirHoja. Option mistakes travel as
 * OpcionInvalida and end with exit code 2; database or writing failures travel as ErrorBD and end
 * with 1. App().CadenaConexion must be set before any query, because Filas reads it.
 */
#include "server/cobros_sql_informes.h"

#include "app/AppState.h"
#include "data/Correo.h"
#include "data/DbGateway.h"
#include "layouts/EstadosLote.h"
#include "layouts/InformesCxC.h"
#include "layouts/motor/Documento.h"
#include "layouts/motor/Informe.h"
#include "layouts/motor/Pintor.h"
#include "server/Sesion.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QTextStream>
#include <QUrl>
#include <cstring>

namespace {

// A bad option: its message goes to standard error and the tool ends with exit code 2.
struct OpcionInvalida {
    QString texto;
};

// Wraps QCommandLineParser so each report can read typed, range-checked values; every lookup trims
// the raw text, and an option that was never given reads as an empty string because no option here
// has a default value.
struct Lectura {
    QCommandLineParser p;
    QHash<QString, QCommandLineOption*> opciones;
    // Owns each option object created by agregar; opciones holds the same objects by name.
    std::vector<std::unique_ptr<QCommandLineOption>> guardadas;

    // Registers one option; passing a value name makes it take an argument, while an empty one
    // makes it a flag.
    void agregar(const QString& nombre, const QString& descripcion, const QString& valor = QString())
    {
        guardadas.push_back(std::make_unique<QCommandLineOption>(nombre, descripcion, valor));
        opciones.insert(nombre, guardadas.back().get());
        p.addOption(*guardadas.back());
    }
    bool tiene(const QString& nombre) const { return p.isSet(nombre); }
    QString valor(const QString& nombre) const { return p.value(nombre).trimmed(); }

    // With no default, a missing date is an error. A given date must match yyyy-MM-dd exactly, so
    // a day 31 in a 30-day month or a date written with slashes is rejected even when a default
    // exists.
    QDate fecha(const QString& nombre, const QDate& defecto = QDate()) const
    {
        if (!tiene(nombre)) {
            if (defecto.isValid())
                return defecto;
            throw OpcionInvalida{QStringLiteral("Falta la fecha --%1 AAAA-MM-DD").arg(nombre)};
        }
        const QDate d = QDate::fromString(valor(nombre), QStringLiteral("yyyy-MM-dd"));
        if (!d.isValid())
            throw OpcionInvalida{QStringLiteral("La fecha de --%1 no es válida: %2 (escriba AAAA-MM-DD)").arg(nombre, valor(nombre))};
        return d;
    }
    // A missing option yields the default without any range check. Example with minimo 1 and
    // maximo 3: "2" gives 2, while "4", "0" or "dos" throw.
    int entero(const QString& nombre, int defecto, int minimo, int maximo) const
    {
        if (!tiene(nombre))
            return defecto;
        bool ok = false;
        const int n = valor(nombre).toInt(&ok);
        if (!ok || n < minimo || n > maximo)
            throw OpcionInvalida{QStringLiteral("El valor de --%1 no es válido: %2 (de %3 a %4)").arg(nombre, valor(nombre)).arg(minimo).arg(maximo)};
        return n;
    }
    // An option given with only blanks counts as missing, since valor trims it to empty first.
    QString requerido(const QString& nombre, const QString& que) const
    {
        if (!tiene(nombre) || valor(nombre).isEmpty())
            throw OpcionInvalida{QStringLiteral("Falta %1 (--%2)").arg(que, nombre)};
        return valor(nombre);
    }
};

// Equal dates pass, so a one-day range is allowed; only --hasta earlier than --desde is rejected.
void RangoFechas(const QDate& inicial, const QDate& final_)
{
    if (final_ < inicial)
        throw OpcionInvalida{QStringLiteral("La fecha de --hasta es anterior a la de --desde")};
}

// The output asked for: exactly one of --pdf and --xlsx, into a folder that exists.
struct Salida {
    // True when the path came from --pdf, false when it came from --xlsx.
    bool pdf = false;
    QString ruta;
};

// Checks run in this order: exactly one of the two options, that format being allowed for the
// report (porQue completes the refusal message), a non-empty path, then an existing parent folder.
// A relative path is resolved against the current directory, so --pdf out.pdf only needs the
// working folder to exist.
Salida LeerSalida(const Lectura& l, bool conPdf, bool conLibro, const QString& porQue)
{
    if (l.tiene(QStringLiteral("pdf")) == l.tiene(QStringLiteral("xlsx")))
        throw OpcionInvalida{QStringLiteral("Indique una salida: --pdf ARCHIVO o --xlsx ARCHIVO")};
    Salida s;
    s.pdf = l.tiene(QStringLiteral("pdf"));
    s.ruta = l.valor(s.pdf ? QStringLiteral("pdf") : QStringLiteral("xlsx"));
    if (s.pdf && !conPdf)
        throw OpcionInvalida{QStringLiteral("--pdf no está disponible: %1; use --xlsx").arg(porQue)};
    if (!s.pdf && !conLibro)
        throw OpcionInvalida{QStringLiteral("--xlsx no está disponible: %1; use --pdf").arg(porQue)};
    if (s.ruta.isEmpty())
        throw OpcionInvalida{QStringLiteral("Falta el archivo de --%1").arg(s.pdf ? QStringLiteral("pdf") : QStringLiteral("xlsx"))};
    if (!QFileInfo(QFileInfo(s.ruta).absolutePath()).isDir())
        throw OpcionInvalida{QStringLiteral("La carpeta del archivo de --%1 no existe: %2")
                                 .arg(s.pdf ? QStringLiteral("pdf") : QStringLiteral("xlsx"), QFileInfo(s.ruta).absolutePath())};
    return s;
}

// Runs a query on the connection in App().CadenaConexion, so it only works after CorrerInformes
// has stored it.
QSharedPointer<const TablaDatos> Filas(const QString& comando) { return DbGateway::Consultar(App().CadenaConexion, comando); }

void EscribirPdf(std::shared_ptr<Motor::Informe> informe, const QString& ruta)
{
    // Lays the report out into pages first; a failed save becomes ErrorBD, which ends the tool
    // with exit code 1.
    const Motor::Documento doc = Motor::Generar(std::move(informe));
    QString error;
    if (!Motor::GuardarPdf(doc, ruta, &error))
        throw ErrorBD(error);
}

void EscribirHoja(const TablaHoja& hoja, const QString& ruta)
{
    QString error;
    // Same failure path as EscribirPdf: the writer's message becomes an ErrorBD.
    if (!EscribirLibro(ruta, hoja, &error))
        throw ErrorBD(error);
}

// The code of an existing currency as the server writes it.
QString MonedaExistente(const QString& codigo);

// Finds the code case-insensitively in the currency list and returns the display text paired with
// it, which the PDF branches pass to their reports. An unknown code is an option error, while a
// failed read of the list is a database error.
QString TextoMoneda(const QString& codigo)
{
    QList<QPair<QString, QString>> monedas;
    const QString error = DbGateway::Intentar([&] { monedas = InformesCxC::Monedas(); });
    if (!error.isEmpty())
        throw ErrorBD(error);
    for (const auto& [c, texto] : monedas)
        if (c.compare(codigo, Qt::CaseInsensitive) == 0)
            return texto;
    throw OpcionInvalida{QStringLiteral("La moneda de --moneda no existe: %1").arg(codigo)};
}

// Same lookup as TextoMoneda, but it returns the code as the list spells it, so --moneda usd comes
// back in the stored casing when it matches.
QString MonedaExistente(const QString& codigo)
{
    QList<QPair<QString, QString>> monedas;
    const QString error = DbGateway::Intentar([&] { monedas = InformesCxC::Monedas(); });
    if (!error.isEmpty())
        throw ErrorBD(error);
    for (const auto& par : std::as_const(monedas))
        if (par.first.compare(codigo, Qt::CaseInsensitive) == 0)
            return par.first;
    throw OpcionInvalida{QStringLiteral("La moneda de --moneda no existe: %1").arg(codigo)};
}

InformesCxC::Encabezado Encabezado(const QString& usuario)
{
    InformesCxC::Encabezado e;
    // Intentar reports failure as text instead of throwing; the code treats an empty text as a
    // heading that was read.
    const QString error = DbGateway::Intentar([&] { e = InformesCxC::LeerEncabezado(usuario); });
    if (!error.isEmpty())
        throw ErrorBD(error);
    return e;
}

// Builds the aging report. When options are absent, the cut-off is today, tipo and interno are 1,
// and the client range comes from the database. Both lists are read inside one Intentar call
// before any option that needs them is resolved.
void Antiguedad(const Lectura& l, const QString& usuario)
{
    InformesCxC::OpcionesAntiguedad o;
    o.corte = l.fecha(QStringLiteral("corte"), QDate::currentDate());
    o.tipo = l.entero(QStringLiteral("tipo"), 1, 1, 3);
    o.interno = l.entero(QStringLiteral("interno"), 1, 1, 3);
    QStringList monedas;
    QPair<QString, QString> rango;
    const QString error = DbGateway::Intentar([&] {
        monedas = InformesCxC::MonedasAntiguedad();
        rango = InformesCxC::RangoClientes();
    });
    if (!error.isEmpty())
        throw ErrorBD(error);
    o.clienteInicial = l.tiene(QStringLiteral("cliente-inicial")) ? l.valor(QStringLiteral("cliente-inicial")) : rango.first;
    o.clienteFinal = l.tiene(QStringLiteral("cliente-final")) ? l.valor(QStringLiteral("cliente-final")) : rango.second;
    // The currency as the list has it: the first one unless named.
    o.textoMoneda = monedas.value(0);
    if (l.tiene(QStringLiteral("moneda"))) {
        const QString codigo = l.valor(QStringLiteral("moneda"));
        o.textoMoneda.clear();
        // Each list entry carries its code in its first five characters. The loop keeps scanning,
        // so if two entries share a code the last one wins; a code that matches none leaves the
        // text cleared and is rejected.
        for (const QString& m : std::as_const(monedas))
            if (m.left(5).trimmed().compare(codigo, Qt::CaseInsensitive) == 0)
                o.textoMoneda = m;
        if (o.textoMoneda.isEmpty())
            throw OpcionInvalida{QStringLiteral("La moneda de --moneda no existe: %1 (00000: todas)").arg(codigo)};
    }
    // The query code is cut back out of the chosen text, so moneda and textoMoneda agree; with an
    // empty list and no --moneda both stay empty.
    o.moneda = o.textoMoneda.left(5).trimmed();
    // Naming --saldos replaces the defaults: both kinds are switched off, then only those listed,
    // in any case, are switched back on. Example: --saldos Favor leaves only saldosAFavor set.
    if (l.tiene(QStringLiteral("saldos"))) {
        o.saldoVigente = o.saldosAFavor = false;
        for (const QString& s : l.valor(QStringLiteral("saldos")).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const QString t = s.trimmed().toLower();
            if (t == QLatin1String("vigente"))
                o.saldoVigente = true;
            else if (t == QLatin1String("favor"))
                o.saldosAFavor = true;
            else
                throw OpcionInvalida{QStringLiteral("Tipo de saldo no reconocido en --saldos: %1 (vigente, favor)").arg(s)};
        }
    }
    // Checked after --saldos has been applied, so it sees the flags as that list left them.
    if (o.saldos() == 0)
        throw OpcionInvalida{QStringLiteral("DEBE SELECIONAR AL MENOS UN TIPO DE REPORTE (--saldos vigente,favor)")};
    o.juridico = l.tiene(QStringLiteral("juridico"));
    // Works like --saldos: all five aging buckets are cleared, then each listed day count is set.
    // Repeating one is harmless, and any other value, such as 45, is rejected.
    if (l.tiene(QStringLiteral("tramos"))) {
        o.d0 = o.d30 = o.d60 = o.d90 = o.d120 = false;
        for (const QString& s : l.valor(QStringLiteral("tramos")).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const QString t = s.trimmed();
            bool* tramo = t == QLatin1String("0")     ? &o.d0
                          : t == QLatin1String("30")  ? &o.d30
                          : t == QLatin1String("60")  ? &o.d60
                          : t == QLatin1String("90")  ? &o.d90
                          : t == QLatin1String("120") ? &o.d120
                                                      : nullptr;
            if (!tramo)
                throw OpcionInvalida{QStringLiteral("Tramo no reconocido en --tramos: %1 (0, 30, 60, 90, 120)").arg(s)};
            *tramo = true;
        }
    }
    // An exact comparison, since o.moneda was taken from the list rather than typed.
    const bool todas = o.moneda == InformesCxC::TodasLasMonedasAntiguedad;
    // PDF is allowed only for tipo 1 or 2 with a single currency; the workbook is always allowed.
    // The refusal text names tipo 3 when that is the cause, otherwise the multi-currency case.
    const Salida s = LeerSalida(l, o.tipo != 3 && !todas, true,
                                o.tipo == 3 ? QStringLiteral("el tipo 3 es un resumen para la hoja de cálculo")
                                            : QStringLiteral("Multimoneda solo para exportar a excel"));
    if (s.pdf) {
        EscribirPdf(InformesCxC::InformeAntiguedad(o, Encabezado(usuario)), s.ruta);
    } else if (o.tipo == 3) {
        EscribirHoja(InformesCxC::ResumenAntiguedad(*Filas(o.comando(QStringLiteral("A")))), s.ruta);
    } else {
        const auto datos = Filas(o.comando(QStringLiteral("E")));
        EscribirHoja(InformesCxC::HojaDeGrilla(*datos, InformesCxC::FormaLibroAntiguedad(int(datos->columnas.size()) + 1)), s.ruta);
    }
}

// Builds one client's statement. Client, currency and both dates are required. The all-currencies
// code is accepted in any casing and rewritten to the constant's own spelling before it goes into
// the options.
void EstadoCuenta(const Lectura& l, const QString& usuario)
{
    InformesCxC::OpcionesEstadoCuenta o;
    o.cliente = l.requerido(QStringLiteral("cliente"), QStringLiteral("el cliente"));
    o.moneda = l.requerido(QStringLiteral("moneda"), QStringLiteral("la moneda (ZZZZZ: todas, solo en --xlsx)"));
    o.inicial = l.fecha(QStringLiteral("desde"));
    o.final_ = l.fecha(QStringLiteral("hasta"));
    RangoFechas(o.inicial, o.final_);
    const bool todas = o.moneda.compare(InformesCxC::TodasLasMonedasEstado, Qt::CaseInsensitive) == 0;
    if (todas)
        o.moneda = InformesCxC::TodasLasMonedasEstado;
    // The output is validated before the client lookup, so a bad --pdf or --xlsx is reported
    // without touching the database.
    const Salida s = LeerSalida(l, !todas, true, QStringLiteral("Esta opcion solo esta activa en exportar a Excel"));
    bool existe = false;
    // The client counts as existing when the stored procedure returns at least one row; the id
    // goes through Sql::Texto rather than being pasted in raw.
    const QString error = DbGateway::Intentar([&] {
        existe = DbGateway::Ejecutar(QStringLiteral("EXEC zevGetClientes @OPCION = 'I', @IDCLIENTE=") + Sql::Texto(o.cliente)).filas() > 0;
    });
    if (!error.isEmpty())
        throw ErrorBD(error);
    if (!existe)
        throw OpcionInvalida{QStringLiteral("Cliente Invalido: %1 (--cliente)").arg(o.cliente)};
    // Only the PDF needs the currency's display text, so only that branch looks it up. The
    // workbook runs its own query, with a layout chosen by whether all currencies were asked for.
    if (s.pdf) {
        o.textoMoneda = TextoMoneda(o.moneda);
        EscribirPdf(InformesCxC::InformeEstadoCuenta(o, Encabezado(usuario)), s.ruta);
    } else {
        EscribirHoja(InformesCxC::HojaDeGrilla(*Filas(o.comandoLibro()), InformesCxC::FormaLibroEstadoCuenta(todas)), s.ruta);
    }
}

void Recibos(const Lectura& l, const QString& usuario)
{
    InformesCxC::OpcionesRecibos o;
    const QDate hoy = QDate::currentDate();
    // Dates default to the first day of the current month through today, and RangoFechas still
    // checks the defaults.
    o.inicial = l.fecha(QStringLiteral("desde"), QDate(hoy.year(), hoy.month(), 1));
    o.final_ = l.fecha(QStringLiteral("hasta"), hoy);
    RangoFechas(o.inicial, o.final_);
    o.tipo = l.entero(QStringLiteral("tipo"), 1, 1, 4);
    // --moneda is optional here; an empty value is passed through and skips the display-text
    // lookup for the PDF.
    o.moneda = l.valor(QStringLiteral("moneda"));
    const Salida s = LeerSalida(l, o.tipo != 4, true, QStringLiteral("el tipo 4 (Detallado Multimoneda) solo se exporta a Excel"));
    if (s.pdf) {
        o.textoMoneda = o.moneda.isEmpty() ? QString() : TextoMoneda(o.moneda);
        EscribirPdf(InformesCxC::InformeRecibos(o, Encabezado(usuario)), s.ruta);
    } else {
        EscribirHoja(InformesCxC::HojaDeGrilla(*Filas(o.comando()), InformesCxC::FormaLibroRecibos(o.tipo)), s.ruta);
    }
}

void ExtractoBancario(const Lectura& l, const QString& usuario)
{
    // Checked before entero because entero returns its default of 0 for a missing option without
    // applying the lower limit of 1.
    if (!l.tiene(QStringLiteral("cuenta")))
        throw OpcionInvalida{QStringLiteral("Falta la cuenta bancaria (--cuenta ID, el IdBancoCuenta de la cuenta)")};
    const int cuenta = l.entero(QStringLiteral("cuenta"), 0, 1, 2147483647);
    // Days default to 3 and must be between 0 and 60.
    const int dias = l.entero(QStringLiteral("dias"), 3, 0, 60);
    const Salida s = LeerSalida(l, true, true, QString());
    // The heading is read before the report is built, so a failed heading ends the run before the
    // bank-account queries start.
    const InformesCxC::Encabezado encabezado = Encabezado(usuario);
    std::shared_ptr<Motor::Informe> informe;
    const QString error = DbGateway::Intentar([&] { informe = InformesCxC::InformeExtractoBancario(cuenta, dias, encabezado); });
    if (!error.isEmpty())
        throw ErrorBD(error);
    // Both outputs come from the same built report. The PDF uses its pages, while the workbook
    // reruns the report's data command and lays the rows out with the report's own workbook
    // layout.
    if (s.pdf)
        EscribirPdf(informe, s.ruta);
    else
        EscribirHoja(Motor::TablaDeLibro(informe->libro, *Filas(informe->dcRepo.comando)), s.ruta);
}

// Movement detail has only a workbook form, so LeerSalida refuses --pdf. No heading is read, so no
// user is needed.
void Detalle(const Lectura& l)
{
    InformesCxC::OpcionesDetalle o;
    const QDate hoy = QDate::currentDate();
    o.inicial = l.fecha(QStringLiteral("desde"), QDate(hoy.year(), hoy.month(), 1));
    o.final_ = l.fecha(QStringLiteral("hasta"), hoy);
    RangoFechas(o.inicial, o.final_);
    o.transaccion = l.requerido(QStringLiteral("transaccion"), QStringLiteral("la transacción"));
    o.abonos = l.tiene(QStringLiteral("abonos"));
    const Salida s = LeerSalida(l, false, true, QStringLiteral("el detalle de movimientos no tiene formato impreso"));
    EscribirHoja(InformesCxC::HojaDetalle(*Filas(o.comando()), o.abonos), s.ruta);
}

// A value on one tab-separated line: its tabs and line breaks as blanks.
QString Campo(QString texto)
{
    // Example: a value with a tab between two words comes out with a blank there, so the row still
    // has exactly three columns.
    for (QChar& c : texto)
        if (c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QLatin1Char(' ');
    return texto;
}

// The mail server and the sender of --enviar.
EstadosLote::Envio LeerEnvio(const Lectura& l)
{
    EstadosLote::Envio e;
    // The URL is parsed strictly and must carry a host and the smtp or smtps scheme, compared
    // without regard to case; the port is not checked here.
    e.servidor.url = l.requerido(QStringLiteral("smtp"), QStringLiteral("el servidor de correo, smtp://SERVIDOR:PUERTO o smtps://SERVIDOR:PUERTO"));
    const QUrl url(e.servidor.url, QUrl::StrictMode);
    const QString esquema = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (esquema != QLatin1String("smtp") && esquema != QLatin1String("smtps")))
        throw OpcionInvalida{QStringLiteral("El servidor de --smtp no es válido: %1 (smtp://SERVIDOR:PUERTO o smtps://SERVIDOR:PUERTO)")
                                 .arg(e.servidor.url)};
    // STARTTLS only applies to a plain connection, so it is refused with smtps, which is encrypted
    // from the start.
    e.servidor.starttls = l.tiene(QStringLiteral("starttls"));
    if (e.servidor.starttls && esquema == QLatin1String("smtps"))
        throw OpcionInvalida{QStringLiteral("--starttls es para smtp://; smtps:// ya cifra desde el principio")};
    e.servidor.remitente = l.requerido(QStringLiteral("remitente"), QStringLiteral("la dirección del remitente"));
    if (!Correo::DireccionValida(e.servidor.remitente))
        throw OpcionInvalida{QStringLiteral("La dirección de --remitente no es válida: %1").arg(e.servidor.remitente)};
    // A user name switches on authentication, and the password is then read from the file named in
    // --smtp-clave-archivo; a password file without a user is refused.
    e.servidor.usuario = l.valor(QStringLiteral("smtp-usuario"));
    // The certificate file is optional, but when given it must be an existing regular file.
    if (l.tiene(QStringLiteral("smtp-certificados"))) {
        e.servidor.certificados = l.valor(QStringLiteral("smtp-certificados"));
        if (!QFileInfo(e.servidor.certificados).isFile())
            throw OpcionInvalida{QStringLiteral("No existe el archivo de --smtp-certificados: %1").arg(e.servidor.certificados)};
    }
    if (l.tiene(QStringLiteral("smtp-clave-archivo")) && e.servidor.usuario.isEmpty())
        throw OpcionInvalida{QStringLiteral("--smtp-clave-archivo va con --smtp-usuario")};
    if (!e.servidor.usuario.isEmpty()) {
        QString error;
        e.servidor.clave = Correo::LeerClave(l.valor(QStringLiteral("smtp-clave-archivo")), &error);
        // Any error text from LeerClave becomes an option error that names the option, so it ends
        // with exit code 2.
        if (!error.isEmpty())
            throw OpcionInvalida{error + QStringLiteral(" (--smtp-clave-archivo)")};
    }
    e.reenviarFallidos = l.tiene(QStringLiteral("reenviar-fallidos"));
    e.otraVez = l.tiene(QStringLiteral("otra-vez"));
    return e;
}

// Generates the statements of every client in the range, or mails them with --enviar, and prints a
// tab-separated line per client followed by a totals line. It returns the tool's exit code itself:
// 1 when any client failed or a send was stopped, 0 otherwise.
int EstadosDeCuenta(const Lectura& l, const QString& usuario, QTextStream& salida, QTextStream& errores)
{
    EstadosLote::Opciones o;
    o.inicial = l.fecha(QStringLiteral("desde"));
    o.final_ = l.fecha(QStringLiteral("hasta"));
    RangoFechas(o.inicial, o.final_);
    o.moneda = l.valor(QStringLiteral("moneda"));
    o.clienteInicial = l.valor(QStringLiteral("cliente-inicial"));
    o.clienteFinal = l.valor(QStringLiteral("cliente-final"));
    o.soloConSaldo = l.tiene(QStringLiteral("solo-con-saldo"));
    o.soloConMovimientos = l.tiene(QStringLiteral("solo-con-movimientos"));
    const bool enviar = l.tiene(QStringLiteral("enviar"));
    // Mail settings without --enviar are refused rather than ignored; the first one found in this
    // list is the one reported.
    if (!enviar)
        for (const char* opcion : {"smtp", "remitente", "smtp-usuario", "smtp-clave-archivo", "smtp-certificados", "starttls",
                                   "reenviar-fallidos", "otra-vez"})
            if (l.tiene(QString::fromLatin1(opcion)))
                throw OpcionInvalida{QStringLiteral("--%1 va con --enviar").arg(QString::fromLatin1(opcion))};
    if (l.tiene(QStringLiteral("reenviar-fallidos")) && l.tiene(QStringLiteral("otra-vez")))
        throw OpcionInvalida{QStringLiteral("Use --reenviar-fallidos o --otra-vez, no los dos")};
    // Sending may run without a folder, but generating needs one to write into. When a folder is
    // given, it must already exist.
    const QString carpeta = enviar ? l.valor(QStringLiteral("carpeta"))
                                   : l.requerido(QStringLiteral("carpeta"), QStringLiteral("la carpeta de los estados de cuenta"));
    if (!carpeta.isEmpty() && !QFileInfo(carpeta).isDir())
        throw OpcionInvalida{QStringLiteral("La carpeta de --carpeta no existe: %1").arg(carpeta)};
    // An empty --moneda stays empty; otherwise it must exist, and it takes the server's spelling
    // of the code.
    if (!o.moneda.isEmpty())
        o.moneda = MonedaExistente(o.moneda);
    if (enviar) {
        // Mail options are read only after the earlier checks pass, and before Enviar, so a bad
        // server setting stops the batch before any mail goes out.
        const EstadosLote::Envio envio = LeerEnvio(l);
        const EstadosLote::Resumen r = EstadosLote::Enviar(o, carpeta, Encabezado(usuario), envio);
        salida << "Cliente\tCorreo\tResultado\n";
        for (const EstadosLote::Hecho& h : r.hechos)
            salida << Campo(h.cliente.codigo) << '\t' << Campo(h.correo) << '\t' << Campo(h.resultado) << '\n';
        salida << "Estados de cuenta: " << r.enviados << " enviados, " << r.fallidos << " no enviados, " << r.yaEnviados
               << " ya enviados antes, " << r.omitidos << " clientes omitidos\n";
        // Flushed before the stop reason goes to standard error, so the table and totals appear
        // first when both streams go to the same place.
        salida.flush();
        if (!r.detenido.isEmpty())
            errores << r.detenido << '\n';
        // Exit code 1 for any failed send or a stop, even when other clients were sent.
        return r.fallidos > 0 || !r.detenido.isEmpty() ? 1 : 0;
    }
    const EstadosLote::Resumen r = EstadosLote::Generar(o, carpeta, Encabezado(usuario));
    salida << "Cliente\tArchivo\tResultado\n";
    for (const EstadosLote::Hecho& h : r.hechos) {
        // An error wins over the skipped mark, and a client with neither is reported as GENERADO.
        // Files are listed by name only, separated by semicolons.
        const QString resultado = !h.error.isEmpty() ? h.error : h.omitido ? QStringLiteral("OMITIDO") : QStringLiteral("GENERADO");
        QStringList nombres;
        for (const QString& a : h.archivos)
            nombres << QFileInfo(a).fileName();
        salida << h.cliente.codigo << '\t' << nombres.join(QLatin1Char(';')) << '\t' << resultado << '\n';
    }
    salida << "Estados de cuenta: " << r.archivos << " archivos, " << r.omitidos << " clientes omitidos, " << r.fallidos
           << " con error\n";
    return r.fallidos > 0 ? 1 : 0;
}

} // namespace

// Scans the raw arguments, skipping the program name, before any Qt object exists. It matches
// --informe with its value as the next argument, the --informe=NOMBRE form (the 10 characters of
// its prefix), or --estados-de-cuenta.
bool PideInformes(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--informe") == 0 || std::strncmp(argv[i], "--informe=", 10) == 0 ||
            std::strcmp(argv[i], "--estados-de-cuenta") == 0)
            return true;
    return false;
}

// Sets up a headless GUI application, registers every option, connects to the data, then
// dispatches to the requested report or batch.
int CorrerInformes(int argc, char** argv)
{
    // The pages are laid out and painted without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A QGuiApplication rather than a core one, because the PDF pages are painted.
    QGuiApplication aplicacion(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("cobros-sql"));
    // The months of the dates in Spanish, as the program prints them, whatever the machine's
    // language.
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Guatemala));
    QTextStream salida(stdout);
    QTextStream errores(stderr);

    // Every report's options are registered up front, so the parser accepts the whole set for any
    // report. Each report reads only the options it uses, and the rest are ignored.
    Lectura l;
    l.agregar(QStringLiteral("data"), QStringLiteral("Carpeta de datos de la empresa."), QStringLiteral("DIR"));
    l.agregar(QStringLiteral("server"), QStringLiteral("Servidor de la empresa (sqlite:DIR o postgresql://...)."), QStringLiteral("URI"));
    l.agregar(QStringLiteral("informe"), QStringLiteral("antiguedad, estado-cuenta, recibos, detalle-movimientos o extracto-bancario."), QStringLiteral("NOMBRE"));
    l.agregar(QStringLiteral("estados-de-cuenta"), QStringLiteral("Los estados de cuenta de los clientes, uno por archivo."));
    l.agregar(QStringLiteral("pdf"), QStringLiteral("El reporte impreso, en un PDF."), QStringLiteral("ARCHIVO"));
    l.agregar(QStringLiteral("xlsx"), QStringLiteral("El libro del reporte."), QStringLiteral("ARCHIVO"));
    l.agregar(QStringLiteral("usuario"), QStringLiteral("Usuario que figura en el pie (sys si se omite)."), QStringLiteral("USUARIO"));
    for (const char* fecha : {"corte", "desde", "hasta"})
        l.agregar(QString::fromLatin1(fecha), QStringLiteral("Fecha."), QStringLiteral("AAAA-MM-DD"));
    for (const char* valor : {"moneda", "cliente", "cliente-inicial", "cliente-final", "tipo", "interno", "saldos", "tramos",
                              "transaccion", "carpeta", "cuenta", "dias", "smtp", "remitente", "smtp-usuario",
                              "smtp-clave-archivo", "smtp-certificados"})
        l.agregar(QString::fromLatin1(valor), QStringLiteral("Opción del reporte."), QStringLiteral("VALOR"));
    for (const char* marca : {"juridico", "abonos", "solo-con-saldo", "solo-con-movimientos", "enviar", "starttls",
                              "reenviar-fallidos", "otra-vez"})
        l.agregar(QString::fromLatin1(marca), QStringLiteral("Opción del reporte."));
    // When parsing fails, unknown names are reported if there are any; otherwise the parser's own
    // text, such as a missing value, is shown. Both cases end with exit code 2.
    if (!l.p.parse(aplicacion.arguments())) {
        const QStringList desconocidas = l.p.unknownOptionNames();
        errores << (desconocidas.isEmpty() ? QStringLiteral("Falta el valor de una opción: ") + l.p.errorText()
                                          : QStringLiteral("Opción desconocida: --") + desconocidas.join(QStringLiteral(", --")))
                << ". Vea cobros-sql --help.\n";
        return 2;
    }
    // Bare words are refused rather than ignored.
    if (!l.p.positionalArguments().isEmpty()) {
        errores << "Argumento no reconocido: " << l.p.positionalArguments().join(QLatin1Char(' ')) << '\n';
        return 2;
    }
    try {
        QString carpeta = l.valor(QStringLiteral("data"));
        // --server is an alternative to --data. A value of sqlite: followed by a folder is reduced
        // to the folder (mid(7) drops the seven-character prefix), a PostgreSQL URI is kept whole,
        // and anything else is refused.
        if (l.tiene(QStringLiteral("server"))) {
            const QString valor = l.valor(QStringLiteral("server"));
            if (!carpeta.isEmpty())
                throw OpcionInvalida{QStringLiteral("Use --data DIR o --server URI, no las dos")};
            if (valor.startsWith(QLatin1String("sqlite:"), Qt::CaseInsensitive))
                carpeta = valor.mid(7).trimmed();
            else if (servidor::EsPostgres(valor))
                carpeta = valor;
            else
                throw OpcionInvalida{QStringLiteral("Servidor no reconocido en --server: %1").arg(valor)};
        }
        if (carpeta.isEmpty())
            throw OpcionInvalida{QStringLiteral("Falta la carpeta de datos (--data DIR)")};
        // Only a folder path is checked on disk. The connection string then puts the sqlite:
        // prefix back, so --data DIR and --server sqlite:DIR end up the same.
        if (!servidor::EsPostgres(carpeta) && !QFileInfo(carpeta).isDir())
            throw OpcionInvalida{QStringLiteral("La carpeta de --data no existe: %1").arg(carpeta)};
        App().CadenaConexion = DbGateway::CadenaEmpresa(servidor::EsPostgres(carpeta) ? carpeta : QStringLiteral("sqlite:") + carpeta);
        // The user defaults to sys; it is stored in App() and also passed to the report functions
        // for their headings.
        const QString usuario = l.tiene(QStringLiteral("usuario")) ? l.valor(QStringLiteral("usuario")) : QStringLiteral("sys");
        App().UsuarioActual = usuario;
        // The batch mode returns its own exit code, while the single reports return 0 unless they
        // throw.
        if (l.tiene(QStringLiteral("estados-de-cuenta"))) {
            if (l.tiene(QStringLiteral("informe")))
                throw OpcionInvalida{QStringLiteral("Use --informe o --estados-de-cuenta, no los dos")};
            return EstadosDeCuenta(l, usuario, salida, errores);
        }
        // A missing --informe reads as empty and falls to the final error, which lists the
        // accepted names.
        const QString informe = l.valor(QStringLiteral("informe"));
        if (informe == QLatin1String("antiguedad"))
            Antiguedad(l, usuario);
        else if (informe == QLatin1String("estado-cuenta"))
            EstadoCuenta(l, usuario);
        else if (informe == QLatin1String("recibos"))
            Recibos(l, usuario);
        else if (informe == QLatin1String("detalle-movimientos"))
            Detalle(l);
        else if (informe == QLatin1String("extracto-bancario"))
            ExtractoBancario(l, usuario);
        else
            throw OpcionInvalida{QStringLiteral("Reporte no reconocido en --informe: %1 (antiguedad, estado-cuenta, recibos, "
                                                "detalle-movimientos, extracto-bancario)")
                                     .arg(informe)};
        return 0;
    } catch (const OpcionInvalida& e) {
        errores << e.texto << '\n';
        return 2;
    } catch (const ErrorBD& e) {
        errores << e.texto() << '\n';
        return 1;
    }
}
