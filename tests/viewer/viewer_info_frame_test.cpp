// The registration-data frame offscreen: the filters while typing, the issue
// date saved or refused, the byte limits on character boundaries and the
// focus order.
#include "viewer/viewer_info_frame.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QTest>
#include <string>
#include <vector>

#include "app/core/command_ids.h"
#include "app/core/settings_block.h"
#include "tests/support/qt_application.h"
#include "tests/support/recording_prompter.h"
#include "viewer/viewer_info_edit.h"
#include "viewer/viewer_state.h"

namespace {

using Frame = CViewerInfoFrame;

constexpr char kDateMissing[] = "発行日に入力されていない項目があります。\n保存されません。";
constexpr char kDateInvalid[] = "発行日に設定できない日付が設定されました。\n保存されません。";

// The byte length is the piece's length times the count: "あ" is 3 bytes in UTF-8, so 16 of them
// make 48 bytes.
std::string Repeat(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

class ViewerInfoFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A counter stands in for the beep, so a test can tell how many characters were refused.
        frame.SetBeep([this] { ++beeps; });
        frame.resize(500, 300);
        frame.show();
        // Qt gives the keyboard focus only within the active window, so setFocus and hasFocus mean
        // nothing until the frame is shown and active. A failed ASSERT here keeps the test body
        // from running.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
        frame.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    }

    // Only the date is a parameter; the creator, keyword and comment come from whatever state
    // holds at the time, so a test sets them before calling this.
    void Load(int officialDate) {
        state.item.OfficialDate = officialDate;
        frame.LoadInfo();
    }

    CViewerInfoEdit& Field(int id) { return *frame.Field(id); }
    std::string Text(int id) { return Field(id).Text(); }

    // Replaces the field's text by typing `text` over all of it, character by
    // character (an empty text deletes it).
    void TypeOver(int id, const std::string& text) {
        Field(id).setFocus();
        Field(id).selectAll();
        // With text to type, the first character replaces the selection; an empty text has no such
        // character, so Delete has to remove it.
        if (text.empty()) QTest::keyClick(&Field(id), Qt::Key_Delete);
        for (const QChar character : QString::fromStdString(text)) {
            // The key code is 0 because a kana or kanji has none of its own; the character travels
            // in the event's text, which is where the editor takes it from.
            QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(character));
            // sendEvent returns after the event is handled, so a refused character is already
            // undone when the next one arrives.
            QApplication::sendEvent(&Field(id), &key);
        }
    }

    // Inserts `text` at the caret in one piece, as a paste does.
    void Paste(int id, const std::string& text) {
        // No key event is sent here, so this tests the filters that act on the text itself,
        // whatever way it came in.
        Field(id).insertPlainText(QString::fromStdString(text));
    }

    // Declared first because a widget may only be built once the application exists. The state and
    // settings likewise precede the frame that is given them, and destruction in reverse order
    // takes the frame away before them.
    QApplication& application = testing_support::EnsureApplication();
    testing_support::RecordingPrompterScope prompts;
    ViewerState state;
    SettingsBlock settings{};
    Frame frame{state, settings};
    int beeps = 0;
};

TEST_F(ViewerInfoFrameTest, LoadShowsTheStoredDateAndWordsUnmodified) {
    state.creator = "山田";
    state.keyword = "請求書";
    state.comment = "一行目\n二行目";
    Load(20240405);
    EXPECT_EQ(Text(Frame::kYearId), "2024");
    EXPECT_EQ(Text(Frame::kMonthId), "4");
    EXPECT_EQ(Text(Frame::kDayId), "5");
    EXPECT_EQ(Text(Frame::kCommentId), "一行目\n二行目");
    // The return value tells whether a field was modified, and loading text into the fields must
    // not count as that.
    EXPECT_FALSE(frame.SaveInfo()) << "nothing was modified";
    Load(0);
    EXPECT_EQ(Text(Frame::kYearId), "0");
    EXPECT_EQ(Text(Frame::kDayId), "0");
    EXPECT_EQ(beeps, 0);
}

