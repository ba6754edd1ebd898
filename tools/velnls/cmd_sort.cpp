// velnls sort: sorts lines by the linguistic comparison, stably, like sort(1).
// The input is read once into one buffer and an array of line references is
// sorted; no line is copied.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <thread>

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

// Work split over as many runs as there are processors (a power of two, at
// most 8), for inputs large enough to gain from it.
unsigned run_count(size_t n) {
    unsigned runs = 1;
    const unsigned cpus = std::thread::hardware_concurrency();
    while (runs * 2 <= cpus && runs < 8 && n / (runs * 2) >= 20000) runs *= 2;
    return runs;
}

void side_by_side(unsigned count, const std::function<void(unsigned)> &work) {
    std::vector<std::thread> threads;
    for (unsigned i = 1; i < count; ++i) threads.emplace_back(work, i);
    work(0);
    for (std::thread &t : threads) t.join();
}

// A stable sort. Large inputs are cut into runs, the runs are sorted side by
// side and merged pairwise, side by side again; a merge takes from the
// earlier run on ties, so the result stays stable.
template <typename T, typename Less> void parallel_stable_sort(std::vector<T> &items, Less less) {
    const size_t n = items.size();
    const unsigned runs = run_count(n);
    if (runs == 1) {
        std::stable_sort(items.begin(), items.end(), less);
        return;
    }
    std::vector<size_t> bound(runs + 1);
    for (unsigned i = 0; i <= runs; ++i) bound[i] = n * i / runs;
    side_by_side(runs, [&](unsigned i) {
        std::stable_sort(items.begin() + static_cast<long>(bound[i]),
                         items.begin() + static_cast<long>(bound[i + 1]), less);
    });
    std::vector<T> merged(n);
    for (unsigned width = 1; width < runs; width *= 2) {
        side_by_side(runs / (2 * width), [&](unsigned k) {
            const size_t lo = bound[2 * width * k], mid = bound[2 * width * k + width],
                         hi = bound[2 * width * (k + 1)];
            std::merge(
                items.begin() + static_cast<long>(lo), items.begin() + static_cast<long>(mid),
                items.begin() + static_cast<long>(mid), items.begin() + static_cast<long>(hi),
                merged.begin() + static_cast<long>(lo), less);
        });
        items.swap(merged);
    }
}

// Sorts the line references by the linguistic comparison.
void sort_lines(std::vector<Line> &lines, const TextOrder &order) {
    parallel_stable_sort(lines, [&order](const Line &a, const Line &b) {
        return order.compare(a.text, a.length, b.text, b.length) < 0;
    });
}

// Sorts by sort keys: every line's key is built once (runs of lines side by
// side, each into a buffer of its own), and the line references are sorted
// stably by their keys' bytes.
void sort_lines_by_keys(std::vector<Line> &lines, const TextOrder &order) {
    struct Keyed {
        const unsigned char *key;
        size_t length;
        Line line;
    };
    const size_t n = lines.size();
    const unsigned runs = run_count(n);
    std::vector<std::string> keys(runs);
    std::vector<size_t> start(n + 1);
    side_by_side(runs, [&](unsigned r) {
        const size_t lo = n * r / runs, hi = n * (r + 1) / runs;
        for (size_t i = lo; i < hi; ++i) {
            start[i] = keys[r].size();
            order.append_key(keys[r], lines[i].text, lines[i].length);
        }
    });
    std::vector<Keyed> keyed(n);
    for (unsigned r = 0; r < runs; ++r) {
        const size_t lo = n * r / runs, hi = n * (r + 1) / runs;
        const auto *base = reinterpret_cast<const unsigned char *>(keys[r].data());
        for (size_t i = lo; i < hi; ++i) {
            const size_t end = i + 1 < hi ? start[i + 1] : keys[r].size();
            keyed[i] = {base + start[i], end - start[i], lines[i]};
        }
    }
    parallel_stable_sort(keyed, [](const Keyed &a, const Keyed &b) {
        const int c = std::memcmp(a.key, b.key, std::min(a.length, b.length));
        return c != 0 ? c < 0 : a.length < b.length;
    });
    for (size_t i = 0; i < n; ++i) lines[i] = keyed[i].line;
}

int run_sort(const std::vector<std::string> &arguments) {
    if (wants_help(arguments)) return print_help("sort");
    std::vector<std::string> files;
    bool by_keys = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == "--") {
            files.insert(files.end(), arguments.begin() + static_cast<long>(i), arguments.end());
            break;
        }
        if (arguments[i] == "--keys")
            by_keys = true;
        else
            files.push_back(arguments[i]);
    }
    TextOrder order;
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
    if (by_keys)
        sort_lines_by_keys(lines, order);
    else
        sort_lines(lines, order);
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
    "sort", "sort [--locale LOCALE] [--sort NAME] [--ignore-case] [--keys] [FILE...]",
    "Sorts the lines of the files (standard input by default, or for '-'),\n"
    "text in the handle's charset, stably by the linguistic comparison of the\n"
    "handle built from LOCALE, or from NLS_LANG, and writes them to standard output.\n"
    "--sort overrides the handle's sort; --ignore-case compares without case.\n"
    "--keys sorts by the lines' sort keys instead, in exactly the same order.",
    run_sort};

const DemoSection strings_section{25, "a handle from NLS_LANG, and sorting", print_strings_section};

} // namespace
} // namespace velnls
