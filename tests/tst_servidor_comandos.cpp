// The embedded company server's reading of command texts: every form the program writes them
// in, malformed texts, unknown procedures, options and parameters (each option takes its own),
// the one-SELECT options, and the plain statements: the program's own answer, any other is
// refused and changes nothing.
#include "DialogosPrueba.h"
#include "ReciboPrueba.h"
#include "ServidorPrueba.h"
#include "app/AppState.h"
#include "data/DbGateway.h"
#include "server/Comando.h"
#include "server/Demo.h"
#include "server/Instrucciones.h"
#include "server/Procedimientos.h"
#include "server/Sesion.h"

#include <QtTest>

using servidor::Parametro;

namespace {

// A call as "procedure | @name=value ..." with the kind of each value: 'texto', 12, NULL.
QString Describir(const servidor::Comando& c)
{
    // The procedure name comes first, already stripped of Exec and of any catalog or schema
    // prefix, so calls written in different styles describe to the same text.
    QStringList partes{c.procedimiento};
    for (const Parametro& p : c.parametros) {
        QString valor;
        switch (p.tipo) {
        // Text values are wrapped in quotes again without doubling the quotes inside them. For
        // example, the call value 'O''Brien' parses to O'Brien and prints as 'O'Brien', which is
        // what the "comilla doblada" row expects.
        case Parametro::Tipo::Texto: valor = QLatin1Char('\'') + p.valor + QLatin1Char('\''); break;
        // Numbers print exactly as the parser kept them, not as a converted double. That is why
        // the "decimal sin entero" row can expect .5 rather than 0.5.
        case Parametro::Tipo::Numero: valor = p.valor; break;
        // Null prints as NULL however the call spelled it, so the lowercase null in "nulo en
        // minusculas" compares equal.
        case Parametro::Tipo::Nulo: valor = QStringLiteral("NULL"); break;
        }
        // Parameter names keep the letter case of the call. For example, @OPCION stays @OPCION
        // here; any case folding happens only in later checks.
        partes << QLatin1Char('@') + p.nombre + QLatin1Char('=') + valor;
    }
    // Pieces are joined by single blanks, so the commas, line breaks and extra blanks of the
    // original text vanish. Rows that differ only in spacing therefore expect the same
    // description.
    return partes.join(QLatin1Char(' '));
}

// The text of the ErrorServidor the work throws; empty when it throws none.
template <typename Trabajo>
QString ErrorDe(Trabajo trabajo)
{
    // Only ErrorServidor is caught. Any other exception escapes the helper and QtTest reports it
    // as a failure of the running test.
    try {
        trabajo();
    } catch (const servidor::ErrorServidor& e) {
        return e.texto();
    }
    // No throw gives an empty text, so comparing the result with QString() asserts that the work
    // succeeded.
    return QString();
}

// A row of a table as its values joined by "|" (Null as NULL).
QString Fila(const servidor::Tabla& t, int fila)
{
    QStringList valores;
    // QList::value returns an empty row for an index past the end, so asking for a missing row
    // gives an empty text instead of a crash. An invalid QVariant, which is a database Null,
    // prints as NULL.
    for (const QVariant& v : t.filas.value(fila))
        valores << (v.isValid() ? v.toString() : QStringLiteral("NULL"));
    // A row of 'abc', 'text', 'x y', 'text' becomes "abc|text|x y|text", which is the form
    // consultaDeUnaLinea compares against.
    return valores.join(QLatin1Char('|'));
}

// A receipt header as the receipt screen sends it, with more text after it.
QString Cabecera(const QString& mas = QString())
{
    // The header uses option '01' and passes @FechaBoleta as NULL. The text in mas is appended
    // directly, so callers must start it with a comma, as ",@CCAbo='FA'" does.
    return QStringLiteral("Exec zevSetCobrosRecibos @Opcion='01',@Numero=101,@Cxc_transaccion='RC',@Fecha='2026-12-01',@IdCliente='00001',"
                          "@IdMoneda='GTQ',@Valor=500,@IdUsuario='cajero',@Concepto='1',@Descripcion='',@IdBancoCuenta=0,@BoletaString='',"
                          "@Boleta=0,@Efectivo=500,@TasaConta=1,@Cheques=0,@FechaBoleta=NULL,@NuevaBoleta='N',@IgnoraBoleta='N'") +
           mas;
}

// Works like ErrorDe but always runs AnalizarComando on the text. A text that parses gives an
// empty result, so a malFormados row that unexpectedly parses fails its comparison.
QString ErrorDeAnalisis(const QString& texto)
{
    try {
        servidor::AnalizarComando(texto);
    } catch (const servidor::ErrorServidor& e) {
        return e.texto();
    }
    return QString();
}

// An answer in short: its columns, how many rows, and the first value (a date and time, which
// changes from run to run, as "fecha").
QString Resumen(const servidor::Tabla& t)
{
    // primero stays empty when there are no rows or no columns. For example, a SELECT with no
    // matching rows gives "Valor/0/" and an UPDATE gives "/0/".
    QString primero;
    if (!t.filas.isEmpty() && !t.columnas.isEmpty()) {
        // Only the first column of the first row is summarised, since the rows show enough to tell
        // the answers apart.
        const QVariant v = t.filas.first().first();
        // An empty valid value prints as nothing, while a Null prints as NULL. So "IKVER/1/" means
        // the one row held a non-Null, empty-looking value.
        primero = v.typeId() == QMetaType::QDateTime ? QStringLiteral("fecha") : v.isValid() ? v.toString() : QStringLiteral("NULL");
    }
    // Example: columns Uno and Dos with one row whose first value is 12 give "Uno,Dos/1/12".
    return t.columnas.join(QLatin1Char(',')) + QLatin1Char('/') + QString::number(t.filas.size()) + QLatin1Char('/') + primero;
}

// Every row of every table of both catalogs, and their schema: what a refused statement must
// leave as it was.
QString Huella(servidor::Sesion& s)
{
    // The snapshot reads the engine's own schema table under the aliases emp and sis, so it only
    // works on a session over the embedded catalogs.
    QStringList huella;
    // Both catalogs are covered, because a refused statement may name either one through a
    // Sistema_Zev prefix.
    for (const char* alias : {"emp", "sis"}) {
        const servidor::Tabla tablas =
            s.consulta(QStringLiteral("SELECT name, sql FROM %1.sqlite_master ORDER BY type, name").arg(QLatin1String(alias)));
        // Every schema object is listed by its name and SQL, so a created or dropped index,
        // trigger or view also changes the snapshot.
        for (int i = 0; i < tablas.filas.size(); ++i) {
            huella << Fila(tablas, i);
            // Row contents are read only for objects whose SQL starts with CREATE TABLE. Indexes
            // and other objects, including those with a Null SQL, contribute only their schema
            // line.
            if (!tablas.filas[i][1].toString().startsWith(QLatin1String("CREATE TABLE")))
                continue;
            const servidor::Tabla filas =
                s.consulta(QStringLiteral("SELECT * FROM %1.\"%2\"").arg(QLatin1String(alias), tablas.filas[i][0].toString()));
            for (int f = 0; f < filas.filas.size(); ++f)
                huella << Fila(filas, f);
        }
    }
    // Lines are joined by line breaks, so a failing comparison shows which object or row differs.
    return huella.join(QLatin1Char('\n'));
}

} // namespace

// The tests use two kinds of folder. ServidorPrueba gives a fresh folder per test, for tests that
// seed or break data. demo_ is built once and shared by the tests that must leave it unchanged.
class TstServidorComandos : public QObject {
    Q_OBJECT
    // The demo company, for the statements that must change nothing in it.
    QTemporaryDir demo_;

private slots:
    void initTestCase()
    {
        // If the temporary folder could not be created, no demo can be built and every test using
        // demo_ would fail in confusing ways.
        QVERIFY(demo_.isValid());
        try {
            // CrearDemo fills the folder once for the whole run. Any error becomes a QFAIL in
            // initTestCase, which keeps QtTest from running the test functions.
            servidor::CrearDemo(demo_.path());
        } catch (const servidor::ErrorServidor& e) {
            QFAIL(qPrintable(e.texto()));
        }
    }

