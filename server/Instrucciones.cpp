#include "server/Instrucciones.h"

#include "server/Comando.h"
#include "server/Tabla.h"

#include <QVector>
#include <optional>

namespace servidor {

namespace {

// Where a form takes a text value.
const QLatin1String Hueco("?");

// The pieces of a statement that carry meaning: blanks and comments left out. A run of blanks
// holding anything the engine would not read as a blank (a no-break space is part of a name
// there) makes the statement unreadable: nullopt.
std::optional<QVector<Pieza>> Significativas(const QVector<Pieza>& piezas)
{
    QVector<Pieza> r;
    r.reserve(piezas.size());
    for (const Pieza& p : piezas) {
        if (p.tipo != Pieza::Tipo::Blanco) {
            r.push_back(p);
            continue;
        }
        // A comment never reaches the engine: the translation leaves it out.
        if (p.texto.startsWith(QLatin1String("--")) || p.texto.startsWith(QLatin1String("/*")))
            continue;
        for (const QChar c : p.texto)
            if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r'))
                return std::nullopt;
    }
    return r;
}

// A keyword or name as the form writes it, without regard to letter case. Only the letters of
// the form's own alphabet count: a letter that merely folds to one of them ("ſ" for "s") is
// another name to the engine.
bool MismaPalabra(const QString& escrita, const QString& forma)
{
    if (escrita.size() != forma.size())
        return false;
    for (qsizetype i = 0; i < escrita.size(); ++i) {
        const char16_t a = escrita[i].unicode();
        const char16_t b = forma[i].unicode();
        if (a > 0x7f)
            return false;
        const auto minuscula = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c; };
        if (minuscula(a) != minuscula(b))
            return false;
    }
    return true;
}

bool Coincide(const QVector<Pieza>& forma, const QVector<Pieza>& piezas)
{
    if (forma.size() != piezas.size())
        return false;
    for (qsizetype i = 0; i < forma.size(); ++i) {
        const Pieza& f = forma[i];
        const Pieza& p = piezas[i];
        if (f.tipo == Pieza::Tipo::Simbolo && f.texto == Hueco) {
            if (p.tipo != Pieza::Tipo::Texto)
                return false;
            continue;
        }
        if (p.tipo != f.tipo)
            return false;
        if (f.tipo == Pieza::Tipo::Nombre ? !MismaPalabra(p.texto, f.texto) : p.texto != f.texto)
            return false;
    }
    return true;
}

const QVector<QVector<Pieza>>& Formas()
{
    static const QVector<QVector<Pieza>> formas = [] {
        QVector<QVector<Pieza>> r;
        for (const QString& texto : InstruccionesDelPrograma())
            r.push_back(*Significativas(Despiezar(texto)));
        return r;
    }();
    return formas;
}

} // namespace

QString TextoInstruccionNoAdmitida()
{
    return QStringLiteral("Instrucción no admitida: el servidor solo acepta las consultas del programa");
}

const QStringList& InstruccionesDelPrograma()
{
    static const QStringList instrucciones{
        // The company row at login, and the version the company expects.
        QStringLiteral("SELECT * FROM SYSDATA"),
        QStringLiteral("SELECT IKVER FROM SYSDATA"),
        // The server's date and time.
        QStringLiteral("SELECT GETDATE() AS FECHA"),
        // A company parameter by name.
        QStringLiteral("Select Valor From Parametros Where Parametro=?"),
        // The user's last login.
        QStringLiteral("Update Usuarios Set LastLogin=GetDate() Where IdUsuario=?"),
        // The receipt series: every one, or those granted to a user.
        QStringLiteral("SELECT CODIGO, CODIGO + '-' + DESCRIPCION AS DESCRIPCION FROM SISTEMA_ZEV.dbo.CXC_TRANSACCIONES "
                       "WHERE TIPO2 = 'R' AND FORMA = 2 ORDER BY DESCRIPCION"),
        QStringLiteral("SELECT CODIGO, CODIGO + '-' + DESCRIPCION AS DESCRIPCION FROM SISTEMA_ZEV.dbo.CXC_TRANSACCIONES "
                       "WHERE TIPO2 = 'R' AND CODIGO IN (SELECT CODIGO FROM Sistema_Zev.dbo.CXC_TRANSACCIONES_USUARIOS "
                       "WHERE USUARIO=?) AND FORMA = 2 ORDER BY DESCRIPCION"),
        // The reasons a cheque is rejected.
        QStringLiteral("SELECT * FROM SISTEMA_ZEV.dbo.CXC_MOTIVOS_RECHAZOS ORDER BY IDMOTIVO_RECHAZO"),
        // The suite's currencies, the range of client codes, the company's currencies.
        QStringLiteral("SELECT * FROM SISTEMA_ZEV.dbo.MONEDAS ORDER BY CODIGO"),
        QStringLiteral("SELECT MIN(CODIGO) INICIAL, MAX(CODIGO) FINAL FROM SISTEMA_ZEV.dbo.CLIENTES"),
        // Every client code: where a long report by client splits its reading.
        QStringLiteral("SELECT CODIGO FROM SISTEMA_ZEV.dbo.CLIENTES ORDER BY CODIGO"),
        QStringLiteral("Select IdMoneda, Descripcion From Monedas"),
    };
    return instrucciones;
}

bool EsInstruccionDelPrograma(const QString& texto)
{
    const std::optional<QVector<Pieza>> piezas = Significativas(Despiezar(texto));
    if (!piezas)
        return false;
    for (const QVector<Pieza>& forma : Formas())
        if (Coincide(forma, *piezas))
            return true;
    return false;
}

void AdmitirInstruccion(const QString& texto)
{
    if (!EsInstruccionDelPrograma(texto))
        throw ErrorServidor(TextoInstruccionNoAdmitida());
}

} // namespace servidor
