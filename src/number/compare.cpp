// Sign and classification (lnmsgn, lnmint).
#include "number/internal.hpp"

using namespace vel::num;

// Decodes a number to report its sign or its class.
extern "C" int32_t lnmsgn(const uint8_t *num, int32_t len) noexcept {
    Operand op(num, len);
    Dec x;
    decode(op, x);
    if (x.zero()) return 0;
    return x.neg ? -1 : 1;
}

extern "C" int32_t lnmint(const uint8_t *num, int32_t len) noexcept {
    Operand op(num, len);
    Dec x;
    decode(op, x);
    if (x.inf) return x.neg ? 4 : 3;
    if (x.zero()) return 1;
    // An integer has no base-100 digit past the units: 1.5 has e 0 and n 2, so it gives 2.
    return x.e + 1 >= x.n ? 1 : 2;
}
