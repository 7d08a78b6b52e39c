/*
 * Builds the receivable reports without any window, each from an options struct. The struct gives
 * the command text, which goes into a layout's dcRepo with the application's connection string.
 * Labels are then filled and FijarComunes adds the header that LeerEncabezado read. Result tables
 * (TablaDatos) become workbook sheets through HojaDeGrilla, with a FormaLibro built per report, or
 * through HojaDetalle and ResumenAntiguedad. For the printed aging, PartesPorCliente splits the
 * client range into growing parts so the first page comes early.
 */
#include "layouts/InformesCxC.h"

#include "app/AppState.h"
#include "data/ComandoSql.h"
#include "data/Formato.h"
#include "data/Rutinas.h"
#include "layouts/Logotipo.h"
#include "layouts/arRecibos.h"
#include "layouts/arRep_Antiguedad.h"
#include "layouts/arRep_ECta.h"
#include "layouts/arRep_ExtractoBancario.h"
#include "data/ExtractoBancario.h"
#include "layouts/motor/Informe.h"

#include <algorithm>

namespace InformesCxC {

namespace {

// The amount pattern shared by the aging, statement and receipts workbooks.
const QString FormatoMontos = QStringLiteral("##,##0.00");

// A value as a work grid's cell shows it through its column's format.
QString TextoCelda(const FormatoPreparado& formato, const QVariant& valor)
{
    // A null or invalid value becomes an empty text, so an absent cell and a NULL from the server
    // both show blank.
    if (valor.isNull() || !valor.isValid())
        return QString();
    // With no pattern the value's type decides: strings as they are, 64-bit integers in decimal,
    // doubles through NumeroPlano, and anything else through QVariant's own text.
    if (formato.patron().isEmpty()) {
        switch (valor.typeId()) {
        case QMetaType::QString: return valor.toString();
        case QMetaType::LongLong: return QString::number(valor.toLongLong());
        case QMetaType::Double: return NumeroPlano(valor.toDouble());
        default: return valor.toString();
        }
    }
    // Only when the column has a pattern does the prepared format render the value.
    return formato.texto(valor);
}

// For 5 March 2024 to 31 March 2024 this gives "DEL: 05-03-2024 AL: 31-03-2024".
QString Rangos(const QDate& inicial, const QDate& final_)
{
    return QStringLiteral("DEL: ") + TextoMascara(inicial) + QStringLiteral(" AL: ") + TextoMascara(final_);
}

} // namespace

void FijarComunes(Motor::Informe& informe, const Encabezado& e)
{
    informe.fijarTexto(QStringLiteral("NomCorp"), e.empresa);
    informe.fijarTexto(QStringLiteral("lUsuario"), e.usuario);
    informe.fijarImagen(QStringLiteral("LogCorp"), e.logo);
}

// Both the company row and the date come from the server, so the report's date is the server's and
// not the machine's.
Encabezado LeerEncabezado(const QString& usuario)
{
    Encabezado e;
    e.usuario = usuario;
    Resultado r = DbGateway::AbrirEstatico(QStringLiteral("SELECT * FROM SYSDATA"));
    e.empresa = r.texto(QStringLiteral("NOMCORP"));
    const int indice = int(r.entero(QStringLiteral("LOGO_INDEX")));
    // A NULL LOGO passes an empty byte array, leaving LogoEmpresa to choose by the index alone.
    e.logo = LogoEmpresa(indice, r.esNulo(QStringLiteral("LOGO")) ? QByteArray() : r.valor(QStringLiteral("LOGO")).toByteArray());
    // The static result is closed before the second command runs on the same gateway.
    r.cerrar();
    e.ahora = DbGateway::Ejecutar(QStringLiteral("SELECT GETDATE() AS FECHA")).fechaHora(QStringLiteral("FECHA"));
    return e;
}

// Grid column 0 is the fixed column, so result column i lands in grid column i+1 and takes format
// i+1. With 3 result columns, n is 4 and the headers are "", then the three names. A column absent
// from forma.formatos gets an empty pattern and is shown by its type.
TablaHoja HojaDeGrilla(const TablaDatos& datos, const FormaLibro& forma)
{
    TablaHoja t;
    const int n = int(datos.columnas.size()) + 1;
    t.encabezados << QString();
    for (const QString& c : datos.columnas)
        t.encabezados << c;
    std::vector<FormatoPreparado> formatos;
    formatos.reserve(size_t(n));
    for (int c = 0; c < n; ++c) {
        formatos.emplace_back(forma.formatos.value(c));
        t.setFormato(c, forma.formatos.value(c));
        t.setOculta(c, forma.ocultas.contains(c));
    }
    t.filas.reserve(datos.filas.size());
    for (const auto& origen : datos.filas) {
        // Every cell starts as an empty string, so column 0 and the missing cells of a short row
        // are blank texts, not nulls.
        QVector<QVariant> fila(n, QVariant(QString()));
        // A row longer than the header is cut to the header's width.
        const int m = int(std::min<qsizetype>(origen.size(), n - 1));
        for (int i = 0; i < m; ++i)
            fila[i + 1] = TextoCelda(formatos[size_t(i + 1)], origen[i]);
        t.filas.append(std::move(fila));
    }
    return t;
}

QString TextoMascara(const QDate& fecha) { return fecha.toString(QStringLiteral("dd-MM-yyyy")); }

// ---- Aging

int OpcionesAntiguedad::saldos() const { return (saldoVigente ? 1 : 0) + (saldosAFavor ? 2 : 0); }

QString OpcionesAntiguedad::comando(const QString& exporta) const
{
    // The date goes into the head of the command; each later call appends a named parameter after
    // a comma.
    ComandoSql c(QStringLiteral("EXEC zevAntiguedad @FECHA=") + Sql::Fecha(corte), QStringLiteral(","));
    c.texto("CLIENTE_INICIAL", clienteInicial)
        .texto("CLIENTE_FINAL", clienteFinal)
        .texto("MONEDA", moneda)
        .numero("REPORTE", saldos())
        .numero("JURIDICO", juridico ? 1 : 0)
        .texto("OPSELECT", QStringLiteral("C"))
        .numero("D0", d0 ? 1 : 0)
        .numero("D30", d30 ? 1 : 0)
        .numero("D60", d60 ? 1 : 0)
        .numero("D90", d90 ? 1 : 0)
        .numero("D120", d120 ? 1 : 0)
        .texto("Exporta", exporta)
        .numero("TipoReporte", tipo)
        .numero("Interno", interno);
    return c;
}

// Answers an empty function for type 2, so that report is read whole.
std::function<QList<Motor::ParteDatos>()> OpcionesAntiguedad::partes(const QString& cadenaConexion) const
{
    if (tipo == 2)
        return {};
    // The options are copied by value so the function stays usable after this object is gone; it
    // is only called when the report reads its rows.
    const OpcionesAntiguedad o = *this;
    return [o, cadenaConexion] {
        return PartesPorCliente(cadenaConexion, o.clienteInicial, o.clienteFinal, QStringLiteral("CLIENTE"),
                                [o](const QString& desde, const QString& hasta) {
                                    OpcionesAntiguedad parte = o;
                                    parte.clienteInicial = desde;
                                    parte.clienteFinal = hasta;
                                    // Every part is read with the printed output "S", whatever the
                                    // caller's command used.
                                    return parte.comando(QStringLiteral("S"));
                                });
    };
}

// With 1000 clients in range the parts hold 20, 60 and 180 clients, then 740. At the fourth part,
// 540 × 4 ≥ 1000, so that part takes the rest. With 200 clients they hold 20 and then 180, because
// 60 × 4 ≥ 200.
QList<Motor::ParteDatos> PartesPorCliente(const QString& cadenaConexion, const QString& inicial, const QString& final_,
                                          const QString& columna,
                                          const std::function<QString(const QString&, const QString&)>& comando)
{
    // The first part's few clients show their page at once. The server reads a part of few
    // clients through its index by client, which costs more a client than reading the whole
    // ledger once: the parts grow threefold, and the one that would take a quarter of the
    // clients or more takes all that are left, read in one pass.
    constexpr int Primera = 20;
    // Fewer than 80 clients in the range gives no parts, and the report is read in one command.
    constexpr int Minimo = 4 * Primera;
    // The bounds are trimmed and upper-cased only for the comparisons below; the first and last
    // commands still get the caller's own texts.
    const QString desde = inicial.trimmed().toUpper();
    const QString hasta = final_.trimmed().toUpper();
    const QSharedPointer<const TablaDatos> t =
        DbGateway::Consultar(cadenaConexion, QStringLiteral("SELECT CODIGO FROM SISTEMA_ZEV.dbo.CLIENTES ORDER BY CODIGO"));
    if (!t || t->columnas.isEmpty())
        return {};
    QStringList codigos;
    codigos.reserve(t->filas.size());
    for (const auto& fila : t->filas) {
        const QString codigo = fila.value(0).toString();
        if (codigo.isEmpty())
            continue;
        // The check covers every code in the table, not just those in range, and one odd code
        // drops the parting altogether.
        for (const QChar c : codigo)
            if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))))
                return {};
        if ((desde.isEmpty() || codigo >= desde) && (hasta.isEmpty() || codigo <= hasta))
            codigos << codigo;
    }
    // Sorting and removing duplicates make each code's index a stable cut point between parts.
    std::sort(codigos.begin(), codigos.end());
    codigos.erase(std::unique(codigos.begin(), codigos.end()), codigos.end());
    if (codigos.size() < Minimo)
        return {};
    QList<Motor::ParteDatos> partes;
    int tamano = Primera;
    for (qsizetype i = 0; i < codigos.size();) {
        // The test compares against the total count, not against what is left; once the size
        // reaches a quarter of the total, this part ends the list.
        const qsizetype siguiente = tamano * 4 >= codigos.size() ? codigos.size() : i + tamano;
        const bool primera = partes.isEmpty();
        const bool ultima = siguiente >= codigos.size();
        Motor::ParteDatos p;
        // The first part keeps the caller's lower bound, so an empty bound stays open, and the
        // last keeps the upper one. Between parts, the next part's first code is the upper bound
        // of one command and the lower bound of the next.
        p.comando = comando(primera ? inicial : codigos[i], ultima ? final_ : codigos[siguiente]);
        p.columna = columna;
        // desde and hasta are empty at the open ends and otherwise name the codes where
        // neighbouring parts meet.
        p.desde = primera ? QString() : codigos[i];
        p.hasta = ultima ? QString() : codigos[siguiente];
        // The weight is the number of clients in the part: 20 for the first.
        p.peso = int(siguiente - i);
        partes << p;
        i = siguiente;
        tamano *= 3;
    }
    return partes;
}

