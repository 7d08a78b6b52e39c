#include "catalogs/frmCat_MotivosReversiones.h"

#include "app/AppState.h"
#include "catalogs/frmCat_MotivosReversionesData.h"
#include "data/DbGateway.h"
#include "kit/Constructores.h"
#include "kit/Dialogos.h"
#include "kit/Grilla.h"
#include "kit/Operacion.h"
#include "kit/Pantallas.h"
#include "kit/RutinasPantalla.h"
#include "kit/Teclado.h"

#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// The grid's columns.
namespace Col {
constexpr int Codigo = 1;        // hidden
constexpr int Descripcion = 2;
constexpr int Activo = 3;        // check box
} // namespace Col

// Down in the search box goes to the grid when it has rows.
class BajarALaGrilla : public QObject {
public:
    BajarALaGrilla(QLineEdit* caja, Grilla* grilla) : QObject(caja), grilla_(grilla) { caja->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* evento) override
    {
        if (evento->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Down && grilla_->filas() > 1) {
            grilla_->setFocus();
            if (grilla_->filaActual() < 1)
                grilla_->setFilaActual(1, Col::Descripcion);
            return true;
        }
        return false;
    }

private:
    Grilla* grilla_;
};

} // namespace

frmCat_MotivosReversiones::frmCat_MotivosReversiones(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmCat_MotivosReversiones"));
    setWindowTitle(QStringLiteral("Motivos de Reversiones"));
    Consulta = Kit::Caja(this, "Consulta", 100);
    Toolbar1 = new QToolBar(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    struct Definicion {
        const char* titulo;
        const char* clave;
        const char* ayuda;
    };
    for (const Definicion& d : {Definicion{"Nuevo", "N", "Agregar Rango"}, Definicion{"Modificar", "M", "Modificar Rango"},
                                Definicion{"Eliminar", "E", "Eliminar Rango"}, Definicion{"Salir", "S", "Menu Principal"}}) {
        QAction* accion = Toolbar1->addAction(QString::fromUtf8(d.titulo));
        accion->setObjectName(QString::fromLatin1(d.clave));
        accion->setToolTip(QString::fromUtf8(d.ayuda));
        const QString clave = QString::fromLatin1(d.clave);
        connect(accion, &QAction::triggered, this, [this, clave] { Boton(clave); });
    }
    vsData = Kit::NuevaGrilla(this, "vsData", {QStringLiteral("IdMotivo"), QStringLiteral("Motivo Anulacion"), QStringLiteral("Activo")});
    vsData->setColumnaOculta(Col::Codigo, true);
    vsData->setColumnaCasilla(Col::Activo);
    connect(vsData, &Grilla::dobleClic, this, [this](int fila, int) {
        if (fila >= 1)
            ModificarMotivo();
    });

    auto* busqueda = new QHBoxLayout;
    busqueda->addWidget(new QLabel(QStringLiteral("Buscar:"), this));
    busqueda->addWidget(Consulta, 1);
    auto* capa = new QVBoxLayout(this);
    capa->addWidget(Toolbar1);
    capa->addLayout(busqueda);
    capa->addWidget(vsData, 1);

    auto* teclado = ConvencionTeclado::instalar(this);
    // Enter in the search box searches (the convention would move on instead).
    teclado->excluir(Consulta);
    teclado->excluir(vsData);
    connect(Consulta, &QLineEdit::returnPressed, this, &frmCat_MotivosReversiones::GetDataMotivosR);
    teclado->alEntrar(Consulta, [this](QWidget*) { Consulta->selectAll(); });
    new BajarALaGrilla(Consulta, vsData);
    resize(560, 420);
    Centrar(this);
}

bool frmCat_MotivosReversiones::event(QEvent* evento)
{
    // Each time the list becomes active again (after the editor, for one) it is read again.
    if (evento->type() == QEvent::WindowActivate && isEnabled())
        GetDataMotivosR();
    return QWidget::event(evento);
}

void frmCat_MotivosReversiones::GetDataMotivosR()
{
    LlenarGrilla(vsData, QStringLiteral("EXEC zevGetCxCMotivosR @Opcion='01', @Consulta = ") + Sql::Texto(Consulta->text()),
                 {Campo::Texto(Col::Codigo, "IdMotivoReversion"), Campo::Texto(Col::Descripcion, "MotivoReversion"),
                  Campo::Marca(Col::Activo, "Estado")});
}

void frmCat_MotivosReversiones::Boton(const QString& clave)
{
    if (clave == QLatin1String("N")) {
        App().RegistroNuevo = true;
        abrirEditor(QStringLiteral("Auto.."));
    } else if (clave == QLatin1String("M")) {
        ModificarMotivo();
    } else if (clave == QLatin1String("E")) {
        EliminarMotivo();
    } else if (clave == QLatin1String("S")) {
        close();
    }
}

void frmCat_MotivosReversiones::abrirEditor(const QString& codigo)
{
    auto* editor = new frmCat_MotivosReversionesData(this);
    editor->IdMotivoReversion->setText(codigo);
    editor_ = editor;
    // The editor goes with the list.
    connect(this, &QObject::destroyed, editor, &QWidget::close);
    AbrirEncadenada(this, editor);
}

void frmCat_MotivosReversiones::ModificarMotivo()
{
    if (!vsData->haySeleccion())
        return;
    App().RegistroNuevo = false;
    abrirEditor(vsData->texto(vsData->filaActual(), Col::Codigo));
}

void frmCat_MotivosReversiones::EliminarMotivo()
{
    if (!vsData->haySeleccion())
        return;
    const int fila = vsData->filaActual();
    if (Dialogos().mensaje(this, QStringLiteral("Eliminar?"),
                           QStringLiteral("Desea eliminar el motivo: ") + vsData->texto(fila, Col::Descripcion),
                           ServicioDialogos::Icono::Pregunta, ServicioDialogos::Si | ServicioDialogos::No | ServicioDialogos::NoPorOmision) != ServicioDialogos::Si)
        return;
    const QString comando = QStringLiteral("Exec zevSetCxCMotivosR @Opcion='03', @IdMotivoReversion=") +
                            Sql::Digitos(vsData->texto(fila, Col::Codigo));
    if (DbGateway::Guardar(comando))
        GetDataMotivosR();
}

frmCat_MotivosReversionesData* frmCat_MotivosReversiones::editor() const { return editor_.data(); }
