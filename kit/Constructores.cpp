/*
 * Builders that create each control under the given parent, set its object name and apply its
 * length limit or look in one call. The grid builders configure a Grilla through its setters, and
 * the layout builders place already built controls, so a screen calls these first and arranges the
 * results afterwards.
 */
#include "kit/Constructores.h"

#include "kit/ComboMultiple.h"
#include "kit/Controles.h"
#include "kit/Grilla.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace Kit {

namespace {
template <typename T>
T* Nombrado(T* control, const char* nombre)
{
    // Returning the same typed pointer lets each builder create and name a control in one
    // expression.
    control->setObjectName(QString::fromLatin1(nombre));
    return control;
}
} // namespace

QLineEdit* Caja(QWidget* padre, const char* nombre, int largo)
{
    auto* c = Nombrado(new QLineEdit(padre), nombre);
    // Zero or a negative length keeps QLineEdit's own default limit.
    if (largo > 0)
        c->setMaxLength(largo);
    return c;
}

QLineEdit* Monto(QWidget* padre, const char* nombre, int largo)
{
    QLineEdit* c = Caja(padre, nombre, largo);
    c->setAlignment(Qt::AlignRight);
    return c;
}

QLineEdit* Clave(QWidget* padre, const char* nombre, int largo)
{
    QLineEdit* c = Caja(padre, nombre, largo);
    c->setEchoMode(QLineEdit::Password);
    // 42 is the code of '*', which each typed character shows as.
    c->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    return c;
}

void Bloquear(QLineEdit* caja, bool bloqueada)
{
    caja->setReadOnly(bloqueada);
    // ClickFocus keeps Tab from stopping on a locked box, while a click still focuses it so its
    // text can be selected.
    caja->setFocusPolicy(bloqueada ? Qt::ClickFocus : Qt::StrongFocus);
}

ComboMultiple* Lista(QWidget* padre, const char* nombre) { return Nombrado(new ComboMultiple(padre), nombre); }

FechaMascara* Fecha(QWidget* padre, const char* nombre) { return Nombrado(new FechaMascara(padre), nombre); }

QLabel* Etiqueta(QWidget* padre, const char* nombre, const QString& texto)
{
    return Nombrado(new QLabel(texto, padre), nombre);
}

QLabel* Titulo(QWidget* padre, const char* nombre, const QString& texto)
{
    QLabel* titulo = Etiqueta(padre, nombre, texto);
    QFont letra = titulo->font();
    letra.setBold(true);
    letra.setPointSizeF(letra.pointSizeF() * 1.3);
    titulo->setFont(letra);
    return titulo;
}

QCheckBox* Casilla(QWidget* padre, const char* nombre, const QString& texto)
{
    return Nombrado(new QCheckBox(texto, padre), nombre);
}

QPushButton* Boton(QWidget* padre, const char* nombre, const QString& texto)
{
    return Nombrado(new QPushButton(texto, padre), nombre);
}

Grilla* NuevaGrilla(QWidget* padre, const char* nombre, const QStringList& encabezados, const QList<int>& ocultas,
                    const QList<int>& derecha)
{
    auto* g = Nombrado(new Grilla(padre), nombre);
    g->setEncabezados(encabezados);
    for (int c : ocultas)
        g->setColumnaOculta(c, true);
    for (int c : derecha)
        g->setAlineacion(c, Qt::AlignRight | Qt::AlignVCenter);
    return g;
}

Grilla* GrillaDeTrabajo(QWidget* padre, const char* nombre)
{
    // No headers: this grid only holds the data for a workbook.
    Grilla* g = NuevaGrilla(padre, nombre, {});
    // Placed far outside the window and never focused, it never shows or takes keys while it is
    // still a live child of the screen.
    g->setGeometry(-10000, -10000, 50, 50);
    g->setFocusPolicy(Qt::NoFocus);
    return g;
}

QHBoxLayout* FilaDeBotones(const QList<QPushButton*>& botones)
{
    auto* fila = new QHBoxLayout;
    // The stretch before the buttons pushes them to the right edge.
    fila->addStretch();
    for (QPushButton* b : botones)
        fila->addWidget(b);
    return fila;
}

QGridLayout* FilaConTitulos(QWidget* marco, const QStringList& titulos, const QList<QWidget*>& campos, QWidget* alFinal)
{
    // Built with marco as parent, this grid becomes marco's layout.
    auto* fila = new QGridLayout(marco);
    for (int i = 0; i < campos.size(); ++i) {
        // Captions go in row 0 above their fields in row 1; a missing title gives an empty
        // caption, and the layout makes the labels children of marco.
        fila->addWidget(new QLabel(titulos.value(i)), 0, i);
        fila->addWidget(campos[i], 1, i);
    }
    if (alFinal)
        fila->addWidget(alFinal, 1, int(campos.size()));
    return fila;
}

} // namespace Kit
