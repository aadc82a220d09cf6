// SPDX-License-Identifier: GPL-3.0-or-later
#include "calllog/ImpresionListado.h"

#include "platform/PaginaImpresa.h"

#include <QPainter>
#include <QPrinter>

namespace ImpresionListado {

// Passes the three line lists in order through one lambda, escribir, which makes room before each
// line; after the first failure no further line is written.
bool Imprimir(QPrinter& impresora, const QFont& fuente,
              const QVector<ListadoLlamadas::Linea>& cabecera,
              const QVector<ListadoLlamadas::Linea>& titulos,
              const QVector<ListadoLlamadas::Linea>& llamadas)
{
    QPainter pintor;
    if (!pintor.begin(&impresora))
        return false;
    pintor.setFont(fuente);
    PaginaImpresa pagina(impresora, pintor);

    auto escribir = [&](const ListadoLlamadas::Linea& linea, bool repetirTitulos) {
        if (!pagina.CabeLinea()) {
            if (!pagina.NuevaPagina())
                return false;
            // Only call lines bring the titles back: during cabecera they are still to be written,
            // and during titulos they are being written.
            if (repetirTitulos) {
                for (const ListadoLlamadas::Linea& titulo : titulos)
                    pagina.Escribir(titulo);
            }
        }
        pagina.Escribir(linea);
        return true;
    };

    bool correcto = true;
    for (const ListadoLlamadas::Linea& linea : cabecera)
        correcto = correcto && escribir(linea, false);
    for (const ListadoLlamadas::Linea& linea : titulos)
        correcto = correcto && escribir(linea, false);
    for (const ListadoLlamadas::Linea& linea : llamadas) {
        // Terminada() ends the loop with correcto still true, so stopping here is not reported as
        // a failure and does not abort the job.
        if (!correcto || pagina.Terminada())
            break;
        correcto = escribir(linea, true);
    }
    if (!correcto)
        impresora.abort();
    // end() stands first so that it runs even when correcto is false.
    return pintor.end() && correcto;
}

} // namespace ImpresionListado
