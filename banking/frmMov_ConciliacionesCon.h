#pragma once
// "Conciliacion de Depositos": the deposits of one bank account in a date range and state, as
// the filter dialog (frmMov_ConciliacionesFiltro) chose them; from here a deposit is conciliated
// with its receipts (frmMov_CxCDepositosData) or its report printed.

#include <QPointer>
#include <QWidget>

class BarraHerramientas;
class Grilla;
class QLabel;
class frmMov_ConciliacionesFiltro;
class frmMov_CxCDepositosData;

class frmMov_ConciliacionesCon : public QWidget {
    Q_OBJECT
public:
    explicit frmMov_ConciliacionesCon(QWidget* parent = nullptr);

    struct Col { enum : int { IdInterno = 1, Transaccion, Banco, Cuenta, Numero, Fecha, Moneda, Valor, Usuario, Conciliado }; };

    BarraHerramientas* Toolbar1;
    Grilla* vsData;
    // The last list command the filter built; every refill runs it again.
    QLabel* fSql;

    // Refills the list with the command in fSql.
    void GetMovBan();
    // The server's check of a deposit before it is changed ("31") or printed ("32"): true when
    // it passes; otherwise its text has been shown in the "Error" box.
    static bool PuedeSeguir(const QString& opcion, const QString& deposito);
    // A tool bar button by its key: "F", "C", "I", "S".
    void Boton(const QString& clave);

    // The dialog or the conciliation while open.
    frmMov_ConciliacionesFiltro* filtro() const;
    frmMov_CxCDepositosData* conciliacion() const;

private:
    void conciliar();
    void imprimir();
    QPointer<frmMov_ConciliacionesFiltro> filtro_;
    QPointer<frmMov_CxCDepositosData> conciliacion_;
};
