#pragma once
// Copying a company table by table from one engine to another: the rows are read on a thread of
// their own while those read before them are written, so that the two engines work at the same
// time.

#include "server/Tabla.h"

#include <functional>

namespace servidor {

// Hands a piece of the rows of table `indice` over to the writer; an empty Tabla (no columns)
// says the table is done.
using Entrega = std::function<void(int indice, Tabla&& filas)>;

// Runs `leer` on another thread, which hands each piece over with its Entrega (at most a few
// pieces ahead of the writer), and `escribir` with each piece on the calling thread, in the order
// they were handed over. A failure on either side stops both and is thrown here; the reading
// thread is always waited for. `leer` and `escribir` must work on different connections.
void CopiarEnTuberia(const std::function<void(const Entrega&)>& leer, const std::function<void(int indice, Tabla& filas)>& escribir);

} // namespace servidor
