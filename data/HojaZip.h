#pragma once
// The zip package of an .xlsx workbook, read with zlib: its list of parts, and each part read
// through a device that inflates it as it is read and checks its checksum at the end. (The zip
// library bundled with QuaZip exports the same function names as the system minizip that
// libxlsxwriter calls, and in one process the two collide; so the package is read here.)

#include <QHash>
#include <QIODevice>
#include <QString>
#include <memory>

// Why a part's device failed its last read; empty while it has not failed.
QString FallaDeParte(const QIODevice* parte);

class PaqueteZip {
public:
    // False when the file cannot be read or is not a zip package: see error().
    bool abrir(const QString& ruta);
    QString error() const { return error_; }

    bool contiene(const QString& parte) const;
    // A device reading the part inflated, or null with error() set. The device fails a read
    // (returns -1; FallaDeParte tells why) when the data is damaged.
    std::unique_ptr<QIODevice> abrirParte(const QString& parte);
    // The whole part; false with error() set.
    bool leerParte(const QString& parte, QByteArray& datos);

    struct Entrada {
        quint16 metodo = 0;
        quint16 banderas = 0;
        quint32 crc = 0;
        qint64 comprimido = 0;
        qint64 tamano = 0;
        qint64 cabecera = 0;   // offset of the local header
    };

private:
    QString ruta_;
    QString error_;
    QHash<QString, Entrada> entradas_;   // by part name in lower case
};
