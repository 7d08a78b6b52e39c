// The aging of the receivable balances at a cut-off date (zevAntiguedad): the printed report,
// the grid export and the summary by client of the aging screen.
//
// The rules of the aging:
// - The report is the ledger as it stood at the end of the cut-off date C. A document dated after
//   C is not on it, and an application dated after C has not happened yet. A document voided on
//   or before C is left out; one voided later is shown as it stood at C. An application removed
//   after C (by hand, or by the reversal of its credit) still counts at C; one removed on or
//   before C never counts. So whatever is recorded, reversed or removed later, the same cut-off
//   gives the same report.
// - An application counts at C when it is dated on or before C and both its documents are on the
//   ledger at C: a payment recorded before the date of the receipt it comes from waits for that
//   date, so that what a charge stops owing is always held by a credit on the same report.
// - A charge (invoice, debit note, rejected cheque) owes its value less what was applied to it up
//   to C. A credit (receipt, credit or payment note) holds its value less what it had applied up
//   to C, shown as a negative amount: a balance in the client's favour. A charge that owes
//   nothing and a credit fully applied are not on the report.
// - Balance kinds (@REPORTE): 1 charges that owe, 2 credit balances, 3 both; 0 gives nothing.
// - Age: DD days since the document's date, DE its credit term (due date less date), DV days
//   overdue (C less the due date, 0 when not yet due). A credit falls due on its own date. The
//   whole balance goes into one bracket: not yet due (A0, "Vigente"), 1 to 30 days overdue (A30),
//   31 to 60 (A60), 61 to 90 (A90), 91 or more (A120); the flags @D0 to @D120 choose the brackets
//   shown, a row in a bracket not chosen is left out.
// - Clients by code from the first to the last, both included (an empty bound leaves that side
//   open); with @JURIDICO=1 only accounts in legal collection; @Interno 1 every client, 2 only
//   the group's companies, 3 none of them. A document of a client missing from the client list
//   counts as an ordinary client's, without name, term, limit or salesperson.
// - One currency, or every currency with "00000"; each currency is aged and totalled on its own.
// - The salesperson is the client's; a client without one, or whose salesperson code is not in
//   the salespeople (VENDEDORES), is under "SIN VENDEDOR".
// - Amounts are worked in cents. The export adds the document's value and what was applied up to
//   C (for a credit both negative, so that value less applied is always the balance), the amount
//   overdue, the balance and the overdue amount in the base currency at the currency's current
//   rate, and the client's available credit: the credit limit less everything the client owed at
//   C in that currency (charges less credit balances, whatever kinds and brackets are shown).
// - Order: by client, currency, date, type and number; report type 2 by salesperson first; report
//   type 3 and the summary (@Exporta 'A') give one row per client and currency.

#include "server/Guardado.h"
#include "server/Procedimientos.h"
#include "server/Sesion.h"

#include <QDate>
#include <QHash>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace servidor {

