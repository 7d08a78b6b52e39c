/*
 * A password-change window with three masked fields. Saving checks that the new password differs
 * from the current one and matches its repeat. It then runs zevSetUsuarios with option '02' and
 * reads its "ERROR" column, where 0 means the current password was rejected. On success it clears
 * App().CambiarClave and closes. Closing while that flag is still set also ends the program
 * through Dialogos().terminarPrograma().
 */
#include "kit/Operacion.h"
#include "kit/RutinasPantalla.h"
#include "app/frmSys_Password.h"
#include "kit/Constructores.h"

#include "app/AppState.h"
#include "data/DbGateway.h"
#include "kit/Dialogos.h"
#include "kit/Pantallas.h"
#include "data/Rutinas.h"
#include "kit/Teclado.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

frmSys_Password::frmSys_Password(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmSys_Password"));
    setWindowTitle(QStringLiteral("Cambiar Clave"));
    cAnterior = Kit::Clave(this, "cAnterior", 20);
    cActual = Kit::Clave(this, "cActual", 20);
    cActual2 = Kit::Clave(this, "cActual2", 20);
    const BotonesEditor botones = ArmarEditor(this, {{QStringLiteral("CLAVE ACTUAL:"), cAnterior},
                                                     {QStringLiteral("NUEVA CLAVE:"), cActual},
                                                     {QStringLiteral("VERIFICAR CLAVE:"), cActual2}},
                                              380);
    btActualizar = botones.grabar;
    btRegresar = botones.salir;
    connect(btActualizar, &QPushButton::clicked, this, &frmSys_Password::Grabar);
    Centrar(this);
}

void frmSys_Password::Grabar()
{
    // Both checks compare trimmed text, so "abc " and "abc" count as the same password.
    if (cAnterior->text().trimmed() == cActual->text().trimmed()) {
        MensajeError(QStringLiteral("La clave no puede ser la misma que la actual"));
        return;
    }
    if (cActual->text().trimmed() != cActual2->text().trimmed()) {
        Dialogos().mensaje(this, TituloAplicacion(), QStringLiteral("LA NUEVA CLAVE NO CONCUERDA"),
                           ServicioDialogos::Icono::Ninguno, ServicioDialogos::Ok);
        return;
    }
    // The current password is sent as typed, while the new one is sent trimmed, so the stored
    // password never keeps surrounding spaces.
    const QString comando = QStringLiteral("Exec zevSetUsuarios @IDUSUARIO=") + Sql::Texto(App().UsuarioActual) +
                            QStringLiteral(", @CLAVE=") + Sql::Texto(cAnterior->text()) +
                            QStringLiteral(", @NUEVA=") + Sql::Texto(cActual->text().trimmed()) +
                            QStringLiteral(", @OPCION='02'");
    qint64 hecho = 0;
    // When the database operation fails, the window stays open and CambiarClave keeps its value.
    if (!DbGateway::Operacion([&] { hecho = DbGateway::Ejecutar(comando).entero(QStringLiteral("ERROR")); }))
        return;
    // A zero "ERROR" value is read as the server rejecting the current password; any other value
    // is taken as a completed change.
    if (hecho == 0) {
        MensajeError(QStringLiteral("CLAVE ACTUAL INVALIDA"));
        return;
    }
    // The flag must be cleared before close(), because closeEvent reads it to decide whether the
    // whole program ends.
    App().CambiarClave = false;
    close();
}

void frmSys_Password::closeEvent(QCloseEvent* evento)
{
    // The close is always accepted; only CambiarClave decides whether the program is ended as
    // well.
    evento->accept();
    if (App().CambiarClave)
        Dialogos().terminarPrograma();
}
