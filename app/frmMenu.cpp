/*
 * Runs the main menu window, with groups on the left and on the right the options of the chosen
 * group or of a search. Groups, options, search results and favourites come from server procedures
 * through DbGateway. Picking an option first asks TienePermiso, then hides the menu and runs the
 * option's task or opens its screen. Keyboard and mouse input on the search box and both lists
 * goes through one event filter. grupoMostrado_ records which group's options are listed: choosing
 * that group again does not query the server, and a search clears the record.
 */
#include "kit/Operacion.h"
#include "app/frmMenu.h"
#include "kit/Constructores.h"
#include "kit/RutinasPantalla.h"

#include "app/AppState.h"
#include "app/Opciones.h"
#include "kit/Controles.h"
#include "data/DbGateway.h"
#include "kit/Dialogos.h"
#include "kit/Pantallas.h"
#include "data/Rutinas.h"
#include "kit/zCommon.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

bool TienePermiso(const QString& codigo, const QString& usuario, bool silencioso, const QString& especial)
{
    qint64 permitido = 0;
    const bool ok = DbGateway::Operacion([&] {
        Resultado r = DbGateway::Ejecutar(QStringLiteral("Exec zevPermisos @USUARIO=") + Sql::Texto(usuario) +
                                          QStringLiteral(", @IDMENU=") + Sql::Texto(codigo) +
                                          QStringLiteral(", @Especial=") + Sql::Texto(especial));
        permitido = r.entero(QStringLiteral("ERROR"));
    });
    // A failed call counts as a refusal and shows no refusal box.
    if (!ok)
        return false;
    // Any nonzero ERROR value grants the option, and zero refuses it.
    if (permitido != 0)
        return true;
    if (silencioso)
        return false;
    // The box goes over whichever window is active, since this function has no window of its own.
    Dialogos().mensaje(QApplication::activeWindow(), QStringLiteral("ERROR"),
                       QStringLiteral("NO POSEE ACCESO A ESTA OPCION [") + codigo +
                           QStringLiteral("], CONSULTE CON EL ADMINISTRADOR DEL SISTEMA"),
                       ServicioDialogos::Icono::Informacion, ServicioDialogos::Ok);
    return false;
}

