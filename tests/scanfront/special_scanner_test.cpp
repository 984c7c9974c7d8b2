// The direct-drive loader over the test library built beside the front end:
// what it refuses, the per-page call's results and messages, the feeder's
// wait, and the density value and page flags the library is given.
#include "scanfront/special_scanner.h"

#include <dlfcn.h>

#include <gtest/gtest.h>
#include <QElapsedTimer>
#include <QTimer>
#include <filesystem>
#include <fstream>

#include "platform/global_block.h"
#include "scanfront/scan_conditions.h"
#include "scanfront/scan_texts.h"
#include "tests/support/qt_application.h"
#include "tests/support/recording_prompter.h"

namespace {

using scanfront::CSpecialScanner;
using scanfront::DirectPageRequest;

// Ends in a slash because folder and file name are simply joined, here and in the cases below.
const std::string kFolder = DIRECT_DRIVE_FOLDER "/";

// The test library's controls, reached through the handle the loader shares.
class FakeLibrary {
public:
    // Opening a library that is already loaded gives another reference to the same copy. What is
    // scripted through this handle is therefore what the scanner's calls meet, provided both open
    // the same file.
    FakeLibrary() : handle_(dlopen((kFolder + "ddtest1.so").c_str(), RTLD_NOW)) {}
    ~FakeLibrary() {
        // Gives back only this object's reference; the library stays loaded while the scanner
        // still holds its own.
        if (handle_ != nullptr) dlclose(handle_);
    }
    // The arguments follow the exported function's order, not the order of the calls, in which the
    // paper check and the set-up come before ready. With storePage false the library reports
    // success without handing over a page.
    void Script(short open, short ready, short hasPaper, short setUp, short readPage,
                bool storePage = true) const {
        Get<void (*)(short, short, short, short, short, int)>("FakeDirectDriveScript")(
            open, ready, hasPaper, setUp, readPage, storePage ? 1 : 0);
    }
    // The library's record is one string of call names separated by spaces, which lets a test
    // compare the whole sequence at once.
    std::string Calls() const { return Get<const char* (*)()>("FakeDirectDriveCalls")(); }
    void LastSetUp(short& value, short& resolution, short& grey, int& flags) const {
        Get<void (*)(short*, short*, short*, int*)>("FakeDirectDriveLastSetUp")(&value, &resolution,
                                                                                &grey, &flags);
    }
    bool Loaded() const { return handle_ != nullptr; }

private:
    template <typename F>
    F Get(const char* name) const {
        // The cast drops all type checking, so F must match the exported function's signature
        // exactly, including int where a bool might be expected.
        return reinterpret_cast<F>(dlsym(handle_, name));
    }
    void* handle_;
};

class SpecialScannerTest : public ::testing::Test {
protected:
    // The assertions stand in SetUp because gtest skips the test body after a fatal failure here.
    // Without a loaded library, the control calls would go through null pointers.
    void SetUp() override {
        ASSERT_TRUE(fake.Loaded());
        // The name is given with ".dll" although the file is "ddtest1.so"; the loader turns one
        // into the other.
        ASSERT_TRUE(scanner.Load({"section", "ddtest1.dll", 1001}, nullptr));
        // Cleared so that the tests count only the messages of their own calls.
        prompts.prompter.shown.clear();
    }

    static DirectPageRequest Request() {
        DirectPageRequest request;
        request.area = {0, 0, 100, 50};
        request.resolution = 200;
        return request;
    }

