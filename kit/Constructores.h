#pragma once
// The small builders every screen is made with: each control gets its object name (the
// name the screen's code and its tests use), its length limit and its look in one call, and the
// usual arrangements (captions over a row of fields) are one call too.

#include <QList>
#include <QString>
#include <QStringList>

class ComboMultiple;
class FechaMascara;
class Grilla;
class QCheckBox;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace Kit {

// A text box; `largo` > 0 limits its length.
QLineEdit* Caja(QWidget* padre, const char* nombre, int largo = 0);
// A text box for an amount or a rate: right-aligned.
QLineEdit* Monto(QWidget* padre, const char* nombre, int largo = 0);
// A password box: each character typed shows as "*".
QLineEdit* Clave(QWidget* padre, const char* nombre, int largo = 0);
// A locked box can't be typed into and the keyboard passes it by; a click still reaches it.
void Bloquear(QLineEdit* caja, bool bloqueada);
// A drop-down with hidden code.
ComboMultiple* Lista(QWidget* padre, const char* nombre);
// A masked date box "__-__-____".
FechaMascara* Fecha(QWidget* padre, const char* nombre);
QLabel* Etiqueta(QWidget* padre, const char* nombre, const QString& texto = QString());
// A screen's heading: bold, a third larger than the text around it.
QLabel* Titulo(QWidget* padre, const char* nombre, const QString& texto);
QCheckBox* Casilla(QWidget* padre, const char* nombre, const QString& texto);
QPushButton* Boton(QWidget* padre, const char* nombre, const QString& texto);
// A grid with its headers in columns 1, 2, …; `ocultas` are hidden, `derecha` right-aligned.
Grilla* NuevaGrilla(QWidget* padre, const char* nombre, const QStringList& encabezados,
                    const QList<int>& ocultas = {}, const QList<int>& derecha = {});
// The work grid a screen fills to write a workbook: out of sight and never focused.
Grilla* GrillaDeTrabajo(QWidget* padre, const char* nombre);
// The buttons in a row at the right.
QHBoxLayout* FilaDeBotones(const QList<QPushButton*>& botones);

// A row of entry fields with their captions above them and, when given, a button at its end:
// the layout of `marco`.
QGridLayout* FilaConTitulos(QWidget* marco, const QStringList& titulos, const QList<QWidget*>& campos,
                            QWidget* alFinal = nullptr);

} // namespace Kit
