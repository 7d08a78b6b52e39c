#pragma once
// "Motivos de Reversiones": the list of the reasons for reversals, with a search box and a tool
// bar to add, change and delete them in the editor (frmCat_MotivosReversionesData).

#include <QPointer>
#include <QWidget>

class Grilla;
class QLineEdit;
class QToolBar;
class frmCat_MotivosReversionesData;

class frmCat_MotivosReversiones : public QWidget {
    Q_OBJECT
public:
    explicit frmCat_MotivosReversiones(QWidget* parent = nullptr);

    QLineEdit* Consulta;
    QToolBar* Toolbar1;
    Grilla* vsData;

    // Refills the list with the search text (the editor calls it after a save).
    void GetDataMotivosR();
    void ModificarMotivo();
    void EliminarMotivo();
    // A tool bar button by its key: "N", "M", "E", "S".
    void Boton(const QString& clave);

    // The editor while it is open.
    frmCat_MotivosReversionesData* editor() const;

protected:
    bool event(QEvent* evento) override;

private:
    void abrirEditor(const QString& codigo);
    QPointer<frmCat_MotivosReversionesData> editor_;
};
