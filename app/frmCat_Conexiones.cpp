/*
 * Keeps the list of company connections in an editable grid and edits one entry at a time in a
 * separate detail window. The list is read from the settings file once, when the window opens.
 * Nueva, Modificar, Eliminar, Subir and Bajar change only the grid and set the changed flag, and
 * the detail window writes its fields back into the grid of the list it came from. The whole grid
 * is written back to the file only when the list window closes, and the close callback runs after
 * that. Grid rows count from 1, so row r holds entry r.
 */
#include "kit/RutinasPantalla.h"
#include "app/frmCat_Conexiones.h"
#include <QBoxLayout>
#include "server/Esquema.h"
#include "data/Formato.h"
#include "data/DbGateway.h"
#include "kit/Constructores.h"

#include "app/AppState.h"
#include "app/Conexiones.h"
#include "kit/Controles.h"
#include "kit/Dialogos.h"
#include "kit/Grilla.h"
#include "data/Ini.h"
#include "kit/Pantallas.h"
#include "data/Rutinas.h"
#include "kit/Teclado.h"
#include "kit/zCommon.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Grid column numbers start at 1. The detail window's Grabar writes into columns 2 to 6 by number,
// so those literals must stay in step with this enum.
enum Columna { Numero = 1, Empresa, Servidor, ColWS1, ColWS2, ColWebService };
const QString kGeneral = QStringLiteral("GENERAL");
// Section name of entry n in the settings file: n = 3 gives "CONEXION3".
QString seccion(int n) { return QStringLiteral("CONEXION%1").arg(n); }
} // namespace

