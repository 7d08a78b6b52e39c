/*
 * Reads parts out of a zip package. abrir finds the end record near the file's tail, follows the
 * zip64 records when they are present, and indexes each central directory entry under its
 * lower-cased name. abrirParte checks an entry and hands out a ParteZip: a sequential read-only
 * device with its own file handle. It copies stored data or inflates raw deflate data, and checks
 * CRC and size when the part ends. leerParte drains such a device into memory. Package failures
 * leave a text in error_; read failures leave it in the device's error string and "falla"
 * property, which FallaDeParte returns.
 */
#include "data/HojaZip.h"

#include <QFile>
#include <QVariant>
#include <QtEndian>
#include <zlib.h>

namespace {

// Signatures of the standard zip records: end of central directory, its zip64 form and locator,
// central directory entry, and local header.
constexpr quint32 FirmaFin = 0x06054b50;
constexpr quint32 FirmaFin64 = 0x06064b50;
constexpr quint32 FirmaLocalizador64 = 0x07064b50;
constexpr quint32 FirmaDirectorio = 0x02014b50;
constexpr quint32 FirmaLocal = 0x04034b50;

// Zip stores its integers little-endian; these read one at any alignment.
quint16 U16(const char* p) { return qFromLittleEndian<quint16>(p); }
quint32 U32(const char* p) { return qFromLittleEndian<quint32>(p); }
quint64 U64(const char* p) { return qFromLittleEndian<quint64>(p); }

// One part read and inflated from its own handle on the file.
class ParteZip : public QIODevice {
public:
    // Keeps its own copy of the entry and its own file handle, apart from the package.
    ParteZip(const QString& ruta, const PaqueteZip::Entrada& e) : archivo_(ruta), e_(e) {}
    ~ParteZip() override
    {
        // inflateEnd only after a successful inflateInit2.
        if (iniciado_)
            inflateEnd(&z_);
    }

    bool iniciar(QString& error)
    {
        if (!archivo_.open(QIODevice::ReadOnly) || !archivo_.seek(e_.cabecera)) {
            error = archivo_.errorString();
            return false;
        }
        // The fixed local header is 30 bytes. The data starts after this header's own name and
        // extra fields, whose lengths (offsets 26 and 28) are read here rather than taken from the
        // directory.
        const QByteArray cabecera = archivo_.read(30);
        if (cabecera.size() < 30 || U32(cabecera.constData()) != FirmaLocal) {
            error = QStringLiteral("la cabecera de la parte no es válida");
            return false;
        }
        if (!archivo_.seek(e_.cabecera + 30 + U16(cabecera.constData() + 26) + U16(cabecera.constData() + 28))) {
            error = archivo_.errorString();
            return false;
        }
        if (e_.metodo == Z_DEFLATED) {
            z_ = z_stream{};
            // Negative window bits select raw deflate, without the zlib header, as zip stores it.
            if (inflateInit2(&z_, -MAX_WBITS) != Z_OK) {
                error = QStringLiteral("no se pudo iniciar la descompresión");
                return false;
            }
            iniciado_ = true;
        }
        // Compressed bytes still to be read from the file.
        restante_ = e_.comprimido;
        return open(QIODevice::ReadOnly);
    }

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* datos, qint64 maximo) override
    {
        // After a failure every read returns -1, so the loss is never mistaken for end of data.
        if (!falla_.isEmpty())
            return -1;
        if (fin_ || maximo <= 0)
            return 0;
        qint64 hechos = 0;
        if (e_.metodo == 0) {
            // A stored part is copied as it is, never past its size.
            const qint64 n = archivo_.read(datos, std::min(maximo, restante_));
            if (n <= 0 && restante_ > 0)
                return fallar(QStringLiteral("la parte está incompleta"));
            restante_ -= n;
            hechos = n;
            fin_ = restante_ == 0;
        } else {
            // avail_out is a 32-bit count, so one call asks for at most 1 GiB.
            const uInt pedido = uInt(std::min<qint64>(maximo, 1 << 30));
            z_.next_out = reinterpret_cast<Bytef*>(datos);
            z_.avail_out = pedido;
            while (z_.avail_out > 0 && !fin_) {
                // Input is fed in blocks of at most 64 KiB, never past the part's compressed size.
                if (z_.avail_in == 0 && restante_ > 0) {
                    entrada_.resize(int(std::min<qint64>(restante_, 1 << 16)));
                    const qint64 n = archivo_.read(entrada_.data(), entrada_.size());
                    if (n <= 0)
                        return fallar(QStringLiteral("la parte está incompleta"));
                    restante_ -= n;
                    z_.next_in = reinterpret_cast<Bytef*>(entrada_.data());
                    z_.avail_in = uInt(n);
                }
                const uInt salidaAntes = z_.avail_out, entradaAntes = z_.avail_in;
                const int r = inflate(&z_, Z_NO_FLUSH);
                if (r == Z_STREAM_END) {
                    fin_ = true;
                } else if (r == Z_BUF_ERROR || (r == Z_OK && z_.avail_out == salidaAntes && z_.avail_in == entradaAntes)) {
                    // No progress with all input spent means the stream was cut short.
                    if (z_.avail_in == 0 && restante_ <= 0) {
                        if (z_.avail_out < pedido)
                            break;   // hand over what there is; the next read reports the loss
                        return fallar(QStringLiteral("la parte está incompleta"));
                    }
                } else if (r != Z_OK) {
                    return fallar(QStringLiteral("los datos comprimidos no son válidos"));
                }
            }
            hechos = qint64(reinterpret_cast<char*>(z_.next_out) - datos);
        }
        // CRC and total size are compared with the directory only when the stream ends, so a
        // damaged part is reported on its last read.
        crc_ = crc32(crc_, reinterpret_cast<const Bytef*>(datos), uInt(hechos));
        producido_ += hechos;
        if (fin_ && (crc_ != e_.crc || producido_ != e_.tamano))
            return fallar(QStringLiteral("la suma de verificación no coincide"));
        return hechos;
    }

