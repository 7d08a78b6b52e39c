/*
 * Reads a command's parameters and keeps the registry of procedures, whose options are each either
 * one SELECT or a handler. Registro::llamar finds the procedure by name, picks the option from
 * @Opcion and rejects parameters the option does not declare. It wraps the parameters so that
 * reading an undeclared name throws, and checks every date parameter. It then runs the SELECT on
 * its own, or runs the handler inside EnTransaccion and confirms unless the result asks to revert.
 * Jobs the result leaves in trasConfirmar run afterwards, each in its own transaction.
 * Procedimientos builds the registry once through RegistrarProcedimientos; DescribirProcedimientos
 * prints it.
 */
#include "server/Procedimientos.h"

#include "server/Guardado.h"
#include "server/Sesion.h"

#include <QDate>
#include <QLocale>
#include <algorithm>
#include <cmath>

namespace servidor {

// ----- parameters -----------------------------------------------------------------------------

Parametros::Parametros(const QList<Parametro>& lista)
{
    // Keys are lowercased, so every lookup ignores case; when a name repeats, the later value
    // replaces the earlier one in the hash.
    for (const Parametro& p : lista)
        valores_.insert(p.nombre.toLower(), p);
}

Parametros::Parametros(const QList<Parametro>& lista, const QString& procedimiento, const QString& opcion,
                       const QStringList& declarados)
    : Parametros(lista)
{
    procedimiento_ = procedimiento;
    opcion_ = opcion;
    declarados_ = declarados;
    // From here on, buscar refuses any name outside `declarados`, so a handler cannot read a
    // parameter its option does not list.
    conDeclarados_ = true;
}

const Parametro* Parametros::buscar(const QString& nombre) const
{
    // The check runs before the lookup: an undeclared name throws even when the command sent it,
    // while a declared name that was not sent just yields null.
    if (conDeclarados_ && !declarados_.contains(nombre, Qt::CaseInsensitive))
        throw ErrorServidor(opcion_.isEmpty()
                                ? QStringLiteral("El procedimiento %1 lee el parámetro @%2, que no declara").arg(procedimiento_, nombre)
                                : QStringLiteral("El procedimiento %1 lee el parámetro @%2, que su opción '%3' no declara")
                                      .arg(procedimiento_, nombre, opcion_));
    const auto i = valores_.constFind(nombre.toLower());
    return i == valores_.cend() ? nullptr : &i.value();
}

bool Parametros::tiene(const QString& nombre) const { return buscar(nombre) != nullptr; }

bool Parametros::esNulo(const QString& nombre) const
{
    const Parametro* p = buscar(nombre);
    return !p || p->tipo == Parametro::Tipo::Nulo;
}

QString Parametros::texto(const QString& nombre) const
{
    const Parametro* p = buscar(nombre);
    return p ? p->valor : QString();
}

double Parametros::numero(const QString& nombre) const
{
    const Parametro* p = buscar(nombre);
    if (!p || p->tipo == Parametro::Tipo::Nulo)
        return 0;
    const QString t = p->valor.trimmed();
    if (t.isEmpty() && p->tipo == Parametro::Tipo::Texto)
        return 0;
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(v))
        throw ErrorServidor(QStringLiteral("El valor '%1' del parámetro @%2 no es un número").arg(p->valor, p->nombre));
    return v;
}

qint64 Parametros::entero(const QString& nombre) const
{
    const double v = numero(nombre);
    // Whole numbers the server takes (document numbers, codes) fit in 15 digits; anything larger
    // would not convert exactly.
    if (!(std::abs(v) < 1e15))
        throw ErrorServidor(QStringLiteral("El valor '%1' del parámetro @%2 no es un número entero admitido").arg(texto(nombre), nombre));
    return std::llround(v);
}

