// Faults injected through the platform layer: opens that fail, reads and writes that
// fail or come up short, files that shrink between reads, and work areas that cannot be
// allocated. Every case must end in the defined status, with nothing leaked (no
// descriptor left open; LeakSanitizer in the asan preset) and nothing written outside
// the caller's records.
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include "message/message_support.hpp"

namespace {

using msgtest::TempDir;
using vel::platform::Faults;

// Sets faults for one scope and removes them after it.
struct Inject {
    explicit Inject(const Faults &f) { vel::platform::set_faults(&f); }
    ~Inject() { vel::platform::set_faults(nullptr); }
};

Faults fault(uint32_t Faults::*field, uint32_t at, uint32_t short_bytes = 0) {
    Faults f;
    f.*field = at;
    f.short_bytes = short_bytes;
    return f;
}

Faults always(uint32_t Faults::*field, uint32_t short_bytes = 0) {
    Faults f = fault(field, 1, short_bytes);
    f.persist = true;
    return f;
}

// The descriptors open in this process.
size_t open_descriptors() {
    size_t n = 0;
    if (DIR *d = opendir("/proc/self/fd")) {
        while (readdir(d)) ++n;
        closedir(d);
    }
    return n;
}

constexpr uint8_t kGuard = 0xEE;

// The file services: which call meets the fault, and the status it must report.
struct FileCase {
    const char *what;
    Faults faults;
    int op; // 0 open, 1 create, 2 read 10 bytes at 4, 3 write 10 bytes at 4
    uint32_t code, message, os_error;
};

TEST(FileFaults, EveryFailureReportsItsStatusAndStaysInTheBuffer) {
    const FileCase cases[] = {
        {"open fails", fault(&Faults::open_fails, 1), 0, OS_OPEN_FAILED, 201, 5},
        {"create fails", fault(&Faults::open_fails, 1), 1, OS_CREATE_FAILED, 205, 5},
        {"read fails", fault(&Faults::read_fails, 1), 2, OS_READ_FAILED, 204, 5},
        {"short read", fault(&Faults::read_short, 1, 3), 2, OS_READ_FAILED, 210, 0},
        {"read of nothing", fault(&Faults::read_short, 1, 0), 2, OS_READ_FAILED, 210, 0},
        {"write fails", fault(&Faults::write_fails, 1), 3, OS_WRITE_FAILED, 208, 5},
        {"short write", fault(&Faults::write_short, 1, 7), 3, OS_WRITE_FAILED, 211, 0},
    };
    TempDir dir;
    const std::string path = dir.put("data.bin", std::string(64, 'd'));
    const size_t fds = open_descriptors();
    for (const FileCase &c : cases) {
        SCOPED_TRACE(c.what);
        OsStatus st{};
        SlFile f = SLFILE_INVALID;
        uint8_t buffer[32];
        std::memset(buffer, kGuard, sizeof buffer);
        {
            Inject in(c.faults);
            if (c.op == 1)
                slercr(&st, &f, (dir.path() + "/new.bin").c_str());
            else
                slerop(&st, &f, path.c_str());
            if (c.op >= 2) {
                ASSERT_EQ(st.error_code, 0u);
                void *where = nullptr;
                if (c.op == 2) slerrd(&st, &f, 4, buffer + 8, &where, 10);
                if (c.op == 3) slercw(&st, &f, 4, "0123456789", 10);
                if (c.op == 2) EXPECT_EQ(where, buffer + 8);
            }
        }
        EXPECT_EQ(st.error_code, c.code);
        EXPECT_EQ(st.message_number, c.message);
        EXPECT_EQ(st.os_error, c.os_error);
        for (size_t i = 0; i < sizeof buffer; ++i)
            if (i < 8 || i >= 18)
                ASSERT_EQ(buffer[i], kGuard) << "written outside the read at " << i;
        if (c.op <= 1) EXPECT_EQ(f, SLFILE_INVALID);
        if (f != SLFILE_INVALID) {
            OsStatus cl{};
            slercl(&cl, &f);
            EXPECT_EQ(cl.error_code, 0u);
        }
    }
    EXPECT_EQ(open_descriptors(), fds);
    // The short write's seven bytes landed, and nothing past them.
    EXPECT_EQ(veltest::slurp(path), std::string(4, 'd') + "0123456" + std::string(53, 'd'));
}

TEST(FileFaults, AFileThatShrinksBetweenReadsIsAShortRead) {
    TempDir dir;
    const std::string path = dir.put("data.bin", std::string(100, 'x'));
    OsStatus st{};
    SlFile f = SLFILE_INVALID;
    slerop(&st, &f, path.c_str());
    ASSERT_EQ(st.error_code, 0u);
    uint8_t buffer[60];
    std::memset(buffer, kGuard, sizeof buffer);
    slerrd(&st, &f, 0, buffer, nullptr, 50);
    EXPECT_EQ(st.error_code, 0u);
    ASSERT_EQ(truncate(path.c_str(), 60), 0);
    std::memset(buffer, kGuard, sizeof buffer);
    slerrd(&st, &f, 40, buffer, nullptr, 50);
    EXPECT_EQ(st.error_code, OS_READ_FAILED);
    EXPECT_EQ(st.message_number, 210u);
    for (size_t i = 0; i < 20; ++i) EXPECT_EQ(buffer[i], 'x');
    for (size_t i = 50; i < sizeof buffer; ++i) EXPECT_EQ(buffer[i], kGuard);
    // Past the end there is nothing at all.
    slerrd(&st, &f, 80, buffer, nullptr, 4);
    EXPECT_EQ(st.message_number, 210u);
    slercl(&st, &f);
    EXPECT_EQ(st.error_code, 0u);
}

// A message file of six messages, two a block, behind each fault.
class MessageFaults : public msgtest::SettingsTest {
  protected:
    void SetUp() override {
        msgtest::SettingsTest::SetUp();
        msgtest::Layout l;
        l.per_block = 2;
        path_ = dir_.put("F.MSB", msgtest::write_file(msgtest::numbered(6, 10, 10), l));
        fds_ = open_descriptors();
    }
    void TearDown() override {
        vel::platform::set_faults(nullptr);
        lmsrtrm(&h_);
        EXPECT_EQ(open_descriptors(), fds_) << "a descriptor was left open";
        msgtest::SettingsTest::TearDown();
    }
    void open() { lmsritp(&h_, "P", "F", nullptr, nullptr, &size_, path_.c_str()); }
    // Looks up number into a guarded 16-byte buffer: the text, and whether it was found.
    std::string lookup(uint32_t number) {
        char out[32];
        std::memset(out, kGuard, sizeof out);
        lmsrgbf(&h_, number, out + 8, 16);
        for (size_t i = 0; i < sizeof out; ++i)
            if (i < 8 || i >= 24) EXPECT_EQ(static_cast<uint8_t>(out[i]), kGuard) << i;
        EXPECT_EQ(out[8 + std::strlen(out + 8)], 0);
        return h_.text;
    }
    TempDir dir_;
    std::string path_;
    MsgHandle h_{};
    uint32_t size_ = 0;
    size_t fds_ = 0;
};

TEST_F(MessageFaults, OpenThatFailsOnceIsRetried) {
    {
        Inject in(fault(&Faults::open_fails, 1));
        open();
    }
    EXPECT_EQ(h_.state, LMSR_STATE_OPEN);
    EXPECT_EQ(lookup(10), "text of message 10");
}

TEST_F(MessageFaults, OpenThatFailsIsNoFile) {
    {
        Inject in(always(&Faults::open_fails));
        open();
    }
    EXPECT_EQ(h_.state, LMSR_STATE_NO_FILE);
    EXPECT_EQ(h_.result, LMSR_NO_FILE);
    EXPECT_EQ(size_, 0u);
    EXPECT_NE(lookup(10).find("No message file"), std::string::npos);
    EXPECT_EQ(h_.result, LMSR_FALLBACK);
}

TEST_F(MessageFaults, HeaderThatCannotBeReadIsNoFile) {
    for (const Faults &f : {always(&Faults::read_fails), always(&Faults::read_short, 100)}) {
        {
            Inject in(f);
            open();
        }
        EXPECT_EQ(h_.state, LMSR_STATE_NO_FILE);
        EXPECT_EQ(h_.result, LMSR_NO_FILE);
        EXPECT_NE(lookup(20).find("No message file"), std::string::npos);
        lmsrtrm(&h_);
    }
}

TEST_F(MessageFaults, BlockThatCannotBeReadGivesTheFallbackThenRecovers) {
    for (const Faults &f : {fault(&Faults::read_fails, 1), fault(&Faults::read_short, 1, 511),
                            fault(&Faults::read_fails, 2), fault(&Faults::read_short, 2, 0)}) {
        open();
        ASSERT_EQ(h_.state, LMSR_STATE_OPEN);
        {
            Inject in(f);
            lookup(30);
        }
        EXPECT_EQ(h_.result, LMSR_FALLBACK);
        EXPECT_EQ(h_.attribute, 0u);
        EXPECT_EQ(lookup(30), "text of message 30");
        EXPECT_EQ(h_.result, LMSR_FOUND);
        lmsrtrm(&h_);
    }
}

TEST_F(MessageFaults, FileThatShrinksAfterItsHeaderGivesTheFallback) {
    open();
    ASSERT_EQ(h_.state, LMSR_STATE_OPEN);
    ASSERT_EQ(truncate(path_.c_str(), 512 * 3 + 100), 0); // header, index, half a block
    lookup(10);
    EXPECT_EQ(h_.result, LMSR_FALLBACK);
    lookup(60);
    EXPECT_EQ(h_.result, LMSR_FALLBACK);
}

TEST_F(MessageFaults, PreloadThatFailsLeavesTheHandleWithoutCache) {
    open();
    std::vector<uint8_t> area(size_ + 16, kGuard);
    lmsrcin(area.data(), size_, 0);
    {
        Inject in(fault(&Faults::read_fails, 2));
        lmsrcbn(&h_, area.data(), 1);
    }
    EXPECT_EQ(h_.cache, nullptr);
    EXPECT_EQ(h_.state, LMSR_STATE_OPEN);
    for (size_t i = size_; i < area.size(); ++i) ASSERT_EQ(area[i], kGuard) << i;
    EXPECT_EQ(lookup(50), "text of message 50");
}

TEST_F(MessageFaults, CachedBlockReadThatFailsIsNotKept) {
    open();
    std::vector<uint8_t> area(size_ + 16, kGuard);
    lmsrcin(area.data(), size_, 0);
    lmsrcbn(&h_, area.data(), 0);
    ASSERT_NE(h_.cache, nullptr);
    {
        Inject in(fault(&Faults::read_fails, 1));
        lookup(40);
    }
    EXPECT_EQ(h_.result, LMSR_FALLBACK);
    EXPECT_EQ(lookup(40), "text of message 40");
    const uint64_t before = msgtest::reads();
    EXPECT_EQ(lookup(40), "text of message 40");
    EXPECT_EQ(msgtest::reads(), before) << "the good block is cached";
    for (size_t i = size_; i < area.size(); ++i) ASSERT_EQ(area[i], kGuard) << i;
    lmsrtrm(&h_); // the area must outlive the handle's use of it
}

TEST(AllocationFaults, WorkAreaThatCannotBeAllocatedIsANullArea) {
    std::vector<void *> seen;
    auto record = [](void *ctx, void *area) {
        static_cast<std::vector<void *> *>(ctx)->push_back(area);
        if (area) std::memset(area, 1, 64);
    };
    {
        Inject in(fault(&Faults::alloc_fails, 2));
        for (int i = 0; i < 3; ++i) smaacb(record, &seen, 64);
    }
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_NE(seen[0], nullptr);
    EXPECT_EQ(seen[1], nullptr);
    EXPECT_NE(seen[2], nullptr);
}

} // namespace

