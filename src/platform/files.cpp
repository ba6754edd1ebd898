// Files as POSIX descriptors.
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "platform/platform.hpp"

namespace vel::platform {

int file_open(const char *name, bool create) noexcept {
    int flags = O_RDWR | O_CLOEXEC | (create ? O_CREAT | O_TRUNC : 0);
    int fd;
    do {
        fd = ::open(name, flags, 0666);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

int file_open_read(const char *name) noexcept {
    int fd;
    do {
        fd = ::open(name, O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

bool file_seek(int fd, int32_t offset) noexcept {
    errno = 0;
    off_t at = ::lseek(fd, static_cast<off_t>(offset), SEEK_SET);
    // Only the failure value together with an error number is a failure.
    return !(at == static_cast<off_t>(-1) && errno != 0);
}

template <typename Transfer, typename Buffer>
int64_t transfer_all(Transfer transfer, int fd, Buffer buffer, uint32_t count) noexcept {
    uint32_t done = 0;
    while (done < count) {
        ssize_t n = transfer(fd, buffer + done, count - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return done ? static_cast<int64_t>(done) : -1;
        }
        if (n == 0) break;
        done += static_cast<uint32_t>(n);
    }
    return done;
}

namespace {
std::atomic<uint64_t> reads{0};
}

uint64_t file_read_count() noexcept {
    return reads.load(std::memory_order_relaxed);
}

int64_t file_read(int fd, void *buffer, uint32_t count) noexcept {
    reads.fetch_add(1, std::memory_order_relaxed);
    return transfer_all(::read, fd, static_cast<char *>(buffer), count);
}

int64_t file_read_at(int fd, uint64_t offset, void *buffer, uint32_t count) noexcept {
    reads.fetch_add(1, std::memory_order_relaxed);
    auto *p = static_cast<char *>(buffer);
    uint32_t done = 0;
    while (done < count) {
        ssize_t n = ::pread(fd, p + done, count - done, static_cast<off_t>(offset + done));
        if (n < 0) {
            if (errno == EINTR) continue;
            return done ? static_cast<int64_t>(done) : -1;
        }
        if (n == 0) break;
        done += static_cast<uint32_t>(n);
    }
    return done;
}

int64_t file_write(int fd, const void *buffer, uint32_t count) noexcept {
    return transfer_all(::write, fd, static_cast<const char *>(buffer), count);
}

bool file_close(int fd) noexcept {
    return ::close(fd) == 0;
}

uint32_t last_error() noexcept {
    return static_cast<uint32_t>(errno);
}

void clear_last_error() noexcept {
    errno = 0;
}

} // namespace vel::platform
