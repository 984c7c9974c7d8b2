// The scan entry points: the scanner choice they follow, the messages of a
// scan that cannot start, the remembered source name, the own-dialog path's
// test of the source and scan area, and the owner's enabled state after every
// run.
#include "scanfront/scan_entry.h"

#include <gtest/gtest.h>

#include "scanfront/scan_seams.h"
#include "tests/scanfront/scan_fixture.h"
#include "twainport/saved_test_states.h"

namespace {

using scanfront::ScanCall;
using scanfront::ScanState;

// The later steps, recorded: the dialog ends with `dialogResult`, the
// direct-drive library loads when `loads`; both disable the owner as a
// scan does.
class RecordingSeams final : public scanfront::ScanSeams {
public:
    // Keeps a copy of the scan area as it stands when the dialog would open, for the test to read
    // after the run. EndDialogRun then turns the chosen dialog result into the return value and
    // the end message, so that part runs for real.
    int RunMainDialog(ScanState& state, const ScanCall& call) override {
        ++dialogs;
        areaSeen = state.scanArea;
        scanfront::CurrentOwnerWindow().SetEnabled(call.owner, false);
        return scanfront::EndDialogRun(state, dialogResult);
    }
    // Records the choice even when loading is set to fail, so a test can check what was asked for
    // in both cases.
    bool LoadDirectDriver(const scanfront::DirectDriveChoice& choice) override {
        loaded = choice;
        return loads;
    }
    // Disables the owner and ends as a finished scan, which reaches the caller as result 1 and end
    // code 2.
    int ScanWithDirectScanner(ScanState& state, const ScanCall& call) override {
        directSource = call.source;
        scanfront::CurrentOwnerWindow().SetEnabled(call.owner, false);
        return scanfront::EndScanRun(state, scanfront::ScanEnd::Done);
    }

    int dialogResult = 1;
    int dialogs = 0;
    TwainPortRect areaSeen{};
    bool loads = true;
    scanfront::DirectDriveChoice loaded;
    std::string directSource;
};

class ScanEntryTest : public scanfront_testing::ScanTest {
protected:
    // The installed pointer refers to a member of this fixture and is not owned by the callee. It
    // has to be withdrawn in the destructor body, before the members are destroyed, or it would
    // point at a dead object.
    ScanEntryTest() { scanfront::InstallScanSeams(&seams_); }
    ~ScanEntryTest() override { scanfront::InstallScanSeams(nullptr); }

    // The source name is left unset, and mode takes either a negative code or a number of pages.
    ScanCall Call(int mode) { return {.owner = owner(), .mode = mode}; }

    // Type 3 selects direct drive, and the library name has to be present with it: without one,
    // ReadScanner falls back to asking for a driver. The section name comes back as the choice's
    // name and is also the source name handed to the scan.
    static void WriteDirectDrive(const char* dll) {
        scanfront::ScannerSettings settings = Settings();
        settings.Write("SCANNER SET", "SCANNER TYPE", "3");
        settings.Write("SCANNER SET", "SCANNER MODEL", "1121");
        settings.Write("SCANNER SET", "SCANNER DLLNAME", dll);
        settings.Write("SCANNER SET", "SCANNER SECNAME", "DR-100");
    }

    // The default source `name` (the TWAIN library keeps the state of the
    // source it tested last, so each case takes a name of its own) with a
    // saved test state of the maximum area given.
    static void SaveSourceState(const std::string& name, TwainPortRect area,
                                std::uint32_t flags0 = 0) {
        // The name is written twice, as the default source in the settings and as the key of the
        // saved state. Both must match, since the scan finds the state through the default
        // source's name.
        Settings().Write("Current Source Sec", "SourceName", name);
        twainport::TwainTestState state{};
        twainport::SetSourceName(state, name);
        state.flags0 = flags0;
        state.areaLeft = area.left;
        state.areaTop = area.top;
        state.areaRight = area.right;
        state.areaBottom = area.bottom;
        ASSERT_TRUE(twainport::SavedTestStates::InSettingsFolder().Write(name, state));
    }

