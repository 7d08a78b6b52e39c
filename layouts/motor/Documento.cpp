#include "layouts/motor/Documento.h"

#include "data/Formato.h"
#include "layouts/motor/Pintor.h"

#include <QFontMetricsF>
#include <QImage>

#include <QDateTime>
#include <QHash>
#include <algorithm>

namespace Motor {

QSizeF Documento::tamanoPagina() const
{
    return formato.fullRect(QPageLayout::Point).size();
}

QString Documento::textoDe(const ItemPagina& item, int pagina) const
{
    if (item.plantilla.isEmpty())
        return item.texto;
    QString t = item.plantilla;
    t.replace(QLatin1String("{pagina}"), QString::number(pagina + 1));
    t.replace(QLatin1String("{paginas}"), QString::number(paginas.size()));
    return t;
}

QStringList Documento::textos(int pagina) const
{
    QStringList r;
    for (const ItemPagina& i : paginas.value(pagina).items)
        if (i.tipo == ItemPagina::Tipo::Texto)
            r << textoDe(i, pagina);
    return r;
}

QList<ItemPagina> Documento::items(int pagina, const QString& nombre) const
{
    QList<ItemPagina> r;
    for (const ItemPagina& i : paginas.value(pagina).items)
        if (i.nombre == nombre)
            r << i;
    return r;
}

namespace {

// A sum item and the running total it prints.
struct Acumulador {
    Banda* banda;
    int elemento;
    int columna;
    int grupo;                 // the group that restarts it; -1: the whole report
    long double total = 0;
};

int IndiceColumna(const TablaDatos& tabla, const QString& nombre)
{
    for (int i = 0; i < tabla.columnas.size(); ++i)
        if (tabla.columnas[i].compare(nombre, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Measures report texts in points, as the painter prints them.
class Medidor {
public:
    Medidor() : lienzo_(1, 1, QImage::Format_RGB32)
    {
        // 72 dots per inch: one dot is one point.
        lienzo_.setDotsPerMeterX(qRound(72 / 0.0254));
        lienzo_.setDotsPerMeterY(qRound(72 / 0.0254));
    }

    // The lines of a text broken between words to fit the width (a word wider than the width is
    // broken where it must); its own line breaks are kept.
    QStringList renglones(const QString& texto, qreal ancho, qreal tamano, bool negrita)
    {
        const QFontMetricsF& m = medidas(tamano, negrita);
        // A hair narrower than the box, so that rounding never lets a line run over it.
        const qreal cabe = ancho - 0.5;
        QStringList r;
        for (const QString& parrafo : texto.split(QLatin1Char('\n'))) {
            QString linea;
            for (const QString& palabra : parrafo.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                const QString con = linea.isEmpty() ? palabra : linea + QLatin1Char(' ') + palabra;
                if (m.horizontalAdvance(con) <= cabe) {
                    linea = con;
                    continue;
                }
                if (!linea.isEmpty())
                    r << linea;
                linea = palabra;
                // A word wider than the box alone: as many characters as fit on each line.
                while (m.horizontalAdvance(linea) > cabe && linea.size() > 1) {
                    qsizetype n = linea.size() - 1;
                    while (n > 1 && m.horizontalAdvance(linea.left(n)) > cabe)
                        --n;
                    r << linea.left(n);
                    linea = linea.mid(n);
                }
            }
            r << linea;
        }
        return r;
    }

    qreal altoRenglon(qreal tamano, bool negrita) { return medidas(tamano, negrita).lineSpacing(); }

private:
    const QFontMetricsF& medidas(qreal tamano, bool negrita)
    {
        const qint64 clave = qint64(tamano * 100) * 2 + (negrita ? 1 : 0);
        auto it = medidas_.find(clave);
        if (it == medidas_.end())
            it = medidas_.insert(clave, QFontMetricsF(FuenteInforme(&lienzo_, tamano, negrita), &lienzo_));
        return *it;
    }

    QImage lienzo_;
    QHash<qint64, QFontMetricsF> medidas_;
};

} // namespace

struct Corrida::Estado {
    std::shared_ptr<Informe> informe;
    QSharedPointer<const TablaDatos> tabla;
    // A source read in parts: the rows read so far (the same table as `tabla`), the parts still
    // to read, and the share of the whole read.
    QSharedPointer<TablaDatos> leidas;
    QList<ParteDatos> pendientes;
    int pesoLeido = 0;
    int pesoTotal = 0;
    Documento doc;
    bool iniciada = false;
    bool terminada = false;
    int fila = 0;              // next row to lay out
    int total = 0;
    qreal y = 0;               // where the next band goes on the open page
    bool paginaAbierta = false;
    bool cuerpoEnPagina = false;
    QList<bool> grupoAbierto;
    QList<int> columnaGrupo;
    QHash<const Banda*, QVector<int>> columnas;   // result column of each item of a band
    QList<Acumulador> acumuladores;
    QHash<qint64, int> imagenes;
    QDateTime inicio;          // when the run started: the value of a REPORTDATE field
    std::unique_ptr<Medidor> medidor;   // made when a wrapped text is first printed
    // The wrapped texts of the band being printed (item index, lines) and its height with them.
    QList<QPair<int, QStringList>> renglones;

    QVariant valor(int filaDatos, int columna) const
    {
        if (columna < 0 || filaDatos < 0 || filaDatos >= total)
            return QVariant();
        return tabla->filas[filaDatos].value(columna);
    }

    qreal limite() const
    {
        const Informe& inf = *informe;
        const qreal pie = inf.piePagina.visible ? inf.piePagina.alto : 0;
        return inf.tamanoPagina().height() - inf.margenes.bottom() - pie;
    }

    void resolverColumnas()
    {
        for (Banda* b : informe->bandas()) {
            QVector<int> v;
            for (const Elemento& e : b->elementos)
                v << (e.columna.isEmpty() ? -1 : IndiceColumna(*tabla, e.columna));
            columnas.insert(b, v);
        }
        for (const Grupo& g : informe->grupos)
            columnaGrupo << (g.columna.isEmpty() ? -1 : IndiceColumna(*tabla, g.columna));
        grupoAbierto = QList<bool>(informe->grupos.size(), false);

        QList<QPair<Banda*, int>> bandasGrupo;
        for (int g = 0; g < informe->grupos.size(); ++g)
            bandasGrupo << qMakePair(&informe->grupos[g].encabezado, g) << qMakePair(&informe->grupos[g].pie, g);
        for (Banda* b : informe->bandas()) {
            int grupo = -1;
            for (const auto& par : bandasGrupo)
                if (par.first == b)
                    grupo = par.second;
            for (int i = 0; i < b->elementos.size(); ++i) {
                const Elemento& e = b->elementos[i];
                if (e.tipo == Elemento::Tipo::Suma)
                    acumuladores.append({b, i, columnas[b].value(i, -1),
                                         e.ambito == Ambito::Grupo ? grupo : -1});
            }
        }
    }

    // Gives the band's fields and sums their texts for the row and runs its hooks.
    void preparar(Banda& b, int filaDatos)
    {
        const QVector<int>& cols = columnas[&b];
        for (int i = 0; i < b.elementos.size(); ++i) {
            Elemento& e = b.elementos[i];
            if (e.tipo == Elemento::Tipo::Campo) {
                const int columna = cols.value(i, -1);
                // A field bound to REPORTDATE that the data does not bring shows when the run began.
                const bool fechaInforme = columna < 0 && e.columna.compare(CampoFechaInforme, Qt::CaseInsensitive) == 0;
                e.texto = TextoDeValor(fechaInforme ? QVariant(inicio) : valor(filaDatos, columna), e.formato);
            }
        }
        for (const Acumulador& a : acumuladores)
            if (a.banda == &b) {
                Elemento& e = b.elementos[a.elemento];
                const double v = double(a.total);
                e.texto = e.formato.isEmpty() ? NumeroPlano(v) : Formato(v, e.formato);
            }
        const Fila f(tabla.data(), filaDatos);
        for (const Banda::Gancho& g : b.alImprimir)
            g(b, f);
    }

    int indiceImagen(const QImage& img)
    {
        const auto it = imagenes.constFind(img.cacheKey());
        if (it != imagenes.constEnd())
            return *it;
        doc.imagenes.append(img);
        const int i = int(doc.imagenes.size()) - 1;
        imagenes.insert(img.cacheKey(), i);
        return i;
    }

    // The band's height for this printing: taller when a wrapped text needs more lines than its
    // box holds. The lines are kept for colocar.
    qreal altoDe(const Banda& b)
    {
        renglones.clear();
        qreal alto = b.alto;
        for (int i = 0; i < b.elementos.size(); ++i) {
            const Elemento& e = b.elementos[i];
            if (!e.ajustar || !e.visible || e.texto.isEmpty() ||
                (e.tipo != Elemento::Tipo::Etiqueta && e.tipo != Elemento::Tipo::Campo))
                continue;
            if (!medidor)
                medidor = std::make_unique<Medidor>();
            const QStringList lineas = medidor->renglones(e.texto, e.caja.width(), e.tamano, e.negrita);
            if (lineas.size() < 2)
                continue;
            renglones.append({i, lineas});
            const qreal paso = medidor->altoRenglon(e.tamano, e.negrita);
            alto = std::max(alto, e.caja.top() + e.caja.height() + (lineas.size() - 1) * paso);
        }
        return alto;
    }

    // Puts the band's items on the open page at height `arriba`, the band `alto` high.
    void colocar(const Banda& b, qreal arriba, qreal alto)
    {
        const Informe& inf = *informe;
        const qreal x0 = inf.margenes.left();
        QList<ItemPagina>& items = doc.paginas.last().items;
        if (b.fondo.isValid()) {
            ItemPagina f;
            f.tipo = ItemPagina::Tipo::Fondo;
            f.caja = QRectF(x0, arriba, inf.anchoUtil(), alto);
            f.color = b.fondo;
            f.banda = b.nombre;
            items.append(f);
        }
        for (int indice = 0; indice < b.elementos.size(); ++indice) {
            const Elemento& e = b.elementos[indice];
            if (!e.visible)
                continue;
            const QStringList* lineas = nullptr;
            for (const auto& r : std::as_const(renglones))
                if (r.first == indice)
                    lineas = &r.second;
            if (lineas) {
                // One text item per line, each in a box as high as the first.
                const qreal paso = medidor->altoRenglon(e.tamano, e.negrita);
                for (int l = 0; l < lineas->size(); ++l) {
                    ItemPagina it;
                    it.tipo = ItemPagina::Tipo::Texto;
                    it.caja = e.caja.translated(x0, arriba + l * paso);
                    it.nombre = e.nombre;
                    it.banda = b.nombre;
                    it.color = e.color;
                    it.texto = lineas->at(l);
                    it.tamano = e.tamano;
                    it.negrita = e.negrita;
                    it.alineacion = e.alineacion;
                    items.append(it);
                }
                continue;
            }
            ItemPagina it;
            it.caja = e.caja.translated(x0, arriba);
            it.nombre = e.nombre;
            it.banda = b.nombre;
            it.color = e.color;
            switch (e.tipo) {
            case Elemento::Tipo::Imagen:
                if (e.imagen.isNull())
                    continue;
                it.tipo = ItemPagina::Tipo::Imagen;
                it.imagen = indiceImagen(e.imagen);
                break;
            case Elemento::Tipo::Linea:
                it.tipo = ItemPagina::Tipo::Linea;
                it.grosor = e.grosor;
                break;
            case Elemento::Tipo::Dibujo:
                // The routine as the band holds it now: what it captured is what this page shows.
                if (!e.dibujo)
                    continue;
                it.tipo = ItemPagina::Tipo::Dibujo;
                it.texto = e.texto;
                doc.dibujos.append(e.dibujo);
                it.dibujo = int(doc.dibujos.size()) - 1;
                break;
            default:
                it.tipo = ItemPagina::Tipo::Texto;
                it.texto = e.texto;
                if (e.tipo == Elemento::Tipo::Pagina)
                    it.plantilla = e.formato;
                it.tamano = e.tamano;
                it.negrita = e.negrita;
                it.alineacion = e.alineacion;
                break;
            }
            items.append(it);
        }
    }

    // Prints a band of the page's body at the current position, on a new page when it does not
    // fit on this one.
    void imprimir(Banda& b, int filaDatos)
    {
        preparar(b, filaDatos);
        if (!b.visible)
            return;
        const qreal alto = altoDe(b);
        if (y + alto > limite() + 0.001 && cuerpoEnPagina) {
            nuevaPagina(filaDatos);
            // The page's header bands measured their own texts.
            altoDe(b);
        }
        colocar(b, y, alto);
        y += alto;
        cuerpoEnPagina = true;
    }

    void cerrarPagina(int filaDatos)
    {
        Banda& pie = informe->piePagina;
        preparar(pie, filaDatos);
        if (pie.visible) {
            altoDe(pie);
            colocar(pie, informe->tamanoPagina().height() - informe->margenes.bottom() - pie.alto, pie.alto);
        }
        paginaAbierta = false;
    }

    void nuevaPagina(int filaDatos)
    {
        if (paginaAbierta)
            cerrarPagina(filaDatos);
        doc.paginas.append(Pagina());
        paginaAbierta = true;
        cuerpoEnPagina = false;
        y = informe->margenes.top();
        auto alTope = [&](Banda& b) {
            preparar(b, filaDatos);
            if (!b.visible)
                return;
            const qreal alto = altoDe(b);
            colocar(b, y, alto);
            y += alto;
        };
        if (doc.paginas.size() == 1)
            alTope(informe->encabezadoInforme);
        alTope(informe->encabezadoPagina);
        for (int g = 0; g < informe->grupos.size(); ++g)
            if (grupoAbierto[g] && informe->grupos[g].encabezado.repetir)
                alTope(informe->grupos[g].encabezado);
    }

    // Footers of the groups from the innermost out to `nivel`, for the group ending at the row.
    void cerrarGrupos(int nivel, int ultimaFila)
    {
        for (int g = int(informe->grupos.size()) - 1; g >= nivel; --g) {
            grupoAbierto[g] = false;
            imprimir(informe->grupos[g].pie, ultimaFila);
        }
    }

    // Headers of the groups from `nivel` in, for the group starting at the row; kept on the page
    // of the first detail line that follows them.
    void abrirGrupos(int nivel, int primeraFila)
    {
        qreal necesario = informe->detalle.visible ? informe->detalle.alto : 0;
        for (int g = nivel; g < informe->grupos.size(); ++g)
            if (informe->grupos[g].encabezado.visible)
                necesario += informe->grupos[g].encabezado.alto;
        if (y + necesario > limite() + 0.001 && cuerpoEnPagina)
            nuevaPagina(primeraFila);
        for (Acumulador& a : acumuladores)
            if (a.grupo >= nivel)
                a.total = 0;
        for (int g = nivel; g < informe->grupos.size(); ++g) {
            imprimir(informe->grupos[g].encabezado, primeraFila);
            grupoAbierto[g] = true;
        }
    }

    // The outermost group whose column changes at the row; the number of groups when none does.
    int nivelDeCambio(int i) const
    {
        const int n = int(informe->grupos.size());
        if (i == 0)
            return 0;
        for (int g = 0; g < n; ++g) {
            const int c = columnaGrupo[g];
            if (c >= 0 && tabla->filas[i].value(c) != tabla->filas[i - 1].value(c))
                return g;
        }
        return n;
    }

    void procesarFila(int i)
    {
        const int nivel = nivelDeCambio(i);
        if (nivel < informe->grupos.size()) {
            if (i > 0)
                cerrarGrupos(nivel, i - 1);
            abrirGrupos(nivel, i);
        }
        for (Acumulador& a : acumuladores)
            a.total += NumeroDeValor(valor(i, a.columna));
        imprimir(informe->detalle, i);
    }

    void terminar(bool cancelado)
    {
        const int ultima = std::max(0, fila - 1);
        if (!cancelado) {
            if (total > 0)
                cerrarGrupos(0, ultima);
            imprimir(informe->pieInforme, ultima);
        }
        if (paginaAbierta)
            cerrarPagina(ultima);
        for (int p = 0; p < doc.paginas.size(); ++p)
            for (ItemPagina& it : doc.paginas[p].items)
                if (!it.plantilla.isEmpty())
                    it.texto = doc.textoDe(it, p);
        doc.completo = !cancelado;
        doc.cancelado = cancelado;
        terminada = true;
    }
};

Corrida::Corrida(std::shared_ptr<Informe> informe) : e_(std::make_unique<Estado>())
{
    e_->informe = std::move(informe);
}

Corrida::~Corrida() = default;

void Corrida::iniciar()
{
    if (e_->iniciada)
        return;
    Informe& inf = *e_->informe;
    if (!inf.dcRepo.tabla && inf.dcRepo.partes)
        e_->pendientes = inf.dcRepo.partes();
    if (e_->pendientes.isEmpty()) {
        e_->tabla = ObtenerFilas(inf.dcRepo);
    } else {
        for (const ParteDatos& p : std::as_const(e_->pendientes))
            e_->pesoTotal += std::max(1, p.peso);
        e_->leidas = QSharedPointer<TablaDatos>::create();
        e_->tabla = e_->leidas;
        // Up to the first part that brings rows: the columns and the first page come with it.
        while (e_->leidas->filas.isEmpty() && !e_->pendientes.isEmpty())
            leerParte();
    }
    if (!e_->tabla)
        e_->tabla = QSharedPointer<const TablaDatos>::create();
    e_->iniciada = true;
    e_->inicio = QDateTime::currentDateTime();
    for (const auto& gancho : inf.alIniciar)
        gancho(inf);
    e_->total = int(e_->tabla->filas.size());
    e_->doc.titulo = inf.titulo;
    e_->doc.formato = QPageLayout(inf.papel, inf.orientacion, inf.margenes, QPageLayout::Point);
    e_->resolverColumnas();
    e_->nuevaPagina(0);
    if (e_->total == 0)
        e_->terminar(false);
}

bool Corrida::avanzar(int filas)
{
    if (!e_->iniciada)
        iniciar();
    if (e_->terminada)
        return false;
    // The next part is read when the rows before it are laid out.
    if (e_->fila >= e_->total && !e_->pendientes.isEmpty())
        leerParte();
    const int hasta = std::min(e_->total, e_->fila + std::max(1, filas));
    for (; e_->fila < hasta; ++e_->fila)
        e_->procesarFila(e_->fila);
    if (e_->fila >= e_->total && e_->pendientes.isEmpty())
        e_->terminar(false);
    return !e_->terminada;
}

void Corrida::leerParte()
{
    const ParteDatos parte = e_->pendientes.takeFirst();
    try {
        LeerParte(e_->informe->dcRepo.cadenaConexion, parte, *e_->leidas);
    } catch (...) {
        // Read again on the next try.
        e_->pendientes.prepend(parte);
        throw;
    }
    e_->pesoLeido += std::max(1, parte.peso);
    e_->total = int(e_->leidas->filas.size());
}

void Corrida::leerTodo()
{
    if (!e_->iniciada)
        iniciar();
    while (!e_->pendientes.isEmpty())
        leerParte();
}

void Corrida::completar()
{
    while (avanzar(1000)) {
    }
}

void Corrida::cancelar()
{
    if (e_->iniciada && !e_->terminada)
        e_->terminar(true);
}

bool Corrida::terminada() const { return e_->terminada; }
int Corrida::filasHechas() const { return e_->fila; }
int Corrida::filasTotales() const
{
    if (e_->pendientes.isEmpty() || e_->pesoLeido == 0)
        return e_->total;
    // Rows still to be read: as many per share as those read so far.
    return std::max(e_->total + 1, int(qint64(e_->total) * e_->pesoTotal / e_->pesoLeido));
}

int Corrida::paginasListas() const
{
    return int(e_->doc.paginas.size()) - (e_->paginaAbierta ? 1 : 0);
}

const Documento& Corrida::documento() const { return e_->doc; }
Documento& Corrida::documento() { return e_->doc; }
Informe& Corrida::informe() { return *e_->informe; }
QSharedPointer<const TablaDatos> Corrida::datos() const { return e_->tabla; }

Documento Generar(std::shared_ptr<Informe> informe)
{
    Corrida c(std::move(informe));
    c.iniciar();
    c.completar();
    return c.documento();
}

} // namespace Motor
