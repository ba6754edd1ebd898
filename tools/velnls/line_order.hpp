// The order of velnls sort: lines compared by the linguistic comparison of a handle,
// whole or by field keys (-t, -k), caseless (-f) and reversed (-r) as sort(1) users
// write them. Lines that compare equal keep their input order (as sort -s): there is
// no last-resort comparison of whole lines.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "text_order.hpp"

namespace velnls {

// A line of the input: its bytes, without the separator.
struct Line {
    const char *text;
    uint32_t length;
};

// One -k POS1[,POS2] key: fields and characters count from 1; an end character of 0
// means the end of the field, an end field of 0 the end of the line. The letters b, f
// and r after a position skip leading blanks, ignore case or reverse this key; a key
// with such letters takes none of the global -f and -r.
struct FieldKey {
    uint32_t start_field = 1, start_char = 1;
    uint32_t end_field = 0, end_char = 0;
    bool skip_blanks = false, ignore_case = false, reverse = false;
    bool has_options = false;
};

class LineOrder {
public:
    TextOrder text;                 // the handle and --ignore-case (-f)
    std::vector<FieldKey> keys;     // -k, in order; none: the whole line
    int separator = -1;             // -t: the field separator byte; -1: blank runs
    bool reverse = false;           // -r
    bool by_keys = false;           // --keys: whole lines ordered by their sort keys

    // Negative, zero or positive as a sorts before, with or after b; zero also decides
    // which lines -u takes as equal.
    int compare(const Line &a, const Line &b) const;

    // Reads a -k argument; false when it is malformed.
    static bool parse_key(const std::string &spec, FieldKey &key);

private:
    Line key_of(const Line &line, const FieldKey &key) const;
};

} // namespace velnls
