// Building and releasing typed argument lists: lsfdl, lsfdlv, lsfdi, lsfdiv, lsfdrm.
#include <cstdlib>
#include <cstring>

#include "format/args.hpp"
#include "platform/platform.hpp"

namespace vel::fmt {
namespace {

// Turns a variadic run of type codes and values into LsfArg arrays ended by an item of type 0, and
// releases them again. read_argument does the reading for both routes: build and insert let it
// copy strings and counted data, which the list then owns, while read_list_view keeps pointers to
// the caller's data. Reading stops at the first code not accepted here, 0 included.
bool accepted(uint32_t code) noexcept {
    return code >= 1 && code <= 32 && code != 29;
}

// A null pointer gives zero, and memcpy lets p be unaligned.
template <typename T> T load(const void *p) noexcept {
    T v{};
    if (p) std::memcpy(&v, p, sizeof v);
    return v;
}

// Splits the double over value and second in memory order; a reader must join the two words in the
// same order.
void store_double(LsfArg &item, double d) noexcept {
    uint32_t w[2];
    std::memcpy(w, &d, sizeof w);
    item.value.word = w[0];
    item.second.word = w[1];
}

// Copies n bytes into a zero-terminated block the item owns.
bool copy_into(LsfArg &item, const void *data, uint32_t n) noexcept {
    // Widening before the + 1 keeps a count of 0xFFFFFFFF from wrapping to 0 where size_t has 64
    // bits.
    char *copy = static_cast<char *>(vel::platform::area_allocate(static_cast<size_t>(n) + 1));
    if (!copy) return false;
    if (n) std::memcpy(copy, data, n);
    copy[n] = 0;
    item.value.copy = copy;
    item.second.word = n;
    return true;
}

} // namespace

// Only for items read with copy: in a view the same types point at the caller's data, which must
// not be freed. Clearing the pointer makes a second release harmless.
void release(LsfArg &item) noexcept {
    const uint32_t t = item.type;
    if ((t >= 25 && t <= 28) || t == 30 || t == 31) std::free(item.value.copy);
    item.value.copy = nullptr;
}

// The type decides how the stored word widens: 0xFF is 255 for type 3 but -1 for types 6 and 9.
// Types that hold no integer give 0.
int32_t integer_value(const LsfArg &a) noexcept {
    switch (a.type) {
    case 1:
    case 5:
    case 8:
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
        return static_cast<int32_t>(a.value.word);
    case 3:
        return static_cast<int32_t>(a.value.word & 0xFF);
    case 4:
        return static_cast<int32_t>(a.value.word & 0xFFFF);
    case 6:
    case 9:
        return static_cast<int8_t>(a.value.word & 0xFF);
    case 7:
    case 10:
        return static_cast<int16_t>(a.value.word & 0xFFFF);
    default:
        return 0;
    }
}

uint32_t count_items(const LsfArgList &list) noexcept {
    uint32_t n = 0;
    if (list.items)
        while (list.items[n].type) ++n;
    return n;
}

// Takes args by pointer so that the caller's position moves on past what was read. On end or
// no_memory the item owns nothing, though its type may already be set, so callers must not count
// it.
ReadResult read_argument(va_list *args, LsfArg &item, bool copy) noexcept {
    std::memset(&item, 0, sizeof item);
    const int code = va_arg(*args, int);
    if (code <= 0 || !accepted(static_cast<uint32_t>(code))) return ReadResult::end;
    const uint32_t t = static_cast<uint32_t>(code);
    item.type = t;
    switch (t) {
    case 1:
        item.value.word = static_cast<uint32_t>(va_arg(*args, int32_t));
        return ReadResult::item;
    case 2:
        store_double(item, va_arg(*args, double));
        return ReadResult::item;
    case 3:
    case 6:
    case 9:
    case 22:
        item.value.word = load<uint8_t>(va_arg(*args, const void *));
        return ReadResult::item;
    case 4:
    case 7:
    case 10:
        item.value.word = load<uint16_t>(va_arg(*args, const void *));
        return ReadResult::item;
    case 5:
    case 8:
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
        item.value.word = load<uint32_t>(va_arg(*args, const void *));
        return ReadResult::item;
    case 16:
    case 17:
    case 18: {
        const float f = load<float>(va_arg(*args, const void *));
        // Codes 17 and 18 are stored as 16, just as 20 and 21 become 19 below, so later code meets
        // one type for each width.
        item.type = 16;
        std::memcpy(&item.value.word, &f, sizeof f);
        return ReadResult::item;
    }
    case 19:
    case 20:
    case 21:
        item.type = 19;
        store_double(item, load<double>(va_arg(*args, const void *)));
        return ReadResult::item;
    case 23:
    case 24:
    case 32:
        // The pointer is kept even when copy is set, so the caller's data must outlive the list.
        item.value.pointer = va_arg(*args, const void *);
        return ReadResult::item;
    case 25:
    case 26: {
        const char *s = va_arg(*args, const char *);
        const uint32_t n = s ? static_cast<uint32_t>(std::strlen(s)) : 0;
        item.length = n + 1;
        if (!copy) {
            item.value.pointer = s;
            item.second.word = n;
        } else if (!copy_into(item, s, n)) {
            return ReadResult::no_memory;
        }
        return ReadResult::item;
    }
    default: // 27, 28, 30, 31: data, a length word, then the length argument
        break;
    }
    const char *data = va_arg(*args, const char *);
    const uint32_t limit = load<uint32_t>(va_arg(*args, const void *));
    uint32_t n = 0;
    // Codes 27 and 28 take the whole limit, zero bytes included; 30 and 31 stop at the first zero
    // byte. With a limit of 10, "abc" gives n = 3 for code 30. Null data gives n = 0.
    if (data && (t == 27 || t == 28)) n = limit;
    if (data && (t == 30 || t == 31))
        while (n < limit && data[n]) ++n;
    LsfArg extra;
    // The length that follows is itself a typed argument, with its own code. It is read without a
    // copy, so extra never needs a release. If it is missing, the whole item is dropped and the
    // list ends here.
    const ReadResult r = read_argument(args, extra, false);
    if (r != ReadResult::item) return r;
    item.length = static_cast<uint32_t>(integer_value(extra));
    if (!copy) {
        item.value.pointer = data;
        item.second.word = n;
        return ReadResult::item;
    }
    if (!copy_into(item, data, n)) return ReadResult::no_memory;
    return ReadResult::item;
}

// items needs its extra slot even for a full list: the code after the last argument is read into
// it, and the ending item is then written there.
bool read_list_view(va_list *args, LsfArg *items) noexcept {
    uint32_t n = 0;
    while (read_argument(args, items[n], false) == ReadResult::item)
        if (++n > LSF_MAX_ARGS) return false;
    std::memset(&items[n], 0, sizeof(LsfArg));
    return true;
}

} // namespace vel::fmt

