// velnls convert as a user of the neighbouring converters types it: the option
// forms, charset aliases, the report of replaced characters with -c and
// --strict, -o written whole or not at all, and failed writes.
#include <dirent.h>
#include <sys/stat.h>

#include "velnls_run.hpp"

using veltest::quote;
using veltest::slurp;
using veltest::velnls;

namespace {

// A scratch directory with files, and velnls run in it through the shell.
class ConvertFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/velnlsconvXXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override { std::system(("rm -rf " + quote(dir_)).c_str()); }

    std::string path(const std::string &name) const { return dir_ + "/" + name; }
    void write(const std::string &name, const std::string &text) const {
        std::ofstream(path(name), std::ios::binary) << text;
    }
    // The names in the directory, sorted.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        if (DIR *d = opendir(dir_.c_str())) {
            while (dirent *e = readdir(d))
                if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                    out.push_back(e->d_name);
            closedir(d);
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    // Runs `prefix velnls args` in the directory, standard input from the file
    // stdin_from there; stdout and stderr captured unless stdout_to redirects it.
    veltest::Run sh(const std::vector<std::string> &args, const std::string &prefix = "",
                    const std::string &stdout_to = "",
                    const std::string &stdin_from = "/dev/null") const {
        std::string cmd = "cd " + quote(dir_) + " && " + prefix + " " + quote(VELNLS_PATH);
        for (const std::string &a : args) cmd += " " + quote(a);
        const std::string out = dir_ + ".out", err = dir_ + ".err";
        cmd += " <" + quote(stdin_from) + " >" + (stdout_to.empty() ? quote(out) : stdout_to) + " 2>" + quote(err);
        veltest::Run r;
        const int rc = std::system(("sh -c " + quote(cmd)).c_str());
        r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
        r.out = slurp(out);
        r.err = slurp(err);
        std::remove(out.c_str());
        std::remove(err.c_str());
        return r;
    }
    std::string dir_;
};

// Latin-1 text with an e acute and a y diaeresis (no equivalent in ASCII: the
// close letters), a C1 control (no character) and a question mark of its own.
const std::string latin1_text = "a\xE9"
                                "b\xFF\x80"
                                "c?";

TEST(VelnlsConvertOptions, EveryFormOfTheOptionsAndNamesGivesTheSameResult) {
    const std::vector<std::vector<std::string>> forms = {
        {"-f", "WE8ISO8859P1", "-t", "WE8EBCDIC37"},
        {"-fWE8ISO8859P1", "-tWE8EBCDIC37"},
        {"--from-code=WE8ISO8859P1", "--to-code=WE8EBCDIC37"},
        {"--from-code", "WE8ISO8859P1", "--to-code", "WE8EBCDIC37"},
        {"-f", "we8iso8859p1", "-t", "We8Ebcdic37"},
        {"-f", "ISO-8859-1", "-t", "IBM037"},
        {"-f", "latin1", "-t", "ibm-037"},
        {"-f", "L1", "-t", "cp037"},
        {"-t", "EBCDIC-CP-US", "-f", "iso8859-1"},
        {"-f", "ISO-8859-1", "-t", "IBM037", "--", "-"},
    };
    const std::string text = "Gr\xFC\xDF"
                             "e, 1 \xA3\n";
    const auto want = velnls({"convert", "-f", "WE8ISO8859P1", "-t", "WE8EBCDIC37"}, text);
    ASSERT_EQ(want.status, 0);
    ASSERT_EQ(want.out.size(), text.size());
    for (const auto &form : forms) {
        std::vector<std::string> args = {"convert"};
        args.insert(args.end(), form.begin(), form.end());
        const auto r = velnls(args, text);
        EXPECT_EQ(r.status, 0) << form[0] << " " << form[1] << ": " << r.err;
        EXPECT_EQ(r.out, want.out) << form[0] << " " << form[1];
        EXPECT_EQ(r.err, "") << form[0] << " " << form[1];
    }
    // UTF-8 through each form.
    const std::string utf8 = "Gr\xC3\xBC\xC3\x9F"
                             "e, 1 \xC2\xA3\n";
    for (const auto &form : std::vector<std::vector<std::string>>{
             {"-f", "UTF-8", "-t", "latin1"},
             {"-futf8", "-tISO-8859-1"},
             {"--from-code=Utf-8", "--to-code", "WE8ISO8859P1"}}) {
        std::vector<std::string> args = {"convert"};
        args.insert(args.end(), form.begin(), form.end());
        EXPECT_EQ(velnls(args, utf8).out, text) << form[0];
    }
    // The published names of the multibyte charsets.
    const std::string sjis = "A\x93\xFA\x96\x7B";
    const auto euc = velnls({"convert", "-f", "JA16SJIS", "-t", "JA16EUC"}, sjis);
    for (const char *from : {"SHIFT_JIS", "sjis", "Shift_JIS"})
        for (const char *to : {"EUC-JP", "euc_jp", "eucjp"}) {
            const auto r = velnls({"convert", "-f", from, "-t", to}, sjis);
            EXPECT_EQ(r.out, euc.out) << from << " " << to << r.err;
        }
}

