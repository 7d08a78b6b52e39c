#pragma once
// How screens work together: field validation when the focus leaves a control, lookups opened
// from a code box, chains of screens (the opener waits disabled until the opened screen
// closes), and the hourglass pointer during long work.

#include <QObject>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <functional>

class QPushButton;
class QLabel;
class QWidget;

// Field validation of one screen. When the focus leaves a control that has a rule for another
// control of the same screen, the rule runs; a rule that fails keeps the focus in its control,
// and the press that took the focus away (a button, a box) does not act. Controls marked as not
// triggering validation ("Salida", "Salir") can always be used.
class Validacion : public QObject {
    Q_OBJECT
public:
    static Validacion* instalar(QWidget* pantalla);

    void regla(QWidget* control, std::function<bool()> cumple);
    void sinValidar(QWidget* control);
    // Runs the rule of the control that has the focus, as leaving it would; true when it holds
    // (or there is none). Buttons that act without the focus call this first.
    bool validarFoco();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    explicit Validacion(QWidget* pantalla);
    void focoCambiado(QWidget* antes, QWidget* ahora);
    QWidget* pantalla_;
    QHash<QWidget*, std::function<bool()>> reglas_;
    QSet<QWidget*> libres_;
    bool validando_ = false;
    QPointer<QWidget> bloqueado_; // the control whose press is swallowed after a failed rule
};

// Reads a screen again each time it becomes active (on opening, when a screen it opened gives it
// back), but not when the "Error" box of a failed read gives the activation back: that would read,
// fail and show the box again without end. `leer` answers whether the read went through.
class LecturaAlActivar : public QObject {
    Q_OBJECT
public:
    // Lives as long as the screen.
    static LecturaAlActivar* instalar(QWidget* pantalla, std::function<bool()> leer);
    // Reads now, as an activation would.
    void leer();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    LecturaAlActivar(QWidget* pantalla, std::function<bool()> leer);
    QWidget* pantalla_;
    std::function<bool()> leer_;
    bool leyendo_ = false;
    bool volverDelMensaje_ = false;
};

// Typed work a record editor would lose: what its fields held when the record was read or last
// stored is kept, and closing the screen (its "Salir" or the window's close box) while a field
// differs asks first, with No as the answer of a stray Enter. The screen says when its fields
// are clean again: after it reads a record and after it stores it.
class CambiosSinGrabar : public QObject {
    Q_OBJECT
public:
    // Lives as long as the screen; `titulo` names the box that asks ("Motivo sin grabar"). The
    // fields are taken as clean once the screen has shown (and read what it shows on opening).
    static CambiosSinGrabar* instalar(QWidget* pantalla, const QString& titulo);
    // The screen's fields are clean now (a record read, or stored just before it closes).
    static void limpio(QWidget* pantalla);
    void marcarLimpio();
    bool hayCambios() const;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    CambiosSinGrabar(QWidget* pantalla, const QString& titulo);
    QStringList estado() const;
    QWidget* pantalla_;
    QString titulo_;
    QStringList limpio_;
    bool mostrada_ = false;
};

// Opens a lookup from a code box: on a double-click or when F1 is released in it.
void AlPedirConsulta(QWidget* caja, std::function<void()> abrir);

// Shows `abierta` after disabling `llamadora`; when `abierta` is destroyed or hidden for good
// the caller is enabled again and gets the focus.
void AbrirEncadenada(QWidget* llamadora, QWidget* abierta);
// Enables a caller and gives it the focus (a screen closing calls this for its opener).
void DevolverFoco(QWidget* llamadora);

// Puts a window in the middle of the window it is opened over (`sobre`, or the active window of
// the program when none is given), or of the screen when there is none; it is kept whole on the
// screen.
void Centrar(QWidget* ventana, QWidget* sobre = nullptr);

// What the program sets up once, before its first window: Qt's own texts in Spanish (buttons of
// message boxes, file and print dialogs), the application icon on every window, and that the
// program ends only when it says so (the login being a tool window, closing an ordinary window
// must never end it by itself).
void PrepararAplicacion();

// A small record editor: labelled fields above a row with "Grabar" (btActualizar) and "Salir"
// (btRegresar) at the right, at a fixed width, with the keyboard convention; "Salir" closes the
// screen.
struct BotonesEditor {
    QPushButton* grabar;
    QPushButton* salir;
};
// `pie`, when given, goes at the left of the buttons (the audit data of the record).
BotonesEditor ArmarEditor(QWidget* pantalla, const QList<QPair<QString, QWidget*>>& campos, int ancho, QWidget* pie = nullptr);

// The audit box of a record editor: "Informacion de Auditoria", who made the record and when
// ("Generado Por:"), who changed it last and when ("Ultima Modificación:"). The four labels are
// made here, named IdUsuarioCrea, FechaCrea, IdUsuarioModifica and FechaModifica.
struct EtiquetasAuditoria {
    QLabel* IdUsuarioCrea;
    QLabel* FechaCrea;
    QLabel* IdUsuarioModifica;
    QLabel* FechaModifica;
};
QWidget* CajaAuditoria(QWidget* pantalla, EtiquetasAuditoria& etiquetas);

// The hourglass pointer for the life of the object.
class RelojArena {
public:
    RelojArena();
    ~RelojArena();
    RelojArena(const RelojArena&) = delete;
    RelojArena& operator=(const RelojArena&) = delete;
};
