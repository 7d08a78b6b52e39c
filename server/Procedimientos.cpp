#include "server/Procedimientos.h"

#include "server/Sesion.h"

#include <QDate>
#include <QLocale>
#include <cmath>

namespace servidor {

// ----- parameters -----------------------------------------------------------------------------

Parametros::Parametros(const QList<Parametro>& lista)
{
    for (const Parametro& p : lista)
        valores_.insert(p.nombre.toLower(), p);
}

const Parametro* Parametros::buscar(const QString& nombre) const
{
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

qint64 Parametros::entero(const QString& nombre) const { return std::llround(numero(nombre)); }

QString Parametros::fecha(const QString& nombre) const
{
    const Parametro* p = buscar(nombre);
    if (!p || p->tipo == Parametro::Tipo::Nulo || p->valor.trimmed().isEmpty())
        return QString();
    const QString t = p->valor.trimmed();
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
        const int mes = int(meses.indexOf(t.mid(3, 3).toUpper())) + 1;
        bool okDia = false;
        bool okAnio = false;
        const int dia = t.left(2).toInt(&okDia);
        const int anio = t.right(4).toInt(&okAnio);
        if (mes > 0 && okDia && okAnio)
            fecha = QDate(anio, mes, dia);
    }
    if (!fecha.isValid())
        throw ErrorServidor(QStringLiteral("El valor '%1' del parámetro @%2 no es una fecha").arg(p->valor, p->nombre));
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
    return QLatin1Char('%') + t + QLatin1Char('%');
}

// ----- procedures -----------------------------------------------------------------------------

Procedimiento::Procedimiento(const QString& nombre, const QStringList& parametros)
    : nombre_(nombre), parametros_(parametros)
{
}

void Procedimiento::agregarParametros(const QStringList& parametros)
{
    for (const QString& p : parametros)
        if (!parametros_.contains(p, Qt::CaseInsensitive))
            parametros_ << p;
}

Procedimiento& Procedimiento::lee(const char* opcion, Manejador manejador)
{
    conOpcion_ = true;
    opciones_ << Opcion{QString::fromUtf8(opcion), manejador, false};
    return *this;
}

Procedimiento& Procedimiento::escribe(const char* opcion, Manejador manejador)
{
    conOpcion_ = true;
    opciones_ << Opcion{QString::fromUtf8(opcion), manejador, true};
    return *this;
}

Procedimiento& Procedimiento::lee(Manejador manejador)
{
    opciones_ << Opcion{QString(), manejador, false};
    return *this;
}

Procedimiento& Procedimiento::escribe(Manejador manejador)
{
    opciones_ << Opcion{QString(), manejador, true};
    return *this;
}

const Procedimiento::Opcion& Procedimiento::resolver(const Parametros& parametros, const QList<Parametro>& lista) const
{
    for (const Parametro& p : lista) {
        const bool conocido = (conOpcion_ && p.nombre.compare(QLatin1String("Opcion"), Qt::CaseInsensitive) == 0) ||
                              parametros_.contains(p.nombre, Qt::CaseInsensitive);
        if (!conocido)
            throw ErrorServidor(QStringLiteral("@%1 no es un parámetro del procedimiento %2").arg(p.nombre, nombre_));
    }
    if (!conOpcion_)
        return opciones_.first();
    if (parametros.esNulo(QStringLiteral("Opcion")))
        throw ErrorServidor(QStringLiteral("Falta la opción (@Opcion) del procedimiento %1").arg(nombre_));
    const QString codigo = parametros.texto(QStringLiteral("Opcion")).trimmed();
    for (const Opcion& o : opciones_)
        if (o.codigo.compare(codigo, Qt::CaseInsensitive) == 0)
            return o;
    throw ErrorServidor(QStringLiteral("La opción '%1' no existe en el procedimiento %2").arg(codigo, nombre_));
}

Procedimiento& Registro::procedimiento(const QString& nombre, const QStringList& parametros)
{
    const auto i = porNombre_.find(nombre.toLower());
    if (i == porNombre_.end())
        return porNombre_.insert(nombre.toLower(), Procedimiento(nombre, parametros)).value();
    i->agregarParametros(parametros);
    return i.value();
}

const Procedimiento* Registro::buscar(const QString& nombre) const
{
    const auto i = porNombre_.constFind(nombre.toLower());
    return i == porNombre_.cend() ? nullptr : &i.value();
}

const Registro& Procedimientos()
{
    static const Registro registro = [] {
        Registro r;
        RegistrarSeguridad(r);
        RegistrarCatalogos(r);
        RegistrarRecibos(r);
        return r;
    }();
    return registro;
}

Tabla LlamarProcedimiento(Sesion& sesion, const Comando& comando)
{
    const Procedimiento* p = Procedimientos().buscar(comando.procedimiento);
    if (!p)
        throw ErrorServidor(QStringLiteral("El procedimiento %1 no existe").arg(comando.procedimiento));
    const Parametros parametros(comando.parametros);
    const Procedimiento::Opcion& opcion = p->resolver(parametros, comando.parametros);
    Transaccion transaccion(sesion, opcion.escribe);
    Tabla r = opcion.manejador(sesion, parametros);
    if (!r.revertir)
        transaccion.confirmar();
    return r;
}

} // namespace servidor
