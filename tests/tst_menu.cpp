// The main menu: groups and options, search, favourites, the permission check and the password
// change reached from it.
#include "DialogosPrueba.h"
#include "Pruebas.h"
#include "ServidorPrueba.h"
#include "app/AppState.h"
#include "app/frmMenu.h"
#include "app/frmSys_Password.h"
#include "kit/Controles.h"
#include "receipts/frmMov_Recibos.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

namespace {
// Collects the text of column c from every item that the list reports through cantidad and
// elemento, in list order.
QStringList columna(ListaVista* lista, int c)
{
    QStringList r;
    for (int i = 0; i < lista->cantidad(); ++i)
        r << lista->elemento(i)->text(c);
    return r;
}
// Returns the first item whose column 1 equals the code, or nullptr. The tests use column 1 as the
// option code.
QTreeWidgetItem* opcion(ListaVista* lista, const QString& codigo)
{
    for (int i = 0; i < lista->cantidad(); ++i)
        if (lista->elemento(i)->text(1) == codigo)
            return lista->elemento(i);
    return nullptr;
}
// The click goes to the viewport, at the centre of the item's visual rectangle, because the list
// receives its mouse events there.
void clic(ListaVista* lista, QTreeWidgetItem* item, Qt::MouseButton boton = Qt::LeftButton)
{
    const QRect r = lista->visualItemRect(item);
    QTest::mouseClick(lista->viewport(), boton, Qt::NoModifier, r.center());
}
} // namespace

// Each slot gets a new server, built in init and reset in cleanup after the windows are closed.
class TstMenu : public QObject {
    Q_OBJECT
    std::unique_ptr<ServidorPrueba> srv;

    // The user is set before the menu is built, because the menu's commands carry @IdUsuario.
    // FALLAR_SI_NO stops the test if the window never appears.
    frmMenu* abrirMenu(const QString& usuario)
    {
        App().UsuarioActual = usuario;
        auto* menu = new frmMenu;
        menu->show();
        FALLAR_SI_NO(QTest::qWaitForWindowExposed(menu), "the menu was not shown");
        return menu;
    }
    // Makes each group whose column 0 matches current and then clicks it. gruposYOpciones expects
    // this to send a single 'B' command for that group.
    void elegirGrupo(frmMenu* menu, const QString& grupo)
    {
        for (int i = 0; i < menu->lvMenu->cantidad(); ++i)
            if (menu->lvMenu->elemento(i)->text(0) == grupo) {
                menu->lvMenu->setCurrentItem(menu->lvMenu->elemento(i));
                clic(menu->lvMenu, menu->lvMenu->elemento(i));
            }
    }

private slots:
    void init()
    {
        App() = AppState{};
        App().CodigoModulo = QStringLiteral("IK");
        srv = std::make_unique<ServidorPrueba>();
        srv->agregarMenu();
        srv->agregarUsuario(QStringLiteral("sys"), QStringLiteral("Administrador"), QStringLiteral("demo"), {}, true);
        // cajero may open only KM2. The permission tests rely on this: KR lists nothing and KR6 is
        // refused.
        srv->agregarUsuario(QStringLiteral("cajero"), QStringLiteral("Cajero"), QStringLiteral("demo"), {QStringLiteral("KM2")});
        // IKVER is left empty, so a menu opened directly needs no version data.
        srv->empresa(QStringLiteral("INSERT INTO SYSDATA (NOMCORP, MONEDA_VENTA, LOGO_INDEX, IKVER) VALUES ('Demo', 'GTQ', 3, '')"));
    }
    void cleanup()
    {
        CerrarVentanas();
        srv.reset();
    }

    void gruposYOpciones()
    {
        frmMenu* menu = abrirMenu(QStringLiteral("sys"));
        // Opening the menu sends only the groups query, option 'A'.
        QCOMPARE(srv->comandos(), QStringList{QStringLiteral("Exec zevGetMenu @Opcion = 'A', @IdModulo = 'IK'")});
        const QStringList grupos = columna(menu->lvMenu, 0);
        // "FV", shown as "Favoritos", is always the last group in the list.
        QCOMPARE(grupos.last(), QStringLiteral("FV"));
        QCOMPARE(columna(menu->lvMenu, 1).last(), QStringLiteral("Favoritos"));
        QVERIFY(grupos.contains(QStringLiteral("KM")));
        QVERIFY(grupos.contains(QStringLiteral("XA")));

        // The command list is cleared so the next comparison sees only the group's query.
        srv->limpiarComandos();
        elegirGrupo(menu, QStringLiteral("KM"));
        QCOMPARE(srv->comandos(), QStringList{QStringLiteral(
            "Exec zevGetMenu @Opcion = 'B', @IdPadre = 'KM', @IdUsuario='sys', @IdModulo = 'IK'")});
        QVERIFY(opcion(menu->lvOpciones, QStringLiteral("KM2")));
        QVERIFY(!opcion(menu->lvOpciones, QStringLiteral("ZZZ")));

        elegirGrupo(menu, QStringLiteral("XA"));
        QTreeWidgetItem* clave = opcion(menu->lvOpciones, QStringLiteral("ZZZ"));
        QVERIFY(clave);
        // For "ZZZ", column 0 holds "0" and column 2 holds its caption. Column 0 is the value that
        // the favourites commands send as @IdTabla.
        QCOMPARE(clave->text(0), QStringLiteral("0"));
        QCOMPARE(clave->text(2), QStringLiteral("Cambiar Clave de Acceso"));
    }

