#pragma once
// The company connections of Vrak.ini, in the program's folder.

#include <QList>
#include <QStringList>

// Sets AppState's ArchivoIni and reads the counted entries: for each, NOMBRE, SERVER, DATABASE,
// WS1, WS2 and WEBSERVICE in this order (empty when missing).
QList<QStringList> LeerConexiones();
