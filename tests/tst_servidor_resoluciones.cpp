// The series resolutions (CAI) on the company server: the ranges and dates checked as the screen
// checks them, one active resolution per series, no two resolutions authorising one number, and
// a resolution under which documents were issued kept as it is; refusals change nothing.
#include "ServidorPrueba.h"

#include "server/Sesion.h"

#include <QTest>

namespace {

// Creation command (option '03'): Resolucion appends every field to it as ",@Name=value", so this
// prefix carries no field of its own. Cambio is the change command (option '06'), which names the
// resolution to change by its id before the same fields.
const QString Alta = QStringLiteral("Exec zevSetSeriesFacturas @Opcion='03'");
QString Cambio(int id) { return QStringLiteral("Exec zevSetSeriesFacturas @Opcion='06',@IdResolucionHN=%1").arg(id); }

// A saving command as the editor writes it: a resolution of the series NC, numbers 1001 to 2000
// in 2026, active, with the given parameters' literals in place of these.
QString Resolucion(const QString& inicio, const QList<QPair<QString, QString>>& cambios = {})
{
    // The values are SQL literals as the command will carry them: text fields keep their quotes
    // ('NC'), numbers go bare, so a change must bring its own quotes, and '' passes an empty text.
    // The list order is the parameters' order in the command, and a change keeps the field's
    // place.
    QList<QPair<QString, QString>> campos = {
        {QStringLiteral("Serie"), QStringLiteral("'NC'")},
        {QStringLiteral("Tipo"), QStringLiteral("'N'")},
        {QStringLiteral("Inicial"), QStringLiteral("1001")},
        {QStringLiteral("Final"), QStringLiteral("2000")},
        {QStringLiteral("FechaInicial"), QStringLiteral("'2026-01-01'")},
        {QStringLiteral("FechaFinal"), QStringLiteral("'2026-12-31'")},
        {QStringLiteral("Alarma1"), QStringLiteral("1900")},
        {QStringLiteral("Alarma2"), QStringLiteral("30")},
        {QStringLiteral("hnEstablecimiento"), QStringLiteral("'001'")},
        {QStringLiteral("PEmision"), QStringLiteral("'002'")},
        {QStringLiteral("CodigoDoc"), QStringLiteral("'03'")},
        {QStringLiteral("CAI"), QStringLiteral("'A1B2C3-D4E5F6-0001'")},
        {QStringLiteral("Estado"), QStringLiteral("'1'")},
        {QStringLiteral("IdUsuario"), QStringLiteral("'sys'")},
    };
    // A change replaces the value of the field with the same name. A name not in the list is
    // neither added nor reported, and when one name is changed twice the later change wins, since
    // the changes are the outer loop.
    for (const auto& cambio : cambios)
        for (auto& campo : campos)
            if (campo.first == cambio.first)
                campo.second = cambio.second;
    // Every field is appended after a comma because the prefix already ends in a parameter or the
    // procedure name. For example, Alta with {Inicial, 3001} gives "Exec zevSetSeriesFacturas
    // @Opcion='03',@Serie='NC',@Tipo='N',@Inicial=3001,@Final=2000,...".
    QString texto = inicio;
    for (const auto& campo : campos)
        texto += QStringLiteral(",@") + campo.first + QLatin1Char('=') + campo.second;
    return texto;
}

// The server answers every saving command with a table whose first row has an Error column. The
// tests take an empty text there as acceptance and compare any other text word for word.
QString Error(const servidor::Tabla& t) { return t.valor(0, QStringLiteral("Error")).toString(); }

using Cambios = QList<QPair<QString, QString>>;

} // namespace

// Every test runs on a server of its own built by init, with the series NC and ND already defined,
// so ids start again at 1 in each test and each data row.
class TstServidorResoluciones : public QObject {
    Q_OBJECT
    std::unique_ptr<ServidorPrueba> srv;
    // The session through which every procedure runs. It is opened on the server's folder, so
    // cleanup drops it before the server.
    std::unique_ptr<servidor::Sesion> s;

