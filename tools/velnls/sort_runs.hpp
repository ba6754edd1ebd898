// Sorting for velnls sort: lines sorted in memory on several threads, and inputs larger
// than the memory allowed (-S) sorted in runs kept in unlinked temporary files and merged.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "line_order.hpp"

namespace velnls {

// Splits text at separator; every line in text ends with one.
std::vector<Line> split_lines(const std::string &text, char separator);

// A stable sort of the line references on up to `threads` threads.
void sort_lines(std::vector<Line> &lines, const LineOrder &order, unsigned threads);

// Writes lines, each followed by separator; with unique, only the first of each run of
// lines that compare equal. Returns false when a write failed.
bool write_lines(std::FILE *out, const std::vector<Line> &lines, const LineOrder &order,
                 bool unique, char separator);

// The sorted runs written so far, each an unlinked temporary file open for reading.
class RunFiles {
public:
    ~RunFiles();
    // Sorts lines and writes them as a new run; false with errno set when that failed.
    bool add(std::vector<Line> &lines, const LineOrder &order, unsigned threads, char separator);
    bool empty() const { return runs_.empty(); }
    // Merges every run into out, stably (ties go to the earlier run). Merges at most
    // `fan_in` runs at a time, so memory stays bounded however many runs there are.
    // False with errno set when a read or write failed.
    bool merge(std::FILE *out, const LineOrder &order, bool unique, char separator);

private:
    std::vector<std::FILE *> runs_;
    static constexpr size_t fan_in = 16;
};

// An unlinked temporary file for reading and writing, in TMPDIR or /tmp; null with errno.
std::FILE *temporary_file();

} // namespace velnls
