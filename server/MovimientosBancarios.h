#pragma once
// The movements of the company's bank accounts (BANCOS_MOVIMIENTOS): deposits, debit and credit
// notes; shared by the procedures that record a deposit and those that conciliate them.
//
// The rules of the bank accounts:
// - A deposit goes into an active account of the company in the deposit's own currency, with
//   the voucher's number and date; it is recorded in process (Estado 'P') until it is
//   conciliated ('X'); a voided movement ('N') counts for nothing.
// - A voucher number is used once on an account: a second movement with the same number on the
//   same account (voided ones aside) is refused unless the cashier said not to check it.
// - The deposit's value is what it holds in cash plus in cheques, in the account's currency.

#include <QString>

namespace servidor {

class Sesion;

struct CuentaBancaria {
    qint64 id = 0;
    QString numero;   // the account number at the bank
    QString moneda;
};

// The account a deposit in `moneda` goes into. A Negativa when none was chosen (0), it does not
// exist or is inactive, or it is in another currency.
CuentaBancaria CuentaDeDeposito(Sesion& s, qint64 cuenta, const QString& moneda);

// A Negativa when the account already holds a movement with that voucher number.
void VerificarBoleta(Sesion& s, const CuentaBancaria& cuenta, const QString& boleta);

struct Deposito {
    CuentaBancaria cuenta;
    QString boleta;        // the voucher number, as written on it
    QString fecha;         // the voucher's date, "yyyy-MM-dd"
    qint64 efectivo = 0;   // cents in cash
    qint64 cheques = 0;    // cents in cheques
    QString descripcion;
    QString usuario;
};

// Records a deposit in process; answers the movement's number (IdMovBanco).
qint64 RegistrarDeposito(Sesion& s, const Deposito& deposito);

} // namespace servidor
