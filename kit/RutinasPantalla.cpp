/*
 * Window-level helpers: the "Error" and "Info" boxes, reading a control's text as a number, and
 * selecting a control's text. Each helper finds the control's kind with qobject_cast and uses that
 * kind's text accessor.
 */
#include "kit/RutinasPantalla.h"

#include "kit/Dialogos.h"
#include "data/Rutinas.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

void MensajeError(const QString& texto)
{
    // The box is parented to the active window; the two boxes differ only in their title.
    Dialogos().mensaje(QApplication::activeWindow(), QStringLiteral("Error"), texto,
                       ServicioDialogos::Icono::Informacion, ServicioDialogos::Ok);
}

void MensajeInfo(const QString& texto)
{
    Dialogos().mensaje(QApplication::activeWindow(), QStringLiteral("Info"), texto,
                       ServicioDialogos::Icono::Informacion, ServicioDialogos::Ok);
}

double ValorNumerico(const QWidget* control)
{
    // A null control, or a kind not listed below, reads as 0.
    if (!control)
        return 0;
    if (auto* e = qobject_cast<const QLineEdit*>(control)) return ValorNumerico(e->text());
    if (auto* c = qobject_cast<const QComboBox*>(control)) return ValorNumerico(c->currentText());
    // Date and time edits are spin boxes too, so their displayed text is what gets parsed.
    if (auto* s = qobject_cast<const QAbstractSpinBox*>(control)) return ValorNumerico(s->text());
    if (auto* l = qobject_cast<const QLabel*>(control)) return ValorNumerico(l->text());
    if (auto* p = qobject_cast<const QPlainTextEdit*>(control)) return ValorNumerico(p->toPlainText());
    if (auto* x = qobject_cast<const QTextEdit*>(control)) return ValorNumerico(x->toPlainText());
    return 0;
}

void SeleccionarTexto(QWidget* control)
{
    if (auto* e = qobject_cast<QLineEdit*>(control))
        e->selectAll();
    else if (auto* s = qobject_cast<QAbstractSpinBox*>(control))
        s->selectAll();
    else if (auto* c = qobject_cast<QComboBox*>(control); c && c->lineEdit())
        c->lineEdit()->selectAll();
    else if (auto* p = qobject_cast<QPlainTextEdit*>(control))
        p->selectAll();
    else if (auto* x = qobject_cast<QTextEdit*>(control))
        x->selectAll();
}

// With no widget focused, focusWidget gives null and every qobject_cast fails, so nothing is
// selected.
void SeleccionarTexto() { SeleccionarTexto(QApplication::focusWidget()); }
