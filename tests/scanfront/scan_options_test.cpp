// The configuration exports' logic: the page limit, the scan type and its
// option, the scanner choice into callers' buffers and the panel's defaults.
#include "scanfront/scan_options.h"

#include <gtest/gtest.h>

#include "scanfront/scanner_set.h"
#include "tests/scanfront/scan_fixture.h"

namespace {

// Checks the configuration calls against a private settings folder and the fake manager. The page
// limit and scan type tests work on a local scan state that carries over from step to step, so the
// order of their rows matters. The other tests write the scanner choice as a user's saved
// settings, mostly through WriteScannerSet, and then read it back through the calls under test.
// Where cases share one folder, keys left by the case before have to be removed first.
class ScanOptionsTest : public scanfront_testing::ScanTest {
protected:
    // A null argument leaves its key untouched, whatever an earlier call wrote, while an empty
    // string writes an empty value. The tests rely on this to tell a missing key from an empty
    // one.
    static void WriteScannerSet(const char* type, const char* model, const char* dll,
                                const char* section) {
        scanfront::ScannerSettings settings = Settings();
        if (type) settings.Write("SCANNER SET", "SCANNER TYPE", type);
        if (model) settings.Write("SCANNER SET", "SCANNER MODEL", model);
        if (dll) settings.Write("SCANNER SET", "SCANNER DLLNAME", dll);
        if (section) settings.Write("SCANNER SET", "SCANNER SECNAME", section);
    }
};

TEST_F(ScanOptionsTest, APageLimitOfZeroOrBelowLeavesTheLimitInForce) {
    scanfront::ScanState state;
    const struct {
        int set;
        int limit;
    } steps[] = {{5, 5}, {-1, 5}, {0, 5}, {-100, 5}, {3, 3}, {1, 1}, {0, 1}};
    for (const auto& step : steps) {
        // The call returns its argument even when it ignores it: after 5, setting -1 returns -1
        // and the limit stays 5.
        EXPECT_EQ(scanfront::SetScanPageLimit(state, step.set), step.set);
        EXPECT_EQ(state.pageLimit, step.limit) << "after " << step.set;
    }
}

TEST_F(ScanOptionsTest, TheScanTypeOptionPacksThePreviousValuesAndKeepsTheOptionOnlyWithAType) {
    scanfront::ScanState state;
    const struct {
        unsigned type;
        int flags;
        int option;
        int answer;  // the values before
        int optionKept;
    } steps[] = {
        {0, 0x10, 5, 0, 0},
        {2, 0x40, 1, 0x10, 1},
        {0, 0x40, 1, 0x20040, 0},
        {0xFFFF, 0x7FFF, 3, 0x40, 3},
        {1, 0, 0, static_cast<int>(0xFFFF7FFFu), 0},
    };
    for (const auto& step : steps) {
        // The answer holds the previous type in the upper 16 bits and the previous flags in the
        // lower ones, so type 2 with flags 0x40 is returned by the next call as 0x20040. With type
        // 0xFFFF the top bit is set and the answer is a negative int, hence the cast in the table.
        // An option passed with type 0 is stored as 0.
        EXPECT_EQ(scanfront::SetScanTypeOption(state, step.type, step.flags, step.option),
                  step.answer)
            << step.type;
        EXPECT_EQ(state.scanType, step.type);
        EXPECT_EQ(state.optionFlags, step.flags);
        EXPECT_EQ(state.option, step.optionKept) << step.type;
    }
}

TEST_F(ScanOptionsTest, TheScannerTypeReadsAsOneUnlessItIsTwoOrThree) {
    const struct {
        const char* value;  // null: missing
        int type;
    } cases[] = {{nullptr, 1}, {"", 1},   {"0", 1},    {"1", 1},   {"2", 2},          {"3", 3},
                 {"7", 1},     {"-2", 1}, {"2abc", 2}, {"abc", 1}, {"99999999999", 1}};
    for (const auto& c : cases) {
        scanfront::ScannerSettings settings = Settings();
        if (c.value) {
            settings.Write("SCANNER SET", "SCANNER TYPE", c.value);
        } else {
            // The cases share one settings folder, so a missing key has to be deleted; just not
            // writing it would depend on the order of the rows.
            platform::profile::DeleteKey("SCANNER SET", "SCANNER TYPE", settings.file());
        }
        // Leading digits count, so "2abc" reads as 2, while a number outside 2 and 3, or too large
        // for an int, falls back to 1.
        EXPECT_EQ(scanfront::ReadScannerType(settings), c.type) << (c.value ? c.value : "missing");
    }
}

TEST_F(ScanOptionsTest, TheScannerSetOfATwainScannerNeedsADefaultSource) {
    WriteScannerSet("2", nullptr, nullptr, nullptr);
    scanfront::ScannerSet chosen;
    // The type alone is not enough: the name comes from the default source, and without one the
    // call fails with -1. Once it exists, the library name is a single space and the model a fixed
    // 1008.
    EXPECT_EQ(scanfront::ReadScannerSet(Settings(), chosen), -1);
    SetDefaultSource("Flatbed");
    EXPECT_EQ(scanfront::ReadScannerSet(Settings(), chosen), 2);
    EXPECT_EQ(chosen.name, "Flatbed");
    EXPECT_EQ(chosen.dllName, " ");
    EXPECT_EQ(chosen.model, 1008);
}

TEST_F(ScanOptionsTest, ADirectDriveScannerNeedsAllThreeKeys) {
    // A default source is present throughout, so a -1 below can only come from the direct drive
    // keys.
    SetDefaultSource("Flatbed");
    const struct {
        const char* name;
        const char* model;
        const char* dll;
        const char* section;
        int result;
    } cases[] = {
        {"all three", "1121", "libdirect.so", "DR-100", 3},
        {"model missing", nullptr, "libdirect.so", "DR-100", -1},
        {"model empty", "", "libdirect.so", "DR-100", -1},
        {"library missing", "1121", nullptr, "DR-100", -1},
        {"section empty", "1121", "libdirect.so", "", -1},
        {"a model that is no number reads 0", "abc", "libdirect.so", "DR-100", 3},
    };
    for (const auto& c : cases) {
        // WriteScannerSet skips null values, so without this the "model missing" case would still
        // find the 1121 of the case before it.
        platform::profile::DeleteSection("SCANNER SET", Settings().file());
        WriteScannerSet("3", c.model, c.dll, c.section);
        scanfront::ScannerSet chosen;
        EXPECT_EQ(scanfront::ReadScannerSet(Settings(), chosen), c.result) << c.name;
        // The failing rows hold null pointers, which the comparisons and atoi below must not
        // receive.
        if (c.result != 3) continue;
        EXPECT_EQ(chosen.name, c.section);
        EXPECT_EQ(chosen.dllName, c.dll);
        EXPECT_EQ(chosen.model, std::atoi(c.model));
    }
}

TEST_F(ScanOptionsTest, TheScannerSetReachesTheCallersBuffersCutToTheirSize) {
    const std::string longName(120, 'n');
    WriteScannerSet("3", "1001", "libdirect.so", longName.c_str());
    char name[100];
    char dll[100];
    int model = 0;
    EXPECT_EQ(scanfront::ReadScannerSetInto(Settings(), {name, dll, &model}), 3);
    // The buffer takes 99 of the 120 characters and the terminating zero, and the call still
    // succeeds.
    EXPECT_EQ(std::string(name), longName.substr(0, 99));
    EXPECT_STREQ(dll, "libdirect.so");
    EXPECT_EQ(model, 1001);
    // The settings are complete here, so each -1 is due to the one null pointer alone.
    EXPECT_EQ(scanfront::ReadScannerSetInto(Settings(), {nullptr, dll, &model}), -1);
    EXPECT_EQ(scanfront::ReadScannerSetInto(Settings(), {name, nullptr, &model}), -1);
    EXPECT_EQ(scanfront::ReadScannerSetInto(Settings(), {name, dll, nullptr}), -1);
}

TEST_F(ScanOptionsTest, ThePanelsDefaultsComeOnlyForAUsableScannerWithBothSaved) {
    const struct {
        const char* name;
        const char* type;
        bool registered;
        const char* dpi;  // null: missing
        const char* adf;
        int result;
        int dpiOut;
        int adfOut;
    } cases[] = {
        {"direct drive", "3", false, "400", "1", 1, 400, 1},
        {"registered TWAIN source", "1", true, "300", "0", 1, 300, 0},
        {"unregistered TWAIN source", "1", false, "300", "0", 0, -7, -7},
        {"source's own interface", "2", true, "300", "0", 0, -7, -7},
        {"resolution missing", "3", false, nullptr, "1", 0, -7, -7},
        {"feeder missing", "3", false, "400", nullptr, 0, -7, -7},
        {"negative resolution", "3", false, "-5", "1", 0, -7, -7},
        {"negative feeder", "3", false, "400", "-1", 0, -7, -7},
        {"resolution 0", "3", false, "0", "0", 1, 0, 0},
        {"resolution 99999", "3", false, "99999", "1", 1, 99999, 1},
    };
    for (const auto& c : cases) {
        FakeDsmReset();
        // Each case gets its own folder, which hides the fixture's for one iteration. Otherwise a
        // registration or a saved resolution from an earlier row would make the "unregistered" and
        // "missing" rows pass for usable ones.
        testing_support::TempDir config;
        testing_support::ScopedEnvironment home("XDG_CONFIG_HOME", config.path());
        SetDefaultSource("Flatbed");
        WriteScannerSet(c.type, "1121", "libdirect.so", "DR-100");
        if (c.registered) {
            // A source counts as registered when this file has a section under its name, which is
            // what separates the second row from the third.
            platform::profile::WriteString("Flatbed", "TESTTWAINSTATE", "0",
                                           config.path() + "/Corvanta/scanner/TwainPort.kvr");
        }
        if (c.dpi) Settings().Write("CTL PANEL", "SCAN DPI", c.dpi);
        if (c.adf) Settings().Write("CTL PANEL", "ADF", c.adf);
        // No row saves -7, so finding it afterwards proves that a refused call wrote neither
        // value. Zero and 99999 are accepted as saved, whereas a negative value in either key
        // refuses both.
        int dpi = -7;
        int adf = -7;
        EXPECT_EQ(scanfront::GetDefaultGuiStat(Settings(), &dpi, &adf), c.result) << c.name;
        EXPECT_EQ(dpi, c.dpiOut) << c.name;
        EXPECT_EQ(adf, c.adfOut) << c.name;
        EXPECT_EQ(scanfront::GetDefaultGuiStat(Settings(), nullptr, &adf), 0) << c.name;
        EXPECT_EQ(scanfront::GetDefaultGuiStat(Settings(), &dpi, nullptr), 0) << c.name;
    }
}

}  // namespace
