// Fakes of what the document reaches outside itself, for tests: the panes,
// the tree's selection, the hidden imaging control, the notice and the
// import progress dialog (each call recorded in one log, in order), and the
// import (its thumbnail maker, and the imports asked of it).
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/settings_block.h"
#include "app/document/document_windows.h"
#include "app/document/import_progress.h"
#include "app/document/import_service.h"
#include "app/document/list_pane_api.h"
#include "app/document/thumbnail_pane_api.h"
#include "platform/imaging/imaging_control.h"
#include "store/folder_db.h"
#include "store/result_codes.h"

namespace testing_support {

using PaneLog = std::vector<std::string>;

class FakeThumbnailPane final : public ThumbnailPaneApi {
public:
    explicit FakeThumbnailPane(PaneLog& log) : log_(log) {}

    void SetRedraw(bool on) override { log_.push_back(on ? "redraw on" : "redraw off"); }
    void RepaintNow() override { log_.push_back("repaint"); }
    void ClearCells() override {
        cells = 0;
        log_.push_back("clear cells");
    }
    int AddCell(int index, const StackInfo* stack, const ItemInfo* item, const ThumbInfo*,
                const std::string&, bool) override {
        std::string line = "cell " + std::to_string(index);
        if (stack != nullptr) line += " stack " + std::to_string(stack->StackNo);
        if (item != nullptr) line += " item " + std::to_string(item->ItemNo);
        log_.push_back(line);
        return cells++;
    }
    int CellCount() const override { return cells; }
    void PositionNewItems() override { log_.push_back("position new"); }
    bool AutoSort() const override { return autoSort; }
    void ArrangeThumbnails(int sortCode, bool resetScroll, bool reportCount) override {
        log_.push_back("arrange " + std::to_string(sortCode) + Flags(resetScroll, reportCount));
    }
    void RecalcScrollExtent(bool resetScroll, bool reportCount) override {
        log_.push_back("extent" + Flags(resetScroll, reportCount));
    }
    QRect ClientRect() const override { return client; }
    QPoint CellAnchor(int index) const override { return anchors.at(index); }
    QSize CellExtent(int) const override { return extent; }
    QPoint ScrollOrigin() const override { return origin; }
    void ScrollOriginTo(QPoint to) override {
        origin = to;
        log_.push_back("scroll " + std::to_string(to.x()) + "," + std::to_string(to.y()));
    }
    void SelectOnly(int index) override { log_.push_back("select " + std::to_string(index)); }
    void RebindCell(int index, const StackInfo& stack) override {
        log_.push_back("rebind " + std::to_string(index) + " stack " +
                       std::to_string(stack.StackNo));
    }

    int cells = 0;
    bool autoSort = false;
    QRect client{0, 0, 400, 300};
    std::map<int, QPoint> anchors;
    QSize extent{100, 120};
    QPoint origin;

private:
    static std::string Flags(bool resetScroll, bool reportCount) {
        return std::string(resetScroll ? " reset" : "") + (reportCount ? " report" : "");
    }
    PaneLog& log_;
};

class FakeListPane final : public ListPaneApi {
public:
    explicit FakeListPane(PaneLog& log) : log_(log) {}

    void DeleteAllRows() override {
        rows = 0;
        log_.push_back("delete rows");
    }
    void AddRow(int index, const StackInfo* stack, const ItemInfo& item) override {
        ++rows;
        log_.push_back("row " + std::to_string(index) +
                       (stack != nullptr ? " stack " + std::to_string(stack->StackNo) : "") +
                       " item " + std::to_string(item.ItemNo));
    }
    int RowCount() const override { return rows; }
    void SortRows(int column, bool reportCount) override {
        log_.push_back("sort " + std::to_string(column) + (reportCount ? " report" : ""));
    }
    int SortColumn() const override { return -1; }
    bool SortDescending() const override { return false; }
    QPoint ScrollPosition() const override { return {}; }
    void RestoreScrollPosition(QPoint) override {}
    void SelectOnlyEntry(int index) override {
        log_.push_back("select row " + std::to_string(index));
    }
    void UpdateStackRow(int index, const StackInfo& stack) override {
        log_.push_back("update row " + std::to_string(index) + " stack " +
                       std::to_string(stack.StackNo) + " page " + std::to_string(stack.CurPageNo));
    }

    int rows = 0;

private:
    PaneLog& log_;
};

// An import progress dialog that logs which file it is told of and asks to
// cancel once the import of file `cancelAtFile` has begun (0: never).
class FakeProgress final : public ImportProgress {
public:
    FakeProgress(PaneLog& log, int cancelAtFile) : log_(log), cancelAtFile_(cancelAtFile) {}
    ~FakeProgress() override { log_.push_back("progress closed"); }

