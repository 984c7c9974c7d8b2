// Exporting the selected documents' files from the thumbnail pane's cell
// menu, over a real folder database and its files, offscreen, with each
// export dialog answered by a script: what each dialog proposes, skipping
// and cancelling, files that are gone, records that cannot be read, a file
// that appears under the chosen name meanwhile, and hit mode.
#include <gtest/gtest.h>

#include <unistd.h>
#include <QDialogButtonBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <functional>

#include "import/dlg_export2.h"
#include "panes/cell_menus.h"
#include "panes/export_files.h"
#include "platform/modal_runner.h"
#include "platform/private_messages.h"
#include "tests/panes/hit_mode_records.h"
#include "tests/panes/pane_fixture.h"
#include "tests/panes/recording_menu_runner.h"
#include "tests/support/scripted_modal_runner.h"

namespace pane_testing {
namespace {

using testing_support::ReadFile;
using testing_support::SortedNames;
using testing_support::WriteFile;

// How the script answers one export dialog.
struct Reply {
    enum Kind { Save, Skip, Cancel };
    // Save is the default, so an empty {} in a script means saving under the proposed name.
    Kind kind = Save;
    // Typed into the file-name box before saving; empty keeps the proposal.
    std::string name;
    // Done once the dialog has closed, before the file is copied.
    std::function<void()> meanwhile;
};

// Each test scripts its dialogs through ExportFromMenu, which queues the replies and triggers the
// export; Answer then takes one reply per dialog and notes what the dialog proposed. The notes
// pile up over several exports in one test, so a test that wants only the latest clears `proposed`
// itself.
class ExportTest : public PaneTest {
protected:
    void SetUp() override {
        std::vector<std::string> rows = ThreeColourStack();
        rows.push_back(
            Insert(ItemRow{.itemNo = 9, .title = "single", .position = QPoint(300, 10)}));
        MakeFolder(rows);
        // Each file holds its own title as content, so reading an exported copy tells which page
        // it came from.
        for (const char* title : {"p1", "p2", "p3", "single"})
            WriteFile(folder + "/" + title + ".png", title);
        std::filesystem::create_directories(out);
        Open();
        // Looked up only after Open, since the positions are those in the document's holder; the
        // tests do not assume which of the two comes first.
        stack = IndexOf(ObjectKey::kStack);
        single = IndexOf(ObjectKey::kItem);
    }
    void TearDown() override { std::filesystem::remove_all(Desktop()); }

    // Returns the first entry of that kind, which is enough for a folder with one stack and one
    // single item. A missing kind fails the test but still returns 0, so the caller runs on.
    int IndexOf(std::int32_t kind) {
        for (int i = 0; i < document.Holder().GetSize(); ++i)
            if (document.Holder().GetAt(i).Kind == kind) return i;
        ADD_FAILURE() << "no such document";
        return 0;
    }
    static std::string Desktop() { return QDir::homePath().toStdString() + "/Desktop"; }

    // Selects the cells at `indices` and chooses the export from the menu
    // of `pane`'s first one, each dialog answered by the next reply.
    void ExportFromMenu(CThumbnailPane& shown, const std::vector<int>& indices,
                        std::vector<Reply> replies) {
        replies_ = std::move(replies);
        // Sets every cell, not just the wanted ones, so a selection left by an earlier export in
        // the same test is cleared.
        for (int i = 0; i < shown.CellCount(); ++i) {
            shown.Cell(i)->SetSelected(std::find(indices.begin(), indices.end(), i) !=
                                       indices.end());
        }
        // The cast is to a reference, so a dialog of another type throws std::bad_cast instead of
        // being answered wrongly.
        testing_support::ScriptedModalRunner runner(
            [this](QDialog& dialog) { return Answer(dynamic_cast<CDlgExport2&>(dialog)); });
        const platform::ScopedModalRunner scripted(runner);
        menus.answer = cell_menus::kExport;
        // The click lands on the first index, so `indices` must not be empty. The menu's answer
        // has to be set before it.
        QTest::mouseClick(shown.Cell(indices.front()), Qt::RightButton);
        // Lets posted messages run while the scripted runner is still installed; the check for
        // unused replies below is only meaningful after that.
        QCoreApplication::processEvents();
        EXPECT_TRUE(replies_.empty()) << replies_.size() << " dialogs not shown";
    }

    int Answer(CDlgExport2& dialog) {
        proposed.push_back(dialog.directory().absolutePath().toStdString() + "/" +
                           dialog.FileNameEdit().text().toStdString());
        busyWhileOpen.push_back(host.busy);
        // With the script used up, the surplus dialog is rejected, so the test fails without
        // waiting for input.
        if (replies_.empty()) {
            ADD_FAILURE() << "a dialog too many";
            dialog.reject();
            return dialog.result();
        }
        // Copied before the erase, which would leave a reference to the front element dangling.
        const Reply reply = replies_.front();
        replies_.erase(replies_.begin());
        QAbstractButton* button = &dialog.SaveButton();
        if (reply.kind == Reply::Skip) button = &dialog.SkipButton();
        if (reply.kind == Reply::Cancel) {
            button = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel);
        }
        if (!reply.name.empty()) dialog.FileNameEdit().setText(QString::fromStdString(reply.name));
        // Clicks the real button, so the result comes from the dialog's own handling and not from
        // the script.
        QTest::mouseClick(button, Qt::LeftButton);
        // The click has closed the dialog but its result is not yet returned, so the exporter
        // cannot have begun to copy: this is the gap in which a test adds or deletes a file.
        if (reply.meanwhile) reply.meanwhile();
        return dialog.result();
    }

