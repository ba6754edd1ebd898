// velnls compare: the sign of the linguistic comparison of two texts.
#include <cstdio>

#include "encoding.hpp"
#include "text_order.hpp"

namespace velnls {
namespace {

// Prints how two texts sort as -1, 0 or 1. Encoding and then parse_text_order go through a copy of
// the arguments for their options, and exactly two texts must be left over. The order has to be
// parsed before the texts are converted, because its handle names the charset they are converted
// into.
int run_compare(const std::vector<std::string> &arguments) {
    if (wants_help(arguments)) return print_help("compare");
    std::vector<std::string> args = arguments;
    TextOrder order;
    Encoding encoding;
    if (const int rc = encoding.take("compare", args); rc != exit_ok) return rc;
    if (const int rc = parse_text_order("compare", args, order); rc != exit_ok) return rc;
    if (args.size() != 2) return usage_error("compare takes two texts");
    Replacements replaced;
    // Both texts add to the same Replacements, so a single report covers the two.
    for (std::string &a : args) a = encoding.to_charset(a, lictbn[order.handle.charset], replaced);
    report_replacements("compare", replaced);
    const int32_t r = order.compare(args[0].data(), static_cast<uint32_t>(args[0].size()),
                                    args[1].data(), static_cast<uint32_t>(args[1].size()));
    // Only the sign of the result is printed: a comparison that returns 37 prints 1, and one that
    // returns -5 prints -1.
    std::printf("%d\n", r < 0 ? -1 : r > 0 ? 1 : 0);
    return exit_ok;
}

const Command compare_command{
    "compare",
    "compare [--locale LOCALE] [--strict] [--sort NAME] [--ignore-case] [--encoding ENC] [--] A B",
    "Compares A and B (text in the handle's charset) under the linguistic sort of\n"
    "the handle built from LOCALE, or from NLS_LANG, and prints -1, 0 or 1.\n"
    "--sort overrides the handle's sort; --ignore-case compares without case.\n"
    "--encoding ENC: A and B are in ENC (UTF-8, or a charset name) and are compared in\n"
    "the handle's charset.\n" VELNLS_LOCALE_HELP,
    run_compare};

} // namespace
} // namespace velnls
