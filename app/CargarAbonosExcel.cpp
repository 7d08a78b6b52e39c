// The bulk load of receipt applications from a workbook: from row 2 down to the first row whose
// column 1 is empty, each row applies an amount of a receipt to a document, sent on its own
// connection. A refused row is reported and the load goes on.

#include "kit/Operacion.h"
#include "kit/RutinasPantalla.h"
#include "app/frmMenu.h"

#include "data/DbGateway.h"
#include "kit/Dialogos.h"
#include "data/HojaLectura.h"
#include "kit/Pantallas.h"
#include "data/Respuestas.h"
#include "data/Rutinas.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The window that tells how the load goes: the row being sent and the rows applied and refused.
class AvanceCarga : public QWidget {
public:
    // CustomizeWindowHint with only WindowTitleHint keeps the title bar but drops the close,
    // minimize and maximize buttons, so Detener is the only way for the operator to stop the load.
    AvanceCarga() : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint)
    {
        setObjectName(QStringLiteral("AvanceCarga"));
        setWindowTitle(QStringLiteral("Carga de Abonos"));
        archivo = new QLabel(this);
        fila = new QLabel(this);
        fila->setObjectName(QStringLiteral("lFila"));
        conteo = new QLabel(this);
        conteo->setObjectName(QStringLiteral("lConteo"));
        barra = new QProgressBar(this);
        // A range of 0 to 0 turns the bar into a busy indicator, because the number of rows is not
        // known before the blank cell is reached.
        barra->setRange(0, 0);
        detener = new QPushButton(QStringLiteral("Detener"), this);
        detener->setObjectName(QStringLiteral("btDetener"));
        auto* capa = new QVBoxLayout(this);
        capa->addWidget(archivo);
        capa->addWidget(fila);
        capa->addWidget(conteo);
        capa->addWidget(barra);
        capa->addWidget(detener, 0, Qt::AlignRight);
        // The click only raises a flag. The loop sees it at its next row, after processEvents has
        // delivered the click.
        connect(detener, &QPushButton::clicked, this, [this] { detenida = true; });
        setFixedWidth(420);
    }
    // f is the row about to be sent. The counts are the totals so far.
    void mostrar(int f, int aplicadas, int rechazadas)
    {
        fila->setText(QStringLiteral("Enviando la fila %1").arg(f));
        conteo->setText(QStringLiteral("Aplicadas: %1    Rechazadas: %2").arg(aplicadas).arg(rechazadas));
    }
    QLabel* archivo;
    QLabel* fila;
    QLabel* conteo;
    QProgressBar* barra;
    QPushButton* detener;
    bool detenida = false;
};

// Every ending message, whether an error, a stop or a finish, appends these two counts.
QString resumen(int aplicadas, int rechazadas)
{
    return QStringLiteral("Filas aplicadas: %1\nFilas rechazadas: %2").arg(aplicadas).arg(rechazadas);
}

} // namespace

