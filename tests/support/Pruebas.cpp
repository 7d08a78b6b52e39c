/*
 * Test helpers: type text key by key, close leftover windows, make a PNG of one colour, and
 * extract a PDF's text without its clock times. TextoPdf runs the external pdftotext and marks the
 * test failed through FALLAR_SI_NO when the tool does not finish cleanly.
 */
#include "Pruebas.h"

#include <QBuffer>
#include <QImage>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

void Teclear(QWidget* control, const QString& texto)
{
    for (const QChar c : texto) {
        // ASCII goes through keyClick. Any other character is sent as press and release with the
        // key of its upper-case form and the character itself as text, so á arrives as á.
        if (c.unicode() < 128) {
            QTest::keyClick(control, char(c.unicode()));
        } else {
            const auto tecla = static_cast<Qt::Key>(c.toUpper().unicode());
            QTest::sendKeyEvent(QTest::Press, control, tecla, QString(c), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, control, tecla, QString(c), Qt::NoModifier);
        }
    }
}

void CerrarVentanas()
{
    // QPointer turns null once a window is deleted along with an earlier one that owned it, and
    // deleting null does nothing.
    QList<QPointer<QWidget>> ventanas;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (!w->parentWidget())
            ventanas << w;
    for (const QPointer<QWidget>& w : ventanas)
        delete w.data();
}

QByteArray ImagenPng(const QSize& tamano, const QColor& color)
{
    QImage imagen(tamano, QImage::Format_RGB32);
    imagen.fill(color);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    imagen.save(&buffer, "PNG");
    return png;
}

QString TextoPdf(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // Waits up to 60 seconds. A timeout or a non-zero exit marks the test failed.
    FALLAR_SI_NO(p.waitForFinished(60000) && p.exitCode() == 0, "pdftotext did not read the PDF");
    QString t = QString::fromUtf8(p.readAllStandardOutput());
    // Times such as 14:03:27 or 02:03:27 P.M. become HH:MM:SS, so two layouts of the same report
    // compare equal.
    t.replace(QRegularExpression(QStringLiteral("\\d\\d:\\d\\d:\\d\\d( [AP]\\.? ?M\\.?)?")), QStringLiteral("HH:MM:SS"));
    return t;
}
