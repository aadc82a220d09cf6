// SPDX-License-Identifier: GPL-3.0-or-later
// Prints what the real connection query answers: "1" when a dial-up link is up, "0" otherwise.
#include "platform/OnlineControl.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication aplicacion(argc, argv);
    std::puts(OnlineControl::Actual().Connected() ? "1" : "0");
    return 0;
}
