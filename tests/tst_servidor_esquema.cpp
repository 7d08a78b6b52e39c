// Data folders made by other versions of the program: older catalogs are brought up to date when
// a session opens them; newer ones are refused with a clear text.
#include "server/Esquema.h"
#include "server/Sesion.h"
#include "server/Tabla.h"

#include <QTemporaryDir>
#include <QtTest>
#include <sqlite3.h>

namespace {
void sql(const QString& archivo, const char* texto)
{
    sqlite3* db = nullptr;
    QVERIFY(sqlite3_open(archivo.toUtf8().constData(), &db) == SQLITE_OK);
    QCOMPARE(sqlite3_exec(db, texto, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}
} // namespace

class TstServidorEsquema : public QObject {
    Q_OBJECT
private slots:
    void catalogoAntiguoSeActualiza()
    {
        QTemporaryDir dir;
        servidor::CrearCatalogos(dir.path());
        const QString empresa = servidor::ArchivoCatalogo(dir.path(), servidor::Catalogo::Empresa);
        sql(empresa, "DROP TABLE CXC_ABONOS_ELIMINADOS; PRAGMA user_version=1;");
        {
            servidor::Sesion s(dir.path(), servidor::Catalogo::Sistema);
            QCOMPARE(s.valor(QStringLiteral("PRAGMA emp.user_version")).toInt(), servidor::VersionEsquema());
            QCOMPARE(s.valor(QStringLiteral("SELECT COUNT(*) FROM emp.CXC_ABONOS_ELIMINADOS")).toInt(), 0);
        }
        // A second session finds it current and changes nothing.
        servidor::Sesion otra(dir.path(), servidor::Catalogo::Empresa);
        QCOMPARE(otra.valor(QStringLiteral("PRAGMA emp.user_version")).toInt(), servidor::VersionEsquema());
    }

    void catalogoMasNuevoSeRechaza()
    {
        QTemporaryDir dir;
        servidor::CrearCatalogos(dir.path());
        sql(servidor::ArchivoCatalogo(dir.path(), servidor::Catalogo::Sistema), "PRAGMA user_version=99;");
        QString error;
        try {
            servidor::Sesion s(dir.path(), servidor::Catalogo::Empresa);
        } catch (const servidor::ErrorServidor& e) {
            error = e.texto();
        }
        QVERIFY2(error.contains(QStringLiteral("versión más nueva")), qPrintable(error));
    }
};

QTEST_MAIN(TstServidorEsquema)
#include "tst_servidor_esquema.moc"
