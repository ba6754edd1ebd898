// velnls verifier and velnls des: the password verifier of a name and a
// password, and one block through the DES building blocks.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "charset_name.hpp"
#include "command.hpp"
#include "velmnt23/cipher.h"
#include "velmnt23/locale.h"

namespace velnls {
namespace {

// Computes a password verifier from a name and a password, and runs single 64-bit blocks through
// DES. run_verifier gathers its options and two operands and leaves the whole computation to
// lmfepw. run_des goes step by step: parse_block turns hex digits into two words, lmfegks expands
// the key into a schedule, lmfeecb applies it to the block and lmfelth writes the digits back. The
// demo follows both paths with fixed input.
int run_verifier(const std::vector<std::string> &args) {
    if (wants_help(args)) return print_help("verifier");
    // Null stands for the default, 7-bit ASCII, and is passed on to lmfepw when no --charset is
    // given.
    const CharsetDesc *charset = nullptr;
    uint32_t mode = 1;
    std::vector<std::string> operands;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string &a = args[i];
        if (a == "--charset" || a == "--mode") {
            if (i + 1 == args.size()) return usage_error("verifier: " + a + " needs a value");
            // The next argument is taken as the value whatever it looks like, so "--charset
            // --mode" looks for a character set named "--mode".
            const std::string &v = args[++i];
            if (a == "--mode") {
                if (v != "0" && v != "1") return usage_error("verifier: --mode takes 0 or 1");
                mode = v == "1" ? 1 : 0;
            } else {
                const int index = find_charset(v);
                if (index < 0) return usage_error("unknown character set '" + v + "'");
                charset = lictbn[index];
            }
        } else if (a == "--") {
            // The + 1 leaves the "--" itself out of the operands; whatever follows it counts as an
            // operand, even with a leading dash.
            operands.insert(operands.end(), args.begin() + static_cast<long>(i) + 1, args.end());
            break;
        } else if (a.size() > 1 && a[0] == '-') {
            // A lone "-" doesn't come here, because of the size test, and counts as an operand.
            return usage_error("verifier: unknown option '" + a + "'");
        } else {
            operands.push_back(a);
        }
    }
    if (operands.size() != 2) return usage_error("verifier takes a name and a password");
    const std::string &name = operands[0], &password = operands[1];
    char out[LMFE_VERIFIER_SIZE];
    // Success is a return of exactly 16, the number of digits in the verifier. Any other value is
    // a refusal, and the one message names both possible causes.
    if (lmfepw(out, sizeof out, password.data(), static_cast<uint32_t>(password.size()),
               name.data(), static_cast<uint32_t>(name.size()), charset, mode) != 16)
        return usage_error("verifier: refused: name and password longer than " +
                           std::to_string(LMFE_WORK_SPACE / 2) +
                           " characters in all, or " LMFE_KEY_SETTING " not 16 hexadecimal digits");
    std::printf("%s\n", out);
    return exit_ok;
}

bool parse_block(const std::string &text, uint32_t block[2]) {
    // The length is tested first because lmfehtl gets only a pointer and can't be told how many
    // digits there are.
    return text.size() == 16 && lmfehtl(text.c_str(), block) == 1;
}

int run_des(const std::vector<std::string> &args) {
    if (wants_help(args)) return print_help("des");
    std::string key_text, block_text;
    bool decrypt = false, have_key = false, have_block = false;
    bool options = true;
    for (size_t i = 0; i < args.size(); ++i) {
        if (options && args[i] == "--") {
            // From here on every argument is taken as the block, even one that begins with a dash;
            // a second one is refused.
            options = false;
        } else if (options && args[i] == "--key") {
            if (i + 1 == args.size()) return usage_error("des: --key needs a value");
            key_text = args[++i];
            have_key = true;
        } else if (options && args[i] == "--decrypt") {
            decrypt = true;
        } else if (options && args[i].size() > 1 && args[i][0] == '-') {
            return usage_error("des: unknown option '" + args[i] + "'");
        } else if (!have_block) {
            block_text = args[i];
            have_block = true;
        } else {
            return usage_error("des takes one block");
        }
    }
    // The flags tell a missing value from an empty one: --key "" passes here and is refused below
    // for not having 16 digits.
    if (!have_key || !have_block) return usage_error("des needs --key HEX and a block");
    uint32_t key[2], block[2], schedule[LMFE_SCHEDULE_WORDS], out[2];
    if (!parse_block(key_text, key))
        return usage_error("des: the key must be 16 hexadecimal digits, not '" + key_text + "'");
    if (!parse_block(block_text, block))
        return usage_error("des: the block must be 16 hexadecimal digits, not '" + block_text +
                           "'");
    // The direction lies in the schedule alone, 1 to encrypt and 0 to decrypt; the lmfeecb call is
    // the same for both.
    lmfegks(key, schedule, decrypt ? 0 : 1);
    lmfeecb(schedule, block, out);
    // Sixteen digits and the terminating zero.
    char text[17];
    lmfelth(out, text);
    std::printf("%s\n", text);
    return exit_ok;
}

// The standard's worked example through the building blocks, and verifiers
// that letter case and charset do not change.
void demo(std::FILE *out) {
    uint32_t key[2], block[2], schedule[LMFE_SCHEDULE_WORDS], result[2];
    (void)lmfehtl("133457799BBCDFF1", key);
    (void)lmfehtl("0123456789ABCDEF", block);
    lmfegks(key, schedule, 1);
    lmfeecb(schedule, block, result);
    char text[17];
    lmfelth(result, text);
    std::fprintf(out, "DES 0123456789ABCDEF under 133457799BBCDFF1: %s\n", text);
    const int ebcdic = find_charset("WE8EBCDIC37");
    // The same name and password three times: in lower case, with capitals, and as EBCDIC bytes
    // that need their own charset to be read.
    const struct {
        const char *name, *password, *shown;
        const CharsetDesc *charset;
    } rows[] = {{"hans", "secret", "hans/secret in US7ASCII", nullptr},
                {"HANS", "Secret", "HANS/Secret in US7ASCII", nullptr},
                {"\x88\x81\x95\xa2", "\xa2\x85\x83\x99\x85\xa3", "hans/secret in WE8EBCDIC37",
                 ebcdic >= 0 ? lictbn[ebcdic] : nullptr}};
    for (const auto &r : rows) {
        char v[LMFE_VERIFIER_SIZE];
        // Mode 1 normalises to universal codes, which is what lets the EBCDIC row agree with the
        // ASCII ones. A refused row prints nothing.
        if (lmfepw(v, sizeof v, r.password, static_cast<uint32_t>(std::strlen(r.password)), r.name,
                   static_cast<uint32_t>(std::strlen(r.name)), r.charset, 1) == 16)
            std::fprintf(out, "verifier of %-28s %s\n", r.shown, v);
    }
}

const Command verifier_command{
    "verifier", "verifier [--charset CS] [--mode 0|1] NAME PASSWORD",
    "Prints the 16-digit password verifier of NAME and PASSWORD (text in CS, 7-bit\n"
    "ASCII by default). Mode 1 (the default) normalises both texts to universal\n"
    "codes, mode 0 to the characters of the charset's base charset; letter case\n"
    "never matters. The first key comes from the setting " LMFE_KEY_SETTING
    " (16\nhexadecimal digits), " LMFE_DEFAULT_KEY " when it is not set.",
    run_verifier};

const Command des_command{
    "des", "des --key HEX [--decrypt] BLOCKHEX",
    "Encrypts (or with --decrypt decrypts) one 64-bit block, 16 hexadecimal\n"
    "digits, under the key HEX through the DES building blocks, and prints the\n"
    "result as 16 upper-case hexadecimal digits, for checking against published\n"
    "test vectors.",
    run_des};

const DemoSection verifier_section{60, "the password verifier (velnls verifier, des)", demo};

} // namespace
} // namespace velnls
