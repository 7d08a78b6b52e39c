#pragma once
// "Resolcuiones Serie: ": the tax authority's resolutions (CAI) of one series, with a tool bar to
// add, change and delete them in the editor (frmCat_SeriesFacturasResolucionesData). Opened from
// the transaction types: the opener writes the series and the document kind into the hidden
// labels Serie and Tipo and, before the list shows, records itself in AppState's FormaLlamadora,
// disabled; it is enabled and focused again when the list closes.

#include <QPointer>
#include <QWidget>

class BarraHerramientas;
class Grilla;
class QLabel;
class frmCat_SeriesFacturasResolucionesData;

class frmCat_SeriesFacturasResolucionesCon : public QWidget {
    Q_OBJECT
public:
    explicit frmCat_SeriesFacturasResolucionesCon(QWidget* parent = nullptr);
    ~frmCat_SeriesFacturasResolucionesCon() override;

    // Grid columns; column 0 is the grid's fixed column.
    struct ColResoluciones { enum : int { Id = 1, Inicial, Final, FechaInicial, FechaFinal, Estado }; };

    QLabel* Serie;
    QLabel* Tipo;
    BarraHerramientas* Toolbar1;
    Grilla* vsData;

    // Reads the series' resolutions again (the editor calls it after a save).
    void GetDataResoluciones();
    void AgregarResolucion();
    void ModificarResolucion();
    void EliminarResolucion();

    // The editor while it is open.
    frmCat_SeriesFacturasResolucionesData* editor() const;

protected:
    bool event(QEvent* evento) override;

private:
    void abrirEditor(const QString& id);
    QPointer<QWidget> llamadora_;
    QPointer<frmCat_SeriesFacturasResolucionesData> editor_;
};
