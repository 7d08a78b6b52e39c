/*
 * Implements the three look-up windows and opens one of them by name. Each window is a top-level
 * window that is deleted on close, with a search box above a list or grid of results. The window
 * filters the keys of both controls. In the box, Enter runs the query, Esc closes the window, and
 * releasing Down moves into the results when there are any. In the results, Enter or a
 * double-click writes the chosen row into the App() targets that the mode selects, then closes;
 * Esc returns to the box. The constructors disable App().FormaLlamadora, and closeEvent enables it
 * again and hands the focus back through devolverLlamadora.
 */
#include "kit/Operacion.h"
#include "kit/zConsultas.h"
#include "kit/Entrada.h"

#include "app/AppState.h"
#include "kit/Controles.h"
#include "data/DbGateway.h"
#include "kit/Grilla.h"
#include "kit/Pantallas.h"
#include "data/Rutinas.h"
#include "kit/Teclado.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// True only for an event of type `tipo` whose key is one of `teclas`; the cast comes after the
// type check, so a non-key event is never read as a key event.
bool esTecla(QEvent* evento, QEvent::Type tipo, std::initializer_list<int> teclas)
{
    if (evento->type() != tipo)
        return false;
    const int k = static_cast<QKeyEvent*>(evento)->key();
    for (int t : teclas)
        if (k == t)
            return true;
    return false;
}
// Both the main Enter key and the keypad Enter count.
const std::initializer_list<int> kEnter = {Qt::Key_Return, Qt::Key_Enter};

void prepararVentana(QWidget* w, const QString& nombre, const QString& titulo)
{
    w->setObjectName(nombre);
    w->setWindowTitle(titulo);
    // Closing destroys the window, so AbrirConsulta builds a new one each time.
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->resize(620, 420);
}

QLineEdit* cajaConsulta(QWidget* padre, const char* nombre, int largo)
{
    auto* c = new QLineEdit(padre);
    c->setObjectName(QString::fromLatin1(nombre));
    c->setMaxLength(largo);
    c->setPlaceholderText(QStringLiteral("Escriba parte del nombre y presione Enter"));
    return c;
}

// Closing any way gives the caller back its use, and the focus to the box the look-up was
// opened from (the one it had last).
void devolverLlamadora(QWidget* foco = nullptr)
{
    QWidget* llamadora = App().FormaLlamadora;
    if (llamadora)
        llamadora->setEnabled(true);
    QWidget* origen = llamadora ? ContratoEntrada::ultimoFoco(llamadora) : nullptr;
    // The focus goes to the first of these: the caller's last focused control if it is still
    // enabled, then `foco`, then the caller itself. With no caller, it goes to `foco`, which may
    // be null.
    DevolverFoco(origen && origen->isEnabled() ? origen : foco ? foco : llamadora);
}

} // namespace

// ---------------------------------------------------------------- zConsultas

zConsultas::zConsultas(QWidget* parent) : QWidget(parent, Qt::Window)
{
    prepararVentana(this, QStringLiteral("zConsultas"), QStringLiteral("Consulta"));
    Consulta = cajaConsulta(this, "Consulta", 100);
    // Typed text becomes upper case; zConsultas2 and zCuentasConta install no filter.
    FiltroTeclas::instalar(Consulta, FiltroTeclas::Tipo::Mayusculas);
    lvData = new ListaVista(this);
    lvData->setObjectName(QStringLiteral("lvData"));
    auto* capa = new QVBoxLayout(this);
    capa->addWidget(Consulta);
    capa->addWidget(lvData);
    // The caller stays disabled while the look-up is open; closeEvent enables it again.
    if (QWidget* llamadora = App().FormaLlamadora)
        llamadora->setEnabled(false);
    // Only kind 9 sets the three columns here; for any other kind setColumnas is not called.
    if (App().ConsultaTipo == 9)
        lvData->setColumnas({QStringLiteral("Codigo"), QStringLiteral("Cliente"), QStringLiteral("NIT")});
    // Upper-cased once, so Elegir's comparison with "TXT" or "LBL" ignores how the caller wrote
    // the mode.
    App().ConsultaModo = App().ConsultaModo.toUpper();
    Consulta->installEventFilter(this);
    lvData->installEventFilter(this);
    connect(lvData, &QTreeWidget::itemDoubleClicked, this, [this] { Elegir(); });
}

