/*
 * Gathers the options of the receivable aging report and sends them to one of three outputs. The
 * constructor builds and lays out the controls, then loads the currency list and the full client
 * range in one database operation. Every action reads the screen afresh through Opciones(), and
 * the command, the balance kinds and the option text all come from that value. Types 1 and 2 print
 * through InformesCxC::InformeAntiguedad, or run the "E" command and save the hidden vsData grid
 * as a workbook. Type 3 runs the "A" command, copies a block out of the grid and opens it in the
 * spreadsheet application. The grid is cleared after each use.
 */
#include "reports/frmRep_Antiguedad.h"

#include "app/AppState.h"
#include "collections/ListasCobros.h"
#include "data/ComandoSql.h"
#include "data/DbGateway.h"
#include "data/Formato.h"
#include "data/Rutinas.h"
#include "kit/Constructores.h"
#include "kit/Consultas.h"
#include "kit/Dialogos.h"
#include "kit/Grilla.h"
#include "kit/Libros.h"
#include "kit/Operacion.h"
#include "kit/Pantallas.h"
#include "kit/RutinasPantalla.h"
#include "kit/Teclado.h"
#include "kit/zCommon.h"
#include "kit/zConsultas.h"
#include "layouts/InformesCxC.h"
#include "layouts/motor/Informe.h"
#include "layouts/vista/VistaPrevia.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Taken from InformesCxC, so the check in Imprimir and the fallback currency item use the same
// code as the report layer.
const QString frmRep_Antiguedad::TodasLasMonedas = InformesCxC::TodasLasMonedasAntiguedad;

namespace {

// Builds a combo box with the given items and selects the first one. tMoneda is created with no
// items and filled later, so the constructor selects its first item again after filling it.
QComboBox* ListaFija(QWidget* padre, const char* nombre, const QStringList& items)
{
    auto* lista = new QComboBox(padre);
    lista->setObjectName(QLatin1String(nombre));
    lista->addItems(items);
    lista->setCurrentIndex(0);
    return lista;
}

// The last amount column of the workbooks (column 0 being the grid's fixed one).
constexpr int UltimoMonto = 28;

} // namespace

