// The message handle: initialisation (finding and opening the file, with the
// AMERICAN file as the second choice) and termination.
#include <cstring>

#include "locale/handle.hpp"
#include "message/area.hpp"
#include "message/message.hpp"

namespace vel::message {
namespace {

constexpr char american[] = "AMERICAN_AMERICA.WE8ISO8859P1";

// Opens the file for one language abbreviation into the handle.
bool open_for(MsgHandle &h, const char *directory, const char *abbreviation,
              const char *file_name) noexcept {
    char name[translated_room];
    const char *path = file_name;
    if (!path) {
        if (first_file_name(directory, h.product, h.facility, abbreviation, name) == 0)
            return false;
        path = name;
    }
    FileInfo info;
    if (!open_message_file(path, info)) return false;
    h.file = info.file;
    h.index_block_count = info.index_blocks;
    h.message_block_count = info.message_blocks;
    h.file_charset = info.charset;
    return true;
}

void initialise(MsgHandle &h, const char *directory, const char *product, const char *facility,
                const LangId *language, uint32_t *size, const char *file_name) noexcept {
    std::memset(&h, 0, sizeof h);
    h.file = SLFILE_INVALID;
    h.product = product;
    h.facility = facility;
    LangId fallback_language;
    if (!language) language = lihlntoid("", 0, &fallback_language);
    h.target_charset = locale::charset_of(language);
    h.ascii_charset = lihchtoid("US7ASCII", 8);
    bool opened = open_for(h, directory, abbreviation_of(language), file_name);
    if (!opened) {
        LangId us;
        lihlntoid(american, sizeof american - 1, &us);
        opened = open_for(h, directory, abbreviation_of(&us), file_name);
    }
    if (opened) {
        h.state = LMSR_STATE_OPEN;
        if (size) *size = h.message_block_count * block_slot + header_size;
        return;
    }
    h.state = LMSR_STATE_NO_FILE;
    h.result = LMSR_NO_FILE;
    h.file_charset = lihchtoid("WE8ISO8859P1", 12);
    if (size) *size = 0;
}

} // namespace

const char *abbreviation_of(const LangId *language) noexcept {
    const LangDef *def = language ? locale::language_of(language)
                                  : locale::language_record(locale::default_language);
    return def->abbreviation ? def->abbreviation : "";
}

} // namespace vel::message

using vel::message::initialise;

// Initialise a message handle, the file found by directory, product or file name.
extern "C" MsgHandle *lmsritd(MsgHandle *handle, const char *directory, const char *product,
                              const char *facility, const void *reserved, const LangId *language,
                              uint32_t *size, const char *file_name) noexcept {
    if (!handle) return nullptr;
    initialise(*handle, directory, product, facility, language, size, file_name);
    return handle;
}

// Initialise a message handle, the file found by product.
extern "C" MsgHandle *lmsrip(MsgHandle *handle, const char *product, const char *facility,
                             const void *reserved, const LangId *language,
                             uint32_t *size) noexcept {
    return lmsritd(handle, nullptr, product, facility, reserved, language, size, nullptr);
}

// Initialise a message handle, the file found in a directory.
extern "C" MsgHandle *lmsrid(MsgHandle *handle, const char *directory, const char *product,
                             const char *facility, const void *reserved, const LangId *language,
                             uint32_t *size) noexcept {
    return lmsritd(handle, directory, product, facility, reserved, language, size, nullptr);
}

// Initialise a message handle on a named file.
extern "C" MsgHandle *lmsritp(MsgHandle *handle, const char *product, const char *facility,
                              const void *reserved, const LangId *language, uint32_t *size,
                              const char *file_name) noexcept {
    return lmsritd(handle, nullptr, product, facility, reserved, language, size, file_name);
}

// Terminate a message handle: slots back to the area, the file closed, the handle cleared.
extern "C" int32_t lmsrtrm(MsgHandle *handle) noexcept {
    using namespace vel::message;
    if (!handle) return 0;
    if (handle->state == LMSR_STATE_OPEN || handle->state == LMSR_STATE_CACHED) {
        release_cache(*handle);
        if (handle->state == LMSR_STATE_OPEN) close_file(handle->file);
    }
    std::memset(handle, 0, sizeof *handle);
    return 0;
}
