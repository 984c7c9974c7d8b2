/*
 * Checks how the settings block is loaded from a profile, capped, saved and turned into print
 * patterns. Load starts from defaults, overlays the stored values and derives the patterns; Save
 * writes the block back to a profile. The tests pass data through a real file on disk, so a store
 * must have written its text before that file is read. The registration limit stands apart: it is
 * neither read from the profile nor written to it.
 */
#include "app/core/settings_block.h"

#include <gtest/gtest.h>

#include "app/core/profile_store.h"
#include "tests/app/profile_fixture.h"
#include "tests/support/test_environment.h"

namespace {

using testing_support::TempDir;
using testing_support::WriteFile;

// Passed to Load as the item colour to use when the profile has none. Written in decimal it is
// 12632256, the form the saved line takes.
constexpr int kButtonFace = 0x00C0C0C0;

using SettingsBlockTest = testing_support::ProfileFixture;

TEST_F(SettingsBlockTest, AnEmptyProfileGivesTheDefaults) {
    SettingsBlock block;
    // A value that is not the default, so the check for 400 shows that Load replaces what the
    // block held before.
    block.KankyoBmpRes = 7;
    block.Load(Profile(""), kButtonFace);
    EXPECT_EQ(block.KankyoAutoCmp1, 2);
    EXPECT_EQ(block.KankyoAutoCmp2, 1);
    EXPECT_EQ(block.KankyoAutoCmp3, 1);
    EXPECT_EQ(block.KankyoAutoCmp4, 1);
    EXPECT_EQ(block.KankyoBmpRes, 400);
    EXPECT_EQ(block.KankyoScanNameBase, "");
    EXPECT_EQ(block.KankyoScanNameDate, 1);
    EXPECT_EQ(block.KankyoScanNameTime, 2);
    EXPECT_EQ(block.KankyoScanCreateStack, 1);
    EXPECT_EQ(block.KankyoPrintRotate, 1);
    EXPECT_EQ(block.KankyoPrintImage, 1);
    EXPECT_EQ(block.KankyoPrintUserSelect, 0);
    EXPECT_EQ(block.KankyoPrintFileExt, "*.doc, *.xls, *.xlb");
    // The default extension list is not empty, but the user's selection is off, so no patterns are
    // made from it.
    EXPECT_TRUE(block.PrintTargetPatterns.empty());
    EXPECT_EQ(block.KankyoShowFontSize, 120);
    EXPECT_EQ(block.KankyoShowExpand, 1);
    EXPECT_EQ(block.KankyoShowMakePrintThumb, 1);
    EXPECT_EQ(block.KankyoOCRLanguage, 2);
    EXPECT_EQ(block.KankyoOCRProgram, -1);
    EXPECT_EQ(block.KankyoOCRStringType, 2);
    EXPECT_EQ(block.KankyoViewerGoFromSearch, 0);
    EXPECT_EQ(block.KankyoColorBackColor, 0x00FFFFFF);
    EXPECT_EQ(block.KankyoColorItemColor, kButtonFace);
    EXPECT_EQ(block.RegistrationLimit, 500);
}

TEST_F(SettingsBlockTest, StoredValuesAreReadCappedAndWrittenBackCapped) {
    // Each row gives a stored line, the value read and the text saved. Caps work upwards only:
    // KankyoAutoCmp2=5 becomes 2, while -3 stays. Text that is no number gives the default, and an
    // item colour of -1 gives the button face. RegistrationLimit=7 is ignored, so that row looks
    // for another line in the saved file.
    const struct {
        const char* line;
        int SettingsBlock::*field;
        int read;
        const char* written;
    } cases[] = {
        {"KankyoAutoCmp2=5", &SettingsBlock::KankyoAutoCmp2, 2, "KankyoAutoCmp2=2"},
        {"KankyoAutoCmp2=-3", &SettingsBlock::KankyoAutoCmp2, -3, "KankyoAutoCmp2=-3"},
        {"KankyoAutoCmp3=2", &SettingsBlock::KankyoAutoCmp3, 1, "KankyoAutoCmp3=1"},
        {"KankyoAutoCmp4=9", &SettingsBlock::KankyoAutoCmp4, 2, "KankyoAutoCmp4=2"},
        {"KankyoAutoCmp1=3", &SettingsBlock::KankyoAutoCmp1, 3, "KankyoAutoCmp1=3"},
        {"KankyoBmpRes=1200", &SettingsBlock::KankyoBmpRes, 1200, "KankyoBmpRes=1200"},
        {"KankyoBmpRes=junk", &SettingsBlock::KankyoBmpRes, 400, "KankyoBmpRes=400"},
        {"KankyoPrintSpaceX=-100", &SettingsBlock::KankyoPrintSpaceX, -100,
         "KankyoPrintSpaceX=-100"},
        {"KankyoColorItemColor=-1", &SettingsBlock::KankyoColorItemColor, kButtonFace,
         "KankyoColorItemColor=12632256"},
        {"KankyoColorBackColor=255", &SettingsBlock::KankyoColorBackColor, 255,
         "KankyoColorBackColor=255"},
        {"RegistrationLimit=7", &SettingsBlock::RegistrationLimit, 500, "KankyoBmpRes=400"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        SettingsBlock block;
        {
            // The inner block ends this store before the next one is made.
            ProfileStore profile = Profile(std::string(c.line) + "\n");
            block.Load(profile, kButtonFace);
        }
        EXPECT_EQ(block.*c.field, c.read);
        // Saving into an empty profile means that the text found afterwards was written by Save
        // and not left over from the row's own line.
        ProfileStore empty = Profile("");
        block.Save(empty);
        // The text must be on disk before the file is read directly.
        ASSERT_TRUE(empty.Sync());
        EXPECT_NE(testing_support::ReadFile(file).find(c.written), std::string::npos);
        EXPECT_EQ(testing_support::ReadFile(file).find("RegistrationLimit"), std::string::npos);
    }
}

TEST_F(SettingsBlockTest, TextSettingsRoundTripThroughTheProfile) {
    SettingsBlock block;
    // The comma, the space and the Japanese text must all come back unchanged, although a comma
    // also separates items in a list.
    block.KankyoScanNameBase = "請求書, 2024";
    block.KankyoPrintFileExt = "doc, .xls";
    {
        // The block ends the store's life, so its values have reached the file when a second store
        // reads it.
        ProfileStore profile(file);
        block.Save(profile);
    }
    SettingsBlock read;
    read.Load(ProfileStore(file), kButtonFace);
    EXPECT_EQ(read.KankyoScanNameBase, "請求書, 2024");
    EXPECT_EQ(read.KankyoPrintFileExt, "doc, .xls");
}

TEST_F(SettingsBlockTest, AHandEditedListWithoutQuotesReadsAsItsText) {
    SettingsBlock block;
    // The selection is switched on as well, since without it the list would be read but give no
    // patterns.
    block.Load(Profile("KankyoPrintFileExt=*.pdf, *.txt\nKankyoPrintUserSelect=1\n"), kButtonFace);
    EXPECT_EQ(block.KankyoPrintFileExt, "*.pdf, *.txt");
    EXPECT_EQ(block.PrintTargetPatterns, (std::vector<std::string>{"*.pdf", "*.txt"}));
}

TEST_F(SettingsBlockTest, PrintTargetPatternsAreBuiltOnlyFromAUsableList) {
    using Patterns = std::vector<std::string>;
    // One bad entry empties the whole result: "doc, ." gives nothing, even for doc. An extension
    // may have 8 characters but not 9, and no dot inside. The letters a to p make 16 entries,
    // which are taken; q as the 17th has the list refused.
    const struct {
        const char* extensions;
        int userSelect;
        Patterns patterns;
    } cases[] = {
        {"doc, .xls, *.pdf", 1, {"*.doc", "*.xls", "*.pdf"}},
        {"doc, .xls, *.pdf", 0, {}},
        {"*.*", 1, {}},
        {"doc, .", 1, {}},
        {"*.", 1, {}},
        {"abcdefgh", 1, {"*.abcdefgh"}},
        {"abcdefghi", 1, {}},
        {"*.docxxxxxx", 1, {}},
        {"tar.gz", 1, {}},
        {"\"doc\", \"xls\"", 1, {"*.doc", "*.xls"}},
        {"a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p",
         1,
         {"*.a", "*.b", "*.c", "*.d", "*.e", "*.f", "*.g", "*.h", "*.i", "*.j", "*.k", "*.l", "*.m",
          "*.n", "*.o", "*.p"}},
        {"a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p,q", 1, {}},
        {"", 1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.extensions);
        SettingsBlock block;
        block.KankyoPrintFileExt = c.extensions;
        block.KankyoPrintUserSelect = c.userSelect;
        // A leftover pattern shows that the call replaces the old list, also when the new one is
        // empty.
        block.PrintTargetPatterns = {"*.stale"};
        block.ApplyPrintTargets();
        EXPECT_EQ(block.PrintTargetPatterns, c.patterns);
    }
}

}  // namespace
