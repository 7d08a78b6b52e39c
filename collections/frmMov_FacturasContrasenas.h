#pragma once
// "Facturas y Contraseñas": the receivable invoices the filter dialog (frmMov_FacturasContraFiltro)
// chose, where the operator types each invoice's counter-receipt number and promised payment date
// right in the grid; every edit is stored at once. The list can be saved as a workbook.

#include <QPointer>
#include <QWidget>

class BarraHerramientas;
class Grilla;
class QLabel;
class frmMov_FacturasContraFiltro;

class frmMov_FacturasContrasenas : public QWidget {
    Q_OBJECT
public:
    explicit frmMov_FacturasContrasenas(QWidget* parent = nullptr);
    ~frmMov_FacturasContrasenas() override;

    struct Col {
        enum : int { Serie = 1, Numero, FelSerie, FelNumero, Moneda, Fecha, Vence, Cliente, Valor, Abonos, Saldo, Contrasena, FechaPago, Vendedor };
    };

    BarraHerramientas* Toolbar1;
    Grilla* vsData;
    // The list command the filter built; every fill runs it.
    QLabel* gSql;

    // Fills the grid with the command in gSql.
    void GetData();
    // Fills the grid with a list command and keeps it in gSql. A failure has been shown and
    // leaves the list and gSql as they were.
    bool Cargar(const QString& comando);
    // A tool bar button by its key: "F", "X", "S".
    void Boton(const QString& clave);

    // The filter dialog, once it was loaded.
    frmMov_FacturasContraFiltro* filtro() const;

protected:
    void closeEvent(QCloseEvent* evento) override;

private:
    void filtrar();
    void descargar();
    void alEditar(int fila, int columna, const QString& anterior);
    QPointer<frmMov_FacturasContraFiltro> filtro_;
    QString anterior_;   // the text of the cell being edited, before the edit
};