frmCat_Conexiones::frmCat_Conexiones(std::function<void()> alCerrar, QWidget* parent)
    : QWidget(parent, Qt::Window), alCerrar_(std::move(alCerrar))
{
    setObjectName(QStringLiteral("frmCat_Conexiones"));
    setWindowTitle(QStringLiteral("Empresas"));
    // The window is deleted when closed, so each opening rebuilds the list from the file.
    setAttribute(Qt::WA_DeleteOnClose);

    Toolbar1 = new BarraHerramientas(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->agregarBoton(QStringLiteral("N"), QStringLiteral("Nueva"), QStringLiteral("Agregar Conexion"), DibujarAccion(Accion::Nueva));
    Toolbar1->agregarBoton(QStringLiteral("M"), QStringLiteral("Modificar"), QStringLiteral("Modificar Conexion"), DibujarAccion(Accion::Modificar));
    Toolbar1->agregarBoton(QStringLiteral("E"), QStringLiteral("Eliminar"), QStringLiteral("Eliminar Conexion"), DibujarAccion(Accion::Eliminar));
    Toolbar1->agregarBoton(QStringLiteral("U"), QStringLiteral("Subir"), QStringLiteral("Subir Prioriodad"), DibujarAccion(Accion::Subir));
    Toolbar1->agregarBoton(QStringLiteral("B"), QStringLiteral("Bajar"), QStringLiteral("Bajar Prioridad"), DibujarAccion(Accion::Bajar));
    Toolbar1->agregarBoton(QStringLiteral("S"), QStringLiteral("Regresar"), QStringLiteral("Regresar"), DibujarAccion(Accion::Regresar));
    // The keys given above pick the action. "S" closes the window, which runs closeEvent and saves
    // any change.
    connect(Toolbar1, &BarraHerramientas::botonPulsado, this, [this](const QString& clave) {
        if (clave == QLatin1String("N")) Nueva();
        else if (clave == QLatin1String("M")) Modificar();
        else if (clave == QLatin1String("E")) Eliminar();
        else if (clave == QLatin1String("U")) Subir();
        else if (clave == QLatin1String("B")) Bajar();
        else if (clave == QLatin1String("S")) close();
    });

    vsData = Kit::NuevaGrilla(this, "vsData",
                              {QStringLiteral("#"), QStringLiteral("Empresa"), QStringLiteral("Servidor"), QStringLiteral("WS1"),
                               QStringLiteral("WS2"), QStringLiteral("WebService")});
    // The last column holds a check mark instead of text, so it is read and written with
    // marcada/setMarcada, never with texto/setTexto.
    vsData->setColumnaCasilla(ColWebService);
    connect(vsData, &Grilla::dobleClic, this, [this] { Modificar(); });

    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(8, 8, 8, 8);
    capa->addWidget(Toolbar1);
    capa->addWidget(vsData);
    cargar();
    setFixedSize(720, 380);
}

void frmCat_Conexiones::cargar()
{
    // The flag is cleared here so that opening and closing the list without edits writes nothing.
    cambiado_ = false;
    vsData->limpiar();
    const QList<QStringList> conexiones = LeerConexiones();
    for (int c = 0; c < conexiones.size(); ++c) {
        const QStringList& v = conexiones[c];
        // Values 0, 1, 3, 4 and 5 of each entry are read, so each entry needs at least six values.
        // Value 2 is not shown in the grid, and value 5 sets the check mark only when it is
        // exactly "1".
        const int fila = vsData->agregarFila({QString::number(c + 1), v[0], v[1], v[3], v[4]});
        vsData->setMarcada(fila, ColWebService, v[5] == QLatin1String("1"));
    }
    vsData->ajustarColumnas();
    // filas() counts a row 0 before the entries, so a count above 1 means at least one entry. The
    // first entry is then made current on its name column.
    if (vsData->filas() > 1)
        vsData->setFilaActual(1, Empresa);
}

void frmCat_Conexiones::abrirDetalle(frmCat_ConexionesData* detalle)
{
    AbrirEncadenada(this, detalle);
}

void frmCat_Conexiones::Nueva()
{
    auto* detalle = new frmCat_ConexionesData(this);
    // The new entry's number is the row count: with three entries filas() is 4, so the new entry
    // is numbered 4.
    detalle->Correlativo->setText(QString::number(vsData->filas()));
    detalle->Modo = QStringLiteral("N");
    abrirDetalle(detalle);
}

void frmCat_Conexiones::Modificar()
{
    // Without a selection nothing opens; a double-click on the grid also arrives here.
    if (!vsData->haySeleccion())
        return;
    const int fila = vsData->filaActual();
    auto* detalle = new frmCat_ConexionesData(this);
    detalle->Modo = QStringLiteral("M");
    // Fila tells the detail window which grid row to overwrite when it saves.
    detalle->Fila = fila;
    detalle->Correlativo->setText(vsData->texto(fila, Numero));
    detalle->Descripcion->setText(vsData->texto(fila, Empresa));
    detalle->Servidor->setText(vsData->texto(fila, Servidor));
    detalle->WS1->setText(vsData->texto(fila, ColWS1));
    detalle->WS2->setText(vsData->texto(fila, ColWS2));
    detalle->WebService->setChecked(vsData->marcada(fila, ColWebService));
    abrirDetalle(detalle);
}

void frmCat_Conexiones::Eliminar()
{
    if (!vsData->haySeleccion())
        return;
    const int fila = vsData->filaActual();
    const int respuesta = Dialogos().mensaje(this, QStringLiteral("Eliminar?"),
                                             QStringLiteral("Desea eliminar la conexion [") + vsData->texto(fila, Empresa) + QStringLiteral("]?"),
                                             ServicioDialogos::Icono::Pregunta, ServicioDialogos::Si | ServicioDialogos::No | ServicioDialogos::NoPorOmision);
    if (respuesta != ServicioDialogos::Si)
        return;
    vsData->eliminarFila(fila);
    // Renumbers the remaining entries so the numbers stay 1, 2, 3…: deleting entry 2 of 3 turns
    // the former entry 3 into 2.
    for (int r = 1; r < vsData->filas(); ++r)
        vsData->setTexto(r, Numero, QString::number(r));
    // This only marks the change; the file is written when the window closes.
    cambiado_ = true;
}

void frmCat_Conexiones::mover(int desde, int hacia)
{
    // Swap every column but the entry number, which keeps reading 1, 2, 3, …
    for (int c = Empresa; c <= ColWS2; ++c) {
        const QString t = vsData->texto(desde, c);
        vsData->setTexto(desde, c, vsData->texto(hacia, c));
        vsData->setTexto(hacia, c, t);
    }
    // The check mark is swapped separately because the text loop stops at ColWS2.
    const bool marca = vsData->marcada(desde, ColWebService);
    vsData->setMarcada(desde, ColWebService, vsData->marcada(hacia, ColWebService));
    vsData->setMarcada(hacia, ColWebService, marca);
    // The current row follows the moved entry, so repeated Subir or Bajar keeps moving the same
    // one.
    vsData->setFilaActual(hacia);
    cambiado_ = true;
}

void frmCat_Conexiones::Subir()
{
    const int fila = vsData->filaActual();
    // Row 1 holds the first entry, which cannot rise any further.
    if (fila >= 2 && vsData->haySeleccion())
        mover(fila, fila - 1);
}

void frmCat_Conexiones::Bajar()
{
    const int fila = vsData->filaActual();
    // The last entry sits at row filas() - 1 and cannot go down any further.
    if (vsData->haySeleccion() && fila < vsData->filas() - 1)
        mover(fila, fila + 1);
}

void frmCat_Conexiones::GrabarIni()
{
    const QString& archivo = App().ArchivoIni;
    // Writes sections CONEXION1 to CONEXIONn in grid order, so the order set with Subir and Bajar
    // becomes the order in the file. The database name is the same fixed value for every entry.
    for (int r = 1; r < vsData->filas(); ++r) {
        const QString s = seccion(r);
        EscribirIni(archivo, s, QStringLiteral("NOMBRE"), vsData->texto(r, Empresa));
        EscribirIni(archivo, s, QStringLiteral("SERVER"), vsData->texto(r, Servidor));
        EscribirIni(archivo, s, QStringLiteral("DATABASE"), QStringLiteral("BrevaluxionOne"));
        EscribirIni(archivo, s, QStringLiteral("WS1"), vsData->texto(r, ColWS1));
        EscribirIni(archivo, s, QStringLiteral("WS2"), vsData->texto(r, ColWS2));
        EscribirIni(archivo, s, QStringLiteral("WEBSERVICE"),
                    vsData->marcada(r, ColWebService) ? QStringLiteral("1") : QStringLiteral("0"));
    }
    // The entry count is written after the sections, and it is the only write whose result is
    // checked. With three entries the count is 3.
    if (!EscribirIni(archivo, kGeneral, QStringLiteral("CONEXIONES"), QString::number(vsData->filas() - 1)))
        MensajeError(QStringLiteral("No se pudo grabar el archivo ") + QDir::toNativeSeparators(archivo));
}

void frmCat_Conexiones::closeEvent(QCloseEvent* evento)
{
    // The file is written before the callback so that the callback already finds the new list.
    if (cambiado_)
        GrabarIni();
    if (alCerrar_)
        alCerrar_();
    evento->accept();
}

// The detail has no parent and is its own top-level window. empresas_ is a guarded pointer that
// becomes null if the list window is deleted first.
frmCat_ConexionesData::frmCat_ConexionesData(frmCat_Conexiones* empresas)
    : QWidget(nullptr, Qt::Window), empresas_(empresas)
{
    setObjectName(QStringLiteral("frmCat_ConexionesData"));
    setWindowTitle(QStringLiteral("Detalle de Conexion"));
    setAttribute(Qt::WA_DeleteOnClose);
    Correlativo = Kit::Caja(this, "Correlativo");
    Correlativo->setReadOnly(true);
    Correlativo->setMaximumWidth(60);
    Descripcion = Kit::Caja(this, "Descripcion");
    Servidor = Kit::Caja(this, "Servidor");
    WS1 = Kit::Caja(this, "WS1");
    WS2 = Kit::Caja(this, "WS2");
    WebService = Kit::Casilla(this, "WebService", QString());
    const BotonesEditor botones = ArmarEditor(this, {{QStringLiteral("Correlativo:"), Correlativo},
                                                     {QStringLiteral("Empresa:"), Descripcion},
                                                     {QStringLiteral("Servidor:"), Servidor},
                                                     {QStringLiteral("WS1:"), WS1},
                                                     {QStringLiteral("WS2:"), WS2},
                                                     {QStringLiteral("WebService:"), WebService}},
                                              460);
    btActualizar = botones.grabar;
    btRegresar = botones.salir;
    btProbar = Kit::Boton(this, "btProbar", QStringLiteral("Probar conexion"));
    btCrear = Kit::Boton(this, "btCrear", QStringLiteral("Crear empresa"));
    // The last item of the editor's layout is taken as its row of buttons. The two extra buttons
    // are placed first in it, but only when that item is a box layout.
    if (auto* fila = qobject_cast<QBoxLayout*>(layout()->itemAt(layout()->count() - 1)->layout())) {
        fila->insertWidget(0, btProbar);
        fila->insertWidget(1, btCrear);
    }
    // Sets the keyboard order to the check box, then test, create and save.
    setTabOrder(WebService, btProbar);
    setTabOrder(btProbar, btCrear);
    setTabOrder(btCrear, btActualizar);
    connect(btActualizar, &QPushButton::clicked, this, &frmCat_ConexionesData::Grabar);
    connect(btProbar, &QPushButton::clicked, this, &frmCat_ConexionesData::ProbarConexion);
    connect(btCrear, &QPushButton::clicked, this, &frmCat_ConexionesData::CrearEmpresa);
}

bool frmCat_ConexionesData::ProbarConexion()
{
    // Text made only of blanks counts as empty.
    const QString servidor = Servidor->text().trimmed();
    if (servidor.isEmpty()) {
        MensajeError(QStringLiteral("Escriba el servidor de la empresa"));
        return false;
    }
    RelojArena reloj;
    try {
        // Asks the server for its current date. A result with no rows still counts as a correct
        // connection and shows an empty date.
        const QSharedPointer<const TablaDatos> t =
            DbGateway::Consultar(DbGateway::CadenaEmpresa(servidor), QStringLiteral("SELECT GETDATE() AS FECHA"));
        const QString fecha = t && !t->filas.isEmpty() ? Formato(t->filas.first().value(0), Formatos::FechaHora) : QString();
        MensajeInfo(QStringLiteral("Conexion correcta con %1. Fecha del servidor: %2").arg(servidor, fecha));
        return true;
    } catch (const ErrorBD& e) {
        MensajeError(QStringLiteral("No se pudo conectar con %1: %2").arg(servidor, e.texto()));
        return false;
    }
}

bool frmCat_ConexionesData::CrearEmpresa()
{
    const QString servidor = Servidor->text().trimmed();
    QString ubicacion;
    // The "sqlite:" prefix is dropped to leave the folder, so "sqlite:C:/Datos" gives "C:/Datos".
    // PostgreSQL addresses are kept whole, and any other value leaves the location empty, which is
    // refused below.
    if (servidor.startsWith(QLatin1String("sqlite:"), Qt::CaseInsensitive))
        ubicacion = servidor.mid(7);
    else if (servidor.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive) ||
             servidor.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive))
        ubicacion = servidor;
    if (ubicacion.trimmed().isEmpty()) {
        MensajeError(QStringLiteral("Una empresa nueva se crea en una carpeta (sqlite:CARPETA) o en una base de PostgreSQL "
                                    "(postgresql://usuario@servidor/base)"));
        return false;
    }
    if (Dialogos().mensaje(this, QStringLiteral("Crear empresa"),
                           QStringLiteral("Se crearan los catalogos vacios de una empresa nueva en %1. ¿Desea continuar?").arg(ubicacion),
                           ServicioDialogos::Icono::Pregunta,
                           ServicioDialogos::Si | ServicioDialogos::No | ServicioDialogos::NoPorOmision) != ServicioDialogos::Si)
        return false;
    RelojArena reloj;
    try {
        // Only a folder location (one without "://") is created on disk first; mkpath also creates
        // any missing parent folders.
        if (!ubicacion.contains(QLatin1String("://")))
            QDir().mkpath(ubicacion);
        servidor::CrearCatalogos(ubicacion);
    } catch (const std::exception& e) {
        MensajeError(QStringLiteral("No se pudo crear la empresa en %1: %2").arg(ubicacion, QString::fromLocal8Bit(e.what())));
        return false;
    }
    // This does not save the connection; the user must still press the save button.
    MensajeInfo(QStringLiteral("Empresa creada en %1, sin datos. Grabe la conexion para usarla.").arg(ubicacion));
    return true;
}

