/*
 * Reads values out of the first worksheet of an .xlsx workbook. Opening follows the package's
 * relationship parts from the root to the workbook, picks its first worksheet, and loads the
 * shared strings and the per-style number formats into memory. The worksheet itself is not loaded;
 * it is streamed row by row with LectorXml. Datos keeps the row last asked for and one read-ahead
 * row, so rows asked for in rising order cost one pass over the sheet, while asking for an earlier
 * row reopens the sheet's stream and reads it again from its start. LibroXlsx's accessors turn a
 * stored cell into text under its number format, a number, an integer or a date, and report
 * unreadable content with ErrorHoja.
 */
#include "data/HojaLectura.h"

#include "data/Formato.h"
#include "data/HojaXml.h"
#include "data/HojaZip.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QXmlStreamReader>
#include <charconv>
#include <cmath>

namespace {

// One stored cell of a row, kept as stored; it is only converted when an accessor asks for its
// value.
struct Celda {
    // 1-based column (A is 1), taken from the cell's reference or, without one, one past the
    // previous cell's column.
    int columna = 0;
    char tipo = 'n';           // n number, s shared string, i inline or formula text, b boolean, e error, d date
    // Index into Datos::formatos, from the cell's s attribute; 0 when the attribute is absent.
    int estilo = 0;
    QByteArray valor;          // the value's text as stored, in UTF-8
};

// A worksheet row: its 1-based number and its stored cells in document order; columns with no
// stored cell are simply absent.
struct FilaCruda {
    int numero = 0;
    QVector<Celda> celdas;

