/*
 * Runs the login screen: the operator, the password and a company from the Vrak.ini list. Ingresar
 * checks the fields. A connection whose WEBSERVICE column is non-zero goes to IniciarSesionWS.
 * Otherwise IniciarSesion sets AppState's connection texts, checks the credentials through a
 * stored procedure, loads the company record and checks the version, then opens the menu and
 * deletes the login. CargarConexiones refills the list and offers CrearDemostracion when the list
 * is empty. The event handler starts an automatic login from the command-line switches while
 * ingresoPendiente_ is set.
 */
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
#include "data/Ini.h"
#include "kit/Dialogos.h"
#include "kit/Pantallas.h"
#include "data/Rutinas.h"
#include "kit/Teclado.h"
#include "kit/zCommon.h"
#include "server/Demo.h"
#include "server/Tabla.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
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
    lSinEmpresas = Kit::Etiqueta(this, "lSinEmpresas",
                                 QStringLiteral("No hay empresas configuradas. Cree la empresa de demostracion para conocer el "
                                                "programa, o agregue la de su empresa con \"Administrar Empresas\"."));
    lSinEmpresas->setWordWrap(true);
    cDemo = Kit::Boton(this, "cDemo", QStringLiteral("Crear empresa de demostracion"));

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
    auto* primeraVez = new QHBoxLayout;
    primeraVez->addWidget(lSinEmpresas, 1);
    primeraVez->addWidget(cDemo, 0, Qt::AlignVCenter);
    principal->addLayout(primeraVez);
    principal->addLayout(botones);

    setTabOrder(tUsuario, tClave);
    setTabOrder(tClave, IdConexion);
    setTabOrder(IdConexion, cLogIn);
    setTabOrder(cLogIn, cEmpresas);
    setTabOrder(cEmpresas, cSalir);
    // Tab moves through the three fields first, then the buttons, and ends on the demo button.
    setTabOrder(cSalir, cDemo);

    ConvencionTeclado::instalar(this);
    connect(cLogIn, &QPushButton::clicked, this, &fLogin::Ingresar);
    connect(cEmpresas, &QPushButton::clicked, this, &fLogin::AdministrarEmpresas);
    connect(cDemo, &QPushButton::clicked, this, [this] {
        if (CrearDemostracion())
            tUsuario->setFocus();
    });
    // Salir and closing the window (closeEvent) both go through terminarPrograma of the dialog
    // service.
    connect(cSalir, &QPushButton::clicked, this, [] { Dialogos().terminarPrograma(); });

    // The list is filled before sizing because it decides whether the demo row is visible, and
    // that row's visibility changes the size hint.
    CargarConexiones();
    App().CambiarClave = false;
    adjustSize();
    // The size is fixed at the content's preferred size, but at least 520 pixels wide.
    setFixedSize(sizeHint().expandedTo(QSize(520, 0)));
    Centrar(this);
}

// Each connection's six values are joined with ';' into one row, and columna(n) reads them back by
// position: 0 is NOMBRE, 1 is SERVER, 5 is WEBSERVICE.
void fLogin::CargarConexiones()
{
    IdConexion->limpiar();
    for (const QStringList& valores : LeerConexiones())
        IdConexion->agregarFila(valores.join(QLatin1Char(';')));
    // The first company is preselected whenever the list has any.
    if (IdConexion->count() > 0)
        IdConexion->elegirFila(0);
    // The first start, with no company yet, says so and offers the demo.
    const bool vacia = IdConexion->count() == 0;
    lSinEmpresas->setVisible(vacia);
    cDemo->setVisible(vacia);
}

