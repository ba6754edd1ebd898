// The text of operating-system failures: every OsStatus the frame produces,
// with and without an error number and a message file, into small rooms.
#include "message_support.hpp"

namespace {

using msgtest::TempDir;

// Each test starts with VORNEX_HOME naming the message files of the build. A test that needs other
// files, or none, sets the variable again in its own body.
class OsText : public msgtest::SettingsTest {
  protected:
    void SetUp() override {
        SettingsTest::SetUp();
        setenv("VORNEX_HOME", VELMNT23_MESSAGE_HOME, 1);
    }
    // Formats st into a buffer that is one byte larger than room and filled with '#', so room 0
    // still leaves a byte to inspect, which must stay untouched. For other rooms the returned
    // count must equal the length of the text, and the terminator takes one byte of the room.
    std::string text(const OsStatus &st, uint32_t room = 512) {
        std::vector<char> out(room + 1, '#');
        uint32_t n = slgems(&st, out.data(), room);
        if (room == 0) {
            EXPECT_EQ(out[0], '#');
            return {};
        }
        std::string s(out.data());
        EXPECT_EQ(n, s.size());
        EXPECT_LE(s.size(), room - 1);
        return s;
    }
};

// The failures the frame reports, produced by the frame itself.
std::vector<OsStatus> frame_failures(const std::string &dir) {
    std::vector<OsStatus> v;
    OsStatus st{};
    SlFile f = SLFILE_INVALID;
    slerop(&st, &f, (dir + "/missing").c_str());
    v.push_back(st); // 9204, 201
    slercr(&st, &f, (dir + "/no/such/dir").c_str());
    v.push_back(st); // 9206, 205
    // The status of this call is not collected; it only supplies the handle for the two reads
    // below.
    slercr(&st, &f, (dir + "/file").c_str());
    char buf[8];
    // The file holds fewer than the 8 bytes asked for, so the read ends early with 210; the
    // negative offset in the next read is reported as 203 instead.
    slerrd(&st, &f, 0, buf, nullptr, 8);
    v.push_back(st); // 9207, 210
    slerrd(&st, &f, -5, buf, nullptr, 8);
    v.push_back(st); // 9207, 203
    slercc(&st, &f);
    // The handle has already been through slercc, so closing this copy of it is what gives 202.
    SlFile closed = f;
    slercl(&st, &closed);
    v.push_back(st); // 9205, 202
    sltbev(&st, "NAME_OF_THIRTY_TWO_CHARACTERS_XY", 32, buf, 8, 0);
    v.push_back(st); // 21101, 9999
    // Four bytes cannot hold a file name built from "/d", "SOSD" and "US".
    slerbdf(&st, buf, 4, "/d", "SOSD", "US");
    v.push_back(st); // 9299, 999
    return v;
}

TEST_F(OsText, EveryFrameFailureHasAText) {
    TempDir dir;
    std::vector<OsStatus> failures = frame_failures(dir.path());
    // Read and write failures the file layer reports but a test cannot cause cheaply.
    failures.push_back({OS_READ_FAILED, 5, 204});
    failures.push_back({OS_WRITE_FAILED, 28, 208});
    failures.push_back({OS_WRITE_FAILED, 0, 211});
    failures.push_back({OS_WRITE_FAILED, 9, 203});
    failures.push_back({OS_NOT_FOUND, 0, 9999});
    for (const char *lang : {"AMERICAN_AMERICA.WE8ISO8859P1", "GERMAN_GERMANY.WE8ISO8859P1"}) {
        setenv("NLS_LANG", lang, 1);
        for (const OsStatus &st : failures) {
            ASSERT_NE(st.error_code, 0u);
            std::string s = text(st);
            char prefix[16];
            // Numbers are padded to five digits, so 201 becomes "OSD-00201: " and 9999 becomes
            // "OSD-09999: ".
            std::snprintf(prefix, sizeof prefix, "OSD-%05u: ", st.message_number);
            EXPECT_EQ(s.compare(0, std::strlen(prefix), prefix), 0) << s;
            // Both fallback templates contain "not found", so its absence shows that the text came
            // from a message file in this language.
            EXPECT_EQ(s.find("not found"), std::string::npos) << lang << ": " << s;
            std::string os = " (OS " + std::to_string(st.os_error) + ")";
            // The suffix must end the text. If the text were shorter than the suffix, the
            // subtraction would wrap and substr would throw.
            if (st.os_error)
                EXPECT_EQ(s.substr(s.size() - os.size()), os) << s;
            else
                EXPECT_EQ(s.find("(OS"), std::string::npos) << s;
        }
    }
}

TEST_F(OsText, KnownTextsInBothLanguages) {
    EXPECT_EQ(text({OS_OPEN_FAILED, 2, 201}), "OSD-00201: unable to open file (OS 2)");
    EXPECT_EQ(text({OS_OPEN_FAILED, 0, 201}), "OSD-00201: unable to open file");
    setenv("NLS_LANG", "GERMAN_GERMANY.WE8ISO8859P1", 1);
    // The literal is split after \xF6 because the following letters "ff" are hexadecimal digits
    // and would be read as part of the escape.
    EXPECT_EQ(text({OS_OPEN_FAILED, 2, 201}), "OSD-00201: Datei kann nicht ge\xF6"
                                              "ffnet werden (OS 2)");
    // Into US7ASCII the umlaut becomes its base letter.
    setenv("NLS_LANG", "GERMAN_GERMANY.US7ASCII", 1);
    EXPECT_EQ(text({OS_OPEN_FAILED, 2, 201}), "OSD-00201: Datei kann nicht geoffnet werden (OS 2)");
}

TEST_F(OsText, WithoutAMessageFileTheFallbackTextStandsInTheMiddle) {
    TempDir dir;
    setenv("VORNEX_HOME", dir.path().c_str(), 1);
    EXPECT_EQ(text({OS_OPEN_FAILED, 2, 201}), "OSD-00201: Message 201 not found; No message file "
                                              "for product=PELLAN71, facility=SOSD (OS 2)");
    EXPECT_EQ(
        text({OS_OPEN_FAILED, 0, 201}),
        "OSD-00201: Message 201 not found; No message file for product=PELLAN71, facility=SOSD");
    // A message the file lacks gives the second template, line end included.
    setenv("VORNEX_HOME", VELMNT23_MESSAGE_HOME, 1);
    EXPECT_EQ(text({0, 0, 12345}),
              "OSD-12345: Message 12345 not found;  product=PELLAN71; facility=SOSD\n");
}

TEST_F(OsText, RoomsAndTheLengthLimit) {
    OsStatus st{OS_OPEN_FAILED, 2, 201};
    text(st, 0);
    EXPECT_EQ(text(st, 1), "");
    // Four characters and the terminator fill a room of 5; the cut may fall inside the prefix.
    EXPECT_EQ(text(st, 5), "OSD-");
    EXPECT_EQ(text(st, 12), "OSD-00201: ");
    EXPECT_EQ(slgems(nullptr, nullptr, 10), 0u);
    // Message texts that leave 11, 10 and no characters of the 128 free.
    TempDir dir;
    dir.put("SOSDUS.MSB", msgtest::write_file({{1, 0, std::string(106, 'a')},
                                               {2, 0, std::string(107, 'b')},
                                               {3, 0, std::string(121, 'c')}}));
    setenv("PELLAN71", dir.path().c_str(), 1);
    EXPECT_EQ(text({1, 77, 1}), "OSD-00001: " + std::string(106, 'a') + " (OS 77)");
    // The prefix takes 11 characters, so 107 more leave 10 of the 128. The suffix " (OS 77)" has
    // only 8, yet it is dropped whole: it is added only while at least 11 characters are free, as
    // with the 106 above.
    EXPECT_EQ(text({1, 77, 2}), "OSD-00002: " + std::string(107, 'b'));
    // A longer text is itself cut at the limit: 128 - 11 = 117 characters remain of the 121.
    EXPECT_EQ(text({1, 77, 3}), "OSD-00003: " + std::string(117, 'c'));
    // Message numbers of more than five digits are printed whole.
    EXPECT_EQ(text({1, 0, 123456}).substr(0, 12), "OSD-123456: ");
}

} // namespace
