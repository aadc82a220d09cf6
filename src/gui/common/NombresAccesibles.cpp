// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/NombresAccesibles.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <QToolBar>
#include <QToolButton>

namespace {

const char* const PropiedadCifra = "TituloCifra";
const char* const PropiedadGrafico = "TituloGrafico";

/** A figure: its caption and what it shows now, read only when the reader asks. */
class CifraLeida : public QAccessibleWidget
{
public:
    explicit CifraLeida(QLabel* cifra)
        : QAccessibleWidget(cifra, QAccessible::StaticText)
    {}

    QString text(QAccessible::Text tipo) const override
    {
        if (tipo != QAccessible::Name)
            return QAccessibleWidget::text(tipo);
        const auto* cifra = static_cast<const QLabel*>(widget());
        const QString titulo = cifra->property(PropiedadCifra).toString();
        const QString valor = cifra->text().trimmed();
        return valor.isEmpty() ? titulo : titulo + QStringLiteral(": ") + valor;
    }
};

QAccessibleInterface* Fabrica(const QString& clase, QObject* objeto)
{
    // Asked for the object's own class first: a label of one of the program's classes is
    // read here before Qt's interface for QLabel is looked for.
    Q_UNUSED(clase);
    if (auto* cifra = qobject_cast<QLabel*>(objeto);
        cifra && objeto->property(PropiedadCifra).isValid())
        return new CifraLeida(cifra);
    if (objeto->isWidgetType() && objeto->property(PropiedadGrafico).isValid())
        return new QAccessibleWidget(static_cast<QWidget*>(objeto), QAccessible::Chart);
    return nullptr;
}

void InstalarFabrica()
{
    static const bool instalada = [] {
        QAccessible::installFactory(Fabrica);
        return true;
    }();
    (void)instalada;
}

} // namespace

void NombresAccesibles::Cifra(QLabel* cifra, const QString& titulo)
{
    InstalarFabrica();
    cifra->setProperty(PropiedadCifra, titulo);
    // A label with a name of its own tells the reader nothing when its text changes.
    cifra->setAccessibleName(titulo);
}

void NombresAccesibles::Grafico(QWidget* grafico, const QString& titulo)
{
    InstalarFabrica();
    grafico->setProperty(PropiedadGrafico, titulo);
    grafico->setAccessibleName(titulo);
}

void NombresAccesibles::ResumenGrafico(QWidget* grafico, const QString& resumen)
{
    if (grafico->accessibleDescription() != resumen)
        grafico->setAccessibleDescription(resumen);
}

void NombresAccesibles::Titulo(QWidget* campo, const QString& titulo)
{
    campo->setAccessibleName(titulo);
    auto* etiqueta = new QLabel(titulo, campo->parentWidget());
    etiqueta->setObjectName(campo->objectName() + QStringLiteral("Titulo"));
    etiqueta->setBuddy(campo);
    etiqueta->hide();
}

void NombresAccesibles::Barra(QToolBar* barra, const QString& nombre)
{
    barra->setAccessibleName(nombre);
    // Qt's own name for it; it is checkable, so a reader finds a nameless check box.
    if (auto* extension = barra->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button")))
        extension->setAccessibleName(QStringLiteral("Más botones"));
}

void NombresAccesibles::Anunciar(QWidget* control)
{
    QAccessibleEvent evento(control, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&evento);
}