frmRep_Antiguedad::frmRep_Antiguedad(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmRep_Antiguedad"));
    setWindowTitle(QStringLiteral("Reporte de Saldo por Antiguedad"));

    cInicial = Kit::Caja(this, "cInicial", 5);
    nInicial = Kit::Caja(this, "nInicial");
    cFinal = Kit::Caja(this, "cFinal", 5);
    nFinal = Kit::Caja(this, "nFinal");
    // The code boxes are capped at the width of six "W" characters plus 12 pixels. The name boxes
    // beside them are locked and take the rest of the row.
    const int anchoCodigo = fontMetrics().horizontalAdvance(QStringLiteral("WWWWWW")) + 12;
    for (QLineEdit* codigo : {cInicial, cFinal})
        codigo->setMaximumWidth(anchoCodigo);
    for (QLineEdit* nombre : {nInicial, nFinal}) {
        Kit::Bloquear(nombre, true);
        nombre->setMinimumWidth(280);
    }
    tFecha = SelectorFecha(this, "tFecha");
    chkSal = Kit::Casilla(this, "chkSal", QStringLiteral("Mostrar Saldo Vigente:"));
    chkSal->setProperty("tag", QStringLiteral("1"));
    chkApli = Kit::Casilla(this, "chkApli", QStringLiteral("Mostrar Saldos a Favor:"));
    chkApli->setProperty("tag", QStringLiteral("2"));
    tMoneda = ListaFija(this, "tMoneda", {});
    tMoneda->setMinimumContentsLength(22);
    chkJuridico = Kit::Casilla(this, "chkJuridico", QStringLiteral("Solo Cuenta en Jurídico:"));
    Interno = ListaFija(this, "Interno",
                        {QStringLiteral("1 - Todos"), QStringLiteral("2 - Solo Interno"), QStringLiteral("3 - Sin Interno")});
    d0 = Kit::Casilla(this, "d0", QStringLiteral("Vigente"));
    d30 = Kit::Casilla(this, "d30", QStringLiteral("De 1 a 30 Dias"));
    d60 = Kit::Casilla(this, "d60", QStringLiteral("De 31 a 60 Dias"));
    d90 = Kit::Casilla(this, "d90", QStringLiteral("De 61 a 90 Dias"));
    d120 = Kit::Casilla(this, "d120", QStringLiteral("De 91 en adelante"));
    TipoReporte = ListaFija(this, "TipoReporte",
                            {QStringLiteral("1 - General por Cliente"), QStringLiteral("2 - Agrupado por Vendedor"),
                             QStringLiteral("3 - Resumido por Cliente Solo Saldos")});
    // The work grid of the spreadsheet outputs: never seen.
    vsData = Kit::GrillaDeTrabajo(this, "vsData");
    cImprimir = Kit::Boton(this, "cImprimir", QStringLiteral("Imprimir"));
    cExcel = Kit::Boton(this, "cExcel", QStringLiteral("Excel"));
    cSalida = Kit::Boton(this, "cSalida", QStringLiteral("Salida"));

    // Top to bottom in the order the keyboard goes; the check boxes carry their caption on the
    // left, in line with the captions of the other fields.
    auto* campos = new QGridLayout;
    int fila = 0;
    // Puts a caption in column 0 of the current row without moving on; the field added after it
    // advances fila, so the caption and the field share a row.
    auto rotulo = [&](const QString& texto) { campos->addWidget(new QLabel(texto, this), fila, 0, Qt::AlignRight); };
    auto casilla = [&](QCheckBox* c) {
        // Right-to-left places the box after its caption, so the caption sits on the left. The
        // check box takes column 0 of its own row and advances fila.
        c->setLayoutDirection(Qt::RightToLeft);
        campos->addWidget(c, fila++, 0, Qt::AlignRight);
    };
    rotulo(QStringLiteral("Cliente Inicial:"));
    auto* inicial = new QHBoxLayout;
    inicial->addWidget(cInicial);
    inicial->addWidget(nInicial, 1);
    campos->addLayout(inicial, fila++, 1);
    rotulo(QStringLiteral("Cliente Final:"));
    auto* final_ = new QHBoxLayout;
    final_->addWidget(cFinal);
    final_->addWidget(nFinal, 1);
    campos->addLayout(final_, fila++, 1);
    rotulo(QStringLiteral("Fecha de Corte:"));
    campos->addWidget(tFecha, fila++, 1, Qt::AlignLeft);
    casilla(chkSal);
    casilla(chkApli);
    rotulo(QStringLiteral("Moneda:"));
    campos->addWidget(tMoneda, fila++, 1, Qt::AlignLeft);
    casilla(chkJuridico);
    rotulo(QStringLiteral("Cliente Interno:"));
    campos->addWidget(Interno, fila++, 1, Qt::AlignLeft);

    auto* antiguedad = new QGroupBox(QStringLiteral("MARQUE LA ANTIGUEDAD QUE DESEA VER"), this);
    antiguedad->setObjectName(QStringLiteral("fAntiguedad"));
    auto* edades = new QHBoxLayout(antiguedad);
    for (QCheckBox* c : {d0, d30, d60, d90, d120})
        edades->addWidget(c);
    edades->addStretch();
    // The age frame spans both columns of its row.
    campos->addWidget(antiguedad, fila++, 0, 1, 2);
    rotulo(QStringLiteral("Tipo de Reporte:"));
    campos->addWidget(TipoReporte, fila++, 1, Qt::AlignLeft);
    campos->setColumnStretch(1, 1);

    QHBoxLayout* botones = Kit::FilaDeBotones({cImprimir, cExcel, cSalida});
    auto* capa = new QVBoxLayout(this);
    capa->addLayout(campos);
    capa->addStretch();
    capa->addLayout(botones);

    // Tab (and Enter) from top to bottom, the age boxes in their frame included.
    const QList<QWidget*> orden{cInicial, cFinal, tFecha, chkSal, chkApli, tMoneda, chkJuridico, Interno, d0, d30, d60, d90,
                                d120, TipoReporte, cImprimir, cExcel, cSalida};
    // Links each control to the next, starting at index 1 so that every pair (i-1, i) is joined
    // once.
    for (int i = 1; i < orden.size(); ++i)
        QWidget::setTabOrder(orden[i - 1], orden[i]);
    ConvencionTeclado::instalar(this);
    Validacion::instalar(this)->sinValidar(cSalida);
    // Each code box opens the client lookup, and the lookup is told which code and name boxes are
    // its destinations.
    AlPedirConsulta(cInicial, [this] { pedirCliente(cInicial, nInicial); });
    AlPedirConsulta(cFinal, [this] { pedirCliente(cFinal, nFinal); });
    // A code typed or chosen anew leaves its name to the lookup.
    connect(cInicial, &QLineEdit::textChanged, nInicial, &QLineEdit::clear);
    connect(cFinal, &QLineEdit::textChanged, nFinal, &QLineEdit::clear);
    connect(cImprimir, &QPushButton::clicked, this, &frmRep_Antiguedad::Imprimir);
    connect(cExcel, &QPushButton::clicked, this, &frmRep_Antiguedad::Excel);
    connect(cSalida, &QPushButton::clicked, this, &QWidget::close);

    // The currencies (code right-aligned in five characters, "-", name), then all of them; and
    // the whole range of client codes.
    QStringList monedas;
    QPair<QString, QString> rango;
    // Both loads run inside one operation. If it fails, monedas stays empty and rango keeps two
    // empty strings, so the client boxes are left blank.
    DbGateway::Operacion([&] {
        monedas = InformesCxC::MonedasAntiguedad();
        rango = InformesCxC::RangoClientes();
    });
    // A failed load leaves every currency as the one item.
    if (monedas.isEmpty())
        monedas << TodasLasMonedas + QStringLiteral("-TODAS");
    tMoneda->addItems(monedas);
    tMoneda->setCurrentIndex(0);
    // The textChanged connections already exist here, so filling the codes also clears the name
    // boxes.
    cInicial->setText(rango.first);
    cFinal->setText(rango.second);
    tFecha->setDate(QDate::currentDate());
    // Every age and both balance kinds start ticked, while the juridical filter starts off.
    for (QCheckBox* c : {d0, d30, d60, d90, d120, chkSal, chkApli})
        c->setChecked(true);
    chkJuridico->setChecked(false);

    // The work starts at the first client of the range.
    cInicial->setFocus();
    adjustSize();
    Centrar(this);
}

