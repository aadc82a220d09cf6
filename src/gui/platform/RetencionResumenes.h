// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

class QTimer;

/**
 * The history's summaries held back while a file exists, so that the end-to-end tests can use
 * the window while its rows are still being summarised: with TARIMETRO_RETENER_RESUMENES=RUTA
 * the readers of ResumenesPendientes wait before each log as long as RUTA exists (it is looked
 * at every tenth of a second), and go on once it is removed. The program says so on standard
 * error, in a line "retencion-resumenes activa".
 */
class RetencionResumenes : public QObject
{
    Q_OBJECT

public:
    explicit RetencionResumenes(const QString& ruta, QObject* padre = nullptr);

    /** Installs one on the application when TARIMETRO_RETENER_RESUMENES names a file (once). */
    static void InstalarSiSePide();

    /** Whether the summaries are held now. */
    bool Retenidos() const { return m_Retenidos; }

    /** Looks at the file now: held while it exists, let go for good once it is gone. */
    void Mirar();

private:
    const QString m_Ruta;
    QTimer* m_Reloj = nullptr;
    bool m_Retenidos = false;
    bool m_Soltados = false; ///< the file has gone: nothing is held again
};
