// Message lookup over files of every shape written by the tests' own writer:
// one block of each kind, many index blocks, full and partly filled blocks,
// number 65535, long texts cut, charset names, conversion; the fallback texts.
#include "message_support.hpp"

namespace {

using msgtest::Layout;
using msgtest::Msg;
using msgtest::TempDir;

const char *const no_file_text =
    "Message %u not found; No message file for product=%s, facility=%s";
const char *const missing_text = "Message %u not found;  product=%s; facility=%s\n";

std::string format(const char *tpl, uint32_t no, const char *product, const char *facility) {
    char buf[256];
    std::snprintf(buf, sizeof buf, tpl, no, product, facility);
    return buf;
}

// Opens a file written from messages and checks every message and the gaps.
void expect_reads_back(const std::vector<Msg> &msgs, const Layout &layout,
                       const std::string &what) {
    TempDir dir;
    std::string path = dir.put("F.MSB", msgtest::write_file(msgs, layout));
    LangId lang = msgtest::language("AMERICAN_AMERICA.WE8ISO8859P1");
    MsgHandle h{};
    uint32_t size = 0;
    lmsritp(&h, "P", "F", nullptr, &lang, &size, path.c_str());
    ASSERT_EQ(h.state, LMSR_STATE_OPEN) << what;
    EXPECT_EQ(size, h.message_block_count * 524 + 32) << what;
    for (const Msg &m : msgs) {
        const char *text = lmsrgbf(&h, m.number, nullptr, 0);
        EXPECT_EQ(text, h.text);
        std::string want = m.text.substr(0, 121);
        EXPECT_EQ(std::string(text), want) << what << " message " << m.number;
        EXPECT_EQ(h.result, 0u);
        EXPECT_EQ(h.attribute, m.attribute);
        // The numbers around a message are absent unless they are messages too.
        uint32_t gap = m.number - 1;
        if (gap > 0 &&
            std::none_of(msgs.begin(), msgs.end(), [&](const Msg &x) { return x.number == gap; })) {
            EXPECT_EQ(std::string(lmsrgbf(&h, gap, nullptr, 0)),
                      format(missing_text, gap, "P", "F"))
                << what;
            EXPECT_EQ(h.result, 2u);
            EXPECT_EQ(h.attribute, 0u);
        }
    }
    uint32_t above = msgs.back().number + 1;
    if (above <= 65535)
        EXPECT_EQ(std::string(lmsrgbf(&h, above, nullptr, 0)),
                  format(missing_text, above, "P", "F"));
    EXPECT_EQ(lmsrtrm(&h), 0);
    EXPECT_EQ(h.state, 0u);
}

TEST(MessageShapes, OneBlockOfEachKind) {
    for (uint32_t kind : {1u, 2u}) {
        Layout l;
        l.kind = kind;
        expect_reads_back({{5, 1, "five"}, {7, 2, ""}, {9, 65535, "nine"}}, l,
                          "kind " + std::to_string(kind));
    }
}

TEST(MessageShapes, ManyIndexBlocksEndingAt65535) {
    // One message a block: 600 message blocks under three second-level index blocks.
    std::vector<Msg> msgs = msgtest::numbered(599, 2, 100);
    msgs.push_back({65535, 3, "the last number"});
    Layout l;
    l.per_block = 1;
    expect_reads_back(msgs, l, "600 blocks");
    // Exactly 256 message blocks: one full second-level block.
    expect_reads_back(msgtest::numbered(256, 10, 3), l, "256 blocks");
    expect_reads_back(msgtest::numbered(257, 10, 3), l, "257 blocks");
}

TEST(MessageShapes, FullAndPartlyFilledBlocksAndLongTexts) {
    // A block filled to its last byte: 2 + 6 x 3 + 246 + 246 = 512.
    std::vector<Msg> msgs = {{1, 0, std::string(246, 'a')}, {2, 0, std::string(246, 'b')},
                             {3, 0, std::string(121, 'c')}, {4, 0, std::string(122, 'd')},
                             {5, 0, std::string(498, 'e')}, {6, 0, "short"}};
    expect_reads_back(msgs, Layout{}, "full blocks");
    TempDir dir;
    std::string f = msgtest::write_file(msgs);
    EXPECT_EQ(msgtest::rd16(f, 3 * 512), 2u); // the first message block holds two messages
}

TEST(MessageShapes, CharsetNamesInTheAlphabetAndAsBytes) {
    struct {
        std::string name;
        bool alphabet;
        const char *expected; // null: names no charset
    } cases[] = {
        {"WE8ISO8859P1", false, "WE8ISO8859P1"}, {"we8iso8859p1", true, "WE8ISO8859P1"},
        {"We8Iso8859P1", false, "WE8ISO8859P1"}, {"US7ASCII", true, "US7ASCII"},
        {"NOSUCHSET", false, nullptr},           {"", false, nullptr},
    };
    for (auto &c : cases) {
        TempDir dir;
        Layout l;
        l.charset = c.name;
        l.alphabet = c.alphabet;
        std::string path = dir.put("F.MSB", msgtest::write_file({{1, 0, "caf\xE9"}}, l));
        LangId lang = msgtest::language("AMERICAN_AMERICA.WE8ISO8859P1");
        MsgHandle h{};
        lmsritp(&h, "P", "F", nullptr, &lang, nullptr, path.c_str());
        ASSERT_EQ(h.state, LMSR_STATE_OPEN) << c.name;
        if (c.expected) {
            ASSERT_NE(h.file_charset, nullptr) << c.name;
            EXPECT_STREQ(h.file_charset->name, c.expected);
        } else {
            EXPECT_EQ(h.file_charset, nullptr) << c.name;
        }
        // Texts of an unnamed charset are copied as they are.
        std::string text = lmsrgbf(&h, 1, nullptr, 0);
        if (!c.expected || std::strcmp(c.expected, "WE8ISO8859P1") == 0) EXPECT_EQ(text, "caf\xE9");
        lmsrtrm(&h);
    }
    // The alphabet's code 39 ends the name like a zero byte.
    TempDir dir;
    std::string f = msgtest::write_file({{1, 0, "x"}});
    f[12] = 39;
    f[13] = 'Z';
    MsgHandle h{};
    lmsritp(&h, "P", "F", nullptr, nullptr, nullptr, dir.put("F.MSB", f).c_str());
    ASSERT_NE(h.file_charset, nullptr);
    EXPECT_STREQ(h.file_charset->name, "WE8ISO8859P1");
    lmsrtrm(&h);
}

TEST(MessageShapes, TextsConvertedIntoTheHandlesCharset) {
    TempDir dir;
    Layout sjis;
    sjis.charset = "JA16SJIS";
    // 70 kanji (0x88 0x9F in Shift-JIS, 0xB0 0xA1 in EUC): 140 bytes, cut to whole characters.
    std::string kanji;
    for (int i = 0; i < 70; ++i) kanji += "\x88\x9F";
    std::string path = dir.put("F.MSB", msgtest::write_file({{1, 4,
                                                              "A\x88\x9F"
                                                              "B"},
                                                             {2, 0, kanji}},
                                                            sjis));
    LangId euc = msgtest::language("JAPANESE_JAPAN.JA16EUC");
    MsgHandle h{};
    lmsritp(&h, "P", "F", nullptr, &euc, nullptr, path.c_str());
    ASSERT_EQ(h.state, LMSR_STATE_OPEN);
    EXPECT_STREQ(lmsrgbf(&h, 1, nullptr, 0), "A\xB0\xA1"
                                             "B");
    EXPECT_EQ(h.attribute, 4u);
    std::string cut = lmsrgbf(&h, 2, nullptr, 0);
    EXPECT_EQ(cut.size(), 120u); // 60 whole characters: never half of one
    for (size_t i = 0; i + 1 < cut.size(); i += 2) EXPECT_EQ(cut.substr(i, 2), "\xB0\xA1");
    // A single-byte text into US7ASCII takes the replacement for the accented letter.
    lmsrtrm(&h);
    path = dir.put("G.MSB", msgtest::write_file({{1, 0, "caf\xE9"}}));
    LangId ascii = msgtest::language("AMERICAN_AMERICA.US7ASCII");
    lmsritp(&h, "P", "F", nullptr, &ascii, nullptr, path.c_str());
    EXPECT_STREQ(lmsrgbf(&h, 1, nullptr, 0), "cafe");
    lmsrtrm(&h);
}

TEST(MessageFallback, TextsOfEachStateAndTheOutArea) {
    TempDir dir;
    MsgHandle h{};
    // State 0: never initialised.
    EXPECT_STREQ(lmsrgbf(&h, 42, nullptr, 0),
                 "message 42 not found; message handle not initialized\n");
    EXPECT_EQ(h.result, 2u);
    // State 1: no file anywhere.
    uint32_t size = 7;
    lmsrid(&h, dir.path().c_str(), "PELLAN71", "SOSD", nullptr, nullptr, &size);
    EXPECT_EQ(h.state, LMSR_STATE_NO_FILE);
    EXPECT_EQ(h.result, 1u);
    EXPECT_EQ(size, 0u);
    ASSERT_NE(h.file_charset, nullptr);
    EXPECT_STREQ(h.file_charset->name, "WE8ISO8859P1");
    char out[200];
    lmsrgbf(&h, 100, out, 200);
    EXPECT_EQ(std::string(out), format(no_file_text, 100, "PELLAN71", "SOSD"));
    EXPECT_EQ(h.result, 2u);
    // Out lengths 1 and 0, and a cut.
    std::memset(out, '#', sizeof out);
    lmsrgbf(&h, 100, out, 1);
    EXPECT_EQ(out[0], '\0');
    EXPECT_EQ(out[1], '#');
    std::memset(out, '#', sizeof out);
    lmsrgbf(&h, 100, out, 0);
    EXPECT_EQ(out[0], '#');
    lmsrgbf(&h, 100, out, 8);
    EXPECT_STREQ(out, "Message");
    // A long product and facility: the template stops at 122 characters, the text at 121.
    std::string product(200, 'p');
    lmsrtrm(&h);
    lmsrid(&h, dir.path().c_str(), product.c_str(), "SOSD", nullptr, nullptr, nullptr);
    EXPECT_EQ(std::strlen(lmsrgbf(&h, 7, out, sizeof out)), 121u);
    EXPECT_EQ(std::string(out), format(no_file_text, 7, product.c_str(), "SOSD").substr(0, 121));
    lmsrtrm(&h);
    EXPECT_EQ(lmsrgbf(nullptr, 1, out, sizeof out), nullptr);
}

TEST(MessageFallback, OtherLanguagesFallBackToTheAmericanFile) {
    TempDir dir;
    dir.put("SOSDUS.MSB", msgtest::write_file({{201, 0, "american text"}}));
    LangId german = msgtest::language("GERMAN_GERMANY.WE8ISO8859P1");
    MsgHandle h{};
    lmsrid(&h, (dir.path() + "/").c_str(), "PELLAN71", "SOSD", nullptr, &german, nullptr);
    ASSERT_EQ(h.state, LMSR_STATE_OPEN);
    EXPECT_STREQ(lmsrgbf(&h, 201, nullptr, 0), "american text");
    lmsrtrm(&h);
    dir.put("SOSDD.MSB", msgtest::write_file({{201, 0, "deutscher Text"}}));
    lmsrid(&h, dir.path().c_str(), "PELLAN71", "SOSD", nullptr, &german, nullptr);
    EXPECT_STREQ(lmsrgbf(&h, 201, nullptr, 0), "deutscher Text");
    // A number outside 1-65535 is never a message.
    EXPECT_EQ(std::string(lmsrgbf(&h, 65536, nullptr, 0)),
              format(missing_text, 65536, "PELLAN71", "SOSD"));
    EXPECT_EQ(std::string(lmsrgbf(&h, 0, nullptr, 0)), format(missing_text, 0, "PELLAN71", "SOSD"));
    lmsrtrm(&h);
}

TEST(MessageFallback, ReadOnlyFilesOpen) {
    TempDir dir;
    std::string path = dir.put("F.MSB", msgtest::write_file({{1, 0, "read only"}}));
    chmod(path.c_str(), 0444);
    MsgHandle h{};
    lmsritp(&h, "P", "F", nullptr, nullptr, nullptr, path.c_str());
    if (geteuid() != 0 || h.state == LMSR_STATE_OPEN)
        EXPECT_STREQ(lmsrgbf(&h, 1, nullptr, 0), "read only");
    lmsrtrm(&h);
}

} // namespace
