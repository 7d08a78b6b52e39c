#pragma once
// One service for everything that would otherwise open a modal window or reach outside the
// program: message boxes, file dialogs, starting another program and opening a document with
// the desktop's default application. The program uses DialogosQt; tests install a double that
// records each call and answers from a script.

#include <QString>

class QWidget;

class ServicioDialogos {
public:
    enum class Icono { Ninguno, Informacion, Pregunta, Advertencia, Critico };
    // Buttons of a message box, combined with |; the answer is the one pressed. NoPorOmision
    // makes "No" the answer of Enter and Esc: a confirmation of what cannot be undone.
    enum Boton { Ok = 0x1, Cancelar = 0x2, Si = 0x4, No = 0x8, NoPorOmision = 0x100 };

    virtual ~ServicioDialogos() = default;

    virtual int mensaje(QWidget* padre, const QString& titulo, const QString& texto, Icono icono,
                        int botones) = 0;
    // Empty text when the operator cancels.
    virtual QString abrirArchivo(QWidget* padre, const QString& titulo, const QString& filtro,
                                 const QString& carpeta) = 0;
    virtual QString guardarArchivo(QWidget* padre, const QString& titulo, const QString& filtro,
                                   const QString& nombrePropuesto) = 0;
    // Starts a program from a command line (the program first, then its arguments, split at
    // blanks). True when it started.
    virtual bool iniciarPrograma(const QString& lineaComando, bool minimizado) = 0;
    virtual bool abrirDocumento(const QString& ruta) = 0;
    // Ends the program at once, without closing screens one by one.
    virtual void terminarPrograma() = 0;
};

class DialogosQt : public ServicioDialogos {
public:
    int mensaje(QWidget* padre, const QString& titulo, const QString& texto, Icono icono,
                int botones) override;
    QString abrirArchivo(QWidget* padre, const QString& titulo, const QString& filtro,
                         const QString& carpeta) override;
    QString guardarArchivo(QWidget* padre, const QString& titulo, const QString& filtro,
                           const QString& nombrePropuesto) override;
    bool iniciarPrograma(const QString& lineaComando, bool minimizado) override;
    bool abrirDocumento(const QString& ruta) override;
    void terminarPrograma() override;
};

// The title of message boxes that have none of their own.
QString TituloAplicacion();

// The service installed in AppState; a DialogosQt is made on first use when none is.
ServicioDialogos& Dialogos();
