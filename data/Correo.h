#pragma once
// E-mail through the company's SMTP server, with libcurl: the connection (plain, STARTTLS or
// TLS from the start, with or without a login) and one message with its attachments at a time.
// The password never comes from a settings file or the database: the environment variable
// COBROS_SMTP_CLAVE, or a file that only its owner can read.

#include <QString>
#include <QStringList>
#include <memory>

namespace Correo {

struct Servidor {
    QString url;            // smtp://HOST:PORT, or smtps://HOST:PORT for TLS from the start
    QString remitente;      // the sender's address
    QString usuario;        // the login; empty: none
    QString clave;
    bool starttls = false;  // require STARTTLS on an smtp:// connection
    QString certificados;   // a file of certificate authorities besides the system's; empty: the system's
};

struct Mensaje {
    QStringList destinatarios;
    QString asunto;
    QString cuerpo;         // plain text
    QStringList adjuntos;   // PDF files
};

// What the server did with one message.
struct Resultado {
    bool enviado = false;
    // The connection itself failed (the server is down, refused the TLS or the login): no other
    // message will go either.
    bool sinServidor = false;
    QString respuesta;      // the server's last answer, or why it did not go
};

// The addresses of a CORREO field ("a@x.com; b@y.com"), without blanks or empty ones.
QStringList Direcciones(const QString& correo);
// Whether an address can be put in a message: one "@", no blanks, commas, angle brackets or
// control characters (which would break the message's headers).
bool DireccionValida(const QString& direccion);

// The password from the environment (COBROS_SMTP_CLAVE) when `archivo` is empty, else from the
// file's first line. A file that its group or others can read or write is refused: the text of
// the refusal is returned in `error`.
QString LeerClave(const QString& archivo, QString* error);

// One connection to the server, kept open between messages.
class Sesion {
public:
    explicit Sesion(Servidor servidor);
    ~Sesion();
    Sesion(const Sesion&) = delete;
    Sesion& operator=(const Sesion&) = delete;

    Resultado enviar(const Mensaje& m);

private:
    struct Datos;
    std::unique_ptr<Datos> d_;
};

} // namespace Correo
