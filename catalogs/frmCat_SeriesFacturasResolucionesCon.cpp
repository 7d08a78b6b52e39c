/*
 * Lists the resolutions of the series named in the hidden Serie and Tipo labels and handles the
 * tool bar's add, change, delete and exit keys. Each activation of the enabled window reloads the
 * grid and puts the series in the title, so the rows match the server when the list opens and
 * again after the editor closes. Add and change set App().RegistroNuevo and open an editor that
 * carries the series, the kind and the resolution id. Deletion asks first, then sends the delete
 * command. The opener recorded at first show gets the focus back when the list is destroyed.
 */
#include "catalogs/frmCat_SeriesFacturasResolucionesCon.h"

#include "app/AppState.h"
#include "catalogs/frmCat_SeriesFacturasResolucionesData.h"
#include "data/ComandoSql.h"
#include "data/DbGateway.h"
#include "kit/Constructores.h"
#include "kit/Controles.h"
#include "kit/Dialogos.h"
#include "kit/Grilla.h"
#include "kit/Operacion.h"
#include "kit/Pantallas.h"
#include "kit/Teclado.h"
#include "kit/zCommon.h"

#include <QEvent>
#include <QIcon>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// The prefix of the window title; each activation appends the series, e.g. series "NC" gives the
// prefix followed by "NC".
const QString Titulo = QStringLiteral("Resolcuiones Serie: ");

// "Exec zevGetSeriesFacturas @Opcion='15', @Serie='NC', @Tipo='N'"
QString ResolucionesDeLaSerie(const QString& serie, const QString& tipo)
{
    return ComandoSql(QStringLiteral("Exec zevGetSeriesFacturas @Opcion='15'"), QStringLiteral(", ")).texto("Serie", serie).texto("Tipo", tipo);
}

// "Exec zevSetSeriesFacturas @Opcion='07', @IdUsuario='sys', @Resolucion='3', @Serie='NC'"
QString EliminarResolucionCmd(const QString& usuario, const QString& id, const QString& serie)
{
    // The three values follow in this order, with ", " between parameters. The id goes through
    // texto like the other two.
    return ComandoSql(QStringLiteral("Exec zevSetSeriesFacturas @Opcion='07'"), QStringLiteral(", "))
        .texto("IdUsuario", usuario)
        .texto("Resolucion", id)
        .texto("Serie", serie);
}

} // namespace

