/*
 * Sends mail over SMTP with libcurl. Direcciones and DireccionValida split and check addresses,
 * LeerClave fetches the password, and a Sesion keeps one curl easy handle that it reuses for each
 * enviar. enviar checks the sender and recipients, resets the handle, sets the URL, TLS, login,
 * envelope, headers and a MIME body with PDF attachments, sends, then frees its lists. A debug
 * callback stores the server's reply lines in the session's Datos, so the Resultado can quote the
 * last answer or the last refusal. sinServidor tells the caller when later messages would fail
 * too.
 */
#include "data/Correo.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <curl/curl.h>
#include <mutex>

namespace Correo {

QStringList Direcciones(const QString& correo)
{
    QStringList lista;
    for (const QString& d : correo.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (!d.trimmed().isEmpty())
            lista << d.trimmed();
    return lista;
}

bool DireccionValida(const QString& direccion)
{
    static const QRegularExpression forma(QStringLiteral("^[^@\\s<>,;:\"()\\[\\]\\\\]+@[^@\\s<>,;:\"()\\[\\]\\\\]+\\.[^@\\s<>,;:\"()\\[\\]\\\\]+$"));
    // Control characters are refused outright before the pattern is tried.
    for (const QChar c : direccion)
        if (c.unicode() < 32 || c.unicode() == 127)
            return false;
    return forma.match(direccion).hasMatch();
}

QString LeerClave(const QString& archivo, QString* error)
{
    // The error is cleared first, so an empty error means success even when the password itself is
    // empty.
    error->clear();
    // An unset variable gives an empty password and no error.
    if (archivo.isEmpty())
        return qEnvironmentVariable("COBROS_SMTP_CLAVE");
    const QFileInfo info(archivo);
    if (!info.isFile()) {
        *error = QStringLiteral("No existe el archivo de la clave: %1").arg(archivo);
        return {};
    }
    // Any read or write bit for the group or others refuses the file: mode 644 is refused, 600 is
    // accepted.
    const QFileDevice::Permissions ajenos = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther |
                                            QFileDevice::WriteOther;
    if (info.permissions() & ajenos) {
        *error = QStringLiteral("El archivo de la clave %1 lo pueden leer otros usuarios: déjelo solo para su dueño (chmod 600)")
                     .arg(archivo);
        return {};
    }
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("No se pudo leer el archivo de la clave %1: %2").arg(archivo, f.errorString());
        return {};
    }
    // Only the first line counts. CR and LF are removed so a Windows line ending does not become
    // part of the password; other blanks are kept.
    return QString::fromUtf8(f.readLine()).remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
}

namespace {

// A header's text in UTF-8, as a header may carry it.
QByteArray Codificado(const QString& texto)
{
    // Printable ASCII goes out unchanged; any other character makes the whole text encoded.
    bool ascii = true;
    for (const QChar c : texto)
        if (c.unicode() < 32 || c.unicode() > 126)
            ascii = false;
    if (ascii)
        return texto.toLatin1();
    // Encoded words of at most 75 characters, never splitting a character; a reader joins
    // adjacent ones.
    QList<QByteArray> palabras;
    QByteArray trozo;
    // 45 bytes of UTF-8 become 60 base64 characters, and with the 12 of "=?UTF-8?B?" and "?=" a
    // word is 72 characters, under 75.
    for (qsizetype i = 0; i < texto.size(); ++i) {
        // A surrogate pair is taken as one character so its UTF-8 bytes stay in one word.
        const qsizetype largo = texto.at(i).isHighSurrogate() && i + 1 < texto.size() ? 2 : 1;
        const QByteArray caracter = texto.mid(i, largo).toUtf8();
        i += largo - 1;
        // A chunk is closed before a character would push it past 45 bytes, so no multibyte
        // character is split.
        if (trozo.size() + caracter.size() > 45) {
            palabras << "=?UTF-8?B?" + trozo.toBase64() + "?=";
            trozo.clear();
        }
        trozo += caracter;
    }
    if (!trozo.isEmpty())
        palabras << "=?UTF-8?B?" + trozo.toBase64() + "?=";
    return palabras.join(' ');
}

// A header line; its text never breaks the header.
QByteArray Encabezado(const char* nombre, const QString& texto)
{
    // CR and LF become blanks so a subject cannot start a new header line.
    QString limpio = texto;
    limpio.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return QByteArray(nombre) + ": " + Codificado(limpio);
}

// The failures of the connection itself rather than of one message.
bool FallaDeConexion(CURLcode c)
{
    // These codes concern reaching, securing or logging in to the server. Any other failure is
    // charged to the single message.
    switch (c) {
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_USE_SSL_FAILED:
    case CURLE_LOGIN_DENIED:
    case CURLE_AUTH_ERROR:
    case CURLE_GOT_NOTHING:
        return true;
    default:
        return false;
    }
}

} // namespace

// Per-session state that Depurar fills in while curl_easy_perform runs; enviar clears it before
// each message.
struct Sesion::Datos {
    Servidor servidor;
    CURL* curl = nullptr;
    QByteArray ultimaRespuesta;   // the server's last line
    QByteArray rechazo;           // its last refusal (4xx, 5xx): what a failed message got
    char error[CURL_ERROR_SIZE] = {};

