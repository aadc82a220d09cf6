// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Impresora.h"

#include "platform/Dialogos.h"
#include "platform/Impresion.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

namespace {

// Loads the printing module when first needed and hands a window's print jobs to it. The outcome
// of the load is one Carga shared by the whole program, while each Impresora keeps its own printer
// and the module that made it. Every print path goes through Dispositivo(), which fills both
// members.
struct Carga
{
    QString Ruta; ///< empty: the program's own module
    bool Probada = false;
    Impresion* Modulo = nullptr;
    QString Error;
};

Carga& EstadoCarga()
{
    static Carga carga;
    return carga;
}

} // namespace

Impresora::Impresora() = default;

Impresora::~Impresora()
{
    // Destroyed by the module that made it, even if UsarModulo() has since chosen another.
    if (m_Impresora)
        m_Modulo->Destruir(m_Impresora);
}

QPrinter* Impresora::Dispositivo()
{
    if (!m_Impresora) {
        m_Modulo = Modulo();
        if (m_Modulo)
            m_Impresora = m_Modulo->NuevaImpresora();
    }
    return m_Impresora;
}

bool Impresora::Elegir(QWidget* ventana)
{
    QPrinter* impresora = Dispositivo();
    if (!impresora) {
        Dialogos::Actual().Mensaje(ventana, QMessageBox::Critical, QString(), Aviso());
        return false;
    }
    return Dialogos::Actual().Imprimir(ventana, *impresora);
}

bool Impresora::ImprimirListado(const QFont& fuente,
                                const QVector<ListadoLlamadas::Linea>& cabecera,
                                const QVector<ListadoLlamadas::Linea>& titulos,
                                const QVector<ListadoLlamadas::Linea>& llamadas)
{
    QPrinter* impresora = Dispositivo();
    // Dispositivo() has to run first: it sets m_Modulo, which is not null when there is a printer.
    return impresora && m_Modulo->ImprimirListado(*impresora, fuente, cabecera, titulos, llamadas);
}

bool Impresora::ImprimirTabla(const QFont& fuente, const Impresion::Tabla& tabla)
{
    QPrinter* impresora = Dispositivo();
    return impresora && m_Modulo->ImprimirTabla(*impresora, fuente, tabla);
}

Impresion* Impresora::Modulo()
{
    Carga& carga = EstadoCarga();
    if (carga.Probada)
        return carga.Modulo;
    // Marked before trying, so a failure is remembered too: later calls return null without
    // loading or warning again, until UsarModulo().
    carga.Probada = true;
    // The module stays loaded: its printers live as long as the windows that keep them.
    QLibrary modulo(carga.Ruta.isEmpty() ? RutaModulo(QCoreApplication::applicationDirPath())
                                         : carga.Ruta);
    // resolve() loads the library itself, and gives null both when the file cannot be loaded and
    // when it lacks the entry point. QLibrary does not unload it when it goes out of scope.
    const auto obtener = reinterpret_cast<ObtenerImpresion>(modulo.resolve(NombreObtenerImpresion));
    if (!obtener) {
        carga.Error = modulo.errorString();
        qWarning("Tarimetro no puede imprimir: %s", qPrintable(carga.Error));
        return nullptr;
    }
    carga.Modulo = obtener();
    return carga.Modulo;
}

QString Impresora::Aviso()
{
    // The reason is filled in by a failed Modulo(), so this is asked after it.
    return QStringLiteral("No se puede imprimir: no se ha podido cargar el módulo de impresión "
                          "de Tarimetro.\n\n%1")
        .arg(EstadoCarga().Error);
}

QString Impresora::RutaModulo(const QString& carpetaPrograma)
{
    return QDir::cleanPath(carpetaPrograma + QLatin1Char('/') +
                           QStringLiteral(TARIMETRO_MODULO_IMPRESION));
}

void Impresora::UsarModulo(const QString& ruta)
{
    Carga& carga = EstadoCarga();
    carga.Ruta = ruta;
    // Makes the next Modulo() load again; the old result and error are cleared with it, so that
    // neither is taken for the new module's.
    carga.Probada = false;
    carga.Modulo = nullptr;
    carga.Error.clear();
}