    void llamadas_data()
    {
        // Each row pairs a call text with the description Describir should produce from it.
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("esperado");
        // Blanks after the commas are separators only, and the Exec keyword does not appear in the
        // description.
        QTest::newRow("Exec y coma con blanco")
            << "Exec zevGetUsuarios @Opcion='03', @IdUsuario='sys', @Contrasena='demo', @Modulo='IK'"
            << "zevGetUsuarios @Opcion='03' @IdUsuario='sys' @Contrasena='demo' @Modulo='IK'";
        QTest::newRow("EXEC en mayusculas") << "EXEC zevGetUsuarios @OPCION='C'" << "zevGetUsuarios @OPCION='C'";
        QTest::newRow("exec y blancos junto al igual") << "exec zevGetMenu @Opcion = 'A', @IdModulo = 'IK'"
                                                       << "zevGetMenu @Opcion='A' @IdModulo='IK'";
        // A call without Exec is still taken as a procedure call and not as a plain statement.
        QTest::newRow("sin Exec") << "zevGetDespachosCD @Opcion='05'" << "zevGetDespachosCD @Opcion='05'";
        // Negative and decimal numbers stay numbers, and NULL becomes a Null value rather than
        // text.
        QTest::newRow("comas sin blanco, numeros y NULL")
            << "Exec zevSetCobrosRecibos @Opcion='01',@Numero=12,@Valor=1500.5,@Tasa=-3,@FechaBoleta=NULL,@Boleta=0"
            << "zevSetCobrosRecibos @Opcion='01' @Numero=12 @Valor=1500.5 @Tasa=-3 @FechaBoleta=NULL @Boleta=0";
        // An unquoted 3 is kept as a number here. Whether option 3 exists is decided later, by the
        // registry.
        QTest::newRow("opcion sin comillas") << "Exec zevGetFESalvador @Opcion=3, @Consulta=''"
                                             << "zevGetFESalvador @Opcion=3 @Consulta=''";
        QTest::newRow("blanco antes de la coma")
            << "Exec zevSetCobrosTransaccionesCxC @OPCION='01', @CxCTransaccion='RC' , @IDUSUARIO='ana'"
            << "zevSetCobrosTransaccionesCxC @OPCION='01' @CxCTransaccion='RC' @IDUSUARIO='ana'";
        // Blanks on both sides of the equals sign are ignored for unquoted values as well.
        QTest::newRow("blancos alrededor del igual sin comillas") << "Exec zevSetMensajeros @OPCION='B',@IDMENSAJERO = 4, @NOMBRE='X'"
                                                                  << "zevSetMensajeros @OPCION='B' @IDMENSAJERO=4 @NOMBRE='X'";
        // A doubled quote inside a text is one quote. So '''' is a text holding a single quote.
        QTest::newRow("comilla doblada") << "Exec zevX @Nombre='O''Brien', @Nota=''''" << "zevX @Nombre='O'Brien' @Nota='''";
        // Inside quotes, a comma and an @ are plain text, so @B is not taken as a second
        // parameter.
        QTest::newRow("coma y arroba dentro del texto") << "Exec zevX @A='x, @B=1'" << "zevX @A='x, @B=1'";
        // The N prefix before a quote is dropped, and the value stays text with its non-ASCII
        // letter intact.
        QTest::newRow("prefijo N") << "Exec zevX @Nombre=N'Peña'" << "zevX @Nombre='Peña'";
        // A bare word that is neither a number nor NULL is taken as text.
        QTest::newRow("palabra sin comillas") << "Exec zevX @Opcion=A" << "zevX @Opcion='A'";
        QTest::newRow("nulo en minusculas") << "Exec zevX @F=null" << "zevX @F=NULL";
        // One trailing semicolon ends the call and is not part of the last value.
        QTest::newRow("punto y coma final") << "Exec zevX @A=1;" << "zevX @A=1";
        // Line breaks and tabs separate parts just as blanks do, including around the equals signs
        // and commas.
        QTest::newRow("saltos de linea") << "Exec zevX\n\t@A = 1 ,\n\t@B = '2'" << "zevX @A=1 @B='2'";
        // A call with no parameters is valid, and its description is just the procedure name.
        QTest::newRow("sin parametros") << "Exec zevX" << "zevX";
        // Execute is accepted as well as Exec, and the dbo schema is dropped from the name.
        QTest::newRow("nombre con esquema") << "Execute dbo.zevGetMonedas @Opcion='A'" << "zevGetMonedas @Opcion='A'";
        // A three-part name keeps only the procedure. The catalog must still be a known one, as
        // the "catalogo desconocido" row of malFormados shows.
        QTest::newRow("nombre con catalogo") << "EXEC Sistema_Zev.dbo.zevGetMonedas @Opcion='A'" << "zevGetMonedas @Opcion='A'";
        QTest::newRow("decimal sin entero") << "Exec zevX @V=.5" << "zevX @V=.5";
    }
    void llamadas()
    {
        QFETCH(QString, texto);
        QFETCH(QString, esperado);
        // A row that does not parse throws out of this slot, and QtTest reports that as a failure.
        const servidor::Comando c = servidor::AnalizarComando(texto);
        // Each text here must be read as a procedure call, not passed on as a plain statement.
        QVERIFY(!c.esInstruccion);
        QCOMPARE(Describir(c), esperado);
    }

    void malFormados_data()
    {
        // Each row pairs a text with the exact error text the parser must throw for it.
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("error");
        // An unclosed quote takes in the rest of the text, so the error names @Nombre and not @B.
        QTest::newRow("comilla sin cerrar") << "Exec zevX @Nombre='abc, @B=1"
                                            << "El texto del parámetro @Nombre no tiene comilla de cierre";
        QTest::newRow("falta igual") << "Exec zevX @Nombre 'abc'" << "Falta \"=\" después del parámetro @Nombre";
        QTest::newRow("falta valor al final") << "Exec zevX @Nombre=" << "Falta el valor del parámetro @Nombre";
        QTest::newRow("falta valor antes de coma") << "Exec zevX @A=,@B=1" << "Falta el valor del parámetro @A";
        QTest::newRow("sin arroba") << "Exec zevX Nombre='a'" << "Se esperaba un parámetro (@Nombre=valor) en «Nombre='a'»";
        // Repeated names are found without regard to letter case. The error names the second
        // spelling, @a.
        QTest::newRow("repetido") << "Exec zevX @A=1, @a=2" << "El parámetro @a aparece más de una vez";
        // A comma promises another parameter, so ending on one is an error.
        QTest::newRow("coma final") << "Exec zevX @A=1," << "Falta un parámetro después de la última coma";
        // After a quoted value, only a comma or the end may follow.
        QTest::newRow("basura tras el valor") << "Exec zevX @A='x' y" << "Texto inesperado después del valor del parámetro @A: «y»";
        // A value that starts with digits must be a whole number, not digits followed by letters.
        QTest::newRow("numero con letras") << "Exec zevX @A=12abc" << "El valor del parámetro @A no es un número: «12abc»";
        QTest::newRow("parametro sin nombre") << "Exec zevX @=1" << "Falta el nombre del parámetro en «@=1»";
        // Text made only of blanks, or only of a semicolon, counts as empty.
        QTest::newRow("vacio") << "   " << "El comando está vacío";
        QTest::newRow("solo punto y coma") << ";" << "El comando está vacío";
        QTest::newRow("Exec sin nombre") << "Exec" << "Falta el nombre del procedimiento después de EXEC";
        // A semicolon glued to the name makes the name invalid. It is not read as the end of the
        // call.
        QTest::newRow("nombre pegado") << "Exec zevX;@A=1" << "Nombre de procedimiento no válido en «zevX;@A=1»";
        // An unknown catalog before .dbo. is refused while the call is being parsed.
        QTest::newRow("catalogo desconocido") << "Exec Ventas.dbo.zevX" << "No existe el catálogo Ventas";
        // A plain statement starting with an unsupported keyword gets an error that names the
        // keyword.
        QTest::newRow("instruccion no admitida") << "DROP TABLE Usuarios" << "Instrucción no admitida: DROP";
        // Here AnalizarComando gives the common refusal text. TraducirInstruccion alone gives a
        // more specific text for the same input; see traduccionRechazada.
        QTest::newRow("dos instrucciones") << "SELECT 1 AS A; DELETE FROM Parametros" << servidor::TextoInstruccionNoAdmitida();
        // An unclosed quote in a plain statement is reported with the text from the quote onward.
        QTest::newRow("texto sin cerrar en instruccion") << "SELECT * FROM Parametros WHERE Parametro='x"
                                                         << "Texto sin comilla de cierre en la instrucción: «'x»";
        // A NUL would cut the statement short after it was checked.
        QTest::newRow("caracter nulo") << QStringLiteral("DELETE FROM emp.Parametros") + QChar(u'\0') + QStringLiteral(" WHERE 1=0")
                                       << "El comando contiene un carácter nulo";
        // A NUL is refused even inside a quoted value of a call.
        QTest::newRow("nulo en un valor") << QStringLiteral("Exec zevX @A='a") + QChar(u'\0') + QStringLiteral("b'")
                                          << "El comando contiene un carácter nulo";
        // The text has 7 + 6 × 35000 + 8 = 210015 characters, far over the limit. The expected
        // message is built from largo.size(), so it follows the exact length.
        const QString largo = QStringLiteral("SELECT ") + QStringLiteral("'a' + ").repeated(35000) + QStringLiteral("'a' AS X");
        QTest::newRow("demasiado largo") << largo
                                         << QStringLiteral("El comando tiene %1 caracteres; el máximo es 65536").arg(largo.size());
    }
    void malFormados()
    {
        QFETCH(QString, texto);
        QFETCH(QString, error);
        // ErrorDeAnalisis returns empty when the text parses, so a row that parses fails its
        // comparison.
        QCOMPARE(ErrorDeAnalisis(texto), error);
    }