TEST(VelnlsConvertOptions, ListShowsEachCharsetWithItsAliases) {
    const auto r = velnls({"convert", "--list"});
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.out, velnls({"convert", "-l"}).out);
    const auto has_line_with = [&](const std::string &start, const std::string &alias) {
        for (const std::string &line : veltest::lines(r.out))
            if (line.rfind(start + " ", 0) == 0)
                return (" " + line + " ").find(" " + alias + " ") != std::string::npos;
        return false;
    };
    EXPECT_TRUE(has_line_with("WE8ISO8859P1", "ISO-8859-1"));
    EXPECT_TRUE(has_line_with("JA16SJIS", "SHIFT_JIS"));
    EXPECT_TRUE(has_line_with("WE8EBCDIC37", "IBM037"));
    // A multibyte codec is no alias of ASCII, though its single bytes decode as ASCII.
    EXPECT_FALSE(has_line_with("US7ASCII", "GBK"));
    EXPECT_EQ(velnls({"convert", "-f", "GBK", "-t", "US7ASCII"}, "a").status, 2);
}

TEST(VelnlsConvertOptions, UsageErrors) {
    const struct {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"-f", "KLINGON", "-t", "US7ASCII"},
         "velnls: convert: unknown charset 'KLINGON' (try velnls convert -l; nearest: BIG-5, "
         "BIG5, CHINESE)\n"},
        {{"-f", "US7ASCII", "--to-code=latin-one"},
         "velnls: convert: unknown charset 'latin-one' (try velnls convert -l; nearest: LATIN, "
         "LATIN1, LATIN2)\n"},
        {{"-f", "utf-16", "-t", "US7ASCII"},
         "velnls: convert: unknown charset 'utf-16' (try velnls convert -l; nearest: UTF-8, "
         "CP916, IBM916)\n"},
        {{"-f", "US7ASCII", "-t"}, "velnls: convert: -t needs a character set name\n"},
        {{"-f", "US7ASCII", "-t", "US7ASCII", "-o"}, "velnls: convert: -o needs a file name\n"},
        {{"-f", "US7ASCII"}, "velnls: convert: needs -f FROM and -t TO (try velnls convert --help)\n"},
        {{"-f", "US7ASCII", "-t", "US7ASCII", "-x"}, "velnls: convert: unknown option '-x'\n"},
        {{"-f", "US7ASCII", "-t", "US7ASCII", "-c", "--strict"},
         "velnls: convert: -c and --strict cannot be used together\n"},
    };
    for (const auto &c : cases) {
        std::vector<std::string> args = {"convert"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto r = velnls(args, "a");
        EXPECT_EQ(r.status, 2) << c.err;
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out, "");
    }
}

