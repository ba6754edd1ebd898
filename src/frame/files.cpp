// The file layer: open, create, read and write at an offset, close, and the
// byte exchange, reporting through the OsStatus record.
#include <cerrno>

#include "frame/status.hpp"
#include "platform/platform.hpp"

namespace vel {
namespace {

void fail(OsStatus *status, Os code, uint32_t message, uint32_t os_error) noexcept {
    set_os_status(status, OsFailure{code, os_error, message});
}

void open_file(OsStatus *status, SlFile *file, const char *name, bool create) noexcept {
    Os code = create ? Os::create_failed : Os::open_failed;
    uint32_t message = create ? osmsg::create : osmsg::open;
    if (!file) return fail(status, code, message, EINVAL);
    *file = SLFILE_INVALID;
    if (!name) return fail(status, code, message, EINVAL);
    int fd = platform::file_open(name, create);
    if (fd < 0) return fail(status, code, message, platform::last_error());
    *file = fd;
}

// Positions, then moves count bytes; a short transfer is a failure with the
// error number of that moment, which may be 0.
template <typename Transfer>
void transfer(OsStatus *status, SlFile *file, int32_t offset, uint32_t count, Os code,
              uint32_t failed_message, uint32_t short_message, Transfer move) noexcept {
    if (!file || *file < 0) return fail(status, code, osmsg::position, EBADF);
    if (!platform::file_seek(*file, offset))
        return fail(status, code, osmsg::position, platform::last_error());
    platform::clear_last_error();
    int64_t moved = move(*file);
    if (moved < 0) return fail(status, code, failed_message, platform::last_error());
    if (static_cast<uint64_t>(moved) < count)
        return fail(status, code, short_message, platform::last_error());
}

void close_file(OsStatus *status, SlFile *file) noexcept {
    if (!file || *file < 0) return fail(status, Os::close_failed, osmsg::close, EBADF);
    bool ok = platform::file_close(*file);
    *file = SLFILE_INVALID;
    if (!ok) fail(status, Os::close_failed, osmsg::close, platform::last_error());
}

} // namespace
} // namespace vel

// Open an existing file for reading and writing.
extern "C" void slerop(OsStatus *status, SlFile *file, const char *name) noexcept {
    vel::clear_os_status(status);
    vel::open_file(status, file, name, false);
}

// Create a file for reading and writing, replacing an existing one.
extern "C" void slercr(OsStatus *status, SlFile *file, const char *name) noexcept {
    vel::clear_os_status(status);
    vel::open_file(status, file, name, true);
}

// Read count bytes at an offset.
extern "C" void slerrd(OsStatus *status, SlFile *file, int32_t offset, void *buffer, void **result,
                       uint32_t count) noexcept {
    using namespace vel;
    clear_os_status(status);
    if (result) *result = buffer;
    if (count == 0) return;
    if (!buffer) return fail(status, Os::read_failed, osmsg::read, EINVAL);
    transfer(status, file, offset, count, Os::read_failed, osmsg::read, osmsg::short_read,
             [&](int fd) { return platform::file_read(fd, buffer, count); });
}

// Write count bytes at an offset.
extern "C" void slercw(OsStatus *status, SlFile *file, int32_t offset, const void *buffer,
                       uint32_t count) noexcept {
    using namespace vel;
    clear_os_status(status);
    if (count == 0) return;
    if (!buffer) return fail(status, Os::write_failed, osmsg::write, EINVAL);
    transfer(status, file, offset, count, Os::write_failed, osmsg::write, osmsg::short_write,
             [&](int fd) { return platform::file_write(fd, buffer, count); });
}

// Close a file opened with slerop.
extern "C" void slercl(OsStatus *status, SlFile *file) noexcept {
    vel::clear_os_status(status);
    vel::close_file(status, file);
}

// Close a file created with slercr.
extern "C" void slercc(OsStatus *status, SlFile *file) noexcept {
    vel::clear_os_status(status);
    vel::close_file(status, file);
}

// Exchange the contents of two byte areas.
extern "C" void slswap(void *a, void *b, uint32_t count) noexcept {
    if (!a || !b) return;
    auto *x = static_cast<unsigned char *>(a);
    auto *y = static_cast<unsigned char *>(b);
    for (uint32_t i = 0; i < count; ++i) {
        unsigned char t = x[i];
        x[i] = y[i];
        y[i] = t;
    }
}
