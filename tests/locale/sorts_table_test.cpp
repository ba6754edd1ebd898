// The 38 sorts against what 4.2 and 4.4 state about their
// data, read through the SortDef fields. Universal codes of Latin letters are
// those of the WE8ISO8859P1 row.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <utility>

#include "velmnt23/locale.h"

namespace {

// Universal codes (ASCII below 128, the Latin-1 row above).
constexpr uint16_t u_hyphen = '-', u_A = 'A', u_a = 'a', u_C = 'C', u_c = 'c', u_d = 'd', u_H = 'H',
                   u_h = 'h', u_I = 'I', u_J = 'J', u_j = 'j', u_L = 'L', u_l = 'l', u_S = 'S',
                   u_s = 's', u_Z = 'Z', u_z = 'z', u_e = 'e', u_o = 'o', u_u = 'u';
// For the letters with both cases here, the small letter's code is the capital's plus 100, as in
// 304 and 404. Sharp s has no capital in this list.
constexpr uint16_t u_A_grave = 300, u_A_diaeresis = 304, u_A_ring = 306, u_O_diaeresis = 357,
                   u_U_diaeresis = 377, u_sharp_s = 492, u_a_ring = 406, u_a_diaeresis = 404,
                   u_o_diaeresis = 457, u_u_diaeresis = 477;

// Rows are compared with listab by index, so their order matters as much as their content. The
// flags are written as numbers, independent of the header's constants; 0x02 in XSPANISH, for
// example, is the bit for contractions.
struct SortRow {
    const char *name;
    uint16_t flags;
};

// the sort table.
const SortRow sort_rows[] = {
    {"BINARY", 0},          {"WEST_EUROPEAN", 0},  {"XWEST_EUROPEAN", 0x15},
    {"GERMAN", 0},          {"XGERMAN", 0x15},     {"GERMAN_DIN", 0},
    {"XGERMAN_DIN", 0x15},  {"DANISH", 0},         {"XDANISH", 0x17},
    {"SPANISH", 0},         {"XSPANISH", 0x02},    {"FINNISH", 0},
    {"FRENCH", 0},          {"NORWEGIAN", 0},      {"SWEDISH", 0},
    {"ITALIAN", 0},         {"ICELANDIC", 0},      {"DUTCH", 0},
    {"XDUTCH", 0x05},       {"SWISS", 0},          {"XSWISS", 0x15},
    {"ARABIC", 0},          {"HUNGARIAN", 0},      {"XHUNGARIAN", 0x17},
    {"GREEK", 0},           {"POLISH", 0},         {"SLOVAK", 0},
    {"XSLOVAK", 0x03},      {"TURKISH", 0},        {"XTURKISH", 0x01},
    {"RUSSIAN", 0},         {"HEBREW", 0},         {"LITHUANIAN", 0},
    {"CZECH", 0},           {"XCZECH", 0x03},      {"LATIN", 0},
    {"THAI_DICTIONARY", 0}, {"THAI_TELEPHONE", 0},
};

// Walks listab up to its null end. An unknown name records a failure and yields the first record,
// so the result is not null.
const SortDef *sort(const char *name) {
    for (unsigned i = 0; listab[i]; ++i)
        if (std::strcmp(listab[i]->name, name) == 0) return listab[i];
    ADD_FAILURE() << name;
    return listab[0];
}

TEST(SortTable, ThirtyEightRecordsInOrderWithTheirFlags) {
    unsigned n = 0;
    while (listab[n]) ++n;
    // This has to stop the test on a mismatch, because the loop below indexes both tables up to
    // 38.
    ASSERT_EQ(n, 38u);
    for (unsigned i = 0; i < 38; ++i) {
        EXPECT_STREQ(listab[i]->name, sort_rows[i].name);
        EXPECT_EQ(listab[i]->flags, sort_rows[i].flags) << sort_rows[i].name;
    }
}

TEST(SortTable, BinaryHasNoTables) {
    // BINARY is record 0 and has none of the tables. The loops in the other tests start at 1 for
    // that reason, and code that reads a table must check for null first.
    const SortDef *b = listab[0];
    EXPECT_EQ(b->primary, nullptr);
    EXPECT_EQ(b->secondary, nullptr);
    EXPECT_EQ(b->rule_flags, nullptr);
    EXPECT_EQ(b->expansions, nullptr);
    EXPECT_EQ(b->contractions, nullptr);
    EXPECT_EQ(b->rule_table_3, nullptr);
    EXPECT_EQ(b->rule_table_4, nullptr);
    EXPECT_EQ(b->base_letters, nullptr);
    EXPECT_EQ(b->case_table, nullptr);
    EXPECT_EQ(b->base_rules, nullptr);
    EXPECT_EQ(b->flags, 0);
}

// The fields each flag announces are there exactly when the flag is set.
TEST(SortTable, FieldsFollowTheFlags) {
    for (unsigned i = 1; listab[i]; ++i) {
        const SortDef *s = listab[i];
        SCOPED_TRACE(s->name);
        ASSERT_NE(s->primary, nullptr);
        ASSERT_NE(s->secondary, nullptr);
        ASSERT_NE(s->base_letters, nullptr);
        // rule_flags exists only for sorts with some flag set, so a sort with flags 0 must not be
        // indexed through it.
        EXPECT_EQ(s->rule_flags != nullptr, s->flags != 0);
        EXPECT_EQ(s->expansions != nullptr, (s->flags & LIS_HAS_EXPANSIONS) != 0);
        // One character expands to two weight pairs, so a key can need twice the room.
        EXPECT_EQ(s->expansion_factor, (s->flags & LIS_HAS_EXPANSIONS) ? 2u : 0u);
        EXPECT_EQ(s->contractions != nullptr, (s->flags & LIS_HAS_CONTRACTIONS) != 0);
        EXPECT_EQ(s->rule_table_3 != nullptr, (s->flags & LIS_HAS_RULES_3) != 0);
        // This is 2 even for XDUTCH, whose table ends right after its rule for I. The entry with
        // kind 0 ends a walk over the rules, not this number.
        EXPECT_EQ(s->rule_count_3, (s->flags & LIS_HAS_RULES_3) ? 2u : 0u);
        EXPECT_EQ(s->rule_table_4, nullptr);
        EXPECT_EQ(s->rule_count_4, 0u);
        EXPECT_EQ(s->case_table != nullptr, (s->flags & LIS_HAS_CASE_TABLE) != 0);
        EXPECT_EQ(s->case_levels, (s->flags & LIS_HAS_CASE_TABLE) ? 2 : 0);
        // base_rules has no flag of its own and comes and goes with the case table.
        EXPECT_EQ(s->base_rules != nullptr, (s->flags & LIS_HAS_CASE_TABLE) != 0);
        EXPECT_EQ(s->primary[0], 0) << "the zero byte sorts as absent";
    }
}

// Every character that counts has its own weight pair, and small and capital
// ASCII letters share their primary weight.
TEST(SortTable, WeightPairsAreDistinctAndCaseIsSecondary) {
    for (unsigned i = 1; listab[i]; ++i) {
        const SortDef *s = listab[i];
        SCOPED_TRACE(s->name);
        // Inserting a pair that is already there returns false, so two characters with equal
        // weights are reported at the second one.
        std::set<std::pair<int, int>> seen;
        for (unsigned u = 0; u < 1000; ++u) {
            // A primary weight of 0 means the character does not count in the sort. Many
            // characters may share it, so they are left out of the check for distinct pairs.
            if (s->primary[u] == 0) continue;
            EXPECT_NE(s->secondary[u], 0) << u;
            EXPECT_TRUE(seen.insert({s->primary[u], s->secondary[u]}).second) << "code " << u;
        }
        // The substring test covers both TURKISH and XTURKISH.
        const bool turkish = std::strstr(s->name, "TURKISH") != nullptr;
        for (unsigned c = 'a'; c <= 'z'; ++c) {
            if (turkish && c == 'i') continue; // I pairs with dotless i, i with capital I with dot
            // In ASCII a capital lies 32 below its small letter, 'A' being 65 and 'a' 97.
            EXPECT_EQ(s->primary[c], s->primary[c - 32]) << static_cast<char>(c);
            // The lower secondary weight puts the capital first when two texts differ only in
            // case.
            EXPECT_LT(s->secondary[c - 32], s->secondary[c]) << static_cast<char>(c);
        }
        EXPECT_LT(s->primary['0'], s->primary['a']);
    }
}

TEST(SortTable, ExtendedWestEuropeanWeights) {
    // The plain and the extended sort share these weights; the extension adds tables without
    // moving letters. A, a and A grave tie on primary weight 20 and are told apart by the
    // secondary weights 1, 2 and 5. The hyphen's 0 means it is passed over.
    for (const char *name : {"XWEST_EUROPEAN", "WEST_EUROPEAN"}) {
        SCOPED_TRACE(name);
        const SortDef *s = sort(name);
        EXPECT_EQ(s->primary[u_a], 20);
        EXPECT_EQ(s->primary[u_A], 20);
        EXPECT_EQ(s->secondary[u_a], 2);
        EXPECT_EQ(s->secondary[u_A], 1);
        EXPECT_EQ(s->primary[u_A_grave], 20);
        EXPECT_EQ(s->secondary[u_A_grave], 5);
        EXPECT_EQ(s->primary[u_hyphen], 0);
        EXPECT_EQ(s->primary[u_s], 105);
        EXPECT_EQ(s->secondary[u_s], 2);
    }
}

// The list ends at code 0. A sort without expansions has a null list, which gives null just as an
// unlisted code does.
const SortExpansion *find_expansion(const SortDef *s, uint16_t code) {
    for (const SortExpansion *e = s->expansions; e && e->code; ++e)
        if (e->code == code) return e;
    return nullptr;
}

// Both codes must match in order and in case, so "Ch" and "ch" are separate entries. The list ends
// at a first code of 0.
const SortContraction *find_contraction(const SortDef *s, uint16_t first, uint16_t second) {
    for (const SortContraction *c = s->contractions; c && c->first; ++c)
        if (c->first == first && c->second == second) return c;
    return nullptr;
}

// Rule tables end at kind 0, not at code 0. A null table is allowed, and the first rule for the
// code is returned.
const SortRule *find_rule(const SortRule *rules, uint16_t code) {
    for (const SortRule *r = rules; r && r->kind; ++r)
        if (r->code == code) return r;
    return nullptr;
}

TEST(SortTable, SharpSExpandsToTwoPairsOfS) {
    for (unsigned i = 1; listab[i]; ++i) {
        const SortDef *s = listab[i];
        // Sorts without expansions are skipped before rule_flags is read, since that table is null
        // when a sort has no flags.
        if (!(s->flags & LIS_HAS_EXPANSIONS)) continue;
        SCOPED_TRACE(s->name);
        const SortExpansion *e = find_expansion(s, u_sharp_s);
        ASSERT_NE(e, nullptr);
        // Both pairs equal those of a small s, so sharp s weighs the same as "ss". In
        // XWEST_EUROPEAN that is 105 and 2, twice.
        EXPECT_EQ(e->primary_1, s->primary[u_s]);
        EXPECT_EQ(e->secondary_1, s->secondary[u_s]);
        EXPECT_EQ(e->primary_2, s->primary[u_s]);
        EXPECT_EQ(e->secondary_2, s->secondary[u_s]);
        EXPECT_TRUE(s->rule_flags[u_sharp_s] & LIS_EXPANDS);
        // Expanding and plain exclude each other. A code that took part in a rule and was still
        // marked plain would contradict its own table entry.
        EXPECT_FALSE(s->rule_flags[u_sharp_s] & LIS_PLAIN);
        // Every listed code is flagged as expanding.
        for (const SortExpansion *x = s->expansions; x->code; ++x)
            EXPECT_EQ(s->rule_flags[x->code] & (LIS_EXPANDS | LIS_PLAIN), LIS_EXPANDS) << x->code;
    }
    const SortExpansion *e = find_expansion(sort("XWEST_EUROPEAN"), u_sharp_s);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->primary_1, 105);
    EXPECT_EQ(e->secondary_1, 2);
    EXPECT_EQ(e->primary_2, 105);
    EXPECT_EQ(e->secondary_2, 2);
}