    void traduccion_data()
    {
        // Each row pairs a plain statement with the engine statement it should be translated into.
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("esperado");
        // A + that joins texts becomes ||. Both Sistema_Zev.dbo. prefixes become sis. whatever
        // their letter case. The rest of the text is kept as written.
        QTest::newRow("series de recibo")
            << "SELECT CODIGO, CODIGO + '-' + DESCRIPCION AS DESCRIPCION FROM SISTEMA_ZEV.dbo.CXC_TRANSACCIONES WHERE TIPO2 = 'R' "
               "AND CODIGO IN (SELECT CODIGO FROM Sistema_Zev.dbo.CXC_TRANSACCIONES_USUARIOS WHERE USUARIO='ana') AND FORMA = 2 ORDER BY DESCRIPCION"
            << "SELECT CODIGO, CODIGO || '-' || DESCRIPCION AS DESCRIPCION FROM sis.CXC_TRANSACCIONES WHERE TIPO2 = 'R' "
               "AND CODIGO IN (SELECT CODIGO FROM sis.CXC_TRANSACCIONES_USUARIOS WHERE USUARIO='ana') AND FORMA = 2 ORDER BY DESCRIPCION";
        // Catalog and schema names are matched in any letter case, and the table name keeps its
        // own case.
        QTest::newRow("letra cualquiera") << "select * from sistema_zev.DBO.monedas order by codigo"
                                          << "select * from sis.monedas order by codigo";
        // The company catalog with an empty owner (two dots) maps to the emp alias.
        QTest::newRow("catalogo de la empresa sin dueño") << "SELECT * FROM BrevaluxionOne..SYSDATA" << "SELECT * FROM emp.SYSDATA";
        // A bare dbo prefix is dropped, which leaves the table in the session's default catalog.
        QTest::newRow("dbo solo") << "SELECT * FROM dbo.SYSDATA" << "SELECT * FROM SYSDATA";
        // Bracketed catalog and schema names are removed like unbracketed ones, but [Valor] and
        // [MONEDAS] keep their brackets.
        QTest::newRow("corchetes") << "SELECT [Valor] FROM [Sistema_Zev].[dbo].[MONEDAS]" << "SELECT [Valor] FROM sis.[MONEDAS]";
        // A + between columns and numbers stays +. Only a chain with a text literal is rewritten.
        QTest::newRow("suma de numeros") << "SELECT Valor + 1 AS V, 2+3 AS W FROM Parametros" << "SELECT Valor + 1 AS V, 2+3 AS W FROM Parametros";
        // A column in parentheses inside a text chain does not stop the rewrite.
        QTest::newRow("cadena con grupo") << "SELECT 'A' + (NOMBRE) + 'B' AS X FROM CLIENTES" << "SELECT 'A' || (NOMBRE) || 'B' AS X FROM CLIENTES";
        // Each chain is judged alone: 'a' + 'b' becomes ||, while 1 + 1 in the same condition
        // stays +.
        QTest::newRow("cadena en condicion") << "SELECT 1 AS X WHERE 'a' + 'b' = 'ab' AND 1 + 1 = 2"
                                             << "SELECT 1 AS X WHERE 'a' || 'b' = 'ab' AND 1 + 1 = 2";
        // A + inside a quoted literal is part of the text and is not touched.
        QTest::newRow("mas dentro de texto") << "Update Usuarios Set LastLogin=GetDate() Where IdUsuario='a+b'"
                                             << "Update Usuarios Set LastLogin=GetDate() Where IdUsuario='a+b'";
        // TOP n is removed from after SELECT and becomes LIMIT n at the end of the statement.
        QTest::newRow("top") << "SELECT TOP 5 CODIGO FROM CLIENTES ORDER BY NOMBRE" << "SELECT CODIGO FROM CLIENTES ORDER BY NOMBRE LIMIT 5";
        // The trailing comment is removed before LIMIT is added, so LIMIT cannot end up inside the
        // comment.
        QTest::newRow("top con comentario") << "SELECT TOP 2 CODIGO FROM CLIENTES -- los primeros"
                                            << "SELECT CODIGO FROM CLIENTES LIMIT 2";
        // The semicolon inside the quotes is kept. Only the final one is dropped.
        QTest::newRow("punto y coma final") << "SELECT 'a;b' AS X;" << "SELECT 'a;b' AS X";
        // A table alias before a column, as in c.NOMBRE, is not mistaken for a catalog or schema
        // prefix.
        QTest::newRow("columna con alias de tabla") << "SELECT c.NOMBRE FROM CLIENTES c" << "SELECT c.NOMBRE FROM CLIENTES c";
        // A long chain of "+" is read in one pass (it once took time growing with the square of
        // its length).
        QTest::newRow("cadena larga") << QStringLiteral("SELECT ") + QStringLiteral("'a' + ").repeated(10000) + QStringLiteral("1 AS X")
                                      << QStringLiteral("SELECT ") + QStringLiteral("'a' || ").repeated(10000) + QStringLiteral("1 AS X");
        // Each level is judged by its own operands. Inside the outer parentheses 'a' is a literal,
        // so that + becomes ||. The (1 + 2) and the + 3 outside have no literal at their level, so
        // they stay +.
        QTest::newRow("cadenas en niveles") << "SELECT ('a' + (1 + 2)) + 3 AS X, 4 + 5 AS Y"
                                            << "SELECT ('a' || (1 + 2)) + 3 AS X, 4 + 5 AS Y";
    }
    void traduccion()
    {
        QFETCH(QString, texto);
        QFETCH(QString, esperado);
        // A row whose statement cannot be translated throws out of the slot and fails.
        QCOMPARE(servidor::TraducirInstruccion(texto), esperado);
    }

    void traduccionRechazada_data()
    {
        // Each row pairs a statement with the exact error TraducirInstruccion must throw for it.
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("error");
        QTest::newRow("dos instrucciones") << "SELECT 1 AS A; DELETE FROM Parametros" << "Se admite una sola instrucción por comando";
        QTest::newRow("catalogo inexistente") << "SELECT * FROM Ventas.dbo.X" << "No existe el catálogo Ventas";
        QTest::newRow("esquema desconocido") << "SELECT * FROM Sistema_Zev.ventas.X" << "Esquema desconocido en la instrucción: ventas";
        // The expected text shows only the first three parts of the name, followed by dots.
        QTest::newRow("cuatro partes") << "SELECT * FROM a.b.c.d" << "Nombre no admitido en la instrucción: a.b.c...";
        // TOP must be followed by a number. A column name there is refused rather than guessed at.
        QTest::newRow("top sin numero") << "SELECT TOP CODIGO FROM CLIENTES" << "TOP debe ir seguido de un número";
    }
    void traduccionRechazada()
    {
        QFETCH(QString, texto);
        QFETCH(QString, error);
        // The lambda discards the translation, since only the thrown text matters. An empty result
        // means nothing was thrown, so the comparison fails.
        QCOMPARE(ErrorDe([&] { servidor::TraducirInstruccion(texto); }), error);
    }