// The lookup's parameters are written to the shared AppState before zConsultas opens: the lookup
// type, this form as the caller, the mode, and the two boxes as destinations.
void frmRep_Antiguedad::pedirCliente(QLineEdit* codigo, QLineEdit* nombre)
{
    AppState& app = App();
    app.ConsultaTipo = 9;
    app.FormaLlamadora = this;
    app.ConsultaModo = QStringLiteral("TXT");
    app.DestinoCodigo = codigo;
    app.DestinoNombre = nombre;
    AbrirConsulta(QStringLiteral("zConsultas"));
}

// The report type is the first character of the chosen item, so "2 - Agrupado por Vendedor" gives
// '2'. Empty text gives a null QChar, which matches no branch in Imprimir or Excel, so nothing
// happens.
QChar frmRep_Antiguedad::tipo() const
{
    const QString t = TipoReporte->currentText();
    return t.isEmpty() ? QChar() : t.front();
}

InformesCxC::OpcionesAntiguedad frmRep_Antiguedad::Opciones() const
{
    InformesCxC::OpcionesAntiguedad o;
    o.corte = tFecha->date();
    o.clienteInicial = cInicial->text();
    o.clienteFinal = cFinal->text();
    o.moneda = Moneda();
    o.textoMoneda = tMoneda->currentText();
    o.saldoVigente = chkSal->isChecked();
    o.saldosAFavor = chkApli->isChecked();
    o.juridico = chkJuridico->isChecked();
    o.d0 = d0->isChecked();
    o.d30 = d30->isChecked();
    o.d60 = d60->isChecked();
    o.d90 = d90->isChecked();
    o.d120 = d120->isChecked();
    // The leading digit of the item: "3 - Resumido por Cliente Solo Saldos" gives 3. Interno works
    // the same way and gives 1 to 3.
    o.tipo = TipoReporte->currentText().left(1).toInt();
    o.interno = Interno->currentText().left(1).toInt();
    return o;
}

// Saldos, Comando and TextoOpciones each rebuild Opciones from the widgets at the moment of the
// call.
int frmRep_Antiguedad::Saldos() const { return Opciones().saldos(); }

// Keeps the first five characters and trims them. For an item such as "   12-NAME", that is "
// 12", which becomes "12".
QString frmRep_Antiguedad::Moneda() const { return tMoneda->currentText().left(5).trimmed(); }

QString frmRep_Antiguedad::Comando(const QString& exporta) const { return Opciones().comando(exporta); }

QString frmRep_Antiguedad::TextoOpciones() const { return Opciones().textoOpciones(); }

bool frmRep_Antiguedad::haySaldos()
{
    if (Saldos() != 0)
        return true;
    // The box offers Ok and Cancelar, but either answer gives false.
    Dialogos().mensaje(this, QStringLiteral("IMPRESION"), QStringLiteral("DEBE SELECIONAR AL MENOS UN TIPO DE REPORTE"),
                       ServicioDialogos::Icono::Informacion, ServicioDialogos::Ok | ServicioDialogos::Cancelar);
    return false;
}