TEST(SortTable, ExtendedSpanishContractions) {
    const SortDef *s = sort("XSPANISH");
    // The gap between c at 30 and d at 35 is what leaves room for ch at 32.
    EXPECT_EQ(s->primary[u_c], 30);
    EXPECT_EQ(s->primary[u_d], 35);
    // A small letter followed by a capital, as in "cH", is not among the pairs checked.
    const std::pair<uint16_t, uint16_t> pairs[] = {{u_c, u_h}, {u_C, u_h}, {u_C, u_H},
                                                   {u_l, u_l}, {u_L, u_l}, {u_L, u_L}};
    for (auto [first, second] : pairs) {
        SCOPED_TRACE(std::string(1, static_cast<char>(first)) + static_cast<char>(second));
        const SortContraction *c = find_contraction(s, first, second);
        ASSERT_NE(c, nullptr);
        // Each letter of a pair carries a flag for its position, and the first is not plain. The
        // flags and the contraction list must be changed together.
        EXPECT_TRUE(s->rule_flags[first] & LIS_STARTS_CONTRACTION);
        EXPECT_TRUE(s->rule_flags[second] & LIS_ENDS_CONTRACTION);
        EXPECT_FALSE(s->rule_flags[first] & LIS_PLAIN);
    }
    EXPECT_EQ(find_contraction(s, u_c, u_h)->primary, 32);
    EXPECT_EQ(find_contraction(s, u_l, u_l)->primary, s->primary[u_l] + 2);
    // ch lies strictly between c followed by any letter and d.
    for (unsigned u = 0; u < 1000; ++u)
        if (s->primary[u] != 0) EXPECT_FALSE(s->primary[u] > 30 && s->primary[u] < 35) << u;
    EXPECT_EQ(s->expansions, nullptr);
}

