// The property dialogs of items and documents, offscreen, over a real folder
// database and page files made by the test: the dates checked, the words'
// byte limits, the image facts, the document dialog's page chooser with its
// page states, and what OK and Cancel store, reached from a cell's menu in
// folder mode and in hit mode.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QComboBox>
#include <QFile>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <functional>

#include "panes/cell_menus.h"
#include "panes/dlg_item_property.h"
#include "panes/dlg_stack_property.h"
#include "panes/message_key.h"
#include "panes/official_date.h"
#include "panes/official_date_edits.h"
#include "panes/page_image_facts.h"
#include "platform/imaging/imaging_control.h"
#include "platform/modal_runner.h"
#include "platform/ole_date.h"
#include "platform/private_messages.h"
#include "tests/panes/hit_mode_records.h"
#include "tests/panes/pane_fixture.h"
#include "tests/panes/recording_menu_runner.h"
#include "tests/support/scripted_modal_runner.h"

namespace pane_testing {
namespace {

// The date tests compare the prompt against this text exactly, line break included.
const char kInvalidDate[] = "日付が無効です。\n入力し直して下さい。";

// 40 x 30 pixels; `dotsPerMetre` 0 leaves the resolution out of a BMP's
// header.
QByteArray Picture(const char* format, int dotsPerMetre) {
    QImage image = Solid(Qt::darkCyan, 40, 30);
    // With 0 the image keeps the resolution Qt gives a new QImage, which is not zero, so saving
    // still writes one into the file. That is why the BMP bytes are patched after saving.
    if (dotsPerMetre > 0) {
        image.setDotsPerMeterX(dotsPerMetre);
        image.setDotsPerMeterY(dotsPerMetre);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    // Offset 38 is the 14-byte file header plus 24 bytes of the info header, and the two 4-byte
    // fields lie side by side. Replacing 8 bytes with 8 keeps the pixel data at its offset. For a
    // PNG, 0 changes nothing.
    if (dotsPerMetre == 0 && QByteArray(format) == "BMP") {
        // biXPelsPerMeter and biYPelsPerMeter of the BITMAPINFOHEADER.
        bytes.replace(38, 8, QByteArray(8, '\0'));
    }
    return bytes;
}

void WriteFile(const std::string& path, const QByteArray& bytes) {
    QFile file(QString::fromStdString(path));
    // A fatal assertion leaves only this helper: the test is marked as failed, but the caller
    // carries on. The file is closed, and so flushed, when `file` goes out of scope.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Images store dots per metre: 300 / 0.0254 is about 11811, and the 150 dpi below gives 5905.5,
// rounded up to 5906. The facts test expects the plain numbers "300" and "150" back.
constexpr int kDpi300 = 11811;
// A yyyymmdd date that differs from both the official date 20240301 and today, so a date field
// that was written can be told from one left alone.
constexpr std::int32_t kLongAgo = 20200101;
constexpr int kDpi150 = 5906;

// Finds a dialog control by its object name, which is "c" followed by the control's number: 1
// looks for "c1", the OK button, and 2 for "c2", Cancel.
template <typename Widget>
Widget& Child(QWidget& parent, int id) {
    auto* child = parent.findChild<Widget*>(QStringLiteral("c%1").arg(id));
    EXPECT_NE(child, nullptr) << id;
    return *child;
}

// Types `text` as an input method commits it, a character at a time.
void Type(QWidget& edit, const QString& text) {
    for (const QChar character : text) {
        // Each character is its own commit, so the edit applies its byte limit once per character.
        // Sent as one commit, the text would only show how the edit treats a single long
        // insertion.
        QInputMethodEvent commit;
        commit.setCommitString(character);
        QCoreApplication::sendEvent(&edit, &commit);
    }
}

void ClickOk(QDialog& dialog) {
    Child<QPushButton>(dialog, 1).click();
}

void ClickCancel(QDialog& dialog) {
    Child<QPushButton>(dialog, 2).click();
}

// Each test gets a fresh folder with these records. The scripts run inside the dialog's modal
// call, and what they see is kept in `busyWhileShown` and `dialogRuns` to be checked once the
// dialog has closed.
class PropertyDialogsTest : public PaneTest {
protected:
    // A document "綴じ" showing its third page (p1 and p2 images, p3 a text
    // file), and single items: a PNG, a BMP stating no resolution, a BMP
    // stating 150 dpi, a file that is no picture and one that is missing.
    PropertyDialogsTest() {
        // The resolution reported for a BMP whose header states none: plain.bmp must show 200,
        // while stated.bmp keeps its own 150.
        windows.settings.KankyoBmpRes = 200;
        // The document goes in first and so is entry 0 of the holder, which the page word helpers
        // rely on. Its current page is 3, so its dialog opens on the text page and not on the
        // first one.
        MakeFolder(
            {Insert(StackRow{.stackNo = 1, .title = "綴じ", .curPageNo = 3}),
             Insert(ItemRow{.itemNo = 1, .title = "p1", .stackNo = 1, .pageNo = 1}),
             Insert(ItemRow{.itemNo = 2, .title = "p2", .stackNo = 1, .pageNo = 2}),
             Insert(ItemRow{.itemNo = 3,
                            .title = "p3",
                            .ext = "txt",
                            .imageLevel = 0,
                            .stackNo = 1,
                            .pageNo = 3}),
             Insert(ItemRow{.itemNo = 4, .title = "single", .position = QPoint(300, 10)}),
             Insert(
                 ItemRow{.itemNo = 5, .title = "plain", .ext = "bmp", .position = QPoint(10, 200)}),
             Insert(ItemRow{
                 .itemNo = 6, .title = "stated", .ext = "bmp", .position = QPoint(200, 200)}),
             Insert(ItemRow{.itemNo = 7, .title = "broken", .position = QPoint(300, 200)}),
             Insert(ItemRow{.itemNo = 8, .title = "gone", .position = QPoint(400, 200)})});
        WriteFile(folder + "/p1.png", Picture("PNG", kDpi300));
        WriteFile(folder + "/p2.png", Picture("PNG", kDpi300));
        WriteFile(folder + "/p3.txt", "text");
        WriteFile(folder + "/single.png", Picture("PNG", kDpi300));
        WriteFile(folder + "/plain.bmp", Picture("BMP", 0));
        WriteFile(folder + "/stated.bmp", Picture("BMP", kDpi150));
        // The file exists but cannot be decoded, whereas gone.png is never written. The facts test
        // expects the same answer for both.
        WriteFile(folder + "/broken.png", "no picture at all");
        Open(QSize(800, 600));
        const std::vector<std::pair<int, PageWords>> words = {{3, {"作者三", "鍵三", "注釈三"}},
                                                              {1, {"作者一", "鍵一", "注釈一"}},
                                                              {4, {"作者", "鍵", "注釈"}}};
        // Entry 0 is the document, yet it also serves for the single item 4: the item number picks
        // the record. StoredWords reads back the same way.
        for (const auto& [itemNo, pageWords] : words)
            WritePageWords(records, document.Holder().GetAt(0), itemNo, pageWords);
    }

    // Looks an entry up by its holder name. Items carry their extension ("single.png"), documents
    // only their title ("綴じ"). An unknown name fails the test and returns -1.
    int IndexOf(const std::string& name) {
        ItemHolder& holder = document.Holder();
        for (int i = 0; i < holder.GetSize(); ++i)
            if (holder.GetAt(i).Name == name) return i;
        ADD_FAILURE() << name;
        return -1;
    }

    ItemInfo StoredItem(int itemNo) {
        ItemInfo item;
        // Reads the record from the database and not from the holder, so the tests see what was
        // really stored. The holder's own copy of the official date is checked separately.
        EXPECT_EQ(document.FolderDb().GetItemInfo(itemNo, item), 0);
        return item;
    }
    StackInfo StoredStack() {
        StackInfo stack;
        EXPECT_EQ(document.FolderDb().GetStackInfo(1, stack), 0);
        return stack;
    }
    // The official date 2024-03-01, the last change and reference long ago.
    void ResetDates(ItemInfo item) {
        item.OfficialDate = 20240301;
        item.LastModifiedDate = item.LastAccessedDate = kLongAgo;
        // The mask limits the write to the three dates, so callers can pass a record with nothing
        // but its number set and the title and page data stay as they are.
        ASSERT_EQ(document.FolderDb().SetItemInfo(item, fieldmask::kItemOfficialDate |
                                                            fieldmask::kItemLastModifiedDate |
                                                            fieldmask::kItemLastAccessedDate),
                  0);
    }
    // The same for a document. Tests that loop over cases call this before each one, since the
    // previous OK or Cancel has already moved the dates to today.
    void ResetDates(StackInfo stack) {
        stack.OfficialDate = 20240301;
        stack.LastModifiedDate = stack.LastAccessedDate = kLongAgo;
        ASSERT_EQ(document.FolderDb().SetStackInfo(stack, fieldmask::kStackOfficialDate |
                                                              fieldmask::kStackLastModifiedDate |
                                                              fieldmask::kStackLastAccessedDate),
                  0);
    }
    PageWords StoredWords(int itemNo) {
        return ReadPageWords(records, document.Holder().GetAt(0), itemNo);
    }

    // Chooses "プロパティ" in the menu of `cell` with `script` acting on the
    // dialog.
    void ChooseProperties(CThumbnailCell& cell, const std::function<void(QDialog&)>& script) {
        // The runner calls this in place of a modal loop. The script has to press OK or Cancel
        // itself, and the result it leaves in the dialog is handed back as the modal result.
        testing_support::ScriptedModalRunner runner([&](QDialog& dialog) {
            // Sampled here because the busy state only matters while the dialog is up; the tests
            // look at `host.busy` again afterwards.
            busyWhileShown = host.busy;
            script(dialog);
            return dialog.result();
        });
        const platform::ScopedModalRunner scripted(runner);
        // The answer must be set before the click, because the menu runner gives it as soon as the
        // cell opens its menu.
        menus.answer = cell_menus::kProperties;
        QTest::mouseClick(&cell, Qt::RightButton);
        // Lets everything the click posted run while the scripted runner is still installed.
        // Without it the dialog would not be counted, or would open after the scope had ended.
        QCoreApplication::processEvents();
        dialogRuns = runner.Runs();
    }
    void ChooseProperties(const std::string& name, const std::function<void(QDialog&)>& script) {
        ChooseProperties(Cell(IndexOf(name)), script);
    }

    // Taken once when the fixture is built, in the same yyyymmdd form as the stored dates, so the
    // two compare directly.
    const std::int32_t today = platform::OleDate::Now().ToYmd();
    RecordingMenuRunner menus;
    bool busyWhileShown = false;
    int dialogRuns = 0;
};

TEST(OfficialDateTest, DatesAreCheckedAsCalendarDatesReadByTheirLeadingDigits) {
    struct Case {
        const char* name;
        DateTexts texts;
        bool valid;
        std::int32_t joined;
    };
    // Years 100 to 9999 pass. JoinDate does not check anything: it computes year * 10000 + month *
    // 100 + day from the leading digits, so "2024", "13", "1" gives 20241301 and "12abc", "1", "1"
    // gives 120101, refused because year 12 is below 100.
    const Case cases[] = {
        {"an ordinary date", {"2024", "3", "1"}, true, 20240301},
        {"30 February", {"2024", "2", "30"}, false, 20240230},
        {"29 February of a leap year", {"2024", "2", "29"}, true, 20240229},
        {"29 February of another year", {"2023", "2", "29"}, false, 20230229},
        {"year 99", {"99", "1", "1"}, false, 990101},
        {"year 100", {"100", "1", "1"}, true, 1000101},
        {"year 9999", {"9999", "12", "31"}, true, 99991231},
        {"month 13", {"2024", "13", "1"}, false, 20241301},
        {"empty fields", {"", "", ""}, false, 0},
        {"leading digits count", {"2024", "12abc", "5x"}, true, 20241205},
        {"a year of leading digits only", {"12abc", "1", "1"}, false, 120101},
        {"no digits count as 0", {"2024", "abc", "1"}, false, 20240001},
        {"blanks and a sign before the digits", {" +2024", "3", "1"}, true, 20240301},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsValidDate(c.texts), c.valid) << c.name;
        EXPECT_EQ(JoinDate(c.texts), c.joined) << c.name;
    }
    // Splitting drops leading zeros, giving "3" and not "03", so the texts look the way a user
    // types them.
    EXPECT_EQ(SplitDate(20240301), (DateTexts{"2024", "3", "1"}));
    EXPECT_EQ(DayText(20240301), "2024年3月1日");
}

TEST_F(PropertyDialogsTest, OkIsRefusedWhileTheOfficialDateIsNoDate) {
    struct Case {
        const char* name;
        DateTexts date;
        bool accepted;
    };
    const Case cases[] = {
        {"30 February", {"2024", "2", "30"}, false},
        {"year 99", {"99", "1", "1"}, false},
        {"empty fields", {"", "", ""}, false},
        {"year 100", {"100", "1", "1"}, true},
    };
    for (const Case& c : cases) {
        // The prompter keeps every message, so it is emptied for each case; otherwise the count of
        // one below would fail from the second refusal on.
        prompts.prompter.shown.clear();
        CDlgItemProperty dialog;
        // Shown without a modal runner: the click returns at once, and the dialog can be examined
        // whether OK closed it or not.
        dialog.show();
        dialog.Fields().Date().SetTexts(c.date);
        ClickOk(dialog);
        // A new dialog's result is already Rejected, so a refused OK is recognised by two things
        // together: the result has not become Accepted and the dialog is still visible.
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted) << c.name;
        EXPECT_EQ(dialog.isVisible(), !c.accepted) << c.name;
        if (c.accepted) {
            EXPECT_TRUE(prompts.prompter.shown.empty()) << c.name;
            continue;
        }
        // Fatal, because the lines below index the first message.
        ASSERT_EQ(prompts.prompter.shown.size(), 1u) << c.name;
        EXPECT_EQ(prompts.prompter.shown[0].message.text, kInvalidDate);
        EXPECT_EQ(prompts.prompter.shown[0].message.caption, "登録情報の変更");
        EXPECT_EQ(dialog.OfficialDate(), c.date) << "the texts stay as typed: " << c.name;
    }
}

TEST_F(PropertyDialogsTest, TheWordEditsKeepToTheirByteLimits) {
    CDlgItemProperty dialog;
    dialog.show();
    CPagePropertyFields& fields = dialog.Fields();
    // Three-byte characters do not divide evenly into 50 or 128 bytes, which shows that a
    // character is taken whole or not at all: a 17th in the creator would need 51 bytes, a 43rd in
    // the keyword 129.
    const QString kana(60, QChar(0x3042));  // "あ", 3 bytes each
    Type(fields.Creator(), kana);
    EXPECT_EQ(fields.Creator().text().size(), 16) << "48 of 50 bytes";
    Type(fields.Keyword(), kana);
    EXPECT_EQ(fields.Keyword().text().size(), 42) << "126 of 128 bytes";
    fields.Comment().setFocus();
    QTest::keyClicks(&fields.Comment(), "ab");
    // Return must reach the comment edit and not press the dialog's default button, which would
    // close the dialog.
    QTest::keyClick(&fields.Comment(), Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible()) << "Enter in the comment makes a new line";
    // 120 characters arrive in one insertion with 252 bytes left. The edit keeps the 84 that fit
    // and does not reject the whole insertion.
    fields.Comment().insertPlainText(kana + kana);
    EXPECT_EQ(fields.Comment().toPlainText(), "ab\n" + QString(84, QChar(0x3042)))
        << "3 + 252 of 255 bytes";
    QTest::keyClicks(&fields.Comment(), "c");
    EXPECT_TRUE(fields.Comment().toPlainText().endsWith(QChar(0x3042))) << "full: nothing more";
    // The stored text is counted in UTF-8 bytes, with the line break as one: 2 + 1 + 84 * 3 = 255.
    EXPECT_EQ(dialog.Words().comment.size(), 255u);
}

TEST_F(PropertyDialogsTest, TheImageFactsFollowThePageFile) {
    struct Case {
        const char* name;
        PageImageFacts facts;  // format and colours: only whether they are known
    };
    const std::string size = "幅 40 ピクセル x 高さ 30 ピクセル";
    const Case cases[] = {
        {"single.png", {"300", "300", size, "known", "known"}},
        {"plain.bmp", {"200", "200", size, "known", "known"}},
        {"stated.bmp", {"150", "150", size, "known", "known"}},
        {"broken.png", {"", "", "不明", "不明", "不明"}},
        {"gone.png", {"", "", "不明", "不明", "不明"}},
    };
    for (const Case& c : cases) {
        ItemInfo item;
        StackInfo unused;
        const ItemEntry& entry = document.Holder().GetAt(IndexOf(c.name));
        ASSERT_EQ(records.GetObjectInfo(entry, unused, item), 0);
        PageImageFacts facts = ReadPageImageFacts(records, item, folder + "/" + c.name);
        // The wording of format and colours is not pinned down here. Any real text becomes
        // "known", while empty and "不明" stay as they are, so the comparison still tells the three
        // outcomes apart.
        for (std::string* name : {&facts.format, &facts.colours})
            if (!name->empty() && *name != "不明") *name = "known";
        EXPECT_EQ(facts, c.facts) << c.name;
        ASSERT_NE(windows.control, nullptr);
        // Reading the facts goes through a shared imaging control. It must be empty again after
        // each file, including those that could not be read.
        EXPECT_TRUE(windows.control->image().isNull()) << "the image is released: " << c.name;
    }
    ItemInfo text;
    ASSERT_EQ(document.FolderDb().GetItemInfo(3, text), 0);
    // For a page that is no image every fact stays empty, in contrast to the "不明" given for an
    // image file that cannot be read.
    EXPECT_EQ(ReadPageImageFacts(records, text, folder + "/p3.txt"), PageImageFacts{})
        << "a page that is no image";
}

TEST_F(PropertyDialogsTest, TheItemDialogStoresWhatOkAndCancelSay) {
    struct Case {
        const char* name;
        std::function<void(CDlgItemProperty&)> edit;
        bool ok;
        PageWords words;
        std::int32_t official;
        bool modified;  // the last change becomes today (0x380 rather than 0x280)
    };
    const PageWords stored{"作者", "鍵", "注釈"};
    const Case cases[] = {
        {"OK without a change", [](CDlgItemProperty&) {}, true, stored, 20240301, false},
        {"OK with a new creator",
         [](CDlgItemProperty& d) { d.Fields().Creator().setText("新しい作者"); },
         true,
         {"新しい作者", "鍵", "注釈"},
         20240301,
         true},
        {"OK with a new date", [](CDlgItemProperty& d) { d.Fields().Date().Day().setText("15"); },
         true, stored, 20240315, true},
        {"Cancel after edits",
         [](CDlgItemProperty& d) {
             d.Fields().Creator().setText("捨てる");
             d.Fields().Date().Day().setText("15");
         },
         false, stored, 20240301, false},
    };
    // The cases share one item, so its dates are reset before each run and its words restored
    // after it. A case then never sees what an earlier one stored.
    for (const Case& c : cases) {
        ResetDates(ItemInfo{.ItemNo = 4});
        std::string shownPath;
        PageWords shownWords;
        ChooseProperties("single.png", [&](QDialog& shown) {
            // The cast to a reference throws if the menu opened the other kind of dialog, so a
            // wrong dialog cannot pass unnoticed.
            auto& dialog = dynamic_cast<CDlgItemProperty&>(shown);
            shownPath = dialog.FilePath().text().toStdString();
            shownWords = dialog.Words();
            c.edit(dialog);
            c.ok ? ClickOk(dialog) : ClickCancel(dialog);
        });
        EXPECT_EQ(dialogRuns, 1) << c.name;
        EXPECT_EQ(shownPath, folder + "/single.png") << c.name;
        EXPECT_EQ(shownWords, stored) << c.name;
        EXPECT_EQ(StoredWords(4), c.words) << c.name;
        const ItemInfo item = StoredItem(4);
        EXPECT_EQ(item.OfficialDate, c.official) << c.name;
        EXPECT_EQ(item.LastModifiedDate, c.modified ? today : kLongAgo) << c.name;
        // The last reference moves to today in every case, Cancel included; only the last change
        // depends on an edit that was confirmed.
        EXPECT_EQ(item.LastAccessedDate, today) << c.name;
        // The pane's own entry must follow the stored record, or the open folder would go on using
        // the old date until it is loaded again.
        EXPECT_EQ(document.Holder().GetAt(IndexOf("single.png")).OfficialDate, c.official)
            << c.name;
        WritePageWords(records, document.Holder().GetAt(0), 4, stored);
    }
    EXPECT_TRUE(busyWhileShown) << "the main frame is busy while the dialog runs";
    EXPECT_FALSE(host.busy);
    // One drain for each of the four runs, whether the dialog ended with OK or Cancel.
    EXPECT_EQ(host.drains, 4);
}

TEST_F(PropertyDialogsTest, TheDocumentDialogOpensOnTheCurrentPage) {
    ChooseProperties("綴じ", [&](QDialog& shown) {
        auto& dialog = dynamic_cast<CDlgStackProperty&>(shown);
        EXPECT_EQ(Child<QLineEdit>(dialog, 10296).text(), "綴じ");
        EXPECT_EQ(dialog.OfficialDate(), (DateTexts{"2024", "3", "1"}));
        QComboBox& chooser = dialog.PageChooser();
        ASSERT_EQ(chooser.count(), 3);
        EXPECT_EQ(chooser.itemText(0).toStdString(), folder + "/p1.png");
        EXPECT_EQ(chooser.currentText().toStdString(), folder + "/p3.txt");
        EXPECT_EQ(dialog.ShownPage(), 3);
        // Words are those of page 3, the document's current page, although the chooser lists the
        // pages from page 1.
        EXPECT_EQ(dialog.Fields().Words(), (PageWords{"作者三", "鍵三", "注釈三"}));
        EXPECT_EQ(dialog.Fields().Facts(), PageImageFacts{}) << "a text page has no facts";
        // One state per page in page order: 0 is a page not yet shown, 1 a page that has been
        // shown, 2 a page whose edits were taken over. Only page 3 has been shown so far.
        EXPECT_EQ(dialog.PageStates(), (std::vector<int>{0, 0, 1}));
        // Chooser indexes start at 0 and page numbers at 1, so index 0 is page 1, a 300 dpi PNG.
        chooser.setCurrentIndex(0);
        EXPECT_EQ(dialog.Fields().Facts().xResolution, "300");
        ClickCancel(dialog);
    });
    EXPECT_EQ(dialogRuns, 1);
}

TEST_F(PropertyDialogsTest, EditsSurviveAPageSwitchAndBackWithoutBeingStored) {
    const StackInfo before = StoredStack();
    ChooseProperties("綴じ", [&](QDialog& shown) {
        auto& dialog = dynamic_cast<CDlgStackProperty&>(shown);
        dialog.Fields().Comment().setPlainText("書き直した注釈");
        // Leaving a page copies its fields into the dialog's arrays before the next page's words
        // are put into the same edits. Without that step the new comment would be lost here.
        dialog.PageChooser().setCurrentIndex(0);
        EXPECT_EQ(dialog.ShownPage(), 1);
        EXPECT_EQ(dialog.Fields().Words(), (PageWords{"作者一", "鍵一", "注釈一"}));
        dialog.PageChooser().setCurrentIndex(2);
        EXPECT_EQ(dialog.Fields().Words().comment, "書き直した注釈")
            << "the page's words come from the dialog's own arrays";
        // Page 1 was shown but not edited, page 2 never shown, and page 3 was edited before the
        // switch away from it.
        EXPECT_EQ(dialog.PageStates(), (std::vector<int>{1, 0, 2}));
        ClickCancel(dialog);
    });
    EXPECT_EQ(StoredWords(3).comment, "注釈三") << "Cancel stores no page";
    const StackInfo after = StoredStack();
    // Even a cancelled dialog counts as a reference to the document, while its last change and
    // official date stay untouched.
    EXPECT_EQ(after.LastAccessedDate, today);
    EXPECT_EQ(after.LastModifiedDate, before.LastModifiedDate);
    EXPECT_EQ(after.OfficialDate, before.OfficialDate);
}

TEST_F(PropertyDialogsTest, OkStoresTheDocumentAndEachChangedPage) {
    struct Case {
        const char* name;
        std::function<void(CDlgStackProperty&)> edit;
        std::int32_t stackOfficial;
        // An edit to a page counts as a change of the document too: the last two cases leave the
        // document's own date alone and still move its last change to today.
        bool stackModified;  // 0xE000 rather than 0xA000
        PageWords page3;
        std::int32_t page3Official;
        bool page3Written;  // with 0x380
    };
    const PageWords stored{"作者三", "鍵三", "注釈三"};
    const Case cases[] = {
        {"nothing changed", [](CDlgStackProperty&) {}, 20240301, false, stored, 20240301, false},
        {"the document's date", [](CDlgStackProperty& d) { d.DocumentDate().Month().setText("4"); },
         20240401, true, stored, 20240301, false},
        {"the shown page's keyword, without a switch",
         [](CDlgStackProperty& d) { d.Fields().Keyword().setText("新しい鍵"); },
         20240301,
         true,
         {"作者三", "新しい鍵", "注釈三"},
         20240301,
         true},
        {"a page's date, then a switch",
         [](CDlgStackProperty& d) {
             d.Fields().Date().Year().setText("2023");
             // Moves to page 2 without editing it. Page 3 must be stored although it is no longer
             // shown when OK is pressed, and page 2 must not be stored merely for having been
             // shown.
             d.PageChooser().setCurrentIndex(1);
         },
         20240301, true, stored, 20230301, true},
    };
    for (const Case& c : cases) {
        ResetDates(StackInfo{.StackNo = 1});
        ResetDates(ItemInfo{.ItemNo = 3});
        ChooseProperties("綴じ", [&](QDialog& shown) {
            auto& dialog = dynamic_cast<CDlgStackProperty&>(shown);
            c.edit(dialog);
            // OK also takes over the page on show, so the keyword case is stored without any
            // switch.
            ClickOk(dialog);
        });
        const StackInfo stack = StoredStack();
        EXPECT_EQ(stack.OfficialDate, c.stackOfficial) << c.name;
        EXPECT_EQ(stack.LastModifiedDate, c.stackModified ? today : kLongAgo) << c.name;
        EXPECT_EQ(stack.LastAccessedDate, today) << c.name;
        EXPECT_EQ(StoredWords(3), c.page3) << c.name;
        const ItemInfo page3 = StoredItem(3);
        EXPECT_EQ(page3.OfficialDate, c.page3Official) << c.name;
        EXPECT_EQ(page3.LastModifiedDate, c.page3Written ? today : kLongAgo) << c.name;
        // Unlike the document, a page has its last reference moved only when it is written, not
        // when it was just displayed.
        EXPECT_EQ(page3.LastAccessedDate, c.page3Written ? today : kLongAgo) << c.name;
        EXPECT_EQ(StoredItem(2).LastModifiedDate, 20240301) << "a page only looked at: " << c.name;
        // ResetDates covers only the dates, so the words are put back here for the next case.
        WritePageWords(records, document.Holder().GetAt(0), 3, stored);
    }
}

// The page left by a switch used to be stored with whatever date it showed,
// 30 February included.
TEST_F(PropertyDialogsTest, APageSwitchWithAnInvalidDateIsRefusedAndStoresNothing) {
    ChooseProperties("綴じ", [&](QDialog& shown) {
        auto& dialog = dynamic_cast<CDlgStackProperty&>(shown);
        dialog.Fields().Date().Month().setText("2");
        dialog.Fields().Date().Day().setText("30");
        // The date is checked before anything is taken over. The refused switch has to leave page,
        // chooser, states and typed texts as they were, since the user must be able to correct the
        // date in place.
        dialog.PageChooser().setCurrentIndex(0);
        EXPECT_EQ(prompts.prompter.texts(), (std::vector<std::string>{kInvalidDate}));
        EXPECT_EQ(dialog.ShownPage(), 3);
        EXPECT_EQ(dialog.PageChooser().currentIndex(), 2) << "the chooser names the shown page";
        EXPECT_EQ(dialog.PageStates(), (std::vector<int>{0, 0, 1})) << "nothing taken over";
        EXPECT_EQ(dialog.Fields().OfficialDate(), (DateTexts{"2024", "2", "30"}));
        ClickOk(dialog);
        EXPECT_TRUE(dialog.isVisible()) << "OK is refused too";
        // 2024 is a leap year, so 29 February is a real date and the same switch now succeeds.
        dialog.Fields().Date().Day().setText("29");
        dialog.PageChooser().setCurrentIndex(0);
        EXPECT_EQ(dialog.ShownPage(), 1) << "a real date lets the switch go";
        ClickCancel(dialog);
    });
    // The switch took 29 February into the dialog's arrays only; Cancel drops it and the record
    // keeps its date.
    EXPECT_EQ(StoredItem(3).OfficialDate, 20240301);
}

TEST_F(PropertyDialogsTest, InHitModeTheRecordsAreWrittenWithTheMasksAndNothingIsBusy) {
    // Wraps the real records: it notes each call and mask and passes the writes on, which is why
    // the stored words can be read back at the end.
    HitModeRecords hits(records);
    FakePaneHost hitHost;
    CThumbnailPane hitPane(CThumbnailPane::kHitMode, hits, hitHost, nullptr, nullptr);
    hitPane.resize(800, 600);
    hitPane.show();
    ItemHolder& holder = document.Holder();
    for (int i = 0; i < holder.GetSize(); ++i) {
        StackInfo stack;
        ItemInfo item;
        ASSERT_EQ(records.GetObjectInfo(holder.GetAt(i), stack, item), 0);
        const bool isStack = holder.GetAt(i).Kind == ObjectKey::kStack;
        // A null stack marks the cell as a single item; for a document both records are handed
        // over.
        hitPane.AddCell(i, isStack ? &stack : nullptr, &item, nullptr, folder, false);
    }
    hitPane.ArrangeThumbnails(CThumbnailPane::kVisualOrder, true, false);
    struct Case {
        const char* name;
        const char* document;
        std::function<void(QDialog&)> act;
        std::vector<std::int32_t> masks;
    };
    // The order of the masks counts: the document is written first, then its changed page. A
    // confirmed edit adds the last change to the mask, 0x100 for an item (0x280 to 0x380) and
    // 0x4000 for a document (0xA000 to 0xE000). Cancel writes only the last reference, 0x200 or
    // 0x8000.
    const Case cases[] = {
        {"an item, OK unchanged", "single.png", ClickOk, {0x280}},
        {"an item, OK with a new keyword",
         "single.png",
         [](QDialog& d) {
             dynamic_cast<CDlgItemProperty&>(d).Fields().Keyword().setText("別の鍵");
             ClickOk(d);
         },
         {0x380}},
        {"an item, Cancel", "single.png", ClickCancel, {0x200}},
        {"a document, OK unchanged", "綴じ", ClickOk, {0xA000}},
        {"a document, OK with a page's comment",
         "綴じ",
         [](QDialog& d) {
             dynamic_cast<CDlgStackProperty&>(d).Fields().Comment().setPlainText("別の注釈");
             ClickOk(d);
         },
         {0xE000, 0x380}},
        {"a document, Cancel", "綴じ", ClickCancel, {0x8000}},
    };
    for (const Case& c : cases) {
        // Both lists grow with every write, so they are cleared to leave just the writes of this
        // case.
        hits.calls.clear();
        hits.masks.clear();
        ChooseProperties(*hitPane.Cell(IndexOf(c.document)), c.act);
        EXPECT_EQ(dialogRuns, 1) << c.name;
        EXPECT_EQ(hits.masks, c.masks) << c.name;
        EXPECT_EQ(std::ranges::count(hits.calls, std::string("KeepFolderCurrent")), 0) << c.name;
    }
    EXPECT_EQ(StoredWords(4).keyword, "別の鍵");
    EXPECT_EQ(StoredWords(3).comment, "別の注釈");
    EXPECT_FALSE(busyWhileShown);
    EXPECT_EQ(hitHost.drains, 0);
}

TEST_F(PropertyDialogsTest, AnItemWhoseRecordIsGoneIsToldAndOpensNoDialog) {
    UnstackResult unstacked;
    // The record is removed after the pane was opened, so the cell is still there to be clicked
    // while its record can no longer be read.
    ASSERT_EQ(document.FolderDb().UnregisterItem(8, unstacked), 0);
    // The script should never run; if a dialog did open, rejecting it would end the run and the
    // count below would fail.
    ChooseProperties("gone.png", [](QDialog& shown) { shown.reject(); });
    EXPECT_EQ(dialogRuns, 0);
    EXPECT_EQ(prompts.prompter.texts().size(), 1u);
    EXPECT_EQ(host.drains, 1) << "the main frame is not left busy";
    EXPECT_FALSE(host.busy);
}

TEST_F(PropertyDialogsTest, AMessageAboutAnotherDocumentOpensNoDialog) {
    testing_support::ScriptedModalRunner runner([](QDialog& shown) { return shown.result(); });
    const platform::ScopedModalRunner scripted(runner);
    // Posted directly, without a cell's menu, to carry a key the folder does not hold: its only
    // document is number 1. Number 7 does exist as an item, so the key's kind has to be compared
    // as well as its number.
    platform::PostPrivateMessage(pane.get(), WM_THUMB_PROPERTIES, 0, 0,
                                 ToMessageKey(ObjectKey{ObjectKey::kStack, 7}));
    QCoreApplication::processEvents();
    EXPECT_EQ(runner.Runs(), 0);
    EXPECT_EQ(host.drains, 0);
}

}  // namespace
}  // namespace pane_testing
