// Reversals of receivable documents (zevGetCxCReversiones, zevSetCxC).
//
// The rules of a reversal:
// - A reversal voids one document of the ledger (Estado 'N'), in one transaction, and keeps who
//   reversed it and when (IdUsuarioAnula, FechaAnula). A voided document owes nothing and holds
//   nothing: its balance is 0 and it has no applications. A document is reversed once.
// - Reversing a credit (a receipt, a credit note) first removes every application it made, each
//   kept among the removed applications with who and when; every document it paid gets back
//   exactly what was applied to it. A receipt tied to a deposit in process is untied from it; one
//   tied to a conciliated deposit is refused (the bank's statement already holds it).
// - A charge (an invoice, a debit note) that still has applications is refused: the credits that
//   pay it are reversed, or their applications removed, first.
// - Reversing the charge of a rejected cheque undoes the rejection as a whole: the bank's debit
//   notes it recorded (the voucher, the fee) are voided and the cheque is no longer rejected, so
//   it can be rejected again. A debit note already conciliated with the bank is refused.
// - A refusal leaves everything as it was.

#include "server/Documentos.h"
#include "server/Guardado.h"
#include "server/Procedimientos.h"
#include "server/Sesion.h"

namespace servidor {

namespace {

QString Anulacion(const QVariant& usuario, const QVariant& fecha)
{
    return QStringLiteral("ya fue revertido por %1 el %2")
        .arg(usuario.toString(), fecha.toDateTime().toString(QStringLiteral("dd-MM-yyyy HH:mm")));
}

// zevGetCxCReversiones '01': the document to reverse, or Error saying why there is none.
Tabla Buscar(Sesion& s, const Parametros& p)
{
    const QString serie = p.texto(QStringLiteral("CxCTransaccion")).trimmed();
    const qint64 numero = p.entero(QStringLiteral("Numero"));
    const Tabla t = s.consulta(
        QStringLiteral("SELECT d.IdCliente || ' - ' || COALESCE(c.NOMBRE, '') AS Cliente, d.Fecha, "
                       "COALESCE(m.Descripcion, d.IdMoneda) AS Moneda, d.Valor, d.Saldo, d.IdUsuarioCrea AS Usuario, "
                       "d.FechaCrea AS Fecha_Ingreso, d.Estado, d.IdUsuarioAnula, d.FechaAnula "
                       "FROM emp.CXC_DOCUMENTOS d LEFT JOIN sis.CLIENTES c ON c.CODIGO = d.IdCliente "
                       "LEFT JOIN emp.Monedas m ON m.IdMoneda = d.IdMoneda WHERE d.CXC_Transaccion = ? AND d.Numero = ?"),
        {serie, numero});
    const QString documento = NombreDocumento(serie, numero);
    if (t.filas.isEmpty())
        return Fila({{QStringLiteral("Error"), QStringLiteral("No existe el documento %1").arg(documento)}});
    if (t.valor(0, QStringLiteral("Estado")).toString().compare(QLatin1String("N"), Qt::CaseInsensitive) == 0)
        return Fila({{QStringLiteral("Error"),
                      QStringLiteral("El documento %1 %2")
                          .arg(documento, Anulacion(t.valor(0, QStringLiteral("IdUsuarioAnula")), t.valor(0, QStringLiteral("FechaAnula"))))}});
    Tabla r;
    r.columnas = QStringList{QStringLiteral("Error"), QStringLiteral("Cliente"), QStringLiteral("Fecha"), QStringLiteral("Moneda"),
                             QStringLiteral("Valor"), QStringLiteral("Saldo"), QStringLiteral("Usuario"), QStringLiteral("Fecha_Ingreso")};
    QVector<QVariant> fila{QString()};
    for (int c = 1; c < r.columnas.size(); ++c)
        fila << t.valor(0, r.columnas[c]);
    r.filas << fila;
    return r;
}

// zevSetCxC '01': reverses a document.
Tabla Revertir(Sesion& s, const Parametros& p)
{
    const QString serie = p.texto(QStringLiteral("CCTran")).trimmed();
    const qint64 numero = p.entero(QStringLiteral("CCNum"));
    const QString usuario = p.texto(QStringLiteral("IdUsuario")).trimmed();
    const QString documento = NombreDocumento(serie, numero);
    if (usuario.isEmpty())
        return Rechazo(QStringLiteral("Falta el usuario que revierte el documento"));
    const Tabla d = s.consulta(QStringLiteral("SELECT Tipo, Estado, IdUsuarioAnula, FechaAnula FROM emp.CXC_DOCUMENTOS "
                                              "WHERE CXC_Transaccion = ? AND Numero = ?"),
                               {serie, numero});
    if (d.filas.isEmpty())
        return Rechazo(QStringLiteral("No existe el documento %1").arg(documento));
    if (d.valor(0, QStringLiteral("Estado")).toString().compare(QLatin1String("N"), Qt::CaseInsensitive) == 0)
        return Rechazo(QStringLiteral("El documento %1 %2")
                           .arg(documento, Anulacion(d.valor(0, QStringLiteral("IdUsuarioAnula")), d.valor(0, QStringLiteral("FechaAnula")))));
    const QString ahora = Sesion::Ahora();
    const bool credito = d.valor(0, QStringLiteral("Tipo")).toString().compare(QLatin1String("A"), Qt::CaseInsensitive) == 0;
    if (credito) {
        const Tabla deposito = s.consulta(QStringLiteral("SELECT m.Estado, m.Numero FROM emp.RECIBOS r JOIN emp.BANCOS_MOVIMIENTOS m "
                                                         "ON m.IdTabla = r.IdMovBanco WHERE r.CXC_Transaccion = ? AND r.Numero = ?"),
                                          {serie, numero});
        if (!deposito.filas.isEmpty() &&
            deposito.valor(0, QStringLiteral("Estado")).toString().compare(QLatin1String("X"), Qt::CaseInsensitive) == 0)
            return Rechazo(QStringLiteral("El recibo %1 está en el depósito %2, que ya fue conciliado: no se puede revertir")
                               .arg(documento, deposito.valor(0, QStringLiteral("Numero")).toString()));
        s.modificar(QStringLiteral("UPDATE emp.RECIBOS SET IdMovBanco = NULL WHERE CXC_Transaccion = ? AND Numero = ?"), {serie, numero});
        // Every document it paid gets back what was applied to it.
        const Tabla pagados = s.consulta(QStringLiteral("SELECT CXC_Transaccion_Abo, Numero_Abo, SUM(Valor) AS Total FROM emp.CXC_ABONOS "
                                                        "WHERE CXC_Transaccion = ? AND Numero = ? GROUP BY CXC_Transaccion_Abo, Numero_Abo"),
                                         {serie, numero});
        for (const auto& f : pagados.filas)
            CambiarSaldo(s, f[0].toString(), f[1].toLongLong(), CentavosGuardados(f[2]));
        s.modificar(QStringLiteral("INSERT INTO emp.CXC_ABONOS_ELIMINADOS (CXC_Transaccion, Numero, CXC_Transaccion_Abo, Numero_Abo, "
                                   "Valor, Fecha, IdUsuario, FechaCrea, IdUsuarioElimina, FechaElimina) "
                                   "SELECT CXC_Transaccion, Numero, CXC_Transaccion_Abo, Numero_Abo, Valor, Fecha, IdUsuario, FechaCrea, ?, ? "
                                   "FROM emp.CXC_ABONOS WHERE CXC_Transaccion = ? AND Numero = ?"),
                    {usuario, ahora, serie, numero});
        s.modificar(QStringLiteral("DELETE FROM emp.CXC_ABONOS WHERE CXC_Transaccion = ? AND Numero = ?"), {serie, numero});
    } else {
        const Tabla pagan = s.consulta(QStringLiteral("SELECT DISTINCT CXC_Transaccion, Numero FROM emp.CXC_ABONOS "
                                                      "WHERE CXC_Transaccion_Abo = ? AND Numero_Abo = ? ORDER BY CXC_Transaccion, Numero"),
                                       {serie, numero});
        if (!pagan.filas.isEmpty()) {
            QStringList creditos;
            for (const auto& f : pagan.filas)
                creditos << NombreDocumento(f[0].toString(), f[1].toLongLong());
            return Rechazo(QStringLiteral("El documento %1 tiene abonos de %2: revierta primero esos documentos o elimine sus abonos")
                               .arg(documento, creditos.join(QStringLiteral(", "))));
        }
        const Tabla cheques = s.consulta(QStringLiteral("SELECT IdTabla, IdMovRechazo, IdMovCobro FROM emp.RECIBOS_CHEQUES "
                                                        "WHERE CargoTransaccion = ? AND CargoNumero = ? AND Rechazado = 1"),
                                         {serie, numero});
        for (const auto& ch : cheques.filas) {
            const Tabla notas = s.consulta(QStringLiteral("SELECT IdTabla, Numero, Estado FROM emp.BANCOS_MOVIMIENTOS "
                                                          "WHERE IdTabla IN (?, ?) AND Estado <> 'N'"),
                                           {ch[1], ch[2]});
            for (const auto& n : notas.filas)
                if (n[2].toString().compare(QLatin1String("X"), Qt::CaseInsensitive) == 0)
                    return Rechazo(QStringLiteral("El documento %1 es el cargo de un cheque rechazado cuya nota de débito %2 ya fue "
                                                  "conciliada con el banco: no se puede revertir")
                                       .arg(documento, n[1].toString()));
            for (const auto& n : notas.filas)
                s.modificar(QStringLiteral("UPDATE emp.BANCOS_MOVIMIENTOS SET Estado = 'N' WHERE IdTabla = ?"), {n[0]});
            s.modificar(QStringLiteral("UPDATE emp.RECIBOS_CHEQUES SET Rechazado = 0, IdMotivoRechazo = NULL, FechaRechazo = NULL, "
                                       "NumeroBanco = NULL, NumeroCobro = NULL, IdUsuarioRechazo = NULL, FechaOpRechazo = NULL, "
                                       "CargoTransaccion = NULL, CargoNumero = NULL, IdMovRechazo = NULL, IdMovCobro = NULL "
                                       "WHERE IdTabla = ?"),
                        {ch[0]});
        }
    }
    s.modificar(QStringLiteral("UPDATE emp.CXC_DOCUMENTOS SET Estado = 'N', Saldo = 0, IdUsuarioAnula = ?, FechaAnula = ? "
                               "WHERE CXC_Transaccion = ? AND Numero = ?"),
                {usuario, ahora, serie, numero});
    return Exito();
}

} // namespace

void RegistrarReversiones(Registro& r)
{
    r.procedimiento("zevGetCxCReversiones").lee("01", {"CxCTransaccion", "Numero"}, Buscar);
    r.procedimiento("zevSetCxC").escribe("01", {"CCTran", "CCNum", "IdUsuario"}, Revertir);
}

} // namespace servidor
