// velnls sort: sorts lines by the linguistic comparison, stably, like sort(1).
// The input is read once into one buffer and an array of line references is
// sorted; no line is copied.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <thread>

#include "encoding.hpp"
#include "text_order.hpp"

namespace velnls {
namespace {

struct Line {
    const char *text;
    uint32_t length;
};

bool read_all(std::FILE *f, std::string &into) {
    char block[1 << 16];
    size_t n;
    while ((n = std::fread(block, 1, sizeof block, f)) > 0) into.append(block, n);
    return !std::ferror(f);
}

// Splits the buffer at newlines; a last line without one is a line too.
std::vector<Line> split_lines(const std::string &text) {
    std::vector<Line> lines;
    const char *p = text.data(), *end = p + text.size();
    while (p < end) {
        const char *nl =
            static_cast<const char *>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
        const char *stop = nl ? nl : end;
        lines.push_back({p, static_cast<uint32_t>(stop - p)});
        p = nl ? nl + 1 : end;
    }
    return lines;
}

// A stable sort of the line references. Large inputs are cut into as many
// runs as there are processors (a power of two, at most 8), the runs are
// sorted side by side and merged pairwise, side by side again; a merge takes
// from the earlier run on ties, so the result stays stable.
void sort_lines(std::vector<Line> &lines, const TextOrder &order) {
    const auto less = [&order](const Line &a, const Line &b) {
        return order.compare(a.text, a.length, b.text, b.length) < 0;
    };
    const size_t n = lines.size();
    unsigned runs = 1;
    const unsigned cpus = std::thread::hardware_concurrency();
    while (runs * 2 <= cpus && runs < 8 && n / (runs * 2) >= 20000) runs *= 2;
    if (runs == 1) {
        std::stable_sort(lines.begin(), lines.end(), less);
        return;
    }
    std::vector<size_t> bound(runs + 1);
    for (unsigned i = 0; i <= runs; ++i) bound[i] = n * i / runs;
    const auto side_by_side = [](unsigned count, const std::function<void(unsigned)> &work) {
        std::vector<std::thread> threads;
        for (unsigned i = 1; i < count; ++i) threads.emplace_back(work, i);
        work(0);
        for (std::thread &t : threads) t.join();
    };
    side_by_side(runs, [&](unsigned i) {
        std::stable_sort(lines.begin() + static_cast<long>(bound[i]),
                         lines.begin() + static_cast<long>(bound[i + 1]), less);
    });
    std::vector<Line> merged(n);
    for (unsigned width = 1; width < runs; width *= 2) {
        side_by_side(runs / (2 * width), [&](unsigned k) {
            const size_t lo = bound[2 * width * k], mid = bound[2 * width * k + width],
                         hi = bound[2 * width * (k + 1)];
            std::merge(
                lines.begin() + static_cast<long>(lo), lines.begin() + static_cast<long>(mid),
                lines.begin() + static_cast<long>(mid), lines.begin() + static_cast<long>(hi),
                merged.begin() + static_cast<long>(lo), less);
        });
        lines.swap(merged);
    }
}

int run_sort(const std::vector<std::string> &arguments) {
    if (wants_help(arguments)) return print_help("sort");
    std::vector<std::string> files = arguments;
    TextOrder order;
    Encoding encoding;
    if (const int rc = encoding.take("sort", files); rc != exit_ok) return rc;
    if (const int rc = parse_text_order("sort", files, order); rc != exit_ok) return rc;
    std::string input;
    if (files.empty()) files.push_back("-");
    for (const std::string &name : files) {
        if (name == "-") {
            if (!read_all(stdin, input)) return failure("sort: cannot read standard input");
        } else {
            std::FILE *f = std::fopen(name.c_str(), "rb");
            if (!f) return failure("sort: cannot open '" + name + "': " + std::strerror(errno));
            const bool ok = read_all(f, input);
            std::fclose(f);
            if (!ok) return failure("sort: cannot read '" + name + "'");
        }
        // A file whose last line has no newline still ends a line.
        if (!input.empty() && input.back() != '\n') input.push_back('\n');
    }
    std::vector<Line> lines = split_lines(input);
    if (encoding.given) {
        Replacements replaced;
        sort_by_keys(lines, encoding, lictbn[order.handle.charset], replaced,
                     [&order](std::vector<Line> &keys) { sort_lines(keys, order); });
        report_replacements("sort", replaced);
    } else {
        sort_lines(lines, order);
    }
    for (const Line &l : lines) {
        std::fwrite(l.text, 1, l.length, stdout);
        std::fputc('\n', stdout);
    }
    return std::fflush(stdout) == 0 ? exit_ok : failure("sort: cannot write standard output");
}

// Three sorts over the same words: bytes, then the extended German and
// Spanish sorts (case and hyphen weigh less; ch sorts after c).
void print_sorted_lists(std::FILE *out) {
    const char *const words[] = {"chico", "Zebra", "cuna",  "co-op",
                                 "apple", "coop",  "Apple", "dama"};
    const char *const sorts[] = {"BINARY", "XGERMAN", "XSPANISH"};
    LangId handle;
    lihlntoid(".WE8ISO8859P1", 13, &handle);
    for (const char *sort : sorts) {
        uint32_t status = 0;
        TextOrder order;
        order.handle = handle;
        lipsset(lipsget(sort, static_cast<uint32_t>(std::strlen(sort)), handle.language, &status),
                &order.handle);
        std::vector<Line> lines;
        for (const char *w : words) lines.push_back({w, static_cast<uint32_t>(std::strlen(w))});
        sort_lines(lines, order);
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
    std::fprintf(out, "NLS_LANG handle: %s (sort %s, date format %s, currency %s)\n",
                 lihidtolang(&handle, name, sizeof name), lihlinfo(&handle, 65, sort, sizeof sort),
                 lihlinfo(&handle, 61, date_format, sizeof date_format),
                 lihlinfo(&handle, 58, currency, sizeof currency));
    print_sorted_lists(out);
}

const Command sort_command{
    "sort", "sort [--locale LOCALE] [--sort NAME] [--ignore-case] [--encoding ENC] [FILE...]",
    "Sorts the lines of the files (standard input by default, or for '-'),\n"
    "text in the handle's charset, stably by the linguistic comparison of the\n"
    "handle built from LOCALE, or from NLS_LANG, and writes them to standard output.\n"
    "--sort overrides the handle's sort; --ignore-case compares without case.\n"
    "--encoding ENC reads text in ENC (UTF-8, or a charset name), compares it in the\n"
    "handle's charset and writes the lines unchanged in their new order.",
    run_sort};

const DemoSection strings_section{25, "a handle from NLS_LANG, and sorting", print_strings_section};

} // namespace
} // namespace velnls
