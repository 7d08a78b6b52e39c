#pragma once
// The company connections of Vrak.ini, in the program's folder.

#include <QList>
#include <QStringList>

// The most connections the list holds.
constexpr int MaximoConexiones = 999;

// Sets AppState's ArchivoIni and reads the counted entries: for each, NOMBRE, SERVER, DATABASE,
// WS1, WS2 and WEBSERVICE in this order (empty when missing). The count is taken up to
// MaximoConexiones and up to the last CONEXIONn section the file has.
QList<QStringList> LeerConexiones();