void frmMenu::CargarAbonosExcel()
{
    // The notice comes before the file dialog and does not wait on any choice; Ok is its only
    // button.
    Dialogos().mensaje(this, QStringLiteral("Info"),
                       QStringLiteral("El archivo de Excel debe contener la informacion en la hoja 1\n"
                                      "Debe de cumplir con los requerimientos indicados \n"
                                      "en cuanto el sistema encuentre una celda en blanco se detendra\n"),
                       ServicioDialogos::Icono::Informacion, ServicioDialogos::Ok);

    // processEvents runs inside the loop, so the menu can be destroyed during the load. QPointer
    // then becomes empty, and reanudarMenu does nothing instead of touching a dead widget.
    QPointer<frmMenu> menu = this;
    auto reanudarMenu = [menu] {
        if (!menu)
            return;
        menu->setEnabled(true);
        menu->show();
        menu->activateWindow();
    };

    const QString ruta = Dialogos().abrirArchivo(this, QStringLiteral("Carga de Abonos"),
                                                 QStringLiteral("Excel Workbook (*.xlsx)"), QString());
    // A cancelled dialog gives an empty path. The menu is restored before the error is shown.
    if (ruta.isEmpty()) {
        reanudarMenu();
        MensajeError(QStringLiteral("Carga cancelada: no se eligio ningun archivo"));
        return;
    }

    int aplicadas = 0;
    int rechazadas = 0;
    // Row 1 is taken as a header, so data starts at row 2. fila is declared outside the try so
    // that the ending messages can report where the load stopped.
    int fila = 2;
    std::unique_ptr<AvanceCarga> avance;
    try {
        // Opening the workbook comes before the menu is disabled. A workbook that fails to open
        // goes straight to the ErrorHoja handler, with both counts at 0.
        LibroXlsx libro(ruta);
        setEnabled(false);
        RelojArena reloj;
        avance = std::make_unique<AvanceCarga>();
        avance->archivo->setText(QStringLiteral("Archivo: ") + ruta);
        avance->mostrar(fila, 0, 0);
        avance->show();
        QElapsedTimer pintado;
        pintado.start();
        // The loop stops at row 100000 at most. If it runs that far, fila ends at 100001, which
        // selects the "Carga Finalizada" message below.
        for (; fila <= 100000; ++fila) {
            const QString transaccion = libro.texto(fila, 1);
            // A blank column 1 ends the load normally. The stop flag is checked at the same point,
            // before the row is read.
            if (transaccion.isEmpty() || avance->detenida)
                break;
            const qint64 numero = libro.entero(fila, 2);
            const QString documento = libro.texto(fila, 3);
            const qint64 numeroDocumento = libro.entero(fila, 4);
            const double monto = libro.real(fila, 5);
            // Each cell goes through Sql::Texto or Sql::Numero according to its column's type.
            // Column 1 is the transaction, 2 the receipt number, 3 the document, 4 the document
            // number and 5 the amount.
            const QString comando = QStringLiteral("Exec zevSetCobrosRecibos @Opcion='09'") +
                                    QStringLiteral(",@Cxc_Transaccion=") + Sql::Texto(transaccion) +
                                    QStringLiteral(",@Numero=") + Sql::Numero(numero) +
                                    QStringLiteral(",@CCAbo=") + Sql::Texto(documento) +
                                    QStringLiteral(",@NumAbo=") + Sql::Numero(numeroDocumento) +
                                    QStringLiteral(",@Valor=") + Sql::Numero(monto);
            // Every row opens and closes its own connection. A connection that cannot be opened
            // ends the whole load with an ErrorBD that names the row; rows already applied stay
            // applied.
            if (!DbGateway::AbrirConexion())
                throw ErrorBD(QStringLiteral("No se pudo conectar con la base de datos en la fila %1").arg(fila));
            QString rechazo;
            // The inner catch closes the connection whatever Ejecutar or TextoRechazo throws, then
            // rethrows. An ErrorBD reaches the handler below; any other type leaves this method.
            try {
                rechazo = TextoRechazo(DbGateway::Ejecutar(comando));
            } catch (...) {
                DbGateway::CerrarConexion();
                throw;
            }
            DbGateway::CerrarConexion();
            // An empty rejection text means the row was applied. Otherwise the rejection is shown
            // at once and the loop goes on to the next row.
            if (rechazo.isEmpty()) {
                ++aplicadas;
            } else {
                ++rechazadas;
                MensajeError(rechazo);
            }
            // Repainting now and then keeps the window alive without slowing the load.
            if (pintado.elapsed() >= 100) {
                // Shows fila + 1, the next row to be sent. Refreshes happen at most once per 100
                // ms, so a fast load repaints only every so many rows.
                avance->mostrar(fila + 1, aplicadas, rechazadas);
                // This is also the only place where the Detener click is delivered during the
                // load.
                QApplication::processEvents();
                pintado.restart();
            }
        }
    } catch (const ErrorHoja& e) {
        // The progress window is destroyed and the menu restored before the error appears. The
        // message carries the counts reached before the failure.
        avance.reset();
        reanudarMenu();
        MensajeError(e.texto() + QStringLiteral("\n") + resumen(aplicadas, rechazadas));
        return;
    } catch (const ErrorBD& e) {
        avance.reset();
        reanudarMenu();
        MensajeError(e.texto() + QStringLiteral("\n") + resumen(aplicadas, rechazadas));
        return;
    }
    // avance is always set once the loop has run. The null check covers the path where it was
    // never created.
    const bool detenida = avance && avance->detenida;
    avance.reset();
    reanudarMenu();
    // The ending depends on how the loop stopped: stopped by the operator, row limit reached
    // (titled with TituloAplicacion), or blank cell found.
    if (detenida) {
        Dialogos().mensaje(this, QStringLiteral("Info"), QStringLiteral("Carga detenida en la fila %1\n").arg(fila) +
                           resumen(aplicadas, rechazadas), ServicioDialogos::Icono::Informacion, ServicioDialogos::Ok);
    } else if (fila > 100000) {
        Dialogos().mensaje(this, TituloAplicacion(), QStringLiteral("Carga Finalizada\n") + resumen(aplicadas, rechazadas),
                           ServicioDialogos::Icono::Informacion, ServicioDialogos::Ok);
    } else {
        Dialogos().mensaje(this, QStringLiteral("Info"), QStringLiteral("Carga finalizada\n") + resumen(aplicadas, rechazadas),
                           ServicioDialogos::Icono::Informacion, ServicioDialogos::Ok);
    }
}
