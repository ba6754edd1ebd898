// Version banners, the scoped work area, the no-operation entry and the empty string.
#include <cstdlib>
#include <cstring>

#include "platform/platform.hpp"
#include "velmnt23/frame.h"

namespace vel {
namespace {

constexpr char library_banner[] = "VELMNT23 Locale Runtime, Version 23.1";
constexpr char numeric_banner[] = "VELMNT23 Numeric and Format Utilities, Rel 23.1";
static_assert(sizeof library_banner - 1 == VELMNT23_LIVERS_LENGTH, "banner length is fixed");
static_assert(sizeof numeric_banner - 1 == VELMNT23_LMFVER_LENGTH, "banner length is fixed");
static_assert(sizeof(NlsStatus) == 192, "the status record is a 192-byte work area");
static_assert(sizeof(NlsRouteEdge) == 8, "a route edge is 8 bytes");
static_assert(sizeof(OsStatus) == 12, "three 32-bit words");

// A banner is written whole with its zero or not at all.
template <size_t N>
uint32_t write_banner(const char (&banner)[N], char *buffer, uint32_t length) noexcept {
    if (!buffer || length < N) return 0;
    std::memcpy(buffer, banner, N);
    return static_cast<uint32_t>(N);
}

// Frees the area even when a C++ callback leaves by an exception.
struct AreaGuard {
    void *area;
    ~AreaGuard() { std::free(area); }
};

} // namespace
} // namespace vel

// The library banner.
extern "C" uint32_t livers(char *buffer, uint32_t length) noexcept {
    return vel::write_banner(vel::library_banner, buffer, length);
}

// The numeric-utilities banner.
extern "C" uint32_t lmfver(char *buffer, uint32_t length) noexcept {
    return vel::write_banner(vel::numeric_banner, buffer, length);
}

// Run a callback with a work area that lives only for the call.
extern "C" void smaacb(SmaCallback callback, void *context, size_t size) {
    vel::AreaGuard guard{vel::platform::area_allocate(size ? size : 1)};
    if (callback) callback(context, guard.area);
}

// No operation.
extern "C" void lunoop(void) noexcept {}

extern "C" const char lunulstr[4] = {0, 0, 0, 0};
