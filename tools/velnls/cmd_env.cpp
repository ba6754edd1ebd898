// velnls env: look a setting up as the library does, environment first, then
// the registry key.
#include <cstring>
#include <string>

#include "command.hpp"
#include "velmnt23/frame.h"

namespace velnls {
namespace {

// The library's own callers read settings into 256-byte buffers.
constexpr uint32_t value_room = 255;

// Accepts options and the name in either order. An empty name means that none has been seen yet,
// so an empty argument is passed over, and a second non-empty one is an error.
int run_env(const std::vector<std::string> &args) {
    if (wants_help(args)) return print_help("env");
    std::string name;
    uint32_t flags = 0;
    bool options = true;
    for (const std::string &a : args) {
        // After -- the remaining arguments are taken as names even when they begin with a dash. A
        // lone dash is a name in any position, because an option needs at least two characters.
        if (options && a == "--")
            options = false;
        else if (options && a == "--indirect")
            flags |= SLTBEV_INDIRECT;
        else if (options && a.size() > 1 && a[0] == '-')
            return usage_error("env: unknown option '" + a + "'");
        else if (name.empty())
            name = a;
        else
            return usage_error("env takes one NAME");
    }
    if (name.empty()) return usage_error("env: missing NAME");
    // One byte longer than the room passed to sltbev and zeroed, so a value of the full 255 bytes
    // is still followed by a zero.
    char value[value_room + 1] = {};
    OsStatus status{};
    int32_t n =
        sltbev(&status, name.data(), static_cast<uint32_t>(name.size()), value, value_room, flags);
    // -1 means that the setting was not found, so it must be tested before the general negative
    // case, which reports an error code from status.
    if (n == -1) return failure(name + " is not set");
    if (n < 0)
        return failure("lookup of " + name + " failed: status " +
                       std::to_string(status.error_code));
    // A result of 0 or more is the value's length, and it bounds the print.
    std::printf("%.*s\n", n, value);
    return exit_ok;
}

// Looks up NLS_LANG with indirection on and without a status record. The 8 is the length of the
// name and must change with it.
void demo_settings(std::FILE *out) {
    const char *name = "NLS_LANG";
    char value[value_room + 1] = {};
    int32_t n = sltbev(nullptr, name, 8, value, value_room, SLTBEV_INDIRECT);
    if (n >= 0)
        std::fprintf(out, "%s = %.*s\n", name, n, value);
    else
        std::fprintf(out, "%s is not set (environment, then the registry key software\\vornex)\n",
                     name);
}

const Command env_command{
    "env", "env NAME [--indirect]",
    "Prints the value of the setting NAME: the process environment first, then the\n"
    "registry key software\\vornex, with white space normalized. With --indirect a\n"
    "value that is itself a setting's name (31 characters at most) is followed, up to\n"
    "255 times. Exits 1 when NAME is set nowhere or the lookup fails.",
    run_env};
const DemoSection settings_section{10, "settings lookup", demo_settings};

} // namespace
} // namespace velnls
