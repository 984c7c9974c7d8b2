// Shows one of the property dialogs over a sample document, in the
// program's Japanese family, and saves a picture of it once it is drawn:
// the screenshots of those dialogs are made with it. The pages are pictures
// painted here into a temporary folder; their words and dates are samples.
//   show_property_dialogs item|stack OUT.png   (under an X server: xvfb-run)
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <string>

#include "app/core/settings_block.h"
#include "panes/dlg_item_property.h"
#include "panes/dlg_stack_property.h"
#include "panes/page_image_facts.h"
#include "panes/thumbnail_records.h"
#include "platform/imaging/imaging_control.h"
#include "platform/paths.h"
#include "tools/program_look.h"

namespace {

// The pages of a sample document: the minutes of a meeting.
std::vector<ItemInfo> SamplePages() {
    std::vector<ItemInfo> pages;
    // Counts up to number the pages. Members of a braced initialiser are evaluated in the order
    // they are written, so ++itemNo runs before .PageNo reads the variable: the second title gets
    // ItemNo 2 and PageNo 2.
    int itemNo = 0;
    for (const char* title : {"表紙", "議事次第", "出席者名簿"}) {
        pages.push_back({.ItemNo = ++itemNo,
                         .Title = title,
                         .ItemExt = "png",
                         .ImageLevel = 1,
                         .OfficialDate = 20240408,
                         .LastModifiedDate = 20240410,
                         .LastAccessedDate = 20240415,
                         .InStack = 1,
                         .StackNo = 1,
                         .PageNo = itemNo});
    }
    return pages;
}

// An A4 page at 150 dpi with a few lines of text, as a PNG.
void WritePage(const std::string& path, const QString& heading) {
    // The pixel size follows from the paper: 1240 / 150 is about 8.27 inches, or 210 mm, and 1754
    // / 150 is about 11.69 inches, or 297 mm.
    QImage page(1240, 1754, QImage::Format_RGB32);
    page.fill(Qt::white);
    // Qt keeps the resolution in dots per metre: 150 / 0.0254 is about 5906. Without these two
    // calls the PNG would not carry 150 dpi, and a dialog that reads the resolution from the file
    // would show something else.
    page.setDotsPerMeterX(5906);
    page.setDotsPerMeterY(5906);
    QPainter painter(&page);
    QFont font(pane_art::kJapaneseFamily);
    font.setPixelSize(60);
    painter.setFont(font);
    painter.drawText(QRect(100, 150, 1040, 120), Qt::AlignCenter, heading);
    // Painting has to finish before the image is written, as the painter is still active on the
    // page until then.
    painter.end();
    page.save(QString::fromStdString(path), "PNG");
}

// The records of the sample document: its words, its folder, the imaging
// control that tells the pages' facts; nothing is stored.
class SampleRecords final : public ThumbnailRecords {
public:
    explicit SampleRecords(std::string folder) : folder_(std::move(folder)) {
        // The one setting given a value here; the others keep what the empty braces of settings_
        // give them.
        settings_.KankyoBmpRes = 400;
    }

