#pragma once
// A small company for the cash receipt tests: quetzales and dollars, receipt series "RC"
// (quetzales, granted to "cajero", numbers from 101) and "RD" (dollars), a receipt series of
// another form that is never listed, a concept, two banks, a bank account in quetzales, client
// "00001" with invoices FA-501 (800.00), FA-502 (120.00) and a dollar invoice FA-503 (50.00),
// and client "00002" with FA-601 (300.00).

class ServidorPrueba;

void SembrarRecibos(const ServidorPrueba& srv);

// Cheques for the rejection tests, over SembrarRecibos: receipt RC-101 of client 00001, put in
// deposit 50 (voucher 998877, account 7), with cheques 11 (Banrural 000123, 300.00) and 12
// (Banco Industrial 000777, 150.00); receipt RC-102 with cheque 13 (80.00), never deposited; the
// charge series CHR and the rejection reasons 1 and 2.
void SembrarCheques(const ServidorPrueba& srv);

// Credit notes, over SembrarRecibos: the note series "NC" (quetzales, granted to "cajero",
// numbers from 41) and invoice FA-510 (400.00) of client 00001.
void SembrarNotas(const ServidorPrueba& srv);

// Deposits to conciliate, over SembrarRecibos (account 7: Banco Industrial 001-123456, GTQ):
// - deposit 60 in process, voucher 445566 of 2026-12-05: 300.00 cash and 200.00 in cheques;
// - deposit 61 conciliated, voucher 111222 of 2026-12-03: 100.00 cash, with receipt RC-103;
// - deposit 62 in process, voucher 777 of 2026-12-06 on account 9, which the catalog lacks;
// - receipts of client 00001 (RC-101: 300.00 cash, 2026-12-04; RC-104: 50.00 cash) and of 00002
//   (RC-102: 200.00 in cheques, 2026-12-05), none in a deposit; RC-105 voided; RD-201 of
//   20.00 dollars in cash. "cajero" works the series RC only.
void SembrarDepositos(const ServidorPrueba& srv);

// The collector's day, over SembrarRecibos: user "cobrador" is a collector with clients 00001
// (payment day Monday, payments by "Doña Marta", phone 2222-1111), 00002 (no payment day) and
// 00004 "SIN DEUDA" (Monday, owes nothing); 00003 "FERRETERIA AJENA" (Monday, owes 90.00)
// belongs to collector "otro". Messengers 1 "JOSE GIRON" and 2 "MARVIN CHOC".
// 2026-12-07 is a Monday.
void SembrarCobros(const ServidorPrueba& srv);
