// Process environment.
#include <cstdlib>
#include <cstring>

#include "platform/platform.hpp"

namespace vel::platform {

Lookup env_get(const char *name, char *buffer, size_t capacity, size_t &length) noexcept {
    length = 0;
    const char *value = std::getenv(name);
    if (!value) return Lookup::missing;
    size_t n = std::strlen(value);
    if (n + 1 > capacity) return Lookup::too_long;
    std::memcpy(buffer, value, n + 1);
    length = n;
    return Lookup::found;
}

bool env_put(char *text) noexcept {
    const char *eq = std::strchr(text, '=');
    if (eq && eq[1] == '\0') {
        // An entry without a value removes the variable rather than leaving it empty.
        *const_cast<char *>(eq) = '\0';
        bool ok = unsetenv(text) == 0;
        *const_cast<char *>(eq) = '=';
        if (ok) std::free(text);
        return ok;
    }
    return putenv(text) == 0;
}

} // namespace vel::platform
