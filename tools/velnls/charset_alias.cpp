/*
 * Finds the built-in charset behind a published name, lists the published names of a charset, and
 * suggests similar names. All of this rests on one constant table of name pairs taken from a
 * generated include. The lookup by name is a binary search and so depends on the table's order,
 * while the other functions read it from end to end. Lookup and suggestions upper-case the
 * caller's name first; the listing compares the charset name exactly.
 */
#include "charset_alias.hpp"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "velmnt23/locale.h"

namespace velnls {
namespace {

struct Alias {
    const char *name; // upper case
    const char *charset;
};

// Entries must be in strcmp order of name, and the names in upper case, or the binary search will
// miss them.
constexpr Alias aliases[] = {
#include "charset_aliases.inc"
};

std::string upper(const std::string &s) {
    std::string u = s;
    // The cast to unsigned char matters because toupper is undefined for negative values, which
    // bytes above 7F can be as plain char.
    for (char &c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return u;
}

size_t edit_distance(const std::string &a, const std::string &b) {
    // Levenshtein distance with one row. After round i, row[j] is the cost of turning the first i
    // characters of a into the first j of b; diagonal keeps the previous round's row[j - 1], which
    // has already been overwritten. IBM37 and IBM037 are 1 apart.
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t up = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = up;
        }
    }
    return row[b.size()];
}

} // namespace

const char *charset_for_alias(const std::string &name) {
    const std::string key = upper(name);
    const Alias *end = aliases + sizeof aliases / sizeof aliases[0];
    // lower_bound gives the first entry not less than key, which may be the end or a different
    // name, so the return checks both.
    const Alias *found = std::lower_bound(
        aliases, end, key, [](const Alias &a, const std::string &k) { return std::strcmp(a.name, k.c_str()) < 0; });
    return found != end && key == found->name ? found->charset : nullptr;
}

std::vector<std::string> aliases_of(const char *charset) {
    std::vector<std::string> out;
    for (const Alias &a : aliases)
        if (std::strcmp(a.charset, charset) == 0) out.push_back(a.name);
    return out;
}

std::vector<std::string> nearest_charset_names(const std::string &name, size_t count,
                                               const std::vector<std::string> &more) {
    const std::string key = upper(name);
    std::vector<std::pair<size_t, std::string>> scored;
    for (const std::string &m : more) scored.emplace_back(edit_distance(key, upper(m)), m);
    // lictbn ends with a null entry, which stops the loop.
    for (int i = 0; lictbn[i]; ++i) scored.emplace_back(edit_distance(key, lictbn[i]->name), lictbn[i]->name);
    for (const Alias &a : aliases) scored.emplace_back(edit_distance(key, a.name), a.name);
    // Being stable, the sort leaves names at equal distance in the order added: the caller's extra
    // names, then built-in names, then aliases.
    std::stable_sort(scored.begin(), scored.end(),
                     [](const auto &x, const auto &y) { return x.first < y.first; });
    std::vector<std::string> out;
    for (const auto &s : scored) {
        if (out.size() == count) break;
        // A name can be both built-in and an alias, so repeats are skipped and do not use up
        // count.
        if (std::find(out.begin(), out.end(), s.second) == out.end()) out.push_back(s.second);
    }
    return out;
}

} // namespace velnls
