/*
 * Qt helpers shared by the screens. Validacion and ConvencionTeclado-style objects are QObjects
 * parented to a screen, so they live and die with it. They watch the application-wide focusChanged
 * signal or install event filters, and they ignore anything outside their own screen.
 * AbrirEncadenada, DevolverFoco and Centrar chain windows: the opener is disabled, the new window
 * is centred and shown, and the opener's focus comes back when the new window is destroyed.
 * LecturaAlActivar rereads a screen on activation. CambiosSinGrabar compares snapshots of the
 * field values to guard closing.
 */
#include "kit/Pantallas.h"
#include "kit/Dialogos.h"
#include "kit/Entrada.h"

#include "kit/Constructores.h"

#include "kit/Teclado.h"
#include "kit/zCommon.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLibraryInfo>
#include <QLocale>
#include <QPlainTextEdit>
#include <QTranslator>
#include <QTimer>
#include <QWidget>
#include <algorithm>

// focusChanged is application-wide, so each instance later checks that the new focus lies inside
// its own screen.
Validacion::Validacion(QWidget* pantalla) : QObject(pantalla), pantalla_(pantalla)
{
    connect(qApp, &QApplication::focusChanged, this, &Validacion::focoCambiado);
}

Validacion* Validacion::instalar(QWidget* pantalla) { return new Validacion(pantalla); }

// Inserting a second rule for the same control replaces the first.
void Validacion::regla(QWidget* control, std::function<bool()> cumple) { reglas_.insert(control, std::move(cumple)); }

void Validacion::sinValidar(QWidget* control) { libres_.insert(control); }

bool Validacion::validarFoco()
{
    QWidget* foco = QApplication::focusWidget();
    // The search walks up from the focused widget and stops at the screen. A rule on a combo
    // therefore also fires while its inner editor has the focus, and the nearest ancestor with a
    // rule wins.
    for (QWidget* w = foco; w && w != pantalla_; w = w->parentWidget()) {
        auto it = reglas_.find(w);
        if (it != reglas_.end()) {
            // The flag keeps the focus changes made while the rule runs (for example a message box
            // taking the focus) from starting focoCambiado again.
            validando_ = true;
            const bool ok = it.value()();
            validando_ = false;
            return ok;
        }
    }
    return true;
}

void Validacion::focoCambiado(QWidget* antes, QWidget* ahora)
{
    // A move to a widget outside the screen, such as a message box or another window, runs no
    // rule, and neither does any move during a rule.
    if (validando_ || !antes || !ahora || !pantalla_->isAncestorOf(ahora))
        return;
    // The control with the rule may be the box itself or a widget inside it (a combo's editor).
    QWidget* control = nullptr;
    for (QWidget* w = antes; w && w != pantalla_; w = w->parentWidget())
        if (reglas_.contains(w)) {
            control = w;
            break;
        }
    // Moving inside the ruled control, for example from a combo to its own editor, is not leaving
    // it.
    if (!control || control == ahora || control->isAncestorOf(ahora))
        return;
    for (QWidget* libre : std::as_const(libres_))
        if (libre == ahora || libre->isAncestorOf(ahora))
            return;
    validando_ = true;
    const bool ok = reglas_.value(control)();
    validando_ = false;
    if (ok)
        return;
    // The press that moved the focus must not act: swallow it and keep the focus here.
    if (bloqueado_)
        bloqueado_->removeEventFilter(this);
    // Only one widget is blocked at a time, so the previous block is lifted first.
    bloqueado_ = ahora;
    ahora->installEventFilter(this);
    // Going back is not leaving the other control: no rule runs for it.
    QPointer<QWidget> volver = control;
    // Setting the focus back raises focusChanged again; the flag keeps that move from running any
    // rule.
    validando_ = true;
    control->setFocus(Qt::OtherFocusReason);
    validando_ = false;
    // This runs once the pending events are handled. It lifts the block even if no release came,
    // and it puts the focus back only if something took it meanwhile and the control still exists,
    // is enabled and is visible.
    QTimer::singleShot(0, this, [this, volver] {
        if (bloqueado_) {
            bloqueado_->removeEventFilter(this);
            bloqueado_ = nullptr;
        }
        if (volver && !volver->hasFocus() && volver->isEnabled() && volver->isVisible()) {
            validando_ = true;
            volver->setFocus(Qt::OtherFocusReason);
            validando_ = false;
        }
    });
}

bool Validacion::eventFilter(QObject* objeto, QEvent* evento)
{
    // Only the blocked widget is affected; its press and double-click are swallowed until its
    // release ends the block.
    if (objeto != bloqueado_)
        return false;
    switch (evento->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        return true;
    case QEvent::MouseButtonRelease:
        // The press is over: later presses act again.
        bloqueado_->removeEventFilter(this);
        bloqueado_ = nullptr;
        return true;
    default:
        return false;
    }
}

