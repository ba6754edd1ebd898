/*
 * Exercises the file calls on a real file in a temporary directory: create, open, positioned read
 * and write, and close, with the status record each one fills. A failure is reported as a pair,
 * where the error code tells which call failed and the message number tells how. A last test
 * covers the byte swap.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "velmnt23/frame.h"

namespace {

// Gives each test its own new directory and a path inside it; the file itself does not exist until
// a test creates it.
class Files : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so this must be a writable array.
        char dir[] = "/tmp/velfilesXXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        root = dir;
        path = root + "/data.bin";
    }
    void TearDown() override {
        // The file goes first because rmdir removes only an empty directory.
        unlink(path.c_str());
        rmdir(root.c_str());
    }
    std::string root, path;
    OsStatus st{};
};

void expect_status(const OsStatus &st, uint32_t code, uint32_t message) {
    EXPECT_EQ(st.error_code, code);
    EXPECT_EQ(st.message_number, message);
}

TEST_F(Files, CreateWriteReadClose) {
    SlFile f = SLFILE_INVALID;
    slercr(&st, &f, path.c_str());
    ASSERT_EQ(st.error_code, 0u);
    slercw(&st, &f, 0, "hello world", 11);
    EXPECT_EQ(st.error_code, 0u);
    // Overwrites "world" in place; the offset counts from the start of the file, so the file stays
    // 11 bytes long.
    slercw(&st, &f, 6, "WORLD", 5);
    slercc(&st, &f);
    EXPECT_EQ(st.error_code, 0u);
    // Closing also resets the caller's handle.
    EXPECT_EQ(f, SLFILE_INVALID);

    slerop(&st, &f, path.c_str());
    ASSERT_EQ(st.error_code, 0u);
    char buf[16] = {};
    void *where = nullptr;
    slerrd(&st, &f, 6, buf, &where, 5);
    EXPECT_EQ(st.error_code, 0u);
    EXPECT_EQ(where, buf);
    EXPECT_STREQ(buf, "WORLD");

    // Beyond the end of the file: a short read.
    slerrd(&st, &f, 8, buf, nullptr, 5);
    expect_status(st, 9207, 210);
    EXPECT_EQ(st.os_error, 0u);

    // A negative offset cannot be positioned.
    slerrd(&st, &f, -1, buf, nullptr, 1);
    expect_status(st, 9207, 203);
    EXPECT_EQ(st.os_error, static_cast<uint32_t>(EINVAL));
    slercw(&st, &f, -1, buf, 1);
    expect_status(st, 9208, 203);

    // A count of 0 stores the address and does nothing else.
    where = nullptr;
    // A stale code shows that the call clears the status. The offset of -1, which failed above, is
    // not even tried.
    st.error_code = 5;
    slerrd(&st, &f, -1, buf, &where, 0);
    EXPECT_EQ(st.error_code, 0u);
    EXPECT_EQ(where, buf);
    slercl(&st, &f);
    EXPECT_EQ(st.error_code, 0u);
}

TEST_F(Files, Failures) {
    // An arbitrary value, to show that a failed open overwrites the handle with SLFILE_INVALID.
    SlFile f = 12345;
    slerop(&st, &f, (root + "/missing").c_str());
    expect_status(st, 9204, 201);
    EXPECT_EQ(st.os_error, static_cast<uint32_t>(ENOENT));
    EXPECT_EQ(f, SLFILE_INVALID);

    slercr(&st, &f, (root + "/no/such/dir").c_str());
    expect_status(st, 9206, 205);
    EXPECT_EQ(f, SLFILE_INVALID);

    char buf[4];
    // Uses the invalid handle left by the failed create.
    slerrd(&st, &f, 0, buf, nullptr, 4);
    expect_status(st, 9207, 203);
    slercl(&st, &f);
    expect_status(st, 9205, 202);
    slerop(&st, nullptr, path.c_str());
    expect_status(st, 9204, 201);
    slerop(&st, &f, nullptr);
    expect_status(st, 9204, 201);

    // Writing into a file opened read-only fails in the write itself.
    slercr(&st, &f, path.c_str());
    slercc(&st, &f);
    chmod(path.c_str(), 0444);
    // Root passes the permission check, so the refusal is expected only for other users. For them
    // slerop fails on a file without write permission.
    if (geteuid() != 0) {
        slerop(&st, &f, path.c_str());
        expect_status(st, 9204, 201);
    }
}

TEST(Swap, ExchangesBytes) {
    char a[] = "abc", b[] = "xyz";
    slswap(a, b, 3);
    EXPECT_STREQ(a, "xyz");
    EXPECT_STREQ(b, "abc");
    slswap(a, b, 0);
    EXPECT_STREQ(a, "xyz");
    // Passes if the call returns with a null pointer and a count of 3.
    slswap(nullptr, b, 3);
}

} // namespace