QString Parametros::fecha(const QString& nombre) const
{
    const Parametro* p = buscar(nombre);
    if (!p || p->tipo == Parametro::Tipo::Nulo || p->valor.trimmed().isEmpty())
        return QString();
    const QString t = p->valor.trimmed();
    // Formats are tried in order: LeerFechaIso, then yyyyMMdd for exactly 8 characters, then
    // dd/MM/yyyy, then dd-MMM-yyyy. The first valid result wins.
    QDate fecha = LeerFechaIso(t).date();
    if (!fecha.isValid() && t.size() == 8)
        fecha = QDate::fromString(t, QStringLiteral("yyyyMMdd"));
    if (!fecha.isValid())
        fecha = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
    if (!fecha.isValid() && t.size() == 11 && t[2] == QLatin1Char('-') && t[6] == QLatin1Char('-')) {
        static const QStringList meses = {QStringLiteral("JAN"), QStringLiteral("FEB"), QStringLiteral("MAR"),
                                          QStringLiteral("APR"), QStringLiteral("MAY"), QStringLiteral("JUN"),
                                          QStringLiteral("JUL"), QStringLiteral("AUG"), QStringLiteral("SEP"),
                                          QStringLiteral("OCT"), QStringLiteral("NOV"), QStringLiteral("DEC")};
        // English month abbreviations in any case: "mar" is index 2, so mes is 3. An unknown
        // abbreviation gives -1 + 1 = 0 and fails the test below.
        const int mes = int(meses.indexOf(t.mid(3, 3).toUpper())) + 1;
        bool okDia = false;
        bool okAnio = false;
        const int dia = t.left(2).toInt(&okDia);
        const int anio = t.right(4).toInt(&okAnio);
        // A day the month lacks, such as 31 in a 30-day month, builds an invalid QDate and ends in
        // the error below.
        if (mes > 0 && okDia && okAnio)
            fecha = QDate(anio, mes, dia);
    }
    if (!fecha.isValid())
        throw ErrorServidor(QStringLiteral("El valor '%1' del parámetro @%2 no es una fecha").arg(p->valor, p->nombre));
    // Every accepted spelling is returned as yyyy-MM-dd, so queries compare one format.
    return fecha.toString(QStringLiteral("yyyy-MM-dd"));
}

QVariant Parametros::valor(const QString& nombre) const
{
    const Parametro* p = buscar(nombre);
    if (!p || p->tipo == Parametro::Tipo::Nulo)
        return {};
    return p->valor;
}

QString Parametros::patron(const QString& nombre) const
{
    QString t = texto(nombre).trimmed();
    // A blank parameter gives "%%", which LIKE matches against every non-null value.
    return QLatin1Char('%') + t + QLatin1Char('%');
}

QVariant Parametros::enlace(const QString& nombre) const
{
    const Parametro* p = buscar(nombre);
    // Absent or Null binds as an empty string, not as SQL NULL.
    if (!p || p->tipo == Parametro::Tipo::Nulo)
        return QString();
    if (p->tipo == Parametro::Tipo::Texto)
        return p->valor.trimmed();
    bool ok = false;
    const qlonglong entero = p->valor.toLongLong(&ok);
    if (ok)
        return entero;
    // Text that fails toLongLong but has only digits and signs, such as a number too long for
    // qlonglong, stays text rather than losing digits as a double. "12.50" has a '.', so it binds
    // as the real 12.5.
    const bool soloDigitos = !p->valor.isEmpty() && std::all_of(p->valor.cbegin(), p->valor.cend(), [](QChar c) {
        return c.isDigit() || c == QLatin1Char('-') || c == QLatin1Char('+');
    });
    const double real = QLocale::c().toDouble(p->valor, &ok);
    return ok && !soloDigitos ? QVariant(real) : QVariant(p->valor);
}

bool EsParametroDeFecha(const QString& nombre)
{
    // A name counts as a date when it starts with "Fecha", in any case, or is one of the three
    // names below.
    return nombre.startsWith(QLatin1String("Fecha"), Qt::CaseInsensitive) ||
           nombre.compare(QLatin1String("fInicial"), Qt::CaseInsensitive) == 0 ||
           nombre.compare(QLatin1String("fFinal"), Qt::CaseInsensitive) == 0 ||
           nombre.compare(QLatin1String("fContra"), Qt::CaseInsensitive) == 0;
}

// ----- procedures -----------------------------------------------------------------------------

Procedimiento::Procedimiento(const QString& nombre) : nombre_(nombre) {}