namespace {
// The filter is parented to the box, so it is deleted with the box, and the caller keeps no
// pointer to it.
class FiltroConsulta : public QObject {
public:
    FiltroConsulta(QWidget* caja, std::function<void()> abrir) : QObject(caja), abrir_(std::move(abrir))
    {
        caja->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* evento) override
    {
        // Consuming the double-click keeps the box from acting on it as well.
        if (evento->type() == QEvent::MouseButtonDblClick) {
            abrir_();
            return true;
        }
        // F1 acts on release and auto-repeat is ignored, so holding the key opens the lookup once.
        if (evento->type() == QEvent::KeyRelease && static_cast<QKeyEvent*>(evento)->key() == Qt::Key_F1 &&
            !static_cast<QKeyEvent*>(evento)->isAutoRepeat()) {
            abrir_();
            return true;
        }
        return false;
    }

private:
    std::function<void()> abrir_;
};
} // namespace

void AlPedirConsulta(QWidget* caja, std::function<void()> abrir) { new FiltroConsulta(caja, std::move(abrir)); }

void DevolverFoco(QWidget* llamadora)
{
    // A null caller is expected: the QPointer from AbrirEncadenada becomes null when the caller
    // was destroyed first.
    if (!llamadora)
        return;
    llamadora->setEnabled(true);
    QWidget* ventana = llamadora->window();
    if (ventana->isVisible()) {
        ventana->activateWindow();
        ventana->raise();
    }
    // A window given back its turn gives the cursor back to the control that had it, or to its
    // first control, never to none.
    QWidget* destino = llamadora;
    // A window, or a widget that takes no focus, hands the focus to its last focused control if
    // that control is still a usable tab stop inside it. Otherwise the first such control in the
    // focus chain gets it. If none is found, destino stays the caller itself.
    if (llamadora->isWindow() || llamadora->focusPolicy() == Qt::NoFocus) {
        QWidget* ultimo = ContratoEntrada::ultimoFoco(ventana);
        auto disponible = [&](QWidget* w) {
            return w && (w == llamadora || llamadora->isAncestorOf(w)) && w->isEnabled() && w->isVisibleTo(ventana) &&
                   (w->focusPolicy() & Qt::TabFocus);
        };
        if (disponible(ultimo)) {
            destino = ultimo;
        } else {
            // The walk ends on returning to llamadora, so a focus chain with no candidate cannot
            // loop forever.
            for (QWidget* w = llamadora->nextInFocusChain(); w && w != llamadora; w = w->nextInFocusChain())
                if (disponible(w)) {
                    destino = w;
                    break;
                }
        }
    }
    destino->setFocus(Qt::OtherFocusReason);
}

void AbrirEncadenada(QWidget* llamadora, QWidget* abierta)
{
    if (llamadora)
        llamadora->setEnabled(false);
    // The QPointer lets the lambda see a destroyed caller as null. The context object is qApp, so
    // the connection outlives both widgets.
    QPointer<QWidget> quien = llamadora;
    QObject::connect(abierta, &QObject::destroyed, qApp, [quien] { DevolverFoco(quien); });
    // Centring happens before show, so the window appears already in place.
    Centrar(abierta, llamadora);
    abierta->show();
    abierta->activateWindow();
    abierta->raise();
}

void Centrar(QWidget* ventana, QWidget* sobre)
{
    if (!sobre)
        sobre = QApplication::activeWindow();
    if (sobre)
        sobre = sobre->window();
    // A reference that is the window itself, or one that is hidden, falls back to centring on the
    // screen.
    if (sobre == ventana || (sobre && !sobre->isVisible()))
        sobre = nullptr;
    QScreen* pantalla = sobre ? sobre->screen() : QApplication::primaryScreen();
    if (!pantalla)
        return;
    const QRect area = pantalla->availableGeometry();
    // A window never sized takes its natural size when shown: take it now to centre that.
    if (!ventana->testAttribute(Qt::WA_Resized))
        ventana->adjustSize();
    // The frame adds a title bar the window does not know of before it is shown.
    const QSize marco = ventana->frameGeometry().size() - ventana->geometry().size();
    // The window is shrunk to fit the available area less its frame. For example, a 2000×1100
    // window with a 16×39 frame in a 1920×1040 area becomes 1904×1001.
    QSize tamano = ventana->size().boundedTo(area.size() - marco);
    if (tamano != ventana->size())
        ventana->resize(tamano);
    const QPoint centro = sobre ? sobre->frameGeometry().center() : area.center();
    QRect destino(QPoint(0, 0), tamano + marco);
    destino.moveCenter(centro);
    // The left edge is clamped between the area's left and the last position that still shows the
    // whole width. In a 0..1919 area an 800-wide frame may start at most at 1120, so a centre that
    // would give 1300 yields 1120. The std::max keeps the upper bound from falling below the lower
    // one.
    destino.moveLeft(std::clamp(destino.left(), area.left(), std::max(area.left(), area.right() - destino.width() + 1)));
    destino.moveTop(std::clamp(destino.top(), area.top(), std::max(area.top(), area.bottom() - destino.height() + 1)));
    ventana->move(destino.topLeft());
}