frmMenu::frmMenu(QWidget* parent) : QWidget(parent, Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmMenu"));
    setWindowTitle(QStringLiteral("Brevaluxion Cobros ®"));
    setWindowIcon(zCommon::IconoAplicacion());

    pLogo = Kit::Etiqueta(this, "pLogo");
    pLogo->setFixedSize(72, 72);
    pLogo->setAlignment(Qt::AlignCenter);
    lEmpresa = Kit::Etiqueta(this, "lEmpresa");
    QFont grande = lEmpresa->font();
    // The company name is shown bold, at 1.5 times the normal size.
    grande.setPointSizeF(grande.pointSizeF() * 1.5);
    grande.setBold(true);
    lEmpresa->setFont(grande);
    auto* lModulo = new QLabel(QStringLiteral("Brevaluxion Cobros ® — Cuentas por Cobrar"), this);
    lModulo->setStyleSheet(QStringLiteral("color: #5a6470;"));

    Consulta = Kit::Caja(this, "Consulta");
    Consulta->setToolTip(QStringLiteral("Ingrese su consulta y presione Enter"));
    Consulta->setPlaceholderText(QStringLiteral("Buscar opción…"));
    Consulta->setClearButtonEnabled(true);
    Consulta->setMaximumWidth(280);
    // The filter catches Enter and Down in the search box (see eventFilter).
    Consulta->installEventFilter(this);

    lvMenu = new ListaVista(this);
    lvMenu->setObjectName(QStringLiteral("lvMenu"));
    lvMenu->setColumnas({QStringLiteral("Codigo"), QStringLiteral("Grupo")});
    // Column 0 of lvMenu holds the hidden group code, which is what CargarOpciones receives.
    lvMenu->setColumnHidden(0, true);
    lvOpciones = new ListaVista(this);
    lvOpciones->setObjectName(QStringLiteral("lvOpciones"));
    lvOpciones->setColumnas({QStringLiteral("#"), QStringLiteral("Codigo"), QStringLiteral("Opcion")});
    // lvOpciones columns are: 0, the hidden table id used by favourites; 1, the option code; 2,
    // its name.
    lvOpciones->setColumnHidden(0, true);
    // Clicks are read from the viewport, which is where a tree view's mouse events arrive.
    lvOpciones->viewport()->installEventFilter(this);
    for (ListaVista* lista : {lvMenu, lvOpciones}) {
        lista->setIconSize(QSize(22, 22));
        lista->setAlternatingRowColors(true);
        lista->setStyleSheet(QStringLiteral("QTreeView::item { padding: 3px 2px; }"));
    }
    lvOpciones->installEventFilter(this);
    // From the search box the keyboard goes to what it found, then to the groups.
    setTabOrder(Consulta, lvOpciones);
    setTabOrder(lvOpciones, lvMenu);

    mnMain = new QMenu(QStringLiteral("Opciones"), this);
    mnMain->setObjectName(QStringLiteral("mnMain"));
    mnFav0 = mnMain->addAction(QStringLiteral("Agregar a Favoritos"));
    mnFav0->setObjectName(QStringLiteral("mnFav0"));
    mnFav1 = mnMain->addAction(QStringLiteral("Eliminar de Favoritos"));
    mnFav1->setObjectName(QStringLiteral("mnFav1"));
    connect(mnFav0, &QAction::triggered, this, &frmMenu::AgregarFavorito);
    connect(mnFav1, &QAction::triggered, this, &frmMenu::EliminarFavorito);

    SBMain = new BarraEstado(this);
    SBMain->setObjectName(QStringLiteral("SBMain"));
    SBMain->setPaneles({QStringLiteral("Usuario Conectado"), QStringLiteral("Base de Datos"),
                        QStringLiteral("Version del Modulo"), QStringLiteral("Fecha"), QStringLiteral("Hora")});

    auto* cabecera = new QGridLayout;
    cabecera->addWidget(pLogo, 0, 0, 2, 1);
    cabecera->addWidget(lEmpresa, 0, 1);
    cabecera->addWidget(lModulo, 1, 1);
    cabecera->setColumnStretch(1, 1);
    cabecera->addWidget(Consulta, 0, 2, 2, 1, Qt::AlignVCenter);

    // Builds the bold titles shown above the two lists.
    auto titulo = [this](const QString& texto) {
        auto* l = new QLabel(texto, this);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        return l;
    };
    auto* listas = new QGridLayout;
    listas->addWidget(titulo(QStringLiteral("MENU")), 0, 0);
    listas->addWidget(titulo(QStringLiteral("OPCIONES")), 0, 1);
    listas->addWidget(lvMenu, 1, 0);
    listas->addWidget(lvOpciones, 1, 1);
    listas->setColumnStretch(0, 2);
    listas->setColumnStretch(1, 3);

    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(12, 12, 12, 0);
    capa->setSpacing(10);
    capa->addLayout(cabecera);
    capa->addLayout(listas, 1);
    capa->addWidget(SBMain);

    // A group's options show when the group becomes current, by click or with the arrow keys,
    // and when its row is clicked again after a search.
    auto mostrarGrupo = [this](QTreeWidgetItem* item) {
        if (item && item->text(0) != grupoMostrado_)
            CargarOpciones(item->text(0));
    };
    connect(lvMenu, &QTreeWidget::currentItemChanged, this, mostrarGrupo);
    connect(lvMenu, &QTreeWidget::itemClicked, this, mostrarGrupo);
    lvMenu->installEventFilter(this);

    auto* reloj = new QTimer(this);
    connect(reloj, &QTimer::timeout, this, &frmMenu::actualizarReloj);
    // The clock ticks every second; the direct call fills in the date and time before the first
    // tick.
    reloj->start(1000);
    actualizarReloj();

    setFixedSize(860, 560);
    Centrar(this);
    CargarGrupos();
}

void frmMenu::actualizarReloj()
{
    const QDateTime ahora = QDateTime::currentDateTime();
    // Date and time are shown in the user's short locale format.
    SBMain->setPanel(4, QLocale().toString(ahora.date(), QLocale::ShortFormat));
    SBMain->setPanel(5, QLocale().toString(ahora.time(), QLocale::ShortFormat));
}

void frmMenu::CargarGrupos()
{
    lvMenu->limpiar();
    DbGateway::Operacion([&] {
        // Option 'A' lists the groups of the fixed module code 'IK'.
        for (Resultado r = DbGateway::Ejecutar(QStringLiteral("Exec zevGetMenu @Opcion = 'A', @IdModulo = 'IK'")); !r.fin(); r.siguiente())
            lvMenu->agregar(r.texto(QStringLiteral("IdMenu")), {r.texto(QStringLiteral("Nombre"))});
    });
    // Favoritos is added here, after the server's groups, so it is always last. Its code "FV" is
    // what menuContextual and the icon choice test for.
    lvMenu->agregar(QStringLiteral("FV"), {QStringLiteral("Favoritos")});
    // Favoritos gets picture 9, and the other groups cycle through 13 pictures starting at 13 by
    // row position: row 14 gets 13 + 14 % 13 = 14.
    for (int i = 0; i < lvMenu->cantidad(); ++i)
        lvMenu->elemento(i)->setIcon(1, DibujarIcono(lvMenu->elemento(i)->text(0) == QLatin1String("FV") ? 9 : 13 + i % 13, 22));
}

