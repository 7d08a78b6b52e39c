/*
 * Builds a form where a transaction type is chosen and a document number typed. Buscar asks the
 * server for that document and fills the read-only labels, and only a successful lookup enables
 * "Revertir". Revertir asks for a Yes/No confirmation that defaults to No, then sends the
 * transaction, the number and the current user to the server and shows its error or its success.
 * Any new choice of transaction and any edit of the number clear the labels and disable "Revertir"
 * again, so a reversal is offered only for the pair whose data are on screen.
 */
#include "receipts/frmMov_CxCReversiones.h"

#include "app/AppState.h"
#include "data/DbGateway.h"
#include "data/Formato.h"
#include "kit/ComboMultiple.h"
#include "kit/Constructores.h"
#include "kit/Dialogos.h"
#include "kit/Listas.h"
#include "kit/Operacion.h"
#include "kit/Pantallas.h"
#include "kit/RutinasPantalla.h"
#include "kit/Teclado.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

frmMov_CxCReversiones::frmMov_CxCReversiones(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmMov_CxCReversiones"));
    setWindowTitle(QStringLiteral("Reversion de Movimientos"));
    CCTran = Kit::Lista(this, "CCTran");
    CCTran->setMinimumContentsLength(28);
    Numero = Kit::Caja(this, "Numero", 20);
    // Only whole numbers can be typed here; Buscar and Revertir still check the text themselves
    // before using it.
    FiltroTeclas::instalar(Numero, FiltroTeclas::Tipo::Enteros);
    btBuscar = Kit::Boton(this, "btBuscar", QString());
    btBuscar->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    btBuscar->setToolTip(QStringLiteral("Buscar documento"));
    Cliente = Kit::Etiqueta(this, "Cliente");
    Fecha = Kit::Etiqueta(this, "Fecha");
    Moneda = Kit::Etiqueta(this, "Moneda");
    Valor = Kit::Etiqueta(this, "Valor");
    Saldo = Kit::Etiqueta(this, "Saldo");
    Usuario = Kit::Etiqueta(this, "Usuario");
    FechaOp = Kit::Etiqueta(this, "FechaOp");
    btRevertir = Kit::Boton(this, "btRevertir", QStringLiteral("Revertir"));
    btRegresar = Kit::Boton(this, "btRegresar", QStringLiteral("Salir"));

    auto* numero = new QHBoxLayout;
    numero->addWidget(Numero);
    numero->addWidget(btBuscar);
    numero->addStretch();
    auto* formulario = new QFormLayout;
    formulario->setLabelAlignment(Qt::AlignRight);
    formulario->addRow(QStringLiteral("Transacción:"), CCTran);
    formulario->addRow(QStringLiteral("Numero:"), numero);
    formulario->addRow(QStringLiteral("Cliente:"), Cliente);
    formulario->addRow(QStringLiteral("Fecha:"), Fecha);
    formulario->addRow(QStringLiteral("Moneda:"), Moneda);
    formulario->addRow(QStringLiteral("Valor:"), Valor);
    formulario->addRow(QStringLiteral("Saldo:"), Saldo);
    formulario->addRow(QStringLiteral("Usuario:"), Usuario);
    formulario->addRow(QStringLiteral("Fecha Op.:"), FechaOp);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(btRevertir);
    botones->addWidget(btRegresar);
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(18, 18, 18, 14);
    capa->addLayout(formulario);
    capa->addLayout(botones);
    ConvencionTeclado::instalar(this);

    // Changing either key of the lookup drops the shown document, so "Revertir" never acts on a
    // pair other than the one just found.
    connect(CCTran, &ComboMultiple::elegido, this, &frmMov_CxCReversiones::LimpiarDatos);
    connect(Numero, &QLineEdit::textChanged, this, &frmMov_CxCReversiones::LimpiarDatos);
    connect(btBuscar, &QPushButton::clicked, this, &frmMov_CxCReversiones::Buscar);
    connect(btRevertir, &QPushButton::clicked, this, &frmMov_CxCReversiones::Revertir);
    connect(btRegresar, &QPushButton::clicked, this, &QWidget::close);

    // The form starts empty with "Revertir" disabled, before the list is filled.
    LimpiarDatos();
    // The transaction list is read for the current user, quoted through Sql::Texto; Buscar and
    // Revertir read the choice back through CCTran->tag().
    LlenarCombo(CCTran, QStringLiteral("Llave"), QStringLiteral("Codigo"),
                QStringLiteral("Exec zevGetCobrosTransaccionesCxC @IdUsuario=") + Sql::Texto(App().UsuarioActual) +
                    QStringLiteral(", @Opcion='05'"));
    setFixedWidth(520);
    Centrar(this);
}

