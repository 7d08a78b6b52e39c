#pragma once
// The demo company's bank statement written as the bank gives it, in each format the program
// reads: extracto-<IdBancoCuenta>.xlsx, .csv, .ofx and .camt053.xml.

#include "server/Demo.h"

#include <QStringList>

// Writes the four files into `carpeta` (each replaced only once written whole) and answers their
// paths; an ErrorExtracto when one cannot be written.
QStringList EscribirExtractosDemo(const servidor::ExtractoDemo& extracto, const QString& carpeta);
