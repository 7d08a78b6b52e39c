#pragma once
// Passwords are kept as salted slow hashes (Argon2id), never as text.

#include <QString>

namespace servidor {

enum class CostoClave {
    Normal,   // what the server stores
    Minimo,   // for test fixtures only: the same format, made in a moment
};

QString HashClave(const QString& clave, CostoClave costo = CostoClave::Normal);
// True when the password matches the stored hash; a damaged hash matches nothing.
bool ClaveCorrecta(const QString& hash, const QString& clave);

} // namespace servidor