namespace {

constexpr int Tramos = 5;   // A0, A30, A60, A90, A120

// The choices of one run, read and checked from the parameters.
struct Opciones {
    QString corte;           // C, "yyyy-MM-dd"
    QString despuesCorte;    // C + 1 day
    qint64 diaCorte = 0;     // C as a Julian day
    QString inicial, final_;
    QString moneda;          // empty: every currency
    bool cargos = false, creditos = false;
    bool juridico = false;
    int interno = 1;
    std::array<bool, Tramos> tramos{};
    QChar salida;            // 'S', 'E' or 'A'
    int tipo = 1;
};

qint64 Entero(const Parametros& p, const char* nombre, qint64 desde, qint64 hasta)
{
    const QString n = QString::fromLatin1(nombre);
    const qint64 v = p.entero(n);
    if (v < desde || v > hasta)
        throw ErrorServidor(QStringLiteral("El valor '%1' del parámetro @%2 no es válido: va de %3 a %4")
                                .arg(p.texto(n).trimmed(), n)
                                .arg(desde)
                                .arg(hasta));
    return v;
}

Opciones LeerOpciones(const Parametros& p)
{
    Opciones o;
    o.corte = p.fecha(QStringLiteral("FECHA"));
    if (o.corte.isEmpty())
        throw ErrorServidor(QStringLiteral("Falta la fecha de corte (@FECHA)"));
    const QDate corte = QDate::fromString(o.corte, QStringLiteral("yyyy-MM-dd"));
    o.diaCorte = corte.toJulianDay();
    o.despuesCorte = corte.addDays(1).toString(QStringLiteral("yyyy-MM-dd"));
    o.inicial = p.texto(QStringLiteral("CLIENTE_INICIAL")).trimmed();
    o.final_ = p.texto(QStringLiteral("CLIENTE_FINAL")).trimmed();
    o.moneda = p.texto(QStringLiteral("MONEDA")).trimmed();
    if (o.moneda.isEmpty())
        throw ErrorServidor(QStringLiteral("Falta la moneda (@MONEDA): un código de moneda, o 00000 para todas"));
    if (o.moneda == QLatin1String("00000"))
        o.moneda.clear();
    const qint64 reporte = Entero(p, "REPORTE", 0, 3);
    o.cargos = reporte & 1;
    o.creditos = reporte & 2;
    o.juridico = Entero(p, "JURIDICO", 0, 1) == 1;
    const QString seleccion = p.texto(QStringLiteral("OPSELECT")).trimmed();
    if (seleccion.compare(QLatin1String("C"), Qt::CaseInsensitive) != 0)
        throw ErrorServidor(QStringLiteral("La selección @OPSELECT='%1' no existe: los clientes se eligen por código ('C')").arg(seleccion));
    const char* const tramos[Tramos] = {"D0", "D30", "D60", "D90", "D120"};
    for (int i = 0; i < Tramos; ++i)
        o.tramos[i] = Entero(p, tramos[i], 0, 1) == 1;
    const QString salida = p.texto(QStringLiteral("Exporta")).trimmed().toUpper();
    if (salida != QLatin1String("S") && salida != QLatin1String("E") && salida != QLatin1String("A"))
        throw ErrorServidor(QStringLiteral("La salida @Exporta='%1' no existe: 'S' informe, 'E' exportación, 'A' resumen")
                                .arg(p.texto(QStringLiteral("Exporta")).trimmed()));
    o.salida = salida.front();
    o.tipo = int(Entero(p, "TipoReporte", 1, 3));
    o.interno = int(Entero(p, "Interno", 1, 3));
    return o;
}

// The codes of the ledger compare without regard to letter case.
QString Clave(const QVariant& v) { return v.toString().trimmed().toUpper(); }

struct Cliente {
    QVariant codigo, nombre, dias, limite, idVendedor, vendedor;
    bool juridico = false, interno = false;
    QString clave;   // the code, for the order
    int orden = 0;
    int ordenVendedor = 0;
};

// A document on the ledger at C, with what was applied up to C.
struct Documento {
    int cliente = 0;
    int moneda = 0;
    int serie = 0;
    bool credito = false;
    qint64 numero = 0;
    qint64 fecha = 0, vence = 0;     // Julian days
    qint64 valor = 0, aplicado = 0, postfechado = 0;   // cents
    QVariant vSerie, vNumero;
};

// Small numbers for the codes that repeat (series, currencies), by code without regard to case;
// the code as first written is kept for the output.
class Codigos {
public:
    int id(const QVariant& valor)
    {
        const QString texto = valor.toString();
        const auto exacto = porTexto_.constFind(texto);
        if (exacto != porTexto_.cend())
            return *exacto;
        const QString clave = texto.trimmed().toUpper();
        auto it = porClave_.constFind(clave);
        int n;
        if (it == porClave_.cend()) {
            n = int(claves_.size());
            porClave_.insert(clave, n);
            claves_ << clave;
            valores_ << valor;
        } else {
            n = *it;
        }
        porTexto_.insert(texto, n);
        return n;
    }
    int buscar(const QVariant& valor) const
    {
        const auto exacto = porTexto_.constFind(valor.toString());
        if (exacto != porTexto_.cend())
            return *exacto;
        return porClave_.value(Clave(valor), -1);
    }
    const QVariant& valor(int id) const { return valores_[id]; }
    const QString& clave(int id) const { return claves_[id]; }
    int cuantos() const { return int(claves_.size()); }
    // Each code's place in code order.
    std::vector<int> orden() const
    {
        std::vector<int> ids(claves_.size());
        for (int i = 0; i < int(ids.size()); ++i)
            ids[i] = i;
        std::sort(ids.begin(), ids.end(), [&](int a, int b) { return claves_[a] < claves_[b]; });
        std::vector<int> lugar(ids.size());
        for (int i = 0; i < int(ids.size()); ++i)
            lugar[ids[i]] = i;
        return lugar;
    }

private:
    QHash<QString, int> porTexto_;
    QHash<QString, int> porClave_;
    QStringList claves_;
    QList<QVariant> valores_;
};

// A date read as its digits, "yyyyMMdd" (see LeerLibro), as a Julian day; 0 when it is none.
qint64 Dia(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date().toJulianDay();
    const QString t = v.toString();
    if (t.size() < 8 || (t.size() > 8 && t[8] != QLatin1Char(' ') && t[8] != QLatin1Char('T')))
        return 0;
    int n[3] = {0, 0, 0};
    const int largo[3] = {4, 2, 2};
    for (int parte = 0, k = 0; parte < 3; ++parte)
        for (int i = 0; i < largo[parte]; ++i, ++k) {
            const QChar c = t[k];
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return 0;
            n[parte] = n[parte] * 10 + (c.unicode() - '0');
        }
    const QDate d(n[0], n[1], n[2]);
    return d.isValid() ? d.toJulianDay() : 0;
}

// The report's dates, one value per day shown.
class Fechas {
public:
    const QVariant& de(qint64 dia)
    {
        auto it = valores_.find(dia);
        if (it == valores_.end())
            it = valores_.insert(dia, QVariant(QDateTime(QDate::fromJulianDay(dia), QTime(0, 0))));
        return *it;
    }

private:
    QHash<qint64, QVariant> valores_;
};

// Cents as the amount a row shows.
QVariant Importe(qint64 centavos) { return Monto(centavos); }

// The selection's filters on the documents of the ledger at C, with their values after
// `valores`; `porCliente`: the client range too. The date is compared as its text so that no
// engine walks the index by date, which would cost more than reading the whole table for a
// recent cut-off; a selection of few clients goes through the index by client instead.
QString FiltroDocumentos(const Opciones& o, bool porCliente, QVariantList& valores)
{
    QString sql = QStringLiteral(" CAST(d.Fecha AS TEXT) <= ? AND (d.Estado <> 'N' OR d.FechaAnula >= ?)");
    valores << o.corte << o.despuesCorte;
    if (!o.moneda.isEmpty()) {
        sql += QStringLiteral(" AND d.IdMoneda = ?");
        valores << o.moneda;
    }
    if (porCliente && !o.inicial.isEmpty()) {
        sql += QStringLiteral(" AND d.IdCliente >= ?");
        valores << o.inicial;
    }
    if (porCliente && !o.final_.isEmpty()) {
        sql += QStringLiteral(" AND d.IdCliente <= ?");
        valores << o.final_;
    }
    return sql;
}

struct Libro {
    std::vector<Cliente> clientes;
    std::vector<Documento> documentos;
    Codigos series, monedas;
};

// Each client's place in `Libro::clientes`, by code without regard to case; -1 for a client the
// selection leaves out.
class IndiceClientes {
public:
    explicit IndiceClientes(const Opciones& o) : inicial_(o.inicial.toUpper()), final_(o.final_.toUpper()) {}

