/*
 * Fills drop-downs and list views with the rows of a database command, each read run inside
 * DbGateway::Operacion so that a failing command is shown in the "Error" box and answered as
 * false. A ComboMultiple row is one string: the text column, a semicolon, then the code column.
 * CargarMonedas fills a plain QComboBox instead. MonedaBase sets only the combo's tag and text
 * from the first row. LlenarListaVista collects the rows before it touches the list.
 */
#include "kit/Operacion.h"
#include "kit/Listas.h"

#include "kit/ComboMultiple.h"
#include "kit/Controles.h"
#include "data/DbGateway.h"
#include "data/Rutinas.h"

void LimpiarCombo(ComboMultiple* combo) { combo->limpiar(); }

bool LlenarCombo(ComboMultiple* combo, const QString& columnaTexto, const QString& columnaCodigo,
                 const QString& comando, bool agregarPrimero, const QString& primerModo, const QString& primerTexto)
{
    LimpiarCombo(combo);
    if (agregarPrimero)
        combo->agregarFila(primerTexto + (primerModo == QLatin1String("N") ? QStringLiteral(";0") : QStringLiteral(";")));
    // The combo is emptied before the read, so a failed command leaves only the optional first row
    // and any rows added before the failure.
    return DbGateway::Operacion([&] {
        for (Resultado r = DbGateway::Ejecutar(comando); !r.fin(); r.siguiente())
            combo->agregarFila(r.textoONulo(columnaTexto) + QLatin1Char(';') + r.textoONulo(columnaCodigo));
    });
}

void CargarMonedas(QComboBox* lista)
{
    lista->clear();
    DbGateway::Operacion([&] {
        for (Resultado r = DbGateway::Ejecutar(QStringLiteral("Exec zevGetMonedas @OPCION='A'")); !r.fin(); r.siguiente())
            lista->addItem(Rellenar(r.texto(QStringLiteral("IDMONEDA")), 5, QStringLiteral("D")) + QStringLiteral(" - ") +
                           r.texto(QStringLiteral("DESCRIPCION")));
    });
    // The first currency is chosen only when the command gave at least one row; otherwise the box
    // stays empty with nothing chosen.
    if (lista->count() > 0)
        lista->setCurrentIndex(0);
}

void MonedaBase(ComboMultiple* combo)
{
    DbGateway::Operacion([&] {
        Resultado r = DbGateway::Ejecutar(QStringLiteral("Exec zevGetMonedas @Opcion='03'"));
        // With no row the combo's tag and text are left as they were.
        if (r.fin())
            return;
        combo->setTag(r.texto(QStringLiteral("IdMoneda")));
        combo->setTexto(r.texto(QStringLiteral("Descripcion")));
    });
}

bool LlenarListaVista(ListaVista* lista, const QString& comando, const QString& columnaCodigo, const QString& columnaNombre)
{
    QList<QStringList> filas;
    // The rows go into a local list first, and the view is cleared only after the whole read
    // succeeded.
    const bool leido = DbGateway::Operacion([&] {
        for (Resultado r = DbGateway::Ejecutar(comando); !r.fin(); r.siguiente())
            filas << QStringList{r.texto(columnaCodigo), r.textoONulo(columnaNombre)};
    });
    if (!leido)
        return false;
    lista->limpiar();
    for (const QStringList& f : filas)
        lista->agregar(f[0], {f[1]});
    if (lista->cantidad() > 0)
        lista->setCurrentItem(lista->elemento(0));
    lista->ajustarColumnas();
    return true;
}
