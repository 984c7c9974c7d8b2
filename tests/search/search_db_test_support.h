// Fixtures of the search database's tests: folders filled through the folder
// store with their document files, a progress that cancels on cue, and the
// hits of an enumeration written as short texts.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "search/search_db.h"
#include "search/search_progress.h"
#include "store/folder_db.h"
#include "store/records.h"
#include "tests/search/search_fixture_desktop.h"
#include "tests/support/test_environment.h"

namespace search_testing {

// Points the data folder into the test's home and the program folder at the
// build's, where the templates lie.
void UseBuildFolders();

// A document to register: a single item unless it is given to `Stack`.
struct Document {
    std::string title;
    std::string ext = "txt";
    std::string text = "本文";  // written to the document's file
    int imageLevel = 0;
    int fullTextLevel = 3;
    std::string textExt;  // with an attached text, which holds `text`
    int date = 20240101;  // all three dates
};

// A folder with a new folder database, open for registering until the object
// goes.
class FolderBuilder {
public:
    explicit FolderBuilder(const std::string& folder);
    ~FolderBuilder();
    FolderBuilder(const FolderBuilder&) = delete;
    FolderBuilder& operator=(const FolderBuilder&) = delete;

    // Registers the document and writes its files; its ItemNo.
    int Item(const Document& document);
    // Registers the pages as one stack showing page `curPageNo` (from 1),
    // dated `date`; its StackNo. `pageItemNos` receives the pages' numbers.
    int Stack(const std::string& title, const std::vector<Document>& pages, int curPageNo,
              int date = 20240101, std::vector<int>* pageItemNos = nullptr);
    // Stores the thumbnail of a registered item.
    void Thumbnail(const ThumbInfo& thumb);

private:
    std::string folder_;
    CFolderDB db_;
};

// Cancels at the first check after the hit count shown reached `cancelAtHits`
// (never when 0); records what was shown.
class FakeProgress : public search::SearchProgress {
public:
    int cancelAtHits = 0;
    int checks = 0;
    int shownHits = 0;

    bool CheckCancel() override;
    void SetHitCount(int hits) override { shownHits = hits; }
    void SetProgressCount(int, int) override {}
    void SetStatusText(const std::string&) override {}
};

// Every hit of an enumeration as "F<FolderNo> S<StackNo>" for a stack and
// "F<FolderNo> I<ItemNo>" for a single item, in the order handed out; a
// failing enumeration fails the test.
std::vector<std::string> EnumeratedHits(search::CSearchDB& db);

// The same hits sorted, for comparing sets.
std::vector<std::string> SortedHits(search::CSearchDB& db);

// The full-text driver without the office suite.
search::TextExtractorSetup NoOfficeSuite();

// The fixture desktop in a folder named in Japanese, with its search
// database open.
class FixtureDesktopTest : public testing::Test {
protected:
    void SetUp() override;

    std::string InfoMdb(int folderNo) const;

    testing_support::TempDir dir;
    const std::string root = dir / "デスクトップ";
    FixtureDesktop desktop;
    search::CSearchDB db{NoOfficeSuite()};
};

// The fixture desktop after a search without conditions: every document is
// a hit, and every folder with documents has its number.
class SearchedDesktopTest : public FixtureDesktopTest {
protected:
    void SetUp() override;
};

}  // namespace search_testing
