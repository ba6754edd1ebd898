// What velnls sort and velnls compare share: the handle that the options
// --locale and --sort choose, and the comparison that --ignore-case chooses.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "command.hpp"
#include "locale_arg.hpp"
#include "velmnt23/locale.h"
#include "velmnt23/sortkeys.h"
#include "velmnt23/strings.h"

namespace velnls {

struct Encoding;
struct TextOrder;
// compare() of texts in another encoding than the handle's charset (encoding.cpp).
int32_t compare_encoded(const TextOrder &order, const char *a, uint32_t na, const char *b,
                        uint32_t nb);

struct TextOrder {
    LangId handle{};
    bool ignore_case = false;
    const Encoding *encoding = nullptr; // --encoding: texts converted for the comparison

    // Compares two counted texts under the handle's sort.
    int32_t compare(const char *a, uint32_t na, const char *b, uint32_t nb) const {
        if (encoding) return compare_encoded(*this, a, na, b, nb);
        // One status record per thread, zeroed once: clearing 192 bytes for every one of
        // a sort's comparisons cost a fifth of its time.
        static thread_local NlsStatus st{};
        return ignore_case ? lincml(a, na, b, nb, &handle, &st)
                           : lincmp(a, na, b, nb, &handle, &st);
    }

    // Appends the sort key of a counted text to keys: keys of two texts
    // compare bytewise as compare() compares the texts. The text ends at its
    // count or a zero byte, as for compare().
    void append_key(std::string &keys, const char *text, uint32_t n) const {
        if (const void *zero = std::memchr(text, 0, n))
            n = static_cast<uint32_t>(static_cast<const char *>(zero) - text);
        if (ignore_case && !(handle.flags & LIH_SINGLE_BYTE)) {
            append_caseless_character_key(keys, text, n);
            return;
        }
        std::string lowered;
        if (ignore_case) {
            const uint8_t *lower = lictbn[handle.charset]->lower;
            lowered.assign(text, n);
            for (char &c : lowered) c = static_cast<char>(lower[static_cast<uint8_t>(c)]);
            text = lowered.data();
        }
        const size_t at = keys.size();
        keys.resize(at + 4 * static_cast<size_t>(n) + 4);
        NlsStatus st{};
        const uint32_t length =
            lirmcl(reinterpret_cast<uint8_t *>(&keys[at]), 4 * n + 4, text, n, &handle, &st);
        keys.resize(at + length);
    }

  private:
    // Multibyte text without case: each character as its length and its
    // lower-case wide code, as the caseless character comparison orders them.
    void append_caseless_character_key(std::string &keys, const char *text, uint32_t n) const {
        CharCursor c;
        (void)limcpen(text, n, &c, &handle);
        for (;;) {
            const auto used = static_cast<uint32_t>(c.pos - c.start);
            if (used >= n) break;
            const uint32_t length = limclen(&c);
            if (length > n - used) break;
            const uint32_t code = lim2wlx(&c);
            const char bytes[5] = {static_cast<char>(length), static_cast<char>(code >> 24),
                                   static_cast<char>(code >> 16), static_cast<char>(code >> 8),
                                   static_cast<char>(code)};
            keys.append(bytes, 5);
            limadv(&c);
        }
        keys.push_back('\0');
    }
};

// Takes --locale LOCALE, --strict, --sort NAME and --ignore-case out of args,
// leaving the operands; builds the handle from LOCALE or else from NLS_LANG, as
// build_locale does. Returns
// exit_ok, or the exit status of a usage error already reported.
inline int parse_text_order(const char *command, std::vector<std::string> &args, TextOrder &order) {
    std::vector<std::string> operands;
    LocaleChoice locale;
    std::string sort;
    bool have_sort = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string &a = args[i];
        if (a == "--ignore-case") {
            order.ignore_case = true;
        } else if (a == "--strict") {
            locale.strict = true;
        } else if (a == "--locale" || a == "--sort") {
            if (i + 1 == args.size())
                return usage_error(std::string(command) + ": " + a + " needs a value");
            (a == "--locale" ? locale.text : sort) = args[++i];
            (a == "--locale" ? locale.given : have_sort) = true;
        } else if (a == "--") {
            operands.insert(operands.end(), args.begin() + static_cast<long>(i) + 1, args.end());
            break;
        } else if (a.size() > 1 && a[0] == '-') {
            return usage_error(std::string(command) + ": unknown option '" + a + "'");
        } else {
            operands.push_back(a);
        }
    }
    if (const int rc = build_locale(command, locale, order.handle); rc != exit_ok) return rc;
    if (have_sort) {
        uint32_t status = 0;
        const uint16_t index = lipsget(sort.data(), static_cast<uint32_t>(sort.size()),
                                       order.handle.language, &status);
        if (status != 0) return usage_error("no such sort '" + sort + "'");
        lipsset(index, &order.handle);
    }
    args = operands;
    return exit_ok;
}

} // namespace velnls