    void rechazosDelServidor_data()
    {
        // Each row gives a text, the error the session must report, and optional SQL to run first
        // on the company catalog.
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("preparacion");   // SQL run on the folder first
        const QString nada;
        // A procedure that is not registered is refused, and the error names it as written.
        QTest::newRow("procedimiento") << "Exec zevNoExiste @Opcion='01'" << "El procedimiento zevNoExiste no existe" << nada;
        // A registered procedure with an option it does not have is refused, naming both.
        QTest::newRow("opcion") << "Exec zevGetMonedas @Opcion='ZZ'" << "La opción 'ZZ' no existe en el procedimiento zevGetMonedas" << nada;
        // The option must match a registered option of zevGetContaCuentas. '3' matches none, so
        // the call is refused.
        QTest::newRow("opcion escrita distinto") << "Exec zevGetContaCuentas @Opcion='3', @Cuenta=''"
                                                 << "La opción '3' no existe en el procedimiento zevGetContaCuentas" << nada;
        // A procedure that has options refuses a call that gives none.
        QTest::newRow("sin opcion") << "Exec zevGetMonedas" << "Falta la opción (@Opcion) del procedimiento zevGetMonedas" << nada;
        // A Null option counts the same as a missing one.
        QTest::newRow("opcion nula") << "Exec zevGetMonedas @Opcion=NULL" << "Falta la opción (@Opcion) del procedimiento zevGetMonedas"
                                     << nada;
        // The error names the parameter, the procedure and the option it does not belong to.
        QTest::newRow("parametro ajeno") << "Exec zevGetMonedas @Opcion='A', @IdCliente='1'"
                                         << "@IdCliente no es un parámetro del procedimiento zevGetMonedas en la opción 'A'" << nada;
        // A value given as text for a numeric parameter is refused when it is not a number, and
        // the error quotes the value.
        QTest::newRow("numero que no es") << "Exec zevSetMenu @Opcion='A', @IdUsuario='x', @IdTabla='abc'"
                                          << "El valor 'abc' del parámetro @IdTabla no es un número" << nada;
        // What the engine says of a statement of the program that it cannot run, or that fails
        // as it runs, reaches the program.
        if (UbicacionPrueba::EnPostgres()) {
            // PostgreSQL folds unquoted names to lowercase, so the message names "parametros". The
            // DROP in the preparation removes the table so the program's statement fails.
            QTest::newRow("tabla inexistente") << "Select Valor From Parametros Where Parametro='x'"
                                               << "Error en el servidor: relation \"parametros\" does not exist" << "DROP TABLE emp.Parametros";
            // The trigger raises an error on any update of Usuarios. The update is a statement of
            // the program, so it passes the checks, and the engine's message reaches the caller
            // after the prefix.
            QTest::newRow("escritura que falla")
                << "Update Usuarios Set LastLogin=GetDate() Where IdUsuario='sys'" << "Error en el servidor: usuario bloqueado"
                << "INSERT INTO sis.Usuarios (IdUsuario, Nombre, Clave) VALUES ('sys', 'Sistema', 'x');"
                   "CREATE FUNCTION sis.bloqueo() RETURNS trigger LANGUAGE plpgsql AS 'BEGIN RAISE EXCEPTION ''usuario bloqueado''; END';"
                   "CREATE TRIGGER bloqueo BEFORE UPDATE ON sis.Usuarios FOR EACH ROW EXECUTE FUNCTION sis.bloqueo()";
        } else {
            // On the embedded engine, a failure to prepare the statement carries a different
            // prefix from a failure while it runs.
            QTest::newRow("tabla inexistente") << "Select Valor From Parametros Where Parametro='x'"
                                               << "Error en la instrucción: no such table: Parametros" << "DROP TABLE emp.Parametros";
            // The inserted user gives the update a row to change, and the trigger aborts that
            // change with its own message.
            QTest::newRow("escritura que falla")
                << "Update Usuarios Set LastLogin=GetDate() Where IdUsuario='sys'" << "Error en el servidor: usuario bloqueado"
                << "INSERT INTO sis.Usuarios (IdUsuario, Nombre, Clave) VALUES ('sys', 'Sistema', 'x');"
                   "CREATE TRIGGER sis.Bloqueo BEFORE UPDATE ON Usuarios BEGIN SELECT RAISE(ABORT, 'usuario bloqueado'); END";
        }
        // Through the session, a statement naming an unknown catalog gets the common refusal text,
        // as in malFormados.
        QTest::newRow("catalogo inexistente") << "SELECT * FROM Ventas.dbo.X" << servidor::TextoInstruccionNoAdmitida() << nada;
    }
    void rechazosDelServidor()
    {
        QFETCH(QString, texto);
        QFETCH(QString, error);
        QFETCH(QString, preparacion);
        // Each row gets its own folder, so a preparation such as dropping a table affects no other
        // row.
        ServidorPrueba srv;
        // The preparation runs before the session opens, so the session sees the changed catalog.
        if (!preparacion.isEmpty())
            srv.empresa(preparacion);
        servidor::Sesion s(srv.carpeta(), servidor::Catalogo::Empresa);
        // obtenido stays empty if nothing was thrown, so a row that runs without error fails the
        // comparison.
        QString obtenido;
        try {
            s.ejecutar(texto);
        } catch (const servidor::ErrorServidor& e) {
            obtenido = e.texto();
        }
        QCOMPARE(obtenido, error);
    }

