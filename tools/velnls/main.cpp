// velnls: the library's services on the command line.
#include <algorithm>
#include <cstring>

#include "command.hpp"

namespace velnls {
namespace {

std::vector<const Command *> &commands() {
    static std::vector<const Command *> list;
    return list;
}

std::vector<const DemoSection *> &demo_sections() {
    static std::vector<const DemoSection *> list;
    return list;
}

const Command *find_command(const std::string &name) {
    for (const Command *c : commands())
        if (name == c->name) return c;
    return nullptr;
}

void print_overview(std::FILE *out) {
    std::fprintf(out,
                 "usage: velnls COMMAND [ARGS...]\n       velnls COMMAND --help\n\ncommands:\n");
    std::vector<const Command *> sorted = commands();
    std::sort(sorted.begin(), sorted.end(),
              [](const Command *a, const Command *b) { return std::strcmp(a->name, b->name) < 0; });
    for (const Command *c : sorted) std::fprintf(out, "  %s\n", c->synopsis);
}

int run_demo(const std::vector<std::string> &args) {
    if (wants_help(args)) return print_help("demo");
    if (!args.empty()) return usage_error("demo takes no arguments");
    std::vector<const DemoSection *> sorted = demo_sections();
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const DemoSection *a, const DemoSection *b) { return a->rank < b->rank; });
    for (const DemoSection *s : sorted) {
        std::printf("== %s\n", s->title);
        s->run(stdout);
        std::printf("\n");
    }
    return exit_ok;
}

const Command demo_command{"demo", "demo", "A tour of what the library can do.", run_demo};

} // namespace

Command::Command(const char *name, const char *synopsis, const char *help, CommandFn run)
    : name(name), synopsis(synopsis), help(help), run(run) {
    commands().push_back(this);
}

DemoSection::DemoSection(int rank, const char *title, DemoFn run)
    : rank(rank), title(title), run(run) {
    demo_sections().push_back(this);
}

int usage_error(const std::string &message) {
    std::fprintf(stderr, "velnls: %s\n", message.c_str());
    return exit_usage;
}

int failure(const std::string &message) {
    std::fprintf(stderr, "velnls: %s\n", message.c_str());
    return exit_failed;
}

bool wants_help(const std::vector<std::string> &args) {
    return std::any_of(args.begin(), args.end(),
                       [](const std::string &a) { return a == "--help" || a == "-h"; });
}

int print_help(const char *name) {
    const Command *c = find_command(name);
    if (!c) return usage_error(std::string("unknown command '") + name + "'");
    std::printf("usage: velnls %s\n\n%s\n", c->synopsis, c->help);
    return exit_ok;
}

} // namespace velnls

int main(int argc, char **argv) {
    using namespace velnls;
    if (argc < 2) {
        print_overview(stderr);
        return exit_usage;
    }
    std::string name = argv[1];
    if (name == "--help" || name == "-h" || name == "help") {
        if (argc > 2) return print_help(argv[2]);
        print_overview(stdout);
        return exit_ok;
    }
    const Command *c = find_command(name);
    if (!c) return usage_error("unknown command '" + name + "' (try velnls --help)");
    std::vector<std::string> args(argv + 2, argv + argc);
    return c->run(args);
}
