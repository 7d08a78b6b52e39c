#pragma once
// "Cobros": the collector's route for a date and currency, the clients of his portfolio coloured
// by what happened with each on that date; Enter on a client opens his debt and calls
// (frmMov_CobrosDetalle).

#include <QPointer>
#include <QWidget>

class Grilla;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class frmMov_CobrosDetalle;

class frmMov_Cobros : public QWidget {
    Q_OBJECT
public:
    explicit frmMov_Cobros(QWidget* parent = nullptr);

    struct Col { enum : int { Codigo = 1, Cliente, Pagos, Telefonos }; };

    QDateEdit* tFecha;
    QComboBox* tMoneda;
    QCheckBox* Todos;
    QCheckBox* SinDia;
    QPushButton* cFiltro;
    QLineEdit* Consulta;
    Grilla* vsData;

    // The colour of a state (1 to 4); invalid for any other.
    static QColor ColorEstado(int estado);
    // The first five characters of the currency item, as they stand, and without the blanks.
    QString Moneda5() const;
    QString Moneda() const;

    void Filtrar();
    void Buscar();
    void AbrirDetalle();
    frmMov_CobrosDetalle* detalle() const;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void llenar(const QString& comando);
    QString parametros() const;
    QPointer<frmMov_CobrosDetalle> detalle_;
};
