// velnls sort: sorts lines by the linguistic comparison, stably, like sort(1).
// The input is read once into one buffer and an array of line references is
// sorted; no line is copied.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <thread>

#include <sched.h>
#include <unistd.h>

#include "encoding.hpp"
#include "locale_arg.hpp"
#include "sort_runs.hpp"

namespace velnls {
namespace {

// How many threads the process may run on at once: the processors of its affinity mask.
unsigned available_processors() {
    // The mask can be smaller than the machine, for instance under taskset, so it is asked first.
    // CPU_COUNT is raised to at least 1 because the result is used as a thread count.
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
    // Used when the mask cannot be read. hardware_concurrency may return 0 for unknown, which
    // becomes 1.
    return std::max(1u, std::thread::hardware_concurrency());
}

struct SortOptions {
    // Carries everything a comparison needs: flags, keys and field separator from the options,
    // then the handle and encoding that run_sort adds before the first line is compared.
    LineOrder order;
    LocaleChoice locale;
    std::string sort_name;
    // Kept apart from sort_name so that an empty NAME is looked up and refused rather than taken
    // as not given.
    bool have_sort = false;
    bool unique = false, check = false, quiet_check = false;
    // Ends each line; the field separator of -t is a different one and lives in order.separator.
    char separator = '\n';
    unsigned threads = 0; // 0: every available processor
    size_t memory = 0;    // -S in bytes; 0: no bound
    std::string output;   // -o
    bool have_output = false;
    // Empty stands for standard input, as does the name "-".
    std::vector<std::string> files;
};

// A -S size: a number with an optional suffix b (bytes), K, M, G or T (powers of 1024);
// without a suffix the number counts KiB, as in sort(1). 0 when malformed.
size_t parse_size(const std::string &text) {
    // Examples: "64" gives 65536, "10b" gives 10 and "2M" gives 2097152. A size of zero also
    // returns 0, so the caller refuses "-S 0" like malformed text.
    char *end = nullptr;
    const unsigned long long n = std::strtoull(text.c_str(), &end, 10);
    if (end == text.c_str()) return 0;
    unsigned long long unit = 1024;
    const std::string suffix = end;
    if (suffix == "b")
        unit = 1;
    else if (suffix == "K" || suffix == "k")
        unit = 1ull << 10;
    else if (suffix == "M" || suffix == "m")
        unit = 1ull << 20;
    else if (suffix == "G" || suffix == "g")
        unit = 1ull << 30;
    else if (suffix == "T" || suffix == "t")
        unit = 1ull << 40;
    else if (!suffix.empty())
        return 0;
    return static_cast<size_t>(n * unit);
}

// Takes the options of sort(1) that velnls sort knows, in their short (clustered, value
// attached or following) and long forms. Returns exit_ok or a reported usage error.
int parse_sort_options(const std::vector<std::string> &args, SortOptions &o) {
    // Takes the next argument as an option's value. i is a reference, so the main loop then skips
    // that argument; at the end of the list it returns false and leaves i alone.
    const auto need = [&](size_t &i, const std::string &name, std::string &value) {
        if (i + 1 == args.size()) return false;
        value = args[++i];
        return true;
    };
    // Shared by the short and long forms, so "-k 2" and "--key=2" go through the same checks.
    const auto value_option = [&](char letter, const std::string &value) -> int {
        switch (letter) {
        case 't':
            if (value.size() != 1) return usage_error("sort: the field separator must be one byte");
            // The cast keeps bytes above 127 from becoming negative where char is signed.
            o.order.separator = static_cast<unsigned char>(value[0]);
            return exit_ok;
        case 'k': {
            FieldKey key;
            if (!LineOrder::parse_key(value, key))
                return usage_error("sort: invalid key '" + value + "'");
            // Repeated -k options add up in the order given, whereas a repeated -t, -o or -S
            // replaces the earlier value.
            o.order.keys.push_back(key);
            return exit_ok;
        }
        case 'o':
            o.output = value;
            o.have_output = true;
            return exit_ok;
        case 'S':
            o.memory = parse_size(value);
            if (o.memory == 0) return usage_error("sort: invalid buffer size '" + value + "'");
            return exit_ok;
        }
        return exit_ok;
    };
    // Handles the letters without a value. False means that the letter is not one of these, which
    // the cluster loop uses to go on to the letters that take a value.
    const auto flag = [&](char letter) {
        switch (letter) {
        case 'r':
            o.order.reverse = true;
            return true;
        case 'u':
            o.unique = true;
            return true;
        case 'f':
            o.order.text.ignore_case = true;
            return true;
        case 'c':
            o.check = true;
            return true;
        case 'C':
            // Sets both, and -c does not clear quiet_check, so "-C -c" stays quiet.
            o.check = o.quiet_check = true;
            return true;
        case 'z':
            o.separator = 0;
            return true;
        case 's':
            return true; // always stable
        }
        return false;
    };
    struct Long {
        const char *name;
        char letter; // a short form, or 0
    };
    // Entries with a letter share the code of their short form. Those with 0 are handled by name
    // in the loop below, so a new one needs its own branch there.
    static const Long longs[] = {
        {"--reverse", 'r'},        {"--unique", 'u'},          {"--ignore-case", 'f'},
        {"--zero-terminated", 'z'}, {"--stable", 's'},         {"--check", 'c'},
        {"--field-separator", 't'}, {"--key", 'k'},            {"--output", 'o'},
        {"--buffer-size", 'S'},     {"--locale", 0},           {"--sort", 0},
        {"--parallel", 0},          {"--strict", 0},           {"--keys", 0},
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string &a = args[i];
        if (a == "--") {
            o.files.insert(o.files.end(), args.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                           args.end());
            break;
        }
        // A file name does not end the options, so "sort a -r" reverses. The test for an empty
        // argument comes before a[0] is looked at.
        if (a == "-" || a.empty() || a[0] != '-') {
            o.files.push_back(a);
            continue;
        }
        if (a[1] == '-') {
            // Without "=" eq is npos and name is the whole argument. "--key=2,3" gives the name
            // "--key" and the value "2,3".
            const size_t eq = a.find('=');
            const std::string name = a.substr(0, eq);
            const Long *l = nullptr;
            for (const Long &x : longs)
                if (name == x.name) l = &x;
            if (!l) return usage_error("sort: unknown option '" + a + "'");
            // Must be kept in step with the table above: an option that is missing here is treated
            // as a flag and refuses a value.
            const bool takes_value = name == "--field-separator" || name == "--key" ||
                                     name == "--output" || name == "--buffer-size" ||
                                     name == "--locale" || name == "--sort" || name == "--parallel";
            std::string value;
            // --check is the one option whose value is optional, so only the form with "=" is
            // handled here; a plain --check goes on to the flags and acts as -c.
            if (name == "--check" && eq != std::string::npos) {
                const std::string how = a.substr(eq + 1);
                if (how != "quiet" && how != "silent" && how != "diagnose-first")
                    return usage_error("sort: invalid argument '" + how + "' for --check");
                o.check = true;
                o.quiet_check = how != "diagnose-first";
                continue;
            }
            if (!takes_value) {
                if (eq != std::string::npos)
                    return usage_error("sort: option '" + name + "' takes no value");
                if (name == "--strict")
                    o.locale.strict = true;
                else if (name == "--keys")
                    o.order.by_keys = true;
                else
                    flag(l->letter);
                continue;
            }
            // An attached value wins, even an empty one as in "--output="; otherwise the next
            // argument is taken whatever it looks like.
            if (eq != std::string::npos)
                value = a.substr(eq + 1);
            else if (!need(i, name, value))
                return usage_error("sort: " + name + " needs a value");
            if (name == "--locale") {
                o.locale.given = true;
                o.locale.text = value;
            } else if (name == "--sort") {
                o.sort_name = value;
                o.have_sort = true;
            } else if (name == "--parallel") {
                char *end = nullptr;
                const unsigned long n = std::strtoul(value.c_str(), &end, 10);
                if (value.empty() || *end || n == 0)
                    return usage_error("sort: invalid number of threads '" + value + "'");
                // Limited before the cast, so a large number cannot wrap to a small one or to 0:
                // 5000 becomes 1024.
                o.threads = static_cast<unsigned>(std::min(n, 1024ul));
            } else if (const int rc = value_option(l->letter, value); rc != exit_ok) {
                return rc;
            }
            continue;
        }
        // Walks a cluster letter by letter. In "-rk2,3" the r is a flag, then k takes the rest,
        // "2,3", as its value and ends the walk. In "-rk 2,3" the rest is empty and the next
        // argument is used.
        for (size_t k = 1; k < a.size(); ++k) {
            const char letter = a[k];
            if (flag(letter)) continue;
            if (letter != 't' && letter != 'k' && letter != 'o' && letter != 'S')
                return usage_error(std::string("sort: unknown option '-") + letter + "'");
            std::string value = a.substr(k + 1);
            if (value.empty() && !need(i, std::string("-") + letter, value))
                return usage_error(std::string("sort: -") + letter + " needs a value");
            if (const int rc = value_option(letter, value); rc != exit_ok) return rc;
            break;
        }
    }
    // check_order reports a line number within one named input, which would mean nothing across
    // several files.
    if (o.check && o.files.size() > 1) return usage_error("sort: -c takes at most one file");
    if (o.order.by_keys && !o.order.keys.empty())
        return usage_error("sort: --keys orders whole lines and takes no -k");
    // Done after the loop so that --parallel takes precedence; from here on threads is at least 1.
    if (o.threads == 0) o.threads = available_processors();
    return exit_ok;
}

// Reads every input in turn into chunk; whenever a memory bound is set and the chunk
// outgrows it, the whole lines gathered so far are handed to spill (which empties the
// chunk). Every line in the chunk ends with the separator. Returns exit_ok or a
// reported failure.
int gather(const SortOptions &o, std::string &chunk,
           const std::function<bool(std::string &)> &spill) {
    // Text may fill half of SIZE, since the line references built from it take memory as well. The
    // floor is 4096 bytes: "-S 1M" gives 524288, while "-S 1K" gives 4096 rather than 512. 0 means
    // no limit.
    const size_t limit = o.memory ? std::max<size_t>(o.memory / 2, 1 << 12) : 0;
    std::vector<std::string> files = o.files;
    if (files.empty()) files.push_back("-");
    std::vector<char> block(1 << 16);
    for (const std::string &name : files) {
        std::FILE *f = name == "-" ? stdin : std::fopen(name.c_str(), "rb");
        if (!f) return failure("sort: cannot open '" + name + "': " + std::strerror(errno));
        size_t n;
        while ((n = std::fread(block.data(), 1, block.size(), f)) > 0) {
            chunk.append(block.data(), n);
            if (limit && chunk.size() > limit) {
                // Cuts after the last complete line: for "b\na\nxy" with newlines end is 3,
                // leaving "b\na\n" in chunk and "xy" in rest. With no separator at all the chunk
                // is one unfinished line and has to grow past the limit.
                const size_t end = chunk.rfind(o.separator);
                if (end == std::string::npos) continue;
                // Copied out before the resize, which would discard it.
                std::string rest = chunk.substr(end + 1);
                chunk.resize(end + 1);
                if (!spill(chunk))
                    return failure(std::string("sort: cannot write a temporary file: ") +
                                   std::strerror(errno));
                chunk = std::move(rest);
            }
        }
        // Asked before fclose, after which the stream may no longer be used. fread returns 0 both
        // at the end and on an error, so only this tells them apart.
        const bool failed = std::ferror(f);
        if (f != stdin) std::fclose(f);
        if (failed)
            return failure("sort: cannot read '" + (name == "-" ? std::string("-") : name) + "'");
        // A file whose last line has no separator still ends a line.
        if (!chunk.empty() && chunk.back() != o.separator) chunk.push_back(o.separator);
    }
    // The lines read since the last spill are still in chunk, and run_sort has to deal with them.
    return exit_ok;
}

// -c and -C: the first line out of order (or, with -u, equal to the one before).
int check_order(const SortOptions &o, const std::string &input) {
    // The lines point into input, which must stay unchanged while they are in use.
    const std::vector<Line> lines = split_lines(input, o.separator);
    // Comparing neighbours is enough to prove the whole order. Starting at 1 means that empty
    // input or a single line counts as sorted.
    for (size_t i = 1; i < lines.size(); ++i) {
        const int r = o.order.compare(lines[i - 1], lines[i]);
        if (r > 0 || (o.unique && r == 0)) {
            if (!o.quiet_check) {
                const std::string name = o.files.empty() ? "-" : o.files[0];
                // i counts from 0, so i + 1 is the usual line number of the later line of the
                // pair.
                std::fprintf(stderr, "velnls: sort: %s:%zu: disorder: %.*s\n", name.c_str(), i + 1,
                             static_cast<int>(lines[i].length), lines[i].text);
            }
            return exit_failed;
        }
    }
    return exit_ok;
}

// Where the sorted lines go: standard output, or for -o a temporary file beside FILE
// that replaces it once everything is written (so FILE may also be an input).
class SortOutput {
  public:
    // Keeps a reference, so the options must outlive this object.
    explicit SortOutput(const SortOptions &o) : options_(o) {}
    // Cleans up when run_sort leaves early or close fails: the temporary file is removed and FILE
    // stays as it was. After a successful close both members are empty and nothing happens;
    // standard output is never closed here.
    ~SortOutput() {
        if (file_ && file_ != stdout) std::fclose(file_);
        if (!temp_.empty()) std::remove(temp_.c_str());
    }
    // Opens the destination; returns exit_ok or a reported failure.
    int open() {
        if (!options_.have_output) {
            file_ = stdout;
            return exit_ok;
        }
        // Placed in the same directory as FILE because rename cannot move a file between file
        // systems. mkstemp overwrites the six X in place, so temp_ then holds the real name.
        temp_ = options_.output + ".velnlsXXXXXX";
        const int fd = mkstemp(temp_.data());
        if (fd < 0) {
            // No file was created, so the destructor must not try to remove one.
            temp_.clear();
            return failure("sort: cannot write '" + options_.output + "': " + std::strerror(errno));
        }
        file_ = fdopen(fd, "wb");
        return exit_ok;
    }
    std::FILE *file() const { return file_; }
    // Finishes the output after the lines were written (ok false: a write failed).
    int close(bool ok) {
        // Saved first, because fclose may change errno and the cause of an earlier failed write
        // would be lost.
        const int error = errno;
        if (file_ == stdout) return ok ? exit_ok : write_failure("standard output", error);
        // Closing writes the last buffered bytes and can fail, for instance on a full disk. It
        // therefore has to succeed before the rename lets the new file replace FILE.
        const bool closed = std::fclose(file_) == 0;
        // Cleared even when fclose failed, since the stream is gone and the destructor must not
        // close it again.
        file_ = nullptr;
        if (!ok || !closed) return write_failure("'" + options_.output + "'", ok ? errno : error);
        // On failure temp_ keeps its name, so the destructor removes the file.
        if (std::rename(temp_.c_str(), options_.output.c_str()) != 0)
            return write_failure("'" + options_.output + "'", errno);
        // The temporary name no longer exists after the rename; clearing it leaves the destructor
        // nothing to remove.
        temp_.clear();
        return exit_ok;
    }

