/*
 * Writes and reads ustar archives directly on a device or a file. EscritorTar writes each member
 * as a 512-byte header, the member's bytes and zero padding to the next block, and terminar then
 * adds two zero blocks. agregarArchivo also hashes the file through SumaSha256 during the same
 * single read. MiembrosTar walks an archive header by header, checking the magic, the checksum and
 * that each member's data fits in the file. It returns where each member's data starts without
 * reading that data.
 */
#include "server/ArchivoTar.h"

#include "server/Tabla.h"

#include <QFile>
#include <QIODevice>
#include <cstring>
#include <openssl/evp.h>

namespace servidor {

namespace {

constexpr qint64 Bloque = 512;
// The largest member an ustar header's eleven octal digits hold.
constexpr qint64 TamanoMaximo = (qint64(1) << 33) - 1;

// Rounds up to a whole block: 1000 gives 1024, while 1024 stays 1024 and 0 stays 0.
qint64 Redondeado(qint64 n) { return (n + Bloque - 1) / Bloque * Bloque; }

// Writes `valor` as octal, zero-padded to ancho-1 digits, and ends the field with a NUL: 0644 in
// an 8-byte field becomes "0000644" and a NUL.
void Octal(char* campo, int ancho, qint64 valor)
{
    const QByteArray t = QByteArray::number(valor, 8).rightJustified(ancho - 1, '0');
    std::memcpy(campo, t.constData(), size_t(ancho - 1));
    campo[ancho - 1] = '\0';
}

// The header checksum is the unsigned sum of all 512 bytes, with the eight checksum bytes, 148 to
// 155, counted as spaces whatever they hold. This lets it be computed before that field is filled
// and checked afterwards.
unsigned Suma(const char* cabecera)
{
    unsigned suma = 0;
    for (qint64 i = 0; i < Bloque; ++i)
        suma += (i >= 148 && i < 156) ? unsigned(' ') : unsigned(static_cast<unsigned char>(cabecera[i]));
    return suma;
}

} // namespace

SumaSha256::SumaSha256() : ctx_(EVP_MD_CTX_new())
{
    if (!ctx_ || EVP_DigestInit_ex(static_cast<EVP_MD_CTX*>(ctx_), EVP_sha256(), nullptr) != 1)
        throw ErrorServidor(QStringLiteral("No se pudo calcular la suma SHA-256"));
}

SumaSha256::~SumaSha256() { EVP_MD_CTX_free(static_cast<EVP_MD_CTX*>(ctx_)); }

void SumaSha256::agregar(const char* datos, qint64 n) { EVP_DigestUpdate(static_cast<EVP_MD_CTX*>(ctx_), datos, size_t(n)); }

QByteArray SumaSha256::hex()
{
    unsigned char suma[EVP_MAX_MD_SIZE];
    unsigned int largo = 0;
    // Finishing the digest ends the context, so hex is the last call on an object.
    EVP_DigestFinal_ex(static_cast<EVP_MD_CTX*>(ctx_), suma, &largo);
    return QByteArray(reinterpret_cast<const char*>(suma), int(largo)).toHex();
}

QByteArray SumaSha256::De(const QByteArray& datos)
{
    SumaSha256 s;
    s.agregar(datos.constData(), datos.size());
    return s.hex();
}

void EscritorTar::escribir(const char* datos, qint64 n)
{
    if (destino_.write(datos, n) != n)
        throw ErrorServidor(QStringLiteral("No se pudo escribir el respaldo: %1").arg(destino_.errorString()));
}

void EscritorTar::relleno(qint64 tamano)
{
    static const char ceros[Bloque] = {};
    if (const qint64 n = Redondeado(tamano) - tamano)
        escribir(ceros, n);
}

void EscritorTar::cabecera(const QString& nombre, qint64 tamano)
{
    // Checked before anything is written, since the eleven-digit size field cannot hold a larger
    // size.
    if (tamano > TamanoMaximo)
        throw ErrorServidor(QStringLiteral("El catálogo %1 es demasiado grande para un respaldo (%2 bytes; el máximo es %3)")
                                .arg(nombre)
                                .arg(tamano)
                                .arg(TamanoMaximo));
    char h[Bloque] = {};
    const QByteArray n = nombre.toUtf8();
    // The name is cut to 99 bytes, so the zeroed block leaves a NUL after it in the 100-byte
    // field.
    std::memcpy(h, n.constData(), size_t(qMin<qsizetype>(n.size(), 99)));
    Octal(h + 100, 8, 0644);
    Octal(h + 108, 8, 0);
    Octal(h + 116, 8, 0);
    Octal(h + 124, 12, tamano);
    Octal(h + 136, 12, QDateTime::currentSecsSinceEpoch());
    h[156] = '0';
    std::memcpy(h + 257, "ustar", 6);
    std::memcpy(h + 263, "00", 2);
    // The checksum is taken while its field is still empty, then written as six octal digits, a
    // NUL and a space.
    const QByteArray suma = QByteArray::number(Suma(h), 8).rightJustified(6, '0');
    std::memcpy(h + 148, suma.constData(), 6);
    h[154] = '\0';
    h[155] = ' ';
    escribir(h, Bloque);
}

void EscritorTar::agregar(const QString& nombre, const QByteArray& datos)
{
    cabecera(nombre, datos.size());
    escribir(datos.constData(), datos.size());
    relleno(datos.size());
}

QByteArray EscritorTar::agregarArchivo(const QString& nombre, const QString& ruta, const std::function<void(qint64)>& avance)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        throw ErrorServidor(QStringLiteral("No se pudo leer %1: %2").arg(ruta, f.errorString()));
    // The header's size is taken before reading; a file that yields less than that ends in a read
    // failure rather than a short member.
    const qint64 tamano = f.size();
    cabecera(nombre, tamano);
    SumaSha256 suma;
    // The file goes through a 1 MiB buffer, and each piece is hashed and written before the next
    // one is read.
    QByteArray trozo(1 << 20, Qt::Uninitialized);
    qint64 hecho = 0;
    while (hecho < tamano) {
        const qint64 n = f.read(trozo.data(), qMin<qint64>(trozo.size(), tamano - hecho));
        if (n <= 0)
            throw ErrorServidor(QStringLiteral("No se pudo leer %1: %2").arg(ruta, f.errorString()));
        suma.agregar(trozo.constData(), n);
        escribir(trozo.constData(), n);
        hecho += n;
        if (avance)
            avance(hecho);
    }
    relleno(tamano);
    return suma.hex();
}