    // The program's plain statements, written as the program writes them or with other letter
    // case and blanks, with any text in the places of values (quotes doubled inside): taken,
    // translated as before, and answered.
    void instruccionesAdmitidas_data()
    {
        // Each row gives the statement, its expected translation, and Resumen of the answer.
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("traducida");
        QTest::addColumn<QString>("respuesta");   // Resumen() of the answer
        // The two series rows share this prefix. seriesTraducidas is its expected translation.
        const QString series = QStringLiteral("CODIGO, CODIGO + '-' + DESCRIPCION AS DESCRIPCION FROM SISTEMA_ZEV.dbo.CXC_TRANSACCIONES WHERE TIPO2 = 'R' ");
        const QString seriesTraducidas = QStringLiteral("CODIGO, CODIGO || '-' || DESCRIPCION AS DESCRIPCION FROM sis.CXC_TRANSACCIONES WHERE TIPO2 = 'R' ");
        QTest::newRow("empresa") << "SELECT * FROM SYSDATA" << "SELECT * FROM SYSDATA"
                                 << "NOMCORP,NOMCOMERCIAL,NIT,DIR1,DIR2,TEL,WEB,PAIS,MONEDA_VENTA,LOGO_INDEX,LOGO,ContaFormatoCuentas,IKVER/1/"
                                    "Distribuidora Prueba, S.A.";
        // The translation keeps the inner tabs and blanks, but drops the outer blanks and the
        // final semicolon.
        QTest::newRow("empresa en minusculas, con blancos y punto y coma") << "  select\t*\n  from   sysdata ; "
                                                                            << "select\t*\n  from   sysdata" << "NOMCORP,NOMCOMERCIAL,NIT,DIR1,DIR2,TEL,WEB,PAIS,"
                                                                                                               "MONEDA_VENTA,LOGO_INDEX,LOGO,ContaFormatoCuentas,IKVER/1/"
                                                                                                               "Distribuidora Prueba, S.A.";
        QTest::newRow("version") << "SELECT IKVER FROM SYSDATA" << "SELECT IKVER FROM SYSDATA" << "IKVER/1/";
        // The block comment becomes one blank, which with the blanks on each side leaves three.
        // The line comment is removed, and the trailing blank with it.
        QTest::newRow("con comentario") << "SELECT IKVER /* la version */ FROM SYSDATA -- al iniciar" << "SELECT IKVER   FROM SYSDATA"
                                        << "IKVER/1/";
        // GETDATE() passes through unchanged here. The answer's first value is a date and time,
        // summarised as "fecha".
        QTest::newRow("fecha") << "SELECT GETDATE() AS FECHA" << "SELECT GETDATE() AS FECHA" << "FECHA/1/fecha";
        QTest::newRow("parametro") << "Select Valor From Parametros Where Parametro='Nota'"
                                   << "Select Valor From Parametros Where Parametro='Nota'" << "Valor/1/sí";
        // Doubled quotes stay doubled in the translation, and the value matches the O'Brien row
        // seeded below.
        QTest::newRow("parametro con comilla") << "Select Valor From Parametros Where Parametro='O''Brien'"
                                               << "Select Valor From Parametros Where Parametro='O''Brien'" << "Valor/1/irlandés";
        // The OR sits inside the literal because its quotes are doubled, so it is text, no
        // parameter has that name, and the answer is "Valor/0/".
        QTest::newRow("parametro que parece condicion") << "Select Valor From Parametros Where Parametro='x'' OR ''1''=''1'"
                                                        << "Select Valor From Parametros Where Parametro='x'' OR ''1''=''1'" << "Valor/0/";
        // The N prefix is dropped in the translation, and the answer is the same as without it.
        QTest::newRow("parametro con prefijo N") << "Select Valor From Parametros Where Parametro=N'Nota'"
                                                 << "Select Valor From Parametros Where Parametro='Nota'" << "Valor/1/sí";
        // An update answers with no columns and no rows, so its summary is "/0/".
        QTest::newRow("ultimo ingreso con comilla") << "Update Usuarios Set LastLogin=GetDate() Where IdUsuario='O''Brien'"
                                                    << "Update Usuarios Set LastLogin=GetDate() Where IdUsuario='O''Brien'" << "/0/";
        QTest::newRow("series") << QStringLiteral("SELECT ") + series + QStringLiteral("AND FORMA = 2 ORDER BY DESCRIPCION")
                                << QStringLiteral("SELECT ") + seriesTraducidas + QStringLiteral("AND FORMA = 2 ORDER BY DESCRIPCION")
                                << "CODIGO,DESCRIPCION/2/RC";
        QTest::newRow("series de un usuario con comilla")
            << QStringLiteral("SELECT ") + series +
                   QStringLiteral("AND CODIGO IN (SELECT CODIGO FROM Sistema_Zev.dbo.CXC_TRANSACCIONES_USUARIOS WHERE USUARIO='O''Brien') "
                                  "AND FORMA = 2 ORDER BY DESCRIPCION")
            << QStringLiteral("SELECT ") + seriesTraducidas +
                   QStringLiteral("AND CODIGO IN (SELECT CODIGO FROM sis.CXC_TRANSACCIONES_USUARIOS WHERE USUARIO='O''Brien') "
                                  "AND FORMA = 2 ORDER BY DESCRIPCION")
            << "CODIGO,DESCRIPCION/1/RD";
        // The answer is ordered by id, so motive 1 comes first although it is inserted second.
        QTest::newRow("motivos de rechazo") << "SELECT * FROM SISTEMA_ZEV.dbo.CXC_MOTIVOS_RECHAZOS ORDER BY IDMOTIVO_RECHAZO"
                                            << "SELECT * FROM sis.CXC_MOTIVOS_RECHAZOS ORDER BY IDMOTIVO_RECHAZO"
                                            << "IdMotivo_Rechazo,Descripcion/2/1";
        QTest::newRow("monedas del sistema") << "SELECT * FROM SISTEMA_ZEV.dbo.MONEDAS ORDER BY CODIGO"
                                             << "SELECT * FROM sis.MONEDAS ORDER BY CODIGO" << "CODIGO,MONEDA,SIMBOLO/2/GTQ";
        // The same statement in other letter case is admitted and translated the same way.
        QTest::newRow("monedas en otra letra") << "select * from sistema_zev.DBO.monedas order by codigo"
                                               << "select * from sis.monedas order by codigo" << "CODIGO,MONEDA,SIMBOLO/2/GTQ";
        // The two aliases without AS are kept, and the first value is the smallest client code.
        QTest::newRow("rango de clientes") << "SELECT MIN(CODIGO) INICIAL, MAX(CODIGO) FINAL FROM SISTEMA_ZEV.dbo.CLIENTES"
                                           << "SELECT MIN(CODIGO) INICIAL, MAX(CODIGO) FINAL FROM sis.CLIENTES" << "INICIAL,FINAL/1/00001";
        QTest::newRow("codigos de clientes") << "SELECT CODIGO FROM SISTEMA_ZEV.dbo.CLIENTES ORDER BY CODIGO"
                                             << "SELECT CODIGO FROM sis.CLIENTES ORDER BY CODIGO" << "CODIGO/2/00001";
        QTest::newRow("monedas de la empresa") << "Select IdMoneda, Descripcion From Monedas" << "Select IdMoneda, Descripcion From Monedas"
                                               << "IdMoneda,Descripcion/2/GTQ";
    }
    void instruccionesAdmitidas()
    {
        QFETCH(QString, texto);
        QFETCH(QString, traducida);
        QFETCH(QString, respuesta);
        ServidorPrueba srv;
        // SembrarRecibos seeds data that the series, currency and client rows read.
        SembrarRecibos(srv);
        // These rows give the parameter statements their answers. The name with a quote is written
        // with a doubled quote.
        srv.empresa(QStringLiteral("INSERT INTO Parametros (Parametro, Valor) VALUES ('O''Brien', 'irlandés'), ('Nota', 'sí')"));
        // Only O'Brien is assigned the RD series, and the two motives are inserted out of id
        // order.
        srv.sistema(QStringLiteral("INSERT INTO CXC_TRANSACCIONES_USUARIOS (CODIGO, USUARIO) VALUES ('RD', 'O''Brien');"
                                   "INSERT INTO CXC_MOTIVOS_RECHAZOS (IdMotivo_Rechazo, Descripcion) VALUES (2, 'Fondos insuficientes'), "
                                   "(1, 'Firma no coincide');"));
        // The check is given the trimmed text with one final semicolon removed, while parsing and
        // running get the raw text. For example, "  select ... sysdata ; " is checked as "select
        // ... sysdata " with one trailing blank.
        QVERIFY(servidor::EsInstruccionDelPrograma(texto.trimmed().chopped(texto.trimmed().endsWith(QLatin1Char(';')) ? 1 : 0)));
        const servidor::Comando c = servidor::AnalizarComando(texto);
        // A statement of the program must parse as a plain statement, not as a procedure call.
        QVERIFY(c.esInstruccion);
        QCOMPARE(c.instruccion, traducida);
        // Only statements whose translation starts with "Update" are marked as changing data. In
        // this table that is the LastLogin row.
        QCOMPARE(c.modifica, traducida.startsWith(QLatin1String("Update")));
        servidor::Sesion s(srv.carpeta(), servidor::Catalogo::Empresa);
        servidor::Tabla t;
        // The raw text is run through the session, which must accept it without any error.
        QCOMPARE(ErrorDe([&] { t = s.ejecutar(texto); }), QString());
        QCOMPARE(Resumen(t), respuesta);
    }