void frmMenu::mostrarOpcion(QTreeWidgetItem*, const QString& tabla, const QString& codigo, const QString& nombre)
{
    // Catalogs, movements, reports and system options each have their picture.
    const int icono = codigo.startsWith(QLatin1String("KC")) ? 4 : codigo.startsWith(QLatin1String("KM")) ? 1
                    : codigo.startsWith(QLatin1String("KR")) ? 6 : 8;
    // A code with none of the three prefixes, such as "ZZZ", gets picture 8.
    lvOpciones->agregar(tabla, {codigo, nombre})->setIcon(2, DibujarIcono(icono, 22));
}

void frmMenu::CargarOpciones(const QString& grupo)
{
    // Set before the list is filled so that mostrarGrupo skips reloading this same group.
    grupoMostrado_ = grupo;
    lvOpciones->limpiar();
    DbGateway::Operacion([&] {
        // Option 'B' lists one group's options and also passes the current user's id.
        const QString comando = QStringLiteral("Exec zevGetMenu @Opcion = 'B', @IdPadre = ") + Sql::Texto(grupo) +
                                QStringLiteral(", @IdUsuario=") + Sql::Texto(App().UsuarioActual) +
                                QStringLiteral(", @IdModulo = 'IK'");
        for (Resultado r = DbGateway::Ejecutar(comando); !r.fin(); r.siguiente())
            mostrarOpcion(nullptr, r.texto(QStringLiteral("IdTabla")), r.texto(QStringLiteral("IdMenu")),
                          r.texto(QStringLiteral("Nombre")));
    });
    // Group "XA" also gets the password-change option, added here with table id "0" and code
    // "ZZZ".
    if (grupo == QLatin1String("XA"))
        mostrarOpcion(nullptr, QStringLiteral("0"), QStringLiteral("ZZZ"), QStringLiteral("Cambiar Clave de Acceso"));
    lvOpciones->ajustarColumnas();
}

void frmMenu::BuscarOpciones()
{
    // Clearing the shown group makes the next click on any group, even the one still highlighted,
    // load its options again.
    grupoMostrado_.clear();
    lvOpciones->limpiar();
    DbGateway::Operacion([&] {
        // Option 'C' searches by the box text, as typed, using the module code from App() instead
        // of the fixed 'IK' that the groups use.
        const QString comando = QStringLiteral("Exec zevGetMenu @Opcion = 'C', @Consulta = ") + Sql::Texto(Consulta->text()) +
                                QStringLiteral(", @IdModulo = ") + Sql::Texto(App().CodigoModulo);
        for (Resultado r = DbGateway::Ejecutar(comando); !r.fin(); r.siguiente())
            mostrarOpcion(nullptr, r.texto(QStringLiteral("IdTabla")), r.texto(QStringLiteral("IdMenu")),
                          r.texto(QStringLiteral("Nombre")));
    });
    lvOpciones->ajustarColumnas();
}

QString frmMenu::grupoActual() const
{
    QTreeWidgetItem* g = lvMenu->seleccionado();
    return g ? g->text(0) : QString();
}

void frmMenu::ElegirOpcion(QTreeWidgetItem* opcion)
{
    if (!opcion)
        return;
    // The option code is in column 1; column 0 holds the table id.
    const QString codigo = opcion->text(1);
    const OpcionMenu* elegida = BuscarOpcion(codigo);
    // An option refused by the server still opens when its entry is marked abreSinPermiso.
    if (!TienePermiso(codigo, App().UsuarioActual) && !(elegida && elegida->abreSinPermiso))
        return;
    // The menu hides before the option runs. A task receives the menu, and the menu shows again
    // here only when AbrirOpcion reports that it could not open the code.
    hide();
    if (elegida && elegida->tarea) {
        elegida->tarea(this);
        return;
    }
    if (!AbrirOpcion(codigo, this)) {
        show();
        activateWindow();
    }
}

void frmMenu::AgregarFavorito()
{
    QTreeWidgetItem* opcion = lvOpciones->seleccionado();
    if (!opcion)
        return;
    DbGateway::Operacion([&] {
        // Adds the selected option, by the numeric table id from column 0, to the current user's
        // favourites. The lists on screen are not reloaded.
        DbGateway::Ejecutar(QStringLiteral("Exec zevSetMenu @Opcion='A', @IdUsuario=") + Sql::Texto(App().UsuarioActual) +
                            QStringLiteral(", @IdTabla=") + Sql::Numero(qint64(ValorNumerico(opcion->text(0)))));
    });
}