    void busqueda()
    {
        frmMenu* menu = abrirMenu(QStringLiteral("cajero"));
        srv->limpiarComandos();
        menu->Consulta->setFocus();
        QTest::keyClicks(menu->Consulta, QStringLiteral("recibo"));
        // Return starts the search, option 'C', with the typed text.
        QTest::keyClick(menu->Consulta, Qt::Key_Return);
        QCOMPARE(srv->comandos(), QStringList{QStringLiteral("Exec zevGetMenu @Opcion = 'C', @Consulta = 'recibo', @IdModulo = 'IK'")});
        QVERIFY(opcion(menu->lvOpciones, QStringLiteral("KM2")));
        QVERIFY(opcion(menu->lvOpciones, QStringLiteral("KR6"))); // listed even if not allowed
    }

    // A refused option says so and opens nothing; an allowed one hides the menu, opens its
    // screen, and the menu comes back when the screen closes.
    void permisos()
    {
        DialogosPrueba dialogos;
        frmMenu* menu = abrirMenu(QStringLiteral("cajero"));
        // Groups list only what the user may open; a search lists everything.
        elegirGrupo(menu, QStringLiteral("KR"));
        QCOMPARE(menu->lvOpciones->cantidad(), 0);
        menu->Consulta->setText(QStringLiteral("Reporte de Recibos"));
        // The search is called directly here instead of through Return, with the same result for
        // the list.
        menu->BuscarOpciones();
        // Cleared after the search, so the comparison below sees only the permission check.
        srv->limpiarComandos();
        QVERIFY(opcion(menu->lvOpciones, QStringLiteral("KR6")));
        clic(menu->lvOpciones, opcion(menu->lvOpciones, QStringLiteral("KR6")));
        QTRY_COMPARE(dialogos.mensajes().size(), 1);
        QCOMPARE(srv->comandos(), QStringList{QStringLiteral("Exec zevPermisos @USUARIO='cajero', @IDMENU='KR6', @Especial=''")});
        QCOMPARE(dialogos.ultimoTitulo(), QStringLiteral("ERROR"));
        QCOMPARE(dialogos.ultimoMensaje(),
                 QStringLiteral("NO POSEE ACCESO A ESTA OPCION [KR6], CONSULTE CON EL ADMINISTRADOR DEL SISTEMA"));
        // The refusal carries an ERROR title but the Informacion icon.
        QCOMPARE(dialogos.mensajes().last().icono, ServicioDialogos::Icono::Informacion);
        QVERIFY(menu->isVisible());

        elegirGrupo(menu, QStringLiteral("KM"));
        clic(menu->lvOpciones, opcion(menu->lvOpciones, QStringLiteral("KM2")));
        // An allowed option hides the menu while its screen is open, and closing the screen shows
        // the menu again.
        QTRY_VERIFY(VentanaVisible<frmMov_Recibos>());
        QVERIFY(!menu->isVisible());
        VentanaVisible<frmMov_Recibos>()->close();
        QTRY_VERIFY(menu->isVisible());
    }

    // Walking the groups with the arrow keys shows each group's options.
    void gruposConFlechas()
    {
        frmMenu* menu = abrirMenu(QStringLiteral("sys"));
        elegirGrupo(menu, QStringLiteral("KC"));
        menu->lvMenu->setFocus();
        srv->limpiarComandos();
        // Each arrow-key move loads the new current group with exactly one 'B' command, so going
        // down and back up gives two in all.
        QTest::keyClick(menu->lvMenu, Qt::Key_Down);
        const QString grupo = menu->lvMenu->currentItem()->text(0);
        QVERIFY(grupo != QLatin1String("KC"));
        QCOMPARE(srv->comandos(), QStringList{QStringLiteral("Exec zevGetMenu @Opcion = 'B', @IdPadre = '%1', @IdUsuario='sys', "
                                                             "@IdModulo = 'IK'").arg(grupo)});
        QTest::keyClick(menu->lvMenu, Qt::Key_Up);
        QCOMPARE(menu->lvMenu->currentItem()->text(0), QStringLiteral("KC"));
        QCOMPARE(srv->comandos().size(), 2);
        QVERIFY(srv->comandos().last().contains(QLatin1String("@IdPadre = 'KC'")));
    }

