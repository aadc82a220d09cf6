// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QObject;

/**
 * What the sound module gives: a QSoundEffect (driven through its properties and slots,
 * source, play() and stop(), so that its user needs no Qt Multimedia) owned by padre,
 * that calls alFallar when a file cannot be played.
 */
using CrearEfectoSonido = QObject* (*)(QObject* padre, void (*alFallar)());

/** The name the module exports it under. */
inline constexpr char NombreCrearEfectoSonido[] = "TarimetroEfectoSonido";
