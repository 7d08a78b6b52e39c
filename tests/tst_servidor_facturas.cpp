// Invoices and their counter-receipts on the company server: the invoice series of the lookups,
// the list the filter chooses (each option selects as its name says), the counter-receipt number
// and payment date stored on the invoice with who changed them, and refusals that change nothing.
#include "ServidorPrueba.h"

#include "server/Sesion.h"

#include <QTest>

namespace {

// The tests treat an empty text in the first row's Error column as success, and compare any other
// text word for word with the server's message.
QString Error(const servidor::Tabla& t) { return t.valor(0, QStringLiteral("Error")).toString(); }

// A value as the operator reads it: dates as "yyyy-MM-dd", whatever the engine gives.
QString Texto(const QVariant& v)
{
    // A null date still has its type here; toDate then gives an invalid date, which prints as
    // empty text, so a missing payment date shows as "".
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date().toString(QStringLiteral("yyyy-MM-dd"));
    // Two decimals make 1000 and 1000.0 print alike as "1000.00", whichever way the engine stores
    // the number.
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'f', 2);
    return v.toString();
}

// Four series of invoices and other documents; three clients, one of them a company of the
// group; March 2024, with one invoice of February.
void Sembrar(ServidorPrueba& srv)
{
    // The series and clients go to the system database through sistema(), while the ledger goes to
    // the company through empresa(). TIPO2 'F' marks FA and FD as invoice series; ND is 'D' and RC
    // is 'R'. Client 00009 is the only one with INTERNO=1.
    srv.sistema(QStringLiteral(
        "INSERT INTO CXC_TRANSACCIONES (CODIGO, DESCRIPCION, Tipo, IdMoneda, TIPO2) VALUES "
        "('FA', 'Factura Cambiaria', 'C', 'GTQ', 'F'), ('FD', 'Factura en Dolares', 'C', 'USD', 'F'), "
        "('ND', 'Nota de Debito', 'C', 'GTQ', 'D'), ('RC', 'Recibo de Caja', 'A', 'GTQ', 'R');"
        "INSERT INTO CLIENTES (CODIGO, NOMBRE, IDVENDEDOR, INTERNO) VALUES "
        "('00001', 'TIENDA LA ESQUINA', 'V01', 0), ('00002', 'FERRETERIA EL SOL', 'V02', 0), "
        "('00009', 'DISTRIBUIDORA HERMANA', 'V01', 1);"));
    // Worked days from Fecha to Vence: FA-1 30, FA-2 0, FD-1 60, FA-3 30, FA-4 30 (2024 has a 29
    // February). Abono is Valor minus Saldo, so FA-2 shows 500 applied and FD-1 shows 150. FA-5
    // has Estado 'N' and FA-4 falls in February, so the March defaults leave both out.
    srv.empresa(QStringLiteral(
        "INSERT INTO VENDEDORES (IdVendedor, Nombre) VALUES ('V01', 'Ana Lopez'), ('V02', 'Luis Mejia'), ('V03', 'Pedro Sosa');"
        "INSERT INTO CXC_DOCUMENTOS (CXC_Transaccion, Numero, Tipo, IdCliente, Fecha, Vence, IdMoneda, Valor, Saldo, IdVendedor, "
        "FelSerie, FelNumero, Contrasena, Fecha_Contrasena, IdUsuarioContrasena, Estado, FechaCrea) VALUES "
        "('FA', 1, 'C', '00001', '2024-03-01', '2024-03-31', 'GTQ', 1000, 1000, NULL, 'A1B2', '3001', 5501, '2024-04-05', 'cajero', 'A', '2024-03-01 09:00:00'),"
        "('FA', 2, 'C', '00002', '2024-03-10', '2024-03-10', 'GTQ', 500, 0, 'V03', '', '', NULL, NULL, NULL, 'A', '2024-03-10 09:00:00'),"
        "('FD', 1, 'C', '00001', '2024-03-15', '2024-05-14', 'USD', 200, 50, 'V01', '', '', NULL, NULL, NULL, 'A', '2024-03-15 09:00:00'),"
        "('FA', 3, 'C', '00009', '2024-03-20', '2024-04-19', 'GTQ', 300, 300, NULL, '', '', 77, '2024-04-30', 'sys', 'A', '2024-03-20 09:00:00'),"
        "('FA', 4, 'C', '00001', '2024-02-28', '2024-03-29', 'GTQ', 800, 800, NULL, '', '', NULL, NULL, NULL, 'A', '2024-02-28 09:00:00'),"
        "('FA', 5, 'C', '00001', '2024-03-05', '2024-04-04', 'GTQ', 100, 0, NULL, '', '', NULL, NULL, NULL, 'N', '2024-03-05 09:00:00'),"
        "('ND', 1, 'C', '00001', '2024-03-12', '2024-04-11', 'GTQ', 40, 40, NULL, '', '', NULL, NULL, NULL, 'A', '2024-03-12 09:00:00'),"
        "('RC', 1, 'A', '00001', '2024-03-12', '2024-03-12', 'GTQ', 500, 0, NULL, '', '', NULL, NULL, NULL, 'A', '2024-03-12 09:00:00')"));
}