    // Declared first, so it is in place before the scanner is built and is removed only after the
    // scanner has been destroyed.
    testing_support::RecordingPrompterScope prompts;
    FakeLibrary fake;
    CSpecialScanner scanner{kFolder};
};

TEST(SpecialScannerLoadTest, RefusesNamesOutsideItsFolderAndIncompleteLibraries) {
    const std::filesystem::path junkFolder =
        std::filesystem::temp_directory_path() / "special_scanner_junk";
    std::filesystem::create_directories(junkFolder);
    // The file exists under the name the loader will look for but is no library, so this case
    // reaches the dynamic loader and fails there, unlike "ddmissing.dll", which has no file.
    std::ofstream(junkFolder / "ddjunk.so") << "not a library";
    // The refusals cover separators of both kinds, leading dots, over-long names and missing or
    // incomplete libraries. In the last case the folder, its slash and the name come to 246 + 1 +
    // 11 = 258 characters.
    const struct {
        std::string folder;
        std::string name;
    } cases[] = {
        {kFolder, "sub/ddtest1.dll"},
        {kFolder, "sub\\ddtest1.dll"},
        {kFolder, "../lib/ddtest1.dll"},
        {kFolder, "..ddtest1.dll"},
        {kFolder, ""},
        {kFolder, std::string(300, 'd') + ".dll"},
        {kFolder, "ddmissing.dll"},
        {kFolder, "libm.so.6"},    // found only by a search of the library path
        {kFolder, "ddtest0.dll"},  // lacks the feeder's entry
        {junkFolder.string() + "/", "ddjunk.dll"},
        {std::string(246, 'f') + "/", "ddtest1.dll"},
    };
    for (const auto& c : cases) {
        // A new prompter and a new scanner for each case make the count of exactly one message
        // belong to that case.
        testing_support::RecordingPrompterScope prompts;
        CSpecialScanner scanner(c.folder);
        EXPECT_FALSE(scanner.Load({"section", c.name, 1001}, nullptr)) << c.name;
        EXPECT_FALSE(scanner.IsLoaded()) << c.name;
        ASSERT_EQ(prompts.prompter.shown.size(), 1u) << c.name;
        EXPECT_EQ(prompts.prompter.shown[0].message.text, scanfront::kNoDirectDriverText);
        EXPECT_EQ(prompts.prompter.shown[0].message.caption, scanfront::kScanCaption);
        EXPECT_EQ(prompts.prompter.shown[0].message.icon, platform::PromptIcon::Critical);
    }
    std::filesystem::remove_all(junkFolder);
}

TEST(SpecialScannerLoadTest, AFailedLoadUnloadsTheLibraryBefore) {
    testing_support::RecordingPrompterScope prompts;
    CSpecialScanner scanner(kFolder);
    ASSERT_TRUE(scanner.Load({"section", "ddtest1.dll", 1001}, nullptr));
    // A failed load does not fall back on the library loaded before it.
    EXPECT_FALSE(scanner.Load({"section", "ddmissing.dll", 1001}, nullptr));
    EXPECT_FALSE(scanner.IsLoaded());
    void* page = nullptr;
    // Reading with nothing loaded gives the error result, so callers need not ask IsLoaded first.
    EXPECT_EQ(scanner.ReadPage({}, &page), scanfront::kDirectPageError);
}

TEST_F(SpecialScannerTest, EachLibraryAnswerGivesItsResultAndMessage) {
    const std::string notConnected = scanfront::kNotConnectedText;
    const std::string scanError = scanfront::kScanErrorText;
    const std::string unknown = scanfront::kUnknownScanErrorText;
    // Zero is success for each call. A positive code is added to the message after two spaces, a
    // negative one gives the unknown-error text, and 999 fails silently. Code 2 from the read
    // means cancelled. Close follows whenever open succeeded, even if a later step failed, and is
    // left out when open itself failed.
    const struct {
        short open, ready, setUp, readPage;
        int result;
        const char* calls;
        std::string message;  // empty: none
    } cases[] = {
        {0, 0, 0, 0, scanfront::kDirectPageRead, "open setup ready read close", ""},
        {999, 0, 0, 0, scanfront::kDirectPageError, "open", ""},
        {5, 0, 0, 0, scanfront::kDirectPageError, "open", notConnected + "  5"},
        {-3, 0, 0, 0, scanfront::kDirectPageError, "open", unknown},
        {0, 0, 7, 0, scanfront::kDirectPageError, "open setup close", scanError + "  7"},
        {0, 4, 0, 0, scanfront::kDirectPageError, "open setup ready close", scanError + "  4"},
        {0, 0, -1, 0, scanfront::kDirectPageError, "open setup close", unknown},
        {0, 0, 0, 2, scanfront::kDirectPageCancelled, "open setup ready read close", ""},
        {0, 0, 0, 999, scanfront::kDirectPageError, "open setup ready read close", ""},
        {0, 0, 0, -2, scanfront::kDirectPageError, "open setup ready read close", unknown},
        {0, 0, 0, 12, scanfront::kDirectPageError, "open setup ready read close",
         scanError + "  12"},
    };
    for (const auto& c : cases) {
        prompts.prompter.shown.clear();
        // Paper is scripted as present, but the expected sequences contain no "paper" call, since
        // these requests leave the feeder check off.
        fake.Script(c.open, c.ready, 1, c.setUp, c.readPage);
        void* page = nullptr;
        EXPECT_EQ(scanner.ReadPage(Request(), &page), c.result) << c.calls;
        EXPECT_EQ(fake.Calls(), c.calls);
        // A block comes back only with kDirectPageRead; cancelling and errors leave the pointer
        // null.
        EXPECT_EQ(page != nullptr, c.result == scanfront::kDirectPageRead) << c.calls;
        // The caller owns the page and frees it here; for the failing cases this is a call with
        // null.
        GlobalBlockFree(page);
        if (c.message.empty()) {
            EXPECT_TRUE(prompts.prompter.shown.empty()) << c.calls;
        } else {
            ASSERT_EQ(prompts.prompter.shown.size(), 1u) << c.calls;
            EXPECT_EQ(prompts.prompter.shown[0].message.text, c.message);
            EXPECT_EQ(prompts.prompter.shown[0].message.caption, scanfront::kScanCaption);
            EXPECT_EQ(prompts.prompter.shown[0].message.icon, platform::PromptIcon::Warning);
        }
    }
}

TEST_F(SpecialScannerTest, ASuccessWithoutAPageReadsAsAPageReadWithNoBlock) {
    fake.Script(0, 0, 1, 0, 0, false);
    // Starts as a non-null dummy, so the null expected below proves that ReadPage cleared the
    // pointer itself.
    void* page = reinterpret_cast<void*>(1);
    EXPECT_EQ(scanner.ReadPage(Request(), &page), scanfront::kDirectPageRead);
    EXPECT_EQ(page, nullptr);
}

TEST_F(SpecialScannerTest, PassesTheNegatedValueAreaResolutionGreyAndFlags) {
    fake.Script(0, 0, 1, 0, 0);
    DirectPageRequest request = Request();
    request.value = 40;
    request.grey = true;
    request.flags = 0x35;
    void* page = nullptr;
    ASSERT_EQ(scanner.ReadPage(request, &page), scanfront::kDirectPageRead);
    // A grey request yields a page of 8 bits per pixel.
    EXPECT_EQ(scanfront::PageBitCount(page), 8);
    GlobalBlockFree(page);
    short value = 0, resolution = 0, grey = 0;
    int flags = 0;
    fake.LastSetUp(value, resolution, grey, flags);
    // The brightness value changes sign on its way to the library: 40 in the request arrives as
    // -40. Resolution, grey and flags arrive unchanged.
    EXPECT_EQ(value, -40);
    EXPECT_EQ(resolution, 200);
    EXPECT_EQ(grey, 1);
    EXPECT_EQ(flags, 0x35);
}

TEST_F(SpecialScannerTest, TheFeederCheckStopsWithoutPaper) {
    // No paper stops the page only when the check is wanted and the feeder is on; then the library
    // is closed again before any set-up. With the feeder off the paper call is not made at all, so
    // the scripted lack of paper goes unnoticed.
    const struct {
        bool feederCheck, feederOn;
        short hasPaper;
        int result;
        const char* calls;
    } cases[] = {
        {true, true, 0, scanfront::kDirectNoPaper, "open paper close"},
        {false, false, 0, scanfront::kDirectPageRead, "open setup ready read close"},
        {true, false, 0, scanfront::kDirectPageRead, "open setup ready read close"},
    };
    for (const auto& c : cases) {
        prompts.prompter.shown.clear();
        fake.Script(0, 0, c.hasPaper, 0, 0);
        DirectPageRequest request = Request();
        request.feederCheck = c.feederCheck;
        request.feederOn = c.feederOn;
        void* page = nullptr;
        EXPECT_EQ(scanner.ReadPage(request, &page), c.result) << c.calls;
        GlobalBlockFree(page);
        EXPECT_EQ(fake.Calls(), c.calls);
        // Only the stopped page tells the user about the empty feeder; the other two show nothing.
        const std::vector<std::string> expected =
            c.result == scanfront::kDirectNoPaper
                ? std::vector<std::string>{scanfront::kNoFeederPaperText}
                : std::vector<std::string>{};
        EXPECT_EQ(prompts.prompter.texts(), expected);
    }
    // A library that cannot be opened counts as having no paper.
    fake.Script(999, 0, 1, 0, 0);
    EXPECT_FALSE(scanner.FeederHasPaper(nullptr));
    fake.Script(0, 0, 1, 0, 0);
    EXPECT_TRUE(scanner.FeederHasPaper(nullptr));
    // The separate question opens and closes the library by itself, so it leaves no session open
    // for a later page.
    EXPECT_EQ(fake.Calls(), "open paper close");
}

TEST_F(SpecialScannerTest, WithTheFeederOnAPageWaitsTwoSecondsWithEventsFlowingBeforeClosing) {
    // The timer below and the event processing during the wait both need a Qt application object.
    testing_support::EnsureApplication();
    fake.Script(0, 0, 1, 0, 0);
    DirectPageRequest request = Request();
    request.feederCheck = true;
    request.feederOn = true;
    int ticks = 0;
    std::string callsDuringWait;
    QTimer ticker;
    // Each tick overwrites the record, so after ReadPage it holds what the library had been asked
    // by the last tick. Ticks can only arrive while ReadPage lets events run.
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        ++ticks;
        callsDuringWait = fake.Calls();
    });
    ticker.start(100);
    QElapsedTimer elapsed;
    elapsed.start();
    void* page = nullptr;
    EXPECT_EQ(scanner.ReadPage(request, &page), scanfront::kDirectPageRead);
    GlobalBlockFree(page);
    EXPECT_GE(elapsed.elapsed(), 2000);
    // A tick every 100 ms would give about 20 in two seconds; asking for 5 leaves room for a slow
    // machine while still proving that events were handled.
    EXPECT_GE(ticks, 5);
    // The missing "close" shows that the wait comes before the library is closed, not after.
    EXPECT_EQ(callsDuringWait, "open paper setup ready read");
    EXPECT_EQ(fake.Calls(), "open paper setup ready read close");
}

