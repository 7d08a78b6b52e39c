/*
 * Reads one command from the program and returns it as a procedure call or as a single statement
 * rewritten into a dialect that joins texts with "||" and limits rows with LIMIT. AnalizarComando
 * checks size and NUL characters, drops one final ";" and looks at the first word. Schema,
 * transaction and setting words are refused. SELECT, WITH, UPDATE, INSERT and DELETE pass
 * AdmitirInstruccion and then TraducirInstruccion. Anything else is read by LectorLlamada as an
 * optional EXEC, a name and @Name=value parameters. TraducirInstruccion cuts the text with
 * Despiezar into pieces that carry their parenthesis depth, rewrites them in place over several
 * passes and joins them back.
 */
#include "server/Comando.h"

#include "server/Instrucciones.h"
#include "server/Tabla.h"

#include <QSet>
#include <QVector>

namespace servidor {

namespace {

bool EsLetraNombre(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

// A short piece of the text from a position, to name where a command goes wrong.
QString Trozo(const QString& texto, qsizetype desde)
{
    // Example: from position 0 of a 50-character text, the first 30 characters are taken, trimmed,
    // followed by "..."; when 30 or fewer remain, no dots are added.
    QString t = texto.mid(desde, 30).trimmed();
    if (desde + 30 < texto.size())
        t += QStringLiteral("...");
    return QStringLiteral("«%1»").arg(t);
}

// The catalog alias an attached catalog has in every session.
QString AliasCatalogo(const QString& catalogo)
{
    // The match ignores case and any other catalog throws, so a call whose result is dropped still
    // checks that the catalog is known.
    if (catalogo.compare(QLatin1String("Sistema_Zev"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("sis");
    if (catalogo.compare(QLatin1String("BrevaluxionOne"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("emp");
    throw ErrorServidor(QStringLiteral("No existe el catálogo %1").arg(catalogo));
}

// Strips the brackets or double quotes of a delimited name.
QString SinDelimitar(const QString& nombre)
{
    // "[Tabla]" becomes "Tabla"; a one-character name or mismatched ends such as "[Tabla" come
    // back unchanged.
    if (nombre.size() >= 2 && ((nombre.front() == QLatin1Char('[') && nombre.back() == QLatin1Char(']')) ||
                               (nombre.front() == QLatin1Char('"') && nombre.back() == QLatin1Char('"'))))
        return nombre.mid(1, nombre.size() - 2);
    return nombre;
}

// ----- procedure calls ------------------------------------------------------------------------

class LectorLlamada {
public:
    explicit LectorLlamada(const QString& texto) : t_(texto) {}

    Comando leer()
    {
        Comando c;
        saltarBlancos();
        qsizetype inicioNombre = i_;
        // The first word may be EXEC or EXECUTE, in any case, and the name then follows it; EXEC
        // with nothing after it is an error.
        QString palabra = leerNombreCompuesto();
        if (palabra.compare(QLatin1String("exec"), Qt::CaseInsensitive) == 0 ||
            palabra.compare(QLatin1String("execute"), Qt::CaseInsensitive) == 0) {
            saltarBlancos();
            inicioNombre = i_;
            palabra = leerNombreCompuesto();
            if (palabra.isEmpty())
                throw ErrorServidor(QStringLiteral("Falta el nombre del procedimiento después de EXEC"));
        } else if (palabra.isEmpty()) {
            throw ErrorServidor(QStringLiteral("Nombre de procedimiento no válido en %1").arg(Trozo(t_, inicioNombre)));
        }
        c.procedimiento = nombreProcedimiento(palabra);
        // The name must end at a blank or at the end of the text: in "Alta@Id=1" the name stops at
        // "@", and the command is refused.
        if (!fin() && !t_[i_].isSpace())
            throw ErrorServidor(QStringLiteral("Nombre de procedimiento no válido en %1").arg(Trozo(t_, inicioNombre)));
        saltarBlancos();
        if (fin())
            return c;
        QSet<QString> vistos;
        while (true) {
            Parametro p = leerParametro();
            // Names are compared lowercased, so "@Id=1, @ID=2" is refused as a repetition.
            if (vistos.contains(p.nombre.toLower()))
                throw ErrorServidor(QStringLiteral("El parámetro @%1 aparece más de una vez").arg(p.nombre));
            vistos.insert(p.nombre.toLower());
            c.parametros << p;
            saltarBlancos();
            if (fin())
                return c;
            if (t_[i_] != QLatin1Char(','))
                throw ErrorServidor(QStringLiteral("Texto inesperado después del valor del parámetro @%1: %2")
                                        .arg(p.nombre, Trozo(t_, i_)));
            ++i_;
            saltarBlancos();
            if (fin())
                throw ErrorServidor(QStringLiteral("Falta un parámetro después de la última coma"));
        }
    }

private:
    bool fin() const { return i_ >= t_.size(); }
    void saltarBlancos()
    {
        while (!fin() && t_[i_].isSpace())
            ++i_;
    }

    // A name, possibly qualified with dots and delimited with brackets.
    QString leerNombreCompuesto()
    {
        // A bracketed part is taken whole up to its "]", blanks and dots included. The name stops
        // at the first character that is neither a name character nor a dot, and it is empty when
        // it starts at one.
        const qsizetype inicio = i_;
        while (!fin()) {
            const QChar c = t_[i_];
            if (c == QLatin1Char('[')) {
                const qsizetype cierre = t_.indexOf(QLatin1Char(']'), i_);
                if (cierre < 0)
                    throw ErrorServidor(QStringLiteral("Falta \"]\" en %1").arg(Trozo(t_, i_)));
                i_ = cierre + 1;
            } else if (EsLetraNombre(c) || c == QLatin1Char('.')) {
                ++i_;
            } else {
                break;
            }
        }
        return t_.mid(inicio, i_ - inicio);
    }

    // The procedure's own name from a name that may be "dbo.X" or "Catalogo.dbo.X".
    QString nombreProcedimiento(const QString& compuesto) const
    {
        // Every dot splits, so at most three parts are allowed and the last must not be empty:
        // "dbo." and "a.b.c.d" are refused. With three parts the first must name a known catalog,
        // though only the last part, without delimiters, is returned: "BrevaluxionOne.dbo.[Alta]"
        // gives "Alta".
        const QStringList partes = compuesto.split(QLatin1Char('.'));
        if (partes.size() > 3 || partes.last().isEmpty())
            throw ErrorServidor(QStringLiteral("Nombre de procedimiento no válido: %1").arg(compuesto));
        if (partes.size() == 3)
            AliasCatalogo(SinDelimitar(partes[0]));
        return SinDelimitar(partes.last());
    }

    Parametro leerParametro()
    {
        if (t_[i_] != QLatin1Char('@'))
            throw ErrorServidor(QStringLiteral("Se esperaba un parámetro (@Nombre=valor) en %1").arg(Trozo(t_, i_)));
        const qsizetype inicio = ++i_;
        while (!fin() && EsLetraNombre(t_[i_]))
            ++i_;
        Parametro p;
        p.nombre = t_.mid(inicio, i_ - inicio);
        if (p.nombre.isEmpty())
            throw ErrorServidor(QStringLiteral("Falta el nombre del parámetro en %1").arg(Trozo(t_, inicio - 1)));
        saltarBlancos();
        if (fin() || t_[i_] != QLatin1Char('='))
            throw ErrorServidor(QStringLiteral("Falta \"=\" después del parámetro @%1").arg(p.nombre));
        ++i_;
        saltarBlancos();
        if (fin())
            throw ErrorServidor(QStringLiteral("Falta el valor del parámetro @%1").arg(p.nombre));
        const QChar c = t_[i_];
        // A value is a quoted text (an N before the quote is skipped), a number, or a bare word.
        // Only the word NULL, in any case, becomes Nulo with an empty value; any other word is
        // kept as written.
        if (c == QLatin1Char('\'') ||
            ((c == QLatin1Char('N') || c == QLatin1Char('n')) && i_ + 1 < t_.size() && t_[i_ + 1] == QLatin1Char('\''))) {
            if (c != QLatin1Char('\''))
                ++i_;
            p.valor = leerTexto(p.nombre);
        } else if (c.isDigit() || ((c == QLatin1Char('-') || c == QLatin1Char('+') || c == QLatin1Char('.')) &&
                                   i_ + 1 < t_.size() && (t_[i_ + 1].isDigit() || t_[i_ + 1] == QLatin1Char('.')))) {
            p.valor = leerNumero(p.nombre);
            p.tipo = Parametro::Tipo::Numero;
        } else if (EsLetraNombre(c)) {
            const qsizetype desde = i_;
            while (!fin() && EsLetraNombre(t_[i_]))
                ++i_;
            p.valor = t_.mid(desde, i_ - desde);
            if (p.valor.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0) {
                p.valor.clear();
                p.tipo = Parametro::Tipo::Nulo;
            }
        } else {
            throw ErrorServidor(QStringLiteral("Falta el valor del parámetro @%1").arg(p.nombre));
        }
        return p;
    }

    QString leerTexto(const QString& parametro)
    {
        QString valor;
        // Inside the text a doubled quote stands for one, so 'it''s' gives it's; a text that is
        // never closed is an error.
        ++i_;   // the opening quote
        while (true) {
            if (fin())
                throw ErrorServidor(QStringLiteral("El texto del parámetro @%1 no tiene comilla de cierre").arg(parametro));
            const QChar c = t_[i_++];
            if (c == QLatin1Char('\'')) {
                if (!fin() && t_[i_] == QLatin1Char('\'')) {
                    valor += c;
                    ++i_;
                    continue;
                }
                return valor;
            }
            valor += c;
        }
    }

    QString leerNumero(const QString& parametro)
    {
        // Takes an optional sign, digits, an optional fraction, and an exponent only when digits
        // follow it, keeping the value as written. "12.5e-3" is taken whole. In "1e" the "e" is
        // left over and the letter check refuses it. A lone "." has no digits and is refused.
        // "1.2.3" yields "1.2", and leer then refuses the "." that follows.
        const qsizetype desde = i_;
        if (t_[i_] == QLatin1Char('-') || t_[i_] == QLatin1Char('+'))
            ++i_;
        bool digitos = false;
        while (!fin() && t_[i_].isDigit()) {
            ++i_;
            digitos = true;
        }
        if (!fin() && t_[i_] == QLatin1Char('.')) {
            ++i_;
            while (!fin() && t_[i_].isDigit()) {
                ++i_;
                digitos = true;
            }
        }
        if (digitos && !fin() && (t_[i_] == QLatin1Char('e') || t_[i_] == QLatin1Char('E'))) {
            qsizetype j = i_ + 1;
            if (j < t_.size() && (t_[j] == QLatin1Char('-') || t_[j] == QLatin1Char('+')))
                ++j;
            if (j < t_.size() && t_[j].isDigit()) {
                i_ = j;
                while (!fin() && t_[i_].isDigit())
                    ++i_;
            }
        }
        if (!digitos || (!fin() && EsLetraNombre(t_[i_])))
            throw ErrorServidor(QStringLiteral("El valor del parámetro @%1 no es un número: %2").arg(parametro, Trozo(t_, desde)));
        return t_.mid(desde, i_ - desde);
    }

    const QString& t_;
    qsizetype i_ = 0;
};

} // namespace

// ----- plain statements -----------------------------------------------------------------------

QVector<Pieza> Despiezar(const QString& t)
{
    // Cuts the text into pieces of kinds Blanco (blanks and comments), Texto, Nombre, Numero and
    // Simbolo. Joined back, they give the text, except that the N before a quoted text is dropped.
    // A second pass sets each piece's depth of parentheses.
    QVector<Pieza> piezas;
    qsizetype i = 0;
    const qsizetype n = t.size();
    auto agregar = [&](Pieza::Tipo tipo, qsizetype desde) { piezas.push_back({tipo, t.mid(desde, i - desde)}); };
    while (i < n) {
        const qsizetype desde = i;
        const QChar c = t[i];
        if (c.isSpace()) {
            while (i < n && t[i].isSpace())
                ++i;
            agregar(Pieza::Tipo::Blanco, desde);
        } else if (c == QLatin1Char('-') && i + 1 < n && t[i + 1] == QLatin1Char('-')) {
            // A "--" comment runs up to the newline, and the newline is left to become its own
            // Blanco piece.
            while (i < n && t[i] != QLatin1Char('\n'))
                ++i;
            agregar(Pieza::Tipo::Blanco, desde);
        } else if (c == QLatin1Char('/') && i + 1 < n && t[i + 1] == QLatin1Char('*')) {
            const qsizetype cierre = t.indexOf(QLatin1String("*/"), i + 2);
            if (cierre < 0)
                throw ErrorServidor(QStringLiteral("Comentario sin cerrar en la instrucción"));
            i = cierre + 2;
            agregar(Pieza::Tipo::Blanco, desde);
        } else if (c == QLatin1Char('\'') ||
                   ((c == QLatin1Char('N') || c == QLatin1Char('n')) && i + 1 < n && t[i + 1] == QLatin1Char('\''))) {
            if (c != QLatin1Char('\''))
                ++i;
            const qsizetype comilla = i;
            ++i;
            while (true) {
                if (i >= n)
                    throw ErrorServidor(QStringLiteral("Texto sin comilla de cierre en la instrucción: %1").arg(Trozo(t, desde)));
                // A doubled quote stays doubled and the piece keeps its outer quotes, so the text
                // passes into the statement as written.
                if (t[i] == QLatin1Char('\'')) {
                    if (i + 1 < n && t[i + 1] == QLatin1Char('\'')) {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            piezas.push_back({Pieza::Tipo::Texto, t.mid(comilla, i - comilla)});
        } else if (c == QLatin1Char('[') || c == QLatin1Char('"')) {
            const QChar cierre = c == QLatin1Char('[') ? QLatin1Char(']') : QLatin1Char('"');
            // A delimited name runs to the first closing character and is one Nombre piece,
            // delimiters included.
            const qsizetype fin = t.indexOf(cierre, i + 1);
            if (fin < 0)
                throw ErrorServidor(QStringLiteral("Nombre sin cerrar en la instrucción: %1").arg(Trozo(t, desde)));
            i = fin + 1;
            agregar(Pieza::Tipo::Nombre, desde);
        } else if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < n && t[i + 1].isDigit())) {
            // Digits and dots only: "1.2.3" is one piece, and "1e5" becomes the number "1"
            // followed by the name "e5".
            while (i < n && (t[i].isDigit() || t[i] == QLatin1Char('.')))
                ++i;
            agregar(Pieza::Tipo::Numero, desde);
        } else if (EsLetraNombre(c) || c == QLatin1Char('@') || c == QLatin1Char('#')) {
            while (i < n && (EsLetraNombre(t[i]) || t[i] == QLatin1Char('@') || t[i] == QLatin1Char('#') ||
                             t[i] == QLatin1Char('$')))
                ++i;
            agregar(Pieza::Tipo::Nombre, desde);
        } else {
            static const QStringList dobles = {QStringLiteral("<="), QStringLiteral(">="), QStringLiteral("<>"),
                                               QStringLiteral("!="), QStringLiteral("||")};
            // Any other character is a one-character symbol, such as "+", "(" or ".", unless it
            // begins one of the two-character operators.
            ++i;
            if (i < n && dobles.contains(t.mid(desde, 2)))
                ++i;
            agregar(Pieza::Tipo::Simbolo, desde);
        }
    }
    // A "(" has the depth outside it, the pieces inside have one more, and the ")" returns to the
    // outside depth. In "f(a)", f, ( and ) are at 0 and a is at 1. An unmatched ")" keeps the
    // depth at 0.
    int nivel = 0;
    for (Pieza& p : piezas) {
        if (p.tipo == Pieza::Tipo::Simbolo && p.texto == QLatin1String(")"))
            nivel = qMax(0, nivel - 1);
        p.nivel = nivel;
        if (p.tipo == Pieza::Tipo::Simbolo && p.texto == QLatin1String("("))
            ++nivel;
    }
    return piezas;
}

namespace {

bool EsPalabra(const Pieza& p, const char* palabra)
{
    return p.tipo == Pieza::Tipo::Nombre && p.texto.compare(QLatin1String(palabra), Qt::CaseInsensitive) == 0;
}

// Pieces that end an expression: where a chain of "+" stops.
bool EsLimite(const Pieza& p)
{
    // Parentheses and "+" are not limits, since depth handles the parentheses; a cleared piece,
    // with empty text, is no limit either.
    static const QSet<QString> palabras = {
        QStringLiteral("select"), QStringLiteral("from"),  QStringLiteral("where"),  QStringLiteral("and"),
        QStringLiteral("or"),     QStringLiteral("as"),    QStringLiteral("on"),     QStringLiteral("set"),
        QStringLiteral("values"), QStringLiteral("when"),  QStringLiteral("then"),   QStringLiteral("else"),
        QStringLiteral("end"),    QStringLiteral("case"),  QStringLiteral("order"),  QStringLiteral("group"),
        QStringLiteral("by"),     QStringLiteral("having"), QStringLiteral("join"),  QStringLiteral("in"),
        QStringLiteral("like"),   QStringLiteral("is"),    QStringLiteral("not"),    QStringLiteral("between"),
        QStringLiteral("union"),  QStringLiteral("into"),  QStringLiteral("distinct"), QStringLiteral("top"),
        QStringLiteral("asc"),    QStringLiteral("desc"),  QStringLiteral("limit")};
    static const QSet<QString> simbolos = {QStringLiteral(","),  QStringLiteral(";"),  QStringLiteral("="),
                                           QStringLiteral("<"),  QStringLiteral(">"),  QStringLiteral("<="),
                                           QStringLiteral(">="), QStringLiteral("<>"), QStringLiteral("!=")};
    if (p.tipo == Pieza::Tipo::Nombre)
        return palabras.contains(p.texto.toLower());
    return p.tipo == Pieza::Tipo::Simbolo && simbolos.contains(p.texto);
}

bool TerminaOperando(const Pieza& p)
{
    // A "+" after such a piece joins two operands; after "(", "=" or a keyword it is a sign and is
    // left alone.
    return (p.tipo == Pieza::Tipo::Nombre && !EsLimite(p)) || p.tipo == Pieza::Tipo::Texto ||
           p.tipo == Pieza::Tipo::Numero || (p.tipo == Pieza::Tipo::Simbolo && p.texto == QLatin1String(")"));
}

// For each "+": does the expression around it (its depth, up to its limits) hold a text? One
// pass over the pieces, so that a long chain of "+" takes time in proportion to its length.
QVector<bool> CadenasConTexto(const QVector<Pieza>& piezas)
{
    // A Tramo gathers the positions of the "+" in the open expression at one depth, and whether a
    // text appeared in it. Closing it writes that answer to each of its "+" and starts a new one.
    struct Tramo {
        QVector<int> mas;
        bool texto = false;
    };
    QVector<bool> conTexto(piezas.size(), false);
    QVector<Tramo> tramos;   // the open expression of each depth
    auto cerrar = [&](Tramo& t) {
        for (int i : std::as_const(t.mas))
            conTexto[i] = t.texto;
        t = Tramo{};
    };
    for (int j = 0; j < piezas.size(); ++j) {
        const Pieza& p = piezas[j];
        const int nivel = std::max(0, p.nivel);
        // Leaving a depth closes the deeper expressions, so a text inside parentheses does not
        // mark the outer ones: in "('a') + 1" the "+" has no text, while in "f(1) + 'b'" it has.
        while (tramos.size() > nivel + 1) {
            cerrar(tramos.last());
            tramos.removeLast();
        }
        while (tramos.size() < nivel + 1)
            tramos.append(Tramo{});
        // Example: in "x = 1 + 2, 'a'" the "=" and "," close expressions, so the "+" between 1 and
        // 2 is told there is no text.
        if (EsLimite(p)) {
            cerrar(tramos[nivel]);
            continue;
        }
        if (p.tipo == Pieza::Tipo::Texto)
            tramos[nivel].texto = true;
        else if (p.tipo == Pieza::Tipo::Simbolo && p.texto == QLatin1String("+"))
            tramos[nivel].mas.append(j);
    }
    for (Tramo& t : tramos)
        cerrar(t);
    return conTexto;
}

} // namespace

Comando AnalizarComando(const QString& texto)
{
    // A command is text: a NUL character would cut it short after it was checked. Its length is
    // bounded so that reading it always takes little time.
    if (texto.size() > LargoMaximoComando)
        throw ErrorServidor(QStringLiteral("El comando tiene %1 caracteres; el máximo es %2").arg(texto.size()).arg(LargoMaximoComando));
    if (texto.contains(QChar(u'\0')))
        throw ErrorServidor(QStringLiteral("El comando contiene un carácter nulo"));
    QString t = texto.trimmed();
    // Only one final ";" goes here; in "SELECT 1;;" the other one is cleared by
    // TraducirInstruccion, as nothing follows it.
    if (t.endsWith(QLatin1Char(';')))
        t = t.chopped(1).trimmed();
    if (t.isEmpty())
        throw ErrorServidor(QStringLiteral("El comando está vacío"));
    // The first word is the run of name characters, so "select*" gives "select". A text that
    // begins with "(" gives an empty word, is read as a call and is refused.
    qsizetype fin = 0;
    while (fin < t.size() && EsLetraNombre(t[fin]))
        ++fin;
    const QString primera = t.left(fin).toLower();
    static const QSet<QString> lectura = {QStringLiteral("select"), QStringLiteral("with")};
    static const QSet<QString> escritura = {QStringLiteral("update"), QStringLiteral("insert"), QStringLiteral("delete")};
    // Statements the server does not take from the program: schema, transactions, settings.
    static const QSet<QString> otras = {
        QStringLiteral("create"), QStringLiteral("drop"),     QStringLiteral("alter"),    QStringLiteral("truncate"),
        QStringLiteral("attach"), QStringLiteral("detach"),   QStringLiteral("pragma"),   QStringLiteral("vacuum"),
        QStringLiteral("begin"),  QStringLiteral("commit"),   QStringLiteral("rollback"), QStringLiteral("savepoint"),
        QStringLiteral("release"), QStringLiteral("replace"), QStringLiteral("merge"),    QStringLiteral("grant"),
        QStringLiteral("revoke"), QStringLiteral("declare"),  QStringLiteral("set"),      QStringLiteral("use"),
        QStringLiteral("reindex"), QStringLiteral("analyze"), QStringLiteral("explain")};
    if (otras.contains(primera))
        throw ErrorServidor(QStringLiteral("Instrucción no admitida: %1").arg(t.left(fin).toUpper()));
    if (lectura.contains(primera) || escritura.contains(primera)) {
        // Only the program's own statements; the rules are in the procedures.
        AdmitirInstruccion(t);
        Comando c;
        c.esInstruccion = true;
        // WITH counts as reading: only UPDATE, INSERT and DELETE mark the command as one that
        // modifies.
        c.modifica = escritura.contains(primera);
        c.instruccion = TraducirInstruccion(t);
        return c;
    }
    // Every other first word, EXEC or a bare procedure name included, is read as a call.
    return LectorLlamada(t).leer();
}

QString TraducirInstruccion(const QString& texto)
{
    // Each pass changes pieces in place, replacing or clearing their text, so positions stay valid
    // across passes. The passes run in this order: ";", names, "+", TOP, joining.
    QVector<Pieza> piezas = Despiezar(texto);
    auto siguiente = [&](int desde) {
        int j = desde;
        while (j < piezas.size() && piezas[j].tipo == Pieza::Tipo::Blanco)
            ++j;
        return j;
    };

    // Only one statement: a ";" may only end the text.
    for (int i = 0; i < piezas.size(); ++i)
        if (piezas[i].tipo == Pieza::Tipo::Simbolo && piezas[i].texto == QLatin1String(";")) {
            // A ";" followed only by blanks or comments is dropped; anything else after it is a
            // second statement.
            if (siguiente(i + 1) < piezas.size())
                throw ErrorServidor(QStringLiteral("Se admite una sola instrucción por comando"));
            piezas[i].texto.clear();
        }

    // Qualified names: "Catalogo.dbo.Tabla", "Catalogo..Tabla" and "dbo.Tabla".
    for (int i = 0; i < piezas.size(); ++i) {
        if (piezas[i].tipo != Pieza::Tipo::Nombre)
            continue;
        QList<int> partes{i};
        int j = i + 1;
        // Gathers a chain of Nombre "." Nombre pieces; a missing part, as in "Catalogo..Tabla", is
        // recorded as -1 and reads as empty.
        while (j + 1 < piezas.size() && piezas[j].texto == QLatin1String(".")) {
            if (piezas[j + 1].tipo == Pieza::Tipo::Nombre) {
                partes << j + 1;
                j += 2;
            } else if (piezas[j + 1].texto == QLatin1String(".") && j + 2 < piezas.size() &&
                       piezas[j + 2].tipo == Pieza::Tipo::Nombre) {
                partes << -1 << j + 2;   // "Catalogo..Tabla": the owner is left out
                j += 3;
            } else {
                break;
            }
        }
        auto parte = [&](int k) { return partes[k] < 0 ? QString() : SinDelimitar(piezas[partes[k]].texto); };
        const int ultimo = partes.last();
        // Three parts become the catalog's alias and the table as written, its delimiters kept:
        // "BrevaluxionOne.dbo.[Clientes]" becomes "emp.[Clientes]". A fourth part, such as a
        // column after a three-part table, is refused.
        if (partes.size() >= 3) {
            if (partes.size() > 3)
                throw ErrorServidor(QStringLiteral("Nombre no admitido en la instrucción: %1.%2.%3...")
                                        .arg(parte(0), parte(1), parte(2)));
            const QString duenio = parte(1);
            if (!duenio.isEmpty() && duenio.compare(QLatin1String("dbo"), Qt::CaseInsensitive) != 0)
                throw ErrorServidor(QStringLiteral("Esquema desconocido en la instrucción: %1").arg(duenio));
            piezas[i].texto = AliasCatalogo(parte(0)) + QLatin1Char('.') + piezas[ultimo].texto;
            for (int k = i + 1; k <= ultimo; ++k)
                piezas[k].texto.clear();
        } else if (partes.size() == 2 && parte(0).compare(QLatin1String("dbo"), Qt::CaseInsensitive) == 0) {
            piezas[i].texto = piezas[ultimo].texto;
            for (int k = i + 1; k <= ultimo; ++k)
                piezas[k].texto.clear();
        }
        i = ultimo;
    }

    // "+" joining texts.
    const QVector<bool> conTexto = CadenasConTexto(piezas);
    int anterior = -1;
    for (int i = 0; i < piezas.size(); ++i) {
        if (piezas[i].tipo == Pieza::Tipo::Blanco || piezas[i].texto.isEmpty())
            continue;
        if (piezas[i].tipo == Pieza::Tipo::Simbolo && piezas[i].texto == QLatin1String("+") && anterior >= 0 &&
            TerminaOperando(piezas[anterior]) && conTexto[i])
            piezas[i].texto = QStringLiteral("||");
        anterior = i;
    }

    // "SELECT TOP n ..." becomes "SELECT ... LIMIT n".
    QString limite;
    // TOP is looked for only right after the first SELECT or SELECT DISTINCT. In "SELECT TOP 5 *
    // FROM t", TOP, the number and the blanks after it are cleared, and the statement ends as
    // "SELECT * FROM t LIMIT 5". "TOP (5)" is refused, as "(" is not a number piece.
    const int primera = siguiente(0);
    if (primera < piezas.size() && EsPalabra(piezas[primera], "select")) {
        int k = siguiente(primera + 1);
        if (k < piezas.size() && EsPalabra(piezas[k], "distinct"))
            k = siguiente(k + 1);
        if (k < piezas.size() && EsPalabra(piezas[k], "top")) {
            const int n = siguiente(k + 1);
            if (n >= piezas.size() || piezas[n].tipo != Pieza::Tipo::Numero)
                throw ErrorServidor(QStringLiteral("TOP debe ir seguido de un número"));
            limite = QStringLiteral(" LIMIT ") + piezas[n].texto;
            for (int q = k; q < siguiente(n + 1); ++q)
                piezas[q].texto.clear();
        }
    }

    // Comments go (a LIMIT added at the end must not fall inside one).
    QString r;
    r.reserve(texto.size() + 16);
    for (const Pieza& p : piezas)
        r += p.tipo == Pieza::Tipo::Blanco && !p.texto.isEmpty() && !p.texto.front().isSpace() ? QStringLiteral(" ") : p.texto;
    return r.trimmed() + limite;
}

} // namespace servidor