// The filter's parameters with every option at its widest, March 2024.
const QList<QPair<QString, QString>> Omision = {
    {QStringLiteral("fInicial"), QStringLiteral("'2024-03-01'")}, {QStringLiteral("fFinal"), QStringLiteral("'2024-03-31'")},
    {QStringLiteral("ccTran"), QStringLiteral("''")},            {QStringLiteral("IdMoneda"), QStringLiteral("''")},
    {QStringLiteral("IdCliente"), QStringLiteral("''")},         {QStringLiteral("IdVendedor"), QStringLiteral("''")},
    {QStringLiteral("Contrasena"), QStringLiteral("'T'")},       {QStringLiteral("Saldo"), QStringLiteral("'T'")},
    {QStringLiteral("dDias"), QStringLiteral("0")},              {QStringLiteral("aDias"), QStringLiteral("99999")},
    {QStringLiteral("CInterno"), QStringLiteral("'I'")}};

// The list command with some parameters changed ("Saldo='S'").
QString Lista(const QStringList& cambios)
{
    // Example: Lista({"Saldo='S'"}) gives "Exec zevGetCCFacturas @Opcion=2,
    // @fInicial='2024-03-01', …, @Saldo='S', …". Each parameter keeps its place in Omision, and
    // its value goes in verbatim with its quotes.
    QString comando = QStringLiteral("Exec zevGetCCFacturas @Opcion=2");
    for (const auto& [nombre, valor] : Omision) {
        QString v = valor;
        // A change replaces the default only when it starts with the exact name followed by '='. A
        // change for a name that Omision lacks is silently dropped. If a name is repeated, the
        // last change wins.
        for (const QString& c : cambios)
            if (c.startsWith(nombre + QLatin1Char('=')))
                v = c.mid(nombre.size() + 1);
        comando += QStringLiteral(", @") + nombre + QLatin1Char('=') + v;
    }
    return comando;
}

} // namespace

class TstServidorFacturas : public QObject {
    Q_OBJECT
    std::unique_ptr<ServidorPrueba> srv;
    // The session is opened on the server's folder, so cleanup() releases it before the server.
    std::unique_ptr<servidor::Sesion> s;

