// The tax authority's resolutions (CAI) of the self-printed series (zevGetSeriesFacturas,
// zevSetSeriesFacturas): which numbers of a series may be issued, in which period, under which
// authorisation code.
//
// The rules of the resolutions:
// - A resolution belongs to one series (a receivable transaction type that exists) and a document
//   kind; neither changes once it is recorded.
// - It carries the establishment (up to 3 characters), the emission point (up to 3) and the
//   fiscal document code (up to 2), none of them empty, and an authorisation code (CAI) of more
//   than 10 and at most 50 characters. Blanks around a typed text are not part of it and are not
//   kept.
// - Its numbers are whole numbers of up to 12 digits, written exactly: the first is above 0 and
//   the last above the first; the numbers' alarm lies within the range, its ends included; the
//   days' alarm is 0 or more (an empty one is 0). The last date of issue is after the date the
//   authorisation was received. The server checks all of this as the screen does, with the
//   screen's own texts.
// - Two resolutions of a series never authorise the same number: ranges of one series do not
//   overlap.
// - A resolution authorises numbers still to be issued: its range may not take in a number the
//   series has already issued (the ledger holds a document of the series with that number).
// - A resolution under which a document was issued is kept as it is: it answers Modifica 'N' and
//   can be neither changed nor deleted. A document was issued under it when the ledger
//   (CXC_DOCUMENTOS) holds a document of its series whose number lies in its range, voided ones
//   included (a voided number was issued all the same), or when the numbering recorded a number
//   issued under it (UltimoEmitido above 0).
// - A series has at most one active resolution: saving one as active deactivates the other
//   active resolutions of the series in the same command (whatever their kind, used or not:
//   a used resolution's range runs out and the next one is activated). Each resolution
//   deactivated this way records the user and the time as its last change.
// - Every resolution keeps who created it and when, and who changed it last and when, as the
//   server's clock and the operator's user say.
// - Every command is one transaction: a refusal leaves every resolution as it was.

#include "server/Guardado.h"
#include "server/Procedimientos.h"
#include "server/Sesion.h"

