// The time-zone abbreviations and their lookup.
#include "date/calendar.hpp"

// Holds the zone abbreviations with their offsets from UTC in minutes (est at -300 is five hours
// behind) and finds a name's row by a linear scan that ignores ASCII case. ldtgtz passes the name
// to zone_row and raises no_zone when no row matches. The table names must stay lower-case, since
// only the caller's letters are folded.
extern "C" VELMNT23_API const DateZone ldttzn[18] = {
    {"adt", -180}, {"ast", -240}, {"bdt", -600}, {"bst", -660}, {"cdt", -300}, {"cst", -360},
    {"edt", -240}, {"est", -300}, {"gmt", 0},    {"hdt", -540}, {"hst", -600}, {"mdt", -360},
    {"mst", -420}, {"nst", -210}, {"pdt", -420}, {"pst", -480}, {"ydt", -480}, {"yst", -540},
};

namespace vel::date {

int32_t zone_row(const char *name, uint32_t length) noexcept {
    if (!name) return -1;
    for (int32_t row = 0; row < 18; ++row) {
        const char *z = ldttzn[row].name;
        // length 0: the name is zero-terminated, compared up to and with its zero.
        uint32_t i = 0;
        bool same = true;
        for (;; ++i) {
            // With a length given, name[length] is not read, so the name needs no ending zero.
            const bool name_ended = length ? i == length : name[i] == '\0';
            if (name_ended || z[i] == '\0') {
                // Both must end together: neither "es" nor "est1" matches "est".
                same = name_ended && z[i] == '\0';
                break;
            }
            unsigned char c = static_cast<unsigned char>(name[i]);
            if (c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c - 'A' + 'a');
            if (c != static_cast<unsigned char>(z[i])) {
                same = false;
                break;
            }
        }
        if (same) return row;
    }
    return -1;
}

} // namespace vel::date

// The ldttzn row of a time-zone name.
extern "C" VELMNT23_API int32_t ldtgtz(DateCtx *ctx, const char *name, uint32_t length) {
    const int32_t row = vel::date::zone_row(name, length);
    if (row < 0) vel::date::raise(ctx, vel::date::DateError::no_zone);
    return row;
}
