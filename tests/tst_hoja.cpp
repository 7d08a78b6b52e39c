// Spreadsheet files: workbooks written from a grid's cells and read back, checked by an independent
// reader (LibreOffice, converting to CSV and to its flat format), workbooks made by LibreOffice read
// cell by cell, damaged files, and "the spreadsheet application".
#include "kit/Libros.h"
#include "DialogosPrueba.h"
#include "Pruebas.h"
#include "data/HojaCalculo.h"
#include "data/Formato.h"
#include "data/HojaLectura.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <zlib.h>

namespace {

// The parts of a small hand-made workbook: one sheet, and shared texts when given.
QList<QPair<QString, QByteArray>> Partes(const QByteArray& hoja, const QByteArray& textos = QByteArray(),
                                         const QByteArray& hojas = QByteArray())
{
    // The two namespaces every spreadsheet part declares. The "r" prefix is needed for the r:id
    // attribute on each sheet entry.
    const QByteArray ns = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                          "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";
    const QByteArray tipo = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
    QList<QPair<QString, QByteArray>> p;
    // The root relationships point the package at xl/workbook.xml, the part a reader looks up
    // first.
    p << qMakePair(QStringLiteral("_rels/.rels"),
                   "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                   "<Relationship Id=\"rId1\" Type=\"" + tipo + "officeDocument\" Target=\"xl/workbook.xml\"/>"
                   "</Relationships>");
    // A null hojas gives the single default sheet. An empty but non-null hojas gives a workbook
    // with no sheets, which the "sin hojas" case of archivosDanados uses.
    p << qMakePair(QStringLiteral("xl/workbook.xml"),
                   "<workbook " + ns + "><sheets>" +
                       (hojas.isNull() ? QByteArray("<sheet name=\"Hoja1\" sheetId=\"1\" r:id=\"rId1\"/>") : hojas) +
                       "</sheets></workbook>");
    // The workbook relations always name a sharedStrings part, even when textos is null and that
    // part is not added.
    p << qMakePair(QStringLiteral("xl/_rels/workbook.xml.rels"),
                   "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                   "<Relationship Id=\"rId1\" Type=\"" + tipo + "worksheet\" Target=\"worksheets/sheet1.xml\"/>"
                   "<Relationship Id=\"rId2\" Type=\"" + tipo + "sharedStrings\" Target=\"sharedStrings.xml\"/>"
                   "</Relationships>");
    // The caller supplies only the row elements; they are wrapped in sheetData.
    p << qMakePair(QStringLiteral("xl/worksheets/sheet1.xml"), "<worksheet " + ns + "><sheetData>" + hoja + "</sheetData></worksheet>");
    // The same null-versus-empty rule as hojas: a null value leaves the shared strings part out.
    if (!textos.isNull())
        p << qMakePair(QStringLiteral("xl/sharedStrings.xml"), "<sst " + ns + ">" + textos + "</sst>");
    return p;
}

// A zip package with the parts stored as they are.
void CrearZip(const QString& ruta, const QList<QPair<QString, QByteArray>>& partes)
{
    // zip collects local headers followed by data. directorio builds the central directory entries
    // in the same loop and is appended after all the data.
    QByteArray zip, directorio;
    // ZIP fields are little-endian. u32 writes the low 16 bits first, then the high ones.
    auto u16 = [](QByteArray& b, quint32 v) { b.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF)); };
    auto u32 = [&](QByteArray& b, quint32 v) { u16(b, v & 0xFFFF), u16(b, v >> 16); };
    for (const auto& parte : partes) {
        const QByteArray nombre = parte.first.toUtf8();
        const QByteArray& datos = parte.second;
        // CRC-32 of the data as stored. The entries are not compressed, so the compressed and
        // uncompressed sizes written next are the same.
        const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef*>(datos.constData()), uInt(datos.size())));
        // The offset of this local header. It is stored in the central directory entry so a reader
        // can find the data.
        const quint32 posicion = quint32(zip.size());
        u32(zip, 0x04034b50), u16(zip, 20), u16(zip, 0), u16(zip, 0), u16(zip, 0), u16(zip, 0x21);
        u32(zip, crc), u32(zip, quint32(datos.size())), u32(zip, quint32(datos.size()));
        u16(zip, quint32(nombre.size())), u16(zip, 0);
        zip += nombre + datos;
        // The central directory entry repeats the local header's values, adds the version made by,
        // zeroes the comment, disk and attribute fields, and ends with the local header's offset.
        u32(directorio, 0x02014b50), u16(directorio, 20), u16(directorio, 20), u16(directorio, 0), u16(directorio, 0);
        u16(directorio, 0), u16(directorio, 0x21), u32(directorio, crc), u32(directorio, quint32(datos.size()));
        u32(directorio, quint32(datos.size())), u16(directorio, quint32(nombre.size())), u16(directorio, 0);
        u16(directorio, 0), u16(directorio, 0), u16(directorio, 0), u32(directorio, 0), u32(directorio, posicion);
        directorio += nombre;
    }
    // The central directory starts right after the last entry's data. The end record below records
    // that offset.
    const quint32 inicio = quint32(zip.size());
    zip += directorio;
    // The end record gives the entry count, both for this disk and in total, then the directory's
    // size and offset, and no comment.
    u32(zip, 0x06054b50), u16(zip, 0), u16(zip, 0), u16(zip, quint32(partes.size())), u16(zip, quint32(partes.size()));
    u32(zip, quint32(directorio.size())), u32(zip, inicio), u16(zip, 0);
    QFile f(ruta);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(zip);
}