Procedimiento& Procedimiento::agregar(const char* opcion, Nombres parametros, Opcion o)
{
    const bool conCodigo = opcion != SinOpcion;
    // A procedure's options either all carry a code or it has one option without one; the first
    // option registered decides which.
    if (!opciones_.isEmpty() && conCodigo != conOpcion_)
        throw ErrorServidor(QStringLiteral("El procedimiento %1 mezcla opciones con una llamada sin opción").arg(nombre_));
    o.codigo = conCodigo ? QString::fromUtf8(opcion) : QString();
    // Codes compare without case because resolver matches them that way. Two options without a
    // code both have an empty code, so the second one is refused here.
    for (const Opcion& otra : std::as_const(opciones_))
        if (otra.codigo.compare(o.codigo, Qt::CaseInsensitive) == 0)
            throw ErrorServidor(QStringLiteral("La opción '%1' del procedimiento %2 está registrada dos veces").arg(o.codigo, nombre_));
    for (const char* p : parametros)
        o.parametros << QString::fromLatin1(p);
    conOpcion_ = conCodigo;
    opciones_ << o;
    return *this;
}

Procedimiento& Procedimiento::consulta(const char* opcion, const char* sql, Nombres parametros)
{
    Opcion o;
    o.consulta = QString::fromUtf8(sql);
    return agregar(opcion, parametros, o);
}

Procedimiento& Procedimiento::lee(const char* opcion, Nombres parametros, Manejador manejador)
{
    Opcion o;
    o.manejador = manejador;
    return agregar(opcion, parametros, o);
}

Procedimiento& Procedimiento::escribe(const char* opcion, Nombres parametros, Manejador manejador)
{
    Opcion o;
    o.manejador = manejador;
    o.escribe = true;
    return agregar(opcion, parametros, o);
}

const Procedimiento::Opcion& Procedimiento::resolver(const QList<Parametro>& lista) const
{
    auto esOpcion = [](const Parametro& p) { return p.nombre.compare(QLatin1String("Opcion"), Qt::CaseInsensitive) == 0; };
    if (opciones_.isEmpty())
        throw ErrorServidor(QStringLiteral("El procedimiento %1 no tiene opciones registradas").arg(nombre_));
    const Opcion* elegida = nullptr;
    // Without codes there is only one option, and @Opcion is not expected.
    if (!conOpcion_) {
        elegida = &opciones_.first();
    } else {
        const auto opcion = std::find_if(lista.cbegin(), lista.cend(), esOpcion);
        if (opcion == lista.cend() || opcion->tipo == Parametro::Tipo::Nulo)
            throw ErrorServidor(QStringLiteral("Falta la opción (@Opcion) del procedimiento %1").arg(nombre_));
        const QString codigo = opcion->valor.trimmed();
        // Registration refused duplicate codes, so at most one option matches.
        for (const Opcion& o : opciones_)
            if (o.codigo.compare(codigo, Qt::CaseInsensitive) == 0)
                elegida = &o;
        if (!elegida)
            throw ErrorServidor(QStringLiteral("La opción '%1' no existe en el procedimiento %2").arg(codigo, nombre_));
    }
    // Every parameter sent must be declared by the chosen option; @Opcion is exempt only for
    // procedures with codes. A declared parameter that was not sent is allowed.
    for (const Parametro& p : lista) {
        if ((conOpcion_ && esOpcion(p)) || elegida->parametros.contains(p.nombre, Qt::CaseInsensitive))
            continue;
        if (!conOpcion_)
            throw ErrorServidor(QStringLiteral("@%1 no es un parámetro del procedimiento %2").arg(p.nombre, nombre_));
        throw ErrorServidor(
            QStringLiteral("@%1 no es un parámetro del procedimiento %2 en la opción '%3'").arg(p.nombre, nombre_, elegida->codigo));
    }
    return *elegida;
}

// ----- the registry ---------------------------------------------------------------------------

Procedimiento& Registro::procedimiento(const char* nombre)
{
    const QString n = QString::fromLatin1(nombre);
    // Names are unique without regard to case, as buscar lowercases them.
    if (porNombre_.contains(n.toLower()))
        throw ErrorServidor(QStringLiteral("El procedimiento %1 está registrado dos veces").arg(n));
    return porNombre_.insert(n.toLower(), Procedimiento(n)).value();
}

const Procedimiento* Registro::buscar(const QString& nombre) const
{
    const auto i = porNombre_.constFind(nombre.toLower());
    return i == porNombre_.cend() ? nullptr : &i.value();
}