    bool enRango(const QString& clave) const
    {
        return (inicial_.isEmpty() || clave >= inicial_) && (final_.isEmpty() || clave <= final_);
    }
    void agregar(const QString& texto, const QString& clave, int lugar)
    {
        porClave_.insert(clave, lugar);
        porTexto_.insert(texto, lugar);
    }
    // The place of a client's code as a document writes it; `ausente` when unknown.
    int buscar(const QString& texto, const QString** clave, QString& espacio, int ausente) const
    {
        const auto exacto = porTexto_.constFind(texto);
        if (exacto != porTexto_.cend())
            return *exacto;
        espacio = texto.trimmed().toUpper();
        *clave = &espacio;
        return porClave_.value(espacio, ausente);
    }

private:
    QString inicial_, final_;
    QHash<QString, int> porClave_;
    QHash<QString, int> porTexto_;
};

// Every client with its salesperson; those out of the range or the filters marked -1. Answers
// how many of the clients are in the range, and in `total` how many there are.
int LeerClientes(Sesion& s, const Opciones& o, Libro& l, IndiceClientes& indice, int* total)
{
    QHash<QString, QString> vendedores;
    const Tabla v = s.consulta(QStringLiteral("SELECT IdVendedor, Nombre FROM emp.VENDEDORES"));
    for (const auto& f : v.filas)
        vendedores.insert(Clave(f[0]), f[1].toString());
    const Tabla t = s.consulta(QStringLiteral("SELECT CODIGO, NOMBRE, DIAS, LIMITE, IDVENDEDOR, JURIDICO, INTERNO FROM sis.CLIENTES"));
    *total = int(t.filas.size());
    const QVariant sinVendedor(QStringLiteral("SIN VENDEDOR"));
    const QVariant vacio(QString{});
    int enRango = 0;
    for (const auto& f : t.filas) {
        Cliente c;
        c.codigo = f[0];
        c.clave = Clave(f[0]);
        if (!indice.enRango(c.clave)) {
            indice.agregar(f[0].toString(), c.clave, -1);
            continue;
        }
        ++enRango;
        c.nombre = f[1].isValid() ? f[1] : vacio;
        c.dias = qlonglong(f[2].toLongLong());
        c.limite = Importe(CentavosGuardados(f[3]));
        // A salesperson code missing from the salespeople is a client without one.
        const QString vendedor = f[4].toString().trimmed();
        const auto nombreVendedor = vendedores.constFind(vendedor.toUpper());
        if (vendedor.isEmpty() || nombreVendedor == vendedores.cend()) {
            c.idVendedor = vacio;
            c.vendedor = sinVendedor;
        } else {
            c.idVendedor = f[4];
            c.vendedor = *nombreVendedor;
        }
        c.juridico = f[5].toLongLong() != 0 || f[5].toBool();
        c.interno = f[6].toLongLong() != 0 || f[6].toBool();
        const bool entra = (!o.juridico || c.juridico) && (o.interno == 1 || (o.interno == 2) == c.interno);
        indice.agregar(f[0].toString(), c.clave, entra ? int(l.clientes.size()) : -1);
        if (entra)
            l.clientes.push_back(std::move(c));
    }
    return enRango;
}

// The documents by series and number: for each series a table over its numbers when they are
// close together, as invoice and receipt numbers are, else a hash.
class IndiceDocumentos {
public:
    void construir(const std::vector<Documento>& docs, int series)
    {
        std::vector<qint64> menor(series, std::numeric_limits<qint64>::max()), mayor(series, std::numeric_limits<qint64>::min());
        std::vector<qint64> cuantos(series, 0);
        for (const Documento& d : docs) {
            menor[d.serie] = std::min(menor[d.serie], d.numero);
            mayor[d.serie] = std::max(mayor[d.serie], d.numero);
            ++cuantos[d.serie];
        }
        series_.assign(series, {});
        for (int i = 0; i < series; ++i)
            if (cuantos[i] > 0 && mayor[i] - menor[i] < 4 * cuantos[i] + 1024) {
                series_[i].desde = menor[i];
                series_[i].lugares.assign(std::size_t(mayor[i] - menor[i] + 1), -1);
            }
        for (int i = 0; i < int(docs.size()); ++i) {
            Serie& serie = series_[docs[i].serie];
            if (serie.lugares.empty())
                serie.disperso.insert(docs[i].numero, i);
            else
                serie.lugares[std::size_t(docs[i].numero - serie.desde)] = i;
        }
    }
    int buscar(int serie, qint64 numero) const
    {
        const Serie& s = series_[serie];
        if (s.lugares.empty())
            return s.disperso.value(numero, -1);
        const qint64 i = numero - s.desde;
        return i >= 0 && i < qint64(s.lugares.size()) ? s.lugares[std::size_t(i)] : -1;
    }

private:
    struct Serie {
        qint64 desde = 0;
        std::vector<int> lugares;
        QHash<qint64, int> disperso;
    };
    std::vector<Serie> series_;
};

// The ledger at C of the selection: its documents and what was applied to each up to C.
Libro LeerLibro(Sesion& s, const Opciones& o)
{
    Libro l;
    IndiceClientes clientes(o);
    int total = 0;
    const int enRango = LeerClientes(s, o, l, clientes, &total);
    // A range of few of the clients reads their documents through the index by client; a wide
    // one reads the whole table, which costs less, and leaves the clients out of range here.
    const bool pocos = enRango * 4 < total;

    // The dates come as their digits: read as dates, each would cost a date-and-time value of
    // its own, where the report needs one per day.
    QVariantList valores;
    const Tabla t = s.consulta(QStringLiteral("SELECT d.CXC_Transaccion, d.Numero, d.Tipo, d.IdCliente, d.IdMoneda, "
                                              "REPLACE(CAST(d.Fecha AS TEXT), '-', '') AS Fecha, REPLACE(CAST(d.Vence AS TEXT), '-', '') AS Vence, "
                                              "d.Valor, d.Postfechado FROM emp.CXC_DOCUMENTOS d WHERE") +
                                   FiltroDocumentos(o, pocos, valores),
                               valores);
    l.documentos.reserve(t.filas.size());
    QString espacio;
    for (const auto& f : t.filas) {
        const QString codigo = f[3].toString();
        const QString* clave = nullptr;
        constexpr int Desconocido = -2;
        int cliente = clientes.buscar(codigo, &clave, espacio, Desconocido);
        if (cliente == Desconocido) {
            // Not in the client list: an ordinary client without name, unless the filters ask
            // for legal or internal accounts.
            const QString k = *clave;
            cliente = -1;
            if (clientes.enRango(k) && !o.juridico && o.interno != 2) {
                Cliente c;
                c.codigo = f[3];
                c.clave = k;
                c.nombre = QString();
                c.dias = qlonglong(0);
                c.limite = 0.0;
                c.idVendedor = QString();
                c.vendedor = QStringLiteral("SIN VENDEDOR");
                cliente = int(l.clientes.size());
                l.clientes.push_back(std::move(c));
            }
            clientes.agregar(codigo, k, cliente);
        }
        if (cliente < 0)
            continue;
        Documento d;
        d.cliente = cliente;
        d.vSerie = f[0];
        d.serie = l.series.id(f[0]);
        d.vNumero = f[1];
        d.numero = f[1].toLongLong();
        d.credito = f[2].toString().compare(QLatin1String("A"), Qt::CaseInsensitive) == 0;
        d.moneda = l.monedas.id(f[4]);
        d.fecha = Dia(f[5]);
        // A credit falls due on its own date.
        d.vence = d.credito ? d.fecha : Dia(f[6]);
        if (d.fecha == 0 || d.vence == 0)
            throw ErrorServidor(QStringLiteral("El documento %1-%2 tiene una fecha que no es una fecha: %3, %4")
                                    .arg(f[0].toString(), f[1].toString(), f[5].toString(), f[6].toString()));
        d.valor = CentavosGuardados(f[7]);
        d.postfechado = d.credito ? 0 : CentavosGuardados(f[8]);
        l.documentos.push_back(std::move(d));
    }
    if (l.documentos.empty())
        return l;
    IndiceDocumentos indice;
    indice.construir(l.documentos, l.series.cuantos());

    // The applications up to C, and those removed after C; each counts when both its documents
    // are on the ledger at C.
    const auto documento = [&](const QVariant& serie, const QVariant& numero) -> Documento* {
        const int id = l.series.buscar(serie);
        if (id < 0)
            return nullptr;
        const int i = indice.buscar(id, numero.toLongLong());
        return i < 0 ? nullptr : &l.documentos[i];
    };
    const auto aplicar = [&](const Tabla& a) {
        for (const auto& f : a.filas) {
            Documento* credito = documento(f[0], f[1]);
            Documento* cargo = credito ? documento(f[2], f[3]) : nullptr;
            if (!cargo)
                continue;
            const qint64 valor = CentavosGuardados(f[4]);
            if (credito->credito)
                credito->aplicado += valor;
            if (!cargo->credito)
                cargo->aplicado += valor;
        }
    };
    const QString columnas = QStringLiteral("SELECT a.CXC_Transaccion, a.Numero, a.CXC_Transaccion_Abo, a.Numero_Abo, a.Valor");
    if (pocos) {
        // Through the selection's documents: the charges' applications, and the removed
        // applications of its credits (both ends of an application are the same client's).
        QVariantList v1{o.corte};
        const QString f1 = FiltroDocumentos(o, true, v1);
        aplicar(s.consulta(columnas +
                               QStringLiteral(" FROM emp.CXC_DOCUMENTOS d JOIN emp.CXC_ABONOS a ON a.CXC_Transaccion_Abo = d.CXC_Transaccion "
                                              "AND a.Numero_Abo = d.Numero WHERE a.Fecha <= ? AND d.Tipo = 'C' AND") +
                               f1,
                           v1));
        QVariantList v2{o.corte, o.despuesCorte};
        const QString f2 = FiltroDocumentos(o, true, v2);
        aplicar(s.consulta(columnas +
                               QStringLiteral(" FROM emp.CXC_DOCUMENTOS d JOIN emp.CXC_ABONOS_ELIMINADOS a ON a.CXC_Transaccion = d.CXC_Transaccion "
                                              "AND a.Numero = d.Numero WHERE a.Fecha <= ? AND a.FechaElimina >= ? AND d.Tipo = 'A' AND") +
                               f2,
                           v2));
    } else {
        aplicar(s.consulta(columnas + QStringLiteral(" FROM emp.CXC_ABONOS a WHERE a.Fecha <= ?"), {o.corte}));
        aplicar(s.consulta(columnas + QStringLiteral(" FROM emp.CXC_ABONOS_ELIMINADOS a WHERE a.Fecha <= ? AND a.FechaElimina >= ?"),
                           {o.corte, o.despuesCorte}));
    }
    return l;
}

// One row of the report: a document with a balance at C, in its bracket.
struct Fila {
    int documento;
    qint64 saldo;   // cents, negative for a credit
    qint64 dd, de, dv;
    int tramo;
};

int Tramo(qint64 dv)
{
    if (dv <= 0)
        return 0;
    if (dv <= 30)
        return 1;
    if (dv <= 60)
        return 2;
    if (dv <= 90)
        return 3;
    return 4;
}

const QStringList& ColumnasInforme()
{
    static const QStringList c{"CLIENTE", "NOMBRE", "DIAS", "LIMITE", "IDVENDEDOR", "VENDEDOR", "MONEDA", "CXC_TRANSACCION",
                               "DESCRIPCION", "NUMERO", "FECHA", "VENCE", "DD", "DE", "DV", "POSTFE", "SALDO", "A0", "A30", "A60",
                               "A90", "A120", "REPORTDATE"};
    return c;
}

const QStringList& ColumnasExportacion()
{
    static const QStringList c{"CLIENTE", "NOMBRE", "DIAS", "LIMITE", "IDVENDEDOR", "VENDEDOR", "MONEDA", "CXC_TRANSACCION",
                               "DESCRIPCION", "NUMERO", "FECHA", "VENCE", "DD", "DE", "DV", "VALOR", "ABONADO", "POSTFE", "SALDO",
                               "A0", "A30", "A60", "A90", "A120", "VENCIDO", "SALDO_BASE", "VENCIDO_BASE", "DISPONIBLE"};
    return c;
}

const QStringList& ColumnasResumen()
{
    static const QStringList c{"CLIENTE", "NOMBRE", "IDVENDEDOR", "VENDEDOR", "MONEDA", "LIMITE", "SALDO", "A0", "A30", "A60", "A90", "A120"};
    return c;
}

// zevAntiguedad.
Tabla Antiguedad(Sesion& s, const Parametros& p)
{
    const Opciones o = LeerOpciones(p);
    const bool resumen = o.salida == QLatin1Char('A') || o.tipo == 3;
    Tabla t;
    t.columnas = resumen ? ColumnasResumen() : o.salida == QLatin1Char('E') ? ColumnasExportacion() : ColumnasInforme();
    const bool algunTramo = std::find(o.tramos.begin(), o.tramos.end(), true) != o.tramos.end();
    if (!(o.cargos || o.creditos) || !algunTramo)
        return t;

    Libro l = LeerLibro(s, o);
    const std::vector<Documento>& docs = l.documentos;

    // The rows, and what each client owed at C in each currency.
    std::vector<Fila> filas;
    filas.reserve(docs.size());
    QHash<qint64, qint64> debe;   // client and currency → cents
    const bool exportacion = o.salida == QLatin1Char('E') && !resumen;
    for (int i = 0; i < int(docs.size()); ++i) {
        const Documento& d = docs[i];
        const qint64 pendiente = d.valor - d.aplicado;
        if (pendiente <= 0)
            continue;
        const qint64 saldo = d.credito ? -pendiente : pendiente;
        if (exportacion)
            debe[(qint64(d.cliente) << 32) | d.moneda] += saldo;
        if (d.credito ? !o.creditos : !o.cargos)
            continue;
        const qint64 dv = std::max<qint64>(0, o.diaCorte - d.vence);
        const int tramo = Tramo(dv);
        if (!o.tramos[tramo])
            continue;
        filas.push_back({i, saldo, o.diaCorte - d.fecha, d.vence - d.fecha, dv, tramo});
    }

    // The order: salesperson (type 2), client, currency, date, type, number.
    std::vector<Cliente>& clientes = l.clientes;
    {
        std::vector<int> ids(clientes.size());
        for (int i = 0; i < int(ids.size()); ++i)
            ids[i] = i;
        std::sort(ids.begin(), ids.end(), [&](int a, int b) { return clientes[a].clave < clientes[b].clave; });
        for (int i = 0; i < int(ids.size()); ++i)
            clientes[ids[i]].orden = i;
        std::stable_sort(ids.begin(), ids.end(), [&](int a, int b) {
            return Clave(clientes[a].idVendedor) < Clave(clientes[b].idVendedor);
        });
        for (int i = 0, lugar = 0; i < int(ids.size()); ++i) {
            if (i > 0 && Clave(clientes[ids[i]].idVendedor) != Clave(clientes[ids[i - 1]].idVendedor))
                ++lugar;
            clientes[ids[i]].ordenVendedor = lugar;
        }
    }
    const std::vector<int> ordenMoneda = l.monedas.orden();
    const std::vector<int> ordenSerie = l.series.orden();
    const bool porVendedor = o.tipo == 2 && !resumen;
    std::sort(filas.begin(), filas.end(), [&](const Fila& x, const Fila& y) {
        const Documento& a = docs[x.documento];
        const Documento& b = docs[y.documento];
        const Cliente& ca = clientes[a.cliente];
        const Cliente& cb = clientes[b.cliente];
        if (porVendedor && ca.ordenVendedor != cb.ordenVendedor)
            return ca.ordenVendedor < cb.ordenVendedor;
        if (ca.orden != cb.orden)
            return ca.orden < cb.orden;
        if (a.moneda != b.moneda)
            return ordenMoneda[a.moneda] < ordenMoneda[b.moneda];
        if (a.fecha != b.fecha)
            return a.fecha < b.fecha;
        if (a.serie != b.serie)
            return ordenSerie[a.serie] < ordenSerie[b.serie];
        return a.numero < b.numero;
    });

    if (resumen) {
        // One row per client and currency, in the order of the rows.
        for (std::size_t i = 0; i < filas.size();) {
            const Documento& primero = docs[filas[i].documento];
            const Cliente& c = clientes[primero.cliente];
            qint64 saldo = 0;
            std::array<qint64, Tramos> tramos{};
            std::size_t j = i;
            for (; j < filas.size(); ++j) {
                const Documento& d = docs[filas[j].documento];
                if (d.cliente != primero.cliente || d.moneda != primero.moneda)
                    break;
                saldo += filas[j].saldo;
                tramos[filas[j].tramo] += filas[j].saldo;
            }
            t.filas << QVector<QVariant>{c.codigo, c.nombre, c.idVendedor, c.vendedor, l.monedas.valor(primero.moneda), c.limite,
                                         Importe(saldo), Importe(tramos[0]), Importe(tramos[1]), Importe(tramos[2]),
                                         Importe(tramos[3]), Importe(tramos[4])};
            i = j;
        }
        return t;
    }

    // The transaction types' descriptions, the currencies' rates.
    QHash<QString, QVariant> descripciones;
    for (const auto& f : s.consulta(QStringLiteral("SELECT CODIGO, DESCRIPCION FROM sis.CXC_TRANSACCIONES")).filas)
        descripciones.insert(Clave(f[0]), f[1]);
    std::vector<QVariant> descripcion(l.series.cuantos());
    for (int i = 0; i < l.series.cuantos(); ++i)
        descripcion[i] = descripciones.value(l.series.clave(i), l.series.valor(i));
    std::vector<double> tasa(l.monedas.cuantos(), 1.0);
    if (exportacion) {
        for (const auto& f : s.consulta(QStringLiteral("SELECT IdMoneda, Tasa FROM emp.Monedas")).filas) {
            const int id = l.monedas.buscar(f[0]);
            if (id >= 0)
                tasa[id] = f[1].toDouble();
        }
    }

    Fechas fechas;
    const QVariant ahora(LeerFechaIso(Sesion::Ahora()));
    const QVariant cero(0.0);
    const int columnas = int(t.columnas.size());
    t.filas.reserve(qsizetype(filas.size()));
    for (const Fila& f : filas) {
        const Documento& d = docs[f.documento];
        const Cliente& c = clientes[d.cliente];
        QVector<QVariant> r;
        r.reserve(columnas);
        r << c.codigo << c.nombre << c.dias << c.limite << c.idVendedor << c.vendedor << l.monedas.valor(d.moneda) << d.vSerie
          << descripcion[d.serie] << d.vNumero << fechas.de(d.fecha) << fechas.de(d.vence) << qlonglong(f.dd) << qlonglong(f.de) << qlonglong(f.dv);
        if (exportacion)
            r << Importe(d.credito ? -d.valor : d.valor) << Importe(d.credito ? -d.aplicado : d.aplicado);
        r << Importe(d.postfechado) << Importe(f.saldo);
        for (int k = 0; k < Tramos; ++k)
            r << (k == f.tramo ? Importe(f.saldo) : cero);
        if (exportacion) {
            const qint64 vencido = f.tramo > 0 ? f.saldo : 0;
            const double tasaMoneda = tasa[d.moneda];
            r << Importe(vencido) << Importe(std::llround(double(f.saldo) * tasaMoneda))
              << Importe(std::llround(double(vencido) * tasaMoneda))
              << Importe(CentavosGuardados(c.limite) - debe.value((qint64(d.cliente) << 32) | d.moneda));
        } else {
            r << ahora;
        }
        t.filas << std::move(r);
    }
    return t;
}

} // namespace

void RegistrarAntiguedad(Registro& r)
{
    r.procedimiento("zevAntiguedad")
        .lee(SinOpcion,
             {"FECHA", "CLIENTE_INICIAL", "CLIENTE_FINAL", "MONEDA", "REPORTE", "JURIDICO", "OPSELECT", "D0", "D30", "D60", "D90",
              "D120", "Exporta", "TipoReporte", "Interno"},
             Antiguedad);
}

} // namespace servidor
