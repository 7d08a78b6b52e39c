/*
 * Implements ServicioDialogos for tests. The constructor puts the object in App().Dialogos and the
 * destructor puts back the one it found, so nested instances must be destroyed in reverse order.
 * Every override appends a Llamada to llamadas, reusing its fields per kind, and answers from the
 * respuestas or archivos queue or from the programaInicia and documentoAbre flags. mensajes,
 * ultimoMensaje, ultimoTitulo and terminaciones filter llamadas by tipo.
 */
#include "DialogosPrueba.h"

#include "app/AppState.h"

DialogosPrueba::DialogosPrueba() : anterior_(App().Dialogos) { App().Dialogos = this; }

DialogosPrueba::~DialogosPrueba() { App().Dialogos = anterior_; }

QList<DialogosPrueba::Llamada> DialogosPrueba::mensajes() const
{
    QList<Llamada> r;
    for (const Llamada& l : llamadas)
        if (l.tipo == QLatin1String("mensaje"))
            r << l;
    return r;
}

QString DialogosPrueba::ultimoMensaje() const
{
    const auto m = mensajes();
    return m.isEmpty() ? QString() : m.last().texto;
}

QString DialogosPrueba::ultimoTitulo() const
{
    const auto m = mensajes();
    return m.isEmpty() ? QString() : m.last().titulo;
}

// A queued answer always comes first. Otherwise the first of Si, Ok, No, Cancelar present in
// botones is returned: No|Si gives Si. Ok is the answer when none is set.
int DialogosPrueba::mensaje(QWidget*, const QString& titulo, const QString& texto, Icono icono, int botones)
{
    llamadas.append({QStringLiteral("mensaje"), titulo, texto, icono, botones, {}});
    if (!respuestas.isEmpty())
        return respuestas.dequeue();
    for (int b : {Si, Ok, No, Cancelar})
        if (botones & b)
            return b;
    return Ok;
}

QString DialogosPrueba::abrirArchivo(QWidget*, const QString& titulo, const QString& filtro, const QString& carpeta)
{
    // The filter goes in texto and the folder in extra. An empty archivos queue gives an empty
    // path, which the caller sees as a cancel.
    llamadas.append({QStringLiteral("abrir"), titulo, filtro, Icono::Ninguno, 0, carpeta});
    return archivos.isEmpty() ? QString() : archivos.dequeue();
}

QString DialogosPrueba::guardarArchivo(QWidget*, const QString& titulo, const QString& filtro,
                                       const QString& nombrePropuesto)
{
    llamadas.append({QStringLiteral("guardar"), titulo, filtro, Icono::Ninguno, 0, nombrePropuesto});
    return archivos.isEmpty() ? QString() : archivos.dequeue();
}

bool DialogosPrueba::iniciarPrograma(const QString& lineaComando, bool minimizado)
{
    // The command line goes in texto and the minimized flag is kept in botones as 1 or 0.
    llamadas.append({QStringLiteral("programa"), {}, lineaComando, Icono::Ninguno, minimizado ? 1 : 0, {}});
    return programaInicia;
}

bool DialogosPrueba::abrirDocumento(const QString& ruta)
{
    llamadas.append({QStringLiteral("documento"), {}, ruta, Icono::Ninguno, 0, {}});
    return documentoAbre;
}

void DialogosPrueba::terminarPrograma() { llamadas.append({QStringLiteral("terminar"), {}, {}, Icono::Ninguno, 0, {}}); }

// Counts only "terminar" records, so limpiar resets the count as well.
int DialogosPrueba::terminaciones() const
{
    int n = 0;
    for (const Llamada& l : llamadas)
        if (l.tipo == QLatin1String("terminar"))
            ++n;
    return n;
}