    // libcurl calls this for verbose output; only CURLINFO_HEADER_IN, the server's reply lines, is
    // kept. It returns 0 as libcurl requires.
    static int Depurar(CURL*, curl_infotype tipo, char* datos, size_t largo, void* propio)
    {
        if (tipo == CURLINFO_HEADER_IN) {
            const QByteArray linea = QByteArray(datos, qsizetype(largo)).trimmed();
            auto* d = static_cast<Datos*>(propio);
            if (!linea.isEmpty())
                d->ultimaRespuesta = linea;
            // A 4xx or 5xx line is kept apart because later lines overwrite ultimaRespuesta.
            if (linea.startsWith('4') || linea.startsWith('5'))
                d->rechazo = linea;
        }
        return 0;
    }
};

Sesion::Sesion(Servidor servidor) : d_(std::make_unique<Datos>())
{
    // call_once runs curl_global_init a single time per process, before the first easy handle,
    // even across threads.
    static std::once_flag una;
    std::call_once(una, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    d_->servidor = std::move(servidor);
    // A null handle is not an error here; enviar reports it.
    d_->curl = curl_easy_init();
}

Sesion::~Sesion()
{
    if (d_->curl)
        curl_easy_cleanup(d_->curl);
}

Resultado Sesion::enviar(const Mensaje& m)
{
    Resultado r;
    CURL* c = d_->curl;
    // Without a handle no message can go, so the failure counts as one of the server.
    if (!c) {
        r.sinServidor = true;
        r.respuesta = QStringLiteral("No se pudo preparar el envío de correo");
        return r;
    }
    const Servidor& s = d_->servidor;
    // An address that would break the message's headers never reaches the server.
    if (!DireccionValida(s.remitente)) {
        // Every message uses the sender, so a bad one stops all of them.
        r.sinServidor = true;
        r.respuesta = QStringLiteral("La dirección del remitente no es válida: %1").arg(s.remitente);
        return r;
    }
    // A bad recipient fails only this message, and it is reported before an empty list is checked.
    for (const QString& d : m.destinatarios)
        if (!DireccionValida(d)) {
            r.respuesta = QStringLiteral("Correo no válido: %1").arg(d);
            return r;
        }
    if (m.destinatarios.isEmpty()) {
        r.respuesta = QStringLiteral("El mensaje no tiene destinatarios");
        return r;
    }
    // Options from the previous message are cleared, including pointers to lists that were freed
    // after its send.
    curl_easy_reset(c);
    d_->error[0] = 0;
    d_->ultimaRespuesta.clear();
    d_->rechazo.clear();
    const QByteArray url = s.url.toUtf8();
    // The SMTP envelope wants the sender between angle brackets.
    const QByteArray remitente = '<' + s.remitente.toUtf8() + '>';
    const QByteArray usuario = s.usuario.toUtf8();
    const QByteArray clave = s.clave.toUtf8();
    const QByteArray certificados = s.certificados.toUtf8();
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, remitente.constData());
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, d_->error);
    // Keeps libcurl from using signals for its time-outs.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    // 30 seconds to connect, and 300 for the whole message, attachments included.
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 30L);
    curl_easy_setopt(c, CURLOPT_TIMEOUT, 300L);
    // Verbose mode is what makes libcurl call the debug callback that records the replies.
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, &Datos::Depurar);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, d_.get());
    // CURLUSESSL_ALL makes the send fail when TLS cannot be set up, and CURLE_USE_SSL_FAILED
    // counts as a server failure.
    if (s.starttls)
        curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    if (!s.certificados.isEmpty())
        curl_easy_setopt(c, CURLOPT_CAINFO, certificados.constData());
    // A login is sent only with a user name; the password goes even when it is empty.
    if (!s.usuario.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, usuario.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, clave.constData());
    }

    curl_slist* destinos = nullptr;
    QStringList para;
    // Each recipient goes into the envelope between angle brackets, and the To header lists the
    // bare addresses joined by ", ".
    for (const QString& d : m.destinatarios) {
        destinos = curl_slist_append(destinos, ('<' + d.toUtf8() + '>').constData());
        para << d;
    }
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, destinos);

    curl_slist* encabezados = nullptr;
    // From and To are written raw because their addresses were validated; the subject is encoded.
    // The C locale gives English day and month names, and the time is UTC, hence '+0000'.
    const QByteArray lineas[] = {
        "From: <" + s.remitente.toUtf8() + '>',
        "To: " + para.join(QStringLiteral(", ")).toUtf8(),
        Encabezado("Subject", m.asunto),
        "Date: " + QLocale::c().toString(QDateTime::currentDateTimeUtc(), QStringLiteral("ddd, dd MMM yyyy HH:mm:ss '+0000'")).toLatin1(),
    };
    for (const QByteArray& l : lineas)
        encabezados = curl_slist_append(encabezados, l.constData());
    // For mail, libcurl takes the message's own headers from CURLOPT_HTTPHEADER.
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, encabezados);

    curl_mime* mime = curl_mime_init(c);
    curl_mimepart* texto = curl_mime_addpart(mime);
    const QByteArray cuerpo = m.cuerpo.toUtf8();
    curl_mime_data(texto, cuerpo.constData(), size_t(cuerpo.size()));
    curl_mime_type(texto, "text/plain; charset=UTF-8");
    // Quoted-printable keeps the UTF-8 body within 7-bit lines.
    curl_mime_encoder(texto, "quoted-printable");
    for (const QString& a : m.adjuntos) {
        curl_mimepart* parte = curl_mime_addpart(mime);
        // The file is named here and read during the send; QFile::encodeName gives the local
        // file-name encoding.
        curl_mime_filedata(parte, QFile::encodeName(a).constData());
        curl_mime_filename(parte, QFileInfo(a).fileName().toUtf8().constData());
        curl_mime_type(parte, "application/pdf");
        curl_mime_encoder(parte, "base64");
    }
    curl_easy_setopt(c, CURLOPT_MIMEPOST, mime);

    const CURLcode codigo = curl_easy_perform(c);
    // The MIME tree and both lists are freed whatever the send's outcome.
    curl_mime_free(mime);
    curl_slist_free_all(encabezados);
    curl_slist_free_all(destinos);

    // The error buffer holds libcurl's detailed text when it wrote one; otherwise the generic text
    // for the code is used.
    const QString error = d_->error[0] ? QString::fromUtf8(d_->error) : QString::fromUtf8(curl_easy_strerror(codigo));
    r.enviado = codigo == CURLE_OK;
    // A refused sender (MAIL FROM) is refused for every message: the server wants a login, TLS
    // or another sender.
    r.sinServidor = FallaDeConexion(codigo) || error.startsWith(QLatin1String("MAIL failed"));
    // On success the answer is the server's last line. On failure it is libcurl's error, followed
    // in parentheses by the last 4xx or 5xx line when one came.
    if (r.enviado)
        r.respuesta = QString::fromUtf8(d_->ultimaRespuesta);
    else if (!d_->rechazo.isEmpty())
        r.respuesta = error + QStringLiteral(" (") + QString::fromUtf8(d_->rechazo) + QLatin1Char(')');
    else
        r.respuesta = error;
    return r;
}

} // namespace Correo
