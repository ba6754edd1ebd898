// Files as POSIX descriptors.
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>

#include "platform/platform.hpp"

namespace vel::platform {

namespace {

// The injected faults and the calls counted since they were set.
struct FaultState {
    Faults faults;
    uint32_t opens = 0, reads = 0, writes = 0, allocs = 0;
};
FaultState fault_state;
std::atomic<bool> faults_on{false};

enum class Fault { none, fail, short_transfer };

Fault next_fault(uint32_t &calls, uint32_t fail_at, uint32_t short_at) noexcept {
    // While the switch is off nothing is counted and errno is left alone, so ordinary calls never
    // write the plain counters.
    if (!faults_on.load(std::memory_order_relaxed)) return Fault::none;
    ++calls;
    const bool persist = fault_state.faults.persist;
    // With at = 3, call 3 alone meets the fault; with persist calls 3, 4, 5 and on do. The test
    // for 0 matters because every count is above 0, so persist would otherwise fire on an unset
    // trigger.
    auto meets = [&](uint32_t at) { return at != 0 && (calls == at || (persist && calls > at)); };
    // Failure is tested before shortness, so a call that meets both triggers fails.
    if (meets(fail_at)) {
        errno = fault_state.faults.error;
        return Fault::fail;
    }
    return meets(short_at) ? Fault::short_transfer : Fault::none;
}

uint32_t short_count(Fault f, uint32_t count) noexcept {
    // With a limit of 10, a count of 100 becomes 10 and a count of 4 stays 4. A limit of 0 keeps
    // the transfer loop from running, so the call returns 0 as at the end of a file.
    const uint32_t limit = fault_state.faults.short_bytes;
    return f == Fault::short_transfer && count > limit ? limit : count;
}

} // namespace

void set_faults(const Faults *faults) noexcept {
    // A fresh state puts the counters back to 0, so trigger numbers start again at 1.
    fault_state = FaultState{};
    if (faults) fault_state.faults = *faults;
    faults_on.store(faults != nullptr, std::memory_order_relaxed);
}

void *area_allocate(size_t size) noexcept {
    if (next_fault(fault_state.allocs, fault_state.faults.alloc_fails, 0) == Fault::fail)
        return nullptr;
    return std::malloc(size);
}

int file_open(const char *name, bool create) noexcept {
    if (next_fault(fault_state.opens, fault_state.faults.open_fails, 0) == Fault::fail) return -1;
    // Creating empties a file that already exists; without create the file must be there.
    int flags = O_RDWR | O_CLOEXEC | (create ? O_CREAT | O_TRUNC : 0);
    int fd;
    // A signal can interrupt the open before it completes; that is no failure of the file, so the
    // call is repeated.
    do {
        fd = ::open(name, flags, 0666);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

int file_open_read(const char *name) noexcept {
    if (next_fault(fault_state.opens, fault_state.faults.open_fails, 0) == Fault::fail) return -1;
    int fd;
    do {
        fd = ::open(name, O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

bool file_seek(int fd, int32_t offset) noexcept {
    // A successful lseek leaves errno as it was, so an older error must be cleared before the test
    // below.
    errno = 0;
    off_t at = ::lseek(fd, static_cast<off_t>(offset), SEEK_SET);
    // Only the failure value together with an error number is a failure.
    return !(at == static_cast<off_t>(-1) && errno != 0);
}

// Repeats the call because one read or write may move fewer bytes than asked: 60 of 100, then the
// other 40. An error after the first 60 returns 60; -1 means that nothing moved.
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
// Kept apart from fault_state.reads, which set_faults resets. It rises once per call, before the
// fault check, so injected failures count too.
std::atomic<uint64_t> reads{0};
}

uint64_t file_read_count() noexcept {
    return reads.load(std::memory_order_relaxed);
}

int64_t file_read(int fd, void *buffer, uint32_t count) noexcept {
    reads.fetch_add(1, std::memory_order_relaxed);
    const Fault f =
        next_fault(fault_state.reads, fault_state.faults.read_fails, fault_state.faults.read_short);
    if (f == Fault::fail) return -1;
    return transfer_all(::read, fd, static_cast<char *>(buffer), short_count(f, count));
}

int64_t file_read_at(int fd, uint64_t offset, void *buffer, uint32_t count) noexcept {
    reads.fetch_add(1, std::memory_order_relaxed);
    const Fault f =
        next_fault(fault_state.reads, fault_state.faults.read_fails, fault_state.faults.read_short);
    if (f == Fault::fail) return -1;
    count = short_count(f, count);
    auto *p = static_cast<char *>(buffer);
    uint32_t done = 0;
    while (done < count) {
        // pread leaves the file position alone, so each round adds what is done: offset 4096 with
        // 100 bytes read continues at 4196.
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
    const Fault f = next_fault(fault_state.writes, fault_state.faults.write_fails,
                               fault_state.faults.write_short);
    if (f == Fault::fail) return -1;
    return transfer_all(::write, fd, static_cast<const char *>(buffer), short_count(f, count));
}

bool file_close(int fd) noexcept {
    return ::close(fd) == 0;
}

uint32_t last_error() noexcept {
    // Read it right after the failed call, since a later library call may overwrite errno.
    return static_cast<uint32_t>(errno);
}

void clear_last_error() noexcept {
    errno = 0;
}

} // namespace vel::platform