    // Every command goes through the session as one line of text, so srv and s must both exist,
    // which init and cleanup see to around each test.
    servidor::Tabla correr(const QString& comando) { return s->ejecutar(comando); }
    // Gives an empty text when the command was accepted, or otherwise the server's refusal.
    QString error(const QString& comando) { return Error(correr(comando)); }
    // The list of a series as "id|first|last|from|to|state".
    QStringList lista(const QString& serie = QStringLiteral("NC"), const QString& tipo = QStringLiteral("N"))
    {
        // Each row becomes one string, so a whole listing can be compared with a single QCOMPARE,
        // rows in the order the server gives them.
        QStringList r;
        const servidor::Tabla t =
            correr(QStringLiteral("Exec zevGetSeriesFacturas @Opcion='15', @Serie='%1', @Tipo='%2'").arg(serie, tipo));
        // Date and date-time cells are cut down to the ISO date, so a time part never reaches the
        // comparison. Any other cell goes through toString, and a state of 0 shows as "0".
        for (const auto& f : t.filas) {
            QStringList celdas;
            for (const QVariant& v : f)
                celdas << (v.metaType().id() == QMetaType::QDate || v.metaType().id() == QMetaType::QDateTime
                               ? v.toDate().toString(Qt::ISODate)
                               : v.toString());
            r << celdas.join(QLatin1Char('|'));
        }
        return r;
    }
    // Every stored value of every resolution, to see that a refusal changed nothing.
    QStringList todo()
    {
        QStringList r;
        // Reads the table directly rather than through the listing option, so inactive
        // resolutions, other series and the audit columns are all compared. Ordering by id keeps
        // two snapshots comparable line by line.
        const servidor::Tabla t = s->consulta(QStringLiteral("SELECT * FROM emp.RESOLUCIONES_HN ORDER BY IdResolucionHN"));
        for (const auto& f : t.filas) {
            QStringList celdas;
            for (const QVariant& v : f)
                celdas << v.toString();
            r << celdas.join(QLatin1Char('|'));
        }
        return r;
    }
    // Option '09' returns one resolution by id in a single row, the one the callers read with row
    // 0.
    servidor::Tabla una(int id) { return correr(QStringLiteral("Exec zevGetSeriesFacturas @Opcion='09', @IdResolucionHN=%1").arg(id)); }
    // A document of the ledger, issued with that number of the series.
    void documento(const char* serie, int numero, const char* estado = "A")
    {
        // The document goes straight into the company's ledger, not through any saving procedure.
        // Its series goes in CXC_Transaccion and its number in Numero, and the state defaults to
        // "A", with "N" used for a voided one. All other values are fixed, since only the series,
        // the number and the state matter to the resolutions.
        srv->empresa(QStringLiteral("INSERT INTO CXC_DOCUMENTOS (CXC_Transaccion, Numero, Tipo, IdCliente, Fecha, Vence, IdMoneda, Valor, "
                                    "Saldo, Estado, FechaCrea) VALUES ('%1', %2, 'A', '00001', '2026-02-01', '2026-02-01', 'GTQ', 10, 0, "
                                    "'%3', '2026-02-01 10:00:00')")
                         .arg(QLatin1String(serie))
                         .arg(numero)
                         .arg(QLatin1String(estado)));
    }

private slots:
    void init()
    {
        // NC is defined with TIPO2 'N' and ND with 'D', the pairs the saving commands use as Serie
        // and Tipo. The series must exist before any resolution is saved, or the server answers
        // that the series does not exist.
        srv = std::make_unique<ServidorPrueba>();
        srv->sistema(QStringLiteral("INSERT INTO CXC_TRANSACCIONES (CODIGO, DESCRIPCION, Tipo, IdMoneda, TIPO2) VALUES "
                                    "('NC', 'Nota de Credito', 'A', 'GTQ', 'N'), ('ND', 'Nota de Debito', 'C', 'GTQ', 'D')"));
        // The session opens on the company catalog of this server's folder, the catalog that holds
        // the resolutions and the ledger.
        s = std::make_unique<servidor::Sesion>(srv->carpeta(), servidor::Catalogo::Empresa);
    }
    void cleanup()
    {
        // The session goes first because it was opened on the server's folder, so it never
        // outlives the server.
        s.reset();
        srv.reset();
    }