// Digits are taken while they keep a calendar date; anything else beeps and
// puts back the accepted part. A page stored without a date takes digits
// until all three parts are set, and the save checks the whole date.
TEST_F(ViewerInfoFrameTest, DateFieldsTakeOnlyDigitsOfACalendarDate) {
    struct Step {
        int id;
        std::string typed;
    };
    // Each row types its steps, then gives the text left in the fields, the beeps, the date stored
    // and the messages. With month 4, typing "31" first accepts 3, then refuses the 1, since 31
    // April does not exist: "3" stays, one beep, 20240403 saved. For 2023 and month 2, "29" ends
    // as "2" because 2023 is no leap year, while 2024 takes it. When 31 is typed before the year
    // and the month, nothing beeps and the save alone refuses the date.
    const struct {
        const char* name;
        int stored;
        std::vector<Step> steps;
        std::string year, month, day;
        int beeps;
        int saved;
        std::vector<std::string> messages;
    } cases[] = {
        {"a letter in the month",
         20240415,
         {{Frame::kMonthId, "a"}},
         "2024",
         "4",
         "15",
         1,
         20240415,
         {}},
        {"31 while the month is 4",
         20240415,
         {{Frame::kDayId, "31"}},
         "2024",
         "4",
         "3",
         1,
         20240403,
         {}},
        {"31 after switching to 5",
         20240415,
         {{Frame::kMonthId, "5"}, {Frame::kDayId, "31"}},
         "2024",
         "5",
         "31",
         0,
         20240531,
         {}},
        {"a year below 100 while typing",
         20240415,
         {{Frame::kYearId, "1999"}},
         "2024",
         "4",
         "15",
         1,
         20240415,
         {}},
        {"a date entered on a page stored with 0",
         0,
         {{Frame::kYearId, "2024"}, {Frame::kMonthId, "2"}, {Frame::kDayId, "29"}},
         "2024",
         "2",
         "29",
         0,
         20240229,
         {}},
        {"the date test once all three parts are set",
         0,
         {{Frame::kYearId, "2023"}, {Frame::kMonthId, "2"}, {Frame::kDayId, "29"}},
         "2023",
         "2",
         "2",
         1,
         20230202,
         {}},
        {"no calendar date on a page stored with 0",
         0,
         {{Frame::kDayId, "31"}, {Frame::kYearId, "2024"}, {Frame::kMonthId, "4"}},
         "2024",
         "4",
         "31",
         0,
         0,
         {kDateInvalid}},
        {"a page stored with 0 given only a year",
         0,
         {{Frame::kYearId, "2024"}},
         "2024",
         "0",
         "0",
         0,
         0,
         {kDateInvalid}},
        {"an emptied day",
         20240415,
         {{Frame::kDayId, ""}},
         "2024",
         "4",
         "",
         0,
         20240415,
         {kDateMissing}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Loading starts each row from its own stored date and clears the modified flags, so no
        // row depends on what the one before it saved.
        Load(c.stored);
        // Counters are reset after loading, so that only the typing and the save of this row are
        // counted.
        beeps = 0;
        prompts.prompter.shown.clear();
        // The order of the steps matters: month 5 has to be in place before "31" is typed, or the
        // second digit would be refused as it is for month 4.
        for (const Step& step : c.steps)
            TypeOver(step.id, step.typed);
        EXPECT_EQ(Text(Frame::kYearId), c.year);
        EXPECT_EQ(Text(Frame::kMonthId), c.month);
        EXPECT_EQ(Text(Frame::kDayId), c.day);
        EXPECT_EQ(beeps, c.beeps);
        EXPECT_TRUE(frame.SaveInfo()) << "a modified date counts as a change, refused or not";
        // A refused save leaves the stored value alone: with the day emptied, 20240415 is still
        // there.
        EXPECT_EQ(state.item.OfficialDate, c.saved);
        EXPECT_EQ(prompts.prompter.texts(), c.messages);
        for (const auto& shown : prompts.prompter.shown)
            EXPECT_EQ(shown.message.caption, "保存");
        EXPECT_FALSE(frame.SaveInfo()) << "the save clears the modified flags";
    }
}

// Line breaks leave the creator and the keyword (a carriage return before a
// line feed with them, no other character), tabs leave every field one by
// one with the caret put at the start; the comment keeps its lines. What
// the filters leave is saved, without trailing blanks.
TEST_F(ViewerInfoFrameTest, FiltersRemoveOnlyLineBreaksAndTabs) {
    // Each row types the text before over the whole field, puts the caret at the end, then pastes
    // or presses Enter. Of the two filters only the one for tabs moves the caret, which the last
    // column tells.
    const struct {
        const char* name;
        int id;
        std::string before;
        std::string pasted;  // empty: Enter pressed
        std::string shown;
        bool caretAtStart;
    } cases[] = {
        {"Enter in the creator", Frame::kCreatorId, "山田", "", "山田", false},
        {"Enter in the comment", Frame::kCommentId, "山田", "", "山田\n", false},
        {"a bare line feed in the keyword", Frame::kKeywordId, "", "請求\n書", "請求書", false},
        {"a line feed at the start", Frame::kCreatorId, "", "\n山田", "山田", false},
        {"a carriage return and line feed", Frame::kKeywordId, "", "請求\r\n書", "請求書", false},
        {"two line breaks", Frame::kCreatorId, "", "a\nb\nc", "abc", false},
        {"a pasted tab in the comment", Frame::kCommentId, "メモ", "\tA\tB", "メモAB", true},
        {"a pasted tab in the creator", Frame::kCreatorId, "", "山\t田", "山田", true},
        {"a tab in the day", Frame::kDayId, "", "\t7", "7", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The words are emptied before loading, so text saved by an earlier row cannot show up in
        // this one.
        state.creator = state.keyword = state.comment = "";
        Load(20240415);
        TypeOver(c.id, c.before);
        // With the caret at the end, a later position of 0 can only come from the tab filter.
        Field(c.id).moveCursor(QTextCursor::End);
        if (c.pasted.empty())
            QTest::keyClick(&Field(c.id), Qt::Key_Return);
        else
            Paste(c.id, c.pasted);
        EXPECT_EQ(Text(c.id), c.shown);
        if (c.caretAtStart) {
            EXPECT_EQ(Field(c.id).textCursor().position(), 0);
        }
        // Every row typed or pasted something, so its field is modified even where the filter took
        // the Enter away again.
        EXPECT_TRUE(frame.SaveInfo());
    }
    // Left by the last row: the day 15 was deleted, "\t7" was pasted and came out as 7, and the
    // save stored the 7th.
    EXPECT_EQ(state.item.OfficialDate, 20240407);
    EXPECT_EQ(beeps, 0);

    Load(20240415);
    TypeOver(Frame::kCreatorId, "山田  ");
    TypeOver(Frame::kCommentId, "メモ");
    // Enter adds a line at the end of the comment; the save drops it as a trailing blank, as it
    // drops the two spaces after the creator.
    QTest::keyClick(&Field(Frame::kCommentId), Qt::Key_Return);
    EXPECT_TRUE(frame.SaveInfo());
    EXPECT_EQ(state.creator, "山田");
    EXPECT_EQ(state.comment, "メモ");
    EXPECT_EQ(state.keyword, "") << "an unmodified field is not saved";
}

// Japanese text pasted past a field's limit keeps what fits, never half a
// character; an OCR text appended to the comment likewise.
TEST_F(ViewerInfoFrameTest, ByteLimitsCutOnCharacterBoundaries) {
    // These characters take 3 bytes each in UTF-8. The creator holds 50 bytes: 16 characters are
    // 48, two letters more make exactly 50, and a 17th character would need 51. The keyword holds
    // 128: "ab" and 42 characters are 2 + 126. The comment holds 255: 85 characters fill it, but
    // after an "a" only 84 fit, as 1 + 255 would be one byte over.
    const struct {
        int id;
        std::string before;
        std::string pasted;
        std::string kept;
    } cases[] = {
        {Frame::kCreatorId, "", Repeat("あ", 20), Repeat("あ", 16)},
        {Frame::kCreatorId, "a", Repeat("あ", 20), "a" + Repeat("あ", 16)},
        {Frame::kCreatorId, "ab", Repeat("あ", 20), "ab" + Repeat("あ", 16)},
        {Frame::kKeywordId, "", Repeat("漢", 50), Repeat("漢", 42)},
        {Frame::kKeywordId, "ab", Repeat("漢", 50), "ab" + Repeat("漢", 42)},
        {Frame::kCommentId, "", Repeat("字", 90), Repeat("字", 85)},
        {Frame::kCommentId, "a", Repeat("字", 90), "a" + Repeat("字", 84)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kept);
        Load(20240415);
        TypeOver(c.id, c.before);
        Paste(c.id, c.pasted);
        EXPECT_EQ(Text(c.id), c.kept);
        EXPECT_TRUE(frame.SaveInfo());
    }
    // Each field keeps what its last row saved, because later rows load it again and leave it
    // unmodified.
    EXPECT_EQ(state.creator, "ab" + Repeat("あ", 16));
    EXPECT_EQ(state.keyword, "ab" + Repeat("漢", 42));
    EXPECT_EQ(state.comment, "a" + Repeat("字", 84));

    // 250 bytes leave room for 5: the first appended character brings the comment to 253, and a
    // second would make 256.
    state.comment = Repeat("c", 250);
    Load(20240415);
    frame.AppendComment("ＯＣＲの結果");
    EXPECT_EQ(Text(Frame::kCommentId), Repeat("c", 250) + "Ｏ");
    EXPECT_TRUE(Field(Frame::kCommentId).IsModified());
    // Appending nothing must neither change the text nor clear the modified flag, so the save
    // after it still stores the first addition.
    frame.AppendComment("");
    EXPECT_TRUE(frame.SaveInfo());
    EXPECT_EQ(state.comment, Repeat("c", 250) + "Ｏ");
}

TEST_F(ViewerInfoFrameTest, TabAndShiftTabWalkTheFieldsInTheirOrder) {
    Load(20240415);
    // Starts at the creator and presses the key six times, once per field, so a full round has to
    // end at the creator again.
    const auto walk = [this](Qt::KeyboardModifiers modifiers) {
        std::vector<int> ids;
        Field(Frame::kCreatorId).setFocus();
        for (int i = 0; i < 6; ++i) {
            // The key goes to whichever widget has the focus now, so each press starts from where
            // the last one led.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, modifiers);
            ids.push_back(QApplication::focusWidget()->property("controlId").toInt());
        }
        return ids;
    };
    EXPECT_EQ(walk(Qt::NoModifier),
              (std::vector<int>{Frame::kKeywordId, Frame::kCommentId, Frame::kYearId,
                                Frame::kMonthId, Frame::kDayId, Frame::kCreatorId}));
    // The same ring backwards.
    EXPECT_EQ(walk(Qt::ShiftModifier),
              (std::vector<int>{Frame::kDayId, Frame::kMonthId, Frame::kYearId, Frame::kCommentId,
                                Frame::kKeywordId, Frame::kCreatorId}));
    EXPECT_EQ(Text(Frame::kCommentId), "") << "Tab inserts nothing";

    Field(Frame::kMonthId).setFocus();
    // The year does not have the focus here; clearing it must not make it the field to return to.
    Field(Frame::kYearId).clearFocus();
    Field(Frame::kMonthId).clearFocus();
    frame.RestoreFocus();
    EXPECT_TRUE(Field(Frame::kMonthId).hasFocus()) << "the last focused field takes it back";
}

TEST_F(ViewerInfoFrameTest, EditCommandsActOnTheFocusedField) {
    state.keyword = "請求書";
    Load(20240415);
    // A fresh CommandState for each question, so no earlier answer carries over.
    const auto enabled = [this](int id) {
        CommandState command;
        frame.OnUpdateEditCommand(id, command);
        return command.enabled;
    };
    // Activating the window may have given a field the focus, so it is taken away before the case
    // without one is checked.
    if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
    EXPECT_FALSE(enabled(kCmdViewerSelectAll)) << "no field has the focus";
    Field(Frame::kKeywordId).setFocus();
    EXPECT_TRUE(enabled(kCmdViewerSelectAll));
    EXPECT_FALSE(enabled(kCmdViewerCut)) << "nothing selected";
    // Text put in by loading is not an edit, so there is nothing to undo yet.
    EXPECT_FALSE(enabled(kCmdViewerUndo));
    // From here each command prepares the next check: selecting enables Cut, deleting the
    // selection empties the field and enables Undo, and Undo brings the loaded word back.
    frame.OnEditCommand(kCmdViewerSelectAll);
    EXPECT_TRUE(enabled(kCmdViewerCut));
    frame.OnEditCommand(kCmdViewerDelete);
    EXPECT_EQ(Text(Frame::kKeywordId), "");
    EXPECT_TRUE(enabled(kCmdViewerUndo));
    EXPECT_FALSE(enabled(kCmdViewerSelectAll)) << "an empty field";
    frame.OnEditCommand(kCmdViewerUndo);
    EXPECT_EQ(Text(Frame::kKeywordId), "請求書");
}

}  // namespace
