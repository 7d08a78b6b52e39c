#pragma once
// A plain POSIX tar (ustar) archive: the one file a company's backup is, readable with any tar
// tool. Written as a stream of members; read by its headers, each checked, so that a damaged or
// cut archive is told apart from a whole one.

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

class QIODevice;

namespace servidor {

// SHA-256 of a stream, through OpenSSL (the processor's own instructions where it has them: a
// backup's parts are hashed as fast as the disk gives them).
class SumaSha256 {
public:
    SumaSha256();
    ~SumaSha256();
    SumaSha256(const SumaSha256&) = delete;
    SumaSha256& operator=(const SumaSha256&) = delete;
    void agregar(const char* datos, qint64 n);
    // The sum in hexadecimal, lower case.
    QByteArray hex();
    static QByteArray De(const QByteArray& datos);

private:
    void* ctx_;
};

class EscritorTar {
public:
    explicit EscritorTar(QIODevice& destino) : destino_(destino) {}

    // A member holding `datos`.
    void agregar(const QString& nombre, const QByteArray& datos);
    // A member holding the file at `ruta`, read once: answers its SHA-256 (hex); `avance` is told
    // the bytes written so far.
    QByteArray agregarArchivo(const QString& nombre, const QString& ruta, const std::function<void(qint64)>& avance);
    // The end of the archive (two empty blocks).
    void terminar();

private:
    void cabecera(const QString& nombre, qint64 tamano);
    void escribir(const char* datos, qint64 n);
    void relleno(qint64 tamano);
    QIODevice& destino_;
};

struct MiembroTar {
    QString nombre;
    qint64 posicion = 0;   // of its data in the file
    qint64 tamano = 0;
};

// The members of the archive at `ruta`. An archive whose headers are not tar's, whose header
// checksum fails, that ends inside a member or lacks its end is an ErrorServidor naming what
// is wrong (`nombre` names the archive in it).
QList<MiembroTar> MiembrosTar(const QString& ruta, const QString& nombre);

} // namespace servidor
