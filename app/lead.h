// CLead: the program's handle on one imaging control window. It creates the
// control as a child window, hands out the control's properties and methods
// (lead->Load(...), lead->GetBitmapWidth()), and adds the saves that set a
// TIFF result's orientation to the first row at the top and the first column
// at the left. The document keeps one hidden for the current folder, the
// main frame makes a throw-away one at start to prove the control works, and
// the viewer and dialogs make their own. User-interface thread only.
#pragma once

#include <QPointer>
#include <QRect>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/imaging/imaging_widget.h"

class QWidget;

class CLead {
public:
    CLead() = default;
    ~CLead();
    CLead(const CLead&) = delete;
    CLead& operator=(const CLead&) = delete;

    // Creates the control window (replacing one made before) as child `id`
    // of `parent`. False when there is no parent to be a child of, no
    // widget application, or the control's codecs are missing.
    bool Create(bool visible, const QRect& rect, QWidget* parent, int id);

    // True once the control window exists; only then may its control be used.
    explicit operator bool() const { return !window_.isNull(); }
    imaging::ImagingControl* operator->() const { return &window_->control(); }
    imaging::ImagingWidget* GetControlWindow() const { return window_.data(); }

    // Save with the orientation fix: for format 2 (GIF) the image is first
    // reduced to `bits` colours with an optimised palette; for the TIFF
    // formats the written file's orientation entry, when it lies within its
    // first 1024 bytes, is set to 1. The status of the save; 1 when a TIFF
    // result cannot be found afterwards.
    short SaveFile(const std::string& path, short format, short bits, short quality,
                   short multiPage);

    // The same into memory; the orientation fix runs over the whole block.
    short SaveToMemory(std::vector<std::uint8_t>& block, short format, short bits, short quality);

    // Sets the orientation entry (tag 274) of a little-endian TIFF to 1 in
    // place. 0 set; 1 too short or cut off; 2 not a little-endian TIFF, an
    // empty directory or an orientation entry that is not one SHORT; 3 no
    // orientation entry.
    static int FixTiffOrientation(std::span<std::uint8_t> bytes);

private:
    QPointer<imaging::ImagingWidget> window_;
};

// Creates the control in `lead` as hidden child `id` of `parent` and sets it
// up (InitImagingControl). 0 created; 1 failed, after the message
// "初期化に失敗しました。\nプログラムを終了します。".
int CreateImagingControl(QWidget* parent, CLead& lead, int id);

// The set-up every new control gets: method errors off, the file filters.
void InitImagingControl(CLead& lead);