    // Created with the server's id, listed by first number, read back with the texts without the
    // blanks around them, the audit and whether it may still change; then changed.
    void altaLecturaYCambio()
    {
        // The CAI comes with blanks around it and a doubled quote, which the SQL literal reads as
        // one quote, so it is stored as CAI'S-0000002. The establishment ' 01 ' is stored as 01.
        const servidor::Tabla alta = correr(Resolucion(Alta, {{QStringLiteral("Inicial"), QStringLiteral("3001")},
                                                              {QStringLiteral("Final"), QStringLiteral("4000")},
                                                              {QStringLiteral("Alarma1"), QStringLiteral("3900")},
                                                              {QStringLiteral("CAI"), QStringLiteral("'  CAI''S-0000002  '")},
                                                              {QStringLiteral("hnEstablecimiento"), QStringLiteral("' 01 '")},
                                                              {QStringLiteral("IdUsuario"), QStringLiteral("'cajero'")}}));
        QCOMPARE(Error(alta), QString());
        QCOMPARE(alta.valor(0, QStringLiteral("IdResolucionHN")).toLongLong(), 1);
        // A second resolution with the defaults, inactive, gets id 2. It lists first because 1001
        // comes before 3001, even though its id is higher.
        QCOMPARE(error(Resolucion(Alta, {{QStringLiteral("Estado"), QStringLiteral("'0'")}})), QString());
        QCOMPARE(lista(), (QStringList{QStringLiteral("2|1001|2000|2026-01-01|2026-12-31|0"), QStringLiteral("1|3001|4000|2026-01-01|2026-12-31|1")}));
        // The same series under another type lists nothing, so the listing is filtered by both
        // series and type.
        QCOMPARE(lista(QStringLiteral("NC"), QStringLiteral("F")), QStringList());

        const servidor::Tabla t = una(1);
        // The exact columns, in order, that option '09' answers.
        QCOMPARE(t.columnas, (QStringList{QStringLiteral("IdResolucionHN"), QStringLiteral("Serie"), QStringLiteral("Tipo"),
                                          QStringLiteral("Establecimiento"), QStringLiteral("PEmision"), QStringLiteral("CodigoDoc"),
                                          QStringLiteral("Inicial"), QStringLiteral("Final"), QStringLiteral("Alarma1"),
                                          QStringLiteral("FechaInicial"), QStringLiteral("FechaFinal"), QStringLiteral("Alarma2"),
                                          QStringLiteral("CAI"), QStringLiteral("Estado"), QStringLiteral("Modifica"),
                                          QStringLiteral("IdUsuarioCrea"), QStringLiteral("FechaCrea"), QStringLiteral("IdUsuarioModifica"),
                                          QStringLiteral("FechaModifica")}));
        QCOMPARE(t.valor(0, QStringLiteral("Establecimiento")).toString(), QStringLiteral("01"));
        QCOMPARE(t.valor(0, QStringLiteral("CAI")).toString(), QStringLiteral("CAI'S-0000002"));
        QCOMPARE(t.valor(0, QStringLiteral("Alarma2")).toLongLong(), 30);
        // S because no document of NC has been issued within 3001 to 4000.
        QCOMPARE(t.valor(0, QStringLiteral("Modifica")).toString(), QStringLiteral("S"));
        QCOMPARE(t.valor(0, QStringLiteral("IdUsuarioCrea")).toString(), QStringLiteral("cajero"));
        QVERIFY(t.valor(0, QStringLiteral("FechaCrea")).toDateTime().isValid());
        // Before any change the modifying user is null, read as an invalid QVariant, not as an
        // empty text.
        QVERIFY(!t.valor(0, QStringLiteral("IdUsuarioModifica")).isValid());

        // The new range 2001 to 4500 starts just after resolution 2 ends at 2000, so it crosses
        // nothing. The numbers' alarm on the final number is accepted, an empty days' alarm is
        // stored as 0, and the state '0' makes the resolution inactive.
        QCOMPARE(error(Resolucion(Cambio(1), {{QStringLiteral("Inicial"), QStringLiteral("2001")},
                                              {QStringLiteral("Final"), QStringLiteral("4500")},
                                              {QStringLiteral("Alarma1"), QStringLiteral("4500")},
                                              {QStringLiteral("Alarma2"), QStringLiteral("''")},
                                              {QStringLiteral("FechaFinal"), QStringLiteral("'2027-06-30'")},
                                              {QStringLiteral("Estado"), QStringLiteral("'0'")}})),
                 QString());
        // The range, the final date and the state changed, while resolution 2 kept its values.
        QCOMPARE(lista(), (QStringList{QStringLiteral("2|1001|2000|2026-01-01|2026-12-31|0"), QStringLiteral("1|2001|4500|2026-01-01|2027-06-30|0")}));
        const servidor::Tabla cambiada = una(1);
        QCOMPARE(cambiada.valor(0, QStringLiteral("Alarma2")).toLongLong(), 0);
        QCOMPARE(cambiada.valor(0, QStringLiteral("IdUsuarioCrea")).toString(), QStringLiteral("cajero"));
        // The change records the saving user, here the default 'sys', while the creating user
        // stays as it was.
        QCOMPARE(cambiada.valor(0, QStringLiteral("IdUsuarioModifica")).toString(), QStringLiteral("sys"));
        QVERIFY(cambiada.valor(0, QStringLiteral("FechaModifica")).toDateTime().isValid());
    }