TEST(VelnlsConvertOptions, ReplacedCharactersAreReportedLeftOutOrAStop) {
    const struct {
        const char *from, *to;
        std::string in;
        std::string replaced, omitted, strict; // outputs
        std::string counted;                   // "N characters ..., the first at byte K"
        unsigned first;
    } cases[] = {
        // Close letters and the replacement byte; the text's own "?" is no replacement.
        {"WE8ISO8859P1", "US7ASCII", latin1_text, "aeby?c?", "abc?", "a",
         "3 characters %s, the first at byte 1", 1},
        // Into JA16EUC: 0xEAA4 has no equivalent, 0x80 is no character; the
        // full-width question mark 0x8148 becomes 0xA1A9 as its equivalent.
        {"JA16SJIS", "JA16EUC", "A\x88\x9F\xEA\xA4"
                                "B\x80"
                                "C\x81\x48",
         "A\xB0\xA1\xA1\xA9"
         "B\xA1\xA9"
         "C\xA1\xA9",
         "A\xB0\xA1"
         "BC\xA1\xA9",
         "A\xB0\xA1", "2 characters %s, the first at byte 3", 3},
        // A character met again after it was found replaced is found again.
        {"JA16SJIS", "JA16EUC", "A\xEA\xA4"
                                "B\xEA\xA4",
         "A\xA1\xA9"
         "B\xA1\xA9",
         "AB", "A", "2 characters %s, the first at byte 1", 1},
        // A stateful source: the unmapped double-byte 0x7F7F, inside a shifted run.
        {"JA16DBCS", "JA16SJIS", "\xC1\x0E\x45\x62\x7F\x7F\x42\x6F\x0F\xC2",
         "A\x93\xFA\x81\x48\x81\x48"
         "B",
         "A\x93\xFA\x81\x48"
         "B",
         "A\x93\xFA", "1 character %s, the first at byte 4", 4},
        // A stateful target: the run left open by a strict stop is closed.
        {"JA16SJIS", "JA16DBCS", "A\x88\x9F\x80\x88\x9F",
         "\xC1\x0E\x48\x67\x0F\x6F\x0E\x48\x67\x0F", "\xC1\x0E\x48\x67\x48\x67\x0F",
         "\xC1\x0E\x48\x67\x0F", "1 character %s, the first at byte 3", 3},
        // A zero byte ends the character its lead byte began (as the cursor
        // steps it): the lead byte alone is invalid, the zero byte kept.
        {"JA16SJIS", "JA16EUC", std::string("A\x88\x00\x88\x9F\xEA\xA4", 7),
         "A\xAF\xE1\xB0\xA1\xA1\xA9", std::string("A\x00\xB0\xA1", 4), "A",
         "2 characters %s, the first at byte 1", 1},
        // Into UTF-8, through the same options and report.
        {"JA16SJIS", "UTF-8", "A\x80\x88\x9F", "A\xEF\xBF\xBD\xE4\xBA\x9C", "A\xE4\xBA\x9C", "A",
         "1 character %s, the first at byte 1", 1},
        // From UTF-8: an e acute (a close letter), a kanji, an invalid byte.
        {"UTF-8", "US7ASCII", "ab\xC3\xA9\xE6\x97\xA5"
                              "c\xFF",
         "abe?c?", "abc", "ab", "3 characters %s, the first at byte 2", 2},
    };
    for (const auto &c : cases) {
        char want[128];
        const auto r = velnls({"convert", "-f", c.from, "-t", c.to}, c.in);
        EXPECT_EQ(r.status, 0) << c.from << " to " << c.to;
        EXPECT_EQ(r.out, c.replaced) << c.from << " to " << c.to;
        std::snprintf(want, sizeof want, c.counted.c_str(), "replaced");
        EXPECT_EQ(r.err, "velnls: convert: " + std::string(want) + "\n");

        const auto omit = velnls({"convert", "-c", "-f", c.from, "-t", c.to}, c.in);
        EXPECT_EQ(omit.status, 0) << c.from << " to " << c.to;
        EXPECT_EQ(omit.out, c.omitted) << c.from << " to " << c.to;
        std::snprintf(want, sizeof want, c.counted.c_str(), "left out");
        EXPECT_EQ(omit.err, "velnls: convert: " + std::string(want) + "\n");

        const auto strict = velnls({"convert", "--strict", "-f", c.from, "-t", c.to}, c.in);
        EXPECT_EQ(strict.status, 1) << c.from << " to " << c.to;
        EXPECT_EQ(strict.out, c.strict) << c.from << " to " << c.to;
        EXPECT_EQ(strict.err, "velnls: convert: standard input: no equivalent or invalid input "
                              "at byte " +
                                  std::to_string(c.first) + "\n");

        // The same results from blocks of every size up to the whole text.
        for (size_t block = 1; block <= c.in.size(); ++block) {
            const std::string env = "VELNLS_CONVERT_BLOCK=" + std::to_string(block);
            for (const char *mode : {"", "-c", "--strict"}) {
                std::vector<std::string> args = {"convert", "-f", c.from, "-t", c.to};
                if (*mode) args.push_back(mode);
                const auto whole = velnls(args, c.in);
                const auto cut = velnls(args, c.in, env);
                EXPECT_EQ(cut.out, whole.out) << c.from << " " << mode << " block " << block;
                EXPECT_EQ(cut.err, whole.err) << c.from << " " << mode << " block " << block;
            }
        }
    }
    // Nothing replaced, nothing said; the offset of the first counts across block ends.
    EXPECT_EQ(velnls({"convert", "-f", "JA16SJIS", "-t", "JA16EUC"}, "A\x81\x48?").err, "");
    const auto far =
        velnls({"convert", "-f", "WE8ISO8859P1", "-t", "US7ASCII"}, std::string(70000, 'x') + "\x80");
    EXPECT_EQ(far.err, "velnls: convert: 1 character replaced, the first at byte 70000\n");
}

