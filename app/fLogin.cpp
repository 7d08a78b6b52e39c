#include "kit/Operacion.h"
#include "kit/RutinasPantalla.h"
#include "app/fLogin.h"
#include "kit/Constructores.h"

#include "app/AppState.h"
#include "app/Conexiones.h"
#include "app/frmCat_Conexiones.h"
#include "app/frmMenu.h"
#include "kit/ComboMultiple.h"
#include "kit/Controles.h"
#include "data/DbGateway.h"
#include "kit/Dialogos.h"
#include "kit/Pantallas.h"
#include "data/Rutinas.h"
#include "kit/Teclado.h"
#include "kit/zCommon.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

fLogin::fLogin(QWidget* parent) : QWidget(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("fLogin"));
    setWindowIcon(zCommon::IconoAplicacion());
    Modulo = Kit::Etiqueta(this, "Modulo");
    QFont grande = Modulo->font();
    grande.setPointSizeF(grande.pointSizeF() * 1.6);
    grande.setBold(true);
    Modulo->setFont(grande);
    auto* logo = new QLabel(this);
    logo->setPixmap(DibujarIcono(1, 48));

    tUsuario = Kit::Caja(this, "tUsuario", 20);
    FiltroTeclas::instalar(tUsuario, FiltroTeclas::Tipo::Minusculas);

    tClave = Kit::Clave(this, "tClave", 20);
    FiltroTeclas::instalar(tClave, FiltroTeclas::Tipo::Minusculas);

    IdConexion = Kit::Lista(this, "IdConexion");
    IdConexion->setMinimumWidth(260);

    cLogIn = Kit::Boton(this, "cLogIn", QStringLiteral("Ingresar"));
    cEmpresas = Kit::Boton(this, "cEmpresas", QStringLiteral("Administrar Empresas"));
    cSalir = Kit::Boton(this, "cSalir", QStringLiteral("Salir"));

    auto* titulo = new QHBoxLayout;
    titulo->addStretch();
    titulo->addWidget(logo);
    titulo->addWidget(Modulo);
    titulo->addStretch();

    auto* campos = new QFormLayout;
    campos->setLabelAlignment(Qt::AlignRight);
    campos->addRow(QStringLiteral("Usuario:"), tUsuario);
    campos->addRow(QStringLiteral("Contraseña:"), tClave);
    campos->addRow(QStringLiteral("Empresa:"), IdConexion);

    auto* botones = new QHBoxLayout;
    botones->addWidget(cEmpresas);
    botones->addStretch();
    botones->addWidget(cLogIn);
    botones->addWidget(cSalir);

    auto* principal = new QVBoxLayout(this);
    principal->setContentsMargins(24, 20, 24, 20);
    principal->setSpacing(14);
    principal->addLayout(titulo);
    principal->addLayout(campos);
    principal->addLayout(botones);

    setTabOrder(tUsuario, tClave);
    setTabOrder(tClave, IdConexion);
    setTabOrder(IdConexion, cLogIn);
    setTabOrder(cLogIn, cEmpresas);
    setTabOrder(cEmpresas, cSalir);

    ConvencionTeclado::instalar(this);
    connect(cLogIn, &QPushButton::clicked, this, &fLogin::Ingresar);
    connect(cEmpresas, &QPushButton::clicked, this, &fLogin::AdministrarEmpresas);
    connect(cSalir, &QPushButton::clicked, this, [] { Dialogos().terminarPrograma(); });

    CargarConexiones();
    App().CambiarClave = false;
    adjustSize();
    setFixedSize(sizeHint().expandedTo(QSize(520, 0)));
    Centrar(this);
}

void fLogin::CargarConexiones()
{
    IdConexion->limpiar();
    for (const QStringList& valores : LeerConexiones())
        IdConexion->agregarFila(valores.join(QLatin1Char(';')));
    if (IdConexion->count() > 0)
        IdConexion->elegirFila(0);
}

bool fLogin::event(QEvent* evento)
{
    // Each time the screen becomes active after opening or after another screen of the
    // program gave it back (not after a message box), an automatic login runs again.
    // Showing the screen counts as its first activation, for desktops that do not activate it.
    if ((evento->type() == QEvent::WindowActivate || evento->type() == QEvent::Show) && ingresoPendiente_) {
        ingresoPendiente_ = false;
        if (App().AutoIngreso)
            QMetaObject::invokeMethod(this, &fLogin::ingresoAutomatico, Qt::QueuedConnection);
    }
    return QWidget::event(evento);
}

void fLogin::ingresoAutomatico()
{
    const AppState& app = App();
    tUsuario->setText(app.ArgUsuario);
    tClave->setText(app.ArgClave);
    const int posicion = int(ValorNumerico(app.ArgConexion));
    if (IdConexion->count() > 0 && (posicion < 0 || posicion >= IdConexion->count())) {
        MensajeError(QStringLiteral("La empresa de la posición %1 no existe: la lista tiene %2 (de 0 a %3)")
                         .arg(posicion)
                         .arg(IdConexion->count())
                         .arg(IdConexion->count() - 1));
        return;
    }
    IdConexion->elegirFila(posicion);
    Ingresar();
}

void fLogin::closeEvent(QCloseEvent* evento)
{
    // Closing the login is "Salir".
    evento->accept();
    Dialogos().terminarPrograma();
}

void fLogin::AdministrarEmpresas()
{
    auto* empresas = new frmCat_Conexiones([this] {
        CargarConexiones();
        ingresoPendiente_ = true;
    });
    AbrirEncadenada(this, empresas);
}