    // Saving one as active deactivates the series' other active one, in either option; another
    // series keeps its own; saving one as inactive deactivates nothing.
    void unaActivaPorSerie()
    {
        // Three resolutions to start: 1 is NC 1001-2000 and active, saved by ana; 2 is ND and
        // active; 3 is NC 2001-3000 and inactive.
        QCOMPARE(error(Resolucion(Alta, {{QStringLiteral("IdUsuario"), QStringLiteral("'ana'")}})), QString());
        QCOMPARE(error(Resolucion(Alta, {{QStringLiteral("Serie"), QStringLiteral("'ND'")}, {QStringLiteral("Tipo"), QStringLiteral("'D'")}})),
                 QString());
        QCOMPARE(error(Resolucion(Alta, {{QStringLiteral("Inicial"), QStringLiteral("2001")},
                                         {QStringLiteral("Final"), QStringLiteral("3000")},
                                         {QStringLiteral("Alarma1"), QStringLiteral("2001")},
                                         {QStringLiteral("Estado"), QStringLiteral("'0'")}})),
                 QString());
        QCOMPARE(lista(), (QStringList{QStringLiteral("1|1001|2000|2026-01-01|2026-12-31|1"), QStringLiteral("3|2001|3000|2026-01-01|2026-12-31|0")}));

        // The new one, in lower case, is active: the first is not any more, and says who did it.
        QCOMPARE(error(Resolucion(Alta, {{QStringLiteral("Serie"), QStringLiteral("'nc'")},
                                         {QStringLiteral("Inicial"), QStringLiteral("3001")},
                                         {QStringLiteral("Final"), QStringLiteral("4000")},
                                         {QStringLiteral("Alarma1"), QStringLiteral("4000")},
                                         {QStringLiteral("IdUsuario"), QStringLiteral("'beto'")}})),
                 QString());
        QCOMPARE(lista(), (QStringList{QStringLiteral("1|1001|2000|2026-01-01|2026-12-31|0"), QStringLiteral("3|2001|3000|2026-01-01|2026-12-31|0"),
                                       QStringLiteral("4|3001|4000|2026-01-01|2026-12-31|1")}));
        // The deactivated resolution records as its modifier the user who saved the new active
        // one.
        QCOMPARE(una(1).valor(0, QStringLiteral("IdUsuarioModifica")).toString(), QStringLiteral("beto"));
        // Resolution 3 was already inactive, so saving another active resolution did not touch it.
        QVERIFY(!una(3).valor(0, QStringLiteral("IdUsuarioModifica")).isValid());
        // The ND resolution stays active: deactivation reaches only the series being saved.
        QCOMPARE(lista(QStringLiteral("ND"), QStringLiteral("D")), QStringList{QStringLiteral("2|1001|2000|2026-01-01|2026-12-31|1")});

        // Changed to active, the third takes the place of the fourth.
        QCOMPARE(error(Resolucion(Cambio(3), {{QStringLiteral("Inicial"), QStringLiteral("2001")},
                                              {QStringLiteral("Final"), QStringLiteral("3000")},
                                              {QStringLiteral("Alarma1"), QStringLiteral("2001")}})),
                 QString());
        // The change leaves the state at its default '1', so resolution 3 becomes active and
        // resolution 4 is deactivated. Resolution 1 stays inactive.
        QCOMPARE(lista(), (QStringList{QStringLiteral("1|1001|2000|2026-01-01|2026-12-31|0"), QStringLiteral("3|2001|3000|2026-01-01|2026-12-31|1"),
                                       QStringLiteral("4|3001|4000|2026-01-01|2026-12-31|0")}));
        QCOMPARE(lista(QStringLiteral("ND"), QStringLiteral("D")), QStringList{QStringLiteral("2|1001|2000|2026-01-01|2026-12-31|1")});
    }

