#pragma once
// Reading the answers of saving commands.

#include <QString>

class Resultado;

// The refusal text of a saving command's answer: its column Error (or ERROR) when it is there,
// on a row, and not empty; empty text otherwise.
QString TextoRechazo(const Resultado& respuesta);