QString OpcionesAntiguedad::textoOpciones() const
{
    // Only the current balance and the 30-day box ticked give "Opciones: [Saldo Corriente] [30] ",
    // trailing blank included.
    QString t = QStringLiteral("Opciones: ");
    const QList<QPair<bool, const char*>> marcas = {
        {saldoVigente, "[Saldo Corriente] "}, {saldosAFavor, "[Saldo a Favor] "}, {juridico, "[Juridico] "},
        {d0, "[0] "}, {d30, "[30] "}, {d60, "[60] "}, {d90, "[90] "}, {d120, "[120] "}};
    for (const auto& [marcada, etiqueta] : marcas)
        if (marcada)
            t += QLatin1String(etiqueta);
    return t;
}

QStringList MonedasAntiguedad()
{
    QStringList monedas;
    for (Resultado r = DbGateway::Ejecutar(QStringLiteral("SELECT * FROM SISTEMA_ZEV.dbo.MONEDAS ORDER BY CODIGO")); !r.fin(); r.siguiente())
        monedas << Rellenar(r.textoONulo(QStringLiteral("CODIGO")), 5, QStringLiteral("I")) + QLatin1Char('-') +
                       r.textoONulo(QStringLiteral("MONEDA"));
    // The "every currency" item always comes last, after the server's currencies ordered by code.
    monedas << TodasLasMonedasAntiguedad + QStringLiteral("-TODAS");
    return monedas;
}

