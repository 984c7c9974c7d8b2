// The scanner choice without widgets: [SCANNER SET] as the driver dialogs
// write and read it, the version text of the TWAIN library's information,
// the port kind by the libraries beside the front end, and the driver
// dialog's opening, selection and OK over the fake TWAIN manager.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/private_profile.h"
#include "platform/standard_folders.h"
#include "scanfront/device_workarounds.h"
#include "scanfront/scanner_driver_choice.h"
#include "tests/scanfront/scan_fixture.h"
#include "twainport/scanner_settings_folder.h"

namespace {

using scanfront::DriverChoice;
using scanfront::PortKind;
using scanfront::ScannerSettings;

// Every key of [SCANNER SET] that is present, by name.
std::map<std::string, std::string> ScannerSet(const ScannerSettings& settings) {
    // A key is asked for with IsPresent before it is read, so a key that was never written stays
    // out of the map instead of appearing as empty text. Comparing the whole map therefore also
    // catches keys that a choice should not have written.
    std::map<std::string, std::string> keys;
    for (const char* key :
         {scanfront::kScannerTypeKey, scanfront::kScannerModelKey, scanfront::kScannerDllNameKey,
          scanfront::kScannerSecNameKey, scanfront::kScannerParaPortKey, scanfront::kSelectItemKey,
          scanfront::kTwainPortCheckKey}) {
        if (settings.IsPresent(scanfront::kScannerSetSection, key))
            keys[key] = settings.Read(scanfront::kScannerSetSection, key);
    }
    return keys;
}

// A DriverChoice is check, selection and port in that order. Selections 0 to 6 are direct-drive
// models and give type 3. Any other selection becomes 7, which is TWAIN, and then the check
// decides: 1 gives type 1, 0 gives type 2. In {1, -3, ""} the selection turns into 7 and the check
// of 1 gives type 1.
TEST(ScannerSetWriterTest, EachChoiceWritesItsTypeLibraryAndModel) {
    // The parallel model's number carries the port's place in its list, counted from 1111 for PC
    // ports and from 1121 for PC-98 ports. Port 278 is third of the PC ports, so 1111 + 2 = 1113;
    // the last of the fifteen PC-98 ports gives 1121 + 14 = 1135. Without a port the first one
    // counts, so the model is 1111 and 3BC is written.
    const struct {
        const char* name;
        DriverChoice choice;
        PortKind kind;
        std::map<std::string, std::string> written;
    } cases[] = {
        {"TWAIN with the own dialog",
         {1, 7, ""},
         PortKind::Pc,
         {{"SCANNER TYPE", "1"},
          {"SCANNER MODEL", "1008"},
          {"SELECTITEM", "7"},
          {"TWAINPORT CHECK", "1"}}},
        {"TWAIN with the source's interface",
         {0, 7, "378"},
         PortKind::Pc,
         {{"SCANNER TYPE", "2"},
          {"SCANNER MODEL", "1008"},
          {"SELECTITEM", "7"},
          {"TWAINPORT CHECK", "0"},
          {"SCANNER PARA PORT", "378"}}},
        {"a selection beyond the models is TWAIN",
         {0, 9, ""},
         PortKind::Pc,
         {{"SCANNER TYPE", "2"},
          {"SCANNER MODEL", "1008"},
          {"SELECTITEM", "7"},
          {"TWAINPORT CHECK", "0"}}},
        {"a negative selection is TWAIN",
         {1, -3, ""},
         PortKind::Pc,
         {{"SCANNER TYPE", "1"},
          {"SCANNER MODEL", "1008"},
          {"SELECTITEM", "7"},
          {"TWAINPORT CHECK", "1"}}},
        {"the first model",
         {0, 0, ""},
         PortKind::Pc,
         {{"SCANNER TYPE", "3"},
          {"SCANNER MODEL", "1001"},
          {"SCANNER DLLNAME", "ddshp1.dll"},
          {"SCANNER SECNAME", "専用ﾄﾞﾗｲﾊﾞ---HP ScanJet"},
          {"SELECTITEM", "0"},
          {"TWAINPORT CHECK", "0"}}},
        {"a model sharing its library with another",
         {0, 4, ""},
         PortKind::Pc98,
         {{"SCANNER TYPE", "3"},
          {"SCANNER MODEL", "1005"},
          {"SCANNER DLLNAME", "ddssh1.dll"},
          {"SCANNER SECNAME", "専用ﾄﾞﾗｲﾊﾞ---Sharp JX-350"},
          {"SELECTITEM", "4"},
          {"TWAINPORT CHECK", "0"}}},
        {"the parallel model on the third PC port",
         {0, 6, "278"},
         PortKind::Pc,
         {{"SCANNER TYPE", "3"},
          {"SCANNER MODEL", "1113"},
          {"SCANNER DLLNAME", "ddsep2.dll"},
          {"SCANNER SECNAME", "専用ﾄﾞﾗｲﾊﾞ---Epson ﾊﾟﾗﾚﾙ"},
          {"SCANNER PARA PORT", "278"},
          {"SELECTITEM", "6"},
          {"TWAINPORT CHECK", "0"}}},
        {"the parallel model on the third PC-98 port",
         {0, 6, "00DE-DF/01DE-DF"},
         PortKind::Pc98,
         {{"SCANNER TYPE", "3"},
          {"SCANNER MODEL", "1123"},
          {"SCANNER DLLNAME", "ddsep3.dll"},
          {"SCANNER SECNAME", "専用ﾄﾞﾗｲﾊﾞ---Epson ﾊﾟﾗﾚﾙ NEC98"},
          {"SCANNER PARA PORT", "00DE-DF/01DE-DF"},
          {"SELECTITEM", "6"},
          {"TWAINPORT CHECK", "0"}}},
        {"the parallel model on the last PC-98 port",
         {0, 6, "00E0-E1/01E0-E1"},
         PortKind::Pc98,
         {{"SCANNER TYPE", "3"},
          {"SCANNER MODEL", "1135"},
          {"SCANNER DLLNAME", "ddsep3.dll"},
          {"SCANNER SECNAME", "専用ﾄﾞﾗｲﾊﾞ---Epson ﾊﾟﾗﾚﾙ NEC98"},
          {"SCANNER PARA PORT", "00E0-E1/01E0-E1"},
          {"SELECTITEM", "6"},
          {"TWAINPORT CHECK", "0"}}},
        // The model always names the port written beside it.
        {"a port of the other kind takes the kind's first port",
         {0, 6, "378"},
         PortKind::Pc98,
         {{"SCANNER TYPE", "3"},
          {"SCANNER MODEL", "1121"},
          {"SCANNER DLLNAME", "ddsep3.dll"},
          {"SCANNER SECNAME", "専用ﾄﾞﾗｲﾊﾞ---Epson ﾊﾟﾗﾚﾙ NEC98"},
          {"SCANNER PARA PORT", "00EC-ED/01EC-ED"},
          {"SELECTITEM", "6"},
          {"TWAINPORT CHECK", "0"}}},
        {"no port takes the first port",
         {1, 6, ""},
         PortKind::Pc,
         {{"SCANNER TYPE", "3"},
          {"SCANNER MODEL", "1111"},
          {"SCANNER DLLNAME", "ddsep2.dll"},
          {"SCANNER SECNAME", "専用ﾄﾞﾗｲﾊﾞ---Epson ﾊﾟﾗﾚﾙ"},
          {"SCANNER PARA PORT", "3BC"},
          {"SELECTITEM", "6"},
          {"TWAINPORT CHECK", "1"}}},
    };
    // The library name is stored with the .dll ending whatever the port kind. The kind changes
    // only the parallel model's rows: ddsep2.dll for PC, ddsep3.dll for PC-98.
    for (const auto& c : cases) {
        // A new folder for each case is needed because writing a choice does not remove keys left
        // by an earlier one, and such leftovers would show up in the map.
        testing_support::TempDir folder;
        ScannerSettings settings(folder / "TwainScanner.ini");
        EXPECT_TRUE(scanfront::WriteScannerSet(settings, c.choice, c.kind)) << c.name;
        // The comparison covers absence too: a direct-drive model other than the parallel one
        // writes no port key, and a TWAIN choice writes a port only when it was given one.
        EXPECT_EQ(ScannerSet(settings), c.written) << c.name;
    }
}

// Switching from a direct-drive model to TWAIN leaves the library keys, which
// only a direct-drive type reads.
TEST(ScannerSetWriterTest, ATwainChoiceOverADirectDriveOneIsReadAsTwain) {
    // Both writes go to the same file, so the second has to replace the type and model that the
    // first one stored.
    testing_support::TempDir folder;
    ScannerSettings settings(folder / "TwainScanner.ini");
    ASSERT_TRUE(scanfront::WriteScannerSet(settings, {0, 2, ""}, PortKind::Pc));
    ASSERT_TRUE(scanfront::WriteScannerSet(settings, {0, 7, ""}, PortKind::Pc));
    // The check of 0 in the second choice selects the source's own interface. A reader that went
    // by the remaining library keys instead of the type would still take this for a direct-drive
    // scanner.
    EXPECT_EQ(scanfront::ReadScannerType(settings), scanfront::kScannerSourceUi);
    EXPECT_EQ(settings.Read("SCANNER SET", "SCANNER MODEL"), "1008");
}

// The settings path leads through a regular file, so neither the folder nor the settings file can
// be created there. Unlike a read-only folder, this fails for a privileged user as well.
TEST(ScannerSetWriterTest, AFileThatCannotBeWrittenIsReported) {
    testing_support::TempDir folder;
    testing_support::WriteFile(folder / "file", "not a folder");
    ScannerSettings settings(folder / "file/TwainScanner.ini");
    // The TWAIN choice and the parallel model write different sets of keys, so both have to report
    // the failure.
    EXPECT_FALSE(scanfront::WriteScannerSet(settings, {0, 7, ""}, PortKind::Pc));
    EXPECT_FALSE(scanfront::WriteScannerSet(settings, {0, 6, "378"}, PortKind::Pc));
}

// A missing check reads -1, which keeps it apart from a stored 0. A selection that is missing or
// outside 0 to 7 reads 7, so 12 and -2 both become TWAIN. A port counts only when the whole text
// equals a known one: 378x reads as no port although it begins with 378.
TEST(ScannerSetReaderTest, JunkChoicesReadAsTheirDefaults) {
    // The reader is not told the port kind, so a PC-98 port is accepted here as it stands. Fitting
    // the port to the kind happens on writing.
    const struct {
        const char* name;
        std::map<std::string, std::string> stored;
        DriverChoice read;
    } cases[] = {
        {"nothing stored", {}, {-1, 7, ""}},
        {"a direct-drive choice", {{"SELECTITEM", "3"}, {"TWAINPORT CHECK", "1"}}, {1, 3, ""}},
        {"the parallel model and its port",
         {{"SELECTITEM", "6"}, {"SCANNER PARA PORT", "00DE-DF/01DE-DF"}},
         {-1, 6, "00DE-DF/01DE-DF"}},
        {"TWAIN", {{"SELECTITEM", "7"}, {"TWAINPORT CHECK", "0"}}, {0, 7, ""}},
        {"a selection beyond TWAIN", {{"SELECTITEM", "12"}}, {-1, 7, ""}},
        {"a negative selection", {{"SELECTITEM", "-2"}}, {-1, 7, ""}},
        {"a selection with trailing text", {{"SELECTITEM", "5 epson"}}, {-1, 5, ""}},
        // Text that is no number reads 0, as every number of the file does.
        {"a selection that is no number", {{"SELECTITEM", "abc"}}, {-1, 0, ""}},
        {"a check that is no number", {{"TWAINPORT CHECK", "yes"}}, {0, 7, ""}},
        {"a port that is no port", {{"SCANNER PARA PORT", "LPT1"}}, {-1, 7, ""}},
        {"a port with more after it", {{"SCANNER PARA PORT", "378x"}}, {-1, 7, ""}},
        {"a very long port", {{"SCANNER PARA PORT", std::string(300, '3')}}, {-1, 7, ""}},
    };
    for (const auto& c : cases) {
        // Each case needs an empty file, since the cases store different keys and a value from the
        // case before would hide a default.
        testing_support::TempDir folder;
        ScannerSettings settings(folder / "TwainScanner.ini");
        // The values go in key by key through Write and not through WriteScannerSet, which would
        // turn an odd selection into 7 and so never store the junk.
        for (const auto& [key, value] : c.stored)
            ASSERT_TRUE(settings.Write("SCANNER SET", key, value));
        const DriverChoice read = scanfront::ReadDriverChoice(settings);
        // The three fields are compared one at a time, so a failure shows which of them was
        // misread.
        EXPECT_EQ(read.check, c.read.check) << c.name;
        EXPECT_EQ(read.selectItem, c.read.selectItem) << c.name;
        EXPECT_EQ(read.port, c.read.port) << c.name;
    }
}

// Four numbers joined by dots are required, though only the third is shown. Blanks before a number
// and one sign are accepted, and text after the fourth number is ignored. The number is parsed and
// printed again, so +7 shows as 7. A number too large for its type spoils the whole version, even
// in the first place, where it would not be shown.
TEST(TwainLibraryInformationTest, TheVersionTextShowsTheThirdNumberOfAWellFormedVersion) {
    // An empty part, a comma as separator, a letter in front or two signs in a row all give the X
    // text; nothing is shown of a version that is only partly readable.
    const struct {
        const char* version;
        const char* text;
    } cases[] = {
        {"1.2.3.4", "v. 3"},
        {"1.0.1.0", "v. 1"},
        {"10.20.300.40", "v. 300"},
        {" 1. 2. 30. 4", "v. 30"},
        {"1.2.-3.4", "v. -3"},
        {"1.2.+7.4", "v. 7"},
        {"1.2.3.4.5", "v. 3"},
        {"1.2.3.4 beta", "v. 3"},
        {"", "v.X.X.X.X"},
        {"1.2.3", "v.X.X.X.X"},
        {"1.2.3.", "v.X.X.X.X"},
        {"1.2.x.4", "v.X.X.X.X"},
        {"1..3.4", "v.X.X.X.X"},
        {"1,2,3,4", "v.X.X.X.X"},
        {"1.2.+-3.4", "v.X.X.X.X"},
        {"1.2.99999999999.4", "v.X.X.X.X"},
        {"99999999999.2.3.4", "v.X.X.X.X"},
        {"v1.2.3.4", "v.X.X.X.X"},
    };
    // The version is quoted in the failure message because some cases differ only by blanks or are
    // empty.
    for (const auto& c : cases)
        EXPECT_EQ(scanfront::VersionText(c.version), c.text) << '"' << c.version << '"';
}

TEST(TwainLibraryInformationTest, TheFourTextsAreReadFromTheInformationSection) {
    testing_support::TempDir folder;
    const std::string file = folder / "TwainPort.kvr";
    // The OS value is 80 letters long so that it exceeds the 60 characters the reader keeps.
    testing_support::WriteFile(file,
                               "[TwainPortKvr Infomation]\nVersion=1.2.3.4\nCreate=2026/12/17\n"
                               "Target=SANE\nOS=" +
                                   std::string(80, 'L') + "\n[Flatbed]\nVersion=9.9.9.9\n");
    const scanfront::TwainLibraryInformation information =
        scanfront::ReadTwainLibraryInformation(file);
    EXPECT_EQ(information.version, "1.2.3.4");
    EXPECT_EQ(information.create, "2026/12/17");
    EXPECT_EQ(information.target, "SANE");
    // A longer value is cut at 60 characters and still returned; it is not dropped as invalid.
    EXPECT_EQ(information.os, std::string(60, 'L'));
    // A file that does not exist gives empty text, which VersionText then shows as v.X.X.X.X.
    EXPECT_EQ(scanfront::ReadTwainLibraryInformation(folder / "missing.kvr").version, "");
}

// The kind is decided by whether ddsep3.so is present, so the settings name ddsep3.dll beside the
// front end does not count. The PC library leaves the kind at its default, the same as no library
// at all.
TEST(DirectDriveModelsTest, ThePortKindFollowsTheParallelPc98LibraryBesideTheFrontEnd) {
    const struct {
        const char* name;
        std::vector<std::string> files;
        PortKind kind;
    } cases[] = {
        {"no libraries", {}, PortKind::Pc},
        {"the PC parallel library", {"ddsep2.so"}, PortKind::Pc},
        {"the PC-98 parallel library", {"ddsep3.so"}, PortKind::Pc98},
        {"only the name as stored", {"ddsep3.dll"}, PortKind::Pc},
    };
    for (const auto& c : cases) {
        testing_support::TempDir folder;
        // The libraries are empty files: the kind follows from the name alone and nothing has to
        // be loaded.
        for (const std::string& file : c.files)
            testing_support::WriteFile(folder / file, "");
        EXPECT_EQ(scanfront::PortKindIn(folder.path()), c.kind) << c.name;
    }
}

// The block of names the TWAIN library lists sources in.
void* SourceBlock(const std::string& names, size_t size) {
    // The caller owns the returned block. Bytes after the names stay as GlobalBlockAlloc left
    // them, and the case without names relies on the first of them being zero.
    void* block = GlobalBlockAlloc(size);
    // The smaller of the two lengths is copied, so a list longer than the block cannot run past
    // its end.
    std::memcpy(GlobalBlockData(block), names.data(), std::min(names.size(), size));
    return block;
}

// The lists are built with an explicit length because a plain literal would end at its first zero
// byte. The four names with their terminators take 5 + 6 + 5 + 6 = 22 bytes; the length of 23
// takes in the literal's own terminator as well, which is the empty name that ends the list.
TEST(SourceListTest, NamesAreReadUpToTheEmptyNameOrTheBlocksEndAndSorted) {
    // The last case fills its block exactly: 3 + 1 + 3 = 7 bytes with no zero after "two". A
    // reader that trusted terminators would run on past the block here. Where names differ only by
    // case, the expected order is that of the block, "Alpha" before "alpha".
    const struct {
        const char* name;
        std::string bytes;
        size_t size;
        std::vector<std::string> names;
    } cases[] = {
        {"empty", std::string(), 16, {}},
        {"sorted without regard to case",
         std::string("zeta\0Alpha\0beta\0alpha\0", 23),
         64,
         {"Alpha", "alpha", "beta", "zeta"}},
        {"names after the empty name are not read", std::string("b\0\0a\0", 5), 16, {"b"}},
        {"a last name without its terminator ends at the block's end",
         std::string("one\0two", 7),
         7,
         {"one", "two"}},
    };
    for (const auto& c : cases) {
        // The raw block gets an owner at once, as nothing else in the loop releases it; it stays
        // alive until the names have been read.
        platform::UniqueGlobalBlock block(SourceBlock(c.bytes, c.size));
        EXPECT_EQ(scanfront::SortedSourceNames(block.get()), c.names) << c.name;
    }
}

// The threshold default the dialog runs for the chosen source.
class RecordingWorkarounds final : public scanfront::DeviceWorkarounds {
public:
    // The name is copied into a string because the view may refer to text that is gone by the time
    // a test looks at it.
    void ThresholdDefault(std::string_view source) override { sources.emplace_back(source); }
    // The names in the order of the calls, so a repeated call shows up as a second element.
    std::vector<std::string> sources;
};

// Runs a ScannerDriverChoice over the fixture's settings and puts the recorder in place of the
// real workarounds, so that an accepted choice leaves a trace the tests can inspect.
class DriverChoiceTest : public scanfront_testing::ScanTest {
protected:
    // Members are constructed before this body runs, so the address handed out belongs to a
    // finished object.
    DriverChoiceTest() { scanfront::InstallDeviceWorkarounds(&workarounds_); }
    // The recorder is taken out before the members are destroyed; otherwise the installed pointer
    // would outlive it into the next test.
    ~DriverChoiceTest() override { scanfront::InstallDeviceWorkarounds(nullptr); }

