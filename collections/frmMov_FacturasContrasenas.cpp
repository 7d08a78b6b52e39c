/*
 * Lists receivable invoices in a grid and stores each counter-receipt number or payment date as
 * soon as the operator edits it. Tool bar keys F, X and S open the filter dialog, save a workbook
 * or close the window. The dialog is created once, tracked through the QPointer filtro_, and it
 * calls Cargar with the command it built. Cargar reads the rows into a scratch grid, swaps them in
 * only on success and keeps the command in the hidden label gSql for GetData. The grid's
 * before-edit hook records the old text in anterior_. The after-edit hook defers alEditar, which
 * validates, sends option 3 or 4, and writes back either the new stored value or the old text.
 */
#include "collections/frmMov_FacturasContrasenas.h"

#include "app/AppState.h"
#include "collections/frmMov_FacturasContraFiltro.h"
#include "data/ComandoSql.h"
#include "data/DbGateway.h"
#include "data/Formato.h"
#include "data/Rutinas.h"
#include "kit/Constructores.h"
#include "kit/Controles.h"
#include "kit/Grilla.h"
#include "kit/Libros.h"
#include "kit/Operacion.h"
#include "kit/Pantallas.h"
#include "kit/RutinasPantalla.h"

#include <QCloseEvent>
#include <QLabel>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The same format strings serve both the column display and the loader's fields, so a reload shows
// the values exactly as the editor does.
const QString FormatoFecha = QStringLiteral("DD-MM-YYYY");
const QString FormatoMonto = QStringLiteral("#,###.##");

// The payment date is typed in a day-month-year mask; an empty mask gives an empty cell.
class EditorFechaPago : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* padre, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* editor = new FechaMascara(padre);
        editor->setObjectName(QStringLiteral("FechaPago"));
        // Any text ends the edit, a half-typed date too: what is not a date empties the cell.
        editor->setInputMask(QStringLiteral("00-00-0000;_"));
        editor->setFrame(false);
        return editor;
    }
    void setEditorData(QWidget* editor, const QModelIndex& indice) const override
    {
        auto* fecha = static_cast<FechaMascara*>(editor);
        // The cell's edit text is loaded as digits through setDigitos, and the cursor starts at
        // the beginning of the mask.
        fecha->setDigitos(indice.data(Qt::EditRole).toString());
        fecha->setCursorPosition(0);
    }
    void setModelData(QWidget* editor, QAbstractItemModel* modelo, const QModelIndex& indice) const override
    {
        auto* fecha = static_cast<FechaMascara*>(editor);
        // An untouched mask stores an empty string. Anything else stores the masked text as typed,
        // which alEditar then parses and, if it is not a date, clears.
        modelo->setData(indice, fecha->vacia() ? QString() : fecha->textoMascara(), Qt::EditRole);
    }
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& opcion, const QModelIndex&) const override
    {
        // When the cell is narrower than the editor's minimum width, the editor is widened by the
        // difference; for example, a 60-pixel cell with a 90-pixel minimum gains 30. The editor is
        // never made narrower.
        editor->setGeometry(opcion.rect.adjusted(0, 0, qMax(0, editor->minimumWidth() - opcion.rect.width()), 0));
    }
};

// The commands of an invoice's counter-receipt.
ComandoSql ComandoContrasena(const char* opcion)
{
    // The option is appended as given; for example, "3" gives "Exec zevGetCCFacturas @Opcion=3",
    // and later parameters follow with ", ".
    return ComandoSql(QStringLiteral("Exec zevGetCCFacturas @Opcion=") + QLatin1String(opcion), QStringLiteral(", "));
}

} // namespace