void frmCat_ConexionesData::Grabar()
{
    // Lengths are taken from the untrimmed text and must be at least 6: "Norte" (5 characters) is
    // refused.
    if (Descripcion->text().size() <= 5) {
        MensajeError(QStringLiteral("La descripcion debe ser mayor a 5 caracteres"));
        return;
    }
    if (Servidor->text().size() <= 5) {
        MensajeError(QStringLiteral("El servidor debe contener mas de 5 caracteres"));
        return;
    }
    // If the list window has closed in the meantime there is no grid to write to, so the detail
    // just closes.
    if (!empresas_) {
        close();
        return;
    }
    Grilla* g = empresas_->vsData;
    int fila = Fila;
    // A new entry first gets a row holding only its number; a modified entry rewrites row Fila.
    if (Modo == QLatin1String("N")) {
        fila = g->agregarFila({Correlativo->text()});
    }
    // Columns 2 to 6 are the list's Empresa, Servidor, WS1, WS2 and WebService columns.
    g->setTexto(fila, 2, Descripcion->text());
    g->setTexto(fila, 3, Servidor->text());
    g->setTexto(fila, 4, WS1->text());
    g->setTexto(fila, 5, WS2->text());
    g->setMarcada(fila, 6, WebService->isChecked());
    g->ajustarColumnas();
    // Marks the list as changed so that closing it writes the file.
    empresas_->marcarCambio();
    close();
}
