// The Unicode character of a universal code, for the library's clients.
#include "locale/tables/universal.hpp"
#include "velmnt23/locale.h"

// The Unicode scalar of a universal code, LIH_NO_SCALAR when it names none.
extern "C" VELMNT23_API uint32_t lihuscalar(uint32_t code) noexcept {
    if (code >= vel::locale::universal_code_count || code == LIC_NO_CHARACTER) return LIH_NO_SCALAR;
    return vel::locale::universal_scalar(static_cast<uint16_t>(code));
}
