#pragma once
// "Seleccione Clientes": the clients found by name, ticked when they belong to the collector in
// Tag. Ticking or clearing a client gives it to that collector; a client of another collector is
// given only when the operator agrees.

#include <QString>
#include <QWidget>

class ListaVista;
class QLineEdit;
class QPushButton;
class QTreeWidgetItem;

class frmCat_CobradoresClientes : public QWidget {
    Q_OBJECT
public:
    // A window of its own: its opener waits disabled until it closes.
    frmCat_CobradoresClientes();

    // The list's columns.
    struct Col { enum : int { Codigo = 0, Cliente, Cobrador }; };

    QLineEdit* Consulta;
    ListaVista* lvData;
    QPushButton* btRegresar;
    // The code of the collector whose clients are assigned.
    QString Tag;

    // The clients whose name holds the text of Consulta ("K"; all when it is empty) or starts
    // with it ("L"). A failure leaves the list as it was.
    void BuscarClientes(const QString& opcion);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void marcaCambiada(QTreeWidgetItem* item, int columna);
    void ponerMarca(QTreeWidgetItem* item, Qt::CheckState estado);
    bool llenando_ = false;
};
