#include "kit/Entrada.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QSet>
#include <QTabBar>
#include <QTextEdit>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleHints>
#include <QWidget>

ContratoEntrada::ContratoEntrada(QObject* padre) : QObject(padre)
{
    setObjectName(QStringLiteral("ContratoEntrada"));
    reloj_.start();
}

namespace {
// Kept in each window: the control that had the focus last.
class RecuerdoFoco : public QObject {
public:
    explicit RecuerdoFoco(QWidget* ventana) : QObject(ventana) { setObjectName(QStringLiteral("RecuerdoFoco")); }
    QPointer<QWidget> foco;
};

RecuerdoFoco* recuerdo(QWidget* ventana)
{
    return ventana->findChild<RecuerdoFoco*>(QStringLiteral("RecuerdoFoco"), Qt::FindDirectChildrenOnly);
}
} // namespace

void MoverFoco(QWidget* control, bool adelante)
{
    QKeyEvent tab(QEvent::KeyPress, adelante ? Qt::Key_Tab : Qt::Key_Backtab, adelante ? Qt::NoModifier : Qt::ShiftModifier);
    QApplication::sendEvent(control->window(), &tab);
}

void PonerMnemonicos(QWidget* ventana)
{
    if (ventana->windowType() == Qt::Popup || ventana->windowType() == Qt::ToolTip)
        return;
    // The tabs of a screen are not fields: Tab and Enter go from field to field (the screens
    // change tabs with their function keys), and a screen opens on its first field.
    for (QTabBar* pestanas : ventana->findChildren<QTabBar*>())
        if (pestanas->focusPolicy() != Qt::NoFocus)
            pestanas->setFocusPolicy(Qt::NoFocus);
    // Push buttons and the tool bar's buttons that show a caption; check boxes and options keep
    // their captions as they are.
    QList<QAbstractButton*> botones;
    for (QAbstractButton* b : ventana->findChildren<QAbstractButton*>()) {
        if (qobject_cast<QPushButton*>(b))
            botones << b;
        else if (auto* t = qobject_cast<QToolButton*>(b); t && t->toolButtonStyle() != Qt::ToolButtonIconOnly)
            botones << b;
    }
    // The letters the window's captions already claim.
    QSet<QChar> usadas;
    auto mnemonico = [](const QString& texto) -> QChar {
        for (qsizetype i = 0; i + 1 < texto.size(); ++i) {
            if (texto[i] != QLatin1Char('&'))
                continue;
            if (texto[i + 1] != QLatin1Char('&'))
                return texto[i + 1].toLower();
            ++i;
        }
        return QChar();
    };
    for (QAbstractButton* b : botones)
        if (const QChar c = mnemonico(b->text()); !c.isNull())
            usadas.insert(c);
    for (QLabel* l : ventana->findChildren<QLabel*>())
        if (l->buddy())
            if (const QChar c = mnemonico(l->text()); !c.isNull())
                usadas.insert(c);
    for (QAbstractButton* b : botones) {
        // A tool bar's button is reached with Tab as any other button.
        if (qobject_cast<QToolButton*>(b) && b->focusPolicy() == Qt::NoFocus)
            b->setFocusPolicy(Qt::TabFocus);
        const QString texto = b->text();
        if (texto.isEmpty() || !mnemonico(texto).isNull() || texto.contains(QLatin1Char('&')))
            continue;
        // The first letter of the caption, else the first of a later word, else any letter.
        QList<qsizetype> candidatas;
        for (qsizetype i = 0; i < texto.size(); ++i)
            if (texto[i].isLetterOrNumber() && (i == 0 || !texto[i - 1].isLetterOrNumber()))
                candidatas << i;
        for (qsizetype i = 0; i < texto.size(); ++i)
            if (texto[i].isLetterOrNumber() && !candidatas.contains(i))
                candidatas << i;
        for (qsizetype i : std::as_const(candidatas)) {
            const QChar c = texto[i].toLower();
            if (c.unicode() > 127 || usadas.contains(c))
                continue;
            usadas.insert(c);
            b->setText(texto.left(i) + QLatin1Char('&') + texto.mid(i));
            break;
        }
    }
}

QWidget* ContratoEntrada::ultimoFoco(QWidget* ventana)
{
    if (!ventana)
        return nullptr;
    RecuerdoFoco* r = recuerdo(ventana->window());
    return r ? r->foco.data() : nullptr;
}

void ContratoEntrada::instalar()
{
    if (!qApp || qApp->findChild<ContratoEntrada*>(QStringLiteral("ContratoEntrada"), Qt::FindDirectChildrenOnly))
        return;
    qApp->installEventFilter(new ContratoEntrada(qApp));
}