bool fLogin::CrearDemostracion()
{
    // The demo lives in a "demo" folder under the application's data location.
    const QString carpeta = QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath(QStringLiteral("demo"));
    // A demo made before is taken as it is.
    if (!QFileInfo::exists(QDir(carpeta).filePath(QStringLiteral("BrevaluxionOne.db")))) {
        RelojArena reloj;
        try {
            QDir().mkpath(carpeta);
            // Either kind of failure leaves Vrak.ini untouched and returns false.
            servidor::CrearDemo(carpeta);
        } catch (const servidor::ErrorServidor& e) {
            MensajeError(QStringLiteral("No se pudo crear la empresa de demostracion en %1: %2").arg(carpeta, e.texto()));
            return false;
        } catch (const std::exception& e) {
            MensajeError(QStringLiteral("No se pudo crear la empresa de demostracion en %1: %2").arg(carpeta, QString::fromLocal8Bit(e.what())));
            return false;
        }
    }
    // ArchivoIni is empty until LeerConexiones has run. The fallback computes the same path from
    // the program folder.
    const QString ini = App().ArchivoIni.isEmpty() ? RutaVrakIni(App().CarpetaPrograma) : App().ArchivoIni;
    // The new section is numbered after the current count. Example: with 2 companies listed, it
    // writes CONEXION3 and sets GENERAL CONEXIONES to 3.
    const int n = int(LeerConexiones().size()) + 1;
    const QString seccion = QStringLiteral("CONEXION%1").arg(n);
    const QList<QPair<const char*, QString>> claves = {{"NOMBRE", QStringLiteral("Distribuidora Demo")},
                                                        {"SERVER", QStringLiteral("sqlite:") + carpeta},
                                                        {"DATABASE", QStringLiteral("BrevaluxionOne")},
                                                        {"WS1", QString()},
                                                        {"WS2", QString()},
                                                        {"WEBSERVICE", QStringLiteral("0")}};
    bool escrito = true;
    // The && stops writing after the first failure. The count is written last, so a half-written
    // section is never counted.
    for (const auto& [clave, valor] : claves)
        escrito = escrito && EscribirIni(ini, seccion, QString::fromLatin1(clave), valor);
    escrito = escrito && EscribirIni(ini, QStringLiteral("GENERAL"), QStringLiteral("CONEXIONES"), QString::number(n));
    if (!escrito) {
        MensajeError(QStringLiteral("No se pudo escribir la lista de empresas en %1").arg(ini));
        return false;
    }
    // The list is reloaded and the new last row, the demo, is selected.
    CargarConexiones();
    IdConexion->elegirFila(IdConexion->count() - 1);
    MensajeInfo(QStringLiteral("Empresa de demostracion creada en %1. Ingrese con el usuario sys o cajero, clave demo.").arg(carpeta));
    return true;
}

