/*
 * Covers the word page: loading and storing its values, the link between the similarity field and
 * its slider, and the Enter key as a request to search. The fixture loads a filled page, and tests
 * then change widgets and look at the other widgets, the emitted signal or the result of Store.
 * Store returns a message and writes nothing when the similarity is not a whole number from 50 to
 * 100.
 */
#include "search_pages/dlg_search_string.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>

#include "tests/support/qt_application.h"

namespace {

class SearchStringPage : public testing::Test {
protected:
    void SetUp() override {
        page.Load({.word = "請求書",
                   .matchKind = 3,
                   .fullText = true,
                   .title = true,
                   .similarity = 80,
                   .history = {"見積", "", "納品"}});
        word = page.findChild<QComboBox*>("word");
        similarity = page.findChild<QLineEdit*>("similarity");
        // Looked up by type alone, which is enough while the page has a single slider.
        slider = page.findChild<QSlider*>();
    }

    // The application exists before the page is made.
    QApplication& application = testing_support::EnsureApplication();
    CDlgSearchString page;
    QComboBox* word = nullptr;
    QLineEdit* similarity = nullptr;
    QSlider* slider = nullptr;
};

TEST_F(SearchStringPage, LoadsAndStoresItsValues) {
    // Three history entries were loaded and the blank one is left out, so 納品 moves up to index 1.
    EXPECT_EQ(word->count(), 2);
    EXPECT_EQ(word->itemText(1), QString::fromUtf8("納品"));
    EXPECT_EQ(slider->value(), 80);
    SearchStringValues stored;
    ASSERT_FALSE(page.Store(stored));
    EXPECT_EQ(stored.word, "請求書");
    EXPECT_EQ(stored.matchKind, 3);
    EXPECT_TRUE(stored.fullText);
    EXPECT_TRUE(stored.title);
    EXPECT_FALSE(stored.comment);
    EXPECT_EQ(stored.similarity, 80);

    CDlgSearchString empty;
    empty.Load({});
    // Without any history the box still holds one item.
    EXPECT_EQ(empty.findChild<QComboBox*>("word")->count(), 1);
}

TEST_F(SearchStringPage, DocumentTextTickEnablesTheComparison) {
    auto* comparison = similarity->parentWidget();
    EXPECT_TRUE(comparison->isEnabled());
    // This load does not set fullText, so the comparison is disabled although its similarity of 80
    // is in range.
    page.Load({.similarity = 80});
    EXPECT_FALSE(comparison->isEnabled());
    EXPECT_FALSE(slider->isEnabled());
}

TEST_F(SearchStringPage, EnterInTheWordBoxOnlyAsksForASearch) {
    QSignalSpy requests(&page, &CDlgSearchString::runSearchRequested);
    QTest::keyClick(similarity, Qt::Key_Return);
    EXPECT_EQ(requests.count(), 0);
    // The key goes to the combo box's inner line edit, where typing happens.
    QTest::keyClick(word->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(requests.count(), 1);
}

TEST_F(SearchStringPage, SliderAndFieldStayInStep) {
    struct Step {
        const char* typed;
        int slider;
    };
    // The steps build on each other: 70 moves the slider, then 120, 49 and 5x are ignored and
    // leave it there. Both ends of the range, 100 and 50, are followed.
    for (const Step step : {Step{"70", 70}, Step{"120", 70}, Step{"49", 70}, Step{"5x", 70},
                            Step{"100", 100}, Step{"50", 50}}) {
        similarity->setText(step.typed);
        EXPECT_EQ(slider->value(), step.slider) << step.typed;
    }
    slider->setValue(64);
    EXPECT_EQ(similarity->text(), QString("64"));
    // One page step is 10, so 64 becomes 74, and the field follows the keyboard as it follows
    // setValue.
    QTest::keyClick(slider, Qt::Key_PageUp);
    EXPECT_EQ(similarity->text(), QString("74"));
}

TEST_F(SearchStringPage, RefusesASimilarityOutsideTheRange) {
    // Just below, just above, blank, letters, and digits split by a blank all get the same
    // message.
    for (const char* typed : {"49", "101", "", "abc", "7 0"}) {
        similarity->setText(typed);
        SearchStringValues stored;
        EXPECT_EQ(page.Store(stored).value_or(""), "50 から 100 までの整数を入力してください。")
            << typed;
        // The page holds 請求書, so an empty word shows the struct was left alone.
        EXPECT_EQ(stored.word, "") << "nothing is written on refusal";
    }
}

}  // namespace
