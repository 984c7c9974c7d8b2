// What a memory transfer tells the library's progress window and the
// caller's preview window: the window shown over its owner, stepped on,
// pumped after every strip (answering the cancel state) and closed; each
// strip drawn into the preview once it is copied into the page. The Qt form
// is QtTransferProgress; NoTransferProgress shows and draws nothing.
#pragma once

#include <cstddef>
#include <cstdint>

#include "twainport/strip_copy.h"

namespace twainport {

// The cancel states the pump answers.
inline constexpr int kNotCancelled = 0;
inline constexpr int kOkPressed = 1;
inline constexpr int kCancelPressed = 2;

struct ProgressStart {
    int steps = 0;
    void* parent = nullptr;  // the connection's parent window
    bool showUi = false;
    // The Cancel button takes the focus back whenever it loses it.
    bool keepCancelFocus = false;
};

// A strip just copied into the page's rows.
struct PreviewStrip {
    DibRows page;
    const std::uint8_t* colours = nullptr;  // B, G, R, 0 entries
    std::size_t colourCount = 0;
    std::uint64_t firstRow = 0;  // rows done before the strip
    std::uint64_t rows = 0;
    bool rowExact = false;
};

class TransferProgress {
public:
    virtual ~TransferProgress() = default;
    virtual void Show(const ProgressStart& start) = 0;
    virtual void Step() = 0;
    // The bar at its end.
    virtual void Finish() = 0;
    // Lets the window handle its events; the cancel state.
    virtual int Pump() = 0;
    virtual void Close() = 0;
    // Draws the strip into the preview window (nothing without one).
    virtual void DrawStrip(void* preview, const PreviewStrip& strip) = 0;
};

class NoTransferProgress final : public TransferProgress {
public:
    void Show(const ProgressStart&) override {}
    void Step() override {}
    void Finish() override {}
    int Pump() override { return kNotCancelled; }
    void Close() override {}
    void DrawStrip(void*, const PreviewStrip&) override {}
};

}  // namespace twainport