void zConsultas::Buscar()
{
    lvData->limpiar();
    // The box's text goes through Sql::Texto before it is joined to the command. Codigo fills the
    // item's first column, and Nombre and Nit fill the next two.
    DbGateway::Operacion([&] {
        const QString comando = QStringLiteral("Exec zevGetClientesI @Opcion = 'A', @Consulta = ") + Sql::Texto(Consulta->text());
        for (Resultado r = DbGateway::Ejecutar(comando); !r.fin(); r.siguiente())
            lvData->agregar(r.textoONulo(QStringLiteral("Codigo")),
                            {r.textoONulo(QStringLiteral("Nombre")), r.textoONulo(QStringLiteral("Nit"))});
    });
    lvData->ajustarColumnas();
    // The first row is made current, so Enter in the list chooses it without moving first.
    if (lvData->cantidad() > 0)
        lvData->setCurrentItem(lvData->elemento(0));
}

void zConsultas::Elegir()
{
    QTreeWidgetItem* item = lvData->seleccionado();
    // With no row chosen the window stays open.
    if (!item)
        return;
    AppState& app = App();
    // TXT writes the code and name to DestinoCodigo and DestinoNombre; LBL writes the name to
    // DestinoEtiqueta instead. Any other mode writes nothing but still closes, and null targets
    // are skipped.
    if (app.ConsultaModo == QLatin1String("TXT")) {
        if (app.DestinoCodigo) app.DestinoCodigo->setText(item->text(0));
        if (app.DestinoNombre) app.DestinoNombre->setText(item->text(1));
    } else if (app.ConsultaModo == QLatin1String("LBL")) {
        if (app.DestinoCodigo) app.DestinoCodigo->setText(item->text(0));
        if (app.DestinoEtiqueta) app.DestinoEtiqueta->setText(item->text(1));
    }
    close();
}

bool zConsultas::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == Consulta) {
        if (esTecla(evento, QEvent::KeyPress, kEnter)) { Buscar(); return true; }
        if (esTecla(evento, QEvent::KeyPress, {Qt::Key_Escape})) { close(); return true; }
        // Acts on the release, and only when the list has rows; otherwise the key goes on to the
        // box.
        if (esTecla(evento, QEvent::KeyRelease, {Qt::Key_Down}) && lvData->cantidad() > 0) { lvData->setFocus(); return true; }
        // The zero-delay timer runs selectAll after this focus-in has been delivered; the event
        // itself is not consumed.
        if (evento->type() == QEvent::FocusIn)
            QTimer::singleShot(0, Consulta, &QLineEdit::selectAll);
    } else if (objeto == lvData) {
        if (esTecla(evento, QEvent::KeyPress, kEnter)) { Elegir(); return true; }
        if (esTecla(evento, QEvent::KeyPress, {Qt::Key_Escape})) { Consulta->setFocus(); return true; }
    }
    // Everything not handled above is left to the watched control.
    return QWidget::eventFilter(objeto, evento);
}

void zConsultas::closeEvent(QCloseEvent* evento)
{
    evento->accept();
    // Esc, choosing a row and closing the window all end here, so the caller is always enabled
    // again.
    devolverLlamadora();
}

// ---------------------------------------------------------------- zConsultas2

namespace {
// One kind of zConsultas2: its stored-procedure call and its columns as header and result-column
// pairs, shown from grid column 1 onward.
struct TipoConsulta2 {
    int tipo;
    const char* comando;
    QList<QPair<QString, QString>> columnas; // header, result column
};

const QList<TipoConsulta2>& tiposConsulta2()
{
    // Built once on first use; the pointers that tipoConsulta2 returns point into this static
    // list.
    static const QList<TipoConsulta2> tipos = {
        {5, "Exec zevGetClientes @Opcion='04'",
         {{QStringLiteral("Codigo"), QStringLiteral("Codigo")}, {QStringLiteral("NIT"), QStringLiteral("Nit")},
          {QStringLiteral("Nombre"), QStringLiteral("Nombre")}}},
        {9, "Exec zevGetFESalvador @Opcion=3",
         {{QStringLiteral("Codigo"), QStringLiteral("PostalCode")}, {QStringLiteral("Departamento"), QStringLiteral("Region1Name")},
          {QStringLiteral("Municipio"), QStringLiteral("Locality")}}},
        {14, "Exec zevGetCCFacturas @Opcion=1",
         {{QStringLiteral("Serie"), QStringLiteral("Serie")}, {QStringLiteral("Descripcion"), QStringLiteral("Descripcion")}}},
        {15, "Exec zevGetVendedores @Opcion='B'",
         {{QStringLiteral("Codigo"), QStringLiteral("IdVendedor")}, {QStringLiteral("Vendedor"), QStringLiteral("Nombre")}}},
    };
    return tipos;
}

// Returns null for an unknown kind; the grid columns then stay hidden and Buscar does nothing.
const TipoConsulta2* tipoConsulta2(int tipo)
{
    for (const TipoConsulta2& t : tiposConsulta2())
        if (t.tipo == tipo)
            return &t;
    return nullptr;
}
} // namespace