    // Hands out the holder by reference. No method of this class puts an entry into it, so it
    // stays as constructed unless a caller changes it.
    ItemHolder& Holder() override { return holder_; }
    const SettingsBlock& Settings() const override { return settings_; }
    bool CanReadNow() const override { return true; }
    bool KeepFolderCurrent() override { return true; }
    // The entry is ignored because the sample has a single folder, the one main painted the pages
    // into.
    std::string FolderOf(const ItemEntry&) override { return folder_; }
    // This and the reads that follow return 0 and leave their output arguments untouched, so a
    // caller keeps whatever it passed in. The stack and its pages reach the dialog through
    // SetStack in main instead.
    std::int32_t GetObjectInfo(const ItemEntry&, StackInfo&, ItemInfo&) override { return 0; }
    std::int32_t GetStackInfo(const ItemEntry&, StackInfo&) override { return 0; }
    std::int32_t Stack2Item(const ItemEntry&, std::int32_t, ItemInfo&) override { return 0; }
    std::int32_t GetShownPage(const ItemEntry&, ItemInfo&, ThumbInfo&, std::int32_t&) override {
        return 0;
    }
    std::int32_t GetPages(const ItemEntry&, std::vector<ItemInfo>&) override { return 0; }
    std::int32_t HasAnnBox(const ItemEntry&, std::int32_t, std::int32_t&) override { return 0; }
    std::int32_t SetCurrentPage(const ItemEntry&, const StackInfo&) override { return 0; }
    std::int32_t FindStack(const ItemEntry&, std::string_view, std::int32_t&,
                           std::int32_t&) override {
        return 0;
    }
    std::int32_t FindItem(const ItemEntry&, std::string_view, std::string_view, std::int32_t&,
                          std::int32_t&) override {
        return 0;
    }
    // The writing methods drop what they are given and return 0, so a change made in a dialog goes
    // nowhere and the next read gives the same sample again.
    std::int32_t SetStackInfo(const ItemEntry&, const StackInfo&, std::int32_t) override {
        return 0;
    }
    std::int32_t SetItemInfo(const ItemEntry&, const ItemInfo&, std::int32_t) override { return 0; }
    std::int32_t SetItemInfos(const ItemEntry&, std::span<const ItemInfo>, std::int32_t) override {
        return 0;
    }
    // The words depend on the kind alone, not on the entry or page number, so the stack and its
    // pages all share them. For a kind other than these three, text keeps its earlier value and
    // the result is still 0.
    std::int32_t GetWord(const ItemEntry&, std::int32_t, std::string_view kind,
                         std::string& text) override {
        if (kind == attribute::kCreator) text = "総務部 山田";
        if (kind == attribute::kKeyword) text = "定例会議, 議事録";
        // The line break inside the text makes the comment field show two lines.
        if (kind == attribute::kComment) text = "4月8日の定例会議の資料。\n配布は部内のみ。";
        return 0;
    }
    std::int32_t SetWord(const ItemEntry&, std::int32_t, std::string_view,
                         std::string_view) override {
        return 0;
    }
    // The control belongs to this object: the caller gets a pointer that is valid as long as the
    // records live and must not delete it.
    imaging::ImagingControl* PrepareImagingControl() override { return &control_; }
    std::optional<std::string> FailureText(std::int32_t) const override { return std::nullopt; }
    std::int32_t StoreItemPositions(std::span<const ItemInfo>) override { return 0; }
    std::int32_t StoreStackPositions(std::span<const StackInfo>) override { return 0; }
    std::int32_t SortedKeys(std::int32_t, std::vector<ObjectKey>&) override { return 0; }
    std::int32_t StorePageTitle(const ItemEntry&, const StackInfo*, const ItemInfo&) override {
        return 0;
    }
    std::int32_t MergeN(StackInfo&, std::span<const ObjectKey>) override { return 0; }
    std::int32_t TransferTo(const ItemEntry&, CFolderDB&, bool, ObjectKey&) override { return 0; }
    // Reports a failure, unlike the other calls here, since the image argument is never filled in.
    Made MakeThumbnail(const ItemEntry&, const ItemInfo&, imaging::Image&) override {
        return Made::Failed;
    }
    std::int32_t UnregisterStack(const ItemEntry&) override { return 0; }
    std::int32_t UnregisterItem(const ItemEntry&) override { return 0; }
    std::int32_t Unstack1(const ItemEntry&, UnstackResult&) override { return 0; }
    std::int32_t UnstackAll(const ItemEntry&) override { return 0; }
    // Both size queries return true without setting width or height, so the caller's own values
    // stand.
    bool ItemThumbSize(const ItemInfo&, std::int32_t&, std::int32_t&) override { return true; }
    bool StackThumbSize(const StackInfo&, std::int32_t&, std::int32_t&) override { return true; }

private:
    std::string folder_;
    ItemHolder holder_;
    SettingsBlock settings_{};
    imaging::ImagingControl control_;
};

}  // namespace

int main(int argc, char* argv[]) {
    ToolApplication application(argc, argv);
    if (argc != 3) return 2;
    const std::string name = argv[1];
    const QString out = QString::fromLocal8Bit(argv[2]);
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    std::vector<ItemInfo> pages = SamplePages();
    // The file name comes from ItemFileName, the same function that builds the path for the item
    // dialog below, so the dialog's path leads to a picture that was painted here. The page's
    // title doubles as its heading.
    for (const ItemInfo& page : pages)
        WritePage(platform::JoinPath(folder, ItemFileName(page)),
                  QString::fromStdString(page.Title));
    SampleRecords records(folder);
    // Names stack number 1, matching the StackNo of the sample pages and of the StackInfo given to
    // the stack dialog.
    const ItemEntry entry{.Kind = ObjectKey::kStack, .Number = 1};

    // Both dialogs are built whichever one is asked for, and live until main returns, so the
    // pointer to the chosen one stays valid while it is shown.
    CDlgItemProperty item;
    CDlgStackProperty stack(records, entry);
    QDialog* shown = nullptr;
    if (name == "item") {
        // Index 1 is the second page, the one with ItemNo 2.
        const std::string path = platform::JoinPath(folder, ItemFileName(pages[1]));
        const PageWords words = ReadPageWords(records, entry, pages[1].ItemNo);
        // The texts are put together before the dialog opens: the page's own fields, the words
        // from GetWord, and the facts about the picture, for which the file must already exist.
        item.SetTexts(path,
                      MakePageTexts(pages[1], words, ReadPageImageFacts(records, pages[1], path)));
        shown = &item;
    } else if (name == "stack") {
        // PageCount has to agree with the number of pages passed along, three here, and CurPageNo
        // with one of their page numbers; 2 picks the same page the item dialog shows.
        stack.SetStack({.StackNo = 1,
                        .StackTitle = "定例会議 議事録",
                        .PageCount = 3,
                        .CurPageNo = 2,
                        .OfficialDate = 20240408,
                        .LastModifiedDate = 20240410,
                        .LastAccessedDate = 20240415},
                       folder, pages);
        shown = &stack;
    } else {
        return 2;
    }
    // Has to come before DoModal, which holds main until the dialog is closed; after it there
    // would be nothing left on screen to save.
    SaveWhenDrawn(*shown, out);
    // Chosen by name again because shown is a plain QDialog pointer, and DoModal is called on the
    // dialogs' own types. Its result becomes the exit status.
    return name == "item" ? item.DoModal() : stack.DoModal();
}