// A small CSV reader for LibreOffice's output. Commas split fields, quotes open and close a quoted
// field in which "" stands for one quote, and a newline ends the row.
QList<QStringList> LeerCsv(const QString& ruta)
{
    QFile f(ruta);
    // A file that cannot be opened gives no rows, so later value() lookups return empty strings
    // instead of failing.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QString texto = QString::fromUtf8(f.readAll());
    QList<QStringList> filas;
    QStringList fila;
    QString celda;
    bool comillas = false;
    for (int i = 0; i < texto.size(); ++i) {
        const QChar c = texto[i];
        if (comillas) {
            // Inside quotes, a doubled quote adds one quote and skips the second; a single quote
            // closes the field.
            if (c == QLatin1Char('"') && i + 1 < texto.size() && texto[i + 1] == QLatin1Char('"'))
                celda += c, ++i;
            else if (c == QLatin1Char('"'))
                comillas = false;
            else
                celda += c;
        } else if (c == QLatin1Char('"')) {
            // A quote outside a quoted field opens one, even in the middle of a field.
            comillas = true;
        } else if (c == QLatin1Char(',')) {
            fila << celda, celda.clear();
        } else if (c == QLatin1Char('\n')) {
            // A newline ends the current cell and the row.
            fila << celda, celda.clear();
            filas << fila, fila.clear();
        } else if (c != QLatin1Char('\r')) {
            celda += c;
        }
    }
    // A last line without a final newline is still added: "a,b" with no newline gives one row
    // {"a", "b"}. A file that ends in a newline adds nothing more here.
    if (!celda.isEmpty() || !fila.isEmpty())
        filas << (fila << celda);
    return filas;
}

// What a grid of the receipts report hands over: the fixed column 0, a header row, the cells as
// the grid shows them, an amount column with its format and a hidden column.
TablaHoja TablaDeGrilla()
{
    // Column 0 stands for the grid's fixed column, with an empty header and empty cells.
    TablaHoja t;
    t.encabezados = QStringList{QString(), QStringLiteral("Codigo"), QStringLiteral("Nombre"), QStringLiteral("Valor"),
                                QStringLiteral("Fecha"), QStringLiteral("Interno")};
    // First row: a code with leading zeros, a name with accents and both kinds of quote, an amount
    // with a thousands separator, a QDate, and the hidden column's value.
    t.filas << QVector<QVariant>{QString(), QStringLiteral("0012"), QStringLiteral("Ñandú \"el\" d'Ávila"),
                                 QStringLiteral("1,250.50"), QDate(2024, 3, 5), QStringLiteral("x")};
    // Second row: a code without zeros, an empty name, a negative amount and a date with a time.
    t.filas << QVector<QVariant>{QString(), QStringLiteral("12"), QString(), QStringLiteral("-40.00"),
                                 QDateTime(QDate(2024, 12, 31), QTime(13, 45, 10)), QStringLiteral("y")};
    // Third row: a sixteen-digit code that must stay text, an amount that is already a double, and
    // invalid QVariants for the empty date and hidden cells.
    t.filas << QVector<QVariant>{QString(), QStringLiteral("1234567890123456"), QStringLiteral("Total"), 99.5,
                                 QVariant(), QVariant()};
    // The formats use the program's patterns, which FormatoExcel converts. Column 5 is hidden,
    // which libreOfficeLeeLoEscrito checks through LibreOffice's flat format.
    t.setFormato(3, QStringLiteral("##,##0.00"));
    t.setFormato(4, QStringLiteral("dd-MMM-yyyy"));
    t.setOculta(5);
    return t;
}

} // namespace

class TstHoja : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // perfil_ gives LibreOffice a fresh user profile of its own, passed as -env:UserInstallation
    // on every conversion.
    QTemporaryDir perfil_;
    QString soffice_;

    // Every file a test writes or converts lives in dir_, which is removed with the test object.
    QString ruta(const QString& nombre) const { return dir_.filePath(nombre); }

    // LibreOffice, headless, on a profile of its own: converts a file and returns the result's path.
    QString convertir(const QString& archivo, const QString& filtro, const QString& extension)
    {
        // All conversions share the "lo" subfolder. A later conversion of a file with the same
        // base name and extension overwrites the earlier result.
        const QString salida = dir_.filePath(QStringLiteral("lo"));
        QDir().mkpath(salida);
        QProcess p;
        // A fixed English UTF-8 locale keeps LibreOffice's text output from depending on the
        // machine that runs the tests.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LANG"), QStringLiteral("en_US.UTF-8"));
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("en_US.UTF-8"));
        p.setProcessEnvironment(env);
        p.start(soffice_, {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(perfil_.path()).toString(),
                           QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--convert-to"),
                           filtro, QStringLiteral("--outdir"), salida, archivo});
        // Waits up to 180000 ms. On timeout the process is killed, and the missing output file
        // below reports the failure together with what LibreOffice printed.
        if (!p.waitForFinished(180000))
            p.kill();
        // LibreOffice names its output after the input's complete base name with the new
        // extension.
        const QString r = QDir(salida).filePath(QFileInfo(archivo).completeBaseName() + QLatin1Char('.') + extension);
        FALLAR_SI_NO(QFile::exists(r), QStringLiteral("soffice did not convert %1: %2 %3")
                                            .arg(archivo, QString::fromLocal8Bit(p.readAllStandardOutput()),
                                                 QString::fromLocal8Bit(p.readAllStandardError())));
        return r;
    }