    const std::string out = dir / "out";
    int stack = 0;
    int single = 0;
    RecordingMenuRunner menus;
    // The full path each dialog proposed, and whether the host was busy.
    std::vector<std::string> proposed;
    std::vector<bool> busyWhileOpen;

private:
    std::vector<Reply> replies_;
};

TEST_F(ExportTest, TheFirstProposalIsTheDesktopElseTheHomeFolder) {
    struct Case {
        const char* name;
        bool desktop;
        std::string proposed;
    };
    const Case cases[] = {
        {"a desktop folder", true, Desktop() + "/single.png"},
        {"no desktop folder", false, QDir::homePath().toStdString() + "/single.png"},
    };
    for (const Case& c : cases) {
        if (c.desktop) std::filesystem::create_directories(Desktop());
        proposed.clear();
        // Cancelling keeps the remembered path empty, so the second case also starts as a first
        // export.
        ExportFromMenu(*pane, {single}, {{Reply::Cancel}});
        EXPECT_EQ(proposed, std::vector<std::string>{c.proposed}) << c.name;
        EXPECT_EQ(FirstExportProposal() + "single.png", c.proposed) << c.name;
        EXPECT_TRUE(host.lastExportPath.empty()) << c.name << ": nothing was exported";
        std::filesystem::remove_all(Desktop());
    }
}

TEST_F(ExportTest, EveryPageInPageOrderThenTheItemIsCopiedWithTheMainFrameBusy) {
    // Only the folder of this path matters: earlier.jpg is never created, yet the first proposal
    // falls in `out`.
    host.lastExportPath = out + "/earlier.jpg";
    ExportFromMenu(*pane, {stack, single}, {{}, {}, {}, {}});
    const std::vector<std::string> files = {"p1.png", "p2.png", "p3.png", "single.png"};
    std::vector<std::string> expected;
    for (const std::string& file : files)
        expected.push_back(out + "/" + file);
    std::vector<std::string> inOrder = proposed;
    // Dialogs follow the holder's order. If the item comes first the proposals are single, p1, p2,
    // p3, and rotating by one gives p1, p2, p3, single.
    if (single < stack) std::rotate(inOrder.begin(), inOrder.begin() + 1, inOrder.end());
    EXPECT_EQ(inOrder, expected);
    EXPECT_EQ(busyWhileOpen, std::vector<bool>(4, true));
    EXPECT_EQ(SortedNames(out), files);
    EXPECT_EQ(ReadFile(out + "/p2.png"), "p2");
    // Compared with the last dialog's proposal, not the last expected name, because either
    // document may be exported last.
    EXPECT_EQ(host.lastExportPath, proposed.back());
    // One drain for the whole run of four files, not one for each; in the fake host it is also
    // what clears the busy flag.
    EXPECT_EQ(host.drains, 1);
    EXPECT_FALSE(host.busy);
    EXPECT_TRUE(prompts.prompter.texts().empty());
}

TEST_F(ExportTest, SkipGoesOnWithTheNextFileAndCancelStopsTheRest) {
    ExportFromMenu(*pane, {stack},
                   {{Reply::Save, out + "/first.png"}, {Reply::Skip}, {Reply::Cancel}});
    EXPECT_EQ(proposed.size(), 3u);
    EXPECT_EQ(proposed[1], out + "/p2.png") << "the next file proposed beside the last one";
    EXPECT_EQ(SortedNames(out), std::vector<std::string>{"first.png"});
    EXPECT_EQ(host.lastExportPath, out + "/first.png");

    proposed.clear();
    // One reply for two documents: if Cancel ended only the stack, the item's dialog would find no
    // reply and fail in Answer.
    ExportFromMenu(*pane, {stack, single}, {{Reply::Cancel}});
    EXPECT_EQ(proposed.size(), 1u) << "Cancel ends the whole export";
    EXPECT_EQ(host.lastExportPath, out + "/first.png");
    // One drain for each of the two exports, the cancelled one included.
    EXPECT_EQ(host.drains, 2);
}

TEST_F(ExportTest, ExportNeverReplacesAFileThatAppearedMeanwhile) {
    const std::string target = out + "/single.png";
    ExportFromMenu(*pane, {single}, {{Reply::Save, target, [&] { WriteFile(target, "theirs"); }}});
    EXPECT_EQ(ReadFile(target), "theirs");
    EXPECT_EQ(SortedNames(out), std::vector<std::string>{"single.png"}) << "no part left";
    EXPECT_EQ(prompts.prompter.texts(),
              std::vector<std::string>{"次のファイルをエクスポートできませんでした。\n" + target});
    EXPECT_TRUE(host.lastExportPath.empty()) << "a failed copy is not remembered";
}

TEST_F(ExportTest, AFileGoneBeforeItsDialogIsPassedOverAndOneGoneAfterIsReported) {
    // p2 is gone before the export starts, so three pages need only two replies. p3 is deleted
    // after its dialog has closed, so its copy fails and the message names the chosen target,
    // c.png.
    ASSERT_EQ(::unlink((folder + "/p2.png").c_str()), 0);
    ExportFromMenu(
        *pane, {stack},
        {{Reply::Save, out + "/a.png"}, {Reply::Save, out + "/c.png", [&] {
                                             ASSERT_EQ(::unlink((folder + "/p3.png").c_str()), 0);
                                         }}});
    EXPECT_EQ(proposed.size(), 2u);
    EXPECT_EQ(proposed[1], out + "/p3.png");
    EXPECT_EQ(SortedNames(out), std::vector<std::string>{"a.png"});
    EXPECT_EQ(prompts.prompter.texts(),
              std::vector<std::string>{"次のファイルをエクスポートできませんでした。\n" + out +
                                       "/c.png"});
    EXPECT_EQ(host.lastExportPath, out + "/a.png");
}

TEST_F(ExportTest, ARecordThatCannotBeReadEndsTheExportAndStillDrains) {
    UnstackResult unstacked;
    // Removes the row behind the holder's back: the holder still lists the item, and reading its
    // record fails.
    ASSERT_EQ(document.FolderDb().UnregisterItem(document.Holder().GetAt(single).Number, unstacked),
              0);
    const bool stackFirst = stack < single;
    std::vector<Reply> replies;
    // With the stack first, its three pages show their dialogs before the item fails; with the
    // item first, the run ends before any dialog.
    if (stackFirst) replies.assign(3, Reply{Reply::Skip});
    ExportFromMenu(*pane, {stack, single}, replies);
    EXPECT_EQ(proposed.size(), stackFirst ? 3u : 0u);
    EXPECT_EQ(prompts.prompter.texts().size(), 1u) << "the read failure is told";
    EXPECT_EQ(host.drains, 1);
    EXPECT_FALSE(host.busy);
}

// The cell menu is refused there before it opens; the view's export command
// posts the pane's message all the same.
TEST_F(ExportTest, AFolderThatCannotBeMadeCurrentExportsNothing) {
    Cell(single).SetSelected(true);
    document.CloseCurrentFolder();
    document.Holder().SetPath(folder + "/gone");
    platform::PostPrivateMessage(pane.get(), WM_THUMB_EXPORT, 0, 0);
    QCoreApplication::processEvents();
    EXPECT_TRUE(proposed.empty());
    const std::vector<std::string> texts = prompts.prompter.texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "パスが不正です。(TVOTE:01)"), texts.end());
    EXPECT_FALSE(host.busy);
    // Only a drain clears the fake host's busy flag, so no drain and a clear flag together show
    // that it was never set.
    EXPECT_EQ(host.drains, 0);
}

