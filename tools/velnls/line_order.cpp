#include "line_order.hpp"

#include <algorithm>
#include <cstdlib>

namespace velnls {
namespace {

bool blank(char c) { return c == ' ' || c == '\t'; }

// Position of the start of field `field` (from 1): with a separator, just after the
// field-1'th separator; without one, at the blanks that precede the field, which belong
// to it as in sort(1).
const char *field_start(const char *p, const char *end, uint32_t field, int separator) {
    for (uint32_t f = 1; f < field && p < end; ++f) {
        if (separator >= 0) {
            while (p < end && static_cast<unsigned char>(*p) != separator) ++p;
            if (p < end) ++p;
        } else {
            while (p < end && blank(*p)) ++p;
            while (p < end && !blank(*p)) ++p;
        }
    }
    return p;
}

// The end of the field that starts at p.
const char *field_end(const char *p, const char *end, int separator) {
    if (separator >= 0) {
        while (p < end && static_cast<unsigned char>(*p) != separator) ++p;
        return p;
    }
    while (p < end && blank(*p)) ++p;
    while (p < end && !blank(*p)) ++p;
    return p;
}

// Reads F[.C][bfr] at s; false when malformed.
bool parse_position(const char *&s, uint32_t &field, uint32_t &chr, FieldKey &key, bool start) {
    char *e = nullptr;
    const unsigned long f = std::strtoul(s, &e, 10);
    if (e == s || (start && f == 0)) return false;
    field = static_cast<uint32_t>(f);
    s = e;
    if (*s == '.') {
        ++s;
        const unsigned long c = std::strtoul(s, &e, 10);
        if (e == s || (start && c == 0)) return false;
        chr = static_cast<uint32_t>(c);
        s = e;
    }
    for (; *s && *s != ','; ++s) {
        key.has_options = true;
        if (*s == 'b')
            key.skip_blanks = true;
        else if (*s == 'f')
            key.ignore_case = true;
        else if (*s == 'r')
            key.reverse = true;
        else
            return false;
    }
    return true;
}

} // namespace

bool LineOrder::parse_key(const std::string &spec, FieldKey &key) {
    const char *s = spec.c_str();
    key = FieldKey{};
    if (!parse_position(s, key.start_field, key.start_char, key, true)) return false;
    if (*s == ',') {
        ++s;
        if (!parse_position(s, key.end_field, key.end_char, key, false) || key.end_field == 0)
            return false;
    }
    return *s == 0;
}

// As in sort(1), a character position counts from the start of its field but may run
// past the field's end into the rest of the line.
Line LineOrder::key_of(const Line &line, const FieldKey &key) const {
    const char *begin = line.text, *end = line.text + line.length;
    const char *p = field_start(begin, end, key.start_field, separator);
    if (key.skip_blanks)
        while (p < end && blank(*p)) ++p;
    p += std::min<size_t>(key.start_char - 1, static_cast<size_t>(end - p));
    const char *q = end;
    if (key.end_field) {
        const char *f = field_start(begin, end, key.end_field, separator);
        if (key.end_char == 0) {
            q = field_end(f, end, separator);
        } else {
            if (key.skip_blanks)
                while (f < end && blank(*f)) ++f;
            q = f + std::min<size_t>(key.end_char, static_cast<size_t>(end - f));
        }
    }
    if (q < p) q = p;
    return {p, static_cast<uint32_t>(q - p)};
}

int LineOrder::compare(const Line &a, const Line &b) const {
    if (keys.empty()) {
        const int r = text.compare(a.text, a.length, b.text, b.length);
        return reverse ? -r : r;
    }
    for (const FieldKey &k : keys) {
        const Line ka = key_of(a, k), kb = key_of(b, k);
        // A key with letters of its own takes none of the global ones, as in sort(1).
        TextOrder order = text;
        order.ignore_case = k.has_options ? k.ignore_case : text.ignore_case;
        const bool backwards = k.has_options ? k.reverse : reverse;
        const int r = order.compare(ka.text, ka.length, kb.text, kb.length);
        if (r != 0) return backwards ? -r : r;
    }
    return 0;
}

} // namespace velnls
