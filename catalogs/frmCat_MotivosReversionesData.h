#pragma once
// "Motivos de Reversiones": the editor of one reason for reversals, opened from the list. The
// code is the server's ("Auto.." for a new reason); the list knows whether it creates or
// changes through AppState's RegistroNuevo.

#include <QPointer>
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class frmCat_MotivosReversiones;

class frmCat_MotivosReversionesData : public QWidget {
    Q_OBJECT
public:
    explicit frmCat_MotivosReversionesData(frmCat_MotivosReversiones* lista);

    QLineEdit* IdMotivoReversion;
    QLineEdit* MotivoReversion;
    QCheckBox* Estado;
    QPushButton* btActualizar;
    QPushButton* btRegresar;
    QLabel* IdUsuarioCrea;
    QLabel* FechaCrea;
    QLabel* IdUsuarioModifica;
    QLabel* FechaModifica;

    // Reads the reason whose code is in IdMotivoReversion.
    void CargarMotivo();
    void Grabar();

protected:
    void showEvent(QShowEvent* evento) override;

private:
    QPointer<frmCat_MotivosReversiones> lista_;
    bool cargado_ = false;
};
