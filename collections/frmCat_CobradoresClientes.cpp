/*
 * Lets the operator search clients by name and assign them, one tick at a time, to the collector
 * whose code is in Tag. BuscarClientes fills the list and ticks the clients whose collector
 * matches Tag. Each later tick change reaches marcaCambiada, which asks before taking a client
 * from another collector, saves through zevSetClientes and updates the row. The llenando_ flag and
 * the mark stored under MarcaConocida keep the screen's own check-state changes from being taken
 * as the operator's. Tag must be set before the first search.
 */
#include "collections/frmCat_CobradoresClientes.h"

#include "data/ComandoSql.h"
#include "data/DbGateway.h"
#include "kit/Constructores.h"
#include "kit/Controles.h"
#include "kit/Dialogos.h"
#include "kit/Operacion.h"
#include "kit/Teclado.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The search of the collectors' portfolios: "K" by part of the name, "L" by its start.
QString ComandoBuscar(const QString& consulta, const QString& opcion)
{
    return QStringLiteral("Exec zevGetClientes @CONSULTA=") + Sql::Texto(consulta) + QStringLiteral(", @OPCION=") + Sql::Texto(opcion);
}

QString ComandoAsignar(const QString& cliente, const QString& cobrador)
{
    return ComandoSql(QStringLiteral("Exec zevSetClientes @OPCION='D'"), QStringLiteral(", "))
        .texto("IDCLIENTE", cliente)
        .texto("IDCOBRADOR", cobrador);
}

// The mark a client had the last time the screen set or accepted it.
constexpr int MarcaConocida = Qt::UserRole + 1;

// Codes are compared after trimming and ignoring case, so "c01 " and "C01" are the same collector.
bool MismoCobrador(const QString& a, const QString& b) { return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0; }

} // namespace

frmCat_CobradoresClientes::frmCat_CobradoresClientes()
    : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmCat_CobradoresClientes"));
    setWindowTitle(QStringLiteral("Seleccione Clientes"));
    auto* instrucciones = new QVBoxLayout;
    for (const QString& linea :
         {QStringLiteral("Para efectuar la consulta escriba alguna parde del nombre del cliente y presione Enter"),
          QStringLiteral("Si desea ver todos los clientes deje la casilla en blanco y Presione Enter"),
          QStringLiteral("Si desea ver clientes que comiencen con una letra específica, escriba la letra y presione F2")})
        instrucciones->addWidget(new QLabel(linea, this));
    Consulta = Kit::Caja(this, "Consulta", 50);
    // Typing in the box goes through FiltroTeclas with its Mayusculas kind.
    FiltroTeclas::instalar(Consulta, FiltroTeclas::Tipo::Mayusculas);
    // This window filters the box's keys to act on Enter, F2 and Down.
    Consulta->installEventFilter(this);
    lvData = new ListaVista(this);
    lvData->setObjectName(QStringLiteral("lvData"));
    lvData->setColumnas({QStringLiteral("Codigo"), QStringLiteral("Cliente"), QStringLiteral("Cobrador")});
    lvData->installEventFilter(this);
    // Every check-state change on a row arrives here, including those the screen makes itself;
    // llenando_ tells them apart.
    connect(lvData, &QTreeWidget::itemChanged, this, &frmCat_CobradoresClientes::marcaCambiada);
    btRegresar = Kit::Boton(this, "btRegresar", QStringLiteral("Salir"));
    connect(btRegresar, &QPushButton::clicked, this, &QWidget::close);

    auto* pie = new QHBoxLayout;
    pie->addStretch();
    pie->addWidget(btRegresar);
    auto* capa = new QVBoxLayout(this);
    capa->addLayout(instrucciones);
    capa->addWidget(Consulta);
    capa->addWidget(lvData, 1);
    capa->addLayout(pie);

    auto* teclado = ConvencionTeclado::instalar(this);
    // Enter searches in the box and Esc in the list goes back to it: their own keys.
    teclado->excluir(Consulta);
    teclado->excluir(lvData);
    resize(640, 480);
}