    void SetFileIndex(int index) override { index_ = index; }
    int FileIndex() const override { return index_; }
    void SetFileCount(int count) override {
        log_.push_back("progress of " + std::to_string(count));
    }
    void SetFileName(const std::string& name) override {
        log_.push_back("progress " + std::to_string(index_) + " " + name);
    }
    void SetFileNameStep(const std::string&) override {}
    void SetFileNameStatus(const std::string&) override {}
    void SetPos(int) override {}
    bool CheckCancel() override { return cancelAtFile_ != 0 && index_ >= cancelAtFile_; }

private:
    PaneLog& log_;
    int cancelAtFile_;
    int index_ = 0;
};

class FakeWindows final : public DocumentWindows {
public:
    ThumbnailPaneApi& ThumbnailPane() override {
        return realThumbnails != nullptr ? *realThumbnails : thumbnails;
    }
    ListPaneApi& ListPane() override { return realList != nullptr ? *realList : list; }
    void ClearTreeSelection() override { log.push_back("tree selection cleared"); }
    imaging::ImagingControl* PrepareLeadControl(bool recreate) override {
        log.push_back(recreate ? "prepare control anew" : "prepare control");
        if (controlFails) return nullptr;
        // As the program's: the control is kept until it is to be made anew.
        if (recreate || control == nullptr) control = std::make_unique<imaging::ImagingControl>();
        return control.get();
    }
    void DestroyLeadControl() override { control.reset(); }
    std::unique_ptr<DocumentNotice> ShowNotice(const std::string& caption,
                                               const std::string& mainText,
                                               const std::string& subText) override {
        log.push_back("notice " + caption + " " + mainText + " " + subText);
        return std::make_unique<Notice>(log);
    }
    std::unique_ptr<ImportProgress> ShowImportProgress() override {
        log.push_back("progress shown");
        return std::make_unique<FakeProgress>(log, cancelAtFile);
    }
    const SettingsBlock& Settings() const override { return settings; }
    std::optional<std::vector<int>> AskPageOrder(const std::vector<ItemInfo>& pages) override {
        log.push_back("page order of " + std::to_string(pages.size()));
        return pageOrder ? pageOrder(pages) : std::nullopt;
    }

    bool ChangeTitles(int index) override {
        log.push_back("title change of " + std::to_string(index));
        return changeTitles ? changeTitles(index) : false;
    }

    PaneLog log;
    // Runs the title change; cancelled when not set.
    std::function<bool(int)> changeTitles;
    // The answer to AskPageOrder; none (cancelled) when not set.
    std::function<std::optional<std::vector<int>>(const std::vector<ItemInfo>&)> pageOrder;
    int cancelAtFile = 0;
    FakeThumbnailPane thumbnails{log};
    // A real pane to fill instead of the fake.
    ThumbnailPaneApi* realThumbnails = nullptr;
    FakeListPane list{log};
    // A real list pane to fill instead of the fake.
    ListPaneApi* realList = nullptr;
    std::unique_ptr<imaging::ImagingControl> control;
    bool controlFails = false;
    SettingsBlock settings;

private:
    class Notice final : public DocumentNotice {
    public:
        explicit Notice(PaneLog& log) : log_(log) {}
        ~Notice() override { log_.push_back("notice closed"); }
        void SetText(int line, const std::string& text) override {
            log_.push_back("notice " + std::to_string(line) + " " + text);
        }

    private:
        PaneLog& log_;
    };
};

// Makes thumbnails of a fixed size: the control ends up holding a picture of
// that size, as the real thumbnail maker leaves it; with `store` set it also
// stores them (as an 8-bit PNG made now), as the real one does. Every import of
// files is done at once, without touching anything. Runs of
// queued requests are recorded in `runs` ("migration /FB2.Import ..."), and
// `onRun`, when set, is called with each entry as its run starts.
class FakeImport final : public ImportService {
public:
    ImportResult ImportFile(CFB3Doc&, const FileImportRequest&, ImportProgress*,
                            ObjectKey*) override {
        return ImportResult::Done;
    }
    RunOutcome ImportFiles(CFB3Doc&, const ImportBatch&, ImportProgress&, ObjectKey*,
                           std::vector<ImportResult>*) override {
        return RunOutcome::Done;
    }
    void ImportFileList(CFB3Doc&, ImportProgress&, const std::vector<std::string>&,
                        const std::string&, const std::optional<PanePoint>&) override {}
    void RegisterScannedImages(CFB3Doc&) override {}

    void CreateThumbnail(CFolderDB& folderDb, imaging::ImagingControl& control,
                         const ItemInfo& item) override {
        made.push_back({item.ItemNo, control.GetBitmapXRes()});
        control.Resize(static_cast<float>(thumbnail.width()),
                       static_cast<float>(thumbnail.height()), 0);
        if (!store) return;
        ThumbInfo info{.ItemNo = item.ItemNo,
                       .ThumbDateTime = platform::OleDate::Now(),
                       .ThumbSizeX = thumbnail.width(),
                       .ThumbSizeY = thumbnail.height()};
        control.SaveMemory(info.ThumbData, 75, 8, 0);
        EXPECT_EQ(folderDb.SetThumbInfo(info), fdb::kOk);
    }
    int GetBmpDpi(const std::string&) override { return bmpDpi; }
    RunOutcome RefreshFolderFromDisk(CFB3Doc&, RefreshProgress&, const std::string&,
                                     bool) override {
        return RunOutcome::Done;
    }
    RunOutcome RegisterFilesInPlace(CFB3Doc&, const std::string&,
                                    const std::vector<std::string>&) override {
        return RunOutcome::Done;
    }
    struct Made {
        int itemNo;
        int xRes;  // of the page in the control when the thumbnail was made
    };
    std::vector<Made> made;
    QSize thumbnail{90, 120};
    int bmpDpi = 0;
    bool store = false;
};

}  // namespace testing_support