TEST(VelnlsConvertOptions, IncompleteLastCharacterIsInvalidInput) {
    const std::string in = "A\x88\x9F\x88";
    const auto omit = velnls({"convert", "-c", "-f", "JA16SJIS", "-t", "JA16EUC"}, in);
    EXPECT_EQ(omit.status, 0);
    EXPECT_EQ(omit.out, "A\xB0\xA1");
    EXPECT_EQ(omit.err, "velnls: convert: 1 character left out, the first at byte 3\n");
    const auto strict = velnls({"convert", "--strict", "-f", "JA16SJIS", "-t", "JA16EUC"}, in);
    EXPECT_EQ(strict.status, 1);
    EXPECT_EQ(strict.out, "A\xB0\xA1");
    EXPECT_EQ(strict.err,
              "velnls: convert: standard input: no equivalent or invalid input at byte 3\n");
}

TEST_F(ConvertFiles, SeveralInputsStandardInputAndDashNames) {
    write("a", "\xE9");
    write("-b", "\xE8\x80");
    write("z", "z\xFC");
    const auto r = sh({"convert", "-f", "latin1", "-t", "ascii", "a", "--", "-b", "-"}, "", "",
                      path("z"));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "ee?zu");
    EXPECT_EQ(r.err, "velnls: convert: a: 1 character replaced, the first at byte 0\n"
                     "velnls: convert: -b: 2 characters replaced, the first at byte 0\n"
                     "velnls: convert: standard input: 1 character replaced, the first at byte 1\n");
    const auto missing = sh({"convert", "-f", "latin1", "-t", "ascii", "nosuch", "a"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.out, "e");
    EXPECT_EQ(missing.err, "velnls: convert: cannot open 'nosuch': No such file or directory\n"
                           "velnls: convert: a: 1 character replaced, the first at byte 0\n");
    for (const char *from : {"latin1", "UTF-8"}) {
        const auto dir = sh({"convert", "-f", from, "-t", "ascii", "."});
        EXPECT_EQ(dir.status, 1);
        EXPECT_EQ(dir.err, "velnls: convert: cannot read '.': Is a directory\n");
    }
}

