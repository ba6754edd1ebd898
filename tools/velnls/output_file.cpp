/*
 * Routes a stdio stream through write_out to a descriptor, so that the errno of the first failed
 * write is kept. open chooses the descriptor, a temporary file beside the target or the path
 * itself; commit flushes, syncs, closes and renames in that order, and discard releases whatever
 * is left. The temporary path is also copied to static storage, where the signal handler can reach
 * it.
 */
#include "output_file.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace velnls {
namespace {

// The temporary file being written, removed if a signal ends the run first (one
// output file at a time per process). The handler uses only async-signal-safe calls.
char pending_path[PATH_MAX + 32];
volatile sig_atomic_t pending = 0;
constexpr int cleanup_signals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

// Restoring the default action and raising the signal again makes the process still end by that
// signal, which its parent can see.
extern "C" void remove_pending(int sig) {
    if (pending) ::unlink(pending_path);
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

void watch(const std::string &path) {
    if (path.size() >= sizeof pending_path) return;
    std::memcpy(pending_path, path.c_str(), path.size() + 1);
    // Set only once the path is copied, so the handler does not read a half-written name.
    pending = 1;
    for (int sig : cleanup_signals) {
        // A signal that was ignored at the start, as under nohup, stays ignored.
        struct sigaction old;
        if (::sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
        ::signal(sig, remove_pending);
    }
}

void unwatch() { pending = 0; }

} // namespace

ssize_t OutputFile::write_out(void *self, const char *data, size_t size) {
    OutputFile &f = *static_cast<OutputFile *>(self);
    // A write may be partial: if 4 of 10 bytes go out, the next call starts at data + 4 with 6
    // left.
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(f.fd_, data + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (!f.error_) f.error_ = n < 0 ? errno : EIO;
            return -1;
        }
        done += static_cast<size_t>(n);
    }
    return static_cast<ssize_t>(size);
}

bool OutputFile::open(const std::string &path, std::string &reason) {
    target_ = path;
    struct stat st;
    const bool exists = ::stat(path.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) {
        fd_ = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    } else {
        // A symbolic link keeps pointing at the file: the file it names is replaced.
        struct stat link;
        if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode) && exists) {
            if (char *real = ::realpath(path.c_str(), nullptr)) {
                target_ = real;
                std::free(real);
            }
        }
        std::string tmpl = target_ + ".velnls-XXXXXX";
        fd_ = ::mkostemp(&tmpl[0], O_CLOEXEC);
        if (fd_ >= 0) {
            temporary_ = tmpl;
            watch(temporary_);
            mode_t mode;
            if (exists) {
                mode = st.st_mode & 07777;
            } else {
                // The mask can be read only by setting it, so it is put back at once. A mask of
                // 022 gives a new file 0644, where mkostemp alone would leave 0600.
                const mode_t mask = ::umask(0);
                ::umask(mask);
                mode = 0666 & ~mask;
            }
            ::fchmod(fd_, mode);
        }
    }
    if (fd_ < 0) {
        reason = std::strerror(errno);
        return false;
    }
    // No close function is given, so fclose leaves fd_ open for the fsync and close in commit.
    cookie_io_functions_t io{};
    io.write = write_out;
    stream_ = fopencookie(this, "w", io);
    if (!stream_) {
        reason = std::strerror(errno);
        discard();
        return false;
    }
    std::setvbuf(stream_, nullptr, _IOFBF, 1 << 16);
    return true;
}

bool OutputFile::failed(std::string &reason) const {
    if (!error_ && !(stream_ && std::ferror(stream_))) return false;
    reason = std::strerror(error_ ? error_ : EIO);
    return true;
}

bool OutputFile::commit(std::string &reason) {
    bool ok = stream_ && std::fflush(stream_) == 0 && !std::ferror(stream_) && !error_;
    if (stream_ && std::fclose(stream_) != 0) ok = false;
    stream_ = nullptr;
    int error = error_ ? error_ : EIO;
    if (ok && !temporary_.empty() && ::fsync(fd_) != 0) {
        ok = false;
        error = errno;
    }
    if (::close(fd_) != 0 && ok) {
        ok = false;
        error = errno;
    }
    fd_ = -1;
    if (ok && !temporary_.empty()) {
        if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
            ok = false;
            error = errno;
        } else {
            // The temporary name is gone after the rename; clearing it keeps a later discard from
            // unlinking that path.
            unwatch();
            temporary_.clear();
        }
    }
    if (!ok) {
        reason = std::strerror(error);
        discard();
    }
    return ok;
}

// Each member is reset once released, so the destructor can call this again after a commit.
void OutputFile::discard() {
    if (stream_) std::fclose(stream_);
    stream_ = nullptr;
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    unwatch();
    temporary_.clear();
}

} // namespace velnls