    // The ends of what is taken: the smallest range, the alarm on either end, dates a day apart, a
    // CAI of 11 characters, an empty days' alarm as 0, leading zeros, the longest numbers.
    void limites_data()
    {
        // Each row changes the default resolution (NC 1001-2000, numbers' alarm 1900, days' alarm
        // 30) and gives the four numbers expected back from the server.
        QTest::addColumn<Cambios>("cambios");
        QTest::addColumn<QString>("guardada");   // first|last|numbers' alarm|days' alarm
        // 1002 is the smallest final number after 1001, since rechazos shows an equal one refused.
        // The alarm moves with it because the default 1900 would fall outside 1001 to 1002.
        QTest::newRow("final uno arriba del inicial") << Cambios{{QStringLiteral("Final"), QStringLiteral("1002")}, {QStringLiteral("Alarma1"), QStringLiteral("1002")}}
                                                      << "1001|1002|1002|30";
        QTest::newRow("alarma en el inicial") << Cambios{{QStringLiteral("Alarma1"), QStringLiteral("1001")}} << "1001|2000|1001|30";
        QTest::newRow("alarma en el final") << Cambios{{QStringLiteral("Alarma1"), QStringLiteral("2000")}} << "1001|2000|2000|30";
        // One day apart is the least accepted, since rechazos shows equal dates refused.
        QTest::newRow("fechas de un dia") << Cambios{{QStringLiteral("FechaFinal"), QStringLiteral("'2026-01-02'")}} << "1001|2000|1900|30";
        // 11 characters is the shortest CAI taken: ' 1234567890 ' in rechazos has 10 once trimmed
        // and is refused as missing.
        QTest::newRow("cai de once") << Cambios{{QStringLiteral("CAI"), QStringLiteral("'12345678901'")}} << "1001|2000|1900|30";
        // The initial number given as the text '0001001' is stored as the number 1001, and the
        // empty days' alarm is stored as 0.
        QTest::newRow("ceros a la izquierda, alarma de dias vacia")
            << Cambios{{QStringLiteral("Inicial"), QStringLiteral("'0001001'")}, {QStringLiteral("Alarma2"), QStringLiteral("''")}} << "1001|2000|1900|0";
        // Twelve digits is the longest number taken: the row trece digitos in rechazos refuses
        // 1000000000000.
        QTest::newRow("doce digitos") << Cambios{{QStringLiteral("Inicial"), QStringLiteral("999999999998")},
                                                 {QStringLiteral("Final"), QStringLiteral("999999999999")},
                                                 {QStringLiteral("Alarma1"), QStringLiteral("999999999999")}}
                                      << "999999999998|999999999999|999999999999|30";
    }
    // Each row runs on a fresh server, so the saved resolution is always id 1.
    void limites()
    {
        QFETCH(Cambios, cambios);
        QFETCH(QString, guardada);
        QCOMPARE(error(Resolucion(Alta, cambios)), QString());
        const servidor::Tabla t = una(1);
        QStringList leida;
        // The numbers read back through toString show the stored values without leading zeros,
        // which is how "0001001" becomes 1001.
        for (const char* columna : {"Inicial", "Final", "Alarma1", "Alarma2"})
            leida << t.valor(0, QString::fromLatin1(columna)).toString();
        QCOMPARE(leida.join(QLatin1Char('|')), guardada);
    }