    const Celda* celda(int columna) const
    {
        // Linear search over the stored cells; a column not found gives null, which callers treat
        // as a blank cell.
        for (const Celda& c : celdas)
            if (c.columna == columna)
                return &c;
        return nullptr;
    }
};

// Built-in number formats of the spreadsheet format language, by their number.
QString FormatoIncorporado(int id)
{
    switch (id) {
    case 1: return QStringLiteral("0");
    case 2: return QStringLiteral("0.00");
    case 3: return QStringLiteral("#,##0");
    case 4: return QStringLiteral("#,##0.00");
    case 9: return QStringLiteral("0%");
    case 10: return QStringLiteral("0.00%");
    case 11: return QStringLiteral("0.00E+00");
    case 12: return QStringLiteral("# ?/?");
    case 13: return QStringLiteral("# ?" "?/?" "?");
    // Kept as the words "Short Date"; TextoDeNumero and CodigoDeFecha both recognise that word as
    // a date format.
    case 14: return QStringLiteral("Short Date");
    case 15: return QStringLiteral("d-mmm-yy");
    case 16: return QStringLiteral("d-mmm");
    case 17: return QStringLiteral("mmm-yy");
    case 18: return QStringLiteral("h:mm AM/PM");
    case 19: return QStringLiteral("h:mm:ss AM/PM");
    case 20: return QStringLiteral("h:mm");
    case 21: return QStringLiteral("h:mm:ss");
    case 22: return QStringLiteral("m/d/yy h:mm");
    case 37: return QStringLiteral("#,##0 ;(#,##0)");
    case 38: return QStringLiteral("#,##0 ;(#,##0)");
    case 39: return QStringLiteral("#,##0.00;(#,##0.00)");
    case 40: return QStringLiteral("#,##0.00;(#,##0.00)");
    case 45: return QStringLiteral("mm:ss");
    case 46: return QStringLiteral("h:mm:ss");
    case 47: return QStringLiteral("mm:ss.0");
    case 48: return QStringLiteral("##0.0E+0");
    case 49: return QStringLiteral("@");
    // Ids not listed give an empty code, which TextoDeNumero renders in the general format.
    default: return QString();
    }
}

// Whole numbers under 1e15 print as integers, so 3.0 shows as "3"; any other value goes through
// NumeroPlano.
QString General(double v)
{
    if (std::fabs(v) < 1e15 && v == std::floor(v))
        return QString::number(qint64(v));
    return NumeroPlano(v);
}

// Turns a serial number (days, with the fraction as the time of day) into a date-time counted from
// 1899-12-30 00:00, rounded to the millisecond; 1.5 gives 1899-12-31 12:00.
QDateTime FechaDeSerie(double serie)
{
    static const QDateTime origen(QDate(1899, 12, 30), QTime(0, 0));
    const qint64 ms = qint64(std::llround(serie * 86400000.0));
    return origen.addMSecs(ms);
}

// The shown text of a number under a spreadsheet number format: its first section (the second for
// negatives, the third for zero when given) without colours, conditions or fill characters.
QString TextoDeNumero(double v, const QString& codigo)
{
    // No format, General or the text format: the plain general rendering.
    if (codigo.isEmpty() || codigo.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0 ||
        codigo == QLatin1String("@"))
        return General(v);
    if (codigo == QLatin1String("Short Date"))
        return Formato(FechaDeSerie(v), codigo);
    QStringList secciones;
    QString actual;
    bool comillas = false;
    // Splits the code into sections at semicolons outside quoted literals, so a quoted ';' stays
    // inside its section.
    for (int i = 0; i < codigo.size(); ++i) {
        const QChar c = codigo[i];
        if (c == QLatin1Char('"'))
            comillas = !comillas;
        if (c == QLatin1Char(';') && !comillas) {
            secciones << actual;
            actual.clear();
        } else {
            actual += c;
        }
    }
    secciones << actual;
    QString seccion = secciones[0];
    bool sinSigno = false;
    // A negative value with a section of its own is passed without its sign, leaving the sign to
    // that section's characters: -5 under "#,##0.00;(#,##0.00)" is formatted as 5 with
    // "(#,##0.00)".
    if (v < 0 && secciones.size() > 1 && !secciones[1].isEmpty()) {
        seccion = secciones[1];
        sinSigno = true;
    } else if (v == 0 && secciones.size() > 2 && !secciones[2].isEmpty()) {
        seccion = secciones[2];
    }
    // Literals kept apart from the codes, so that their letters are not read as date codes.
    QString patron, literalInicio, literalFin;
    bool esFecha = false, cientifica = false, porcentaje = false;
    bool enCuerpo = false;
    // Walks the chosen section, splitting it into the code handed to Formato and the literal texts
    // placed around the result.
    for (int i = 0; i < seccion.size(); ++i) {
        const QChar c = seccion[i];
        QString literal;
        // Bracketed parts: elapsed-time codes such as [h] or [mm] keep their letters in the code,
        // while anything else in brackets is dropped. An unclosed bracket ends the scan.
        if (c == QLatin1Char('[')) {
            const int fin = seccion.indexOf(QLatin1Char(']'), i);
            if (fin < 0)
                break;
            if (seccion.mid(i + 1, 1).compare(QLatin1String("h"), Qt::CaseInsensitive) == 0 ||
                seccion.mid(i + 1, 1).compare(QLatin1String("m"), Qt::CaseInsensitive) == 0 ||
                seccion.mid(i + 1, 1).compare(QLatin1String("s"), Qt::CaseInsensitive) == 0)
                patron += seccion.mid(i + 1, fin - i - 1), esFecha = true, enCuerpo = true;
            i = fin;
            continue;
        }
        // A quoted literal runs to its closing quote, or to the section's end when the quote is
        // never closed.
        if (c == QLatin1Char('"')) {
            const int fin = seccion.indexOf(QLatin1Char('"'), i + 1);
            literal = seccion.mid(i + 1, (fin < 0 ? seccion.size() : fin) - i - 1);
            i = fin < 0 ? int(seccion.size()) : fin;
        } else if (c == QLatin1Char('\\') && i + 1 < seccion.size()) {
            literal = seccion[++i];
        } else if (c == QLatin1Char('_') && i + 1 < seccion.size()) {
            ++i;
            literal = QStringLiteral(" ");
        } else if (c == QLatin1Char('*') && i + 1 < seccion.size()) {
            ++i;
            continue;
        } else {
            const QChar l = c.toLower();
            // An exponent outside a date code, or a '?' placeholder, sends the value to the
            // general rendering below.
            if (l == QLatin1Char('e') && !esFecha)
                cientifica = true;
            if (c == QLatin1Char('?') || c == QLatin1Char('/'))
                cientifica = cientifica || c == QLatin1Char('?');
            if (c == QLatin1Char('%'))
                porcentaje = true;
            // Any d, m, y, h or s makes the section a date or time code.
            if (l == QLatin1Char('d') || l == QLatin1Char('m') || l == QLatin1Char('y') || l == QLatin1Char('h') ||
                l == QLatin1Char('s'))
                esFecha = true;
            patron += c;
            enCuerpo = true;
            continue;
        }
        (enCuerpo ? literalFin : literalInicio) += literal;
    }
    if (esFecha) {
        // Month and minute codes read alike in both languages; "AM/PM" is understood as is.
        return literalInicio + Formato(FechaDeSerie(v), patron) + literalFin;
    }
    // Exponents, '?' placeholders or a section holding no codes at all fall back to the general
    // rendering, with the literals kept.
    if (cientifica || patron.isEmpty())
        return literalInicio + General(v) + literalFin;
    double n = sinSigno ? std::fabs(v) : v;
    // Percent formats show the value times 100: 0.125 under "0.0%" passes 12.5 to Formato.
    if (porcentaje)
        n *= 100;
    return literalInicio + Formato(n, patron) + literalFin;
}

// Column number of a reference's leading letters, base 26 with A as 1: "B12" gives 2, and "AA3"
// gives 1*26+1 = 27. No leading letter, or a value past 16384, gives 0, which leerFila replaces
// with the next column.
int ColumnaDeReferencia(QByteArrayView ref)
{
    int col = 0, i = 0;
    for (; i < ref.size(); ++i) {
        const char c = ref[i];
        if (c >= 'A' && c <= 'Z')
            col = col * 26 + (c - 'A' + 1);
        else if (c >= 'a' && c <= 'z')
            col = col * 26 + (c - 'a' + 1);
        else
            break;
        if (col > 16384)
            return 0;
    }
    return i > 0 ? col : 0;
}

// A number format that shows dates or times: its first section has date or time codes outside
// its quoted texts and brackets.
bool CodigoDeFecha(const QString& codigo)
{
    if (codigo == QLatin1String("Short Date"))
        return true;
    // Only the first section is examined: a ';' outside quotes and brackets ends the scan with
    // false. Bracketed parts are skipped whole, so "[Red]0.00" is not a date format while "[h]:mm"
    // still is, through its "mm".
    bool comillas = false, corchete = false;
    for (QChar c : codigo) {
        if (c == QLatin1Char('"'))
            comillas = !comillas;
        else if (!comillas && c == QLatin1Char('['))
            corchete = true;
        else if (corchete && c == QLatin1Char(']'))
            corchete = false;
        else if (!comillas && !corchete && c == QLatin1Char(';'))
            return false;
        else if (!comillas && !corchete) {
            const QChar l = c.toLower();
            if (l == QLatin1Char('d') || l == QLatin1Char('m') || l == QLatin1Char('y') || l == QLatin1Char('h') ||
                l == QLatin1Char('s'))
                return codigo.compare(QLatin1String("General"), Qt::CaseInsensitive) != 0;
        }
    }
    return false;
}

// A text that reads as a number: blanks around and thousands separators ignored.
bool NumeroLeido(const QString& texto, double& v)
{
    QString t = texto.trimmed();
    t.remove(QLatin1Char(','));
    bool ok = false;
    v = t.toDouble(&ok);
    return ok && std::isfinite(v);
}

// A number as stored in a cell: plain decimal, maybe with an exponent.
bool NumeroDeBytes(QByteArrayView texto, double& v)
{
    // std::from_chars accepts no leading '+', so one is stripped first. The whole text must be
    // consumed, so "12abc" fails, while "1e3" reads as 1000.
    texto = texto.trimmed();
    if (texto.startsWith('+'))
        texto = texto.sliced(1);
    const auto r = std::from_chars(texto.data(), texto.data() + texto.size(), v);
    return r.ec == std::errc() && r.ptr == texto.data() + texto.size() && std::isfinite(v);
}

QString DecodificarEscapes(const QString& t)
{
    // Characters the XML cannot hold are written "_xHHHH_".
    if (!t.contains(QLatin1String("_x")))
        return t;
    QString r;
    for (int i = 0; i < t.size(); ++i) {
        // A sequence needs all seven characters: '_', 'x', four hex digits and '_'. Its digits
        // become one UTF-16 unit; when they are not hex, the underscore is copied as an ordinary
        // character.
        if (t[i] == QLatin1Char('_') && i + 6 < t.size() && t[i + 1] == QLatin1Char('x') && t[i + 6] == QLatin1Char('_')) {
            bool ok = false;
            const ushort u = t.mid(i + 2, 4).toUShort(&ok, 16);
            if (ok) {
                r += QChar(u);
                i += 6;
                continue;
            }
        }
        r += t[i];
    }
    return r;
}

} // namespace