TEST(DirectDriveErrorTest, ACodeOfZeroShowsTheTextAloneOrNothing) {
    testing_support::RecordingPrompterScope prompts;
    scanfront::ShowDirectDriveError(0, "");
    scanfront::ShowDirectDriveError(0, "text");
    scanfront::ShowDirectDriveError(3, "");
    // Three calls give two messages: code 0 with no text shows nothing, code 0 with text shows the
    // text alone, and code 3 with no text shows two spaces and the number.
    EXPECT_EQ(prompts.prompter.texts(), (std::vector<std::string>{"text", "  3"}));
}

TEST(DirectDensityTest, PixelTypeAndValueFollowTheStateAndPanel) {
    using scanfront::kPanelBlackAndWhite;
    using scanfront::kPanelColour;
    using scanfront::kPanelGrey;
    const twainport::TwainRange stepped{100, -100, 1};
    const twainport::TwainRange unstepped{100, -101, 0};
    const twainport::TwainRange empty{0, 0, 0};
    // Grey follows from a grey or colour panel, from selection 5 or -1, or from pixel type bit
    // 0x1. Bit 0x2 overrides these, as 0x3 and the grey panel with 0x2 show. Flags 0x14 also give
    // grey, but 0x10 alone does not. The value depends on the brightness range: 128 gives 100 on
    // the stepped range and -1 on the unstepped one, and 64 on the empty range gives 0.
    const struct {
        twainport::TwainRange brightness;
        std::uint32_t flags4, pixelTypes;
        int type, selection, density;
        int value;
        bool grey;
    } cases[] = {
        {stepped, 0, 0, kPanelBlackAndWhite, 2, 128, 100, false},
        {stepped, 0, 0, kPanelBlackAndWhite, 2, -128, -100, false},
        {stepped, scanfront::kNegateBrightness, 0, kPanelBlackAndWhite, 2, 128, -100, false},
        {unstepped, 0, 0, kPanelBlackAndWhite, 2, 128, -1, false},
        {empty, 0, 0, kPanelBlackAndWhite, 0, 64, 0, false},
        {stepped, 0, 0, kPanelGrey, 2, 128, 100, true},
        {stepped, 0, 0, kPanelColour, 2, 128, 100, true},
        {stepped, 0, 0, kPanelBlackAndWhite, 5, 128, 100, true},
        {stepped, 0, 0, kPanelBlackAndWhite, -1, 128, 100, true},
        {stepped, 0, 0x1, kPanelBlackAndWhite, 2, 128, 100, true},
        {stepped, 0x14, 0, kPanelBlackAndWhite, 2, 128, 100, true},
        {stepped, 0x10, 0, kPanelBlackAndWhite, 2, 128, 100, false},
        {stepped, 0, 0x2, kPanelGrey, 2, 128, 100, false},
        {stepped, 0, 0x3, kPanelBlackAndWhite, 2, 128, 100, false},
    };
    for (const auto& c : cases) {
        // Value-initialised, so every field the case does not set is zero and cannot affect the
        // result.
        twainport::TwainTestState state{};
        state.brightness = c.brightness;
        state.flags4 = c.flags4;
        state.unsupportedPixelTypes = c.pixelTypes;
        const scanfront::DirectDensity density =
            scanfront::DirectDensityOf(state, c.type, c.selection, c.density);
        EXPECT_EQ(density.grey, c.grey) << c.type << ' ' << c.selection << ' ' << c.flags4;
        EXPECT_EQ(density.value, c.value) << c.type << ' ' << c.selection << ' ' << c.flags4;
    }
}