    // What the server refuses, with its text: nothing changes, not even the active resolution of
    // the series when the refused one was to be active.
    void rechazos_data()
    {
        // The full command to run and the exact refusal text it must draw.
        QTest::addColumn<QString>("comando");
        QTest::addColumn<QString>("error");
        // Every row built with alta is a creation. Rows that keep the default state '1' would also
        // have deactivated resolution 2 had they been accepted.
        const auto alta = [](const Cambios& c) { return Resolucion(Alta, c); };
        // The resolutions there are: 1 (NC 1001-2000, used by the document 1500), 2 (NC 5001-6000,
        // active), 3 (ND 1001-2000).
        QTest::newRow("inicial igual al final") << alta({{QStringLiteral("Inicial"), QStringLiteral("7000")}, {QStringLiteral("Final"), QStringLiteral("7000")},
                                                         {QStringLiteral("Alarma1"), QStringLiteral("7000")}})
                                                << "El correlativo final debe ser mayor al inicial";
        // 6999 is one below the initial number. The row before it covers the equal case.
        QTest::newRow("final abajo del inicial") << alta({{QStringLiteral("Inicial"), QStringLiteral("7000")}, {QStringLiteral("Final"), QStringLiteral("6999")},
                                                          {QStringLiteral("Alarma1"), QStringLiteral("7000")}})
                                                 << "El correlativo final debe ser mayor al inicial";
        // The default range 0 to 2000 also crosses resolution 1 and the document 1500, yet the
        // answer is about the zero, so that check is answered before the overlap checks. Several
        // rows below keep the default range and show the same for their own checks.
        QTest::newRow("inicial cero") << alta({{QStringLiteral("Inicial"), QStringLiteral("0")}, {QStringLiteral("Alarma1"), QStringLiteral("1")}})
                                      << "El correlativo inicial no puede ser cero";
        // 7001-8000 crosses no resolution and holds no document, so the alarm alone can fail. 7000
        // is one below the range, and the next row's 8001 is one above it.
        QTest::newRow("alarma abajo") << alta({{QStringLiteral("Inicial"), QStringLiteral("7001")}, {QStringLiteral("Final"), QStringLiteral("8000")},
                                               {QStringLiteral("Alarma1"), QStringLiteral("7000")}})
                                      << "La Alarma debe estar entre el rango autorizado";
        QTest::newRow("alarma arriba") << alta({{QStringLiteral("Inicial"), QStringLiteral("7001")}, {QStringLiteral("Final"), QStringLiteral("8000")},
                                                {QStringLiteral("Alarma1"), QStringLiteral("8001")}})
                                       << "La Alarma debe estar entre el rango autorizado";
        // Equal dates are refused, while limites takes them one day apart.
        QTest::newRow("fechas iguales") << alta({{QStringLiteral("Inicial"), QStringLiteral("7001")}, {QStringLiteral("Final"), QStringLiteral("8000")},
                                                 {QStringLiteral("Alarma1"), QStringLiteral("8000")}, {QStringLiteral("FechaFinal"), QStringLiteral("'2026-01-01'")}})
                                        << "La fecha final debe ser mayor a la inicial";
        QTest::newRow("sin fecha final") << alta({{QStringLiteral("FechaFinal"), QStringLiteral("''")}}) << "Ingrese una fecha final Válida";
        // The blanks are trimmed, leaving 10 characters, and a CAI that short draws the same text
        // as a missing one.
        QTest::newRow("cai de diez") << alta({{QStringLiteral("Inicial"), QStringLiteral("7001")}, {QStringLiteral("Final"), QStringLiteral("8000")},
                                              {QStringLiteral("Alarma1"), QStringLiteral("8000")}, {QStringLiteral("CAI"), QStringLiteral("' 1234567890 '")}})
                                     << "El CAI Es Obligatorio";
        // A CAI of 51 characters, with the length quoted in the message.
        QTest::newRow("cai de cincuenta y uno") << alta({{QStringLiteral("CAI"), QStringLiteral("'%1'").arg(QString(51, QLatin1Char('C')))}})
                                                << "El CAI tiene 51 caracteres; el máximo es 50";
        // An establishment of only blanks counts as missing.
        QTest::newRow("sin establecimiento") << alta({{QStringLiteral("hnEstablecimiento"), QStringLiteral("'  '")}}) << "El Establecimiento es obligatorio";
        QTest::newRow("establecimiento de cuatro") << alta({{QStringLiteral("hnEstablecimiento"), QStringLiteral("'0001'")}})
                                                   << "El Establecimiento tiene 4 caracteres; el máximo es 3";
        QTest::newRow("sin punto de emision") << alta({{QStringLiteral("PEmision"), QStringLiteral("''")}}) << "El punto de emision es obligatorio";
        QTest::newRow("sin codigo de documento") << alta({{QStringLiteral("CodigoDoc"), QStringLiteral("''")}}) << "El Codigo de Documento es obligatorio";
        // The 13-digit number is quoted back in the message.
        QTest::newRow("trece digitos") << alta({{QStringLiteral("Final"), QStringLiteral("1000000000000")}})
                                       << "El correlativo final (1000000000000) tiene más de 12 dígitos";
        // The decimal point is refused before the range is looked at: 7001.5 is also above the
        // default final number of 2000.
        QTest::newRow("con decimales") << alta({{QStringLiteral("Inicial"), QStringLiteral("7001.5")}})
                                       << "El correlativo inicial (7001.5) debe ser un número entero, sin signo ni decimales";
        QTest::newRow("negativo") << alta({{QStringLiteral("Alarma2"), QStringLiteral("-3")}})
                                  << "La alarma de dias faltantes (-3) debe ser un número entero, sin signo ni decimales";
        // Only '0' and '1' are taken as a state.
        QTest::newRow("estado") << alta({{QStringLiteral("Estado"), QStringLiteral("'2'")}})
                                << "El estado de la resolucion debe ser 0 (inactiva) o 1 (activa)";
        QTest::newRow("sin usuario") << alta({{QStringLiteral("Inicial"), QStringLiteral("7001")}, {QStringLiteral("Final"), QStringLiteral("8000")},
                                              {QStringLiteral("Alarma1"), QStringLiteral("8000")}, {QStringLiteral("IdUsuario"), QStringLiteral("''")}})
                                     << "Falta el usuario que graba la resolucion";
        // NX is not among the series defined in init.
        QTest::newRow("serie que no existe") << alta({{QStringLiteral("Serie"), QStringLiteral("'NX'")}}) << "No existe la serie NX";
        // 6000 is the last number of resolution 2 (5001-6000), so one shared number is enough to
        // refuse.
        QTest::newRow("se cruza con otra") << alta({{QStringLiteral("Inicial"), QStringLiteral("6000")}, {QStringLiteral("Final"), QStringLiteral("7000")},
                                                    {QStringLiteral("Alarma1"), QStringLiteral("7000")}})
                                           << "El rango 6000 a 7000 se cruza con la resolucion 2 de la serie NC (5001 a 6000)";
        // This range holds resolution 2 whole and also the document 2500. The answer names the
        // overlap, so the overlap is checked before the issued numbers.
        QTest::newRow("abarca a otra") << alta({{QStringLiteral("Inicial"), QStringLiteral("2001")}, {QStringLiteral("Final"), QStringLiteral("9000")},
                                                {QStringLiteral("Alarma1"), QStringLiteral("9000")}})
                                       << "El rango 2001 a 9000 se cruza con la resolucion 2 de la serie NC (5001 a 6000)";
        // 2001-3000 crosses no resolution, but the document 2500 was issued within it.
        QTest::newRow("numeros ya emitidos") << alta({{QStringLiteral("Inicial"), QStringLiteral("2001")}, {QStringLiteral("Final"), QStringLiteral("3000")},
                                                      {QStringLiteral("Alarma1"), QStringLiteral("3000")}})
                                             << "La serie NC ya emitio el documento 2500, dentro del rango 2001 a 3000: una resolucion solo autoriza "
                                                "numeros por emitir";
        // A change is checked against issued numbers too: resolution 2 widened down to 2500 would
        // take in the document 2500.
        QTest::newRow("cambio que toma numeros emitidos")
            << Resolucion(Cambio(2), {{QStringLiteral("Inicial"), QStringLiteral("2500")}, {QStringLiteral("Final"), QStringLiteral("5000")},
                                      {QStringLiteral("Alarma1"), QStringLiteral("5000")}})
            << "La serie NC ya emitio el documento 2500, dentro del rango 2500 a 5000: una resolucion solo autoriza numeros por emitir";
        // Resolution 1 covers the document 1500, so no field of it may change, not even the CAI
        // alone.
        QTest::newRow("cambio de una con documentos") << Resolucion(Cambio(1), {{QStringLiteral("CAI"), QStringLiteral("'OTRO-CAI-000001'")}})
                                                      << "La resolucion 1 de la serie NC ya tiene documentos emitidos (el 1500): no se puede modificar";
        // Resolution 3 belongs to ND, so a command naming NC cannot change it.
        QTest::newRow("cambio en otra serie") << Resolucion(Cambio(3), {{QStringLiteral("Tipo"), QStringLiteral("'D'")}})
                                              << "La resolucion 3 no es de la serie NC";
        // Resolution 2 is of NC, but the type F does not match it, and the answer is the same as
        // for another series.
        QTest::newRow("cambio en otro tipo") << Resolucion(Cambio(2), {{QStringLiteral("Tipo"), QStringLiteral("'F'")}})
                                             << "La resolucion 2 no es de la serie NC";
        QTest::newRow("cambio de una que no existe") << Resolucion(Cambio(9)) << "No existe la resolucion 9";
        // Option '07' deletes: it names the resolution and its series, with the user, and takes no
        // other field.
        QTest::newRow("baja de una con documentos") << "Exec zevSetSeriesFacturas @Opcion='07', @IdUsuario='sys', @Resolucion='1', @Serie='NC'"
                                                    << "La resolucion 1 de la serie NC ya tiene documentos emitidos (el 1500): no se puede eliminar";
        QTest::newRow("baja en otra serie") << "Exec zevSetSeriesFacturas @Opcion='07', @IdUsuario='sys', @Resolucion='3', @Serie='NC'"
                                            << "La resolucion 3 no es de la serie NC";
        QTest::newRow("baja de una que no existe") << "Exec zevSetSeriesFacturas @Opcion='07', @IdUsuario='sys', @Resolucion='9', @Serie='NC'"
                                                   << "No existe la resolucion 9";
        // The user is checked for deletion as well, even on resolution 2, which has no document.
        QTest::newRow("baja sin usuario") << "Exec zevSetSeriesFacturas @Opcion='07', @IdUsuario='', @Resolucion='2', @Serie='NC'"
                                          << "Falta el usuario que graba la resolucion";
    }
    // The same setup serves every row. Resolution 1 is NC 1001-2000 and inactive, 2 is NC
    // 5001-6000 and active, 3 is ND, and documents 1500 and 2500 are issued. The snapshot is taken
    // after all of it, so only the refused command is measured.
    void rechazos()
    {
        QFETCH(QString, comando);
        QFETCH(QString, error);
        QCOMPARE(this->error(Resolucion(Alta, {{QStringLiteral("Estado"), QStringLiteral("'0'")}})), QString());
        QCOMPARE(this->error(Resolucion(Alta, {{QStringLiteral("Inicial"), QStringLiteral("5001")},
                                               {QStringLiteral("Final"), QStringLiteral("6000")},
                                               {QStringLiteral("Alarma1"), QStringLiteral("5900")}})),
                 QString());
        QCOMPARE(this->error(Resolucion(Alta, {{QStringLiteral("Serie"), QStringLiteral("'ND'")}, {QStringLiteral("Tipo"), QStringLiteral("'D'")}})),
                 QString());
        // Document 1500 falls inside resolution 1. Document 2500 falls inside no resolution but is
        // still an issued number.
        documento("NC", 1500);
        documento("NC", 2500);
        const QStringList antes = todo();
        QCOMPARE(this->error(comando), error);
        QCOMPARE(todo(), antes);
    }

