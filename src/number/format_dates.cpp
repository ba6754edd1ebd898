// The models that hand the value to the date code and to the numeral writer.
#include <cstring>

#include "number/format.hpp"

namespace vel::num {

uint32_t print_date_model(const uint8_t *, int32_t, const NumFormat &f, char *out,
                          const LangId &) noexcept {
    std::memset(out, '#', f.width);
    return f.width;
}

uint32_t print_roman_model(const uint8_t *, int32_t, const NumFormat &f, char *out,
                           const LangId &) noexcept {
    std::memset(out, '#', f.width);
    return f.width;
}

} // namespace vel::num
