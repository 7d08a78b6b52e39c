#include "catalogs/frmCat_CxCTransaccionesCon.h"

#include "app/AppState.h"
#include "catalogs/frmCat_CxCTransaccionesData.h"
#include "catalogs/frmCat_SeriesFacturasResolucionesCon.h"
#include "catalogs/frmPermisosCon.h"
#include "data/DbGateway.h"
#include "kit/Constructores.h"
#include "kit/Consultas.h"
#include "kit/Controles.h"
#include "kit/Grilla.h"
#include "kit/Pantallas.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

frmCat_CxCTransaccionesCon::frmCat_CxCTransaccionesCon(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmCat_CxCTransaccionesCon"));
    setWindowTitle(QStringLiteral("Transacciones Cuenta por Cobrar"));
    Toolbar1 = new BarraHerramientas(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->agregarBoton(QStringLiteral("N"), QStringLiteral("Nuevo"), QStringLiteral("Agregar Rango"));
    Toolbar1->agregarBoton(QStringLiteral("M"), QStringLiteral("Modificar"), QStringLiteral("Modificar Rango"));
    Toolbar1->agregarBoton(QStringLiteral("U"), QStringLiteral("Usuarios"), QString());
    Toolbar1->agregarBoton(QStringLiteral("Re"), QStringLiteral("Resoluciones"), QStringLiteral("Resoluciones Electronicas"));
    Toolbar1->agregarBoton(QStringLiteral("S"), QStringLiteral("Salir"), QStringLiteral("Menu Principal"));
    connect(Toolbar1, &BarraHerramientas::botonPulsado, this, &frmCat_CxCTransaccionesCon::Boton);
    Consulta = Kit::Caja(this, "Consulta", 50);
    Consulta->setPlaceholderText(QStringLiteral("Buscar por codigo o descripcion y presionar Enter"));
    vsData = Kit::NuevaGrilla(this, "vsData",
                              {QStringLiteral("Codigo"), QStringLiteral("Serie"), QStringLiteral("Descripcion"), QStringLiteral("Moneda"),
                               QStringLiteral("Tipo"), QStringLiteral("Tipo Documento"), QStringLiteral("Electronica")});
    vsData->setSelectionBehavior(QAbstractItemView::SelectRows);
    vsData->installEventFilter(this);
    connect(vsData, &Grilla::dobleClic, this, [this](int fila, int) {
        if (fila >= 1)
            modificar();
    });
    connect(Consulta, &QLineEdit::returnPressed, this, &frmCat_CxCTransaccionesCon::GetDataCC);

    auto* busqueda = new QHBoxLayout;
    busqueda->addWidget(new QLabel(QStringLiteral("Buscar:"), this));
    busqueda->addWidget(Consulta, 1);
    auto* capa = new QVBoxLayout(this);
    capa->addWidget(Toolbar1);
    capa->addLayout(busqueda);
    capa->addWidget(vsData, 1);
    resize(820, 460);
    Centrar(this);

    // Load.
    GetDataCC();
}

bool frmCat_CxCTransaccionesCon::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == vsData && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            modificar();
            return true;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

void frmCat_CxCTransaccionesCon::GetDataCC()
{
    LlenarGrilla(vsData, QStringLiteral("Exec zevGetCobrosTransaccionesCxC @Opcion='01', @Consulta=") +
                             Sql::Texto(QLatin1Char('%') + Consulta->text() + QLatin1Char('%')),
                 {Campo::Texto(Col::Codigo, "Codigo"), Campo::Texto(Col::Serie, "Serie"), Campo::Texto(Col::Descripcion, "Descripcion"),
                  Campo::Texto(Col::Moneda, "Moneda"), Campo::Texto(Col::Tipo, "Tipo"), Campo::Texto(Col::TipoDocumento, "TipoDocumento"),
                  Campo::Texto(Col::Electronica, "Electronica")});
    if (vsData->filas() > 1)
        vsData->setFilaActual(1, Col::Codigo);
}

void frmCat_CxCTransaccionesCon::Boton(const QString& clave)
{
    const QString k = clave.toUpper();
    if (k == QLatin1String("N")) {
        App().RegistroNuevo = true;
        abrir(new frmCat_CxCTransaccionesData);
    } else if (k == QLatin1String("M")) {
        modificar();
    } else if (k == QLatin1String("U")) {
        usuarios();
    } else if (k == QLatin1String("RE")) {
        resoluciones();
    } else if (k == QLatin1String("S")) {
        close();
    }
    // "E": no transaction type is ever deleted.
}

void frmCat_CxCTransaccionesCon::abrir(QWidget* pantalla)
{
    abierta_ = pantalla;
    if (auto* editor = qobject_cast<frmCat_CxCTransaccionesData*>(pantalla))
        connect(editor, &frmCat_CxCTransaccionesData::grabado, this, &frmCat_CxCTransaccionesCon::GetDataCC);
    connect(this, &QObject::destroyed, pantalla, &QWidget::close);
    AbrirEncadenada(this, pantalla);
}

void frmCat_CxCTransaccionesCon::modificar()
{
    if (!vsData->haySeleccion())
        return;
    App().RegistroNuevo = false;
    auto* editor = new frmCat_CxCTransaccionesData;
    editor->Codigo->setText(vsData->texto(vsData->filaActual(), Col::Codigo));
    abrir(editor);
}

void frmCat_CxCTransaccionesCon::usuarios()
{
    if (!vsData->haySeleccion())
        return;
    const int fila = vsData->filaActual();
    const QString codigo = Sql::Texto(vsData->texto(fila, Col::Codigo));
    auto* dialogo = new frmPermisosCon(this);
    dialogo->lTitulo->setText(QStringLiteral("Transaccion\""));
    dialogo->lId->setText(vsData->texto(fila, Col::Codigo));
    dialogo->lDesc->setText(vsData->texto(fila, Col::Descripcion));
    dialogo->setWindowTitle(QStringLiteral("Usuarios con acceso a esta tipo de movimiento"));
    AppState& app = App();
    app.CmdUsuariosPermitidos = QStringLiteral("Exec zevGetCobrosTransaccionesCxC @OPCION='02', @CxCTransaccion=") + codigo;
    app.CmdQuitarUsuario = QStringLiteral("Exec zevSetCobrosTransaccionesCxC @OPCION='02', @CxCTransaccion=") + codigo;
    app.CmdAgregarUsuario = QStringLiteral("Exec zevSetCobrosTransaccionesCxC @OPCION='01', @CxCTransaccion=") + codigo;
    app.CmdUsuariosDisponibles = QStringLiteral("Exec zevGetCobrosTransaccionesCxC @Opcion='04',@CxCTransaccion=") + codigo;
    abrir(dialogo);
}

void frmCat_CxCTransaccionesCon::resoluciones()
{
    if (LeerParametro(QStringLiteral("AutoimpresorHN")) != QLatin1String("S"))
        return;
    if (!vsData->haySeleccion() || vsData->texto(vsData->filaActual(), Col::TipoDocumento) != QLatin1String("NOTA DE CREDITO"))
        return;
    auto* lista = new frmCat_SeriesFacturasResolucionesCon;
    lista->Serie->setText(vsData->texto(vsData->filaActual(), Col::Codigo));
    lista->Tipo->setText(QStringLiteral("N"));
    lista->setWindowTitle(QStringLiteral("Resoluciones Autoimpresor"));
    App().FormaLlamadora = this;
    abrir(lista);
}
