#pragma once
// The editor of one resolution (CAI) of a series, opened from frmCat_SeriesFacturasResolucionesCon,
// which copies its caption, series and document kind into it and, for a change, the resolution's
// id into Tag. AppState's RegistroNuevo tells a new resolution from a change. Every save is
// preceded by a warning on the operator's fiscal responsibility; a resolution the server no
// longer lets change opens with "Grabar" disabled.

#include <QPointer>
#include <QWidget>

class FechaMascara;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class frmCat_SeriesFacturasResolucionesCon;

class frmCat_SeriesFacturasResolucionesData : public QWidget {
    Q_OBJECT
public:
    explicit frmCat_SeriesFacturasResolucionesData(frmCat_SeriesFacturasResolucionesCon* lista);

    // The resolution's id, for a change.
    QString Tag;

    QLabel* Serie;
    QLabel* Tipo;
    QLineEdit* Establecimiento;
    QLineEdit* PEmision;
    QLineEdit* CodigoDoc;
    QLineEdit* Inicial;
    QLineEdit* Final;
    QLineEdit* Alarma1;
    FechaMascara* FechaInicial;
    FechaMascara* FechaFinal;
    QLineEdit* Alarma2;
    QLineEdit* CAI;
    QRadioButton* opActiva;
    QRadioButton* opInactiva;
    QPushButton* btActualizar;
    QPushButton* btRegresar;
    QLabel* IdUsuarioCrea;
    QLabel* FechaCrea;
    QLabel* IdUsuarioModifica;
    QLabel* FechaModifica;

    // Reads the resolution whose id is in Tag.
    void CargarResolucion();
    void Grabar();

protected:
    void showEvent(QShowEvent* evento) override;

private:
    QPointer<frmCat_SeriesFacturasResolucionesCon> lista_;
    bool abierto_ = false;
};
