#pragma once
// The main menu: groups and options granted by the server, search, favourites, and the
// permission check before an option's screen opens. Closing it ends the program.

#include <QPoint>
#include <QWidget>

class BarraEstado;
class ListaVista;
class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QTreeWidgetItem;

// Asks the server whether `usuario` may use option `codigo`. When refused and not silent,
// says so in the "ERROR" box.
bool TienePermiso(const QString& codigo, const QString& usuario, bool silencioso = false,
                  const QString& especial = QString());

class frmMenu : public QWidget {
    Q_OBJECT
public:
    explicit frmMenu(QWidget* parent = nullptr);

    ListaVista* lvMenu;
    ListaVista* lvOpciones;
    QLineEdit* Consulta;
    QLabel* pLogo;
    QLabel* lEmpresa;
    BarraEstado* SBMain;
    QMenu* mnMain;
    QAction* mnFav0; // "Agregar a Favoritos"
    QAction* mnFav1; // "Eliminar de Favoritos"

    void CargarGrupos();
    void CargarOpciones(const QString& grupo);
    void BuscarOpciones();
    // Opens what the option code names (after the permission check), as a left click does.
    void ElegirOpcion(QTreeWidgetItem* opcion);
    // Applies receipts to documents row by row from a workbook (option "KM4"); returns when the
    // load is over.
    void CargarAbonosExcel();
    void AgregarFavorito();
    void EliminarFavorito();
    // The group chosen in lvMenu ("" when none).
    QString grupoActual() const;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    bool event(QEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    QString grupoMostrado_;   // the group whose options are listed; empty after a search
    void mostrarOpcion(QTreeWidgetItem* item, const QString& tabla, const QString& codigo, const QString& nombre);
    void menuContextual(const QPoint& donde);
    void actualizarReloj();
    Qt::MouseButton boton_ = Qt::NoButton;
    QPoint posicion_;
};