namespace {

// The printer's context and argument lists under every allocation they make: each
// failure is a null result (or -1 from the printing call), what was built before it is
// released (LeakSanitizer), and the caller's list and buffer stay as they were.
TEST(AllocationFaults, PrinterContextAndListsThatCannotBeAllocated) {
    {
        Inject in(fault(&Faults::alloc_fails, 1));
        EXPECT_EQ(lsfini(nullptr), nullptr);
    }
    LsfContext *ctx = lsfini(nullptr);
    ASSERT_NE(ctx, nullptr);
    // A list of two copied strings and a number makes four allocations: the copies,
    // then the list and its items.
    for (uint32_t at = 1; at <= 4; ++at) {
        SCOPED_TRACE("allocation " + std::to_string(at));
        Inject in(fault(&Faults::alloc_fails, at));
        EXPECT_EQ(lsfdl(ctx, LSF_STRING, "one", LSF_INT, 2, LSF_STRING, "three", 0), nullptr);
    }
    {
        // Printing from typed arguments builds its list without allocating.
        char buffer[40];
        std::memset(buffer, kGuard, sizeof buffer);
        Inject in(always(&Faults::alloc_fails));
        EXPECT_EQ(lsfp(ctx, buffer + 8, 24, "%s %d %s", LSF_STRING, "one", LSF_INT, 2, LSF_STRING,
                       "three", 0),
                  11);
        EXPECT_STREQ(buffer + 8, "one 2 three");
        for (size_t i = 0; i < sizeof buffer; ++i)
            if (i < 8 || i >= 32) ASSERT_EQ(static_cast<uint8_t>(buffer[i]), kGuard) << i;
    }
    LsfArgList *list = lsfdl(ctx, LSF_INT, 1, 0);
    ASSERT_NE(list, nullptr);
    for (uint32_t at = 1; at <= 2; ++at) {
        Inject in(fault(&Faults::alloc_fails, at));
        EXPECT_EQ(lsfdi(ctx, list, LSF_STRING, "first"), nullptr) << at;
    }
    char out[16];
    EXPECT_EQ(lsfpd(ctx, out, sizeof out, "%d", list), 1);
    EXPECT_STREQ(out, "1");
    EXPECT_EQ(lsfdrm(ctx, list), 0);
    lsfcln(ctx);
}

} // namespace