    qint64 writeData(const char*, qint64) override { return -1; }

private:
    qint64 fallar(const QString& texto)
    {
        falla_ = texto;
        setErrorString(texto);
        // The property lets FallaDeParte read the message through a plain QIODevice pointer.
        setProperty("falla", texto);
        return -1;
    }

    QFile archivo_;
    PaqueteZip::Entrada e_;
    z_stream z_{};
    bool iniciado_ = false;
    QByteArray entrada_;
    qint64 restante_ = 0;
    qint64 producido_ = 0;
    // crc32 with no data gives the starting value.
    uLong crc_ = crc32(0, nullptr, 0);
    bool fin_ = false;
    QString falla_;
};

} // namespace

QString FallaDeParte(const QIODevice* parte)
{
    // Empty for a null pointer or a device without the property.
    return parte ? parte->property("falla").toString() : QString();
}

bool PaqueteZip::abrir(const QString& ruta)
{
    ruta_ = ruta;
    entradas_.clear();
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) {
        error_ = f.errorString();
        return false;
    }
    // The end record is in the last 64 KiB (its comment included).
    const qint64 tamano = f.size();
    // The fixed end record is 22 bytes and its comment at most 65535, so it lies within this tail.
    // A file shorter than 22 bytes gets no scan and is reported as not a package.
    const qint64 cola = std::min<qint64>(tamano, 22 + 65535);
    f.seek(tamano - cola);
    const QByteArray fin = f.read(cola);
    qsizetype pos = -1;
    // The scan runs backwards, so the signature nearest the end is taken.
    for (qsizetype i = fin.size() - 22; i >= 0; --i)
        if (U32(fin.constData() + i) == FirmaFin) {
            pos = i;
            break;
        }
    if (pos < 0) {
        error_ = QStringLiteral("no es un paquete zip");
        return false;
    }
    const char* r = fin.constData() + pos;
    // Entry count, directory size and directory offset sit at offsets 10, 12 and 16 of the end
    // record.
    quint64 cuenta = U16(r + 10);
    quint64 largoDirectorio = U32(r + 12);
    quint64 inicioDirectorio = U32(r + 16);
    // A zip64 locator sits 20 bytes before the end record. Its offset 8 gives the 56-byte zip64
    // end record, whose values replace the 32-bit ones; if that record cannot be read, the 32-bit
    // values stay.
    if (pos >= 20 && U32(r - 20) == FirmaLocalizador64) {
        f.seek(qint64(U64(r - 20 + 8)));
        const QByteArray fin64 = f.read(56);
        if (fin64.size() == 56 && U32(fin64.constData()) == FirmaFin64) {
            cuenta = U64(fin64.constData() + 32);
            largoDirectorio = U64(fin64.constData() + 40);
            inicioDirectorio = U64(fin64.constData() + 48);
        }
    }
    // The directory must lie inside the file and be at most 1 GiB, since it is read whole.
    if (inicioDirectorio + largoDirectorio > quint64(tamano) || largoDirectorio > (1u << 30)) {
        error_ = QStringLiteral("el directorio del paquete está fuera del archivo");
        return false;
    }
    f.seek(qint64(inicioDirectorio));
    const QByteArray dir = f.read(qint64(largoDirectorio));
    qsizetype i = 0;
    // Exactly cuenta entries are read; each has a 46-byte fixed part and must fit within the
    // directory.
    for (quint64 n = 0; n < cuenta; ++n) {
        if (i + 46 > dir.size() || U32(dir.constData() + i) != FirmaDirectorio) {
            error_ = QStringLiteral("el directorio del paquete está dañado");
            return false;
        }
        const char* e = dir.constData() + i;
        const int largoNombre = U16(e + 28), largoExtra = U16(e + 30), largoComentario = U16(e + 32);
        if (i + 46 + largoNombre + largoExtra + largoComentario > dir.size()) {
            error_ = QStringLiteral("el directorio del paquete está dañado");
            return false;
        }
        Entrada en;
        en.banderas = U16(e + 8);
        en.metodo = U16(e + 10);
        en.crc = U32(e + 16);
        en.comprimido = U32(e + 20);
        en.tamano = U32(e + 24);
        en.cabecera = U32(e + 42);
        // Sizes and offsets too large for 32 bits are in the zip64 extra field.
        for (int x = 0; x + 4 <= largoExtra;) {
            const char* campo = e + 46 + largoNombre + x;
            const int id = U16(campo), largo = U16(campo + 2);
            // Id 1 holds 64-bit values only for the fields set to 0xFFFFFFFF, in the order size,
            // compressed size, header offset. k counts from the field's start, its 4-byte header
            // included, and a value is taken only if it fits.
            if (id == 0x0001) {
                int k = 4;
                if (en.tamano == 0xFFFFFFFF && k + 8 <= largo + 4)
                    en.tamano = qint64(U64(campo + k)), k += 8;
                if (en.comprimido == 0xFFFFFFFF && k + 8 <= largo + 4)
                    en.comprimido = qint64(U64(campo + k)), k += 8;
                if (en.cabecera == 0xFFFFFFFF && k + 8 <= largo + 4)
                    en.cabecera = qint64(U64(campo + k));
            }
            x += 4 + largo;
        }
        // Names are lower-cased so lookups ignore case; contiene and abrirParte lower-case theirs
        // too.
        entradas_.insert(QString::fromUtf8(e + 46, largoNombre).toLower(), en);
        i += 46 + largoNombre + largoExtra + largoComentario;
    }
    return true;
}