QPair<QString, QString> RangoClientes()
{
    Resultado rango = DbGateway::Ejecutar(QStringLiteral("SELECT MIN(CODIGO) INICIAL, MAX(CODIGO) FINAL FROM SISTEMA_ZEV.dbo.CLIENTES"));
    // With no row the pair stays two empty texts.
    if (rango.fin())
        return {};
    return {rango.textoONulo(QStringLiteral("INICIAL")), rango.textoONulo(QStringLiteral("FINAL"))};
}

std::shared_ptr<Motor::Informe> InformeAntiguedad(const OpcionesAntiguedad& o, const Encabezado& e)
{
    // The server's date of the run, as in "05-MAR-2024", used in the grand total and in place of
    // the cut-off for type 2.
    const QString hoy = Formato(e.ahora.date(), QStringLiteral("dd-MMM-yyyy")).toUpper();
    const bool porVendedor = o.tipo == 2;
    std::shared_ptr<Motor::Informe> informe = porVendedor ? arRep_AntiguedadVendedor() : arRep_Antiguedad();
    informe->dcRepo.cadenaConexion = App().CadenaConexion;
    informe->dcRepo.comando = o.comando(QStringLiteral("S"));
    // For type 2 this is an empty function, since partes answers none for the report grouped by
    // salesperson.
    informe->dcRepo.partes = o.partes(informe->dcRepo.cadenaConexion);
    informe->fijarTexto(QStringLiteral("Opciones"), o.textoOpciones());
    informe->fijarTexto(QStringLiteral("lTipo"), QStringLiteral("MONEDA: ") + o.textoMoneda);
    informe->fijarTexto(QStringLiteral("lRangos"),
                        QStringLiteral("AL: ") + (porVendedor ? hoy : Formato(o.corte, QStringLiteral("dd-MMM-yyyy")).toUpper()));
    informe->fijarTexto(QStringLiteral("lTotal"), QStringLiteral("GRAN TOTAL AL ") + hoy);
    FijarComunes(*informe, e);
    return informe;
}

