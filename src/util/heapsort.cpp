// The heap sort over fixed-size elements with a caller's comparison.
#include "velmnt23/frame.h"
#include "velmnt23/util.h"

namespace vel::util {
namespace {

// Elements are numbered from 1, as the algorithm states them. Compare is any
// callable (a, b) returning a positive value when a sorts after b.
template <class Compare>
void heap_sort(void *base, uint32_t count, uint32_t size, Compare compare) {
    if (count < 2) return;
    auto *first = static_cast<unsigned char *>(base);
    const auto at = [first, size](uint32_t position) {
        return first + static_cast<size_t>(position - 1) * size;
    };
    const auto exchange = [&](uint32_t x, uint32_t y) { slswap(at(x), at(y), size); };

    // Build the heap: each new element rises while it compares greater than its parent.
    for (uint32_t k = 2; k <= count; ++k) {
        for (uint32_t child = k; child > 1;) {
            const uint32_t parent = child / 2;
            if (compare(at(child), at(parent)) <= 0) break;
            exchange(child, parent);
            child = parent;
        }
    }

    // Move the greatest to the end, then let the new first element sink; equal
    // children send it to the right.
    for (uint32_t last = count; last > 1; --last) {
        exchange(1, last);
        const uint32_t heap = last - 1;
        if (heap < 2) continue;
        for (uint32_t j = 1;;) {
            const uint32_t left = 2 * j;
            if (left > heap) break;
            uint32_t child = left;
            if (left + 1 <= heap && compare(at(left), at(left + 1)) <= 0) child = left + 1;
            if (compare(at(child), at(j)) <= 0) break;
            exchange(child, j);
            j = child;
        }
    }
}

} // namespace
} // namespace vel::util

// Heap sort an array with a comparison.
extern "C" void lmfsrt(void *base, uint32_t count, uint32_t size, LmfCompare compare) {
    if (!compare) return;
    vel::util::heap_sort(base, count, size,
                         [compare](const void *a, const void *b) { return compare(a, b); });
}

// Heap sort an array with a comparison that takes the caller's context.
extern "C" void lmfsrx(void *base, uint32_t count, uint32_t size, LmfCompareContext compare,
                       void *context) {
    if (!compare) return;
    vel::util::heap_sort(base, count, size, [compare, context](const void *a, const void *b) {
        return compare(context, a, b);
    });
}