namespace servidor {

namespace {

constexpr int DigitosCorrelativo = 12;
constexpr int LargoCaiMinimo = 11;
constexpr int LargoCaiMaximo = 50;

// A typed text as kept, without the blanks around it; `vacio` refuses an empty one, `largo` a
// longer one.
QString Texto(const Parametros& p, const char* nombre, int largo, const QString& vacio, const QString& que)
{
    const QString texto = p.texto(QString::fromLatin1(nombre)).trimmed();
    if (texto.isEmpty())
        throw Negativa{vacio};
    if (texto.size() > largo)
        throw Negativa{QStringLiteral("%1 tiene %2 caracteres; el máximo es %3").arg(que).arg(texto.size()).arg(largo)};
    return texto;
}

// A number of the range or an alarm: a whole number of up to 12 digits, read digit for digit
// (never through a binary number); absent, Null or empty is 0.
qint64 Entero(const Parametros& p, const char* nombre, const QString& que)
{
    const QString texto = p.texto(QString::fromLatin1(nombre)).trimmed();
    if (texto.isEmpty())
        return 0;
    for (const QChar c : texto)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            throw Negativa{QStringLiteral("%1 (%2) debe ser un número entero, sin signo ni decimales").arg(que, texto)};
    qsizetype inicio = 0;
    while (inicio < texto.size() - 1 && texto[inicio] == QLatin1Char('0'))
        ++inicio;
    if (texto.size() - inicio > DigitosCorrelativo)
        throw Negativa{QStringLiteral("%1 (%2) tiene más de %3 dígitos").arg(que, texto).arg(DigitosCorrelativo)};
    return texto.mid(inicio).toLongLong();
}

QString Usuario(const Parametros& p)
{
    const QString usuario = p.texto(QStringLiteral("IdUsuario")).trimmed();
    if (usuario.isEmpty())
        throw Negativa{QStringLiteral("Falta el usuario que graba la resolucion")};
    return usuario;
}

// A resolution as a saving command sends it, checked.
struct Resolucion {
    QString serie;
    QString tipo;
    QString establecimiento;
    QString emision;
    QString codigoDoc;
    qint64 inicial = 0;
    qint64 final = 0;
    qint64 alarma1 = 0;
    QString fechaInicial;
    QString fechaFinal;
    qint64 alarma2 = 0;
    QString cai;
    int estado = 1;
};

Resolucion Leer(Sesion& s, const Parametros& p)
{
    Resolucion r;
    r.serie = p.texto(QStringLiteral("Serie")).trimmed();
    if (r.serie.isEmpty())
        throw Negativa{QStringLiteral("Falta la serie de la resolucion")};
    const QVariant serie = s.valor(QStringLiteral("SELECT CODIGO FROM sis.CXC_TRANSACCIONES WHERE CODIGO = ?"), {r.serie});
    if (!serie.isValid())
        throw Negativa{QStringLiteral("No existe la serie %1").arg(r.serie)};
    r.serie = serie.toString();
    r.tipo = p.texto(QStringLiteral("Tipo")).trimmed();
    if (r.tipo.isEmpty())
        throw Negativa{QStringLiteral("Falta el tipo de documento de la resolucion")};

    r.establecimiento = Texto(p, "hnEstablecimiento", 3, QStringLiteral("El Establecimiento es obligatorio"),
                              QStringLiteral("El Establecimiento"));
    r.emision = Texto(p, "PEmision", 3, QStringLiteral("El punto de emision es obligatorio"), QStringLiteral("El punto de emision"));
    r.codigoDoc = Texto(p, "CodigoDoc", 2, QStringLiteral("El Codigo de Documento es obligatorio"),
                        QStringLiteral("El Codigo de Documento"));

    r.inicial = Entero(p, "Inicial", QStringLiteral("El correlativo inicial"));
    r.final = Entero(p, "Final", QStringLiteral("El correlativo final"));
    r.alarma1 = Entero(p, "Alarma1", QStringLiteral("La alarma de correlativo"));
    r.alarma2 = Entero(p, "Alarma2", QStringLiteral("La alarma de dias faltantes"));
    if (r.inicial == 0)
        throw Negativa{QStringLiteral("El correlativo inicial no puede ser cero")};
    if (r.final <= r.inicial)
        throw Negativa{QStringLiteral("El correlativo final debe ser mayor al inicial")};

    r.fechaInicial = p.fecha(QStringLiteral("FechaInicial"));
    if (r.fechaInicial.isEmpty())
        throw Negativa{QStringLiteral("Ingrese una fecha inicial Válida")};
    r.fechaFinal = p.fecha(QStringLiteral("FechaFinal"));
    if (r.fechaFinal.isEmpty())
        throw Negativa{QStringLiteral("Ingrese una fecha final Válida")};
    if (r.fechaInicial >= r.fechaFinal)
        throw Negativa{QStringLiteral("La fecha final debe ser mayor a la inicial")};

    if (r.alarma1 < r.inicial || r.alarma1 > r.final)
        throw Negativa{QStringLiteral("La Alarma debe estar entre el rango autorizado")};

    r.cai = p.texto(QStringLiteral("CAI")).trimmed();
    if (r.cai.size() < LargoCaiMinimo)
        throw Negativa{QStringLiteral("El CAI Es Obligatorio")};
    if (r.cai.size() > LargoCaiMaximo)
        throw Negativa{QStringLiteral("El CAI tiene %1 caracteres; el máximo es %2").arg(r.cai.size()).arg(LargoCaiMaximo)};

    const QString estado = p.texto(QStringLiteral("Estado")).trimmed();
    if (estado != QLatin1String("0") && estado != QLatin1String("1"))
        throw Negativa{QStringLiteral("El estado de la resolucion debe ser 0 (inactiva) o 1 (activa)")};
    r.estado = estado.toInt();
    return r;
}

// The first number of the series issued between two numbers; Null when none was.
QVariant PrimerEmitido(Sesion& s, const QString& serie, qint64 desde, qint64 hasta)
{
    return s.valor(QStringLiteral("SELECT MIN(Numero) FROM emp.CXC_DOCUMENTOS WHERE CXC_Transaccion = ? AND Numero BETWEEN ? AND ?"),
                   {serie, desde, hasta});
}

// The range of `r` (saved as resolution `propia`, 0 for a new one) must be free: no other
// resolution of the series authorises any of its numbers, and the series issued none of them.
void RangoLibre(Sesion& s, const Resolucion& r, qint64 propia)
{
    const Tabla otra = s.consulta(QStringLiteral("SELECT IdResolucionHN, Inicial, Final FROM emp.RESOLUCIONES_HN "
                                                 "WHERE Serie = ? AND IdResolucionHN <> ? AND Inicial <= ? AND Final >= ? "
                                                 "ORDER BY Inicial LIMIT 1"),
                                  {r.serie, propia, r.final, r.inicial});
    if (!otra.filas.isEmpty())
        throw Negativa{QStringLiteral("El rango %1 a %2 se cruza con la resolucion %3 de la serie %4 (%5 a %6)")
                           .arg(r.inicial)
                           .arg(r.final)
                           .arg(otra.filas[0][0].toLongLong())
                           .arg(r.serie)
                           .arg(otra.filas[0][1].toLongLong())
                           .arg(otra.filas[0][2].toLongLong())};
    const QVariant emitido = PrimerEmitido(s, r.serie, r.inicial, r.final);
    if (emitido.isValid())
        throw Negativa{QStringLiteral("La serie %1 ya emitio el documento %2, dentro del rango %3 a %4: una resolucion solo autoriza "
                                      "numeros por emitir")
                           .arg(r.serie)
                           .arg(emitido.toLongLong())
                           .arg(r.inicial)
                           .arg(r.final)};
}

// An active resolution leaves the series' other resolutions inactive.
void UnicaActiva(Sesion& s, const Resolucion& r, qint64 id, const QString& usuario, const QString& ahora)
{
    if (r.estado != 1)
        return;
    s.modificar(QStringLiteral("UPDATE emp.RESOLUCIONES_HN SET Estado = 0, IdUsuarioModifica = ?, FechaModifica = ? "
                               "WHERE Serie = ? AND IdResolucionHN <> ? AND Estado = 1"),
                {usuario, ahora, r.serie, id});
}

// A stored resolution as a command names it.
struct Guardada {
    qint64 id = 0;
    QString serie;
    QString tipo;
};

// The resolution `id` of `serie` (and of `tipo` when one is given); a Negativa when there is none,
// when it belongs to another series or kind, or when a document was issued under it (`accion`
// says what was refused: "modificar", "eliminar").
Guardada Modificable(Sesion& s, qint64 id, const QString& serie, const QString* tipo, const QString& accion)
{
    const Tabla t = s.consulta(QStringLiteral("SELECT Serie, Tipo, Inicial, Final, UltimoEmitido FROM emp.RESOLUCIONES_HN "
                                              "WHERE IdResolucionHN = ?"),
                               {id});
    if (t.filas.isEmpty())
        throw Negativa{QStringLiteral("No existe la resolucion %1").arg(id)};
    const auto& f = t.filas[0];
    Guardada g{id, f[0].toString(), f[1].toString()};
    if (g.serie.compare(serie, Qt::CaseInsensitive) != 0 || (tipo && g.tipo != *tipo))
        throw Negativa{QStringLiteral("La resolucion %1 no es de la serie %2").arg(id).arg(serie)};
    QVariant emitido = PrimerEmitido(s, g.serie, f[2].toLongLong(), f[3].toLongLong());
    if (!emitido.isValid() && f[4].toLongLong() > 0)
        emitido = f[4];
    if (emitido.isValid())
        throw Negativa{QStringLiteral("La resolucion %1 de la serie %2 ya tiene documentos emitidos (el %3): no se puede %4")
                           .arg(id)
                           .arg(g.serie)
                           .arg(emitido.toLongLong())
                           .arg(accion)};
    return g;
}

// The id of a resolution sent as a number or as its digits.
qint64 Id(const Parametros& p, const char* nombre)
{
    const qint64 id = Entero(p, nombre, QStringLiteral("El número de la resolucion"));
    if (id <= 0)
        throw Negativa{QStringLiteral("Falta el número de la resolucion")};
    return id;
}

// zevSetSeriesFacturas '03': a new resolution.
Tabla Crear(Sesion& s, const Parametros& p)
{
    const Resolucion r = Leer(s, p);
    const QString usuario = Usuario(p);
    RangoLibre(s, r, 0);
    const QString ahora = Sesion::Ahora();
    s.modificar(QStringLiteral("INSERT INTO emp.RESOLUCIONES_HN (Serie, Tipo, Establecimiento, PEmision, CodigoDoc, Inicial, Final, "
                               "Alarma1, FechaInicial, FechaFinal, Alarma2, CAI, Estado, IdUsuarioCrea, FechaCrea) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {r.serie, r.tipo, r.establecimiento, r.emision, r.codigoDoc, r.inicial, r.final, r.alarma1, r.fechaInicial,
                 r.fechaFinal, r.alarma2, r.cai, r.estado, usuario, ahora});
    const qint64 id = s.ultimoId();
    UnicaActiva(s, r, id, usuario, ahora);
    return Fila({{QStringLiteral("Error"), QString()}, {QStringLiteral("IdResolucionHN"), id}});
}

// zevSetSeriesFacturas '06': a resolution changed.
Tabla Cambiar(Sesion& s, const Parametros& p)
{
    const qint64 id = Id(p, "IdResolucionHN");
    const QString tipo = p.texto(QStringLiteral("Tipo")).trimmed();
    Modificable(s, id, p.texto(QStringLiteral("Serie")).trimmed(), &tipo, QStringLiteral("modificar"));
    const Resolucion r = Leer(s, p);
    const QString usuario = Usuario(p);
    RangoLibre(s, r, id);
    const QString ahora = Sesion::Ahora();
    s.modificar(QStringLiteral("UPDATE emp.RESOLUCIONES_HN SET Establecimiento = ?, PEmision = ?, CodigoDoc = ?, Inicial = ?, Final = ?, "
                               "Alarma1 = ?, FechaInicial = ?, FechaFinal = ?, Alarma2 = ?, CAI = ?, Estado = ?, IdUsuarioModifica = ?, "
                               "FechaModifica = ? WHERE IdResolucionHN = ?"),
                {r.establecimiento, r.emision, r.codigoDoc, r.inicial, r.final, r.alarma1, r.fechaInicial, r.fechaFinal, r.alarma2,
                 r.cai, r.estado, usuario, ahora, id});
    UnicaActiva(s, r, id, usuario, ahora);
    return Exito();
}

// zevSetSeriesFacturas '07': a resolution deleted.
Tabla Eliminar(Sesion& s, const Parametros& p)
{
    Usuario(p);
    const qint64 id = Id(p, "Resolucion");
    Modificable(s, id, p.texto(QStringLiteral("Serie")).trimmed(), nullptr, QStringLiteral("eliminar"));
    s.modificar(QStringLiteral("DELETE FROM emp.RESOLUCIONES_HN WHERE IdResolucionHN = ?"), {id});
    return Exito();
}

} // namespace

void RegistrarResoluciones(Registro& r)
{
    r.procedimiento("zevGetSeriesFacturas")
        // The resolutions of a series and document kind, by their first number.
        .consulta("15",
                  "SELECT IdResolucionHN, Inicial, Final, FechaInicial, FechaFinal, Estado FROM emp.RESOLUCIONES_HN "
                  "WHERE Serie = ? AND Tipo = ? ORDER BY Inicial, IdResolucionHN",
                  {"Serie", "Tipo"})
        // One resolution, with whether it may still be changed (see the rules above).
        .consulta("09",
                  "SELECT r.IdResolucionHN, r.Serie, r.Tipo, r.Establecimiento, r.PEmision, r.CodigoDoc, r.Inicial, r.Final, r.Alarma1, "
                  "r.FechaInicial, r.FechaFinal, r.Alarma2, r.CAI, r.Estado, "
                  "CASE WHEN r.UltimoEmitido > 0 OR EXISTS (SELECT 1 FROM emp.CXC_DOCUMENTOS d WHERE d.CXC_Transaccion = r.Serie "
                  "AND d.Numero BETWEEN r.Inicial AND r.Final) THEN 'N' ELSE 'S' END AS Modifica, "
                  "r.IdUsuarioCrea, r.FechaCrea, r.IdUsuarioModifica, r.FechaModifica "
                  "FROM emp.RESOLUCIONES_HN r WHERE r.IdResolucionHN = ?",
                  {"IdResolucionHN"});
    r.procedimiento("zevSetSeriesFacturas")
        .escribe("03",
                 {"Serie", "Tipo", "Inicial", "Final", "FechaInicial", "FechaFinal", "Alarma1", "Alarma2", "hnEstablecimiento", "PEmision",
                  "CodigoDoc", "CAI", "Estado", "IdUsuario"},
                 Crear)
        .escribe("06",
                 {"IdResolucionHN", "Serie", "Tipo", "Inicial", "Final", "FechaInicial", "FechaFinal", "Alarma1", "Alarma2",
                  "hnEstablecimiento", "PEmision", "CodigoDoc", "CAI", "Estado", "IdUsuario"},
                 Cambiar)
        .escribe("07", {"IdUsuario", "Resolucion", "Serie"}, Eliminar);
}

} // namespace servidor