// A contraction that is a letter of its own has a weight pair no character has;
// one that sorts as a character (Danish aa) has exactly that character's pair.
TEST(SortTable, ContractionWeights) {
    for (unsigned i = 1; listab[i]; ++i) {
        const SortDef *s = listab[i];
        if (!s->contractions) continue;
        SCOPED_TRACE(s->name);
        for (const SortContraction *c = s->contractions; c->first; ++c) {
            // Counts the characters that have exactly the contraction's weight pair. Zero means
            // the contraction sorts as a letter of its own. For XDANISH the count must be 1, since
            // aa takes over the pair of a with ring, and pairs are distinct among characters that
            // count.
            unsigned same = 0;
            for (unsigned u = 0; u < 1000; ++u)
                if (s->primary[u] == c->primary && s->secondary[u] == c->secondary) ++same;
            const bool letter_of_its_own = std::strcmp(s->name, "XDANISH") != 0;
            EXPECT_EQ(same, letter_of_its_own ? 0u : 1u) << c->first << " " << c->second;
            EXPECT_TRUE(s->rule_flags[c->first] & LIS_STARTS_CONTRACTION);
            EXPECT_TRUE(s->rule_flags[c->second] & LIS_ENDS_CONTRACTION);
        }
    }
}

TEST(SortTable, ExtendedDanishAaAfterZ) {
    const SortDef *s = sort("XDANISH");
    const SortContraction *aa = find_contraction(s, u_a, u_a);
    const SortContraction *AA = find_contraction(s, u_A, u_A);
    ASSERT_NE(aa, nullptr);
    ASSERT_NE(AA, nullptr);
    // The whole alphabet is checked, not just z, so the result does not rest on z having the
    // highest weight.
    for (unsigned c = 'a'; c <= 'z'; ++c) {
        EXPECT_GT(aa->primary, s->primary[c]);
        EXPECT_GT(AA->primary, s->primary[c]);
    }
    EXPECT_EQ(aa->primary, s->primary[u_a_ring]);
    EXPECT_EQ(aa->secondary, s->secondary[u_a_ring]);
    EXPECT_EQ(AA->primary, s->primary[u_A_ring]);
    // The letter a is both the first and the second half of aa, so both position flags must be set
    // on it.
    EXPECT_EQ(s->rule_flags[u_a] & (LIS_STARTS_CONTRACTION | LIS_ENDS_CONTRACTION),
              LIS_STARTS_CONTRACTION | LIS_ENDS_CONTRACTION);
    // The plain sort places a with ring after z as well, but has no contraction for aa.
    EXPECT_GT(sort("DANISH")->primary[u_a_ring], sort("DANISH")->primary[u_z]);
}