    RecordingSeams seams_;
};

// The check for an owner comes before anything else: no prompt is shown, no message is sent, and
// even the source name passed in is not remembered.
TEST_F(ScanEntryTest, ANullOwnerIsRefusedSilently) {
    EXPECT_EQ(scanfront::ReadScanner({.mode = -1}), -1);
    for (auto entry : {scanfront::TwainEntry::OwnDialog, scanfront::TwainEntry::SourceUi}) {
        EXPECT_EQ(scanfront::ReadTwainScanner({.mode = -1}, "Flatbed", entry), -1);
    }
    EXPECT_TRUE(prompts_.prompter.shown.empty());
    EXPECT_TRUE(owner_.messages.empty());
    EXPECT_TRUE(scanfront::CurrentScanState().rememberedSource.empty());
}

// All the scanner types end at the same prompt when no default source is set, including type 3
// when its library name is missing. The result is -1.
TEST_F(ScanEntryTest, WithoutADefaultSourceTheUserIsAskedToChooseADriver) {
    const struct {
        const char* name;
        const char* type;  // null: missing
        bool directDriveKeys;
    } cases[] = {
        {"type missing", nullptr, false},
        {"own dialog", "1", false},
        {"source's interface", "2", false},
        {"type 7", "7", false},
        {"direct drive without its library name", "3", false},
    };
    for (const auto& c : cases) {
        prompts_.prompter.shown.clear();
        // Removes the type written by the previous case; otherwise a case that expects a missing
        // or different setup could read old keys.
        platform::profile::DeleteSection("SCANNER SET", Settings().file());
        if (c.type) Settings().Write("SCANNER SET", "SCANNER TYPE", c.type);
        EXPECT_EQ(scanfront::ReadScanner(Call(-1)), -1) << c.name;
        ASSERT_EQ(prompts_.prompter.shown.size(), 1u) << c.name;
        const platform::PromptMessage& shown = prompts_.prompter.shown[0].message;
        EXPECT_EQ(shown.text, "ｽｷｬﾝ前に､ｽｷｬﾅﾄﾞﾗｲﾊﾞを選択してください") << c.name;
        EXPECT_EQ(shown.caption, "ｽｷｬﾝ");
        EXPECT_EQ(shown.icon, platform::PromptIcon::Critical);
        EXPECT_TRUE(owner_.messages.empty()) << "no run began: " << c.name;
    }
    // The TWAIN entries don't look at the scanner type. They reach the same prompt because the
    // name passed is null and none has been remembered yet.
    for (auto entry : {scanfront::TwainEntry::OwnDialog, scanfront::TwainEntry::SourceUi}) {
        prompts_.prompter.shown.clear();
        EXPECT_EQ(scanfront::ReadTwainScanner(Call(-1), nullptr, entry), -1);
        EXPECT_EQ(prompts_.prompter.texts(),
                  std::vector<std::string>{"ｽｷｬﾝ前に､ｽｷｬﾅﾄﾞﾗｲﾊﾞを選択してください"});
    }
}

TEST_F(ScanEntryTest, ADirectDriveLibraryThatCannotLoadEndsWithTheLoadersMessage) {
    // Takes the recording steps out again, so that the real loader runs and fails on a library
    // that isn't there. The message checked below comes from that loader, and no end code is sent
    // because the run never began.
    scanfront::InstallScanSeams(nullptr);
    WriteDirectDrive("libdirect.so");
    EXPECT_EQ(scanfront::ReadScanner(Call(-1)), -1);
    EXPECT_EQ(scanfront::CurrentScanState().scannerType, 3);
    ASSERT_EQ(prompts_.prompter.shown.size(), 1u);
    EXPECT_EQ(prompts_.prompter.shown[0].message.text, "専用ﾄﾞﾗｲﾊﾞのDLLがみつかりません");
    EXPECT_EQ(prompts_.prompter.shown[0].message.icon, platform::PromptIcon::Critical);
    EXPECT_TRUE(owner_.messages.empty());
}

TEST_F(ScanEntryTest, ADirectDriveScanRunsThroughTheLoadedLibrary) {
    WriteDirectDrive("libdirect.so");
    EXPECT_EQ(scanfront::ReadScanner(Call(-220)), 1);
    EXPECT_EQ(seams_.loaded.name, "DR-100");
    EXPECT_EQ(seams_.loaded.dllName, "libdirect.so");
    EXPECT_EQ(seams_.loaded.model, 1121);
    // The scan is given the section name as its source, not the file name of the library.
    EXPECT_EQ(seams_.directSource, "DR-100");
    EXPECT_EQ(owner_.codes(), std::vector<std::intptr_t>{2});
    EXPECT_EQ(scanfront::CurrentScanState().mode, -220);
    // The same call with a loader that fails: the result is -1 and the owner hears nothing. The
    // messages are cleared first because the successful run left its code 2 there.
    seams_.loads = false;
    owner_.messages.clear();
    EXPECT_EQ(scanfront::ReadScanner(Call(-220)), -1);
    EXPECT_TRUE(owner_.messages.empty());
}

// Whatever the run did to the owner, it leaves it as it found it, and in
// front.
TEST_F(ScanEntryTest, TheOwnersEnabledStateIsRestoredAfterEveryRun) {
    // Four ways out of a run: before it begins, after a direct-drive scan, after the dialog, and
    // at the page limit. The two middle ones disable the owner on the way, so restoring it takes
    // real work there.
    enum Path { NoDefaultSource, DirectDrive, Dialog, PageLimit };
    for (Path path : {NoDefaultSource, DirectDrive, Dialog, PageLimit}) {
        for (bool enabled : {true, false}) {
            FakeDsmReset();
            // Each round gets an empty settings folder, so a default source saved in one round
            // can't turn a later one into a different path. The directory is declared before the
            // variable that names it, so the variable is restored before the directory is removed.
            testing_support::TempDir config;
            testing_support::ScopedEnvironment home("XDG_CONFIG_HOME", config.path());
            // Without this, the page limit of 0 set by one round would end the next ones early as
            // well.
            scanfront::CurrentScanState() = {};
            owner_.raised.clear();
            owner_.SetEnabled(owner(), enabled);
            if (path == DirectDrive) WriteDirectDrive("libdirect.so");
            if (path == Dialog || path == PageLimit) {
                // The dialog and page limit paths share these two names, which works because they
                // save the same area and flags under them.
                SaveSourceState("Flatbed " + std::to_string(enabled), {0, 0, 2000, 3000});
            }
            if (path == PageLimit) scanfront::CurrentScanState().pageLimit = 0;
            scanfront::ReadScanner(Call(-1));
            EXPECT_EQ(owner_.IsEnabled(owner()), enabled) << "path " << path;
            // Exactly one raise is expected, also when no run began and when the owner was
            // disabled from the start.
            EXPECT_EQ(owner_.raised, std::vector<void*>{owner()}) << "path " << path;
        }
    }
}

// The limit is checked once the run has begun, so the owner gets an end code, but before the
// dialog opens. Result 0 with code 3 is the same pair that a cancelled dialog gives.
TEST_F(ScanEntryTest, AnOwnDialogRunAtThePageLimitEndsCancelled) {
    scanfront::CurrentScanState().pageLimit = 0;
    EXPECT_EQ(scanfront::ReadTwainScanner(Call(-1), "Flatbed", scanfront::TwainEntry::OwnDialog),
              0);
    EXPECT_EQ(prompts_.prompter.texts(), std::vector<std::string>{"最大登録件数を超えました"});
    EXPECT_EQ(owner_.codes(), std::vector<std::intptr_t>{3});
    EXPECT_EQ(seams_.dialogs, 0);
}

TEST_F(ScanEntryTest, TheRememberedSourceNameIsCutAndKeptBetweenCalls) {
    std::string longName;
    // Each character takes three bytes in UTF-8, so the expected 39 bytes are 13 whole characters.
    // The cut must not fall inside the fourteenth, which would leave a broken character at the end
    // of the name.
    for (int i = 0; i < 14; ++i)
        longName += "濃";  // 42 bytes
    ScanState& state = scanfront::CurrentScanState();
    state.scannerType = 3;
    state.pageLimit = 0;  // each run ends at once
    scanfront::ReadTwainScanner(Call(-1), longName.c_str(), scanfront::TwainEntry::OwnDialog);
    EXPECT_EQ(state.rememberedSource, longName.substr(0, 39));
    // A null name means the remembered one, which must stay as it was cut by the first call; the
    // next call shows that a new name replaces it.
    scanfront::ReadTwainScanner(Call(-1), nullptr, scanfront::TwainEntry::OwnDialog);
    EXPECT_EQ(state.rememberedSource, longName.substr(0, 39));
    scanfront::ReadTwainScanner(Call(-1), "Other", scanfront::TwainEntry::OwnDialog);
    EXPECT_EQ(state.rememberedSource, "Other");
    EXPECT_EQ(state.scannerType, 3) << "the TWAIN entries leave the scanner type alone";
    EXPECT_EQ(owner_.codes(), (std::vector<std::intptr_t>{3, 3, 3}));
}

// The dialog scans over the source's maximum area, no more than A4 high when
// the area is more than 1.5 times as high as wide; an empty area keeps the
// default.
TEST_F(ScanEntryTest, TheDialogScansOverTheSourcesAreaCutToA4Height) {
    const struct {
        // Also serves as the source name, so the names must differ from each other.
        const char* name;
        // The limit is strict: 3000 is exactly 1.5 * 2000 and stays, while 3001 is cut to 2970,
        // the height of A4 in tenths of a millimetre. A cut area starts at the top, so the offset
        // of 50 becomes 0, while left and right keep their values. Without width or height the
        // default area is used.
        TwainPortRect saved;
        TwainPortRect used;
    } cases[] = {
        {"1.5 times as high", {0, 0, 2000, 3000}, {0, 0, 2000, 3000}},
        {"higher", {0, 0, 2000, 3001}, {0, 0, 2000, 2970}},
        {"a tall area with an offset", {100, 50, 2100, 3600}, {100, 0, 2100, 2970}},
        {"an empty area", {0, 0, 0, 0}, {0, 0, 2090, 2950}},
        {"no width", {500, 0, 500, 3000}, {0, 0, 2090, 2950}},
    };
    for (const auto& c : cases) {
        SaveSourceState(c.name, c.saved);
        // Brings back the default area. Otherwise an empty saved area would keep the one that the
        // previous case had set, and the last two cases would fail.
        scanfront::CurrentScanState() = {};
        seams_.dialogs = 0;
        owner_.messages.clear();
        EXPECT_EQ(scanfront::ReadScanner(Call(-1)), 1) << c.name;
        // Stops here if no dialog ran, because the area seen would then be left over from the case
        // before.
        ASSERT_EQ(seams_.dialogs, 1) << c.name;
        const TwainPortRect& used = seams_.areaSeen;
        EXPECT_EQ((std::vector<int>{used.left, used.top, used.right, used.bottom}),
                  (std::vector<int>{c.used.left, c.used.top, c.used.right, c.used.bottom}))
            << c.name;
        EXPECT_EQ(owner_.codes(), std::vector<std::intptr_t>{2}) << c.name;
    }
}

// Only 1 counts as done (result 1, code 2) and only 2 as cancelled (result 0, code 3). The other
// values tried, 0, -1 and 7, end as a failure with result -1 and code 4, so an unexpected dialog
// result is not taken for success.
TEST_F(ScanEntryTest, TheDialogsResultDecidesTheEndCode) {
    const struct {
        int dialog;
        int result;
        std::intptr_t code;
    } cases[] = {{1, 1, 2}, {2, 0, 3}, {0, -1, 4}, {-1, -1, 4}, {7, -1, 4}};
    SaveSourceState("Flatbed", {0, 0, 2000, 3000});
    for (const auto& c : cases) {
        owner_.messages.clear();
        seams_.dialogResult = c.dialog;
        EXPECT_EQ(scanfront::ReadScanner(Call(5)), c.result) << c.dialog;
        EXPECT_EQ(owner_.codes(), std::vector<std::intptr_t>{c.code}) << c.dialog;
        // A positive mode is the number of pages to scan.
        EXPECT_EQ(scanfront::CurrentScanState().pagesToScan, 5);
    }
}

// A source whose saved state keeps the own dialog from using it takes the
// fall-back loop instead of the dialog; here the source cannot be opened.
TEST_F(ScanEntryTest, AnUnusableSourceTakesTheFallBackLoopNotTheDialog) {
    // Each bit is tried alone, since one of them is enough to keep the dialog from opening. The
    // number in the name gives each state a source of its own.
    for (std::uint32_t flags0 : {0x1u, 0x2u, 0x80u, 0x100u}) {
        SaveSourceState("Flatbed " + std::to_string(flags0), {0, 0, 2000, 3000}, flags0);
        owner_.messages.clear();
        EXPECT_EQ(scanfront::ReadScanner(Call(-1)), -1) << flags0;
        EXPECT_EQ(seams_.dialogs, 0) << flags0;
        // Code 4 shows that a run did begin and then failed, unlike the case without a default
        // source, where the result is also -1 but no code is sent.
        EXPECT_EQ(owner_.codes(), std::vector<std::intptr_t>{4}) << flags0;
    }
}

}  // namespace
