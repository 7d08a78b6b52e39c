#include "kit/RutinasPantalla.h"
#include "kit/Teclado.h"
#include "kit/Entrada.h"

#include "data/Rutinas.h"

#include <QPlainTextEdit>
#include <QTextEdit>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

namespace {
// Character code of a key as the key filters see it: the typed character, or Backspace,
// Enter and Esc; -1 for keys that type nothing (arrows, Delete, function keys).
int codigoTecla(const QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Return: case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    default: break;
    }
    const QString t = e->text();
    if (t.size() != 1 || t[0].unicode() < 32 || t[0].unicode() == 127)
        return -1;
    return t[0].unicode();
}
} // namespace

FiltroTeclas::FiltroTeclas(QLineEdit* caja, Tipo tipo) : QObject(caja), tipo_(tipo)
{
    caja->installEventFilter(this);
}

FiltroTeclas* FiltroTeclas::instalar(QLineEdit* caja, Tipo tipo) { return new FiltroTeclas(caja, tipo); }

bool FiltroTeclas::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() != QEvent::KeyPress)
        return false;
    auto* caja = qobject_cast<QLineEdit*>(objeto);
    auto* e = static_cast<QKeyEvent*>(evento);
    // Shortcuts (copy, paste, select all) are not typing.
    if (!caja || (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    const int original = codigoTecla(e);
    if (original < 0)
        return false;
    int tecla = original;
    switch (tipo_) {
    case Tipo::Numeros:
        if (SoloNumeros(tecla))
            UnSoloPunto(caja->text(), tecla);
        break;
    case Tipo::Enteros: SoloEnteros(tecla); break;
    case Tipo::Mayusculas: Mayusculas(tecla); break;
    case Tipo::Minusculas: Minusculas(tecla); break;
    }
    if (tecla == original)
        return false;
    if (tecla != 0 && !caja->isReadOnly())
        caja->insert(QString(QChar(tecla)));
    return true;
}

ConvencionTeclado::ConvencionTeclado(QWidget* pantalla) : QObject(pantalla), pantalla_(pantalla)
{
    ContratoEntrada::instalar();
    connect(qApp, &QApplication::focusChanged, this, &ConvencionTeclado::focoCambiado);
    // With no control focused (the one that had it was just disabled) the keys reach the screen
    // itself: its function keys still act and Enter or Tab finds the next control.
    pantalla_->installEventFilter(this);
}

ConvencionTeclado* ConvencionTeclado::instalar(QWidget* pantalla) { return new ConvencionTeclado(pantalla); }

void ConvencionTeclado::excluir(QWidget* control) { excluidos_.insert(control); }

void ConvencionTeclado::sinSeleccion(QWidget* control) { sinSeleccion_.insert(control); }

void ConvencionTeclado::alSoltar(int tecla, std::function<void()> accion) { teclas_.insert(tecla, std::move(accion)); }

void ConvencionTeclado::alEntrar(QWidget* control, std::function<void(QWidget*)> accion)
{
    entradas_.insert(control, std::move(accion));
}

bool ConvencionTeclado::dentroDe(const QSet<QWidget*>& conjunto, QWidget* w) const
{
    for (QWidget* c : conjunto)
        if (c == w || c->isAncestorOf(w))
            return true;
    return false;
}

void ConvencionTeclado::focoCambiado(QWidget* antes, QWidget* ahora)
{
    // A box left keeps no highlighted text.
    if (auto* caja = qobject_cast<QLineEdit*>(antes); caja && ahora && pantalla_->isAncestorOf(caja))
        caja->deselect();
    // Only the control with the focus gets the keys: the screen watches that one control.
    if (foco_ && foco_ != ahora)
        foco_->removeEventFilter(this);
    foco_ = nullptr;
    if (!ahora || !pantalla_->isAncestorOf(ahora))
        return;
    foco_ = ahora;
    ahora->installEventFilter(this);
    if (!pantalla_->isEnabled())
        return;
    if (!dentroDe(sinSeleccion_, ahora) && (qobject_cast<QLineEdit*>(ahora) || qobject_cast<QAbstractSpinBox*>(ahora))) {
        QPointer<QWidget> caja = ahora;
        // Only while it still has the focus: a box passed through on the way elsewhere (a tab
        // giving its focus back) keeps no highlighted text.
        QTimer::singleShot(0, caja, [caja] {
            if (QApplication::focusWidget() == caja)
                SeleccionarTexto(caja);
        });
    }
    const auto entrada = entradas_.constFind(ahora);
    if (entrada != entradas_.cend())
        entrada.value()(antes && pantalla_->isAncestorOf(antes) ? antes : nullptr);
}

bool ConvencionTeclado::eventFilter(QObject* objeto, QEvent* evento)
{
    const QEvent::Type tipo = evento->type();
    if (tipo != QEvent::KeyPress && tipo != QEvent::KeyRelease)
        return false;
    // The screen itself only while no control of it has the focus.
    if (objeto == pantalla_ ? foco_ != nullptr : objeto != foco_)
        return false;
    QWidget* w = static_cast<QWidget*>(objeto);
    if (!pantalla_->isEnabled())
        return false;
    auto* e = static_cast<QKeyEvent*>(evento);
    if (tipo == QEvent::KeyRelease) {
        const auto accion = teclas_.constFind(e->key());
        if (accion == teclas_.cend() || e->isAutoRepeat() || !pantalla_->isActiveWindow())
            return false;
        // A copy: the action may replace the screen's keys or close the screen.
        const std::function<void()> hacer = accion.value();
        hacer();
        return true;
    }
    if (teclas_.contains(e->key()))
        return true;   // the function key acts on its release
    const Qt::KeyboardModifiers modificadores = e->modifiers() & ~Qt::KeypadModifier;
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    const bool esc = e->key() == Qt::Key_Escape;
    if (dentroDe(excluidos_, w))
        return false;
    // (Tab leaves a date box or a multi-line box at once in every window: kit/Entrada.)
    const bool multilinea = qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w);
    // Ctrl+Enter starts a new line in a multi-line box, where Enter moves on.
    if (enter && multilinea && modificadores == Qt::ControlModifier) {
        if (auto* texto = qobject_cast<QPlainTextEdit*>(w); texto && !texto->isReadOnly())
            texto->textCursor().insertBlock();
        else if (auto* rico = qobject_cast<QTextEdit*>(w); rico && !rico->isReadOnly())
            rico->textCursor().insertBlock();
        return true;
    }
    if ((!enter && !esc) || modificadores != Qt::NoModifier)
        return false;
    // (Enter on a push button presses it in every window: kit/Entrada. A check box or an option is
    // ticked with Space, and Enter passes it by as it passes any field.)
    // An open drop-down list takes its own keys.
    if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->view() && combo->view()->isVisible())
        return false;
    MoverFoco(pantalla_, enter);
    return true;
}
