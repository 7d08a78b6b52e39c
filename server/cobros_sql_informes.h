#pragma once
// cobros-sql's printed reports, without a display:
//
//   cobros-sql --data DIR --informe antiguedad|estado-cuenta|recibos|detalle-movimientos
//              [the report's choices] --pdf FILE | --xlsx FILE
//   cobros-sql --data DIR --estados-de-cuenta --desde YYYY-MM-DD --hasta YYYY-MM-DD
//              [--moneda CODE] [--cliente-inicial CODE] [--cliente-final CODE]
//              [--solo-con-saldo] [--solo-con-movimientos] --carpeta OUTDIR
//   ... --estados-de-cuenta ... [--carpeta OUTDIR] --enviar --smtp smtp://HOST:PORT
//              --remitente ADDRESS [--smtp-usuario LOGIN [--smtp-clave-archivo FILE]] [--starttls]
//              [--smtp-certificados FILE] [--reenviar-fallidos | --otra-vez]
//
// --enviar mails each client his statements and prints one line per client (Cliente, Correo,
// Resultado); the password of the login is COBROS_SMTP_CLAVE or the first line of a file only
// its owner can read. A client whose statement of the period was sent before is not sent again
// ("YA ENVIADO") unless --otra-vez; --reenviar-fallidos sends only the period's failures.
//
// The same commands, layouts and workbooks as the report screens. A bad option is named in a
// Spanish message on standard error with exit code 2; a failing command or file gives exit
// code 1; nothing is half-written.

// True when the arguments ask for a report or the statements of many clients.
bool PideInformes(int argc, char** argv);
int CorrerInformes(int argc, char** argv);