FormaLibro FormaLibroAntiguedad(int columnas)
{
    // Texts (columns 1, 2, 5, 6, 8, 9, 10) as they come, the dates, the credit limit and the
    // amounts.
    FormaLibro f;
    // Every column up to at least 28 first gets an empty pattern, so each has an entry; later
    // inserts replace it for the dates and amounts. With 20 columns, columns 0 to 28 still get
    // one.
    for (int c = 0; c < std::max(columnas, 29); ++c)
        f.formatos.insert(c, QString());
    for (int c : {11, 12})
        f.formatos.insert(c, QStringLiteral("dd-MMM-yyyy"));
    f.formatos.insert(4, FormatoMontos);
    // Columns 4 and 16 to 28 take the amount pattern.
    for (int c = 16; c <= 28; ++c)
        f.formatos.insert(c, FormatoMontos);
    return f;
}

TablaHoja ResumenAntiguedad(const TablaDatos& datos)
{
    // As the grid's block is copied: tab-separated texts, one line per row.
    const FormatoPreparado general;
    QStringList lineas;
    lineas << QStringList(datos.columnas).join(QLatin1Char('\t'));
    for (const auto& fila : datos.filas) {
        QStringList celdas;
        for (int c = 0; c < datos.columnas.size(); ++c)
            celdas << TextoCelda(general, fila.value(c));
        lineas << celdas.join(QLatin1Char('\t'));
    }
    return TablaDeTexto(lineas.join(QLatin1Char('\n')));
}

// ---- Account statement

QString OpcionesEstadoCuenta::comandoImpreso() const
{
    // Both dates go through Sql::Fecha and the currency is always passed, so this command serves
    // one currency only.
    return QStringLiteral("Exec zevGetCxCEstadoCuenta @fInicial=") + Sql::Fecha(inicial) + QStringLiteral(",@fFinal=") +
           Sql::Fecha(final_) + QStringLiteral(",@IdCliente=") + Sql::Texto(cliente) + QStringLiteral(",@IdMoneda=") +
           Sql::Texto(moneda);
}

QString OpcionesEstadoCuenta::comandoLibro() const
{
    // The "every currency" code switches to another procedure and leaves out @IdMoneda.
    const bool todas = moneda == TodasLasMonedasEstado;
    // Here the dates go as quoted texts built from the masked day-month-year text, not through
    // Sql::Fecha.
    QString comando = (todas ? QStringLiteral("Exec zevRepCCEstadoCuenta") : QStringLiteral("Exec zevGetCxCEstadoCuenta")) +
                      QStringLiteral(" @fInicial=") + Sql::Texto(FechaConMes(TextoMascara(inicial))) + QStringLiteral(",@fFinal=") +
                      Sql::Texto(FechaConMes(TextoMascara(final_))) + QStringLiteral(",@IdCliente=") + Sql::Texto(cliente);
    if (!todas)
        comando += QStringLiteral(",@IdMoneda=") + Sql::Texto(moneda);
    return comando;
}

QList<QPair<QString, QString>> Monedas()
{
    QList<QPair<QString, QString>> monedas;
    // No ORDER BY: the list keeps the order in which the server returns the rows.
    for (Resultado r = DbGateway::Ejecutar(QStringLiteral("Select IdMoneda, Descripcion From Monedas")); !r.fin(); r.siguiente())
        monedas.append({r.textoONulo(QStringLiteral("IdMoneda")), r.textoONulo(QStringLiteral("Descripcion"))});
    return monedas;
}

