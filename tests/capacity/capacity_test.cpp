// The capacity harness: every exported operation that writes into a caller's buffer of a
// stated capacity runs over its family's inputs with rooms of 0, 1, exact - 1, exact and
// exact + 1, inside guard bytes that must stay untouched, and its result and status are
// checked against its family's rule. Every exported name is either in a row or in the list
// of names that write no caller buffer of stated capacity, so a new writer without a row
// fails here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "velmnt23/velmnt23.h"

namespace {

// Runs library writers in buffers set between guard bytes and judges each outcome by a rule.
// rows() pairs function names with a Rule, input cases and a runner, which turns one library call
// into a Call of return value, status and length. The first test makes a reference call in 1024
// bytes, derives the smallest room that holds the full output, and has check_call compare calls in
// rooms around that size with the reference. The second test reads the export lists and wants a
// row or a listed reason for each name. Calls share no buffer: each gets fresh guarded memory.
constexpr uint8_t kGuard = 0x7F; // DEL: in none of the outputs below
// A multiple of four, so linm2w's code words at the start of the room stay aligned. Most cursor
// runners also add it to the room as the cursor's limit, which puts that limit exactly at the end
// of the allocation.
constexpr uint32_t kGuardBytes = 16;
// The room of the reference call, and the bound below which an exact size must lie. Runners whose
// library call takes a narrower size cut it down: the model compilers get 255, not 1024.
constexpr uint32_t kBigRoom = 1024;

// What one call did: its return value, its status code, the bytes it reports writing
// (terminator excluded), and skip when the room makes no sense for the call.
struct Call {
    // Pointer results are folded to 0 or 1 by the runners, because addresses differ from one
    // buffer to the next and could not be compared with the reference.
    int64_t ret = 0;
    // Calls that have no status code but tell that they stopped early are mapped to 1 for stopped
    // and 0 for finished, which is what a short_status of 1 in a rule refers to.
    uint32_t status = 0;
    // Where the library counts the closing zero byte, the runner takes it off before storing the
    // length; the rule's extra adds it back when the exact room is worked out.
    uint32_t len = 0;
    // check_call returns at once on this, before it looks at guards or content, so a runner must
    // not have made the library call when it sets it.
    bool skip = false;
};

// The rule of a family.
enum class Kind {
    AllOrNothing, // short: the failure result and status; nothing past what the rule allows
    Prefix,       // short: as much of the full output as fits (whole characters), then stop
    Bounded,      // short: within the room, the family's status; the content is not a prefix
    Field,        // writes exactly the room (a field width): no byte before or after
};

// The rows fill this by position, so a field added or moved in the middle silently shifts the
// meaning of their initialisers. New fields belong at the end, with a default that keeps the
// present checks.
struct Rule {
    Kind kind;
    uint32_t extra = 0;        // room needed beyond the text (1 for a terminator)
    bool terminated = false;   // a zero byte follows the text when the room allows
    // The length must be greater than the usable room minus this. With 1 the text has to fill the
    // room; with 3 and 10 usable bytes it may be 8, 9 or 10 long, which leaves space for a
    // character that did not fit whole.
    uint32_t slack = 1;        // Prefix: a short text may stop this far before the room
    int64_t short_ret = 0;     // AllOrNothing: the result when it does not fit
    bool check_ret = true;     // AllOrNothing: short_ret is checked
    uint32_t short_status = 0; // the status when it does not fit
    bool untouched = true;     // AllOrNothing: the room is left as it was
    bool zero_first = false;   // AllOrNothing: a zero byte at out[0] is allowed
    // How much was written is found by scanning to the first guard value, so this check depends on
    // outputs that do not contain that value.
    bool prefix_bytes = true;  // Bounded: what was written is a prefix of the full output
    bool may_end_zero = false; // Prefix: a short text may end with a zero byte of its own
    uint32_t min_room = 0;     // Prefix: rooms below this write nothing, with min_room_status
    uint32_t min_room_status = 0;
    // Needed where the full text wants a spare byte but a short one does not. A text of 13 bytes
    // with extra 1 has an exact room of 14; with 0 here, a room of 13 may be filled to its last
    // byte.
    int32_t short_extra = -1;        // Prefix: room a short text leaves unused (-1: extra)
    bool short_unterminated = false; // Prefix: a short text has no terminator
    bool fills = true;               // Field: every byte of the field is written
    bool short_content = true;       // Prefix: a short text is a prefix of the full one
    bool bare_text = false;          // Bounded: a room that holds the text but not its closing
                                     // shift-in and terminator gives the text alone, status 0
    bool search_exact = false;       // the family reserves room beyond the text by its own
                                     // rules: exact is the smallest room that gives the full text
};

// One input of a family: a locale, a text and an integer.
struct Case {
    const char *locale;
    std::string text;
    int32_t value = 0;
    uint32_t exact = 0;         // Field rows: the natural width
    const char *sort = nullptr; // a sort set on the handle, when given
};

using Runner = Call (*)(int fn, const Case &c, uint8_t *out, uint32_t room);

struct Row {
    // The position of a name in this list is the fn number given to the runner, so the order must
    // match the runner's own table, switch or conditions. A swap would test one function under the
    // name of another.
    const char *names; // the functions sharing the rule, blank-separated
    Rule rule;
    std::vector<Case> cases;
    Runner run;
};

// Builds a fresh handle for each call, so a change made to one, such as a sort set on it, does not
// reach the next call.
LangId handle_of(const char *locale) {
    LangId h{};
    lihlntoid(locale, static_cast<uint32_t>(std::strlen(locale)), &h);
    return h;
}

// The sort is set after the locale is resolved, on top of what the locale gives. Only runners that
// pass the whole case, not just its locale, take this overload and honour the sort field.
LangId handle_of(const Case &c) {
    LangId h = handle_of(c.locale);
    if (c.sort) lihlmod(&h, c.sort, static_cast<uint32_t>(std::strlen(c.sort)), LIH_SET_SORT, 0, 0);
    return h;
}

// Goes through the handle's charset number into the lictbn table, for the library calls that want
// a descriptor instead of a handle.
const CharsetDesc *charset_of(const char *locale) {
    return lictbn[handle_of(locale).charset];
}

// Text given in JA16SJIS (or plain ASCII) converted into the locale's charset.
std::string in_charset(const char *locale, const std::string &sjis) {
    const CharsetDesc *from = lihchtoid("JA16SJIS", 8);
    // ligcnv writes straight into the string's storage, so the string is sized first and cut to
    // the returned count afterwards. Without the cut, the unused zero bytes would become part of
    // the test input.
    std::string out(4 * sjis.size() + 8, '\0');
    NlsStatus st{};
    const uint32_t n = ligcnv(out.data(), charset_of(locale), static_cast<uint32_t>(out.size()),
                              sjis.data(), from, static_cast<uint32_t>(sjis.size()), &st);
    out.resize(n);
    return out;
}

// The same texts in a single-byte, an ASCII-based multibyte and a shift-based charset.
std::vector<Case> texts(std::initializer_list<const char *> samples) {
    // Gives one case for each pair of locale and sample, so two samples make eight cases. The text
    // is converted here, once, so the runners receive it already in the charset of the case.
    std::vector<Case> v;
    for (const char *locale : {"AMERICAN_AMERICA.WE8ISO8859P1", "JAPANESE_JAPAN.JA16SJIS",
                               "JAPANESE_JAPAN.JA16EUC", "JAPANESE_JAPAN.JA16DBCS"})
        for (const char *s : samples) v.push_back({locale, in_charset(locale, s)});
    return v;
}

// The literal is split because a hexadecimal escape takes in every hexadecimal digit after it:
// unsplit, the letters c and d would be read as part of the escape before them.
const char *const kSjis = "ab\x82\xa0"
                          "c\x88\x9f\xb1"
                          "d\x82\xa2\x82\xa4";
const char *const kMixed = "Hello \x82\x60\x82\x61 world";

// The limit is the caller's choice: the copy runners put it past the room so that the room
// argument alone has to stop the copy, while the padding runner puts it at the room itself.
CharCursor out_cursor(uint8_t *out, uint32_t limit, const LangId *h) {
    CharCursor c{};
    limopen(out, limit, &c, h, 1);
    return c;
}

// Measures by the cursor's movement, independently of the count the function returns, so the two
// can be checked separately.
uint32_t written(const CharCursor &c, const uint8_t *out) {
    return static_cast<uint32_t>(c.pos - out);
}

// ---- Runners, one per family ----------------------------------------------

Call run_banner(int fn, const Case &, uint8_t *out, uint32_t room) {
    // The returned count includes the closing zero byte, as tests/c_headers.c shows by comparing
    // it with VELMNT23_LIVERS_LENGTH + 1. The row therefore asks for no extra room.
    const uint32_t n = (fn == 0 ? livers : lmfver)(reinterpret_cast<char *>(out), room);
    return {n, 0, n};
}

// Passes the text through an environment variable, which is process-wide state: it is set just
// before the call and removed after it, so no other runner sees it. The 18 is the length of the
// variable's name.
Call run_setting(int, const Case &c, uint8_t *out, uint32_t room) {
    setenv("VRX_CAPACITY_PROBE", c.text.c_str(), 1);
    OsStatus os{};
    const int32_t n = sltbev(&os, "VRX_CAPACITY_PROBE", 18, reinterpret_cast<char *>(out), room, 0);
    unsetenv("VRX_CAPACITY_PROBE");
    // A negative result carries no length, so the whole room is taken as written. check_call then
    // compares every byte of the room with the full value, and a part left unwritten shows up as a
    // guard byte.
    return {n, os.error_code, n >= 0 ? static_cast<uint32_t>(n) : room};
}

// Copies while replacing each x by a three-byte mark, so the output outgrows the input: axbxxc, 6
// bytes, becomes a<->b<-><->c, 12 bytes.
Call run_lmemcpr(int, const Case &c, uint8_t *out, uint32_t room) {
    uint32_t rest = 0;
    const uint32_t n =
        lmemcpr(out, room, reinterpret_cast<const uint8_t *>(c.text.data()),
                static_cast<uint32_t>(c.text.size()), reinterpret_cast<const uint8_t *>("x"), 1,
                reinterpret_cast<const uint8_t *>("<->"), 3, &rest);
    return {n, rest != 0, n};
}

// Replaces in place, so the buffer must first hold the text itself. For axbxxc the exact room is
// 12, and of the rooms 0, 1, 11, 12 and 13 the first two are below the 6 bytes of input and are
// skipped.
Call run_lmemrep(int, const Case &c, uint8_t *out, uint32_t room) {
    if (room < c.text.size()) return {0, 0, 0, true};
    std::memcpy(out, c.text.data(), c.text.size());
    uint8_t *stop = nullptr;
    const uint32_t n = lmemrep(out, static_cast<uint32_t>(c.text.size()), room,
                               reinterpret_cast<const uint8_t *>("x"), 1,
                               reinterpret_cast<const uint8_t *>("<->"), 3, &stop);
    return {n, stop != nullptr, n};
}

// Appends two halves of the text in one variadic call, so that a short room can end within either
// of them. The second argument is the end of the room as a pointer, not a size.
Call run_lstrap(int, const Case &c, uint8_t *out, uint32_t room) {
    char *p = reinterpret_cast<char *>(out);
    const std::string half = c.text.substr(0, c.text.size() / 2);
    const std::string tail = c.text.substr(half.size());
    // The closing null is cast to a pointer type because a bare null constant in a variable
    // argument list may be passed as an integer of another width.
    char *end = lstrap(&p, reinterpret_cast<char *>(out) + room, half.c_str(), tail.c_str(),
                       static_cast<const char *>(nullptr));
    const auto n = static_cast<uint32_t>(p - reinterpret_cast<char *>(out));
    // The returned pointer is compared with the advanced position, and the length is how far that
    // position moved from the start of the buffer.
    return {end == p, 0, n};
}

Call run_counted_copy(int fn, const Case &c, uint8_t *out, uint32_t room) {
    // In the order of the row's names, since fn indexes this table directly.
    static decltype(&lincop) const f[] = {lincop, lincpm, lincps, lincpl, lincpu};
    LangId h = handle_of(c.locale);
    NlsStatus st{};
    const uint32_t n = f[fn](reinterpret_cast<char *>(out), room, c.text.data(),
                             static_cast<uint32_t>(c.text.size()), &h, &st);
    return {n, st.status_code, n};
}

// The destination must already hold a terminated text, so one character in the case's charset is
// put there first. The length is taken from the status record's result word and the return value
// is kept apart from it.
Call run_lincat(int, const Case &c, uint8_t *out, uint32_t room) {
    LangId h = handle_of(c.locale);
    NlsStatus st{};
    const std::string head = in_charset(c.locale, "Z");
    // The copy below writes the text and its zero byte, so a room equal to the text's size is
    // already too small.
    if (room <= head.size()) return {0, 0, 0, true}; // the destination must hold its own text
    std::memcpy(out, head.c_str(), head.size() + 1);
    const uint32_t n = lincat(reinterpret_cast<char *>(out), c.text.c_str(), room, &h, &st);
    return {n, st.status_code, st.result};
}

// The room is counted in bytes although the output is 32-bit codes. The row allows a slack of 4:
// with a full output of 36 bytes, a room of 35 holds 32, three bytes short.
Call run_m2w(int, const Case &c, uint8_t *out, uint32_t room) {
    LangId h = handle_of(c.locale);
    NlsStatus st{};
    const uint32_t n = linm2w(reinterpret_cast<uint32_t *>(out), room, c.text.data(),
                              static_cast<uint32_t>(c.text.size()), &h, &st);
    return {n, st.status_code, n};
}

// Builds its own input by widening the text with ample space, then narrows the codes back into the
// buffer under test.
Call run_w2m(int, const Case &c, uint8_t *out, uint32_t room) {
    LangId h = handle_of(c.locale);
    NlsStatus st{};
    uint32_t codes[64];
    const uint32_t size =
        linm2w(codes, sizeof codes, c.text.data(), static_cast<uint32_t>(c.text.size()), &h, &st);
    // Cleared so that the reported status comes from the narrowing call and not from the
    // preparation before it.
    st = NlsStatus{};
    const uint32_t n = linw2m(reinterpret_cast<char *>(out), room, codes, size, &h, &st);
    return {n, st.status_code, n};
}

// The cursor copy workers: the room bounds them, the cursor's limit reaches past it.
Call run_cursor_copy(int fn, const Case &c, uint8_t *out, uint32_t room) {
    LangId h = handle_of(c);
    NlsStatus st{};
    // The limit lies past the room on purpose. A worker that obeyed only the cursor would write
    // into the rear guard, where check_call sees it, and still stay inside the allocation.
    CharCursor d = out_cursor(out, room + kGuardBytes, &h);
    CharCursor s{};
    limcpen(c.text.data(), static_cast<uint32_t>(c.text.size()), &s, &h);
    const auto count = static_cast<uint32_t>(c.text.size());
    uint32_t n = 0;
    // These numbers are fixed by the rows: the first six follow the order of the names in one row,
    // and the others are reached through lambdas that pass 6, 7 + fn or 9.
    switch (fn) {
    case 0:
        n = liicps(&d, room, c.text.data(), count, &st);
        break;
    case 1:
        n = liicpl(&d, room, &s, count, &st);
        break;
    case 2:
        n = liicpu(&d, room, &s, count, &st);
        break;
    case 3:
        n = limcps(&d, room, &s, count, &st);
        break;
    case 4:
        n = limcpm(&d, room, &s, count, &st);
        break;
    case 5:
        n = liicop(&d, room, &s, count, &st);
        break;
    case 6:
        n = liiccp(&d, room, c.text.c_str(), 64, &st);
        break;
    case 7:
        n = liicdp(&d, room, &s, count, 200, &st);
        break;
    case 8:
        n = liicpc(&d, room, &s, count, &st);
        break;
    default:
        n = liibas(&d, room, &s, count, &st);
        break;
    }
    return {n, st.status_code, written(d, out)};
}

// Each b becomes [b], so abcb grows from 4 to 8 bytes and a short room can fall inside a
// replacement.
Call run_lirrep(int, const Case &c, uint8_t *out, uint32_t room) {
    LangId h = handle_of(c.locale);
    NlsStatus st{};
    const uint32_t n = lirrep(reinterpret_cast<char *>(out), room, c.text.data(),
                              static_cast<uint32_t>(c.text.size()), "b", 1, "[b]", 3, &h, &st);
    return {n, st.status_code, n};
}

TimeRec sample_time() {
    TimeRec t{};
    // The values agree with each other when counted as in the C library's tm: year 126 is 2026 and
    // month 11 is December, whose 24th is a Thursday, 4, and day 357 of the year from zero.
    t.second = 5, t.minute = 4, t.hour = 13, t.day = 24, t.month = 11, t.year = 126;
    t.weekday = 4, t.yearday = 357;
    return t;
}

// Covers both formatters with the same fixed time. The second reports no status, so 0 is put there
// and its row expects 0 even for a short room.
Call run_time_format(int fn, const Case &c, uint8_t *out, uint32_t room) {
    LangId h = handle_of(c.locale);
    const TimeRec t = sample_time();
    if (fn == 1) {
        const uint32_t n = lihsftime(reinterpret_cast<char *>(out), room, c.text.c_str(), &t, &h);
        return {n, 0, n};
    }
    NlsStatus st{};
    CharCursor d = out_cursor(out, room + kGuardBytes, &h);
    const uint32_t n = liisftx(&d, room, c.text.c_str(), &t, 1, &st);
    return {n, st.status_code, n};
}

// The returned count and the cursor's movement are recorded separately, so a number that does not
// fit must both return 0 and carry the no-room status.
Call run_lii42b(int, const Case &c, uint8_t *out, uint32_t room) {
    LangId h = handle_of(c.locale);
    NlsStatus st{};
    CharCursor d = out_cursor(out, room + kGuardBytes, &h);
    const uint32_t n = lii42b(&d, room, c.value, 0, 1, &st);
    return {n, st.status_code, written(d, out)};
}

Call run_item_cursor(int, const Case &c, uint8_t *out, uint32_t room) {
    LangId h = handle_of(c.locale);
    NlsStatus st{};
    CharCursor d = out_cursor(out, room + kGuardBytes, &h);
    // The length is read from the status record's result word; the fixed 0 as return value makes
    // the comparison of results hold trivially for this family.
    lilinfo(&d, room, static_cast<uint32_t>(c.value), &st);
    return {0, st.status_code, st.result};
}

// Both functions hand back a pointer, which is reduced to whether it is the caller's buffer. The
// value of the case matters to lihlinfo alone; lihidtolang runs the same cases by locale.
Call run_item_text(int fn, const Case &c, uint8_t *out, uint32_t room) {
    LangId h = handle_of(c.locale);
    char *o = reinterpret_cast<char *>(out);
    char *r =
        fn == 0 ? lihlinfo(&h, static_cast<uint32_t>(c.value), o, room) : lihidtolang(&h, o, room);
    // With no room the buffer pointer already stands on the rear guard, which holds no zero byte,
    // so strlen would run on past it. A room of 0 is therefore given length 0 without looking.
    return {r == o, 0, room ? static_cast<uint32_t>(std::strlen(o)) : 0};
}

Call run_params(int, const Case &c, uint8_t *out, uint32_t room) {
    LangId h = handle_of(c.locale);
    NlsParams p{};
    // Reads the setting text into a parameter record first, so that the call under test has known
    // values to write out.
    lihcnv(&h, c.text.data(), static_cast<uint32_t>(c.text.size()), LIH_PARAM_ALL, &p);
    NlsStatus st{};
    const uint32_t r = lihi2s(reinterpret_cast<char *>(out), room, &p, &h, &st);
    // On success the count includes the closing zero byte, which is taken off. On failure there is
    // no terminator to discount, and the count is how far the text got.
    return {r, st.status_code, r ? st.count - 1 : st.count};
}

// Turns two different signs of left-over text into one status: a non-zero remaining count from
// lihmcoll, or a consumed count from lirmcl that is less than the input.
Call run_sort_key(int fn, const Case &c, uint8_t *out, uint32_t room) {
    LangId h = handle_of(c.locale);
    const auto count = static_cast<uint32_t>(c.text.size());
    if (fn == 0) {
        uint32_t remaining = 0;
        const uint32_t n = lihmcoll(out, room, c.text.data(), count, &remaining, &h);
        return {n, remaining != 0, n};
    }
    NlsStatus st{};
    const uint32_t n = lirmcl(out, room, c.text.data(), count, &h, &st);
    return {n, st.count != count, n};
}

// Two of the three take a charset descriptor and the last takes a handle, so the calls cannot
// share one function table. The conditions follow the order of the row's names.
Call run_normal(int fn, const Case &c, uint8_t *out, uint32_t room) {
    LangId h = handle_of(c.locale);
    const auto count = static_cast<uint32_t>(c.text.size());
    uint32_t n = 0;
    if (fn == 0) n = lirnorm(out, room, c.text.data(), count, charset_of(c.locale));
    if (fn == 1) n = lihmnorm(out, room, c.text.data(), count, charset_of(c.locale));
    if (fn == 2) n = lipmno(out, room, c.text.data(), count, &h);
    return {n, 0, n};
}

Call run_armour_char(int fn, const Case &c, uint8_t *out, uint32_t room) {
    LangId h = handle_of(c.locale);
    NlsStatus st{};
    // Asked once for the locale and handed to either direction, so encoding and decoding work with
    // the same symbol count.
    const uint32_t symbols = liacmw(&h, &st);
    if (fn == 0) {
        CharCursor s{};
        limcpen(c.text.data(), static_cast<uint32_t>(c.text.size()), &s, &h);
        uint8_t *p = out;
        const uint32_t n = liac2a(&p, room, &s, &st, symbols);
        // The length is the advance of the output pointer, and the returned count is kept beside
        // it as the result.
        return {n, st.status_code, static_cast<uint32_t>(p - out)};
    }
    uint8_t armoured[64];
    const uint32_t a =
        lias2a(armoured, sizeof armoured, reinterpret_cast<const uint8_t *>(c.text.data()),
               static_cast<uint32_t>(c.text.size()), &h, &st);
    const uint8_t *in = armoured;
    CharCursor d = out_cursor(out, room + kGuardBytes, &h);
    // Cleared after the text was armoured for input, so that the status reported belongs to the
    // decoding of the one character.
    st = NlsStatus{};
    // The armoured count includes a closing zero byte, which is not input. An armoured count of 0
    // is passed on as it is, because subtracting from it would wrap to a huge length.
    const uint32_t n = liaa2c(&d, room, &in, a ? a - 1 : 0, &st, symbols);
    return {n, st.status_code, written(d, out)};
}

// Encodes the text directly, or encodes it into a side buffer first and decodes that into the
// buffer under test. The room then concerns the chosen direction alone.
Call run_armour_text(int fn, const Case &c, uint8_t *out, uint32_t room) {
    LangId h = handle_of(c.locale);
    NlsStatus st{};
    std::string in = c.text;
    if (fn == 1) {
        uint8_t armoured[256];
        const uint32_t a =
            lias2a(armoured, sizeof armoured, reinterpret_cast<const uint8_t *>(c.text.data()),
                   static_cast<uint32_t>(c.text.size()), &h, &st);
        in.assign(reinterpret_cast<char *>(armoured), a ? a - 1 : 0);
        st = NlsStatus{};
    }
    const auto *src = reinterpret_cast<const uint8_t *>(in.data());
    const auto n =
        (fn == 0 ? lias2a : liaa2s)(out, room, src, static_cast<uint32_t>(in.size()), &h, &st);
    // The returned count includes the terminator, so a text of 8 bytes returns 9 and is stored as
    // 8. A return of 0 stays 0 instead of wrapping.
    return {n, st.status_code, n ? n - 1 : 0};
}

Call run_ligcnv(int, const Case &c, uint8_t *out, uint32_t room) {
    NlsStatus st{};
    const uint32_t n = ligcnv(out, charset_of(c.locale), room, c.text.data(),
                              lihchtoid("JA16SJIS", 8), static_cast<uint32_t>(c.text.size()), &st);
    return {n, st.status_code, n};
}

// These return a pointer to the end of the text, or null when the room is too small. Null becomes
// a result of 0 and a length of 0, so no arithmetic is done on it.
Call run_spell(int fn, const Case &c, uint8_t *out, uint32_t room) {
    LangId h = handle_of(c.locale);
    char *o = reinterpret_cast<char *>(out);
    char *end = fn == 0   ? lispln(&h, c.value, o, room, LISP_ORDINAL)
                : fn == 1 ? lisply(&h, c.value, o, room)
                          : lisplth(&h, c.value, o, room);
    return {end != nullptr, 0, end ? static_cast<uint32_t>(end - o) : 0};
}

// The row's 3888 is MMMDCCCLXXXVIII in the usual Roman notation, 15 letters, so the rooms of
// interest are 14, 15 and 16.
Call run_litnum(int, const Case &c, uint8_t *out, uint32_t room) {
    LangId h = handle_of(c.locale);
    NlsStatus st{};
    const uint32_t n = litnum(c.value, reinterpret_cast<char *>(out), room, LIT_ROMAN, &h, &st);
    return {n, st.status_code, n};
}

// The case's text is the trailing part and the fixed five letters the leading part. The first
// function runs with mode 0, which selects lihmnorm in normalise, and the second with mode 1,
// which selects lirnorm.
Call run_verifier(int fn, const Case &c, uint8_t *out, uint32_t room) {
    char *o = reinterpret_cast<char *>(out);
    const auto len = static_cast<uint32_t>(c.text.size());
    const uint32_t n = fn == 0 ? lmfepw(o, room, c.text.data(), len, "SCOTT", 5, nullptr, 0)
                               : lmfepwe(o, room, c.text.data(), len, "SCOTT", 5, nullptr);
    return {n, 0, n};
}

// The number is read into its internal form, then printed into a field as wide as the room. No
// length comes back, so the room stands in for it and the guards and the filled bytes carry the
// check.
Call run_number_field(int, const Case &c, uint8_t *out, uint32_t room) {
    uint8_t num[LNM_MAX_LENGTH];
    uint32_t len = 0;
    lnmcpn(c.text.data(), static_cast<uint32_t>(c.text.size()), num, &len, 0, 0, 0, 0, nullptr,
           nullptr);
    lnmnuc(num, static_cast<int32_t>(len), reinterpret_cast<char *>(out),
           static_cast<int32_t>(room), nullptr);
    return {0, 0, room};
}

// Carries the library's date error code from the handler to the runner that catches it, where it
// becomes the call's status.
struct DateFailure {
    int32_t code;
};
// Installed through ldtini as the context's error handler. It leaves the library by exception, so
// the frames in between must let one pass: a noexcept function on the way would end the program.
extern "C" void throw_date_error(DateCtx *, int32_t code) {
    throw DateFailure{code};
}

Call run_date_print(int, const Case &c, uint8_t *out, uint32_t room) {
    // The room is handed over as 16 bits. Without the cut, 65536 would turn into 0 and test a
    // different room from the one the guards surround.
    if (room > 0xFFFF) room = 0xFFFF;
    LangId h = handle_of(c.locale);
    DateCtx ctx{};
    ldtini(&ctx, &h, throw_date_error, nullptr);
    uint8_t compiled[255];
    // Compiled outside the try block, so a model that does not compile fails the test as an
    // exception and is not mistaken for a room that is too small.
    ldtsto(&ctx, c.text.data(), static_cast<uint8_t>(c.text.size()), compiled, sizeof compiled);
    // The same moment as sample_time, but with the full year and the month counted from 1.
    const DateRec d{2026, 12, 24, 13, 4, 5, 0};
    try {
        const uint32_t n =
            ldtdts(&ctx, reinterpret_cast<char *>(out), static_cast<uint16_t>(room), &d, compiled);
        return {n, 0, n};
    } catch (const DateFailure &f) {
        // The length is given as 0 although text may stand in the buffer already; the Bounded
        // check finds that text by scanning for the guard value.
        return {0, static_cast<uint32_t>(f.code), 0};
    }
}

Call run_model_compile(int fn, const Case &c, uint8_t *out, uint32_t room) {
    // The compiler takes its room as one byte, so the reference call really runs with 255. Uncut,
    // 1024 would become 0 in the conversion.
    if (room > 255) room = 255;
    LangId h = handle_of(c.locale);
    DateCtx ctx{};
    ldtini(&ctx, &h, throw_date_error, nullptr);
    const auto len = static_cast<uint8_t>(c.text.size());
    try {
        const uint32_t n =
            (fn == 0 ? ldtsti : ldtsto)(&ctx, c.text.data(), len, out, static_cast<uint8_t>(room));
        return {n, 0, n};
    } catch (const DateFailure &f) {
        return {0, static_cast<uint32_t>(f.code), 0};
    }
}

// Goes the opposite way to run_model_compile: the model is compiled into a side buffer with ample
// space, and the text rebuilt from it goes into the room under test.
Call run_model_text(int, const Case &c, uint8_t *out, uint32_t room) {
    LangId h = handle_of(c.locale);
    DateCtx ctx{};
    ldtini(&ctx, &h, throw_date_error, nullptr);
    uint8_t compiled[255];
    ldtsto(&ctx, c.text.data(), static_cast<uint8_t>(c.text.size()), compiled, sizeof compiled);
    try {
        const uint32_t n = ldtifs(&ctx, compiled, reinterpret_cast<char *>(out), room);
        return {n, 0, n};
    } catch (const DateFailure &f) {
        return {0, static_cast<uint32_t>(f.code), 0};
    }
}

// Three builders of file names in the order of the row. The product and facility names are fixed,
// and the case's text serves as the directory of the second and the name given to the third.
Call run_file_name(int fn, const Case &c, uint8_t *out, uint32_t room) {
    OsStatus os{};
    char *o = reinterpret_cast<char *>(out);
    uint32_t n = 0;
    if (fn == 0) n = slerbfn(&os, o, room, "VRXCAPPROD", "capty", "us");
    if (fn == 1) n = slerbdf(&os, o, room, c.text.c_str(), "capty", "us");
    if (fn == 2) n = slertr(&os, c.text.c_str(), o, room);
    // The count includes the closing zero byte; the row's extra of 1 puts it back into the exact
    // room.
    return {n, os.error_code, n ? n - 1 : 0};
}

Call run_message_name(int fn, const Case &c, uint8_t *out, uint32_t room) {
    LangId h = handle_of(c.locale);
    char *o = reinterpret_cast<char *>(out);
    const uint32_t n = fn == 0 ? lmsrtd(c.text.c_str(), "VRXCAPPROD", "capty", &h, o, room)
                               : lmsrtp("VRXCAPPROD", "capty", &h, o, room);
    return {n, 0, n};
}

Call run_message_text(int fn, const Case &c, uint8_t *out, uint32_t room) {
    char *o = reinterpret_cast<char *>(out);
    if (fn == 1) {
        OsStatus os{OS_OPEN_FAILED, 2, 201};
        // The status record is filled in by hand, so the message text has a fixed error to
        // describe and no failing system call is needed.
        const uint32_t n = slgems(&os, o, room);
        return {n, 0, n};
    }
    LangId h = handle_of(c.locale);
    MsgHandle m{};
    // The directory does not exist, so the text for the message number cannot come from a message
    // file found there.
    lmsritd(&m, "/nonexistent-capacity-dir", "VRXCAPPROD", "capty", nullptr, &h, nullptr, nullptr);
    lmsrgbf(&m, static_cast<uint32_t>(c.value), o, room);
    lmsrtrm(&m);
    // The text's length is measured instead of returned. As in run_item_text, a room of 0 must not
    // reach strlen, because the rear guard holds no zero byte.
    return {0, 0, room ? static_cast<uint32_t>(std::strlen(o)) : 0};
}

// Sets up a message cache in the room and reports the room as its length. The row's width of 32 is
// the size of MsgCache that tests/c_headers.c asserts, so 31 is one byte short of a header.
Call run_cache_area(int, const Case &, uint8_t *out, uint32_t room) {
    lmsrcin(out, room, 0);
    return {0, 0, room};
}

Call run_pad(int fn, const Case &c, uint8_t *out, uint32_t room) {
    LangId h = handle_of(c);
    NlsStatus st{};
    // Here the limit is the room itself, because the padding functions take no room argument and
    // the cursor's limit is their sole bound.
    CharCursor d = out_cursor(out, room, &h);
    uint32_t n = 0;
    if (fn == 0) {
        CharCursor s{};
        limcpen(c.text.data(), static_cast<uint32_t>(c.text.size()), &s, &h);
        n = liipad(&s, static_cast<uint32_t>(c.text.size()), &d, '*', 20, &st);
    } else if (fn == 1) {
        n = liipdc(&d, 20, '*', &st);
    } else {
        n = liipdd(&d, 20, '*', &st);
    }
    return {n, st.status_code, written(d, out)};
}

// Reads one character from a byte reader into the output cursor.
struct ByteSource {
    const std::string *text;
    size_t at;
};
// The cast to uint8_t keeps bytes from 0x80 up in the range 128 to 255 where char is signed. The
// end of the text is 0xFFFF, which no byte can equal.
uint32_t next_byte(void *p) {
    auto *s = static_cast<ByteSource *>(p);
    return s->at < s->text->size() ? static_cast<uint8_t>((*s->text)[s->at++]) : 0xFFFFu;
}

// Feeds one character byte by byte through a callback. The source starts at 0 on each call, so a
// short room in one call takes nothing from the next.
Call run_stream_char(int, const Case &c, uint8_t *out, uint32_t room) {
    LangId h = handle_of(c.locale);
    NlsStatus st{};
    CharCursor d = out_cursor(out, room + kGuardBytes, &h);
    ByteSource src{&c.text, 0};
    uint32_t at_end = 0;
    const uint32_t code = limnsg(next_byte, &src, &d, room, &st, &at_end);
    return {code, st.status_code, st.result}; // the result word: the bytes stored
}

Call run_raw_copy(int fn, const Case &c, uint8_t *out, uint32_t room) {
    // In the order of the row's names, as fn indexes it directly.
    static decltype(&lircop) const f[] = {lircop, lircpl, lircpu, lirmcp};
    LangId h = handle_of(c.locale);
    NlsStatus st{};
    const uint32_t n = f[fn](reinterpret_cast<char *>(out), room, c.text.data(),
                             static_cast<uint32_t>(c.text.size()), &h, &st);
    return {n, st.status_code, n};
}

// lsfpv takes a va_list, which only a variadic function can make, so this wrapper forwards the
// arguments of the runner.
int32_t print_through_va_list(LsfContext *ctx, char *out, uint32_t room, const char *format, ...) {
    va_list args;
    va_start(args, format);
    const int32_t n = lsfpv(ctx, out, room, format, args);
    va_end(args);
    return n;
}

// Prints the same values in three ways: direct arguments, a va_list and a prepared list. Each
// argument is a type tag followed by its value, and a 0 tag ends them. Read as in printf, -42 and
// text give "-42 [text]  3.14|ff", 19 bytes.
Call run_printer(int fn, const Case &c, uint8_t *out, uint32_t room) {
    LangId h = handle_of(c.locale);
    LsfContext *ctx = lsfini(&h);
    char *o = reinterpret_cast<char *>(out);
    int32_t n = -1;
    if (fn == 0) {
        n = lsfp(ctx, o, room, "%d [%s] %5.2f|%x", LSF_INT, c.value, LSF_STRING, c.text.c_str(),
                 LSF_DOUBLE, 3.14159, LSF_INT, 255, 0);
    } else if (fn == 1) {
        n = print_through_va_list(ctx, o, room, "%d [%s] %5.2f|%x", LSF_INT, c.value, LSF_STRING,
                                  c.text.c_str(), LSF_DOUBLE, 3.14159, LSF_INT, 255, 0);
    } else {
        LsfArgList *list = lsfdl(ctx, LSF_INT, c.value, LSF_STRING, c.text.c_str(), LSF_DOUBLE,
                                 3.14159, LSF_INT, 255, 0);
        n = lsfpd(ctx, o, room, "%d [%s] %5.2f|%x", list);
        // The list was made with the context and is released through it, so this must come before
        // the context is closed below.
        lsfdrm(ctx, list);
    }
    lsfcln(ctx);
    // A negative result is kept as the return value, but its length is set to 0: converted to
    // unsigned, it would look like an enormous text.
    return {n, 0, n < 0 ? 0u : static_cast<uint32_t>(n)};
}

// Tests the conversion to UTF-8 directly. For the way back it first makes the UTF-8 text with
// ample space and its own status record, so st reports the second conversion alone.
Call run_utf8(int fn, const Case &c, uint8_t *out, uint32_t room) {
    NlsStatus st{};
    const CharsetDesc *cs = charset_of(c.locale);
    const auto len = static_cast<uint32_t>(c.text.size());
    if (fn == 0) {
        const uint32_t n =
            velcs2u8(out, room, c.text.data(), cs, len, VEL_UTF8_FINAL, nullptr, &st);
        return {n, st.status_code, n};
    }
    std::string utf8(4 * len + 8, '\0');
    NlsStatus first{};
    utf8.resize(velcs2u8(utf8.data(), static_cast<uint32_t>(utf8.size()), c.text.data(), cs, len,
                         VEL_UTF8_FINAL, nullptr, &first));
    const uint32_t n = velu82cs(out, cs, room, utf8.data(), static_cast<uint32_t>(utf8.size()),
                                VEL_UTF8_FINAL, nullptr, &st);
    return {n, st.status_code, n};
}

// ---- The table --------------------------------------------------------------

const Rule kTermCut{Kind::Prefix, 1, true, 1};

// Counted copies end a short text with a zero byte of their own where room is left.
Rule counted(uint32_t slack) {
    // No extra room, because the zero byte is written only where space is left and is not part of
    // the count. The slack depends on how many bytes one character of the family can take.
    Rule r{Kind::Prefix, 0, false, slack};
    r.may_end_zero = true;
    return r;
}

// Builds the table anew on each call, charset conversions included. One name may stand in two rows
// with different rules, as liipad does, and a lambda is used where a row must start at another fn
// than 0.
std::vector<Row> rows() {
    const Case plain{"AMERICAN_AMERICA.US7ASCII", ""};
    std::vector<Row> t;
    t.push_back({"livers lmfver", {Kind::AllOrNothing, 0, false, 1, 0}, {plain}, run_banner});
    Rule setting{Kind::Prefix, 0, false, 1, 0, true, OS_NO_ROOM};
    setting.min_room = 1; // no room at all is a missing argument
    setting.min_room_status = OS_MISSING_ARGUMENT;
    t.push_back({"sltbev", setting, {{"", "a value"}, {"", "x"}}, run_setting});
    t.push_back({"lmemcpr",
                 {Kind::Prefix, 0, false, 3, 0, true, 1},
                 {{"", "axbxxc"}, {"", "plain text"}},
                 run_lmemcpr});
    t.push_back({"lmemrep",
                 {Kind::Bounded, 0, false, 1, 0, true, 1, true, false, false},
                 {{"", "axbxxc"}},
                 run_lmemrep});
    t.push_back({"lstrap", kTermCut, {{"", "abcdefgh"}}, run_lstrap});
    // Counted strings never fail: a short copy is whole characters and status 0.
    t.push_back({"lincop lincpm lincps lincpl lincpu", counted(3), texts({kSjis, kMixed}),
                 run_counted_copy});
    Rule append = counted(3);
    append.short_status = NLS_NO_ROOM; // an append cut short says so
    t.push_back({"lincat", append, texts({kSjis}), run_lincat});
    t.push_back({"linm2w", counted(4), texts({kSjis}), run_m2w});
    t.push_back({"linw2m", counted(3), texts({kSjis}), run_w2m});
    // Cursor copies stop at the room with whole characters and no error; the base-letter
    // copy reports the character that did not fit.
    t.push_back({"liicps liicpl liicpu limcps limcpm liicop",
                 {Kind::Prefix, 0, false, 3},
                 texts({kSjis, kMixed}),
                 run_cursor_copy});
    // The terminated source's zero byte is written under the cursor and not counted.
    t.push_back(
        {"liiccp", counted(3), texts({kSjis, kMixed}),
         [](int, const Case &c, uint8_t *o, uint32_t r) { return run_cursor_copy(6, c, o, r); }});
    Rule counted_extra = counted(3);
    counted_extra.extra = 1;
    counted_extra.short_extra = 0;
    // Replaces the rule given two statements earlier. It works on the last row, so nothing may be
    // pushed in between.
    t.back().rule = counted_extra;
    t.push_back({"liicdp liicpc",
                 {Kind::Prefix, 0, false, 3},
                 texts({kSjis, kMixed}),
                 [](int fn, const Case &c, uint8_t *o, uint32_t r) {
                     return run_cursor_copy(7 + fn, c, o, r);
                 }});
    Rule base{Kind::Prefix, 0, false, 3, 0, false, NLS_NO_ROOM};
    base.min_room = 1; // room 0 copies nothing and reports nothing
    std::vector<Case> bases = texts({kSjis, kMixed});
    // Adds three sorts with two texts each to the eight general cases, 14 in all. The sort reaches
    // the handle through the overload of handle_of that takes the case.
    for (const char *sort : {"XGERMAN", "XDUTCH", "GERMAN"}) // base rules and base tables
        for (const char *text : {"Stra\xDF"
                                 "e \xC6on IJs",
                                 "\xC4\xD6\xDC\xE4\xF6\xFC\xDF"})
            bases.push_back({"GERMAN_GERMANY.WE8ISO8859P1", text, 0, 0, sort});
    t.push_back({"liibas", base, bases, [](int, const Case &c, uint8_t *o, uint32_t r) {
                     return run_cursor_copy(9, c, o, r);
                 }});
    t.push_back({"lirrep",
                 {Kind::Prefix, 0, false, 3},
                 texts({"abcb", "\x82\xa0"
                                "b\x82\xa0"}),
                 run_lirrep});
    // A number or a name needs one byte of room beyond its text.
    const std::vector<Case> times{{"AMERICAN_AMERICA.US7ASCII", "%A %d %B %Y %H:%M:%S"},
                                  {"GERMAN_GERMANY.WE8ISO8859P1", "%c"},
                                  {"JAPANESE_JAPAN.JA16DBCS", "%H:%M:%S"}};
    t.push_back({"liisftx",
                 {Kind::AllOrNothing, 1, false, 1, 0, true, NLS_NO_ROOM, false},
                 times,
                 run_time_format});
    t.push_back(
        {"lihsftime",
         {Kind::AllOrNothing, 1, false, 1, 0, true, 0, false},
         times,
         [](int, const Case &c, uint8_t *o, uint32_t r) { return run_time_format(1, c, o, r); }});
    t.push_back(
        {"lii42b",
         {Kind::AllOrNothing, 0, false, 1, 0, true, NLS_NO_ROOM},
         {{"AMERICAN_AMERICA.US7ASCII", "", -1234567}, {"JAPANESE_JAPAN.JA16DBCS", "", 98765}},
         run_lii42b});
    // An item fits when its text leaves one byte of the capacity; a longer one is written as
    // far as it fits, with status 6.
    Rule item{Kind::Prefix, 1, false, 3, 0, false, NLS_NO_ROOM};
    item.short_extra = 0;
    item.short_content = false; // a text that does not fit is written as stored, unconverted
    t.push_back({"lilinfo",
                 item,
                 {{"AMERICAN_AMERICA.US7ASCII", "", LIH_ITEM_MONTH + 8},
                  {"GERMAN_GERMANY.WE8ISO8859P1", "", LIH_ITEM_DAY + 2},
                  {"JAPANESE_JAPAN.JA16SJIS", "", LIH_ITEM_DAY + 3}},
                 run_item_cursor});
    t.push_back({"lihlinfo lihidtolang",
                 kTermCut,
                 {{"AMERICAN_AMERICA.US7ASCII", "", LIH_ITEM_MONTH + 8},
                  {"GERMAN_GERMANY.WE8ISO8859P1", "", LIH_ITEM_DATE_FORMAT}},
                 run_item_text});
    Rule params{Kind::Prefix, 1, true, 64, 0, false, NLS_NO_ROOM};
    params.short_unterminated = true; // the count says how far it got
    params.search_exact = true;       // each value's room is checked before it is written
    t.push_back({"lihi2s",
                 params,
                 {{"AMERICAN_AMERICA.US7ASCII", "NLS_SORT=GERMAN NLS_CURRENCY=EUR"}},
                 run_params});
    // A short key says it left text out; it need not be a prefix of the full key.
    t.push_back({"lihmcoll lirmcl",
                 {Kind::Bounded, 0, false, 1, 0, true, 1, true, false, false},
                 {{"GERMAN_GERMANY.WE8ISO8859P1", "Stra\xDF"
                                                  "e"},
                  {"SPANISH_SPAIN.WE8ISO8859P1", "chico llama"},
                  {"JAPANESE_JAPAN.JA16SJIS", kSjis}},
                 run_sort_key});
    t.push_back({"lirnorm lihmnorm lipmno",
                 {Kind::Prefix, 0, false, 2},
                 {{"GERMAN_GERMANY.WE8ISO8859P1", "Gr\xFC\xDF"
                                                  "e"},
                  {"JAPANESE_JAPAN.JA16SJIS", kSjis}},
                 run_normal});
    t.push_back({"liac2a liaa2c",
                 {Kind::AllOrNothing, 0, false, 1, 0, true, 0, false},
                 {{"JAPANESE_JAPAN.JA16DBCS", in_charset("JAPANESE_JAPAN.JA16DBCS", "\x82\xa0")},
                  {"JAPANESE_JAPAN.JA16SJIS", "\x82\xa0"}},
                 run_armour_char});
    t.push_back({"lias2a liaa2s", {Kind::Prefix, 1, true, 7}, texts({kSjis}), run_armour_text});
    t.push_back({"ligcnv",
                 {Kind::Prefix, 0, false, 3, 0, false, NLS_NO_ROOM},
                 texts({kSjis, kMixed}),
                 run_ligcnv});
    const std::vector<Case> spelled{{"AMERICAN_AMERICA.US7ASCII", "", 1995},
                                    {"JAPANESE_JAPAN.JA16DBCS", "", 312}};
    t.push_back({"lispln lisply", {Kind::AllOrNothing, 0, false, 1, 0}, spelled, run_spell});
    // A suffix needs a room of 4 whatever its length (2).
    t.push_back({"lisplth",
                 {Kind::AllOrNothing, 2, false, 1, 0},
                 spelled,
                 [](int, const Case &c, uint8_t *o, uint32_t r) { return run_spell(2, c, o, r); }});
    t.push_back({"litnum",
                 {Kind::AllOrNothing, 0, false, 1, 0, true, NLS_NO_ROOM},
                 {{"AMERICAN_AMERICA.US7ASCII", "", 3888}},
                 run_litnum});
    // make_verifier returns 16 and needs one more byte for the zero, so the exact room is 17. When
    // it refuses a room of at least one byte it sets out[0] to 0, which is why the first byte is
    // exempt from the untouched check.
    t.push_back({"lmfepw lmfepwe",
                 {Kind::AllOrNothing, 1, true, 1, 0, true, 0, true, true},
                 {{"", "TIGER"}},
                 run_verifier});
    t.push_back(
        {"lnmnuc", {Kind::Field}, {{"", "-123.45", 0, 7}, {"", "6", 0, 1}}, run_number_field});
    // A short printed date is error 1801, what was written before it staying.
    // A room that holds the text but not its closing shift-in and terminator gives the
    // text alone.
    Rule printed{Kind::Bounded, 1, true, 1, 0, true, 1801};
    printed.bare_text = true;
    t.push_back({"ldtdts",
                 printed,
                 {{"AMERICAN_AMERICA.US7ASCII", "DD-MON-YYYY HH24:MI:SS"},
                  {"GERMAN_GERMANY.WE8ISO8859P1", "Day, DD. Month YYYY"},
                  {"JAPANESE_JAPAN.JA16DBCS", "YYYY\"\x0e\x45\x41\x0f\"MM"},
                  {"JAPANESE_JAPAN.JA16DBCS", "DD-MON-YYYY Day"}},
                 run_date_print});
    t.push_back({"ldtsti ldtsto",
                 {Kind::AllOrNothing, 0, false, 1, 0, true, 1801},
                 {{"AMERICAN_AMERICA.US7ASCII", "DD-MON-YYYY HH24:MI:SS"}},
                 run_model_compile});
    t.push_back({"ldtifs",
                 {Kind::AllOrNothing, 1, true, 1, 0, false, 1801},
                 {{"AMERICAN_AMERICA.US7ASCII", "DD-MON-YYYY \"|\" HH24:MI"}},
                 run_model_text});
    t.push_back({"slerbfn slerbdf slertr",
                 {Kind::AllOrNothing, 1, true, 1, 0, true, OS_NAME_TOO_LONG},
                 {{"", "/some/dir"}, {"", "name.msb"}},
                 run_file_name});
    t.push_back({"lmsrtd lmsrtp",
                 {Kind::AllOrNothing, 1, true, 1, 0, false, 0},
                 {{"AMERICAN_AMERICA.US7ASCII", "/some/dir/"}},
                 run_message_name});
    t.push_back({"lmsrgbf slgems",
                 {Kind::Prefix, 1, true, 1},
                 {{"AMERICAN_AMERICA.US7ASCII", "", 1234}},
                 run_message_text});
    // An area below the header's size is marked unusable in its first byte, when it has one.
    Rule area{Kind::Field};
    area.fills = false;
    t.push_back({"lmsrcin", area, {{"", "", 0, 32}}, run_cache_area});
    // Padding fills the smaller of the width and what is left before the cursor's limit.
    Rule pad{Kind::Prefix, 0, false, 1};
    pad.min_room = 3; // shorter than the text: error 6, nothing written
    pad.min_room_status = NLS_NO_ROOM;
    t.push_back({"liipad", pad, {{"AMERICAN_AMERICA.US7ASCII", "abc"}}, run_pad});
    Rule wide_pad = pad;
    wide_pad.min_room = 6; // the shift-out, two double-byte characters and the shift-in
    t.push_back(
        {"liipad",
         wide_pad,
         {{"JAPANESE_JAPAN.JA16DBCS", in_charset("JAPANESE_JAPAN.JA16DBCS", "\x82\xa0\x82\xa2")}},
         run_pad});
    t.push_back(
        {"liipdc liipdd",
         {Kind::AllOrNothing, 0, false, 1, 0, false, NLS_NO_ROOM, false},
         {{"AMERICAN_AMERICA.US7ASCII", "abc"}},
         [](int fn, const Case &c, uint8_t *o, uint32_t r) { return run_pad(fn + 1, c, o, r); }});
    t.push_back({"limnsg",
                 {Kind::AllOrNothing, 0, false, 1, 0, false, NLS_NO_ROOM},
                 {{"JAPANESE_JAPAN.JA16SJIS", "\x88\x9f"},
                  {"JAPANESE_JAPAN.JA16DBCS", in_charset("JAPANESE_JAPAN.JA16DBCS", "\x88\x9f")}},
                 run_stream_char});
    // Raw counted copies take whole characters within the room, and never fail.
    t.push_back({"lircop lircpl lircpu lirmcp",
                 {Kind::Prefix, 0, false, 3},
                 texts({kSjis, kMixed}),
                 run_raw_copy});
    // The printer ends a text that does not fit with whole characters within the size.
    t.push_back({"lsfp lsfpv lsfpd",
                 {Kind::Prefix, 0, false, 3},
                 {{"AMERICAN_AMERICA.US7ASCII", "text", -42},
                  {"JAPANESE_JAPAN.JA16SJIS", kSjis, 7},
                  {"JAPANESE_JAPAN.JA16DBCS", in_charset("JAPANESE_JAPAN.JA16DBCS", kSjis), 7}},
                 run_printer});
    // UTF-8 conversions stop before the first character that does not fit, status 6.
    t.push_back({"velcs2u8 velu82cs",
                 {Kind::Prefix, 0, false, 4, 0, false, NLS_NO_ROOM},
                 texts({kSjis, kMixed}),
                 run_utf8});
    return t;
}

// Used for row names, where the position in the result becomes fn, and for the lists of
// no_capacity. Any run of blanks separates names, so the literals can be wrapped freely.
std::vector<std::string> split(const char *names) {
    std::istringstream in(names);
    std::vector<std::string> v;
    for (std::string s; in >> s;) v.push_back(s);
    return v;
}

// Makes bytes readable in failure messages while keeping different contents different: the
// backslash is itself written as \x5c. The two halves of a byte are printed apart so that 0x0F
// gives \x0f and not \xf.
std::string show(const uint8_t *p, uint32_t n) {
    std::ostringstream o;
    for (uint32_t i = 0; i < n; ++i) {
        const unsigned b = p[i];
        if (b >= 0x20 && b < 0x7F && b != '\\')
            o << static_cast<char>(b);
        else
            o << "\\x" << std::hex << (b >> 4) << (b & 15) << std::dec;
    }
    return o.str();
}

struct Result {
    Call call;
    std::vector<uint8_t> mem; // guard, room, guard
};

// Gives the call a fresh block of room + 32 bytes filled with the guard value and passes the
// address 16 bytes in. For a room of 0 that address is the first byte of the rear guard.
Result call_in_guards(const Row &row, int fn, const Case &c, uint32_t room) {
    Result r;
    r.mem.assign(kGuardBytes + room + kGuardBytes, kGuard);
    r.call = row.run(fn, c, r.mem.data() + kGuardBytes, room);
    return r;
}

// Makes one call and compares it with the reference. It returns void because the fatal assertions
// need that; such a failure ends this call alone, and the test goes on with the next room.
void check_call(const Row &row, int fn, const Case &c, const Result &ref, uint32_t exact,
                uint32_t room) {
    const Rule &rule = row.rule;
    const Result got = call_in_guards(row, fn, c, room);
    if (got.call.skip) return;
    const uint8_t *out = got.mem.data() + kGuardBytes;
    const uint8_t *want = ref.mem.data() + kGuardBytes;
    // Checked before any rule, since a byte outside the room is an error in every family. Both
    // guards are walked together, the front one from the start of the block and the rear one from
    // the end of the room.
    for (uint32_t i = 0; i < kGuardBytes; ++i) {
        ASSERT_EQ(got.mem[i], kGuard) << "byte written before the buffer at " << i;
        ASSERT_EQ(out[room + i], kGuard) << "byte written past the room at " << i;
    }
    if (rule.kind == Kind::Field) {
        EXPECT_EQ(got.call.len, room);
        if (rule.fills)
            for (uint32_t i = 0; i < room; ++i) EXPECT_NE(out[i], kGuard) << "field byte " << i;
        return;
    }
    // From the exact room up, the call must be indistinguishable from the reference, so neither
    // result, status, length nor text may depend on spare room.
    if (room >= exact) {
        EXPECT_EQ(got.call.ret, ref.call.ret);
        EXPECT_EQ(got.call.status, ref.call.status);
        EXPECT_EQ(got.call.len, ref.call.len);
        // Takes the zero byte into the comparison for terminated families, so a missing terminator
        // shows as a difference at the end of the text.
        const uint32_t n = ref.call.len + (rule.terminated && room > ref.call.len ? 1 : 0);
        EXPECT_EQ(show(out, n), show(want, n));
        return;
    }
    switch (rule.kind) {
    case Kind::AllOrNothing:
        if (rule.check_ret) EXPECT_EQ(got.call.ret, rule.short_ret);
        EXPECT_EQ(got.call.status, rule.short_status);
        if (rule.untouched)
            for (uint32_t i = rule.zero_first ? 1 : 0; i < room; ++i)
                EXPECT_EQ(out[i], kGuard) << "written although it did not fit, at " << i;
        if (rule.zero_first && room > 0) EXPECT_TRUE(out[0] == kGuard || out[0] == 0);
        break;
    case Kind::Prefix: {
        if (room < rule.min_room) {
            EXPECT_EQ(got.call.status, rule.min_room_status);
            EXPECT_EQ(got.call.len, 0u);
            break;
        }
        EXPECT_EQ(got.call.status, rule.short_status);
        // A value of -1 means that a short text keeps the same spare room as a full one.
        const uint32_t extra =
            rule.short_extra < 0 ? rule.extra : static_cast<uint32_t>(rule.short_extra);
        if (room < extra) {
            EXPECT_EQ(got.call.len, 0u);
            for (uint32_t i = 0; i < room; ++i) EXPECT_EQ(out[i], kGuard) << i;
            break;
        }
        const uint32_t usable = room - extra;
        EXPECT_LE(got.call.len, usable);
        // Together with the line above this pins the length between two bounds. For a room of 12,
        // extra 1 and slack 1 it must be exactly 11.
        EXPECT_GT(got.call.len + rule.slack, usable) << "stopped short of what fits";
        // A failed expectation above does not stop the function, so the length is limited again
        // here to keep the comparison inside the usable room.
        uint32_t n = std::min(got.call.len, usable);
        // The zero byte is dropped before the shift-in is looked for, so that a shift-in standing
        // in front of it is then the last byte.
        if (rule.may_end_zero && n > 0 && out[n - 1] == 0) --n;
        // A short text in a shift-based charset is closed with a shift-in.
        if (n > 0 && out[n - 1] == 0x0F && want[n - 1] != 0x0F) --n;
        if (rule.short_content) EXPECT_EQ(show(out, n), show(want, n));
        if (rule.terminated && !rule.short_unterminated)
            EXPECT_EQ(out[std::min(got.call.len, usable)], 0) << "no terminator";
        break;
    }
    case Kind::Bounded: {
        if (rule.bare_text && got.call.status == 0) {
            // Reached when the text fitted without its closing bytes: the length may be one less
            // than the reference, and what is there must still match it.
            EXPECT_GE(got.call.len + 1, ref.call.len) << "more than the closing shift-in left out";
            EXPECT_EQ(show(out, got.call.len), show(want, got.call.len));
            break;
        }
        EXPECT_EQ(got.call.status, rule.short_status);
        EXPECT_LE(got.call.len, room);
        if (rule.prefix_bytes) {
            // The failing call gives no usable length, so the written part is measured up to the
            // first guard byte, or to the end of the room when none is left.
            uint32_t k = 0;
            while (k < room && out[k] != kGuard) ++k;
            EXPECT_EQ(show(out, k), show(want, k));
        }
        break;
    }
    case Kind::Field:
        break;
    }
}

// The three loops cover each function of a row over each of its cases. A fatal assertion here ends
// the whole test, unlike one inside check_call.
TEST(Capacity, EveryWriterKeepsItsFamilysRule) {
    for (const Row &row : rows()) {
        const std::vector<std::string> fns = split(row.names);
        for (size_t fn = 0; fn < fns.size(); ++fn) {
            for (const Case &c : row.cases) {
                SCOPED_TRACE(fns[fn] + " in " + c.locale + " over \"" +
                             show(reinterpret_cast<const uint8_t *>(c.text.data()),
                                  static_cast<uint32_t>(c.text.size())) +
                             "\" value " + std::to_string(c.value));
                const Result ref = call_in_guards(row, static_cast<int>(fn), c, kBigRoom);
                // With room to spare every input of the table succeeds.
                ASSERT_EQ(ref.call.status, 0u) << "fails with room to spare";
                // For most families this is the text plus its spare bytes, for example 16 + 1 = 17
                // for a verifier. A field writes as much as it is given, so the reference says
                // nothing about its width and the case supplies it.
                uint32_t exact =
                    row.rule.kind == Kind::Field ? c.exact : ref.call.len + row.rule.extra;
                if (row.rule.search_exact) {
                    exact = 0;
                    // Tries rooms upward from 0 until result, length and status all equal the
                    // reference. For a repeatable call this ends at the reference room at the
                    // latest, and the assertion on exact then rejects that value.
                    for (;; ++exact) {
                        const Call got = call_in_guards(row, static_cast<int>(fn), c, exact).call;
                        if (got.ret == ref.call.ret && got.len == ref.call.len &&
                            got.status == ref.call.status)
                            break;
                    }
                    EXPECT_GE(exact, ref.call.len + row.rule.extra);
                }
                ASSERT_LT(exact, kBigRoom);
                ASSERT_GT(ref.call.len, 0u) << "an input that writes nothing tests no room";
                // A set, so that small sizes do not repeat rooms: an exact room of 17 gives 0, 1,
                // 16, 17 and 18, while 1 gives just 0, 1 and 2.
                std::set<uint32_t> rooms{0, 1, exact, exact + 1};
                // The size is unsigned, and 0 - 1 would ask for a room of more than four billion
                // bytes.
                if (exact > 0) rooms.insert(exact - 1);
                for (uint32_t room : rooms) {
                    SCOPED_TRACE("room " + std::to_string(room) + " (exact " +
                                 std::to_string(exact) + ")");
                    check_call(row, static_cast<int>(fn), c, ref, exact, room);
                }
            }
        }
    }
}

// Exported names that write no caller buffer of stated capacity, by reason: readers and
// predicates, records, fixed-size outputs or documented maximum sizes (a number, a
// model's width), outputs sized by the input, terminated results whose destination the
// caller sizes for the whole result, writers through the caller's callbacks, and cursor
// primitives that write one character at the position without a room.
const std::map<std::string, std::string> &no_capacity() {
    // Built once, on first use, since the function is called for each exported name.
    static const std::map<std::string, std::string> m = [] {
        const std::pair<const char *, const char *> groups[] = {
            {"reader",
             "limfwdx limopen limcpen limral limr2w limc2wx limtos limctex liwctex limalnx limalpx "
             "limblax limcntx limdigx limgrax limlowx limprix limpunx limspax limuppx limxdix "
             "liwalnx liwalpx liwblax liwcntx liwdigx liwgrax liwlowx liwprix liwpunx liwspax "
             "liwuppx liwxdix limdspx liwdspx limctv lim2wlx lim2wux liwc2lx liwc2ux liwcicx "
             "lix7bit lixliga lixclig lixfcm lixscm lixgsc liovid limcmp limcml limbeqx limnceq "
             "liscmp liscml lihscmp lihsncmp lihslcmp lihslncmp lihlfind lilfind lilfndl "
             "lihuscalar "
             "velcs2uni veluni2cs ldtpv ldtsdd ldtdyn lnmgfs liwwsg licmult licsing licdone "
             "liplget liptget lipcget lipsget lipuget lipname "
             "lihasc lihcsn lihchtoid lihci2h lihh2ci lihdtchid lihdata lihninfo linbyte linchar "
             "lindisp linvalid linrsp lincmp lincml liicmp liicml liicms liicmi lircmp lircml "
             "lihlncm liibyte liiskip liiskcx liivalid liisch liifnd lmemlcomp lmemcpp lmemsub "
             "lstrlcomp ltbnam ltbval lnmsgn lnmint lmfcmp lmfprim lmfb2w lmfb24 lmfehtl ldtchk "
             "ldtctj ldtdow ldtcmp ldtisw ldtisy ldtgtz ldtmxsz ldtgpc ldtmfn ldtdnf ldtktb "
             "litrmm lit24s lit2ws lith24 lith2w lnmscn ligu2l ligfar ligast ligcln ligratio "
             "ligncc lignch liacmw liaratio liamul liawmb liaa2w lmsrtrm lunoop"},
            {"record",
             "ldtstd lnmpfl lsfini lsfsli lsfcln lsfdl lsfdlv lsfdi lsfdiv lsfdrm liplset liptset "
             "lipcset lipsset lihlntoid lihntid lihcrenv lihcurrlangid lihenv "
             "lihlmod lihnmod lihlck lihcnv lihlod sldtgd ldtfxd ldtjtc ldtdyc ldtdtd ldtdfd "
             "ldtftd ldtite ldtadm ldtads ldtnxd ldtldd ldttrn ldtrnd ldtini lmsritd lmsrip lmsrid "
             "lmsritp lmsrcbn slerop slercr slercl slercc sltbes velregset velregclear lmfegks "
             "lmfechk lmfeecb lmfebtl lnmsni lnmnur ligsrg ligmbs lighcm ligpth ligful "
             "liphlc lipsle liplcv lnmqosb slercw smaacb"},
            {"fixed",
             "lnmnft lnmnfn lnmfcn lnmqaos lnmmul lnmdiv lnmneg lnmabs lnminc lnmmin lnmqsbo "
             "lnmqnrm lnmqprs lnmren "
             "lnmcpn lnmrou lnmtru lnmfpr lnmsca lnmflo lnmmod lnmsqr lnmpow lnmbex lnmln lnmlog "
             "lnmqtra ldtdyf ldtsbm lmf42b lmfw2b lmf42h lmfd2e lmfelth lmfeltb lmfedip lmfeuip "
             "lmfedlr lmfeulr lmfede lmfedsb lmfesbl lmfedp lmfec1c lmfec1d lmfec2c lmfec2d "
             "lmferot lmfexor lmfeswp liaw2a lmemrtb"},
            {"input-sized",
             "lbitvu lbitvpk lbitvcp lbitvo lbitvx lmema2e lmeme2a lmemlo lmemup lmemcps lstrcp "
             "lstrlo lstrup lstrpd lstrrj lstrcpn lihmcnv lintrn slerrd slswap lmfclr lmfsrt "
             "lmfsrx"},
            {"callback", "ligstr ligstm limnsp limnspt lnmnfterf"},
            {"unbounded",
             "liscop liscat liscpl liscpu lisbas lism2w lisw2m lihslwr lihsupr lihmlwr lihmupr "
             "lihmcap"},
            {"converter",
             "ligrs2s ligra2j ligrj2a ligrj2s ligrs2j ligrs2i ligri2s ligrk2i ligri2k ligrs2t "
             "ligrt2s ligrd2t ligrt2d ligrv2j ligrj2v ligr325 ligr523 ligrc2b ligrb2c"},
            {"unchecked",
             "liwc2mx limwclose limwterm limpuc limcpbx limcpnx limcpcx limccp limcpl limcpu"},
            {"table",
             "lunulstr licbas lictbn liclas liltbn littbn listab ligraw liaebc ldttzn lnmpi "
             "lnme lnml10"},
        };
        // Turns each blank-separated list into entries from name to reason. A name in two groups
        // would keep the later reason; the reason is used in failure messages and does not affect
        // the check.
        std::map<std::string, std::string> r;
        for (const auto &g : groups)
            for (const std::string &n : split(g.second)) r[n] = g.first;
        return r;
    }();
    return m;
}

std::set<std::string> exported_names() {
    std::set<std::string> names;
    DIR *dir = opendir(VELMNT23_EXPORTS_DIR);
    // Not a fatal assertion, because those cannot be used in a function that returns a value. The
    // empty set returned next makes the caller's check of more than 300 names stop the test.
    EXPECT_NE(dir, nullptr) << VELMNT23_EXPORTS_DIR;
    if (!dir) return names;
    while (dirent *e = readdir(dir)) {
        const std::string file = e->d_name;
        // The length test comes first because size() - 4 would wrap for a shorter name, and
        // compare throws when its start lies past the end.
        if (file.size() < 4 || file.compare(file.size() - 4, 4, ".txt") != 0) continue;
        std::ifstream in(std::string(VELMNT23_EXPORTS_DIR) + "/" + file);
        for (std::string line; std::getline(in, line);)
            if (!line.empty() &&
                (std::isalpha(static_cast<unsigned char>(line[0])) || line[0] == '_'))
                names.insert(line.substr(0, line.find_first_of(" \t\r")));
    }
    closedir(dir);
    return names;
}

// Compares the tables with the export lists in both directions, so a new export without an entry
// and an entry without an export both fail.
TEST(Capacity, EveryExportedNameHasARowOrAReason) {
    std::set<std::string> in_rows;
    for (const Row &row : rows())
        for (const std::string &n : split(row.names)) in_rows.insert(n);
    const std::set<std::string> exported = exported_names();
    ASSERT_GT(exported.size(), 300u);
    for (const std::string &n : exported) {
        // The two flags must differ: one of them has to be set, and both together would mean
        // contradictory claims about the same function.
        const bool row = in_rows.count(n) != 0, listed = no_capacity().count(n) != 0;
        EXPECT_TRUE(row || listed) << n
                                   << ": exported, in no capacity row and not listed as "
                                      "writing no caller buffer of stated capacity";
        EXPECT_FALSE(row && listed) << n << ": both in a row and listed";
    }
    // Catches misspelt names and names that are no longer exported, which the loop over the
    // exports cannot see.
    for (const std::string &n : in_rows) EXPECT_TRUE(exported.count(n)) << n << ": not exported";
    for (const auto &[n, why] : no_capacity())
        EXPECT_TRUE(exported.count(n)) << n << " (" << why << "): not exported";
    // Counts distinct names against rows, so a function that stands in two rows is one operation
    // here.
    std::printf("capacity harness: %zu operations in %zu rows\n", in_rows.size(), rows().size());
}

} // namespace