void EscritorTar::terminar()
{
    static const char ceros[2 * Bloque] = {};
    escribir(ceros, sizeof ceros);
}

QList<MiembroTar> MiembrosTar(const QString& ruta, const QString& nombre)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        throw ErrorServidor(QStringLiteral("No se pudo abrir el respaldo %1: %2").arg(nombre, f.errorString()));
    const qint64 largo = f.size();
    QList<MiembroTar> r;
    qint64 posicion = 0;
    for (;;) {
        // Less than a block is left where a header or the end must be: an empty file is reported
        // as empty, anything else as cut at its length.
        if (largo - posicion < Bloque)
            throw ErrorServidor(r.isEmpty() && largo == 0 ? QStringLiteral("El respaldo %1 está vacío").arg(nombre)
                                                          : QStringLiteral("El respaldo %1 está incompleto: se corta en el byte %2, "
                                                                           "donde debía seguir una parte o el final del archivo")
                                                                .arg(nombre)
                                                                .arg(largo));
        f.seek(posicion);
        const QByteArray h = f.read(Bloque);
        if (h.size() != Bloque)
            throw ErrorServidor(QStringLiteral("No se pudo leer el respaldo %1: %2").arg(nombre, f.errorString()));
        if (h.count('\0') == Bloque)
            return r;   // the end: an empty block
        const bool ustar = h.mid(257, 5) == "ustar";
        // A first header without the ustar magic means the file is not a backup at all; a later
        // one means damage, reported below.
        if (!ustar && r.isEmpty())
            throw ErrorServidor(QStringLiteral("El archivo %1 no es un respaldo de BrevaluxionCobros").arg(nombre));
        bool ok = false;
        const unsigned guardada = h.mid(148, 8).replace('\0', "").trimmed().toUInt(&ok, 8);
        if (!ustar || !ok || guardada != Suma(h.constData()))
            throw ErrorServidor(QStringLiteral("El respaldo %1 está dañado: la cabecera en el byte %2 no es válida").arg(nombre).arg(posicion));
        MiembroTar m;
        m.nombre = QString::fromUtf8(h.left(100).constData());
        m.tamano = h.mid(124, 12).replace('\0', "").trimmed().toLongLong(&ok, 8);
        m.posicion = posicion + Bloque;
        if (!ok || m.tamano < 0)
            throw ErrorServidor(QStringLiteral("El respaldo %1 está dañado: la cabecera en el byte %2 no es válida").arg(nombre).arg(posicion));
        if (m.posicion + m.tamano > largo)
            throw ErrorServidor(QStringLiteral("El respaldo %1 está incompleto: la parte %2 se corta a los %3 de sus %4 bytes")
                                    .arg(nombre, m.nombre)
                                    .arg(largo - m.posicion)
                                    .arg(m.tamano));
        r << m;
        // The next header follows the padded data: a 1000-byte member whose header is at 0 has its
        // data at 512 and the next header at 512 + 1024 = 1536.
        posicion = m.posicion + Redondeado(m.tamano);
    }
}

} // namespace servidor
