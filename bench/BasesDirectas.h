#pragma once
// The baselines the benchmarks of reports and workbooks measure against: the pages of a laid-out
// report painted straight into a PDF with QPainter, and cells already typed written straight
// with libxlsxwriter in constant-memory mode.

#include "data/HojaCalculo.h"
#include "layouts/motor/Documento.h"
#include "layouts/motor/Pintor.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QFont>
#include <QHash>
#include <QPainter>
#include <QPdfWriter>
#include <QVector>
#include <xlsxwriter.h>

// Every item of the pages painted straight into a PDF, texts in their own size and weight (not
// aligned nor wrapped: where the engine measures, the baseline does not); drawing items by their
// own routine.
inline void PintarDirecto(const Motor::Documento& d, const QString& ruta)
{
    using Motor::ItemPagina;
    QPdfWriter pdf(ruta);
    pdf.setResolution(720);
    pdf.setPageLayout(QPageLayout(d.formato.pageSize(), d.formato.orientation(), QMarginsF()));
    QPainter p(&pdf);
    const qreal k = pdf.resolution() / 72.0;
    p.scale(k, k);
    // Each text in its size and weight, as the page shows it: the same fonts go into the file.
    QHash<qint64, QFont> fuentes;
    qint64 actual = -1;
    for (int i = 0; i < d.paginas.size(); ++i) {
        if (i > 0)
            pdf.newPage();
        for (const ItemPagina& it : d.paginas[i].items) {
            if (it.tipo == ItemPagina::Tipo::Fondo)
                p.fillRect(it.caja, it.color);
            else if (it.tipo == ItemPagina::Tipo::Linea)
                p.drawLine(it.caja.topLeft(), it.caja.bottomRight());
            else if (it.tipo == ItemPagina::Tipo::Imagen)
                p.drawImage(it.caja, d.imagenes[it.imagen]);
            else if (it.tipo == ItemPagina::Tipo::Dibujo) {
                p.save();
                d.dibujos[it.dibujo](p, it.caja);
                p.restore();
            } else {
                const qint64 clave = qint64(it.tamano * 100) * 2 + (it.negrita ? 1 : 0);
                if (clave != actual) {
                    auto f = fuentes.find(clave);
                    if (f == fuentes.end())
                        f = fuentes.insert(clave, Motor::FuenteInforme(&pdf, it.tamano, it.negrita));
                    p.setFont(*f);
                    actual = clave;
                }
                p.drawText(it.caja.bottomLeft() - QPointF(0, 2), it.texto);
            }
        }
    }
}

struct CeldaDirecta {
    bool numero = false;
    double valor = 0;
    QByteArray texto;
};

// The cells as the baseline writes them: already typed, texts already in UTF-8.
inline QVector<QVector<CeldaDirecta>> CeldasFinales(const TablaHoja& t)
{
    QVector<QVector<CeldaDirecta>> celdas;
    celdas.reserve(t.filas.size());
    for (const auto& fila : t.filas) {
        QVector<CeldaDirecta> f;
        f.reserve(fila.size());
        for (const QVariant& v : fila) {
            CeldaDirecta x;
            double n = 0;
            const QString s = v.toString();
            if (NumeroDeTexto(s, n))
                x.numero = true, x.valor = n;
            else
                x.texto = s.toUtf8();
            f << x;
        }
        celdas << f;
    }
    return celdas;
}

// The same final cells written straight with libxlsxwriter in constant memory; the time taken.
inline qint64 EscribirDirecto(const TablaHoja& t, const QVector<QVector<CeldaDirecta>>& celdas, const QString& ruta)
{
    QElapsedTimer reloj;
    reloj.start();
    lxw_workbook_options op{};
    op.constant_memory = LXW_TRUE;
    lxw_workbook* libro = workbook_new_opt(QFile::encodeName(ruta).constData(), &op);
    lxw_worksheet* hoja = workbook_add_worksheet(libro, nullptr);
    lxw_format* monto = workbook_add_format(libro);
    format_set_num_format(monto, "##,##0.00");
    for (int c = 0; c < t.encabezados.size(); ++c)
        worksheet_write_string(hoja, 0, lxw_col_t(c), t.encabezados[c].toUtf8().constData(), nullptr);
    for (int f = 0; f < celdas.size(); ++f)
        for (int c = 0; c < celdas[f].size(); ++c) {
            const CeldaDirecta& x = celdas[f][c];
            if (x.numero)
                worksheet_write_number(hoja, lxw_row_t(f + 1), lxw_col_t(c), x.valor, monto);
            else if (!x.texto.isEmpty())
                worksheet_write_string(hoja, lxw_row_t(f + 1), lxw_col_t(c), x.texto.constData(), nullptr);
        }
    workbook_close(libro);
    return reloj.elapsed();
}
