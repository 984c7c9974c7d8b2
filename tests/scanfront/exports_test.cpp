// libScanFront.so with libTwainPort.so loaded: the ordinal table's byOrdinal
// resolve through the front end's handle (the TWAIN library's byOrdinal to that
// library's own functions), the front end defines only its own names, and
// its page message reaches a widget of the program as the private-message
// event.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <map>
#include <set>
#include <string>

#include "platform/global_block.h"
#include "platform/private_messages.h"
#include "platform/registered_messages.h"
#include "scanfront/scan_front.h"
#include "tests/scanfront/modal_dialog_hook.h"
#include "tests/support/library_exports.h"
#include "tests/support/qt_application.h"
#include "tests/support/recording_prompter.h"
#include "tests/support/test_environment.h"

namespace {

// The library loaded for the test, with its dependency the TWAIN library.
class LoadedLibraries {
public:
    LoadedLibraries()
        : scanFront_(::dlopen(SCANFRONT_LIBRARY, RTLD_NOW | RTLD_LOCAL)),
          twainPort_(::dlopen(TWAINPORT_LIBRARY, RTLD_NOW | RTLD_LOCAL)) {}
    ~LoadedLibraries() {
        if (twainPort_ != nullptr) ::dlclose(twainPort_);
        if (scanFront_ != nullptr) ::dlclose(scanFront_);
    }
    LoadedLibraries(const LoadedLibraries&) = delete;
    LoadedLibraries& operator=(const LoadedLibraries&) = delete;

    bool loaded() const { return scanFront_ != nullptr && twainPort_ != nullptr; }
    void* FromScanFront(const char* name) const { return ::dlsym(scanFront_, name); }
    void* FromTwainPort(const char* name) const { return ::dlsym(twainPort_, name); }
    template <typename Function>
    Function Get(const char* name) const {
        return reinterpret_cast<Function>(FromScanFront(name));
    }

private:
    void* scanFront_;
    void* twainPort_;
};

// The ordinal table as one map: ordinal -> name.
std::map<int, std::string> Slots() {
    std::map<int, std::string> byOrdinal;
    for (const scanfront::ExportEntry& entry : scanfront::kOwnExports)
        byOrdinal[entry.ordinal] = entry.name;
    for (const scanfront::ForwardEntry& entry : scanfront::kTwainExports)
        byOrdinal[entry.ordinal] = entry.name;
    return byOrdinal;
}

// The file that defines the function at `address`.
std::string DefiningFile(void* address) {
    Dl_info info{};
    if (address == nullptr || ::dladdr(address, &info) == 0 || info.dli_fname == nullptr) return "";
    return info.dli_fname;
}

std::string FileName(const std::string& path) {
    return path.substr(path.rfind('/') + 1);
}

TEST(ScanFrontExportsTest, TheLibraryDefinesExactlyItsOwnNamesOfTheTable) {
    std::set<std::string> own;
    for (const scanfront::ExportEntry& entry : scanfront::kOwnExports)
        own.insert(entry.name);
    EXPECT_EQ(own.size(), 9u);
    EXPECT_EQ(testing_support::VersionScriptGlobals(SCANFRONT_VERSION_SCRIPT), own);
    EXPECT_EQ(testing_support::DefinedDynamicSymbols(SCANFRONT_LIBRARY), own)
        << "the TWAIN library's functions are its own, never defined again here";
}

TEST(ScanFrontExportsTest, EverySlotResolvesThroughTheFrontEndsHandle) {
    const LoadedLibraries libraries;
    ASSERT_TRUE(libraries.loaded()) << ::dlerror();
    std::map<std::string, int> twainOrdinals;
    for (const twainport::ExportEntry& entry : twainport::kExportTable)
        twainOrdinals[entry.name] = entry.ordinal;
    const std::map<int, std::string> byOrdinal = Slots();
    const std::set<int> empty = {9, 10, 13, 44, 45, 46, 47, 48, 49};
    for (int ordinal = 1; ordinal <= SCANFRONT_LAST_ORDINAL; ++ordinal) {
        const auto entry = byOrdinal.find(ordinal);
        EXPECT_EQ(entry == byOrdinal.end(), empty.contains(ordinal)) << "slot " << ordinal;
        if (entry == byOrdinal.end()) continue;
        const char* name = entry->second.c_str();
        void* found = libraries.FromScanFront(name);
        ASSERT_NE(found, nullptr) << ordinal << " " << name;
        const bool forwarded = (ordinal >= 11 && ordinal <= 12) || (ordinal >= 14 && ordinal <= 43);
        if (!forwarded) {
            EXPECT_EQ(FileName(DefiningFile(found)), "libScanFront.so") << name;
            continue;
        }
        EXPECT_EQ(found, libraries.FromTwainPort(name)) << ordinal << " " << name;
        EXPECT_EQ(twainOrdinals[name], ordinal <= 12 ? ordinal - 9 : ordinal - 10) << name;
    }
    EXPECT_EQ(byOrdinal.size() + empty.size(), 50u);
}

TEST(ScanFrontExportsTest, TheMainProgramsOrdinalsNameWhatItCalls) {
    const std::map<int, std::string> byOrdinal = Slots();
    const std::map<int, std::string> bound = {
        {4, "ReadScannerAPI"},
        {5, "SetScanPageLimitAPI"},
        {7, "SetScannerDlgAPI"},
        {50, "SetScanTypeOption"},
        {16, "CloseTwain"},
        {17, "AbortTwain"},
        {38, "LockedSourceOfTwainPortDLL"},
        {40, "SetTwainPortWorkTempDir"},
    };
    for (const auto& [ordinal, name] : bound) {
        ASSERT_TRUE(byOrdinal.contains(ordinal)) << ordinal;
        EXPECT_EQ(byOrdinal.at(ordinal), name) << ordinal;
    }
    EXPECT_EQ(SCANFRONT_ORDINAL_ReadScannerAPI, 4);
    EXPECT_EQ(SCANFRONT_ORDINAL_SetTwainPortWorkTempDir, 40);
}

TEST(ScanFrontExportsTest, TheTwainLibrarysInnerFunctionsAreNotInTheTable) {
    std::set<std::string> names;
    for (const auto& [ordinal, name] : Slots())
        names.insert(name);
    for (const char* inner :
         {"ColorImagePreProc", "MakeBinaryGazou", "SetParentHwndForSpecialDriver",
          "GetOnPaperTwainADF", "ChangeColorToGray"}) {
        EXPECT_FALSE(names.contains(inner)) << inner;
    }
}

// A widget of the program that keeps the page messages it is sent.
class PageReceiver final : public QWidget {
public:
    bool event(QEvent* event) override {
        const platform::PrivateMessageEvent* message = platform::AsPrivateMessage(event);
        if (message == nullptr) return QWidget::event(event);
        if (message->message() == platform::RegisterMessageName("SENDTWAINPORTDRVMESSAGE")) {
            codes.push_back(message->wParam());
            if (message->wParam() == 1 || message->wParam() == 5)
                GlobalBlockFree(reinterpret_cast<void*>(message->lParam()));
        }
        return true;
    }
    std::vector<std::intptr_t> codes;
};

class ScanFrontCallsTest : public ::testing::Test {
protected:
    ScanFrontCallsTest() { testing_support::EnsureApplication(); }