using namespace vel::fmt;

namespace {

// Collects the items on the stack first, because their number is known only once the ending code
// is read; then one array of the exact size is allocated. Returns null, with every copy released,
// on failed memory or too many arguments.
LsfArgList *build(va_list *args) noexcept {
    LsfArg items[LSF_MAX_ARGS + 1];
    uint32_t n = 0;
    bool failed = false;
    for (;;) {
        const ReadResult r = read_argument(args, items[n]);
        if (r == ReadResult::end) break;
        if (r == ReadResult::no_memory) {
            failed = true;
            break;
        }
        if (++n > LSF_MAX_ARGS) {
            failed = true;
            break;
        }
    }
    LsfArgList *list = nullptr;
    LsfArg *array = nullptr;
    if (!failed) {
        list = static_cast<LsfArgList *>(vel::platform::area_allocate(sizeof *list));
        array = static_cast<LsfArg *>(vel::platform::area_allocate(sizeof(LsfArg) * (n + 1)));
    }
    // After a failed read both pointers are still null, so this branch cleans up for every
    // failure. The item that ran out of memory is not in n and owns nothing.
    if (!list || !array) {
        for (uint32_t k = 0; k < n; ++k) release(items[k]);
        std::free(list);
        std::free(array);
        return nullptr;
    }
    // The bitwise copy hands the owned blocks to the array, so the stack items must not be
    // released afterwards.
    std::memcpy(array, items, sizeof(LsfArg) * n);
    std::memset(&array[n], 0, sizeof(LsfArg));
    list->reserved[0] = list->reserved[1] = 0;
    list->items = array;
    return list;
}

// Builds a new array with the new item in front, which moves each old argument up by one number.
// The list changes only after everything has succeeded; on a null return it is as before and still
// the caller's to release.
LsfArgList *insert(LsfArgList *list, va_list *args) noexcept {
    if (!list) return nullptr;
    LsfArg first;
    if (read_argument(args, first) != ReadResult::item) return nullptr;
    const uint32_t n = count_items(*list);
    // n + 2 leaves room for the new item and the ending one. A full list takes the same way out as
    // failed memory.
    LsfArg *array =
        n + 1 <= LSF_MAX_ARGS
            ? static_cast<LsfArg *>(vel::platform::area_allocate(sizeof(LsfArg) * (n + 2)))
            : nullptr;
    if (!array) {
        release(first);
        return nullptr;
    }
    array[0] = first;
    if (n) std::memcpy(array + 1, list->items, sizeof(LsfArg) * n);
    std::memset(&array[n + 1], 0, sizeof(LsfArg));
    // Frees only the old array; the blocks its items own now belong to the new one.
    std::free(list->items);
    list->items = array;
    return list;
}

} // namespace

// Builds an argument list from typed arguments ending with 0.
extern "C" LsfArgList *lsfdl(LsfContext *ctx, ...) noexcept {
    va_list args;
    va_start(args, ctx);
    LsfArgList *list = build(&args);
    va_end(args);
    return list;
}

// Builds an argument list from a variadic argument list.
extern "C" LsfArgList *lsfdlv(LsfContext *ctx, va_list args) noexcept {
    va_list copy;
    // Works on a copy because a va_list parameter may be an array type that decays to a pointer,
    // so its address would not be a va_list pointer. The caller's args also stays where it was.
    va_copy(copy, args);
    LsfArgList *list = build(&copy);
    va_end(copy);
    return list;
}

// Inserts one typed argument as argument 1.
extern "C" LsfArgList *lsfdi(LsfContext *ctx, LsfArgList *list, ...) noexcept {
    va_list args;
    va_start(args, list);
    LsfArgList *r = insert(list, &args);
    va_end(args);
    return r;
}

// Inserts one argument of a variadic argument list as argument 1.
extern "C" LsfArgList *lsfdiv(LsfContext *ctx, LsfArgList *list, va_list args) noexcept {
    va_list copy;
    va_copy(copy, args);
    LsfArgList *r = insert(list, &copy);
    va_end(copy);
    return r;
}

// Releases an argument list with its items and their copies.
extern "C" int32_t lsfdrm(LsfContext *ctx, LsfArgList *list) noexcept {
    if (!list) return 0;
    const uint32_t n = count_items(*list);
    // A count above the limit cannot come from build or insert, so nothing is freed and -1 is
    // returned.
    if (n > LSF_MAX_ARGS) return -1;
    for (uint32_t k = 0; k < n; ++k) release(list->items[k]);
    std::free(list->items);
    std::free(list);
    return 0;
}
