// velnls: the library's services on the command line.
#include <algorithm>
#include <cerrno>
#include <cstring>

#include <exception>

#include <unistd.h>

#include "command.hpp"
#include "velmnt23/frame.h"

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
    if (const int rc = no_arguments(args); rc != exit_ok) return rc;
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

// Standard output goes through a stream of our own that keeps the reason of the first
// write that failed, so the check after a command covers every byte it wrote, whether or
// not the command looked at the result of each write.
int first_write_error = 0;

ssize_t write_standard_output(void *, const char *data, size_t size) {
    size_t done = 0;
    while (done < size) {
        ssize_t n = ::write(STDOUT_FILENO, data + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (!first_write_error) first_write_error = n < 0 ? errno : EIO;
            return -1;
        }
        done += static_cast<size_t>(n);
    }
    return static_cast<ssize_t>(size);
}

void open_standard_output() {
    cookie_io_functions_t io{};
    io.write = write_standard_output;
    std::FILE *out = fopencookie(nullptr, "w", io);
    if (!out) return;
    std::setvbuf(out, nullptr, isatty(STDOUT_FILENO) ? _IOLBF : _IOFBF, 1 << 16);
    stdout = out;
}

// A write, flush or close of standard output that failed turns the run into a failure.
// A command that already failed has said why.
int finish_output(const std::string &command, int status) {
    bool failed = std::fflush(stdout) != 0 || std::ferror(stdout) || first_write_error;
    if (std::fclose(stdout) != 0) failed = true;
    int error = first_write_error ? first_write_error : EIO;
    if (!failed || status == exit_failed) return status;
    std::fprintf(stderr, "velnls: %s: cannot write standard output: %s\n", command.c_str(),
                 std::strerror(error ? error : EIO));
    return exit_failed;
}

// The command being run, which every message names.
const char *running = nullptr;

// A message prefixed with the running command's name, unless it already begins with it
// ("sort: ..."), or with it as the subject of "takes" or "needs".
std::string named(const std::string &message) {
    if (!running) return message;
    const std::string name = running;
    if (message.compare(0, name.size(), name) == 0 && message.size() > name.size()) {
        if (message.compare(name.size(), 2, ": ") == 0) return message;
        // "sort takes at most one file" reads "sort: takes at most one file".
        for (const char *verb : {" takes ", " needs "})
            if (message.compare(name.size(), std::strlen(verb), verb) == 0)
                return name + ":" + message.substr(name.size());
    }
    return name + ": " + message;
}

int print_version() {
    char banner[128];
    if (!livers(banner, sizeof banner)) banner[0] = 0;
    std::printf("velnls %s\n%s\n", VELNLS_VERSION, banner);
    return exit_ok;
}

} // namespace

Command::Command(const char *name, const char *synopsis, const char *help, CommandFn run)
    : name(name), synopsis(synopsis), help(help), run(run) {
    commands().push_back(this);
}

DemoSection::DemoSection(int rank, const char *title, DemoFn run)
    : rank(rank), title(title), run(run) {
    demo_sections().push_back(this);
}

const char *running_command() {
    return running;
}

int usage_error(const std::string &message) {
    std::fprintf(stderr, "velnls: %s\n", named(message).c_str());
    return exit_usage;
}

int failure(const std::string &message) {
    std::fprintf(stderr, "velnls: %s\n", named(message).c_str());
    return exit_failed;
}

int fixed_message(int status, const std::string &message) {
    std::fprintf(stderr, "velnls: %s\n", message.c_str());
    return status;
}

int cannot_open(const std::string &name) {
    const int error = errno ? errno : EIO;
    return failure("cannot open '" + name + "': " + std::strerror(error));
}

int output_failure() {
    const int error = first_write_error ? first_write_error : errno ? errno : EIO;
    return failure(std::string("cannot write standard output: ") + std::strerror(error));
}

int no_arguments(const std::vector<std::string> &args) {
    if (args.empty() || (args.size() == 1 && args[0] == "--")) return exit_ok;
    if (args[0].size() > 1 && args[0][0] == '-' && args[0] != "--")
        return usage_error("unknown option '" + args[0] + "'");
    return usage_error("takes no arguments");
}

bool wants_help(const std::vector<std::string> &args) {
    for (const std::string &a : args) {
        if (a == "--") return false;
        if (a == "--help" || a == "-h") return true;
    }
    return false;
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
    open_standard_output();
    if (argc < 2) {
        print_overview(stderr);
        return exit_usage;
    }
    std::string name = argv[1];
    if (name == "--help" || name == "-h" || name == "help") {
        if (argc > 2) return finish_output(name, print_help(argv[2]));
        print_overview(stdout);
        return finish_output(name, exit_ok);
    }
    if (name == "--version" || name == "-V") return finish_output(name, print_version());
    if (name == "--commands") {
        // The names of all commands, one a line: what the manual page is made from.
        for (const Command *c : commands()) std::printf("%s\n", c->name);
        return finish_output(name, exit_ok);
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
    // No exception ends the tool: one that a command lets through is reported as a
    // failed operation.
    running = c->name;
    int status;
    try {
        status = c->run(args);
    } catch (const std::exception &e) {
        status = failure(e.what());
    } catch (...) {
        status = failure("unexpected error");
    }
    return finish_output(c->name, status);
}
