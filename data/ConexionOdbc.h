#pragma once
// The SQL Server back end: ODBC through the platform's driver manager (unixODBC with FreeTDS
// on Linux) and Qt's QODBC driver. The program's connection texts keep the OLE DB form;
// CadenaOdbc() translates one into an ODBC connection string.

#include "data/DbGateway.h"

class ConexionOdbc : public ConexionBD {
public:
    // Opens a connection on an ODBC connection string. `segundos` limits the login and, with
    // FreeTDS, each command (0: no limit). A failure is an ErrorBD with the driver's text.
    ConexionOdbc(const QString& cadenaOdbc, int segundos);
    ~ConexionOdbc() override;
    TablaDatos ejecutar(const QString& comando) override;

    // The ODBC connection string for a connection text of the program: server (with a port
    // after a comma, or an instance after a backslash), catalog, login, time-out.
    static QString CadenaOdbc(const QString& cadena, int segundos);
    // The ODBC driver: the environment variable COBROS_ODBC_DRIVER, else "FreeTDS".
    static QString Controlador();
    // What the operator reads when a connection cannot be opened: a Spanish sentence saying what
    // failed (the server out of reach, the login refused, the catalog missing), then the
    // driver's own text. `estado` holds the driver's SQLSTATE codes.
    static QString FalloDeConexion(const QString& textoControlador, const QString& estado, const QString& servidor,
                                   const QString& catalogo);

private:
    QString nombre_;
};