zConsultas2::zConsultas2(QWidget* parent) : QWidget(parent, Qt::Window)
{
    prepararVentana(this, QStringLiteral("zConsultas2"), QStringLiteral("Consultas"));
    Consulta = cajaConsulta(this, "Consulta", 100);
    vsData = new Grilla(this);
    vsData->setObjectName(QStringLiteral("vsData"));
    vsData->setColumnas(6);
    // Columns 1 to 5 start hidden; prepararTipo shows only as many as the kind has, so kind 14
    // shows columns 1 and 2.
    for (int c = 1; c <= 5; ++c)
        vsData->setColumnaOculta(c, true);
    auto* capa = new QVBoxLayout(this);
    capa->addWidget(Consulta);
    capa->addWidget(vsData);
    Consulta->installEventFilter(this);
    vsData->installEventFilter(this);
    connect(vsData, &Grilla::dobleClic, this, [this] { Elegir(); });
    // Runs after the grid exists, because it sets the grid's headers from the request in App().
    prepararTipo();
}

void zConsultas2::prepararTipo()
{
    if (QWidget* llamadora = App().FormaLlamadora)
        llamadora->setEnabled(false);
    App().ConsultaModo = App().ConsultaModo.toUpper();
    if (const TipoConsulta2* t = tipoConsulta2(App().ConsultaTipo)) {
        for (int i = 0; i < t->columnas.size(); ++i) {
            vsData->setColumnaOculta(i + 1, false);
            vsData->setEncabezado(i + 1, t->columnas[i].first);
        }
    }
    vsData->limpiar();
    vsData->ajustarColumnas();
}

void zConsultas2::Buscar()
{
    const TipoConsulta2* t = tipoConsulta2(App().ConsultaTipo);
    if (!t)
        return;
    vsData->limpiar();
    DbGateway::Operacion([&] {
        // For kind 15 this gives "Exec zevGetVendedores @Opcion='B', @Consulta=" followed by
        // Sql::Texto of the box's text.
        const QString comando = QString::fromLatin1(t->comando) + QStringLiteral(", @Consulta=") + Sql::Texto(Consulta->text());
        for (Resultado r = DbGateway::Ejecutar(comando); !r.fin(); r.siguiente()) {
            QStringList celdas;
            for (const auto& c : t->columnas)
                celdas << r.textoONulo(c.second);
            vsData->agregarFila(celdas);
        }
    });
    vsData->ajustarColumnas();
    // Row 1, column 1 becomes current only when filas() exceeds 1, the same test that lets Down
    // move into the grid.
    if (vsData->filas() > 1)
        vsData->setFilaActual(1, 1);
}

void zConsultas2::Elegir()
{
    if (!vsData->haySeleccion())
        return;
    const int fila = vsData->filaActual();
    AppState& app = App();
    if (app.DestinoCodigo) {
        // TEXT0 writes column 1. TAG2 keeps column 1 in the "tag" property and shows column 3; for
        // kind 5 that is Codigo in the tag and Nombre as the text. Any other mode, or a null
        // DestinoCodigo, writes nothing.
        if (app.ConsultaModo == QLatin1String("TEXT0")) {
            app.DestinoCodigo->setText(vsData->texto(fila, 1));
        } else if (app.ConsultaModo == QLatin1String("TAG2")) {
            app.DestinoCodigo->setProperty("tag", vsData->texto(fila, 1));
            app.DestinoCodigo->setText(vsData->texto(fila, 3));
        }
    }
    close();
}

bool zConsultas2::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == Consulta) {
        if (esTecla(evento, QEvent::KeyPress, kEnter)) { Buscar(); return true; }
        if (esTecla(evento, QEvent::KeyPress, {Qt::Key_Escape})) { close(); return true; }
        if (esTecla(evento, QEvent::KeyRelease, {Qt::Key_Down}) && vsData->filas() > 1) { vsData->setFocus(); return true; }
        if (evento->type() == QEvent::FocusIn)
            QTimer::singleShot(0, Consulta, &QLineEdit::selectAll);
    } else if (objeto == vsData) {
        if (esTecla(evento, QEvent::KeyPress, kEnter)) { Elegir(); return true; }
        if (esTecla(evento, QEvent::KeyPress, {Qt::Key_Escape})) { Consulta->setFocus(); return true; }
    }
    return QWidget::eventFilter(objeto, evento);
}