// Inverse of ColumnaDeReferencia, used in messages: column 28 gives 'B' from (28-1)%26 = 1, then
// (28-1)/26 = 1 gives 'A', so row 5 becomes "AB5". Column 0 gives only the row number.
QString ReferenciaCelda(int fila, int columna)
{
    QString letras;
    for (int c = columna; c > 0; c = (c - 1) / 26)
        letras.prepend(QChar('A' + (c - 1) % 26));
    return letras + QString::number(fila);
}

// State of one open workbook: the ZIP package, the streamed worksheet, the tables read in full at
// opening, and the row cache used by fila().
struct LibroXlsx::Datos {
    QString ruta;
    QString nombre;            // the file's name for messages
    QString nombreHoja;
    QString parteHoja;         // the worksheet's part in the package
    PaqueteZip zip;
    // The worksheet's decompressing stream; lector reads it through a raw pointer, so this stream
    // must outlive lector.
    std::unique_ptr<QIODevice> archivoHoja;
    std::unique_ptr<LectorXml> lector;
    // Shared-string table, indexed by the stored value of 's' cells.
    QStringList compartidos;
    QVector<QString> formatos; // number format of each cell style
    // The row fila() returned last; its number is 0 right after reiniciar.
    FilaCruda actual;
    // A row already read beyond the one asked for, kept while hayPendiente is true so a later call
    // can use it without reading again.
    FilaCruda pendiente;
    bool hayPendiente = false;
    // Set once the sheet's rows are exhausted; every later row is then answered as empty without
    // reading.
    bool fin = false;

