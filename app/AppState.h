#pragma once
// The one process-wide record of the program's state. Screens read and write its fields directly;
// it has no behaviour of its own. Fields that refer to screens or controls hold non-owning
// references that become empty when the object they point at is destroyed.

#include <QPointer>
#include <QString>
#include <memory>

// Screens and controls are only pointed at: this record is part of the client core, which
// knows no widgets.
class QLabel;
class QLineEdit;
class QWidget;
class ServicioDialogos;
class zCommon;

struct AppState {
    // Program identity.
    QString VersionPrograma;
    QString FechaVersion;
    QString CodigoModulo;

    // Command-line switches.
    bool AutoIngreso = false;
    QString ArgUsuario;
    QString ArgClave;
    QString ArgConexion;

    // Configuration file and connection texts.
    QString ArchivoIni;
    QString CadenaConexion;
    QString CadenaComun;
    QString ServidorActual;

    // The logged-in operator.
    QString UsuarioActual;
    QString NombreUsuario;
    bool CambiarClave = false;

    // The company.
    QString NombreEmpresa;
    QString MonedaVenta;
    int IndiceLogo = 0;
    QString FormatoCuentas;

    // Requests by which screens talk to each other.
    bool RegistroNuevo = false;
    QPointer<QWidget> FormaLlamadora;
    int ConsultaTipo = 0;
    QString ConsultaModo;
    QPointer<QLineEdit> DestinoCodigo;
    QPointer<QLineEdit> DestinoNombre;
    QPointer<QLabel> DestinoEtiqueta;
    QPointer<QLineEdit> DestinoCuenta;
    QString CmdUsuariosPermitidos;
    QString CmdQuitarUsuario;
    QString CmdAgregarUsuario;
    QString CmdUsuariosDisponibles;
    bool FiltroFacturasAbierto = false;

    // Where the program lives: the folder of Vrak.ini and of the updater.
    QString CarpetaPrograma;
    // Message boxes, file dialogs, starting programs and opening documents. Tests put a
    // scripted double here; the program puts the Qt implementation.
    ServicioDialogos* Dialogos = nullptr;
    // The holder of the shared pictures (ListaDeIconos), made when first used.
    std::shared_ptr<zCommon> Comun;
};

// The single instance, alive for the whole process.
AppState& App();

// Shared format texts.
namespace Formatos {
inline const QString Montos = QStringLiteral("##,##0.00");
inline const QString Enteros = QStringLiteral("##,##0");
inline const QString Tasas = QStringLiteral("##,##0.00000");
inline const QString Fecha = QStringLiteral("dd-MMM-yyyy");
inline const QString FechaSerie = QStringLiteral("DD-MM-yyyy");
inline const QString FechaHora = QStringLiteral("dd-MMM-yyyy HH:MM:SS AMPM");
inline const QString FechaComando = QStringLiteral("yyyy-MM-dd");
}