void frmMenu::EliminarFavorito()
{
    QTreeWidgetItem* opcion = lvOpciones->seleccionado();
    if (!opcion)
        return;
    // The table id is copied before the row is deleted, since the item no longer exists
    // afterwards. The row leaves the list before the server call, whatever the call's result.
    const QString tabla = opcion->text(0);
    delete opcion;
    DbGateway::Operacion([&] {
        // The removal sends only the table id, not the user.
        DbGateway::Ejecutar(QStringLiteral("Exec zevSetMenu @Opcion='B', @IdTabla=") + Sql::Numero(qint64(ValorNumerico(tabla))));
    });
}

void frmMenu::menuContextual(const QPoint& donde)
{
    // In the Favoritos group only removal is enabled, and elsewhere only adding. The group is the
    // one selected in lvMenu, even when the options listed came from a search.
    const bool favoritos = grupoActual() == QLatin1String("FV");
    mnFav0->setEnabled(!favoritos);
    mnFav1->setEnabled(favoritos);
    mnMain->popup(donde);
}

bool frmMenu::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == Consulta && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        // Enter runs the search and is consumed, so the box does nothing else with it.
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            BuscarOpciones();
            return true;
        }
        // Down goes into the options found, on the first one.
        if (tecla == Qt::Key_Down && lvOpciones->cantidad() > 0) {
            // With no results, Down is left to the box.
            lvOpciones->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    // The options list taken by the keyboard always has a current option.
    if (objeto == lvOpciones && evento->type() == QEvent::FocusIn && !lvOpciones->currentItem() && lvOpciones->cantidad() > 0)
        lvOpciones->setCurrentItem(lvOpciones->elemento(0));
    // The select-all is deferred to the next event-loop turn so it comes after the box's own focus
    // and click handling, which would otherwise place the cursor and drop the selection.
    if (objeto == Consulta && evento->type() == QEvent::FocusIn)
        QTimer::singleShot(0, Consulta, &QLineEdit::selectAll);
    if (objeto == lvMenu && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        // Enter on a group reloads its options even when they are already shown, because it calls
        // CargarOpciones directly, without the grupoMostrado_ test.
        if ((tecla == Qt::Key_Return || tecla == Qt::Key_Enter) && lvMenu->seleccionado()) {
            CargarOpciones(lvMenu->seleccionado()->text(0));
            return true;
        }
    }
    if (objeto == lvOpciones && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if ((tecla == Qt::Key_Return || tecla == Qt::Key_Enter) && lvOpciones->seleccionado()) {
            ElegirOpcion(lvOpciones->seleccionado());
            return true;
        }
    }
    if (objeto == lvOpciones->viewport() &&
        (evento->type() == QEvent::MouseButtonPress || evento->type() == QEvent::MouseButtonRelease)) {
        auto* raton = static_cast<QMouseEvent*>(evento);
        if (evento->type() == QEvent::MouseButtonPress) {
            // The press records its button and position. The release acts on the row under the
            // press position, and only when it uses the same button.
            boton_ = raton->button();
            posicion_ = raton->pos();
        } else if (evento->type() == QEvent::MouseButtonRelease && raton->button() == boton_) {
            // The click acts on the selected row, with the button of the press before it.
            QTreeWidgetItem* fila = lvOpciones->itemAt(posicion_);
            // Reset so that a later release with no recorded press does nothing.
            boton_ = Qt::NoButton;
            // A left click opens the selected option through a zero timer, after the release has
            // been handled, since ElegirOpcion hides the menu. A right click shows the favourites
            // menu where the button was released.
            if (fila && lvOpciones->seleccionado()) {
                if (raton->button() == Qt::LeftButton)
                    QTimer::singleShot(0, this, [this] { ElegirOpcion(lvOpciones->seleccionado()); });
                else if (raton->button() == Qt::RightButton)
                    menuContextual(lvOpciones->viewport()->mapToGlobal(raton->pos()));
            }
        }
    }
    // Mouse events and all other keys still go on to normal handling.
    return QWidget::eventFilter(objeto, evento);
}

bool frmMenu::event(QEvent* evento)
{
    // The logo and company name are read from App() on every show and activation, so they follow
    // the company loaded at login.
    if (evento->type() == QEvent::WindowActivate || evento->type() == QEvent::Show) {
        pLogo->setPixmap(Comun().ListaDeIconos.imagen(App().IndiceLogo).scaled(
            pLogo->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
        lEmpresa->setText(App().NombreEmpresa);
    }
    return QWidget::event(evento);
}

void frmMenu::closeEvent(QCloseEvent* evento)
{
    evento->accept();
    // Closing the menu ends the whole program.
    Dialogos().terminarPrograma();
}