QList<const Procedimiento*> Registro::todos() const
{
    // Sorting the lowercased keys gives a stable listing order.
    QStringList nombres = porNombre_.keys();
    nombres.sort();
    QList<const Procedimiento*> r;
    for (const QString& n : std::as_const(nombres))
        r << &porNombre_.find(n).value();
    return r;
}

Tabla Registro::llamar(Sesion& sesion, const Comando& comando) const
{
    const Procedimiento* p = buscar(comando.procedimiento);
    if (!p)
        throw ErrorServidor(QStringLiteral("El procedimiento %1 no existe").arg(comando.procedimiento));
    const Procedimiento::Opcion& opcion = p->resolver(comando.parametros);
    const Parametros parametros(comando.parametros, p->nombre(), opcion.codigo, opcion.parametros);
    // Every date parameter is a date, or absent, Null or empty.
    for (const QString& nombre : opcion.parametros) {
        if (!EsParametroDeFecha(nombre))
            continue;
        try {
            parametros.fecha(nombre);
        } catch (const ErrorServidor& e) {
            // A bad date is an error for a read; for a write it becomes a refusal returned to the
            // screen, without calling the handler.
            if (!opcion.escribe)
                throw;
            return Rechazo(e.texto());
        }
    }
    // A one-SELECT option is one statement, consistent on its own, that only reads: it needs no
    // transaction around it (on PostgreSQL that saves two round trips per look-up).
    if (!opcion.manejador) {
        QVariantList valores;
        // Values bind in the order the option declares them, so positional ? and ?1 follow that
        // order. Dates go in as yyyy-MM-dd, everything else as enlace gives it.
        for (const QString& nombre : opcion.parametros)
            valores << (EsParametroDeFecha(nombre) ? QVariant(parametros.fecha(nombre)) : parametros.enlace(nombre));
        return sesion.consulta(opcion.consulta, valores);
    }
    Tabla r = EnTransaccion(sesion, opcion.escribe, [&](Transaccion& transaccion) {
        Tabla t;
        try {
            t = opcion.manejador(sesion, parametros);
        } catch (const Negativa& n) {
            if (!opcion.escribe)
                throw ErrorServidor(n.texto);
            t = Rechazo(n.texto);
        }
        // The transaction is confirmed only when the result does not ask to revert.
        if (!t.revertir)
            transaccion.confirmar();
        return t;
    });
    // A reverted result returns with its trasConfirmar jobs never run.
    if (r.revertir)
        return r;

    for (const auto& trabajo : std::as_const(r.trasConfirmar)) {
        // The command is stored already: what follows only keeps a derived value up to date. A
        // write that lost to another workstation's runs again, as any write does; a failure
        // beyond that is made good by the next command that derives the value again.
        try {
            // Each job gets its own write transaction, so one job's failure does not undo the
            // command or the other jobs.
            EnTransaccion(sesion, true, [&](Transaccion& otra) {
                trabajo(sesion);
                otra.confirmar();
                return Tabla{};
            });
        } catch (const ErrorServidor&) {
        }
    }
    // Cleared so the reply carries no jobs back to the caller.
    r.trasConfirmar.clear();
    return r;
}

const Registro& Procedimientos()
{
    // A function-local static is initialised once, on the first call. A registration error, such
    // as a duplicate name, throws from that call.
    static const Registro registro = [] {
        Registro r;
        RegistrarProcedimientos(r);
        return r;
    }();
    return registro;
}

Tabla LlamarProcedimiento(Sesion& sesion, const Comando& comando) { return Procedimientos().llamar(sesion, comando); }

// One line per option, for example "zevSetCobrosTransaccionesCxC @Opcion='01', @CxCTransaccion,
// @IdUsuario  -- graba".
QStringList DescribirProcedimientos(const Registro& registro)
{
    QStringList lineas;
    for (const Procedimiento* p : registro.todos())
        for (const Procedimiento::Opcion& o : p->opciones()) {
            QStringList partes;
            if (p->conOpcion())
                partes << QStringLiteral("@Opcion='%1'").arg(o.codigo);
            for (const QString& parametro : o.parametros)
                partes << QLatin1Char('@') + parametro;
            QString linea = p->nombre();
            if (!partes.isEmpty())
                linea += QLatin1Char(' ') + partes.join(QStringLiteral(", "));
            if (o.escribe)
                linea += QStringLiteral("  -- graba");
            lineas << linea;
        }
    return lineas;
}

} // namespace servidor
