#pragma once
// The small routines every screen uses that need no window: key filters, numeric value of a
// typed amount, blank filling, dates with month names and ledger account masks. Message boxes
// and text selection are in kit/RutinasPantalla.h.

#include <QString>
#include <QVariant>

// Key filters: each receives the character code of a pressed key and may set it to 0, which
// cancels the key.
bool SoloNumeros(int& tecla);
int UnSoloPunto(const QString& texto, int& tecla);
void SoloEnteros(int& tecla);
void Mayusculas(int& tecla);
void Minusculas(int& tecla);

// Numeric value of a typed amount: thousands separators ignored, blanks skipped, the leading
// number read with "." as decimal point; nothing readable is 0.
double ValorNumerico(const QString& valor);
double ValorNumerico(const QVariant& valor);

QString Rellenar(const QString& valor, int ancho, const QString& lado);
QVariant SiNulo(const QVariant& valor, const QVariant& defecto);
int UltimoEspacio(const QString& texto);
// "dd/mm/yyyy" as day + "-" + English month abbreviation + "-" + year; empty when no date.
QString FechaConMes(const QString& texto);
// A ledger account code laid out in the company's account mask (AppState FormatoCuentas).
QString FormatoCuenta(const QString& codigo);
QString FormatoCuenta(const QString& codigo, const QString& mascara);
