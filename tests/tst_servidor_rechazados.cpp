// Rejected cheques on the company server, both variants: which cheques can be rejected, the
// client charged again with exactly the cheque's total, the bank's movements, a cheque rejected
// only once, and refusals that change nothing.
#include "ReciboPrueba.h"
#include "ServidorPrueba.h"

#include "server/Documentos.h"
#include "server/Sesion.h"

#include <QDate>
#include <QTest>

// Each test slot gets a freshly seeded server and session from init(), so no rejection, charge or
// debit note carries over from one slot to the next.
class TstServidorRechazados : public QObject {
    Q_OBJECT
    std::unique_ptr<ServidorPrueba> srv;
    // Opened on the server's folder, so cleanup() releases it before the server it reads.
    std::unique_ptr<servidor::Sesion> s;

    // Reads the "Error" column of the command's first row; the tests treat an empty string as
    // success and any text as the refusal message.
    QString error(const QString& comando) { return s->ejecutar(comando).valor(0, QStringLiteral("Error")).toString(); }
    // What the client owes in quetzales.
    double debe() { return s->valor(QStringLiteral("SELECT SUM(Saldo) FROM emp.CXC_DOCUMENTOS WHERE IdCliente = '00001' AND Tipo = 'C'")).toDouble(); }
    // Builds a snapshot of the tables that a rejection touches: document count and balance sum,
    // bank movement count, and how many cheques are marked rejected, joined with spaces. Refused
    // commands must leave this string identical.
    QString estado()
    {
        QStringList partes;
        // Each query is expected to return one row; filas.value(0) yields an empty row when there
        // is none, so that query adds nothing to the snapshot.
        for (const char* sql : {"SELECT COUNT(*), SUM(Saldo) FROM emp.CXC_DOCUMENTOS", "SELECT COUNT(*) FROM emp.BANCOS_MOVIMIENTOS",
                                "SELECT SUM(Rechazado) FROM emp.RECIBOS_CHEQUES"})
            for (const QVariant& v : s->consulta(QString::fromLatin1(sql)).filas.value(0))
                partes << v.toString();
        return partes.join(QLatin1Char(' '));
    }
    // The @Fecha parameter takes yyyy-MM-dd, while the "already rejected" message shows the date
    // as dd-MM-yyyy.
    static QString hoy() { return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")); }
    // Builds an option-2 rejection command for a cheque. The bank number defaults to 4455 and the
    // charge number to 0, so a test passes only the fields it varies; the "sin numero de banco"
    // case passes "0" as the bank number to provoke its refusal.
    static QString registro(int cheque, const QString& fecha, const QString& numeroBanco = QStringLiteral("4455"), const QString& cobro = QStringLiteral("0"))
    {
        return QStringLiteral("Exec zevChequeRechazado @Opcion = 2,@IdTabla=%1,@Fecha='%2',@IdMotivo=1,@NumeroBanco=%3,@NumeroCobro=%4,"
                              "@IdUsuario='cajero'")
            .arg(cheque)
            .arg(fecha, numeroBanco, cobro);
    }

private slots:
    // Receipt RC-101 (deposited in deposit 50, account 7) with cheque 11 of 300.00 and cheque 12
    // of 150.00; receipt RC-102 (not deposited) with cheque 13; the charge series CHR.
    void init()
    {
        // The server is created and seeded with receipts and cheques before the session opens, so
        // the session sees the seeded data.
        srv = std::make_unique<ServidorPrueba>();
        SembrarRecibos(*srv);
        SembrarCheques(*srv);
        s = std::make_unique<servidor::Sesion>(srv->carpeta(), servidor::Catalogo::Sistema);
    }
    void cleanup()
    {
        // Reverse order of creation: the session goes first because it was opened on the server's
        // folder.
        s.reset();
        srv.reset();
    }

    // Only deposited cheques not yet rejected are listed, in both variants; the detail names the
    // deposit, or none.
    void chequesYDetalle()
    {
        // Reduces each listed row to columns 0, 6 and 8 joined by '|', e.g. cheque 11 with number
        // 000123 and value 300 becomes "11|000123|300".
        const auto lista = [this](const QString& comando) {
            QStringList r;
            for (const auto& f : s->ejecutar(comando).filas)
                r << f[0].toString() + QLatin1Char('|') + f[6].toString() + QLatin1Char('|') + f[8].toString();
            return r;
        };
        const QStringList esperados{QStringLiteral("11|000123|300"), QStringLiteral("12|000777|150")};
        // Both list commands must yield the same two deposited cheques; cheque 13 is absent
        // because its receipt was not deposited.
        QCOMPARE(lista(QStringLiteral("Exec zevGetRechazados @OPCION='A', @CLIENTE='00001'")), esperados);
        QCOMPARE(lista(QStringLiteral("Exec zevGetSapRechazados @OPCION=1, @IdCLIENTE='00001'")), esperados);
        // An empty client code matches no cheque, so the list is empty.
        QCOMPARE(lista(QStringLiteral("Exec zevGetRechazados @OPCION='A', @CLIENTE=''")), QStringList());

        // Option 1 returns the cheque detail, including the bank, account and number of the
        // deposit that holds it.
        const servidor::Tabla detalle = s->ejecutar(QStringLiteral("Exec zevChequeRechazado @OPCION=1, @Idtabla=11"));
        QCOMPARE(detalle.columnas, (QStringList{QStringLiteral("Banco"), QStringLiteral("Numero_ex"), QStringLiteral("Moneda"),
                                                QStringLiteral("Valor"), QStringLiteral("BancoDeposito"), QStringLiteral("CUENTA"),
                                                QStringLiteral("Numero"), QStringLiteral("FECHA")}));
        QCOMPARE(detalle.valor(0, QStringLiteral("BancoDeposito")).toString(), QStringLiteral("Banco Industrial"));
        QCOMPARE(detalle.valor(0, QStringLiteral("CUENTA")).toString(), QStringLiteral("001-123456"));
        QCOMPARE(detalle.valor(0, QStringLiteral("Numero")).toString(), QStringLiteral("998877"));
        const servidor::Tabla sinDeposito = s->ejecutar(QStringLiteral("Exec zevGetSapRechazados @OPCION=2, @Idtabla=13"));
        // Cheque 13 has no deposit, so the deposit columns come back null rather than as empty
        // text.
        QVERIFY(!sinDeposito.valor(0, QStringLiteral("BancoDeposito")).isValid());
    }

    // The rejection charges the client with exactly the cheque's total, records the voucher and
    // the fee on the deposit's account, and the cheque leaves the list; a second rejection is
    // refused unchanged.
    void rechazo()
    {
        // Baseline debt; the charges are checked as increments over it.
        const double antes = debe();
        // A nonzero charge number (4456) makes the rejection record a second debit note for the
        // fee besides the cheque's own note 4455.
        QCOMPARE(error(registro(11, hoy(), QStringLiteral("4455"), QStringLiteral("4456"))), QString());
        QCOMPARE(debe(), antes + 300.0);
        const servidor::Tabla cargo =
            s->consulta(QStringLiteral("SELECT Numero, Valor, Saldo, Fecha FROM emp.CXC_DOCUMENTOS WHERE CXC_Transaccion = 'CHR'"));
        QCOMPARE(cargo.filas.size(), 1);
        // The CHR series starts at 1, so the first charge gets number 1.
        QCOMPARE(cargo.valor(0, QStringLiteral("Numero")).toLongLong(), 1);
        QCOMPARE(cargo.valor(0, QStringLiteral("Saldo")).toDouble(), 300.0);
        const servidor::Tabla movimientos = s->consulta(QStringLiteral(
            "SELECT Numero, Valor, IdBancoCuenta FROM emp.BANCOS_MOVIMIENTOS WHERE Transaccion = 'NOTA DE DEBITO' ORDER BY Numero"));
        // Ordered by Numero, the cheque's note 4455 comes before the fee note 4456; the first one
        // carries the cheque's 300.00 on the deposit's account 7.
        QCOMPARE(movimientos.filas.size(), 2);
        QCOMPARE(movimientos.valor(0, QStringLiteral("Numero")).toString(), QStringLiteral("4455"));
        QCOMPARE(movimientos.valor(0, QStringLiteral("Valor")).toDouble(), 300.0);
        QCOMPARE(movimientos.valor(0, QStringLiteral("IdBancoCuenta")).toLongLong(), 7);
        QCOMPARE(movimientos.valor(1, QStringLiteral("Numero")).toString(), QStringLiteral("4456"));
        // Cheque 11 leaves the list and only cheque 12 remains.
        QCOMPARE(s->ejecutar(QStringLiteral("Exec zevGetRechazados @OPCION='A', @CLIENTE='00001'")).filas.size(), 1);
        QCOMPARE(servidor::DescuadresDelLibro(*s), QStringList());

        // Snapshot taken after the successful rejection, so the refused second attempt can be
        // shown to change nothing.
        const QString despues = estado();
        QCOMPARE(error(registro(11, hoy())),
                 QStringLiteral("El cheque 000123 del banco Banrural del recibo RC-101 ya fue rechazado el %1")
                     .arg(QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy"))));
        QCOMPARE(estado(), despues);

        // The SAP variant: no fee movement.
        QCOMPARE(error(QStringLiteral("Exec zevSetSapRechazados @Opcion = 1,@IdTabla=12,@Fecha='%1',@IdMotivo=1,@NumeroBanco='4457',"
                                      "@IdUsuario='cajero'")
                           .arg(hoy())),
                 QString());
        // 300.00 from cheque 11 plus 150.00 from cheque 12 gives 450.00 over the baseline.
        QCOMPARE(debe(), antes + 450.0);
        // Two notes from the first rejection plus one from the SAP variant, which records no fee.
        QCOMPARE(s->valor(QStringLiteral("SELECT COUNT(*) FROM emp.BANCOS_MOVIMIENTOS WHERE Transaccion = 'NOTA DE DEBITO'")).toInt(), 3);
    }

    // Reversing the charge of a rejection undoes the whole rejection: the charge is voided, its
    // debit notes too, and the cheque is listed again and can be rejected again. The client's
    // balance, the account's debit notes and the cheque's mark agree after every command.
    void reversionDelCargo_data()
    {
        // The same reversal scenario runs once through the variant that records a fee and once
        // through the SAP variant.
        QTest::addColumn<bool>("sap");
        QTest::newRow("con cobro") << false;
        QTest::newRow("SAP") << true;
    }
    void reversionDelCargo()
    {
        QFETCH(bool, sap);
        const double base = debe();
        // In the variant with a fee, the charge number is the bank number prefixed with 9, e.g.
        // 4455 gives 94455, so each rejection uses distinct movement numbers.
        const auto rechazar = [&](const QString& numeroBanco) {
            return error(sap ? QStringLiteral("Exec zevSetSapRechazados @Opcion = 1,@IdTabla=11,@Fecha='%1',@IdMotivo=1,@NumeroBanco='%2',"
                                              "@IdUsuario='cajero'")
                                   .arg(hoy(), numeroBanco)
                             : registro(11, hoy(), numeroBanco, QStringLiteral("9%1").arg(numeroBanco)));
        };
        // "rechazado" or "libre" when the client's balance, the account's debit notes, the
        // rejection list and the ledger agree with the cheque's mark; else what disagrees.
        const auto situacion = [&]() -> QString {
            const bool rechazado = s->valor(QStringLiteral("SELECT Rechazado FROM emp.RECIBOS_CHEQUES WHERE IdTabla = 11")).toBool();
            bool listado = false;
            for (const auto& f : s->ejecutar(sap ? QStringLiteral("Exec zevGetSapRechazados @OPCION=1, @IdCLIENTE='00001'")
                                                 : QStringLiteral("Exec zevGetRechazados @OPCION='A', @CLIENTE='00001'"))
                                     .filas)
                listado = listado || f[0].toInt() == 11;
            const double notas = s->valor(QStringLiteral("SELECT COALESCE(SUM(Valor), 0) FROM emp.BANCOS_MOVIMIENTOS "
                                                         "WHERE Transaccion = 'NOTA DE DEBITO' AND IdBancoCuenta = 7 AND Estado <> 'N'"))
                                     .toDouble();
            const int notasVivas = s->valor(QStringLiteral("SELECT COUNT(*) FROM emp.BANCOS_MOVIMIENTOS "
                                                           "WHERE Transaccion = 'NOTA DE DEBITO' AND Estado <> 'N'"))
                                       .toInt();
            const int cargosVivos =
                s->valor(QStringLiteral("SELECT COUNT(*) FROM emp.CXC_DOCUMENTOS WHERE CXC_Transaccion = 'CHR' AND Estado = 'A'")).toInt();
            QStringList r;
            // Equal values mean disagreement: a rejected cheque must be off the list and a free
            // one on it.
            if (listado == rechazado)
                r << QStringLiteral("listado %1").arg(listado);
            // When the cheque is rejected, live debit notes on account 7 must total 300.00, with 2
            // notes in the fee variant and 1 in SAP; when it is free, no live note may remain.
            if (notas != (rechazado ? 300.0 : 0.0) || notasVivas != (rechazado ? (sap ? 1 : 2) : 0))
                r << QStringLiteral("notas de debito %1 por %2").arg(notasVivas).arg(notas);
            // A rejected cheque must have exactly one active charge and the client must owe 300.00
            // more than the baseline; a free cheque must have neither.
            if (cargosVivos != (rechazado ? 1 : 0) || debe() != base + (rechazado ? 300.0 : 0.0))
                r << QStringLiteral("cargos %1, el cliente debe %2").arg(cargosVivos).arg(debe() - base);
            // Any ledger imbalances are added to the list of disagreements.
            r << servidor::DescuadresDelLibro(*s);
            return r.isEmpty() ? QString::fromLatin1(rechazado ? "rechazado" : "libre")
                               : QStringLiteral("cheque %1: ").arg(rechazado ? "rechazado" : "libre") + r.join(QStringLiteral("; "));
        };
        QCOMPARE(situacion(), QStringLiteral("libre"));
        QCOMPARE(rechazar(QStringLiteral("4455")), QString());
        QCOMPARE(situacion(), QStringLiteral("rechazado"));
        // Option '01' of zevSetCxC reverses charge CHR-1, which must undo the whole rejection.
        QCOMPARE(error(QStringLiteral("Exec zevSetCxC @Opcion='01', @CCTran='CHR', @CCNum=1, @IdUsuario='sys'")), QString());
        QCOMPARE(situacion(), QStringLiteral("libre"));
        // A new bank number is used for the second rejection; the notes of the first one were
        // voided, not reused.
        QCOMPARE(rechazar(QStringLiteral("4460")), QString());
        QCOMPARE(situacion(), QStringLiteral("rechazado"));
        // The voided charge keeps number 1, so the new charge takes number 2.
        QCOMPARE(s->valor(QStringLiteral("SELECT Numero FROM emp.CXC_DOCUMENTOS WHERE CXC_Transaccion = 'CHR' AND Estado = 'A'")).toInt(), 2);
        // The cheque keeps the bank number of its latest rejection.
        QCOMPARE(s->valor(QStringLiteral("SELECT NumeroBanco FROM emp.RECIBOS_CHEQUES WHERE IdTabla = 11")).toString(), QStringLiteral("4460"));
        QCOMPARE(error(QStringLiteral("Exec zevSetCxC @Opcion='01', @CCTran='CHR', @CCNum=2, @IdUsuario='sys'")), QString());
        QCOMPARE(situacion(), QStringLiteral("libre"));
    }

    // A debit note the bank's statement already holds is not voided: the reversal of the charge
    // is refused and nothing changes.
    void reversionDelCargoConciliado()
    {
        QCOMPARE(error(registro(11, hoy())), QString());
        // Sets every debit note's Estado to 'X' directly in the company database, which the
        // reversal then refuses as already reconciled.
        srv->empresa(QStringLiteral("UPDATE BANCOS_MOVIMIENTOS SET Estado = 'X' WHERE Transaccion = 'NOTA DE DEBITO'"));
        const QString antes = estado();
        QCOMPARE(error(QStringLiteral("Exec zevSetCxC @Opcion='01', @CCTran='CHR', @CCNum=1, @IdUsuario='sys'")),
                 QStringLiteral("El documento CHR-1 es el cargo de un cheque rechazado cuya nota de débito 4455 ya fue conciliada con "
                                "el banco: no se puede revertir"));
        QCOMPARE(estado(), antes);
        // The charge stays active ('A') after the refused reversal.
        QCOMPARE(s->valor(QStringLiteral("SELECT Estado FROM emp.CXC_DOCUMENTOS WHERE CXC_Transaccion = 'CHR'")).toString(), QStringLiteral("A"));
    }

    void rechazos_data()
    {
        QTest::addColumn<QString>("comando");
        QTest::addColumn<QString>("error");
        // Tomorrow's date, to test that rejection dates in the future are refused.
        const QString manana = QDate::currentDate().addDays(1).toString(QStringLiteral("yyyy-MM-dd"));
        QTest::newRow("manana") << registro(11, manana) << "La fecha de rechazo no puede ser mayor a la fecha de hoy";
        // February 30 does not exist, so the date parameter itself is rejected.
        QTest::newRow("fecha invalida") << registro(11, QStringLiteral("2026-02-30")) << "El valor '2026-02-30' del parámetro @Fecha no es una fecha";
        QTest::newRow("sin numero de banco") << registro(11, hoy(), QStringLiteral("0")) << "Debe indicar el numero de movimiento bancario";
        QTest::newRow("no depositado") << registro(13, hoy()) << "El cheque 000555 del banco Banrural del recibo RC-102 no fue depositado";
        QTest::newRow("no existe") << registro(99, hoy()) << "No existe el cheque 99";
        // Only the motive is swapped for 9, which has no matching motive; every other field stays
        // valid, so the refusal comes from the motive.
        QTest::newRow("motivo inexistente") << QString(registro(11, hoy())).replace(QStringLiteral("@IdMotivo=1"), QStringLiteral("@IdMotivo=9"))
                                            << "Debe seleccionar un motivo";
    }
    // Each case must be refused with its exact message and must leave the snapshot unchanged.
    void rechazos()
    {
        QFETCH(QString, comando);
        QFETCH(QString, error);
        const QString antes = estado();
        QString obtenido;
        // Some refusals come back in the Error column and others are thrown as ErrorServidor; both
        // are reduced to text so they compare the same way.
        try {
            // this-> is needed because the fetched local named error hides the member function.
            obtenido = this->error(comando);
        } catch (const servidor::ErrorServidor& e) {
            obtenido = e.texto();
        }
        QCOMPARE(obtenido, error);
        QCOMPARE(estado(), antes);
    }
};

// Runs the test class without creating a GUI application.
QTEST_GUILESS_MAIN(TstServidorRechazados)
#include "tst_servidor_rechazados.moc"
