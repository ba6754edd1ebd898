// velnls version: the two banners.
#include "command.hpp"
#include "velmnt23/frame.h"

namespace velnls {
namespace {

// Prints the two banners to a given stream, standard output for the version command and the tour's
// own stream for the demo section.
void print_banners(std::FILE *out) {
    char banner[64];
    if (livers(banner, sizeof banner)) std::fprintf(out, "%s\n", banner);
    // Reuses the buffer, so the first banner must be printed before this call.
    if (lmfver(banner, sizeof banner)) std::fprintf(out, "%s\n", banner);
}

int run_version(const std::vector<std::string> &args) {
    if (wants_help(args)) return print_help("version");
    if (const int rc = no_arguments(args); rc != exit_ok) return rc;
    print_banners(stdout);
    return exit_ok;
}

const Command version_command{"version", "version",
                              "Prints the library banner and the numeric-utilities banner.",
                              run_version};
const DemoSection banners_section{0, "version banners", print_banners};

} // namespace
} // namespace velnls
