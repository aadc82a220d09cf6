// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

/**
 * Whether a dial-up connection is up: a point-to-point link (an interface of
 * type PPP, or whose name begins with "ppp") that is up and running. Tests
 * install a query of their own.
 */
class OnlineControl
{
public:
    virtual ~OnlineControl();

    virtual bool Connected() const;

    static const OnlineControl& Actual();
    /** Installs a query (nullptr brings back the real one). The caller keeps ownership. */
    static void Instalar(const OnlineControl* consulta);
};