    testing_support::RecordingPrompterScope prompts_;
    testing_support::TempDir config_;
    testing_support::ScopedEnvironment configHome_{"XDG_CONFIG_HOME", config_.path()};
    testing_support::ScopedEnvironment manager_{"MORTENAB_TWAIN_DSM", config_ / "missing.so"};
    LoadedLibraries libraries_;
};

// The end code of a run whose source cannot be opened is sent from inside the
// library and reaches the owner widget; the owner's enabled state is the one
// it had before the call.
TEST_F(ScanFrontCallsTest, TheEndCodeReachesTheOwnerWidgetWhoseStateIsKept) {
    ASSERT_TRUE(libraries_.loaded()) << ::dlerror();
    using ReadTwain = int (*)(void*, void*, const char*, int, int);
    const auto read = libraries_.Get<ReadTwain>("ReadTwainScannerAPI");
    for (bool enabled : {true, false}) {
        PageReceiver owner;
        owner.setEnabled(enabled);
        EXPECT_EQ(read(&owner, nullptr, "Flatbed", -230, 15), -1);
        EXPECT_EQ(owner.codes, std::vector<std::intptr_t>{4});
        EXPECT_EQ(owner.isEnabled(), enabled);
    }
    EXPECT_FALSE(prompts_.prompter.texts().empty()) << "the TWAIN library told of its manager";
}

// An owner handle that names no live widget of the program is never touched:
// the run ends as it would, and nothing is read from or written to it.
TEST_F(ScanFrontCallsTest, AnOwnerThatIsNoLiveWidgetIsLeftAlone) {
    ASSERT_TRUE(libraries_.loaded()) << ::dlerror();
    using ReadTwain = int (*)(void*, void*, const char*, int, int);
    const auto read = libraries_.Get<ReadTwain>("ReadTwainScannerAPI");
    int notAWidget = 0x5A5A5A5A;
    EXPECT_EQ(read(&notAWidget, nullptr, "Flatbed", -230, 15), -1);
    EXPECT_EQ(notAWidget, 0x5A5A5A5A);
}

TEST_F(ScanFrontCallsTest, NullArgumentsGetTheirFailureResults) {
    ASSERT_TRUE(libraries_.loaded()) << ::dlerror();
    char name[100];
    char dll[100];
    int model = 0;
    int type = 0;
    EXPECT_EQ(
        libraries_.Get<int (*)(void*, void*, int, int)>("ReadScannerAPI")(nullptr, nullptr, -1, 15),
        -1);
    using ReadTwain = int (*)(void*, void*, const char*, int, int);
    for (const char* entry : {"ReadTwainScannerAPI", "ReadTwainScannerWithTwainGUI"}) {
        EXPECT_EQ(libraries_.Get<ReadTwain>(entry)(nullptr, nullptr, "Flatbed", -1, 15), -1)
            << entry;
    }
    using Names = int (*)(char*, char*, int*);
    const auto names = libraries_.Get<Names>("GetScannerDllNameAndModel");
    EXPECT_EQ(names(nullptr, dll, &model), -1);
    EXPECT_EQ(names(name, nullptr, &model), -1);
    EXPECT_EQ(names(name, dll, nullptr), -1);
    using Dialog = int (*)(int*, char*, char*, int*);
    const auto dialog = libraries_.Get<Dialog>("SetScannerDlgAPI");
    EXPECT_EQ(dialog(nullptr, name, dll, &model), -1);
    EXPECT_EQ(dialog(&type, nullptr, dll, &model), -1);
    EXPECT_EQ(dialog(&type, name, nullptr, &model), -1);
    EXPECT_EQ(dialog(&type, name, dll, nullptr), -1);
    using Gui = int (*)(int*, int*);
    EXPECT_EQ(libraries_.Get<Gui>("GetDefaultGUIStat")(nullptr, nullptr), 0);
    EXPECT_EQ(libraries_.Get<int (*)(int)>("GetSourceNameAPI")(7), 0);
    EXPECT_TRUE(prompts_.prompter.texts().empty()) << "nothing is shown for a null argument";
}

// Presses the button of the scanner driver dialog once it shows; its title
// is kept in `title`, with a note when button 1032 is not shown.
void WhenTheDriverDialogShows(const char* button, QString& title) {
    scanfront_testing::WhenModalDialogShows("ScannerDriverDlg", [button, &title](QDialog& dialog) {
        title = dialog.windowTitle();
        auto* directDrive = dialog.findChild<QPushButton*>("c1032");
        if (directDrive == nullptr || directDrive->isHidden()) title += " without 1032";
        QTest::mouseClick(dialog.findChild<QPushButton*>(button), Qt::LeftButton);
    });
}

// Without a default source the names export answers -1; the dialog export
// shows the driver dialog and answers the choice in force when it closes:
// Cancel keeps the TWAIN choice as it reads, OK with the check clear writes
// the source's own interface.
TEST_F(ScanFrontCallsTest, TheDialogExportShowsTheDriverDialogAndAnswersTheChoice) {
    ASSERT_TRUE(libraries_.loaded()) << ::dlerror();
    using Names = int (*)(char*, char*, int*);
    using Dialog = int (*)(int*, char*, char*, int*);
    char name[100] = "x";
    char dll[100] = "x";
    int model = 0;
    EXPECT_EQ(libraries_.Get<Names>("GetScannerDllNameAndModel")(name, dll, &model), -1);
    ASSERT_EQ(libraries_.Get<int (*)(const char*)>("SetTwainDefSource")("Flatbed"), 1);
    const struct {
        const char* button;
        int type;
    } cases[] = {{"c2", 1}, {"c1", 2}};
    for (const auto& c : cases) {
        QString title;
        WhenTheDriverDialogShows(c.button, title);
        int type = 0;
        EXPECT_EQ(libraries_.Get<Dialog>("SetScannerDlgAPI")(&type, name, dll, &model), c.type)
            << c.button;
        EXPECT_EQ(title, QString::fromUtf8("ｽｷｬﾅﾄﾞﾗｲﾊﾞの選択")) << c.button;
        EXPECT_EQ(type, c.type) << c.button;
        EXPECT_STREQ(name, "Flatbed") << c.button;
        EXPECT_STREQ(dll, " ") << c.button;
        EXPECT_EQ(model, 1008) << c.button;
    }
}

}  // namespace
