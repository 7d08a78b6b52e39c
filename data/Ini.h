#pragma once
// Reading and writing one key of a private-profile (INI) file: "[section]" headings and
// "key=value" lines; section and key names compared without regard to case; the file in the
// Windows-1252 code page. Writing keeps every other line of the file as it was and replaces the
// file in one step (a temporary file, then a rename), so it is never left half written.

#include <QByteArray>
#include <QHash>
#include <QString>

// A whole INI file read once, for reading many keys. A file that starts with a UTF-8 byte-order
// mark is read as UTF-8.
class ArchivoIni {
public:
    // An empty one when the file cannot be read.
    static ArchivoIni Leer(const QString& archivo);
    // As LeerIni.
    QString valor(const QString& seccion, const QString& clave, const QString& defecto = QString()) const;
    bool tieneSeccion(const QString& seccion) const;

private:
    QHash<QString, QHash<QString, QString>> secciones_;   // by name in lower case
};

// The value of the key, at most 254 characters; `defecto` when the file, section or key is
// missing.
QString LeerIni(const QString& archivo, const QString& seccion, const QString& clave,
                const QString& defecto);
// Writes key=value into the section, creating the file, section or key when missing. Carriage
// returns and line feeds in the value become blanks. False when the file could not be written.
bool EscribirIni(const QString& archivo, const QString& seccion, const QString& clave,
                 const QString& valor);

// The Windows-1252 code page; characters it lacks are written as "?".
QString DesdeWindows1252(const QByteArray& bytes);
QByteArray HaciaWindows1252(const QString& texto);
