#pragma once
// Helpers for screen tests.

#include "data/DbGateway.h"

#include <QApplication>
#include <QByteArray>
#include <QColor>
#include <QSize>
#include <QString>
#include <QWidget>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>

// While it lives, no file of the process may grow past `bytes`: a longer write fails.
class LimiteDeArchivo {
public:
    explicit LimiteDeArchivo(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &antes_);
        senal_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limite{bytes, antes_.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limite);
    }
    ~LimiteDeArchivo()
    {
        setrlimit(RLIMIT_FSIZE, &antes_);
        std::signal(SIGXFSZ, senal_);
    }

private:
    rlimit antes_{};
    void (*senal_)(int) = nullptr;
};
#endif

// Fails the running test from a helper that returns a value, where QVERIFY cannot stand.
#define FALLAR_SI_NO(condicion, texto)                                   \
    do {                                                                \
        if (!(condicion))                                               \
            QTest::qFail(qPrintable(QString(texto)), __FILE__, __LINE__); \
    } while (false)

// A picture of one colour, encoded as PNG (a stored company logo).
QByteArray ImagenPng(const QSize& tamano, const QColor& color);

// Types the text key by key into the widget, letters outside ASCII included (Ñ, á).
void Teclear(QWidget* control, const QString& texto);

// The visible top-level window of a type (the last one when there are several), or null.
template <class T>
T* VentanaVisible()
{
    T* encontrada = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* v = qobject_cast<T*>(w); v && v->isVisible())
            encontrada = v;
    return encontrada;
}

// The text of a PDF (pdftotext -layout), the clock of its footers (the second it was laid out)
// left out.
QString TextoPdf(const QString& pdf);

// Closes and deletes every top-level window the test left (windows owned by another are
// deleted with their owner).
void CerrarVentanas();

// The text of the database failure `f` ends in, or empty when it runs through.
template <typename F>
QString ErrorDe(F f)
{
    try {
        f();
    } catch (const ErrorBD& e) {
        return e.texto();
    }
    return QString();
}
