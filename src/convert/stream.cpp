// Stream conversion (placeholder while the resumable state machine is written).
#include "convert/convert.hpp"
extern "C" VELMNT23_API uint32_t ligstr(LigWriter, uint16_t, LigReader, uint16_t, NlsStatus *,
                                        void *) noexcept {
    return 0;
}
extern "C" VELMNT23_API uint32_t ligstm(LigWriter, uint16_t, LigReader, uint16_t, NlsStatus *,
                                        void *, uint32_t) noexcept {
    return 0;
}
