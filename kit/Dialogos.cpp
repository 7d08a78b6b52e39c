/*
 * Implements the dialog service with Qt. It covers message boxes whose flags become standard
 * buttons, file dialogs, a detached process start, opening a document with the desktop and an exit
 * guarded against re-entry. Dialogos() returns the service held in AppState, installing a
 * function-local static DialogosQt only when none is set, so a double installed earlier is kept.
 */
#include "kit/Dialogos.h"

#include "app/AppState.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QProcess>
#include <QUrl>

namespace {
QMessageBox::Icon iconoQt(ServicioDialogos::Icono icono)
{
    switch (icono) {
    case ServicioDialogos::Icono::Informacion: return QMessageBox::Information;
    case ServicioDialogos::Icono::Pregunta: return QMessageBox::Question;
    case ServicioDialogos::Icono::Advertencia: return QMessageBox::Warning;
    case ServicioDialogos::Icono::Critico: return QMessageBox::Critical;
    case ServicioDialogos::Icono::Ninguno: break;
    }
    return QMessageBox::NoIcon;
}
} // namespace

int DialogosQt::mensaje(QWidget* padre, const QString& titulo, const QString& texto, Icono icono,
                        int botones)
{
    // The box starts with no buttons; the flags below add them.
    QMessageBox caja(iconoQt(icono), titulo, texto, QMessageBox::NoButton, padre);
    struct Par { int nuestro; QMessageBox::StandardButton qt; };
    const Par pares[] = {{Si, QMessageBox::Yes}, {No, QMessageBox::No}, {Ok, QMessageBox::Ok},
                         {Cancelar, QMessageBox::Cancel}};
    for (const Par& p : pares)
        if (botones & p.nuestro)
            caja.addButton(p.qt);
    // With no button flag at all, for example botones equal to NoPorOmision alone, an Ok button is
    // added so the box still has an answer.
    if ((botones & (Si | No | Ok | Cancelar)) == 0)
        caja.addButton(QMessageBox::Ok);
    // NoPorOmision acts only together with No; Si | No | NoPorOmision makes No both the default
    // and the Esc answer.
    if ((botones & NoPorOmision) && (botones & No)) {
        caja.setDefaultButton(QMessageBox::No);
        caja.setEscapeButton(QMessageBox::No);
    }
    // exec answers the standard button pressed, which is mapped back to our flag through the same
    // table.
    const auto pulsado = static_cast<QMessageBox::StandardButton>(caja.exec());
    for (const Par& p : pares)
        if (p.qt == pulsado)
            return p.nuestro;
    // Closed with the window's box: the cancelling answer the box offers.
    if (botones & Cancelar) return Cancelar;
    if (botones & No) return No;
    return Ok;
}

QString DialogosQt::abrirArchivo(QWidget* padre, const QString& titulo, const QString& filtro,
                                 const QString& carpeta)
{
    return QFileDialog::getOpenFileName(padre, titulo, carpeta, filtro);
}

QString DialogosQt::guardarArchivo(QWidget* padre, const QString& titulo, const QString& filtro,
                                   const QString& nombrePropuesto)
{
    return QFileDialog::getSaveFileName(padre, titulo, nombrePropuesto, filtro);
}

bool DialogosQt::iniciarPrograma(const QString& lineaComando, bool minimizado)
{
    Q_UNUSED(minimizado);
    // splitCommand honours quotes, so a quoted argument containing blanks stays whole; an empty or
    // blank line gives no parts and false.
    QStringList partes = QProcess::splitCommand(lineaComando);
    if (partes.isEmpty())
        return false;
    const QString programa = partes.takeFirst();
    return QProcess::startDetached(programa, partes);
}

bool DialogosQt::abrirDocumento(const QString& ruta)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(ruta));
}

void DialogosQt::terminarPrograma()
{
    // Closing the windows may ask again (the menu and the login end the program when closed).
    static bool terminando = false;
    // The static flag makes a second call, for example from a window's close handler, return at
    // once.
    if (terminando)
        return;
    terminando = true;
    // Windows are closed first so their close handlers run, then the event loop is told to exit
    // with code 0.
    QApplication::closeAllWindows();
    QApplication::exit(0);
}

QString TituloAplicacion() { return QStringLiteral("BrevaluxionCobros"); }

ServicioDialogos& Dialogos()
{
    AppState& app = App();
    if (!app.Dialogos) {
        static DialogosQt porDefecto;
        app.Dialogos = &porDefecto;
    }
    return *app.Dialogos;
}