void frmRep_Antiguedad::Imprimir()
{
    const QChar t = tipo();
    // Only types 1 and 2 print; type 3, or no type, returns without a message.
    if (t != QLatin1Char('1') && t != QLatin1Char('2'))
        return;
    if (!haySaldos())
        return;
    // Choosing every currency is refused when printing, since it is accepted only by the Excel
    // outputs.
    if (Moneda() == TodasLasMonedas) {
        MensajeError(QStringLiteral("Multimoneda solo para exportar a excel"));
        return;
    }
    // The server's date for the headings; a failure has been shown and nothing is printed.
    const QDateTime ahora = FechaServidor();
    if (!ahora.isValid())
        return;
    const InformesCxC::Encabezado encabezado = EncabezadoDeLaSesion(ahora);
    std::shared_ptr<Motor::Informe> informe = InformesCxC::InformeAntiguedad(Opciones(), encabezado);
    // A failed command has been shown in the "Error" box and no preview opens.
    Motor::MostrarInforme(informe);
}

void frmRep_Antiguedad::Excel()
{
    const QChar t = tipo();
    if (t == QLatin1Char('1') || t == QLatin1Char('2'))
        exportarGrilla();
    else if (t == QLatin1Char('3'))
        abrirResumen();
}

void frmRep_Antiguedad::exportarGrilla()
{
    // The whole form is disabled so the action cannot start twice; each return path below enables
    // it again.
    setEnabled(false);
    if (!haySaldos()) {
        setEnabled(true);
        return;
    }
    const QString comando = Comando(QStringLiteral("E"));
    QSharedPointer<const TablaDatos> datos;
    {
        // The RelojArena exists only inside this block, around the query.
        RelojArena reloj;
        DbGateway::Operacion([&] { datos = DbGateway::Ejecutar(comando).compartir(); });
    }
    // A failure has been shown; no file is asked for or written.
    if (!datos) {
        setEnabled(true);
        return;
    }
    // The formats are sized for the larger of the grid's current column count and the data's
    // column count plus one for the fixed column 0. For example, 20 data columns and a 10-column
    // grid give 21.
    const InformesCxC::FormaLibro forma = InformesCxC::FormaLibroAntiguedad(std::max(vsData->columnas(), int(datos->columnas.size()) + 1));
    for (auto c = forma.formatos.cbegin(); c != forma.formatos.cend(); ++c)
        vsData->setFormatoColumna(c.key(), c.value());
    // The column formats are applied first, then the data is bound.
    vsData->vincular(*datos);

    const QString ruta = PedirArchivoLibro(this, QStringLiteral("Saldo por Antiguedad"));
    QString error;
    if (ruta.isEmpty())
        error = QStringLiteral("Descarga cancelada: no se eligio ningun archivo");
    else
        vsData->guardarLibro(ruta, &error);
    // The grid is emptied whether the file was saved, the dialog was cancelled or saving failed,
    // and before any message appears.
    vsData->limpiar();
    setEnabled(true);
    if (!error.isEmpty()) {
        MensajeError(error);
        return;
    }
    MensajeInfo(QStringLiteral("Archivo exportado exitosamente"));
}

void frmRep_Antiguedad::abrirResumen()
{
    if (!haySaldos())
        return;
    const QString comando = Comando(QStringLiteral("A"));
    QSharedPointer<const TablaDatos> datos;
    // Unlike exportarGrilla, the balance check runs before the form is disabled, so it needs no
    // re-enable on that path.
    setEnabled(false);
    {
        RelojArena reloj;
        DbGateway::Operacion([&] { datos = DbGateway::Ejecutar(comando).compartir(); });
    }
    if (!datos) {
        setEnabled(true);
        return;
    }
    // Clears the format of every column up to UltimoMonto, or further if the grid is wider, so
    // formats left by a workbook export do not carry into the summary.
    for (int c = 0; c < std::max(vsData->columnas(), UltimoMonto + 1); ++c)
        vsData->setFormatoColumna(c, QString());
    vsData->vincular(*datos);
    // The block from the header row, column 1, to the last cell: the fixed column left out. A
    // failure to write or open it has been shown.
    const TablaHoja bloque =
        TablaDeTexto(vsData->copiarBloque(0, 1, vsData->filas() - 1, std::max(1, vsData->columnas() - 1)));
    vsData->limpiar();
    setEnabled(true);
    // The block was copied before limpiar, so it keeps the data after the grid is emptied.
    AbrirEnHojaCalculo(bloque, nullptr, QStringLiteral("Saldo por Antiguedad"));
}
