// Message file names: the directory from the settings (or the caller), the
// facility, the language abbreviation and the extension.
#include <cstring>

#include "frame/status.hpp"
#include "message/message.hpp"
#include "velmnt23/message.h"

namespace vel::message {
namespace {

constexpr char separator = '/';
constexpr char default_home[] = "/VRXNT/";
constexpr char default_dbs[] = "DBS/";
constexpr char all_languages[] = "<language>";
constexpr char extension[] = ".MSB";
constexpr uint32_t facility_part = 5, language_part = 3;
// The settings readers' buffer: 255 characters and a terminator.
constexpr uint32_t setting_room = 255;

// A name under construction; room for two settings, the parts and the extension.
struct Name {
    char text[2 * setting_room + 32];
    uint32_t length = 0;

    void add(const char *s, uint32_t max = UINT32_MAX) noexcept {
        for (uint32_t i = 0; s && i < max && s[i] != '\0' && length + 1 < sizeof text; ++i)
            text[length++] = s[i];
        text[length] = '\0';
    }
    void add_separator_if_needed() noexcept {
        if (length > 0 && text[length - 1] != separator) add("/");
    }
};

// A setting's value; false when it is absent, empty or cannot be read.
bool setting(const char *name, char (&value)[setting_room + 1]) noexcept {
    if (!name || name[0] == '\0') return false;
    uint32_t length = static_cast<uint32_t>(strnlen(name, 32));
    OsStatus ignored{};
    int32_t n = sltbev(&ignored, name, length, value, setting_room, 0);
    if (n <= 0) return false;
    value[n] = '\0';
    return true;
}

// The directory chosen for a product by the settings, into name.
void settings_directory(Name &name, const char *product) noexcept {
    char value[setting_room + 1];
    if (setting(product, value) || setting("UTILITY_MSG", value)) {
        name.add(value);
        return;
    }
    if (setting("VORNEX_HOME", value)) {
        name.add(value);
        name.add_separator_if_needed();
    } else {
        name.add(default_home);
    }
    if (setting("VORNEX_DBS", value))
        name.add(value);
    else
        name.add(default_dbs);
}

void file_part(Name &name, const char *facility, const char *language) noexcept {
    name.add_separator_if_needed();
    name.add(facility, facility_part);
    if (language && std::strcmp(language, all_languages) == 0)
        name.add("*");
    else
        name.add(language, language_part);
    name.add(extension);
}

uint32_t deliver(OsStatus *status, const char *text, uint32_t length, char *out,
                 uint32_t out_length) noexcept {
    if (!out || length >= out_length) {
        set_os_status(status, OsFailure{Os::name_too_long, 0, osmsg::name});
        return 0;
    }
    std::memcpy(out, text, length + 1);
    return length + 1;
}

} // namespace

uint32_t build_name(OsStatus *status, char *out, uint32_t out_length, const char *directory,
                    bool by_product, const char *product, const char *facility,
                    const char *language) noexcept {
    clear_os_status(status);
    Name name;
    name.text[0] = '\0';
    if (by_product)
        settings_directory(name, product);
    else
        name.add(directory);
    file_part(name, facility, language);
    return deliver(status, name.text, name.length, out, out_length);
}

uint32_t platform_name(OsStatus *status, const char *name, char *out,
                       uint32_t out_length) noexcept {
    clear_os_status(status);
    const char *text = name ? name : "";
    size_t length = std::strlen(text);
    if (length >= out_length) {
        set_os_status(status, OsFailure{Os::name_too_long, 0, osmsg::name});
        return 0;
    }
    return deliver(status, text, static_cast<uint32_t>(length), out, out_length);
}

uint32_t first_file_name(const char *directory, const char *product, const char *facility,
                         const char *abbreviation, char (&name)[translated_room]) noexcept {
    char built[build_room];
    OsStatus status{};
    uint32_t n = directory ? build_name(&status, built, build_room, directory, false, nullptr,
                                        facility, abbreviation)
                           : build_name(&status, built, build_room, nullptr, true, product,
                                        facility, abbreviation);
    if (n == 0) return 0;
    n = platform_name(&status, built, name, translated_room);
    return n ? n - 1 : 0;
}

} // namespace vel::message

using namespace vel::message;

// Build a message file name in the directory the settings choose for a product.
extern "C" uint32_t slerbfn(OsStatus *status, char *out, uint32_t out_length, const char *product,
                            const char *facility, const char *language) noexcept {
    return build_name(status, out, out_length, nullptr, true, product, facility, language);
}

// Build a message file name in the given directory.
extern "C" uint32_t slerbdf(OsStatus *status, char *out, uint32_t out_length, const char *directory,
                            const char *facility, const char *language) noexcept {
    return build_name(status, out, out_length, directory ? directory : "", false, nullptr, facility,
                      language);
}

// Copy a file name as the platform's name of the file.
extern "C" uint32_t slertr(OsStatus *status, const char *name, char *out,
                           uint32_t out_length) noexcept {
    return platform_name(status, name, out, out_length);
}

// The name of the message file a handle would open first.
extern "C" uint32_t lmsrtd(const char *directory, const char *product, const char *facility,
                           const LangId *language, char *out, uint32_t out_length) noexcept {
    char name[translated_room];
    uint32_t n = first_file_name(directory, product, facility, abbreviation_of(language), name);
    if (n == 0) return 0;
    if (out && n < out_length) std::memcpy(out, name, n + 1);
    return n;
}

// The name of the message file a handle would open first, found by product.
extern "C" uint32_t lmsrtp(const char *product, const char *facility, const LangId *language,
                           char *out, uint32_t out_length) noexcept {
    return lmsrtd(nullptr, product, facility, language, out, out_length);
}
