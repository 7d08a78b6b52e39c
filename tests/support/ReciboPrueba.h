#pragma once
// A small company for the cash receipt tests: quetzales and dollars, receipt series "RC"
// (quetzales, granted to "cajero", numbers from 101) and "RD" (dollars), a receipt series of
// another form that is never listed, a concept, two banks, a bank account in quetzales, client
// "00001" with invoices FA-501 (800.00), FA-502 (120.00) and a dollar invoice FA-503 (50.00),
// and client "00002" with FA-601 (300.00).

class ServidorPrueba;

void SembrarRecibos(const ServidorPrueba& srv);