TEST(SortTable, UpperCasingRules) {
    // second_output is the one part that varies: upper-casing sharp s gives SS in most of these
    // sorts but SZ in XSWISS.
    struct Case {
        const char *sort;
        uint16_t second_output;
    };
    for (const Case &c :
         {Case{"XWEST_EUROPEAN", u_S}, Case{"XGERMAN", u_S}, Case{"XGERMAN_DIN", u_S},
          Case{"XDANISH", u_S}, Case{"XHUNGARIAN", u_S}, Case{"XSWISS", u_Z}}) {
        SCOPED_TRACE(c.sort);
        const SortDef *s = sort(c.sort);
        const SortRule *r = find_rule(static_cast<const SortRule *>(s->rule_table_3), u_sharp_s);
        ASSERT_NE(r, nullptr);
        // Kind 1 is a rule for a single character. A rule of another non-zero kind also needs the
        // following character to equal next.
        EXPECT_EQ(r->kind, 1u);
        EXPECT_EQ(r->outputs, 2u);
        EXPECT_EQ(r->output_1, u_S);
        EXPECT_EQ(r->output_2, c.second_output);
        EXPECT_TRUE(s->rule_flags[u_sharp_s] & LIS_SPECIAL_UPPER);
        EXPECT_FALSE(s->rule_flags[u_sharp_s] & LIS_SPECIAL_LOWER);
    }
    const SortDef *dutch = sort("XDUTCH");
    const SortRule *r = find_rule(dutch->rule_table_3, u_I);
    ASSERT_NE(r, nullptr);
    EXPECT_NE(r->kind, 0u);
    EXPECT_NE(r->kind, 1u); // a pair rule
    EXPECT_EQ(r->next, u_j);
    EXPECT_EQ(r->outputs, 2u);
    EXPECT_EQ(r->output_1, u_I);
    EXPECT_EQ(r->output_2, u_J);
    EXPECT_EQ(r[1].kind, 0u) << "one rule only";
    EXPECT_TRUE(dutch->rule_flags[u_I] & LIS_SPECIAL_UPPER);
    // Special casing rules do not imply a case table: XDUTCH has the one without the other.
    EXPECT_EQ(dutch->case_table, nullptr);
}

