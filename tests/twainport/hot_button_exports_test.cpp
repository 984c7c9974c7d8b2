// The scanner button through libTwainPort.so: a main window registered by
// the program gets the button's request, forwarded by the library, as the
// registered message the program knows under the same number.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QWidget>
#include <string>
#include <vector>
#include "twainport/hex_text.h"

#include "platform/private_profile.h"
#include "platform/registered_messages.h"
#include "tests/support/qt_application.h"
#include "tests/twainport/hot_scan_testing.h"
#include "twainport/hot_button.h"
#include "twainport/scanner_settings_folder.h"

namespace {

using RecordingWidget = twainport_testing::RecordingWindow<QWidget>;
using twainport_testing::ReceivedMessage;

// Each test gets its own fixture, which opens the library in the member initialiser and closes it
// in the destructor. RTLD_LOCAL keeps the exports out of the global symbol scope, so the tests
// reach them by name through Export. The Qt application has to exist before a test makes a widget.
class HotButtonExportsTest : public ::testing::Test {
protected:
    HotButtonExportsTest() { testing_support::EnsureApplication(); }
    ~HotButtonExportsTest() override { ::dlclose(library_); }

    // The caller names the signature and nothing checks it against the library, so the type passed
    // in has to match the exported function exactly.
    template <typename Function>
    Function Export(const char* name) {
        void* symbol = ::dlsym(library_, name);
        EXPECT_NE(symbol, nullptr) << name;
        return reinterpret_cast<Function>(symbol);
    }

    // Ages the time kept past the five-second lock.
    static void AgeTheKeptTime() {
        const std::string file =
            *twainport::ScannerSettingsPath(twainport::ScannerSettingsFile::TwainScannerIni);
        // The time is kept as hex text, so the aged one is written the same way; 60 seconds back
        // is well clear of the five.
        platform::profile::WriteString(
            "HOTBUTTON", "TICKCOUNT",
            twainport::HexText(static_cast<std::uint64_t>(twainport::SystemSeconds() - 60)), file);
    }

    void* library_ = ::dlopen(TWAINPORT_LIBRARY, RTLD_NOW | RTLD_LOCAL);
};

TEST_F(HotButtonExportsTest, TheRegisteredMessageHasTheProgramsNumber) {
    ASSERT_NE(library_, nullptr) << ::dlerror();
    using Register = int (*)(void*, void*, const char*);
    using Forward = int (*)(const char*, uintptr_t, intptr_t);
    RecordingWidget window;
    // The command line lacks "Scanning:", hence the 0, yet the window is registered all the same:
    // the forward below reaches it.
    EXPECT_EQ(Export<Register>("IsComeFromScannerHotButton")(&window, nullptr, "mortenab"), 0);
    AgeTheKeptTime();
    const auto forward = Export<Forward>("CanPostHotButtonMessage");
    EXPECT_EQ(twainport_testing::PostWhilePumping(
                  [forward] { return forward("mortenab Scanning:STI", 3, -4); }),
              1);
    const int number = platform::RegisterMessageName("POSTTWAINPORTHOTSCANMESSAGE");
    // The negative lParam shows that the sign survives the way through the library.
    EXPECT_EQ(window.messages, (std::vector<ReceivedMessage>{{number, 3, -4}}));
}

// The library answers 1 for any request of the button, whether or not it
// reached a window: here the window is disabled, then gone.
TEST_F(HotButtonExportsTest, AnyRequestOfTheButtonAnswersOne) {
    ASSERT_NE(library_, nullptr) << ::dlerror();
    using Register = int (*)(void*, void*, const char*);
    using Forward = int (*)(const char*, uintptr_t, intptr_t);
    const auto forward = Export<Forward>("CanPostHotButtonMessage");
    auto window = std::make_unique<RecordingWidget>();
    EXPECT_EQ(Export<Register>("IsComeFromScannerHotButton")(window.get(), nullptr, "Scanning:"),
              1);
    window->setEnabled(false);
    // Registering has just kept the current time. Without ageing it, the forward would stop at the
    // five-second lock and never try the disabled window.
    AgeTheKeptTime();
    EXPECT_EQ(twainport_testing::PostWhilePumping([forward] { return forward("Scanning:", 1, 2); }),
              1);
    EXPECT_TRUE(window->messages.empty());
    window.reset();
    AgeTheKeptTime();
    EXPECT_EQ(twainport_testing::PostWhilePumping([forward] { return forward("Scanning:", 1, 2); }),
              1);
    // Without the marker the request is not the button's and gets 0. No window has to answer, so
    // the call can run on this thread.
    EXPECT_EQ(forward("mortenab", 1, 2), 0);
    EXPECT_EQ(Export<int (*)(void)>("LockedSourceOfTwainPortDLL")(), 1);
    EXPECT_EQ(Export<int (*)(int)>("SetTwainPortBusyStat")(1), 1);
    EXPECT_EQ(Export<int (*)(const char*)>("SetTwainPortWorkTempDir")("/tmp/scan"), 1);
    EXPECT_EQ(Export<int (*)(const char*)>("SetTwainPortWorkTempDir")(nullptr), 0);
}

}  // namespace
