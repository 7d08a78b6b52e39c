#pragma once
// Formatting of numbers and dates with the program's format texts, in the language of the
// workstation's formatting routine:
//   numbers: "#" optional digit, "0" required digit, "," thousands grouping, "." decimal point;
//            rounding is half away from zero on the decimal value as written ("1.005" -> "1.01").
//   dates:   d/dd day, m/mm month number (minutes right after an hour), mmm month abbreviation
//            of the workstation's language, yy/yyyy year, h/hh hour, n/nn minutes, s/ss seconds,
//            "AMPM" the language's morning/afternoon marker (12-hour clock), "AM/PM" the Latin
//            marker. Letters are read without regard to case. "Short Date" is the workstation's
//            short date with a four-digit year.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <memory>

QString Formato(double valor, const QString& patron);
QString Formato(const QDateTime& valor, const QString& patron);
QString Formato(const QDate& valor, const QString& patron);
// Numbers, dates and date-times by their type; texts that read as numbers are formatted as
// numbers; a Null gives empty text.
QString Formato(const QVariant& valor, const QString& patron);

// A format text read once to write many values with it (a grid column, a report field): each
// value gives the same text as Formato with that format text. The month names and morning/
// afternoon markers are taken from the workstation's language the first time they are needed,
// so one is not kept across a change of language. Copies share what was read; one thread at a
// time.
class FormatoPreparado {
public:
    explicit FormatoPreparado(const QString& patron = QString());

    const QString& patron() const;
    QString texto(double valor) const;
    QString texto(const QDateTime& valor) const;
    QString texto(const QDate& valor) const;
    QString texto(const QVariant& valor) const;

private:
    struct Lectura;
    std::shared_ptr<Lectura> l_;
};

// The day-month-year text of a masked date box ("31-01-2024", also with "/") as a date; an
// invalid date (31-02-2024, an incomplete mask) gives an invalid QDate.
QDate FechaDeTexto(const QString& texto);

// A number written for a command text: plain decimal, "." separator, no grouping, no exponent,
// at most fifteen significant digits and no trailing zeros (1500.5, 12, -3).
QString NumeroPlano(double valor);

// The month abbreviation the workstation's language uses in dates (1..12).
QString AbreviaturaMes(int mes);
