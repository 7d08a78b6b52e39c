#include "kit/Libros.h"

#include "kit/Dialogos.h"
#include "kit/RutinasPantalla.h"

#include <QDir>

QString PedirArchivoLibro(QWidget* padre, const QString& nombrePropuesto)
{
    const QString elegido = Dialogos().guardarArchivo(padre, QStringLiteral("Guardar como"),
                                                      QStringLiteral("Excel Workbook (*.xlsx)"), nombrePropuesto);
    return elegido.isEmpty() ? QString() : NombreLibro(elegido);
}

bool AbrirEnHojaCalculo(const TablaHoja& bloque, QString* ruta)
{
    QString archivo;
    QString error;
    if (!EscribirLibroTemporal(bloque, archivo, &error)) {
        MensajeError(error);
        return false;
    }
    if (ruta)
        *ruta = archivo;
    if (!Dialogos().abrirDocumento(archivo)) {
        MensajeError(QStringLiteral("No se pudo abrir el libro %1 con la aplicación de hojas de cálculo.")
                         .arg(QDir::toNativeSeparators(archivo)));
        return false;
    }
    return true;
}
