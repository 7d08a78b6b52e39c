#include "layouts/EstadosLote.h"

#include "app/AppState.h"
#include "data/ComandoSql.h"
#include "layouts/motor/Documento.h"
#include "layouts/motor/Informe.h"
#include "layouts/motor/Pintor.h"

#include <QDir>
#include <cmath>

namespace EstadosLote {

QList<Cliente> Clientes(const Opciones& o)
{
    QList<Cliente> clientes;
    const QString comando = ComandoSql(QStringLiteral("Exec zevEnvioEstados @Opcion='C'"), QStringLiteral(","))
                                .texto("ClienteInicial", o.clienteInicial)
                                .texto("ClienteFinal", o.clienteFinal);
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
        if (!o.moneda.isEmpty() && codigo.compare(o.moneda, Qt::CaseInsensitive) != 0)
            continue;
        InformesCxC::OpcionesEstadoCuenta oe{o.inicial, o.final_, c.codigo, codigo, texto};
        Estado e;
        e.moneda = codigo;
        e.textoMoneda = texto;
        e.filas = DbGateway::Consultar(App().CadenaConexion, oe.comandoImpreso());
        double cargos = 0, abonos = 0;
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
        e.saldo = std::round((cargos - abonos) * 100.0) / 100.0;
        const bool conSaldo = std::abs(e.saldo) >= 0.005;
        // A currency with neither a balance nor a movement has no statement, unless it is the
        // one asked for.
        if (e.filas->filas.isEmpty() || (o.moneda.isEmpty() && !conSaldo && !e.movimientos))
            continue;
        if ((o.soloConSaldo && !conSaldo) || (o.soloConMovimientos && !e.movimientos))
            continue;
        estados.append(e);
    }
    return estados;
}

QString NombreArchivo(const Opciones& o, const QString& cliente, const QString& moneda)
{
    QString nombre = cliente + QLatin1Char('_') + o.final_.toString(QStringLiteral("yyyy-MM-dd"));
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
    informe->dcRepo.tabla = e.filas;
    return informe;
}

Resumen Generar(const Opciones& o, const QString& carpeta, const InformesCxC::Encabezado& en, const Avance& avance)
{
    Resumen resumen;
    QList<QPair<QString, QString>> monedas;
    const QString error = DbGateway::Intentar([&] { monedas = InformesCxC::Monedas(); });
    if (!error.isEmpty())
        throw ErrorBD(error);
    const QList<Cliente> clientes = Clientes(o);
    const QDir dir(carpeta);
    for (int i = 0; i < clientes.size(); ++i) {
        const Cliente& c = clientes[i];
        if (avance && !avance(i, int(clientes.size()), c)) {
            resumen.cancelado = true;
            break;
        }
        Hecho h;
        h.cliente = c;
        try {
            const QList<Estado> estados = Estados(o, c, monedas);
            h.omitido = estados.isEmpty();
            for (const Estado& e : estados) {
                const Motor::Documento doc = Motor::Generar(Informe(o, c, e, en));
                const QString ruta = dir.filePath(NombreArchivo(o, c.codigo, e.moneda));
                QString error;
                if (!Motor::GuardarPdf(doc, ruta, &error))
                    throw ErrorBD(error);
                h.archivos << ruta;
            }
        } catch (const ErrorBD& e) {
            h.error = e.texto();
        }
        resumen.archivos += int(h.archivos.size());
        resumen.omitidos += h.omitido ? 1 : 0;
        resumen.fallidos += h.error.isEmpty() ? 0 : 1;
        resumen.hechos.append(h);
    }
    return resumen;
}

} // namespace EstadosLote
