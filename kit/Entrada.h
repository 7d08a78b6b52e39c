#pragma once
// The program's input rules that hold in every window, whatever the screen: installed once on
// the application, they watch the keys and clicks before any window sees them.
//
// - Nothing leaks from the event that opened a window. The second click of a double-click that
//   opened a window (a menu option, a row) does not reach the new window under the pointer (a
//   click at the same place within the double-click time), and
//   neither does the release of the key whose press opened it (Enter on a menu option), nor
//   that key's auto-repeat.
// - Enter on a button presses it, once however long it is held, in every window; Tab and
//   Shift+Tab leave a date box or a multi-line box at once.
// - A button takes one press per double-click: the second press of a double-click on a button
//   is dropped, so "Imprimir" pressed twice in a hurry opens one preview.
//
// - Every button of a window has an Alt mnemonic from its caption when the window is first
//   shown: the caption's first letter, or the first letter of a later word, or another of its
//   letters, one not taken by another caption of the window; the tool bar's buttons are reached
//   with Tab as the others are.
// - Each window remembers the control that had the focus last, so that a window given back
//   its turn (a look-up closed, a screen it opened closed) gives it back to that control.
//
// The first two rules read the events' own timestamps (the window system's clock), so a window that
// takes long to open still drops the click that came with the one that opened it.

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QPoint>
#include <QPointer>

class QWidget;

// Moves the focus along the Tab order of `control`'s window, forward or back, as Tab and
// Shift+Tab would: past the parts of a date box, the lines of a multi-line box, a grid's cells.
void MoverFoco(QWidget* control, bool adelante);

// Gives each button of the window without a mnemonic one from its caption, and lets Tab reach
// the tool bar's buttons.
void PonerMnemonicos(QWidget* ventana);

class ContratoEntrada : public QObject {
    Q_OBJECT
public:
    // Installs the rules on the running application; calling it again does nothing.
    static void instalar();
    // The control of a window that had the focus last (null when none did, or it is gone).
    static QWidget* ultimoFoco(QWidget* ventana);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    explicit ContratoEntrada(QObject* padre);
    bool raton(QWidget* w, QEvent* evento);
    bool teclado(QWidget* w, QEvent* evento);

    // The last press that was let through: when, by the event's clock and by ours, and where.
    quint64 pulsacion_ = 0;
    QPoint lugarPulsado_;
    qint64 pulsacionReloj_ = -1;
    QPointer<QWidget> ventanaPulsada_;
    // The last release on a button, by the event's clock.
    QPointer<QWidget> botonSoltado_;
    quint64 soltado_ = 0;
    // A window whose next release is dropped with the press it belongs to.
    QPointer<QWidget> soltarEn_;
    // The window each key held down was pressed in.
    QHash<int, QPointer<QWidget>> teclas_;
    // When each top-level window was last shown, by our clock.
    QHash<QWidget*, qint64> mostradas_;
    QElapsedTimer reloj_;
};