frmMov_FacturasContrasenas::frmMov_FacturasContrasenas(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmMov_FacturasContrasenas"));
    setWindowTitle(QStringLiteral("Facturas y Contraseñas"));
    // The list starts out with no dialog. The filter's own constructor sets the flag again when
    // the dialog is first created.
    App().FiltroFacturasAbierto = false;

    Toolbar1 = new BarraHerramientas(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->agregarBoton(QStringLiteral("F"), QStringLiteral("Filtrar"), QStringLiteral("Aplicar Filtro"));
    Toolbar1->agregarBoton(QStringLiteral("X"), QStringLiteral("Descargar"), QStringLiteral("Descargar Excel"));
    Toolbar1->agregarBoton(QStringLiteral("S"), QStringLiteral("Salir"), QStringLiteral("Regresar al Menu Principal"));
    connect(Toolbar1, &BarraHerramientas::botonPulsado, this, &frmMov_FacturasContrasenas::Boton);

    // The Col values start at 1, while the title list holds 14 entries, one for each Col value
    // from Serie to Vendedor.
    vsData = Kit::NuevaGrilla(this, "vsData",
                              {QStringLiteral("Serie"), QStringLiteral("Numero"), QStringLiteral("Fel Serie"), QStringLiteral("Fel Numero"),
                               QStringLiteral("Moneda"), QStringLiteral("Fecha"), QStringLiteral("Vence"), QStringLiteral("Cliente"),
                               QStringLiteral("Valor"), QStringLiteral("Abonos"), QStringLiteral("Saldo"), QStringLiteral("Contraseña"),
                               QStringLiteral("Fecha Pago"), QStringLiteral("Vendedor")},
                              {}, {Col::Valor, Col::Abonos, Col::Saldo});
    vsData->setFormatoColumna(Col::Fecha, FormatoFecha);
    vsData->setFormatoColumna(Col::Vence, FormatoFecha);
    vsData->setFormatoColumna(Col::Valor, FormatoMonto);
    vsData->setFormatoColumna(Col::Abonos, FormatoMonto);
    vsData->setFormatoColumna(Col::Saldo, FormatoMonto);
    vsData->setFormatoColumna(Col::FechaPago, FormatoFecha);
    // The delegate's parent is the grid, so it is deleted along with the grid.
    vsData->setItemDelegateForColumn(Col::FechaPago, new EditorFechaPago(vsData));
    // Only the counter-receipt and its payment date are typed; each edit is stored at once.
    vsData->setColumnasEditables({Col::Contrasena, Col::FechaPago});
    // Returning false refuses the edit. For the two editable columns, the text before the edit is
    // remembered for alEditar.
    vsData->setAntesDeEditar([this](int fila, int columna) {
        if (columna != Col::Contrasena && columna != Col::FechaPago)
            return false;
        anterior_ = vsData->texto(fila, columna);
        return true;
    });
    vsData->setDespuesDeEditar([this](int fila, int columna) {
        // The edit ends inside the grid's own handling (a message box there would end it twice):
        // act right after it.
        QTimer::singleShot(0, this, [this, fila, columna, anterior = anterior_] { alEditar(fila, columna, anterior); });
    });
    vsData->ajustarColumnas();

    gSql = Kit::Etiqueta(this, "gSql");
    gSql->setVisible(false);

    // The grid fills the window whatever its size.
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(4, 4, 4, 4);
    capa->addWidget(Toolbar1);
    capa->addWidget(vsData, 1);
    resize(1100, 600);
    // resize sets the size the window returns to when it leaves the maximized state.
    setWindowState(Qt::WindowMaximized);
}

// The filter is a separate top-level window with no parent, so it must be deleted explicitly. When
// it is already gone, the QPointer yields null and the delete does nothing.
frmMov_FacturasContrasenas::~frmMov_FacturasContrasenas() { delete filtro_.data(); }

void frmMov_FacturasContrasenas::Boton(const QString& clave)
{
    if (clave == QLatin1String("F"))
        filtrar();
    else if (clave == QLatin1String("X"))
        descargar();
    else if (clave == QLatin1String("S"))
        close();
}

void frmMov_FacturasContrasenas::filtrar()
{
    // The dialog is created only once. Later presses reuse it with the values it still holds.
    if (!filtro_)
        filtro_ = new frmMov_FacturasContraFiltro(this);
    // The list is disabled while the filter is up. The dialog stays usable because it is a window
    // of its own and not a child of the list.
    setEnabled(false);
    Centrar(filtro_, this);
    filtro_->show();
    filtro_->activateWindow();
    filtro_->raise();
    filtro_->fInicial->setFocus();
}

void frmMov_FacturasContrasenas::GetData()
{
    // With no command stored yet, there is nothing to rerun, so the grid is simply emptied.
    if (gSql->text().isEmpty()) {
        vsData->limpiar();
        return;
    }
    Cargar(gSql->text());
}

bool frmMov_FacturasContrasenas::Cargar(const QString& comando)
{
    // Each field pairs a grid column with the name of a column in the result. Dates and amounts
    // also carry the display format.
    const QList<CampoGrilla> campos{
        Campo::Texto(Col::Serie, "CXC_Transaccion"), Campo::Texto(Col::Numero, "Numero"), Campo::Texto(Col::FelSerie, "FelSerie"),
        Campo::Texto(Col::FelNumero, "FelNumero"), Campo::Texto(Col::Moneda, "Moneda"),
        Campo::Valor(Col::Fecha, "Fecha", FormatoFecha), Campo::Valor(Col::Vence, "Vence", FormatoFecha),
        Campo::Texto(Col::Cliente, "Cliente"), Campo::Numero(Col::Valor, "Valor", FormatoMonto),
        Campo::Numero(Col::Abonos, "Abono", FormatoMonto), Campo::Numero(Col::Saldo, "Saldo", FormatoMonto),
        Campo::Texto(Col::Contrasena, "Contrasena"), Campo::Valor(Col::FechaPago, "Fecha_Contrasena", FormatoFecha),
        Campo::Texto(Col::Vendedor, "Vendedor")};
    // The rows are read aside: a command that fails leaves the list as it was.
    Grilla leida;
    leida.setColumnas(vsData->columnas());
    // Any failure inside the operation makes this return false, leaving vsData and gSql untouched.
    if (!DbGateway::Operacion([&] {
            Resultado r = DbGateway::Ejecutar(comando);
            AgregarFilas(&leida, r, campos);
        }))
        return false;
    const ModeloGrilla* origen = leida.modelo();
    // The scratch grid's cells are copied row by row into one block, and that block then replaces
    // the whole model in a single call.
    QVector<QVector<ModeloGrilla::Celda>> filas;
    filas.reserve(origen->rowCount());
    for (int f = 0; f < origen->rowCount(); ++f) {
        QVector<ModeloGrilla::Celda> celdas(origen->columnCount());
        for (int c = 0; c < origen->columnCount(); ++c)
            celdas[c] = origen->celda(f, c);
        filas.append(std::move(celdas));
    }
    vsData->modelo()->reemplazarTodo(std::move(filas));
    // The command is kept only after a successful load, so GetData reruns the last filter that
    // worked.
    gSql->setText(comando);
    vsData->ajustarColumnas();
    return true;
}

void frmMov_FacturasContrasenas::alEditar(int fila, int columna, const QString& anterior)
{
    // The deferred call first checks that the row is still in range. Rows below 1 are ignored.
    if (fila < 1 || fila >= vsData->filas())
        return;
    const QString texto = vsData->texto(fila, columna);
    const QString numero = vsData->texto(fila, Col::Numero);
    // An edit that changes nothing stores nothing.
    if (texto == anterior)
        return;
    // An invoice number that is not made only of digits cannot be sent through digitos, so the
    // cell is reverted and nothing is stored.
    if (!Sql::EsDigitos(numero)) {
        vsData->setTexto(fila, columna, anterior);
        return;
    }
    // Option 3 stores the counter-receipt number and option 4 stores the payment date.
    ComandoSql comando = ComandoContrasena(columna == Col::Contrasena ? "3" : "4");
    QString mostrar;
    if (columna == Col::Contrasena) {
        const double numero = ValorNumerico(texto);
        // A counter-receipt value of zero is not sent. The cell is set to "0" instead.
        if (numero == 0) {
            vsData->setTexto(fila, columna, QStringLiteral("0"));
            return;
        }
        comando.numero("Contra", numero);
        mostrar = NumeroPlano(numero);
    } else {
        // A date that cannot be parsed empties the cell without calling the server.
        const QDate fecha = FechaDeTexto(texto);
        if (!fecha.isValid()) {
            vsData->setTexto(fila, columna, QString());
            return;
        }
        comando.fecha("fContra", fecha);
        mostrar = Formato(fecha, FormatoFecha);
    }
    // Both options also carry the current user and the invoice's series, plus its number written
    // digit for digit.
    comando.texto("IdUsuario", App().UsuarioActual)
        .texto("ccTran", vsData->texto(fila, Col::Serie))
        .digitos("Numero", numero);
    // A refusal or a failure has been shown: the cell shows what is stored.
    vsData->setTexto(fila, columna, DbGateway::Guardar(comando) ? mostrar : anterior);
}

void frmMov_FacturasContrasenas::descargar()
{
    // An empty path, the result when no file is chosen, ends the download with a message.
    const QString ruta = PedirArchivoLibro(this, QStringLiteral("Facturas"));
    if (ruta.isEmpty()) {
        MensajeError(QStringLiteral("Descarga cancelada: no se eligio ningun archivo"));
        return;
    }
    QString error;
    if (!vsData->guardarLibro(ruta, &error)) {
        MensajeError(error);
        return;
    }
    MensajeInfo(QStringLiteral("Documento Generado"));
}

void frmMov_FacturasContrasenas::closeEvent(QCloseEvent* evento)
{
    // The filter dialog goes with the list.
    if (App().FiltroFacturasAbierto || filtro_) {
        delete filtro_.data();
        App().FiltroFacturasAbierto = false;
    }
    evento->accept();
}

// This returns null when the dialog was never loaded or has already been deleted.
frmMov_FacturasContraFiltro* frmMov_FacturasContrasenas::filtro() const { return filtro_.data(); }