    // Issued under a resolution: a document of its series numbered within its range, voided or
    // not, or a number its numbering recorded. Such a resolution answers Modifica 'N' and can be
    // neither changed nor deleted; another series' document with such a number does not count.
    void documentosEmitidos_data()
    {
        // emision is "" for nothing, "SERIE NUMBER" for a document, with a third word for a voided
        // one, or "UltimoEmitido NUMBER" to set the recorded number directly. error is the refusal
        // without its last word, to which the test adds "modificar" or "eliminar".
        QTest::addColumn<QString>("emision");
        QTest::addColumn<QString>("modifica");
        QTest::addColumn<QString>("error");
        QTest::newRow("ninguno") << "" << "S" << "";
        // 1001 is within the range, but the document belongs to ND.
        QTest::newRow("de otra serie") << "ND 1001" << "S" << "";
        // 2001 is one past the final number 2000.
        QTest::newRow("fuera del rango") << "NC 2001" << "S" << "";
        QTest::newRow("el primero") << "NC 1001" << "N" << "La resolucion 1 de la serie NC ya tiene documentos emitidos (el 1001): no se puede ";
        QTest::newRow("el ultimo anulado") << "NC 2000 N" << "N"
                                           << "La resolucion 1 de la serie NC ya tiene documentos emitidos (el 2000): no se puede ";
        // No document exists here, only the number the numbering recorded, and that is enough.
        QTest::newRow("anotado por la numeracion") << "UltimoEmitido 1003" << "N"
                                                   << "La resolucion 1 de la serie NC ya tiene documentos emitidos (el 1003): no se puede ";
    }
    void documentosEmitidos()
    {
        QFETCH(QString, emision);
        QFETCH(QString, modifica);
        QFETCH(QString, error);
        // The default resolution: NC 1001-2000, active, id 1.
        QCOMPARE(this->error(Resolucion(Alta)), QString());
        // For the empty row, partes is empty, value(0) gives an empty text, and neither branch
        // runs.
        const QStringList partes = emision.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // The update has no condition, which is enough here because only resolution 1 exists.
        if (partes.value(0) == QLatin1String("UltimoEmitido"))
            srv->empresa(QStringLiteral("UPDATE RESOLUCIONES_HN SET UltimoEmitido = %1").arg(partes[1]));
        else if (!partes.isEmpty())
            documento(qPrintable(partes[0]), partes[1].toInt(), partes.size() > 2 ? "N" : "A");
        // Modifica reports the same condition the change and the deletion check.
        QCOMPARE(una(1).valor(0, QStringLiteral("Modifica")).toString(), modifica);

        const QStringList antes = todo();
        const QString cambio = Resolucion(Cambio(1), {{QStringLiteral("CAI"), QStringLiteral("'OTRO-CAI-000001'")}});
        const QString baja = QStringLiteral("Exec zevSetSeriesFacturas @Opcion='07', @IdUsuario='sys', @Resolucion='1', @Serie='NC'");
        // When allowed, the change is applied and then the deletion removes the series' only
        // resolution, leaving the listing empty.
        if (error.isEmpty()) {
            QCOMPARE(this->error(cambio), QString());
            QCOMPARE(una(1).valor(0, QStringLiteral("CAI")).toString(), QStringLiteral("OTRO-CAI-000001"));
            QCOMPARE(this->error(baja), QString());
            QCOMPARE(lista(), QStringList());
        } else {
            // Both are refused with the same issued number, and the snapshot shows that neither
            // changed anything.
            QCOMPARE(this->error(cambio), error + QStringLiteral("modificar"));
            QCOMPARE(this->error(baja), error + QStringLiteral("eliminar"));
            QCOMPARE(todo(), antes);
        }
    }

    // Deleting the active resolution leaves the series without one; the others stay as they were.
    void bajaDeLaActiva()
    {
        // Resolution 1 is inactive and resolution 2, 2001-3000, is the active one.
        QCOMPARE(error(Resolucion(Alta, {{QStringLiteral("Estado"), QStringLiteral("'0'")}})), QString());
        QCOMPARE(error(Resolucion(Alta, {{QStringLiteral("Inicial"), QStringLiteral("2001")},
                                         {QStringLiteral("Final"), QStringLiteral("3000")},
                                         {QStringLiteral("Alarma1"), QStringLiteral("2900")}})),
                 QString());
        // The series is given in lower case and still matches NC.
        QCOMPARE(error(QStringLiteral("Exec zevSetSeriesFacturas @Opcion='07', @IdUsuario='sys', @Resolucion='2', @Serie='nc'")), QString());
        // The inactive resolution is not made active in place of the deleted one.
        QCOMPARE(lista(), QStringList{QStringLiteral("1|1001|2000|2026-01-01|2026-12-31|0")});
    }
};

// QTEST_GUILESS_MAIN builds a main with a QCoreApplication, with no GUI. The .moc file is included
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TstServidorResoluciones)
#include "tst_servidor_resoluciones.moc"
