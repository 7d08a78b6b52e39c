/*
 * Pulls XML tokens from a device through one growable buffer. rellenar moves the unread bytes to
 * the front and reads more; buscar looks for a byte or a marker across refills; siguiente decides
 * what starts at pos_: a start tag (parsed by leerEtiqueta), an end tag, text, or something
 * skipped. Names, attribute values and text are kept as views or offsets into buf_, so they hold
 * only until the next call to siguiente, which may move or reallocate the buffer. A stack of open
 * element names checks that each end tag matches and that nothing is left open at the end.
 */
#include "data/HojaXml.h"

#include <QIODevice>
#include <cstring>

namespace {

// The four whitespace bytes XML allows between the parts of a tag.
bool EsBlanco(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

QByteArrayView Local(QByteArrayView nombre)
{
    // Strips a namespace prefix: "x:row" gives "row"; a name without ':' comes back whole.
    const qsizetype dos = nombre.indexOf(':');
    return dos < 0 ? nombre : nombre.sliced(dos + 1);
}

// The caller has already rejected 0 and values above 0x10FFFF; the range picks one to four bytes.
// Example: 0xE9 gives 0xC3 0xA9.
void Utf8(uint cp, QByteArray& out)
{
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

} // namespace

// Starts with 64 KiB; rellenar doubles the buffer whenever one token fills it.
LectorXml::LectorXml(QIODevice* dispositivo) : d_(dispositivo) { buf_.resize(1 << 16); }

void LectorXml::fallar(const QString& texto) const
{
    // The position is counted from the start of the document: consumidos_ holds the bytes already
    // moved out of the buffer, and pos_ the offset within it.
    throw ErrorXml(QStringLiteral("%1, cerca del byte %2").arg(texto).arg(consumidos_ + pos_));
}

bool LectorXml::rellenar()
{
    if (agotado_)
        return false;
    // Moves the unread tail to the front so pos_ becomes 0; offsets taken relative to pos_ stay
    // correct, but absolute indexes into buf_ do not.
    if (pos_ > 0) {
        std::memmove(buf_.data(), buf_.constData() + pos_, size_t(fin_ - pos_));
        fin_ -= pos_;
        consumidos_ += pos_;
        pos_ = 0;
    }
    // The buffer grows only when it is full of unread bytes, so a tag or text longer than the
    // buffer still ends up whole in memory.
    if (fin_ == buf_.size())
        buf_.resize(buf_.size() * 2);
    const qint64 n = d_->read(buf_.data() + fin_, buf_.size() - fin_);
    if (n < 0)
        fallar(QStringLiteral("no se pudo leer: %1").arg(d_->errorString()));
    if (n == 0) {
        agotado_ = true;
        return false;
    }
    fin_ += n;
    return true;
}

// Offsets are counted from pos_, which refilling the buffer keeps pointing at the same byte.
qsizetype LectorXml::buscar(char c, qsizetype desde)
{
    for (;;) {
        if (pos_ + desde < fin_) {
            const void* p = std::memchr(buf_.constData() + pos_ + desde, c, size_t(fin_ - pos_ - desde));
            if (p)
                return static_cast<const char*>(p) - (buf_.constData() + pos_);
            // On a miss the search goes on after the refill from where it stopped. Example: pos_
            // 100, fin_ 150, no match: desde becomes 50, the refill moves pos_ to 0, and memchr
            // starts again at offset 50.
            desde = fin_ - pos_;
        }
        // -1 only when the device has no more data.
        if (!rellenar())
            return -1;
    }
}

qsizetype LectorXml::buscar(QByteArrayView fin, qsizetype desde)
{
    for (;;) {
        const qsizetype k = buscar(fin[0], desde);
        if (k < 0)
            return -1;
        // Reads until the whole marker could fit after k or the data ends; near the end the
        // compared view is shorter than the marker and cannot match.
        while (fin_ - pos_ < k + fin.size() && rellenar()) {
        }
        if (QByteArrayView(buf_.constData() + pos_ + k, std::min(fin.size(), fin_ - pos_ - k)) == fin)
            return k;
        // A false start: search again from the next byte, so "]]]>" still yields the "]]>" inside
        // it.
        desde = k + 1;
    }
}

// A start tag from pos_: its name and attributes. False when the buffer ends inside it.
bool LectorXml::leerEtiqueta()
{
    // Uses absolute buffer indexes up to fin_. Returning false leaves pos_ on '<', so the caller
    // can refill and parse the whole tag again.
    const char* b = buf_.constData();
    const qsizetype n = fin_;
    qsizetype i = pos_ + 1;
    const qsizetype inicioNombre = i;
    while (i < n && !EsBlanco(b[i]) && b[i] != '>' && b[i] != '/')
        ++i;
    if (i >= n)
        return false;
    // "<>" and "< a>" have no name.
    if (i == inicioNombre)
        fallar(QStringLiteral("etiqueta sin nombre"));
    const QByteArrayView nombreCompleto(b + inicioNombre, i - inicioNombre);
    // Cleared here because a retried parse builds the list again.
    atributos_.resize(0);
    for (;;) {
        while (i < n && EsBlanco(b[i]))
            ++i;
        if (i >= n)
            return false;
        if (b[i] == '>') {
            vacio_ = false;
            break;
        }
        if (b[i] == '/') {
            if (i + 1 >= n)
                return false;
            // A '/' must be followed at once by '>'; a self-closing tag pushes nothing and gets no
            // end tag.
            if (b[i + 1] != '>')
                fallar(QStringLiteral("etiqueta mal cerrada"));
            vacio_ = true;
            ++i;
            break;
        }
        Atributo a{};
        a.nombre = i;
        while (i < n && !EsBlanco(b[i]) && b[i] != '=' && b[i] != '>' && b[i] != '/')
            ++i;
        a.largoNombre = i - a.nombre;
        while (i < n && EsBlanco(b[i]))
            ++i;
        if (i >= n)
            return false;
        // Every attribute needs '=' and a non-empty name: <a b> and <a b/> both fail here.
        if (b[i] != '=' || a.largoNombre == 0)
            fallar(QStringLiteral("atributo mal formado"));
        ++i;
        while (i < n && EsBlanco(b[i]))
            ++i;
        if (i >= n)
            return false;
        // The value runs to the same quote that opened it, so the other quote may appear inside;
        // it is kept raw, with references unresolved.
        const char comilla = b[i];
        if (comilla != '"' && comilla != '\'')
            fallar(QStringLiteral("atributo sin comillas"));
        a.valor = ++i;
        while (i < n && b[i] != comilla)
            ++i;
        if (i >= n)
            return false;
        a.largoValor = i - a.valor;
        ++i;
        atributos_.append(a);
    }
    nombre_ = Local(nombreCompleto);
    // Only elements with content are pushed. The full name, prefix included, is copied into a
    // reused QByteArray, so it survives buffer moves and the end tag must match it byte for byte.
    if (!vacio_) {
        if (pila_.size() <= profundidad_)
            pila_.resize(profundidad_ + 1);
        QByteArray& tope = pila_[profundidad_++];
        tope.resize(nombreCompleto.size());
        std::memcpy(tope.data(), nombreCompleto.data(), size_t(nombreCompleto.size()));
    }
    pos_ = i + 1;
    return true;
}

LectorXml::Token LectorXml::siguiente()
{
    for (;;) {
        if (pos_ >= fin_ && !rellenar()) {
            // At the end of the data with elements still open, the innermost one is named.
            if (profundidad_ > 0)
                fallar(QStringLiteral("el documento termina antes de cerrar <%1>")
                           .arg(QString::fromUtf8(pila_[profundidad_ - 1])));
            return Token::FinDocumento;
        }
        if (buf_.constData()[pos_] != '<') {
            const qsizetype k = buscar('<', 0);
            // Text runs to the next '<', or to the end of the data when there is none.
            const qsizetype largo = k < 0 ? fin_ - pos_ : k;
            textoInicio_ = pos_;
            textoLargo_ = largo;
            textoCrudo_ = false;
            pos_ += largo;
            if (profundidad_ == 0)
                continue;   // blanks outside the root element
            return Token::Texto;
        }
        // Makes up to 9 bytes available, the length of "<![CDATA[", so the prefix tests below see
        // whole markers unless the data ends first.
        while (fin_ - pos_ < 9 && rellenar()) {
        }
        const QByteArrayView v(buf_.constData() + pos_, fin_ - pos_);
        if (v.startsWith("<?")) {
            // Processing instructions, the XML declaration included, are skipped; k points at '?',
            // so k + 2 is past '>'.
            const qsizetype k = buscar(QByteArrayView("?>"), 2);
            if (k < 0)
                fallar(QStringLiteral("instrucción sin cerrar"));
            pos_ += k + 2;
            continue;
        }
        // Comments and CDATA are tested before the general "<!", which would match them too.
        if (v.startsWith("<!--")) {
            const qsizetype k = buscar(QByteArrayView("-->"), 4);
            if (k < 0)
                fallar(QStringLiteral("comentario sin cerrar"));
            pos_ += k + 3;
            continue;
        }
        if (v.startsWith("<![CDATA[")) {
            const qsizetype k = buscar(QByteArrayView("]]>"), 9);
            // CDATA outside the root fails. Example: "<![CDATA[ab]]>" gives k 11, so the text
            // starts 9 bytes in and is 2 bytes long.
            if (k < 0 || profundidad_ == 0)
                fallar(QStringLiteral("sección CDATA mal formada"));
            textoInicio_ = pos_ + 9;
            textoLargo_ = k - 9;
            textoCrudo_ = true;
            pos_ += k + 3;
            return Token::Texto;
        }
        // Other declarations, such as a document type, are skipped up to the first '>'.
        if (v.startsWith("<!")) {
            const qsizetype k = buscar('>', 2);
            if (k < 0)
                fallar(QStringLiteral("declaración sin cerrar"));
            pos_ += k + 1;
            continue;
        }
        if (v.startsWith("</")) {
            const qsizetype k = buscar('>', 2);
            if (k < 0)
                fallar(QStringLiteral("etiqueta de cierre sin terminar"));
            QByteArrayView nombre(buf_.constData() + pos_ + 2, k - 2);
            nombre = nombre.trimmed();
            // The name must equal the innermost open name exactly, prefix included.
            if (profundidad_ == 0 || pila_[profundidad_ - 1] != nombre)
                fallar(QStringLiteral("etiqueta de cierre </%1> inesperada").arg(QString::fromUtf8(nombre)));
            --profundidad_;
            nombre_ = Local(nombre);
            pos_ += k + 1;
            return Token::Fin;
        }
        // A failed parse means the tag ran past the buffer: refill and parse again; if the data
        // has ended, the tag is unclosed.
        while (!leerEtiqueta())
            if (!rellenar())
                fallar(QStringLiteral("etiqueta sin cerrar"));
        return Token::Inicio;
    }
}

QByteArrayView LectorXml::atributo(QByteArrayView nombre) const
{
    const char* b = buf_.constData();
    for (const Atributo& a : atributos_) {
        const QByteArrayView n(b + a.nombre, a.largoNombre);
        // A name given without a prefix also matches a prefixed attribute; the first match wins.
        // An absent attribute gives a null view.
        if (n == nombre || Local(n) == nombre)
            return QByteArrayView(b + a.valor, a.largoValor);
    }
    return QByteArrayView();
}

void LectorXml::texto(QByteArray& destino) const
{
    const char* p = buf_.constData() + textoInicio_;
    const qsizetype n = textoLargo_;
    // CDATA, or text with no reference and no carriage return, is copied as it stands.
    if (textoCrudo_ || (!std::memchr(p, '&', size_t(n)) && !std::memchr(p, '\r', size_t(n)))) {
        destino.append(p, n);
        return;
    }
    for (qsizetype i = 0; i < n; ++i) {
        const char c = p[i];
        // "\r\n" and a lone "\r" both become "\n".
        if (c == '\r') {
            destino += '\n';
            if (i + 1 < n && p[i + 1] == '\n')
                ++i;
            continue;
        }
        if (c != '&') {
            destino += c;
            continue;
        }
        qsizetype j = i + 1;
        // The search for ';' is bounded, so a stray '&' fails at once instead of scanning the rest
        // of the text.
        while (j < n && j - i < 12 && p[j] != ';')
            ++j;
        if (j >= n || p[j] != ';')
            fallar(QStringLiteral("referencia sin terminar"));
        const QByteArrayView e(p + i + 1, j - i - 1);
        if (e == "lt")
            destino += '<';
        else if (e == "gt")
            destino += '>';
        else if (e == "amp")
            destino += '&';
        else if (e == "quot")
            destino += '"';
        else if (e == "apos")
            destino += '\'';
        else if (e.startsWith('#')) {
            bool ok = false;
            // Hexadecimal after "#x", decimal after "#": "&#x41;" and "&#65;" both give 'A'.
            // Digits that do not parse, zero and values above 0x10FFFF fail.
            const uint cp = e.startsWith("#x") ? e.sliced(2).toUInt(&ok, 16) : e.sliced(1).toUInt(&ok, 10);
            if (!ok || cp == 0 || cp > 0x10FFFF)
                fallar(QStringLiteral("referencia de carácter no válida"));
            Utf8(cp, destino);
        } else {
            fallar(QStringLiteral("referencia desconocida &%1;").arg(QString::fromUtf8(e)));
        }
        // Continues after the ';'.
        i = j;
    }
}

void LectorXml::saltarElemento()
{
    if (vacio_)
        return;
    // leerEtiqueta already raised the depth for this element, so its own end tag is the first
    // token that takes the depth below nivel. Example: a <row> opened at depth 3 is skipped
    // through everything nested until its </row> brings the depth to 2.
    const int nivel = profundidad_;
    while (profundidad_ >= nivel)
        if (siguiente() == Token::FinDocumento)
            return;
}
