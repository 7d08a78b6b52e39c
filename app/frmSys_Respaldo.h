#pragma once
// "Respaldar Empresa": an administrator writes the backup of the company he is working on (both
// catalogs and their manifest, in one archive file) while the others keep working, with a
// progress box; the steps of the backup are listed when it ends.

#include <QWidget>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class frmSys_Respaldo : public QWidget {
    Q_OBJECT
public:
    explicit frmSys_Respaldo(QWidget* parent = nullptr);

    QLineEdit* Archivo;
    QPushButton* btArchivo;
    QPlainTextEdit* lstPasos;
    QPushButton* btRespaldar;
    QPushButton* btSalir;

    // The save dialog for the archive, starting from the box's name.
    void ElegirArchivo();
    // Writes the backup of the current company to the archive of the box.
    void Respaldar();
};