    servidor::Tabla correr(const QString& comando) { return s->ejecutar(comando); }
    // The invoices a list command answers, as "FA-1".
    QStringList facturas(const QString& comando)
    {
        QStringList r;
        // The rows are kept in the order the server sends them. The expected lists below follow
        // the invoice dates (FA-1 1 March, FA-2 10, FD-1 15, FA-3 20), so a change in the list's
        // order breaks the comparisons.
        const servidor::Tabla t = correr(comando);
        for (int f = 0; f < t.filas.size(); ++f)
            r << t.valor(f, QStringLiteral("CXC_Transaccion")).toString() + QLatin1Char('-') + Texto(t.valor(f, QStringLiteral("Numero")));
        return r;
    }
    // What every document of the ledger holds of its counter-receipt.
    QStringList contrasenas()
    {
        QStringList r;
        // The ledger is read straight from the database, not through the session. Every document
        // is included, even ND and RC, so a refused command that touched any of them would show
        // up. Example entry: "FA-1|5501|2024-04-05|cajero".
        const servidor::Tabla t = srv->consulta(QStringLiteral(
            "SELECT CXC_Transaccion, Numero, Contrasena, Fecha_Contrasena, IdUsuarioContrasena FROM CXC_DOCUMENTOS "
            "ORDER BY CXC_Transaccion, Numero"));
        for (const auto& f : t.filas)
            r << QStringLiteral("%1-%2|%3|%4|%5").arg(f[0].toString(), Texto(f[1]), Texto(f[2]), Texto(f[3]), Texto(f[4]));
        return r;
    }
    QString contrasena(const QString& documento)
    {
        // The trailing '|' keeps "FA-1" from matching "FA-10". For FA-1 the result is
        // "5501|2024-04-05|cajero". An unknown document gives an empty string.
        for (const QString& c : contrasenas())
            if (c.startsWith(documento + QLatin1Char('|')))
                return c.mid(documento.size() + 1);
        return QString();
    }

private slots:
    // QtTest calls init() before each test function and each data row, so every case starts from
    // freshly seeded data. Changes made in contrasenaYFecha never reach the others.
    void init()
    {
        srv = std::make_unique<ServidorPrueba>();
        Sembrar(*srv);
        s = std::make_unique<servidor::Sesion>(srv->carpeta(), servidor::Catalogo::Empresa);
    }
    void cleanup()
    {
        s.reset();
        srv.reset();
    }

    // The series of the lookup dialog: invoice series only, by code or description.
    void series()
    {
        // An empty @Consulta lists every series with TIPO2 'F'. 'dolares' matches "Factura en
        // Dolares" despite the capital D, so the search ignores case.
        const servidor::Tabla t = correr(QStringLiteral("Exec zevGetCCFacturas @Opcion=1, @Consulta=''"));
        QCOMPARE(t.columnas, (QStringList{QStringLiteral("Serie"), QStringLiteral("Descripcion")}));
        QCOMPARE(t.filas.size(), 2);
        QCOMPARE(t.valor(0, QStringLiteral("Serie")).toString(), QStringLiteral("FA"));
        QCOMPARE(t.valor(1, QStringLiteral("Serie")).toString(), QStringLiteral("FD"));
        const servidor::Tabla dolares = correr(QStringLiteral("Exec zevGetCCFacturas @Opcion=1, @Consulta='dolares'"));
        QCOMPARE(dolares.filas.size(), 1);
        QCOMPARE(dolares.valor(0, QStringLiteral("Serie")).toString(), QStringLiteral("FD"));
    }

    // The columns of the list and what one invoice shows: what was applied, the client and the
    // salesperson by code and name (the client's salesperson when the invoice names none).
    void columnasDeLaLista()
    {
        const servidor::Tabla t = correr(Lista({}));
        QCOMPARE(t.columnas, (QStringList{"CXC_Transaccion", "Numero", "FelSerie", "FelNumero", "Moneda", "Fecha", "Vence", "Cliente", "Valor",
                                          "Abono", "Saldo", "Contrasena", "Fecha_Contrasena", "Vendedor"}));
        // Amounts with their cents, as each engine keeps them (whole numbers or decimals).
        auto fila = [&t](int f) {
            QStringList r;
            // Columns 8 to 10 are Valor, Abono and Saldo. They are formatted here directly, which
            // also covers engines that answer them as text or integers rather than Double.
            for (int c = 0; c < t.columnas.size(); ++c)
                r << (c >= 8 && c <= 10 ? QString::number(t.filas[f][c].toDouble(), 'f', 2) : Texto(t.filas[f][c]));
            return r;
        };
        // FA-1 names no salesperson, so client 00001's V01 appears. Abono is 1000 − 1000 = 0.00.
        QCOMPARE(fila(0), (QStringList{"FA", "1", "A1B2", "3001", "GTQ", "2024-03-01", "2024-03-31", "00001 - TIENDA LA ESQUINA", "1000.00",
                                       "0.00", "1000.00", "5501", "2024-04-05", "V01 - Ana Lopez"}));
        // FA-2 shows its own V03 although its client has V02. Abono is 500 − 0 = 500.00. With no
        // counter-receipt, both receipt columns are empty.
        QCOMPARE(fila(1), (QStringList{"FA", "2", "", "", "GTQ", "2024-03-10", "2024-03-10", "00002 - FERRETERIA EL SOL", "500.00",
                                       "500.00", "0.00", "", "", "V03 - Pedro Sosa"}));
    }

