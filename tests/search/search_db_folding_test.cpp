// End to end through the search database: one-character terms found in the
// text of text documents, attached texts and PDF files, with the folds on
// and off.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp932.h"
#include "platform/paths.h"
#include "search/search_db.h"
#include "tests/search/beyond_peer_cases.h"
#include "tests/search/pdf_sample.h"
#include "tests/search/search_db_test_support.h"
#include "tests/support/test_environment.h"

namespace {

using search::CSearchDB;
using search_testing::BeyondPeerCase;
using search_testing::Document;
using Hits = std::vector<std::string>;

// Every case builds a desktop with one folder whose first three documents carry the same text in
// different forms: as a text document, as text attached to an image and inside a PDF. The fourth
// holds unrelated text, so a search that matches too much shows up.
class FoldingTable : public testing::TestWithParam<BeyondPeerCase> {
protected:
    void SetUp() override {
        search_testing::UseBuildFolders();
        const BeyondPeerCase& row = GetParam();
        search_testing::FolderBuilder folder(platform::JoinPath(root, "文書"));
        folder.Item({.title = "text", .text = row.text});
        folder.Item({.title = "scan",
                     .ext = "jpg",
                     .text = row.text,
                     .imageLevel = 1,
                     .fullTextLevel = 0,
                     .textExt = "txt"});
        // The PDF sample takes its text as CP932 bytes. A case whose text has no such form stops
        // the setup here instead of testing a wrong file.
        const std::optional<std::string> cp932 = platform::Utf8ToCp932(row.text);
        ASSERT_TRUE(cp932.has_value());
        folder.Item({.title = "report",
                     .ext = "pdf",
                     .text = search_testing::LiteralTextPdf({{*cp932}}),
                     .fullTextLevel = 1});
        folder.Item({.title = "other", .text = "無関係の文書"});
    }

    // Opens a new search object for each call, so neither the folds nor the term of one search
    // carry over to the next. Both folds are switched together.
    Hits Search(bool fold) {
        CSearchDB db{search_testing::NoOfficeSuite()};
        EXPECT_TRUE(db.Open(root)) << db.LastError();
        EXPECT_TRUE(db.SetSearchParameter(fold ? 1 : 0, fold ? 1 : 0, 100));
        EXPECT_TRUE(db.SetStringCondition(search::target::kText,
                                          std::vector<std::string>{GetParam().term},
                                          search::kMatchAnywhere, false));
        EXPECT_TRUE(db.NewSearch(root, true)) << db.LastError();
        return search_testing::SortedHits(db);
    }

    testing_support::TempDir dir;
    const std::string root = dir / "desk";
};

TEST_P(FoldingTable, FindsTheTermInEveryKindOfText) {
    const BeyondPeerCase& row = GetParam();
    const Hits all = {"F1 I1", "F1 I2", "F1 I3"};
    // A term is found in all three forms or in none; a hit in only some of them fails the test. F1
    // I4 must be absent in either case.
    EXPECT_EQ(Search(true), row.foundFolded ? all : Hits{});
    EXPECT_EQ(Search(false), row.foundPlain ? all : Hits{});
}

INSTANTIATE_TEST_SUITE_P(OneCharacter, FoldingTable,
                         testing::ValuesIn(search_testing::BeyondPeerCases()),
                         [](const testing::TestParamInfo<BeyondPeerCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