void frmMov_CxCReversiones::LimpiarDatos()
{
    // All seven labels filled by Buscar are cleared, and "Revertir" is disabled with them.
    for (QLabel* l : {Cliente, Fecha, Moneda, Valor, Saldo, Usuario, FechaOp})
        l->clear();
    btRevertir->setEnabled(false);
}

void frmMov_CxCReversiones::Buscar()
{
    // An empty tag means no transaction has been chosen yet.
    if (CCTran->tag().isEmpty()) {
        MensajeError(QStringLiteral("Debe seleccionar una transaccion"));
        return;
    }
    // The number's value: leading zeros dropped; none, 0 or one beyond 64 bits is no number.
    bool esNumero = false;
    const qint64 numero = Numero->text().trimmed().toLongLong(&esNumero);
    if (!esNumero || numero <= 0) {
        MensajeError(QStringLiteral("Debe ingresar un numero válido"));
        return;
    }
    // The transaction goes in quoted and the number as a literal, e.g. tag "NC" with " 0042 "
    // typed sends @Numero from 42.
    const QString comando = QStringLiteral("Exec zevGetCxCReversiones @Opcion='01', @CxCTransaccion=") + Sql::Texto(CCTran->tag()) +
                            QStringLiteral(", @Numero=") + Sql::Numero(numero);
    QString error;
    QVariantList datos;
    // When the operation reports failure the method returns with the labels untouched; inside, the
    // seven columns are read only when the result's "Error" column is empty.
    if (!DbGateway::Operacion([&] {
            const Resultado r = DbGateway::Ejecutar(comando);
            error = r.textoONulo(QStringLiteral("Error"));
            if (error.isEmpty())
                for (const char* columna : {"Cliente", "Fecha", "Moneda", "Valor", "Saldo", "Usuario", "Fecha_Ingreso"})
                    datos << r.valor(QString::fromLatin1(columna));
        }))
        return;
    // A server error is shown as it came; the labels stay empty and "Revertir" stays disabled.
    if (!error.isEmpty()) {
        MensajeError(error);
        return;
    }
    // The indexes follow the order of the column list above: 0 is Cliente and 6 is Fecha_Ingreso,
    // shown as FechaOp.
    Cliente->setText(datos[0].toString());
    Fecha->setText(Formato(datos[1], Formatos::Fecha));
    Moneda->setText(datos[2].toString());
    Valor->setText(Formato(datos[3], Formatos::Montos));
    Saldo->setText(Formato(datos[4], Formatos::Montos));
    Usuario->setText(datos[5].toString());
    FechaOp->setText(Formato(datos[6], Formatos::FechaHora));
    // This is the only place that enables "Revertir".
    btRevertir->setEnabled(true);
}

void frmMov_CxCReversiones::Revertir()
{
    // Any answer other than Yes, including closing the dialog, leaves everything as it was.
    if (Dialogos().mensaje(this, QStringLiteral("REVERTIR"), QStringLiteral("ESTA OPERACION NO TIENE REVERSION, DESEA REVERTIR EL MOVIMIENTO?"),
                           ServicioDialogos::Icono::Pregunta, ServicioDialogos::Si | ServicioDialogos::No | ServicioDialogos::NoPorOmision) != ServicioDialogos::Si)
        return;
    // The number as typed, through the literal writer of digits (which drops leading zeros: the
    // server reads the same number); the key filter lets only digits in, and pasted text is
    // checked all the same.
    if (!Sql::EsDigitos(Numero->text())) {
        MensajeError(QStringLiteral("Debe ingresar un numero válido"));
        return;
    }
    // The command names the transaction and number as @CCTran and @CCNum, and the user again as
    // quoted text.
    const QString comando = QStringLiteral("Exec zevSetCxC @Opcion='01', @CCTran=") + Sql::Texto(CCTran->tag()) +
                            QStringLiteral(", @CCNum=") + Sql::Digitos(Numero->text()) + QStringLiteral(", @IdUsuario=") +
                            Sql::Texto(App().UsuarioActual);
    QString error;
    // Unlike the lookup, the reversal runs through DbGateway::OperacionComun; a failed operation
    // returns with the form unchanged.
    if (!DbGateway::OperacionComun([&] { error = DbGateway::Ejecutar(comando).textoONulo(QStringLiteral("Error")); }))
        return;
    if (!error.isEmpty()) {
        // A refusal by the server is shown as information and the document stays on screen with
        // "Revertir" still enabled.
        Dialogos().mensaje(this, QStringLiteral("Error"), error, ServicioDialogos::Icono::Informacion, ServicioDialogos::Ok);
        return;
    }
    Dialogos().mensaje(this, QStringLiteral("Info"), QStringLiteral("Movimiento Eliminado/Anulado"), ServicioDialogos::Icono::Informacion,
                       ServicioDialogos::Ok);
    // After a reversal the form is cleared and the cursor goes back to the number for the next
    // document.
    LimpiarDatos();
    Numero->setFocus();
}
