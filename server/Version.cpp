#include "server/Version.h"

namespace servidor {
QString versionServidor() { return QStringLiteral("1"); }
}
