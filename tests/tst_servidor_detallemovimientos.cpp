// The movement detail on the company server: the transaction types to pick from, and the active
// documents of one type in a date range with what has been applied on them, alone or with one
// line per application.
#include "ServidorPrueba.h"

#include "server/Sesion.h"

#include <QTest>

namespace {

// Invoices (FA) and receipts (RC) of March 2024. RC-1 750.25 paid 500.10 of FA-1 and 200.15 of
// FA-2 and keeps 50.00 unapplied; RC-2 paid the remaining 50.00 of FA-2. FA-7 (dated before FA-2
// though numbered after it) and FA-4 (the last day of the month) have nothing applied. Around
// them what the detail leaves out: a voided invoice and a voided receipt, an invoice on the day
// before the month and one on the day after.
const char* const Empresa =
    "INSERT INTO CXC_DOCUMENTOS (CXC_Transaccion, Numero, Tipo, IdCliente, Fecha, Vence, IdMoneda, Valor, Saldo, Descripcion, "
    "Estado, FechaCrea) VALUES "
    "('FA', 1, 'C', '00012', '2024-03-01', '2024-03-31', 'GTQ', 800.10, 300.00, 'Venta de mostrador', 'A', '2024-03-01 09:00:00'),"
    "('FA', 2, 'C', '00012', '2024-03-05', '2024-04-04', 'GTQ', 250.15, 0, 'Venta ruta 4', 'A', '2024-03-05 09:00:00'),"
    "('FA', 3, 'C', '00012', '2024-03-10', '2024-04-09', 'GTQ', 99, 99, 'Anulada', 'N', '2024-03-10 09:00:00'),"
    "('FA', 4, 'C', '00345', '2024-03-31', '2024-04-30', 'USD', 0.30, 0.30, '', 'A', '2024-03-31 09:00:00'),"
    "('FA', 5, 'C', '00012', '2024-02-29', '2024-03-29', 'GTQ', 10, 10, '', 'A', '2024-02-29 09:00:00'),"
    "('FA', 6, 'C', '00012', '2024-04-01', '2024-05-01', 'GTQ', 20, 20, '', 'A', '2024-04-01 09:00:00'),"
    "('FA', 7, 'C', '00345', '2024-03-02', '2024-04-01', 'GTQ', 15, 15, 'Venta credito', 'A', '2024-03-02 09:00:00'),"
    "('RC', 1, 'A', '00012', '2024-03-05', '2024-03-05', 'GTQ', 750.25, 50.00, 'Pago facturas', 'A', '2024-03-05 10:00:00'),"
    "('RC', 2, 'A', '00012', '2024-03-20', '2024-03-20', 'GTQ', 50, 0, 'Pago saldo', 'A', '2024-03-20 10:00:00'),"
    "('RC', 3, 'A', '00012', '2024-03-06', '2024-03-06', 'GTQ', 40, 0, 'Revertido', 'N', '2024-03-06 10:00:00');"
    "INSERT INTO CXC_ABONOS (CXC_Transaccion, Numero, CXC_Transaccion_Abo, Numero_Abo, Valor, Fecha, FechaCrea) VALUES "
    "('RC', 1, 'FA', 1, 500.10, '2024-03-05', '2024-03-05 10:00:00'),"
    "('RC', 1, 'FA', 2, 200.15, '2024-03-05', '2024-03-05 10:01:00'),"
    "('RC', 2, 'FA', 2, 50, '2024-03-20', '2024-03-20 10:00:00');";
const char* const Sistema =
    "INSERT INTO CLIENTES (CODIGO, NOMBRE, NIT) VALUES ('00012', 'TIENDA LA ESQUINA', '0012345-6'), "
    "('00345', 'ABARROTERIA EL SOL', '98765-K');"
    "INSERT INTO CXC_TRANSACCIONES (CODIGO, DESCRIPCION, Tipo, IdMoneda) VALUES ('RC', 'RECIBO DE CAJA', 'A', 'GTQ'), "
    "('FA', 'FACTURA', 'C', 'GTQ'), ('NC', 'NOTA DE CREDITO', 'A', 'GTQ');";

QString Comando(const QString& transaccion, const QString& desde, const QString& hasta, int detalle)
{
    return QStringLiteral("Exec zevRepCxCDetalleMov @Opcion=2 ,@fInicial='%1',@fFinal='%2',@Transaccion='%3',@Detalle=%4")
        .arg(desde, hasta, transaccion)
        .arg(detalle);
}

} // namespace

class TstServidorDetalleMovimientos : public QObject {
    Q_OBJECT
    std::unique_ptr<ServidorPrueba> srv;
    std::unique_ptr<servidor::Sesion> s;