    // Each option of the filter selects as its name says; voided invoices, debit notes and
    // receipts are never listed.
    void filtro_data()
    {
        QTest::addColumn<QStringList>("cambios");
        QTest::addColumn<QStringList>("esperadas");
        QTest::newRow("todo marzo") << QStringList{} << QStringList{"FA-1", "FA-2", "FD-1", "FA-3"};
        QTest::newRow("un solo dia") << QStringList{"fInicial='2024-03-10'", "fFinal='2024-03-10'"} << QStringList{"FA-2"};
        // A reversed range yields nothing; the server does not swap the dates.
        QTest::newRow("rango al reves") << QStringList{"fInicial='2024-03-31'", "fFinal='2024-03-01'"} << QStringList{};
        QTest::newRow("febrero") << QStringList{"fInicial='2024-02-01'", "fFinal='2024-02-29'"} << QStringList{"FA-4"};
        // The series code matches regardless of case: 'fd' finds FD-1.
        QTest::newRow("serie") << QStringList{"ccTran='fd'"} << QStringList{"FD-1"};
        QTest::newRow("moneda") << QStringList{"IdMoneda='GTQ'"} << QStringList{"FA-1", "FA-2", "FA-3"};
        QTest::newRow("cliente") << QStringList{"IdCliente='00001'"} << QStringList{"FA-1", "FD-1"};
        // V01 is reached three ways: FA-1 through client 00001, FA-3 through client 00009, and
        // FD-1 through its own IdVendedor.
        QTest::newRow("vendedor del cliente o de la factura") << QStringList{"IdVendedor='V01'"} << QStringList{"FA-1", "FD-1", "FA-3"};
        QTest::newRow("vendedor de la factura") << QStringList{"IdVendedor='V03'"} << QStringList{"FA-2"};
        // The only invoice of a V02 client names V03, and the invoice's own salesperson takes
        // precedence, so V02 gets nothing.
        QTest::newRow("vendedor que su factura cambia") << QStringList{"IdVendedor='V02'"} << QStringList{};
        QTest::newRow("con contrasena") << QStringList{"Contrasena='C'"} << QStringList{"FA-1", "FA-3"};
        QTest::newRow("sin contrasena") << QStringList{"Contrasena='S'"} << QStringList{"FA-2", "FD-1"};
        // 'S' keeps Saldo > 0 (FA-1 1000, FD-1 50, FA-3 300). 'C' below keeps Saldo = 0, which is
        // only FA-2.
        QTest::newRow("con saldo") << QStringList{"Saldo='S'"} << QStringList{"FA-1", "FD-1", "FA-3"};
        QTest::newRow("canceladas") << QStringList{"Saldo='C'"} << QStringList{"FA-2"};
        QTest::newRow("contado") << QStringList{"aDias=0"} << QStringList{"FA-2"};
        // Both day bounds are inclusive. FA-1 and FA-3 have exactly 30 days; FD-1's 60 is above
        // aDias.
        QTest::newRow("treinta dias justos") << QStringList{"dDias=30", "aDias=30"} << QStringList{"FA-1", "FA-3"};
        QTest::newRow("mas de treinta") << QStringList{"dDias=31"} << QStringList{"FD-1"};
        // 'D' drops client 00009 (INTERNO=1) and with it FA-3.
        QTest::newRow("sin internos") << QStringList{"CInterno='D'"} << QStringList{"FA-1", "FA-2", "FD-1"};
        // The options combine as an intersection: client 00001 gives FA-1 and FD-1, and only FD-1
        // has neither a counter-receipt nor a zero balance.
        QTest::newRow("todo junto") << QStringList{"IdCliente='00001'", "Contrasena='S'", "Saldo='S'", "CInterno='D'"}
                                    << QStringList{"FD-1"};
    }
    void filtro()
    {
        QFETCH(QStringList, cambios);
        QFETCH(QStringList, esperadas);
        QCOMPARE(facturas(Lista(cambios)), esperadas);
    }

