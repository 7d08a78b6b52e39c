#pragma once
// A small, fast pull reader of UTF-8 XML for worksheet parts: start tags with their attributes,
// end tags and text, read straight from a device in blocks. It checks that the elements nest
// properly and that the document is complete; comments, processing instructions and CDATA are
// understood. A malformed document throws ErrorXml. (A general reader spends most of its time on
// what a worksheet never holds; a sheet of a hundred thousand rows is read several times faster
// this way.)

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QVector>
#include <stdexcept>

class QIODevice;

class ErrorXml : public std::runtime_error {
public:
    explicit ErrorXml(const QString& texto) : std::runtime_error(texto.toStdString()), texto_(texto) {}
    const QString& texto() const { return texto_; }

private:
    QString texto_;
};

class LectorXml {
public:
    enum class Token { Inicio, Fin, Texto, FinDocumento };

    explicit LectorXml(QIODevice* dispositivo);

    Token siguiente();
    // Start and end tags: the element's name without its namespace prefix.
    QByteArrayView nombre() const { return nombre_; }
    // Start tags: whether it closes itself (<c r="A1"/>), and an attribute's raw value.
    bool vacio() const { return vacio_; }
    QByteArrayView atributo(QByteArrayView nombre) const;
    // Text: appends the text, references resolved, to `destino`.
    void texto(QByteArray& destino) const;
    // After a start tag: skips to the end of its element.
    void saltarElemento();

private:
    bool rellenar();
    qsizetype buscar(char c, qsizetype desde);
    qsizetype buscar(QByteArrayView fin, qsizetype desde);
    bool leerEtiqueta();
    [[noreturn]] void fallar(const QString& texto) const;

    struct Atributo {
        qsizetype nombre, largoNombre, valor, largoValor;
    };

    QIODevice* d_;
    QByteArray buf_;
    qsizetype pos_ = 0;        // next unread byte
    qsizetype fin_ = 0;        // end of the bytes read
    bool agotado_ = false;
    qint64 consumidos_ = 0;    // bytes dropped from the front of the buffer, for messages
    QByteArrayView nombre_;
    bool vacio_ = false;
    QVector<Atributo> atributos_;
    qsizetype textoInicio_ = 0, textoLargo_ = 0;
    bool textoCrudo_ = false;  // CDATA: no references
    QVector<QByteArray> pila_; // names of the open elements, reused
    int profundidad_ = 0;
};
