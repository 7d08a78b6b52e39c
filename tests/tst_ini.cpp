// The private-profile reader and writer behind Vrak.ini.
#include "data/Ini.h"
#include "Pruebas.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>


namespace {

QByteArray leer(const QString& ruta)
{
    QFile f(ruta);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}
void escribir(const QString& ruta, const QByteArray& bytes)
{
    QFile f(ruta);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
} // namespace

class TstIni : public QObject {
    Q_OBJECT
    QTemporaryDir carpeta;
    QString ruta() const { return carpeta.filePath(QStringLiteral("Vrak.ini")); }

private slots:
    void cleanup() { QFile::remove(ruta()); }

    void archivoInexistenteDaElDefecto()
    {
        QCOMPARE(LeerIni(ruta(), "GENERAL", "CONEXIONES", "0"), QStringLiteral("0"));
        QVERIFY(!QFile::exists(ruta()));
    }

    void escribeYReleeConAcentos()
    {
        // The file is created in Windows-1252: "Compañía Ñandú" is one byte a letter.
        QVERIFY(EscribirIni(ruta(), "CONEXION1", "NOMBRE", QStringLiteral("Compañía Ñandú €")));
        QVERIFY(EscribirIni(ruta(), "GENERAL", "CONEXIONES", "1"));
        QCOMPARE(LeerIni(ruta(), "CONEXION1", "NOMBRE", ""), QStringLiteral("Compañía Ñandú €"));
        const QByteArray bytes = leer(ruta());
        QVERIFY(bytes.contains(QByteArray("NOMBRE=Compa\xf1\xed" "a \xd1" "and\xfa \x80\r\n")));
        QCOMPARE(bytes, QByteArray("[CONEXION1]\r\nNOMBRE=Compa\xf1\xed" "a \xd1" "and\xfa \x80\r\n\r\n"
                                   "[GENERAL]\r\nCONEXIONES=1\r\n"));
    }

    // A file written by the program that used it before: other letter case, LF or CRLF, blanks
    // around the names, comments and unknown keys, all kept as they were.
    void archivoDeOtroPrograma()
    {
        escribir(ruta(), "; lista de empresas\r\n[general]\r\nConexiones = 3\r\n\r\n"
                         "[Conexion1]\r\nnombre=Distribuidora El Sol\xe1" "\r\nServer=srv01\r\nOTRA=x\r\n"
                         "[CONEXION3]\nNOMBRE=\"Con comillas\"\n");
        QCOMPARE(LeerIni(ruta(), "GENERAL", "CONEXIONES", "0"), QStringLiteral("3"));
        QCOMPARE(LeerIni(ruta(), "CONEXION1", "NOMBRE", ""), QStringLiteral("Distribuidora El Sol\u00e1"));
        QCOMPARE(LeerIni(ruta(), "CONEXION1", "WS1", "def"), QStringLiteral("def"));
        QCOMPARE(LeerIni(ruta(), "CONEXION2", "NOMBRE", "def"), QStringLiteral("def"));
        QCOMPARE(LeerIni(ruta(), "CONEXION3", "NOMBRE", ""), QStringLiteral("Con comillas"));

        QVERIFY(EscribirIni(ruta(), "CONEXION1", "SERVER", "srv02"));
        QVERIFY(EscribirIni(ruta(), "CONEXION1", "WS1", "http://ws"));
        QCOMPARE(leer(ruta()), QByteArray("; lista de empresas\r\n[general]\r\nConexiones = 3\r\n\r\n"
                                          "[Conexion1]\r\nnombre=Distribuidora El Sol\xe1" "\r\nSERVER=srv02\r\nOTRA=x\r\n"
                                          "WS1=http://ws\r\n[CONEXION3]\r\nNOMBRE=\"Con comillas\"\r\n"));
    }

    void saltosDeLineaSeVuelvenBlancos()
    {
        QVERIFY(EscribirIni(ruta(), "CONEXION1", "NOMBRE", "uno\r\ndos\ntres"));
        QCOMPARE(LeerIni(ruta(), "CONEXION1", "NOMBRE", ""), QStringLiteral("uno  dos tres"));
        QCOMPARE(LeerIni(ruta(), "CONEXION1", "dos", "no"), QStringLiteral("no"));
    }

    void valorDeMasDe254Caracteres()
    {
        const QString largo(300, QLatin1Char('x'));
        QVERIFY(EscribirIni(ruta(), "S", "K", largo));
        QCOMPARE(LeerIni(ruta(), "S", "K", ""), largo.left(254));
    }

    // Sections above the count stay in the file when the list is rewritten.
    void seccionesSobreElConteoSeConservan()
    {
        for (int c = 1; c <= 3; ++c)
            EscribirIni(ruta(), QStringLiteral("CONEXION%1").arg(c), "NOMBRE", QStringLiteral("Empresa %1").arg(c));
        EscribirIni(ruta(), "GENERAL", "CONEXIONES", "3");
        EscribirIni(ruta(), "CONEXION1", "NOMBRE", "Nueva");
        EscribirIni(ruta(), "GENERAL", "CONEXIONES", "2");
        QCOMPARE(LeerIni(ruta(), "CONEXION3", "NOMBRE", ""), QStringLiteral("Empresa 3"));
        QCOMPARE(LeerIni(ruta(), "CONEXION1", "NOMBRE", ""), QStringLiteral("Nueva"));
        QCOMPARE(LeerIni(ruta(), "GENERAL", "CONEXIONES", ""), QStringLiteral("2"));
    }

    void carpetaInexistenteFalla()
    {
        QVERIFY(!EscribirIni(carpeta.filePath(QStringLiteral("no/existe/Vrak.ini")), "S", "K", "v"));
    }

    // A file that cannot be replaced is left whole and the writer says so. The write is made
    // to fail by a file size limit, which binds every user, the administrator too.
    void escrituraFallidaNoDanaElArchivo()
    {
#ifdef Q_OS_UNIX
        const QString archivo = carpeta.filePath(QStringLiteral("Vrak-lleno.ini"));
        escribir(archivo, "[GENERAL]\r\nCONEXIONES=1\r\n");
        bool escrito = true;
        {
            LimiteDeArchivo limite(8);
            escrito = EscribirIni(archivo, "GENERAL", "CONEXIONES", "2");
        }
        QVERIFY(!escrito);
        QCOMPARE(leer(archivo), QByteArray("[GENERAL]\r\nCONEXIONES=1\r\n"));
        QVERIFY(EscribirIni(archivo, "GENERAL", "CONEXIONES", "2"));
#else
        QSKIP("the size limit of a file is a POSIX facility");
#endif
    }
};

QTEST_MAIN(TstIni)
#include "tst_ini.moc"
