#pragma once
// The option screens of the collection reports: a date (today to begin with), the screen's own
// lists, and "Imprimir" / "Salida".

#include <QWidget>

class QDateEdit;
class QFormLayout;
class QPushButton;

class PantallaReporteCobros : public QWidget {
    Q_OBJECT
public:
    QDateEdit* tFecha;
    QPushButton* btImprimir;
    QPushButton* btRegresar;

    virtual void Imprimir() = 0;

protected:
    PantallaReporteCobros(const char* nombre, const QString& titulo);
    // The date as the report shows it: the workstation's short date form.
    QString fechaCorta() const;
    QFormLayout* campos_;
};
