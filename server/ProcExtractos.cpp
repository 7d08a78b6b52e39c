// The bank's statements of the company's accounts: importing one, matching its credits to the
// deposits registered on the account, and proposing the receipts of each deposit still in
// process (zevGetExtractosBancarios, zevSetExtractosBancarios).
//
// The rules of the statements:
// - A statement belongs to one active bank account of the company and is kept with the file's
//   name, its checksum, who imported it and when (EXTRACTOS), each line with its place in the
//   file (EXTRACTOS_LINEAS). A file of the same name, or of the same contents, already imported
//   on the account is refused, naming the earlier import.
// - It is imported in three steps: the header ('01', the statement "loading"), its lines in
//   blocks ('02') and the close ('03'). Only a closed statement counts. The close checks that
//   the opening balance plus the credits less the debits gives the closing balance, to the cent;
//   a statement that does not add up is refused with both figures and nothing of it is kept; a
//   statement left loading (a workstation that stopped half-way) is thrown away by '04' or by the
//   next import of the same file.
// - A line's amounts are positive cents, credit or debit; its date a real date.
// - Matching ('01' of zevGetExtractosBancarios) pairs each credit line of the account's
//   statements with one deposit (a DEPOSITO movement of the account, voided ones aside): first
//   by voucher number and amount, then by amount and a date within the window of days given
//   (3 by default). A voucher matched with another amount is a difference. A line with several
//   candidates, or whose one candidate is wanted by another line too, is ambiguous and never
//   matched by itself; a line without any is a credit with no deposit. A deposit of the
//   statements' period matched by no line, dated at least the window before the period's end,
//   is a deposit the bank never received; those come first.
// - Proposing the receipts of a matched deposit in process: among the active receipts in the
//   deposit's currency that are in no deposit, dated from the window before the deposit's date
//   to that date, the one set whose cash and cheques each add up, to the cent, to what the
//   voucher still lacks (what is already tied to it counted). None, several, or a search that
//   reached its bound: no proposal. A receipt proposed for an earlier deposit of the same pass
//   is not offered to a later one.
// - Nothing here ties a receipt or conciliates a deposit: the client does that with the
//   conciliation's own commands (server/ProcDepositos.cpp), one tie per receipt, then the
//   confirmation, so every check of the conciliation applies.
// - Each column choice of a workbook or CSV statement is kept per account ('05').
// - A credit nobody deposited (a client's transfer) is recorded as a receipt and the line is
//   then tied to it ('06'): the line of a kept statement, a credit not tied before, and an
//   active receipt whose value is the line's credit to the cent. A line tied to a receipt is
//   matched with it ("COINCIDE", the receipt named) and takes no part in the deposits' matching.

#include "server/Extractos.h"
#include "server/Guardado.h"
#include "server/Procedimientos.h"
#include "server/Sesion.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <cstdlib>
#include <optional>

