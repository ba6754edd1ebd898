// What velnls does with UTF-8 and with text in a charset other than the
// handle's: the --encoding option of the commands that read text, UTF-8 as a
// side of `velnls convert`, and the report of replaced characters.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "command.hpp"
#include "velmnt23/convert.h"
#include "velmnt23/locale.h"
#include "velmnt23/unicode.h"

namespace velnls {

// True for "UTF-8" and "UTF8", in any case.
bool is_utf8_name(const std::string &name);

// The characters that had no equivalent in the target (or were invalid input)
// and were replaced: how many, and the input byte offset of the first.
struct Replacements {
    uint64_t count = 0;
    uint64_t first = 0;
    void note(uint64_t n, uint64_t offset) {
        if (n && !count) first = offset;
        count += n;
    }
};

// Prints "velnls: COMMAND: N characters replaced, the first at byte K" to
// standard error when any were replaced (done: the word for what happened to them).
void report_replacements(const char *command, const Replacements &r, const char *done = "replaced");

// The --encoding option: the input of a command is in this encoding, UTF-8 or
// a built-in charset, and is converted into the handle's charset for the work.
struct Encoding {
    bool given = false;
    bool utf8 = false;
    const CharsetDesc *charset = nullptr; // when not UTF-8

    // Takes "--encoding ENC" (or "--encoding=ENC") out of args. Returns exit_ok,
    // or the status of a usage error it reported.
    int take(const char *command, std::vector<std::string> &args);
    // The text (at input offset `offset`) converted into charset cs, its
    // replacements noted; the text itself when no encoding was given.
    std::string to_charset(const std::string &text, const CharsetDesc *cs, Replacements &r,
                           uint64_t offset = 0) const;
};

// One side of a conversion stream to or from UTF-8: converts blocks as they
// come, carrying incomplete characters and shift states from block to block.
// With `strict` it stops before the first replaced character; with `omit` it
// leaves replaced characters out.
class Utf8Stream {
  public:
    // from_utf8: UTF-8 into cs; else cs into UTF-8. cs null: UTF-8 to UTF-8.
    Utf8Stream(const CharsetDesc *cs, bool from_utf8, bool strict, bool omit);
    // Converts the next block (last: the input ends with it) and writes the
    // result to out (null: only counts). False when a strict conversion stopped.
    bool feed(const uint8_t *data, size_t n, bool last, std::FILE *out);
    const Replacements &replacements() const { return replaced_; }

  private:
    bool careful_block(const uint8_t *data, size_t n, bool last, std::FILE *out);
    uint32_t step(uint8_t *dst, uint32_t room, const uint8_t *src, uint32_t n, uint32_t flags,
                  VelUtf8State *st, NlsStatus *ns) const;
    const CharsetDesc *cs_;
    bool from_utf8_, strict_, omit_;
    VelUtf8State state_ = {};
    Replacements replaced_;
    uint64_t offset_ = 0; // input bytes taken so far
    std::vector<uint8_t> out_;
};

// One line per mapped character of cs, "CODE<TAB>U+XXXX", in code order (the
// code in hexadecimal: the character's bytes without shift bytes).
void print_unicode_list(std::FILE *out, const CharsetDesc *cs);

// Counts what converting a command's input from the encoding into charset cs
// replaces, text after text, and reports it as convert does.
class EncodingCheck {
  public:
    EncodingCheck(const Encoding &encoding, const CharsetDesc *cs);
    void add(const std::string &text);
    void report(const char *command) const;

  private:
    bool active_;
    Utf8Stream stream_;
};


} // namespace velnls
