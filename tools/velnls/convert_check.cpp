#include "convert_check.hpp"

#include <algorithm>
#include <cstring>

namespace velnls {

ReplacementCheck::ReplacementCheck(const CharsetDesc *to, const CharsetDesc *from)
    : to_(to), from_(from) {
    lipcset(lipcget(from->name, static_cast<uint32_t>(std::strlen(from->name)), 1, nullptr),
            &src_);
    active_ = to->id != from->id;
    single_ = (from->flags & LIC_SINGLE_BYTE) != 0;
    const bool shaping = ((from->flags | to->flags) & LIC_ARABIC_SHAPING) != 0;
    if (shaping) single_ = false;
    by_code_ = !single_ && !shaping && !(from->flags & (LIC_SHIFT_BASED | LIC_SINGLE_BYTE)) &&
               from->lead_bytes;
    by_shift_ = !shaping && (from->flags & LIC_SHIFT_BASED) && from->max_width == 2;
    if (by_code_) step_.assign(65536, 0);
    if (by_code_ || by_shift_) {
        one_.assign(256, 0);
        two_.assign(65536, 0);
    }
    if (!active_ || !single_) return;
    const bool both_single = (to->flags & LIC_SINGLE_BYTE) != 0;
    for (int b = 0; b < 256; ++b) {
        const uint8_t c = static_cast<uint8_t>(b);
        if (both_single) {
            // Through the universal code: the byte keeps its character when the
            // target's byte stands for the same code. A byte that is no character
            // of the source is invalid input, replaced whatever it becomes.
            const uint16_t u = from->to_universal[c];
            uint8_t t = 0;
            convert(char_out_, to, &c, 1, from, forward_);
            if (!char_out_.empty()) t = char_out_[0];
            table_[b] = u == LIC_NO_CHARACTER || char_out_.size() != 1 || to->to_universal[t] != u;
        } else {
            table_[b] = replaced(&c, 1, false);
        }
    }
}

uint32_t ReplacementCheck::convert(std::vector<uint8_t> &dst, const CharsetDesc *dst_cs,
                                   const uint8_t *src, size_t n, const CharsetDesc *src_cs,
                                   NlsStatus &st) {
    dst.resize(n * 4 + 16);
    const uint32_t w = ligcnv(dst.data(), dst_cs, static_cast<uint32_t>(dst.size()), src, src_cs,
                              static_cast<uint32_t>(n), &st);
    dst.resize(st.status_code == 0 ? w : 0);
    return static_cast<uint32_t>(dst.size());
}

void ReplacementCheck::own_bytes(const uint8_t *p, size_t n, const CharsetDesc *cs,
                                 std::vector<uint8_t> &own) {
    own.clear();
    if (!(cs->flags & LIC_SHIFT_BASED)) {
        own.assign(p, p + n);
        return;
    }
    const size_t width = cs->max_width ? cs->max_width : 2u;
    bool shifted = false;
    for (size_t i = 0; i < n;) {
        if (p[i] == cs->shift_out || p[i] == cs->shift_in) {
            shifted = p[i++] == cs->shift_out;
            continue;
        }
        const size_t len = shifted ? std::min(width, n - i) : 1u;
        own.insert(own.end(), p + i, p + i + len);
        // The state is part of the character: a double-byte one is marked so
        // that it never equals single bytes of the same values.
        if (shifted) own.push_back(cs->shift_out);
        i += len;
    }
}

bool ReplacementCheck::replaced(const uint8_t *c, size_t len, bool shifted) {
    char_in_.clear();
    const bool stateful = (from_->flags & LIC_SHIFT_BASED) != 0;
    if (stateful && shifted) char_in_.push_back(from_->shift_out);
    char_in_.insert(char_in_.end(), c, c + len);
    if (stateful && shifted) char_in_.push_back(from_->shift_in);
    if (!convert(char_out_, to_, char_in_.data(), char_in_.size(), from_, forward_)) return true;
    convert(char_back_, from_, char_out_.data(), char_out_.size(), to_, back_);
    own_bytes(char_in_.data(), char_in_.size(), from_, own_a_);
    own_bytes(char_back_.data(), char_back_.size(), from_, own_b_);
    return own_a_ != own_b_;
}

bool ReplacementCheck::find_in_prefix(const uint8_t *in, size_t n, size_t limit,
                                      std::vector<SourceChar> &found, size_t &prefix) {
    found.clear();
    if (!active_ || !by_code_) return false;
    prefix = scan_by_code(in, n, limit, found, true);
    return true;
}

size_t ReplacementCheck::scan_by_code(const uint8_t *in, size_t n, size_t limit,
                                      std::vector<SourceChar> &found, bool whole_only) {
    const uint16_t *const lead = from_->lead_bytes;
    const uint8_t *const step = step_.data();
    bool checking = limit > 0;
    size_t i = 0;
    while (i < n) {
        // The common case, without a branch on the character's length: a
        // character known to be kept, stepped over by the table of the byte
        // pair it starts.
        if (i + 1 < n) {
            if (const uint8_t k = step[in[i] << 8 | in[i + 1]]) {
                i += k;
                continue;
            }
        }
        const uint8_t b = in[i];
        const size_t full = (lead[b] & 3u) + 1u;
        size_t len = std::min(full, n - i);
        // A zero byte ends a character early, as the cursor steps it.
        for (size_t k = 1; k < len; ++k)
            if (in[i + k] == 0) len = k;
        if (whole_only && len == n - i && len < full) break; // the rest is still to come
        if (checking) {
            uint32_t code = 0;
            for (size_t k = 0; k < len; ++k) code = code << 8 | in[i + k];
            uint8_t *known = len == 1 ? &one_[code] : len == 2 ? &two_[code] : &longer_[code];
            if (*known == 0) {
                *known = replaced(in + i, len, false) ? 2 : 1;
                // The steps over it: a single byte whatever follows it, a pair
                // (without a zero byte) as it is.
                if (*known == 1 && len == 1 && (lead[b] & 3u) == 0)
                    std::memset(&step_[b << 8], 1, 256);
                if (*known == 1 && len == 2 && (lead[b] & 3u) == 1) step_[code] = 2;
            }
            if (*known == 2) {
                found.push_back({i, len});
                if (found.size() == limit) {
                    if (!whole_only) return i + len;
                    checking = false;
                }
            }
        }
        i += len;
    }
    return i;
}

void ReplacementCheck::find(const uint8_t *in, size_t n, const uint8_t *out, size_t m,
                            size_t limit, std::vector<SourceChar> &found) {
    found.clear();
    if (!active_ || limit == 0 || n == 0) return;
    if (single_) {
        for (size_t i = 0; i < n; ++i)
            if (table_[in[i]]) {
                found.push_back({i, 1});
                if (found.size() == limit) return;
            }
        return;
    }
    if (by_code_) {
        scan_by_code(in, n, limit, found, false);
        return;
    }
    if (!by_shift_ && convert(back_text_, from_, out, m, to_, back_) == n &&
        std::memcmp(back_text_.data(), in, n) == 0)
        return;
    CharCursor w;
    limcpen(in, static_cast<uint32_t>(n), &w, &src_);
    while (static_cast<size_t>(w.pos - w.start) < n) {
        const size_t at = static_cast<size_t>(w.pos - w.start);
        const uint32_t own = limclen(&w);
        const bool shifted = w.shifted != 0;
        limadv(&w);
        const size_t next = std::min<size_t>(static_cast<size_t>(w.pos - w.start), n);
        if (next <= at) break; // a step that went nowhere
        // The character's own bytes: not the shift bytes after it, nor past a
        // zero byte that ended it early.
        const size_t len = std::min<size_t>(std::max<uint32_t>(own, 1u), next - at);
        uint8_t *known = nullptr;
        if (by_shift_ && len == (shifted ? 2u : 1u))
            known = shifted ? &two_[in[at] << 8 | in[at + 1]] : &one_[in[at]];
        if (known && *known == 0) *known = replaced(in + at, len, shifted) ? 2 : 1;
        if (known ? *known == 2 : replaced(in + at, len, shifted)) {
            found.push_back({at, len});
            if (found.size() == limit) return;
        }
    }
}

} // namespace velnls