    static QString monto(const servidor::Tabla& t, int fila, const char* columna)
    {
        const QVariant v = t.valor(fila, QString::fromLatin1(columna));
        return v.isValid() && !v.isNull() ? QString::number(v.toDouble(), 'f', 2) : QStringLiteral("-");
    }
    // Each line as "type-number|client|value|applied|balance", and with the detail
    // "|other type-number|date|amount" ("-|-|-" for a line without application).
    static QStringList lineas(const servidor::Tabla& t)
    {
        const bool detalle = t.columnas.size() > 12;
        QStringList r;
        for (int i = 0; i < t.filas.size(); ++i) {
            QString l = QStringLiteral("%1-%2|%3|%4|%5|%6")
                            .arg(t.valor(i, QStringLiteral("Transaccion")).toString(), t.valor(i, QStringLiteral("Numero")).toString(),
                                 t.valor(i, QStringLiteral("Cliente")).toString(), monto(t, i, "Valor"), monto(t, i, "Abonado"),
                                 monto(t, i, "Saldo"));
            if (detalle) {
                const QVariant doc = t.valor(i, QStringLiteral("DocTransaccion"));
                const QVariant fecha = t.valor(i, QStringLiteral("DocFecha"));
                l += QStringLiteral("|%1|%2|%3")
                         .arg(doc.isValid() ? doc.toString() + QLatin1Char('-') + t.valor(i, QStringLiteral("DocNumero")).toString()
                                            : QStringLiteral("-"),
                              fecha.isValid() ? fecha.toDateTime().date().toString(Qt::ISODate) : QStringLiteral("-"),
                              monto(t, i, "ValorAbono"));
            }
            r << l;
        }
        return r;
    }

private slots:
    void init()
    {
        srv = std::make_unique<ServidorPrueba>();
        srv->empresa(QString::fromUtf8(Empresa));
        srv->sistema(QString::fromUtf8(Sistema));
        s = std::make_unique<servidor::Sesion>(srv->carpeta(), servidor::Catalogo::Empresa);
    }
    void cleanup()
    {
        s.reset();
        srv.reset();
    }

    // Every transaction type, by its description.
    void transacciones()
    {
        const servidor::Tabla t = s->ejecutar(QStringLiteral("Exec zevRepCxCDetalleMov @Opcion=1"));
        QCOMPARE(t.columnas, (QStringList{"Descripcion", "Codigo"}));
        QStringList filas;
        for (int i = 0; i < t.filas.size(); ++i)
            filas << t.valor(i, QStringLiteral("Descripcion")).toString() + QLatin1Char(';') + t.valor(i, QStringLiteral("Codigo")).toString();
        QCOMPARE(filas, (QStringList{"FACTURA;FA", "NOTA DE CREDITO;NC", "RECIBO DE CAJA;RC"}));
    }

    // The month's invoices and receipts, alone and with their applications: by date then number,
    // the voided ones and those outside the month left out, what was applied to the cent.
    void movimientos_data()
    {
        QTest::addColumn<QString>("transaccion");
        QTest::addColumn<int>("detalle");
        QTest::addColumn<QStringList>("esperado");
        QTest::newRow("facturas") << "FA" << 0
                                  << QStringList{"FA-1|00012|800.10|500.10|300.00", "FA-7|00345|15.00|0.00|15.00",
                                                 "FA-2|00012|250.15|250.15|0.00", "FA-4|00345|0.30|0.00|0.30"};
        QTest::newRow("facturas con abonos")
            << "FA" << 1
            << QStringList{"FA-1|00012|800.10|500.10|300.00|RC-1|2024-03-05|500.10", "FA-7|00345|15.00|0.00|15.00|-|-|-",
                           "FA-2|00012|250.15|250.15|0.00|RC-1|2024-03-05|200.15", "FA-2|00012|250.15|250.15|0.00|RC-2|2024-03-20|50.00",
                           "FA-4|00345|0.30|0.00|0.30|-|-|-"};
        QTest::newRow("recibos") << "RC" << 0 << QStringList{"RC-1|00012|750.25|700.25|50.00", "RC-2|00012|50.00|50.00|0.00"};
        QTest::newRow("recibos con abonos")
            << "RC" << 1
            << QStringList{"RC-1|00012|750.25|700.25|50.00|FA-1|2024-03-05|500.10", "RC-1|00012|750.25|700.25|50.00|FA-2|2024-03-05|200.15",
                           "RC-2|00012|50.00|50.00|0.00|FA-2|2024-03-20|50.00"};
        QTest::newRow("tipo sin documentos") << "NC" << 1 << QStringList{};
    }
    void movimientos()
    {
        QFETCH(QString, transaccion);
        QFETCH(int, detalle);
        QFETCH(QStringList, esperado);
        const servidor::Tabla t = s->ejecutar(Comando(transaccion, QStringLiteral("2024-03-01"), QStringLiteral("2024-03-31"), detalle));
        QStringList columnas{"Cliente", "Nombre", "Transaccion", "Numero", "Fecha", "Vence", "Moneda", "NIT", "Descripcion", "Valor", "Abonado", "Saldo"};
        if (detalle)
            columnas << QStringList{"DocTransaccion", "DocNumero", "DocFecha", "ValorAbono"};
        QCOMPARE(t.columnas, columnas);
        QCOMPARE(lineas(t), esperado);

        // The applications listed for a document add up to what it shows as applied.
        if (detalle) {
            QHash<QString, double> sumas, abonados;
            for (int i = 0; i < t.filas.size(); ++i) {
                const QString doc = t.valor(i, QStringLiteral("Transaccion")).toString() + t.valor(i, QStringLiteral("Numero")).toString();
                sumas[doc] += t.valor(i, QStringLiteral("ValorAbono")).toDouble();
                abonados[doc] = t.valor(i, QStringLiteral("Abonado")).toDouble();
            }
            for (auto it = abonados.cbegin(); it != abonados.cend(); ++it)
                QCOMPARE(qRound64(sumas.value(it.key()) * 100), qRound64(it.value() * 100));
        }
    }

