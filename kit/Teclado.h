#pragma once
// Keyboard behaviour of the data-entry screens.
//
// FiltroTeclas applies one of the key filters to the keys typed into a text box (pasted text
// is not filtered). ConvencionTeclado gives a screen the convention every data-entry screen
// follows: the screen sees each key before its controls; Enter moves the focus to the next
// control as Tab would and Esc to the previous one as Shift+Tab would, both consumed; entering a
// text box selects its whole text. Enter on a button presses it; Enter on a check box moves on
// (Space ticks it); in a multi-line box Enter moves on and Ctrl+Enter starts a new line; Tab
// leaves a date box or a multi-line box at once. It also carries the screen's
// function keys and what the screen does when a control receives the focus:
//
//     auto* teclado = ConvencionTeclado::instalar(this);
//     teclado->alSoltar(Qt::Key_F6, [this] { ... });      // F6 released anywhere in the screen
//     teclado->alEntrar(Numero, [this](QWidget*) { ... }); // Numero receives the focus
//
// Only the screen's focused control is watched: nothing filters the keys of other windows.

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <functional>

class QLineEdit;
class QWidget;

class FiltroTeclas : public QObject {
    Q_OBJECT
public:
    enum class Tipo {
        Numeros,     // SoloNumeros, then UnSoloPunto with the box's text
        Enteros,     // SoloEnteros
        Mayusculas,
        Minusculas,
    };
    // Installs itself on the box and lives as long as it.
    static FiltroTeclas* instalar(QLineEdit* caja, Tipo tipo);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    FiltroTeclas(QLineEdit* caja, Tipo tipo);
    Tipo tipo_;
};

class ConvencionTeclado : public QObject {
    Q_OBJECT
public:
    // Lives as long as the screen.
    static ConvencionTeclado* instalar(QWidget* pantalla);

    // Keys in this control (and inside it) are left to it: a grid where Enter chooses a row.
    void excluir(QWidget* control);
    // Whether the keys of this control are its own (it, or a control holding it, was excluded).
    bool propia(QWidget* control) const { return dentroDe(excluidos_, control); }
    // Entering this box does not select its text.
    void sinSeleccion(QWidget* control);
    // A function key of the screen (Qt::Key_F6 ...): `accion` runs when the key is released
    // while the focus is inside the enabled, active screen; its press does nothing else.
    void alSoltar(int tecla, std::function<void()> accion);
    // Runs each time `control` receives the focus, with the control that had it before (null
    // when the focus comes from another window).
    void alEntrar(QWidget* control, std::function<void(QWidget* antes)> accion);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    explicit ConvencionTeclado(QWidget* pantalla);
    bool dentroDe(const QSet<QWidget*>& conjunto, QWidget* w) const;
    void focoCambiado(QWidget* antes, QWidget* ahora);
    QWidget* pantalla_;
    QPointer<QWidget> foco_;
    QSet<QWidget*> excluidos_;
    QSet<QWidget*> sinSeleccion_;
    QHash<int, std::function<void()>> teclas_;
    QHash<QWidget*, std::function<void(QWidget*)>> entradas_;
};
