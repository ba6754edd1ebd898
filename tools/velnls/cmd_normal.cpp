// velnls normal: the upper-cased, charset-independent normal form of texts.
#include <cstdio>
#include <string>

#include "text_order.hpp"

namespace velnls {
namespace {

int run_normal(const std::vector<std::string> &arguments) {
    if (wants_help(arguments)) return print_help("normal");
    std::vector<std::string> texts;
    bool native = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == "--") {
            // The range starts at the -- itself, so parse_text_order still receives the marker,
            // and the words after it are not searched for --mode.
            texts.insert(texts.end(), arguments.begin() + static_cast<long>(i), arguments.end());
            break;
        }
        if (arguments[i] == "--mode" && i + 1 < arguments.size() &&
            (arguments[i + 1] == "0" || arguments[i + 1] == "1")) {
            // Mode 0 selects the native form; if --mode is repeated, the last one counts.
            native = arguments[++i] == "0";
        } else if (arguments[i] == "--mode") {
            return usage_error("normal: --mode takes 0 or 1");
        } else if (arguments[i] == "--sort" || arguments[i] == "--ignore-case") {
            // Refused here, before the remaining words go to parse_text_order.
            return usage_error("normal: unknown option '" + arguments[i] + "'");
        } else {
            texts.push_back(arguments[i]);
        }
    }
    TextOrder order;
    if (const int rc = parse_text_order("normal", texts, order); rc != exit_ok) return rc;
    // Tested only now, because before parse_text_order the list may also hold options such as
    // --locale.
    if (texts.empty()) return usage_error("normal needs at least one text");
    const CharsetDesc *charset = lictbn[order.handle.charset];
    for (const std::string &t : texts) {
        // Two output bytes for each input byte and 1024 to spare; the same size is passed on as
        // room.
        std::string out(2 * t.size() + 1024, '\0');
        auto *o = reinterpret_cast<uint8_t *>(out.data());
        const auto room = static_cast<uint32_t>(out.size()), n = static_cast<uint32_t>(t.size());
        const uint32_t length = native ? lihmnorm(o, room, t.data(), n, charset)
                                       : lirnorm(o, room, t.data(), n, charset);
        std::string line;
        char unit[8];
        // Takes whole 16-bit units. An odd last byte is dropped, and a length of 0 leaves an empty
        // line.
        for (uint32_t i = 0; i + 1 < length; i += 2) {
            // Native units lie in host byte order and are copied unchanged. Universal ones are put
            // together high byte first, so bytes 00 41 give 0041 on any host.
            uint16_t value;
            if (native)
                std::memcpy(&value, o + i, 2);
            else
                value = static_cast<uint16_t>(o[i] << 8 | o[i + 1]);
            std::snprintf(unit, sizeof unit, "%04X", value);
            line += unit;
        }
        std::printf("%s\n", line.c_str());
    }
    return exit_ok;
}

const Command normal_command{
    "normal", "normal [--locale LOCALE] [--strict] [--mode 0|1] [--] TEXT...",
    "Prints the normal form of each TEXT (in the charset of the handle built from\n"
    "LOCALE, or from NLS_LANG): one 16-bit unit per character of the upper-cased\n"
    "text, as four upper-case hexadecimal digits each, one text a line. Mode 1 (the\n"
    "default) gives the universal codes, the same in every charset; mode 0 the\n"
    "characters of the charset's base charset (multibyte characters folded to 16\n"
    "bits), the two forms of the password verifier's modes.\n" VELNLS_LOCALE_HELP,
    run_normal};

} // namespace
} // namespace velnls
