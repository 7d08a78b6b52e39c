/*
 * Turns a password into libsodium's password-hash string and checks a password against such a
 * string; libsodium is started before each use, and a start that fails is an ErrorServidor.
 */
#include "server/Claves.h"

#include "server/Tabla.h"

#include <sodium.h>

namespace servidor {

namespace {
void Iniciar()
{
    if (sodium_init() < 0)
        throw ErrorServidor(QStringLiteral("No se pudo iniciar la biblioteca de claves"));
}
} // namespace

QString HashClave(const QString& clave, CostoClave costo)
{
    Iniciar();
    const QByteArray texto = clave.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    const bool minimo = costo == CostoClave::Minimo;
    // Minimo takes libsodium's smallest time and memory limits; the limits are written into the
    // string, so ClaveCorrecta checks both kinds alike.
    if (crypto_pwhash_str(hash, texto.constData(), quint64(texto.size()),
                          minimo ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          minimo ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw ErrorServidor(QStringLiteral("No hay memoria suficiente para guardar la clave"));
    return QString::fromLatin1(hash);
}

bool ClaveCorrecta(const QString& hash, const QString& clave)
{
    Iniciar();
    const QByteArray h = hash.toLatin1();
    // An empty string, or one too long for libsodium's buffer with its ending NUL, matches nothing
    // and never reaches verification.
    if (h.isEmpty() || h.size() >= crypto_pwhash_STRBYTES)
        return false;
    const QByteArray texto = clave.toUtf8();
    return crypto_pwhash_str_verify(h.constData(), texto.constData(), quint64(texto.size())) == 0;
}

} // namespace servidor
