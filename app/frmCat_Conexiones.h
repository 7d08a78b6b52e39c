#pragma once
// "Empresas": the list of company connections kept in Vrak.ini, and "Detalle de Conexion",
// where one entry is edited.

#include <QPointer>
#include <QWidget>
#include <functional>

class BarraHerramientas;
class Grilla;
class QCheckBox;
class QLineEdit;
class QPushButton;

class frmCat_Conexiones : public QWidget {
    Q_OBJECT
public:
    // `alCerrar` runs when the screen closes, after the file has been written (the login
    // reloads its list and takes the focus back).
    explicit frmCat_Conexiones(std::function<void()> alCerrar = {}, QWidget* parent = nullptr);

    BarraHerramientas* Toolbar1;
    Grilla* vsData;
    bool cambiado() const { return cambiado_; }
    void marcarCambio() { cambiado_ = true; }

    void Nueva();
    void Modificar();
    void Eliminar();
    void Subir();
    void Bajar();
    // Writes the whole list into the file.
    void GrabarIni();

protected:
    void closeEvent(QCloseEvent* evento) override;

private:
    void cargar();
    void mover(int desde, int hacia);
    void abrirDetalle(class frmCat_ConexionesData* detalle);
    bool cambiado_ = false;
    std::function<void()> alCerrar_;
};

class frmCat_ConexionesData : public QWidget {
    Q_OBJECT
public:
    explicit frmCat_ConexionesData(frmCat_Conexiones* empresas);

    QLineEdit* Correlativo;
    QLineEdit* Descripcion;
    QLineEdit* Servidor;
    QLineEdit* WS1;
    QLineEdit* WS2;
    QCheckBox* WebService;
    QPushButton* btActualizar;
    QPushButton* btRegresar;
    // "Probar conexion": whether the company of the server value answers, said in Spanish.
    QPushButton* btProbar;
    // "Crear empresa": both catalogs, empty, in the folder ("sqlite:" + folder) or on the
    // PostgreSQL database the server value names.
    QPushButton* btCrear;

    QString Modo = QStringLiteral("N");
    int Fila = 0;

    void Grabar();
    // True when the company answered.
    bool ProbarConexion();
    bool CrearEmpresa();

private:
    QPointer<frmCat_Conexiones> empresas_;
};
