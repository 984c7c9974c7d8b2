// Test support: the scan state over the TWAIN library (libTwainPort.so) and
// the fake manager, with the source "Flatbed" whose saved test state the
// test chooses, an owner that runs the test's script after every page it is
// sent, and the settings the manager saw as a short text.
#pragma once

#include <functional>
#include <string>

#include "tests/scanfront/scan_fixture.h"
#include "tests/support/qt_application.h"
#include "twainport/twain_test_state.h"

namespace scanfront_testing {

inline constexpr const char* kFakeSource = "Flatbed";

// A test state of the source with ranges 0..255 for brightness and
// threshold and -100..100 for contrast, all in steps of 1, over an area of
// 2000 x 3000.
twainport::TwainTestState PlainState(const std::string& source = kFakeSource,
                                     std::uint32_t flags4 = 0);

// Passes everything on to the recording owner and runs the script with the
// page's number (from 1) after each page it is sent.
class ScriptedOwner final : public scanfront::OwnerWindow {
public:
    explicit ScriptedOwner(RecordingOwner& recorder) : recorder_(recorder) {}

    bool IsEnabled(void* owner) const override { return recorder_.IsEnabled(owner); }
    void SetEnabled(void* owner, bool enabled) override { recorder_.SetEnabled(owner, enabled); }
    void RaiseWithoutFocus(void* owner) override { recorder_.RaiseWithoutFocus(owner); }
    bool Send(void* owner, int message, std::intptr_t wParam, std::intptr_t lParam) override;

    // A new script; pages count from 1 again.
    void SetScript(std::function<void(int page)> afterPage);

private:
    RecordingOwner& recorder_;
    std::function<void(int page)> afterPage_;
    int pages_ = 0;
};

class FakeSourceTest : public ScanTest {
protected:
    FakeSourceTest();
    ~FakeSourceTest() override;

    // A source of the fake manager, with the state saved as its own so that
    // the library takes it (a name the library has not made current yet).
    static void AddSource(const twainport::TwainTestState& state);

    // The source, transferring natively, as the scan state's source for
    // `owner`; its fresh test finds every pixel type, resolutions of 50 to
    // 1200 dpi and brightness, threshold and contrast of -100 to 100.
    static void UseNativeSource(void* owner);

    // The source's feeder: off, with paper loaded or not.
    static void ScriptFeeder(bool loaded);

    // Each opening of the source has `count` pages of 8 x 2 pixels at 300
    // dpi, as native transfers, of 8 or 1 bits.
    static void ScriptPages(int count, int bits = 8);

    // The settings the source was given, in order: "dpi300", "area",
    // "adf1", "px0" (the protocol's pixel type), "B128", "T127", "C0";
    // repeated feeder settings count once.
    static std::string SourceSettings();

    QApplication& application_ = testing_support::EnsureApplication();
    ScriptedOwner scripted_{owner_};

private:
    scanfront::ScopedOwnerWindow installScripted_{scripted_};
};

}  // namespace scanfront_testing
