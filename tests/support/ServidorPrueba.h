#pragma once
// A data folder of the embedded company server for one test.
//
// Made empty (both catalogs with their tables and nothing else), or holding the whole demo
// company. While it lives, AppState's CadenaConexion and CadenaComun point at it and the
// gateway's command log is on and starts empty; a test seeds the rows it needs with
// empresa()/sistema(), works the screen, and checks comandos(). Everything is undone when it
// goes: the folder is removed, the connection texts emptied, the log turned off.
//
//     ServidorPrueba srv;
//     srv.sistema("INSERT INTO CLIENTES (CODIGO, NOMBRE) VALUES ('00001', 'TIENDA LA ESQUINA')");
//     srv.agregarUsuario("ana", "Ana Pérez", "clave", {"KM2"});
//     ... keys and clicks ...
//     QCOMPARE(srv.comandos().last(), "Exec ...");
//
// A failing statement throws servidor::ErrorServidor, which fails the test with its text.

#include "server/Sesion.h"
#include "server/Tabla.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class ServidorPrueba {
public:
    enum class Contenido {
        Vacio,   // both catalogs, no rows
        Demo,    // the demo company (logins "sys" and "cajero", password "demo")
    };

    explicit ServidorPrueba(Contenido contenido = Contenido::Vacio);
    ~ServidorPrueba();
    ServidorPrueba(const ServidorPrueba&) = delete;
    ServidorPrueba& operator=(const ServidorPrueba&) = delete;

    QString carpeta() const;
    // The SERVER value of a connection to this folder: "sqlite:" and the folder.
    QString servidor() const;

    // Runs SQL (several statements allowed) with the company or the shared catalog as the own
    // catalog: "INSERT INTO CLIENTES ..." reaches Sistema_Zev either way, "Monedas" is the
    // company's table from empresa() and Sistema_Zev's MONEDAS from sistema().
    void empresa(const QString& sql) const;
    void sistema(const QString& sql) const;
    // The rows of a SELECT, to check what a screen stored.
    servidor::Tabla consulta(const QString& sql) const;

    // A user of module "IK" allowed the given option codes (or every option).
    void agregarUsuario(const QString& id, const QString& nombre, const QString& clave,
                        const QStringList& opciones = {}, bool administrador = false) const;
    // The menu of module "IK" with its groups and every option code.
    void agregarMenu() const;

    // The command texts the gateway sent since the fixture was made or the log last cleared.
    QStringList comandos() const;
    void limpiarComandos() const;

private:
    void correr(servidor::Catalogo catalogo, const QString& sql) const;
    QTemporaryDir dir_;
};
