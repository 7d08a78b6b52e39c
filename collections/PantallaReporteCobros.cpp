/*
 * Base of the collection reports' option screens. It builds the date field, the Imprimir and
 * Salida buttons, and a form layout in campos_ to which derived screens add their own rows.
 * Imprimir is left to each derived screen, and the button reaches that override.
 */
#include "collections/PantallaReporteCobros.h"

#include "collections/ListasCobros.h"
#include "kit/Constructores.h"
#include "kit/Pantallas.h"
#include "kit/Teclado.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

PantallaReporteCobros::PantallaReporteCobros(const char* nombre, const QString& titulo) : QWidget(nullptr, Qt::Window)
{
    setObjectName(QLatin1String(nombre));
    setWindowTitle(titulo);
    tFecha = SelectorFecha(this, "tFecha");
    btImprimir = Kit::Boton(this, "btImprimir", QStringLiteral("Imprimir"));
    btRegresar = Kit::Boton(this, "btRegresar", QStringLiteral("Salida"));
    campos_ = new QFormLayout;
    campos_->setLabelAlignment(Qt::AlignRight);
    campos_->addRow(QStringLiteral("Fecha:"), tFecha);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(btImprimir);
    botones->addWidget(btRegresar);
    auto* capa = new QVBoxLayout(this);
    capa->addLayout(campos_);
    capa->addStretch();
    capa->addLayout(botones);
    ConvencionTeclado::instalar(this);
    // Salida is excluded from Validacion, so leaving the screen is not held up by it.
    Validacion::instalar(this)->sinValidar(btRegresar);
    // The call goes through the virtual, so the derived screen's Imprimir runs.
    connect(btImprimir, &QPushButton::clicked, this, [this] { Imprimir(); });
    connect(btRegresar, &QPushButton::clicked, this, &QWidget::close);
    resize(420, 160);
}

// QLocale() is the default locale, so the text follows the workstation's settings rather than the
// picker's display format.
QString PantallaReporteCobros::fechaCorta() const { return QLocale().toString(tFecha->date(), QLocale::ShortFormat); }
