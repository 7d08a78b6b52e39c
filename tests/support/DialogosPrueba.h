#pragma once
// A dialog service for tests: it records every call and answers from a script, so no test ever
// waits on a modal window.

#include "kit/Dialogos.h"

#include <QList>
#include <QQueue>
#include <QStringList>

class DialogosPrueba : public ServicioDialogos {
public:
    struct Llamada {
        QString tipo;     // "mensaje", "abrir", "guardar", "programa", "documento", "terminar"
        QString titulo;
        QString texto;    // message text, file filter, command line or document path
        Icono icono = Icono::Ninguno;
        int botones = 0;
        QString extra;    // proposed file name or folder
    };

    // Installs itself in AppState for the life of the object.
    DialogosPrueba();
    ~DialogosPrueba() override;

    QList<Llamada> llamadas;
    QQueue<int> respuestas;          // next answers of message boxes; default: the first button
    QQueue<QString> archivos;        // next answers of file dialogs; default: cancel
    bool programaInicia = true;
    bool documentoAbre = true;

    QList<Llamada> mensajes() const;
    // Text of the last message box, or empty.
    QString ultimoMensaje() const;
    QString ultimoTitulo() const;
    void limpiar() { llamadas.clear(); }

    int mensaje(QWidget* padre, const QString& titulo, const QString& texto, Icono icono,
                int botones) override;
    QString abrirArchivo(QWidget* padre, const QString& titulo, const QString& filtro,
                         const QString& carpeta) override;
    QString guardarArchivo(QWidget* padre, const QString& titulo, const QString& filtro,
                           const QString& nombrePropuesto) override;
    bool iniciarPrograma(const QString& lineaComando, bool minimizado) override;
    bool abrirDocumento(const QString& ruta) override;
    void terminarPrograma() override;
    // How many times the program was ended.
    int terminaciones() const;

private:
    ServicioDialogos* anterior_;
};