    // Any other plain statement is refused with one text before it reaches the engine, and the
    // catalogs stay as they were: no reading the users or their passwords, no changing balances,
    // applications, users or series, nothing joined to a statement of the program.
    void instruccionesRechazadas_data()
    {
        // Each row is a statement outside the program's set. It must get the common refusal and
        // change nothing.
        QTest::addColumn<QString>("texto");
        QTest::newRow("los usuarios") << "SELECT * FROM Usuarios";
        QTest::newRow("las claves") << "SELECT IdUsuario, Clave FROM Sistema_Zev.dbo.Usuarios";
        // The program's parameter-statement shape, pointed at the Clave column, is refused.
        QTest::newRow("la clave como un parametro") << "Select Clave From Usuarios Where IdUsuario='sys'";
        // A UNION added after a statement of the program is refused as a whole.
        QTest::newRow("la clave unida a un parametro") << "Select Valor From Parametros Where Parametro='x' UNION SELECT Clave FROM Usuarios";
        QTest::newRow("parametro con OR") << "Select Valor From Parametros Where Parametro='x' OR 1=1";
        QTest::newRow("parametro sin texto") << "Select Valor From Parametros Where Parametro=Valor";
        // The parameter statement is admitted only with a quoted text; a column or a number in
        // that place is refused.
        QTest::newRow("parametro con numero") << "Select Valor From Parametros Where Parametro=1";
        // The company statement with any condition added is refused, even one that only reads.
        QTest::newRow("empresa con condicion") << "SELECT * FROM SYSDATA WHERE EXISTS (SELECT 1 FROM Usuarios WHERE Clave LIKE '$argon2%')";
        QTest::newRow("empresa con otra columna") << "SELECT IKVER, (SELECT Clave FROM Usuarios WHERE IdUsuario='sys') AS C FROM SYSDATA";
        QTest::newRow("empresa con comentario y condicion") << "SELECT * FROM SYSDATA /* la empresa */ WHERE 1=1";
        QTest::newRow("saldos a cero") << "UPDATE CXC_DOCUMENTOS SET Saldo = 0";
        // The statement is refused even when written in the program's style, because it is not one
        // of the program's statements.
        QTest::newRow("saldo a cero como lo escribe el programa") << "Update CXC_DOCUMENTOS Set Saldo=0 Where IdCliente='00001'";
        QTest::newRow("insertar una aplicacion")
            << "INSERT INTO CXC_ABONOS (CXC_Transaccion, Numero, CXC_Transaccion_Abo, Numero_Abo, Valor, Fecha, FechaCrea) "
               "VALUES ('RC', 1, 'FA', 1, 100, '2026-01-01', '2026-01-01 00:00:00')";
        QTest::newRow("borrar las aplicaciones") << "DELETE FROM CXC_ABONOS";
        QTest::newRow("cajero administrador") << "Update Usuarios Set Administrador=1 Where IdUsuario='cajero'";
        // An extra column in the SET of the program's update makes it another statement.
        QTest::newRow("ultimo ingreso y administrador") << "Update Usuarios Set LastLogin=GetDate(), Administrador=1 Where IdUsuario='cajero'";
        QTest::newRow("ultimo ingreso con OR") << "Update Usuarios Set LastLogin=GetDate() Where IdUsuario='x' OR 1=1";
        QTest::newRow("ultimo ingreso sin condicion") << "Update Usuarios Set LastLogin=GetDate()";
        // A subquery as a value of the update is refused.
        QTest::newRow("clave copiada sobre sys")
            << "Update Usuarios Set Clave=(SELECT Clave FROM Usuarios WHERE IdUsuario='cajero') Where IdUsuario='sys'";
        QTest::newRow("numero de serie hacia atras") << "UPDATE SISTEMA_ZEV.dbo.CXC_TRANSACCIONES SET Correlativo = 0 WHERE CODIGO = 'RC'";
        // WITH before a DELETE or a SELECT does not make the statement admissible.
        QTest::newRow("WITH que borra") << "WITH x AS (SELECT 1 AS a) DELETE FROM CXC_ABONOS";
        QTest::newRow("WITH que lee las claves") << "WITH x AS (SELECT Clave FROM Usuarios) SELECT * FROM x";
        // The series statement with another value of TIPO2 is refused.
        QTest::newRow("series de otro tipo") << "SELECT CODIGO, CODIGO + '-' + DESCRIPCION AS DESCRIPCION FROM SISTEMA_ZEV.dbo.CXC_TRANSACCIONES "
                                                "WHERE TIPO2 = 'F' AND FORMA = 2 ORDER BY DESCRIPCION";
        QTest::newRow("series de un usuario con OR")
            << "SELECT CODIGO, CODIGO + '-' + DESCRIPCION AS DESCRIPCION FROM SISTEMA_ZEV.dbo.CXC_TRANSACCIONES WHERE TIPO2 = 'R' "
               "AND CODIGO IN (SELECT CODIGO FROM Sistema_Zev.dbo.CXC_TRANSACCIONES_USUARIOS WHERE USUARIO='x' OR 1=1) AND FORMA = 2 "
               "ORDER BY DESCRIPCION";
        // A statement of the program followed by a second statement is refused as a whole.
        QTest::newRow("dos instrucciones") << "SELECT * FROM SYSDATA; DELETE FROM CXC_ABONOS";
        // Brackets around a table name do not get a statement past the refusal.
        QTest::newRow("nombre entre corchetes") << "SELECT * FROM [Usuarios]";
        QTest::newRow("esquema del motor") << "SELECT * FROM sqlite_master";
        // The letter U+017F uppercases to S, so a comparison that ignores case could take SYſDATA
        // for SYSDATA. This row checks that it is refused.
        QTest::newRow("letra que solo se le parece") << QStringLiteral("SELECT IKVER FROM SYSDATA").replace(QStringLiteral("SYS"), QStringLiteral("SY\u017f"));
        // Every blank is replaced with a no-break space, and the result must not pass for the
        // company statement.
        QTest::newRow("blanco que no separa") << QStringLiteral("SELECT IKVER FROM SYSDATA").replace(QLatin1Char(' '), QChar(u'\u00a0'));
    }
    void instruccionesRechazadas()
    {
        QFETCH(QString, texto);
        // The session opens the shared demo, so anything a refused row left behind would show in
        // the snapshot.
        servidor::Sesion s(demo_.path(), servidor::Catalogo::Empresa);
        const QString antes = Huella(s);
        // The common refusal text is required, not just any error.
        QCOMPARE(ErrorDe([&] { s.ejecutar(texto); }), servidor::TextoInstruccionNoAdmitida());
        QCOMPARE(Huella(s), antes);
        // The check must refuse the text itself too, and not only through the session.
        QVERIFY(!servidor::EsInstruccionDelPrograma(texto));
    }

    // No statement of the program reads a password: neither a column of that name nor a stored
    // password comes back from any of them, whatever the text in its values.
    void ningunaInstruccionLeeClaves()
    {
        servidor::Sesion s(demo_.path(), servidor::Catalogo::Empresa);
        QStringList claves;
        // The stored passwords are read straight from the system catalog, to compare with every
        // answer.
        for (const auto& fila : s.consulta(QStringLiteral("SELECT Clave FROM sis.Usuarios")).filas)
            claves << fila[0].toString();
        // The counts 3 and 12 tie this test to the demo's users and to the size of the program's
        // statement list. A change to either needs these numbers changed.
        QCOMPARE(claves.size(), 3);
        QCOMPARE(servidor::InstruccionesDelPrograma().size(), 12);
        for (const QString& forma : servidor::InstruccionesDelPrograma()) {
            // Each ? in a statement becomes the quoted text 'sys', so every form runs with an
            // existing user.
            const QString texto = QString(forma).replace(QLatin1Char('?'), QStringLiteral("'sys'"));
            servidor::Tabla t;
            // Every form must run on the demo without error before its answer is checked.
            QCOMPARE(ErrorDe([&] { t = s.ejecutar(texto); }), QString());
            for (const QString& columna : std::as_const(t.columnas))
                QVERIFY2(columna.compare(QLatin1String("Clave"), Qt::CaseInsensitive) != 0, qPrintable(texto));
            for (const auto& fila : std::as_const(t.filas))
                for (const QVariant& v : fila)
                    QVERIFY2(!claves.contains(v.toString()), qPrintable(texto));
        }
    }

    // Each option takes its own parameters, named without regard to letter case (@Opcion is
    // always there): a parameter of another option, of another procedure or of none is refused
    // before anything runs, naming the parameter, the procedure and the option.
    void parametrosDeCadaOpcion_data()
    {
        QTest::addColumn<QString>("texto");
        // An empty error means the call must run without error.
        QTest::addColumn<QString>("error");   // empty: accepted
        QTest::newRow("de otra opcion") << "Exec zevGetCobrosRecibos @Opcion='01', @Cxc_Transaccion='RC', @Valor=5"
                                        << "@Valor no es un parámetro del procedimiento zevGetCobrosRecibos en la opción '01'";
        // The number parameter does not belong to option '01' of this procedure.
        QTest::newRow("numero en la moneda de la serie") << "Exec zevGetCobrosRecibos @Opcion='01', @Cxc_Transaccion='RC', @Numero=101"
                                                         << "@Numero no es un parámetro del procedimiento zevGetCobrosRecibos en la opción '01'";
        QTest::newRow("banco en una linea de efectivo")
            << "Exec zevSetCobrosRecibos @Opcion='02',@Cxc_transaccion='RC',@Numero=101,@IdMoneda='GTQ',@Banco='Banrural',@MonTran='GTQ',"
               "@Valor=10,@Tasa=1,@Total=10"
            << "@Banco no es un parámetro del procedimiento zevSetCobrosRecibos en la opción '02'";
        QTest::newRow("cliente en la carga") << "Exec zevSetCobrosRecibos @Opcion='09',@Cxc_Transaccion='RC',@Numero=101,@IdCliente='00001',"
                                                "@CCAbo='FA',@NumAbo=501,@Valor=10"
                                             << "@IdCliente no es un parámetro del procedimiento zevSetCobrosRecibos en la opción '09'";
        // The screen's own header with one foreign parameter added is refused for option '01'.
        QTest::newRow("de otra opcion al grabar") << Cabecera(QStringLiteral(",@CCAbo='FA'"))
                                                  << "@CCAbo no es un parámetro del procedimiento zevSetCobrosRecibos en la opción '01'";
        QTest::newRow("de la busqueda en los documentos") << "Exec zevGetClientes @Opcion='03', @IdCliente='00001', @IdMoneda='GTQ', @Consulta=''"
                                                          << "@Consulta no es un parámetro del procedimiento zevGetClientes en la opción '03'";
        QTest::newRow("desconocido") << "Exec zevGetClientes @OPCION = 'I', @IDCLIENTE='00001', @Nada=1"
                                     << "@Nada no es un parámetro del procedimiento zevGetClientes en la opción 'I'";
        // zevGetParametro has no options, so @Opcion itself is foreign, and the error leaves out
        // the option part.
        QTest::newRow("opcion sin opciones") << "Exec zevGetParametro @Parametro='SFUnica', @Opcion='A'"
                                             << "@Opcion no es un parámetro del procedimiento zevGetParametro";
        // Parameter names are matched without regard to letter case, with @OPCION too.
        QTest::newRow("en mayusculas") << "Exec zevGetCobrosRecibos @OPCION='01', @CXC_TRANSACCION='RC'" << "";
        QTest::newRow("en minusculas") << "Exec zevGetCobrosRecibos @opcion='09', @cxc_transaccion='RC', @numero=0" << "";
        // The header exactly as Cabecera builds it must be accepted.
        QTest::newRow("cabecera como la escribe la pantalla") << Cabecera() << "";
        QTest::newRow("linea de cheque") << "Exec zevSetCobrosRecibos @Opcion='03',@Cxc_transaccion='RC',@Numero=101,@IdMoneda='GTQ',"
                                            "@Banco='Banrural',@NumeroEx='77',@MonTran='GTQ',@Valor=10,@Tasa=1,@Total=10"
                                         << "";
        // A procedure without options also matches its parameter names in any letter case.
        QTest::newRow("sin opcion, letra distinta") << "Exec zevPermisos @USUARIO='sys', @IDMENU='KM2', @ESPECIAL=''" << "";
    }
    void parametrosDeCadaOpcion()
    {
        QFETCH(QString, texto);
        QFETCH(QString, error);
        ServidorPrueba srv;
        // The seeded data gives the accepted calls something to read and write.
        SembrarRecibos(srv);
        servidor::Sesion s(srv.carpeta(), servidor::Catalogo::Empresa);
        const QString documentos = QStringLiteral("SELECT COUNT(*) FROM emp.CXC_DOCUMENTOS");
        // The document count is taken before the call, to show that a refused call wrote nothing.
        const qlonglong antes = s.valor(documentos).toLongLong();
        QCOMPARE(ErrorDe([&] { s.ejecutar(texto); }), error);
        if (!error.isEmpty())
            QCOMPARE(s.valor(documentos).toLongLong(), antes);
    }

