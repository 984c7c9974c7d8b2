// Turning pages by a quarter turn as the rotation command does (each page
// file loaded into the imaging control, turned with white fill, written to a
// new file renamed over the old one, the stored thumbnail turned, the dates
// stamped in one write): 20 A4 300 dpi Group 4 pages against `tiffcrop -R 90`
// of the same files, and 20 A4 300 dpi JPEG pages against a load and save of
// the same pages through the imaging control without the turn.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/document/copy_progress.h"
#include "app/document/page_rotation.h"
#include "bench/a4_pages.h"
#include "bench/document_over.h"
#include "bench/peer_comparison.h"
#include "bench/peer_program.h"
#include "bench/scratch_folder.h"
#include "import/thumbnail.h"
#include "platform/imaging/file_formats.h"
#include "platform/imaging/imaging_control.h"
#include "platform/paths.h"
#include "store/folder_db_key.h"
#include "store/sql_connection.h"
#include "store/sql_transaction.h"

namespace {

constexpr int kPages = 20;

class SilentProgress final : public CopyProgress {
public:
    void SetTexts(const std::string&, const std::string&) override {}
    bool CheckCancel() override { return false; }
};

// A folder of `kPages` single items, each a copy of the A4 page of `kind`
// with the thumbnail the program makes of it.
struct PageFolder {
    PageFolder(const std::string& kind, const std::string& extension) {
        CopyTemplate(folder.path());
        const std::string page = A4Pages::Get().Path(kind, 300);
        imaging::ImagingControl control;
        ThumbInfo thumbnail;
        if (control.Load(page, 0, 1, 1) != imaging::kStatusOk ||
            !CreateThumbnail({}, control, ItemInfo{}, [&](const ThumbInfo& made) {
                thumbnail = made;
                return 0;
            }))
            std::abort();
        SqlConnection db;
        db.Open(DatabaseOf(folder.path()), FolderDbKey(), SqlOpenMode::ReadWrite);
        SqlTransaction transaction(db);
        transaction.Begin();
        for (int p = 1; p <= kPages; ++p) {
            const std::string title = "頁" + std::to_string(p);
            db.Execute(
                "INSERT INTO ItemMST(ItemNo, ItemTitle, ItemExt, ImageLevel) VALUES(?, ?, ?, 1)",
                {p, title + "." + extension, extension});
            db.Execute(
                "INSERT INTO ThumbMST(ItemNo, ThumbDateTime, ThumbSizeX, ThumbSizeY, ThumbData) "
                "VALUES(?, 45000.5, ?, ?, ?)",
                {p, thumbnail.ThumbSizeX, thumbnail.ThumbSizeY, thumbnail.ThumbData});
            const std::string file = platform::JoinPath(folder.path(), title + "." + extension);
            std::filesystem::copy_file(page, file);
            files.push_back(file);
        }
        transaction.Commit();
    }
    ScratchFolder folder;
    std::vector<std::string> files;
};

void TimeRotation(benchmark::State& state, const std::string& kind, const std::string& extension) {
    PageFolder pages(kind, extension);
    DocumentOver over(pages.folder.path());
    if (!over.document.SelectFolder(pages.folder.path(), false)) std::abort();
    SilentProgress progress;
    for (auto _ : state) {
        imaging::ImagingControl* control = over.document.PrepareLeadControl(true);
        PageRotation rotation(over.document.FolderDb(), *control, pages.folder.path(),
                              over.document.Settings(), progress, 90);
        for (int p = 1; p <= kPages; ++p) {
            if (rotation.RotateDocument({ObjectKey::kItem, p}) !=
                PageRotation::Outcome::ShownPageTurned) {
                state.SkipWithError("a page did not turn");
                return;
            }
        }
        rotation.StampDates(20260101);
    }
    if (!over.prompts.prompter.texts().empty())
        state.SkipWithError(over.prompts.prompter.texts().front().c_str());
}

void BM_RotateG4Pages(benchmark::State& state) {
    TimeRotation(state, "g4", "tif");
}

void BM_TiffcropG4Pages(benchmark::State& state) {
    PageFolder pages("g4", "tif");
    const std::string out = platform::JoinPath(pages.folder.path(), "out.tif");
    for (auto _ : state) {
        for (const std::string& file : pages.files) {
            if (!RunPeerProgram({"tiffcrop", "-R", "90", file, out}, true)) {
                state.SkipWithError("tiffcrop failed");
                return;
            }
        }
    }
}

void BM_RotateJpegPages(benchmark::State& state) {
    TimeRotation(state, "jpeg", "jpg");
}

// A load and a save of each page through the imaging control, the turn
// left out.
void BM_LoadSaveJpegPages(benchmark::State& state) {
    PageFolder pages("jpeg", "jpg");
    const std::string out = platform::JoinPath(pages.folder.path(), "out.jpg");
    imaging::ImagingControl control;
    for (auto _ : state) {
        for (const std::string& file : pages.files) {
            if (control.Load(file, 0, 1, 1) != imaging::kStatusOk ||
                control.Save(out, imaging::kFormatJpeg, 24, 2, 0) != imaging::kStatusOk) {
                state.SkipWithError("load or save failed");
                return;
            }
        }
    }
}

BENCHMARK(BM_RotateG4Pages)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TiffcropG4Pages)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RotateJpegPages)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadSaveJpegPages)->Unit(benchmark::kMillisecond)->UseRealTime();

const bool comparedG4 =
    ComparePeer({.ours = "BM_RotateG4Pages", .peer = "BM_TiffcropG4Pages", .goal = 1.5});
const bool comparedJpeg =
    ComparePeer({.ours = "BM_RotateJpegPages", .peer = "BM_LoadSaveJpegPages"});

}  // namespace
