#pragma once
// The statements of many clients in one run: the clients of a range, each one's statement in the
// currency chosen (or in each currency where he has a balance or movements), filtered by balance
// or movements, each written as a PDF exactly as the statement screen prints it. The screen
// "Envio de Estados de Cuenta" and cobros-sql --estados-de-cuenta run it alike.

#include "data/Correo.h"
#include "layouts/InformesCxC.h"

#include <QDate>
#include <QList>
#include <QSharedPointer>
#include <QString>
#include <functional>

namespace EstadosLote {

struct Opciones {
    QDate inicial, final_;
    QString moneda;                    // empty: every currency
    QString clienteInicial, clienteFinal;   // empty ends: open
    bool soloConSaldo = false;
    bool soloConMovimientos = false;
};

struct Cliente {
    QString codigo, nombre, correo;
};

// One client's statement in one currency, as the server answered it.
struct Estado {
    QString moneda, textoMoneda;
    QSharedPointer<const TablaDatos> filas;
    double saldo = 0;                  // the balance at the last date
    bool movimientos = false;          // lines besides the opening balance
};

// What happened with one client.
struct Hecho {
    Cliente cliente;
    QStringList archivos;              // the PDFs written
    QString error;                     // empty: done (or nothing to state)
    bool omitido = false;              // left out by the filters
    // Sent by e-mail: the addresses and "ENVIADO" or why it did not go.
    QString correo, resultado;
    bool enviado = false;
};

// The clients of the range (ErrorBD on failure).
QList<Cliente> Clientes(const Opciones& o);
// A client's statements that pass the filters (ErrorBD on failure).
QList<Estado> Estados(const Opciones& o, const Cliente& c, const QList<QPair<QString, QString>>& monedas);
// The file of a client's statement: "CODE_yyyy-MM-dd.pdf", with "_CURRENCY" before the extension
// when the run takes every currency.
QString NombreArchivo(const Opciones& o, const QString& cliente, const QString& moneda);
// The printed statement of rows already read.
std::shared_ptr<Motor::Informe> Informe(const Opciones& o, const Cliente& c, const Estado& e, const InformesCxC::Encabezado& en);

// Called before each client with its position (0-based) and the count; false stops the run there
// (a client is never left half done).
using Avance = std::function<bool(int indice, int total, const Cliente& cliente)>;

struct Resumen {
    QList<Hecho> hechos;
    int archivos = 0, omitidos = 0, fallidos = 0;
    int enviados = 0, yaEnviados = 0;
    bool cancelado = false;
    // Why the run stopped before its end (the mail server could not be reached, the log could not
    // be written); empty when it ran through.
    QString detenido;
};

// The whole run into `carpeta` (which must exist). A client whose statement fails is reported
// and the run goes on with the next one; a failure to read the clients or the currencies is an
// ErrorBD before anything is written.
Resumen Generar(const Opciones& o, const QString& carpeta, const InformesCxC::Encabezado& en, const Avance& avance = {});

// Sending each client's statement by e-mail.
struct Envio {
    Correo::Servidor servidor;
    bool reenviarFallidos = false;     // only the clients whose message of the period failed
    bool otraVez = false;              // those already sent too
};

// The result of a client already sent in the period and not sent again.
inline const char* const YaEnviado = "YA ENVIADO";
inline const char* const Enviado = "ENVIADO";

// The log of the period's messages, in the order they were tried (ErrorBD on failure).
QSharedPointer<const TablaDatos> Registro(const Opciones& o);

// The subject and body of a client's message.
QString Asunto(const Opciones& o, const Cliente& c, const InformesCxC::Encabezado& en);
QString Cuerpo(const Opciones& o, const Cliente& c, const InformesCxC::Encabezado& en);

// The run that sends each client's statements to his addresses, each message logged on the
// server, sent or failed. A client whose statement of the period was already sent is left out
// ("YA ENVIADO") unless `otraVez`. A client without a valid address, or refused by the mail
// server, is logged as failed and the run goes on; when the server itself cannot be reached the
// run stops there (`detenido`) and nothing is logged for that client. The PDFs are written into
// `carpeta`, or into a temporary folder when it is empty.
Resumen Enviar(const Opciones& o, const QString& carpeta, const InformesCxC::Encabezado& en, const Envio& envio,
               const Avance& avance = {});

} // namespace EstadosLote
