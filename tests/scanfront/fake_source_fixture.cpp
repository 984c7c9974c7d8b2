#include "tests/scanfront/fake_source_fixture.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "tests/twainport/fake_dsm/fake_dsm_calls.h"
#include "twainport/capability_containers.h"
#include "twainport/saved_test_states.h"
#include "twainport/twain_port.h"

namespace scanfront_testing {
namespace {

// A bottom-up DIB of 16 x 8 pixels at 300 dpi, rows zero.
std::vector<unsigned char> Page(int bits) {
    const int colours = bits == 1 ? 2 : 256;
    const int stride = (16 * bits + 31) / 32 * 4;
    std::vector<unsigned char> dib(40 + 4 * colours + stride * 8, 0);
    const std::int32_t header[] = {40, 16, 8, 0, 0, stride * 8, 11811, 11811, colours, 0};
    std::memcpy(dib.data(), header, sizeof header);
    const std::uint16_t planesAndBits[] = {1, static_cast<std::uint16_t>(bits)};
    std::memcpy(dib.data() + 12, planesAndBits, sizeof planesAndBits);
    for (int i = 0; i < colours; ++i) {
        const auto level = static_cast<unsigned char>(bits == 1 ? i * 255 : i);
        std::memset(dib.data() + 40 + 4 * i, level, 3);
    }
    return dib;
}

void ScriptPages(int count, int bits) {
    const std::vector<unsigned char> dib = Page(bits);
    FakeDsmSetNativeImage(dib.data(), dib.size());
    TW_IMAGEINFO info{};
    info.XResolution = {300, 0};
    info.YResolution = {300, 0};
    info.ImageWidth = 16;
    info.ImageLength = 8;
    info.BitsPerPixel = static_cast<TW_INT16>(bits);
    info.PixelType = bits == 1 ? TWPT_BW : TWPT_GRAY;
    FakeDsmSetImageInfo(&info);
    FakeDsmSetPages(static_cast<TW_UINT16>(count));
}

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
    state.brightness = {255, 0, 1};
    state.threshold = {255, 0, 1};
    state.contrast = {100, -100, 1};
    return state;
}

FakeSourceTest::FakeSourceTest() {
    FakeDsmReset();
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
    ASSERT_TRUE(twainport::SavedTestStates::InSettingsFolder().Write(name, state));
}

void FakeSourceTest::ScriptFeeder(bool loaded) {
    FakeDsmCapOneValue(CAP_FEEDERENABLED, TWTY_BOOL, 0);
    FakeDsmCapOneValue(CAP_FEEDERLOADED, TWTY_BOOL, loaded ? 1 : 0);
}

void FakeSourceTest::ScriptGreyPages(int count) {
    ScriptPages(count, 8);
}

void FakeSourceTest::ScriptBlackAndWhitePages(int count) {
    ScriptPages(count, 1);
}

std::string FakeSourceTest::Settings() {
    std::string text;
    std::string last;
    for (const FakeDsmCall& call : FakeDsmCalls()) {
        const std::string setting = SettingOf(call);
        if (setting.empty() || (setting == last && setting.starts_with("adf"))) continue;
        if (!text.empty()) text += ' ';
        text += setting;
        last = setting;
    }
    return text;
}

}  // namespace scanfront_testing