void fLogin::Ingresar()
{
    if (tUsuario->text().isEmpty()) {
        MensajeError(QStringLiteral("Ingrese codigo de usuario"));
        tUsuario->setFocus();
        return;
    }
    if (tClave->text().isEmpty()) {
        MensajeError(QStringLiteral("Ingrese su contraseña"));
        tUsuario->setFocus();
        return;
    }
    if (ValorNumerico(IdConexion->columna(5)) != 0) {
        IniciarSesionWS();
        return;
    }
    // While the login runs the screen takes no input.
    setEnabled(false);
    {
        RelojArena reloj;
        IniciarSesion();
    }
    setEnabled(true);
}

void fLogin::IniciarSesionWS() { MensajeError(QStringLiteral("No implementado")); }

void fLogin::IniciarSesion()
{
    AppState& app = App();
    const QString servidor = IdConexion->columna(1);
    if (IdConexion->filaElegida() < 0) {
        MensajeError(QStringLiteral("No hay empresas configuradas: agregue una con \"Administrar Empresas\""));
        return;
    }
    app.CadenaConexion = DbGateway::CadenaEmpresa(servidor);
    app.CadenaComun = DbGateway::CadenaSistema(servidor);
    if (!DbGateway::AbrirConexion(QStringLiteral("S"), 10))
        return;
    QString error, nombre;
    qint64 cambiar = 0;
    try {
        Resultado r = DbGateway::Ejecutar(QStringLiteral("Exec zevGetUsuarios @Opcion='03', @IdUsuario=") +
                                          Sql::Texto(tUsuario->text()) + QStringLiteral(", @Contrasena=") +
                                          Sql::Texto(tClave->text()) + QStringLiteral(", @Modulo=") +
                                          Sql::Texto(app.CodigoModulo));
        error = r.textoONulo(QStringLiteral("Error"));
        if (error.isEmpty()) {
            nombre = r.textoONulo(QStringLiteral("Usuario"));
            cambiar = r.esNulo(QStringLiteral("ResetPassword")) ? 0 : r.entero(QStringLiteral("ResetPassword"));
        }
        r.cerrar();
    } catch (const ErrorBD& e) {
        DbGateway::CerrarConexion();
        MensajeError(e.texto());
        return;
    }
    DbGateway::CerrarConexion();
    if (!error.isEmpty()) {
        MensajeError(error);
        return;
    }
    app.NombreUsuario = nombre;
    auto* menu = new frmMenu;
    app.UsuarioActual = tUsuario->text();
    app.ServidorActual = servidor;
    if (cambiar == 1)
        app.CambiarClave = true;
    if (!CargarEmpresa() || !VerificarVersion()) {
        delete menu;
        return;
    }
    menu->SBMain->setPanel(1, app.NombreUsuario);
    menu->SBMain->setPanel(2, IdConexion->columna(0));
    menu->SBMain->setPanel(3, app.VersionPrograma);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->show();
    menu->activateWindow();
    menu_ = menu;
    hide();
    deleteLater();
}

bool fLogin::CargarEmpresa()
{
    AppState& app = App();
    return DbGateway::Operacion([&] {
        Resultado r = DbGateway::AbrirEstatico(QStringLiteral("SELECT * FROM SYSDATA"));
        app.NombreEmpresa = r.texto(QStringLiteral("NOMCORP"));
        app.MonedaVenta = r.texto(QStringLiteral("MONEDA_VENTA"));
        app.IndiceLogo = int(r.entero(QStringLiteral("LOGO_INDEX")));
        app.FormatoCuentas = r.textoONulo(QStringLiteral("ContaFormatoCuentas"));
        if (!r.esNulo(QStringLiteral("LOGO"))) {
            // A stored logo that is not a picture leaves the built-in one.
            const QImage logo = zCommon::DecodificarImagen(r.valor(QStringLiteral("LOGO")).toByteArray());
            if (!logo.isNull()) {
                Comun().ListaDeIconos.poner(27, QPixmap::fromImage(logo), QStringLiteral("OX"));
                app.IndiceLogo = 27;
            }
        }
        app.CmdUsuariosDisponibles = QStringLiteral("EXEC zevGetUsuarios @OPCION='C'");
        r.cerrar();
        DbGateway::Ejecutar(QStringLiteral("Update Usuarios Set LastLogin=GetDate() Where IdUsuario=") +
                            Sql::Texto(app.UsuarioActual));
    });
}

bool fLogin::VerificarVersion()
{
    AppState& app = App();
    QString version;
    if (!DbGateway::Operacion([&] { version = DbGateway::Ejecutar(QStringLiteral("SELECT IKVER FROM SYSDATA")).texto(QStringLiteral("IKVER")); }))
        return false;
    // Compared as plain text, character by character.
    if (!(version > app.VersionPrograma))
        return true;
    const QString linea = QDir::toNativeSeparators(QDir(app.CarpetaPrograma).filePath(QStringLiteral("VrakUpdate"))) +
                          QStringLiteral(" /s ") + app.ServidorActual.trimmed() + QStringLiteral(" /m 8") +
                          QStringLiteral(" /u ") + tUsuario->text() + QStringLiteral(" /p ") + tClave->text() +
                          QStringLiteral(" /c ") + QString::number(IdConexion->filaElegida());
    Dialogos().iniciarPrograma(linea, true);
    Dialogos().terminarPrograma();
    return false;
}