TEST_F(ExportTest, InHitModeTheExportRunsWithoutTheBusyFlag) {
    HitModeRecords hits(records);
    CThumbnailPane hitPane(CThumbnailPane::kHitMode, hits, host, nullptr, nullptr);
    for (int i = 0; i < document.Holder().GetSize(); ++i) {
        StackInfo stackInfo;
        ItemInfo item;
        ASSERT_EQ(hits.GetObjectInfo(document.Holder().GetAt(i), stackInfo, item), 0);
        // A cell is given either stack or item details, with null for the other; `stack` is still
        // valid here because nothing has been arranged yet.
        const bool isStack = i == stack;
        hitPane.AddCell(i, isStack ? &stackInfo : nullptr, isStack ? nullptr : &item, nullptr,
                        folder, false);
    }
    hitPane.resize(640, 480);
    hitPane.show();
    // Arranged as the search sheet arranges its hits, in the holder's order
    // of that sort.
    hitPane.ArrangeThumbnails(0, true, false);
    // Forgets the calls made while the pane was built and arranged, so the last check sees those
    // of the export alone.
    hits.calls.clear();
    // Looked up again because arranging may have reordered the holder, which would make `single`
    // stale.
    ExportFromMenu(hitPane, {IndexOf(ObjectKey::kItem)}, {{Reply::Save, out + "/hit.png"}});
    EXPECT_EQ(busyWhileOpen, std::vector<bool>{false});
    EXPECT_EQ(ReadFile(out + "/hit.png"), "single");
    EXPECT_EQ(host.drains, 0);
    EXPECT_EQ(host.lastExportPath, out + "/hit.png");
    EXPECT_TRUE(hits.calls.empty()) << "nothing written, no folder made current";
}

}  // namespace
}  // namespace pane_testing
