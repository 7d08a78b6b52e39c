/*
 * Builds and queries the layout model. The Banda adders each append one Elemento of one kind and
 * hand back a reference to the stored copy. The lookups walk the bands in the order
 * Informe::bandas gives. Fila reads a column of the current row by scanning the column names. The
 * free helpers turn result values into printed text or summable numbers, project a result table
 * onto workbook columns, and wire alternating backgrounds through a flag shared by a start hook
 * and a print hook.
 */
#include "layouts/motor/Informe.h"

#include "data/Formato.h"
#include "data/Rutinas.h"

#include <QDateTime>
#include <cmath>

namespace Motor {

// The names are scanned on every call, and the first case-insensitive match wins. value(i) yields
// a null QVariant when the row holds fewer values than there are columns.
QVariant Fila::valor(const QString& columna) const
{
    if (!valida())
        return QVariant();
    for (int i = 0; i < tabla_->columnas.size(); ++i)
        if (tabla_->columnas[i].compare(columna, Qt::CaseInsensitive) == 0)
            return tabla_->filas[indice_].value(i);
    return QVariant();
}

Elemento& Banda::etiqueta(const QString& nombre, const QRectF& caja, const QString& texto)
{
    Elemento e;
    e.tipo = Elemento::Tipo::Etiqueta;
    e.nombre = nombre;
    e.caja = caja;
    e.texto = texto;
    elementos.append(e);
    return elementos.last();
}

Elemento& Banda::campo(const QString& columna, const QRectF& caja, const QString& formato)
{
    Elemento e;
    e.tipo = Elemento::Tipo::Campo;
    e.nombre = columna;
    e.columna = columna;
    e.caja = caja;
    e.formato = formato;
    elementos.append(e);
    return elementos.last();
}

Elemento& Banda::suma(const QString& columna, const QRectF& caja, const QString& formato, Ambito ambito)
{
    Elemento e;
    e.tipo = Elemento::Tipo::Suma;
    // The name is "Suma" plus the column, so "Importe" gives "SumaImporte". Two sums of one column
    // in one band share that name, and elemento() reaches only the first.
    e.nombre = QStringLiteral("Suma") + columna;
    e.columna = columna;
    e.caja = caja;
    e.formato = formato;
    e.ambito = ambito;
    // Only sums start right-aligned; every other adder keeps the Elemento default of left and
    // vertically centred.
    e.alineacion = Qt::AlignRight | Qt::AlignVCenter;
    elementos.append(e);
    return elementos.last();
}

Elemento& Banda::imagen(const QString& nombre, const QRectF& caja)
{
    Elemento e;
    e.tipo = Elemento::Tipo::Imagen;
    e.nombre = nombre;
    e.caja = caja;
    elementos.append(e);
    return elementos.last();
}

// Rules get no name, so the lookups by name never find them.
Elemento& Banda::linea(const QRectF& caja, qreal grosor)
{
    Elemento e;
    e.tipo = Elemento::Tipo::Linea;
    e.caja = caja;
    e.grosor = grosor;
    elementos.append(e);
    return elementos.last();
}

Elemento& Banda::pagina(const QRectF& caja, const QString& plantilla)
{
    Elemento e;
    e.tipo = Elemento::Tipo::Pagina;
    // Every page item is called "Pagina", so a lookup by that name finds only the first in band
    // order.
    e.nombre = QStringLiteral("Pagina");
    e.caja = caja;
    // The pattern is stored in formato, where the engine reads it for page items.
    e.formato = plantilla;
    elementos.append(e);
    return elementos.last();
}

Elemento& Banda::dibujo(const QString& nombre, const QRectF& caja, Pintura pintura)
{
    Elemento e;
    e.tipo = Elemento::Tipo::Dibujo;
    e.nombre = nombre;
    e.caja = caja;
    e.dibujo = std::move(pintura);
    elementos.append(e);
    return elementos.last();
}

// The scan is linear and returns the first match. Informe::fijarTexto, by contrast, reaches every
// item of the name.
Elemento* Banda::elemento(const QString& nombre)
{
    for (Elemento& e : elementos)
        if (e.nombre == nombre)
            return &e;
    return nullptr;
}

const Elemento* Banda::elemento(const QString& nombre) const
{
    for (const Elemento& e : elementos)
        if (e.nombre == nombre)
            return &e;
    return nullptr;
}

QString Banda::texto(const QString& nombre) const
{
    const Elemento* e = elemento(nombre);
    return e ? e->texto : QString();
}

void Banda::fijarTexto(const QString& nombre, const QString& texto)
{
    if (Elemento* e = elemento(nombre))
        e->texto = texto;
}

Informe::Informe(const QString& nombre, const QString& titulo)
    : nombre(nombre), titulo(titulo.isEmpty() ? nombre : titulo)
{
}

Grupo& Informe::agregarGrupo(const QString& columna, const QString& nombreEncabezado, qreal altoEncabezado,
                             const QString& nombrePie, qreal altoPie)
{
    grupos.append(Grupo{columna, Banda(nombreEncabezado, altoEncabezado), Banda(nombrePie, altoPie)});
    return grupos.last();
}

QList<Banda*> Informe::bandas()
{
    // With groups A (outer) and B, the order is ReportHeader, PageHeader, A header, B header,
    // Detail, B footer, A footer, ReportFooter, PageFooter, so footers close in reverse nesting.
    // The pointers into grupos go stale if agregarGrupo appends afterwards.
    QList<Banda*> r{&encabezadoInforme, &encabezadoPagina};
    for (Grupo& g : grupos)
        r << &g.encabezado;
    r << &detalle;
    for (int i = int(grupos.size()) - 1; i >= 0; --i)
        r << &grupos[i].pie;
    r << &pieInforme << &piePagina;
    return r;
}

Banda* Informe::banda(const QString& nombre)
{
    for (Banda* b : bandas())
        if (b->nombre == nombre)
            return b;
    return nullptr;
}

Elemento* Informe::elemento(const QString& nombre)
{
    for (Banda* b : bandas())
        if (Elemento* e = b->elemento(nombre))
            return e;
    return nullptr;
}

// Unlike Banda::fijarTexto, this sets the text of every item of that name in every band, whatever
// its kind.
void Informe::fijarTexto(const QString& nombre, const QString& texto)
{
    for (Banda* b : bandas())
        for (Elemento& e : b->elementos)
            if (e.nombre == nombre)
                e.texto = texto;
}

// Only image items take the picture; an item of another kind with the same name is left alone.
void Informe::fijarImagen(const QString& nombre, const QImage& imagen)
{
    for (Banda* b : bandas())
        for (Elemento& e : b->elementos)
            if (e.nombre == nombre && e.tipo == Elemento::Tipo::Imagen)
                e.imagen = imagen;
}

QSizeF Informe::tamanoPagina() const
{
    // With Letter, 612 by 792 points, Landscape swaps this to 792 by 612.
    const QSizeF s = papel.size(QPageSize::Point);
    return orientacion == QPageLayout::Landscape ? s.transposed() : s;
}

qreal Informe::anchoUtil() const
{
    // Letter portrait with the default 36-point margins gives 612 - 36 - 36 = 540.
    return tamanoPagina().width() - margenes.left() - margenes.right();
}

void AlternarFondo(Informe& informe, Banda& banda, const QColor& primero, const QColor& segundo)
{
    // Both lambdas capture the same heap flag, so the start hook's reset reaches the print hook
    // even after the hook lists are copied. Each run therefore begins again with primero.
    auto enPrimero = std::make_shared<bool>(false);
    informe.alIniciar.append([enPrimero](Informe&) { *enPrimero = false; });
    banda.alImprimir.append([enPrimero, primero, segundo](Banda& b, const Fila&) {
        *enPrimero = !*enPrimero;
        b.fondo = *enPrimero ? primero : segundo;
    });
}

TablaHoja TablaDeLibro(const LibroInforme& libro, const TablaDatos& datos)
{
    TablaHoja t;
    const int n = int(libro.columnas.size());
    QVector<int> origen(n);
    for (int c = 0; c < n; ++c) {
        const ColumnaLibro& col = libro.columnas[c];
        // When indice gives a negative index, that column's cells stay as invalid QVariants, which
        // read as blank.
        origen[c] = datos.indice(col.columna);
        t.encabezados << col.titulo;
        t.setFormato(c, col.formato);
    }
    t.filas.reserve(datos.filas.size());
    for (const QVector<QVariant>& fila : datos.filas) {
        QVector<QVariant> celdas(n);
        for (int c = 0; c < n; ++c)
            if (origen[c] >= 0)
                celdas[c] = fila.value(origen[c]);
        t.filas.append(std::move(celdas));
    }
    return t;
}

QString TextoDeValor(const QVariant& valor, const QString& formato)
{
    // An absent value prints as empty text before any pattern is tried, so Formato never sees one.
    if (!valor.isValid() || valor.isNull())
        return QString();
    if (!formato.isEmpty())
        return Formato(valor, formato);
    // Without a pattern, doubles and floats go through NumeroPlano, dates through "Short Date",
    // byte arrays print as nothing, and everything else prints through toString.
    switch (valor.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return NumeroPlano(valor.toDouble());
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return Formato(valor, QStringLiteral("Short Date"));
    case QMetaType::QByteArray:
        return QString();
    default:
        return valor.toString();
    }
}

double NumeroDeValor(const QVariant& valor)
{
    if (!valor.isValid() || valor.isNull())
        return 0;
    switch (valor.typeId()) {
    case QMetaType::QString:
        return ValorNumerico(valor.toString());
    case QMetaType::Bool:
    case QMetaType::QDate:
    case QMetaType::QDateTime:
    case QMetaType::QByteArray:
        return 0;
    default: {
        bool ok = false;
        const double d = valor.toDouble(&ok);
        return ok && std::isfinite(d) ? d : 0;
    }
    }
}

} // namespace Motor