void frmCat_CobradoresClientes::BuscarClientes(const QString& opcion)
{
    struct Cliente {
        QString codigo, nombre, cobrador;
    };
    QList<Cliente> clientes;
    // The rows are read into a local list first, so a failed read returns before the list is
    // cleared.
    const bool leido = DbGateway::Operacion([&] {
        for (Resultado r = DbGateway::Ejecutar(ComandoBuscar(Consulta->text(), opcion)); !r.fin(); r.siguiente())
            clientes << Cliente{r.texto(QStringLiteral("CODIGO")), r.textoONulo(QStringLiteral("NOMBRE")),
                                r.textoONulo(QStringLiteral("IDCOBRADOR"))};
    });
    if (!leido)
        return;
    // llenando_ is raised before clearing and filling, so marcaCambiada ignores the itemChanged
    // signals sent by setFlags, setCheckState and setData.
    llenando_ = true;
    lvData->limpiar();
    for (const Cliente& c : clientes) {
        QTreeWidgetItem* item = lvData->agregar(c.codigo, {c.nombre, c.cobrador});
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // With Tag empty no row is ticked. Otherwise a row is ticked when its collector matches
        // Tag after trimming and ignoring case.
        const Qt::CheckState marca = !Tag.isEmpty() && MismoCobrador(c.cobrador, Tag) ? Qt::Checked : Qt::Unchecked;
        item->setCheckState(Col::Codigo, marca);
        // The starting mark is stored beside the check state, so marcaCambiada can tell a real
        // toggle from other changes and can restore the mark.
        item->setData(Col::Codigo, MarcaConocida, int(marca));
    }
    if (lvData->cantidad() > 0)
        lvData->setCurrentItem(lvData->elemento(0));
    lvData->ajustarColumnas();
    llenando_ = false;
}

void frmCat_CobradoresClientes::ponerMarca(QTreeWidgetItem* item, Qt::CheckState estado)
{
    // The previous value is put back rather than false, so a call made while a fill is running
    // leaves the flag raised.
    const bool antes = llenando_;
    llenando_ = true;
    item->setCheckState(Col::Codigo, estado);
    item->setData(Col::Codigo, MarcaConocida, int(estado));
    llenando_ = antes;
}

void frmCat_CobradoresClientes::marcaCambiada(QTreeWidgetItem* item, int columna)
{
    // Only changes in the code column, made while no fill is running, are taken as the operator's.
    if (llenando_ || columna != Col::Codigo)
        return;
    const auto antes = Qt::CheckState(item->data(Col::Codigo, MarcaConocida).toInt());
    const Qt::CheckState ahora = item->checkState(Col::Codigo);
    // itemChanged also fires for text and data changes; when the mark equals the stored one there
    // was no toggle, and nothing happens.
    if (ahora == antes)
        return;
    const QString cobrador = item->text(Col::Cobrador);
    // A client with no collector, or already with Tag's collector, is saved without asking; any
    // other needs a Si. With Tag C01, a client of C02 asks, while a blank collector or "c01" does
    // not.
    if (!cobrador.trimmed().isEmpty() && !MismoCobrador(cobrador, Tag) &&
        Dialogos().mensaje(this, QStringLiteral("Re Asignar?"), QStringLiteral("DESEA REASIGNAR ESTE CLIENTE AL COBRADOR ") + Tag + QLatin1Char('?'),
                           ServicioDialogos::Icono::Pregunta, ServicioDialogos::Si | ServicioDialogos::No) != ServicioDialogos::Si) {
        // The client stays with its collector, and its mark as it was.
        ponerMarca(item, antes);
        return;
    }
    lvData->setCurrentItem(item);
    // A failed save puts back the previous mark, so the tick again shows the client as it was.
    if (!DbGateway::Guardar(ComandoAsignar(item->text(Col::Codigo), Tag))) {
        ponerMarca(item, antes);
        return;
    }
    // Clearing the mark does not take the client away: it stays with this collector.
    llenando_ = true;
    // The flag is raised because setText and setData emit itemChanged, which would otherwise come
    // back into this method.
    item->setText(Col::Cobrador, Tag);
    // The new state becomes the known mark, so the next toggle is compared against it.
    item->setData(Col::Codigo, MarcaConocida, int(ahora));
    llenando_ = false;
}

bool frmCat_CobradoresClientes::eventFilter(QObject* objeto, QEvent* evento)
{
    const QEvent::Type tipo = evento->type();
    // Only key presses and releases are handled here; every other event goes on as usual.
    if (tipo != QEvent::KeyPress && tipo != QEvent::KeyRelease)
        return QWidget::eventFilter(objeto, evento);
    auto* e = static_cast<QKeyEvent*>(evento);
    if (objeto == Consulta) {
        if (tipo == QEvent::KeyPress && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
            BuscarClientes(QStringLiteral("K"));
            return true;
        }
        // F2 acts on its release and skips auto-repeat releases, so holding the key down runs one
        // search.
        if (tipo == QEvent::KeyRelease && e->key() == Qt::Key_F2 && !e->isAutoRepeat()) {
            BuscarClientes(QStringLiteral("L"));
            return true;
        }
        // Down moves from the box into the list.
        if (tipo == QEvent::KeyPress && e->key() == Qt::Key_Down) {
            lvData->setFocus(Qt::TabFocusReason);
            return true;
        }
    } else if (objeto == lvData && tipo == QEvent::KeyPress && e->key() == Qt::Key_Escape) {
        Consulta->setFocus(Qt::BacktabFocusReason);
        return true;
    }
    return QWidget::eventFilter(objeto, evento);
}
