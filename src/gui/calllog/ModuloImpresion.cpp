// SPDX-License-Identifier: GPL-3.0-or-later
// The printing module: the one piece of the program that needs Qt PrintSupport, built as a
// module of its own and loaded by Impresora at the first print, so that a start does not
// load the printing library (and CUPS behind it) that most runs never use. It gives
// platform/Impresion.h over the print dialog, the call listing and the printed tables.
#include "calllog/ImpresionListado.h"
#include "platform/DialogoImpresion.h"
#include "platform/Impresion.h"
#include "platform/ImpresionTabla.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

namespace {

/** A4, with margins of 5 mm at the sides and 10 mm above and below: 20 cm across. */
void PonerPapel(QPrinter& impresora)
{
    impresora.setPageSize(QPageSize(QPageSize::A4));
    impresora.setPageMargins(QMarginsF(5, 10, 5, 10), QPageLayout::Millimeter);
}

class ImpresionQt final : public Impresion
{
public:
    QPrinter* NuevaImpresora() override { return new QPrinter(QPrinter::HighResolution); }

    void Destruir(QPrinter* impresora) override { delete impresora; }

    bool Dialogo(QWidget* padre, QPrinter& impresora) override
    {
        impresora.setPrintRange(QPrinter::AllPages);
        DialogoImpresion dialogo(&impresora, padre);
        return dialogo.exec() == QDialog::Accepted;
    }

    bool ImprimirListado(QPrinter& impresora, const QFont& fuente,
                         const QVector<ListadoLlamadas::Linea>& cabecera,
                         const QVector<ListadoLlamadas::Linea>& titulos,
                         const QVector<ListadoLlamadas::Linea>& llamadas) override
    {
        PonerPapel(impresora);
        return ImpresionListado::Imprimir(impresora, fuente, cabecera, titulos, llamadas);
    }

    bool ImprimirTabla(QPrinter& impresora, const QFont& fuente, const Tabla& tabla) override
    {
        PonerPapel(impresora);
        return ImpresionTabla::Imprimir(impresora, fuente, tabla);
    }
};

} // namespace

extern "C" Q_DECL_EXPORT Impresion* TarimetroImpresion()
{
    static ImpresionQt impresion;
    return &impresion;
}
