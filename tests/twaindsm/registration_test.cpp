// The manager registers the devices it lists in the TWAIN library's settings
// file, as the library lists them through it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/global_block.h"
#include "platform/private_profile.h"
#include "tests/support/recording_prompter.h"
#include "tests/support/test_environment.h"
#include "tests/twaindsm/sane_manager.h"
#include "twainport/scanner_settings_folder.h"
#include "twainport/twain_connection.h"
#include "twainport/twain_session.h"
#include "twainport/twain_test_state.h"

namespace {

const std::string kFirst = "Noname frontend-tester";
const std::string kSecond = "Noname frontend-tester #2";
// The same text is expected whether the settings file can't be read or can't be written.
const std::string kUnwritable = "ｽｷｬﾅを登録できません。TwainPort.kvrに書き込めません";

// Lists the sources through the library and then reads what that left in the settings file. The
// fixture's members set up the surroundings, so a test needs no preparation of its own.
class RegistrationTest : public ::testing::Test {
protected:
    // The sources the TWAIN library lists through the manager.
    int ListThroughTheLibrary() {
        twainport::TwainConnection connection;
        void* list = nullptr;
        // The list comes back as a global block that the caller must free; these tests use only
        // the count.
        const int count = twainport::GetTwainSource(connection, &parent_, &list);
        GlobalBlockFree(list);
        return count;
    }

    // The path lies under XDG_CONFIG_HOME, which configHome_ points at this test's own folder, so
    // the user's real settings stay out of it.
    std::string Kvr() const {
        return *twainport::ScannerSettingsPath(twainport::ScannerSettingsFile::TwainPortKvr);
    }

    // Parses the section's state text, which must yield 21 fields. A shortfall is reported with
    // the source and the text, but the state is returned even so, and the caller's checks still
    // run.
    twainport::TwainTestState Registered(const std::string& source) const {
        twainport::TwainTestState state{};
        const std::string text = platform::profile::GetString(source, "TESTTWAINSTATE", "", Kvr());
        EXPECT_EQ(twainport::ReadTestStateText(text, state), 21) << source << ": " << text;
        return state;
    }

