// The text of an operating-system layer failure: the message number, the text
// of that message from the operating-system message file, the error number.
#include <cstdio>
#include <cstring>

#include "message/message.hpp"

namespace vel::message {
namespace {

constexpr char product[] = "PELLAN71";
constexpr char facility[] = "SOSD";
constexpr uint32_t line_max = 128;
// Room the " (OS n)" part needs beyond the message: more than 10 characters free.
constexpr uint32_t os_part_room = 10;

uint32_t os_error_text(const OsStatus &status, char *out, uint32_t out_length) noexcept {
    LangId language;
    lihcurrlangid(&language);
    MsgHandle h;
    lmsrip(&h, product, facility, nullptr, &language, nullptr);
    char message[text_max + 1];
    lmsrgbf(&h, status.message_number, message, sizeof message);
    lmsrtrm(&h);

    char line[line_max + 32];
    int n = std::snprintf(line, sizeof line, "OSD-%.5u: ", status.message_number);
    uint32_t length = n > 0 ? static_cast<uint32_t>(n) : 0;
    if (length > line_max) length = line_max;
    size_t text_length = std::strlen(message);
    if (text_length > line_max - length) text_length = line_max - length;
    std::memcpy(line + length, message, text_length);
    length += static_cast<uint32_t>(text_length);
    line[length] = '\0';
    if (status.os_error != 0 && line_max - length > os_part_room) {
        n = std::snprintf(line + length, sizeof line - length, " (OS %u)", status.os_error);
        if (n > 0) length += static_cast<uint32_t>(n);
    }
    if (length > out_length - 1) length = out_length - 1;
    std::memcpy(out, line, length);
    out[length] = '\0';
    return length;
}

} // namespace
} // namespace vel::message

// Write the text of an operating-system layer failure.
extern "C" uint32_t slgems(const OsStatus *status, char *out, uint32_t out_length) noexcept {
    if (!status || !out || out_length == 0) return 0;
    return vel::message::os_error_text(*status, out, out_length);
}
