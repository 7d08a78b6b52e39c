#pragma once
// The company connections of Vrak.ini: in the program's folder, or, for a program installed in a
// /usr/bin or a folder its user cannot write, in the user's configuration folder
// (~/.config/Brevaluxion/BrevaluxionCobros/Vrak.ini).

#include <QList>
#include <QString>
#include <QStringList>

// The most connections the list holds.
constexpr int MaximoConexiones = 999;

// Where the list is read from and written to for a program in `carpetaPrograma`: beside it, or
// for an installed one (unless a Vrak.ini lies beside it) in the user's configuration folder,
// which is made.
QString RutaVrakIni(const QString& carpetaPrograma);

// Sets AppState's ArchivoIni and reads the counted entries: for each, NOMBRE, SERVER, DATABASE,
// WS1, WS2 and WEBSERVICE in this order (empty when missing). The count is taken up to
// MaximoConexiones and up to the last CONEXIONn section the file has.
QList<QStringList> LeerConexiones();