TEST(SortTable, BaseLettersAndBaseRules) {
    const SortDef *german = sort("GERMAN");
    // Base letters drop both accent and case, so U diaeresis and u diaeresis both give a small u.
    // A hyphen gives 0, and a digit stays itself.
    EXPECT_EQ(german->base_letters[u_u_diaeresis], u_u);
    EXPECT_EQ(german->base_letters[u_U_diaeresis], u_u);
    EXPECT_EQ(german->base_letters[u_A], u_a);
    EXPECT_EQ(german->base_letters[u_A_grave], u_a);
    EXPECT_EQ(german->base_letters[u_hyphen], 0);
    EXPECT_EQ(german->base_letters['5'], '5');

    struct Rule {
        uint16_t code, first, second;
    };
    // XGERMAN_DIN spells an umlaut as its vowel plus e, where the single-letter table of GERMAN
    // gives the bare vowel. Capitals produce small letters too, so A diaeresis becomes "ae".
    const Rule din[] = {{u_sharp_s, u_s, u_s},     {u_a_diaeresis, u_a, u_e},
                        {u_A_diaeresis, u_a, u_e}, {u_o_diaeresis, u_o, u_e},
                        {u_O_diaeresis, u_o, u_e}, {u_u_diaeresis, u_u, u_e},
                        {u_U_diaeresis, u_u, u_e}};
    const SortDef *xdin = sort("XGERMAN_DIN");
    for (const Rule &rule : din) {
        SCOPED_TRACE(rule.code);
        const SortRule *r = find_rule(xdin->base_rules, rule.code);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->kind, 1u);
        EXPECT_EQ(r->outputs, 2u);
        EXPECT_EQ(r->output_1, rule.first);
        EXPECT_EQ(r->output_2, rule.second);
        // The flag and the rule have to agree, so a code added to base_rules needs LIS_BASE_RULE
        // as well.
        EXPECT_TRUE(xdin->rule_flags[rule.code] & LIS_BASE_RULE);
    }
    for (const char *name : {"XWEST_EUROPEAN", "XGERMAN", "XDANISH", "XHUNGARIAN", "XSWISS"}) {
        SCOPED_TRACE(name);
        const SortDef *s = sort(name);
        const SortRule *r = find_rule(s->base_rules, u_sharp_s);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->output_1, u_s);
        // The base form follows the upper-casing rule of the same sort: "sz" for XSWISS and "ss"
        // for the others.
        EXPECT_EQ(r->output_2, std::strcmp(name, "XSWISS") == 0 ? u_z : u_s);
        // Outside the DIN sort u diaeresis has neither a rule nor a flag.
        EXPECT_EQ(find_rule(s->base_rules, u_u_diaeresis), nullptr);
        EXPECT_FALSE(s->rule_flags[u_u_diaeresis] & LIS_BASE_RULE);
    }
}

TEST(SortTable, CaseTableGivesLowerCase) {
    const SortDef *s = sort("XWEST_EUROPEAN");
    EXPECT_EQ(s->case_table[u_A], u_a);
    EXPECT_EQ(s->case_table[u_a], u_a);
    // A grave is 300, so its small form is 400. Small letters and digits map to themselves, so
    // applying the table twice changes nothing more for them.
    EXPECT_EQ(s->case_table[u_A_grave], u_A_grave + 100);
    EXPECT_EQ(s->case_table['5'], '5');
}

} // namespace
