#include "server/Tuberia.h"

#include <QList>
#include <QScopeGuard>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

namespace servidor {

void CopiarEnTuberia(int cuantos, const std::function<Tabla(int)>& leer, const std::function<void(int, Tabla&)>& escribir)
{
    std::mutex candado;
    std::condition_variable cambio;
    QList<Tabla> leidas;
    bool parar = false;
    std::exception_ptr falla;
    std::thread lector([&] {
        try {
            for (int i = 0; i < cuantos; ++i) {
                Tabla t = leer(i);
                std::unique_lock<std::mutex> l(candado);
                cambio.wait(l, [&] { return parar || leidas.size() < 2; });
                if (parar)
                    return;
                leidas.append(std::move(t));
                cambio.notify_all();
            }
        } catch (...) {
            std::lock_guard<std::mutex> l(candado);
            falla = std::current_exception();
            cambio.notify_all();
        }
    });
    const auto esperar = qScopeGuard([&] {
        {
            std::lock_guard<std::mutex> l(candado);
            parar = true;
            cambio.notify_all();
        }
        lector.join();
    });
    for (int i = 0; i < cuantos; ++i) {
        Tabla t;
        {
            std::unique_lock<std::mutex> l(candado);
            cambio.wait(l, [&] { return falla || !leidas.isEmpty(); });
            if (leidas.isEmpty())
                std::rethrow_exception(falla);
            t = leidas.takeFirst();
            cambio.notify_all();
        }
        escribir(i, t);
    }
}

} // namespace servidor