    // An option code the program does not know opens nothing and leaves the menu visible.
    void codigoDesconocido()
    {
        // Adds a KX9 option to group KM, a code that no screen answers to.
        srv->sistema(QStringLiteral("INSERT INTO Menu (IdModulo, IdMenu, IdPadre, Nombre) VALUES ('IK', 'KX9', 'KM', 'Otra cosa')"));
        DialogosPrueba dialogos;
        frmMenu* menu = abrirMenu(QStringLiteral("sys"));
        elegirGrupo(menu, QStringLiteral("KM"));
        clic(menu->lvOpciones, opcion(menu->lvOpciones, QStringLiteral("KX9")));
        // Lets any queued opening run before the checks, so that "nothing opened" is not just "not
        // yet opened".
        QCoreApplication::processEvents();
        QVERIFY(dialogos.mensajes().isEmpty());
        QVERIFY(menu->isVisible());
    }

    // "Cambiar Clave de Acceso" opens even when the check refuses it, after the refusal (the
    // server refuses everything to a user it has deactivated).
    void cambiarClaveSiempreAbre()
    {
        // A deactivated user gets every permission check refused.
        srv->sistema(QStringLiteral("UPDATE Usuarios SET Activo = 0 WHERE IdUsuario = 'cajero'"));
        DialogosPrueba dialogos;
        frmMenu* menu = abrirMenu(QStringLiteral("cajero"));
        elegirGrupo(menu, QStringLiteral("XA"));
        clic(menu->lvOpciones, opcion(menu->lvOpciones, QStringLiteral("ZZZ")));
        QTRY_VERIFY(VentanaVisible<frmSys_Password>());
        // The refusal message is shown first, and then the password screen opens anyway.
        QCOMPARE(dialogos.ultimoMensaje(),
                 QStringLiteral("NO POSEE ACCESO A ESTA OPCION [ZZZ], CONSULTE CON EL ADMINISTRADOR DEL SISTEMA"));
        QVERIFY(!menu->isVisible());
    }

    // Favourites are kept on the server: added from a group, listed under "Favoritos" by a
    // menu opened later, removed from there; the pop-up offers exactly one of the two.
    void favoritos()
    {
        frmMenu* menu = abrirMenu(QStringLiteral("cajero"));
        elegirGrupo(menu, QStringLiteral("KM"));
        QTreeWidgetItem* recibos = opcion(menu->lvOpciones, QStringLiteral("KM2"));
        // The option's column 0 is the value sent as @IdTabla when the favourite is added.
        const QString tabla = recibos->text(0);
        menu->lvOpciones->setCurrentItem(recibos);
        // A right click opens the pop-up. From a group, only the first action (add) is enabled.
        clic(menu->lvOpciones, recibos, Qt::RightButton);
        QVERIFY(menu->mnFav0->isEnabled());
        QVERIFY(!menu->mnFav1->isEnabled());
        // The pop-up is hidden, and the action is then triggered directly.
        menu->mnMain->hide();
        srv->limpiarComandos();
        menu->mnFav0->trigger();
        QCOMPARE(srv->comandos(), QStringList{QStringLiteral("Exec zevSetMenu @Opcion='A', @IdUsuario='cajero', @IdTabla=") + tabla});
        // The first menu is deleted, so the favourite can only reach the second menu by being
        // stored on the server.
        delete menu;

        frmMenu* otro = abrirMenu(QStringLiteral("cajero"));
        elegirGrupo(otro, QStringLiteral("FV"));
        QTreeWidgetItem* favorito = opcion(otro->lvOpciones, QStringLiteral("KM2"));
        QVERIFY(favorito);
        otro->lvOpciones->setCurrentItem(favorito);
        clic(otro->lvOpciones, favorito, Qt::RightButton);
        QVERIFY(!otro->mnFav0->isEnabled());
        QVERIFY(otro->mnFav1->isEnabled());
        otro->mnMain->hide();
        // Removal sends the favourite's own column 0 number, not the number shown in the group.
        const QString numeroFavorito = favorito->text(0);
        srv->limpiarComandos();
        otro->mnFav1->trigger();
        QCOMPARE(srv->comandos(), QStringList{QStringLiteral("Exec zevSetMenu @Opcion='B', @IdTabla=") + numeroFavorito});
        // The option disappears at once, and reloading "Favoritos" lists nothing either.
        QCOMPARE(otro->lvOpciones->cantidad(), 0);
        elegirGrupo(otro, QStringLiteral("FV"));
        QCOMPARE(otro->lvOpciones->cantidad(), 0);
    }

    void cerrarTerminaElPrograma()
    {
        DialogosPrueba dialogos;
        frmMenu* menu = abrirMenu(QStringLiteral("sys"));
        // Closing the menu ends the program and is counted as one termination.
        menu->close();
        QCOMPARE(dialogos.terminaciones(), 1);
    }
};

// QTEST_MAIN runs every private slot, with init before each one and cleanup after it.
QTEST_MAIN(TstMenu)
#include "tst_menu.moc"
