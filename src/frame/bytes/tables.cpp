// Name/value tables: search by value and binary search by name.
#include <cstring>

#include "velmnt23/bytes.h"

namespace vel::bytes {
namespace {

const char *name_of(const LtbEntry *table, uint32_t count, int32_t value) noexcept {
    for (uint32_t i = 0; i < count; ++i)
        if (table[i].value == value) return table[i].name;
    return nullptr;
}

int32_t value_of(const LtbEntry *table, uint32_t count, const char *name,
                 bool ignore_case) noexcept {
    int64_t low = 0, high = int64_t{count} - 1;
    while (low <= high) {
        const int64_t middle = (low + high) / 2;
        const char *probe = table[middle].name;
        const int order = ignore_case ? lstrlcomp(name, probe) : std::strcmp(name, probe);
        if (order == 0) return table[middle].value;
        if (order < 0)
            high = middle - 1;
        else
            low = middle + 1;
    }
    return 0;
}

} // namespace
} // namespace vel::bytes

// The name of the first entry with a value.
extern "C" const char *ltbnam(const LtbEntry *table, uint32_t count, int32_t value) noexcept {
    return vel::bytes::name_of(table, count, value);
}

// The value of a name in a table sorted by name.
extern "C" int32_t ltbval(const LtbEntry *table, uint32_t count, const char *name,
                          int32_t ignore_case) noexcept {
    return vel::bytes::value_of(table, count, name, ignore_case != 0);
}