private slots:
    void initTestCase()
    {
        // dir_ must exist, since every test writes into it.
        QVERIFY(dir_.isValid());
        soffice_ = QStandardPaths::findExecutable(QStringLiteral("soffice"));
        // A missing soffice fails the whole test case rather than skipping it.
        if (soffice_.isEmpty())
            QFAIL("soffice is missing: scripts/setup installs libreoffice-calc-nogui");
    }

    // Accepted: plain integers, thousands in groups of three with a decimal point, a sign, and
    // surrounding blanks. Rejected, so the text stays text: leading zeros, sixteen digits, a
    // misplaced group, an exponent, a trailing point, letters, and the empty string.
    void numeroDeTexto_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("esNumero");
        QTest::addColumn<double>("numero");
        QTest::newRow("entero") << "125" << true << 125.0;
        QTest::newRow("miles y decimales") << "1,250.50" << true << 1250.5;
        QTest::newRow("negativo") << "-40.00" << true << -40.0;
        QTest::newRow("cero") << "0" << true << 0.0;
        QTest::newRow("fraccion") << "0.75" << true << 0.75;
        QTest::newRow("blancos alrededor") << " 7 " << true << 7.0;
        QTest::newRow("ceros a la izquierda") << "00125" << false << 0.0;
        QTest::newRow("dieciseis cifras") << "1234567890123456" << false << 0.0;
        QTest::newRow("grupo mal puesto") << "1,25" << false << 0.0;
        QTest::newRow("exponente") << "1e5" << false << 0.0;
        QTest::newRow("punto final") << "12." << false << 0.0;
        QTest::newRow("letras") << "12abc" << false << 0.0;
        QTest::newRow("vacio") << "" << false << 0.0;
    }
    void numeroDeTexto()
    {
        QFETCH(QString, texto);
        QFETCH(bool, esNumero);
        QFETCH(double, numero);
        // v starts at -1 and is compared only for rows that must parse, so a rejected text is not
        // required to leave it unchanged.
        double v = -1;
        QCOMPARE(NumeroDeTexto(texto, v), esNumero);
        if (esNumero)
            QCOMPARE(v, numero);
    }

    // Dates are found in ISO form with or without a time (after T or a blank), and as day-month
    // name-year with an English or a locale month abbreviation, a two-digit year or a 12-hour
    // time. Purely numeric day-month-year counts only when diaMes is true. Impossible days or
    // months, unknown months, trailing text, phone-like text, plain numbers and empty text give no
    // date.
    void fechaDeCelda_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("diaMes");
        QTest::addColumn<QDateTime>("fecha");   // invalid: not a date
        const QDateTime dia(QDate(2023, 12, 20), QTime(0, 0));
        const QDateTime tarde(QDate(2023, 12, 20), QTime(13, 45, 10));
        QTest::newRow("iso") << "2023-12-20" << false << dia;
        QTest::newRow("iso con hora y milesimas") << "2023-12-20T00:00:00.000" << false << dia;
        QTest::newRow("iso con hora de la tarde") << "2023-12-20T13:45:10.000" << false << tarde;
        QTest::newRow("iso con blanco") << "2023-12-20 13:45:10" << false << tarde;
        QTest::newRow("mes en ingles") << "20-DEC-2023" << false << dia;
        QTest::newRow("mes del idioma") << "20-" + AbreviaturaMes(12) + "-2023" << false << dia;
        QTest::newRow("mes y hora am/pm") << "20-Dec-2023 01:45:10 PM" << false << tarde;
        QTest::newRow("anio de dos cifras") << "20-dec-23" << false << dia;
        QTest::newRow("numerica en columna de fechas") << "20-12-2023" << true << dia;
        QTest::newRow("con barras") << "20/12/2023" << true << dia;
        QTest::newRow("numerica sin formato de fecha") << "20-12-2023" << false << QDateTime();
        QTest::newRow("dia imposible") << "31-FEB-2024" << false << QDateTime();
        QTest::newRow("mes imposible") << "2023-13-01" << false << QDateTime();
        QTest::newRow("mes desconocido") << "20-XYZ-2023" << false << QDateTime();
        QTest::newRow("texto detras") << "2023-12-20 pagado" << false << QDateTime();
        QTest::newRow("telefono") << "2245-1234" << false << QDateTime();
        QTest::newRow("numero") << "20231220" << false << QDateTime();
        QTest::newRow("vacio") << "" << false << QDateTime();
    }
    void fechaDeCelda()
    {
        QFETCH(QString, texto);
        QFETCH(bool, diaMes);
        QFETCH(QDateTime, fecha);
        QDateTime leida;
        // The return value says whether a date was found; leida is compared only then.
        QCOMPARE(FechaDeCelda(texto, diaMes, leida), fecha.isValid());
        if (fecha.isValid())
            QCOMPARE(leida, fecha);
    }

    // What the grids hand over are texts: those that are dates become date cells shown
    // day-month's name-year (with the time when they have one), in every workbook the program
    // writes, also the block pasted into "the spreadsheet application"; a text column keeps them.
    void fechasEscritasComoFechas()
    {
        const QDateTime dia(QDate(2023, 12, 20), QTime(0, 0));
        const QDateTime tarde(QDate(2023, 12, 20), QTime(13, 45, 10));
        // Six tab-separated columns under a header row. The second row holds the same day written
        // five ways, plus a plain number.
        TablaHoja t = TablaDeTexto(QStringLiteral("FEmision\tREPORTDATE\tVence\tCorta\tSerie\tNumero\n"
                                                  "2023-12-20T00:00:00.000\t2023-12-20T13:45:10.000\t20-")
                                   + AbreviaturaMes(12) + QStringLiteral("-2023\t20/12/2023\t2023-12-20\t125\n"));
        // Column 2 gets a named-month pattern. Column 3 gets a numeric date pattern, so
        // "20/12/2023" is read as day/month. Column 4 is text ("@"), so its ISO value stays a
        // string. Columns 0 and 1 have no format and still become dates.
        t.setFormato(2, QStringLiteral("dd-MMM-yyyy"));
        t.setFormato(3, QStringLiteral("dd/mm/yyyy"));
        t.setFormato(4, QStringLiteral("@"));
        const QString archivo = ruta(QStringLiteral("fechas.xlsx"));
        QString error;
        QVERIFY2(EscribirLibro(archivo, t, &error), qPrintable(error));
        QString temporal;
        DialogosPrueba dialogos;
        // AbrirEnHojaCalculo writes its own temporary workbook and asks DialogosPrueba to open it,
        // so nothing is launched.
        QVERIFY(AbrirEnHojaCalculo(t, &temporal));
        // The workbook saved to a file and the one made for the spreadsheet application must match
        // cell for cell.
        for (const QString& a : {archivo, temporal}) {
            LibroXlsx libro(a);
            // Row 2 is the first data row and columns are 1-based. An unformatted date column gets
            // the day-month name-year format, and a value with a time adds hh:mm:ss.
            QCOMPARE(libro.fecha(2, 1), dia);
            QCOMPARE(libro.formato(2, 1), QStringLiteral("dd-mmm-yyyy"));
            QCOMPARE(libro.texto(2, 1), QStringLiteral("20-") + AbreviaturaMes(12) + QStringLiteral("-2023"));
            QCOMPARE(libro.fecha(2, 2), tarde);
            QCOMPARE(libro.formato(2, 2), QStringLiteral("dd-mmm-yyyy hh:mm:ss"));
            // A column with a numeric date pattern still holds a date, shown with its own format.
            QCOMPARE(libro.fecha(2, 3), dia);
            QCOMPARE(libro.fecha(2, 4), dia);
            QCOMPARE(libro.formato(2, 4), QStringLiteral("dd/mm/yyyy"));
            // The text column keeps the ISO string; fecha throws on it and on the plain number
            // 125.
            QCOMPARE(libro.texto(2, 5), QStringLiteral("2023-12-20"));
            QVERIFY_THROWS_EXCEPTION(ErrorHoja, libro.fecha(2, 5));
            QVERIFY_THROWS_EXCEPTION(ErrorHoja, libro.fecha(2, 6));
        }
        QFile::remove(temporal);

        // An independent reader sees dates too.
        const QList<QStringList> csv = LeerCsv(convertir(archivo, QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,1033,false,true,true"), QStringLiteral("csv")));
        // CSV row 1 is the first data row. LibreOffice shows those cells as dates, so another
        // reader also stores them as dates.
        QCOMPARE(csv.value(1).value(0), QStringLiteral("20-Dec-2023"));
        QCOMPARE(csv.value(1).value(1), QStringLiteral("20-Dec-2023 13:45:10"));
    }

    void formatoExcel_data()
    {
        // Program patterns become spreadsheet codes: date and time letters are lowercased, AMPM
        // becomes AM/PM, "nn" minutes become mm, literal text is quoted, and an empty pattern
        // stays general.
        QTest::addColumn<QString>("patron");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("montos") << "##,##0.00" << "##,##0.00";
        QTest::newRow("texto") << "@" << "@";
        QTest::newRow("general") << "" << "";
        QTest::newRow("fecha") << "dd-MMM-yyyy" << "dd-mmm-yyyy";
        QTest::newRow("fecha y hora") << "dd-MMM-yyyy HH:MM:SS AMPM" << "dd-mmm-yyyy hh:mm:ss AM/PM";
        QTest::newRow("minutos n") << "hh:nn" << "hh:mm";
        QTest::newRow("literal") << "0.00 Q" << "0.00 \"Q\"";
    }
    void formatoExcel()
    {
        QFETCH(QString, patron);
        QFETCH(QString, esperado);
        QCOMPARE(FormatoExcel(patron), esperado);
    }

    // Written from a grid and read back: texts stay texts, amounts become numbers, dates dates.
    void idaYVuelta()
    {
        const QString archivo = ruta(QStringLiteral("ida.xlsx"));
        QString error;
        QVERIFY2(EscribirLibro(archivo, TablaDeGrilla(), &error), qPrintable(error));
        LibroXlsx libro(archivo);
        // Row 1 holds the headers, and column 1 is the empty fixed column.
        QCOMPARE(libro.texto(1, 2), QStringLiteral("Codigo"));
        QCOMPARE(libro.texto(1, 1), QString());
        // "0012" keeps its zeros as text, yet entero still reads 12, so codes can be read as
        // numbers.
        QCOMPARE(libro.texto(2, 2), QStringLiteral("0012"));
        QCOMPARE(libro.entero(2, 2), qint64(12));
        QCOMPARE(libro.texto(2, 3), QStringLiteral("Ñandú \"el\" d'Ávila"));
        // The amount text was stored as the number 1250.5; texto gives it back through the column
        // format "##,##0.00".
        QCOMPARE(libro.real(2, 4), 1250.5);
        QCOMPARE(libro.texto(2, 4), QStringLiteral("1,250.50"));
        // Dates are stored as serial day numbers counted from 1899-12-30. For example, 2024-03-05
        // is 45356, the value used by the "fecha" row of textoMostrado.
        QCOMPARE(libro.real(2, 5), double(QDate(1899, 12, 30).daysTo(QDate(2024, 3, 5))));
        QCOMPARE(libro.texto(3, 2), QStringLiteral("12"));
        QVERIFY(libro.vacia(3, 3));
        QCOMPARE(libro.real(3, 4), -40.0);
        // The time becomes a fraction of a day: 13:45:10 is 49510 s, and 49510 / 86400 ≈ 0.573.
        QCOMPARE(libro.real(3, 5), QDate(1899, 12, 30).daysTo(QDate(2024, 12, 31)) + (13 * 3600 + 45 * 60 + 10) / 86400.0);
        // Sixteen digits stay text, as the numeroDeTexto rows require.
        QCOMPARE(libro.texto(4, 2), QStringLiteral("1234567890123456"));
        QCOMPARE(libro.real(4, 4), 99.5);
        // An invalid QVariant gives an empty cell. Row 5, past the data, is empty rather than an
        // error.
        QVERIFY(libro.vacia(4, 5));
        QVERIFY(libro.vacia(5, 1));
        // No temporary file is left beside the workbook.
        QCOMPARE(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("ida")),
                 QStringList{QStringLiteral("ida.xlsx")});
    }

    void libreOfficeLeeLoEscrito()
    {
        const QString archivo = ruta(QStringLiteral("grilla.xlsx"));
        QString error;
        QVERIFY2(EscribirLibro(archivo, TablaDeGrilla(), &error), qPrintable(error));
        const QList<QStringList> csv = LeerCsv(convertir(archivo, QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,1033,false,true,true"), QStringLiteral("csv")));
        // One header row and three data rows.
        QCOMPARE(csv.size(), 4);
        QCOMPARE(csv[0], (QStringList{"", "Codigo", "Nombre", "Valor", "Fecha", "Interno"}));
        // LibreOffice shows amounts through their format and dates as day-month name-year. The
        // 99.5 that was written as a double shows as "99.50".
        QCOMPARE(csv[1], (QStringList{"", "0012", "Ñandú \"el\" d'Ávila", "1,250.50", "05-Mar-2024", "x"}));
        QCOMPARE(csv[2], (QStringList{"", "12", "", "-40.00", "31-Dec-2024", "y"}));
        QCOMPARE(csv[3], (QStringList{"", "1234567890123456", "Total", "99.50", "", ""}));

        // The hidden column stays hidden.
        QFile plano(convertir(archivo, QStringLiteral("fods"), QStringLiteral("fods")));
        // The flat XML format is read because it exposes each column's visibility.
        QVERIFY(plano.open(QIODevice::ReadOnly));
        const QString xml = QString::fromUtf8(plano.readAll());
        // One table-column element can stand for several columns through number-columns-repeated.
        // The loop expands them and stops at the table's six columns, ignoring any trailing
        // columns LibreOffice describes.
        static const QRegularExpression columnas(QStringLiteral("<table:table-column [^>]*>"));
        QStringList visibles;
        for (const auto& m : columnas.globalMatch(xml)) {
            const QString c = m.captured(0);
            // Reads the repeat count between the attribute's quotes. Without the attribute the
            // element stands for one column.
            const int n = c.contains(QLatin1String("number-columns-repeated"))
                              ? c.section(QStringLiteral("number-columns-repeated=\""), 1).section(QLatin1Char('"'), 0, 0).toInt()
                              : 1;
            for (int i = 0; i < n && visibles.size() < 6; ++i)
                visibles << (c.contains(QLatin1String("table:visibility=\"collapse\"")) ? "oculta" : "visible");
        }
        // Only the sixth column, the grid's hidden one, is hidden.
        QCOMPARE(visibles, (QStringList{"visible", "visible", "visible", "visible", "visible", "oculta"}));
    }

    // A workbook made by LibreOffice, with a second sheet that must not be read.
    void leeLibroDeLibreOffice()
    {
        // A flat document with two sheets. The fourth row is blank, written as five repeated empty
        // cells, and a row with text follows the gap.
        const QByteArray fods = R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2"
 office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
<office:body><office:spreadsheet>
<table:table table:name="Abonos">
<table:table-row>
 <table:table-cell office:value-type="string"><text:p>Serie</text:p></table:table-cell>
 <table:table-cell office:value-type="string"><text:p>Numero</text:p></table:table-cell>
 <table:table-cell office:value-type="string"><text:p>Abona</text:p></table:table-cell>
 <table:table-cell office:value-type="string"><text:p>NumAbo</text:p></table:table-cell>
 <table:table-cell office:value-type="string"><text:p>Valor</text:p></table:table-cell>
</table:table-row>
<table:table-row>
 <table:table-cell office:value-type="string"><text:p>RC01</text:p></table:table-cell>
 <table:table-cell office:value-type="float" office:value="1500"><text:p>1500</text:p></table:table-cell>
 <table:table-cell office:value-type="string"><text:p>00FC</text:p></table:table-cell>
 <table:table-cell office:value-type="string"><text:p>0042</text:p></table:table-cell>
 <table:table-cell office:value-type="float" office:value="1250.5"><text:p>1250.5</text:p></table:table-cell>
</table:table-row>
<table:table-row>
 <table:table-cell office:value-type="string"><text:p>Ñoño</text:p></table:table-cell>
 <table:table-cell office:value-type="boolean" office:boolean-value="true"><text:p>TRUE</text:p></table:table-cell>
 <table:table-cell office:value-type="date" office:date-value="2024-03-05"><text:p>2024-03-05</text:p></table:table-cell>
 <table:table-cell table:formula="of:=[.E2]*2" office:value-type="float" office:value="2501"><text:p>2501</text:p></table:table-cell>
 <table:table-cell office:value-type="float" office:value="-0.25"><text:p>-0.25</text:p></table:table-cell>
</table:table-row>
<table:table-row><table:table-cell table:number-columns-repeated="5"/></table:table-row>
<table:table-row>
 <table:table-cell office:value-type="string"><text:p>despues del hueco</text:p></table:table-cell>
</table:table-row>
</table:table>
<table:table table:name="Otra"><table:table-row>
 <table:table-cell office:value-type="string"><text:p>no</text:p></table:table-cell>
</table:table-row></table:table>
</office:spreadsheet></office:body></office:document>
)";
        const QString origen = ruta(QStringLiteral("abonos.fods"));
        QFile f(origen);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(fods);
        f.close();
        // LibreOffice converts the flat file to xlsx, so the reader is tested on a workbook from
        // another writer.
        const QString xlsx = convertir(origen, QStringLiteral("xlsx"), QStringLiteral("xlsx"));
        LibroXlsx libro(xlsx);
        // Only the first sheet is read, and its name comes back.
        QCOMPARE(libro.nombreHoja(), QStringLiteral("Abonos"));
        QCOMPARE(libro.texto(1, 5), QStringLiteral("Valor"));
        QCOMPARE(libro.texto(2, 1), QStringLiteral("RC01"));
        QCOMPARE(libro.entero(2, 2), qint64(1500));
        QCOMPARE(libro.texto(2, 3), QStringLiteral("00FC"));
        // The string "0042" keeps its zeros as text and reads as 42 through entero.
        QCOMPARE(libro.texto(2, 4), QStringLiteral("0042"));
        QCOMPARE(libro.entero(2, 4), qint64(42));
        QCOMPARE(libro.real(2, 5), 1250.5);
        QCOMPARE(libro.texto(2, 5), QStringLiteral("1250.5"));
        QCOMPARE(libro.texto(3, 1), QStringLiteral("Ñoño"));
        QCOMPARE(libro.real(3, 2), 1.0);   // a logical value without a style is written as 1
        // A date cell arrives as its serial day number.
        QCOMPARE(libro.real(3, 3), double(QDate(1899, 12, 30).daysTo(QDate(2024, 3, 5))));
        // A formula cell reads as its stored result, 2501.
        QCOMPARE(libro.real(3, 4), 2501.0);
        QCOMPARE(libro.real(3, 5), -0.25);
        // The cells of the blank row are empty, and the row after the gap is still found.
        QVERIFY(libro.vacia(4, 1));
        QCOMPARE(libro.texto(5, 1), QStringLiteral("despues del hueco"));
        QVERIFY(libro.vacia(6, 1));
        // A row far past the end is empty, not an error.
        QVERIFY(libro.vacia(100000, 5));
    }

    // Cell forms other writers use: inline and formula texts, rows and cells without a
    // reference, rich and phonetic text, escaped characters, booleans, error values and number
    // formats; and rows asked for out of order.
    void formasDeCeldas()
    {
        const QString archivo = ruta(QStringLiteral("formas.xlsx"));
        // Row 1: an inline string at A1, a shared string without a reference (taken as the next
        // column, B1), and a formula string at D1 with its stored value. The second row element
        // has no number, so it follows row 1, and its unreferenced cells run from A: false, #N/A
        // and shared string 1. The shared strings cover concatenated rich-text runs, a dropped
        // phonetic run, a kept trailing space and the _x000D_ escape.
        CrearZip(archivo, Partes(
            "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>en l&#237;nea</t></is></c>"
            "<c t=\"s\"><v>0</v></c><c r=\"D1\" t=\"str\"><f>A1</f><v>de f&#243;rmula</v></c></row>"
            "<row><c t=\"b\"><v>0</v></c><c t=\"e\"><v>#N/A</v></c><c t=\"s\"><v>1</v></c></row>"
            "<row r=\"7\"><c r=\"C7\"><v>3.5</v></c></row>",
            "<si><r><t>ri</t></r><r><t xml:space=\"preserve\">co </t></r><rPh><t>x</t></rPh></si>"
            "<si><t>a_x000D_b</t></si>"));
        LibroXlsx libro(archivo);
        // Row 7 is read before row 1, and A1 is read again at the end, so rows asked for out of
        // order must still be found.
        QCOMPARE(libro.texto(7, 3), QStringLiteral("3.5"));
        QCOMPARE(libro.texto(1, 1), QStringLiteral("en línea"));
        QCOMPARE(libro.texto(1, 2), QStringLiteral("rico "));
        // C1 is empty because the formula cell names D1 and skips it.
        QVERIFY(libro.vacia(1, 3));
        QCOMPARE(libro.texto(1, 4), QStringLiteral("de fórmula"));
        // A boolean shows as the Spanish word for false, and an error value as its own text.
        QCOMPARE(libro.texto(2, 1), QStringLiteral("FALSO"));
        QCOMPARE(libro.texto(2, 2), QStringLiteral("#N/A"));
        QCOMPARE(libro.texto(2, 3), QStringLiteral("a\rb"));
        // The rows missing between the second and the seventh read as empty.
        QVERIFY(libro.vacia(6, 3));
        QCOMPARE(libro.real(7, 3), 3.5);
        QCOMPARE(libro.texto(1, 1), QStringLiteral("en línea"));
    }

    void lecturaDeNumeros_data()
    {
        // The cell XML is placed in row 3 and read as C3, through entero (which rounds 41.6 to 42)
        // or real. A text that parses as a number is accepted. Anything else throws ErrorHoja
        // naming the cell and what it holds, and an empty or absent cell gives the "vacía"
        // message.
        QTest::addColumn<QByteArray>("celda");
        QTest::addColumn<bool>("entero");
        QTest::addColumn<double>("valor");
        QTest::addColumn<QString>("error");
        QTest::newRow("numero") << QByteArray("<c r=\"C3\"><v>1250.5</v></c>") << false << 1250.5 << "";
        QTest::newRow("entero redondeado") << QByteArray("<c r=\"C3\"><v>41.6</v></c>") << true << 42.0 << "";
        QTest::newRow("texto numerico") << QByteArray("<c r=\"C3\" t=\"inlineStr\"><is><t> 1,250.50 </t></is></c>") << false << 1250.5 << "";
        QTest::newRow("texto con ceros") << QByteArray("<c r=\"C3\" t=\"inlineStr\"><is><t>0042</t></is></c>") << true << 42.0 << "";
        QTest::newRow("texto") << QByteArray("<c r=\"C3\" t=\"inlineStr\"><is><t>abc</t></is></c>") << true << 0.0
                               << "La celda C3 debe contener un número y contiene «abc».";
        QTest::newRow("vacia") << QByteArray("<c r=\"C3\"/>") << false << 0.0
                               << "La celda C3 está vacía; debe contener un número.";
        QTest::newRow("sin celda") << QByteArray("") << true << 0.0
                                   << "La celda C3 está vacía; debe contener un número.";
        QTest::newRow("logico") << QByteArray("<c r=\"C3\" t=\"b\"><v>1</v></c>") << false << 0.0
                                << "La celda C3 debe contener un número y contiene «VERDADERO».";
        QTest::newRow("error") << QByteArray("<c r=\"C3\" t=\"e\"><v>#DIV/0!</v></c>") << false << 0.0
                               << "La celda C3 debe contener un número y contiene «#DIV/0!».";
    }
    void lecturaDeNumeros()
    {
        QFETCH(QByteArray, celda);
        QFETCH(bool, entero);
        QFETCH(double, valor);
        QFETCH(QString, error);
        // A file per data tag, so the rows never read each other's workbook.
        const QString archivo = ruta(QStringLiteral("numeros-%1.xlsx").arg(QTest::currentDataTag()));
        CrearZip(archivo, Partes("<row r=\"3\">" + celda + "</row>"));
        LibroXlsx libro(archivo);
        try {
            const double v = entero ? double(libro.entero(3, 3)) : libro.real(3, 3);
            // Reaching this line means nothing was thrown, which is right only for rows without an
            // expected message.
            QVERIFY2(error.isEmpty(), "a number was read where an error was expected");
            QCOMPARE(v, valor);
        } catch (const ErrorHoja& e) {
            QCOMPARE(e.texto(), error);
        }
    }

    void textoMostrado_data()
    {
        // texto applies the cell's number format: zero padding, thousands groups, a negative
        // section in parentheses, percent times 100, a quoted literal, the serial 45356 as
        // 05/03/2024, and half a day as 12:00.
        QTest::addColumn<QString>("formato");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("texto");
        QTest::newRow("general") << "General" << "1250.5" << "1250.5";
        QTest::newRow("ceros") << "00000" << "42" << "00042";
        QTest::newRow("montos") << "#,##0.00" << "1234.5" << "1,234.50";
        QTest::newRow("negativos entre parentesis") << "#,##0.00;(#,##0.00)" << "-5" << "(5.00)";
        QTest::newRow("porcentaje") << "0%" << "0.25" << "25%";
        QTest::newRow("texto entre comillas") << "\"Q \"#,##0.00" << "3" << "Q 3.00";
        QTest::newRow("fecha") << "dd/mm/yyyy" << "45356" << "05/03/2024";
        QTest::newRow("hora") << "hh:mm" << "0.5" << "12:00";
    }
    void textoMostrado()
    {
        QFETCH(QString, formato);
        QFETCH(QString, valor);
        QFETCH(QString, texto);
        const QString archivo = ruta(QStringLiteral("mostrado-%1.xlsx").arg(QTest::currentDataTag()));
        // A1 uses style 1, the only style that carries the custom format.
        QList<QPair<QString, QByteArray>> partes = Partes("<row r=\"1\"><c r=\"A1\" s=\"1\"><v>" + valor.toUtf8() + "</v></c></row>");
        // partes[2] is the workbook relations part from Partes, which has to point at the styles
        // part added below.
        partes[2].second.replace("</Relationships>",
                                 "<Relationship Id=\"rId3\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                                 "relationships/styles\" Target=\"styles.xml\"/></Relationships>");
        // The code is escaped for an XML attribute. For example, the quotes in the "texto entre
        // comillas" row become &quot;.
        QString codigo = formato.toHtmlEscaped();
        // Style index 1 points at format 164, which is defined here; index 0 stays general.
        partes << qMakePair(QStringLiteral("xl/styles.xml"),
                            "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                            "<numFmts count=\"1\"><numFmt numFmtId=\"164\" formatCode=\"" + codigo.toUtf8() + "\"/></numFmts>"
                            "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\"/></cellStyleXfs>"
                            "<cellXfs count=\"2\"><xf numFmtId=\"0\"/><xf numFmtId=\"164\"/></cellXfs></styleSheet>");
        CrearZip(archivo, partes);
        LibroXlsx libro(archivo);
        QCOMPARE(libro.texto(1, 1), texto);
    }

    void archivosDanados_data()
    {
        // Each row gives a damage case, whether the failure must come when opening or only while
        // reading cells, and a fragment the message must contain.
        QTest::addColumn<int>("caso");
        QTest::addColumn<bool>("alAbrir");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("no existe") << 0 << true << "No se encontró el archivo";
        QTest::newRow("texto plano") << 1 << true << "no es un libro de Excel .xlsx legible";
        QTest::newRow("libro truncado") << 2 << true << "no es un libro de Excel .xlsx legible";
        QTest::newRow("zip sin libro") << 3 << true << "le falta la parte xl/workbook.xml";
        QTest::newRow("sin hojas") << 4 << true << "no tiene hojas de cálculo";
        QTest::newRow("hoja mal formada") << 5 << false << "está dañado";
        QTest::newRow("texto compartido inexistente") << 6 << false << "remite a un texto que no existe";
        QTest::newRow("datos comprimidos alterados") << 7 << false << "está dañado";
    }
    void archivosDanados()
    {
        QFETCH(int, caso);
        QFETCH(bool, alAbrir);
        QFETCH(QString, mensaje);
        const QString archivo = ruta(QStringLiteral("danado-%1.xlsx").arg(caso));
        // A 20000-row workbook, so cutting it in half or altering bytes a third of the way in
        // falls inside a large file.
        auto libroGrande = [&] {
            TablaHoja t;
            for (int i = 0; i < 20000; ++i)
                t.filas << QVector<QVariant>{QStringLiteral("fila %1 de un libro que se altera").arg(i), i * 1.5};
            QString error;
            QVERIFY2(EscribirLibro(archivo, t, &error), qPrintable(error));
        };
        // Case 0 writes nothing, so the file does not exist.
        QFile f(archivo);
        switch (caso) {
        case 1:
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("Serie,Numero\nRC,1\n");
            f.close();
            break;
        case 2: {
            libroGrande();
            QVERIFY(f.open(QIODevice::ReadWrite));
            // Halving the file drops the end of the package, so opening fails.
            f.resize(f.size() / 2);
            f.close();
            break;
        }
        case 3: CrearZip(archivo, {qMakePair(QStringLiteral("otro.txt"), QByteArray("x"))}); break;
        // An empty but non-null sheet list gives a workbook with no sheets.
        case 4: CrearZip(archivo, Partes("", QByteArray(), "")); break;
        case 5:
            // The second row's value closes with the wrong tag. The XML breaks only inside that
            // row, so opening succeeds and reading finds the damage.
            CrearZip(archivo, Partes("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row><row r=\"2\"><c r=\"A2\"><v>2</x></c></row>"));
            break;
        // Shared string index 5 refers to a table with one entry.
        case 6: CrearZip(archivo, Partes("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>5</v></c></row>", "<si><t>uno</t></si>")); break;
        case 7: {
            libroGrande();
            QVERIFY(f.open(QIODevice::ReadWrite));
            QByteArray datos = f.readAll();
            // Inverts 64 bytes a third of the way into the file. The package still opens, and the
            // reader must report the damage when it reaches those bytes.
            for (int i = 0; i < 64; ++i)
                datos[datos.size() / 3 + i] = char(datos[datos.size() / 3 + i] ^ 0x5A);
            f.seek(0);
            f.write(datos);
            f.close();
            break;
        }
        default: break;
        }
        try {
            LibroXlsx libro(archivo);
            QVERIFY2(!alAbrir, "the workbook opened");
            // Reads past the 20000 written rows, so the damage is reached wherever it lies.
            for (int fila = 1; fila <= 20001; ++fila)
                libro.texto(fila, 1);
            QFAIL("the damage went unnoticed");
        } catch (const ErrorHoja& e) {
            // Opening or reading must throw ErrorHoja with the expected fragment in its message.
            QVERIFY2(e.texto().contains(mensaje), qPrintable(e.texto()));
        }
    }

    void nombreLibro_data()
    {
        // The chosen name gets ".xlsx" when it has no extension or another one, keeps .xlsx in any
        // case, and has .xls replaced.
        QTest::addColumn<QString>("elegido");
        QTest::addColumn<QString>("archivo");
        QTest::newRow("sin extension") << "/d/Reporte de Recibos" << "/d/Reporte de Recibos.xlsx";
        QTest::newRow("con xlsx") << "/d/Facturas.xlsx" << "/d/Facturas.xlsx";
        QTest::newRow("con XLSX") << "/d/Facturas.XLSX" << "/d/Facturas.XLSX";
        QTest::newRow("con xls") << "/d/Saldo.xls" << "/d/Saldo.xlsx";
        QTest::newRow("otro punto") << "/d/Estado.2024" << "/d/Estado.2024.xlsx";
    }
    void nombreLibro()
    {
        QFETCH(QString, elegido);
        QFETCH(QString, archivo);
        DialogosPrueba dialogos;
        // The queued path is what the test's save dialog returns.
        dialogos.archivos.enqueue(elegido);
        QCOMPARE(PedirArchivoLibro(nullptr, QStringLiteral("Reporte de Recibos")), archivo);
        QCOMPARE(dialogos.llamadas.size(), 1);
        // One save dialog, with the workbook filter and the suggested name.
        QCOMPARE(dialogos.llamadas[0].tipo, QStringLiteral("guardar"));
        QCOMPARE(dialogos.llamadas[0].texto, QStringLiteral("Excel Workbook (*.xlsx)"));
        QCOMPARE(dialogos.llamadas[0].extra, QStringLiteral("Reporte de Recibos"));
    }

    void nombreLibroCancelado()
    {
        DialogosPrueba dialogos;
        // With no file queued the dialog is cancelled, and an empty string comes back.
        QCOMPARE(PedirArchivoLibro(nullptr, QStringLiteral("Facturas")), QString());
    }

    // The movement detail block: column A as text keeps its leading zeros, J to L as amounts.
    void aplicacionDeHojas()
    {
        DialogosPrueba dialogos;
        // Twelve columns with CRLF line ends.
        TablaHoja bloque = TablaDeTexto(QStringLiteral("Codigo\tB\tC\tD\tE\tF\tG\tSerie\tI\tValor\tAbono\tSaldo\r\n"
                                                       "0012\tb\tc\td\te\tf\tg\t007\ti\t1,250.50\t250\t1000\r\n"));
        // Columns A and H are text, so their leading zeros stay. Columns J to L are amounts.
        bloque.setFormato(0, QStringLiteral("@"));
        bloque.setFormato(7, QStringLiteral("@"));
        for (int c = 9; c <= 11; ++c)
            bloque.setFormato(c, QStringLiteral("#,##0.00"));
        QString archivo;
        // The workbook goes to the system temporary folder, and a single request asks to open it
        // as a document.
        QVERIFY(AbrirEnHojaCalculo(bloque, &archivo));
        QCOMPARE(dialogos.llamadas.size(), 1);
        QCOMPARE(dialogos.llamadas[0].tipo, QStringLiteral("documento"));
        QCOMPARE(dialogos.llamadas[0].texto, archivo);
        QCOMPARE(QFileInfo(archivo).absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
        LibroXlsx libro(archivo);
        QCOMPARE(libro.texto(1, 1), QStringLiteral("Codigo"));
        QCOMPARE(libro.texto(2, 1), QStringLiteral("0012"));
        QCOMPARE(libro.texto(2, 8), QStringLiteral("007"));
        QCOMPARE(libro.texto(2, 10), QStringLiteral("1,250.50"));
        // "250" is shown as "250.00" through the amount format, and the last amount reads as a
        // number.
        QCOMPARE(libro.texto(2, 11), QStringLiteral("250.00"));
        QCOMPARE(libro.real(2, 12), 1000.0);
        // The workbooks made for the spreadsheet application go when the program ends.
        QString otro;
        QVERIFY(AbrirEnHojaCalculo(TablaDeTexto(QStringLiteral("A\n1\n")), &otro));
        QVERIFY(QFile::exists(archivo) && QFile::exists(otro));
        // Both temporary workbooks made for the spreadsheet application are removed by this one
        // call.
        QuitarLibrosTemporales();
        QVERIFY(!QFile::exists(archivo));
        QVERIFY(!QFile::exists(otro));
    }

    // A desktop with nothing to open a workbook: asked whether to save it where the operator
    // chooses; the temporary workbook does not stay behind either way.
    void aplicacionDeHojasNoAbre()
    {
        DialogosPrueba dialogos;
        // The test desktop cannot open the document, and the first question is answered No.
        dialogos.documentoAbre = false;
        dialogos.respuestas.enqueue(ServicioDialogos::No);
        QString archivo;
        const TablaHoja bloque = TablaDeTexto(QStringLiteral("Cliente\tSaldo\n00012\t1,250.50\n"));
        // The call returns false, shows one error asking Yes or No, and removes the temporary
        // workbook.
        QVERIFY(!AbrirEnHojaCalculo(bloque, &archivo, QStringLiteral("Saldo por Antiguedad")));
        QCOMPARE(dialogos.mensajes().size(), 1);
        QCOMPARE(dialogos.ultimoTitulo(), QStringLiteral("Error"));
        QVERIFY(dialogos.ultimoMensaje().startsWith(QStringLiteral("No se pudo abrir el libro")));
        QCOMPARE(dialogos.mensajes()[0].botones, int(ServicioDialogos::Si | ServicioDialogos::No));
        QVERIFY(!QFile::exists(archivo));

        dialogos.limpiar();
        // Answered Yes with a name that has no extension: the save dialog is the third recorded
        // call, the workbook lands at saldos.xlsx, and the temporary file is still removed.
        dialogos.respuestas.enqueue(ServicioDialogos::Si);
        dialogos.archivos.enqueue(ruta(QStringLiteral("saldos")));
        QVERIFY(AbrirEnHojaCalculo(bloque, &archivo, QStringLiteral("Saldo por Antiguedad")));
        QVERIFY(!QFile::exists(archivo));
        QCOMPARE(dialogos.llamadas.value(2).tipo, QStringLiteral("guardar"));
        QCOMPARE(dialogos.llamadas.value(2).extra, QStringLiteral("Saldo por Antiguedad"));
        LibroXlsx libro(ruta(QStringLiteral("saldos.xlsx")));
        QCOMPARE(libro.texto(2, 1), QStringLiteral("00012"));
        QCOMPARE(libro.real(2, 2), 1250.5);
        // An info message confirms the save.
        QCOMPARE(dialogos.ultimoTitulo(), QStringLiteral("Info"));

        // Saving cancelled: nothing anywhere.
        dialogos.limpiar();
        // limpiar empties the queues, so neither a Yes nor a file name is supplied.
        QVERIFY(!AbrirEnHojaCalculo(bloque, &archivo));
        QVERIFY(!QFile::exists(archivo));
    }

    void escrituraFallida()
    {
        QString error;
        // A missing folder and a folder given as the target each produce their own message.
        QVERIFY(!EscribirLibro(ruta(QStringLiteral("no/existe/libro.xlsx")), TablaDeGrilla(), &error));
        QVERIFY2(error.contains(QLatin1String("no existe")), qPrintable(error));
        QVERIFY(!EscribirLibro(dir_.path(), TablaDeGrilla(), &error));
        QVERIFY2(error.contains(QLatin1String("carpeta")), qPrintable(error));

        // Replacing a workbook leaves the new one, and nothing else, in its place.
        const QString archivo = ruta(QStringLiteral("reemplazo.xlsx"));
        // The second write replaces the first. Only one file matching the name remains, so no
        // temporary copy is left beside it.
        QVERIFY(EscribirLibro(archivo, TablaDeTexto(QStringLiteral("A\nviejo\n")), &error));
        QVERIFY(EscribirLibro(archivo, TablaDeTexto(QStringLiteral("A\nnuevo\n")), &error));
        QCOMPARE(LibroXlsx(archivo).texto(2, 1), QStringLiteral("nuevo"));
        QCOMPARE(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("reemplazo")),
                 QStringList{QStringLiteral("reemplazo.xlsx")});
    }
};

QTEST_MAIN(TstHoja)
#include "tst_hoja.moc"