bool fLogin::event(QEvent* evento)
{
    // Each time the screen becomes active after opening or after another screen of the
    // program gave it back (not after a message box), an automatic login runs again.
    // Showing the screen counts as its first activation, for desktops that do not activate it.
    if ((evento->type() == QEvent::WindowActivate || evento->type() == QEvent::Show) && ingresoPendiente_) {
        // The flag is cleared before queueing, so further activations add nothing. The queued call
        // runs after this event has been fully handled.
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
    // ArgConexion is a 0-based position in the list. For example, "-c 1" with three companies
    // selects the second. The range check only runs when the list has rows.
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
    // Accepting and then terminating makes the window's close button act as Salir.
    Dialogos().terminarPrograma();
}

void fLogin::AdministrarEmpresas()
{
    // When the company screen finishes, the list is reloaded and ingresoPendiente_ is raised
    // again, so the next activation of the login repeats the automatic login.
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
    // Column 5 is WEBSERVICE. A non-zero value takes the other path and returns without disabling
    // the screen.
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
    // This line runs even after a successful login. IniciarSesion used deleteLater, so the object
    // lives until control returns to the event loop.
    setEnabled(true);
}

void fLogin::IniciarSesionWS() { MensajeError(QStringLiteral("No implementado")); }

void fLogin::IniciarSesion()
{
    AppState& app = App();
    // Column 1 is SERVER. Both connection texts below are derived from it before the connection is
    // opened.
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
        // A non-null Error column means the login was refused. In that case the name and the reset
        // flag are not read.
        error = r.textoONulo(QStringLiteral("Error"));
        if (error.isEmpty()) {
            nombre = r.textoONulo(QStringLiteral("Usuario"));
            // A null ResetPassword counts as 0. Only the value 1 raises CambiarClave.
            cambiar = r.esNulo(QStringLiteral("ResetPassword")) ? 0 : r.entero(QStringLiteral("ResetPassword"));
        }
        r.cerrar();
    } catch (const ErrorBD& e) {
        // The connection is closed before the message is shown, on failure as well as on success.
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
    // The menu exists before the company load and the version check, and is deleted if either one
    // fails.
    auto* menu = new frmMenu;
    app.UsuarioActual = tUsuario->text();
    app.ServidorActual = servidor;
    if (cambiar == 1)
        app.CambiarClave = true;
    // The company loads first. VerificarVersion may start the updater and end the program.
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
    // The login is hidden now and deleted later, after Ingresar has returned.
    hide();
    deleteLater();
}

bool fLogin::CargarEmpresa()
{
    AppState& app = App();
    // The return value is whatever Operacion reports for the whole block: reading SYSDATA, the
    // logo, and updating LastLogin.
    return DbGateway::Operacion([&] {
        Resultado r = DbGateway::AbrirEstatico(QStringLiteral("SELECT * FROM SYSDATA"));
        app.NombreEmpresa = r.texto(QStringLiteral("NOMCORP"));
        app.MonedaVenta = r.texto(QStringLiteral("MONEDA_VENTA"));
        app.IndiceLogo = int(r.entero(QStringLiteral("LOGO_INDEX")));
        app.FormatoCuentas = r.textoONulo(QStringLiteral("ContaFormatoCuentas"));
        if (!r.esNulo(QStringLiteral("LOGO"))) {
            // A stored logo that is not a picture leaves the built-in one.
            const QImage logo = zCommon::DecodificarImagen(r.valor(QStringLiteral("LOGO")).toByteArray());
            // A picture that decodes replaces entry 27 of the shared icon list, and IndiceLogo is
            // pointed at that same entry.
            if (!logo.isNull()) {
                Comun().ListaDeIconos.poner(27, QPixmap::fromImage(logo), QStringLiteral("OX"));
                app.IndiceLogo = 27;
            }
        }
        app.CmdUsuariosDisponibles = QStringLiteral("EXEC zevGetUsuarios @OPCION='C'");
        r.cerrar();
        // LastLogin is updated only after the SYSDATA result has been closed.
        DbGateway::Ejecutar(QStringLiteral("Update Usuarios Set LastLogin=GetDate() Where IdUsuario=") +
                            Sql::Texto(app.UsuarioActual));
    });
}

bool fLogin::VerificarVersion()
{
    AppState& app = App();
    QString version;
    // A failed read of IKVER stops the login.
    if (!DbGateway::Operacion([&] { version = DbGateway::Ejecutar(QStringLiteral("SELECT IKVER FROM SYSDATA")).texto(QStringLiteral("IKVER")); }))
        return false;
    // Compared as plain text, character by character.
    if (!(version > app.VersionPrograma))
        return true;
    // The updater gets the same /u, /p and /c switches that LeerLineaComando reads. /c is the
    // selected row's position; for example, row 2 gives "/c 2".
    const QString linea = QDir::toNativeSeparators(QDir(app.CarpetaPrograma).filePath(QStringLiteral("VrakUpdate"))) +
                          QStringLiteral(" /s ") + app.ServidorActual.trimmed() + QStringLiteral(" /m 8") +
                          QStringLiteral(" /u ") + tUsuario->text() + QStringLiteral(" /p ") + tClave->text() +
                          QStringLiteral(" /c ") + QString::number(IdConexion->filaElegida());
    // The updater is started and the program ends. Returning false makes IniciarSesion delete the
    // menu.
    Dialogos().iniciarPrograma(linea, true);
    Dialogos().terminarPrograma();
    return false;
}
