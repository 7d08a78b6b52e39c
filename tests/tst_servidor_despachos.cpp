// Dispatches on the company server, as the liquidation screens read them: the distribution
// centres, a centre's dispatches newest first, and the documents a dispatch carried with their
// form of payment, including what the ledger or the catalogs no longer have.
#include "ServidorPrueba.h"

#include "server/Sesion.h"

#include <QDateTime>
#include <QTest>

namespace {

// A value as the rows below write it: dates as yyyy-MM-dd, Null as "NULL".
QString Texto(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return QStringLiteral("NULL");
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd"));
    return v.toString();
}

} // namespace

class TstServidorDespachos : public QObject {
    Q_OBJECT
    std::unique_ptr<ServidorPrueba> srv;
    std::unique_ptr<servidor::Sesion> s;

    // The answer's columns, then one line per row with its values joined by "|".
    QStringList respuesta(const QString& comando)
    {
        const servidor::Tabla t = s->ejecutar(comando);
        QStringList r{t.columnas.join(QLatin1Char('|'))};
        for (const auto& fila : t.filas) {
            QStringList valores;
            for (const QVariant& v : fila)
                valores << Texto(v);
            r << valores.join(QLatin1Char('|'));
        }
        return r;
    }

private slots:
    // Centres 1 "Occidente" and 2 "Central"; dispatches 10, 11 and 13 of centre 1 (11 and 13 on
    // the same day) and 12 of centre 2. Dispatch 11 carried FA-502 (paid on delivery), FA-501 (on
    // credit), FA-601 of a client the shared catalog lacks with a form of payment the company
    // lacks, and FA-999, which is not in the ledger; dispatch 12 carried FA-503.
    void init()
    {
        srv = std::make_unique<ServidorPrueba>();
        srv->sistema(QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOMBRE) VALUES ('00001', 'TIENDA LA ESQUINA'), ('00002', 'ABARROTERIA EL SOL')"));
        srv->empresa(QStringLiteral(
            "INSERT INTO CENTROS_DESPACHO (idCD, CentroDespacho) VALUES (1, 'Occidente'), (2, 'Central');"
            "INSERT INTO TIPOS_PAGO (IdTipoPago, TipoPago) VALUES (1, 'Contado contra entrega'), (2, 'Credito');"
            "INSERT INTO DESPACHOS (Numero, idCD, Fecha, Piloto, Vehiculo) VALUES "
            "  (10, 1, '2026-11-02', 'Mario Coc', 'Camion C-123BCD'), (11, 1, '2026-11-03', 'Oscar Tzul', 'Panel P-789JKL'),"
            "  (12, 2, '2026-11-04', 'Byron Chavez', 'Camion C-456FGH'), (13, 1, '2026-11-03', 'Hector Ramos', 'Camion C-321MNP');"
            "INSERT INTO CXC_DOCUMENTOS (CXC_Transaccion, Numero, Tipo, IdCliente, Fecha, Vence, IdMoneda, Valor, Saldo, FechaCrea) VALUES "
            "  ('FA', 501, 'C', '00001', '2026-11-01', '2026-12-01', 'GTQ', 800, 800, '2026-11-01 08:00:00'),"
            "  ('FA', 502, 'C', '00002', '2026-11-03', '2026-12-03', 'GTQ', 120, 120, '2026-11-03 08:00:00'),"
            "  ('FA', 503, 'C', '00001', '2026-11-04', '2026-12-04', 'GTQ', 50, 50, '2026-11-04 08:00:00'),"
            "  ('FA', 601, 'C', '00003', '2026-11-03', '2026-12-03', 'GTQ', 300, 300, '2026-11-03 08:00:00');"
            "INSERT INTO DESPACHOS_DOCUMENTOS (Despacho, CXC_Transaccion, Numero, IdTipoPago) VALUES "
            "  (11, 'FA', 601, 7), (11, 'FA', 999, 1), (11, 'FA', 502, 1), (11, 'FA', 501, 2), (12, 'FA', 503, 1);"));
        s = std::make_unique<servidor::Sesion>(srv->carpeta(), servidor::Catalogo::Empresa);
    }
    void cleanup()
    {
        s.reset();
        srv.reset();
    }

    // The centres by name, the command read as the screen sends it, without "Exec".
    void centros()
    {
        QCOMPARE(respuesta(QStringLiteral("zevGetDespachosCD @Opcion='05'")),
                 (QStringList{QStringLiteral("idCD|CentroDespacho"), QStringLiteral("2|Central"), QStringLiteral("1|Occidente")}));
    }

    void despachos_data()
    {
        QTest::addColumn<QString>("comando");
        QTest::addColumn<QStringList>("filas");
        const QString despachos = QStringLiteral("NUMERO|FECHA|PILOTO|VEHICULO");
        QTest::newRow("centro con varios, el mas reciente primero")
            << QStringLiteral("Exec zevGetDespachos @Opcion='01', @IdCD=1")
            << QStringList{despachos, QStringLiteral("13|2026-11-03|Hector Ramos|Camion C-321MNP"),
                           QStringLiteral("11|2026-11-03|Oscar Tzul|Panel P-789JKL"), QStringLiteral("10|2026-11-02|Mario Coc|Camion C-123BCD")};
        QTest::newRow("otro centro") << QStringLiteral("Exec zevGetDespachos @Opcion='01', @IdCD=2")
                                     << QStringList{despachos, QStringLiteral("12|2026-11-04|Byron Chavez|Camion C-456FGH")};
        QTest::newRow("centro sin despachos") << QStringLiteral("Exec zevGetDespachos @Opcion='01', @IdCD=0") << QStringList{despachos};

        const QString documentos = QStringLiteral("Serie|Numero|Fecha|Cliente|IdTipoPago|TipoPago");
        QTest::newRow("documentos por serie y numero")
            << QStringLiteral("exec zevGetDespachos @Opcion='02', @Numero=11")
            << QStringList{documentos, QStringLiteral("FA|501|2026-11-01|00001 - TIENDA LA ESQUINA|2|Credito"),
                           QStringLiteral("FA|502|2026-11-03|00002 - ABARROTERIA EL SOL|1|Contado contra entrega"),
                           QStringLiteral("FA|601|2026-11-03|00003|7|"), QStringLiteral("FA|999|NULL||1|Contado contra entrega")};
        QTest::newRow("solo los del despacho") << QStringLiteral("exec zevGetDespachos @Opcion='02', @Numero=12")
                                               << QStringList{documentos, QStringLiteral("FA|503|2026-11-04|00001 - TIENDA LA ESQUINA|1|Contado contra entrega")};
        QTest::newRow("despacho que no existe") << QStringLiteral("exec zevGetDespachos @Opcion='02', @Numero=99") << QStringList{documentos};
    }
    // A centre's dispatches, newest first (the higher number first on one day), and the documents
    // of one dispatch only; a document the ledger lacks shows without date or client, a client or
    // form of payment the catalogs lack shows by its code alone.
    void despachos()
    {
        QFETCH(QString, comando);
        QFETCH(QStringList, filas);
        QCOMPARE(respuesta(comando), filas);
    }
};

QTEST_MAIN(TstServidorDespachos)
#include "tst_servidor_despachos.moc"
