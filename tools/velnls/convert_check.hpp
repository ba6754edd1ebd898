// Which characters a conversion between two built-in charsets replaced: those
// the target has no equivalent for, and bytes of the source that are no
// character. The library converts them without a word (each becomes the
// replacement character of the table or converter concerned); velnls convert
// finds them again here through the public API, to report, omit or stop at them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "velmnt23/velmnt23.h"

namespace velnls {

// A character of the source text: the offset and length of its own bytes in
// the block (shift bytes excluded).
struct SourceChar {
    size_t pos, len;
};

class ReplacementCheck {
  public:
    ReplacementCheck(const CharsetDesc *to, const CharsetDesc *from);

    // The characters that the conversion of the block in[0..n) into out[0..m)
    // replaced, in order (at most `limit` of them). The block holds whole
    // characters and starts unshifted or with its own shift byte.
    //
    // A single-byte source is looked up in a table of its 256 bytes made once;
    // a multibyte source in a table of the characters met so far (by their
    // shift state too in a shift-based one), each checked once. With Arabic
    // shaping, where a character's conversion depends on its neighbours, the
    // block's output is converted back first instead: when that gives the block
    // again nothing was replaced, and only blocks that differ are taken apart
    // character by character.
    void find(const uint8_t *in, size_t n, const uint8_t *out, size_t m, size_t limit,
              std::vector<SourceChar> &found);

    // For a stateless multibyte source, the same search over the whole
    // characters at the front of in[0..n), whose length it sets in prefix (a
    // character cut by the end of in is left for later): one walk that both
    // delimits and checks. False (nothing done) for other sources.
    bool find_in_prefix(const uint8_t *in, size_t n, size_t limit, std::vector<SourceChar> &found,
                        size_t &prefix);

  private:
    // The walk of a stateless multibyte source; returns where it ended.
    size_t scan_by_code(const uint8_t *in, size_t n, size_t limit, std::vector<SourceChar> &found,
                        bool whole_only);
    // Whether one character (its own bytes, in the given shift state) is
    // replaced: its conversion converted back is not the character again.
    bool replaced(const uint8_t *c, size_t len, bool shifted);
    uint32_t convert(std::vector<uint8_t> &dst, const CharsetDesc *dst_cs, const uint8_t *src,
                     size_t n, const CharsetDesc *src_cs, NlsStatus &st);
    // The bytes of a text without its shift bytes.
    static void own_bytes(const uint8_t *p, size_t n, const CharsetDesc *cs,
                          std::vector<uint8_t> &own);

    const CharsetDesc *to_, *from_;
    bool active_ = true;     // false: the charsets are the same, nothing is replaced
    bool single_ = false;    // a single-byte source: the table below decides
    bool table_[256] = {};   // replaced bytes of a single-byte source
    bool by_code_ = false;   // a stateless multibyte source: the tables below decide
    bool by_shift_ = false;  // a shift-based source: they decide, by state (one_ single
                             // bytes, two_ double-byte characters)
    // Per character of one, two or more bytes (by their value): 0 not yet
    // checked, 1 kept, 2 replaced.
    std::vector<uint8_t> one_, two_;
    std::unordered_map<uint32_t, uint8_t> longer_;
    // By the two bytes at a character of a stateless source: how many bytes to
    // step when it is a character known to be kept (1 or 2), else 0.
    std::vector<uint8_t> step_;
    LangId src_ = {};
    NlsStatus forward_ = {}, back_ = {};
    std::vector<uint8_t> back_text_, char_in_, char_out_, char_back_, own_a_, own_b_;
};

} // namespace velnls