    // A filter the server does not know is refused with its text, not read as "all".
    void filtroRechazado_data()
    {
        QTest::addColumn<QString>("comando");
        QTest::addColumn<QString>("error");
        QTest::newRow("contrasena") << Lista({"Contrasena='X'"}) << "El filtro de contraseña debe ser T, C, S (se recibió 'X')";
        // An empty saldo option is refused, although an empty ccTran, IdMoneda, IdCliente or
        // IdVendedor means "any".
        QTest::newRow("saldo") << Lista({"Saldo=''"}) << "El filtro de saldo debe ser T, S, C (se recibió '')";
        QTest::newRow("internos") << Lista({"CInterno='S'"}) << "El filtro de clientes internos debe ser I, D (se recibió 'S')";
        QTest::newRow("sin fecha") << Lista({"fInicial=''"}) << "Falta la fecha inicial del filtro";
    }
    void filtroRechazado()
    {
        QFETCH(QString, comando);
        QFETCH(QString, error);
        // These filter errors arrive as a thrown ErrorServidor. If nothing is thrown, texto stays
        // empty and the comparison fails.
        QString texto;
        try {
            correr(comando);
        } catch (const servidor::ErrorServidor& e) {
            texto = e.texto();
        }
        QCOMPARE(texto, error);
    }

    // The number and the payment date, each stored on its own with the user who changed it and
    // when; a
    // paid invoice takes them too.
    void contrasenaYFecha()
    {
        // FechaContrasena is the moment of the change. It is a separate column from
        // Fecha_Contrasena, the payment date.
        auto cuando = [this](int numero) {
            return srv->consulta(QStringLiteral("SELECT FechaContrasena FROM CXC_DOCUMENTOS WHERE CXC_Transaccion = 'FA' AND Numero = %1")
                                     .arg(numero))
                .valor(0, QStringLiteral("FechaContrasena"));
        };
        QVERIFY(cuando(1).isNull());
        // Option 3 replaces only the number. The payment date seeded as 2024-04-05 survives, and
        // the user becomes ana.
        QCOMPARE(Error(correr(QStringLiteral("Exec zevGetCCFacturas @Opcion=3, @Contra=7788, @IdUsuario='ana', @ccTran='FA', @Numero=1"))),
                 QString());
        QCOMPARE(contrasena(QStringLiteral("FA-1")), QStringLiteral("7788|2024-04-05|ana"));
        // When it was changed is kept too.
        QVERIFY(qAbs(cuando(1).toDateTime().secsTo(QDateTime::currentDateTime())) < 3600 * 24);
        // Option 4 replaces only the date. The lowercase 'fa' is accepted, the user becomes luis,
        // and 7788 stays.
        QCOMPARE(Error(correr(QStringLiteral("Exec zevGetCCFacturas @Opcion=4, @fContra='2024-04-20', @IdUsuario='luis', @ccTran='fa', "
                                             "@Numero=1"))),
                 QString());
        QCOMPARE(contrasena(QStringLiteral("FA-1")), QStringLiteral("7788|2024-04-20|luis"));
        // FA-2 has a zero balance and takes a date before it has a number. A payment date equal to
        // the invoice date is accepted.
        QCOMPARE(Error(correr(QStringLiteral("Exec zevGetCCFacturas @Opcion=4, @fContra='2024-03-10', @IdUsuario='ana', @ccTran='FA', "
                                             "@Numero=2"))),
                 QString());
        QCOMPARE(Error(correr(QStringLiteral("Exec zevGetCCFacturas @Opcion=3, @Contra=12, @IdUsuario='ana', @ccTran='FA', @Numero=2"))),
                 QString());
        QCOMPARE(contrasena(QStringLiteral("FA-2")), QStringLiteral("12|2024-03-10|ana"));
        // The list shows them as stored.
        QCOMPARE(facturas(Lista({"Contrasena='C'"})), (QStringList{"FA-1", "FA-2", "FA-3"}));
    }

