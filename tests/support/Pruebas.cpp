#include "Pruebas.h"

#include <QtTest>

void Teclear(QWidget* control, const QString& texto)
{
    for (const QChar c : texto) {
        if (c.unicode() < 128) {
            QTest::keyClick(control, char(c.unicode()));
        } else {
            const auto tecla = static_cast<Qt::Key>(c.toUpper().unicode());
            QTest::sendKeyEvent(QTest::Press, control, tecla, QString(c), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, control, tecla, QString(c), Qt::NoModifier);
        }
    }
}
