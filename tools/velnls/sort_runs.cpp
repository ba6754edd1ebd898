#include "sort_runs.hpp"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <queue>
#include <thread>

namespace velnls {

std::vector<Line> split_lines(const std::string &text, char separator) {
    std::vector<Line> lines;
    const char *p = text.data(), *end = p + text.size();
    while (p < end) {
        const char *nl =
            static_cast<const char *>(std::memchr(p, separator, static_cast<size_t>(end - p)));
        const char *stop = nl ? nl : end;
        lines.push_back({p, static_cast<uint32_t>(stop - p)});
        p = nl ? nl + 1 : end;
    }
    return lines;
}

namespace {

// Runs for a sort on up to `threads` threads: a power of two, at most 8, and only for
// inputs large enough to gain from it.
unsigned run_count(size_t n, unsigned threads) {
    unsigned runs = 1;
    while (runs * 2 <= threads && runs < 8 && n / (runs * 2) >= 20000) runs *= 2;
    return runs;
}

void side_by_side(unsigned count, const std::function<void(unsigned)> &work) {
    std::vector<std::thread> pool;
    for (unsigned i = 1; i < count; ++i) pool.emplace_back(work, i);
    work(0);
    for (std::thread &t : pool) t.join();
}

// A stable sort: large inputs are cut into runs, the runs are sorted side by side and
// merged pairwise, side by side again; a merge takes from the earlier run on ties, so
// the result stays stable.
template <typename T, typename Less>
void parallel_stable_sort(std::vector<T> &items, Less less, unsigned threads) {
    const size_t n = items.size();
    const unsigned runs = run_count(n, threads);
    const auto at = [&items](size_t i) { return items.begin() + static_cast<std::ptrdiff_t>(i); };
    if (runs == 1) {
        std::stable_sort(items.begin(), items.end(), less);
        return;
    }
    std::vector<size_t> bound(runs + 1);
    for (unsigned i = 0; i <= runs; ++i) bound[i] = n * i / runs;
    side_by_side(runs, [&](unsigned i) { std::stable_sort(at(bound[i]), at(bound[i + 1]), less); });
    std::vector<T> merged(n);
    for (unsigned width = 1; width < runs; width *= 2) {
        side_by_side(runs / (2 * width), [&](unsigned k) {
            const size_t lo = bound[2 * width * k], mid = bound[2 * width * k + width],
                         hi = bound[2 * width * (k + 1)];
            std::merge(at(lo), at(mid), at(mid), at(hi),
                       merged.begin() + static_cast<std::ptrdiff_t>(lo), less);
        });
        items.swap(merged);
    }
}

// Sorts whole lines by their sort keys: every line's key is built once (runs of lines
// side by side, each into a buffer of its own), and the references are sorted stably
// by the keys' bytes, which order as the comparison does.
void sort_lines_by_keys(std::vector<Line> &lines, const LineOrder &order, unsigned threads) {
    struct Keyed {
        const unsigned char *key;
        size_t length;
        Line line;
    };
    const size_t n = lines.size();
    const unsigned runs = run_count(n, threads);
    std::vector<std::string> keys(runs);
    std::vector<size_t> start(n + 1);
    side_by_side(runs, [&](unsigned r) {
        for (size_t i = n * r / runs, hi = n * (r + 1) / runs; i < hi; ++i) {
            start[i] = keys[r].size();
            order.text.append_key(keys[r], lines[i].text, lines[i].length);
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
    const bool reverse = order.reverse;
    parallel_stable_sort(
        keyed,
        [reverse](const Keyed &a, const Keyed &b) {
            int c = std::memcmp(a.key, b.key, std::min(a.length, b.length));
            if (c == 0) c = a.length < b.length ? -1 : a.length > b.length;
            return reverse ? c > 0 : c < 0;
        },
        threads);
    for (size_t i = 0; i < n; ++i) lines[i] = keyed[i].line;
}

} // namespace

void sort_lines(std::vector<Line> &lines, const LineOrder &order, unsigned threads) {
    // Keys are built from the lines' own bytes: text in another encoding is compared.
    if (order.by_keys && order.keys.empty() && !order.text.encoding) {
        sort_lines_by_keys(lines, order, threads);
        return;
    }
    parallel_stable_sort(
        lines, [&order](const Line &a, const Line &b) { return order.compare(a, b) < 0; }, threads);
}

bool write_lines(std::FILE *out, const std::vector<Line> &lines, const LineOrder &order,
                 bool unique, char separator) {
    const Line *last = nullptr;
    for (const Line &l : lines) {
        if (unique && last && order.compare(*last, l) == 0) continue;
        last = &l;
        if (std::fwrite(l.text, 1, l.length, out) != l.length || std::fputc(separator, out) == EOF)
            return false;
    }
    return true;
}

std::FILE *temporary_file() {
    const char *dir = std::getenv("TMPDIR");
    std::string path = std::string(dir && *dir ? dir : "/tmp") + "/velnls-sortXXXXXX";
    const int fd = mkstemp(path.data());
    if (fd < 0) return nullptr;
    unlink(path.c_str());
    std::FILE *f = fdopen(fd, "w+b");
    if (!f) close(fd);
    return f;
}

RunFiles::~RunFiles() {
    for (std::FILE *f : runs_) std::fclose(f);
}

bool RunFiles::add(std::vector<Line> &lines, const LineOrder &order, unsigned threads,
                   char separator) {
    std::FILE *f = temporary_file();
    if (!f) return false;
    runs_.push_back(f);
    sort_lines(lines, order, threads);
    return write_lines(f, lines, order, false, separator) && std::fflush(f) == 0;
}

namespace {

// One run being read during a merge: its current line.
struct Reader {
    std::FILE *file;
    char *line = nullptr;
    size_t room = 0;
    ssize_t length = -1;
    bool next(char separator) {
        length = getdelim(&line, &room, separator, file);
        if (length > 0 && line[length - 1] == separator) --length;
        return length >= 0;
    }
    Line current() const { return {line, static_cast<uint32_t>(length)}; }
};

// Merges runs into out; false with errno set on a failed read or write.
bool merge_into(std::vector<std::FILE *> &runs, std::FILE *out, const LineOrder &order,
                bool unique, char separator) {
    std::vector<Reader> readers(runs.size());
    const auto release = [&readers] {
        for (Reader &r : readers) std::free(r.line);
    };
    // The heap holds reader indexes; the top is the smallest line, the earliest run on ties.
    const auto after = [&](size_t a, size_t b) {
        const int r = order.compare(readers[a].current(), readers[b].current());
        return r > 0 || (r == 0 && a > b);
    };
    std::priority_queue<size_t, std::vector<size_t>, decltype(after)> heap(after);
    for (size_t i = 0; i < runs.size(); ++i) {
        readers[i].file = runs[i];
        std::rewind(runs[i]);
        if (readers[i].next(separator)) heap.push(i);
        if (std::ferror(runs[i])) return release(), false;
    }
    std::string last;
    bool have_last = false;
    while (!heap.empty()) {
        const size_t i = heap.top();
        heap.pop();
        const Line l = readers[i].current();
        const bool repeat =
            unique && have_last &&
            order.compare({last.data(), static_cast<uint32_t>(last.size())}, l) == 0;
        if (!repeat) {
            if (std::fwrite(l.text, 1, l.length, out) != l.length ||
                std::fputc(separator, out) == EOF)
                return release(), false;
            if (unique) last.assign(l.text, l.length), have_last = true;
        }
        if (readers[i].next(separator)) heap.push(i);
        if (std::ferror(readers[i].file)) return release(), false;
    }
    release();
    return true;
}

} // namespace

bool RunFiles::merge(std::FILE *out, const LineOrder &order, bool unique, char separator) {
    // Groups of fan_in consecutive runs become one run each, which keeps ties in input
    // order, until one group is left.
    while (runs_.size() > fan_in) {
        std::vector<std::FILE *> next;
        for (size_t i = 0; i < runs_.size(); i += fan_in) {
            std::vector<std::FILE *> group(runs_.begin() + static_cast<std::ptrdiff_t>(i),
                                           runs_.begin() + static_cast<std::ptrdiff_t>(
                                                               std::min(i + fan_in, runs_.size())));
            std::FILE *f = temporary_file();
            if (!f) return false;
            next.push_back(f);
            const bool ok = merge_into(group, f, order, false, separator) && std::fflush(f) == 0;
            for (std::FILE *g : group) std::fclose(g);
            for (size_t k = i; k < std::min(i + fan_in, runs_.size()); ++k) runs_[k] = nullptr;
            if (!ok) {
                runs_.erase(std::remove(runs_.begin(), runs_.end(), nullptr), runs_.end());
                runs_.insert(runs_.end(), next.begin(), next.end());
                return false;
            }
        }
        runs_ = next;
    }
    return merge_into(runs_, out, order, unique, separator);
}

} // namespace velnls
