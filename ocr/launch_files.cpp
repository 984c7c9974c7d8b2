/*
 * Decides in which form a page is handed to an application and makes the BMP copies that some
 * forms need. GetHandOffKind only chooses; the two Convert functions share CopyImages, which sends
 * each file through CopyImage with the wanted form. The caller's imaging control is used for
 * reading and converting, and its bitmap is emptied after each copy attempt.
 */
#include "ocr/launch_files.h"

#include <sys/stat.h>

#include "ocr/work_copy.h"
#include "platform/atomic_file.h"
#include "platform/imaging/file_formats.h"
#include "platform/imaging/imaging_control.h"
#include "platform/prompter.h"

namespace {

constexpr int kUnchangedCodes = 1000;
constexpr const char* kBrokenFile = "エラーが発生しました。\nファイル「%s」は壊れています。";
constexpr const char* kCopyFailed = "ファイル「%s」のコピーを作成できませんでした。";
constexpr const char* kNoTempDir = "一時フォルダを作成できませんでした。";

void TellAbout(const char* text, const std::string& path) {
    std::string message = text;
    // The text must contain "%s", as the position found is used unchecked.
    message.replace(message.find("%s"), 2, path);
    platform::Warn(message, {}, platform::Raise::MainWindow);
}

bool NonEmptyFile(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0;
}

enum class CopyForm { Bmp, MonoBmp };

// Makes the copy of one image; its path, or empty after telling the user.
std::string CopyImage(imaging::ImagingControl& control, const std::string& path,
                      const std::string& tmpDir, CopyForm form) {
    // Only the Bmp form needs the format and depth of the file, the one to recognise a BMP and the
    // other to choose the depth written; MonoBmp goes straight to loading.
    if (form == CopyForm::Bmp && control.GetFileInfo(path, 1, 0) != imaging::kStatusOk) {
        TellAbout(kBrokenFile, path);
        return {};
    }
    const bool isBmp = form == CopyForm::Bmp && control.GetInfoFormat() == imaging::kFormatBmp;
    // A file that is already a BMP is not loaded, since its bytes are copied as they are.
    if (!isBmp && control.Load(path, 0, 1, 1) != imaging::kStatusOk) {
        TellAbout(kBrokenFile, path);
        return {};
    }
    const std::string copy = WorkCopyPath(tmpDir, path, ".BMP");
    bool made = false;
    if (copy.empty())
        made = false;
    else if (isBmp)
        made = platform::CopyFileAtomically(path, copy);
    else if (form == CopyForm::MonoBmp)
        made = ToBlackAndWhite(control) && SaveAsBmp(control, copy, 1);
    else
        made = SaveAsBmp(control, copy, BmpDepthFor(control.GetInfoBits()));
    // Drops the loaded image whether or not the copy was made, so it does not stay in the control
    // for the next file.
    control.SetBitmap({});
    if (made) return copy;
    TellAbout(kCopyFailed, path);
    return {};
}

bool CopyImages(imaging::ImagingControl& control, const std::vector<std::string>& paths,
                const std::string& tmpDir, std::vector<std::string>& out, CopyForm form) {
    // Nothing to copy counts as success, even without a temporary folder.
    if (paths.empty()) return true;
    if (tmpDir.empty()) {
        platform::Warn(kNoTempDir);
        return false;
    }
    for (const std::string& path : paths) {
        std::string copy = CopyImage(control, path, tmpDir, form);
        // A failed file adds no entry, so `out` can be shorter than `paths` and its positions need
        // not match; the result is true all the same.
        if (!copy.empty()) out.push_back(std::move(copy));
    }
    return true;
}

}  // namespace

HandOffKind GetHandOffKind(imaging::ImagingControl& control, const std::string& path, int code,
                           const ItemInfo& info) {
    // A code such as 2000 is settled here without opening the file. Code 1003 goes on, and its
    // last digit 3 asks for black and white.
    if (code % kUnchangedCodes == 0 || control.GetFileInfo(path, 1, 0) != imaging::kStatusOk)
        return HandOffKind::AsIs;
    switch (code % 10) {
        case 1:
            return HandOffKind::Bmp;
        case 3:
            return HandOffKind::MonoBmp;
        case 2:
            // The text's extension is added to the full file name, so an image "a.tif" with "txt"
            // has its text in "a.tif.txt". A missing or empty text file leads to OCR.
            return !info.TextExt.empty() && NonEmptyFile(path + "." + info.TextExt)
                       ? HandOffKind::AttachedText
                       : HandOffKind::NeedsOcr;
        default:
            return HandOffKind::AsIs;
    }
}

bool ConvertImagesToBmp(imaging::ImagingControl& control, const std::vector<std::string>& paths,
                        const std::string& tmpDir, std::vector<std::string>& out) {
    return CopyImages(control, paths, tmpDir, out, CopyForm::Bmp);
}

bool ConvertImagesToMonoBmp(imaging::ImagingControl& control, const std::vector<std::string>& paths,
                            const std::string& tmpDir, std::vector<std::string>& out) {
    return CopyImages(control, paths, tmpDir, out, CopyForm::MonoBmp);
}