    // The order of these members matters: config_ must exist before configHome_ takes its path,
    // and as destruction runs backwards, the variable is restored before the folder goes.
    testing_support::TempDir config_;
    testing_support::ScopedEnvironment configHome_{"XDG_CONFIG_HOME", config_.path()};
    testing_support::ScopedEnvironment manager_{"MORTENAB_TWAIN_DSM", TWAINDSM_LIBRARY};
    testing_support::RecordingPrompterScope prompts_;
    // Needed for its constructor, which names the SANE configuration folder and writes its files.
    // No test here calls the manager through it; the library does so by way of MORTENAB_TWAIN_DSM.
    twaindsm_test::SaneManager sane_;
    int parent_ = 0;
};

TEST_F(RegistrationTest, ListingGivesEachNewDeviceASectionDescribingIt) {
    ASSERT_EQ(ListThroughTheLibrary(), 2);
    for (const std::string& source : {kFirst, kSecond}) {
        SCOPED_TRACE(source);
        const twainport::TwainTestState state = Registered(source);
        EXPECT_EQ(state.resolution.maximum, 1200);
        EXPECT_EQ(state.resolution.minimum, 1);
        EXPECT_EQ(state.resolution.step, 1);
        EXPECT_EQ(state.unsupportedResolutions, 0u);
        EXPECT_EQ(state.areaLeft, 0);
        EXPECT_EQ(state.areaTop, 0);
        // The 200 mm bed as the library's probe reads it, in inches.
        EXPECT_EQ(state.areaRight, 1999);
        EXPECT_EQ(state.areaBottom, 1999);
        EXPECT_EQ(state.unsupportedPixelTypes, 4u) << "palette is never offered";
        // The three masks cover the bits of 0x7E between them: 0x1C and 0x20 must be set in full
        // and both bits of 0x42 clear, as in 0x3C. Bits 0x01 and 0x80 are not checked.
        EXPECT_EQ(state.flags4 & 0x1C, 0x1Cu) << "no brightness, contrast or threshold";
        EXPECT_EQ(state.flags4 & 0x20, 0x20u) << "a pixel type is unsupported";
        EXPECT_EQ(state.flags4 & 0x42, 0u) << "every standard resolution and a feeder";
        EXPECT_EQ(state.flags0, 0u);
        // Registering writes this one key and nothing else into the section.
        EXPECT_EQ(platform::profile::KeyNames(source, Kvr()),
                  std::vector<std::string>{"TESTTWAINSTATE"});
    }
    EXPECT_TRUE(prompts_.prompter.texts().empty());
}

TEST_F(RegistrationTest, ASectionWrittenBeforehandIsLeftAlone) {
    // Differs from what the manager would write for this device, so an overwrite would show. The
    // section is written in other letter case than the device's name and must still count as its
    // section.
    const std::string own = "10,5c,0,3000,4,0,2159,0,2970,600,100,1,0,0,0,0,0,0,0,0,0";
    ASSERT_TRUE(
        platform::profile::WriteString("noname FRONTEND-tester #2", "TESTTWAINSTATE", own, Kvr()));
    ASSERT_TRUE(
        platform::profile::WriteString("noname FRONTEND-tester #2", "READY", "INIT", Kvr()));
    ASSERT_EQ(ListThroughTheLibrary(), 2);
    EXPECT_EQ(platform::profile::GetString(kSecond, "TESTTWAINSTATE", "", Kvr()), own);
    EXPECT_EQ(platform::profile::GetString(kSecond, "READY", "", Kvr()), "INIT");
    // The other device had no section and still gets one: whether to register is decided for each
    // device, not for the file as a whole.
    EXPECT_EQ(Registered(kFirst).areaRight, 1999);

    // A second listing finds both registered and writes nothing.
    const std::string before = testing_support::ReadFile(Kvr());
    ASSERT_EQ(ListThroughTheLibrary(), 2);
    EXPECT_EQ(testing_support::ReadFile(Kvr()), before);
}

TEST_F(RegistrationTest, AnUnreadableOrReadOnlySettingsFileGivesAMessageAndStaysAsItWas) {
    struct Case {
        const char* name;
        bool folder;  // the file's place taken by a folder
        mode_t mode;
    };
    const Case cases[] = {
        {"unreadable", true, 0700},
        {"read-only", false, 0444},
    };
    const std::string other = "[Other scanner]\nTESTTWAINSTATE=0,40,0,0,0\n";
    // Asking for the path seeds a missing file, so it is asked once.
    const std::string kvr = Kvr();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears whatever stands at the path, be it the seeded file or the folder of the case
        // before, so that each case builds its own.
        std::filesystem::remove_all(kvr);
        if (c.folder) {
            // A folder can't be read as a file whatever its permissions, which makes the case
            // unreadable.
            std::filesystem::create_directory(kvr);
        } else {
            testing_support::WriteFile(kvr, other);
        }
        // The mode is set after the content is written, as WriteFile itself needs write access.
        ASSERT_EQ(::chmod(kvr.c_str(), c.mode), 0);
        // The prompter is shared by the cases, so the message of the one before must not count for
        // this one.
        prompts_.prompter.shown.clear();
        EXPECT_EQ(ListThroughTheLibrary(), 2) << "the sources are listed all the same";
        // Two devices are waiting to be registered, yet exactly one message is expected for the
        // listing.
        EXPECT_EQ(prompts_.prompter.texts(), std::vector<std::string>{kUnwritable});
        if (!c.folder) {
            EXPECT_EQ(testing_support::ReadFile(kvr), other);
        }
        ::chmod(kvr.c_str(), 0700);
    }
    std::filesystem::remove_all(kvr);
}

}  // namespace
