// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

/**
 * One meter per user session. The first start takes a lock and listens on a
 * local socket, both in a folder private to the user ($XDG_RUNTIME_DIR); a
 * later start finds the lock taken and asks the first, through the socket, to
 * show its main window. Without $XDG_RUNTIME_DIR, or when it is not the user's
 * own with mode 0700, the folder is "sesion" in the data folder. The lock of a
 * killed program is taken over by the next start, and the socket it left is
 * removed. A lock, a socket or a peer of another user's is never trusted.
 */
class InstanciaUnica : public QObject
{
    Q_OBJECT

public:
    explicit InstanciaUnica(QObject* padre = nullptr);
    ~InstanciaUnica() override;

    /**
     * Whether this process is the meter; it then answers the later starts. A
     * meter that cannot tell (no private folder) is the meter, with a Motivo.
     */
    [[nodiscard]] bool Tomar();
    /** Asks the running meter to show its window; false when it did not answer. */
    bool AvisarAlPrimero();
    /** Why the last call failed, for the user. */
    QString Motivo() const { return m_Motivo; }

    /** The folder of the lock and the socket; "sesion" is created, private, when missing. */
    static QString Carpeta();

signals:
    void MostrarPedido();

private:
    void Escuchar();
    void Atender();

    QString m_Carpeta;
    std::unique_ptr<QLockFile> m_Cerrojo;
    int m_Escucha = -1; ///< the listening socket
    QString m_Motivo;
};
