/*
 * Checks reading and writing of settings files made of sections and key=value lines. Each test
 * writes the file's exact bytes, calls the profile functions and compares either the values read
 * or the whole file afterwards. Lookups fall back to the caller's default when nothing is found.
 * Writes change only the lines concerned, and a refused or failed write returns false.
 */
#include "platform/private_profile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/support/test_environment.h"

namespace {

namespace profile = platform::profile;
using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

// `file` is built from `dir`, so it must stay declared after it: members are initialised in that
// order. The fixture only names the file, so a test starts without one until it writes it.
class PrivateProfileTest : public ::testing::Test {
protected:
    TempDir dir;
    std::string file = dir / "Test.ini";
};

TEST_F(PrivateProfileTest, ReadsValuesWithTheWindowsRules) {
    // The sample mixes CRLF and LF line ends behind a byte order mark, and repeats both a key and,
    // in another case, a section.
    WriteFile(file,
              "\xEF\xBB\xBF; comment\r\n"
              "[Browser]\r\n"
              "  Plain = value with blanks  \r\n"
              "Quoted=\"  kept  \"\r\n"
              "Single='x'\r\n"
              "Empty=\r\n"
              "Number= -42abc\r\n"
              "Junk=abc\r\n"
              "Plain=second wins nothing\r\n"
              "[モルテナベルノ]\n"
              "VERSION=1.0\n"
              "[browser]\n"
              "Late=in a repeated section\n");
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    };
    // The first match wins: "Plain" never gives its second value, and "Late" is not found because
    // the search stays in the first of the two sections. Blanks around names are ignored, and one
    // pair of quotes is removed while the blanks inside it are kept.
    const Case cases[] = {
        {"Browser", "Plain", "value with blanks"},
        {"BROWSER", "plain", "value with blanks"},
        {" Browser ", " Plain ", "value with blanks"},
        {"Browser", "Quoted", "  kept  "},
        {"Browser", "Single", "x"},
        {"Browser", "Empty", ""},
        {"Browser", "Missing", "<default>"},
        {"Browser", "; comment", "<default>"},
        {"Nowhere", "Plain", "<default>"},
        {"モルテナベルノ", "VERSION", "1.0"},
        {"Browser", "Late", "<default>"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(profile::GetString(c.section, c.key, "<default>", file), c.expected)
            << c.section << "/" << c.key;
    }
    // Digits are read up to the first other character, so "-42abc" gives -42, and text without a
    // number gives 0, not the default. An empty value gives the default 7 here, although GetString
    // returns it as an empty string.
    EXPECT_EQ(profile::GetInt("Browser", "Number", 7, file), -42);
    EXPECT_EQ(profile::GetInt("Browser", "Junk", 7, file), 0);
    EXPECT_EQ(profile::GetInt("Browser", "Empty", 7, file), 7);
    EXPECT_EQ(profile::GetInt("Browser", "Missing", 7, file), 7);
    EXPECT_EQ(profile::SectionNames(file),
              (std::vector<std::string>{"Browser", "モルテナベルノ", "browser"}));
    // Repeated keys are listed as often as they occur, but the keys of the repeated section are
    // left out.
    EXPECT_EQ(profile::KeyNames("browser", file),
              (std::vector<std::string>{"Plain", "Quoted", "Single", "Empty", "Number", "Junk",
                                        "Plain"}));
}

TEST_F(PrivateProfileTest, MissingFileGivesDefaultsAndIsCreatedByAWrite) {
    EXPECT_EQ(profile::GetString("S", "K", "d", file), "d");
    EXPECT_EQ(profile::GetInt("S", "K", 5, file), 5);
    EXPECT_TRUE(profile::SectionNames(file).empty());
    // Deleting what is not there counts as success, and it must not create the file.
    EXPECT_TRUE(profile::DeleteKey("S", "K", file));
    EXPECT_EQ(ReadFile(file), "<missing>") << "deleting nothing writes nothing";
    ASSERT_TRUE(profile::WriteString("S", "K", "v", file));
    EXPECT_EQ(ReadFile(file), "[S]\nK=v\n");
}

TEST_F(PrivateProfileTest, WritesReplaceAddAndDeleteInPlace) {
    WriteFile(file, "; keep me\n[A]\nx=1\ny=2\n\n[B]\nz=3\n");
    ASSERT_TRUE(profile::WriteString("a", "X", "10", file));   // replaces ignoring case
    ASSERT_TRUE(profile::WriteString("A", "w", "new", file));  // appended to its section
    ASSERT_TRUE(profile::WriteString("C", "k", "c", file));    // new section at the end
    // The new key goes after the last key of [A], before the blank line, so the gap to [B] stays.
    // The new section gets a blank line of its own in front.
    EXPECT_EQ(ReadFile(file), "; keep me\n[A]\nx=10\ny=2\nw=new\n\n[B]\nz=3\n\n[C]\nk=c\n");
    ASSERT_TRUE(profile::DeleteKey("A", "Y", file));
    ASSERT_TRUE(profile::DeleteSection("b", file));
    // One of the two blank lines around [B] goes with it, leaving a single one between [A] and
    // [C].
    EXPECT_EQ(ReadFile(file), "; keep me\n[A]\nx=10\nw=new\n\n[C]\nk=c\n");
    ASSERT_TRUE(profile::WriteString("A", "utf", "書類", file));
    EXPECT_EQ(profile::GetString("A", "UTF", "", file), "書類");
}

TEST_F(PrivateProfileTest, RefusesWritesThatWouldBreakTheFile) {
    WriteFile(file, "[A]\nx=1\n");
    // Each of these would read back as something else or spoil the text: a line break starts a new
    // line, "k=v" would become key "k" with value "v=1", "A]" closes the header early, and \xFF is
    // not valid UTF-8.
    EXPECT_FALSE(profile::WriteString("A", "x", "two\nlines", file));
    EXPECT_FALSE(profile::WriteString("A", "k=v", "1", file));
    EXPECT_FALSE(profile::WriteString("A]", "k", "1", file));
    EXPECT_FALSE(profile::WriteString("A", "", "1", file));
    EXPECT_FALSE(profile::WriteString("A", "\xFF", "1", file));
    EXPECT_EQ(ReadFile(file), "[A]\nx=1\n");
}

TEST_F(PrivateProfileTest, AFileThatCannotBeReadIsNeverReplaced) {
    ASSERT_EQ(::mkdir(file.c_str(), 0700), 0);  // a folder in the file's place
    EXPECT_EQ(profile::GetString("A", "x", "d", file), "d");
    // A failed read must not be taken for an empty file, or the write would replace the contents
    // with this one key.
    EXPECT_FALSE(profile::WriteString("A", "x", "1", file));
    EXPECT_FALSE(profile::DeleteSection("A", file));
    // A write creates a missing file, but not the folder it should lie in.
    EXPECT_FALSE(profile::WriteString("A", "x", "1", dir / "no-such-folder/x.ini"));
}

}  // namespace