    // What the server refuses, with its text; no document changes.
    void rechazos_data()
    {
        QTest::addColumn<QString>("comando");
        QTest::addColumn<QString>("error");
        // The placeholders are number, user, series and invoice, in that order. An empty user
        // leaves the quotes empty ('').
        const QString contra = QStringLiteral("Exec zevGetCCFacturas @Opcion=3, @Contra=%1, @IdUsuario='%2', @ccTran='%3', @Numero=%4");
        const QString fecha = QStringLiteral("Exec zevGetCCFacturas @Opcion=4, @fContra='%1', @IdUsuario='%2', @ccTran='%3', @Numero=%4");
        QTest::newRow("contrasena cero") << contra.arg("0", "ana", "FA", "1")
                                         << "El número de contraseña debe ser un número entero mayor que cero (se recibió 0)";
        QTest::newRow("contrasena negativa") << contra.arg("-5", "ana", "FA", "1")
                                             << "El número de contraseña debe ser un número entero mayor que cero (se recibió -5)";
        // A value with decimals is refused rather than rounded.
        QTest::newRow("contrasena con decimales") << contra.arg("12.5", "ana", "FA", "1")
                                                  << "El número de contraseña debe ser un número entero mayor que cero (se recibió 12.5)";
        QTest::newRow("factura que no existe") << contra.arg("9", "ana", "FA", "99") << "No existe la factura FA-99";
        QTest::newRow("nota de debito") << contra.arg("9", "ana", "ND", "1") << "El documento ND-1 no es una factura: no lleva contraseña";
        QTest::newRow("recibo") << fecha.arg("2024-04-01", "ana", "RC", "1") << "El documento RC-1 no es una factura: no lleva contraseña";
        // FA-5 exists and is a proper invoice, but its Estado 'N' blocks the change.
        QTest::newRow("factura anulada") << contra.arg("9", "ana", "FA", "5") << "La factura FA-5 está anulada";
        QTest::newRow("sin usuario") << contra.arg("9", "", "FA", "1") << "Falta el usuario que cambia la contraseña";
        // 2024-02-31 is refused as not a date, before any comparison with the invoice date is
        // made.
        QTest::newRow("fecha imposible") << fecha.arg("2024-02-31", "ana", "FA", "1") << "El valor '2024-02-31' del parámetro @fContra no es una fecha";
        QTest::newRow("sin fecha") << fecha.arg("", "ana", "FA", "1") << "Falta la fecha de pago de la contraseña";
        // 29 February is one day before FA-1's 1 March. The message writes both dates as
        // dd-MM-yyyy.
        QTest::newRow("pago antes de la factura") << fecha.arg("2024-02-29", "ana", "FA", "1")
                                                  << "La fecha de pago (29-02-2024) no puede ser anterior a la fecha de la factura FA-1 (01-03-2024)";
    }
    void rechazos()
    {
        QFETCH(QString, comando);
        QFETCH(QString, error);
        // These refusals come back in the Error column instead of being thrown. The ledger is
        // captured before the command and compared afterwards to prove no document changed.
        const QStringList antes = contrasenas();
        QCOMPARE(Error(correr(comando)), error);
        QCOMPARE(contrasenas(), antes);
    }
};

// The class is declared in this .cpp file with Q_OBJECT, so the generated moc file must be
// included here. The generated main runs without a GUI application.
QTEST_GUILESS_MAIN(TstServidorFacturas)
#include "tst_servidor_facturas.moc"