  private:
    int write_failure(const std::string &what, int error) {
        // Some failures leave errno at 0, and strerror would then describe a success; EIO gives a
        // plain input/output error instead.
        return failure("sort: cannot write " + what + ": " + std::strerror(error ? error : EIO));
    }
    const SortOptions &options_;
    std::FILE *file_ = nullptr;
    // Not empty while a temporary file may exist that the destructor has to remove.
    std::string temp_;
};

int run_sort(const std::vector<std::string> &arguments) {
    if (wants_help(arguments)) return print_help("sort");
    SortOptions o;
    std::vector<std::string> args = arguments;
    Encoding encoding;
    // Must come before parse_sort_options, which does not know --encoding and would refuse it.
    if (const int rc = encoding.take("sort", args); rc != exit_ok) return rc;
    if (const int rc = parse_sort_options(args, o); rc != exit_ok) return rc;
    if (const int rc = build_locale("sort", o.locale, o.order.text.handle); rc != exit_ok)
        return rc;
    if (o.have_sort) {
        // Needs the finished handle: the name is looked up with the handle's language, and
        // build_locale running later would undo the choice. A status other than 0 means that the
        // name was not found.
        uint32_t status = 0;
        const uint16_t index =
            lipsget(o.sort_name.data(), static_cast<uint32_t>(o.sort_name.size()),
                    o.order.text.handle.language, &status);
        if (status != 0) return usage_error("sort: no such sort '" + o.sort_name + "'");
        lipsset(index, &o.order.text.handle);
    }
    // The order keeps a pointer to the local object, which lives until run_sort returns and so
    // outlasts each comparison.
    if (encoding.given) o.order.text.encoding = &encoding;
    EncodingCheck replaced(encoding, lictbn[o.order.text.handle.charset]);
    std::string chunk;
    RunFiles runs;
    const bool bounded = o.memory != 0 && !o.check;
    const int rc = gather(o, chunk, [&](std::string &lines_text) {
        if (!bounded) return true;
        replaced.add(lines_text);
        // The references point into lines_text, so the text may be cleared only after runs.add has
        // finished with them.
        std::vector<Line> lines = split_lines(lines_text, o.separator);
        const bool ok = runs.add(lines, o.order, o.threads, o.separator);
        lines_text.clear();
        return ok;
    });
    if (rc != exit_ok) return rc;
    // Adds the part that was never spilled, so the report that follows covers the input to its end
    // and is made once.
    replaced.add(chunk);
    replaced.report("sort");
    if (o.check) return check_order(o, chunk);

    std::vector<Line> lines = split_lines(chunk, o.separator);
    // Once there are runs, the remaining lines must become the last one, or the merge would miss
    // them. If nothing was spilled, the lines stay in memory and are sorted below.
    if (!runs.empty() && !lines.empty()) {
        if (!runs.add(lines, o.order, o.threads, o.separator))
            return failure(std::string("sort: cannot write a temporary file: ") +
                           std::strerror(errno));
        lines.clear();
    }
    // Opened only after the input has been read, so a read failure returns without creating a
    // temporary file.
    SortOutput out(o);
    if (const int orc = out.open(); orc != exit_ok) return orc;
    bool ok;
    if (runs.empty()) {
        sort_lines(lines, o.order, o.threads);
        ok = write_lines(out.file(), lines, o.order, o.unique, o.separator);
    } else {
        ok = runs.merge(out.file(), o.order, o.unique, o.separator);
    }
    // Brings buffered write errors to light before close. This matters most for standard output,
    // which close does not flush itself.
    if (ok) ok = std::fflush(out.file()) == 0;
    return out.close(ok);
}

// Three sorts over the same words: bytes, then the extended German and
// Spanish sorts (case and hyphen weigh less; ch sorts after c).
void print_sorted_lists(std::FILE *out) {
    const char *const words[] = {"chico", "Zebra", "cuna",  "co-op",
                                 "apple", "coop",  "Apple", "dama"};
    const char *const sorts[] = {"BINARY", "XGERMAN", "XSPANISH"};
    LangId handle;
    // 13 is the length of the string, which gives only the charset part after the dot.
    lihlntoid(".WE8ISO8859P1", 13, &handle);
    for (const char *sort : sorts) {
        uint32_t status = 0;
        LineOrder order;
        // Starts each round from the same handle, so the sort set in one round does not carry over
        // into the next.
        order.text.handle = handle;
        lipsset(lipsget(sort, static_cast<uint32_t>(std::strlen(sort)), handle.language, &status),
                &order.text.handle);
        std::vector<Line> lines;
        // Points at the string literals, so no text is copied and the references stay valid.
        for (const char *w : words) lines.push_back({w, static_cast<uint32_t>(std::strlen(w))});
        sort_lines(lines, order, 1);
        std::fprintf(out, "%-9s", sort);
        for (const Line &l : lines) std::fprintf(out, " %.*s", static_cast<int>(l.length), l.text);
        std::fputc('\n', out);
    }
}

// The handle from NLS_LANG, and a few words under three sorts.
void print_strings_section(std::FILE *out) {
    LangId handle;
    lihcurrlangid(&handle);
    char name[96], sort[32], date_format[40], currency[16];
    // The four calls are all made before fprintf prints, so each has a buffer of its own.
    std::fprintf(out, "NLS_LANG handle: %s (sort %s, date format %s, currency %s)\n",
                 lihidtolang(&handle, name, sizeof name), lihlinfo(&handle, 65, sort, sizeof sort),
                 lihlinfo(&handle, 61, date_format, sizeof date_format),
                 lihlinfo(&handle, 58, currency, sizeof currency));
    print_sorted_lists(out);
}

// The handler parses the options itself, so this text has to be kept in step with
// parse_sort_options by hand; --encoding is the exception, as encoding.take handles it.
const Command sort_command{
    "sort",
    "sort [--locale LOCALE] [--strict] [--sort NAME] [--keys] [-fruzcC] [-t SEP]\n"
    "           [-k POS1[,POS2]]... [-o FILE] [-S SIZE] [--parallel=N] [--encoding ENC] [FILE...]",
    "Sorts the lines of the files (standard input by default, or for '-'), text in\n"
    "the handle's charset, stably by the linguistic comparison of the handle built\n"
    "from LOCALE, or from NLS_LANG, and writes them to standard output. A part of\n"
    "LOCALE that names nothing is warned about and its default taken; with --strict\n"
    "it is an error.\n"
    "  --sort NAME         use the linguistic sort NAME instead of the handle's\n"
    "  --keys              order whole lines by their sort keys (the same order, built\n"
    "                      once per line)\n"
    "  -f, --ignore-case   compare without case\n"
    "  -r, --reverse       reverse the order (equal lines keep their input order)\n"
    "  -u, --unique        write only the first of lines that compare equal\n"
    "  -t, --field-separator=SEP   fields are separated by the byte SEP, not by blanks\n"
    "  -k, --key=POS1[,POS2]  compare the key from field POS1 to POS2 (F[.C][bfr])\n"
    "  -c, --check         report the first line out of order (exit 1); -C quietly\n"
    "  -o, --output=FILE   write to FILE (which may be an input), whole or not at all\n"
    "  -z, --zero-terminated   lines end with a zero byte, not a newline\n"
    "  -S, --buffer-size=SIZE  keep at most about SIZE bytes of input in memory, merging\n"
    "                      sorted runs from temporary files (suffixes b K M G T)\n"
    "  --parallel=N        sort on N threads (default: the processors available)\n"
    "  -s, --stable        accepted: the sort is always stable\n"
    "  --encoding ENC      the input is in ENC (UTF-8, or a charset name): lines are\n"
    "                      compared converted into the handle's charset and written\n"
    "                      unchanged; characters it lacks are reported as by convert",
    run_sort};

const DemoSection strings_section{25, "a handle from NLS_LANG, and sorting", print_strings_section};

} // namespace
} // namespace velnls
