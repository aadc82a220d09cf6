// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "support/core/EntornoPrueba.h"
#include "support/core/RelojSimulado.h"

#include "meter/Arranque.h"
#include "meter/Contador.h"
#include "settings/Ajustes.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

/** What a test of the meter or of its window starts from: a fresh home, a clock, the files. */
struct BancoPrueba
{
    explicit BancoPrueba(const QDateTime& ahora);

    /** The defaults of a first run, then the given settings. */
    void Ajustar(const Ajustes::Valores& ajustes = {}) { AjustarEn(Reloj.Hoy(), ajustes); }
    static void AjustarEn(QDate hoy, const Ajustes::Valores& ajustes = {});

    /** The bytes of a file, or "<no existe>": a missing file is no empty one. */
    static QByteArray Leer(const QString& ruta);
    static void EscribirArchivo(const QString& ruta, const QByteArray& bytes);
    QByteArray Registro() const;
    /** The running call's checkpoint beside the log, or a file set aside from it. */
    static QString Respaldo(const QString& sufijo = QString());
    /** The files the checkpoint left beside the log. */
    static QStringList Restos();

    EntornoPrueba Entorno;
    RelojSimulado Reloj;
};

/**
 * A meter without its window, with its start-up, whose notices, sounds and notices for the desktop
 * are recorded. It can be killed (destroyed without a stop, which leaves the disk
 * as a kill -9 would) and started again.
 */
struct BancoContador : BancoPrueba
{
    struct AvisoDado
    {
        Contador::TipoAviso Tipo;
        QString Texto;
    };

    explicit BancoContador(const QDateTime& ahora);

    /** A new meter, and its start-up, in place of the one there, if any. */
    void Nuevo();
    void Matar()
    {
        Arrancador.reset();
        Medidor.reset();
    }
    /** Killed, then started again at `cuando`, with the notices of the new start only. */
    bool Rearrancar(const QDateTime& cuando);

    /** Lets n seconds go by, one tick for each. */
    void Segundos(int n);
    /** Starts a call and lets it run `segundos` seconds. */
    void Llamada(int segundos);
    const Contador::Cifras& Cifras() const { return Medidor->CifrasActuales(); }
    int AvisosDe(Contador::TipoAviso tipo) const;
    /** Whether a notice of that kind says texto. */
    bool Avisado(Contador::TipoAviso tipo, const QString& texto) const;

    std::unique_ptr<Contador> Medidor;
    std::unique_ptr<Arranque> Arrancador; ///< the start-up of Medidor
    QList<AvisoDado> Avisos;
    QStringList Sonidos;
    QStringList Notificaciones; ///< "title|text" of each notice for the notification area
};
