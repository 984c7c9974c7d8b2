// The fixture of the import tests: a document over a real folder store (the
// folder "docs" made current by the first import), the program's import
// service with the real document capture and a fake HTML capture, sample
// pages made by the imaging control, and the folder's rows and files read
// back.
#pragma once
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <functional>

#include "app/core/app_folders.h"
#include "app/core/profile_store.h"
#include "app/core/work_folders.h"
#include "app/document/fb3_doc.h"
#include "import/document_capture.h"
#include "import/files/file_import_service.h"
#include "platform/imaging/file_formats.h"
#include "platform/imaging/imaging_control.h"
#include "platform/outside_process.h"
#include "platform/paths.h"
#include "store/disk_checks.h"
#include "store/result_codes.h"
#include "tests/app/document_fakes.h"
#include "tests/app/document_fixture.h"
#include "tests/import/draw_sample.h"
#include "tests/import/spool_sample.h"
#include "tests/platform/imaging/fixtures.h"
#include "tests/support/app_object.h"
#include "tests/support/recording_prompter.h"
#include "tests/support/test_environment.h"

namespace import_testing {

using imaging_testing::PaintedPage;
using imaging_testing::RunTool;
using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

inline constexpr std::int64_t kPastTime = 1500000000;  // 2017-07-14

// Saves `pages` pages painted at `bits` as one file in `format`.
inline void SaveImage(const std::string& path, short format, int bits, int pages = 1,
                      int width = 64, int height = 48) {
    imaging::ImagingControl control;
    for (int page = 1; page <= pages; ++page) {
        control.SetBitmap(
            std::make_shared<imaging::Image>(PaintedPage(bits, width + page, height)));
        ASSERT_EQ(control.Save(path, format, 0, 2, page > 1 ? 1 : 0), imaging::kStatusOk) << path;
    }
}

// The picture of page `page` of a file, as the imaging control decodes it.
inline QImage Decoded(const std::string& path, int page = 1) {
    imaging::ImagingControl control;
    if (control.Load(path, 0, page, 1) != imaging::kStatusOk) return {};
    return control.GetBitmap()->pixels.convertToFormat(QImage::Format_RGB32);
}

inline void WritePdf(const std::string& path) {
    QPdfWriter writer(QString::fromStdString(path));
    writer.setPageSize(QPageSize(QPageSize::A4));
    QPainter painter(&writer);
    painter.drawText(QRect(0, 0, 2000, 1000), Qt::AlignCenter, QStringLiteral("PDF"));
}

inline bool SameBytes(const std::string& a, const std::string& b) {
    return RunTool("cmp", {"-s", a, b}).ok;
}

// A progress dialog that asks to cancel at its `cancelAt`-th look.
class CountingProgress final : public ImportProgress {
public:
    explicit CountingProgress(int cancelAt) : cancelAt_(cancelAt) {}
    void SetFileIndex(int index) override { index_ = index; }
    int FileIndex() const override { return index_; }
    void SetFileCount(int) override {}
    void SetFileName(const std::string&) override {}
    void SetFileNameStep(const std::string& step) override { steps.push_back(step); }
    void SetFileNameStatus(const std::string&) override {}
    void SetPos(int percent) override { positions.push_back(percent); }
    bool CheckCancel() override { return ++looks_ >= cancelAt_; }

    std::vector<std::string> steps;
    std::vector<int> positions;  // every position the bar was moved to

private:
    int cancelAt_;
    int looks_ = 0;
    int index_ = 0;
};

class FileImportTest : public ::testing::Test {
protected:
    FileImportTest() {
        testing_support::EnsureAppObject<QGuiApplication>();
        EXPECT_TRUE(InitAppFolders(dir / "bin/mortenab"));
        testing_support::UseOwnProgramFolder();
        document.SetWindows(&windows);
        document.SetPaneMode(PaneMode::Thumbnails);
        ::mkdir(folder.c_str(), 0700);
        ::mkdir(sources.c_str(), 0700);
    }
    ~FileImportTest() override { SetFreeSpaceSource({}); }

