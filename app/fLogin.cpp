#include "app/fLogin.h"

#include "app/AppState.h"
#include "data/Ini.h"
#include "data/Rutinas.h"
#include "data/Teclado.h"

#include <QApplication>
#include <QComboBox>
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
    Modulo = new QLabel(this);
    Modulo->setObjectName(QStringLiteral("Modulo"));
    QFont grande = Modulo->font();
    grande.setPointSizeF(grande.pointSizeF() * 1.6);
    grande.setBold(true);
    Modulo->setFont(grande);
    Modulo->setAlignment(Qt::AlignCenter);

    tUsuario = new QLineEdit(this);
    tUsuario->setObjectName(QStringLiteral("tUsuario"));
    tUsuario->setMaxLength(20);
    FiltroTeclas::instalar(tUsuario, FiltroTeclas::Tipo::Minusculas);

    tClave = new QLineEdit(this);
    tClave->setObjectName(QStringLiteral("tClave"));
    tClave->setMaxLength(20);
    tClave->setEchoMode(QLineEdit::Password);
    FiltroTeclas::instalar(tClave, FiltroTeclas::Tipo::Minusculas);

    IdConexion = new QComboBox(this);
    IdConexion->setObjectName(QStringLiteral("IdConexion"));
    IdConexion->setMinimumWidth(260);

    cLogIn = new QPushButton(QStringLiteral("Ingresar"), this);
    cLogIn->setObjectName(QStringLiteral("cLogIn"));
    cEmpresas = new QPushButton(QStringLiteral("Administrar Empresas"), this);
    cEmpresas->setObjectName(QStringLiteral("cEmpresas"));
    cSalir = new QPushButton(QStringLiteral("Salir"), this);
    cSalir->setObjectName(QStringLiteral("cSalir"));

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
    principal->addWidget(Modulo);
    principal->addLayout(campos);
    principal->addLayout(botones);

    setTabOrder(tUsuario, tClave);
    setTabOrder(tClave, IdConexion);
    setTabOrder(IdConexion, cLogIn);
    setTabOrder(cLogIn, cEmpresas);
    setTabOrder(cEmpresas, cSalir);

    ConvencionTeclado::instalar(this);
    connect(cLogIn, &QPushButton::clicked, this, &fLogin::Ingresar);
    connect(cSalir, &QPushButton::clicked, qApp, [] { QApplication::exit(0); });

    CargarConexiones();
    App().CambiarClave = false;
    adjustSize();
    setFixedSize(sizeHint().expandedTo(QSize(520, 0)));
    if (QScreen* pantalla = QApplication::primaryScreen())
        move(pantalla->availableGeometry().center() - rect().center());
}

void fLogin::CargarConexiones()
{
    IdConexion->clear();
    App().ArchivoIni = QDir(App().CarpetaPrograma).filePath(QStringLiteral("Vrak.ini"));
    const QString archivo = App().ArchivoIni;
    const int n = LeerIni(archivo, QStringLiteral("GENERAL"), QStringLiteral("CONEXIONES"), QStringLiteral("0")).toInt();
    static const char* const claves[] = {"NOMBRE", "SERVER", "DATABASE", "WS1", "WS2", "WEBSERVICE"};
    for (int c = 1; c <= n; ++c) {
        const QString seccion = QStringLiteral("CONEXION%1").arg(c);
        QStringList valores;
        for (const char* clave : claves)
            valores << LeerIni(archivo, seccion, QString::fromLatin1(clave), QString());
        IdConexion->addItem(valores[0], valores);
    }
    IdConexion->setCurrentIndex(IdConexion->count() > 0 ? 0 : -1);
}

QString fLogin::columnaConexion(int columna) const
{
    return IdConexion->currentData().toStringList().value(columna);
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
    if (ValorNumerico(columnaConexion(5)) != 0)
        IniciarSesionWS();
    else
        IniciarSesion();
}

void fLogin::IniciarSesionWS() { MensajeError(QStringLiteral("No implementado")); }

void fLogin::IniciarSesion()
{
    // The database login comes with the gateway.
}
