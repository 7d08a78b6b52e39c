#pragma once
// Loaders of drop-down lists from the database.

#include <QString>

class ComboMultiple;
class ListaVista;
class QComboBox;

// Empties a drop-down with hidden code: list, text and tag.
void LimpiarCombo(ComboMultiple* combo);
// Fills a drop-down with hidden code from a command: each row adds its text column and its code
// column. With `agregarPrimero` a first row is added: `primerTexto` with code "0" when
// `primerModo` is "N", with an empty code otherwise. Nothing is chosen afterwards. False when
// the command failed (its text has been shown).
bool LlenarCombo(ComboMultiple* combo, const QString& columnaTexto, const QString& columnaCodigo,
                 const QString& comando, bool agregarPrimero = false, const QString& primerModo = QString(),
                 const QString& primerTexto = QString());
// A plain list of currencies: "CODE  - Name", the first one chosen.
void CargarMonedas(QComboBox* lista);
// The company's base currency: tag = its code, text = its name.
void MonedaBase(ComboMultiple* combo);

// Fills a list view from a command: each row an item with its code column and, beside it, its
// name column; the first item current and the columns fitted. The rows are read first: when the
// command fails (its text has been shown) the list stays as it was and false is answered.
bool LlenarListaVista(ListaVista* lista, const QString& comando, const QString& columnaCodigo, const QString& columnaNombre);
