// velnls compare: the sign of the linguistic comparison of two texts.
#include <cstdio>

#include "text_order.hpp"

namespace velnls {
namespace {

int run_compare(const std::vector<std::string> &arguments) {
    if (wants_help(arguments)) return print_help("compare");
    std::vector<std::string> args = arguments;
    TextOrder order;
    if (const int rc = parse_text_order("compare", args, order); rc != exit_ok) return rc;
    if (args.size() != 2) return usage_error("compare takes two texts");
    const int32_t r = order.compare(args[0].data(), static_cast<uint32_t>(args[0].size()),
                                    args[1].data(), static_cast<uint32_t>(args[1].size()));
    std::printf("%d\n", r < 0 ? -1 : r > 0 ? 1 : 0);
    return exit_ok;
}

const Command compare_command{
    "compare", "compare [--locale LOCALE] [--strict] [--sort NAME] [--ignore-case] [--] A B",
    "Compares A and B (text in the handle's charset) under the linguistic sort of\n"
    "the handle built from LOCALE, or from NLS_LANG, and prints -1, 0 or 1.\n"
    "--sort overrides the handle's sort; --ignore-case compares without case.\n" VELNLS_LOCALE_HELP,
    run_compare};

} // namespace
} // namespace velnls
