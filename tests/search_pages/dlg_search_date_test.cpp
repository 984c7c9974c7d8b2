/*
 * Checks how the date page turns a chosen period into six text fields, start year, month and day
 * followed by the end's, and when it enables its controls. The fixture replaces the page's clock
 * with one that reads a member, so results depend on a date the test sets. Tests act on the
 * widgets and then read the outcome through Store, which returns a message when it refuses and
 * nothing when it succeeds.
 */
#include "search_pages/dlg_search_date.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include "tests/support/qt_application.h"

namespace {

using Fields = std::array<std::string, 6>;

class SearchDatePage : public testing::Test {
protected:
    void SetUp() override {
        // The clock reads the member at each call, so assigning `today` in the middle of a test is
        // enough to move the date.
        page.SetClock([this] { return today; });
        page.Load({.dateKind = 1, .period = 0, .within = 0});
        period = page.findChild<QComboBox*>("period");
        within = page.findChild<QRadioButton*>("within");
        before = page.findChild<QRadioButton*>("before");
    }

    void ChoosePeriod(int index) {
        period->setCurrentIndex(index);
        // QComboBox emits activated only for a user's choice, not for setCurrentIndex, so the
        // signal is sent by hand.
        emit period->activated(index);
    }

    SearchDateValues Stored() const {
        SearchDateValues values;
        // A refusal is recorded as a failure without stopping the test; the values are returned
        // either way.
        EXPECT_FALSE(page.Store(values));
        return values;
    }

    QLineEdit* Field(int index) { return page.findChild<QLineEdit*>(QString("date%1").arg(index)); }

    search::CalendarDate today{2024, 3, 31};
    // The application exists before the page is made.
    QApplication& application = testing_support::EnsureApplication();
    CDlgSearchDate page;
    QComboBox* period = nullptr;
    QRadioButton* within = nullptr;
    QRadioButton* before = nullptr;
};

TEST_F(SearchDatePage, PeriodsFillTheFields) {
    EXPECT_FALSE(within->isEnabled());
    ChoosePeriod(3);
    EXPECT_TRUE(within->isEnabled());
    // One month before 31 March would be 31 February, so the start is cut to the month's last day,
    // the 29th in leap year 2024.
    EXPECT_EQ(Stored().fields, (Fields{"2024", "2", "29", "2024", "3", "31"}));
    EXPECT_EQ(Stored().period, 3);

    // Nothing is recomputed until the next click. One month back from 2 January 2025 then crosses
    // the year to 2 December 2024.
    today = {2025, 1, 2};
    before->click();  // 以前: no start, the period's first day as the end
    EXPECT_EQ(Stored().fields, (Fields{"", "", "", "2024", "12", "2"}));
    ChoosePeriod(1);
    // Period 1 goes back three days from 2 January, and the choice of `before` still holds after
    // the period changes.
    EXPECT_EQ(Stored().fields, (Fields{"", "", "", "2024", "12", "30"}));
    EXPECT_EQ(Stored().within, 1);

    ChoosePeriod(0);
    EXPECT_EQ(Stored().fields, Fields{});
    EXPECT_FALSE(within->isEnabled());
}

TEST_F(SearchDatePage, TypingMakesThePeriodUserChosenFillingDoesNot) {
    ChoosePeriod(2);
    EXPECT_EQ(period->currentIndex(), 2);
    // The end day was filled with "31", so one real keystroke leaves "3". Filling the fields had
    // left the period at 2; typing drops it to 0.
    QTest::keyClick(Field(5), Qt::Key_Backspace);
    EXPECT_EQ(period->currentIndex(), 0);
    EXPECT_FALSE(within->isEnabled());
    EXPECT_FALSE(before->isEnabled());
    EXPECT_EQ(Stored().fields[5], "3");
}

TEST_F(SearchDatePage, NoDateKindDisablesTheDateControls) {
    // Period 3 alone would enable `within`, as the first test shows, but kind 0 overrides it. Kind
    // 2 with the same period brings the controls back.
    page.Load({.dateKind = 0, .period = 3, .within = 0});
    EXPECT_FALSE(period->isEnabled());
    EXPECT_FALSE(Field(0)->isEnabled());
    EXPECT_FALSE(within->isEnabled());
    page.Load({.dateKind = 2, .period = 3, .within = 0});
    EXPECT_TRUE(Field(0)->isEnabled());
    EXPECT_TRUE(within->isEnabled());
}

TEST_F(SearchDatePage, RefusesOverlongFields) {
    struct Row {
        int field;
        const char* text;
        const char* prompt;
    };
    for (const Row row : {Row{0, "20245", "4 文字以内で入力してください。"},
                          Row{4, "123", "2 文字以内で入力してください。"}}) {
        page.Load({.dateKind = 1, .period = 0, .within = 0});
        // setText respects a line edit's maxLength, so a limit on the widget would cut the text
        // before Store could refuse it.
        Field(row.field)->setText(row.text);
        SearchDateValues values;
        EXPECT_EQ(page.Store(values).value_or(""), row.prompt) << row.text;
        // The page was loaded with kind 1, so -1 means Store did not touch the struct.
        EXPECT_EQ(values.dateKind, -1) << "nothing is written on refusal";
    }
}

}  // namespace