bool ContratoEntrada::eventFilter(QObject* objeto, QEvent* evento)
{
    switch (evento->type()) {
    case QEvent::Show:
    case QEvent::Hide:
        if (objeto->isWidgetType()) {
            auto* w = static_cast<QWidget*>(objeto);
            if (w->isWindow()) {
                if (evento->type() == QEvent::Show) {
                    mostradas_.insert(w, reloj_.elapsed());
                    PonerMnemonicos(w);
                }
                else
                    mostradas_.remove(w);
            }
        }
        return false;
    case QEvent::FocusIn:
        if (objeto->isWidgetType()) {
            auto* w = static_cast<QWidget*>(objeto);
            if (!w->isWindow()) {
                QWidget* ventana = w->window();
                RecuerdoFoco* r = recuerdo(ventana);
                if (!r)
                    r = new RecuerdoFoco(ventana);
                r->foco = w;
            }
        }
        return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
        return objeto->isWidgetType() && raton(static_cast<QWidget*>(objeto), evento);
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return objeto->isWidgetType() && teclado(static_cast<QWidget*>(objeto), evento);
    default:
        return false;
    }
}

bool ContratoEntrada::raton(QWidget* w, QEvent* evento)
{
    const auto* e = static_cast<QMouseEvent*>(evento);
    QWidget* ventana = w->window();
    const quint64 cuando = e->timestamp();
    const quint64 intervalo = quint64(qMax(1, QGuiApplication::styleHints()->mouseDoubleClickInterval()));
    auto dentroDelIntervalo = [&](quint64 desde) { return cuando >= desde && cuando - desde < intervalo; };
    // The second click of a double-click comes where the first one did.
    const QPoint donde = e->globalPosition().toPoint();
    const bool mismoLugar = (donde - lugarPulsado_).manhattanLength() <= qMax(4, QGuiApplication::styleHints()->mouseDoubleClickDistance());

    if (evento->type() == QEvent::MouseButtonRelease) {
        if (soltarEn_ && soltarEn_ == ventana) {
            soltarEn_ = nullptr;
            return true;
        }
        if (qobject_cast<QAbstractButton*>(w)) {
            botonSoltado_ = w;
            soltado_ = cuando;
        }
        return false;
    }

    // The rest of a double-click whose first click opened this window. Menus and drop-down
    // lists are windows that a click opens on purpose: they take the clicks that follow.
    if (ventanaPulsada_ && ventanaPulsada_ != ventana && ventana->windowType() != Qt::Popup && dentroDelIntervalo(pulsacion_) &&
        mismoLugar) {
        const auto mostrada = mostradas_.constFind(ventana);
        if (mostrada != mostradas_.cend() && mostrada.value() >= pulsacionReloj_) {
            soltarEn_ = ventana;
            return true;
        }
    }
    // The second press of a double-click on a button.
    if (qobject_cast<QAbstractButton*>(w) && botonSoltado_ == w && dentroDelIntervalo(soltado_)) {
        soltarEn_ = ventana;
        return true;
    }
    pulsacion_ = cuando;
    lugarPulsado_ = donde;
    pulsacionReloj_ = reloj_.elapsed();
    ventanaPulsada_ = ventana;
    return false;
}

namespace {
bool esEnterEnBoton(QWidget* w, const QKeyEvent* e)
{
    if ((e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) || (e->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    if (!qobject_cast<QPushButton*>(w) && !qobject_cast<QToolButton*>(w))
        return false;
    return w->hasFocus() && w->isEnabled();
}
} // namespace

bool ContratoEntrada::teclado(QWidget* w, QEvent* evento)
{
    const auto* e = static_cast<QKeyEvent*>(evento);
    const int tecla = e->key();
    if (tecla == 0 || tecla == Qt::Key_unknown)
        return false;
    QWidget* ventana = w->window();
    const auto donde = teclas_.constFind(tecla);
    // A key held down acts only in the window it went down in.
    const bool ajena = donde != teclas_.cend() && donde.value() != ventana;
    if (evento->type() == QEvent::KeyPress) {
        // Tab and Shift+Tab leave a date box or a multi-line box at once, not part by part or as
        // a tab typed into the text: the window moves the focus along its Tab order.
        const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
        const bool tab = tecla == Qt::Key_Tab && mods == Qt::NoModifier;
        const bool atras = tecla == Qt::Key_Backtab || (tecla == Qt::Key_Tab && mods == Qt::ShiftModifier);
        if ((tab || atras) && !ajena && !w->isWindow() &&
            (qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w))) {
            MoverFoco(ventana, tab);
            return true;
        }
        if (e->isAutoRepeat())
            return ajena || esEnterEnBoton(w, e);
        teclas_.insert(tecla, ventana);
        // Enter on a button presses it, in every window.
        if (esEnterEnBoton(w, e)) {
            static_cast<QAbstractButton*>(w)->click();
            return true;
        }
        return false;
    }
    if (e->isAutoRepeat())
        return ajena;
    if (donde != teclas_.cend())
        teclas_.erase(donde);
    return ajena;
}
