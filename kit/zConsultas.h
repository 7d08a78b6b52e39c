#pragma once
// The lookup dialogs. A screen fills the lookup request in AppState (kind, mode, calling screen,
// target boxes), disables itself and shows the dialog; choosing a row writes the code (and name)
// back into the caller's boxes and closes the dialog, which enables the caller again.
//   zConsultas    — clients in a list view (kind 9; modes "TXT", "LBL")
//   zConsultas2   — clients, postal codes, invoice series, salespeople in a grid (kinds 5, 9,
//                   14, 15; modes "TEXT0", "TAG2")
//   zCuentasConta — ledger accounts (kind 1; mode "MED")

#include <QWidget>

class Grilla;
class ListaVista;
class QLineEdit;

class zConsultas : public QWidget {
    Q_OBJECT
public:
    explicit zConsultas(QWidget* parent = nullptr);
    QLineEdit* Consulta;
    ListaVista* lvData;
    void Buscar();
    void Elegir();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
};

class zConsultas2 : public QWidget {
    Q_OBJECT
public:
    explicit zConsultas2(QWidget* parent = nullptr);
    QLineEdit* Consulta;
    Grilla* vsData;
    void Buscar();
    void Elegir();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    void prepararTipo();
};

class zCuentasConta : public QWidget {
    Q_OBJECT
public:
    explicit zCuentasConta(QWidget* parent = nullptr);
    QLineEdit* txtFiltro;
    Grilla* vsData;
    void Llenar();
    void Elegir();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    QString comando_;
};

// Shows the lookup for the request already in AppState: zConsultas, zConsultas2 or
// zCuentasConta. The caller has set FormaLlamadora and the targets.
QWidget* AbrirConsulta(const QString& dialogo);