    explicit Datos(const QString& r) : ruta(r), nombre(QFileInfo(r).fileName()) {}

    // Every failure of a damaged workbook ends here, as an ErrorHoja naming the file.
    [[noreturn]] void danado(const QString& detalle) const
    {
        throw ErrorHoja(QStringLiteral("El libro %1 está dañado: %2").arg(nombre, detalle));
    }

    [[noreturn]] void errorXml(const QXmlStreamReader& x, const QString& parte) const
    {
        danado(QStringLiteral("%1 (%2, línea %3)").arg(x.errorString(), parte).arg(x.lineNumber()));
    }

    bool existe(const QString& parte) const { return zip.contiene(parte); }

    // A missing part means the file is not a workbook; a part that exists but cannot be read means
    // the file is damaged.
    QByteArray leer(const QString& parte)
    {
        if (!existe(parte))
            throw ErrorHoja(QStringLiteral("El archivo %1 no es un libro de Excel .xlsx: le falta la parte %2.")
                                .arg(nombre, parte));
        QByteArray datos;
        if (!zip.leerParte(parte, datos))
            danado(zip.error());
        return datos;
    }

    // Targets of the relationships of a part, by the last word of their type.
    QHash<QString, QStringList> relaciones(const QString& parte)
    {
        // A part's relationships live in a _rels folder beside it: "xl/workbook.xml" uses
        // "xl/_rels/workbook.xml.rels", and the package root's empty name gives "_rels/.rels".
        const int barra = int(parte.lastIndexOf(QLatin1Char('/')));
        const QString carpeta = barra < 0 ? QString() : parte.left(barra + 1);
        const QString archivoRels = carpeta + QStringLiteral("_rels/") + parte.mid(barra + 1) + QStringLiteral(".rels");
        QHash<QString, QStringList> r;
        // A part without a relationships file yields an empty table, not an error.
        if (!existe(archivoRels))
            return r;
        QXmlStreamReader x(leer(archivoRels));
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == u"Relationship") {
                const QXmlStreamAttributes at = x.attributes();
                const QString tipo = at.value(QLatin1String("Type")).toString().section(QLatin1Char('/'), -1);
                const QString id = at.value(QLatin1String("Id")).toString();
                QString destino = at.value(QLatin1String("Target")).toString();
                // Absolute targets lose their leading '/'; relative ones are resolved against the
                // part's folder, so "worksheets/sheet1.xml" under xl/ becomes
                // "xl/worksheets/sheet1.xml".
                destino = destino.startsWith(QLatin1Char('/')) ? destino.mid(1) : QDir::cleanPath(carpeta + destino);
                // Each target is filed twice: under its type's last word, and under '#' plus its
                // Id, which is how sheet entries find their part.
                r[tipo] << destino;
                r[QStringLiteral("#") + id] << destino;
            }
        }
        if (x.hasError())
            errorXml(x, archivoRels);
        return r;
    }

    void abrir()
    {
        if (!QFileInfo::exists(ruta))
            throw ErrorHoja(QStringLiteral("No se encontró el archivo %1.").arg(QDir::toNativeSeparators(ruta)));
        if (!zip.abrir(ruta))
            throw ErrorHoja(QStringLiteral("El archivo %1 no es un libro de Excel .xlsx legible: puede estar dañado, "
                                           "protegido con contraseña o ser un libro .xls antiguo.")
                                .arg(nombre));
        const QHash<QString, QStringList> raiz = relaciones(QString());
        // Without an officeDocument relationship, "xl/workbook.xml" is assumed.
        const QString parteLibro = raiz.value(QStringLiteral("officeDocument"), {QStringLiteral("xl/workbook.xml")}).value(0);
        const QHash<QString, QStringList> rels = relaciones(parteLibro);

        // The first worksheet in the workbook's order.
        QXmlStreamReader x(leer(parteLibro));
        // Stops at the first sheet entry whose id leads to a worksheet relationship; entries
        // leading to any other kind of part are passed over.
        while (!x.atEnd() && parteHoja.isEmpty()) {
            x.readNext();
            if (x.isStartElement() && x.name() == u"sheet") {
                QString id;
                // The id attribute is matched by its local name, so its namespace prefix does not
                // matter.
                for (const QXmlStreamAttribute& a : x.attributes())
                    if (a.name() == u"id")
                        id = a.value().toString();
                const QString destino = rels.value(QStringLiteral("#") + id).value(0);
                if (rels.value(QStringLiteral("worksheet")).contains(destino)) {
                    parteHoja = destino;
                    nombreHoja = x.attributes().value(QLatin1String("name")).toString();
                }
            }
        }
        if (x.hasError())
            errorXml(x, parteLibro);
        if (parteHoja.isEmpty())
            throw ErrorHoja(QStringLiteral("El libro %1 no tiene hojas de cálculo.").arg(nombre));
        if (!existe(parteHoja))
            danado(QStringLiteral("le falta la hoja %1").arg(parteHoja));

        // Shared strings and styles are optional: without them, 's' cells fail in compartido and
        // numbers show in the general format.
        const QString parteTextos = rels.value(QStringLiteral("sharedStrings")).value(0);
        if (!parteTextos.isEmpty() && existe(parteTextos))
            leerCompartidos(parteTextos);
        const QString parteEstilos = rels.value(QStringLiteral("styles")).value(0);
        if (!parteEstilos.isEmpty() && existe(parteEstilos))
            leerEstilos(parteEstilos);
        // Positions the sheet stream on its rows; this needs parteHoja, which is only known at
        // this point.
        reiniciar();
    }

    // The text of an element holding <t> runs, phonetic runs left out; the reader ends on its end.
    QString textoDeRuns(QXmlStreamReader& x)
    {
        QString texto;
        // Starts at 1 for the element the caller has already entered; the loop ends when that
        // element's end tag brings it back to 0.
        int profundidad = 1;
        bool fonetico = false;
        while (profundidad > 0 && !x.atEnd()) {
            x.readNext();
            if (x.isStartElement()) {
                ++profundidad;
                if (x.name() == u"rPh")
                    fonetico = true;
                else if (x.name() == u"t" && !fonetico) {
                    // readElementText also consumes the <t> end tag, so the depth counted for its
                    // start is taken back here.
                    texto += x.readElementText();
                    --profundidad;
                }
            } else if (x.isEndElement()) {
                --profundidad;
                if (x.name() == u"rPh")
                    fonetico = false;
            }
        }
        return DecodificarEscapes(texto);
    }

    void leerCompartidos(const QString& parte)
    {
        QXmlStreamReader x(leer(parte));
        while (!x.atEnd()) {
            x.readNext();
            // Entries are appended in document order, so an 's' cell's value indexes this list
            // directly.
            if (x.isStartElement() && x.name() == u"si")
                compartidos << textoDeRuns(x);
        }
        if (x.hasError())
            errorXml(x, parte);
    }

    void leerEstilos(const QString& parte)
    {
        // Custom formats by id, looked up while cellXfs is read, so only the formats met before
        // that point are found.
        QHash<int, QString> propios;
        QXmlStreamReader x(leer(parte));
        bool enCeldas = false;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement()) {
                if (x.name() == u"numFmt")
                    propios.insert(x.attributes().value(QLatin1String("numFmtId")).toInt(),
                                   x.attributes().value(QLatin1String("formatCode")).toString());
                else if (x.name() == u"cellXfs")
                    enCeldas = true;
                else if (x.name() == u"xf" && enCeldas) {
                    const int id = x.attributes().value(QLatin1String("numFmtId")).toInt();
                    formatos << propios.value(id, FormatoIncorporado(id));
                }
            } else if (x.isEndElement() && x.name() == u"cellXfs") {
                enCeldas = false;
            }
        }
        if (x.hasError())
            errorXml(x, parte);
    }

    void reiniciar()
    {
        // The reader is released first, as it holds a pointer to the stream that is replaced next.
        lector.reset();
        archivoHoja = zip.abrirParte(parteHoja);
        if (!archivoHoja)
            danado(zip.error());
        lector = std::make_unique<LectorXml>(archivoHoja.get());
        // Clears the cached rows so that the next fila() starts again from the sheet's first row.
        actual = FilaCruda();
        hayPendiente = false;
        fin = false;
        try {
            for (LectorXml::Token t; (t = lector->siguiente()) != LectorXml::Token::FinDocumento;)
                if (t == LectorXml::Token::Inicio && lector->nombre() == "sheetData") {
                    if (lector->vacio())
                        terminarHoja();
                    return;
                }
        } catch (const ErrorXml& e) {
            falloHoja(e);
        }
        // A sheet with no sheetData has no rows.
        fin = true;
    }

    [[noreturn]] void falloHoja(const ErrorXml& e) const
    {
        // A broken compressed stream surfaces as an XML error, so the decompression failure is
        // reported instead whenever there is one.
        const QString falla = FallaDeParte(archivoHoja.get());
        if (!falla.isEmpty())
            danado(QStringLiteral("no se pudo descomprimir la hoja %1: %2").arg(parteHoja, falla));
        danado(QStringLiteral("%1 (%2)").arg(e.texto(), parteHoja));
    }

    // After the rows the rest of the sheet is read too, so that it is checked to its end.
    void terminarHoja()
    {
        while (lector->siguiente() != LectorXml::Token::FinDocumento) {
        }
        fin = true;
    }

    // The text of the element just started, up to its end; with `runs`, only the text of its <t>
    // elements outside phonetic runs.
    void textoDe(QByteArray& destino, bool runs)
    {
        // nivel counts the elements opened inside the one being read; an end tag at level 0 is
        // that element's own end.
        int nivel = 0;
        bool enTexto = !runs;
        for (;;) {
            switch (lector->siguiente()) {
            case LectorXml::Token::Texto:
                if (enTexto)
                    lector->texto(destino);
                break;
            case LectorXml::Token::Inicio:
                // Phonetic runs are skipped whole, so their text never reaches destino.
                if (lector->nombre() == "rPh")
                    lector->saltarElemento();
                else if (!lector->vacio()) {
                    ++nivel;
                    // With runs, only text inside a <t> is collected; any end tag turns collection
                    // off until the next <t> starts.
                    enTexto = runs && lector->nombre() == "t";
                }
                break;
            case LectorXml::Token::Fin:
                if (nivel-- == 0)
                    return;
                enTexto = false;
                break;
            case LectorXml::Token::FinDocumento:
                return;
            }
        }
    }

    // The next row of the sheet; false at the end of its data.
    bool leerFila(FilaCruda& fila)
    {
        try {
            // The number this FilaCruda held before, used to number a row that lacks its r
            // attribute.
            const int anterior = fila.numero;
            for (;;) {
                const LectorXml::Token t = lector->siguiente();
                if (t == LectorXml::Token::FinDocumento)
                    return false;
                // The end of sheetData ends the rows; the remainder is still read so that any
                // error in it surfaces.
                if (t == LectorXml::Token::Fin && lector->nombre() == "sheetData") {
                    terminarHoja();
                    return false;
                }
                if (t != LectorXml::Token::Inicio)
                    continue;
                // Other elements inside sheetData are skipped together with their content.
                if (lector->nombre() != "row") {
                    lector->saltarElemento();
                    continue;
                }
                const QByteArrayView r = lector->atributo("r");
                // A row without r follows the last row read: the larger of this buffer's previous
                // number and actual's, plus 1. After a swap, pendiente holds an older number than
                // actual, hence the max.
                fila.numero = r.isEmpty() ? std::max(anterior, actual.numero) + 1 : r.toInt();
                // Sizes are reset instead of the vectors being replaced, so their storage is
                // reused from row to row.
                fila.celdas.resize(0);
                // An empty <row/> is a row with no cells.
                if (lector->vacio())
                    return true;
                int columna = 0;
                for (LectorXml::Token tc; (tc = lector->siguiente()) != LectorXml::Token::Fin;) {
                    if (tc != LectorXml::Token::Inicio)
                        continue;
                    if (lector->nombre() != "c") {
                        lector->saltarElemento();
                        continue;
                    }
                    fila.celdas.resize(fila.celdas.size() + 1);
                    Celda& c = fila.celdas.last();
                    const int col = ColumnaDeReferencia(lector->atributo("r"));
                    // Without a usable reference, a cell takes the column after the previous
                    // cell's, so a row starting with two such cells puts them in A and B.
                    c.columna = col > 0 ? col : columna + 1;
                    columna = c.columna;
                    c.estilo = lector->atributo("s").toInt();
                    const QByteArrayView tipo = lector->atributo("t");
                    // Any type other than n, s, b, e and d, such as formula text ("str") or inline
                    // text, is treated as text ('i').
                    c.tipo = tipo.isEmpty() || tipo == "n" ? 'n'
                             : tipo == "s"                 ? 's'
                             : tipo == "b"                 ? 'b'
                             : tipo == "e"                 ? 'e'
                             : tipo == "d"                 ? 'd'
                                                           : 'i';
                    c.valor.resize(0);
                    if (lector->vacio())
                        continue;
                    // Only <v> and <is> supply the value; any other child, such as a formula, is
                    // skipped.
                    for (LectorXml::Token tv; (tv = lector->siguiente()) != LectorXml::Token::Fin;) {
                        if (tv != LectorXml::Token::Inicio)
                            continue;
                        if (lector->nombre() == "v" && !lector->vacio())
                            textoDe(c.valor, false);
                        else if (lector->nombre() == "is" && !lector->vacio())
                            textoDe(c.valor, true);
                        else
                            lector->saltarElemento();
                    }
                }
                return true;
            }
        } catch (const ErrorXml& e) {
            falloHoja(e);
        }
    }

    // Looks rows up by number over a forward-only stream. Asking again for the current row costs
    // nothing, a lower number reopens the sheet, and a higher one reads forward. A row the sheet
    // does not store comes back empty, with the number that was asked for.
    const FilaCruda& fila(int n)
    {
        if (n == actual.numero)
            return actual;
        if (n < actual.numero)
            reiniciar();
        for (;;) {
            if (!hayPendiente) {
                // Past the last stored row, every row asked for is empty.
                if (fin || !leerFila(pendiente)) {
                    fin = true;
                    actual = FilaCruda{n, {}};
                    return actual;
                }
                hayPendiente = true;
            }
            // Rows before n are discarded.
            if (pendiente.numero < n) {
                hayPendiente = false;
                continue;
            }
            if (pendiente.numero == n) {
                std::swap(actual, pendiente);
                hayPendiente = false;
                return actual;
            }
            // The pending row lies beyond n, so n is not stored: it is answered empty and the
            // pending row is kept. With rows 2 and 5 stored, asking for 3 reads 5, keeps it and
            // returns an empty row 3; asking for 5 next takes it without reading.
            actual = FilaCruda{n, {}};
            return actual;
        }
    }

    const Celda* celda(int f, int c)
    {
        // Rows and columns are 1-based; a value of 0 or less is refused before anything is read.
        if (f < 1 || c < 1)
            throw ErrorHoja(QStringLiteral("La celda fila %1, columna %2 no existe.").arg(f).arg(c));
        return fila(f).celda(c);
    }

    QString compartido(const Celda& c, int f) const
    {
        bool ok = false;
        const int i = c.valor.toInt(&ok);
        // An index that is not a number, or that falls outside the table, marks the workbook as
        // damaged.
        if (!ok || i < 0 || i >= compartidos.size())
            danado(QStringLiteral("la celda %1 remite a un texto que no existe").arg(ReferenciaCelda(f, c.columna)));
        return compartidos[i];
    }

    double numero(int f, int c)
    {
        const Celda* celda = this->celda(f, c);
        auto ref = [&] { return ReferenciaCelda(f, c); };
        // Error cells pass this check even without a value, so they fail below with their shown
        // text rather than as empty.
        if (!celda || (celda->valor.isEmpty() && celda->tipo != 'e'))
            throw ErrorHoja(QStringLiteral("La celda %1 está vacía; debe contener un número.").arg(ref()));
        double v = 0;
        switch (celda->tipo) {
        case 'n':
            if (NumeroDeBytes(celda->valor, v))
                return v;
            // danado throws, so this case never falls through into the next one.
            danado(QStringLiteral("la celda %1 tiene un número ilegible").arg(ref()));
        case 'd': {
            const QDateTime dt = QDateTime::fromString(QString::fromUtf8(celda->valor), Qt::ISODate);
            if (dt.isValid())
                return double(QDate(1899, 12, 30).daysTo(dt.date())) + dt.time().msecsSinceStartOfDay() / 86400000.0;
            break;
        }
        case 's':
        case 'i': {
            const QString t = celda->tipo == 's' ? compartido(*celda, f) : QString::fromUtf8(celda->valor);
            // Text that reads as a number is accepted: "1,250" gives 1250.
            if (NumeroLeido(t, v))
                return v;
            break;
        }
        default:
            break;
        }
        // Booleans, errors and unreadable dates or texts end here; the message quotes the cell's
        // shown text.
        throw ErrorHoja(QStringLiteral("La celda %1 debe contener un número y contiene «%2».").arg(ref(), texto(f, c)));
    }

    QString texto(int f, int c)
    {
        const Celda* celda = this->celda(f, c);
        if (!celda)
            return QString();
        switch (celda->tipo) {
        case 's': return compartido(*celda, f);
        // Booleans show in Spanish: a stored "1" is true, and anything else is false.
        case 'b': return celda->valor.trimmed() == "1" ? QStringLiteral("VERDADERO") : QStringLiteral("FALSO");
        case 'n': {
            double v = 0;
            // A number that cannot be parsed is shown as stored instead of being refused.
            if (celda->valor.isEmpty() || !NumeroDeBytes(celda->valor, v))
                return QString::fromUtf8(celda->valor);
            return TextoDeNumero(v, formatos.value(celda->estilo));
        }
        case 'd': {
            const QDateTime dt = QDateTime::fromString(QString::fromUtf8(celda->valor), Qt::ISODate);
            const QString codigo = formatos.value(celda->estilo);
            // An ISO date is shown under its style's format, by way of its serial number; without
            // a format, or when the text is not ISO, the stored text is shown.
            return dt.isValid() && !codigo.isEmpty() ? TextoDeNumero(numero(f, c), codigo) : QString::fromUtf8(celda->valor);
        }
        case 'i': return DecodificarEscapes(QString::fromUtf8(celda->valor));
        // Error cells and unknown types show their stored text.
        default: return QString::fromUtf8(celda->valor);
        }
    }
};

