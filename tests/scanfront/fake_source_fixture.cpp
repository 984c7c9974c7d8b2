/*
 * Puts a fake TWAIN source under the scan tests and turns the calls the manager received back into
 * short text. The constructor scripts the units and a default source; a test then changes the
 * source, the feeder or the pages through the helpers and runs a scan. A page the scan sends
 * passes through ScriptedOwner::Send, where the test's script can queue the manager's next answer.
 * Afterwards SourceSettings reads the call log. The helpers write to the one script the manager
 * holds, so a test that resets the manager has to script it anew.
 */
#include "tests/scanfront/fake_source_fixture.h"

#include <cmath>

#include "tests/twainport/fake_dsm/fake_dsm_calls.h"
#include "twainport/capability_containers.h"
#include "twainport/saved_test_states.h"
#include "twainport/twain_port.h"

namespace scanfront_testing {
namespace {

// The item is decoded by its own type and then rounded, so 300.0 as TWTY_FIX32 and 300 as
// TWTY_UINT16 both give "300".
std::string Number(const FakeDsmCall& call) {
    return std::to_string(std::lround(twainport::FromItem(call.itemType, call.item)));
}

// The short name of a setting the source was given, or "".
std::string SettingOf(const FakeDsmCall& call) {
    if (call.msg != MSG_SET) return "";
    if (call.dat == DAT_IMAGELAYOUT) return "area";
    if (call.dat != DAT_CAPABILITY) return "";
    switch (call.cap) {
        case ICAP_XRESOLUTION:
            return "dpi" + Number(call);
        case CAP_FEEDERENABLED:
            return "adf" + Number(call);
        case ICAP_PIXELTYPE:
            return "px" + Number(call);
        case ICAP_BRIGHTNESS:
            return "B" + Number(call);
        case ICAP_THRESHOLD:
            return "T" + Number(call);
        case ICAP_CONTRAST:
            return "C" + Number(call);
        // ICAP_YRESOLUTION ends here too, so a pair of resolutions shows as a single "dpi".
        default:
            return "";
    }
}

}  // namespace

twainport::TwainTestState PlainState(const std::string& source, std::uint32_t flags4) {
    twainport::TwainTestState state{};
    twainport::SetSourceName(state, source);
    state.flags4 = flags4;
    state.areaRight = 2000;
    state.areaBottom = 3000;
    // These ranges are written as maximum, minimum, step.
    state.brightness = {255, 0, 1};
    state.threshold = {255, 0, 1};
    state.contrast = {100, -100, 1};
    return state;
}

bool ScriptedOwner::Send(void* owner, int message, std::intptr_t wParam, std::intptr_t lParam) {
    const bool taken = recorder_.Send(owner, message, wParam, lParam);
    // The page is already recorded when the script runs, and a page that was not taken neither
    // counts nor runs it.
    if (taken && wParam == scanfront::ScanMsgPage && afterPage_) afterPage_(++pages_);
    return taken;
}

void ScriptedOwner::SetScript(std::function<void(int page)> afterPage) {
    afterPage_ = std::move(afterPage);
    pages_ = 0;
}

FakeSourceTest::FakeSourceTest() {
    FakeDsmCapOneValue(ICAP_UNITS, TWTY_UINT16, TWUN_INCHES);
    AddSource(PlainState());
    FakeDsmSetDefaultSource(kFakeSource);
}

FakeSourceTest::~FakeSourceTest() {
    CloseTwain();
}

void FakeSourceTest::AddSource(const twainport::TwainTestState& state) {
    const std::string name = twainport::SourceNameOf(state);
    FakeDsmAddSource(name.c_str(), "Maker", "Family");
    // A failed write leaves only this function; the constructor or helper that called it goes on.
    ASSERT_TRUE(twainport::SavedTestStates::InSettingsFolder().Write(name, state));
}

void FakeSourceTest::UseNativeSource(void* owner) {
    twainport::TwainTestState saved = PlainState();
    saved.flags0 = twainport::kAlwaysNativeTransfer;
    AddSource(saved);
    scanfront::ScanState& state = scanfront::CurrentScanState();
    state.sourceName = kFakeSource;
    state.owner = owner;
    const TW_UINT32 types[] = {TWPT_BW, TWPT_GRAY, TWPT_RGB};
    FakeDsmCapEnumeration(ICAP_PIXELTYPE, TWTY_UINT16, types, 3, 1);
    const auto fix = [](double value) { return twainport::ToItem(TWTY_FIX32, value); };
    for (const TW_UINT16 cap : {ICAP_XRESOLUTION, ICAP_YRESOLUTION})
        FakeDsmCapRange(cap, TWTY_FIX32, fix(50), fix(1200), fix(1), fix(1200));
    for (const TW_UINT16 cap : {ICAP_BRIGHTNESS, ICAP_THRESHOLD, ICAP_CONTRAST})
        FakeDsmCapRange(cap, TWTY_FIX32, fix(-100), fix(100), fix(1), fix(0));
}

void FakeSourceTest::ScriptFeeder(bool loaded) {
    FakeDsmCapOneValue(CAP_FEEDERENABLED, TWTY_BOOL, 0);
    FakeDsmCapOneValue(CAP_FEEDERLOADED, TWTY_BOOL, loaded ? 1 : 0);
}

void FakeSourceTest::ScriptPages(int count, int bits) {
    // 11811 pixels per metre is 300 dpi (300 / 0.0254), in agreement with the image info below.
    platform::UniqueGlobalBlock page(MakePage(bits, 11811));
    FakeDsmSetNativeImage(GlobalBlockData(page.get()), GlobalBlockSize(page.get()));
    TW_IMAGEINFO info{};
    info.XResolution = {300, 0};
    info.YResolution = {300, 0};
    info.ImageWidth = 8;
    info.ImageLength = 2;
    info.BitsPerPixel = static_cast<TW_INT16>(bits);
    info.PixelType = bits == 1 ? TWPT_BW : TWPT_GRAY;
    FakeDsmSetImageInfo(&info);
    FakeDsmSetPages(static_cast<TW_UINT16>(count));
}

std::string FakeSourceTest::SourceSettings() {
    std::string text;
    std::string last;
    for (const FakeDsmCall& call : FakeDsmCalls()) {
        const std::string setting = SettingOf(call);
        // `last` moves only on a kept setting: adf0, an unnamed call, adf0 gives one "adf0", while
        // adf0, adf1, adf0 stays three.
        if (setting.empty() || (setting == last && setting.starts_with("adf"))) continue;
        if (!text.empty()) text += ' ';
        text += setting;
        last = setting;
    }
    return text;
}

}  // namespace scanfront_testing
