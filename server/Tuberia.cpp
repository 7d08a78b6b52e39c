/*
 * Copies rows as a bounded producer and consumer: a reading thread and the calling thread share
 * one mutex, one condition variable, a queue of at most four pieces and the stop and done flags.
 * The reader blocks while four pieces wait, and the writer takes them in order. A scope guard sets
 * parar and joins the thread on every exit. Setting parar makes a blocked Entrega throw Parada, so
 * leer unwinds.
 */
#include "server/Tuberia.h"

#include <QList>
#include <QScopeGuard>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>

namespace servidor {

namespace {
// Raised in the reading thread when the writer has stopped.
struct Parada {};
} // namespace

void CopiarEnTuberia(const std::function<void(const Entrega&)>& leer, const std::function<void(int, Tabla&)>& escribir)
{
    std::mutex candado;
    std::condition_variable cambio;
    QList<std::pair<int, Tabla>> piezas;
    bool parar = false;
    bool terminado = false;
    std::exception_ptr falla;
    std::thread lector([&] {
        const Entrega entregar = [&](int indice, Tabla&& filas) {
            std::unique_lock<std::mutex> l(candado);
            // The reader waits until the queue holds fewer than four pieces or the writer has
            // stopped.
            cambio.wait(l, [&] { return parar || piezas.size() < 4; });
            if (parar)
                throw Parada{};
            piezas.append({indice, std::move(filas)});
            cambio.notify_all();
        };
        try {
            leer(entregar);
        } catch (const Parada&) {
        } catch (...) {
            std::lock_guard<std::mutex> l(candado);
            falla = std::current_exception();
        }
        std::lock_guard<std::mutex> l(candado);
        // The flag is set on every way out of the reader, so the writer's wait always ends.
        terminado = true;
        cambio.notify_all();
    });
    // The guard also runs when escribir or the rethrow throws. It releases a reader that is
    // blocked on a full queue and joins the thread before the shared locals go away.
    const auto esperar = qScopeGuard([&] {
        {
            std::lock_guard<std::mutex> l(candado);
            parar = true;
            cambio.notify_all();
        }
        lector.join();
    });
    for (;;) {
        std::pair<int, Tabla> pieza;
        {
            std::unique_lock<std::mutex> l(candado);
            cambio.wait(l, [&] { return terminado || !piezas.isEmpty(); });
            // An empty queue here means the reader has finished.
            if (piezas.isEmpty()) {
                if (falla)
                    std::rethrow_exception(falla);
                return;
            }
            pieza = piezas.takeFirst();
            // Wakes a reader that is waiting for room.
            cambio.notify_all();
        }
        // escribir runs without the lock, so the reader keeps filling the queue meanwhile.
        escribir(pieza.first, pieza.second);
    }
}

} // namespace servidor