namespace servidor {

namespace {

Tabla Error(const QString& texto) { return Fila({{QStringLiteral("Error"), texto}}); }

QDate DiaDe(const QVariant& valor)
{
    if (valor.typeId() == QMetaType::QDate)
        return valor.toDate();
    if (valor.typeId() == QMetaType::QDateTime)
        return valor.toDateTime().date();
    return LeerFechaIso(valor.toString()).date();
}

QVariant FechaFila(const QDate& d) { return d.isValid() ? QVariant(QDateTime(d, QTime(0, 0))) : QVariant(); }

int DiasDe(const Parametros& p)
{
    if (!p.tiene(QStringLiteral("Dias")) || p.esNulo(QStringLiteral("Dias")))
        return DiasVentanaExtracto;
    const qint64 dias = p.entero(QStringLiteral("Dias"));
    if (dias < 0 || dias > 60)
        throw Negativa{QStringLiteral("La ventana de días debe estar entre 0 y 60 (%1)").arg(dias)};
    return int(dias);
}

// The account a statement goes to: an active account of the company.
void VerificarCuenta(Sesion& s, qint64 cuenta)
{
    const Tabla t = s.consulta(QStringLiteral("SELECT Activa FROM emp.BANCOS_CUENTAS WHERE IdBancoCuenta = ?"), {cuenta});
    if (t.filas.isEmpty())
        throw Negativa{QStringLiteral("No existe la cuenta bancaria %1").arg(cuenta)};
    if (t.filas[0][0].toInt() != 1)
        throw Negativa{QStringLiteral("La cuenta bancaria %1 está inactiva").arg(cuenta)};
}

// Why the file may not be imported on the account: an earlier import of the same name or of the
// same contents (`aparte`: the import at hand, left out).
QString YaImportado(Sesion& s, qint64 cuenta, const QString& archivo, const QString& suma, qint64 aparte)
{
    const Tabla t = s.consulta(QStringLiteral("SELECT Archivo, Suma, IdUsuario, FechaCrea FROM emp.EXTRACTOS "
                                              "WHERE IdBancoCuenta = ? AND Estado = 'A' AND IdExtracto <> ? "
                                              "AND (LOWER(Archivo) = LOWER(?) OR Suma = ?) ORDER BY IdExtracto"),
                               {cuenta, aparte, archivo, suma});
    if (t.filas.isEmpty())
        return QString();
    const QString anterior = t.filas[0][0].toString();
    const QString quien = t.filas[0][2].toString();
    const QString cuando = DiaDe(t.filas[0][3]).toString(QStringLiteral("dd-MM-yyyy"));
    if (anterior.compare(archivo, Qt::CaseInsensitive) == 0)
        return QStringLiteral("El archivo %1 ya fue importado en la cuenta %2 (por %3 el %4)").arg(archivo).arg(cuenta).arg(quien, cuando);
    return QStringLiteral("El archivo %1 tiene el mismo contenido que %2, ya importado en la cuenta %3 (por %4 el %5)")
        .arg(archivo, anterior)
        .arg(cuenta)
        .arg(quien, cuando);
}

// A statement amount in cents, from a parameter (Null stays none).
std::optional<qint64> SaldoParametro(const Parametros& p, const char* nombre, const QString& que)
{
    if (!p.tiene(QLatin1String(nombre)) || p.esNulo(QLatin1String(nombre)) || p.texto(QLatin1String(nombre)).trimmed().isEmpty())
        return std::nullopt;
    return MontoParametro(p, nombre, que);
}

// '01' of zevSetExtractosBancarios: a statement starts loading; answers its IdExtracto.
Tabla EmpezarImportacion(Sesion& s, const Parametros& p)
{
    const qint64 cuenta = p.entero(QStringLiteral("IdBancoCuenta"));
    const QString archivo = p.texto(QStringLiteral("Archivo")).trimmed();
    const QString suma = p.texto(QStringLiteral("Suma")).trimmed().toLower();
    const QString usuario = p.texto(QStringLiteral("IdUsuario")).trimmed();
    if (archivo.isEmpty())
        return Rechazo(QStringLiteral("Falta el nombre del archivo del extracto"));
    if (suma.isEmpty())
        return Rechazo(QStringLiteral("Falta la suma de comprobación del archivo %1").arg(archivo));
    if (usuario.isEmpty())
        return Rechazo(QStringLiteral("Falta el usuario que importa el extracto"));
    VerificarCuenta(s, cuenta);
    const QString motivo = YaImportado(s, cuenta, archivo, suma, 0);
    if (!motivo.isEmpty())
        return Rechazo(motivo);
    const auto inicial = SaldoParametro(p, "SaldoInicial", QStringLiteral("El saldo inicial"));
    const auto final_ = SaldoParametro(p, "SaldoFinal", QStringLiteral("El saldo final"));
    const QString desde = p.fecha(QStringLiteral("Desde"));
    const QString hasta = p.fecha(QStringLiteral("Hasta"));
    // A statement of the same file left loading is thrown away.
    const QVariantList viejas = [&] {
        QVariantList ids;
        for (const auto& f : s.consulta(QStringLiteral("SELECT IdExtracto FROM emp.EXTRACTOS WHERE IdBancoCuenta = ? AND Estado = 'C' "
                                                       "AND LOWER(Archivo) = LOWER(?)"),
                                        {cuenta, archivo})
                                 .filas)
            ids << f[0];
        return ids;
    }();
    for (const QVariant& id : viejas) {
        s.modificar(QStringLiteral("DELETE FROM emp.EXTRACTOS_LINEAS WHERE IdExtracto = ?"), {id});
        s.modificar(QStringLiteral("DELETE FROM emp.EXTRACTOS WHERE IdExtracto = ?"), {id});
    }
    s.modificar(QStringLiteral("INSERT INTO emp.EXTRACTOS (IdBancoCuenta, Archivo, Suma, Formato, Desde, Hasta, SaldoInicial, SaldoFinal, "
                               "Estado, IdUsuario, FechaCrea) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'C', ?, ?)"),
                {cuenta, archivo, suma, p.texto(QStringLiteral("Formato")).trimmed(), desde.isEmpty() ? QVariant() : QVariant(desde),
                 hasta.isEmpty() ? QVariant() : QVariant(hasta), inicial ? QVariant(Monto(*inicial)) : QVariant(),
                 final_ ? QVariant(Monto(*final_)) : QVariant(), usuario, Sesion::Ahora()});
    return Fila({{QStringLiteral("Error"), QString()}, {QStringLiteral("IdExtracto"), s.ultimoId()}});
}

struct Cabecera {
    qint64 cuenta = 0;
    QString archivo;
    QString suma;
    QString estado;
};

Cabecera LeerCabecera(Sesion& s, qint64 id)
{
    const Tabla t = s.consulta(QStringLiteral("SELECT IdBancoCuenta, Archivo, Suma, Estado FROM emp.EXTRACTOS WHERE IdExtracto = ?"), {id});
    if (t.filas.isEmpty())
        throw Negativa{QStringLiteral("No existe el extracto %1").arg(id)};
    return {t.filas[0][0].toLongLong(), t.filas[0][1].toString(), t.filas[0][2].toString(), t.filas[0][3].toString().trimmed().toUpper()};
}

Cabecera CabeceraCargando(Sesion& s, qint64 id)
{
    const Cabecera c = LeerCabecera(s, id);
    if (c.estado != QLatin1String("C"))
        throw Negativa{QStringLiteral("El extracto %1 (%2) ya está cerrado").arg(id).arg(c.archivo)};
    return c;
}

// An amount of a line as the client writes it: plain digits with at most two decimals.
qint64 CentavosDeLinea(const QString& texto, int linea, const QString& que)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return 0;
    bool ok = false;
    const double v = t.toDouble(&ok);
    const auto c = ok ? Centavos(v) : std::nullopt;
    if (!c || v < 0 || v > MontoMaximo)
        throw Negativa{QStringLiteral("Línea %1 del archivo: el %2 '%3' no es un monto válido").arg(linea).arg(que, t)};
    return *c;
}

// '02': a block of lines of a loading statement, one per text line, its fields separated by
// tabs: the file's line, date (yyyy-MM-dd), reference, description, credit, debit, balance
// (empty: none).
Tabla AgregarLineas(Sesion& s, const Parametros& p)
{
    const qint64 id = p.entero(QStringLiteral("IdExtracto"));
    CabeceraCargando(s, id);
    const QStringList lineas = p.texto(QStringLiteral("Lineas")).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    int agregadas = 0;
    for (const QString& texto : lineas) {
        const QStringList campos = texto.split(QLatin1Char('\t'));
        bool ok = false;
        const int linea = campos.value(0).toInt(&ok);
        if (!ok || campos.size() != 7)
            throw Negativa{QStringLiteral("Línea mal formada en el bloque del extracto %1: %2").arg(id).arg(texto.left(80))};
        const QDate fecha = QDate::fromString(campos[1], QStringLiteral("yyyy-MM-dd"));
        if (!fecha.isValid())
            throw Negativa{QStringLiteral("Línea %1 del archivo: la fecha '%2' no es válida").arg(linea).arg(campos[1])};
        const qint64 credito = CentavosDeLinea(campos[4], linea, QStringLiteral("crédito"));
        const qint64 debito = CentavosDeLinea(campos[5], linea, QStringLiteral("débito"));
        if (credito > 0 && debito > 0)
            throw Negativa{QStringLiteral("Línea %1 del archivo: tiene crédito y débito a la vez").arg(linea)};
        QVariant saldo;
        if (!campos[6].trimmed().isEmpty()) {
            bool okSaldo = false;
            const double v = campos[6].trimmed().toDouble(&okSaldo);
            const auto c = okSaldo ? Centavos(v) : std::nullopt;
            if (!c || std::abs(v) > MontoMaximo)
                throw Negativa{QStringLiteral("Línea %1 del archivo: el saldo '%2' no es un monto válido").arg(linea).arg(campos[6])};
            saldo = Monto(*c);
        }
        s.modificar(QStringLiteral("INSERT INTO emp.EXTRACTOS_LINEAS (IdExtracto, Linea, Fecha, Referencia, Descripcion, Credito, Debito, Saldo) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                    {id, linea, fecha.toString(QStringLiteral("yyyy-MM-dd")), campos[2].trimmed(), campos[3].trimmed(), Monto(credito),
                     Monto(debito), saldo});
        ++agregadas;
    }
    return Fila({{QStringLiteral("Error"), QString()}, {QStringLiteral("Lineas"), agregadas}});
}

void Descartar(Sesion& s, qint64 id)
{
    s.modificar(QStringLiteral("DELETE FROM emp.EXTRACTOS_LINEAS WHERE IdExtracto = ?"), {id});
    s.modificar(QStringLiteral("DELETE FROM emp.EXTRACTOS WHERE IdExtracto = ?"), {id});
}

// '03': the statement closed when its balances add up; otherwise it is thrown away and the
// answer says why (the throwing away is kept: the answer is not a rollback).
Tabla CerrarImportacion(Sesion& s, const Parametros& p)
{
    const qint64 id = p.entero(QStringLiteral("IdExtracto"));
    const Cabecera c = CabeceraCargando(s, id);
    auto rechazar = [&](const QString& motivo) {
        Descartar(s, id);
        return Error(motivo);
    };
    const QString motivo = YaImportado(s, c.cuenta, c.archivo, c.suma, id);
    if (!motivo.isEmpty())
        return rechazar(motivo);
    const Tabla totales = s.consulta(QStringLiteral("SELECT COUNT(*), SUM(Credito), SUM(Debito), MIN(Fecha), MAX(Fecha) "
                                                    "FROM emp.EXTRACTOS_LINEAS WHERE IdExtracto = ?"),
                                     {id});
    const qint64 lineas = totales.filas[0][0].toLongLong();
    if (lineas == 0)
        return rechazar(QStringLiteral("El archivo %1 no tiene movimientos").arg(c.archivo));
    const qint64 creditos = CentavosGuardados(totales.filas[0][1]);
    const qint64 debitos = CentavosGuardados(totales.filas[0][2]);
    const Tabla saldos = s.consulta(QStringLiteral("SELECT SaldoInicial, SaldoFinal, Desde, Hasta FROM emp.EXTRACTOS WHERE IdExtracto = ?"), {id});
    const QVariant inicial = saldos.filas[0][0];
    const QVariant final_ = saldos.filas[0][1];
    if (inicial.isValid() && !inicial.isNull() && final_.isValid() && !final_.isNull()) {
        const qint64 calculado = CentavosGuardados(inicial) + creditos - debitos;
        if (calculado != CentavosGuardados(final_))
            return rechazar(QStringLiteral("El extracto %1 no cuadra: saldo inicial %2 más créditos %3 menos débitos %4 da %5, "
                                           "y el saldo final del extracto es %6")
                                .arg(c.archivo, TextoMonto(CentavosGuardados(inicial)), TextoMonto(creditos), TextoMonto(debitos),
                                     TextoMonto(calculado), TextoMonto(CentavosGuardados(final_))));
    }
    // The period: the file's own, or that of its lines.
    const QVariant desde = saldos.filas[0][2].isNull() || !saldos.filas[0][2].isValid() ? totales.filas[0][3] : saldos.filas[0][2];
    const QVariant hasta = saldos.filas[0][3].isNull() || !saldos.filas[0][3].isValid() ? totales.filas[0][4] : saldos.filas[0][3];
    s.modificar(QStringLiteral("UPDATE emp.EXTRACTOS SET Estado = 'A', Desde = ?, Hasta = ? WHERE IdExtracto = ?"),
                {DiaDe(desde).toString(QStringLiteral("yyyy-MM-dd")), DiaDe(hasta).toString(QStringLiteral("yyyy-MM-dd")), id});
    return Fila({{QStringLiteral("Error"), QString()}, {QStringLiteral("Lineas"), lineas}});
}

// '04': a statement left loading thrown away.
Tabla DescartarImportacion(Sesion& s, const Parametros& p)
{
    const qint64 id = p.entero(QStringLiteral("IdExtracto"));
    CabeceraCargando(s, id);
    Descartar(s, id);
    return Exito();
}

const char* const NombresColumnas[] = {"Fecha", "Referencia", "Descripcion", "Credito", "Debito", "Saldo"};

// '05': the columns of the account's workbook or CSV statements.
Tabla GuardarColumnas(Sesion& s, const Parametros& p)
{
    const qint64 cuenta = p.entero(QStringLiteral("IdBancoCuenta"));
    VerificarCuenta(s, cuenta);
    QVariantList valores{cuenta};
    QSet<qint64> usadas;
    for (const char* nombre : NombresColumnas) {
        // Named "Col..." so that none reads as a date parameter ("@ColFecha" is a column's number).
        const qint64 columna = p.entero(QStringLiteral("Col") + QLatin1String(nombre));
        if (columna < 0 || columna > 200)
            return Rechazo(QStringLiteral("La columna de %1 no es válida (%2)").arg(QLatin1String(nombre)).arg(columna));
        if (columna > 0 && usadas.contains(columna))
            return Rechazo(QStringLiteral("La columna %1 está elegida dos veces").arg(columna));
        usadas.insert(columna);
        valores << columna;
    }
    if (valores[1].toLongLong() == 0 || valores[4].toLongLong() == 0)
        return Rechazo(QStringLiteral("Elija al menos las columnas de la fecha y del crédito"));
    const qint64 fila = p.entero(QStringLiteral("FilaInicial"));
    if (fila < 1)
        return Rechazo(QStringLiteral("La primera fila de datos debe ser 1 o más"));
    valores << fila << p.texto(QStringLiteral("FormatoFecha")).trimmed() << p.texto(QStringLiteral("IdUsuario")).trimmed() << Sesion::Ahora();
    s.modificar(QStringLiteral("DELETE FROM emp.EXTRACTOS_COLUMNAS WHERE IdBancoCuenta = ?"), {cuenta});
    s.modificar(QStringLiteral("INSERT INTO emp.EXTRACTOS_COLUMNAS (IdBancoCuenta, Fecha, Referencia, Descripcion, Credito, Debito, Saldo, "
                               "FilaInicial, FormatoFecha, IdUsuario, FechaCrea) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                valores);
    return Exito();
}

// '06': a credit line tied to the receipt recorded from it.
Tabla RegistrarRecibo(Sesion& s, const Parametros& p)
{
    const qint64 idLinea = p.entero(QStringLiteral("IdLinea"));
    const QString serie = p.texto(QStringLiteral("Cxc_Transaccion")).trimmed();
    const qint64 numero = p.entero(QStringLiteral("Numero"));
    const Tabla l = s.consulta(QStringLiteral("SELECT l.Linea, l.Credito, l.CXC_Transaccion, l.Numero, e.Archivo FROM emp.EXTRACTOS_LINEAS l "
                                              "JOIN emp.EXTRACTOS e ON e.IdExtracto = l.IdExtracto WHERE l.IdLinea = ? AND e.Estado = 'A'"),
                               {idLinea});
    if (l.filas.isEmpty())
        return Rechazo(QStringLiteral("No existe la línea %1 en un extracto importado").arg(idLinea));
    const QVariantList& linea = l.filas[0];
    const qint64 credito = CentavosGuardados(linea[1]);
    if (credito <= 0)
        return Rechazo(QStringLiteral("La línea %1 del archivo %2 no es un crédito").arg(linea[0].toLongLong()).arg(linea[4].toString()));
    if (!linea[2].isNull())
        return Rechazo(QStringLiteral("La línea %1 del archivo %2 ya está registrada con el recibo %3-%4")
                           .arg(linea[0].toLongLong())
                           .arg(linea[4].toString(), linea[2].toString())
                           .arg(linea[3].toLongLong()));
    const Tabla r = s.consulta(QStringLiteral("SELECT d.Valor, d.Estado FROM emp.CXC_DOCUMENTOS d JOIN emp.RECIBOS r "
                                              "ON r.CXC_Transaccion = d.CXC_Transaccion AND r.Numero = d.Numero "
                                              "WHERE d.CXC_Transaccion = ? AND d.Numero = ?"),
                               {serie, numero});
    if (r.filas.isEmpty() || r.filas[0][1].toString().trimmed().toUpper() != QLatin1String("A"))
        return Rechazo(QStringLiteral("No existe el recibo activo %1-%2").arg(serie).arg(numero));
    const qint64 valor = CentavosGuardados(r.filas[0][0]);
    if (valor != credito)
        return Rechazo(QStringLiteral("El recibo %1-%2 vale %3 y el crédito del extracto %4").arg(serie).arg(numero).arg(TextoMonto(valor), TextoMonto(credito)));
    // Tied only while nobody tied it meanwhile.
    if (s.modificar(QStringLiteral("UPDATE emp.EXTRACTOS_LINEAS SET CXC_Transaccion = ?, Numero = ? WHERE IdLinea = ? AND CXC_Transaccion IS NULL"),
                    {serie, numero, idLinea}) != 1)
        return Rechazo(QStringLiteral("La línea %1 del archivo %2 ya está registrada con otro recibo").arg(linea[0].toLongLong()).arg(linea[4].toString()));
    return Exito();
}

// ----- matching --------------------------------------------------------------------------------

struct LineaExtracto {
    qint64 id = 0;
    qint64 linea = 0;
    QDate fecha;
    QString referencia;
    QString descripcion;
    qint64 valor = 0;
    QString serieRecibo;   // the receipt recorded from it, when one was
    QVariant numeroRecibo;
};

struct DepositoCuenta {
    qint64 id = 0;
    QString boleta;
    QDate fecha;
    qint64 valor = 0;
    QString estado;
};

// A voucher as the bank and the cashier may both write it: letters and digits only, in capitals,
// without leading zeros.
QString ClaveBoleta(const QString& texto)
{
    QString r;
    r.reserve(texto.size());
    for (const QChar c : texto)
        if (c.isLetterOrNumber())
            r += c.toUpper();
    qsizetype i = 0;
    while (i < r.size() - 1 && r[i] == QLatin1Char('0'))
        ++i;
    return r.mid(i);
}

enum class Estado { Coincide, Diferencia, Ambiguo, SinDeposito };

struct Pareo {
    Estado estado = Estado::SinDeposito;
    int deposito = -1;          // position in the deposits
    QList<int> candidatos;      // of an ambiguous line
};

struct Conciliacion {
    QList<LineaExtracto> lineas;
    QList<DepositoCuenta> depositos;
    QList<Pareo> pareos;        // one per line
    QList<int> faltantes;       // deposits the bank never received, by date
};

Conciliacion Parear(Sesion& s, qint64 cuenta, int dias)
{
    Conciliacion c;
    const Tabla periodo = s.consulta(QStringLiteral("SELECT MIN(Desde), MAX(Hasta) FROM emp.EXTRACTOS WHERE IdBancoCuenta = ? AND Estado = 'A'"),
                                     {cuenta});
    const QDate desde = DiaDe(periodo.filas.value(0).value(0));
    const QDate hasta = DiaDe(periodo.filas.value(0).value(1));
    if (!desde.isValid() || !hasta.isValid())
        return c;
    for (const auto& f : s.consulta(QStringLiteral("SELECT l.IdLinea, l.Linea, l.Fecha, l.Referencia, l.Descripcion, l.Credito, "
                                                   "l.CXC_Transaccion, l.Numero "
                                                   "FROM emp.EXTRACTOS_LINEAS l JOIN emp.EXTRACTOS e ON e.IdExtracto = l.IdExtracto "
                                                   "WHERE e.IdBancoCuenta = ? AND e.Estado = 'A' AND l.Credito > 0 "
                                                   "ORDER BY l.Fecha, l.IdLinea"),
                                    {cuenta})
                         .filas)
        c.lineas.append({f[0].toLongLong(), f[1].toLongLong(), DiaDe(f[2]), f[3].toString(), f[4].toString(), CentavosGuardados(f[5]),
                         f[6].isNull() ? QString() : f[6].toString(), f[6].isNull() ? QVariant() : f[7]});
    for (const auto& f : s.consulta(QStringLiteral("SELECT IdTabla, Numero, Fecha, Valor, Estado FROM emp.BANCOS_MOVIMIENTOS "
                                                   "WHERE Transaccion = 'DEPOSITO' AND IdBancoCuenta = ? AND Estado <> 'N' "
                                                   "AND Fecha >= ? AND Fecha <= ? ORDER BY Fecha, IdTabla"),
                                    {cuenta, desde.addDays(-dias).toString(QStringLiteral("yyyy-MM-dd")),
                                     hasta.toString(QStringLiteral("yyyy-MM-dd"))})
                         .filas)
        c.depositos.append({f[0].toLongLong(), f[1].toString().trimmed(), DiaDe(f[2]), CentavosGuardados(f[3]),
                            f[4].toString().trimmed().toUpper()});

    c.pareos.resize(c.lineas.size());
    QList<bool> tomado(c.depositos.size(), false);
    QList<bool> pareada(c.lineas.size(), false);
    // A line recorded as a receipt is matched with it.
    for (int l = 0; l < c.lineas.size(); ++l)
        if (!c.lineas[l].serieRecibo.isEmpty()) {
            c.pareos[l].estado = Estado::Coincide;
            pareada[l] = true;
        }

    // First by voucher: the voucher and the amount, then the voucher alone (a difference). A
    // voucher that names several deposits, or a deposit named by several lines, is left to the
    // amounts.
    QHash<QString, QList<int>> porBoleta;
    for (int d = 0; d < c.depositos.size(); ++d) {
        const QString clave = ClaveBoleta(c.depositos[d].boleta);
        if (!clave.isEmpty())
            porBoleta[clave] << d;
    }
    QHash<int, QList<int>> lineasPorDeposito;
    QList<int> porVoucher(c.lineas.size(), -1);
    for (int l = 0; l < c.lineas.size(); ++l) {
        const QString clave = pareada[l] ? QString() : ClaveBoleta(c.lineas[l].referencia);
        if (clave.isEmpty())
            continue;
        const auto i = porBoleta.constFind(clave);
        if (i == porBoleta.cend())
            continue;
        QList<int> iguales;
        for (int d : *i)
            if (c.depositos[d].valor == c.lineas[l].valor)
                iguales << d;
        const QList<int>& elegibles = iguales.isEmpty() ? *i : iguales;
        if (elegibles.size() != 1)
            continue;
        porVoucher[l] = elegibles[0];
        lineasPorDeposito[elegibles[0]] << l;
    }
    for (int l = 0; l < c.lineas.size(); ++l) {
        const int d = porVoucher[l];
        if (d < 0 || lineasPorDeposito[d].size() != 1)
            continue;
        c.pareos[l].estado = c.depositos[d].valor == c.lineas[l].valor ? Estado::Coincide : Estado::Diferencia;
        c.pareos[l].deposito = d;
        tomado[d] = true;
        pareada[l] = true;
    }

    // Then by amount and date: the deposits of the same amount within the window.
    QHash<qint64, QList<int>> porValor;
    for (int d = 0; d < c.depositos.size(); ++d)
        if (!tomado[d])
            porValor[c.depositos[d].valor] << d;
    QList<QList<int>> candidatos(c.lineas.size());
    QHash<int, int> pretendientes;
    for (int l = 0; l < c.lineas.size(); ++l) {
        if (pareada[l])
            continue;
        const auto i = porValor.constFind(c.lineas[l].valor);
        if (i == porValor.cend())
            continue;
        for (int d : *i)
            if (std::abs(c.depositos[d].fecha.daysTo(c.lineas[l].fecha)) <= dias) {
                candidatos[l] << d;
                ++pretendientes[d];
            }
    }
    QSet<int> enDuda;
    for (int l = 0; l < c.lineas.size(); ++l) {
        if (pareada[l] || candidatos[l].isEmpty())
            continue;
        if (candidatos[l].size() == 1 && pretendientes.value(candidatos[l][0]) == 1) {
            c.pareos[l].estado = Estado::Coincide;
            c.pareos[l].deposito = candidatos[l][0];
            tomado[candidatos[l][0]] = true;
        } else {
            c.pareos[l].estado = Estado::Ambiguo;
            c.pareos[l].candidatos = candidatos[l];
            for (int d : candidatos[l])
                enDuda.insert(d);
        }
    }

    // The deposits of the period the bank never credited, past the window.
    const QDate limite = hasta.addDays(-dias);
    for (int d = 0; d < c.depositos.size(); ++d)
        if (!tomado[d] && !enDuda.contains(d) && c.depositos[d].fecha >= desde && c.depositos[d].fecha <= limite)
            c.faltantes << d;
    return c;
}

QString TextoEstado(Estado e)
{
    switch (e) {
    case Estado::Coincide:
        return QStringLiteral("COINCIDE");
    case Estado::Diferencia:
        return QStringLiteral("DIFERENCIA");
    case Estado::Ambiguo:
        return QStringLiteral("AMBIGUO");
    case Estado::SinDeposito:
        break;
    }
    return QStringLiteral("SIN DEPOSITO");
}

const QStringList ColumnasPareo = {QStringLiteral("Estado"),        QStringLiteral("Fecha"),         QStringLiteral("Referencia"),
                                   QStringLiteral("Descripcion"),   QStringLiteral("Valor"),         QStringLiteral("IdMovimiento"),
                                   QStringLiteral("Boleta"),        QStringLiteral("FechaDeposito"), QStringLiteral("ValorDeposito"),
                                   QStringLiteral("Candidatos"),    QStringLiteral("IdLinea"),       QStringLiteral("Linea"),
                                   QStringLiteral("Cxc_Transaccion"), QStringLiteral("Numero")};

// '01' of zevGetExtractosBancarios: the account's statement lines against its deposits.
Tabla ParearCuenta(Sesion& s, const Parametros& p)
{
    const Conciliacion c = Parear(s, p.entero(QStringLiteral("IdBancoCuenta")), DiasDe(p));
    Tabla t;
    t.columnas = ColumnasPareo;
    for (int d : c.faltantes) {
        const DepositoCuenta& dep = c.depositos[d];
        t.filas.append({QStringLiteral("NO LLEGO AL BANCO"), FechaFila(dep.fecha), dep.boleta, QStringLiteral("Depósito sin crédito en el banco"),
                        Monto(dep.valor), dep.id, dep.boleta, FechaFila(dep.fecha), Monto(dep.valor), QString(), QVariant(), QVariant(),
                        QVariant(), QVariant()});
    }
    for (int l = 0; l < c.lineas.size(); ++l) {
        const LineaExtracto& lin = c.lineas[l];
        const Pareo& par = c.pareos[l];
        QStringList candidatos;
        for (int d : par.candidatos)
            candidatos << QString::number(c.depositos[d].id);
        const DepositoCuenta* dep = par.deposito >= 0 ? &c.depositos[par.deposito] : nullptr;
        t.filas.append({TextoEstado(par.estado), FechaFila(lin.fecha), lin.referencia, lin.descripcion, Monto(lin.valor),
                        dep ? QVariant(dep->id) : QVariant(), dep ? QVariant(dep->boleta) : QVariant(),
                        dep ? FechaFila(dep->fecha) : QVariant(), dep ? QVariant(Monto(dep->valor)) : QVariant(),
                        candidatos.join(QLatin1Char(',')), lin.id, lin.linea,
                        lin.serieRecibo.isEmpty() ? QVariant() : QVariant(lin.serieRecibo), lin.numeroRecibo});
    }
    return t;
}

// ----- proposals -------------------------------------------------------------------------------

struct Objetivo {
    qint64 id = 0;
    QString boleta;
    QDate fecha;
    QString moneda;
    QString estado;
    qint64 efectivo = 0;   // what the voucher still lacks
    qint64 cheques = 0;
};

Objetivo LeerObjetivo(Sesion& s, qint64 id)
{
    const Tabla t = s.consulta(QStringLiteral("SELECT Numero, Fecha, IdMoneda, Estado, vEfectivo, vCheques FROM emp.BANCOS_MOVIMIENTOS "
                                              "WHERE IdTabla = ? AND Transaccion = 'DEPOSITO'"),
                               {id});
    if (t.filas.isEmpty())
        throw Negativa{QStringLiteral("No existe el depósito %1").arg(id)};
    const auto& f = t.filas[0];
    Objetivo o{id, f[0].toString().trimmed(), DiaDe(f[1]), f[2].toString(), f[3].toString().trimmed().toUpper(),
               CentavosGuardados(f[4]), CentavosGuardados(f[5])};
    const Tabla atados = s.consulta(QStringLiteral("SELECT r.Efectivo, d.Valor FROM emp.RECIBOS r "
                                                   "JOIN emp.CXC_DOCUMENTOS d ON d.CXC_Transaccion = r.CXC_Transaccion AND d.Numero = r.Numero "
                                                   "WHERE r.IdMovBanco = ? AND d.Estado = 'A'"),
                                    {id});
    for (const auto& a : atados.filas) {
        const qint64 efectivo = CentavosGuardados(a[0]);
        o.efectivo -= efectivo;
        o.cheques -= CentavosGuardados(a[1]) - efectivo;
    }
    return o;
}

QList<ReciboCandidato> CandidatosDe(Sesion& s, const Objetivo& o, int dias, const QSet<QString>& apartados)
{
    QList<ReciboCandidato> r;
    for (const auto& f : s.consulta(QStringLiteral("SELECT d.CXC_Transaccion, d.Numero, r.Efectivo, d.Valor FROM emp.RECIBOS r "
                                                   "JOIN emp.CXC_DOCUMENTOS d ON d.CXC_Transaccion = r.CXC_Transaccion AND d.Numero = r.Numero "
                                                   "WHERE r.IdMovBanco IS NULL AND d.Estado = 'A' AND d.IdMoneda = ? "
                                                   "AND d.Fecha >= ? AND d.Fecha <= ? ORDER BY d.Fecha, d.CXC_Transaccion, d.Numero"),
                                    {o.moneda, o.fecha.addDays(-dias).toString(QStringLiteral("yyyy-MM-dd")),
                                     o.fecha.toString(QStringLiteral("yyyy-MM-dd"))})
                         .filas) {
        ReciboCandidato c{f[0].toString(), f[1].toLongLong(), CentavosGuardados(f[2]), 0};
        c.cheques = CentavosGuardados(f[3]) - c.efectivo;
        if (!apartados.contains(c.serie.toUpper() + QLatin1Char('-') + QString::number(c.numero)))
            r << c;
    }
    return r;
}

const QStringList ColumnasPropuesta = {QStringLiteral("IdMovimiento"), QStringLiteral("Boleta"),          QStringLiteral("Fecha"),
                                       QStringLiteral("Resultado"),    QStringLiteral("Motivo"),          QStringLiteral("Cxc_Transaccion"),
                                       QStringLiteral("Numero"),       QStringLiteral("Efectivo"),        QStringLiteral("Cheques")};

// The rows of one deposit's proposal; the receipts proposed join `apartados`.
void Proponer(Sesion& s, const Objetivo& o, int dias, QSet<QString>& apartados, Tabla& t)
{
    auto fila = [&](const QString& resultado, const QString& motivo, const ReciboCandidato* r) {
        t.filas.append({o.id, o.boleta, FechaFila(o.fecha), resultado, motivo, r ? QVariant(r->serie) : QVariant(),
                        r ? QVariant(r->numero) : QVariant(), r ? QVariant(Monto(r->efectivo)) : QVariant(),
                        r ? QVariant(Monto(r->cheques)) : QVariant()});
    };
    const QString sinUnica = TextoPropuesta(Propuesta::Resultado::Ninguna);
    if (o.estado != QLatin1String("P")) {
        fila(sinUnica, QStringLiteral("El depósito no está en proceso"), nullptr);
        return;
    }
    if (o.efectivo < 0 || o.cheques < 0) {
        fila(sinUnica, QStringLiteral("Los recibos ya amarrados pasan de la boleta"), nullptr);
        return;
    }
    if (o.efectivo == 0 && o.cheques == 0) {
        fila(TextoPropuesta(Propuesta::Resultado::Unica), QStringLiteral("Los recibos ya amarrados completan la boleta"), nullptr);
        return;
    }
    const QList<ReciboCandidato> candidatos = CandidatosDe(s, o, dias, apartados);
    const Propuesta pr = ProponerRecibos(candidatos, o.efectivo, o.cheques);
    const QString faltan = QStringLiteral("efectivo %1 y cheques %2").arg(TextoMonto(o.efectivo), TextoMonto(o.cheques));
    switch (pr.resultado) {
    case Propuesta::Resultado::Unica:
        for (int i : pr.elegidos) {
            fila(TextoPropuesta(pr.resultado), QString(), &candidatos[i]);
            apartados.insert(candidatos[i].serie.toUpper() + QLatin1Char('-') + QString::number(candidatos[i].numero));
        }
        return;
    case Propuesta::Resultado::Ninguna:
        fila(sinUnica, QStringLiteral("Ningún grupo de recibos suma %1").arg(faltan), nullptr);
        return;
    case Propuesta::Resultado::Varias:
        fila(sinUnica, QStringLiteral("Varios grupos de recibos suman %1").arg(faltan), nullptr);
        return;
    case Propuesta::Resultado::Limite:
        fila(sinUnica, QStringLiteral("Demasiadas combinaciones de recibos para %1").arg(faltan), nullptr);
        return;
    }
}

// '02': the proposals of every matched deposit in process of the account's statements, the
// earliest deposit first.
Tabla Propuestas(Sesion& s, const Parametros& p)
{
    const int dias = DiasDe(p);
    const Conciliacion c = Parear(s, p.entero(QStringLiteral("IdBancoCuenta")), dias);
    QList<int> depositos;
    for (const Pareo& par : c.pareos)
        if (par.estado == Estado::Coincide && c.depositos[par.deposito].estado == QLatin1String("P"))
            depositos << par.deposito;
    std::sort(depositos.begin(), depositos.end());
    Tabla t;
    t.columnas = ColumnasPropuesta;
    QSet<QString> apartados;
    for (int d : depositos)
        Proponer(s, LeerObjetivo(s, c.depositos[d].id), dias, apartados, t);
    return t;
}

// '03': the proposal of one deposit.
Tabla PropuestaDeposito(Sesion& s, const Parametros& p)
{
    Tabla t;
    t.columnas = ColumnasPropuesta;
    QSet<QString> apartados;
    Proponer(s, LeerObjetivo(s, p.entero(QStringLiteral("IdMovBanco"))), DiasDe(p), apartados, t);
    return t;
}

// ----- the search of a proposal ------------------------------------------------------------------

struct Busqueda {
    QList<qint64> efectivo;
    QList<qint64> cheques;
    QList<qint64> restoEfectivo;   // of the items from i on
    QList<qint64> restoCheques;
    qint64 objetivoEfectivo = 0;
    qint64 objetivoCheques = 0;
    qint64 pasos = 0;
    qint64 maximo = 0;
    int encontradas = 0;
    QList<int> camino;
    QList<int> primera;
    bool detenida = false;

    void buscar(int i, qint64 e, qint64 c)
    {
        if (detenida)
            return;
        if (++pasos > maximo) {
            detenida = true;
            return;
        }
        if (e == objetivoEfectivo && c == objetivoCheques) {
            if (encontradas++ == 0)
                primera = camino;
            if (encontradas > 1)
                detenida = true;
            return;
        }
        if (i == efectivo.size() || e + restoEfectivo[i] < objetivoEfectivo || c + restoCheques[i] < objetivoCheques)
            return;
        if (e + efectivo[i] <= objetivoEfectivo && c + cheques[i] <= objetivoCheques) {
            camino << i;
            buscar(i + 1, e + efectivo[i], c + cheques[i]);
            camino.removeLast();
        }
        buscar(i + 1, e, c);
    }
};

} // namespace

Propuesta ProponerRecibos(const QList<ReciboCandidato>& candidatos, qint64 efectivo, qint64 cheques, qint64 pasos)
{
    Propuesta r;
    if (efectivo < 0 || cheques < 0)
        return r;
    // The biggest first: the bounds cut sooner.
    QList<int> orden;
    for (int i = 0; i < candidatos.size(); ++i) {
        const ReciboCandidato& c = candidatos[i];
        if (c.efectivo >= 0 && c.cheques >= 0 && c.efectivo + c.cheques > 0 && c.efectivo <= efectivo && c.cheques <= cheques)
            orden << i;
    }
    std::stable_sort(orden.begin(), orden.end(), [&](int a, int b) {
        return candidatos[a].efectivo + candidatos[a].cheques > candidatos[b].efectivo + candidatos[b].cheques;
    });
    Busqueda b;
    b.objetivoEfectivo = efectivo;
    b.objetivoCheques = cheques;
    b.maximo = pasos;
    for (int i : orden) {
        b.efectivo << candidatos[i].efectivo;
        b.cheques << candidatos[i].cheques;
    }
    b.restoEfectivo.resize(orden.size() + 1);
    b.restoCheques.resize(orden.size() + 1);
    for (qsizetype i = orden.size() - 1; i >= 0; --i) {
        b.restoEfectivo[i] = b.restoEfectivo[i + 1] + b.efectivo[i];
        b.restoCheques[i] = b.restoCheques[i + 1] + b.cheques[i];
    }
    b.buscar(0, 0, 0);
    r.pasos = b.pasos;
    if (b.encontradas > 1)
        r.resultado = Propuesta::Resultado::Varias;
    else if (b.detenida)
        r.resultado = Propuesta::Resultado::Limite;
    else if (b.encontradas == 1) {
        r.resultado = Propuesta::Resultado::Unica;
        for (int i : b.primera)
            r.elegidos << orden[i];
        std::sort(r.elegidos.begin(), r.elegidos.end());
    }
    return r;
}

QString TextoPropuesta(Propuesta::Resultado resultado)
{
    return resultado == Propuesta::Resultado::Unica ? QStringLiteral("PROPUESTA") : QStringLiteral("SIN PROPUESTA UNICA");
}

void RegistrarExtractos(Registro& r)
{
    r.procedimiento("zevSetExtractosBancarios")
        .escribe("01", {"IdBancoCuenta", "Archivo", "Suma", "Formato", "Desde", "Hasta", "SaldoInicial", "SaldoFinal", "IdUsuario"},
                 EmpezarImportacion)
        .escribe("02", {"IdExtracto", "Lineas"}, AgregarLineas)
        .escribe("03", {"IdExtracto"}, CerrarImportacion)
        .escribe("04", {"IdExtracto"}, DescartarImportacion)
        .escribe("05", {"IdBancoCuenta", "ColFecha", "ColReferencia", "ColDescripcion", "ColCredito", "ColDebito", "ColSaldo", "FilaInicial", "FormatoFecha",
                        "IdUsuario"},
                 GuardarColumnas)
        .escribe("06", {"IdLinea", "Cxc_Transaccion", "Numero"}, RegistrarRecibo);
    r.procedimiento("zevGetExtractosBancarios")
        .lee("01", {"IdBancoCuenta", "Dias"}, ParearCuenta)
        .lee("02", {"IdBancoCuenta", "Dias"}, Propuestas)
        .lee("03", {"IdMovBanco", "Dias"}, PropuestaDeposito)
        // The column choice of the account's workbooks and CSV files; no row before the first.
        .consulta("05",
                  "SELECT Fecha, Referencia, Descripcion, Credito, Debito, Saldo, FilaInicial, FormatoFecha "
                  "FROM emp.EXTRACTOS_COLUMNAS WHERE IdBancoCuenta = ?",
                  {"IdBancoCuenta"})
        // The account's imported statements.
        .consulta("06",
                  "SELECT e.IdExtracto, e.Archivo, e.Formato, e.Desde, e.Hasta, e.SaldoInicial, e.SaldoFinal, e.IdUsuario, e.FechaCrea, "
                  "(SELECT COUNT(*) FROM emp.EXTRACTOS_LINEAS l WHERE l.IdExtracto = e.IdExtracto) AS Lineas "
                  "FROM emp.EXTRACTOS e WHERE e.IdBancoCuenta = ? AND e.Estado = 'A' ORDER BY e.Desde, e.IdExtracto",
                  {"IdBancoCuenta"});
}

} // namespace servidor
