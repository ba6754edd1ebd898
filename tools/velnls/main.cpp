// velnls: the library's services on the command line.
#include <algorithm>
#include <cstring>

#include <exception>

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

// True when some command is registered as "NAME SUB".
bool has_subcommands(const std::string &name) {
    const std::string prefix = name + " ";
    return std::any_of(commands().begin(), commands().end(), [&](const Command *c) {
        return std::strncmp(c->name, prefix.c_str(), prefix.size()) == 0;
    });
}

// Lists the synopses of NAME's subcommands and returns status.
int print_subcommands(const std::string &name, std::FILE *out, int status) {
    const std::string prefix = name + " ";
    std::vector<const Command *> sorted;
    for (const Command *c : commands())
        if (std::strncmp(c->name, prefix.c_str(), prefix.size()) == 0) sorted.push_back(c);
    std::sort(sorted.begin(), sorted.end(),
              [](const Command *a, const Command *b) { return std::strcmp(a->name, b->name) < 0; });
    std::fprintf(out, "usage:\n");
    for (const Command *c : sorted) std::fprintf(out, "  velnls %s\n", c->synopsis);
    return status;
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
    // A command may have subcommands registered under "NAME SUB" (velnls date print); the
    // longer name wins, so "num format" is found before "num".
    int first_arg = 2;
    const Command *c = nullptr;
    if (argc > 2) c = find_command(name + " " + argv[2]);
    if (c)
        first_arg = 3;
    else
        c = find_command(name);
    if (!c) {
        if (has_subcommands(name) && argc == 2) return print_subcommands(name, stderr, exit_usage);
        if (has_subcommands(name)) {
            if (std::strcmp(argv[2], "--help") == 0 || std::strcmp(argv[2], "-h") == 0)
                return print_subcommands(name, stdout, exit_ok);
            return usage_error("unknown command '" + name + " " + argv[2] + "' (try velnls " +
                               name + " --help)");
        }
        return usage_error("unknown command '" + name + "' (try velnls --help)");
    }
    std::vector<std::string> args(argv + first_arg, argv + argc);
    // No exception ends the tool: one that a command lets through is reported
    // as a failed operation.
    try {
        return c->run(args);
    } catch (const std::exception &e) {
        std::fflush(stdout);
        return failure(name + ": " + e.what());
    } catch (...) {
        std::fflush(stdout);
        return failure(name + ": unexpected error");
    }
}
