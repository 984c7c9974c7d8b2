/*
 * Loads a TWAIN manager through DsmLibrary and sends it raw triplets. The path comes from
 * MORTENAB_TWAIN_DSM or, without it, from the folder of the executable, and a failed load gives
 * both a DsmLoad reason and a recorded warning. The tests reach the fake manager in two ways,
 * through the loaded library and directly by its FakeDsm functions, which see the same state. That
 * state outlives a single test, so FakeDsmReset comes before calls are counted or sources added.
 */
#include "twainport/dsm_library.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>

#include "platform/global_block.h"
#include "platform/paths.h"
#include "tests/support/recording_prompter.h"
#include "tests/support/test_environment.h"
#include "tests/twainport/fake_dsm/fake_dsm.h"

namespace {

using testing_support::ScopedEnvironment;
using twainport::DsmLibrary;
using twainport::DsmLoad;

// Says that the TWAIN DLL is not found. It is compared whole, so a change of the library's text
// must be made here too.
const std::string kNoManager = "TWAINのDLLがみつかりません";

std::string ExecutableFolder() {
    char path[4096] = {};
    // readlink writes no terminating zero, so the string is built from the returned length. A
    // failure gives -1 and is turned into an empty path.
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    return std::string(platform::FolderOf(std::string(path, length > 0 ? length : 0)));
}

// Every way the manager can be missing ends in the same message; the fake
// manager loads without one.
TEST(DsmLibraryTest, LoadsTheNamedManagerOrShowsThatNoneIsFound) {
    testing_support::TempDir dir;
    testing_support::WriteFile(dir / "text.so", "no library");
    struct Case {
        const char* name;
        std::string path;
        DsmLoad expected;
    };
    // The bare file name matters because dlopen searches the library folders for a name without a
    // slash; here it must count as missing instead. The library without an entry is a real one
    // that loads, so only the lookup of DSM_Entry can fail.
    const std::vector<Case> cases = {
        {"a file that does not exist", dir / "missing.so", DsmLoad::Missing},
        {"a name the loader would search for", "libfake_twain_dsm.so", DsmLoad::Missing},
        {"a file that is no library", dir / "text.so", DsmLoad::NotALibrary},
        {"a library without DSM_Entry", TWAINPORT_LIBRARY, DsmLoad::NoEntry},
        {"the fake manager", FAKE_DSM_PATH, DsmLoad::Loaded},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new recorder for each case, so that the texts checked below come from this load alone.
        testing_support::RecordingPrompterScope prompts;
        ScopedEnvironment chosen("MORTENAB_TWAIN_DSM", c.path);
        DsmLibrary library;
        EXPECT_EQ(library.Load(), c.expected);
        EXPECT_EQ(library.IsLoaded(), c.expected == DsmLoad::Loaded);
        if (c.expected == DsmLoad::Loaded) {
            EXPECT_TRUE(prompts.prompter.shown.empty());
            continue;
        }
        // An assertion that stops the test, because the next line takes the first shown message
        // and there must be one.
        ASSERT_EQ(prompts.prompter.texts(), std::vector<std::string>{kNoManager});
        const platform::PromptMessage& shown = prompts.prompter.shown[0].message;
        EXPECT_EQ(shown.caption, "ｽｷｬﾝ");
        EXPECT_EQ(shown.icon, platform::PromptIcon::Warning);
        EXPECT_TRUE(shown.raiseMainWindow);
    }
}

TEST(DsmLibraryTest, WithoutAChoiceTheManagerIsLookedForBesideTheModule) {
    ScopedEnvironment chosen("MORTENAB_TWAIN_DSM", std::nullopt);
    // The module's folder is that of the test executable here. The load below is missing only as
    // long as no libtwaindsm.so lies beside it.
    EXPECT_EQ(DsmLibrary::Path(), platform::JoinPath(ExecutableFolder(), "libtwaindsm.so"));
    testing_support::RecordingPrompterScope prompts;
    DsmLibrary library;
    EXPECT_EQ(library.Load(), DsmLoad::Missing);
    EXPECT_EQ(prompts.prompter.texts(), std::vector<std::string>{kNoManager});
}

TEST(DsmLibraryTest, CallsReachTheLoadedManagerUntilItIsUnloaded) {
    ScopedEnvironment chosen("MORTENAB_TWAIN_DSM", FAKE_DSM_PATH);
    FakeDsmReset();
    DsmLibrary library;
    ASSERT_EQ(library.Load(), DsmLoad::Loaded);
    TW_IDENTITY application{};
    void* parent = nullptr;
    EXPECT_EQ(library.Call(&application, nullptr, DG_CONTROL, DAT_PARENT, MSG_OPENDSM, &parent),
              TWRC_SUCCESS);
    // State 3 means that the manager is open with no source open yet.
    EXPECT_EQ(FakeDsmState(), 3);
    EXPECT_EQ(library.Call(&application, nullptr, DG_CONTROL, DAT_PARENT, MSG_CLOSEDSM, &parent),
              TWRC_SUCCESS);
    library.Unload();
    EXPECT_FALSE(library.IsLoaded());
    // After the unload the library answers with a failure itself.
    EXPECT_EQ(library.Call(&application, nullptr, DG_CONTROL, DAT_PARENT, MSG_OPENDSM, &parent),
              TWRC_FAILURE);
    // Only the open and the close arrived. The third call, made after the unload, would have made
    // it 3.
    EXPECT_EQ(FakeDsmCallCount(), 2u);
}

// The manager allocates the containers it answers with; the library frees
// them, in another module than the one that allocated them.
TEST(DsmLibraryTest, AContainerOfTheManagerIsFreedByTheLibrary) {
    ScopedEnvironment chosen("MORTENAB_TWAIN_DSM", FAKE_DSM_PATH);
    FakeDsmReset();
    FakeDsmAddSource("Flatbed", "Maker", "Family");
    // The capability is scripted after the reset and before the source is asked for it.
    FakeDsmCapOneValue(ICAP_UNITS, TWTY_UINT16, TWUN_CENTIMETERS);
    DsmLibrary library;
    ASSERT_EQ(library.Load(), DsmLoad::Loaded);
    TW_IDENTITY application{};
    TW_IDENTITY source{};
    void* parent = nullptr;
    library.Call(&application, nullptr, DG_CONTROL, DAT_PARENT, MSG_OPENDSM, &parent);
    // TWAIN's order holds here: open the manager, get an identity, open that source, and only then
    // ask for a capability. The default source fills in the identity that the next call opens.
    ASSERT_EQ(
        library.Call(&application, nullptr, DG_CONTROL, DAT_IDENTITY, MSG_GETDEFAULT, &source),
        TWRC_SUCCESS);
    ASSERT_EQ(library.Call(&application, nullptr, DG_CONTROL, DAT_IDENTITY, MSG_OPENDS, &source),
              TWRC_SUCCESS);
    // The container type is left to the source, and the null handle is replaced by the block the
    // source allocates.
    TW_CAPABILITY capability{ICAP_UNITS, TWON_DONTCARE16, nullptr};
    ASSERT_EQ(library.Call(&application, &source, DG_CONTROL, DAT_CAPABILITY, MSG_GET, &capability),
              TWRC_SUCCESS);
    // Takes ownership at once, so the block is also freed when an assertion below leaves the test
    // early.
    const platform::UniqueGlobalBlock container(capability.hContainer);
    ASSERT_EQ(GlobalBlockSize(container.get()), sizeof(TW_ONEVALUE));
    TW_ONEVALUE value;
    std::memcpy(&value, GlobalBlockData(container.get()), sizeof value);
    // Copied to a local because the TWAIN structures are packed and EXPECT_EQ binds its arguments
    // by reference.
    const TW_UINT32 item = value.Item;
    EXPECT_EQ(item, TWUN_CENTIMETERS);
}

}  // namespace
