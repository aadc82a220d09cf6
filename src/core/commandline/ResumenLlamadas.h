// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calllog/Llamada.h"

#include <QDate>
#include <QLocale>
#include <QString>

#include <optional>

/**
 * The figures of "Cálculo total" and of "Estimado" for a terminal: the same
 * texts the call log window shows, as aligned columns.
 */
namespace ResumenLlamadas {

QString Texto(const QString& ruta, const Llamadas& lista, std::optional<QDate> inicio,
              std::optional<QDate> fin, QDate hoy, const QLocale& local = QLocale());

/** Lines of "label<tabs>value" as two columns, the values from column ancho + 4. */
QString Alinear(const QString& lineas, qsizetype ancho);

} // namespace ResumenLlamadas