    ImportResult Import(const std::string& source, ImportProgress* progress = nullptr,
                        std::optional<std::string> title = std::nullopt, ObjectKey* key = nullptr) {
        return document.ImportFile({.source = source,
                                    .folder = platform::WithTrailingSeparator(folder),
                                    .title = std::move(title),
                                    .showMessages = true},
                                   progress, key);
    }

    // Every item of the folder: "title.ext", with "@stack:page" for pages.
    std::vector<std::string> Items() {
        std::vector<std::string> items;
        CFolderDB& db = document.FolderDb();
        if (db.GetFirstItem() != fdb::kOk) return items;
        ItemInfo item;
        std::int32_t end = 0;
        while (db.GetSingleItemNextInfo(item, end) == fdb::kOk && end == 0) {
            std::string text = item.Title + "." + item.ItemExt;
            if (item.StackNo != 0)
                text += "@" + std::to_string(item.StackNo) + ":" + std::to_string(item.PageNo);
            items.push_back(text);
        }
        EXPECT_EQ(db.PostSingleItem(), fdb::kOk);
        return items;
    }

    ItemInfo Item(const std::string& title, const std::string& ext) {
        std::int32_t found = 0;
        std::int32_t itemNo = 0;
        ItemInfo item;
        EXPECT_EQ(document.FolderDb().FindItem(title, ext, found, itemNo), fdb::kOk);
        EXPECT_EQ(document.FolderDb().GetItemInfo(itemNo, item), fdb::kOk) << title;
        return item;
    }

    bool HasThumbnail(std::int32_t itemNo) {
        ThumbInfo thumb;
        std::int32_t found = 0;
        return document.FolderDb().GetThumbInfo(itemNo, thumb, found) == fdb::kOk && found != 0 &&
               !QImage::fromData(thumb.ThumbData.data(), static_cast<int>(thumb.ThumbData.size()))
                    .isNull();
    }

    // The folder's files but its database.
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& entry :
             platform::ListFolder(folder).value_or(std::vector<platform::FolderEntry>{}))
            if (!entry.name.starts_with("info.mdb") && entry.name != "info.bk")
                names.push_back(entry.name);
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string Page(const std::string& name) const { return platform::JoinPath(folder, name); }

    TempDir dir;
    testing_support::RecordingPrompterScope prompts;
    ProfileStore profile{dir / "MortenaB.conf"};
    testing_support::FakeWindows windows;
    std::vector<std::string> captured;
    int captureRuns = 0;  // the captures made, one for each run of files
    // The pages the HTML capture was asked to draw, each with its bytes at
    // that moment. It draws an 800 x 800 picture, its left half red and its
    // right half blue, unless `htmlFails`.
    std::vector<std::pair<std::string, std::string>> htmlCaptured;
    bool htmlFails = false;
    FileImportService import{
        PrinterCaptureRun([this] {
            ++captureRuns;
            return PrinterCaptures{[this](const CaptureJob& job) {
                captured.push_back(std::string(platform::FileNameOf(job.document)));
                return RunCapture(job, CaptureTools::Installed());
            }};
        }),
        [this](imaging::ImagingControl& control, const std::string& page) {
            htmlCaptured.emplace_back(page, ReadFile(page));
            if (htmlFails) return 2;
            QImage picture(800, 800, QImage::Format_RGB32);
            picture.fill(Qt::blue);
            QPainter(&picture).fillRect(0, 0, 400, 800, Qt::red);
            control.SetBitmap(std::make_shared<imaging::Image>(imaging::Image{picture, 24}));
            return 1;
        }};
    CFB3Doc document{profile, import};
    const std::string folder = dir / "docs";
    const std::string sources = dir / "in";
};

}  // namespace import_testing
