// SPDX-License-Identifier: GPL-3.0-or-later
#include "meter/TemporizadorConTag.h"

// Hands the parent to QTimer; the Tag starts out empty.
TemporizadorConTag::TemporizadorConTag(QObject* padre)
    : QTimer(padre)
{}