    // The one-SELECT form binds the option's parameters in the order it declares them, whatever
    // their order in the call: a number as a number (one too long for 64 bits as its digits), a
    // text without its surrounding blanks, an absent or Null parameter as empty text.
    void consultaDeUnaLinea_data()
    {
        QTest::addColumn<QString>("texto");
        // On success the expected value is the first row as Fila prints it. Otherwise it is the
        // error text.
        QTest::addColumn<QString>("fila");   // Uno|typeof(Uno)|Dos|typeof(Dos), or the refusal
        QTest::newRow("textos") << "Exec zevPrueba @Opcion='A', @Uno=' abc ', @Dos='x y'" << "abc|text|x y|text";
        QTest::newRow("otro orden") << "Exec zevPrueba @Dos='b', @Opcion='A', @Uno='a'" << "a|text|b|text";
        QTest::newRow("otra letra") << "Exec zevPrueba @OPCION='a', @uno='a', @DOS='b'" << "a|text|b|text";
        QTest::newRow("numero entero") << "Exec zevPrueba @Opcion='A', @Uno=12, @Dos=-3" << "12|integer|-3|integer";
        // .5 comes back as 0.5 because the value is bound as a real, not as its digits.
        QTest::newRow("numero con decimales") << "Exec zevPrueba @Opcion='A', @Uno=1500.5, @Dos=.5" << "1500.5|real|0.5|real";
        // Twenty digits exceed the largest signed 64-bit value, 9223372036854775807, which has 19
        // digits. So the value is bound as text holding its digits.
        QTest::newRow("veinte digitos") << "Exec zevPrueba @Opcion='A', @Uno=12345678901234567890, @Dos=1"
                                        << "12345678901234567890|text|1|integer";
        // The absent @Uno and the Null @Dos are both bound as empty text.
        QTest::newRow("ausente y nulo") << "Exec zevPrueba @Opcion='A', @Dos=NULL" << "|text||text";
        // Option B has no parameters. Its answer is the single value 1.
        QTest::newRow("sin parametros") << "Exec zevPrueba @Opcion='B'" << "1";
        QTest::newRow("parametro de otra opcion") << "Exec zevPrueba @Opcion='B', @Uno='a'"
                                                  << "@Uno no es un parámetro del procedimiento zevPrueba en la opción 'B'";
        QTest::newRow("parametro desconocido") << "Exec zevPrueba @Opcion='A', @Tres='a'"
                                               << "@Tres no es un parámetro del procedimiento zevPrueba en la opción 'A'";
    }
    void consultaDeUnaLinea()
    {
        // The types a value is bound with are the embedded engine's; PostgreSQL takes every value
        // as text and reads it by the column it meets.
        SOLO_EN_CARPETA();
        QFETCH(QString, texto);
        QFETCH(QString, fila);
        servidor::Registro registro;
        // By SQLite's rule, a plain ? takes the number after the largest used so far. So the first
        // ? and ?1 are Uno, and the second ? and ?2 are Dos, in the order {"Uno", "Dos"} declares.
        registro.procedimiento("zevPrueba")
            .consulta("A", "SELECT ? AS Uno, typeof(?1) AS TipoUno, ? AS Dos, typeof(?2) AS TipoDos", {"Uno", "Dos"})
            .consulta("B", "SELECT 1 AS Uno");
        ServidorPrueba srv;
        servidor::Sesion s(srv.carpeta(), servidor::Catalogo::Empresa);
        servidor::Tabla t;
        // The call text goes through the parser first, so name case, order and Null are handled as
        // in a real call.
        const QString error = ErrorDe([&] { t = registro.llamar(s, servidor::AnalizarComando(texto)); });
        // This compares either the printed row or the refusal text, whichever the call produced.
        QCOMPARE(error.isEmpty() ? Fila(t, 0) : error, fila);
        // Success must give exactly one row. A refusal must leave t without rows, which shows that
        // nothing ran.
        QVERIFY(error.isEmpty() ? t.filas.size() == 1 : t.filas.isEmpty());
    }

    // The registry refuses what would make a call ambiguous or a handler read blindly: a
    // procedure or an option registered twice (two files registering the same procedure), an
    // option mixed with a call without one, and a handler reading a parameter its option does
    // not declare.
    void registroRechazaLoAmbiguo()
    {
        servidor::Registro r;
        r.procedimiento("zevUno").consulta("A", "SELECT 1 AS X");
        // Procedure names are compared without regard to letter case, so ZEVUNO repeats zevUno.
        QCOMPARE(ErrorDe([&] { r.procedimiento("ZEVUNO"); }), QStringLiteral("El procedimiento ZEVUNO está registrado dos veces"));
        // A repeated option is refused as soon as it is registered.
        QCOMPARE(ErrorDe([&] { r.procedimiento("zevDos").consulta("01", "SELECT 1 AS X").consulta("01", "SELECT 2 AS X"); }),
                 QStringLiteral("La opción '01' del procedimiento zevDos está registrada dos veces"));
        // An option followed by a form without an option is refused, since a call could then match
        // either.
        QCOMPARE(ErrorDe([&] { r.procedimiento("zevTres").consulta("A", "SELECT 1 AS X").consulta(servidor::SinOpcion, "SELECT 2 AS X"); }),
                 QStringLiteral("El procedimiento zevTres mezcla opciones con una llamada sin opción"));
        // The handler declares only Uno but reads Otro. Registration accepts this, and the call
        // reports it.
        r.procedimiento("zevCuatro").lee("B", {"Uno"}, [](servidor::Sesion&, const servidor::Parametros& p) {
            return servidor::Fila({{QStringLiteral("X"), p.texto(QStringLiteral("Otro"))}});
        });
        ServidorPrueba srv;
        servidor::Sesion s(srv.carpeta(), servidor::Catalogo::Empresa);
        // The error comes from the handler's read of an undeclared name, and it names the option
        // and the parameter.
        QCOMPARE(ErrorDe([&] { r.llamar(s, servidor::AnalizarComando(QStringLiteral("Exec zevCuatro @Opcion='B', @Uno=1"))); }),
                 QStringLiteral("El procedimiento zevCuatro lee el parámetro @Otro, que su opción 'B' no declara"));
    }

