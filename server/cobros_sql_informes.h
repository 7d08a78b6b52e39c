#pragma once
// cobros-sql's printed reports, without a display:
//
//   cobros-sql --data DIR --informe antiguedad|estado-cuenta|recibos|detalle-movimientos
//              [the report's choices] --pdf FILE | --xlsx FILE
//   cobros-sql --data DIR --estados-de-cuenta --desde YYYY-MM-DD --hasta YYYY-MM-DD
//              [--moneda CODE] [--cliente-inicial CODE] [--cliente-final CODE]
//              [--solo-con-saldo] [--solo-con-movimientos] --carpeta OUTDIR
//
// The same commands, layouts and workbooks as the report screens. A bad option is named in a
// Spanish message on standard error with exit code 2; a failing command or file gives exit
// code 1; nothing is half-written.

// True when the arguments ask for a report or the statements of many clients.
bool PideInformes(int argc, char** argv);
int CorrerInformes(int argc, char** argv);
