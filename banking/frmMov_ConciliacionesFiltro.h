#pragma once
// "Filtro": the account, date range and state of the deposits the conciliation list shows.

#include <QPointer>
#include <QWidget>

class ComboMultiple;
class FechaMascara;
class QPushButton;
class frmMov_ConciliacionesCon;

class frmMov_ConciliacionesFiltro : public QWidget {
    Q_OBJECT
public:
    // A window of its own (a child window would be disabled with the list); it fills `lista`.
    explicit frmMov_ConciliacionesFiltro(frmMov_ConciliacionesCon* lista);

    ComboMultiple* IdBancoCuenta;
    FechaMascara* fInicial;
    FechaMascara* fFinal;
    ComboMultiple* Estado;
    QPushButton* btFiltrar;
    QPushButton* btRegresar;

    void Filtrar();

private:
    QPointer<frmMov_ConciliacionesCon> lista_;
};
