#pragma once
#include <QString>

namespace servidor {
// Version of the embedded company server's schema and procedures.
QString versionServidor();
}
