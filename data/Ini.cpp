#include "data/Ini.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>

namespace {

// Characters 0x80..0x9F of Windows-1252; 0 where the code page has none.
const char16_t kAltos[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

// A line read as "[name]" gives the section name; otherwise null.
QString nombreSeccion(const QString& linea)
{
    const QString t = linea.trimmed();
    if (!t.startsWith(QLatin1Char('[')))
        return QString();
    const int cierre = int(t.indexOf(QLatin1Char(']')));
    return cierre < 0 ? t.mid(1).trimmed() : t.mid(1, cierre - 1).trimmed();
}

bool esClave(const QString& linea, const QString& clave)
{
    const int igual = int(linea.indexOf(QLatin1Char('=')));
    return igual >= 0 && linea.left(igual).trimmed().compare(clave.trimmed(), Qt::CaseInsensitive) == 0;
}

QStringList lineasDe(const QString& texto)
{
    QString t = texto;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lineas = t.split(QLatin1Char('\n'));
    if (!lineas.isEmpty() && lineas.last().isEmpty())
        lineas.removeLast();
    return lineas;
}

bool leerArchivo(const QString& archivo, QString& texto)
{
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = f.readAll();
    // A file saved by an editor as UTF-8 with a byte-order mark is read as what it says it is.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        texto = QString::fromUtf8(bytes.mid(3));
    else
        texto = DesdeWindows1252(bytes);
    return true;
}

// The value of a "key=value" line: trimmed, without matching quotes around it, at most 254
// characters.
QString valorDeLinea(const QString& linea)
{
    QString valor = linea.mid(linea.indexOf(QLatin1Char('=')) + 1).trimmed();
    // A value between matching quotes is read without them.
    if (valor.size() >= 2 && (valor.front() == QLatin1Char('"') || valor.front() == QLatin1Char('\'')) &&
        valor.back() == valor.front())
        valor = valor.mid(1, valor.size() - 2);
    return valor.left(254);
}

} // namespace

QString DesdeWindows1252(const QByteArray& bytes)
{
    QString r;
    r.reserve(bytes.size());
    for (const char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        if (u >= 0x80 && u <= 0x9F && kAltos[u - 0x80] != 0)
            r += QChar(kAltos[u - 0x80]);
        else
            r += QChar(u);
    }
    return r;
}

QByteArray HaciaWindows1252(const QString& texto)
{
    QByteArray r;
    r.reserve(texto.size());
    for (const QChar c : texto) {
        const char16_t u = c.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            r += char(u);
            continue;
        }
        char b = '?';
        for (int i = 0; i < 32; ++i)
            if (kAltos[i] == u && u != 0)
                b = char(0x80 + i);
        r += b;
    }
    return r;
}

ArchivoIni ArchivoIni::Leer(const QString& archivo)
{
    ArchivoIni ini;
    QString texto;
    if (!leerArchivo(archivo, texto))
        return ini;
    QHash<QString, QString>* seccion = nullptr;
    for (const QString& linea : lineasDe(texto)) {
        const QString nombre = nombreSeccion(linea);
        if (!nombre.isNull()) {
            seccion = &ini.secciones_[nombre.toLower()];
            continue;
        }
        const int igual = int(linea.indexOf(QLatin1Char('=')));
        if (!seccion || igual < 0)
            continue;
        // The first line of a key counts, as a key is looked for from the top of the file.
        const QString clave = linea.left(igual).trimmed().toLower();
        if (!seccion->contains(clave))
            seccion->insert(clave, valorDeLinea(linea));
    }
    return ini;
}

QString ArchivoIni::valor(const QString& seccion, const QString& clave, const QString& defecto) const
{
    const auto s = secciones_.constFind(seccion.trimmed().toLower());
    if (s == secciones_.cend())
        return defecto;
    const auto v = s->constFind(clave.trimmed().toLower());
    return v == s->cend() ? defecto : v.value();
}

bool ArchivoIni::tieneSeccion(const QString& seccion) const { return secciones_.contains(seccion.trimmed().toLower()); }

QString LeerIni(const QString& archivo, const QString& seccion, const QString& clave,
                const QString& defecto)
{
    return ArchivoIni::Leer(archivo).valor(seccion, clave, defecto);
}

bool EscribirIni(const QString& archivo, const QString& seccion, const QString& clave,
                 const QString& valor)
{
    QString limpio = valor;
    limpio.replace(QLatin1Char('\r'), QLatin1Char(' '));
    limpio.replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QString nueva = clave.trimmed() + QLatin1Char('=') + limpio;

    QString texto;
    leerArchivo(archivo, texto);
    QStringList lineas = lineasDe(texto);

    int inicio = -1;   // heading line of the section
    int ultima = -1;   // last non-blank line inside the section
    int encontrada = -1;
    for (int i = 0; i < lineas.size(); ++i) {
        const QString nombre = nombreSeccion(lineas[i]);
        if (!nombre.isNull()) {
            if (inicio >= 0)
                break;
            if (nombre.compare(seccion.trimmed(), Qt::CaseInsensitive) == 0)
                inicio = ultima = i;
            continue;
        }
        if (inicio < 0)
            continue;
        if (!lineas[i].trimmed().isEmpty())
            ultima = i;
        if (esClave(lineas[i], clave)) {
            encontrada = i;
            break;
        }
    }
    if (encontrada >= 0) {
        lineas[encontrada] = nueva;
    } else if (inicio >= 0) {
        lineas.insert(ultima + 1, nueva);
    } else {
        if (!lineas.isEmpty() && !lineas.last().trimmed().isEmpty())
            lineas.append(QString());
        lineas.append(QLatin1Char('[') + seccion.trimmed() + QLatin1Char(']'));
        lineas.append(nueva);
    }

    QSaveFile f(archivo);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    // A write that fails (a full disk) must not be committed as if it were the whole file; the
    // commit alone does not notice a failure of its last flush, so flush first.
    const QByteArray bytes = HaciaWindows1252(lineas.join(QLatin1String("\r\n")) + QLatin1String("\r\n"));
    if (f.write(bytes) != bytes.size() || !f.flush() || f.error() != QFileDevice::NoError) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}
