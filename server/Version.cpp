/*
 * Gives the schema version number as decimal text.
 */
#include "server/Version.h"

#include "server/Esquema.h"

namespace servidor {
QString versionServidor() { return QString::number(VersionEsquema()); }
}
