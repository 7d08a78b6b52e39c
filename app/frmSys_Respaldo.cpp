/*
 * A window that writes a backup archive of the current company. It starts with a suggested file
 * name in the user's documents folder, which ElegirArchivo can replace through a save dialog.
 * Respaldar checks the path and refuses companies whose server is not the embedded one. It asks
 * before overwriting an existing file, then calls servidor::RespaldarEmpresa with two callbacks
 * that feed a modal progress box and the step list. A thrown ErrorServidor ends in the list and in
 * an error message; on success, the final path is written back to the box.
 */
#include "app/frmSys_Respaldo.h"

#include "app/AppState.h"
#include "data/ConexionEmbebida.h"
#include "data/DbGateway.h"
#include "data/Rutinas.h"
#include "kit/Constructores.h"
#include "kit/Dialogos.h"
#include "kit/Pantallas.h"
#include "kit/RutinasPantalla.h"
#include "kit/Teclado.h"
#include "server/Respaldo.h"
#include "server/Tabla.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QVBoxLayout>

frmSys_Respaldo::frmSys_Respaldo(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmSys_Respaldo"));
    setWindowTitle(QStringLiteral("Respaldar Empresa"));
    Archivo = Kit::Caja(this, "Archivo");
    Archivo->setMinimumWidth(420);
    btArchivo = Kit::Boton(this, "btArchivo", QStringLiteral("..."));
    btArchivo->setToolTip(QStringLiteral("Elegir el archivo del respaldo"));
    // The step list is read-only and never takes focus, so it only reports what the backup did.
    lstPasos = new QPlainTextEdit(this);
    lstPasos->setObjectName(QStringLiteral("lstPasos"));
    lstPasos->setReadOnly(true);
    lstPasos->setFocusPolicy(Qt::NoFocus);
    lstPasos->setMinimumHeight(160);
    btRespaldar = Kit::Boton(this, "btRespaldar", QStringLiteral("&Respaldar"));
    btSalir = Kit::Boton(this, "btSalir", QStringLiteral("&Salir"));

    // The company's name and today's date, in the user's documents.
    const QString nombre = QStringLiteral("Respaldo %1 %2.tar")
                               .arg(App().NombreEmpresa.isEmpty() ? QStringLiteral("Empresa") : App().NombreEmpresa,
                                    QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")))
                               .remove(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|]")));
    // The name built above has the characters Windows forbids in file names removed, so a company
    // called "Norte:Sur" yields "Respaldo NorteSur ...". The path is shown with native separators,
    // and Respaldar converts it back.
    Archivo->setText(QDir::toNativeSeparators(
        QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).filePath(nombre)));

    auto* fila = new QHBoxLayout;
    fila->addWidget(new QLabel(QStringLiteral("Archivo del respaldo:"), this));
    fila->addWidget(Archivo, 1);
    fila->addWidget(btArchivo);
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(18, 18, 18, 14);
    capa->addWidget(Kit::Titulo(this, "lTitulo", QStringLiteral("Respaldar Empresa")));
    capa->addLayout(fila);
    capa->addWidget(lstPasos, 1);
    capa->addLayout(Kit::FilaDeBotones({btRespaldar, btSalir}));
    ConvencionTeclado::instalar(this);
    connect(btArchivo, &QPushButton::clicked, this, &frmSys_Respaldo::ElegirArchivo);
    connect(btRespaldar, &QPushButton::clicked, this, &frmSys_Respaldo::Respaldar);
    connect(btSalir, &QPushButton::clicked, this, &QWidget::close);
    Centrar(this);
}

void frmSys_Respaldo::ElegirArchivo()
{
    const QString elegido = Dialogos().guardarArchivo(this, QStringLiteral("Respaldar Empresa"),
                                                      QStringLiteral("Respaldo de la empresa (*.tar)"), Archivo->text().trimmed());
    // An empty result means the dialog was cancelled; the box keeps its previous text.
    if (elegido.isEmpty())
        return;
    Archivo->setText(QDir::toNativeSeparators(elegido));
    btRespaldar->setFocus();
}