void zConsultas2::closeEvent(QCloseEvent* evento)
{
    evento->accept();
    // In TEXT0 the target box is the fallback focus if the caller's last focused control is gone
    // or disabled.
    devolverLlamadora(App().ConsultaModo == QLatin1String("TEXT0") ? App().DestinoCodigo.data() : nullptr);
}

// ---------------------------------------------------------------- zCuentasConta

zCuentasConta::zCuentasConta(QWidget* parent) : QWidget(parent, Qt::Window)
{
    prepararVentana(this, QStringLiteral("zCuentasConta"), QStringLiteral("Consulta de Cuentas Contables"));
    // The filter box allows 150 characters, and its case is kept as typed.
    txtFiltro = cajaConsulta(this, "txtFiltro", 150);
    vsData = new Grilla(this);
    vsData->setObjectName(QStringLiteral("vsData"));
    vsData->setEncabezados({QStringLiteral("Cuenta"), QStringLiteral("Descripcion"), QStringLiteral("Tipo")});
    auto* capa = new QVBoxLayout(this);
    capa->addWidget(txtFiltro);
    capa->addWidget(vsData);
    txtFiltro->installEventFilter(this);
    vsData->installEventFilter(this);
    connect(vsData, &Grilla::dobleClic, this, [this] { Elegir(); });
    App().ConsultaModo = App().ConsultaModo.toUpper();
    // Only kind 1 loads on opening, with an empty @Cuenta; for other kinds the grid stays empty
    // until Enter.
    if (App().ConsultaTipo == 1) {
        comando_ = QStringLiteral("Exec zevGetContaCuentas @Opcion='03', @Cuenta=''");
        Llenar();
    }
}

void zCuentasConta::Llenar()
{
    vsData->limpiar();
    DbGateway::Operacion([&] {
        // IdCuenta is shown through FormatoCuenta; the other two columns are shown as read.
        for (Resultado r = DbGateway::Ejecutar(comando_); !r.fin(); r.siguiente())
            vsData->agregarFila({FormatoCuenta(r.textoONulo(QStringLiteral("IdCuenta"))), r.textoONulo(QStringLiteral("Cuenta")),
                                 r.textoONulo(QStringLiteral("TipoCuenta"))});
    });
    vsData->ajustarColumnas();
}

void zCuentasConta::Elegir()
{
    if (!vsData->haySeleccion())
        return;
    // Only mode MED with a DestinoCuenta writes column 1; otherwise the window closes without
    // writing.
    if (App().ConsultaModo == QLatin1String("MED") && App().DestinoCuenta)
        App().DestinoCuenta->setText(vsData->texto(vsData->filaActual(), 1));
    close();
}

bool zCuentasConta::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == txtFiltro) {
        if (esTecla(evento, QEvent::KeyPress, kEnter)) {
            // The command is kept in comando_, so Llenar always runs the latest filter.
            comando_ = QStringLiteral("Exec zevGetContaCuentas @Opcion='03', @Cuenta=") + Sql::Texto(txtFiltro->text());
            Llenar();
            return true;
        }
        if (esTecla(evento, QEvent::KeyPress, {Qt::Key_Escape})) { close(); return true; }
        if (esTecla(evento, QEvent::KeyRelease, {Qt::Key_Down}) && vsData->filas() > 1) {
            vsData->setFocus();
            // Here row 1 is made current on entering the grid, because Llenar sets no current row.
            vsData->setFilaActual(1, 1);
            return true;
        }
    } else if (objeto == vsData) {
        if (esTecla(evento, QEvent::KeyPress, kEnter)) { Elegir(); return true; }
        if (esTecla(evento, QEvent::KeyPress, {Qt::Key_Escape})) { txtFiltro->setFocus(); return true; }
    }
    return QWidget::eventFilter(objeto, evento);
}

void zCuentasConta::closeEvent(QCloseEvent* evento)
{
    evento->accept();
    devolverLlamadora();
}

QWidget* AbrirConsulta(const QString& dialogo)
{
    QWidget* w = nullptr;
    // Any name other than the two exact names opens zCuentasConta.
    if (dialogo == QLatin1String("zConsultas"))
        w = new zConsultas;
    else if (dialogo == QLatin1String("zConsultas2"))
        w = new zConsultas2;
    else
        w = new zCuentasConta;
    Centrar(w, App().FormaLlamadora);
    w->show();
    w->activateWindow();
    w->raise();
    // Focuses the first QLineEdit child, the search box that each constructor creates first, so
    // typing starts at once.
    if (auto* c = w->findChild<QLineEdit*>())
        c->setFocus();
    return w;
}
