// velnls sortkey: the sort keys of texts in hexadecimal, one a line.
#include <cstdio>
#include <cstring>
#include <string>

#include "hex.hpp"
#include "text_order.hpp"

namespace velnls {
namespace {

// Turns each text into its sort key and prints the key in hexadecimal. run_sortkey takes out
// --special itself and hands the remaining words to parse_text_order, which sets up the TextOrder
// whose handle both key builders are given; keys are then built and printed one text at a time.
// The demo takes no arguments: it fills a handle for each sort itself and gets its keys through
// append_key.
int run_sortkey(const std::vector<std::string> &arguments) {
    if (wants_help(arguments)) return print_help("sortkey");
    std::vector<std::string> texts;
    bool special = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == "--") {
            // The "--" is copied along with what follows it, so the marker still stands in texts
            // when parse_text_order reads them.
            texts.insert(texts.end(), arguments.begin() + static_cast<long>(i), arguments.end());
            break;
        }
        if (arguments[i] == "--special")
            special = true;
        else if (arguments[i] == "--ignore-case")
            return usage_error("sortkey: unknown option '--ignore-case'");
        else
            texts.push_back(arguments[i]);
    }
    TextOrder order;
    if (const int rc = parse_text_order("sortkey", texts, order); rc != exit_ok) return rc;
    // Tested only after parse_text_order, because until then texts may hold options such as
    // --locale, which are not texts.
    if (texts.empty()) return usage_error("sortkey needs at least one text");
    for (const std::string &t : texts) {
        const auto n = static_cast<uint32_t>(t.size());
        // Four key bytes for each text byte and four more: "Apfel" gets 24, and an empty text
        // still gets 4.
        std::string key(4 * t.size() + 4, '\0');
        auto *k = reinterpret_cast<uint8_t *>(key.data());
        const auto room = static_cast<uint32_t>(key.size());
        uint32_t length;
        if (special) {
            NlsStatus st{};
            length = lirmcl(k, room, t.data(), n, &order.handle, &st);
        } else {
            uint32_t remaining = 0;
            length = lihmcoll(k, room, t.data(), n, &remaining, &order.handle);
        }
        std::printf("%s\n", to_hex(k, length).c_str());
    }
    return exit_ok;
}

// Keys under three sorts, whose byte order is the order of the words.
void demo(std::FILE *out) {
    // The last word is split in two literals because a hex escape takes every hex digit after it:
    // "\xdfe" would be read as one escape.
    const char *const words[] = {"Apfel", "apfel", "\xc4pfel",
                                 "Stra\xdf"
                                 "e"};
    const char *const shown[] = {"Apfel", "apfel", "<A umlaut>pfel", "Stra<sharp s>e"};
    for (const char *sort : {"BINARY", "GERMAN", "XGERMAN"}) {
        TextOrder order;
        lihlntoid(".WE8ISO8859P1", 13, &order.handle);
        uint32_t status = 0;
        // The handle must be filled by lihlntoid first, since lipsset only puts the named sort
        // into it.
        lipsset(lipsget(sort, static_cast<uint32_t>(std::strlen(sort)), 1, &status), &order.handle);
        for (size_t i = 0; i < 4; ++i) {
            std::string key;
            order.append_key(key, words[i], static_cast<uint32_t>(std::strlen(words[i])));
            std::fprintf(out, "%-8s %-18s %s\n", sort, shown[i],
                         to_hex(reinterpret_cast<const uint8_t *>(key.data()), key.size()).c_str());
        }
    }
}

const Command sortkey_command{
    "sortkey", "sortkey [--locale LOCALE] [--strict] [--sort NAME] [--special] [--] TEXT...",
    "Prints the sort key of each TEXT (in the handle's charset) in upper-case\n"
    "hexadecimal, one a line, under the sort of the handle built from LOCALE, or\n"
    "from NLS_LANG; --sort overrides the handle's sort. Keys compare bytewise as\n"
    "their texts do. --special builds the key with the sort's expansions and\n"
    "contractions (the order of velnls sort); without it they are left out.\n" VELNLS_LOCALE_HELP,
    run_sortkey};

const DemoSection sortkey_section{26, "sort keys (velnls sortkey)", demo};

} // namespace
} // namespace velnls