void frmSys_Respaldo::Respaldar()
{
    // The path is turned back into forward slashes so that QFileInfo and the backup routine get a
    // single form.
    QString archivo = QDir::fromNativeSeparators(Archivo->text().trimmed());
    if (archivo.isEmpty()) {
        MensajeError(QStringLiteral("Elija el archivo del respaldo"));
        Archivo->setFocus();
        return;
    }
    // ".tar" is added only when there is no suffix at all: "copia" becomes "copia.tar", but
    // "copia.bak" stays as it is.
    if (QFileInfo(archivo).suffix().isEmpty())
        archivo += QStringLiteral(".tar");
    // The server is taken from the session's connection string; only an embedded server has a
    // folder this routine can archive.
    const QString servidor = DbGateway::ServidorDeCadena(App().CadenaConexion);
    if (!ConexionEmbebida::EsEmbebido(servidor)) {
        MensajeError(QStringLiteral("La empresa está en un servidor SQL Server: respáldela con las herramientas de ese servidor"));
        return;
    }
    // The question is asked only when the file already exists. Any answer but Si cancels, and No
    // is the default button.
    if (QFileInfo::exists(archivo) &&
        Dialogos().mensaje(this, QStringLiteral("Respaldar Empresa"),
                           QStringLiteral("El archivo %1 ya existe. ¿Reemplazarlo con el respaldo de hoy?").arg(QDir::toNativeSeparators(archivo)),
                           ServicioDialogos::Icono::Pregunta,
                           ServicioDialogos::Si | ServicioDialogos::No | ServicioDialogos::NoPorOmision) != ServicioDialogos::Si)
        return;

    // The list is cleared so that it shows only this run's steps and error.
    lstPasos->clear();
    // An empty cancel text plus setCancelButton(nullptr) leave no way to stop the backup midway.
    // The range of 0 to 100 matches the percentage callback.
    QProgressDialog caja(QStringLiteral("Respaldando la empresa..."), QString(), 0, 100, this);
    caja.setObjectName(QStringLiteral("progreso"));
    caja.setWindowTitle(QStringLiteral("Respaldar Empresa"));
    caja.setWindowModality(Qt::WindowModal);
    caja.setCancelButton(nullptr);
    // A minimum duration of 0 shows the box at once. Turning off auto close and auto reset keeps
    // it up at 100 until caja.close() runs below.
    caja.setMinimumDuration(0);
    caja.setAutoClose(false);
    caja.setAutoReset(false);
    caja.show();
    QString error;
    // Only servidor::ErrorServidor is caught here; any other exception leaves this method, and the
    // progress box on the stack is destroyed with it.
    try {
        servidor::RespaldarEmpresa(ConexionEmbebida::Carpeta(servidor), archivo,
                                   {[&](const QString& paso) {
                                        // Each step goes both to the list and to the progress
                                        // label. processEvents lets the windows repaint while the
                                        // backup runs on this same thread.
                                        lstPasos->appendPlainText(paso);
                                        caja.setLabelText(paso);
                                        QCoreApplication::processEvents();
                                    },
                                    [&](int porcentaje) {
                                        // The percentage moves the bar; processEvents again keeps
                                        // it painted between steps.
                                        caja.setValue(porcentaje);
                                        QCoreApplication::processEvents();
                                    }});
    } catch (const servidor::ErrorServidor& e) {
        error = e.texto();
    }
    // The progress box is closed before any message, so the message does not open beneath it.
    caja.close();
    if (!error.isEmpty()) {
        lstPasos->appendPlainText(error);
        MensajeError(error);
        return;
    }
    // The box now shows the path actually written, including any ".tar" added above.
    Archivo->setText(QDir::toNativeSeparators(archivo));
    MensajeInfo(QStringLiteral("Empresa respaldada en %1").arg(QDir::toNativeSeparators(archivo)));
}
