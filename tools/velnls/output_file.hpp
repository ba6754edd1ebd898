// An output file written whole or not at all: the text goes to a temporary file
// in the same directory, which replaces the file only when every write, the
// flush, the sync and the close succeeded. A path that names something other
// than a regular file (a device such as /dev/full, a pipe) is written directly.
// A run ended by SIGINT, SIGTERM, SIGHUP or SIGPIPE removes its temporary file.
#pragma once

#include <cstdio>
#include <string>

namespace velnls {

class OutputFile {
  public:
    OutputFile() = default;
    OutputFile(const OutputFile &) = delete;
    OutputFile &operator=(const OutputFile &) = delete;
    ~OutputFile() { discard(); }

    // Opens the output for path; false with the reason (strerror) when it cannot.
    bool open(const std::string &path, std::string &reason);
    std::FILE *stream() const { return stream_; }
    // True when a write has failed so far; reason receives why.
    bool failed(std::string &reason) const;
    // Finishes the file and puts it in place; false with the reason when any
    // write failed or it cannot be put in place (the old file is then kept).
    bool commit(std::string &reason);
    // Drops what was written: the temporary file is removed, the old file kept.
    void discard();

  private:
    static ssize_t write_out(void *self, const char *data, size_t size);
    std::FILE *stream_ = nullptr;
    int fd_ = -1;
    int error_ = 0;        // errno of the first failed write
    std::string target_;   // the file the text is for
    std::string temporary_; // empty when writing the target directly
};

} // namespace velnls
