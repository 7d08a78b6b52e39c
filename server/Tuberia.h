#pragma once
// Copying a company table by table from one engine to another: each table is read on a thread of
// its own while the one before it is written, so that the two engines work at the same time.

#include "server/Tabla.h"

#include <functional>

namespace servidor {

// Runs `leer` for 0 .. cuantos-1 on another thread, at most two tables ahead, and hands each table
// read to `escribir` on the calling thread, in order. A failure on either side stops both and is
// thrown here; the reading thread is always waited for. `leer` and `escribir` must work on
// different connections.
void CopiarEnTuberia(int cuantos, const std::function<Tabla(int)>& leer, const std::function<void(int, Tabla&)>& escribir);

} // namespace servidor