TEST(DirectPageFlagsTest, EachScanKindHasItsFlags) {
    using scanfront::DirectScanKind;
    // The flags add up from parts. A scan has 0x05 for grey or 0x02 otherwise, plus 0x20 with a
    // parent and 0x10 unless option 0x40 is set: grey with a parent and option 0 gives 0x05 + 0x20
    // + 0x10 = 0x35. Without a parent, an immediate scan keeps only 0x01 of the grey part and
    // nothing of the other, hence 0x11 and 0x00. A prescan takes neither 0x20 nor 0x10.
    const struct {
        DirectScanKind kind;
        bool grey, parent;
        int option, flags;
    } cases[] = {
        {DirectScanKind::Scan, true, true, 0, 0x35},
        {DirectScanKind::Scan, false, true, 0, 0x32},
        {DirectScanKind::Scan, false, false, 0x40, 0x02},
        {DirectScanKind::Scan, true, false, 0, 0x15},
        {DirectScanKind::Immediate, true, true, 0, 0x35},
        {DirectScanKind::Immediate, false, true, 0x40, 0x22},
        {DirectScanKind::Immediate, true, false, 0, 0x11},
        {DirectScanKind::Immediate, false, false, 0x40, 0x00},
        {DirectScanKind::Prescan, true, true, 0, 0x05},
        {DirectScanKind::Prescan, false, false, 0, 0x02},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(scanfront::DirectPageFlags(c.kind, c.grey, c.parent, c.option), c.flags)
            << static_cast<int>(c.kind) << ' ' << c.grey << ' ' << c.parent << ' ' << c.option;
    }
}

}  // namespace
