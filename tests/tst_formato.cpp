// Number and date formats as screens and reports write them.
#include "data/Formato.h"

#include <QLocale>
#include <QtTest>

class TstFormato : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Guatemala)); }

    void numeros_data()
    {
        QTest::addColumn<double>("valor");
        QTest::addColumn<QString>("patron");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("monto") << 1234567.891 << "##,##0.00" << "1,234,567.89";
        QTest::newRow("monto cero") << 0.0 << "##,##0.00" << "0.00";
        QTest::newRow("monto negativo") << -1500.5 << "##,##0.00" << "-1,500.50";
        QTest::newRow("medio centavo sube") << 1.005 << "##,##0.00" << "1.01";
        QTest::newRow("medio centavo negativo") << -2.675 << "##,##0.00" << "-2.68";
        QTest::newRow("bajo medio centavo") << 2.6749 << "##,##0.00" << "2.67";
        QTest::newRow("acarreo") << 999.995 << "##,##0.00" << "1,000.00";
        QTest::newRow("negativo que redondea a cero") << -0.004 << "##,##0.00" << "0.00";
        QTest::newRow("monto pequeno") << 0.5 << "##,##0.00" << "0.50";
        QTest::newRow("tasa") << 7.5 << "##,##0.00000" << "7.50000";
        QTest::newRow("tasa redondeo") << 7.654325 << "##,##0.00000" << "7.65433";
        QTest::newRow("entero") << 1234.5 << "##,##0" << "1,235";
        QTest::newRow("entero negativo medio") << -2.5 << "##,##0" << "-3";
        QTest::newRow("reporte") << 98765.4 << "#,##0.00" << "98,765.40";
        QTest::newRow("opcionales") << 1234.5 << "#,###.##" << "1,234.5";
        QTest::newRow("opcionales enteros") << 1234.0 << "#,###.##" << "1,234";
        QTest::newRow("opcionales fraccion") << 0.25 << "#,###.##" << ".25";
        QTest::newRow("opcionales cero") << 0.0 << "#,###.##" << "";
        QTest::newRow("miles sin decimales") << 1234567.0 << "#,###" << "1,234,567";
        QTest::newRow("miles cero") << 0.0 << "#,###" << "";
        QTest::newRow("grande") << 123456789012.34 << "##,##0.00" << "123,456,789,012.34";
    }
    void numeros()
    {
        QFETCH(double, valor);
        QFETCH(QString, patron);
        QFETCH(QString, esperado);
        QCOMPARE(Formato(valor, patron), esperado);
    }

    void fechas_data()
    {
        QTest::addColumn<QDateTime>("valor");
        QTest::addColumn<QString>("patron");
        QTest::addColumn<QString>("esperado");
        const QDateTime tarde(QDate(2024, 3, 5), QTime(15, 7, 9));
        const QDateTime medianoche(QDate(2024, 12, 31), QTime(0, 0, 0));
        const QDateTime mediodia(QDate(2024, 9, 1), QTime(12, 30, 0));
        const QString am = QLocale().amText();
        const QString pm = QLocale().pmText();
        QTest::newRow("dd-MMM-yyyy") << tarde << "dd-MMM-yyyy" << "05-mar-2024";
        QTest::newRow("dd-mmm-yy") << tarde << "dd-mmm-yy" << "05-mar-24";
        QTest::newRow("dd-mmm-yyyy") << mediodia << "dd-mmm-yyyy" << "01-sep-2024";
        QTest::newRow("diciembre") << medianoche << "dd-MMM-yyyy" << "31-dic-2024";
        QTest::newRow("hora tarde") << tarde << "dd-MMM-yyyy HH:MM:SS AMPM" << "05-mar-2024 03:07:09 " + pm;
        QTest::newRow("12 AM") << medianoche << "dd-MMM-yyyy HH:MM:SS AMPM" << "31-dic-2024 12:00:00 " + am;
        QTest::newRow("12 PM") << mediodia << "dd-MMM-yyyy HH:MM:SS AMPM" << "01-sep-2024 12:30:00 " + pm;
        QTest::newRow("24 horas") << tarde << "dd-MMM-yyyy   HH:MM:SS" << "05-mar-2024   15:07:09";
        QTest::newRow("24 horas medianoche") << medianoche << "dd-MMM-yyyy   HH:MM:SS" << "31-dic-2024   00:00:00";
        QTest::newRow("DD-MM-YYYY") << tarde << "DD-MM-YYYY" << "05-03-2024";
        QTest::newRow("DD-MM-yyyy") << tarde << "DD-MM-yyyy" << "05-03-2024";
        QTest::newRow("dd-mm-yyyy") << tarde << "dd-mm-yyyy" << "05-03-2024";
        QTest::newRow("dd/mm/yyyy") << tarde << "dd/mm/yyyy" << "05/03/2024";
        QTest::newRow("yyyy-MM-dd") << tarde << "yyyy-MM-dd" << "2024-03-05";
        QTest::newRow("fecha corta") << tarde << "Short Date" << "05/03/2024";
    }
    void fechas()
    {
        QFETCH(QDateTime, valor);
        QFETCH(QString, patron);
        QFETCH(QString, esperado);
        QCOMPARE(Formato(valor, patron), esperado);
    }

    void mesesSiguenElIdioma()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(Formato(QDate(2024, 9, 1), QStringLiteral("dd-MMM-yyyy")), QStringLiteral("01-Sep-2024"));
        QCOMPARE(Formato(QDateTime(QDate(2024, 9, 1), QTime(0, 5)), QStringLiteral("HH:MM AMPM")), QStringLiteral("12:05 AM"));
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Guatemala));
        QStringList meses;
        for (int m = 1; m <= 12; ++m)
            meses << AbreviaturaMes(m);
        QCOMPARE(meses.join(' '), QStringLiteral("ene feb mar abr may jun jul ago sep oct nov dic"));
    }

    void variantes()
    {
        QCOMPARE(Formato(QVariant(), QStringLiteral("##,##0.00")), QString());
        QCOMPARE(Formato(QVariant(QStringLiteral("1500.5")), QStringLiteral("##,##0.00")), QStringLiteral("1,500.50"));
        QCOMPARE(Formato(QVariant(QDate(2025, 5, 6)), QStringLiteral("dd-MMM-yyyy")), QStringLiteral("06-may-2025"));
        QCOMPARE(Formato(QVariant(42), QStringLiteral("##,##0")), QStringLiteral("42"));
    }

    // A format read once writes every value as Formato does, also many values in turn and the
    // same value again, as a grid column writes its rows.
    void preparado_data()
    {
        QTest::addColumn<QString>("patron");
        for (const char* p : {"##,##0.00", "#,###.##", "##,##0", "00.000", "Q #,##0.00 neto", "dd-MMM-yyyy",
                              "dd-MMM-yyyy HH:MM:SS AMPM", "mmmm d, yy h:n:s am/pm", "Short Date", "sin cifras", ""})
            QTest::newRow(p) << QString::fromLatin1(p);
    }
    void preparado()
    {
        QFETCH(QString, patron);
        const QList<QVariant> valores{
            1234567.891, -1500.5, 0.0, -0.0, 1.005, 999.995, -0.004, 1e20, 5e-324, qQNaN(), 42, qlonglong(-7), true,
            QStringLiteral("1500.5"), QStringLiteral(" -2.675 "), QStringLiteral("abc"), QStringLiteral("2024-03-05T15:07:09"),
            QDate(2024, 3, 5), QDate(2024, 12, 31), QDate(2024, 3, 5), QDate(), QDateTime(QDate(2024, 3, 5), QTime(15, 7, 9)),
            QDateTime(QDate(2024, 9, 1), QTime(0, 5)), QDateTime(QDate(2024, 9, 1), QTime(12, 30)), QVariant(),
            QVariant(QMetaType(QMetaType::QString))};
        const FormatoPreparado f(patron);
        QCOMPARE(f.patron(), patron);
        for (int vuelta = 0; vuelta < 2; ++vuelta) {
            for (const QVariant& v : valores) {
                QCOMPARE(f.texto(v), Formato(v, patron));
                if (v.typeId() == QMetaType::Double)
                    QCOMPARE(f.texto(v.toDouble()), Formato(v.toDouble(), patron));
                if (v.typeId() == QMetaType::QDate)
                    QCOMPARE(f.texto(v.toDate()), Formato(v.toDate(), patron));
                if (v.typeId() == QMetaType::QDateTime)
                    QCOMPARE(f.texto(v.toDateTime()), Formato(v.toDateTime(), patron));
            }
        }
    }

    void fechaDeTexto_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QDate>("esperada");
        QTest::newRow("valida") << "05-03-2024" << QDate(2024, 3, 5);
        QTest::newRow("con barras") << "29/02/2024" << QDate(2024, 2, 29);
        QTest::newRow("31 de febrero") << "31-02-2024" << QDate();
        QTest::newRow("29 feb no bisiesto") << "29-02-2023" << QDate();
        QTest::newRow("mes 13") << "01-13-2024" << QDate();
        QTest::newRow("mascara vacia") << "__-__-____" << QDate();
        QTest::newRow("incompleta") << "05-03-20__" << QDate();
        QTest::newRow("vacia") << "" << QDate();
    }
    void fechaDeTexto()
    {
        QFETCH(QString, texto);
        QFETCH(QDate, esperada);
        QCOMPARE(FechaDeTexto(texto), esperada);
    }

    void numeroPlano_data()
    {
        QTest::addColumn<double>("valor");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("decimal") << 1500.5 << "1500.5";
        QTest::newRow("entero") << 12.0 << "12";
        QTest::newRow("negativo") << -3.0 << "-3";
        QTest::newRow("centavos") << 0.1 + 0.2 << "0.3";
        QTest::newRow("producto de tasa") << 100 * 7.6 << "760";
        QTest::newRow("quince cifras") << 1234567890.12345 << "1234567890.12345";
        QTest::newRow("grande sin exponente") << 1e20 << "100000000000000000000";
        QTest::newRow("pequeno sin exponente") << 0.000001 << "0.000001";
        QTest::newRow("menos cero") << -0.0 << "0";
    }
    void numeroPlano()
    {
        QFETCH(double, valor);
        QFETCH(QString, esperado);
        QCOMPARE(NumeroPlano(valor), esperado);
    }
};

QTEST_MAIN(TstFormato)
#include "tst_formato.moc"