namespace {

TEST(AllocationFaults, SettingThatCannotBeAllocatedIsNoMemory) {
    unsetenv("VRX_FAULT_PROBE");
    OsStatus st{};
    {
        Inject in(fault(&Faults::alloc_fails, 1));
        EXPECT_EQ(sltbes(&st, "VRX_FAULT_PROBE", 15, "value", 5), 0);
    }
    EXPECT_EQ(st.error_code, OS_NO_MEMORY);
    EXPECT_EQ(std::getenv("VRX_FAULT_PROBE"), nullptr);
    EXPECT_EQ(sltbes(&st, "VRX_FAULT_PROBE", 15, "value", 5), 1);
    EXPECT_STREQ(std::getenv("VRX_FAULT_PROBE"), "value");
    unsetenv("VRX_FAULT_PROBE");
}

// Failures the platform itself reports, without the hook.
TEST(FileFaults, CloseOfADescriptorClosedBehindTheHandle) {
    TempDir dir;
    const std::string path = dir.put("data.bin", "abc");
    OsStatus st{};
    SlFile f = SLFILE_INVALID;
    slerop(&st, &f, path.c_str());
    ASSERT_EQ(st.error_code, 0u);
    ASSERT_EQ(close(f), 0);
    slercl(&st, &f);
    EXPECT_EQ(st.error_code, OS_CLOSE_FAILED);
    EXPECT_EQ(st.message_number, 202u);
    EXPECT_EQ(st.os_error, static_cast<uint32_t>(EBADF));
    EXPECT_EQ(f, SLFILE_INVALID);
}

TEST_F(MessageFaults, MessageFileThatIsADirectoryIsNoFile) {
    lmsritp(&h_, "P", "F", nullptr, nullptr, &size_, dir_.path().c_str());
    EXPECT_EQ(h_.state, LMSR_STATE_NO_FILE);
    EXPECT_EQ(size_, 0u);
    EXPECT_NE(lookup(10).find("No message file"), std::string::npos);
}

TEST_F(MessageFaults, DirectoryTooLongForAFileNameIsNoFile) {
    const std::string longdir = "/" + std::string(300, 'd');
    lmsrid(&h_, longdir.c_str(), "P", "F", nullptr, nullptr, &size_);
    EXPECT_EQ(h_.state, LMSR_STATE_NO_FILE);
    EXPECT_EQ(size_, 0u);
}

} // namespace
