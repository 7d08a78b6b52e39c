/*
 * Opens a company on a folder or a PostgreSQL location by choosing the engine from the location's
 * prefix, brings both catalogs to the current schema version, and then hands statements to that
 * engine. Commands of the program that are plain statements run through EnTransaccion.
 * EnTransaccion builds a fresh Transaccion for each try and runs the whole work again after a
 * Conflicto, with a random and growing pause between tries. A Transaccion begins on the engine
 * when it is built and rolls back when it is destroyed, unless confirmar ran first, so the work
 * has to confirm before it returns.
 */
#include "server/Sesion.h"

#include "server/Comando.h"
#include "server/Esquema.h"
#include "server/Motor.h"
#include "server/MotorPostgres.h"
#include "server/MotorSqlite.h"
#include "server/Procedimientos.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <QThread>
#include <QVector>

namespace servidor {

QString NombreCatalogo(Catalogo catalogo)
{
    return catalogo == Catalogo::Empresa ? QStringLiteral("BrevaluxionOne") : QStringLiteral("Sistema_Zev");
}

QString ArchivoCatalogo(const QString& carpeta, Catalogo catalogo)
{
    return QDir(carpeta).filePath(NombreCatalogo(catalogo) + QStringLiteral(".db"));
}

bool EsPostgres(const QString& ubicacion)
{
    return ubicacion.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive) ||
           ubicacion.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive);
}

QString TextoOcupado(const QString& detalle)
{
    return QStringLiteral("Los datos están ocupados por otra operación; intente de nuevo (%1)").arg(detalle);
}

namespace {

// How many times a command that lost to another workstation's write is tried in all.
constexpr int MaximoIntentos = 12;

// Waits a little before the next try of a command that lost (`intento` counts from 1).
void EsperarReintento(int intento)
{
    // A few milliseconds, more each time and never the same on two workstations, so that two
    // commands that collided do not collide again.
    const int tope = qMin(200, 5 << qMin(intento, 5));
    // bounded(1, tope + 1) yields 1..tope ms. Try 1 gives tope 10 (5 << 1). From try 5 on, tope is
    // 160 (5 << 5), because the shift is capped at 5 and never reaches the 200 limit.
    QThread::msleep(quint64(QRandomGenerator::global()->bounded(1, tope + 1)));
}

} // namespace

Tabla EnTransaccion(Sesion& sesion, bool escribe, const std::function<Tabla(Transaccion&)>& trabajo)
{
    // The loop ends only by returning the work's result or by throwing.
    for (int intento = 1;; ++intento) {
        try {
            // The Transaccion lives inside the try block, so a Conflicto rolls it back during
            // unwinding, before the wait and the next try.
            Transaccion transaccion(sesion, escribe, intento);
            return trabajo(transaccion);
        } catch (const Conflicto& e) {
            // The twelfth lost try is refused as busy, with the conflict's own text. Any exception
            // other than Conflicto passes through without a retry.
            if (intento >= MaximoIntentos)
                throw ErrorServidor(TextoOcupado(e.texto()));
            EsperarReintento(intento);
        }
    }
}

struct Sesion::Privado {
    std::unique_ptr<Motor> motor;
    Catalogo catalogo = Catalogo::Empresa;
    QString ubicacion;
    int milisegundosEspera = 30000;
};

Sesion::Sesion(const QString& ubicacion, Catalogo catalogo, int segundosEspera) : d(new Privado)
{
    d->catalogo = catalogo;
    d->ubicacion = ubicacion;
    // Zero or a negative value becomes 30 s, and 5 becomes 5000 ms. The engine itself is given the
    // raw segundosEspera.
    d->milisegundosEspera = (segundosEspera > 0 ? segundosEspera : 30) * 1000;
    d->motor = EsPostgres(ubicacion) ? AbrirMotorPostgres(ubicacion, catalogo, segundosEspera)
                                     : AbrirMotorSqlite(ubicacion, catalogo, segundosEspera);
    // Both catalogs are checked, whichever one the session works on.
    for (Catalogo c : {Catalogo::Empresa, Catalogo::Sistema})
        actualizar(ubicacion, c);
}

// A catalog made by an older version of the program is brought up to date (server/Esquema.h);
// one made by a newer version is refused rather than misread.
void Sesion::actualizar(const QString& ubicacion, Catalogo c)
{
    if (d->motor->version(c) != VersionEsquema())
        ActualizarCatalogo(ubicacion, c, d->milisegundosEspera);
}

Sesion::~Sesion() = default;

Catalogo Sesion::catalogo() const { return d->catalogo; }

bool Sesion::viva() const { return d->motor->viva(); }

Tabla Sesion::ejecutar(const QString& comando)
{
    const Comando c = AnalizarComando(comando);
    // A procedure call gets no transaction opened here.
    if (!c.esInstruccion)
        return LlamarProcedimiento(*this, c);
    // A statement that modifies data asks for a write transaction, which on a folder takes the
    // write lock at once.
    return EnTransaccion(*this, c.modifica, [&](Transaccion& transaccion) {
        Tabla r = d->motor->unaVez(c.instruccion);
        // Confirmation comes only after unaVez returns. If the statement throws, the Transaccion's
        // destructor rolls it back.
        transaccion.confirmar();
        return r;
    });
}

Tabla Sesion::consulta(const QString& sql, const QVariantList& valores)
{
    // No transaction is opened here: the statement runs in whatever transaction the caller holds.
    return d->motor->correr(sql, valores);
}

Tabla Sesion::consultaConFechasComoTexto(const QString& sql) { return d->motor->fechasComoTexto(sql); }

QVariant Sesion::valor(const QString& sql, const QVariantList& valores)
{
    const Tabla t = consulta(sql, valores);
    // Both checks are needed: the first row is read only when there is at least one row and one
    // column.
    return t.filas.isEmpty() || t.columnas.isEmpty() ? QVariant() : t.filas.first().first();
}

int Sesion::modificar(const QString& sql, const QVariantList& valores)
{
    d->motor->correr(sql, valores);
    // The count is read right after the statement, before anything else runs on the engine.
    return d->motor->cambiadas();
}

void Sesion::modificarPorFila(const QString& sql, const QList<QVector<QVariant>>& filas) { d->motor->porFila(sql, filas); }

qint64 Sesion::ultimoId() const { return d->motor->ultimoId(); }

void Sesion::script(const QString& sql) { d->motor->script(sql); }

QString Sesion::Ahora() { return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

Transaccion::Transaccion(Sesion& sesion, bool escribe, int intento) : sesion_(sesion)
{
    // The second flag is true only for writes from the third try on. Try 2 of a write passes
    // false, try 3 passes true, and reads always pass false.
    sesion_.d->motor->comenzar(escribe, escribe && intento >= 3);
}

Transaccion::~Transaccion()
{
    // confirmar clears abierta_ only after the engine's commit returns, so a commit that throws
    // still leads to a rollback here.
    if (abierta_)
        sesion_.d->motor->deshacer();
}

void Transaccion::confirmar()
{
    sesion_.d->motor->confirmar();
    abierta_ = false;
}

Tabla ConFechaDelInforme(Tabla t)
{
    // One timestamp is taken before the loop, so every row carries the same value. It is parsed
    // back from Ahora's text, so it is whole seconds.
    const QVariant ahora(LeerFechaIso(Sesion::Ahora()));
    t.columnas << QStringLiteral("REPORTDATE");
    for (auto& fila : t.filas)
        fila << ahora;
    return t;
}

} // namespace servidor