    // What a line carries besides the amounts: the client's code with its zeros, name and NIT as
    // text, the dates, the currency and the document's description.
    void datosDeLaLinea()
    {
        const servidor::Tabla t = s->ejecutar(Comando(QStringLiteral("FA"), QStringLiteral("2024-03-01"), QStringLiteral("2024-03-31"), 0));
        QCOMPARE(t.valor(0, QStringLiteral("Cliente")).typeId(), QMetaType::QString);
        QCOMPARE(t.valor(0, QStringLiteral("Cliente")).toString(), QStringLiteral("00012"));
        QCOMPARE(t.valor(0, QStringLiteral("Nombre")).toString(), QStringLiteral("TIENDA LA ESQUINA"));
        QCOMPARE(t.valor(0, QStringLiteral("NIT")).typeId(), QMetaType::QString);
        QCOMPARE(t.valor(0, QStringLiteral("NIT")).toString(), QStringLiteral("0012345-6"));
        QCOMPARE(t.valor(0, QStringLiteral("Numero")).toLongLong(), 1);
        QCOMPARE(t.valor(0, QStringLiteral("Fecha")).toDateTime().date(), QDate(2024, 3, 1));
        QCOMPARE(t.valor(0, QStringLiteral("Vence")).toDateTime().date(), QDate(2024, 3, 31));
        QCOMPARE(t.valor(0, QStringLiteral("Moneda")).toString(), QStringLiteral("GTQ"));
        QCOMPARE(t.valor(0, QStringLiteral("Descripcion")).toString(), QStringLiteral("Venta de mostrador"));
        QCOMPARE(t.valor(3, QStringLiteral("Moneda")).toString(), QStringLiteral("USD"));
        QCOMPARE(t.valor(3, QStringLiteral("NIT")).toString(), QStringLiteral("98765-K"));
    }

    // Both ends of the range are in it; a range backwards lists nothing.
    void rangos_data()
    {
        QTest::addColumn<QString>("desde");
        QTest::addColumn<QString>("hasta");
        QTest::addColumn<QStringList>("numeros");
        QTest::newRow("primer dia") << "2024-03-01" << "2024-03-01" << QStringList{"1"};
        QTest::newRow("ultimo dia") << "2024-03-31" << "2024-03-31" << QStringList{"4"};
        QTest::newRow("dia siguiente al primero") << "2024-03-02" << "2024-03-30" << QStringList{"7", "2"};
        QTest::newRow("hasta el mes siguiente") << "2024-02-29" << "2024-04-01" << QStringList{"5", "1", "7", "2", "4", "6"};
        QTest::newRow("al reves") << "2024-03-31" << "2024-03-01" << QStringList{};
    }
    void rangos()
    {
        QFETCH(QString, desde);
        QFETCH(QString, hasta);
        QFETCH(QStringList, numeros);
        for (int detalle : {0, 1}) {
            const servidor::Tabla t = s->ejecutar(Comando(QStringLiteral("FA"), desde, hasta, detalle));
            QStringList r;
            for (int i = 0; i < t.filas.size(); ++i)
                r << t.valor(i, QStringLiteral("Numero")).toString();
            r.removeDuplicates();
            QCOMPARE(r, numeros);
        }
    }
};

QTEST_MAIN(TstServidorDetalleMovimientos)
#include "tst_servidor_detallemovimientos.moc"
