#include "ocr/ocr_page_results.h"

#include <gtest/gtest.h>

namespace {

class OcrPageResultsTest : public testing::Test {
protected:
    ocr::OcrPageResults results{
        {"/work/ocrin/1.tif", "/work/ocrin/ページ2.png", "/work/ocrin/3.tif"}};
};

TEST_F(OcrPageResultsTest, EntriesTellProcessedPagesByTheirFileName) {
    EXPECT_EQ(results.Entry(1), "<未処理> ページ2.png");
    results.Recognised(1, "本文\r\n");
    EXPECT_EQ(results.Entry(1), "<処理済> ページ2.png");
    results.Delete(1);
    EXPECT_EQ(results.Entry(1), "<未処理> ページ2.png");
    EXPECT_EQ(results.Result(1), "");
}

TEST_F(OcrPageResultsTest, AnEmptyRecognitionLeavesThePageAsItWas) {
    results.Recognised(0, "");
    EXPECT_FALSE(results.Processed(0));
    results.Recognised(2, "前の結果\r\n");
    results.Recognised(2, "");
    EXPECT_TRUE(results.Processed(2));
    EXPECT_EQ(results.Result(2), "前の結果\r\n");
}

// Only processed pages whose text is not empty get a file: an edit that
// empties a result, a deleted result and an unprocessed page give none.
TEST_F(OcrPageResultsTest, PagesToWriteAreTheProcessedOnesWithText) {
    results.Recognised(0, "一\r\n");
    results.Recognised(1, "二\r\n");
    results.Recognised(2, "三\r\n");
    results.Edit(0, "");
    results.Delete(2);
    results.Edit(1, "直した二\r\n");
    EXPECT_EQ(results.PagesToWrite(), std::vector<int>{1});
    EXPECT_EQ(results.Result(1), "直した二\r\n");
}

}  // namespace