    // A choice over the private settings folder and libraries in `libraries_`.
    scanfront::ScannerDriverChoice Choice() {
        // Each call builds a new object from what is stored at that moment, so a test must prepare
        // the settings and libraries before calling it.
        return scanfront::ScannerDriverChoice(
            Settings(),
            twainport::ScannerSettingsPath(twainport::ScannerSettingsFile::TwainPortKvr).value(),
            libraries_.path());
    }

    // Gives the source a section of "TwainPort.kvr", as listing it through
    // the SANE manager does.
    static void Register(const char* source) {
        // One key is enough to create the section. Its presence is what makes a source registered
        // in these tests, and deleting the section undoes it.
        platform::profile::WriteString(
            source, "TESTTWAINSTATE", "0",
            twainport::ScannerSettingsPath(twainport::ScannerSettingsFile::TwainPortKvr).value());
    }

    // An address that is not null and stands for the parent window. There is no widget behind it,
    // so it serves as an opaque handle and nothing more.
    void* window() { return &window_; }

    RecordingWorkarounds workarounds_;
    // Empty at the start, which makes the port kind PC until a test puts ddsep3.so here.
    testing_support::TempDir libraries_;

private:
    int window_ = 0;
};

// The first pass names a manager library that does not exist; the second loads the fake manager
// with no sources added. Both have to end in the same view, with the focus on Cancel because OK
// cannot be pressed.
TEST_F(DriverChoiceTest, WithoutManagerOrSourcesTheListIsEmptyAndOkDisabled) {
    for (bool manager : {false, true}) {
        // The variable is set for one pass only and must be in place before Open, which looks for
        // the manager.
        testing_support::ScopedEnvironment dsm("MORTENAB_TWAIN_DSM",
                                               manager ? FAKE_DSM_PATH : config_ / "missing.so");
        const scanfront::DriverDialogView view = Choice().Open(window());
        EXPECT_TRUE(view.sources.empty()) << manager;
        EXPECT_EQ(view.entry, "") << manager;
        EXPECT_FALSE(view.okEnabled) << manager;
        EXPECT_FALSE(view.checkEnabled) << manager;
        EXPECT_FALSE(view.checked) << manager;
        EXPECT_TRUE(view.focusOnCancel) << manager;
    }
}

// The names mix upper and lower case on purpose: by byte value "alpha Scanner" would come last,
// but ignoring case it comes first.
TEST_F(DriverChoiceTest, TheSourcesAreListedSortedAndTheDefaultSourceIsTheEntry) {
    FakeDsmAddSource("Zeta Scanner", "Maker", "Family");
    FakeDsmAddSource("alpha Scanner", "Maker", "Family");
    // This one is not added separately and is still expected in the list, so the fixture's call
    // both makes the source known and makes it the default.
    SetDefaultSource("Beta Scanner");
    // The version is stored before the dialog opens, as its text is part of the view that Open
    // returns.
    platform::profile::WriteString(
        "TwainPortKvr Infomation", "Version", "1.2.3.4",
        twainport::ScannerSettingsPath(twainport::ScannerSettingsFile::TwainPortKvr).value());
    const scanfront::DriverDialogView view = Choice().Open(window());
    EXPECT_EQ(view.sources,
              (std::vector<std::string>{"alpha Scanner", "Beta Scanner", "Zeta Scanner"}));
    EXPECT_EQ(view.entry, "Beta Scanner");
    EXPECT_TRUE(view.okEnabled);
    EXPECT_FALSE(view.focusOnCancel);
    EXPECT_EQ(view.versionText, "v. 3");
}

// The stored check shows only for a registered source; a direct-drive choice
// shows no entry.
TEST_F(DriverChoiceTest, TheOpeningCheckFollowsTheStoredChoiceAndTheRegistration) {
    // Only a stored 1 ticks the check, so a missing value and the junk value 2 leave it clear but
    // usable. An unregistered source loses both the tick and the use of the check even though 1 is
    // stored, while OK stays enabled. Selection 3 is a direct-drive model, so there is no entry
    // and nothing to confirm.
    const struct {
        const char* name;
        bool registered;
        const char* check;  // null: missing
        const char* selectItem;
        const char* entry;
        bool checked;
        bool checkEnabled;
        bool okEnabled;
    } cases[] = {
        {"registered, own dialog", true, "1", "7", "Flatbed", true, true, true},
        {"registered, source's interface", true, "0", "7", "Flatbed", false, true, true},
        {"registered, check missing", true, nullptr, nullptr, "Flatbed", false, true, true},
        {"registered, check junk", true, "2", "7", "Flatbed", false, true, true},
        {"not registered", false, "1", "7", "Flatbed", false, false, true},
        {"a direct-drive choice", true, "1", "3", "", false, false, false},
    };
    SetDefaultSource("Flatbed");
    for (const auto& c : cases) {
        // A null in the table means that the key is missing, so each case starts without a
        // settings file.
        std::remove(Settings().file().c_str());
        const std::string kvr =
            twainport::ScannerSettingsPath(twainport::ScannerSettingsFile::TwainPortKvr).value();
        // The registration lives in another file than the choice, so it has to be cleared
        // separately or it would last from one case into the next.
        platform::profile::DeleteSection("Flatbed", kvr);
        if (c.registered) Register("Flatbed");
        // The current source went with the removed file and has to be stored again; without it no
        // case would have an entry.
        Settings().Write("Current Source Sec", "SourceName", "Flatbed");
        if (c.check) Settings().Write("SCANNER SET", "TWAINPORT CHECK", c.check);
        if (c.selectItem) Settings().Write("SCANNER SET", "SELECTITEM", c.selectItem);
        const scanfront::DriverDialogView view = Choice().Open(window());
        EXPECT_EQ(view.entry, c.entry) << c.name;
        EXPECT_EQ(view.checked, c.checked) << c.name;
        EXPECT_EQ(view.checkEnabled, c.checkEnabled) << c.name;
        EXPECT_EQ(view.okEnabled, c.okEnabled) << c.name;
    }
}

// The check is enabled for a source that has a section or whose name begins with a known prefix,
// as the second entry's does without being registered. OK needs no more than a name that is not
// empty, listed or not.
TEST_F(DriverChoiceTest, AChosenEntryEnablesTheCheckForRegisteredAndPrefixSources) {
    FakeDsmAddSource("Flatbed", "Maker", "Family");
    Register("Flatbed");
    // One object serves all the cases, so each Select must set both controls from its own entry
    // and not depend on the previous one.
    scanfront::ScannerDriverChoice choice = Choice();
    choice.Open(window());
    const struct {
        const char* entry;
        bool checkEnabled;
        bool okEnabled;
    } cases[] = {
        {"Flatbed", true, true},
        {"CanoScan LiDE", true, true},
        {"Sheetfed", false, true},
        {"", false, false},
    };
    for (const auto& c : cases) {
        const scanfront::EntryControls controls = choice.Select(c.entry);
        EXPECT_EQ(controls.checkEnabled, c.checkEnabled) << c.entry;
        EXPECT_EQ(controls.okEnabled, c.okEnabled) << c.entry;
    }
}

// The stored selection is the direct-drive model 2, so OK has to turn it into 7 as well as store
// the type. Accept gets a check of false, which gives type 2.
TEST_F(DriverChoiceTest, OkWritesTheChoiceMakesTheSourceTheDefaultAndRunsTheThresholdDefault) {
    FakeDsmAddSource("Flatbed", "Maker", "Family");
    FakeDsmAddSource("Sheetfed", "Maker", "Family");
    SetDefaultSource("Flatbed");
    Settings().Write("SCANNER SET", "SELECTITEM", "2");
    scanfront::ScannerDriverChoice choice = Choice();
    choice.Open(window());
    choice.Select("Sheetfed");
    ASSERT_TRUE(choice.Accept("Sheetfed", false));
    // The complete map is compared, so a library or port key written for a TWAIN source would fail
    // here.
    EXPECT_EQ(ScannerSet(Settings()),
              (std::map<std::string, std::string>{{"SCANNER TYPE", "2"},
                                                  {"SCANNER MODEL", "1008"},
                                                  {"SELECTITEM", "7"},
                                                  {"TWAINPORT CHECK", "0"}}));
    EXPECT_STREQ(GetTwainDefSource(), "Sheetfed");
    // One element shows that the threshold default ran once, and for the chosen source instead of
    // the earlier default.
    EXPECT_EQ(workarounds_.sources, std::vector<std::string>{"Sheetfed"});
}

// The settings have to be written first: when that fails, Accept returns false before it touches
// the default source or the threshold default. In the other order the system default would name a
// scanner that the stored choice does not.
TEST_F(DriverChoiceTest, AChoiceThatCannotBeWrittenChangesNothingElse) {
    SetDefaultSource("Flatbed");
    testing_support::TempDir folder;
    testing_support::WriteFile(folder / "file", "");
    // Built directly instead of through Choice, because the settings path must run through the
    // regular file made above.
    scanfront::ScannerDriverChoice choice(ScannerSettings(folder / "file/TwainScanner.ini"), "",
                                          libraries_.path());
    choice.Open(window());
    EXPECT_FALSE(choice.Accept("Sheetfed", true));
    EXPECT_STREQ(GetTwainDefSource(), "Flatbed");
    EXPECT_TRUE(workarounds_.sources.empty());
    // The direct-drive way of accepting has to report the same failure, here for a valid model.
    EXPECT_FALSE(choice.AcceptDirect(1, "", false));
}

// Selections 0 to 6 are passed on as they are and anything else gives -1, for no model. The stored
// 8 is out of range and reads as 7, which is TWAIN and so also -1.
TEST_F(DriverChoiceTest, TheDirectDriveSelectionStartsFromTheStoredChoice) {
    const struct {
        const char* selectItem;  // null: missing
        int selection;
    } cases[] = {{nullptr, -1}, {"7", -1}, {"0", 0}, {"6", 6}, {"8", -1}};
    for (const auto& c : cases) {
        // Without this the first case would be the only one certain to begin with the key missing.
        std::remove(Settings().file().c_str());
        if (c.selectItem) Settings().Write("SCANNER SET", "SELECTITEM", c.selectItem);
        scanfront::ScannerDriverChoice choice = Choice();
        choice.Open(window());
        EXPECT_EQ(choice.directSelection(), c.selection) << (c.selectItem ? c.selectItem : "-");
    }
}

// The library is put in place before the choice is built, so the kind is PC-98 and the third port
// gives model 1121 + 2 = 1123.
TEST_F(DriverChoiceTest, ADirectDriveChoiceWithThePc98LibraryWritesItsPortsModel) {
    testing_support::WriteFile(libraries_ / "ddsep3.so", "");
    scanfront::ScannerDriverChoice choice = Choice();
    choice.Open(window());
    EXPECT_EQ(choice.portKind(), PortKind::Pc98);
    ASSERT_TRUE(choice.AcceptDirect(6, "00DE-DF/01DE-DF", false));
    EXPECT_EQ(Settings().Read("SCANNER SET", "SCANNER MODEL"), "1123");
    EXPECT_EQ(Settings().Read("SCANNER SET", "SCANNER TYPE"), "3");
    EXPECT_TRUE(workarounds_.sources.empty()) << "no TWAIN source was chosen";
    // Direct-drive selections end at 6; 7 has to be refused here, as it would store a TWAIN type
    // without any source having been chosen.
    EXPECT_FALSE(choice.AcceptDirect(7, "", false)) << "TWAIN is no direct-drive choice";
}

// The vendor driver's settings file in the settings folder gets the
// threshold default only for its source's whole name, and only where the
// value is missing or empty; a value of its own stays.
class VendorSettingsTest : public scanfront_testing::ScanTest {};

// A default of 128 is filled in for a missing file, a missing key and an empty value, while a
// stored 90 stays. The names that are one blank longer or a few characters shorter must not even
// create the file, so a comparison by prefix or with blanks trimmed would fail.
TEST_F(VendorSettingsTest, TheVendorSettingsFileGetsAThresholdDefault) {
    using Plain = scanfront::DeviceWorkarounds;
    struct Case {
        const char* name;
        const char* source;
        const char* before;  // the file's text; null: no file
        const char* value;   // the key's value afterwards; null: no file
    };
    const Case cases[] = {
        {"no file", "EPSON TWAIN 3(32-bit)", nullptr, "128"},
        {"no key", "EPSON TWAIN 3(32-bit)", "[ImageSetting]\nOther=1\n", "128"},
        {"empty", "EPSON TWAIN 3(32-bit)", "[ImageSetting]\nThreshHold value=\n", "128"},
        {"its own", "EPSON TWAIN 3(32-bit)", "[ImageSetting]\nThreshHold value=90\n", "90"},
        {"longer name", "EPSON TWAIN 3(32-bit) ", nullptr, nullptr},
        {"shorter name", "EPSON TWAIN 3", nullptr, nullptr},
    };
    // The two parts are joined without a separator, so one of them has to bring it along.
    const std::string file = platform::SettingsFolder().value() + Plain::kVendorSettingsFile;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The file sits at one fixed path for all the cases, and the last two expect none, so it
        // must be removed each time.
        std::remove(file.c_str());
        if (c.before != nullptr) {
            // The text is written as raw bytes to set up the exact starting state, including a key
            // with nothing after its equals sign.
            std::FILE* out = std::fopen(file.c_str(), "w");
            ASSERT_NE(out, nullptr);
            std::fputs(c.before, out);
            std::fclose(out);
        }
        // The real implementation is called on a temporary object; the recorder of the earlier
        // tests would only note the name.
        Plain().ThresholdDefault(c.source);
        // The fallback "(none)" tells a missing key from an empty one, which would read as empty
        // text.
        const std::string value = platform::profile::GetString(
            Plain::kThresholdSection, Plain::kThresholdKey, "(none)", file);
        EXPECT_EQ(value, c.value != nullptr ? c.value : "(none)");
        // Filling in the threshold must keep the section's other keys, so Other has to survive
        // where the file had it and must not appear elsewhere.
        const bool hadOther = c.before != nullptr && std::strstr(c.before, "Other=1") != nullptr;
        EXPECT_EQ(platform::profile::GetString("ImageSetting", "Other", "", file),
                  hadOther ? "1" : "");
    }
}

}  // namespace
