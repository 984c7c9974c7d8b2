/*
 * Passes the images one by one through a single imaging control: load, measure the uncompressed
 * bitmap, shrink it if the user agrees, write a document, start the office program on it. The
 * control carries the state between these steps, so the size and resolution written are those it
 * holds after any shrinking. The first Step::Stop ends the list, and documents written before it
 * stay in the folder.
 */
#include "ocr/office_transfer.h"

#include <cstdint>

#include "ocr/office_document.h"
#include "platform/atomic_file.h"
#include "platform/imaging/file_formats.h"
#include "platform/imaging/imaging_control.h"
#include "platform/paths.h"
#include "platform/program_launcher.h"
#include "platform/prompter.h"
#include "store/office_lookup.h"

namespace {

// The resolution assumed for an image that records none.
constexpr double kScreenDpi = 96;

// The fallback covers 0 and negative values, so a division by the result never divides by zero.
double Dpi(short recorded) {
    return recorded > 0 ? recorded : kScreenDpi;
}

// A name in `folder` that no file has yet; empty for no folder.
std::string NewDocumentPath(const std::string& folder, int target) {
    if (folder.empty()) return {};
    // Takes the first free number: with office1 and office2 present it gives office3. The name is
    // not reserved, so the document has to be written before the next call.
    for (int number = 1;; ++number) {
        const std::string path =
            platform::JoinPath(folder, "office" + std::to_string(number) +
                                           std::string(OfficeDocumentExtension(target)));
        if (platform::KindOf(path) == platform::EntryKind::Missing) return path;
    }
}

// Writes the control's image into a new document; its path, or empty when it
// cannot be made.
std::string WriteDocument(imaging::ImagingControl& control, const OfficeTransfer& transfer) {
    OfficeImage image;
    if (control.SaveMemory(image.png, imaging::kFormatPng, 0, 0) != imaging::kStatusOk) return {};
    // Pixels over dots per inch give the physical size: 1654 pixels at 200 are 8.27 inches.
    image.widthInches = control.GetBitmapWidth() / Dpi(control.GetBitmapXRes());
    image.heightInches = control.GetBitmapHeight() / Dpi(control.GetBitmapYRes());
    const std::string path = NewDocumentPath(transfer.folder, transfer.target);
    if (path.empty() ||
        !platform::WriteFileAtomically(path, MakeOfficeDocument(transfer.target, image)))
        return {};
    return path;
}

// Scales the control's image and its resolution by `ratio`.
bool Shrink(imaging::ImagingControl& control, double ratio) {
    // Read before Resize and then scaled by the same ratio as the pixels, which keeps the physical
    // size: 4000 pixels at 400 dpi become 2000 at 200 for a ratio of 0.5, still 10 inches.
    const short xRes = control.GetBitmapXRes();
    const short yRes = control.GetBitmapYRes();
    if (control.Resize(static_cast<float>(static_cast<int>(control.GetBitmapWidth()) * ratio),
                       static_cast<float>(static_cast<int>(control.GetBitmapHeight()) * ratio),
                       2) != imaging::kStatusOk)
        return false;
    control.SetBitmapXRes(static_cast<short>(xRes * ratio));
    control.SetBitmapYRes(static_cast<short>(yRes * ratio));
    return true;
}

enum class Step { Next, Stop };

Step TransferOne(imaging::ImagingControl& control, const OfficeTransfer& transfer,
                 const std::string& imagePath, const std::string& program) {
    if (control.Load(imagePath, 0, 1, 1) != imaging::kStatusOk) {
        platform::Warn("画像の読み込みに失敗しました。");
        return Step::Stop;
    }
    // Widened before multiplying, since 24 bits times 10000 by 10000 pixels already exceeds a
    // 32-bit int.
    const std::int64_t bytes = static_cast<std::int64_t>(control.GetBitsPerPixel()) *
                               static_cast<int>(control.GetBitmapHeight()) *
                               static_cast<int>(control.GetBitmapWidth()) / 8;
    // Above 1 the image is within the limit; 23068672 bytes give 0.5. A size of 0 gets 2 and so
    // takes the path without a question.
    const double ratio = bytes > 0 ? kLargestOfficeImage / static_cast<double>(bytes) : 2;
    std::string document;
    if (ratio > 1) {
        document = WriteDocument(control, transfer);
        if (document.empty()) {
            platform::Warn("画像の転送に失敗しました。(SWEP:1)");
            return Step::Stop;
        }
    } else {
        const platform::PromptMessage question{
            .text = imagePath + "\n画像が大きすぎます。\n解像度を下げて転送しますか？",
            .icon = platform::PromptIcon::Question};
        if (platform::CurrentPrompter().ask(question, platform::PromptButtons::OkCancel,
                                            platform::PromptAnswer::Ok) !=
            platform::PromptAnswer::Ok)
            return Step::Stop;
        // A failed Shrink leaves `document` empty, so the check below reports both failures.
        if (Shrink(control, ratio)) document = WriteDocument(control, transfer);
        if (document.empty()) {
            platform::Warn("画像の転送に失敗しました。(SWEP:2)");
            return Step::Stop;
        }
    }
    // Without a program the document has still been written, and the list goes on.
    if (!program.empty()) {
        platform::RunProgram({.program = program,
                              .arguments = {"-n", document},
                              .timeout = transfer.timeout,
                              .release = true});
    }
    return Step::Next;
}

}  // namespace

void TransferImageToOffice(const OfficeTransfer& transfer, const ImagingControlSource& control) {
    if (transfer.paths.empty()) {
        platform::Warn("画像が選択されていません。");
        return;
    }
    imaging::ImagingControl* const made = control();
    if (made == nullptr) return;
    // Looked up once, so the whole list goes to the same program.
    const std::string program = transfer.target == kOfficeWord ? GetWordPath() : GetExcelPath();
    for (const std::string& path : transfer.paths) {
        if (TransferOne(*made, transfer, path, program) == Step::Stop) return;
    }
}