std::shared_ptr<Motor::Informe> InformeEstadoCuenta(const OpcionesEstadoCuenta& o, const Encabezado& e)
{
    std::shared_ptr<Motor::Informe> informe = arRep_ECta();
    informe->dcRepo.cadenaConexion = App().CadenaConexion;
    informe->dcRepo.comando = o.comandoImpreso();
    // The options label is set to an empty text.
    informe->fijarTexto(QStringLiteral("Opciones"), QString());
    informe->fijarTexto(QStringLiteral("lTipo"), QStringLiteral("MONEDA: ") + o.textoMoneda);
    informe->fijarTexto(QStringLiteral("lRangos"), Rangos(o.inicial, o.final_));
    // The report date is the server's time read in LeerEncabezado.
    informe->fijarTexto(QStringLiteral("fReportDate"), Formato(e.ahora, QStringLiteral("dd-MMM-yyyy HH:MM:SS AMPM")));
    FijarComunes(*informe, e);
    return informe;
}

FormaLibro FormaLibroEstadoCuenta(bool todas)
{
    FormaLibro f;
    // Every currency fills amount columns 10 to 15; a single currency fills 9 to 11.
    for (int c = todas ? 10 : 9; c <= (todas ? 15 : 11); ++c)
        f.formatos.insert(c, FormatoMontos);
    return f;
}

// ---- Receipts report

QString OpcionesRecibos::comando() const
{
    ComandoSql c(QStringLiteral("Exec zevRepRecibos @fInicial=") + Sql::Fecha(inicial), QStringLiteral(", "));
    // The type goes as the Opcion parameter, so 4 asks for the multi-currency detail.
    c.fecha("fFinal", final_).digitos("Opcion", QString::number(tipo)).texto("IdMoneda", moneda);
    return c;
}

QString OpcionesRecibos::textoTipo() const
{
    switch (tipo) {
    case 1: return QStringLiteral("Detallado");
    case 2: return QStringLiteral("Resumido por Fecha");
    case 3: return QStringLiteral("Resumido por Serie");
    // Any type other than 1 to 3 is named as the multi-currency detail.
    default: return QStringLiteral("Detallado Multimoneda");
    }
}

std::shared_ptr<Motor::Informe> InformeRecibos(const OpcionesRecibos& o, const Encabezado& e)
{
    // Type 4 and any other value get no layout; the null is returned before any setup, so callers
    // must check it.
    std::shared_ptr<Motor::Informe> informe = o.tipo == 1   ? arRecibos01()
                                              : o.tipo == 2 ? arRecibos02()
                                              : o.tipo == 3 ? arRecibos03()
                                                            : nullptr;
    if (!informe)
        return informe;
    informe->dcRepo.cadenaConexion = App().CadenaConexion;
    informe->dcRepo.comando = o.comando();
    informe->fijarTexto(QStringLiteral("Opciones"), o.textoTipo());
    informe->fijarTexto(QStringLiteral("lTipo"), QStringLiteral("MONEDA: ") + o.textoMoneda);
    informe->fijarTexto(QStringLiteral("lRangos"), Rangos(o.inicial, o.final_));
    FijarComunes(*informe, e);
    return informe;
}

FormaLibro FormaLibroRecibos(int tipo)
{
    // Each type's amount columns, its date column, its rate column and the columns kept hidden.
    struct Hoja {
        QList<int> montos;
        int fecha;
        int tasa;
        QList<int> ocultas;
    };
    // A value of -1 means the type has no such column; the checks below skip any value that is not
    // above 0.
    const Hoja h = tipo == 1   ? Hoja{{7, 8, 9}, 4, -1, {10, 11}}
                   : tipo == 2 ? Hoja{{4, 5, 6}, 1, -1, {7}}
                   : tipo == 3 ? Hoja{{3, 4, 5}, -1, -1, {6}}
                               : Hoja{{8, 9, 10, 11, 12, 14, 15, 16}, 4, 13, {}};
    FormaLibro f;
    for (int c : h.montos)
        f.formatos.insert(c, FormatoMontos);
    // Only types 1, 2 and 4 have a date column, and only type 4 has a rate column, shown with five
    // decimals.
    if (h.fecha > 0)
        f.formatos.insert(h.fecha, QStringLiteral("dd-mm-yyyy"));
    if (h.tasa > 0)
        f.formatos.insert(h.tasa, QStringLiteral("##,##0.00000"));
    // Type 4 hides no columns.
    f.ocultas = h.ocultas;
    return f;
}

