/*
 * Defines the printed cash receipt as one Motor report. The page header holds the company block on
 * the left and the receipt block on the right. Below them come a caption and value row for the
 * client, a title, and the captions of the applied-documents table between two rules. The detail
 * band then prints one line per applied document in the same columns. Margins are set on each run
 * and the page footer takes no height.
 */
#include "layouts/arReciboDozezazezi.h"

#include "layouts/motor/Informe.h"

std::shared_ptr<Motor::Informe> arReciboDozezazezi()
{
    auto informe = std::make_shared<Motor::Informe>(QStringLiteral("arReciboDozezazezi"), QStringLiteral("Recibo de Caja"));
    informe->alIniciar.append([](Motor::Informe& i) {
        // Half an inch at the top, a quarter inch on the other sides.
        i.margenes = QMarginsF(18, 36, 18, 18);
    });

    Motor::Banda& cabecera = informe->encabezadoPagina;
    // The 182-point header stacks the company and receipt blocks, the client captions at 99 with
    // values at 112.5, the title at 144, and the table captions at 166.5 between rules at 163 and
    // 181.
    cabecera.alto = 182;
    cabecera.imagen(QStringLiteral("LogCorp"), QRectF(0, 0, 76.5, 76.5));
    Motor::Elemento& nombre = cabecera.campo(QStringLiteral("NomCorp"), QRectF(81, 0, 310.5, 13.5));
    nombre.negrita = true;
    nombre.tamano = 10;
    cabecera.campo(QStringLiteral("NomCorp"), QRectF(81, 13.5, 310.5, 13.5));
    cabecera.etiqueta(QStringLiteral("lGiro"), QRectF(81, 27, 310.5, 9),
                      QStringLiteral("Distribucion y venta de productos de consumo")).tamano = 7;
    const char* empresa[] = {"Nit2", "Dir1", "Dir2", "Tel", "Web"};
    // The five company lines sit 9 points apart: 45, 54, 63, 72 and 81; the last ends at 90,
    // before the client captions at 99.
    for (int i = 0; i < 5; ++i)
        cabecera.campo(QString::fromLatin1(empresa[i]), QRectF(81, 45 + i * 9, 310.5, 9)).tamano = 7;

    Motor::Elemento& titulo = cabecera.etiqueta(QStringLiteral("lTitulo"), QRectF(400.5, 0, 139.5, 13.5), QStringLiteral("RECIBO"));
    titulo.negrita = true;
    titulo.tamano = 12;
    titulo.alineacion = Qt::AlignCenter;
    const char* captions[] = {"CODIGO:", "SERIE", "NUMERO", "FECHA", "USUARIO"};
    const char* valores[] = {"CCTran", "CCSerie", "CCNumero", "Fecha", "Usuario"};
    // The receipt rows run 13.5 points apart from 27 to 81. Their captions are 40.5 wide from 396,
    // and the values start at 436.5, just after the captions.
    for (int i = 0; i < 5; ++i) {
        const qreal arriba = 27 + i * 13.5;
        Motor::Elemento& caption = cabecera.etiqueta(QStringLiteral("lRecibo%1").arg(i), QRectF(396, arriba, 40.5, 13.5),
                                                     QString::fromLatin1(captions[i]));
        caption.negrita = true;
        caption.tamano = 7;
        // Only row 3, FECHA, gets a date format; the other values print unformatted.
        cabecera.campo(QString::fromLatin1(valores[i]), QRectF(436.5, arriba, 139.5, 13.5),
                       i == 3 ? QStringLiteral("dd-mmm-yyyy") : QString());
    }

    // Each column starts where the previous one ends: 0+45=45, 45+63=108, 108+306=414 and
    // 414+63=477. The last column ends at 477+99=576.
    const qreal izquierdas[] = {0, 45, 108, 414, 477};
    const qreal anchos[] = {45, 63, 306, 63, 99};
    const char* titulosCliente[] = {"CODIGO", "NIT", "CLIENTE", "MONEDA", "VALOR"};
    const char* camposCliente[] = {"IDCLIENTE", "NIT", "CLIENTE", "MONEDA", "VALOR"};
    for (int i = 0; i < 5; ++i) {
        Motor::Elemento& columna = cabecera.etiqueta(QStringLiteral("lCliente%1").arg(i), QRectF(izquierdas[i], 99, anchos[i], 13.5),
                                                    QString::fromLatin1(titulosCliente[i]));
        columna.negrita = true;
        // The amount column is right-aligned in both its caption and its value, so they line up.
        if (i == 4)
            columna.alineacion = Qt::AlignRight | Qt::AlignVCenter;
        Motor::Elemento& campo = cabecera.campo(QString::fromLatin1(camposCliente[i]), QRectF(izquierdas[i], 112.5, anchos[i], 13.5),
                                                i == 4 ? QStringLiteral("#,##0.00") : QString());
        if (i == 4)
            campo.alineacion = Qt::AlignRight | Qt::AlignVCenter;
    }
    Motor::Elemento& abonados = cabecera.etiqueta(QStringLiteral("lAbonados"), QRectF(0, 144, 540, 13.5),
                                                  QStringLiteral("DOCUMENTOS ABONADOS"));
    abonados.negrita = true;
    abonados.alineacion = Qt::AlignCenter;
    // Both rules are 576 points long, ending where the last column ends.
    cabecera.linea(QRectF(0, 163, 576, 0));
    cabecera.linea(QRectF(0, 181, 576, 0));

    // The table columns are also contiguous: 45, 216, 261, 306, 391.5 and 477, each the previous
    // start plus its width. They end at 576, like the client row.
    const qreal columnas[] = {0, 45, 216, 261, 306, 391.5, 477};
    const qreal anchosTabla[] = {45, 171, 45, 45, 85.5, 85.5, 99};
    const char* titulosTabla[] = {"CODIGO", "DESCRIPCION", "SERIE", "NUMERO", "SERIE DTE", "NUMERO DTE", "ABONO"};
    const char* camposTabla[] = {"CCTranAbo", "CCTranAboDescripcion", "CCTranAboSerie", "CCTranAboNumero",
                                 "FelSerie", "FelNumero", "Abono"};
    Motor::Banda& detalle = informe->detalle;
    detalle.alto = 13.5;
    // Captions go in the page header at 166.5, between the two rules, and the detail fields use
    // the same left edges and widths so values sit under their captions.
    for (int i = 0; i < 7; ++i) {
        Motor::Elemento& t = cabecera.etiqueta(QStringLiteral("lTabla%1").arg(i), QRectF(columnas[i], 166.5, anchosTabla[i], 13.5),
                                               QString::fromLatin1(titulosTabla[i]));
        t.negrita = true;
        Motor::Elemento& c = detalle.campo(QString::fromLatin1(camposTabla[i]), QRectF(columnas[i], 0, anchosTabla[i], 13.5),
                                           i == 6 ? QStringLiteral("#,##0.00") : QString());
        if (i == 6) {
            t.alineacion = Qt::AlignRight | Qt::AlignVCenter;
            c.alineacion = Qt::AlignRight | Qt::AlignVCenter;
        }
    }
    // A height of 0 keeps the page footer from taking any room.
    informe->piePagina.alto = 0;
    return informe;
}
