// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

/**
 * The heap allocations of the program that links this: malloc, calloc, realloc and the aligned
 * ones are replaced by versions that count and hand on to the C library's, and operator new and
 * Qt's containers all allocate through them.
 */
namespace ContadorReservas {

/** Allocations since the program started. */
std::uint64_t Cuantas();

} // namespace ContadorReservas
