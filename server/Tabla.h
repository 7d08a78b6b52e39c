#pragma once
// What the embedded company server answers: the rows of one command, or a refusal.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <utility>

namespace servidor {

class Sesion;

// A command the server refuses: a malformed text, an unknown procedure, option or parameter, a
// failing statement. The text is meant for the operator.
class ErrorServidor : public std::runtime_error {
public:
    explicit ErrorServidor(const QString& texto) : std::runtime_error(texto.toStdString()), texto_(texto) {}
    const QString& texto() const { return texto_; }

private:
    QString texto_;
};

// The rows of one command. Values: Null (an invalid QVariant), QString, qlonglong, double, bool,
// QDateTime or QByteArray.
struct Tabla {
    QStringList columnas;
    QList<QVector<QVariant>> filas;
    // The command's changes are undone: a saving procedure that refuses changes nothing.
    bool revertir = false;
    // Work on the other catalog file once the command is committed, each in a transaction of its
    // own: what a command writes stays in one file, so that a crash never keeps half of it.
    // Only for what can be derived again from what was committed (a series' last number).
    QList<std::function<void(Sesion&)>> trasConfirmar;

    int indice(const QString& columna) const;
    // The value of a column in a row; Null when the column or the row is missing.
    QVariant valor(int fila, const QString& columna) const;
};

// The position of a column by name without regard to case; -1 when there is none.
int IndiceColumna(const QStringList& columnas, const QString& columna);

// A date or date and time written "yyyy-MM-dd", "yyyy-MM-dd HH:mm", "yyyy-MM-dd HH:mm:ss" or
// with milliseconds after the seconds ("T" may stand for the blank); invalid when the text is
// none of them or not a real date.
QDateTime LeerFechaIso(QStringView texto);

// The workstation's time zone read once for the whole process. Every date the server reads or
// answers is a local date and time; on Linux, with TZ unset, the C library looks at
// /etc/localtime again on every such conversion (a file-system look-up each), which took two
// thirds of the time of matching a big bank statement. TZ set to that same file keeps the zone
// and reads it once. Called first thing by each program, before any thread starts.
void ZonaHorariaUnaVez();

// One row with the given columns and values.
Tabla Fila(std::initializer_list<std::pair<QString, QVariant>> valores);
// The answer of a saving command that succeeded: one row, `Error` empty.
Tabla Exito();
// The answer of a saving command that refused: one row, `Error` with the reason; nothing the
// command did is kept.
Tabla Rechazo(const QString& texto);

} // namespace servidor
