// The velnls command registry: each command file registers itself with a
// static Command, and may add a section to the demo tour with a DemoSection.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace velnls {

// Exit statuses: 0 success, 1 a failed operation, 2 bad usage or input.
constexpr int exit_ok = 0, exit_failed = 1, exit_usage = 2;

// A command receives its own arguments, without the command name.
using CommandFn = int (*)(const std::vector<std::string> &args);

// A name of two words ("date print") registers a subcommand: `velnls date print ARGS`
// runs it with ARGS, and `velnls date --help` lists every "date ..." synopsis.
struct Command {
    const char *name;
    const char *synopsis; // one line: "name ARGS..."
    const char *help;     // the text --help prints after the synopsis
    CommandFn run;
    Command(const char *name, const char *synopsis, const char *help, CommandFn run);
};

// A part of `velnls demo`; sections print in ascending order of rank.
using DemoFn = void (*)(std::FILE *out);
struct DemoSection {
    int rank;
    const char *title;
    DemoFn run;
    DemoSection(int rank, const char *title, DemoFn run);
};

// The name of the command that is running ("date print"); null before one runs.
const char *running_command();

// Prints "velnls: COMMAND: <message>" to standard error and returns exit_usage. A
// message that already begins with "COMMAND: ", or with "COMMAND takes" or "COMMAND
// needs" (printed "COMMAND: takes"), is not named twice.
int usage_error(const std::string &message);
// Prints "velnls: COMMAND: <message>" the same way and returns exit_failed.
int failure(const std::string &message);
// Prints "velnls: <message>" as it stands, without the command's name, for the messages
// whose exact words are part of the interface ("date error NNNN", "refused VALUE for
// CODE"); returns status.
int fixed_message(int status, const std::string &message);
// Reports a file that could not be opened, with errno's reason, as every command
// words it: "velnls: COMMAND: cannot open 'NAME': REASON"; returns exit_failed.
int cannot_open(const std::string &name);
// Reports a failed write to standard output with the reason of the first write
// that failed: "velnls: COMMAND: cannot write standard output: REASON"; returns
// exit_failed.
int output_failure();
// For a command that takes no arguments (a lone "--" is none): exit_ok, or the
// status of the usage error it reported ("unknown option '-x'", "takes no arguments").
int no_arguments(const std::vector<std::string> &args);
// True when args holds --help or -h before any "--"; the command then prints its help.
bool wants_help(const std::vector<std::string> &args);
// Prints the synopsis and help of the named command to standard output.
int print_help(const char *name);

} // namespace velnls
