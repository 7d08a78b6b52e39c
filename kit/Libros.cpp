/*
 * Offers a save dialog for workbooks and opens blocks in the desktop's spreadsheet program through
 * temporary workbooks. Paths of temporary workbooks that were opened are kept in a static list. A
 * post routine, registered with qAddPostRoutine on the first one, removes those files when the
 * application object is destroyed.
 */
#include "kit/Libros.h"

#include "kit/Dialogos.h"
#include "kit/RutinasPantalla.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

QString PedirArchivoLibro(QWidget* padre, const QString& nombrePropuesto)
{
    const QString elegido = Dialogos().guardarArchivo(padre, QStringLiteral("Guardar como"),
                                                      QStringLiteral("Excel Workbook (*.xlsx)"), nombrePropuesto);
    // A cancelled dialog gives an empty path without passing through NombreLibro.
    return elegido.isEmpty() ? QString() : NombreLibro(elegido);
}

namespace {

QStringList& LibrosTemporales()
{
    static QStringList libros;
    return libros;
}

void RecordarTemporal(const QString& ruta)
{
    // The cleanup is registered only once, and only after a first temporary workbook has been
    // opened.
    static bool registrado = false;
    if (!registrado) {
        registrado = true;
        qAddPostRoutine(QuitarLibrosTemporales);
    }
    LibrosTemporales() << ruta;
}

} // namespace

void QuitarLibrosTemporales()
{
    for (const QString& ruta : std::as_const(LibrosTemporales()))
        QFile::remove(ruta);
    LibrosTemporales().clear();
}

bool AbrirEnHojaCalculo(const TablaHoja& bloque, QString* ruta, const QString& nombrePropuesto)
{
    QString archivo;
    QString error;
    if (!EscribirLibroTemporal(bloque, archivo, &error)) {
        MensajeError(error);
        return false;
    }
    // The path is handed back before the open is tried, so on failure it names a file that has
    // already been removed.
    if (ruta)
        *ruta = archivo;
    if (Dialogos().abrirDocumento(archivo)) {
        RecordarTemporal(archivo);
        return true;
    }
    // The temporary file is removed before the operator is asked; saving writes the block again to
    // the chosen path.
    QFile::remove(archivo);
    const int respuesta = Dialogos().mensaje(
        nullptr, QStringLiteral("Error"),
        QStringLiteral("No se pudo abrir el libro con la aplicación de hojas de cálculo: el escritorio no tiene un programa "
                       "que abra los libros de Excel.\n¿Desea guardar el libro en una carpeta de su elección?"),
        ServicioDialogos::Icono::Pregunta, ServicioDialogos::Si | ServicioDialogos::No);
    if (respuesta != ServicioDialogos::Si)
        return false;
    const QString destino = PedirArchivoLibro(nullptr, nombrePropuesto);
    if (destino.isEmpty())
        return false;
    if (!EscribirLibro(destino, bloque, &error)) {
        MensajeError(error);
        return false;
    }
    MensajeInfo(QStringLiteral("Libro guardado en %1").arg(QDir::toNativeSeparators(destino)));
    return true;
}