    void instruccionesDelPrograma()
    {
        // The application's global state is reset, so earlier tests leave nothing behind.
        // DialogosPrueba collects any message the code would show.
        App() = AppState{};
        DialogosPrueba dialogos;
        ServidorPrueba srv;
        srv.sistema(QStringLiteral(
            "INSERT INTO CXC_TRANSACCIONES (CODIGO, DESCRIPCION, IdMoneda, TIPO2, FORMA) VALUES "
            "('RC', 'Recibos de Caja', 'GTQ', 'R', 2), ('RD', 'Recibos en Dolares', 'USD', 'R', 2),"
            "('FC', 'Facturas', 'GTQ', 'F', 1), ('RX', 'Recibo resumido', 'GTQ', 'R', 1);"
            "INSERT INTO CXC_TRANSACCIONES_USUARIOS (CODIGO, USUARIO) VALUES ('RD', 'ana');"
            "INSERT INTO CXC_MOTIVOS_RECHAZOS (IdMotivo_Rechazo, Descripcion) VALUES (2, 'Fondos insuficientes'), (1, 'Firma no coincide');"
            "INSERT INTO MONEDAS (CODIGO, MONEDA) VALUES ('USD', 'DOLARES'), ('GTQ', 'QUETZALES');"));
        // The two company currencies and a company row are inserted with a binary logo and a
        // version text.
        srv.empresa(QStringLiteral("INSERT INTO Monedas (IdMoneda, Descripcion, EsBase) VALUES ('GTQ', 'Quetzales', 1), ('USD', 'Dolares', 0);"
                                   "INSERT INTO SYSDATA (NOMCORP, MONEDA_VENTA, LOGO_INDEX, LOGO, IKVER) "
                                   "VALUES ('Distribuidora', 'GTQ', 3, X'89504E47', '1.0.0.320')"));
        srv.sistema(QStringLiteral("INSERT INTO Usuarios (IdUsuario, Nombre, Clave) VALUES ('sys', 'Sistema', 'x')"));
        // Each statement runs through the application's own gateway, not the session. On error the
        // test fails with the text and the error, and the lambda returns an empty result.
        auto correr = [&](const QString& texto) {
            Resultado r;
            const QString error = DbGateway::Intentar([&] { r = DbGateway::Ejecutar(texto); });
            if (!error.isEmpty())
                QTest::qFail(qPrintable(texto + QStringLiteral(": ") + error), __FILE__, __LINE__);
            return r;
        };
        // The result is taken by value, so stepping through it does not move the caller's copy.
        // Null values come back as NULL.
        auto columna = [](Resultado r, const QString& nombre) {
            QStringList valores;
            for (; !r.fin(); r.siguiente())
                valores << r.textoONulo(nombre, QStringLiteral("NULL"));
            return valores;
        };

        const QString series = QStringLiteral("SELECT CODIGO, CODIGO + '-' + DESCRIPCION AS DESCRIPCION FROM SISTEMA_ZEV.dbo.CXC_TRANSACCIONES WHERE TIPO2 = 'R' ");
        // Only RD is assigned to ana, so it is the single series.
        QCOMPARE(columna(correr(series + QStringLiteral("AND CODIGO IN (SELECT CODIGO FROM Sistema_Zev.dbo.CXC_TRANSACCIONES_USUARIOS WHERE USUARIO='ana') AND FORMA = 2 ORDER BY DESCRIPCION")),
                         QStringLiteral("DESCRIPCION")),
                 QStringList{QStringLiteral("RD-Recibos en Dolares")});
        // FC is excluded by TIPO2 and RX by FORMA. "RC-Recibos de Caja" sorts before "RD-Recibos
        // en Dolares".
        QCOMPARE(columna(correr(series + QStringLiteral("AND FORMA = 2 ORDER BY DESCRIPCION")), QStringLiteral("CODIGO")),
                 (QStringList{QStringLiteral("RC"), QStringLiteral("RD")}));
        // The order is by id, so motive 1 comes before motive 2.
        QCOMPARE(columna(correr(QStringLiteral("SELECT * FROM SISTEMA_ZEV.dbo.CXC_MOTIVOS_RECHAZOS ORDER BY IDMOTIVO_RECHAZO")),
                         QStringLiteral("Descripcion")),
                 (QStringList{QStringLiteral("Firma no coincide"), QStringLiteral("Fondos insuficientes")}));
        QCOMPARE(columna(correr(QStringLiteral("Select IdMoneda, Descripcion From Monedas")), QStringLiteral("Descripcion")),
                 (QStringList{QStringLiteral("Quetzales"), QStringLiteral("Dolares")}));
        // The order is by code, so GTQ comes before USD.
        QCOMPARE(columna(correr(QStringLiteral("SELECT * FROM SISTEMA_ZEV.dbo.MONEDAS ORDER BY CODIGO")), QStringLiteral("MONEDA")),
                 (QStringList{QStringLiteral("QUETZALES"), QStringLiteral("DOLARES")}));

        // The client range of the aging report, on an empty and on a filled client table.
        const QString rango = QStringLiteral("SELECT MIN(CODIGO) INICIAL, MAX(CODIGO) FINAL FROM SISTEMA_ZEV.dbo.CLIENTES");
        // MIN and MAX over an empty table still give one row, with Null values.
        Resultado vacio = correr(rango);
        QCOMPARE(vacio.filas(), 1);
        QVERIFY(vacio.esNulo(QStringLiteral("INICIAL")));
        // The codes are inserted out of order. As texts, '00002' < '00007' < '00150', so those are
        // the range.
        srv.sistema(QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOMBRE) VALUES ('00007', 'B'), ('00002', 'A'), ('00150', 'C')"));
        Resultado lleno = correr(rango);
        QCOMPARE(lleno.texto(QStringLiteral("INICIAL")), QStringLiteral("00002"));
        QCOMPARE(lleno.texto(QStringLiteral("FINAL")), QStringLiteral("00150"));

        // The company row and its value kinds.
        Resultado empresa = correr(QStringLiteral("SELECT * FROM SYSDATA"));
        // A whole-number column comes back as a 64-bit integer.
        QCOMPARE(empresa.valor(QStringLiteral("LOGO_INDEX")).typeId(), int(QMetaType::LongLong));
        // The blob comes back as the same bytes as the literal it was inserted from.
        QCOMPARE(empresa.valor(QStringLiteral("LOGO")).toByteArray(), QByteArray("\x89PNG"));
        // A column left out of the insert comes back as Null.
        QVERIFY(empresa.esNulo(QStringLiteral("ContaFormatoCuentas")));
        QCOMPARE(correr(QStringLiteral("SELECT IKVER FROM SYSDATA")).texto(QStringLiteral("IKVER")), QStringLiteral("1.0.0.320"));

        // The window starts one second early and ends one second late, to allow for the stored
        // time being rounded.
        const QDateTime antes = QDateTime::currentDateTime().addSecs(-1);
        QCOMPARE(correr(QStringLiteral("SELECT GETDATE() AS FECHA")).valor(QStringLiteral("FECHA")).typeId(), int(QMetaType::QDateTime));
        correr(QStringLiteral("Update Usuarios Set LastLogin=GetDate() Where IdUsuario='sys'"));
        // LastLogin is read straight from the folder, not through the gateway.
        const QDateTime ultimo = srv.consulta(QStringLiteral("SELECT LastLogin FROM Usuarios")).filas[0][0].toDateTime();
        QVERIFY(ultimo >= antes && ultimo <= QDateTime::currentDateTime().addSecs(1));
        // No statement of the program may have led to a message shown to the user.
        QVERIFY(dialogos.mensajes().isEmpty());
    }

    void transaccionSinConfirmarSeDeshace()
    {
        ServidorPrueba srv;
        servidor::Sesion s(srv.carpeta(), servidor::Catalogo::Empresa);
        {
            // The transaction is not confirmed, so leaving the block undoes the insert.
            servidor::Transaccion t(s, true);
            s.modificar(QStringLiteral("INSERT INTO emp.Parametros (Parametro, Valor) VALUES ('X', '1')"));
        }
        // The count of zero shows the undone insert left nothing.
        QCOMPARE(s.valor(QStringLiteral("SELECT COUNT(*) FROM emp.Parametros")).toLongLong(), 0);
        {
            servidor::Transaccion t(s, true);
            s.modificar(QStringLiteral("INSERT INTO emp.Parametros (Parametro, Valor) VALUES ('X', '1')"));
            // Confirming before the block ends keeps the insert.
            t.confirmar();
        }
        QCOMPARE(s.valor(QStringLiteral("SELECT COUNT(*) FROM emp.Parametros")).toLongLong(), 1);
    }

    void carpetaSinCatalogos()
    {
        QTemporaryDir vacia;
        QString error;
        try {
            // Opening a session on a folder without the catalogs must throw. If it does not, error
            // stays empty and the check fails.
            servidor::Sesion s(vacia.path(), servidor::Catalogo::Empresa);
        } catch (const servidor::ErrorServidor& e) {
            error = e.texto();
        }
        // The message must name the missing company catalog. The whole text is printed if it does
        // not.
        QVERIFY2(error.contains(QStringLiteral("no tiene el catálogo BrevaluxionOne")), qPrintable(error));
    }
};

// QTEST_MAIN creates the application and runs the slots in order. The moc include is needed
// because the Q_OBJECT class is declared in this file.
QTEST_MAIN(TstServidorComandos)
#include "tst_servidor_comandos.moc"