// ---- Movement detail

QString OpcionesDetalle::comando() const
{
    // The blank before the first comma belongs to the command.
    return ComandoSql(QStringLiteral("Exec zevRepCxCDetalleMov @Opcion=2 "), QStringLiteral(","))
        .fecha("fInicial", inicial)
        .fecha("fFinal", final_)
        .texto("Transaccion", transaccion)
        .numero("Detalle", abonos ? 1 : 0);
}

TablaHoja HojaDetalle(const TablaDatos& datos, bool abonos)
{
    // The sheet's columns without the paid documents: A the client's code and H its NIT kept as
    // typed (leading zeros), J to L the amounts.
    constexpr int ColCliente = 0;
    constexpr int ColNit = 7;
    constexpr int ColValor = 9;
    constexpr int ColSaldo = 11;
    // A column counts as a date column once any row holds a QDate or QDateTime in it, even if its
    // other rows do not.
    auto esFecha = [](const QVariant& v) { return v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate; };
    QList<int> fechas;
    for (int c = 0; c < datos.columnas.size(); ++c)
        for (const QVector<QVariant>& fila : datos.filas)
            if (esFecha(fila.value(c))) {
                fechas << c;
                break;
            }
    const FormatoPreparado general;
    const FormatoPreparado dia(Formatos::FechaComando);
    // Cell by cell, so a description holding a tab or a line break stays in its cell.
    TablaHoja bloque;
    bloque.encabezados = datos.columnas;
    for (const QVector<QVariant>& origen : datos.filas) {
        QVector<QVariant> fila;
        fila.reserve(datos.columnas.size());
        for (int c = 0; c < datos.columnas.size(); ++c) {
            if (fechas.contains(c)) {
                // The date is written as text through the command's date format and read back as
                // ISO; a value that does not parse becomes a null cell.
                const QDate d = QDate::fromString(TextoCelda(dia, origen.value(c)), Qt::ISODate);
                fila << (d.isValid() ? QVariant(d) : QVariant());
            } else {
                fila << QVariant(TextoCelda(general, origen.value(c)));
            }
        }
        bloque.filas << fila;
    }
    // Formats are set only for the sheet without paid documents; with abonos every column keeps
    // the default.
    if (!abonos) {
        // The "@" text format keeps codes and NITs with leading zeros.
        bloque.setFormato(ColCliente, QStringLiteral("@"));
        bloque.setFormato(ColNit, QStringLiteral("@"));
        for (int c = ColValor; c <= ColSaldo; ++c)
            bloque.setFormato(c, QStringLiteral("#,##0.00"));
    }
    return bloque;
}

std::shared_ptr<Motor::Informe> InformeExtractoBancario(qint64 cuenta, int dias, const Encabezado& e)
{
    std::optional<double> saldo;
    for (Resultado r = DbGateway::Ejecutar(ComandoSql(QStringLiteral("Exec zevGetExtractosBancarios @Opcion='06'"), QStringLiteral(", "))
                                               .numero("IdBancoCuenta", cuenta));
         !r.fin(); r.siguiente())
        saldo = r.esNulo(QStringLiteral("SaldoFinal")) ? std::nullopt : std::optional<double>(r.numero(QStringLiteral("SaldoFinal")));
    // The account number is the name unless the catalog lists the account; if several rows match,
    // the last one wins.
    QString nombre = QString::number(cuenta);
    for (Resultado r = DbGateway::Ejecutar(QStringLiteral("Exec zevGetBancosCatalogo @Opcion='11'")); !r.fin(); r.siguiente())
        if (r.entero(QStringLiteral("IdBancoCuenta")) == cuenta)
            nombre = r.texto(QStringLiteral("BancoCuenta"));
    auto informe = arRep_ExtractoBancario(saldo);
    informe->dcRepo.cadenaConexion = App().CadenaConexion;
    // The rows come from ComandoPareo for the account and the day window.
    informe->dcRepo.comando = ComandoPareo(cuenta, dias);
    informe->fijarTexto(QStringLiteral("lCuenta"), QStringLiteral("Cuenta: ") + nombre);
    informe->fijarTexto(QStringLiteral("lDias"), QStringLiteral("Ventana de dias: %1").arg(dias));
    FijarComunes(*informe, e);
    return informe;
}

} // namespace InformesCxC