void PrepararAplicacion()
{
    ContratoEntrada::instalar();
    // A Spanish-speaking program: month names in dates (date boxes, grids, reports) are Spanish
    // whatever the workstation's language.
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Guatemala));
    // With this off, the program must call quit itself; closing windows never ends it.
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(zCommon::IconoAplicacion());
    // Qt's own texts in Spanish whatever the workstation's language.
    const QString carpeta = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const char* nombre : {"qtbase_es"}) {
        auto* traduccion = new QTranslator(qApp);
        // A translation that fails to load is deleted rather than installed. A loaded one is owned
        // by qApp.
        if (traduccion->load(QString::fromLatin1(nombre), carpeta))
            QApplication::installTranslator(traduccion);
        else
            delete traduccion;
    }
}

BotonesEditor ArmarEditor(QWidget* pantalla, const QList<QPair<QString, QWidget*>>& campos, int ancho, QWidget* pie)
{
    BotonesEditor b{new QPushButton(QStringLiteral("Grabar"), pantalla), new QPushButton(QStringLiteral("Salir"), pantalla)};
    b.grabar->setObjectName(QStringLiteral("btActualizar"));
    b.salir->setObjectName(QStringLiteral("btRegresar"));
    auto* formulario = new QFormLayout;
    formulario->setLabelAlignment(Qt::AlignRight);
    for (const auto& campo : campos)
        formulario->addRow(campo.first, campo.second);
    auto* botones = new QHBoxLayout;
    if (pie)
        botones->addWidget(pie);
    botones->addStretch();
    botones->addWidget(b.grabar);
    botones->addWidget(b.salir);
    auto* capa = new QVBoxLayout(pantalla);
    capa->setContentsMargins(18, 18, 18, 14);
    capa->addLayout(formulario);
    capa->addLayout(botones);
    ConvencionTeclado::instalar(pantalla);
    QObject::connect(b.salir, &QPushButton::clicked, pantalla, &QWidget::close);
    // The height comes from the finished layout's size hint, so this must follow the construction
    // of the layout.
    pantalla->setFixedSize(ancho, pantalla->sizeHint().height());
    return b;
}

// Override cursors stack, so nested instances each restore one level as they are destroyed.
RelojArena::RelojArena() { QApplication::setOverrideCursor(Qt::WaitCursor); }

RelojArena::~RelojArena() { QApplication::restoreOverrideCursor(); }

QWidget* CajaAuditoria(QWidget* pantalla, EtiquetasAuditoria& e)
{
    e.IdUsuarioCrea = Kit::Etiqueta(pantalla, "IdUsuarioCrea");
    e.FechaCrea = Kit::Etiqueta(pantalla, "FechaCrea");
    e.IdUsuarioModifica = Kit::Etiqueta(pantalla, "IdUsuarioModifica");
    e.FechaModifica = Kit::Etiqueta(pantalla, "FechaModifica");
    auto* auditoria = new QWidget(pantalla);
    auto* rejilla = new QGridLayout(auditoria);
    rejilla->setContentsMargins(0, 0, 0, 0);
    auto* titulo = new QLabel(QStringLiteral("Informacion de Auditoria"), auditoria);
    titulo->setStyleSheet(QStringLiteral("color: #5a6470;"));
    // The title spans the three columns; the rows below hold a caption, then the user, then the
    // date.
    rejilla->addWidget(titulo, 0, 0, 1, 3);
    rejilla->addWidget(new QLabel(QStringLiteral("Generado Por:"), auditoria), 1, 0);
    rejilla->addWidget(e.IdUsuarioCrea, 1, 1);
    rejilla->addWidget(e.FechaCrea, 1, 2);
    rejilla->addWidget(new QLabel(QStringLiteral("Ultima Modificación:"), auditoria), 2, 0);
    rejilla->addWidget(e.IdUsuarioModifica, 2, 1);
    rejilla->addWidget(e.FechaModifica, 2, 2);
    return auditoria;
}

