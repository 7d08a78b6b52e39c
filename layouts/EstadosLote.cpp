/*
 * Builds account statements for a range of clients as PDF files, one per client and currency, and
 * can email them and log each send on the server. Generar and Enviar first read the currencies and
 * the clients, and a database failure there throws ErrorBD. Both then go through the clients with
 * Recorrer, which asks the progress callback before each one. Escribir writes a client's files
 * into a folder and keeps any failure in that client's Hecho, and Contar adds the Hecho to the
 * Resumen. Enviar also reads the period's log to skip clients already sent or to resend only
 * failed ones, and stops the whole run when the mail server can't be reached or the log can't be
 * written.
 */
#include "layouts/EstadosLote.h"

#include "app/AppState.h"
#include "data/ComandoSql.h"
#include "layouts/motor/Documento.h"
#include "layouts/motor/Informe.h"
#include "layouts/motor/Pintor.h"

#include <QDir>
#include <QSet>
#include <QTemporaryDir>
#include <cmath>

namespace EstadosLote {

QList<Cliente> Clientes(const Opciones& o)
{
    QList<Cliente> clientes;
    const QString comando = ComandoSql(QStringLiteral("Exec zevEnvioEstados @Opcion='C'"), QStringLiteral(","))
                                .texto("ClienteInicial", o.clienteInicial)
                                .texto("ClienteFinal", o.clienteFinal);
    // Any non-empty text returned by Intentar is treated as a failure and rethrown as ErrorBD.
    const QString error = DbGateway::Intentar([&] {
        for (Resultado r = DbGateway::Ejecutar(comando); !r.fin(); r.siguiente())
            clientes.append({r.textoONulo(QStringLiteral("Codigo")), r.textoONulo(QStringLiteral("Nombre")),
                             r.textoONulo(QStringLiteral("Correo"))});
    });
    if (!error.isEmpty())
        throw ErrorBD(error);
    return clientes;
}

QList<Estado> Estados(const Opciones& o, const Cliente& c, const QList<QPair<QString, QString>>& monedas)
{
    QList<Estado> estados;
    for (const auto& [codigo, texto] : monedas) {
        // With o.moneda set, only that currency (compared without regard to case) is considered;
        // an empty value means every currency.
        if (!o.moneda.isEmpty() && codigo.compare(o.moneda, Qt::CaseInsensitive) != 0)
            continue;
        InformesCxC::OpcionesEstadoCuenta oe{o.inicial, o.final_, c.codigo, codigo, texto};
        Estado e;
        e.moneda = codigo;
        e.textoMoneda = texto;
        // The rows are kept in the Estado so that Informe can hand the same rows to the report.
        e.filas = DbGateway::Consultar(App().CadenaConexion, oe.comandoImpreso());
        double cargos = 0, abonos = 0;
        // A missing column gives index -1, and value() then returns an empty QVariant instead of
        // failing.
        const int iCargos = int(e.filas->columnas.indexOf(QStringLiteral("Cargos")));
        const int iAbonos = int(e.filas->columnas.indexOf(QStringLiteral("Abonos")));
        const int iNumero = int(e.filas->columnas.indexOf(QStringLiteral("Numero")));
        for (const auto& fila : e.filas->filas) {
            cargos += Motor::NumeroDeValor(fila.value(iCargos));
            abonos += Motor::NumeroDeValor(fila.value(iAbonos));
            // The opening balance is the one line without a document number.
            if (!fila.value(iNumero).isNull())
                e.movimientos = true;
        }
        // Rounded to cents: charges of 100.004 and no payments give 10000.4, which rounds to
        // 10000, so the balance is 100.00. A magnitude under 0.005 counts as no balance.
        e.saldo = std::round((cargos - abonos) * 100.0) / 100.0;
        const bool conSaldo = std::abs(e.saldo) >= 0.005;
        // A currency with neither a balance nor a movement has no statement, unless it is the
        // one asked for.
        if (e.filas->filas.isEmpty() || (o.moneda.isEmpty() && !conSaldo && !e.movimientos))
            continue;
        // The "only with balance" and "only with movements" options drop more currencies,
        // including the one asked for.
        if ((o.soloConSaldo && !conSaldo) || (o.soloConMovimientos && !e.movimientos))
            continue;
        estados.append(e);
    }
    return estados;
}

QString NombreArchivo(const Opciones& o, const QString& cliente, const QString& moneda)
{
    // A client "A/1" with every currency asked and currency "USD" gives "A-1_", the end date as
    // yyyy-MM-dd, then "_USD.pdf".
    QString nombre = cliente + QLatin1Char('_') + o.final_.toString(QStringLiteral("yyyy-MM-dd"));
    // The currency suffix is added only when every currency is asked; otherwise there is one file
    // per client.
    if (o.moneda.isEmpty())
        nombre += QLatin1Char('_') + moneda;
    // A code is a file name: no folder separators or characters a file system refuses.
    for (QChar& ch : nombre)
        if (ch == QLatin1Char('/') || ch == QLatin1Char('\\') || ch == QLatin1Char(':') || ch.unicode() < 32)
            ch = QLatin1Char('-');
    return nombre + QStringLiteral(".pdf");
}

std::shared_ptr<Motor::Informe> Informe(const Opciones& o, const Cliente& c, const Estado& e, const InformesCxC::Encabezado& en)
{
    InformesCxC::OpcionesEstadoCuenta oe{o.inicial, o.final_, c.codigo, e.moneda, e.textoMoneda};
    std::shared_ptr<Motor::Informe> informe = InformesCxC::InformeEstadoCuenta(oe, en);
    // The rows already fetched in Estados become the report's table, so the printout matches the
    // computed balance.
    informe->dcRepo.tabla = e.filas;
    return informe;
}

namespace {

// A client's statements, each written as a PDF into `dir`; a failure is the client's error.
void Escribir(const Opciones& o, const QList<QPair<QString, QString>>& monedas, const InformesCxC::Encabezado& en,
              const QDir& dir, Hecho& h)
{
    try {
        const QList<Estado> estados = Estados(o, h.cliente, monedas);
        // The client is skipped when no currency qualifies; an ErrorBD from Estados is caught
        // below.
        h.omitido = estados.isEmpty();
        for (const Estado& e : estados) {
            const Motor::Documento doc = Motor::Generar(Informe(o, h.cliente, e, en));
            const QString ruta = dir.filePath(NombreArchivo(o, h.cliente.codigo, e.moneda));
            QString error;
            // A failed save ends this client's remaining currencies, but files already written
            // stay in h.archivos.
            if (!Motor::GuardarPdf(doc, ruta, &error))
                throw ErrorBD(error);
            h.archivos << ruta;
        }
    } catch (const ErrorBD& e) {
        h.error = e.texto();
    }
}

void Contar(Resumen& resumen, const Hecho& h)
{
    resumen.archivos += int(h.archivos.size());
    resumen.omitidos += h.omitido ? 1 : 0;
    resumen.fallidos += h.error.isEmpty() ? 0 : 1;
    resumen.enviados += h.enviado ? 1 : 0;
    // Each client is counted once, including those skipped as already sent.
    resumen.yaEnviados += h.resultado == QLatin1String(YaEnviado) ? 1 : 0;
    resumen.hechos.append(h);
}

// Each client in turn, `avance` asked first; `hacer` does the client's part (counting it, when it
// is done) and answers whether the run goes on.
template <typename F>
void Recorrer(const QList<Cliente>& clientes, const Avance& avance, Resumen& resumen, F hacer)
{
    for (int i = 0; i < clientes.size(); ++i) {
        // Before each client, avance gets the index, the total and the client; false marks the run
        // cancelled and stops it. An empty avance is never called.
        if (avance && !avance(i, int(clientes.size()), clientes[i])) {
            resumen.cancelado = true;
            return;
        }
        Hecho h;
        h.cliente = clientes[i];
        // When hacer returns false the run stops without being marked cancelled; the caller fills
        // in detenido.
        if (!hacer(h))
            return;
    }
}

QList<QPair<QString, QString>> LeerMonedas()
{
    QList<QPair<QString, QString>> monedas;
    const QString error = DbGateway::Intentar([&] { monedas = InformesCxC::Monedas(); });
    if (!error.isEmpty())
        throw ErrorBD(error);
    return monedas;
}

QString Periodo(const Opciones& o)
{
    return QStringLiteral("del %1 al %2").arg(o.inicial.toString(QStringLiteral("dd/MM/yyyy")), o.final_.toString(QStringLiteral("dd/MM/yyyy")));
}

// One message tried, on the server's log.
void Registrar(const Opciones& o, const Hecho& h, const QString& respuesta)
{
    const QString comando = ComandoSql(QStringLiteral("Exec zevEnvioEstados @Opcion='R'"), QStringLiteral(","))
                                .texto("Cliente", h.cliente.codigo)
                                .fecha("FechaInicial", o.inicial)
                                .fecha("FechaFinal", o.final_)
                                .texto("Moneda", o.moneda)
                                .texto("Correo", h.correo)
                                .numero("Enviado", h.enviado ? 1 : 0)
                                .texto("Respuesta", respuesta)
                                .texto("IdUsuario", App().UsuarioActual);
    QString rechazo;
    // A non-empty "Error" column from the procedure is a refusal, thrown in the same way as a
    // database failure.
    const QString error = DbGateway::Intentar([&] { rechazo = DbGateway::Ejecutar(comando).textoONulo(QStringLiteral("Error")); });
    if (!error.isEmpty())
        throw ErrorBD(error);
    if (!rechazo.isEmpty())
        throw ErrorBD(rechazo);
}

} // namespace

Resumen Generar(const Opciones& o, const QString& carpeta, const InformesCxC::Encabezado& en, const Avance& avance)
{
    Resumen resumen;
    // Read before the loop, so a failure throws out of Generar before any file is written.
    const QList<QPair<QString, QString>> monedas = LeerMonedas();
    const QList<Cliente> clientes = Clientes(o);
    const QDir dir(carpeta);
    // Generar never stops early: every client is written and counted unless avance cancels.
    Recorrer(clientes, avance, resumen, [&](Hecho& h) {
        Escribir(o, monedas, en, dir, h);
        Contar(resumen, h);
        return true;
    });
    return resumen;
}

QSharedPointer<const TablaDatos> Registro(const Opciones& o)
{
    const QString comando = ComandoSql(QStringLiteral("Exec zevEnvioEstados @Opcion='L'"), QStringLiteral(","))
                                .fecha("FechaInicial", o.inicial)
                                .fecha("FechaFinal", o.final_)
                                .texto("Moneda", o.moneda);
    // The log is filtered by the period and the currency only, not by the client range.
    return DbGateway::Consultar(App().CadenaConexion, comando);
}

QString Asunto(const Opciones& o, const Cliente& c, const InformesCxC::Encabezado& en)
{
    return QStringLiteral("%1: estado de cuenta de %2 %3, %4").arg(en.empresa, c.codigo, c.nombre, Periodo(o));
}

QString Cuerpo(const Opciones& o, const Cliente& c, const InformesCxC::Encabezado& en)
{
    return QStringLiteral("Estimado cliente %1:\n\n"
                          "Le enviamos adjunto su estado de cuenta %2.\n"
                          "Si tiene alguna consulta sobre sus saldos, con gusto le atendemos.\n\n"
                          "Atentamente,\n%3\n")
        .arg(c.nombre, Periodo(o), en.empresa);
}

Resumen Enviar(const Opciones& o, const QString& carpeta, const InformesCxC::Encabezado& en, const Envio& envio,
               const Avance& avance)
{
    Resumen resumen;
    const QList<QPair<QString, QString>> monedas = LeerMonedas();
    // What the period's log says of each client: sent at least once, or only failed.
    QSet<QString> enviados, fallidos;
    {
        const auto registro = Registro(o);
        const int iCliente = int(registro->columnas.indexOf(QStringLiteral("Cliente")));
        const int iEnviado = int(registro->columnas.indexOf(QStringLiteral("Enviado")));
        for (const auto& fila : registro->filas) {
            // Codes are upper-cased here and at each lookup, so matching ignores case.
            const QString codigo = fila.value(iCliente).toString().toUpper();
            if (fila.value(iEnviado).toInt() == 1)
                enviados.insert(codigo);
            else
                fallidos.insert(codigo);
        }
        // A client with both a failed row and a sent row counts as sent only.
        fallidos.subtract(enviados);
    }
    QList<Cliente> clientes = Clientes(o);
    if (envio.reenviarFallidos)
        clientes.removeIf([&](const Cliente& c) { return !fallidos.contains(c.codigo.toUpper()); });
    // Used only when no folder is given; the temporary folder and the files in it are removed when
    // Enviar returns.
    QTemporaryDir temporal;
    if (carpeta.isEmpty() && !temporal.isValid())
        throw ErrorBD(QStringLiteral("No se pudo crear una carpeta temporal para los estados de cuenta"));
    const QDir dir(carpeta.isEmpty() ? temporal.path() : carpeta);
    Correo::Sesion sesion(envio.servidor);
    Recorrer(clientes, avance, resumen, [&](Hecho& h) {
        // The addresses are joined with ';' for the log row.
        h.correo = Correo::Direcciones(h.cliente.correo).join(QLatin1Char(';'));
        // Unless otraVez is set, a client already sent gets no file, no message and no log row,
        // only the YaEnviado result.
        if (!envio.otraVez && enviados.contains(h.cliente.codigo.toUpper())) {
            h.resultado = QString::fromLatin1(YaEnviado);
            Contar(resumen, h);
            return true;
        }
        Escribir(o, monedas, en, dir, h);
        // A skipped or failing client gets no message and no log row.
        if (!h.error.isEmpty() || h.omitido) {
            h.resultado = h.omitido ? QStringLiteral("OMITIDO") : h.error;
            Contar(resumen, h);
            return true;
        }
        Correo::Mensaje m;
        m.destinatarios = Correo::Direcciones(h.cliente.correo);
        m.asunto = Asunto(o, h.cliente, en);
        m.cuerpo = Cuerpo(o, h.cliente, en);
        m.adjuntos = h.archivos;
        QString razon;
        // A client with no address is not sent, but the reason is still logged.
        if (m.destinatarios.isEmpty())
            razon = QStringLiteral("El cliente no tiene correo");
        if (razon.isEmpty()) {
            const Correo::Resultado r = sesion.enviar(m);
            // A missing server stops the whole run; this client is not counted and detenido says
            // why.
            if (r.sinServidor) {
                resumen.detenido = QStringLiteral("No se pudo enviar por el servidor de correo %1: %2").arg(envio.servidor.url, r.respuesta);
                return false;
            }
            h.enviado = r.enviado;
            razon = r.respuesta;
        }
        // The result is Enviado, or the reason: the server's reply, or the missing address.
        h.resultado = h.enviado ? QString::fromLatin1(Enviado) : razon;
        try {
            // Every attempt is logged, sent or not; a failure to log counts this client and then
            // stops the run.
            Registrar(o, h, razon);
        } catch (const ErrorBD& e) {
            h.resultado += QStringLiteral(" (no quedó en el registro)");
            resumen.detenido = QStringLiteral("No se pudo anotar el envío en el registro: %1").arg(e.texto());
            Contar(resumen, h);
            return false;
        }
        // An unsent message also counts as failed, through h.error.
        if (!h.enviado)
            h.error = razon;
        Contar(resumen, h);
        return true;
    });
    return resumen;
}

} // namespace EstadosLote
