// SPDX-License-Identifier: GPL-3.0-or-later
#include "ContadorReservas.h"

#include <atomic>
#include <cerrno>
#include <cstddef>

// glibc's own allocator under its internal names: what the replacements below hand on to.
extern "C" {
void* __libc_malloc(std::size_t tamano);
void* __libc_calloc(std::size_t cuantos, std::size_t tamano);
void* __libc_realloc(void* bloque, std::size_t tamano);
void* __libc_memalign(std::size_t alineacion, std::size_t tamano);
void __libc_free(void* bloque);
}

namespace {
// Initialised at compile time, so allocations made by static constructors before main are counted
// too.
std::atomic<std::uint64_t> g_Reservas{0};

void Contar()
{
    // Relaxed order is enough, as no other data depends on the count. Nothing here may allocate:
    // malloc calls this function and would recurse.
    g_Reservas.fetch_add(1, std::memory_order_relaxed);
}
} // namespace

std::uint64_t ContadorReservas::Cuantas()
{
    return g_Reservas.load(std::memory_order_relaxed);
}

extern "C" {

void* malloc(std::size_t tamano) noexcept
{
    Contar();
    return __libc_malloc(tamano);
}

void* calloc(std::size_t cuantos, std::size_t tamano) noexcept
{
    Contar();
    return __libc_calloc(cuantos, tamano);
}

void* realloc(void* bloque, std::size_t tamano) noexcept
{
    // One per call, even where the block grows in place.
    Contar();
    return __libc_realloc(bloque, tamano);
}

void free(void* bloque) noexcept
{
    __libc_free(bloque);
}

void* memalign(std::size_t alineacion, std::size_t tamano) noexcept
{
    Contar();
    return __libc_memalign(alineacion, tamano);
}

void* aligned_alloc(std::size_t alineacion, std::size_t tamano) noexcept
{
    Contar();
    return __libc_memalign(alineacion, tamano);
}

int posix_memalign(void** bloque, std::size_t alineacion, std::size_t tamano) noexcept
{
    // A power of two shares no bit with the number below it: 16 & 15 is 0, while 24 & 23 is 16 and
    // is refused. A refused request is not counted.
    if (alineacion < sizeof(void*) || (alineacion & (alineacion - 1)) != 0)
        return EINVAL;
    Contar();
    void* nuevo = __libc_memalign(alineacion, tamano);
    // A null block is a failure only if bytes were asked for; on failure the caller's pointer
    // stays untouched.
    if (!nuevo && tamano != 0)
        return ENOMEM;
    *bloque = nuevo;
    return 0;
}

} // extern "C"