bool PaqueteZip::contiene(const QString& parte) const { return entradas_.contains(parte.toLower()); }

std::unique_ptr<QIODevice> PaqueteZip::abrirParte(const QString& parte)
{
    const auto it = entradas_.constFind(parte.toLower());
    if (it == entradas_.constEnd()) {
        error_ = QStringLiteral("falta la parte %1").arg(parte);
        return nullptr;
    }
    // Bit 0 of the general flags marks an encrypted entry.
    if (it->banderas & 1) {
        error_ = QStringLiteral("la parte %1 está cifrada").arg(parte);
        return nullptr;
    }
    // Only stored (0) and deflate entries are read.
    if (it->metodo != 0 && it->metodo != Z_DEFLATED) {
        error_ = QStringLiteral("la parte %1 usa una compresión desconocida").arg(parte);
        return nullptr;
    }
    auto p = std::make_unique<ParteZip>(ruta_, *it);
    QString falla;
    if (!p->iniciar(falla)) {
        error_ = QStringLiteral("no se pudo leer la parte %1: %2").arg(parte, falla);
        return nullptr;
    }
    return p;
}

bool PaqueteZip::leerParte(const QString& parte, QByteArray& datos)
{
    std::unique_ptr<QIODevice> d = abrirParte(parte);
    if (!d)
        return false;
    // datos is cleared only once the part has opened: if opening fails it keeps its content, and
    // on a read failure it holds what was read so far.
    datos.clear();
    char buf[1 << 16];
    for (;;) {
        const qint64 n = d->read(buf, sizeof buf);
        if (n < 0) {
            error_ = QStringLiteral("no se pudo descomprimir la parte %1: %2").arg(parte, d->errorString());
            return false;
        }
        if (n == 0)
            break;
        datos.append(buf, n);
    }
    return true;
}
