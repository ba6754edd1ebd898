// Named settings: the process environment first, then the registry key
// software\vornex, with white space normalized in names and values.
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "frame/status.hpp"
#include "platform/platform.hpp"

namespace vel {
namespace {

constexpr uint32_t max_name = 31;
constexpr uint32_t max_value = 255;
constexpr int max_indirections = 255;

// A name or value as the lookups see it: at most 255 characters, normalized.
struct Text {
    char data[max_value + 1];
    uint32_t length;
};

// Drops leading and trailing white space and makes every inner run one blank.
// Reads at most length characters and stops at a zero byte.
void normalize(const char *in, uint32_t length, Text &out) noexcept {
    uint32_t n = 0;
    bool pending_blank = false;
    for (uint32_t i = 0; i < length && in[i] != '\0'; ++i) {
        unsigned char c = static_cast<unsigned char>(in[i]);
        if (std::isspace(c)) {
            pending_blank = n > 0;
            continue;
        }
        if (pending_blank && n < max_value) out.data[n++] = ' ';
        pending_blank = false;
        if (n < max_value) out.data[n++] = static_cast<char>(c);
    }
    out.data[n] = '\0';
    out.length = n;
}

// One lookup step: environment, then registry. On success the raw value is in
// value and the failure code is ok; otherwise it says why nothing was found.
bool lookup(const char *name, Text &value, Os &code) noexcept {
    size_t length = 0;
    switch (platform::env_get(name, value.data, sizeof value.data, length)) {
    case platform::Lookup::found:
        if (length > 0) {
            value.length = static_cast<uint32_t>(length);
            code = Os::ok;
            return true;
        }
        code = Os::not_found; // an empty value counts as absent
        break;
    case platform::Lookup::missing:
        code = Os::not_found;
        break;
    case platform::Lookup::too_long:
        code = Os::value_too_long;
        break;
    }
    if (!platform::registry_key_exists()) return false; // the environment's code stands
    size_t stored = 0;
    switch (platform::registry_get(name, value.data, sizeof value.data, stored)) {
    case platform::Lookup::found:
        value.length = static_cast<uint32_t>(stored - 1);
        code = Os::ok;
        return true;
    case platform::Lookup::too_long:
        code = Os::value_too_long;
        return false;
    case platform::Lookup::missing:
        code = Os::not_found;
        return false;
    }
    return false;
}

OsFailure settings_failure(Os code) noexcept {
    return OsFailure{code, 0, osmsg::settings};
}

int32_t read_setting(OsStatus *status, const char *name, uint32_t name_length, char *out,
                     uint32_t out_length, bool indirect) noexcept {
    Text current;
    normalize(name, name_length, current);
    Text value;
    Os code = Os::ok;
    if (!lookup(current.data, value, code)) {
        set_os_status(status, settings_failure(code));
        return -1;
    }
    if (indirect) {
        for (int steps = 1;; ++steps) {
            if (steps > max_indirections) {
                set_os_status(status, settings_failure(Os::missing_argument));
                return -2;
            }
            normalize(value.data, value.length, current);
            if (current.length > max_name) break; // too long to be a name: the result
            Text next;
            if (!lookup(current.data, next, code)) break; // the last value found stands
            value = next;
        }
    }
    Text result;
    normalize(value.data, value.length, result);
    uint32_t n = result.length < out_length ? result.length : out_length;
    std::memcpy(out, result.data, n);
    if (n < result.length) {
        set_os_status(status, settings_failure(Os::no_room));
        return -2;
    }
    clear_os_status(status);
    return static_cast<int32_t>(result.length);
}

uint32_t bounded_length(const char *text, uint32_t length) noexcept {
    uint32_t n = 0;
    while (n < length && text[n] != '\0') ++n;
    return n;
}

int32_t write_setting(OsStatus *status, const char *name, uint32_t name_length, const char *value,
                      uint32_t value_length) noexcept {
    uint32_t nlen = bounded_length(name, name_length);
    uint32_t vlen = value ? bounded_length(value, value_length) : 0;
    char *text = static_cast<char *>(platform::area_allocate(nlen + vlen + 2));
    if (!text) {
        set_os_status(status, settings_failure(Os::no_memory));
        return 0;
    }
    std::memcpy(text, name, nlen);
    text[nlen] = '=';
    if (vlen) std::memcpy(text + nlen + 1, value, vlen);
    text[nlen + 1 + vlen] = '\0';
    if (!platform::env_put(text)) {
        std::free(text);
        set_os_status(status, settings_failure(Os::missing_argument));
        return 0;
    }
    return 1;
}

} // namespace
} // namespace vel

// Read a named setting from the environment or the registry.
extern "C" int32_t sltbev(OsStatus *status, const char *name, uint32_t name_length, char *out,
                          uint32_t out_length, uint32_t flags) noexcept {
    using namespace vel;
    clear_os_status(status);
    if (!name || name_length == 0 || !out || out_length == 0) {
        set_os_status(status, settings_failure(Os::missing_argument));
        return -2;
    }
    if (name_length > max_name) {
        set_os_status(status, settings_failure(Os::no_room));
        return -2;
    }
    return read_setting(status, name, name_length, out, out_length, flags & SLTBEV_INDIRECT);
}

// Set or remove a variable of the process environment.
extern "C" int32_t sltbes(OsStatus *status, const char *name, uint32_t name_length,
                          const char *value, uint32_t value_length) noexcept {
    using namespace vel;
    clear_os_status(status);
    bool no_name = !name || name_length == 0 || name[0] == '\0';
    bool bad_value = value_length != 0 ? (!value || value[0] == '\0') : value != nullptr;
    if (no_name || bad_value) {
        set_os_status(status, settings_failure(Os::missing_argument));
        return 0;
    }
    if (name_length > max_name || value_length > max_value) {
        set_os_status(status, settings_failure(Os::no_room));
        return 0;
    }
    return write_setting(status, name, name_length, value, value_length);
}

// Store a value under the emulated registry key (a null value deletes it).
extern "C" int32_t velregset(const char *name, const char *value) noexcept {
    if (!name) return 0;
    return vel::platform::registry_set(name, value) ? 1 : 0;
}

// Remove the emulated registry key with all its values.
extern "C" void velregclear(void) noexcept {
    vel::platform::registry_clear();
}