// The workbook is opened during construction, so a missing or unreadable file throws ErrorHoja
// from here.
LibroXlsx::LibroXlsx(const QString& ruta) : d_(std::make_unique<Datos>(ruta)) { d_->abrir(); }

LibroXlsx::~LibroXlsx() = default;

QString LibroXlsx::nombreHoja() const { return d_->nombreHoja; }

QString LibroXlsx::texto(int fila, int columna) { return d_->texto(fila, columna); }

qint64 LibroXlsx::entero(int fila, int columna)
{
    const double v = d_->numero(fila, columna);
    // Values of about 9.2e18 or more are refused so that llround's result fits a qint64; other
    // values round to the nearest integer, with 2.5 giving 3.
    if (std::fabs(v) >= 9.2e18)
        throw ErrorHoja(QStringLiteral("La celda %1 tiene un número demasiado grande.").arg(ReferenciaCelda(fila, columna)));
    return std::llround(v);
}

double LibroXlsx::real(int fila, int columna) { return d_->numero(fila, columna); }

QDateTime LibroXlsx::fecha(int fila, int columna)
{
    const Celda* c = d_->celda(fila, columna);
    // A date-typed cell must hold an ISO date, with milliseconds allowed; any other text falls
    // through.
    if (c && c->tipo == 'd') {
        const QDateTime dt = QDateTime::fromString(QString::fromUtf8(c->valor), Qt::ISODateWithMs);
        if (dt.isValid())
            return dt;
    }
    // A number counts as a date only when its style's format is a date format; a serial of 1.5
    // then gives 1899-12-31 12:00.
    if (c && c->tipo == 'n' && CodigoDeFecha(d_->formatos.value(c->estilo))) {
        double v = 0;
        if (NumeroDeBytes(c->valor, v))
            return FechaDeSerie(v);
    }
    // Anything else is refused, quoting the cell's shown text, or nothing for a missing cell.
    throw ErrorHoja(QStringLiteral("La celda %1 debe contener una fecha y contiene «%2».")
                        .arg(ReferenciaCelda(fila, columna), c ? d_->texto(fila, columna) : QString()));
}

QString LibroXlsx::formato(int fila, int columna)
{
    const Celda* c = d_->celda(fila, columna);
    // The style's format code: a custom code, a built-in one, or empty for a missing cell or an
    // unknown id.
    return c ? d_->formatos.value(c->estilo) : QString();
}

bool LibroXlsx::vacia(int fila, int columna)
{
    const Celda* c = d_->celda(fila, columna);
    // A cell is blank when it is not stored or is stored without a value; error cells never count
    // as blank.
    return !c || (c->valor.isEmpty() && c->tipo != 'e');
}