frmCat_SeriesFacturasResolucionesCon::frmCat_SeriesFacturasResolucionesCon(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmCat_SeriesFacturasResolucionesCon"));
    setWindowTitle(Titulo);
    setAttribute(Qt::WA_DeleteOnClose);
    // Filled by the opener; never shown.
    Serie = Kit::Etiqueta(this, "Serie");
    Serie->hide();
    Tipo = Kit::Etiqueta(this, "Tipo");
    Tipo->hide();

    Toolbar1 = new BarraHerramientas(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->agregarBoton(QStringLiteral("N"), QStringLiteral("Agregar"), QStringLiteral("Agregar Resolucion"),
                           QIcon(DibujarAccion(Accion::Nueva)));
    Toolbar1->agregarBoton(QStringLiteral("M"), QStringLiteral("Modificar"), QStringLiteral("Modificar Resolucion"),
                           QIcon(DibujarAccion(Accion::Modificar)));
    Toolbar1->agregarBoton(QStringLiteral("E"), QStringLiteral("Eliminar"), QStringLiteral("Eliminar Resolucion"),
                           QIcon(DibujarAccion(Accion::Eliminar)));
    Toolbar1->agregarBoton(QStringLiteral("S"), QStringLiteral("Salir"), QStringLiteral("Regresar a Series"),
                           QIcon(DibujarAccion(Accion::Regresar)));
    // The keys match those given to agregarBoton above; any other key does nothing.
    connect(Toolbar1, &BarraHerramientas::botonPulsado, this, [this](const QString& clave) {
        if (clave == QLatin1String("N"))
            AgregarResolucion();
        else if (clave == QLatin1String("M"))
            ModificarResolucion();
        else if (clave == QLatin1String("E"))
            EliminarResolucion();
        else if (clave == QLatin1String("S"))
            close();
    });

    // The headers follow ColResoluciones, so column 1 holds the id that change and delete read
    // back.
    vsData = Kit::NuevaGrilla(this, "vsData",
                              {QStringLiteral("idResolucion"), QStringLiteral("Inicial"), QStringLiteral("Final"),
                               QStringLiteral("Fecha Inicial"), QStringLiteral("Fecha Final"), QStringLiteral("Estado")},
                              {ColResoluciones::Id}, {ColResoluciones::Inicial, ColResoluciones::Final});
    // These formats match the ones GetDataResoluciones gives each Campo, so the shown values keep
    // the same look.
    vsData->setFormatoColumna(ColResoluciones::Inicial, QStringLiteral("#,###"));
    vsData->setFormatoColumna(ColResoluciones::Final, QStringLiteral("#,###"));
    vsData->setFormatoColumna(ColResoluciones::FechaInicial, Formatos::FechaSerie);
    vsData->setFormatoColumna(ColResoluciones::FechaFinal, Formatos::FechaSerie);
    // Only rows from 1 up open the editor; row 0 is ignored.
    connect(vsData, &Grilla::dobleClic, this, [this](int fila, int) {
        if (fila >= 1)
            ModificarResolucion();
    });

    auto* capa = new QVBoxLayout(this);
    capa->addWidget(Toolbar1);
    capa->addWidget(vsData, 1);
    auto* teclado = ConvencionTeclado::instalar(this);
    teclado->excluir(vsData);
    resize(560, 380);
    Centrar(this);
}

frmCat_SeriesFacturasResolucionesCon::~frmCat_SeriesFacturasResolucionesCon()
{
    // Back to the transaction types, which waited disabled.
    DevolverFoco(llamadora_);
}

bool frmCat_SeriesFacturasResolucionesCon::event(QEvent* evento)
{
    // The opener has recorded itself by the time the list first shows.
    if (evento->type() == QEvent::Show && !llamadora_ && App().FormaLlamadora != this)
        llamadora_ = App().FormaLlamadora;
    // Each time the list becomes active (when it opens, and again when the editor closes) it
    // shows the series as the server has it now.
    if (evento->type() == QEvent::WindowActivate && isEnabled()) {
        // The isEnabled test skips activations while the list is disabled, so no query runs while
        // the editor holds it.
        GetDataResoluciones();
        // The title is built here and not in the constructor because the opener fills Serie after
        // construction.
        setWindowTitle(Titulo + Serie->text());
    }
    // The event still reaches QWidget, so the normal show and activation handling runs after the
    // reload.
    return QWidget::event(evento);
}

void frmCat_SeriesFacturasResolucionesCon::GetDataResoluciones()
{
    // Each Campo maps a server column to a grid column; IdResolucionHN lands in the Id column,
    // which ModificarResolucion and EliminarResolucion read.
    LlenarGrilla(vsData, ResolucionesDeLaSerie(Serie->text(), Tipo->text()),
                 {Campo::Texto(ColResoluciones::Id, "IdResolucionHN"), Campo::Numero(ColResoluciones::Inicial, "Inicial", QStringLiteral("#,###")),
                  Campo::Numero(ColResoluciones::Final, "Final", QStringLiteral("#,###")),
                  Campo::Valor(ColResoluciones::FechaInicial, "FechaInicial", Formatos::FechaSerie),
                  Campo::Valor(ColResoluciones::FechaFinal, "FechaFinal", Formatos::FechaSerie),
                  Campo::Texto(ColResoluciones::Estado, "Estado")});
}

void frmCat_SeriesFacturasResolucionesCon::abrirEditor(const QString& id)
{
    // A new editor is built for each request. It deletes itself on close, so editor_, a QPointer,
    // turns null afterwards.
    auto* editor = new frmCat_SeriesFacturasResolucionesData(this);
    editor->Serie->setText(Serie->text());
    editor->Tipo->setText(Tipo->text());
    editor->setWindowTitle(windowTitle());
    // Tag carries the resolution id: empty for a new one, the grid's id otherwise.
    // CargarResolucion and Grabar read it.
    editor->Tag = id;
    editor_ = editor;
    // The editor goes with the list.
    connect(this, &QObject::destroyed, editor, &QWidget::close);
    AbrirEncadenada(this, editor);
}

void frmCat_SeriesFacturasResolucionesCon::AgregarResolucion()
{
    // Set before the editor exists, because its first showEvent reads the flag to choose between a
    // blank form and a load.
    App().RegistroNuevo = true;
    abrirEditor(QString());
}

void frmCat_SeriesFacturasResolucionesCon::ModificarResolucion()
{
    // Without a selected row there is no id to edit, so nothing opens.
    if (!vsData->haySeleccion())
        return;
    App().RegistroNuevo = false;
    abrirEditor(vsData->texto(vsData->filaActual(), ColResoluciones::Id));
}

void frmCat_SeriesFacturasResolucionesCon::EliminarResolucion()
{
    if (!vsData->haySeleccion())
        return;
    const QString id = vsData->texto(vsData->filaActual(), ColResoluciones::Id);
    // Only an explicit Si goes on; any other answer leaves the row in place.
    if (Dialogos().mensaje(this, QStringLiteral("Eliminar?"), QStringLiteral("Desea eliminar la resolucion ") + id,
                           ServicioDialogos::Icono::Pregunta, ServicioDialogos::Si | ServicioDialogos::No | ServicioDialogos::NoPorOmision) != ServicioDialogos::Si)
        return;
    // On success the grid is read again so the deleted row disappears; on failure the grid is left
    // as it was.
    if (DbGateway::Guardar(EliminarResolucionCmd(App().UsuarioActual, id, Serie->text())))
        GetDataResoluciones();
}

// Null when no editor is open, or after it has closed, through the QPointer.
frmCat_SeriesFacturasResolucionesData* frmCat_SeriesFacturasResolucionesCon::editor() const { return editor_.data(); }