TEST_F(ConvertFiles, OutputFileIsWrittenWholeOrNotAtAll) {
    write("in", "Gr\xFC\xDF"
                "e\n");
    const std::vector<std::string> to_ebcdic = {"convert", "-f", "latin1", "-t", "IBM037"};
    auto args = to_ebcdic;
    args.insert(args.end(), {"-o", "out", "in"});
    auto r = sh(args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    const std::string ebcdic = velnls(to_ebcdic, slurp(path("in"))).out;
    EXPECT_EQ(slurp(path("out")), ebcdic);
    // A new file gets the usual mode, not the private one of a temporary file.
    struct stat st;
    ASSERT_EQ(stat(path("out").c_str(), &st), 0);
    const mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);

    // The output may be an input; the other forms of -o.
    args = {"convert", "-fIBM037", "-tlatin1", "-oout", "out"};
    EXPECT_EQ(sh(args).status, 0);
    EXPECT_EQ(slurp(path("out")), slurp(path("in")));
    args = {"convert", "-f", "latin1", "-t", "IBM037", "--output=out", "in"};
    EXPECT_EQ(sh(args).status, 0);
    EXPECT_EQ(slurp(path("out")), ebcdic);

    // Failed runs keep the old file as it was and leave nothing beside it: a
    // missing input, a strict stop, a write that fails.
    write("old", "old text");
    write("bad", "a\x80");
    const std::vector<std::pair<std::vector<std::string>, std::string>> failing = {
        {{"convert", "-f", "latin1", "-t", "ascii", "-o", "old", "in", "nosuch"}, ""},
        {{"convert", "--strict", "-f", "latin1", "-t", "ascii", "-o", "old", "bad"}, ""},
        {{"convert", "--strict", "-f", "UTF-8", "-t", "ascii", "-o", "old", "bad"}, ""},
        {{"convert", "-f", "latin1", "-t", "ascii", "-o", "old", "big"},
         "trap '' XFSZ; ulimit -f 1;"},
    };
    write("big", std::string(5000, 'x'));
    const std::vector<std::string> before = names();
    for (const auto &f : failing) {
        r = sh(f.first, f.second);
        EXPECT_EQ(r.status, 1) << f.first[5] << ": " << r.err;
        EXPECT_EQ(slurp(path("old")), "old text") << f.first[5];
        EXPECT_EQ(names(), before) << f.first[5];
    }
    EXPECT_EQ(r.err, "velnls: convert: cannot write 'old': File too large\n");
    // A run ended by a signal removes its temporary file: velnls waits on a
    // pipe, is stopped once its temporary file exists, and leaves the old file.
    const std::string script =
        "cd " + quote(dir_) + " && { sh -c 'echo $$ >.writer; exec sleep 30' | " +
        quote(VELNLS_PATH) +
        " convert -f latin1 -t ascii -o old - & } && pid=$! && i=0 && "
        "while [ $i -lt 100 ] && ! ls old.velnls-* >/dev/null 2>&1; do sleep 0.05; i=$((i+1)); done; "
        "ls old.velnls-* >/dev/null 2>&1 && kill -TERM $pid && echo stopped >.status; "
        "while kill -0 $pid 2>/dev/null; do sleep 0.05; done; kill $(cat .writer); rm -f .writer";
    std::system(("sh -c " + quote(script) + " 2>/dev/null").c_str());
    EXPECT_EQ(slurp(path(".status")), "stopped\n");
    std::remove(path(".status").c_str());
    EXPECT_EQ(slurp(path("old")), "old text");
    EXPECT_EQ(names(), before);
    // A run that cannot even create its file leaves no file.
    r = sh({"convert", "-f", "latin1", "-t", "ascii", "-o", "no/such/dir/out", "in"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "velnls: convert: cannot write 'no/such/dir/out': No such file or directory\n");
}

TEST_F(ConvertFiles, WritesToAFullDeviceFail) {
    write("in", std::string(200000, 'x'));
    auto r = sh({"convert", "-f", "latin1", "-t", "ascii", "-o", "/dev/full", "in"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "velnls: convert: cannot write '/dev/full': No space left on device\n");
    struct stat st;
    ASSERT_EQ(stat("/dev/full", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode)); // written to, never replaced
    for (const char *in : {"in", "-"}) {
        r = sh({"convert", "-f", "latin1", "-t", "ascii", in}, "", "/dev/full", path("in"));
        EXPECT_EQ(r.status, 1) << in;
        EXPECT_EQ(r.err,
                  "velnls: convert: cannot write standard output: No space left on device\n");
    }
}

} // namespace
