/*
 * Lists the users the server offers as possible collectors. On Enter in the list, it marks the
 * selected user through zevSetUsuarios and closes. The list is read once, in the constructor, so
 * it is not refreshed while the window stays open.
 */
#include "collections/frmCat_CobradoresNew.h"

#include "data/ComandoSql.h"
#include "data/DbGateway.h"
#include "kit/Controles.h"
#include "kit/Listas.h"
#include "kit/Operacion.h"

#include <QEvent>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace {

QString ComandoUsuarios() { return QStringLiteral("Exec zevGetUsuarios @OPCION='G'"); }

QString ComandoMarcar(const QString& usuario)
{
    return ComandoSql(QStringLiteral("Exec zevSetUsuarios @OPCION='B'"), QStringLiteral(", ")).texto("IDUSUARIO", usuario);
}

} // namespace

frmCat_CobradoresNew::frmCat_CobradoresNew() : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmCat_CobradoresNew"));
    setWindowTitle(QStringLiteral("Agregar Cobrador"));
    lvData = new ListaVista(this);
    lvData->setObjectName(QStringLiteral("lvData"));
    lvData->setColumnas({QStringLiteral("CODIGO"), QStringLiteral("NOMBRE")});
    lvData->installEventFilter(this);
    auto* capa = new QVBoxLayout(this);
    capa->addWidget(lvData);
    resize(420, 340);
    // Read at construction, before the window is shown.
    CargarUsuarios();
}

void frmCat_CobradoresNew::CargarUsuarios()
{
    LlenarListaVista(lvData, ComandoUsuarios(), QStringLiteral("IDUSUARIO"), QStringLiteral("NOMBRE"));
}

void frmCat_CobradoresNew::MarcarCobrador()
{
    QTreeWidgetItem* usuario = lvData->seleccionado();
    // Nothing happens when the list is empty or nothing is selected.
    if (lvData->cantidad() == 0 || !usuario)
        return;
    // The window closes only when the save succeeds; otherwise it stays open with the list as it
    // was.
    if (DbGateway::Guardar(ComandoMarcar(usuario->text(0))))
        close();
}

bool frmCat_CobradoresNew::eventFilter(QObject* objeto, QEvent* evento)
{
    // Only Enter in the list is taken here; other keys, Esc included, go on as usual.
    if (objeto == lvData && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            MarcarCobrador();
            return true;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}
