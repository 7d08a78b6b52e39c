#pragma once
// "Consulta de Usuarios": the users that may still be given access (AppState's
// CmdUsuariosDisponibles); Enter or a double click gives the current one access
// (CmdAgregarUsuario) and closes; Esc closes without adding.

#include <QWidget>

class Grilla;

class frmCon_Usuarios : public QWidget {
    Q_OBJECT
public:
    frmCon_Usuarios();

    Grilla* vsData;

    void LlenarGrilla();
    void Agregar();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    bool event(QEvent* evento) override;

private:
    bool leido_ = false;
};