LecturaAlActivar* LecturaAlActivar::instalar(QWidget* pantalla, std::function<bool()> leer)
{
    return new LecturaAlActivar(pantalla, std::move(leer));
}

LecturaAlActivar::LecturaAlActivar(QWidget* pantalla, std::function<bool()> leer)
    : QObject(pantalla), pantalla_(pantalla), leer_(std::move(leer))
{
    pantalla->installEventFilter(this);
}

void LecturaAlActivar::leer()
{
    leyendo_ = true;
    // The flag is cleared on entry, so only a deactivation during this read can set it.
    volverDelMensaje_ = false;
    const bool leido = leer_();
    leyendo_ = false;
    // Without a box, losing the activation meanwhile was the operator's doing.
    if (leido)
        volverDelMensaje_ = false;
}

bool LecturaAlActivar::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == pantalla_) {
        if (evento->type() == QEvent::WindowDeactivate && leyendo_) {
            volverDelMensaje_ = true;
        } else if (evento->type() == QEvent::WindowActivate) {
            if (volverDelMensaje_)
                volverDelMensaje_ = false;
            else if (pantalla_->isEnabled() && !leyendo_)
                leer();
        }
    }
    // Activation events are only watched and never consumed.
    return QObject::eventFilter(objeto, evento);
}

CambiosSinGrabar::CambiosSinGrabar(QWidget* pantalla, const QString& titulo)
    : QObject(pantalla), pantalla_(pantalla), titulo_(titulo)
{
    pantalla_->installEventFilter(this);
}

CambiosSinGrabar* CambiosSinGrabar::instalar(QWidget* pantalla, const QString& titulo)
{
    auto* c = new CambiosSinGrabar(pantalla, titulo);
    // The fields count as clean from installation; the first Show takes a second snapshot.
    c->marcarLimpio();
    return c;
}

QStringList CambiosSinGrabar::estado() const
{
    // What the operator can change: the editable fields, each by its name.
    QStringList r;
    // The snapshot is a list of "name=value" strings in findChildren order. Comparing whole lists
    // means that adding or removing a field also counts as a change.
    for (QWidget* w : pantalla_->findChildren<QWidget*>()) {
        const QString n = w->objectName() + QLatin1Char('=');
        if (auto* d = qobject_cast<QDateTimeEdit*>(w))
            r << n + d->dateTime().toString(Qt::ISODate);
        else if (auto* e = qobject_cast<QLineEdit*>(w); e && !e->isReadOnly() && !qobject_cast<QAbstractSpinBox*>(e->parentWidget()) &&
                                                         !qobject_cast<QComboBox*>(e->parentWidget()))
            r << n + e->text();
        else if (auto* t = qobject_cast<QPlainTextEdit*>(w))
            r << n + t->toPlainText();
        else if (auto* c = qobject_cast<QCheckBox*>(w))
            r << n + QString::number(c->checkState());
        else if (auto* x = qobject_cast<QComboBox*>(w))
            r << n + x->currentText();
    }
    return r;
}

void CambiosSinGrabar::limpio(QWidget* pantalla)
{
    // Only a direct child is searched for, that is, the instance installed on this very screen.
    if (auto* c = pantalla->findChild<CambiosSinGrabar*>(QString(), Qt::FindDirectChildrenOnly))
        c->marcarLimpio();
}

void CambiosSinGrabar::marcarLimpio() { limpio_ = estado(); }

bool CambiosSinGrabar::hayCambios() const { return estado() != limpio_; }

bool CambiosSinGrabar::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == pantalla_ && evento->type() == QEvent::Show && !mostrada_) {
        // What the screen reads as it shows is not the operator's work.
        mostrada_ = true;
        // The snapshot is deferred until the current events are handled, so values filled in while
        // the screen shows count as clean.
        QTimer::singleShot(0, this, &CambiosSinGrabar::marcarLimpio);
        return false;
    }
    // Only the screen's own Close is examined, and only when a value differs from the snapshot.
    if (objeto != pantalla_ || evento->type() != QEvent::Close || !hayCambios())
        return false;
    const int respuesta = Dialogos().mensaje(pantalla_, titulo_,
                                             QStringLiteral("Hay cambios que no se han grabado.\n\n¿Desea salir sin grabarlos?"),
                                             ServicioDialogos::Icono::Pregunta,
                                             ServicioDialogos::Si | ServicioDialogos::No | ServicioDialogos::NoPorOmision);
    // Answering Si lets the close go on. Any other answer, including a closed box, ignores the
    // event and keeps the screen open.
    if (respuesta == ServicioDialogos::Si)
        return false;
    evento->ignore();
    return true;
}
